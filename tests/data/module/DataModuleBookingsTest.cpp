// The data module's booking services on an opened database: ids, reads by id, validation, posting, conflicts,
// History rows.
#include "data/bookings/BookingRecord.h"
#include "data/support/BookingsFixture.h"
#include "platform/sql/Database.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <functional>

using namespace bookings_test;

namespace {

// Builds on BookingsTest, whose db connection seeds bookings into the file before the data module
// opens it.
class DataModuleBookingsTest : public BookingsTest {
protected:
    TData data;

    // Releases the fixture's seeding connection before the module connects to the same file, then
    // clears the messages the open produced so each test checks only those of its own steps.
    void Open() {
        db.reset();
        ASSERT_TRUE(data.ConnectDatabase(DatabasePath(), {}));
        testing_env::Messages().Clear();
    }

    // A change written into the file through a connection of its own, as another user's program writes it.
    static void ChangeFile(const std::function<void(TADOConnection&)>& change) {
        // A connection apart from the module's, so its writes reach the file without passing
        // through the module's tables or change sets.
        TADOConnection other;
        other.ConnectionString = ConnectionStringFor(DatabasePath());
        other.LoginPrompt = false;
        other.Open();
        change(other);
    }

    // Stages a new booking of Room 1 the way the booking window does; answers the operation's index.
    int StageBooking(TDateTime start, TDateTime end, const QString& client = QStringLiteral("Smith")) {
        // AddOperation puts BookingsTable on a new row and answers an index that WorkingIds and
        // UndoOperation take; the fields are then set on that row before the caller posts it.
        const int index = data.BookingsTrans.AddOperation(kOpInsert);
        data.BookingsTable.FieldByName(QStringLiteral("ResourceId")).SetAsInteger(1);
        data.BookingsTable.FieldByName(QStringLiteral("BookingStart")).SetAsDateTime(start);
        data.BookingsTable.FieldByName(QStringLiteral("BookingEnd")).SetAsDateTime(end);
        data.BookingsTable.FieldByName(QStringLiteral("Client")).SetAsString(client);
        return index;
    }
};

TEST_F(DataModuleBookingsTest, ANewBookingIsValidatedPostedCheckedAndCommittedWithItsHistory) {
    Open();
    // The overlap check reads each resource's longest booking through the index the open makes.
    EXPECT_TRUE(data.ADOConnection.Engine()
                    .Native()
                    .QueryValue(QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'tavorin_BookingLength'"))
                    .isValid());
    // Both change sets must be open before staging: the booking goes into BookingsTrans and its
    // History row into HistoryTrans, and each is committed on its own.
    data.BookingsTrans.BeginTrans();
    data.HistoryTrans.BeginTrans();
    const int index = StageBooking(At(5, 9), At(5, 10));
    // WorkingIds maps the operation's index to the id the new row drew; on this empty file that id
    // is 1000 or more.
    const qint32 id = data.BookingsTrans.WorkingIds[index];
    EXPECT_GE(id, 1000);
    EXPECT_EQ(data.ValidateBooking(), data::ValidationCode::Valid);
    EXPECT_EQ(data.PostBooking(), data::PostResult::Posted);
    // The only booking is the staged one, so there is nothing to overlap.
    EXPECT_EQ(data.CheckBookingConflicts().Status, data::BookingStatus::Ok);

    // The record is loaded from the row BookingsTable stands on; passing no earlier record makes
    // DescribeChanges list every field, as the expected Description shows.
    const std::unique_ptr<TBookingRecord> record = data.NewBookingRecord(data.BookingsTable);
    record->Load();
    data.AddHistory(id, -1, 1, QStringLiteral("me"), record->DescribeChanges(nullptr, data.ResourceShadowTable));
    EXPECT_TRUE(data.BookingsTrans.CommitTrans());
    EXPECT_TRUE(data.HistoryTrans.CommitTrans());

    TADOQuery history;
    history.SetConnection(&data.ADOConnection);
    history.SQL.SetText(QStringLiteral("SELECT * FROM History"));
    history.Open();
    ASSERT_EQ(history.RecordCount(), 1);
    EXPECT_EQ(history.FieldByName(QStringLiteral("BookingId")).AsInteger(), id);
    EXPECT_TRUE(history.FieldByName(QStringLiteral("GroupBookingId")).IsNull());
    // A committed row no longer carries the staged flag.
    EXPECT_FALSE(history.FieldByName(QStringLiteral("Trans")).AsBoolean());
    EXPECT_EQ(history.FieldByName(QStringLiteral("Description")).AsString(),
              QStringLiteral("Resource(Room 1) Date(Jan 05 2026) StartTime(9:00 am) EndTime(10:00 am) Client(Smith) "));

    // Each new row draws the next id.
    data.BookingsTable.Insert();
    EXPECT_EQ(data.BookingsTable.FieldByName(QStringLiteral("BookingId")).AsInteger(), id + 1);
    data.BookingsTable.Cancel();
}

TEST_F(DataModuleBookingsTest, TheLastConflictFoundIsKeptUntilTheNextConflict) {
    const int first = db->Book(1, At(5, 9), At(5, 10));
    const int second = db->Book(1, At(5, 11), At(5, 12));
    Open();
    // Nothing has been checked yet, so no conflict is remembered.
    EXPECT_EQ(data.LastConflictId, 0);
    data.BookingsTrans.BeginTrans();
    // 8:00 to 11:30 covers all of the 9 to 10 booking and the first half hour of the 11 to 12 one,
    // so both conflict.
    const int index = StageBooking(At(5, 8), At(5, 11, 30));
    ASSERT_EQ(data.PostBooking(), data::PostResult::Posted);
    TBookingConflictResult result = data.CheckBookingConflicts();
    EXPECT_EQ(result.Status, data::BookingStatus::Conflict);
    // Both clashing ids are listed, the earlier booking first, and LastConflictId keeps the last
    // one listed.
    EXPECT_EQ(result.Ids, (QList<qint32>{first, second}));
    EXPECT_EQ(data.LastConflictId, second);
    // Undoing the staged insert takes it out of the next check.
    data.BookingsTrans.UndoOperation(index);

    StageBooking(At(6, 8), At(6, 9));
    ASSERT_EQ(data.PostBooking(), data::PostResult::Posted);
    result = data.CheckBookingConflicts();
    // Jan 6 from 8 to 9 meets nothing, and a check that finds no conflict leaves LastConflictId as
    // the earlier check set it.
    EXPECT_EQ(result.Status, data::BookingStatus::Ok);
    EXPECT_EQ(data.LastConflictId, second);
    // The rollback discards every staged insert, so only the two seeded bookings remain in the
    // file.
    data.BookingsTrans.RollbackTrans();
    const auto count = data.ADOConnection.Engine().Prepare(QStringLiteral("SELECT Count(*) FROM Bookings"));
    ASSERT_TRUE(count->Step());
    EXPECT_EQ(count->Value(0).toInt(), 2);
}

TEST_F(DataModuleBookingsTest, AFailedPostKeepsTheRowForTheCaller) {
    Open();
    data.BookingsTable.Insert();
    // A blank new row fails validation on its empty client, and posting it fails as well.
    EXPECT_EQ(data.ValidateBooking(), data::ValidationCode::ClientEmpty);
    EXPECT_EQ(data.PostBooking(), data::PostResult::Failed);
    // The failed post leaves the row in insert state for the caller to correct or cancel, and asks
    // the user nothing.
    EXPECT_EQ(data.BookingsTable.State(), dsInsert);
    EXPECT_TRUE(testing_env::Messages().Requests().empty());
    data.BookingsTable.Cancel();
}

TEST_F(DataModuleBookingsTest, CustomColumnsAreFoundOnOpenTravelThroughAModifyAndGoOnClose) {
    // The custom column exists before the open, so the module discovers it while connecting.
    db->connection.Execute(QStringLiteral("ALTER TABLE Bookings ADD COLUMN udf2Code TEXT(10)"));
    const int booking = db->Book(1, At(5, 9), At(5, 10));
    Open();
    // Only udf2Code exists, so Udf1Field stays null; the caption is the column name without its
    // "udf2" prefix, "Code".
    ASSERT_NE(data.Udf2Field, nullptr);
    EXPECT_EQ(data.Udf1Field, nullptr);
    EXPECT_EQ(data.Udf2Field->Caption, QStringLiteral("Code"));

    data.BookingsTrans.BeginTrans();
    ASSERT_TRUE(data.BookingsTable.Locate(QStringLiteral("BookingId"), booking));
    // A modify of the located booking carries the custom column through posting and the commit, as
    // the read back after Locate shows.
    data.BookingsTrans.AddOperation(kOpModify);
    data.BookingsTable.FieldByName(QStringLiteral("udf2Code")).SetAsString(QStringLiteral("X7"));
    ASSERT_EQ(data.PostBooking(), data::PostResult::Posted);
    EXPECT_TRUE(data.BookingsTrans.CommitTrans());
    ASSERT_TRUE(data.BookingsTable.Locate(QStringLiteral("BookingId"), booking));
    EXPECT_EQ(data.BookingsTable.FieldByName(QStringLiteral("udf2Code")).AsString(), QStringLiteral("X7"));

    // Disconnecting forgets the discovered column field.
    data.DisconnectDatabase();
    EXPECT_EQ(data.Udf2Field, nullptr);
}

TEST_F(DataModuleBookingsTest, TaskHistoryGoesThroughThePreparedStatementAndIsNeverStaged) {
    Open();
    data.HistoryTrans.BeginTrans();
    // The task's History row is written straight through a prepared statement, not into
    // HistoryTrans, so the rollback that follows leaves it in the file.
    data.AddTaskHistory(12, data::HistoryCode::TaskModified, QStringLiteral("me"), QStringLiteral("Status(Done) "));
    data.HistoryTrans.RollbackTrans();
    const auto row = data.ADOConnection.Engine().Prepare(
        QStringLiteral("SELECT HistoryCode, Userid, Description, HistoryTimeStamp FROM History WHERE TaskId = 12"));
    ASSERT_TRUE(row->Step());
    // TaskModified is stored as 8, and the time stamp is the fixture clock's Now as a plain
    // double.
    EXPECT_EQ(row->Value(0).toInt(), 8);
    EXPECT_EQ(row->Value(1).toString(), QStringLiteral("me"));
    EXPECT_EQ(row->Value(2).toString(), QStringLiteral("Status(Done) "));
    EXPECT_DOUBLE_EQ(row->Value(3).toDouble(), clock->Now());
}

TEST_F(DataModuleBookingsTest, ABookingIsReadByIdAsStoredNowLeavingTheSharedTablesWhereTheyAre) {
    db->connection.Execute(QStringLiteral("ALTER TABLE Bookings ADD COLUMN udf2Code TEXT(10)"));
    const int first = db->Book(1, At(5, 9), At(5, 10, 30));
    const int second = db->Book(2, At(6, 23, 15), At(7, 1), QStringLiteral("Jones"));
    Open();
    // BookingsTable is left standing on the first booking to show that ReadBooking does not move
    // it.
    ASSERT_TRUE(data.BookingsTable.Locate(QStringLiteral("BookingId"), first));
    ChangeFile([&](TADOConnection& other) {
        other.Execute(QStringLiteral("UPDATE Bookings SET Client = 'Brown', GroupBookingId = 7, Owner = 'ann' "
                                     "WHERE BookingId = %1")
                          .arg(first));
        other.Execute(QStringLiteral("UPDATE Bookings SET udf2Code = 'X7' WHERE BookingId = %1").arg(second));
    });

    // ReadBooking reads the row from the file as it is now, so it sees the other connection's
    // changes, and the record answered is tied to no dataset.
    const std::unique_ptr<TBookingRecord> changed = data.ReadBooking(first);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->DataSet, nullptr);
    EXPECT_FALSE(changed->IsEmpty);
    EXPECT_EQ(changed->BookingId, first);
    EXPECT_EQ(changed->Client, QStringLiteral("Brown"));
    EXPECT_EQ(changed->GroupBookingId, 7);
    EXPECT_EQ(changed->Owner, QStringLiteral("ann"));
    const std::unique_ptr<TBookingRecord> other = data.ReadBooking(second);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->ResourceId, 2);
    // The seeded booking has no group, which reads as 0.
    EXPECT_EQ(other->GroupBookingId, 0);
    // A booking from 23:15 on Jan 6 to 1:00 on Jan 7 keeps separate dates for its start and end,
    // and times of day without the date.
    EXPECT_EQ(other->StartDate, EncodeDate(2026, 1, 6));
    EXPECT_EQ(other->StartTime, EncodeTime(23, 15, 0, 0));
    EXPECT_EQ(other->EndDate, EncodeDate(2026, 1, 7));
    EXPECT_EQ(other->EndTime, EncodeTime(1, 0, 0, 0));
    // The record carries the custom column with the value the other connection wrote.
    ASSERT_NE(other->Udf2, nullptr);
    EXPECT_EQ(other->Udf2->Value.toString(), QStringLiteral("X7"));
    // The shared table still stands on the row it held, as it read it.
    EXPECT_EQ(data.BookingsTable.FieldByName(QStringLiteral("BookingId")).AsInteger(), first);
    EXPECT_EQ(data.BookingsTable.FieldByName(QStringLiteral("Client")).AsString(), QStringLiteral("Smith"));

    ChangeFile([&](TADOConnection& other) {
        other.Execute(QStringLiteral("DELETE FROM Bookings WHERE BookingId = %1").arg(second));
    });
    // A deleted id and id 0 both answer no record.
    EXPECT_EQ(data.ReadBooking(second), nullptr);
    EXPECT_EQ(data.ReadBooking(0), nullptr);
}

TEST_F(DataModuleBookingsTest, TheBookingTablesThatAreOpenLetGoOfTheRowsTheyHeld) {
    const int booking = db->Book(1, At(5, 9), At(5, 10));
    Open();
    // Both tables are put on the booking so that each holds the row before the file changes.
    for (TADOTable* table : {&data.BookingsTable, &data.BookingsShadowTable})
        ASSERT_TRUE(table->Locate(QStringLiteral("BookingId"), booking));
    ChangeFile([&](TADOConnection& other) {
        other.Execute(QStringLiteral("UPDATE Bookings SET Client = 'Brown' WHERE BookingId = %1").arg(booking));
    });
    const auto clientFound = [&](TADOTable& table) {
        EXPECT_TRUE(table.Locate(QStringLiteral("BookingId"), booking));
        return table.FieldByName(QStringLiteral("Client")).AsString();
    };
    // A row in hand is what its table read, until the requery.
    EXPECT_EQ(clientFound(data.BookingsTable), QStringLiteral("Smith"));
    EXPECT_EQ(clientFound(data.BookingsShadowTable), QStringLiteral("Smith"));
    // RequeryBookingTables reads every open booking table again, so both now see the other
    // connection's update.
    data.RequeryBookingTables();
    EXPECT_EQ(clientFound(data.BookingsTable), QStringLiteral("Brown"));
    EXPECT_EQ(clientFound(data.BookingsShadowTable), QStringLiteral("Brown"));

    // A closed table stays closed; the open one reads again all the same.
    ChangeFile([&](TADOConnection& other) {
        other.Execute(QStringLiteral("UPDATE Bookings SET Client = 'Grey' WHERE BookingId = %1").arg(booking));
    });
    // Only the shadow table is closed, so the requery must skip it yet still read the main table
    // again.
    data.BookingsShadowTable.Close();
    data.RequeryBookingTables();
    EXPECT_FALSE(data.BookingsShadowTable.Active());
    EXPECT_EQ(clientFound(data.BookingsTable), QStringLiteral("Grey"));
    // With both tables closed the requery opens neither.
    data.BookingsTable.Close();
    data.RequeryBookingTables();
    EXPECT_FALSE(data.BookingsTable.Active());
}

TEST_F(DataModuleBookingsTest, ABookingIsStagedWhileItsOwnRowWaitsInAChangeSet) {
    const int committed = db->Book(1, At(5, 9), At(5, 10));
    const int marked = db->Book(1, At(5, 11), At(5, 12));
    const int cleared = db->Book(2, At(5, 11), At(5, 12));
    Open();
    ChangeFile([&](TADOConnection& other) {
        // These writes come from another connection, so only the file's Trans column marks these
        // two bookings, the first set and the second cleared.
        other.Execute(QStringLiteral("UPDATE Bookings SET Trans = True WHERE BookingId = %1").arg(marked));
        other.Execute(QStringLiteral("UPDATE Bookings SET Trans = False WHERE BookingId = %1").arg(cleared));
    });
    data.BookingsTrans.BeginTrans();
    data.HistoryTrans.BeginTrans();
    // The staged insert's id, looked up through the index StageBooking answers.
    const int inserted = data.BookingsTrans.WorkingIds[StageBooking(At(6, 9), At(6, 10))];
    ASSERT_EQ(data.PostBooking(), data::PostResult::Posted);
    // A staged change of a stored booking: the change's own row is staged, the booking it changes is not.
    ASSERT_TRUE(data.BookingsTable.Locate(QStringLiteral("BookingId"), committed));
    const int change = data.BookingsTrans.AddOperation(kOpModify);
    data.BookingsTable.FieldByName(QStringLiteral("Client")).SetAsString(QStringLiteral("Brown"));
    ASSERT_EQ(data.PostBooking(), data::PostResult::Posted);
    // The staged modify gets a row of its own, whose id is in WorkingIds, while the committed
    // booking it changes keeps its row unchanged until the commit.
    const int changeRow = data.BookingsTrans.WorkingIds[change];

    // The cases: the committed booking, whose change waits in its own row; the booking whose Trans
    // the file sets; the one whose Trans the file clears; the staged insert; the change row; an id
    // after the change row that nothing drew; and 0.
    const std::pair<int, bool> cases[] = {{committed, false}, {marked, true},    {cleared, false},
                                          {inserted, true},   {changeRow, true}, {changeRow + 1, false},
                                          {0, false}};
    for (const auto& [id, staged] : cases) EXPECT_EQ(data.BookingStaged(id), staged) << id;

    // Once committed, none of them is.
    EXPECT_TRUE(data.BookingsTrans.CommitTrans());
    for (const int id : {committed, inserted}) EXPECT_FALSE(data.BookingStaged(id)) << id;
}

}  // namespace
