// "Page Setup" and "Print Setup" scripted through the modal runner over the fake printer catalogue: the paper and
// bin chosen from the printer's lists, margins, Cancel, the printer and pages chosen, copies, properties, the two
// copy helpers, and every text at both test fonts.
#include "platform/printcatalog/FakePrinterCatalog.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lists.h"
#include "platform/ui/ModalRunner.h"
#include "reportengine/core/ppDevice.h"
#include "reportengine/core/ppPrintr.h"
#include "reportengine/core/ppPrintrPrinter.h"
#include "reportengine/dialogs/ppForms.h"
#include "reports/PageSetupForm.h"
#include "reports/PaperSetupFrame.h"
#include "reports/PrintDialogFrame.h"
#include "reports/PrintSetupDialog.h"
#include "reports/PrinterCopy.h"
#include "reports/ReportSetup.h"
#include "support/ScopedLocale.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"

#include <gtest/gtest.h>
#include <QTest>
#include <optional>

using prn::FakePrinterCatalog;

namespace {

// Fixture for both dialogs: a fake catalogue with two printers, Office as the default, and a
// stored paper setup whose paper, bin, orientation and four margins differ from what the dialog
// would pick by itself, so each value shown can be traced back to the setup.
class PageSetupTest : public ::testing::Test {
protected:
    PageSetupTest() {
        // Office offers three papers and two bins; Lab offers only A4 and no bins. The sizes are
        // the named papers' millimetres times ten, so A4 is QSize(2100, 2970).
        catalog->SetPrinters(
            {FakePrinterCatalog::MakePrinter("Office", {"Letter 8 1/2 x 11 in", "A4 210 x 297 mm", "Executive"},
                                             {1, 9, 7}, {QSize(2159, 2794), QSize(2100, 2970), QSize(1842, 2667)},
                                             {"Tray 1", "Tray 2"}, {1, 2}),
             FakePrinterCatalog::MakePrinter("Lab", {"A4 210 x 297 mm"}, {9}, {QSize(2100, 2970)})});
        catalog->SetDefaultPrinter("Office");
        // The printer list is made after the catalogue is filled. It sits in an optional so a test
        // that swaps the catalogue's printers can drop the list and build it again over the new
        // ones.
        list.emplace(PrinterListSlot(), std::make_shared<TppPrinterList>());
        // "A4" is not itself an entry in Office's list; the first test expects the dialog to show
        // "A4 210 x 297 mm" for it.
        setup.PaperName = QStringLiteral("A4");
        setup.BinName = QStringLiteral("Tray 2");
        setup.Orientation = poLandscape;
        setup.MarginTop = 0.5;
        setup.MarginBottom = 0.75;
        setup.MarginLeft = 1;
        setup.MarginRight = 0.25;
    }

    // Registers the script the runner plays when the form named "PageSetupForm" is shown modally.
    // It must be called before ExecutePageSetup, which shows that form.
    void OnPageSetup(std::function<void(TPageSetupForm&)> action) {
        runner->OnShown<TPageSetupForm>(QStringLiteral("PageSetupForm"), std::move(action));
    }

    // A real mouse click through QTest, so the widget's own click handling runs as it would for a
    // user.
    static void Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

    rtl::ScopedService<prn::PrinterCatalog, FakePrinterCatalog> catalog{prn::PrinterCatalogSlot(),
                                                                        std::make_shared<FakePrinterCatalog>()};
    std::optional<rtl::ScopedService<TppPrinterList>> list;
    ui::ScopedScriptedRunner runner;
    TPaperSetup setup;
};

}  // namespace

// The setup's text is taken before the dialog and compared after it, which covers every field at
// once.
TEST_F(PageSetupTest, TheSetupShowsWithItsPaperAndBinPreselectedAndCancelChangesNothing) {
    const QString before = setup.SaveToText();
    OnPageSetup([](TPageSetupForm& d) {
        EXPECT_EQ(d.Caption(), "Page Setup");
        TPaperSetupFrame& f = *d.PaperSetupFrame;
        EXPECT_EQ(f.PaperNameCombo->Text(), "A4 210 x 297 mm") << "the entry naming the common paper";
        EXPECT_EQ(f.BinNameCombo->Text(), "Tray 2") << "the stored bin";
        EXPECT_TRUE(f.LandscapeRadioButton->Checked());
        EXPECT_EQ(f.MarginTopEdit->Text(), "0.50");
        EXPECT_EQ(f.MarginBottomEdit->Text(), "0.75");
        EXPECT_EQ(f.MarginLeftEdit->Text(), "1.00");
        EXPECT_EQ(f.MarginRightEdit->Text(), "0.25");
        // A bin and a margin are changed before Cancel, so the final comparison shows that Cancel
        // throws such edits away.
        f.BinNameCombo->SetItemIndex(0);
        f.MarginTopEdit->SetText(QStringLiteral("2"));
        Click(d.CancelButton);
    });
    EXPECT_FALSE(ExecutePageSetup(setup));
    EXPECT_EQ(setup.SaveToText(), before);
}

// One margin that does not parse keeps the dialog open and stores nothing, not even the paper
// already changed. Fixing it and pressing OK again then stores every choice.
TEST_F(PageSetupTest, OkStoresTheChoicesAndAMarginThatIsNoNumberKeepsTheDialogOpenAndTheSetupAsItWas) {
    OnPageSetup([this](TPageSetupForm& d) {
        TPaperSetupFrame& f = *d.PaperSetupFrame;
        // Index 2 is "Executive"; it is stored as the full entry text, not a short name.
        f.PaperNameCombo->SetItemIndex(2);
        Click(f.PortraitRadioButton);
        f.MarginTopEdit->SetText(QStringLiteral("0.3"));
        f.MarginRightEdit->SetText(QStringLiteral("x"));
        Click(d.OkButton);
        EXPECT_EQ(d.ModalResult(), mrNone);
        EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{"'x' is not a valid floating point value."});
        EXPECT_EQ(setup.PaperName, "A4") << "nothing is stored before every margin reads";
        EXPECT_EQ(setup.MarginTop, 0.5);
        f.MarginRightEdit->SetText(QStringLiteral("0.4"));
        Click(d.OkButton);
    });
    EXPECT_TRUE(ExecutePageSetup(setup));
    EXPECT_EQ(setup.PaperName, "Executive");
    // The bin was not touched, so the stored "Tray 2" stays.
    EXPECT_EQ(setup.BinName, "Tray 2");
    EXPECT_EQ(setup.Orientation, poPortrait);
    EXPECT_DOUBLE_EQ(setup.MarginTop, 0.3);
    EXPECT_DOUBLE_EQ(setup.MarginBottom, 0.75);
    EXPECT_DOUBLE_EQ(setup.MarginLeft, 1);
    EXPECT_DOUBLE_EQ(setup.MarginRight, 0.4);
}

// A negative margin would be stored and then ignored by the printer setup: OK refuses it, whichever edit holds it,
// and stores nothing; a margin of 0 is a margin.
TEST_F(PageSetupTest, ANegativeMarginIsRefusedAndNothingIsStored) {
    // Pointers to members let the same script run once with each margin edit holding the negative
    // value.
    const std::vector<TEdit * TPaperSetupFrame::*> edits{
        &TPaperSetupFrame::MarginTopEdit, &TPaperSetupFrame::MarginBottomEdit, &TPaperSetupFrame::MarginLeftEdit,
        &TPaperSetupFrame::MarginRightEdit};
    const QString before = setup.SaveToText();
    for (TEdit* TPaperSetupFrame::*edit : edits) {
        // The message log is cleared each round, so the expectation sees only this round's
        // refusal.
        testing_env::Messages().Clear();
        OnPageSetup([&](TPageSetupForm& d) {
            TPaperSetupFrame& f = *d.PaperSetupFrame;
            // The paper is changed too, to show that a refused margin also stops that change from
            // being stored.
            f.PaperNameCombo->SetItemIndex(2);
            (f.*edit)->SetText(QStringLiteral("-0.1"));
            Click(d.OkButton);
            EXPECT_EQ(d.ModalResult(), mrNone);
            EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{"Margins cannot be negative."});
            EXPECT_EQ(setup.SaveToText(), before);
            Click(d.CancelButton);
        });
        EXPECT_FALSE(ExecutePageSetup(setup));
        EXPECT_EQ(setup.SaveToText(), before);
    }
    // With 0 in the left margin OK closes the dialog and stores 0, so only values below zero are
    // refused.
    OnPageSetup([](TPageSetupForm& d) {
        d.PaperSetupFrame->MarginLeftEdit->SetText(QStringLiteral("0"));
        Click(d.OkButton);
    });
    EXPECT_TRUE(ExecutePageSetup(setup));
    EXPECT_DOUBLE_EQ(setup.MarginLeft, 0);
}

// Under de_DE the stored 0.25 is shown as "0,25", and "0,3" typed in is read as 0.3 without any
// message.
TEST_F(PageSetupTest, MarginsShowAndReadWithTheLocalesDecimalSeparator) {
    const testing_env::ScopedLocale german("de_DE");
    OnPageSetup([](TPageSetupForm& d) {
        TPaperSetupFrame& f = *d.PaperSetupFrame;
        EXPECT_EQ(f.MarginRightEdit->Text(), "0,25");
        f.MarginTopEdit->SetText(QStringLiteral("0,3"));
        Click(d.OkButton);
    });
    EXPECT_TRUE(ExecutePageSetup(setup));
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
    EXPECT_DOUBLE_EQ(setup.MarginTop, 0.3);
    EXPECT_DOUBLE_EQ(setup.MarginRight, 0.25);
}

// Each case stores a paper and bin, checks what the combos show, presses OK, and checks that the
// shown paper is what gets stored.
TEST_F(PageSetupTest, AnUnlistedPaperOrBinFallsBackAsFarAsTheListsAllow) {
    const struct {
        const char* paper;
        const char* bin;
        const char* shownPaper;
        const char* shownBin;
    } cases[] = {
        {"letter", "Gone", "Letter 8 1/2 x 11 in", "Default"},
        {"Executive", "tray 2", "Executive", "Default"},
        // A paper the printer lacks, or none yet, shows the printer's own.
        {"Legal", "Tray 1", "Letter 8 1/2 x 11 in", "Tray 1"},
        {"", "", "Letter 8 1/2 x 11 in", "Default"},
    };
    // "tray 2" shows "Default" although Office has "Tray 2", so bins match only with the same
    // case. An empty paper ends up stored as "Letter 8 1/2 x 11 in".
    for (const auto& c : cases) {
        setup.PaperName = QString::fromLatin1(c.paper);
        setup.BinName = QString::fromLatin1(c.bin);
        OnPageSetup([&c](TPageSetupForm& d) {
            EXPECT_EQ(d.PaperSetupFrame->PaperNameCombo->Text(), c.shownPaper) << c.paper;
            EXPECT_EQ(d.PaperSetupFrame->BinNameCombo->Text(), c.shownBin) << c.bin;
            Click(d.OkButton);
        });
        EXPECT_TRUE(ExecutePageSetup(setup));
        EXPECT_EQ(setup.PaperName, c.shownPaper);
    }
}

namespace {

// Adds a printer for the Print Setup dialog. It is held in an optional so a test can destroy it
// before swapping the printer list and make it again afterwards.
class PrintSetupTest : public PageSetupTest {
protected:
    PrintSetupTest() { printer.emplace(); }

    // Plays the script while the dialog is shown over the fixture's printer. After it closes, the
    // frame's page request is copied into pageSetting and pages, so tests can check what OK handed
    // on; these are read whatever the result.
    int Run(std::function<void(TPrintSetupDialog&)> action) {
        runner->OnShown<TPrintSetupDialog>(QStringLiteral("PrintSetupDialog"), std::move(action));
        TPrintSetupDialog dialog;
        dialog.Printer = &*printer;
        const int result = dialog.ShowModal();
        pageSetting = dialog.PrintDialogFrame->PageRequest().PageSetting();
        const TStrings& list = dialog.PrintDialogFrame->PageRequest().PageList();
        pages.clear();
        // The page list holds text entries; "5,2-3" comes back here as 2, 3, 5.
        for (int i = 0; i < list.Count(); ++i) pages.push_back(list.Strings(i).toInt());
        return result;
    }

    std::optional<TppPrinter> printer;
    TppPageSettingType pageSetting = psAll;
    std::vector<int> pages;
};

// The Qt-free driver stand-in whose properties dialog turns the page to landscape and is confirmed.
class LandscapePropertiesDriver : public prn::PrintDriver {
public:
    // Refuses every job and gives a reason, so nothing can print through this driver.
    std::unique_ptr<prn::PrintJob> StartDocument(const prn::DeviceMode&, const QString&, const QString&,
                                                 QString& reason) override {
        reason = QStringLiteral("not printing here");
        return nullptr;
    }
    // Counts how often it is shown, then turns the mode it is handed to landscape and returns
    // true, as if the user confirmed.
    bool ShowPropertiesDialog(prn::DeviceMode& mode) override {
        ++shown;
        mode.dmOrientation = prn::DMORIENT_LANDSCAPE;
        return true;
    }
    int shown = 0;
};

}  // namespace

// The names are sorted with "Default" first. The choice reaches the printer's setup as soon as it
// is made, not on OK, and collation is toggled by clicking its label as well as its box.
TEST_F(PrintSetupTest, TheFrameShowsThePrintersSortedAndChoosingOneMakesItThePrinters) {
    printer->GetPrinterSetup().SetPrinterName(QStringLiteral("Office"));
    printer->GetPrinterSetup().SetCopies(4);
    printer->GetPrinterSetup().SetCollation(false);
    const int result = Run([this](TPrintSetupDialog& d) {
        EXPECT_EQ(d.Caption(), "Print Setup");
        TPrintDialogFrame& f = *d.PrintDialogFrame;
        QStringList names;
        for (int i = 0; i < f.PrinterNameComboBox->Items().Count(); ++i)
            names << f.PrinterNameComboBox->Items().Strings(i);
        EXPECT_EQ(names, (QStringList{"Default", "Lab", "Office"}));
        EXPECT_EQ(f.PrinterNameComboBox->Text(), "Office");
        EXPECT_EQ(f.PrinterTypeDescLabel->Caption(), "Office");
        EXPECT_EQ(f.CopiesEdit->Text(), "4");
        EXPECT_FALSE(f.CollateCheckBox->Checked());
        // Image 1 shows the uncollated state; after the click, image 0 stands for collated.
        EXPECT_EQ(f.imgCollate->Picture().Graphic()->Image(), f.CollationImages().Image(1));
        EXPECT_TRUE(f.rdbAll->Checked());
        f.PrinterNameComboBox->setFocus();
        // Up from "Office", the last of the three entries, selects "Lab".
        QTest::keyClick(f.PrinterNameComboBox, Qt::Key_Up);
        EXPECT_EQ(printer->GetPrinterSetup().PrinterName(), "Lab");
        EXPECT_EQ(f.PrinterTypeDescLabel->Caption(), "Lab");
        Click(f.CollateLabel);
        EXPECT_TRUE(printer->GetPrinterSetup().Collation());
        EXPECT_EQ(f.imgCollate->Picture().Graphic()->Image(), f.CollationImages().Image(0));
        Click(d.CancelButton);
    });
    EXPECT_EQ(result, mrCancel);
}

// An empty copies field is stored as 1. The page list is compared only for psPageList, since the
// other settings list no pages.
TEST_F(PrintSetupTest, OkHandsTheCopiesToThePrinterAndThePagesToThePageRequest) {
    const struct {
        const char* button;
        const char* range;
        const char* copies;
        TppPageSettingType setting;
        std::vector<int> pages;
        int storedCopies;
    } cases[] = {
        {"rdbPages", "5,2-3", "3", psPageList, {2, 3, 5}, 3},
        {"rdbCurrentPage", "", "12", psSinglePage, {}, 12},
        {"rdbAll", "", "", psAll, {}, 1},
    };
    for (const auto& c : cases) {
        const int result = Run([&c](TPrintSetupDialog& d) {
            TPrintDialogFrame& f = *d.PrintDialogFrame;
            QTest::mouseClick(f.findChild<TRadioButton*>(c.button), Qt::LeftButton, {}, QPoint(5, 9));
            f.edtPageRange->SetText(QString::fromLatin1(c.range));
            f.CopiesEdit->SetText(QString::fromLatin1(c.copies));
            Click(d.OkButton);
        });
        EXPECT_EQ(result, mrOk) << c.button;
        EXPECT_EQ(pageSetting, c.setting) << c.button;
        if (c.setting == psPageList) {
            EXPECT_EQ(pages, c.pages);
        }
        EXPECT_EQ(printer->GetPrinterSetup().Copies(), c.storedCopies) << c.button;
    }
}

// "," names no page, so OK refuses with a message. The copies edit keeps only digits, and its
// up-down stops at 1 and 999.
TEST_F(PrintSetupTest, PagesThatNameNoPageKeepTheDialogOpenAndTheCopiesStopAtTheirEnds) {
    Run([](TPrintSetupDialog& d) {
        TPrintDialogFrame& f = *d.PrintDialogFrame;
        QTest::keyClicks(f.edtPageRange, QStringLiteral(","));
        EXPECT_TRUE(f.rdbPages->Checked()) << "typing a page chooses Pages";
        Click(d.OkButton);
        EXPECT_EQ(d.ModalResult(), mrNone);
        EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{"No pages entered."});
        f.CopiesEdit->SetText(QString());
        QTest::keyClicks(f.CopiesEdit, QStringLiteral("a9-8"));
        EXPECT_EQ(f.CopiesEdit->Text(), "98") << "digits only";
        f.CopiesEdit->SetText(QStringLiteral("1"));
        f.CopiesUpDown->Click(btPrev);
        EXPECT_EQ(f.CopiesEdit->Text(), "1");
        f.CopiesEdit->SetText(QStringLiteral("998"));
        f.CopiesUpDown->Click(btNext);
        f.CopiesUpDown->Click(btNext);
        EXPECT_EQ(f.CopiesEdit->Text(), "999");
        f.CopiesEdit->SetText(QStringLiteral("?"));
        f.CopiesUpDown->Click(btNext);
        // "?" is taken as 1, so Next gives 2.
        EXPECT_EQ(f.CopiesEdit->Text(), "2") << "a text that is no number counts as 1";
        Click(d.CancelButton);
    });
}

// The printer is dropped before the list and made again after it, so it is built against a list
// made over an empty catalogue.
TEST_F(PrintSetupTest, AMachineWithoutPrintersSaysSoInPlaceOfTheList) {
    printer.reset();
    catalog->SetPrinters({});
    list.reset();
    list.emplace(PrinterListSlot(), std::make_shared<TppPrinterList>());
    printer.emplace();
    Run([](TPrintSetupDialog& d) {
        TPrintDialogFrame& f = *d.PrintDialogFrame;
        EXPECT_FALSE(f.PrinterNameComboBox->Visible());
        EXPECT_FALSE(f.PrinterPropertiesButton->Visible());
        EXPECT_TRUE(f.lblNoPrintersInstalled->Visible());
        EXPECT_EQ(f.lblNoPrintersInstalled->Caption(), "There are no printers connected to your computer.");
        Click(d.CancelButton);
    });
}

// The properties dialog works on a copy of the printer's mode. After OK, its landscape shows both
// in the mode copy and in the printer setup's orientation.
TEST_F(PrintSetupTest, PropertiesEditACopyOfThePrintersSettingsAndGiveThemBackOnOk) {
    auto driver = std::make_shared<LandscapePropertiesDriver>();
    // The scoped service puts this driver in place of any other for this test only.
    rtl::ScopedService<prn::PrintDriver> installed(prn::PrintDriverSlot(), driver);
    printer->GetPrinterSetup().SetPrinterName(QStringLiteral("Lab"));
    printer->GetPrinterSetup().SetOrientation(poPortrait);
    Run([](TPrintSetupDialog& d) {
        Click(d.PrintDialogFrame->PrinterPropertiesButton);
        Click(d.OkButton);
    });
    EXPECT_EQ(driver->shown, 1);
    const std::optional<prn::DeviceMode> mode = printer->GetDevModeCopy();
    ASSERT_TRUE(mode.has_value());
    EXPECT_EQ(mode->dmOrientation, prn::DMORIENT_LANDSCAPE);
    EXPECT_EQ(printer->GetPrinterSetup().Orientation(), poLandscape);
}

// Margins 1 and 0.5 come out as 25.4 and 12.7 when the target counts in millimetres, so the helper
// converts from the source's units.
TEST_F(PrintSetupTest, TheCopyHelpersCarryPrinterPaperAndMarginsAndAnUnknownPrinterLeavesScreen) {
    const reportengine::EnginePtr<TppPrinterSetup> from(new TppPrinterSetup(nullptr));
    const reportengine::EnginePtr<TppPrinterSetup> to(new TppPrinterSetup(nullptr));
    from->SetPrinterName(QStringLiteral("Office"));
    from->SetOrientation(poLandscape);
    from->SetPaperName(QStringLiteral("Executive"));
    from->SetBinName(QStringLiteral("Tray 1"));
    from->SetMarginTop(1);
    from->SetMarginLeft(0.5);
    to->SetUnits(utMillimeters);
    CopyPrinterSetup(*from, *to);
    EXPECT_EQ(to->PrinterName(), "Office");
    EXPECT_EQ(to->Orientation(), poLandscape);
    EXPECT_EQ(to->PaperName(), "Executive");
    EXPECT_EQ(to->BinName(), "Tray 1");
    EXPECT_NEAR(to->MarginTop(), 25.4, 0.01);
    EXPECT_NEAR(to->MarginLeft(), 12.7, 0.01);

    {
        TppPrinter source;
        TppPrinter target;
        source.SetPrinterName(QStringLiteral("Lab"));
        CopyReportPrinter(source, target);
        EXPECT_EQ(target.GetPrinterName(), "Lab");
    }
    // The source reads its settings while its printer is listed; then the list loses it.
    TppPrinter source;
    source.SetPrinterName(QStringLiteral("Office"));
    ASSERT_TRUE(source.GetDevModeCopy().has_value());
    printer.reset();
    catalog->SetPrinters({FakePrinterCatalog::MakePrinter("Lab", {"A4 210 x 297 mm"}, {9}, {QSize(2100, 2970)})});
    list.reset();
    list.emplace(PrinterListSlot(), std::make_shared<TppPrinterList>());
    TppPrinter stranger;
    CopyReportPrinter(source, stranger);
    EXPECT_EQ(stranger.GetPrinterName(), "Screen");
}

// At each test font, both dialogs are shown so their layout runs, and each must show every text
// whole.
TEST_F(PrintSetupTest, EveryTextIsWholeAtEachFont) {
    testing_env::AtEachTestFont([this] {
        TPageSetupForm page;
        page.SetPaperSetup(&setup);
        page.Show();
        testing_env::ExpectTextsWhole(page);
        page.Hide();
        TPrintSetupDialog print;
        print.Printer = &*printer;
        print.Show();
        testing_env::ExpectTextsWhole(print);
        print.Hide();
    });
}
