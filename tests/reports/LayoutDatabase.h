// The database the layout tests print from, made by code: three rooms and a group, and bookings at known times
// in the week of Monday 7 December 2026 (one within a day, one from Monday 22:00 to Wednesday 02:00, one ending
// at 00:00, two with reminders, clients "Smith", "smith" and O"Neil) and one from Monday 14 December 20:00 to
// Wednesday 07:00.
#pragma once

#include "data/bookings/OptionalText.h"
#include "data/bookings/ResourceList.h"
#include "data/support/BookingDatabaseFixture.h"
#include "platform/rtl/DateUtils.h"

#include <QTemporaryDir>

namespace layout_test {

// Monday 7 December 2026.
inline TDateTime Monday() { return EncodeDate(2026, 12, 7); }
inline TDateTime At(int dayOffset, int hour, int minute = 0) {
    return Monday() + dayOffset + EncodeTime(hour, minute, 0, 0);
}

struct Booking {
    int id;
    int resourceId;
    TDateTime start;
    TDateTime end;
    QString client;
    QString reminder;
    // "booking <id>" when empty.
    QString description = {};
};

class LayoutDatabase {
public:
    LayoutDatabase() {
        booking_db::Create(connection, folder.filePath(QStringLiteral("layouts.mdb")));
        for (const auto& [id, name] : {std::pair{1, "Room A"}, {2, "Room B"}, {3, "Room C"}})
            booking_db::AddResource(connection, id, QLatin1String(name));
        connection.Execute(QStringLiteral("INSERT INTO Groups (GroupName) VALUES (\"Upstairs\")"));
        for (int id : {1, 2})
            connection.Execute(QStringLiteral("INSERT INTO ResourceGroups (GroupName, ResourceId) VALUES "
                                              "(\"Upstairs\", %1)")
                                   .arg(id));
        for (const Booking& b : Bookings()) Add(b);
    }

    static std::vector<Booking> Bookings() {
        return {{1, 1, At(0, 9), At(0, 10, 30), QStringLiteral("Smith"), {}},
                {2, 2, At(0, 22), At(2, 2), QStringLiteral("smith"), {}},
                {3, 1, At(1, 20), At(2, 0), QStringLiteral("O\"Neil"), {}},
                {4, 3, At(1, 8, 30), At(1, 9), QStringLiteral("Jones"), QStringLiteral("Call ahead")},
                {5, 2, At(2, 13), At(2, 14), QStringLiteral("Brown"), QStringLiteral("Bring keys")},
                {6, 1, At(7, 20), At(9, 7), QStringLiteral("Night shift"), {}}};
    }

    void Add(const Booking& b) {
        auto insert = connection.Engine().Prepare(QStringLiteral(
            "INSERT INTO Bookings (BookingId, ResourceId, Trans, Client, Description, BookingStart, BookingEnd, "
            "Reminder) VALUES (:Id, :Resource, 0, :Client, :Description, :Start, :End, :Reminder)"));
        insert->Bind(0, b.id);
        insert->Bind(1, b.resourceId);
        insert->Bind(2, b.client);
        insert->Bind(3, b.description.isEmpty() ? QStringLiteral("booking %1").arg(b.id) : b.description);
        insert->Bind(4, b.start);
        insert->Bind(5, b.end);
        insert->Bind(6, data::OptionalText(b.reminder));
        insert->Step();
    }

    // The rooms by id, in the order given.
    static void Rooms(TResourceList& list, std::initializer_list<int> ids) {
        const char* names[] = {"", "Room A", "Room B", "Room C"};
        for (int id : ids) list.Add(QLatin1String(names[id]), id, {});
    }

    QTemporaryDir folder;
    TADOConnection connection;
};

}  // namespace layout_test
