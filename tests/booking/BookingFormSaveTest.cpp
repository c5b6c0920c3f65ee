// Saving in the booking window: validation, the overlap check, History, group edits and failed commits.
#include "BookingFormFixture.h"

#include "controls/grid/Wwdblook.h"
#include "data/module/SQLDataModule.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Messages.h"
#include "platform/sql/Connection.h"
#include "platform/sql/Database.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QFile>

using namespace booking_form_test;

namespace {

// The refusal text for an overlap, with %1 set to the id of the booking that is met.
const QString kConflict = QStringLiteral("This booking conflicts with booking %1");

}  // namespace

class BookingFormSaveTest : public BookingFormTest {
protected:
    // Presses OK on the shown window; true when it closed.
    bool PressOk() {
        // The window is shown first, because a close is judged by the window becoming hidden; a
        // window never shown would look closed already.
        if (form->isHidden()) form->Show();
        form->OkButtonClick();
        return form->isHidden();
    }
    // Booking 1001 alone and 1002 with 1003 in a group, all of Room A, in a database where everyone may book and
    // change any booking; the window's user is no administrator once Open has run.
    void BookForAnOrdinaryUser() {
        other->Book(1001, 1, Jan(5, 9), Jan(5, 10));
        other->Book(1002, 1, Jan(6, 9), Jan(6, 10), QStringLiteral("Smith"), 1002);
        other->Book(1003, 1, Jan(7, 9), Jan(7, 10), QStringLiteral("Smith"), 1002);
        // Lets every user create bookings and change bookings they do not own, so that later
        // refusals come only from the resource rules under test.
        other->Execute(
            QStringLiteral("UPDATE RanvelGlobal SET BookingAllowUserCreate = True, BookingOwnerOnlyModify = False"));
    }
};

// A new booking with a blank client is refused with its message. No row is stored, the table stays
// in insert state so the user can finish, and LastAction stays unset.
TEST_F(BookingFormSaveTest, ABlankClientIsRefusedAndNothingIsWritten) {
    OpenNew(Jan(5, 9), Jan(5, 10), QString());
    EXPECT_FALSE(PressOk());
    EXPECT_EQ(Shown(), std::vector<QString>{QStringLiteral("You must enter a name for the \"Client\" field")});
    EXPECT_TRUE(Stored().isEmpty());
    // The entry stays for the user to finish.
    EXPECT_EQ(Bookings().State(), dsInsert);
    EXPECT_EQ(form->LastAction, std::nullopt);
}

// OnClose is called directly with caHide, as when the run ends without a close query. The pending
// insert is cancelled, the table returns to browse and nothing is stored.
TEST_F(BookingFormSaveTest, AnEntryLeftUnsavedWhenTheWindowClosesIsDropped) {
    OpenNew(Jan(5, 9), Jan(5, 10), QString());
    EXPECT_FALSE(PressOk());
    ASSERT_EQ(Bookings().State(), dsInsert);
    // The window's run ended some other way than through its close query.
    TCloseAction action = caHide;
    form->OnClose(form.get(), action);
    EXPECT_EQ(Bookings().State(), dsBrowse);
    EXPECT_TRUE(Stored().isEmpty());
}

// The first new booking draws id 5000, the seed that SetUp gave NextBookingId. OK stores the
// booking row (id, Room A, 9:00 to 10:00, Jones, Trans 0) and one History row with code 1 and
// Trans 0. The History description names the resource, and LastAction is BookingCreated.
TEST_F(BookingFormSaveTest, ANewBookingWritesItsRowAndOneHistoryRow) {
    OpenNew(Jan(5, 9), Jan(5, 10));
    const int id = form->BookingId;
    EXPECT_EQ(id, 5000);
    EXPECT_TRUE(PressOk());
    EXPECT_EQ(form->BookingId, id);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Stored(), (QStringList{QStringLiteral("%1|1|Jan 5 9:00|Jan 5 10:00|Jones|0").arg(id),
                                     QStringLiteral("%1|1|0").arg(id)}));
    EXPECT_TRUE(other->Rows(QStringLiteral("SELECT Description FROM History"))
                    .value(0)
                    .contains(QStringLiteral("Resource(Room A)")));
    EXPECT_TRUE(form->IsModified());
    EXPECT_EQ(form->LastAction, data::HistoryCode::BookingCreated);
    EXPECT_EQ(form->LastModifiedBookingId, id);
}

// A new booking from 9:30 to 10:30 overlaps 1001's 9:00 to 10:00, so it is refused with 1001
// named. Nothing is stored, the insert stays pending with its values and the window keeps its
// caption and id 5000.
TEST_F(BookingFormSaveTest, AnOverlapIsRefusedAndTheValuesStay) {
    other->Book(1001, 1, Jan(5, 9), Jan(5, 10));
    const QStringList before = Stored();
    OpenNew(Jan(5, 9, 30), Jan(5, 10, 30));
    const QString caption = form->Caption();
    EXPECT_FALSE(PressOk());
    EXPECT_EQ(Shown(), std::vector<QString>{kConflict.arg(1001)});
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(Bookings().State(), dsInsert);
    EXPECT_NEAR(Start(), Jan(5, 9, 30), OneMillisecond);
    EXPECT_TRUE(form->NewBooking);
    EXPECT_FALSE(form->IsModified());
    EXPECT_EQ(form->LastAction, std::nullopt);
    // The id drawn for it stays the booking's: a draw is never given back.
    EXPECT_EQ(form->BookingId, 5000);
    EXPECT_EQ(form->Caption(), caption);

    // Moved clear of it, the same entry saves, under that id.
    Type("BookingStart", Jan(5, 10));
    Type("BookingEnd", Jan(5, 11));
    EXPECT_TRUE(PressOk());
    EXPECT_EQ(other->Rows(QStringLiteral("SELECT BookingId FROM Bookings ORDER BY BookingId")),
              (QStringList{QStringLiteral("1001"), QStringLiteral("5000")}));
}

// Each refusal of the checks before the post, by its text; nothing is stored and the entry stays.
TEST_F(BookingFormSaveTest, EachValidationRefusalShowsItsOwnText) {
    // The text that follows the limit messages, as two returns and one more sentence. limitDate is
    // Jan 3 2026 as a day number with six decimals, for the SQL statements.
    const QString beyond = QStringLiteral("\r\rThis booking ends beyond that date.");
    const QString limitDate = QString::number(Jan(3), 'f', 6);
    struct Case {
        QString setUp;
        TDateTime start, end;
        QString client;
        QString text;
    };
    // The cases cover: a blank client; an end date the day before the start; equal start and end
    // times; a three-day booking, Jan 5 to 7, on a resource limited to 1 day; a deleted resource;
    // bookings limited to 3 days ahead of the Jan 1 clock, which a Jan 5 booking passes; bookings
    // limited up to Jan 3; and the same two limits set on the resource.
    const Case cases[] = {
        {{}, Jan(5, 9), Jan(5, 10), {}, QStringLiteral("You must enter a name for the \"Client\" field")},
        {{}, Jan(5, 9), Jan(4, 10), QStringLiteral("Jones"), QStringLiteral("The start date exceeds the end date.")},
        {{},
         Jan(5, 10),
         Jan(5, 10),
         QStringLiteral("Jones"),
         QStringLiteral("The start time equals or exceeds the end time.")},
        {QStringLiteral("UPDATE Resources SET MaxBookDaysRestrict = True, MaxBookDays = 1"), Jan(5, 9), Jan(7, 10),
         QStringLiteral("Jones"),
         QStringLiteral("This booking exceeds the maximum number of days the resource can be booked")},
        {QStringLiteral("DELETE FROM Resources WHERE ResourceId = 1"), Jan(5, 9), Jan(5, 10), QStringLiteral("Jones"),
         QStringLiteral("The resource is blank or could not be found")},
        {QStringLiteral("UPDATE RanvelGlobal SET BookingRestrictMode = 2, BookingRestrictDaysAhead = 3"), Jan(5, 9),
         Jan(5, 10), QStringLiteral("Jones"),
         QStringLiteral("The database owner has limited bookings up to a maximum of 3 days from today.") + beyond},
        {QStringLiteral("UPDATE RanvelGlobal SET BookingRestrictMode = 3, BookingRestrictUntilDate = %1")
             .arg(limitDate),
         Jan(5, 9), Jan(5, 10), QStringLiteral("Jones"),
         QStringLiteral("The database owner has limited bookings up to and including Jan 03 2026.") + beyond},
        {QStringLiteral("UPDATE Resources SET BookingRestrictMode = 2, BookingRestrictDaysAhead = 3"), Jan(5, 9),
         Jan(5, 10), QStringLiteral("Jones"),
         QStringLiteral("The resource can only be booked 3 days in advance.") + beyond},
        {QStringLiteral("UPDATE Resources SET BookingRestrictMode = 3, BookingRestrictUntilDate = %1").arg(limitDate),
         Jan(5, 9), Jan(5, 10), QStringLiteral("Jones"),
         QStringLiteral("The resource can only be booked up to and including Jan 03 2026.") + beyond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Each case starts on a new database, so the limits of one case cannot carry into the
        // next.
        TearDown();
        // The other connection is closed before the file is removed, and that removal must succeed
        // for SetUp to create the file again.
        other.reset();
        ASSERT_TRUE(QFile::remove(DatabasePath()));
        SetUp();
        if (!c.setUp.isEmpty()) other->Execute(c.setUp);
        const QStringList before = Stored();
        OpenNew(c.start, c.end, c.client);
        EXPECT_FALSE(PressOk());
        EXPECT_EQ(Shown(), std::vector<QString>{c.text});
        EXPECT_EQ(Stored(), before);
        EXPECT_EQ(Bookings().State(), dsInsert);
    }
}

// OK on a booking that was opened and not changed closes the window. The stored rows are left as
// they were and IsModified stays false.
TEST_F(BookingFormSaveTest, OkOnAnUnchangedBookingWritesNothing) {
    other->Book(1001, 1, Jan(5, 9), Jan(5, 10));
    const QStringList before = Stored();
    OpenBooking(1001);
    EXPECT_TRUE(PressOk());
    EXPECT_EQ(Stored(), before);
    EXPECT_FALSE(form->IsModified());
}

// Moving 1001 from 9:00–10:00 to 9:30–10:30 overlaps only its own stored times, which is not a
// conflict. The change saves with a History row of code 2, and LastAction is BookingModified.
TEST_F(BookingFormSaveTest, AChangeOverlappingOnlyItsOwnEarlierTimeIsSavedWithHistory) {
    other->Book(1001, 1, Jan(5, 9), Jan(5, 10));
    OpenBooking(1001);
    Type("BookingStart", Jan(5, 9, 30));
    Type("BookingEnd", Jan(5, 10, 30));
    Type("Client", QStringLiteral("Brown"));
    form->OnModify();
    EXPECT_TRUE(PressOk());
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Stored(),
              (QStringList{QStringLiteral("1001|1|Jan 5 9:30|Jan 5 10:30|Brown|0"), QStringLiteral("1001|2|0")}));
    EXPECT_EQ(form->LastAction, data::HistoryCode::BookingModified);
}

// The new times, 9:30 to 11:00, reach into 1002's 10:30 to 11:30. The save is refused with 1002
// named, nothing is stored and the typed start stays in the table.
TEST_F(BookingFormSaveTest, AChangeOverlappingItsOwnEarlierTimeAndAnotherBookingIsRefused) {
    other->Book(1001, 1, Jan(5, 9), Jan(5, 10));
    other->Book(1002, 1, Jan(5, 10, 30), Jan(5, 11, 30));
    const QStringList before = Stored();
    OpenBooking(1001);
    Type("BookingStart", Jan(5, 9, 30));
    Type("BookingEnd", Jan(5, 11));
    form->OnModify();
    EXPECT_FALSE(PressOk());
    EXPECT_EQ(Shown(), std::vector<QString>{kConflict.arg(1002)});
    EXPECT_EQ(Stored(), before);
    EXPECT_NEAR(Start(), Jan(5, 9, 30), OneMillisecond);
}

// Three bookings of group 77 on Jan 5; the window shows the first.
class BookingFormGroupTest : public BookingFormSaveTest {
protected:
    // reviews records each review passed to the hook, and reviewAnswer is the hook's reply.
    // duringReview runs inside the hook, so a test can change the database while the review is
    // open.
    std::vector<TGroupBookingReview> reviews;
    bool reviewAnswer = true;
    std::function<void()> duringReview;

    void SetUp() override {
        BookingFormSaveTest::SetUp();
        other->Book(1001, 1, Jan(5, 9), Jan(5, 10), QStringLiteral("Smith"), 77);
        other->Book(1002, 2, Jan(5, 11), Jan(5, 12), QStringLiteral("Smith"), 77);
        other->Book(1003, 1, Jan(5, 14), Jan(5, 15, 30), QStringLiteral("Smith"), 77);
    }

    // Opens the first member with every member chosen in the group list.
    void OpenGroup() {
        // Open comes first so that the window exists to take the hooks. The hooks answer Yes to
        // the group question, choose all three members and record each review.
        Open();
        form->Hooks.AskGroupQuestion = [](const QString&, const QString&) { return booking::GroupAnswer::Yes; };
        form->Hooks.ChooseGroupBookings = [](const TGroupBookingChoice& choice, QList<qint32>& ids, bool&) {
            EXPECT_EQ(choice.GroupBookingId, 77);
            EXPECT_EQ(choice.Selection, booking::GroupSelection::SameAsOriginal);
            ids = {1001, 1002, 1003};
            return true;
        };
        form->Hooks.ReviewGroupUpdate = [this](const TGroupBookingReview& review) {
            reviews.push_back(review);
            if (duringReview) duringReview();
            return reviewAnswer;
        };
        OpenBooking(1001);
        // Moving 1001's start to Jan 8 9:00 also moves its end to Jan 8 10:00, as it does for any
        // one-day booking.
        Type("BookingStart", Jan(8, 9));
        form->OnModify();
    }

    QStringList Members() {
        return other->Rows(
            QStringLiteral("SELECT BookingId, BookingStart, BookingEnd FROM Bookings WHERE "
                           "GroupBookingId = 77 ORDER BY BookingId"));
    }
    // The bookings the History table names, in order.
    QStringList HistoryIds() { return other->Rows(QStringLiteral("SELECT BookingId FROM History ORDER BY BookingId")); }
    // How many bookings are still staged (a change set left open).
    QString StagedCount() {
        return other->Rows(QStringLiteral("SELECT Count(*) FROM Bookings WHERE Trans = True")).value(0);
    }
    // Builds a row in the same id|start|end form that Rows gives, from exact times.
    static QString Member(int id, TDateTime start, TDateTime end) {
        return QStringLiteral("%1|%2|%3")
            .arg(id)
            .arg(FormatDateTime(QStringLiteral("mmm d h:nn"), start),
                 FormatDateTime(QStringLiteral("mmm d h:nn"), end));
    }
};

// The date moves 3 days, from Jan 5 to Jan 8, and each member moves 3 days while keeping its
// times. With nothing refused, no review is shown. Each member gets a History row of code 2, and
// no extra booking rows appear.
TEST_F(BookingFormGroupTest, MovingTheDateMovesEveryChosenMemberKeepingItsTime) {
    OpenGroup();
    EXPECT_TRUE(PressOk());
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(reviews.empty());
    EXPECT_EQ(Members(), (QStringList{Member(1001, Jan(8, 9), Jan(8, 10)), Member(1002, Jan(8, 11), Jan(8, 12)),
                                      Member(1003, Jan(8, 14), Jan(8, 15, 30))}));
    EXPECT_EQ(other->Rows(QStringLiteral("SELECT BookingId, HistoryCode, Trans FROM History ORDER BY BookingId")),
              (QStringList{QStringLiteral("1001|2|0"), QStringLiteral("1002|2|0"), QStringLiteral("1003|2|0")}));
    EXPECT_EQ(other->Count(QStringLiteral("Bookings")), 3);
}

// Booking 2000 holds Room A on Jan 8 from 15:00 to 16:00. 1003, moved to 14:00–15:30 on Room A,
// meets it, while 1002 is on Room B. The review lists Ok, Ok, Conflict in id order. Answering yes
// keeps the two that passed: 1003 stays on Jan 5, only 1001 and 1002 get History rows and no
// staged rows are left.
TEST_F(BookingFormGroupTest, AConflictingMemberIsReviewedAndOkKeepsTheOthers) {
    other->Book(2000, 1, Jan(8, 15), Jan(8, 16));
    OpenGroup();
    EXPECT_TRUE(PressOk());
    EXPECT_EQ(Shown(), std::vector<QString>{QStringLiteral("Some bookings were not updated.\r\rPlease review the "
                                                           "update list.")});
    ASSERT_EQ(reviews.size(), 1u);
    EXPECT_EQ(reviews[0].Ids, (QList<qint32>{1001, 1002, 1003}));
    EXPECT_EQ(reviews[0].Results[0].Status, data::BookingStatus::Ok);
    EXPECT_EQ(reviews[0].Results[1].Status, data::BookingStatus::Ok);
    EXPECT_EQ(reviews[0].Results[2].Status, data::BookingStatus::Conflict);
    EXPECT_EQ(Members(), (QStringList{Member(1001, Jan(8, 9), Jan(8, 10)), Member(1002, Jan(8, 11), Jan(8, 12)),
                                      Member(1003, Jan(5, 14), Jan(5, 15, 30))}));
    EXPECT_EQ(HistoryIds(), (QStringList{QStringLiteral("1001"), QStringLiteral("1002")}));
    EXPECT_EQ(StagedCount(), QStringLiteral("0"));
}

// The edit is checked for the window's booking only: a member it would leave ending before it starts, or beyond
// a limit, is refused and reviewed as the others are, and never stored that way.
TEST_F(BookingFormGroupTest, AMemberTheEditWouldMakeInvalidIsRefusedAndKeepsItsTimes) {
    OpenGroup();
    // The edit keeps Jan 5 and sets 1001's end to 13:00, and the members take that end time too.
    // 1002 becomes 11:00–13:00, which is valid. 1003 would run from 14:00 to 13:00, ending before
    // it starts, so it is marked Error and keeps its times.
    Type("BookingStart", Jan(5, 9));
    Type("BookingEnd", Jan(5, 13));
    form->OnModify();
    EXPECT_TRUE(PressOk());
    ASSERT_EQ(reviews.size(), 1u);
    EXPECT_EQ(reviews[0].Results[1].Status, data::BookingStatus::Ok);
    EXPECT_EQ(reviews[0].Results[2].Status, data::BookingStatus::Error);
    EXPECT_EQ(Members(), (QStringList{Member(1001, Jan(5, 9), Jan(5, 13)), Member(1002, Jan(5, 11), Jan(5, 13)),
                                      Member(1003, Jan(5, 14), Jan(5, 15, 30))}));
    EXPECT_EQ(HistoryIds(), (QStringList{QStringLiteral("1001"), QStringLiteral("1002")}));
    EXPECT_EQ(StagedCount(), QStringLiteral("0"));
}

// The review is answered no, so nothing is stored and OK leaves the window open. The table still
// holds the Jan 8 start, and LastAction stays unset.
TEST_F(BookingFormGroupTest, CancellingTheReviewKeepsNoneAndTheWindowOpen) {
    other->Book(2000, 1, Jan(8, 15), Jan(8, 16));
    const QStringList before = Stored();
    reviewAnswer = false;
    OpenGroup();
    EXPECT_FALSE(PressOk());
    EXPECT_EQ(reviews.size(), 1u);
    EXPECT_EQ(Stored(), before);
    EXPECT_NEAR(Start(), Jan(8, 9), OneMillisecond);
    EXPECT_EQ(form->LastAction, std::nullopt);
}

// The window's own booking deleted while the user reviewed: the commit says so, the others that could be applied
// were, and the window closes rather than put the deleted booking back.
TEST_F(BookingFormGroupTest, ACommitFailingBecauseTheBookingWasDeletedShowsWhyAndClosesTheWindow) {
    // duringReview deletes 1001 while the review is open, so the commit that follows fails on it.
    // The review message is shown, then an error naming 1001. 1002 is kept at Jan 8 with its
    // History row, 1003 stays refused, and the window closes with IsModified true.
    other->Book(2000, 1, Jan(8, 15), Jan(8, 16));
    duringReview = [this] { other->Execute(QStringLiteral("DELETE FROM Bookings WHERE BookingId = 1001")); };
    OpenGroup();
    EXPECT_TRUE(PressOk());
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_TRUE(Shown()[1].contains(QStringLiteral("1001"))) << Shown()[1].toStdString();
    EXPECT_EQ(testing_env::Messages().Requests()[1].type, mtError);
    EXPECT_EQ(form->LastAction, std::nullopt);
    EXPECT_NE(form->LastModifiedBookingId, 1001);
    EXPECT_TRUE(form->IsModified());
    EXPECT_EQ(Members(), (QStringList{Member(1002, Jan(8, 11), Jan(8, 12)), Member(1003, Jan(5, 14), Jan(5, 15, 30))}));
    EXPECT_EQ(HistoryIds(), QStringList{QStringLiteral("1002")});
}

TEST_F(BookingFormGroupTest, NoToTheGroupQuestionChangesOnlyThisBooking) {
    OpenGroup();
    // Set after OpenGroup to replace the Yes answer. This hook also checks the question's caption
    // and text, and with No only 1001 moves.
    form->Hooks.AskGroupQuestion = [](const QString& caption, const QString& text) {
        EXPECT_EQ(caption, QStringLiteral("Update booking"));
        EXPECT_EQ(text, QStringLiteral("This booking belongs to a group booking. Do you want to update any of the "
                                       "group bookings?"));
        return booking::GroupAnswer::No;
    };
    EXPECT_TRUE(PressOk());
    EXPECT_EQ(Members(), (QStringList{Member(1001, Jan(8, 9), Jan(8, 10)), Member(1002, Jan(5, 11), Jan(5, 12)),
                                      Member(1003, Jan(5, 14), Jan(5, 15, 30))}));
}

TEST_F(BookingFormGroupTest, AWorkingCopyThatCannotBeStoredLosesNoBooking) {
    // The file refuses every staged row, so no working copy can be stored.
    sql::Connection(sql::ConnectOptions{DatabasePath(), {}})
        .Native()
        .Exec(QStringLiteral("CREATE TRIGGER RefuseWorkingCopies BEFORE INSERT ON Bookings WHEN NEW.Trans <> 0 "
                             "BEGIN SELECT RAISE(ABORT, 'working copies refused'); END"));
    OpenGroup();
    PressOk();
    ASSERT_EQ(reviews.size(), 1u);
    for (const TBookingConflictResult& result : reviews[0].Results)
        EXPECT_EQ(result.Status, data::BookingStatus::Error);
    EXPECT_EQ(Members(), (QStringList{Member(1001, Jan(5, 9), Jan(5, 10)), Member(1002, Jan(5, 11), Jan(5, 12)),
                                      Member(1003, Jan(5, 14), Jan(5, 15, 30))}));
    EXPECT_EQ(StagedCount(), QStringLiteral("0"));
}

// With nothing changed, SaveBeforeProceeding returns Unchanged and asks nothing. After a change, a
// queued Cancel gives Cancelled and writes no History, and a queued Yes gives Saved. The client is
// then stored, the caption reads "(unmodified)" and the window stays open.
TEST_F(BookingFormSaveTest, SavingBeforeACommandAsksOnlyWhenThereIsSomethingToSave) {
    other->Book(1001, 1, Jan(5, 9), Jan(5, 10));
    OpenBooking(1001);
    EXPECT_EQ(form->SaveBeforeProceeding(false), booking::ProceedAnswer::Unchanged);
    EXPECT_TRUE(Shown().empty());
    Type("Client", QStringLiteral("Brown"));
    form->OnModify();
    testing_env::Messages().QueueAnswer(mrCancel);
    EXPECT_EQ(form->SaveBeforeProceeding(false), booking::ProceedAnswer::Cancelled);
    EXPECT_EQ(Shown(), std::vector<QString>{QStringLiteral("Do you want to save the booking before proceeding?")});
    EXPECT_EQ(other->Count(QStringLiteral("History")), 0);
    testing_env::Messages().QueueAnswer(mrYes);
    EXPECT_EQ(form->SaveBeforeProceeding(false), booking::ProceedAnswer::Saved);
    EXPECT_EQ(other->Rows(QStringLiteral("SELECT Client FROM Bookings")), QStringList{QStringLiteral("Brown")});
    EXPECT_EQ(form->Caption(), QStringLiteral("Booking Id: 1001   Room A (unmodified)"));
    EXPECT_FALSE(form->isHidden());
}

TEST_F(BookingFormSaveTest, ABlankUserIdBlocksTheSaveBeforeValidation) {
    OpenNew(Jan(5, 9), Jan(5, 10), QString());
    // The client is blank as well, yet only the user id message shows, so that check comes before
    // validation.
    data->UserId.clear();
    EXPECT_FALSE(PressOk());
    EXPECT_EQ(Shown(),
              std::vector<QString>{QStringLiteral("User identification is blank. The booking cannot be updated.")});
    EXPECT_TRUE(Stored().isEmpty());
}

TEST_F(BookingFormSaveTest, AResourceChosenInTheComboIsSaved) {
    other->Book(1001, 1, Jan(5, 9), Jan(5, 10));
    OpenBooking(1001);
    TADOTable& rooms = form->ResourceLookupTable;
    // Room B is found in the lookup table, and the combo's close-up handler is then called as if
    // the user had picked it. The window is marked Edited, resource 2 is stored and the History
    // description names Room B.
    ASSERT_TRUE(rooms.Locate(QStringLiteral("ResourceName"), QStringLiteral("Room B")));
    form->ResourceNameLookupCombo->OnCloseUp(form->ResourceNameLookupCombo, &rooms, nullptr, true);
    EXPECT_TRUE(form->Edited);
    EXPECT_TRUE(PressOk());
    EXPECT_EQ(other->Rows(QStringLiteral("SELECT ResourceId FROM Bookings")), QStringList{QStringLiteral("2")});
    EXPECT_TRUE(
        other->Rows(QStringLiteral("SELECT Description FROM History")).value(0).contains(QStringLiteral("Room B")));
}

// A user who may change a booking may still not move it to a resource that is kept to its managers: the save says
// why and stores nothing, for an ungrouped booking, a group member saved alone and a new booking; a manager of that
// resource moves it.
TEST_F(BookingFormSaveTest, MovingABookingToAResourceTheUserMayNotBookSaysWhyAndStoresNothing) {
    // Room B is kept for its managers, and the window's user is not an administrator. A plain
    // booking, a group member answered No and a new booking are each refused with the permission
    // text, and nothing is stored. Once the user is a manager of resource 2, 1001 moves to Room B.
    BookForAnOrdinaryUser();
    other->Execute(QStringLiteral("UPDATE Resources SET OnlyAllowManagersWrite = True WHERE ResourceId = 2"));
    const QStringList before = Stored();
    Open();
    data->AdministratorMode = false;
    const QString refusal =
        data::PermissionRefusal(QStringLiteral("You are not allowed to book the resource \"Room B\"."));
    const auto chooseRoomB = [this] {
        TADOTable& rooms = form->ResourceLookupTable;
        // The lookup table is opened here when it is not yet active, so that Locate can search it.
        if (!rooms.Active()) rooms.Open();
        ASSERT_TRUE(rooms.Locate(QStringLiteral("ResourceName"), QStringLiteral("Room B")));
        form->ResourceNameLookupCombo->OnCloseUp(form->ResourceNameLookupCombo, &rooms, nullptr, true);
    };
    // -1 stands for a new booking of Room A; a group member is saved alone.
    for (const int id : {1001, 1002, -1}) {
        SCOPED_TRACE(id);
        // -1 opens a new Room A booking from Jan 8 9:00 to 10:00.
        if (id > 0) OpenBooking(id);
        else OpenNew(Jan(8, 9), Jan(8, 10));
        ASSERT_FALSE(form->ReadOnly);
        form->Hooks.AskGroupQuestion = [](const QString&, const QString&) { return booking::GroupAnswer::No; };
        chooseRoomB();
        testing_env::Messages().Clear();
        EXPECT_FALSE(PressOk());
        EXPECT_EQ(Shown(), std::vector<QString>{refusal});
        EXPECT_EQ(Stored(), before);
        form->CancelButtonClick();
    }

    other->Execute(QStringLiteral("INSERT INTO ResourceManagers (ResourceId, Username) VALUES (2, \"%1\")")
                       .arg(data->CurrentUserId()));
    OpenBooking(1001);
    chooseRoomB();
    testing_env::Messages().Clear();
    EXPECT_TRUE(PressOk());
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(other->Rows(QStringLiteral("SELECT ResourceId FROM Bookings WHERE BookingId = 1001")),
              QStringList{QStringLiteral("2")});
}

// Rights taken away while the window is open are met at the save with the reason, for an ungrouped booking and for a
// group member saved alone alike, and nothing is stored.
TEST_F(BookingFormSaveTest, RightsLostWhileTheWindowIsOpenStopTheSaveWithTheReason) {
    // For 1001, and for 1002 saved alone, the restriction is off when the window opens, so the
    // window is not read-only. It is then turned on before OK, so the refusal comes at the save,
    // followed by the administrator hint.
    BookForAnOrdinaryUser();
    Open();
    data->AdministratorMode = false;
    for (const int id : {1001, 1002}) {
        SCOPED_TRACE(id);
        other->Execute(QStringLiteral("UPDATE Resources SET OnlyAllowManagersWrite = False"));
        const QStringList before = Stored();
        OpenBooking(id);
        ASSERT_FALSE(form->ReadOnly);
        form->Hooks.AskGroupQuestion = [](const QString&, const QString&) { return booking::GroupAnswer::No; };
        other->Execute(QStringLiteral("UPDATE Resources SET OnlyAllowManagersWrite = True"));
        Type("Client", QStringLiteral("Jones"));
        testing_env::Messages().Clear();
        EXPECT_FALSE(PressOk());
        EXPECT_EQ(Shown(), std::vector<QString>{QStringLiteral("You may not change this booking: only the managers of "
                                                               "its resource may change it. ") +
                                                data::kAdministratorRightsHint});
        EXPECT_EQ(Stored(), before);
        form->CancelButtonClick();
    }
}

// An address card may hold longer texts than a booking: they come in cut to the booking's columns, as typing
// them would be, so that the booking saves rather than fail with no reason given.
TEST_F(BookingFormSaveTest, ACardLongerThanTheBookingsColumnsIsCutToThemAndSaves) {
    other->Book(1001, 1, Jan(5, 9), Jan(5, 10));
    Open();
    OpenBooking(1001);
    const QString email = QString(60, u'e') + QStringLiteral("@x.org");
    // The card's third text, 50 D's, is stored cut to 30. The 66-character email is cut to its
    // first 50 characters and the 25 fives to 20. Init runs again after the hook is set, and the
    // search button then fills the booking from the card.
    form->Hooks.SelectAddressCard = [&email](TBookingClientCard& card) {
        card = {"Ann", "Lee", QString(50, u'D'), email, QString(25, u'5'), "", "", "", "", "", "", ""};
        return true;
    };
    form->Init();
    form->ClientSearchButton->Click();
    EXPECT_TRUE(PressOk());
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(other->Rows(QStringLiteral("SELECT Client, Email, Phone FROM Bookings")),
              QStringList{QString(30, u'D') + u'|' + email.left(50) + u'|' + QString(20, u'5')});
}

// The window keeps a row of its own: another window moving the data module's Bookings table (a view, a list, a
// search) changes neither what the window shows nor where its edit goes.
TEST_F(BookingFormSaveTest, AnotherWindowMovingTheSharedBookingsTableLeavesTheWindowsBookingAlone) {
    // After 1001 is edited, the data module's shared BookingsTable is moved to 1002. The window
    // still shows Ames, and OK writes to 1001 while 1002 keeps Jones.
    other->Book(1001, 1, Jan(5, 9), Jan(5, 10));
    other->Book(1002, 1, Jan(6, 9), Jan(6, 10), QStringLiteral("Jones"));
    OpenBooking(1001);
    Type("Client", QStringLiteral("Ames"));
    form->OnModify();
    ASSERT_TRUE(data->BookingsTable.Locate(QStringLiteral("BookingId"), 1002));
    EXPECT_EQ(form->ClientDBEdit->Text(), QStringLiteral("Ames"));
    EXPECT_TRUE(PressOk());
    EXPECT_EQ(other->Rows(QStringLiteral("SELECT BookingId, Client FROM Bookings ORDER BY BookingId")),
              QStringList({"1001|Ames", "1002|Jones"}));
    EXPECT_TRUE(Shown().empty());
}
