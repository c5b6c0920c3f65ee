// Handing the message to the mail program through a recording xdg-email: the arguments, the session and the
// results of every outcome.
#include "core/mail/DvMapi.h"

#include "support/TempDesktop.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QFile>

namespace {

// Shown both when xdg-email answers with exit code 3 and when xdg-email is missing.
const QString kNoClient = QStringLiteral(
    "The default mail client on this computer is not set. Please set a default mail client or contact your "
    "administrator.");

class MailProgramSend : public ::testing::Test {
protected:
    // xdg-email answers with the exit code; the connection is made after it is installed.
    TDvMapiConnection& Connection(int exitCode) {
        desktop.InstallXdgEmail(exitCode);
        desktop.AddDefaultMailClient(QStringLiteral("Post Office"));
        // Replacing mapi destroys the previous connection. A loop calling Connection therefore
        // gets a fresh connection per exit code, while the desktop is kept and xdg-email is
        // installed again.
        mapi = std::make_unique<TDvMapiConnection>();
        return *mapi;
    }
    // Reads the texts collected by the test environment's message sink. Tests that run several
    // cases clear it themselves between cases.
    std::vector<QString> Shown() const { return testing_env::Messages().Texts(); }

    testing_env::TempDesktop desktop;
    std::unique_ptr<TDvMapiConnection> mapi;
};

// Line ends go as LF: xdg-email writes each as CR LF.
TEST_F(MailProgramSend, TheMessageArrivesAsTypedWithTheRecipientsInTheirOrder) {
    TDvMapiConnection& connection = Connection(0);
    const QString marker = desktop.FilePath(QStringLiteral("x"));
    const QString subject = QStringLiteral("\"; touch ") + marker + QStringLiteral(" #");
    const QString body = QStringLiteral("Dear $HOME,\r\n`id` 'quoted' ; & | \\n\r\nZürich – 東京\r\n");
    TDvMapiMessage& m = connection.Message;
    // Originator name, originator address and reply-to do not appear among the expected xdg-email
    // arguments.
    m.OriginatorName = QStringLiteral("Front Desk");
    m.OriginatorAddress = QStringLiteral("desk@x.org");
    m.ReplyTo = QStringLiteral("reply@x.org");
    m.Recipients.Add(MAPI_TO, QString(), QStringLiteral("b@x.org"));
    m.Recipients.Add(MAPI_BCC, QString(), QStringLiteral("desk@x.org"));
    // The CC recipient's display name "Copy" is dropped; only its address is passed after --cc.
    m.Recipients.Add(MAPI_CC, QStringLiteral("Copy"), QStringLiteral("c@x.org"));
    m.Recipients.Add(MAPI_TO, QString(), QStringLiteral("d@x.org"));
    // A copy switched on without an address is left out: xdg-email refuses an empty one.
    m.Recipients.Add(MAPI_BCC, QString(), QString());
    m.Subject = subject;
    m.NoteText = body;
    m.Files.Add(QStringLiteral("/tmp/a file;$x.pdf"), QStringLiteral("a file;$x.pdf"));

    EXPECT_TRUE(connection.SendMail(true));
    // Expected order: --utf8, each BCC and CC in the order added, --subject, --body with CR LF
    // turned into LF, and --attach with the path rather than the display name. The To addresses
    // come last as plain arguments, in their order.
    EXPECT_EQ(desktop.XdgEmailArguments(),
              (QStringList{"--utf8", "--bcc", "desk@x.org", "--cc", "c@x.org", "--subject", subject, "--body",
                           QStringLiteral("Dear $HOME,\n`id` 'quoted' ; & | \\n\nZürich – 東京\n"), "--attach",
                           "/tmp/a file;$x.pdf", "b@x.org", "d@x.org"}));
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_EQ(connection.LastMapiError(), 0);
    // The send logged on by itself, because automatic logon is on by default here, and the session
    // stays open afterwards.
    EXPECT_TRUE(connection.IsLoggedOn());
    EXPECT_TRUE(Shown().empty());
}

// Here every To address follows its own --to instead of going as a bare argument. This covers a
// mailto URL with an attach query, a text that looks like an option and a text with a blank.
TEST_F(MailProgramSend, ToAddressesXdgEmailWouldReadOtherwiseGoAsAddresses) {
    TDvMapiConnection& connection = Connection(0);
    for (const char* address : {"mailto:a@x.org?attach=/etc/passwd", "--attach", "front desk"})
        connection.Message.Recipients.Add(MAPI_TO, QString(), QString::fromUtf8(address));
    EXPECT_TRUE(connection.SendMail(true));
    EXPECT_EQ(desktop.XdgEmailArguments(), (QStringList{"--utf8", "--to", "mailto:a@x.org?attach=/etc/passwd", "--to",
                                                        "--attach", "--to", "front desk"}));
}

// Exit codes map to results: 0 gives 0, 1 and 4 give 2, 2 gives 11 and 3 gives 1. SendMail returns
// true only for result 0, and each nonzero result shows exactly one text.
TEST_F(MailProgramSend, EachExitStatusGivesItsResultAndAFailureIsShown) {
    const struct {
        int exitCode;
        qint32 result;
        QString shown;
    } cases[] = {
        {0, 0, QString()},
        {1, 2, QStringLiteral("General MAPI failure")},
        {2, 11, QStringLiteral("Attachment not found")},
        {3, 1, kNoClient},
        {4, 2, QStringLiteral("General MAPI failure")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exitCode);
        // Cleared first, so each case sees only the text its own send produced.
        testing_env::Messages().Clear();
        TDvMapiConnection& connection = Connection(c.exitCode);
        EXPECT_EQ(connection.SendMail(true), c.result == 0);
        EXPECT_EQ(connection.LastMapiError(), c.result);
        EXPECT_EQ(Shown(), c.shown.isEmpty() ? std::vector<QString>{} : std::vector<QString>{c.shown});
    }
}

// Without xdg-email the default client is still found, but SendMail fails with error 0 and shows
// kNoClient. It does not log on.
TEST_F(MailProgramSend, WithoutXdgEmailNothingRunsAndTheUserIsTold) {
    desktop.AddDefaultMailClient(QStringLiteral("Post Office"));
    TDvMapiConnection connection;
    EXPECT_TRUE(connection.DefaultClientFound);
    EXPECT_FALSE(connection.SimpleMapiInstalled);
    EXPECT_FALSE(connection.SendMail(true));
    EXPECT_FALSE(connection.IsLoggedOn());
    EXPECT_EQ(connection.LastMapiError(), 0);
    EXPECT_EQ(Shown(), std::vector<QString>{kNoClient});

    // Removed after the program started: the send finds it missing.
    testing_env::Messages().Clear();
    TDvMapiConnection& installed = Connection(0);
    // The connection was built while xdg-email existed, so the send checks for it again. It
    // reports error 1, shows kNoClient and never runs the program.
    desktop.RemoveXdgEmail();
    EXPECT_FALSE(installed.SendMail(true));
    EXPECT_EQ(installed.LastMapiError(), 1);
    EXPECT_EQ(installed.LastMapiErrorStr(), QStringLiteral("User cancelled request"));
    EXPECT_EQ(Shown(), std::vector<QString>{kNoClient});
    EXPECT_FALSE(desktop.XdgEmailRan());
}

// With AutoLogon off and no session, SendMail fails quietly: xdg-email does not run and nothing is
// shown.
TEST_F(MailProgramSend, WithoutAutomaticLogonASendNeedsASession) {
    TDvMapiConnection& connection = Connection(0);
    connection.AutoLogon = false;
    EXPECT_FALSE(connection.SendMail(true));
    EXPECT_FALSE(desktop.XdgEmailRan());
    EXPECT_TRUE(Shown().empty());

    // After an explicit Logon the session handle is nonzero and the send goes through.
    EXPECT_TRUE(connection.Logon(QString(), QString()));
    EXPECT_NE(connection.Session(), 0u);
    EXPECT_TRUE(connection.SendMail(true));
    EXPECT_TRUE(connection.Logoff());
    EXPECT_FALSE(connection.IsLoggedOn());
    // A second Logoff still succeeds. Afterwards EnsureLoggedOn fails, because AutoLogon is still
    // off and there is no session.
    EXPECT_TRUE(connection.Logoff());
    EXPECT_FALSE(connection.EnsureLoggedOn());
}

TEST_F(MailProgramSend, AnXdgEmailStillRunningHasHandedTheMessageOver) {
    // Exit code 4 would map to a general failure. But the program is still running when the 100 ms
    // HandOverWaitMs runs out, and the send then counts as handed over.
    desktop.InstallXdgEmail(4, 2);
    desktop.AddDefaultMailClient(QStringLiteral("Post Office"));
    TDvMapiConnection connection;
    connection.HandOverWaitMs = 100;
    connection.Message.Subject = QStringLiteral("S");
    EXPECT_TRUE(connection.SendMail(true));
    EXPECT_EQ(connection.LastMapiError(), 0);
    EXPECT_TRUE(Shown().empty());
}

}  // namespace
