// Writing a QTextDocument as RTF: the font and colour tables, paragraphs with their alignment, indents, spacing and
// tab stops, runs with font, size, bold, italic, underline, strike-out, colour and highlight, tables, fields and
// links. What the document kept of its source (RtfKeptParts.h) goes back as it was: its font and colour entries
// under their numbers, its code page, its preamble, and each kept group at its place. What it writes, the reader
// reads back to the same text, character positions and formatting. Text past ASCII goes as \uN with a fallback
// byte for readers without Unicode, so that any text, characters past 16 bits as their two halves, reads back.
#pragma once

#include <QByteArray>

class QTextDocument;

namespace richtext {

QByteArray WriteRtf(const QTextDocument& document);

}  // namespace richtext
