// Text compared without regard to case the way a user means it, whatever the user's language.
#pragma once

#include <QString>

namespace rtl {

// The text case-folded, with the Turkish capital dotted I and small dotless i read as i: Unicode folding keeps
// them apart from I and i, so that "MAYIS" would not be "Mayıs" nor "İSTANBUL" "istanbul". The program's one fold:
// the engine's collation, its LIKE and indexes and every search in memory compare through it. Each letter folds to
// one (Unicode's simple folding), so "ß" is not "SS", and a LIKE's "_" is one letter either way.
QString FoldCase(const QString& text);

// a and b the same text without regard to case (FoldCase); the second also when b begins a.
bool SameTextFolded(const QString& a, const QString& b);
bool StartsWithFolded(const QString& text, const QString& start);

// The order of texts in a list the user sorts: the user's language's (accented letters beside their plain ones),
// without regard to case; <0, 0 or >0. A machine set to the plain "C" locale gets English order rather than the
// order of character codes, which would put every accented name after "z".
int CompareTextAsUser(const QString& a, const QString& b);

}  // namespace rtl
