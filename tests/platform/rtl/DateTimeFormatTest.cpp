// Dates and times as text by the framework's patterns, and read back in the short formats.
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>
#include <QLocale>

namespace {

struct PatternCase {
    // Each case formats with the default settings.
    const char* pattern;
    TDateTime value;
    const char* expected;
};

// TDateTime keeps days in its whole part and the time of day in its fraction, so adding EncodeTime
// to EncodeDate gives that moment of the day: 21:05:09.042 on 7 March 2004 here.
const TDateTime k3Feb2009 = EncodeDate(2009, 2, 3);
const TDateTime k5Jan2026 = EncodeDate(2026, 1, 5);
const TDateTime k7Mar2004Evening = EncodeDate(2004, 3, 7) + EncodeTime(21, 5, 9, 42);

}  // namespace

TEST(FormatDateTime, WritesEachSpecifier) {
    // d and dd give the day without and with a leading zero, yyy gives four digits like yyyy, and
    // single- or double-quoted text is copied. The am/pm marker keeps the case it is written in,
    // while ampm takes the settings' strings. 0.0 is midnight, "12:00 am" in twelve-hour form, and
    // 0.5 is noon. The year 5 is padded to "0005" and 7 milliseconds to "007".
    const PatternCase cases[] = {
        {"mmm d yyyy", k3Feb2009, "Feb 3 2009"},
        {"mmm dd yyyy", k5Jan2026, "Jan 05 2026"},
        {"mmm d yyy", k3Feb2009, "Feb 3 2009"},
        {"mmm dd", k5Jan2026, "Jan 05"},
        {"mmmm yyyy", k5Jan2026, "January 2026"},
        {"dddd, d mmmm yy", k5Jan2026, "Monday, 5 January 26"},
        {"ddd m/d/y", k3Feb2009, "Tue 2/3/09"},
        {"dd/mm/yyyy", k3Feb2009, "03/02/2009"},
        {"m\"/\"d\"/\"yyyy", EncodeDate(2004, 3, 7), "3/7/2004"},
        {"'Day' d", k5Jan2026, "Day 5"},
        {"h:mm am/pm", k7Mar2004Evening, "9:05 pm"},
        {"h:mm AM/PM", k7Mar2004Evening, "9:05 PM"},
        {"h:mm Am/pM", k7Mar2004Evening, "9:05 pM"},
        {"h:mm a/p", k7Mar2004Evening, "9:05 p"},
        {"h:mm ampm", k7Mar2004Evening, "9:05 PM"},
        {"h:mm am/pm", 0.0, "12:00 am"},
        {"hh:mm", 0.5, "12:00"},
        {"hh:mm", k7Mar2004Evening, "21:05"},
        {"h nn ss", k7Mar2004Evening, "21 05 09"},
        {"hh:nn:ss.zzz", k7Mar2004Evening, "21:05:09.042"},
        {"mm", k7Mar2004Evening, "03"},        // no hour before: the month
        {"hh mm", k7Mar2004Evening, "21 05"},  // right after an hour: minutes
        {"mmm d yy  h:mm am/pm", k7Mar2004Evening, "Mar 7 04  9:05 pm"},
        {"yyyy/mm/dd yy", EncodeDate(5, 1, 2), "0005/01/02 05"},
        {"hh:nn:ss.zzz", EncodeDate(2004, 3, 7) + EncodeTime(0, 0, 0, 7), "00:00:00.007"},
    };
    for (const PatternCase& c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.expected)) << c.pattern;
}

TEST(FormatDateTime, ShortAndLongFormatsComeFromTheSettings) {
    // With the default settings ddddd and dddddd give the short and long date, t and tt the short
    // and long time, as the month-first and spelled-out results show.
    EXPECT_EQ(FormatDateTime("ddddd", k3Feb2009), "2/3/2009");
    EXPECT_EQ(FormatDateTime("dddddd", k3Feb2009), "Tuesday, February 3, 2009");
    EXPECT_EQ(FormatDateTime("t", k7Mar2004Evening), "9:05 PM");
    EXPECT_EQ(FormatDateTime("tt", k7Mar2004Evening), "9:05:09 PM");
    // "c" leaves the time out at midnight.
    EXPECT_EQ(FormatDateTime("c", k3Feb2009), "2/3/2009");
    // DateTimeToStr writes the short date, a space and the long time.
    EXPECT_EQ(DateTimeToStr(k7Mar2004Evening), "3/7/2004 9:05:09 PM");

    // A slash and a colon in a pattern stand for the settings' separators, so "dd/mm/yyyy" with
    // '.' gives "03.02.2009" and "hh:nn" with '-' gives "21-05", while a slash in double quotes
    // stays a slash.
    TFormatSettings german = FormatSettings;
    german.DateSeparator = u'.';
    german.TimeSeparator = u'-';
    german.ShortDateFormat = "dd/mm/yyyy";
    EXPECT_EQ(DateToStr(k3Feb2009, german), "03.02.2009");
    EXPECT_EQ(FormatDateTime("hh:nn", k7Mar2004Evening, german), "21-05");
    EXPECT_EQ(FormatDateTime("m\"/\"d", k7Mar2004Evening, german), "3/7");
}

TEST(FormatDateTime, APatternWrittenAgainFollowsTheSettingsOfTheMoment) {
    TFormatSettings settings = FormatSettings;
    // Each round sets a time format and a month name, then changes both, and the second round sets
    // the first values again, so nothing kept from an earlier call may fix the expansion of t or a
    // month's name.
    for (int round = 0; round < 2; ++round) {
        settings.ShortTimeFormat = "h:nn AMPM";
        settings.ShortMonthNames[2] = "Mar";
        EXPECT_EQ(FormatDateTime("t", k7Mar2004Evening, settings), "9:05 PM");
        EXPECT_EQ(FormatDateTime("mmm d", k7Mar2004Evening, settings), "Mar 7");
        settings.ShortTimeFormat = "hh:nn";
        settings.ShortMonthNames[2] = "mars";
        EXPECT_EQ(FormatDateTime("t", k7Mar2004Evening, settings), "21:05");
        EXPECT_EQ(FormatDateTime("mmm d", k7Mar2004Evening, settings), "mars 7");
    }
    // Patterns apart only in case or in a literal are patterns apart, and a literal outlives the pattern's text.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(FormatDateTime("h:mm am/pm", k7Mar2004Evening), "9:05 pm");
        EXPECT_EQ(FormatDateTime("h:mm AM/PM", k7Mar2004Evening), "9:05 PM");
        EXPECT_EQ(FormatDateTime(QString::fromLatin1("'Day' d"), k5Jan2026), "Day 5");
        EXPECT_EQ(FormatDateTime(QString::fromLatin1("'Dia' d"), k5Jan2026), "Dia 5");
    }
    // Many more patterns than are kept, each new one read while the one naming it is being written.
    for (int i = 0; i < 200; ++i) {
        // "c" reads ShortDateFormat while it formats, so each pass brings a pattern not seen
        // before; ASSERT_EQ stops at the first wrong number instead of reporting up to 200.
        settings.ShortDateFormat = QStringLiteral("'%1' d").arg(i);
        ASSERT_EQ(FormatDateTime("c", k5Jan2026, settings), QStringLiteral("%1 5").arg(i));
    }
}

TEST(StrToDate, ReadsTheShortDateOrder) {
    EXPECT_EQ(StrToDate("2/3/2009"), k3Feb2009);
    // Spaces around numbers and separators are skipped.
    EXPECT_EQ(StrToDate(" 2 / 3 / 2009 "), k3Feb2009);
    TFormatSettings dayFirst = FormatSettings;
    // The order of day, month and year comes from ShortDateFormat, written here with upper-case M;
    // the year-first case also sets DateSeparator to '-' to read "2009-2-3".
    dayFirst.ShortDateFormat = "dd/MM/yyyy";
    EXPECT_EQ(StrToDate("3/2/2009", dayFirst), k3Feb2009);
    TFormatSettings yearFirst = FormatSettings;
    yearFirst.ShortDateFormat = "yyyy-MM-dd";
    yearFirst.DateSeparator = u'-';
    EXPECT_EQ(StrToDate("2009-2-3", yearFirst), k3Feb2009);
}

TEST(StrToDate, PlacesTwoDigitYearsByTheCenturyWindow) {
    // The fake clock fixes the moment at 1 June 2026, which sets both the century window and the
    // year of a date written without one.
    rtl::ClockSlot().Install(std::make_shared<rtl::FakeClock>(EncodeDate(2026, 6, 1)));
    // Window 50 from 2026: 1976 to 2075.
    EXPECT_EQ(YearOf(StrToDate("1/1/75")), 2075);
    EXPECT_EQ(YearOf(StrToDate("1/1/76")), 1976);
    EXPECT_EQ(YearOf(StrToDate("1/1/0075")), 75);  // more than two digits: as written
    // A date of two numbers takes the clock's year, 2026.
    EXPECT_EQ(StrToDate("2/3"), EncodeDate(2026, 2, 3));
    TFormatSettings currentCentury = FormatSettings;
    // A window of 0 keeps two-digit years in the current century, so 99 becomes 2099.
    currentCentury.TwoDigitYearCenturyWindow = 0;
    EXPECT_EQ(YearOf(StrToDate("1/1/99", currentCentury)), 2099);
}

TEST(StrToDate, RaisesTheFrameworkTexts) {
    struct Case {
        const char* text;
        const char* message;
        // Each case names its converter, so dates, times and date-times share one loop and one
        // catch.
        TDateTime (*convert)(const QString&, const TFormatSettings&);
    };
    // February 30 does not exist, StrToDate refuses a trailing time, an empty text is no date, and
    // hour 0 with PM is refused; each message quotes the input.
    const Case cases[] = {
        {"2/30/2009", "'2/30/2009' is not a valid date", StrToDate},
        {"2/3/2009 10:00", "'2/3/2009 10:00' is not a valid date", StrToDate},
        {"", "'' is not a valid date", StrToDate},
        {"25:00", "'25:00' is not a valid time", StrToTime},
        {"0:30 PM", "'0:30 PM' is not a valid time", StrToTime},
        {"2/3/2009 x", "'2/3/2009 x' is not a valid date and time", StrToDateTime},
    };
    for (const Case& c : cases) {
        try {
            c.convert(QString::fromUtf8(c.text), FormatSettings);
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
        }
    }
}

TEST(StrToTime, ReadsTwelveAndTwentyFourHourTimes) {
    // Case and spacing of the marker do not matter, 12 AM is midnight, 0.0, and 12 PM stays 12,
    // even with the marker before the time.
    EXPECT_EQ(StrToTime("21:05"), EncodeTime(21, 5, 0, 0));
    EXPECT_EQ(StrToTime("9:05 pm"), EncodeTime(21, 5, 0, 0));
    EXPECT_EQ(StrToTime("9:05PM"), EncodeTime(21, 5, 0, 0));
    EXPECT_EQ(StrToTime("12:00 AM"), 0.0);
    EXPECT_EQ(StrToTime("PM 12:30"), EncodeTime(12, 30, 0, 0));
    EXPECT_EQ(StrToTime("9:05:07.250"), EncodeTime(9, 5, 7, 250));
    // StrToDateTime also takes a date alone or a time alone; StrToDateDef answers its default,
    // 7.0, for text it cannot read.
    EXPECT_EQ(StrToDateTime("3/7/2004 9:05 PM"), EncodeDateTime(2004, 3, 7, 21, 5, 0, 0));
    EXPECT_EQ(StrToDateTime("3/7/2004"), EncodeDate(2004, 3, 7));
    EXPECT_EQ(StrToDateTime("13:15"), EncodeTime(13, 15, 0, 0));
    EXPECT_EQ(StrToDateDef("nonsense", 7.0), 7.0);
}

TEST(FormatSettingsFromLocale, RewritesPatternsInTheFrameworkNotation) {
    const TFormatSettings us = rtl::FormatSettingsFromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(us.DateSeparator, u'/');
    EXPECT_EQ(us.TimeSeparator, u':');
    EXPECT_EQ(us.DecimalSeparator, u'.');
    EXPECT_EQ(us.ThousandSeparator, u',');
    EXPECT_EQ(us.FirstDayOfWeek, 6);  // Sunday
    EXPECT_EQ(us.ShortMonthNames[1], "Feb");
    EXPECT_EQ(us.LongDayNames[0], "Sunday");
    EXPECT_EQ(us.CurrencyString, "$");
    const TDateTime t = EncodeDate(2009, 2, 3) + EncodeTime(14, 7, 0, 0);
    // The locale's time pattern is rewritten into framework notation, so the framework's own
    // formatter gives "2:07 PM" here and "14:07" for German.
    EXPECT_EQ(FormatDateTime(us.ShortTimeFormat, t, us), "2:07 PM");

    const TFormatSettings de = rtl::FormatSettingsFromLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(de.DecimalSeparator, u',');
    EXPECT_EQ(de.ThousandSeparator, u'.');
    EXPECT_EQ(de.DateSeparator, u'.');
    EXPECT_EQ(de.FirstDayOfWeek, 0);  // Monday
    EXPECT_EQ(de.ListSeparator, u';');
    EXPECT_EQ(de.CurrencyFormat, 3);  // "1 €"
    EXPECT_EQ(FormatDateTime(de.ShortTimeFormat, t, de), "14:07");
    // A date written with the German settings must read back with them, the time of 14:07 dropped.
    EXPECT_EQ(StrToDate(DateToStr(t, de), de), EncodeDate(2009, 2, 3));
}

TEST(FormatSettingsFromLocale, FillsEachLocalesNamesFormatsAndFourDigitYears) {
    // 1 March 2027 is a Monday, and 21:05 needs the twelve- or twenty-four-hour form, so one value
    // tests weekday and month names, both clocks and zero-padding of day and month.
    const TDateTime t = EncodeDateTime(2027, 3, 1, 21, 5, 0, 0);
    struct Case {
        const char* locale;
        const char* shortDate;
        const char* longTime;
        const char* names;  // "mmm mmmm ddd dddd"
        int firstDayOfWeek;
        QChar decimal;
    };
    const Case cases[] = {
        {"en_US", "3/1/2027", "9:05:00 PM", "Mar March Mon Monday", 6, u'.'},
        {"en_GB", "01/03/2027", "21:05:00", "Mar March Mon Monday", 0, u'.'},
        {"de_DE", "01.03.2027", "21:05:00", "März März Mo. Montag", 0, u','},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const TFormatSettings s = rtl::FormatSettingsFromLocale(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(DateToStr(t, s), QString::fromLatin1(c.shortDate));
        EXPECT_EQ(TimeToStr(t, s), QString::fromLatin1(c.longTime));
        EXPECT_EQ(FormatDateTime("mmm mmmm ddd dddd", t, s), QString::fromUtf8(c.names));
        EXPECT_EQ(s.FirstDayOfWeek, c.firstDayOfWeek);
        EXPECT_EQ(s.DecimalSeparator, c.decimal);
        // DateOf drops the time, so the round trip compares the day only.
        EXPECT_EQ(StrToDate(DateToStr(t, s), s), DateOf(t));
    }
    // The German short month names keep their dot.
    EXPECT_EQ(rtl::FormatSettingsFromLocale(QLocale(QStringLiteral("de_DE"))).ShortMonthNames[0], "Jan.");
}
