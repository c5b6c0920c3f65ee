// Drawing booking ids: the counter never repeats while the file lives, so ids stay unique without locks.
#include "data/bookings/NewBookingId.h"

#include "data/bookings/WriteTransaction.h"
#include "platform/db/ADOConnection.h"
#include "platform/sql/Connection.h"
#include "platform/sql/Statement.h"

#include <algorithm>

namespace data {
namespace {

// The places a booking id is in use: a booking's own, a group's (its head's, which outlives the head) and History's.
const char* const kIdUses[][2] = {
    {"Bookings", "BookingId"},
    {"Bookings", "GroupBookingId"},
    {"History", "BookingId"},
};

bool IdInUse(const sql::Connection& connection, int id) {
    for (const auto& [table, column] : kIdUses) {
        const sql::StatementLease found = connection.Cached(
            QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :Id").arg(QLatin1String(table), QLatin1String(column)));
        found->Bind(0, id);
        if (found->Step()) return true;
    }
    return false;
}

int HighestIdInUse(const sql::Connection& connection) {
    int highest = 0;
    for (const auto& [table, column] : kIdUses) {
        const sql::StatementLease most = connection.Cached(
            QStringLiteral("SELECT Max(%2) FROM %1").arg(QLatin1String(table), QLatin1String(column)));
        if (most->Step()) highest = std::max(highest, most->Value(0).toInt());
    }
    return highest;
}

// The counter gives the id and moves past it, as it does for any value given to it.
int DrawGivenId(sql::Connection& connection, int id) {
    const sql::StatementLease insert =
        connection.Cached(QStringLiteral("INSERT INTO NextBookingId (NextBookingId, Dummy) VALUES (:Id, 0)"));
    insert->Bind(0, id);
    insert->Step();
    const sql::StatementLease remove =
        connection.Cached(QStringLiteral("DELETE FROM NextBookingId WHERE NextBookingId = :Id"));
    remove->Bind(0, id);
    remove->Step();
    return id;
}

}  // namespace

int DrawBookingId(sql::Connection& connection) {
    connection.Cached(QStringLiteral("INSERT INTO NextBookingId (Dummy) VALUES (0)"))->Step();
    const int id = connection.LastCounterValue(QStringLiteral("NextBookingId")).toInt();
    const sql::StatementLease remove =
        connection.Cached(QStringLiteral("DELETE FROM NextBookingId WHERE NextBookingId = :Id"));
    remove->Bind(0, id);
    remove->Step();
    return id;
}

int NewBookingId(TADOConnection& connection) {
    WriteTransaction transaction(connection);
    sql::Connection& engine = connection.Engine();
    int id = DrawBookingId(engine);
    if (IdInUse(engine, id)) id = DrawGivenId(engine, HighestIdInUse(engine) + 1);
    transaction.Commit();
    return id;
}

}  // namespace data
