// Sending mail: the message made from the settings, the test message and the wizard's result.
#include "data/module/MailSending.h"

#include "core/util/DvSysUtils.h"
#include "data/module/MailWindows.h"
#include "data/module/UserSettings.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/StringList.h"

namespace {

// A null list gives an empty string; entries are joined by commas with no spaces.
QString JoinList(const TStrings* list) { return list ? list->ToStringList().join(u',') : QString(); }

// A comma goes in only between entries, so adding to an empty list gives just the address.
void AppendAddress(QString& list, const QString& address) {
    if (!list.isEmpty()) list += u',';
    list += address;
}

// The name is tested trimmed but used as stored, with no space before '<'. A blank name gives the
// bare address.
QString SenderText(const TEMailSettings& s) {
    return s.SenderName.trimmed().isEmpty() ? s.SenderAddress : s.SenderName + u'<' + s.SenderAddress + u'>';
}

}  // namespace

// settings_ is a reference, so the settings object must outlive this one.
TMailSending::TMailSending(TUserSettings& settings)
    : InternetConnected([] { return IsInternetConnected(true); }), settings_(settings) {}

// Every header field is assigned on each call, so nothing carries over from the last message.
// Fields not set here, such as attachments, stay as the caller left them.
bool TMailSending::SendMail(const TEMailSettings& s, const TStrings* toList, const TStrings* ccList,
                            const TStrings* bccList, const QString& subject, int priority, bool returnReceipt,
                            const TStrings& body) {
    IdSMTP.Host = s.Host;
    IdSMTP.Username = s.Username;
    IdSMTP.Port = s.Port;
    IdSMTP.AuthType = s.AuthType ? net::satDefault : net::satNone;
    IdSMTP.AllowPlainTextPassword = s.AllowPlainTextPassword;

    net::MailMessage& m = IdMessage;
    m.From = SenderText(s);
    // Whitespace-only values are sent as empty.
    m.ReplyTo = s.ReplyTo.trimmed().isEmpty() ? QString() : s.ReplyTo;
    m.Organization = s.Organization.trimmed().isEmpty() ? QString() : s.Organization;
    m.Recipients = JoinList(toList);
    m.CCList = JoinList(ccList);
    m.BccList = JoinList(bccList);
    // The sender and other BCC addresses follow the caller's BCC list; with a null list, only they
    // remain.
    if (s.BCCSender) AppendAddress(m.BccList, s.SenderAddress);
    if (s.BCCOther) AppendAddress(m.BccList, s.BCCOtherAddress);
    m.Subject = subject;
    m.Priority = priority;
    m.ReceiptRecipient = returnReceipt ? m.From : QString();
    m.Body = body.ToStringList();
    if (!s.Signature.trimmed().isEmpty()) m.Body << QStringLiteral("--") << s.Signature;

    // With no send-status window installed, the message counts as not sent and is left intact.
    const auto show = data::CurrentMailWindows().ShowSendStatus;
    if (!show || !show(IdSMTP, IdMessage)) return false;
    IdMessage.Clear();
    return true;
}

void TMailSending::SendTestMessage(bool throughMapi, const TEMailSettings& s) {
    if (!InternetConnected()) {
        MessageDlg(QStringLiteral("Could not connected to the Internet. No test message has been sent."), mtInformation,
                   {mbOK});
        return;
    }
    const QString text = QStringLiteral("Test message - please ignore");
    // Recipients are cleared so the mail program asks for one. The subject comes from the
    // settings, not the SMTP test subject.
    if (throughMapi) {
        // The mail program asks the user for the recipient.
        TDvMapiMessage& message = DvMapiConnection.Message;
        message.Recipients.Clear();
        message.Subject = s.Subject;
        message.NoteText = text;
        DvMapiConnection.SendMail(true);
        return;
    }
    // BCC settings still apply through SendMail, so the test may also reach those addresses.
    TStringList to;
    to.Add(SenderText(s));
    TStringList body;
    body.Add(text);
    SendMail(s, &to, nullptr, nullptr, QStringLiteral("Tavorin test message"), net::mpNormal, false, body);
}

bool TMailSending::RunEmailSettingsWizard() {
    const auto run = data::CurrentMailWindows().RunSettingsWizard;
    if (!run) return false;
    // The wizard edits copies; a cancelled or missing wizard leaves the module's settings
    // untouched.
    TEMailSettings edited = settings_.EMailSettings;
    bool useMapi = settings_.UseMAPI;
    const bool finished = run(edited, useMapi, DefaultMailClient(),
                              [this](bool throughMapi, const TEMailSettings& s) { SendTestMessage(throughMapi, s); });
    if (!finished) return false;
    settings_.EMailSettings.Assign(edited);
    settings_.UseMAPI = useMapi;
    return true;
}
