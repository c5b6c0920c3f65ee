// Texts drawn again and again (grid headers, row labels, booking names) keep their laid-out glyphs.
#pragma once

#include <QFont>
#include <QStaticText>
#include <QString>

namespace ui {

// The text laid out once for the font and kept with the texts drawn most lately in this thread; drawn with the
// painter's font set to that font, it puts the same glyphs in the same places as QPainter::drawText, without
// shaping the text again at each paint.
const QStaticText& LaidOutText(const QString& text, const QFont& font);

}  // namespace ui
