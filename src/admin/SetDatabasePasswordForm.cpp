// The dialog of the database password: its checks, in the order the user meets them.
#include "admin/SetDatabasePasswordForm.h"

#include "admin/DialogHeader.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"

namespace {

// The message OkButtonClick shows for a short password spells out this same number in its text, so
// the two have to change together.
constexpr int kMinimumPasswordLength = 6;

// Character 13 is the carriage return that the Enter key delivers to a key press handler.
bool IsEnterKey(QChar key) { return key == QChar(13); }

void Inform(const QString& text) { MessageDlg(text, mtInformation, {mbOK}); }

}  // namespace

TSetDatabasePasswordForm::TSetDatabasePasswordForm(bool hasPassword, QWidget* owner)
    : TForm(owner), hasPassword_(hasPassword) {
    std::vector<ui::ControlRow> rows = admin::HeaderRows(
        480, QStringLiteral("Set Database Password"),
        QStringLiteral("Restrict access to the database by password protecting it."),
        QStringLiteral("Password protect a database to limit access to global database settings, resources "
                       "and bookings. To allow users to open the database without knowing the database "
                       "password select \"Save encrypted password file\"."),
        92);
    rows.insert(
        rows.end(),
        {
            // name            class     parent      left top  width height caption  properties
            {"NewPasswordLabel", "TLabel", "", 16, 190, 150, 17, "New Password"},
            {FORM_MEMBER(NewPasswordEdit), "TEdit", "", 170, 186, 200, 23, "", "PasswordChar=*"},
            {"VerifyPasswordLabel", "TLabel", "", 16, 222, 150, 17, "Verify Password"},
            {FORM_MEMBER(VerifyPasswordEdit), "TEdit", "", 170, 218, 200, 23, "", "PasswordChar=*"},
            {FORM_MEMBER(SaveEncryptedPasswordCheckBox), "TCheckBox", "", 16, 254, 448, 21,
             "Save encrypted password in database directory"},
            {FORM_MEMBER(Button1), "TButton", "", 16, 298, 150, 25, "Clear Password"},
            {FORM_MEMBER(OkButton), "TButton", "", 234, 298, 130, 25, "Set Password", "Default=True"},
            {FORM_MEMBER(CancelButton), "TButton", "", 374, 298, 90, 25, "Cancel", "Cancel=True; ModalResult=mrCancel"},
        });
    ui::DescribeForm(*this, {"SetDatabasePasswordForm", "Security", bsDialog, poScreenCenter, 480, 340}, rows);
    // The box starts checked on every construction; SavePasswordFile reads it after the dialog
    // closes, so the caller learns whether to write the encrypted password file.
    SaveEncryptedPasswordCheckBox->SetChecked(true);

    // Enter moves on to the verify edit instead of reaching the default Set Password button;
    // setting key to a null character swallows the key press.
    NewPasswordEdit->OnKeyPress = [this](QObject*, QChar& key) {
        if (!IsEnterKey(key)) return;
        key = QChar();
        VerifyPasswordEdit->SetFocus();
    };
    // Here Enter only moves focus to Set Password, so the user still presses it to run the checks.
    VerifyPasswordEdit->OnKeyPress = [this](QObject*, QChar& key) {
        if (!IsEnterKey(key)) return;
        key = QChar();
        OkButton->SetFocus();
    };
    OkButton->OnClick = [this](QObject*) { OkButtonClick(); };
    Button1->OnClick = [this](QObject*) { Button1Click(); };
    OnShow = [this](QObject*) { FormShow(); };
    Loaded();
}

bool TSetDatabasePasswordForm::SavePasswordFile() const { return SaveEncryptedPasswordCheckBox->Checked(); }

// Both edits are emptied on every showing, so text typed into an earlier showing of the same form
// does not carry over.
void TSetDatabasePasswordForm::FormShow() {
    NewPasswordEdit->SetText(QString());
    VerifyPasswordEdit->SetText(QString());
    NewPasswordEdit->SetFocus();
}

// The checks run in order (all whitespace, shorter than six characters, no match) and the first
// failure only informs, leaving the dialog open. The password is kept untrimmed: "  ab  " is six
// characters, so it passes both of the first two checks.
void TSetDatabasePasswordForm::OkButtonClick() {
    const QString password = NewPasswordEdit->Text();
    if (password.trimmed().isEmpty()) return Inform(QStringLiteral("The password can not be blank"));
    if (password.size() < kMinimumPasswordLength)
        return Inform(QStringLiteral("The password must be at least 6 characters long"));
    if (password != VerifyPasswordEdit->Text()) return Inform(QStringLiteral("The passwords entered do not match"));
    newPassword_ = password;
    SetModalResult(mrOk);
}

// Clear Password closes with mrOk and an empty newPassword_, so the caller tells clearing apart
// from setting by the empty string; with no password it only informs and stays open.
void TSetDatabasePasswordForm::Button1Click() {
    if (!hasPassword_) return Inform(QStringLiteral("The database does not currently have a password."));
    newPassword_.clear();
    SetModalResult(mrOk);
}
