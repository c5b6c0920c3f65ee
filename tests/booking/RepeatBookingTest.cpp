// The repeat window: its patterns, its lists and checks, and the staged run committed or rolled back whole.
#include "GroupBookingListFixture.h"

#include "booking/GroupBooking.h"
#include "booking/RepeatBooking.h"
#include "controls/edit/DateTimePicker.h"
#include "controls/edit/MonthCalendar.h"
#include "data/bookings/BookingEngine.h"
#include "data/bookings/BookingRecord.h"
#include "data/bookings/WriteTransaction.h"
#include "platform/db/Field.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScreenService.h"
#include "platform/sql/Connection.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Lists.h"
#include "platform/ui/ModalRunner.h"
#include "support/FaultLoop.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"

#include "support/ScopedLocale.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QDir>
#include <QFile>
#include <QTest>

using namespace booking_test;
using bookings_test::At;

namespace {

// Turns a date list into "mmm d yyyy" texts, so that tests compare readable dates, not serial
// numbers.
QStringList DateTexts(const TDvDateTimeList& dates) {
    QStringList texts;
    for (int i = 0; i < dates.Count(); ++i) texts << FormatDateTime(QStringLiteral("mmm d yyyy"), dates.GetItem(i));
    return texts;
}

TDateTime Day(int year, int month, int day) { return EncodeDate(year, month, day); }

// Fixture on BookingEditorTest. The window is owned here and rebuilt by each MakeForm call, so a
// test may call MakeForm more than once, as the loops below do.
class RepeatBookingTest : public BookingEditorTest {
protected:
    std::unique_ptr<TRepeatBookingForm> form;

    // The window as the booking window prepares it for its current Bookings row.
    void MakeForm(TDateTime start, TDateTime end) {
        // The window works on the Bookings table's current row. Tests Locate or Insert that row
        // before calling MakeForm.
        form = std::make_unique<TRepeatBookingForm>(nullptr, data, *sqlData, data.BookingsTable);
        form->Show();
        form->SetStartDate(start);
        form->StartTimePicker->SetTime(TimeOf(start));
        form->EndTimePicker->SetTime(TimeOf(end));
        // Starts from an empty time list, so it holds at most the one entry added below.
        form->TimeListBox->Clear();
        // A same-day booking enters the repeat as one start-to-end entry in the time list. A
        // longer one keeps a single start time and a Duration instead. Example: At(5, 9) to At(6,
        // 9) gives a Duration of 1 day and no list entry.
        form->SameDay = DateOf(start) == DateOf(end);
        if (form->SameDay) {
            form->AddTimeButtonClick();
        } else {
            form->StartTimes.Clear();
            form->StartTimes.Add(TimeOf(start));
            form->Duration = end - start;
        }
    }

    void AddDate(TDateTime date) {
        form->MonthCalendar->SetDate(date);
        form->AddDateButtonClick();
    }

    // Names go straight into the list's items, without going through the window's own picking of
    // resources.
    void AddResources(const QStringList& names) {
        for (const QString& name : names) form->ResourceListBox->Items().Add(name);
    }

    // The rows and status line the results window showed, and the Trans rows while it was shown.
    struct Shown {
        std::vector<QStringList> rows;
        QString status;
        QString staged;
    };

    // Runs OK with a scripted runner. The GroupBookingForm it opens is read (caption plus six
    // sub-items per row, the status line, the staged count) and then answered with Ok or Cancel.
    Shown RunOk(bool accept) {
        Shown shown;
        ui::ScopedScriptedRunner runner;
        runner->OnShown<TGroupBookingForm>(QStringLiteral("GroupBookingForm"), [&](TGroupBookingForm& list) {
            for (int i = 0; i < list.BookingList->ItemCount(); ++i) {
                const TListItem& row = list.BookingList->Item(i);
                QStringList texts{row.Caption()};
                // The six sub-items used below: end at 1, resource at 2, outcome at 4, booking id
                // at 5 and reason at 6, with the start as the caption.
                for (int s = 0; s < 6; ++s) texts << row.SubItem(s);
                shown.rows.push_back(texts);
            }
            shown.status = list.StatusBar->SimpleText();
            // Counted while the run is still open, so it shows what was staged before the answer.
            // The tables are compared after the answer.
            shown.staged = Rows(QStringLiteral("SELECT count(*) FROM Bookings WHERE Trans")).join(',');
            (accept ? list.OkButton : list.CancelButton)->Click();
        });
        form->OkButtonClick();
        return shown;
    }
};

TEST_F(RepeatBookingTest, WeeklyCountsWeeksFromTheFirstDateNotTheCalendar) {
    Open();
    MakeForm(At(7, 9), At(7, 10));  // a Wednesday
    form->WeeklyRadioButton->SetChecked(true);
    form->WeeklyWeeks->SetText("2");
    form->MonCheckBox->SetChecked(true);
    form->WeeklyEndAfterEdit->SetText("4");
    form->WeeklyEndAfterRadioButton->SetChecked(true);
    // Weeks are seven-day blocks from Wednesday Jan 7. Every second block of the four is taken,
    // Jan 7–13 and Jan 21–27, and their Mondays are Jan 12 and Jan 26. A calendar week would have
    // held Monday Jan 5 instead.
    EXPECT_EQ(form->BuildPatternDates(form->Dates), 2);
    EXPECT_EQ(DateTexts(form->Dates), QStringList({"Jan 12 2026", "Jan 26 2026"}));

    // Setting the end date checks the "end on" radio button, which replaces the count of four
    // blocks.
    form->WeeklyEndDate->SetDate(Day(2026, 2, 28));
    EXPECT_TRUE(form->WeeklyEndOnRadioButton->Checked());
    form->WedCheckBox->SetChecked(true);
    form->BuildPatternDates(form->Dates);
    // Adding Wednesday puts Jan 7 itself in, along with the Wednesday of each taken block, up to
    // Feb 28.
    EXPECT_EQ(DateTexts(form->Dates), QStringList({"Jan 7 2026", "Jan 12 2026", "Jan 21 2026", "Jan 26 2026",
                                                   "Feb 4 2026", "Feb 9 2026", "Feb 18 2026", "Feb 23 2026"}));
}

TEST_F(RepeatBookingTest, MonthlyOnADaySomeMonthsLackSaysSoOnce) {
    Open();
    MakeForm(At(5, 9), At(5, 10));
    form->MonthlyRadioButton->SetChecked(true);
    form->MonthlyStartDate->SetDate(Day(2026, 1, 1));
    form->MonthlyDayEdit->SetText("31");
    form->MonthlyMonthEdit->SetText("1");
    form->MonthlyEndAfterEdit->SetText("4");
    EXPECT_TRUE(form->MonthlyDayRadioButton->Checked());
    // Four months from Jan 1 with day 31: February and April have none, so only two dates remain.
    // The warning below is given once, not once for each such month.
    EXPECT_EQ(form->BuildPatternDates(form->Dates), 2);
    EXPECT_EQ(DateTexts(form->Dates), QStringList({"Jan 31 2026", "Mar 31 2026"}));
    EXPECT_EQ(MessageTexts(), std::vector<QString>{"Some months have fewer than 31 days.  These months will not "
                                                   "have any bookings added."});

    // The second Tuesday of every other month, ending on a date.
    form->MonthlyOrdinalComboBox->SetItemIndex(1);
    form->MonthlyKindComboBox->SetItemIndex(5);
    form->MonthlyTheEdit->SetText("2");
    EXPECT_TRUE(form->MonthlyTheRadioButton->Checked());
    // The end date May 12 is itself a second Tuesday and is kept, so the end date is inclusive.
    form->MonthlyEndDate->SetDate(Day(2026, 5, 12));
    form->BuildPatternDates(form->Dates);
    EXPECT_EQ(DateTexts(form->Dates), QStringList({"Jan 13 2026", "Mar 10 2026", "May 12 2026"}));
}

TEST_F(RepeatBookingTest, TheNthDayOfAMonth) {
    const struct {
        const char* ordinal;
        const char* kind;
        TDateTime month;
        TDateTime expected;
    } cases[] = {
        {"last", "weekday", Day(2026, 5, 10), Day(2026, 5, 29)},       // May ends on a Sunday
        {"fourth", "weekend day", Day(2026, 2, 3), Day(2026, 2, 14)},  // February starts on a Sunday
        {"second", "weekend day", Day(2026, 2, 3), Day(2026, 2, 7)},   //
        {"second", "weekend day", Day(2026, 1, 3), Day(2026, 1, 4)},   // January's first is a Saturday
        {"last", "weekend day", Day(2026, 1, 3), Day(2026, 1, 31)},    //
        {"first", "weekday", Day(2026, 2, 20), Day(2026, 2, 2)},       //
        {"third", "weekday", Day(2026, 1, 20), Day(2026, 1, 5)},       //
        {"third", "day", Day(2026, 1, 20), Day(2026, 1, 3)},           //
        {"last", "day", Day(2028, 2, 1), Day(2028, 2, 29)},            //
        {"second", "Tuesday", Day(2026, 1, 30), Day(2026, 1, 13)},     //
        {"First", "thursday", Day(2026, 1, 30), Day(2026, 1, 1)},      // the first day itself
        {"last", "Friday", Day(2026, 1, 2), Day(2026, 1, 30)},         //
        {"last", "Saturday", Day(2026, 1, 2), Day(2026, 1, 31)},       // the last day itself
    };
    // NthDayOfMonth uses only the month of the date given. For example, Feb 20 with "first
    // weekday" gives Feb 2, because Feb 1 is a Sunday. The "First"/"thursday" case shows that
    // names match in any case.
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime("mmm d yyyy", NthDayOfMonth(c.ordinal, c.kind, c.month)),
                  FormatDateTime("mmm d yyyy", c.expected))
            << c.ordinal << ' ' << c.kind;
    EXPECT_EQ(WeekdayNameNumber("SATURDAY"), 7);
    EXPECT_EQ(WeekdayNameNumber("sun"), 0);
    // From Friday Jan 2 the next weekday skips the weekend to Monday Jan 5.
    EXPECT_EQ(NextWeekday(Day(2026, 1, 2)), Day(2026, 1, 5));
}

TEST_F(RepeatBookingTest, DailyPatterns) {
    Open();
    MakeForm(At(1, 9), At(1, 10));  // a Thursday
    form->DailyRadioButton->SetChecked(true);
    form->DailyDaysEdit->SetText("3");
    form->DailyEndAfterEdit->SetText("7");
    form->BuildPatternDates(form->Dates);
    // The count is of days, not dates. Seven days from Thursday Jan 1 are Jan 1–7, and every third
    // of them is Jan 1, 4 and 7.
    EXPECT_EQ(DateTexts(form->Dates), QStringList({"Jan 1 2026", "Jan 4 2026", "Jan 7 2026"}));
    form->DailyWeekdayRadioButton->SetChecked(true);
    form->BuildPatternDates(form->Dates);
    // The same seven days with the weekend, Jan 3 and 4, left out.
    EXPECT_EQ(DateTexts(form->Dates),
              QStringList({"Jan 1 2026", "Jan 2 2026", "Jan 5 2026", "Jan 6 2026", "Jan 7 2026"}));
    form->DailyWeekendRadioButton->SetChecked(true);
    form->BuildPatternDates(form->Dates);
    // Only the weekend days of those seven days.
    EXPECT_EQ(DateTexts(form->Dates), QStringList({"Jan 3 2026", "Jan 4 2026"}));
}

TEST_F(RepeatBookingTest, ACountPastTheLastBookingDayEndsThePatternOnIt) {
    Open();
    MakeForm(At(1, 9), At(1, 10));
    const TDateTime lastDay = Day(9999, 12, 31);
    // Daily: every day to the last one, not a billion dates; a count that ends before it is kept.
    form->DailyRadioButton->SetChecked(true);
    form->DailyEndAfterEdit->SetText("999999999");
    // The count of 999999999 days stops at Dec 31 9999. The result is exactly one date per day
    // from Jan 1 2026 to that day, both ends included.
    EXPECT_EQ(form->BuildPatternDates(form->Dates), int(lastDay - Day(2026, 1, 1)) + 1);
    EXPECT_EQ(form->Dates.GetItem(form->Dates.Count() - 1), lastDay);
    form->DailyEndAfterEdit->SetText("2");
    EXPECT_EQ(form->BuildPatternDates(form->Dates), 2);
    // Weekly: seven times the count no longer overflows into no dates at all.
    form->WeeklyRadioButton->SetChecked(true);
    form->FriCheckBox->SetChecked(true);
    // The largest int as a count of weeks. The stop still lands on Dec 31 9999, which is a Friday.
    form->WeeklyEndAfterEdit->SetText("2147483647");
    ASSERT_GT(form->BuildPatternDates(form->Dates), 0);
    EXPECT_EQ(form->Dates.GetItem(form->Dates.Count() - 1), lastDay);  // a Friday
    // Monthly: the count stops at the last month, and so does an end date in it.
    form->MonthlyRadioButton->SetChecked(true);
    form->MonthlyStartDate->SetDate(Day(2026, 1, 1));
    form->MonthlyDayEdit->SetText("31");
    // The count stops at the last month, whose 31st is the last day.
    form->MonthlyEndAfterEdit->SetText("2147483647");
    ASSERT_GT(form->BuildPatternDates(form->Dates), 0);
    EXPECT_EQ(form->Dates.GetItem(form->Dates.Count() - 1), lastDay);
    // Setting the end date checks the "end on" radio button, so this build ends on the date rather
    // than the count.
    form->MonthlyEndDate->SetDate(lastDay);
    EXPECT_TRUE(form->MonthlyEndOnRadioButton->Checked());
    ASSERT_GT(form->BuildPatternDates(form->Dates), 0);
    EXPECT_EQ(form->Dates.GetItem(form->Dates.Count() - 1), lastDay);
}

TEST_F(RepeatBookingTest, TheNumberBoxesTakeDigitsAndTheEditCommandsOnly) {
    Open();
    MakeForm(At(1, 9), At(1, 10));
    TEdit& count = *form->DailyEndAfterEdit;
    count.SetText(QStringLiteral("12"));
    // Ctrl+A is an edit command the box passes on: it selects the whole text.
    QTest::keyClick(&count, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(count.SelText(), QStringLiteral("12"));
    QTest::keyClicks(&count, QStringLiteral("x5-"));
    // The typed text replaces the selection. Only the digit 5 is kept; 'x' and '-' are rejected.
    EXPECT_EQ(count.Text(), QStringLiteral("5"));
}

TEST_F(RepeatBookingTest, OkChecksItsInputInOrderBeforeAnythingBegins) {
    db->Book(1, At(5, 9), At(5, 10));
    Open();
    const QStringList before = BookingsAndHistory();
    data.BookingsTable.Locate("BookingId", 1000);
    MakeForm(At(5, 9), At(5, 10));
    // Times, resources and dates are each emptied or added in turn. The three OK clicks then give
    // one message each, in that order.
    form->TimeListBox->Clear();
    form->OkButtonClick();
    form->AddTimeButtonClick();
    form->OkButtonClick();
    AddResources({"Room 1"});
    form->DailyRadioButton->SetChecked(true);
    // A count of zero days gives no dates.
    form->DailyEndAfterEdit->SetText("0");
    form->OkButtonClick();
    EXPECT_EQ(MessageTexts(), std::vector<QString>({"No times were specified.", "No resources were specified.",
                                                    "No dates were specified."}));
    // A day step that is not an integer throws out of OkButtonClick, rather than showing a
    // message.
    form->DailyDaysEdit->SetText("1.5");
    try {
        form->OkButtonClick();
        ADD_FAILURE() << "no conversion error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "'1.5' is not a valid integer value");
    }
    form->MonthlyRadioButton->SetChecked(true);
    // Day 0 of a month cannot be made into a date, so it throws.
    form->MonthlyDayEdit->SetText("0");
    EXPECT_THROW(form->OkButtonClick(), EConvertError);
    // The day is made only for a month the pattern takes: with none taken there is no date to make.
    form->MonthlyMonthEdit->SetText("0");
    EXPECT_EQ(form->BuildPatternDates(form->Dates), 0);
    // No check reached a run, so BookingsTrans was never opened and the file is as it was.
    EXPECT_FALSE(data.BookingsTrans.Active);
    EXPECT_EQ(BookingsAndHistory(), before);
}

TEST_F(RepeatBookingTest, ATwentyFourHourUsersTimeEntriesReadBack) {
    Open();
    data.DisplayAs24Hour = true;
    MakeForm(At(5, 9), At(5, 10, 30));
    form->TimeListBox->Clear();
    form->StartTimePicker->SetTime(EncodeTime(14, 0, 0, 0));
    form->EndTimePicker->SetTime(EncodeTime(15, 30, 0, 0));
    // With DisplayAs24Hour the picker shows 24-hour text, with no am/pm.
    EXPECT_EQ(form->StartTimePicker->text(), "14:00");
    form->AddTimeButtonClick();
    EXPECT_EQ(form->TimeListBox->Items().Text(), "14:00 to 15:30\r\n");
    // The list entry is parsed back from its 24-hour text, and the end time read from it is 15:30.
    EXPECT_EQ(form->ParseTimeList(form->StartTimes, form->EndTimes), 1);
    EXPECT_EQ(form->EndTimes.GetItem(0), EncodeTime(15, 30, 0, 0));
    form->EndTimeListDropDown();
    // The end-time list starts half an hour after the 14:00 start.
    EXPECT_EQ(form->EndTimeComboBox->Items()[0], "14:30");
}

TEST_F(RepeatBookingTest, TimeAndDateEntriesStayInOrderOnce) {
    Open();
    MakeForm(At(5, 9), At(5, 10, 30));
    form->StartTimePicker->SetTime(EncodeTime(8, 0, 0, 0));
    form->EndTimePicker->SetTime(EncodeTime(9, 0, 0, 0));
    form->AddTimeButtonClick();
    // The same 8–9 entry added twice is kept once.
    form->AddTimeButtonClick();
    form->StartTimePicker->SetTime(EncodeTime(13, 0, 0, 0));
    form->EndTimePicker->SetTime(EncodeTime(12, 0, 0, 0));
    // 13:00 to 12:00 is refused with a message, and the list is left unchanged.
    form->AddTimeButtonClick();
    EXPECT_EQ(MessageTexts(), std::vector<QString>{"The start time can not come after the end time."});
    // The 9:00 entry from MakeForm and the 8:00 one are kept in start order.
    EXPECT_EQ(form->TimeListBox->Items().Text(), "08:00 am to 09:00 am\r\n09:00 am to 10:30 am\r\n");
    EXPECT_EQ(form->ParseTimeList(form->StartTimes, form->EndTimes), 2);
    EXPECT_EQ(form->EndTimes.GetItem(1), EncodeTime(10, 30, 0, 0));

    // The end-time list: every half hour after the start until midnight.
    form->StartTimePicker->SetTime(EncodeTime(9, 0, 0, 0));
    form->EndTimeListDropDown();
    const TStrings& ends = form->EndTimeComboBox->Items();
    // Half hours from 9:30 up to 23:30: (23:30 − 9:30) / 0:30 + 1 = 29. Midnight is not offered.
    ASSERT_EQ(ends.Count(), 29);
    EXPECT_EQ(ends[0], "9:30 am");
    EXPECT_EQ(ends[28], "11:30 pm");
    EXPECT_EQ(form->EndTimeComboBox->ItemIndex(), 1);
    form->EndTimeComboBox->SetItemIndex(3);
    // Closing the list on index 3 (9:30 + 3 × 0:30) sets the end picker to 11:00.
    form->EndTimeListCloseUp();
    EXPECT_EQ(FormatDateTime("h:mm am/pm", form->EndTimePicker->Time()), "11:00 am");
    form->StartTimePicker->SetTime(EncodeTime(23, 0, 0, 0));
    form->EndTimeListDropDown();
    // A start of 23:00 leaves only 23:30. A start of 23:30 leaves nothing, since midnight is not
    // offered.
    EXPECT_EQ(ends.Count(), 1);
    EXPECT_EQ(form->EndTimeComboBox->ItemIndex(), 0);
    form->StartTimePicker->SetTime(EncodeTime(23, 30, 0, 0));
    form->EndTimeListDropDown();
    EXPECT_EQ(ends.Count(), 0);

    AddDate(Day(2026, 1, 3));
    AddDate(Day(2026, 1, 12));
    AddDate(Day(2026, 1, 5));
    // Sorted as dates: as text "1/12/2026" would come before "1/3/2026".
    EXPECT_EQ(form->DateListBox->Items().Text(), "1/3/2026\r\n1/5/2026\r\n1/12/2026\r\n");

    // Dates the list shows with month names go in order and come back as dates.
    const testing_env::ScopedLocale formats(QLocale::c());
    form->DateListBox->Items().Clear();
    AddDate(Day(2026, 1, 12));
    AddDate(Day(2026, 1, 3));
    AddDate(Day(2026, 2, 1));
    // Also sorted as dates, since as text "1 Feb" would lead. The texts use the C locale's month
    // names.
    EXPECT_EQ(form->DateListBox->Items().Text(), "3 Jan 2026\r\n12 Jan 2026\r\n1 Feb 2026\r\n");
    TDvDateTimeList dates;
    // The month-name texts read back as the same three dates.
    EXPECT_EQ(form->BuildDateListDates(dates), 3);
    EXPECT_EQ(DateTexts(dates), QStringList({"Jan 3 2026", "Jan 12 2026", "Feb 1 2026"}));
}

TEST_F(RepeatBookingTest, ARunListsEveryOutcomeAndCancelLeavesTheTablesAsTheyWere) {
    // A booking over a day on Room 1, repeated on its own date and two more on every room. Room 2 is taken on
    // Jan 12, only managers book the Boardroom, the Annex takes no booking over several days, and February is
    // beyond the 30 days ahead that anyone may book.
    const int original = db->Book(1, At(5, 9), At(6, 9));
    db->Book(2, At(12, 9, 30), At(12, 10, 30));
    db->connection.Execute("UPDATE RanvelGlobal SET BookingRestrictMode = 2, BookingRestrictDaysAhead = 30");
    db->connection.Execute(
        "INSERT INTO Resources (ResourceName, MaxBookDays, BookingRestrictMode, MaxBookDaysRestrict) "
        "VALUES (\"Annex\", 0, 1, True)");
    Open();
    const QStringList before = BookingsAndHistory();
    ASSERT_TRUE(data.BookingsTable.Locate("BookingId", original));
    MakeForm(At(5, 9), At(6, 9));
    // Three dates (Jan 5, Jan 12, Feb 9) on four resources make the twelve rows, ordered by date
    // and then resource name.
    AddDate(Day(2026, 1, 12));
    AddDate(Day(2026, 2, 9));
    AddResources({"Room 1", "Room 2", "Boardroom", "Annex"});

    const Shown cancelled = RunOk(false);
    ASSERT_EQ(cancelled.rows.size(), 12u);
    // 3 bookings (the original, Room 2 on Jan 5, Room 1 on Jan 12) + 1 conflict (Room 2 on Jan 12)
    // + 6 denied (Boardroom three times and all of Feb 9 but the Annex's error-free row) + 2 Annex
    // errors = 12.
    EXPECT_EQ(cancelled.status, "Bookings: 3   Conflicts: 1   Denied: 6   Errors: 2");
    // The two new bookings are staged while the window is shown. The original row is not staged
    // again.
    EXPECT_EQ(cancelled.staged, "2");
    QStringList outcomes;
    for (const QStringList& row : cancelled.rows)
        outcomes << row[2] + ' ' + row[4] + (row[5].isEmpty() ? QString() : QStringLiteral(" #")) +
                        (row[6].isEmpty() ? QString() : QStringLiteral(" ") + row[6]);
    EXPECT_EQ(outcomes,
              QStringList({"Annex Error", "Boardroom Denied Incorrect password", "Room 1 Original #", "Room 2 Ok #",
                           "Annex Error", "Boardroom Denied Incorrect password", "Room 1 Ok #", "Room 2 Conflict #",
                           "Annex Denied Exceeds global days ahead", "Boardroom Denied Incorrect password",
                           "Room 1 Denied Exceeds global days ahead", "Room 2 Denied Exceeds global days ahead"}));
    // The original's row shows its own start and its end on the next day.
    EXPECT_EQ(cancelled.rows[2].mid(0, 2), QStringList({"Jan 5 2026 9:00 am", "Jan 6 2026 9:00 am"}));
    EXPECT_EQ(BookingsAndHistory(), before);
    // A cancelled run leaves no row in the staged-owner table, as well as none in Bookings or
    // History.
    EXPECT_EQ(Rows("SELECT count(*) FROM tavorin_StagedOwner"), QStringList{"0"});
    EXPECT_FALSE(form->BookingsCreated);
    EXPECT_NE(form->ModalResult(), mrOk);
    // The table's cursor is back on the original booking after the run.
    EXPECT_EQ(data.BookingsTable.FieldByName("BookingId").AsInteger(), original);

    const Shown accepted = RunOk(true);
    EXPECT_EQ(accepted.status, cancelled.status);
    EXPECT_TRUE(form->BookingsCreated);
    EXPECT_EQ(form->ModalResult(), mrOk);
    EXPECT_EQ(form->OriginalBookingId, original);
    const QStringList made = Rows(QStringLiteral("SELECT BookingId, ResourceId, Trans FROM Bookings WHERE "
                                                 "GroupBookingId = %1 ORDER BY BookingStart, ResourceId")
                                      .arg(original));
    ASSERT_EQ(made.size(), 3);
    EXPECT_EQ(made[0], QStringLiteral("%1|1|0").arg(original));
    // The new rows take the ids the results window listed. Their Trans flags are cleared once they
    // are kept.
    EXPECT_EQ(made[1], accepted.rows[3][5] + "|2|0");
    EXPECT_EQ(made[2], accepted.rows[6][5] + "|1|0");
    // History gets a code 1 row for each new booking only. The original gets none.
    EXPECT_EQ(Rows("SELECT BookingId, HistoryCode, Trans FROM History ORDER BY BookingId"),
              QStringList({accepted.rows[3][5] + "|1|0", accepted.rows[6][5] + "|1|0"}));
    // Four rows: the booking on Room 2 plus the original and its two new members.
    EXPECT_EQ(Rows("SELECT count(*) FROM Bookings"), QStringList{"4"});
}

// Kept or cancelled, the run's end takes the file's write lock, which another user's write may keep it waiting for:
// the hourglass shows while it writes, and the cursor comes back after.
TEST_F(RepeatBookingTest, TheRunsEndWritesTheFileUnderTheHourglass) {
    const int original = db->Book(1, At(5, 9), At(5, 10));
    Open();
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept);
        ASSERT_TRUE(data.BookingsTable.Locate("BookingId", original));
        MakeForm(At(5, 9), At(5, 10));
        AddDate(Day(2026, 1, 12));
        AddResources({"Room 1"});
        // The screen without windows, which keeps the cursor set last.
        const rtl::ScopedService<rtl::ScreenService> screen(rtl::ScreenServiceSlot(), nullptr);
        // The cursor at each commit of the program's connection once the results are answered.
        std::vector<TCursor> atCommit;
        sqlite3* native = data.ADOConnection.Engine().Native().Handle();
        ui::ScopedScriptedRunner runner;
        runner->OnShown<TGroupBookingForm>(QStringLiteral("GroupBookingForm"), [&](TGroupBookingForm& list) {
            // The hook is set only once the results are shown. It records the cursor at the
            // commits made after the answer, not at the staging before it.
            sqlite3_commit_hook(
                native,
                [](void* cursors) {
                    static_cast<std::vector<TCursor>*>(cursors)->push_back(rtl::CurrentScreenService().Cursor());
                    // Returning 0 lets each commit go ahead. A nonzero return would make SQLite
                    // roll it back.
                    return 0;
                },
                &atCommit);
            (accept ? list.OkButton : list.CancelButton)->Click();
        });
        form->OkButtonClick();
        // Removed before atCommit goes out of scope at the end of the iteration, so later commits
        // do not write to it.
        sqlite3_commit_hook(native, nullptr, nullptr);
        EXPECT_EQ(form->BookingsCreated, accept);
        ASSERT_FALSE(atCommit.empty());
        EXPECT_EQ(atCommit.front(), crHourGlass);
        EXPECT_EQ(rtl::CurrentScreenService().Cursor(), crDefault);
    }
}

// A one-day run with two times of day on two dates: each row shows its own start, and its end as a time.
TEST_F(RepeatBookingTest, AOneDayRunListsTheStartAndEndOfEachTime) {
    const int original = db->Book(1, At(5, 9), At(5, 10));
    Open();
    ASSERT_TRUE(data.BookingsTable.Locate("BookingId", original));
    MakeForm(At(5, 9), At(5, 10));
    // A second time of day besides the 9–10 one MakeForm added.
    form->StartTimePicker->SetTime(EncodeTime(14, 30, 0, 0));
    form->EndTimePicker->SetTime(EncodeTime(16, 0, 0, 0));
    form->AddTimeButtonClick();
    AddDate(Day(2026, 1, 7));
    AddResources({"Room 1"});
    const Shown shown = RunOk(false);
    QStringList times;
    for (const QStringList& row : shown.rows) times << row[0] + " - " + row[1];
    // Rows go by date and then by start time. The end shows as a time only, since each slot ends
    // on its own day.
    EXPECT_EQ(times, QStringList({"Jan 5 2026 9:00 am - 10:00 am", "Jan 5 2026 2:30 pm - 4:00 pm",
                                  "Jan 7 2026 9:00 am - 10:00 am", "Jan 7 2026 2:30 pm - 4:00 pm"}));
}

TEST_F(RepeatBookingTest, TheBookingWindowsUnsavedEditsGoIntoTheSeriesAndStayPending) {
    const int original = db->Book(1, At(5, 9), At(5, 10));
    Open();
    TADOTable& bookings = data.BookingsTable;
    ASSERT_TRUE(bookings.Locate("BookingId", original));
    // The Client change is left unsaved in the table's edit state while the repeat runs.
    bookings.Edit();
    bookings.FieldByName("Client").SetAsString("Jones");
    MakeForm(At(5, 9), At(5, 10));
    AddDate(Day(2026, 1, 6));
    AddResources({"Room 1"});
    const QStringList before = BookingsAndHistory();
    RunOk(false);
    EXPECT_EQ(BookingsAndHistory(), before);
    // Cancelling leaves that edit pending, with its value.
    EXPECT_EQ(bookings.State(), dsEdit);
    EXPECT_EQ(bookings.FieldByName("Client").AsString(), "Jones");

    const Shown shown = RunOk(true);
    ASSERT_EQ(shown.rows.size(), 2u);
    EXPECT_EQ(shown.rows[1][4], "Ok");
    // The new member takes the unsaved Client "Jones". The original row in the file keeps "Smith"
    // and joins the group under its own id.
    EXPECT_EQ(Rows("SELECT BookingId, GroupBookingId, Client FROM Bookings ORDER BY BookingStart"),
              QStringList({QStringLiteral("%1|%1|Smith").arg(original),
                           QStringLiteral("%1|%2|Jones").arg(shown.rows[1][5]).arg(original)}));
    EXPECT_EQ(bookings.State(), dsEdit);
    EXPECT_EQ(bookings.FieldByName("Client").AsString(), "Jones");
    // The pending row shows the new GroupBookingId while still in edit, so saving it keeps the
    // group.
    EXPECT_EQ(bookings.FieldByName("GroupBookingId").AsInteger(), original);
}

TEST_F(RepeatBookingTest, ANewBookingWhoseSeriesFailsComesBack) {
    db->connection.Execute("UPDATE RanvelGlobal SET BookingRestrictMode = 2, BookingRestrictDaysAhead = 30");
    Open();
    const QStringList before = BookingsAndHistory();
    TADOTable& bookings = data.BookingsTable;
    bookings.Insert();
    bookings.FieldByName("ResourceId").SetAsInteger(1);
    // Sixty days past the 30 days ahead that the global rule allows, so the only slot is denied.
    bookings.FieldByName("BookingStart").SetAsDateTime(At(1, 9) + 60);
    bookings.FieldByName("BookingEnd").SetAsDateTime(At(1, 10) + 60);
    bookings.FieldByName("Client").SetAsString("New");
    MakeForm(At(1, 9) + 60, At(1, 10) + 60);
    AddResources({"Room 1"});
    const Shown shown = RunOk(true);
    ASSERT_EQ(shown.rows.size(), 1u);
    EXPECT_EQ(shown.rows[0][4], "Denied");
    EXPECT_EQ(bookings.State(), dsInsert);
    EXPECT_EQ(bookings.FieldByName("Client").AsString(), "New");
    // The insert was never kept, so there is no original id to group under and the row stays in
    // insert state.
    EXPECT_EQ(form->OriginalBookingId, -1);
    bookings.Cancel();
    EXPECT_EQ(BookingsAndHistory(), before);
}

TEST_F(RepeatBookingTest, ANewBookingOverSeveralDaysBecomesTheFirstOfItsSeries) {
    Open();
    TADOTable& bookings = data.BookingsTable;
    bookings.Insert();
    bookings.FieldByName("ResourceId").SetAsInteger(2);
    bookings.FieldByName("BookingStart").SetAsDateTime(At(5, 9));
    bookings.FieldByName("BookingEnd").SetAsDateTime(At(7, 9));
    bookings.FieldByName("Client").SetAsString("New");
    MakeForm(At(5, 9), At(7, 9));
    EXPECT_FALSE(form->SameDay);
    const TDateTime end = form->EndTimePicker->Time();
    // Hiding and showing again lays the window out for SameDay false.
    form->Hide();  // shown again, as the booking window shows it once it has set SameDay
    form->Show();
    // Hiding closed the lists that never dropped down, which chooses nothing.
    EXPECT_EQ(form->ResourceListBox->Items().Count(), 0);
    EXPECT_EQ(form->EndTimePicker->Time(), end);
    EXPECT_FALSE(form->TimesGroup->Visible());
    // With the times group hidden, the resources group moves to the top and the window shrinks to
    // the OK button.
    EXPECT_EQ(form->ResourcesGroup->Top(), 7);
    EXPECT_EQ(form->ClientHeight(), form->OkButton->Top() + form->OkButton->Height() + 14);
    AddDate(Day(2026, 1, 12));
    AddResources({"Room 2"});
    const Shown shown = RunOk(true);
    ASSERT_EQ(shown.rows.size(), 2u);
    EXPECT_EQ(shown.rows[0][0], "Jan 5 2026 9:00 am");
    EXPECT_EQ(shown.rows[0][1], "Jan 7 2026 9:00 am");
    // The inserted booking was saved as the first of the series and now has an id.
    const int first = form->OriginalBookingId;
    EXPECT_GT(first, 0);
    // Both rows have the new id as their group, and the two-day length taken from Duration.
    EXPECT_EQ(Rows("SELECT GroupBookingId, Client, BookingEnd - BookingStart FROM Bookings"),
              QStringList({QStringLiteral("%1|New|2").arg(first), QStringLiteral("%1|New|2").arg(first)}));
}

// A disk error at any point of an accepted run leaves nothing staged behind for others to meet, and every booking
// written with its History row. A slot that meets the error during staging is listed as an error and the others
// go on, so the series may be written without it; an error in the commit writes none of it. A cancelled run
// writes nothing: when its staged rows cannot be taken out at once, the program's next save takes them out, and
// nothing else.
TEST_F(RepeatBookingTest, ADiskErrorAnywhereInARunLeavesNoneOrAllAndNothingStagedAfterTheNextSave) {
    const int original = db->Book(1, At(5, 9), At(5, 10));
    // Closes the fixture's connection, so that each try below works on its own copy of the file.
    db.reset();
    const QString file = QDir(testing_env::TempDir()).filePath(QStringLiteral("faults.tvd"));
    std::unique_ptr<TData> module;
    std::unique_ptr<TSQLData> lookups;
    std::unique_ptr<TRepeatBookingForm> window;
    // Closes in this order because the window holds both the module and the lookups, and the
    // lookups hold the module.
    const auto close = [&] {
        window.reset();
        lookups.reset();
        module.reset();
    };
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accepted" : "cancelled");
        const auto run = [&] {
            window = std::make_unique<TRepeatBookingForm>(nullptr, *module, *lookups, module->BookingsTable);
            window->Show();
            window->SetStartDate(At(5, 9));
            window->StartTimePicker->SetTime(EncodeTime(9, 0, 0, 0));
            window->EndTimePicker->SetTime(EncodeTime(10, 0, 0, 0));
            window->TimeListBox->Clear();
            window->AddTimeButtonClick();
            window->MonthCalendar->SetDate(Day(2026, 1, 6));
            window->AddDateButtonClick();
            window->ResourceListBox->Items().Add("Room 1");
            window->ResourceListBox->Items().Add("Room 2");
            ui::ScopedScriptedRunner runner;
            runner->Answer(QStringLiteral("GroupBookingForm"), accept ? mrOk : mrCancel);
            window->OkButtonClick();
        };
        const auto prepare = [&] {
            // A fresh copy of the file and fresh objects for each try, so that no earlier partial
            // run carries over.
            close();
            QFile::remove(file);
            ASSERT_TRUE(QFile::copy(bookings_test::DatabasePath(), file));
            module = std::make_unique<TData>();
            ASSERT_TRUE(module->ConnectDatabase(file, {}));
            module->AdministratorMode = false;
            lookups = std::make_unique<TSQLData>(*module);
            ASSERT_TRUE(module->BookingsTable.Locate("BookingId", original));
        };
        prepare();
        const QStringList before = BookingsAndHistory(file);
        run();
        const QStringList after = BookingsAndHistory(file);
        // Two resources on Jan 5 and Jan 6 give four slots. The original fills one, so three
        // bookings and three History rows are added.
        ASSERT_EQ(after.size(), before.size() + (accept ? 3 + 3 : 0));
        int failures = 0, none = 0;
        testing_env::LoopOverFaults(prepare, run, [&](int n) {
            ++failures;
            SCOPED_TRACE("fault " + std::to_string(n));
            // The program's next save.
            module->Engine().BeginSave()->Commit();
            // A separate connection reads the file as another user would meet it.
            const sql::Connection engine(sql::ConnectOptions{file, {}});
            const auto count = [&engine](const QString& sql) { return engine.Native().QueryValue(sql).toInt(); };
            EXPECT_EQ(count("SELECT count(*) FROM Bookings WHERE Trans <> 0"), 0);
            EXPECT_EQ(count("SELECT count(*) FROM History WHERE Trans <> 0"), 0);
            const int made = count(QStringLiteral("SELECT count(*) FROM Bookings WHERE BookingId <> %1").arg(original));
            // Every new booking has exactly one History row, and only the original has none.
            EXPECT_EQ(count("SELECT count(*) FROM History"), made);
            EXPECT_EQ(count("SELECT count(*) FROM Bookings WHERE BookingId NOT IN (SELECT BookingId FROM History)"), 1);
            // The original joins the group only when at least one member was written.
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Bookings WHERE GroupBookingId = %1").arg(original)),
                      made > 0 ? made + 1 : 0);
            if (made == 0) {
                ++none;
                EXPECT_EQ(BookingsAndHistory(file), before);
            }
            if (!accept) {
                EXPECT_EQ(made, 0);
            }
            testing_env::Messages().Clear();
        });
        close();
        // At least one error left the file exactly as before.
        EXPECT_GT(none, 0);
        if (accept) {
            // Some errors during staging still wrote part or all of the series, so not every
            // failure wrote nothing.
            EXPECT_GT(failures, none);
        }
    }
}

TEST_F(RepeatBookingTest, TheWindowShowsItsTextsWholeAtEachFont) {
    Open();
    testing_env::AtEachTestFont([&] {
        MakeForm(At(5, 9), At(5, 10));
        for (TRadioButton* pattern :
             {form->DatesRadioButton, form->DailyRadioButton, form->WeeklyRadioButton, form->MonthlyRadioButton}) {
            pattern->SetChecked(true);
            testing_env::ExpectTextsWhole(*form);
        }
        // The window is destroyed at each font, so the next font's MakeForm builds it from
        // scratch.
        form.reset();
    });
}

}  // namespace
