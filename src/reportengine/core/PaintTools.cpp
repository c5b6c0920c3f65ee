// Shared painting of the printer and the screen devices.
#include "reportengine/core/PaintTools.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace reportengine {

namespace {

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

}  // namespace

// Colours are stored blue-green-red, low byte red.
QColor PaintColour(quint32 colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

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
void PaintJustifiedLine(QPainter& painter, const QFontMetrics& metrics, int x, int width, int baseline,
                        const QString& line) {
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

QString LineBreakMarkup() { return QStringLiteral("$") + QChar(0xB6); }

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
