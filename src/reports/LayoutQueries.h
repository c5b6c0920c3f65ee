// The pieces of the Jet statements and the time-of-day arithmetic that the list layouts and the client filter
// share.
#pragma once

#include "platform/rtl/DateUtils.h"

#include <QStringList>
#include <memory>
#include <vector>

class TADOConnection;
class TResourceList;

namespace sql {
class Statement;
}

namespace layout_sql {

inline constexpr int kMinutesPerDay = 1440;

// Hour x 60 + minute.
int MinuteOfDay(TDateTime value);
// A date-time literal: "#", month/day/year, a blank, "h:mm am/pm", "#".
QString SqlDateTime(TDateTime value);
// A text literal between double quotes, embedded double quotes doubled so that the text stays one value.
QString SqlText(const QString& text);
// The ids for an "in (...)" list: "4, 1, 7".
QString IdList(const std::vector<int>& ids);
// The rows of a Jet SELECT (no parameters) stepped through the engine's statement: the columns are looked up by
// name once, and a row's values are read straight from the statement, without a dataset's copy of each row.
class StatementRows {
public:
    StatementRows(TADOConnection& connection, const QString& jetSql);
    ~StatementRows();
    StatementRows(const StatementRows&) = delete;
    StatementRows& operator=(const StatementRows&) = delete;

    // The index of the column of that name (case ignored; "Table.Name" answers for Name), -1 when none.
    int Column(const QString& name) const;
    // Moves to the next row: false past the last.
    bool Next();
    // The current row's value; a null or missing column reads as 0 or empty, as a dataset's field does.
    double Date(int column) const;
    qint64 Integer(int column) const;
    QString Text(int column) const;

private:
    std::unique_ptr<sql::Statement> statement_;
};

// The first column of every row of a Jet SELECT, as integers in the statement's order: stepped through the
// engine's statement, without a dataset's row for each.
std::vector<int> ReadIds(TADOConnection& connection, const QString& jetSql);

// "where ([Resources].ResourceId = " first id, "   or ..." for each further one, "   )".
void AddResourceIdLines(QStringList& sql, const TResourceList& resources);
// The bookings that start or end in the days first..lastDay or cover them all.
void AddDateWindowLines(QStringList& sql, TDateTime first, TDateTime lastDay);
// The bookings that start or end in start..end (date-times) or cover the span.
void AddDateTimeWindowLines(QStringList& sql, TDateTime start, TDateTime end);
// How the engine reaches a statement's bookings: through the (ResourceId, BookingStart) index, or reading the
// table through, which is quicker once the statement wants a good part of it: the bookings lie in the file in
// the order they were made, so the index fetches them one random page at a time.
enum class BookingAccess { Indexed, Scan };
// Scan when the bookings of the days first..last (with the longest booking's reach) and resources of the file's
// resources are likely a fifth of the file's bookings or more; judged from the span of all starts, not counted.
BookingAccess AccessFor(TADOConnection& connection, TDateTime first, TDateTime last, int resources);
// "[Bookings].column", kept from the indexes by a unary plus when the table is read through.
QString BookingColumn(const QString& column, BookingAccess access);
// Whether a statement over a few days of this many resources reads them quicker by one range of the start index
// than by a range of the (ResourceId, BookingStart) index for each resource: when they are half the file's
// resources or more, the few rows of others it passes cost less than a search for each resource.
bool ByStartsAlone(TADOConnection& connection, int resources);
// The join of a statement's resources and bookings: through the bookings' ResourceId, or (byStartsAlone) kept
// from its indexes, so that the engine reaches the bookings by their starts and looks each one's resource up.
QString ResourceJoin(bool byStartsAlone);
// "where (" the bookings' own ResourceId "in (" the resources' ids "))", for a statement without the resources.
void AddBookingResourceLine(QStringList& sql, const TResourceList& resources, BookingAccess access);
// Bounds BookingStart for the (ResourceId, BookingStart) index with a range wide enough for the longest booking
// of any resource touching the days first..last: the rows are the same, read without scanning every booking.
void AddStartRangeLine(QStringList& sql, TADOConnection& connection, TDateTime first, TDateTime last,
                       BookingAccess access = BookingAccess::Indexed);
// The days before a span's first that AddStartRangeLine has the engine read as well.
int StartReachBackDays(TADOConnection& connection, TDateTime first);
// The start bounds of a span first..last of a report over reportFirst..reportLast whose bookings each go with the
// span of the day they start: only the first span reaches back to those that began before the report, only the
// last on to those that start after it (a booking whose end lies before its start), so that the engine reads no
// more of the start index than the span's own days.
void AddSpanStartRangeLine(QStringList& sql, TADOConnection& connection, TDateTime reportFirst, TDateTime reportLast,
                           TDateTime first, TDateTime last);
// The start bounds of a span first..last whose bookings that began before it are known already (kept from the
// span read before it): the span's own starts and on to those that start after it (a booking whose end lies before
// its start). False, adding nothing, where the bounds need the slack of dates before the origin.
bool AddOwnStartRangeLine(QStringList& sql, TADOConnection& connection, TDateTime first, TDateTime last);
// The daily window of minutes from..to met by a booking's start, its end or both sides; a booking over several
// days passes here and is weighed day by day by the layout (MeetsWindow).
void AddTimeOfDayLines(QStringList& sql, int from, int to);
// The order of the daily and duration lists and the utilization: by time when sortBy is "time" in any case.
QString DayListOrderBy(const QString& sortBy);
// Follows DayListOrderBy where a list is read a span at a time: bookings alike in every key keep one order, so
// that a span read again gives its lines as before.
inline const QString kOrderTieBreak = QStringLiteral(", BookingId");

// Whether the minutes start..end of a booking's day meet the daily window.
bool MeetsWindow(int start, int end, int windowStart, int windowEnd);

}  // namespace layout_sql
