// The month calendar control: clicks at the computed cells, keys within the bounds, the title's arrows
// and menus, bound errors, colours, bold days and the notices it fires.
#include "controls/edit/MonthCalendar.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Form.h"
#include "platform/ui/ModalRunner.h"
#include "support/DarkPalette.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <optional>

namespace {

using controls::CalendarMenuView;

// Turns a layout rectangle into the point QTest should click: the rectangle's centre, shifted by
// the top-left of the calendar's contents rect so the layout's coordinates clear any border. For
// example, a cell centred at (15,30) with contents starting at (2,2) is clicked at (17,32).
QPoint Centre(const TRect& r, const TwwMonthCalendar& calendar) {
    return ui::ToQRect(r).center() + calendar.contentsRect().topLeft();
}

// Members initialise in declaration order, so the fake clock is installed before the calendar is
// built, and the calendar takes the fake moment as its starting date, as the first test checks.
class MonthCalendar : public ::testing::Test {
protected:
    // Friday 20 February 2026, half past ten.
    rtl::ScopedService<rtl::Clock, rtl::FakeClock> clock{
        rtl::ClockSlot(), std::make_shared<rtl::FakeClock>(EncodeDate(2026, 2, 20) + 10.5 / 24)};
    TForm form;
    // The calendar is created with the form as its parent and is not deleted here.
    TwwMonthCalendar* calendar = new TwwMonthCalendar(&form);
    // Counts OnChange notices; each test compares it after its steps to tell user actions, which
    // notify, from programmatic sets, which do not.
    int changes = 0;

    MonthCalendar() {
        calendar->OnChange = [this](QObject*) { ++changes; };
    }

    // Sends a press and release to the calendar, as a user's keystroke arrives.
    void Key(Qt::Key key) { QTest::keyClick(calendar, key); }
    void ClickAt(const TRect& r) { QTest::mouseClick(calendar, Qt::LeftButton, {}, Centre(r, *calendar)); }
    // The date must lie in a shown grid, either its own month or a greyed trailing day, for
    // Layout() to give it a cell.
    void ClickDay(TDateTime date) { ClickAt(calendar->Layout().DayRect(date)); }
};

TEST_F(MonthCalendar, StartsOnTodayWithTheDefaultsAndNeverSmallerThanItsMinimum) {
    EXPECT_EQ(calendar->Date(), EncodeDate(2026, 2, 20) + 10.5 / 24);
    EXPECT_TRUE(calendar->Options() == TwwMonthOptions{mdoDayState});
    EXPECT_EQ(calendar->FirstDayOfWeek(), wwdowLocaleDefault);
    EXPECT_EQ(calendar->PopupYearOptions().StartYear, 1990);
    EXPECT_TRUE(calendar->TabStop());
    // A new calendar takes exactly its minimum size. A 20 by 20 request still leaves it at
    // MinimumSize, and so does a border, whatever the minimum becomes with it.
    EXPECT_EQ(calendar->size(), calendar->MinimumSize());
    calendar->SetBounds(0, 0, 20, 20);
    EXPECT_EQ(calendar->size(), calendar->MinimumSize());
    calendar->SetBorderStyle(bsSingle);
    EXPECT_EQ(calendar->size(), calendar->MinimumSize());
}

TEST_F(MonthCalendar, WithAMaximumKeysAndClicksStopAtIt) {
    calendar->SetMaxDate(EncodeDate(2026, 3, 15));
    // PageDown from 20 February would give 20 March, past the 15 March maximum, so it stops at the
    // bound and keeps the 10:30 time of day. That is one notice.
    Key(Qt::Key_PageDown);
    EXPECT_EQ(calendar->Date(), EncodeDate(2026, 3, 15) + 10.5 / 24);
    EXPECT_EQ(changes, 1);
    // At the maximum, Right and Down change nothing and send no notice.
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    EXPECT_EQ(calendar->Date(), EncodeDate(2026, 3, 15) + 10.5 / 24);
    EXPECT_EQ(changes, 1);
    // Left gives 14 March, the second notice. The click on 20 March is clamped to 15 March, the
    // third.
    Key(Qt::Key_Left);
    ClickDay(EncodeDate(2026, 3, 20));
    EXPECT_EQ(DateOf(calendar->Date()), EncodeDate(2026, 3, 15));
    EXPECT_EQ(changes, 3);
    Key(Qt::Key_End);
    EXPECT_EQ(DateOf(calendar->Date()), EncodeDate(2026, 3, 15));
}

TEST_F(MonthCalendar, WithAMinimumKeysStepBackOnlyAsFarAsIt) {
    calendar->SetMinDate(EncodeDate(2026, 2, 15));
    // Up would give 13 February, before the 15 February minimum. Unlike PageDown against a
    // maximum, the key is refused entirely and the date stays on the 20th.
    Key(Qt::Key_Up);
    EXPECT_EQ(DateOf(calendar->Date()), EncodeDate(2026, 2, 20));
    Key(Qt::Key_Home);
    EXPECT_EQ(DateOf(calendar->Date()), EncodeDate(2026, 2, 15));
    Key(Qt::Key_Left);
    EXPECT_EQ(DateOf(calendar->Date()), EncodeDate(2026, 2, 15));
    Key(Qt::Key_PageUp);
    EXPECT_EQ(DateOf(calendar->Date()), EncodeDate(2026, 2, 15));
    // Down adds seven days, 15 to 22, and Right adds one, giving 23. Notices come from Home, Down,
    // Right and the clamped click on 1 February; Up, Left and PageUp sent none.
    Key(Qt::Key_Down);
    Key(Qt::Key_Right);
    EXPECT_EQ(DateOf(calendar->Date()), EncodeDate(2026, 2, 23));
    ClickDay(EncodeDate(2026, 2, 1));
    EXPECT_EQ(DateOf(calendar->Date()), EncodeDate(2026, 2, 15));
    EXPECT_EQ(changes, 4);
}

TEST_F(MonthCalendar, PageUpFromTheEndOfMarchGivesTheEndOfFebruary) {
    // The day is limited to February's length. 2026 is a common year, so 31 March goes to 28
    // February; 2028 is a leap year, so it goes to 29 February. The first shown month follows.
    for (const auto& [year, lastOfFebruary] : {std::pair{2026, 28}, std::pair{2028, 29}}) {
        calendar->SetDate(EncodeDate(year, 3, 31));
        Key(Qt::Key_PageUp);
        EXPECT_EQ(DateOf(calendar->Date()), EncodeDate(year, 2, lastOfFebruary));
        EXPECT_EQ(calendar->Layout().Month(0), (controls::YearMonth{year, 2}));
    }
}

TEST_F(MonthCalendar, DatesBeyondTheBoundsRaiseAndLeaveTheDate) {
    calendar->SetMaxDate(EncodeDate(2026, 3, 15));
    calendar->SetMinDate(EncodeDate(2026, 2, 1));
    // Kept to show that a refused SetDate leaves the date exactly as it was.
    const TDateTime before = calendar->Date();
    // Whole days count: the maximum itself with any time of day is allowed.
    calendar->SetDate(EncodeDate(2026, 3, 15) + 0.9);
    // Only the date part is taken: the 0.9-day time of day is dropped and the existing 10:30 is
    // kept.
    EXPECT_EQ(calendar->Date(), EncodeDate(2026, 3, 15) + 10.5 / 24);
    calendar->SetDate(before);
    const struct {
        TDateTime date;
        const char* message;
    } cases[] = {{EncodeDate(2026, 3, 16), "Date exceeds maximum of 3/15/2026"},
                 {EncodeDate(2026, 1, 31), "Date is less than minimum of 2/1/2026"}};
    // Each case must raise EDateTimeError with exactly the listed text and leave the date
    // untouched. The ADD_FAILURE is reached only if no error was raised.
    for (const auto& c : cases) {
        try {
            calendar->SetDate(c.date);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const EDateTimeError& e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.message));
        }
        EXPECT_EQ(calendar->Date(), before);
    }
    // A maximum before the minimum, or a minimum after the maximum, raises. The failed call leaves
    // the old maximum in place, as the check below shows.
    EXPECT_THROW(calendar->SetMaxDate(EncodeDate(2026, 1, 1)), EDateTimeError);
    EXPECT_THROW(calendar->SetMinDate(EncodeDate(2026, 4, 1)), EDateTimeError);
    EXPECT_EQ(calendar->MaxDate(), EncodeDate(2026, 3, 15));
    // A calendar date beyond a bound becomes the bound.
    calendar->SetCalendarDate(EncodeDate(2027, 1, 1));
    // SetCalendarDate clamps instead of raising, and the result carries no time of day.
    EXPECT_EQ(calendar->Date(), EncodeDate(2026, 3, 15));
    // None of these programmatic sets, whether accepted, refused or clamped, sends a notice.
    EXPECT_EQ(changes, 0);
}

TEST_F(MonthCalendar, TheTitleArrowsMoveAMonthWithTheDayLimited) {
    // The next arrow from 31 January gives 28 February. The previous arrow then keeps the limited
    // 28, not the earlier 31.
    calendar->SetDate(EncodeDate(2026, 1, 31));
    ClickAt(calendar->Layout().NextArrowRect());
    EXPECT_EQ(DateOf(calendar->Date()), EncodeDate(2026, 2, 28));
    EXPECT_EQ(changes, 1);
    ClickAt(calendar->Layout().PrevArrowRect());
    EXPECT_EQ(DateOf(calendar->Date()), EncodeDate(2026, 1, 28));
    // Going back from 28 January would give 28 December 2025, before the new 10 January minimum,
    // so the result is clamped to the bound. This is the third notice.
    calendar->SetMinDate(EncodeDate(2026, 1, 10));
    ClickAt(calendar->Layout().PrevArrowRect());
    EXPECT_EQ(DateOf(calendar->Date()), EncodeDate(2026, 1, 10));
    EXPECT_EQ(changes, 3);
}

TEST_F(MonthCalendar, TheTodayLineSelectsTodayAndATrailingDayShowsItsMonth) {
    // Starting in May shows that the today line jumps to the fake clock's 20 February whatever
    // month is shown.
    calendar->SetDate(EncodeDate(2026, 5, 5));
    ClickAt(calendar->Layout().TodayLineRect());
    EXPECT_EQ(DateOf(calendar->Date()), EncodeDate(2026, 2, 20));
    // February 2026 ends on a Saturday, so the first greyed day is 1 March.
    ClickDay(EncodeDate(2026, 3, 1));
    EXPECT_EQ(DateOf(calendar->Date()), EncodeDate(2026, 3, 1));
    // Clicking a trailing day scrolls the grid so its month comes first. Each of the two clicks
    // sends a notice.
    EXPECT_EQ(calendar->Layout().Month(0), (controls::YearMonth{2026, 3}));
    EXPECT_EQ(changes, 2);
}

// A new day repaints only where days change, yet the screen shows what a whole repaint draws: a day in the same
// month, a trailing day shown in two months, a day that scrolls the months, with a border and several months shown.
TEST_F(MonthCalendar, TheScreenAfterADateChangeIsAsAWholeRepaintDrawsIt) {
    // A border and four times the width by twice the height give room for several months. The form
    // leaves a four-pixel margin on each side.
    calendar->SetBorderStyle(bsSingle);
    calendar->SetBounds(4, 4, calendar->Width() * 4, calendar->Height() * 2);
    form.SetClientWidth(calendar->Width() + 8);
    form.SetClientHeight(calendar->Height() + 8);
    form.Show();
    // Lets the show and layout events run before the month count is read.
    QApplication::processEvents();
    // At least three months are needed for the later dates to scroll the months.
    ASSERT_GT(calendar->Layout().MonthCount(), 2);
    // Reads what the window system holds for the form on screen, to be compared with form.grab(),
    // which repaints everything. Both are converted to RGB32 so the images compare pixel for
    // pixel.
    const auto screen = [this] {
        return form.windowHandle()->screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const TDateTime days[] = {EncodeDate(2026, 2, 27), EncodeDate(2026, 3, 1),  EncodeDate(2026, 3, 3),
                              EncodeDate(2026, 2, 1),  EncodeDate(2026, 9, 14), EncodeDate(2026, 9, 21)};
    for (const TDateTime day : days) {
        calendar->SetDate(day);
        // Delivers the partial repaint the date change caused before the screen is read.
        QApplication::processEvents();
        const QImage shown = screen();
        const QImage whole = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // A size mismatch would make the pixel comparison meaningless, so it stops the test.
        ASSERT_EQ(shown.size(), whole.size());
        EXPECT_TRUE(shown == whole) << DateToStr(day).toStdString();
    }
}

TEST_F(MonthCalendar, TheYearMenuListsTwentyYearsInTwoColumnsAndMovesToTheChosenYear) {
    // Menus are run by the scripted runner: each OnShown handler is called while the named view is
    // up, in place of a user.
    ui::ScopedScriptedRunner runner;
    // With a maximum in 2005 and the date in 2004, the menu has both enabled and disabled years.
    calendar->SetMaxDate(EncodeDate(2005, 6, 30));
    calendar->SetDate(EncodeDate(2004, 3, 10));
    std::vector<QString> captions;
    std::vector<int> lefts;
    std::vector<bool> enabled;
    runner->OnShown<CalendarMenuView>("YearMenu", [&](CalendarMenuView& view) {
        EXPECT_TRUE(calendar->IsPopupMenuShowing());
        for (int i = 0; i < view.ItemCount(); ++i) {
            captions.push_back(view.Item(i).Caption);
            lefts.push_back(view.ItemRect(i).Left);
            enabled.push_back(view.Item(i).Enabled);
        }
        // Item 14 is 1990 + 14 = 2004, the shown year. Choosing item 5 picks 1995.
        EXPECT_TRUE(view.Item(14).Checked);
        view.Choose(5);
    });
    ClickAt(calendar->Layout().TitleYearRect(0));
    // Twenty items, 1990 to 2009, starting at the default StartYear of 1990.
    ASSERT_EQ(captions.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(captions[size_t(i)], QString::number(1990 + i));
        // Ten years a column, each column to the right of the one before.
        EXPECT_EQ(lefts[size_t(i)], lefts[size_t(i < 10 ? 0 : 10)]);
        // Years after the maximum's 2005 are disabled.
        EXPECT_EQ(enabled[size_t(i)], 1990 + i <= 2005);
    }
    EXPECT_GT(lefts[10], lefts[0]);
    EXPECT_FALSE(calendar->IsPopupMenuShowing());
    // Month and day are kept: 10 March 2004 becomes 10 March 1995, with one notice.
    EXPECT_EQ(DateOf(calendar->Date()), EncodeDate(1995, 3, 10));
    EXPECT_EQ(calendar->Layout().Month(0), (controls::YearMonth{1995, 3}));
    EXPECT_EQ(changes, 1);
}

TEST_F(MonthCalendar, EditYearAsksForAYearWithinTheBoundsUntilOneFitsAndMovesThere) {
    // Prompts are answered from a queue, and each request is recorded for the checks below.
    rtl::ScopedService<rtl::MessageService, rtl::ScriptedMessageService> messages{
        rtl::MessageServiceSlot(), std::make_shared<rtl::ScriptedMessageService>()};
    ui::ScopedScriptedRunner runner;
    TwwPopupYearOptions options;
    options.ShowEditYear = true;
    calendar->SetPopupYearOptions(options);
    // Bounds of 1950 to 2049 appear in the prompt's caption.
    calendar->SetMinDate(EncodeDate(1950, 1, 1));
    calendar->SetMaxDate(EncodeDate(2049, 12, 31));
    std::vector<QString> captions;
    std::vector<int> lefts;
    runner->OnShown<CalendarMenuView>("YearMenu", [&](CalendarMenuView& view) {
        for (int i = 0; i < view.ItemCount(); ++i) {
            captions.push_back(view.Item(i).Caption);
            lefts.push_back(view.ItemRect(i).Left);
        }
        EXPECT_TRUE(view.Item(1).Separator);
        // Choosing the separator has no effect, so the menu stays up for the next choice.
        view.Choose(1);  // the separator: nothing is chosen
        view.Choose(0);
    });
    // Answers are taken in order. 2100 is out of range, so the prompt returns proposing 2049, the
    // nearest year allowed. "soon" is not a number, so it returns proposing the same year. 2049 is
    // then accepted.
    messages->QueueAnswer(mrOk, QStringLiteral("2100"));
    messages->QueueAnswer(mrOk, QStringLiteral("soon"));
    messages->QueueAnswer(mrOk, QStringLiteral("2049"));
    ClickAt(calendar->Layout().TitleYearRect(0));
    // Twenty-two items: the edit item, the separator and twenty years. The years therefore start
    // at index 2.
    ASSERT_EQ(captions.size(), 22u);
    EXPECT_EQ(captions[0], QStringLiteral("Edit Year"));
    EXPECT_EQ(captions[2], QStringLiteral("1990"));
    // The edit item in a column of its own, the years in two columns after it.
    EXPECT_GT(lefts[2], lefts[0]);
    // Index 11 is 1999, the tenth year, still in the first year column. Index 12, 2000, opens the
    // second.
    EXPECT_EQ(lefts[11], lefts[2]);
    EXPECT_GT(lefts[12], lefts[2]);
    const std::vector<rtl::MessageRequest>& asked = messages->Requests();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].caption, QStringLiteral("Enter Valid Year (1950-2049)"));
    EXPECT_EQ(asked[0].text, QStringLiteral("Enter New Year:"));
    // The first prompt proposes the shown year, 2026.
    EXPECT_EQ(asked[0].value, QStringLiteral("2026"));
    EXPECT_EQ(asked[1].value, QStringLiteral("2049")) << "the nearest year allowed";
    EXPECT_EQ(asked[2].value, QStringLiteral("2049")) << "no number: the same year again";
    // The accepted year keeps month and day, 20 February, and the move sends one notice.
    EXPECT_EQ(DateOf(calendar->Date()), EncodeDate(2049, 2, 20));
    EXPECT_EQ(calendar->Layout().Month(0), (controls::YearMonth{2049, 2}));
    EXPECT_EQ(changes, 1);
}

TEST_F(MonthCalendar, EditYearNamesTheBoundsThereAreAndCancelKeepsTheYear) {
    rtl::ScopedService<rtl::MessageService, rtl::ScriptedMessageService> messages{
        rtl::MessageServiceSlot(), std::make_shared<rtl::ScriptedMessageService>()};
    ui::ScopedScriptedRunner runner;
    TwwPopupYearOptions options;
    options.ShowEditYear = true;
    // One year per column makes the column breaks easy to read.
    options.YearsPerColumn = 1;
    calendar->SetPopupYearOptions(options);
    std::vector<bool> breaks;
    // Kept to check that none of the cancelled prompts moved the date.
    const TDateTime shown = calendar->Date();
    const struct {
        TDateTime minimum, maximum;
        QString caption, prompt;
    } cases[] = {
        {0, 0, "Enter Valid Year", ""},
        // 20 February falls before the minimum's day in 1950 and after the maximum's in 2030.
        {EncodeDate(1950, 6, 1), 0, "Enter Valid Year (>=1951)", "Enter New Year:"},
        {EncodeDate(1950, 2, 20), 0, "Enter Valid Year (>=1950)", "Enter New Year:"},
        {0, EncodeDate(2030, 2, 19), "Enter Valid Year (<=2029)", "Enter New Year:"},
        {0, EncodeDate(2030, 2, 20), "Enter Valid Year (<=2030)", "Enter New Year:"},
    };
    // A 0 bound means none, as the first case's caption without a range shows. A later bound
    // counts only if 20 February fits in that year: 1 June 1950 pushes the lowest year to 1951,
    // and 19 February 2030 pulls the highest to 2029.
    for (const auto& c : cases) {
        // Both bounds are cleared first so the new pair is never checked against the last case's
        // pair, which could raise.
        calendar->SetMinDate(0);
        calendar->SetMaxDate(0);
        calendar->SetMinDate(c.minimum);
        calendar->SetMaxDate(c.maximum);
        // Empties the recorded requests so each case sees only its own prompt.
        messages->Clear();
        breaks.clear();
        // A fresh handler is registered for this case's menu.
        runner->OnShown<CalendarMenuView>("YearMenu", [&](CalendarMenuView& view) {
            for (int i = 0; i < view.ItemCount(); ++i) breaks.push_back(view.Item(i).BarBreak);
            // The edit item is chosen with no answer queued. The date stays as shown, as the
            // checks after the loop confirm.
            view.Choose(0);
        });
        ClickAt(calendar->Layout().TitleYearRect(0));
        // Each case asks exactly once.
        ASSERT_EQ(messages->Requests().size(), 1u);
        EXPECT_EQ(messages->Requests()[0].caption, c.caption);
        EXPECT_EQ(messages->Requests()[0].text, c.prompt);
    }
    EXPECT_EQ(calendar->Date(), shown);
    EXPECT_EQ(changes, 0);
    // One year a column: the first year follows the edit item in its column.
    EXPECT_EQ(breaks, (std::vector<bool>{false, false, false, true}));
}

TEST_F(MonthCalendar, TheMonthMenuTicksTheShownMonthAndDisablesMonthsBeyondTheBounds) {
    ui::ScopedScriptedRunner runner;
    // A 15 March maximum leaves 20 March out of reach.
    calendar->SetMaxDate(EncodeDate(2026, 3, 15));
    std::vector<bool> enabled;
    runner->OnShown<CalendarMenuView>("MonthMenu", [&](CalendarMenuView& view) {
        ASSERT_EQ(view.ItemCount(), 12);
        EXPECT_EQ(view.Item(0).Caption, QStringLiteral("January"));
        // Item 1, February, is ticked as the shown month.
        EXPECT_TRUE(view.Item(1).Checked);
        for (int i = 0; i < 12; ++i) enabled.push_back(view.Item(i).Enabled);
        // Choosing April, which is disabled, has no effect. January is then chosen and keeps the
        // day: 20 January.
        view.Choose(3);  // disabled: nothing is chosen
        view.Choose(0);
    });
    ClickAt(calendar->Layout().TitleMonthRect(0));
    // 20 March lies beyond the maximum, so March is offered no more than April.
    EXPECT_EQ(enabled,
              (std::vector<bool>{true, true, false, false, false, false, false, false, false, false, false, false}));
    EXPECT_EQ(DateOf(calendar->Date()), EncodeDate(2026, 1, 20));
    EXPECT_EQ(changes, 1);
    // A closed menu changes nothing.
    ClickAt(calendar->Layout().TitleMonthRect(0));
    EXPECT_EQ(DateOf(calendar->Date()), EncodeDate(2026, 1, 20));
    // The second showing had no handler registered and counts as unanswered, and the date did not
    // change.
    EXPECT_EQ(runner->UnansweredCount(), 1);
}

TEST_F(MonthCalendar, BoldDaysAreAskedForEveryShownMonthWithDayState) {
    calendar->SetFirstDayOfWeek(wwdowMonday);
    int asked = 0;
    // Checks that the date agrees with its month, day and year arguments, and accepts only days
    // for which DayOfWeek returns 1.
    calendar->OnCalcBoldDay = [&](QObject*, TDateTime date, int month, int day, int year, bool& accept) {
        ++asked;
        EXPECT_EQ(date, EncodeDate(year, month, day));
        accept = DayOfWeek(date) == 1;
    };
    TDateTime first = 0, last = 0;
    // February 2026 begins on a Sunday: with Monday first the grid starts with 26 January.
    EXPECT_EQ(calendar->GetMonthRange(first, last, true), 1);
    EXPECT_EQ(first, EncodeDate(2026, 1, 26));
    // With false, the range is just the month: 1 to 28 February.
    calendar->GetMonthRange(first, last, false);
    EXPECT_EQ(first, EncodeDate(2026, 2, 1));
    EXPECT_EQ(last, EncodeDate(2026, 2, 28));
    // One 32-bit mask per month from January, with bit day-1 set for a bold day. For example, bit
    // 27 stands for 28 February.
    const std::vector<quint32> masks = calendar->DayStates({2026, 1}, 3);
    ASSERT_EQ(masks.size(), 3u);
    for (int m = 0; m < 3; ++m)
        for (int day = 1; day <= DaysInAMonth(2026, m + 1); ++day)
            EXPECT_EQ((masks[size_t(m)] >> (day - 1)) & 1u, DayOfWeek(EncodeDate(2026, m + 1, day)) == 1 ? 1u : 0u);
    // The callback is asked once per day of each month asked for: 31 + 28 + 31 = 90.
    EXPECT_EQ(asked, 31 + 28 + 31);
    // Asking for fifteen months gives an empty vector, and the count of callback calls is
    // unchanged.
    EXPECT_TRUE(calendar->DayStates({2026, 1}, 15).empty());
    // Without mdoDayState, each mask is 0 and the callback is not asked at all, so the count stays
    // at 90.
    calendar->SetOptions({});
    EXPECT_EQ(calendar->DayStates({2026, 1}, 2), (std::vector<quint32>{0, 0}));
    EXPECT_EQ(asked, 31 + 28 + 31);
}

TEST_F(MonthCalendar, ColoursGoToTheirSlotsAndAssignCopiesAllButTheBackground) {
    // CalColors() gives direct access: setting the title background there is read back at once
    // through CalendarColor.
    calendar->CalColors().SetTitleBackColor(clRed);
    EXPECT_EQ(calendar->CalendarColor(controls::CalendarColor::TitleBack), clRed);
    TwwDateTimeColors other;
    other.SetColor(controls::CalendarColor::Background, clYellow);
    other.SetTrailingTextColor(clGreen);
    // Assigning copies other's colours, so its default title background replaces red. Its yellow
    // background is not copied, and the calendar keeps its own default. CalendarColor returns
    // system colours resolved through ColorToRGB.
    calendar->SetCalColors(other);
    EXPECT_EQ(calendar->CalendarColor(controls::CalendarColor::TrailingText), clGreen);
    EXPECT_EQ(calendar->CalendarColor(controls::CalendarColor::TitleBack), ColorToRGB(clActiveCaption));
    EXPECT_EQ(calendar->CalendarColor(controls::CalendarColor::Background), ColorToRGB(clWindow));
}

// Under a light palette and a dark one, also one that changes while the calendar shows: the day numbers read on
// the month's ground.
TEST_F(MonthCalendar, DayNumbersStandOutFromTheirGroundUnderALightAndADarkPalette) {
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The cell is moved into the grabbed widget's coordinates and shrunk by one pixel on each
    // side, so the cell edges do not count towards the text contrast.
    const auto contrast = [this](TDateTime date) {
        const QImage shown = calendar->grab().toImage();
        const QRect cell = ui::ToQRect(calendar->Layout().DayRect(date)).translated(calendar->contentsRect().topLeft());
        return testing_env::TextContrast(shown, cell.adjusted(1, 1, -1, -1));
    };
    // Light, dark, then light again: the third pass checks the palette change back while the
    // calendar is still shown.
    for (const bool dark : {false, true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // The dark palette lives only for its pass and is dropped when the optional goes out of
        // scope.
        std::optional<testing_env::ScopedPalette> palette;
        if (dark) palette.emplace(testing_env::DarkPalette());
        // Two days other than the selected 20th must reach a contrast of at least 4.5 against
        // their ground.
        for (const int day : {11, 24}) EXPECT_GE(contrast(EncodeDate(2026, 2, day)), 4.5) << day;
    }
}

TEST_F(MonthCalendar, EveryTextIsWholeAtEachFont) {
    testing_env::AtEachTestFont([this] {
        // A fresh named window and calendar for each font, so each size is laid out from scratch.
        TForm window;
        window.SetName(QStringLiteral("CalendarWindow"));
        auto* shown = new TwwMonthCalendar(&window);
        shown->SetName(QStringLiteral("Calendar"));
        shown->SetBorderStyle(bsSingle);
        window.SetClientWidth(shown->Width());
        window.SetClientHeight(shown->Height());
        EXPECT_EQ(shown->Layout().MonthCount(), 1);
        // The month name in the title must begin at or after the right edge of the previous arrow.
        EXPECT_GE(shown->Layout().TitleMonthRect(0).Left, shown->Layout().PrevArrowRect().Right);
        testing_env::ExpectTextsWhole(window);
    });
}

class MonthCalendarRange : public MonthCalendar {
protected:
    // Multi-select is what enables ranges, drags and Shift extensions in the tests below.
    MonthCalendarRange() { calendar->SetOptions({mdoDayState, mdoMultiSelect}); }

    QPoint DayPoint(TDateTime date) { return Centre(calendar->Layout().DayRect(date), *calendar); }
    // A move with the left button held, as a drag delivers it.
    void DragTo(TDateTime date) {
        // The event's button is NoButton while buttons holds LeftButton, as Qt reports a move
        // during a drag. sendEvent delivers it at once.
        QMouseEvent move(QEvent::MouseMove, DayPoint(date), calendar->mapToGlobal(DayPoint(date)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(calendar, &move);
    }
    void ExpectRange(TDateTime start, TDateTime end) {
        EXPECT_EQ(calendar->RangeStart(), start);
        EXPECT_EQ(calendar->RangeEnd(), end);
    }
};

TEST_F(MonthCalendarRange, SettingTheRangeOrItsEndsStoresWholeDaysInOrder) {
    // The fresh range is today without the 10:30 time, one whole day.
    ExpectRange(EncodeDate(2026, 2, 20), EncodeDate(2026, 2, 20));
    EXPECT_EQ(calendar->MaxSelectCount(), 31);
    // The ends are put in order and the half-day time is dropped.
    calendar->SetSelectionRange(EncodeDate(2026, 2, 25) + 0.5, EncodeDate(2026, 2, 22));
    ExpectRange(EncodeDate(2026, 2, 22), EncodeDate(2026, 2, 25));
    calendar->SetRangeEnd(EncodeDate(2026, 2, 27) + 0.25);
    ExpectRange(EncodeDate(2026, 2, 22), EncodeDate(2026, 2, 27));
    // A start after the end: the two are put in order.
    calendar->SetRangeStart(EncodeDate(2026, 2, 28));
    // A new start of the 28th, after the old end of the 27th, makes the old end the start.
    ExpectRange(EncodeDate(2026, 2, 27), EncodeDate(2026, 2, 28));
    EXPECT_TRUE(calendar->IsDaySelected(EncodeDate(2026, 2, 27)));
    EXPECT_FALSE(calendar->IsDaySelected(EncodeDate(2026, 2, 26)));
    // An end beyond a bound raises and leaves the range.
    calendar->SetMaxDate(EncodeDate(2026, 3, 15));
    calendar->SetMinDate(EncodeDate(2026, 2, 10));
    try {
        calendar->SetRangeEnd(EncodeDate(2026, 3, 16));
        ADD_FAILURE() << "no error";
    } catch (const EDateTimeError& e) {
        EXPECT_EQ(e.Message(), "Date exceeds maximum of 3/15/2026");
    }
    // A start before the 10 February minimum raises too, and the range stays 27 to 28 February.
    EXPECT_THROW(calendar->SetRangeStart(EncodeDate(2026, 2, 9)), EDateTimeError);
    ExpectRange(EncodeDate(2026, 2, 27), EncodeDate(2026, 2, 28));
    // Selecting a date makes it the whole range.
    calendar->SetDate(EncodeDate(2026, 3, 3));
    ExpectRange(EncodeDate(2026, 3, 3), EncodeDate(2026, 3, 3));
    // No programmatic range or date change sends a notice.
    EXPECT_EQ(changes, 0);
}

TEST_F(MonthCalendarRange, ADragSelectsARangeUpToMaxSelectCountAndTellsOfItOnTheRelease) {
    // The press selects the 10th at once and notifies. The drag after it widens the range
    // silently, and the release sends the second notice.
    QTest::mousePress(calendar, Qt::LeftButton, {}, DayPoint(EncodeDate(2026, 2, 10)));
    EXPECT_EQ(DateOf(calendar->Date()), EncodeDate(2026, 2, 10));
    EXPECT_EQ(changes, 1);
    DragTo(EncodeDate(2026, 2, 13));
    ExpectRange(EncodeDate(2026, 2, 10), EncodeDate(2026, 2, 13));
    EXPECT_EQ(changes, 1);
    QTest::mouseRelease(calendar, Qt::LeftButton, {}, DayPoint(EncodeDate(2026, 2, 13)));
    EXPECT_EQ(changes, 2);
    // The pressed day stays the date; the drag only moves the range's far end.
    EXPECT_EQ(DateOf(calendar->Date()), EncodeDate(2026, 2, 10));
    // A drag back before the anchor, no longer than three days.
    calendar->SetMaxSelectCount(3);
    // The press on the 20th is notice 3. Dragging back to the 12th is cut to three days, 20 - 3 +
    // 1 = 18, so the range is 18 to 20. The release is notice 4.
    QTest::mousePress(calendar, Qt::LeftButton, {}, DayPoint(EncodeDate(2026, 2, 20)));
    DragTo(EncodeDate(2026, 2, 12));
    QTest::mouseRelease(calendar, Qt::LeftButton, {}, DayPoint(EncodeDate(2026, 2, 12)));
    ExpectRange(EncodeDate(2026, 2, 18), EncodeDate(2026, 2, 20));
    EXPECT_EQ(changes, 4);
    // Shift and a click extend from the selected date; a plain click on it selects it alone again.
    QTest::mouseClick(calendar, Qt::LeftButton, Qt::ShiftModifier, DayPoint(EncodeDate(2026, 2, 21)));
    ExpectRange(EncodeDate(2026, 2, 20), EncodeDate(2026, 2, 21));
    EXPECT_EQ(changes, 5);
    QTest::mouseClick(calendar, Qt::LeftButton, {}, DayPoint(EncodeDate(2026, 2, 20)));
    ExpectRange(EncodeDate(2026, 2, 20), EncodeDate(2026, 2, 20));
    EXPECT_EQ(changes, 6);
    // A drag stops at a bound.
    calendar->SetMaxSelectCount(31);
    // A drag towards the 27th stops at the 24 February maximum.
    calendar->SetMaxDate(EncodeDate(2026, 2, 24));
    QTest::mousePress(calendar, Qt::LeftButton, {}, DayPoint(EncodeDate(2026, 2, 20)));
    DragTo(EncodeDate(2026, 2, 27));
    QTest::mouseRelease(calendar, Qt::LeftButton, {}, DayPoint(EncodeDate(2026, 2, 27)));
    ExpectRange(EncodeDate(2026, 2, 20), EncodeDate(2026, 2, 24));
}

TEST_F(MonthCalendarRange, ShiftWithTheArrowsMovesTheEndAwayFromTheDateAndPagingWaitsForOneDay) {
    // Each Shift+Right moves only the far end, 20 to 21 to 22, while the date stays the 20th. Left
    // brings the end back to 21, and each key sends a notice.
    QTest::keyClick(calendar, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(calendar, Qt::Key_Right, Qt::ShiftModifier);
    ExpectRange(EncodeDate(2026, 2, 20), EncodeDate(2026, 2, 22));
    QTest::keyClick(calendar, Qt::Key_Left, Qt::ShiftModifier);
    ExpectRange(EncodeDate(2026, 2, 20), EncodeDate(2026, 2, 21));
    EXPECT_EQ(changes, 3);
    // Down seven days from the moving end, then Up back past the date: the date stays one end.
    QTest::keyClick(calendar, Qt::Key_Down, Qt::ShiftModifier);
    ExpectRange(EncodeDate(2026, 2, 20), EncodeDate(2026, 2, 28));
    QTest::keyClick(calendar, Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(calendar, Qt::Key_Up, Qt::ShiftModifier);
    ExpectRange(EncodeDate(2026, 2, 14), EncodeDate(2026, 2, 20));
    EXPECT_EQ(DateOf(calendar->Date()), EncodeDate(2026, 2, 20));
    // A range of several days does not page.
    QTest::keyClick(calendar, Qt::Key_PageDown);
    EXPECT_EQ(DateOf(calendar->Date()), EncodeDate(2026, 2, 20));
    ExpectRange(EncodeDate(2026, 2, 14), EncodeDate(2026, 2, 20));
    // A plain arrow moves the date and selects it alone; now paging works.
    QTest::keyClick(calendar, Qt::Key_Right);
    ExpectRange(EncodeDate(2026, 2, 21), EncodeDate(2026, 2, 21));
    QTest::keyClick(calendar, Qt::Key_PageDown);
    // PageDown from 21 February gives 21 March. The notices come from three keys, then Down, two
    // Ups and Right; the final PageDown makes eight.
    EXPECT_EQ(DateOf(calendar->Date()), EncodeDate(2026, 3, 21));
    EXPECT_EQ(changes, 8);
}

// The press that closes a menu goes no further, wherever it falls.
TEST_F(MonthCalendar, ASecondClickOnTheTitleYearOrADayOnlyClosesTheMenu) {
    // A real exposed window is needed so the pop-up's press can go through the window system.
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ui::ScopedScriptedRunner runner;
    // Builds a handler that presses on the pop-up's own window at the screen position of a
    // calendar point. The press therefore falls outside the menu, where the title year or a day
    // lies.
    const auto pressAt = [this](QPoint calendarPoint) {
        return [this, calendarPoint](CalendarMenuView& view) {
            // Through the window system, as a real press outside a pop-up arrives.
            QTest::mouseClick(view.windowHandle(), Qt::LeftButton, {},
                              view.mapFromGlobal(calendar->mapToGlobal(calendarPoint)));
        };
    };
    const QPoint year = Centre(calendar->Layout().TitleYearRect(0), *calendar);
    const QPoint day = Centre(calendar->Layout().DayRect(EncodeDate(2026, 2, 11)), *calendar);
    // Handlers are used one per showing in order: the first showing is closed by a press on the
    // year, the second by a press on 11 February.
    runner->OnShown<CalendarMenuView>("YearMenu", pressAt(year));
    runner->OnShown<CalendarMenuView>("YearMenu", pressAt(day));
    QTest::mouseClick(calendar, Qt::LeftButton, {}, year);
    QTest::qWait(50);
    // One run only: the press that closed the menu over the year did not reopen it.
    EXPECT_EQ(runner->Runs().size(), 1u);
    QTest::mouseClick(calendar, Qt::LeftButton, {}, year);
    QTest::qWait(50);
    EXPECT_EQ(runner->Runs().size(), 2u);
    // The press on 11 February selected nothing and sent no notice.
    EXPECT_EQ(DateOf(calendar->Date()), EncodeDate(2026, 2, 20));
    EXPECT_EQ(changes, 0);
}

// Under a real X server:  TAVORIN_CALENDAR_SCREENSHOT=/tmp/calendar.png QT_QPA_PLATFORM=xcb xvfb-run -a
//   -s "-screen 0 800x600x24" build/tests/controls/edit/test_controls_edit --gtest_filter='MonthCalendarScreen.*'
TEST(MonthCalendarScreen, Screenshot) {
    // A clock of its own, at midnight, since this test uses no fixture.
    rtl::ScopedService<rtl::Clock, rtl::FakeClock> clock(rtl::ClockSlot(),
                                                         std::make_shared<rtl::FakeClock>(EncodeDate(2026, 2, 20)));
    TForm form;
    auto* calendar = new TwwMonthCalendar(&form);
    calendar->SetBorderStyle(bsSingle);
    calendar->SetMaxDate(EncodeDate(2026, 3, 15));
    calendar->SetDate(EncodeDate(2026, 3, 5));
    calendar->SetLeft(8);
    calendar->SetTop(8);
    form.SetClientWidth(calendar->Width() + 16);
    form.SetClientHeight(calendar->Height() + 16);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Even when shown with a border, the calendar keeps its minimum size.
    EXPECT_EQ(calendar->size(), calendar->MinimumSize());
    const QString path = qEnvironmentVariable("TAVORIN_CALENDAR_SCREENSHOT");
    // Without the environment variable, the test ends after the size check.
    if (path.isEmpty()) return;
    QTest::qWait(200);
    // Grabs the screen area under the form's client origin at the form's size, and fails if the
    // image cannot be saved to the given path.
    const QPoint origin = form.mapToGlobal(QPoint(0, 0));
    ASSERT_TRUE(form.screen()->grabWindow(0, origin.x(), origin.y(), form.width(), form.height()).save(path));
}

}  // namespace
