// One OK of the booking window stores the booking, its task and their History rows together: a kill at any step
// leaves all of them or none.
#include "BookingFormFixture.h"

#include "booking/TaskEditFrame.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/Menus.h"
#include "support/CrashChild.h"

#include <QFile>

using namespace booking_form_test;

namespace {

// What the child saves: a new booking with a new task, booking 1001 moved with a new task, or moved with its
// stored task changed.
const char* const kCases[] = {"new booking, new task", "edited booking, new task", "edited booking, changed task"};

// The child: the booking window on the file the parent names saves the case's booking and task with one OK.
TEST(BookingTaskChild, DISABLED_SavesABookingWithItsTask) {
    TData data;
    ASSERT_TRUE(data.ConnectDatabase(qEnvironmentVariable("TAVORIN_CHILD_FILE"), {}));
    TSQLData sqlData(data);
    TBookingForm form(nullptr, data, sqlData);
    const QString which = qEnvironmentVariable("TAVORIN_CHILD_CASE");
    if (which == QLatin1String(kCases[0])) {
        ASSERT_TRUE(form.InsertNewBooking(1, 0, DateOf(Jan(6)), DateOf(Jan(6)), TimeOf(Jan(6, 9)), TimeOf(Jan(6, 10)),
                                          QStringLiteral("Jones"), {}, {}, {}, {}, {}));
        form.Show();
    } else {
        ASSERT_TRUE(form.LocateBooking(1001));
        form.Show();
        form.BookingsTable.Edit();
        form.BookingsTable.FieldByName(QStringLiteral("BookingEnd")).SetAsDateTime(Jan(5, 11));
        form.OnModify();
    }
    form.Item(QStringLiteral("AddTaskItem"))->Click();
    TADOQuery& tasks = form.TaskEditFrame->TasksQuery;
    if (tasks.State() == dsBrowse) tasks.Edit();
    tasks.FieldByName(QStringLiteral("Subject")).SetAsString(QStringLiteral("Chairs"));
    ui::Dispatch(&form, [&] { form.OkButtonClick(); });
    EXPECT_TRUE(form.isHidden());
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
}

class BookingTaskCrashTest : public BookingFormTest {
protected:
    // Everything one OK may change, without the times of writing: bookings, tasks and History.
    static QStringList Stored(const QString& file) {
        TData reopened;
        EXPECT_TRUE(reopened.ConnectDatabase(file, {}));
        sql::Connection& engine = reopened.ADOConnection.Engine();
        return data_test::RowTexts(engine, QStringLiteral("SELECT BookingId, BookingStart, BookingEnd, Client, Trans "
                                                          "FROM Bookings ORDER BY BookingId")) +
               data_test::RowTexts(engine,
                                   QStringLiteral("SELECT TaskId, BookingId, Subject FROM Tasks ORDER BY TaskId")) +
               data_test::RowTexts(engine, QStringLiteral("SELECT BookingId, TaskId, HistoryCode, Description, Trans "
                                                          "FROM History ORDER BY HistoryId"));
    }

    // Runs the child on a copy of the set-up file, killed at the nth pass of the kill point when n > 0.
    testing_env::ChildResult RunChild(const char* which, const QString& file, const QString& killAt) {
        QFile::remove(file);
        EXPECT_TRUE(QFile::copy(DatabasePath(), file));
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("TAVORIN_CHILD_FILE"), file);
        environment.insert(QStringLiteral("TAVORIN_CHILD_CASE"), QLatin1String(which));
        if (!killAt.isEmpty()) environment.insert(QStringLiteral("TAVORIN_KILL_AT"), killAt);
        return testing_env::RunChildTest(QStringLiteral("BookingTaskChild.DISABLED_SavesABookingWithItsTask"),
                                         environment);
    }
};

// Killed before any begin, savepoint or commit of the save: the file holds the booking and the task as they were,
// or both as saved with every History row, and nothing staged.
TEST_F(BookingTaskCrashTest, AKillAtAnyStepOfAnOkLeavesTheBookingAndItsTaskBothSavedOrBothAsTheyWere) {
    other->Book(1001, 1, Jan(5, 9), Jan(5, 10));
    other->Execute(
        QStringLiteral("INSERT INTO Tasks (BookingId, Status, PercentCompleted, Priority, Subject, Owner) VALUES "
                       "(1002, 0, 0, 3, \"Elsewhere\", \"owner\")"));
    const QString file = QDir(testing_env::TempDir()).filePath(QStringLiteral("killed.tvd"));
    for (const char* which : kCases) {
        SCOPED_TRACE(which);
        if (QLatin1String(which) == QLatin1String(kCases[2]))
            other->Execute(QStringLiteral("UPDATE Tasks SET BookingId = 1001 WHERE Subject = \"Elsewhere\""));
        const QStringList before = Stored(DatabasePath());
        const testing_env::ChildResult whole = RunChild(which, file, {});
        ASSERT_FALSE(whole.killed);
        ASSERT_EQ(whole.exitCode, 0);
        const QStringList saved = Stored(file);
        ASSERT_NE(saved, before);
        int kills = 0;
        bool finished = false;
        for (int pass = 1; pass < 400 && !finished; ++pass) {
            const QString killAt = QStringLiteral("native-exec:%1").arg(pass);
            SCOPED_TRACE(killAt.toStdString());
            const testing_env::ChildResult result = RunChild(which, file, killAt);
            finished = !result.killed;
            kills += result.killed ? 1 : 0;
            const QStringList state = Stored(file);
            if (state != saved) {
                ASSERT_EQ(state, before);
            }
        }
        EXPECT_TRUE(finished);
        // Every begin, savepoint and commit of the open and the save was a place to die.
        EXPECT_GE(kills, 4);
    }
}

}  // namespace
