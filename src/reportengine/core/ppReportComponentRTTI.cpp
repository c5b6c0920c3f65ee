// The banded report's and the report component's run-time descriptions.
#include "reportengine/core/EngineStrings.h"
#include "reportengine/core/ppAutoSearchField.h"
#include "reportengine/core/ppBands.h"
#include "reportengine/core/ppFormsAutoSearch.h"
#include "reportengine/core/ppOutlineNodes.h"
#include "reportengine/core/ppParameter.h"
#include "reportengine/core/ppReportComponent.h"

using reportengine::DataCode;
using reportengine::DescriptionTable;
using reportengine::EngineClass;
using reportengine::EngineObject;
using reportengine::Entries;
using reportengine::ObjectOf;
using reportengine::ObjectValue;

namespace {

// Each TraUnitRegistration object sits at namespace scope, so it is built once, during this file's
// static initialisation, for the banded report's description and the report component's
// description.
const TraUnitRegistration<TraTppBandedReportRTTI> bandedReportDescriptionRegistration;
const TraUnitRegistration<TraTppReportRTTI> reportComponentDescriptionRegistration;

// The three method names that TraTppReportRTTI answers for itself. GetPropList lists them, and
// IsReportMethod matches against them. GetPropRec, GetParams and CallMethod hand any name outside
// this set on to TraTableDescription.
const char* const kReportMethods[] = {"AutoSearchCriteriaByName", "CreateAutoSearchCriteria",
                                      "GetAutoSearchDescriptionLines"};

// The comparison ignores case, so a script name such as "createautosearchcriteria" still matches
// "CreateAutoSearchCriteria".
bool ComponentNameIs(const QString& name, const char* described) {
    return name.compare(QLatin1String(described), Qt::CaseInsensitive) == 0;
}

// Returns true as soon as one entry of kReportMethods matches. An empty name matches none of them
// and gives false.
bool IsReportMethod(const QString& name) {
    for (const char* method : kReportMethods)
        if (ComponentNameIs(name, method)) return true;
    return false;
}

// The fifth argument to TraParamList::AddParam is true only for a parameter that is neither var
// nor a class reference. For example, "aFieldName" (String, no class) passes true, "Node" (class
// reference) passes false, and "Accept" (var Boolean) passes false.
void AddParam(TraParamList& params, const char* name, DataCode code, const EngineClass* cls = nullptr,
              const char* type = "", bool isVar = false) {
    params.AddParam(QLatin1String(name), code, cls, QLatin1String(type), !isVar && cls == nullptr, isVar);
}

// Builds the parameter layout for the OnOutlineNodeCreate event: slot 0 is the outline node as a
// class reference and slot 1 is a var Boolean.
void AddOutlineNodeParams(TraParamList& params) {
    AddParam(params, "Node", DataCode::ClassReference, &TppOutlineNode::StaticClass());
    AddParam(params, "Accept", DataCode::Boolean, nullptr, "", true);
}

}  // namespace

// The static table is built from the entries of the first call only. Later calls still rebuild the
// local lambdas and vector, but they return the same table.
const DescriptionTable<TppBandedReport>& TraTppBandedReportRTTI::Table() {
    using E = Entries<TppBandedReport>;
    using R = TppBandedReport;
    // The getter for a named band. Detail goes through GetDetailBand and every other kind through
    // GetBand(kind), and the result is wrapped as an object value.
    const auto band = [](TppBandType kind) {
        return [kind](R& r) { return ObjectValue(kind == TppBandType::Detail ? r.GetDetailBand() : r.GetBand(kind)); };
    };
    // Builds an indexed entry whose name is left null. Its count is the report's group count and
    // element i is GetBand(kind, i), so group i's header or footer band is reachable by index.
    const auto groupBands = [](TppBandType kind) {
        return reportengine::DescribedIndexed<R>{
            nullptr, &TppBand::StaticClass(), [](R& r) { return r.GetGroupCount(); },
            [kind](R& r, int index) -> EngineObject* { return r.GetBand(kind, index); }};
    };
    auto groupHeader = groupBands(TppBandType::GroupHeader);
    // The copy shares the count and element getters, so the short name and the "...Band" name
    // reach the same bands. Only the names set below differ.
    auto groupHeaderBand = groupHeader;
    auto groupFooter = groupBands(TppBandType::GroupFooter);
    auto groupFooterBand = groupFooter;
    groupHeader.name = "GroupHeader";
    groupHeaderBand.name = "GroupHeaderBand";
    groupFooter.name = "GroupFooter";
    groupFooterBand.name = "GroupFooterBand";
    struct BandName {
        const char* name;
        const char* longName;
        TppBandType kind;
    };
    // Each band kind is published under two names, for example "Title" and "TitleBand". Both names
    // use the same getter.
    static const BandName kBands[] = {{"ColumnHeader", "ColumnHeaderBand", TppBandType::ColumnHeader},
                                      {"ColumnFooter", "ColumnFooterBand", TppBandType::ColumnFooter},
                                      {"Title", "TitleBand", TppBandType::Title},
                                      {"Header", "HeaderBand", TppBandType::Header},
                                      {"Detail", "DetailBand", TppBandType::Detail},
                                      {"Footer", "FooterBand", TppBandType::Footer},
                                      {"Summary", "SummaryBand", TppBandType::Summary}};
    std::vector<reportengine::DescribedProperty<R>> properties;
    // Seven kinds with two names each give 14 getter-only properties. They are flagged true, as
    // the getter-only entries in this document are.
    for (const BandName& b : kBands) {
        properties.push_back(E::Class(b.name, TppBand::StaticClass(), true, band(b.kind)));
        properties.push_back(E::Class(b.longName, TppBand::StaticClass(), true, band(b.kind)));
    }
    // This table has no events. It has four indexed entries: the group header and footer bands,
    // each under a short and a long name.
    static const DescriptionTable<R> table(properties, {},
                                           {groupHeader, groupHeaderBand, groupFooter, groupFooterBand});
    return table;
}

// Appends to the custom report's list only the short band names, plus GroupHeader and GroupFooter.
// The "...Band" aliases can be looked up in the table but are not listed.
void TraTppBandedReportRTTI::GetPropList(const EngineClass& cls, QStringList& list) const {
    TraTppCustomReportRTTI::GetPropList(cls, list);
    for (const char* name : {"ColumnHeader", "ColumnFooter", "Title", "Header", "Detail", "Footer", "Summary",
                             "GroupHeader", "GroupFooter"})
        AddPropToList(list, QLatin1String(name));
}

const DescriptionTable<TppReport>& TraTppReportRTTI::Table() {
    using E = Entries<TppReport>;
    using R = TppReport;
    // Shared by "AutoSearchDescription" and "GetAutoSearchDescriptionAsString", so both names read
    // the same string.
    const auto description = [](R& r) { return QVariant(r.AutoSearchDescription()); };
    // CachePages and Parameters are the only writable entries. Parameters receives its list
    // through ObjectOf. Events given a null parameter builder carry no parameters, while
    // OnOutlineNodeCreate gets its two from AddOutlineNodeParams. The indexed AutoSearchFields
    // entry counts with AutoSearchFieldCount.
    static const DescriptionTable<R> table(
        {
            E::Class("AutoSearchDialog", TppCustomAutoSearchDialog::StaticClass(), true,
                     [](R& r) { return ObjectValue(r.AutoSearchDialog()); }),
            E::Of("AutoSearchDescription", DataCode::String, true, description),
            E::Of("GetAutoSearchDescriptionAsString", DataCode::String, true, description),
            E::Of("AutoSearchFieldCount", DataCode::Integer, true,
                  [](R& r) { return QVariant(r.AutoSearchFieldCount()); }),
            E::Class("CacheManager", TppCacheManager::StaticClass(), true,
                     [](R& r) { return ObjectValue(r.CacheManager()); }),
            E::Of(
                "CachePages", DataCode::Boolean, false, [](R& r) { return QVariant(r.CachePages()); },
                [](R& r, const QVariant& v) { r.SetCachePages(v.toBool()); }),
            E::Class(
                "Parameters", TppParameterList::StaticClass(), false, [](R& r) { return ObjectValue(r.Parameters()); },
                [](R& r, const QVariant& v) { r.SetParameters(ObjectOf<TppParameterList>(v)); }),
        },
        {
            {"BeforeAutoSearchDialogCreate", reportengine::kEventBeforeAutoSearchDialogCreate, nullptr},
            {"AfterAutoSearchDialogCreate", reportengine::kEventAfterAutoSearchDialogCreate, nullptr},
            {"OnAutoSearchDialogClose", reportengine::kEventAutoSearchDialogClose, nullptr},
            {"OnGetAutoSearchValues", reportengine::kEventGetAutoSearchValues, nullptr},
            {"OnOutlineNodeCreate", reportengine::kEventOutlineNodeCreate, AddOutlineNodeParams},
        },
        {
            {"AutoSearchFields", &TppAutoSearchField::StaticClass(), [](R& r) { return r.AutoSearchFieldCount(); },
             [](R& r, int index) -> EngineObject* { return r.AutoSearchFields(index); }},
        });
    return table;
}

// The list is built up along the chain: the producer's list, then the custom report's, then the
// banded report's. After that come PreviewForm and Parameters, and finally the three report
// methods as method entries.
void TraTppReportRTTI::GetPropList(const EngineClass& cls, QStringList& list) const {
    TraTppBandedReportRTTI::GetPropList(cls, list);
    AddPropToList(list, QStringLiteral("PreviewForm"));
    AddPropToList(list, QStringLiteral("Parameters"));
    for (const char* method : kReportMethods) AddMethodToList(list, QLatin1String(method));
}

// Only the three report methods become method records here. Every other name, including the
// table's properties, goes to TraTableDescription.
bool TraTppReportRTTI::GetPropRec(const EngineClass& cls, const QString& name, TraPropRec& rec) const {
    if (!IsReportMethod(name)) return TraTableDescription::GetPropRec(cls, name, rec);
    MethodToRec(name, true, rec);
    return true;
}

// The parameter slots must line up with CallMethod. GetAutoSearchDescriptionLines takes a single
// aLines slot. AutoSearchCriteriaByName takes the pipeline name, the field name and Result at slot
// 2. CreateAutoSearchCriteria adds operator, expression and mandatory, which puts Result at slot
// 5.
std::unique_ptr<TraParamList> TraTppReportRTTI::GetParams(const QString& name) const {
    if (!IsReportMethod(name)) return TraTableDescription::GetParams(name);
    auto params = std::make_unique<TraParamList>();
    if (ComponentNameIs(name, "GetAutoSearchDescriptionLines")) {
        AddParam(*params, "aLines", DataCode::ClassReference, &reportengine::EngineStrings::StaticClass());
        return params;
    }
    AddParam(*params, "aDataPipelineName", DataCode::String);
    AddParam(*params, "aFieldName", DataCode::String);
    if (ComponentNameIs(name, "CreateAutoSearchCriteria")) {
        // The operator is passed as an enumerated value typed by name. CallMethod reads it back
        // with toInt and casts it to TppSearchOperatorType.
        AddParam(*params, "aOperator", DataCode::Enumerated, nullptr, "TppSearchOperatorType");
        AddParam(*params, "aExpression", DataCode::String);
        AddParam(*params, "aMandatory", DataCode::Boolean);
    }
    params->AddParam(QStringLiteral("Result"), DataCode::ClassReference, &TppAutoSearchField::StaticClass(), QString(),
                     false, false);
    return params;
}

// An object that is not a TppReport, or a name outside the three methods, falls through to the
// base description.
bool TraTppReportRTTI::CallMethod(EngineObject* object, const QString& name, TraParamList& params) const {
    auto* report = dynamic_cast<TppReport*>(object);
    if (!report || !IsReportMethod(name)) return TraTableDescription::CallMethod(object, name, params);
    // Reads input slot index as text. Slots 0 and 1 are the pipeline name and field name for both
    // criteria methods.
    const auto text = [&params](int index) { return params.GetParamValue(index).toString(); };
    if (ComponentNameIs(name, "GetAutoSearchDescriptionLines")) {
        // When slot 0 does not hold EngineStrings, nothing is written, yet the call still reports
        // success below. When it does, the target's lines are cleared first, so they end up
        // holding exactly the report's description lines.
        if (auto* lines = dynamic_cast<reportengine::EngineStrings*>(params.GetParamObject(0))) {
            lines->Lines().Clear();
            for (const QString& line : report->GetAutoSearchDescriptionLines()) lines->Lines().Add(line);
        }
    } else if (ComponentNameIs(name, "AutoSearchCriteriaByName")) {
        // The found criteria object goes into slot 2, the Result slot declared by GetParams.
        params.SetParamValue(2, ObjectValue(report->AutoSearchCriteriaByName(text(0), text(1))));
    } else {
        // Reaching this branch means the name passed IsReportMethod and matched neither of the
        // other two, so it is CreateAutoSearchCriteria. Slots 0 to 4 are inputs and slot 5
        // receives the result.
        params.SetParamValue(5, ObjectValue(report->CreateAutoSearchCriteria(
                                    text(0), text(1), TppSearchOperatorType(params.GetParamValue(2).toInt()), text(3),
                                    params.GetParamValue(4).toBool())));
    }
    // Any of the three report methods counts as handled, even when the
    // GetAutoSearchDescriptionLines branch wrote nothing.
    return true;
}
