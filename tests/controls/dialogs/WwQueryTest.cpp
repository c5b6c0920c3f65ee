// TwwQuery, TwwQBE and TwwStoredProc: OnFilter on an SQL answer, live or not, the QBE text, the engine's refusal
// of QBE texts and stored procedures, and the index test of the lookups.
#include "DesktopTableFixture.h"

#include "controls/dialogs/WwQuery.h"
#include "controls/dialogs/WwTable.h"
#include "platform/rtl/Exceptions.h"

namespace {

using dialogs_test::DesktopTableTest;

// Least = 50 gives three rows, and OnFilter keeps the two Smith rows. Turning filtering off shows
// all three at once. Turning it back on takes effect only on the next read, here the Refresh.
// While a handler is set the query is not sequenced.
TEST_F(DesktopTableTest, AQueryFiltersItsAnswerThroughOnFilter) {
    TwwQuery query;
    query.SetConnection(&connection);
    query.SQL.SetText("SELECT Name, Amount FROM Orders WHERE Amount > :Least");
    query.Params.ParamByName("Least").SetValue(50);
    query.SetOnFilter([](TwwQuery& q, bool& accept) { accept = q.GetFilterFieldValue("Name").Value() == "Smith"; });
    EXPECT_TRUE(testing_env::Messages().Texts().empty());  // set while closed: nothing to say
    EXPECT_FALSE(query.IsSequenced());
    query.Open();
    EXPECT_EQ(query.RecordCount(), 2);

    query.SetOnFilterOptions(ofoShowHourGlass);  // filtering off reads the answer unfiltered
    EXPECT_EQ(query.RecordCount(), 3);
    query.SetOnFilterOptions(ofoEnabled | ofoShowHourGlass);
    EXPECT_EQ(query.RecordCount(), 3);  // until the next read
    query.Refresh();
    EXPECT_EQ(query.RecordCount(), 2);
    query.SetOnFilter(nullptr);
    EXPECT_EQ(query.RecordCount(), 3);
    EXPECT_TRUE(query.IsSequenced());
}

// The handler is set while the live query is open; it narrows two rows to one and says nothing.
// The edit on the filtered row is checked through a separate query on the file.
TEST_F(DesktopTableTest, ALiveQueryWithAWhereClauseFiltersThroughOnFilterAndStillWrites) {
    TwwQuery query;
    query.SetConnection(&connection);
    query.RequestLive = true;
    query.SQL.SetText("SELECT * FROM Orders WHERE A = 1");
    query.Open();
    ASSERT_EQ(query.RecordCount(), 2);
    query.SetOnFilter([](TwwQuery& q, bool& accept) { accept = q.GetFilterFieldValue("Name").Value() == "Smith"; });
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
    ASSERT_EQ(query.RecordCount(), 1);
    query.Edit();
    query.FieldByName("City").SetAsString("Lyon");
    query.Post();
    TQuery check;
    check.SetConnection(&connection);
    check.SQL.SetText("SELECT City FROM Orders WHERE A = 1 AND Name = 'Smith'");
    check.Open();
    EXPECT_EQ(check.FieldByName("City").AsString(), "Lyon");
}

// Each ~ marker, with the name after it, becomes a single blank, for example "~cust" and "~A_1#x",
// and the lines are joined with CRLF.
TEST_F(DesktopTableTest, QbeMarkersBecomeBlanksAndTheEngineRefusesTheTextSayingWhy) {
    TStringList lines;
    lines.SetStrings({"Query", "Orders | Name      | City  |", "       | Check ~cust | ~ |", "~A_1#x end"});
    EXPECT_EQ(TwwQBE::StatementText(lines),
              QStringLiteral("Query\r\nOrders | Name      | City  |\r\n       | Check   |   |\r\n  end"));
    // A long line is cut: of its 300 y's, only 254 come back.
    lines.SetStrings({QStringLiteral("x ~p ") + QString(300, u'y')});
    EXPECT_EQ(TwwQBE::StatementText(lines), QStringLiteral("x   ") + QString(254, u'y'));

    TwwQBE qbe;
    qbe.SetConnection(&connection);
    qbe.QBE.SetStrings({"Query", "Orders | Name |", "       | Check |"});
    int error = 0;
    // The handler records the engine's code, while the refusal itself reaches the caller as an
    // EDatabaseError and leaves the QBE closed.
    qbe.OnError = [&](TwwQBE&, int code) { error = code; };
    QString refusal;
    try {
        qbe.Open();
    } catch (const EDatabaseError& e) {
        refusal = e.Message();
    }
    EXPECT_EQ(refusal,
              "This query-by-example text cannot run: this database engine has no query-by-example "
              "language. Use an SQL query instead.");
    EXPECT_FALSE(qbe.Active());
    EXPECT_EQ(error, db::desktop::kErrNotSupported);
}

// The refused open leaves no handle.
TEST_F(DesktopTableTest, AStoredProcedureTheEngineLacksFailsToOpen) {
    TwwStoredProc proc;
    proc.SetConnection(&connection);
    proc.StoredProcName = "Totals";
    QString refusal;
    try {
        proc.Open();
    } catch (const EDatabaseError& e) {
        refusal = e.Message();
    }
    EXPECT_EQ(refusal, "Stored procedure \"Totals\" cannot run: this database engine has no stored procedures.");
    EXPECT_EQ(proc.Handle(), nullptr);
}

// Names are matched without case against the leading fields of the table's indexes: "city" is the
// first field of an index on City;Name. A query with no table gives false.
TEST_F(DesktopTableTest, FieldsMapToTheLeadingFieldsOfAnIndex) {
    TwwTable table;
    table.SetConnection(&connection);
    table.SetTableName("Orders");
    EXPECT_TRUE(FieldsMapToIndex(table, "Name;City", false));
    EXPECT_TRUE(FieldsMapToIndex(table, "city", false));
    EXPECT_FALSE(FieldsMapToIndex(table, "City;State", false));
    EXPECT_FALSE(FieldsMapToIndex(table, "Name;City", true));  // the store keeps no case-sensitive index
    TwwQuery query;
    EXPECT_FALSE(FieldsMapToIndex(query, "Name", false));
}

}  // namespace
