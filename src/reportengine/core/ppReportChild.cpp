// TppChildReport: the report inside a subreport.
#include "reportengine/core/ppReportChild.h"

#include "reportengine/core/ppEngine.h"
#include "reportengine/core/ppPrintrSetup.h"
#include "reportengine/core/ppSubRpt.h"

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

// Registers TppChildReport with the engine's class registry when the program's statics are
// initialised.
const reportengine::ClassRegistration<TppChildReport> childReportClassRegistration;

}  // namespace

const EngineClass& TppChildReport::StaticClass() {
    // The class info is built once, on the first call. Its base is TppBandedReport's class, so
    // that one is built first.
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppChildReport"), &TppBandedReport::StaticClass());
        reportengine::ClassBuilder<TppChildReport>(info).Creatable();
        return info;
    }();
    return cls;
}

TppChildReport::TppChildReport(EngineComponent* owner) : TppBandedReport(owner) {}

// This is null when the report has no parent or its parent is not a TppSubReport.
TppSubReport* TppChildReport::SubReport() const { return dynamic_cast<TppSubReport*>(Parent()); }

void TppChildReport::SetParent(TppRelative* parent) {
    // The subreport is read before the base call because SubReport reads the parent, and the base
    // call replaces the parent.
    TppSubReport* before = SubReport();
    TppBandedReport::SetParent(parent);
    TppSubReport* after = SubReport();
    // The same subreport on both sides, both null included, tells neither side anything, so a
    // subreport is never handed a report it already holds.
    if (before == after) return;
    // The old subreport lets go of the report first; then the new one takes it through SetReport.
    if (before) before->ReportDetached(this);
    if (after) after->SetReport(this);
}

QString TppChildReport::GetReportPath() const {
    const TppSubReport* holder = SubReport();
    if (!holder) return QString();
    const TppCustomReport* outer = holder->BandReport();
    // Each nesting level puts its own print count in front of the outer report's path. For
    // example, a subreport printed 3 times inside a child report whose subreport printed 12 times
    // gives "       3|      12|" followed by the outermost report's path.
    return QString::asprintf("%8d|", holder->PrintCount()) + (outer ? outer->GetReportPath() : QString());
}

QString TppChildReport::GetDescription() const {
    TppSubReport* holder = SubReport();
    return holder ? holder->GetDescription() : QString();
}

const TppPageDef& TppChildReport::ReportPageDef() const {
    if (!generationPageDef_) return TppBandedReport::ReportPageDef();
    // The answer is copied into a member so that the returned reference stays valid even if
    // SetGenerationPageDef clears the optional later.
    pageDefAnswer_ = *generationPageDef_;
    return pageDefAnswer_;
}

void TppChildReport::Reset() {
    TppCustomReport* mainReport = GetMainReport();
    // When the child is itself the main report, nothing is reset, which keeps the call from coming
    // back to this report.
    if (mainReport && mainReport != this) mainReport->Reset();
}

void TppChildReport::Cancel() {
    TppProducer::Cancel();
    Engine()->SetStop(true);
    TppCustomReport* parent = ParentReport();
    // The cancel climbs through nested child reports and stops at the first parent that is a
    // TppReport.
    if (parent && !dynamic_cast<TppReport*>(parent)) parent->Cancel();
}

void TppChildReport::SetModified(bool value) {
    TppBandedReport::SetModified(value);
    // A report kept in its own template is saved apart from the report around it.
    if (ParentReport() && !SaveAsTemplate) ParentReport()->SetModified(value);
}

void TppChildReport::PrinterSetupChanged() {
    TppBandedReport::PrinterSetupChanged();
    CheckParentPrinterSetup();
}

void TppChildReport::TakeChildrenFrom(TppRelative* source) {
    TppBandedReport::TakeChildrenFrom(source);
    SaveAsTemplate = false;
    if (dynamic_cast<TppChildReport*>(source)) CheckParentPrinterSetup();
}

void TppChildReport::CheckParentPrinterSetup() {
    TppSubReport* subReport = SubReport();
    TppCustomReport* parent = ParentReport();
    // Nothing is done while the subreport is copying a setup in, so that the copy in progress is
    // not taken for a setup of the child's own.
    if (!subReport || !parent || !subReport->ParentPrinterSetup() || subReport->AssigningPrinterSetup()) return;
    // Only a difference turns the link off; equal setups leave ParentPrinterSetup as it was.
    if (!PrinterSetup()->IsEqual(*parent->PrinterSetup())) subReport->SetParentPrinterSetup(false);
}
