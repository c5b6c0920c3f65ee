// TppPrintable in streams: the pipeline's name, the geometry in thousandths of a millimetre and what older
// definitions held.
#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppPrnabl.h"
#include "reportengine/core/ppUtilsReader.h"

using reportengine::ComponentReader;
using reportengine::ComponentWriter;

void TppPrintable::ReadState(ComponentReader& reader) {
    // The pipeline name is read only for data-aware printables, and before the base class reads
    // its state.
    if (IsDataAware()) DataPipelineName = TppHReaderUtils::ReadIdentValue(reader, QStringLiteral("DataPipeline"));
    TppCacheable::ReadState(reader);
}

namespace {

QString PrintablePipelineName(const TppPrintable* printable) {
    // Returns an empty string for a null printable or one without a pipeline, so the two cases
    // compare as equal.
    return printable && printable->DataPipeline() ? printable->DataPipeline()->Name() : QString();
}

// A length written always without an ancestor, else when it differs from the ancestor's.
void DefineLength(reportengine::Filer& filer, const char* name, qint32 value, const TppPrintable* ancestor,
                  qint32 (TppPrintable::*getter)() const, std::function<void(qint32)> store) {
    filer.DefineProperty(
        QLatin1String(name), [store](ComponentReader& reader) { store(ReadIntegerOrFloat(reader)); },
        [value](ComponentWriter& writer) { writer.WriteInteger(value); }, !ancestor || (ancestor->*getter)() != value);
}

}  // namespace

void TppPrintable::DefineProperties(reportengine::Filer& filer) {
    TppCacheable::DefineProperties(filer);
    // A null ancestor means there is nothing inherited to compare against.
    const auto* ancestor = dynamic_cast<const TppPrintable*>(filer.Ancestor());
    const QString pipelineName = PrintablePipelineName(this);
    // With an ancestor, the name is written only when it differs from the ancestor's. Without one,
    // it is written only when a pipeline is set.
    filer.DefineProperty(
        QStringLiteral("DataPipelineName"), [this](ComponentReader& reader) { DataPipelineName = reader.ReadString(); },
        [pipelineName](ComponentWriter& writer) { writer.WriteString(pipelineName); },
        ancestor ? PrintablePipelineName(ancestor) != pipelineName : dataPipeline_ != nullptr);
    // Each length is stored through its setter, so reading goes through the same path as a change
    // made in code.
    DefineLength(filer, "mmHeight", mmHeight_, ancestor, &TppPrintable::mmHeight,
                 [this](qint32 value) { SetmmHeight(value); });
    DefineLength(filer, "mmLeft", mmLeft_, ancestor, &TppPrintable::mmLeft, [this](qint32 value) { SetmmLeft(value); });
    DefineLength(filer, "mmTop", mmTop_, ancestor, &TppPrintable::mmTop, [this](qint32 value) { SetmmTop(value); });
    DefineLength(filer, "mmWidth", mmWidth_, ancestor, &TppPrintable::mmWidth,
                 [this](qint32 value) { SetmmWidth(value); });
    // There is no writer and the write flag is false, so DataSource is only ever read, never
    // written.
    filer.DefineProperty(
        QStringLiteral("DataSource"), [this](ComponentReader& reader) { DataSource = reader.ReadIdent(); }, nullptr,
        false);
    // These names are read and thrown away, so definitions that still hold them load without
    // error.
    for (const char* dropped : {"OnFormatText", "Region"})
        filer.DefineProperty(
            QLatin1String(dropped), [](ComponentReader& reader) { reader.ReadIdent(); }, nullptr, false);
}
