// Typed dates and times read per locale: orders and separators, month names, ISO dates, 12- and 24-hour times.
#include "platform/rtl/Clock.h"
#include "platform/rtl/TypedDates.h"

#include <gtest/gtest.h>
#include <QLocale>

namespace {

// A year of 0 marks text that must be refused.
struct TypedCase {
    const char* locale;
    const char* text;
    int year, month, day;  // 0: not a date
};

// The fake clock stands at 20 February 2026. That date supplies the year when none is typed and
// the month for a lone day, so "30" is refused in February 2026 and "250" is not a day at all.
const TypedCase kDates[] = {
    // The locale's own order and separator, and the others.
    {"en_US", "1/12/2027", 2027, 1, 12},
    {"en_US", "1-12-2027", 2027, 1, 12},
    {"en_US", "1/12/27", 2027, 1, 12},
    {"en_US", "1/12", 2026, 1, 12},
    {"en_GB", "12/01/2027", 2027, 1, 12},
    {"en_GB", "12.01.2027", 2027, 1, 12},
    {"de_DE", "12.01.2027", 2027, 1, 12},
    {"de_DE", "12.1.27", 2027, 1, 12},
    {"de_DE", "12/01/2027", 2027, 1, 12},
    // A year typed first is read year, month, day in every locale.
    {"en_US", "2027-01-12", 2027, 1, 12},
    {"en_GB", "2027/1/12", 2027, 1, 12},
    {"de_DE", "2027-01-12", 2027, 1, 12},
    // Month names: short or long, any case, the locale's or English, before or after the day.
    {"en_US", "12 Jan 2027", 2027, 1, 12},
    {"en_US", "Jan 12 2027", 2027, 1, 12},
    {"en_US", "Jan 12, 2027", 2027, 1, 12},
    {"en_US", "12-JAN-2027", 2027, 1, 12},
    {"en_US", "january 12th 2027", 2027, 1, 12},
    {"en_US", "Tue, Jan 12, 2027", 2027, 1, 12},
    {"en_US", "Jan 2027", 2027, 1, 1},
    {"en_US", "12 Jan", 2026, 1, 12},
    {"en_GB", "5 Sept 2027", 2027, 9, 5},
    {"en_GB", "14 Dec 2026", 2026, 12, 14},
    {"de_DE", "12. Januar 2027", 2027, 1, 12},
    {"de_DE", "12 Jan. 2027", 2027, 1, 12},
    {"de_DE", "3. Dez 2027", 2027, 12, 3},
    {"de_DE", "3 märz 2027", 2027, 3, 3},
    {"de_DE", "12 Dec 2027", 2027, 12, 12},
    {"de_DE", "Mo., 11. Jan. 2027", 2027, 1, 11},
    // Turkish names typed in capitals, where the small dotless and the capital dotted i change case.
    {"tr_TR", "1 MAYIS 2027", 2027, 5, 1},
    {"tr_TR", "1 Mayıs 2027", 2027, 5, 1},
    {"tr_TR", "3 NİSAN 2027", 2027, 4, 3},
    {"tr_TR", "12 ARALIK 2027", 2027, 12, 12},
    {"tr_TR", "SALI, 2 KASIM 2027", 2027, 11, 2},
    {"tr_TR", "12 ARALOK 2027", 0, 0, 0},
    // A lone day is that day of this month.
    {"en_US", "25", 2026, 2, 25},
    {"de_DE", "7", 2026, 2, 7},
    {"en_GB", "30", 0, 0, 0},
    {"en_US", "250", 0, 0, 0},
    // No date, or not one date: refused.
    {"en_US", "13/12/2027", 0, 0, 0},
    {"en_GB", "01/13/2027", 0, 0, 0},
    {"en_US", "12 Januar 2027", 0, 0, 0},
    {"en_US", "12 Foo 2027", 0, 0, 0},
    {"en_US", "12 Jan Feb 2027", 0, 0, 0},
    {"en_US", "2027-13-01", 0, 0, 0},
    {"en_US", "1/2/3/4", 0, 0, 0},
    {"en_US", "20270112", 0, 0, 0},
    {"en_US", "Feb 30 2027", 0, 0, 0},
    {"en_US", "1/12/2027 + 3", 0, 0, 0},
    {"en_US", "", 0, 0, 0},
};

class TypedDates : public ::testing::TestWithParam<TypedCase> {
protected:
    // Each test gets its own fake clock, and the previous clock is restored when the fixture is
    // destroyed.
    rtl::ScopedService<rtl::Clock, rtl::FakeClock> clock{
        rtl::ClockSlot(), std::make_shared<rtl::FakeClock>(EncodeDateTime(2026, 2, 20, 10, 30, 0, 0))};
};

TEST_P(TypedDates, ReadAsTyped) {
    const TypedCase& c = GetParam();
    const TFormatSettings settings = rtl::FormatSettingsFromLocale(QLocale(QString::fromLatin1(c.locale)));
    // Preset so that a refusal can be seen to leave the value untouched.
    TDateTime date = -1;
    const bool read = rtl::TryReadTypedDate(QString::fromUtf8(c.text), date, settings);
    if (c.year == 0) {
        // Prints what was read when a refusal was expected but text was accepted.
        EXPECT_FALSE(read) << DateTimeToQDate(date).toString().toStdString();
        EXPECT_EQ(date, -1);
    } else {
        EXPECT_TRUE(read);
        EXPECT_EQ(date, EncodeDate(c.year, c.month, c.day)) << DateTimeToQDate(date).toString().toStdString();
    }
}

// The index keeps names unique for cases in the same locale.
INSTANTIATE_TEST_SUITE_P(Locales, TypedDates, ::testing::ValuesIn(kDates), [](const auto& info) {
    return std::string(info.param.locale) + "_" + std::to_string(info.index);
});

// With a window starting at 1950, two-digit years run from 1950 to 2049: 49 reads as 2049 and 50
// as 1950.
TEST(TypedDates, TwoDigitYearsFallInTheEpochsWindow) {
    const TFormatSettings us = rtl::FormatSettingsFromLocale(QLocale(QStringLiteral("en_US")));
    TDateTime date;
    ASSERT_TRUE(rtl::TryReadTypedDate("1/12/49", date, us, 1950));
    EXPECT_EQ(date, EncodeDate(2049, 1, 12));
    ASSERT_TRUE(rtl::TryReadTypedDate("1/12/50", date, us, 1950));
    EXPECT_EQ(date, EncodeDate(1950, 1, 12));
}

// The last argument is the date whose month a lone day falls in. The 31st exists in January but
// not in April, and day 0 is never a date.
TEST(TypedDates, ALoneDayFallsInTheMonthShown) {
    const TFormatSettings gb = rtl::FormatSettingsFromLocale(QLocale(QStringLiteral("en_GB")));
    TDateTime date = -1;
    ASSERT_TRUE(rtl::TryReadTypedDate("31", date, gb, 0, EncodeDate(2027, 1, 3)));
    EXPECT_EQ(date, EncodeDate(2027, 1, 31));
    EXPECT_FALSE(rtl::TryReadTypedDate("31", date, gb, 0, EncodeDate(2027, 4, 3)));
    EXPECT_FALSE(rtl::TryReadTypedDate("0", date, gb, 0, EncodeDate(2027, 4, 3)));
}

// 12 am is hour 0 and 12 pm is hour 12. An hour above 12 with pm, or hour 0 with am, is refused. A
// '.' separator is accepted in every locale, and am/pm may come before the time. Text glued to
// am/pm, or digits with no separator such as 930, are refused.
TEST(TypedTimes, TwelveAndTwentyFourHourTimesInEachLocale) {
    struct Case {
        const char* locale;
        const char* text;
        int hour, minute;  // -1: not a time
    };
    const Case cases[] = {
        {"en_US", "21:30", 21, 30},   {"en_US", "9:30 pm", 21, 30}, {"en_US", "9:30PM", 21, 30},
        {"en_US", "9pm", 21, 0},      {"en_US", "9 p.m.", 21, 0},   {"en_US", "12:15 am", 0, 15},
        {"en_US", "12 pm", 12, 0},    {"en_US", "pm 9:05", 21, 5},  {"en_US", "21.30", 21, 30},
        {"en_GB", "09:30", 9, 30},    {"en_GB", "9.30am", 9, 30},   {"de_DE", "21:30", 21, 30},
        {"de_DE", "21.30", 21, 30},   {"de_DE", "9:30 PM", 21, 30}, {"en_US", "0:00", 0, 0},
        {"en_US", "25:00", -1, 0},    {"en_US", "13:30 pm", -1, 0}, {"en_US", "0:30 am", -1, 0},
        {"en_US", "9:60", -1, 0},     {"en_US", "pm", -1, 0},       {"en_US", "9:30 xm", -1, 0},
        {"en_US", "9:30 amx", -1, 0}, {"en_US", "930", -1, 0},      {"en_US", "", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.text);
        const TFormatSettings settings = rtl::FormatSettingsFromLocale(QLocale(QString::fromLatin1(c.locale)));
        TDateTime time = -1;
        const bool read = rtl::TryReadTypedTime(QString::fromLatin1(c.text), time, settings);
        EXPECT_EQ(read, c.hour >= 0);
        if (c.hour >= 0) {
            EXPECT_EQ(time, EncodeTime(c.hour, c.minute, 0, 0));
        }
    }
}

// The two flags report which parts were typed, and a time alone gives the time's value on day
// zero. An unknown trailing word refuses the whole text.
TEST(TypedTimes, DateAndTimeTellWhichWereTyped) {
    const TFormatSettings de = rtl::FormatSettingsFromLocale(QLocale(QStringLiteral("de_DE")));
    TDateTime value = 0;
    bool hasDate = false, hasTime = false;
    ASSERT_TRUE(rtl::TryReadTypedDateTime("12. Jan. 2027 21:30", value, hasDate, hasTime, de));
    EXPECT_TRUE(hasDate && hasTime);
    EXPECT_EQ(value, EncodeDateTime(2027, 1, 12, 21, 30, 0, 0));
    ASSERT_TRUE(rtl::TryReadTypedDateTime("12.01.2027", value, hasDate, hasTime, de));
    EXPECT_TRUE(hasDate && !hasTime);
    ASSERT_TRUE(rtl::TryReadTypedDateTime("9:30 pm", value, hasDate, hasTime, de));
    EXPECT_TRUE(!hasDate && hasTime);
    EXPECT_EQ(value, EncodeTime(21, 30, 0, 0));
    EXPECT_FALSE(rtl::TryReadTypedDateTime("12.01.2027 abends", value, hasDate, hasTime, de));
}

// With the flag set, only a complete short or long name matches, so "dez." matches but "Janu" does
// not. Without the flag, a beginning is enough, such as "mä". English names match under the German
// settings, but German names do not under the default settings. Day numbers count from Sunday = 1.
TEST(TypedNames, MonthAndDayNamesByTheirBeginningOrWhole) {
    const TFormatSettings de = rtl::FormatSettingsFromLocale(QLocale(QStringLiteral("de_DE")));
    EXPECT_TRUE(rtl::TypedMonthNameMatches(3, "mä", false, de));
    EXPECT_TRUE(rtl::TypedMonthNameMatches(3, "MAR", false, de));  // English
    EXPECT_TRUE(rtl::TypedMonthNameMatches(12, "dez.", true, de));
    EXPECT_FALSE(rtl::TypedMonthNameMatches(12, "dez", false, FormatSettings));
    EXPECT_FALSE(rtl::TypedMonthNameMatches(1, "Janu", true, de));
    EXPECT_FALSE(rtl::TypedMonthNameMatches(1, "Jx", false, de));
    EXPECT_TRUE(rtl::TypedDayNameMatches(2, "mo.", true, de));  // Monday
    EXPECT_TRUE(rtl::TypedDayNameMatches(5, "thu", false, de));
    EXPECT_FALSE(rtl::TypedDayNameMatches(5, "Dox", false, de));
}

}  // namespace
