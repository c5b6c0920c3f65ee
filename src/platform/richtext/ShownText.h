// A document's text as a rich edit gives it: paragraphs apart by "\n", a table's cells apart by a tab and its rows
// by "\n"; objects (pictures and the groups kept for writing back) are no text.
#pragma once

#include <QString>

class QTextDocument;

namespace richtext {

QString ShownText(const QTextDocument& document);

}  // namespace richtext
