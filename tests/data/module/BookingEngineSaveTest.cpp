// The booking engine's save over the data module's tables, without a window: an edit's typed answers at the rule
// that a change overlapping only its own original is accepted.
#include "data/bookings/BookingEngine.h"
#include "data/bookings/BookingRecord.h"
#include "data/module/DataModule.h"
#include "data/support/BookingsFixture.h"
#include "data/support/SchemaFixtures.h"
#include "platform/sql/Connection.h"
#include "platform/sql/Statement.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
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
    data::BookingSaveOutcome Move(TDateTime start, TDateTime end, const QList<qint32>& declined = {},
                                  const QList<qint32>& ids = {}) {
        EXPECT_TRUE(data.BookingsTable.Locate(QStringLiteral("BookingId"), own));
        const std::unique_ptr<TBookingRecord> edited = data.NewBookingRecord(data.BookingsTable);
        edited->Load();
        edited->StartTime = TimeOf(start);
        edited->EndTime = TimeOf(end);
        edited->StartTimeChanged = edited->EndTimeChanged = true;
        data::BookingSave request;
        request.Ids = ids.isEmpty() ? QList<qint32>{own} : ids;
        request.Edited = edited.get();
        request.BookingId = own;
        request.Declined = declined;
        request.ReviewRefusals = ids.size() > 1;
        return data.Engine().SaveBookings(request);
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
    EXPECT_EQ(outcome.Results[0].Status, data::StatusCode(data::BookingStatus::Original));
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
    EXPECT_EQ(result.Status, data::StatusCode(data::BookingStatus::Conflict));
    EXPECT_EQ(std::vector<qint32>(result.Ids.begin() + 1, result.Ids.begin() + 1 + result.Ids[0]),
              (std::vector<qint32>{own, other}));
    EXPECT_EQ(Stored(), before);
    EXPECT_FALSE(data.BookingsTrans.Active);
}

}  // namespace

// A change the user declined to retry is left out, and the answer itself says why.
TEST_F(BookingEngineSaveTest, AChangeLeftOutOfTheCommitIsPartlySavedWithItsReasonInTheAnswer) {
    const data::BookingSaveOutcome outcome = Move(At(5, 8), At(5, 9), {own});
    ASSERT_EQ(outcome.Result, data::SaveResult::PartlySaved);
    EXPECT_FALSE(outcome.CommitError.isEmpty());
    EXPECT_EQ(outcome.CommitError, data.BookingsTrans.CommitError);
}

// A reviewed group's commit answers for itself: a member deleted meanwhile leaves it PartlySaved with why.
TEST_F(BookingEngineSaveTest, AReviewedCommitMissingADeletedMemberIsPartlySavedWithItsReason) {
    // The own booking moved onto the other's period is refused; the other, moved within its own, is kept staged.
    const data::BookingSaveOutcome staged = Move(At(5, 10), At(5, 11), {}, {own, other});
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
