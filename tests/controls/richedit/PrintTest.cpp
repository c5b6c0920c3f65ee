// Printing the rich edit through the real print driver onto the test catalogue's printers, each document a PDF
// file read back with poppler's tools: pages, texts, header and footer lines, and where the body stands.
#include "controls/richedit/WwRichEdit.h"
#include "platform/print/QtPrintDriver.h"
#include "platform/printcatalog/FakePrinterCatalog.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Form.h"
#include "support/PdfReadBack.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>
#include <limits>

using testing_env::PdfPageText;
using testing_env::PdfPageWords;
using testing_env::PdfWord;
using testing_env::ReadPdfInfo;

namespace {

// PDF coordinates are in points, so inch distances are compared after multiplying by 72.
constexpr double kPointsPerInch = 72;

class RichEditPrint : public ::testing::Test {
protected:
    // Sends the fake catalogue's printer output to the temporary folder; folder is declared before
    // catalog, so both exist when this body runs.
    RichEditPrint() { catalog->SetOutputFolder(folder.path()); }

    // PDF files in the folder sorted by name, so a test can check how many documents were made and
    // in which order.
    QStringList Files() const { return QDir(folder.path()).entryList({"*.pdf"}, QDir::Files, QDir::Name); }
    // The first document printed on "Office Laser" lands under this name; a second one takes the
    // number 2, as the paper test shows.
    QString Output() const { return QDir(folder.path()).filePath("Office Laser 1.pdf"); }
    // Paragraphs "Line 1" to "Line count".
    void SetLines(int count) {
        QStringList lines;
        for (int i = 1; i <= count; ++i) lines << QStringLiteral("Line %1").arg(i);
        // Lines are joined with '\n', so each becomes its own paragraph.
        edit->setPlainText(lines.join('\n'));
    }
    // First word on the page with exactly this text, or nothing when absent; the expectations
    // below take box coordinates from the page's top left, in points.
    static std::optional<PdfWord> Word(const QList<PdfWord>& words, const QString& text) {
        for (const PdfWord& word : words)
            if (word.text == text) return word;
        return std::nullopt;
    }

    QTemporaryDir folder;
    // Each scoped service puts its object into its slot for the fixture's life, so Print uses the
    // fake catalogue, the Qt driver and a message service that records the texts it is given.
    rtl::ScopedService<prn::PrinterCatalog, prn::FakePrinterCatalog> catalog{
        prn::PrinterCatalogSlot(), std::make_shared<prn::FakePrinterCatalog>()};
    rtl::ScopedService<prn::PrintDriver> driver{prn::PrintDriverSlot(), std::make_shared<prn::QtPrintDriver>()};
    rtl::ScopedService<rtl::MessageService, rtl::ScriptedMessageService> messages{
        rtl::MessageServiceSlot(), std::make_shared<rtl::ScriptedMessageService>()};
    // Members are destroyed in reverse order, so the form goes before the services are taken out.
    TForm form;
    TwwCustomRichEdit* edit = new TwwCustomRichEdit(&form);
};

}  // namespace

TEST_F(RichEditPrint, ALongTextRunsOverPagesBetweenTheMarginsUnderHeaderAndFooter) {
    // 150 paragraphs need at least three pages, so page breaks are checked more than once.
    SetLines(150);
    edit->PrintHeader.LeftText = "Notes";
    edit->PrintHeader.CenterText = "Middle";
    edit->PrintHeader.RightText = "Right";
    edit->PrintHeader.LineSeparator = true;
    edit->PrintFooter.LeftText = "Footnote";
    edit->PrintFooter.RightText = "End";
    edit->Print("Meeting notes");

    EXPECT_TRUE(messages->Texts().empty());
    ASSERT_EQ(Files(), QStringList{"Office Laser 1.pdf"});
    const testing_env::PdfInfo info = ReadPdfInfo(Output());
    ASSERT_GE(info.pages, 3);
    EXPECT_EQ(info.title, "Meeting notes");

    QStringList body;
    for (int page = 1; page <= info.pages; ++page) {
        // pageSizes is indexed from 0 while pages are numbered from 1.
        const QSizeF size = info.pageSizes[page - 1];
        const QList<PdfWord> words = PdfPageWords(Output(), page);
        const auto notes = Word(words, "Notes"), middle = Word(words, "Middle"), right = Word(words, "Right");
        const auto footnote = Word(words, "Footnote"), end = Word(words, "End");
        // Every page must carry the full header and footer, not only the first.
        ASSERT_TRUE(notes && middle && right && footnote && end) << "page " << page;
        // Header half an inch below the top, its texts at the margins and centred; footer ending half an inch
        // above the bottom.
        EXPECT_NEAR(notes->box.top(), 0.5 * kPointsPerInch, 4);
        EXPECT_NEAR(notes->box.left(), kPointsPerInch, 2);
        EXPECT_NEAR(right->box.right(), size.width() - kPointsPerInch, 2);
        EXPECT_NEAR(middle->box.center().x(), size.width() / 2, 2);
        EXPECT_NEAR(footnote->box.bottom(), size.height() - 0.5 * kPointsPerInch, 6);
        EXPECT_NEAR(end->box.right(), size.width() - kPointsPerInch, 2);

        // The body stays inside the one-inch margins and starts at the top margin.
        bool first = true;
        // i + 1 < size keeps words[i + 1], the number after each "Line", in range; first is
        // declared inside the page loop, so it is reset on each page.
        for (int i = 0; i + 1 < words.size(); ++i) {
            if (words[i].text != "Line") continue;
            const QRectF box = words[i].box;
            EXPECT_NEAR(box.left(), kPointsPerInch, 2);
            EXPECT_GE(box.top(), kPointsPerInch - 1);
            EXPECT_LE(box.bottom(), size.height() - kPointsPerInch + 1);
            if (first) {
                // Only the first body line of each page is checked against the top margin; later
                // ones only have to stay inside the margins.
                EXPECT_NEAR(box.top(), kPointsPerInch, 4);
            }
            first = false;
            // Collecting the numbers across all pages lets one comparison catch a line lost or
            // printed twice at a break.
            body << words[i + 1].text;
        }
    }
    // Every line once, in order: nothing lost or repeated at the page breaks.
    QStringList expected;
    for (int i = 1; i <= 150; ++i) expected << QString::number(i);
    EXPECT_EQ(body, expected);
}

TEST_F(RichEditPrint, AOneParagraphTextPrintsOnePageAndCentimetreMarginsConvertAt2537ToTheInch) {
    edit->setPlainText("Short");
    edit->MeasurementUnits = muCentimeters;
    // 2 × 2.537 cm is read as exactly 2 inches, so the word starts 144 points from the left, and
    // 2.537 cm of top margin puts it 72 points down.
    edit->PrintMargins.Left = 2 * 2.537;
    edit->PrintMargins.Top = 2.537;
    edit->Print("Short");

    ASSERT_EQ(ReadPdfInfo(Output()).pages, 1);
    const auto word = Word(PdfPageWords(Output(), 1), "Short");
    ASSERT_TRUE(word);
    EXPECT_NEAR(word->box.left(), 2 * kPointsPerInch, 2);
    EXPECT_NEAR(word->box.top(), kPointsPerInch, 4);
}

TEST_F(RichEditPrint, HeaderHandlersNumberPagesOrSuppressTheLine) {
    SetLines(150);
    edit->PrintHeader.LeftText = "Plain";
    edit->PrintHeader.LineSeparator = true;
    std::vector<QRect> rects;
    // The handler is called once per page with the header strip in printer pixels, and what it
    // writes to left and doDefault decides what that page prints.
    edit->OnPrintHeader = [&](TwwCustomRichEdit* sender, const QRect& rect, int page, QString& left, QString&, QString&,
                              bool& doDefault) {
        EXPECT_EQ(sender, edit);
        EXPECT_EQ(left, "Plain");
        rects.push_back(rect);
        left = QStringLiteral("Page-%1").arg(page);
        // doDefault false on page 2 leaves that page without header text or separator line.
        doDefault = page != 2;
    };
    edit->Print("Numbered");

    const int pages = ReadPdfInfo(Output()).pages;
    ASSERT_GE(pages, 3);
    // One call for each page printed.
    ASSERT_EQ(int(rects.size()), pages);
    // 600 dpi: half an inch down, between the one-inch margins, down to the top margin.
    EXPECT_EQ(rects[0], QRect(QPoint(600, 300), QPoint(4500, 600)));
    // left(11) takes "Page-1 Line", showing that the handler's text replaced "Plain" and comes
    // before the body.
    EXPECT_EQ(PdfPageText(Output(), 1).left(11), "Page-1 Line");
    EXPECT_FALSE(PdfPageText(Output(), 2).contains("Page-"));
    EXPECT_TRUE(PdfPageText(Output(), 3).startsWith("Page-3 "));
    // The separator is drawn only where the header is: page 2's top strip stays white.
    const QImage second = testing_env::PdfPageImage(Output(), 2);
    const QImage third = testing_env::PdfPageImage(Output(), 3);
    // Counts pixels darker than mid grey in rows 30 to 69 of the rendered page, the band taken
    // here as the header strip.
    const auto darkInHeader = [](const QImage& image) {
        int dark = 0;
        for (int y = 30; y < 70; ++y)
            for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    };
    EXPECT_EQ(darkInHeader(second), 0);
    EXPECT_GT(darkInHeader(third), 0);
}

TEST_F(RichEditPrint, MarginsAreClampedToTheSheetAndAPageRectReplacesThem) {
    // Letter at 600 dpi: 8.5 by 11 inches.
    const prn::PageMetrics letter{600, 600, 5100, 6600, true};
    // 8.5 × 1440 = 12240 and 11 × 1440 = 15840 twips; the default one-inch margins put the body
    // 1440 twips in from each edge.
    EXPECT_EQ(edit->MarginRect(letter), QRect(QPoint(1440, 1440), QPoint(12240 - 1440, 15840 - 1440)));
    edit->PrintMargins.Left = 20;
    edit->PrintMargins.Right = 20;
    edit->PrintMargins.Top = 30;
    const QRect clamped = edit->MarginRect(letter);
    // Margins wider than the sheet collapse the rect onto the sheet's right and bottom edges
    // rather than going past them.
    EXPECT_EQ(clamped.left(), 12240);
    EXPECT_EQ(clamped.right(), 12240);
    EXPECT_EQ(clamped.top(), 15840);
    EXPECT_EQ(clamped.bottom(), 15840);
    edit->PageRect = QRect(QPoint(300, 600), QPoint(4800, 6000));
    // A set PageRect, in printer pixels, replaces the margins: at 600 dpi each pixel is 1440 / 600
    // = 2.4 twips, so 300 → 720, 600 → 1440, 4800 → 11520 and 6000 → 14400.
    EXPECT_EQ(edit->MarginRect(letter), QRect(QPoint(720, 1440), QPoint(11520, 14400)));

    // A page with no room for the body still prints its header, once.
    edit->PageRect = {};
    // The 30-inch top margin is still set, so no room is left for the body and "Hidden" never
    // prints.
    edit->PrintMargins.Left = 1;
    edit->PrintMargins.Right = 1;
    edit->setPlainText("Hidden");
    edit->PrintHeader.LeftText = "Only";
    edit->Print("Clamped");
    ASSERT_EQ(ReadPdfInfo(Output()).pages, 1);
    EXPECT_EQ(PdfPageText(Output(), 1), "Only");
}

TEST_F(RichEditPrint, APrinterThatCannotPrintIsAMessageAndNoFile) {
    edit->setPlainText("Text");
    // The catalogue's printer is made to fail; the message names it.
    catalog->SetFailing("Office Laser", true);
    edit->Print("Refused");
    ASSERT_EQ(messages->Texts().size(), 1u);
    EXPECT_EQ(messages->Texts()[0], "The printer \"Office Laser\" cannot be reached.");

    // With no printers and no default, Print reports that there is nothing to print on.
    catalog->SetPrinters({});
    catalog->SetDefaultPrinter({});
    edit->Print("Nowhere");
    ASSERT_EQ(messages->Texts().size(), 2u);
    EXPECT_EQ(messages->Texts()[1], "There is no printer to print on.");
    // Neither refused call leaves a PDF behind.
    EXPECT_TRUE(Files().isEmpty());
}

TEST_F(RichEditPrint, TheWordProcessorRouteIsAbsentAndSaysSo) {
    edit->setPlainText("Text");
    // An empty template and a named one are refused alike, each with its own information message.
    EXPECT_FALSE(edit->PrintWithWordProcessor({}));
    EXPECT_FALSE(edit->PrintWithWordProcessor("letter.dot"));
    ASSERT_EQ(messages->Texts().size(), 2u);
    EXPECT_EQ(messages->Texts()[0],
              "Printing through a word processor is not available on this system. Print the text with the Print "
              "command.");
    EXPECT_EQ(messages->Requests()[0].type, mtInformation);
    EXPECT_TRUE(Files().isEmpty());
}

TEST_F(RichEditPrint, AParagraphWrappedOverAPageBreakShowsEachLineOnItsOwnPage) {
    // Words w1 .. w3000 in one paragraph: many wrapped lines, broken over pages between two lines.
    QStringList words;
    for (int i = 1; i <= 3000; ++i) words << QStringLiteral("w%1").arg(i);
    // Joined by spaces, the 3000 words form one paragraph that wraps into many lines.
    edit->setPlainText(words.join(' '));
    edit->Print("Wrapped");

    const int pages = ReadPdfInfo(Output()).pages;
    ASSERT_GE(pages, 2);
    QStringList printed;
    for (int page = 1; page <= pages; ++page) {
        // The paragraph's lines of the other pages are cut away: nothing shows in the margins.
        const QImage image = testing_env::PdfPageImage(Output(), page);
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (y < 71 || y > image.height() - 71) dark += qGray(image.pixel(x, y)) < 160;
        EXPECT_EQ(dark, 0) << "page " << page;
        // The text of those lines is still in the file, hidden: read it in order without the repeats.
        for (const QString& word : PdfPageText(Output(), page).split(' ', Qt::SkipEmptyParts))
            if (printed.isEmpty() || word.mid(1).toInt() > printed.last().mid(1).toInt()) printed << word;
    }
    EXPECT_EQ(printed, words);
}

TEST_F(RichEditPrint, AtThePrinterWidthThePageSizeChoosesThePaper) {
    edit->setPlainText("Paper");
    // The page size changes the paper only when the layout uses the printer's width; the first
    // print keeps the printer's paper, 612 by 792 points.
    edit->SetPrintPageSize(9);
    edit->Print("Letter");  // laid out at the window's width: the printer's own paper
    edit->EditWidth = rewPrinterSize;
    // With EditWidth at printer size, the second document comes out 595 by 842 points.
    edit->Print("A4");
    ASSERT_EQ(Files(), (QStringList{"Office Laser 1.pdf", "Office Laser 2.pdf"}));
    EXPECT_EQ(ReadPdfInfo(Output()).pageSizes.value(0).toSize(), QSize(612, 792));
    EXPECT_EQ(ReadPdfInfo(QDir(folder.path()).filePath("Office Laser 2.pdf")).pageSizes.value(0).toSize(),
              QSize(595, 842));
}

TEST_F(RichEditPrint, AMarginThatIsNoNumberIsAMessageAndNoDocument) {
    edit->setPlainText("Text");
    // A NaN margin makes Print report one message and write no file.
    edit->PrintMargins.Left = std::numeric_limits<double>::quiet_NaN();
    edit->Print("Broken");
    EXPECT_EQ(messages->Texts().size(), 1u);
    EXPECT_TRUE(Files().isEmpty());
}

TEST_F(RichEditPrint, FooterHandlersSeeTheirStripAndCanReplaceTheTexts) {
    edit->setPlainText("Body");
    edit->PrintFooter.LeftText = "Before";
    edit->PrintFooter.LineSeparator = true;
    QRect strip;
    // The handler sees the footer strip in printer pixels; clearing left removes "Before" and
    // right gets the page number.
    edit->OnPrintFooter = [&](TwwCustomRichEdit*, const QRect& rect, int page, QString& left, QString&, QString& right,
                              bool&) {
        strip = rect;
        left.clear();
        right = QStringLiteral("Page %1").arg(page);
    };
    edit->Print("Footer");
    // Letter at 600 dpi: the strip ends half an inch above the bottom and starts half an inch above that.
    EXPECT_EQ(strip, QRect(QPoint(600, 6600 - 300 - 300), QPoint(4500, 6600 - 300)));
    // Only the body and the replaced right text are on the page; the cleared left text prints
    // nothing.
    EXPECT_EQ(PdfPageText(Output(), 1), "Body Page 1");
    const auto page = Word(PdfPageWords(Output(), 1), "Page");
    ASSERT_TRUE(page);
    // 792 points is the page height, so the footer ends 36 points, half an inch, above the bottom.
    EXPECT_NEAR(page->box.bottom(), 792 - 0.5 * kPointsPerInch, 6);
}

namespace {

// A driver whose documents end before they begin: the user's Cancel, or a print system that fails outright.
class ThrowingDriver : public prn::PrintDriver {
public:
    // cancel picks which of the two failures StartDocument throws.
    explicit ThrowingDriver(bool cancel) : cancel_(cancel) {}
    std::unique_ptr<prn::PrintJob> StartDocument(const prn::DeviceMode&, const QString&, const QString&,
                                                 QString&) override {
        // EAbort stands for the user's Cancel, which the test expects to end the print with no
        // message.
        if (cancel_) throw EAbort();
        // This exception's text is what the message service is expected to receive.
        throw Exception(QStringLiteral("The print spooler stopped"));
    }
    // Answers false without changing the device mode.
    bool ShowPropertiesDialog(prn::DeviceMode&) override { return false; }

private:
    bool cancel_;
};

}  // namespace

TEST_F(RichEditPrint, ACancelledJobEndsQuietlyAndAFailingPrintSystemIsAMessage) {
    edit->setPlainText("Text");
    {
        // The scoped service holds this driver in the slot only within the block.
        rtl::ScopedService<prn::PrintDriver> cancelling{prn::PrintDriverSlot(), std::make_shared<ThrowingDriver>(true)};
        edit->Print("Cancelled");
    }
    EXPECT_TRUE(messages->Texts().empty());
    {
        rtl::ScopedService<prn::PrintDriver> failing{prn::PrintDriverSlot(), std::make_shared<ThrowingDriver>(false)};
        edit->Print("Failing");
    }
    // The failure's text reaches the message service unchanged, and neither throwing driver writes
    // a file.
    EXPECT_EQ(messages->Texts(), std::vector<QString>{"The print spooler stopped"});
    EXPECT_TRUE(Files().isEmpty());
}
