// The "Print Tasks" dialog: Print takes the frame's copies and pages, Preview closes with its own result.
#include "reports/PrintTasksDialog.h"

#include "platform/printcatalog/PrinterCatalog.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/FormDescription.h"
#include "reportengine/core/ppPrintrPrinter.h"
#include "reports/PageSetupForm.h"
#include "reports/PrintDialogFrame.h"
#include "reports/ReportSetup.h"

TPrintTasksDialog::TPrintTasksDialog(QWidget* owner) : TForm(owner) {
    ui::DescribeForm(
        *this, {"PrintTasksDialog", "Print Tasks", bsDialog, poScreenCenter, 484, 334},
        {
            // name          class      parent left top width height caption   properties
            {FORM_MEMBER(PageSetupButton), "TButton", "", 8, 302, 110, 25, "Page Setup"},
            {FORM_MEMBER(PrintButton), "TButton", "", 227, 302, 75, 25, "Print", "Default=True"},
            {FORM_MEMBER(PreviewButton), "TButton", "", 314, 302, 75, 25, "Preview"},
            {FORM_MEMBER(CancelButton), "TButton", "", 401, 302, 75, 25, "Cancel", "Cancel=True; ModalResult=mrCancel"},
        });
    // Preview closes through the button's modal result alone and never calls StoreChoices, so page
    // and copy entries are not read back for it.
    PreviewButton->SetModalResult(kPreviewResult);
    PrintDialogFrame = new TPrintDialogFrame(this);
    PrintDialogFrame->EmbedIn(ClientArea(), 0, 0);
    OnShow = [this](QObject*) { FormShow(); };
    PageSetupButton->OnClick = [this](QObject*) { PageSetupButtonClick(); };
    PrintButton->OnClick = [this](QObject*) { PrintButtonClick(); };
    Loaded();
}

void TPrintTasksDialog::FormShow() {
    // The paper is written into the printer's setup before the frame reads that setup in Update.
    if (Printer && PaperSetup) PaperSetup->ApplyToPrinterSetup(Printer->GetPrinterSetup());
    PrintDialogFrame->Printer = Printer;
    PrintDialogFrame->Update();
    // Told over the dialog as it shows the printers known.
    if (!prn::ProceedDespiteOutage()) SetModalResult(mrCancel);
}

void TPrintTasksDialog::PageSetupButtonClick() {
    // With no paper setup, or when Page Setup is not confirmed, the printer's setup is left as it
    // was. Without a printer, the page setup is shown for "Default".
    if (!PaperSetup || !ExecutePageSetup(*PaperSetup, Printer ? Printer->GetPrinterName() : QStringLiteral("Default")))
        return;
    if (Printer) PaperSetup->ApplyToPrinterSetup(Printer->GetPrinterSetup());
}

void TPrintTasksDialog::PrintButtonClick() {
    // A rejected page list keeps the dialog open, because no modal result is set.
    if (PrintDialogFrame->StoreChoices()) SetModalResult(mrOk);
}
