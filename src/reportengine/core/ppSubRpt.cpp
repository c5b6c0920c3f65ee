// Subreports: the child report, the property rules, the three ways of printing and drill-down.
#include "reportengine/core/ppSubRpt.h"

#include "reportengine/core/ppBands.h"
#include "reportengine/core/ppCache.h"
#include "reportengine/core/ppClasUt.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppDevice.h"
#include "reportengine/core/ppDevicePublisher.h"
#include "reportengine/core/ppEngine.h"
#include "reportengine/core/ppOutline.h"
#include "reportengine/core/ppPage.h"
#include "reportengine/core/ppPrintrSetup.h"
#include "reportengine/core/ppPrnDev.h"
#include "reportengine/core/ppReportChild.h"

#include <cstring>

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

const reportengine::ClassRegistration<TppSubReport> subReportClassRegistration;

QString CounterKey(int count) { return QString::asprintf("%8d", count); }

// The band kinds a child report makes when it has none: a child flows title, detail and summary into its band;
// a section or a fixed page has a page of its own with header and footer.
quint16 DefaultBandsOf(TppPrintBehaviorType behavior) {
    const auto bit = [](TppBandType type) { return quint16(1u << int(type)); };
    if (behavior == pbChild) return bit(TppBandType::Title) | bit(TppBandType::Detail) | bit(TppBandType::Summary);
    return bit(TppBandType::Header) | bit(TppBandType::Detail) | bit(TppBandType::Footer);
}

}  // namespace

TppSubReport::TppSubReport(EngineComponent* owner)
    : TppStretchable(owner), outlineSettings_(new TppOutlineSettings(this)) {
    SetCacheRecordSize(kSubReportRecordSize);
    SetStretch(true);
    SetParentWidth(true);
    EventMask().set(reportengine::kEventPageSent);
    EventMask().set(reportengine::kEventDrawCommandCreate);
    EventMask().set(reportengine::kEventDrawCommandClick);
}

TppSubReport::~TppSubReport() = default;

void TppSubReport::Dismantle() {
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
    if (TppDataPipeline* pipeline = TppStretchable::GetDataPipeline()) {
        TppStretchable::SetDataPipeline(nullptr);
        if (!value->DataPipeline()) value->SetDataPipeline(pipeline);
    }
}

void TppSubReport::ReportDetached(TppChildReport* child) {
    if (child != report_) return;
    UnlinkNotify(child);
    child->SetParentReport(nullptr);
    report_ = nullptr;
}

void TppSubReport::CreateReport(TppCustomReport* masterReport) {
    if (!masterReport || report_) return;
    auto* child =
        dynamic_cast<TppChildReport*>(reportengine::CreateComponentWithUniqueName(this, TppChildReport::StaticClass()));
    if (!child) return;
    child->SetParent(this);
    assigningSetup_ = true;
    child->SetPrinterSetup(masterReport->PrinterSetup());
    assigningSetup_ = false;
    child->SetUnits(Units());
    ApplyDefaultBands();
}

void TppSubReport::AttachToReport() {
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
    if (value && printBehavior_ != pbChild) return;
    RemoveDrillDownHandlers();
    if (drillDownComponent_) UnlinkNotify(drillDownComponent_);
    drillDownComponent_ = value;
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
    if (!value || !report_ || IsReadingOrLoading()) return;
    if (TppCustomReport* report = BandReport()) {
        assigningSetup_ = true;
        report_->SetPrinterSetup(report->PrinterSetup());
        assigningSetup_ = false;
    }
}

void TppSubReport::SetResetPageNo(bool value) {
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
    if (!value && printBehavior_ == pbSection && !IsReadingOrLoading()) return;
    TppStretchable::SetParentWidth(value);
}

void TppSubReport::SetShiftRelativeTo(TppStretchable* value) {
    if (value && printBehavior_ == pbSection && !IsReadingOrLoading()) return;
    TppStretchable::SetShiftRelativeTo(value);
}

void TppSubReport::SetRegion(TppComponent* region) {
    TppStretchable::SetRegion(region);
    if (Region() && printBehavior_ == pbSection) SetPrintBehavior(pbFixed);
}

void TppSubReport::SetBand(TppBand* band) {
    TppStretchable::SetBand(band);
    if (ComponentState() & reportengine::csDestroying) return;
    // A child stretches from the start: its band grows with it.
    if (band && Stretch() && !IsReadingOrLoading() && band->PrintHeight() == phStatic) band->SetPrintHeight(phDynamic);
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
    if (report_ && report_->Owner() == before) report_->ChangeOwner(newOwner);
}

void TppSubReport::GetDataPipelines(std::vector<TppDataPipeline*>& aList) {
    if (report_) report_->GetDataPipelines(aList);
}

void TppSubReport::Notify(TppCommunicator* aCommunicator, int aOperation) {
    TppStretchable::Notify(aCommunicator, aOperation);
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
    return IsDrillDown() && (expandAll_ || expansions_.contains(CurrentExpansionKey()));
}

QString TppSubReport::CurrentReportKey() const {
    QString key;
    for (TppCustomReport* report = BandReport(); auto* child = dynamic_cast<TppChildReport*>(report);) {
        const TppSubReport* holder = child->SubReport();
        if (!holder) break;
        key += CounterKey(holder->printCount_) + QLatin1Char('|');
        report = holder->BandReport();
    }
    return key;
}

QString TppSubReport::CurrentExpansionKey() const { return CurrentReportKey() + CounterKey(printCount_); }

void TppSubReport::InstallDrillDownHandlers() {
    if (drillDownHandlersInstalled_ || !drillDownComponent_) return;
    // Listening makes the component's draw commands clickable.
    drillDownComponent_->AddEventListener(this);
    drillDownHandlersInstalled_ = true;
}

void TppSubReport::RemoveDrillDownHandlers() {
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
        if (aCommunicator != listenedEngine_) return;
        if (listenedEngine_->HasRunFlag(reportengine::kRunSectionEnding))
            listenedEngine_->ExcludeRunFlags(reportengine::kRunSectionEnding);
        if (!std::exchange(pageGenerated_, false)) return;
        const TppCustomReport* mainReport = MainReport();
        if (completed_ || (mainReport && mainReport->Engine()->GenerateComplete())) EndSectionJob();
        return;
    }
    if (!drillDownComponent_ || aCommunicator != drillDownComponent_ || !aParams || aParams->Count() == 0) return;
    auto* command = dynamic_cast<TppDrawCommand*>(aParams->GetParamObject(0));
    if (!command) return;
    if (aEventId == reportengine::kEventDrawCommandCreate) command->DrillDownKey = CurrentExpansionKey();
    else if (aEventId == reportengine::kEventDrawCommandClick) DrillDownClicked(command);
}

void TppSubReport::DrillDownClicked(TppDrawCommand* command) {
    const QString key = command->DrillDownKey;
    if (!expansions_.removeOne(key)) expansions_.append(key);
    command->RedrawPage = true;
    RegenerateMainReport(command);
}

void TppSubReport::RegenerateMainReport(TppDrawCommand* clicked) {
    auto* mainReport = dynamic_cast<TppReport*>(MainReport());
    if (!mainReport) return;
    TppEngine* engine = mainReport->Engine();
    mainReport->Publisher()->Reset();
    if (mainReport->PassSetting() == psTwoPass) {
        // Page counts change with the expansion: both passes run again.
        mainReport->Reset();
        engine->ForgetPages();
        return;
    }
    // The pages before the clicked one stay as they were; generation resumes from the clicked page.
    const int page = std::max(clicked->Page() ? clicked->Page()->AbsolutePageNo : 1, 1);
    if (page > 1 && mainReport->CacheManager()->LastCachedPage() >= page - 1) {
        mainReport->CacheManager()->Truncate(page);
        engine->SetPageTotal(page - 1);
    } else {
        engine->ForgetPages();
    }
}

// ---- generation

void TppSubReport::ResetChildEngine() {
    TppEngine* engine = ChildEngine();
    if (!engine) return;
    engine->SetPrinting(false);
    engine->ForgetPages();
}

void TppSubReport::StartGeneration() {
    TppStretchable::StartGeneration();
    if (!report_) return;
    lastCachedPage_ = 0;
    // The parent report link marks the child as printing inside another report, which also keeps it to one
    // pass: its pages are made as the parent's pages need them.
    report_->SetParentReport(BandReport());
    if (printBehavior_ == pbChild)
        for (TppBandType kind : {TppBandType::Header, TppBandType::Footer})
            if (TppBand* band = report_->GetBand(kind)) band->SetVisible(false);
    if (printBehavior_ != pbSection && IsDrillDown() && !expandAll_) InstallDrillDownHandlers();
    if (printBehavior_ == pbFixed && traverseAllData_ && !Stretch()) {
        const TppPrintHeightType height = Band() ? Band()->PrintHeight() : phStatic;
        SetStretch(true);
        if (Band() && Band()->PrintHeight() != height) Band()->SetPrintHeight(height);
    }
    ResetChildEngine();
    // The child report's job is its parent's: its missing bands are made now, as a report makes them at its job.
    report_->CreateRequiredBands();
    if (!childCache_) {
        childCache_ = new TppCacheManager(report_);
        LinkNotify(childCache_);
    }
    childCache_->Reset();
    report_->StartGeneration();
}

void TppSubReport::EndGeneration() {
    TppStretchable::EndGeneration();
    printCount_ = 0;
}

void TppSubReport::InitGeneration() {
    TppStretchable::InitGeneration();
    reportGenerated_ = false;
    sectionEnded_ = false;
    if (printBehavior_ != pbFixed || !traverseAllData_) return;
    // The fixed rectangle bounds the page part; the data continues on the next pages.
    savedStopPosition_ = mmStopPosition();
    const TppCustomReport* report = BandReport();
    SetmmStopPosition(mmTop() + mmHeight() + (report ? report->ReportPageDef().mmMarginTop : 0));
}

void TppSubReport::ResetOverFlow() {
    TppStretchable::ResetOverFlow();
    alreadyPageBroken_ = false;
    firstPassCompleted_ = false;
    pageGenerated_ = false;
    completed_ = false;
    reportPageNo_ = 1;
    absolutePageCount_ = 0;
    started_ = false;
    keepTogetherRetry_ = false;
    ResetChildEngine();
}

void TppSubReport::ClearDrawComponent() {
    TppStretchable::ClearDrawComponent();
    if (printBehavior_ != pbSection && reportGenerated_ && completed_) ++printCount_;
    if (printBehavior_ == pbFixed && traverseAllData_) SetmmStopPosition(savedStopPosition_);
}

bool TppSubReport::TakesRestOfPage() const { return sectionEnded_; }

void TppSubReport::GenerateChildPage() {
    TppEngine* engine = ChildEngine();
    // The child's pages are cached with the parent's; it keeps only the number of its last page here.
    auto lastCached = std::exchange(engine->OnGetLastCachedPage, [this] { return lastCachedPage_; });
    auto resetCache = std::exchange(engine->OnResetPageCache, nullptr);
    auto restore = std::exchange(engine->OnRestorePageState, nullptr);
    // The child's state at the end of a parent page, kept under the parent's page number for a page generated
    // again.
    auto save = std::exchange(engine->OnSavePageState, [this](int) {
        if (const TppCustomReport* mainReport = MainReport())
            childCache_->SavePage(mainReport->Engine()->AbsolutePageNo);
    });
    const auto putBack = [&] {
        if (engine->Stopped()) {
            engine->SetPrinting(false);
            engine->ForgetPages();
        } else {
            engine->SetPrinting(true);
        }
        engine->OnGetLastCachedPage = std::move(lastCached);
        engine->OnResetPageCache = std::move(resetCache);
        engine->OnRestorePageState = std::move(restore);
        engine->OnSavePageState = std::move(save);
    };
    reportengine::EnginePtr<TppPageRequest> request(new TppPageRequest());
    request->SetPageSetting(psSinglePage);
    request->SetPageRequested(reportPageNo_);
    engine->SetPrinting(false);
    try {
        engine->ServePageRequest(request.get());
    } catch (...) {
        putBack();
        throw;
    }
    putBack();
    reportGenerated_ = true;
}

void TppSubReport::Print() {
    if (printBehavior_ != pbSection) {
        TppStretchable::Print();
        return;
    }
    // A section takes no room on its band: it prints on pages of its own.
    DoOnPrint();
    SetSpaceUsed(0);
    if (report_ && DrawComponent() && Visible()) PrintSection();
    else SetOverFlow(false);
    if (!OverFlow()) SetGenerationComplete(true);
}

void TppSubReport::PrintContent() {
    if (!report_) {
        completed_ = true;
        return;
    }
    if (printBehavior_ == pbFixed && !traverseAllData_) PrintFixed();
    else PrintChild();
}

void TppSubReport::PrintCollapsed() {
    ResetChildEngine();
    // A collapsed record still counts, so that every record keeps its own expansion key.
    reportGenerated_ = true;
    completed_ = true;
    SetOverFlow(false);
    SetSpaceUsed(0);
}

void TppSubReport::PrintChild() {
    if (!started_ && OverFlow() && !keepTogetherRetry_) return;
    if (IsDrillDown() && !IsExpanded()) {
        PrintCollapsed();
        return;
    }
    TppPageDef area;
    area.mmWidth = PrintPosition.Right - PrintPosition.Left;
    area.mmHeight = PrintPosition.Bottom - PrintPosition.Top;
    report_->SetGenerationPageDef(area);
    if (!started_) {
        started_ = true;
        firstPassCompleted_ = false;
        completed_ = false;
        reportPageNo_ = 1;
        absolutePageCount_ = 1;
        lastCachedPage_ = 0;
        ResetChildEngine();
    }
    const bool keep = printBehavior_ != pbFixed && NeedsKeepTogether();
    GenerateChildPage();
    report_->SetGenerationPageDef(std::nullopt);
    const TppEngine* engine = ChildEngine();
    if (Stretches()) {
        completed_ = engine->LastBandGenerated();
        SetOverFlow(!completed_);
        SetSpaceUsed(engine->SpaceUsed);
    } else {
        completed_ = true;
        SetOverFlow(false);
        SetSpaceUsed(mmHeight());
    }
    if (SpaceUsed() > 0 && OverFlow()) {
        if (keep) {
            // The whole child report starts again on the next page.
            keepTogetherRetry_ = true;
            SetKeptTogether(true);
            SetSpaceUsed(0);
            started_ = false;
        } else {
            ++reportPageNo_;
            lastCachedPage_ = engine->AbsolutePageNo;
        }
    }
    absolutePageCount_ = engine->AbsolutePageCount;
    firstPassCompleted_ = engine->AllDataTraversed() && engine->LastBandGenerated();
    if (completed_) started_ = false;
    if (!OverFlow() && KeepTogether()) keepTogetherRetry_ = false;
}

void TppSubReport::PrintFixed() {
    if (IsDrillDown() && !IsExpanded()) {
        PrintCollapsed();
        return;
    }
    TppPageDef area;
    area.mmWidth = mmWidth();
    area.mmHeight = mmHeight();
    report_->SetGenerationPageDef(area);
    reportPageNo_ = 1;
    lastCachedPage_ = 0;
    absolutePageCount_ = 1;
    ResetChildEngine();
    GenerateChildPage();
    report_->SetGenerationPageDef(std::nullopt);
    completed_ = true;
    SetOverFlow(false);
    SetSpaceUsed(mmHeight());
}

bool TppSubReport::SectionOnlyBand() const {
    if (!Band()) return true;
    for (int i = 0; i < Band()->GetObjectCount(); ++i) {
        const auto* other = dynamic_cast<const TppSubReport*>(Band()->GetObjects(i));
        if (!other || other->printBehavior_ != pbSection) return false;
    }
    return true;
}

void TppSubReport::IncludeSectionFlags(quint16 flags) {
    // A section starting anywhere ends the page of every report around it; generating and ending concern the
    // report whose band holds the section.
    if (flags & reportengine::kRunSectionStarting)
        for (TppCustomReport* report = BandReport(); report; report = report->ParentReport())
            report->Engine()->IncludeRunFlags(reportengine::kRunSectionStarting);
    if (TppEngine* engine = ParentEngine()) engine->IncludeRunFlags(flags & ~reportengine::kRunSectionStarting);
}

void TppSubReport::ExcludeSectionFlags(quint16 flags) {
    if (flags & reportengine::kRunSectionStarting)
        for (TppCustomReport* report = BandReport(); report; report = report->ParentReport())
            report->Engine()->ExcludeRunFlags(reportengine::kRunSectionStarting);
    if (TppEngine* engine = ParentEngine()) engine->ExcludeRunFlags(flags & ~reportengine::kRunSectionStarting);
}

void TppSubReport::PrintSection() {
    TppEngine* parentEngine = ParentEngine();
    if (!parentEngine) return;
    if (!alreadyPageBroken_) {
        alreadyPageBroken_ = true;
        SetOverFlow(true);
        started_ = true;
        completed_ = false;
        IncludeSectionFlags(reportengine::kRunSectionStarting);
        // The section's pages are its own: it starts on a fresh page unless this one is still empty.
        if (ParentState().HasContent || parentEngine->SpaceUsed > 0 || !SectionOnlyBand()) return;
    }
    if (started_) {
        started_ = false;
        reportPageNo_ = 1;
        absolutePageCount_ = 0;
        lastCachedPage_ = 0;
        firstPassCompleted_ = false;
        completed_ = false;
        ResetChildEngine();
    }
    if (parentEngine->HasRunFlag(reportengine::kRunSectionStarting))
        ExcludeSectionFlags(reportengine::kRunSectionStarting);
    IncludeSectionFlags(reportengine::kRunSectionGenerating);
    GenerateChildPage();
    const TppEngine* engine = ChildEngine();
    pageGenerated_ = engine->GetPage()->GetDrawCommandCount() > 0;
    const bool overflow = !engine->LastBandGenerated();
    completed_ = !overflow;
    if (completed_) {
        ExcludeSectionFlags(reportengine::kRunSectionGenerating);
        IncludeSectionFlags(reportengine::kRunSectionEnding);
    } else {
        ++reportPageNo_;
        lastCachedPage_ = engine->AbsolutePageNo;
    }
    absolutePageCount_ = engine->AbsolutePageCount;
    firstPassCompleted_ = engine->AllDataTraversed() && engine->LastBandGenerated();
    // The page that holds the section's last page must not be mistaken for an empty one, and the section ending
    // is cleared once that page is sent.
    if (listenedEngine_ != parentEngine) {
        if (listenedEngine_) listenedEngine_->RemoveEventListener(this);
        listenedEngine_ = parentEngine;
        listenedEngine_->AddEventListener(this);
        LinkNotify(listenedEngine_);
    }
    if (pageGenerated_) {
        CopySectionPage();
        parentEngine->SetHasPageContent(true);
        if (newPrintJob_ && !sectionDevice_) StartSectionJob();
    }
    if (completed_) {
        ++printCount_;
        alreadyPageBroken_ = false;
        reportPageNo_ = 1;
        absolutePageCount_ = 0;
        lastCachedPage_ = 0;
        ResetChildEngine();
        sectionEnded_ = true;
    }
    SetOverFlow(overflow);
}

void TppSubReport::StartSectionJob() {
    TppCustomReport* mainReport = MainReport();
    if (!mainReport || !mainReport->Engine()->DrawPage ||
        mainReport->DeviceType().compare(TppPrinterDevice::DeviceClass().DeviceName(), Qt::CaseInsensitive) != 0)
        return;
    // Stacked like the report's own printer device, it takes the section's pages from the report's publisher
    // until its job ends.
    sectionDevice_ = new TppPrinterDevice(nullptr);
    sectionDevice_->SetStacked(true);
    sectionDevice_->LanguageIndex = mainReport->LanguageIndex();
    sectionDevice_->Printer().SetPrinterSetup(*report_->PrinterSetup());
    LinkNotify(sectionDevice_);
    sectionDevice_->SetPublisher(mainReport->Publisher());
    sectionDevice_->StartJob();
}

void TppSubReport::EndSectionJob() {
    TppPrinterDevice* device = std::exchange(sectionDevice_, nullptr);
    if (!device) return;
    UnlinkNotify(device);
    device->EndJob();
    device->SetPublisher(nullptr);
    device->Free();
}

void TppSubReport::CopySectionPage() {
    TppCustomReport* mainReport = MainReport();
    TppPage* childPage = ChildEngine()->GetPage();
    const int pageNo = childPage->PageNo;
    const int pageCount = childPage->PageCount;
    if (!mainReport || !mainReport->Engine()->DrawPage) return;
    TppPage* page = mainReport->Engine()->GetPage();
    while (childPage->GetDrawCommandCount() > 0) childPage->GetDrawCommand(0)->SetPage(page);
    const TppEngine* parentEngine = ParentEngine();
    page->PageNo = resetPageNo_ ? pageNo : parentEngine->GetPageNo();
    page->PageCount = resetPageNo_ ? pageCount : parentEngine->GetPageCount();
}

void TppSubReport::CreateDrawCommand(TppPage* aPage) {
    if (!report_ || printBehavior_ == pbSection || (IsDrillDown() && !IsExpanded())) return;
    TppPage* childPage = ChildEngine()->GetPage();
    const qint32 left = PrintPosition.Left;
    const qint32 top = PrintPosition.Top;
    const qint32 right = printBehavior_ == pbChild ? PrintPosition.Right : left + mmWidth();
    const qint32 bottom = printBehavior_ == pbChild ? PrintPosition.Bottom : top + mmHeight();
    while (childPage->GetDrawCommandCount() > 0) {
        TppDrawCommand* command = childPage->GetDrawCommand(0);
        command->Left += left;
        command->Top += top;
        // The child's page has no margins of its own: the subreport's area clips.
        command->PrintableAreaLeft = left;
        command->PrintableAreaTop = top;
        command->PrintableAreaRight = right;
        command->PrintableAreaBottom = bottom;
        command->SetPage(aPage);
    }
}

// ---- the page record: the stretchable's ten bytes, then the subreport's state

namespace {

struct SubReportRecordLayout {
    static constexpr int alreadyPageBroken = 10;
    static constexpr int started = 11;
    static constexpr int completed = 12;
    static constexpr int firstPassCompleted = 13;
    static constexpr int printCount = 16;
    static constexpr int lastCachedPage = 20;
    static constexpr int reportPageNo = 24;
    static constexpr int absolutePageCount = 28;
};

void PutInt(quint8* record, int at, qint32 value) { std::memcpy(record + at, &value, sizeof value); }

qint32 GetInt(const quint8* record, int at) {
    qint32 value = 0;
    std::memcpy(&value, record + at, sizeof value);
    return value;
}

}  // namespace

void TppSubReport::SaveContentState(quint8* record) const {
    using L = SubReportRecordLayout;
    record[L::alreadyPageBroken] = alreadyPageBroken_;
    record[L::started] = started_;
    record[L::completed] = completed_;
    record[L::firstPassCompleted] = firstPassCompleted_;
    PutInt(record, L::printCount, printCount_);
    PutInt(record, L::lastCachedPage, lastCachedPage_);
    PutInt(record, L::reportPageNo, reportPageNo_);
    PutInt(record, L::absolutePageCount, absolutePageCount_);
}

void TppSubReport::RestoreFromCache(int aPageNo) {
    TppStretchable::RestoreFromCache(aPageNo);
    // A child report that continues on the page goes on from where the page before left it.
    const bool continues = printBehavior_ == pbSection ? alreadyPageBroken_ && !started_ && !completed_ : started_;
    if (continues && childCache_ && childCache_->LastCachedPage() >= aPageNo) childCache_->RestorePage(aPageNo);
}

void TppSubReport::RestoreContentState(const quint8* record) {
    using L = SubReportRecordLayout;
    alreadyPageBroken_ = record[L::alreadyPageBroken] != 0;
    started_ = record[L::started] != 0;
    completed_ = record[L::completed] != 0;
    firstPassCompleted_ = record[L::firstPassCompleted] != 0;
    printCount_ = GetInt(record, L::printCount);
    lastCachedPage_ = GetInt(record, L::lastCachedPage);
    reportPageNo_ = GetInt(record, L::reportPageNo);
    absolutePageCount_ = GetInt(record, L::absolutePageCount);
}

// ---- outline

std::vector<IppOutlineParticipant*> TppSubReport::GetOutlineChildren() {
    return report_ ? report_->OutlineChildren() : std::vector<IppOutlineParticipant*>{};
}

IppOutlineParticipant* TppSubReport::GetOutlineParent() {
    TppCustomReport* report = BandReport();
    if (auto* child = dynamic_cast<TppChildReport*>(report)) return child->SubReport();
    return dynamic_cast<IppOutlineParticipant*>(report);
}

const EngineClass* TppSubReport::GetNodeCreatorClass() const { return &TppOutlineReportNodeCreator::StaticClass(); }

void TppSubReport::OutlineSettingsChanged() {
    if (report_) report_->Reset();
}
