// Rich text on pages: ranges fitted and measured on a 600 dpi surface, printed through the printer device to
// PDF, and the draw command's comparison.
#include "PdfPrinterTest.h"
#include "platform/richtext/RtfReader.h"
#include "platform/rtl/ComponentStreamText.h"
#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/ppDevicePublisher.h"
#include "reportengine/core/ppDrwCmdRichText.h"
#include "reportengine/core/ppPrnDev.h"
#include "reportengine/core/ppRTFEngine.h"
#include "support/OfficeRtf.h"
#include "support/PdfReadBack.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <algorithm>
#include <optional>

using prn::FakePrinterCatalog;
using reportengine::EnginePtr;

namespace {

// One inch in the thousandths of a millimetre that draw commands are placed in; RichText uses it
// for the left edge, the width (four of them) and the height.
constexpr int kRichInch = 25400;  // thousandths of a millimetre
// Resolution of the measuring surface, so FitRange and GetLineHeight answer in pixels at 600 dpi:
// a 12 point line is 12/72 of 600, 100 pixels.
constexpr int kRichDpi = 600;

const QByteArray kThreeParagraphs = R"({\rtf1\ansi{\fonttbl{\f0\fswiss DejaVu Sans;}}\f0\fs24 )"
                                    R"(Alpha beta\par Gamma delta\par Epsilon zeta\par})";

// A surface at printer resolution, for measuring without a printer.
QImage PrinterSurface() {
    // The image is kept tiny; what the tests rely on is the resolution set on the next two lines.
    QImage image(10, 10, QImage::Format_RGB32);
    // QImage holds resolution in dots per metre: 600 / 0.0254 is about 23622, rounded to an
    // integer.
    image.setDotsPerMeterX(qRound(kRichDpi / 0.0254));
    image.setDotsPerMeterY(qRound(kRichDpi / 0.0254));
    return image;
}

// FitRange's three results: its boolean answer, the height it measured in pixels, and the last
// character position that fitted.
struct Fit {
    bool answer;
    int height;
    int last;
};

// Each call reads the RTF into a fresh QTextDocument and measures on a fresh 600 dpi surface, so
// no result depends on an earlier call.
Fit FitOf(const QByteArray& rtf, const QRect& rect, TppCharRange range) {
    QTextDocument document;
    richtext::ReadRtf(rtf, document);
    QImage surface = PrinterSurface();
    // Value-initialised, so height and last start at zero before FitRange fills them.
    Fit fit{};
    fit.answer = TppRTFEngine::FitRange(document, surface, fit.height, fit.last, rect, range);
    return fit;
}

}  // namespace

TEST(RichTextTest, FitRangeAnswersWhetherTheRangeFitsAndWhereItBreaks) {
    // A 12 point line is about 120 pixels at 600 dpi.
    const QRect twoLines(0, 0, 3000, 250);
    // The range {0, -1} asks for the whole text; in 1000 pixels all three lines fit, so the height
    // lies above two lines' 250 and within the rectangle.
    const Fit whole = FitOf(kThreeParagraphs, QRect(0, 0, 3000, 1000), {0, -1});
    EXPECT_TRUE(whole.answer);
    EXPECT_GT(whole.height, 250);
    EXPECT_LE(whole.height, 1000);

    // Two paragraphs fit: the break falls at the second paragraph's end.
    const Fit part = FitOf(kThreeParagraphs, twoLines, {0, -1});
    // In 250 pixels only two 12 point lines fit; the answer is still true and the reported height
    // is the whole rectangle.
    EXPECT_TRUE(part.answer);
    EXPECT_EQ(part.height, 250);
    // The break position is the length of the first two paragraphs with one separator between
    // them: 10 + 1 + 11 = 22.
    EXPECT_EQ(part.last, QString("Alpha beta\nGamma delta").size());

    // Asking again for exactly the range that fitted answers true, with a height between one line
    // and the rectangle.
    const Fit twoFit = FitOf(kThreeParagraphs, twoLines, {0, part.last});
    EXPECT_TRUE(twoFit.answer);
    EXPECT_GT(twoFit.height, 120);
    EXPECT_LE(twoFit.height, 250);

    // One long paragraph wrapped in a narrow rectangle breaks inside the paragraph.
    const QByteArray longParagraph = R"({\rtf1{\fonttbl{\f0 DejaVu Sans;}}\f0\fs24 one two three four five six})";
    // In 700 pixels the six words wrap onto more lines than 250 pixels hold, so the answer is
    // false and the height is the full rectangle.
    const Fit inside = FitOf(longParagraph, QRect(0, 0, 700, 250), {0, -1});
    EXPECT_FALSE(inside.answer);
    EXPECT_EQ(inside.height, 250);
    EXPECT_GT(inside.last, 0);
    // The text is 27 characters, so the break must come at or before position 25, inside the
    // paragraph.
    EXPECT_LT(inside.last, QString("one two three four five six").size() - 1);

    // The height is found to within a line: one line is more than its font's 100 pixels, less than two lines.
    const Fit oneLine = FitOf(longParagraph, QRect(0, 0, 3000, 1000), {0, 2});
    EXPECT_TRUE(oneLine.answer);
    EXPECT_GT(oneLine.height, 100);
    EXPECT_LT(oneLine.height, 240);
}

TEST(RichTextTest, TheLineHeightIsTheLargestFontOfTheRange) {
    QTextDocument document;
    // Positions: "a" 0, "b" 1, "c" 2 at 24 points, "d" 3; any range that includes position 2 takes
    // the 24 point height.
    richtext::ReadRtf(R"({\rtf1\fs24 ab\fs48 c\fs24 d})", document);
    QImage surface = PrinterSurface();
    // 12 points are 100 pixels at 600 dpi, 24 points 200; a printer's descent comes on top.
    const struct {
        TppCharRange range;
        int pixels;
    } cases[] = {{{0, 1}, 100}, {{0, 3}, 200}, {{2, 2}, 200}, {{3, 3}, 100}};
    // Each height must be at least the font's own pixels and less than a quarter more, which
    // leaves room for the printer's descent.
    for (const auto& c : cases) {
        const int height = TppRTFEngine::GetLineHeight(document, surface, c.range);
        // Start and End are printed so that a failing case can be told apart.
        EXPECT_GE(height, c.pixels) << c.range.Start << ".." << c.range.End;
        EXPECT_LT(height, c.pixels + c.pixels / 4) << c.range.Start << ".." << c.range.End;
    }
}

// The cases show the comparison is byte for byte: letter case, a trailing space or a CRLF inside
// the text each make the commands differ.
TEST(RichTextTest, ACommandWhoseRtfDiffersOnlyInLetterCaseIsNotTheSame) {
    const struct {
        QByteArray other;
        bool same;
    } cases[] = {
        {R"({\rtf1 Alpha beta\par})", true},
        {R"({\rtf1 alpha beta\par})", false},
        {R"({\rtf1 Alpha beta\par} )", false},
        {"{\\rtf1 Alpha\r\nbeta\\par}", false},
    };
    EnginePtr<TppDrawRichText> first(new TppDrawRichText(nullptr));
    first->RichTextStream = R"({\rtf1 Alpha beta\par})";
    for (const auto& c : cases) {
        EnginePtr<TppDrawRichText> second(new TppDrawRichText(nullptr));
        // Assign copies first's properties, so after the RTF is replaced that stream is the only
        // thing that differs.
        second->Assign(first.get());
        second->RichTextStream = c.other;
        EXPECT_EQ(first->SameBounds(*second), c.same) << c.other.constData();
    }
}

// The command is written through ComponentWriter, turned into its text form for inspection, then
// read back from the same stream.
TEST(RichTextTest, TheRtfTravelsAsACountedBinaryProperty) {
    EnginePtr<TppDrawRichText> written(new TppDrawRichText(nullptr));
    written->RichTextStream = kThreeParagraphs;
    written->StartCharPos = 3;
    TMemoryStream stream;
    reportengine::ComponentWriter(stream, written.get()).WriteDescendent(written.get(), nullptr);
    // In the text form binary properties appear as hexadecimal inside braces, which is what the
    // next check matches.
    const QByteArray text = ObjectBinaryToText(stream.Memory());
    // The count is little-endian (0x67 bytes of RTF), the bytes follow.
    EXPECT_TRUE(text.contains("RTFStream = {\r\n    670000007B5C727466315C")) << text.left(200).constData();

    EnginePtr<TppDrawRichText> read(new TppDrawRichText(nullptr));
    // Rewound, because writing left the stream positioned after the component.
    stream.SetPosition(0);
    reportengine::ComponentReader(stream, read.get()).ReadRootComponent(read.get());
    // The round trip must give back the exact RTF bytes.
    EXPECT_EQ(read->RichTextStream, kThreeParagraphs);
}

namespace {

// A printer device driven by a bare publisher: Print hands it one page through OnNeedPages, and
// PdfPrinterTest collects the PDF it produces.
class RichTextPrintTest : public PdfPrinterTest {
protected:
    RichTextPrintTest() {
        setup->SetPrinterName("Office Laser");
        setup->SetPaperName("A4");
        device = new TppPrinterDevice(owner.get());
        device->PageRequest().SetPageSetting(psAll);
        device->SetPublisher(publisher.get());
    }

    // One page holding the commands, printed.
    void Print(const QList<TppDrawCommand*>& commands) {
        // The handler captures commands by reference; that is sound because it runs inside
        // RequestPages below, while commands is still in scope.
        publisher->OnNeedPages = [&](TppPublisher*, TppPageRequest*) {
            EnginePtr<TppPage> page(new TppPage(nullptr));
            // A single final page that is both first and last, numbered 1 of 1, so the device
            // treats it as the whole job.
            page->AbsolutePageNo = page->PageNo = page->AbsolutePageCount = page->PageCount = 1;
            page->Final = page->FirstPage = page->LastPage = true;
            page->SetPrinterSetup(setup.get());
            for (TppDrawCommand* command : commands) command->SetPage(page.get());
            publisher->PublishPage(*page);
        };
        // The printer takes the setup before pages are requested, so the page comes out as A4.
        device->Printer().SetPrinterSetup(*setup);
        device->RequestPages();
    }

    // A rich-text command over the three paragraphs, an inch from the left, four inches wide and
    // one inch high, drawing only characters range.Start to range.End.
    TppDrawRichText* RichText(int top, TppCharRange range) {
        auto* text = new TppDrawRichText(nullptr);
        text->RichTextStream = kThreeParagraphs;
        text->Left = kRichInch;
        text->Top = top;
        text->Width = 4 * kRichInch;
        text->Height = kRichInch;
        text->StartCharPos = range.Start;
        text->EndCharPos = range.End;
        // Transparent, so no background is painted behind the text.
        text->Transparent = true;
        return text;
    }

    EnginePtr<TppPrinterSetup> setup{new TppPrinterSetup(nullptr)};
    EnginePtr<reportengine::EngineComponent> owner{new reportengine::EngineComponent(nullptr)};
    EnginePtr<TppPublisher> publisher{new TppPublisher(nullptr)};
    TppPrinterDevice* device = nullptr;
};

}  // namespace

TEST_F(RichTextPrintTest, AFittedRangePrintsInItsRectangleAndTheRestBelow) {
    // 4 * 600 pixels matches the command's four inches at 600 dpi, and 250 pixels hold two lines,
    // so fit.last ends "Gamma delta".
    const Fit fit = FitOf(kThreeParagraphs, QRect(0, 0, 4 * kRichDpi, 250), {0, -1});
    ASSERT_TRUE(fit.answer);
    // The rest starts at fit.last + 1, past the paragraph break, and is placed three inches down.
    Print({RichText(kRichInch, {0, fit.last}), RichText(3 * kRichInch, {fit.last + 1, -1})});

    // Words of page 1 with their boxes in PDF points.
    const QList<testing_env::PdfWord> words = testing_env::PdfPageWords(Output(), 1);
    QStringList texts;
    for (const testing_env::PdfWord& word : words) texts.append(word.text);
    ASSERT_EQ(texts, (QStringList{"Alpha", "beta", "Gamma", "delta", "Epsilon", "zeta"}));
    // An inch is 72 points: the first range starts an inch and 45 twips (2.25 points) in, the rest three inches
    // down.
    EXPECT_NEAR(words[0].box.left(), 74.25, 1);
    EXPECT_NEAR(words[0].box.top(), 72, 4);
    // "Gamma" lies on a line below "Alpha", more than 10 points lower.
    EXPECT_GT(words[2].box.top(), words[0].box.top() + 10);
    EXPECT_NEAR(words[4].box.top(), 3 * 72, 4);
}

TEST_F(RichTextPrintTest, EmptyRtfDrawsNothingButAnswersDrawnAndOtherDevicesRefuse) {
    auto* empty = RichText(kRichInch, {0, -1});
    empty->RichTextStream.clear();
    // Opaque with a white background, so drawing the command still paints a rectangle even though
    // there is no text.
    empty->Transparent = false;
    empty->Color = 0xFFFFFF;
    std::optional<bool> drawnOnPage, drawnOffPage;
    // Drawing at the start of the page runs while the printer's canvas exists; drawing at its end
    // runs after the page is closed.
    device->OnStartPagePrinted = [&](TppPrinterDevice*, TppPage*) { drawnOnPage = empty->Draw(device); };
    device->OnEndPagePrinted = [&](TppPrinterDevice*, TppPage*) { drawnOffPage = empty->Draw(device); };
    Print({empty});
    // Nothing readable reaches the PDF.
    EXPECT_EQ(testing_env::PdfPageText(Output(), 1).trimmed(), "");
    EXPECT_EQ(drawnOnPage, true);
    EXPECT_EQ(drawnOffPage, false);  // the printer has no canvas between pages

    EnginePtr<TppDrawRichText> other(RichText(kRichInch, {0, -1}));
    // Without a device the command refuses to draw.
    EXPECT_FALSE(other->Draw(nullptr));
}

TEST_F(RichTextPrintTest, OfficeDocumentsPrintInTheLettersOfTheirCodePages) {
    QList<TppDrawCommand*> commands;
    QStringList expected;
    // Documents start half an inch down and each is placed two inches below the one before.
    int top = kRichInch / 2;
    for (const testing_env::OfficeRtf& office : testing_env::OfficeRtfDocuments()) {
        auto* text = RichText(top, {0, -1});
        text->RichTextStream = office.rtf;
        commands.append(text);
        top += 2 * kRichInch;
        // The page's fonts have no pictures of faces: such characters are left out of the comparison.
        for (const QString& word : office.text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            if (!word.at(0).isSurrogate()) expected.append(word);
    }
    Print(commands);
    QStringList printed;
    // In reading order, line by line (words whose heights overlap), as a table's cells come after the text around it.
    QList<testing_env::PdfWord> words = testing_env::PdfPageWords(Output(), 1);
    // Sorted by top first, so that each line's words are contiguous before the grouping below.
    std::stable_sort(words.begin(), words.end(),
                     [](const auto& a, const auto& b) { return a.box.top() < b.box.top(); });
    // A word joins the current line while its top is above the lowest bottom so far: tops 10, 12,
    // 30 with bottoms 20, 22, 40 give one line of two words (12 < 20, bottom becomes 22), and then
    // 30 starts a new line.
    for (qsizetype first = 0; first < words.size();) {
        qsizetype end = first + 1;
        qreal bottom = words[first].box.bottom();
        while (end < words.size() && words[end].box.top() < bottom)
            bottom = std::max(bottom, words[end++].box.bottom());
        // Within a line words are put left to right; the stable sort keeps the order of words with
        // equal lefts.
        std::stable_sort(words.begin() + first, words.begin() + end,
                         [](const auto& a, const auto& b) { return a.box.left() < b.box.left(); });
        first = end;
    }
    for (const testing_env::PdfWord& word : words) printed.append(word.text);
    EXPECT_EQ(printed, expected);
}
