// Loading the containers from a database file: the statement, its rows, resources matched by name, failures.
#include "data/bookings/BookingPeriodQuery.h"
#include "data/bookings/PeriodReadAhead.h"
#include "data/bookings/ResourceBookings.h"
#include "data/bookings/ResourceDateBookings.h"
#include "data/support/BookingDatabaseFixture.h"
#include "data/support/LayoutFixtures.h"
#include "data/support/ScriptedDataWindows.h"
#include "platform/rtl/Exceptions.h"
#include "platform/sql/Database.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>

using namespace layout_test;
using data_test::ScriptedDataWindows;

namespace {

class BookingLoad : public ::testing::Test {
protected:
    TADOConnection connection;

    void SetUp() override {
        booking_db::Create(connection, QDir(testing_env::TempDir()).filePath(QStringLiteral("bookings.tvd")));
        booking_db::AddResource(connection, 1, QStringLiteral("Room A"));
        booking_db::AddResource(connection, 2, QStringLiteral("Room B"));
        booking_db::AddResource(connection, 3, QStringLiteral("Van"));
    }

    void Add(std::initializer_list<booking_db::BookingValues> bookings) {
        booking_db::BookingWriter writer(connection);
        for (const auto& b : bookings) writer.Add(b);
    }

    static TResourceList List(std::initializer_list<std::pair<int, const char*>> resources) {
        TResourceList list;
        for (const auto& [id, name] : resources) list.Add(QString::fromUtf8(name), id, QString());
        return list;
    }

    bool LoadWeek(TResourceBookings& bookings, const TResourceList& resources, int lastDay = 3) {
        bookings.SetConnection(&connection);
        return bookings.LoadDays(resources, 30, Day(1), Day(lastDay), EncodeTime(8, 0, 0, 0), EncodeTime(17, 0, 0, 0));
    }
};

}  // namespace

TEST_F(BookingLoad, TimeSlotsOfTheChosenResourcesSortedByName) {
    Add({{1, 1, At("9:00"), At("9:15")}, {2, 3, At("10:00"), At("3 0:00")}, {3, 2, At("9:00"), At("10:00")}});
    TResourceBookings bookings;
    ASSERT_TRUE(LoadWeek(bookings, List({{3, "Van"}, {1, "Room A"}})));
    EXPECT_EQ(bookings.ResourceCount, 2);
    EXPECT_EQ(bookings.Resources.GetItem(0)->ResourceName, "Room A");
    EXPECT_EQ(bookings.SlotTimes.Count(), 18);
    EXPECT_EQ(bookings.FirstDate, Day(1));
    EXPECT_EQ(bookings.LastDate, Day(3));
    EXPECT_FALSE(bookings.HasOverlaps);

    const TBookingCell* roomA = bookings.GetResourceDays(0)->GetDay(0)->GetCell(2);
    ASSERT_NE(roomA, nullptr);
    EXPECT_EQ(roomA->State, data::kStartsAndEnds);
    EXPECT_EQ(roomA->Descriptions[0], "booking 1");  // the booking's description, not the resource's
    EXPECT_EQ(roomA->TimeTexts[0], " until 9:15 am");
    const TDayListBookings* van = bookings.GetResourceDays(1);
    EXPECT_EQ(van->GetDay(0)->GetCell(4)->State, data::kStartsAndGoesOn);
    EXPECT_EQ(van->GetDay(1)->GetCell(0)->State, data::kResumes);
    EXPECT_EQ(van->GetDay(2)->GetCell(0), nullptr);
    EXPECT_EQ(van->GetDay(1)->GetCell(17)->State, data::kContinues);
    EXPECT_THROW(bookings.GetResourceDays(2), EListError);  // a day list for each resource, none more
}

TEST_F(BookingLoad, OverlapsOfNonStagedBookingsAndStagedRows) {
    Add({{1, 1, At("9:00"), At("10:00")}, {2, 1, At("9:30"), At("10:30"), true}});
    TResourceBookings bookings;
    ASSERT_TRUE(LoadWeek(bookings, List({{1, "Room A"}})));
    EXPECT_FALSE(bookings.HasOverlaps);
    const TBookingCell* staged = bookings.GetResourceDays(0)->GetDay(0)->GetCell(3);
    EXPECT_EQ(staged->BookingIds.GetItem(1), 2);
    EXPECT_FALSE(staged->AllStaged);
    EXPECT_TRUE(bookings.GetResourceDays(0)->GetDay(0)->GetCell(4)->AllStaged);

    Add({{3, 1, At("10:00"), At("11:00")}});  // starts before the staged row ends
    ASSERT_TRUE(LoadWeek(bookings, List({{1, "Room A"}})));
    EXPECT_TRUE(bookings.HasOverlaps);
}

// Overlaps are told of the rows a load places: a window without a time slot places none, and neither it nor a load
// that fails keeps the answer of the load before.
TEST_F(BookingLoad, ALoadThatPlacesNoRowTellsNoOverlap) {
    Add({{1, 1, At("9:00"), At("10:00")}, {2, 1, At("9:30"), At("10:30")}});
    const TResourceList resources = List({{1, "Room A"}});
    struct Case {
        const char* name;
        int lastDay;
        TDateTime startTime, endTime;
        bool loaded;
        int slots;
        bool overlaps;
    };
    const Case cases[] = {
        {"a minute: one slot", 1, EncodeTime(9, 0, 0, 0), EncodeTime(9, 1, 0, 0), true, 1, true},
        {"less than a minute: no slot", 1, EncodeTime(9, 0, 0, 0), EncodeTime(9, 0, 30, 0), true, 0, false},
        {"each day ending before it starts", 2, EncodeTime(17, 0, 0, 0), EncodeTime(8, 0, 0, 0), true, 0, false},
        {"no window at all", 1, EncodeTime(9, 0, 0, 0), EncodeTime(9, 0, 0, 0), false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TResourceBookings bookings;
        ASSERT_TRUE(LoadWeek(bookings, resources));
        ASSERT_TRUE(bookings.HasOverlaps);
        EXPECT_EQ(bookings.LoadDays(resources, 30, Day(1), Day(c.lastDay), c.startTime, c.endTime), c.loaded);
        // A load that fails leaves the slot times alone.
        if (c.loaded) {
            EXPECT_EQ(bookings.SlotTimes.Count(), c.slots);
        }
        EXPECT_EQ(bookings.HasOverlaps, c.overlaps);
    }
}

// A row that cannot be read is reported with the kind of the last row placed before it: a booking of one day (8),
// or a day of a booking over several (9).
TEST_F(BookingLoad, AnUnreadableRowIsReportedWithTheKindOfTheLastRowPlaced) {
    const std::pair<TDateTime, const char*> cases[] = {
        {At("10:00"), "Reference Point 8"},
        {At("2 10:00"), "Reference Point 9"},
    };
    for (const auto& [end, point] : cases) {
        SCOPED_TRACE(point);
        connection.Execute(QStringLiteral("DELETE FROM Bookings"));
        Add({{1, 1, At("9:00"), end}, {2, 1, At("11:00"), At("12:00")}});
        connection.Engine().Native().Exec(
            QStringLiteral("UPDATE Bookings SET BookingEnd = 'unreadable' WHERE BookingId = 2"));
        ScriptedDataWindows windows;
        TResourceBookings bookings;
        EXPECT_FALSE(LoadWeek(bookings, List({{1, "Room A"}})));
        ASSERT_EQ(windows.ExceptionLogs.size(), 1u);
        EXPECT_EQ(windows.ExceptionLogs[0].ExceptionInfoLines.last(), QLatin1String(point));
    }
}

// Rows are read straight from the engine: a staged mark another program stored as text and a missing description
// read as their fields read them.
TEST_F(BookingLoad, StagedMarksStoredAsTextAndMissingDescriptionsReadAsFieldsReadThem) {
    Add({{1, 1, At("9:00"), At("10:00")}, {2, 1, At("11:00"), At("12:00")}});
    connection.Engine().Native().Exec(
        QStringLiteral("UPDATE Bookings SET Trans = ' true ', Description = NULL WHERE BookingId = 1"));
    connection.Engine().Native().Exec(QStringLiteral("UPDATE Bookings SET Trans = 'False' WHERE BookingId = 2"));
    TResourceBookings bookings;
    ASSERT_TRUE(LoadWeek(bookings, List({{1, "Room A"}})));
    const TBookingCell* text = bookings.GetResourceDays(0)->GetDay(0)->GetCell(2);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->BookingIds.GetItem(0), 1);
    EXPECT_TRUE(text->AllStaged);
    EXPECT_EQ(text->Descriptions[0], QString());
    const TBookingCell* plain = bookings.GetResourceDays(0)->GetDay(0)->GetCell(6);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->AllStaged);
}

TEST_F(BookingLoad, RowsOfAResourceRenamedMeanwhileArePassedOver) {
    Add({{1, 1, At("9:00"), At("10:00")}, {2, 3, At("9:00"), At("10:00")}});
    TResourceBookings bookings;
    ASSERT_TRUE(LoadWeek(bookings, List({{1, "Old name"}, {3, "Van"}})));
    EXPECT_EQ(bookings.GetResourceDays(0)->GetDay(0)->GetCell(2), nullptr);  // "Old name"
    EXPECT_NE(bookings.GetResourceDays(1)->GetDay(0)->GetCell(2), nullptr);

    TResourceDateBookings dates;
    dates.SetConnection(&connection);
    ASSERT_TRUE(dates.LoadBookings(List({{1, "Old name"}}), data::DateListMode::MonthCells, Day(1), Day(3)));
    EXPECT_EQ(dates.GetResourceDates(0)->GetMonthCell(0), nullptr);
}

TEST_F(BookingLoad, FailuresLeaveNoDays) {
    ScriptedDataWindows windows;
    Add({{1, 1, At("9:00"), At("10:00")}});
    TResourceBookings bookings;
    ASSERT_TRUE(LoadWeek(bookings, List({{1, "Room A"}})));
    bookings.SetConnection(&connection);
    EXPECT_FALSE(bookings.LoadDay(List({{1, "Room A"}}), 30, Day(1), EncodeTime(9, 0, 0, 0), EncodeTime(9, 0, 0, 0)));
    EXPECT_EQ(bookings.ResourceCount, 0);
    EXPECT_THROW(bookings.GetResourceDays(0), EListError);

    EXPECT_TRUE(windows.Runs.empty());  // an empty window is no error

    // An empty resource list makes the statement invalid: the time-slot container reports it.
    EXPECT_FALSE(LoadWeek(bookings, TResourceList()));
    EXPECT_EQ(bookings.ResourceCount, 0);
    ASSERT_EQ(windows.ExceptionLogs.size(), 1u);
    const data::ExceptionLogReport& report = windows.ExceptionLogs[0];
    EXPECT_EQ(report.Caption, QStringLiteral("Log Exception"));
    EXPECT_EQ(report.MessageLines.first(), QStringLiteral("An illegal exception occurred while retrieving bookings"));
    EXPECT_EQ(report.LogLines.last(), "Generated by " + QCoreApplication::applicationFilePath());
    EXPECT_EQ(report.ExceptionInfoLines, (QStringList{"Retrieving bookings", "Reference Point 4"}));
    TResourceDateBookings dates;
    dates.SetConnection(&connection);
    EXPECT_FALSE(dates.LoadBookings(TResourceList(), data::DateListMode::Cells, Day(1), Day(3)));

    EXPECT_EQ(windows.Runs.size(), 1u);  // the date container shows nothing

    TResourceBookings unconnected;
    EXPECT_FALSE(
        unconnected.LoadDay(List({{1, "Room A"}}), 30, Day(1), EncodeTime(8, 0, 0, 0), EncodeTime(9, 0, 0, 0)));
    EXPECT_EQ(windows.Runs.size(), 2u);
}

TEST_F(BookingLoad, TheStatementAsWritten) {
    const QStringList lines = {
        "from [Resources], [Bookings]",
        "where [Resources].ResourceId = [Bookings].ResourceId",
        "   and ((([Bookings].BookingStart >= :FirstDate) and ([Bookings].BookingStart < :NextDate))",
        "       or (([Bookings].BookingEnd >= :FirstDate) and ([Bookings].BookingEnd < :NextDate))",
        "       or (([Bookings].BookingStart <= :FirstDate) and ([Bookings].BookingEnd >= :LastDate)))",
        "   and (",
        "      [Bookings].ResourceId = :Resource1",
        "      or",
        "      [Bookings].ResourceId = :Resource2",
        "   )",
        "   and ([Bookings].BookingStart >= :StartFrom) and ([Bookings].BookingStart < :StartBefore)",
        "order by [Resources].ResourceName, [Bookings].BookingStart"};
    // The views' text depends only on the number of resources, so the connection's compiled statement serves
    // every choice of as many.
    EXPECT_EQ(data::BookingPeriodText(2, false).split(u'\n'),
              QStringList({"Select BookingId, Trans, Bookings.ResourceId, Client, ",
                           "   Bookings.Description, BookingStart, BookingEnd, Reminder, ResourceName"}) +
                  lines);

    // The values in the order of the names' first use, as the engine numbers its parameters.
    const TResourceList resources = List({{1, "Room A"}, {3, "Van"}});
    const data::StartRange range = data::BookingStartRange(connection, resources, Day(1), Day(12));
    TADOQuery query;
    query.SetConnection(&connection);
    data::SetBookingPeriodStatement(query, {QStringLiteral("Select *")}, resources, Day(1), Day(12), range);
    EXPECT_EQ(query.SQL.ToStringList(), QStringList{"Select *"} + lines);
    QStringList names;
    QVariantList values;
    for (int i = 0; i < query.Parameters.Count(); ++i) {
        names << query.Parameters[i]->Name;
        values << query.Parameters[i]->Value();
    }
    const QStringList expectedNames = {"FirstDate", "NextDate",  "LastDate",   "Resource1",
                                       "Resource2", "StartFrom", "StartBefore"};
    EXPECT_EQ(names, expectedNames);
    EXPECT_EQ(values, (QVariantList{Day(1), Day(13), Day(12), 1, 3, Day(1), Day(13)}));
    EXPECT_EQ(data::OpenBookingPeriod(connection, resources, Day(1), Day(12))->ParameterNames(), expectedNames);
}

TEST_F(BookingLoad, TheStartRangeKeepsExactlyTheRowsOfThePeriod) {
    // Bookings of every length, a few running backwards, some on day boundaries.
    QRandomGenerator random(7);
    connection.BeginTrans();
    booking_db::BookingWriter writer(connection);
    for (int id = 1; id <= 600; ++id) {
        const TDateTime start = Day(1) + random.bounded(40) + random.bounded(48) / 48.0;
        const int kind = random.bounded(10);
        const TDateTime length = kind == 0   ? -random.bounded(1, 4)
                                 : kind == 1 ? random.bounded(1, 20)
                                             : random.bounded(1, 16) / 24.0;
        writer.Add({id, 1 + random.bounded(3), start, start + length});
    }
    connection.CommitTrans();
    const TResourceList resources = List({{1, "Room A"}, {2, "Room B"}, {3, "Van"}});
    auto idsOf = [&](const data::StartRange& range, TDateTime first, TDateTime last) {
        TADOQuery query;
        query.SetConnection(&connection);
        data::SetBookingPeriodStatement(query, {QStringLiteral("Select *")}, resources, first, last, range);
        query.Open();
        QStringList ids;
        for (query.First(); !query.Eof(); query.Next())
            ids << query.FieldByName("Bookings.ResourceId").AsString() + ":" +
                       query.FieldByName("BookingStart").AsString();
        return ids;
    };
    for (bool indexed : {false, true}) {
        if (indexed) data::EnsureBookingIndexes(connection);
        for (int first = 0; first < 44; first += 3) {
            for (int days : {1, 7, 30}) {
                const data::StartRange range =
                    data::BookingStartRange(connection, resources, Day(first), Day(first + days - 1));
                const QStringList bounded = idsOf(range, Day(first), Day(first + days - 1));
                EXPECT_EQ(bounded, idsOf({Day(-3000), Day(3000)}, Day(first), Day(first + days - 1)))
                    << first << " " << days;
            }
        }
    }
}

// The lists' start range reaches back by the longest booking of a resource in the Resources table and on by its most
// backwards one, read through the index of the long bookings or, on a file from before it, resource by resource: a
// booking of a resource the table no longer holds widens it neither way, and one of a day or less reaches back a day.
TEST_F(BookingLoad, TheStartRangeOfEveryResourceFollowsTheBookingsOfListedResourcesAlone) {
    struct Case {
        std::vector<booking_db::BookingValues> bookings;
        TDateTime from;
        TDateTime before;
    };
    const Case cases[] = {
        {{{1, 1, At("9:00"), At("4 9:00")},
          {2, 2, At("10 9:00"), At("8 9:00")},
          {3, 3, At("9:00"), At("9:30")},
          {4, 9, At("9:00"), At("21 9:00")},
          {5, 9, At("30 9:00"), At("24 9:00")}},
         Day(17),
         Day(23)},
        {{{1, 1, At("9:00"), At("2 9:00")}, {2, 2, At("9:00"), At("9:00")}}, Day(19), Day(21)},
        {{{1, 1, At("9:00"), At("2 10:00")}}, Day(18), Day(21)},
        {{{1, 1, At("10:00"), At("9:00")}}, Day(19), Day(22)},
        {{}, Day(19), Day(21)},
    };
    for (const bool indexed : {true, false}) {
        if (!indexed)
            connection.Engine().Native().Exec(
                QStringLiteral("DROP INDEX %1").arg(QLatin1String(data::kLongBookingIndex)));
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << indexed << " " << &c - cases);
            connection.Engine().Native().Exec(QStringLiteral("DELETE FROM Bookings"));
            // Resource 9 is none of the file's: a file from an older program may hold such bookings.
            connection.Engine().Native().Exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
            booking_db::BookingWriter writer(connection);
            for (const auto& booking : c.bookings) writer.Add(booking);
            connection.Engine().Native().Exec(QStringLiteral("PRAGMA foreign_keys = ON"));
            TADOConnection reader;
            reader.ConnectionString = connection.ConnectionString;
            reader.Open();
            const data::StartRange range = data::AnyResourceStartRange(reader, At("20 12:00"), Day(20));
            EXPECT_EQ(range.From, c.from);
            EXPECT_EQ(range.Before, c.before);
        }
    }
}

// More resources than one SQL function takes arguments: the start range still bounds the one statement. With the 0
// they are compared with, 99 and 199 resources fill the statement's groups of maxima exactly, one more starts a group.
TEST_F(BookingLoad, HundredsOfResourcesLoadAtOnce) {
    Add({{1, 3, At("9:00"), At("10:00")}});
    for (const int count : {99, 100, 199, 200}) {
        TResourceList resources;
        for (int id = 1; id <= count; ++id)
            resources.Add(id == 3 ? QStringLiteral("Van") : QStringLiteral("R%1").arg(id), id, {});
        TResourceBookings bookings;
        ASSERT_TRUE(LoadWeek(bookings, resources)) << count;
        EXPECT_EQ(bookings.ResourceCount, count);
        EXPECT_NE(bookings.GetResourceDays(count - 1)->GetDay(0)->GetCell(2), nullptr) << "Van sorts last";
    }
}

// The resources' longest booking is kept between loads, yet a longer one another program stored meanwhile widens
// the next load's start range, so that the booking shows.
TEST_F(BookingLoad, ALongerBookingOfAnotherProgramIsSeenByTheNextLoad) {
    Add({{1, 1, At("9:00"), At("9:30")}});
    data::EnsureBookingIndexes(connection);
    TResourceBookings bookings;
    ASSERT_TRUE(LoadWeek(bookings, List({{1, "Room A"}})));
    ASSERT_TRUE(LoadWeek(bookings, List({{1, "Room A"}})));
    {
        TADOConnection other;
        other.ConnectionString = connection.ConnectionString;
        other.Open();
        booking_db::BookingWriter(other).Add({2, 1, Day(1) - 20 + EncodeTime(9, 0, 0, 0), At("2 10:00")});
    }
    ASSERT_TRUE(LoadWeek(bookings, List({{1, "Room A"}})));
    const TBookingCell* cell = bookings.GetResourceDays(0)->GetDay(1)->GetCell(0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->BookingIds.GetItem(0), 2);
    EXPECT_EQ(cell->State, data::kResumes);
}

TEST_F(BookingLoad, DateCellsAndMonthLanes) {
    Add({{1, 3, At("9:00"), At("10:00")},
         {2, 3, At("11:00"), At("3 12:00"), true, "call"},
         {3, 1, At("2 9:00"), At("2 10:00")}});
    TResourceDateBookings dates;
    dates.SetConnection(&connection);
    ASSERT_TRUE(dates.LoadBookings(List({{3, "Van"}, {1, "Room A"}}), data::DateListMode::MonthCells, Day(1), Day(3)));
    EXPECT_EQ(dates.ResourceCount, 2);
    EXPECT_EQ(dates.Resources.GetItem(0)->ResourceName, "Van");  // the caller's order
    EXPECT_EQ(dates.DateCaptions.ToStringList(), QStringList({"Jan 05", "Jan 06", "Jan 07"}));
    const TDateListBookings* van = dates.GetResourceDates(0);
    EXPECT_EQ(van->GetMonthCell(0)->GetRow(0)->BookingId, 1);
    const TMonthDateBookingCellRow* staged = van->GetMonthCell(2)->GetRow(1);
    ASSERT_NE(staged, nullptr);
    EXPECT_EQ(staged->BookingId, 2);
    EXPECT_TRUE(staged->Staged);
    EXPECT_TRUE(staged->HasReminder);
    EXPECT_EQ(staged->ResourceName, "Van");
    EXPECT_EQ(staged->Description, "booking 2");
    EXPECT_EQ(dates.GetResourceDates(1)->GetMonthCell(1)->GetRow(0)->BookingId, 3);

    ASSERT_TRUE(dates.LoadBookings(List({{3, "Van"}}), data::DateListMode::Cells, Day(1), Day(3)));
    EXPECT_EQ(dates.GetResourceDates(0)->GetCell(0)->State, data::kStartsAndEndsWithOneGoingOn);
    EXPECT_TRUE(dates.GetResourceDates(0)->GetCell(2)->AllStaged);
    EXPECT_FALSE(dates.HasOverlaps);
}

TEST_F(BookingLoad, ReadingAheadNeitherWaitsForAWriterNorKeepsTheFile) {
    Add({{1, 1, At("9:00"), At("9:30")}});
    const TResourceList resources = List({{1, "Room A"}});
    sql::Database other;
    other.Open(connection.Engine().FileName(), SQLITE_OPEN_READWRITE);
    EXPECT_TRUE(data::ReadAheadBookings(connection, resources, 0, Day(1), Day(3)));
    // Done, it holds nothing: another user takes the file whole at once (its connection does not wait).
    other.Exec(QStringLiteral("BEGIN EXCLUSIVE"));
    // While another user writes, it gives up at once rather than wait: the connection's wait (here one that
    // counts the times it is asked and never waits) is not asked.
    int waits = 0;
    sqlite3_busy_handler(
        connection.Engine().Native().Handle(),
        [](void* count, int) {
            ++*static_cast<int*>(count);
            return 0;
        },
        &waits);
    EXPECT_FALSE(data::ReadAheadBookings(connection, resources, 0, Day(1), Day(3)));
    EXPECT_EQ(waits, 0);
    other.Exec(QStringLiteral("ROLLBACK"));
    // Inside this connection's own change it reads nothing.
    connection.BeginTrans();
    EXPECT_FALSE(data::ReadAheadBookings(connection, resources, 0, Day(1), Day(3)));
    connection.RollbackTrans();
    // The connection reads as before.
    TResourceBookings bookings;
    ASSERT_TRUE(LoadWeek(bookings, resources));
    EXPECT_NE(bookings.GetResourceDays(0)->GetDay(0)->GetCell(2), nullptr);
}

// Rows read ahead answer only the question they were read for (the same resources in the same order, the same dates)
// at the mark they were read at; reading again at a new mark keeps the rows of now.
TEST_F(BookingLoad, RowsReadAheadAnswerOnlyTheirQuestionAtTheirMark) {
    Add({{1, 1, At("9:00"), At("10:00")}, {2, 2, Day(2) + EncodeTime(9, 0, 0, 0), Day(2) + EncodeTime(10, 0, 0, 0)}});
    const TResourceList both = List({{1, "Room A"}, {2, "Room B"}});
    data::PeriodReadAhead ahead;
    ASSERT_TRUE(ahead.Read(connection, both, Day(1), Day(3)));
    const sql::ChangeMark read = connection.Engine().Mark();
    const std::vector<data::BookingRow>* rows = ahead.Find(both, Day(1), Day(3), read);
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ(rows->at(0).BookingId, 1);
    EXPECT_EQ(rows->at(1).ResourceName, QStringLiteral("Room B"));
    sql::ChangeMark other = read;
    ++other.dataVersion;
    const struct {
        const char* question;
        TResourceList resources;
        TDateTime first;
        TDateTime last;
        sql::ChangeMark mark;
    } others[] = {
        {"one of the resources", List({{1, "Room A"}}), Day(1), Day(3), read},
        {"the resources in another order", List({{2, "Room B"}, {1, "Room A"}}), Day(1), Day(3), read},
        {"a day earlier", List({{1, "Room A"}, {2, "Room B"}}), Day(0), Day(3), read},
        {"a day longer", List({{1, "Room A"}, {2, "Room B"}}), Day(1), Day(4), read},
        {"another mark", List({{1, "Room A"}, {2, "Room B"}}), Day(1), Day(3), other},
    };
    for (const auto& asked : others)
        EXPECT_EQ(ahead.Find(asked.resources, asked.first, asked.last, asked.mark), nullptr) << asked.question;
    Add({{3, 1, At("11:00"), At("12:00")}});
    const sql::ChangeMark changed = connection.Engine().Mark();
    EXPECT_EQ(ahead.Find(both, Day(1), Day(3), changed), nullptr);
    ASSERT_TRUE(ahead.Read(connection, both, Day(1), Day(3)));
    rows = ahead.Find(both, Day(1), Day(3), changed);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->size(), 3u);
}

// A load asked what the last one was, with the file's rows unchanged, keeps the last one's layout: a cell planted
// in it stays. Any other question, a change of another connection or of this one, and a new connection to the file
// lay the rows out afresh.
TEST_F(BookingLoad, ALoadAskedAgainKeepsItsLayoutOnlyWhileTheQuestionAndTheRowsStayTheSame) {
    Add({{1, 1, At("9:00"), At("10:00")}});
    const TDateTime eight = EncodeTime(8, 0, 0, 0);
    const TDateTime five = EncodeTime(17, 0, 0, 0);
    TResourceBookings days;
    TResourceDateBookings dates;
    const auto loadAsFirst = [&] {
        days.SetConnection(&connection);
        dates.SetConnection(&connection);
        days.SetDisplayAs24Hour(false);
        return days.LoadDays(List({{1, "Room A"}}), 30, Day(1), Day(3), eight, five) &&
               dates.LoadBookings(List({{1, "Room A"}}), data::DateListMode::MonthCells, Day(1), Day(3));
    };
    // Plants an empty cell where no booking lies; true when both containers still hold the planted ones.
    const auto plant = [&] {
        days.GetResourceDays(0)->GetDay(2)->SetCell(17, std::make_unique<TBookingCell>());
        dates.GetResourceDates(0)->SetMonthCell(2, std::make_unique<TMonthDateBookingCell>());
    };
    const auto kept = [&] {
        const bool day = days.GetResourceDays(0)->GetDay(2)->GetCell(17) != nullptr;
        const bool date = dates.GetResourceDates(0)->GetMonthCell(2) != nullptr;
        EXPECT_EQ(day, date);
        return day && date;
    };
    ASSERT_TRUE(loadAsFirst());
    plant();
    ASSERT_TRUE(loadAsFirst());
    EXPECT_TRUE(kept());

    const struct {
        const char* change;
        std::function<void()> between;
    } cases[] = {
        {"other resources",
         [&] {
             days.LoadDays(List({{1, "Room A"}, {2, "Room B"}}), 30, Day(1), Day(3), eight, five);
             dates.LoadBookings(List({{1, "Room A"}, {2, "Room B"}}), data::DateListMode::MonthCells, Day(1), Day(3));
         }},
        {"a resource's new name",
         [&] {
             days.LoadDays(List({{1, "Room A2"}}), 30, Day(1), Day(3), eight, five);
             dates.LoadBookings(List({{1, "Room A2"}}), data::DateListMode::MonthCells, Day(1), Day(3));
         }},
        {"other dates",
         [&] {
             days.LoadDays(List({{1, "Room A"}}), 30, Day(1), Day(4), eight, five);
             dates.LoadBookings(List({{1, "Room A"}}), data::DateListMode::MonthCells, Day(0), Day(3));
         }},
        {"other slots, times and mode",
         [&] {
             days.LoadDays(List({{1, "Room A"}}), 15, Day(1), Day(3), eight, five);
             days.LoadDays(List({{1, "Room A"}}), 30, Day(1), Day(3), eight, EncodeTime(18, 0, 0, 0));
             dates.LoadBookings(List({{1, "Room A"}}), data::DateListMode::Cells, Day(1), Day(3));
         }},
        {"the 24-hour clock",
         [&] {
             days.SetDisplayAs24Hour(true);
             days.LoadDays(List({{1, "Room A"}}), 30, Day(1), Day(3), eight, five);
             dates.Clear();
         }},
        {"another user's booking",
         [&] {
             TADOConnection other;
             other.ConnectionString = connection.ConnectionString;
             other.Open();
             booking_db::BookingWriter(other).Add({2, 2, At("9:00"), At("10:00")});
         }},
        {"this connection's change",
         [&] { connection.Execute(QStringLiteral("UPDATE Bookings SET Client = 'x' WHERE BookingId = 2")); }},
        {"a new connection to the file",
         [&] {
             connection.Close();
             connection.Open();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        plant();
        c.between();
        ASSERT_TRUE(loadAsFirst());
        EXPECT_FALSE(kept());
    }
    // Inside this connection's own transaction nothing read is kept, nor used.
    plant();
    connection.BeginTrans();
    ASSERT_TRUE(loadAsFirst());
    EXPECT_FALSE(kept());
    plant();
    ASSERT_TRUE(loadAsFirst());
    EXPECT_FALSE(kept());
    connection.RollbackTrans();
    ASSERT_TRUE(loadAsFirst());
    plant();
    ASSERT_TRUE(loadAsFirst());
    EXPECT_TRUE(kept());
}
