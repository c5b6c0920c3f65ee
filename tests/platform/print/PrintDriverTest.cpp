// Device modes and the document cycle over Qt's print support, written as PDF into a folder through the same
// code that feeds a print queue, and read back with poppler's tools.
#include "platform/print/CupsQueues.h"
#include "platform/print/PrinterPropertiesForm.h"
#include "platform/print/QtPrintDriver.h"
#include "platform/printcatalog/FakePrinterCatalog.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Lists.h"
#include "platform/ui/ModalRunner.h"
#include "support/PdfReadBack.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

using namespace prn;

namespace {

// Each test gets its own temporary folder, a fake printer catalogue installed as the current
// catalogue for the test's life, and a Qt print driver. The catalogue is pointed at the folder so
// that every document the driver writes lands there as a PDF.
class PrintDriverTest : public ::testing::Test {
protected:
    // The constructor body runs after all members are built, so the folder and the catalogue both
    // exist by the time the output folder is set.
    PrintDriverTest() { catalog->SetOutputFolder(folder.path()); }

    // Starts from the "Office Laser" printer's default device mode and overrides only the paper
    // code and orientation. It dereferences the optional without checking, so it relies on the
    // fake catalogue knowing that printer.
    DeviceMode Mode(int paperCode, int orientation = DMORIENT_PORTRAIT) {
        DeviceMode mode = *DefaultDeviceMode("Office Laser");
        mode.dmPaperSize = paperCode;
        mode.dmOrientation = orientation;
        return mode;
    }
    // Lists only the PDFs in the folder, sorted by name, so tests can compare the result against
    // an exact list.
    QStringList Files() const { return QDir(folder.path()).entryList({"*.pdf"}, QDir::Files, QDir::Name); }
    QString File(const QString& name) const { return QDir(folder.path()).filePath(name); }

    QTemporaryDir folder;
    // The scoped service installs the fake catalogue in the catalogue slot and takes it out again
    // when the fixture is destroyed, so no test sees another test's defaults or failures.
    rtl::ScopedService<PrinterCatalog, FakePrinterCatalog> catalog{PrinterCatalogSlot(),
                                                                   std::make_shared<FakePrinterCatalog>()};
    QtPrintDriver driver;
};

}  // namespace

TEST(DeviceMode, DefaultsFromThePrinterAndMeasuresItsPaperTurnedForLandscape) {
    // This test has no fixture, so it installs its own fake catalogue for as long as it runs.
    rtl::ScopedService<PrinterCatalog, FakePrinterCatalog> catalog(PrinterCatalogSlot(),
                                                                   std::make_shared<FakePrinterCatalog>());
    const std::optional<DeviceMode> mode = DefaultDeviceMode("Office Laser");
    ASSERT_TRUE(mode);
    // Only these five fields are marked as set on a default mode; the custom width and length are
    // not among them.
    EXPECT_EQ(mode->dmFields, DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_DUPLEX | DM_DEFAULTSOURCE);
    EXPECT_EQ(mode->dmPaperSize, 1);
    EXPECT_EQ(mode->dmDefaultSource, 7);
    EXPECT_EQ(mode->dmCopies, 1);
    // Equality covers BackEndOptions as well, so a copy that differs only there compares unequal.
    DeviceMode copy = *mode;
    EXPECT_EQ(copy, *mode);
    copy.BackEndOptions = "x";
    EXPECT_NE(copy, *mode);

    // The capabilities come from the same catalogue that gave the defaults, and they supply the
    // 600 by 600 resolution used below.
    const DriverCapabilities laser = *catalog->Capabilities("Office Laser");
    DeviceMode a4 = *mode;
    a4.dmPaperSize = 9;
    // A4 is 210 by 297 mm; at 600 dpi that is 210 / 25.4 * 600 = 4960.6, giving 4961 pixels, and
    // 297 / 25.4 * 600 = 7015.7, giving 7016.
    EXPECT_EQ(MeasurePage(a4, laser), (PageMetrics{600, 600, 4961, 7016, false}));
    a4.dmOrientation = DMORIENT_LANDSCAPE;
    // Landscape swaps the physical width and height, while the resolution stays the same.
    EXPECT_EQ(MeasurePage(a4, laser), (PageMetrics{600, 600, 7016, 4961, false}));
    // A size of its own wins over the code once the fields name it.
    DeviceMode custom = *mode;
    custom.dmPaperSize = DMPAPER_USER;
    custom.dmPaperWidth = 2000;
    custom.dmPaperLength = 1500;
    // The width and length fields are marked here; this marking is what lets the custom size
    // override the paper code.
    custom.dmFields |= DM_PAPERWIDTH | DM_PAPERLENGTH;
    // The sizes are in tenths of a millimetre, so this custom page is 200 by 150 mm.
    EXPECT_EQ(PaperSizeTenths(custom, laser), QSize(2000, 1500));
    // An unknown printer yields no mode at all rather than a default one.
    EXPECT_FALSE(DefaultDeviceMode("Nowhere"));

    // The printer's own default paper and orientation come first.
    DeviceDefaults own;
    own.paperCode = 9;
    own.orientation = DMORIENT_LANDSCAPE;
    // Defaults set on the catalogue after the first lookup still apply to the next
    // DefaultDeviceMode call, so the defaults are not cached.
    catalog->SetDefaults("Office Laser", own);
    const DeviceMode landscapeA4 = *DefaultDeviceMode("Office Laser");
    EXPECT_EQ(landscapeA4.dmPaperSize, 9);
    EXPECT_EQ(landscapeA4.dmOrientation, DMORIENT_LANDSCAPE);
    // The default mode fills in the width and length of its paper code in tenths of a millimetre,
    // so A4 becomes 2100 by 2970.
    EXPECT_EQ(QSize(landscapeA4.dmPaperWidth, landscapeA4.dmPaperLength), QSize(2100, 2970));
}

// Each page is begun with its own device mode, so a single document mixes Letter, landscape A4 and
// portrait A4 pages. The title is given when the document starts.
TEST_F(PrintDriverTest, PagesTakeTheirOwnLayoutAndTheTitleMeasuredBeforePainting) {
    QString reason;
    // An empty output file name lets the driver choose the file name from the printer's name.
    std::unique_ptr<PrintJob> job = driver.StartDocument(Mode(1), "Bookings", {}, reason);
    ASSERT_TRUE(job) << reason.toStdString();
    // Starting a document creates no file; the PDF appears only once a page has begun.
    EXPECT_TRUE(Files().isEmpty()) << "nothing is written before the first page";

    const struct {
        DeviceMode mode;
        QString word;
    } pages[] = {{Mode(1), "Letter"}, {Mode(9, DMORIENT_LANDSCAPE), "Turned"}, {Mode(9), "Upright"}};
    // The order of pages in the table is the order expected in the PDF below.
    for (const auto& page : pages) {
        // StartPage returns an empty string on success and a reason otherwise.
        ASSERT_EQ(job->StartPage(page.mode), "");
        const PageMetrics metrics = job->Metrics();
        EXPECT_EQ(metrics.PixelsPerInchX, 600);
        // The painter works in printer pixels at the page's resolution, which is why the point
        // below is measured in pixels.
        QPainter& painter = job->Painter();
        painter.setFont(QFont("DejaVu Sans", 12));
        // One inch in from the left and two down, in printer pixels.
        painter.drawText(QPoint(600, 1200), page.word);
        job->EndPage();
    }
    // EndDocument also reports failure as a non-empty reason.
    ASSERT_EQ(job->EndDocument(), "");

    // With no name given, the file is named after the printer followed by a number, starting at 1.
    ASSERT_EQ(Files(), QStringList{"Office Laser 1.pdf"});
    const QString file = File("Office Laser 1.pdf");
    const testing_env::PdfInfo info = testing_env::ReadPdfInfo(file);
    EXPECT_EQ(info.pages, 3);
    EXPECT_EQ(info.title, "Bookings");
    ASSERT_EQ(info.pageSizes.size(), 3);
    // Letter is 8.5 by 11 inches, which is 612 by 792 points.
    EXPECT_NEAR(info.pageSizes[0].width(), 612, 1);
    EXPECT_NEAR(info.pageSizes[0].height(), 792, 1);
    // The second page is landscape A4, so its width and height in points are swapped to 842 by
    // 595.
    EXPECT_NEAR(info.pageSizes[1].width(), 842, 1);
    EXPECT_NEAR(info.pageSizes[1].height(), 595, 1);
    EXPECT_NEAR(info.pageSizes[2].width(), 595, 1);
    EXPECT_EQ(testing_env::PdfPageTexts(file), (QStringList{"Letter", "Turned", "Upright"}));
    // Page numbers here count from 1, so this reads the landscape page.
    const QList<testing_env::PdfWord> words = testing_env::PdfPageWords(file, 2);
    ASSERT_EQ(words.size(), 1);
    // 600 pixels at 600 dpi is one inch, which is 72 points, even on the turned page.
    EXPECT_NEAR(words[0].box.left(), 72, 1);
}

// A custom paper size sets the page's pixel size, and a named output file replaces the
// printer-numbered name.
TEST_F(PrintDriverTest, CustomPaperAndNamedOutputFile) {
    DeviceMode custom = Mode(DMPAPER_USER);
    custom.dmPaperWidth = 2000;
    custom.dmPaperLength = 1500;
    custom.dmFields |= DM_PAPERWIDTH | DM_PAPERLENGTH;
    QString reason;
    const QString named = File("named.pdf");
    // The given output path is used as it stands, and it lies inside the test folder.
    std::unique_ptr<PrintJob> job = driver.StartDocument(custom, "Custom", named, reason);
    ASSERT_TRUE(job);
    ASSERT_EQ(job->StartPage(custom), "");
    // 200 mm at 600 dpi is 200 / 25.4 * 600 = 4724.4, giving 4724; 150 mm gives 3543.3, giving
    // 3543.
    EXPECT_EQ(job->Metrics().PhysicalWidth, 4724);
    EXPECT_EQ(job->Metrics().PhysicalHeight, 3543);
    // EndDocument is called without an EndPage, and the single page still lands in the file.
    ASSERT_EQ(job->EndDocument(), "");
    const testing_env::PdfInfo info = testing_env::ReadPdfInfo(named);
    ASSERT_EQ(info.pages, 1);
    // In points, 200 mm is 200 / 25.4 * 72 = 566.9 and 150 mm is 425.2.
    EXPECT_NEAR(info.pageSizes[0].width(), 566.9, 1);
    EXPECT_NEAR(info.pageSizes[0].height(), 425.2, 1);
    // Only the named file exists, so no printer-numbered file was written alongside it.
    EXPECT_EQ(Files(), QStringList{"named.pdf"});
}

TEST_F(PrintDriverTest, RefusalsComeBackWithTheirReasonAndAnAbortLeavesNoFile) {
    QString reason;
    const DeviceMode letter = Mode(1);
    // A failing printer makes StartDocument return no job and leaves the catalogue's message in
    // reason.
    catalog->SetFailing("Office Laser", true);
    EXPECT_FALSE(driver.StartDocument(letter, "Doc", {}, reason));
    EXPECT_EQ(reason, "The printer \"Office Laser\" cannot be reached.");
    // The failure is switched off again so that the later starts below can succeed.
    catalog->SetFailing("Office Laser", false);

    // An output path in a missing folder is refused when the document starts, not later at the
    // first page.
    EXPECT_FALSE(driver.StartDocument(Mode(1), "Doc", "/nonexistent/dir/x.pdf", reason));
    EXPECT_TRUE(reason.startsWith("Cannot create file \"/nonexistent/dir/x.pdf\".")) << reason.toStdString();

    // This job is not checked for null; the starts above left reason set, but that does not block
    // this one.
    std::unique_ptr<PrintJob> dropped = driver.StartDocument(Mode(1), "Doc", {}, reason);
    ASSERT_EQ(dropped->StartPage(Mode(1)), "");
    // Aborting after a page has begun removes the partial output, so the folder stays without a
    // PDF.
    dropped->Abort();
    EXPECT_TRUE(Files().isEmpty());

    // An empty driver slot does not make CurrentPrintDriver fail; it returns a driver whose every
    // start is refused with a fixed reason.
    rtl::ScopedService<PrintDriver> none(PrintDriverSlot(), nullptr);
    EXPECT_FALSE(CurrentPrintDriver().StartDocument(Mode(1), "Doc", {}, reason));
    EXPECT_EQ(reason, "No print system is available");
}

// Freed heap stays with the process from the first job's start to the last job's end, however a job ends; a
// document that could not start keeps nothing.
TEST_F(PrintDriverTest, HeapIsKeptWhileAnyJobLives) {
    // HeapKeptForPrinting reads process-wide state, so it must be false before this test's first
    // job.
    QString reason;
    EXPECT_FALSE(HeapKeptForPrinting());
    std::unique_ptr<PrintJob> first = driver.StartDocument(Mode(1), "First", {}, reason);
    ASSERT_TRUE(first);
    EXPECT_TRUE(HeapKeptForPrinting());
    // A second job that runs alongside the first keeps the state on.
    std::unique_ptr<PrintJob> second = driver.StartDocument(Mode(1), "Second", {}, reason);
    ASSERT_EQ(second->StartPage(Mode(1)), "");
    // The second job starts its page before the first one does, so the jobs interleave rather than
    // run one after the other.
    ASSERT_EQ(first->StartPage(Mode(1)), "");
    ASSERT_EQ(first->EndDocument(), "");
    // Destroying the first job after a clean end must not switch the state off while the second
    // job lives.
    first.reset();
    EXPECT_TRUE(HeapKeptForPrinting()) << "the second job still prints";
    // Ending by abort is the other way a job can end, and it too releases the state once the last
    // job is gone.
    second->Abort();
    second.reset();
    EXPECT_FALSE(HeapKeptForPrinting());

    // A start that fails because the path is missing must not leave the state switched on.
    EXPECT_FALSE(driver.StartDocument(Mode(1), "Doc", "/nonexistent/dir/x.pdf", reason));
    EXPECT_FALSE(HeapKeptForPrinting());
}

TEST_F(PrintDriverTest, PropertiesDialogReadsPaperAndOrientationBackOnlyWhenConfirmed) {
    // The scripted runner answers each modal form from a queue of handlers, taken in the order
    // they were added.
    ui::ScopedScriptedRunner runner;
    QStringList papers;
    QString shown;
    // Collects the paper names and the shown paper before making any change, then picks Legal and
    // portrait. Both dialog handlers share this lambda, so papers grows on each showing.
    const auto choose = [&](TPrinterPropertiesForm& form) {
        for (int i = 0; i < form.PaperComboBox->Items().Count(); ++i) papers << form.PaperComboBox->Items().Strings(i);
        shown = form.PaperComboBox->Text();
        form.PaperComboBox->SetItemIndex(form.PaperComboBox->Items().IndexOf(QStringLiteral("Legal")));
        form.PortraitRadioButton->SetChecked(true);
    };
    // The first showing cancels after changing the controls.
    runner->OnShown<TPrinterPropertiesForm>("PrinterPropertiesForm", [&](TPrinterPropertiesForm& form) {
        choose(form);
        form.SetModalResult(mrCancel);
    });
    // The second showing confirms with the OK button.
    runner->OnShown<TPrinterPropertiesForm>("PrinterPropertiesForm", [&](TPrinterPropertiesForm& form) {
        choose(form);
        form.OkButton->Click();
    });
    DeviceMode mode = Mode(9, DMORIENT_LANDSCAPE);
    const DeviceMode before = mode;
    // A cancelled dialog returns false and leaves the mode exactly as it was, even though its
    // controls were changed.
    EXPECT_FALSE(driver.ShowPropertiesDialog(mode));
    EXPECT_EQ(mode, before);
    // This check is made before the second showing, while papers still holds only the first list.
    EXPECT_EQ(papers, (QStringList{"Letter", "Legal", "A4", "Envelope DL"}));
    // The combo box opens on the mode's current paper, which is A4.
    EXPECT_EQ(shown, QStringLiteral("A4"));
    EXPECT_TRUE(driver.ShowPropertiesDialog(mode));
    EXPECT_EQ(mode.dmPaperSize, 5);
    EXPECT_EQ(mode.dmOrientation, DMORIENT_PORTRAIT);
    // Legal is 8.5 by 14 inches, which is 2159 by 3556 in tenths of a millimetre, so the size
    // fields are filled in from the chosen code.
    EXPECT_EQ(QSize(mode.dmPaperWidth, mode.dmPaperLength), QSize(2159, 3556));
    EXPECT_TRUE(mode.dmFields & DM_PAPERSIZE);
}

TEST(OutageText, NamesAnOutageWithItsReasonWhereThereIsOneAndNothingElse) {
    using Kind = prn::PrintSystemAnswer::Kind;
    // A reason is added in brackets only when there is one. The kinds that are not an outage give
    // empty text even when they carry a reason.
    const struct {
        Kind kind;
        QString reason, text;
    } cases[] = {
        {Kind::NotAnswering, QString(), QStringLiteral("The print system is not answering.")},
        {Kind::NotAnswering, QStringLiteral("no answer within 1 s"),
         QStringLiteral("The print system is not answering (no answer within 1 s).")},
        {Kind::SystemDown, QString(), QStringLiteral("The print system cannot be reached.")},
        {Kind::SystemDown, QStringLiteral("refused"), QStringLiteral("The print system cannot be reached (refused).")},
        {Kind::Fine, QString(), QString()},
        {Kind::Refused, QStringLiteral("paused"), QString()},
    };
    // The reason is streamed with any failure so the row that failed can be told apart.
    for (const auto& row : cases)
        EXPECT_EQ(prn::OutageText({row.kind, row.reason}), row.text) << row.reason.toStdString();
}
