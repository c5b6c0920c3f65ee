// TppBand in streams: its components inside it, its lengths in thousandths of a millimetre and what older
// definitions held.
#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/ppBands.h"
#include "reportengine/core/ppClass.h"
#include "reportengine/core/ppUtilsReader.h"

using reportengine::ComponentReader;
using reportengine::ComponentWriter;

void TppBand::GetChildren(const std::function<void(reportengine::EngineComponent*)>& proc,
                          reportengine::EngineComponent*) {
    // Components in a region are written inside the region.
    const std::vector<TppComponent*> objects = objects_;
    for (TppComponent* component : objects)
        if (component->GetParentContainer() == this) proc(component);
}

reportengine::EngineComponent* TppBand::GetParentComponent() const {
    return report_ ? report_->ReportObject() : nullptr;
}

void TppBand::SetParentComponent(reportengine::EngineComponent* parent) {
    if (auto* report = dynamic_cast<reportengine::ReportLink*>(parent)) SetReport(report);
}

void TppBand::DefineProperties(reportengine::Filer& filer) {
    TppCacheable::DefineProperties(filer);
    const auto* ancestor = dynamic_cast<const TppBand*>(filer.Ancestor());
    auto length = [&](const char* name, qint32& field, qint32 ancestorValue) {
        const qint32 value = field;
        filer.DefineProperty(
            QLatin1String(name), [&field](ComponentReader& reader) { field = ReadIntegerOrFloat(reader); },
            [value](ComponentWriter& writer) { writer.WriteInteger(value); }, !ancestor || ancestorValue != value);
    };
    length("mmBottomOffset", mmBottomOffset_, ancestor ? ancestor->mmBottomOffset_ : 0);
    length("mmHeight", mmHeight_, ancestor ? ancestor->mmHeight_ : 0);
    length("mmPrintPosition", mmPrintPosition_, ancestor ? ancestor->mmPrintPosition_ : 0);
    filer.DefineProperty(
        QStringLiteral("OnPrint"), [this](ComponentReader& reader) { OldPrintHandlerName = reader.ReadIdent(); },
        nullptr, false);
    for (const char* ignored : {"OnSaveLineEnd", "OnSaveLineStart"})
        filer.DefineProperty(
            QLatin1String(ignored), [](ComponentReader& reader) { reader.ReadIdent(); }, nullptr, false);
    for (const char* ignored : {"Left", "Top"})
        filer.DefineProperty(
            QLatin1String(ignored), [](ComponentReader& reader) { reader.ReadFloat(); }, nullptr, false);
}
