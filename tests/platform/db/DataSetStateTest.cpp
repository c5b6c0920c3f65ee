// The dataset's state machine and event order over in-memory rows.
#include "MemoryDataSet.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

using db_test::MemoryDataSet;

// Each test gets a new MemoryDataSet and an empty log. Across the tests its rows, in order, have
// the names Alpha, beta, Gamma, delta and Epsilon.
class DataSetStateTest : public ::testing::Test {
protected:
    MemoryDataSet ds;
    QStringList log;

    // Installs a handler that appends "name:state", with the state as its number. In these logs 0
    // is the state before Open, 1 browsing, 2 editing and 3 inserting. The name must outlive the
    // handler, so only string literals are passed.
    void Record(TDataSet::TDataSetNotifyEvent& event, const char* name) {
        event = [this, name](TDataSet& d) { log << QString::fromLatin1(name) + u':' + QString::number(d.State()); };
    }

    // Hooks the fifteen open, insert, edit, post, cancel, delete and scroll events. OnFilterRecord
    // and OnCalcFields are left unset.
    void RecordAll() {
        Record(ds.BeforeOpen, "BeforeOpen");
        Record(ds.AfterOpen, "AfterOpen");
        Record(ds.BeforeInsert, "BeforeInsert");
        Record(ds.AfterInsert, "AfterInsert");
        Record(ds.OnNewRecord, "OnNewRecord");
        Record(ds.BeforeEdit, "BeforeEdit");
        Record(ds.AfterEdit, "AfterEdit");
        Record(ds.BeforePost, "BeforePost");
        Record(ds.AfterPost, "AfterPost");
        Record(ds.BeforeCancel, "BeforeCancel");
        Record(ds.AfterCancel, "AfterCancel");
        Record(ds.BeforeDelete, "BeforeDelete");
        Record(ds.AfterDelete, "AfterDelete");
        Record(ds.BeforeScroll, "BeforeScroll");
        Record(ds.AfterScroll, "AfterScroll");
    }
};

TEST_F(DataSetStateTest, EventsOfEachOperationComeInTheFrameworkOrderWithTheStates) {
    RecordAll();
    ds.Open();
    // A Before handler sees the state it leaves and an After handler sees the state it enters.
    // Open also scrolls to the first row, so AfterScroll follows AfterOpen.
    EXPECT_EQ(log, QStringList({"BeforeOpen:0", "AfterOpen:1", "AfterScroll:1"}));

    log.clear();
    ds.Edit();
    ds.FieldByName("Name").SetAsString("Changed");
    ds.Post();
    EXPECT_EQ(log, QStringList({"BeforeEdit:1", "AfterEdit:2", "BeforePost:2", "AfterPost:1"}));

    log.clear();
    ds.Insert();
    ds.Cancel();
    // BeforeScroll still runs in browse state (1), but OnNewRecord already sees the insert state
    // (3). Cancelling the untouched insert returns to browse without scrolling.
    EXPECT_EQ(log, QStringList({"BeforeInsert:1", "BeforeScroll:1", "OnNewRecord:3", "AfterInsert:3", "AfterScroll:3",
                                "BeforeCancel:3", "AfterCancel:1"}));

    log.clear();
    ds.Next();
    ds.Delete();
    // Delete puts its own BeforeScroll inside BeforeDelete, and its AfterScroll after AfterDelete,
    // because the cursor moves onto the next row.
    EXPECT_EQ(log, QStringList({"BeforeScroll:1", "AfterScroll:1", "BeforeDelete:1", "BeforeScroll:1", "AfterDelete:1",
                                "AfterScroll:1"}));
    // Five rows minus the deleted second row gives four. Its successor, Gamma, becomes current.
    EXPECT_EQ(ds.RecordCount(), 4);
    EXPECT_EQ(ds.FieldByName("Name").AsString(), "Gamma");
}

// Values written by OnNewRecord count as defaults. Only writes made after Append mark the record
// as modified.
TEST_F(DataSetStateTest, OnNewRecordRunsBeforeTheCallersAssignmentsAndLeavesTheRecordUnmodified) {
    ds.Open();
    ds.OnNewRecord = [](TDataSet& d) {
        d.FieldByName("Name").SetAsString("Default");
        d.FieldByName("Amount").SetAsFloat(7);
    };
    ds.Append();
    // The handler has written two fields, yet Modified is still false.
    EXPECT_FALSE(ds.Modified());
    EXPECT_EQ(ds.FieldByName("Name").AsString(), "Default");
    ds.FieldByName("Name").SetAsString("Mine");
    EXPECT_TRUE(ds.Modified());
    ds.Post();
    // Append adds the row at the end, so Last reaches it after Post.
    ds.Last();
    EXPECT_EQ(ds.FieldByName("Name").AsString(), "Mine");
    EXPECT_EQ(ds.FieldByName("Amount").AsFloat(), 7);
    // The test never writes Id, so the value 6, following the five existing rows, comes from the
    // dataset.
    EXPECT_EQ(ds.FieldByName("Id").AsInteger(), 6);
    EXPECT_EQ(ds.RecordCount(), 6);
}

// Cancel while inactive or browsing neither throws nor fires an event. Only a real edit is rolled
// back with its two events.
TEST_F(DataSetStateTest, CancelOutsideAnEditDoesNothingSoCallersNeedNotAskTheStateFirst) {
    RecordAll();
    ds.Cancel();
    EXPECT_EQ(ds.State(), dsInactive);
    ds.Open();
    ds.Next();
    log.clear();
    ds.Cancel();
    EXPECT_EQ(log, QStringList());
    EXPECT_EQ(ds.State(), dsBrowse);
    // The no-op Cancel leaves the position at the second row, where Next had moved it.
    EXPECT_EQ(ds.RecNo(), 2);
    ds.Edit();
    ds.FieldByName("Name").SetAsString("Changed");
    log.clear();
    ds.Cancel();
    EXPECT_EQ(log, QStringList({"BeforeCancel:2", "AfterCancel:1"}));
    // The cancelled edit leaves the field with its stored value, not the pending one.
    EXPECT_NE(ds.FieldByName("Name").AsString(), "Changed");
}

// An exception from a Before handler passes through the operation unchanged. The dataset stays in
// the state and the pending values it had before the call.
TEST_F(DataSetStateTest, ARaisingBeforeHandlerCancelsTheOperationAndKeepsTheState) {
    ds.Open();
    ds.Edit();
    ds.FieldByName("Name").SetAsString("Pending");
    ds.BeforePost = [](TDataSet&) { DatabaseError("You must enter a name for the resource."); };
    EXPECT_THROW(ds.Post(), EDatabaseError);
    EXPECT_EQ(ds.State(), dsEdit);
    EXPECT_EQ(ds.FieldByName("Name").AsString(), "Pending");
    // OldValue still holds the stored "Alpha" because the failed Post wrote nothing.
    EXPECT_EQ(ds.FieldByName("Name").OldValue().toString(), "Alpha");
    // Setting a handler to nullptr removes it, so the next Post succeeds.
    ds.BeforePost = nullptr;
    ds.Post();
    EXPECT_EQ(ds.State(), dsBrowse);

    // Abort is EAbort: the operation stops and nothing else happens.
    ds.BeforeDelete = [](TDataSet&) { Abort(); };
    EXPECT_THROW(ds.Delete(), EAbort);
    // The aborted Delete keeps all five rows.
    EXPECT_EQ(ds.RecordCount(), 5);
    ds.BeforeInsert = [](TDataSet&) { Abort(); };
    EXPECT_THROW(ds.Insert(), EAbort);
    // BeforeInsert throws before any state change, so the dataset is still browsing.
    EXPECT_EQ(ds.State(), dsBrowse);
}

TEST_F(DataSetStateTest, AFailedWriteKeepsTheEditSoThatItCanBeRetried) {
    ds.Open();
    ds.Edit();
    ds.FieldByName("Amount").SetAsFloat(99);
    // The cursor is made to fail its next write once. The retry in the second Post then succeeds
    // with the same pending value.
    ds.cursor->failNextUpdate = true;
    EXPECT_THROW(ds.Post(), EDatabaseError);
    EXPECT_EQ(ds.State(), dsEdit);
    ds.Post();
    EXPECT_EQ(ds.FieldByName("Amount").AsFloat(), 99);
}

// MoveBy returns the number of rows actually moved. From row 4, MoveBy(10) moves one step to row 5
// and sets Eof. From there, MoveBy(-10) moves back four steps to row 1.
TEST_F(DataSetStateTest, NavigationReportsDistanceAndEnds) {
    ds.Open();
    EXPECT_TRUE(ds.Bof());
    EXPECT_FALSE(ds.Eof());
    EXPECT_EQ(ds.MoveBy(3), 3);
    EXPECT_EQ(ds.RecNo(), 4);
    EXPECT_EQ(ds.MoveBy(10), 1);
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.MoveBy(-10), -4);
    EXPECT_TRUE(ds.Bof());
    int visited = 0;
    // The usual scan idiom: First, then Next until Eof, visits each of the five rows once.
    for (ds.First(); !ds.Eof(); ds.Next()) ++visited;
    EXPECT_EQ(visited, 5);
    // SetRecNo counts from 1, so 2 is the row named beta.
    ds.SetRecNo(2);
    EXPECT_EQ(ds.FieldByName("Name").AsString(), "beta");
}

// Moving away posts a pending edit. An inserted record with no field written is dropped instead,
// so the count stays at five.
TEST_F(DataSetStateTest, MovingPostsAModifiedRecordAndCancelsAnUntouchedInsert) {
    ds.Open();
    ds.Edit();
    ds.FieldByName("Name").SetAsString("Moved");
    ds.Next();
    EXPECT_EQ(ds.State(), dsBrowse);
    ds.First();
    EXPECT_EQ(ds.FieldByName("Name").AsString(), "Moved");
    ds.Insert();
    ds.Next();
    EXPECT_EQ(ds.RecordCount(), 5);
}

// Insert on the second row puts the new record at position 2 and pushes beta down to position 3.
TEST_F(DataSetStateTest, InsertPlacesTheRecordBeforeTheCurrentOne) {
    ds.Open();
    ds.Next();
    ds.Insert();
    ds.FieldByName("Name").SetAsString("Between");
    ds.Post();
    EXPECT_EQ(ds.RecNo(), 2);
    ds.Next();
    EXPECT_EQ(ds.FieldByName("Name").AsString(), "beta");
}

TEST_F(DataSetStateTest, ReadOnlyDataSetsAndFieldsRefuseWrites) {
    // The flag is set before Open, so the dataset opens read-only.
    ds.cursor->readOnly = true;
    ds.Open();
    EXPECT_FALSE(ds.CanModify());
    try {
        ds.Edit();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Cannot modify a read-only dataset");
    }
    // A direct field write is refused as well, not just Edit.
    EXPECT_THROW(ds.FieldByName("Name").SetAsString("x"), EDatabaseError);
}

// Post checks required fields before writing. On failure the message names the field and the
// dataset stays in insert state.
TEST_F(DataSetStateTest, RequiredFieldsMustHaveAValue) {
    ds.Open();
    ds.FieldByName("Name").SetRequired(true);
    ds.Append();
    ds.FieldByName("Amount").SetAsFloat(1);
    try {
        ds.Post();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Field 'Name' must have a value");
    }
    EXPECT_EQ(ds.State(), dsInsert);
}

// Without options, Locate matches whole values case-sensitively. A failed search leaves the
// current row as it was.
TEST_F(DataSetStateTest, LocateMatchesWholeOrPartialKeysWithOrWithoutCase) {
    ds.Open();
    EXPECT_FALSE(ds.Locate("Name", "gamma"));
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_TRUE(ds.Locate("Name", "gamma", {loCaseInsensitive}));
    EXPECT_EQ(ds.RecNo(), 3);
    EXPECT_TRUE(ds.Locate("Name", "DEL", {loCaseInsensitive, loPartialKey}));
    EXPECT_EQ(ds.RecNo(), 4);
    // A partial key alone is still case-sensitive, so "DEL" does not match "delta".
    EXPECT_FALSE(ds.Locate("Name", "DEL", {loPartialKey}));
    // Several fields are named with ';' and take their values as a list in the same order.
    EXPECT_TRUE(ds.Locate("Name;Flag", QVariantList{"Epsilon", true}));
    EXPECT_EQ(ds.RecNo(), 5);
    // The text "3" matches the numeric Amount, so the key value is converted before comparing.
    EXPECT_TRUE(ds.Locate("Amount", "3"));
    EXPECT_EQ(ds.RecNo(), 2);
    // Lookup returns a field of the matching row without moving the cursor, which stays at row 2.
    EXPECT_EQ(ds.Lookup("Id", 3, "Name").toString(), "Gamma");
    EXPECT_EQ(ds.RecNo(), 2);
}

// Bookmarks compare by row order, giving -1, 1 or 0. Deleting a row invalidates only that row's
// bookmark, and going to it then throws.
TEST_F(DataSetStateTest, BookmarksReturnToTheirRecordAndCompareByOrder) {
    ds.Open();
    ds.MoveBy(1);
    const TBookmark second = ds.GetBookmark();
    ds.Last();
    const TBookmark last = ds.GetBookmark();
    ds.GotoBookmark(second);
    EXPECT_EQ(ds.FieldByName("Name").AsString(), "beta");
    EXPECT_EQ(ds.CompareBookmarks(second, last), -1);
    EXPECT_EQ(ds.CompareBookmarks(last, second), 1);
    EXPECT_EQ(ds.CompareBookmarks(second, ds.GetBookmark()), 0);
    ds.Delete();
    EXPECT_FALSE(ds.BookmarkValid(second));
    EXPECT_TRUE(ds.BookmarkValid(last));
    EXPECT_THROW(ds.GotoBookmark(second), EDatabaseError);
}

TEST_F(DataSetStateTest, FiltersHideRowsByExpressionAndHandler) {
    ds.Open();
    ds.SetFilter("Amount > 2 and Flag = True or Name = 'beta'");
    ds.SetFiltered(true);
    QStringList names;
    for (ds.First(); !ds.Eof(); ds.Next()) names << ds.FieldByName("Name").AsString();
    // Only rows that pass the filter are visited, and RecordCount counts only those rows.
    EXPECT_EQ(names, QStringList({"beta", "Gamma", "Epsilon"}));
    EXPECT_EQ(ds.RecordCount(), 3);

    ds.SetFilter("");
    // The expression is cleared, so only the handler decides which rows pass.
    ds.OnFilterRecord = [](TDataSet& d, bool& accept) { accept = d.FieldByName("Name").AsString().startsWith('d'); };
    ds.SetFiltered(false);
    // Turning Filtered off and on applies the filter again, now with the handler installed.
    ds.SetFiltered(true);
    EXPECT_EQ(ds.RecordCount(), 1);
    // After filtering, the current row is the first one that passes.
    EXPECT_EQ(ds.FieldByName("Name").AsString(), "delta");
    // The expression is parsed by SetFilter itself, so an incomplete one fails there.
    EXPECT_THROW(ds.SetFilter("Name = "), EDatabaseError);
}

// The texts the library's filter dialog writes: brackets, NOT, LIKE, IS NULL, a partial text and Upper().
TEST_F(DataSetStateTest, ADataSetOpenedWithAFilterShowsOnlyItsRows) {
    // A filter set before Open takes effect at Open. The first row that passes becomes current.
    ds.SetFilter("Amount > 5");
    ds.SetFiltered(true);
    ds.Open();
    EXPECT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(ds.FieldByName("Name").AsString(), "delta");
}

TEST_F(DataSetStateTest, FilterTextsNestConditionsAndMatchPatterns) {
    // Row 1 is the second row, and column 2 is its Amount.
    ds.cursor->rows[1][2] = QVariant();  // beta has no amount
    ds.Open();
    const struct {
        const char* filter;
        QStringList names;
    } cases[] = {
        // A missing amount is not above 2, so NOT takes it in.
        {"not (Amount > 2)", {"Alpha", "beta"}},
        {"(Name = 'a*' or Name = 'G*') and Flag = True", {"Alpha", "Gamma"}},
        {"Name <> 'e*'", {"Alpha", "beta", "Gamma", "delta"}},
        {"Upper(Name) like '%TA'", {"beta", "delta"}},
        {"[Name] like 'g_mm*'", {"Gamma"}},
        {"  not Name like '%a%'", {"Epsilon"}},
        {"(Amount is NULL)", {"beta"}},
        {"Amount is not null and Amount < 2", {"Alpha"}},
        {"(Amount >= -1) and (Amount <= 3)", {"Alpha"}},
        {"Name = 'x' or (Name = 'delta' and not (Flag = True))", {"delta"}},
    };
    for (const auto& c : cases) {
        // Filtered is turned off before each new text and on again after it.
        ds.SetFiltered(false);
        ds.SetFilter(QString::fromLatin1(c.filter));
        ds.SetFiltered(true);
        QStringList names;
        for (ds.First(); !ds.Eof(); ds.Next()) names << ds.FieldByName("Name").AsString();
        // The filter text is added to the failure message.
        EXPECT_EQ(names, c.names) << c.filter;
    }
    // Ten thousand nested brackets around a valid condition must still be refused with
    // EDatabaseError.
    const QString deep = QString(10000, u'(') + "Name = 'x'" + QString(10000, u')');
    for (const QString& bad : QStringList{deep, "Name = 'x' or", "Name like", "(Name = 'x'", "Amount is 5"})
        EXPECT_THROW(ds.SetFilter(bad), EDatabaseError) << bad.left(40).toStdString();
}

// Fields added before Open replace the default ones, so DefaultFields is false. Two data fields,
// one calculated and one lookup field give FieldCount 4.
TEST_F(DataSetStateTest, CalculatedAndLookupFieldsFollowTheRow) {
    MemoryDataSet lookup;
    lookup.Open();
    ds.AddField<TIntegerField>("Id");
    ds.AddField<TStringField>("Name");
    auto& doubled = ds.AddField<TFloatField>("Doubled", fkCalculated);
    auto& other = ds.AddField<TStringField>("OtherName", fkLookup);
    other.KeyFields = "Id";
    other.LookupDataSet = &lookup;
    other.LookupKeyFields = "Id";
    other.LookupResultField = "Name";
    // The handler runs in the dsCalcFields state and fills the calculated field from the current
    // row. On the second row, Id 2 gives 4.
    ds.OnCalcFields = [&](TDataSet& d) {
        EXPECT_EQ(d.State(), dsCalcFields);
        doubled.SetAsFloat(d.FieldByName("Id").AsInteger() * 2);
    };
    ds.Open();
    EXPECT_FALSE(ds.DefaultFields());
    EXPECT_EQ(ds.FieldCount(), 4);
    ds.Next();
    EXPECT_EQ(doubled.AsFloat(), 4);
    // The lookup finds the row with the same Id in the other dataset. It does so without moving
    // that dataset, whose RecNo stays 1.
    EXPECT_EQ(other.AsString(), "beta");
    EXPECT_EQ(lookup.RecNo(), 1);
    // A calculated field cannot be written outside the calculation handler.
    EXPECT_THROW(doubled.SetAsFloat(1), EDatabaseError);
}

// The clone reads the rows of the original. A row appended through the original shows up after the
// clone moves again.
TEST_F(DataSetStateTest, ACloneSharesRowsAndSeesInserts) {
    ds.Open();
    MemoryDataSet clone;
    clone.Clone(ds);
    EXPECT_EQ(clone.RecordCount(), 5);
    clone.Last();
    ds.Append();
    ds.FieldByName("Name").SetAsString("Shared");
    ds.Post();
    clone.Last();
    EXPECT_EQ(clone.FieldByName("Name").AsString(), "Shared");
    EXPECT_EQ(clone.RecordCount(), 6);
}

// Fields made from the cursor are the default ones. FieldByName matches names regardless of case.
TEST_F(DataSetStateTest, FieldIndexReordersTheList) {
    ds.Open();
    EXPECT_TRUE(ds.DefaultFields());
    TField& flag = ds.FieldByName("flag");
    flag.SetIndex(0);
    EXPECT_EQ(ds.Fields()[0], &flag);
    // Moving Flag to index 0 shifts Id from index 0 to index 1.
    EXPECT_EQ(ds.FieldByName("Id").Index(), 1);
    EXPECT_THROW(ds.FieldByName("Nope"), EDatabaseError);
    // FindField returns nullptr for an unknown name, where FieldByName throws.
    EXPECT_EQ(ds.FindField("Nope"), nullptr);
}

}  // namespace
