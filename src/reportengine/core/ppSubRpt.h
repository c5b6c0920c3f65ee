// TppSubReport: a stretchable that holds a whole child report and prints it inside its band's report: as a child
// (the child's pages flow into the band, continuing on the next pages), as a section (on whole pages of their own
// between the parent's bands, optionally numbered from 1) or fixed (one child page in the component's rectangle).
// A child or fixed subreport may be a drill-down: collapsed until its drill-down component is clicked for a record.
#pragma once

#include "reportengine/core/ppOutlineSettings.h"
#include "reportengine/core/ppStretchable.h"

#include <QStringList>
#include <optional>

class TppCacheManager;
class TppChildReport;
class TppCustomReport;
class TppEngine;
class TppPrinterDevice;
class TppReport;

class TppSubReport : public TppStretchable, public IppOutlineParticipant {
    REPORTENGINE_CLASS(TppSubReport)
public:
    explicit TppSubReport(reportengine::EngineComponent* owner);

    // ---- the child report
    TppChildReport* Report() const { return report_; }
    // Detaches the previous child report (its pages dropped, no parent report) and links this one.
    void SetReport(TppChildReport* value);
    // Called by a child report that leaves this subreport.
    void ReportDetached(TppChildReport* child);
    // Makes the child report when there is none yet, from the master report's printer setup and the
    // subreport's units and pipeline, with the default bands of the behaviour.
    void CreateReport(TppCustomReport* masterReport);
    void AttachToReport();

    // ---- properties
    TppPrintBehaviorType PrintBehavior() const { return printBehavior_; }
    void SetPrintBehavior(TppPrintBehaviorType value);
    TppComponent* DrillDownComponent() const;
    // Only a child subreport takes one; another subreport of the band that used the same component loses it.
    void SetDrillDownComponent(TppComponent* value);
    bool ExpandAll() const { return expandAll_; }
    void SetExpandAll(bool value);
    bool NewPrintJob() const { return newPrintJob_; }
    void SetNewPrintJob(bool value);
    bool ParentPrinterSetup() const { return parentPrinterSetup_; }
    void SetParentPrinterSetup(bool value);
    // The subreport is copying its parent's printer setup into the child report.
    bool AssigningPrinterSetup() const { return assigningSetup_; }
    bool ResetPageNo() const { return resetPageNo_; }
    // Only a section numbers its pages apart.
    void SetResetPageNo(bool value);
    bool TraverseAllData() const { return traverseAllData_; }
    void SetTraverseAllData(bool value) { traverseAllData_ = value; }
    TppOutlineSettings* OutlineSettings() const { return outlineSettings_.get(); }
    void SetOutlineSettings(TppOutlineSettings* value) { outlineSettings_->Assign(value); }
    // The child report's pipeline once there is a child report.
    TppDataPipeline* GetDataPipeline() const override;
    void SetDataPipeline(TppDataPipeline* value) override;
    void SetParentWidth(bool value) override;
    void SetShiftRelativeTo(TppStretchable* value) override;
    void SetRegion(TppComponent* region) override;
    void SetBand(TppBand* band) override;
    // "<user name>: <pipeline's user name>", or "No Data Pipeline Assigned" after the colon.
    QString GetCaption() override;
    bool SupportsColor() const override { return false; }
    bool SupportsFontColor() const override { return false; }
    bool CanDrillDown() const override { return false; }

    // ---- drill-down
    bool IsDrillDown() const;
    bool IsExpanded() const;
    const QStringList& Expansions() const { return expansions_; }
    // How many times the child report completed inside this subreport since generation started.
    int PrintCount() const { return printCount_; }
    // The report whose band holds the subreport.
    TppCustomReport* BandReport() const;
    // Empty on the main report; else each enclosing subreport's count in eight places and "|", innermost first.
    QString CurrentReportKey() const;
    QString CurrentExpansionKey() const;

    // ---- generation
    // A section places nothing on its band; the other behaviours print as stretchables.
    void Print() override;
    void StartGeneration() override;
    void EndGeneration() override;
    void InitGeneration() override;
    void ResetOverFlow() override;
    void ClearDrawComponent() override;
    // The child page's commands, moved onto the parent page at the component's place.
    void CreateDrawCommand(TppPage* aPage) override;
    // A section that just ended takes the rest of its band's page, so that the parent continues on a new one.
    bool TakesRestOfPage() const override;
    // A child report continuing on the page takes back its state from the end of the page before.
    void RestoreFromCache(int aPageNo) override;
    void EventNotify(TppCommunicator* aCommunicator, int aEventId, TraParamList* aParams) override;
    void Notify(TppCommunicator* aCommunicator, int aOperation) override;
    void ChangeOwner(reportengine::EngineComponent* newOwner) override;
    void GetDataPipelines(std::vector<TppDataPipeline*>& aList) override;

    // ---- outline
    std::vector<IppOutlineParticipant*> GetOutlineChildren() override;
    IppOutlineParticipant* GetOutlineParent() override;
    const reportengine::EngineClass* GetNodeCreatorClass() const override;
    TppOutlineSettings* GetOutlineSettings() override { return outlineSettings_.get(); }
    bool IsUnexpandedDrillDown() const override { return IsDrillDown() && !expandAll_; }
    void OutlineSettingsChanged() override;
    // The child report speaks the band's report's language.
    void LanguageChanged() override;

    // ---- streams (ppSubRptStream.cpp)
    void DefineProperties(reportengine::Filer& filer) override;

protected:
    ~TppSubReport() override;
    void Dismantle() override;
    void PrintContent() override;
    static constexpr int kSubReportRecordSize = 48;
    void SaveContentState(quint8* record) const override;
    void RestoreContentState(const quint8* record) override;

private:
    TppCustomReport* MainReport() const;
    TppEngine* ParentEngine() const;
    TppEngine* ChildEngine() const;
    void ApplyDefaultBands();
    void ResetChildEngine();
    // The child engine generates the child report's current page, with this subreport's hooks.
    void GenerateChildPage();
    void PrintChild();
    // A drill-down that is not expanded for the record prints nothing and takes no room.
    void PrintCollapsed();
    void PrintFixed();
    void PrintSection();
    // The main report's last page whose starting state is cached.
    int MainLastCachedPage() const;
    // The section's counts so far reach the records of its earlier pages, so that any of them generated again
    // shows the section's count.
    void WriteBackSectionCounts();
    // Run flags of a section, on the band's report's engine and, for the main section, on every report above.
    void IncludeSectionFlags(quint16 flags);
    void ExcludeSectionFlags(quint16 flags);
    // Every component of the band is a section subreport.
    bool SectionOnlyBand() const;
    // The main report's page takes the child's page, numbered as the section says.
    void CopySectionPage();
    // A section with NewPrintJob, printed on the printer, prints as a job of its own.
    void StartSectionJob();
    void EndSectionJob();
    // Listening to the drill-down component numbers its draw commands and makes them clickable.
    void InstallDrillDownHandlers();
    void RemoveDrillDownHandlers();
    void DrillDownClicked(TppDrawCommand* command);
    // A two-pass main report starts over; a one-pass one generates again from the clicked page.
    void RegenerateMainReport(TppDrawCommand* clicked);

    TppChildReport* report_ = nullptr;
    TppPrintBehaviorType printBehavior_ = pbChild;
    mutable TppComponent* drillDownComponent_ = nullptr;
    bool drillDownHandlersInstalled_ = false;
    bool expandAll_ = false;
    bool newPrintJob_ = false;
    bool parentPrinterSetup_ = true;
    bool resetPageNo_ = true;
    bool traverseAllData_ = false;
    reportengine::EnginePtr<TppOutlineSettings> outlineSettings_;
    QStringList expansions_;

    // Generation state; the page record holds the part that must survive a regenerated page.
    int printCount_ = 0;
    bool started_ = false;
    bool completed_ = false;
    bool alreadyPageBroken_ = false;
    bool firstPassCompleted_ = false;
    int reportPageNo_ = 1;
    int absolutePageCount_ = 0;
    int lastCachedPage_ = 0;
    bool pageGenerated_ = false;
    bool keepTogetherRetry_ = false;
    bool reportGenerated_ = false;
    bool sectionEnded_ = false;
    qint32 savedStopPosition_ = 0;
    bool assigningSetup_ = false;
    // The engine whose page-sent event ends a section.
    TppEngine* listenedEngine_ = nullptr;
    // The child report's generation state at the end of each parent page it continues from; owned by the child.
    TppCacheManager* childCache_ = nullptr;
    // The separate job's printer device while a section prints as a job of its own.
    TppPrinterDevice* sectionDevice_ = nullptr;
};

// Adds the print counter, the keys, the expansions, the behaviour switches and the child report by name.
class TraTppSubReportRTTI : public TraTableDescription<TraTppSubReportRTTI, TraTppStretchableRTTI, TppSubReport> {
public:
    static const reportengine::DescriptionTable<TppSubReport>& Table();
    void GetPropList(const reportengine::EngineClass& cls, QStringList& list) const override;
    bool GetPropRec(const reportengine::EngineClass& cls, const QString& name, TraPropRec& rec) const override;
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
    bool CallMethod(reportengine::EngineObject* object, const QString& name, TraParamList& params) const override;
};
