// Subreports: the child report, the property rules, drill-down and the outline.
#include "reportengine/core/ppSubRpt.h"

#include "reportengine/core/ppBands.h"
#include "reportengine/core/ppClassUtilities.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppDevicePublisher.h"
#include "reportengine/core/ppEngine.h"
#include "reportengine/core/ppOutline.h"
#include "reportengine/core/ppPage.h"
#include "reportengine/core/ppPrintrSetup.h"
#include "reportengine/core/ppReportChild.h"

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

const reportengine::ClassRegistration<TppSubReport> subReportClassRegistration;

// The counter is right-aligned in eight characters, so 12 becomes six spaces followed by "12".
// Keys for different counts under the same path never collide.
QString CounterKey(int count) { return QString::asprintf("%8d", count); }

// The band kinds a child report makes when it has none: a child flows title, detail and summary into its band;
// a section or a fixed page has a page of its own with header and footer.
quint16 DefaultBandsOf(TppPrintBehaviorType behavior) {
    // One bit per band type, shifted by the type's ordinal.
    const auto bit = [](TppBandType type) { return quint16(1u << int(type)); };
    if (behavior == pbChild) return bit(TppBandType::Title) | bit(TppBandType::Detail) | bit(TppBandType::Summary);
    return bit(TppBandType::Header) | bit(TppBandType::Detail) | bit(TppBandType::Footer);
}

}  // namespace

TppSubReport::TppSubReport(EngineComponent* owner)
    : TppStretchable(owner), outlineSettings_(new TppOutlineSettings(this)) {
    // Replaces the stretchable record size. The three event bits are the ones EventNotify handles.
    SetCacheRecordSize(kSubReportRecordSize);
    SetStretch(true);
    SetParentWidth(true);
    EventMask().set(reportengine::kEventPageSent);
    EventMask().set(reportengine::kEventDrawCommandCreate);
    EventMask().set(reportengine::kEventDrawCommandClick);
}

TppSubReport::~TppSubReport() = default;

void TppSubReport::Dismantle() {
    // Handlers come off before the drill-down link is dropped. The child report is told it has no
    // parent before the section job ends.
    RemoveDrillDownHandlers();
    if (drillDownComponent_) UnlinkNotify(std::exchange(drillDownComponent_, nullptr));
    expansions_.clear();
    if (TppChildReport* child = std::exchange(report_, nullptr)) {
        UnlinkNotify(child);
        child->SetParentReport(nullptr);
    }
    EndSectionJob();
    outlineSettings_.reset();
    // The child report is a child relative and goes with the subreport.
    TppStretchable::Dismantle();
}

TppCustomReport* TppSubReport::BandReport() const {
    // Null without a band or when the band's report is not a custom report; MainReport and
    // ParentEngine inherit that null.
    return Band() ? dynamic_cast<TppCustomReport*>(Band()->Report()) : nullptr;
}

TppCustomReport* TppSubReport::MainReport() const {
    TppCustomReport* report = BandReport();
    return report ? report->GetMainReport() : nullptr;
}

TppEngine* TppSubReport::ParentEngine() const {
    TppCustomReport* report = BandReport();
    return report ? report->Engine() : nullptr;
}

TppEngine* TppSubReport::ChildEngine() const { return report_ ? report_->Engine() : nullptr; }

// ---- the child report

void TppSubReport::SetReport(TppChildReport* value) {
    if (value == report_) return;
    // The old child's engine stops and forgets its pages before the child is unlinked and loses
    // its parent report.
    if (TppChildReport* old = std::exchange(report_, nullptr)) {
        old->Engine()->SetStop(true);
        old->Engine()->SetPrinting(false);
        old->Engine()->ForgetPages();
        UnlinkNotify(old);
        old->SetParentReport(nullptr);
    }
    report_ = value;
    if (!value) return;
    LinkNotify(value);
    if (value->Parent() != this) value->SetParent(this);
    value->SetParentReport(BandReport());
    // A pipeline held by the subreport moves to the child unless the child already has one. The
    // subreport's own pipeline is cleared either way.
    if (TppDataPipeline* pipeline = TppStretchable::GetDataPipeline()) {
        TppStretchable::SetDataPipeline(nullptr);
        if (!value->DataPipeline()) value->SetDataPipeline(pipeline);
    }
    if (!IsReadingOrLoading()) LanguageChanged();
}

void TppSubReport::LanguageChanged() {
    TppCustomReport* bandReport = BandReport();
    // Does nothing without a child or a band report.
    if (!report_ || !bandReport) return;
    const TppLanguageType before = report_->Language();
    report_->SetLanguage(bandReport->Language());
    // A changed language has told the child report already.
    if (report_->Language() == before) report_->LanguageChanged();
}

void TppSubReport::ReportDetached(TppChildReport* child) {
    // A notice about any other child is ignored.
    if (child != report_) return;
    UnlinkNotify(child);
    child->SetParentReport(nullptr);
    report_ = nullptr;
}

void TppSubReport::CreateReport(TppCustomReport* masterReport) {
    // Creates nothing when there is no master or a child already exists.
    if (!masterReport || report_) return;
    auto* child =
        dynamic_cast<TppChildReport*>(reportengine::CreateComponentWithUniqueName(this, TppChildReport::StaticClass()));
    if (!child) return;
    child->SetParent(this);
    // assigningSetup_ is set only while the master's printer setup is copied.
    assigningSetup_ = true;
    child->SetPrinterSetup(masterReport->PrinterSetup());
    assigningSetup_ = false;
    child->SetUnits(Units());
    ApplyDefaultBands();
}

void TppSubReport::AttachToReport() {
    // The master is the main report above the band's report.
    if (TppCustomReport* report = BandReport()) CreateReport(report->GetMainReport());
}

void TppSubReport::ApplyDefaultBands() {
    if (report_) report_->DefaultBands = DefaultBandsOf(printBehavior_);
}

// ---- properties

void TppSubReport::SetPrintBehavior(TppPrintBehaviorType value) {
    if (value == printBehavior_) return;
    // A region keeps its objects on the parent's pages.
    if (Region() && value == pbSection) return;
    printBehavior_ = value;
    // Stretch is on only for child behaviour; turning it off is refused while shifters exist.
    // Fixed behaviour drops keep-together even while loading; other settings change only outside
    // loading.
    SetStretch(value == pbChild);
    if (value == pbFixed) SetKeepTogether(false);
    if (!IsReadingOrLoading()) {
        if (value == pbFixed) SetmmStopPosition(0);
        if (value == pbSection) {
            SetDrillDownComponent(nullptr);
            TppStretchable::SetParentWidth(true);
            TppStretchable::SetShiftRelativeTo(nullptr);
        }
        ApplyDefaultBands();
    }
    PropertyChange();
    LayoutChanged();
}

TppComponent* TppSubReport::DrillDownComponent() const {
    const bool writing = ComponentState() & reportengine::csWriting;
    // Like ShiftRelativeTo, the component is dropped lazily once it leaves the band, except while
    // writing. Its handlers come off first.
    if (drillDownComponent_ && !writing && Band() && Band()->IndexOfObject(drillDownComponent_) < 0) {
        auto* self = const_cast<TppSubReport*>(this);
        self->RemoveDrillDownHandlers();
        self->UnlinkNotify(drillDownComponent_);
        drillDownComponent_ = nullptr;
    }
    return drillDownComponent_;
}

void TppSubReport::SetDrillDownComponent(TppComponent* value) {
    if (value == drillDownComponent_) return;
    // A definition may hold a drill-down subreport that later became fixed: its component is kept as read.
    if (value && printBehavior_ != pbChild && !IsReadingOrLoading()) return;
    RemoveDrillDownHandlers();
    if (drillDownComponent_) UnlinkNotify(drillDownComponent_);
    drillDownComponent_ = value;
    // Any other subreport in the same band that holds the component gives it up through a
    // recursive clearing call.
    if (value) {
        LinkNotify(value);
        // One component drills down into one subreport of its band.
        if (Band())
            for (int i = 0; i < Band()->GetObjectCount(); ++i)
                if (auto* other = dynamic_cast<TppSubReport*>(Band()->GetObjects(i));
                    other && other != this && other->drillDownComponent_ == value)
                    other->SetDrillDownComponent(nullptr);
    }
    PropertyChange();
}

void TppSubReport::SetExpandAll(bool value) {
    expandAll_ = value;
    if (IsReadingOrLoading()) return;
    // Outside loading, the clicked expansions are forgotten. Expanding everything needs no click
    // handlers; switching it off reinstalls them for a drill-down.
    expansions_.clear();
    if (value) RemoveDrillDownHandlers();
    else if (IsDrillDown()) InstallDrillDownHandlers();
}

void TppSubReport::SetNewPrintJob(bool value) {
    newPrintJob_ = value;
    // Only a section can print apart; the behaviour's other adjustments are not made.
    if (value && printBehavior_ != pbSection) printBehavior_ = pbSection;
}

void TppSubReport::SetParentPrinterSetup(bool value) {
    parentPrinterSetup_ = value;
    // Setting this to false only records the flag. True copies the band report's setup to the
    // child at once, outside loading.
    if (!value || !report_ || IsReadingOrLoading()) return;
    if (TppCustomReport* report = BandReport()) {
        assigningSetup_ = true;
        report_->SetPrinterSetup(report->PrinterSetup());
        assigningSetup_ = false;
    }
}

void TppSubReport::SetResetPageNo(bool value) {
    // Ignored unless the behaviour is a section.
    if (printBehavior_ == pbSection) resetPageNo_ = value;
}

TppDataPipeline* TppSubReport::GetDataPipeline() const {
    return report_ ? report_->DataPipeline() : TppStretchable::GetDataPipeline();
}

void TppSubReport::SetDataPipeline(TppDataPipeline* value) {
    if (value == GetDataPipeline()) return;
    // The child report holds the pipeline; the subreport keeps it only until it has one.
    if (report_) report_->SetDataPipeline(value);
    else TppStretchable::SetDataPipeline(value);
}

void TppSubReport::SetParentWidth(bool value) {
    // Outside loading, a section refuses to give up the parent width, silently.
    if (!value && printBehavior_ == pbSection && !IsReadingOrLoading()) return;
    TppStretchable::SetParentWidth(value);
}

void TppSubReport::SetShiftRelativeTo(TppStretchable* value) {
    // Outside loading, a section refuses any anchor; null still passes through.
    if (value && printBehavior_ == pbSection && !IsReadingOrLoading()) return;
    TppStretchable::SetShiftRelativeTo(value);
}

void TppSubReport::SetRegion(TppComponent* region) {
    TppStretchable::SetRegion(region);
    // SetPrintBehavior refuses pbSection inside a region, so the section becomes fixed.
    if (Region() && printBehavior_ == pbSection) SetPrintBehavior(pbFixed);
}

void TppSubReport::SetBand(TppBand* band) {
    TppStretchable::SetBand(band);
    // Nothing more happens while the subreport is being destroyed.
    if (ComponentState() & reportengine::csDestroying) return;
    // A child stretches from the start: its band grows with it.
    if (band && Stretch() && !IsReadingOrLoading() && band->PrintHeight() == phStatic) band->SetPrintHeight(phDynamic);
    // The child's parent report follows the band's report. Without a child, one is created outside
    // loading.
    if (report_) {
        if (report_->ParentReport() != BandReport()) report_->SetParentReport(BandReport());
    } else if (!IsReadingOrLoading()) {
        AttachToReport();
    }
}

QString TppSubReport::GetCaption() {
    const TppDataPipeline* pipeline = GetDataPipeline();
    return GetUserName() + QStringLiteral(": ") +
           (pipeline ? pipeline->GetUserName() : QStringLiteral("No Data Pipeline Assigned"));
}

void TppSubReport::ChangeOwner(EngineComponent* newOwner) {
    const EngineComponent* before = Owner();
    TppStretchable::ChangeOwner(newOwner);
    // The child moves only when it shared the subreport's old owner.
    if (report_ && report_->Owner() == before) report_->ChangeOwner(newOwner);
}

void TppSubReport::GetDataPipelines(std::vector<TppDataPipeline*>& aList) {
    if (report_) report_->GetDataPipelines(aList);
}

void TppSubReport::Notify(TppCommunicator* aCommunicator, int aOperation) {
    TppStretchable::Notify(aCommunicator, aOperation);
    // Only destroying notices with a communicator are handled. Stored pointers to the dying object
    // are cleared without calling it, and the handlers flag is reset.
    if (aOperation != reportengine::kNotifyDestroying || !aCommunicator) return;
    if (aCommunicator == drillDownComponent_) {
        drillDownComponent_ = nullptr;
        drillDownHandlersInstalled_ = false;
    }
    if (aCommunicator == report_) report_ = nullptr;
    if (aCommunicator == listenedEngine_) listenedEngine_ = nullptr;
    if (aCommunicator == childCache_) childCache_ = nullptr;
    if (aCommunicator == sectionDevice_) sectionDevice_ = nullptr;
}

// ---- drill-down

bool TppSubReport::IsDrillDown() const { return DrillDownComponent() && printBehavior_ != pbSection; }

bool TppSubReport::IsExpanded() const {
    // Expanded when all are expanded, or when the key of the current print was clicked open.
    return IsDrillDown() && (expandAll_ || expansions_.contains(CurrentExpansionKey()));
}

QString TppSubReport::CurrentReportKey() const {
    const TppCustomReport* report = BandReport();
    return report ? report->GetReportPath() : QString();
}

// Example: report path P and printCount_ 3 give P followed by seven spaces and "3".
QString TppSubReport::CurrentExpansionKey() const { return CurrentReportKey() + CounterKey(printCount_); }

void TppSubReport::InstallDrillDownHandlers() {
    // Installing twice does nothing, as does installing without a component.
    if (drillDownHandlersInstalled_ || !drillDownComponent_) return;
    // Listening makes the component's draw commands clickable.
    drillDownComponent_->AddEventListener(this);
    drillDownHandlersInstalled_ = true;
}

void TppSubReport::RemoveDrillDownHandlers() {
    // The flag is cleared before the null check, so the handlers count as removed even without a
    // component.
    if (!drillDownHandlersInstalled_) return;
    drillDownHandlersInstalled_ = false;
    if (!drillDownComponent_) return;
    drillDownComponent_->RemoveEventListener(this);
    // Leaving the listeners drops the link too; the subreport still has to learn when the component goes.
    LinkNotify(drillDownComponent_);
}

void TppSubReport::EventNotify(TppCommunicator* aCommunicator, int aEventId, TraParamList* aParams) {
    TppStretchable::EventNotify(aCommunicator, aEventId, aParams);
    if (aEventId == reportengine::kEventPageSent) {
        // Only the listened engine's page-sent notices count. The section-ending run flag is
        // cleared, and at most one page-sent notice is acted on per generated page.
        if (aCommunicator != listenedEngine_) return;
        if (listenedEngine_->HasRunFlag(reportengine::kRunSectionEnding))
            listenedEngine_->ExcludeRunFlags(reportengine::kRunSectionEnding);
        if (!std::exchange(pageGenerated_, false)) return;
        const TppCustomReport* mainReport = MainReport();
        // The section job ends when the subreport has completed or the main report has finished
        // generating.
        if (completed_ || (mainReport && mainReport->Engine()->GenerateComplete())) EndSectionJob();
        return;
    }
    // Drill-down events count only from the drill-down component and need a draw command as their
    // first parameter. Create stamps the current key; click toggles it.
    if (!drillDownComponent_ || aCommunicator != drillDownComponent_ || !aParams || aParams->Count() == 0) return;
    auto* command = dynamic_cast<TppDrawCommand*>(aParams->GetParamObject(0));
    if (!command) return;
    if (aEventId == reportengine::kEventDrawCommandCreate) command->DrillDownKey = CurrentExpansionKey();
    else if (aEventId == reportengine::kEventDrawCommandClick) DrillDownClicked(command);
}

void TppSubReport::DrillDownClicked(TppDrawCommand* command) {
    const QString key = command->DrillDownKey;
    // A key that was present is removed (collapse); otherwise it is appended (expand).
    if (!expansions_.removeOne(key)) expansions_.append(key);
    command->RedrawPage = true;
    RegenerateMainReport(command);
}

void TppSubReport::RegenerateMainReport(TppDrawCommand* clicked) {
    auto* mainReport = dynamic_cast<TppReport*>(MainReport());
    if (!mainReport) return;
    TppEngine* engine = mainReport->Engine();
    mainReport->Publisher()->Reset();
    // Under two passes, the whole report resets and both passes run again.
    if (mainReport->PassSetting() == psTwoPass) {
        // Page counts change with the expansion: both passes run again.
        mainReport->Reset();
        engine->ForgetPages();
        return;
    }
    // The pages before the clicked one stay as they were; generation resumes from the clicked page.
    const int page = std::max(clicked->Page() ? clicked->Page()->AbsolutePageNo : 1, 1);
    // Example: a click on page 5 with 7 pages cached truncates from page 5 and sets the page total
    // to 4. With only 3 pages cached, all pages are forgotten.
    if (page > 1 && mainReport->CacheManager()->LastCachedPage() >= page - 1) {
        mainReport->CacheManager()->Truncate(page);
        engine->SetPageTotal(page - 1);
    } else {
        engine->ForgetPages();
    }
}

// ---- outline

std::vector<IppOutlineParticipant*> TppSubReport::GetOutlineChildren() {
    // A subreport without a child has no outline children.
    return report_ ? report_->OutlineChildren() : std::vector<IppOutlineParticipant*>{};
}

IppOutlineParticipant* TppSubReport::GetOutlineParent() {
    TppCustomReport* report = BandReport();
    // The outline parent of a nested subreport is the subreport holding its band's report.
    // Otherwise it is that report itself, when it takes part in the outline.
    if (auto* child = dynamic_cast<TppChildReport*>(report)) return child->SubReport();
    return dynamic_cast<IppOutlineParticipant*>(report);
}

const EngineClass* TppSubReport::GetNodeCreatorClass() const { return &TppOutlineReportNodeCreator::StaticClass(); }

void TppSubReport::OutlineSettingsChanged() {
    // A change of outline settings resets the child report.
    if (report_) report_->Reset();
}
