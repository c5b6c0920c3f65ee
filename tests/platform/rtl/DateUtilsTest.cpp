// Encoding, decoding and comparing TDateTime values.
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

// Day zero is 30 December 1899, so 1 January 1900 is 2.0 and 5 January 2026 is 46027 whole days
// later. The fraction is the share of a day, so noon is 0.5. A day that does not exist, such as 29
// February in a non-leap year, and hour 24 both raise EConvertError.
TEST(DateUtils, EncodesDaysFromTheEpoch) {
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(EncodeDate(2026, 1, 5), 46027.0);
    EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_THROW(EncodeDate(2026, 2, 29), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
}

TEST(DateUtils, DecodesNegativeValuesWithPositiveTime) {
    // -1.25 is 29 December 1899, 06:00: the fraction is the time whatever the sign.
    int y, m, d, h, n, s, z;
    DecodeDateTime(-1.25, y, m, d, h, n, s, z);
    EXPECT_EQ(std::tie(y, m, d, h, n), std::make_tuple(1899, 12, 29, 6, 0));
    EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
}

// Each date on or before day zero has a negative value, but its time still counts forward from
// midnight. For example, 29 December 1899 06:00 is -1.25, while adding the day -1 and the time
// 0.25 naively would give -0.75, which is 18:00.
TEST(DateUtils, ComposingADateAndATimeKeepsTheDateAndTheTimeOnEitherSideOfDayZero) {
    struct Case {
        int year, month, day, hour, minute, millisecond;
    } const cases[] = {
        {1899, 12, 28, 6, 0, 0},     {1899, 12, 29, 0, 0, 0}, {1899, 12, 29, 6, 0, 0},
        {1899, 12, 29, 23, 59, 999}, {1899, 12, 30, 0, 0, 0}, {1899, 12, 30, 6, 0, 0},
        {1899, 12, 31, 18, 30, 0},   {1752, 9, 14, 12, 0, 1}, {2026, 12, 13, 23, 59, 999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << '-' << c.month << '-' << c.day << ' ' << c.hour << ':' << c.minute
                                        << '.' << c.millisecond);
        // The date comes with a time of its own and the time with a date of its own: each keeps only its part.
        const TDateTime date = EncodeDateTime(c.year, c.month, c.day, 17, 45, 0, 0);
        // The time's own date, 27 December 1899, is negative (-3). So the time part must be taken
        // as the distance from midnight, not as the signed fraction.
        const TDateTime time = EncodeDateTime(1899, 12, 27, c.hour, c.minute, 0, c.millisecond);
        EXPECT_EQ(ComposeDateTime(date, time),
                  EncodeDateTime(c.year, c.month, c.day, c.hour, c.minute, 0, c.millisecond));
    }
}

TEST(DateUtils, RoundsToTheNearestMillisecond) {
    // 0.99999999999 of a day is about 0.0009 ms short of midnight. Rounding to the nearest
    // millisecond therefore carries it into the next day, with a time of zero.
    const TDateTime almostMidnight = EncodeDate(2026, 3, 1) + 0.99999999999;
    EXPECT_EQ(DateOf(almostMidnight), EncodeDate(2026, 3, 2));
    EXPECT_EQ(TimeOf(almostMidnight), 0.0);
}

TEST(DateUtils, ComparisonsTreatSubMillisecondDifferencesAsEqual) {
    const TDateTime t = EncodeDate(2026, 12, 10) + EncodeTime(9, 30, 0, 0);
    // 0.4 ms rounds away to the same millisecond, but 2 ms does not. CompareDateTime gives -1 when
    // its first argument is the earlier one.
    EXPECT_TRUE(SameDateTime(t, t + 0.4 * OneMillisecond));
    EXPECT_FALSE(SameDateTime(t, t + 2 * OneMillisecond));
    EXPECT_EQ(CompareDateTime(t, t + OneMinute), -1);
    EXPECT_TRUE(SameDate(t, DateOf(t)));
}

// DayOfWeek counts from Sunday and DayOfTheWeek from Monday, so a Sunday is 1 in the first and 7
// in the second.
TEST(DateUtils, WeekdayNumbering) {
    const TDateTime thursday = EncodeDate(2026, 12, 10);
    EXPECT_EQ(DayOfWeek(thursday), 5);     // Sunday = 1
    EXPECT_EQ(DayOfTheWeek(thursday), 4);  // Monday = 1
    EXPECT_EQ(DayOfTheWeek(EncodeDate(2026, 12, 13)), 7);
    EXPECT_EQ(DayOfWeek(EncodeDate(2026, 12, 13)), 1);
}

TEST(DateUtils, MonthArithmeticClampsToTheMonthEnd) {
    // 31 January plus one month clamps to 29 February in the leap year 2024. Going back 13 months
    // from 31 March 2024 lands in February 2023, which clamps to the 28th.
    EXPECT_EQ(IncMonth(EncodeDate(2024, 1, 31)), EncodeDate(2024, 2, 29));
    EXPECT_EQ(IncMonth(EncodeDate(2024, 3, 31), -13), EncodeDate(2023, 2, 28));
    // Only whole days count, and the order of the arguments does not matter. From 1 December 18:00
    // to 1 January 00:00 is 30.25 days, which gives 30.
    EXPECT_EQ(DaysBetween(EncodeDate(2026, 1, 1), EncodeDate(2025, 12, 1) + 0.75), 30);
}

TEST(DateUtils, TimeStampsCountMillisecondsAndDays) {
    const TDateTime t = EncodeDate(2026, 12, 10) + EncodeTime(23, 59, 59, 500);
    const TTimeStamp stamp = DateTimeToTimeStamp(t);
    // 23:59:59.500 is 86399 seconds plus 500 ms, counted in milliseconds since midnight.
    EXPECT_EQ(stamp.Time, 86399500);
    // The stamp's day count is the TDateTime day number shifted by DateDelta.
    EXPECT_EQ(stamp.Date, static_cast<int>(EncodeDate(2026, 12, 10)) + DateDelta);
    EXPECT_TRUE(SameDateTime(TimeStampToDateTime(stamp), t));
}
