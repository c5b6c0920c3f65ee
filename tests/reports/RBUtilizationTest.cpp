// The utilization: its figures counted day by day against the window (table of cases on the statistics), and
// the report printed through the print dialog over the layout database and read back from the PDF.
#include "LayoutPrint.h"

#include "data/module/DatabaseSettings.h"
#include "platform/rtl/ScreenService.h"
#include "reports/RBUtilization.h"
#include "reports/ResourceStatistics.h"
#include "support/ScopedLocale.h"

using layout_test::At;
using layout_test::Monday;

namespace {

// A time of day with its seconds and milliseconds set to zero.
TDateTime Time(int hour, int minute = 0) { return EncodeTime(hour, minute, 0, 0); }

// Booked and available minutes of one resource's bookings against a window.
TEST(ResourceStatistics, MinutesAreCountedDayByDayWithinTheWindow) {
    // A window holds its first date, last date, start time and end time, plus an optional flag
    // that counts 23:59 as midnight. From 8:00 to 17:00 each day is 540 minutes, so Monday to
    // Friday is 2700. In the "days in between" case the booking gives 60 minutes on Monday (16 to
    // 17), the whole 540 on Tuesday and 60 on Wednesday (8 to 9). When both times are 00:00 the
    // last date ends the window, so mon to mon+1 is a single day of 1440 minutes, while 8:00 to
    // 00:00 over the same dates is two days of 480 minutes each.
    const TDateTime mon = Monday();
    const struct {
        const char* name;
        TStatisticsWindow window;
        bool noTuesdays;
        std::vector<std::pair<TDateTime, TDateTime>> bookings;
        int count;
        int bookedMinutes;
        int availableMinutes;
    } cases[] = {
        {"a booking within a weekday window",
         {mon, mon + 4, Time(8), Time(17)},
         false,
         {{At(0, 10), At(0, 12)}},
         1,
         120,
         5 * 540},
        {"clipped to the window's times", {mon, mon, Time(8), Time(17)}, false, {{At(0, 7), At(0, 19)}}, 1, 540, 540},
        {"days in between count the whole window",
         {mon, mon + 4, Time(8), Time(17)},
         false,
         {{At(0, 16), At(2, 9)}},
         1,
         60 + 540 + 60,
         5 * 540},
        // The first day adds no time below zero: 20:00 is after the window's end.
        {"an evening start counts the next morning only",
         {mon, mon + 4, Time(8), Time(17)},
         false,
         {{At(0, 20), At(1, 10)}},
         1,
         120,
         5 * 540},
        {"a night outside the window is no booking of it",
         {mon, mon + 4, Time(8), Time(17)},
         false,
         {{At(0, 20), At(1, 7)}},
         0,
         0,
         5 * 540},
        {"a booking ending at 00:00 adds nothing on the next day",
         {mon, mon + 1, Time(8), Time(0)},
         false,
         {{At(0, 22), At(1, 0)}},
         1,
         120,
         960},
        {"begun before the first date",
         {mon + 1, mon + 1, Time(8), Time(17)},
         false,
         {{At(0, 9), At(1, 12)}},
         1,
         240,
         540},
        {"after the last day", {mon, mon, Time(8), Time(17)}, false, {{At(1, 9), At(1, 12)}}, 0, 0, 540},
        {"all day over one day", {mon, mon + 1, Time(0), Time(0)}, false, {{At(0, 6), At(0, 18)}}, 1, 720, 1440},
        {"all day over one day, day filter on", {mon, mon + 1, Time(0), Time(0)}, true, {}, 0, 0, 1440},
        {"the day filter drops Tuesday",
         {mon, mon + 2, Time(8), Time(17)},
         true,
         {{At(0, 16), At(2, 9)}},
         1,
         60 + 60,
         2 * 540},
        {"23:59 is 23:59 unless the database says midnight",
         {mon, mon, Time(20), Time(23, 59)},
         false,
         {{At(0, 22), At(0, 23, 59)}},
         1,
         119,
         239},
        {"23:59 as midnight",
         {mon, mon, Time(20), Time(23, 59), true},
         false,
         {{At(0, 22), At(0, 23, 59)}},
         1,
         120,
         240},
        {"a window that ends before it starts", {mon + 1, mon, Time(8), Time(17)}, false, {}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TReportSetup setup;
        // Every weekday filter except Tuesday's is switched on and DowFilterTue is never set; the
        // cases expect Tuesday to be dropped once DowFilter is on.
        setup.DowFilter = c.noTuesdays;
        setup.DowFilterSun = setup.DowFilterMon = setup.DowFilterWed = setup.DowFilterThr = setup.DowFilterFri =
            setup.DowFilterSat = true;
        TResourceStatisticsList list;
        // The setup and the window are both set before the resource is added and its bookings are
        // counted.
        list.SetReportSetup(&setup);
        list.SetWindow(c.window);
        TResourceStatistics& statistics = list.Add(1, QStringLiteral("Room A"));
        for (const auto& [start, end] : c.bookings) statistics.AddBooking(QStringLiteral("Smith"), start, end);
        EXPECT_EQ(statistics.Count(), c.count);
        EXPECT_NEAR(statistics.BookedHours() * 60, c.bookedMinutes, 1e-6);
        EXPECT_NEAR(statistics.AvailableHours() * 60, c.availableMinutes, 1e-6);
        // With no minutes available, as in the window that ends before it starts, the fraction
        // expected is 0 rather than a division by zero.
        EXPECT_NEAR(statistics.Fraction(), c.availableMinutes ? double(c.bookedMinutes) / c.availableMinutes : 0, 1e-9);
    }
}

TEST(ResourceStatistics, TheListKeepsNamesInOrdinalOrderAndFindsById) {
    TResourceStatisticsList list;
    for (const auto& [id, name] : {std::pair{1, "b"}, {2, "B"}, {3, "a"}, {4, "B"}}) list.Add(id, QLatin1String(name));
    QStringList names;
    QList<int> ids;
    for (int i = 0; i < list.Count(); ++i) {
        names << list.Items(i).ResourceName;
        ids << list.Items(i).ResourceId;
    }
    // The order is by code unit, so upper case sorts before lower case ("B" before "a"), and the
    // id 4 "B" added last stands ahead of the id 2 "B".
    EXPECT_EQ(names, (QStringList{"B", "B", "a", "b"}));
    EXPECT_EQ(ids, (QList<int>{4, 2, 3, 1})) << "a new name goes before an equal one";
    EXPECT_EQ(list.Find(3)->ResourceName, QStringLiteral("a"));
    // An id that was never added gives nullptr.
    EXPECT_EQ(list.Find(9), nullptr);
}

class RBUtilizationTest : public layout_test::AllRoomsPrintTest {
protected:
    // Rooms D to G get ids 4 to 7. Room E's two bookings are under "Adams" and "ADAMS", and Room
    // G's booking runs from Thursday 20:00 to Friday 10:00, so only 8:00 to 10:00 on Friday falls
    // inside a daytime window.
    RBUtilizationTest() {
        // The week of Monday 4 January 2027, away from the shared rows.
        for (const auto& [id, name] : {std::pair{4, "Room D"}, {5, "Room E"}, {6, "Room F"}, {7, "Room G"}}) {
            booking_db::AddResource(db.connection, id, QLatin1String(name));
            resources.Add(QLatin1String(name), id, {});
        }
        db.Add({101, 4, At(28, 10), At(28, 12), QStringLiteral("Jones"), {}});
        db.Add({102, 5, At(29, 9), At(29, 10), QStringLiteral("Adams"), {}});
        db.Add({103, 5, At(30, 9), At(30, 10), QStringLiteral("ADAMS"), {}});
        db.Add({104, 7, At(31, 20), At(32, 10), QStringLiteral("Night"), {}});
        setup.DateSettings.AllDay = false;
    }

    // Monday 4 to Friday 8 January 2027 between the times.
    TRBUtilizationForm& Layout(TDateTime start, TDateTime end) {
        // The form is rebuilt on every call, so a change made to settings or setup between two
        // Layout calls is picked up. The start date carries an extra half day, yet the window line
        // still prints Jan 4.
        form.emplace(db.connection, &settings);
        form->SetResources(&resources);
        form->SetStartDate(Monday() + 28.5);
        form->SetEndDate(Monday() + 32);
        form->SetStartTime(start);
        form->SetEndTime(end);
        Prepare(*form);
        // The statistics are loaded last, once the dates, times and resources are all set.
        form->LoadStatistics();
        return *form;
    }

    QStringList Print() {
        return layout_test::Joined(PrintWith([this] { form->PrintReport(); }));
    }

    TDatabaseSettings settings;
    std::optional<TRBUtilizationForm> form;
};

TEST_F(RBUtilizationTest, TheLayoutLoadedFromItsOwnTemplatePrintsTheSamePages) {
    Layout(Time(8), Time(17));
    layout_test::ExpectSamePagesThroughTemplates(*form->Report, output.path());
}

TEST_F(RBUtilizationTest, OneLinePerResourceWithItsFigures) {
    Layout(Time(8), Time(17));
    const QStringList lines = Print();
    ASSERT_GE(lines.size(), 3) << qPrintable(lines.join('\n'));
    EXPECT_EQ(lines[0], QStringLiteral("Resource Utilization for all resources"));
    // 8:00 to 17:00 over five days is 5 × 9 = 45 hours. Room D's 2 hours are 4.4% of that, printed
    // as 4%.
    EXPECT_EQ(lines[1], QStringLiteral("Jan 4 2027 to Jan 8 2027 between 8:00 am and 5:00 pm (45.0 hours)"));
    const QStringList expected{
        QStringLiteral("Resource Bookings Unique Hours Percent"),
        QStringLiteral("Room A 0 0 0.0 0%"),
        QStringLiteral("Room B 0 0 0.0 0%"),
        QStringLiteral("Room C 0 0 0.0 0%"),
        QStringLiteral("Room D 1 1 2.0 4%"),
        QStringLiteral("Room E 2 1 2.0 4%"),
        QStringLiteral("Room F 0 0 0.0 0%"),
        QStringLiteral("Room G 1 1 2.0 4%"),
    };
    EXPECT_EQ(lines.mid(2), expected);
    PagePicture(1, 80, QStringLiteral("utilization-page"));
}

TEST_F(RBUtilizationTest, TheWindowLineNamesTheDayFilterAndMidnight) {
    Layout(Time(8), Time(23, 59));
    // 15 h 59 min a day over five days is 79.92 hours, printed as 79.9; with the flag each day
    // counts 16 hours, which makes 80.0.
    EXPECT_EQ(Print().value(1), QStringLiteral("Jan 4 2027 to Jan 8 2027 between 8:00 am and 11:59 pm (79.9 hours)"));
    settings.SetBool(QStringLiteral("Treat1159AsMidnight"), true);
    Layout(Time(8), Time(23, 59));
    EXPECT_EQ(Print().value(1), QStringLiteral("Jan 4 2027 to Jan 8 2027 between 8:00 am and 11:59 pm (80.0 hours)"))
        << "each day counts to midnight";
    setup.DisplayAs24Hour = true;
    setup.DowFilter = true;
    // The midnight setting is still on from above, so three filtered days of 16 hours give 48.0.
    setup.DowFilterMon = setup.DowFilterTue = setup.DowFilterWed = true;
    Layout(Time(8), Time(23, 59));
    EXPECT_EQ(Print().value(1),
              QStringLiteral("Jan 4 2027 to Jan 8 2027 between 08:00 and 23:59 Days \"%1\" (48.0 hours)")
                  .arg(setup.DayOfWeekFilterText()));
    setup.DowFilter = false;
    // With 00:00 to 00:00 the end date Jan 8 is left out, which gives four days of 24 hours and a
    // line that ends at Jan 7.
    Layout(Time(0), Time(0));
    EXPECT_EQ(Print().value(1), QStringLiteral("Jan 4 2027 to Jan 7 2027 between 00:00 and 24:00 (96.0 hours)"));
}

TEST_F(RBUtilizationTest, HoursCarryTheLocalesDecimalSeparator) {
    const testing_env::ScopedLocale german("de_DE");
    Layout(Time(8), Time(17));
    const QStringList lines = Print();
    EXPECT_TRUE(lines.value(1).endsWith(QStringLiteral("(45,0 hours)"))) << lines.value(1).toStdString();
    EXPECT_EQ(lines.value(6), QStringLiteral("Room D 1 1 2,0 4%"));
}

// The window is Monday 8:00 to 16:00, 8 hours. Room C's 3 hours are 37.5%, printed as 38, and Room
// F's 1 hour is 12.5%, printed as 12; both halves go to the even number, while Room D's 2 hours
// are exactly 25%.
TEST_F(RBUtilizationTest, PercentsRoundHalvesToEven) {
    db.Add({105, 6, At(28, 13), At(28, 14), QStringLiteral("Jones"), {}});
    db.Add({106, 3, At(28, 8), At(28, 11), QStringLiteral("Jones"), {}});
    form.emplace(db.connection, &settings);
    form->SetReportSetup(&setup);
    form->SetResources(&resources);
    form->SetStartDate(Monday() + 28);
    form->SetEndDate(Monday() + 28);
    form->SetStartTime(Time(8));
    form->SetEndTime(Time(16));
    form->SetDeviceName(QStringLiteral("Printer"));
    form->LoadStatistics();
    const QStringList lines = Print();
    for (const char* line : {"Room C 1 1 3.0 38%", "Room D 1 1 2.0 25%", "Room F 1 1 1.0 12%"})
        EXPECT_TRUE(lines.contains(QLatin1String(line))) << line << "\n" << qPrintable(lines.join('\n'));
}

// The geometry set when printing starts, read from the components without printing.
TEST_F(RBUtilizationTest, TheResourceColumnGivesWayToTheFiguresAndAloneTakesTheRowHeight) {
    setup.FontSize = 20;
    setup.RowSizeType = 3;
    setup.RowInches = 0.5;
    // BeforePrint is called directly, with no printer, so that the geometry is laid out without
    // printing.
    Layout(Time(8), Time(17)).Report->BeforePrint(nullptr);
    // The resource column and four figure columns together fill about 8 inches, and the percent
    // label ends right at that edge.
    const int printable = form->ResourceNameLabel->spWidth() + 4 * form->CountLabel->spWidth();
    EXPECT_NEAR(printable / double(rtl::CurrentScreenService().PixelsPerInch()), 8.0, 0.02);
    EXPECT_EQ(form->PercentLabel->spLeft(), printable - form->PercentLabel->spWidth());
    EXPECT_EQ(form->CountText->spWidth(), form->CountLabel->spWidth() - 10);
    EXPECT_EQ(form->HoursText->spWidth(), form->HoursLabel->spWidth());
    // Row size type 3 gives the resource name the 0.5 set in RowInches, while the figure texts
    // keep a height of about 0.2.
    EXPECT_NEAR(form->ResourceNameText->Height(), 0.5, 0.01);
    EXPECT_NEAR(form->CountText->Height(), 0.2, 0.01);
}

// With no resources, PrintReport beeps and reports that there is nothing to print.
TEST_F(RBUtilizationTest, NoResourceBeepsAndSaysThereIsNothingToPrint) {
    resources.Clear();
    Layout(Time(8), Time(17));
    form->PrintReport();
    ExpectNothingToPrint(beeps);
}

TEST_F(RBUtilizationTest, AListOfFifteenHundredResourcesRuns) {
    resources.Clear();
    // The new ids 4 and 5 still match the constructor's bookings in the database, so id 4 has one
    // booking and id 5 has one unique client.
    for (int id = 1; id <= 1500; ++id) resources.Add(QStringLiteral("R%1").arg(id, 4, 10, QLatin1Char('0')), id, {});
    Layout(Time(8), Time(17));
    ASSERT_EQ(form->Statistics().Count(), 1500);
    EXPECT_EQ(form->Statistics().Find(4)->Count(), 1);
    EXPECT_EQ(form->Statistics().Find(5)->UniqueClients(), 1);
}

}  // namespace
