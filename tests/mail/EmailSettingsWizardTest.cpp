// The e-mail settings wizard: the page loop with Next and Prev, what each page shows, and saving the result.
#include "MailFixture.h"

#include "core/util/VersionHistory.h"
#include "mail/EmailSettingsPages.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "support/TempDesktop.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QTest>

namespace {

// Registers the action for the next showing of the modal whose object name is name; the action is
// typed as Page so it can reach that page's controls.
template <class Page>
void OnPage(ui::ScriptedModalRunner& runner, const QString& name, std::function<void(Page&)> action) {
    runner.OnShown<Page>(name, std::move(action));
}

// The object names that the scripted runner matches shown windows by, and that runner->Runs()
// reports in the order the windows ran.
const QString kClient = QStringLiteral("EmailSettingsClientWizardForm");
const QString kIdentity = QStringLiteral("EmailSettingsIdentityWizardForm");
const QString kServer = QStringLiteral("EmailSettingsServerWizardForm");
const QString kMessages = QStringLiteral("EmailSettingsMessagesWizardForm");
const QString kTest = QStringLiteral("EmailSettingsTestWizardForm");

}  // namespace

using EmailSettingsWizard = MailFixture;

// Handlers are queued in the order the pages should appear: client, identity, server, messages,
// back to server, messages again, then the test page.
TEST_F(EmailSettingsWizard, OwnClientWalksEveryPageBackAndForthAndTheResultIsSaved) {
    // Preset so that the server page can be checked to show it as the text "587".
    userSettings.EMailSettings.Port = 587;
    std::vector<std::pair<bool, TEMailSettings>> tests;
    // MAPI starts checked; choosing the own client leads to the identity and server pages, which
    // the MAPI path skips.
    OnPage<TEmailSettingsClientWizardForm>(*runner, kClient, [](auto& p) {
        EXPECT_TRUE(p.MapiRadioButton->Checked());
        EXPECT_TRUE(p.NextButton->Enabled());
        p.RanvelRadioButton->SetChecked(true);
        p.NextButton->Click();
    });
    // Next starts disabled because the sender fields are empty.
    OnPage<TEmailSettingsIdentityWizardForm>(*runner, kIdentity, [](auto& p) {
        EXPECT_FALSE(p.NextButton->Enabled());
        QTest::keyClick(p.SenderAddressEdit, Qt::Key_Return);  // Enter does nothing while Next is off
        EXPECT_TRUE(p.Modal());
        p.SenderNameEdit->SetText(QStringLiteral("Front Desk"));
        p.SenderAddressEdit->SetText(QStringLiteral("desk@example.org"));
        // Next turns on once the address is filled; the cancel test moves on with only the address
        // set, so the name is not what enables it.
        EXPECT_TRUE(p.NextButton->Enabled());
        // This reply-to address is what the messages page's BCC caption and the test page's send
        // button name later.
        p.ReplyToEdit->SetText(QStringLiteral("replies@example.org"));
        p.SignatureMemo->SetText(QStringLiteral("Town Hall"));
        QTest::keyClick(p.SignatureMemo, Qt::Key_Return);  // Enter in the memo moves on
    });
    OnPage<TEmailSettingsServerWizardForm>(*runner, kServer, [](auto& p) {
        EXPECT_EQ(p.SMTPPortEdit->Text(), QStringLiteral("587"));
        p.SMTPHostEdit->SetText(QStringLiteral("mail.example.org"));
        p.SMTPUsernameEdit->SetText(QStringLiteral("desk"));
        // Unchecking the box disables the username edit but keeps its text; the saved result has
        // AuthType false.
        p.SMTPUsernameCheckBox->SetChecked(false);
        EXPECT_FALSE(p.SMTPUsernameEdit->Enabled());
        EXPECT_EQ(p.SMTPUsernameEdit->Text(), QStringLiteral("desk"));
        // 2525 replaces the preset 587 and is what gets saved.
        p.SMTPPortEdit->SetText(QStringLiteral("2525"));
        p.NextButton->Click();
    });
    OnPage<TEmailSettingsMessagesWizardForm>(*runner, kMessages, [](auto& p) {
        // With the own client, the caption names the reply-to address, with three spaces after
        // "BCC", and the box is enabled.
        EXPECT_EQ(p.BCCSenderCheckBox->Caption(), QStringLiteral("BCC   replies@example.org"));
        EXPECT_TRUE(p.BCCSenderCheckBox->Enabled());
        // Going back must not lose the server page's edits, which the next handler checks.
        p.PrevButton->Click();
    });
    OnPage<TEmailSettingsServerWizardForm>(*runner, kServer, [](auto& p) {
        EXPECT_EQ(p.SMTPHostEdit->Text(), QStringLiteral("mail.example.org"));  // kept while moving back and forth
        p.NextButton->Click();
    });
    OnPage<TEmailSettingsMessagesWizardForm>(*runner, kMessages, [](auto& p) {
        p.DefaultSubjectEdit->SetText(QStringLiteral("Your booking"));
        p.BCCSenderCheckBox->SetChecked(true);
        p.NextButton->Click();
    });
    OnPage<TEmailSettingsTestWizardForm>(*runner, kTest, [](auto& p) {
        // On the last page Next is captioned Finish, and clicking it ends the wizard with success.
        EXPECT_EQ(p.NextButton->Caption(), QStringLiteral("Finish"));
        EXPECT_EQ(p.SendButton->Caption(), QStringLiteral("Send To: replies@example.org"));
        p.SendButton->Click();
        p.NextButton->Click();
    });
    sending.InternetConnected = [] { return false; };  // the test button reaches SendTestMessage

    // True because the wizard ended through Finish; the cancel test shows false.
    ASSERT_TRUE(sending.RunEmailSettingsWizard());
    // Zero pending means every queued page handler was used.
    EXPECT_EQ(runner->PendingCount(), 0);
    // The only message is the one from Send while offline, so nothing was sent.
    EXPECT_EQ(
        testing_env::Messages().Texts(),
        std::vector<QString>{QStringLiteral("Could not connected to the Internet. No test message has been sent.")});
    // The own client was chosen, so MAPI is switched off.
    EXPECT_FALSE(userSettings.UseMAPI);
    const TEMailSettings& s = userSettings.EMailSettings;
    EXPECT_EQ(s.SenderName, QStringLiteral("Front Desk"));
    EXPECT_EQ(s.Signature, QStringLiteral("Town Hall"));
    EXPECT_EQ(s.Host, QStringLiteral("mail.example.org"));
    EXPECT_EQ(s.Port, 2525);
    EXPECT_FALSE(s.AuthType);
    EXPECT_EQ(s.Subject, QStringLiteral("Your booking"));
    EXPECT_TRUE(s.BCCSender);

    // Round trip: the settings are saved under the history's key and loaded into a fresh object,
    // which must show the wizard's host, port and client choice.
    TApplicationVersionHistory history;
    history.Keys() << QStringLiteral("\\Software\\Test\\7.0");
    userSettings.SaveUserSettings(history, QString());
    TUserSettings loaded;
    loaded.LoadUserSettings(history);
    EXPECT_EQ(loaded.EMailSettings.Host, QStringLiteral("mail.example.org"));
    EXPECT_EQ(loaded.EMailSettings.Port, 2525);
    EXPECT_FALSE(loaded.UseMAPI);
}

// The settings start on the own client with a host, address and sender BCC, to show that MAPI
// clears the sender BCC but leaves the host.
TEST_F(EmailSettingsWizard, MapiSkipsIdentityAndServerAndTakesOnlyTheMessageDefaults) {
    userSettings.UseMAPI = false;
    TEMailSettings& s = userSettings.EMailSettings;
    s.Host = QStringLiteral("mail.example.org");
    s.SenderAddress = QStringLiteral("desk@example.org");
    s.BCCSender = true;
    OnPage<TEmailSettingsClientWizardForm>(*runner, kClient, [](auto& p) {
        p.MapiRadioButton->SetChecked(true);
        p.NextButton->Click();
    });
    OnPage<TEmailSettingsMessagesWizardForm>(*runner, kMessages, [](auto& p) {
        // Under MAPI the sender copy is unchecked, disabled and captioned only "BCC", even though
        // BCCSender was preset to true.
        EXPECT_FALSE(p.BCCSenderCheckBox->Checked());
        EXPECT_FALSE(p.BCCSenderCheckBox->Enabled());
        EXPECT_EQ(p.BCCSenderCheckBox->Caption(), QStringLiteral("BCC"));
        p.PrevButton->Click();
    });
    // Prev from the messages page goes straight back to the client page, since identity and server
    // were skipped.
    OnPage<TEmailSettingsClientWizardForm>(*runner, kClient, [](auto& p) { p.NextButton->Click(); });
    OnPage<TEmailSettingsMessagesWizardForm>(*runner, kMessages, [](auto& p) {
        p.DefaultSubjectEdit->SetText(QStringLiteral("Booking"));
        p.BCCOtherCheckBox->SetChecked(true);
        p.BCCOtherAddressEdit->SetText(QStringLiteral("archive@example.org"));
        p.NextButton->Click();
    });
    OnPage<TEmailSettingsTestWizardForm>(*runner, kTest, [](auto& p) {
        EXPECT_EQ(p.InfoMemo->Text(), QStringLiteral("Click the send button below to send a test message using the "
                                                     "default mapi mail client."));
        p.SendButton->Click();
        p.NextButton->Click();
    });
    // The test message goes to the mail program without a recipient: the mail program asks for one.
    testing_env::TempDesktop desktop;
    desktop.InstallXdgEmail(0);
    // Marked installed so the MAPI test send is attempted; the recorded arguments carry the
    // subject and body but no recipient.
    sending.DvMapiConnection.SimpleMapiInstalled = true;

    ASSERT_TRUE(sending.RunEmailSettingsWizard());
    // Identity and server never run on this path.
    EXPECT_EQ(runner->Runs(), (std::vector<QString>{kClient, kMessages, kClient, kMessages, kTest}));
    EXPECT_EQ(desktop.XdgEmailArguments(),
              (QStringList{"--utf8", "--subject", "Booking", "--body", "Test message - please ignore"}));
    EXPECT_TRUE(userSettings.UseMAPI);
    EXPECT_EQ(s.Subject, QStringLiteral("Booking"));
    // The page's unchecked, disabled box overrides the preset sender BCC when saved.
    EXPECT_FALSE(s.BCCSender);
    EXPECT_TRUE(s.BCCOther);
    EXPECT_EQ(s.BCCOtherAddress, QStringLiteral("archive@example.org"));
    EXPECT_EQ(s.Host, QStringLiteral("mail.example.org"));  // the rest stays
}

// Two runs in one test: a cancelled one, then one with a port that is not a number.
TEST_F(EmailSettingsWizard, CancelLeavesTheSettingsAndAPortThatIsNoNumberGivesTheTestPagesOwn) {
    userSettings.EMailSettings.Port = 587;
    OnPage<TEmailSettingsClientWizardForm>(*runner, kClient, [](auto& p) {
        p.RanvelRadioButton->SetChecked(true);
        p.NextButton->Click();
    });
    OnPage<TEmailSettingsIdentityWizardForm>(*runner, kIdentity, [](auto& p) { p.CancelButton->Click(); });
    // Cancel makes the run return false and keeps MAPI, the default, and the preset port 587.
    EXPECT_FALSE(sending.RunEmailSettingsWizard());
    EXPECT_TRUE(userSettings.UseMAPI);
    EXPECT_EQ(userSettings.EMailSettings.Port, 587);

    // A port that is no whole number is dropped: the test page's own record keeps 25 from its creation.
    OnPage<TEmailSettingsClientWizardForm>(*runner, kClient, [](auto& p) {
        p.RanvelRadioButton->SetChecked(true);
        p.NextButton->Click();
    });
    OnPage<TEmailSettingsIdentityWizardForm>(*runner, kIdentity, [](auto& p) {
        p.SenderAddressEdit->SetText(QStringLiteral("desk@example.org"));
        p.NextButton->Click();
    });
    OnPage<TEmailSettingsServerWizardForm>(*runner, kServer, [](auto& p) {
        p.SMTPHostEdit->SetText(QStringLiteral("mail.example.org"));
        p.SMTPPortEdit->SetText(QStringLiteral("25x"));
        p.NextButton->Click();
    });
    // The last two pages are answered with Next without running any action on them.
    runner->Answer(kMessages, mrNext);
    runner->Answer(kTest, mrNext);
    ASSERT_TRUE(sending.RunEmailSettingsWizard());
    // Not 587 from the user's settings: with "25x" dropped, the saved port is the 25 from the test
    // page's own record.
    EXPECT_EQ(userSettings.EMailSettings.Port, 25);
    EXPECT_EQ(userSettings.EMailSettings.SenderAddress, QStringLiteral("desk@example.org"));
}
