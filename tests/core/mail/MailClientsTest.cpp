// The mail-client facts: the default mailto handler from the desktop's configuration, and xdg-email.
#include "core/mail/DvMapi.h"

#include "support/TempDesktop.h"

#include <gtest/gtest.h>

// An empty temporary desktop has no xdg-email, no applications and no default mail handler. Every
// detection flag stays false, the client list is empty and IsOutlookExpress also answers false.
TEST(MailClients, NothingConfiguredGivesNoClientAndNoMailProgram) {
    testing_env::TempDesktop desktop;
    TDvMapiConnection mapi;
    EXPECT_FALSE(mapi.SimpleMapiInstalled);
    EXPECT_FALSE(mapi.ExtendedMapiInstalled);
    EXPECT_FALSE(mapi.DefaultClientFound);
    EXPECT_EQ(mapi.DefaultClient, QString());
    EXPECT_TRUE(mapi.MailClients.isEmpty());
    EXPECT_FALSE(mapi.IsOutlookExpress());
}

TEST(MailClients, TheDefaultMailtoHandlerIsTheDefaultClient) {
    testing_env::TempDesktop desktop;
    // Installing the recording xdg-email with exit code 0 is what turns SimpleMapiInstalled true
    // here; in the test above it was absent and the flag was false.
    desktop.InstallXdgEmail(0);
    // The viewer declares only image/png, so it stays out of MailClients. Only the two entries
    // naming x-scheme-handler/mailto are listed, with or without a trailing semicolon.
    desktop.AddApplication(QStringLiteral("viewer.desktop"), QStringLiteral("Viewer"), QStringLiteral("image/png;"));
    desktop.AddApplication(QStringLiteral("mailer.desktop"), QStringLiteral("Outlook Express"),
                           QStringLiteral("text/plain;x-scheme-handler/mailto;"), true);
    desktop.AddApplication(QStringLiteral("post.desktop"), QStringLiteral("Post Office"),
                           QStringLiteral("x-scheme-handler/mailto"));
    // The first listed handler is not installed; the next one is taken.
    desktop.SetDefaultMail(QStringLiteral("missing.desktop;mailer.desktop;"));

    TDvMapiConnection mapi;
    EXPECT_TRUE(mapi.SimpleMapiInstalled);
    // MailClients holds display names, not desktop file names, in the order the applications were
    // added.
    EXPECT_EQ(mapi.MailClients, (QStringList{QStringLiteral("Outlook Express"), QStringLiteral("Post Office")}));
    EXPECT_TRUE(mapi.DefaultClientFound);
    EXPECT_EQ(mapi.DefaultClient, QStringLiteral("Outlook Express"));
    // The default client's display name is "Outlook Express", and IsOutlookExpress answers true
    // for it.
    EXPECT_TRUE(mapi.IsOutlookExpress());
}

// Being named as the default is not enough: the application must also declare the mailto handler.
// Otherwise DefaultClientFound stays false and DefaultClient empty.
TEST(MailClients, ADefaultThatDoesNotHandleMailIsNoClient) {
    testing_env::TempDesktop desktop;
    desktop.AddApplication(QStringLiteral("viewer.desktop"), QStringLiteral("Viewer"), QStringLiteral("image/png;"));
    desktop.SetDefaultMail(QStringLiteral("viewer.desktop"));
    TDvMapiConnection mapi;
    EXPECT_FALSE(mapi.DefaultClientFound);
    EXPECT_EQ(mapi.DefaultClient, QString());
}

TEST(MailClients, WhatIsMissingForAMailProgramIsNamedWithWhatToInstall) {
    TDvMapiConnection mapi;
    // The text depends only on the two flags, so one connection is reused and the flags are set
    // directly instead of building a desktop per case.
    const struct {
        bool xdgEmail;
        bool client;
        const char* missing;
    } cases[] = {
        {false, false, "No e-mail program is set up on this computer. Install the xdg-utils package"},
        {false, true, "Messages cannot be handed to the mail program: xdg-email is missing."},
        {true, false, "No default e-mail program is set up on this computer. Install a mail program"},
        {true, true, ""},
    };
    for (const auto& c : cases) {
        mapi.SimpleMapiInstalled = c.xdgEmail;
        mapi.DefaultClientFound = c.client;
        const QString missing = mapi.MissingMailProgram();
        // Only the start of each expected text is checked, so the message may go on after it. A
        // case with an empty text requires an empty result.
        if (*c.missing) EXPECT_TRUE(missing.startsWith(QLatin1String(c.missing))) << missing.toStdString();
        else EXPECT_TRUE(missing.isEmpty()) << missing.toStdString();
    }
}
