// Deleting bookings: the question, the rows and History rows it removes and writes, groups and refusals.
#include "BookingCommandsFixture.h"
#include "data/module/SQLDataModule.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace booking_test;

namespace {

// Replaces the commands' two group hooks with stubs that record each call in calls and answer from
// the fields below, so a test sets the group answer, the list's choice and whether the list is
// cancelled before it calls DeleteBookings.
class BookingDeleteTest : public BookingCommandsTest {
protected:
    // The group question and the group list answer from these; each call is recorded.
    booking::GroupAnswer groupAnswer = booking::GroupAnswer::No;
    // The booking ids the list stub hands back through its ids parameter, in this order; an empty
    // list still counts as a confirmed choice unless listCancelled is set.
    QList<int> chosen;
    // When true the list stub returns false, as a cancelled list window would.
    bool listCancelled = false;

    void SetUp() override {
        BookingCommandsTest::SetUp();
        // Records "ShowGroupForm caption: text", so the tests can compare the exact wording of the
        // group question, and answers groupAnswer.
        commands->Hooks.ShowGroupForm = [this](const QString& caption, const QString& text) {
            calls.push_back(QStringLiteral("ShowGroupForm ") + caption + QStringLiteral(": ") + text);
            return groupAnswer;
        };
        // Records the group id and the current booking id; the two unnamed flags are ignored. The
        // stub overwrites ids with chosen and returns the negation of listCancelled.
        commands->Hooks.GroupBookingForm = [this](int group, int booking, bool, QList<int>& ids, bool&) {
            calls.push_back(QStringLiteral("GroupBookingForm %1 %2").arg(group).arg(booking));
            ids = chosen;
            return !listCancelled;
        };
    }

    // The bookings left in the file, in ascending id order, one text per row.
    QStringList BookingIds() { return Rows(QStringLiteral("SELECT BookingId FROM Bookings ORDER BY BookingId")); }
};

// Each case is positioned first because DeleteBookingQuestion reads the row the Bookings table
// stands on; lines are separated by "\r".
TEST_F(BookingDeleteTest, TheQuestionNamesTheBookingClientAndTimes) {
    Add({1001});
    // Booking 1002 runs from 22:00 past midnight to 1:15 the next day, so its question writes the
    // end with its own date, while 1001, inside one day, writes only the end time.
    Add({1002, 1, QStringLiteral("NULL"), QStringLiteral("#1/5/2026 22:00#"), QStringLiteral("#1/6/2026 1:15#"),
         QStringLiteral("Jones")});
    const struct {
        int id;
        QString question;
    } cases[] = {
        {1001, "Delete booking 1001\r\rClient: Smith\rJan 5 2026 9:00 am - 10:30 am\r"},
        {1002, "Delete booking 1002\r\rClient: Jones\rJan 5 2026 10:00 pm - Jan 6 2026 1:15 am\r"},
    };
    for (const auto& c : cases) {
        Position(c.id);
        EXPECT_EQ(booking::DeleteBookingQuestion(data.BookingsTable, data.GetTimeFormat()), c.question);
    }
}

TEST_F(BookingDeleteTest, TheQuestionsTimesFollowTheTwentyFourHourSetting) {
    Add({1001});
    Position(1001);
    // GetTimeFormat follows DisplayAs24Hour, so the same booking's 9:00 am and 10:30 am become
    // 09:00 and 10:30.
    data.DisplayAs24Hour = true;
    EXPECT_EQ(booking::DeleteBookingQuestion(data.BookingsTable, data.GetTimeFormat()),
              "Delete booking 1001\r\rClient: Smith\rJan 5 2026 09:00 - 10:30\r");
}

TEST_F(BookingDeleteTest, OkRemovesTheBookingAndItsTaskWithTheirHistoryRows) {
    Add({1001});
    Add({1002});
    const int taskId = AddTask(1001);
    Position(1001);
    // No answer is queued, unlike in the Cancel test, so the confirmation does not stop the
    // delete.
    EXPECT_TRUE(commands->DeleteBookings());
    ASSERT_EQ(testing_env::Messages().Requests().size(), 1u);
    const rtl::MessageRequest& question = testing_env::Messages().Requests()[0];
    EXPECT_EQ(question.text, QStringLiteral("Delete booking 1001\r\rClient: Smith\rJan 5 2026 9:00 am - 10:30 am\r"));
    EXPECT_EQ(question.type, mtConfirmation);
    EXPECT_EQ(question.buttons, TMsgDlgButtons({mbOK, mbCancel}));

    EXPECT_EQ(BookingIds(), QStringList{"1002"});
    EXPECT_TRUE(Rows(QStringLiteral("SELECT TaskId FROM Tasks")).isEmpty());
    // History rows read HistoryCode|BookingId|TaskId|GroupBookingId|Userid|Description: code 3 for
    // the booking, then code 9 for its task, which carries the TaskId and a null BookingId.
    EXPECT_EQ(History(), QStringList({QStringLiteral("3|1001|<null>|<null>|jsmith|"),
                                      QStringLiteral("9|<null>|%1|<null>|jsmith|").arg(taskId)}));
    // LastAction and Changed are what the caller reads to learn that something was deleted.
    EXPECT_EQ(commands->LastAction, data::HistoryCode::BookingDeleted);
    EXPECT_TRUE(commands->Changed);
}

// The commands read their booking by its id: where the data module's Bookings table stands (another window's row)
// does not choose what they delete, nor what the question names.
TEST_F(BookingDeleteTest, TheBookingGivenIsDeletedWhereverTheSharedBookingsTableStands) {
    Add({1001});
    Add({1002, 1, QStringLiteral("NULL"), QStringLiteral("#1/6/2026 9:00#"), QStringLiteral("#1/6/2026 10:00#"),
         QStringLiteral("Jones")});
    Position(1001);
    // Moves the shared table to 1002 after Position gave the commands 1001; the question and the
    // delete still concern 1001.
    ASSERT_TRUE(data.BookingsTable.Locate(QStringLiteral("BookingId"), 1002));
    EXPECT_TRUE(commands->DeleteBookings());
    EXPECT_EQ(Shown(), std::vector<QString>{"Delete booking 1001\r\rClient: Smith\rJan 5 2026 9:00 am - 10:30 am\r"});
    EXPECT_EQ(BookingIds(), QStringList{"1002"});
}

TEST_F(BookingDeleteTest, CancelKeepsEverything) {
    Add({1001});
    AddTask(1001);
    Position(1001);
    // The queued Cancel answers the confirmation, so nothing is written and LastAction stays
    // unset.
    testing_env::Messages().QueueAnswer(mrCancel);
    EXPECT_FALSE(commands->DeleteBookings());
    EXPECT_EQ(BookingIds(), QStringList{"1001"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM Tasks")), QStringList{"1"});
    EXPECT_TRUE(History().isEmpty());
    EXPECT_EQ(commands->LastAction, std::nullopt);
    EXPECT_FALSE(commands->Changed);
}

TEST_F(BookingDeleteTest, NoToTheGroupQuestionDeletesOnlyTheCurrentBooking) {
    // All three rows share GroupBookingId 1001, so the current booking 1002 is one of a group of
    // three.
    for (const int id : {1001, 1002, 1003}) Add({id, 1, QStringLiteral("1001")});
    Position(1002);
    groupAnswer = booking::GroupAnswer::No;
    EXPECT_TRUE(commands->DeleteBookings());
    EXPECT_EQ(calls, std::vector<QString>{"ShowGroupForm Delete booking: This booking belongs to a group booking. Do "
                                          "you want to delete any of the group bookings?"});
    // After No the ordinary confirmation is still shown once, and only booking 1002 goes.
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_EQ(BookingIds(), QStringList({"1001", "1003"}));
    EXPECT_EQ(History(), QStringList{"3|1002|<null>|<null>|jsmith|"});
}

TEST_F(BookingDeleteTest, YesLetsTheListChooseAndAnEmptyChoiceStillCountsAsADelete) {
    for (const int id : {1001, 1002, 1003, 1004}) Add({id, 1, QStringLiteral("1001")});
    Position(1002);
    // With Yes the list's choice stands in for the confirmation: no message is shown, and the
    // current booking 1002 stays because it is not chosen.
    groupAnswer = booking::GroupAnswer::Yes;
    chosen = {1003, 1001};
    EXPECT_TRUE(commands->DeleteBookings());
    EXPECT_EQ(calls.back(), QStringLiteral("GroupBookingForm 1001 1002"));
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(BookingIds(), QStringList({"1002", "1004"}));
    // The History rows follow the order of chosen, 1003 before 1001, not the order of the ids.
    EXPECT_EQ(History(), QStringList({"3|1003|<null>|<null>|jsmith|", "3|1001|<null>|<null>|jsmith|"}));

    chosen.clear();
    // Cleared first so that the next call is seen to set it again even though nothing is deleted.
    commands->Changed = false;
    EXPECT_TRUE(commands->DeleteBookings());
    EXPECT_EQ(BookingIds(), QStringList({"1002", "1004"}));
    EXPECT_EQ(commands->LastAction, data::HistoryCode::BookingDeleted);
    EXPECT_TRUE(commands->Changed);

    // A cancelled list makes DeleteBookings return false and leaves LastAction unset.
    listCancelled = true;
    EXPECT_FALSE(commands->DeleteBookings());
    EXPECT_EQ(commands->LastAction, std::nullopt);
}

TEST_F(BookingDeleteTest, AGroupOfOneNeverShowsTheListAndTheListViewOfOneBookingNeverAsksAboutTheGroup) {
    // Booking 1001 is the only member of its group, while 1002 and 1003 form a group of two.
    Add({1001, 1, QStringLiteral("1001")});
    Add({1002, 1, QStringLiteral("1002")});
    Add({1003, 1, QStringLiteral("1002")});
    Position(1001);
    groupAnswer = booking::GroupAnswer::Yes;
    EXPECT_TRUE(commands->DeleteBookings());
    // Only one hook call is recorded and the ordinary question follows, so the Yes answer brings
    // no group list for a group of one.
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(Shown().front().startsWith(QStringLiteral("Delete booking 1001\r\rClient: Smith")));

    calls.clear();
    // With SingleBookingMode set, 1003 is deleted although it shares its group with 1002, and no
    // hook is called.
    commands->SingleBookingMode = true;
    Position(1003);
    EXPECT_TRUE(commands->DeleteBookings());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(BookingIds(), QStringList{"1002"});
}

TEST_F(BookingDeleteTest, RefusalsLeaveTheDataAsItWas) {
    Add({1001});
    Add({1002});
    // Trans marks 1002 as a transaction booking, the first of three refusals checked in turn.
    Execute(QStringLiteral("UPDATE Bookings SET Trans = True WHERE BookingId = 1002"));

    Position(1002);
    EXPECT_FALSE(commands->DeleteBookings());
    EXPECT_EQ(Shown(), std::vector<QString>{"Booking Id 1002 is a transaction booking and can not be modified."});

    testing_env::Messages().Clear();
    // A blank user id is refused before anything is asked.
    data.UserId.clear();
    Position(1001);
    EXPECT_FALSE(commands->DeleteBookings());
    EXPECT_EQ(Shown(), std::vector<QString>{"User identification is blank. The booking cannot be updated."});

    testing_env::Messages().Clear();
    data.UserId = QStringLiteral("jsmith");
    Execute(QStringLiteral("UPDATE RanvelGlobal SET BookingOwnerOnlyModify = True"));
    Execute(QStringLiteral("UPDATE Bookings SET Owner = \"someone\" WHERE BookingId = 1001"));
    // The owner was changed by direct SQL, so the table is requeried before Position locates the
    // row.
    data.BookingsTable.Requery();
    Position(1001);
    EXPECT_FALSE(commands->DeleteBookings());
    EXPECT_EQ(Shown(), std::vector<QString>{data::PermissionRefusal("You are not allowed to delete this booking")});

    // None of the three refusals removed a row or wrote History.
    EXPECT_EQ(BookingIds(), QStringList({"1001", "1002"}));
    EXPECT_TRUE(History().isEmpty());
}

TEST_F(BookingDeleteTest, ATaskTheUserMayNotDeleteKeepsItsBookingWhileTheOthersGo) {
    for (const int id : {1001, 1002}) Add({id, 1, QStringLiteral("1001")});
    // The task belongs to another user, and TaskOwnerOnlyModify then forbids deleting it.
    const int taskId = AddTask(1001, QStringLiteral("someone"));
    Execute(QStringLiteral("UPDATE RanvelGlobal SET TaskOwnerOnlyModify = True"));
    Position(1002);
    groupAnswer = booking::GroupAnswer::Yes;
    chosen = {1001, 1002};
    // The call still succeeds: 1001 is kept with its task and the message, while 1002 is deleted
    // on its own.
    EXPECT_TRUE(commands->DeleteBookings());
    EXPECT_EQ(Shown(), std::vector<QString>{QStringLiteral("Booking Id: 1001 not deleted. You do not have sufficient "
                                                           "authorization to delete its associated task id: .%1")
                                                .arg(taskId)});
    EXPECT_EQ(BookingIds(), QStringList{"1001"});
    EXPECT_EQ(History(), QStringList{"3|1002|<null>|<null>|jsmith|"});
}

}  // namespace

namespace {

// A booking goes with its History row, its task and the task's History row, or nothing goes, whichever statement
// or file operation fails.
TEST_F(BookingDeleteTest, ABookingIsDeletedWithItsTaskAndHistoryWholeOrNotAtAll) {
    Add({1001});
    AddTask(1001);
    // setUp only positions on 1001, because ExpectWholeOrNothing reconnects a fresh copy before
    // each run; the fixture's hooks and queued answers carry over.
    ExpectWholeOrNothing([this] { Position(1001); }, [this] { commands->DeleteBookings(); });
}

// The chosen bookings of a group, each with its task and History rows, go together or not at all: a failure at
// any statement (as a kill at any point) never leaves part of the choice deleted.
TEST_F(BookingDeleteTest, TheChosenBookingsOfAGroupAreDeletedAllOrNone) {
    // Three group members with a task on 1002, all chosen: the fault loop checks that the file
    // ends with all three gone with their task and History rows, or with none of them gone.
    for (const int id : {1001, 1002, 1003}) Add({id, 1, QStringLiteral("1001")});
    AddTask(1002);
    groupAnswer = booking::GroupAnswer::Yes;
    // Set once outside setUp, as the fields keep their values over each run of the fault loop.
    chosen = {1001, 1002, 1003};
    ExpectWholeOrNothing([this] { Position(1001); }, [this] { commands->DeleteBookings(); });
}

}  // namespace
