// PeriodReadAhead: a few questions' rows, each read within one read of the file with its mark; PeriodRows: a load
// taking them.
#include "data/bookings/PeriodReadAhead.h"

#include "data/bookings/BookingPeriodQuery.h"
#include "data/bookings/BookingRowReader.h"
#include "data/bookings/KeptLoad.h"
#include "platform/db/ADOConnection.h"
#include "platform/sql/Statement.h"

#include <algorithm>

namespace data {

namespace {

// The neighbours of a view or two: more would only hold what no move asks.
constexpr size_t kKeptQuestions = 8;

// Keeps the list's order. QList equality is order-sensitive, so the same resources in another
// order never match a kept question.
QList<int> IdsOf(const TResourceList& resources) {
    QList<int> ids;
    for (int i = 0; i < resources.GetCount(); ++i) ids << resources.GetItem(i)->ResourceId;
    return ids;
}

}  // namespace

bool PeriodReadAhead::Read(TADOConnection& connection, const TResourceList& resources, TDateTime firstDate,
                           TDateTime lastDate) {
    const sql::Connection& engine = connection.Engine();
    const QList<int> ids = IdsOf(resources);
    // Read answers what ReadWithoutWaiting answers. Inside it, one ReadTogether covers both the
    // mark and the rows, so the rows kept are those of that mark.
    return engine.ReadWithoutWaiting([&] {
        const sql::ReadTogether together(engine);
        const std::optional<sql::ChangeMark> mark = KeptLoad::MarkNow(engine);
        // When reads may not be kept, nothing is stored and nothing is evicted.
        if (!mark) return;
        // Rows kept at any other mark may differ from the file now, so every one of them is
        // dropped before the lookup.
        std::erase_if(kept_, [&mark](const Kept& kept) { return kept.mark != *mark; });
        if (FindKept(ids, firstDate, lastDate, *mark)) return;
        const sql::StatementLease statement = OpenBookingPeriod(connection, resources, firstDate, lastDate);
        // The newest goes in front. With the cap of 8, a ninth distinct question pushes out the
        // oldest.
        kept_.push_front({ids, firstDate, lastDate, *mark, ReadAllBookingRows(*statement)});
        if (kept_.size() > kKeptQuestions) kept_.pop_back();
    });
}

const std::vector<BookingRow>* PeriodReadAhead::Find(const TResourceList& resources, TDateTime firstDate,
                                                     TDateTime lastDate, const sql::ChangeMark& mark) const {
    const Kept* kept = FindKept(IdsOf(resources), firstDate, lastDate, mark);
    return kept ? &kept->rows : nullptr;
}

// A linear search over at most kKeptQuestions entries. All four keys must be equal, the dates
// exactly.
const PeriodReadAhead::Kept* PeriodReadAhead::FindKept(const QList<int>& resourceIds, TDateTime firstDate,
                                                       TDateTime lastDate, const sql::ChangeMark& mark) const {
    const auto found = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& kept) {
        return kept.mark == mark && kept.resourceIds == resourceIds && kept.firstDate == firstDate &&
               kept.lastDate == lastDate;
    });
    return found == kept_.end() ? nullptr : &*found;
}

PeriodRows::PeriodRows(TADOConnection& connection, const PeriodReadAhead& ahead,
                       const std::optional<sql::ChangeMark>& mark, const TResourceList& resources, TDateTime firstDate,
                       TDateTime lastDate) {
    // The pointer refers into ahead's kept list, so ahead must not read again while these rows are
    // placed. With no mark, or no kept match, the statement is opened here instead.
    if (mark) readAhead_ = ahead.Find(resources, firstDate, lastDate, *mark);
    if (!readAhead_) statement_.emplace(OpenBookingPeriod(connection, resources, firstDate, lastDate));
}

bool PeriodRows::Place(const TResourceList& resources, const PlaceBookingRow& place) {
    // Both paths run the same overlap check and resource match, so the answer does not depend on
    // where the rows came from.
    return readAhead_ ? PlaceBookingRows(*readAhead_, resources, place)
                      : ReadBookingRows(**statement_, resources, place);
}

}  // namespace data
