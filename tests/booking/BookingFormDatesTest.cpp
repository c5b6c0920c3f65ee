// Date and time entry in the booking window: the half-hour lists, the all-day box and the end date rules.
#include "BookingFormFixture.h"

#include "controls/edit/DateTimePicker.h"
#include "controls/edit/WwDBComboBox.h"
#include "controls/edit/WwPopupListbox.h"
#include "platform/ui/Buttons.h"
#include "support/TextFit.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QScrollBar>
#include <QTest>

using namespace booking_form_test;

namespace {

// Copies the combo's item texts into one list, so that a test can check its size, its first and
// last entries or a given index in one value; the tests read it only after DropDown.
QStringList Items(TwwDBComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.Items().Count(); ++i) items << combo.Items()[i];
    return items;
}

}  // namespace

// Whole hours drop the decimal ("(1 hour)", "(2 hours)"), half hours keep ".5", and a time under
// an hour is given in minutes; 870 minutes is 14.5 × 60, which reads "(14.5 hours)".
TEST_F(BookingFormTest, DurationTexts) {
    const std::pair<int, const char*> cases[] = {
        {30, "(30 minutes)"}, {60, "(1 hour)"}, {90, "(1.5 hours)"}, {120, "(2 hours)"}, {870, "(14.5 hours)"}};
    for (const auto& [minutes, text] : cases) EXPECT_EQ(TBookingForm::FormatDurationText(minutes), QLatin1String(text));
}

// The booking runs from 9:00 to 10:00. The end list starts half an hour after the start, at 9:30,
// and runs to 11:30 pm: 14 hours make 28 half-hour steps, so there are 29 entries. Each entry is
// the time, two spaces and the length from the start. Index 1 is 10:00, the current end.
TEST_F(BookingFormTest, TheEndListOfAOneDayBookingCountsHalfHoursFromTheStart) {
    other->Book(1001, 1, Jan(5, 9), Jan(5, 10));
    OpenBooking(1001);
    form->EndTimeComboBox->DropDown();
    const QStringList items = Items(*form->EndTimeComboBox);
    ASSERT_EQ(items.size(), 29);
    EXPECT_EQ(items.first(), QStringLiteral("9:30 am  (30 minutes)"));
    EXPECT_EQ(items[1], QStringLiteral("10:00 am  (1 hour)"));
    EXPECT_EQ(items.last(), QStringLiteral("11:30 pm  (14.5 hours)"));
    EXPECT_EQ(form->EndTimeComboBox->ItemIndex(), 1);
    // CloseUp(false) leaves the list without taking the highlighted entry, so the end is still
    // 10:00 when the next step starts.
    form->EndTimeComboBox->CloseUp(false);

    // Choosing the fourth entry ends the booking two hours after its start.
    form->EndTimeComboBox->DropDown();
    // Index 3 is 9:30 plus 3 × 30 minutes, which is 11:00, two hours after the 9:00 start.
    // CloseUp(true) takes that entry and marks the window Edited.
    form->EndTimeComboBox->ListBox()->SetItemIndex(3);
    form->EndTimeComboBox->CloseUp(true);
    EXPECT_NEAR(End(), Jan(5, 11), OneMillisecond);
    EXPECT_TRUE(form->Edited);

    // The start list has every half hour and starts on the start time.
    form->StartTimeComboBox->DropDown();
    // 24 hours make 48 half hours, starting at 12:00 am. Start entries keep the two spaces but
    // carry no length. Index 18 is 18 × 30 minutes, which is 9:00, the start; index 20 is 10:00.
    EXPECT_EQ(Items(*form->StartTimeComboBox).size(), 48);
    EXPECT_EQ(Items(*form->StartTimeComboBox).first(), QStringLiteral("12:00 am  "));
    EXPECT_EQ(form->StartTimeComboBox->ItemIndex(), 18);
    form->StartTimeComboBox->ListBox()->SetItemIndex(20);
    form->StartTimeComboBox->CloseUp(true);
    EXPECT_NEAR(Start(), Jan(5, 10), OneMillisecond);
}

// A start at midnight gives the end list its widest entry. At each font the window is rebuilt with
// form.reset and Open, so its lists are sized for that font. Each list must be at least as wide as
// its widest item's size hint and show no horizontal scroll bar. The combo's objectName names the
// list that fails.
TEST_F(BookingFormTest, TheTimeListsShowTheirWidestEntryWholeWithoutScrollingSidewaysAtEachFont) {
    // Starting at midnight, the end list runs to its longest entry, "11:30 pm  (23.5 hours)".
    other->Book(1001, 1, Jan(5, 0), Jan(5, 1));
    testing_env::AtEachTestFont([this] {
        form.reset();
        Open();
        OpenBooking(1001);
        for (TwwDBComboBox* combo : {form->EndTimeComboBox, form->StartTimeComboBox}) {
            combo->DropDown();
            QListWidget& list = *combo->ListBox();
            // Lets the dropped-down list lay itself out before its viewport width is measured.
            QApplication::processEvents();
            EXPECT_GE(list.viewport()->width(), list.sizeHintForColumn(0)) << combo->objectName().toStdString();
            EXPECT_FALSE(list.horizontalScrollBar()->isVisible()) << combo->objectName().toStdString();
            combo->CloseUp(false);
        }
        // Each font's pass ends with Cancel, so that the next pass's form.reset drops a window
        // that is no longer editing.
        form->CancelButtonClick();
    });
}

// A start at 23:30 leaves no half hour on that day after the start, so the end list is empty and
// nothing is selected (-1); CloseUp(true) then keeps the 23:45 end. Booking 1002 runs from Jan 5
// to Jan 7, and its end list is every half hour of a day, with no lengths.
TEST_F(BookingFormTest, TheEndListIsEmptyAfterHalfPastElevenAndPlainOverSeveralDays) {
    other->Book(1001, 1, Jan(5, 23, 30), Jan(5, 23, 45));
    other->Book(1002, 1, Jan(5, 9), Jan(7, 10));
    OpenBooking(1001);
    form->EndTimeComboBox->DropDown();
    EXPECT_TRUE(Items(*form->EndTimeComboBox).isEmpty());
    EXPECT_EQ(form->EndTimeComboBox->ItemIndex(), -1);
    form->EndTimeComboBox->CloseUp(true);
    EXPECT_NEAR(End(), Jan(5, 23, 45), OneMillisecond);

    // LocateBooking followed by Init moves the open window to another booking without showing it
    // again.
    ASSERT_TRUE(form->LocateBooking(1002));
    form->Init();
    form->EndTimeComboBox->DropDown();
    const QStringList items = Items(*form->EndTimeComboBox);
    ASSERT_EQ(items.size(), 48);
    EXPECT_EQ(items.last(), QStringLiteral("11:30 pm  "));
    EXPECT_EQ(form->EndTimeComboBox->ItemIndex(), 18);
    // Index 21 is 21 × 30 minutes after midnight, which is 10:30; the end keeps its own date, Jan
    // 7.
    form->EndTimeComboBox->ListBox()->SetItemIndex(21);
    form->EndTimeComboBox->CloseUp(true);
    EXPECT_NEAR(End(), Jan(7, 10, 30), OneMillisecond);
}

// For a one-day booking and one from Jan 5 to Jan 7, checking All day puts the start at midnight
// of its day and the end at the midnight after the last day (Jan 6, Jan 8). The phantom end date
// shows the last day itself (Jan 5, Jan 7) and is hidden only when that day is the start's.
// Unchecking keeps the start at midnight and sets the end to 23:59 of the last day.
TEST_F(BookingFormTest, AllDayTogglesTheTimesAndShowsTheLastDay) {
    struct Case {
        TDateTime start, end;
        TDateTime allDayStart, allDayEnd, lastDay, uncheckedEnd;
    } const cases[] = {
        {Jan(5, 9), Jan(5, 10), Jan(5), Jan(6), Jan(5), Jan(5, 23, 59)},
        {Jan(5, 9), Jan(7, 10), Jan(5), Jan(8), Jan(7), Jan(7, 23, 59)},
    };
    // Each case stores a booking under a new id, and SCOPED_TRACE names that id when an
    // expectation fails.
    int id = 1001;
    for (const Case& c : cases) {
        SCOPED_TRACE(id);
        other->Book(id, 1, c.start, c.end);
        OpenBooking(id++);
        form->AllDayCheckBox->SetChecked(true);
        EXPECT_NEAR(Start(), c.allDayStart, OneMillisecond);
        EXPECT_NEAR(End(), c.allDayEnd, OneMillisecond);
        EXPECT_DOUBLE_EQ(DateOf(form->PhantomEndDatePicker->Date()), c.lastDay);
        EXPECT_TRUE(form->EndTimePicker->isHidden());
        EXPECT_TRUE(form->EndDatePicker->isHidden());
        EXPECT_EQ(form->PhantomEndDatePicker->isHidden(), c.lastDay == DateOf(c.start));
        EXPECT_TRUE(form->Edited);
        form->AllDayCheckBox->SetChecked(false);
        EXPECT_NEAR(Start(), c.allDayStart, OneMillisecond);
        EXPECT_NEAR(End(), c.uncheckedEnd, OneMillisecond);
        EXPECT_FALSE(form->EndTimePicker->isHidden());
        // Cancel drops the all-day edit from the table before the next case opens its booking.
        Bookings().Cancel();
    }
}

// A one-day booking keeps its length when its start date is typed: moving 9:00 on Jan 5 to 9:00 on
// Jan 8 puts the end at 10:00 on Jan 8. While the end date is hidden, ToDateButton shows.
TEST_F(BookingFormTest, MovingTheStartDateOfAOneDayBookingMovesItsEnd) {
    other->Book(1001, 1, Jan(5, 9), Jan(5, 10));
    other->Book(1002, 1, Jan(5, 9), Jan(7, 10));
    OpenBooking(1001);
    EXPECT_FALSE(form->ToDateButton->isHidden());
    Type("BookingStart", Jan(8, 9));
    EXPECT_NEAR(End(), Jan(8, 10), OneMillisecond);
    // Dropping this edit lets booking 1002 be opened from its stored values.
    Bookings().Cancel();

    // A shown end date stays unless the start passes it; then the start follows a moved end.
    ASSERT_TRUE(form->LocateBooking(1002));
    // Booking 1002 ends on Jan 7, so its end date picker shows. A start on Jan 6 stays before that
    // end, so the end is kept. A start of Jan 9 9:00 passes the end, which moves to Jan 9 and
    // keeps its 10:00. An end of Jan 4 12:00 is then before the start, so the start moves to Jan
    // 4, keeps its 9:00 and a message names the new date in m/d/yyyy form.
    form->Init();
    EXPECT_FALSE(form->EndDatePicker->isHidden());
    EXPECT_TRUE(form->ToDateButton->isHidden());
    Type("BookingStart", Jan(6, 9));
    EXPECT_NEAR(End(), Jan(7, 10), OneMillisecond);
    Type("BookingStart", Jan(9, 9));
    EXPECT_NEAR(End(), Jan(9, 10), OneMillisecond);
    Type("BookingEnd", Jan(4, 12));
    EXPECT_NEAR(Start(), Jan(4, 9), OneMillisecond);
    EXPECT_EQ(Shown(), std::vector<QString>{QStringLiteral(
                           "The start date was moved to 1/4/2026, as the booking cannot end before it starts.")});
}

TEST_F(BookingFormTest, AnEndDateBeingTypedMovesNoStartAndTheStartFollowsACompleteEndVisibly) {
    // A new booking from Jan 5 9:00 to Jan 7 10:00 is opened, so the end date picker shows and can
    // take keys.
    OpenNew(Jan(5, 9), Jan(7, 10));
    TwwDBDateTimePicker* end = form->EndDatePicker;
    ASSERT_FALSE(end->isHidden());
    end->SetFocus();
    QApplication::processEvents();
    const auto movedTo = [](const char* date) {
        return std::vector<QString>{
            QStringLiteral("The start date was moved to %1, as the booking cannot end before it starts.").arg(date)};
    };
    // A day begun is shown as the day it may become ("Jan 1 2026") but moves nothing until the part is left.
    QTest::keyClick(end, Qt::Key_Right);
    // The first Right steps to the day part. "1" begins the day, and the text already shows Jan 1,
    // while the start stays on Jan 5.
    QTest::keyClick(end, Qt::Key_1);
    EXPECT_TRUE(end->EntryInProgress());
    EXPECT_EQ(end->text(), "Jan 1 2026");
    EXPECT_NEAR(Start(), Jan(5, 9), OneMillisecond);
    // Leaving the day part with Right completes the end as Jan 1 10:00. That is before the Jan 5
    // start, so the start moves to Jan 1 and keeps its 9:00.
    QTest::keyClick(end, Qt::Key_Right);
    EXPECT_NEAR(Start(), Jan(1, 9), OneMillisecond);
    EXPECT_EQ(Shown(), movedTo("1/1/2026"));
    // Clears the messages, so that the next Shown() holds only what the year entry causes.
    testing_env::Messages().Clear();

    // "2" is the beginning of a year, not the year 2002: the start stays.
    ASSERT_EQ(end->selectedText(), "2026");
    // "2" and then "0" keep the entry in progress and leave the start alone.
    QTest::keyClick(end, Qt::Key_2);
    EXPECT_TRUE(end->EntryInProgress());
    EXPECT_NEAR(Start(), Jan(1, 9), OneMillisecond);
    QTest::keyClick(end, Qt::Key_0);
    EXPECT_NEAR(Start(), Jan(1, 9), OneMillisecond);
    // Left with the year begun: the year is 2020, before the start, which now follows and says so.
    QTest::keyClick(end, Qt::Key_Left);
    EXPECT_FALSE(end->EntryInProgress());
    EXPECT_NEAR(Start(), EncodeDateTime(2020, 1, 1, 9, 0, 0, 0), OneMillisecond);
    EXPECT_EQ(Shown(), movedTo("1/1/2020"));
    testing_env::Messages().Clear();

    // A year typed whole after the start moves nothing.
    QTest::keyClick(end, Qt::Key_Right);
    // Right returns to the year part, "2028" is typed in full and Tab leaves the picker. The end,
    // Jan 1 2028 10:00, falls after the 2020 start, so nothing else moves and no message shows.
    QTest::keyClicks(end, "2028");
    QTest::keyClick(end, Qt::Key_Tab);
    EXPECT_NEAR(End(), EncodeDateTime(2028, 1, 1, 10, 0, 0, 0), OneMillisecond);
    EXPECT_NEAR(Start(), EncodeDateTime(2020, 1, 1, 9, 0, 0, 0), OneMillisecond);
    EXPECT_TRUE(Shown().empty());
}

// AlwaysShowEndDate is set after Open has made the data module but before OpenBooking, whose Show
// runs Init. The one-day booking then shows its end date picker and hides ToDateButton.
TEST_F(BookingFormTest, AlwaysShowEndDateShowsTheEndOfAOneDayBooking) {
    other->Book(1001, 1, Jan(5, 9), Jan(5, 10));
    Open();
    data->AlwaysShowEndDate = true;
    OpenBooking(1001);
    EXPECT_FALSE(form->EndDatePicker->isHidden());
    EXPECT_TRUE(form->ToDateButton->isHidden());
}
