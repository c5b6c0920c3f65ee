// Page setup of the rich edit and what printing makes of it (the PDF read back with poppler), the paper codes,
// the host form's speed buttons on the editor's tool bar, the controller, and the object items no system
// server stands behind.
#include "RichEditFixture.h"
#include "controls/edit/WwController.h"
#include "controls/richedit/WwPageSetupDialog.h"
#include "controls/richedit/WwRichEditForm.h"
#include "platform/print/QtPrintDriver.h"
#include "platform/printcatalog/FakePrinterCatalog.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Lists.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/ToolBar.h"
#include "support/PdfReadBack.h"
#include "support/TextFit.h"

#include <QAction>
#include <QDir>
#include <QTemporaryDir>

namespace {

using richedit_test::kTwoParagraphs;
using richedit_test::RichEditTest;
using testing_env::PdfWord;

// The PDF pages are measured in points: millimetres convert as mm / 25.4 * 72, and inches as in *
// 72.
constexpr double kPagePointsPerInch = 72;
const QString kEditor = QStringLiteral("wwRichEditForm");
const QString kPageSetup = QStringLiteral("wwPageSetupForm");

// The printer catalog is a fake that writes each print as a PDF into the temporary folder,
// printing goes through the Qt driver, and modal windows are answered by the scripted runner, all
// for the lifetime of the fixture.
class PageSetup : public RichEditTest {
protected:
    QTemporaryDir folder;
    rtl::ScopedService<prn::PrinterCatalog, prn::FakePrinterCatalog> catalog{
        prn::PrinterCatalogSlot(), std::make_shared<prn::FakePrinterCatalog>()};
    rtl::ScopedService<prn::PrintDriver> driver{prn::PrintDriverSlot(), std::make_shared<prn::QtPrintDriver>()};
    ui::ScopedScriptedRunner runner;

    void SetUp() override {
        catalog->SetOutputFolder(folder.path());
        // Messages are cleared so that each test's checks see only the messages that test
        // produced.
        testing_env::Messages().Clear();
    }
    QString Pdf(const QString& name) const { return QDir(folder.path()).filePath(name); }
    // The first word on page 1, or nullopt when the page has no words.
    static std::optional<PdfWord> FirstWord(const QString& pdf) {
        const QList<PdfWord> words = testing_env::PdfPageWords(pdf, 1);
        if (words.isEmpty()) return std::nullopt;
        return words.first();
    }
    // Picks the printer as a user does, from its list.
    static void ChoosePrinter(TwwPageSetupForm& setup, const QString& name) {
        setup.PrinterComboBox->SetItemIndex(setup.PrinterComboBox->Items().IndexOf(name));
        // Emitting activated runs what a pick from the list runs, which setting the index alone
        // may not do.
        setup.PrinterComboBox->activated(setup.PrinterComboBox->ItemIndex());
    }
    static void SetMargins(TwwPageSetupForm& setup, const QString& value) {
        for (TEdit* box : {setup.LeftEdit, setup.TopEdit, setup.RightEdit, setup.BottomEdit}) box->SetText(value);
    }
};

// F2 opens the editor form. Its script opens the page setup, prints (the print dialog is answered
// OK) and saves with Ctrl+S. The units are centimetres, yet the margin box shows millimetres, so 1
// cm reads "10".
TEST_F(PageSetup, TheEditorsPageSetupChoosesPaperOrientationAndMarginsThatPrintingUses) {
    Bind(kTwoParagraphs);
    edit->EditWidth = rewPrinterSize;
    edit->MeasurementUnits = muCentimeters;
    runner->OnShown<TwwPageSetupForm>(kPageSetup, [this](TwwPageSetupForm& setup) {
        EXPECT_EQ(setup.MarginsGroup->Caption(), "Margins (millimeters)");
        EXPECT_EQ(setup.LeftEdit->Text(), "10") << "1 cm";
        EXPECT_TRUE(setup.PaperComboBox->isEnabled());
        ChoosePrinter(setup, "Front Desk Colour");
        setup.PaperComboBox->SetItemIndex(setup.PaperComboBox->Items().IndexOf("A5"));
        setup.LandscapeRadioButton->SetChecked(true);
        SetMargins(setup, "20");
        setup.OkButton->Click();
    });
    runner->Answer(QStringLiteral("PrintDialogForm"), mrOk);
    bool pageSetupShown = false;
    runner->OnShown<TwwRichEditForm>(kEditor, [&](TwwRichEditForm& form) {
        pageSetupShown = form.Item(QStringLiteral("PageSetup1"))->Visible();
        form.Item(QStringLiteral("PageSetup1"))->Click();
        form.Item(QStringLiteral("Print1"))->Click();
        QTest::keyClick(form.RichEdit1, Qt::Key_S, Qt::ControlModifier);
    });
    Focus();
    QTest::keyClick(edit, Qt::Key_F2);
    EXPECT_TRUE(pageSetupShown);
    EXPECT_TRUE(testing_env::Messages().Texts().empty());

    // The PDF is named after the chosen printer and a running count, so a second print goes to
    // "2.pdf".
    const QString pdf = Pdf("Front Desk Colour 1.pdf");
    const testing_env::PdfInfo info = testing_env::ReadPdfInfo(pdf);
    ASSERT_EQ(info.pages, 1);
    // A5 landscape: 210 x 148 mm.
    EXPECT_NEAR(info.pageSizes[0].width(), 210 / 25.4 * kPagePointsPerInch, 1);
    EXPECT_NEAR(info.pageSizes[0].height(), 148 / 25.4 * kPagePointsPerInch, 1);
    const auto first = FirstWord(pdf);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text, "Hello");
    // The 20 mm margin set above, in points. The top gets a wider tolerance than the left.
    const double twoCentimetres = 2 / 2.537 * kPagePointsPerInch;
    EXPECT_NEAR(first->box.left(), twoCentimetres, 2);
    EXPECT_NEAR(first->box.top(), twoCentimetres, 4);

    // Closed with Save and Exit, the control keeps the page it was given, and prints on it itself.
    EXPECT_DOUBLE_EQ(edit->PrintMargins.Left, 2.0);
    // Code 11 is the A5 chosen above: the paper-code table gives it 1480 x 2100 tenths of a
    // millimetre.
    EXPECT_EQ(edit->PrintPageSize(), 11);
    ASSERT_TRUE(edit->PrinterSetup());
    EXPECT_EQ(edit->PrinterSetup()->dmOrientation, prn::DMORIENT_LANDSCAPE);
    edit->Print("Again");
    EXPECT_EQ(testing_env::ReadPdfInfo(Pdf("Front Desk Colour 2.pdf")).pageSizes, info.pageSizes);
}

// At the default edit width the paper box is disabled and stays on the printer's Letter, with
// margins in inches. Orientation and margins still apply to the print.
TEST_F(PageSetup, AtWindowWidthThePaperStaysThePrintersWhileOrientationAndMarginsApply) {
    Bind(kTwoParagraphs);
    int shown = 0;
    runner->OnShown<TwwPageSetupForm>(kPageSetup, [&](TwwPageSetupForm& setup) {
        ++shown;
        EXPECT_FALSE(setup.PaperComboBox->isEnabled());
        EXPECT_EQ(setup.PaperComboBox->Text(), "Letter");
        EXPECT_EQ(setup.MarginsGroup->Caption(), "Margins (inches)");
        EXPECT_EQ(setup.TopEdit->Text(), "1");
        setup.LandscapeRadioButton->SetChecked(true);
        SetMargins(setup, "0.5");
        // A margin that is no number keeps the window open and says so.
        setup.BottomEdit->SetText("half");
        setup.OkButton->Click();
        // The close is asked for once the click's handler has returned.
        QApplication::processEvents();
        // The invalid margin kept the window open and moved focus to the bad box. Correcting it
        // lets the second OK close the window.
        EXPECT_TRUE(setup.isVisible());
        EXPECT_TRUE(setup.BottomEdit->hasFocus());
        EXPECT_EQ(testing_env::Messages().Texts(),
                  std::vector<QString>{"'half' is not a valid margin. Enter a number of inches from 0."});
        setup.BottomEdit->SetText("0.5");
        setup.OkButton->Click();
    });
    TwwPageSetupDialog dialog(nullptr, *edit);
    EXPECT_TRUE(dialog.Execute());
    // Cancelled, nothing changes.
    runner->Answer(kPageSetup, mrCancel);
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(shown, 1);
    EXPECT_DOUBLE_EQ(edit->PrintMargins.Bottom, 0.5);

    edit->Print("Landscape");
    const QString pdf = Pdf("Office Laser 1.pdf");
    const testing_env::PdfInfo info = testing_env::ReadPdfInfo(pdf);
    ASSERT_EQ(info.pages, 1);
    // Letter in landscape is 11 x 8.5 inches, which is 792 x 612 points.
    EXPECT_NEAR(info.pageSizes[0].width(), 11 * kPagePointsPerInch, 1) << "Letter, landscape";
    EXPECT_NEAR(info.pageSizes[0].height(), 8.5 * kPagePointsPerInch, 1);
    const auto first = FirstWord(pdf);
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->box.left(), 0.5 * kPagePointsPerInch, 2);

    // Without any printer it says so.
    catalog->SetPrinters({});
    catalog->SetDefaultPrinter({});
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(testing_env::Messages().Texts().back(), "There is no printer to set the page up for.");
}

TEST_F(PageSetup, PaperCodesTakeTheirStandardSizes) {
    // The sizes are in tenths of a millimetre, so code 1 is 215.9 x 279.4 mm. Each case must also
    // set the paper-size bit in dmFields.
    const struct {
        int code;
        QSize tenths;
    } cases[] = {{1, {2159, 2794}}, {5, {2159, 3556}}, {9, {2100, 2970}}, {11, {1480, 2100}}, {27, {1100, 2200}}};
    for (const auto& c : cases) {
        prn::DeviceMode mode{.PrinterName = "Office Laser"};
        edit->SetPrintPageSize(c.code);
        edit->ApplyPaperSize(mode);
        EXPECT_EQ(mode.dmPaperSize, c.code);
        EXPECT_EQ(QSize(mode.dmPaperWidth, mode.dmPaperLength), c.tenths) << c.code;
        EXPECT_EQ(mode.dmFields & prn::DM_PAPERSIZE, prn::DM_PAPERSIZE);
    }
    // A code neither the standard nor the printer knows leaves the paper alone.
    prn::DeviceMode mode = *prn::DefaultDeviceMode("Office Laser");
    const prn::DeviceMode before = mode;
    edit->SetPrintPageSize(9999);
    edit->ApplyPaperSize(mode);
    EXPECT_EQ(mode, before);
}

// The host's buttons move onto the editor's tool bar while it is open. They go back to the host's
// client area hidden, with their geometry unchanged.
TEST_F(PageSetup, TheHostsSpeedButtonsShowOnTheEditorsToolBarAndGoBackHidden) {
    Bind(kTwoParagraphs);
    TForm host;
    auto* first = new TSpeedButton(&host);
    first->setObjectName("Stamp");
    first->SetCaption("Stamp");
    first->SetBounds(4, 6, 60, 22);
    auto* second = new TSpeedButton(&host);
    second->SetCaption("Sign");
    host.Show();
    edit->SetUserSpeedButton1(first);
    edit->SetUserSpeedButton2(second);
    EXPECT_FALSE(first->isVisible()) << "assigned, it leaves its own window";

    // These values are recorded inside the handler because the editor form is closed before
    // keyClick returns. The checks run afterwards.
    struct Seen {
        bool onBar[2] = {};
        bool visible[2] = {};
        bool flat = false;
        bool bevel = false;
        int order = 0;
    } seen;
    runner->OnShown<TwwRichEditForm>(kEditor, [&](TwwRichEditForm& form) {
        for (int i = 0; i < 2; ++i) {
            TSpeedButton* button = i == 0 ? first : second;
            seen.onBar[i] = form.Toolbar->isAncestorOf(button);
            seen.visible[i] = button->isVisible();
        }
        seen.flat = first->Flat();
        seen.bevel = form.UserButtonBevel->isVisible();
        // After Redo, the first before the second.
        const QPoint redo = form.Button("RedoButton")->mapTo(&form, QPoint(0, 0));
        const QPoint one = first->mapTo(&form, QPoint(0, 0));
        const QPoint two = second->mapTo(&form, QPoint(0, 0));
        // True only when the Redo button lies left of the first user button, and the first lies
        // left of the second.
        seen.order = redo.x() < one.x() && one.x() < two.x();
        form.Close();
    });
    Focus();
    QTest::keyClick(edit, Qt::Key_F2);
    EXPECT_TRUE(seen.onBar[0] && seen.onBar[1]);
    EXPECT_TRUE(seen.visible[0] && seen.visible[1]);
    EXPECT_TRUE(seen.flat) << "flat buttons by default";
    EXPECT_TRUE(seen.bevel);
    EXPECT_TRUE(seen.order);
    for (TSpeedButton* button : {first, second}) {
        EXPECT_EQ(button->parentWidget(), host.ClientArea());
        EXPECT_FALSE(button->isVisible());
    }
    EXPECT_EQ(first->geometry(), QRect(4, 6, 60, 22));

    // Without flat buttons they stand raised; a freed button is forgotten and the bar shows no bevel for none.
    edit->EditorOptions.Exclude(reoFlatButtons);
    // Deleting the second button clears UserSpeedButton2 by itself. The first is unassigned before
    // it is deleted.
    delete second;
    EXPECT_EQ(edit->UserSpeedButton2(), nullptr);
    edit->SetUserSpeedButton1(nullptr);
    delete first;
    runner->OnShown<TwwRichEditForm>(kEditor, [&](TwwRichEditForm& form) {
        seen.bevel = form.UserButtonBevel->isVisible();
        form.Close();
    });
    QTest::keyClick(edit, Qt::Key_F2);
    // With no user buttons assigned, the bevel that separates them is hidden.
    EXPECT_FALSE(seen.bevel);
    EXPECT_EQ(edit->UserSpeedButton1(), nullptr);
}

// Setting a controller gives the edit the controller's frame settings and adds the edit to the
// controller's control list, and the text survives. Setting nullptr takes the edit out of the
// list.
TEST_F(PageSetup, AControllerLendsItsFrameAndTheContentStays) {
    Bind(kTwoParagraphs);
    TwwController controller(nullptr);
    controller.Frame.SetEnabled(true);
    controller.Frame.SetTransparent(true);
    edit->SetController(&controller);
    EXPECT_EQ(edit->Controller(), &controller);
    EXPECT_TRUE(edit->Frame().Enabled());
    EXPECT_TRUE(edit->Frame().Transparent());
    EXPECT_TRUE(controller.ControlList().contains(edit));
    EXPECT_EQ(edit->Text(), "Hello bold\r\nSecond") << "the window made again keeps its content";
    edit->SetController(nullptr);
    EXPECT_FALSE(controller.ControlList().contains(edit));
}

TEST_F(PageSetup, NoItemOffersAnEmbeddedObject) {
    Bind(kTwoParagraphs);
    // The popup's Insert Object and Find Line items stay hidden whether OLE is disabled or not,
    // even with rpoPopupInsertObject included.
    for (const bool oleDisabled : {false, true}) {
        edit->SetOleOptions(oleDisabled ? TwwRichEditOleOptions{reoDisableOLE} : TwwRichEditOleOptions{});
        edit->PopupOptions.Include(rpoPopupInsertObject);
        edit->PopupMenuPopup();
        EXPECT_FALSE(edit->PopupMenuItems().InsertObject->Visible()) << oleDisabled;
        EXPECT_FALSE(edit->PopupMenuItems().FindLine->Visible()) << oleDisabled;
    }
    bool offered = true;
    runner->OnShown<TwwRichEditForm>(kEditor, [&](TwwRichEditForm& form) {
        offered = form.Item("InsertObject1")->Visible() || form.Item("Insert1")->Visible();
        form.Close();
    });
    edit->SetOleOptions({});
    edit->EditorOptions.Include(reoShowInsertObject);
    Focus();
    QTest::keyClick(edit, Qt::Key_F2);
    EXPECT_FALSE(offered);
    // Asked all the same, nothing is shown and nothing inserted.
    const QString before = edit->Text();
    // The only modal window run in the whole test is the editor, so InsertObjectDialog showed
    // nothing. It returned false without a message.
    EXPECT_FALSE(edit->InsertObjectDialog());
    EXPECT_EQ(edit->Text(), before);
    EXPECT_EQ(runner->Runs(), std::vector<QString>{kEditor});
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
}

// For each test font, the page setup window is built in both measurement units, and every text on
// it must show in full.
TEST_F(PageSetup, TheWindowShowsItsTextsWholeAtEachFont) {
    Bind(kTwoParagraphs);
    edit->EditWidth = rewPrinterSize;
    testing_env::AtEachTestFont([&] {
        for (const TwwMeasurementUnits units : {muInches, muCentimeters}) {
            edit->MeasurementUnits = units;
            TwwPageSetupForm setup(nullptr, *edit, *edit->PrinterMode());
            setup.Show();
            testing_env::ExpectTextsWhole(setup);
        }
    });
}

}  // namespace
