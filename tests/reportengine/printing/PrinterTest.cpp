// The engine's printer over the test catalogue: its setup written into the settings block and read back,
// its choice of printer, and documents of pages laid out by their own setups written as PDF.
#include "platform/print/QtPrintDriver.h"
#include "platform/printcatalog/FakePrinterCatalog.h"
#include "reportengine/core/ppPrintrCanvas.h"
#include "reportengine/core/ppPrintrPrinter.h"
#include "support/PdfReadBack.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <future>
#include <optional>

using prn::FakePrinterCatalog;

namespace {

// The same fixture as the other printing tests, with File to name a file in the output folder.
class PrinterTest : public ::testing::Test {
protected:
    // The catalogue's output folder is set before the printer list is built over it.
    PrinterTest() {
        catalog->SetOutputFolder(folder.path());
        list.emplace(PrinterListSlot(), std::make_shared<TppPrinterList>());
    }
    // Only PDFs, sorted by name, so a single job compares as a one-item list.
    QStringList Files() const { return QDir(folder.path()).entryList({"*.pdf"}, QDir::Files, QDir::Name); }
    QString File(const QString& name) const { return QDir(folder.path()).filePath(name); }

    // Members are destroyed in reverse order, so the printer list goes first, then the driver, the
    // catalogue and last the folder.
    QTemporaryDir folder;
    rtl::ScopedService<prn::PrinterCatalog, FakePrinterCatalog> catalog{prn::PrinterCatalogSlot(),
                                                                        std::make_shared<FakePrinterCatalog>()};
    rtl::ScopedService<prn::PrintDriver> driver{prn::PrintDriverSlot(), std::make_shared<prn::QtPrintDriver>()};
    std::optional<rtl::ScopedService<TppPrinterList>> list;
};

}  // namespace

// An unreachable printer stays chosen and measures as the screen; a job on it names it, and once it is back it
// is asked again and prints.
TEST_F(PrinterTest, DefaultNamesTheDefaultPrinterAndAnUnreachableOneStaysChosenUntilItIsBack) {
    TppPrinter printer;
    // "Default" resolves to the catalogue's default printer, here a 600 dpi printer without
    // colour.
    printer.SetPrinterName("Default");
    EXPECT_EQ(printer.GetPrinterName(), "Office Laser");
    EXPECT_EQ(printer.PixelsPerInch(reportengine::kVertical), 600);
    EXPECT_FALSE(printer.IsColorPrinter());

    TppPrinter colour;
    colour.SetPrinterName("Front Desk Colour");
    EXPECT_TRUE(colour.IsColorPrinter());
    catalog->SetFailing("Front Desk Colour", true);
    // Handles are released so the next GetDC asks the catalogue again and meets the failure.
    colour.ReleaseHandles();
    EXPECT_FALSE(colour.GetDC());
    EXPECT_EQ(colour.GetPrinterName(), "Front Desk Colour");
    // Without a device context the printer measures at the screen's resolution but keeps its name.
    EXPECT_EQ(colour.PixelsPerInch(reportengine::kHorizontal), reportengine::ScreenPixelsPerInch());
    EXPECT_EQ(colour.Problem(), "The printer \"Front Desk Colour\" cannot be reached.");
    // The error's message must be the printer's own Problem text.
    try {
        colour.StartDocument();
        ADD_FAILURE() << "a printer that cannot be reached prints nothing";
    } catch (const EPrintError& error) {
        EXPECT_EQ(error.Message(), colour.Problem());
    }
    EXPECT_FALSE(colour.Printing());

    catalog->SetFailing("Front Desk Colour", false);
    // Once the printer is back, it is asked again with no ReleaseHandles: the problem clears and
    // the resolution is 600 again.
    EXPECT_TRUE(colour.Problem().isEmpty());
    EXPECT_TRUE(colour.GetDC());
    EXPECT_EQ(colour.PixelsPerInch(reportengine::kHorizontal), 600);

    TppPrinter unknown;
    unknown.SetPrinterName("Nowhere");
    EXPECT_EQ(unknown.GetPrinterName(), "Office Laser") << "a name the list lacks is the default printer";
}

TEST_F(PrinterTest, SetupIsWrittenIntoTheSettingsBlockAndReadBack) {
    TppPrinter printer;
    TppPrinterSetup& setup = printer.GetPrinterSetup();
    setup.SetPrinterName("Office Laser");
    setup.SetCopies(3);
    setup.SetCollation(true);
    setup.SetPaperName("A4");
    setup.SetOrientation(poLandscape);
    setup.SetDuplex(dpHorizontal);
    setup.SetBinName("Manual Feed");
    std::optional<prn::DeviceMode> mode = printer.GetDevModeCopy();
    ASSERT_TRUE(mode);
    // Three copies were asked for, yet the block carries one.
    EXPECT_EQ(mode->dmCopies, 1) << "the engine prints its copies itself";
    // A4 is written as paper size 9 and the "Manual Feed" bin as source 4.
    EXPECT_EQ(mode->dmPaperSize, 9);
    EXPECT_EQ(mode->dmOrientation, prn::DMORIENT_LANDSCAPE);
    // dpHorizontal is written as DMDUP_VERTICAL and reads back as dpHorizontal.
    EXPECT_EQ(mode->dmDuplex, prn::DMDUP_VERTICAL);
    EXPECT_EQ(mode->dmDefaultSource, 4);

    TppPrinter other;
    // A second printer takes the block and gives back the same paper, orientation, duplex and bin.
    other.SetDevMode(*mode);
    TppPrinterSetup& back = other.GetPrinterSetup();
    EXPECT_EQ(back.PaperName(), "A4");
    EXPECT_EQ(back.Orientation(), poLandscape);
    EXPECT_EQ(back.Duplex(), dpHorizontal);
    EXPECT_EQ(back.BinName(), "Manual Feed");
}

TEST_F(PrinterTest, CustomPaperWritesItsSizeInTenths) {
    TppPrinter printer;
    TppPrinterSetup& setup = printer.GetPrinterSetup();
    setup.SetPrinterName("Office Laser");
    setup.SetUnits(utMillimeters);
    setup.SetPaperWidth(200);
    setup.SetPaperHeight(150);
    // Setting a width and height of its own renames the paper "Custom".
    ASSERT_EQ(setup.PaperName(), "Custom");
    const std::optional<prn::DeviceMode> mode = printer.GetDevModeCopy();
    EXPECT_EQ(mode->dmPaperSize, 256);
    // 200 mm is 2000 tenths of a millimetre, and 150 mm is 1500.
    EXPECT_EQ(mode->dmPaperWidth, 2000);
    EXPECT_EQ(mode->dmPaperLength, 1500);
    // The width field is flagged as present in the block.
    EXPECT_TRUE(mode->dmFields & prn::DM_PAPERWIDTH);
}

TEST_F(PrinterTest, EachPageTakesItsSetupAndARefusedDocumentRaises) {
    TppPrinter printer;
    reportengine::EnginePtr<TppPrinterSetup> portrait(new TppPrinterSetup(nullptr));
    portrait->SetPrinterName("Office Laser");
    portrait->SetPaperName("A4");
    portrait->SetDocumentName("Rooms");
    reportengine::EnginePtr<TppPrinterSetup> landscape(new TppPrinterSetup(nullptr));
    // The landscape setup copies the portrait one and differs only in orientation.
    landscape->Assign(portrait.get());
    landscape->SetOrientation(poLandscape);

    printer.SetPrinterSetup(*portrait);
    printer.StartDocument();
    for (TppPrinterSetup* setup : {portrait.get(), landscape.get(), portrait.get()}) {
        // Each page's setup is handed to the printer before its StartPage, so that page is laid
        // out by it.
        printer.SetPrinterSetup(*setup);
        printer.StartPage();
        printer.StartPage();
        // PageNumber gives 1, 2 and 3, which read back as the pages' texts.
        printer.GetCanvas().Painter()->drawText(QPoint(600, 600), QString("Page%1").arg(printer.PageNumber()));
        printer.EndPage();
    }
    printer.EndDocument();
    // One document, named after its printer and numbered 1.
    ASSERT_EQ(Files(), QStringList{"Office Laser 1.pdf"});
    const testing_env::PdfInfo info = testing_env::ReadPdfInfo(File("Office Laser 1.pdf"));
    EXPECT_EQ(info.title, "Rooms");
    ASSERT_EQ(info.pages, 3) << "a second StartPage starts no page";
    EXPECT_GT(info.pageSizes[0].height(), info.pageSizes[0].width());
    EXPECT_GT(info.pageSizes[1].width(), info.pageSizes[1].height());
    EXPECT_GT(info.pageSizes[2].height(), info.pageSizes[2].width());
    EXPECT_EQ(testing_env::PdfPageTexts(File("Office Laser 1.pdf")), (QStringList{"Page1", "Page2", "Page3"}));

    // A document ended without a page is ended all the same.
    printer.StartDocument();
    printer.EndDocument();
    EXPECT_FALSE(printer.Printing());

    // A folder that does not exist makes the print system refuse the document, and the printer is
    // left not printing.
    portrait->SetOutputFileName("/nonexistent/folder/x.pdf");
    printer.SetPrinterSetup(*portrait);
    EXPECT_THROW(printer.StartDocument(), EPrintError);
    EXPECT_FALSE(printer.Printing());
}

TEST_F(PrinterTest, TheSharedPrinterExistsOnceThereArePrinters) {
    // Once the catalogue has printers, GlobalPrinter is non-null and gives the same printer on
    // each call.
    TppPrinter* shared = GlobalPrinter();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(GlobalPrinter(), shared);
}

// The canvas measures at the printer's resolution; a printer without colour prints every font colour but
// black and white black.
TEST_F(PrinterTest, TheCanvasTakesFontsAtThePrintersResolutionAndColours) {
    // The printer without colour turns blue and silver black but keeps white; the colour printer
    // keeps blue.
    const struct {
        const char* printer;
        quint32 colour;
        quint32 taken;
    } cases[] = {
        {"Office Laser", 0x0000FF, 0},
        {"Office Laser", 0xC0C0C0, 0},
        {"Office Laser", 0xFFFFFF, 0xFFFFFF},
        {"Front Desk Colour", 0x0000FF, 0x0000FF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printer);
        TppPrinter printer;
        printer.SetPrinterName(c.printer);
        TppPrinterCanvas& canvas = printer.GetCanvas();
        TppDrawFont font;
        font.Name = "Arial";
        font.Size = 12;
        font.Color = c.colour;
        canvas.SetFont(font);
        EXPECT_EQ(canvas.Font().Color, c.taken);
        EXPECT_EQ(canvas.PixelsPerInch(reportengine::kVertical), 600);
        // A 12-point line is a sixth of an inch and a little more.
        EXPECT_GE(canvas.FontHeight(), 100);
        EXPECT_LT(canvas.FontHeight(), 160);
        // A canvas measures without a page: it has no painter until one is open.
        EXPECT_EQ(canvas.Painter(), nullptr) << "no page is open";
    }
}

// The printer takes its lock before its setup's; the setup converting under its own lock asks the printer for
// its resolution without waiting for the printer's lock, so the two threads never hold each other up.
TEST_F(PrinterTest, ApplyingTheSetupAndChangingItOnAnotherThreadNeverDeadlock) {
    TppPrinter printer;
    TppPrinterSetup& setup = printer.GetPrinterSetup();
    setup.SetPrinterName("Office Laser");
    // In printer pixels, converting the margins needs the printer's resolution, which is where the
    // two locks meet.
    setup.SetUnits(utPrinterPixels);
    // One thread applies the setup to the printer while the other changes a margin, 300 times
    // each.
    auto applying = std::async(std::launch::async, [&] {
        for (int i = 0; i < 300; ++i) printer.ApplySetup();
    });
    auto changing = std::async(std::launch::async, [&] {
        // The margin cycles through 100 to 106, so each call is a real change.
        for (int i = 0; i < 300; ++i) setup.SetMarginLeft(float(100 + i % 7));
    });
    // A deadlock would show as a thread not done within 60 seconds.
    ASSERT_EQ(applying.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    ASSERT_EQ(changing.wait_for(std::chrono::seconds(60)), std::future_status::ready);
}
