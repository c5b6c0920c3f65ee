// The print dialog scripted through the modal runner over the fake printer catalogue: pages, copies,
// collation, printing to a file, a machine without printers, and its texts at both test fonts.
#include "platform/printcatalog/FakePrinterCatalog.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lists.h"
#include "platform/ui/ModalRunner.h"
#include "reportengine/core/ppDevice.h"
#include "reportengine/core/ppPrintr.h"
#include "reportengine/core/ppPrintrSetup.h"
#include "reportengine/dialogs/ppMetaBitmap.h"
#include "reportengine/dialogs/ppPDlg.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <optional>

using prn::FakePrinterCatalog;
using reportengine::EnginePtr;

namespace {

// Two printers, each with one A4 paper, and Office as the default; the printer list is emplaced
// only after the catalogue holds them, so it reads these printers.
class PrintDialogTest : public ::testing::Test {
protected:
    PrintDialogTest() {
        catalog->SetPrinters({FakePrinterCatalog::MakePrinter("Office", {"A4 210 x 297 mm"}, {9}, {QSize(2100, 2970)}),
                              FakePrinterCatalog::MakePrinter("Lab", {"A4 210 x 297 mm"}, {9}, {QSize(2100, 2970)})});
        catalog->SetDefaultPrinter("Office");
        list.emplace(PrinterListSlot(), std::make_shared<TppPrinterList>());
        setup.reset(new TppPrinterSetup(nullptr));
    }

    // Runs the dialog with the action inside its modal loop; answers the modal result.
    int Run(TppPrintDialog& dialog, std::function<void(TppPrintDialogWindow&)> action) {
        // Each run edits the fixture's setup, which the tests read after the dialog closes.
        dialog.Printer = setup.get();
        runner->OnShown<TppPrintDialogWindow>(QStringLiteral("ppPrintDialog"), std::move(action));
        return dialog.ShowModal();
    }

    static EnginePtr<TppPrintDialog> MakeDialog() { return EnginePtr<TppPrintDialog>(new TppPrintDialog(nullptr)); }

    // Turns the request's page strings into numbers, keeping their order.
    static std::vector<int> Pages(const TppPageRequest& request) {
        std::vector<int> pages;
        for (int i = 0; i < request.PageList().Count(); ++i) pages.push_back(request.PageList().Strings(i).toInt());
        return pages;
    }

    // The type's name becomes the dialog's DeviceType, and "txt" is added as the extension to a
    // file name typed without one (see the text-file test).
    static TppCustomPrintDialog::FileType TextFile() {
        return {QStringLiteral("TextFile"), QStringLiteral("Report Text File"), QStringLiteral("txt"),
                QStringLiteral("Text files|*.TXT"), false};
    }

    rtl::ScopedService<prn::PrinterCatalog, FakePrinterCatalog> catalog{prn::PrinterCatalogSlot(),
                                                                        std::make_shared<FakePrinterCatalog>()};
    std::optional<rtl::ScopedService<TppPrinterList>> list;
    EnginePtr<TppPrinterSetup> setup;
    ui::ScopedScriptedRunner runner;
};

}  // namespace

TEST_F(PrintDialogTest, PagesTypedAsAListComeBackAsThatListAndAnEmptyListKeepsTheDialogOpen) {
    auto form = MakeDialog();
    TppPrintDialog& dialog = *form;
    const int result = Run(dialog, [](TppPrintDialogWindow& d) {
        d.edtPageRange->SetFocus();
        QChar key('2');
        // Only the key press arrives, so the edit stays empty while Pages becomes checked.
        d.edtPageRange->OnKeyPress(d.edtPageRange, key);
        EXPECT_TRUE(d.rdbPages->Checked());
        // With no pages entered, OK shows a message and leaves the modal result at mrNone.
        d.btnOKClick();
        EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{"No pages entered."});
        EXPECT_EQ(d.ModalResult(), mrNone);
        // A number past 32 bits is a message too, not a failure of the dialog.
        d.edtPageRange->SetText(QStringLiteral("99999999999"));
        d.btnOKClick();
        EXPECT_EQ(testing_env::Messages().Texts().size(), 2u);
        EXPECT_EQ(d.ModalResult(), mrNone);
        // A list mixed with a range expands to 2, 4 and 5.
        d.edtPageRange->SetText(QStringLiteral("2,4-5"));
        d.btnOKClick();
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(dialog.PageRequest()->PageSetting(), psPageList);
    EXPECT_EQ(Pages(*dialog.PageRequest()), (std::vector<int>{2, 4, 5}));
}

TEST_F(PrintDialogTest, ARangeRequestOpensWithPagesCheckedAndAllClearsThePageText) {
    // The page list holds the ends of the range, and the dialog shows them as "3-7".
    EnginePtr<TppPageRequest> request(new TppPageRequest);
    request->SetPageSetting(psPageRange);
    request->PageList().Add(QStringLiteral("3"));
    request->PageList().Add(QStringLiteral("7"));
    auto form = MakeDialog();
    TppPrintDialog& dialog = *form;
    dialog.SetPageRequest(request.get());
    Run(dialog, [](TppPrintDialogWindow& d) {
        EXPECT_TRUE(d.rdbPages->Checked());
        EXPECT_EQ(d.edtPageRange->Text(), QStringLiteral("3-7"));
        d.rdbAll->SetChecked(true);
        EXPECT_EQ(d.edtPageRange->Text(), QString());
        d.btnOKClick();
    });
    EXPECT_EQ(dialog.PageRequest()->PageSetting(), psAll);
}

TEST_F(PrintDialogTest, CopiesStopAtOneAnd999AndCollationChangesPictureAndSetupAtOnce) {
    auto form = MakeDialog();
    TppPrintDialog& dialog = *form;
    Run(dialog, [this](TppPrintDialogWindow& d) {
        // Stepping down from 1 stays at 1.
        d.CopiesStep(btPrev);
        EXPECT_EQ(d.edtCopies->Text(), QStringLiteral("1"));
        d.edtCopies->SetText(QStringLiteral("998"));
        // 998 stepped up twice stops at 999.
        d.CopiesStep(btNext);
        d.CopiesStep(btNext);
        EXPECT_EQ(d.edtCopies->Text(), QStringLiteral("999"));
        d.edtCopies->SetText(QStringLiteral("x"));
        // Leaving the edit with text that is not a number sets it to 1.
        d.edtCopiesExit();
        EXPECT_EQ(d.edtCopies->Text(), QStringLiteral("1"));
        const bool collated = setup->Collation();
        // Toggling Collate writes the setup at once, before OK.
        d.cbxCollate->SetChecked(!collated);
        EXPECT_EQ(setup->Collation(), !collated);
        // Image 0 pairs with collated and image 1 with uncollated: when the old value was true,
        // the new false shows image 1.
        EXPECT_EQ(d.imgCollate->Picture().Graphic()->Image(), d.CollationImages().Image(collated ? 1 : 0));
        d.edtCopies->SetText(QStringLiteral("3"));
        d.btnOKClick();
    });
    // The copies typed last, 3, reach the setup on OK.
    EXPECT_EQ(setup->Copies(), 3);
    EXPECT_NE(dialog.FormWindow()->CollationImages().Image(0), dialog.FormWindow()->CollationImages().Image(1));
}

// The setup ignores a count below 1, so a typed 0 must not stand in the dialog while the old count prints.
TEST_F(PrintDialogTest, ACountBelowOneTypedBecomesOneAndIsWhatPrints) {
    const struct {
        const char* typed;
        bool step;  // a step down instead of leaving the edit
        const char* shown;
    } cases[] = {{"0", false, "1"}, {"-5", false, "1"}, {"0", true, "1"},
                 {"2", true, "1"},  {"1", false, "1"},  {"007", false, "7"}};
    for (const auto& c : cases) {
        // The setup starts each case at 3, so a count the dialog failed to apply would show up as
        // 3 in the setup.
        setup->SetCopies(3);
        auto form = MakeDialog();
        QString shown;
        Run(*form, [&](TppPrintDialogWindow& d) {
            d.edtCopies->SetText(QString::fromLatin1(c.typed));
            if (c.step) d.CopiesStep(btPrev);
            else d.edtCopiesExit();
            shown = d.edtCopies->Text();
            d.btnOKClick();
        });
        EXPECT_EQ(shown, QString::fromLatin1(c.shown)) << c.typed;
        // Whatever the edit shows is the count that the setup prints.
        EXPECT_EQ(setup->Copies(), shown.toInt()) << c.typed;
    }
}

TEST_F(PrintDialogTest, PrintingToAFileAddsTheTypesExtensionAndAsksBeforeReplacingAFile) {
    // The name is typed without an extension.
    const QString out = QDir(testing_env::TempDir()).filePath(QStringLiteral("out"));
    {
        auto form = MakeDialog();
        TppPrintDialog& dialog = *form;
        dialog.AllowPrintToFile = true;
        dialog.FileTypes = {TextFile()};
        EXPECT_EQ(Run(dialog,
                      [&](TppPrintDialogWindow& d) {
                          EXPECT_FALSE(d.edtPrintToFileName->isEnabled());
                          d.cbxPrintToFile->SetChecked(true);
                          EXPECT_TRUE(d.edtPrintToFileName->isEnabled());
                          d.edtPrintToFileName->SetText(out);
                          d.btnOKClick();
                      }),
                  mrOk);
        // The file type's extension is added to the name typed.
        EXPECT_EQ(dialog.TextFileName, out + QStringLiteral(".txt"));
        EXPECT_TRUE(dialog.PrintToFile);
        EXPECT_EQ(dialog.DeviceType, QStringLiteral("TextFile"));
    }
    QFile existing(out + QStringLiteral(".txt"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    auto form = MakeDialog();
    TppPrintDialog& dialog = *form;
    dialog.AllowPrintToFile = true;
    dialog.FileTypes = {TextFile()};
    dialog.DeviceType = QStringLiteral("TextFile");
    dialog.TextFileName = out + QStringLiteral(".txt");
    // The first replace question is answered No, which keeps the dialog open; the second is
    // answered Yes.
    testing_env::Messages().QueueAnswer(mrNo);
    testing_env::Messages().QueueAnswer(mrYes);
    Run(dialog, [&](TppPrintDialogWindow& d) {
        EXPECT_TRUE(d.cbxPrintToFile->Checked());
        d.rdbPages->SetChecked(true);
        d.edtPageRange->SetText(QStringLiteral("1"));
        d.btnOKClick();
        EXPECT_EQ(d.ModalResult(), mrNone);
        // An empty file name brings its own message and keeps the dialog open.
        d.edtPrintToFileName->SetText(QString());
        d.btnOKClick();
        EXPECT_EQ(d.ModalResult(), mrNone);
        d.edtPrintToFileName->SetText(out + QStringLiteral(".txt"));
        d.btnOKClick();
        EXPECT_EQ(d.ModalResult(), mrOk);
    });
    // The messages come in the order of the three OK clicks.
    EXPECT_EQ(testing_env::Messages().Texts(),
              (std::vector<QString>{out + QStringLiteral(".txt already exists.\nDo you want to replace it?"),
                                    QStringLiteral("Please specify file name before continuing."),
                                    out + QStringLiteral(".txt already exists.\nDo you want to replace it?")}));
}

TEST_F(PrintDialogTest, WithoutPrintersTheNoPrinterTextStandsInPlaceOfThePrinterBox) {
    catalog->SetPrinters({});
    // The list is rebuilt from the now empty catalogue, and the setup is renewed to match it.
    list.reset();
    list.emplace(PrinterListSlot(), std::make_shared<TppPrinterList>());
    setup.reset(new TppPrinterSetup(nullptr));
    auto form = MakeDialog();
    TppPrintDialog& dialog = *form;
    Run(dialog, [](TppPrintDialogWindow& d) {
        EXPECT_FALSE(d.cbxPrinters->isVisible());
        EXPECT_TRUE(d.lblNoPrintersInstalled->isVisible());
        EXPECT_EQ(d.lblNoPrintersInstalled->Caption(),
                  QStringLiteral("There are no printers connected to your computer."));
        d.btnOKClick();
        // Without printers, OK does not close the dialog.
        EXPECT_EQ(d.ModalResult(), mrNone);
    });
}

TEST_F(PrintDialogTest, EveryTextIsWholeAtEachFont) {
    testing_env::AtEachTestFont([this] {
        auto form = MakeDialog();
        TppPrintDialog& dialog = *form;
        dialog.AllowPrintToFile = true;
        dialog.FileTypes = {TextFile()};
        // A printer setup is attached before Show, so the printer texts are filled in when the
        // texts are checked.
        dialog.Printer = setup.get();
        dialog.Show();
        testing_env::ExpectTextsWhole(*dialog.FormWindow());
    });
}

TEST(CollationPictures, SheetsAreFramedInBlackOnTheButtonFaceWithBothCornersIncluded) {
    TBitmap collated;
    TppMetaBitmap::DrawIntoBitmap<TppCollationBitmap>(&collated);
    TBitmap uncollated;
    TppMetaBitmap::DrawIntoBitmap<TppNonCollationBitmap>(&uncollated);
    for (const TBitmap* picture : {&collated, &uncollated}) {
        // Both pictures are 102 by 53, and their bottom-left pixel is the button face colour.
        EXPECT_EQ(picture->Image().size(), QSize(102, 53));
        EXPECT_EQ(QColor(picture->Image().pixel(0, 52)), ui::ToQColor(clBtnFace));
    }
    // The front sheet of the left stack runs from (4, 26) to (24, 51).
    EXPECT_EQ(QColor(collated.Image().pixel(4, 26)), QColor(Qt::black));
    EXPECT_EQ(QColor(collated.Image().pixel(24, 51)), QColor(Qt::black));
    // Inside the frame the sheet is filled with the window colour.
    EXPECT_EQ(QColor(collated.Image().pixel(6, 28)), ui::ToQColor(clWindow));
    // The pixel just right of the frame is background again, so the frame ends at column 24.
    EXPECT_EQ(QColor(collated.Image().pixel(25, 51)), ui::ToQColor(clBtnFace));
    // The last front sheet of the uncollated copies: (73, 20) to (93, 45).
    EXPECT_EQ(QColor(uncollated.Image().pixel(93, 45)), QColor(Qt::black));
    // Drawing with a null target must return without failing the test.
    TppMetaBitmap::DrawIntoBitmap<TppCollationBitmap>(nullptr);
}
