// TppCustomReport: the report definition: its bands in print order, its groups, columns and main pipeline, its
// pass setting, page limit and no-data behaviours, the engine that generates its pages and the report's events.
#pragma once

#include "platform/rtl/StringList.h"
#include "reportengine/core/EngineStrings.h"
#include "reportengine/core/ReportLink.h"
#include "reportengine/core/ppCache.h"
#include "reportengine/core/ppClass.h"
#include "reportengine/core/ppEventIds.h"
#include "reportengine/core/ppProd.h"
#include "reportengine/core/ppTemplate.h"

#include <functional>
#include <vector>

class TppBand;
class TppComponent;
class TppEngine;
class TppGroup;
class IppOutlineParticipant;

class TppCustomReport : public TppProducer, public reportengine::ReportLink, public reportengine::CacheableSource {
    REPORTENGINE_CLASS(TppCustomReport)
public:
    explicit TppCustomReport(reportengine::EngineComponent* owner);

    // A report's user name is always "Report".
    QString GetUserName() const override { return QStringLiteral("Report"); }

    // ---- bands, kept sorted by their keys, and groups, index 0 outermost
    int GetBandCount() const { return static_cast<int>(bands_.size()); }
    TppBand* GetBands(int index) const { return bands_.at(static_cast<size_t>(index)); }
    int IndexOfBand(const TppBand* band) const override;
    int GetGroupCount() const { return static_cast<int>(groups_.size()); }
    TppGroup* GetGroups(int index) const { return groups_.at(static_cast<size_t>(index)); }
    int IndexOfGroup(const TppGroup* group) const override;
    void AddBand(TppBand* band) override;
    void RemoveBand(TppBand* band) override;
    void AddGroup(TppGroup* group) override;
    void RemoveGroup(TppGroup* group) override;
    // For group bands the band of the group with that index; else the first band of the kind; none when absent.
    TppBand* GetBand(TppBandType type, int groupIndex = 0) const;
    // By Name, with case, in band order; false with both indexes 0 when none.
    bool FindComponentByName(const QString& name, int& bandIndex, int& componentIndex) const;
    // Only for a report without bands: the kinds of DefaultBands, with the column bands exactly when there are
    // two or more columns.
    void CreateDefaultBands();
    // The kinds CreateDefaultBands makes, by band-type code.
    quint16 DefaultBands =
        (1u << int(TppBandType::Header)) | (1u << int(TppBandType::Detail)) | (1u << int(TppBandType::Footer));
    virtual void CreateRequiredBands() { CreateDefaultBands(); }
    void SortBands();
    void FreeBandsAndGroups();

    // ---- layout
    int Columns() const { return columns_; }
    // Below 1 becomes 1; several columns share the printable width and a report with bands gains the column
    // header and footer when it goes from one column to several.
    void SetColumns(int value);
    qint32 mmColumnWidth() const { return mmColumnWidth_; }
    // Capped at the printable width; 0 or less with several columns returns to one column, and a width that
    // leaves room for fewer columns lowers Columns.
    void SetmmColumnWidth(qint32 value);
    // The columns' left edges in Units, one a line; empty, the columns follow each other at ColumnWidth.
    const TStrings& ColumnPositions() const { return columnPositions_; }
    void SetColumnPositions(const TStrings& value);
    TppUnitType Units() const { return units_; }
    void SetUnits(TppUnitType value);
    int PageLimit() const { return pageLimit_; }
    void SetPageLimit(int value);
    TppPassSettingType PassSetting() const { return passSetting_; }
    void SetPassSetting(TppPassSettingType value);
    // The pages of the next run, given before it by a layout that knows them without laying out (0: not
    // known). A two-pass report given them makes each page once, final as it is made, without a pass that
    // counts them first. Page numbers that a group restarts are not given: such a report leaves it 0.
    int PageCountFirst() const { return pageCountFirst_; }
    void SetPageCountFirst(int count) { pageCountFirst_ = count > 0 ? count : 0; }
    // The passes the run makes: one when its count was given first.
    TppPassSettingType RunPassSetting() const { return pageCountFirst_ > 0 ? psOnePass : passSetting_; }
    TppNoDataBehaviors NoDataBehaviors() const { return noDataBehaviors_; }
    // A blank page and a blank report exclude each other, the newly added one winning; one of them is always
    // there, and a blank page shows no message on the page.
    void SetNoDataBehaviors(TppNoDataBehaviors value);
    bool AutoStop = true;
    // A preview of a two-pass report shows the page it asks for as soon as that page is made, before the page
    // count is known; the count is made afterwards, a slice at a time (CalculatePagesAhead), or when a page
    // further on is asked for. Printers and files are served as always. Not stored.
    bool PagesOnDemand = false;
    bool PageCountPending() const override;
    bool Modified() const { return modified_; }
    virtual void SetModified(bool value) { modified_ = value; }

    // ---- the main pipeline
    TppDataPipeline* DataPipeline() const { return dataPipeline_; }
    void SetDataPipeline(TppDataPipeline* value);
    // The report's, the detail band's and every component's pipeline, once each.
    void GetDataPipelines(std::vector<TppDataPipeline*>& list) const;

    // ---- generation, as the engine tells it
    TppEngine* Engine() const { return engine_; }
    int GetPageNo() const;
    int GetPageCount() const;
    int GetAbsolutePageNo() const;
    int GetAbsolutePageCount() const;
    double GetPrintDateTime() const;
    int GetCurrentColumn() const;
    int GetPageBandCount() const;
    int GetReportBandCount() const;
    bool SecondPass() const;
    bool InLookAheadPass() const;
    bool GetGenerateCompleted() const;
    // No further records are read.
    void Stop();
    // Generation ends after the current page.
    void PageLimitReached();
    bool IsNextPageUncached() const;
    // A top report answers itself.
    virtual TppCustomReport* GetMainReport() { return parentReport_ ? parentReport_->GetMainReport() : this; }
    TppCustomReport* ParentReport() const { return parentReport_; }
    // What places the report among nested subreports: for a report inside a subreport, the subreport's print
    // counter in 8 places and "|", then the path of the report around it; empty for a top report.
    virtual QString GetReportPath() const { return QString(); }
    // The report's name in the engine's texts and its data pipeline's user name.
    virtual QString GetDescription() const;
    // The report that prints this one inside a subreport; linked both ways, not owned.
    void SetParentReport(TppCustomReport* value);

    // The outline's participants inside the report: the subreports of the bands before the detail band, the
    // first group (else the detail band's subreports), then the subreports of the bands after it.
    std::vector<IppOutlineParticipant*> OutlineChildren() const;
    // The subreports of a band, in the band's order: the outline's children of whatever leads to the band.
    static std::vector<IppOutlineParticipant*> BandSubReports(const TppBand* band);

    // ---- the engine's calls back into the report
    virtual void StartGeneration();
    virtual void InitGeneration();
    // The engine's end of a page: OnEndPage, then the page limit.
    virtual void PageEnded(int aPageNo);
    virtual void SendPage() {}
    void BandsPageEnded();
    void ReleaseLookAhead();
    void DoStartFirstPass();
    void DoEndFirstPass();
    void DoStartSecondPass();
    void DoEndSecondPass();
    void DoStartPage();
    void DoEndPage();
    void DoStartColumn();
    void DoEndColumn();
    // OnNoData, then event 87 whose listeners may change both flags.
    void DoNoData(reportengine::EngineObject* aDialog, bool& aShowDialog, reportengine::EngineObject* aDrawCommand,
                  bool& aAddDrawCommand);
    void DoPageStarting();

    // ---- caches
    void AddCacheManager(TppCacheManager* manager);
    void RemoveCacheManager(TppCacheManager* manager);
    void DumpCaches();
    // The engine, the groups, then each band followed by its components.
    void ListCacheables(std::vector<TppCacheable*>& into) override;

    // ---- producer steps
    // The producer's step; then, unless read, loaded or producing, the pages made so far are forgotten.
    void Reset() override;
    // Stops a printing engine and raises EPrintError with the generation failure's text and the message.
    void HandlePrintException(const std::exception& error) override;
    bool EndsPrintJob() override;
    // The child reports of the subreports start and end with the report.
    void NotifyReportStart() override;
    void NotifyReportEnd() override;
    // Outside reading and loading a name no device class answers leaves the previous value.
    using TppProducer::SetDeviceType;

    TNotifyEvent OnEndColumn, OnEndFirstPass, OnEndPage, OnEndSecondPass;
    TNotifyEvent OnStartColumn, OnStartFirstPass, OnStartPage, OnStartSecondPass;
    TppNoDataEvent OnNoData;

    // ---- the definition as a stream (ppReportStream.cpp)
    // The column width in Units; while a stream is read the value is only kept for the conversion of old
    // definitions.
    float ColumnWidth() const;
    void SetColumnWidth(float value);
    // The column positions in thousandths of a millimetre, one line a column: the form streams hold. Read while
    // the report is not being read, it is made from ColumnPositions; set, it gives ColumnPositions its lines.
    reportengine::EngineStrings* mmColumnPositions() const;
    void SetmmColumnPositions(reportengine::EngineStrings* value);
    // ColumnPositions from the streamed lines.
    void ColumnPositionsFromMM();
    bool SaveAsTemplate = false;
    // The pipeline's name as a stream gave it, resolved after loading.
    QString DataPipelineName;
    TppReportTemplate* Template() const { return template_.get(); }
    void SetTemplate(TppReportTemplate* value);
    // Pipelines of the owner found by the names the report, its bands and groups were read with.
    void ResolvePipelineReferences();
    // A child report with SaveAsTemplate was loaded.
    virtual void TemplateLoaded(TppCustomReport* aChildReport) {}
    void GetChildren(const std::function<void(reportengine::EngineComponent*)>& proc,
                     reportengine::EngineComponent* root) override;
    void DefineProperties(reportengine::Filer& filer) override;
    void ReadState(reportengine::ComponentReader& reader) override;
    void Loaded() override;
    // Definitions of older versions: no AutoStop below 4.1; below 3.0 lengths in Units become thousandths
    // of a millimetre and two passes are made.
    void Convert(int aVersion) override;
    // The whole definition of another report: settings, handlers, bands and groups; the source is left empty.
    void TakeChildrenFrom(TppRelative* source) override;

    // ---- what bands and groups ask of their report
    TppCommunicator* ReportObject() override { return this; }
    TppCustomReport* LinkedReport() override { return this; }
    reportengine::ReportLink* AsReportLink() override { return this; }
    TppUnitType ReportUnits() const override { return units_; }
    const TppPageDef& ReportPageDef() const override;
    int ReportColumns() const override { return columns_; }
    qint32 ReportColumnWidth() const override { return mmColumnWidth_; }
    const reportengine::PrinterResolution* ReportPrinter() const override { return GetPrinter(); }
    int ReportLanguageIndex() const override { return LanguageIndex(); }
    bool MainReportPrinting() const override;
    TppDataPipeline* ReportDataPipeline() const override { return dataPipeline_; }
    int AbsolutePageNo() const override { return GetAbsolutePageNo(); }
    TppPage* EnginePage() override;
    bool EnginePageHasContent() const override;
    TppGroup* KeepTogetherGroup() const override;
    TppCommunicator* EngineCommunicator() const override;

    void Notify(TppCommunicator* aCommunicator, int aOperation) override;
    void EventNotify(TppCommunicator* aSender, int aEventId, TraParamList* aParams) override;
    void AddDesignState(quint16 flags) override;
    void RemoveDesignState(quint16 flags) override;
    void ChangeOwner(reportengine::EngineComponent* newOwner) override;
    // Bands, components and the template follow the report's language; subreports pass it on.
    void LanguageChanged() override;
    // The child report of every subreport on the bands, in band and component order.
    void ForEachSubReportChild(const std::function<void(TppCustomReport&)>& step) const;

protected:
    ~TppCustomReport() override;
    void Dismantle() override;
    void PageDefChanged() override;
    // The child report of every subreport with ParentPrinterSetup takes the new setup.
    void PrinterSetupChanged() override;
    // Every band refits its components; generation starts over.
    virtual void BandWidthChanged();

private:
    void PropagateDataPipeline(TppDataPipeline* newPipeline, TppDataPipeline* oldPipeline);
    bool IsReadingOrLoadingReport() const;
    qint32 PrintableWidth() const;
    void FireReportEvent(const TNotifyEvent& handler, int eventId);

    std::vector<TppBand*> bands_;
    std::vector<TppCacheManager*> cacheManagers_;
    std::vector<TppGroup*> groups_;
    int columns_ = 1;
    qint32 mmColumnWidth_ = 0;
    TStringList columnPositions_;
    TppDataPipeline* dataPipeline_ = nullptr;
    bool modified_ = false;
    TppNoDataBehaviors noDataBehaviors_ = kDefaultNoDataBehaviors;
    int pageLimit_ = 0;
    TppPassSettingType passSetting_ = psOnePass;
    int pageCountFirst_ = 0;
    TppUnitType units_ = utInches;
    TppEngine* engine_ = nullptr;
    TppCustomReport* parentReport_ = nullptr;
    mutable TppPageDef pageDef_;
    mutable reportengine::EnginePtr<reportengine::EngineStrings> mmColumnPositions_{new reportengine::EngineStrings};
    // ColumnPositions as they were when the two lists last agreed: unchanged, the streamed lines stay exact.
    mutable QStringList syncedColumnPositions_;
    reportengine::EnginePtr<TppReportTemplate> template_{new TppReportTemplate(this)};
    float oldColumnWidth_ = 0;
};

// The names the class unit describes for reports, beyond the producer's (ppReportRTTI.cpp).
class TraTppCustomReportRTTI : public TraDescription<TraTppCustomReportRTTI, TraTppProducerRTTI> {
public:
    void GetPropList(const reportengine::EngineClass& cls, QStringList& list) const override;
    // The published events without OnPrintingComplete.
    void GetEventList(const reportengine::EngineClass& cls, QStringList& list) const override;
    const reportengine::EngineClass& GetRefClass() const override;
    bool GetPropRec(const reportengine::EngineClass& cls, const QString& name, TraPropRec& rec) const override;
    bool CallMethod(reportengine::EngineObject* object, const QString& name, TraParamList& params) const override;
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
    bool GetPropValue(reportengine::EngineObject* object, const QString& name, QVariant& value) const override;
    bool SetPropValue(reportengine::EngineObject* object, const QString& name, const QVariant& value) const override;
};
