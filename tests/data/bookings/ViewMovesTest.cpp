// The views' containers keep their last load, and the rows they read ahead, while the question and the file's rows
// stay the same: whatever the order of moves (on, back, to a date, other resources, the same again, saves of this and
// of another connection, reading ahead), each load shows what a fresh container on a fresh connection reads.
#include "data/bookings/BookingPeriodQuery.h"
#include "data/bookings/ResourceBookings.h"
#include "data/bookings/ResourceDateBookings.h"
#include "data/support/BookingDatabaseFixture.h"
#include "data/support/LayoutFixtures.h"
#include "platform/sql/Database.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QRandomGenerator>
#include <functional>

namespace {

// Bookings are spread over four resources and days 0 to 59.
constexpr int kMovedResources = 4;
constexpr int kMovedDays = 60;

// Every cell of the layout with what it holds, as text: two loads of the same rows give the same text.
QString MovedCellText(const TBookingCell& cell) {
    QString text =
        QStringLiteral("state %1 overlap %2 staged %3:").arg(cell.State).arg(cell.Overlap).arg(cell.AllStaged);
    for (int i = 0; i < cell.Count(); ++i)
        text += QStringLiteral(" [%1 %2 %3 %4-%5]")
                    .arg(cell.BookingIds.GetItem(i))
                    .arg(cell.Clients[i], cell.Descriptions[i])
                    .arg(cell.StartTimes.GetItem(i), 0, 'f', 6)
                    .arg(cell.EndTimes.GetItem(i), 0, 'f', 6);
    return text;
}

// Writes one line per resource name and then one per non-empty cell, keyed by day and cell index,
// so a missing or extra cell changes the text.
QString MovedLayout(const TResourceBookings& bookings) {
    QStringList lines;
    for (int r = 0; r < bookings.ResourceCount; ++r) {
        lines << bookings.Resources.GetItem(r)->ResourceName;
        const TDayListBookings& days = *bookings.GetResourceDays(r);
        for (int d = 0; d < days.GetCount(); ++d)
            for (int c = 0; c < days.GetDay(d)->GetCount(); ++c)
                if (const TBookingCell* cell = days.GetDay(d)->GetCell(c))
                    lines << QStringLiteral("%1/%2 ").arg(d).arg(c) + MovedCellText(*cell);
    }
    return lines.join(u'\n');
}

// Cells mode gives one line per date cell, and MonthCells gives one line per lane of a month cell
// with its booking.
QString MovedLayout(const TResourceDateBookings& bookings) {
    QStringList lines;
    for (int r = 0; r < bookings.ResourceCount; ++r) {
        lines << bookings.Resources.GetItem(r)->ResourceName;
        const TDateListBookings& dates = *bookings.GetResourceDates(r);
        for (int d = 0; d < dates.GetCount(); ++d) {
            if (dates.Mode != data::DateListMode::MonthCells) {
                if (const TBookingCell* cell = dates.GetCell(d))
                    lines << QStringLiteral("%1 ").arg(d) + MovedCellText(*cell);
                continue;
            }
            const TMonthDateBookingCell* lanes = dates.GetMonthCell(d);
            // A month cell may be null, and the loop guard then skips it.
            for (int lane = 0; lanes && lane < lanes->GetRowCount(); ++lane)
                if (const TMonthDateBookingCellRow* row = lanes->GetRow(lane))
                    lines << QStringLiteral("%1/%2 [%3 %4 %5 %6-%7]")
                                 .arg(d)
                                 .arg(lane)
                                 .arg(row->BookingId)
                                 .arg(row->Client, row->Description)
                                 .arg(row->BookingStart, 0, 'f', 6)
                                 .arg(row->BookingEnd, 0, 'f', 6);
        }
    }
    return lines.join(u'\n');
}

class ViewMoves : public ::testing::Test {
protected:
    TADOConnection connection;
    // Another user's connection to the same file.
    TADOConnection other;
    // A fixed seed makes the bookings, saves and moves the same on every run, so the list of moves
    // printed on a failure replays it.
    QRandomGenerator random{7};
    int nextId = 1;

    void SetUp() override {
        booking_db::Create(connection, QDir(testing_env::TempDir()).filePath(QStringLiteral("moves.tvd")));
        for (int id = 1; id <= kMovedResources; ++id)
            booking_db::AddResource(connection, id, QStringLiteral("Room %1").arg(id));
        Open(other);
        booking_db::BookingWriter writer(connection);
        // Writes three hundred random bookings with ids 1 to 300.
        for (int n = 0; n < 300; ++n) writer.Add(RandomBooking());
    }

    void Open(TADOConnection& opened) const {
        opened.ConnectionString = connection.ConnectionString;
        opened.LoginPrompt = false;
        opened.Open();
    }

    // Bookings of half an hour to four hours within office hours, one in ten over several days: many overlap.
    booking_db::BookingValues RandomBooking() {
        // bounded(20) gives 0 to 19 half hours past 16/48, so starts fall between 8:00 and 17:30.
        const TDateTime start = layout_test::Day(random.bounded(kMovedDays)) + (16 + random.bounded(20)) / 48.0;
        // One booking in ten lasts 1 to 8 whole days and the rest 1 to 8 half hours, since bounded
        // excludes its upper bound.
        const TDateTime length = random.bounded(10) == 0 ? random.bounded(1, 9) : random.bounded(1, 9) / 48.0;
        return {nextId++, 1 + random.bounded(kMovedResources), start, start + length};
    }

    // A save: a new booking, a booking moved and made longer (past the longest so far, at times), or one deleted.
    void Save(TADOConnection& by) {
        // Picks an id from 1 to the last one given out. It may already be deleted, in which case
        // the update or delete touches no row.
        const int id = 1 + random.bounded(nextId - 1);
        switch (random.bounded(3)) {
            case 0: booking_db::BookingWriter(by).Add(RandomBooking()); break;
            // Moves the start back 0 to 2 days and pushes the end forward 0 to 11 days, which can
            // make a booking longer than any RandomBooking makes (8 days at most).
            case 1:
                by.Execute(QStringLiteral("UPDATE Bookings SET BookingStart = BookingStart - %1, BookingEnd = "
                                          "BookingEnd + %2 WHERE BookingId = %3")
                               .arg(random.bounded(3))
                               .arg(random.bounded(12))
                               .arg(id));
                break;
            default: by.Execute(QStringLiteral("DELETE FROM Bookings WHERE BookingId = %1").arg(id)); break;
        }
    }

    // Each resource is kept with even chance, and Room 4 is added when none was picked, so the
    // list is never empty. The read-ahead move's bounded(resources.GetCount()) needs at least one
    // resource.
    TResourceList RandomResources() {
        TResourceList list;
        for (int id = 1; id <= kMovedResources; ++id)
            if (random.bounded(2) == 0 || (id == kMovedResources && list.GetCount() == 0))
                list.Add(QStringLiteral("Room %1").arg(id), id, QString());
        return list;
    }
};

}  // namespace

// The same three containers on the main connection live through all 300 steps. After each move
// they load the current page and are compared, line by line, with three new containers on a newly
// opened connection.
TEST_F(ViewMoves, EveryOrderOfMovesShowsWhatAFreshReadShows) {
    TResourceBookings week;
    TResourceDateBookings multiDay;
    TResourceDateBookings month;
    week.SetConnection(&connection);
    multiDay.SetConnection(&connection);
    month.SetConnection(&connection);
    TResourceList resources = RandomResources();
    int first = 14;
    const TDateTime eight = EncodeTime(8, 0, 0, 0);
    const TDateTime six = EncodeTime(18, 0, 0, 0);
    const auto load = [&](TResourceBookings& days, TResourceDateBookings& dates, TResourceDateBookings& lanes) {
        // The week page covers seven days from first, 8:00 to 18:00. The multi-day page runs from
        // three days before to ten days after, and the month lanes from seven days before to 34
        // days after.
        EXPECT_TRUE(days.LoadDays(resources, 30, layout_test::Day(first), layout_test::Day(first + 6), eight, six));
        EXPECT_TRUE(dates.LoadBookings(resources, data::DateListMode::Cells, layout_test::Day(first - 3),
                                       layout_test::Day(first + 10)));
        EXPECT_TRUE(lanes.LoadBookings(resources, data::DateListMode::MonthCells, layout_test::Day(first - 7),
                                       layout_test::Day(first + 34)));
    };
    const char* const moves[] = {"next",  "previous",       "to a date", "resources",
                                 "again", "another's save", "own save",  "read ahead"};
    QStringList done;
    for (int step = 0; step < 300; ++step) {
        const int move = random.bounded(8);
        done << QLatin1String(moves[move]);
        switch (move) {
            case 0: first += 7; break;
            case 1: first -= 7; break;
            // Jumps to a day from -10 to 69, so pages can fall partly or wholly outside the 60
            // booked days.
            case 2: first = random.bounded(-10, kMovedDays + 10); break;
            case 3: resources = RandomResources(); break;
            case 4: break;
            // A save through the other connection, which the kept containers must still reflect on
            // their next load.
            case 5: Save(other); break;
            case 6: Save(connection); break;
            default: {
                data::ReadAheadBookings(connection, resources, random.bounded(resources.GetCount()),
                                        layout_test::Day(first), layout_test::Day(first + 6));
                // The neighbouring pages each container keeps read ahead, as the window reads them after a move.
                const int page = random.bounded(2) == 0 ? 7 : -7;
                // Each ReadAhead window is the load window shifted by a week, so a later next or
                // previous move asks for exactly the rows read ahead.
                EXPECT_TRUE(week.ReadAhead(resources, 30, layout_test::Day(first + page),
                                           layout_test::Day(first + page + 6), eight, six));
                EXPECT_TRUE(multiDay.ReadAhead(resources, layout_test::Day(first + page - 3),
                                               layout_test::Day(first + page + 10)));
                EXPECT_TRUE(month.ReadAhead(resources, layout_test::Day(first + page - 7),
                                            layout_test::Day(first + page + 34)));
                break;
            }
        }
        load(week, multiDay, month);
        // A connection opened afresh each step, whose containers hold nothing from earlier steps.
        TADOConnection fresh;
        Open(fresh);
        TResourceBookings freshWeek;
        TResourceDateBookings freshMultiDay;
        TResourceDateBookings freshMonth;
        freshWeek.SetConnection(&fresh);
        freshMultiDay.SetConnection(&fresh);
        freshMonth.SetConnection(&fresh);
        load(freshWeek, freshMultiDay, freshMonth);
        // ASSERT ends the test at the first difference and prints the moves made so far.
        ASSERT_EQ(MovedLayout(week).toStdString(), MovedLayout(freshWeek).toStdString())
            << done.join(", ").toStdString();
        ASSERT_EQ(MovedLayout(multiDay).toStdString(), MovedLayout(freshMultiDay).toStdString())
            << done.join(", ").toStdString();
        ASSERT_EQ(MovedLayout(month).toStdString(), MovedLayout(freshMonth).toStdString())
            << done.join(", ").toStdString();
    }
}
