// The containers' period statement. The interval conditions alone let the engine bound only the resource
// in the (ResourceId, BookingStart) index; a range on BookingStart, wide enough for the longest booking of
// the resources, lets it bound the start on both sides while the conditions still pick exactly the same rows.
#include "data/bookings/BookingPeriodQuery.h"

#include "platform/db/ADOConnection.h"
#include "platform/db/ADODataSet.h"
#include "platform/rtl/Exceptions.h"
#include "platform/sql/Connection.h"
#include "platform/sql/Database.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace data {

namespace {

// A stored date and time as its place in time. Before the day-count origin a value is minus the day plus the time
// (9:00 on the day before the origin is -1.375, 10:00 is -1.41667), so the values themselves run backwards within
// each day there; the day's number plus the time runs forwards on both sides.
QString Instant(const QString& column) { return "(Fix(" + column + ") + Abs(" + column + " - Fix(" + column + ")))"; }

// Before the origin a stored value lies up to a day below its day, and a booking's stored length differs from its
// length by up to two days: the start range widened by as much still holds every booking of the window.
constexpr double kStoredSlack = 3;

// The largest of the resources' values of an expression over their bookings, read through the length index;
// 0 when none is larger. Resource ids are the parameters ?1..?count, so one statement serves every choice of
// as many resources.
QString LargestLengthSql(int count, const QString& value, const QString& order) {
    QStringList terms{QStringLiteral("0")};
    for (int i = 1; i <= count; ++i)
        terms << QStringLiteral(
                     "coalesce((SELECT %1 FROM Bookings WHERE ResourceId = ?%2 "
                     "ORDER BY BookingEnd - BookingStart %3 LIMIT 1), 0)")
                     .arg(value)
                     .arg(i)
                     .arg(order);
    // SQL's max() takes at most 127 arguments: a longer list is folded into maxima of maxima.
    constexpr int kMaxArguments = 100;
    while (terms.size() > 1) {
        QStringList folded;
        for (qsizetype i = 0; i < terms.size(); i += kMaxArguments) {
            const QStringList part = terms.mid(i, kMaxArguments);
            folded << (part.size() == 1 ? part.first() : "max(" + part.join(", ") + ")");
        }
        terms = folded;
    }
    return terms.first();
}

// The value of the long bookings of resources in the Resources table, in the order of the long bookings' lengths'
// index: its walk from either end stops at the first booking of a listed resource, where the resources' maxima
// would seek once in each resource's lengths.
QString LongBookingsSql(const QString& value) {
    return "SELECT " + value + " FROM Bookings b WHERE " + QLatin1String(kLongBooking) +
           " AND EXISTS (SELECT 1 FROM Resources r WHERE r.ResourceId = b.ResourceId) "
           "ORDER BY BookingEnd - BookingStart";
}

// Whole days, rounded outwards; a booking over the whole window ends on or after its earlier date.
StartRange RangeAround(TDateTime firstDate, TDateTime lastDate, double longest, double mostBackwards) {
    StartRange range{std::floor(std::min(DateOf(firstDate), DateOf(lastDate)) - longest),
                     std::ceil(DateOf(lastDate) + 1 + mostBackwards)};
    if (range.From < 0) {
        range.From -= kStoredSlack;
        range.Before += kStoredSlack;
    }
    return range;
}

}  // namespace

void EnsureBookingIndexes(TADOConnection& connection) {
    sql::Connection& engine = connection.Engine();
    if (engine.IsReadOnly() ||
        engine.HasSchemaObjects({QStringLiteral("tavorin_BookingLength"), QStringLiteral("tavorin_BookingStart"),
                                 QStringLiteral("tavorin_BookingClient"), QStringLiteral("tavorin_BookingEnd"),
                                 QLatin1String(kLongBookingIndex)}))
        return;
    engine.Native().Exec(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS tavorin_BookingLength ON Bookings (ResourceId, BookingEnd - BookingStart)"));
    engine.Native().Exec(QStringLiteral("CREATE INDEX IF NOT EXISTS tavorin_BookingStart ON Bookings (BookingStart)"));
    engine.Native().Exec(QStringLiteral("CREATE INDEX IF NOT EXISTS tavorin_BookingClient ON Bookings (Client)"));
    // Of an expression of the end, which only the booking list's order names: conditions on the end itself, as the
    // views and reports write them, keep the plans they had without it.
    engine.Native().Exec(QStringLiteral("CREATE INDEX IF NOT EXISTS tavorin_BookingEnd ON Bookings (BookingEnd + 0)"));
    engine.Native().Exec(
        QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON Bookings (BookingEnd - BookingStart) WHERE %2")
            .arg(QLatin1String(kLongBookingIndex), QLatin1String(kLongBooking)));
}

StartRange BookingStartRange(TADOConnection& connection, const TResourceList& resources, TDateTime firstDate,
                             TDateTime lastDate) {
    const int count = resources.GetCount();
    // The text for as many resources, made once.
    static QHash<int, QString> texts;
    QString& text = texts[count];
    if (text.isEmpty())
        text = "SELECT " +
               LargestLengthSql(count, QStringLiteral("BookingEnd - BookingStart"), QStringLiteral("DESC")) + ", " +
               LargestLengthSql(count, QStringLiteral("BookingStart - BookingEnd"), QStringLiteral("ASC"));
    // Kept per connection while the file's rows stay the same: each load of a view asks it of the same resources.
    QString key = QStringLiteral("booking lengths:");
    for (int i = 0; i < count; ++i) key += QString::number(resources.GetItem(i)->ResourceId) + u',';
    const sql::Connection& engine = connection.Engine();
    const QVariantList lengths = engine
                                     .Derived(key,
                                              [&] {
                                                  const auto statement = engine.CachedNative(text);
                                                  for (int i = 0; i < count; ++i)
                                                      statement->Bind(i, resources.GetItem(i)->ResourceId);
                                                  statement->Step();
                                                  return QVariantList{statement->Value(0), statement->Value(1)};
                                              })
                                     .toList();
    return RangeAround(firstDate, lastDate, lengths.value(0).toDouble(), lengths.value(1).toDouble());
}

StartRange AnyResourceStartRange(TADOConnection& connection, TDateTime firstDate, TDateTime lastDate) {
    const sql::Connection& engine = connection.Engine();
    const QVariantList lengths =
        engine
            .Derived(QStringLiteral("booking lengths of all resources"),
                     [&engine] {
                         // A day at least, the most any other booking reaches.
                         const auto statement = engine.CachedNative(
                             engine.HasSchemaObjects({QLatin1String(kLongBookingIndex)})
                                 ? QStringLiteral("SELECT max(1, coalesce((%1 DESC LIMIT 1), 0)), "
                                                  "max(0, coalesce((%2 ASC LIMIT 1), 0))")
                                       .arg(LongBookingsSql(QStringLiteral("BookingEnd - BookingStart")),
                                            LongBookingsSql(QStringLiteral("BookingStart - BookingEnd")))
                                 : QStringLiteral(
                                       "SELECT max(1, coalesce(max((SELECT BookingEnd - BookingStart FROM Bookings "
                                       "WHERE ResourceId = r.ResourceId ORDER BY BookingEnd - BookingStart DESC LIMIT "
                                       "1)), 0)), max(0, coalesce(max((SELECT BookingStart - BookingEnd FROM Bookings "
                                       "WHERE ResourceId = r.ResourceId ORDER BY BookingEnd - BookingStart ASC LIMIT "
                                       "1)), 0)) FROM Resources r"));
                         statement->Step();
                         return QVariantList{statement->Value(0), statement->Value(1)};
                     })
            .toList();
    return RangeAround(firstDate, lastDate, lengths.value(0).toDouble(), lengths.value(1).toDouble());
}

namespace {

// The lines after the select lines: they depend only on the number of resources and on whether the window reaches
// before the origin, so the connection compiles each text once; the dates and ids are its parameters, in the order
// BindPeriod binds them.
QStringList PeriodLines(int resourceCount, bool beforeOrigin) {
    const QString start =
        beforeOrigin ? Instant(QStringLiteral("[Bookings].BookingStart")) : QStringLiteral("[Bookings].BookingStart");
    const QString end =
        beforeOrigin ? Instant(QStringLiteral("[Bookings].BookingEnd")) : QStringLiteral("[Bookings].BookingEnd");
    QStringList lines;
    lines << QStringLiteral("from [Resources], [Bookings]")
          << QStringLiteral("where [Resources].ResourceId = [Bookings].ResourceId")
          << "   and (((" + start + " >= :FirstDate) and (" + start + " < :NextDate))"
          << "       or ((" + end + " >= :FirstDate) and (" + end + " < :NextDate))"
          << "       or ((" + start + " <= :FirstDate) and (" + end + " >= :LastDate)))" << QStringLiteral("   and (");
    for (int i = 0; i < resourceCount; ++i) {
        if (i > 0) lines << QStringLiteral("      or");
        lines << QStringLiteral("      [Bookings].ResourceId = :Resource%1").arg(i + 1);
    }
    lines << QStringLiteral("   )")
          << QStringLiteral(
                 "   and ([Bookings].BookingStart >= :StartFrom) and ([Bookings].BookingStart < :StartBefore)")
          << "order by [Resources].ResourceName, " + start;
    return lines;
}

// Dates as their days' numbers, the values the statement compares; bind(index, value) in the order of the
// parameters' first use.
template <typename Bind>
void BindPeriod(const Bind& bind, const TResourceList& resources, TDateTime firstDate, TDateTime lastDate,
                const StartRange& range) {
    const int count = resources.GetCount();
    bind(0, DateOf(firstDate));
    bind(1, DateOf(lastDate) + 1);
    bind(2, DateOf(lastDate));
    for (int i = 0; i < count; ++i) bind(3 + i, resources.GetItem(i)->ResourceId);
    bind(3 + count, DateOf(range.From));
    bind(4 + count, DateOf(range.Before));
}

}  // namespace

void SetBookingPeriodStatement(TADOQuery& query, const QStringList& selectLines, const TResourceList& resources,
                               TDateTime firstDate, TDateTime lastDate, const StartRange& range) {
    TStrings& sql = query.SQL;
    sql.BeginUpdate();
    sql.Clear();
    for (const QString& line : selectLines + PeriodLines(resources.GetCount(), range.From < 0)) sql.Add(line);
    sql.EndUpdate();
    BindPeriod([&query](int index, const QVariant& value) { query.Parameters[index]->SetValue(value); }, resources,
               firstDate, lastDate, range);
}

const QString& BookingPeriodText(int resourceCount, bool beforeOrigin) {
    static QHash<int, QString> texts;
    QString& text = texts[resourceCount * 2 + (beforeOrigin ? 1 : 0)];
    if (text.isEmpty())
        text =
            (QStringList{QStringLiteral("Select BookingId, Trans, Bookings.ResourceId, Client, "),
                         QStringLiteral("   Bookings.Description, BookingStart, BookingEnd, Reminder, ResourceName")} +
             PeriodLines(resourceCount, beforeOrigin))
                .join(u'\n');
    return text;
}

bool ReadAheadBookings(TADOConnection& connection, const TResourceList& resources, int index, TDateTime firstDate,
                       TDateTime lastDate) {
    const sql::Connection& engine = connection.Engine();
    return engine.ReadWithoutWaiting([&] {
        const StartRange range = BookingStartRange(connection, resources, firstDate, lastDate);
        const auto statement = engine.CachedNative(QStringLiteral(
            "SELECT BookingId, Trans, Client, Description, BookingStart, BookingEnd, Reminder FROM Bookings "
            "WHERE ResourceId = ?1 AND BookingStart >= ?2 AND BookingStart < ?3"));
        statement->Bind(0, resources.GetItem(index)->ResourceId);
        statement->Bind(1, DateOf(range.From));
        statement->Bind(2, DateOf(range.Before));
        while (statement->Step())
            for (int column = 0; column < statement->ColumnCount(); ++column) statement->Value(column);
    });
}

sql::StatementLease OpenBookingPeriod(TADOConnection& connection, const TResourceList& resources, TDateTime firstDate,
                                      TDateTime lastDate) {
    const StartRange range = BookingStartRange(connection, resources, firstDate, lastDate);
    sql::StatementLease statement = connection.Engine().Cached(BookingPeriodText(resources.GetCount(), range.From < 0));
    BindPeriod([&statement](int index, const QVariant& value) { statement->Bind(index, value); }, resources, firstDate,
               lastDate, range);
    return statement;
}

}  // namespace data
