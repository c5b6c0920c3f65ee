// Shared painting of the printer and the screen devices.
#include "reportengine/core/PaintTools.h"

#include "reportengine/core/ppPlainText.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace reportengine {

namespace {

// Widths as the painter's metrics give them, so that the tab and justification pieces measure what is drawn.
class MetricsTextCanvas final : public TextCanvas {
public:
    explicit MetricsTextCanvas(const QFontMetrics& metrics) : metrics_(metrics) {}
    // Pieces measure widths only; the resolution is the painter's and never asked for here.
    int PixelsPerInch(int) const override { return 0; }
    void SetFont(const TppDrawFont&) override {}
    int TextWidth(const QString& text) const override { return metrics_.horizontalAdvance(text); }
    int FontHeight() const override { return metrics_.height(); }
    int AverageCharWidth() const override { return metrics_.averageCharWidth(); }

private:
    const QFontMetrics& metrics_;
};

}  // namespace

// Colours are stored blue-green-red, low byte red.
QColor PaintColour(quint32 colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

quint32 PrintableColour(quint32 colour, bool colourDevice) {
    constexpr quint32 kWhite = 0xFFFFFF;
    return colourDevice || colour == kWhite ? colour : 0;
}

int RoundHalfEven(double value) { return int(std::nearbyint(value)); }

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
int TabbedText(QPainter* painter, const QFontMetrics& metrics, int x, int baseline, const QString& text,
               const QList<int>& stops) {
    const QList<TextPiece> pieces = TppPlainText::TabbedPieces(MetricsTextCanvas(metrics), text, stops);
    if (painter)
        for (const TextPiece& piece : pieces)
            if (!piece.Text.isEmpty()) painter->drawText(QPoint(x + piece.X, baseline), piece.Text);
    return pieces.last().X;
}

void PaintJustifiedLine(QPainter& painter, const QFontMetrics& metrics, int x, int width, int baseline,
                        const QString& line) {
    for (const TextPiece& piece : TppPlainText::JustifiedPieces(MetricsTextCanvas(metrics), width, line))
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

QString LineBreakMarkup() { return TppTextMarkups::LineBreakMarkup(); }

QStringList TextLinesOf(const TppDrawText& text) {
    QStringList lines;
    if (text.WordWrap) {
        for (int i = 0; i < text.WrappedText().Count(); ++i) lines.append(text.WrappedText().Get(i));
    } else if (!text.Text.isEmpty()) {
        lines.append(text.Text);
    }
    return lines;
}

int WidestLine(const QStringList& lines, const QFontMetrics& metrics, const QList<int>& stops) {
    int widest = 0;
    for (QString line : lines)
        widest = std::max(widest, TabbedText(nullptr, metrics, 0, 0, line.remove(LineBreakMarkup()), stops));
    return widest;
}

QRect AutoSizedBox(const TppDrawText& text, QRect box, int widest) {
    if (widest == box.width()) return box;
    if (text.Alignment() == taRightJustify) box.setLeft(box.right() + 1 - widest);
    else if (text.Alignment() == taCenter) box.moveLeft(box.left() + RoundHalfEven((box.width() - widest) / 2.0));
    box.setWidth(widest);
    return box;
}

void PaintTextLine(QPainter& painter, const TppDrawText& text, const QFontMetrics& metrics, const QRect& lineBox,
                   const QString& line, const QList<int>& stops, bool clip) {
    const bool justified = JustifiesLine(text, line);
    QString shown = line;
    shown.remove(LineBreakMarkup());
    const int baseline = lineBox.top() + metrics.ascent();
    painter.save();
    if (clip) painter.setClipRect(lineBox);
    if (justified) {
        PaintJustifiedLine(painter, metrics, lineBox.left(), lineBox.width(), baseline, shown);
    } else {
        const int width = TabbedText(nullptr, metrics, 0, 0, shown, stops);
        int x = lineBox.left();
        if (text.TextAlignment() == taRightJustified) x = lineBox.right() + 1 - width;
        else if (text.TextAlignment() == taCentered)
            x = lineBox.left() + RoundHalfEven((lineBox.width() - width) / 2.0 - 0.5);
        if (text.IsMemo) TabbedText(&painter, metrics, x, baseline, shown, stops);
        else painter.drawText(QPoint(x, baseline), shown);
    }
    painter.restore();
}

}  // namespace reportengine
