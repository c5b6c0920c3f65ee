// Dates and times typed into the booking window are saved as typed, in each locale and on both clocks.
#include "BookingFormFixture.h"

#include "controls/edit/DateTimePicker.h"
#include "support/ScopedLocale.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>

using namespace booking_form_test;

namespace {

// One run of the typing test: the locale held for the run and whether the data module shows times
// on the 24-hour clock.
struct TypingCase {
    const char* locale;
    bool use24Hour;
};

class BookingFormTypingTest : public BookingFormTest, public ::testing::WithParamInterface<TypingCase> {
protected:
    // Processing events lets the focus change take effect before the first key is sent to the
    // picker.
    void Focus(TwwDBDateTimePicker* picker) {
        picker->SetFocus();
        QApplication::processEvents();
    }
};

TEST_P(BookingFormTypingTest, TheDayYearAndTimesTypedAreSaved) {
    const testing_env::ScopedLocale locale(GetParam().locale);
    Open();
    // Set after Open and before OpenNew, so the new booking's pickers open in the chosen clock
    // format, showing 09:00 or 9:00 am for the 9:00 start.
    data->DisplayAs24Hour = GetParam().use24Hour;
    OpenNew(Jan(5, 9), Jan(5, 10));
    EXPECT_EQ(form->StartTimePicker->text(), GetParam().use24Hour ? "09:00" : "9:00 am");

    // The day, digit by digit; the year, digit by digit, after the day moved on by itself.
    Focus(form->StartDatePicker);
    // One Right arrow moves input onto the day, so "25" turns 5 January into 25 January; the two
    // digits then carry input on to the year for "2028".
    QTest::keyClick(form->StartDatePicker, Qt::Key_Right);
    QTest::keyClicks(form->StartDatePicker, QStringLiteral("25"));
    EXPECT_EQ(form->StartDatePicker->text(), FormatDateTime(QStringLiteral("mmm d yyyy"), Jan(25)));
    QTest::keyClicks(form->StartDatePicker, QStringLiteral("2028"));
    // 24-hour times, whatever the picker shows.
    Focus(form->EndTimePicker);
    // Times are typed as 24-hour digits on both clocks; on the 12-hour clock 21:30 shows as 9:30
    // pm.
    QTest::keyClicks(form->EndTimePicker, QStringLiteral("22:45"));
    Focus(form->StartTimePicker);
    QTest::keyClicks(form->StartTimePicker, QStringLiteral("21:30"));
    EXPECT_EQ(form->StartTimePicker->text(), GetParam().use24Hour ? "21:30" : "9:30 pm");

    form->OkButtonClick();
    EXPECT_TRUE(form->isHidden());
    EXPECT_TRUE(Shown().empty());
    EXPECT_NEAR(Start(), EncodeDateTime(2028, 1, 25, 21, 30, 0, 0), OneSecond);
    EXPECT_NEAR(End(), EncodeDateTime(2028, 1, 25, 22, 45, 0, 0), OneSecond);
    EXPECT_EQ(other->Count(QStringLiteral("Bookings")), 1);
}

// Five runs, named for example en_GB_24Hour; en_US runs only on the 12-hour clock.
INSTANTIATE_TEST_SUITE_P(Locales, BookingFormTypingTest,
                         ::testing::Values(TypingCase{"en_US", false}, TypingCase{"en_GB", false},
                                           TypingCase{"de_DE", false}, TypingCase{"en_GB", true},
                                           TypingCase{"de_DE", true}),
                         [](const auto& info) {
                             return std::string(info.param.locale) + (info.param.use24Hour ? "_24Hour" : "_12Hour");
                         });

TEST_F(BookingFormTest, TheHalfHourListsFollowTheTwentyFourHourSetting) {
    Open();
    data->DisplayAs24Hour = true;
    OpenNew(Jan(5, 9), Jan(5, 10));
    form->EndTimeComboBox->DropDown();
    // From a 9:00 start the end list offers half-hour steps with their length, so entry 1 is
    // 10:00, one hour on.
    EXPECT_EQ(form->EndTimeComboBox->Items()[1], QStringLiteral("10:00  (1 hour)"));
    form->EndTimeComboBox->CloseUp(false);
    form->StartTimeComboBox->DropDown();
    // The start list runs from midnight in half hours, so entry 27 is 27 × 30 minutes = 13:30,
    // shown with trailing spaces and no length.
    EXPECT_EQ(form->StartTimeComboBox->Items()[27], QStringLiteral("13:30  "));
    form->StartTimeComboBox->CloseUp(false);
}

}  // namespace
