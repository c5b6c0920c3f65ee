// The filter dialog component on a real database file: conditions written into a query's SQL text (hostile
// values among them), the record test of the local filter, the Filter text, and the component's warnings.
#include "DesktopTableFixture.h"
#include "FilterCriteria.h"

#include "controls/dialogs/WwFilterDialog.h"
#include "controls/dialogs/WwQuery.h"
#include "controls/dialogs/WwTable.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/rtl/DateTimeFormat.h"
#include "support/ScopedLocale.h"

namespace {

using dialogs_test::DesktopTableTest;
using dialogs_test::Range;
using dialogs_test::Value;

// Fixture that binds a TwwQuery on the Orders connection to the dialog through a data source.
// SearchSQL then rewrites and reopens that query.
class FilterDialog : public DesktopTableTest {
protected:
    void SetUp() override {
        DesktopTableTest::SetUp();
        query.SetConnection(&connection);
        source.SetDataSet(&query);
        dialog.SetDataSource(&source);
    }

    // Searches the query through its SQL text as OK in the window does.
    void SearchSQL(const QString& sql, std::vector<TwwFieldInfo> criteria) {
        // The field list is loaded from the new SQL text before the criteria are assigned. A
        // criterion's field is therefore looked up in this statement's tables; "Missing" fails
        // that way.
        query.Close();
        query.SQL.SetText(sql);
        dialog.SetFilterMethod(fdByQueryModify);
        dialog.LoadFieldInfos();
        dialog.FieldInfo = std::move(criteria);
        dialog.ApplyFilter();
    }

    // Reads back the SQL lines as the dialog left them after rewriting.
    QStringList SQLText() const {
        QStringList lines;
        for (int i = 0; i < query.SQL.Count(); ++i) lines << query.SQL[i];
        return lines;
    }

    // Walks from First to Eof, so the dataset is left at Eof.
    QStringList Column(TDataSet& dataSet, const QString& field) {
        QStringList values;
        for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) values << dataSet.FieldByName(field).AsString();
        return values;
    }

    // Counts rows through a separate query, apart from the filtered one, to show that no searched
    // value removed any rows.
    int OrdersLeft() {
        TwwQuery count;
        count.SetConnection(&connection);
        count.SQL.SetText("SELECT * FROM Orders");
        count.Open();
        return count.RecordCount();
    }

    TwwQuery query;
    TDataSource source;
    TwwFilterDialog dialog;
};

// Trace: "ca or ny" splits into two terms, which are upper-cased and, for a start match, written
// as like 'CA%' and like 'NY%'. The Where goes in before ORDER BY. The CA/NY rows ordered by
// Amount are Brown 20, Jones 80 and Smith 150; the TX row is left out.
TEST_F(FilterDialog, ValuesJoinedByOrBecomeOneBracketedLineBeforeOrderBy) {
    SearchSQL("SELECT * FROM Orders ORDER BY Amount", {Value("State", "ca or ny", fdMatchStart)});
    EXPECT_EQ(SQLText(),
              (QStringList{"SELECT * FROM Orders ", "Where",
                           "(Upper(Orders.State) like 'CA%' or Upper(Orders.State) like 'NY%')", "ORDER BY Amount"}));
    EXPECT_EQ(Column(query, "Name"), (QStringList{"Brown", "Jones", "Smith"}));

    // The next search starts again from the text the user had; clearing puts it back.
    SearchSQL("SELECT * FROM Orders ORDER BY Amount", {Value("City", "null", fdMatchExact)});
    // The word null becomes an is NULL test, and no City is null among the four rows, so the
    // result is empty.
    EXPECT_EQ(SQLText()[2], "(Upper(Orders.City) is NULL)");
    EXPECT_TRUE(query.IsEmpty());
    // Clearing restores the original single line.
    dialog.ClearCriteria();
    EXPECT_EQ(SQLText(), (QStringList{"SELECT * FROM Orders ORDER BY Amount"}));
}

TEST_F(FilterDialog, AnExistingWhereKeepsItsOwnConditionApartFromTheNewOnes) {
    // Without the brackets the OR would take the new condition only on its right side.
    SearchSQL("SELECT * FROM Orders WHERE A = 1 OR A = 3\nORDER BY Amount",
              {Value("Name", "Smith", fdMatchExact, true), Value("State", "TX", fdMatchExact, true, true)});
    // The old condition is bracketed, and the non-matching criterion is joined with "and not".
    // Trace: A=1 or A=3 keeps Smith CA, Jones and Smith TX. Name Smith keeps both Smiths, and "not
    // TX" leaves the Paris one.
    EXPECT_EQ(SQLText(), (QStringList{"SELECT * FROM Orders WHERE ( A = 1 OR A = 3)", "And", "(Orders.Name='Smith')",
                                      "  and not", "(Orders.State='TX')", "ORDER BY Amount"}));
    EXPECT_EQ(Column(query, "Name"), (QStringList{"Smith"}));
    EXPECT_EQ(query.FieldByName("City").AsString(), "Paris");
}

TEST_F(FilterDialog, RangesAndNumbersAreWrittenByTheirType) {
    SearchSQL("SELECT * FROM Orders", {Range("Amount", "50", "200"), Value("Qty", "3 or 7", fdMatchExact)});
    // Numeric fields are written unquoted. Amount from 50 to 200 keeps Jones (80) and Smith (150),
    // and both have Qty 7 or 3.
    EXPECT_EQ(SQLText(), (QStringList{"SELECT * FROM Orders", "Where", "   Orders.Amount >= 50", " and",
                                      "   Orders.Amount <= 200", " and", "(Orders.Qty=3 or Orders.Qty=7)"}));
    EXPECT_EQ(Column(query, "Name"), (QStringList{"Smith", "Jones"}));
}

TEST_F(FilterDialog, NumbersTypedWithTheLocalesDecimalSeparatorAreWrittenAsSQLNumbers) {
    const testing_env::ScopedLocale german("de_DE");
    // Trace: the comma decimals become dots. Price 9.5 to 12.5 keeps 12.5 and 11, Price 12.5 or 30
    // keeps 12.5 and 30, so only the 12.5 row, Smith, passes both.
    SearchSQL("SELECT * FROM Orders", {Range("Price", "9,5", "12,5"), Value("Price", "12,5 or 30,0", fdMatchExact)});
    EXPECT_EQ(SQLText(), (QStringList{"SELECT * FROM Orders", "Where", "   Orders.Price >= 9.5", " and",
                                      "   Orders.Price <= 12.5", " and", "(Orders.Price=12.5 or Orders.Price=30.0)"}));
    EXPECT_EQ(Column(query, "Name"), (QStringList{"Smith"}));
    // Text that is no number stays a quoted literal.
    SearchSQL("SELECT * FROM Orders", {Value("Price", "1,2,3", fdMatchExact)});
    EXPECT_EQ(SQLText().last(), QStringLiteral("(Orders.Price='1,2,3')"));
}

// Values typed by a user (or handed over by a handler) stay literals: they never end the statement's text.
TEST_F(FilterDialog, HostileValuesStayInsideTheirLiterals) {
    // A fifth row whose name holds a quote. From here on OrdersLeft must report 5 after every
    // case.
    connection.Execute("INSERT INTO Orders (A, Name, City) VALUES (9, 'O''Brien', 'Cork')");
    struct Case {
        QString field;
        QString value;
        TwwFilterMatchType type;
        QStringList names;
    };
    const std::vector<Case> cases = {
        {"Name", "O'Brien", fdMatchExact, {"O'Brien"}},
        {"Name", "x' OR '1'='1", fdMatchExact, {}},
        {"Name", "'; DROP TABLE Orders; --", fdMatchAny, {}},
        {"Name", "Smith') OR (1=1", fdMatchStart, {}},
        {"Name", "[Name]\" \"\\", fdMatchExact, {}},
        {"Name", QString(20000, u'\''), fdMatchExact, {}},
        // Quoted, the engine reads no more than the leading number: the OR never becomes part of the statement.
        {"A", "1 OR 1=1", fdMatchExact, {"Smith", "Jones"}},
        {"A", "0); DELETE FROM Orders; --", fdMatchExact, {}},
        {"Placed", "1/1/2024' OR '1'='1", fdMatchExact, {}},
    };
    // Each case must leave the query open and return its expected names, and it must delete no
    // rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.left(40).toStdString());
        SearchSQL("SELECT * FROM Orders", {Value(c.field, c.value, c.type)});
        EXPECT_TRUE(query.Active());
        EXPECT_EQ(Column(query, "Name"), c.names);
        EXPECT_EQ(OrdersLeft(), 5);
    }
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
    SearchSQL("SELECT * FROM Orders", {Value("Name", "O'Brien", fdMatchExact)});
    // Without case sensitivity the value is upper-cased and its quote doubled.
    EXPECT_EQ(SQLText().last(), "(Upper(Orders.Name)='O''BRIEN')");

    // A rewriting handler's quotes are doubled as well.
    dialog.OnEncodeValue = [](TFieldType, const QString&, QString& value) { value = "' OR 1=1 --"; };
    // This criterion is case sensitive, so no Upper is written. The handler's text is quoted and
    // its own quote doubled, so it matches no name.
    SearchSQL("SELECT * FROM Orders", {Value("Name", "Smith", fdMatchExact, true)});
    EXPECT_EQ(SQLText().last(), "(Orders.Name=''' OR 1=1 --')");
    EXPECT_TRUE(query.IsEmpty());
    EXPECT_EQ(OrdersLeft(), 5);
}

// Checks which table name each field in the field list carries for a given FROM clause.
TEST_F(FilterDialog, TheFieldListNamesEachTableAfterFromByItsAlias) {
    connection.Execute("CREATE TABLE Extra (Note TEXT(10))");
    connection.Execute("CREATE TABLE x (Tag TEXT(10))");
    const struct {
        const char* sql;
        QStringList tables;
    } cases[] = {
        {"SELECT * FROM Orders o, Extra WHERE o.A = 1", {"o", "Extra"}},
        {"select * from \"Orders\" AS Ord,x order by 1", {"Ord", "x"}},
        {"SELECT 'FROM Extra' AS t, * FROM Orders\nGROUP BY A", {"Orders"}},
        {"SELECT * FROM\nExtra\nWHERE Note = ''", {"Extra"}},
    };
    // The method is set once. Each case reloads the field list from its own SQL text. "FROM Extra"
    // inside a string literal is not taken as a table, and a FROM clause split across lines is
    // still read.
    dialog.SetFilterMethod(fdByQueryModify);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        query.SQL.SetText(c.sql);
        dialog.LoadFieldInfos();
        QStringList tables;
        for (const TwwDBFieldInfo& info : dialog.DBFieldInfo())
            if (!tables.contains(info.TableName)) tables << info.TableName;
        EXPECT_EQ(tables, c.tables);
    }
}

TEST_F(FilterDialog, AFieldTheSQLTablesLackEndsTheSearchWithTheUnfilteredTextAndAStatementThatFailsIsUndone) {
    // An unknown field gives one message, leaves the query closed and puts the user's SQL text
    // back.
    SearchSQL("SELECT * FROM Orders", {Value("Missing", "x", fdMatchExact)});
    EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{"TwwFilterDialog: Field not found (Missing)"});
    EXPECT_FALSE(query.Active());
    EXPECT_EQ(SQLText(), (QStringList{"SELECT * FROM Orders"}));

    testing_env::Messages().Clear();
    // An upper-case function name that does not exist makes the generated statement fail in the
    // engine. The message joins the statement's lines with \r.
    dialog.SQLUpperString = "NoSuchFunction";
    SearchSQL("SELECT * FROM Orders", {Value("Name", "Smith", fdMatchExact)});
    ASSERT_EQ(testing_env::Messages().Texts().size(), 1u);
    EXPECT_TRUE(testing_env::Messages().Texts()[0].startsWith("Unable to Execute SQL:\rSELECT * FROM Orders\rWhere\r"));
    EXPECT_EQ(SQLText(), (QStringList{"SELECT * FROM Orders"}));
    // After the failure the original text is put back and reopened, so all four rows show again.
    EXPECT_EQ(query.RecordCount(), 4);
}

// Only the first operator word found decides the split. In "a or b and c" that is "or", so "b and
// c" stays one term. A quoted phrase stays whole, without its quotes. Text with no operator, or
// only "or", is one term, and isOr is true for it.
TEST_F(FilterDialog, TermsSplitAtTheFirstOperatorWordAndQuotedPhrasesStayWhole) {
    const struct {
        QString value;
        QStringList terms;
        bool isOr;
    } cases[] = {
        {"ca or ny", {"ca", "ny"}, true},
        {"new york AND \"los or angeles\"", {"new york", "los or angeles"}, false},
        {"a or b and c", {"a", "b and c"}, true},
        {"or", {"or"}, true},
        {"plain  text", {"plain  text"}, true},
    };
    for (const auto& c : cases) {
        const FilterTerms terms = dialog.SplitTerms(c.value);
        EXPECT_EQ(terms.terms, c.terms) << c.value.toStdString();
        EXPECT_EQ(terms.isOr, c.isOr) << c.value.toStdString();
    }
    // After SetOrChar the new separator splits the terms.
    dialog.FieldOperators.SetOrChar("|");
    EXPECT_EQ(dialog.SplitTerms("ca|ny").terms, (QStringList{"ca", "ny"}));
}

// Adds three rows with no City close to the Price bounds 10 and 20 (9.99995, 20.00005, 9.9998), so
// the table holds 7 rows.
class LocalFilter : public DesktopTableTest {
protected:
    void SetUp() override {
        DesktopTableTest::SetUp();
        connection.Execute("INSERT INTO Orders (Name, Price) VALUES ('Edge low', 9.99995)");
        connection.Execute("INSERT INTO Orders (Name, Price) VALUES ('Edge high', 20.00005)");
        connection.Execute("INSERT INTO Orders (Name, Price) VALUES ('Below', 9.9998)");
        OpenTable(table);
        source.SetDataSet(&table);
        dialog.SetDataSource(&source);
    }

    // Applies the criteria as the table's local filter and lists the names of the records that
    // pass, in table order.
    QStringList Names(const std::vector<TwwFieldInfo>& criteria) {
        dialog.FieldInfo = criteria;
        dialog.ApplyFilter();
        QStringList names;
        for (table.First(); !table.Eof(); table.Next()) names << table.FieldByName("Name").AsString();
        return names;
    }

    TwwTable table;
    TDataSource source;
    TwwFilterDialog dialog;
};

// Worked cases. Price 10 to 20 keeps 12.5 and 11 as well as 9.99995 and 20.00005, but not 9.9998.
// A non-matching Paris also keeps the rows whose City is null. Placed Jan 15 to Jan 16 keeps Jones
// at 10:30 on the 16th. Amount up to 200 drops the Smith with 500.
TEST_F(LocalFilter, EachRecordIsTestedByTheCriteria) {
    const QString jan16 = DateToStr(QDateToDateTime(QDate(2024, 1, 16)));
    const QString jan15 = DateToStr(QDateToDateTime(QDate(2024, 1, 15)));
    const struct {
        std::vector<TwwFieldInfo> criteria;
        QStringList names;
    } cases[] = {
        {{Range("Price", "10", "20")}, {"Smith", "Smith", "Edge low", "Edge high"}},
        {{Value("Name", "sm", fdMatchStart)}, {"Smith", "Smith"}},
        {{Value("Name", "sm", fdMatchStart, true)}, {}},
        {{Value("Name", "ON or RO", fdMatchAny)}, {"Jones", "Brown"}},
        {{Value("City", "null", fdMatchExact)}, {"Edge low", "Edge high", "Below"}},
        {{Value("City", "paris", fdMatchExact, false, true)}, {"Jones", "Smith", "Edge low", "Edge high", "Below"}},
        {{Value("Qty", "3 or 9", fdMatchExact)}, {"Smith", "Smith"}},
        {{Range("Placed", jan15, jan16)}, {"Smith", "Jones"}},
        {{Value("Name", "Smith", fdMatchExact), Range("Amount", "", "200")}, {"Smith"}},
        {{Value("Name", "h", fdMatchEnd)}, {"Smith", "Smith", "Edge high"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Names(c.criteria), c.names) << c.criteria.front().FieldName.toStdString();

    // No criteria: every record again.
    EXPECT_EQ(Names({}).size(), 7);
}

TEST_F(LocalFilter, WithoutCaseTheTurkishDottedAndDotlessIAreI) {
    connection.Execute(QStringLiteral("INSERT INTO Orders (Name, Price) VALUES ('\u0130zmir', 1)"));
    connection.Execute(QStringLiteral("INSERT INTO Orders (Name, Price) VALUES ('Diyarbak\u0131r', 1)"));
    // Reopened so that the two new rows are read.
    table.Close();
    OpenTable(table);
    const struct {
        TwwFieldInfo criterion;
        QStringList names;
    } cases[] = {
        {Value("Name", "izmir", fdMatchExact), {"\u0130zmir"}},
        {Value("Name", "IZM", fdMatchStart), {"\u0130zmir"}},
        {Value("Name", "BAKIR", fdMatchAny), {"Diyarbak\u0131r"}},
        {Value("Name", "D\u0130YARBAKIR", fdMatchEnd), {"Diyarbak\u0131r"}},
        {Value("Name", "izmir", fdMatchExact, true), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Names({c.criterion}), c.names) << c.criterion.FilterValue.toStdString();
}

// Bounds are parsed with the comma decimal. "9,99991" to "10" keeps only 9.99995. Up to "9,5"
// keeps Jones (9) but not 9.9998. "zehn" parses as no number and matches nothing. A start match on
// "9,99" tests the shown text, so 9.99995 and 9.9998 both match.
TEST_F(LocalFilter, NumbersAreReadAndShownWithTheLocalesDecimalSeparator) {
    const testing_env::ScopedLocale german("de_DE");
    const struct {
        TwwFieldInfo criterion;
        QStringList names;
    } cases[] = {
        {Range("Price", "12,5", "12,5"), {"Smith"}},
        {Range("Price", "9,99991", "10"), {"Edge low"}},
        {Range("Price", "", "9,5"), {"Jones"}},
        {Range("Price", "zehn", ""), {}},
        {Value("Price", "12,5", fdMatchExact), {"Smith"}},
        {Value("Price", "9,99", fdMatchStart), {"Edge low", "Below"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Names({c.criterion}), c.names)
            << c.criterion.FilterValue.toStdString() << c.criterion.MinValue.toStdString();
}

// With index use allowed, the exact City match narrows the table by an index range and the names
// come back Brown before Smith. A search on Name with any-match cancels the range again.
TEST_F(LocalFilter, AnIndexRangeNarrowsTheTableAndIsCancelledByTheNextSearch) {
    dialog.FilterOptimization = fdUseAllIndexes;
    EXPECT_EQ(Names({Value("City", "Paris", fdMatchExact)}), (QStringList{"Brown", "Smith"}));
    EXPECT_TRUE(dialog.RangeApplied());
    EXPECT_EQ(Names({Value("Name", "e", fdMatchAny)}), (QStringList{"Below", "Edge high", "Edge low", "Jones"}));
    EXPECT_FALSE(dialog.RangeApplied());
}

// Closing the table from outside empties the criteria and clears the table's ofoEnabled option.
TEST_F(LocalFilter, ClosingTheDataSetFromOutsideClearsTheCriteria) {
    Names({Value("Name", "Smith", fdMatchExact)});
    table.Close();
    EXPECT_TRUE(dialog.FieldInfo.empty());
    EXPECT_EQ(table.OnFilterOptions() & ofoEnabled, 0);
}

// A table cannot be modified by query, so the method stays fdByFilter. The And operator is trimmed
// to "OR", which collides with the Or operator. Execute on the closed table then fails, and the
// three messages come in this order. A dialog with no data source fails as well.
TEST_F(LocalFilter, TheComponentRefusesWhatCannotWork) {
    dialog.SetFilterMethod(fdByQueryModify);
    EXPECT_EQ(dialog.FilterMethod(), fdByFilter);
    dialog.FieldOperators.SetAndChar(" OR ");
    EXPECT_EQ(dialog.FieldOperators.AndChar(), "OR");
    table.Close();
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(testing_env::Messages().Texts(),
              (std::vector<QString>{
                  "Invalid FilterMethod for Dataset. \rOnly fdByFilter is supported for this type of Dataset",
                  "Operators do not have a unique value.",
                  "Dataset must be active to perform local filtering (FilterMethod=fdByFilter)."}));
    TwwFilterDialog unbound;
    EXPECT_FALSE(unbound.Execute());
}

TEST_F(LocalFilter, TheFilterTextIsWrittenAndFiltersTheTable) {
    // With fdUseFilterProp the criteria are written as the table's Filter text: field names in
    // brackets, quotes doubled, a range as >=, and a non-matching criterion joined by "and not".
    dialog.FilterPropertyOptions.DatasetFilterType = fdUseFilterProp;
    dialog.FieldInfo = {Value("Name", "O'Brien", fdMatchExact), Range("Amount", "10", ""),
                        Value("State", "CA or NY", fdMatchExact, false, true)};
    QStringList lines;
    ASSERT_TRUE(dialog.BuildFilterText(lines));
    EXPECT_EQ(lines, (QStringList{"([Name]='O''Brien')", " and", "([Amount] >= 10)", "  and not",
                                  "([State]='CA' or [State]='NY')"}));
    // A value longer than its field is cut before its quotes are doubled, never through a doubled pair.
    std::vector<TwwFieldInfo> saved =
        std::exchange(dialog.FieldInfo, {Value("Name", QString(60, u'\''), fdMatchExact)});
    // Name is TEXT(40), so the 60 quotes are cut to 40 and then doubled to 80.
    QStringList cut;
    ASSERT_TRUE(dialog.BuildFilterText(cut));
    EXPECT_EQ(cut, QStringList{"([Name]='" + QString(80, u'\'') + "')"});
    dialog.FieldInfo = saved;

    // No record is named O'Brien, so the filtered table is empty.
    dialog.ApplyFilter();
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
    EXPECT_TRUE(table.Filtered());
    EXPECT_EQ(table.RecordCount(), 0);
    // Trace: "Edge*" matches both Edge rows, and Price >= 10 then leaves only Edge high
    // (20.00005).
    dialog.FieldInfo = {Value("Name", "Edge*", fdMatchExact), Range("Price", "10", "")};
    dialog.ApplyFilter();
    QStringList names;
    for (table.First(); !table.Eof(); table.Next()) names << table.FieldByName("Name").AsString();
    EXPECT_EQ(names, QStringList{"Edge high"}) << table.Filter().toStdString();
}

}  // namespace
