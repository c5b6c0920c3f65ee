// The mail windows behind the data module's hooks.
#include "mail/MailWindowsInstall.h"

#include "data/module/MailWindows.h"
#include "mail/EmailSettingsWizard.h"
#include "mail/EmailStatusForm.h"

namespace mail {

void InstallMailWindows(PasswordPrompt askPassword) {
    data::MailWindows windows;
    // Each send opens a modal status form over the caller's client and message. The send counts as
    // done only when the form closes with mrOk; cancel or any other result gives false.
    windows.ShowSendStatus = [askPassword](net::SmtpClient& client, net::MailMessage& message) {
        TEmailStatusForm form;
        form.SmtpClient = &client;
        form.Message = &message;
        form.AskPassword = askPassword;
        return form.ShowModal() == mrOk;
    };
    windows.RunSettingsWizard = RunEmailSettingsWizardPages;
    data::MailWindowsSlot().Install(std::make_shared<data::MailWindows>(std::move(windows)));
}

}  // namespace mail
