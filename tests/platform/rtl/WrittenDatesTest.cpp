// What the formatter writes by a locale's patterns reads back by the same settings: month names, other separators,
// literals and 12-hour times; and what does not fit the pattern is refused.
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/WrittenDates.h"

#include <gtest/gtest.h>
#include <QLocale>

namespace {

// For each locale, text written by DateTimeToStr and DateToStr must read back by the same settings
// to exactly the value written, whatever month names, separators or literals the locale uses.
TEST(WrittenDates, EveryLocalesOwnTextReadsBack) {
    const QLocale locales[] = {QLocale::c(),
                               QLocale(QLocale::English, QLocale::UnitedStates),
                               QLocale(QLocale::English, QLocale::UnitedKingdom),
                               QLocale(QLocale::German, QLocale::Germany),
                               QLocale(QLocale::French, QLocale::France),
                               QLocale(QLocale::French, QLocale::Canada),
                               QLocale(QLocale::Finnish, QLocale::Finland),
                               QLocale(QLocale::Japanese, QLocale::Japan)};
    const TDateTime values[] = {EncodeDateTime(2026, 12, 14, 9, 0, 0, 0), EncodeDateTime(2024, 3, 5, 23, 30, 15, 0),
                                EncodeDate(2024, 1, 1)};
    // A time of day alone is written on the base date of 1899; where the pattern has two-digit years, only the
    // time reads back.
    const TDateTime times[] = {EncodeTime(7, 0, 0, 0), EncodeTime(18, 0, 0, 0)};
    for (const QLocale& locale : locales) {
        TFormatSettings s = rtl::FormatSettingsFromLocale(locale);
        // Cleared so that the value written is what reads back in locales whose patterns have
        // two-digit years.
        s.TwoDigitYearCenturyWindow = 0;
        for (const TDateTime value : values) {
            const QString text = DateTimeToStr(value, s);
            SCOPED_TRACE(locale.name().toStdString() + " " + text.toStdString());
            TDateTime read = -1;
            EXPECT_TRUE(rtl::TryReadWrittenDateTime(text, read, s));
            EXPECT_EQ(read, value);
            const QString date = DateToStr(value, s);
            read = -1;
            EXPECT_TRUE(rtl::TryReadWrittenDate(date, read, s)) << date.toStdString();
            EXPECT_EQ(read, DateOf(value));
        }
        // A time alone must at least give back its time of day.
        for (const TDateTime time : times) {
            const QString text = DateTimeToStr(time, s);
            TDateTime read = -1;
            EXPECT_TRUE(rtl::TryReadWrittenDateTime(text, read, s)) << text.toStdString();
            EXPECT_EQ(TimeOf(read), time) << text.toStdString();
        }
    }
}

TEST(WrittenDates, MonthNamesInAnyCaseAndTextsThatDoNotFit) {
    TFormatSettings s = rtl::FormatSettingsFromLocale(QLocale::c());
    // Checked first, because every case below is written to the C locale's "d mmm yyyy" pattern.
    ASSERT_EQ(s.ShortDateFormat, QStringLiteral("d mmm yyyy"));
    const TDateTime dec14 = EncodeDate(2026, 12, 14);
    struct Case {
        const char* text;
        TDateTime value;  // -1: refused
    };
    // Month names may be in any case, short or long, and the seconds and the leading zero of the
    // hour may be left out. Extra blanks are allowed. A misspelt name, a day the month lacks, an
    // hour past 23, trailing text or a missing year are refused.
    const Case cases[] = {
        {"14 Dec 2026 09:00:00", dec14 + EncodeTime(9, 0, 0, 0)},
        {"14 DEC 2026 9:00", dec14 + EncodeTime(9, 0, 0, 0)},
        {"14 december 2026", dec14},
        {"  14  Dec  2026  ", dec14},
        {"14/12/2026", dec14},  // the scanner's own reading still comes first
        {"14 Dex 2026", -1},
        {"31 Feb 2026", -1},
        {"14 Dec 2026 25:00", -1},
        {"14 Dec 2026 9:00 extra", -1},
        {"14 Dec", -1},
        {"", -1},
    };
    for (const Case& c : cases) {
        TDateTime read = -1;
        EXPECT_EQ(rtl::TryReadWrittenDateTime(QString::fromUtf8(c.text), read, s), c.value != -1) << c.text;
        if (c.value != -1) {
            EXPECT_EQ(read, c.value) << c.text;
        }
    }
    TDateTime read = -1;
    // TryReadWrittenDate takes a date only, so a time after it is refused.
    EXPECT_FALSE(rtl::TryReadWrittenDate(QStringLiteral("14 Dec 2026 09:00"), read, s));
}

}  // namespace
