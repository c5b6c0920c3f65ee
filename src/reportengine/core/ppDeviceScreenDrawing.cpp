// The screen device's drawing of the standard commands at the zoom: texts (fonts by pixel height, memos shrunk to
// fit, tabs and justification shared with the printer), shapes, lines and images, in the image's pixels.
#include "reportengine/core/PagePainting.h"
#include "reportengine/core/PaintTools.h"
#include "reportengine/core/ppDeviceScreen.h"
#include "reportengine/core/ppUtilsFont.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

using reportengine::kHorizontal;
using reportengine::kVertical;
using reportengine::PaintColour;
using reportengine::RoundHalfEven;

namespace {

// Font heights keep the sign convention of the system's fonts: a negative height is the character height.
int ScreenFontHeight(const TppDrawFont& font) {
    // The character height in screen pixels at 100 percent is points times pixels per inch over
    // 72, negated. At 96 pixels per inch a 10-point font gives 10 * 96 / 72 = 13.33, rounded to
    // 13, so -13.
    return -RoundHalfEven(font.Size * reportengine::ScreenPixelsPerInch() / 72.0);
}

// Style and the other attributes come from ToQFont, and only the family goes through the device
// substitutions. The pixel size is the height's magnitude with a floor of 1, so -13 and 13 both
// give 13 pixels and 0 gives 1.
QFont ScreenFont(const TppDrawFont& drawFont, int height) {
    QFont font = reportengine::ToQFont(drawFont);
    font.setFamily(TppDeviceSubstitutions::SubstituteDeviceFont(drawFont.Name));
    font.setPixelSize(std::max(1, std::abs(height)));
    return font;
}

// One step toward 0.
int ShrinkHeight(int height) { return height < 0 ? height + 1 : height - 1; }

// Converts thousandths of a millimetre to whole screen pixels along the axis, dropping any
// fraction; no zoom is applied.
int ScreenPixelsOf(int mmThousandths, int axis) {
    return int(ConvertFromMMThousandths(mmThousandths, utScreenPixels, axis));
}

// The fonts the pages name, as the installed metric-compatible families.
struct ScreenFontFamilies {
    ScreenFontFamilies() {
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
        QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    }
};

}  // namespace

void TppScreenDevice::SelectFont(const TppDrawFont& font, int height) {
    // The static is function-local, so the Qt family substitutions are installed once, on the
    // first font selection, before any font reaches the painter.
    static const ScreenFontFamilies families;
    // The painter's font is replaced only when the height or one of the four draw-font fields
    // differs from the last selection, so a run of texts in one font skips building a QFont.
    if (height == selectedHeight_ && font.Name == selectedFont_.Name && font.Style == selectedFont_.Style &&
        font.Color == selectedFont_.Color && font.Size == selectedFont_.Size)
        return;
    canvas_->setFont(ScreenFont(font, height));
    selectedFont_ = font;
    selectedHeight_ = height;
}

// Text is drawn in the zoomed pixels of bitmap_, then the final font height and the measured size
// are written back, along with the drawn rectangle for AutoSize texts. Every measuring step reads
// the painter's current font, so each SelectFont call changes what later steps measure.
bool TppScreenDevice::DrawText(TppDrawText& text) {
    QPainter& painter = *canvas_;
    QList<int> stops;
    // Tab stops apply only to memos. They are converted at the unzoomed screen resolution and then
    // scaled, so 96 pixels at a zoom of 1.5 gives 144.
    if (text.IsMemo && text.TabStopPositions().Count() > 0) {
        const int ppi = reportengine::ScreenPixelsPerInch();
        reportengine::PaintSurface screen(painter, ppi, ppi);
        for (int stop : reportengine::ConvertTabStops(text.TabStopPositions(), screen))
            stops.append(RoundHalfEven(stop * hscale_));
    }
    // The unzoomed height is scaled by the vertical zoom: -13 * 1.5 = -19.5, rounded half to even
    // to -20.
    int height = RoundHalfEven(ScreenFontHeight(text.Font) * vscale_);
    // A zoom small enough to round the height to 0 still draws one pixel high.
    if (height == 0) height = -1;
    SelectFont(text.Font, height);
    int leading = 0;
    // A memo spaces its lines by its own leading, read by reference so that the fitting loop's
    // reductions show. Other texts use the font's leading.
    auto lineHeightOf = [&](const QFontMetrics& metrics) {
        return metrics.height() + (text.IsMemo ? leading : metrics.leading());
    };
    if (text.IsMemo) leading = ScreenPixelsOf(text.Leading, kVertical);
    int lineHeight = lineHeightOf(QFontMetrics(painter.font(), &bitmap_));

    QRect box(QPoint(text.DrawRectLeft, text.DrawRectTop), QPoint(text.DrawRectRight - 1, text.DrawRectBottom - 1));
    // An AutoSize single-line text with something to show gets at least one line of height, so a
    // box shorter than the font does not hide its line.
    if (text.AutoSize && !text.WordWrap && !text.Text.isEmpty() && box.height() < lineHeight) box.setHeight(lineHeight);
    const QStringList lines = reportengine::TextLinesOf(text);
    const QString markup = reportengine::LineBreakMarkup();
    int shownLines = int(lines.size());
    if (text.IsMemo && lines.size() > 1) {
        // A memo's lines must fit its box: first the font narrows for lines too wide, then the lines close up.
        for (QString line : lines) {
            if (std::abs(height) < 2) break;
            const QFontMetrics metrics(painter.font(), &bitmap_);
            // Each line wider than the box costs one step of height, measured with its tabs and
            // without the break markup. The metrics are re-read on every pass, so later lines are
            // measured at the smaller font, and one pass takes at most one step per line.
            if (reportengine::TabbedText(nullptr, metrics, 0, 0, line.remove(markup), stops) > box.width()) {
                height = ShrinkHeight(height);
                SelectFont(text.Font, height);
            }
        }
        lineHeight = lineHeightOf(QFontMetrics(painter.font(), &bitmap_));
        // This is the share of the box each line gets: a 100-pixel box with 4 lines gives 25.
        const double perLine = double(box.height()) / lines.size();
        // Within 10 percent, lines are spaced evenly over the box: with 25 per line and a line
        // height of 23, |25 - 23| / 23 = 0.087, so lines sit 25 apart. Otherwise, and only while
        // lines are too tall, leading is taken away pixel by pixel, then the font shrinks step by
        // step.
        if (std::abs(RoundHalfEven(perLine) - lineHeight) / double(lineHeight) <= 0.1) {
            lineHeight = RoundHalfEven(perLine);
        } else {
            while (int(perLine) < lineHeight && std::abs(height) > 1) {
                if (leading > 0) --leading;
                else SelectFont(text.Font, height = ShrinkHeight(height));
                lineHeight = lineHeightOf(QFontMetrics(painter.font(), &bitmap_));
            }
        }
        // If lines are still too tall, only lines whose top lies inside the box are drawn: a
        // 40-pixel box with 15-pixel lines shows 40 / 15 + 1 = 3 lines, the last partly outside.
        if (lineHeight > 0 && int(perLine) < lineHeight)
            shownLines = std::min(shownLines, box.height() / lineHeight + 1);
    }
    const QFontMetrics metrics(painter.font(), &bitmap_);

    if (text.AutoSize) box = reportengine::AutoSizedBox(text, box, reportengine::WidestLine(lines, metrics, stops));
    // The background is filled over the final box, so an AutoSize text's fill follows its resized
    // box.
    if (!text.Transparent) painter.fillRect(box, PaintColour(text.Color));

    painter.setPen(PaintColour(text.Font.Color));
    int offset = 0;
    // Memos expand their tabs unclipped and AutoSize texts may reach past their box.
    const bool clip = !text.IsMemo && !text.AutoSize;
    for (int i = 0; i < shownLines; ++i) {
        reportengine::PaintTextLine(painter, text, metrics,
                                    QRect(QPoint(box.left(), box.top() + offset), box.bottomRight()), lines[i], stops,
                                    clip);
        offset += lineHeight;
    }
    // The rectangle is written back with exclusive right and bottom edges again, and its bottom
    // counts every line, not only the lines shown.
    if (text.AutoSize) {
        text.DrawRectLeft = box.left();
        text.DrawRectRight = box.right() + 1;
        text.DrawRectBottom = box.top() + int(lines.size()) * lineHeight;
    }
    // The final font height, the line height and the box width are stored on the command, the last
    // two in thousandths of a millimetre.
    text.ScreenFontHeight = height;
    text.DrawnTextHeight = ConvertToMMThousandths(utScreenPixels, kVertical, nullptr, float(lineHeight));
    text.DrawnTextWidth = ConvertToMMThousandths(utScreenPixels, kHorizontal, nullptr, float(box.width()));
    return true;
}

void TppScreenDevice::DrawShape(const TppDrawShape& shape) {
    QPainter& painter = *canvas_;
    QPen pen(PaintColour(shape.Pen.Color));
    pen.setStyle(reportengine::PaintPenStyle(shape.Pen.Style));
    // The pen width is zoomed horizontally, so a width of 2 at zoom 1.5 gives 3.
    pen.setWidth(RoundHalfEven(shape.Pen.Width * hscale_));
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(QBrush(PaintColour(shape.Brush.Color), reportengine::PaintBrushStyle(shape.Brush.Style)));
    // The system's shapes leave out their right and bottom edges.
    const QRect box(QPoint(shape.DrawRectLeft, shape.DrawRectTop),
                    QPoint(shape.DrawRectRight - 1, shape.DrawRectBottom - 1));
    switch (shape.ShapeType) {
        case stRectangle: painter.drawRect(box); break;
        case stEllipse: painter.drawEllipse(box); break;
        case stRoundRect:
            // Corner sizes become pixels, are zoomed per axis and are halved, since Qt takes
            // corner radii.
            painter.drawRoundedRect(box, RoundHalfEven(ScreenPixelsOf(shape.XCornerRound, kHorizontal) * hscale_) / 2.0,
                                    RoundHalfEven(ScreenPixelsOf(shape.YCornerRound, kVertical) * vscale_) / 2.0);
            break;
        default: break;  // squares, rounded squares and circles are not shown
    }
}

void TppScreenDevice::DrawLine(const TppDrawLine& line) {
    QPainter& painter = *canvas_;
    // The weight is in points, converted as pixels per inch times weight over 72, zoomed, with a
    // floor of 1. At 96 pixels per inch and zoom 1, a weight of 2 gives 2.67, so 3 pixels, and a
    // weight of 0.25 still gives 1.
    const int weight =
        std::max(1, RoundHalfEven(reportengine::ScreenPixelsPerInch() * double(line.Weight) / 72.0 * hscale_));
    QPen pen(PaintColour(line.Pen.Color));
    pen.setStyle(reportengine::PaintPenStyle(line.Pen.Style));
    // A thick line is drawn as weight one-pixel lines side by side with flat caps, so its ends
    // stay square.
    pen.setWidth(1);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    const int left = line.DrawRectLeft, top = line.DrawRectTop;
    // Right and bottom lines start one pixel inside the exclusive edge, so they fall within the
    // command's rectangle.
    const int right = line.DrawRectRight - (line.LinePosition == lpRight ? 1 : 0);
    const int bottom = line.DrawRectBottom - (line.LinePosition == lpBottom ? 1 : 0);
    // A double line is two groups of weight pixels with a gap of weight pixels between them. With
    // weight 2, a top line fills rows top, top+1, top+4 and top+5.
    const int groups = line.LineStyle == lsDouble ? 2 : 1;
    // Lines end one pixel short of their end point, as the system's lines do.
    for (int group = 0; group < groups; ++group) {
        const int offset = group * 2 * weight;
        for (int k = 0; k < weight; ++k) {
            switch (line.LinePosition) {
                case lpTop: painter.drawLine(left, top + offset + k, right - 1, top + offset + k); break;
                case lpBottom: painter.drawLine(left, bottom - offset - k, right - 1, bottom - offset - k); break;
                case lpLeft: painter.drawLine(left + offset + k, top, left + offset + k, bottom - 1); break;
                case lpRight: painter.drawLine(right - offset - k, top, right - offset - k, bottom - 1); break;
            }
        }
    }
}

void TppScreenDevice::DrawImage(const TppDrawImage& image) {
    const QImage* picture = GetPictureBitmap(image);
    if (!picture || picture->isNull()) return;
    QPainter& painter = *canvas_;
    const QRect device(QPoint(image.DrawRectLeft, image.DrawRectTop),
                       QPoint(image.DrawRectRight - 1, image.DrawRectBottom - 1));
    const QSize own = picture->size();
    // The painter is saved here and restored on every path below, so the composition mode and the
    // clip do not reach later commands.
    painter.save();
    // Transparent pictures combine with the page: white leaves it, black stays.
    painter.setCompositionMode(image.Transparent ? QPainter::RasterOp_SourceAndDestination
                                                 : QPainter::CompositionMode_SourceOver);
    // The picture is scaled to the largest size that fits the room with its proportions kept, and
    // centered if asked. A 200 x 100 picture in a 150 x 150 room gets factor 0.75, so 150 x 75,
    // moved down 37 when centered. An empty picture gives factor 0 and an empty target.
    auto fitted = [&](const QRect& room) {
        const double factor =
            own.isEmpty() ? 0.0 : std::min(double(room.width()) / own.width(), double(room.height()) / own.height());
        const QSize size(int(own.width() * factor), int(own.height() * factor));
        QRect target(room.topLeft(), size);
        if (image.Center) target.translate((room.width() - size.width()) / 2, (room.height() - size.height()) / 2);
        return target;
    };
    // The picture is first laid out in a white image of the box's unzoomed pixel size, and that
    // image is then drawn scaled into the zoomed rectangle. The zoom therefore applies to the
    // whole result, and the image's edge cuts whatever lies outside the box.
    if (!image.DirectDraw) {
        const QSize boxSize(ScreenPixelsOf(image.Width, kHorizontal), ScreenPixelsOf(image.Height, kVertical));
        // A box with no width or height draws nothing, and the painter is restored before leaving.
        if (boxSize.isEmpty()) {
            painter.restore();
            return;
        }
        QRect target(QPoint(0, 0), own);
        if (image.Stretch && image.MaintainAspectRatio) target = fitted(QRect(QPoint(0, 0), boxSize));
        else if (image.Stretch) target = QRect(QPoint(0, 0), boxSize);
        else if (image.Center)
            target.moveTopLeft(QPoint((boxSize.width() - own.width()) / 2, (boxSize.height() - own.height()) / 2));
        // The uncovered area stays white, which the AND combination of a transparent picture
        // leaves as the page was.
        QImage between(boxSize, QImage::Format_RGB32);
        between.fill(Qt::white);
        {
            QPainter inner(&between);
            inner.drawImage(target, *picture);
        }
        painter.drawImage(device, between);
    } else if (image.Stretch) {
        painter.drawImage(image.MaintainAspectRatio ? fitted(device) : device, *picture);
    } else {
        const QSize boxSize(ScreenPixelsOf(image.Width, kHorizontal), ScreenPixelsOf(image.Height, kVertical));
        // Unstretched, the picture keeps its own size times the zoom. The centering offset is
        // taken in unzoomed pixels and then zoomed: a 100-pixel box, a 60-pixel picture and zoom 2
        // give 20 * 2 = 40.
        QRect target(device.topLeft(), QSize(int(own.width() * hscale_), int(own.height() * vscale_)));
        if (image.Center)
            target.translate(int(((boxSize.width() - own.width()) / 2) * hscale_),
                             int(((boxSize.height() - own.height()) / 2) * vscale_));
        // The clip cuts whatever reaches past the zoomed box.
        painter.setClipRect(device);
        painter.drawImage(target, *picture);
    }
    painter.restore();
}
