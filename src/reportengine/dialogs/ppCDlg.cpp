// The cancel dialog: the status texts the devices set, and Cancel, which asks the producer to stop the job.
#include "reportengine/dialogs/ppCDlg.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "reportengine/core/ppTypesTexts.h"

#include <QFontMetrics>

using reportengine::EngineClass;

const EngineClass& TppCancelDialog::StaticClass() {
    static EngineClass cls(QStringLiteral("TppCancelDialog"), &TppCustomCancelDialog::StaticClass());
    static const bool made = [] {
        reportengine::ClassBuilder<TppCancelDialog>(cls).Creatable();
        return true;
    }();
    (void)made;
    return cls;
}

TppCancelDialogWindow::TppCancelDialogWindow(TppCustomCancelDialog& dialog) : TppCustomCancelWindow(dialog) {
    ui::DescribeForm(
        *this, {"ppCancelDialog", "Printing", bsDialog, poScreenCenter, 270, 133},
        {
            // name        class      parent left top width height caption  properties
            {FORM_MEMBER(memMessage), "TMemo", "", 42, 14, 187, 75, "",
             "ReadOnly=True; TabStop=False; Color=clBtnFace; BorderStyle=bsNone"},
            {FORM_MEMBER(btnCancel), "TButton", "", 98, 98, 75, 23, "Cancel", "Cancel=True; ModalResult=mrCancel"},
        });
    setCursor(Qt::WaitCursor);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    btnCancel->OnClick = [this](QObject*) { btnCancelClick(); };
    Loaded();
    LanguageChanged();
}

void TppCancelDialogWindow::Activate() {
    btnCancel->SetEnabled(Dialog().AllowCancel);
    TppCustomCancelWindow::Activate();
}

void TppCancelDialogWindow::btnCancelClick() {
    DoCancel();
    Close();
}

// The button fits its caption in any language and stays centred.
void TppCancelDialogWindow::LanguageChanged() {
    SetCaption(EngineText(24));
    btnCancel->SetCaption(EngineText(5));
    const QString caption = QString(btnCancel->Caption()).remove(QLatin1Char('&'));
    btnCancel->SetWidth(QFontMetrics(btnCancel->font()).horizontalAdvance(caption) + 30);
    btnCancel->SetLeft((ClientWidth() - btnCancel->Width()) / 2);
}

void TppCancelDialogWindow::StatusTextChanged() { memMessage->SetText(Dialog().StatusText()); }
