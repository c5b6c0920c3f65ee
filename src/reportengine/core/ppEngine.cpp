// The page generator: its state, page requests and passes, and the page loop over the band lists.
#include "reportengine/core/ppEngine.h"

#include "platform/rtl/Clock.h"
#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppClassGroup.h"
#include "reportengine/core/ppDevice.h"
#include "reportengine/core/ppDevicePublisher.h"
#include "reportengine/core/ppDrwCmd.h"
#include "reportengine/core/ppPage.h"
#include "reportengine/core/ppReport.h"
#include "reportengine/core/ppTypesTexts.h"
#include "reportengine/core/ppUtils.h"

#include <algorithm>

using reportengine::EngineClass;
using namespace reportengine;

namespace {

// Message numbers passed to EngineText and EngineTextFormat: the two column-position errors of
// ColumnLeft and the band error of CheckProgress.
constexpr qint32 kTextColumnPositionNotANumber = 42;
constexpr qint32 kTextNoColumnPosition = 43;
constexpr qint32 kTextBandTallerThanPage = 44;

}  // namespace

const EngineClass& TppCustomEngine::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppCustomEngine"), &TppCacheable::StaticClass());
    return cls;
}

const EngineClass& TppEngine::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppEngine"), &TppCustomEngine::StaticClass());
    return cls;
}

// ---- TppCustomEngine

TppCustomEngine::TppCustomEngine(TppCustomReport* report)
    : TppCacheable(report), report_(report), page_(new TppPage(nullptr)) {}

TppCustomEngine::~TppCustomEngine() = default;

// InitPage and StartColumn pass the same value as top and bottom, so a page or column starts with
// no height. GenerateBands reads PrintBottom after each band as the space used.
void TppCustomEngine::SetPrintRect(qint32 left, qint32 top, qint32 right, qint32 bottom) {
    PrintLeft = left;
    PrintTop = top;
    PrintRight = right;
    PrintBottom = bottom;
}

// Without an OnGetLastCachedPage handler, no page counts as cached, and ChooseFirstPage caps the
// first page at 1.
int TppCustomEngine::LastCachedPage() const { return OnGetLastCachedPage ? OnGetLastCachedPage() : 0; }

// True only for the page right after the cache, for example with page 4 last cached and page 5
// current.
bool TppCustomEngine::IsNextPageUncached() const { return LastCachedPage() + 1 == AbsolutePageNo; }

// Page 0, before any page is made, always counts as uncached.
bool TppCustomEngine::IsPageUncached() const { return AbsolutePageNo == 0 || LastCachedPage() < AbsolutePageNo; }

// While printing under a control group, numbering restarts at the group's first page: first page 7
// and absolute page 9 give page 3. The count below is last minus first plus one, so 10 and 7 give
// 4.
int TppCustomEngine::GetPageNo() const {
    if (printing_ && controlGroup_) return AbsolutePageNo - controlGroup_->FirstPageNo() + 1;
    return AbsolutePageNo;
}

int TppCustomEngine::GetPageCount() const {
    if (printing_ && controlGroup_) return controlGroup_->LastPageNo() - controlGroup_->FirstPageNo() + 1;
    return AbsolutePageCount;
}

void TppCustomEngine::MarkDataExhausted() {
    allDataTraversed_ = true;
    IncludePhases(kPhaseSummary | kPhaseGroupFooter);
}

// This also marks the last band as generated, which ChooseNextPage reads to end a psAll run.
void TppCustomEngine::FinishReport() {
    MarkDataExhausted();
    lastBandGenerated_ = true;
}

// Ignored while printing. Otherwise the page, counts, run flags and phases are reset; clearing
// kRunPrepared makes the next GeneratePages prepare afresh.
void TppCustomEngine::ForgetPages() {
    if (printing_) return;
    page_->FreeDrawCommands();
    AbsolutePageNo = 0;
    AbsolutePageCount = 0;
    runFlags_ = 0;
    phases_ = 0;
    firstPassComplete_ = false;
    passStateHandedOver_ = false;
}

// A positive count only sets the total. Zero or less also resets the page number, run flags and
// phases, so the next run prepares again. Either way the page is emptied and the first pass counts
// as incomplete.
void TppCustomEngine::SetPageTotal(int count) {
    if (count > 0) {
        AbsolutePageCount = count;
    } else {
        AbsolutePageNo = 0;
        AbsolutePageCount = 0;
        runFlags_ = 0;
        phases_ = 0;
    }
    page_->FreeDrawCommands();
    firstPassComplete_ = false;
}

// The next full preparation takes these values over after its own resets. PrepareGeneration clears
// the hand-over flag on every call, so a hand-over applies at most once.
void TppCustomEngine::HandOverPassState(bool firstPassComplete, int absolutePageCount) {
    firstPassComplete_ = firstPassComplete;
    AbsolutePageCount = absolutePageCount;
    passStateHandedOver_ = true;
}

// ---- TppEngine

TppEngine::TppEngine(TppCustomReport* report) : TppCustomEngine(report), request_(new TppPageRequest()) {
    SetCacheRecordSize(68);
}

TppEngine::~TppEngine() = default;

void TppEngine::Dismantle() {
    // Pipelines are let go, not closed, when the engine goes.
    for (TppDataPipeline* pipeline : {master_, detail_}) ForgetPipeline(pipeline);
    TppCustomEngine::Dismantle();
}

// mainReportStarted_ is cleared before the pipelines close and the end is notified, so a second
// call does neither again.
void TppEngine::ForgetPages() {
    if (printing_) return;

    TppCustomEngine::ForgetPages();
    firstPassEnded_ = false;
    secondPassStarted_ = false;
    if (!mainReportStarted_) return;
    mainReportStarted_ = false;
    ClosePipelines();
    report_->NotifyReportEnd();
}

// Both pass markers are reset with the total, so the end-of-first-pass and start-of-second-pass
// events can fire again in the next run.
void TppEngine::SetPageTotal(int count) {
    TppCustomEngine::SetPageTotal(count);
    firstPassEnded_ = false;
    secondPassStarted_ = false;
}

// The result is the page height less the bottom margin and the heights of the visible column and
// page footer bands. For example, 297000 − 10000 − 5000 − 15000 gives 267000. Hidden bands take no
// space.
qint32 TppEngine::GetPageBottom() const {
    if (!report_) throw EPrintError(QStringLiteral("TppEngine.GetPageBottom: No Report assigned to this engine."));
    const TppPageDef& pageDef = report_->ReportPageDef();
    qint32 bottom = pageDef.mmHeight - pageDef.mmMarginBottom;
    for (int list : {kListColumnFooter, kListPageFooter})
        for (const TppCustomBand* band : bandLists_[static_cast<size_t>(list)])
            if (band->Visible()) bottom -= band->mmHeight();
    return bottom;
}

// ---- requests and passes

void TppEngine::ServePageRequest(TppPageRequest* aPageRequest) {
    // A request that arrives while pages are being generated is dropped, not queued.
    if (printing_) return;
    printing_ = true;
    request_->Assign(aPageRequest);
    // The record positions are taken before generation and put back after it, so serving a page
    // does not move the records of a top-level report.
    const PipelineState reportState = CapturePipelineState(report_->DataPipeline());
    TppDataPipeline* detailPipeline = DetailBandPipeline();
    const PipelineState detailBandState = CapturePipelineState(detailPipeline);
    try {
        const bool firstPassOwed = !(HasRunFlag(kRunPrepared) && firstPassComplete_);
        // A two-pass top-level report that still owes its first pass runs it over all pages to
        // learn the count. It then serves the request with the original setting in a second
        // GeneratePages. A preview served on demand skips this counting pass.
        if (report_->RunPassSetting() == psTwoPass && !report_->ParentReport() && firstPassOwed &&
            !ServedOnDemand(request_->PageSetting())) {
            const TppPageSettingType setting = request_->PageSetting();
            request_->SetPageSetting(psAll);
            GeneratePages();
            request_->SetPageSetting(setting);
            // A first pass that made no page (no data, a blank page wanted) leaves nothing to draw.
            if (!stop_ && AbsolutePageCount > 0) GeneratePages();
        } else {
            GeneratePages();
        }
    } catch (...) {
        // printing_ is cleared before rethrowing, so the engine accepts requests again after a
        // failed run.
        printing_ = false;
        throw;
    }
    // A report inside another one goes on from where its page left its records.
    if (!report_->ParentReport()) {
        ApplyPipelineState(report_->DataPipeline(), reportState);
        ApplyPipelineState(detailPipeline, detailBandState);
    }
    printing_ = false;
}

// Example: with PagesOnDemand on, a screen-only publisher and psSinglePage, the result is true;
// with psAll or psPageList instead, it is false.
bool TppEngine::ServedOnDemand(TppPageSettingType setting) const {
    // Only a preview: a printer or file wants final pages, each with its count.
    return report_->PagesOnDemand && !report_->ParentReport() && report_->Publisher()->OnlyScreenDevices() &&
           (setting == psFirstPage || setting == psSinglePage || setting == psLastPage);
}

// Returns at once with firstPassComplete_ if a run is in progress or the first pass is done.
// Otherwise it requests the page that lies the given number of pages past the last cached one, at
// least one page on: with page 5 last cached and pages 3, it requests page 8.
bool TppEngine::CalculateAhead(int pages) {
    if (printing_ || (HasRunFlag(kRunPrepared) && firstPassComplete_)) return firstPassComplete_;
    printing_ = true;
    // calculating_ makes DecideDrawPage draw nothing, and makes ChooseNextPage stop at the
    // requested page or at the last band.
    calculating_ = true;
    request_->Clear();
    request_->SetPageSetting(psSinglePage);
    request_->SetPageRequested(std::max(LastCachedPage(), 0) + std::max(pages, 1));
    const PipelineState reportState = CapturePipelineState(report_->DataPipeline());
    TppDataPipeline* detailPipeline = DetailBandPipeline();
    const PipelineState detailBandState = CapturePipelineState(detailPipeline);
    // The bands pass the event loop now and then as they generate; a request handled there would find the engine
    // busy and be lost, leaving its viewer waiting for a page that never comes. A slice handles no event.
    const bool processMessages = report_->EnableProcessMessages();
    report_->SetEnableProcessMessages(false);
    try {
        GeneratePages();
    } catch (...) {
        report_->SetEnableProcessMessages(processMessages);
        calculating_ = false;
        printing_ = false;
        throw;
    }
    report_->SetEnableProcessMessages(processMessages);
    ApplyPipelineState(report_->DataPipeline(), reportState);
    ApplyPipelineState(detailPipeline, detailBandState);
    calculating_ = false;
    printing_ = false;
    return firstPassComplete_;
}

// Each turn of the loop makes one page. StartPass sets the pass flags before the page, and
// CheckPassEnd fires the end-of-pass events after it. ChooseNextPage then picks the next page
// number or sets generateComplete_.
void TppEngine::GeneratePages() {
    // Leftovers from an earlier run are cleared, so CheckProgress and the stop and completion
    // tests start from nothing.
    pendingOnEmptyPage_ = nullptr;
    outOfSpaceBand_ = nullptr;
    generateComplete_ = false;
    stop_ = false;
    lastBandGenerated_ = false;
    PrepareGeneration();
    report_->DoPageStarting();
    ChooseFirstPage();
    while (!generateComplete_ && !stop_) {
        SpaceUsed = 0;
        StartPass();
        GeneratePage();
        CheckPassEnd();
        ChooseNextPage();
        // A calculation ahead is a short slice of the event loop's own time: nothing is handled inside it.
        if (!calculating_) report_->ProcessMessagesNow();
    }
}

void TppEngine::PrepareGeneration() {
    // The hand-over flag is read and cleared on every call, so a handed-over state that this
    // preparation does not use is dropped.
    const bool handedOver = std::exchange(passStateHandedOver_, false);
    // An engine that is already prepared keeps its state and only repeats the no-data check.
    if (HasRunFlag(kRunPrepared)) {
        if (!HasData()) CheckNoDataAtRunStart();
        return;
    }
    // These are taken before the resets below overwrite them, and are put back at the end when a
    // hand-over took place.
    const bool handedOverFirstPass = firstPassComplete_;
    const int handedOverCount = AbsolutePageCount;
    const bool mainReport = report_->GetMainReport() == report_;
    // NotifyReportStart comes before the pipelines open and StartGeneration after. Both happen
    // once per main report until ForgetPages clears mainReportStarted_.
    if (mainReport && !mainReportStarted_) report_->NotifyReportStart();
    OpenPipelines();
    if (mainReport && !mainReportStarted_) {
        report_->StartGeneration();
        mainReportStarted_ = true;
    }
    report_->InitGeneration();
    phases_ = 0;
    // A run without data starts with kRunNoData as its only flag.
    runFlags_ = HasData() ? 0 : kRunNoData;
    if (OnResetPageCache) OnResetPageCache();
    // A subreport's report starts a run for every record, while the pages of earlier records keep its bookmarks.
    if (!report_->ParentReport()) ForgetBookmarks();
    firstPassStarted_ = firstPassEnded_ = secondPassStarted_ = secondPassEnded_ = false;
    firstPassComplete_ = false;
    SpaceUsed = 0;
    advanceRecord_ = allDataTraversed_ = calcsOutOfSync_ = checkForGroupBreaks_ = false;
    masterDetail_ = master_ && detail_;
    if (!HasData()) CheckNoDataAtRunStart();
    calcsOutOfSync_ = true;
    traversedMaster_ = master_ != nullptr;
    traversedDetail_ = detail_ != nullptr;
    pageStarted_ = false;
    ChooseGroups();
    // SortBands may create default bands, so the reset loop after it sees those bands too.
    SortBands();
    for (int i = 0; i < report_->GetBandCount(); ++i) report_->GetBands(i)->ResetObjects();
    IncludePhases(kPhaseGroupHeader);
    PrintDateTime = rtl::CurrentClock().Now();
    IncludeRunFlags(kRunPrepared | kRunFirstPass);
    ReportBandCount = PageBandCount = AbsolutePageNo = AbsolutePageCount = 0;
    // A main report starts from the PageCountFirst total; a handed-over count replaces it.
    if (mainReport) AbsolutePageCount = report_->PageCountFirst();
    if (handedOver) {
        firstPassComplete_ = handedOverFirstPass;
        AbsolutePageCount = handedOverCount;
    }
    const auto* detail = dynamic_cast<const TppDetailBand*>(report_->GetBand(TppBandType::Detail));
    const bool leftToRight = detail && detail->ColumnTraversal() == ctLeftToRight;
    // GeneratePageBody takes its column path only with two or more columns that are not traversed
    // left to right. Left-to-right reports instead get one begun flag and one done flag per
    // column, at least one of each; other reports get none.
    columnar_ = report_->Columns() >= 2 && !leftToRight;
    allColumnsStarted_ = false;
    IncludePhases(kPhaseTitle);
    currentList_ = kListTitle;
    currentBand_ = 0;
    // AbsolutePageNo is 0 here, so unless the first pass is already complete the starting state is
    // saved under 0. GeneratePage restores it for page 1 as AbsolutePageNo − 1.
    SavePageState();
    lastPageGenerated_ = 0;
    StartPass();
    const size_t columns = leftToRight ? static_cast<size_t>(std::max(report_->Columns(), 1)) : 0;
    columnBegun_.assign(columns, false);
    columnDone_.assign(columns, false);
}

void TppEngine::StartPass() {
    ExcludeRunFlags(kRunFirstPass | kRunSecondPass);
    // The first pass runs for one-pass reports, and for other reports until the first pass
    // completes; the pages after that are second-pass pages. Each start event fires once per
    // preparation, because PrepareGeneration clears the started flags.
    if (report_->GetMainReport()->RunPassSetting() == psOnePass || !firstPassComplete_) {
        IncludeRunFlags(kRunFirstPass);
        if (!std::exchange(firstPassStarted_, true)) report_->DoStartFirstPass();
    } else {
        IncludeRunFlags(kRunSecondPass);
        if (!std::exchange(secondPassStarted_, true)) report_->DoStartSecondPass();
    }
}

void TppEngine::CheckPassEnd() {
    // Acts only on the last page of a known count. With 5 pages, page 5 ends the first pass once,
    // and in a second pass page 5 ends that pass too.
    if (!firstPassComplete_ || AbsolutePageNo != AbsolutePageCount) return;
    if (HasRunFlag(kRunFirstPass)) {
        if (std::exchange(firstPassEnded_, true)) return;
        report_->DoEndFirstPass();
        ExcludeRunFlags(kRunFirstPass);
    } else if (!std::exchange(secondPassEnded_, true)) {
        report_->DoEndSecondPass();
        ExcludeRunFlags(kRunSecondPass);
    }
}

int TppEngine::AdjustedSinglePage(int page) const {
    // Pages below 1 become 1. Once the count is known, pages beyond it become the last page: a
    // request for page 9 of 4 gives page 4. Before then there is no upper bound.
    page = std::max(page, 1);
    if (firstPassComplete_ && page > AbsolutePageCount) page = AbsolutePageCount;
    return page;
}

void TppEngine::ChooseFirstPage() {
    const int lastCached = LastCachedPage();
    switch (request_->PageSetting()) {
        case psAll:
        case psFirstPage: AbsolutePageNo = 1; break;
        case psPageList:
            listIndex_ = 0;
            if (!NextListedPage()) generateComplete_ = true;
            break;
        case psSinglePage: AbsolutePageNo = AdjustedSinglePage(request_->PageRequested()); break;
        // Without a count, the search for the last page starts just after the cache.
        case psLastPage: AbsolutePageNo = firstPassComplete_ ? AbsolutePageCount : lastCached + 1; break;
        default: break;
    }
    // A page is only generated once every page before it left its starting state in the cache.
    if (AbsolutePageNo > lastCached + 1) AbsolutePageNo = lastCached + 1;
}

void TppEngine::ChooseNextPage() {
    if (generateComplete_) return;
    // A calculation ends on reaching its requested page, or when the last band is generated,
    // whatever the setting.
    if (calculating_ && (lastBandGenerated_ || request_->PageRequested() <= AbsolutePageNo)) {
        generateComplete_ = true;
        return;
    }
    switch (request_->PageSetting()) {
        case psAll:
            if (lastBandGenerated_) generateComplete_ = true;
            else ++AbsolutePageNo;
            break;
        case psPageList:
            if (!NextListedPage()) generateComplete_ = true;
            break;
        case psSinglePage:
            // Once the requested page is reached, the run ends only if that page was drawn.
            // Otherwise it jumps to the requested page, bounded by AdjustedSinglePage and by the
            // clamp below.
            if (request_->PageRequested() <= AbsolutePageNo) generateComplete_ = DrawPage;
            if (!generateComplete_) {
                request_->SetPageRequested(AdjustedSinglePage(request_->PageRequested()));
                AbsolutePageNo = request_->PageRequested();
            }
            break;
        case psFirstPage:
            if (AbsolutePageNo >= 1) generateComplete_ = true;
            break;
        case psLastPage:
            // The last page ends the run only if it was drawn; otherwise the next page follows.
            if (lastBandGenerated_) generateComplete_ = DrawPage;
            else ++AbsolutePageNo;
            break;
        default: generateComplete_ = true; break;
    }
    const int lastCached = LastCachedPage();
    // Example: with page 3 last cached, page 6 becomes page 4 while the count is unknown, and page
    // 3 once the first pass is complete.
    if (AbsolutePageNo > lastCached + 1) AbsolutePageNo = firstPassComplete_ ? lastCached : lastCached + 1;
}

bool TppEngine::ReadListedPage(int index) {
    bool ok = false;
    // A non-numeric entry throws EConvertError. A number counts only if it is positive and, once
    // the count is known, within it: "0" fails, and so does "12" of 10 pages.
    const int page = request_->PageList().Strings(index).toInt(&ok);
    if (!ok)
        throw EConvertError(
            QStringLiteral("'%1' is not a valid integer value").arg(request_->PageList().Strings(index)));
    request_->SetPageRequested(page);
    return page > 0 && (!firstPassComplete_ || page <= AbsolutePageCount);
}

// Example: list "2,5" with page 1 cached. Entry 2 is valid and not ahead, so the index moves on
// and page 2 is chosen. Later, with page 2 cached, entry 5 is ahead of page 3: the index stays and
// page 5 is set, which ChooseNextPage cuts back to 3, until page 5 itself is reached.
bool TppEngine::NextListedPage() {
    const int count = request_->PageList().Count();
    bool valid = false;
    while (listIndex_ < count && !valid) {
        valid = ReadListedPage(listIndex_);
        // An entry further ahead stays current: the pages before it are generated first. Ahead of the pages made
        // so far, not of the count, which a report may give before its first page.
        if (!valid || request_->PageRequested() <= LastCachedPage() + 1) ++listIndex_;
    }
    if (valid) AbsolutePageNo = request_->PageRequested();
    return valid;
}

void TppEngine::CheckRequest() {
    // EndPage calls this at the end of each page, and it ends the run once the requested output is
    // drawn. A page list ends when its entries run out or when the current entry is not a page.
    const int requested = request_->PageRequested();
    switch (request_->PageSetting()) {
        case psAll:
        case psLastPage:
            if (lastBandGenerated_ && DrawPage && AbsolutePageNo == AbsolutePageCount) generateComplete_ = true;
            break;
        case psPageList:
            if (listIndex_ >= request_->PageList().Count() || !ReadListedPage(listIndex_)) generateComplete_ = true;
            break;
        case psSinglePage:
            if (requested <= AbsolutePageNo && DrawPage) generateComplete_ = true;
            break;
        case psFirstPage:
            if (AbsolutePageNo >= 1 && DrawPage) generateComplete_ = true;
            break;
        default: break;
    }
}

void TppEngine::DecideDrawPage() {
    TppCustomReport* mainReport = report_->GetMainReport();
    const TppPassSettingType passSetting = mainReport->RunPassSetting();
    const int requested = request_->PageRequested();
    bool draw = false;
    // A calculation never draws.
    if (calculating_) {
        DrawPage = false;
        return;
    }
    // In the first pass, one-pass reports draw every page and two-pass reports draw only the
    // requested one. In the second pass, two-pass reports draw.
    if (HasRunFlag(kRunFirstPass)) draw = passSetting == psOnePass || requested == AbsolutePageNo;
    else if (HasRunFlag(kRunSecondPass)) draw = passSetting == psTwoPass;
    // Unless the pass already chose to draw and the publisher caches pages, the setting decides. A
    // list or single page draws the requested page, psFirstPage draws page 1, and psLastPage draws
    // the last page of a known count. psAll keeps the pass's choice.
    if (!(draw && mainReport->Publisher()->CachePages())) {
        switch (request_->PageSetting()) {
            case psPageList:
            case psSinglePage: draw = requested == AbsolutePageNo; break;
            case psFirstPage: draw = AbsolutePageNo == 1; break;
            case psLastPage: draw = firstPassComplete_ && AbsolutePageNo == AbsolutePageCount; break;
            default: break;
        }
    }
    DrawPage = draw;
}

// ---- the bands

void TppEngine::SortBands() {
    // A report with no bands makes its default bands first.
    if (report_->GetBandCount() == 0) report_->CreateDefaultBands();
    for (auto& list : bandLists_) list.clear();
    // Keys change while the report prints: the page style comes first then.
    std::vector<TppBand*> sorted;
    for (int i = 0; i < report_->GetBandCount(); ++i) sorted.push_back(report_->GetBands(i));
    TppBand::SortByKey(sorted);
    // Each band joins the first list whose print condition it has, tested in this order. Page
    // style bands and page bands share the page header condition and are told apart by type. A
    // band that matches no list is left out.
    for (TppBand* each : sorted) {
        auto* band = dynamic_cast<TppCustomBand*>(each);
        if (!band) continue;
        const int kinds = band->PrintConditions();
        int list = -1;
        if (kinds & kPhaseTitle) list = kListTitle;
        else if (kinds & kPhaseGroupHeader) list = kListGroupHeader;
        else if ((kinds & kPhasePageHeader) && dynamic_cast<TppPageStyle*>(band)) list = kListPageStyle;
        else if ((kinds & kPhasePageHeader) && dynamic_cast<TppPageBand*>(band)) list = kListPageHeader;
        else if (kinds & kPhaseColumnHeader) list = kListColumnHeader;
        else if (kinds & kPhaseDetail) list = kListDetail;
        else if (kinds & kPhaseGroupFooter) list = kListGroupFooter;
        else if (kinds & kPhaseColumnFooter) list = kListColumnFooter;
        else if (kinds & kPhasePageFooter) list = kListPageFooter;
        else if (kinds & kPhaseSummary) list = kListSummary;
        if (list >= 0) bandLists_[static_cast<size_t>(list)].push_back(band);
    }
    lastBand_ = nullptr;
    // lastBand_ is the final band of the summary list, else of the group footers, else of the
    // details. GenerateBands uses it to spot the end of the report.
    for (int list : {kListSummary, kListGroupFooter, kListDetail}) {
        if (bandLists_[static_cast<size_t>(list)].empty()) continue;
        lastBand_ = bandLists_[static_cast<size_t>(list)].back();
        break;
    }
}

// controlGroup_ is the first group that both starts new pages and resets page numbers.
// keepTogetherGroup_ is the last keep-together group without new pages, unless a later new-page
// group clears it. So keep-together A then new-page B gives none, and new-page A then
// keep-together B gives B.
void TppEngine::ChooseGroups() {
    controlGroup_ = nullptr;
    keepTogetherGroup_ = nullptr;
    for (int i = 0; i < report_->GetGroupCount(); ++i) {
        TppGroup* group = report_->GetGroups(i);
        group->ResetBreakState();
        if (!controlGroup_ && group->NewPage() && group->ResetPageNo()) controlGroup_ = group;
        if (group->KeepTogether() && !group->NewPage()) keepTogetherGroup_ = group;
        // A later group that starts new pages overrides keeping an earlier one together.
        else if (group->NewPage() && keepTogetherGroup_) keepTogetherGroup_ = nullptr;
    }
}

// ---- a page

void TppEngine::GeneratePage() {
    // The state saved when the previous page ended, or at preparation for page 1, is restored
    // before anything is generated.
    if (OnRestorePageState) OnRestorePageState(AbsolutePageNo - 1);
    ApplyCachedPipelineStates();
    if (HasRunFlag(kRunSectionStarting | kRunSectionGenerating)) {
        // A subreport's section fills the page: no headers, and the band that holds it goes on where it stood.
        InitPage();
        pageStarted_ = false;
        GeneratePageBody();
        return;
    }
    GeneratePageHeaders();
    // A page that resumes in the group footers keeps its record and break values as the previous
    // page left them.
    if (currentList_ != kListGroupFooter) {
        CatchUpRecord();
        for (int i = 0; i < report_->GetGroupCount(); ++i) report_->GetGroups(i)->SyncBreakValue();
    }
    // A page resuming in the title, page header, column header or detail lists starts again at the
    // first group header. One resuming in the group headers starts at their first band, and one in
    // the footers starts at the footer that ran out of space.
    switch (currentList_) {
        case kListPageHeader:
        case kListTitle:
        case kListColumnHeader:
        case kListDetail:
            currentList_ = kListGroupHeader;
            currentBand_ = 0;
            break;
        case kListGroupHeader: currentBand_ = 0; break;
        case kListGroupFooter:
            if (!pageComplete_ && !columnar_) ResumeGroupFooters();
            break;
        default: break;
    }
    GeneratePageBody();
}

void TppEngine::InitPage() {
    // Page 1 broadcasts its start and opens the detail phase.
    if (AbsolutePageNo == 1) BroadcastEvent(this, kEventFirstPageStarts, nullptr);
    report_->DoStartPage();
    if (AbsolutePageNo == 1) IncludePhases(kPhaseDetail);
    const TppPageDef& pageDef = report_->ReportPageDef();
    SetPrintRect(pageDef.mmMarginLeft, pageDef.mmMarginTop, pageDef.mmWidth - pageDef.mmMarginRight,
                 pageDef.mmMarginTop);
    firstDetailPrinted_ = false;
    allColumnsStarted_ = false;
    columnStart_ = 0;
    CurrentColumn = 0;
    pageComplete_ = false;
    PageBandCount = 1;
    PageHoldsOnceOnlyBand = false;
    // During the first pass the count grows with the pages made: reaching page 4 with a count of 3
    // makes the count 4, and the group page numbers follow.
    if (!firstPassComplete_ && AbsolutePageNo > AbsolutePageCount) {
        AbsolutePageCount = AbsolutePageNo;
        UpdateGroupPageNumbers();
    }
    page_->FreeDrawCommands();
    DrawPage = false;
    // DrawPage is still false here, so this first publish marks the page as a calculation. EndPage
    // publishes again after the decision is made.
    SetPageProperties();
    if (OnPublishPage) OnPublishPage();
    DecideDrawPage();
    // Every band learns whether this page is drawn before it starts.
    for (int i = 0; i < report_->GetBandCount(); ++i) {
        TppBand* band = report_->GetBands(i);
        band->DrawPage = DrawPage;
        band->StartPage();
    }
}

void TppEngine::GeneratePageHeaders() {
    pageStarted_ = false;
    InitPage();
    const int savedList = currentList_;
    const int savedBand = currentBand_;
    // The page style bands run with the page header phase open only while they generate.
    if (!pageComplete_) {
        IncludePhases(kPhasePageHeader);
        GenerateBandList(kListPageStyle, 0, false);
        ExcludePhases(kPhasePageHeader);
    }
    if (HasPhase(kPhaseTitle)) {
        currentList_ = kListTitle;
        // The title stays in force until it fits: its phase is removed only if the page did not
        // fill.
        GenerateBandList(kListTitle, 0, true);
        if (!pageComplete_) ExcludePhases(kPhaseTitle);
    }
    if (!pageComplete_) {
        // The page header phase lasts until the next step to a record.
        IncludePhases(kPhasePageHeader);
        currentList_ = kListPageHeader;
        GenerateBandList(kListPageHeader, 0, false);
        // The list and band that the body resumes from are put back after the page headers have
        // used them.
        currentList_ = savedList;
        currentBand_ = savedBand;
    }
    // The left-to-right column flags start over on each page.
    std::fill(columnBegun_.begin(), columnBegun_.end(), false);
    std::fill(columnDone_.begin(), columnDone_.end(), false);
}

void TppEngine::GeneratePageBody() {
    // The first turn runs even if a section is starting; later turns stop there. The loop also
    // stops at a full page, at a stop, or past the group footer list.
    bool first = true;
    while (currentList_ <= kListGroupFooter && !pageComplete_ && !stop_ &&
           (first || !HasRunFlag(kRunSectionStarting))) {
        first = false;
        // A new or completed column begins with its headers. It then carries on with the group
        // footers it was in, or with the group headers followed by the details.
        if (columnar_ && (columnComplete_ || CurrentColumn == 0)) {
            columnComplete_ = false;
            StartColumn();
            if (currentList_ == kListGroupFooter) {
                ResumeGroupFooters();
            } else if (currentList_ == kListGroupHeader || currentList_ == kListDetail) {
                GenerateBandList(kListGroupHeader, 0, false);
                currentList_ = kListDetail;
                currentBand_ = 0;
            }
        }
        if (pageComplete_ || stop_) break;
        if (!(columnar_ && columnComplete_)) GenerateBandList(currentList_, currentBand_, true);
        if ((!columnar_ && !pageComplete_) || (columnar_ && !columnComplete_)) {
            // After the group footers, the body returns to the group headers for the next group
            // until all data is traversed; after that, the list past the footers ends the loop. A
            // list is left only if the page or column did not fill.
            currentList_ = currentList_ == kListGroupFooter && !allDataTraversed_ ? kListGroupHeader : currentList_ + 1;
            currentBand_ = 0;
        }
        report_->ProcessMessages();
    }
    if (stop_ || pageComplete_) return;
    if (allDataTraversed_) {
        currentList_ = kListSummary;
        GenerateBandList(kListSummary, 0, true);
    }
    if (pageComplete_ || stop_) return;
    // A page that did not fill ends here; a filled page has already ended.
    if (columnar_) EndColumn();
    else EndPage();
}

qint32 TppEngine::ColumnLeft(int index) const {
    const TStrings& positions = report_->ColumnPositions();
    // Without positions, columns sit side by side from the left margin: a margin of 10000 and a
    // width of 60000 put index 2 at 130000.
    if (positions.Count() == 0) return report_->ReportPageDef().mmMarginLeft + index * report_->mmColumnWidth();
    // Messages number columns from 1, so index 2 is reported as column 3.
    const QStringList column{QString::number(index + 1)};
    if (index >= positions.Count())
        report_->HandlePrintException(EPrintError(EngineTextFormat(kTextNoColumnPosition, column) + QLatin1Char('.')));
    double position = 0;
    if (!TryReadLength(positions.Strings(index), position))
        report_->HandlePrintException(
            EPrintError(EngineTextFormat(kTextColumnPositionNotANumber, column) + QLatin1Char('.')));
    // The position text is in the report's units and is converted to thousandths of a millimetre.
    return ConvertToMMThousandths(report_->Units(), kHorizontal, report_->ReportPrinter(), float(position));
}

bool TppEngine::ColumnFits(int column, qint32& left) const {
    const TppPageDef& pageDef = report_->ReportPageDef();
    // column is numbered from 1. With positions, only the left edge must lie within the right
    // margin; otherwise the whole width must. With the edge at 200000 and a width of 60000, a left
    // of 130000 fits and a left of 190000 does not.
    const qint32 rightEdge = pageDef.mmWidth - pageDef.mmMarginRight;
    left = ColumnLeft(column - 1);
    if (report_->ColumnPositions().Count() > 0) return left <= rightEdge;
    return left + report_->mmColumnWidth() <= rightEdge;
}

bool TppEngine::TitleOrSummaryWithoutRecords() const {
    return HasRunFlag(kRunTitlePrinting | kRunSummaryPrinting) && !firstDetailPrinted_;
}

void TppEngine::StartColumn() {
    // Title and summary printing do not start columns.
    if (HasRunFlag(kRunTitlePrinting | kRunSummaryPrinting)) return;
    // The first column fixes the top that all columns of the page share.
    if (CurrentColumn == 0) columnStart_ = PrintTop;
    if (CurrentColumn >= report_->Columns()) return;
    ++CurrentColumn;
    qint32 left = 0;
    // A column that does not fit adds no headers, and neither does any column once all have
    // started; CurrentColumn has still moved on.
    if (!ColumnFits(CurrentColumn, left) || allColumnsStarted_) return;
    const TppPageDef& pageDef = report_->ReportPageDef();
    SetPrintRect(left, columnStart_, pageDef.mmWidth - pageDef.mmMarginRight, columnStart_);
    // Column headers run in their own list, and the body's list and band are restored afterwards.
    const int savedList = currentList_;
    const int savedBand = currentBand_;
    report_->DoStartColumn();
    IncludePhases(kPhaseColumnHeader);
    currentList_ = kListColumnHeader;
    pageStarted_ = false;
    GenerateBandList(kListColumnHeader, 0, false);
    if (CurrentColumn == report_->Columns()) allColumnsStarted_ = true;
    currentList_ = savedList;
    currentBand_ = savedBand;
}

void TppEngine::EndColumn() {
    columnComplete_ = true;
    // The page must end after a title or summary without records, or after a header of a group
    // that starts new pages but not new columns. It must also end after a header that ran out of
    // space in a group with a page threshold and no column threshold.
    bool pageMustEnd = TitleOrSummaryWithoutRecords();
    if (const auto* header = dynamic_cast<const TppGroupHeaderBand*>(activeBand_)) {
        const TppGroup* group = header->Group();
        if (group && group->NewPage() && !group->NewColumn()) pageMustEnd = true;
        if (group && header->OutOfSpace && group->mmNewPageThreshold() != 0 && group->mmNewColumnThreshold() == 0)
            pageMustEnd = true;
    }
    qint32 left = 0;
    // With positions for only so many columns, the last of them ends the page.
    const bool lastPosition = CurrentColumn > 0 && CurrentColumn == report_->ColumnPositions().Count();
    const bool nextFits = CurrentColumn < report_->Columns() && !lastPosition && ColumnFits(CurrentColumn + 1, left);
    // The page also ends at the last column, at the data's end past the footers, when the next
    // column does not fit, or when a section is starting. The state is saved only when the page
    // ends.
    const bool endsPage = CurrentColumn == report_->Columns() ||
                          (allDataTraversed_ && currentList_ > kListGroupFooter) || !nextFits || pageMustEnd ||
                          HasRunFlag(kRunSectionStarting);
    if (endsPage) SavePageState();
    if (calcsOutOfSync_) {
        PriorRecord();
        // The next column of this page carries on without the page record putting the record back.
        advanceRecord_ = nextFits && !endsPage;
    }
    // Column footers are left out for a title or summary without records.
    if (!TitleOrSummaryWithoutRecords()) {
        IncludePhases(kPhaseColumnFooter);
        GenerateBandList(kListColumnFooter, 0, false);
        report_->DoEndColumn();
        ExcludePhases(kPhaseColumnFooter);
    }
    if (!endsPage) return;
    const TppPageDef& pageDef = report_->ReportPageDef();
    // Before the page ends, the print area spans the full width between the margins again, for the
    // page footers.
    SetPrintRect(pageDef.mmMarginLeft, PrintTop, pageDef.mmWidth - pageDef.mmMarginRight, PrintBottom);
    EndPage();
}

bool TppEngine::CountsAsPageContent(const TppCustomBand* band, int list) const {
    // Once a band has counted, the page stays started. Reprinting group headers and the page
    // header, title and column header lists never count; other bands count when they used space.
    // CheckProgress relies on this to spot an empty page.
    if (pageStarted_) return true;
    if (const auto* header = dynamic_cast<const TppGroupHeaderBand*>(band))
        if (header->Group() && header->Group()->ReprintOnSubsequentPage()) return false;
    if (list == kListPageHeader || list == kListTitle || list == kListColumnHeader) return false;
    return band->SpaceUsed > 0;
}

bool TppEngine::GenerateBandList(int list, int from, bool updateIndex) {
    return GenerateBands(bandLists_[static_cast<size_t>(list)], list, from, updateIndex);
}

bool TppEngine::GenerateBands(const std::vector<TppCustomBand*>& bands, int list, int from, bool updateIndex) {
    const int count = static_cast<int>(bands.size());
    int index = from;
    bool outOfSpace = false;
    // A band that runs out of space stays at its index and stops the loop, so the caller resumes
    // with that band.
    while (index < count && !outOfSpace && !stop_) {
        TppCustomBand* band = bands[static_cast<size_t>(index)];
        activeBand_ = band;
        // A later column starts again at the column top: the space used stays that of the longest column.
        const bool laterColumn = columnar_ && CurrentColumn > 1 && dynamic_cast<TppDetailBand*>(band);
        const qint32 rememberedBottom = PrintBottom;
        const qint32 rememberedSpace = SpaceUsed;
        if (laterColumn) SpaceUsed = 0;
        band->Generate();
        if (stop_) break;
        if (CountsAsPageContent(band, list)) pageStarted_ = true;
        if (laterColumn)
            SpaceUsed =
                PrintBottom < rememberedBottom ? rememberedBottom - PrintBottom + rememberedSpace : rememberedSpace;
        else SpaceUsed = std::max(SpaceUsed, PrintBottom);
        outOfSpace = band->OutOfSpace;
        if (outOfSpace) {
            outOfSpaceBand_ = band;
            CheckKeepTogether(band);
        }
        // lastBandGenerated_ is set only when all data is traversed and lastBand_ fitted.
        if (allDataTraversed_ && band == lastBand_ && !outOfSpace) lastBandGenerated_ = true;
        report_->ProcessMessages();
        if (!outOfSpace) ++index;
    }
    // A group header list that fits in full closes the title, page header and column header
    // phases.
    if (list == kListGroupHeader && !outOfSpace) ExcludePhases(kPhaseTitle | kPhasePageHeader | kPhaseColumnHeader);
    // Resumption points at the band that ran out of space. When all bands fitted it points at the
    // last band, or at 0 for an empty list.
    if (updateIndex) currentBand_ = index < count ? index : std::max(count - 1, 0);
    // Running out of space ends the column or page, except inside the page footers, which EndPage
    // itself generates.
    if (outOfSpace && !HasPhase(kPhasePageFooter) && !stop_) {
        if (columnar_) EndColumn();
        else EndPage();
    }
    activeBand_ = nullptr;
    return outOfSpace;
}

void TppEngine::CheckKeepTogether(TppCustomBand* band) {
    // Only detail bands, and group bands of the keep-together group or a later group, roll back.
    // With groups 0 to 2 and group 1 kept together, a full footer of group 0 does nothing, while a
    // header of group 2 rolls back.
    if (!keepTogetherGroup_) return;
    const bool detail = dynamic_cast<TppDetailBand*>(band) != nullptr;
    const auto* groupBand = dynamic_cast<TppGroupBand*>(band);
    const bool inner = groupBand && groupBand->Group() &&
                       report_->IndexOfGroup(groupBand->Group()) >= report_->IndexOfGroup(keepTogetherGroup_);
    if (!detail && !inner) return;
    keepTogetherGroup_->RollBack();
    ApplyCachedPipelineStates();
}

void TppEngine::ResumeGroupFooters() {
    const std::vector<TppCustomBand*>& footers = bandLists_[kListGroupFooter];
    if (currentBand_ >= static_cast<int>(footers.size())) return;
    auto* footer = dynamic_cast<TppGroupBand*>(footers[static_cast<size_t>(currentBand_)]);
    // The headers' break flags stay out of the reprint.
    std::vector<std::pair<TppGroupHeaderBand*, bool>> headers;
    for (TppCustomBand* band : bandLists_[kListGroupHeader])
        if (auto* header = dynamic_cast<TppGroupHeaderBand*>(band))
            headers.emplace_back(header, std::exchange(header->Generation, false));
    // Headers of groups 0 up to the footer's group are reprinted, one fewer unless that group
    // wants a header for an orphaned footer. So a footer of group 2 without that setting reprints
    // the headers of groups 0 and 1.
    int last = footer && footer->Group() ? report_->IndexOfGroup(footer->Group()) : -1;
    if (footer && footer->Group() && !footer->Group()->HeaderForOrphanedFooter()) --last;
    if (last >= 0) {
        std::vector<TppCustomBand*> reprint;
        for (int g = 0; g <= last; ++g)
            if (auto* header = dynamic_cast<TppCustomBand*>(report_->GetGroups(g)->HeaderBand()))
                reprint.push_back(header);
        GenerateBands(reprint, kListGroupHeader, 0, false);
    }
    ExcludePhases(kPhaseTitle | kPhasePageHeader | kPhaseColumnHeader);
    for (auto& [header, generation] : headers) header->Generation = generation;
    // If the reprint fills the page, the footers wait for the next one.
    if (pageComplete_) return;
    const bool outOfSpace = GenerateBandList(kListGroupFooter, currentBand_, true);
    TppGroup* lastGroup = nullptr;
    if (!footers.empty()) {
        // This is the footer where generation stopped, or the last footer when all of them fitted.
        const auto* examined = dynamic_cast<TppGroupBand*>(footers[static_cast<size_t>(currentBand_)]);
        lastGroup = examined ? examined->Group() : nullptr;
    }
    if (!outOfSpace) {
        currentList_ = allDataTraversed_ ? kListSummary : kListGroupHeader;
        currentBand_ = 0;
    }
    for (int i = 0; i < report_->GetGroupCount(); ++i) report_->GetGroups(i)->SyncBreakValue();
    if (!(lastGroup && lastGroup->NewPage())) CatchUpRecord();
}

void TppEngine::CheckProgress() {
    // A band that runs out of space on a page with no other content is remembered. If the next
    // such page is filled by the same band, the band is taller than the page and an error is
    // raised. A page with content clears the memory.
    TppCustomBand* pending = std::exchange(outOfSpaceBand_, nullptr);
    if (pageStarted_ || !pending) {
        pendingOnEmptyPage_ = nullptr;
        return;
    }
    if (pending == pendingOnEmptyPage_) report_->HandlePrintException(EPrintError(EngineText(kTextBandTallerThanPage)));
    pendingOnEmptyPage_ = pending;
}

void TppEngine::EndPage() {
    // CheckProgress runs before the page footers, which could otherwise mark the page as started.
    CheckProgress();
    pageComplete_ = true;
    if (!columnar_) SavePageState();
    lastPageGenerated_ = AbsolutePageNo;
    if (calcsOutOfSync_ && !columnar_) PriorRecord();
    report_->BandsPageEnded();
    // Page footers run once per page and never within a section.
    if (!HasPhase(kPhasePageFooter) && !HasRunFlag(kRunSectionGenerating | kRunSectionEnding)) {
        IncludePhases(kPhasePageFooter);
        GenerateBandList(kListPageFooter, 0, false);
    }
    if (OnPageEnded) OnPageEnded();
    // The first pass completes at the end of a first-pass page where the data is exhausted and the
    // last band fitted; the event fires once.
    if (HasRunFlag(kRunFirstPass) && allDataTraversed_ && lastBandGenerated_ && !firstPassComplete_) {
        firstPassComplete_ = true;
        BroadcastEvent(this, kEventFirstPassComplete, nullptr);
    }
    // On the drawn last page of a known count, the bands not meant for the last page are removed.
    if (firstPassComplete_ && AbsolutePageNo == AbsolutePageCount && DrawPage) DropLastPageBands();
    if (!HasData() && SpaceUsed > 0) CheckNoDataAtPageEnd();
    SetPageProperties();
    if (OnPublishPage) OnPublishPage();
    // CheckRequest runs after the final properties are published, so the run can end on this page.
    CheckRequest();
    BroadcastEvent(this, kEventPageSent, nullptr);
    ExcludePhases(kPhasePageFooter);
}

void TppEngine::SavePageState() {
    TppCustomReport* mainReport = report_->GetMainReport();
    // Nothing is saved once the first pass is complete, whether for this report as the main report
    // or for the main report's engine.
    if (mainReport == report_ && firstPassComplete_) return;
    if (mainReport->Engine()->FirstPassComplete()) return;
    masterState_ = CapturePipelineState(master_);
    detailState_ = CapturePipelineState(detail_);
    statesSaved_ = true;
    // The state at the end of page N is stored under N, and GeneratePage restores it for page N +
    // 1. When the main engine's page is already cached, the handler is not called.
    if (mainReport->Engine()->IsPageUncached() && OnSavePageState) OnSavePageState(AbsolutePageNo);
}

void TppEngine::SetPageProperties() {
    TppPage& page = *page_;
    page.AbsolutePageNo = AbsolutePageNo;
    page.AbsolutePageCount = AbsolutePageCount;
    if (controlGroup_) page.ControlGroupBreakNo = controlGroup_->BreakNo();
    page.DocumentName = report_->PrinterSetup()->DocumentName();
    page.FirstPage = AbsolutePageNo == 1;
    page.LanguageIndex = report_->LanguageIndex();
    page.LastPage = lastBandGenerated_ && AbsolutePageNo == AbsolutePageCount;
    page.PassSetting = report_->RunPassSetting();
    // Within a section the page keeps its earlier number and count.
    if (!HasRunFlag(kRunSectionStarting | kRunSectionGenerating | kRunSectionEnding)) {
        page.PageNo = GetPageNo();
        page.PageCount = GetPageCount();
    }
    page.PrintDateTime = PrintDateTime;
    const TppPassSettingType passSetting = report_->RunPassSetting();
    // A page is final in a one-pass report's first pass, or when it is a drawn page in a two-pass
    // report's second pass.
    page.Final = (passSetting == psOnePass && HasRunFlag(kRunFirstPass)) ||
                 (passSetting == psTwoPass && HasRunFlag(kRunSecondPass) && DrawPage);
    page.Calculation = !DrawPage;
}

void TppEngine::UpdateGroupPageNumbers() {
    if (!controlGroup_) return;
    // Outside the footers and summary, each page-resetting group starts its numbering at this page
    // if its header generated without overflow, as does any such group during the title. Every
    // page-resetting group then updates its last page.
    if (currentList_ != kListGroupFooter && currentList_ != kListSummary) {
        for (int i = 0; i < report_->GetGroupCount(); ++i) {
            TppGroup* group = report_->GetGroups(i);
            if (!group->ResetPageNo()) continue;
            const auto* header = dynamic_cast<TppGroupBand*>(group->HeaderBand());
            if ((header && header->Generation && !header->OverFlow) || HasPhase(kPhaseTitle))
                group->SetFirstPageNo(AbsolutePageNo);
        }
    }
    for (int i = 0; i < report_->GetGroupCount(); ++i)
        if (report_->GetGroups(i)->ResetPageNo()) report_->GetGroups(i)->UpdateLastPage();
}

void TppEngine::DropLastPageBands() {
    // Page bands that skip the last page leave it now that it is known; the body closes their gap.
    std::vector<TppDrawCommand*> dropped;
    qint32 headerSpace = 0;
    // headerSpace is the largest space used by the page header bands visited so far. Commands of a
    // band that skips the last page are collected, and the other commands, except title, footer
    // and column footer ones, move up by headerSpace.
    for (TppCustomBand* band : bandLists_[kListPageHeader]) {
        headerSpace = std::max(headerSpace, band->SpaceUsed);
        const auto* pageBand = dynamic_cast<TppPageBand*>(band);
        if (!pageBand || pageBand->PrintOnLastPage()) continue;
        for (int i = 0; i < page_->GetDrawCommandCount(); ++i) {
            TppDrawCommand* command = page_->GetDrawCommand(i);
            if (command->SourceBand == band) dropped.push_back(command);
            else if (!dynamic_cast<TppTitleBand*>(command->SourceBand) &&
                     !dynamic_cast<TppFooterBand*>(command->SourceBand) &&
                     !dynamic_cast<TppColumnFooterBand*>(command->SourceBand))
                command->Top -= headerSpace;
        }
    }
    qint32 footerSpace = 0;
    for (TppCustomBand* band : bandLists_[kListPageFooter]) {
        // footerSpace takes a band's used space when that exceeds the current value, and otherwise
        // the band's height. Column footer commands move down by it for each footer band that
        // skips the last page.
        footerSpace = band->SpaceUsed > footerSpace ? band->SpaceUsed : band->mmHeight();
        const auto* pageBand = dynamic_cast<TppPageBand*>(band);
        if (!pageBand || pageBand->PrintOnLastPage()) continue;
        for (int i = 0; i < page_->GetDrawCommandCount(); ++i) {
            TppDrawCommand* command = page_->GetDrawCommand(i);
            if (command->SourceBand == band) dropped.push_back(command);
            else if (dynamic_cast<TppColumnFooterBand*>(command->SourceBand)) command->Top += footerSpace;
        }
    }
    // Commands are collected during both scans and freed only after both are done.
    for (TppDrawCommand* command : dropped) command->Free();
}
