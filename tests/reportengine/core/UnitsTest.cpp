// Unit conversions at 96 pixels per inch, the page definition and version numbers.
#include "reportengine/core/ppUtilsUnits.h"

#include "ScreenAt.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class FixedPrinter : public reportengine::PrinterResolution {
public:
    FixedPrinter(int horizontal, int vertical) : horizontal_(horizontal), vertical_(vertical) {}
    // Only the vertical axis constant picks the vertical resolution; any other axis value, such as
    // 7 in the cases below, gets the horizontal one.
    int PixelsPerInch(int axis) const override { return axis == reportengine::kVertical ? vertical_ : horizontal_; }

private:
    int horizontal_;
    int vertical_;
};

using reportengine::kHorizontal;
using reportengine::kVertical;

// 25400 thousandths of a millimetre is one inch, so it becomes 96 screen pixels at 96 pixels per
// inch and 600 or 1200 printer pixels depending on the axis.
TEST(Units, FromMMThousandths) {
    const FixedPrinter printer(600, 1200);
    struct Case {
        qint32 value;
        TppUnitType unit;
        int axis;
        float expected;
    };
    // Negative lengths keep their sign, zero stays zero, and a unit value outside the enumeration
    // gives 0 rather than an error.
    const Case cases[] = {
        {25400, utScreenPixels, kHorizontal, 96},
        {25400, utInches, kHorizontal, 1.0f},
        {6350, utInches, kHorizontal, 0.25f},
        {25400, utMillimeters, kHorizontal, 25.4f},
        {25400, utPrinterPixels, kHorizontal, 600},
        {25400, utPrinterPixels, kVertical, 1200},  // the vertical resolution
        {25400, utPrinterPixels, 7, 600},           // any axis but 1 is horizontal
        {12345, utMMThousandths, kHorizontal, 12345},
        {-25400, utScreenPixels, kHorizontal, -96},
        {0, utInches, kHorizontal, 0},
        {25400, TppUnitType(9), kHorizontal, 0},  // no such unit
    };
    for (const Case& c : cases) {
        // Value and unit are streamed into the message so that a failing row can be told apart
        // from the others.
        EXPECT_EQ(ConvertFromMMThousandths(c.value, c.unit, c.axis, &printer), c.expected) << c.value << " " << c.unit;
    }
    // Without a printer, printer pixels are screen pixels.
    EXPECT_EQ(ConvertFromMMThousandths(25400, utPrinterPixels, kHorizontal, nullptr), 96);
}

// Results are whole thousandths: 96 screen pixels and 600 printer pixels at 600 per inch are both
// one inch, or 25400.
TEST(Units, ToMMThousandths) {
    const FixedPrinter printer(600, 600);
    struct Case {
        TppUnitType unit;
        float value;
        qint32 expected;
    };
    // Fractional thousandths are cut toward zero, so 12.9 gives 12 and -12.9 gives -12, and an
    // unknown unit gives 0.
    const Case cases[] = {
        {utInches, 1.0f, 25400},      {utScreenPixels, 96.0f, 25400}, {utMillimeters, 210.0f, 210000},
        {utMMThousandths, 12.9f, 12}, {utMMThousandths, -12.9f, -12}, {utPrinterPixels, 600.0f, 25400},
        {TppUnitType(-1), 5.0f, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ConvertToMMThousandths(c.unit, kHorizontal, &printer, c.value), c.expected);
}

TEST(Units, RoundsHalfToEven) {
    // 0.0625 mm and 0.0635 mm: the thousandths 62.5 and 63.5 go to the even neighbour.
    EXPECT_EQ(ConvertToMMThousandths(utMillimeters, kHorizontal, nullptr, 0.0625f), 62);
    EXPECT_EQ(ConvertToMMThousandths(utMillimeters, kHorizontal, nullptr, 0.0635f), 64);
    // Tenths of a millimetre follow the same tie rule: 25 tenths is 2.5 mm and goes to 2, while 35
    // tenths is 3.5 mm and goes to 4.
    EXPECT_EQ(TenthsMMToUnits(25, utMillimeters), 2);
    EXPECT_EQ(TenthsMMToUnits(35, utMillimeters), 4);
}

TEST(Units, PaperSizesInTenths) {
    // Millimetre results are whole: 2159 tenths, or 215.9 mm, comes back as 216.
    EXPECT_EQ(TenthsMMToUnits(2159, utMillimeters), 216.0f);
    // 2794 tenths is 279.4 mm, exactly 11 inches.
    EXPECT_EQ(TenthsMMToUnits(2794, utInches), 11.0f);
    // Through whole screen pixels: 8.2708 at 96 pixels per inch, not 8.2677.
    EXPECT_EQ(TenthsMMToUnits(2100, utInches), 8.2708f);
    EXPECT_EQ(TenthsMMToUnits(2100, utMMThousandths), 210000.0f);
    EXPECT_EQ(TenthsMMToUnits(254, utScreenPixels), 96.0f);
    // Tenths whose thousandths pass the 32-bit range still convert.
    EXPECT_EQ(TenthsMMToUnits(30000000, utMMThousandths), 3e9f);
    EXPECT_EQ(TenthsMMToUnits(-30000000, utMillimeters), -3e6f);
    // 8.5 inches is 215.9 mm, or 2159 tenths.
    EXPECT_EQ(UnitsToTenthsMM(utInches, kHorizontal, nullptr, 8.5f), 2159);
    EXPECT_EQ(UnitsToTenthsMM(utMMThousandths, kHorizontal, nullptr, 215900.0f), 2159);
    EXPECT_EQ(UnitsToTenthsMM(utMillimeters, kHorizontal, nullptr, 215.9f), 2159);
    // 96 screen pixels is one inch, or 254 tenths.
    EXPECT_EQ(UnitsToTenthsMM(utScreenPixels, kHorizontal, nullptr, 96.0f), 254);
}

TEST(Units, ScreenPixelsBothWays) {
    EXPECT_EQ(UnitsToScreenPixels(utInches, kHorizontal, nullptr, 1.0f), 96);
    // 210 mm is about 8.2677 inches, or 793.7 pixels at 96 per inch, which rounds to 794.
    EXPECT_EQ(UnitsToScreenPixels(utMillimeters, kHorizontal, nullptr, 210.0f), 794);
    EXPECT_EQ(ScreenPixelsToUnits(96, utInches), 1.0f);
    EXPECT_EQ(ScreenPixelsToUnits(96, utMMThousandths), 25400.0f);
}

TEST(Units, ScreenResolutionIsReadAtEveryCall) {
    // With axis and printer left out, the default screen gives 96 pixels per inch.
    EXPECT_EQ(ConvertFromMMThousandths(25400, utScreenPixels), 96);
    {
        // The scoped service puts a 120 pixels per inch screen in place for this block only; once
        // `screen` is destroyed, the previous screen answers again.
        const rtl::ScopedService<rtl::ScreenService> screen(rtl::ScreenServiceSlot(), std::make_shared<ScreenAt>(120));
        EXPECT_EQ(ConvertFromMMThousandths(25400, utScreenPixels), 120);
        // The reverse direction reads the same replaced screen, so 120 pixels is one inch.
        EXPECT_EQ(ConvertToMMThousandths(utScreenPixels, kHorizontal, nullptr, 120.0f), 25400);
    }
    EXPECT_EQ(ConvertFromMMThousandths(25400, utScreenPixels), 96);
}

TEST(Units, PageDefinition) {
    // A letter page in thousandths of a millimetre, 8.5 by 11 inches, with quarter-inch (6350)
    // margins.
    TppPageDef letter;
    letter.mmWidth = 215900;
    letter.mmHeight = 279400;
    letter.mmMarginLeft = letter.mmMarginRight = letter.mmMarginTop = letter.mmMarginBottom = 6350;
    // 215900 - 2 × 6350 = 203200, and 279400 - 2 × 6350 = 266700.
    EXPECT_EQ(letter.GetPrintableWidth(), 203200);
    EXPECT_EQ(letter.GetPrintableHeight(), 266700);
    // The rectangle's far edges are the page size less the margins: 215900 - 6350 = 209550 and
    // 279400 - 6350 = 273050.
    EXPECT_EQ(letter.GetPrintableRect(), (reportengine::Rect{6350, 6350, 209550, 273050}));
    // Sizes in screen pixels at 96 per inch: 8.5 × 96 = 816, 11 × 96 = 1056, and the 8-inch
    // printable width gives 768.
    EXPECT_EQ(letter.GetSpWidth(), 816);
    EXPECT_EQ(letter.GetSpHeight(), 1056);
    EXPECT_EQ(letter.GetSpPrintableWidth(), 768);

    TppPageDef copy;
    // A default page differs from letter, so the Assign call below is what makes them equal.
    EXPECT_FALSE(copy.IsEqual(letter));
    copy.Assign(letter);
    EXPECT_TRUE(copy.IsEqual(letter));
    // Changing one margin alone breaks equality, so IsEqual compares the margins as well as the
    // size.
    copy.mmMarginBottom = 0;
    EXPECT_FALSE(copy.IsEqual(letter));

    TppPageDef narrow;
    narrow.mmWidth = 10000;
    narrow.mmMarginLeft = narrow.mmMarginRight = 6000;
    // The printable width is not clamped at zero: 10000 - 2 × 6000 = -2000.
    EXPECT_EQ(narrow.GetPrintableWidth(), -2000);
}

TEST(Units, VersionNumbers) {
    struct Case {
        const char* text;
        qint32 number;
    };
    // Letters or words after the digits are dropped, and empty text gives 0.
    const Case cases[] = {{"7.04", 7040}, {"7", 7000},         {"10.1", 1010},  {"4.0b", 4000},
                          {"", 0},        {"6.03 beta", 6030}, {"12345", 12345}};
    for (const Case& c : cases) EXPECT_EQ(VersionToNumber(QString::fromUtf8(c.text)), c.number) << c.text;
    // A second dot is refused with EConvertError instead of being ignored.
    EXPECT_THROW(VersionToNumber(QStringLiteral("7.04.1")), EConvertError);
}

}  // namespace
