// Texts drawn again and again (grid headers, row labels, booking names) keep their laid-out glyphs.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QString>

namespace ui {

// A text shaped once for a font: its glyphs, where its baseline lies and how far it advances.
struct LaidOut {
    // Placed from the top left of the laid-out text.
    QList<QGlyphRun> runs;
    // From the top of the laid-out text to its baseline. A glyph from a fallback font (Chinese, emoji, a script
    // the font lacks) that stands taller than the font lowers the baseline of the whole layout: drawn at its
    // baseline, the text puts its glyphs where QPainter::drawText does.
    qreal ascent = 0;
    // QFontMetrics(font).ascent(): where a text written at a top lays its baseline.
    int fontAscent = 0;
    // QFontMetrics(font).horizontalAdvance(text).
    int advance = 0;
};

// The text shaped once for the font and kept with the texts drawn or measured most lately in this thread; its runs
// put the same glyphs as QPainter::drawText, and a text new to a paint is shaped once for its drawing and its width.
const LaidOut& LaidOutText(const QString& text, const QFont& font);
// QFontMetrics(font).horizontalAdvance(text), kept likewise: a header measured to centre it is measured once.
int TextAdvance(const QString& text, const QFont& font);

}  // namespace ui
