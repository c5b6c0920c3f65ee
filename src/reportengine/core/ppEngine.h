// TppCustomEngine and TppEngine: the page generator of a report: the page being filled, the page numbers, the
// print rectangle, the run flags and band phases, the record walk, page requests and passes, and the hooks
// through which the report caches and publishes its pages.
#pragma once

#include "reportengine/core/ppCache.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppEventIds.h"

#include <array>
#include <functional>
#include <vector>

class TppCustomBand;
class TppCustomNoDataDialog;
class TppCustomReport;
class TppDrawText;
class TppGroup;
class TppPage;
class TppPageRequest;

namespace reportengine {
// The engine's run flags.
enum EngineRunFlag : quint16 {
    kRunPrepared = 1 << 0,
    kRunFirstPass = 1 << 1,
    kRunSecondPass = 1 << 2,
    kRunNoData = 1 << 3,
    kRunTitlePrinting = 1 << 4,
    kRunSummaryPrinting = 1 << 5,
    kRunSectionStarting = 1 << 6,
    kRunSectionGenerating = 1 << 7,
    kRunSectionEnding = 1 << 8
};
}  // namespace reportengine

class TppCustomEngine : public TppCacheable {
    REPORTENGINE_CLASS(TppCustomEngine)
public:
    using THook = std::function<void()>;

    explicit TppCustomEngine(TppCustomReport* report);

    TppCustomReport* Report() const { return report_; }
    TppPage* GetPage() const { return page_.get(); }
    int AbsolutePageNo = 0;
    int AbsolutePageCount = 0;
    int CurrentColumn = 0;
    bool DrawPage = false;
    double PrintDateTime = 0.0;
    int PageBandCount = 0;
    // A band that does not come back on every page (page header and footer, column header and footer, page
    // style) has printed on this page: only then can a new page let a band reach a print position above it.
    bool PageHoldsOnceOnlyBand = false;
    int ReportBandCount = 0;
    qint32 SpaceUsed = 0;
    bool Printing() const { return printing_; }
    void SetPrinting(bool value) { printing_ = value; }
    bool Stopped() const { return stop_; }
    void SetStop(bool value) { stop_ = value; }
    bool GenerateComplete() const { return generateComplete_; }
    bool FirstPassComplete() const { return firstPassComplete_; }
    bool AllDataTraversed() const { return allDataTraversed_; }
    bool LastBandGenerated() const { return lastBandGenerated_; }
    bool HasRunFlag(quint16 flag) const { return (runFlags_ & flag) != 0; }
    void IncludeRunFlags(quint16 flags) { runFlags_ |= flags; }
    void ExcludeRunFlags(quint16 flags) { runFlags_ &= quint16(~flags); }
    bool HasPhase(int phases) const { return (phases_ & phases) != 0; }
    void IncludePhases(int phases) { phases_ |= phases; }
    void ExcludePhases(int phases) { phases_ &= ~phases; }
    TppGroup* KeepTogetherGroup() const { return keepTogetherGroup_; }
    TppGroup* ControlGroup() const { return controlGroup_; }
    bool HasPageContent() const { return pageStarted_; }
    void SetHasPageContent(bool value) { pageStarted_ = value; }
    bool FirstDetailPrinted() const { return firstDetailPrinted_; }
    void SetFirstDetailPrinted(bool value) { firstDetailPrinted_ = value; }
    // The first group's footer owes a step to the next record.
    void SetAdvanceRecord(bool value) { advanceRecord_ = value; }

    // ---- the print rectangle: left and right of the column, top where the next band starts
    qint32 PrintLeft = 0, PrintTop = 0, PrintRight = 0, PrintBottom = 0;
    void SetPrintRect(qint32 left, qint32 top, qint32 right, qint32 bottom);

    // Page number and count as the user sees them: within the control group's pages while it rules.
    int GetPageNo() const;
    int GetPageCount() const;
    // The last page whose starting state the report's cache holds.
    int LastCachedPage() const;
    bool IsNextPageUncached() const;
    bool IsPageUncached() const;
    // The lowest point a body band may reach: above the page and column footers.
    virtual qint32 GetPageBottom() const = 0;
    // No further records are read.
    virtual void MarkDataExhausted();
    // Generation ends after the current page.
    virtual void FinishReport();
    // Unless printing: the generated pages and the run's state are dropped.
    virtual void ForgetPages();
    // The run continues after page count (which must still have its starting state cached); 0 starts it over.
    virtual void SetPageTotal(int count);
    // A subreport's child report knows its final page count from an earlier pass; a run prepared from scratch
    // keeps it.
    void HandOverPassState(bool firstPassComplete, int absolutePageCount);
    virtual void ServePageRequest(TppPageRequest* aPageRequest) = 0;
    virtual void CatchUpRecord() = 0;
    virtual void StepToNextRecord() = 0;
    virtual void ApplyCachedPipelineStates() = 0;
    virtual void ClosePipelines() = 0;

    // ---- the report's hooks
    THook OnPageEnded;
    THook OnPublishPage;
    std::function<int()> OnGetLastCachedPage;
    THook OnResetPageCache;
    std::function<void(int aPageNo)> OnRestorePageState;
    std::function<void(int aPageNo)> OnSavePageState;

protected:
    ~TppCustomEngine() override;

    TppCustomReport* report_;
    reportengine::EnginePtr<TppPage> page_;
    bool printing_ = false;
    bool stop_ = false;
    bool generateComplete_ = false;
    bool firstPassComplete_ = false;
    bool passStateHandedOver_ = false;
    bool allDataTraversed_ = false;
    bool lastBandGenerated_ = false;
    bool advanceRecord_ = false;
    bool calcsOutOfSync_ = false;
    bool checkForGroupBreaks_ = false;
    bool firstDetailPrinted_ = false;
    bool pageStarted_ = false;
    quint16 runFlags_ = 0;
    int phases_ = 0;
    TppGroup* controlGroup_ = nullptr;
    TppGroup* keepTogetherGroup_ = nullptr;
};

class TppEngine : public TppCustomEngine {
    REPORTENGINE_CLASS(TppEngine)
public:
    explicit TppEngine(TppCustomReport* report);

    // The band lists, in the order the generator files the bands.
    enum BandList : int {
        kListPageStyle,
        kListPageHeader,
        kListTitle,
        kListColumnHeader,
        kListGroupHeader,
        kListDetail,
        kListGroupFooter,
        kListSummary,
        kListColumnFooter,
        kListPageFooter,
        kListCount
    };

    qint32 GetPageBottom() const override;
    void ServePageRequest(TppPageRequest* aPageRequest) override;
    // Computes, without drawing them, up to `pages` pages after the last one whose starting state the cache holds,
    // stopping at the report's last page; answers whether the page count is known. Nothing while a request is
    // served. It lets a preview that showed its first pages learn the count a slice at a time.
    bool CalculateAhead(int pages);
    void ForgetPages() override;
    void SetPageTotal(int count) override;
    void CatchUpRecord() override;
    void StepToNextRecord() override;
    void ApplyCachedPipelineStates() override;
    void ClosePipelines() override;
    TppCustomBand* GetActiveBand() const { return activeBand_; }
    int GetActiveBandList() const { return currentList_; }
    const std::vector<TppCustomBand*>& GetBandList(int list) const { return bandLists_[static_cast<size_t>(list)]; }

    // ---- columns
    // Column index (from 0)'s left edge: at the report's column positions when it has them, else the columns
    // follow each other at ColumnWidth. A column beyond the positions, or a position that is no number, stops
    // the report.
    qint32 ColumnLeft(int index) const;
    // Left-to-right traversal: whether column index (from 0) has begun, or has had its column footer, on the page.
    bool GetColumnBegun(int index) const { return FlagOf(columnBegun_, index); }
    bool GetColumnDone(int index) const { return FlagOf(columnDone_, index); }
    void SetColumnBegun(int index, bool value) { SetFlagOf(columnBegun_, index, value); }
    void SetColumnDone(int index, bool value) { SetFlagOf(columnDone_, index, value); }

    void SaveToCache(int aPageNo) override;
    void RestoreFromCache(int aPageNo) override;
    void CacheDumped(int aPageCount) override;
    void Notify(TppCommunicator* aCommunicator, int aOperation) override;

protected:
    ~TppEngine() override;
    void Dismantle() override;

private:
    // A pipeline's position, kept per page so that any page can be generated again alone.
    struct PipelineState {
        bool noRecords = false;
        bool atLast = false;
        bool atFirst = false;
        bool bookmarked = false;
        TppBookmark bookmark;
        int traversalCount = 0;
        int recordNo = 0;
    };
    struct CacheRecord;

    // ---- requests and passes
    // A request served in the first pass of a two-pass report, without the whole pass before it (PagesOnDemand).
    bool ServedOnDemand(TppPageSettingType setting) const;
    void GeneratePages();
    void PrepareGeneration();
    void StartPass();
    void CheckPassEnd();
    void ChooseFirstPage();
    void ChooseNextPage();
    int AdjustedSinglePage(int page) const;
    bool NextListedPage();
    bool ReadListedPage(int index);
    void CheckRequest();
    void DecideDrawPage();

    // ---- pages
    void SortBands();
    void ChooseGroups();
    void GeneratePage();
    void InitPage();
    void GeneratePageHeaders();
    void GeneratePageBody();
    // Generates list from band index `from` and answers whether a band ran out of space.
    bool GenerateBandList(int list, int from, bool updateIndex);
    bool GenerateBands(const std::vector<TppCustomBand*>& bands, int list, int from, bool updateIndex);
    bool CountsAsPageContent(const TppCustomBand* band, int list) const;
    void CheckKeepTogether(TppCustomBand* band);
    void ResumeGroupFooters();
    void EndPage();
    void StartColumn();
    void EndColumn();
    // Column c (from 1) fits beside the ones before it; its left edge is given back.
    bool ColumnFits(int column, qint32& left) const;
    static bool FlagOf(const std::vector<bool>& flags, int index) {
        return index >= 0 && index < static_cast<int>(flags.size()) && flags[static_cast<size_t>(index)];
    }
    static void SetFlagOf(std::vector<bool>& flags, int index, bool value) {
        if (index >= 0 && index < static_cast<int>(flags.size())) flags[static_cast<size_t>(index)] = value;
    }
    bool TitleOrSummaryWithoutRecords() const;
    // Stops a run whose pages place nothing while the same band waits.
    void CheckProgress();
    void SavePageState();
    void SetPageProperties();
    void UpdateGroupPageNumbers();
    void DropLastPageBands();

    // ---- records
    void OpenPipelines();
    void OpenPipeline(TppDataPipeline* pipeline);
    bool HasData() const;
    void NextRecord();
    // Moves the detail on; false when it was, or now is, past its master record's last detail.
    bool MoveDetail();
    void PriorRecord();
    static void StepBack(TppDataPipeline* pipeline);
    void CheckGroupBreaks(TppDataPipeline* pipeline);
    void BreakGroups();
    void NotifyTraversal();
    PipelineState CapturePipelineState(TppDataPipeline* pipeline) const;
    static void ApplyPipelineState(TppDataPipeline* pipeline, const PipelineState& state);
    TppDataPipeline* DetailBandPipeline() const;
    void ForgetPipeline(TppDataPipeline* pipeline);

    // ---- no data
    void CheckNoDataAtRunStart();
    void CheckNoDataAtPageEnd();
    TppDrawText* MakeNoDataMessage() const;
    // The registered no-data form, given the report, its language and icon; none when no form is registered.
    TppCustomNoDataDialog* CreateNoDataDialog() const;
    // Shows the dialog modally when asked to, then frees it.
    static void ShowNoDataDialog(TppCustomNoDataDialog* dialog, bool showDialog);

    std::array<std::vector<TppCustomBand*>, kListCount> bandLists_;
    int currentList_ = kListTitle;
    int currentBand_ = 0;
    TppCustomBand* activeBand_ = nullptr;
    TppCustomBand* lastBand_ = nullptr;
    TppDataPipeline* master_ = nullptr;
    TppDataPipeline* detail_ = nullptr;
    bool masterDetail_ = false;
    bool traversedMaster_ = false;
    bool traversedDetail_ = false;
    int lowestBreakingGroup_ = 0;
    reportengine::EnginePtr<TppPageRequest> request_;
    int listIndex_ = 0;
    bool pageComplete_ = false;
    // The report prints its records down columns, which the engine places itself.
    bool columnar_ = false;
    bool columnComplete_ = false;
    bool allColumnsStarted_ = false;
    qint32 columnStart_ = 0;
    std::vector<bool> columnBegun_, columnDone_;
    int lastPageGenerated_ = 0;
    // CalculateAhead runs: no page is drawn and no event is handled meanwhile.
    bool calculating_ = false;
    bool firstPassStarted_ = false;
    bool firstPassEnded_ = false;
    bool secondPassStarted_ = false;
    bool secondPassEnded_ = false;
    bool mainReportStarted_ = false;
    PipelineState masterState_, detailState_;
    bool statesSaved_ = false;
    bool statesRead_ = false;
    // The bookmarks the page records name, by their number in the record. The page cache and a kept-together
    // group's snapshot both keep records of the engine, so a cache that drops its records frees only the
    // bookmarks those name, and their places are taken again.
    struct KeptBookmark {
        TppBookmark bookmark;
        bool kept = false;
    };
    std::vector<KeptBookmark> bookmarks_;
    std::vector<size_t> freeBookmarks_;
    void ForgetBookmarks();
    // The message a page without data shows.
    TppDrawText* noDataMessage_ = nullptr;
    // The band that ran out of space on the page being ended, and the one that ended the last page without
    // any body: the same band twice in a row can never fit.
    TppCustomBand* outOfSpaceBand_ = nullptr;
    TppCustomBand* pendingOnEmptyPage_ = nullptr;
};
