// TppBand: a horizontal strip of a report: its height with the limits the page sets, its components in
// z-order, the calculation and save lists, its print events and the geometry the band engines use.
#pragma once

#include "reportengine/core/ReportLink.h"
#include "reportengine/core/ppCache.h"
#include "reportengine/core/ppClass.h"
#include "reportengine/core/ppEventIds.h"
#include "reportengine/core/ppRTTITable.h"

#include <functional>
#include <vector>

namespace reportengine {
// The page generator's band phases: a band prints while the generator's phase set shares a bit with its own.
enum BandPhase : int {
    kPhaseTitle = 1,
    kPhaseSummary = 2,
    kPhasePageHeader = 4,
    kPhasePageFooter = 8,
    kPhaseColumnHeader = 16,
    kPhaseColumnFooter = 32,
    kPhaseGroupHeader = 64,
    kPhaseGroupFooter = 128,
    kPhaseDetail = 256
};
}  // namespace reportengine

class TppBand : public TppCacheable {
    REPORTENGINE_CLASS(TppBand)
public:
    using TNotifyEvent = std::function<void(reportengine::EngineObject* Sender)>;

    explicit TppBand(reportengine::EngineComponent* owner);

    reportengine::ReportLink* Report() const { return report_; }
    // Leaves the current report and joins the new one, taking its unit.
    virtual void SetReport(reportengine::ReportLink* report);
    // The kind's code and, for group header and footer bands, their group; a band of another kind has none.
    virtual bool GetBandType(TppBandType& aType) const { return false; }
    virtual TppGroup* GetGroup() const { return nullptr; }
    // The text the report and the page generator order bands by: the kind's rank and, for group bands, the
    // group's place (headers outermost first, footers innermost first); the page style comes first only while
    // the report prints. Empty for a band of no kind.
    QString GetSortKey() const;
    // Orders bands by their keys, keeping the order of equal keys.
    static void SortByKey(std::vector<TppBand*>& bands);
    // The page generator's phases (a bit mask) in which the band prints; none for a band of no kind.
    virtual int PrintConditions() const;

    // ---- components in z-order: later entries are drawn over earlier ones
    TppComponent* GetObjects(int index) const { return objects_.at(static_cast<size_t>(index)); }
    int GetObjectCount() const { return static_cast<int>(objects_.size()); }
    int IndexOfObject(const TppComponent* component) const;
    void AddObject(TppComponent* component);
    void RemoveObject(TppComponent* component);
    // A target beyond the end becomes the last index.
    void MoveObject(int from, int to);
    void BringToFront(TppComponent* component);
    void SendToBack(TppComponent* component);
    // By Name, with case; null when none.
    TppComponent* FindComponentByName(const QString& name, int& index) const;

    // ---- the calculation list and the save list
    TppComponent* GetVariable(int index) const { return variables_.at(static_cast<size_t>(index)); }
    int GetVariableCount() const { return static_cast<int>(variables_.size()); }
    int IndexOfVariable(const TppComponent* variable) const;
    void AddVariable(TppComponent* variable) { variables_.push_back(variable); }
    void InsertVariable(int index, TppComponent* variable);
    void RemoveVariable(TppComponent* variable);
    TppComponent* GetSaves(int index) const { return saves_.at(static_cast<size_t>(index)); }
    int GetSaveCount() const { return static_cast<int>(saves_.size()); }
    int IndexOfSave(const TppComponent* text) const;
    void AddSave(TppComponent* text) { saves_.push_back(text); }
    void InsertSave(int index, TppComponent* text);
    void RemoveSave(TppComponent* text);

    // ---- geometry
    qint32 mmHeight() const { return mmHeight_; }
    // Refused (the old height kept) for 0 or less while the band has components, and for a static band taller
    // than the page's printable height; components reaching below the new height move up.
    void SetmmHeight(qint32 value);
    // In Units; while the band is read the value is kept rounded and unconverted (older definitions held pixels).
    float Height() const;
    void SetHeight(float value);
    qint32 spHeight() const;
    void SetspHeight(qint32 value);
    qint32 mmBottomOffset() const { return mmBottomOffset_; }
    float BottomOffset() const;
    void SetBottomOffset(float value);
    qint32 mmPrintPosition() const { return mmPrintPosition_; }
    float PrintPosition() const;
    void SetPrintPosition(float value);
    // The report's column width when it prints in columns and this is a column band, else the page's.
    qint32 GetPrintableWidth() const;
    qint32 GetSpPrintableWidth() const;
    TppUnitType Units() const { return units_; }
    void SetUnits(TppUnitType value);
    TppPrintHeightType PrintHeight() const { return printHeight_; }
    virtual void SetPrintHeight(TppPrintHeightType value);
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    bool Save() const { return save_; }
    void SetSave(bool value);
    int PrintCount() const { return printCount_; }
    void SetPrintCount(int value);
    // 1 once a page, 2 while the print conditions hold, 3 PrintCount times.
    int PrintTimes() const { return printTimes_; }
    const QString& Caption() const { return caption_; }
    virtual void SetCaption(const QString& value) { caption_ = value; }

    int GetIndex() const;
    const reportengine::PrinterResolution* GetPrinter() const;
    int GetLanguageIndex() const;
    void ResetReportGeneration();
    virtual bool IsColumnBand() const { return true; }
    virtual int DefaultPrintTimes() const { return 1; }

    // ---- generation
    virtual void DoAfterGenerate();
    virtual void DoAfterPrint();
    virtual void DoBeforeGenerate();
    virtual void DoBeforePrint();
    virtual void ReleaseLookAhead();
    virtual void PageEnded() {}
    virtual void ResetObjects();
    virtual void StartPage();
    void LanguageChanged();
    virtual void StartGeneration();
    virtual void EndGeneration();
    // The components follow a new width or height of the band.
    virtual void WidthChanged();
    virtual void ConvertVersion(int aVersion);

    // ---- data: the report's pipeline for most kinds
    virtual TppDataPipeline* GetDataPipeline() const;
    virtual void ResolvePipelineReferences(TppDataPipelineList* aList);
    virtual void ReplacePipeline(TppDataPipeline* aNewPipeline, const QString& aOldUserName);
    void RenameDataField(TppDataPipeline* aPipeline, const QString& aOldName, const QString& aNewName);

    TNotifyEvent AfterGenerate, AfterPrint, BeforeGenerate, BeforePrint;
    bool DrawPage = false;
    bool LastBand = false;
    // The name of the print handler an older definition gave; converted into BeforePrint.
    QString OldPrintHandlerName;

    // Streaming: the components whose container is the band, in z-order; the report encloses the band.
    void GetChildren(const std::function<void(reportengine::EngineComponent*)>& proc,
                     reportengine::EngineComponent* root) override;
    void DefineProperties(reportengine::Filer& filer) override;
    // Puts the variables read back at the calculation order they were stored with.
    void Loaded() override;
    reportengine::EngineComponent* GetParentComponent() const override;
    void SetParentComponent(reportengine::EngineComponent* parent) override;

    void PropertyChange() override {}
    bool IsValidUserName(const QString&) override { return true; }
    void AddDesignState(quint16 flags) override;
    void RemoveDesignState(quint16 flags) override;
    void ChangeOwner(reportengine::EngineComponent* newOwner) override;

protected:
    ~TppBand() override;
    void Dismantle() override;

private:
    float ToUnits(qint32 value) const;
    qint32 FromUnits(float value) const;
    bool IsReading() const { return ComponentState() & reportengine::csReading; }
    bool IsReadingOrLoading() const { return ComponentState() & (reportengine::csReading | reportengine::csLoading); }

    reportengine::ReportLink* report_ = nullptr;
    std::vector<TppComponent*> objects_;
    std::vector<TppComponent*> variables_;
    std::vector<TppComponent*> saves_;
    QString caption_;
    qint32 mmBottomOffset_ = 0;
    qint32 mmHeight_ = 13229;
    qint32 mmPrintPosition_ = 0;
    int printCount_ = 0;
    TppPrintHeightType printHeight_ = phStatic;
    int printTimes_ = 1;
    bool save_ = false;
    TppUnitType units_ = utInches;
    bool visible_ = true;
};

// The names the class unit describes for bands, beyond the cacheable's.
class TraTppBandRTTI : public TraTableDescription<TraTppBandRTTI, TraTppCacheableRTTI, TppBand> {
public:
    void GetPropList(const reportengine::EngineClass& cls, QStringList& list) const override;
    static const reportengine::DescriptionTable<TppBand>& Table();
};
