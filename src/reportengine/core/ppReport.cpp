// TppCustomReport: bands, groups, layout, pipeline, events and the producer steps it adds.
#include "reportengine/core/ppReport.h"

#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppClassGroup.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppDeviceScreen.h"
#include "reportengine/core/ppEngine.h"
#include "reportengine/core/ppRTTI.h"
#include "reportengine/core/ppReportChild.h"
#include "reportengine/core/ppSubRpt.h"
#include "reportengine/core/ppTypesTexts.h"

#include <algorithm>
#include <cmath>

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

// The text id for the heading of the message that HandlePrintException throws.
constexpr qint32 kTextCannotGenerate = 1023;

// A linear search that answers -1 when the item is absent.
template <class T>
int ReportIndexIn(const std::vector<T*>& list, const T* item) {
    auto found = std::find(list.begin(), list.end(), item);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

bool BandIsOfType(const TppBand* band, TppBandType type) {
    // A band whose kind GetBandType cannot give counts as no match.
    TppBandType own;
    return band->GetBandType(own) && own == type;
}

// The band of a kind that CreateDefaultBands makes; none for the group kinds.
TppBand* NewBandOfType(TppBandType type, EngineComponent* owner) {
    switch (type) {
        case TppBandType::Header: return new TppHeaderBand(owner);
        case TppBandType::Title: return new TppTitleBand(owner);
        case TppBandType::ColumnHeader: return new TppColumnHeaderBand(owner);
        case TppBandType::Detail: return new TppDetailBand(owner);
        case TppBandType::ColumnFooter: return new TppColumnFooterBand(owner);
        case TppBandType::Summary: return new TppSummaryBand(owner);
        case TppBandType::Footer: return new TppFooterBand(owner);
        case TppBandType::PageStyle: return new TppPageStyle(owner);
        case TppBandType::GroupHeader:
        case TppBandType::GroupFooter: return nullptr;
    }
    return nullptr;
}

QString ExceptionMessage(const std::exception& error) {
    // Engine exceptions supply their own message; any other exception falls back to what(), read
    // as UTF-8.
    if (const auto* own = dynamic_cast<const Exception*>(&error)) return own->Message();
    return QString::fromUtf8(error.what());
}

bool PipelineHasField(TppDataPipeline* pipeline, const QString& fieldName) {
    // A negative field index means the pipeline has no such field.
    return pipeline->GetFieldIndex(fieldName) >= 0;
}

}  // namespace

TppCustomReport::TppCustomReport(EngineComponent* owner) : TppProducer(owner) {
    // The engine is owned by the report. Its callbacks route page ends and page publishing back
    // here, so each page end fires OnEndPage and checks the page limit.
    engine_ = new TppEngine(this);
    engine_->OnPageEnded = [this] { PageEnded(engine_->AbsolutePageNo); };
    engine_->OnPublishPage = [this] { SendPage(); };
    // Subscribing to pipeline closing lets EventNotify dump the caches when the main pipeline
    // closes.
    EventMask().set(reportengine::kEventPipelineClosing);
    PrinterSetup()->SetDocumentName(GetUserName());
}

TppCustomReport::~TppCustomReport() = default;

void TppCustomReport::Dismantle() {
    // The engine is an owned component and went first; nothing may reach it from here on.
    engine_ = nullptr;
    // Caches are dumped and the managers and the pipeline unlinked before the bands and groups are
    // freed.
    DumpCaches();
    // std::exchange empties the list first, so a destroying notice for a manager finds nothing
    // left to erase.
    for (TppCacheManager* manager : std::exchange(cacheManagers_, {})) UnlinkNotify(manager);
    if (dataPipeline_) {
        dataPipeline_->RemoveEventListener(this);
        UnlinkNotify(dataPipeline_);
        dataPipeline_ = nullptr;
    }
    FreeBandsAndGroups();
    TppProducer::Dismantle();
}

bool TppCustomReport::IsReadingOrLoadingReport() const {
    return ComponentState() & (reportengine::csReading | reportengine::csLoading);
}

const TppPageDef& TppCustomReport::ReportPageDef() const {
    // The page definition is copied from the printer setup on every call. The returned reference
    // points into a member that the next call overwrites.
    pageDef_ = PrinterSetup()->PageDef();
    return pageDef_;
}

qint32 TppCustomReport::PrintableWidth() const { return ReportPageDef().GetPrintableWidth(); }

bool TppCustomReport::MainReportPrinting() const {
    // The question goes to the main report, not to this one.
    return const_cast<TppCustomReport*>(this)->GetMainReport()->Printing();
}

TppPage* TppCustomReport::EnginePage() { return engine_->GetPage(); }

bool TppCustomReport::EnginePageHasContent() const { return engine_->HasPageContent(); }

TppGroup* TppCustomReport::KeepTogetherGroup() const { return engine_->KeepTogetherGroup(); }

TppCommunicator* TppCustomReport::EngineCommunicator() const { return engine_; }

// ---- bands and groups

int TppCustomReport::IndexOfBand(const TppBand* band) const { return ReportIndexIn(bands_, band); }

int TppCustomReport::IndexOfGroup(const TppGroup* group) const { return ReportIndexIn(groups_, group); }

void TppCustomReport::AddBand(TppBand* band) {
    // Null and bands already listed are ignored. A band takes the report's owner when the report
    // has one. SortBands also runs Reset, so Reset runs twice.
    if (!band || IndexOfBand(band) >= 0) return;
    bands_.push_back(band);
    if (Owner() && band->Owner() != Owner()) band->ChangeOwner(Owner());
    SortBands();
    Reset();
}

void TppCustomReport::RemoveBand(TppBand* band) {
    if (IndexOfBand(band) < 0) return;
    // std::erase removes every occurrence of the band.
    std::erase(bands_, band);
    SortBands();
    Reset();
}

void TppCustomReport::AddGroup(TppGroup* group) {
    if (!group || IndexOfGroup(group) >= 0) return;
    groups_.push_back(group);
    if (Owner() && group->Owner() != Owner()) group->ChangeOwner(Owner());
    Reset();
}

void TppCustomReport::RemoveGroup(TppGroup* group) {
    if (IndexOfGroup(group) < 0) return;
    std::erase(groups_, group);
    // Group indexes, and so the keys of group bands, changed.
    SortBands();
    Reset();
}

void TppCustomReport::SortBands() {
    Reset();
    TppBand::SortByKey(bands_);
}

TppBand* TppCustomReport::GetBand(TppBandType type, int groupIndex) const {
    // Group bands are reached through their group, and groupIndex only matters for them. An index
    // out of range answers null.
    if (type == TppBandType::GroupHeader || type == TppBandType::GroupFooter) {
        if (groupIndex < 0 || groupIndex >= GetGroupCount()) return nullptr;
        TppGroup* group = GetGroups(groupIndex);
        return type == TppBandType::GroupHeader ? group->HeaderBand() : group->FooterBand();
    }
    // For the other kinds, the first band of that kind in sorted order is answered.
    for (TppBand* band : bands_)
        if (BandIsOfType(band, type)) return band;
    return nullptr;
}

bool TppCustomReport::FindComponentByName(const QString& name, int& bandIndex, int& componentIndex) const {
    for (int b = 0; b < GetBandCount(); ++b) {
        int index = 0;
        if (bands_[static_cast<size_t>(b)]->FindComponentByName(name, index)) {
            bandIndex = b;
            componentIndex = index;
            return true;
        }
    }
    // On a miss both outputs are zeroed, so the caller never reads stale values.
    bandIndex = 0;
    componentIndex = 0;
    return false;
}

void TppCustomReport::CreateDefaultBands() {
    if (!bands_.empty()) return;
    // DefaultBands is a mask with bit n for band type code n. With 1 column the column header and
    // footer bits are cleared; with 3 columns they are set.
    quint16 kinds = DefaultBands;
    const quint16 columnKinds = (1u << int(TppBandType::ColumnHeader)) | (1u << int(TppBandType::ColumnFooter));
    if (columns_ < 2) kinds &= quint16(~columnKinds);
    else kinds |= columnKinds;
    for (int code = 0; code <= int(TppBandType::PageStyle); ++code) {
        const auto type = static_cast<TppBandType>(code);
        // Kinds that already have a band are skipped, and group kinds make no band.
        if (!(kinds & (1u << code)) || GetBand(type)) continue;
        // The band is owned by the report's owner, or by the report when it has none, and joins
        // the report through SetReport.
        if (TppBand* band = NewBandOfType(type, Owner() ? Owner() : this)) band->SetReport(this);
    }
    // The report is marked modified even when no band was made.
    SetModified(true);
}

void TppCustomReport::FreeBandsAndGroups() {
    // Group bands go with their groups.
    while (!groups_.empty()) groups_.back()->Free();
    while (!bands_.empty()) bands_.back()->Free();
}

// ---- layout

void TppCustomReport::SetColumns(int value) {
    // Values below 1 become 1.
    value = std::max(value, 1);
    const int old = columns_;
    columns_ = value;
    // While reading or loading only the count is stored. The width and column bands are left to
    // the streamed values.
    if (IsReadingOrLoadingReport()) return;
    if (value >= 2) {
        // Integer division: a printable width of 200000 with 3 columns gives 66666.
        mmColumnWidth_ = PrintableWidth() / value;
        // Column bands are added only when switching from one column to several, and only on a
        // report that already has bands.
        if (old < 2 && !bands_.empty()) {
            for (TppBandType type : {TppBandType::ColumnHeader, TppBandType::ColumnFooter})
                if (!GetBand(type)) NewBandOfType(type, Owner() ? Owner() : this)->SetReport(this);
        }
    }
    BandWidthChanged();
}

void TppCustomReport::SetmmColumnWidth(qint32 value) {
    const qint32 printable = PrintableWidth();
    // Outside loading, the width is capped at the printable width.
    if (!(ComponentState() & reportengine::csLoading)) value = std::min(value, printable);
    mmColumnWidth_ = value;
    if (value <= 0) {
        // A zero or negative width turns multiple columns off.
        if (columns_ >= 2) columns_ = 1;
    } else if (columns_ >= 2) {
        // Columns are cut to what fits, rounded. With printable width 200000 and width 60000, 3.33
        // rounds to 3, so 4 columns become 3 and 2 stay 2. The width is positive here, so there is
        // no division by zero.
        columns_ = std::min(columns_, static_cast<int>(std::lround(double(printable) / value)));
    }
    BandWidthChanged();
}

void TppCustomReport::BandWidthChanged() {
    for (TppBand* band : bands_) band->WidthChanged();
    Reset();
}

void TppCustomReport::PageDefChanged() {
    TppProducer::PageDefChanged();
    BandWidthChanged();
}

void TppCustomReport::SetUnits(TppUnitType value) {
    units_ = value;
    PrinterSetup()->SetUnits(value);
    for (TppGroup* group : groups_) group->SetUnits(value);
    for (TppBand* band : bands_) band->SetUnits(value);
}

void TppCustomReport::SetColumnPositions(const TStrings& value) {
    columnPositions_.Assign(value);
    Reset();
}

void TppCustomReport::SetPageLimit(int value) {
    pageLimit_ = value;
    Reset();
}

void TppCustomReport::SetPassSetting(TppPassSettingType value) {
    passSetting_ = value;
    SetModified(true);
    Reset();
}

void TppCustomReport::SetNoDataBehaviors(TppNoDataBehaviors value) {
    if (value.Contains(ndBlankPage) && value.Contains(ndBlankReport)) {
        // The one newly added wins over the one already set.
        if (noDataBehaviors_.Contains(ndBlankPage)) value.Exclude(ndBlankPage);
        else value.Exclude(ndBlankReport);
    }
    // Exactly one of the two always holds afterwards, with blank page as the default.
    if (!value.Contains(ndBlankPage) && !value.Contains(ndBlankReport)) value.Include(ndBlankPage);
    // A blank page rules out a message on the page.
    if (value.Contains(ndBlankPage)) value.Exclude(ndMessageOnPage);
    noDataBehaviors_ = value;
    Reset();
}

// ---- the main pipeline

void TppCustomReport::SetDataPipeline(TppDataPipeline* value) {
    // Setting the same pipeline does nothing at all, not even Notify.
    if (value == dataPipeline_) return;
    TppDataPipeline* old = dataPipeline_;
    if (old) {
        // The listener and the notify link move from the old pipeline to the new one. Only the
        // current pipeline's destruction and closing reach this report.
        old->RemoveEventListener(this);
        UnlinkNotify(old);
    }
    dataPipeline_ = value;
    if (value) {
        LinkNotify(value);
        value->AddEventListener(this);
    }
    Notify(value, reportengine::kNotifyDataChanged);
    // While reading, loading or building from a template, components keep their streamed
    // pipelines, and AutoStop and Reset are left alone.
    if (IsReadingOrLoadingReport() || (DesignState() & reportengine::kDesignFromTemplate)) return;
    PropagateDataPipeline(value, old);
    // AutoStop is on exactly when the report has no pipeline.
    AutoStop = value == nullptr;
    Reset();
}

void TppCustomReport::PropagateDataPipeline(TppDataPipeline* newPipeline, TppDataPipeline* oldPipeline) {
    for (TppBand* band : bands_) {
        auto* detail = dynamic_cast<TppDetailBand*>(band);
        // A detail band with its own pipeline keeps its components as they are.
        if (detail && detail->DataPipeline()) continue;
        for (int i = 0; i < band->GetObjectCount(); ++i) {
            TppComponent* component = band->GetObjects(i);
            // Only data-aware components that follow the parent pipeline are changed.
            if (!component->IsDataAware() || !component->ParentDataPipeline()) continue;
            if (component->GetDataPipeline()) {
                if (component->GetDataPipeline() == oldPipeline) component->SetDataPipeline(newPipeline);
            } else if (newPipeline &&
                       (component->DataField().isEmpty() || PipelineHasField(newPipeline, component->DataField()))) {
                component->SetDataPipeline(newPipeline);
            }
        }
    }
    for (TppGroup* group : groups_) {
        if (group->BreakType() != btDataField) continue;
        // As for components: a group that has a pipeline follows only from the old one.
        if (group->DataPipeline()
                ? group->DataPipeline() == oldPipeline
                : newPipeline && (group->BreakName().isEmpty() || PipelineHasField(newPipeline, group->BreakName())))
            group->SetDataPipeline(newPipeline);
    }
}

void TppCustomReport::GetDataPipelines(std::vector<TppDataPipeline*>& list) const {
    // Duplicates and nulls are dropped, keeping first-seen order: the main pipeline, the detail
    // band's, then the components'.
    const auto add = [&list](TppDataPipeline* pipeline) {
        if (pipeline && std::find(list.begin(), list.end(), pipeline) == list.end()) list.push_back(pipeline);
    };
    add(dataPipeline_);
    if (auto* detail = dynamic_cast<TppDetailBand*>(GetBand(TppBandType::Detail))) add(detail->DataPipeline());
    for (TppBand* band : bands_)
        for (int i = 0; i < band->GetObjectCount(); ++i) add(band->GetObjects(i)->GetDataPipeline());
}

void TppCustomReport::Notify(TppCommunicator* aCommunicator, int aOperation) {
    TppProducer::Notify(aCommunicator, aOperation);
    if (aCommunicator && aCommunicator == dataPipeline_) {
        // When the main pipeline is destroyed, the caches are dumped and the pointer cleared.
        // AutoStop is set because no pipeline is left.
        if (aOperation == reportengine::kNotifyDestroying) {
            DumpCaches();
            dataPipeline_ = nullptr;
            AutoStop = true;
            Reset();
        } else if (aOperation == reportengine::kNotifyDataChanged) {
            Reset();
        }
        return;
    }
    if (aOperation != reportengine::kNotifyDestroying) return;
    if (aCommunicator == parentReport_) parentReport_ = nullptr;
    // Every destroyed communicator is reported to the template, not only pipelines.
    template_->PipelineFreed(aCommunicator);
    if (auto* manager = dynamic_cast<TppCacheManager*>(aCommunicator)) std::erase(cacheManagers_, manager);
}

void TppCustomReport::EventNotify(TppCommunicator* aSender, int aEventId, TraParamList* aParams) {
    TppProducer::EventNotify(aSender, aEventId, aParams);
    // A closing that happens while the main report prints leaves the caches in place.
    if (aEventId == reportengine::kEventPipelineClosing && aSender && aSender == dataPipeline_ && !MainReportPrinting())
        DumpCaches();
}

// ---- generation

bool TppCustomReport::PageCountPending() const {
    // True only for a top-level two-pass report with pages on demand that is not printing, is
    // prepared, has not finished its first pass and has not stopped.
    return PagesOnDemand && !parentReport_ && passSetting_ == psTwoPass && !Printing() &&
           engine_->HasRunFlag(reportengine::kRunPrepared) && !engine_->FirstPassComplete() && !engine_->Stopped();
}

int TppCustomReport::GetPageNo() const { return engine_->GetPageNo(); }
int TppCustomReport::GetPageCount() const { return engine_->GetPageCount(); }
int TppCustomReport::GetAbsolutePageNo() const { return engine_->AbsolutePageNo; }
int TppCustomReport::GetAbsolutePageCount() const { return engine_->AbsolutePageCount; }
double TppCustomReport::GetPrintDateTime() const { return engine_->PrintDateTime; }
int TppCustomReport::GetCurrentColumn() const { return engine_->CurrentColumn; }
int TppCustomReport::GetPageBandCount() const { return engine_->PageBandCount; }
int TppCustomReport::GetReportBandCount() const { return engine_->ReportBandCount; }
bool TppCustomReport::SecondPass() const { return engine_->HasRunFlag(reportengine::kRunSecondPass); }
bool TppCustomReport::InLookAheadPass() const { return engine_->HasRunFlag(reportengine::kRunFirstPass); }
bool TppCustomReport::GetGenerateCompleted() const { return engine_->GenerateComplete(); }
void TppCustomReport::Stop() { engine_->MarkDataExhausted(); }
void TppCustomReport::PageLimitReached() { engine_->FinishReport(); }

bool TppCustomReport::IsNextPageUncached() const {
    // Page caching is answered by the main report's engine, also for subreports.
    return const_cast<TppCustomReport*>(this)->GetMainReport()->Engine()->IsNextPageUncached();
}

void TppCustomReport::StartGeneration() {
    for (TppBand* band : bands_) band->StartGeneration();
    // Keep-together groups are prepared after every band has started.
    for (TppGroup* group : groups_)
        if (group->KeepTogether()) group->PrepareKeepTogether();
}

void TppCustomReport::InitGeneration() {
    for (TppBand* band : bands_) band->EndGeneration();
}

void TppCustomReport::PageEnded(int) {
    DoEndPage();
    // With pageLimit_ 5, the engine finishes the report at the end of page 5. A limit of 0 or less
    // means no limit.
    if (pageLimit_ > 0 && engine_->AbsolutePageNo >= pageLimit_) PageLimitReached();
}

void TppCustomReport::BandsPageEnded() {
    for (TppBand* band : bands_) band->PageEnded();
}

void TppCustomReport::ReleaseLookAhead() {
    for (TppBand* band : bands_) band->ReleaseLookAhead();
}

void TppCustomReport::FireReportEvent(const TNotifyEvent& handler, int eventId) {
    // The handler runs first, then the broadcast reaches the listeners.
    if (handler) handler(this);
    BroadcastEvent(this, eventId, nullptr);
}

void TppCustomReport::DoStartFirstPass() { FireReportEvent(OnStartFirstPass, reportengine::kEventStartFirstPass); }
void TppCustomReport::DoEndFirstPass() { FireReportEvent(OnEndFirstPass, reportengine::kEventEndFirstPass); }
void TppCustomReport::DoStartSecondPass() { FireReportEvent(OnStartSecondPass, reportengine::kEventStartSecondPass); }
void TppCustomReport::DoEndSecondPass() { FireReportEvent(OnEndSecondPass, reportengine::kEventEndSecondPass); }
void TppCustomReport::DoStartPage() { FireReportEvent(OnStartPage, reportengine::kEventStartPage); }
void TppCustomReport::DoEndPage() { FireReportEvent(OnEndPage, reportengine::kEventEndPage); }
void TppCustomReport::DoStartColumn() { FireReportEvent(OnStartColumn, reportengine::kEventStartColumn); }
void TppCustomReport::DoEndColumn() { FireReportEvent(OnEndColumn, reportengine::kEventEndColumn); }
void TppCustomReport::DoPageStarting() { BroadcastEvent(this, reportengine::kEventPageStarting, nullptr); }

void TppCustomReport::DoNoData(reportengine::EngineObject* aDialog, bool& aShowDialog,
                               reportengine::EngineObject* aDrawCommand, bool& aAddDrawCommand) {
    // The handler may change both flags first. The params hold pointers to the same variables, so
    // listeners see and can change those values.
    if (OnNoData) OnNoData(this, aDialog, aShowDialog, aDrawCommand, aAddDrawCommand);
    TraParamList params;
    using reportengine::DataCode;
    params.AddParam(QStringLiteral("aDialog"), DataCode::ObjectByReference, nullptr, QString(), false, false);
    params.AddParam(QStringLiteral("aShowDialog"), DataCode::Boolean, nullptr, QString(), false, true);
    params.AddParam(QStringLiteral("aDrawCommand"), DataCode::ObjectByReference, nullptr, QString(), false, false);
    params.AddParam(QStringLiteral("aAddDrawCommand"), DataCode::Boolean, nullptr, QString(), false, true);
    params.SetParamObject(0, aDialog);
    params.SetParamPointer(1, aShowDialog);
    params.SetParamObject(2, aDrawCommand);
    params.SetParamPointer(3, aAddDrawCommand);
    BroadcastEvent(this, reportengine::kEventNoData, &params);
}

// ---- caches

void TppCustomReport::ListCacheables(std::vector<TppCacheable*>& into) {
    // The engine comes first, then the groups, then each band followed by its objects.
    into.push_back(engine_);
    into.insert(into.end(), groups_.begin(), groups_.end());
    for (TppBand* band : bands_) {
        into.push_back(band);
        for (int i = 0; i < band->GetObjectCount(); ++i) into.push_back(band->GetObjects(i));
    }
}

void TppCustomReport::SetParentReport(TppCustomReport* value) {
    if (value == parentReport_) return;
    // The link moves with the pointer, so Notify clears parentReport_ when the parent is
    // destroyed.
    if (parentReport_) UnlinkNotify(parentReport_);
    parentReport_ = value;
    if (parentReport_) LinkNotify(parentReport_);
}

void TppCustomReport::AddCacheManager(TppCacheManager* manager) {
    // Null and duplicate managers are ignored.
    if (!manager || std::find(cacheManagers_.begin(), cacheManagers_.end(), manager) != cacheManagers_.end()) return;
    cacheManagers_.push_back(manager);
    LinkNotify(manager);
}

void TppCustomReport::RemoveCacheManager(TppCacheManager* manager) {
    // A manager that was not listed is not unlinked.
    if (std::erase(cacheManagers_, manager) == 0) return;
    UnlinkNotify(manager);
}

void TppCustomReport::DumpCaches() {
    // Parent reports dump their caches first, up the chain.
    if (parentReport_) parentReport_->DumpCaches();
    for (TppCacheManager* manager : cacheManagers_) {
        // NotifyOnDump is set on each manager before its Clear.
        manager->NotifyOnDump = true;
        manager->Clear();
    }
}

// ---- producer steps

void TppCustomReport::Reset() {
    TppProducer::Reset();
    // Forgetting pages is skipped while reading or loading, while producing, and once Dismantle
    // has cleared the engine.
    if (IsReadingOrLoadingReport() || Producing() || !engine_) return;
    engine_->ForgetPages();
}

void TppCustomReport::HandlePrintException(const std::exception& error) {
    TppProducer::HandlePrintException(error);
    // The base handler runs first. The engine stops if it is printing, and the error is raised
    // again as an EPrintError with the text, a blank line and the original message.
    if (engine_->Printing()) engine_->SetStop(true);
    throw EPrintError(EngineText(kTextCannotGenerate) + QStringLiteral("\r\n\r\n") + ExceptionMessage(error));
}

bool TppCustomReport::EndsPrintJob() {
    TppPublisher* publisher = GetMainReport()->Publisher();
    // Any device that is not a screen device among the main report's publisher devices ends the
    // print job.
    for (int i = 0; i < publisher->GetDeviceCount(); ++i)
        if (!dynamic_cast<TppScreenDevice*>(publisher->GetDevice(i))) return true;
    return false;
}

void TppCustomReport::NotifyReportStart() {
    TppProducer::NotifyReportStart();
    NotifyBeforePrint();
    // Children start after this report's before-print notice. At the end they finish first, in the
    // reverse of that order.
    ForEachSubReportChild([](TppCustomReport& child) { child.NotifyReportStart(); });
}

void TppCustomReport::NotifyReportEnd() {
    ForEachSubReportChild([](TppCustomReport& child) { child.NotifyReportEnd(); });
    NotifyAfterPrint();
    TppProducer::NotifyReportEnd();
}

void TppCustomReport::PrinterSetupChanged() {
    TppProducer::PrinterSetupChanged();
    for (TppBand* band : bands_)
        for (int i = 0; i < band->GetObjectCount(); ++i)
            if (auto* subReport = dynamic_cast<TppSubReport*>(band->GetObjects(i));
                subReport && subReport->ParentPrinterSetup())
                subReport->SetParentPrinterSetup(true);
}

std::vector<IppOutlineParticipant*> TppCustomReport::BandSubReports(const TppBand* band) {
    std::vector<IppOutlineParticipant*> subReports;
    if (!band) return subReports;
    for (int i = 0; i < band->GetObjectCount(); ++i)
        if (auto* subReport = dynamic_cast<TppSubReport*>(band->GetObjects(i))) subReports.push_back(subReport);
    return subReports;
}

std::vector<IppOutlineParticipant*> TppCustomReport::OutlineChildren() const {
    std::vector<IppOutlineParticipant*> children;
    const TppBand* detail = GetBand(TppBandType::Detail);
    for (const TppBand* band : bands_) {
        // Bands that belong to a group are skipped here and reached through the groups.
        if (band->GetGroup()) continue;
        // The groups lead to the detail band's subreports.
        auto* group = groups_.empty() ? nullptr : dynamic_cast<IppOutlineParticipant*>(groups_.front());
        if (band == detail && group) {
            children.push_back(group);
            continue;
        }
        const auto subReports = BandSubReports(band);
        children.insert(children.end(), subReports.begin(), subReports.end());
    }
    return children;
}

void TppCustomReport::ForEachSubReportChild(const std::function<void(TppCustomReport&)>& step) const {
    for (TppBand* band : bands_)
        for (int i = 0; i < band->GetObjectCount(); ++i)
            if (auto* subReport = dynamic_cast<TppSubReport*>(band->GetObjects(i)); subReport && subReport->Report())
                step(*subReport->Report());
}

void TppCustomReport::LanguageChanged() {
    TppProducer::LanguageChanged();
    for (TppBand* band : bands_) band->LanguageChanged();
    template_->LanguageIndex = LanguageIndex();
    SendNotify(this, reportengine::kNotifyLanguageChanged);
}

// ---- design state and owner

void TppCustomReport::AddDesignState(quint16 flags) {
    // The base class gains the flags before the bands, groups and engine; RemoveDesignState clears
    // them in the reverse order.
    TppProducer::AddDesignState(flags);
    for (TppBand* band : bands_) band->AddDesignState(flags);
    for (TppGroup* group : groups_) group->AddDesignState(flags);
    engine_->AddDesignState(flags);
}

void TppCustomReport::RemoveDesignState(quint16 flags) {
    for (TppBand* band : bands_) band->RemoveDesignState(flags);
    for (TppGroup* group : groups_) group->RemoveDesignState(flags);
    engine_->RemoveDesignState(flags);
    TppProducer::RemoveDesignState(flags);
}

void TppCustomReport::ChangeOwner(EngineComponent* newOwner) {
    if (newOwner == Owner()) return;
    TppProducer::ChangeOwner(newOwner);
    // Groups and bands follow the report to its new owner, whatever owner they had before.
    for (TppGroup* group : groups_) group->ChangeOwner(newOwner);
    for (TppBand* band : bands_) band->ChangeOwner(newOwner);
}
