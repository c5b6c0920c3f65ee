// What a document read from RTF keeps of its source for writing back: the groups it does not show, each verbatim at
// its place (as an object character) or, met before the text, in the document's preamble; a field's instruction on
// the characters of its result; the source's font and colour tables and code page, which the kept groups refer to.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QTextFormat>

class QTextDocument;

namespace richtext {

// A kept group's bytes, on the format of the object character that stands for it.
constexpr int kKeptGroupProperty = QTextFormat::UserProperty + 1;
// The field's instruction group, on the characters of the field's result.
constexpr int kFieldInstructionProperty = QTextFormat::UserProperty + 2;
// The object type of a kept group that shows nothing (pictures are images).
constexpr int kKeptGroupObject = QTextFormat::UserObject + 1;

struct RtfFont {
    int number = 0;
    QString name;
    // -1 where the entry names no character set, 0 where it names no code page.
    int charset = -1;
    int codePage = 0;
};

struct RtfSource {
    QList<RtfFont> fonts;
    // Entries in their order; an invalid colour is the automatic one.
    QList<QColor> colours;
    // \ansicpg, 0 where the document named none.
    int codePage = 0;
    // Groups met before the text, in their order.
    QList<QByteArray> preamble;
};

// The document's kept source: empty for a document that was not read from RTF.
RtfSource SourceOf(const QTextDocument& document);
void SetSource(QTextDocument& document, const RtfSource& source);

}  // namespace richtext

Q_DECLARE_METATYPE(richtext::RtfSource)
