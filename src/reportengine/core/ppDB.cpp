// TppDataPipeline: opening and closing, the traversal range, BOF and EOF, stepping, skipping master records
// without detail records, master assignment and the link range index.
#include "reportengine/core/ppDB.h"

#include "platform/rtl/StringList.h"
#include "reportengine/core/ppDBList.h"
#include "reportengine/core/ppUtils.h"

#include <algorithm>
#include <cstdlib>

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

// Engine event ids of the pipelines.
enum PipelineEventId : int {
    // 37 is also the only event a pipeline sets in its event mask at construction, and the only
    // one EventNotify answers from the master.
    kEventRecordPositionChange = 37,
    kEventMasterRecordPositionChange = 38,
    kEventPipelineTraversal = 39,
    kEventGotoBookmark = 40,
    kEventDataChange = 41,
    kEventFirst = 42,
    kEventNext = 43,
    kEventPrior = 44,
    kEventLast = 45,
    kEventOpen = 46,
    kEventClose = 47
};

}  // namespace

// ---- TppLinkRangeIndex

TppLinkRange& TppLinkRangeIndex::RangeOf(int masterRecordNo) { return ranges_[masterRecordNo]; }

void TppLinkRangeIndex::SetBegin(int masterRecordNo, int value) {
    // RangeOf inserts a {-1, -1} entry for a number not yet held, even a negative one; only a
    // number of 0 or more gets the value stored.
    TppLinkRange& range = RangeOf(masterRecordNo);
    if (masterRecordNo >= 0) range.Begin = value;
}

void TppLinkRangeIndex::SetEnd(int masterRecordNo, int value) {
    TppLinkRange& range = RangeOf(masterRecordNo);
    if (masterRecordNo >= 0) range.End = value;
}

std::optional<int> TppLinkRangeIndex::Begin(int masterRecordNo) const {
    auto found = ranges_.find(masterRecordNo);
    // Both -1 (not known) and -99 (no detail records) answer nullopt, so MarkEmpty ranges read as
    // unknown here.
    if (found == ranges_.end() || found->second.Begin < 0) return std::nullopt;
    return found->second.Begin;
}

std::optional<int> TppLinkRangeIndex::End(int masterRecordNo) const {
    auto found = ranges_.find(masterRecordNo);
    if (found == ranges_.end() || found->second.End < 0) return std::nullopt;
    return found->second.End;
}

// Both ends are set to -99, which is what IsEmpty tests for; setting only one end would not read
// as empty.
void TppLinkRangeIndex::MarkEmpty(int masterRecordNo) { RangeOf(masterRecordNo) = {-99, -99}; }

bool TppLinkRangeIndex::IsEmpty(int masterRecordNo) const {
    auto found = ranges_.find(masterRecordNo);
    return found != ranges_.end() && found->second.Begin == -99 && found->second.End == -99;
}

// ---- TppDataPipeline

const EngineClass& TppDataPipeline::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppDataPipeline"), &TppRelative::StaticClass());
    return cls;
}

TppDataPipeline::TppDataPipeline(EngineComponent* owner) : TppRelative(owner) {
    // A detail follows its master's record position changes.
    EventMask().set(kEventRecordPositionChange);
}

TppDataPipeline::~TppDataPipeline() = default;

void TppDataPipeline::Dismantle() {
    // The pipeline stops listening to its master before the pointer is dropped, then clears the
    // detail list and the link state before the base class dismantles.
    if (master_) master_->RemoveEventListener(this);
    master_ = nullptr;
    detailList_.reset();
    link_ = LinkState();
    TppRelative::Dismantle();
}

void TppDataPipeline::FireEvent(const TNotifyEvent& handler, int eventId) {
    // The handler runs before the engine broadcast, and no parameters are passed.
    if (handler) handler(this);
    BroadcastEvent(this, eventId, nullptr);
}

// ---- properties

void TppDataPipeline::UpdateDirection() {
    // The traversal runs backwards when the range ends at the first record, or when it begins at
    // the last record and ends anywhere else. For example, rbLastRecord with reCount gives -1,
    // while rbLastRecord with reLastRecord gives 1. A step of 3 is reset to 1 or -1.
    const bool backwards = rangeEnd_ == reFirstRecord || (rangeBegin_ == rbLastRecord && rangeEnd_ != reLastRecord);
    moveBy_ = backwards ? -1 : 1;
}

void TppDataPipeline::SetMoveBy(int value) {
    // A step of no records never reaches the end of the range: the report would repeat one record for ever.
    if (moveBy_ == value || value == 0) return;
    moveBy_ = value;
    DataChange();
}

void TppDataPipeline::SetRangeBegin(TppRangeBeginType value) {
    if (rangeBegin_ == value) return;
    rangeBegin_ = value;
    // While reading or loading, only the field is stored. The streamed MoveBy is therefore not
    // overwritten by UpdateDirection; First later flips its sign if it points away from the range
    // end.
    if (ReadingOrLoading()) return;
    UpdateDirection();
    DataChange();
}

void TppDataPipeline::SetRangeEnd(TppRangeEndType value) {
    if (rangeEnd_ == value) return;
    rangeEnd_ = value;
    if (ReadingOrLoading()) return;
    UpdateDirection();
    DataChange();
}

void TppDataPipeline::SetRangeEndCount(int value) {
    if (rangeEndCount_ == value) return;
    rangeEndCount_ = value;
    DataChange();
}

void TppDataPipeline::SetSkipWhenNoRecords(bool value) {
    if (skipWhenNoRecords_ == value) return;
    skipWhenNoRecords_ = value;
    DataChange();
}

void TppDataPipeline::SetMasterDataPipeline(TppDataPipeline* pipeline) {
    // Both the pipeline itself and the present master are ignored.
    if (pipeline == this || pipeline == master_) return;
    // The new master's chain of masters is walked; if it reaches this pipeline, the assignment is
    // refused. For example, with A as the master of B, A.SetMasterDataPipeline(B) stops when the
    // walk reaches A.
    for (TppDataPipeline* each = pipeline; each; each = each->master_)
        if (each == this) return;
    if (master_) master_->RemoveEventListener(this);
    master_ = pipeline;
    // Links are freed only when the master is cleared outside reading and loading; streamed links
    // survive a cleared master.
    if (!master_ && !ReadingOrLoading()) FreeLinks();
    // Link state is cleared on every change. A new master is told of the link before this pipeline
    // starts listening to its events.
    ClearLinkState();
    if (master_) {
        LinkNotify(master_);
        master_->AddEventListener(this);
    }
}

void TppDataPipeline::ResolveMasterDataPipeline(TppDataPipelineList* list) {
    // Nothing happens when a master is already set, no name was streamed, or no list is given.
    if (master_ || masterName_.isEmpty() || !list) return;
    SetMasterDataPipeline(list->FindPipeline(masterName_));
}

// A master alone does not link; at least one field link is needed too.
bool TppDataPipeline::IsLinked() const { return master_ && GetLinkCount() > 0; }

// ---- notifications

void TppDataPipeline::DataChange() {
    // The generation is bumped even when the rest is skipped, so record texts cached during
    // loading or moving still go stale.
    RecordMayHaveChanged();
    // While moving, the notifications wait, and TraverseRecords sends them once the move is over.
    if (ReadingOrLoading() || Destroying() || FreeingChildren() || GetCreatingFields() || moving_) return;
    ComputeState();
    SendNotify(this, reportengine::kNotifyDataChanged);
    BroadcastEvent(this, kEventDataChange, nullptr);
    if (OnDataChange) OnDataChange(this);
}

void TppDataPipeline::NotifyTraversal() { FireEvent(OnTraversal, kEventPipelineTraversal); }

void TppDataPipeline::RecordPositionChange() {
    RecordMayHaveChanged();
    // A linked pipeline whose link is not ready sends no position change.
    if (IsLinked() && !link_.ready) return;
    FireEvent(OnRecordPositionChange, kEventRecordPositionChange);
}

void TppDataPipeline::MasterRecordPositionChange() {
    RecordMayHaveChanged();
    FireEvent(OnMasterRecordPositionChange, kEventMasterRecordPositionChange);
}

void TppDataPipeline::EventNotify(TppCommunicator* communicator, int eventId, TraParamList* params) {
    TppRelative::EventNotify(communicator, eventId, params);
    if (communicator && communicator == master_ && eventId == kEventRecordPositionChange) MasterRecordPositionChange();
}

void TppDataPipeline::Notify(TppCommunicator* communicator, int operation) {
    TppRelative::Notify(communicator, operation);
    // A destroyed master is dropped without removing the listener, and its links and link state
    // are freed. A destroyed detail is erased from the detail list.
    if (operation != reportengine::kNotifyDestroying || !communicator) return;
    if (communicator == master_) {
        master_ = nullptr;
        FreeLinks();
        ClearLinkState();
    }
    if (detailList_) std::erase(*detailList_, communicator);
}

void TppDataPipeline::GotoBookmark(const TppBookmark&) {
    // The bookmark is not used here; this only fires the events, and a source's override does the
    // move.
    RecordMayHaveChanged();
    FireEvent(OnGotoBookmark, kEventGotoBookmark);
    RecordPositionChange();
}

int TppDataPipeline::CompareBookmarks(const TppBookmark& a, const TppBookmark& b) {
    // Only the record numbers are compared; bookmarks that hold data and no number compare equal.
    if (a.Number() == b.Number()) return 0;
    return a.Number() < b.Number() ? -1 : 1;
}

int TppDataPipeline::GetFieldIndex(const QString& fieldName) {
    TStringList names;
    // The match ignores case. The answer is -1 when the names cannot be had or none matches.
    if (!GetFieldNames(names)) return -1;
    for (int i = 0; i < names.Count(); ++i)
        if (TextEqualsIgnoreCase(names[i], fieldName)) return i;
    return -1;
}

// ---- opening and closing

void TppDataPipeline::Open() {
    RecordMayHaveChanged();
    OpenDataSet();
    // The state is computed from the opened source before OnOpen fires.
    ComputeState();
    FireEvent(OnOpen, kEventOpen);
}

void TppDataPipeline::Close() {
    // Closing the source tells the pipeline that the source closed; that must not close it a second time.
    if (closing_) return;
    closing_ = true;
    try {
        BroadcastEvent(this, reportengine::kEventPipelineClosing, nullptr);
        CloseDataSet();
    } catch (...) {
        // The flag is cleared before rethrowing, so a later Close still works.
        closing_ = false;
        throw;
    }
    closing_ = false;
    // The state is emptied after the source closes; DataChange then recomputes it, and an inactive
    // pipeline stays empty.
    state_ = PositionState();
    DataChange();
    FireEvent(OnClose, kEventClose);
}

void TppDataPipeline::RestoreRecordNo(int recordNo) {
    // A linked pipeline standing at its last record keeps its record number.
    if (IsLinked() && state_.Contains(LastRecord)) return;
    currentRecordNo_ = recordNo;
    RecordMayHaveChanged();
}

// ---- position state, BOF and EOF

void TppDataPipeline::ComputeState() {
    // The state is cleared first, so a destroying or inactive pipeline answers an empty state.
    state_ = PositionState();
    if (Destroying() || !GetActive()) return;
    const bool bof = GetBOF();
    const bool eof = GetEOF();
    // Both ends at once means no records in the range, not FirstRecord and LastRecord together.
    if (bof && eof) state_ = PositionState(NoRecords);
    else if (bof) state_ = PositionState(FirstRecord);
    else if (eof) state_ = PositionState(LastRecord);
}

int TppDataPipeline::CompareWithCurrentRecordBookmark() {
    const TppBookmark current = GetBookmark();
    const int compare = CompareBookmarks(current, currentRecordBookmark_);
    // The bookmark fetched for the comparison is freed before the result is returned.
    FreeBookmark(current);
    return compare;
}

bool TppDataPipeline::GetBOF() {
    if (IsLinked()) {
        // A broken link reads as both BOF and EOF, which ComputeState turns into NoRecords.
        if (link_.broken) return true;
        switch (rangeBegin_) {
            case rbFirstRecord: return LinkedBOF();
            // A range that begins at the last record begins where the source ends.
            case rbLastRecord: return LinkedEOF();
            case rbCurrentRecord: return !dataTraversed_;
        }
        return false;
    }
    switch (rangeBegin_) {
        case rbFirstRecord: return CheckBOF();
        case rbLastRecord: return CheckEOF();
        case rbCurrentRecord: {
            if (dataTraversed_) return false;
            // A range that starts at the current record and ends there is at its beginning until
            // data is traversed.
            if (rangeEnd_ == reCurrentRecord || CheckBOF()) return true;
            const int compare = CompareWithCurrentRecordBookmark();
            // Forwards, the pipeline is at its beginning when it stands at or before the bookmark.
            // For example, with bookmark number 5 and a step of 1, record 5 compares 0 and answers
            // true, while record 6 compares 1 and answers false.
            return moveBy_ > 0 ? compare <= 0 : compare >= 0;
        }
    }
    return false;
}

bool TppDataPipeline::GetEOF() {
    if (IsLinked()) {
        if (link_.broken) return true;
        switch (rangeEnd_) {
            case reFirstRecord: return LinkedBOF();
            case reLastRecord: return LinkedEOF();
            // A linked current-record range ends after exactly one Next.
            case reCurrentRecord: return traversalCount_ == 1;
            case reCount:
                // The range ends when the count is reached or the linked records run out in the
                // direction of travel. For example, with RangeEndCount 3, it ends after the third
                // Next.
                return traversalCount_ >= rangeEndCount_ || (moveBy_ > 0 && LinkedEOF()) ||
                       (moveBy_ < 0 && LinkedBOF());
        }
        return false;
    }
    bool eof = false;
    switch (rangeEnd_) {
        case reFirstRecord: eof = CheckBOF(); break;
        case reLastRecord: eof = CheckEOF(); break;
        case reCurrentRecord:
            // A source at both edges has no records.
            if (CheckEOF() && CheckBOF()) {
                eof = true;
            } else if (dataTraversed_ && rangeBegin_ != rbCurrentRecord && !CheckEOF()) {
                // The range ends after the saved record.
                const int compare = CompareWithCurrentRecordBookmark();
                eof = moveBy_ > 0 ? compare > 0 : compare < 0;
            } else {
                // Otherwise the range ends as soon as any data has been traversed.
                eof = dataTraversed_;
            }
            break;
        case reCount:
            eof = traversalCount_ >= rangeEndCount_ || (moveBy_ > 0 && CheckEOF()) || (moveBy_ < 0 && CheckBOF());
            break;
    }
    // The record number is remembered the first time EOF is seen after ResetTraversal; Last goes
    // back to it.
    if (eof && lastRecordNo_ == -1) lastRecordNo_ = currentRecordNo_;
    return eof;
}

// ---- moving

int TppDataPipeline::TraverseRecords(int increment) {
    RecordMayHaveChanged();
    moving_ = true;
    int moved = 0;
    try {
        // A step of 0 from record number 0 first goes to the first record.
        if (increment == 0 && currentRecordNo_ == 0) GotoFirstRecord();
        moved = std::abs(TraverseBy(increment));
        // The record number counts in traversal direction.
        const bool forward = (increment > 0) == (moveBy_ >= 0);
        currentRecordNo_ += forward ? moved : -moved;
    } catch (...) {
        // Even on failure, moving ends and the data change and position change are sent before the
        // exception goes on.
        moving_ = false;
        DataChange();
        RecordPositionChange();
        throw;
    }
    moving_ = false;
    DataChange();
    RecordPositionChange();
    return moved;
}

int TppDataPipeline::MoveNext() {
    // A range from the current record to the current record never moves.
    if (CurrentToCurrent()) return 0;
    if (IsLinked()) {
        const int before = currentRecordNo_;
        // TraverseLinkedBy answers nothing, so the distance moved is read from the change in the
        // record number.
        TraverseLinkedBy(moveBy_);
        return std::abs(currentRecordNo_ - before);
    }
    return TraverseRecords(moveBy_);
}

int TppDataPipeline::MovePrior() {
    if (CurrentToCurrent()) return 0;
    if (IsLinked()) {
        const int before = currentRecordNo_;
        TraverseLinkedBy(-moveBy_);
        return std::abs(currentRecordNo_ - before);
    }
    return TraverseRecords(-moveBy_);
}

void TppDataPipeline::StepNext() {
    MoveNext();
    ComputeState();
}

void TppDataPipeline::StepPrior() {
    MovePrior();
    ComputeState();
}

// ---- skipping master records without detail records

bool TppDataPipeline::HasDetail(const TppDataPipeline* pipeline) const {
    // Without a detail list, no pipeline is a detail.
    return detailList_ && std::find(detailList_->begin(), detailList_->end(), pipeline) != detailList_->end();
}

void TppDataPipeline::AddDetail(TppDataPipeline* pipeline) {
    // The list is created on first use; adding a pipeline already held changes nothing, and
    // LinkNotify runs only for a new detail.
    if (!detailList_) detailList_ = std::make_unique<std::vector<TppDataPipeline*>>();
    if (HasDetail(pipeline)) return;
    detailList_->push_back(pipeline);
    LinkNotify(pipeline);
}

void TppDataPipeline::SetLinks(const std::vector<TppDataPipeline*>& pipelines) {
    for (TppDataPipeline* pipeline : pipelines)
        if (pipeline && pipeline != this && pipeline->master_ == this) AddDetail(pipeline);
}

void TppDataPipeline::ResetTraversal(const std::vector<TppDataPipeline*>& pipelines) {
    ResetLinkState();
    dataTraversed_ = false;
    lastRecordNo_ = -1;
    skipDetails_ = false;
    if (detailList_) detailList_->clear();
    else detailList_ = std::make_unique<std::vector<TppDataPipeline*>>();
    SetLinks(pipelines);
    // One detail that prints its master without detail records keeps every master record.
    if (std::any_of(detailList_->begin(), detailList_->end(),
                    [](const TppDataPipeline* detail) { return !detail->skipWhenNoRecords_; }))
        detailList_->clear();
    // Skipping is switched on only when details remain; an empty list is released, so
    // HasDetailRecords answers true at once.
    if (detailList_->empty()) detailList_.reset();
    else skipDetails_ = true;
}

bool TppDataPipeline::HasDetailRecords() {
    // A pipeline that does not skip always has detail records.
    if (!detailList_ || !skipDetails_) return true;
    for (TppDataPipeline* detail : *detailList_)
        if (!detail->state_.Contains(NoRecords) && (!detail->IsLinked() || detail->CompareLinks() == 0)) return true;
    return false;
}

void TppDataPipeline::SkipForward() {
    // Skipping stops at the range end, even if no master record there has detail records.
    while (!HasDetailRecords() && !GetEOF()) {
        const int moved = MoveNext();
        ComputeState();
        dataTraversed_ = true;
        // A source that no longer moves would hold the loop for ever.
        if (moved == 0) break;
    }
}

void TppDataPipeline::SkipBackward() {
    while (!HasDetailRecords() && !GetBOF()) {
        const int moved = MovePrior();
        ComputeState();
        dataTraversed_ = true;
        if (moved == 0) break;
    }
}

// ---- traversal

void TppDataPipeline::GotoEdge(bool first) {
    const bool linked = IsLinked();
    if (first) {
        if (linked) GotoFirstLinkedRecord();
        else GotoFirstRecord();
        SkipForward();
    } else {
        if (linked) GotoLastLinkedRecord();
        else GotoLastRecord();
        SkipBackward();
    }
}

void TppDataPipeline::GotoCurrentRecord() {
    // Without a positive bookmark, the pipeline stays where it is.
    if (currentRecordBookmark_.IsPositive()) GotoBookmark(currentRecordBookmark_);
}

void TppDataPipeline::First() {
    RecordMayHaveChanged();
    // A range that ends at the last record is walked forwards and one that ends at the first backwards; a step
    // the other way (a definition that sets the range but not its step) would never reach the end.
    if ((rangeEnd_ == reLastRecord && moveBy_ < 0) || (rangeEnd_ == reFirstRecord && moveBy_ > 0)) moveBy_ = -moveBy_;
    // For example, a range ending at the last record with a step of -2 walks with a step of 2.
    dataTraversed_ = false;
    traversalCount_ = 0;
    const bool linked = IsLinked();
    // An unlinked pipeline counts its records from 0 again; a linked one keeps its number.
    if (!linked) currentRecordNo_ = 0;
    // A pipeline already known to hold no records fires no OnFirst.
    if (state_.Contains(NoRecords)) return;
    switch (rangeBegin_) {
        case rbFirstRecord: GotoEdge(true); break;
        case rbLastRecord: GotoEdge(false); break;
        case rbCurrentRecord: GotoCurrentRecord(); break;
    }
    if (linked) {
        // A linked pipeline starts as FirstRecord when its master record has detail records,
        // otherwise as NoRecords.
        if (!state_.Contains(NoRecords)) IncludeState(PositionState(HasDetailRecords() ? FirstRecord : NoRecords));
    } else if (GetEOF()) {
        IncludeState(PositionState(NoRecords));
    } else {
        ComputeState();
        IncludeState(PositionState(FirstRecord));
    }
    FireEvent(OnFirst, kEventFirst);
}

void TppDataPipeline::Next() {
    // Only a pipeline that is not yet at its end moves, but the traversal count grows and OnNext
    // fires in every case.
    if (!GetEOF()) MoveNext();
    dataTraversed_ = true;
    ++traversalCount_;
    SkipForward();
    ComputeState();
    FireEvent(OnNext, kEventNext);
}

void TppDataPipeline::Prior() {
    // The count shrinks even when no move is made; dataTraversed_ stays as it was.
    if (!GetBOF()) MovePrior();
    --traversalCount_;
    SkipBackward();
    ComputeState();
    FireEvent(OnPrior, kEventPrior);
}

void TppDataPipeline::Last() {
    RecordMayHaveChanged();
    const bool linked = IsLinked();
    // An unlinked pipeline takes the record number remembered when EOF was first seen, if one is
    // known.
    if (!linked && lastRecordNo_ > 0) currentRecordNo_ = lastRecordNo_;
    if (state_.Contains(NoRecords)) return;
    switch (rangeEnd_) {
        case reFirstRecord: GotoEdge(true); break;
        case reLastRecord: GotoEdge(false); break;
        case reCurrentRecord: GotoCurrentRecord(); break;
        case reCount:
            First();
            // A count beyond the records ends with them: the steps past the end would move nothing.
            while (traversalCount_ < rangeEndCount_ && !GetEOF()) Next();
            break;
    }
    ComputeState();
    // LastRecord is added to the computed state, so BOF or NoRecords may be held alongside it.
    IncludeState(PositionState(LastRecord));
    FireEvent(OnLast, kEventLast);
}
