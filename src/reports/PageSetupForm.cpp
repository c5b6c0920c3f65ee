// The "Page Setup" dialog: the paper frame filled on show and stored on OK; Cancel leaves the setup alone.
#include "reports/PageSetupForm.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/FormDescription.h"
#include "reports/PaperSetupFrame.h"

TPageSetupForm::TPageSetupForm(QWidget* owner) : TForm(owner) {
    ui::DescribeForm(
        *this, {"PageSetupForm", "Page Setup", bsDialog, poScreenCenter, 420, 264},
        {
            // name          class      parent left top width height caption   properties
            {FORM_MEMBER(OkButton), "TButton", "", 250, 230, 75, 25, "Ok", "Default=True"},
            {FORM_MEMBER(CancelButton), "TButton", "", 337, 230, 75, 25, "Cancel", "Cancel=True; ModalResult=mrCancel"},
        });
    PaperSetupFrame = new TPaperSetupFrame(this);
    PaperSetupFrame->EmbedIn(ClientArea(), 0, 0);
    OnShow = [this](QObject*) { FormShow(); };
    OkButton->OnClick = [this](QObject*) { OkButtonClick(); };
    Loaded();
}

void TPageSetupForm::FormShow() {
    if (paperSetup_) PaperSetupFrame->ShowPaperSetup(*paperSetup_, printerName_);
}

void TPageSetupForm::OkButtonClick() {
    if (paperSetup_ && !PaperSetupFrame->StorePaperSetup(*paperSetup_)) return;
    SetModalResult(mrOk);
}

bool ExecutePageSetup(TPaperSetup& setup, const QString& printerName) {
    TPageSetupForm form;
    form.SetPaperSetup(&setup);
    form.SetPrinterName(printerName);
    return form.ShowModal() == mrOk;
}
