// TppGroup.
#include "reportengine/core/ppClassGroup.h"

#include "reportengine/core/ppBands.h"
#include "reportengine/core/ppClass.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppDBList.h"
#include "reportengine/core/ppOutline.h"
#include "reportengine/core/ppPage.h"
#include "reportengine/core/ppRTTI.h"
#include "reportengine/core/ppReport.h"
#include "reportengine/core/ppTypesTexts.h"

#include <cstddef>

using reportengine::EngineClass;
using reportengine::EngineComponent;
using reportengine::kVertical;

namespace {

// Versions (times 1000) below which, or up to which, an older group definition needs converting.
constexpr int kGroupVersionFieldName = 1270;
// Definitions at or below this version hold one set of page rules; ConvertVersion copies that set
// to the column rules.
constexpr int kGroupVersionLastSingleRules = 2096;

}  // namespace

// The per-page record: the layout of the cache file, byte for byte.
struct TppGroup::CacheRecord {
    // Offsets are fixed: firstPageNo 0, lastPageNo 4, breaking 8, breakNo 12, firstColumn 16,
    // keptTogether 21, which makes 24 bytes in all; the static_asserts in MakeRecord hold these.
    qint32 firstPageNo = 0;
    qint32 lastPageNo = 0;
    // One byte, padded by reserved1 so that breakNo starts at offset 12.
    quint8 breaking = 0;
    quint8 reserved1[3] = {};
    qint32 breakNo = 0;
    qint32 firstColumn = 0;
    quint8 reserved2 = 0;
    // One byte at offset 21, after reserved2; reserved3 pads the record to 24 bytes.
    quint8 keptTogether = 0;
    quint8 reserved3[2] = {};
};

const EngineClass& TppGroup::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppGroup"), &TppCacheable::StaticClass());
        // The thresholds are streamed in thousandths of a millimetre as "mm" properties.
        reportengine::ClassBuilder<TppGroup>(info)
            .Creatable()
            .Member(QStringLiteral("AfterGroupBreak"), &TppGroup::AfterGroupBreak)
            .Member(QStringLiteral("BeforeGroupBreak"), &TppGroup::BeforeGroupBreak)
            .Property(QStringLiteral("BreakName"), &TppGroup::BreakName, &TppGroup::SetBreakName)
            .EnumProperty(QStringLiteral("BreakType"), reportengine::EngineEnumType<TppBreakType>("TppBreakType"),
                          &TppGroup::BreakType, &TppGroup::SetBreakType)
            .Default(btDataField)
            .Property(QStringLiteral("DataPipeline"), &TppGroup::DataPipeline, &TppGroup::SetDataPipeline)
            .Property(QStringLiteral("HeaderForOrphanedFooter"), &TppGroup::HeaderForOrphanedFooter,
                      &TppGroup::SetHeaderForOrphanedFooter)
            .Default(1)
            .Property(QStringLiteral("KeepTogether"), &TppGroup::KeepTogether, &TppGroup::SetKeepTogether)
            .Default(0)
            .Member(QStringLiteral("OnGetBreakValue"), &TppGroup::OnGetBreakValue)
            .Property(QStringLiteral("OutlineSettings"), &TppGroup::OutlineSettings, &TppGroup::SetOutlineSettings)
            .Property(QStringLiteral("NewColumn"), &TppGroup::NewColumn, &TppGroup::SetNewColumn)
            .Default(0)
            .Property(QStringLiteral("NewColumnThreshold"), &TppGroup::NewColumnThreshold,
                      &TppGroup::SetNewColumnThreshold)
            .NotStored()
            .Property(QStringLiteral("NewPage"), &TppGroup::NewPage, &TppGroup::SetNewPage)
            .Default(0)
            .Property(QStringLiteral("NewPageThreshold"), &TppGroup::NewPageThreshold, &TppGroup::SetNewPageThreshold)
            .NotStored()
            .Property(QStringLiteral("ResetPageNo"), &TppGroup::ResetPageNo, &TppGroup::SetResetPageNo)
            .Default(0)
            .Property(QStringLiteral("ReprintOnSubsequentColumn"), &TppGroup::ReprintOnSubsequentColumn,
                      &TppGroup::SetReprintOnSubsequentColumn)
            .Default(1)
            .Property(QStringLiteral("ReprintOnSubsequentPage"), &TppGroup::ReprintOnSubsequentPage,
                      &TppGroup::SetReprintOnSubsequentPage)
            .Default(1)
            .Property(QStringLiteral("UserName"), &TppGroup::GetUserName, &TppGroup::SetUserName);
        return info;
    }();
    return cls;
}

// The record size is set in the constructor, before any manager places the group, so its slots are
// sized for CacheRecord. The group owns its outline settings object.
TppGroup::TppGroup(EngineComponent* owner) : TppCacheable(owner), outlineSettings_(new TppOutlineSettings(this)) {
    SetCacheRecordSize(kCacheRecordSize);
}

// The given object's settings are copied into the group's own object; the given object is not
// kept. Null is ignored.
void TppGroup::SetOutlineSettings(TppOutlineSettings* value) {
    if (value) outlineSettings_->Assign(value);
}

// The answer follows report order. With three groups, group 1 leads to group 2, and group 2 leads
// to the detail band's subreports. A group that is in no report answers an empty list.
std::vector<IppOutlineParticipant*> TppGroup::GetOutlineChildren() {
    auto* report = report_ ? dynamic_cast<TppCustomReport*>(report_->ReportObject()) : nullptr;
    const int index = report ? report_->IndexOfGroup(this) : -1;
    if (index < 0) return {};
    // The last group leads to the detail band's subreports.
    if (index + 1 >= report->GetGroupCount())
        return TppCustomReport::BandSubReports(report->GetBand(TppBandType::Detail));
    return {report->GetGroups(index + 1)};
}

const EngineClass* TppGroup::GetNodeCreatorClass() const { return &TppOutlineGroupNodeCreator::StaticClass(); }

TppGroup::~TppGroup() = default;

// The bands are held in locals because SetHeaderBand and SetFooterBand clear the fields.
// SetReport(nullptr) runs first, so the bands leave the report while it is still known. After
// that, ReplaceBand only unlinks them, and only then are they freed.
void TppGroup::Dismantle() {
    FreeObject(cacheManager_);
    cacheManager_ = nullptr;
    keepTogetherPage_.reset();
    if (dataPipeline_) UnlinkNotify(dataPipeline_);
    dataPipeline_ = nullptr;
    SetReport(nullptr);
    TppBand* header = headerBand_;
    TppBand* footer = footerBand_;
    SetHeaderBand(nullptr);
    SetFooterBand(nullptr);
    FreeObject(header);
    FreeObject(footer);
    TppCacheable::Dismantle();
}

void TppGroup::ResetReport() {
    if (report_) report_->Reset();
}

// The bands leave the old report before the group is removed from it. The units come from the new
// report; with a null report they stay as they were.
void TppGroup::SetReport(reportengine::ReportLink* report) {
    if (report_) {
        if (headerBand_) headerBand_->SetReport(nullptr);
        if (footerBand_) footerBand_->SetReport(nullptr);
        report_->RemoveGroup(this);
    }
    report_ = report;
    if (!report_) return;
    report_->AddGroup(this);
    if (headerBand_) headerBand_->SetReport(report_);
    if (footerBand_) footerBand_->SetReport(report_);
    units_ = report_->ReportUnits();
}

// The old band is detached and unlinked but not freed; freeing it is up to the caller.
void TppGroup::ReplaceBand(TppBand*& field, TppBand* band) {
    if (field) {
        if (report_) field->SetReport(nullptr);
        UnlinkNotify(field);
    }
    field = band;
    if (!band) return;
    // A band freed by its owner before the group is forgotten.
    LinkNotify(band);
    if (report_) band->SetReport(report_);
}

void TppGroup::SetHeaderBand(TppBand* band) { ReplaceBand(headerBand_, band); }

void TppGroup::SetFooterBand(TppBand* band) { ReplaceBand(footerBand_, band); }

// ---- the break

void TppGroup::SetBreakType(TppBreakType value) {
    // Without a report, while printing, or for the same value, the call is ignored. Otherwise the
    // break component is looked for again on its next use.
    if (!report_ || report_->MainReportPrinting() || breakType_ == value) return;
    breakType_ = value;
    searchBreakComponent_ = true;
}

// A data-field name is read anew from the pipeline at each record, so only other break types need
// the component search and a report reset.
void TppGroup::SetBreakName(const QString& value) {
    if (breakName_ == value) return;
    breakName_ = value;
    if (IsReadingOrLoading() || breakType_ == btDataField) return;
    searchBreakComponent_ = true;
    ResetReport();
}

// The found component is kept until the flag is set again or it is destroyed. While no component
// matches, every call searches again. A match that is not a TppComponent casts to null, so the
// search goes on to later components.
TppComponent* TppGroup::GetBreakComponent() {
    if (breakType_ != btCustomField) return nullptr;
    if (searchBreakComponent_ || !breakComponent_) {
        if (breakComponent_) UnlinkNotify(breakComponent_);
        breakComponent_ = nullptr;
        // Components belong to the report's owner, where their names are unique.
        EngineComponent* form = report_ ? report_->ReportObject()->Owner() : nullptr;
        if (form)
            for (int i = 0; i < form->ComponentCount() && !breakComponent_; ++i)
                if (form->Components(i)->Name() == breakName_)
                    breakComponent_ = dynamic_cast<TppComponent*>(form->Components(i));
        if (breakComponent_) LinkNotify(breakComponent_);
        searchBreakComponent_ = false;
    }
    return breakComponent_;
}

// The value starts from the current break value. So a group whose break type is neither a data
// field nor a custom field, or whose component is missing, answers the last value and does not
// break, unless the handler changes it. The handler runs before the broadcast, and listeners see
// its result.
QString TppGroup::GetBreakValue() {
    QString value = breakValue_;
    if (breakType_ == btDataField && dataPipeline_) value = dataPipeline_->GetFieldAsString(breakName_);
    else if (TppComponent* component = GetBreakComponent()) value = component->GetText();
    if (OnGetBreakValue) OnGetBreakValue(this, value);
    // Asked for every record: the event's parameters are made only when someone listens.
    if (!Broadcasts(reportengine::kEventGroupGetBreakValue)) return value;
    TraParamList params;
    params.AddParam(QStringLiteral("BreakValue"), reportengine::DataCode::String, nullptr, QString(), false, true);
    params.SetParamPointer(0, value);
    BroadcastEvent(this, reportengine::kEventGroupGetBreakValue, &params);
    return value;
}

// Equal values still break while the pipeline holds no records; for example, two empty strings
// then start a break.
void TppGroup::CheckBreak() {
    priorValue_ = breakValue_;
    breakValue_ = GetBreakValue();
    if (breakValue_ != priorValue_ || (dataPipeline_ && dataPipeline_->StateContains(TppDataPipeline::NoRecords)))
        StartBreak();
}

void TppGroup::StartBreak() {
    breaking_ = true;
    BroadcastEvent(this, reportengine::kEventGroupBreakValueInit, nullptr);
}

// The prior value is set equal to the current one, so the first CheckBreak breaks only when the
// value changes.
void TppGroup::InitBreakValue() {
    breakNo_ = 0;
    firstPageNo_ = lastPageNo_ = firstColumn_ = 1;
    breakValue_ = GetBreakValue();
    priorValue_ = breakValue_;
    breaking_ = false;
    BroadcastEvent(this, reportengine::kEventGroupBreakValueInit, nullptr);
}

// Both values take the current break value without a break or an event.
void TppGroup::SyncBreakValue() {
    priorValue_ = GetBreakValue();
    breakValue_ = priorValue_;
}

// Clearing keptTogether_ lets the next occurrence save its own roll-back point. breakNo_ numbers
// the occurrences, which is how UpdateLastPage knows which cached pages belong to this one.
void TppGroup::EndBreak() {
    DoAfterGroupBreak();
    if (IsKeepTogetherGroup()) keptTogether_ = false;
    ++breakNo_;
}

// breakNo_ and breaking_ are left unchanged.
void TppGroup::ResetBreakState() {
    firstPageNo_ = lastPageNo_ = firstColumn_ = 1;
    breakValue_.clear();
    priorValue_.clear();
}

// ---- the pipeline

void TppGroup::SetDataPipeline(TppDataPipeline* value) {
    // Notify runs with a data-changed operation, which this class passes only to the base, then
    // the report is reset.
    if (dataPipeline_) UnlinkNotify(dataPipeline_);
    dataPipeline_ = value;
    if (dataPipeline_) LinkNotify(dataPipeline_);
    Notify(dataPipeline_, reportengine::kNotifyDataChanged);
    ResetReport();
}

// Only a data-field group with no pipeline yet and a stored pipeline name looks one up; a name
// with no match leaves the group without a pipeline.
void TppGroup::ResolvePipelineReferences(TppDataPipelineList* aList) {
    if (breakType_ != btDataField || dataPipeline_ || DataPipelineName.isEmpty() || !aList) return;
    if (TppDataPipeline* pipeline = aList->FindPipeline(DataPipelineName)) SetDataPipeline(pipeline);
}

void TppGroup::ReplacePipeline(TppDataPipeline* aNewPipeline, const QString& aOldUserName) {
    if (dataPipeline_ && dataPipeline_->GetUserName() == aOldUserName) SetDataPipeline(aNewPipeline);
}

// The match ignores case and does not depend on the break type; the break component is not looked
// for again.
void TppGroup::RenameBreakField(const QString& aOldName, const QString& aNewName) {
    if (breakName_.compare(aOldName, Qt::CaseInsensitive) == 0) breakName_ = aNewName;
}

// Unlike RenameBreakField, the match is case-sensitive and applies only to custom-field groups.
void TppGroup::RenameBreakComponent(const QString& aOldName, const QString& aNewName) {
    if (breakType_ != btCustomField || breakName_ != aOldName) return;
    breakName_ = aNewName;
    searchBreakComponent_ = true;
}

// The result is the text, the group index in brackets, then the component's description or the
// field's alias; for example, "[2]: Customer". Without a report the result is empty.
QString TppGroup::GetDescription() {
    if (!report_) return QString();
    QString base;
    if (breakType_ == btCustomField) {
        if (TppComponent* component = GetBreakComponent()) base = component->GetDescription();
    } else if (auto* pipeline = dynamic_cast<TppCustomDataPipeline*>(dataPipeline_)) {
        base = pipeline->GetFieldAlias(breakName_);
    }
    return EngineText(331) + QStringLiteral(" [") + QString::number(GetGroupIndex()) + QStringLiteral("]: ") + base;
}

// ---- page numbers

bool TppGroup::IsFirstPage() const { return report_ && report_->AbsolutePageNo() == firstPageNo_; }

// For example, a group that began on absolute page 5 answers 3 on page 7.
int TppGroup::GetPageNo() const { return (report_ ? report_->AbsolutePageNo() : 0) - firstPageNo_ + 1; }

// The walk goes back from the page saved last and rewrites every record of the current occurrence,
// so restoring any of those pages gives the final first and last page. A missing top record is
// skipped; any other missing record, or a record with another breakNo, ends the walk. For example,
// with a page count of 3 the top is 4: pages 4 and 3 with breakNo 7 are rewritten, and page 2 with
// breakNo 6 stops the walk.
void TppGroup::UpdateLastPage() {
    if (report_) lastPageNo_ = report_->AbsolutePageNo();
    // The manager tells its members the last cached page before it saves the next one, so the page saved
    // last lies one beyond what the group was told.
    const int top = CachePageCount() + 1;
    for (int page = top; page >= 0; --page) {
        CacheRecord record;
        if (RestoreState(page, &record) == 0) {
            if (page == top) continue;
            break;
        }
        if (record.breakNo != breakNo_) break;
        record.firstPageNo = firstPageNo_;
        record.lastPageNo = lastPageNo_;
        SaveState(page, &record);
    }
}

// ---- rules

void TppGroup::SetKeepTogether(bool value) {
    // Turning it on clears NewPage and NewColumn. Their setters are passed false, so they do not
    // call back here.
    keepTogether_ = value;
    if (value) {
        SetNewPage(false);
        SetNewColumn(false);
    }
    ResetReport();
}

// Turning NewPage on clears KeepTogether; that call passes false, so NewPage is not touched again.
void TppGroup::SetNewPage(bool value) {
    newPage_ = value;
    if (value) SetKeepTogether(false);
    if (!IsReadingOrLoading()) ResetReport();
}

void TppGroup::SetNewColumn(bool value) {
    newColumn_ = value;
    if (value) SetKeepTogether(false);
    ResetReport();
}

void TppGroup::SetHeaderForOrphanedFooter(bool value) {
    headerForOrphanedFooter_ = value;
    ResetReport();
}

void TppGroup::SetReprintOnSubsequentPage(bool value) {
    reprintOnSubsequentPage_ = value;
    ResetReport();
}

void TppGroup::SetReprintOnSubsequentColumn(bool value) {
    reprintOnSubsequentColumn_ = value;
    ResetReport();
}

void TppGroup::SetResetPageNo(bool value) {
    resetPageNo_ = value;
    ResetReport();
}

namespace {

// The printer is consulted only for printer-pixel units and only when there is a report; the
// vertical axis is used.
float GroupUnitsFromMM(qint32 value, TppUnitType units, const reportengine::ReportLink* report) {
    return ConvertFromMMThousandths(value, units, kVertical,
                                    units == utPrinterPixels && report ? report->ReportPrinter() : nullptr);
}

qint32 GroupUnitsToMM(float value, TppUnitType units, const reportengine::ReportLink* report) {
    return ConvertToMMThousandths(units, kVertical,
                                  units == utPrinterPixels && report ? report->ReportPrinter() : nullptr, value);
}

}  // namespace

float TppGroup::NewPageThreshold() const { return GroupUnitsFromMM(mmNewPageThreshold_, units_, report_); }

// While reading, the stored millimetre value is left as it was.
void TppGroup::SetNewPageThreshold(float value) {
    // Older definitions carried one threshold, which the conversion shares out.
    if (ComponentState() & reportengine::csReading) {
        OldThreshold = value;
        return;
    }
    mmNewPageThreshold_ = GroupUnitsToMM(value, units_, report_);
    ResetReport();
}

float TppGroup::NewColumnThreshold() const { return GroupUnitsFromMM(mmNewColumnThreshold_, units_, report_); }

void TppGroup::SetNewColumnThreshold(float value) {
    mmNewColumnThreshold_ = GroupUnitsToMM(value, units_, report_);
    ResetReport();
}

// ---- keep together

void TppGroup::PrepareKeepTogether() {
    // Only a keep-together group in a report prepares anything. The manager and the page copy are
    // made once and reused for later occurrences.
    if (!keepTogether_ || !report_) return;
    if (!cacheManager_) {
        // The manager is owned by the report object. Linking it means its destruction clears
        // cacheManager_ through Notify, and Dismantle frees it.
        cacheManager_ = new TppCacheManager(report_->ReportObject());
        cacheManager_->LinkNotify(this);
    }
    if (!keepTogetherPage_) keepTogetherPage_.reset(new TppPage(nullptr));
    ResetKeepTogetherCache();
}

// The flag stops a nested call during Reset or Rebuild from starting over. An exception clears the
// flag before passing on, so later calls are not locked out; keptTogether_ is cleared only on
// success.
void TppGroup::ResetKeepTogetherCache() {
    if (resettingKeepTogether_ || !cacheManager_) return;
    resettingKeepTogether_ = true;
    try {
        cacheManager_->Reset();
        cacheManager_->Rebuild();
    } catch (...) {
        resettingKeepTogether_ = false;
        throw;
    }
    resettingKeepTogether_ = false;
    keptTogether_ = false;
}

// Marking the occurrence as kept together here means nothing is saved below, and a later RollBack
// does nothing. Otherwise every member's state is saved in slot 0 and the engine page is copied,
// together forming the point to return to.
void TppGroup::SaveKeepTogetherState() {
    if (!IsKeepTogetherGroup()) return;
    // An occurrence that starts a page has nothing to roll back. The engine knows: a page that is only
    // computed holds no draw commands, and page headers hold some though they are no content.
    if (!report_->EnginePageHasContent()) keptTogether_ = true;
    if (!keepTogether_ || keptTogether_ || !cacheManager_) return;
    TppPage* page = report_->EnginePage();
    ResetKeepTogetherCache();
    cacheManager_->SavePage(0);
    cacheManager_->NotifyOnDump = true;
    if (page && keepTogetherPage_) keepTogetherPage_->Assign(page);
}

// keptTogether_ is set after restoring, so a second overflow within the same occurrence does not
// roll back again and the occurrence prints across pages.
void TppGroup::RollBack() {
    if (!IsKeepTogetherGroup() || !keepTogether_ || keptTogether_ || !cacheManager_) return;
    cacheManager_->RestorePage(0);
    cacheManager_->NotifyOnDump = false;
    keptTogether_ = true;
    TppPage* page = report_->EnginePage();
    if (page && keepTogetherPage_) page->Assign(keepTogetherPage_.get());
}

// ---- events

void TppGroup::DoAfterGroupBreak() { FireNotifyEvent(AfterGroupBreak, reportengine::kEventGroupAfterBreak); }

void TppGroup::DoBeforeGroupBreak() { FireNotifyEvent(BeforeGroupBreak, reportengine::kEventGroupBeforeBreak); }

void TppGroup::DoBeforeHeader() { BroadcastEvent(this, reportengine::kEventGroupBeforeHeader, nullptr); }

void TppGroup::DoBeforeFooter() { BroadcastEvent(this, reportengine::kEventGroupBeforeFooter, nullptr); }

// ---- older definitions

void TppGroup::ConvertVersion(int aVersion) {
    // Before the break name existed, older definitions kept the field name elsewhere.
    if (aVersion < kGroupVersionFieldName) breakName_ = OldFieldName;
    // The report is needed for its units. Column rules copy the page rule, and both thresholds
    // come from the one old threshold.
    if (report_ && aVersion <= kGroupVersionLastSingleRules) {
        newColumn_ = newPage_;
        reprintOnSubsequentPage_ = reprintOnSubsequentColumn_ = OldReprintOnSubsequent;
        mmNewPageThreshold_ = mmNewColumnThreshold_ = GroupUnitsToMM(OldThreshold, report_->ReportUnits(), report_);
    }
}

// ---- the page cache

TppGroup::CacheRecord TppGroup::MakeRecord() const {
    static_assert(sizeof(CacheRecord) == kCacheRecordSize);
    static_assert(offsetof(CacheRecord, breakNo) == 12 && offsetof(CacheRecord, keptTogether) == 21);
    CacheRecord record;
    record.firstPageNo = firstPageNo_;
    record.lastPageNo = lastPageNo_;
    record.breaking = breaking_;
    record.breakNo = breakNo_;
    record.firstColumn = firstColumn_;
    record.keptTogether = keptTogether_;
    return record;
}

void TppGroup::SaveToCache(int aPageNo) {
    const CacheRecord record = MakeRecord();
    SaveState(aPageNo, &record);
}

void TppGroup::RestoreFromCache(int aPageNo) {
    // The record starts as the current state, so a page missing from the stream leaves every field
    // as it was.
    CacheRecord record = MakeRecord();
    RestoreState(aPageNo, &record);
    firstPageNo_ = record.firstPageNo;
    lastPageNo_ = record.lastPageNo;
    breaking_ = record.breaking != 0;
    breakNo_ = record.breakNo;
    firstColumn_ = record.firstColumn;
    keptTogether_ = record.keptTogether != 0;
}

// After a dump, the roll-back point saved for this occurrence counts as gone.
void TppGroup::CacheDumped(int aPageCount) {
    TppCacheable::CacheDumped(aPageCount);
    keptTogether_ = false;
}

// Losing the pipeline changes the data and so resets the report; the other references are only
// forgotten.
void TppGroup::Notify(TppCommunicator* aCommunicator, int aOperation) {
    TppCacheable::Notify(aCommunicator, aOperation);
    if (aOperation != reportengine::kNotifyDestroying) return;
    if (aCommunicator == dataPipeline_) {
        dataPipeline_ = nullptr;
        ResetReport();
    }
    if (aCommunicator == cacheManager_) cacheManager_ = nullptr;
    if (aCommunicator == headerBand_) headerBand_ = nullptr;
    if (aCommunicator == footerBand_) footerBand_ = nullptr;
    if (aCommunicator == breakComponent_) breakComponent_ = nullptr;
}
