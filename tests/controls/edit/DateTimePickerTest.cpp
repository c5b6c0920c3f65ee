// The date/time picker on a form: a date picker and a time picker on one column of a real database file,
// the setters' bounds, paste, a null field, the button and clicks on parts.
#include "BoundEditFixture.h"

#include "controls/edit/DatePickerPairs.h"
#include "controls/edit/DateTimePicker.h"
#include "controls/edit/PopupCalendar.h"
#include "controls/edit/WwComboButton.h"

#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Form.h"
#include "support/DarkPalette.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QScreen>
#include <QTest>
#include <optional>

#include <gtest/gtest.h>

namespace {

// Same as At in the editor tests: a date and time with seconds and milliseconds at zero.
TDateTime PickerAt(int y, int mo, int d, int h = 0, int mi = 0) { return EncodeDateTime(y, mo, d, h, mi, 0, 0); }

// Two pickers bound to the same DueDate column of the fixture's query, with the clock fixed at 20
// February 2026, 10:30; form, other, connection, query and source come from
// controls_test::BoundEditTest.
class BoundPickers : public controls_test::BoundEditTest {
protected:
    rtl::ScopedService<rtl::Clock, rtl::FakeClock> clock{
        rtl::ClockSlot(), std::make_shared<rtl::FakeClock>(PickerAt(2026, 2, 20, 10, 30))};
    TwwDBDateTimePicker* datePicker = new TwwDBDateTimePicker(&form);
    TwwDBDateTimePicker* timePicker = new TwwDBDateTimePicker(&form);

    // The data is changed first, then the query is reopened so it reads both rows before the
    // pickers bind to it; the display formats set after binding decide which half of the column
    // each picker edits.
    void SetUp() override {
        // The first task is due at half past nine; the second has no due date.
        connection.Execute("UPDATE Tasks SET DueDate = #2/20/2026 9:30 am#");
        connection.Execute("INSERT INTO Tasks (Subject) VALUES (\"Order paper\")");
        query.Close();
        query.Open();
        datePicker->SetBounds(10, 10, 120, 21);
        timePicker->SetBounds(140, 10, 100, 21);
        other->SetBounds(10, 40, 100, 21);
        for (TwwDBDateTimePicker* picker : {datePicker, timePicker}) {
            picker->SetDataSource(&source);
            picker->SetDataField("DueDate");
        }
        datePicker->SetDisplayFormat("mmm d yyyy");
        timePicker->SetDisplayFormat("h:mm am/pm");
        ShowForm();
    }

    // Events are processed so focus-in and focus-out handlers have run before the next check;
    // leaving a picker is what writes it to the field.
    void Focus(TControl* control) {
        control->SetFocus();
        QApplication::processEvents();
    }
};

// A date picker shows the date with a calendar button, and a time picker shows the time with none.
// Typing '2' into the day is taken when focus moves and writes 2 February while the time stays at
// 9:30. Up then moves the hour from 9 to 10, and P on the third part turns it to 22:30, which is
// written on leaving and then stored by Post.
TEST_F(BoundPickers, EachPickerOfAPairEditsOnlyItsHalfOfTheColumn) {
    EXPECT_EQ(datePicker->text(), "Feb 20 2026");
    EXPECT_EQ(timePicker->text(), "9:30 am");
    EXPECT_TRUE(datePicker->ShowsDateOnly());
    EXPECT_TRUE(timePicker->IsTimeOnly());
    EXPECT_TRUE(datePicker->Button().isVisible());
    EXPECT_FALSE(timePicker->Button().isVisible());

    Focus(datePicker);
    EXPECT_EQ(datePicker->selectedText(), "Feb 20 2026");
    QTest::keyClick(datePicker, Qt::Key_Right);
    EXPECT_EQ(datePicker->CurrentPart(), 2);
    EXPECT_EQ(datePicker->selectedText(), "20");
    QTest::keyClick(datePicker, Qt::Key_2);
    EXPECT_EQ(datePicker->text(), "Feb 2 2026");
    EXPECT_NEAR(datePicker->Time(), EncodeTime(9, 30, 0, 0), OneSecond);
    Focus(timePicker);
    EXPECT_EQ(query.State(), dsEdit);
    EXPECT_NEAR(query.FieldByName("DueDate").AsDateTime(), PickerAt(2026, 2, 2, 9, 30), OneSecond);
    EXPECT_EQ(timePicker->text(), "9:30 am");

    QTest::keyClick(timePicker, Qt::Key_Up);
    EXPECT_EQ(timePicker->text(), "10:30 am");
    QTest::keyClick(timePicker, Qt::Key_Right);
    QTest::keyClick(timePicker, Qt::Key_Right);
    QTest::keyClick(timePicker, Qt::Key_P);
    EXPECT_EQ(timePicker->text(), "10:30 pm");
    Focus(other);
    EXPECT_NEAR(query.FieldByName("DueDate").AsDateTime(), PickerAt(2026, 2, 2, 22, 30), OneSecond);
    EXPECT_EQ(datePicker->text(), "Feb 2 2026");
    query.Post();
    EXPECT_NEAR(Stored("DueDate").toDouble(), PickerAt(2026, 2, 2, 22, 30), OneSecond);
}

// The second row's null field shows nothing in either picker. The first key starts the date picker
// on today, 20 February, at midnight, because a date picker carries no time, and Cancel brings
// back the null.
TEST_F(BoundPickers, ANullFieldShowsNothingAndTheFirstKeyStartsToday) {
    query.Next();
    EXPECT_EQ(datePicker->text(), "");
    EXPECT_EQ(timePicker->text(), "");
    Focus(datePicker);
    QTest::keyClick(datePicker, Qt::Key_Right);
    EXPECT_EQ(datePicker->text(), "Feb 20 2026");
    EXPECT_EQ(datePicker->CurrentPart(), 2);
    Focus(other);
    EXPECT_EQ(query.FieldByName("DueDate").AsDateTime(), PickerAt(2026, 2, 20));
    query.Cancel();
    EXPECT_EQ(datePicker->text(), "");
    EXPECT_TRUE(query.FieldByName("DueDate").IsNull());
}

// Escape throws away the day stepped from 20 to 21, clears Modified and returns to the first part.
TEST_F(BoundPickers, EscapeReloadsTheField) {
    Focus(datePicker);
    QTest::keyClick(datePicker, Qt::Key_Right);
    QTest::keyClick(datePicker, Qt::Key_Up);
    EXPECT_EQ(datePicker->text(), "Feb 21 2026");
    QTest::keyClick(datePicker, Qt::Key_Escape);
    EXPECT_EQ(datePicker->text(), "Feb 20 2026");
    EXPECT_FALSE(datePicker->Modified());
    EXPECT_EQ(datePicker->CurrentPart(), 1);
}

// Keys are dropped before they can edit, so the query never enters edit state.
TEST_F(BoundPickers, AReadOnlyPickerDropsItsKeys) {
    datePicker->SetReadOnly(true);
    Focus(datePicker);
    QTest::keyClick(datePicker, Qt::Key_Up);
    QTest::keyClick(datePicker, Qt::Key_5);
    EXPECT_EQ(datePicker->text(), "Feb 20 2026");
    EXPECT_EQ(query.State(), dsBrowse);
}

// The x positions are measured with the picker's font from TextLeft: the width of "Feb 20 20"
// lands inside "2026", and the width of "F" lands inside "Feb".
TEST_F(BoundPickers, AClickSelectsThePartUnderIt) {
    Focus(datePicker);
    const QFontMetrics metrics(datePicker->font());
    // The middle of the year: right of "Feb 20 20".
    const int left = datePicker->TextLeft();
    QTest::mouseClick(datePicker, Qt::LeftButton, {}, QPoint(left + metrics.horizontalAdvance("Feb 20 20"), 10));
    EXPECT_EQ(datePicker->CurrentPart(), 3);
    EXPECT_EQ(datePicker->selectedText(), "2026");
    QTest::mouseClick(datePicker, Qt::LeftButton, {}, QPoint(left + metrics.horizontalAdvance("F"), 10));
    EXPECT_EQ(datePicker->CurrentPart(), 1);
    EXPECT_EQ(datePicker->selectedText(), "Feb");
}

// Text typed after a click on the year is read as a whole date when focus leaves: "12 Jan 2027" is
// accepted with no message and keeps 9:30. "12 Foo" is refused with a message ending in a period,
// the column keeps 12 January, and the picker shows it again.
TEST_F(BoundPickers, AWholeDateTypedAfterAClickOnAPartIsReadWholeOrRefused) {
    Focus(datePicker);
    const QFontMetrics metrics(datePicker->font());
    const int left = datePicker->TextLeft();
    const auto clickYear = [&] {
        QTest::mouseClick(datePicker, Qt::LeftButton, {}, QPoint(left + metrics.horizontalAdvance("Feb 20 20"), 10));
    };
    clickYear();
    QTest::keyClicks(datePicker, "12 Jan 2027");
    Focus(timePicker);
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
    EXPECT_NEAR(query.FieldByName("DueDate").AsDateTime(), PickerAt(2027, 1, 12, 9, 30), OneSecond);
    EXPECT_EQ(datePicker->text(), "Jan 12 2027");
    EXPECT_EQ(timePicker->text(), "9:30 am");

    // Text that is no date is refused with a message when the picker is left; the column keeps its value.
    Focus(datePicker);
    clickYear();
    QTest::keyClicks(datePicker, "12 Foo");
    Focus(timePicker);
    EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{QStringLiteral("'12 Foo' is not a valid date.")});
    EXPECT_NEAR(query.FieldByName("DueDate").AsDateTime(), PickerAt(2027, 1, 12, 9, 30), OneSecond);
    EXPECT_EQ(datePicker->text(), "Jan 12 2027");
}

// A picker with no data source on its own form, with the clock fixed at 20 February 2026, 10:30.
class UnboundPicker : public ::testing::Test {
protected:
    rtl::ScopedService<rtl::Clock, rtl::FakeClock> clock{
        rtl::ClockSlot(), std::make_shared<rtl::FakeClock>(PickerAt(2026, 2, 20, 10, 30))};
    TForm form;
    TwwDBDateTimePicker* picker = new TwwDBDateTimePicker(&form);
};

// Each picker's OnChange calls KeepDatesInOrder, and the flag tells which of the pair changed.
// Typing '2' into last's year leaves a pending entry, so picker stays on 20 February 2026; "025"
// completes 2025, making last 1 March 2025, before the first date, so picker is moved to that same
// date.
TEST_F(UnboundPicker, APairKeepsInOrderOnlyOnceTheChangedDateIsWhole) {
    TwwDBDateTimePicker* last = new TwwDBDateTimePicker(&form);
    for (TwwDBDateTimePicker* each : {picker, last}) {
        each->SetUnboundDataType(wwDTEdtDate);
        each->SetDisplayFormat("mmm d yyyy");
    }
    picker->SetDate(PickerAt(2026, 2, 20));
    last->SetDate(PickerAt(2026, 3, 1));
    picker->OnChange = [&](QObject*) { controls::KeepDatesInOrder(*picker, *last, true); };
    last->OnChange = [&](QObject*) { controls::KeepDatesInOrder(*picker, *last, false); };
    form.Show();
    last->SetFocus();
    QApplication::processEvents();
    QTest::keyClick(last, Qt::Key_Left);
    QTest::keyClick(last, Qt::Key_Right);
    QTest::keyClick(last, Qt::Key_Right);
    // The year begun, "2", is no year 2002 to move the first date to.
    QTest::keyClick(last, Qt::Key_2);
    EXPECT_EQ(picker->DateTime(), PickerAt(2026, 2, 20));
    QTest::keyClicks(last, "025");
    EXPECT_EQ(picker->DateTime(), PickerAt(2025, 3, 1));
}

// Setting the maximum itself is accepted; one day past it raises with the bound as a short date,
// and the date and text keep 31 March.
TEST_F(UnboundPicker, SettersPastMaxDateRaiseAndKeepTheOldValue) {
    picker->SetUnboundDataType(wwDTEdtDate);
    picker->SetDisplayFormat("mmm d yyyy");
    picker->SetMaxDate(PickerAt(2026, 3, 31));
    picker->SetDate(PickerAt(2026, 3, 10));
    EXPECT_EQ(picker->text(), "Mar 10 2026");
    picker->SetDate(PickerAt(2026, 3, 31));
    EXPECT_EQ(picker->text(), "Mar 31 2026");
    try {
        picker->SetDate(PickerAt(2026, 4, 1));
        ADD_FAILURE() << "no error";
    } catch (const EDateTimeError& e) {
        EXPECT_EQ(e.Message(), "Date exceeds maximum of 3/31/2026");
    }
    EXPECT_EQ(picker->Date(), PickerAt(2026, 3, 31));
    EXPECT_EQ(picker->text(), "Mar 31 2026");
}

// Without an unbound data type the picker edits date and time, so SetDate to the maximum keeps
// 14:45, and a refused SetDate leaves both the date and the time.
TEST_F(UnboundPicker, DateTimeKindKeepsTheTimeWhenTheDateIsSetToTheMaximum) {
    picker->SetDisplayFormat("mmm d yyyy h:nn");
    picker->SetDate(PickerAt(2026, 3, 10));
    picker->SetTime(EncodeTime(14, 45, 0, 0));
    picker->SetMaxDate(PickerAt(2026, 3, 31));
    picker->SetDate(PickerAt(2026, 3, 31));
    EXPECT_EQ(picker->text(), "Mar 31 2026 14:45");
    EXPECT_THROW(picker->SetDate(PickerAt(2026, 4, 1)), EDateTimeError);
    EXPECT_EQ(picker->DateTime(), PickerAt(2026, 3, 31, 14, 45));
}

// Ctrl+V pastes the clipboard through the picker: a leading date is taken and the words after it
// are ignored, text with no date changes nothing, and a date past the maximum shows a message and
// keeps 15 March. Messages are cleared first so only this paste's message is compared.
TEST_F(UnboundPicker, PasteOfADateFollowedByWordsTakesTheDate) {
    picker->SetUnboundDataType(wwDTEdtDate);
    picker->SetDisplayFormat("mmm d yyyy");
    picker->SetDate(PickerAt(2026, 2, 20));
    form.Show();
    picker->SetFocus();
    QApplication::processEvents();
    QApplication::clipboard()->setText("3/15/2026 board meeting");
    QTest::keyClick(picker, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(picker->text(), "Mar 15 2026");
    EXPECT_EQ(picker->Date(), PickerAt(2026, 3, 15));
    EXPECT_TRUE(picker->Modified());

    QApplication::clipboard()->setText("not a date");
    QTest::keyClick(picker, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(picker->text(), "Mar 15 2026");

    picker->SetMaxDate(PickerAt(2026, 3, 31));
    testing_env::Messages().Clear();
    QApplication::clipboard()->setText("4/2/2026");
    QTest::keyClick(picker, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{"Date exceeds maximum of 3/31/2026."});
    EXPECT_EQ(picker->text(), "Mar 15 2026");
    EXPECT_EQ(picker->Date(), PickerAt(2026, 3, 15));
}

// Time 0 is midnight on day zero, so the picker shows "12:00 am" while Date() stays 0, and a time
// picker never shows the button.
TEST_F(UnboundPicker, ATimePickerShowsMidnightForTimeZeroAndHasNoButton) {
    picker->SetUnboundDataType(wwDTEdtTime);
    picker->SetDisplayFormat("h:mm am/pm");
    EXPECT_EQ(picker->text(), "");
    picker->SetTime(0);
    EXPECT_EQ(picker->text(), "12:00 am");
    EXPECT_EQ(picker->Date(), 0);
    form.Show();
    EXPECT_FALSE(picker->Button().isVisible());
}

// With no display format set, the effective one is "c", which hides a midnight time and shows
// seconds and an upper-case PM once a time is set.
TEST_F(UnboundPicker, TheDefaultFormatIsTheGeneralOneAndHidesAMidnightTime) {
    picker->SetDate(PickerAt(2026, 2, 20));
    EXPECT_EQ(picker->EffectiveDisplayFormat(), "c");
    EXPECT_EQ(picker->text(), "2/20/2026");
    picker->SetTime(EncodeTime(14, 5, 0, 0));
    EXPECT_EQ(picker->text(), "2/20/2026 2:05:00 PM");
}

}  // namespace

namespace {

// F4 on an empty picker opens the calendar as its own window while focus stays on the picker,
// fills in today and starts editing the row. Right moves to the next day, and Down moves on seven
// days, from 21 to 28. Escape closes the calendar and restores the empty text, so the field stays
// null after leaving.
TEST_F(BoundPickers, TheDropDownOfAnEmptyPickerFillsTodayAndEscapeRestoresEmpty) {
    query.Next();
    Focus(datePicker);
    QTest::keyClick(datePicker, Qt::Key_F4);
    ASSERT_TRUE(datePicker->IsDroppedDown());
    EXPECT_TRUE(datePicker->hasFocus());
    EXPECT_TRUE(datePicker->Calendar()->isWindow());
    EXPECT_EQ(datePicker->text(), "Feb 20 2026");
    EXPECT_EQ(DateOf(datePicker->Calendar()->Date()), PickerAt(2026, 2, 20));
    EXPECT_EQ(query.State(), dsEdit);
    EXPECT_TRUE(datePicker->Modified());
    // Keys go to the calendar and the picker follows at every step.
    QTest::keyClick(datePicker, Qt::Key_Right);
    EXPECT_EQ(datePicker->text(), "Feb 21 2026");
    QTest::keyClick(datePicker, Qt::Key_Down);
    EXPECT_EQ(datePicker->text(), "Feb 28 2026");
    QTest::keyClick(datePicker, Qt::Key_Escape);
    EXPECT_FALSE(datePicker->IsDroppedDown());
    EXPECT_EQ(datePicker->text(), "");
    EXPECT_TRUE(datePicker->hasFocus());
    Focus(other);
    EXPECT_TRUE(query.FieldByName("DueDate").IsNull());
}

TEST_F(BoundPickers, AClickedDateClosesTheCalendarKeepingTheTimeOfDay) {
    Focus(datePicker);
    QTest::mouseClick(&datePicker->Button(), Qt::LeftButton, {}, datePicker->Button().rect().center());
    ASSERT_TRUE(datePicker->IsDroppedDown());
    TwwPopupCalendar* calendar = datePicker->Calendar();
    // DayRect's centre is shifted by the calendar's contents offset to give a point in the
    // calendar widget for the click.
    const QPoint day =
        ui::ToQRect(calendar->Layout().DayRect(PickerAt(2026, 2, 11))).center() + calendar->contentsRect().topLeft();
    QTest::mouseClick(calendar, Qt::LeftButton, {}, day);
    EXPECT_FALSE(datePicker->IsDroppedDown());
    EXPECT_EQ(datePicker->text(), "Feb 11 2026");
    Focus(other);
    EXPECT_NEAR(query.FieldByName("DueDate").AsDateTime(), PickerAt(2026, 2, 11, 9, 30), OneSecond);
    EXPECT_EQ(timePicker->text(), "9:30 am");
}

// Alt+Down also opens the calendar, and Left moves it back a day, to 19 February. A click on the
// picker's own text keeps the calendar open; a click on another control closes it and keeps that
// date with 9:30.
TEST_F(BoundPickers, AClickElsewhereClosesTheCalendarAccepting) {
    Focus(datePicker);
    QTest::keyClick(datePicker, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(datePicker->IsDroppedDown());
    QTest::keyClick(datePicker, Qt::Key_Left);
    // A click on the picker's own text leaves it down.
    QTest::mouseClick(datePicker, Qt::LeftButton, {}, QPoint(datePicker->TextLeft() + 2, 10));
    EXPECT_TRUE(datePicker->IsDroppedDown());
    QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(datePicker->IsDroppedDown());
    EXPECT_NEAR(query.FieldByName("DueDate").AsDateTime(), PickerAt(2026, 2, 19, 9, 30), OneSecond);
}

// Near the bottom of the screen the calendar's bottom edge sits directly above the picker's top.
// Moved near the top, the calendar opens at or below it.
TEST_F(BoundPickers, APickerNearTheBottomOfTheScreenOpensItsCalendarAbove) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    form.move(screen.left() + 20, screen.bottom() - 80);
    QApplication::processEvents();
    Focus(datePicker);
    QTest::keyClick(datePicker, Qt::Key_F4);
    ASSERT_TRUE(datePicker->IsDroppedDown());
    const QRect calendar = datePicker->Calendar()->frameGeometry();
    EXPECT_EQ(calendar.bottom() + 1, datePicker->mapToGlobal(QPoint(0, 0)).y());
    QTest::keyClick(datePicker, Qt::Key_F4);
    EXPECT_FALSE(datePicker->IsDroppedDown());
    form.move(screen.left() + 20, screen.top() + 20);
    QApplication::processEvents();
    QTest::keyClick(datePicker, Qt::Key_F4);
    EXPECT_GE(datePicker->Calendar()->frameGeometry().top(), datePicker->mapToGlobal(QPoint(0, 0)).y());
}

// The attributes are copied into the calendar each time it drops down: changes made while it is
// open show only after F4 closes it and F4 opens it again. A width of 0 gives the calendar's
// minimum width, and the height is always its minimum.
TEST_F(BoundPickers, TheCalendarTakesItsLookFromTheCalendarAttributesAtEachDropDown) {
    TwwCalendarOptions& attributes = datePicker->CalendarAttributes();
    EXPECT_EQ(attributes.Alignment, wwdtaLeft);
    EXPECT_TRUE(attributes.Options == TwwMonthOptions{mdoDayState});
    attributes.Colors().SetTitleBackColor(clMaroon);
    attributes.Options = TwwMonthOptions{mdoDayState, mdoWeekNumbers};
    attributes.PopupYearOptions.StartYear = 2000;
    attributes.PopupYearOptions.NumberColumns = 3;
    attributes.FirstDayOfWeek = wwdowMonday;
    attributes.Font().SetSize(12);
    attributes.Width = 500;
    Focus(datePicker);
    QTest::keyClick(datePicker, Qt::Key_F4);
    ASSERT_TRUE(datePicker->IsDroppedDown());
    TwwPopupCalendar* calendar = datePicker->Calendar();
    EXPECT_EQ(calendar->CalendarColor(controls::CalendarColor::TitleBack), ColorToRGB(clMaroon));
    EXPECT_TRUE(calendar->Options() == (TwwMonthOptions{mdoDayState, mdoWeekNumbers}));
    EXPECT_EQ(calendar->PopupYearOptions().StartYear, 2000);
    EXPECT_EQ(calendar->PopupYearOptions().NumberColumns, 3);
    EXPECT_EQ(calendar->FirstDayOfWeek(), wwdowMonday);
    EXPECT_EQ(calendar->Font().Size(), 12);
    EXPECT_EQ(calendar->width(), 500);
    EXPECT_EQ(calendar->height(), calendar->MinimumSize().height());
    // Changes wait for the next drop-down.
    attributes.FirstDayOfWeek = wwdowSunday;
    attributes.Width = 0;
    EXPECT_EQ(calendar->FirstDayOfWeek(), wwdowMonday);
    QTest::keyClick(datePicker, Qt::Key_F4);
    QTest::keyClick(datePicker, Qt::Key_F4);
    ASSERT_TRUE(datePicker->IsDroppedDown());
    EXPECT_EQ(calendar->FirstDayOfWeek(), wwdowSunday);
    EXPECT_EQ(calendar->width(), calendar->MinimumSize().width());
}

// The drop-down's day numbers (February 2026) read on the month's ground, the palette turned dark
// and back while it shows.
TEST_F(BoundPickers, TheDropDownsTextsStandOutFromTheirGroundsUnderALightAndADarkPalette) {
    Focus(datePicker);
    QTest::keyClick(datePicker, Qt::Key_F4);
    ASSERT_TRUE(datePicker->IsDroppedDown());
    TwwPopupCalendar* calendar = datePicker->Calendar();
    // Light, dark and light again, so the switch back is checked too; the dark palette lives only
    // for its own pass of the loop.
    for (const bool dark : {false, true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        std::optional<testing_env::ScopedPalette> palette;
        if (dark) palette.emplace(testing_env::DarkPalette());
        const QImage shown = calendar->grab().toImage();
        const QPoint origin = calendar->contentsRect().topLeft();
        for (const int day : {11, 24}) {
            const QRect cell = ui::ToQRect(calendar->Layout().DayRect(EncodeDate(2026, 2, day))).translated(origin);
            // Each day cell is inset by one pixel on every side so its border is not measured with
            // the text.
            EXPECT_GE(testing_env::TextContrast(shown, cell.adjusted(1, 1, -1, -1)), 4.5) << day;
        }
    }
}

TEST_F(BoundPickers, TheCalendarOpensAlongThePickerAsItsAlignmentSays) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    form.move(screen.left() + 300, screen.top() + 20);
    QApplication::processEvents();
    Focus(datePicker);
    // Opens the calendar with the given alignment, records where it was placed, and closes it with
    // a second F4.
    const auto openedAt = [this](TwwDTCalAlignment alignment) {
        datePicker->CalendarAttributes().Alignment = alignment;
        QTest::keyClick(datePicker, Qt::Key_F4);
        EXPECT_TRUE(datePicker->IsDroppedDown());
        const QRect placed = datePicker->Calendar()->geometry();
        QTest::keyClick(datePicker, Qt::Key_F4);
        return placed;
    };
    const int calendarWidth = openedAt(wwdtaLeft).width();
    const int button = std::max(VerticalScrollBarWidth(), 15);
    const int left = datePicker->mapToGlobal(QPoint(0, 0)).x();
    const int width = datePicker->width();
    EXPECT_EQ(openedAt(wwdtaLeft).left(), left + 1);
    // Its right edge one pixel left of the button.
    EXPECT_EQ(openedAt(wwdtaRight).left(), left + width - button - calendarWidth);
    EXPECT_EQ(openedAt(wwdtaCenter).left(), left + (width - calendarWidth - button - 1) / 2 + 1);
    // Near the screen's right edge every alignment ends with the picker's right edge.
    form.move(screen.right() - datePicker->width() - 15, screen.top() + 20);
    QApplication::processEvents();
    const int pickerRight = datePicker->mapToGlobal(QPoint(datePicker->width(), 0)).x();
    for (const TwwDTCalAlignment alignment : {wwdtaLeft, wwdtaRight, wwdtaCenter})
        EXPECT_EQ(openedAt(alignment).right() + 1, pickerRight) << alignment;
}

// F4 on a time picker opens nothing, and the picker never creates a calendar.
TEST_F(BoundPickers, ATimePickerHasNoCalendar) {
    Focus(timePicker);
    QTest::keyClick(timePicker, Qt::Key_F4);
    EXPECT_FALSE(timePicker->IsDroppedDown());
    EXPECT_EQ(timePicker->Calendar(), nullptr);
}

}  // namespace

namespace {

// Under a real X server:  TAVORIN_PICKER_SCREENSHOT=/tmp/picker.png QT_QPA_PLATFORM=xcb xvfb-run -a
//   -s "-screen 0 800x600x24" build/tests/controls/edit/test_controls_edit --gtest_filter='PickerScreen.*'
TEST(PickerScreen, Screenshot) {
    // The form is always built and the drop-down checked; the image is saved only when
    // TAVORIN_PICKER_SCREENSHOT names a path.
    rtl::ScopedService<rtl::Clock, rtl::FakeClock> clock(
        rtl::ClockSlot(), std::make_shared<rtl::FakeClock>(PickerAt(2026, 2, 20, 10, 30)));
    TForm form;
    auto* date = new TwwDBDateTimePicker(&form);
    auto* time = new TwwDBDateTimePicker(&form);
    date->SetUnboundDataType(wwDTEdtDate);
    date->SetDisplayFormat("mmm d yyyy");
    date->SetDate(PickerAt(2026, 3, 5));
    time->SetUnboundDataType(wwDTEdtTime);
    time->SetDisplayFormat("h:mm am/pm");
    time->SetTime(EncodeTime(9, 30, 0, 0));
    date->SetBounds(8, 8, 120, 21);
    time->SetBounds(136, 8, 90, 21);
    form.SetClientWidth(256);
    form.SetClientHeight(224);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    date->SetFocus();
    QApplication::processEvents();
    QTest::keyClick(date, Qt::Key_F4);
    ASSERT_TRUE(date->IsDroppedDown());
    const QString path = qEnvironmentVariable("TAVORIN_PICKER_SCREENSHOT");
    // Without a path the test ends here, after checking that the calendar dropped down.
    if (path.isEmpty()) return;
    // Events are processed for 300 ms before the screen is grabbed.
    QTest::qWait(300);
    const QPoint origin = form.mapToGlobal(QPoint(0, 0));
    // Window 0 grabs the screen itself at the form's position, so the calendar drawn over the form
    // is in the image too.
    ASSERT_TRUE(form.screen()->grabWindow(0, origin.x(), origin.y(), form.width(), form.height()).save(path));
}

}  // namespace
