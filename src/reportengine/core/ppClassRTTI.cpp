// The class unit's descriptions of bands, groups and components.
#include "reportengine/core/ppBands.h"
#include "reportengine/core/ppClass.h"
#include "reportengine/core/ppClassGroup.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppRTTITable.h"

using reportengine::DataCode;
using reportengine::DescribedEvent;
using reportengine::DescribedProperty;
using reportengine::DescriptionTable;
using reportengine::EngineClass;
using reportengine::EngineObject;
using reportengine::Entries;
using reportengine::ObjectOf;
using reportengine::ObjectValue;

namespace {

// One registration object per description class, built at static initialisation; they are never
// referred to by name.
const TraUnitRegistration<TraTppBandRTTI> bandDescriptionRegistration;
const TraUnitRegistration<TraTppGroupRTTI> groupDescriptionRegistration;
const TraUnitRegistration<TraTppComponentRTTI> componentDescriptionRegistration;

}  // namespace

// Each entry gives a name, a data code and a read-only flag, then a getter and an optional setter;
// the second list maps event names to event ids, and the third describes indexed lists by their
// count and item getter.
const DescriptionTable<TppBand>& TraTppBandRTTI::Table() {
    using E = Entries<TppBand>;
    using B = TppBand;
    // Turns a member-function pointer into a getter that calls it on the band and stores the
    // result as an int, so enum getters such as PrintHeight and Units come back as plain integers.
    auto integer = [](auto getter) { return [getter](B& b) { return QVariant(int((b.*getter)())); }; };
    // Same as integer, but the result is stored as a bool.
    auto boolean = [](auto getter) { return [getter](B& b) { return QVariant(bool((b.*getter)())); }; };
    // Adapts an indexed getter such as GetObjects into one returning EngineObject*, so the
    // Objects, Saves and Variables lists all share one item signature.
    auto component = [](TppComponent* (B::*at)(int) const) {
        return [at](B& b, int index) -> EngineObject* { return (b.*at)(index); };
    };
    // A function-local static, built on the first call and shared after it; Height is handed out
    // as a double and set back through toFloat, while the mm and sp entries give the raw integers.
    static const DescriptionTable<TppBand> table(
        {
            E::Of(
                "Caption", DataCode::String, false, [](B& b) { return QVariant(b.Caption()); },
                [](B& b, const QVariant& v) { b.SetCaption(v.toString()); }),
            E::Of("Index", DataCode::Integer, true, integer(&B::GetIndex)),
            E::Of("ObjectCount", DataCode::Integer, true, integer(&B::GetObjectCount)),
            E::Of("SaveCount", DataCode::Integer, true, integer(&B::GetSaveCount)),
            E::Of("VariableCount", DataCode::Integer, true, integer(&B::GetVariableCount)),
            E::Of(
                "DrawPage", DataCode::Boolean, true, [](B& b) { return QVariant(b.DrawPage); },
                [](B& b, const QVariant& v) { b.DrawPage = v.toBool(); }),
            E::Of("LastBand", DataCode::Boolean, true, [](B& b) { return QVariant(b.LastBand); }),
            E::Of("Save", DataCode::Boolean, false, boolean(&B::Save), E::Boolean(&B::SetSave)),
            E::Of("Visible", DataCode::Boolean, false, boolean(&B::Visible), E::Boolean(&B::SetVisible)),
            E::Of(
                "Height", DataCode::Single, false, [](B& b) { return QVariant(double(b.Height())); },
                [](B& b, const QVariant& v) { b.SetHeight(v.toFloat()); }),
            E::Of("mmBottomOffset", DataCode::Integer, false, integer(&B::mmBottomOffset)),
            E::Of("mmHeight", DataCode::Integer, false, integer(&B::mmHeight)),
            E::Of("mmPrintPosition", DataCode::Integer, false, integer(&B::mmPrintPosition)),
            // The band's width is the width it prints in.
            E::Of("mmWidth", DataCode::Integer, false, integer(&B::GetPrintableWidth)),
            E::Of("spHeight", DataCode::Integer, false, integer(&B::spHeight),
                  [](B& b, const QVariant& v) { b.SetspHeight(v.toInt()); }),
            E::Of("spWidth", DataCode::Integer, false, integer(&B::GetSpPrintableWidth)),
            E::Enum("PrintHeight", "TppPrintHeightType", false, integer(&B::PrintHeight),
                    [](B& b, const QVariant& v) { b.SetPrintHeight(TppPrintHeightType(v.toInt())); }),
            E::Enum("Units", "TppUnitType", false, integer(&B::Units)),
            E::Class(
                "Report", TppCommunicator::StaticClass(), false,
                [](B& b) { return ObjectValue(b.Report() ? b.Report()->ReportObject() : nullptr); },
                [](B& b, const QVariant& v) { b.SetReport(ObjectOf<reportengine::ReportLink>(v)); }),
        },
        {
            {"AfterPrint", reportengine::kEventBandAfterPrint, nullptr},
            {"BeforePrint", reportengine::kEventBandBeforePrint, nullptr},
            {"AfterGenerate", reportengine::kEventBandAfterGenerate, nullptr},
            {"BeforeGenerate", reportengine::kEventBandBeforeGenerate, nullptr},
        },
        {
            {"Objects", &TppComponent::StaticClass(), [](B& b) { return b.GetObjectCount(); },
             component(&B::GetObjects)},
            {"Saves", &TppComponent::StaticClass(), [](B& b) { return b.GetSaveCount(); }, component(&B::GetSaves)},
            {"Variables", &TppComponent::StaticClass(), [](B& b) { return b.GetVariableCount(); },
             component(&B::GetVariable)},
        });
    // Every call returns this same table.
    return table;
}

// The group table, built on the same plan as the band table.
const DescriptionTable<TppGroup>& TraTppGroupRTTI::Table() {
    using E = Entries<TppGroup>;
    using G = TppGroup;
    // Here BreakType and Units come back as ints, and GroupNo and Index both read GetGroupIndex,
    // which is -1 for a group without a report.
    auto integer = [](auto getter) { return [getter](G& g) { return QVariant(int((g.*getter)())); }; };
    auto boolean = [](auto getter) { return [getter](G& g) { return QVariant(bool((g.*getter)())); }; };
    // Copies the getter's result into a QString, so values returned by reference, such as
    // BreakName, are held by the QVariant on their own.
    auto text = [](auto getter) { return [getter](G& g) { return QVariant(QString((g.*getter)())); }; };
    // CurrentValue and BreakValue both read BreakValue; NewPageThreshold and NewColumnThreshold
    // give values in Units through their getters, while the mm entries give the stored thousandths
    // of a millimetre.
    static const DescriptionTable<TppGroup> table(
        {
            E::Of("BreakName", DataCode::String, false, text(&G::BreakName),
                  [](G& g, const QVariant& v) { g.SetBreakName(v.toString()); }),
            E::Of("BreakValue", DataCode::String, true, text(&G::BreakValue)),
            // The value the group saw last.
            E::Of("CurrentValue", DataCode::String, true, text(&G::BreakValue)),
            E::Of("Description", DataCode::String, true, text(&G::GetDescription)),
            E::Of("PriorValue", DataCode::String, true, text(&G::PriorValue)),
            E::Of("BreakNo", DataCode::Integer, true, integer(&G::BreakNo)),
            E::Of("FirstColumn", DataCode::Integer, true, integer(&G::FirstColumn)),
            E::Of("FirstPageNo", DataCode::Integer, true, integer(&G::FirstPageNo)),
            E::Of("GroupNo", DataCode::Integer, true, integer(&G::GetGroupIndex)),
            E::Of("Index", DataCode::Integer, true, integer(&G::GetGroupIndex)),
            E::Of("LastPageNo", DataCode::Integer, true, integer(&G::LastPageNo)),
            E::Of("mmNewColumnThreshold", DataCode::Integer, true, integer(&G::mmNewColumnThreshold)),
            E::Of("mmNewPageThreshold", DataCode::Integer, true, integer(&G::mmNewPageThreshold)),
            E::Of("Position", DataCode::Integer, true, integer(&G::GetPosition)),
            E::Of("PageNo", DataCode::Integer, true, integer(&G::GetPageNo)),
            E::Of("PageCount", DataCode::Integer, true, integer(&G::GetPageCount)),
            E::Of("Breaking", DataCode::Boolean, true, boolean(&G::Breaking)),
            E::Of("FirstPage", DataCode::Boolean, true, boolean(&G::IsFirstPage)),
            E::Of("KeptTogether", DataCode::Boolean, true, boolean(&G::KeptTogether)),
            E::Of("NewColumn", DataCode::Boolean, true, boolean(&G::NewColumn), E::Boolean(&G::SetNewColumn)),
            E::Of("HeaderForOrphanedFooter", DataCode::Boolean, false, boolean(&G::HeaderForOrphanedFooter),
                  E::Boolean(&G::SetHeaderForOrphanedFooter)),
            E::Of("KeepTogether", DataCode::Boolean, false, boolean(&G::KeepTogether), E::Boolean(&G::SetKeepTogether)),
            E::Of("NewPage", DataCode::Boolean, false, boolean(&G::NewPage), E::Boolean(&G::SetNewPage)),
            E::Of("ReprintOnSubsequentColumn", DataCode::Boolean, false, boolean(&G::ReprintOnSubsequentColumn),
                  E::Boolean(&G::SetReprintOnSubsequentColumn)),
            E::Of("ReprintOnSubsequentPage", DataCode::Boolean, false, boolean(&G::ReprintOnSubsequentPage),
                  E::Boolean(&G::SetReprintOnSubsequentPage)),
            E::Of("ResetPageNo", DataCode::Boolean, false, boolean(&G::ResetPageNo), E::Boolean(&G::SetResetPageNo)),
            E::Of("NewColumnThreshold", DataCode::Single, false,
                  [](G& g) { return QVariant(double(g.NewColumnThreshold())); },
                  [](G& g, const QVariant& v) { g.SetNewColumnThreshold(v.toFloat()); }),
            E::Of("NewPageThreshold", DataCode::Single, false,
                  [](G& g) { return QVariant(double(g.NewPageThreshold())); },
                  [](G& g, const QVariant& v) { g.SetNewPageThreshold(v.toFloat()); }),
            // The record names no type.
            E::Enum("BreakType", "", false, integer(&G::BreakType),
                    [](G& g, const QVariant& v) { g.SetBreakType(TppBreakType(v.toInt())); }),
            E::Enum("Units", "TppUnitType", false, integer(&G::Units)),
            E::Class("BreakComponent", TppComponent::StaticClass(), false,
                     [](G& g) { return ObjectValue(g.GetBreakComponent()); }),
            E::Class("DataPipeline", TppDataPipeline::StaticClass(), false,
                     [](G& g) { return ObjectValue(g.DataPipeline()); },
                     [](G& g, const QVariant& v) { g.SetDataPipeline(ObjectOf<TppDataPipeline>(v)); }),
            E::Class("HeaderBand", TppBand::StaticClass(), true, [](G& g) { return ObjectValue(g.HeaderBand()); }),
            E::Class("FooterBand", TppBand::StaticClass(), true, [](G& g) { return ObjectValue(g.FooterBand()); }),
            E::Class(
                "Report", TppCommunicator::StaticClass(), false,
                [](G& g) { return ObjectValue(g.Report() ? g.Report()->ReportObject() : nullptr); },
                [](G& g, const QVariant& v) { g.SetReport(ObjectOf<reportengine::ReportLink>(v)); }),
        },
        {
            {"AfterGroupBreak", reportengine::kEventGroupAfterBreak, nullptr},
            {"BeforeGroupBreak", reportengine::kEventGroupBeforeBreak, nullptr},
            {"BeforeHeader", reportengine::kEventGroupBeforeHeader, nullptr},
            {"BeforeFooter", reportengine::kEventGroupBeforeFooter, nullptr},
            {"OnGetBreakValue", reportengine::kEventGroupGetBreakValue,
             [](TraParamList& params) {
                 // OnGetBreakValue is the only event in this table with a parameter builder; it
                 // declares one String parameter named BreakValue.
                 params.AddParam(QStringLiteral("BreakValue"), DataCode::String, nullptr, QString(), false, true);
             }},
        });
    // Every call returns this same table.
    return table;
}

// Components get properties only: the event list below is empty.
const DescriptionTable<TppComponent>& TraTppComponentRTTI::Table() {
    using E = Entries<TppComponent>;
    using C = TppComponent;
    // Same int adapter as the band table; BandType passes through it as an int.
    auto integer = [](auto getter) { return [getter](C& c) { return QVariant(int((c.*getter)())); }; };
    // Parent is typed as a plain engine component, since GetParentContainer is not limited to
    // components.
    static const DescriptionTable<TppComponent> table(
        {
            E::Class(
                "Band", TppBand::StaticClass(), false, [](C& c) { return ObjectValue(c.Band()); },
                [](C& c, const QVariant& v) { c.SetBand(ObjectOf<TppBand>(v)); }),
            E::Enum("BandType", "TppBandType", true, integer(&C::BandType)),
            E::Of("Index", DataCode::Integer, true, integer(&C::IndexInBand)),
            // The place in the region when in one, else in the band.
            E::Of("ParentIndex", DataCode::Integer, true, integer(&C::GetZOrder)),
            E::Of("GroupNo", DataCode::Integer, true, integer(&C::GroupNo)),
            E::Class("NextSibling", TppComponent::StaticClass(), true,
                     [](C& c) { return ObjectValue(c.GetNextSibling()); }),
            E::Class("Parent", reportengine::EngineComponent::StaticClass(), true,
                     [](C& c) { return ObjectValue(c.GetParentContainer()); }),
            E::Of(
                "ParentDataPipeline", DataCode::Boolean, false, [](C& c) { return QVariant(c.ParentDataPipeline()); },
                E::Boolean(&C::SetParentDataPipeline)),
            E::Class(
                "Region", TppComponent::StaticClass(), false, [](C& c) { return ObjectValue(c.Region()); },
                [](C& c, const QVariant& v) { c.SetRegion(ObjectOf<TppComponent>(v)); }),
            // Written although its record says read-only.
            E::Class(
                "ResetGroup", TppGroup::StaticClass(), true, [](C& c) { return ObjectValue(c.ResetGroup()); },
                [](C& c, const QVariant& v) { c.SetResetGroup(ObjectOf<TppGroup>(v)); }),
        },
        {});
    // Every call returns this same table.
    return table;
}

// ---- TraTppBandRTTI

void TraTppBandRTTI::GetPropList(const EngineClass& cls, QStringList& list) const {
    // Starts from the generic component list and then adds the band's own names, so entries such
    // as Caption or Height are not added here.
    TraTComponentRTTI::Instance().GetPropList(cls, list);
    // Only these five names are added.
    for (const char* name : {"Objects", "ObjectCount", "Report", "Variables", "VariableCount"})
        AddPropToList(list, QLatin1String(name));
}

// ---- TraTppGroupRTTI

void TraTppGroupRTTI::GetPropList(const EngineClass& cls, QStringList& list) const {
    // Starts from the generic component list, as the band does.
    TraTComponentRTTI::Instance().GetPropList(cls, list);
    // Only these five of the group's described names are added; BreakName, KeepTogether and the
    // rest of the table are not.
    for (const char* name : {"BreakNo", "FirstPage", "FooterBand", "HeaderBand", "Report"})
        AddPropToList(list, QLatin1String(name));
}

// ---- TraTppComponentRTTI

void TraTppComponentRTTI::GetPropList(const EngineClass& cls, QStringList& list) const {
    // Starts from the generic component list.
    TraTComponentRTTI::Instance().GetPropList(cls, list);
    // Band is the only name added for components.
    AddPropToList(list, QStringLiteral("Band"));
}
