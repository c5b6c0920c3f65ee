// TppGroup: a break level of a report: the break value it watches, its header and footer bands, its page and
// column rules, its page numbers and the keep-together snapshot it can roll back to.
#pragma once

#include "reportengine/core/ReportLink.h"
#include "reportengine/core/ppCache.h"
#include "reportengine/core/ppEventIds.h"
#include "reportengine/core/ppOutlineSettings.h"
#include "reportengine/core/ppRTTITable.h"

#include <functional>

class TppBand;
class TppComponent;
class TppDataPipeline;
class TppDataPipelineList;

class TppGroup : public TppCacheable, public IppOutlineParticipant {
    REPORTENGINE_CLASS(TppGroup)
public:
    using TNotifyEvent = std::function<void(reportengine::EngineObject* Sender)>;
    static constexpr int kCacheRecordSize = 24;

    explicit TppGroup(reportengine::EngineComponent* owner);

    reportengine::ReportLink* Report() const { return report_; }
    void SetReport(reportengine::ReportLink* report);
    TppBand* HeaderBand() const { return headerBand_; }
    TppBand* FooterBand() const { return footerBand_; }
    void SetHeaderBand(TppBand* band);
    void SetFooterBand(TppBand* band);
    int GetGroupIndex() const { return report_ ? report_->IndexOfGroup(this) : -1; }

    // ---- the break
    TppBreakType BreakType() const { return breakType_; }
    // Only while the group has a report that is not printing.
    void SetBreakType(TppBreakType value);
    const QString& BreakName() const { return breakName_; }
    void SetBreakName(const QString& value);
    // For btCustomField, the component named by BreakName; none for btDataField.
    TppComponent* GetBreakComponent();
    // The value the break is seen in: from the break component, then OnGetBreakValue, then event 31.
    QString GetBreakValue();
    // A value that differs from the last one (case counts) starts a break.
    void CheckBreak();
    void StartBreak();
    void InitBreakValue();
    void SyncBreakValue();
    const QString& BreakValue() const { return breakValue_; }
    const QString& PriorValue() const { return priorValue_; }
    bool Breaking() const { return breaking_; }
    void SetBreaking(bool value) { breaking_ = value; }
    int BreakNo() const { return breakNo_; }
    void SetBreakNo(int value) { breakNo_ = value; }
    void EndBreak();

    // ---- the pipeline of the break field
    TppDataPipeline* DataPipeline() const { return dataPipeline_; }
    void SetDataPipeline(TppDataPipeline* value);
    QString DataPipelineName;
    void ResolvePipelineReferences(TppDataPipelineList* aList);
    void ReplacePipeline(TppDataPipeline* aNewPipeline, const QString& aOldUserName);
    void RenameBreakField(const QString& aOldName, const QString& aNewName);
    void RenameBreakComponent(const QString& aOldName, const QString& aNewName);
    // EngineText 331, the group's index and what it breaks on; empty without report.
    QString GetDescription();

    // ---- page numbers within an occurrence
    int FirstPageNo() const { return firstPageNo_; }
    int LastPageNo() const { return lastPageNo_; }
    void SetFirstPageNo(int value) { firstPageNo_ = value; }
    int FirstColumn() const { return firstColumn_; }
    void SetFirstColumn(int value) { firstColumn_ = value; }
    bool IsFirstPage() const;
    int GetPageNo() const;
    int GetPageCount() const { return lastPageNo_ - firstPageNo_ + 1; }
    // The current page ends the occurrence so far: every cached page of the occurrence learns its last page.
    void UpdateLastPage();
    virtual void ResetBreakState();

    // ---- rules: KeepTogether excludes NewPage and NewColumn
    bool KeepTogether() const { return keepTogether_; }
    void SetKeepTogether(bool value);
    bool NewPage() const { return newPage_; }
    void SetNewPage(bool value);
    bool NewColumn() const { return newColumn_; }
    void SetNewColumn(bool value);
    bool HeaderForOrphanedFooter() const { return headerForOrphanedFooter_; }
    void SetHeaderForOrphanedFooter(bool value);
    bool ReprintOnSubsequentPage() const { return reprintOnSubsequentPage_; }
    void SetReprintOnSubsequentPage(bool value);
    bool ReprintOnSubsequentColumn() const { return reprintOnSubsequentColumn_; }
    void SetReprintOnSubsequentColumn(bool value);
    bool ResetPageNo() const { return resetPageNo_; }
    void SetResetPageNo(bool value);
    // In Units; stored in thousandths of a millimetre.
    float NewPageThreshold() const;
    void SetNewPageThreshold(float value);
    float NewColumnThreshold() const;
    void SetNewColumnThreshold(float value);
    qint32 mmNewPageThreshold() const { return mmNewPageThreshold_; }
    qint32 mmNewColumnThreshold() const { return mmNewColumnThreshold_; }
    TppUnitType Units() const { return units_; }
    void SetUnits(TppUnitType value) { units_ = value; }

    // ---- keep together
    bool KeptTogether() const { return keptTogether_; }
    void PrepareKeepTogether();
    void ResetKeepTogetherCache();
    void SaveKeepTogetherState();
    // Back to the state the occurrence started in, once per occurrence.
    virtual void RollBack();
    TppCacheManager* KeepTogetherCache() const { return cacheManager_; }
    TppPage* KeepTogetherPage() const { return keepTogetherPage_.get(); }

    // ---- events
    void DoAfterGroupBreak();
    void DoBeforeGroupBreak();
    void DoBeforeHeader();
    void DoBeforeFooter();
    TNotifyEvent AfterGroupBreak, BeforeGroupBreak;
    TppGetBreakValueEvent OnGetBreakValue;

    virtual void InitGeneration() {}
    virtual void ConvertVersion(int aVersion);
    // What older definitions held.
    QString OldFieldName;
    bool OldReprintOnSubsequent = false;
    float OldThreshold = 0;

    // Streaming: the header band, then the footer band; the report encloses the group, whose pipeline name
    // is learnt before its properties are read.
    void GetChildren(const std::function<void(reportengine::EngineComponent*)>& proc,
                     reportengine::EngineComponent* root) override;
    void DefineProperties(reportengine::Filer& filer) override;
    void ReadState(reportengine::ComponentReader& reader) override;
    reportengine::EngineComponent* GetParentComponent() const override;
    void SetParentComponent(reportengine::EngineComponent* parent) override;

    void SaveToCache(int aPageNo) override;
    void RestoreFromCache(int aPageNo) override;
    void CacheDumped(int aPageCount) override;
    void Notify(TppCommunicator* aCommunicator, int aOperation) override;

    // ---- the outline: a node for each break, nested in the report's node
    TppOutlineSettings* OutlineSettings() const { return outlineSettings_.get(); }
    // Copies the settings.
    void SetOutlineSettings(TppOutlineSettings* value);
    // The next group of the report; none for the last.
    std::vector<IppOutlineParticipant*> GetOutlineChildren() override;
    const reportengine::EngineClass* GetNodeCreatorClass() const override;
    TppOutlineSettings* GetOutlineSettings() override { return outlineSettings_.get(); }
    void OutlineSettingsChanged() override { ResetReport(); }

protected:
    ~TppGroup() override;
    void Dismantle() override;

private:
    struct CacheRecord;
    CacheRecord MakeRecord() const;
    void ResetReport();
    void ReplaceBand(TppBand*& field, TppBand* band);
    bool IsReadingOrLoading() const { return ComponentState() & (reportengine::csReading | reportengine::csLoading); }
    bool IsKeepTogetherGroup() const { return report_ && report_->KeepTogetherGroup() == this; }

    reportengine::ReportLink* report_ = nullptr;
    TppDataPipeline* dataPipeline_ = nullptr;
    TppBand* headerBand_ = nullptr;
    TppBand* footerBand_ = nullptr;
    TppComponent* breakComponent_ = nullptr;
    bool searchBreakComponent_ = true;
    TppBreakType breakType_ = btDataField;
    QString breakName_;
    QString breakValue_;
    QString priorValue_;
    bool breaking_ = false;
    int breakNo_ = 0;
    int firstColumn_ = 0;
    int firstPageNo_ = 0;
    int lastPageNo_ = 0;
    bool keepTogether_ = false;
    bool keptTogether_ = false;
    bool newColumn_ = false;
    bool newPage_ = false;
    bool headerForOrphanedFooter_ = true;
    bool reprintOnSubsequentColumn_ = true;
    bool reprintOnSubsequentPage_ = true;
    bool resetPageNo_ = false;
    qint32 mmNewColumnThreshold_ = 0;
    qint32 mmNewPageThreshold_ = 0;
    TppUnitType units_ = utScreenPixels;
    TppCacheManager* cacheManager_ = nullptr;
    reportengine::EnginePtr<TppPage> keepTogetherPage_;
    bool resettingKeepTogether_ = false;
    reportengine::EnginePtr<TppOutlineSettings> outlineSettings_;
};

// The names the class unit describes for groups, beyond the cacheable's.
class TraTppGroupRTTI : public TraTableDescription<TraTppGroupRTTI, TraTppCacheableRTTI, TppGroup> {
public:
    void GetPropList(const reportengine::EngineClass& cls, QStringList& list) const override;
    static const reportengine::DescriptionTable<TppGroup>& Table();
};
