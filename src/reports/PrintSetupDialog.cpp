// The "Print Setup" dialog: the print options frame over the dialog's printer; OK hands copies and pages back.
#include "reports/PrintSetupDialog.h"

#include "platform/printcatalog/PrinterCatalog.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/FormDescription.h"
#include "reports/PrintDialogFrame.h"

TPrintSetupDialog::TPrintSetupDialog(QWidget* owner) : TForm(owner) {
    ui::DescribeForm(
        *this, {"PrintSetupDialog", "Print Setup", bsDialog, poScreenCenter, 484, 334},
        {
            // name          class      parent left top width height caption   properties
            {FORM_MEMBER(OkButton), "TButton", "", 314, 302, 75, 25, "Ok", "Default=True"},
            {FORM_MEMBER(CancelButton), "TButton", "", 401, 302, 75, 25, "Cancel", "Cancel=True; ModalResult=mrCancel"},
        });
    PrintDialogFrame = new TPrintDialogFrame(this);
    PrintDialogFrame->EmbedIn(ClientArea(), 0, 0);
    OnShow = [this](QObject*) { FormShow(); };
    OkButton->OnClick = [this](QObject*) { OkButtonClick(); };
    Loaded();
}

void TPrintSetupDialog::FormShow() {
    PrintDialogFrame->Printer = Printer;
    PrintDialogFrame->Update();
    // Told over the dialog as it shows the printers known.
    if (!prn::ProceedDespiteOutage()) SetModalResult(mrCancel);
}

void TPrintSetupDialog::OkButtonClick() {
    if (PrintDialogFrame->StoreChoices()) SetModalResult(mrOk);
}
