// The page generator's record walk: opening the pipelines, stepping through master and detail records, group
// breaks, the pipelines' positions in every page's record, and what a report without data produces.
#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppClassGroup.h"
#include "reportengine/core/ppDrwCmd.h"
#include "reportengine/core/ppEngine.h"
#include "reportengine/core/ppForms.h"
#include "reportengine/core/ppPage.h"
#include "reportengine/core/ppReport.h"
#include "reportengine/core/ppTypesTexts.h"

#include <algorithm>
#include <cstring>

using namespace reportengine;

namespace {

// Text ids handed to EngineText: the first builds the message for a pipeline that cannot be
// opened, the second the no-data text on the page.
constexpr qint32 kTextCouldNotOpenDataSet = 40;
constexpr qint32 kTextNoDataFound = 1034;
// The no-data message's box in screen pixels.
constexpr int kNoDataMessageHeightPixels = 18;
constexpr int kNoDataMessageWidthPixels = 110;

// The phases in the order the page record keeps them.
constexpr int kRecordedPhases[] = {kPhaseTitle,        kPhasePageHeader, kPhaseColumnHeader,
                                   kPhaseGroupHeader,  kPhaseDetail,     kPhaseGroupFooter,
                                   kPhaseColumnFooter, kPhasePageFooter, kPhaseSummary};

// A pipeline's position as the page record stores it, with fixed-size fields; the bookmark is
// replaced by its slot number in bookmarks_, counted from 1, so 0 means no bookmark is kept.
struct EnginePipelineRecord {
    quint8 noRecords = 0;
    quint8 atLast = 0;
    quint8 atFirst = 0;
    quint8 bookmarked = 0;
    qint32 bookmark = 0;
    qint32 traversalCount = 0;
    qint32 recordNo = 0;
};

}  // namespace

// The engine's per-page record, byte for byte.
struct TppEngine::CacheRecord {
    // Each bool is stored as one byte, and the reserved bytes pad the layout; the static_assert in
    // SaveToCache holds the whole record at 68 bytes, so adding, removing or reordering a field
    // breaks it.
    quint8 advanceRecord = 0;
    quint8 allColumnsStarted = 0;
    quint8 allDataTraversed = 0;
    quint8 reserved0 = 0;
    qint32 currentBand = 0;
    qint32 currentList = 0;
    qint32 reportBandCount = 0;
    quint8 prepared = 0;
    quint8 reserved1 = 0;
    quint8 noData = 0;
    quint8 summaryPrinting = 0;
    quint8 titlePrinting = 0;
    quint8 sectionStarting = 0;
    quint8 sectionGenerating = 0;
    quint8 reserved2 = 0;
    // One byte per entry of kRecordedPhases, in that order, so the array length must match that
    // list's nine phases.
    quint8 phases[9] = {};
    quint8 traversedMaster = 0;
    quint8 traversedDetail = 0;
    quint8 calcsOutOfSync = 0;
    EnginePipelineRecord master;
    EnginePipelineRecord detail;
};

// ---- opening and closing

TppDataPipeline* TppEngine::DetailBandPipeline() const {
    // Only a detail band's own pipeline counts; a report without a detail band, or one whose
    // detail band has no pipeline, gives null.
    auto* detail = dynamic_cast<TppDetailBand*>(report_->GetBand(TppBandType::Detail));
    return detail ? detail->DataPipeline() : nullptr;
}

void TppEngine::OpenPipelines() {
    // The report's pipeline is the master; each opened pipeline is linked for notification, so
    // Notify can clear the pointer if the pipeline is destroyed.
    master_ = report_->DataPipeline();
    if (master_) {
        LinkNotify(master_);
        master_->AddEventListener(this);
        OpenPipeline(master_);
        master_->First();
        traversedMaster_ = true;
    }
    detail_ = DetailBandPipeline();
    // A detail band that reads the master's own pipeline is not a separate detail, so only the
    // master is walked.
    if (detail_ == master_) detail_ = nullptr;
    if (detail_) {
        LinkNotify(detail_);
        detail_->AddEventListener(this);
        OpenPipeline(detail_);
        detail_->First();
        traversedDetail_ = true;
    }
    // The no-data run flag follows HasData right after both pipelines sit on their first records.
    if (HasData()) ExcludeRunFlags(kRunNoData);
    else IncludeRunFlags(kRunNoData);
}

void TppEngine::OpenPipeline(TppDataPipeline* pipeline) {
    // Only EDataError is caught here and is treated like a pipeline that stays inactive; any other
    // exception leaves the method.
    bool failed = false;
    try {
        pipeline->Open();
    } catch (const EDataError&) {
        failed = true;
    }
    // Either failure goes to the report's print-exception handler, with the pipeline's user name
    // after the text.
    if (failed || !pipeline->Active())
        report_->HandlePrintException(
            EPrintError(EngineText(kTextCouldNotOpenDataSet) + QStringLiteral(": ") + pipeline->GetUserName()));
}

void TppEngine::ForgetPipeline(TppDataPipeline* pipeline) {
    if (!pipeline) return;
    // ForgetPipeline also clears whichever of master_ and detail_ point at the pipeline, so
    // neither is used after it has been released.
    pipeline->RemoveEventListener(this);
    UnlinkNotify(pipeline);
    if (pipeline == master_) master_ = nullptr;
    if (pipeline == detail_) detail_ = nullptr;
}

void TppEngine::ClosePipelines() {
    // The braced list copies both pointers before the loop, so Close still reaches a pipeline
    // after ForgetPipeline has nulled its member.
    for (TppDataPipeline* pipeline : {master_, detail_}) {
        if (!pipeline) continue;
        ForgetPipeline(pipeline);
        pipeline->Close();
    }
    masterDetail_ = false;
}

bool TppEngine::HasData() const {
    // A stopped run counts as having no data; a report without a master pipeline always counts as
    // having data.
    if (stop_) return false;
    if (!master_) return true;
    // An empty master shows either as the NoRecords state or as standing at both BOF and EOF.
    return !master_->StateContains(TppDataPipeline::NoRecords) && !(master_->GetBOF() && master_->GetEOF());
}

// ---- stepping through the records

void TppEngine::NextRecord() {
    // lowestBreakingGroup_ starts at the group count, meaning no break; CheckGroupBreaks may lower
    // it to the outermost breaking group's index.
    const int groupCount = report_->GetGroupCount();
    lowestBreakingGroup_ = groupCount;
    const auto moveMaster = [this] {
        if (!master_) return;
        master_->Next();
        traversedMaster_ = true;
        traversedDetail_ = detail_ != nullptr;
        CheckGroupBreaks(master_);
    };
    // Without master-detail only the master moves. With it, the detail moves first, and only when
    // it has no record left does the master step, with the detail rewound to its first record.
    if (!masterDetail_) {
        moveMaster();
    } else if (MoveDetail()) {
        // The detail moved on within its master record.
    } else if (!master_->StateContains(TppDataPipeline::NoRecords) && !master_->GetEOF()) {
        // moveMaster then sets traversedDetail_ again, to true whenever a detail pipeline exists,
        // since the rewound detail stands on a new record.
        traversedDetail_ = false;
        moveMaster();
        detail_->First();
    }
    // Breaking group g breaks every group with index g or higher, and both group header and footer
    // phases are turned on for them.
    if (lowestBreakingGroup_ < groupCount) {
        BreakGroups();
        IncludePhases(kPhaseGroupHeader | kPhaseGroupFooter);
    }
}

bool TppEngine::MoveDetail() {
    // False without moving when the detail is empty or already at EOF; otherwise it moves, and
    // false also when that step reached EOF.
    if (detail_->StateContains(TppDataPipeline::NoRecords) || detail_->GetEOF()) return false;
    detail_->Next();
    traversedDetail_ = true;
    traversedMaster_ = false;
    CheckGroupBreaks(detail_);
    return !detail_->GetEOF();
}

void TppEngine::StepBack(TppDataPipeline* pipeline) {
    // At EOF the pipeline is put on its last record rather than stepped back from the end.
    if (pipeline->GetEOF()) pipeline->Last();
    else pipeline->Prior();
}

void TppEngine::PriorRecord() {
    if (!master_) return;
    if (!masterDetail_) {
        StepBack(master_);
        return;
    }
    // In master-detail mode the detail steps back within its master record first. Only when the
    // detail is at its start does the master step back, and the detail then goes to its last
    // record.
    if (!detail_->StateContains(TppDataPipeline::NoRecords) && !detail_->GetBOF()) {
        StepBack(detail_);
        return;
    }
    if (master_->StateContains(TppDataPipeline::NoRecords) || master_->GetBOF()) return;
    StepBack(master_);
    detail_->Last();
}

void TppEngine::CheckGroupBreaks(TppDataPipeline* pipeline) {
    if (!checkForGroupBreaks_) return;
    // Groups are checked from the last index down to 0. A group read from this pipeline that has
    // reached EOF breaks without CheckBreak, so the final records close every group on it.
    for (int g = report_->GetGroupCount() - 1; g >= 0; --g) {
        TppGroup* group = report_->GetGroups(g);
        bool breaking;
        if (group->DataPipeline() == pipeline && pipeline->GetEOF()) {
            breaking = true;
        } else {
            group->CheckBreak();
            breaking = group->Breaking();
        }
        if (breaking && g < lowestBreakingGroup_) lowestBreakingGroup_ = g;
    }
}

void TppEngine::BreakGroups() {
    bool pageBreakTaken = false;
    // pageBreakTaken becomes true at the first group that starts a new page; every group header
    // after it is marked AlreadyPageBreak.
    for (int g = lowestBreakingGroup_; g < report_->GetGroupCount(); ++g) {
        TppGroup* group = report_->GetGroups(g);
        group->StartBreak();
        auto* header = dynamic_cast<TppGroupHeaderBand*>(group->HeaderBand());
        auto* footer = dynamic_cast<TppGroupBand*>(group->FooterBand());
        if (header) header->Generation = true;
        if (footer) footer->Generation = true;
        // One break makes one new page, however many groups start a page.
        if (pageBreakTaken && g != lowestBreakingGroup_ && header) header->AlreadyPageBreak = true;
        if (group->NewPage()) pageBreakTaken = true;
    }
}

void TppEngine::NotifyTraversal() {
    if (traversedMaster_ && master_) master_->NotifyTraversal();
    if (traversedDetail_ && detail_) detail_->NotifyTraversal();
    // Only a pipeline that actually moved during the last step is told of the traversal; the
    // engine's listeners always get the traversal event.
    BroadcastEvent(this, kEventTraversal, nullptr);
}

void TppEngine::StepToNextRecord() {
    // Turned off again by CatchUpRecord, so that its repeated NextRecord does not break the groups
    // a second time.
    checkForGroupBreaks_ = true;
    ExcludePhases(kPhasePageHeader | kPhaseColumnHeader | kPhaseGroupHeader);
    IncludePhases(kPhaseDetail);
    if (allDataTraversed_) return;
    NextRecord();
    // When the master runs out, the summary and the last group footers are due, and the master
    // returns to its last record so they show real data.
    if (master_ && master_->GetEOF()) {
        allDataTraversed_ = true;
        IncludePhases(kPhaseSummary | kPhaseGroupFooter);
        master_->Last();
    } else if (HasPhase(kPhaseGroupFooter)) {
        // The footers show the last record of the group that ended.
        PriorRecord();
    } else {
        // The record moved without a group break; the traversal is announced later, when
        // CatchUpRecord finds calcsOutOfSync_ set.
        calcsOutOfSync_ = true;
    }
}

void TppEngine::CatchUpRecord() {
    // Called after StepToNextRecord has stepped back for footers (advanceRecord_ set) or left
    // calcs out of sync. The advance case repeats the step forward that PriorRecord undid.
    if (!advanceRecord_ && !calcsOutOfSync_) return;
    checkForGroupBreaks_ = false;
    if (advanceRecord_) {
        advanceRecord_ = calcsOutOfSync_ = false;
        NextRecord();
        NotifyTraversal();
        // The group footer phase stays on only while the summary is due, because then the last
        // footers have yet to print.
        if (!HasPhase(kPhaseSummary)) ExcludePhases(kPhaseGroupFooter);
        IncludePhases(kPhaseGroupHeader | kPhaseDetail);
    } else {
        calcsOutOfSync_ = false;
        NotifyTraversal();
    }
    // Each group takes the current record's break value, so its next CheckBreak compares against
    // the record now shown.
    for (int i = 0; i < report_->GetGroupCount(); ++i) report_->GetGroups(i)->SyncBreakValue();
}

// ---- pipeline positions

TppEngine::PipelineState TppEngine::CapturePipelineState(TppDataPipeline* pipeline) const {
    PipelineState state;
    // A missing pipeline gives the all-default state, which ApplyPipelineState ignores because it
    // returns at once for a null pipeline.
    if (!pipeline) return state;
    state.noRecords = pipeline->StateContains(TppDataPipeline::NoRecords);
    state.atLast = pipeline->StateContains(TppDataPipeline::LastRecord);
    state.atFirst = pipeline->StateContains(TppDataPipeline::FirstRecord);
    state.traversalCount = pipeline->TraversalCount();
    if (state.atLast) state.recordNo = pipeline->CurrentRecordNo();
    if (pipeline->Active()) {
        state.bookmarked = true;
        state.bookmark = pipeline->GetBookmark();
        // An active pipeline's record number is taken again with its bookmark and replaces the one
        // kept for the last-record case.
        state.recordNo = pipeline->CurrentRecordNo();
    }
    return state;
}

void TppEngine::ApplyPipelineState(TppDataPipeline* pipeline, const PipelineState& state) {
    if (!pipeline) return;
    pipeline->ExcludeState(TppDataPipeline::PositionState(7));
    unsigned bits = 0;
    if (state.noRecords) bits |= TppDataPipeline::NoRecords;
    if (state.atLast) bits |= TppDataPipeline::LastRecord;
    if (state.atFirst) bits |= TppDataPipeline::FirstRecord;
    pipeline->IncludeState(TppDataPipeline::PositionState(bits));
    pipeline->SetTraversalCount(state.traversalCount);
    // Only one position is restored, in order of precedence: first record, then last record, then
    // the bookmark, which needs an active pipeline. The record number is set before the move.
    if (state.atFirst) {
        pipeline->First();
    } else if (state.atLast) {
        pipeline->RestoreRecordNo(state.recordNo);
        pipeline->Last();
    } else if (state.bookmarked && pipeline->Active()) {
        pipeline->RestoreRecordNo(state.recordNo);
        pipeline->GotoBookmark(state.bookmark);
    }
}

void TppEngine::ApplyCachedPipelineStates() {
    // States read by RestoreFromCache are applied only once, and statesRead_ is cleared after they
    // are.
    if (!statesRead_) return;
    ApplyPipelineState(master_, masterState_);
    ApplyPipelineState(detail_, detailState_);
    statesRead_ = false;
}

// ---- the page record

void TppEngine::SaveToCache(int aPageNo) {
    static_assert(sizeof(CacheRecord) == 68, "the page record's layout is fixed");
    // When statesSaved_ is set, states captured earlier are used instead of the pipelines' current
    // positions; the flag holds for this one save only.
    if (!statesSaved_) {
        masterState_ = CapturePipelineState(master_);
        detailState_ = CapturePipelineState(detail_);
    }
    statesSaved_ = false;
    // The record names a kept bookmark by its place in the engine's list, from 1.
    const auto keep = [this](const PipelineState& state) {
        EnginePipelineRecord record;
        record.noRecords = state.noRecords;
        record.atLast = state.atLast;
        record.atFirst = state.atFirst;
        record.traversalCount = state.traversalCount;
        record.recordNo = state.recordNo;
        if (state.bookmarked) {
            // A freed slot is reused last-in first-out before the list grows. For example, with an
            // empty list the bookmark takes slot 0 and the record stores 1.
            size_t slot = bookmarks_.size();
            if (freeBookmarks_.empty()) {
                bookmarks_.emplace_back();
            } else {
                slot = freeBookmarks_.back();
                freeBookmarks_.pop_back();
            }
            bookmarks_[slot] = {state.bookmark, true};
            record.bookmarked = true;
            record.bookmark = static_cast<qint32>(slot + 1);
        }
        return record;
    };
    CacheRecord record;
    record.advanceRecord = advanceRecord_;
    record.allDataTraversed = allDataTraversed_;
    record.currentBand = currentBand_;
    record.currentList = currentList_;
    record.reportBandCount = ReportBandCount;
    record.prepared = HasRunFlag(kRunPrepared);
    record.noData = HasRunFlag(kRunNoData);
    record.summaryPrinting = HasRunFlag(kRunSummaryPrinting);
    record.titlePrinting = HasRunFlag(kRunTitlePrinting);
    record.sectionStarting = HasRunFlag(kRunSectionStarting);
    record.sectionGenerating = HasRunFlag(kRunSectionGenerating);
    // record.phases[i] is 1 when the phase at kRecordedPhases[i] is on, for example
    // record.phases[4] for the detail phase.
    for (size_t i = 0; i < std::size(kRecordedPhases); ++i) record.phases[i] = HasPhase(kRecordedPhases[i]);
    record.traversedMaster = traversedMaster_;
    record.traversedDetail = traversedDetail_;
    record.calcsOutOfSync = calcsOutOfSync_;
    record.master = keep(masterState_);
    record.detail = keep(detailState_);
    SaveState(aPageNo, &record);
}

void TppEngine::RestoreFromCache(int aPageNo) {
    CacheRecord record;
    // A page the cache holds no record for leaves the engine untouched and statesRead_ unset.
    if (RestoreState(aPageNo, &record) == 0) return;
    advanceRecord_ = record.advanceRecord;
    allDataTraversed_ = record.allDataTraversed;
    currentBand_ = record.currentBand;
    currentList_ = record.currentList;
    ReportBandCount = record.reportBandCount;
    const auto setFlag = [this](quint16 flag, bool on) {
        if (on) IncludeRunFlags(flag);
        else ExcludeRunFlags(flag);
    };
    setFlag(kRunPrepared, record.prepared);
    setFlag(kRunNoData, record.noData);
    setFlag(kRunSummaryPrinting, record.summaryPrinting);
    setFlag(kRunTitlePrinting, record.titlePrinting);
    setFlag(kRunSectionStarting, record.sectionStarting);
    setFlag(kRunSectionGenerating, record.sectionGenerating);
    // Phases that are not in kRecordedPhases are not kept across a restore, since phases_ is
    // rebuilt only from the record.
    phases_ = 0;
    for (size_t i = 0; i < std::size(kRecordedPhases); ++i)
        if (record.phases[i]) phases_ |= kRecordedPhases[i];
    traversedMaster_ = record.traversedMaster;
    traversedDetail_ = record.traversedDetail;
    calcsOutOfSync_ = record.calcsOutOfSync;
    const auto fromRecord = [this](const EnginePipelineRecord& kept) {
        PipelineState state;
        state.noRecords = kept.noRecords;
        state.atLast = kept.atLast;
        state.atFirst = kept.atFirst;
        // The bookmark is used only when its slot number lies between 1 and the list size and the
        // slot still holds a kept bookmark; otherwise the position falls back to the first record,
        // the last record or nothing.
        state.bookmarked = kept.bookmarked && kept.bookmark > 0 && kept.bookmark <= int(bookmarks_.size()) &&
                           bookmarks_[static_cast<size_t>(kept.bookmark - 1)].kept;
        if (state.bookmarked) state.bookmark = bookmarks_[static_cast<size_t>(kept.bookmark - 1)].bookmark;
        state.traversalCount = kept.traversalCount;
        state.recordNo = kept.recordNo;
        return state;
    };
    masterState_ = fromRecord(record.master);
    detailState_ = fromRecord(record.detail);
    // The restored positions wait in masterState_ and detailState_ until ApplyCachedPipelineStates
    // moves the pipelines.
    statesRead_ = true;
}

void TppEngine::CacheDumped(int aPageCount) {
    const auto release = [this](const EnginePipelineRecord& kept) {
        // Out-of-range numbers and slots already freed are ignored, so releasing the same record
        // twice frees its slot only once.
        if (!kept.bookmarked || kept.bookmark <= 0 || kept.bookmark > int(bookmarks_.size())) return;
        KeptBookmark& entry = bookmarks_[static_cast<size_t>(kept.bookmark - 1)];
        if (!entry.kept) return;
        entry = KeptBookmark();
        freeBookmarks_.push_back(static_cast<size_t>(kept.bookmark - 1));
    };
    // The records this cache drops are read from its own stream, which the manager set before telling.
    for (int page = std::max(aPageCount, 0); page <= CachePageCount(); ++page) {
        CacheRecord record;
        // A page whose record is shorter than a whole CacheRecord is skipped, and so are its
        // bookmarks.
        if (RestoreState(page, &record) < qint64(sizeof(CacheRecord))) continue;
        release(record.master);
        release(record.detail);
    }
}

void TppEngine::ForgetBookmarks() {
    bookmarks_.clear();
    freeBookmarks_.clear();
}

void TppEngine::Notify(TppCommunicator* aCommunicator, int aOperation) {
    TppCustomEngine::Notify(aCommunicator, aOperation);
    // Only the destroying notice matters here; losing either pipeline also ends master-detail
    // mode.
    if (aOperation != kNotifyDestroying || !aCommunicator) return;
    if (aCommunicator == master_) master_ = nullptr;
    if (aCommunicator == detail_) detail_ = nullptr;
    masterDetail_ = master_ && detail_;
}

// ---- no data

void TppEngine::CheckNoDataAtRunStart() {
    const TppNoDataBehaviors behaviors = report_->NoDataBehaviors();
    // Only the blank-page behaviour acts at run start: generation is marked complete before the
    // report's DoNoData hook runs.
    if (!behaviors.Contains(ndBlankPage)) return;
    generateComplete_ = true;
    lastBandGenerated_ = true;
    mainReportStarted_ = false;
    TppCustomNoDataDialog* dialog = behaviors.Contains(ndMessageDialog) ? CreateNoDataDialog() : nullptr;
    // On the second pass the dialog is created but not shown.
    bool showDialog = !secondPassStarted_;
    bool addMessage = false;
    try {
        // If the hook throws, the dialog is freed here, because ShowNoDataDialog would otherwise
        // be the one to free it.
        report_->DoNoData(dialog, showDialog, nullptr, addMessage);
    } catch (...) {
        EngineObject::FreeObject(dialog);
        throw;
    }
    ShowNoDataDialog(dialog, showDialog);
    // The second pass does not tell it again.
    if (report_->RunPassSetting() == psTwoPass) secondPassStarted_ = true;
}

TppCustomNoDataDialog* TppEngine::CreateNoDataDialog() const {
    auto* dialog = CreateRegisteredForm<TppCustomNoDataDialog>(nullptr);
    if (!dialog) return nullptr;
    dialog->SetReport(report_);
    dialog->SetLanguageIndex(report_->LanguageIndex());
    // An empty report icon leaves the dialog's own icon in place.
    if (!report_->Icon().isNull()) dialog->SetIcon(report_->Icon());
    return dialog;
}

void TppEngine::ShowNoDataDialog(TppCustomNoDataDialog* dialog, bool showDialog) {
    if (!dialog) return;
    // The EnginePtr owns the dialog, so it is freed when this returns, whether or not it was
    // shown.
    reportengine::EnginePtr<TppCustomNoDataDialog> owned(dialog);
    if (showDialog) dialog->ShowModal();
}

TppDrawText* TppEngine::MakeNoDataMessage() const {
    auto* message = new TppDrawText(nullptr);
    message->AutoSize = true;
    message->Font.Name = QStringLiteral("Arial");
    message->Font.Size = 12;
    message->Font.Color = 0;
    message->Transparent = true;
    message->WordWrap = false;
    message->Text = EngineText(kTextNoDataFound);
    // The box's screen-pixel size is converted to thousandths of a millimetre in each direction,
    // since AutoSize may still change it.
    message->Height = ConvertToMMThousandths(utScreenPixels, kVertical, nullptr, kNoDataMessageHeightPixels);
    message->Width = ConvertToMMThousandths(utScreenPixels, kHorizontal, nullptr, kNoDataMessageWidthPixels);
    const TppPageDef& pageDef = report_->ReportPageDef();
    // Centred across the printable width. For example, a printable width of 200000 and a message
    // width of 30000 gives a left edge of 85000.
    message->Left = (pageDef.GetPrintableWidth() - message->Width) / 2;
    // Centred vertically within the height used so far on the page, SpaceUsed, not the whole page.
    message->Top = (SpaceUsed - message->Height) / 2;
    return message;
}

void TppEngine::CheckNoDataAtPageEnd() {
    const TppNoDataBehaviors behaviors = report_->NoDataBehaviors();
    // A message left from an earlier page end is freed first, so each page end makes at most one
    // message.
    if (!behaviors.Contains(ndBlankReport)) return;
    EngineObject::FreeObject(std::exchange(noDataMessage_, nullptr));
    bool addMessage = false;
    if (behaviors.Contains(ndMessageOnPage)) {
        noDataMessage_ = MakeNoDataMessage();
        addMessage = true;
    }
    TppCustomNoDataDialog* dialog = nullptr;
    bool showDialog = false;
    if (behaviors.Contains(ndMessageDialog)) {
        // As at run start, the dialog is shown only outside the second pass.
        showDialog = !secondPassStarted_;
        dialog = CreateNoDataDialog();
    }
    try {
        report_->DoNoData(dialog, showDialog, noDataMessage_, addMessage);
    } catch (...) {
        EngineObject::FreeObject(dialog);
        throw;
    }
    ShowNoDataDialog(dialog, showDialog);
    if (!noDataMessage_) return;
    // If addMessage is false after the report's DoNoData hook, the message is dropped. Otherwise
    // it goes to the page being filled, and the engine no longer holds it.
    if (!addMessage) {
        EngineObject::FreeObject(std::exchange(noDataMessage_, nullptr));
        return;
    }
    std::exchange(noDataMessage_, nullptr)->SetPage(page_.get());
}
