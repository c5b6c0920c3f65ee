// The bar-code symbologies: patterns and check digits at one pixel per module, the automatic Code 128 code
// sets, the refusals, and data of any length and bytes.
#include "reportengine/core/ppBarCodeSymbology.h"
#include "reportengine/core/ppReportComponent.h"
#include "reportengine/core/ppTypesTexts.h"

#include <gtest/gtest.h>
#include <QRandomGenerator>
#include <array>

using namespace reportengine::barcode;

namespace {

// 0.01 inch at 100 pixels per inch: one pixel per module, three per wide element.
constexpr int kDpi = 100;

// data starts as the input and is replaced by Encode with the form actually drawn, for example
// with a check digit added or a wrong one replaced.
struct Encoded {
    bool ok = false;
    QByteArray data;
    QByteArray pattern;
    QString message;
};

// 254 thousandths of a millimetre is 0.01 inch, which at kDpi gives one pixel per narrow module.
// 3.0 makes a wide element three modules. calc and autoEncode are passed through unchanged for
// each test to choose.
Encoded EncodeCase(TppBarCodeType type, const QByteArray& data, bool calc = true, bool autoEncode = false) {
    Encoded e;
    e.data = data;
    e.ok = Encode({type, calc, autoEncode, 254, 3.0f}, e.data, kDpi, e.pattern, e.message);
    return e;
}

// Writing the bytes as ints lets values above 127 stand in the data. These are the Code 128 start
// and code-set characters such as 208, 209 and 210, which are chosen for capitals, mixed case and
// digit pairs in AutomaticCodeSetsFollowTheData.
QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (int v : values) bytes.append(char(v));
    return bytes;
}

// A report registers the engine's default language module, which words the bar-code texts.
class BarCodeSymbologyTest : public ::testing::Test {
protected:
    reportengine::EnginePtr<TppReport> report{new TppReport(nullptr)};
};

}  // namespace

// The column counts follow from one pixel per module. UPC-A and EAN-13 take 95 columns, EAN-8 67
// and UPC-E 51. Interleaved 2 of 5 draws 8 digits as four 18-column pairs between a 4-column start
// and a 5-column stop. MSI draws 8 digits of 12 columns each (7 data plus the check) between a
// 3-column start and a 6-column stop.
TEST_F(BarCodeSymbologyTest, CheckDigitsFollowEachSymbologysRule) {
    const struct {
        TppBarCodeType type;
        QByteArray data;
        QByteArray encodedData;
        int columns;
    } cases[] = {
        {bcUPC_A, "03600029145", "036000291452", 95},
        {bcUPC_A, "036000291459", "036000291452", 95},  // a wrong twelfth digit is replaced
        {bcEAN_13, "400638133393", "4006381333931", 95},
        {bcEAN_8, "9638507", "96385074", 67},
        {bcUPC_E, "425261", "4252614", 51},  // the check digit of 04210000526
        {bcUPC_E, "4252619", "4252614", 51},
        {bcInt2of5, "1234567", "12345670", 4 + 4 * 18 + 5},
        {bcInt2of5, "12345678", "12345678", 4 + 4 * 18 + 5},  // even: no check digit
        {bcMSI, "1234567", "1234567", 3 + 8 * 12 + 6},        // the check digit 4 is drawn, not added
    };
    // Each case compares both the data as rewritten by Encode and the pattern's width, so a check
    // digit that is drawn but not added still shows in the width.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data.constData());
        const Encoded e = EncodeCase(c.type, c.data);
        ASSERT_TRUE(e.ok) << e.message.toStdString();
        EXPECT_EQ(e.data, c.encodedData);
        EXPECT_EQ(e.pattern.size(), c.columns);
    }
    // MSI: the last four bits drawn are those of the check digit 4 (0100), before the stop.
    const Encoded msi = EncodeCase(bcMSI, "1234567");
    EXPECT_TRUE(
        msi.pattern.endsWith("100"
                             "110"
                             "100"
                             "100"
                             "100100"));
    // UPC-E: check digit 4 selects the parity BABBAA.
    const Encoded upcE = EncodeCase(bcUPC_E, "425261");
    // The first three columns are the start guard, so columns 3 to 16 hold the first two digits,
    // seven columns each.
    EXPECT_EQ(upcE.pattern.mid(3, 14), QByteArray("0011101"
                                                  "0010011"));  // 4 in set B, 2 in set A
}

// Every check digit from 0 to 9, added to the data or replacing a wrong one.
TEST_F(BarCodeSymbologyTest, EveryCheckDigitOfUpcAndEanIsAddedOrPutRight) {
    const struct {
        TppBarCodeType type;
        int columns;
        std::array<const char*, 10> codes;  // check digits 0..9 in order
    } cases[] = {
        {bcEAN_13,
         95,
         {"4006381333900", "4006381333931", "4006381333962", "4006381333993", "4006381333924", "4006381333955",
          "4006381333986", "4006381333917", "4006381333948", "4006381333979"}},
        {bcUPC_A,
         95,
         {"036000291490", "036000291421", "036000291452", "036000291483", "036000291414", "036000291445",
          "036000291476", "036000291407", "036000291438", "036000291469"}},
        {bcEAN_8,
         67,
         {"96385050", "96385081", "96385012", "96385043", "96385074", "96385005", "96385036", "96385067", "96385098",
          "96385029"}},
    };
    // Each code is tried twice: without its last digit, where the check digit must be added, and
    // with that digit raised by one (9 wraps to 0), where it must be replaced. Both must give the
    // same code and width.
    for (const auto& c : cases) {
        for (int digit = 0; digit < 10; ++digit) {
            // The assert checks the table itself: the entry at position n must end in the digit n.
            const QByteArray code = c.codes[size_t(digit)];
            SCOPED_TRACE(code.constData());
            ASSERT_EQ(code.back(), char('0' + digit));
            QByteArray wrong = code;
            wrong.back() = char('0' + (digit + 1) % 10);
            for (const QByteArray& data : {code.chopped(1), wrong}) {
                const Encoded e = EncodeCase(c.type, data);
                ASSERT_TRUE(e.ok) << e.message.toStdString();
                EXPECT_EQ(e.data, code);
                EXPECT_EQ(e.pattern.size(), c.columns);
            }
        }
    }
}

// calc is false, so no check digit is computed. Code 39 gives the same pattern for "*A*" and "a":
// the lower case is drawn as a capital and the framing asterisks are added when missing. Each
// character is drawn as 15 columns followed by "00".
TEST_F(BarCodeSymbologyTest, PatternsAreTheStandardsModules) {
    const struct {
        const char* name;
        TppBarCodeType type;
        QByteArray data;
        QByteArray pattern;
    } cases[] = {
        {"UPC-A", bcUPC_A, "012345678905",
         "101"
         "0001101"
         "0011001"
         "0010011"
         "0111101"
         "0100011"
         "0110001"
         "01010"
         "1010000"
         "1000100"
         "1001000"
         "1110100"
         "1110010"
         "1001110"
         "101"},
        {"Code 39 framed once", bcCode39, "*A*",
         "100010111011101"
         "00"
         "111010100010111"
         "00"
         "100010111011101"
         "00"},
        {"Code 39 framed", bcCode39, "a",
         "100010111011101"
         "00"
         "111010100010111"
         "00"
         "100010111011101"
         "00"},
        {"Interleaved 2 of 5", bcInt2of5, "12",
         "1010"
         "111"
         "0"
         "1"
         "000"
         "1"
         "0"
         "1"
         "0"
         "111"
         "000"
         "111"
         "0"
         "1"},
        {"Codabar", bcCodabar, "A1b",
         "1011100010001"
         "0"
         "10101110001"
         "0"
         "1000100010111"
         "0"},
        {"FIM", bcFIM, "a", "101000001000001010"},
    };
    // The whole pattern is compared, guards and gaps included, so any change in module widths or
    // separators shows here.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Encoded e = EncodeCase(c.type, c.data, false);
        ASSERT_TRUE(e.ok) << e.message.toStdString();
        EXPECT_EQ(e.pattern, c.pattern);
    }
}

// The hyphen is skipped. Each digit is five bars of which exactly two are "2" (full height),
// between a full frame bar at each end.
TEST_F(BarCodeSymbologyTest, PostnetDrawsDigitsAndTheCorrectionBetweenFrameBars) {
    const Encoded e = EncodeCase(bcPostnet, "123-45");
    ASSERT_TRUE(e.ok);
    QByteArray bars;
    for (qsizetype i = 0; i < e.pattern.size(); i += 2) bars.append(e.pattern[i]);  // one column and one gap
    // Frame, 1 2 3 4 5, the correction 5 (the sum 15 made 20), frame.
    EXPECT_EQ(bars, QByteArray("2"
                               "11122"
                               "11212"
                               "11221"
                               "12112"
                               "12121"
                               "12121"
                               "2"));
    EXPECT_FALSE(e.pattern.contains('-'));
}

// Three value pairs plus start and check make five 11-column symbols, then a 13-column stop. The
// check is the fifth symbol, so it starts at column 4 x 11 = 44.
TEST_F(BarCodeSymbologyTest, Code128EncodesValuesWithTheirWeightedCheck) {
    // START C, 12, 34, 56: the check is (105 + 12 + 2 x 34 + 3 x 56) mod 103 = 44.
    const Encoded e = EncodeCase(bcCode128, Bytes({210, '1', '2', '3', '4', '5', '6'}));
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.pattern.size(), 5 * 11 + 13);
    EXPECT_TRUE(e.pattern.startsWith("11010011100"));             // START C
    EXPECT_EQ(e.pattern.mid(44, 11), QByteArray("10001101110"));  // the check value 44
    EXPECT_TRUE(e.pattern.endsWith("1100011101011"));
}

// An odd run of digits is drawn in pairs in set C, with 206 before the last digit. Two digits
// between capitals stay in set A, while four switch with 204 and back with 206. A lower-case
// letter after a control character gets 203 before it when one follows, or a switch 205 when more
// lower case follows. Start and code characters already in the data are dropped and chosen again.
TEST_F(BarCodeSymbologyTest, AutomaticCodeSetsFollowTheData) {
    const struct {
        const char* name;
        QByteArray data;
        QByteArray chosen;
    } cases[] = {
        {"digits only, odd", "12345", Bytes({210, '1', '2', '3', '4', 206, '5'})},
        {"capitals and a digit", "A1B", Bytes({208, 'A', '1', 'B'})},
        {"capital then lower case", "Ab", Bytes({209, 'A', 'b'})},
        {"one pair stays", "AB12CD", Bytes({208, 'A', 'B', '1', '2', 'C', 'D'})},
        {"four digits switch", "AB1234CD", Bytes({208, 'A', 'B', 204, '1', '2', '3', '4', 206, 'C', 'D'})},
        {"lower case before a control", Bytes({211, 'b', 212}), Bytes({208, 211, 203, 'b', 212})},
        {"lower case before lower case", Bytes({211, 'b', 'c'}), Bytes({208, 211, 205, 'b', 'c'})},
        {"start and code characters removed", Bytes({209, 204, '1', '2'}), Bytes({210, '1', '2'})},
    };
    // Both paths are checked: Code128AutoEncode alone, and Encode with autoEncode on, which must
    // also replace the data with the chosen bytes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray chosen;
        ASSERT_TRUE(Code128AutoEncode(c.data, chosen));
        EXPECT_EQ(chosen.toHex(' '), c.chosen.toHex(' '));
        const Encoded e = EncodeCase(bcCode128, c.data, true, true);
        EXPECT_TRUE(e.ok) << e.message.toStdString();
        EXPECT_EQ(e.data, c.chosen) << "the data becomes the chosen form";
    }
}

// With autoEncode off, the data's own start and code characters are used as given. Each fault
// refuses the whole symbol, leaving the pattern empty, and reports its engine text. Text 453 is
// formatted with the offending character "a".
TEST_F(BarCodeSymbologyTest, Code128FaultsRefuseTheSymbolWithTheirTexts) {
    const struct {
        QByteArray data;
        int text;
    } cases[] = {
        {"ABC", 451},
        {Bytes({209, 'A', 208}), 452},
        {Bytes({208, 'a'}), 453},
        {Bytes({209, 211}), 454},
        {Bytes({210, '1', '2', '3'}), 455},
        {Bytes({210, '1', 'A'}), 456},
        {Bytes({210, 201}), 457},
        {Bytes({208, 203, 203, 'a'}), 458},
    };
    // Asserting the text is not empty makes sure each refusal is compared against a real message
    // and not two empty strings.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Encoded e = EncodeCase(bcCode128, c.data, true, false);
        EXPECT_FALSE(e.ok);
        EXPECT_TRUE(e.pattern.isEmpty());
        ASSERT_FALSE(EngineText(c.text).isEmpty());
        if (c.text == 453) EXPECT_EQ(e.message, EngineTextFormat(453, {"a"}));
        else EXPECT_EQ(e.message, EngineText(c.text));
    }
}

// CheckData returns true exactly when it leaves the message empty. When several rules are broken,
// only the text of the first is given; 654 alone comes joined to 655 with a space. Code128 with
// calc off accepts any text here.
TEST_F(BarCodeSymbologyTest, TheDataCheckGivesTheFirstBrokenRulesText) {
    const struct {
        TppBarCodeType type;
        QByteArray data;
        bool calc;
        int text;  // 0: valid
    } cases[] = {
        {bcUPC_A, "0123456789", true, 438},
        {bcUPC_A, "01234567890", false, 439},
        {bcUPC_A, "01234567890", true, 0},
        {bcUPC_A, "0123456789X", true, 440},
        {bcUPC_E, "12345", true, 648},
        {bcUPC_E, "123456", false, 649},
        {bcEAN_13, "001234567890", false, 432},
        {bcEAN_8, "2012345X", true, 647},
        {bcInt2of5, "123", false, 435},
        {bcInt2of5, "123", true, 0},
        {bcInt2of5, "12a4", true, 434},
        {bcCode39, "*AB-C*", true, 0},
        {bcCode39, "A*B", true, 430},
        {bcCode39, "ab_", true, 430},
        {bcPostnet, "12345-6789", true, 0},
        {bcPostnet, "12 34", true, 436},
        {bcFIM, "c", true, 0},
        {bcFIM, "AB", true, 651},
        {bcCodabar, "a123d", true, 0},
        {bcCodabar, "A12E3B", true, 652},
        {bcCodabar, "1234B", true, 653},
        {bcCodabar, "A12C3B", true, 654},
        {bcCode128, "anything at all", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data.constData());
        QString message;
        EXPECT_EQ(CheckData(c.type, c.data, c.calc, message), c.text == 0);
        if (c.text == 0) EXPECT_TRUE(message.isEmpty()) << message.toStdString();
        else if (c.text == 654) EXPECT_EQ(message, EngineText(654) + " " + EngineText(655));
        else EXPECT_EQ(message, EngineText(c.text));
    }
    // The MSI refusal is compared with an English literal, not an engine text.
    QString message;
    EXPECT_FALSE(CheckData(bcMSI, "12a", true, message));
    EXPECT_EQ(message, "MSI Barcodes must be numeric");
}

// Each add-on begins with the guard 1011, and its digits are separated by 01.
TEST_F(BarCodeSymbologyTest, AddOnsAreTwoOrFiveDigitSupplementsOfUpcAndEanOnly) {
    const EncodeSettings ean{bcEAN_13, true, false, 254, 3.0f};
    // 12 mod 4 = 0: both digits in set A.
    EXPECT_EQ(EncodeAddOn(ean, "12", kDpi), QByteArray("1011"
                                                       "0011001"
                                                       "01"
                                                       "0010011"));
    // 52495: (5 + 4 + 5) x 3 + (2 + 9) x 9 = 141, so BABAA.
    EXPECT_EQ(EncodeAddOn(ean, "52495", kDpi), QByteArray("1011"
                                                          "0111001"
                                                          "01"
                                                          "0010011"
                                                          "01"
                                                          "0011101"
                                                          "01"
                                                          "0001011"
                                                          "01"
                                                          "0110001"));
    // Three digits, a letter and empty data are all refused with an empty pattern. So is a Code 39
    // setting, even with five valid digits.
    for (const QByteArray& code : {QByteArray("123"), QByteArray("1a"), QByteArray("")})
        EXPECT_TRUE(EncodeAddOn(ean, code, kDpi).isEmpty()) << code.constData();
    EXPECT_TRUE(EncodeAddOn({bcCode39, true, false, 254, 3.0f}, "12345", kDpi).isEmpty());
}

// Data of any length and bytes, and widths a damaged page could hold: refused or encoded, never past the
// pattern's bound.
TEST_F(BarCodeSymbologyTest, HostileDataAndWidthsAreBoundedOrRefused) {
    const Encoded longCode39 = EncodeCase(bcCode39, QByteArray(2000, 'A'));
    EXPECT_FALSE(longCode39.ok);
    EXPECT_FALSE(longCode39.message.isEmpty());
    EXPECT_TRUE(longCode39.pattern.isEmpty());
    QByteArray chosen;
    EXPECT_FALSE(Code128AutoEncode(QByteArray(1'000'000, 'a'), chosen));
    EXPECT_FALSE(EncodeCase(bcCode128, QByteArray(1'000'000, 'a'), true, true).ok);

    for (qint32 width : {0, -254, 1'000'000'000}) {
        QByteArray data = "01234567890", pattern;
        QString message;
        const bool ok = Encode({bcUPC_A, true, false, width, 3.0f}, data, 600, pattern, message);
        EXPECT_LE(pattern.size(), kMaxPatternColumns) << width;
        if (width > 0) {
            EXPECT_FALSE(ok) << width;
        }
    }
    QByteArray data = "1234", pattern;
    QString message;
    EXPECT_FALSE(
        Encode({bcInt2of5, true, false, 254, std::numeric_limits<float>::quiet_NaN()}, data, 600, pattern, message));

    // The fixed seed 7 makes every run use the same bytes. Every second round starts with 208, 209
    // or 210. calc is off every third round and automatic code sets are on every fourth, and every
    // type from UPC-A to MSI is covered.
    QRandomGenerator random(7);
    for (int type = bcUPC_A; type <= bcMSI; ++type) {
        for (int round = 0; round < 200; ++round) {
            QByteArray bytes(random.bounded(300), '\0');
            for (char& b : bytes) b = char(random.bounded(256));
            if (round % 2 == 0 && !bytes.isEmpty()) bytes[0] = char(208 + random.bounded(3));
            Encoded e = EncodeCase(TppBarCodeType(type), bytes, round % 3 != 0, round % 4 == 0);
            EXPECT_LE(e.pattern.size(), kMaxPatternColumns);
            if (!e.ok) {
                EXPECT_TRUE(e.pattern.isEmpty());
            }
        }
    }
}
