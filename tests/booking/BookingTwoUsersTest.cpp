// Two users, each with a program instance of their own on one database file, changing the same booking: without
// row locks, a save must never undo another user's change nor bring back a booking another user deleted.
#include "BookingFormFixture.h"

#include "booking/BookingCommands.h"
#include "data/bookings/UserIdentity.h"

#include "platform/rtl/Messages.h"
#include "platform/ui/Dispatch.h"

#include <algorithm>
#include <optional>

using namespace booking_form_test;

namespace {

// One user's program: a data module of its own on the file, under that user's id, with its booking window.
class Program {
public:
    explicit Program(const QString& user) {
        data_ = std::make_unique<TData>();
        EXPECT_TRUE(data_->ConnectDatabase(DatabasePath(), {}));
        data_->UserId = user;
        sqlData_ = std::make_unique<TSQLData>(*data_);
        form_ = std::make_unique<TBookingForm>(nullptr, *data_, *sqlData_);
    }
    ~Program() {
        form_.reset();
        sqlData_.reset();
    }

    TBookingForm& Form() { return *form_; }
    TData& Data() { return *data_; }
    TSQLData& SqlData() { return *sqlData_; }
    TADOTable& Bookings() { return form_->BookingsTable; }

    void Open(int bookingId) {
        ASSERT_TRUE(form_->LocateBooking(bookingId));
        form_->Show();
    }
    // Writes a field as its editor does.
    void Type(const char* field, const QVariant& value) {
        if (Bookings().State() == dsBrowse) Bookings().Edit();
        Bookings().FieldByName(QLatin1String(field)).SetValue(value);
        form_->OnModify();
    }
    // Presses OK as a click does; true when the window closed.
    bool PressOk() {
        if (form_->isHidden()) form_->Show();
        ui::Dispatch(form_.get(), [this] { form_->OkButtonClick(); });
        return form_->isHidden();
    }
    TDateTime End() { return Bookings().FieldByName(QStringLiteral("BookingEnd")).AsDateTime(); }
    QString Client() { return Bookings().FieldByName(QStringLiteral("Client")).AsString(); }

private:
    std::unique_ptr<TData> data_;
    std::unique_ptr<TSQLData> sqlData_;
    std::unique_ptr<TBookingForm> form_;
};

class BookingTwoUsersTest : public BookingFormTest {
protected:
    void SetUp() override {
        BookingFormTest::SetUp();
        other->Book(1001, 1, Jan(5, 9), Jan(5, 10));
        alice = std::make_unique<Program>(QStringLiteral("alice"));
        bob = std::make_unique<Program>(QStringLiteral("bob"));
        testing_env::Messages().Clear();
    }
    void TearDown() override {
        alice.reset();
        bob.reset();
        BookingFormTest::TearDown();
    }

    QStringList Booking1001() {
        return other->Rows(QStringLiteral("SELECT BookingId, BookingStart, BookingEnd, Client, Trans FROM Bookings"));
    }
    QStringList History() {
        return other->Rows(
            QStringLiteral("SELECT BookingId, HistoryCode, Userid, Description FROM History ORDER BY "
                           "HistoryId"));
    }

    // Both open the booking; Bob moves its end to 11:00 and saves. The stored booking.
    QStringList BobMovesTheEndWhileAliceHasItOpen() {
        alice->Open(1001);
        bob->Open(1001);
        bob->Type("BookingEnd", Jan(5, 11));
        EXPECT_TRUE(bob->PressOk());
        const QStringList bobs{QStringLiteral("1001|Jan 5 9:00|Jan 5 11:00|Smith|0")};
        EXPECT_EQ(Booking1001(), bobs);
        return bobs;
    }

    std::unique_ptr<Program> alice;
    std::unique_ptr<Program> bob;
};

// Both open the booking; Bob moves its end and saves; Alice, whose window read it before, changes only the client.
// Her save is refused with Bob's values shown; No stores nothing and keeps her entry, Yes puts her change onto his.
TEST_F(BookingTwoUsersTest, TheLaterSaveIsRefusedWithTheOtherUsersValuesUntilTheUserDecides) {
    const QStringList bobs = BobMovesTheEndWhileAliceHasItOpen();
    testing_env::Messages().Clear();

    alice->Type("Client", QStringLiteral("Jones"));
    testing_env::Messages().QueueAnswer(mrNo);
    EXPECT_FALSE(alice->PressOk());
    ASSERT_EQ(Shown().size(), 1u);
    const QString question = Shown()[0];
    EXPECT_TRUE(question.startsWith(QStringLiteral("Booking 1001 was changed by another user after you opened it.")))
        << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("EndTime(11:00 am)"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("Client(Smith)"))) << question.toStdString();
    EXPECT_EQ(testing_env::Messages().Requests()[0].type, mtConfirmation);
    // Nothing stored; her window still holds what she typed, over what she read.
    EXPECT_EQ(Booking1001(), bobs);
    EXPECT_EQ(History().size(), 1);
    EXPECT_EQ(alice->Client(), QStringLiteral("Jones"));
    EXPECT_NEAR(alice->End(), Jan(5, 10), OneMillisecond);
    EXPECT_EQ(alice->Form().LastAction, std::nullopt);

    // Asked again at the next OK: Yes applies her change to his booking, and History tells both.
    testing_env::Messages().Clear();
    testing_env::Messages().QueueAnswer(mrYes);
    EXPECT_TRUE(alice->PressOk());
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Booking1001(), QStringList{QStringLiteral("1001|Jan 5 9:00|Jan 5 11:00|Jones|0")});
    EXPECT_EQ(History(), (QStringList{QStringLiteral("1001|2|bob|EndTime(11:00 am) "),
                                      QStringLiteral("1001|2|alice|Client(Jones) ")}));
    EXPECT_EQ(alice->Form().LastAction, data::HistoryCode::BookingModified);
}

// Bob deletes the booking Alice has open: her save says so, stores nothing, and the window closes; the booking is
// never stored again under any id, whether she saves by OK or by Update.
TEST_F(BookingTwoUsersTest, ABookingAnotherUserDeletedStaysDeleted) {
    for (const bool byUpdate : {false, true}) {
        SCOPED_TRACE(byUpdate ? "Update" : "OK");
        alice->Open(1001);
        ASSERT_EQ(bob->Data().Engine().DeleteBooking(1001, [](const QString&) { return true; }).Result,
                  data::DeleteResult::Deleted);
        alice->Type("Client", QStringLiteral("Jones"));
        if (byUpdate) ui::Dispatch(&alice->Form(), [this] { alice->Form().UpdateItemClick(); });
        else alice->PressOk();
        EXPECT_TRUE(alice->Form().isHidden());
        EXPECT_EQ(Shown(), std::vector<QString>{QStringLiteral("Booking 1001 was deleted by another user after you "
                                                               "opened it. Your changes have not been saved.")});
        EXPECT_TRUE(alice->Form().IsModified());
        EXPECT_EQ(alice->Form().LastAction, std::nullopt);
        EXPECT_EQ(other->Count(QStringLiteral("Bookings")), 0);
        EXPECT_EQ(History(), QStringList{QStringLiteral("1001|3|bob|")});
        // Nothing of hers is left pending for a later post to store.
        EXPECT_EQ(alice->Bookings().State(), dsBrowse);

        testing_env::Messages().Clear();
        other->Execute(QStringLiteral("DELETE FROM History"));
        other->Book(1001, 1, Jan(5, 9), Jan(5, 10));
    }
}

// Bob changes the booking Alice has open: her Delete asks with his values, and No keeps it while Yes deletes it as
// it now is. Bob deletes it: her Delete says so, and nothing else happens.
TEST_F(BookingTwoUsersTest, ADeleteAsksWhenAnotherUserChangedTheBookingAndSaysSoWhenTheyDeletedIt) {
    const QStringList bobs = BobMovesTheEndWhileAliceHasItOpen();
    // As the booking window hands its commands what it read.
    TBookingCommands commands(alice->Data(), alice->SqlData());
    commands.BookingId = 1001;
    commands.ReadRecord = alice->Form().OriginalRecord.get();
    // OK to the delete question, then the answer to the question about the other user's change, if any.
    const auto deleteAnswering = [&](std::optional<int> changedAnswer) {
        testing_env::Messages().Clear();
        testing_env::Messages().QueueAnswer(mrOk);
        if (changedAnswer) testing_env::Messages().QueueAnswer(*changedAnswer);
        return commands.DeleteBookings();
    };

    EXPECT_FALSE(deleteAnswering(mrNo));
    ASSERT_EQ(Shown().size(), 2u);
    const QString question = Shown()[1];
    EXPECT_TRUE(question.startsWith(QStringLiteral("Booking 1001 was changed by another user after you opened it.")))
        << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("EndTime(11:00 am)"))) << question.toStdString();
    EXPECT_TRUE(question.endsWith(QStringLiteral("\r\rDelete it as it is now?"))) << question.toStdString();
    EXPECT_EQ(Booking1001(), bobs);
    EXPECT_EQ(History().size(), 1);
    EXPECT_EQ(commands.LastAction, std::nullopt);

    EXPECT_TRUE(deleteAnswering(mrYes));
    EXPECT_EQ(other->Count(QStringLiteral("Bookings")), 0);
    EXPECT_EQ(History().back(), QStringLiteral("1001|3|alice|"));
    EXPECT_EQ(commands.LastAction, data::HistoryCode::BookingDeleted);

    other->Execute(QStringLiteral("DELETE FROM History"));
    other->Book(1001, 1, Jan(5, 9), Jan(5, 10));
    alice->Form().Hide();
    alice->Bookings().Requery();
    alice->Open(1001);
    alice->Form().Init();
    commands.ReadRecord = alice->Form().OriginalRecord.get();
    ASSERT_EQ(bob->Data().Engine().DeleteBooking(1001, [](const QString&) { return true; }).Result,
              data::DeleteResult::Deleted);
    // Gone before anything is asked: the delete says so at once.
    EXPECT_FALSE(deleteAnswering(std::nullopt));
    EXPECT_EQ(Shown(),
              std::vector<QString>{QStringLiteral("Booking 1001 was deleted by another user after you opened it.")});
    EXPECT_EQ(History(), QStringList{QStringLiteral("1001|3|bob|")});
    EXPECT_TRUE(commands.Changed);
}

// A group edit checks each member against what the group list showed: a member Bob changed meanwhile is left
// alone with its status, the others take the edit.
TEST_F(BookingTwoUsersTest, AGroupMemberAnotherUserChangedMeanwhileKeepsTheirChange) {
    other->Execute(QStringLiteral("UPDATE Bookings SET GroupBookingId = 77"));
    other->Book(1002, 2, Jan(5, 11), Jan(5, 12), QStringLiteral("Smith"), 77);
    other->Book(1003, 1, Jan(5, 14), Jan(5, 15), QStringLiteral("Smith"), 77);
    TBookingForm& window = alice->Form();
    std::vector<TGroupBookingReview> reviews;
    window.Hooks.AskGroupQuestion = [](const QString&, const QString&) { return booking::GroupAnswer::Yes; };
    // Bob changes only the booking he has open.
    bob->Form().Hooks.AskGroupQuestion = [](const QString&, const QString&) { return booking::GroupAnswer::No; };
    window.Hooks.ChooseGroupBookings = [this](const TGroupBookingChoice&, QList<qint32>& ids, bool&) {
        // While the list is on Alice's screen, Bob moves a member.
        bob->Open(1002);
        bob->Type("BookingEnd", Jan(5, 13));
        EXPECT_TRUE(bob->PressOk());
        ids = {1001, 1002, 1003};
        return true;
    };
    window.Hooks.ReviewGroupUpdate = [&reviews](const TGroupBookingReview& review) {
        reviews.push_back(review);
        return true;
    };
    alice->Open(1001);
    alice->Type("Notes", QStringLiteral("Bring keys"));
    EXPECT_TRUE(alice->PressOk());
    ASSERT_EQ(reviews.size(), 1u);
    EXPECT_EQ(reviews[0].Ids, (QList<qint32>{1001, 1002, 1003}));
    EXPECT_EQ(reviews[0].Results[1].Status, data::BookingStatus::ChangedByOther);
    const std::vector<QString> shown = Shown();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const QString& text) {
        return text.startsWith(QStringLiteral("Some bookings were not updated.")) &&
               text.contains(QStringLiteral("changed or deleted by another user"));
    }));
    EXPECT_EQ(other->Rows(QStringLiteral("SELECT BookingId, BookingEnd, Notes FROM Bookings ORDER BY BookingId")),
              (QStringList{QStringLiteral("1001|Jan 5 10:00|Bring keys"), QStringLiteral("1002|Jan 5 13:00|<null>"),
                           QStringLiteral("1003|Jan 5 15:00|Bring keys")}));
    EXPECT_EQ(other->Rows(QStringLiteral("SELECT BookingId, Userid FROM History ORDER BY HistoryId")),
              (QStringList{QStringLiteral("1002|bob"), QStringLiteral("1001|alice"), QStringLiteral("1003|alice")}));
}

// A window opened after another user's save shows that save, however long this program has had the row in hand.
TEST_F(BookingTwoUsersTest, AWindowOpenedAfterAnotherUsersSaveShowsIt) {
    alice->Open(1001);
    alice->Form().CancelButtonClick();
    bob->Open(1001);
    bob->Type("BookingEnd", Jan(5, 11));
    ASSERT_TRUE(bob->PressOk());
    alice->Open(1001);
    EXPECT_NEAR(alice->End(), Jan(5, 11), OneMillisecond);
    alice->Type("Client", QStringLiteral("Jones"));
    testing_env::Messages().Clear();
    EXPECT_TRUE(alice->PressOk());
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Booking1001(), QStringList{QStringLiteral("1001|Jan 5 9:00|Jan 5 11:00|Jones|0")});
}

// The check compares what this window read with what is stored: the window's own saves must never count as
// another user's, whatever the column types, nor the booking's values as the engine reads them back.
TEST_F(BookingTwoUsersTest, AWindowSavingTwiceIsNeverRefusedAsChangedByAnother) {
    alice.reset();
    other->Execute(QStringLiteral("ALTER TABLE Bookings ADD COLUMN udf1Cost CURRENCY"));
    other->Execute(QStringLiteral("ALTER TABLE Bookings ADD COLUMN udf2When DATETIME"));
    alice = std::make_unique<Program>(QStringLiteral("alice"));
    alice->Open(1001);
    // More places than the column keeps: stored rounded.
    alice->Type("udf1Cost", 12.34567);
    alice->Type("udf2When", Jan(9, 14, 30));
    alice->Type("Email", QStringLiteral("a@example.org"));
    ui::Dispatch(&alice->Form(), [this] { alice->Form().UpdateItemClick(); });
    EXPECT_TRUE(Shown().empty()) << Shown().front().toStdString();
    alice->Type("Client", QStringLiteral("Jones"));
    alice->Type("Email", QString());
    EXPECT_TRUE(alice->PressOk());
    EXPECT_TRUE(Shown().empty()) << Shown().front().toStdString();
    EXPECT_EQ(other->Rows(QStringLiteral("SELECT Client, Email, udf1Cost, udf2When FROM Bookings")),
              QStringList{QStringLiteral("Jones|<null>|12.3457|Jan 9 14:30")});
}

}  // namespace

namespace {

// Login names longer than the Owner column: each user books under an id that fits it, sees their own booking as
// theirs, and two names with the same first 32 characters stay two users.
TEST_F(BookingTwoUsersTest, LoginNamesLongerThanTheOwnerColumnBookAndStayTwoUsers) {
    alice.reset();
    bob.reset();
    other->Execute(
        QStringLiteral("UPDATE RanvelGlobal SET BookingAllowUserCreate = True, BookingOwnerOnlyModify = True"));
    const QString common = QStringLiteral("facilities.management.north.wing");
    ASSERT_EQ(common.size(), 32);
    const QString first = common + QStringLiteral(".reception.desk.ann.mar.k");
    const QString second = common + QStringLiteral(".reception.desk.ann.mar.j");
    ASSERT_EQ(first.size(), 57);
    Program anna(first);
    Program namesake(second);
    for (Program* program : {&anna, &namesake}) program->Data().AdministratorMode = false;

    ASSERT_TRUE(anna.Form().InsertNewBooking(1, 0, DateOf(Jan(6)), DateOf(Jan(6)), TimeOf(Jan(6, 9)),
                                             TimeOf(Jan(6, 10)), QStringLiteral("Jones"), {}, {}, {}, {}, {}));
    anna.Form().Show();
    testing_env::Messages().Clear();
    EXPECT_TRUE(anna.PressOk());
    EXPECT_TRUE(Shown().empty()) << Shown().front().toStdString();
    const int booked = anna.Form().BookingId;
    const QString owner =
        other->Rows(QStringLiteral("SELECT Owner FROM Bookings WHERE BookingId = %1").arg(booked)).value(0);
    EXPECT_EQ(owner, data::FittedUserId(first));
    EXPECT_EQ(owner.size(), 32);
    EXPECT_TRUE(owner.startsWith(common.left(23)));
    EXPECT_NE(data::FittedUserId(second), owner);
    EXPECT_EQ(data::FittedUserId(common), common);
    EXPECT_EQ(other->Rows(QStringLiteral("SELECT Userid FROM History WHERE BookingId = %1").arg(booked)),
              QStringList{data::FittedUserId(owner, 20)});

    // Her own booking is hers to change; to the other long name it is somebody else's.
    anna.Open(booked);
    EXPECT_FALSE(anna.Form().ReadOnly);
    anna.Type("Client", QStringLiteral("Brown"));
    EXPECT_TRUE(anna.PressOk());
    EXPECT_TRUE(Shown().empty()) << Shown().front().toStdString();
    namesake.Open(booked);
    EXPECT_TRUE(namesake.Form().ReadOnly);
}

}  // namespace
