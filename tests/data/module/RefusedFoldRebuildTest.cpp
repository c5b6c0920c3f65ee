// A database whose resource names the fold of now makes one: its index rebuild and its compaction are refused.
// Both leave the file as it was, and the writes of an ordinary day still work and keep the names unique.
#include "data/bookings/BookingEngine.h"
#include "data/bookings/BookingRecord.h"
#include "data/module/DatabaseCompaction.h"
#include "data/support/BookingsFixture.h"
#include "data/support/DataFixture.h"
#include "platform/rtl/Exceptions.h"
#include "platform/sql/TextIndexes.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QFile>

using namespace bookings_test;

namespace {

// The collation as files of earlier versions were built with: Unicode's simple folding alone, which keeps the
// Turkish dotted capital I apart from i.
int EarlierFold(void*, int lengthA, const void* a, int lengthB, const void* b) {
    return QString::fromUtf8(static_cast<const char*>(a), lengthA)
        .compare(QString::fromUtf8(static_cast<const char*>(b), lengthB), Qt::CaseInsensitive);
}

// Runs the statement on the file as the program of the earlier fold would: the first value it answers, else the
// engine's result code.
QString RunUnderTheEarlierFold(const QString& path, const char* statement) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_create_collation_v2(db, "UNICASE", SQLITE_UTF8, nullptr, EarlierFold, nullptr);
    sqlite3_stmt* prepared = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, statement, -1, &prepared, nullptr), SQLITE_OK);
    const int step = sqlite3_step(prepared);
    const QString value = step == SQLITE_ROW
                              ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(prepared, 0)))
                              : QString::number(step);
    sqlite3_finalize(prepared);
    sqlite3_close_v2(db);
    return value;
}

class RefusedFoldRebuild : public BookingsTest {
protected:
    void SetUp() override {
        BookingsTest::SetUp();
        db->connection.Execute(
            QStringLiteral("INSERT INTO Resources (ResourceName, MaxBookDays, BookingRestrictMode, "
                           "MaxBookDaysRestrict) VALUES (\"İzmir\", 0, 1, False)"));
        db->connection.Execute(
            QStringLiteral("INSERT INTO Resources (ResourceName, MaxBookDays, BookingRestrictMode, "
                           "MaxBookDaysRestrict) VALUES (\"Xzmir\", 0, 1, False)"));
        db.reset();
        // Renamed by a program of the earlier fold, under which "İzmir" and "izmir" differ; its file of that fold.
        ASSERT_EQ(RunUnderTheEarlierFold(DatabasePath(),
                                         "UPDATE Resources SET ResourceName = 'izmir' WHERE ResourceName = 'Xzmir'"),
                  QString::number(SQLITE_DONE));
        ASSERT_EQ(RunUnderTheEarlierFold(DatabasePath(), "PRAGMA user_version = 0"), QString::number(SQLITE_DONE));
    }

    static int FoldVersion() { return RunUnderTheEarlierFold(DatabasePath(), "PRAGMA user_version").toInt(); }
    // The name check of the resource table's post; empty when the row was stored.
    static QString Refusal(TADOTable& table) {
        try {
            table.Post();
        } catch (const Exception& error) {
            table.Cancel();
            return error.Message();
        }
        return {};
    }
};

}  // namespace

// A copy would hold in a unique index the names that the fold of now makes one: the compaction is refused with the
// reason, and every file stays as it was.
TEST_F(RefusedFoldRebuild, ACompactionIsRefusedWithTheReasonAndLeavesEveryFileAsItWas) {
    const QByteArray before = data_test::FileBytes(DatabasePath());
    for (const bool backup : {false, true}) {
        SCOPED_TRACE(backup ? "with backup" : "without backup");
        testing_env::Messages().Clear();
        const data::CompactOutcome outcome = data::CompactDatabaseFile(
            {.FileName = DatabasePath(), .Password = {}, .NewPassword = {}, .KeepBackup = backup});
        EXPECT_EQ(outcome.Result, data::CompactResult::Failed);
        ASSERT_FALSE(testing_env::Messages().Texts().empty());
        EXPECT_TRUE(testing_env::Messages().Texts().back().startsWith(
            u"Could not compact the database. The text indexes of table Resources could not be brought up to date: "
            u"\"İzmir\" and \"izmir\""_qs))
            << testing_env::Messages().Texts().back().toStdString();
        EXPECT_EQ(data_test::FileBytes(DatabasePath()), before);
        EXPECT_EQ(QDir(testing_env::TempDir()).entryList(QDir::Files), QStringList{"bookings.tvd"});
    }
    EXPECT_EQ(FoldVersion(), 0);
}

TEST_F(RefusedFoldRebuild, AfterTheRefusalBookingsAreSavedAndResourceNamesStayUnique) {
    TData data;
    data.UserId = QStringLiteral("jsmith");
    ASSERT_TRUE(data.ConnectDatabase(DatabasePath(), {}));
    ASSERT_EQ(testing_env::Messages().Texts().size(), 1u);
    EXPECT_TRUE(testing_env::Messages().Texts()[0].startsWith("The text indexes of table Resources"));
    EXPECT_EQ(FoldVersion(), 0);

    // A new booking on each of the two names.
    for (const int resourceId : {3, 4}) {
        SCOPED_TRACE(resourceId);
        auto record = data.NewBookingRecord(data.BookingsTable);
        record->ResourceId = resourceId;
        record->Owner = data.CurrentUserId();
        record->StartDate = DateOf(At(5, 9));
        record->StartTime = TimeOf(At(5, 9));
        record->EndDate = DateOf(At(5, 10));
        record->EndTime = TimeOf(At(5, 10));
        record->Client = QStringLiteral("Smith");
        data::BookingSave request;
        request.Kind = data::BookingKind::New;
        request.Ids = {record->BookingId};
        request.Edited = record.get();
        EXPECT_EQ(data.Engine().SaveBookings(request).Result, data::SaveResult::Saved);
    }
    EXPECT_EQ(data_test::RowTexts(data.ADOConnection.Engine(), "SELECT ResourceId FROM Bookings ORDER BY 1"),
              (QStringList{"3", "4"}));

    // A name already there in any case is refused; others are added, one of them twice only once.
    TADOTable& resources = data.ResourceTable;
    const struct {
        QString name;
        bool added;
    } names[] = {{"Room 1", false},  {"ROOM 2", false},   {"Ankara", true},    {"Zonguldak", true}, {"ankara", false},
                 {"İstanbul", true}, {"İSTANBUL", false}, {"ISTANBUL", false}, {"istanbul", false}};
    for (const auto& each : names) {
        SCOPED_TRACE(each.name.toStdString());
        resources.Insert();
        resources.FieldByName(QStringLiteral("ResourceName")).SetAsString(each.name);
        const QString refusal = Refusal(resources);
        EXPECT_EQ(refusal.isEmpty(), each.added) << refusal.toStdString();
    }
    EXPECT_EQ(data_test::RowTexts(data.ADOConnection.Engine(),
                                  "SELECT count(*) FROM Resources WHERE ResourceName IN ('Ankara', 'Zonguldak')"),
              QStringList{"2"});
    data.ADOConnection.Close();
    EXPECT_EQ(RunUnderTheEarlierFold(DatabasePath(), "SELECT count(*) FROM Resources"), "7");
    EXPECT_EQ(FoldVersion(), 0);
}
