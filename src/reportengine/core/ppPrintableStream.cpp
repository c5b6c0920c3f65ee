// TppPrintable in streams: the pipeline's name, the geometry in thousandths of a millimetre and what older
// definitions held.
#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppPrintable.h"
#include "reportengine/core/ppUtilsReader.h"

using reportengine::ComponentReader;
using reportengine::ComponentWriter;

// A component that is not data-aware leaves DataPipelineName as it was before reading.
void TppPrintable::ReadState(ComponentReader& reader) {
    if (IsDataAware()) DataPipelineName = TppHReaderUtils::ReadIdentValue(reader, QStringLiteral("DataPipeline"));
    TppCacheable::ReadState(reader);
}

namespace {

QString PrintablePipelineName(const TppPrintable* printable) {
    return printable && printable->DataPipeline() ? printable->DataPipeline()->Name() : QString();
}

}  // namespace

// DataPipelineName is written only when the linked pipeline's name differs from the ancestor's.
// With no ancestor, it is written whenever a pipeline is linked. The name is captured when the
// properties are defined, not when writing happens.
void TppPrintable::DefineProperties(reportengine::Filer& filer) {
    TppCacheable::DefineProperties(filer);
    const auto* ancestor = dynamic_cast<const TppPrintable*>(filer.Ancestor());
    const QString pipelineName = PrintablePipelineName(this);
    filer.DefineProperty(
        QStringLiteral("DataPipelineName"), [this](ComponentReader& reader) { DataPipelineName = reader.ReadString(); },
        [pipelineName](ComponentWriter& writer) { writer.WriteString(pipelineName); },
        ancestor ? PrintablePipelineName(ancestor) != pipelineName : dataPipeline_ != nullptr);
    // Gives DefineLength the ancestor's value of the same field to compare against, or nullopt
    // when there is no ancestor.
    auto of = [ancestor](qint32 TppPrintable::*field) {
        return ancestor ? std::optional<qint32>(ancestor->*field) : std::nullopt;
    };
    DefineLength(filer, QStringLiteral("mmHeight"), mmHeight_, of(&TppPrintable::mmHeight_),
                 [this](qint32 value) { SetmmHeight(value); });
    DefineLength(filer, QStringLiteral("mmLeft"), mmLeft_, of(&TppPrintable::mmLeft_),
                 [this](qint32 value) { SetmmLeft(value); });
    DefineLength(filer, QStringLiteral("mmTop"), mmTop_, of(&TppPrintable::mmTop_),
                 [this](qint32 value) { SetmmTop(value); });
    DefineLength(filer, QStringLiteral("mmWidth"), mmWidth_, of(&TppPrintable::mmWidth_),
                 [this](qint32 value) { SetmmWidth(value); });
    // DataSource has no writer, so it is only ever read in from older streams and never written
    // back.
    filer.DefineProperty(
        QStringLiteral("DataSource"), [this](ComponentReader& reader) { DataSource = reader.ReadIdent(); }, nullptr,
        false);
    // Both names are read and their values discarded, so streams that still hold them load without
    // error.
    for (const char* dropped : {"OnFormatText", "Region"})
        filer.DefineProperty(
            QLatin1String(dropped), [](ComponentReader& reader) { reader.ReadIdent(); }, nullptr, false);
}
