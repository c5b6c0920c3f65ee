// Rich text turned into plain text through the RTF reader.
#include "controls/dialogs/WwRtfText.h"

#include "platform/richtext/RtfReader.h"

#include <QTextDocument>

QString RtfToPlainText(const QByteArray& rtf, std::unique_ptr<QTextDocument>& document) {
    if (!document) document = std::make_unique<QTextDocument>();
    richtext::ReadRtf(rtf, *document);
    return document->toPlainText();
}
