// The data module's maintenance services on an open database: administrator rights, the roster and the title.
#include "data/support/DataFixture.h"
#include "data/support/ScriptedDataWindows.h"

#include "data/module/DataModule.h"
#include "data/module/DatabaseCompaction.h"
#include "platform/rtl/SystemFacts.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace data_test;

namespace {

// A protected database of the current schema, opened through its password file (no administrator rights).
class OpenThroughPasswordFile : public testing::Test {
protected:
    // Compacting with a new password turns the freshly created file into a protected one, and the
    // password file written next lets ConnectDatabase open it without a prompt, which is why
    // administrator mode is still off after the open.
    void SetUp() override {
        ASSERT_TRUE(TData().CreateDatabase(DbPath(), false));
        ASSERT_EQ(data::CompactDatabaseFile(
                      {.FileName = DbPath(), .NewPassword = QStringLiteral("Secret"), .KeepBackup = false})
                      .Result,
                  data::CompactResult::Compacted);
        TData::WritePasswordFile(TData::PasswordFileName(DbPath()), QStringLiteral("Secret"));
        ASSERT_TRUE(data.ConnectDatabase(DbPath(), {}));
        ASSERT_FALSE(data.AdministratorMode);
    }

    ScriptedDataWindows windows;
    TData data;
};

}  // namespace

// The first typed password differs only in case and is refused, so the check is case-sensitive;
// the second is accepted.
TEST_F(OpenThroughPasswordFile, AdministratorActionsAskForTheExactPasswordOnce) {
    windows.TypePassword(QStringLiteral("SECRET"));
    windows.TypePassword(QStringLiteral("Secret"));
    EXPECT_TRUE(data.CheckAdministrator());
    EXPECT_TRUE(data.AdministratorMode);
    // The one message is the refusal of "SECRET"; the accepted password adds none.
    EXPECT_EQ(testing_env::Messages().Texts().size(), 1u);
    EXPECT_TRUE(data.CheckAdministrator());
    // Both window runs belong to the first check, so the second check, with administrator mode
    // already on, asks for nothing.
    EXPECT_EQ(windows.Runs.size(), 2u);
}

// Cancelling the prompt refuses without a message; once ReadOnlyAccess is set the check refuses
// without even showing the window, so Runs stays at the one cancelled run.
TEST_F(OpenThroughPasswordFile, CancelAndReadOnlyAccessRefuse) {
    windows.CancelPassword();
    EXPECT_FALSE(data.CheckAdministrator());
    data.ReadOnlyAccess = true;
    EXPECT_FALSE(data.CheckAdministrator());
    EXPECT_EQ(windows.Runs.size(), 1u);
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
}

TEST_F(OpenThroughPasswordFile, RosterAndTitle) {
    TStringList computers;
    data.GetConnectedComputers(computers);
    // The only connection to the file is this test's, so the roster holds just this computer's
    // name.
    EXPECT_EQ(computers.ToStringList(), QStringList{rtl::ComputerName()});
    EXPECT_EQ(data.GetDatabaseTitle(), QString());

    // Closed: nothing is connected.
    data.DisconnectDatabase();
    data.GetConnectedComputers(computers);
    EXPECT_EQ(computers.Count(), 0);
    // Both outputs start at 5, so a total of 0 shows the call wrote them rather than leaving them
    // as they were.
    qint64 size = 5;
    qint64 reclaimable = 5;
    data.GetReclaimableSpace(DbPath(), size, reclaimable);
    EXPECT_EQ(size + reclaimable, 0);
}
