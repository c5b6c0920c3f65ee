// Writing a QTextDocument as RTF: the font and colour tables, paragraphs with their alignment, indents, spacing and
// tab stops, and runs with font, size, bold, italic, underline, strike-out, colour and highlight. What it writes,
// the reader reads back to the same text, character positions and formatting. Text past ASCII goes as \uN with a
// '?' for readers without Unicode, so that any text, characters past 16 bits as their two halves, reads back.
#pragma once

#include <QByteArray>

class QTextDocument;

namespace richtext {

QByteArray WriteRtf(const QTextDocument& document);

}  // namespace richtext
