// "Print Tasks": the paper written into the printer on show and after Page Setup, Print taking the copies and
// Preview closing with its own result, and every text at both test fonts.
#include "platform/printcatalog/FakePrinterCatalog.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/ModalRunner.h"
#include "reportengine/core/ppPrintr.h"
#include "reportengine/core/ppPrintrPrinter.h"
#include "reportengine/core/ppPrintrSetup.h"
#include "reports/PageSetupForm.h"
#include "reports/PaperSetupFrame.h"
#include "reports/PrintDialogFrame.h"
#include "reports/PrintTasksDialog.h"
#include "reports/ReportSetup.h"
#include "support/TextFit.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

class PrintTasksDialogTest : public ::testing::Test {
protected:
    PrintTasksDialogTest() {
        list.emplace(PrinterListSlot(), std::make_shared<TppPrinterList>());
        printer.emplace();
        paper.MarginLeft = 1;
        paper.Orientation = poLandscape;
    }

    rtl::ScopedService<prn::PrinterCatalog, prn::FakePrinterCatalog> catalog{
        prn::PrinterCatalogSlot(), std::make_shared<prn::FakePrinterCatalog>()};
    std::optional<rtl::ScopedService<TppPrinterList>> list;
    ui::ScopedScriptedRunner runner;
    std::optional<TppPrinter> printer;
    TPaperSetup paper;
};

TEST_F(PrintTasksDialogTest, ThePaperReachesThePrinterAndPrintTakesTheCopies) {
    TPrintTasksDialog dialog;
    dialog.Printer = &*printer;
    dialog.PaperSetup = &paper;
    runner->OnShown<TPrintTasksDialog>(QStringLiteral("PrintTasksDialog"), [this](TPrintTasksDialog& d) {
        EXPECT_EQ(d.Caption(), QStringLiteral("Print Tasks"));
        EXPECT_EQ(printer->GetPrinterSetup().Orientation(), poLandscape) << "written on show";
        // Registered before the Page Setup click below, so that it is in place when the nested
        // form is shown; it picks Portrait and confirms with OK.
        runner->OnShown<TPageSetupForm>(QStringLiteral("PageSetupForm"), [](TPageSetupForm& page) {
            page.PaperSetupFrame->PortraitRadioButton->SetChecked(true);
            page.OkButton->Click();
        });
        d.PageSetupButton->Click();
        EXPECT_EQ(printer->GetPrinterSetup().Orientation(), poPortrait) << "written again after Page Setup";
        d.PrintDialogFrame->CopiesEdit->SetText(QStringLiteral("3"));
        d.PrintButton->Click();
    });
    // Print closes the dialog with mrOk; Page Setup's Portrait is then in the paper object itself,
    // and the copies typed into the edit have reached the printer setup.
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_EQ(paper.Orientation, poPortrait);
    EXPECT_EQ(printer->GetPrinterSetup().Copies(), 3);

    // The same dialog is shown again with a new handler; Preview closes it with the dialog's own
    // kPreviewResult rather than mrOk.
    runner->OnShown<TPrintTasksDialog>(QStringLiteral("PrintTasksDialog"),
                                       [](TPrintTasksDialog& d) { d.PreviewButton->Click(); });
    EXPECT_EQ(dialog.ShowModal(), TPrintTasksDialog::kPreviewResult);
}

TEST_F(PrintTasksDialogTest, EveryTextIsWholeAtEachFont) {
    // The body runs once per test font; the dialog is built inside it, so each font is checked on
    // a dialog made at that font, and hidden before the next.
    testing_env::AtEachTestFont([this] {
        TPrintTasksDialog dialog;
        dialog.Printer = &*printer;
        dialog.PaperSetup = &paper;
        dialog.Show();
        testing_env::ExpectTextsWhole(dialog);
        dialog.Hide();
    });
}

}  // namespace
