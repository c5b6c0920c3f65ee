// Jobs of the second print engine drawn in code, printed on the fake catalogue's printer as PDF and read back
// with poppler's tools: pages, the page-count placeholder, positions of justified and tabbed texts, paging on the
// lines left, copies, collation and page selections.
#include "platform/print/BaseReport.h"
#include "platform/print/QtPrintDriver.h"
#include "platform/print/RvPlainPreview.h"
#include "platform/print/RvPrinterDevice.h"
#include "platform/print/RvRenderPreview.h"
#include "platform/print/RvStatusWindow.h"
#include "platform/print/RvSystem.h"
#include "platform/printcatalog/FakePrinterCatalog.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ModalRunner.h"
#include "support/PdfReadBack.h"
#include "support/SmallFileSystem.h"
#include "support/TextFit.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace prn;
using testing_env::PdfWord;

namespace {

// Counts the pages begun on the driver it wraps, to tell whether a job's pages went out while it made them.
class PageCountingDriver : public PrintDriver {
public:
    // Passes the start through to a real Qt driver and wraps any job it returns so that page
    // starts are counted. A refused start passes on its null job and reason unchanged.
    std::unique_ptr<PrintJob> StartDocument(const DeviceMode& mode, const QString& documentName,
                                            const QString& outputFileName, QString& reason) override {
        std::unique_ptr<PrintJob> job = inner_.StartDocument(mode, documentName, outputFileName, reason);
        return job ? std::make_unique<Job>(std::move(job), begun) : nullptr;
    }
    bool ShowPropertiesDialog(DeviceMode& mode) override { return inner_.ShowPropertiesDialog(mode); }

    // Public so that tests can reset it between runs and read it while a job is still generating
    // pages.
    int begun = 0;

private:
    // Forwards every call to the inner job and counts each page start in the driver's counter.
    class Job : public PrintJob {
    public:
        // Holds a reference to the driver's counter, so the driver must outlive every job it hands
        // out.
        Job(std::unique_ptr<PrintJob> inner, int& begun) : inner_(std::move(inner)), begun_(begun) {}
        QString StartPage(const DeviceMode& mode) override {
            // The count goes up before the inner call, so a page whose start fails is still
            // counted.
            ++begun_;
            return inner_->StartPage(mode);
        }
        void EndPage() override { inner_->EndPage(); }
        QString EndDocument() override { return inner_->EndDocument(); }
        void Abort() override { inner_->Abort(); }
        QPainter& Painter() override { return inner_->Painter(); }
        PageMetrics Metrics() const override { return inner_->Metrics(); }

    private:
        std::unique_ptr<PrintJob> inner_;
        int& begun_;
    };

    QtPrintDriver inner_;
};

// Each test prints through the fake catalogue's printer into a temporary folder, using a Qt driver
// and a printer device installed in their slots, with the report system sent to the printer.
class RvSystemTest : public ::testing::Test {
protected:
    RvSystemTest() {
        catalog->SetOutputFolder(folder.path());
        // Without this, the default destination would not be the printer, and no PDF would be
        // written for the tests to read.
        system.DefaultDest = rdPrinter;
    }

    // Expects exactly one PDF in the folder and returns its path. If there is none it returns an
    // empty string after the expectation has failed.
    QString OnlyPdf() const {
        const QStringList files = QDir(folder.path()).entryList({"*.pdf"}, QDir::Files);
        EXPECT_EQ(files.size(), 1) << files.join(", ").toStdString();
        return files.isEmpty() ? QString() : QDir(folder.path()).filePath(files.first());
    }

    // The first word that is exactly text.
    static PdfWord Word(const QList<PdfWord>& words, const QString& text) {
        for (const PdfWord& word : words)
            if (word.text == text) return word;
        // Failing here and returning an empty word lets the caller's position checks fail without
        // a crash.
        ADD_FAILURE() << "no word " << text.toStdString();
        return {};
    }

    // A job of numbered pages, each with its number in the body.
    void PagesJob(int count) {
        // The callback returns true while more pages follow, so it makes count pages. The body
        // text uses the page number, so the PDF shows which page landed where.
        system.OnPrintPage = [count](TBaseReport& report) {
            report.PrintXY(1, 1, QStringLiteral("Sheet%1").arg(report.CurrentPage()));
            return report.CurrentPage() < count;
        };
    }

    QTemporaryDir folder;
    rtl::ScopedService<PrinterCatalog, FakePrinterCatalog> catalog{PrinterCatalogSlot(),
                                                                   std::make_shared<FakePrinterCatalog>()};
    // The driver and the printer device are installed in their slots for the test's life; tests
    // that count pages install a driver over this one.
    rtl::ScopedService<PrintDriver> driver{PrintDriverSlot(), std::make_shared<QtPrintDriver>()};
    rtl::ScopedService<RvPrinterDevice> device{RvPrinterSlot(), std::make_shared<RvPrinterDevice>()};
    TRvSystem system;
};

}  // namespace

TEST_F(RvSystemTest, TwoPagesWithHeaderFooterAndPlaceholderPlaceTextsWhereTheyWereAsked) {
    // The margins are one inch on each side, so positions below come to multiples of 72 points.
    system.OnBeforePrint = [](TBaseReport& report) {
        report.MarginLeft = 1;
        report.MarginRight = 1;
        report.MarginTop = 1;
        report.MarginBottom = 1;
    };
    system.OnPrintHeader = [](TBaseReport& report) {
        report.SetFont("Arial", 12);
        report.PrintHeader(QStringLiteral("Heading"), pjCenter);
    };
    system.OnPrintFooter = [](TBaseReport& report) {
        report.SetFont("Arial", 10);
        // The total-pages placeholder is written into the text before the total is known, and it
        // reads 2 in the finished PDF.
        report.PrintFooter(QStringLiteral("Page %1 of %2").arg(report.CurrentPage()).arg(TBaseReport::TotalPagesText()),
                           pjRight);
    };
    system.OnPrint = [](TBaseReport& report) {
        report.SetFont("Arial", 10);
        report.PrintXY(1, 3, QStringLiteral("Leftmost"));
        // Justifying right between 2 and 5 inches puts the text's right edge at 5 inches, which is
        // 360 points.
        report.GotoXY(0, 4);
        report.PrintJustify(QStringLiteral("Rightmost"), 2, 5, pjRight);
        report.ClearTabs();
        // Tabs sit at 1 and 3 inches, each 1.5 inches wide, so Beta and Delta start at 216 points.
        report.SetTab(1, pjLeft, 1.5);
        report.SetTab(3, pjLeft, 1.5);
        report.GotoXY(1, 5);
        report.PrintTab(QStringLiteral("Alpha"));
        report.PrintTab(QStringLiteral("Beta"));
        // NewLine goes back to the first tab, so Gamma starts at 72 points on the next line.
        report.NewLine();
        report.PrintTab(QStringLiteral("Gamma"));
        report.PrintTab(QStringLiteral("Delta"));
        report.Pen.Width = 2;
        report.MoveTo(1, 6);
        report.LineTo(7.5, 6);
        // The header and footer are printed on the second page too, with its own page number.
        report.NewPage();
        report.PrintXY(1, 3, QStringLiteral("Second"));
    };
    system.Execute();

    const QString pdf = OnlyPdf();
    const testing_env::PdfInfo info = testing_env::ReadPdfInfo(pdf);
    ASSERT_EQ(info.pages, 2);
    // With no title given, the job is titled "ReportPrinter Report".
    EXPECT_EQ(info.title, "ReportPrinter Report");
    EXPECT_NEAR(info.pageSizes[0].width(), 612, 1) << "the Office Laser's first paper is Letter";
    const QStringList texts = testing_env::PdfPageTexts(pdf);
    EXPECT_TRUE(texts[0].contains("Page 1 of 2")) << texts[0].toStdString();
    EXPECT_TRUE(texts[1].contains("Page 2 of 2")) << texts[1].toStdString();
    EXPECT_TRUE(texts[0].contains("Heading") && texts[1].contains("Heading"));

    const QList<PdfWord> words = testing_env::PdfPageWords(pdf, 1);
    EXPECT_NEAR(Word(words, "Leftmost").box.left(), 72, 1);
    EXPECT_NEAR(Word(words, "Rightmost").box.right(), 5 * 72, 1);
    EXPECT_NEAR(Word(words, "Alpha").box.left(), 72, 1);
    EXPECT_NEAR(Word(words, "Beta").box.left(), 3 * 72, 1);
    EXPECT_NEAR(Word(words, "Gamma").box.left(), 72, 1);
    EXPECT_NEAR(Word(words, "Delta").box.left(), 3 * 72, 1);
    EXPECT_GT(Word(words, "Gamma").box.top(), Word(words, "Alpha").box.bottom() - 1) << "the next line is below";
    // The footer ends at the right margin and its last line sits above the bottom margin.
    const PdfWord total = Word(words, "2");
    // The footer's last word is the total, and it ends at the right margin: 612 - 72 = 540 points.
    EXPECT_NEAR(total.box.right(), 612 - 72, 1);
    EXPECT_LT(total.box.bottom(), 792 - 72 + 1);
    // The heading is centred between the margins, below the top margin.
    const PdfWord heading = Word(words, "Heading");
    // The margins are 72 and 540 points, so the centre between them is 306.
    EXPECT_NEAR((heading.box.left() + heading.box.right()) / 2, 306, 1);
    EXPECT_GT(heading.box.top(), 72 - 1);
}

// The page callback breaks the page when at most one line is left and then carries on from the
// next row, so every row must appear once, in order, across the pages.
TEST_F(RvSystemTest, PagesBrokenOnTheLinesLeftPrintEveryRowOnce) {
    constexpr int kRows = 150;
    int row = 0;
    system.OnPrintPage = [&row](TBaseReport& report) {
        report.SetFont("Arial", 10);
        // Each page starts at the top, while the row counter goes on from the last page.
        report.Home();
        while (row < kRows) {
            report.Print(QStringLiteral("Row%1").arg(++row, 3, 10, QLatin1Char('0')));
            report.NewLine();
            // Returning whether rows remain ends the job on the page that prints the last row.
            if (report.LinesLeft() <= 1) return row < kRows;
        }
        return false;
    };
    system.Execute();
    const QStringList texts = testing_env::PdfPageTexts(OnlyPdf());
    ASSERT_GT(texts.size(), 1);
    QStringList rows;
    // The rows are split on spaces because each page's text comes back as a single string.
    for (const QString& text : texts) rows += text.split(' ', Qt::SkipEmptyParts);
    QStringList expected;
    for (int i = 1; i <= kRows; ++i) expected << QStringLiteral("Row%1").arg(i, 3, 10, QLatin1Char('0'));
    EXPECT_EQ(rows, expected);
    // No row ends below the bottom margin.
    for (int page = 1; page <= texts.size(); ++page)
        for (const PdfWord& word : testing_env::PdfPageWords(OnlyPdf(), page))
            EXPECT_LT(word.box.bottom(), 792 - 36 + 1) << word.text.toStdString();
}

// Three pages for each case. Collated copies repeat the whole run, uncollated copies repeat each
// page, selections keep their given order, and odd or even filters within the selection.
TEST_F(RvSystemTest, CopiesCollationAndSelectionsChooseThePagesInOrder) {
    const struct {
        int copies;
        bool collate;
        QString selection;
        PagesToPrint what;
        QStringList sheets;
    } cases[] = {
        {2, true, "", PagesToPrint::All, {"Sheet1", "Sheet2", "Sheet3", "Sheet1", "Sheet2", "Sheet3"}},
        {2, false, "", PagesToPrint::All, {"Sheet1", "Sheet1", "Sheet2", "Sheet2", "Sheet3", "Sheet3"}},
        {1, false, "3,1", PagesToPrint::All, {"Sheet3", "Sheet1"}},
        {1, false, "1-3", PagesToPrint::Even, {"Sheet2"}},
        {1, false, "2-", PagesToPrint::Odd, {"Sheet3"}},
    };
    for (const auto& c : cases) {
        // The folder is emptied before each run so that OnlyPdf finds only this run's file.
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        PagesJob(3);
        system.SystemPrinter.Copies = c.copies;
        system.SystemPrinter.Collate = c.collate;
        system.SystemPrinter.Selection = c.selection;
        system.SystemPrinter.PrintWhat = c.what;
        system.Execute();
        QStringList sheets = testing_env::PdfPageTexts(OnlyPdf());
        for (QString& text : sheets) text = text.trimmed();
        // Case "2-" with odd pages keeps pages 2 and 3, and of those only 3 is odd.
        EXPECT_EQ(sheets, c.sheets) << c.selection.toStdString();
    }
}

TEST_F(RvSystemTest, ASelectionOfNoPageOfTheReportIsAnErrorNotAnEmptyPrint) {
    // Pages kept for the end, then pages printed as they are made because the count is known at once.
    for (const bool counted : {false, true}) {
        PagesJob(3);
        if (counted) system.OnBeforePrint = [](TBaseReport& report) { report.SetTotalPages(3); };
        // "7" is past the three pages, "x" cannot be read, and "2-1" is a reversed range, so each
        // selects nothing and raises.
        for (const QString selection : {"7", "x", "2-1"}) {
            system.SystemPrinter.Selection = selection;
            EXPECT_THROW(system.Execute(), Exception) << selection.toStdString();
        }
        system.SystemPrinter.Selection = "2";
        // Page 2 is even, so filtering it for odd pages leaves nothing.
        system.SystemPrinter.PrintWhat = PagesToPrint::Odd;
        EXPECT_THROW(system.Execute(), Exception);
        // Printed as made, a blank selection of the even pages of one page.
        PagesJob(1);
        system.SystemPrinter.Selection.clear();
        system.SystemPrinter.PrintWhat = PagesToPrint::Even;
        EXPECT_THROW(system.Execute(), Exception);
        // PrintWhat is reset so that the next pass starts from the same settings; OnBeforePrint
        // stays set after the second pass.
        system.SystemPrinter.PrintWhat = PagesToPrint::All;
    }
    // No refused run, whether it kept pages or printed them as made, leaves a PDF behind.
    EXPECT_TRUE(QDir(folder.path()).entryList({"*.pdf"}, QDir::Files).isEmpty());
}

// Each case records how many pages had begun on the driver when page 3 was generated; more than
// zero means pages went out as they were made. Pages wait when the placeholder needs a count not
// yet set, and they are kept in the store when a selection or collation needs them out of order.
TEST_F(RvSystemTest, PagesGoToThePrinterAsTheyAreMadeUnlessTheyWaitForTheCountOrPrintOutOfOrder) {
    // Installed over the fixture's driver, so the report system starts its jobs through the
    // counting wrapper.
    rtl::ScopedService<PrintDriver, PageCountingDriver> counting{PrintDriverSlot(),
                                                                 std::make_shared<PageCountingDriver>()};
    const struct {
        bool placeholder;
        bool counted;
        QString selection;
        int copies;
        bool collate;
        bool asMade;
        // Printed from the pages kept to the end rather than handed over, at the end when they wait for the count.
        bool kept;
        QStringList footers;
    } cases[] = {
        {false, false, "", 1, false, true, false, {"Page 1", "Page 2", "Page 3"}},
        {true, true, "", 1, false, true, false, {"Page 1 of 3", "Page 2 of 3", "Page 3 of 3"}},
        {true, false, "", 1, false, false, false, {"Page 1 of 3", "Page 2 of 3", "Page 3 of 3"}},
        {false, false, "2-3", 1, false, false, true, {"Page 2", "Page 3"}},
        {false, true, "2-3", 1, false, true, false, {"Page 2", "Page 3"}},
        {false, true, "3,2", 1, false, false, true, {"Page 3", "Page 2"}},
        {false, false, "", 2, false, true, false, {"Page 1", "Page 1", "Page 2", "Page 2", "Page 3", "Page 3"}},
        {false, false, "", 2, true, false, true, {"Page 1", "Page 2", "Page 3", "Page 1", "Page 2", "Page 3"}},
    };
    for (const auto& c : cases) {
        // The trace names the case, since all the cases share one test.
        SCOPED_TRACE(QStringLiteral("placeholder %1 counted %2 selection '%3' copies %4 collate %5")
                         .arg(c.placeholder)
                         .arg(c.counted)
                         .arg(c.selection)
                         .arg(c.copies)
                         .arg(c.collate)
                         .toStdString());
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        // The counter is shared across cases, so it is reset for each run.
        counting->begun = 0;
        int begunBeforeLast = -1;
        system.OnPrintPage = [&](TBaseReport& report) {
            // Setting the total on each page makes the count known from the first page on.
            if (c.counted) report.SetTotalPages(3);
            if (report.CurrentPage() == 3) begunBeforeLast = counting->begun;
            return report.CurrentPage() < 3;
        };
        system.OnPrintFooter = [&](TBaseReport& report) {
            report.SetFont("Arial", 10);
            QString text = QStringLiteral("Page %1").arg(report.CurrentPage());
            if (c.placeholder) text += " of " + TBaseReport::TotalPagesText();
            report.PrintFooter(text, pjRight);
        };
        system.SystemPrinter.Selection = c.selection;
        system.SystemPrinter.Copies = c.copies;
        system.SystemPrinter.Collate = c.collate;
        system.Execute();
        // For case "2-3" uncounted, the last page in the job is unknown, so the pages are kept and
        // counted pages are 0 when page 3 is made.
        EXPECT_EQ(begunBeforeLast > 0, c.asMade) << begunBeforeLast;
        EXPECT_EQ(system.PageCount(), 3);
        // Pages printed as made, and pages held back only to wait for the count, leave the store
        // empty; pages kept for a selection or for collation stay in it after the job.
        EXPECT_EQ(system.PageStore()->pages.size(), c.kept ? 3 : 0);
        QStringList footers = testing_env::PdfPageTexts(OnlyPdf());
        for (QString& text : footers) text = text.trimmed();
        EXPECT_EQ(footers, c.footers);
    }
}

// Two pages have gone to the driver when the third aborts. The whole document must then vanish,
// with no temporary or hidden file left, and OnAfterPrint still runs once.
TEST_F(RvSystemTest, AJobThatFailsAfterItsFirstPagesWentOutLeavesNoDocument) {
    rtl::ScopedService<PrintDriver, PageCountingDriver> counting{PrintDriverSlot(),
                                                                 std::make_shared<PageCountingDriver>()};
    system.OnPrintPage = [&counting](TBaseReport& report) {
        report.PrintXY(1, 1, QStringLiteral("Sheet%1").arg(report.CurrentPage()));
        if (report.CurrentPage() == 3) {
            EXPECT_EQ(counting->begun, 2);
            // Abort raises EAbort out of the page callback, so the callback never returns on page
            // 3.
            Abort();
        }
        return true;
    };
    int afterPrint = 0;
    system.OnAfterPrint = [&afterPrint](TBaseReport&) { ++afterPrint; };
    EXPECT_THROW(system.Execute(), EAbort);
    EXPECT_EQ(afterPrint, 1);
    EXPECT_TRUE(QDir(folder.path()).entryList({"*.pdf"}, QDir::Files).isEmpty());
    // Hidden files are listed too, so no partial document can remain under another name.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// The job has 14 pages. Order is kept, duplicates are dropped, an open range end runs to 1 or to
// 14, and any part that cannot be read or falls outside the job empties the whole selection.
TEST(RvPageSelection, ReadsListsAndRangesWithinTheJob) {
    const struct {
        QString text;
        PagesToPrint what;
        QList<int> pages;
    } cases[] = {
        {"", PagesToPrint::All, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {"1,3,5-12", PagesToPrint::All, {1, 3, 5, 6, 7, 8, 9, 10, 11, 12}},
        {" 12 - 14 , 2", PagesToPrint::All, {12, 13, 14, 2}},
        {"1,1,2", PagesToPrint::All, {1, 2}},
        {"-3", PagesToPrint::All, {1, 2, 3}},
        {"13-", PagesToPrint::All, {13, 14}},
        {"0,15,99999999999,x,5-3", PagesToPrint::All, {}},
        {"1-6", PagesToPrint::Odd, {1, 3, 5}},
        {"1-6", PagesToPrint::Even, {2, 4, 6}},
    };
    for (const auto& c : cases) EXPECT_EQ(SelectPages(c.text, 14, c.what), c.pages) << c.text.toStdString();
}

TEST_F(RvSystemTest, ASetupCancelledPrintsNothingAndAPrinterThatFailsRaises) {
    PagesJob(2);
    QList<TOverrideMode> modes;
    // The override is called once for each setup step; setting Cancelled while the dialog shows
    // stops the job before any page is printed.
    system.OverrideSetup = [&modes](TRvSystem& run, TOverrideMode mode, std::unique_ptr<QWidget>&) {
        modes << mode;
        if (mode == omShow) run.Cancelled = true;
    };
    system.Execute();
    EXPECT_EQ(modes, (QList<TOverrideMode>{omCreate, omShow, omWait, omFree}));
    EXPECT_TRUE(QDir(folder.path()).entryList({"*.pdf"}, QDir::Files).isEmpty());
    // A cancelled job leaves no page store at all, not even an empty one.
    EXPECT_EQ(system.PageStore(), nullptr);

    // Without the setup allowed the override is not asked.
    system.SystemSetups = {};
    modes.clear();
    catalog->SetFailing("Office Laser", true);
    EXPECT_THROW(system.Execute(), Exception);
    EXPECT_TRUE(modes.isEmpty());
}

// Paper, bin and orientation are chosen before the first page and apply to it. Once a page has
// begun, a change of orientation is ignored.
TEST_F(RvSystemTest, PaperOrientationAndBinComeFromTheSurfaceBeforeTheFirstPage) {
    system.OnBeforePrint = [](TBaseReport& report) {
        EXPECT_EQ(report.Bins(), (QStringList{"Automatically Select", "Tray 1", "Manual Feed"}));
        // Paper names match without regard to case, since "a4" selects the paper reported as "A4".
        EXPECT_TRUE(report.SelectPaper("a4"));
        EXPECT_FALSE(report.SelectPaper("Tabloid"));
        EXPECT_TRUE(report.SelectBin("Tray 1"));
        report.SetOrientation(poLandscape);
        // Page sizes are in inches, so landscape A4 is 297 / 25.4 = 11.69 wide and 210 / 25.4 =
        // 8.27 high.
        EXPECT_NEAR(report.PageWidth(), 297 / 25.4, 0.01);
        EXPECT_NEAR(report.PageHeight(), 210 / 25.4, 0.01);
    };
    system.OnPrint = [](TBaseReport& report) {
        report.SetOrientation(poPortrait);
        // The orientation asked for above has no effect, and the one set before the page stays.
        EXPECT_EQ(report.Orientation(), poLandscape) << "too late once a page has begun";
        EXPECT_EQ(report.PaperName(), "A4");
        EXPECT_EQ(report.BinName(), "Tray 1");
        report.PrintXY(1, 1, "Turned");
    };
    system.Execute();
    const testing_env::PdfInfo info = testing_env::ReadPdfInfo(OnlyPdf());
    ASSERT_EQ(info.pages, 1);
    // The single page comes out as landscape A4, 842 by 595 points.
    EXPECT_NEAR(info.pageSizes[0].width(), 842, 1);
    EXPECT_NEAR(info.pageSizes[0].height(), 595, 1);
}

TEST_F(RvSystemTest, TheStatusWindowNamesThePageBeingGenerated) {
    QStringList shown;
    // Looks for a visible status window while each page is generated and records what it shows.
    system.OnPrintPage = [&shown](TBaseReport& report) {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* status = dynamic_cast<RvStatusWindow*>(window); status && status->isVisible())
                shown << status->Caption() + ": " + status->Text();
        return report.CurrentPage() < 2;
    };
    system.Execute();
    // The page number shown counts up with the page being made.
    EXPECT_EQ(shown, (QStringList{"Report Status: Generating page 1", "Report Status: Generating page 2"}));
}

// With the preview as destination and no override, a plain modal preview opens once, holding every
// page, and no PDF is written.
TEST_F(RvSystemTest, WithoutAnOverrideThePagesShowInAPlainModalPreview) {
    ui::ScopedScriptedRunner runner;
    PagesJob(2);
    system.DefaultDest = rdPreview;
    system.SystemPreview.MarginPercent = 2;
    int shows = 0;
    // Called once before the preview opens, with every page already in it and the first page
    // current.
    system.OnPreviewShow = [&shows](TRvRenderPreview& preview) {
        ++shows;
        EXPECT_EQ(preview.Pages(), 2);
        EXPECT_EQ(preview.CurrentPage(), 1);
        EXPECT_EQ(preview.MarginPercent, 2);
    };
    runner->OnShown<RvPlainPreview>("RvPlainPreview", [](RvPlainPreview& window) {
        EXPECT_EQ(window.Caption(), "Report Preview");
        // The preview opens zoomed to fit the whole page.
        EXPECT_DOUBLE_EQ(window.RenderPreview().ZoomFactor(), window.RenderPreview().ZoomPageFactor());
        QTest::keyClick(&window, Qt::Key_PageDown);
        EXPECT_EQ(window.RenderPreview().CurrentPage(), 2);
        // Closing the window ends the modal run and lets Execute return.
        window.Close();
    });
    system.Execute();
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(runner->Runs(), std::vector<QString>{"RvPlainPreview"});
    EXPECT_TRUE(QDir(folder.path()).entryList({"*.pdf"}, QDir::Files).isEmpty());
}

// A top section of 0.25 inch moves the header up to 18 points, and a bottom section 0.25 inch
// above the page's bottom edge moves the footer down. ResetSection puts both back on the one-inch
// margins.
TEST_F(RvSystemTest, MovedSectionsCarryHeaderAndFooterUntilReset) {
    system.OnPrint = [](TBaseReport& report) {
        report.MarginTop = 1;
        report.MarginBottom = 1;
        report.SetFont("Arial", 10);
        report.SetTopSection(0.25);
        report.PrintHeader(QStringLiteral("Raised"), pjLeft);
        report.SetBottomSection(report.PageHeight() - 0.25);
        report.PrintFooter(QStringLiteral("Lowered"), pjRight);
        report.ResetSection();
        report.PrintHeader(QStringLiteral("Margin"), pjLeft);
        // The section bottom returns to one inch above the page's bottom edge.
        EXPECT_EQ(report.SectionBottom(), report.PageHeight() - 1);
    };
    system.Execute();
    const QList<PdfWord> words = testing_env::PdfPageWords(OnlyPdf(), 1);
    EXPECT_NEAR(Word(words, "Raised").box.top(), 18, 3);
    EXPECT_NEAR(Word(words, "Lowered").box.bottom(), 792 - 18, 3);
    // The footer is justified right at 576 points, half an inch in from the page's right edge,
    // because no right margin is set here.
    EXPECT_NEAR(Word(words, "Lowered").box.right(), 612 - 36, 1);
    EXPECT_NEAR(Word(words, "Margin").box.top(), 72, 3);
}

// The report has no printer; the ops of its single page are painted onto an image at 100 pixels an
// inch, so the 4 by 2 inch silver fill covers the whole 400 by 200 image.
TEST(RvPagePlayback, ATextOverAFillKeepsItUnderAClearBrushAndCoversItUnderASolidOne) {
    rtl::ScopedService<PrinterCatalog, FakePrinterCatalog> catalog(PrinterCatalogSlot(),
                                                                   std::make_shared<FakePrinterCatalog>());
    TBaseReport report(std::nullopt);
    report.SetFont("Arial", 20);
    report.Brush.Color = clSilver;
    report.FillRect(0, 0, 4, 2);
    report.SetBrushClear();
    report.FillRect(0, 0, 8, 8);  // nothing: the brush is clear
    report.PrintXY(0.5, 0.5, QStringLiteral("_"));
    // A solid white brush makes this text paint its own background, which covers the fill under
    // it.
    report.Brush.Style = bsSolid;
    report.Brush.Color = clWhite;
    report.PrintXY(0.5, 1.5, QStringLiteral("_"));
    // Placed by its left edge, without moving on.
    report.PrintLeft(QStringLiteral("_"), 2.0);
    const std::shared_ptr<RvPageStore> pages = report.Finish();
    ASSERT_EQ(pages->pages.size(), 1);
    // The silver fill and three texts make four ops; the clear fill adds none.
    EXPECT_EQ(pages->pages[0].ops.size(), 4) << "a clear brush fills nothing";
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintRvPage(painter, pages->pages[0], 100);
    painter.end();
    // Just above each baseline, inside the text's box but clear of its glyph.
    EXPECT_EQ(image.pixelColor(52, 45), QColor(192, 192, 192));
    EXPECT_EQ(image.pixelColor(52, 145), QColor(Qt::white));
    // Text placed by PrintLeft at 2 inches is also drawn on the white brush.
    EXPECT_EQ(image.pixelColor(202, 145), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(300, 145), QColor(192, 192, 192)) << "beside the text the fill stays";
}

// A run of nine pages whose footers hold the placeholder is made three ways. Pages handed over as
// they are made, or handed over at the end, must match the ops of pages kept in the store, and a
// taker that refuses gets the pages kept.
TEST(RvPageHandOver, PagesHandedOverRecordWhatPagesKeptToTheEndRecord) {
    rtl::ScopedService<PrinterCatalog, FakePrinterCatalog> catalog(PrinterCatalogSlot(),
                                                                   std::make_shared<FakePrinterCatalog>());
    // Nine pages: the count is narrower than the two digits the placeholder is measured as while it waits.
    constexpr int kPages = 9;
    // Each page prints the placeholder twice, right and centre justified, then bold text that
    // follows it on the same line, so any width taken for the placeholder shows in positions.
    const auto make = [](TBaseReport& report) {
        report.Begin();
        for (int page = 1; page <= kPages; ++page) {
            report.SetFont("Arial", 10);
            const QString of = QStringLiteral("Page %1 of %2").arg(page).arg(TBaseReport::TotalPagesText());
            report.PrintFooter(of, pjRight);
            report.PrintFooter(of, pjCenter);
            report.SetBold(true);
            report.GotoXY(1, 1);
            report.Print(of);
            report.Print(QStringLiteral("after"));
            report.MoveTo(1, 2);
            report.LineTo(3, 2);
            if (page < kPages) report.NewPage();
        }
    };
    // Positions are printed to 17 significant digits, so any difference in placement shows up in
    // the comparison.
    const auto describe = [](const RvPage& page) {
        QStringList ops;
        for (const RvOp& op : page.ops)
            ops << QStringLiteral("%1 %2 %3,%4-%5,%6 %7 %8 %9")
                       .arg(int(op.kind))
                       .arg(op.text)
                       .arg(op.x1, 0, 'g', 17)
                       .arg(op.y1, 0, 'g', 17)
                       .arg(op.x2, 0, 'g', 17)
                       .arg(op.y2, 0, 'g', 17)
                       .arg(op.font.name)
                       .arg(op.font.bold)
                       .arg(op.placeholder);
        return ops;
    };
    TBaseReport kept(std::nullopt);
    make(kept);
    QList<QStringList> expected;
    const std::shared_ptr<RvPageStore> keptPages = kept.Finish();
    for (const RvPage& page : keptPages->pages) expected << describe(page);
    ASSERT_EQ(expected.size(), kPages);
    EXPECT_TRUE(expected[0].join('\n').contains(QStringLiteral("Page 1 of 9")));

    for (const bool counted : {true, false}) {
        SCOPED_TRACE(counted ? "count known at once" : "count waited for");
        TBaseReport report(std::nullopt);
        if (counted) report.SetTotalPages(kPages);
        QList<QStringList> handed;
        QList<int> madeWhenHanded;
        // The page number passed in counts handed pages from 1; returning true takes the page, so
        // the store ends up empty.
        report.PageDone = [&](RvPage& page, int number) {
            EXPECT_EQ(number, handed.size() + 1);
            handed << describe(page);
            madeWhenHanded << report.CurrentPage();
            return true;
        };
        make(report);
        EXPECT_TRUE(report.Finish()->pages.isEmpty());
        EXPECT_EQ(handed, expected);
        // Known at once, each page goes as the next begins; waited for, all go at the end.
        for (int i = 0; i < madeWhenHanded.size(); ++i) EXPECT_EQ(madeWhenHanded[i], counted ? i + 1 : kPages);
    }

    // A taker that cannot print the pages in the order they come gets none, and the job keeps them all.
    TBaseReport refused(std::nullopt);
    int asked = 0;
    // Refusing the first page stops the job from offering any more pages.
    refused.PageDone = [&asked](RvPage&, int) {
        ++asked;
        return false;
    };
    make(refused);
    QList<QStringList> all;
    const std::shared_ptr<RvPageStore> refusedPages = refused.Finish();
    for (const RvPage& page : refusedPages->pages) all << describe(page);
    EXPECT_EQ(all, expected);
    EXPECT_EQ(asked, 1);
}

// TextWidth must follow the current face, size and style as they change. Colour must not affect
// it, and the width must stay right after many other texts have been measured.
TEST(RvTextWidths, ATextMeasuredBeforeTakesTheWidthOfTheFaceSizeAndStyleOfTheMoment) {
    rtl::ScopedService<PrinterCatalog, FakePrinterCatalog> catalog(PrinterCatalogSlot(),
                                                                   std::make_shared<FakePrinterCatalog>());
    TBaseReport report(std::nullopt);
    const struct {
        QString face;
        double size;
        bool bold;
        bool italic;
        TColor color;
    } steps[] = {
        {"Arial", 10, false, false, clBlack}, {"Arial", 10, true, false, clBlack},
        {"Arial", 14, true, false, clBlack},  {"DejaVu Sans", 14, true, false, clBlack},
        {"Arial", 10, false, true, clBlack},  {"Arial", 10, false, false, clRed},
    };
    const QString text = QStringLiteral("Wednesday 10:30 am");
    const auto check = [&](const auto& step) {
        report.SetFont(step.face, step.size);
        TFontStyles style;
        if (step.bold) style.Include(fsBold);
        if (step.italic) style.Include(fsItalic);
        report.SetFontStyle(style);
        report.SetFontColor(step.color);
        RvFont font;
        font.name = step.face;
        font.size = step.size;
        font.bold = step.bold;
        font.italic = step.italic;
        // The expected width is the Qt advance at the reference resolution, divided by that
        // resolution to give inches.
        const double measured = QFontMetricsF(RvQFont(font)).horizontalAdvance(text) / kRvReferenceDpi;
        EXPECT_DOUBLE_EQ(report.TextWidth(text), measured) << step.face.toStdString() << " " << step.size;
        return measured;
    };
    double before = 0;
    for (const auto& step : steps) {
        const double width = check(step);
        if (step.color == clBlack) {
            // Each step in the table changes face, size or style from the one before, except the
            // red one, which changes only the colour.
            EXPECT_NE(width, before) << "each step changes the width";
        } else {
            EXPECT_EQ(width, before) << "the colour does not";
        }
        before = width;
    }
    // Past the number of widths a face keeps, and back in each face.
    for (int i = 0; i < 10000; ++i) report.TextWidth(QString::number(i));
    for (const auto& step : steps) check(step);
}

// A disk that fills while the pages go to the printer as they are made: the job raises, naming the file and the
// disk, the
// partial document is gone and the file that was there stays as it was.
TEST_F(RvSystemTest, ADiskThatFillsMidwayLeavesNoDocumentAndTheFileThatWasThere) {
    // The folder is mounted as a small file system; where that cannot be done, the test is skipped
    // rather than failed.
    testing_env::SmallFileSystem disk(folder.path());
    if (!disk.Mounted()) GTEST_SKIP() << "a small file system cannot be mounted here";
    const QString previous = QDir(folder.path()).filePath(QStringLiteral("Office Laser 1.pdf"));
    {
        QFile file(previous);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A file already holding the first number means the job writes "Office Laser 2.pdf".
        file.write("last week");
    }
    system.OnPrintPage = [&disk](TBaseReport& report) {
        for (int line = 0; line < 60; ++line)
            report.PrintXY(0.5, 0.5 + line * 0.15,
                           QStringLiteral("Sheet%1 line %2").arg(report.CurrentPage()).arg(line));
        // Filling the disk on page 10 makes the write fail while later pages are still being made
        // and sent to the printer.
        if (report.CurrentPage() == 10) disk.Fill();
        return report.CurrentPage() < 40;
    };
    try {
        system.Execute();
        ADD_FAILURE() << "no failure raised";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Office Laser 2.pdf"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Is the disk full?"))) << e.Message().toStdString();
    }
    disk.Free();
    QFile after(previous);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), "last week");
    // Hidden files are listed as well, so no partial or temporary copy of the new document
    // remains, and the old file keeps its contents.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Office Laser 1.pdf"});
}

namespace {

// A five-digit page number must fit the status window's text for each step, at every font the test
// helpers try.
TEST(RvStatusWindowTexts, EachStepWithAFiveDigitPageIsWholeAtEachFont) {
    testing_env::AtEachTestFont([] {
        RvStatusWindow status(QStringLiteral("Report Status"));
        for (const char* format : {"Generating page %p", "Printing page %p"}) {
            // The format's %p is filled with the page number.
            status.ShowPage(QLatin1String(format), 99999);
            testing_env::ExpectTextsWhole(status);
        }
    });
}

}  // namespace
