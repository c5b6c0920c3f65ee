// The report's run-time description: its generation state read-only, its layout settings written through
// their setters, its bands and groups by index, its events with their engine ids, and its methods.
#include "reportengine/core/ppBands.h"
#include "reportengine/core/ppClassGroup.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppEngine.h"
#include "reportengine/core/ppRTTITable.h"
#include "reportengine/core/ppReport.h"

using reportengine::DataCode;
using reportengine::DescribedEvent;
using reportengine::DescriptionTable;
using reportengine::EngineClass;
using reportengine::EngineObject;
using reportengine::Entries;
using reportengine::ObjectOf;
using reportengine::ObjectValue;

namespace {

// Built once during this file's static initialisation, for the custom report's description.
const TraUnitRegistration<TraTppCustomReportRTTI> reportDescriptionRegistration;

bool ReportNameIs(const QString& name, const char* described) {
    return name.compare(QLatin1String(described), Qt::CaseInsensitive) == 0;
}

// Builds the OnNoData parameter layout. Slots 0 and 2 are object references, and slots 1 and 3 are
// var Booleans paired with them.
void AddNoDataParams(TraParamList& params) {
    params.AddParam(QStringLiteral("aDialog"), DataCode::ClassReference, &EngineObject::StaticClass(), QString(), false,
                    false);
    params.AddParam(QStringLiteral("aShowDialog"), DataCode::Boolean, nullptr, QString(), false, true);
    params.AddParam(QStringLiteral("aDrawCommand"), DataCode::ClassReference, &EngineObject::StaticClass(), QString(),
                    false, false);
    params.AddParam(QStringLiteral("aAddDrawCommand"), DataCode::Boolean, nullptr, QString(), false, true);
}

// A function-local static, so the table is built on the first lookup and every later lookup reuses
// it.
const DescriptionTable<TppCustomReport>& ReportTable() {
    using E = Entries<TppCustomReport>;
    using R = TppCustomReport;
    // Adapters that take a pointer to a getter and wrap its result. Casting to int lets enum
    // getters such as PassSetting and Units come out as plain integers.
    auto integer = [](auto getter) { return [getter](R& r) { return QVariant(int((r.*getter)())); }; };
    auto boolean = [](auto getter) { return [getter](R& r) { return QVariant(bool((r.*getter)())); }; };
    static const DescriptionTable<TppCustomReport> table(
        {
            E::Of("AbsolutePage", DataCode::Integer, true, integer(&R::GetAbsolutePageNo)),
            E::Of("AbsolutePageNo", DataCode::Integer, true, integer(&R::GetAbsolutePageNo)),
            E::Of("AbsolutePageCount", DataCode::Integer, true, integer(&R::GetAbsolutePageCount)),
            E::Of("BandCount", DataCode::Integer, true, integer(&R::GetBandCount)),
            E::Of("CurrentColumn", DataCode::Integer, true, integer(&R::GetCurrentColumn)),
            E::Of("GroupCount", DataCode::Integer, true, integer(&R::GetGroupCount)),
            E::Of("Page", DataCode::Integer, true, integer(&R::GetPageNo)),
            E::Of("PageNo", DataCode::Integer, true, integer(&R::GetPageNo)),
            E::Of("PageCount", DataCode::Integer, true, integer(&R::GetPageCount)),
            E::Of("PageBandCount", DataCode::Integer, true, integer(&R::GetPageBandCount)),
            E::Of("ReportBandCount", DataCode::Integer, true, integer(&R::GetReportBandCount)),
            E::Of("mmColumnWidth", DataCode::Integer, true, integer(&R::mmColumnWidth)),
            E::Of("spColumnWidth", DataCode::Integer, true,
                  [](R& r) {
                      // Converts the column width from thousandths of a millimetre to screen
                      // pixels, then rounds it to a whole number with the current rounding mode
                      // (to nearest by default).
                      return QVariant(int(std::nearbyint(ConvertFromMMThousandths(r.mmColumnWidth(), utScreenPixels))));
                  }),
            E::Of("DonePrinting", DataCode::Boolean, true, boolean(&R::GetGenerateCompleted)),
            E::Of("FirstPass", DataCode::Boolean, true, boolean(&R::InLookAheadPass)),
            E::Of("SecondPass", DataCode::Boolean, true, boolean(&R::SecondPass)),
            E::Of("PrintingAsSubReport", DataCode::Boolean, true,
                  [](R& r) { return QVariant(r.ParentReport() != nullptr); }),
            E::Of("PrintDateTime", DataCode::DateTime, true, [](R& r) { return QVariant(r.GetPrintDateTime()); }),
            E::Class("Engine", TppCustomEngine::StaticClass(), true, [](R& r) { return ObjectValue(r.Engine()); }),
            E::Class("MainReport", TppCustomReport::StaticClass(), true,
                     [](R& r) { return ObjectValue(r.GetMainReport()); }),
            E::Class("ParentReport", TppCustomReport::StaticClass(), true,
                     [](R& r) { return ObjectValue(r.ParentReport()); }),
            E::Class("ReportDesigner", reportengine::EngineComponent::StaticClass(), true,
                     [](R& r) { return ObjectValue(r.FindDesigner()); }),
            E::Of(
                "Modified", DataCode::Boolean, false, [](R& r) { return QVariant(r.Modified()); },
                [](R& r, const QVariant& v) { r.SetModified(v.toBool()); }),
            E::Of(
                "AutoStop", DataCode::Boolean, false, [](R& r) { return QVariant(r.AutoStop); },
                [](R& r, const QVariant& v) { r.AutoStop = v.toBool(); }),
            E::Of(
                "SaveAsTemplate", DataCode::Boolean, false, [](R& r) { return QVariant(r.SaveAsTemplate); },
                [](R& r, const QVariant& v) { r.SaveAsTemplate = v.toBool(); }),
            E::Of("Columns", DataCode::Integer, false, integer(&R::Columns),
                  [](R& r, const QVariant& v) { r.SetColumns(v.toInt()); }),
            E::Of("PageLimit", DataCode::Integer, false, integer(&R::PageLimit),
                  [](R& r, const QVariant& v) { r.SetPageLimit(v.toInt()); }),
            E::Of(
                "ColumnWidth", DataCode::Single, false, [](R& r) { return QVariant(double(r.ColumnWidth())); },
                [](R& r, const QVariant& v) { r.SetColumnWidth(v.toFloat()); }),
            E::Class(
                "ColumnPositions", reportengine::EngineStrings::StaticClass(), false,
                [](R& r) { return ObjectValue(r.mmColumnPositions()); },
                [](R& r, const QVariant& v) { r.SetmmColumnPositions(ObjectOf<reportengine::EngineStrings>(v)); }),
            E::Class(
                "DataPipeline", TppDataPipeline::StaticClass(), false,
                [](R& r) { return ObjectValue(r.DataPipeline()); },
                [](R& r, const QVariant& v) { r.SetDataPipeline(ObjectOf<TppDataPipeline>(v)); }),
            E::Class("Template", TppReportTemplate::StaticClass(), false,
                     [](R& r) { return ObjectValue(r.Template()); }),
            E::Enum("PassSetting", "TppPassSettingType", false, integer(&R::PassSetting),
                    [](R& r, const QVariant& v) { r.SetPassSetting(TppPassSettingType(v.toInt())); }),
            E::Enum("Units", "TppUnitType", false, integer(&R::Units),
                    [](R& r, const QVariant& v) { r.SetUnits(TppUnitType(v.toInt())); }),
        },
        {
            {"OnEndColumn", reportengine::kEventEndColumn, nullptr},
            {"OnEndFirstPass", reportengine::kEventEndFirstPass, nullptr},
            {"OnEndPage", reportengine::kEventEndPage, nullptr},
            {"OnEndSecondPass", reportengine::kEventEndSecondPass, nullptr},
            {"OnStartColumn", reportengine::kEventStartColumn, nullptr},
            {"OnStartFirstPass", reportengine::kEventStartFirstPass, nullptr},
            {"OnStartPage", reportengine::kEventStartPage, nullptr},
            {"OnStartSecondPass", reportengine::kEventStartSecondPass, nullptr},
            {"OnNoData", reportengine::kEventNoData, AddNoDataParams},
        },
        {
            {"Bands", &TppBand::StaticClass(), [](R& r) { return r.GetBandCount(); },
             [](R& r, int index) -> EngineObject* { return r.GetBands(index); }},
            {"Groups", &TppGroup::StaticClass(), [](R& r) { return r.GetGroupCount(); },
             [](R& r, int index) -> EngineObject* { return r.GetGroups(index); }},
        });
    return table;
}

}  // namespace

// Appends to the producer's list. It includes Stop and PageLimitReached, which GetPropRec turns
// into method records.
void TraTppCustomReportRTTI::GetPropList(const EngineClass& cls, QStringList& list) const {
    TraTppProducerRTTI::GetPropList(cls, list);
    for (const char* name : {"AbsolutePageNo", "AbsolutePageCount", "Bands", "BandCount", "CurrentColumn", "FirstPass",
                             "Groups", "GroupCount", "MainReport", "PageNo", "PageBandCount", "PageCount",
                             "PrintDateTime", "ReportBandCount", "SecondPass", "Stop", "PageLimitReached"})
        AddPropToList(list, QLatin1String(name));
}

// OnPrintingComplete is removed from the producer's event list. ReportTable's events do not
// include it either.
void TraTppCustomReportRTTI::GetEventList(const EngineClass& cls, QStringList& list) const {
    TraTppProducerRTTI::GetEventList(cls, list);
    RemoveStringFromList(list, QStringLiteral("OnPrintingComplete"));
}

const EngineClass& TraTppCustomReportRTTI::GetRefClass() const { return TppCustomReport::StaticClass(); }

// GetBand, Stop and PageLimitReached are turned into method records before any table lookup. Other
// names try ReportTable first and then the producer.
bool TraTppCustomReportRTTI::GetPropRec(const EngineClass& cls, const QString& name, TraPropRec& rec) const {
    if (ReportNameIs(name, "GetBand") || ReportNameIs(name, "Stop") || ReportNameIs(name, "PageLimitReached")) {
        MethodToRec(name, true, rec);
        return true;
    }
    return ReportTable().PropRec(*this, name, rec) || TraTppProducerRTTI::GetPropRec(cls, name, rec);
}

// Each report method is answered only when the object really is a TppCustomReport. Otherwise the
// name falls through to the table and then the producer.
bool TraTppCustomReportRTTI::CallMethod(EngineObject* object, const QString& name, TraParamList& params) const {
    auto* report = dynamic_cast<TppCustomReport*>(object);
    if (report && ReportNameIs(name, "Stop")) {
        report->Stop();
        return true;
    }
    if (report && ReportNameIs(name, "PageLimitReached")) {
        report->PageLimitReached();
        return true;
    }
    // GetBand needs three slots: the band type (0), the group index (1) and the Result (2). With
    // fewer than three it is not handled here and falls through.
    if (report && ReportNameIs(name, "GetBand") && params.Count() >= 3) {
        TppBand* band = report->GetBand(TppBandType(params.GetParamValue(0).toInt()), params.GetParamValue(1).toInt());
        params.SetParamValue(2, ObjectValue(band));
        return true;
    }
    // CallIndexed runs first, so the producer is asked only when the table does not handle the
    // call.
    return ReportTable().CallIndexed(object, name, params) || TraTppProducerRTTI::CallMethod(object, name, params);
}

// The slot order here matches CallMethod's reads. Stop and PageLimitReached get an empty list,
// since they take no parameters.
std::unique_ptr<TraParamList> TraTppCustomReportRTTI::GetParams(const QString& name) const {
    if (ReportNameIs(name, "Stop") || ReportNameIs(name, "PageLimitReached")) return std::make_unique<TraParamList>();
    if (ReportNameIs(name, "GetBand")) {
        auto params = std::make_unique<TraParamList>();
        params->AddParam(QStringLiteral("BandType"), DataCode::Enumerated, nullptr, QStringLiteral("TppBandType"),
                         false, false);
        params->AddParam(QStringLiteral("GroupIndex"), DataCode::Integer, nullptr, QString(), false, false);
        params->AddParam(QStringLiteral("Result"), DataCode::ClassReference, &TppBand::StaticClass(), QString(), false,
                         false);
        return params;
    }
    // Parameters from the table come before the producer's, so the table's layout wins when both
    // know a name.
    if (auto params = ReportTable().Params(name)) return params;
    return TraTppProducerRTTI::GetParams(name);
}

bool TraTppCustomReportRTTI::GetPropValue(EngineObject* object, const QString& name, QVariant& value) const {
    return ReportTable().Value(object, name, value) || TraTppProducerRTTI::GetPropValue(object, name, value);
}

// When SetValue recognises the name, its written flag becomes the result and the producer is not
// asked, even if nothing was written.
bool TraTppCustomReportRTTI::SetPropValue(EngineObject* object, const QString& name, const QVariant& value) const {
    bool written = false;
    if (ReportTable().SetValue(object, name, value, written)) return written;
    return TraTppProducerRTTI::SetPropValue(object, name, value);
}
