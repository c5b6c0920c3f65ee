// The draw commands painted in device pixels: placement, thicknesses, tabs and justification as a printer's
// driver would give them, and "white is transparent" through the picture's own alpha, since a PDF page has no
// raster operations to mask with.
#include "reportengine/core/PagePainting.h"

#include "reportengine/core/ppPlainText.h"
#include "reportengine/core/ppUtilsFont.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace reportengine {

namespace {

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

// Paints (when a painter is given) and measures a text with its tabs expanded from x; answers the width.
int TabbedText(QPainter* painter, const TextCanvas& canvas, int x, int baseline, const QString& text,
               const QList<int>& stops) {
    const QList<TextPiece> pieces = TppPlainText::TabbedPieces(canvas, text, stops);
    if (painter)
        for (const TextPiece& piece : pieces)
            if (!piece.Text.isEmpty()) painter->drawText(QPoint(x + piece.X, baseline), piece.Text);
    return pieces.last().X;
}

// A line spread over the width by widening its inner blanks; blank lines are painted as they are.
void PaintJustifiedLine(QPainter& painter, const TextCanvas& canvas, int x, int width, int baseline,
                        const QString& line) {
    for (const TextPiece& piece : TppPlainText::JustifiedPieces(canvas, width, line))
        painter.drawText(QPoint(x + piece.X, baseline), piece.Text);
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

QString LineBreakMarkup() { return TppTextMarkups::LineBreakMarkup(); }

QList<int> ConvertTabStops(const TStrings& positions, const PaintSurface& surface) {
    return TppPlainText::ConvertTabStops(utPrinterPixels, positions, &surface);
}

void PaintText(PaintSurface& surface, TppDrawText& text) {
    QPainter& painter = surface.Painter;
    const QList<int> stops = text.IsMemo ? ConvertTabStops(text.TabStopPositions(), surface) : QList<int>();
    const QFont font = ToQFont(text.Font);
    painter.setFont(font);
    const QFontMetrics metrics(font, painter.device());
    DeviceTextCanvas canvas(painter.device(), surface.PixelsPerInch(kHorizontal), surface.PixelsPerInch(kVertical));
    canvas.SetQFont(font);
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
            widest = std::max(widest, TabbedText(nullptr, canvas, 0, 0, line.remove(LineBreakMarkup()), stops));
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
            PaintJustifiedLine(painter, canvas, lineBox.left(), lineBox.width(), baseline, line);
        } else {
            const int width = TabbedText(nullptr, canvas, 0, 0, line, stops);
            int x = lineBox.left();
            if (text.TextAlignment() == taRightJustified) x = lineBox.right() + 1 - width;
            else if (text.TextAlignment() == taCentered)
                x = lineBox.left() + RoundHalfEven((lineBox.width() - width) / 2.0 - 0.5);
            if (text.IsMemo) TabbedText(&painter, canvas, x, baseline, line, stops);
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
