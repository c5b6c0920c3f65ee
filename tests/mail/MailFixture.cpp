// The shared mail test fixture.
#include "MailFixture.h"

#include "mail/EmailStatusForm.h"
#include "mail/MailWindowsInstall.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Label.h"

MailFixture::MailFixture() {
    // Each prompt is logged along with the status text of the active send-status form, if one is
    // up; an empty deque returns false, otherwise the front password is handed over and removed.
    mail::InstallMailWindows([this](const QString& message, QString& password) {
        prompts << message;
        if (auto* form = dynamic_cast<TEmailStatusForm*>(QApplication::activeModalWidget()))
            statusAtPrompt << form->StatusLabel->Caption();
        if (passwords.empty()) return false;
        password = passwords.front();
        passwords.pop_front();
        return true;
    });
    // Sends proceed online by default; a test can replace this, as the wizard test does to reach
    // the offline message.
    sending.InternetConnected = [] { return true; };
}

TEMailSettings MailFixture::SettingsFor(const testing_smtp::SmtpTestServer& server) {
    TEMailSettings s;
    s.Host = QStringLiteral("127.0.0.1");
    s.Port = server.Port();
    s.AuthType = false;
    // The test servers that ask for a password offer no TLS.
    s.AllowPlainTextPassword = true;
    s.SenderName = QStringLiteral("Front Desk");
    s.SenderAddress = QStringLiteral("desk@example.org");
    return s;
}

void MailFixture::RunNextStatusDialog() {
    // Once the status form shows, advancing the fake timers by 100 lets its timer fire so the
    // dialog can run.
    runner->OnShown(QStringLiteral("EmailStatusForm"), [this](QWidget&) { timers.Advance(100); });
}

bool MailFixture::SendTo(const TEMailSettings& settings, const QString& to) {
    TStringList toList;
    // An empty recipient passes a null To list rather than an empty one.
    if (!to.isEmpty()) toList.Add(to);
    TStringList body;
    body.Add(QStringLiteral("x"));
    return sending.SendMail(settings, to.isEmpty() ? nullptr : &toList, nullptr, nullptr, QStringLiteral("S"), 2, false,
                            body);
}
