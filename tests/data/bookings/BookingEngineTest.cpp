// The booking engine's deletes of bookings and tasks and its group changes: their answers, and all-or-nothing under
// every fault.
#include "data/bookings/BookingEngine.h"
#include "data/bookings/BookingRecord.h"
#include "data/support/BookingsFixture.h"
#include "support/DatabaseDump.h"
#include "support/FaultLoop.h"

#include <gtest/gtest.h>

using namespace bookings_test;

namespace {

class BookingEngineTest : public BookingsTest {
protected:
    void SetUp() override {
        BookingsTest::SetUp();
        first = db->Book(1, At(5, 9), At(5, 10));
        second = db->Book(1, At(5, 11), At(5, 12));
        tasksHistory.SetConnection(&db->connection);
        tasksHistory.SQL.SetText(
            QStringLiteral("INSERT INTO History (HistoryCode, Userid, TaskId, HistoryTimeStamp, Description) VALUES "
                           "(:TheHistoryCode, :TheUserid, :TheTaskId, :TheHistoryTimeStamp, :TheDescription)"));
    }

    int AddTask(int bookingId, const QString& owner) {
        db->connection.Execute(
            QStringLiteral("INSERT INTO Tasks (BookingId, Status, PercentCompleted, Priority, Subject, Owner) VALUES "
                           "(%1, 0, 0, 3, \"Chairs\", \"%2\")")
                .arg(bookingId)
                .arg(owner));
        return db->Stored(QStringLiteral("SELECT TaskId FROM Tasks WHERE BookingId = %1").arg(bookingId)).toInt();
    }
    QStringList Rows(const QString& jetSql) {
        QStringList rows;
        const auto statement = db->connection.Engine().Prepare(jetSql);
        while (statement->Step()) {
            QStringList values;
            for (int i = 0; i < statement->ColumnCount(); ++i) values << statement->Value(i).toString();
            rows << values.join(u'|');
        }
        return rows;
    }
    QStringList History() {
        return Rows(
            QStringLiteral("SELECT HistoryCode, BookingId, TaskId, GroupBookingId, Userid, Trans FROM History "
                           "ORDER BY HistoryId"));
    }
    QStringList Groups() { return Rows(QStringLiteral("SELECT BookingId, GroupBookingId FROM Bookings ORDER BY 1")); }

    data::BookingEngine Engine() { return data::BookingEngine(db->connection, QStringLiteral("jsmith")); }
    // An engine over the fixture's tables, for the routines that read and stage through them.
    // The change set has no record maker, as one made without the data module: the engine does without it.
    data::BookingEngine EngineOverTables() {
        return data::BookingEngine(db->connection, QStringLiteral("jsmith"),
                                   {.Bookings = &db->bookings,
                                    .Shadow = &db->shadow,
                                    .History = &db->history,
                                    .Resources = &db->resources,
                                    .Global = &db->global,
                                    .TasksHistory = &tasksHistory,
                                    .BookingsTrans = &db->bookingsTrans,
                                    .HistoryTrans = &db->historyTrans,
                                    .UserId = QStringLiteral("jsmith")});
    }
    // The statement of the tasks' History rows, as the data module prepares it.
    TADOQuery tasksHistory;

    // The routine with each fault point failing in turn, on a fresh copy of the file each time: after every
    // failure the file is as before, and no task is left without its booking.
    void ExpectWholeOrNothing(const std::function<void(data::BookingEngine&)>& routine) {
        db.reset();
        const QString work = QDir(testing_env::TempDir()).filePath(QStringLiteral("work.tvd"));
        const QStringList before = testing_env::DumpDatabase(DatabasePath());
        const auto prepare = [&] {
            db.reset();
            QFile::remove(work);
            ASSERT_TRUE(QFile::copy(DatabasePath(), work));
            db = std::make_unique<BookingTables>(work);
        };
        const auto run = [&] {
            data::BookingEngine engine = Engine();
            routine(engine);
        };
        const auto dump = [&] {
            db.reset();
            return testing_env::DumpDatabase(work);
        };
        prepare();
        run();
        const QStringList after = dump();
        ASSERT_NE(after, before);
        int failures = 0;
        testing_env::LoopOverFaults(prepare, run, [&](int n) {
            SCOPED_TRACE(testing::Message() << "fault at point " << n);
            ++failures;
            db = std::make_unique<BookingTables>(work);
            EXPECT_EQ(db->Stored(QStringLiteral("SELECT Count(*) FROM Tasks WHERE BookingId NOT IN (SELECT "
                                                "BookingId FROM Bookings)"))
                          .toInt(),
                      0);
            EXPECT_EQ(dump(), before);
        });
        EXPECT_GT(failures, 1);
        EXPECT_EQ(dump(), after);
    }

    int first = 0;
    int second = 0;
};

TEST_F(BookingEngineTest, ADeleteAnswersWhatBecameOfTheBookingAndWritesOnlyWhatHappened) {
    const int mine = AddTask(first, QStringLiteral("jsmith"));
    const int theirs = AddTask(second, QStringLiteral("other"));
    const auto onlyMine = [](const QString& owner) { return owner == QLatin1String("jsmith"); };
    data::BookingEngine engine = Engine();

    const data::DeleteOutcome refused = engine.DeleteBooking(second, onlyMine);
    EXPECT_EQ(refused.Result, data::DeleteResult::TaskRefused);
    EXPECT_EQ(refused.TaskId, theirs);
    EXPECT_TRUE(History().isEmpty());

    const data::DeleteOutcome deleted = engine.DeleteBooking(first, onlyMine);
    EXPECT_EQ(deleted.Result, data::DeleteResult::Deleted);
    EXPECT_EQ(deleted.TaskId, mine);
    EXPECT_EQ(History(),
              (QStringList{QStringLiteral("3|%1|||jsmith|0").arg(first), QStringLiteral("9||%1||jsmith|0").arg(mine)}));
    EXPECT_EQ(Groups(), QStringList{QStringLiteral("%1|").arg(second)});
    EXPECT_EQ(Rows(QStringLiteral("SELECT TaskId FROM Tasks")), QStringList{QString::number(theirs)});

    // Deleted meanwhile by another program: nothing more is written.
    const data::DeleteOutcome gone = engine.DeleteBooking(first, onlyMine);
    EXPECT_EQ(gone.Result, data::DeleteResult::Gone);
    EXPECT_EQ(History().size(), 2);

    // A task alone; its rights are its caller's to ask.
    EXPECT_EQ(engine.DeleteTask(theirs), data::DeleteResult::Deleted);
    EXPECT_EQ(engine.DeleteTask(theirs), data::DeleteResult::Gone);
    EXPECT_EQ(History().value(2), QStringLiteral("9||%1||jsmith|0").arg(theirs));
    EXPECT_EQ(History().size(), 3);
    EXPECT_TRUE(Rows(QStringLiteral("SELECT TaskId FROM Tasks")).isEmpty());
}

// Asked to delete the booking as the window read it, the engine deletes it only while the stored one agrees.
TEST_F(BookingEngineTest, ADeleteOfTheBookingAsReadLeavesOneAnotherUserChanged) {
    data::BookingEngine engine = EngineOverTables();
    const auto anyTask = [](const QString&) { return true; };
    const auto readAs = [](const char* client) {
        return [client](const TBookingRecord& stored) { return stored.Client == QLatin1String(client); };
    };
    db->connection.Execute(QStringLiteral("UPDATE Bookings SET Client = \"Jones\" WHERE BookingId = %1").arg(first));

    EXPECT_EQ(engine.DeleteBooking(first, anyTask, readAs("Smith")).Result, data::DeleteResult::ChangedByOther);
    EXPECT_EQ(Groups().size(), 2);
    EXPECT_TRUE(History().isEmpty());

    EXPECT_EQ(engine.DeleteBooking(first, anyTask, readAs("Jones")).Result, data::DeleteResult::Deleted);
    EXPECT_EQ(Groups(), QStringList{QStringLiteral("%1|").arg(second)});
    EXPECT_EQ(History(), QStringList{QStringLiteral("3|%1|||jsmith|0").arg(first)});

    EXPECT_EQ(engine.DeleteBooking(first, anyTask, readAs("Jones")).Result, data::DeleteResult::Gone);
    EXPECT_EQ(History().size(), 1);
}

// A repeat run stages each slot the user may book and that passes the checks, then checks each against the file
// with every slot staged: a slot that overlaps only the series' own booking is its original. Removing the staged
// rows leaves the file as it was.
TEST_F(BookingEngineTest, ARepeatRunStagesTheSlotsThatPassAndSaysWhatBecameOfTheOthers) {
    using data::BookingStatus;
    data::BookingEngine engine = EngineOverTables();
    ASSERT_TRUE(db->bookings.Locate(QStringLiteral("BookingId"), first));
    TBookingRecord pattern(db->bookings, nullptr, nullptr);
    pattern.Load();
    int askedOfRoom2 = 0;
    data::RepeatRun run{
        .Pattern = &pattern,
        .PatternKind = data::BookingKind::Existing,
        .OriginalBookingId = first,
        .GroupBookingId = first,
        .MayWrite = [&askedOfRoom2](int resourceId) { return resourceId == 1 || (++askedOfRoom2, false); }};
    for (const auto& [resourceId, start, end] : {std::tuple{1, At(6, 9), At(6, 10)},
                                                 {1, At(5, 9, 30), At(5, 10, 30)},  // overlaps only the original
                                                 {1, At(5, 10, 30), At(5, 11, 30)},
                                                 {2, At(6, 9), At(6, 10)},
                                                 {1, At(7, 10), At(7, 9)},
                                                 {2, At(7, 9), At(7, 10)},
                                                 {1, At(6, 9, 30), At(6, 10, 30)}})  // overlaps the first slot
        run.Slots.push_back({.ResourceId = resourceId, .Start = start, .End = end});
    engine.StageRepeatRun(run);

    std::vector<BookingStatus> statuses;
    for (const data::RepeatSlot& slot : run.Slots) statuses.push_back(slot.Status);
    EXPECT_EQ(statuses,
              (std::vector{BookingStatus::Conflict, BookingStatus::Original, BookingStatus::Conflict,
                           BookingStatus::NoRight, BookingStatus::Error, BookingStatus::NoRight, BookingStatus::Ok}));
    EXPECT_EQ(askedOfRoom2, 1);
    EXPECT_EQ(run.Slots[2].Result.Ids, QList<qint32>{second});
    EXPECT_EQ(run.Slots[3].BookingId, 0);
    EXPECT_EQ(run.Slots[4].Refusal, data::ValidationCode::EndTimeNotAfterStart);
    // The last slot overlaps the first, whose staged row was withdrawn by then.
    const int staged = run.Slots[6].BookingId;
    EXPECT_EQ(run.Slots[0].Result.Ids, QList<qint32>{staged});
    EXPECT_EQ(run.OriginalBookingId, first);
    EXPECT_EQ(Rows(QStringLiteral("SELECT BookingId, GroupBookingId, Owner, Trans FROM Bookings ORDER BY 1")),
              (QStringList{QStringLiteral("%1|||0").arg(first), QStringLiteral("%1|||0").arg(second),
                           QStringLiteral("%1|%2|jsmith|-1").arg(staged).arg(first)}));
    EXPECT_EQ(History(), QStringList{QStringLiteral("1|%1|||jsmith|-1").arg(staged)});

    const data::StagedRows rows = engine.StagedRowsOfSets();
    EXPECT_EQ(rows.Bookings, QList<qint32>{staged});
    EXPECT_EQ(rows.History.size(), 1);
    engine.RemoveStagedRows(rows);
    EXPECT_EQ(Groups(), (QStringList{QStringLiteral("%1|").arg(first), QStringLiteral("%1|").arg(second)}));
    EXPECT_TRUE(History().isEmpty());
}

// A new booking's series has no original yet: the first slot that is kept becomes the series' original and the
// group of every kept row, even when slots staged before it were withdrawn; a run that keeps nothing has neither.
TEST_F(BookingEngineTest, ARepeatRunOfANewBookingMakesItsFirstKeptSlotTheSeriesOriginal) {
    const data::RepeatSlot free6 = {.ResourceId = 1, .Start = At(6, 9), .End = At(6, 10)};
    const data::RepeatSlot free6Room2 = {.ResourceId = 2, .Start = At(6, 9), .End = At(6, 10)};
    const data::RepeatSlot conflicting = {.ResourceId = 1, .Start = At(5, 11, 30), .End = At(5, 12, 30)};
    const data::RepeatSlot invalid = {.ResourceId = 1, .Start = At(7, 10), .End = At(7, 9)};
    const struct {
        const char* name;
        std::vector<data::RepeatSlot> slots;
        int kept;  // index of the first slot kept, -1 for none
    } cases[] = {
        {"every slot passes", {free6, free6Room2}, 0},
        {"the first conflicts", {conflicting, free6, free6Room2}, 1},
        {"the first is refused by the checks", {invalid, conflicting, free6, free6Room2}, 2},
        {"every slot is withdrawn", {conflicting, invalid}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data::BookingEngine engine = EngineOverTables();
        ASSERT_TRUE(db->bookings.Locate(QStringLiteral("BookingId"), first));
        TBookingRecord pattern(db->bookings, nullptr, nullptr);
        pattern.Load();
        data::RepeatRun run{.Pattern = &pattern, .PatternKind = data::BookingKind::New};
        run.MayWrite = [](int) { return true; };
        run.Slots = c.slots;
        engine.StageRepeatRun(run);

        QStringList kept;
        for (const data::RepeatSlot& slot : run.Slots)
            if (slot.Status == data::BookingStatus::Ok) kept << QString::number(slot.BookingId);
        const int original = c.kept == -1 ? -1 : run.Slots[c.kept].BookingId;
        EXPECT_EQ(kept.size(), c.kept == -1 ? 0 : int(c.slots.size()) - c.kept);
        EXPECT_EQ(run.OriginalBookingId, original);
        EXPECT_EQ(run.GroupBookingId, original);
        QStringList expected;
        for (const QString& id : kept) expected << QStringLiteral("%1|%2").arg(id).arg(original);
        EXPECT_EQ(Rows(QStringLiteral("SELECT BookingId, GroupBookingId FROM Bookings WHERE Trans <> 0 ORDER BY 1")),
                  expected);
        // Each kept booking's History row tells the group it was created in.
        const QStringList described = Rows(QStringLiteral("SELECT Description FROM History ORDER BY HistoryId"));
        EXPECT_EQ(described.size(), kept.size());
        for (const QString& description : described)
            EXPECT_TRUE(description.contains(QStringLiteral("GroupId(%1)").arg(original))) << description.toStdString();

        engine.RemoveStagedRows(engine.StagedRowsOfSets());
    }
}

// A row the file refuses (a client too long for its column) is that slot's error and the run goes on; a failure of
// the file itself at any point ends the run with nothing of it on disk.
TEST_F(BookingEngineTest, ARepeatRunGoesOnPastARefusedRowAndStopsWholeAtAFailureOfTheFile) {
    const auto runOf = [this](const QString& client) {
        data::BookingEngine engine = EngineOverTables();
        EXPECT_TRUE(db->bookings.Locate(QStringLiteral("BookingId"), first));
        TBookingRecord pattern(db->bookings, nullptr, nullptr);
        pattern.Load();
        pattern.Client = client;
        data::RepeatRun run{.Pattern = &pattern, .OriginalBookingId = first, .GroupBookingId = first};
        run.MayWrite = [](int) { return true; };
        run.Slots = {{.ResourceId = 1, .Start = At(6, 9), .End = At(6, 10)},
                     {.ResourceId = 2, .Start = At(6, 9), .End = At(6, 10)}};
        engine.StageRepeatRun(run);
        return run;
    };
    const data::RepeatRun refused = runOf(QString(300, u'x'));
    EXPECT_EQ(refused.Slots[0].Status, data::BookingStatus::Error);
    EXPECT_EQ(refused.Slots[1].Status, data::BookingStatus::Error);
    EXPECT_EQ(Groups().size(), 2);
    EXPECT_TRUE(History().isEmpty());

    ExpectWholeOrNothing([&](data::BookingEngine&) {
        const data::RepeatRun run = runOf(QStringLiteral("Jones"));
        EXPECT_EQ(run.Slots[1].Status, data::BookingStatus::Ok);
    });
}

// After a save was rolled back the tables read what is stored: a row any of them holds pending (the working row of a
// failed post) is dropped, never posted outside the write transaction.
TEST_F(BookingEngineTest, ReadingTheTablesAgainDropsTheRowsTheyHoldUnposted) {
    data::BookingEngine engine = EngineOverTables();
    const auto pendingBooking = [](TADOTable& table) {
        table.FieldByName(QStringLiteral("ResourceId")).SetAsInteger(2);
        table.FieldByName(QStringLiteral("BookingStart")).SetAsDateTime(At(6, 9));
        table.FieldByName(QStringLiteral("BookingEnd")).SetAsDateTime(At(6, 10));
        table.FieldByName(QStringLiteral("Client")).SetAsString(QStringLiteral("Pending"));
    };
    const auto pendingHistory = [](TADOTable& table) {
        table.FieldByName(QStringLiteral("HistoryCode")).SetAsInteger(1);
        table.FieldByName(QStringLiteral("Userid")).SetAsString(QStringLiteral("Pending"));
    };
    const std::tuple<const char*, TADOTable*, bool, std::function<void(TADOTable&)>> cases[] = {
        {"an edit of Bookings", &db->bookings, false, pendingBooking},
        {"an insert into Bookings", &db->bookings, true, pendingBooking},
        {"an edit of the shadow table", &db->shadow, false, pendingBooking},
        {"an insert into the shadow table", &db->shadow, true, pendingBooking},
        {"an insert into History", &db->history, true, pendingHistory},
    };
    const QStringList stored = Groups() + History();
    for (const auto& [name, table, inserting, fill] : cases) {
        SCOPED_TRACE(name);
        if (inserting) table->Insert();
        else table->Edit();
        fill(*table);
        engine.ReadTablesAgain();
        EXPECT_EQ(table->State(), dsBrowse);
        EXPECT_EQ(Groups() + History(), stored);
        EXPECT_EQ(db->Stored(QStringLiteral("SELECT Count(*) FROM Bookings WHERE Client = 'Pending'")).toInt(), 0);
    }
}

// The task shown with a booking is saved as its state says, with the History rows of what happened and no others: a
// new task with the booking's "TaskId" row (none for a task without a booking), a pending change, or a delete of that
// booking's stored task.
TEST_F(BookingEngineTest, ATaskIsSavedAsItsStateSaysWithTheHistoryRowsOfWhatHappened) {
    data::BookingEngine engine = EngineOverTables();
    const int third = db->Book(2, At(6, 9), At(6, 10));
    TADOQuery tasks;
    tasks.SetConnection(&db->connection);
    tasks.SQL.SetText(QStringLiteral("SELECT * FROM Tasks ORDER BY TaskId"));
    const auto onTask = [&](int taskId) { ASSERT_TRUE(tasks.Locate(QStringLiteral("TaskId"), taskId)); };
    const auto type = [&](const char* subject) {
        tasks.FieldByName(QStringLiteral("Subject")).SetAsString(QLatin1String(subject));
    };
    const auto newTask = [&](int bookingId) {
        tasks.Insert();
        if (bookingId > 0) tasks.FieldByName(QStringLiteral("BookingId")).SetAsInteger(bookingId);
        for (const char* column : {"Status", "PercentCompleted", "Priority"})
            tasks.FieldByName(QLatin1String(column)).SetAsInteger(0);
        type("Flowers");
    };
    // A new task's id is drawn from the counter: the rows say "new" for it, in their column of task ids.
    const auto namingNew = [](QStringList rows, int column, const QString& newId) {
        for (QString& row : rows) {
            QStringList fields = row.split(u'|');
            if (fields[column] == newId) fields[column] = QStringLiteral("new");
            row = fields.join(u'|');
        }
        return rows;
    };
    using data::TaskState;
    struct Case {
        const char* name;
        TaskState state;
        int bookingId;
        std::function<void()> leave;
        QStringList tasks;
        QStringList history;
    };
    const QString firstTask = QStringLiteral("1|%1|Chairs").arg(first);
    const QString secondTask = QStringLiteral("2|%1|Chairs").arg(second);
    const Case cases[] = {
        {"a new task of a booking",
         TaskState::New,
         third,
         [&] { newTask(third); },
         {firstTask, secondTask, QStringLiteral("new|%1|Flowers").arg(third)},
         {QStringLiteral("7||new"), QStringLiteral("30|%1|").arg(third)}},
        {"a new task of its own",
         TaskState::New,
         0,
         [&] { newTask(0); },
         {firstTask, secondTask, QStringLiteral("new||Flowers")},
         {QStringLiteral("7||new")}},
        {"a new task already posted",
         TaskState::New,
         third,
         [&] { newTask(third), tasks.Post(); },
         {firstTask, secondTask, QStringLiteral("new|%1|Flowers").arg(third)},
         {QStringLiteral("7||new"), QStringLiteral("30|%1|").arg(third)}},
        {"a change",
         TaskState::Existing,
         first,
         [&] { onTask(1), tasks.Edit(), type("Tables"); },
         {QStringLiteral("1|%1|Tables").arg(first), secondTask},
         {QStringLiteral("8||1")}},
        {"no change pending", TaskState::Existing, first, [&] { onTask(1); }, {firstTask, secondTask}, {}},
        {"a delete", TaskState::Delete, first, [&] { onTask(1); }, {secondTask}, {QStringLiteral("9||1")}},
        {"a delete of a task being edited",
         TaskState::Delete,
         first,
         [&] { onTask(1), tasks.Edit(), type("Tables"); },
         {secondTask},
         {QStringLiteral("9||1")}},
        {"a delete of another booking's task",
         TaskState::Delete,
         first,
         [&] { onTask(2); },
         {firstTask, secondTask},
         {}},
        {"a delete of a task not stored yet",
         TaskState::Delete,
         third,
         [&] { newTask(third); },
         {firstTask, secondTask},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db->connection.Execute(QStringLiteral("DELETE FROM Tasks"));
        db->connection.Execute(QStringLiteral("DELETE FROM History"));
        for (const auto& [taskId, bookingId] : {std::pair{1, first}, std::pair{2, second}})
            db->connection.Execute(QStringLiteral("INSERT INTO Tasks (TaskId, BookingId, Status, PercentCompleted, "
                                                  "Priority, Subject) VALUES (%1, %2, 0, 0, 3, \"Chairs\")")
                                       .arg(taskId)
                                       .arg(bookingId));
        tasks.Close();
        tasks.Open();
        c.leave();
        engine.SaveTask(tasks, c.state, c.bookingId, nullptr);
        EXPECT_EQ(tasks.State(), dsBrowse);
        const QString newId = db->Stored(QStringLiteral("SELECT Max(TaskId) FROM Tasks WHERE TaskId > 2")).toString();
        const auto named = [&](const QStringList& rows, int column) { return namingNew(rows, column, newId); };
        EXPECT_EQ(named(Rows(QStringLiteral("SELECT TaskId, BookingId, Subject FROM Tasks ORDER BY 1")), 0), c.tasks);
        EXPECT_EQ(
            named(Rows(QStringLiteral("SELECT HistoryCode, BookingId, TaskId FROM History ORDER BY HistoryId")), 2),
            c.history);
    }
}

// The save makes its records as the change set does, so that a set without a record maker serves it too: the edit
// is written while the stored booking is as its window read it, and refused as changed by another user when not.
TEST_F(BookingEngineTest, ASaveThroughASetWithoutARecordMakerWritesOnlyOverTheBookingAsRead) {
    data::BookingEngine engine = EngineOverTables();
    ASSERT_FALSE(db->bookingsTrans.NewRecord);
    const std::tuple<const char*, data::SaveResult, const char*> cases[] = {
        {"Smith", data::SaveResult::Saved, "Jones"},
        {"Brown", data::SaveResult::ChangedByOther, "Smith"},
    };
    const QString client = QStringLiteral("SELECT Client FROM Bookings WHERE BookingId = %1").arg(first);
    for (const auto& [read, result, stored] : cases) {
        SCOPED_TRACE(read);
        db->connection.Execute(
            QStringLiteral("UPDATE Bookings SET Client = \"Smith\" WHERE BookingId = %1").arg(first));
        db->bookings.Requery();
        ASSERT_TRUE(db->bookings.Locate(QStringLiteral("BookingId"), first));
        TBookingRecord edited(db->bookings, nullptr, nullptr);
        edited.Load();
        edited.Client = QStringLiteral("Jones");
        edited.ClientChanged = true;
        data::BookingSave request;
        request.Ids = {first};
        request.Edited = &edited;
        request.BookingId = first;
        request.StillAsRead = [read](const TBookingRecord& row) { return row.Client == QLatin1String(read); };
        EXPECT_EQ(engine.SaveBookings(request).Result, result);
        EXPECT_EQ(db->Stored(client).toString(), QLatin1String(stored));
    }
}

TEST_F(BookingEngineTest, AttachFindsTheGroupOfABookingOrOfANumberAndDetachLeavesIt) {
    const int third = db->Book(2, At(6, 9), At(6, 10));
    data::BookingEngine engine = Engine();
    // A booking without a group heads the one the other joins.
    EXPECT_EQ(engine.AttachToGroup(first, second), data::AttachResult::Attached);
    EXPECT_EQ(Groups(), (QStringList{QStringLiteral("%1|%2").arg(first).arg(second),
                                     QStringLiteral("%1|%1").arg(second), QStringLiteral("%1|").arg(third)}));
    // With its head gone the group's number is found among its members.
    db->connection.Execute(QStringLiteral("DELETE FROM Bookings WHERE BookingId = %1").arg(second));
    EXPECT_EQ(engine.AttachToGroup(third, second), data::AttachResult::Attached);
    EXPECT_EQ(engine.AttachToGroup(third, 999), data::AttachResult::GroupNotFound);
    engine.DetachFromGroup(first);
    EXPECT_EQ(Groups(),
              (QStringList{QStringLiteral("%1|").arg(first), QStringLiteral("%1|%2").arg(third).arg(second)}));
    EXPECT_TRUE(History().isEmpty());
}

TEST_F(BookingEngineTest, EveryFaultInADeleteLeavesTheBookingItsTaskAndNoHistory) {
    AddTask(first, QStringLiteral("jsmith"));
    ExpectWholeOrNothing([this](data::BookingEngine& engine) {
        EXPECT_EQ(engine.DeleteBooking(first, [](const QString&) { return true; }).Result, data::DeleteResult::Deleted);
    });
}

TEST_F(BookingEngineTest, EveryFaultInATaskDeleteLeavesTheTaskAndNoHistory) {
    const int task = AddTask(first, QStringLiteral("jsmith"));
    ExpectWholeOrNothing(
        [task](data::BookingEngine& engine) { EXPECT_EQ(engine.DeleteTask(task), data::DeleteResult::Deleted); });
}

TEST_F(BookingEngineTest, EveryFaultInAnAttachLeavesBothGroupsAsTheyWere) {
    ExpectWholeOrNothing([this](data::BookingEngine& engine) {
        EXPECT_EQ(engine.AttachToGroup(first, second), data::AttachResult::Attached);
    });
}

}  // namespace
