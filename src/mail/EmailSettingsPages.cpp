// The e-mail settings wizard pages: their fields, notes and the rules that enable Next.
#include "mail/EmailSettingsPages.h"

#include "mail/MailAddressFormat.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Label.h"

namespace {

// A read-only note on a page's face: text on the page's colour that wraps, with no frame.
const QString kNote = QStringLiteral("ReadOnly=True; TabStop=False; Color=clBtnFace; BorderStyle=bsNone");

// The notes' lines run on as one text, so that the note wraps at any font.
const QString kIdentityNote = QStringLiteral(
    "Your identity is the information that other people see when they read "
    "your messages.");
// Shown on the messages page above the default subject field.
const QString kSubjectNote = QStringLiteral(
    "The default subject is added to all new messages. You can change it "
    "for individual messages if desired.");
// Shown on the messages page above the BCC choices.
const QString kBccNote = QStringLiteral(
    "You can specify an email address to blind carbon copy (BCC) all email "
    "messages. These address will be added to the recipient list for all new "
    "messages. You can delete them for individual messages if desired.");

}  // namespace

// First wizard page. Next starts disabled and Prev is hidden because there is no earlier page.
TEmailSettingsClientWizardForm::TEmailSettingsClientWizardForm(QWidget* owner)
    : WizardPage(owner, QStringLiteral("EmailSettingsClientWizardForm"), QStringLiteral("Client"),
                 QStringLiteral("Select the email client.")) {
    // The OnClick assignments below go through the member pointers, so they must come after
    // AddControls.
    ui::AddControls(*this, {
                               // name             class           parent         left top width height caption
                               {FORM_MEMBER(MapiRadioButton), "TRadioButton", "MiddlePanel", 40, 40, 414, 22,
                                "Use MAPI mail. Default client is"},
                               {FORM_MEMBER(RanvelRadioButton), "TRadioButton", "MiddlePanel", 40, 72, 414, 22,
                                "Use Ranvel mail client"},
                           });
    // Next is enabled by a click on either radio button. Nothing here disables it again, so once a
    // choice is made it stays enabled.
    NextButton->SetEnabled(false);
    PrevButton->SetVisible(false);

    OnShow = [this](QObject*) { FormShow(); };
    MapiRadioButton->OnClick = [this](QObject*) { MapiRadioButtonClick(); };
    RanvelRadioButton->OnClick = [this](QObject*) { RanvelRadioButtonClick(); };
    // Loaded runs last, after every handler is attached.
    Loaded();
}

void TEmailSettingsClientWizardForm::FormShow() {
    // The caption is rebuilt on each showing, so DefaultClient must be set before the page is
    // shown.
    MapiRadioButton->SetCaption(QStringLiteral("Use MAPI mail. Default client is ") + DefaultClient);
}

// Either choice is enough to go on. The click handlers only enable Next.
void TEmailSettingsClientWizardForm::MapiRadioButtonClick() { NextButton->SetEnabled(true); }

void TEmailSettingsClientWizardForm::RanvelRadioButtonClick() { NextButton->SetEnabled(true); }

// Only the sender address is required here. Name, reply-to, organization and signature never
// affect Next.
TEmailSettingsIdentityWizardForm::TEmailSettingsIdentityWizardForm(QWidget* owner)
    : WizardPage(owner, QStringLiteral("EmailSettingsIdentityWizardForm"), QStringLiteral("Identity"),
                 QStringLiteral("Enter your name and email address. The remaining fields are optional.")) {
    ui::AddControls(*this, {
                               // name               class    parent         left top  width height caption  properties
                               {"IdentityNote", "TMemo", "MiddlePanel", 16, 8, 438, 36, kIdentityNote, kNote},
                               {"SenderNameLabel", "TLabel", "MiddlePanel", 16, 55, 128, 18, "Your name:"},
                               {FORM_MEMBER(SenderNameEdit), "TEdit", "MiddlePanel", 150, 52, 304, 23},
                               {"SenderAddressLabel", "TLabel", "MiddlePanel", 16, 85, 128, 18, "Email address:"},
                               {FORM_MEMBER(SenderAddressEdit), "TEdit", "MiddlePanel", 150, 82, 304, 23},
                               {"ReplyToLabel", "TLabel", "MiddlePanel", 16, 115, 128, 18, "Reply-to address:"},
                               {FORM_MEMBER(ReplyToEdit), "TEdit", "MiddlePanel", 150, 112, 304, 23},
                               {"OrganizationLabel", "TLabel", "MiddlePanel", 16, 145, 128, 18, "Organization:"},
                               {FORM_MEMBER(OrganizationEdit), "TEdit", "MiddlePanel", 150, 142, 304, 23},
                               {"SignatureLabel", "TLabel", "MiddlePanel", 16, 175, 128, 18, "Signature:"},
                               {FORM_MEMBER(SignatureMemo), "TMemo", "MiddlePanel", 150, 172, 304, 100, "",
                                "ScrollBars=ssVertical"},
                           });
    // The signature memo gets the same EnterMovesOn treatment as the single-line edits.
    for (TControl* field : std::initializer_list<TControl*>{SenderNameEdit, SenderAddressEdit, ReplyToEdit,
                                                            OrganizationEdit, SignatureMemo})
        EnterMovesOn(*field);
    OnShow = [this](QObject*) { FormShow(); };
    SenderAddressEdit->OnChange = [this](QObject*) { SenderAddressEditChange(); };
    SetActiveControl(SenderNameEdit);
    Loaded();
}

// Recomputes Next from the current text on each showing, so an address filled in before the page
// appeared counts.
void TEmailSettingsIdentityWizardForm::FormShow() { SenderAddressEditChange(); }

void TEmailSettingsIdentityWizardForm::SenderAddressEditChange() {
    // Whitespace-only text counts as empty. For example, "  " keeps Next disabled, while "a"
    // enables it; the text is not checked as an address.
    NextButton->SetEnabled(!SenderAddressEdit->Text().trimmed().isEmpty());
}

// Next needs a non-blank host only. The port and user name are never checked by this page.
TEmailSettingsServerWizardForm::TEmailSettingsServerWizardForm(QWidget* owner)
    : WizardPage(owner, QStringLiteral("EmailSettingsServerWizardForm"),
                 QStringLiteral("Outgoing Server (SMTP) Settings"),
                 QStringLiteral("Enter the outgoing (smtp) server details. If unknown contact your network "
                                "administrator.")) {
    ui::AddControls(*this, {
                               // name                 class       parent         left top  width height caption
                               {"ServerNameLabel", "TLabel", "MiddlePanel", 16, 27, 128, 18, "Server Name:"},
                               {FORM_MEMBER(SMTPHostEdit), "TEdit", "MiddlePanel", 150, 24, 304, 23},
                               {FORM_MEMBER(SMTPUsernameCheckBox), "TCheckBox", "MiddlePanel", 150, 60, 304, 22,
                                "Use name and password"},
                               {"UserNameLabel", "TLabel", "MiddlePanel", 16, 93, 128, 18, "User Name:"},
                               {FORM_MEMBER(SMTPUsernameEdit), "TEdit", "MiddlePanel", 150, 90, 304, 23},
                               {"PortLabel", "TLabel", "MiddlePanel", 16, 133, 128, 18, "Port:"},
                               {FORM_MEMBER(SMTPPortEdit), "TEdit", "MiddlePanel", 150, 130, 60, 23, "25"},
                               {"DefaultPortLabel", "TLabel", "MiddlePanel", 222, 133, 120, 18, "Default: 25"},
                           });
    // The port field is left out of the EnterMovesOn calls.
    EnterMovesOn(*SMTPHostEdit);
    EnterMovesOn(*SMTPUsernameEdit);
    OnShow = [this](QObject*) { FormShow(); };
    SMTPHostEdit->OnChange = [this](QObject*) { SMTPHostEditChange(); };
    SMTPUsernameCheckBox->OnClick = [this](QObject*) { SMTPUsernameCheckBoxClick(); };
    SetActiveControl(SMTPHostEdit);
    Loaded();
}

// Applies both rules on each showing so that enablement and colour match fields filled in before
// the page appeared.
void TEmailSettingsServerWizardForm::FormShow() {
    SMTPHostEditChange();
    SMTPUsernameCheckBoxClick();
}

void TEmailSettingsServerWizardForm::SMTPHostEditChange() {
    // For example, a host of "   " keeps Next disabled.
    NextButton->SetEnabled(!SMTPHostEdit->Text().trimmed().isEmpty());
}

// With the box unchecked the user name edit is disabled and drawn in the face colour, but its text
// is kept.
void TEmailSettingsServerWizardForm::SMTPUsernameCheckBoxClick() {
    const bool on = SMTPUsernameCheckBox->Checked();
    SMTPUsernameEdit->SetEnabled(on);
    SMTPUsernameEdit->SetColor(on ? clWindow : clBtnFace);
}

// Every field is optional, so this page never disables Next.
TEmailSettingsMessagesWizardForm::TEmailSettingsMessagesWizardForm(QWidget* owner)
    : WizardPage(owner, QStringLiteral("EmailSettingsMessagesWizardForm"),
                 QStringLiteral("Default message details (optional)"),
                 QStringLiteral("Specify a default subject, request return receipt and BCC address for all "
                                "messages.")) {
    // The return receipt setting passes through unchanged: the page does not offer it.
    ui::AddControls(*this,
                    {
                        // name                  class        parent         left top  width height caption  properties
                        {FORM_MEMBER(SubjectNote), "TMemo", "MiddlePanel", 16, 8, 438, 52, kSubjectNote, kNote},
                        {"DefaultSubjectLabel", "TLabel", "MiddlePanel", 16, 67, 128, 18, "Default Subject:"},
                        {FORM_MEMBER(DefaultSubjectEdit), "TEdit", "MiddlePanel", 150, 64, 304, 23},
                        {FORM_MEMBER(BCCNote), "TMemo", "MiddlePanel", 16, 96, 438, 88, kBccNote, kNote},
                        {FORM_MEMBER(BCCSenderCheckBox), "TCheckBox", "MiddlePanel", 16, 188, 438, 22, "BCC"},
                        {FORM_MEMBER(BCCOtherCheckBox), "TCheckBox", "MiddlePanel", 16, 217, 60, 22, "BCC"},
                        {FORM_MEMBER(BCCOtherAddressEdit), "TEdit", "MiddlePanel", 80, 216, 374, 23},
                        {FORM_MEMBER(ReturnReceiptCheckBox), "TCheckBox", "MiddlePanel", 16, 248, 438, 22,
                         "Request Return Receipt", "Visible=False"},
                    });
    // The two notes are included in the EnterMovesOn list along with the inputs.
    for (TControl* field : std::initializer_list<TControl*>{DefaultSubjectEdit, BCCSenderCheckBox, BCCOtherCheckBox,
                                                            BCCOtherAddressEdit, SubjectNote, BCCNote})
        EnterMovesOn(*field);
    OnShow = [this](QObject*) { FormShow(); };
    SetActiveControl(DefaultSubjectEdit);
    Loaded();
}

// SenderCopyAvailable and SenderText must be set before each showing; this handler reads them only
// here.
void TEmailSettingsMessagesWizardForm::FormShow() {
    if (SenderCopyAvailable) {
        BCCSenderCheckBox->SetCaption(QStringLiteral("BCC   ") + SenderText);
        BCCSenderCheckBox->SetEnabled(true);
    } else {
        // Unchecked before being disabled, so a check left from an earlier showing cannot stay on
        // while the choice is unavailable.
        BCCSenderCheckBox->SetChecked(false);
        BCCSenderCheckBox->SetCaption(QStringLiteral("BCC"));
        BCCSenderCheckBox->SetEnabled(false);
    }
}

// Last wizard page; Next is relabelled Finish and there is no check that enables or disables it.
TEmailSettingsTestWizardForm::TEmailSettingsTestWizardForm(QWidget* owner)
    : WizardPage(owner, QStringLiteral("EmailSettingsTestWizardForm"), QStringLiteral("Test Settings (optional)"),
                 QStringLiteral("Test your email settings to verify recipients can reply-to messages.")) {
    ui::AddControls(*this,
                    {
                        // name       class      parent         left top  width height caption properties
                        {FORM_MEMBER(InfoMemo), "TMemo", "MiddlePanel", 16, 16, 438, 72, "", kNote},
                        {FORM_MEMBER(SendButton), "TButton", "MiddlePanel", 16, 100, 438, 25, "Send test message"},
                    });
    NextButton->SetCaption(QStringLiteral("Finish"));

    OnShow = [this](QObject*) { FormShow(); };
    SendButton->OnClick = [this](QObject*) { SendButtonClick(); };
    SetActiveControl(SendButton);
    Loaded();
}

// The texts are chosen from UseMapi and Settings as filled in before this showing.
void TEmailSettingsTestWizardForm::FormShow() {
    if (UseMapi) {
        InfoMemo->SetText(
            QStringLiteral("Click the send button below to send a test message using the default mapi mail client."));
        SendButton->SetCaption(QStringLiteral("Send using MAPI mail. Default client is ") + DefaultClient);
    } else {
        InfoMemo->SetText(
            QStringLiteral("Click the button below to send a test message to the return address you "
                           "have specified. This will help verify recipients can reply to messages "
                           "you send."));
        // In the non-MAPI case the button names the address built from the sender name, sender
        // address and reply-to.
        SendButton->SetCaption(QStringLiteral("Send To: ") +
                               FormatMailAddress(Settings.SenderName, Settings.SenderAddress, Settings.ReplyTo));
    }
}

void TEmailSettingsTestWizardForm::SendButtonClick() {
    // With no SendTestMessage set, clicking does nothing. Otherwise it receives the UseMapi and
    // Settings values as they stood at this showing.
    if (SendTestMessage) SendTestMessage(UseMapi, Settings);
}
