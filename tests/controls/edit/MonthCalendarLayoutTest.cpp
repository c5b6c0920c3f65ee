// The calendar's geometry: which date each cell shows for either first day of the week, what a point hits,
// several months side by side, and room for every text at each test font.
#include "controls/edit/MonthCalendarLayout.h"
#include "platform/rtl/FormatSettings.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFontMetrics>

namespace {

using controls::CalendarHit;
using controls::MonthCalendarLayout;

// Weekday indices count from Monday = 0, the same scheme as firstColumnWeekday.
constexpr int kMonday = 0;
constexpr int kSunday = 6;

// The today text is fixed, so the fit test at the end can measure exactly the string the layout
// was built with.
controls::CalendarShape ShapeFrom(int firstDay, bool weekNumbers = false) {
    return {firstDay, weekNumbers, QStringLiteral("Today: 2/20/2026")};
}

// The layout is built twice. A probe with an empty size yields MinimumSize, and the real layout at
// exactly that size holds a single month.
MonthCalendarLayout OneMonth(int firstDay, controls::YearMonth month, bool weekNumbers = false) {
    const MonthCalendarLayout probe(QApplication::font(), ShapeFrom(firstDay, weekNumbers), {}, month);
    return MonthCalendarLayout(QApplication::font(), ShapeFrom(firstDay, weekNumbers), probe.MinimumSize(), month);
}

// Integer midpoint of a rectangle, used to hit the middle of a region.
TPoint Centre(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

// One first-day-of-week case, checked on the April 2026 grid.
struct FirstDayCase {
    int firstDay;
    int firstColumnWeekday;  // 0 = Monday
    TDateTime firstCell;
    int columnOfThe1st;
};

class MonthCalendarLayoutFirstDay : public ::testing::TestWithParam<FirstDayCase> {};

// April 2026 begins on a Wednesday.
TEST_P(MonthCalendarLayoutFirstDay, AprilStartsInTheColumnOfItsWeekday) {
    // With Sunday first, the grid starts on 29 March, and the 1st sits in column 3 (Sun, Mon, Tue,
    // Wed). With Monday first, the grid starts on 30 March, and the 1st sits in column 2. Six
    // weeks of seven cells make 42 dates, so the last is first + 41.
    const FirstDayCase c = GetParam();
    const MonthCalendarLayout layout = OneMonth(c.firstDay, {2026, 4});
    EXPECT_EQ(layout.DayOfColumn(0), c.firstColumnWeekday);
    EXPECT_EQ(layout.CellDate(0, 0, 0), c.firstCell);
    EXPECT_EQ(layout.CellDate(0, 0, c.columnOfThe1st), EncodeDate(2026, 4, 1));
    EXPECT_EQ(layout.FirstShownDate(), c.firstCell);
    EXPECT_EQ(layout.LastShownDate(), c.firstCell + 41);
    // A one-month calendar shows the greyed days on both sides.
    EXPECT_TRUE(layout.CellShown(0, 0, 0));
    EXPECT_TRUE(layout.CellShown(0, MonthCalendarLayout::kWeeks - 1, 6));
    // DayOfTheWeek counts Monday as 1, hence the +1 on the column's 0-based weekday.
    for (int column = 0; column < 7; ++column)
        EXPECT_EQ(DayOfTheWeek(layout.CellDate(0, 2, column)), layout.DayOfColumn(column) + 1);
}

INSTANTIATE_TEST_SUITE_P(Weeks, MonthCalendarLayoutFirstDay,
                         ::testing::Values(FirstDayCase{kSunday, 6, EncodeDate(2026, 3, 29), 3},
                                           FirstDayCase{kMonday, 0, EncodeDate(2026, 3, 30), 2}));

// With Sunday first, April's grid runs from 29 March to 9 May. Days 29–31 March must hit as
// previous-month days and 1–9 May as next-month days.
TEST(MonthCalendarLayout, EveryShownDayIsHitAtItsOwnCellWithItsKind) {
    const MonthCalendarLayout layout = OneMonth(kSunday, {2026, 4});
    for (TDateTime date = layout.FirstShownDate(); date <= layout.LastShownDate(); date += 1) {
        const controls::CalendarHitInfo hit = layout.HitTest(Centre(layout.DayRect(date)));
        EXPECT_EQ(hit.Date, date);
        const CalendarHit kind = MonthOf(date) == 3   ? CalendarHit::PrevMonthDate
                                 : MonthOf(date) == 4 ? CalendarHit::Date
                                                      : CalendarHit::NextMonthDate;
        EXPECT_EQ(hit.Hit, kind) << DayOf(date) << "/" << MonthOf(date);
    }
}

// Week numbers are turned on so that WeekNumberRect is a real area to hit.
TEST(MonthCalendarLayout, TitleHeaderTodayLineAndOutsideAreTheirOwnHits) {
    const MonthCalendarLayout layout = OneMonth(kSunday, {2026, 4}, true);
    const struct {
        TRect rect;
        CalendarHit hit;
    } cases[] = {
        {layout.PrevArrowRect(), CalendarHit::PrevArrow},    {layout.NextArrowRect(), CalendarHit::NextArrow},
        {layout.TitleMonthRect(0), CalendarHit::TitleMonth}, {layout.TitleYearRect(0), CalendarHit::TitleYear},
        {layout.DayHeaderRect(0), CalendarHit::DayHeader},   {layout.WeekNumberRect(0, 3), CalendarHit::WeekNumber},
        {layout.TodayLineRect(), CalendarHit::TodayLine}};
    for (const auto& c : cases) EXPECT_EQ(layout.HitTest(Centre(c.rect)).Hit, c.hit) << int(c.hit);
    const TRect title = layout.TitleRect(0);
    // A point one pixel inside the top of the title lies above the month and year texts, so it
    // hits the title background. A hit on the year carries the 1st of its month.
    EXPECT_EQ(layout.HitTest({title.Left + title.Width() / 2, title.Top + 1}).Hit, CalendarHit::TitleBackground);
    EXPECT_EQ(layout.HitTest(Centre(layout.TitleYearRect(0))).Date, EncodeDate(2026, 4, 1));
    // A negative x lies left of the control, so nothing is hit.
    EXPECT_EQ(layout.HitTest({-1, 5}).Hit, CalendarHit::Nowhere);
    EXPECT_EQ(layout.TitleMonthText(0), QStringLiteral("April"));
    EXPECT_EQ(layout.TitleYearText(0), QStringLiteral("2026"));
    // 1 April 2026 lies in ISO week 14.
    EXPECT_EQ(layout.WeekNumber(0, 0), 14);
}

// Twice the minimum width plus 10 makes room for exactly two months.
TEST(MonthCalendarLayout, MonthsSideBySideGreyOnlyTheOuterNeighbourDaysAndShareTheArrows) {
    const MonthCalendarLayout one = OneMonth(kSunday, {2026, 4});
    const QSize twoWide(one.MinimumSize().width() * 2 + 10, one.MinimumSize().height());
    const MonthCalendarLayout layout(QApplication::font(), ShapeFrom(kSunday), twoWide, {2026, 4});
    ASSERT_EQ(layout.MonthCount(), 2);
    EXPECT_EQ(layout.Month(1), (controls::YearMonth{2026, 5}));
    // May's grid starts with 26 April, which April already shows.
    EXPECT_FALSE(layout.CellShown(1, 0, 0));
    // April's last cell would be 9 May (29 March + 41), which May's grid already shows. That cell
    // is hidden, and a hidden cell hits as Background.
    EXPECT_FALSE(layout.CellShown(0, 5, 6));
    EXPECT_EQ(layout.HitTest(Centre(layout.CellRect(1, 0, 0))).Hit, CalendarHit::Background);
    // May's grid runs from 26 April to 6 June (26 April + 41). 7 June is therefore off every grid
    // and has an empty DayRect.
    EXPECT_EQ(layout.FirstShownDate(), EncodeDate(2026, 3, 29));
    EXPECT_EQ(layout.LastShownDate(), EncodeDate(2026, 6, 6));
    // Both arrows are shared, and the next arrow reports the last month's index.
    EXPECT_EQ(layout.HitTest(Centre(layout.NextArrowRect())).MonthIndex, 1);
    // 30 April is 32 days after 29 March, which gives row 4, column 4. 1 May is five days after 26
    // April, which gives column 5 of May's first row.
    EXPECT_EQ(layout.DayRect(EncodeDate(2026, 4, 30)), layout.CellRect(0, 4, 4));
    EXPECT_EQ(layout.DayRect(EncodeDate(2026, 5, 1)), layout.CellRect(1, 0, 5));
    EXPECT_EQ(layout.DayRect(EncodeDate(2026, 6, 7)), TRect{});
}

// The grid for December 9999 ends on the year's last day, and the cells that would follow it stay
// hidden.
TEST(MonthCalendarLayout, TheLastMonthShowsNoDaysBeyondTheYear9999) {
    const MonthCalendarLayout layout = OneMonth(kSunday, {9999, 12});
    EXPECT_EQ(layout.LastShownDate(), EncodeDate(9999, 12, 31));
    EXPECT_FALSE(layout.CellShown(0, 5, 6));
}

// Every text the calendar paints fits its place at the minimum size.
TEST(MonthCalendarLayout, EveryTextFitsAtTheMinimumSizeAtEachFont) {
    testing_env::AtEachTestFont([] {
        for (int firstDay : {kMonday, kSunday}) {
            const MonthCalendarLayout layout = OneMonth(firstDay, {2026, 9}, true);
            QFont bold = QApplication::font();
            bold.setBold(true);
            const QFontMetrics metrics(QApplication::font());
            const QFontMetrics title(bold);
            const TRect cell = layout.CellRect(0, 0, 0);
            // Each short day name, two-digit day and line height must fit one cell. "53" is the
            // largest ISO week number, so it must fit the week-number column.
            for (const QString& name : FormatSettings.ShortDayNames)
                EXPECT_LE(metrics.horizontalAdvance(name), cell.Width()) << name.toStdString();
            EXPECT_LE(metrics.horizontalAdvance(QStringLiteral("30")), cell.Width());
            EXPECT_LE(metrics.height(), cell.Height());
            EXPECT_LE(metrics.horizontalAdvance(QStringLiteral("53")), layout.WeekNumberRect(0, 0).Width());
            for (const QString& month : FormatSettings.LongMonthNames) {
                // The bold month name followed by " 2026" must fit between the two arrows.
                const int text = title.horizontalAdvance(month + QStringLiteral(" 2026"));
                EXPECT_LE(text, layout.NextArrowRect().Left - layout.PrevArrowRect().Right) << month.toStdString();
            }
            EXPECT_GE(layout.TitleMonthRect(0).Left, layout.PrevArrowRect().Right);
            EXPECT_LE(layout.TitleYearRect(0).Right, layout.NextArrowRect().Left);
            const TRect today = layout.TodayLineRect();
            // The today line must hold one cell's width plus 4 pixels plus the bold today text.
            EXPECT_LE(cell.Width() + 4 + title.horizontalAdvance(QStringLiteral("Today: 2/20/2026")), today.Width());
            EXPECT_LE(title.height(), today.Height());
            const QSize size = layout.MinimumSize();
            // The month area, the today line and the last cell must all lie within the minimum
            // size.
            for (const TRect& r : {layout.MonthRect(0), today, layout.CellRect(0, 5, 6)}) {
                EXPECT_GE(r.Left, 0);
                EXPECT_LE(r.Right, size.width());
                EXPECT_LE(r.Bottom, size.height());
            }
        }
    });
}

}  // namespace
