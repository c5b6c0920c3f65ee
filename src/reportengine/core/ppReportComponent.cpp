// The banded report and the report component.
#include "reportengine/core/ppReportComponent.h"

#include "platform/rtl/Messages.h"
#include "reportengine/core/ppAutoSearchField.h"
#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppClassGroup.h"
#include "reportengine/core/ppClassUtilities.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppEngine.h"
#include "reportengine/core/ppFormsAutoSearch.h"
#include "reportengine/core/ppOutline.h"
#include "reportengine/core/ppOutlineReportSettings.h"
#include "reportengine/core/ppPage.h"
#include "reportengine/core/ppParameter.h"
#include "reportengine/core/ppTypesTexts.h"
#include "reportengine/core/ppUtils.h"

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

// Registers TppReport with the engine's class registry when the program's statics are initialised.
const reportengine::ClassRegistration<TppReport> reportClassRegistration;

}  // namespace

const EngineClass& TppBandedReport::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppBandedReport"), &TppCustomReport::StaticClass());
    return cls;
}

const EngineClass& TppCustomAutoSearchDialog::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppCustomAutoSearchDialog"), &TppEngineForm::StaticClass());
    return cls;
}

const EngineClass& TppReport::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppReport"), &TppBandedReport::StaticClass());
        // Events and properties are registered by name. CachePages is given a default of 0.
        reportengine::ClassBuilder<TppReport>(info)
            .Creatable()
            .Member(QStringLiteral("AfterAutoSearchDialogCreate"), &TppReport::AfterAutoSearchDialogCreate)
            .Member(QStringLiteral("BeforeAutoSearchDialogCreate"), &TppReport::BeforeAutoSearchDialogCreate)
            .Property(QStringLiteral("CachePages"), &TppReport::CachePages, &TppReport::SetCachePages)
            .Default(0)
            .Member(QStringLiteral("OnAutoSearchDialogClose"), &TppReport::OnAutoSearchDialogClose)
            .Member(QStringLiteral("OnGetAutoSearchValues"), &TppReport::OnGetAutoSearchValues)
            .Member(QStringLiteral("OnOutlineNodeCreate"), &TppReport::OnOutlineNodeCreate)
            .Property(QStringLiteral("OutlineSettings"), &TppReport::OutlineSettings, &TppReport::SetOutlineSettings);
        return info;
    }();
    return cls;
}

// ---- TppBandedReport

TppBand* TppBandedReport::CreateBand(TppBandType kind, int groupIndex) {
    // This table is indexed by the TppBandType value, so its order must match the enum's order. A
    // new band kind needs an entry at the same position.
    static const EngineClass* const kBandClasses[] = {
        &TppHeaderBand::StaticClass(),       &TppTitleBand::StaticClass(),   &TppColumnHeaderBand::StaticClass(),
        &TppGroupHeaderBand::StaticClass(),  &TppDetailBand::StaticClass(),  &TppGroupFooterBand::StaticClass(),
        &TppColumnFooterBand::StaticClass(), &TppSummaryBand::StaticClass(), &TppFooterBand::StaticClass(),
        &TppPageStyle::StaticClass()};
    const bool groupBand = kind == TppBandType::GroupHeader || kind == TppBandType::GroupFooter;
    // Group bands need an index below GetGroupCount(). Other kinds ignore groupIndex.
    if (groupBand && (groupIndex < 0 || groupIndex >= GetGroupCount())) return nullptr;
    // A report holds at most one band of each kind (per group for group bands), so asking for a
    // duplicate returns null.
    if (GetBand(kind, groupIndex)) return nullptr;
    auto* band = dynamic_cast<TppBand*>(
        reportengine::CreateComponentWithUniqueName(this, *kBandClasses[static_cast<size_t>(kind)]));
    if (!band) return nullptr;
    // Group bands reach the report through their group; every other band is linked to the report
    // directly.
    if (auto* bandOfGroup = dynamic_cast<TppGroupBand*>(band)) bandOfGroup->SetGroup(GetGroups(groupIndex));
    else band->SetReport(this);
    return band;
}

TppBand* TppBandedReport::GetDetailBand() {
    TppBand* detail = GetBand(TppBandType::Detail);
    return detail ? detail : CreateBand(TppBandType::Detail);
}

// CreateBand returns null for bands that already exist, so calling this again keeps every existing
// band and only fills gaps. For example, with two groups it tries four group bands.
void TppBandedReport::CreateRequiredBands() {
    CreateDefaultBands();
    GetDetailBand();
    for (int i = 0; i < GetGroupCount(); ++i) {
        CreateBand(TppBandType::GroupHeader, i);
        CreateBand(TppBandType::GroupFooter, i);
    }
}

void TppBandedReport::StartJob() {
    // The bands are made before the base starts the job, so generation always finds a detail band
    // and each group's header and footer.
    CreateRequiredBands();
    TppCustomReport::StartJob();
}

// ---- TppReport

TppReport::TppReport(EngineComponent* owner)
    : TppBandedReport(owner),
      cacheManager_(new TppCacheManager(this)),
      outlineSettings_(new TppOutlineReportSettings(this)) {
    TppEngine* engine = Engine();
    // The engine's page-cache hooks all go to this report's cache manager, keyed by page number
    // where they take one.
    engine->OnGetLastCachedPage = [this] { return cacheManager_->LastCachedPage(); };
    engine->OnResetPageCache = [this] { cacheManager_->Reset(); };
    engine->OnRestorePageState = [this](int aPageNo) { cacheManager_->RestorePage(aPageNo); };
    engine->OnSavePageState = [this](int aPageNo) { cacheManager_->SavePage(aPageNo); };
}

QString TppCustomReport::GetDescription() const {
    const TppDataPipeline* pipeline = DataPipeline();
    // This gives a text from the engine's table, then ": ", then the pipeline's user name, or the
    // fixed fallback when no pipeline is set.
    return EngineText(374) + QStringLiteral(": ") +
           (pipeline ? pipeline->GetUserName() : QStringLiteral("No Data Pipeline Assigned"));
}

void TppReport::SetCachePages(bool value) {
    // The call is ignored while printing. It is also ignored when the value is unchanged, so there
    // is no needless modification or reset.
    if (Printing() || value == cachePages_) return;
    cachePages_ = value;
    SetModified(true);
    // The reset makes the next generation start under the new caching choice.
    Reset();
}

namespace {

// A job starts without the pages an earlier job left in the child reports, however deep they lie.
void ForgetSubReportPages(const TppCustomReport& report) {
    // The walk is depth first: each child forgets its pages before its own children are visited.
    report.ForEachSubReportChild([](TppCustomReport& child) {
        child.Engine()->ForgetPages();
        ForgetSubReportPages(child);
    });
}

}  // namespace

void TppReport::PrintToDevices() {
    // While a section is ending, its job still runs: nothing of it is reset.
    if (!Engine()->Stopped() && !Engine()->HasRunFlag(reportengine::kRunSectionEnding)) {
        // The publisher learns the caching choice at the start of each job.
        Publisher()->SetCachePages(cachePages_);
        ForgetSubReportPages(*this);
    }
    TppBandedReport::PrintToDevices();
}

void TppReport::AbandonRequest() {
    TppEngine* engine = Engine();
    // The engine stops printing and drops its pages before the report's own printing flag is
    // cleared.
    engine->SetPrinting(false);
    engine->ForgetPages();
    SetPrinting(false);
}

void TppReport::PageRequest(TppPublisher* Sender, TppPageRequest* aPageRequest) {
    TppBandedReport::PageRequest(Sender, aPageRequest);
    // The base handles the request first; then the engine serves it under ServeEngine's guard.
    ServeEngine([aPageRequest](TppEngine& engine) { engine.ServePageRequest(aPageRequest); });
    TppEngine* engine = Engine();
    // When generation finished with zero pages and the no-data behaviours include a blank page,
    // the job is cancelled without data and the report is reset.
    if (engine->GenerateComplete() && engine->AbsolutePageCount == 0 && NoDataBehaviors().Contains(ndBlankPage)) {
        CancelWithoutData();
        Reset();
    }
}

bool TppReport::CalculatePagesAhead(int pages) {
    // With no page count pending, the answer is true when the engine was never prepared, or else
    // once its first pass is complete.
    if (!PageCountPending()) return !Engine()->HasRunFlag(reportengine::kRunPrepared) || Engine()->FirstPassComplete();
    // Otherwise the engine calculates ahead by the given number of pages, and the answer is
    // whether that finished the first pass.
    ServeEngine([pages](TppEngine& engine) { engine.CalculateAhead(pages); });
    return Engine()->FirstPassComplete();
}

void TppReport::ServeEngine(const std::function<void(TppEngine&)>& serve) {
    // Without an outline on the pages, no node of one is made: its makers follow every band and page.
    if (outlineSettings_->Enabled()) GetOutline();
    TppEngine* engine = Engine();
    // The printing flag is set, and the page gets the report's setup and source, before serving,
    // so that generated pages carry them.
    SetPrinting(true);
    engine->GetPage()->SetPrinterSetup(PrinterSetup());
    engine->GetPage()->SourceProducer = this;
    try {
        serve(*engine);
    } catch (const EPrintError&) {
        AbandonRequest();
        throw;
    } catch (const std::exception& error) {
        // Any other failure stops the job as a generation failure naming its cause.
        try {
            // When HandlePrintException returns without throwing, the request ends normally
            // through the stop check below. When it throws, the engine is abandoned first.
            HandlePrintException(error);
        } catch (...) {
            AbandonRequest();
            throw;
        }
    }
    // Pages are forgotten while the report still prints, so that closing its pipelines does not undo the
    // job's cancel.
    if (engine->Stopped()) engine->ForgetPages();
    // Reached only after a normal serve or a handled failure.
    SetPrinting(false);
}

void TppReport::Cancel() {
    TppBandedReport::Cancel();
    // The base's cancel runs first; then this report's own engine is told to stop.
    Engine()->SetStop(true);
}

// Publishes the engine's current page.
void TppReport::SendPage() { Publisher()->PublishPage(*Engine()->GetPage()); }

void TppReport::StartGeneration() {
    std::vector<TppDataPipeline*> pipelines;
    GetDataPipelines(pipelines);
    // Each pipeline is reset with the whole list, so it sees every pipeline of the job.
    for (TppDataPipeline* pipeline : pipelines) pipeline->ResetTraversal(pipelines);
    TppBandedReport::StartGeneration();
    // The master pipeline is moved to its first record only after the base has started generation,
    // and only when it is active.
    if (DataPipeline() && DataPipeline()->Active()) DataPipeline()->First();
}

void TppReport::Dismantle() {
    FreeAutoSearchDialog();
    outline_.reset();
    // Each criterion leaves the vector and is unlinked before Free, so a destroying notice cannot
    // change the vector while the loop walks it.
    while (!autoSearchFields_.empty()) {
        TppAutoSearchField* field = autoSearchFields_.back();
        autoSearchFields_.pop_back();
        UnlinkNotify(field);
        field->Free();
    }
    // The member is cleared before the list is freed, so Notify and RemoveChild no longer see it.
    if (TppParameterList* list = std::exchange(parameters_, nullptr)) {
        UnlinkNotify(list);
        list->Free();
    }
    TppBandedReport::Dismantle();
}

// ---- parameters

TppParameterList* TppReport::Parameters() {
    if (!parameters_) {
        auto* list = new TppParameterList(Owner());
        QString name;
        CreateUniqueName(list, name);
        list->SetName(name);
        // parameters_ is filled only by TakeParameterList, which AddChild and InsertChild reach
        // for a parameter list, so the return depends on parenting reaching that path.
        list->SetParent(this);
    }
    return parameters_;
}

// The given list is copied into the report's own list, which is made if needed; the report never
// takes the given list.
void TppReport::SetParameters(TppParameterList* value) { Parameters()->Assign(value); }

void TppReport::TakeParameterList(TppParameterList* list) {
    // Handing over the current list again changes nothing. Otherwise the old list is unlinked and
    // freed before the new one is linked.
    if (parameters_ == list) return;
    if (TppParameterList* old = std::exchange(parameters_, nullptr)) {
        UnlinkNotify(old);
        old->Free();
    }
    parameters_ = list;
    LinkNotify(list);
}

void TppReport::AddChild(TppRelative* child) {
    // Parameter lists and criteria bypass the base's child list. Criteria are appended at the end.
    if (auto* list = dynamic_cast<TppParameterList*>(child)) TakeParameterList(list);
    else if (auto* field = dynamic_cast<TppAutoSearchField*>(child)) AddAutoSearchField(AutoSearchFieldCount(), field);
    else TppBandedReport::AddChild(child);
}

void TppReport::InsertChild(int index, TppRelative* child) {
    if (auto* list = dynamic_cast<TppParameterList*>(child)) TakeParameterList(list);
    else if (auto* field = dynamic_cast<TppAutoSearchField*>(child)) AddAutoSearchField(index, field);
    else TppBandedReport::InsertChild(index, child);
}

int TppReport::IndexOfChild(TppRelative* child) const {
    // Index 0 for the parameter list and criteria indices both count within their own lists, so
    // they can match the indices of the base's children.
    if (child && child == parameters_) return 0;
    if (auto* field = dynamic_cast<TppAutoSearchField*>(child)) {
        const auto at = std::find(autoSearchFields_.begin(), autoSearchFields_.end(), field);
        return at == autoSearchFields_.end() ? -1 : static_cast<int>(at - autoSearchFields_.begin());
    }
    return TppBandedReport::IndexOfChild(child);
}

int TppReport::RemoveChild(TppRelative* child) {
    if (auto* field = dynamic_cast<TppAutoSearchField*>(child)) {
        const int index = IndexOfChild(field);
        if (index < 0) return -1;
        UnlinkNotify(field);
        autoSearchFields_.erase(autoSearchFields_.begin() + index);
        // Removing a criterion resets the report, since criteria shape what it generates.
        Reset();
        return index;
    }
    if (!child || child != parameters_) return TppBandedReport::RemoveChild(child);
    // The parameter list is only unlinked and forgotten here, not freed.
    UnlinkNotify(parameters_);
    parameters_ = nullptr;
    return 0;
}

void TppReport::GetStreamChildren(const std::function<void(EngineComponent*)>& proc, EngineComponent* root) {
    // Streaming order: the base's children, then the criteria in list order, then the parameter
    // list.
    TppBandedReport::GetStreamChildren(proc, root);
    for (TppAutoSearchField* field : autoSearchFields_) proc(field);
    if (parameters_) proc(parameters_);
}

void TppReport::Notify(TppCommunicator* aCommunicator, int aOperation) {
    TppBandedReport::Notify(aCommunicator, aOperation);
    // Only destroying notices matter. References to the dying object are dropped, and every
    // occurrence of it in the criteria list is erased.
    if (aOperation != reportengine::kNotifyDestroying || !aCommunicator) return;
    if (aCommunicator == parameters_) parameters_ = nullptr;
    autoSearchFields_.erase(std::remove(autoSearchFields_.begin(), autoSearchFields_.end(), aCommunicator),
                            autoSearchFields_.end());
}

void TppReport::ChangeOwner(EngineComponent* newOwner) {
    // Giving the same owner changes nothing. The parameter list follows the report to its new
    // owner.
    if (newOwner == Owner()) return;
    TppBandedReport::ChangeOwner(newOwner);
    if (parameters_) parameters_->ChangeOwner(newOwner);
}

void TppReport::TakeChildrenFrom(TppRelative* source) {
    TppBandedReport::TakeChildrenFrom(source);
    auto* other = dynamic_cast<TppReport*>(source);
    if (!other) return;
    // Pages cached for the old content are dropped before the settings are copied.
    cacheManager_->Reset();
    cachePages_ = other->cachePages_;
    ShowAutoSearchDialog = other->ShowAutoSearchDialog;
    outlineSettings_->Assign(other->outlineSettings_.get());
    // An empty parameter list stays with the source report.
    if (other->parameters_ && other->parameters_->Count() > 0) {
        TppParameterList* list = other->parameters_;
        list->SetParent(this);
        list->ChangeOwner(Owner());
    }
}

void TppReport::Loaded() {
    TppBandedReport::Loaded();
    reportengine::ConvertMemoTabStops(this);
}

// ---- auto-search

void TppReport::Print() {
    // The flag tells DoAutoSearchDialog to leave freeing the dialog and reading the values to this
    // method.
    printCalled_ = true;
    bool goOn = true;
    try {
        goOn = !ShowAutoSearchDialog || DoAutoSearchDialog();
        if (goOn && !autoSearchFields_.empty()) DoGetAutoSearchValues();
    } catch (...) {
        FreeAutoSearchDialog();
        printCalled_ = false;
        throw;
    }
    FreeAutoSearchDialog();
    printCalled_ = false;
    if (goOn) TppBandedReport::Print();
}

bool TppReport::DoAutoSearchDialog() {
    // The before-create event runs even when the switch is off. Since the switch is read after it,
    // a handler can turn it off and printing goes on without a dialog.
    FireNotifyEvent(BeforeAutoSearchDialogCreate, reportengine::kEventBeforeAutoSearchDialogCreate);
    if (!ShowAutoSearchDialog) return true;
    auto* dialog = CreateRegisteredForm<TppCustomAutoSearchDialog>(nullptr);
    // Without a registered dialog form, printing goes on.
    if (!dialog) return true;
    FreeAutoSearchDialog();
    autoSearchDialog_ = dialog;
    dialog->SetReport(this);
    dialog->SetLanguageIndex(LanguageIndex());
    FireNotifyEvent(AfterAutoSearchDialogCreate, reportengine::kEventAfterAutoSearchDialogCreate);
    bool confirmed = true;
    // The dialog is shown only when there are criteria and autoSearchDialog_ still points at this
    // dialog after the after-create handler has run.
    if (!autoSearchFields_.empty() && autoSearchDialog_ == dialog) {
        dialog->SetAutoSearchFields(autoSearchFields_);
        dialog->CloseNotify = [this](reportengine::EngineObject*) {
            FireNotifyEvent(OnAutoSearchDialogClose, reportengine::kEventAutoSearchDialogClose);
        };
        dialog->CreateControls();
        // Any result other than OK returns false, so Print does not print.
        confirmed = dialog->ShowModal() == mrOk;
        if (confirmed) {
            // Confirmed values invalidate earlier output. Outside Print, the values are read here;
            // inside Print, Print reads them.
            Reset();
            Engine()->ForgetPages();
            if (!printCalled_) DoGetAutoSearchValues();
        }
        // Print frees the dialog itself once it has read the values.
        if (printCalled_) return confirmed;
    }
    // Without criteria the dialog is freed unseen and confirmed stays true.
    FreeAutoSearchDialog();
    return confirmed;
}

void TppReport::DoGetAutoSearchValues() {
    FireNotifyEvent(OnGetAutoSearchValues, reportengine::kEventGetAutoSearchValues);
}

// The member is cleared before the dialog is freed, so it never points at a freed dialog.
void TppReport::FreeAutoSearchDialog() { EngineObject::FreeObject(std::exchange(autoSearchDialog_, nullptr)); }

TppAutoSearchField* TppReport::NewAutoSearchField(const QString& aFieldName, TppSearchOperatorType aOperator,
                                                  const QString& aExpression, bool aMandatory) {
    // The new criterion is owned by the report but not yet parented; the callers parent it.
    auto* field = static_cast<TppAutoSearchField*>(
        reportengine::CreateComponentWithUniqueName(this, TppAutoSearchField::StaticClass()));
    field->SetFieldName(aFieldName);
    field->SetSearchOperator(aOperator);
    field->SetSearchExpression(aExpression);
    field->SetMandatory(aMandatory);
    return field;
}

TppAutoSearchField* TppReport::CreateAutoSearchCriteria(const QString& aDataPipelineName, const QString& aFieldName,
                                                        TppSearchOperatorType aOperator, const QString& aExpression,
                                                        bool aMandatory) {
    TppAutoSearchField* field = NewAutoSearchField(aFieldName, aOperator, aExpression, aMandatory);
    field->SetDataPipelineName(aDataPipelineName);
    // Parenting goes through AddChild, which appends the criterion to the list and resets the
    // report; only then is it announced.
    field->SetParent(this);
    TraParamList params;
    params.AddParam(QStringLiteral("aAutoSearchField"), reportengine::DataCode::ClassReference,
                    &TppAutoSearchField::StaticClass(), QString(), false, false);
    params.SetParamObject(0, field);
    BroadcastEvent(this, reportengine::kEventAutoSearchFieldCreate, &params);
    return field;
}

TppAutoSearchField* TppReport::CreateAutoSearchCriteria(const QString& aTableName, const QString& aFieldName,
                                                        const QString& aFieldAlias, TppDataType aDataType,
                                                        TppSearchOperatorType aOperator, const QString& aExpression,
                                                        bool aMandatory) {
    TppAutoSearchField* field = NewAutoSearchField(aFieldName, aOperator, aExpression, aMandatory);
    field->TableName = aTableName;
    field->SetFieldAlias(aFieldAlias);
    field->SetDataType(aDataType);
    // Same parenting path as the other overload, but without the broadcast.
    field->SetParent(this);
    return field;
}

TppAutoSearchField* TppReport::AutoSearchCriteriaByName(const QString& aDataPipelineName,
                                                        const QString& aFieldName) const {
    // The first criterion in list order that matches both names is returned.
    for (TppAutoSearchField* field : autoSearchFields_)
        if (TextEqualsIgnoreCase(field->DataPipelineName(), aDataPipelineName) &&
            TextEqualsIgnoreCase(field->FieldName(), aFieldName))
            return field;
    return nullptr;
}

QString TppReport::AutoSearchDescription() const {
    QStringList sentences;
    for (TppAutoSearchField* field : autoSearchFields_) {
        // FirstCriteria is true only for the first sentence, so each field's Description can
        // depend on its position. With three fields it is true, false, false. The const method
        // still writes it on the fields.
        field->FirstCriteria = sentences.isEmpty();
        sentences << field->Description();
    }
    return sentences.join(QLatin1Char(' '));
}

QStringList TppReport::GetAutoSearchDescriptionLines() const {
    QStringList lines;
    for (TppAutoSearchField* field : autoSearchFields_) {
        // Fields with no expression are skipped and do not count toward first. For fields A
        // (empty), B and C, B is marked first.
        if (field->SearchExpression().isEmpty()) continue;
        field->FirstCriteria = lines.isEmpty();
        lines << field->Description();
    }
    return lines;
}

void TppReport::AddAutoSearchField(int index, TppAutoSearchField* field) {
    // Adding a criterion already in the list does nothing.
    if (std::find(autoSearchFields_.begin(), autoSearchFields_.end(), field) != autoSearchFields_.end()) return;
    LinkNotify(field);
    // Out-of-range positions are pulled in. With 2 criteria, index 7 becomes 2 (append) and -1
    // becomes 0.
    index = std::clamp(index, 0, AutoSearchFieldCount());
    autoSearchFields_.insert(autoSearchFields_.begin() + index, field);
    Reset();
}

// ---- outline

void TppReport::SetOutlineSettings(TppOutlineReportSettings* value) {
    // A null value is ignored; otherwise the settings are copied, and the object passed is not
    // kept.
    if (value) outlineSettings_->Assign(value);
}

TppOutline* TppReport::GetOutline() {
    if (outline_) return outline_.get();
    outline_.reset(new TppOutline(nullptr));
    outline_->SetReport(this);
    // Node-creation requests go through OutlineNodeCreated, so listeners and OnOutlineNodeCreate
    // can refuse a node.
    outline_->OnOutlineNodeCreate = [this](TppOutline*, TppCommunicator*, TppOutlineNode* node, bool& create) {
        OutlineNodeCreated(node, create);
    };
    // The outline counts generation as done once the last band was generated or during the second
    // pass.
    outline_->GenerationDone = [this] { return Engine()->LastBandGenerated() || SecondPass(); };
    outline_->Initialize();
    return outline_.get();
}

void TppReport::OutlineNodeCreated(TppOutlineNode* aNode, bool& aAccept) {
    TraParamList params;
    params.AddParam(QStringLiteral("aNode"), reportengine::DataCode::ClassReference, &TppOutlineNode::StaticClass(),
                    QString(), false, false);
    params.AddParam(QStringLiteral("aAccept"), reportengine::DataCode::Boolean, nullptr, QString(), false, true);
    params.SetParamObject(0, aNode);
    // aAccept is passed by pointer, so broadcast listeners can change it before
    // OnOutlineNodeCreate sees the result.
    params.SetParamPointer(1, aAccept);
    BroadcastEvent(this, reportengine::kEventOutlineNodeCreate, &params);
    if (OnOutlineNodeCreate) OnOutlineNodeCreate(this, aNode, aAccept);
}

std::vector<IppOutlineParticipant*> TppReport::GetOutlineChildren() { return OutlineChildren(); }

const EngineClass* TppReport::GetNodeCreatorClass() const { return &TppOutlineReportNodeCreator::StaticClass(); }

TppOutlineSettings* TppReport::GetOutlineSettings() { return outlineSettings_.get(); }

void TppReport::OutlineSettingsChanged() {
    // Changed settings mark the report modified and reset it, so the next generation rebuilds the
    // outline.
    SetModified(true);
    Reset();
}

void TppReport::Reset() {
    TppBandedReport::Reset();
    // While printing, the outline is kept because the running job's pages still add to it.
    if (!Printing()) outline_.reset();
}

void TppReport::PageEnded(int aPageNo) {
    TppBandedReport::PageEnded(aPageNo);
    // The base finishes the page first. GetOutline makes the outline if a reset dropped it.
    if (outlineSettings_->Enabled()) GetOutline()->AddToPage(*Engine()->GetPage());
}
