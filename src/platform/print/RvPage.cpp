// Playing a recorded page back through a painter at the reference resolution, scaled to the device.
#include "platform/print/RvPage.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace prn {

// Points become pixels at the reference resolution, 20 to the point: a 10 pt font gets 200 pixels.
// A size that rounds to nothing is kept at 1 pixel.
QFont RvQFont(const RvFont& font) {
    QFont result(font.name);
    result.setPixelSize(std::max(1, int(std::lround(font.size * kRvReferenceDpi / 72.0))));
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    result.setStrikeOut(font.strikeOut);
    result.setHintingPreference(QFont::PreferNoHinting);
    result.setKerning(false);
    return result;
}

// Recorded positions are in inches, so each one is multiplied by 1440, and the painter's scale of
// dotsPerInch / 1440 maps that onto the device. At 300 dpi the scale is about 0.208. The save here
// and the restore at the end hand the caller back its transform, font, pen and brush.
void PaintRvPage(QPainter& painter, const RvPage& page, double dotsPerInch) {
    painter.save();
    const double scale = dotsPerInch / kRvReferenceDpi;
    painter.scale(scale, scale);
    const double r = kRvReferenceDpi;
    // Playback starts in a default RvFont. The QFont and its metrics are rebuilt only when a
    // text's font differs from the last one, so a run of texts in one font builds them once.
    RvFont currentFont;
    QFont qfont = RvQFont(currentFont);
    QFontMetricsF metrics(qfont);
    painter.setFont(qfont);
    for (const RvOp& op : page.ops) {
        switch (op.kind) {
            case RvOpKind::Text: {
                if (!(op.font == currentFont)) {
                    currentFont = op.font;
                    qfont = RvQFont(currentFont);
                    metrics = QFontMetricsF(qfont);
                    painter.setFont(qfont);
                }
                const QPointF at(op.x1 * r, op.y1 * r);
                // The background spans from the baseline up by the ascent and down by the descent,
                // and from x1 to the x2 measured when the text was recorded.
                if (op.opaque)
                    painter.fillRect(QRectF(at.x(), at.y() - metrics.ascent(), (op.x2 - op.x1) * r,
                                            metrics.ascent() + metrics.descent()),
                                     ui::ToQColor(op.brushColor));
                // Texts take only the pen's colour; lines leave theirs behind.
                const QColor color = ui::ToQColor(op.font.color);
                if (painter.pen().color() != color) painter.setPen(color);
                painter.drawText(at, op.text);
                break;
            }
            case RvOpKind::Line:
                // Each line sets its own pen, with its width in inches turned into reference
                // pixels. The square cap extends each end by half the width.
                painter.setPen(QPen(ui::ToQColor(op.penColor), op.penWidth * r, Qt::SolidLine, Qt::SquareCap));
                painter.drawLine(QPointF(op.x1 * r, op.y1 * r), QPointF(op.x2 * r, op.y2 * r));
                break;
            case RvOpKind::Rect: {
                const QRectF box(QPointF(op.x1 * r, op.y1 * r), QPointF(op.x2 * r, op.y2 * r));
                // Normalising lets a rectangle recorded with its corners in either order still
                // fill and frame.
                if (op.opaque) painter.fillRect(box.normalized(), ui::ToQColor(op.brushColor));
                // The brush is cleared so that drawRect draws only the frame, whatever brush the
                // caller left set.
                if (op.penWidth > 0) {
                    painter.setPen(
                        QPen(ui::ToQColor(op.penColor), op.penWidth * r, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                    painter.setBrush(Qt::NoBrush);
                    painter.drawRect(box.normalized());
                }
                break;
            }
        }
    }
    painter.restore();
}

}  // namespace prn
