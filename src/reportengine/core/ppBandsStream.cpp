// TppBand in streams: its components inside it, its lengths in thousandths of a millimetre and what older
// definitions held.
#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/ppBands.h"
#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppClass.h"
#include "reportengine/core/ppCtrls.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppDBList.h"
#include "reportengine/core/ppUtilsReader.h"
#include "reportengine/core/ppVar.h"

using reportengine::ComponentReader;
using reportengine::ComponentWriter;

// Works on a copy of objects_, so a proc that changes the band's list cannot invalidate the loop.
// Only components whose parent container is the band itself are passed to proc.
void TppBand::GetChildren(const std::function<void(reportengine::EngineComponent*)>& proc,
                          reportengine::EngineComponent*) {
    // Components in a region are written inside the region.
    const std::vector<TppComponent*> objects = objects_;
    for (TppComponent* component : objects)
        if (component->GetParentContainer() == this) proc(component);
}

namespace {

// Moves each placed component to its slot's index in the list, slot by slot from the first.
void MoveToSlots(const std::vector<TppComponent*>& slots, const std::function<int(TppComponent*)>& indexOf,
                 const std::function<void(TppComponent*)>& remove,
                 const std::function<void(int, TppComponent*)>& insert) {
    // slots[i] names the component wanted at index i, or null where nothing claims it. Example:
    // list [A, B] with slots {B, A}. At index 0, B sits at 1, so it is removed and inserted at 0,
    // giving [B, A]. At index 1, A is already in place and is skipped.
    for (int index = 0; index < int(slots.size()); ++index) {
        TppComponent* placed = slots[static_cast<size_t>(index)];
        if (!placed || indexOf(placed) == index) continue;
        remove(placed);
        insert(index, placed);
    }
}

}  // namespace

// Runs after the whole band has been read, so every component's stored order is known at this
// point.
void TppBand::Loaded() {
    TppCacheable::Loaded();
    // The saved texts join the save list only now: their Save and SaveOrder were read after they joined the band.
    std::vector<TppComponent*> saveSlots(objects_.size(), nullptr);
    for (TppComponent* component : objects_)
        if (auto* text = dynamic_cast<TppCustomText*>(component))
            if (const int order = text->StoredSaveOrder(); order >= 0 && order < int(objects_.size())) {
                saveSlots[static_cast<size_t>(order)] = text;
                // Appended first so that MoveToSlots can find it with IndexOfSave. When two texts
                // share an order, the later one takes the slot, but both stay in the save list.
                if (IndexOfSave(text) < 0) saves_.push_back(text);
            }
    MoveToSlots(
        saveSlots, [this](TppComponent* c) { return IndexOfSave(c); }, [this](TppComponent* c) { RemoveSave(c); },
        [this](int index, TppComponent* c) { InsertSave(index, c); });
    // Variables are slotted by calculation order within GetVariableCount. A variable whose order
    // is out of range keeps whatever place it has.
    const int count = GetVariableCount();
    std::vector<TppComponent*> slots(static_cast<size_t>(count), nullptr);
    for (TppComponent* component : variables_)
        if (auto* variable = dynamic_cast<TppVariable*>(component))
            if (const int order = variable->StoredCalcOrder(); order >= 0 && order < count)
                slots[static_cast<size_t>(order)] = variable;
    MoveToSlots(
        slots, [this](TppComponent* c) { return IndexOfVariable(c); }, [this](TppComponent* c) { RemoveVariable(c); },
        [this](int index, TppComponent* c) { InsertVariable(index, c); });
}

reportengine::EngineComponent* TppBand::GetParentComponent() const {
    // A band with no report has no parent component.
    return report_ ? report_->ReportObject() : nullptr;
}

void TppBand::SetParentComponent(reportengine::EngineComponent* parent) {
    // A parent that is not a ReportLink is ignored, and the band keeps its report.
    if (auto* report = dynamic_cast<reportengine::ReportLink*>(parent)) SetReport(report);
}

void TppBand::DefineProperties(reportengine::Filer& filer) {
    TppCacheable::DefineProperties(filer);
    // The inherited band the filer compares against, or null when there is none; with null, each
    // length is written.
    const auto* ancestor = dynamic_cast<const TppBand*>(filer.Ancestor());
    struct Length {
        const char* name;
        qint32 TppBand::*field;
    };
    // One loop over the three lengths through pointers to members. The store lambda writes back
    // through the same pointer, and the ancestor's value is passed when one exists.
    for (const Length& length :
         {Length{"mmBottomOffset", &TppBand::mmBottomOffset_}, Length{"mmHeight", &TppBand::mmHeight_},
          Length{"mmPrintPosition", &TppBand::mmPrintPosition_}}) {
        qint32 TppBand::*field = length.field;
        DefineLength(filer, QLatin1String(length.name), this->*field,
                     ancestor ? std::optional<qint32>(ancestor->*field) : std::nullopt,
                     [this, field](qint32 value) { this->*field = value; });
    }
    // OnPrint is only read: the handler name is kept in OldPrintHandlerName, and with a null
    // writer it is never written.
    filer.DefineProperty(
        QStringLiteral("OnPrint"), [this](ComponentReader& reader) { OldPrintHandlerName = reader.ReadIdent(); },
        nullptr, false);
    // These event names are read and discarded so that definitions holding them still load.
    for (const char* ignored : {"OnSaveLineEnd", "OnSaveLineStart"})
        filer.DefineProperty(
            QLatin1String(ignored), [](ComponentReader& reader) { reader.ReadIdent(); }, nullptr, false);
    // Left and Top are read as floats and dropped.
    for (const char* ignored : {"Left", "Top"})
        filer.DefineProperty(
            QLatin1String(ignored), [](ComponentReader& reader) { reader.ReadFloat(); }, nullptr, false);
}

// ---- the detail band

void TppDetailBand::ReadState(ComponentReader& reader) {
    // Components on the band resolve the band's pipeline while they load.
    DataPipelineName = TppHReaderUtils::ReadIdentValue(reader, QStringLiteral("DataPipeline"));
    TppBasicBand::ReadState(reader);
}

void TppDetailBand::DefineProperties(reportengine::Filer& filer) {
    TppBasicBand::DefineProperties(filer);
    filer.DefineProperty(
        QStringLiteral("DataSource"), [this](ComponentReader& reader) { DataSource = reader.ReadIdent(); }, nullptr,
        false);
    filer.DefineProperty(
        QStringLiteral("NoRecordsAction"), [](ComponentReader& reader) { reader.ReadIdent(); }, nullptr, false);
    filer.DefineProperty(
        QStringLiteral("SkipWhenNoRecords"), [](ComponentReader& reader) { reader.ReadBoolean(); }, nullptr, false);
    // Gives the empty string for a null band or for a band without a pipeline.
    const auto pipelineName = [](const TppDetailBand* band) {
        return band && band->dataPipeline_ ? band->dataPipeline_->Name() : QString();
    };
    const auto* ancestor = dynamic_cast<const TppDetailBand*>(filer.Ancestor());
    const QString name = pipelineName(this);
    // Against an ancestor that has a pipeline, the name is written only when it differs. For
    // example, ancestor "Orders" and this band with none: "" differs from "Orders", so an empty
    // ident is written. Without such an ancestor, the name is written whenever this band has a
    // pipeline.
    const bool written =
        ancestor && ancestor->dataPipeline_ ? name != pipelineName(ancestor) : dataPipeline_ != nullptr;
    filer.DefineProperty(
        QStringLiteral("DataPipeline"),
        [this](ComponentReader& reader) {
            DataPipelineName = reader.ReadIdent();
            // Keeps the text after the last dot. "Module.Orders" becomes "Orders"; a name with no
            // dot gives lastIndexOf -1, and -1 + 1 = 0 keeps the whole name.
            DataPipelineName = DataPipelineName.mid(DataPipelineName.lastIndexOf(QLatin1Char('.')) + 1);
        },
        [name](ComponentWriter& writer) { writer.WriteIdent(name); }, written);
}

void TppDetailBand::ResolvePipelineReferences(TppDataPipelineList* aList) {
    // Resolves only when no pipeline is set yet and a name was read. A name the list cannot find
    // leaves the band without one. The base call then continues with the band's components.
    if (!dataPipeline_ && !DataPipelineName.isEmpty() && aList)
        if (TppDataPipeline* pipeline = aList->FindPipeline(DataPipelineName)) SetDataPipeline(pipeline);
    TppBasicBand::ResolvePipelineReferences(aList);
}

void TppDetailBand::ReplacePipeline(TppDataPipeline* aNewPipeline, const QString& aOldUserName) {
    // Matches on the current pipeline's user name; any other pipeline is left in place before the
    // base call handles the components.
    if (dataPipeline_ && dataPipeline_->GetUserName() == aOldUserName) SetDataPipeline(aNewPipeline);
    TppBasicBand::ReplacePipeline(aNewPipeline, aOldUserName);
}
