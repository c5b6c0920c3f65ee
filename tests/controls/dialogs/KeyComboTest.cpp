// The sort-order combo on a real table: its entries from the index definitions, the entry of the order in use,
// switching the order by choice, the index-name list and the datasets it refuses.
#include "DesktopTableFixture.h"

#include "controls/dialogs/WwKeyCombo.h"
#include "controls/dialogs/WwTable.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"

namespace {

using dialogs_test::DesktopTableTest;

// Each test starts with Orders open in a TwwTable that has an extra descending index on Name, with
// City's label set to "Home~Town" and with `changes` counting the combo's OnChange calls, so a
// test can tell a user's choice from the combo following the dataset.
class KeyComboTest : public DesktopTableTest {
protected:
    void SetUp() override {
        DesktopTableTest::SetUp();
        // The index is created before the table opens, so the opened table has NameDesc among the
        // index definitions the combo reads its entries from.
        connection.Execute("CREATE INDEX NameDesc ON Orders (Name DESC)");
        table.SetConnection(&connection);
        table.SetTableName(QStringLiteral("Orders"));
        table.Open();
        table.FieldByName("City").SetDisplayLabel(QStringLiteral("Home~Town"));
        source.SetDataSet(&table);
        combo.OnChange = [this](QObject*) { ++changes; };
    }
    // Sorted so the comparison does not depend on the order in which the combo adds its entries.
    QStringList Entries() {
        QStringList entries;
        for (int i = 0; i < combo.Items().Count(); ++i) entries << combo.Items()[i];
        entries.sort();
        return entries;
    }
    // As the user picks it from the list.
    void Pick(const QString& entry) { combo.SetItemIndex(combo.Items().IndexOf(entry)); }
    // Moving to the first record shows which order is in use: under NameCity it is Brown, under
    // CityName it is Smith.
    QString FirstName() {
        table.First();
        return table.FieldByName("Name").AsString();
    }

    TwwTable table;
    TDataSource source;
    TwwKeyCombo combo{nullptr};
    int changes = 0;
};

// There is one entry per index, named by the label of the index's first field, so CityName gives
// "Home Town", NameCity gives "Name" and NameDesc gives "Name - Desc".
TEST_F(KeyComboTest, ListsOneEntryPerIndexAndSelectsTheOrderInUse) {
    table.FieldByName("A").SetVisible(false);
    table.FieldByName("OrderId").SetVisible(false);
    combo.SetDataSource(&source);
    // The hidden key field has no entry; "~" shows as a blank; a descending index is marked.
    EXPECT_EQ(Entries(), QStringList({"Home Town", "Name", "Name - Desc"}));
    // The table opened with no index name, in an order that has no listed entry, so nothing is
    // selected.
    EXPECT_EQ(combo.ItemIndex(), -1);
    table.SetIndexName(QStringLiteral("NameDesc"));
    EXPECT_EQ(combo.Text(), "Name - Desc");
    table.SetIndexName(QStringLiteral("NameCity"));
    EXPECT_EQ(combo.Text(), "Name");
    // Index field names rather than an index name still select the entry whose index starts with
    // City.
    table.SetIndexFieldNames(QStringLiteral("City;Name"));
    EXPECT_EQ(combo.Text(), "Home Town");
    // Following the dataset is no choice of the user.
    EXPECT_EQ(changes, 0);
}

// Each Pick sets ItemIndex as a user would, and each one fires OnChange once, so three picks make
// `changes` 3.
TEST_F(KeyComboTest, ChoosingAnEntrySwitchesTheTableToThatIndex) {
    combo.SetDataSource(&source);
    Pick(QStringLiteral("Home Town"));
    EXPECT_EQ(table.IndexName(), "CityName");
    EXPECT_EQ(FirstName(), "Smith");
    EXPECT_EQ(table.FieldByName("City").AsString(), "Oslo");
    Pick(QStringLiteral("Name - Desc"));
    EXPECT_EQ(table.IndexName(), "NameDesc");
    Pick(QStringLiteral("Name"));
    EXPECT_EQ(table.IndexName(), "NameCity");
    EXPECT_EQ(FirstName(), "Brown");
    EXPECT_EQ(combo.Text(), "Name");
    EXPECT_EQ(changes, 3);
}

// With ShowAllIndexes the entries are the index names themselves, and the primary key is shown
// under its own name.
TEST_F(KeyComboTest, WithAllIndexesItListsTheirNamesAndThePrimaryKeyClearsTheIndexName) {
    combo.SetDataSource(&source);
    combo.SetShowAllIndexes(true);
    EXPECT_EQ(Entries(), QStringList({"CityName", "NameCity", "NameDesc", "PrimaryKey"}));
    table.SetIndexName(QStringLiteral("CityName"));
    EXPECT_EQ(combo.Text(), "CityName");
    Pick(QStringLiteral("PrimaryKey"));
    EXPECT_TRUE(table.IndexName().isEmpty());
    EXPECT_EQ(FirstName(), "Smith");
    table.SetIndexName(QString());
    EXPECT_EQ(combo.Text(), "PrimaryKey");
    // With PrimaryKeyName emptied, GetPrimaryKeyName still answers "PrimaryKey".
    combo.PrimaryKeyName.clear();
    EXPECT_EQ(combo.GetPrimaryKeyName(), "PrimaryKey");
}

// Each refused source leaves the combo on the source it already had and shows one message, so both
// messages appear in order.
TEST_F(KeyComboTest, ADataSetWithoutIndexInformationOrATableOnAQueryIsRefused) {
    combo.SetDataSource(&source);
    TADOQuery query;
    query.SetConnection(&connection);
    query.SQL.SetStrings({"SELECT * FROM Orders"});
    query.Open();
    TDataSource querySource;
    querySource.SetDataSet(&query);
    combo.SetDataSource(&querySource);
    EXPECT_EQ(combo.DataSource(), &source);

    TwwTable withQuery;
    withQuery.SetConnection(&connection);
    withQuery.Query.SetStrings({"SELECT * FROM Orders"});
    withQuery.Open();
    TDataSource withQuerySource;
    withQuerySource.SetDataSet(&withQuery);
    combo.SetDataSource(&withQuerySource);
    EXPECT_EQ(testing_env::Messages().Texts(),
              std::vector<QString>({"DataSource must point to a dataset containing index information.",
                                    "TwwKeyCombo: DataSet cannot be a TwwTable using a Query."}));
    combo.SetDataSource(nullptr);
}

// A TADOTable with no index definitions gets an entry per field label, and a pick sorts it on the
// client through IndexFieldNames.
TEST_F(KeyComboTest, AClientSideAdoTableIsSortedByTheChosenFieldLabel) {
    TADOTable ado;
    ado.SetConnection(&connection);
    ado.TableName = QStringLiteral("Orders");
    ado.Open();
    TDataSource adoSource;
    adoSource.SetDataSet(&ado);
    combo.SetDataSource(&adoSource);
    EXPECT_TRUE(combo.Items().IndexOf("City") >= 0);
    Pick(QStringLiteral("City"));
    EXPECT_EQ(ado.IndexFieldNames, "City");
    ado.First();
    EXPECT_EQ(ado.FieldByName("City").AsString(), "Oslo");
    // The combo is a fixture member and outlives adoSource, so it is detached before the local
    // source is destroyed.
    combo.SetDataSource(nullptr);
}

}  // namespace
