// TBookingRecord: copying rows, writing changed parts, and the History descriptions; the custom columns.
#include "data/bookings/BookingFields.h"
#include "data/bookings/BookingRecord.h"
#include "data/support/BookingsFixture.h"

#include <gtest/gtest.h>

using namespace bookings_test;

namespace {

class BookingRecordTest : public BookingsTest {
protected:
    // Moves the bookings dataset onto the row with the given id, then reads that row into the
    // record. Load reads the current row, so it must come after the Locate. ASSERT_TRUE returns
    // only from this helper, so after a failed locate the caller's next lines still run.
    void LoadBooking(TBookingRecord& record, int id) {
        ASSERT_TRUE(db->bookings.Locate(QStringLiteral("BookingId"), id));
        record.Load();
    }

    // Two custom columns the table need not have: a record with them only holds their values.
    void SetUp() override {
        // The base fixture's setup runs first, so its state is ready before the two descriptors
        // are named.
        BookingsTest::SetUp();
        // Only the names are given. These descriptors are not found from the table, so the
        // Bookings table need not have these columns.
        first.FieldName = QStringLiteral("udf1Cost");
        second.FieldName = QStringLiteral("udf2Room");
    }
    // Fixture members, so they outlive every record that a test builds with their addresses.
    TUDFField first, second;

    // A new stored booking's values in a record with both custom columns, their values null.
    void LoadWithCustomColumns(TBookingRecord& record) {
        // The row is loaded through a record with no custom descriptors, so only table columns are
        // read. CopyValues then carries those values into the caller's record, which has both
        // custom slots.
        TBookingRecord loaded(db->bookings, nullptr, nullptr);
        // At(day, hour[, minute]) is a moment in January 2026, as the date checks in the first
        // test show: At(5, 9) loads as Jan 5 2026 and 9:00.
        LoadBooking(loaded, db->Book(1, At(5, 9), At(6, 10, 30)));
        record.CopyValues(loaded);
    }
};

TEST_F(BookingRecordTest, LoadAndSaveCarryEveryFieldAndSplitDatesFromTimes) {
    const int id = db->Book(1, At(5, 9), At(6, 10, 30));
    // These columns get values here so that both the load and the copy below have something to
    // carry.
    db->bookings.Edit();
    db->bookings.FieldByName(QStringLiteral("Ep")).SetAsString(QStringLiteral("ep"));
    db->bookings.FieldByName(QStringLiteral("Notes")).SetAsString(QStringLiteral("n"));
    db->bookings.FieldByName(QStringLiteral("GroupBookingId")).SetAsInteger(77);
    db->bookings.Post();

    TBookingRecord record(db->bookings, nullptr, nullptr);
    // A record built over the dataset stays empty until Load fills it.
    EXPECT_TRUE(record.IsEmpty);
    LoadBooking(record, id);
    EXPECT_FALSE(record.IsEmpty);
    EXPECT_EQ(record.BookingId, id);
    EXPECT_EQ(record.GroupBookingId, 77);
    EXPECT_EQ(record.Ep, QStringLiteral("ep"));
    // BookingStart is split into a whole-day StartDate and a StartTime fraction. Times are
    // compared within a millisecond because stored moments keep that precision.
    EXPECT_DOUBLE_EQ(record.StartDate, EncodeDate(2026, 1, 5));
    EXPECT_NEAR(record.StartTime, EncodeTime(9, 0, 0, 0), OneMillisecond);
    EXPECT_DOUBLE_EQ(record.EndDate, EncodeDate(2026, 1, 6));
    EXPECT_NEAR(record.EndTime, EncodeTime(10, 30, 0, 0), OneMillisecond);
    // An optional text with no stored value loads as an empty text.
    EXPECT_EQ(record.Phone, QString());

    // A copy without the id gets the new row's own id and every value of the original.
    db->bookings.Insert();
    // Read after Insert and before Save, so this is the id the dataset gave the new row. Loading
    // by this id below shows that Save kept it.
    const qint64 newId = db->bookings.FieldByName(QStringLiteral("BookingId")).AsInteger();
    // Save writes every part into the row being inserted. The Post that follows is left to the
    // caller.
    record.Save();
    db->bookings.Post();
    TBookingRecord copy(db->bookings, nullptr, nullptr);
    LoadBooking(copy, static_cast<int>(newId));
    EXPECT_NE(copy.BookingId, id);
    EXPECT_EQ(copy.Notes, QStringLiteral("n"));
    EXPECT_EQ(copy.Ep, QStringLiteral("ep"));
    // BookingEnd() joins EndDate and EndTime back into a single moment: Jan 6 plus 10:30.
    EXPECT_NEAR(copy.BookingEnd(), At(6, 10, 30), OneMillisecond);
}

TEST_F(BookingRecordTest, SaveChangedJoinsAChangedPartWithTheRowsOtherPart) {
    const int id = db->Book(1, At(5, 9), At(5, 10));
    TBookingRecord record(db->bookings, nullptr, nullptr);
    LoadBooking(record, id);
    // Only flagged parts are written. The new StartDate replaces the date of BookingStart while
    // its 9:00 time stays, which gives Jan 7 9:00.
    record.StartDate = EncodeDate(2026, 1, 7);
    record.EndTime = EncodeTime(11, 15, 0, 0);
    record.EndDate = EncodeDate(2030, 1, 1);  // not flagged: stays
    record.Client = QStringLiteral("Jones");
    record.StartDateChanged = record.EndTimeChanged = record.ClientChanged = true;
    // SaveChanged writes into the current row, so the dataset is put into edit first and posted
    // after.
    db->bookings.Edit();
    record.SaveChanged();
    db->bookings.Post();
    EXPECT_NEAR(db->bookings.FieldByName(QStringLiteral("BookingStart")).AsDateTime(), At(7, 9), OneMillisecond);
    // Only EndTime is flagged, so the end keeps its stored date, Jan 5, and takes 11:15. The
    // unflagged 2030 date is never written.
    EXPECT_NEAR(db->bookings.FieldByName(QStringLiteral("BookingEnd")).AsDateTime(), At(5, 11, 15), OneMillisecond);
    EXPECT_EQ(db->bookings.FieldByName(QStringLiteral("Client")).AsString(), QStringLiteral("Jones"));
}

TEST_F(BookingRecordTest, ABookingBeforeDayZeroKeepsItsDaysAndHoursThroughTheRecord) {
    // Before 30 December 1899 the time counts from the date as well: a plain sum of the parts moves the day.
    for (const int day : {27, 28, 29}) {
        SCOPED_TRACE(day);
        // Days 27 to 29 of December 1899 have negative date values. With Dec 29 6:00 stored as
        // -1.25, the date part is -1 and the .25 counts away from zero, so -1 + 0.25 would give
        // -0.75, a moment on Dec 30.
        const TDateTime start = EncodeDateTime(1899, 12, day, 6, 0, 0, 0);
        const TDateTime end = EncodeDateTime(1899, 12, day + 1, 18, 30, 0, 0);
        const int id = db->Book(1, start, end);
        TBookingRecord record(db->bookings, nullptr, nullptr);
        LoadBooking(record, id);
        // Loading must split such a value into its true day and hour, and BookingStart() must join
        // them back to the same moment.
        EXPECT_NEAR(record.BookingStart(), start, OneMillisecond);
        EXPECT_NEAR(record.BookingEnd(), end, OneMillisecond);

        // One part of each end is changed, so the new part has to be joined with the stored other
        // part on negative values: the new start time with the old day, the new end day with the
        // old 18:30.
        record.StartTime = EncodeTime(7, 15, 0, 0);
        record.EndDate = EncodeDate(1899, 12, day + 2);
        record.StartTimeChanged = record.EndDateChanged = true;
        db->bookings.Edit();
        record.SaveChanged();
        db->bookings.Post();
        EXPECT_NEAR(db->bookings.FieldByName(QStringLiteral("BookingStart")).AsDateTime(),
                    EncodeDateTime(1899, 12, day, 7, 15, 0, 0), OneMillisecond);
        EXPECT_NEAR(db->bookings.FieldByName(QStringLiteral("BookingEnd")).AsDateTime(),
                    EncodeDateTime(1899, 12, day + 2, 18, 30, 0, 0), OneMillisecond);
    }
}

TEST_F(BookingRecordTest, AClearedOptionalTextIsStoredAsNoValueAndAGivenOneAsText) {
    const int id = db->Book(1, At(5, 9), At(5, 10));
    TBookingRecord record(db->bookings, nullptr, nullptr);
    LoadBooking(record, id);
    // Both texts are written first, so the later steps can clear one while the other stays.
    record.Reminder = QStringLiteral("Call first");
    record.Notes = QStringLiteral("Keys at desk");
    record.ReminderChanged = record.NotesChanged = true;
    db->bookings.Edit();
    record.SaveChanged();
    db->bookings.Post();
    const QString reminder = QStringLiteral("SELECT Reminder FROM Bookings WHERE BookingId = %1").arg(id);
    EXPECT_EQ(db->Stored(reminder).toString(), QStringLiteral("Call first"));

    // Emptied in the booking window, the reminder is gone rather than an empty text.
    record.Reminder.clear();
    // Only ReminderChanged stays set, so Notes is not written again, even though the record still
    // holds its text.
    record.NotesChanged = false;
    db->bookings.Edit();
    record.SaveChanged();
    db->bookings.Post();
    EXPECT_TRUE(db->Stored(reminder).isNull());
    EXPECT_EQ(db->Stored(QStringLiteral("SELECT Notes FROM Bookings WHERE BookingId = %1").arg(id)).toString(),
              QStringLiteral("Keys at desk"));

    // A whole copy writes every empty optional text as no value too.
    db->bookings.Insert();
    // Read before Save, so the count below finds exactly the copy's row.
    const qint64 copyId = db->bookings.FieldByName(QStringLiteral("BookingId")).AsInteger();
    // Notes is cleared too. With the texts Book left empty, all six optional texts of the record
    // are now empty, and each must be stored as null.
    record.Notes.clear();
    record.Save();
    db->bookings.Post();
    EXPECT_EQ(db->Stored(QStringLiteral("SELECT count(*) FROM Bookings WHERE BookingId = %1 AND Email IS NULL AND "
                                        "Phone IS NULL AND Address IS NULL AND Description IS NULL AND Notes IS NULL "
                                        "AND Reminder IS NULL")
                             .arg(copyId))
                  .toInt(),
              1);
}

TEST_F(BookingRecordTest, StoreEditsAStoredBookingPutsBackANewOneAndNeverBringsBackOneDeleted) {
    const int id = db->Book(1, At(5, 9), At(5, 10));
    TBookingRecord record(db->bookings, nullptr, nullptr);
    LoadBooking(record, id);
    record.Client = QStringLiteral("Edited");
    // Store of an existing booking leaves the dataset in edit with the record's values written,
    // and the caller posts. It returns true while the row still exists.
    EXPECT_TRUE(record.Store(data::BookingKind::Existing));
    EXPECT_EQ(db->bookings.State(), dsEdit);
    db->bookings.Post();
    EXPECT_EQ(db->Stored(QStringLiteral("SELECT Client FROM Bookings WHERE BookingId = %1").arg(id)).toString(),
              QStringLiteral("Edited"));

    // Deleting the current row leaves the table empty, as the count below confirms.
    db->bookings.Delete();
    // Deleted by someone: an existing booking is not brought back.
    EXPECT_FALSE(record.Store(data::BookingKind::Existing));
    // A refused Store leaves the dataset browsing, with nothing pending to post.
    EXPECT_EQ(db->bookings.State(), dsBrowse);
    EXPECT_EQ(db->Stored(QStringLiteral("SELECT Count(*) FROM Bookings")).toInt(), 0);
    // A new booking is inserted instead, carrying the record's own BookingId rather than one the
    // dataset would draw.
    EXPECT_TRUE(record.Store(data::BookingKind::New));
    EXPECT_EQ(db->bookings.State(), dsInsert);
    EXPECT_EQ(db->bookings.FieldByName(QStringLiteral("BookingId")).AsInteger(), id);
    db->bookings.Post();
    EXPECT_EQ(db->Stored(QStringLiteral("SELECT Client FROM Bookings WHERE BookingId = %1").arg(id)).toString(),
              QStringLiteral("Edited"));
}

// What the dataset holds unposted is another window's, and goes: a Store neither posts it nor writes over it.
TEST_F(BookingRecordTest, StoreDropsThePendingEditOrInsertOfItsDatasetUnposted) {
    const int id = db->Book(1, At(5, 9), At(5, 10));
    // A second booking. Its Client must still read Smith at the end, so a pending edit of it must
    // never reach the table.
    const int other = db->Book(2, At(5, 9), At(5, 10));
    // Leaves the other booking in edit, as a window holding it open would.
    const auto editOther = [&] {
        ASSERT_TRUE(db->bookings.Locate(QStringLiteral("BookingId"), other));
        db->bookings.Edit();
    };
    // Leaves an unposted insert of a third row, on resource 2.
    const auto insertOne = [&] {
        db->bookings.Insert();
        db->bookings.FieldByName(QStringLiteral("ResourceId")).SetAsInteger(2);
        db->bookings.FieldByName(QStringLiteral("BookingStart")).SetAsDateTime(At(6, 9));
        db->bookings.FieldByName(QStringLiteral("BookingEnd")).SetAsDateTime(At(6, 10));
    };
    // Each case gives the pending state, the kind stored and the row count after the Post. The
    // count is 2 when the existing booking is changed in place and 3 when a new one is added.
    const std::tuple<const char*, std::function<void()>, data::BookingKind, int> cases[] = {
        {"an edit, storing a booking", editOther, data::BookingKind::Existing, 2},
        {"an insert, storing a booking", insertOne, data::BookingKind::Existing, 2},
        {"an edit, storing a new booking", editOther, data::BookingKind::New, 3},
        {"an insert, storing a new booking", insertOne, data::BookingKind::New, 3},
        {"nothing, storing a booking", [] {}, data::BookingKind::Existing, 2},
    };
    for (const auto& [name, pending, kind, rows] : cases) {
        SCOPED_TRACE(name);
        TBookingRecord record(db->bookings, nullptr, nullptr);
        LoadBooking(record, id);
        record.Client = QStringLiteral("Stored");
        // A new booking's record holds the id drawn for it.
        if (kind == data::BookingKind::New) record.BookingId = data::NewBookingId(db->connection);
        pending();
        // Marks the pending row, if there is one. If that row were ever posted, a 'Pending' client
        // would be stored, and the first count checks that none is.
        if (db->bookings.State() != dsBrowse)
            db->bookings.FieldByName(QStringLiteral("Client")).SetAsString(QStringLiteral("Pending"));
        // Store must drop the pending edit or insert, so the Post after it posts only the stored
        // record's row.
        ASSERT_TRUE(record.Store(kind));
        db->bookings.Post();
        EXPECT_EQ(db->Stored(QStringLiteral("SELECT Count(*) FROM Bookings WHERE Client = 'Pending'")).toInt(), 0);
        EXPECT_EQ(db->Stored(QStringLiteral("SELECT Count(*) FROM Bookings")).toInt(), rows);
        EXPECT_EQ(db->Stored(QStringLiteral("SELECT Client FROM Bookings WHERE BookingId = %1").arg(other)).toString(),
                  QStringLiteral("Smith"));
        // Rows added by the New cases are removed and the dataset requeried, so each case starts
        // again from the two bookings.
        db->connection.Execute(
            QStringLiteral("DELETE FROM Bookings WHERE BookingId NOT IN (%1, %2)").arg(id).arg(other));
        db->bookings.Requery();
    }
}

TEST_F(BookingRecordTest, DescriptionOfANewBookingListsEveryPartWithAValue) {
    TBookingRecord record(db->bookings, nullptr, nullptr);
    LoadBooking(record, db->Book(1, At(5, 9), At(5, 10)));
    // With no earlier record, every part that has a value is told as Name(value) and a space. The
    // resource is named from the resources table (Room 1), and a start and end on one day show as
    // a single Date.
    EXPECT_EQ(record.DescribeChanges(nullptr, db->resources),
              QStringLiteral("Resource(Room 1) Date(Jan 05 2026) StartTime(9:00 am) EndTime(10:00 am) Client(Smith) "));

    // A resource id the table lacks is told as unknown. An end on another day splits Date into
    // StartDate and EndDate, and a non-zero group id and a non-empty reminder now appear.
    record.ResourceId = 99;
    record.EndDate = EncodeDate(2026, 1, 6);
    record.GroupBookingId = 12;
    record.Reminder = QStringLiteral("call");
    EXPECT_EQ(record.DescribeChanges(nullptr, db->resources),
              QStringLiteral("Resource(unknown) GroupId(12) StartDate(Jan 05 2026) EndDate(Jan 06 2026) "
                             "StartTime(9:00 am) EndTime(10:00 am) Client(Smith) Reminder(call) "));
}

TEST_F(BookingRecordTest, DescriptionOfAChangeListsOnlyFlaggedPartsThatDiffer) {
    const int id = db->Book(1, At(5, 9), At(5, 10));
    TBookingRecord before(db->bookings, nullptr, nullptr), after(db->bookings, nullptr, nullptr);
    LoadBooking(before, id);
    LoadBooking(after, id);
    after.EndTime = EncodeTime(11, 30, 0, 0);
    after.EndTimeChanged = true;
    after.ClientChanged = true;  // flagged, but the same text
    after.Notes = QStringLiteral("not flagged");
    // Only EndTime is both flagged and different. Client is flagged but equal, and Notes differs
    // but is not flagged.
    EXPECT_EQ(after.DescribeChanges(&before, db->resources), QStringLiteral("EndTime(11:30 am) "));

    after.Client = QStringLiteral("smith");  // texts compare with case
    // Both dates move to the same day, so they are told as one Date, though each was flagged.
    after.StartDate = EncodeDate(2026, 1, 8);
    after.EndDate = EncodeDate(2026, 1, 8);
    after.StartDateChanged = after.EndDateChanged = true;
    after.ResourceId = 2;
    after.ResourceIdChanged = true;
    // The parts come in a fixed order, Resource first, not in the order they were set.
    EXPECT_EQ(after.DescribeChanges(&before, db->resources),
              QStringLiteral("Resource(Room 2) Date(Jan 08 2026) EndTime(11:30 am) Client(smith) "));
}

// A changed number is told only when it is not 0 (a booking leaving its group is not told); a changed text is told
// even when it is now empty.
TEST_F(BookingRecordTest, DescriptionOfAChangeTellsANumberOnlyWhenItIsNotZeroAndATextEvenWhenEmpty) {
    const int id = db->Book(1, At(5, 9), At(5, 10));
    db->bookings.Edit();
    // A non-zero group id on the stored row lets the second case change it to 0.
    db->bookings.FieldByName(QStringLiteral("GroupBookingId")).SetAsInteger(7);
    db->bookings.Post();
    const std::pair<std::function<void(TBookingRecord&)>, QString> cases[] = {
        {[](TBookingRecord& r) { r.GroupBookingId = 12, r.GroupBookingIdChanged = true; },
         QStringLiteral("GroupId(12) ")},
        {[](TBookingRecord& r) { r.GroupBookingId = 0, r.GroupBookingIdChanged = true; }, QString()},
        {[](TBookingRecord& r) { r.Client.clear(), r.ClientChanged = true; }, QStringLiteral("Client() ")},
        {[](TBookingRecord& r) { r.Notes = QStringLiteral("n"), r.NotesChanged = true; }, QStringLiteral("Notes(n) ")},
    };
    for (const auto& [change, description] : cases) {
        TBookingRecord before(db->bookings, nullptr, nullptr), after(db->bookings, nullptr, nullptr);
        LoadBooking(before, id);
        LoadBooking(after, id);
        // before and after start equal, so only the one change in the case can be told.
        change(after);
        EXPECT_EQ(after.DescribeChanges(&before, db->resources), description);
    }
}

TEST_F(BookingRecordTest, DescriptionOfAnEndDateChangeNamesTheEndDateOnly) {
    struct Case {
        TDateTime start, end;  // the booking as it was
        int newEndDay;
        bool flagged;
        QString description;
    };
    // A booking over days 5 to 7 moved to end on day 8 names only EndDate. A one-day booking made
    // to end on day 6 also names only EndDate, not Date or StartDate. The same change without the
    // flag names nothing.
    const Case cases[] = {
        {At(5, 9), At(7, 10), 8, true, QStringLiteral("EndDate(Jan 08 2026) ")},
        // A one-day booking that now ends on a later day.
        {At(5, 9), At(5, 10), 6, true, QStringLiteral("EndDate(Jan 06 2026) ")},
        {At(5, 9), At(7, 10), 8, false, QString()},
    };
    for (const Case& c : cases) {
        const int id = db->Book(1, c.start, c.end);
        TBookingRecord before(db->bookings, nullptr, nullptr), after(db->bookings, nullptr, nullptr);
        LoadBooking(before, id);
        LoadBooking(after, id);
        after.EndDate = EncodeDate(2026, 1, c.newEndDay);
        after.EndDateChanged = c.flagged;
        // newEndDay and flagged are streamed so that a failing case can be told apart.
        EXPECT_EQ(after.DescribeChanges(&before, db->resources), c.description) << c.newEndDay << c.flagged;
    }
}

TEST_F(BookingRecordTest, CustomColumnsAreFoundByNameAndTravelWithTheRecord) {
    // This local second shadows the fixture member of the same name.
    std::unique_ptr<TUDFField> descriptor, second;
    // With neither column in the table, both descriptors come back null.
    data::FindCustomFields(db->bookings, db->global, descriptor, second);
    EXPECT_EQ(descriptor, nullptr);  // a database without custom columns
    EXPECT_EQ(second, nullptr);

    // udf1Cost and udf1Other share the udf1 start, yet only udf1Cost is found below. UDF2Upper
    // differs from udf2 only in case and is not found. The edit mask is read from a RanvelGlobal
    // column named after the field with EditMask added.
    for (const char* statement :
         {"ALTER TABLE Bookings ADD COLUMN udf1Cost CURRENCY", "ALTER TABLE Bookings ADD COLUMN udf1Other TEXT(5)",
          "ALTER TABLE Bookings ADD COLUMN UDF2Upper TEXT(5)",
          "ALTER TABLE RanvelGlobal ADD COLUMN udf1CostEditMask TEXT(20)",
          "UPDATE RanvelGlobal SET udf1CostEditMask = \"999\""})
        db->connection.Execute(QLatin1String(statement));
    // Both tables are reopened so that their field lists include the new columns.
    for (TADOTable* table : {&db->bookings, &db->global}) {
        table->Close();
        table->Open();
    }
    data::FindCustomFields(db->bookings, db->global, descriptor, second);
    ASSERT_NE(descriptor, nullptr);
    EXPECT_EQ(second, nullptr);  // the name's case counts
    EXPECT_EQ(descriptor->FieldName, QStringLiteral("udf1Cost"));
    // The caption is the name after its udf1 start: udf1Cost gives Cost, and udf1Due below gives
    // Due.
    EXPECT_EQ(descriptor->Caption, QStringLiteral("Cost"));
    // The CURRENCY column type marks the descriptor as currency.
    EXPECT_TRUE(descriptor->IsCurrency);
    EXPECT_EQ(descriptor->EditMask, QStringLiteral("999"));
    TField& column = db->bookings.FieldByName(QStringLiteral("udf1Cost"));
    // The mask from the global row is also set on the dataset's own field.
    EXPECT_EQ(column.EditMask(), QStringLiteral("999"));

    const int id = db->Book(1, At(5, 9), At(5, 10));
    db->bookings.Edit();
    column.SetAsFloat(12.5);
    db->bookings.Post();
    // The record takes this descriptor for its first custom slot and none for the second.
    TBookingRecord record(db->bookings, descriptor.get(), nullptr);
    LoadBooking(record, id);
    EXPECT_EQ(record.Udf1->Value.toDouble(), 12.5);
    EXPECT_EQ(descriptor->Value, QVariant());  // the record holds its own copy
    EXPECT_TRUE(record.DescribeChanges(nullptr, db->resources).endsWith(QStringLiteral("Cost(12.5) ")));
    // A currency value is formatted with a dollar sign and two decimals, so 12.5 gives $12.50. A
    // null value gives an empty text.
    EXPECT_EQ(FormatUDFValue(*record.Udf1, record.Udf1->Value), QStringLiteral("$12.50"));
    EXPECT_EQ(FormatUDFValue(*record.Udf1, QVariant()), QString());

    TUDFField plain;
    // A default descriptor formats any value as plain text.
    EXPECT_EQ(FormatUDFValue(plain, QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_EQ(FormatUDFValue(plain, 7), QStringLiteral("7"));
}

TEST_F(BookingRecordTest, ADateCustomColumnReadsAsAShortDate) {
    db->connection.Execute(QStringLiteral("ALTER TABLE Bookings ADD COLUMN udf1Due DATETIME"));
    db->bookings.Close();
    db->bookings.Open();
    std::unique_ptr<TUDFField> due, none;
    data::FindCustomFields(db->bookings, db->global, due, none);
    ASSERT_NE(due, nullptr);

    const int id = db->Book(1, At(5, 9), At(5, 10));
    db->bookings.Edit();
    db->bookings.FieldByName(QStringLiteral("udf1Due")).SetAsDateTime(EncodeDate(2026, 1, 12));
    db->bookings.Post();
    TBookingRecord record(db->bookings, due.get(), nullptr);
    LoadBooking(record, id);
    // A DATETIME value with no time part is told as a short date, month first.
    EXPECT_TRUE(record.DescribeChanges(nullptr, db->resources).endsWith(QStringLiteral("Due(1/12/2026) ")));
    EXPECT_EQ(FormatUDFValue(*record.Udf1, record.Udf1->Value), QStringLiteral("1/12/2026"));
    // With a time part, half a day here, the time is added in 12-hour form.
    EXPECT_EQ(FormatUDFValue(*record.Udf1, EncodeDate(2026, 1, 12) + 0.5), QStringLiteral("1/12/2026 12:00:00 PM"));
}

}  // namespace

// A save compares what is stored with what its window read: another user's change of any one column, a custom
// column's too, must tell the two apart, and a time that differs by less than the stored millisecond must not.
TEST_F(BookingRecordTest, SameValuesTellsAnotherValueInAnyOneColumn) {
    // read stands for the values the window loaded. Both custom values are set, so that a change
    // of either one can be seen.
    TBookingRecord read(db->bookings, &first, &second);
    LoadWithCustomColumns(read);
    read.Udf1->Value = 12.5;
    read.Udf2->Value = QStringLiteral("A");
    const auto text = [](QString& value) { value += QLatin1Char('x'); };
    // Each compared column gets one change of the smallest size the record keeps: one day for a
    // date, one millisecond for a time, one more character for a text, one for a number.
    const std::pair<const char*, std::function<void(TBookingRecord&)>> columns[] = {
        {"GroupBookingId", [](TBookingRecord& r) { ++r.GroupBookingId; }},
        {"ResourceId", [](TBookingRecord& r) { ++r.ResourceId; }},
        {"Owner", [&](TBookingRecord& r) { text(r.Owner); }},
        {"Ep", [&](TBookingRecord& r) { text(r.Ep); }},
        {"StartDate", [](TBookingRecord& r) { r.StartDate += 1; }},
        {"StartTime", [](TBookingRecord& r) { r.StartTime += OneMillisecond; }},
        {"EndDate", [](TBookingRecord& r) { r.EndDate += 1; }},
        {"EndTime", [](TBookingRecord& r) { r.EndTime += OneMillisecond; }},
        {"Client", [&](TBookingRecord& r) { text(r.Client); }},
        {"Email", [&](TBookingRecord& r) { text(r.Email); }},
        {"Phone", [&](TBookingRecord& r) { text(r.Phone); }},
        {"Address", [&](TBookingRecord& r) { text(r.Address); }},
        {"Description", [&](TBookingRecord& r) { text(r.Description); }},
        {"Notes", [&](TBookingRecord& r) { text(r.Notes); }},
        {"Reminder", [&](TBookingRecord& r) { text(r.Reminder); }},
        {"Udf1", [](TBookingRecord& r) { r.Udf1->Value = 12.75; }},
        {"Udf2", [](TBookingRecord& r) { r.Udf2->Value = QVariant(); }},
    };
    for (const auto& [column, change] : columns) {
        SCOPED_TRACE(column);
        TBookingRecord stored(db->bookings, &first, &second);
        stored.CopyValues(read);
        // A fresh copy compares equal before the change, so the difference found after comes from
        // that change alone.
        EXPECT_TRUE(stored.SameValues(read));
        change(stored);
        EXPECT_FALSE(stored.SameValues(read));
        // The comparison is checked in both directions.
        EXPECT_FALSE(read.SameValues(stored));
    }
    TBookingRecord stored(db->bookings, &first, &second);
    stored.CopyValues(read);
    // Four tenths of a millisecond is below the stored precision, so the two times still compare
    // equal.
    stored.StartTime += OneMillisecond * 0.4;
    EXPECT_TRUE(stored.SameValues(read));
}

// The group list's "same as original" walks the field list: a member that differs in any one field counts as
// another only when the edit changed that field, a custom field's too.
TEST_F(BookingRecordTest, SameInFlaggedFieldsTellsADifferenceInAFlaggedFieldOnly) {
    TBookingRecord read(db->bookings, &first, &second);
    LoadWithCustomColumns(read);
    read.Udf1->Value = 12.5;
    read.Udf2->Value = QStringLiteral("A");
    // BookingFields lists each field with member pointers to its value and its Changed flag.
    // Fields without a flag are skipped.
    for (const data::BookingField& field : data::BookingFields()) {
        if (!field.Changed) continue;
        // Custom fields have no Label, so the trace names them by the custom member they point to.
        SCOPED_TRACE(field.Label ? field.Label : field.Custom == &TBookingRecord::Udf1 ? "Udf1" : "Udf2");
        TBookingRecord member(db->bookings, &first, &second);
        member.CopyValues(read);
        // Whichever value pointer the field has is changed: a number by one, a text by one
        // character, a date by a day, a time by a millisecond, a custom value to other text.
        if (field.Number) ++(member.*field.Number);
        if (field.Text) (member.*field.Text) += QLatin1Char('x');
        if (field.Moment) (member.*field.Moment) += field.Kind == data::BookingFieldKind::Date ? 1 : OneMillisecond;
        if (field.Custom) (member.*field.Custom)->Value = QStringLiteral("other");
        // A fresh record supplies only the flags, none of them set, which the first check relies
        // on.
        TBookingRecord flags(db->bookings, &first, &second);
        EXPECT_TRUE(member.SameInFlaggedFields(read, flags));
        flags.*field.Changed = true;
        EXPECT_FALSE(member.SameInFlaggedFields(read, flags));
        // Copying the values back removes the difference while the flag stays set.
        member.CopyValues(read);
        EXPECT_TRUE(member.SameInFlaggedFields(read, flags));
    }
}

// A new column of the table must be carried by the record, compared, flagged and told, or be named as left alone.
TEST_F(BookingRecordTest, EveryColumnOfTheBookingsTableIsAFieldOfTheRecordOrNamedAsLeftAlone) {
    QStringList listed;
    for (const data::BookingField& field : data::BookingFields())
        if (field.Column) listed << QLatin1String(field.Column);
    // Columns that are named as left alone count as covered too.
    for (const char* column : data::ColumnsBesideBookingFields()) listed << QLatin1String(column);
    const TFields& columns = db->bookings.Fields();
    // An empty field list would let the loop below pass without checking anything.
    ASSERT_GT(columns.Count(), 0);
    for (int i = 0; i < columns.Count(); ++i)
        EXPECT_TRUE(listed.contains(columns[i]->FieldName())) << columns[i]->FieldName().toStdString();
}

// The booking window flags what it changed, and only that: a group edit writes the flagged fields into every
// chosen member, so a flag without a change would overwrite the members' own values.
TEST_F(BookingRecordTest, SetChangedFlagsFlagsOnlyAFieldTheWindowChanged) {
    TBookingRecord original(db->bookings, &first, &second);
    LoadWithCustomColumns(original);
    original.Udf1->Value = 12.5;  // Udf2 stays null
    const auto text = [](QString& value) { value += QLatin1Char('x'); };
    using Change = std::function<void(TBookingRecord&)>;
    // Each case gives a change and the one flag expected afterwards, or null when every flag must
    // end up clear.
    const std::tuple<const char*, Change, bool TBookingRecord::*> cases[] = {
        {"ResourceId", [](TBookingRecord& r) { ++r.ResourceId; }, &TBookingRecord::ResourceIdChanged},
        {"StartDate", [](TBookingRecord& r) { r.StartDate += 1; }, &TBookingRecord::StartDateChanged},
        {"StartTime", [](TBookingRecord& r) { r.StartTime += OneMillisecond; }, &TBookingRecord::StartTimeChanged},
        {"EndDate", [](TBookingRecord& r) { r.EndDate -= 1; }, &TBookingRecord::EndDateChanged},
        {"EndTime", [](TBookingRecord& r) { r.EndTime -= OneMillisecond; }, &TBookingRecord::EndTimeChanged},
        {"Client", [&](TBookingRecord& r) { text(r.Client); }, &TBookingRecord::ClientChanged},
        {"Email", [&](TBookingRecord& r) { text(r.Email); }, &TBookingRecord::EmailChanged},
        {"Phone", [&](TBookingRecord& r) { text(r.Phone); }, &TBookingRecord::PhoneChanged},
        {"Address", [&](TBookingRecord& r) { text(r.Address); }, &TBookingRecord::AddressChanged},
        {"Description", [&](TBookingRecord& r) { text(r.Description); }, &TBookingRecord::DescriptionChanged},
        {"Notes", [&](TBookingRecord& r) { text(r.Notes); }, &TBookingRecord::NotesChanged},
        {"Reminder", [&](TBookingRecord& r) { text(r.Reminder); }, &TBookingRecord::ReminderChanged},
        {"Udf1", [](TBookingRecord& r) { r.Udf1->Value = QVariant(); }, &TBookingRecord::Udf1Changed},
        {"Udf2", [](TBookingRecord& r) { r.Udf2->Value = QStringLiteral("A"); }, &TBookingRecord::Udf2Changed},
        // Never set by the window, nor a difference below the stored millisecond, nor a null custom value kept.
        {"GroupBookingId", [](TBookingRecord& r) { ++r.GroupBookingId; }, nullptr},
        {"Owner", [&](TBookingRecord& r) { text(r.Owner); }, nullptr},
        {"Ep", [&](TBookingRecord& r) { text(r.Ep); }, nullptr},
        {"StartTime below a millisecond", [](TBookingRecord& r) { r.StartTime += OneMillisecond * 0.4; }, nullptr},
        {"nothing", [](TBookingRecord&) {}, nullptr},
    };
    const bool TBookingRecord::*flags[] = {
        &TBookingRecord::GroupBookingIdChanged, &TBookingRecord::EpChanged,        &TBookingRecord::OwnerChanged,
        &TBookingRecord::ResourceIdChanged,     &TBookingRecord::StartDateChanged, &TBookingRecord::StartTimeChanged,
        &TBookingRecord::EndDateChanged,        &TBookingRecord::EndTimeChanged,   &TBookingRecord::ClientChanged,
        &TBookingRecord::EmailChanged,          &TBookingRecord::PhoneChanged,     &TBookingRecord::AddressChanged,
        &TBookingRecord::DescriptionChanged,    &TBookingRecord::NotesChanged,     &TBookingRecord::ReminderChanged,
        &TBookingRecord::Udf1Changed,           &TBookingRecord::Udf2Changed,
    };
    for (const auto& [name, change, expected] : cases) {
        SCOPED_TRACE(name);
        TBookingRecord edited(db->bookings, &first, &second);
        edited.CopyValues(original);
        // Every flag is set before the change, so SetChangedFlags must clear each flag that does
        // not apply, not only set the right one. The array holds pointers to const members, so
        // const_cast gives a writable pointer.
        for (const bool TBookingRecord::*flag : flags) edited.*const_cast<bool TBookingRecord::*>(flag) = true;
        change(edited);
        edited.SetChangedFlags(original);
        // Only the expected flag, or none when it is null, may remain set.
        for (const bool TBookingRecord::*flag : flags) EXPECT_EQ(edited.*flag, flag == expected);
    }
}
