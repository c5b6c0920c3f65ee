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
    struct Length {
        const char* name;
        qint32 TppBand::*field;
    };
    for (const Length& length :
         {Length{"mmBottomOffset", &TppBand::mmBottomOffset_}, Length{"mmHeight", &TppBand::mmHeight_},
          Length{"mmPrintPosition", &TppBand::mmPrintPosition_}}) {
        qint32 TppBand::*field = length.field;
        DefineLength(filer, QLatin1String(length.name), this->*field,
                     ancestor ? std::optional<qint32>(ancestor->*field) : std::nullopt,
                     [this, field](qint32 value) { this->*field = value; });
    }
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
