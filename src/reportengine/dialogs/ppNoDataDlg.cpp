// The no-data dialog: one message and OK, which Esc answers too.
#include "reportengine/dialogs/ppNoDataDlg.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "reportengine/core/ppTypesTexts.h"

using reportengine::EngineClass;

// The class is registered once, on the first call, with the custom no-data dialog as its parent
// class; later calls return the same object without registering again.
const EngineClass& TppNoDataDialog::StaticClass() {
    static EngineClass cls(QStringLiteral("TppNoDataDialog"), &TppCustomNoDataDialog::StaticClass());
    static const bool made = [] {
        reportengine::ClassBuilder<TppNoDataDialog>(cls).Creatable();
        return true;
    }();
    (void)made;
    return cls;
}

TppNoDataDialogWindow::TppNoDataDialogWindow(TppCustomCancelDialog& dialog) : TppCustomCancelWindow(dialog) {
    ui::DescribeForm(
        *this, {"ppNoDataDialog", "No Data Found", bsDialog, poScreenCenter, 270, 93},
        {
            // name        class      parent left top width height caption  properties
            {FORM_MEMBER(memMessage), "TMemo", "", 42, 14, 187, 41, "No data found for this report.",
             "ReadOnly=True; TabStop=False; Color=clBtnFace; BorderStyle=bsNone"},
            {FORM_MEMBER(btnOK), "TButton", "", 97, 63, 75, 23, "OK", "Default=True; Cancel=True; ModalResult=mrOk"},
        });
    // The window's font is made bold after the controls are described, and Qt passes it on to
    // every child that sets no font of its own, so the message and the button are bold too.
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    // LanguageChanged then overwrites the English caption, message and button text from the
    // description with the engine's texts.
    Loaded();
    LanguageChanged();
}

// Runs at construction and again on each language change, so the texts always follow the current
// language.
void TppNoDataDialogWindow::LanguageChanged() {
    SetCaption(EngineText(1034));
    memMessage->SetText(EngineText(1035));
    btnOK->SetCaption(EngineText(17));
}
