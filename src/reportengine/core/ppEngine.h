// TppCustomEngine and TppEngine: the page generator of a report: the page being filled, the page numbers, the
// print rectangle, the run flags and band phases, and the hooks through which the report caches and publishes.
#pragma once

#include "reportengine/core/ppCache.h"

#include <functional>

class TppCustomReport;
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
    int ReportBandCount = 0;
    int SpaceUsed = 0;
    bool Printing() const { return printing_; }
    void SetPrinting(bool value) { printing_ = value; }
    bool Stopped() const { return stop_; }
    void SetStop(bool value) { stop_ = value; }
    bool GenerateComplete() const { return generateComplete_; }
    bool FirstPassComplete() const { return firstPassComplete_; }
    bool HasRunFlag(quint16 flag) const { return (runFlags_ & flag) != 0; }
    void IncludeRunFlags(quint16 flags) { runFlags_ |= flags; }
    void ExcludeRunFlags(quint16 flags) { runFlags_ &= quint16(~flags); }
    bool HasPhase(int phases) const { return (phases_ & phases) != 0; }
    int Phases() const { return phases_; }
    void IncludePhases(int phases) { phases_ |= phases; }
    void ExcludePhases(int phases) { phases_ &= ~phases; }
    TppGroup* KeepTogetherGroup() const { return keepTogetherGroup_; }
    TppGroup* ControlGroup() const { return controlGroup_; }

    // ---- the print rectangle: left and right of the column, top where the next band starts
    qint32 PrintLeft = 0, PrintTop = 0, PrintRight = 0, PrintBottom = 0;
    void SetPrintRect(qint32 left, qint32 top, qint32 right, qint32 bottom);

    // Page number and count as the user sees them: within the control group's pages while it rules.
    int GetPageNo() const;
    int GetPageCount() const;
    bool IsNextPageUncached() const;
    bool IsPageUncached() const;
    // No further records are read.
    virtual void MarkDataExhausted();
    // Generation ends after the current page.
    virtual void FinishReport();
    // Unless printing: the generated pages and the run's state are dropped.
    virtual void ForgetPages();

    // ---- the report's hooks
    THook OnPageEnded;
    THook OnPublishPage;
    std::function<int()> OnGetLastCachedPage;
    THook OnResetPageCache;
    std::function<void(int aPageNo)> OnRestorePageState;
    std::function<void(int aPageNo)> OnSavePageState;

protected:
    ~TppCustomEngine() override;
    int LastCachedPage() const;

    TppCustomReport* report_;
    reportengine::EnginePtr<TppPage> page_;
    bool printing_ = false;
    bool stop_ = false;
    bool generateComplete_ = false;
    bool firstPassComplete_ = false;
    bool allDataTraversed_ = false;
    bool lastBandGenerated_ = false;
    quint16 runFlags_ = 0;
    int phases_ = 0;
    TppGroup* controlGroup_ = nullptr;
    TppGroup* keepTogetherGroup_ = nullptr;
};

class TppEngine : public TppCustomEngine {
    REPORTENGINE_CLASS(TppEngine)
public:
    explicit TppEngine(TppCustomReport* report) : TppCustomEngine(report) {}

protected:
    ~TppEngine() override = default;
};
