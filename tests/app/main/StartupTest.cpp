// The database the program opens at start, and the message for a missing one.
#include "app/main/Startup.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// Table of argument lists, the open-most-recent setting and the most recent database name. A first
// argument of "/s" or "/S" skips the settings save and opens nothing. Any other first argument is
// opened with the specified message, and later arguments are ignored. With no arguments, the most
// recent name is used only when the setting is on, and an empty name still gives the recent
// message.
TEST(Startup, TheFirstArgumentOrTheMostRecentDatabaseIsChosen) {
    struct Case {
        const char* what;
        QStringList arguments;
        bool openMostRecent;
        QString mru;
        QString file, message;
        bool skip;
    };
    const QString recent = QStringLiteral("Opening most recent database...");
    const QString specified = QStringLiteral("Opening specified database...");
    const Case cases[] = {
        {"/s", {"/s"}, true, "/m.tvd", "", "", true},
        {"/S", {"/S", "/a.tvd"}, true, "/m.tvd", "", "", true},
        {"argument", {"/a.tvd"}, true, "/m.tvd", "/a.tvd", specified, false},
        {"second argument ignored", {"/a.tvd", "/s"}, false, "", "/a.tvd", specified, false},
        {"most recent", {}, true, "/m.tvd", "/m.tvd", recent, false},
        {"most recent off", {}, false, "/m.tvd", "", "", false},
        {"no most recent", {}, true, "", "", recent, false},
    };
    for (const Case& c : cases) {
        const TStartupChoice choice = ChooseStartupDatabase(c.arguments, c.openMostRecent, c.mru);
        EXPECT_EQ(choice.StartupFileName, c.file) << c.what;
        EXPECT_EQ(choice.StartupMessage, c.message) << c.what;
        EXPECT_EQ(choice.SkipSettingsSave, c.skip) << c.what;
    }
}

// The `open` callback records file, password and message in that order, so each call adds three
// entries.
TEST(Startup, AnExistingFileIsOpenedAndAMissingOneNamed) {
    QStringList opened;
    const auto open = [&](const QString& file, const QString& password, const QString& message) {
        opened << file << password << message;
    };
    // An empty file is enough, since only its existence is checked.
    const QString existing = testing_env::TempDir() + QStringLiteral("/here.tvd");
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    // An existing file is opened with an empty password and raises no message.
    OpenStartupDatabase(ChooseStartupDatabase({existing}, true, QString()), open);
    EXPECT_EQ(opened, (QStringList{existing, QString(), QStringLiteral("Opening specified database...")}));
    EXPECT_TRUE(testing_env::Messages().Texts().empty());

    // A name relative to the working folder opens by its full path; a missing one is named as typed.
    opened.clear();
    // The working folder is restored below so other tests see it unchanged.
    const QString started = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(testing_env::TempDir()));
    OpenStartupDatabase(ChooseStartupDatabase({QStringLiteral("here.tvd")}, true, QString()), open);
    OpenStartupDatabase(ChooseStartupDatabase({QStringLiteral("gone.tvd")}, true, QString()), open);
    QDir::setCurrent(started);
    EXPECT_EQ(opened, (QStringList{QFileInfo(existing).absoluteFilePath(), QString(),
                                   QStringLiteral("Opening specified database...")}));
    // A missing file named on the command line gets the same "most recent database" message, with
    // the name exactly as typed.
    EXPECT_EQ(testing_env::Messages().Texts(),
              std::vector<QString>{QStringLiteral("Could not find most recent database gone.tvd.")});
    testing_env::Messages().Clear();

    opened.clear();
    // Neither file exists, so nothing is opened and each one adds a message.
    OpenStartupDatabase(ChooseStartupDatabase({}, true, QStringLiteral("/no/such/file.tvd")), open);
    OpenStartupDatabase(ChooseStartupDatabase({QStringLiteral("/missing.tvd")}, true, QString()), open);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(testing_env::Messages().Texts(),
              (std::vector<QString>{QStringLiteral("Could not find most recent database /no/such/file.tvd."),
                                    QStringLiteral("Could not find most recent database /missing.tvd.")}));

    // Nothing to open: no message either.
    OpenStartupDatabase(ChooseStartupDatabase({}, true, QString()), open);
    // "/s" opens nothing even when the most recent file exists, and the message count stays at the
    // two from before.
    OpenStartupDatabase(ChooseStartupDatabase({QStringLiteral("/s")}, true, existing), open);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(testing_env::Messages().Texts().size(), 2u);
}
