// The print engine's Print dialog scripted through the modal runner over the fake printer catalogue: the checks
// on OK, cancelling, a machine without printers, the printer's properties, and whole runs printed to PDF with
// copies, collation and the chosen pages.
#include "platform/print/BaseReport.h"
#include "platform/print/QtPrintDriver.h"
#include "platform/print/RvPrinterDevice.h"
#include "platform/printcatalog/FakePrinterCatalog.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lists.h"
#include "platform/ui/ModalRunner.h"
#include "reports/RavePrinterSetupDialog.h"
#include "reports/RvPrinterSetup.h"
#include "support/PdfReadBack.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using prn::FakePrinterCatalog;

namespace {

// Each test here prints to the printer destination, so Execute shows the Print dialog through the
// setup object, over the fake catalogue that writes PDFs into a temporary folder.
class RvPrintDialogTest : public ::testing::Test {
protected:
    RvPrintDialogTest() {
        catalog->SetOutputFolder(folder.path());
        system.DefaultDest = rdPrinter;
        system.OverrideSetup = [this](TRvSystem& run, TOverrideMode mode, std::unique_ptr<QWidget>& form) {
            setup.OverrideSetup(run, mode, form);
        };
        // Three pages, each naming itself.
        system.OnPrintPage = [](TBaseReport& report) {
            // Page 1 and page 2 return true and page 3 returns false, giving three sheets named
            // Sheet1 to Sheet3.
            report.PrintXY(1, 1, QStringLiteral("Sheet%1").arg(report.CurrentPage()));
            return report.CurrentPage() < 3;
        };
    }

    void OnShown(std::function<void(TRavePrinterSetupDialog&)> action) {
        runner->OnShown<TRavePrinterSetupDialog>(QStringLiteral("RavePrinterSetupDialog"), std::move(action));
    }

    // The sheets of the one printed file, in order; none when nothing was printed.
    QStringList PrintedSheets() const {
        const QStringList files = QDir(folder.path()).entryList({"*.pdf"}, QDir::Files);
        if (files.isEmpty()) return {};
        // More than one file fails the test, but the sheets of the first file are still returned.
        EXPECT_EQ(files.size(), 1);
        QStringList sheets = testing_env::PdfPageTexts(QDir(folder.path()).filePath(files.first()));
        // Each sheet's extracted text is trimmed before it is compared with a bare name.
        for (QString& sheet : sheets) sheet = sheet.trimmed();
        return sheets;
    }

    static void Click(TButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    QTemporaryDir folder;
    rtl::ScopedService<prn::PrinterCatalog, FakePrinterCatalog> catalog{prn::PrinterCatalogSlot(),
                                                                        std::make_shared<FakePrinterCatalog>()};
    rtl::ScopedService<prn::PrintDriver> driver{prn::PrintDriverSlot(), std::make_shared<prn::QtPrintDriver>()};
    rtl::ScopedService<prn::RvPrinterDevice> device{prn::RvPrinterSlot(), std::make_shared<prn::RvPrinterDevice>()};
    ui::ScopedScriptedRunner runner;
    TRvPrinterSetup setup;
    TRvSystem system;
};

}  // namespace

// A range of spaces counts as no pages, and an empty copies field counts as no copies. Each shows
// a warning and leaves the dialog open with mrNone.
TEST_F(RvPrintDialogTest, BlankPagesOrCopiesKeepTheDialogOpenWithTheirWarning) {
    OnShown([](TRavePrinterSetupDialog& d) {
        EXPECT_EQ(d.Caption(), "Print");
        // The printer list is sorted, and the selection starts on the engine's current printer.
        EXPECT_EQ(d.cbxPrinters->Items().Strings(0), "Front Desk Colour") << "sorted";
        EXPECT_EQ(d.cbxPrinters->Text(), "Office Laser") << "the engine's printer";
        EXPECT_EQ(d.lblPrinterWhereDesc->Caption(), "Office");
        EXPECT_EQ(d.cbxPrintWhat->Text(), "All pages in range");
        // The radio button is clicked at a fixed point inside it rather than at its centre.
        QTest::mouseClick(d.rdbPages, Qt::LeftButton, {}, QPoint(5, 9));
        d.edtPageRange->SetText(QStringLiteral("   "));
        Click(d.btnOK);
        EXPECT_EQ(d.ModalResult(), mrNone);
        d.edtPageRange->SetText(QStringLiteral("2"));
        d.spnCopies->SetText(QString());
        Click(d.btnOK);
        EXPECT_EQ(d.ModalResult(), mrNone);
        // The two warnings are recorded in the order the OK clicks raised them.
        const auto& requests = testing_env::Messages().Requests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[0].text, "No pages were specified.");
        EXPECT_EQ(requests[1].text, "No copies were specified.");
        for (const auto& request : requests) EXPECT_EQ(request.type, mtWarning);
        Click(d.btnCancel);
    });
    system.Execute();
    // Cancelling sets Cancelled and leaves no page store, so nothing is written.
    EXPECT_TRUE(system.Cancelled);
    EXPECT_EQ(system.PageStore(), nullptr);
    EXPECT_TRUE(PrintedSheets().isEmpty()) << "a cancelled run prints nothing";
}

TEST_F(RvPrintDialogTest, CollatedCopiesAndTheChosenPagesReachThePrinter) {
    // A printWhat of 0 prints every page, 1 the odd pages and 2 the even pages. With collation,
    // two copies print 1,2,3,1,2,3; without it, each page is printed twice in a row. A typed range
    // is printed in the order typed, so "3,1" gives Sheet3 then Sheet1. The current page at the
    // start of the run is page 1.
    const struct {
        const char* button;
        QString range;
        int printWhat;
        int copies;
        bool collate;
        QStringList sheets;
    } cases[] = {
        {"rdbAll", "", 0, 2, true, {"Sheet1", "Sheet2", "Sheet3", "Sheet1", "Sheet2", "Sheet3"}},
        {"rdbAll", "", 0, 2, false, {"Sheet1", "Sheet1", "Sheet2", "Sheet2", "Sheet3", "Sheet3"}},
        // The typed range counts only with "Pages:" chosen.
        {"rdbAll", "2", 0, 1, false, {"Sheet1", "Sheet2", "Sheet3"}},
        {"rdbCurrentPage", "2-3", 0, 1, false, {"Sheet1"}},
        {"rdbPages", "3,1", 0, 1, false, {"Sheet3", "Sheet1"}},
        {"rdbPages", "1-3", 2, 1, false, {"Sheet2"}},
        {"rdbAll", "", 1, 1, false, {"Sheet1", "Sheet3"}},
    };
    for (const auto& c : cases) {
        // The folder is emptied and made again for each case, so PrintedSheets sees only that
        // case's file.
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        OnShown([&c](TRavePrinterSetupDialog& d) {
            d.edtPageRange->SetText(c.range);
            QTest::mouseClick(d.findChild<TRadioButton*>(c.button), Qt::LeftButton, {}, QPoint(5, 9));
            d.cbxPrintWhat->SetItemIndex(c.printWhat);
            d.spnCopies->SetText(QString::number(c.copies));
            // The box is toggled through its label, and only when it differs from the case.
            if (d.cbxCollate->Checked() != c.collate) QTest::mouseClick(d.lblCollate, Qt::LeftButton);
            Click(d.btnOK);
            EXPECT_EQ(d.ModalResult(), mrOk);
        });
        system.Execute();
        EXPECT_FALSE(system.Cancelled);
        EXPECT_EQ(PrintedSheets(), c.sheets) << c.button << " " << c.range.toStdString();
    }
}

// The copies and collation start from the printer device. Collate off shows image 1 and on shows
// image 0, and the spin's Next button adds one copy.
TEST_F(RvPrintDialogTest, TheCollateLabelTogglesTheBoxAndSwapsThePicture) {
    prn::CurrentRvPrinter().Collate = false;
    prn::CurrentRvPrinter().Copies = 3;
    TRavePrinterSetupDialog dialog(system);
    dialog.Show();
    EXPECT_EQ(dialog.spnCopies->Text(), "3");
    EXPECT_EQ(dialog.imgCollate->Picture().Graphic()->Image(), dialog.CollationImages().Image(1));
    QTest::mouseClick(dialog.lblCollate, Qt::LeftButton);
    EXPECT_TRUE(dialog.cbxCollate->Checked());
    EXPECT_EQ(dialog.imgCollate->Picture().Graphic()->Image(), dialog.CollationImages().Image(0));
    dialog.spnCopiesButtons->Click(btNext);
    EXPECT_EQ(dialog.spnCopies->Text(), "4");
}

// Up moves from Office Laser to Front Desk Colour, the first in the sorted list. The choice
// becomes the device's printer at once, and the labels show its name and where it is.
TEST_F(RvPrintDialogTest, ChoosingAPrinterMakesItTheEnginesAndShowsWhereItIs) {
    TRavePrinterSetupDialog dialog(system);
    dialog.Show();
    dialog.cbxPrinters->setFocus();
    QTest::keyClick(dialog.cbxPrinters, Qt::Key_Up);
    ASSERT_EQ(dialog.cbxPrinters->Text(), "Front Desk Colour");
    EXPECT_EQ(prn::CurrentRvPrinter().DeviceName(), "Front Desk Colour");
    EXPECT_EQ(dialog.lblPrinterTypeDesc->Caption(), "Front Desk Colour");
    EXPECT_EQ(dialog.lblPrinterWhereDesc->Caption(), "Front desk");
}

// With an empty catalogue, the list and the properties button are hidden and a label says so. OK
// shows an error and keeps the dialog open.
TEST_F(RvPrintDialogTest, WithoutPrintersTheDialogSaysSoAndRefusesOk) {
    catalog->SetPrinters({});
    OnShown([](TRavePrinterSetupDialog& d) {
        EXPECT_FALSE(d.cbxPrinters->Visible());
        EXPECT_FALSE(d.btnPrinterProperties->Visible());
        EXPECT_TRUE(d.lblNoPrintersInstalled->Visible());
        EXPECT_EQ(d.lblNoPrintersInstalled->Caption(), "No Printers Installed");
        Click(d.btnOK);
        EXPECT_EQ(d.ModalResult(), mrNone);
        EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{"There are no printers on this system"});
        Click(d.btnCancel);
    });
    system.Execute();
    EXPECT_TRUE(system.Cancelled);
}

// The Qt driver whose properties dialog turns the page to landscape and is confirmed.
class TurningPrintDriver : public prn::QtPrintDriver {
public:
    // Returning true counts as confirming the dialog, so the landscape setting is applied to the
    // run.
    bool ShowPropertiesDialog(prn::DeviceMode& mode) override {
        mode.dmOrientation = prn::DMORIENT_LANDSCAPE;
        return true;
    }
};

TEST_F(RvPrintDialogTest, PropertiesChosenApplyToTheRunAndAnUnreachablePrinterIsAnError) {
    // This replaces the fixture's Qt driver for this test only.
    rtl::ScopedService<prn::PrintDriver> turning(prn::PrintDriverSlot(), std::make_shared<TurningPrintDriver>());
    OnShown([this](TRavePrinterSetupDialog& d) {
        Click(d.btnPrinterProperties);
        EXPECT_TRUE(testing_env::Messages().Texts().empty());
        // A printer that cannot be opened makes the properties button show an error instead of the
        // dialog. The earlier click, made while the printer worked, showed no message.
        catalog->SetFailing("Office Laser", true);
        Click(d.btnPrinterProperties);
        EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{"Could not open printer Office Laser"});
        EXPECT_EQ(testing_env::Messages().Requests().back().type, mtError);
        catalog->SetFailing("Office Laser", false);
        Click(d.btnOK);
    });
    system.OnPrintPage = [](TBaseReport& report) {
        report.PrintXY(1, 1, QStringLiteral("Wide"));
        return false;
    };
    system.Execute();
    const QStringList files = QDir(folder.path()).entryList({"*.pdf"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const testing_env::PdfInfo info = testing_env::ReadPdfInfo(QDir(folder.path()).filePath(files.first()));
    ASSERT_EQ(info.pageSizes.size(), 1);
    // The page width, in PDF points, within one of 792 shows that the landscape orientation chosen
    // in the properties reached the printed page.
    EXPECT_NEAR(info.pageSizes[0].width(), 792, 1) << "the landscape chosen in the properties";
}

// At each test font, a freshly shown dialog must show every text whole.
TEST_F(RvPrintDialogTest, EveryTextIsWholeAtEachFont) {
    testing_env::AtEachTestFont([this] {
        TRavePrinterSetupDialog dialog(system);
        dialog.Show();
        testing_env::ExpectTextsWhole(dialog);
        dialog.Hide();
    });
}
