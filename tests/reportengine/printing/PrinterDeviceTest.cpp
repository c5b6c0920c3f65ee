// The printer device in a job fed by a publisher: pages built from draw commands printed as PDF over the test
// catalogue at 600 dpi, with their copies, their own setups, status texts and a refused printer.
#include "PdfPrinterTest.h"
#include "platform/rtl/FaultInjection.h"
#include "reportengine/core/ppDevicePublisher.h"
#include "reportengine/core/ppPrnDev.h"
#include "support/PdfReadBack.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <optional>

using prn::FakePrinterCatalog;
using reportengine::EnginePtr;

namespace {

// Draw commands place things in these units, so kInch puts a text one inch in; in the PDF, at 72
// points to the inch, that inch reads back as a word box starting at 72.
constexpr int kInch = 25400;  // thousandths of a millimetre

// The publisher makes pages only when the device asks: its OnNeedPages runs Generate, which
// publishes each page to the device and notes the device's status after each one.
class PrinterDeviceTest : public PdfPrinterTest {
protected:
    // The setup's printer name is what gives the output file its name, "Office Laser 1.pdf", as
    // Output expects.
    PrinterDeviceTest() {
        setup->SetPrinterName("Office Laser");
        setup->SetPaperName("A4");
        setup->SetDocumentName("Rooms");
        publisher->OnNeedPages = [this](TppPublisher*, TppPageRequest*) { Generate(); };
        // The device is created with owner as its owner and is held here only as a raw pointer.
        device = new TppPrinterDevice(owner.get());
        // Every page is requested, so Generate is asked for the whole job.
        device->PageRequest().SetPageSetting(psAll);
        device->SetPublisher(publisher.get());
    }

    // Three pages, each with its number one inch in from the left and top; the second turned to landscape.
    void Generate() {
        // The loop stops early once the publisher reports the request granted, so a request for
        // fewer pages gets no more than it asked for.
        for (int no = 1; no <= 3; ++no) {
            EnginePtr<TppPage> page(new TppPage(nullptr));
            page->AbsolutePageNo = page->PageNo = no;
            page->AbsolutePageCount = page->PageCount = 3;
            page->Final = true;
            page->FirstPage = no == 1;
            page->LastPage = no == 3;
            page->DocumentName = "Rooms";
            page->SetPrinterSetup(setup.get());
            // Only the second page's setup is turned, and only when a test sets turnSecond.
            if (no == 2 && turnSecond) page->PrinterSetup()->SetOrientation(poLandscape);
            auto* text = new TppDrawText(nullptr);
            text->Text = QString("Page%1").arg(no);
            text->Font.Name = "DejaVu Sans";
            // One inch from the left and top, three inches wide and half an inch high.
            text->Left = text->Top = kInch;
            text->Width = 3 * kInch;
            text->Height = kInch / 2;
            text->Transparent = true;
            text->SetPage(page.get());
            publisher->PublishPage(*page);
            // Read after each page is published, so statuses[0] is the text shown while page 1
            // prints.
            statuses.append(device->Status());
            if (publisher->RequestGranted()) return;
        }
    }

    void Print(int copies, bool collation) {
        setup->SetCopies(copies);
        setup->SetCollation(collation);
        // Copies and collation go into the fixture's setup first and are then handed to the
        // device's printer, ahead of RequestPages, which runs Generate through the publisher.
        device->Printer().SetPrinterSetup(*setup);
        device->RequestPages();
    }

    EnginePtr<TppPrinterSetup> setup{new TppPrinterSetup(nullptr)};
    EnginePtr<reportengine::EngineComponent> owner{new reportengine::EngineComponent(nullptr)};
    EnginePtr<TppPublisher> publisher{new TppPublisher(nullptr)};
    TppPrinterDevice* device = nullptr;
    // When set, Generate turns the second page to landscape.
    bool turnSecond = false;
    QStringList statuses;
};

}  // namespace

// Three copies of a three-page job make nine pages in a single file: collated, the job is repeated
// whole; uncollated, each page is repeated three times before the next.
TEST_F(PrinterDeviceTest, CollatedCopiesRepeatTheJobAndUncollatedOnesEachPage) {
    const struct {
        bool collation;
        QStringList pages;
    } cases[] = {
        {true, {"Page1", "Page2", "Page3", "Page1", "Page2", "Page3", "Page1", "Page2", "Page3"}},
        {false, {"Page1", "Page1", "Page1", "Page2", "Page2", "Page2", "Page3", "Page3", "Page3"}},
    };
    for (const auto& c : cases) {
        Print(3, c.collation);
        // Print has returned, so the job is over before the file is read.
        EXPECT_FALSE(device->Busy());
        ASSERT_EQ(Files(), QStringList{"Office Laser 1.pdf"});
        EXPECT_EQ(testing_env::PdfPageTexts(Output()), c.pages) << c.collation;
        EXPECT_EQ(testing_env::ReadPdfInfo(Output()).title, "Rooms");
        // The file is removed and the publisher reset, so the second case starts with no file and
        // no pages at hand, and writes "Office Laser 1.pdf" again.
        QFile::remove(Output());
        publisher->Reset();
    }
}

TEST_F(PrinterDeviceTest, EachPageTakesItsOwnSetupAndTextsLandWhereTheirCommandsSay) {
    turnSecond = true;
    Print(1, false);
    const testing_env::PdfInfo info = testing_env::ReadPdfInfo(Output());
    ASSERT_EQ(info.pages, 3);
    // Pages 1 and 3 are taller than wide; only page 2 took the landscape setup.
    EXPECT_GT(info.pageSizes[0].height(), info.pageSizes[0].width());
    EXPECT_GT(info.pageSizes[1].width(), info.pageSizes[1].height());
    EXPECT_GT(info.pageSizes[2].height(), info.pageSizes[2].width());
    for (int page = 1; page <= 3; ++page) {
        const QList<testing_env::PdfWord> words = testing_env::PdfPageWords(Output(), page);
        ASSERT_EQ(words.size(), 1);
        // One inch from the left is 72 points, with a point of tolerance.
        EXPECT_NEAR(words[0].box.left(), 72, 1) << page;
    }
    EXPECT_EQ(statuses.first(), "Printing page 1 for report Rooms on the Office Laser");
    EXPECT_EQ(device->Status(), "Printing page 3 for report Rooms on the Office Laser");
}

TEST_F(PrinterDeviceTest, ARefusedDocumentRaisesAndNothingIsPrinted) {
    // The output goes into a folder that does not exist, so the print system refuses the document.
    setup->SetOutputFileName(QDir(folder.path()).filePath("missing/folder/out.pdf"));
    device->Printer().SetPrinterSetup(*setup);
    EXPECT_THROW(device->RequestPages(), EPrintError);
    // Cancel after the throw must still leave the device idle.
    device->Cancel();
    EXPECT_FALSE(device->Busy());
    EXPECT_TRUE(Files().isEmpty());
    // No file of any kind is left, not only no PDF.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(PrinterDeviceTest, ADocumentThatCannotBeCompletedRaisesAndTheNextJobPrints) {
    {
        // The disk-full fault is armed only inside this block; Hit confirms the job reached it.
        rtl::ScopedFault diskFull(1, rtl::Fault::DiskFull);
        EXPECT_THROW(Print(1, false), EPrintError);
        EXPECT_TRUE(diskFull.Hit());
    }
    EXPECT_FALSE(device->Busy());
    // Hidden files count too, so no partial or temporary file of the failed job remains.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // The publisher is reset so the next job makes its pages afresh.
    publisher->Reset();
    Print(1, false);
    EXPECT_EQ(testing_env::PdfPageTexts(Output()), QStringList({"Page1", "Page2", "Page3"}));
}

// A page with a silver shape, a double line over it and a picture whose white middle lets the shape show,
// rendered from the PDF by pdftoppm; under TAVORIN_UI_SHOTS=<folder> the picture is kept there as well.
TEST_F(PrinterDeviceTest, ShadedShapeDoubleLineAndTransparentPictureSurviveThePdf) {
    // This test's own single page replaces Generate.
    publisher->OnNeedPages = [this](TppPublisher*, TppPageRequest*) {
        EnginePtr<TppPage> page(new TppPage(nullptr));
        page->AbsolutePageNo = page->PageNo = page->AbsolutePageCount = page->PageCount = 1;
        page->Final = page->FirstPage = page->LastPage = true;
        page->SetPrinterSetup(setup.get());
        auto* shape = new TppDrawShape(nullptr);
        shape->Left = shape->Top = kInch;
        shape->Width = 4 * kInch;
        shape->Height = 2 * kInch;
        // A silver fill with no outline, which renders as rgb 192, 192, 192.
        shape->Brush.Color = 0xC0C0C0;
        shape->Pen.Style = TppPenStyle::Clear;
        shape->SetPage(page.get());
        auto* line = new TppDrawLine(nullptr);
        line->Left = kInch;
        // The double line lies three inches below the shape's top, well below the shape.
        line->Top = 4 * kInch;
        line->Width = 4 * kInch;
        line->Height = kInch / 2;
        line->Weight = 2;
        line->LineStyle = lsDouble;
        line->SetPage(page.get());
        // A 40 by 40 black picture whose middle, pixels 10 to 29 each way, is white.
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(Qt::black);
        for (int y = 10; y < 30; ++y)
            for (int x = 10; x < 30; ++x) picture.setPixel(x, y, qRgb(255, 255, 255));
        auto* image = new TppDrawImage(nullptr);
        image->SetPicture(picture);
        image->Left = image->Top = 2 * kInch;
        image->Width = image->Height = kInch;
        // Stretched to one inch, and with its white transparent, so the shape shows through the
        // middle.
        image->Stretch = image->Transparent = true;
        image->SetPage(page.get());
        publisher->PublishPage(*page);
    };
    Print(1, false);
    QProcess render;
    const QString stem = QDir(folder.path()).filePath("page");
    render.start("pdftoppm", {"-r", "36", "-png", "-singlefile", Output(), stem});
    ASSERT_TRUE(render.waitForFinished(60000));
    const QImage shown(stem + ".png");
    ASSERT_FALSE(shown.isNull());
    // At 36 dpi an inch is 36 pixels.
    EXPECT_EQ(shown.pixel(54, 54), qRgb(192, 192, 192)) << "silver shape";
    // The picture's white middle covers about 81 to 99, so (90, 90) shows the shape through it.
    EXPECT_EQ(shown.pixel(90, 90), qRgb(192, 192, 192)) << "the picture's white middle is transparent";
    // (74, 74) is two pixels into the picture, within its black frame, which ends at about 81.
    EXPECT_EQ(qGray(shown.pixel(74, 74)), 0) << "the picture's black frame";
    // (54, 110) is just below the shape's bottom at 108 and above the line at 144, so it is bare
    // paper.
    EXPECT_EQ(shown.pixel(54, 110), qRgb(255, 255, 255)) << "paper";
    const QString shots = qEnvironmentVariable("TAVORIN_UI_SHOTS");
    if (!shots.isEmpty()) {
        QProcess keep;
        // A 120 dpi crop kept only for looking at; it is not checked.
        keep.start("pdftoppm", {"-r", "120", "-png", "-singlefile", "-x", "60", "-y", "60", "-W", "660", "-H", "540",
                                Output(), QDir(shots).filePath("printed-page")});
        keep.waitForFinished(60000);
    }
}
