// TwwTable on a real database file: its filter lines and OnFilter event, Query texts, index choice, key
// searches and ranges.
#include "DesktopTableFixture.h"

#include "controls/dialogs/WwTable.h"
#include "platform/db/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScreenService.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

using dialogs_test::DesktopTableTest;

// The table's Name appears in the warnings later tests expect, such as FindKey's.
class WwTableTest : public DesktopTableTest {
protected:
    TwwTable table;
    void SetUp() override {
        DesktopTableTest::SetUp();
        table.Name = QStringLiteral("OrdersTable");
        table.SetConnection(&connection);
        table.SetTableName(QStringLiteral("Orders"));
    }
    // Walks from First to Eof, so it moves the cursor and returns only the rows the current filter
    // or range lets through.
    QStringList Names() {
        QStringList names;
        for (table.First(); !table.Eof(); table.Next()) names << table.FieldByName("Name").AsString();
        return names;
    }
};

TEST_F(WwTableTest, FilterLinesAreJoinedAndFilterTheTableOpenOrClosed) {
    // Lines are trimmed and blank ones dropped. Every line after the first is wrapped in
    // parentheses and joined with AND.
    table.wwFilter.SetStrings({"State = \"CA\"  ", "", "Amount > 100\t"});
    EXPECT_EQ(table.CombinedFilterText(), QStringLiteral("State = \"CA\" AND (Amount > 100)"));
    EXPECT_FALSE(table.IsSequenced());
    table.Open();
    EXPECT_EQ(Names(), QStringList({"Smith"}));

    // Changing the lines while the table is open filters again at once; bare words are taken as
    // text.
    table.wwFilter.SetStrings({"City = Paris"});
    EXPECT_EQ(Names(), QStringList({"Smith", "Brown"}));

    // Single quotes fail: the message is shown and the table is left unfiltered, with all four
    // rows.
    table.wwFilter.SetStrings({"City = 'Paris'"});
    EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>({"Fail to set filter"}));
    EXPECT_EQ(table.RecordCount(), 4);

    table.wwFilter.Clear();
    EXPECT_TRUE(table.IsSequenced());
    EXPECT_EQ(table.RecordCount(), 4);

    // A constant the field cannot take stops the open with the conversion error; the table stays closed.
    table.Close();
    table.wwFilter.SetStrings({"A = abc"});
    EXPECT_THROW(table.Open(), EConvertError);
    EXPECT_FALSE(table.Active());
    table.wwFilter.SetStrings({"A = 2"});
    table.Open();
    EXPECT_EQ(Names(), QStringList({"Brown"}));
}

// The handler sees every record in file order, four in all. Field names are matched without case.
// It keeps only the paid ones, two.
TEST_F(WwTableTest, OnFilterSeesEachRecordThroughTheFieldValues) {
    QStringList seen;
    table.SetOnFilter([&](TwwTable& t, bool& accept) {
        seen << t.GetFilterFieldValue("name").Value().toString();
        EXPECT_EQ(t.GetFilterFieldValue("OrderId").DataType, ftInteger);
        EXPECT_EQ(t.GetFilterFieldValue("Amount").DataType, ftCurrency);
        EXPECT_TRUE(t.GetFilterFieldValue("Notes").Value().isNull() ||
                    t.GetFilterFieldValue("Notes").Value().toString().isEmpty());
        accept = t.GetFilterFieldValue("Paid").Value().toBool();
    });
    EXPECT_FALSE(table.IsSequenced());
    table.Open();
    EXPECT_EQ(seen, QStringList({"Smith", "Jones", "Brown", "Smith"}));
    EXPECT_EQ(table.RecordCount(), 2);
    // Rejected records showed the hourglass; the windows' own cursors are back once they are read.
    EXPECT_EQ(rtl::CurrentScreenService().Cursor(), crDefault);

    // Filter lines and OnFilter apply together. With ofoEnabled off only the expression counts,
    // and it gives one row here as well.
    table.wwFilter.SetStrings({"City = Oslo"});
    EXPECT_EQ(Names(), QStringList({"Smith"}));

    table.SetOnFilterOptions(ofoShowHourGlass);
    EXPECT_EQ(table.RecordCount(), 1);  // only the expression now
    table.SetOnFilterOptions(ofoEnabled | ofoShowHourGlass);
    table.Refresh();
    EXPECT_EQ(table.RecordCount(), 1);

    table.SetOnFilter(nullptr);
    table.wwFilter.Clear();
    EXPECT_EQ(table.RecordCount(), 4);
    // An unknown field name throws EDatabaseError instead of returning an empty value.
    EXPECT_THROW(table.GetFilterFieldValue("Colour"), EDatabaseError);
}

// Re-reading the table from inside the handler is refused with EDatabaseError. The rows filtered
// before the failed Refresh stay as they were, and a later Refresh with a quiet handler works
// again.
TEST_F(WwTableTest, AHandlerThatReadsTheTableAgainIsRefusedAndTheRowsStay) {
    bool reread = false;
    table.SetOnFilter([&](TwwTable& t, bool& accept) {
        if (reread) t.Refresh();
        accept = t.GetFilterFieldValue("Paid").Value().toBool();
    });
    table.Open();
    ASSERT_EQ(table.RecordCount(), 2);
    reread = true;
    EXPECT_THROW(table.Refresh(), EDatabaseError);
    EXPECT_EQ(Names(), QStringList({"Smith", "Smith"}));
    reread = false;
    table.Refresh();
    EXPECT_EQ(table.RecordCount(), 2);
}

// The 300 inserted rows make 304 in all. Escape is posted at the 20th record, yet filtering stops
// only after 100 have been tested, the batch in which the key is seen.
TEST_F(WwTableTest, EscapeStopsALongFilterWithinAHundredRecords) {
    for (int i = 0; i < 300; ++i)
        connection.Execute(QStringLiteral("INSERT INTO Orders (A, Name) VALUES (%1, \"Extra\")").arg(i));
    int tested = 0, escapes = 0;
    table.SetOnFilterOptions(ofoEnabled | ofoShowHourGlass | ofoCancelOnEscape);
    table.OnFilterEscape = [&](TDataSet&) { ++escapes; };
    table.SetOnFilter([&](TwwTable&, bool& accept) {
        if (++tested == 20)
            QCoreApplication::postEvent(qApp, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        accept = false;
    });
    table.Open();
    // A cancel calls OnFilterEscape once and clears ofoEnabled. The 100 records already rejected
    // stay out and the other 204 come in unfiltered; the next Refresh, with filtering off, shows
    // all 304.
    EXPECT_EQ(escapes, 1);
    EXPECT_EQ(tested, 100);
    EXPECT_FALSE(table.OnFilterOptions() & ofoEnabled);
    EXPECT_EQ(table.RecordCount(), 304 - 100);
    table.Refresh();
    EXPECT_EQ(table.RecordCount(), 304);
}

// Setting Query clears TableName and IndexFieldNames, and setting TableName clears Query.
// QueryType is derived from the text: "SQL" for a SELECT, "QBE" for a QUERY header.
TEST_F(WwTableTest, QueryAndTableNameReplaceEachOther) {
    table.SetIndexFieldNames("Name");
    table.Query.SetStrings({"SELECT Name, City FROM Orders", "WHERE City = \"Paris\""});
    EXPECT_TRUE(table.TableName().isEmpty());
    EXPECT_TRUE(table.IndexFieldNames().isEmpty());
    table.Open();
    EXPECT_EQ(table.QueryType(), QStringLiteral("SQL"));
    EXPECT_EQ(table.RecordCount(), 2);
    table.Close();

    table.SetTableName("Orders");
    EXPECT_EQ(table.Query.Count(), 0);

    table.Query.SetStrings({"QUERY", "Orders | Name |", "       | Check |"});
    EXPECT_THROW(table.Open(), EDatabaseError);  // this engine reads no query-by-example text
    EXPECT_EQ(table.QueryType(), QStringLiteral("QBE"));
    EXPECT_FALSE(table.Active());
}

// Given four indexes, an exact field list wins over a prefix, and a case-insensitive index wins
// unless a case-sensitive one is asked for. So "Name" gives NameCI over NameCS and NameCityCI,
// while "City" finds only the prefix of CityName. With no match the result is "?".
TEST_F(WwTableTest, IndexesAreChosenExactBeforePrefixCaseInsensitiveFirst) {
    table.IndexDefs.Add("NameCS", "Name", 0);
    table.IndexDefs.Add("NameCityCI", "Name;City", ixCaseInsensitive);
    table.IndexDefs.Add("NameCI", "name", ixCaseInsensitive);
    table.IndexDefs.Add("CityName", "City;Name", ixCaseInsensitive);
    EXPECT_EQ(table.FindIndexForFields("Name"), QStringLiteral("NameCI"));
    EXPECT_EQ(table.FindIndexForFieldsCase("Name", true), QStringLiteral("NameCS"));
    EXPECT_EQ(table.FindIndexForFields("NAME;city"), QStringLiteral("NameCityCI"));
    EXPECT_EQ(table.FindIndexForFields("City"), QStringLiteral("CityName"));
    EXPECT_EQ(table.FindIndexForFields("Price"), QStringLiteral("?"));
    EXPECT_EQ(table.FindIndexForFieldsCase("Name;City", true), QStringLiteral("?"));
}

// The index with no name is the primary key on OrderId. Switching indexes keeps the current
// record, Jones, and the order then follows City.
TEST_F(WwTableTest, SelectingAnIndexByFieldsSwitchesTheOrderAndKeepsTheRecord) {
    table.Open();
    EXPECT_EQ(IndexFieldsByName(table, QString()), QStringLiteral("OrderId"));
    EXPECT_EQ(IndexFieldsByName(table, "CityName"), QStringLiteral("City;Name"));
    ASSERT_TRUE(table.Locate("Name", "Jones", {}));
    EXPECT_TRUE(table.SelectIndexForFields("City"));
    EXPECT_EQ(table.IndexName(), QStringLiteral("CityName"));
    EXPECT_EQ(table.FieldByName("Name").AsString(), QStringLiteral("Jones"));
    EXPECT_EQ(table.FirstIndexFieldName(), QStringLiteral("City"));
    EXPECT_EQ(Names(), QStringList({"Smith", "Brown", "Smith", "Jones"}));  // Oslo, Paris, Paris, Rome
    EXPECT_FALSE(table.SelectIndexForFields("Price"));
    // A selected line is tab-separated and begins with the field name, so "Name" picks NameCity;
    // an empty list selects nothing.
    TStringList selected;
    selected.Add("Name\t20\tClient");
    EXPECT_TRUE(table.SelectIndexForSelected(selected));
    EXPECT_EQ(table.IndexName(), QStringLiteral("NameCity"));
    EXPECT_FALSE(table.SelectIndexForSelected(TStringList()));
}

// Three values for the two-field NameCity index are refused with a warning naming the table and
// the index. Keys match without case, so "smith"/"OSLO" finds the row with A = 3.
TEST_F(WwTableTest, KeySearchesWarnOnTooManyValuesAndAnswerAtOnceOnAMatch) {
    table.Open();
    table.SetIndexName("NameCity");
    EXPECT_FALSE(TableFindKey(table, {"Smith", "Paris", 1}));
    EXPECT_EQ(testing_env::Messages().Texts(),
              std::vector<QString>({"Table OrdersTable: FindKey has too many lookup values for index NameCity"}));
    EXPECT_TRUE(TableFindKey(table, {"smith", "OSLO"}));
    EXPECT_EQ(table.FieldByName("A").AsInteger(), 3);
    EXPECT_TRUE(TableFindKey(table, {"Smith", "Oslo"}));  // already there
    EXPECT_FALSE(TableFindKey(table, {"Smith", "Rome"}));

    // With no index name the key is the primary key OrderId.
    table.SetIndexName("");
    EXPECT_TRUE(TableFindKey(table, {3}));
    EXPECT_EQ(table.FieldByName("Name").AsString(), QStringLiteral("Brown"));
}

// On an SQL server a key search sets a range from the key onwards, here Jones, Smith, Smith. When
// the current record already matches, no new range is set. With LookupLinkSearch the range runs
// from the key to the key. An empty key fails both ways, and without LookupLinkSearch it also
// drops the range, back to four rows.
TEST_F(WwTableTest, OnAnSqlServerKeySearchesWorkByRanges) {
    table.SQLBased = true;
    table.SyncSQLByRange = true;
    table.Open();
    table.SetIndexName("NameCity");
    EXPECT_TRUE(TableFindKey(table, {"Jones"}));
    EXPECT_EQ(Names(), QStringList({"Jones", "Smith", "Smith"}));  // from the key onwards
    EXPECT_TRUE(TableFindKey(table, {"Smith"}));                   // the current record already matches: no move
    EXPECT_EQ(table.RecordCount(), 3);
    table.First();
    table.LookupLinkSearch = true;
    EXPECT_TRUE(TableFindKey(table, {"Smith"}));
    EXPECT_EQ(table.RecordCount(), 2);  // from the key to the key
    EXPECT_FALSE(TableFindKey(table, {""}));
    table.LookupLinkSearch = false;
    EXPECT_FALSE(TableFindKey(table, {""}));
    EXPECT_EQ(table.RecordCount(), 4);

    table.ApplyRangeFromKey({"Smith"});
    EXPECT_EQ(table.RecordCount(), 2);
    table.ResetRange();  // by reopening, keeping the fields' layout
    EXPECT_TRUE(table.Active());
    EXPECT_EQ(table.RecordCount(), 4);
}

// With NarrowSearch the typed text sets a range of the rows that begin with it, and empty text
// removes it. Without it the search only moves to the first match, here ignoring case.
TEST_F(WwTableTest, NarrowSearchKeepsTheRowsThatBeginWithTheText) {
    table.NarrowSearch = true;
    table.Open();
    table.SetIndexName("NameCity");
    EXPECT_TRUE(table.IncrementalFind("Sm", 0));
    EXPECT_EQ(Names(), QStringList({"Smith", "Smith"}));
    EXPECT_TRUE(table.IncrementalFind("", 0));
    EXPECT_EQ(table.RecordCount(), 4);
    table.NarrowSearch = false;
    EXPECT_TRUE(table.IncrementalFind("jo", 0));
    EXPECT_EQ(table.FieldByName("Name").AsString(), QStringLiteral("Jones"));
}

// Typing into field 1 of NameCity keeps Name from the record the table stands on (Smith), so "p"
// finds Smith/Paris and "x" finds nothing.
TEST_F(WwTableTest, IncrementalFindKeepsTheIndexFieldsBeforeTheTypedOne) {
    table.Open();
    table.SetIndexName("NameCity");
    ASSERT_TRUE(table.Locate("Name;City", QVariantList{"Smith", "Oslo"}, {}));
    // The city is typed for the Smith the table stands on, not for the first Paris of all.
    EXPECT_TRUE(table.IncrementalFind("p", 1));
    EXPECT_EQ(table.FieldByName("Name").AsString() + "/" + table.FieldByName("City").AsString(), "Smith/Paris");
    EXPECT_FALSE(table.IncrementalFind("x", 1));

    // On the integer primary key, text that cannot convert fails quietly with no message, while
    // "3" finds OrderId 3.
    table.SetIndexName("");
    EXPECT_FALSE(table.IncrementalFind("abc", 0));  // no text an integer key can take
    EXPECT_TRUE(table.IncrementalFind("3", 0));
    EXPECT_EQ(table.FieldByName("Name").AsString(), QStringLiteral("Brown"));
    EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{});

    // A table with no index at all fails the search and warns "Table index not found".
    connection.Execute("CREATE TABLE Loose (X TEXT(5))");
    TwwTable loose;
    loose.SetConnection(&connection);
    loose.SetTableName(QStringLiteral("Loose"));
    loose.Open();
    EXPECT_FALSE(loose.IncrementalFind("a", 0));
    EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{"Table Loose: Table index not found"});
}

// Without SyncSQLByRange the switch keeps Jones in the full order. With it the switch sets a range
// from Jones's City;Name key onwards, and Rome is the last city, so Jones alone remains.
TEST_F(WwTableTest, OnAnSqlServerSwitchingTheIndexKeepsTheRecordByARange) {
    for (const bool byRange : {false, true}) {
        SCOPED_TRACE(byRange ? "SyncSQLByRange" : "without");
        table.Close();
        table.SQLBased = true;
        table.SyncSQLByRange = byRange;
        table.SetIndexName("NameCity");
        table.Open();
        ASSERT_TRUE(table.Locate("Name", "Jones", {}));
        table.SwitchToIndexByName("cityname");
        EXPECT_EQ(table.IndexName(), QStringLiteral("CityName"));
        EXPECT_EQ(table.FieldByName("Name").AsString(), QStringLiteral("Jones"));
        // Oslo, Paris, Paris, Rome: from Rome and Jones onwards.
        EXPECT_EQ(Names(), byRange ? QStringList({"Jones"}) : QStringList({"Smith", "Brown", "Smith", "Jones"}));
    }
}

// The kind comes from the name's extension, matched without case (.db, .DBF), or, for a bare name,
// from TableType.
TEST_F(WwTableTest, TableKindsAndDestroyFlags) {
    EXPECT_FALSE(table.IsParadoxTable());
    table.SetTableName("people.db");
    EXPECT_TRUE(table.IsParadoxTable());
    table.SetTableName("PEOPLE.DBF");
    EXPECT_TRUE(table.IsDBaseTable());
    table.TableType = ttDBase;
    table.SetTableName("people");
    EXPECT_TRUE(table.IsDBaseTable());
    // The engine keeps no pictures in its tables; reading them opens a closed table for the while.
    table.TableType = ttParadox;
    table.SetTableName("Orders");
    // The mask read opens the closed table only for the call and closes it again.
    EXPECT_TRUE(table.GetPdxPictureMask("Name").isEmpty());
    EXPECT_FALSE(table.Active());

    bool gone = false;
    int notified = 0;
    {
        // On destruction the table sets the registered flag and calls OnDestroyNotify once.
        TwwTable other;
        other.RegisterDestroyFlag(&gone);
        other.OnDestroyNotify = [&](TwwTable&) { ++notified; };
    }
    EXPECT_TRUE(gone);
    EXPECT_EQ(notified, 1);
}

}  // namespace

namespace {

// The mask line is tab-separated: field, mask, then two flags. A post checks every masked field,
// even one left unchanged: only Name was edited, yet State's stored value fails "##".
TEST_F(WwTableTest, APostIsRefusedForAFieldItsPictureMaskRejects) {
    table.PictureMasks.Add("State\t##\tF\tF");
    QString told;
    table.OnInvalidValue = [&](TDataSet&, TField& field) { told = field.FieldName(); };
    table.Open();
    table.Edit();
    table.FieldByName("Name").SetAsString("Smyth");
    try {
        table.Post();
        ADD_FAILURE() << "posted";
    } catch (const EDatabaseError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Invalid characters. Field : State"));
    }
    // OnInvalidValue gets the failing field before the error is thrown, and the record stays in
    // edit.
    EXPECT_EQ(told, QStringLiteral("State"));
    EXPECT_EQ(table.State(), dsEdit);
    table.FieldByName("State").SetAsString("12");
    table.Post();
    table.Edit();
    table.FieldByName("State").SetAsString("ZZ");
    // With ValidateWithMask off, a value that fails the mask is posted.
    table.ValidateWithMask = false;
    table.Post();
    EXPECT_EQ(table.FieldByName("State").AsString(), QStringLiteral("ZZ"));
}

}  // namespace
