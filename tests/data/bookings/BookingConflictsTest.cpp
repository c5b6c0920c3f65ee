// The overlap check: every overlapping booking of the resource, whatever its distance in start order.
#include "data/bookings/BookingConflicts.h"
#include "data/support/BookingsFixture.h"
#include "platform/rtl/DateTimeFormat.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace bookings_test;

namespace {

class BookingConflictsTest : public BookingsTest {
protected:
    // Books the period on the resource and checks it against the file.
    TBookingConflictResult Check(int resourceId, TDateTime start, TDateTime end) {
        const int id = db->Book(resourceId, start, end);
        return data::FindBookingConflicts(db->connection, resourceId, id, start, end);
    }
    static std::vector<int> Ids(const TBookingConflictResult& r) {
        return std::vector<int>(r.Ids.begin(), r.Ids.end());
    }
};

TEST_F(BookingConflictsTest, TouchingBookingsDoNotConflictWithinAMillisecond) {
    const int nine = db->Book(1, At(5, 9), At(5, 10));
    EXPECT_EQ(Check(1, At(5, 10), At(5, 11)).Status, data::BookingStatus::Ok);
    EXPECT_EQ(Check(1, At(5, 8), At(5, 9) + OneMillisecond / 2).Status, data::BookingStatus::Ok);
    EXPECT_EQ(Check(2, At(5, 9, 30), At(5, 9, 45)).Status, data::BookingStatus::Ok);  // another resource

    const TBookingConflictResult covered = Check(1, At(5, 9, 30), At(5, 9, 45));
    EXPECT_EQ(covered.Status, data::BookingStatus::Conflict);
    EXPECT_EQ(Ids(covered), std::vector<int>{nine});
    // Two milliseconds into the booking is an overlap.
    EXPECT_EQ(Check(1, At(5, 8), At(5, 9, 0, 0, 2)).Status, data::BookingStatus::Conflict);
}

TEST_F(BookingConflictsTest, ALongBookingFarBackInStartOrderIsFound) {
    const int longOne = db->Book(1, At(5, 7), At(5, 18));
    for (int hour = 8; hour < 13; ++hour) db->Book(1, At(5, hour), At(5, hour, 30), QStringLiteral("Short"));
    const TBookingConflictResult result = Check(1, At(5, 16), At(5, 17));
    EXPECT_EQ(result.Status, data::BookingStatus::Conflict);
    EXPECT_EQ(Ids(result), std::vector<int>{longOne});
}

TEST_F(BookingConflictsTest, EveryConflictCountsInStartOrderAndFiveAreListed) {
    std::vector<int> shorts;
    for (int hour = 14; hour >= 8; --hour) shorts.insert(shorts.begin(), db->Book(1, At(5, hour), At(5, hour, 30)));
    const TBookingConflictResult result = Check(1, At(5, 7), At(5, 20));
    EXPECT_EQ(result.Status, data::BookingStatus::Conflict);
    EXPECT_EQ(Ids(result), std::vector<int>(shorts.begin(), shorts.begin() + 5));
}

TEST_F(BookingConflictsTest, StagedRowsOfOthersCountAndAMissingOwnRowIsAnError) {
    db->bookingsTrans.BeginTrans();
    db->bookingsTrans.AddOperation(kOpInsert);
    db->bookings.FieldByName(QStringLiteral("ResourceId")).SetAsInteger(1);
    db->bookings.FieldByName(QStringLiteral("BookingStart")).SetAsDateTime(At(5, 9));
    db->bookings.FieldByName(QStringLiteral("BookingEnd")).SetAsDateTime(At(5, 10));
    db->bookings.FieldByName(QStringLiteral("Client")).SetAsString(QStringLiteral("Staged"));
    db->bookings.Post();
    const int staged = db->bookingsTrans.WorkingIds[0];

    // Another program on the same file sees the staged row.
    BookingTables other(DatabasePath());
    const int mine = other.Book(1, At(5, 9, 15), At(5, 9, 20));
    TBookingConflictResult result = data::FindBookingConflicts(other.connection, 1, mine, At(5, 9, 15), At(5, 9, 20));
    EXPECT_EQ(result.Status, data::BookingStatus::Conflict);
    EXPECT_EQ(result.Ids, QList<qint32>{staged});

    result = data::FindBookingConflicts(other.connection, 1, 4242, At(5, 9), At(5, 10));
    EXPECT_EQ(result.Status, data::BookingStatus::Error);
    EXPECT_TRUE(result.Ids.isEmpty());
}

TEST_F(BookingConflictsTest, TheRuleOnItsEdges) {
    const TDateTime s = At(5, 9), e = At(5, 10);
    struct Edge {
        TDateTime start, end;
        bool overlaps;
    } const edges[] = {
        {At(5, 9, 30), At(5, 11), true},                     // starts inside
        {At(5, 8), At(5, 9, 30), true},                      // ends inside
        {At(5, 8), At(5, 11), true},                         // covers
        {s, e, true},                                        // the same period
        {At(5, 10), At(5, 11), false},                       // starts at the end
        {At(5, 8), At(5, 9), false},                         // ends at the start
        {At(5, 10) - OneMillisecond / 2, At(5, 11), false},  // within a millisecond of the end
        {At(5, 10) - 2 * OneMillisecond, At(5, 11), true},
    };
    for (const Edge& edge : edges)
        EXPECT_EQ(data::BookingsOverlap(s, e, edge.start, edge.end), edge.overlaps)
            << FormatDateTime(QStringLiteral("hh:nn:ss.zzz"), edge.start).toStdString();
}

// A start a whole millisecond before the end overlaps by that millisecond, at every time of the day: the
// difference of two stored times is rarely exactly OneMillisecond.
TEST_F(BookingConflictsTest, AStartOneMillisecondBeforeTheEndOverlapsAtEveryMinuteOfTheDay) {
    int wrong = 0;
    for (int minute = 1; minute < MinsPerDay; ++minute) {
        const TDateTime end = EncodeDateTime(2027, 3, 5, minute / 60, minute % 60, 0, 0);
        const TDateTime start = end - 1;
        const TDateTime oneBefore = EncodeDateTime(2027, 3, 5, (minute - 1) / 60, (minute - 1) % 60, 59, 999);
        if (!data::BookingsOverlap(start, end, oneBefore, end + OneHour)) ++wrong;
        if (data::BookingsOverlap(start, end, end, end + OneHour)) ++wrong;
        if (!data::BookingsOverlap(oneBefore, end + OneHour, start, end)) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

// A change may overlap the booking it replaces, and nothing else.
TEST_F(BookingConflictsTest, OnlyAConflictWithTheBookingItselfOverlapsOnlyIt) {
    using data::BookingStatus;
    struct Row {
        TBookingConflictResult result;
        bool only;
    } const rows[] = {
        {{BookingStatus::Conflict, {7}}, true},     {{BookingStatus::Conflict, {8}}, false},
        {{BookingStatus::Conflict, {7, 8}}, false}, {{BookingStatus::Conflict, {8, 7}}, false},
        {{BookingStatus::Ok, {}}, false},           {{BookingStatus::Error, {}}, false},
        {{BookingStatus::Original, {7}}, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(data::OverlapsOnly(row.result, 7), row.only)
            << static_cast<int>(row.result.Status) << " " << row.result.Ids.size();

    // As the check finds it: moved within its own period, then onto another booking as well.
    const int own = db->Book(1, At(5, 9), At(5, 10));
    EXPECT_TRUE(data::OverlapsOnly(data::FindPeriodConflicts(db->connection, 1, At(5, 9, 30), At(5, 10, 30)), own));
    db->Book(1, At(5, 10, 15), At(5, 11));
    EXPECT_FALSE(data::OverlapsOnly(data::FindPeriodConflicts(db->connection, 1, At(5, 9, 30), At(5, 10, 30)), own));
}

}  // namespace

namespace {

// A check that could not read is no check: it raises and shows nothing, whoever called it says what happened.
TEST_F(BookingConflictsTest, AFailedReadRaisesAndShowsNothing) {
    const int id = db->Book(1, At(5, 9), At(5, 10));
    db->connection.Execute(QStringLiteral("ALTER TABLE Bookings DROP COLUMN BookingEnd"));
    EXPECT_THROW(data::FindBookingConflicts(db->connection, 1, id, At(5, 9), At(5, 10)), EDatabaseError);
    EXPECT_TRUE(testing_env::Messages().Requests().empty());
}

}  // namespace
