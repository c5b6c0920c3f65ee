// The library datasets' own lookup fields on a real database file: the Orders' customer names looked up in a
// Customers table through the link field A, as the dataset, a grid column, a lookup combo and the filter dialog
// show them; and rich-text memos searched by the filter dialog as the words they show.
#include "DesktopTableFixture.h"
#include "FilterCriteria.h"

#include "controls/dialogs/WwFilterDialog.h"
#include "controls/dialogs/WwLookupFields.h"
#include "controls/dialogs/WwQuery.h"
#include "controls/dialogs/WwTable.h"
#include "controls/edit/WwLibraryDataSets.h"
#include "controls/grid/Wwdbgrid.h"
#include "controls/grid/Wwdblook.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Parameters.h"

#include <QApplication>
#include <QWidget>

namespace {

using dialogs_test::DesktopTableTest;
using dialogs_test::Value;

// The grid with the cell text it paints reachable.
class ExposedGrid : public TwwDBGrid {
public:
    using TwwDBGrid::GetCellText;
    using TwwDBGrid::TwwDBGrid;
};

// Each test gets a Customers table holding ids 1 and 2, and an Orders table whose calculated
// Customer field is filled through the library's own lookup entries rather than the framework's
// lookup fields.
class LookupFieldsTest : public DesktopTableTest {
protected:
    void SetUp() override {
        DesktopTableTest::SetUp();
        // Orders' A is 1, 1, 2 and 3 (names Smith, Jones, Brown, Smith); no customer 3.
        connection.Execute(
            "CREATE TABLE Customers (CustId INTEGER CONSTRAINT PrimaryKey PRIMARY KEY, CustName TEXT(30))");
        connection.Execute("INSERT INTO Customers (CustId, CustName) VALUES (1, \"Acme\")");
        connection.Execute("INSERT INTO Customers (CustId, CustName) VALUES (2, \"Brown Ltd\")");
        Define(orders);
        orders.SetTableName(QStringLiteral("Orders"));
    }
    // Any message shown during a test fails it, including one from a lookup entry that finds
    // nothing.
    void TearDown() override { EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{}); }

    // The Orders' fields with the customer's name as a lookup field.
    template <class DataSet>
    void Define(DataSet& dataSet) {
        dataSet.SetConnection(&connection);
        dataSet.DatabaseName = QStringLiteral("Shop");
        dataSet.template AddField<TAutoIncField>(QStringLiteral("OrderId"));
        dataSet.template AddField<TIntegerField>(QStringLiteral("A"));
        dataSet.template AddField<TStringField>(QStringLiteral("Name")).SetSize(40);
        dataSet.template AddField<TMemoField>(QStringLiteral("Notes"));
        // Calculated, so the value comes from the lookup and has no column in the Orders table.
        dataSet.template AddField<TStringField>(QStringLiteral("Customer"), fkCalculated).SetSize(30);
        dataSet.LookupFields.SetStrings({"Customer;Shop;Customers;CustName;PrimaryKey"});
        dataSet.LookupLinks.SetStrings({"A;CustId"});
    }

    // Walks from First to Eof, so it leaves the dataset positioned at Eof.
    static QStringList Column(TDataSet& dataSet, const QString& field) {
        QStringList values;
        for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) values << dataSet.FieldByName(field).AsString();
        return values;
    }

    // The criteria replace the dialog's previous FieldInfo, so each call filters with only the
    // values it is given.
    void Filter(TDataSet& dataSet, std::vector<TwwFieldInfo> criteria) {
        source.SetDataSet(&dataSet);
        dialog.SetDataSource(&source);
        dialog.FieldInfo = std::move(criteria);
        dialog.ApplyFilter();
    }

    // A lookup combo on the Customers table keyed by CustId, on a shown window.
    TwwDBLookupCombo& CustomerCombo(const QStringList& selected = {}) {
        customers.SetConnection(&connection);
        customers.SetTableName(QStringLiteral("Customers"));
        customers.Open();
        window.resize(300, 200);
        auto* combo = new TwwDBLookupCombo(&window);
        combo->setGeometry(10, 10, 150, 25);
        if (!selected.isEmpty()) combo->Selected().SetStrings(selected);
        combo->SetLookupTable(&customers);
        combo->SetLookupField(QStringLiteral("CustId"));
        window.show();
        return *combo;
    }

    TwwTable orders;
    TDataSource source;
    TwwFilterDialog dialog;
    TwwTable customers;
    QWidget window;  // goes before the tables its combos read
};

TEST_F(LookupFieldsTest, EachRecordShowsTheValueItsLinkFindsAndNothingWithoutOne) {
    TwwQuery query;
    Define(query);
    query.SQL.SetText(QStringLiteral("SELECT * FROM Orders ORDER BY OrderId"));
    // The table and the query give the same column, and the fourth order has A = 3 with no
    // matching customer, so its value is empty.
    for (TDataSet* dataSet : std::initializer_list<TDataSet*>{&orders, &query}) {
        dataSet->Open();
        EXPECT_EQ(Column(*dataSet, "Customer"), QStringList({"Acme", "Acme", "Brown Ltd", ""}));
    }
    // One lookup table serves every field of the same table and links; it goes with the cursor.
    orders.Close();
    // The lowercase names still match the Customer entry's database, table and link, so the new Id
    // field shares its lookup table; Last then Prior lands on the third order, where A = 2.
    orders.LookupFields.Add("Id;shop;customers;CustId;PrimaryKey");
    orders.LookupLinks.Add("a;custid");
    orders.AddField<TIntegerField>(QStringLiteral("Id"), fkCalculated);
    orders.Open();
    orders.Last();
    orders.Prior();
    EXPECT_EQ(orders.FieldByName("Id").AsInteger(), 2);
    EXPECT_EQ(orders.LookupTables.size(), 1u);
    // Closing the dataset releases the lookup tables it opened.
    orders.Close();
    EXPECT_TRUE(orders.LookupTables.empty());
}

// While editing, each change of A looks the customer up again; Cancel restores A = 1, and with it
// Acme.
TEST_F(LookupFieldsTest, AChangedLinkFieldChangesTheValue) {
    orders.Open();
    orders.Edit();
    TField& link = orders.FieldByName("A");
    TField& customer = orders.FieldByName("Customer");
    link.SetAsInteger(2);
    EXPECT_EQ(customer.AsString(), "Brown Ltd");
    link.SetAsInteger(7);
    EXPECT_EQ(customer.AsString(), "");
    link.Clear();
    EXPECT_EQ(customer.AsString(), "");
    orders.Cancel();
    EXPECT_EQ(customer.AsString(), "Acme");
}

// Each case reopens the orders with one entry in place of the fixture's; an entry that finds
// nothing yields an empty column without a message, which TearDown checks.
TEST_F(LookupFieldsTest, AnEntryThatFindsNoTableOrFieldGivesEmptyValuesAndNoError) {
    const struct {
        const char* entry;
        QStringList values;
    } cases[] = {
        {"Customer;Shop;Customers.db;CustName;;CustId;N", {"Acme", "Acme", "Brown Ltd", ""}},
        {"Customer;SHOP;Customers;CustName;", {"Acme", "Acme", "Brown Ltd", ""}},
        {"Customer;Shop;Customers.db;CustName;;CustId;Y", {"", "", "", ""}},
        {"Customer;Shop;NoSuchTable;CustName;PrimaryKey", {"", "", "", ""}},
        {"Customer;Elsewhere;Customers;CustName;PrimaryKey", {"", "", "", ""}},
        {"Customer;Shop;Customers;NoSuchField;PrimaryKey", {"", "", "", ""}},
        {"Customer;Shop;Customers;CustName;NoSuchIndex", {"", "", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        orders.Close();
        orders.LookupFields.SetStrings({c.entry});
        orders.Open();
        EXPECT_EQ(Column(orders, "Customer"), c.values);
    }
}

// Zone is not a field of Orders, so the link cannot be followed and the lookup field is empty and
// hidden.
TEST_F(LookupFieldsTest, ALinkToAMissingFieldHidesTheLookupField) {
    orders.LookupLinks.SetStrings({"Zone;CustId"});
    orders.Open();
    EXPECT_EQ(orders.FieldByName("Customer").AsString(), "");
    EXPECT_FALSE(orders.FieldByName("Customer").Visible());
}

// grab() paints the grid once; each row is then made the active record in turn so that its cell
// text can be read.
TEST_F(LookupFieldsTest, AGridColumnShowsTheValueOfEachRowItPaints) {
    ExposedGrid grid(nullptr);
    grid.Selected().SetStrings({"Name\t10\tName", "Customer\t12\tCustomer"});
    source.SetDataSet(&orders);
    grid.SetDataSource(&source);
    orders.Open();
    grid.resize(300, 200);
    grid.show();
    grid.grab();
    int column = 0;
    while (column < grid.GetFieldCount() && grid.GetFields(column)->FieldName() != u"Customer") ++column;
    QStringList shown;
    for (int row = 0; row < grid.DataLink().RecordCount(); ++row) {
        grid.DataLink().SetActiveRecord(row);
        shown << grid.GetCellText(column);
    }
    // Painting and reading the rows through the data link leaves the dataset's own cursor on
    // record 1.
    grid.DataLink().SetActiveRecord(0);
    EXPECT_EQ(shown, QStringList({"Acme", "Acme", "Brown Ltd", ""}));
    EXPECT_EQ(orders.RecNo(), 1);
}

// The combo on the calculated Customer field shows the looked-up name, and its drop-down positions
// Customers on the record whose CustId the link holds.
TEST_F(LookupFieldsTest, ALookupComboShowsTheValueAndItsListFindsTheLinkedRecord) {
    TwwDBLookupCombo* combo = &CustomerCombo();
    source.SetDataSet(&orders);
    orders.Open();
    combo->SetDataSource(&source);
    combo->SetDataField(QStringLiteral("Customer"));
    // Lets the shown window process its pending events before the combo's text is read.
    QApplication::processEvents();

    EXPECT_EQ(combo->Text(), "Acme");
    // The list shows the lookup table's name field, and finds the record the link names.
    EXPECT_EQ(combo->Grid()->DisplayField(), customers.FindField("CustName"));
    // From the first order, MoveBy(2) reaches the third order, where A = 2.
    orders.MoveBy(2);
    EXPECT_EQ(combo->Text(), "Brown Ltd");
    combo->DropDown();
    EXPECT_TRUE(combo->Grid()->Found());
    EXPECT_EQ(customers.FieldByName("CustName").AsString(), "Brown Ltd");
    EXPECT_EQ(combo->GetLookupValue(), "2");
    combo->CloseUp(false);

    orders.Next();  // customer 3 is missing
    EXPECT_EQ(combo->Text(), "");
    combo->DropDown();
    EXPECT_FALSE(combo->Grid()->Found());
    EXPECT_EQ(combo->GetLookupValue(), "");
    combo->CloseUp(false);
}

// Aardvark, id 5, sorts first by name, so finding Brown Ltd shows that the list is positioned by
// the key A = 2 and not simply on its first row.
TEST_F(LookupFieldsTest, AComboOnAPlainFieldFindsALibraryTablesRecordByKeyAndListsItByName) {
    connection.Execute("CREATE INDEX ByName ON Customers (CustName)");
    connection.Execute("INSERT INTO Customers (CustId, CustName) VALUES (5, \"Aardvark\")");
    TwwDBLookupCombo* combo = &CustomerCombo({"CustName\t20\tName"});
    source.SetDataSet(&orders);
    orders.Open();
    orders.MoveBy(2);
    combo->SetDataSource(&source);
    combo->SetDataField(QStringLiteral("A"));
    EXPECT_EQ(combo->Text(), "Brown Ltd");

    combo->DropDown();
    EXPECT_EQ(customers.IndexName(), "ByName");  // the list in the order of the names it shows
    EXPECT_EQ(customers.FieldByName("CustName").AsString(), "Brown Ltd");
    EXPECT_EQ(combo->GetLookupValue(), "2");
    combo->CloseUp(false);
}

// The same three filters on a library table, a library query and a plain table with a framework
// fkLookup field. Matching ignores case, and "null" matches the order whose link finds no
// customer.
TEST_F(LookupFieldsTest, TheFilterDialogFindsRowsByTheLookedUpText) {
    TwwQuery query;
    Define(query);
    query.SQL.SetText(QStringLiteral("SELECT * FROM Orders ORDER BY OrderId"));
    // A framework lookup field of a plain table is found through its lookup dataset the same way.
    TTable customers;
    customers.SetConnection(&connection);
    customers.SetTableName(QStringLiteral("Customers"));
    customers.Open();
    TTable plain;
    plain.SetConnection(&connection);
    plain.SetTableName(QStringLiteral("Orders"));
    plain.AddField<TAutoIncField>(QStringLiteral("OrderId"));
    plain.AddField<TIntegerField>(QStringLiteral("A"));
    plain.AddField<TStringField>(QStringLiteral("Name")).SetSize(40);
    TField& lookup = plain.AddField<TStringField>(QStringLiteral("Customer"), fkLookup);
    lookup.SetSize(30);
    lookup.KeyFields = QStringLiteral("A");
    lookup.LookupDataSet = &customers;
    lookup.LookupKeyFields = QStringLiteral("CustId");
    lookup.LookupResultField = QStringLiteral("CustName");

    for (TDataSet* dataSet : std::initializer_list<TDataSet*>{&orders, &query, &plain}) {
        dataSet->Open();
        Filter(*dataSet, {Value("Customer", "acme", fdMatchExact)});
        EXPECT_EQ(Column(*dataSet, "Name"), QStringList({"Smith", "Jones"}));
        Filter(*dataSet, {Value("Customer", "brown", fdMatchStart)});
        EXPECT_EQ(Column(*dataSet, "Name"), QStringList({"Brown"}));
        Filter(*dataSet, {Value("Customer", "null", fdMatchExact)});
        EXPECT_EQ(Column(*dataSet, "Name"), QStringList({"Smith"}));  // the order without a customer
        dataSet->Close();
    }
}

// In OnFilter the lookup field's filter value takes the type of CustId and the value found for
// each record; the fourth record, with no customer, gives a null QVariant.
TEST_F(LookupFieldsTest, TheFilterFieldValueOfALookupFieldTakesTheResultFieldsTypeAndValue) {
    orders.LookupFields.Add("Id;Shop;Customers;CustId;PrimaryKey");
    orders.LookupLinks.Add("A;CustId");
    orders.AddField<TIntegerField>(QStringLiteral("Id"), fkCalculated);
    QList<QVariant> ids;
    orders.SetOnFilter([&](TwwTable& table, bool&) {
        const TParameter& id = table.GetFilterFieldValue("Id");
        EXPECT_EQ(id.DataType, ftInteger);
        ids << id.Value();
    });
    orders.Open();
    EXPECT_EQ(ids, QList<QVariant>({1, 1, 2, QVariant()}));
}

// GetCalcLookupField succeeds only while the field's lookup table is open and positioned on the
// record that was last found.
TEST_F(LookupFieldsTest, TheOpenLookupTableGivesAGridItsResultField) {
    orders.Open();
    TField* result = nullptr;
    TField& customer = orders.FieldByName("Customer");
    EXPECT_FALSE(GetCalcLookupField(customer, result));  // no table is open before a value was read
    orders.MoveBy(2);
    EXPECT_EQ(customer.AsString(), "Brown Ltd");
    ASSERT_TRUE(GetCalcLookupField(customer, result));
    EXPECT_EQ(result->AsString(), "Brown Ltd");
    // The fourth order's customer 3 is missing, so there is no result field to give.
    orders.Next();
    EXPECT_FALSE(GetCalcLookupField(customer, result));
}

// Writes one note into each of the orders 1 to 4 through SQL, so the memo holds the raw stream the
// filter must read.
class RichTextMemos : public LookupFieldsTest {
protected:
    void SetUp() override {
        LookupFieldsTest::SetUp();
        const char* notes[] = {
            // Smith in bold, among other words.
            R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 Call {\b Smith} today\par})",
            "Smith wrote plain text",
            // Smith only in the markup.
            R"({\rtf1\ansi{\fonttbl{\f0 Smith;}}\f0 Nobody here\par})",
            // Cut short.
            R"({\rtf1\ansi {\b Smythe and )",
        };
        for (int i = 0; i < 4; ++i)
            connection.Execute(QStringLiteral("UPDATE Orders SET Notes = '%1' WHERE OrderId = %2")
                                   .arg(QString::fromLatin1(notes[i]))
                                   .arg(i + 1));
    }
};

// Both passes give the same rows: once with Notes marked RichEdit through ControlType and once
// with the stream recognised by its content. Order 3 has Smith only in its font table, "call
// smith" matches across the bold group, and "rtf" matches nowhere, so the markup itself is never
// searched.
TEST_F(RichTextMemos, AreSearchedAsTheWordsTheyShowMarkedOrNot) {
    for (const bool marked : {false, true}) {
        SCOPED_TRACE(marked ? "marked RichEdit" : "recognised by content");
        orders.Close();
        orders.ControlType.SetStrings(marked ? QStringList{"Notes;RichEdit"} : QStringList{});
        orders.Open();
        Filter(orders, {Value("Notes", "smith", fdMatchAny)});
        EXPECT_EQ(Column(orders, "OrderId"), QStringList({"1", "2"}));
        Filter(orders, {Value("Notes", "call smith", fdMatchStart)});
        EXPECT_EQ(Column(orders, "OrderId"), QStringList({"1"}));
        // A damaged stream is searched as the words that could be read of it.
        Filter(orders, {Value("Notes", "smythe", fdMatchStart)});
        EXPECT_EQ(Column(orders, "OrderId"), QStringList({"4"}));
        Filter(orders, {Value("Notes", "rtf", fdMatchAny)});
        EXPECT_EQ(Column(orders, "OrderId"), QStringList());
    }
}

// For a library table the flag switches only ofoEnabled and keeps ofoShowHourGlass. A plain table
// reports ofoEnabled from Filtered alone, and setting the options does not change Filtered.
TEST_F(LookupFieldsTest, FilterOptionsOfLibraryAndOtherDataSets) {
    orders.Open();
    SetFilterOptionsEnabled(orders, false);
    EXPECT_EQ(GetOnFilterOptionsProp(orders), ofoShowHourGlass);
    SetFilterOptionsEnabled(orders, true);
    EXPECT_EQ(GetOnFilterOptionsProp(orders), ofoEnabled | ofoShowHourGlass);

    TTable plain;
    plain.SetConnection(&connection);
    plain.SetTableName(QStringLiteral("Orders"));
    EXPECT_EQ(GetOnFilterOptionsProp(plain), 0);
    plain.SetFiltered(true);
    EXPECT_EQ(GetOnFilterOptionsProp(plain), ofoEnabled);
    SetFilterOptionsEnabled(plain, false);  // nothing to switch
    EXPECT_TRUE(plain.Filtered());
}

// One TParameter is reused, so each case shows the type and value that were overwritten; Notes is
// a memo with no text, so its value is null.
TEST_F(LookupFieldsTest, CopyFieldToParamKeepsTheFieldsTypeAndValue) {
    TTable table;
    table.SetConnection(&connection);
    table.SetTableName(QStringLiteral("Orders"));
    table.Open();
    TParameter param;
    const struct {
        const char* field;
        TFieldType type;
        QVariant value;
    } cases[] = {
        {"Name", ftString, QStringLiteral("Smith")},
        {"Qty", ftSmallint, 3},
        {"Amount", ftBCD, 150.0},
        {"Paid", ftBoolean, true},
        {"Placed", ftDateTime, 45306.0},  // 1/15/2024
        {"Notes", ftMemo, QVariant()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        CopyFieldToParam(table.FindField(c.field), param);
        EXPECT_EQ(param.DataType, c.type);
        EXPECT_EQ(param.Value(), c.value);
    }
    // With no field, the parameter becomes an empty string.
    CopyFieldToParam(nullptr, param);
    EXPECT_EQ(param.DataType, ftString);
    EXPECT_EQ(param.Value(), QString());
}

}  // namespace
