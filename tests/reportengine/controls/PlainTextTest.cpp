// Plain text: wrapping at words and characters with the font pinned, the continuation position, blanks, line
// breaks and the paragraph markup, tab stops, line capacity and justification.
#include "platform/printcatalog/FakePrinterCatalog.h"
#include "reportengine/core/ppPlainText.h"
#include "reportengine/core/ppPrintrPrinter.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <optional>

using reportengine::ImageTextCanvas;

namespace {

TppDrawFont PinnedFont() {
    TppDrawFont font;
    font.Name = QStringLiteral("Arial");
    font.Size = 10;
    return font;
}

// Wrapping measured on the screen (no printer) and on the canvas of a 600 dpi printer of the test catalogue.
class PlainTextWrap : public ::testing::TestWithParam<bool> {
protected:
    PlainTextWrap() {
        if (!GetParam()) return;
        catalog.emplace(prn::PrinterCatalogSlot(), std::make_shared<prn::FakePrinterCatalog>());
        list.emplace(PrinterListSlot(), std::make_shared<TppPrinterList>());
        printer.emplace();
        printer->SetPrinterName("Office Laser");
    }
    const reportengine::PrinterResolution* Printer() const { return printer ? &*printer : nullptr; }

    // Widths and heights as the wrapper measures them, in thousandths of a millimetre.
    qint32 WidthOf(const QString& text) const {
        const std::unique_ptr<reportengine::TextCanvas> canvas = reportengine::CreateMeasuringCanvas(Printer());
        canvas->SetFont(PinnedFont());
        return ConvertToMMThousandths(utPrinterPixels, reportengine::kHorizontal, canvas.get(),
                                      float(canvas->TextWidth(text)));
    }
    qint32 LineHeight() const {
        const std::unique_ptr<reportengine::TextCanvas> canvas = reportengine::CreateMeasuringCanvas(Printer());
        canvas->SetFont(PinnedFont());
        return ConvertToMMThousandths(utPrinterPixels, reportengine::kVertical, canvas.get(),
                                      float(canvas->FontHeight()));
    }

    std::optional<rtl::ScopedService<prn::PrinterCatalog>> catalog;
    std::optional<rtl::ScopedService<TppPrinterList>> list;
    std::optional<TppPrinter> printer;
};

INSTANTIATE_TEST_SUITE_P(Canvases, PlainTextWrap, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Printer" : "Screen"; });

const QString kMark = TppTextMarkups::LineBreakMarkup();
const QString kPara = QStringLiteral("$") + QChar(0xB6);

struct WrapCase {
    const char* name;
    QString text;
    QString fitting;  // the rectangle is exactly as wide as this text
    QStringList lines;
    bool charWrap = false;
    TppTextAlignment alignment = taLeftJustified;
    int lineCapacity = 20;
    int start = 0;
    int endPosition = -1;  // -1: the whole text was placed
};

TEST_P(PlainTextWrap, Table) {
    const WrapCase cases[] = {
        {"words", "one two three", "one two", {"one two", "three"}},
        {"a word too wide for any line is broken", "mmmmmmmmmm", "mmmm", {"mmmm", "mmmm", "mm"}},
        {"character wrap", "one two", "one t", {"one t", "wo"}, true},
        {"a word that fits alone moves whole", "one twofold", "one twof", {"one", "twofold"}},
        {"line breaks, full justification",
         "a\r\n\r\nb",
         "abc",
         {"a" + kMark, kMark, "b" + kMark},
         false,
         taFullJustified},
        {"CR and LF alone", "a\rb\nc", "abc", {"a", "b", "c"}},
        {"the markup breaks a line", "a" + kPara + "b", "abc", {"a", "b"}},
        {"a dollar alone is a character", "a$b", "a$b", {"a$b"}},
        {"one leading blank is dropped", "aaaa b", "aaaa", {"aaaa", "b"}},
        {"two leading blanks are dropped", "aaaa  b", "aaaa", {"aaaa", "b"}},
        {"three leading blanks stay", "aaaa   b", "aaaa", {"aaaa", "   b"}},
        {"blanks opening a paragraph stay", "a\r\n  b", "aaaa", {"a", "  b"}},
        {"two lines fit", "one two three four", "one two", {"one two", "three"}, false, taLeftJustified, 2, 0, 13},
        {"continuing from there", "one two three four", "one two", {"four"}, false, taLeftJustified, 2, 13},
        {"a split word continues at its rest", "mmmmmmmmmm", "mmmm", {"mmmm"}, false, taLeftJustified, 1, 0, 4},
        {"no line fits", "one", "one", {}, false, taLeftJustified, 0, 5, 5},
        {"an empty text", "", "one", {}},
        {"one line keeps its leading blanks and loses its trailing ones", "  one two  ", "  one two  ", {"  one two"}},
        {"a line of blanks", "   ", "   ", {""}},
        {"one accented line",
         QString::fromUtf8("caf\u00e9 cr\u00e8me"),
         QString::fromUtf8("caf\u00e9 cr\u00e8me"),
         {QString::fromUtf8("caf\u00e9 cr\u00e8me")}},
        {"one justified line ends its paragraph", "one two", "one two", {"one two" + kMark}, false, taFullJustified},
        {"one line, one character too wide", "one twox", "one two", {"one", "twox"}},
        {"a character beyond the basic plane is never split",
         QString::fromUtf8("\U0001F600\U0001F600"),
         "",
         {QString::fromUtf8("\U0001F600"), QString::fromUtf8("\U0001F600")}},
        {"a character 0 ends the text, and the text counts as placed",
         QString::fromLatin1("ab\0cd", 5),
         "abcd",
         {"ab"}},
        {"a letter keeps its accent",
         QString::fromUtf8("e\u0301e\u0301"),
         "",
         {QString::fromUtf8("e\u0301"), QString::fromUtf8("e\u0301")}},
    };
    const qint32 lineHeight = LineHeight();
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        const reportengine::Rect rect{1000, 0, 1000 + WidthOf(c.fitting), c.lineCapacity * lineHeight};
        TStringList lines;
        int position = c.start;
        TppPlainText::WordWrap(c.text, rect, c.alignment, false, PinnedFont(), c.charWrap, 0, nullptr, Printer(),
                               position, lines);
        EXPECT_EQ(lines.ToStringList(), c.lines);
        EXPECT_EQ(position, c.endPosition < 0 ? int(c.text.size()) : c.endPosition);
    }
}

TEST_P(PlainTextWrap, ToleranceAllowsAThirdOfABlankOverTheEdge) {
    const reportengine::Rect rect{0, 0, WidthOf("one two") - 1, 20 * LineHeight()};
    TStringList lines;
    int position = 0;
    TppPlainText::WordWrap("one two", rect, taLeftJustified, false, PinnedFont(), false, 0, nullptr, Printer(),
                           position, lines);
    EXPECT_EQ(lines.Count(), 2);
    position = 0;
    TppPlainText::WordWrap("one two", rect, taLeftJustified, true, PinnedFont(), false, 0, nullptr, Printer(), position,
                           lines);
    EXPECT_EQ(lines.ToStringList(), QStringList{"one two"});
}

// A word far longer than any line (a pasted block without blanks) is broken line by line as one word: every line
// as full as the width allows, a letter and its accent never parted where the word is read in pieces, and a run
// that fills its area goes on at the next character.
TEST_P(PlainTextWrap, AWordLongerThanAnyLineBreaksAsOneWordAcrossItsPieces) {
    const int piece = TppPlainTextParser::kLongestWordPiece;
    const QString accented = QString::fromUtf8("e\u0301");
    const QString word = QString(piece - 1, QLatin1Char('m')) + accented + QString(piece, QLatin1Char('m'));
    const QString text = "go " + word + " on";
    const reportengine::Rect rect{0, 0, WidthOf("mmmmmmm"), 100000 * LineHeight()};
    TStringList lines;
    int position = 0;
    TppPlainText::WordWrap(text, rect, taLeftJustified, false, PinnedFont(), false, 0, nullptr, Printer(), position,
                           lines);
    const QStringList got = lines.ToStringList();
    ASSERT_GE(got.size(), 3);
    // The word starts on the first line and ends on the last: nothing is lost, doubled or moved.
    EXPECT_TRUE(got.join(QString()) == text);
    for (int i = 1; i + 2 < got.size(); ++i) {
        EXPECT_FALSE(got[i + 1].front().isMark()) << "line " << i + 1;
        EXPECT_GT(WidthOf(got[i] + got[i + 1].front()), rect.Right) << "line " << i << " could hold more";
    }
    // Two lines at a time: each run goes on where the last one stopped.
    QString joined;
    position = 0;
    for (int runs = 0; position < text.size() && runs < 10000; ++runs) {
        TppPlainText::WordWrap(text, {0, 0, rect.Right, 2 * LineHeight()}, taLeftJustified, false, PinnedFont(), false,
                               0, nullptr, Printer(), position, lines);
        joined += lines.ToStringList().join(QString());
    }
    EXPECT_TRUE(joined == text);
}

// A line of many kerned words breaks exactly at its measured width: on the edge it stays whole, a thousandth of a
// millimetre less moves its last word on, whatever shortcut the wrapper takes far from the edge.
TEST_P(PlainTextWrap, ALongLineBreaksExactlyAtItsMeasuredWidth) {
    const QString line = "AV Ta Wo Ly yA VA To Tr AW fi AV Ta Wo Ly yA VA To Tr";
    const QString shorter = line.left(line.lastIndexOf(' '));
    for (const int less : {0, 1}) {
        const reportengine::Rect rect{0, 0, WidthOf(line) - less, 20 * LineHeight()};
        TStringList lines;
        int position = 0;
        TppPlainText::WordWrap(line, rect, taLeftJustified, false, PinnedFont(), false, 0, nullptr, Printer(), position,
                               lines);
        EXPECT_EQ(lines.ToStringList(), less == 0 ? QStringList{line} : (QStringList{shorter, "Tr"})) << less;
    }
}

// The range found without shaping holds the shaped width of kerned, accented and long texts; texts that may shape
// to other glyphs than their own are left to measuring.
TEST_P(PlainTextWrap, TheUnshapedWidthRangeHoldsTheMeasuredWidth) {
    // The canvas the wrapper measures on.
    const reportengine::MeasuringCanvasPool::Lease canvas = reportengine::MeasuringCanvasFor(Printer(), PinnedFont());
    const QString texts[] = {"AV Ta Wo Ly yA VA To Tr AW fi",
                             "ffi ffl fj",
                             "Tj\u00e9r\u00f4me \u00c5ngstr\u00f6m",
                             "W",
                             "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii",
                             "booking 708275",
                             "AVAVAVAVAVAVAVAVAVAV",
                             "LTLTLT Y. P. F. T. V, W, r. y. \"A\" 'A' AWAY",
                             "Aug 14 2027, 11:00 am to 11:30 am",
                             " "};
    for (const QString& text : texts) {
        int low = -1, high = -1;
        ASSERT_TRUE(canvas->TextWidthRange(text, low, high)) << qPrintable(text);
        const int width = canvas->TextWidth(text);
        EXPECT_LE(low, width) << qPrintable(text);
        EXPECT_GE(high, width) << qPrintable(text);
    }
    int low = 0, high = 0;
    for (const QString& text : {QString("a\tb"), QString("soft\u00adhyphen"), QString::fromUtf8("\u0141\u00f3d\u017a")})
        EXPECT_FALSE(canvas->TextWidthRange(text, low, high)) << qPrintable(text);
}

TEST_P(PlainTextWrap, LeadingAddsToEveryLine) {
    const reportengine::Rect rect{0, 0, WidthOf("one"), 3 * LineHeight() + 2999};
    TStringList lines;
    int position = 0;
    TppPlainText::WordWrap("one one one", rect, taLeftJustified, false, PinnedFont(), false, 1000, nullptr, Printer(),
                           position, lines);
    EXPECT_EQ(lines.Count(), 2);
}

TEST(PlainTextTabs, StopsConvertToPixelsSkippingWhatIsNoNumberUpToAHundred) {
    TStringList stops;
    stops.SetStrings({"25400", "x", "50800"});
    EXPECT_EQ(TppPlainText::ConvertTabStops(utScreenPixels, stops, nullptr), (QList<int>{96, 192}));
    EXPECT_TRUE(TppPlainText::ConvertTabStops(utMillimeters, stops, nullptr).isEmpty());
    for (int i = 0; i < 120; ++i) stops.Add(QString::number(i * 1000));
    EXPECT_EQ(TppPlainText::ConvertTabStops(utScreenPixels, stops, nullptr).size(), 100);
}

TEST(PlainTextTabs, TabbedWidthRunsToTheNextStop) {
    ImageTextCanvas canvas(96, 96);
    canvas.SetFont(PinnedFont());
    const int b = canvas.TextWidth("b");
    EXPECT_EQ(TppPlainText::GetTabbedTextWidth(canvas, "a\tb", {50, 100}), 50 + b);
    EXPECT_EQ(TppPlainText::GetTabbedTextWidth(canvas, "a\tb\tc", {50}), 100 + canvas.TextWidth("c"));
    EXPECT_EQ(TppPlainText::GetTabbedTextWidth(canvas, "ab", {}), canvas.TextWidth("ab"));
}

TEST(PlainTextLines, CapacityAndLineHeightInPrinterPixels) {
    struct Resolution : reportengine::PrinterResolution {
        int PixelsPerInch(int) const override { return 600; }
    } printer;
    int plain = 0;
    int led = 0;
    const int count = TppPlainText::CalcLinesThatFit(PinnedFont(), 0, 100000, &printer, plain);
    TppPlainText::CalcLinesThatFit(PinnedFont(), 1000, 100000, &printer, led);
    EXPECT_EQ(count, 100000 / plain);
    // One millimetre of leading is 23 whole printer pixels at 600 dpi.
    EXPECT_NEAR(led - plain, 1000, 30);
}

// Kept canvases: the same one again for the same font and resolution once given back, never one that is lent, and
// each font's and resolution's own widths whatever was measured on the pool before.
TEST(PlainTextCanvases, KeptPerFontAndResolutionAndLentToOneAtATime) {
    reportengine::MeasuringCanvasPool pool;
    TppDrawFont large = PinnedFont();
    large.Size = 20;
    const auto fresh = [](int dpi, const TppDrawFont& font) {
        ImageTextCanvas canvas(dpi, dpi);
        canvas.SetFont(font);
        return canvas.TextWidth(QStringLiteral("Weekly planning"));
    };
    const reportengine::TextCanvas* kept = nullptr;
    {
        const auto lent = pool.Take(600, 600, PinnedFont());
        const auto other = pool.Take(600, 600, PinnedFont());
        EXPECT_NE(other.get(), lent.get());
        kept = lent.get();
    }
    TppDrawFont red = PinnedFont();
    red.Color = 0x0000FF;
    EXPECT_EQ(pool.Take(600, 600, red).get(), kept) << "the colour measures alike";
    for (int round = 0; round < 2; ++round)
        for (const int dpi : {600, 300})
            for (const TppDrawFont& font : {PinnedFont(), large}) {
                const auto canvas = pool.Take(dpi, dpi, font);
                EXPECT_EQ(canvas->PixelsPerInch(reportengine::kVertical), dpi);
                EXPECT_EQ(canvas->TextWidth(QStringLiteral("Weekly planning")), fresh(dpi, font))
                    << dpi << " dpi, " << font.Size << " points, round " << round;
            }
}

// The engine's printers keep the canvases their texts are wrapped on; other resolutions make one each time.
TEST(PlainTextCanvases, EnginePrintersKeepTheirs) {
    rtl::ScopedService<prn::PrinterCatalog> catalog(prn::PrinterCatalogSlot(),
                                                    std::make_shared<prn::FakePrinterCatalog>());
    rtl::ScopedService<TppPrinterList> list(PrinterListSlot(), std::make_shared<TppPrinterList>());
    TppPrinter printer;
    printer.SetPrinterName("Office Laser");
    const reportengine::TextCanvas* first = reportengine::MeasuringCanvasFor(&printer, PinnedFont()).get();
    EXPECT_EQ(reportengine::MeasuringCanvasFor(&printer, PinnedFont()).get(), first);
    EXPECT_EQ(reportengine::MeasuringCanvasFor(&printer, PinnedFont())->PixelsPerInch(reportengine::kHorizontal),
              printer.PixelsPerInch(reportengine::kHorizontal));
}

TEST(PlainTextJustify, BlanksTakeTheExtraWidthAndALoneWordIsSpacedOut) {
    ImageTextCanvas canvas(96, 96);
    canvas.SetFont(PinnedFont());
    QString line = " ab cd ";
    const reportengine::TextJustification spread = TppPlainText::JustifyLine(canvas, 100, {}, line);
    EXPECT_EQ(spread.Blanks, 1);
    EXPECT_EQ(spread.Extra, 100 - canvas.TextWidth("ab cd"));
    line = "abc";
    EXPECT_EQ(TppPlainText::JustifyLine(canvas, 100, {}, line).Blanks, 2);
    EXPECT_EQ(line, "a b c");
    line = "   ";
    EXPECT_EQ(TppPlainText::JustifyLine(canvas, 100, {}, line).Blanks, 0);
    // Spacing out keeps each character whole: a pair of surrogates, a letter with its accent.
    line = QString::fromUtf8("a\U0001F600e\u0301");
    EXPECT_EQ(TppPlainText::JustifyLine(canvas, 100, {}, line).Blanks, 2);
    EXPECT_EQ(line, QString::fromUtf8("a \U0001F600 e\u0301"));
    line = QString::fromUtf8("\U0001F600");
    EXPECT_EQ(TppPlainText::JustifyLine(canvas, 100, {}, line).Blanks, 0);
    EXPECT_EQ(line, QString::fromUtf8("\U0001F600"));
    const QList<reportengine::TextPiece> pieces = TppPlainText::JustifiedPieces(canvas, 100, "ab cd");
    ASSERT_EQ(pieces.size(), 2);
    EXPECT_EQ(pieces[1].X + canvas.TextWidth("cd"), 100);
}

TEST(PlainTextMarkup, RemoveTextTakesEveryOccurrence) {
    EXPECT_EQ(TppPlainText::RemoveText("ab" + kMark + "c" + kMark, kMark), "abc");
    EXPECT_EQ(TppPlainText::RemoveText("aaa", "aa"), "a");
}

}  // namespace
