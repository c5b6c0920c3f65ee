// Dates, times and numbers read from typed text, and the date part under the caret.
#include "controls/edit/WwParsing.h"
#include "platform/rtl/DateUtils.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QLocale>
#include <vector>

namespace {

// Starts from the US English settings and replaces only the short date format, so separators and
// month names stay the US English ones while the order of day, month and year follows the given
// pattern.
TFormatSettings WithDateFormat(const QString& shortDateFormat) {
    TFormatSettings settings = rtl::UsEnglishFormatSettings();
    settings.ShortDateFormat = shortDateFormat;
    return settings;
}

// One typed text and the date it must parse to; month and day are only read when year is nonzero.
struct DateRow {
    QString text;
    int year;  // 0: the text is no date
    int month;
    int day;
};

// The output date starts at -1, so a refused text must leave it untouched (expected -1), and a
// parsed one must equal EncodeDate of the row's year, month and day.
void ExpectDates(const TFormatSettings& settings, const std::vector<DateRow>& rows) {
    for (const DateRow& row : rows) {
        TDateTime date = -1;
        const bool parsed = ParseDateText(row.text, date, settings);
        EXPECT_EQ(parsed, row.year != 0) << row.text.toStdString();
        const TDateTime expected = parsed ? EncodeDate(row.year, row.month, row.day) : -1;
        EXPECT_EQ(date, expected) << row.text.toStdString();
    }
}

}  // namespace

// Two-digit years pivot at 50: "49" gives 2049 and "50" gives 1950, while "0" and "00" give 2000.
// "100" stays year 100. Spaces around separators are skipped, and a missing year takes the current
// one. Impossible days (30 February, 29 February 1900, 31 April), a five-digit first part and a
// trailing separator are refused.
TEST(DateParsing, MonthDayYear) {
    // Read once before parsing; each row typed without a year expects this year.
    const int thisYear = CurrentYear();
    ExpectDates(rtl::UsEnglishFormatSettings(), {
                                                    {"2/3/2007", 2007, 2, 3},
                                                    {"2/3", thisYear, 2, 3},
                                                    {" 2 / 3 / 2007 ", 2007, 2, 3},
                                                    {"Feb/3/07", 2007, 2, 3},
                                                    {"1/1/49", 2049, 1, 1},
                                                    {"1/1/50", 1950, 1, 1},
                                                    {"1/1/99", 1999, 1, 1},
                                                    {"1/1/0", 2000, 1, 1},
                                                    {"1/1/00", 2000, 1, 1},
                                                    {"1/1/100", 100, 1, 1},
                                                    {"2/29/2008", 2008, 2, 29},
                                                    {"2/29/2000", 2000, 2, 29},
                                                    {"2/30/2007", 0, 0, 0},
                                                    {"2/29/1900", 0, 0, 0},
                                                    {"4/31/2007", 0, 0, 0},
                                                    {"10000/1/2007", 0, 0, 0},
                                                    {"2/", 0, 0, 0},
                                                    {"2/3/", 0, 0, 0},
                                                    {"", 0, 0, 0},
                                                });
}

// A month's name in the user's language, with its own letters in any case; English names are read too.
TEST(DateParsing, MonthNamesOfTheUsersLanguageInAnyCase) {
    // Each locale's rows hold month names in that language's own letters and cases, plus English
    // names, and names that are too short or unknown, which must be refused.
    const struct {
        const char* locale;
        std::vector<DateRow> rows;
    } locales[] = {
        {"de_DE",
         {{"3.Jan.2007", 2007, 1, 3},
          {"3.M\xc3\x84R.2007", 2007, 3, 3},
          {"3.m\xc3\xa4rz.2007", 2007, 3, 3},
          {"3.Sept.2007", 2007, 9, 3},
          {"3.okt.07", 2007, 10, 3},
          {"3.Mar.2007", 2007, 3, 3},
          {"3.Ma.2007", 0, 0, 0},
          {"3.Foo.2007", 0, 0, 0}}},
        {"tr_TR",
         {{"3.\xc5\x9f"
           "ub.2007",
           2007, 2, 3},
          {"3.EK\xc4\xb0.2007", 2007, 10, 3},
          {"3.eki.2007", 2007, 10, 3},
          {"3.A\xc4\x9eU.2007", 2007, 8, 3},
          {"3.Ekim.2007", 2007, 10, 3},
          {"3.MAYIS.2007", 2007, 5, 3}}},
        {"en_US", {{"feb/3/07", 2007, 2, 3}, {"February/3/07", 2007, 2, 3}, {"fe/3/07", 0, 0, 0}}},
    };
    // The settings come from each QLocale, so separators and month names follow it; the trace tags
    // any failure with the locale's name.
    for (const auto& l : locales) {
        SCOPED_TRACE(l.locale);
        ExpectDates(rtl::FormatSettingsFromLocale(QLocale(QString::fromLatin1(l.locale))), l.rows);
    }
}

TEST(DateParsing, OtherOrdersAndEpochs) {
    const int thisYear = CurrentYear();
    // With a day-first format "2/3" is 2 March, and a month name in the middle is still read as
    // the month.
    ExpectDates(WithDateFormat("dd/MM/yyyy"), {{"2/3", thisYear, 3, 2}, {"3/feb/07", 2007, 2, 3}});
    // With a year-first format, two numbers are read as month then day, so "2/3" is 2 February of
    // this year.
    ExpectDates(WithDateFormat("yyyy/MM/dd"), {{"2/3", thisYear, 2, 3}, {"2007/2/3", 2007, 2, 3}});
    // A month's name is the month wherever it stands; day and year keep their order.
    ExpectDates(rtl::UsEnglishFormatSettings(),
                {{"12/Jan/2027", 2027, 1, 12}, {"12/Jan", thisYear, 1, 12}, {"Jan/Feb/2027", 0, 0, 0}});
    // A leading month name in a day-first format leaves 12 as the day and 27 as the year: 12
    // January 2027.
    ExpectDates(WithDateFormat("dd/MM/yyyy"), {{"Jan/12/27", 2027, 1, 12}});
    // A trailing month name in a year-first format leaves 12 as the day.
    ExpectDates(WithDateFormat("yyyy/MM/dd"), {{"2027/12/jan", 2027, 1, 12}});
    TDateTime time = -1;
    int position = 1;
    // The scan position is 1-based, and a month name is refused as the hour.
    EXPECT_FALSE(ScanTime("Jan:30", position, time));
    // A pattern beginning with D gives day-first; "--" has no letters and falls back to
    // month-first.
    EXPECT_EQ(GetDateOrder("Ddd"), doDMY);
    EXPECT_EQ(GetDateOrder("--"), doMDY);

    // The epoch starts the hundred-year window for two-digit years. With 1900, "49" is 1949. With
    // 2020 the window is 2020 to 2119, so "10" is 2110.
    TDateTime date;
    ASSERT_TRUE(ParseDateTextEpoch("1/1/49", 1900, date));
    EXPECT_EQ(date, EncodeDate(1949, 1, 1));
    ASSERT_TRUE(ParseDateTextEpoch("1/1/10", 2020, date));
    EXPECT_EQ(date, EncodeDate(2110, 1, 1));
}

// The checked encoder must agree with EncodeDate at year 1, at 30 December 1899, at 1 March 1900,
// on a leap day, and at 31 December 9999.
TEST(DateParsing, EncodesLikeTheRuntime) {
    for (const auto& [y, m, d] : {std::tuple{1, 1, 1}, {1899, 12, 30}, {1900, 3, 1}, {2024, 2, 29}, {9999, 12, 31}}) {
        TDateTime date;
        ASSERT_TRUE(EncodeDateChecked(y, m, d, date));
        EXPECT_EQ(date, EncodeDate(y, m, d));
    }
    // A refused date, here year 0, leaves the output at its earlier value of 5.
    TDateTime date = 5;
    EXPECT_FALSE(EncodeDateChecked(0, 1, 1, date));
    EXPECT_EQ(date, 5);
    // Stepping wraps within the month. After 28 February 2007 comes 1, but 2008 is a leap year, so
    // 29 comes next. Before 1 February 2008 comes 29, which is that month's last day.
    EXPECT_EQ(NextDayInMonth(2007, 2, 28), 1);
    EXPECT_EQ(NextDayInMonth(2008, 2, 28), 29);
    EXPECT_EQ(PrevDayInMonth(2008, 2, 1), 29);
    EXPECT_EQ(PrevDayInMonth(2008, 3, 5), 4);
}

// On the 12-hour clock 12 AM is hour 0, 12 PM stays 12, and pm adds 12. Hour 0 or 13 with AM/PM,
// hour 24, minute 60, a lone hour, a trailing colon and "a.m." written with dots are refused,
// while a one-digit minute is accepted.
TEST(TimeParsing, HoursMinutesSecondsAndAmPm) {
    struct Row {
        QString text;
        int hour;  // -1: the text is no time
        int minute;
        int second;
    };
    const Row rows[] = {
        {"12:00 AM", 0, 0, 0},       {"12:30 PM", 12, 30, 0},  {"9:05pm", 21, 5, 0},
        {"9:05 a.m.", -1, 0, 0},     {"0:10 AM", -1, 0, 0},    {"13:00 PM", -1, 0, 0},
        {"24:00", -1, 0, 0},         {"23:59:59", 23, 59, 59}, {"9:5", 9, 5, 0},
        {"9:60", -1, 0, 0},          {"9", -1, 0, 0},          {"9:05:", -1, 0, 0},
        {"10:30:45 pm", 22, 30, 45},
    };
    for (const Row& row : rows) {
        int position = 1;
        TDateTime time = -1;
        // A row counts as a time only if ScanTime succeeds and the 1-based position has moved past
        // the last character; unread trailing text makes it fail.
        const bool whole = ScanTime(row.text, position, time) && position > row.text.length();
        EXPECT_EQ(whole, row.hour >= 0) << row.text.toStdString();
        if (row.hour >= 0) {
            EXPECT_EQ(time, EncodeTime(row.hour, row.minute, row.second, 0)) << row.text.toStdString();
        }
    }
}

// Whole-text checks differ: a date may be followed by spaces but not by a time, a date-time needs
// both parts, and TextToDate reads a leading date and ignores the rest. Failures give 0, and 6:00
// adds a quarter day (0.25).
TEST(WholeTextChecks, DatesTimesAndBoth) {
    EXPECT_FALSE(IsValidDateText("2/3/2007 10:00"));
    EXPECT_TRUE(IsValidDateText("2/3/2007   "));
    EXPECT_FALSE(IsValidDateTimeText("2/3/2007"));
    EXPECT_TRUE(IsValidDateTimeText("2/3/2007 10:00 pm"));
    EXPECT_TRUE(IsValidTimeText("10:00"));
    EXPECT_FALSE(IsValidTimeText("10:00 x"));
    EXPECT_EQ(TextToDate("2/3/2007 and more"), EncodeDate(2007, 2, 3));
    EXPECT_EQ(TextToDate("nonsense"), 0);
    EXPECT_EQ(TextToDateAndTime("2/3/2007 6:00"), EncodeDate(2007, 2, 3) + 0.25);
    EXPECT_EQ(TextToDateAndTime("2/3/2007"), 0);
    EXPECT_EQ(TextToTime("6:00"), 0.25);
    EXPECT_EQ(TextToTime("6:00 x"), 0);
}

TEST(NumberChecks, IntegersAndFloats) {
    // Empty text and leading zeros pass, and a minus is allowed only before digits. A lone or
    // trailing minus, a decimal point and any space are refused.
    for (const QString text : {"", "0", "-5", "007"}) EXPECT_TRUE(IsIntegerText(text)) << text.toStdString();
    for (const QString text : {"-", "5-", "1.5", " 5", "5 "}) EXPECT_FALSE(IsIntegerText(text)) << text.toStdString();
    // The float check accepts empty text and an exponent, but refuses a comma as the decimal mark.
    for (const QString text : {"", "1.5", "-2", "1e3"}) EXPECT_TRUE(IsValidFloat(text)) << text.toStdString();
    for (const QString text : {"1,5", "abc", "1.2.3"}) EXPECT_FALSE(IsValidFloat(text)) << text.toStdString();
}

// With no format, parentheses or a leading minus mean negative, and the currency sign and
// thousands separators are skipped. Empty text succeeds but leaves the number at its earlier 7, as
// a refused text does. The "0;0-" format's negative section reads a trailing minus, so "12-" is
// -12.
TEST(NumberChecks, ReadsNumbersBackFromTheirDisplayFormat) {
    struct Row {
        QString text;
        QString format;
        bool ok;
        double number;
    };
    const Row rows[] = {
        {"(1,234.50)", "", true, -1234.5},
        {"$1,234.50", "", true, 1234.5},
        {"-$5.25", "", true, -5.25},
        {"((1)", "", false, 7},
        {"abc", "", false, 7},
        {"", "", true, 7},
        {"12-", "0;0-", true, -12},
        {"12", "0;0-", true, 12},
    };
    for (const Row& row : rows) {
        double number = 7;
        EXPECT_EQ(StrToFloatWithFormat(row.text, row.format, number), row.ok) << row.text.toStdString();
        EXPECT_EQ(number, row.number) << row.text.toStdString();
    }
}

TEST(DatePartAtCaret, FindsThePartUnderTheCaret) {
    const QString withSeconds = "10:30:45 PM";
    for (int caret = 0; caret <= int(withSeconds.length()); ++caret) {
        // In "10:30:45 PM", carets 0-2 give the hour, 3-5 the minute, 6-8 the second and 9 onward
        // AM/PM. A caret just after a part's last character still belongs to that part.
        const TwwDatePart expected = caret <= 2 ? dpHour : caret <= 5 ? dpMinute : caret <= 8 ? dpSecond : dpAmPm;
        EXPECT_EQ(DatePartAtCaret(caret, withSeconds, true), expected) << caret;
    }
    EXPECT_EQ(DatePartAtCaret(7, "10:30 PM", true), dpMinute);
    EXPECT_EQ(TimePartAtCaret(0, "10:30"), dpHour);

    const QString dateTime = "2/3/2007 10:30";
    // In month-first order caret 8, at the end of the year before the space, is still the year,
    // and caret 9 starts the hour.
    const std::pair<int, TwwDatePart> rows[] = {{0, dpMonth}, {2, dpDay},  {4, dpYear},
                                                {8, dpYear},  {9, dpHour}, {12, dpMinute}};
    for (const auto& [caret, part] : rows) EXPECT_EQ(DatePartAtCaret(caret, dateTime, false), part) << caret;
    // The short date format decides what the first number is: the day when day-first, the year
    // when year-first. In year-first order the last number is the day.
    EXPECT_EQ(DatePartAtCaret(0, "2/3/2007", false, WithDateFormat("dd/MM/yyyy")), dpDay);
    EXPECT_EQ(DatePartAtCaret(0, "2007/2/3", false, WithDateFormat("yyyy/MM/dd")), dpYear);
    EXPECT_EQ(DatePartAtCaret(7, "2007/2/3", false, WithDateFormat("yyyy/MM/dd")), dpDay);
}

TEST(SelectDatePart, SelectsThePartsCharacters) {
    using controls::TextSelection;
    struct Row {
        QString text;
        TwwDatePart part;
        bool timeOnly;
        TextSelection selection;
    };
    // A selection is start and length. Asking for AM/PM in a time without one selects the seconds,
    // and text that does not start with a date selects nothing at 0.
    const Row rows[] = {
        {"2/3/2007 10:00", dpYear, false, {4, 4}},    {"2/3/2007 10:00", dpMonth, false, {0, 1}},
        {"2/3/2007 10:00", dpDay, false, {2, 1}},     {"2/3/2007 10:00", dpHour, false, {9, 2}},
        {"2/3/2007 10:00", dpMinute, false, {12, 2}}, {"10:30 PM", dpMinute, true, {3, 2}},
        {"10:30:45 PM", dpSecond, true, {6, 2}},      {"10:30:45 PM", dpAmPm, true, {9, 2}},
        {"10:30:45", dpAmPm, true, {6, 2}},           {"x 10:30", dpHour, false, {0, 0}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(controls::DatePartSelection(row.part, row.text, row.timeOnly), row.selection)
            << row.text.toStdString() << " part " << row.part;

    // SelectDatePart applies the same selection to a real line edit, so the year's four characters
    // end up selected.
    QLineEdit edit("2/3/2007 10:00");
    SelectDatePart(dpYear, edit, false);
    EXPECT_EQ(edit.selectedText(), "2007");
}
