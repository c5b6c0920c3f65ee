// Staged change sets: staging, undo, commit and rollback, History rows, and changes other users make meanwhile.
#include "data/bookings/BookingConflicts.h"
#include "data/bookings/History.h"
#include "data/support/BookingsFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace bookings_test;

namespace {

// Each test starts with one stored booking on resource 1, from 9:00 to 10:00 on day 5 with Client
// Smith, and stages its changes against that booking's id.
class TransTest : public BookingsTest {
protected:
    void SetUp() override {
        BookingsTest::SetUp();
        booking = db->Book(1, At(5, 9), At(5, 10));
    }

    // Stages a modification of the booking that moves its end, with its History row; answers the working id.
    int StageNewEnd(TDateTime end) {
        // Bookings and History have separate sets, begun together here and ended separately by
        // each test.
        db->bookingsTrans.BeginTrans();
        db->historyTrans.BeginTrans();
        EXPECT_TRUE(db->bookings.Locate(QStringLiteral("BookingId"), booking));
        // Staging the modify leaves the table on a working copy of the booking: a row flagged
        // Trans, with its own id. The new end is posted to that copy, so the stored booking keeps
        // 10:00 until the commit.
        const int index = db->bookingsTrans.AddOperation(kOpModify);
        db->bookings.FieldByName(QStringLiteral("BookingEnd")).SetAsDateTime(end);
        db->bookings.Post();
        // The History row is staged as well, flagged Trans until the history set commits; -1 for
        // the group booking is stored as null.
        data::AddHistoryRow(db->historyTrans, booking, -1, 2, QStringLiteral("me"), QStringLiteral("EndTime(...) "));
        // WorkingIds is indexed by the operation index that AddOperation returned.
        return db->bookingsTrans.WorkingIds[index];
    }

    int Count(const QString& where) {
        return db->Stored(QStringLiteral("SELECT Count(*) FROM Bookings WHERE ") + where).toInt();
    }
    // Dates come back as day numbers, so the comparisons allow a tolerance of OneMillisecond.
    TDateTime StoredEnd(int id) {
        return db->Stored(QStringLiteral("SELECT BookingEnd FROM Bookings WHERE BookingId = %1").arg(id)).toDouble();
    }

    int booking = 0;
};

// The two id maps are inverses: the booking finds its working copy, and the copy finds the
// booking. Asking for the original of an id that is not a working copy fails and sets found to 0.
// Rolling back removes the working row and the staged History row and empties the operations,
// leaving the booking with its old end.
TEST_F(TransTest, ModifyThenRollbackLeavesTheOriginalAndNoStagedRow) {
    const int working = StageNewEnd(At(5, 11));
    EXPECT_NE(working, booking);
    EXPECT_EQ(Count(QStringLiteral("Trans = True")), 1);
    EXPECT_EQ(db->Stored(QStringLiteral("SELECT Client FROM Bookings WHERE BookingId = %1").arg(working)).toString(),
              QStringLiteral("Smith"));
    qint32 found = 0;
    EXPECT_TRUE(db->bookingsTrans.FindWorkingId(booking, found));
    EXPECT_EQ(found, working);
    EXPECT_TRUE(db->bookingsTrans.FindOriginalId(working, found));
    EXPECT_EQ(found, booking);
    EXPECT_FALSE(db->bookingsTrans.FindOriginalId(booking, found));
    EXPECT_EQ(found, 0);

    db->bookingsTrans.RollbackTrans();
    db->historyTrans.RollbackTrans();
    EXPECT_FALSE(db->bookingsTrans.Active);
    EXPECT_TRUE(db->bookingsTrans.OpKinds.isEmpty());
    EXPECT_EQ(Count(QStringLiteral("Trans = True")), 0);
    EXPECT_EQ(Count(QStringLiteral("True")), 1);
    EXPECT_NEAR(StoredEnd(booking), At(5, 10), OneMillisecond);
    EXPECT_EQ(db->Stored(QStringLiteral("SELECT Count(*) FROM History")).toInt(), 0);
}

// Commit writes the working copy's values onto the booking under its own id and removes the
// working copy. The table is left on the booking, and the staged History row loses its flag but
// keeps its text.
TEST_F(TransTest, ModifyThenCommitKeepsTheIdWithTheNewValuesAndClearsStagedHistory) {
    const int working = StageNewEnd(At(5, 11));
    EXPECT_EQ(db->Stored(QStringLiteral("SELECT Count(*) FROM History WHERE Trans = True")).toInt(), 1);

    EXPECT_TRUE(db->bookingsTrans.CommitTrans());
    db->historyTrans.CommitTrans();
    EXPECT_TRUE(db->bookingsTrans.CommitError.isEmpty());
    EXPECT_FALSE(db->bookingsTrans.Active);
    EXPECT_EQ(Count(QStringLiteral("True")), 1);
    EXPECT_EQ(Count(QStringLiteral("BookingId = %1").arg(working)), 0);
    EXPECT_NEAR(StoredEnd(booking), At(5, 11), OneMillisecond);
    EXPECT_EQ(Count(QStringLiteral("Trans = True")), 0);
    // The table stays on the booking.
    EXPECT_EQ(db->bookings.FieldByName(QStringLiteral("BookingId")).AsInteger(), booking);
    EXPECT_EQ(db->Stored(QStringLiteral("SELECT Count(*) FROM History WHERE Trans = True")).toInt(), 0);
    EXPECT_EQ(
        db->Stored(QStringLiteral("SELECT Description FROM History WHERE BookingId = %1").arg(booking)).toString(),
        QStringLiteral("EndTime(...) "));
}

// Stages three operations: two inserts at indexes 0 and 1, and a delete at 2. An insert leaves the
// table in insert state for the caller to fill and post. A delete has no working copy (working id
// 0), and the booking stays until the commit.
TEST_F(TransTest, InsertsCommitUnlessUndoneAndDeletesRemoveTheRow) {
    db->bookingsTrans.BeginTrans();
    const auto stageInsert = [this](int hour) {
        const int index = db->bookingsTrans.AddOperation(kOpInsert);
        EXPECT_EQ(db->bookings.State(), dsInsert);
        db->bookings.FieldByName(QStringLiteral("ResourceId")).SetAsInteger(2);
        db->bookings.FieldByName(QStringLiteral("BookingStart")).SetAsDateTime(At(6, hour));
        db->bookings.FieldByName(QStringLiteral("BookingEnd")).SetAsDateTime(At(6, hour + 1));
        db->bookings.FieldByName(QStringLiteral("Client")).SetAsString(QStringLiteral("New"));
        db->bookings.Post();
        return index;
    };
    const int kept = stageInsert(9);
    const int undone = stageInsert(12);
    ASSERT_TRUE(db->bookings.Locate(QStringLiteral("BookingId"), booking));
    db->bookingsTrans.AddOperation(kOpDelete);
    EXPECT_EQ(db->bookingsTrans.OriginalIds[2], booking);
    EXPECT_EQ(db->bookingsTrans.WorkingIds[2], 0);
    EXPECT_EQ(Count(QStringLiteral("BookingId = %1").arg(booking)), 1);  // a delete waits for the commit

    // Undo removes the staged insert row at once, before any commit.
    db->bookingsTrans.UndoOperation(undone);
    EXPECT_EQ(Count(QStringLiteral("BookingId = %1").arg(db->bookingsTrans.WorkingIds[undone])), 0);
    EXPECT_TRUE(db->bookingsTrans.CommitTrans());
    // Of the booking and the two inserts, only the kept insert remains, and it no longer carries
    // the Trans flag.
    EXPECT_EQ(Count(QStringLiteral("True")), 1);
    EXPECT_EQ(
        Count(QStringLiteral("BookingId = %1 AND Trans = False").arg(db->bookingsTrans.WorkingIds.value(kept, 0))), 0);
    EXPECT_EQ(Count(QStringLiteral("Client = \"New\" AND Trans = True")), 0);
    EXPECT_EQ(Count(QStringLiteral("Client = \"New\"")), 1);
}

// Outside a change set, each History row is written straight away and unflagged: an id of -1 is
// stored as null, and the time stamp is the clock's now. Task history goes through the caller's
// INSERT query, whose parameters AddTaskHistoryRow fills.
TEST_F(TransTest, HistoryRowsOutsideAChangeSetAreWrittenAtOnce) {
    data::AddHistoryRow(db->historyTrans, -1, -1, 10, QStringLiteral("me"), QStringLiteral("Database Purged"));
    data::AddHistoryRow(db->historyTrans, booking, 55, 1, QStringLiteral("me"), QString());
    EXPECT_EQ(
        db->Stored(QStringLiteral("SELECT Count(*) FROM History WHERE BookingId IS NULL AND GroupBookingId IS NULL "
                                  "AND HistoryCode = 10 AND Trans = False"))
            .toInt(),
        1);
    EXPECT_EQ(
        db->Stored(QStringLiteral("SELECT GroupBookingId FROM History WHERE BookingId = %1").arg(booking)).toInt(), 55);
    EXPECT_DOUBLE_EQ(db->Stored(QStringLiteral("SELECT Max(HistoryTimeStamp) FROM History")).toDouble(), clock->Now());

    TADOQuery tasksHistory;
    tasksHistory.SetConnection(&db->connection);
    tasksHistory.SQL.SetText(
        QStringLiteral("INSERT INTO History\r\n(HistoryCode, Userid, TaskId, HistoryTimeStamp, "
                       "Description) VALUES\r\n(:TheHistoryCode, :TheUserid, :TheTaskId, "
                       ":TheHistoryTimeStamp, :TheDescription)"));
    data::AddTaskHistoryRow(tasksHistory, 31, 7, QStringLiteral("me"), QStringLiteral("Subject(x) "));
    EXPECT_EQ(
        db->Stored(QStringLiteral("SELECT Description FROM History WHERE TaskId = 31 AND HistoryCode = 7")).toString(),
        QStringLiteral("Subject(x) "));
}

// When another connection has deleted the booking, the commit fails with a message naming the id.
// The whole set then ends, rolled back along with its working row, and committing the history set
// afterwards leaves no History row at all.
TEST_F(TransTest, CommittingAModificationOfADeletedBookingRollsItBackAndEndsTheSet) {
    const int working = StageNewEnd(At(5, 11));
    BookingTables other(DatabasePath());
    other.connection.Execute(QStringLiteral("DELETE FROM Bookings WHERE BookingId = %1").arg(booking));

    EXPECT_FALSE(db->bookingsTrans.CommitTrans());
    EXPECT_EQ(db->bookingsTrans.CommitError,
              QStringLiteral("Booking id %1 could not be updated because another user has deleted it. "
                             "Your changes to it have not been saved.")
                  .arg(booking));
    EXPECT_FALSE(db->bookingsTrans.Active);
    EXPECT_TRUE(db->bookingsTrans.OpKinds.isEmpty());
    EXPECT_EQ(Count(QStringLiteral("BookingId = %1").arg(working)), 0);
    db->historyTrans.CommitTrans();
    EXPECT_EQ(db->Stored(QStringLiteral("SELECT Count(*) FROM History")).toInt(), 0);
}

TEST_F(TransTest, ADeleteOfARowAnotherUserDeletedMeanwhileIsDoneWithoutAQuestion) {
    db->bookingsTrans.BeginTrans();
    ASSERT_TRUE(db->bookings.Locate(QStringLiteral("BookingId"), booking));
    db->bookingsTrans.AddOperation(kOpDelete);
    // The other user deletes it between our finding the row and deleting it.
    BookingTables other(DatabasePath());
    // Runs just before our delete and clears itself first, so only the first delete of the commit
    // triggers the other connection's delete.
    db->bookings.BeforeDelete = [&](TDataSet&) {
        db->bookings.BeforeDelete = nullptr;
        other.connection.Execute(QStringLiteral("DELETE FROM Bookings WHERE BookingId = %1").arg(booking));
    };
    // No question comes when the row to delete is already gone: the commit succeeds and no message
    // is requested.
    EXPECT_TRUE(db->bookingsTrans.CommitTrans());
    EXPECT_TRUE(testing_env::Messages().Requests().empty());
    EXPECT_EQ(Count(QStringLiteral("BookingId = %1").arg(booking)), 0);
}

// Without row locks the commit is where another user's change meets this one: written over, theirs would be lost
// without a word. The change is left out, with why, and nothing of it stays staged.
TEST_F(TransTest, AnUpdateOfARowAnotherUserChangedSinceItWasStagedIsLeftOutWithWhy) {
    const int working = StageNewEnd(At(5, 11));
    BookingTables other(DatabasePath());
    other.connection.Execute(
        QStringLiteral("UPDATE Bookings SET Client = \"Theirs\" WHERE BookingId = %1").arg(booking));
    // Their Client stays and our new end is not applied. Neither the working row nor any Trans
    // flag is left, and the other connection sees no staged History row either.
    EXPECT_FALSE(db->bookingsTrans.CommitTrans());
    EXPECT_EQ(db->bookingsTrans.CommitError,
              QStringLiteral("Booking id %1 could not be updated because another user has changed it. Your changes to "
                             "it have not been saved.")
                  .arg(booking));
    EXPECT_EQ(db->Stored(QStringLiteral("SELECT Client FROM Bookings WHERE BookingId = %1").arg(booking)).toString(),
              QStringLiteral("Theirs"));
    EXPECT_NEAR(StoredEnd(booking), At(5, 10), OneMillisecond);
    EXPECT_EQ(Count(QStringLiteral("BookingId = %1").arg(working)), 0);
    EXPECT_EQ(Count(QStringLiteral("Trans = True")), 0);
    EXPECT_EQ(other.Stored(QStringLiteral("SELECT Count(*) FROM History WHERE Trans = True")).toInt(), 0);
}

// The set asks nothing itself: when the file refuses a write, the caller asks once its write transaction has
// ended, so that no lock is held while the question is on screen, and commits again or rolls the set back.
TEST_F(TransTest, AnUpdateTheFileRefusesRaisesTheRetryQuestionAndGoesThroughWhenCommittedAgain) {
    // A SQLite trigger, created and dropped through the native engine, aborts any update that
    // touches BookingEnd, which is the column the staged move writes.
    const auto refuseUpdates = [this](bool refuse) {
        db->connection.Engine().Native().Exec(
            refuse ? QStringLiteral("CREATE TRIGGER RefuseUpdates BEFORE UPDATE OF BookingEnd ON Bookings "
                                    "BEGIN SELECT RAISE(ABORT, 'The update was refused'); END")
                   : QStringLiteral("DROP TRIGGER RefuseUpdates"));
    };
    StageNewEnd(At(5, 11));
    refuseUpdates(true);
    try {
        // A refused write is thrown as ETransWriteError, carrying the booking id and the question
        // text, and no message box is requested.
        db->bookingsTrans.CommitTrans();
        ADD_FAILURE() << "the failed update was not raised";
    } catch (const ETransWriteError& e) {
        EXPECT_EQ(e.BookingId, booking);
        EXPECT_TRUE(
            e.RetryQuestion().startsWith(QStringLiteral("Booking id %1 could not be updated.\r\r").arg(booking)))
            << e.RetryQuestion().toStdString();
        EXPECT_TRUE(e.RetryQuestion().endsWith(QStringLiteral("\r\rRetry update?")));
    }
    EXPECT_TRUE(testing_env::Messages().Requests().empty());
    // Committed again once the file takes it, the update goes through.
    refuseUpdates(false);
    // The set is still staged after the throw, so a second commit writes the move and clears the
    // Trans rows.
    EXPECT_TRUE(db->bookingsTrans.CommitTrans());
    EXPECT_NEAR(StoredEnd(booking), At(5, 11), OneMillisecond);
    EXPECT_EQ(Count(QStringLiteral("Trans = True")), 0);

    db->historyTrans.CommitTrans();
    // The one History row staged with the move is written.
    EXPECT_EQ(db->Stored(QStringLiteral("SELECT Count(*) FROM History")).toInt(), 1);
}

// Beginning while a set is active drops the recorded operations without touching any rows, so the
// working copy stays flagged. Undoing a staged History row only marks it in Undone: the row stays
// flagged Trans, and the commit leaves it flagged instead of writing it.
TEST_F(TransTest, BeginningAgainForgetsTheOperationsAndUndoingAHistoryRowOnlyWithdrawsIt) {
    StageNewEnd(At(5, 11));
    db->bookingsTrans.BeginTrans();
    EXPECT_TRUE(db->bookingsTrans.Active);
    EXPECT_TRUE(db->bookingsTrans.OpKinds.isEmpty());
    EXPECT_EQ(Count(QStringLiteral("Trans = True")), 1) << "the working row is the caller's to remove";

    db->historyTrans.UndoOperation(0);
    EXPECT_TRUE(db->historyTrans.Undone[0]);
    EXPECT_EQ(db->Stored(QStringLiteral("SELECT Count(*) FROM History WHERE Trans = True")).toInt(), 1);
    db->historyTrans.CommitTrans();
    EXPECT_EQ(db->Stored(QStringLiteral("SELECT Count(*) FROM History WHERE Trans = True")).toInt(), 1);
}

}  // namespace

namespace {

// The moment inside a commit where the working row is gone: another program checking then must still find the
// period taken, or both programs would save overlapping bookings.
TEST_F(TransTest, ACheckDuringTheCommitOfAMoveStillFindsThePeriodTaken) {
    // Our move takes the booking to 9:00–11:00, and the other connection stages 10:30–12:00 on the
    // same resource, so the two overlap from 10:30 to 11:00. The AfterDelete hook runs the other
    // program's check at the moment our working row has been deleted during the commit, and that
    // check must report Conflict.
    StageNewEnd(At(5, 11));
    BookingTables other(DatabasePath());
    other.bookingsTrans.BeginTrans();
    const int index = other.bookingsTrans.AddOperation(kOpInsert);
    other.bookings.FieldByName(QStringLiteral("ResourceId")).SetAsInteger(1);
    other.bookings.FieldByName(QStringLiteral("BookingStart")).SetAsDateTime(At(5, 10, 30));
    other.bookings.FieldByName(QStringLiteral("BookingEnd")).SetAsDateTime(At(5, 12));
    other.bookings.FieldByName(QStringLiteral("Client")).SetAsString(QStringLiteral("Theirs"));
    other.bookings.Post();

    TBookingConflictResult theirs;
    db->bookings.AfterDelete = [&](TDataSet&) {
        theirs = data::FindBookingConflicts(other.connection, 1, other.bookingsTrans.WorkingIds[index], At(5, 10, 30),
                                            At(5, 12));
    };
    EXPECT_TRUE(db->bookingsTrans.CommitTrans());
    EXPECT_EQ(theirs.Status, data::BookingStatus::Conflict);
}

}  // namespace
