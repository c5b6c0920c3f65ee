// TCanvas drawing with the framework's pixel rules on QPainter.
#include "platform/ui/Canvas.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayoutCache.h"

#include <QFontMetrics>
#include <cstdlib>

// The painter on the device is opened only when something is first drawn, in Painter.
TCanvas::TCanvas(QPaintDevice* device) : device_(device) {}

// Draws through a painter owned elsewhere and starts from that painter's font; Release then has
// nothing to end.
TCanvas::TCanvas(QPainter& painter) : borrowed_(&painter), font_(painter.font()) {}

TCanvas::~TCanvas() { Release(); }

QPainter& TCanvas::Painter() {
    if (borrowed_) return *borrowed_;
    // The owned painter lives until Release or destruction, so every draw in between shares its
    // pen, brush and clip state.
    if (!owned_) owned_ = std::make_unique<QPainter>(device_);
    return *owned_;
}

void TCanvas::Release() { owned_.reset(); }

QPen TCanvas::QtPen() const {
    // psClear draws no outline. Otherwise the width is at least 1 (0 becomes 1), and any style not
    // listed, solid included, stays a solid line.
    if (pen_.Style == psClear) return Qt::NoPen;
    QPen pen(ui::ToQColor(pen_.Color), std::max(1, pen_.Width));
    switch (pen_.Style) {
        case psDash: pen.setStyle(Qt::DashLine); break;
        case psDot: pen.setStyle(Qt::DotLine); break;
        case psDashDot: pen.setStyle(Qt::DashDotLine); break;
        case psDashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
        default: break;
    }
    return pen;
}

// Hatch styles draw their lines in the brush colour, and any style not listed fills solid.
QBrush TCanvas::QtBrush() const {
    const QColor color = ui::ToQColor(brush_.Color);
    switch (brush_.Style) {
        case bsClear: return Qt::NoBrush;
        case bsHorizontal: return QBrush(color, Qt::HorPattern);
        case bsVertical: return QBrush(color, Qt::VerPattern);
        case bsFDiagonal: return QBrush(color, Qt::FDiagPattern);
        case bsBDiagonal: return QBrush(color, Qt::BDiagPattern);
        case bsCross: return QBrush(color, Qt::CrossPattern);
        case bsDiagCross: return QBrush(color, Qt::DiagCrossPattern);
        default: return QBrush(color);
    }
}

void TCanvas::FillRect(const TRect& rect) { Painter().fillRect(ui::ToQRect(rect), QtBrush()); }

// The frame is drawn in the brush colour, not the pen's. Rects exclude their right and bottom,
// while a 1-pixel drawRect covers one pixel past its width, hence the -1: Left 0 and Width 10 give
// a QRect of width 9, which covers pixels 0 to 9. An empty rect returns before a negative size
// reaches the painter, and save and restore leave the painter's pen and brush as they were.
void TCanvas::FrameRect(const TRect& rect) {
    if (rect.Width() <= 0 || rect.Height() <= 0) return;
    QPainter& p = Painter();
    p.save();
    p.setPen(QPen(ui::ToQColor(brush_.Color), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(rect.Left, rect.Top, rect.Width() - 1, rect.Height() - 1));
    p.restore();
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    QPainter& p = Painter();
    p.setPen(QtPen());
    p.setBrush(QtBrush());
    // Right and bottom are exclusive, hence the -1 as in FrameRect. Pen and brush are taken from
    // pen_ and brush_ on each call.
    p.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
}

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
    QPainter& p = Painter();
    p.setPen(QtPen());
    p.setBrush(QtBrush());
    p.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
}

void TCanvas::LineTo(int x, int y) {
    const int dx = x - penPos_.X;
    const int dy = y - penPos_.Y;
    if (dx != 0 || dy != 0) {
        // Stop one pixel short along the longer axis, so that joined lines do not overlap.
        const int steps = std::max(std::abs(dx), std::abs(dy));
        // From (0,0) to (10,5): steps is 10 and the line ends at (9, 4.5), so the next LineTo
        // starts on the pixel this one left free.
        const QPointF end(penPos_.X + dx * double(steps - 1) / steps, penPos_.Y + dy * double(steps - 1) / steps);
        QPainter& p = Painter();
        p.setPen(QtPen());
        p.drawLine(QPointF(penPos_.X, penPos_.Y), end);
    }
    // The pen moves even when nothing is drawn, as for a zero-length line.
    penPos_ = {x, y};
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const QString& text) {
    QPainter& p = Painter();
    p.save();
    // The clip is intersected with any clip already set, and restore at the end drops it along
    // with the pen.
    p.setClipRect(ui::ToQRect(rect), Qt::IntersectClip);
    if (brush_.Style != bsClear) p.fillRect(ui::ToQRect(rect), ui::ToQColor(brush_.Color));
    const QFont font = font_.ToQFont();
    p.setPen(ui::ToQColor(font_.Color()));
    // Kept layouts draw their own underline and strike-out lines apart from the toolkit's: those are drawn anew.
    // Their runs carry their fonts.
    if (font.underline() || font.strikeOut()) {
        p.setFont(font);
        // y is the top of the text; adding the ascent gives the baseline drawText expects.
        p.drawText(QPoint(x, y + QFontMetrics(font).ascent()), text);
    } else {
        const ui::LaidOut& laidOut = ui::LaidOutText(text, font);
        // Glyphs land on whole pixels: the layout's own baseline is its ascent rounded.
        const QPointF topLeft(x, y + laidOut.fontAscent - qRound(laidOut.ascent));
        for (const QGlyphRun& run : laidOut.runs) p.drawGlyphRun(topLeft, run);
    }
    p.restore();
}

int TCanvas::TextWidth(const QString& text) { return ui::TextAdvance(text, font_.ToQFont()); }

// This is the font's line height, the same for every string, so the text is not read.
int TCanvas::TextHeight(const QString&) { return QFontMetrics(font_.ToQFont()).height(); }

void TCanvas::Draw(int x, int y, const TGraphic& graphic) {
    // The graphic is drawn at its own width and height, so StretchDraw does no scaling.
    StretchDraw(Bounds(x, y, graphic.Width(), graphic.Height()), graphic);
}

void TCanvas::StretchDraw(const TRect& rect, const TGraphic& graphic) {
    // An empty graphic draws nothing; otherwise the image is scaled to fill rect.
    if (graphic.Empty()) return;
    Painter().drawImage(ui::ToQRect(rect), graphic.Image());
}

void TCanvas::DrawFocusRect(const TRect& rect) {
    QPainter& p = Painter();
    p.save();
    // XOR drawing means that drawing the same rect a second time leaves the pixels as they were
    // before the first, which takes the focus rect away.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(QPen(Qt::white, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(rect.Left, rect.Top, rect.Width() - 1, rect.Height() - 1));
    p.restore();
}
