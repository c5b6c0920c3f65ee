// TppSubReport in streams and by name: its published properties (the child report is its child component), the
// old "Caption" read and dropped, and its run-time description.
#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppReportChild.h"
#include "reportengine/core/ppSubRpt.h"

using reportengine::DataCode;
using reportengine::EngineClass;
using reportengine::EngineObject;

// Registers TppSubReport under its stream name, derived from TppStretchable, with the published
// properties the filer reads and writes; each Default call sets the default of the property just
// before it, so KeepTogether defaults to 0 and Visible to 1. DefineProperties also accepts an old
// Caption value from a stream and discards it. TraTppSubReportRTTI describes the sub-report to the
// run-time language: a static table gives readers, and writers where a property can be set. Two
// names have no table entry: the Expansions array and the CreateReport method, which GetPropRec,
// GetParams and CallMethod handle before deferring to the table base.
const EngineClass& TppSubReport::StaticClass() {
    // The lambda runs once, on first use; info is function-static, so the returned reference stays
    // valid for the program's life.
    static const EngineClass& cls = []() -> const EngineClass& {
        using S = TppSubReport;
        static EngineClass info(QStringLiteral("TppSubReport"), &TppStretchable::StaticClass());
        // ExpandAll, NewPrintJob and TraverseAllData declare no default: they are always written.
        reportengine::ClassBuilder<S>(info)
            .Creatable()
            .Property(QStringLiteral("DataPipeline"), &S::GetDataPipeline, &S::SetDataPipeline)
            .Property(QStringLiteral("DrillDownComponent"), &S::DrillDownComponent, &S::SetDrillDownComponent)
            .Property(QStringLiteral("ExpandAll"), &S::ExpandAll, &S::SetExpandAll)
            .Property(QStringLiteral("KeepTogether"), &S::KeepTogether, &S::SetKeepTogether)
            .Default(0)
            .Property(QStringLiteral("NewPrintJob"), &S::NewPrintJob, &S::SetNewPrintJob)
            .Property(QStringLiteral("OutlineSettings"), &S::OutlineSettings, &S::SetOutlineSettings)
            .Property(QStringLiteral("ParentPrinterSetup"), &S::ParentPrinterSetup, &S::SetParentPrinterSetup)
            .Default(1)
            .Property(QStringLiteral("ParentWidth"), &S::ParentWidth, &S::SetParentWidth)
            .Default(1)
            .EnumProperty(QStringLiteral("PrintBehavior"),
                          reportengine::EngineEnumType<TppPrintBehaviorType>("TppPrintBehaviorType"), &S::PrintBehavior,
                          &S::SetPrintBehavior)
            .Default(pbChild)
            .Property(QStringLiteral("ResetPageNo"), &S::ResetPageNo, &S::SetResetPageNo)
            .Default(1)
            .Property(QStringLiteral("ShiftRelativeTo"), &S::ShiftRelativeTo, &S::SetShiftRelativeTo)
            .Property(QStringLiteral("TraverseAllData"), &S::TraverseAllData, &S::SetTraverseAllData)
            .Property(QStringLiteral("Visible"), &S::Visible, &S::SetVisible)
            .Default(1);
        return info;
    }();
    return cls;
}

// The base definitions come first so that inherited pseudo-properties keep their place in the
// stream.
void TppSubReport::DefineProperties(reportengine::Filer& filer) {
    TppStretchable::DefineProperties(filer);
    // The reader consumes the string so the rest of the stream stays in step; with nullptr as the
    // writer, nothing is written back for Caption.
    filer.DefineProperty(
        QStringLiteral("Caption"), [](reportengine::ComponentReader& reader) { reader.ReadString(); }, nullptr, false);
}

// ---- TraTppSubReportRTTI

namespace {

// A namespace-scope object whose construction and lifetime tie TraTppSubReportRTTI to this unit's
// static initialization.
const TraUnitRegistration<TraTppSubReportRTTI> subReportDescriptionRegistration;

// Case-insensitive Latin-1 comparison, so "expansions" and "EXPANSIONS" both match "Expansions".
bool SubReportNameIs(const QString& name, const char* expected) {
    return name.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Built once on first call and shared by every description lookup.
const reportengine::DescriptionTable<TppSubReport>& TraTppSubReportRTTI::Table() {
    using S = TppSubReport;
    using E = reportengine::Entries<S>;
    // Adapts a const bool getter to a table reader that wraps its result in a QVariant.
    const auto boolean = [](bool (S::*read)() const) -> E::Read {
        return [read](S& s) { return QVariant((s.*read)()); };
    };
    // The third argument is true exactly for the entries given no writer. Count reads PrintCount,
    // ExpansionCount reads the size of Expansions cast to int, and PrintBehavior passes through
    // the variant as an int in both directions.
    static const reportengine::DescriptionTable<S> table(
        {
            E::Of("Count", DataCode::Integer, true, [](S& s) { return QVariant(s.PrintCount()); }),
            E::Of("CurrentExpansionKey", DataCode::String, true,
                  [](S& s) { return QVariant(s.CurrentExpansionKey()); }),
            E::Of("CurrentReportKey", DataCode::String, true, [](S& s) { return QVariant(s.CurrentReportKey()); }),
            E::Of("DrillDownExpanded", DataCode::Boolean, true, boolean(&S::IsExpanded)),
            E::Class(
                "DrillDownComponent", TppComponent::StaticClass(), false,
                [](S& s) { return reportengine::ObjectValue(s.DrillDownComponent()); },
                [](S& s, const QVariant& v) { s.SetDrillDownComponent(reportengine::ObjectOf<TppComponent>(v)); }),
            E::Of("ExpandAll", DataCode::Boolean, false, boolean(&S::ExpandAll), E::Boolean(&S::SetExpandAll)),
            E::Of("NewPrintJob", DataCode::Boolean, false, boolean(&S::NewPrintJob), E::Boolean(&S::SetNewPrintJob)),
            E::Of("ParentPrinterSetup", DataCode::Boolean, false, boolean(&S::ParentPrinterSetup),
                  E::Boolean(&S::SetParentPrinterSetup)),
            E::Of("ResetPageNo", DataCode::Boolean, false, boolean(&S::ResetPageNo), E::Boolean(&S::SetResetPageNo)),
            E::Of("TraverseAllData", DataCode::Boolean, false, boolean(&S::TraverseAllData),
                  E::Boolean(&S::SetTraverseAllData)),
            E::Of("ExpansionCount", DataCode::Integer, true,
                  [](S& s) { return QVariant(static_cast<int>(s.Expansions().size())); }),
            E::Enum(
                "PrintBehavior", "TppPrintBehaviorType", false,
                [](S& s) { return QVariant(static_cast<int>(s.PrintBehavior())); },
                [](S& s, const QVariant& v) { s.SetPrintBehavior(static_cast<TppPrintBehaviorType>(v.toInt())); }),
            E::Class("Report", TppCustomReport::StaticClass(), true,
                     [](S& s) { return reportengine::ObjectValue(s.Report()); }),
        },
        {});
    return table;
}

// Inherited names come first, then fourteen sub-report names; Expansions is listed here although
// the table lacks it, because GetPropRec answers for it.
void TraTppSubReportRTTI::GetPropList(const EngineClass& cls, QStringList& list) const {
    TraTppStretchableRTTI::GetPropList(cls, list);
    for (const char* name : {"Count", "CurrentExpansionKey", "CurrentReportKey", "DrillDownExpanded",
                             "DrillDownComponent", "ExpandAll", "NewPrintJob", "ParentPrinterSetup", "ResetPageNo",
                             "TraverseAllData", "Expansions", "ExpansionCount", "PrintBehavior", "Report"})
        AddPropToList(list, QLatin1String(name));
    // Listed as a method rather than a property, matching how GetPropRec and GetParams treat it.
    AddMethodToList(list, QStringLiteral("CreateReport"));
}

// The two names missing from the table are matched first, since the table lookup would not find
// them.
bool TraTppSubReportRTTI::GetPropRec(const EngineClass& cls, const QString& name, TraPropRec& rec) const {
    if (SubReportNameIs(name, "Expansions")) {
        ArrayPropToRec(name, rec);
        return true;
    }
    if (SubReportNameIs(name, "CreateReport")) {
        MethodToRec(name, true, rec);
        return true;
    }
    return TraTableDescription::GetPropRec(cls, name, rec);
}

// The parameter order here must match CallMethod, which reads the index from slot 0 and writes the
// expansion to slot 1.
std::unique_ptr<TraParamList> TraTppSubReportRTTI::GetParams(const QString& name) const {
    auto params = std::make_unique<TraParamList>();
    if (SubReportNameIs(name, "Expansions")) {
        params->AddParam(QStringLiteral("Index"), DataCode::Integer, nullptr, QString(), true, false);
        params->AddParam(QStringLiteral("Result"), DataCode::String, nullptr, QString(), false, false);
        return params;
    }
    if (SubReportNameIs(name, "CreateReport")) {
        // A single class-reference parameter restricted to TppReport.
        params->AddParam(QStringLiteral("MasterReport"), DataCode::ClassReference, &TppReport::StaticClass(), QString(),
                         true, false);
        return params;
    }
    return TraTableDescription::GetParams(name);
}

// An object that is not a TppSubReport, or a list shorter than required, falls through to the base
// implementation.
bool TraTppSubReportRTTI::CallMethod(EngineObject* object, const QString& name, TraParamList& params) const {
    auto* subReport = dynamic_cast<TppSubReport*>(object);
    if (subReport && SubReportNameIs(name, "Expansions") && params.Count() >= 2) {
        params.SetParamValue(1, subReport->Expansions().value(params.GetParamValue(0).toInt()));
        return true;
    }
    if (subReport && SubReportNameIs(name, "CreateReport") && params.Count() >= 1) {
        // A parameter that is not a TppCustomReport reaches CreateReport as null.
        subReport->CreateReport(dynamic_cast<TppCustomReport*>(params.GetParamValue(0).value<EngineObject*>()));
        return true;
    }
    return TraTableDescription::CallMethod(object, name, params);
}
