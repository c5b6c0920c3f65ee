// The SMTP client against a real aiosmtpd on loopback: content, envelope, TLS, authentication, failures.
#include "SmtpTestServer.h"
#include "platform/net/SmtpClient.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>

using namespace net;
using testing_smtp::SmtpServerOptions;
using testing_smtp::SmtpTestServer;

namespace {

// Adds the file's certificates to Qt's process-wide default SSL configuration, which later sockets
// start from. Nothing undoes this, so it outlasts the calling test.
void TrustCertificate(const QString& file) {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.addCaCertificates(file);
    QSslConfiguration::setDefaultConfiguration(config);
}

// Aims the client at the loopback server's plain port with no authentication. Tests that need a
// password or SMTPS change the fields afterwards.
void PointAt(SmtpClient& client, const SmtpTestServer& server) {
    client.Host = QStringLiteral("127.0.0.1");
    client.Port = server.Port();
    client.AuthType = satNone;
    client.ReadTimeout = 10000;
}

MailMessage SimpleMessage() {
    MailMessage m;
    m.From = QStringLiteral("Front Desk<desk@example.org>");
    m.Recipients = QStringLiteral("ann@example.org");
    m.Subject = QStringLiteral("Room booked");
    m.Body = {QStringLiteral("Your room is booked.")};
    return m;
}

}  // namespace

TEST(SmtpSession, DeliversHeadersBodyAndAttachmentAsAMailReaderReadsThem) {
    SmtpTestServer server;
    // The file name holds a space and a non-ASCII letter, so the test checks that the name
    // survives the trip.
    const QString attachment = testing_env::TempDir() + QStringLiteral("/plan ü.bin");
    QByteArray bytes;
    // Because 7 is odd, i * 7 % 256 runs through all 256 byte values in every run of 256,
    // including zero, CR and LF. For example, i = 37 gives 259 % 256 = 3.
    for (int i = 0; i < 5000; ++i) bytes += char(i * 7 % 256);
    {
        QFile f(attachment);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    MailMessage m;
    m.From = QStringLiteral("Front Desk<desk@example.org>");
    m.ReplyTo = QStringLiteral("replies@example.org");
    m.Organization = QStringLiteral("Städtische Bühne");
    m.Recipients = QStringLiteral("ann@example.org,bob@example.org");
    m.CCList = QStringLiteral("cy@example.org");
    // The sender is also listed in Bcc, so that address shows up among the envelope recipients
    // too.
    m.BccList = QStringLiteral("hidden@example.org,desk@example.org");
    m.Subject = QStringLiteral("Buchung bestätigt — Saal 3");
    m.Priority = mpHigh;
    // Setting ReceiptRecipient produces the Disposition-Notification-To header checked below.
    m.ReceiptRecipient = m.From;
    // A line starting with a dot, and a line holding only a dot, must be dot-stuffed on the wire,
    // or the lone dot would end the data early. The body check shows both arrive unchanged.
    m.Body = {QStringLiteral("Grüße,"), QStringLiteral(".a line that starts with a dot"), QStringLiteral("."),
              QStringLiteral("--"), QStringLiteral("Desk")};
    m.Attachments = {attachment};

    SmtpClient client;
    PointAt(client, server);
    client.Connect();
    client.Send(m);
    client.Disconnect();

    const auto received = server.Messages();
    ASSERT_EQ(received.size(), 1u);
    const auto& r = received[0];
    EXPECT_EQ(r.mailFrom, QStringLiteral("desk@example.org"));
    // Envelope recipients come in the order To, Cc, Bcc.
    EXPECT_EQ(r.rcptTos, (QStringList{QStringLiteral("ann@example.org"), QStringLiteral("bob@example.org"),
                                      QStringLiteral("cy@example.org"), QStringLiteral("hidden@example.org"),
                                      QStringLiteral("desk@example.org")}));
    // Bcc addresses reach the envelope only; no header or other part of the data contains them.
    EXPECT_FALSE(r.HasHeader(QStringLiteral("Bcc")));
    EXPECT_FALSE(r.data.contains("hidden@example.org"));
    // The client puts a space between the display name and the bracketed address.
    EXPECT_EQ(r.Header(QStringLiteral("From")), QStringLiteral("Front Desk <desk@example.org>"));
    EXPECT_EQ(r.Header(QStringLiteral("To")), QStringLiteral("ann@example.org, bob@example.org"));
    EXPECT_EQ(r.Header(QStringLiteral("Cc")), QStringLiteral("cy@example.org"));
    EXPECT_EQ(r.Header(QStringLiteral("Reply-To")), QStringLiteral("replies@example.org"));
    // Organization and Subject hold non-ASCII text, which must come back exactly as it was set.
    EXPECT_EQ(r.Header(QStringLiteral("Organization")), m.Organization);
    EXPECT_EQ(r.Header(QStringLiteral("Subject")), m.Subject);
    EXPECT_EQ(r.Header(QStringLiteral("X-Priority")), QStringLiteral("2 (High)"));
    EXPECT_EQ(r.Header(QStringLiteral("Disposition-Notification-To")), QStringLiteral("Front Desk <desk@example.org>"));
    EXPECT_TRUE(r.HasHeader(QStringLiteral("Date")));
    // The body arrives as the lines joined by LF, plus one final LF. Converting to std::string
    // makes a failure print readable text.
    EXPECT_EQ(r.body.toStdString(), QString(m.Body.join(u'\n') + u'\n').toStdString());
    ASSERT_EQ(r.attachments.size(), 1u);
    // Only the file's own name travels, without its folder.
    EXPECT_EQ(r.attachments[0].fileName, QStringLiteral("plan ü.bin"));
    EXPECT_EQ(r.attachments[0].data, bytes);
}

TEST(SmtpSession, PlainAsciiBodyTravelsAs7BitAndSeveralMessagesShareAConnection) {
    SmtpTestServer server;
    SmtpClient client;
    PointAt(client, server);
    client.Connect();
    // Both sends reuse the session opened by Connect; only the second message is checked.
    client.Send(SimpleMessage());
    client.Send(SimpleMessage());
    client.Disconnect();
    const auto received = server.Messages();
    ASSERT_EQ(received.size(), 2u);
    // A plain ASCII body needs no encoding.
    EXPECT_EQ(received[1].Header(QStringLiteral("Content-Transfer-Encoding")), QStringLiteral("7bit"));
    EXPECT_EQ(received[1].body, QStringLiteral("Your room is booked.\n"));
    // The default server offers no TLS, so the session stays plain.
    EXPECT_FALSE(received[1].tls);
}

TEST(SmtpSession, AClosedPortFailsToConnectWithTheSocketsText) {
    SmtpClient client;
    client.Host = QStringLiteral("127.0.0.1");
    // FreePort gives a port nothing listens on, so the connection is refused.
    client.Port = testing_smtp::FreePort();
    try {
        client.Connect();
        FAIL() << "connected to a closed port";
    } catch (const SmtpError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Connection refused"));
    }
    EXPECT_FALSE(client.Connected());
}

TEST(SmtpSession, UpgradesWithStartTlsWhenTheServerOffersIt) {
    // This server refuses MAIL before STARTTLS, so delivery itself shows that the session was encrypted.
    SmtpTestServer server({.tls = SmtpServerOptions::StartTls});
    // The certificate must be trusted before Connect, because Connect performs the TLS handshake.
    TrustCertificate(server.CertificateFile());
    SmtpClient client;
    PointAt(client, server);
    client.Connect();
    // Encryption is already in place right after Connect, before any Send.
    EXPECT_TRUE(client.Encrypted());
    client.Send(SimpleMessage());
    client.Disconnect();
    const auto received = server.Messages();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0].tls);
}

TEST(SmtpSession, SpeaksTlsFromTheFirstByteOnTheSmtpsPort) {
    SmtpTestServer server({.tls = SmtpServerOptions::Smtps});
    TrustCertificate(server.CertificateFile());
    SmtpClient client;
    PointAt(client, server);
    // With SmtpsPort equal to the port in use, the client starts TLS at once instead of upgrading
    // with STARTTLS.
    client.SmtpsPort = server.Port();
    client.Connect();
    client.Send(SimpleMessage());
    client.Disconnect();
    const auto received = server.Messages();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0].tls);
}

TEST(SmtpSession, AnUntrustedCertificateRefusesTheConnection) {
    SmtpTestServer server({.tls = SmtpServerOptions::Smtps});
    // TrustCertificate is not called here, so the handshake fails as long as this server's
    // certificate is not already trusted.
    SmtpClient client;
    PointAt(client, server);
    client.SmtpsPort = server.Port();
    EXPECT_THROW(client.Connect(), SmtpError);
    EXPECT_TRUE(server.Messages().empty());
}

TEST(SmtpSession, ARejectedPasswordCanBeRetriedOnTheSameConnection) {
    for (const QString& mechanism : {QStringLiteral("PLAIN"), QStringLiteral("LOGIN")}) {
        SCOPED_TRACE(mechanism.toStdString());
        SmtpTestServer server({.user = QStringLiteral("desk"),
                               .password = QStringLiteral("s3cret"),
                               .refuseFirst = 0,
                               .mechanism = mechanism});
        SmtpClient client;
        PointAt(client, server);
        // satDefault lets the client pick a mechanism the server offers. AllowPlainTextPassword is
        // needed because this connection is not encrypted.
        client.AuthType = satDefault;
        client.AllowPlainTextPassword = true;
        client.Username = QStringLiteral("desk");
        client.Password = QStringLiteral("wrong");
        client.Connect();
        try {
            client.Send(SimpleMessage());
            FAIL() << "a wrong password was accepted";
        } catch (const SmtpError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Authentication failed"));
        }
        // The session survives the refusal, so the corrected password is tried without
        // reconnecting.
        ASSERT_TRUE(client.Connected());
        client.Password = QStringLiteral("s3cret");
        client.Send(SimpleMessage());
        client.Disconnect();
        const auto received = server.Messages();
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].login, QStringLiteral("desk"));
    }
}

TEST(SmtpSession, WithoutAuthenticationARefusingServerGivesItsOwnText) {
    SmtpTestServer server({.user = QStringLiteral("desk"), .password = QStringLiteral("s3cret")});
    SmtpClient client;
    PointAt(client, server);
    client.Connect();
    try {
        // PointAt left AuthType at satNone, so the client never logs in and the server refuses the
        // mail.
        client.Send(SimpleMessage());
        FAIL() << "sent without the required authentication";
    } catch (const SmtpError& e) {
        // The server's own reply, starting with its 530 code, is passed on as the error text.
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("530"))) << e.Message().toStdString();
    }
}

TEST(SmtpSession, APasswordGoesOverAPlainConnectionOnlyWhenAllowed) {
    SmtpTestServer server({.user = QStringLiteral("desk"), .password = QStringLiteral("s3cret")});
    SmtpClient client;
    PointAt(client, server);
    client.AuthType = satDefault;
    client.Username = QStringLiteral("desk");
    client.Password = QStringLiteral("s3cret");
    client.Connect();
    ASSERT_FALSE(client.Encrypted());
    try {
        client.Send(SimpleMessage());
        FAIL() << "the password went out unencrypted";
    } catch (const SmtpError& e) {
        // The client refuses by itself before sending any credentials, so no message reaches the
        // server.
        EXPECT_EQ(e.Message(), kPlainTextPasswordRefused);
    }
    EXPECT_TRUE(server.Messages().empty());

    // Allowing plain-text passwords lets the same client go on over the same connection.
    client.AllowPlainTextPassword = true;
    client.Send(SimpleMessage());
    client.Disconnect();
    ASSERT_EQ(server.Messages().size(), 1u);
    EXPECT_EQ(server.Messages()[0].login, QStringLiteral("desk"));
}

TEST(SmtpSession, AnAddressThatWouldBreakALineIsRefusedAndANameIsKeptOnItsLine) {
    SmtpTestServer server;
    SmtpClient client;
    PointAt(client, server);
    client.Connect();
    // Member pointers let one loop put each hostile address into each of the six fields: 6 × 4 =
    // 24 sends, every one of which must throw.
    QString MailMessage::*const fields[] = {&MailMessage::From,       &MailMessage::ReplyTo,
                                            &MailMessage::Recipients, &MailMessage::CCList,
                                            &MailMessage::BccList,    &MailMessage::ReceiptRecipient};
    // These carry a CRLF followed by another SMTP command, an LF followed by another header inside
    // the brackets, a stray closing bracket, and the DEL control character.
    const QString hostile[] = {QStringLiteral("ann@example.org\r\nRCPT TO:eve@example.org"),
                               QStringLiteral("Ann <ann@example.org\nBcc: eve@example.org>"),
                               QStringLiteral("ann@example.org>eve@example.org"),
                               QStringLiteral("ann\x7f@example.org")};
    for (QString MailMessage::*field : fields) {
        for (const QString& address : hostile) {
            MailMessage m = SimpleMessage();
            m.*field = address;
            try {
                client.Send(m);
                ADD_FAILURE() << "sent to " << address.toStdString();
            } catch (const SmtpError& e) {
                EXPECT_TRUE(e.Message().endsWith(QStringLiteral("is not a valid e-mail address.")))
                    << e.Message().toStdString();
                // The error text may not hold a line break, even though the address it rejects
                // did.
                EXPECT_FALSE(e.Message().contains(u'\n'));
            }
        }
    }
    // The session is still usable; a line break in a name (a directory's entry) stays inside its header.
    MailMessage m = SimpleMessage();
    // Here the line break sits in the display name, outside the bracketed address, so the send
    // goes through.
    m.Recipients = QStringLiteral("Ann\r\nBcc: eve@example.org <ann@example.org>");
    client.Send(m);
    client.Disconnect();
    const auto received = server.Messages();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].rcptTos, QStringList{QStringLiteral("ann@example.org")});
    EXPECT_FALSE(received[0].HasHeader(QStringLiteral("Bcc")));
    // The name is quoted, and its CR and LF each become a space, which gives the two spaces after
    // "Ann". No Bcc header comes into being.
    EXPECT_EQ(received[0].Header(QStringLiteral("To")),
              QStringLiteral("\"Ann  Bcc: eve@example.org\" <ann@example.org>"));
}

TEST(SmtpSession, ARefusedRecipientSendsNothingSaysTheServersReasonAndKeepsTheSession) {
    SmtpTestServer server;
    SmtpClient client;
    PointAt(client, server);
    client.Connect();
    MailMessage m = SimpleMessage();
    // The test server refuses the second address and accepts the first.
    m.Recipients = QStringLiteral("ann@example.org, refused@example.org");
    try {
        client.Send(m);
        FAIL() << "sent with a refused recipient";
    } catch (const SmtpError& e) {
        // Code gives the server's numeric reply, and the message keeps the server's reason.
        EXPECT_EQ(e.Code(), 550);
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Recipient address rejected"))) << e.Message().toStdString();
    }
    // The refusal leaves the session usable, so the next Send works without reconnecting.
    client.Send(SimpleMessage());
    client.Disconnect();
    const auto received = server.Messages();
    ASSERT_EQ(received.size(), 1u);
    // The refused send delivered nothing, not even to the accepted recipient; only the later
    // message arrived.
    EXPECT_EQ(received[0].rcptTos, QStringList{QStringLiteral("ann@example.org")});
}
