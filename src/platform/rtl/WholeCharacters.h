// Texts cut to a length without splitting a character as the reader sees it.
#pragma once

#include <QString>

namespace rtl {

// The longest beginning of text of at most length UTF-16 units that ends between two characters as the reader
// sees them: a surrogate pair, or a letter with its accents, stays whole or goes whole. Empty for a length of 0
// or less.
QString LeftWholeCharacters(const QString& text, qsizetype length);

// Blanks over the halves of characters at the edges of [from, from + length) of text, as an overwrite of those
// units leaves them: a high surrogate before from and a low surrogate at from + length that lost their partner.
void BlankSplitSurrogates(QString& text, qsizetype from, qsizetype length);

}  // namespace rtl
