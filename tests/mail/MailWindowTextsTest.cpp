// Every text of the e-mail windows is whole, at the pinned font and at a larger desktop font.
#include "mail/EmailDulvexInfoForm.h"
#include "mail/EmailSettingsPages.h"
#include "mail/EmailStatusForm.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Label.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <memory>

using testing_env::AtEachTestFont;
using testing_env::ExpectTextsWhole;

// Each page is checked as built and again after FormShow has filled in values such as a client
// name or sender, which lengthen its captions.
TEST(MailWindowTexts, WizardPagesAsDesignedAndAsShownAtEachFont) {
    AtEachTestFont([] {
        TEmailSettingsClientWizardForm client;
        ExpectTextsWhole(client);
        client.DefaultClient = QStringLiteral("Thunderbird Mail");
        client.FormShow();
        ExpectTextsWhole(client);

        TEmailSettingsIdentityWizardForm identity;
        ExpectTextsWhole(identity);
        TEmailSettingsServerWizardForm server;
        ExpectTextsWhole(server);

        TEmailSettingsMessagesWizardForm messages;
        ExpectTextsWhole(messages);
        // Turning on the sender copy together with a long sender text gives the longest BCC
        // caption.
        messages.SenderCopyAvailable = true;
        messages.SenderText = QStringLiteral("Front Desk <desk@example.org>");
        messages.FormShow();
        ExpectTextsWhole(messages);

        TEmailSettingsTestWizardForm test;
        ExpectTextsWhole(test);
        // The test page is checked both under MAPI and with the own client, since its info text
        // differs between the two.
        for (bool mapi : {true, false}) {
            test.UseMapi = mapi;
            test.DefaultClient = QStringLiteral("Thunderbird Mail");
            test.Settings.SenderName = QStringLiteral("Front Desk");
            test.Settings.SenderAddress = QStringLiteral("desk@example.org");
            test.FormShow();
            ExpectTextsWhole(test);
        }
    });
}

TEST(MailWindowTexts, SendStatusWithEachStepsTextAtEachFont) {
    AtEachTestFont([] {
        TEmailStatusForm status;
        ExpectTextsWhole(status);
        // One text per send step, including a long host name, since the label must fit each of
        // them.
        for (const QString& text : {QStringLiteral("Status: connect: contacting host mail.example-hosting.org..."),
                                    QStringLiteral("Status: mail: sending message..."),
                                    QStringLiteral("Status: Message sent successfully.")}) {
            status.StatusLabel->SetCaption(text);
            ExpectTextsWhole(status);
        }
    });
}

// The notice shown while the mail program starts: a borderless window of one panel, whole at each font, gone
// again after its time on the clock.
TEST(MailWindowTexts, TheMailProgramNoticeIsWholeAtEachFontAndClosesAfterItsTime) {
    AtEachTestFont([] {
        TEmailDulvexInfoForm notice;
        EXPECT_EQ(notice.Panel->Caption(), QStringLiteral("Launching user's default mail program"));
        // The notice has a fixed client size of 339 by 149.
        EXPECT_EQ(notice.ClientWidth(), 339);
        EXPECT_EQ(notice.ClientHeight(), 149);
        EXPECT_TRUE(notice.windowFlags().testFlag(Qt::FramelessWindowHint));
        ExpectTextsWhole(notice);
    });
    // With a fake clock installed, the notice's wait moves the clock instead of taking real time,
    // so the elapsed ticks can be checked exactly.
    const auto clock = std::make_shared<rtl::FakeClock>();
    const rtl::ScopedService<rtl::Clock> installed(rtl::ClockSlot(), clock);
    const quint32 before = GetTickCount();
    mail::ShowMailProgramNotice(nullptr);
    // The notice keeps the call busy for 1250 ticks of the clock.
    EXPECT_EQ(GetTickCount() - before, 1250u);
    // After the call, no visible notice window is left.
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible() && window->objectName() == QStringLiteral("EmailDulvexInfoForm"));
}
