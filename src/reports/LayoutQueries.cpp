// The list layouts' shared statement lines.
#include "reports/LayoutQueries.h"

#include "data/bookings/BookingPeriodQuery.h"
#include "data/bookings/ResourceList.h"
#include "platform/db/ADOConnection.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/WrittenDates.h"
#include "platform/sql/Connection.h"
#include "platform/sql/DateLiterals.h"
#include "platform/sql/Statement.h"

#include <algorithm>
#include <cmath>

namespace layout_sql {

namespace {

// The booking's start as minutes since midnight, seconds ignored: 9:30 gives 570. It is the same
// count that MinuteOfDay makes.
const QString kStartOfBookingMinute =
    QStringLiteral("(HOUR([Bookings].BookingStart) * 60 + MINUTE([Bookings].BookingStart))");
const QString kEndOfBookingMinute =
    QStringLiteral("(HOUR([Bookings].BookingEnd) * 60 + MINUTE([Bookings].BookingEnd))");

}  // namespace

// 14:05 gives 14 * 60 + 5 = 845, comparable with the SQL minute expressions and with the bounds
// MeetsWindow takes.
int MinuteOfDay(TDateTime value) { return HourOf(value) * 60 + MinuteOf(value); }

QString SqlDateTime(TDateTime value) {
    // A date literal between # signs, month first, with a 12-hour time. Seconds are not written,
    // so a bound built here drops them.
    return QLatin1Char('#') + FormatDateTime(QStringLiteral("m\"/\"d\"/\"yyyy h:mm am/pm"), value) + QLatin1Char('#');
}

QString SqlText(const QString& text) {
    // Embedded quotes are doubled: a"b becomes "a""b", so the text cannot close the literal early.
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Ids are joined by ", ", and an empty vector gives an empty string. The reserve allows about
// eight characters per id.
QString IdList(const std::vector<int>& ids) {
    QString list;
    list.reserve(static_cast<qsizetype>(ids.size()) * 8);
    for (const int id : ids) {
        if (!list.isEmpty()) list += QStringLiteral(", ");
        list += QString::number(id);
    }
    return list;
}

// The rows own the prepared statement; Next steps it and the readers take values from its current
// row.
StatementRows::StatementRows(TADOConnection& connection, const QString& jetSql)
    : statement_(connection.Engine().Prepare(jetSql)) {}

StatementRows::~StatementRows() = default;

// The first column whose name equals the given one, or ends in "." plus it, wins, both without
// case. So "Bookings.Client" answers "Client". The result is -1 when none matches.
int StatementRows::Column(const QString& name) const {
    const QString qualified = QLatin1Char('.') + name;
    for (int column = 0; column < statement_->ColumnCount(); ++column) {
        const QString found = statement_->ColumnName(column);
        if (found.compare(name, Qt::CaseInsensitive) == 0 || found.endsWith(qualified, Qt::CaseInsensitive))
            return column;
    }
    return -1;
}

bool StatementRows::Next() { return statement_->Step(); }

// Read as a dataset's field reads them, so that a list reads the same whatever way its rows come.
double StatementRows::Date(int column) const {
    // A missing column or null gives 0. Text is parsed as a written date, and anything else is
    // taken as its numeric day count.
    if (column < 0) return 0;
    const QVariant value = statement_->Value(column);
    if (value.isNull()) return 0;
    if (value.typeId() == QMetaType::QString) return rtl::ReadWrittenDateTime(value.toString());
    return value.toDouble();
}

// Text is parsed as a 64-bit integer and a double is rounded to nearest, halves away from zero:
// 2.5 gives 3.
qint64 StatementRows::Integer(int column) const {
    if (column < 0) return 0;
    const QVariant value = statement_->Value(column);
    if (value.isNull()) return 0;
    if (value.typeId() == QMetaType::QString) return StrToInt64(value.toString());
    if (value.typeId() == QMetaType::Double) return static_cast<qint64>(std::llround(value.toDouble()));
    return value.toLongLong();
}

// Byte arrays are decoded as UTF-8 and anything else goes through QVariant's own text conversion.
QString StatementRows::Text(int column) const {
    if (column < 0) return QString();
    const QVariant value = statement_->Value(column);
    if (value.typeId() == QMetaType::QByteArray) return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

// Only the first column of each row is read, as an int, in the statement's row order.
std::vector<int> ReadIds(TADOConnection& connection, const QString& jetSql) {
    std::vector<int> ids;
    const std::unique_ptr<sql::Statement> statement = connection.Engine().Prepare(jetSql);
    while (statement->Step()) ids.push_back(statement->Value(0).toInt());
    return ids;
}

// One line per resource: the first opens "where (" and the rest add "or". The final line closes
// the group.
void AddResourceIdLines(QStringList& sql, const TResourceList& resources) {
    for (int i = 0; i < resources.GetCount(); ++i)
        sql << (i == 0 ? QStringLiteral("where ([Resources].ResourceId = ")
                       : QStringLiteral("   or [Resources].ResourceId = ")) +
                   QString::number(resources.GetItem(i)->ResourceId);
    sql << QStringLiteral("   )");
}

// A single "in" list instead of one comparison per resource. The booking column takes the access's
// prefix.
void AddBookingResourceLine(QStringList& sql, const TResourceList& resources, BookingAccess access) {
    std::vector<int> ids;
    for (int i = 0; i < resources.GetCount(); ++i) ids.push_back(resources.GetItem(i)->ResourceId);
    sql << QStringLiteral("where (") + BookingColumn(QStringLiteral("ResourceId"), access) + QStringLiteral(" in (") +
               IdList(ids) + QStringLiteral("))");
}

// A booking is kept if it starts in the window, ends in it, or starts before the first day and
// ends on or after the last. The upper bound is the day after lastDay, so lastDay counts whole.
void AddDateWindowLines(QStringList& sql, TDateTime first, TDateTime lastDay) {
    const QString s = sql::DateBound(first);
    const QString e = sql::DayAfterBound(lastDay);
    const QString l = sql::DateBound(lastDay);
    sql << QStringLiteral("   and ((([Bookings].BookingStart >= %1) and ([Bookings].BookingStart < %2))").arg(s, e)
        << QStringLiteral("       or (([Bookings].BookingEnd >= %1) and ([Bookings].BookingEnd < %2))").arg(s, e)
        << QStringLiteral("       or (([Bookings].BookingStart <= %1) and ([Bookings].BookingEnd >= %2)))").arg(s, l);
}

// The same three tests with exact times. The spanning test asks for a start at or before start and
// an end at or after end.
void AddDateTimeWindowLines(QStringList& sql, TDateTime start, TDateTime end) {
    const QString s = SqlDateTime(start);
    const QString e = SqlDateTime(end);
    sql << QStringLiteral("   and (")
        << QStringLiteral("       (([Bookings].BookingStart >= %1) and ([Bookings].BookingStart < %2))").arg(s, e)
        << QStringLiteral("       or (([Bookings].BookingEnd >= %1) and ([Bookings].BookingEnd < %2))").arg(s, e)
        << QStringLiteral("       or (([Bookings].BookingStart <= %1) and ([Bookings].BookingEnd >= %2))").arg(s, e)
        << QStringLiteral("   )");
}

namespace {

// Starts are bounded as a half-open range, from inclusive and before exclusive.
void AddStartBoundsLine(QStringList& sql, TDateTime from, TDateTime before,
                        BookingAccess access = BookingAccess::Indexed) {
    const QString start = BookingColumn(QStringLiteral("BookingStart"), access);
    sql << QStringLiteral("   and (%1 >= %2) and (%1 < %3)").arg(start, sql::DateBound(from), sql::DateBound(before));
}

// A fifth: below it the index's random fetches cost less than reading every page of the table.
constexpr double kScanShare = 0.2;

}  // namespace

namespace {

// The first and last start of the file's bookings and the number of its resources, kept while its rows stay the
// same.
QVariantList FileSpread(TADOConnection& connection) {
    const sql::Connection& engine = connection.Engine();
    return engine
        .Derived(QStringLiteral("booking starts and resources"),
                 [&engine] {
                     // Each bound a query of its own: the engine finds a lone min or max at one end of the start
                     // index, both together only by reading the whole index.
                     const auto statement =
                         engine.CachedNative(QStringLiteral("SELECT (SELECT min(BookingStart) FROM Bookings), "
                                                            "(SELECT max(BookingStart) FROM Bookings), "
                                                            "(SELECT count(*) FROM Resources)"));
                     // One step is enough: the select has no FROM of its own, so it yields a
                     // single row. The min and max are null when Bookings is empty.
                     statement->Step();
                     // Position 0 is the first start, 1 the last start and 2 the resource count,
                     // as ByStartsAlone and AccessFor read them.
                     return QVariantList{statement->Value(0), statement->Value(1), statement->Value(2)};
                 })
        .toList();
}

}  // namespace

// True when the list names at least half the file's resources: 10 of 20 gives true, 9 of 20 false.
// A file with no resources gives false.
bool ByStartsAlone(TADOConnection& connection, int resources) {
    const int fileResources = FileSpread(connection).value(2).toInt();
    return fileResources > 0 && 2 * resources >= fileResources;
}

// The "+" form carries the same prefix BookingColumn puts on a Scan column.
QString ResourceJoin(bool byStartsAlone) {
    return byStartsAlone ? QStringLiteral("   and ([Resources].ResourceId = +[Bookings].ResourceId)")
                         : QStringLiteral("   and ([Resources].ResourceId = [Bookings].ResourceId)");
}

// The share is the report's start range overlapping the file's span of starts, as a part of that
// span, times the part of resources chosen, capped at 1. For example, 30 of 100 days with 10 of 20
// resources gives 0.15, so Indexed; with all resources it gives 0.3, so Scan. Adding 1 to the last
// start counts its day and keeps the divisor positive.
BookingAccess AccessFor(TADOConnection& connection, TDateTime first, TDateTime last, int resources) {
    const QVariantList file = FileSpread(connection);
    if (file.value(0).isNull() || file.value(2).toInt() <= 0) return BookingAccess::Indexed;
    const double from = file.value(0).toDouble();
    const double before = file.value(1).toDouble() + 1;
    const data::StartRange range =
        data::AnyResourceStartRange(connection, std::min(first, last), std::max(first, last));
    const double covered = std::min(before, range.Before) - std::max(from, range.From);
    const double share =
        std::max(0.0, covered) / (before - from) * std::min(1.0, double(resources) / file.value(2).toDouble());
    return share >= kScanShare ? BookingAccess::Scan : BookingAccess::Indexed;
}

QString BookingColumn(const QString& column, BookingAccess access) {
    return (access == BookingAccess::Scan ? QStringLiteral("+[Bookings].") : QStringLiteral("[Bookings].")) + column;
}

// min and max let first and last come in either order.
void AddStartRangeLine(QStringList& sql, TADOConnection& connection, TDateTime first, TDateTime last,
                       BookingAccess access) {
    // Read for all resources at once: a list may choose more resources than a statement takes parameters.
    const data::StartRange range =
        data::AnyResourceStartRange(connection, std::min(first, last), std::max(first, last));
    AddStartBoundsLine(sql, range.From, range.Before, access);
}

// Whole days from the first day back to the earliest start of a booking reaching it, rounded up:
// 2.5 days gives 3.
int StartReachBackDays(TADOConnection& connection, TDateTime first) {
    const TDateTime day = std::trunc(first);
    return static_cast<int>(std::ceil(day - data::AnyResourceStartRange(connection, day, day).From));
}

void AddSpanStartRangeLine(QStringList& sql, TADOConnection& connection, TDateTime reportFirst, TDateTime reportLast,
                           TDateTime first, TDateTime last) {
    const data::StartRange range = data::AnyResourceStartRange(connection, reportFirst, reportLast);
    // Inner spans are bounded by their own days. Only a span at the report's start reaches back to
    // range.From for bookings begun earlier, and only one at its end reaches on to range.Before.
    AddStartBoundsLine(sql, first > reportFirst ? first : range.From, last < reportLast ? last + 1 : range.Before);
}

bool AddOwnStartRangeLine(QStringList& sql, TADOConnection& connection, TDateTime first, TDateTime last) {
    const data::StartRange range =
        data::AnyResourceStartRange(connection, std::min(first, last), std::max(first, last));
    // A negative From adds no line and returns false. Otherwise the lower bound is the first day
    // itself, so bookings begun before it are not picked up by this line.
    if (range.From < 0) return false;
    AddStartBoundsLine(sql, std::trunc(first), range.Before);
    return true;
}

// Kept when the start or end minute lies in from..to inclusive, when the booking covers the
// window, or when it ends on another date than it starts. The first three tests are those of
// MeetsWindow.
void AddTimeOfDayLines(QStringList& sql, int from, int to) {
    const QString f = QString::number(from);
    const QString t = QString::number(to);
    sql << QStringLiteral("   and (")
        << QStringLiteral("       ((%1 >= %2) and (%1 <= %3))").arg(kStartOfBookingMinute, f, t)
        << QStringLiteral("          or ((%1 >= %2) and (%1 <= %3))").arg(kEndOfBookingMinute, f, t)
        << QStringLiteral("          or ((%1 < %2) and (%3 > %4))")
               .arg(kStartOfBookingMinute, f, kEndOfBookingMinute, t)
        << QStringLiteral(
               "          or (YEAR([Bookings].BookingStart) <> YEAR([Bookings].BookingEnd)"
               " or MONTH([Bookings].BookingStart) <> MONTH([Bookings].BookingEnd)"
               " or DAY([Bookings].BookingStart) <> DAY([Bookings].BookingEnd))")
        << QStringLiteral("   )");
}

// "time" in any case sorts by start alone. Any other value groups by start date, then resource.
QString DayListOrderBy(const QString& sortBy) {
    if (sortBy.toLower() == QLatin1String("time"))
        return QStringLiteral("order by BookingStart, BookingEnd, ResourceName");
    return QStringLiteral(
        "order by YEAR(BookingStart), MONTH(BookingStart), DAY(BookingStart), ResourceName, BookingStart, BookingEnd");
}

// Both bounds are inclusive. For 600..660 against 540..600, the start 600 lies in the window, so
// true; against 630..640 the booking covers it, so true.
bool MeetsWindow(int start, int end, int windowStart, int windowEnd) {
    return (start >= windowStart && start <= windowEnd) || (end >= windowStart && end <= windowEnd) ||
           (start < windowStart && end > windowEnd);
}

}  // namespace layout_sql
