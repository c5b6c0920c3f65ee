// Writing a QTextDocument as RTF: the font and colour tables, paragraphs with their alignment, indents, spacing and
// tab stops, and runs with font, size, bold, italic, underline, strike-out, colour and highlight. What it writes,
// the reader reads back to the same text, character positions and formatting.
#pragma once

#include <QByteArray>

class QTextDocument;

namespace richtext {

QByteArray WriteRtf(const QTextDocument& document);

}  // namespace richtext
