// Format, picture formats and number reading.
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NumberParse.h"

#include <gtest/gtest.h>
#include <limits>

TEST(Format, WritesEachSpecifier) {
    EXPECT_EQ(Format("%d items in %s", {3, "Room 1"}), "3 items in Room 1");
    // A width pads with spaces and '-' moves the padding to the right. A precision on %d sets the
    // fewest digits, with the sign kept in front of them: -7 with .3 gives -007, and 5 with .2
    // gives 05.
    EXPECT_EQ(Format("%5d|%-5d|%0.2d|%.3d", {42, 42, 5, -7}), "   42|42   |05|-007");
    // Hex is written in capitals. A negative int is written as its 32-bit two's complement, and a
    // qint64 (next line) as its 64-bit one.
    EXPECT_EQ(Format("%x %.4x %x", {255, 10, -1}), "FF 000A FFFFFFFF");
    EXPECT_EQ(Format("%x", {qint64(-1)}), "FFFFFFFFFFFFFFFF");
    // %u reads the int -1 as the unsigned 32-bit value.
    EXPECT_EQ(Format("%u", {-1}), "4294967295");
    // %f has two decimals unless told otherwise. 2.5 at no decimals rounds half away from zero to
    // 3, and -0.0004 at three decimals is written without a minus sign.
    EXPECT_EQ(Format("%f %.0f %.3f", {2.5, 2.5, -0.0004}), "2.50 3 0.000");
    EXPECT_EQ(Format("%n", {1234567.891}), "1,234,567.89");
    // A negative money value is written in parentheses with the currency sign inside. %.0m drops
    // the decimals.
    EXPECT_EQ(Format("%m|%.0m", {-1234.5, 3.0}), "($1,234.50)|$3");
    // %e writes 15 significant digits and a signed three-digit exponent.
    EXPECT_EQ(Format("%g|%e", {0.1, 1234.5}), "0.1|1.23450000000000E+003");
    // %.2s cuts the string to two characters, and a QChar argument is taken as a one-character
    // string.
    EXPECT_EQ(Format("%.2s|%8s|%-4s|", {"abc", "right", QChar(u'c')}), "ab|   right|c   |");
    // Each * takes the width from the next argument: 4 for 7, then 3 for "x" left-aligned.
    EXPECT_EQ(Format("%*d|%-*s|", {4, 7, 3, "x"}), "   7|x  |");
    // An index picks that argument, and a following plain specifier goes on from the one after it.
    // Here %1: gives "b", %0: gives "a", and the bare %s takes argument 1 again, giving "b".
    EXPECT_EQ(Format("%1:s %0:s %s", {"a", "b"}), "b a b");
    const QString room = "Room";
    EXPECT_EQ(Format("%s|%d", {room + u' ' + "2", qsizetype(9)}), "Room 2|9");
    EXPECT_EQ(Format("100%% of %d", {5}), "100% of 5");
}

// A format with too few arguments gets its own message. A type that does not fit, an unknown
// letter and a lone trailing % all get the "invalid or incompatible" message, which quotes the
// whole format.
TEST(Format, RaisesForAMissingOrMismatchedArgument) {
    struct Case {
        const char* format;
        std::initializer_list<TVarRec> args;
        const char* message;
    };
    const Case cases[] = {
        {"%d and %d", {1}, "No argument for format '%d and %d'"},
        {"%d", {1.5}, "Format '%d' invalid or incompatible with argument"},
        {"%f", {1}, "Format '%f' invalid or incompatible with argument"},
        {"%s", {1}, "Format '%s' invalid or incompatible with argument"},
        {"%k", {1}, "Format '%k' invalid or incompatible with argument"},
        {"50%", {}, "Format '50%' invalid or incompatible with argument"},
    };
    for (const Case& c : cases) {
        try {
            Format(QString::fromUtf8(c.format), c.args);
            // Reached only when Format returns instead of raising.
            ADD_FAILURE() << c.format << " was accepted";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
        }
    }
}

TEST(FloatToStr, UsesTheShortestGeneralForm) {
    EXPECT_EQ(FloatToStr(0.1), "0.1");
    EXPECT_EQ(FloatToStr(1234.4), "1234.4");
    EXPECT_EQ(FloatToStr(-2.0), "-2");
    EXPECT_EQ(FloatToStr(0.0), "0");
    EXPECT_EQ(FloatToStr(1e20), "1E20");
    EXPECT_EQ(FloatToStr(0.0001), "0.0001");
    EXPECT_EQ(FloatToStr(0.000015), "1.5E-5");
    EXPECT_EQ(FloatToStr(1.0 / 3), "0.333333333333333");
}

// A whole number with more digits than the precision switches to the exponent form. At precision
// 3, 999 stays as it is, 1000 becomes 1E3 and 1234 becomes 1.23E3.
TEST(FloatToStrF, WritesWholeNumbersAsDigitsUpToThePrecision) {
    struct Case {
        double value;
        int precision;
        const char* expected;
    };
    const Case cases[] = {
        {1, 15, "1"},
        {65, 15, "65"},
        {-42, 15, "-42"},
        {999999999999999, 15, "999999999999999"},
        {1e15, 15, "1E15"},
        {999, 3, "999"},
        {1000, 3, "1E3"},
        {1234, 3, "1.23E3"},
        {7, 1, "7"},
        {10, 1, "1E1"},
        {12.5, 15, "12.5"},
        {0.5, 15, "0.5"},
        {123456789012345678.0, 18, "123456789012345680"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToStrF(c.value, ffGeneral, c.precision, 0), QString::fromUtf8(c.expected))
            << c.value << " " << c.precision;
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    EXPECT_EQ(IntToStr(qint64(-12)), "-12");
}

// Sections are positive;negative;zero. The zero section is chosen after rounding, and a negative
// section supplies its own sign, so no minus is added to it. A '#' digit with nothing to show is
// left out, so "#" with zero writes nothing. Quoted text and '-' are written as they stand. '%' is
// kept as plain text, with no scaling of the value.
TEST(FormatFloat, FollowsThePictureSections) {
    struct Case {
        const char* format;
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {"#,##0.00;(#,##0.00);zero", 1234.4, "1,234.40"},
        {"#,##0.00;(#,##0.00);zero", -1234.4, "(1,234.40)"},
        {"#,##0.00;(#,##0.00);zero", 0.0, "zero"},
        {"#,##0.00;(#,##0.00);zero", 0.001, "zero"},  // rounds to zero
        {"#,##0.00", -1234567.125, "-1,234,567.13"},
        {"$#,0.00;($#,0.00)", -1234.4, "($1,234.40)"},
        {"$#,0.00;-$#,0.00", -1234.4, "-$1,234.40"},
        {"$0.00", 3.0, "$3.00"},
        {"#,0;-#,0", -1234.4, "-1,234"},
        {"0 %", -1234.4, "-1234 %"},
        {"0.00 %", -1234.4, "-1234.40 %"},
        {"0.##", 2.5, "2.5"},
        {"0.##", 2.0, "2"},
        {"#.##", 0.5, ".5"},
        {"000", 7.0, "007"},
        {"000-0000", 1234567.0, "123-4567"},
        {"#", 0.0, ""},
        {"'Total: '0", 12.0, "Total: 12"},
        {"0.00", 1e6, "1000000.00"},
        // Rounded as typed, half away from zero, not as the binary value just below.
        {"0.00", 2.675, "2.68"},
        {"0.00", -2.675, "-2.68"},
        {"0.00", 1.005, "1.01"},
        {"0.00", 0.045, "0.05"},
        {"0.00", 0.044999, "0.04"},
        {"0.00", 9.995, "10.00"},
        {"0", 0.5, "1"},
        {"0", 0.49999, "0"},
        {"#,##0.00", 999999.995, "1,000,000.00"},
        {"#,##0.00", std::numeric_limits<double>::infinity(), "INF"},
        {"#,##0.00", -std::numeric_limits<double>::infinity(), "-INF"},
        {"#,##0.00", std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {"", 1234.4, "1234.4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.expected)) << c.format;
}

// Up to 18 integer digits follow the picture, with any digit after the fifteenth written as 0.
// From 19 integer digits on, the general form is used.
TEST(FormatFloat, NumbersOfMoreThanEighteenIntegerDigitsTakeTheGeneralForm) {
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {1.5e20, "1.5E20"},
        {-1.5e20, "-1.5E20"},
        {1e18, "1E18"},
        // Read to fifteen digits it has nineteen integer digits.
        {9.999999999999999e17, "1E18"},
        {9.99999999999999e17, "999,999,999,999,999,000.00"},
        {1.23456789012345e17, "123,456,789,012,345,000.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat("#,##0.00;(#,##0.00)", c.value), QString::fromUtf8(c.expected)) << c.value;
    TFormatSettings german = FormatSettings;
    german.DecimalSeparator = u',';
    // The general form still takes its decimal separator from the settings.
    EXPECT_EQ(FormatFloat("#,##0.00", 2.5e21, german), "2,5E21");
}

TEST(FormatFloat, TakesTheSeparatorsFromTheSettings) {
    TFormatSettings german = FormatSettings;
    german.DecimalSeparator = u',';
    german.ThousandSeparator = u'.';
    EXPECT_EQ(FormatFloat("#,##0.00", 1234567.5, german), "1.234.567,50");
    EXPECT_EQ(FloatToStrF(1234.5, ffNumber, 15, 1, german), "1.234,5");
    EXPECT_EQ(FloatToStrF(2.675, ffNumber, 15, 2, german), "2,68");
    EXPECT_EQ(FloatToStr(0.25, german), "0,25");
    EXPECT_EQ(StrToFloat("0,25", german), 0.25);
    double unused;
    // Under a ',' decimal separator, a '.' is not read as one.
    EXPECT_FALSE(TryStrToFloat("0.25", unused, german));
}

// Leading blanks and '+' are allowed, and hex can be written with '$' or '0x'. Hex up to 32 bits
// wraps into the signed range, so $FFFFFFFF is -1. A trailing blank, a value past INT_MAX or a
// 33-bit hex value is refused with a message that quotes the text.
TEST(StrToInt, ReadsDecimalAndHex) {
    EXPECT_EQ(StrToInt("42"), 42);
    EXPECT_EQ(StrToInt("-42"), -42);
    EXPECT_EQ(StrToInt(" +7"), 7);
    EXPECT_EQ(StrToInt("$FF"), 255);
    EXPECT_EQ(StrToInt("0x1f"), 31);
    EXPECT_EQ(StrToInt("$FFFFFFFF"), -1);
    EXPECT_EQ(StrToInt("-2147483648"), INT_MIN);
    EXPECT_EQ(StrToInt64("9000000000"), 9000000000LL);
    EXPECT_EQ(StrToIntDef("x", -5), -5);
    for (const char* text : {"", " ", "1.5", "12 ", "2147483648", "$", "1e3", "--1", "$1FFFFFFFF"}) {
        try {
            StrToInt(QString::fromUtf8(text));
            ADD_FAILURE() << text << " was accepted";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid integer value").arg(QString::fromUtf8(text)));
        }
    }
}

TEST(StrToFloat, ReadsPlainNumbers) {
    // Blanks are trimmed at both ends.
    EXPECT_EQ(StrToFloat(" 2.5 "), 2.5);
    EXPECT_EQ(StrToFloat("-.5"), -0.5);
    EXPECT_EQ(StrToFloat("1E3"), 1000.0);
    // A thousands separator is not accepted, so the default is returned.
    EXPECT_EQ(StrToFloatDef("1,000", -1), -1);
    try {
        StrToFloat("abc");
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'abc' is not a valid floating point value");
    }
}
