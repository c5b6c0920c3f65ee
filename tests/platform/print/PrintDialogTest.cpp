// The common Print dialog and the printer's properties window: the catalogue's printers offered with the one asked
// for or the default, the choices read back on OK only, an outage told as the dialog shows (Cancel there closes it),
// no printer to choose, every text whole at each test font and readable under a light and a dark palette.
#include "platform/print/PrintDialog.h"
#include "platform/print/PrinterPropertiesForm.h"
#include "platform/printcatalog/FakePrinterCatalog.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lists.h"
#include "platform/ui/ModalRunner.h"
#include "support/DarkPalette.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>

using namespace prn;

namespace {

// The fake printers, with an outage to tell when one is given.
class OutageCatalog : public FakePrinterCatalog {
public:
    QString Outage() const override { return outage; }
    QString outage;
};

class PrintDialogTest : public ::testing::Test {
protected:
    void SetUp() override { testing_env::Messages().Clear(); }
    void TearDown() override { testing_env::Messages().Clear(); }

    rtl::ScopedService<PrinterCatalog, OutageCatalog> catalog{PrinterCatalogSlot(), std::make_shared<OutageCatalog>()};
    ui::ScopedScriptedRunner runner;
    TPrintDialog dialog{nullptr};
};

// The part of a control where its text stands: a check box's or radio button's beside the mark, a group box's title
// line, the inside of a button, an edit or a list; none for a control without text.
QRect TextPart(const QWidget& control) {
    const QRect inside = control.rect().adjusted(3, 3, -3, -3);
    if (qobject_cast<const QCheckBox*>(&control) || qobject_cast<const QRadioButton*>(&control))
        return control.rect().adjusted(control.style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                                           control.style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing),
                                       0, 0, 0);
    if (qobject_cast<const QGroupBox*>(&control)) return {0, 0, control.width(), control.fontMetrics().height()};
    if (qobject_cast<const QLabel*>(&control)) return control.rect();
    if (qobject_cast<const QPushButton*>(&control) || qobject_cast<const QLineEdit*>(&control) ||
        qobject_cast<const QComboBox*>(&control))
        return inside;
    return {};
}

// Every shown text of the window stands out from its ground as the accessibility guidelines ask of text.
void ExpectTextsReadable(QWidget& window) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (QWidget* control : window.findChildren<QWidget*>()) {
        const QRect part = TextPart(*control);
        if (part.isEmpty() || !control->isVisible()) continue;
        const QImage shown = control->grab().toImage();
        EXPECT_GE(testing_env::TextContrast(shown, part), 4.5) << control->objectName().toStdString();
    }
}

TEST_F(PrintDialogTest, OffersThePrinterAskedForOrTheDefaultAndReadsTheChoicesBackOnOkOnly) {
    // The printer asked for is offered wherever it stands in the list, the first place too.
    const struct {
        QString asked, defaultPrinter, offered;
    } cases[] = {{"Front Desk Colour", "Office Laser", "Front Desk Colour"},
                 {"Office Laser", "Front Desk Colour", "Office Laser"},
                 {"Gone", "Office Laser", "Office Laser"},
                 {"", "Front Desk Colour", "Front Desk Colour"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.asked));
        catalog->SetDefaultPrinter(c.defaultPrinter);
        dialog.SetPrinterName(c.asked);
        dialog.SetCopies(2);
        dialog.SetCollate(true);
        QString offered;
        QString copies;
        runner->OnShown<TPrintDialogForm>("PrintDialogForm", [&](TPrintDialogForm& d) {
            offered = d.PrinterComboBox->Text();
            copies = d.CopiesEdit->Text();
            d.CopiesEdit->SetText("7");
            d.SetModalResult(mrCancel);
        });
        EXPECT_FALSE(dialog.Execute());
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(copies, "2");
        EXPECT_EQ(dialog.PrinterName(), c.asked) << "kept on Cancel";
        EXPECT_EQ(dialog.Copies(), 2);
    }
    runner->OnShown<TPrintDialogForm>("PrintDialogForm", [](TPrintDialogForm& d) {
        d.PrinterComboBox->SetItemIndex(d.PrinterComboBox->Items().IndexOf("Front Desk Colour"));
        d.CopiesEdit->SetText("0");
        d.CollateCheckBox->SetChecked(false);
        d.OkButton->Click();
    });
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.PrinterName(), "Front Desk Colour");
    EXPECT_EQ(dialog.Copies(), 1) << "at least one copy";
    EXPECT_FALSE(dialog.Collate());
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
}

TEST_F(PrintDialogTest, AnOutageIsToldAsTheDialogShowsAndCancelThereClosesIt) {
    catalog->outage = "The print system is not answering.";
    for (const int answer : {mrOk, mrCancel}) {
        SCOPED_TRACE(answer);
        testing_env::Messages().Clear();
        testing_env::Messages().QueueAnswer(answer);
        std::size_t toldOnShowing = 0;
        runner->OnShown<TPrintDialogForm>("PrintDialogForm", [&](TPrintDialogForm& d) {
            toldOnShowing = testing_env::Messages().Requests().size();
            if (d.ModalResult() == mrNone) d.OkButton->Click();
        });
        EXPECT_EQ(dialog.Execute(), answer == mrOk);
        EXPECT_EQ(toldOnShowing, 1u);
        ASSERT_EQ(testing_env::Messages().Requests().size(), 1u);
        EXPECT_TRUE(testing_env::Messages().Requests()[0].text.startsWith(catalog->outage));
        EXPECT_TRUE(testing_env::Messages().Requests()[0].buttons.Contains(mbCancel));
    }
}

TEST_F(PrintDialogTest, WithoutAnyPrinterItSaysSoAndCannotBeConfirmed) {
    catalog->SetPrinters({});
    catalog->SetDefaultPrinter({});
    bool okEnabled = true;
    bool toldNone = false;
    runner->OnShown<TPrintDialogForm>("PrintDialogForm", [&](TPrintDialogForm& d) {
        okEnabled = d.OkButton->Enabled();
        toldNone = d.NoPrintersLabel->Visible() && !d.PrinterComboBox->Visible();
        d.SetModalResult(mrOk);
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_FALSE(okEnabled);
    EXPECT_TRUE(toldNone);
}

// The properties window opens at the mode's paper and orientation; a paper picked brings its code and, where the
// printer knows it, its size; a paper the printer does not list stays with its own size unless another is picked.
TEST_F(PrintDialogTest, ThePropertiesWindowShowsTheModeAndReadsThePaperPickedBack) {
    const DriverCapabilities laser = *CurrentPrinterCatalog().Capabilities("Office Laser");
    // The last paper of this printer comes without a size.
    DriverCapabilities unsized = laser;
    unsized.paperSizes.removeLast();
    const QSize own(1234, 2345);
    const struct {
        const char* name;
        const DriverCapabilities& capabilities;
        int paper, orientation;
        QString pick, shown;
        int paperRead;
        QSize sizeRead;
    } cases[] = {
        {"landscape, nothing picked", laser, 9, DMORIENT_LANDSCAPE, {}, "A4", 9, QSize(2100, 2970)},
        {"the first paper picked", laser, 9, DMORIENT_PORTRAIT, "Letter", "A4", 1, QSize(2159, 2794)},
        {"a paper not listed", laser, 999, DMORIENT_PORTRAIT, {}, "", 999, own},
        {"the paper before the one without a size", unsized, 9, DMORIENT_PORTRAIT, "A4", "A4", 9, QSize(2100, 2970)},
        {"the paper without a size", unsized, 9, DMORIENT_PORTRAIT, "Envelope DL", "A4", 27, own},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceMode mode = *DefaultDeviceMode("Office Laser");
        mode.dmPaperSize = c.paper;
        mode.dmOrientation = c.orientation;
        mode.dmPaperWidth = own.width();
        mode.dmPaperLength = own.height();
        mode.dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
        TPrinterPropertiesForm form(nullptr, mode, c.capabilities);
        EXPECT_EQ(form.PaperComboBox->Text(), c.shown);
        EXPECT_EQ(form.LandscapeRadioButton->Checked(), c.orientation == DMORIENT_LANDSCAPE);
        EXPECT_EQ(form.PortraitRadioButton->Checked(), c.orientation == DMORIENT_PORTRAIT);
        if (!c.pick.isEmpty()) form.PaperComboBox->SetItemIndex(form.PaperComboBox->Items().IndexOf(c.pick));
        const DeviceMode read = form.Mode();
        EXPECT_EQ(read.dmOrientation, c.orientation);
        EXPECT_EQ(read.dmPaperSize, c.paperRead);
        EXPECT_EQ(QSize(read.dmPaperWidth, read.dmPaperLength), c.sizeRead);
        // A paper of the printer is named by its code alone.
        EXPECT_EQ(bool(read.dmFields & (DM_PAPERLENGTH | DM_PAPERWIDTH)), c.paperRead == 999);
    }
}

TEST_F(PrintDialogTest, EveryTextIsWholeAtEachFont) {
    testing_env::AtEachTestFont([] {
        TPrintDialogForm print(nullptr);
        print.Show();
        testing_env::ExpectTextsWhole(print);
        const DeviceMode mode = *DefaultDeviceMode("Office Laser");
        TPrinterPropertiesForm properties(nullptr, mode, *CurrentPrinterCatalog().Capabilities("Office Laser"));
        properties.Show();
        testing_env::ExpectTextsWhole(properties);
    });
}

}  // namespace

// The windows paint with the desktop's colours, none of their own: their texts read under a dark palette as under a
// light one.
TEST_F(PrintDialogTest, EveryTextStandsOutFromItsGroundUnderALightAndADarkPalette) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const testing_env::ScopedPalette palette(dark ? testing_env::DarkPalette() : QApplication::palette());
        TPrintDialogForm print(nullptr);
        print.PrinterComboBox->Items().Add(QStringLiteral("Office Laser"));
        print.PrinterComboBox->SetItemIndex(0);
        ExpectTextsReadable(print);
        const DeviceMode mode = *DefaultDeviceMode("Office Laser");
        TPrinterPropertiesForm properties(nullptr, mode, *CurrentPrinterCatalog().Capabilities("Office Laser"));
        ExpectTextsReadable(properties);
    }
}
