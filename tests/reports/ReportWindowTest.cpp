// The report window computed from the chooser's date and time controls, and the week view's loaded weeks.
#include "reports/ReportWindow.h"

#include <gtest/gtest.h>

namespace {

// Adds the time of day to the date, with seconds and milliseconds at zero, so WindowAt(2026, 6, 3)
// is midnight at the start of 3 June and WindowAt(2026, 6, 3, 22) is 22:00 that day.
TDateTime WindowAt(int year, int month, int day, int hour = 0, int minute = 0) {
    return EncodeDate(year, month, day) + EncodeTime(hour, minute, 0, 0);
}

TEST(ReportWindow, DatesAndTimesGiveTheWindowsStartAndEnd) {
    // Every case starts from a start time of 8:00 and an end time "to" 17:00. A case changes only
    // the fields it tests, so each expected start falls at 8:00 and each end at 17:00 unless the
    // case changes them.
    const auto forDays = [](TReportKind kind, TDateTime start, const char* value, const char* unit) {
        TReportWindowControls c;
        c.Kind = kind;
        c.StartDate = start;
        c.EndDateValue = QLatin1String(value);
        c.EndDateUnit = QLatin1String(unit);
        c.StartTime = EncodeTime(8, 0, 0, 0);
        c.EndTimeTo = true;
        c.EndTime = EncodeTime(17, 0, 0, 0);
        return c;
    };
    // The name is passed to SCOPED_TRACE, so a failed expectation reports which case produced it.
    struct Case {
        const char* name;
        TReportWindowControls controls;
        TDateTime start;
        TDateTime end;
    };
    std::vector<Case> cases;
    {
        // The start date carries 9:00, yet the expected start is midnight, so all day drops the
        // picked time. Two days from 3 June end at 0:00 on 5 June, which makes 4 June the last
        // whole day.
        TReportWindowControls c = forDays(TReportKind::DayView, WindowAt(2026, 6, 3, 9), "2", "days");
        c.AllDay = true;
        cases.push_back({"all day for 2 days", c, WindowAt(2026, 6, 3), WindowAt(2026, 6, 5)});
    }
    {
        TReportWindowControls c = forDays(TReportKind::DailyList, WindowAt(2026, 6, 3), "1", "days");
        // At 22:00, three hours would run to 1:00 on 4 June. The expected end is 0:00 on 4 June,
        // so the window stops at the end of its start day.
        c.StartTime = EncodeTime(22, 0, 0, 0);
        c.EndTimeTo = false;
        c.EndTimeValue = QStringLiteral("3");
        c.EndTimeUnit = QStringLiteral("Hours");
        cases.push_back({"22:00 for 3 hours ends at midnight", c, WindowAt(2026, 6, 3, 22), WindowAt(2026, 6, 4)});
        // Here 22:00 plus 90 minutes is 23:30, which is still inside the day, so nothing is cut.
        // The unit "mins" is lowercase while "Hours" above is capitalised, and both are expected
        // to be read.
        c.EndTimeValue = QStringLiteral("90");
        c.EndTimeUnit = QStringLiteral("mins");
        cases.push_back({"22:00 for 90 minutes", c, WindowAt(2026, 6, 3, 22), WindowAt(2026, 6, 3, 23, 30)});
    }
    // January 31 plus one month is clamped to February 28 in 2027. The end is one day before that,
    // February 27 at 17:00, matching the list rule of start plus period minus one day.
    cases.push_back({"one month from January 31", forDays(TReportKind::DailyList, WindowAt(2027, 1, 31), "1", "months"),
                     WindowAt(2027, 1, 31, 8), WindowAt(2027, 2, 27, 17)});
    // In the leap year the month ends on February 29, so the end is February 28. "Months" is
    // capitalised here and is expected to be read like "months".
    cases.push_back({"one month from January 31 of a leap year",
                     forDays(TReportKind::DailyList, WindowAt(2028, 1, 31), "1", "Months"), WindowAt(2028, 1, 31, 8),
                     WindowAt(2028, 2, 28, 17)});
    // For a list, 9 December plus 14 days is 23 December, less one day gives an end on 22 December
    // at 17:00.
    cases.push_back({"two weeks of a list", forDays(TReportKind::DurationList, WindowAt(2026, 12, 9), "2", "weeks"),
                     WindowAt(2026, 12, 9, 8), WindowAt(2026, 12, 22, 17)});
    // The same two weeks in the week view end on 16 December, seven days after the start. The
    // whole weeks are added later by WeekViewDates, which the next test covers.
    cases.push_back({"two weeks of the week view", forDays(TReportKind::WeekView, WindowAt(2026, 12, 9), "2", "weeks"),
                     WindowAt(2026, 12, 9, 8), WindowAt(2026, 12, 16, 17)});
    // The month view's window ends on its start day. The month it prints does not come from this
    // window's end.
    cases.push_back({"one month of the month view",
                     forDays(TReportKind::MonthView, WindowAt(2026, 12, 9), "1", "months"), WindowAt(2026, 12, 9, 8),
                     WindowAt(2026, 12, 9, 17)});
    // With a count of 0, the end is 9 December plus 0 days minus one day, giving 8 December at
    // 17:00. That is before the start, and ComputeReportWindow still returns it.
    cases.push_back({"a value that is no number counts as 0",
                     forDays(TReportKind::DailyList, WindowAt(2026, 12, 9), "x", "days"), WindowAt(2026, 12, 9, 8),
                     WindowAt(2026, 12, 8, 17)});
    {
        TReportWindowControls c = forDays(TReportKind::DailyList, WindowAt(2026, 12, 9), "1", "days");
        // With the end "to" a date and ToMidnight set, the end date's 15:00 is ignored. The window
        // ends at 0:00 after 11 December, which is 12 December.
        c.EndDateTo = true;
        c.EndDate = WindowAt(2026, 12, 11, 15);
        c.ToMidnight = true;
        cases.push_back({"to a date, to midnight", c, WindowAt(2026, 12, 9, 8), WindowAt(2026, 12, 12)});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TReportWindow window = ComputeReportWindow(c.controls);
        // Streaming the actual value after the check prints it whenever the comparison fails.
        EXPECT_TRUE(SameDateTime(window.Start(), c.start)) << window.Start();
        EXPECT_TRUE(SameDateTime(window.End(), c.end)) << window.End();
    }
}

// The last argument to WeekViewDates is the first day of the week: 7 starts weeks on Sunday and 1
// on Monday, as the expected dates below show.
TEST(ReportWindow, AWeekViewLoadsWholeWeeksOfItsFirstDay) {
    TReportWindowControls c;
    c.Kind = TReportKind::WeekView;
    c.StartDate = EncodeDate(2026, 12, 9);  // a Wednesday
    c.EndDateValue = QStringLiteral("2");
    c.EndDateUnit = QStringLiteral("weeks");
    c.AllDay = true;
    const TReportWindow window = ComputeReportWindow(c);
    // Both outputs start at 0, so a call that writes nothing cannot pass the checks.
    TDateTime first = 0;
    TDateTime last = 0;
    // The window runs from Wednesday 9 December for two weeks. Widened to whole Sunday weeks, it
    // covers 6 to 19 December.
    WeekViewDates(window, 7, first, last);
    EXPECT_EQ(first, EncodeDate(2026, 12, 6)) << "the Sunday before";
    EXPECT_EQ(last, EncodeDate(2026, 12, 19)) << "the Saturday of the following week";
    // With Monday first, the same window covers Monday 7 to Sunday 20 December.
    WeekViewDates(window, 1, first, last);
    EXPECT_EQ(first, EncodeDate(2026, 12, 7));
    EXPECT_EQ(last, EncodeDate(2026, 12, 20));
    // Sunday to Saturday, all day: the window ends at 0:00 of the next Sunday, which adds no empty week.
    c.StartDate = EncodeDate(2026, 12, 6);
    // The end is "to" Saturday 12 December, all day, so the window ends at 0:00 on Sunday 13
    // December.
    c.EndDateTo = true;
    c.EndDate = EncodeDate(2026, 12, 12);
    // That end is the first instant of a new week, and only 6 to 12 December is loaded.
    WeekViewDates(ComputeReportWindow(c), 7, first, last);
    EXPECT_EQ(first, EncodeDate(2026, 12, 6));
    EXPECT_EQ(last, EncodeDate(2026, 12, 12));
}

}  // namespace
