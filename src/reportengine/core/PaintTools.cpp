// Shared painting of the printer and the screen devices.
#include "reportengine/core/PaintTools.h"

#include "reportengine/core/ppPlainText.h"
#include "reportengine/core/ppUtilsFont.h"

#include <QFontMetrics>
#include <QPaintDevice>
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

namespace {

bool IsLineBreak(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Every text painted asks this, and few hold a break: the test runs through without stopping or branching, so
// that the compiler checks many characters at a time.
bool HoldsLineBreak(const QString& text) {
    const ushort* c = text.utf16();
    bool any = false;
    for (qsizetype i = 0, size = text.size(); i < size; ++i)
        any |= (c[i] == u'\n') | (c[i] == u'\r') | ((c[i] & 0xFFFE) == 0x2028);
    return any;
}

// A line break drawn on one line shows as nothing, joining the words on either side: between two words it
// becomes a space, beside a blank or at an end it goes.
QString OnOneLine(const QString& text) {
    if (!HoldsLineBreak(text)) return text;
    qsizetype at = 0;
    while (!IsLineBreak(text[at])) ++at;
    QString line = text.left(at);
    while (at < text.size()) {
        if (!IsLineBreak(text[at])) {
            line += text[at++];
            continue;
        }
        while (at < text.size() && IsLineBreak(text[at])) ++at;
        if (!line.isEmpty() && !line.back().isSpace() && at < text.size() && !text[at].isSpace())
            line += QLatin1Char(' ');
    }
    return line;
}

}  // namespace

QString OneLineOf(const TppDrawText& text) { return text.IsMemo ? text.Text : OnOneLine(text.Text); }

QStringList TextLinesOf(const TppDrawText& text) {
    QStringList lines;
    if (text.WordWrap) {
        for (int i = 0; i < text.WrappedText().Count(); ++i) lines.append(text.WrappedText().Get(i));
    } else if (!text.Text.isEmpty()) {
        lines.append(OneLineOf(text));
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

PaintFont::PaintFont(const TppDrawFont& font, QPaintDevice* device)
    : Font(ToQFont(font)),
      Metrics(Font, device),
      Ascent(Metrics.ascent()),
      Height(Metrics.height()),
      Leading(Metrics.leading()),
      key_(font),
      dpiX_(device ? device->logicalDpiX() : 0),
      dpiY_(device ? device->logicalDpiY() : 0),
      metricsF_(Font, device) {}

bool PaintFont::Matches(const TppDrawFont& font, int dpiX, int dpiY) const {
    return dpiX == dpiX_ && dpiY == dpiY_ && MeasuresAlike(font, key_);
}

const PaintFont::Glyph& PaintFont::GlyphOf(QChar c) const {
    Glyph& glyph = latin1_[c.unicode() - 32];
    if (!glyph.Known) {
        glyph.Advance = metricsF_.horizontalAdvance(c);
        glyph.LeftBearing = metricsF_.leftBearing(c);
        glyph.RightBearing = metricsF_.rightBearing(c);
        const QRectF bounds = metricsF_.boundingRect(c);
        glyph.Top = bounds.top();
        glyph.Bottom = bounds.bottom();
        glyph.Known = true;
    }
    return glyph;
}

int PaintFont::Width(const QString& text) const {
    return widths_.Get(text, [this](const QString& line) { return Metrics.horizontalAdvance(line); });
}

bool PaintFont::InkBound(const QString& text, int width, QRect& ink) const {
    qreal pen = 0, left = 0, right = 0, top = 0, bottom = 0;
    for (const QChar c : text) {
        if (c.unicode() < 32 || c.unicode() > 255) return false;
        const Glyph& glyph = GlyphOf(c);
        left = std::min(left, pen + glyph.LeftBearing);
        pen += glyph.Advance;
        right = std::max(right, pen - glyph.RightBearing);
        top = std::min(top, glyph.Top);
        bottom = std::max(bottom, glyph.Bottom);
    }
    right = std::max({right, pen, qreal(width)});
    if (Font.underline()) bottom = std::max(bottom, metricsF_.underlinePos() + metricsF_.lineWidth());
    // Shaping may kern pairs and round each advance, which moves the glyphs after the first: half a pixel a
    // character and one more covers both.
    const qreal slack = 1 + text.size() / 2.0;
    ink = QRect(QPoint(int(std::floor(left)), int(std::floor(top))),
                QPoint(int(std::ceil(right + slack)), int(std::ceil(bottom))));
    return true;
}

const PaintFont& PaintState::FontFor(const TppDrawFont& font, QPaintDevice* device) {
    const int dpiX = device ? device->logicalDpiX() : 0, dpiY = device ? device->logicalDpiY() : 0;
    if (last_ && last_->Matches(font, dpiX, dpiY)) return *last_;
    for (const auto& known : fonts_)
        if (known->Matches(font, dpiX, dpiY)) return *(last_ = known.get());
    fonts_.push_back(std::make_unique<PaintFont>(font, device));
    return *(last_ = fonts_.back().get());
}

void PaintState::StartPage() {
    // The strips keep their room from page to page.
    for (int strip = 0; strip < usedStrips_; ++strip) strips_[size_t(strip)].clear();
    usedStrips_ = 0;
    anyPainted_ = false;
    paintedBottom_ = 0;
    anywhere_ = false;
}

void PaintState::Painted(const QRect& area) {
    if (area.isEmpty()) return;
    const int last = StripOf(area.bottom());
    if (size_t(last) >= strips_.size()) strips_.resize(size_t(last) + 1);
    for (int strip = StripOf(area.top()); strip <= last; ++strip) strips_[size_t(strip)].push_back(area);
    usedStrips_ = std::max(usedStrips_, last + 1);
    paintedBottom_ = anyPainted_ ? std::max(paintedBottom_, area.bottom()) : area.bottom();
    anyPainted_ = true;
}

bool PaintState::Blank(const QRect& area) const {
    if (anywhere_) return false;
    // Pages fill from the top, so most areas lie below everything painted so far.
    if (!anyPainted_ || area.top() > paintedBottom_) return true;
    const int last = std::min(StripOf(area.bottom()), usedStrips_ - 1);
    // The areas kept are never empty: for an area that is not either, the overlap is four comparisons, without
    // the library's call that first puts both corners in order.
    const bool plain = area.isValid();
    for (int strip = StripOf(area.top()); strip <= last; ++strip)
        for (const QRect& done : strips_[size_t(strip)])
            if (plain ? done.left() <= area.right() && area.left() <= done.right() && done.top() <= area.bottom() &&
                            area.top() <= done.bottom()
                      : done.intersects(area))
                return false;
    return true;
}

void PaintTextLine(QPainter& painter, const TppDrawText& text, const QFontMetrics& metrics, const QRect& lineBox,
                   const QString& line, const QList<int>& stops, bool clip, const PaintFont* font) {
    const bool justified = JustifiesLine(text, line);
    QString shown = line;
    if (shown.contains(QChar(0xB6))) shown.remove(LineBreakMarkup());
    const int baseline = lineBox.top() + (font ? font->Ascent : metrics.ascent());
    if (justified) {
        painter.save();
        if (clip) painter.setClipRect(lineBox);
        PaintJustifiedLine(painter, metrics, lineBox.left(), lineBox.width(), baseline, shown);
        painter.restore();
        return;
    }
    const bool tabbed = text.IsMemo && shown.contains(QLatin1Char('\t'));
    // A left-aligned line needs its width only to know whether it stays inside its box.
    const bool measure = tabbed || text.TextAlignment() != taLeftJustified || !font;
    const int width = !measure                            ? -1
                      : shown.contains(QLatin1Char('\t')) ? TabbedText(nullptr, metrics, 0, 0, shown, stops)
                      : font                              ? font->Width(shown)
                                                          : metrics.horizontalAdvance(shown);
    int x = lineBox.left();
    if (text.TextAlignment() == taRightJustified) x = lineBox.right() + 1 - width;
    else if (text.TextAlignment() == taCentered)
        x = lineBox.left() + RoundHalfEven((lineBox.width() - width) / 2.0 - 0.5);
    QRect ink;
    if (clip && font && !tabbed && font->InkBound(shown, width, ink) &&
        lineBox.contains(ink.translated(x, baseline).adjusted(0, 0, -1, -1)))
        clip = false;
    if (clip) {
        painter.save();
        painter.setClipRect(lineBox);
    }
    if (tabbed) TabbedText(&painter, metrics, x, baseline, shown, stops);
    else if (!shown.isEmpty()) painter.drawText(QPoint(x, baseline), shown);
    if (clip) painter.restore();
}

}  // namespace reportengine
