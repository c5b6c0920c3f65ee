// The database check's passes. The tables are read through forward statements, so that a file of a million
// bookings is never listed whole; staged rows are deleted one by one, each whole, after the walk that found them.
#include "admin/DatabaseCheck.h"

#include "data/layout/BookingTimeText.h"

#include "data/bookings/BookingDateRange.h"
#include "data/bookings/BookingValidation.h"
#include "data/bookings/Bookings.h"
#include "data/module/DataModule.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/KillPoints.h"
#include "platform/sql/Connection.h"
#include "platform/sql/Statement.h"

#include <vector>

namespace {

// Every log line ends in CR LF.
const QString kCrLf = QStringLiteral("\r\n");

// The log's times are on the user's clock.
QString StagedDate(bool use24Hour, TDateTime value) {
    // Formats the date, then two spaces, then the time on a 12- or 24-hour clock as ClockFormat
    // chooses for use24Hour.
    return FormatDateTime(QStringLiteral("mmm dd yyyy"), value) + QStringLiteral("  ") +
           FormatDateTime(ClockFormat(use24Hour, QStringLiteral("hh:mm am/pm")), value);
}

// Same as StagedDate but with a two-digit year, and the time comes from TimeFormatFor.
QString BookingTime(bool use24Hour, TDateTime value) {
    return FormatDateTime(QStringLiteral("mmm dd yy  ") + TimeFormatFor(use24Hour), value);
}

// Turns a validation code into its log text. When the resource has no limits, its limit prints as
// 0, and any code without a case here gives empty text.
QString Reason(data::ValidationCode code, const std::optional<data::ResourceLimits>& resource,
               const data::RestrictLimit& global) {
    switch (code) {
        case data::ValidationCode::ClientEmpty: return QStringLiteral("missing \"Client\" field");
        case data::ValidationCode::EndDateBeforeStart: return QStringLiteral("start date is after end date");
        case data::ValidationCode::EndTimeNotAfterStart: return QStringLiteral("start time is after end time");
        case data::ValidationCode::TooManyDays:
            return QStringLiteral("exceeds the maximum number of days the resource can be booked (%1)")
                .arg(resource ? resource->MaxBookDays : 0);
        case data::ValidationCode::ResourceNotFound: return QStringLiteral("resource not be found");
        case data::ValidationCode::OutsideDateRange:
            return QStringLiteral("is outside the dates Dec 30 1899 to Dec 31 9999");
        case data::ValidationCode::BeyondGlobalDaysAhead:
            return QStringLiteral("exceeds global max days ahead (%1)").arg(global.DaysAhead);
        case data::ValidationCode::BeyondGlobalUntilDate:
            return QStringLiteral("after the global bookings until date (") +
                   FormatDateTime(QStringLiteral("mmm dd yyyy"), global.UntilDate) + u')';
        case data::ValidationCode::BeyondResourceDaysAhead:
            return QStringLiteral("exceeds resource max days ahead (%1)")
                .arg(resource ? resource->Restrict.DaysAhead : 0);
        case data::ValidationCode::BeyondResourceUntilDate:
            return QStringLiteral("after the resource bookings until date (") +
                   FormatDateTime(QStringLiteral("mmm dd yyyy"), resource ? resource->Restrict.UntilDate : 0) + u')';
        default: return {};
    }
}

// A moment as whole milliseconds on one scale, so that equal times compare equal and days before the scale's
// start still come in order.
qint64 Milliseconds(TDateTime value) {
    // The timestamp's day count times 86400000 plus the milliseconds within the day; for example,
    // Date 2 with Time 3600000 gives 176400000.
    const TTimeStamp stamp = DateTimeToTimeStamp(value);
    return qint64(stamp.Date) * 86400000 + stamp.Time;
}

// Gives the total that the progress counts are measured against, or 0 if the count returns no row.
int RowCount(sql::Connection& connection, const QString& table) {
    const auto statement = connection.Prepare(QStringLiteral("SELECT Count(*) FROM ") + table);
    return statement->Step() ? statement->Value(0).toInt() : 0;
}

}  // namespace

// One Bookings row as CheckBookings reads it; Staged is the row's Trans flag.
struct TDatabaseCheck::Booking {
    qint64 Id = 0;
    bool Staged = false;
    int ResourceId = 0;
    TDateTime Start = 0;
    TDateTime End = 0;
    QString Client;
    QString Description;
};

// fix_ enables the deletions and the reseeding. showWarnings_ decides only whether warnings are
// logged; they are counted either way.
TDatabaseCheck::TDatabaseCheck(TData& data, admin::LogFile& log, bool fix, bool showWarnings)
    : data_(data), log_(log), fix_(fix), showWarnings_(showWarnings) {}

// Bookings are walked before History, and a blank line follows them only when fix_ is set and
// either table had staged rows.
void TDatabaseCheck::CheckTransactions() {
    CheckStagedRows(QStringLiteral("Bookings"), QStringLiteral("Checking Booking Transactions"), Results.BookingRows,
                    Results.BookingTransactions, [this](qint64 id) { return BookingDeletionLine(id); });
    CheckStagedRows(QStringLiteral("History"), QStringLiteral("Checking History Transactions"), Results.HistoryRows,
                    Results.HistoryTransactions, [this](qint64 id) { return HistoryDeletionLine(id); });
    if (fix_ && Results.BookingTransactions + Results.HistoryTransactions > 0) log_.Write(kCrLf);
}

// The counts are added onto the caller's rows and staged without being reset. If Running() ends
// the walk early, only the ids found so far are deleted.
void TDatabaseCheck::CheckStagedRows(const QString& table, const QString& pass, int& rows, int& staged,
                                     const std::function<QString(qint64 id)>& deletionLine) {
    sql::Connection& connection = data_.ADOConnection.Engine();
    // Any table other than Bookings is keyed by HistoryId.
    const QString key = table == QStringLiteral("Bookings") ? QStringLiteral("BookingId") : QStringLiteral("HistoryId");
    const int total = RowCount(connection, table);
    std::vector<qint64> stagedIds;
    {
        const auto statement =
            connection.Prepare(QStringLiteral("SELECT %1, Trans FROM %2 ORDER BY %1").arg(key, table));
        while (Running() && statement->Step()) {
            ++rows;
            if (statement->Value(1).toBool()) {
                ++staged;
                stagedIds.push_back(statement->Value(0).toLongLong());
            }
            RowDone(pass, rows, total);
        }
    }
    // Without fix_, the pass only counts rows.
    if (!fix_) return;
    // One prepared delete serves every id: bind, step, then reset so it can run again.
    const auto remove = connection.Prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = :Id").arg(table, key));
    for (const qint64 id : stagedIds) {
        const QString line = deletionLine(id);
        // The line is built by reading the row again, so a row that has gone since the walk gives
        // empty text and is skipped.
        if (line.isEmpty()) continue;
        log_.WriteBefore({line}, [&] {
            remove->Bind(0, id);
            remove->Step();
            remove->Reset();
        });
        rtl::KillPoint("CheckStagedRowDeleted");
    }
}

// Returns an empty string if the booking no longer exists, which CheckStagedRows treats as nothing
// to delete.
QString TDatabaseCheck::BookingDeletionLine(qint64 id) {
    const auto row = data_.ADOConnection.Engine().Prepare(
        QStringLiteral("SELECT ResourceId, BookingStart, BookingEnd, Client, Description FROM Bookings WHERE "
                       "BookingId = :Id"));
    row->Bind(0, id);
    if (!row->Step()) return {};
    const int resourceId = row->Value(0).toInt();
    return QStringLiteral("Deleting booking transaction id: ") + QString::number(id) + QStringLiteral("   Resource: ") +
           ResourceName(resourceId) + QStringLiteral(" (id=") + QString::number(resourceId) + u')' +
           QStringLiteral("   Start: ") + StagedDate(data_.DisplayAs24Hour, row->Value(1).toDouble()) +
           QStringLiteral("   End: ") + StagedDate(data_.DisplayAs24Hour, row->Value(2).toDouble()) +
           QStringLiteral("   Client: ") + row->Value(3).toString() + QStringLiteral("   Description: ") +
           row->Value(4).toString() + kCrLf;
}

QString TDatabaseCheck::HistoryDeletionLine(qint64 id) {
    const auto row = data_.ADOConnection.Engine().Prepare(
        QStringLiteral("SELECT BookingId, HistoryTimeStamp, Description FROM History WHERE HistoryId = :Id"));
    row->Bind(0, id);
    if (!row->Step()) return {};
    QString description = row->Value(2).toString();
    // CR and LF in the description become spaces, so each deletion stays on one log line.
    description.replace(u'\r', u' ').replace(u'\n', u' ');
    return QStringLiteral("Deleting history transaction id: ") + QString::number(id) +
           QStringLiteral("   Booking id: ") + row->Value(0).toString() + QStringLiteral("   DateTime: ") +
           FormatDateTime(
               QStringLiteral("mmm dd yyyy ") + ClockFormat(data_.DisplayAs24Hour, QStringLiteral("hh:mm am/pm")),
               row->Value(1).toDouble()) +
           QStringLiteral("   Description: ") + description + kCrLf;
}

// Ordered by resource, then start, so overlaps show up in one pass. With A 9-12, B 10-11 and C
// 11:30-13 on one resource, B and C both overlap A, which stays latest because B ends earlier;
// comparing each row only with the row before it would miss C.
void TDatabaseCheck::CheckBookings() {
    sql::Connection& connection = data_.ADOConnection.Engine();
    const int total = RowCount(connection, QStringLiteral("Bookings"));
    const auto statement = connection.Prepare(
        QStringLiteral("SELECT BookingId, Trans, ResourceId, BookingStart, BookingEnd, Client, Description FROM "
                       "Bookings ORDER BY ResourceId, BookingStart, BookingId"));
    int done = 0;
    int transactionConflicts = 0;
    const int errorsBefore = Results.Errors;
    const int warningsBefore = Results.Warnings;
    // The earlier booking of the current resource that ends last: a booking that begins before it ends overlaps
    // it, whichever day it began on and however many rows lie between them.
    Booking latest;
    while (Running() && statement->Step()) {
        Booking booking{statement->Value(0).toLongLong(), statement->Value(1).toBool(),
                        statement->Value(2).toInt(),      statement->Value(3).toDouble(),
                        statement->Value(4).toDouble(),   statement->Value(5).toString(),
                        statement->Value(6).toString()};
        ++done;
        RowDone(QStringLiteral("Checking Bookings"), done, total);
        // LatestEnd spans every resource, and the first row sets it.
        if (done == 1 || booking.End > Results.LatestEnd) Results.LatestEnd = booking.End;
        // Staged rows skip validation but still take part in the overlap check.
        if (!booking.Staged) ValidateBooking(booking);
        // done > 1 keeps the first row from being compared with the empty Booking; a new resource
        // starts latest over.
        if (done > 1 && booking.ResourceId == latest.ResourceId) {
            CheckOverlap(latest, booking, transactionConflicts);
            if (Milliseconds(booking.End) > Milliseconds(latest.End)) latest = std::move(booking);
        } else {
            latest = std::move(booking);
        }
    }
    // However many staged conflicts there are, they count as one error with one message.
    if (transactionConflicts > 0) {
        ++Results.Errors;
        log_.Write(kCrLf + QStringLiteral("Warning - ") + QString::number(transactionConflicts) +
                   QStringLiteral(" conflict(s) with transaction bookings.") + kCrLf +
                   QStringLiteral("These conflicts may be due to a booking in progress.") + kCrLf +
                   QStringLiteral("Perform a \"Check to Fix\" to remove them if they are errors.") + kCrLf);
    }
    // The blank line comes only if this pass added errors or warnings.
    if (Results.Errors > errorsBefore || Results.Warnings > warningsBefore) log_.Write(kCrLf);
}

// Limits are looked up for each booking and checked against today's Date().
void TDatabaseCheck::ValidateBooking(const Booking& booking) {
    const std::optional<data::ResourceLimits> resource =
        data::FindResourceLimits(data_.ResourceShadowTable, booking.ResourceId);
    const data::RestrictLimit global = data::GlobalLimit(data_.GlobalTable);
    const data::ValidationCode code =
        data::ValidateBookingValues({booking.Client, booking.Start, booking.End}, resource, global, Date());
    if (code == data::ValidationCode::Valid) return;
    // These five codes are errors; too many days and the days-ahead and until-date limits are
    // warnings.
    const bool error = code == data::ValidationCode::ClientEmpty || code == data::ValidationCode::EndDateBeforeStart ||
                       code == data::ValidationCode::EndTimeNotAfterStart ||
                       code == data::ValidationCode::ResourceNotFound || code == data::ValidationCode::OutsideDateRange;
    if (error) ++Results.Errors;
    else ++Results.Warnings;
    if (!error && !showWarnings_) return;
    log_.Write(kCrLf + (error ? QStringLiteral("Error - ") : QStringLiteral("Warning - ")) +
               QStringLiteral(" booking ") + QString::number(booking.Id) + u' ' + Reason(code, resource, global) +
               kCrLf + QStringLiteral("Id: ") + QString::number(booking.Id) + QStringLiteral("   Resource: ") +
               ResourceName(booking.ResourceId) + QStringLiteral(" (id=") + QString::number(booking.ResourceId) +
               QStringLiteral(") Date:") + FormatDateTime(QStringLiteral("mmm dd yy"), booking.Start) +
               QStringLiteral("   Start: ") + BookingTime(data_.DisplayAs24Hour, booking.Start) +
               QStringLiteral("   End: ") + BookingTime(data_.DisplayAs24Hour, booking.End) +
               QStringLiteral("   Client: ") + booking.Client + QStringLiteral("   Description: ") +
               booking.Description + kCrLf);
}

void TDatabaseCheck::CheckOverlap(const Booking& latest, const Booking& booking, int& transactionConflicts) {
    // A booking that starts exactly when latest ends does not overlap it.
    if (Milliseconds(booking.Start) >= Milliseconds(latest.End)) return;
    // A conflict that involves a staged row is only counted here; CheckBookings reports all of
    // them at the end.
    if (booking.Staged || latest.Staged) {
        ++transactionConflicts;
        return;
    }
    ++Results.Errors;
    log_.Write(kCrLf + QStringLiteral("Error - Booking ") + QString::number(latest.Id) +
               QStringLiteral(" ends after ") + QString::number(booking.Id) + QStringLiteral(" begins.") + kCrLf +
               QStringLiteral("Id: ") + QString::number(latest.Id) + QStringLiteral("   Resource: ") +
               ResourceName(booking.ResourceId) + QStringLiteral(" (id=") + QString::number(booking.ResourceId) +
               QStringLiteral(") Date:") + FormatDateTime(QStringLiteral("mmm dd yy"), booking.Start) +
               QStringLiteral("   Start: ") + BookingTime(data_.DisplayAs24Hour, latest.Start) +
               QStringLiteral("   End: ") + BookingTime(data_.DisplayAs24Hour, latest.End) +
               QStringLiteral("   Client: ") + latest.Client + QStringLiteral("   Description: ") + latest.Description +
               kCrLf);
    log_.Write(QStringLiteral("Id: ") + QString::number(booking.Id) + QStringLiteral("   Start: ") +
               BookingTime(data_.DisplayAs24Hour, booking.Start) + QStringLiteral("   End: ") +
               BookingTime(data_.DisplayAs24Hour, booking.End) + QStringLiteral("   Client: ") + booking.Client +
               QStringLiteral("   Description: ") + booking.Description + kCrLf);
}

void TDatabaseCheck::CheckNextBookingId() {
    int nextId = 0;
    int highestId = 0;
    // Only a NextBookingId below the highest BookingId is an error; with fix_, it is reseeded one
    // past the highest, so a highest id of 500 gives 501.
    if (TData::CheckNextBookingId(data_.ADOConnection, nextId, highestId) || nextId >= highestId) return;
    ++Results.Errors;
    QString text = QStringLiteral("Error - NextBookingId is lower than the highest BookingId. ") + kCrLf;
    if (fix_) {
        TData::ReseedNextBookingId(data_.ADOConnection, highestId + 1);
        text += QStringLiteral("NextBookingId changed from %1 to %2").arg(nextId).arg(highestId) + kCrLf;
    }
    log_.Write(text);
}

// Returns empty text for an unknown resource, so log lines still show its id.
QString TDatabaseCheck::ResourceName(int resourceId) {
    const auto statement = data_.ADOConnection.Engine().Prepare(
        QStringLiteral("SELECT ResourceName FROM Resources WHERE ResourceId = :Id"));
    statement->Bind(0, resourceId);
    return statement->Step() ? statement->Value(0).toString() : QString();
}
