// The overlap check asks the database for the resource's bookings near the period, bounded on both sides of
// BookingStart in the (ResourceId, BookingStart) index: a booking that overlaps starts before the period
// ends and no earlier than the period's first day less the resource's longest booking.
#include "data/bookings/BookingConflicts.h"

#include "data/bookings/StagedRowOwners.h"
#include "platform/db/ADOConnection.h"
#include "platform/sql/Connection.h"
#include "platform/sql/Statement.h"

#include <algorithm>

namespace data {

namespace {

// a < b by at least 1 ms; a <= b unless b < a by at least 1 ms. Times are days in doubles, so two stored times a
// whole millisecond apart subtract to a hair under or over OneMillisecond: the edge allows a microsecond.
bool Less(TDateTime a, TDateTime b) { return (b - a) * MSecsPerDay >= 0.999; }
bool LessOrEqual(TDateTime a, TDateTime b) { return !Less(b, a); }

// One statement, so the check reads the file once: first the booking's own row when it is still stored, then
// the resource's bookings near the period. The resource's longest booking, read through the length index,
// bounds their start from below (a booking that overlaps starts after the period's first day less it). One
// millisecond wider than the rule, so the rule alone decides at the edges. The staged rows of an instance
// that crashed before committing hold nobody's booking.
sql::StatementLease CheckStatement(TADOConnection& connection, int resourceId, int ownBookingId, TDateTime start,
                                   TDateTime end) {
    const QString notOrphaned = NotOrphanedBookingCondition(connection);
    auto statement = connection.Engine().CachedNative(
        QStringLiteral("SELECT 0, BookingId, NULL, NULL FROM Bookings WHERE BookingId = ?5 UNION ALL "
                       "SELECT 1, BookingId, BookingStart, BookingEnd FROM Bookings WHERE ResourceId = ?1 "
                       "AND BookingStart >= ?2 - max(0, coalesce((SELECT BookingEnd - BookingStart FROM Bookings "
                       "WHERE ResourceId = ?1 ORDER BY BookingEnd - BookingStart DESC LIMIT 1), 0)) "
                       "AND BookingStart < ?3 AND BookingEnd > ?4 ") +
        (notOrphaned.isEmpty() ? QString() : QStringLiteral("AND ") + notOrphaned + u' ') +
        QStringLiteral("ORDER BY 1, 3, 2"));
    statement->Bind(0, resourceId);
    statement->Bind(1, std::min(DateOf(start), DateOf(end)) - OneMillisecond);
    statement->Bind(2, end + OneMillisecond);
    statement->Bind(3, start - OneMillisecond);
    statement->Bind(4, ownBookingId);
    return statement;
}

// The rows still to come of the check's statement that overlap the period, the own booking left out.
TBookingConflictResult CollectConflicts(sql::Statement& statement, int ownBookingId, TDateTime start, TDateTime end) {
    TBookingConflictResult result{BookingStatus::Ok, {}};
    while (statement.Step()) {
        if (statement.Value(0).toInt() == 0) continue;
        const int id = static_cast<int>(statement.Value(1).toLongLong());
        if (id == ownBookingId) continue;
        if (!BookingsOverlap(start, end, statement.Value(2).toDouble(), statement.Value(3).toDouble())) continue;
        result.Status = BookingStatus::Conflict;
        result.Ids << id;
        if (result.Ids.size() == kListedConflicts) break;
    }
    return result;
}

}  // namespace

bool BookingsOverlap(TDateTime start, TDateTime end, TDateTime s, TDateTime e) {
    return (LessOrEqual(start, s) && Less(s, end)) || (Less(start, e) && LessOrEqual(e, end)) ||
           (LessOrEqual(s, start) && LessOrEqual(end, e));
}

TBookingConflictResult FindBookingConflicts(TADOConnection& connection, int resourceId, int ownBookingId,
                                            TDateTime start, TDateTime end) {
    const sql::StatementLease statement = CheckStatement(connection, resourceId, ownBookingId, start, end);
    if (!statement->Step() || statement->Value(0).toInt() != 0) return {BookingStatus::Error, {}};
    return CollectConflicts(*statement, ownBookingId, start, end);
}

TBookingConflictResult FindPeriodConflicts(TADOConnection& connection, int resourceId, TDateTime start, TDateTime end) {
    // No booking has id 0: the statement's first part finds nothing and every row is one of the resource's.
    const sql::StatementLease statement = CheckStatement(connection, resourceId, 0, start, end);
    return CollectConflicts(*statement, 0, start, end);
}

bool OverlapsOnly(const TBookingConflictResult& result, qint32 bookingId) {
    return result.Status == BookingStatus::Conflict && result.Ids == QList<qint32>{bookingId};
}

}  // namespace data
