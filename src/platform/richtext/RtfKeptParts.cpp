// The kept source travels with its document as a property, so that every copy of the document's owner finds it.
#include "platform/richtext/RtfKeptParts.h"

#include <QTextDocument>

namespace richtext {

namespace {

constexpr const char* kSourceProperty = "tavorinRtfSource";

}  // namespace

RtfSource SourceOf(const QTextDocument& document) { return document.property(kSourceProperty).value<RtfSource>(); }

void SetSource(QTextDocument& document, const RtfSource& source) {
    document.setProperty(kSourceProperty, QVariant::fromValue(source));
}

}  // namespace richtext
