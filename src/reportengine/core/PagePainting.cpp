// The draw commands painted in device pixels: placement, thicknesses, tabs and justification as a printer's
// driver would give them, and "white is transparent" through the picture's own alpha, since a PDF page has no
// raster operations to mask with.
#include "reportengine/core/PagePainting.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace reportengine {

namespace {

constexpr int kMaxTabStops = 100;
constexpr quint32 kWhite = 0xFFFFFF;

// Colours are stored blue-green-red, low byte red.
QColor PaintColour(quint32 colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

int RoundHalfEven(double value) { return int(std::nearbyint(value)); }

int PrinterPixelsFromScreen(int screenPixels, int axis, const PaintSurface& surface) {
    return int(ScreenPixelsToUnits(screenPixels, utPrinterPixels, axis, &surface));
}

int PixelsFromMMThousandths(int value, int axis, const PaintSurface& surface) {
    return int(ConvertFromMMThousandths(value, utPrinterPixels, axis, &surface));
}

QFont PaintFont(const TppDrawFont& drawFont) {
    QFont font(drawFont.Name);
    font.setPointSize(drawFont.Size);
    font.setBold(drawFont.Style & fsBold);
    font.setItalic(drawFont.Style & fsItalic);
    font.setUnderline(drawFont.Style & fsUnderline);
    font.setStrikeOut(drawFont.Style & fsStrikeOut);
    return font;
}

Qt::PenStyle PaintPenStyle(TppPenStyle style) {
    switch (style) {
        case TppPenStyle::Dash: return Qt::DashLine;
        case TppPenStyle::Dot: return Qt::DotLine;
        case TppPenStyle::DashDot: return Qt::DashDotLine;
        case TppPenStyle::DashDotDot: return Qt::DashDotDotLine;
        case TppPenStyle::Clear: return Qt::NoPen;
        default: return Qt::SolidLine;
    }
}

Qt::BrushStyle PaintBrushStyle(TppBrushStyle style) {
    switch (style) {
        case TppBrushStyle::Clear: return Qt::NoBrush;
        case TppBrushStyle::Horizontal: return Qt::HorPattern;
        case TppBrushStyle::Vertical: return Qt::VerPattern;
        case TppBrushStyle::FDiagonal: return Qt::FDiagPattern;
        case TppBrushStyle::BDiagonal: return Qt::BDiagPattern;
        case TppBrushStyle::Cross: return Qt::CrossPattern;
        case TppBrushStyle::DiagCross: return Qt::DiagCrossPattern;
        default: return Qt::SolidPattern;
    }
}

// Where a tab moves the pen to, counted from the tab origin: the next stop beyond it; without stops every
// eight average characters; past the last of several stops, one blank further.
int NextTabStop(int position, const QList<int>& stops, const QFontMetrics& metrics) {
    if (stops.isEmpty()) {
        const int step = 8 * metrics.averageCharWidth();
        return step > 0 ? (position / step + 1) * step : position;
    }
    if (stops.size() == 1 && stops.first() > 0) return (position / stops.first() + 1) * stops.first();
    for (int stop : stops)
        if (stop > position) return stop;
    return position + metrics.horizontalAdvance(QLatin1Char(' '));
}

// Paints (when a painter is given) and measures a text with its tabs expanded from x; answers the width.
int TabbedText(QPainter* painter, const QFontMetrics& metrics, int x, int baseline, const QString& text,
               const QList<int>& stops) {
    const QStringList parts = text.split(QLatin1Char('\t'));
    int position = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (painter && !parts[i].isEmpty()) painter->drawText(QPoint(x + position, baseline), parts[i]);
        position += metrics.horizontalAdvance(parts[i]);
        if (i + 1 < parts.size()) position = NextTabStop(position, stops, metrics);
    }
    return position;
}

// A line spread over the width by widening its inner blanks, the extra pixels given one each to the first
// blanks as a driver does. A line without inner blanks is spread between its characters; blank lines are
// painted as they are.
void PaintJustifiedLine(QPainter& painter, const QFontMetrics& metrics, int x, int width, int baseline, QString line) {
    const qsizetype first = std::find_if(line.cbegin(), line.cend(), [](QChar c) { return c != ' '; }) - line.cbegin();
    if (first == line.size()) return;
    qsizetype last = line.size() - 1;
    while (line[last] == ' ') --last;
    QString body = line.mid(first, last - first + 1);
    if (!body.contains(QLatin1Char(' ')) && body.size() > 1) {
        QString spaced;
        for (qsizetype i = 0; i < body.size(); ++i) spaced += (i ? QStringLiteral(" ") : QString()) + body[i];
        body = spaced;
    }
    const QStringList words = body.split(QLatin1Char(' '));
    const int blanks = int(words.size()) - 1;
    const int lead = metrics.horizontalAdvance(line.left(first));
    const int extra = blanks > 0 ? width - lead - metrics.horizontalAdvance(body) : 0;
    const int blank = metrics.horizontalAdvance(QLatin1Char(' '));
    int position = x + lead;
    for (int i = 0; i < int(words.size()); ++i) {
        if (!words[i].isEmpty()) painter.drawText(QPoint(position, baseline), words[i]);
        position += metrics.horizontalAdvance(words[i]);
        if (i < blanks) position += blank + extra / blanks + (i < extra % blanks ? 1 : 0);
    }
}

bool JustifiesLine(const TppDrawText& text, const QString& line) {
    if (text.TextAlignment() != taFullJustified) return false;
    if (!line.contains(LineBreakMarkup())) return true;
    if (!text.ForceJustifyLastLine) return false;
    QString trimmed = line;
    trimmed.remove(LineBreakMarkup());
    return trimmed.trimmed().contains(QLatin1Char(' '));
}

}  // namespace

QString LineBreakMarkup() { return QStringLiteral("$") + QChar(0xB6); }

QList<int> ConvertTabStops(const TStrings& positions, const PaintSurface& surface) {
    QList<int> stops;
    for (int i = 0; i < positions.Count() && stops.size() < kMaxTabStops; ++i) {
        bool number = false;
        const int value = positions.Get(i).trimmed().toInt(&number);
        if (number) stops.append(PixelsFromMMThousandths(value, kHorizontal, surface));
    }
    return stops;
}

void PaintText(PaintSurface& surface, TppDrawText& text) {
    QPainter& painter = surface.Painter;
    const QList<int> stops = text.IsMemo ? ConvertTabStops(text.TabStopPositions(), surface) : QList<int>();
    const QFont font = PaintFont(text.Font);
    painter.setFont(font);
    const QFontMetrics metrics(font, painter.device());
    const int lineHeight = metrics.height() + (text.IsMemo ? PixelsFromMMThousandths(text.Leading, kVertical, surface)
                                                           : metrics.leading());

    QRect box(QPoint(text.DrawRectLeft, text.DrawRectTop), QPoint(text.DrawRectRight - 1, text.DrawRectBottom - 1));
    if (text.AutoSize && !text.WordWrap && !text.Text.isEmpty() && box.height() < lineHeight) box.setHeight(lineHeight);
    QStringList lines;
    if (text.WordWrap) {
        for (int i = 0; i < text.WrappedText().Count(); ++i) lines.append(text.WrappedText().Get(i));
    } else if (!text.Text.isEmpty()) {
        lines.append(text.Text);
    }
    if (text.AutoSize) {
        int widest = 0;
        for (QString line : lines)
            widest = std::max(widest, TabbedText(nullptr, metrics, 0, 0, line.remove(LineBreakMarkup()), stops));
        if (widest != box.width()) {
            if (text.Alignment() == taRightJustify) box.setLeft(box.right() + 1 - widest);
            else if (text.Alignment() == taCenter)
                box.moveLeft(box.left() + RoundHalfEven((box.width() - widest) / 2.0));
            box.setWidth(widest);
        }
    }
    if (!text.Transparent) painter.fillRect(box, PaintColour(text.Color));

    quint32 colour = text.Font.Color;
    if (!surface.Colour && colour != kWhite) colour = 0;
    painter.setPen(PaintColour(colour));
    int offset = 0;
    for (QString line : lines) {
        const QRect lineBox(QPoint(box.left(), box.top() + offset), box.bottomRight());
        const bool justified = JustifiesLine(text, line);
        line.remove(LineBreakMarkup());
        const int baseline = lineBox.top() + metrics.ascent();
        painter.save();
        painter.setClipRect(lineBox);
        if (justified) {
            PaintJustifiedLine(painter, metrics, lineBox.left(), lineBox.width(), baseline, line);
        } else {
            const int width = TabbedText(nullptr, metrics, 0, 0, line, stops);
            int x = lineBox.left();
            if (text.TextAlignment() == taRightJustified) x = lineBox.right() + 1 - width;
            else if (text.TextAlignment() == taCentered)
                x = lineBox.left() + RoundHalfEven((lineBox.width() - width) / 2.0 - 0.5);
            if (text.IsMemo) TabbedText(&painter, metrics, x, baseline, line, stops);
            else painter.drawText(QPoint(x, baseline), line);
        }
        painter.restore();
        offset += lineHeight;
    }
    if (text.AutoSize) {
        text.DrawRectLeft = box.left();
        text.DrawRectRight = box.right() + 1;
        text.DrawRectBottom = box.top() + offset;
    }
}

void PaintShape(PaintSurface& surface, const TppDrawShape& shape) {
    QPainter& painter = surface.Painter;
    QPen pen(PaintColour(shape.Pen.Color));
    pen.setStyle(PaintPenStyle(shape.Pen.Style));
    pen.setWidth(shape.Pen.Width == 0 ? 1 : PrinterPixelsFromScreen(shape.Pen.Width, kHorizontal, surface));
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(QBrush(PaintColour(shape.Brush.Color), PaintBrushStyle(shape.Brush.Style)));
    const QRect box(QPoint(shape.DrawRectLeft, shape.DrawRectTop), QPoint(shape.DrawRectRight, shape.DrawRectBottom));
    switch (shape.ShapeType) {
        case stRectangle:
            if (shape.Brush.Style == TppBrushStyle::Clear) {
                const QPoint outline[] = {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft(),
                                          box.topLeft()};
                painter.drawPolyline(outline, 5);
            } else {
                painter.drawRect(box);
            }
            break;
        case stRoundRect:
            painter.drawRoundedRect(box, PixelsFromMMThousandths(shape.XCornerRound, kHorizontal, surface) / 2.0,
                                    PixelsFromMMThousandths(shape.YCornerRound, kVertical, surface) / 2.0);
            break;
        case stEllipse: painter.drawEllipse(box); break;
        default: break;
    }
}

void PaintLine(PaintSurface& surface, const TppDrawLine& line) {
    QPainter& painter = surface.Painter;
    const bool vertical = line.LinePosition == lpLeft || line.LinePosition == lpRight;
    const int across = vertical ? kHorizontal : kVertical;
    int thickness = RoundHalfEven(line.Weight * surface.PixelsPerInch(across) / 72.0);
    if (thickness == 0) thickness = 1;
    QPen pen(PaintColour(line.Pen.Color));
    pen.setStyle(PaintPenStyle(line.Pen.Style));
    pen.setWidth(1);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    const int strokes = line.LineStyle == lsDouble ? 2 : 1;
    const int left = line.DrawRectLeft, top = line.DrawRectTop, right = line.DrawRectRight,
              bottom = line.DrawRectBottom;
    for (int stroke = 0; stroke < strokes; ++stroke) {
        const int gap = stroke == 0           ? 0
                        : line.Pen.Width != 0 ? 2 * thickness
                                              : PrinterPixelsFromScreen(2, across, surface);
        for (int i = 0; i < thickness; ++i) {
            switch (line.LinePosition) {
                case lpTop: painter.drawLine(left, top + gap + i, right, top + gap + i); break;
                case lpBottom: painter.drawLine(left, bottom - gap - i, right, bottom - gap - i); break;
                case lpLeft: painter.drawLine(left + gap + i, top, left + gap + i, bottom); break;
                case lpRight: painter.drawLine(right - gap - i, top, right - gap - i, bottom); break;
            }
        }
    }
}

void PaintImage(PaintSurface& surface, const TppDrawImage& image) {
    const QImage* picture = GetPictureBitmap(image);
    if (!picture || picture->isNull()) return;
    QPainter& painter = surface.Painter;
    const QRect device(QPoint(image.DrawRectLeft, image.DrawRectTop),
                       QPoint(image.DrawRectRight - 1, image.DrawRectBottom - 1));
    const QSize size(PrinterPixelsFromScreen(picture->width(), kHorizontal, surface),
                     PrinterPixelsFromScreen(picture->height(), kVertical, surface));
    QRect target = device;
    const bool clip = !image.Stretch;
    if (image.Stretch) {
        if (image.MaintainAspectRatio) {
            const double scale = size.isEmpty() ? 0.0
                                                : std::min(double(device.width()) / size.width(),
                                                           double(device.height()) / size.height());
            const QSize drawn(int(size.width() * scale), int(size.height() * scale));
            if (image.Center)
                target.translate((device.width() - drawn.width()) / 2, (device.height() - drawn.height()) / 2);
            target.setSize(drawn);
        }
    } else {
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
    painter.save();
    if (clip) painter.setClipRect(device);
    painter.drawImage(target, drawn);
    painter.restore();
}

}  // namespace reportengine
