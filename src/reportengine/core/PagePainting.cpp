// The draw commands painted in device pixels: placement, thicknesses, tabs and justification as a printer's
// driver would give them, and "white is transparent" through the picture's own alpha, since a PDF page has no
// raster operations to mask with.
#include "reportengine/core/PagePainting.h"

#include "reportengine/core/PaintTools.h"
#include "reportengine/core/ppPlainText.h"
#include "reportengine/core/ppUtilsFont.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

namespace reportengine {

namespace {

int PrinterPixelsFromScreen(int screenPixels, int axis, const PaintSurface& surface) {
    // The conversion result is truncated toward zero by the int cast.
    return int(ScreenPixelsToUnits(screenPixels, utPrinterPixels, axis, &surface));
}

int PixelsFromMMThousandths(int value, int axis, const PaintSurface& surface) {
    return int(ConvertFromMMThousandths(value, utPrinterPixels, axis, &surface));
}

}  // namespace

QList<int> ConvertTabStops(const TStrings& positions, const PaintSurface& surface) {
    return TppPlainText::ConvertTabStops(utPrinterPixels, positions, &surface);
}

void PaintText(PaintSurface& surface, TppDrawText& text) {
    QPainter& painter = surface.Painter;
    // A white fill is left out where the state reports the box still blank, because painting it
    // there would change nothing.
    constexpr quint32 kWhite = 0xFFFFFF;
    // Most texts are one line, and many of a list's fields blank: neither needs a list of lines, and a blank one
    // that keeps its box needs neither font nor metrics.
    const bool listed = text.WordWrap || text.AutoSize;
    const QStringList list = listed ? TextLinesOf(text) : QStringList();
    const QString one = listed || text.Text.isEmpty() ? QString() : OneLineOf(text);
    // lines points either into list or at one; lineCount is 0 for unlisted empty text.
    const QString* lines = listed ? list.constData() : &one;
    const qsizetype lineCount = listed ? list.size() : text.Text.isEmpty() ? 0 : 1;
    const QColor ink = PaintColour(PrintableColour(text.Font.Color, surface.Colour));
    // A blank, fixed-size text only fills its box, sets the pen and records the area, with no font
    // work.
    if (lineCount == 0 && !text.AutoSize) {
        const QRect box(QPoint(text.DrawRectLeft, text.DrawRectTop),
                        QPoint(text.DrawRectRight - 1, text.DrawRectBottom - 1));
        if (!text.Transparent && !(surface.State && text.Color == kWhite && surface.State->Blank(box)))
            painter.fillRect(box, PaintColour(text.Color));
        // With a state, the pen is set only when it differs from the ink, which saves redundant
        // pen changes between texts.
        if (!surface.State || painter.pen().color() != ink || painter.pen().style() != Qt::SolidLine)
            painter.setPen(ink);
        if (surface.State) surface.State->Painted(box.united(QRect(box.left(), box.top(), box.width(), 0)));
        return;
    }
    // Only memos have tab stops; other texts pass an empty list.
    const QList<int> stops = text.IsMemo ? ConvertTabStops(text.TabStopPositions(), surface) : QList<int>();
    // With a state, font and metrics come from its cache for this font and device; without one,
    // they are built locally in the optionals.
    const PaintFont* paintFont = surface.State ? &surface.State->FontFor(text.Font, painter.device()) : nullptr;
    // The kept font and metrics are used as they are: copying them costs more than the comparison.
    std::optional<QFont> ownFont;
    std::optional<QFontMetrics> ownMetrics;
    if (!paintFont) {
        ownFont.emplace(ToQFont(text.Font));
        ownMetrics.emplace(*ownFont, painter.device());
    }
    const QFont& font = paintFont ? paintFont->Font : *ownFont;
    if (!paintFont || painter.font() != font) painter.setFont(font);
    const QFontMetrics& metrics = paintFont ? paintFont->Metrics : *ownMetrics;
    const int leading = text.IsMemo ? PixelsFromMMThousandths(text.Leading, kVertical, surface)
                        : paintFont ? paintFont->Leading
                                    : metrics.leading();
    const int lineHeight = (paintFont ? paintFont->Height : metrics.height()) + leading;

    QRect box(QPoint(text.DrawRectLeft, text.DrawRectTop), QPoint(text.DrawRectRight - 1, text.DrawRectBottom - 1));
    // A single-line auto-sized text grows to at least one line: a box 10 high with a 16-pixel line
    // height becomes 16.
    if (text.AutoSize && !text.WordWrap && !text.Text.isEmpty() && box.height() < lineHeight) box.setHeight(lineHeight);
    if (text.AutoSize) box = AutoSizedBox(text, box, WidestLine(list, metrics, stops));
    if (!text.Transparent && !(surface.State && text.Color == kWhite && surface.State->Blank(box)))
        painter.fillRect(box, PaintColour(text.Color));

    if (!surface.State || painter.pen().color() != ink || painter.pen().style() != Qt::SolidLine) painter.setPen(ink);
    int offset = 0;
    for (qsizetype i = 0; i < lineCount; ++i) {
        // Line i starts at the box top plus i times lineHeight, so the third line starts 32 pixels
        // down at a line height of 16, and each rect reaches to the box's bottom right.
        PaintTextLine(painter, text, metrics, QRect(QPoint(box.left(), box.top() + offset), box.bottomRight()),
                      lines[i], stops, true, paintFont);
        offset += lineHeight;
    }
    // Auto-sizing writes the drawn box back into the command, with an exclusive right edge and the
    // bottom at the top plus lineCount times lineHeight.
    if (text.AutoSize) {
        text.DrawRectLeft = box.left();
        text.DrawRectRight = box.right() + 1;
        text.DrawRectBottom = box.top() + offset;
    }
    if (surface.State) surface.State->Painted(box.united(QRect(box.left(), box.top(), box.width(), offset)));
}

void PaintShape(PaintSurface& surface, const TppDrawShape& shape) {
    QPainter& painter = surface.Painter;
    QPen pen(PaintColour(shape.Pen.Color));
    pen.setStyle(PaintPenStyle(shape.Pen.Style));
    // Pen width 0 means one printer pixel; other widths are screen pixels converted to printer
    // pixels.
    pen.setWidth(shape.Pen.Width == 0 ? 1 : PrinterPixelsFromScreen(shape.Pen.Width, kHorizontal, surface));
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(QBrush(PaintColour(shape.Brush.Color), PaintBrushStyle(shape.Brush.Style)));
    // Unlike texts and images, this box keeps the right and bottom coordinates inclusive.
    const QRect box(QPoint(shape.DrawRectLeft, shape.DrawRectTop), QPoint(shape.DrawRectRight, shape.DrawRectBottom));
    switch (shape.ShapeType) {
        case stRectangle:
            // A clear-brush rectangle is drawn as a closed polyline, so nothing is filled.
            if (shape.Brush.Style == TppBrushStyle::Clear) {
                const QPoint outline[] = {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft(),
                                          box.topLeft()};
                painter.drawPolyline(outline, 5);
            } else {
                painter.drawRect(box);
            }
            break;
        case stRoundRect:
            // The corner sizes are converted to pixels and halved into the radii that
            // drawRoundedRect takes.
            painter.drawRoundedRect(box, PixelsFromMMThousandths(shape.XCornerRound, kHorizontal, surface) / 2.0,
                                    PixelsFromMMThousandths(shape.YCornerRound, kVertical, surface) / 2.0);
            break;
        case stEllipse: painter.drawEllipse(box); break;
        default: break;
    }
    // The recorded area grows by the pen width on every side to cover the stroke.
    if (surface.State) surface.State->Painted(box.adjusted(-pen.width(), -pen.width(), pen.width(), pen.width()));
}

void PaintLine(PaintSurface& surface, const TppDrawLine& line) {
    QPainter& painter = surface.Painter;
    const bool vertical = line.LinePosition == lpLeft || line.LinePosition == lpRight;
    const int across = vertical ? kHorizontal : kVertical;
    // Weight is in points: weight 1 at 600 pixels per inch gives 8.33, rounded to 8, and a result
    // of 0 becomes 1.
    int thickness = RoundHalfEven(line.Weight * surface.PixelsPerInch(across) / 72.0);
    if (thickness == 0) thickness = 1;
    QPen pen(PaintColour(line.Pen.Color));
    pen.setStyle(PaintPenStyle(line.Pen.Style));
    // A thick line is drawn as thickness one-pixel lines stacked inward from the edge, with flat
    // caps so no stroke runs past its ends.
    pen.setWidth(1);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    const int strokes = line.LineStyle == lsDouble ? 2 : 1;
    const int left = line.DrawRectLeft, top = line.DrawRectTop, right = line.DrawRectRight,
              bottom = line.DrawRectBottom;
    for (int stroke = 0; stroke < strokes; ++stroke) {
        // The second stroke of a double line starts 2 × thickness in (16 pixels for thickness 8)
        // when the pen has a width. Otherwise it starts two screen pixels in, converted.
        const int gap = stroke == 0           ? 0
                        : line.Pen.Width != 0 ? 2 * thickness
                                              : PrinterPixelsFromScreen(2, across, surface);
        for (int i = 0; i < thickness; ++i) {
            switch (line.LinePosition) {
                case lpTop: painter.drawLine(left, top + gap + i, right, top + gap + i); break;
                // Bottom and right lines grow inward by subtracting, so all strokes stay inside
                // the rect.
                case lpBottom: painter.drawLine(left, bottom - gap - i, right, bottom - gap - i); break;
                case lpLeft: painter.drawLine(left + gap + i, top, left + gap + i, bottom); break;
                case lpRight: painter.drawLine(right - gap - i, top, right - gap - i, bottom); break;
            }
        }
    }
    if (surface.State) surface.State->Painted(QRect(QPoint(left, top), QPoint(right, bottom)).adjusted(-1, -1, 1, 1));
}

void PaintImage(PaintSurface& surface, const TppDrawImage& image) {
    const QImage* picture = GetPictureBitmap(image);
    // With no picture, nothing is drawn and no area is recorded.
    if (!picture || picture->isNull()) return;
    QPainter& painter = surface.Painter;
    const QRect device(QPoint(image.DrawRectLeft, image.DrawRectTop),
                       QPoint(image.DrawRectRight - 1, image.DrawRectBottom - 1));
    // The picture's pixels are taken as screen pixels and scaled to the printer's.
    const QSize size(PrinterPixelsFromScreen(picture->width(), kHorizontal, surface),
                     PrinterPixelsFromScreen(picture->height(), kVertical, surface));
    QRect target = device;
    const bool clip = !image.Stretch;
    if (image.Stretch) {
        if (image.MaintainAspectRatio) {
            // The scale is the smaller of the two ratios. A 300×200 box with a 150×50 picture
            // gives min(2, 4) = 2, so 300×100 is drawn, offset 50 down when centred. An empty
            // picture size gives scale 0.
            const double scale = size.isEmpty() ? 0.0
                                                : std::min(double(device.width()) / size.width(),
                                                           double(device.height()) / size.height());
            const QSize drawn(int(size.width() * scale), int(size.height() * scale));
            if (image.Center)
                target.translate((device.width() - drawn.width()) / 2, (device.height() - drawn.height()) / 2);
            target.setSize(drawn);
        }
    } else {
        // Unstretched, the picture keeps its size and is clipped to the box; a larger one centred
        // gets negative offsets and is cropped evenly on both sides.
        if (image.Center) target.translate((device.width() - size.width()) / 2, (device.height() - size.height()) / 2);
        target.setSize(size);
    }
    QImage drawn = *picture;
    if (image.Transparent) {
        drawn = picture->convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < drawn.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(drawn.scanLine(y));
            for (int x = 0; x < drawn.width(); ++x)
                if ((row[x] & 0xFFFFFF) == 0xFFFFFF) row[x] = 0;
        }
    }
    // save and restore keep the clip from reaching later commands.
    painter.save();
    if (clip) painter.setClipRect(device);
    painter.drawImage(target, drawn);
    painter.restore();
    // An unclipped stretched image records the union of its drawn rect and the box.
    if (surface.State) surface.State->Painted(clip ? device : target.united(device));
}

}  // namespace reportengine
