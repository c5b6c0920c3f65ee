// TppBandedReport and TppReport: the report that makes its missing bands before a job, hands page requests to
// its engine, caches every page's starting state and publishes the pages it generates; the top report also
// carries the parameters and runs the auto-search dialog step before it prints.
#pragma once

#include "platform/printcatalog/PrinterOrientation.h"
#include "reportengine/core/ppEventIds.h"
#include "reportengine/core/ppOutlineSettings.h"
#include "reportengine/core/ppRTTITable.h"
#include "reportengine/core/ppReport.h"

class TppAutoSearchField;
class TppCustomAutoSearchDialog;
class TppOutline;
class TppOutlineNode;
class TppOutlineReportSettings;
class TppParameterList;

class TppBandedReport : public TppCustomReport {
    REPORTENGINE_CLASS(TppBandedReport)
public:
    explicit TppBandedReport(reportengine::EngineComponent* owner) : TppCustomReport(owner) {}

    // A band of the kind (for group bands, of the group with that index), named uniquely and owned like the
    // report's other components; none when the report has one already or there is no such group.
    TppBand* CreateBand(TppBandType kind, int groupIndex = 0);
    // Made when the report has none.
    TppBand* GetDetailBand();
    // The default bands for a report without any, a detail band, and a header and footer for every group.
    void CreateRequiredBands() override;
    void StartJob() override;

protected:
    ~TppBandedReport() override = default;
};

class TppReport : public TppBandedReport, public IppOutlineParticipant {
    REPORTENGINE_CLASS(TppReport)
public:
    using TppOutlineNodeCreateEvent =
        std::function<void(reportengine::EngineObject* Sender, TppOutlineNode* aNode, bool& aAccept)>;

    explicit TppReport(reportengine::EngineComponent* owner);

    TppCacheManager* CacheManager() const { return cacheManager_; }
    // The publisher keeps every final page, so that any page is shown again without generating it.
    bool CachePages() const { return cachePages_; }
    void SetCachePages(bool value);

    void PrintToDevices() override;
    // Generates what the request asks for; a failure leaves the engine ready for the next request.
    void PageRequest(TppPublisher* Sender, TppPageRequest* aPageRequest) override;
    bool CalculatePagesAhead(int pages) override;
    void Cancel() override;
    void SendPage() override;
    void StartGeneration() override;

    // ---- parameters, made on first use as the report's child; assigning copies
    TppParameterList* Parameters();
    void SetParameters(TppParameterList* value);
    bool HasParameters() const { return parameters_ != nullptr; }

    // ---- auto-search
    // The auto-search step, then, when it answers true, the print.
    void Print() override;
    // The dialog step: true when printing may go on. Without criteria the dialog is made and freed unseen; with
    // them it is shown, and OK resets the report so that it generates with the values entered.
    bool DoAutoSearchDialog() override;
    TppCustomAutoSearchDialog* AutoSearchDialog() const { return autoSearchDialog_; }
    TNotifyEvent BeforeAutoSearchDialogCreate;
    TNotifyEvent AfterAutoSearchDialogCreate;
    TNotifyEvent OnAutoSearchDialogClose;
    // The criteria are read here, once the user confirmed them (also event 12).
    TNotifyEvent OnGetAutoSearchValues;

    // A criterion owned and parented by the report, named uniquely; event 66 announces it.
    TppAutoSearchField* CreateAutoSearchCriteria(const QString& aDataPipelineName, const QString& aFieldName,
                                                 TppSearchOperatorType aOperator, const QString& aExpression,
                                                 bool aMandatory);
    // The same with table, alias and data type, announced to nobody.
    TppAutoSearchField* CreateAutoSearchCriteria(const QString& aTableName, const QString& aFieldName,
                                                 const QString& aFieldAlias, TppDataType aDataType,
                                                 TppSearchOperatorType aOperator, const QString& aExpression,
                                                 bool aMandatory);
    int AutoSearchFieldCount() const { return static_cast<int>(autoSearchFields_.size()); }
    TppAutoSearchField* AutoSearchFields(int index) const { return autoSearchFields_.at(static_cast<size_t>(index)); }
    // Names compared without regard to case; none when no criterion matches.
    TppAutoSearchField* AutoSearchCriteriaByName(const QString& aDataPipelineName, const QString& aFieldName) const;
    // Every criterion's sentence, joined by blanks.
    QString AutoSearchDescription() const;
    // One sentence for each criterion with an expression.
    QStringList GetAutoSearchDescriptionLines() const;

    // ---- outline
    TppOutlineReportSettings* OutlineSettings() const { return outlineSettings_.get(); }
    // Copies the settings.
    void SetOutlineSettings(TppOutlineReportSettings* value);
    // Made, linked and initialised on first use; the same until a reset outside printing frees it.
    TppOutline* GetOutline();
    bool HasOutline() const { return outline_ != nullptr; }
    // Event 88 with the node and the accept flag, then OnOutlineNodeCreate; either may refuse the node.
    void OutlineNodeCreated(TppOutlineNode* aNode, bool& aAccept);
    TppOutlineNodeCreateEvent OnOutlineNodeCreate;
    // The first group; without groups, nothing (subreports are not outlined yet).
    std::vector<IppOutlineParticipant*> GetOutlineChildren() override;
    const reportengine::EngineClass* GetNodeCreatorClass() const override;
    TppOutlineSettings* GetOutlineSettings() override;
    // Marks the report modified and resets it.
    void OutlineSettingsChanged() override;
    // Unless printing, the outline goes too.
    void Reset() override;
    // After OnEndPage: with the outline enabled, the page takes its copy of the outline.
    void PageEnded(int aPageNo) override;

    // ---- children: criteria in their own list, the parameter list one at a time (index 0); both streamed after
    // the other children
    void AddChild(TppRelative* child) override;
    void InsertChild(int index, TppRelative* child) override;
    int IndexOfChild(TppRelative* child) const override;
    int RemoveChild(TppRelative* child) override;
    void GetStreamChildren(const std::function<void(reportengine::EngineComponent*)>& proc,
                           reportengine::EngineComponent* root) override;
    void Notify(TppCommunicator* aCommunicator, int aOperation) override;
    void ChangeOwner(reportengine::EngineComponent* newOwner) override;
    // From another report also the page cache switch, the auto-search switch, the outline settings and a
    // parameter list that holds parameters.
    void TakeChildrenFrom(TppRelative* source) override;
    // Memo tab stops take the locale's decimal separator.
    void Loaded() override;
    // Older definitions' properties, read and never written: "AllowPrintCancel", "DataSource", "Orientation",
    // "NoDataPages" (the page limit), "PreviewPages", "RowSpacing", "SuppressFormFeed" and "Viewer".
    void DefineProperties(reportengine::Filer& filer) override;
    // Below 1.27 the old orientation applies to the printer setup; below 6.1 the outline is switched off.
    void Convert(int aVersion) override;
    const QString& OldDataSourceName() const { return oldDataSourceName_; }
    float OldRowSpacing() const { return oldRowSpacing_; }

protected:
    ~TppReport() override = default;
    void Dismantle() override;

private:
    void AbandonRequest();
    // The report's part of serving the engine: the page takes the report's setup, failures stop the job and leave
    // the engine ready for the next request, a stop forgets the pages.
    void ServeEngine(const std::function<void(TppEngine&)>& serve);
    void TakeParameterList(TppParameterList* list);
    void FreeAutoSearchDialog();
    void AddAutoSearchField(int index, TppAutoSearchField* field);
    TppAutoSearchField* NewAutoSearchField(const QString& aFieldName, TppSearchOperatorType aOperator,
                                           const QString& aExpression, bool aMandatory);
    void DoGetAutoSearchValues();

    TppCacheManager* cacheManager_;
    bool cachePages_ = false;
    reportengine::EnginePtr<TppOutlineReportSettings> outlineSettings_;
    reportengine::EnginePtr<TppOutline> outline_;
    TppParameterList* parameters_ = nullptr;
    TppCustomAutoSearchDialog* autoSearchDialog_ = nullptr;
    std::vector<TppAutoSearchField*> autoSearchFields_;
    // Set while Print runs the dialog step: the print frees the dialog and reads the values itself.
    bool printCalled_ = false;
    QString oldDataSourceName_;
    float oldRowSpacing_ = 0;
    TPrinterOrientation oldOrientation_ = poPortrait;
};

// The band kinds by name ("Detail" makes the detail band when missing) and the group bands by index.
class TraTppBandedReportRTTI
    : public TraTableDescription<TraTppBandedReportRTTI, TraTppCustomReportRTTI, TppBandedReport> {
public:
    void GetPropList(const reportengine::EngineClass& cls, QStringList& list) const override;
    static const reportengine::DescriptionTable<TppBandedReport>& Table();
};

// The criteria, their dialog and its events, the outline's node event, the page cache and the parameters.
class TraTppReportRTTI : public TraTableDescription<TraTppReportRTTI, TraTppBandedReportRTTI, TppReport> {
public:
    void GetPropList(const reportengine::EngineClass& cls, QStringList& list) const override;
    bool GetPropRec(const reportengine::EngineClass& cls, const QString& name, TraPropRec& rec) const override;
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
    bool CallMethod(reportengine::EngineObject* object, const QString& name, TraParamList& params) const override;
    static const reportengine::DescriptionTable<TppReport>& Table();
};
