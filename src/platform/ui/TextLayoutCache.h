// Texts drawn again and again (grid headers, row labels, booking names) keep their laid-out glyphs.
#pragma once

#include <QFont>
#include <QStaticText>
#include <QString>

namespace ui {

// A text laid out once for a font.
struct LaidOut {
    QStaticText text;
    // From the top of the laid-out text to its baseline. A glyph from a fallback font (Chinese, emoji, a script
    // the font lacks) that stands taller than the font lowers the baseline of the whole layout: drawn at its
    // baseline, the text puts its glyphs where QPainter::drawText does.
    qreal ascent = 0;
};

// The text laid out once for the font and kept with the texts drawn most lately in this thread; drawn with the
// painter's font set to that font, it puts the same glyphs as QPainter::drawText, without shaping the text again
// at each paint.
const LaidOut& LaidOutText(const QString& text, const QFont& font);
// QFontMetrics(font).horizontalAdvance(text), kept likewise: a header measured to centre it is measured once.
int TextAdvance(const QString& text, const QFont& font);

}  // namespace ui
