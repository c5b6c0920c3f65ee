// The send-status dialog's steps: connect, password, send, the pause after success.
#include "mail/EmailStatusForm.h"

#include "platform/rtl/Clock.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Label.h"
#include "platform/ui/Timer.h"

namespace {

// Compared with the server's error message after trimming and lowercasing it. For example, "
// Authentication Failed " matches, which clears the password and prompts again.
const QString kAuthenticationFailed = QStringLiteral("authentication failed");

}  // namespace

TEmailStatusForm::TEmailStatusForm(QWidget* owner) : TForm(owner) {
    // The status wraps to a second line when a long host name or a large font needs it.
    ui::DescribeForm(
        *this, {"EmailStatusForm", "Send Email Status", bsDialog, poScreenCenter, 344, 102},
        {
            // name          class      parent left top width height caption   properties
            {FORM_MEMBER(StatusLabel), "TLabel", "", 18, 12, 307, 40, "Status", "AutoSize=False; WordWrap=True"},
            {FORM_MEMBER(CancelButton), "TButton", "", 135, 62, 75, 25, "Cancel", "Cancel=True"},
        });
    // Starts disabled. FormShow arms it, so the send runs from a timer tick after the dialog is
    // shown rather than inside the show.
    Timer = new TTimer(this);
    Timer->SetEnabled(false);
    Timer->SetOnTimer([this](QObject*) { TimerTimer(); });

    OnShow = [this](QObject*) { FormShow(); };
    OnClose = [this](QObject*, TCloseAction&) { FormClose(); };
    CancelButton->OnClick = [this](QObject*) { CancelButtonClick(); };
    Loaded();
}

void TEmailStatusForm::FormShow() {
    SetStatus(QString());
    // The send starts 100 ms after showing; TimerTimer disables the timer first, so it runs once.
    Timer->SetInterval(100);
    Timer->SetEnabled(true);
}

// Stops a pending tick before cancelling the client, so a cancel before the first tick sends
// nothing.
void TEmailStatusForm::CancelButtonClick() {
    Timer->SetEnabled(false);
    SmtpClient->Cancel();
    SetModalResult(mrCancel);
}

void TEmailStatusForm::FormClose() {
    Timer->SetEnabled(false);
    SmtpClient->Cancel();
}

// Each step's status is set before the blocking call that follows it.
void TEmailStatusForm::SetStatus(const QString& text) {
    StatusLabel->SetCaption(text);
    // The whole dialog at once, so that a closed password prompt does not stay on it until the next wait.
    Repaint();
}

void TEmailStatusForm::Fail(const QString& text) {
    // Hidden first, so the error box does not appear over a status dialog that is still showing.
    Hide();
    MessageDlg(text, mtError, {mbOK});
    SetModalResult(mrCancel);
}

bool TEmailStatusForm::ObtainPassword() {
    QString password;
    const QString prompt = QStringLiteral("Please enter SMTP password for userid \"") + SmtpClient->Username + u'"';
    if (!AskPassword || !AskPassword(prompt, password)) return false;
    SmtpClient->Password = password;
    return true;
}

void TEmailStatusForm::TimerTimer() {
    Timer->SetEnabled(false);
    SetStatus(QStringLiteral("Status: connect: contacting host ") + SmtpClient->Host + QStringLiteral("..."));
    try {
        SmtpClient->Connect();
    } catch (const net::SmtpCancelled&) {
        return;
    } catch (const Exception& e) {
        Fail(QStringLiteral("Could not connect to host ") + SmtpClient->Host + QStringLiteral(". ") + e.Message());
        return;
    }
    // Only satDefault authentication prompts for a password or retries on a rejected one.
    const bool authenticating = SmtpClient->AuthType == net::satDefault;
    for (;;) {
        // An empty password with the prompt declined (or with no AskPassword set) disconnects and
        // closes with mrCancel.
        if (authenticating && SmtpClient->Password.isEmpty() && !ObtainPassword()) {
            SmtpClient->Disconnect();
            SetModalResult(mrCancel);
            return;
        }
        SetStatus(QStringLiteral("Status: mail: sending message..."));
        try {
            SmtpClient->Send(*Message);
            break;
        } catch (const net::SmtpCancelled&) {
            return;
        } catch (const Exception& e) {
            if (authenticating && e.Message().trimmed().toLower() == kAuthenticationFailed) {
                SmtpClient->Password.clear();
                continue;
            }
            Fail(QStringLiteral("Could not send message. ") + e.Message());
            SmtpClient->Disconnect();
            return;
        }
    }
    SmtpClient->Disconnect();
    SetStatus(QStringLiteral("Status: Message sent successfully."));
    // Blocks for 500 ms so the success text can be read before the dialog closes.
    Sleep(500);
    SetModalResult(mrOk);
}
