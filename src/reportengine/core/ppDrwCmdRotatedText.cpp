// Fonts and caption texts at an angle.
#include "reportengine/core/ppDrwCmdRotatedText.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <cmath>

namespace {

// The painter's state comes back however the drawing ends.
class CaptionPainterState {
public:
    // Copying is deleted, so each save gets exactly one restore. The restore runs when the object
    // leaves scope, also when an exception passes through.
    explicit CaptionPainterState(QPainter& painter) : painter_(painter) { painter_.save(); }
    ~CaptionPainterState() { painter_.restore(); }
    CaptionPainterState(const CaptionPainterState&) = delete;
    CaptionPainterState& operator=(const CaptionPainterState&) = delete;

private:
    QPainter& painter_;
};

// Font colours are stored as 0x00BBGGRR.
QColor CaptionColour(quint32 colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

}  // namespace

// The pixel size is points × pixels per inch / 72, and at least 1. For example, 12 pt at 300 dpi
// is 50, and 9 pt at 100 dpi is 12.5, which rounds to 12.
TppRotatedFont CreateRotatedFont(const TppDrawFont& font, int angle, int pixelsPerInch) {
    TppRotatedFont rotated;
    rotated.Font.setFamily(font.Name);
    // std::nearbyint rounds halves to even in the default rounding mode.
    rotated.Font.setPixelSize(std::max(1, static_cast<int>(std::nearbyint(font.Size * pixelsPerInch / 72.0))));
    rotated.Font.setBold(font.Style & reportengine::fontstyle::fsBold);
    rotated.Font.setItalic(font.Style & reportengine::fontstyle::fsItalic);
    rotated.Font.setUnderline(font.Style & reportengine::fontstyle::fsUnderline);
    rotated.Font.setStrikeOut(font.Style & reportengine::fontstyle::fsStrikeOut);
    rotated.Angle = angle;
    return rotated;
}

void DrawCaptionText(QPainter& canvas, const TppDrawFont& font, int x, int y, const QString& text, int angle) {
    // The device's vertical logical resolution sizes the font; with no device, 96 is assumed.
    const int pixelsPerInch = canvas.device() ? canvas.device()->logicalDpiY() : 96;
    const TppRotatedFont rotated = CreateRotatedFont(font, angle, pixelsPerInch);
    CaptionPainterState state(canvas);
    canvas.setBrush(Qt::NoBrush);
    canvas.setBackgroundMode(Qt::TransparentMode);
    canvas.setFont(rotated.Font);
    canvas.setPen(CaptionColour(font.Color));
    // Translating first makes the text turn about (x, y). Qt rotates clockwise in its y-down
    // space, so the angle is negated to turn the text counter-clockwise.
    canvas.translate(x, y);
    canvas.rotate(-rotated.Angle);
    // drawText puts the baseline at the given point. Moving down by the ascent puts the top of the
    // text at the origin instead.
    canvas.drawText(QPointF(0, QFontMetricsF(rotated.Font, canvas.device()).ascent()), text);
}
