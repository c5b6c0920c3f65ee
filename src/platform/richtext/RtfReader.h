// Reading RTF into a QTextDocument: groups, paragraphs, the font and colour tables, font sizes, bold, italic,
// underline, strike-out, text and highlight colour, alignment, indents, spacing, tab stops, \par, \line, \tab,
// \'hh and \uN; tables as the document's tables, fields with their result (a HYPERLINK's as a link), pictures.
//
// Nothing is lost for writing back (RtfKeptParts.h): a destination the document does not show (footnotes, headers
// and footers, objects, style sheets, document information, anything marked \* that this reader does not read) is
// kept verbatim, at its place as an object character that shows nothing, or, met before the text of a whole
// document, in its preamble. A picture is kept so too and shows as its image (PNG, JPEG) or as a frame of its size
// (metafiles and the rest). A field's instruction stays on the characters of its result.
//
// Bytes (\'hh and plain 8-bit text, font names too) are read in the code page of their font's character set, else
// of the document (\ansicpg), else Windows Latin; double-byte code pages take two bytes a character.
//
// Character positions match a rich edit control's outside tables: each paragraph end is one character, a \line
// one, a \tab one and an object one; the last paragraph's mark is the document's own end. A table's cells and
// its ends take the document's own characters. A table inside a cell shows its cells separated by a tab, each row
// as a paragraph; page and section breaks end their paragraph. Tab stops are kept in pixels at 96 per inch, which
// a layout on a paint device scales to that device's resolution.
#pragma once

#include <QByteArray>

class QTextCursor;
class QTextDocument;

namespace richtext {

// Nesting deeper than this shares the innermost kept group's formatting, so that no input can make the reader's
// state grow without bound.
constexpr int kMaxRtfGroupDepth = 256;

// Replaces the document's content and its kept source. Never fails: an unbalanced, cut or malformed stream shows
// what could be read; what follows the document's closing brace is not read. Bytes that do not start with "{\rtf"
// are read as plain text in the Windows Latin code page.
void ReadRtf(const QByteArray& rtf, QTextDocument& document);

// Replaces the cursor's selection with the RTF, as a rich edit streams into its selection: what follows the
// document's closing brace is not read, and a final \par before further text stays a paragraph mark; the groups
// before the inserted text are left out (the document keeps its own). False, with nothing changed, when the bytes
// do not start with "{\rtf". Bounded like ReadRtf.
bool InsertRtf(const QByteArray& rtf, QTextCursor& cursor);

}  // namespace richtext
