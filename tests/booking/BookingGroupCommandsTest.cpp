// Attaching a booking to a group and detaching it: the group ids written, the checks of the entered id, no History.
#include "BookingCommandsFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace booking_test;

namespace {

// Counts membership-change notices and records each save request, whose answer a test can switch
// to Cancelled to make the commands stop before asking anything.
class BookingGroupCommandsTest : public BookingCommandsTest {
protected:
    int membershipChanges = 0;
    booking::ProceedAnswer saveAnswer = booking::ProceedAnswer::Unchanged;

    void SetUp() override {
        BookingCommandsTest::SetUp();
        commands->Hooks.GroupMembershipChanged = [this] { ++membershipChanges; };
        // The flag is written into calls as 0 or 1, so the first test can check which kind of save
        // was asked for.
        commands->Hooks.SaveBeforeProceeding = [this](bool onlyExisting) {
            calls.push_back(QStringLiteral("SaveBeforeProceeding %1").arg(onlyExisting));
            return saveAnswer;
        };
        // Bookings 1001 and 2001 start without a group; 3001 and 3002 share group 3000.
        Add({1001});
        Add({2001});
        Add({3001, 1, QStringLiteral("3000")});
        Add({3002, 1, QStringLiteral("3000")});
    }

    // Attaches the current booking with the text typed into the input box.
    void AttachWith(const QString& typed) {
        // Answers the next request, the input box, with OK and this text.
        testing_env::Messages().QueueAnswer(mrOk, typed);
        commands->AttachItemClick();
    }
};

TEST_F(BookingGroupCommandsTest, AttachingToAnUngroupedBookingMakesItTheHeadOfANewGroup) {
    Position(1001);
    // The padded id is still taken as 2001: both bookings get group 2001, so 2001 heads the new
    // group, the box starts empty, and one message is shown.
    AttachWith(QStringLiteral(" 2001 "));
    EXPECT_EQ(calls, std::vector<QString>{"SaveBeforeProceeding 0"});
    const rtl::MessageRequest& input = testing_env::Messages().Requests().at(0);
    EXPECT_EQ(input.kind, rtl::MessageRequest::Kind::Input);
    EXPECT_EQ(input.caption, QStringLiteral("Attach to Group Booking"));
    EXPECT_EQ(input.text, QStringLiteral("Enter Group Booking Id"));
    EXPECT_EQ(input.value, QString());
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_EQ(GroupIds(), QStringList({"1001|2001", "2001|2001", "3001|3000", "3002|3000"}));
    EXPECT_TRUE(History().isEmpty());
    EXPECT_EQ(membershipChanges, 1);
    EXPECT_EQ(commands->BookingId, 1001);
}

TEST_F(BookingGroupCommandsTest, AttachingByAGroupOrAMemberJoinsThatGroup) {
    for (const QString& typed : {QStringLiteral("3000"), QStringLiteral("3002")}) {
        // Each pass first ungroups 1001 again and requeries, so the commands see the change made
        // behind them and both typed ids start from the same rows.
        Execute(QStringLiteral("UPDATE Bookings SET GroupBookingId = NULL WHERE BookingId = 1001"));
        data.BookingsTable.Requery();
        Position(1001);
        AttachWith(typed);
        EXPECT_EQ(GroupIds(), QStringList({"1001|3000", "2001|<null>", "3001|3000", "3002|3000"}))
            << typed.toStdString();
    }
}

TEST_F(BookingGroupCommandsTest, AnEnteredIdThatIsNoBookingOrGroupChangesNothing) {
    Position(1001);
    const QStringList before = GroupIds();
    // 77 is neither a booking id nor a group id, so only the message appears.
    AttachWith(QStringLiteral("77"));
    EXPECT_EQ(Shown().back(), QStringLiteral("Group Booking Id 77 does not exist."));
    EXPECT_EQ(GroupIds(), before);
    EXPECT_TRUE(History().isEmpty());
}

// Blank, non-numeric, statement-like and non-positive texts are each refused with a message that
// quotes them, and the group ids stay as they were.
TEST_F(BookingGroupCommandsTest, TypedTextIsCheckedAndNeverReachesAStatement) {
    const struct {
        QString typed;
        QString message;
    } cases[] = {
        {"   ", "Group Booking Id must not be blank."},
        {"abc", "\"abc\" is not an integer."},
        {"2001 or 1=1", "\"2001 or 1=1\" is not an integer."},
        {"2001; DELETE FROM Bookings", "\"2001; DELETE FROM Bookings\" is not an integer."},
        {"0", "Group Booking Id must be greater than 0."},
        {"-4", "Group Booking Id must be greater than 0."},
    };
    Position(1001);
    const QStringList before = GroupIds();
    for (const auto& c : cases) {
        // Clearing per case makes Shown().back() the message of this case alone.
        testing_env::Messages().Clear();
        AttachWith(c.typed);
        EXPECT_EQ(Shown().back(), c.message) << c.typed.toStdString();
    }
    EXPECT_EQ(GroupIds(), before);
    EXPECT_EQ(membershipChanges, 0);
}

TEST_F(BookingGroupCommandsTest, AGroupedBookingIsAskedBeforeItMovesAndCancelsStopEarly) {
    Position(3001);
    // Answering No to the question about 3001's current group ends the command before the input
    // box.
    testing_env::Messages().QueueAnswer(mrNo);
    commands->AttachItemClick();
    EXPECT_EQ(Shown(), std::vector<QString>{"This booking already belongs to Group Booking Id 3000. Do you want to "
                                            "remove it from existing group booking and attach to another?"});

    testing_env::Messages().Clear();
    testing_env::Messages().QueueAnswer(mrYes);
    // Yes is queued ahead of the OK for the input box, matching the order in which they are asked;
    // ungrouped 2001 becomes head and 3001 moves into its group while 3002 stays in 3000.
    AttachWith(QStringLiteral("2001"));
    EXPECT_EQ(GroupIds(), QStringList({"1001|<null>", "2001|2001", "3001|2001", "3002|3000"}));

    // With the save cancelled, neither attach nor detach shows a message or writes anything.
    saveAnswer = booking::ProceedAnswer::Cancelled;
    testing_env::Messages().Clear();
    Position(1001);
    commands->AttachItemClick();
    commands->DetachItemClick();
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(GroupIds(), QStringList({"1001|<null>", "2001|2001", "3001|2001", "3002|3000"}));
}

TEST_F(BookingGroupCommandsTest, DetachClearsTheGroupWithoutAHistoryRow) {
    Position(3002);
    testing_env::Messages().QueueAnswer(mrYes);
    commands->DetachItemClick();
    // The expected text is spelled exactly as the command shows it.
    EXPECT_EQ(Shown(), std::vector<QString>{"Are you sure you want to detatch this booking from Group Booking 3000"});
    EXPECT_EQ(GroupIds(), QStringList({"1001|<null>", "2001|<null>", "3001|3000", "3002|<null>"}));
    EXPECT_TRUE(History().isEmpty());
    EXPECT_EQ(membershipChanges, 1);

    Position(3001);
    // Answering No keeps 3001 in group 3000.
    testing_env::Messages().QueueAnswer(mrNo);
    commands->DetachItemClick();
    EXPECT_EQ(GroupIds().at(2), QStringLiteral("3001|3000"));
}

TEST_F(BookingGroupCommandsTest, ABookingThatVanishedMeanwhileIsReported) {
    Position(1001);
    // The save step deletes 1001 behind the commands, so detaching finds its row gone and reports
    // it instead of writing.
    commands->Hooks.SaveBeforeProceeding = [this](bool) {
        Execute(QStringLiteral("DELETE FROM Bookings WHERE BookingId = 1001"));
        return booking::ProceedAnswer::Unchanged;
    };
    testing_env::Messages().QueueAnswer(mrYes);
    commands->DetachItemClick();
    EXPECT_EQ(Shown().back(), QStringLiteral("Error - BookingId 1001 no longer exists."));
    EXPECT_EQ(GroupIds(), QStringList({"2001|<null>", "3001|3000", "3002|3000"}));
}

}  // namespace

namespace {

// Attaching to an ungrouped booking writes both group ids or neither, whichever statement fails.
TEST_F(BookingGroupCommandsTest, AttachingWritesBothGroupIdsOrNeither) {
    // The first callable positions on 1001 and queues the answer 2001; the second runs the attach
    // whose two group-id writes the helper checks.
    ExpectWholeOrNothing(
        [this] {
            Position(1001);
            testing_env::Messages().Clear();
            testing_env::Messages().QueueAnswer(mrOk, QStringLiteral("2001"));
        },
        [this] { commands->AttachItemClick(); });
}

}  // namespace
