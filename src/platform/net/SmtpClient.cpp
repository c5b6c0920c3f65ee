// The SMTP conversation: greeting, EHLO, STARTTLS, AUTH PLAIN/LOGIN, MAIL/RCPT/DATA and QUIT.
#include "platform/net/SmtpClient.h"

#include "platform/net/MailAddress.h"
#include "platform/net/MimeWriter.h"

#include <QHostInfo>

namespace net {

namespace {

const QString kAuthenticationFailed = QStringLiteral("Authentication failed");

QByteArray HeloName() {
    const QString name = QHostInfo::localHostName();
    // Falls back to localhost when the machine reports no name, so EHLO and HELO always carry an
    // argument.
    return name.isEmpty() ? QByteArray("localhost") : name.toUtf8();
}

// Every envelope recipient once, in the order To, Cc, Bcc.
QStringList EnvelopeRecipients(const MailMessage& message) {
    QStringList recipients;
    // Duplicates are compared without regard to case, and the first spelling found is the one
    // kept.
    for (const QString* list : {&message.Recipients, &message.CCList, &message.BccList})
        for (const MailAddress& a : ParseAddressList(*list))
            if (!recipients.contains(a.Address, Qt::CaseInsensitive)) recipients.append(a.Address);
    return recipients;
}

// Lines that begin with a dot get a second one, so that none reads as the end of the data.
QByteArray DotStuffed(const QByteArray& mime) {
    // The first line has no CRLF before it, so it is checked on its own: ".a\r\n.b" becomes
    // "..a\r\n..b".
    QByteArray out = mime.startsWith('.') ? "." + mime : mime;
    return out.replace("\r\n.", "\r\n..");
}

// An address goes into a command line and a header as it stands: a control character would end that line and
// start another (a hidden recipient, a forged header), and an angle bracket would end the address early.
void CheckAddresses(const MailMessage& message) {
    for (const QString* list : {&message.From, &message.ReplyTo, &message.Recipients, &message.CCList, &message.BccList,
                                &message.ReceiptRecipient})
        for (const MailAddress& a : ParseAddressList(*list))
            for (QChar c : a.Address)
                if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == u'<' || c == u'>')
                    throw SmtpError(
                        QStringLiteral("\"%1\" is not a valid e-mail address.").arg(a.Address.simplified()));
}

}  // namespace

SmtpClient::SmtpClient() = default;
SmtpClient::~SmtpClient() { Disconnect(); }

void SmtpClient::Connect() {
    // Disconnecting first drops the previous session's extensions and authentication, so they
    // cannot carry over to a new server.
    Disconnect();
    // On the SMTPS port the channel is encrypted from the start; on any other port it is upgraded
    // by STARTTLS when the server offers it.
    channel_.Open(Host, Port, Port == SmtpsPort, ConnectTimeout);
    try {
        const SmtpReply greeting = channel_.ReadReply(ReadTimeout);
        if (greeting.Code != 220) throw SmtpError(greeting.Text(), greeting.Code);
        Greet();
        if (!channel_.Encrypted() && extensions_.contains(QStringLiteral("STARTTLS"))) {
            Expect("STARTTLS", 220);
            channel_.StartTls(ConnectTimeout);
            // The server is greeted again after TLS and its extension list is read afresh, since
            // Greet clears the one read before the upgrade.
            Greet();
        }
    } catch (...) {
        // On any failure the channel is closed before the error is passed on, so Connected() is
        // false afterwards.
        channel_.Close();
        throw;
    }
}

bool SmtpClient::Connected() const { return channel_.IsOpen(); }

bool SmtpClient::Encrypted() const { return channel_.Encrypted(); }

void SmtpClient::Greet() {
    extensions_.clear();
    authMechanisms_.clear();
    // If EHLO is refused, HELO is tried instead, and both sets stay empty: no STARTTLS and no
    // authentication on such a server.
    SmtpReply reply = channel_.Command("EHLO " + HeloName(), ReadTimeout);
    if (reply.Code != 250) {
        Expect("HELO " + HeloName(), 250);
        return;
    }
    // The first reply line is the server's greeting and is skipped. The first word of each later
    // line names an extension, upper-cased, and the AUTH line also lists the mechanisms.
    for (const QString& line : reply.Lines.mid(1)) {
        const QStringList words = line.toUpper().split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty()) continue;
        extensions_.insert(words.first());
        if (words.first() == QLatin1String("AUTH"))
            for (const QString& mechanism : words.mid(1)) authMechanisms_.insert(mechanism);
    }
}

SmtpReply SmtpClient::Expect(const QByteArray& command, int expectedCode) {
    const SmtpReply reply = channel_.Command(command, ReadTimeout);
    if (reply.Code != expectedCode) throw SmtpError(reply.Text(), reply.Code);
    return reply;
}

void SmtpClient::Send(const MailMessage& message) {
    if (!Connected()) throw SmtpError(QStringLiteral("Not connected."));
    // The addresses are checked and the message is encoded before any command goes out, so a bad
    // address sends nothing to the server.
    CheckAddresses(message);
    const QByteArray mime = EncodeMimeMessage(message, NewMimeStamp());
    // Authentication happens at most once per session, only for satDefault, and only when the
    // server advertises AUTH.
    if (AuthType == satDefault && !authenticated_ && extensions_.contains(QStringLiteral("AUTH"))) Authenticate();
    try {
        SubmitEnvelope(message);
        SubmitData(mime);
    } catch (const SmtpError& e) {
        // A refused transaction leaves the session usable for the next message.
        if (e.Code() != 0 && Connected()) channel_.Command("RSET", ReadTimeout);
        throw;
    }
}

void SmtpClient::Authenticate() {
    // Anyone on the way could read a password sent in the clear.
    if (!channel_.Encrypted() && !AllowPlainTextPassword) throw SmtpError(kPlainTextPasswordRefused);
    SmtpReply reply;
    // PLAIN is preferred over LOGIN. Its credentials are NUL, user, NUL, password, base64-encoded
    // together and sent in one command.
    if (authMechanisms_.contains(QStringLiteral("PLAIN"))) {
        const QByteArray credentials = '\0' + Username.toUtf8() + '\0' + Password.toUtf8();
        reply = channel_.Command("AUTH PLAIN " + credentials.toBase64(), ReadTimeout);
    } else if (authMechanisms_.contains(QStringLiteral("LOGIN"))) {
        // For LOGIN, the user name and then the password are each sent base64-encoded, each in
        // answer to a 334 prompt.
        reply = Expect("AUTH LOGIN", 334);
        reply = Expect(Username.toUtf8().toBase64(), 334);
        reply = channel_.Command(Password.toUtf8().toBase64(), ReadTimeout);
    } else {
        throw SmtpError(QStringLiteral("The server offers no supported authentication method."));
    }
    // Reply 535 gives the fixed message; any other code but 235 gives the server's own text.
    if (reply.Code == 535) throw SmtpError(kAuthenticationFailed, reply.Code);
    if (reply.Code != 235) throw SmtpError(reply.Text(), reply.Code);
    authenticated_ = true;
}

void SmtpClient::SubmitEnvelope(const MailMessage& message) {
    const QList<MailAddress> from = ParseAddressList(message.From);
    // When From holds no address, the sender is empty and the command reads MAIL FROM:<>.
    const QByteArray sender = from.isEmpty() ? QByteArray() : from.first().Address.toUtf8();
    Expect("MAIL FROM:<" + sender + '>', 250);
    const QStringList recipients = EnvelopeRecipients(message);
    if (recipients.isEmpty()) throw SmtpError(QStringLiteral("No recipients have been specified."));
    for (const QString& recipient : recipients) {
        const SmtpReply reply = channel_.Command("RCPT TO:<" + recipient.toUtf8() + '>', ReadTimeout);
        // Code 251 is accepted along with 250.
        if (reply.Code != 250 && reply.Code != 251) throw SmtpError(reply.Text(), reply.Code);
    }
}

void SmtpClient::SubmitData(const QByteArray& mime) {
    Expect("DATA", 354);
    // The whole message is written without waiting for a reply; the one reply after the final dot
    // accepts or refuses all of it.
    channel_.WriteRaw(DotStuffed(mime) + ".\r\n");
    const SmtpReply reply = channel_.ReadReply(ReadTimeout);
    if (reply.Code != 250) throw SmtpError(reply.Text(), reply.Code);
}

void SmtpClient::Cancel() { channel_.Cancel(); }

void SmtpClient::Disconnect() {
    if (channel_.IsOpen()) {
        try {
            // Errors from QUIT are swallowed. The state below is reset, so the next Connect greets
            // and authenticates again.
            channel_.Command("QUIT", 5000);
        } catch (const SmtpError&) {
            // The connection ends either way.
        }
    }
    channel_.Close();
    extensions_.clear();
    authMechanisms_.clear();
    authenticated_ = false;
}

}  // namespace net
