// TppCustomDataPipeline as a detail: comparing its record with the master's, finding and walking the matching
// records, and the link range index that remembers where they lie.
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppDBField.h"

#include <QVariant>

namespace {

// Folds any comparison result to -1, 0 or 1, so results from QString::compare and
// localeAwareCompare, which can be any magnitude, can be negated and combined like the others.
int SignOf(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

// Only a pair where both sides are QString or QByteArray goes through the link's collation rules;
// any other pair goes to CompareLinkVariants.
bool IsText(const QVariant& value) {
    return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray;
}

// Ordinal comparison that ignores the case of ASCII letters only.
int CompareAsciiIgnoringCase(const QString& a, const QString& b) {
    // Compares up to the shorter length, turning only 'a' to 'z' into upper case by subtracting
    // 32. "abc" against "ABD" becomes C against D and gives -1. When every shared character ties,
    // the shorter text sorts first: "ab" against "AB" gives 0, and "ab" against "abc" gives -1.
    const qsizetype length = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < length; ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x >= u'a' && x <= u'z') x = char16_t(x - 32);
        if (y >= u'a' && y <= u'z') y = char16_t(y - 32);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// ctASCII compares ordinally, by code unit with case or through the ASCII-only fold. Any other
// collation compares by locale, upper-casing both texts when case must not count.
int CompareLinkTexts(const QString& detail, const QString& master, const TppMasterFieldLink& link) {
    if (link.CollationType == ctASCII)
        return link.IsCaseSensitive ? SignOf(QString::compare(detail, master, Qt::CaseSensitive))
                                    : CompareAsciiIgnoringCase(detail, master);
    if (link.IsCaseSensitive) return SignOf(QString::localeAwareCompare(detail, master));
    return SignOf(QString::localeAwareCompare(detail.toUpper(), master.toUpper()));
}

// Numbers (dates and currency among them) by their value, anything else as Qt orders it, texts last resort.
int CompareLinkVariants(const QVariant& detail, const QVariant& master) {
    // When both sides convert to double they compare as numbers, so int 5 against double 5.0 gives
    // 0. Otherwise QVariant::compare decides, and when it gives no order the string forms are
    // compared ordinally.
    bool detailIsNumber = false;
    bool masterIsNumber = false;
    const double d = detail.toDouble(&detailIsNumber);
    const double m = master.toDouble(&masterIsNumber);
    if (detailIsNumber && masterIsNumber) return d == m ? 0 : (d > m ? 1 : -1);
    const QPartialOrdering order = QVariant::compare(detail, master);
    if (order == QPartialOrdering::Equivalent) return 0;
    if (order == QPartialOrdering::Greater) return 1;
    if (order == QPartialOrdering::Less) return -1;
    return SignOf(QString::compare(detail.toString(), master.toString()));
}

}  // namespace

// ready is false while the state is rebuilt and true again at the end. A pipeline that is not
// linked only toggles that flag. A linked one rewinds when active, restarts at record 0 and gets
// fresh buffers.
void TppCustomDataPipeline::ResetLinkState() {
    LinkState& link = Link();
    link.ready = false;
    if (IsLinked()) {
        if (Active()) GotoFirstRecord();
        SetCurrentRecordNo(0);
        link.broken = false;
        link.detailReadAt = -1;
        link.masterReadAt = -1;
        // emplace replaces any earlier buffer with GetLinkCount() null values. Together with the
        // read positions of -1, this makes the next CompareLinks read both sides.
        link.detailValues.emplace(static_cast<size_t>(GetLinkCount()));
        link.masterValues.emplace(static_cast<size_t>(GetLinkCount()));
        if (link.rangeIndex) link.rangeIndex->Clear();
        else link.rangeIndex = std::make_unique<TppLinkRangeIndex>();
    }
    link.ready = true;
}

// Undoes ResetLinkState: the record number becomes -1 for any pipeline. A linked one also drops
// its buffers and range index, so CompareLinks answers 0 until ResetLinkState runs again.
void TppCustomDataPipeline::ClearLinkState() {
    LinkState& link = Link();
    SetCurrentRecordNo(-1);
    link.ready = false;
    if (!IsLinked()) return;
    link.broken = false;
    link.detailReadAt = -1;
    link.masterReadAt = -1;
    link.detailValues.reset();
    link.masterValues.reset();
    link.rangeIndex.reset();
}

// Does nothing while reading or loading. Otherwise each link is taken off the back and freed
// before the link state is cleared.
void TppCustomDataPipeline::FreeLinks() {
    if (ReadingOrLoading()) return;
    while (!links_.empty()) {
        TppMasterFieldLink* link = links_.back();
        links_.pop_back();
        link->Free();
    }
    ClearLinkState();
}

// Returns false, leaving the values as they are, when they were already read at this record
// number; record 0 is read again every time. A true result tells CompareLinks to compare again.
bool TppCustomDataPipeline::ReadLinkValues(TppDataPipeline& source, int recordNo, int& readAt,
                                           std::vector<QVariant>& values, bool detailSide) {
    if (recordNo == readAt && recordNo != 0) return false;
    // Values are read with the position state emptied: a pipeline without records answers Null.
    const PositionState state = source.State();
    source.ExcludeState(state);
    try {
        for (int i = 0; i < GetLinkCount(); ++i) {
            const TppMasterFieldLink* link = GetLinks(i);
            // values needs at least GetLinkCount() entries, which ResetLinkState allocates.
            values[static_cast<size_t>(i)] =
                source.GetFieldValue(detailSide ? link->DetailFieldName : link->MasterFieldName);
        }
    } catch (...) {
        source.IncludeState(state);
        throw;
    }
    source.IncludeState(state);
    readAt = recordNo;
    return true;
}

// Answers 0 when there is no master, either side is inactive, the buffers are absent or the master
// is on record -1. Otherwise the cached compareResult is reused unless either side was reread. A
// negative result means the detail record sorts before the master's key.
int TppCustomDataPipeline::CompareLinks() {
    TppDataPipeline* master = MasterDataPipeline();
    LinkState& link = Link();
    if (!master || !Active() || !master->Active() || !link.detailValues || !link.masterValues ||
        master->CurrentRecordNo() == -1)
        return 0;
    const bool detailRead = ReadLinkValues(*this, CurrentRecordNo(), link.detailReadAt, *link.detailValues, true);
    const bool masterRead =
        ReadLinkValues(*master, master->CurrentRecordNo(), link.masterReadAt, *link.masterValues, false);
    if (detailRead || masterRead) link.compareResult = CompareLinkValues();
    return link.compareResult;
}

// Links are compared in order, and the first nonzero result decides. Example: detail (3, "b")
// against master (3, "a") gives 0 and then 1. With soDescending on the second link, the result
// becomes -1.
int TppCustomDataPipeline::CompareLinkValues() {
    TppDataPipeline* master = MasterDataPipeline();
    LinkState& link = Link();
    if (!master || !Active() || !master->Active() || !link.detailValues || !link.masterValues) return 0;
    int result = 0;
    for (int i = 0; i < GetLinkCount() && result == 0; ++i) {
        const QVariant& detail = (*link.detailValues)[static_cast<size_t>(i)];
        const QVariant& masterValue = (*link.masterValues)[static_cast<size_t>(i)];
        const TppMasterFieldLink& fieldLink = *GetLinks(i);
        // Null sorts first, so a detail Null against a master value gives -1.
        if (detail.isNull() || masterValue.isNull()) {
            // A Null link value sorts before any other.
            result = detail.isNull() && masterValue.isNull() ? 0 : (detail.isNull() ? -1 : 1);
        } else if (IsText(detail) && IsText(masterValue)) {
            result = CompareLinkTexts(detail.toString(), masterValue.toString(), fieldLink);
        } else {
            result = CompareLinkVariants(detail, masterValue);
        }
        if (result != 0 && fieldLink.DetailSortOrder == soDescending) result = -result;
    }
    return result;
}

// Answers true when there is no master or the master has no records. A begin already recorded for
// the master's record settles the answer by record number without reading field values. Otherwise
// the detail is before its range when CompareLinks is negative.
bool TppCustomDataPipeline::LinkedBOF() {
    TppDataPipeline* master = MasterDataPipeline();
    if (!master || master->StateContains(NoRecords)) return true;
    const LinkState& link = Link();
    if (link.rangeIndex) {
        if (const std::optional<int> begin = link.rangeIndex->Begin(master->CurrentRecordNo()))
            return CheckBOF() || link.broken || CurrentRecordNo() < *begin;
    }
    return CheckBOF() || link.broken || CompareLinks() < 0;
}

// Mirror of LinkedBOF: an end already recorded settles the answer by record number, and otherwise
// a positive CompareLinks means the detail has run past its range.
bool TppCustomDataPipeline::LinkedEOF() {
    TppDataPipeline* master = MasterDataPipeline();
    if (!master || master->StateContains(NoRecords)) return true;
    const LinkState& link = Link();
    if (link.rangeIndex) {
        if (const std::optional<int> end = link.rangeIndex->End(master->CurrentRecordNo()))
            return CheckEOF() || link.broken || CurrentRecordNo() > *end;
    }
    return CheckEOF() || link.broken || CompareLinks() > 0;
}

// Needs ready, and clears it while it moves. A recorded begin is reached in one jump, and a master
// record marked empty is not scanned. Otherwise it scans: from before the key it walks forward,
// and from on or after the key it walks back to before the range, then steps forward.
void TppCustomDataPipeline::GotoFirstLinkedRecord() {
    LinkState& link = Link();
    TppDataPipeline* master = MasterDataPipeline();
    if (!link.ready || !master) return;
    link.ready = false;
    const int masterNo = master->CurrentRecordNo();
    if (!master->StateContains(NoRecords)) {
        TppLinkRangeIndex* index = link.rangeIndex.get();
        if (const std::optional<int> begin = index ? index->Begin(masterNo) : std::nullopt) {
            TraverseRecords(*begin - CurrentRecordNo());
        } else if (!(index && index->IsEmpty(masterNo))) {
            // A source that stops moving ends every scan.
            if (CompareLinks() < 0) {
                while (!CheckEOF() && CompareLinks() < 0)
                    if (TraverseRecords(1) == 0) break;
            } else {
                // Example: detail keys 1,2,2,3 at records 0 to 3, master key 2, detail on record
                // 3. The walk goes back through records 2 and 1 and stops on record 0, whose key
                // is below 2. The step forward lands on record 1, which becomes the begin.
                while (!CheckBOF() && CompareLinks() >= 0)
                    if (TraverseRecords(-1) == 0) break;
                if (CompareLinks() < 0) TraverseRecords(1);
                // When the step forward lands past the key, no detail record matches; stepping
                // back leaves the detail before the key, so the result stays nonzero.
                if (CompareLinks() > 0) TraverseRecords(-1);
            }
            if (index) {
                // The outcome is recorded for the master's record: a miss marks it empty, so later
                // calls skip the scan, and a match stores the begin.
                if (CompareLinks() != 0) index->MarkEmpty(masterNo);
                else index->SetBegin(masterNo, CurrentRecordNo());
            }
        }
    }
    // broken means the detail is not on a matching record; RecordPositionChange is raised in
    // either case.
    link.broken = CompareLinks() != 0 || master->StateContains(NoRecords);
    if (link.broken) ComputeState();
    link.ready = true;
    RecordPositionChange();
}

// Unlike GotoFirstLinkedRecord, this does not require ready. With keys 1,2,2,3, master key 2 and
// the detail on record 0, the walk forward stops on record 3, and the step back lands on record 2,
// which becomes the end.
void TppCustomDataPipeline::GotoLastLinkedRecord() {
    LinkState& link = Link();
    TppDataPipeline* master = MasterDataPipeline();
    if (!master) return;
    link.ready = false;
    const int masterNo = master->CurrentRecordNo();
    if (!master->StateContains(NoRecords)) {
        TppLinkRangeIndex* index = link.rangeIndex.get();
        if (const std::optional<int> end = index ? index->End(masterNo) : std::nullopt) {
            TraverseRecords(*end - CurrentRecordNo());
        } else if (!(index && index->IsEmpty(masterNo))) {
            if (CompareLinks() <= 0) {
                while (!CheckEOF() && CompareLinks() <= 0)
                    if (TraverseRecords(1) == 0) break;
                if (CompareLinks() > 0) TraverseRecords(-1);
                if (CompareLinks() < 0) TraverseRecords(1);
            } else {
                while (!CheckBOF() && CompareLinks() > 0)
                    if (TraverseRecords(-1) == 0) break;
            }
            if (index) {
                if (CompareLinks() != 0) index->MarkEmpty(masterNo);
                else index->SetEnd(masterNo, CurrentRecordNo());
            }
        }
    }
    link.broken = CompareLinks() != 0 || master->StateContains(NoRecords);
    if (link.broken) ComputeState();
    link.ready = true;
    // Raised only when a match was found, unlike the first-record case.
    if (!link.broken) RecordPositionChange();
}

// Moves one record per step so every step checks the linked end. Steps requested past an end are
// skipped, not taken. masterNo is read once, since the master does not move during the walk.
void TppCustomDataPipeline::TraverseLinkedBy(int increment) {
    TppDataPipeline* master = MasterDataPipeline();
    if (!master) return;
    const int masterNo = master->CurrentRecordNo();
    for (int step = 0; step < std::abs(increment); ++step) {
        TppLinkRangeIndex* index = Link().rangeIndex.get();
        if (increment > 0) {
            if (GetEOF()) continue;
            TraverseRecords(1);
            // When the source itself is at EOF, the current record is the last match. Otherwise
            // the step crossed onto a non-matching record and the end is one before it. Example:
            // range 1 to 2, a step from 2 to 3 records SetEnd(masterNo, 2).
            if (index && GetEOF()) index->SetEnd(masterNo, CheckEOF() ? CurrentRecordNo() : CurrentRecordNo() - 1);
        } else {
            if (GetBOF()) continue;
            TraverseRecords(-1);
            if (index && GetBOF()) index->SetBegin(masterNo, CheckBOF() ? CurrentRecordNo() : CurrentRecordNo() + 1);
        }
    }
}

// A linked, active pipeline drops its state flags, clears broken and goes to First. A pipeline
// with a master but no field links only recomputes its state.
void TppCustomDataPipeline::MasterRecordPositionChange() {
    TppDataPipeline::MasterRecordPositionChange();
    if (IsLinked() && Active()) {
        ExcludeState(State());
        Link().broken = false;
        First();
    } else if (MasterDataPipeline() && GetLinkCount() == 0 && Active()) {
        ComputeState();
    }
}
