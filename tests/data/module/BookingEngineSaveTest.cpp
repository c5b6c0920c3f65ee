// The booking engine's save over the data module's tables, without a window: an edit's typed answers at the rule
// that a change overlapping only its own original is accepted.
#include "data/bookings/BookingBatch.h"
#include "data/bookings/BookingEngine.h"
#include "data/bookings/BookingRecord.h"
#include "data/module/DataModule.h"
#include "data/support/BookingsFixture.h"
#include "data/support/SchemaFixtures.h"
#include "platform/sql/Connection.h"
#include "platform/sql/Statement.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <vector>

using namespace bookings_test;

namespace {

class BookingEngineSaveTest : public BookingsTest {
protected:
    TData data;

    void SetUp() override {
        BookingsTest::SetUp();
        own = db->Book(1, At(5, 9), At(5, 10));
        other = db->Book(1, At(5, 10, 30), At(5, 11, 30));
        db.reset();
        ASSERT_TRUE(data.ConnectDatabase(DatabasePath(), {}));
    }

    // Moves the own booking to start to end through the engine, as the booking window's save does.
    data::BookingSaveOutcome Move(TDateTime start, TDateTime end, const QList<qint32>& ids = {},
                                  std::function<bool(const TBookingRecord&)> stillAsRead = {}) {
        // Another program may have deleted it: the edit then holds only the own id.
        const bool located = data.BookingsTable.Locate(QStringLiteral("BookingId"), own);
        const std::unique_ptr<TBookingRecord> edited = data.NewBookingRecord(data.BookingsTable);
        if (located) edited->Load();
        edited->BookingId = own;
        edited->StartTime = TimeOf(start);
        edited->EndTime = TimeOf(end);
        edited->StartTimeChanged = edited->EndTimeChanged = true;
        data::BookingSave request;
        request.Ids = ids.isEmpty() ? QList<qint32>{own} : ids;
        request.Edited = edited.get();
        request.BookingId = own;
        request.ReviewRefusals = ids.size() > 1;
        request.StillAsRead = std::move(stillAsRead);
        return data.Engine().SaveBookings(request);
    }

    // The bookings as a window reads them now.
    std::map<qint32, std::unique_ptr<TBookingRecord>> ReadNow(const QList<qint32>& ids) {
        std::map<qint32, std::unique_ptr<TBookingRecord>> read;
        data.BookingsTable.Requery();
        for (const qint32 id : ids) {
            EXPECT_TRUE(data.BookingsTable.Locate(QStringLiteral("BookingId"), id));
            read[id] = data.NewBookingRecord(data.BookingsTable);
            read[id]->Load();
        }
        return read;
    }

    QStringList Stored() {
        return data_test::RowTexts(data.ADOConnection.Engine(),
                                   QStringLiteral("SELECT BookingId, BookingStart, Trans FROM Bookings ORDER BY 1")) +
               data_test::RowTexts(data.ADOConnection.Engine(),
                                   QStringLiteral("SELECT BookingId, HistoryCode, Trans FROM History ORDER BY 1"));
    }

    int own = 0;
    int other = 0;
};

TEST_F(BookingEngineSaveTest, AnEditOverlappingOnlyItsOwnOriginalIsSavedAsTheOriginal) {
    const data::BookingSaveOutcome outcome = Move(At(5, 9, 30), At(5, 10, 15));
    EXPECT_EQ(outcome.Result, data::SaveResult::Saved);
    EXPECT_EQ(outcome.Action, data::HistoryCode::BookingModified);
    ASSERT_EQ(outcome.Results.size(), 1);
    EXPECT_EQ(outcome.Results[0].Status, data::BookingStatus::Original);
    EXPECT_EQ(data_test::RowTexts(data.ADOConnection.Engine(),
                                  QStringLiteral("SELECT BookingId, HistoryCode, Trans FROM History")),
              QStringList{QStringLiteral("%1|2|0").arg(own)});
    const auto start = data.ADOConnection.Engine().Prepare(
        QStringLiteral("SELECT BookingStart FROM Bookings WHERE BookingId = %1").arg(own));
    ASSERT_TRUE(start->Step());
    EXPECT_NEAR(start->Value(0).toDouble(), At(5, 9, 30), OneMillisecond);
}

TEST_F(BookingEngineSaveTest, AnEditOverlappingItsOwnOriginalAndAnotherBookingIsRefusedAndWritesNothing) {
    const QStringList before = Stored();
    const data::BookingSaveOutcome outcome = Move(At(5, 9, 30), At(5, 11));
    EXPECT_EQ(outcome.Result, data::SaveResult::Refused);
    EXPECT_FALSE(outcome.Action);
    ASSERT_EQ(outcome.Results.size(), 1);
    const TBookingConflictResult& result = outcome.Results[0];
    EXPECT_EQ(result.Status, data::BookingStatus::Conflict);
    EXPECT_EQ(result.Ids, (QList<qint32>{own, other}));
    EXPECT_EQ(Stored(), before);
    EXPECT_FALSE(data.BookingsTrans.Active);
}

// No row locks: a save compares each booking with what its window read, inside its write transaction. The window's
// own booking changed or deleted by another program refuses the whole save, writing nothing; a member changed
// since the group list read it is left out for the review while the others are staged.
TEST_F(BookingEngineSaveTest, ABookingChangedOrDeletedSinceItWasReadIsNotWritten) {
    BookingTables another(DatabasePath());
    const struct {
        const char* name;
        const char* change;
        data::BookingStatus status;
    } cases[] = {
        {"changed", "UPDATE Bookings SET Client = \"Theirs\" WHERE BookingId = %1",
         data::BookingStatus::ChangedByOther},
        {"deleted", "DELETE FROM Bookings WHERE BookingId = %1", data::BookingStatus::DeletedByOther},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = ReadNow({own});
        another.connection.Execute(QString::fromLatin1(c.change).arg(own));
        const QStringList before = Stored();
        const data::BookingSaveOutcome outcome = Move(At(5, 9, 30), At(5, 10, 15), {}, [&read](const auto& stored) {
            return stored.SameValues(*read.at(stored.BookingId));
        });
        EXPECT_EQ(outcome.Result, data::SaveResult::ChangedByOther);
        EXPECT_FALSE(outcome.Action);
        ASSERT_EQ(outcome.Results.size(), 1);
        EXPECT_EQ(outcome.Results[0].Status, c.status);
        EXPECT_EQ(Stored(), before);
        EXPECT_FALSE(data.BookingsTrans.Active);
    }
}

TEST_F(BookingEngineSaveTest, AGroupMemberChangedSinceTheListReadItIsLeftOutForTheReview) {
    const auto read = ReadNow({own, other});
    BookingTables another(DatabasePath());
    another.connection.Execute(
        QStringLiteral("UPDATE Bookings SET Client = \"Theirs\" WHERE BookingId = %1").arg(other));
    const data::BookingSaveOutcome outcome =
        Move(At(5, 9, 30), At(5, 10, 15), {own, other},
             [&read](const TBookingRecord& stored) { return stored.SameValues(*read.at(stored.BookingId)); });
    ASSERT_EQ(outcome.Result, data::SaveResult::Review);
    EXPECT_EQ(outcome.Results[0].Status, data::BookingStatus::Original);
    EXPECT_EQ(outcome.Results[1].Status, data::BookingStatus::ChangedByOther);
    EXPECT_EQ(data.Engine().CommitStaged().Result, data::SaveResult::Saved);
    EXPECT_EQ(data_test::RowTexts(data.ADOConnection.Engine(),
                                  QStringLiteral("SELECT BookingId, Client, Trans FROM Bookings ORDER BY 1")),
              (QStringList{QStringLiteral("%1|Smith|0").arg(own), QStringLiteral("%1|Theirs|0").arg(other)}));
    EXPECT_EQ(data_test::RowTexts(data.ADOConnection.Engine(), QStringLiteral("SELECT BookingId FROM History")),
              QStringList{QString::number(own)});
}

// A member that the group's edit would take beyond its resource's date limit is refused as a single save of it
// would be: beyond the limit, not as an error.
TEST_F(BookingEngineSaveTest, AGroupMemberTheEditTakesBeyondADateLimitIsRefusedAsBeyondTheLimit) {
    const int late = BookingTables(DatabasePath()).Book(1, At(20, 9), At(20, 10));
    data.ADOConnection.Execute(QStringLiteral(
        "UPDATE Resources SET BookingRestrictMode = 3, BookingRestrictUntilDate = #1/10/2026# WHERE ResourceId = 1"));
    data.ResourceShadowTable.Requery();
    const data::BookingSaveOutcome outcome = Move(At(5, 9, 30), At(5, 10, 15), {own, late});
    ASSERT_EQ(outcome.Result, data::SaveResult::Review);
    EXPECT_EQ(outcome.Results[0].Status, data::BookingStatus::Original);
    EXPECT_EQ(outcome.Results[1].Status, data::BookingStatus::BeyondLimit);
}

}  // namespace

// A reviewed group's commit answers for itself: a member deleted meanwhile leaves it PartlySaved with why.
TEST_F(BookingEngineSaveTest, AReviewedCommitMissingADeletedMemberIsPartlySavedWithItsReason) {
    // The own booking moved onto the other's period is refused; the other, moved within its own, is kept staged.
    const data::BookingSaveOutcome staged = Move(At(5, 10), At(5, 11), {own, other});
    ASSERT_EQ(staged.Result, data::SaveResult::Review);
    data.ADOConnection.Execute(QStringLiteral("DELETE FROM Bookings WHERE BookingId = %1").arg(other));
    const data::StagedCommit commit = data.Engine().CommitStaged();
    EXPECT_EQ(commit.Result, data::SaveResult::PartlySaved);
    EXPECT_TRUE(commit.CommitError.contains(QString::number(other))) << commit.CommitError.toStdString();
    EXPECT_EQ(data_test::RowTexts(data.ADOConnection.Engine(),
                                  QStringLiteral("SELECT Count(*) FROM Bookings WHERE Trans <> 0")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(data_test::RowTexts(data.ADOConnection.Engine(), QStringLiteral("SELECT Count(*) FROM History")),
              QStringList{QStringLiteral("0")});
}

namespace {

// A new booking of resource 1 from start to end, on the module's Bookings table.
std::unique_ptr<TBookingRecord> NewRecord(TData& module, TDateTime start, TDateTime end) {
    std::unique_ptr<TBookingRecord> record = module.NewBookingRecord(module.BookingsTable);
    record->ResourceId = 1;
    record->Owner = module.CurrentUserId();
    record->StartDate = DateOf(start);
    record->StartTime = TimeOf(start);
    record->EndDate = DateOf(end);
    record->EndTime = TimeOf(end);
    record->Client = QStringLiteral("Smith");
    return record;
}

// The booking saved through the engine as the booking window saves a new one: its entry, the Bookings table's
// row in insert state, takes the id drawn for it (drawn now when entryId is 0).
data::BookingSaveOutcome SaveNewBooking(TData& module, TDateTime start, TDateTime end, qint32 entryId = 0) {
    TADOTable& table = module.BookingsTable;
    if (entryId == 0) {
        table.Insert();
    } else {
        std::unique_ptr<TBookingRecord> entry = NewRecord(module, start, end);
        entry->BookingId = entryId;
        module.StoreBookingEntry(*entry, data::BookingKind::New);
    }
    NewRecord(module, start, end)->Save();
    const std::unique_ptr<TBookingRecord> edited = module.NewBookingRecord(table);
    edited->Load();
    data::BookingSave request;
    request.Kind = data::BookingKind::New;
    request.Ids = {static_cast<qint32>(table.FieldByName(QStringLiteral("BookingId")).AsInteger())};
    request.Edited = edited.get();
    request.BookingId = request.Ids[0];
    return module.Engine().SaveBookings(request);
}

}  // namespace

// A new booking's id is drawn with its entry and never given back: a refused save keeps it for the booking, another
// program's booking gets another, and the entry saved again stores under it, leaving nothing staged.
TEST_F(BookingEngineSaveTest, ANewBookingKeepsTheIdDrawnWithItsEntryThroughARefusedSave) {
    const data::BookingSaveOutcome refused = SaveNewBooking(data, At(5, 9, 30), At(5, 10, 45));
    ASSERT_EQ(refused.Result, data::SaveResult::Refused);
    const qint32 drawn = refused.BookingId;
    EXPECT_GT(drawn, other);
    TData another;
    ASSERT_TRUE(another.ConnectDatabase(DatabasePath(), {}));
    const auto batch = another.BeginBookingBatch();
    const qint32 theirs = batch->Add(*NewRecord(another, At(6, 11), At(6, 12))).BookingId;
    batch->Commit();
    EXPECT_GT(theirs, drawn);

    const data::BookingSaveOutcome saved = SaveNewBooking(data, At(6, 9), At(6, 10), drawn);
    ASSERT_EQ(saved.Result, data::SaveResult::Saved);
    EXPECT_EQ(saved.BookingId, drawn);

    const auto count = [this](const QString& condition) {
        return data_test::RowTexts(data.ADOConnection.Engine(),
                                   QStringLiteral("SELECT Count(*) FROM Bookings WHERE ") + condition);
    };
    EXPECT_EQ(count(QStringLiteral("BookingId = %1 AND Trans = 0").arg(drawn)), QStringList{"1"});
    EXPECT_EQ(count(QStringLiteral("BookingId = %1 AND Trans = 0").arg(theirs)), QStringList{"1"});
    EXPECT_EQ(count(QStringLiteral("Trans <> 0")), QStringList{"0"});
    EXPECT_EQ(count(QStringLiteral("1 = 1")), QStringList{"4"});
}

// Bookings that hold the counter's next ids (a file restored or changed elsewhere) cost no save: the window draws
// past them, where each save used to draw the same taken id again after its rollback.
TEST_F(BookingEngineSaveTest, BookingsHoldingTheCountersNextIdsCostNoSave) {
    for (const int taken : {other + 1, other + 2})
        data.ADOConnection.Execute(
            QStringLiteral(
                "INSERT INTO Bookings (BookingId, ResourceId, BookingStart, BookingEnd, Client, Trans) VALUES "
                "(%1, 2, 1, 2, 'Taken', 0)")
                .arg(taken));
    QList<qint32> saved;
    for (const int day : {6, 7}) {
        const data::BookingSaveOutcome outcome = SaveNewBooking(data, At(day, 9), At(day, 10));
        EXPECT_EQ(outcome.Result, data::SaveResult::Saved);
        EXPECT_GT(outcome.BookingId, other + 2);
        saved << outcome.BookingId;
    }
    EXPECT_NE(saved[0], saved[1]);
    EXPECT_EQ(data_test::RowTexts(data.ADOConnection.Engine(),
                                  QStringLiteral("SELECT Count(*) FROM Bookings WHERE Client = 'Smith'")),
              QStringList{QStringLiteral("4")});
}

// Whether a save makes a new booking is the request's to say, whatever the shared Bookings table is doing: a new
// booking whose entry was dropped is still created, and an edit while the table holds an unposted insert or edit
// still changes the booking it names, creates nothing and leaves what was not posted unwritten.
TEST_F(BookingEngineSaveTest, ASaveIsNewOrAnEditAsTheRequestSaysWhateverTheTableIsDoing) {
    const std::unique_ptr<TBookingRecord> fresh = NewRecord(data, At(6, 9), At(6, 10));
    data::BookingSave create;
    create.Kind = data::BookingKind::New;
    create.Ids = {fresh->BookingId};
    create.Edited = fresh.get();
    ASSERT_EQ(data.BookingsTable.State(), dsBrowse);
    const data::BookingSaveOutcome created = data.Engine().SaveBookings(create);
    ASSERT_EQ(created.Result, data::SaveResult::Saved);
    EXPECT_EQ(created.Action, data::HistoryCode::BookingCreated);
    EXPECT_GT(created.BookingId, other);

    ASSERT_TRUE(data.BookingsTable.Locate(QStringLiteral("BookingId"), own));
    const std::unique_ptr<TBookingRecord> edited = data.NewBookingRecord(data.BookingsTable);
    edited->Load();
    edited->Client = QStringLiteral("Jones");
    edited->ClientChanged = true;
    data.BookingsTable.Insert();
    data::BookingSave edit;
    edit.Ids = {own};
    edit.Edited = edited.get();
    edit.BookingId = own;
    const data::BookingSaveOutcome changed = data.Engine().SaveBookings(edit);
    ASSERT_EQ(changed.Result, data::SaveResult::Saved);
    EXPECT_EQ(changed.Action, data::HistoryCode::BookingModified);

    ASSERT_TRUE(data.BookingsTable.Locate(QStringLiteral("BookingId"), other));
    data.BookingsTable.Edit();
    data.BookingsTable.FieldByName(QStringLiteral("Client")).SetAsString(QStringLiteral("Pending"));
    edited->Client = QStringLiteral("Brown");
    ASSERT_EQ(data.Engine().SaveBookings(edit).Result, data::SaveResult::Saved);

    EXPECT_EQ(data_test::RowTexts(data.ADOConnection.Engine(),
                                  QStringLiteral("SELECT BookingId, Client, Trans FROM Bookings ORDER BY 1")),
              (QStringList{QStringLiteral("%1|Brown|0").arg(own), QStringLiteral("%1|Smith|0").arg(other),
                           QStringLiteral("%1|Smith|0").arg(created.BookingId)}));
    EXPECT_EQ(data_test::RowTexts(data.ADOConnection.Engine(),
                                  QStringLiteral("SELECT BookingId, HistoryCode FROM History ORDER BY HistoryId")),
              (QStringList{QStringLiteral("%1|1").arg(created.BookingId), QStringLiteral("%1|2").arg(own),
                           QStringLiteral("%1|2").arg(own)}));
}

// A new booking's result is its own also when the request lists no ids: free, it is created; over another
// booking, it is refused as that booking's conflict and nothing is written.
TEST_F(BookingEngineSaveTest, ANewBookingSavedWithoutIdsHasAResultOfItsOwn) {
    const QStringList before = Stored();
    const auto saveNew = [this](TDateTime start, TDateTime end) {
        const std::unique_ptr<TBookingRecord> entry = NewRecord(data, start, end);
        data::BookingSave request;
        request.Kind = data::BookingKind::New;
        request.Edited = entry.get();
        return data.Engine().SaveBookings(request);
    };
    const data::BookingSaveOutcome conflict = saveNew(At(5, 10), At(5, 11));
    EXPECT_NE(conflict.Result, data::SaveResult::Saved);
    ASSERT_EQ(conflict.Results.size(), 1);
    EXPECT_EQ(conflict.Results[0].Status, data::BookingStatus::Conflict);
    EXPECT_EQ(Stored(), before);

    const data::BookingSaveOutcome created = saveNew(At(6, 9), At(6, 10));
    EXPECT_EQ(created.Result, data::SaveResult::Saved);
    ASSERT_EQ(created.Results.size(), 1);
    EXPECT_EQ(created.Results[0].Status, data::BookingStatus::Ok);
    EXPECT_EQ(Stored().size(), before.size() + 2);
}

// The request's booking is a value to the engine: read from any dataset, its change is written through the engine's
// own table, and neither that dataset nor the record itself is touched.
TEST_F(BookingEngineSaveTest, ASaveWritesTheRequestsValuesThroughItsOwnTableNotTheRecordsDataset) {
    TADOQuery read;
    read.SetConnection(&data.ADOConnection);
    read.SQL.SetText(QStringLiteral("SELECT * FROM Bookings WHERE BookingId = %1").arg(own));
    read.Open();
    const std::unique_ptr<TBookingRecord> edited = data.NewBookingRecord(read);
    edited->Load();
    edited->Client = QStringLiteral("Jones");
    edited->ClientChanged = true;
    data::BookingSave edit;
    edit.Ids = {own};
    edit.Edited = edited.get();
    edit.BookingId = own;
    ASSERT_EQ(data.Engine().SaveBookings(edit).Result, data::SaveResult::Saved);
    EXPECT_EQ(read.State(), dsBrowse);
    EXPECT_EQ(read.FieldByName(QStringLiteral("Client")).AsString(), QStringLiteral("Smith"));
    EXPECT_EQ(edited->BookingId, own);
    EXPECT_TRUE(edited->ClientChanged);
    EXPECT_EQ(data_test::RowTexts(data.ADOConnection.Engine(),
                                  QStringLiteral("SELECT BookingId, Client, Trans FROM Bookings ORDER BY 1")),
              (QStringList{QStringLiteral("%1|Jones|0").arg(own), QStringLiteral("%1|Smith|0").arg(other)}));
}
