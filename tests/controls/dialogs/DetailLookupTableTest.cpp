// A lookup combo whose lookup table is the library's table following the combo's own record as a detail table: the
// shown value follows when the detail table has moved; another dataset as such a table is a warning.
#include "controls/dialogs/WwTable.h"
#include "controls/grid/Wwdblook.h"
#include "platform/db/ADOConnection.h"
#include "platform/db/DBTables.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Form.h"
#include "support/NewDatabase.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QApplication>

namespace {

// Visits is the master dataset and Cities is the lookup table. Bind makes Cities a detail of
// Visits on Country. Visits holds FR Paris, IT Rome and IT Milan in that order, and Milan is
// missing from Cities.
class DetailLookupTableTest : public ::testing::Test {
protected:
    TADOConnection connection;
    TTable visits;
    TDataSource visitSource;
    TwwTable cities;
    TForm form;
    // The combo is created with the form as its parent.
    TwwDBLookupCombo* combo = new TwwDBLookupCombo(&form);

    void SetUp() override {
        testing_env::OpenNewDatabase(connection, QStringLiteral("visits.tvd"));
        connection.Execute("CREATE TABLE Cities (Country TEXT(2), City TEXT(20), Label TEXT(30))");
        connection.Execute("CREATE INDEX CountryCity ON Cities (Country, City)");
        connection.Execute("CREATE INDEX CityOnly ON Cities (City)");
        connection.Execute("INSERT INTO Cities VALUES (\"FR\", \"Lyon\", \"Lyon, France\")");
        connection.Execute("INSERT INTO Cities VALUES (\"FR\", \"Paris\", \"Paris, France\")");
        connection.Execute("INSERT INTO Cities VALUES (\"IT\", \"Rome\", \"Rome, Italy\")");
        connection.Execute(
            "CREATE TABLE Visits (VisitId COUNTER CONSTRAINT PrimaryKey PRIMARY KEY, "
            "Country TEXT(2), City TEXT(20))");
        connection.Execute("INSERT INTO Visits (Country, City) VALUES (\"FR\", \"Paris\")");
        connection.Execute("INSERT INTO Visits (Country, City) VALUES (\"IT\", \"Rome\")");
        connection.Execute("INSERT INTO Visits (Country, City) VALUES (\"IT\", \"Milan\")");
        // Visits is opened here, before any Bind, so the combo sees the first visit (FR, Paris) as
        // soon as it is bound.
        visits.SetConnection(&connection);
        visits.SetTableName(QStringLiteral("Visits"));
        visits.Open();
        visitSource.SetDataSet(&visits);
        cities.SetConnection(&connection);
        cities.SetTableName(QStringLiteral("Cities"));
        // Cities is given the index led by Country so that MasterFields Country can restrict it.
        // It is not opened here: Bind or the test opens it.
        cities.SetIndexName(QStringLiteral("CountryCity"));
        form.SetBounds(100, 100, 300, 100);
        form.Show();
    }

    // The combo shows the city's label; it hears of a new record before its detail table does.
    void Bind(TTable& lookup) {
        // The lookup is opened only after MasterSource and MasterFields are set, so it opens
        // already restricted to the current visit's country. For the first visit that is FR, which
        // leaves Lyon and Paris.
        combo->SetDataSource(&visitSource);
        combo->SetDataField(QStringLiteral("City"));
        lookup.SetMasterSource(&visitSource);
        lookup.MasterFields = QStringLiteral("Country");
        lookup.Open();
        combo->SetLookupTable(&lookup);
        // The shown text comes from the Label field, so Text() yields labels such as "Paris,
        // France" rather than city names.
        combo->Selected().Add(QStringLiteral("Label\t30\tLabel"));
        combo->SetLookupField(QStringLiteral("City"));
    }
};

// Trace: visit 1 (FR, Paris) gives "Paris, France". Next moves to (IT, Rome), the detail table now
// holds only IT, and the combo shows "Rome, Italy". Next moves to (IT, Milan), which Cities lacks,
// so the text is empty. First returns to Paris.
TEST_F(DetailLookupTableTest, TheShownValueFollowsTheDetailTableToTheNewRecord) {
    Bind(cities);
    EXPECT_TRUE(combo->IsDetailLookupTable());
    EXPECT_EQ(combo->GetLookupTwwTable(), &cities);
    EXPECT_EQ(combo->Text(), QStringLiteral("Paris, France"));
    visits.Next();
    EXPECT_EQ(cities.FieldByName(QStringLiteral("Country")).AsString(), QStringLiteral("IT"));
    EXPECT_EQ(combo->Text(), QStringLiteral("Rome, Italy"));
    // A city the detail table does not hold shows nothing.
    visits.Next();
    EXPECT_EQ(combo->Text(), QString());
    visits.First();
    EXPECT_EQ(combo->Text(), QStringLiteral("Paris, France"));
    // A TwwTable as detail lookup table raises no warning at any step.
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
}

// A plain TTable with the same index and master is not recognised as a detail lookup table, and
// asking for it as a TwwTable throws.
TEST_F(DetailLookupTableTest, AnotherDatasetAsADetailLookupTableIsAWarning) {
    TTable plain;
    plain.SetConnection(&connection);
    plain.SetTableName(QStringLiteral("Cities"));
    plain.SetIndexName(QStringLiteral("CountryCity"));
    Bind(plain);
    EXPECT_FALSE(combo->IsDetailLookupTable());
    EXPECT_THROW(combo->GetLookupTwwTable(), EInvalidOperation);
    // Messages are cleared first so that only the warning raised by the record move is compared.
    testing_env::Messages().Clear();
    visits.Next();
    EXPECT_EQ(testing_env::Messages().Texts(),
              std::vector<QString>{
                  "LookupTable on a detail table is only supported when using a TwwTable as the LookupTable!"});
    // Without a master the library's table is no detail table.
    cities.Open();
    combo->SetLookupTable(&cities);
    EXPECT_FALSE(combo->IsDetailLookupTable());
}

// Cities is opened with no master, so it holds all three rows and the combo searches the whole
// table.
TEST_F(DetailLookupTableTest, LoadFromCurrentRecordShowsTheFieldsRecordOrNothing) {
    cities.Open();
    combo->SetDataSource(&visitSource);
    combo->SetDataField(QStringLiteral("City"));
    combo->SetLookupTable(&cities);
    combo->Selected().Add(QStringLiteral("Label\t30\tLabel"));
    combo->SetLookupField(QStringLiteral("City"));
    EXPECT_EQ(combo->Text(), QStringLiteral("Paris, France"));
    // Cities is moved away to Rome, and the text and cached lookup value are set to unrelated
    // values (typed, Lyon), so the reload below can be seen to ignore them.
    cities.Last();
    combo->setText(QStringLiteral("typed"));
    combo->Grid()->SetCachedValues(QStringLiteral("Lyon"), QString(), QString());
    // The text is reloaded from the visit's City field (Paris), and Cities is moved back to the
    // Paris row. The cached lookup value Lyon stays as it was.
    combo->LoadFromCurrentRecord();
    EXPECT_EQ(combo->Text(), QStringLiteral("Paris, France"));
    EXPECT_EQ(cities.FieldByName(QStringLiteral("City")).AsString(), QStringLiteral("Paris"));
    EXPECT_EQ(combo->GetLookupValue(), QStringLiteral("Lyon")) << "the lookup value it had";
    // The last visit is Milan, which is not in Cities, so the reload shows nothing.
    visits.Last();
    combo->LoadFromCurrentRecord();
    EXPECT_EQ(combo->Text(), QString());
}

}  // namespace
