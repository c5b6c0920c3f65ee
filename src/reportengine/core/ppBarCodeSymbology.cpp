// The symbologies' tables, checks and encoders.
#include "reportengine/core/ppBarCodeSymbology.h"

#include "reportengine/core/ppTypesTexts.h"

#include <array>
#include <cmath>
#include <optional>

namespace reportengine::barcode {

namespace {

// Divisor of the bar width. BarWidth / 25400 × d gives the narrow element's width in columns, e.g.
// 254 / 25400 × 600 = 6.
constexpr double kSymbolMMPerInch = 25400.0;

// Engine texts of the data check and of Code 128.
enum : int {
    // The length, check and digit texts of UPC-A, UPC-E, EAN-13 and EAN-8 must stay consecutive,
    // because LengthDigitsRule reaches the second and third as the first plus one and plus two.
    kTextCode39Chars = 430,
    kTextEan13Length = 431,
    kTextEan13Check = 432,
    kTextEan13Digits = 433,
    kTextInt2of5Digits = 434,
    kTextInt2of5Odd = 435,
    kTextPostnetChars = 436,
    kTextUpcALength = 438,
    kTextUpcACheck = 439,
    kTextUpcADigits = 440,
    kTextNoStart = 451,
    kTextSecondStart = 452,
    kTextLowerOutsideB = 453,
    kTextControlOutsideA = 454,
    kTextHalfPair = 455,
    kTextNotAPair = 456,
    kTextFunctionInC = 457,
    kTextDoubleShift = 458,
    kTextEan8Length = 645,
    kTextEan8Check = 646,
    kTextEan8Digits = 647,
    kTextUpcELength = 648,
    kTextUpcECheck = 649,
    kTextUpcEDigits = 650,
    kTextFimChar = 651,
    kTextCodabarChars = 652,
    kTextCodabarEnds = 653,
    kTextCodabarInner = 654,
    kTextCodabarInnerHint = 655,
};

// Plain Latin-1 messages rather than engine texts. kTooWide serves both a pattern that passes its
// column bound and Code 128 data too long to auto-encode.
const char* const kMsiNotNumeric = "MSI Barcodes must be numeric";
const char* const kTooWide = "The bar code is too wide to print: shorten its data or narrow its bars.";

// Number sets A, B and C of the EAN/UPC standard, seven modules per digit.
constexpr std::array<const char*, 10> kSetA = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                               "0110001", "0101111", "0111011", "0110111", "0001011"};
constexpr std::array<const char*, 10> kSetB = {"0100111", "0110011", "0011011", "0100001", "0011101",
                                               "0111001", "0000101", "0010001", "0001001", "0010111"};
constexpr std::array<const char*, 10> kSetC = {"1110010", "1100110", "1101100", "1000010", "1011100",
                                               "1001110", "1010000", "1000100", "1001000", "1110100"};
// Indexed by the UPC-E check digit; each letter picks the number set of one of the six data
// digits.
constexpr std::array<const char*, 10> kUpcEParity = {"BBBAAA", "BBABAA", "BBAABA", "BBAAAB", "BABBAA",
                                                     "BAABBA", "BAAABB", "BABABA", "BABAAB", "BAABAB"};
// Indexed by the EAN-13 leading digit, which is not drawn itself but is carried by the sets of the
// next six digits.
constexpr std::array<const char*, 10> kEan13Parity = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                                      "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
// Indexed by the five-digit add-on's weighted sum modulo 10.
constexpr std::array<const char*, 10> kFiveDigitParity = {"BBAAA", "BABAA", "BAABA", "BAAAB", "ABBAA",
                                                          "AABBA", "AAABB", "ABABA", "ABAAB", "AABAB"};
// One row per digit. In Interleaved 2 of 5 a row gives the five bars of one digit or the five
// spaces of the next, with 1 meaning wide.
constexpr std::array<const char*, 10> kTwoOfFive = {"00110", "10001", "01001", "11000", "00101",
                                                    "10100", "01100", "00011", "10010", "01010"};
// One row per digit, giving the column value that EncodePostnet writes for each of its five bars.
constexpr std::array<const char*, 10> kPostnet = {"22111", "11122", "11212", "11221", "12112",
                                                  "12121", "12211", "21112", "21121", "21211"};

// Code 39: the nine elements, bar first, "1" wide.
struct Code39Entry {
    char character;
    const char* elements;
};
// '*' is listed only to frame the symbol: IsCode39Char refuses it, and DataFault allows it only as
// the first or last character.
constexpr Code39Entry kCode39[] = {
    {'0', "000110100"}, {'1', "100100001"}, {'2', "001100001"}, {'3', "101100000"}, {'4', "000110001"},
    {'5', "100110000"}, {'6', "001110000"}, {'7', "000100101"}, {'8', "100100100"}, {'9', "001100100"},
    {'A', "100001001"}, {'B', "001001001"}, {'C', "101001000"}, {'D', "000011001"}, {'E', "100011000"},
    {'F', "001011000"}, {'G', "000001101"}, {'H', "100001100"}, {'I', "001001100"}, {'J', "000011100"},
    {'K', "100000011"}, {'L', "001000011"}, {'M', "101000010"}, {'N', "000010011"}, {'O', "100010010"},
    {'P', "001010010"}, {'Q', "000000111"}, {'R', "100000110"}, {'S', "001000110"}, {'T', "000010110"},
    {'U', "110000001"}, {'V', "011000001"}, {'W', "111000000"}, {'X', "010010001"}, {'Y', "110010000"},
    {'Z', "011010000"}, {'-', "010000101"}, {'.', "110000100"}, {' ', "011000100"}, {'*', "010010100"},
    {'$', "010101000"}, {'/', "010100010"}, {'+', "010001010"}, {'%', "000101010"},
};

// Codabar: the seven elements, bar first, "1" wide.
constexpr Code39Entry kCodabar[] = {
    {'0', "0000011"}, {'1', "0000110"}, {'2', "0001001"}, {'3', "1100000"}, {'4', "0010010"},
    {'5', "1000010"}, {'6', "0100001"}, {'7', "0100100"}, {'8', "0110000"}, {'9', "1001000"},
    {'-', "0001100"}, {'$', "0011000"}, {':', "1000101"}, {'/', "1010001"}, {'.', "1010100"},
    {'+', "0010101"}, {'A', "0011010"}, {'B', "0101001"}, {'C', "0001011"}, {'D', "0001110"},
};

// Code 128: the element widths of values 0 to 105, bar first, eleven modules each.
constexpr std::array<const char*, 106> kCode128 = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112", "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232"};
// Drawn as modules directly, not through the width table.
constexpr const char* kCode128Stop = "1100011101011";

// Code 128 data characters.
constexpr uchar kFnc3 = 201, kFnc2 = 202, kShift = 203, kCodeC = 204, kCodeB = 205, kCodeA = 206, kFnc1 = 207,
                kStartA = 208, kStartB = 209, kStartC = 210, kFirstControl = 211, kLastControl = 242;

// A linear search that returns null when the character is absent. Callers treat null as a refusal
// while checking and as a skipped character while encoding.
const char* Lookup(const Code39Entry* table, size_t count, char character) {
    for (size_t i = 0; i < count; ++i)
        if (table[i].character == character) return table[i].elements;
    return nullptr;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool AllDigits(const QByteArray& data) {
    for (char c : data)
        if (!IsDigit(c)) return false;
    return true;
}
// ASCII only: bytes outside a to z pass unchanged, so the tables are looked up case-insensitively.
char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
bool IsCode39Char(char c) { return c != '*' && Lookup(kCode39, std::size(kCode39), Upper(c)); }
bool IsCodabarChar(char c) { return Lookup(kCodabar, std::size(kCodabar), Upper(c)); }
bool IsCodabarEnd(char c) { return Upper(c) >= 'A' && Upper(c) <= 'D'; }

// The rules are checked in order. The length must be shortLength or one more, the short form is
// allowed only when the check digit is calculated, and all characters must be digits. E.g. UPC-A
// data of 11 digits with calc off gets the second text, since its check digit is neither given nor
// computed.
std::optional<QString> LengthDigitsRule(const QByteArray& data, bool calc, int shortLength, int lengthText) {
    if (data.size() != shortLength && data.size() != shortLength + 1) return EngineText(lengthText);
    if (data.size() == shortLength && !calc) return EngineText(lengthText + 1);
    if (!AllDigits(data)) return EngineText(lengthText + 2);
    return std::nullopt;
}

// Halves to even, as the engine rounds lengths.
qint64 Round(double value) { return std::isfinite(value) ? qint64(std::nearbyint(value)) : -1; }

// The pattern being built: columns past the bound fail the encoding instead of growing without end.
class Pattern {
public:
    // The narrow width is inchesTimesD rounded and the wide width inchesTimesD × ratio rounded,
    // each on its own, e.g. 6 and 18 for 6.0 and ratio 3. A non-finite width rounds to -1 and
    // marks the pattern overflowed before anything is added.
    Pattern(double inchesTimesD, float ratio, int limit)
        : narrow_(Round(inchesTimesD)), wide_(Round(float(inchesTimesD) * double(ratio))), limit_(limit) {
        if (narrow_ < 0 || wide_ < 0) overflow_ = true;
    }
    qint64 Narrow() const { return narrow_; }
    // Counts of zero or less add nothing, and once the pattern has overflowed later calls are
    // ignored. Encoders may therefore keep calling and test Overflow at the end.
    void Add(qint64 count, char column) {
        if (overflow_ || count <= 0) return;
        // The count is compared with the room left rather than added to the size, so a huge count
        // cannot overflow the arithmetic.
        if (count > limit_ - columns_.size()) {
            overflow_ = true;
            return;
        }
        columns_.append(QByteArray(qsizetype(count), column));
    }
    // Bars write '1' columns and spaces write '0', each as wide as the narrow or wide count.
    void Element(bool bar, bool wide) { Add(wide ? wide_ : narrow_, bar ? '1' : '0'); }
    // One narrow element per "1" or "0".
    void Modules(const char* modules) {
        // Each character is copied as the column value, so the strings hold '1' for a bar module
        // and '0' for a space module.
        for (const char* p = modules; *p; ++p) Add(narrow_, *p);
    }
    bool Overflow() const { return overflow_; }
    QByteArray Columns() const { return columns_; }

private:
    qint64 narrow_;
    qint64 wide_;
    qsizetype limit_;
    bool overflow_ = false;
    QByteArray columns_;
};

int Digit(char c) { return c - '0'; }

// The set is 'A', 'B' or any other character for C; the digit indexes the seven-module row.
void EanDigit(Pattern& pattern, char digit, char set) {
    const int d = Digit(digit);
    pattern.Modules(set == 'A' ? kSetA[d] : set == 'B' ? kSetB[d] : kSetC[d]);
}

// Replaces (or adds) the trailing check digit when asked.
void WithCheckDigit(QByteArray& data, int fullLength, bool calc, int (*checkDigit)(const QByteArray&)) {
    // With calc off, the data stays as given, with its own check digit. With calc on, a
    // full-length value loses its last digit and both lengths get the computed one, so a supplied
    // check digit is replaced in the caller's data.
    if (!calc) return;
    if (data.size() == fullLength) data.chop(1);
    data.append(char('0' + checkDigit(data)));
}

// Weights odd positions by 3, e.g. 400638133393 gives 69 + 20 = 89 and check digit 1.
int Ean13CheckDigit(const QByteArray& digits) {
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) sum += Digit(digits[i]) * (i % 2 == 1 ? 3 : 1);
    return (10 - sum % 10) % 10;
}

// Rebuilds the eleven-digit UPC-A body, with 0 first, from six UPC-E digits; the last of the six
// chooses the layout. E.g. 123456 gives 01234500006, whose check digit is the UPC-E check digit.
QByteArray ExpandUpcE(const QByteArray& six) {
    const char x = six[5];
    QByteArray upcA("0");
    if (x <= '2') upcA += six.left(2) + x + "0000" + six.mid(2, 3);
    else if (x == '3') upcA += six.left(3) + "00000" + six.mid(3, 2);
    else if (x == '4') upcA += six.left(4) + "00000" + six.mid(4, 1);
    else upcA += six.left(5) + "0000" + x;
    return upcA;
}

// Guard, six left digits in set A, centre guard, six right digits in set C, guard: 95 modules in
// all.
void EncodeUpcA(Pattern& p, QByteArray& data, bool calc) {
    WithCheckDigit(data, 12, calc, CheckDigitMod10);
    p.Modules("101");
    for (int i = 0; i < 6; ++i) EanDigit(p, data[i], 'A');
    p.Modules("01010");
    for (int i = 6; i < 12; ++i) EanDigit(p, data[i], 'C');
    p.Modules("101");
}

void EncodeUpcE(Pattern& p, QByteArray& data, bool calc) {
    // With calc on, the seventh digit is recomputed from the expanded UPC-A. With calc off,
    // LengthDigitsRule has already required seven digits, so data[6] exists either way.
    if (calc) data = data.left(6) + char('0' + CheckDigitMod10(ExpandUpcE(data.left(6))));
    const char* parity = kUpcEParity[Digit(data[6])];
    p.Modules("101");
    for (int i = 0; i < 6; ++i) EanDigit(p, data[i], parity[i]);
    p.Modules("010101");
}

// The leading digit is not drawn; it only picks the sets of digits 1 to 6.
void EncodeEan13(Pattern& p, QByteArray& data, bool calc) {
    WithCheckDigit(data, 13, calc, Ean13CheckDigit);
    const char* parity = kEan13Parity[Digit(data[0])];
    p.Modules("101");
    for (int i = 1; i < 7; ++i) EanDigit(p, data[i], parity[i - 1]);
    p.Modules("01010");
    for (int i = 7; i < 13; ++i) EanDigit(p, data[i], 'C');
    p.Modules("101");
}

void EncodeEan8(Pattern& p, QByteArray& data, bool calc) {
    WithCheckDigit(data, 8, calc, CheckDigitMod10);
    p.Modules("101");
    for (int i = 0; i < 4; ++i) EanDigit(p, data[i], 'A');
    p.Modules("01010");
    for (int i = 4; i < 8; ++i) EanDigit(p, data[i], 'C');
    p.Modules("101");
}

// Only odd-length data gets a check digit, which makes the length even. Index 0 weighs 3, e.g.
// 1234567 sums to 60 and becomes 12345670.
void EncodeInt2of5(Pattern& p, QByteArray& data, bool calc) {
    if (calc && data.size() % 2 == 1) {
        int sum = 0;
        for (qsizetype i = 0; i < data.size(); ++i) sum += Digit(data[i]) * (i % 2 == 0 ? 3 : 1);
        data.append(char('0' + (sum % 10 == 0 ? 0 : 10 - sum % 10)));
    }
    // The start pattern is four narrow elements: bar, space, bar, space.
    for (int i = 0; i < 4; ++i) p.Element(i % 2 == 0, false);
    // In each pair, the first digit's row sets the five bars and the second digit's row sets the
    // five spaces between them.
    for (qsizetype i = 0; i + 1 < data.size() && !p.Overflow(); i += 2) {
        const char* bars = kTwoOfFive[Digit(data[i])];
        const char* spaces = kTwoOfFive[Digit(data[i + 1])];
        for (int e = 0; e < 5; ++e) {
            p.Element(true, bars[e] == '1');
            p.Element(false, spaces[e] == '1');
        }
    }
    // The stop pattern is a wide bar, a narrow space and a narrow bar.
    p.Element(true, true);
    p.Element(false, false);
    p.Element(true, false);
}

// Nine (Code 39) or seven (Codabar) alternating elements, then the character gap.
void WideNarrowCharacter(Pattern& p, const char* elements, qint64 gap) {
    // Even indexes are bars and odd ones spaces. The gap after the character is a space of the
    // given width.
    for (int e = 0; elements[e]; ++e) p.Element(e % 2 == 0, elements[e] == '1');
    p.Add(gap, '0');
}

// A '*' is added at either end where it is missing, so A* becomes *A* and data of just * becomes
// **. Characters absent from the table are skipped.
void EncodeCode39(Pattern& p, const QByteArray& data, double inchesTimesD) {
    QByteArray framed = data;
    if (!framed.startsWith('*')) framed.prepend('*');
    if (framed.size() < 2 || !framed.endsWith('*')) framed.append('*');
    // The gap between characters is twice inchesTimesD, rounded on its own, e.g. 12 for 6.0.
    const qint64 gap = Round(2 * inchesTimesD);
    for (char c : framed) {
        if (p.Overflow()) return;
        if (const char* elements = Lookup(kCode39, std::size(kCode39), Upper(c))) WideNarrowCharacter(p, elements, gap);
    }
}

// No start or stop character is added, because DataFault already requires the data to begin and
// end with A to D. Characters are separated by one narrow space.
void EncodeCodabar(Pattern& p, const QByteArray& data) {
    for (char c : data) {
        if (p.Overflow()) return;
        if (const char* elements = Lookup(kCodabar, std::size(kCodabar), Upper(c)))
            WideNarrowCharacter(p, elements, p.Narrow());
    }
}

void EncodeMsi(Pattern& p, const QByteArray& data, bool calc) {
    QByteArray digits = data;
    // Counting from the rightmost digit, alternate digits are doubled, and doubles of 10 or more
    // lose 9. The check is 10 × count minus the sum, modulo 10, and it cannot go negative since no
    // value exceeds 9. E.g. 1234: 8 + 3 + 4 + 1 = 16, 40 − 16 = 24, check digit 4.
    if (calc) {
        int sum = 0;
        for (qsizetype i = digits.size() - 1, n = 0; i >= 0; --i, ++n) {
            int value = Digit(digits[i]);
            if (n % 2 == 0) {
                value *= 2;
                if (value >= 9) value -= 9;
            }
            sum += value;
        }
        const qint64 total = qint64(10) * digits.size() - sum;
        digits.append(char('0' + total % 10));
    }
    // Start modules, then four bits per digit, most significant first, with three modules per bit,
    // then the stop modules.
    p.Modules("110");
    for (char c : digits) {
        if (p.Overflow()) return;
        for (int bit = 3; bit >= 0; --bit) p.Modules(((Digit(c) >> bit) & 1) ? "110" : "100");
    }
    p.Modules("100100");
}

// These columns hold '2' and '1' bar values as well as '0' for spaces. Each bar is one narrow
// width wide.
void EncodePostnet(Pattern& p, const QByteArray& data) {
    const qint64 n = p.Narrow();
    // The gap after each bar is 1.375 narrow widths rounded, e.g. 8 for a width of 6.
    const qint64 gap = Round(double(n) * 1.375);
    const auto bar = [&](char height) {
        p.Add(n, height);
        p.Add(gap, '0');
    };
    bar('2');
    int sum = 0;
    for (char c : data) {
        // Non-digits, such as the dashes DataFault allows, are skipped and left out of the sum.
        if (!IsDigit(c)) continue;
        if (p.Overflow()) return;
        sum += Digit(c);
        for (const char* b = kPostnet[Digit(c)]; *b; ++b) bar(*b);
    }
    // The check digit brings the digit sum up to a multiple of 10, e.g. a sum of 27 gives 3.
    for (const char* b = kPostnet[(10 - sum % 10) % 10]; *b; ++b) bar(*b);
    p.Add(n, '2');
}

// DataFault allows only one letter from A to C, and any letter other than A or B draws the third
// row. Each module is one narrow column followed by one narrow space.
void EncodeFim(Pattern& p, const QByteArray& data) {
    const char c = Upper(data[0]);
    const char* modules = c == 'A' ? "110010011" : c == 'B' ? "101101101" : "110101011";
    for (const char* m = modules; *m; ++m) {
        p.Add(p.Narrow(), *m);
        p.Add(p.Narrow(), '0');
    }
}

// A value's element widths as modules, bar first.
QByteArray Code128Modules(int value) {
    // Widths alternate bar and space, e.g. 212222 becomes 11 0 11 00 11 00, eleven modules.
    QByteArray modules;
    bool bar = true;
    for (const char* w = kCode128[size_t(value)]; *w; ++w, bar = !bar) modules += QByteArray(*w - '0', bar ? '1' : '0');
    return modules;
}

struct Code128Fault {
    int text = 0;
    QString character;
};

// The first byte must be a start character; the rest are read in the current set A, B or C. A byte
// the code cannot encode returns false with fault set. Overflow instead returns true and leaves
// Encode to report it.
bool EncodeCode128(Pattern& p, const QByteArray& data, Code128Fault& fault) {
    if (data.isEmpty()) {
        fault.text = kTextNoStart;
        return false;
    }
    const uchar start = uchar(data[0]);
    if (start < kStartA || start > kStartC) {
        fault.text = kTextNoStart;
        return false;
    }
    char set = start == kStartA ? 'A' : start == kStartB ? 'B' : 'C';
    // Start values are 103 to 105 and weigh 1, as does the first data value, so checksum builds
    // the Code 128 weighted sum modulo 103.
    const int startValue = start - kStartA + 103;
    int checksum = startValue;
    int weight = 1;
    bool shiftPending = false;
    char setBeforeShift = set;
    const auto draw = [&](int value) {
        p.Modules(Code128Modules(value).constData());
        checksum = (checksum + value * weight) % 103;
        ++weight;
    };
    p.Modules(Code128Modules(startValue).constData());
    for (qsizetype i = 1; i < data.size(); ++i) {
        if (p.Overflow()) return true;
        const uchar c = uchar(data[i]);
        int value = -1;
        bool isShift = false;
        if (c >= kStartA && c <= kStartC) {
            fault.text = kTextSecondStart;
            return false;
        } else if ((set == 'A' || set == 'B') && c >= 32 && c <= 95) {
            value = c - 32;
        } else if (c >= 96 && c <= 127) {
            if (set != 'B') {
                fault.text = kTextLowerOutsideB;
                fault.character = QString(QChar(c));
                return false;
            }
            value = c - 32;
        } else if (c >= kFirstControl && c <= kLastControl) {
            if (set != 'A') {
                fault.text = kTextControlOutsideA;
                return false;
            }
            value = c - 147;
        } else if (set == 'C' && (c < kFnc3 || c > kFnc1)) {
            if (i + 1 >= data.size()) {
                fault.text = kTextHalfPair;
                return false;
            }
            if (!IsDigit(char(c)) || !IsDigit(data[i + 1])) {
                fault.text = kTextNotAPair;
                return false;
            }
            value = Digit(char(c)) * 10 + Digit(data[i + 1]);
            ++i;
        } else if (c >= kFnc3 && c <= kFnc1) {
            if (set == 'C' && c <= kCodeC) {
                fault.text = kTextFunctionInC;
                return false;
            }
            value = c - kFnc3 + 96;
            if (c == kShift) {
                if (shiftPending) {
                    fault.text = kTextDoubleShift;
                    return false;
                }
                isShift = true;
            } else if (c == kCodeC) {
                set = 'C';
            } else if (c == kCodeB && set != 'B') {
                set = 'B';
            } else if (c == kCodeA && set != 'A') {
                set = 'A';
            }
        }
        // Bytes that match no case, such as those below 32 in A or B, are skipped without being
        // drawn.
        if (value < 0) continue;
        draw(value);
        // A shift reads only the next value in the other of A and B; after that value the set goes
        // back.
        if (isShift) {
            shiftPending = true;
            setBeforeShift = set;
            set = set == 'A' ? 'B' : 'A';
        } else if (shiftPending) {
            shiftPending = false;
            set = setBeforeShift;
        }
    }
    p.Modules(Code128Modules(checksum).constData());
    p.Modules(kCode128Stop);
    return true;
}

// ---- the automatic code-set choice

bool InSetA(uchar c) {
    // The bytes set A can carry: 32 to 95, the control bytes, FNC1 to FNC3 and its own switch
    // code.
    return (c >= 32 && c <= 95) || c == kFnc3 || c == kFnc2 || c == kCodeA || c == kFnc1 ||
           (c >= kFirstControl && c <= kLastControl);
}
bool InSetB(uchar c) { return (c >= 32 && c <= 127) || c == kFnc3 || c == kFnc2 || c == kCodeB || c == kFnc1; }
// Digits and FNC1 can take part in a set-C pair.
bool DigitForC(uchar c) { return (c >= '0' && c <= '9') || c == kFnc1; }

// The filtered data, and for each position whether a set-C pair starts there.
struct Positions {
    QByteArray data;
    std::vector<bool> pairStart;
};

// 'A', 'B' or 'C' at position p.
char ChooseSet(const Positions& pos, qsizetype p) {
    // A pair start gives C. Otherwise the scan runs from p until a byte falls outside A or B and
    // picks the set that lasts longer. A byte outside both gives A, and so does a run in which
    // every byte fits both.
    if (pos.pairStart[size_t(p)]) return 'C';
    bool a = true, b = true;
    for (qsizetype i = p; i < pos.data.size() && a && b; ++i) {
        const uchar c = uchar(pos.data[i]);
        if (!InSetA(c)) a = false;
        if (!InSetB(c)) b = false;
    }
    if (a && b) {
        a = InSetA(uchar(pos.data[p]));
        b = InSetB(uchar(pos.data[p]));
    }
    return a ? 'A' : b ? 'B' : 'A';
}

}  // namespace

// True for the types from bcUPC_A to bcEAN_8 in the enumeration's order.
bool IsUpcOrEan(TppBarCodeType type) { return type >= bcUPC_A && type <= bcEAN_8; }

// Weights even positions by 3 and is used for UPC-A, UPC-E and EAN-8, e.g. 03600029145 gives 42 +
// 16 = 58 and check digit 2.
int CheckDigitMod10(const QByteArray& digits) {
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) sum += Digit(digits[i]) * (i % 2 == 0 ? 3 : 1);
    return (10 - sum % 10) % 10;
}

namespace {

// The message of the first rule the data breaks; a null text when it is valid.
std::optional<QString> DataFault(TppBarCodeType type, const QByteArray& data, bool calc) {
    switch (type) {
        case bcUPC_A: return LengthDigitsRule(data, calc, 11, kTextUpcALength);
        case bcUPC_E: return LengthDigitsRule(data, calc, 6, kTextUpcELength);
        case bcEAN_13: return LengthDigitsRule(data, calc, 12, kTextEan13Length);
        case bcEAN_8: return LengthDigitsRule(data, calc, 7, kTextEan8Length);
        case bcInt2of5:
            if (!AllDigits(data)) return EngineText(kTextInt2of5Digits);
            if (data.size() % 2 == 1 && !calc) return EngineText(kTextInt2of5Odd);
            return std::nullopt;
        // Code 128 is never refused here; EncodeCode128 reports its faults while drawing.
        case bcCode128: return std::nullopt;
        case bcCode39:
            for (qsizetype i = 0; i < data.size(); ++i) {
                // Inside the data '*' is refused. Only the first and last positions may hold it,
                // since EncodeCode39 keeps an existing '*' there as the frame.
                const bool end = i == 0 || i == data.size() - 1;
                if (!IsCode39Char(data[i]) && !(end && data[i] == '*')) return EngineText(kTextCode39Chars);
            }
            return std::nullopt;
        case bcPostnet:
            for (char c : data)
                if (!IsDigit(c) && c != '-') return EngineText(kTextPostnetChars);
            return std::nullopt;
        case bcFIM:
            // Exactly one character, a letter from A to C in either case.
            if (data.size() != 1 || Upper(data[0]) < 'A' || Upper(data[0]) > 'C') return EngineText(kTextFimChar);
            return std::nullopt;
        case bcCodabar:
            for (char c : data)
                if (!IsCodabarChar(c)) return EngineText(kTextCodabarChars);
            // Every character must be in the table before the ends are checked. Both ends must
            // then be A to D and no inner character may be, and empty data fails at the ends
            // check.
            if (data.isEmpty() || !IsCodabarEnd(data.front()) || !IsCodabarEnd(data.back()))
                return EngineText(kTextCodabarEnds);
            for (qsizetype i = 1; i + 1 < data.size(); ++i)
                if (IsCodabarEnd(data[i]))
                    return EngineText(kTextCodabarInner) + QLatin1Char(' ') + EngineText(kTextCodabarInnerHint);
            return std::nullopt;
        case bcMSI:
            // Digits only; MSI has no length rule.
            if (!AllDigits(data)) return QString::fromLatin1(kMsiNotNumeric);
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

// Returns true with an empty message when the data is valid, else false with the text of the first
// rule it breaks.
bool CheckData(TppBarCodeType type, const QByteArray& data, bool calc, QString& message) {
    const std::optional<QString> fault = DataFault(type, data, calc);
    message = fault.value_or(QString());
    return !fault;
}

// Shift, code-switch and start bytes in the input are dropped, while FNC1 to FNC3 are kept, so a
// fresh start and fresh switches are chosen. Data longer than kMaxAutoEncodeLength fails, and
// empty data gives an empty result and true.
bool Code128AutoEncode(const QByteArray& data, QByteArray& result) {
    Positions pos;
    for (char c : data) {
        const uchar u = uchar(c);
        if ((u >= kShift && u <= kCodeA) || (u >= kStartA && u <= kStartC)) continue;
        pos.data.append(c);
    }
    const qsizetype n = pos.data.size();
    if (n > kMaxAutoEncodeLength) return false;
    result.clear();
    if (n == 0) return true;
    pos.pairStart.assign(size_t(n), false);
    // Pairs are marked greedily from the left without overlap, e.g. 12345 marks positions 0 and 2
    // and leaves 5 alone.
    for (qsizetype i = 0; i + 1 < n; ++i) {
        if (i > 0 && pos.pairStart[size_t(i - 1)]) continue;
        if (DigitForC(uchar(pos.data[i])) && DigitForC(uchar(pos.data[i + 1]))) pos.pairStart[size_t(i)] = true;
    }
    char set = ChooseSet(pos, 0);
    result.append(char(set == 'C' ? kStartC : set == 'A' ? kStartA : kStartB));
    for (qsizetype i = 0; i < n;) {
        if (pos.pairStart[size_t(i)]) {
            const bool pairEnds = i + 2 >= n;
            // A switch into C is added only for a pair that ends the data or is followed by
            // another pair. A lone pair inside A or B text is written as two ordinary characters.
            if (set != 'C' && (pairEnds || pos.pairStart[size_t(i + 2)])) {
                result.append(char(kCodeC));
                set = 'C';
            }
            result.append(pos.data.mid(i, 2));
            i += 2;
            continue;
        }
        // Leaving C at a non-pair position needs a switch to the set ChooseSet picks, e.g. 12345
        // becomes start C, 12, 34, code A, 5.
        if (set == 'C') {
            set = ChooseSet(pos, i);
            result.append(char(set == 'C' ? kCodeC : set == 'A' ? kCodeA : kCodeB));
        }
        const uchar c = uchar(pos.data[i]);
        const bool last = i + 1 >= n;
        // A byte missing from the current set latches the other set when it is the last byte or
        // the next byte also fits there; otherwise a one-character shift is used.
        if (set == 'A' && !InSetA(c)) {
            if (last || InSetB(uchar(pos.data[i + 1]))) {
                result.append(char(kCodeB));
                set = 'B';
            } else {
                result.append(char(kShift));
            }
        } else if (set == 'B' && !InSetB(c)) {
            if (last || InSetA(uchar(pos.data[i + 1]))) {
                result.append(char(kCodeA));
                set = 'A';
            } else {
                result.append(char(kShift));
            }
        }
        result.append(char(c));
        ++i;
    }
    return true;
}

// On refused data or an overflowing pattern, returns false with a message and an empty pattern. On
// success, the pattern holds one byte per column. data may be rewritten in place, with computed
// check digits for UPC, EAN and Interleaved 2 of 5 or with the auto-encoded Code 128 text.
bool Encode(const EncodeSettings& settings, QByteArray& data, int d, QByteArray& pattern, QString& message) {
    pattern.clear();
    message.clear();
    // E.g. a BarWidth of 254 and d of 600 give 6.0, so narrow elements are 6 columns wide.
    const double inchesTimesD = settings.BarWidth / kSymbolMMPerInch * d;
    Pattern p(inchesTimesD, settings.WideBarRatio, kMaxPatternColumns);
    // Data that reached the command another way than through its component (a page read back) is checked here.
    if (settings.Type != bcCode128) {
        if (!CheckData(settings.Type, data, settings.CalcCheckDigit, message)) return false;
        // Valid empty data yields an empty pattern and success.
        if (data.isEmpty()) return true;
    }
    switch (settings.Type) {
        case bcUPC_A: EncodeUpcA(p, data, settings.CalcCheckDigit); break;
        case bcUPC_E: EncodeUpcE(p, data, settings.CalcCheckDigit); break;
        case bcEAN_13: EncodeEan13(p, data, settings.CalcCheckDigit); break;
        case bcEAN_8: EncodeEan8(p, data, settings.CalcCheckDigit); break;
        case bcInt2of5: EncodeInt2of5(p, data, settings.CalcCheckDigit); break;
        case bcCode39: EncodeCode39(p, data, inchesTimesD); break;
        case bcPostnet: EncodePostnet(p, data); break;
        case bcFIM: EncodeFim(p, data); break;
        case bcCodabar: EncodeCodabar(p, data); break;
        case bcMSI: EncodeMsi(p, data, settings.CalcCheckDigit); break;
        case bcCode128: {
            if (settings.AutoEncode) {
                QByteArray chosen;
                if (!Code128AutoEncode(data, chosen)) {
                    message = QString::fromLatin1(kTooWide);
                    return false;
                }
                data = chosen;
            }
            Code128Fault fault;
            if (!EncodeCode128(p, data, fault)) {
                message = fault.character.isEmpty() ? EngineText(fault.text)
                                                    : EngineTextFormat(fault.text, {fault.character});
                return false;
            }
            break;
        }
    }
    // Checked once after encoding, because encoders stop early on overflow but still return
    // normally.
    if (p.Overflow()) {
        message = QString::fromLatin1(kTooWide);
        return false;
    }
    pattern = p.Columns();
    return true;
}

// Returns an empty array without a message when the type is not UPC or EAN, when the add-on is not
// two or five digits, or when the pattern passes kMaxAddOnColumns.
QByteArray EncodeAddOn(const EncodeSettings& settings, const QByteArray& addOn, int d) {
    if (!IsUpcOrEan(settings.Type) || (addOn.size() != 2 && addOn.size() != 5) || !AllDigits(addOn)) return {};
    Pattern p(settings.BarWidth / kSymbolMMPerInch * d, settings.WideBarRatio, kMaxAddOnColumns);
    p.Modules("1011");
    if (addOn.size() == 2) {
        // With two digits, the value modulo 4 picks the sets, e.g. 34 gives 2, so B then A.
        const int parity = (Digit(addOn[0]) * 10 + Digit(addOn[1])) % 4;
        EanDigit(p, addOn[0], parity < 2 ? 'A' : 'B');
        p.Modules("01");
        EanDigit(p, addOn[1], parity % 2 == 0 ? 'A' : 'B');
    } else {
        // With five digits, digits 1, 3 and 5 weigh 3 and digits 2 and 4 weigh 9, e.g. 52495 gives
        // 42 + 99 = 141, row 1 of kFiveDigitParity.
        const int sum =
            (Digit(addOn[0]) + Digit(addOn[2]) + Digit(addOn[4])) * 3 + (Digit(addOn[1]) + Digit(addOn[3])) * 9;
        const char* parity = kFiveDigitParity[sum % 10];
        for (int i = 0; i < 5; ++i) {
            // Each digit after the first is preceded by the two-module separator.
            if (i > 0) p.Modules("01");
            EanDigit(p, addOn[i], parity[i]);
        }
    }
    return p.Overflow() ? QByteArray() : p.Columns();
}

}  // namespace reportengine::barcode
