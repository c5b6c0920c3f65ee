// Subreports generating: the child report's pages one at a time through its engine, as a child flowing into the
// band, a fixed page, or a section on pages of its own (optionally a printer job of its own), and the page record.
#include "reportengine/core/ppBands.h"
#include "reportengine/core/ppCache.h"
#include "reportengine/core/ppDevice.h"
#include "reportengine/core/ppEngine.h"
#include "reportengine/core/ppPage.h"
#include "reportengine/core/ppPrnDev.h"
#include "reportengine/core/ppReportChild.h"
#include "reportengine/core/ppSubRpt.h"

#include <algorithm>
#include <cstring>
#include <vector>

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
    if (started_) {
        ChildEngine()->HandOverPassState(firstPassCompleted_, absolutePageCount_);
    } else {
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
    const TppEngine* mainEngine = MainReport() ? MainReport()->Engine() : parentEngine;
    if (!alreadyPageBroken_) {
        alreadyPageBroken_ = true;
        SetOverFlow(true);
        // A page generated again (the second pass, a page asked for alone) continues the section with the
        // counts its first generation left in the page records.
        if (mainEngine->AbsolutePageNo == 0 || MainLastCachedPage() < mainEngine->AbsolutePageNo) started_ = true;
        completed_ = false;
        IncludeSectionFlags(reportengine::kRunSectionStarting);
        // The section's pages are its own: it starts on a fresh page unless this one is still empty.
        if (ParentState().HasContent || parentEngine->SpaceUsed > 0 || !SectionOnlyBand()) return;
        if (mainEngine->AbsolutePageNo == 1 && mainEngine->AbsolutePageCount > 1) started_ = false;
    }
    if (started_) {
        started_ = false;
        reportPageNo_ = 1;
        absolutePageCount_ = 0;
        lastCachedPage_ = 0;
        firstPassCompleted_ = false;
        completed_ = false;
        ResetChildEngine();
    } else {
        // Generated again from its first page, the section starts from scratch knowing its count.
        if (reportPageNo_ == 1) ResetChildEngine();
        ChildEngine()->HandOverPassState(firstPassCompleted_, absolutePageCount_);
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
    WriteBackSectionCounts();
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

int TppSubReport::MainLastCachedPage() const {
    const TppCustomReport* mainReport = MainReport();
    return mainReport ? mainReport->Engine()->LastCachedPage() : 0;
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

void PutSubReportInt(quint8* record, int at, qint32 value) { std::memcpy(record + at, &value, sizeof value); }

qint32 GetSubReportInt(const quint8* record, int at) {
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
    PutSubReportInt(record, L::printCount, printCount_);
    PutSubReportInt(record, L::lastCachedPage, lastCachedPage_);
    PutSubReportInt(record, L::reportPageNo, reportPageNo_);
    PutSubReportInt(record, L::absolutePageCount, absolutePageCount_);
}

void TppSubReport::RestoreFromCache(int aPageNo) {
    TppStretchable::RestoreFromCache(aPageNo);
    // A child report that continues on the page goes on from where the page before left it.
    const bool continues =
        printBehavior_ == pbSection ? alreadyPageBroken_ && !started_ && !completed_ && reportPageNo_ > 1 : started_;
    if (continues && childCache_ && childCache_->LastCachedPage() >= aPageNo) childCache_->RestorePage(aPageNo);
}

void TppSubReport::RestoreContentState(const quint8* record) {
    using L = SubReportRecordLayout;
    alreadyPageBroken_ = record[L::alreadyPageBroken] != 0;
    started_ = record[L::started] != 0;
    completed_ = record[L::completed] != 0;
    firstPassCompleted_ = record[L::firstPassCompleted] != 0;
    printCount_ = GetSubReportInt(record, L::printCount);
    lastCachedPage_ = GetSubReportInt(record, L::lastCachedPage);
    reportPageNo_ = GetSubReportInt(record, L::reportPageNo);
    absolutePageCount_ = GetSubReportInt(record, L::absolutePageCount);
}

void TppSubReport::WriteBackSectionCounts() {
    using L = SubReportRecordLayout;
    const TppCustomReport* mainReport = MainReport();
    if (!mainReport || CacheRecordSize() <= 0) return;
    std::vector<quint8> record(static_cast<size_t>(CacheRecordSize()));
    for (int page = std::min(mainReport->Engine()->AbsolutePageNo - 1, MainLastCachedPage()); page >= 0; --page) {
        if (RestoreState(page, record.data()) == 0 || GetSubReportInt(record.data(), L::printCount) != printCount_)
            break;
        record[L::started] = started_;
        record[L::firstPassCompleted] = firstPassCompleted_;
        PutSubReportInt(record.data(), L::lastCachedPage, lastCachedPage_);
        PutSubReportInt(record.data(), L::absolutePageCount, absolutePageCount_);
        SaveState(page, record.data());
    }
}
