// The lookup combo that opens the lookup window: the record chosen there becomes the bound field's value.
#include "DesktopTableFixture.h"

#include "controls/dialogs/WwDBLookupComboDlg.h"
#include "controls/dialogs/WwTable.h"
#include "controls/grid/Wwdbgrid.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ModalRunner.h"

namespace {

using dialogs_test::DesktopTableTest;

// The lookup table is kept in NameCity order, and `bound` is a second Orders table that receives
// the chosen value; each OnCloseUp records true only when it filled `bound` and was accepted, and
// checks that the table it was given is the lookup table.
class LookupComboDlgTest : public DesktopTableTest {
protected:
    void SetUp() override {
        DesktopTableTest::SetUp();
        lookup.SetConnection(&connection);
        lookup.SetTableName(QStringLiteral("Orders"));
        lookup.SetIndexName(QStringLiteral("NameCity"));
        lookup.Open();
        bound.SetConnection(&connection);
        bound.SetTableName(QStringLiteral("Orders"));
        bound.Open();
        source.SetDataSet(&bound);
        combo.SetLookupTable(&lookup);
        combo.SetLookupField(QStringLiteral("Name"));
        combo.OnCloseUp = [this](QObject*, TDataSet* table, TDataSet* fill, bool accepted) {
            EXPECT_EQ(table, &lookup);
            closeUps.push_back(fill == &bound && accepted);
        };
    }
    // Registers the scripted action for the window named wwLookupDlg, so that DropDown's modal run
    // executes the clicks and then returns.
    void WhenShown(std::function<void(TwwLookupDlg&)> action) {
        runner->OnShown<TwwLookupDlg>(QStringLiteral("wwLookupDlg"), std::move(action));
    }

    TwwTable lookup;
    TTable bound;
    TDataSource source;
    TwwDBLookupComboDlg combo{nullptr};
    ui::ScopedScriptedRunner runner;
    std::vector<bool> closeUps;
};

TEST_F(LookupComboDlgTest, TheRecordChosenInTheWindowBecomesTheBoundFieldsValue) {
    combo.SetDataSource(&source);
    combo.SetDataField(QStringLiteral("Name"));
    WhenShown([&](TwwLookupDlg& window) {
        EXPECT_EQ(window.Caption(), "Lookup");
        // Without a column list the key field is the one column.
        EXPECT_EQ(window.wwDBGrid1->Selected().Count(), 1);
        // Typing "jo" and releasing a key drives the incremental search, which moves the lookup
        // table to Jones before OK is clicked.
        window.wwIncrementalSearch1->SetText(QStringLiteral("jo"));
        Word key = 'O';
        window.wwIncrementalSearch1->KeyUp(key, {});
        window.OKBtn->click();
    });
    // On OK the lookup record's Name is written into the current record of `bound`, and the combo
    // shows it.
    combo.DropDown();
    EXPECT_EQ(bound.FieldByName("Name").AsString(), "Jones");
    EXPECT_EQ(combo.Text(), "Jones");
    EXPECT_EQ(closeUps, std::vector<bool>{true});

    // Cancel changes nothing.
    WhenShown([&](TwwLookupDlg& window) { window.CancelBtn->click(); });
    combo.DropDown();
    EXPECT_EQ(bound.FieldByName("Name").AsString(), "Jones");
    EXPECT_EQ(closeUps, std::vector<bool>({true, false}));
}

// With the lookup table closed, DropDown shows a message instead of running a window, so nothing
// is run and no close-up is reported.
TEST_F(LookupComboDlgTest, AClosedLookupTableIsAWarningAndNoWindow) {
    lookup.Close();
    combo.DropDown();
    EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{"No lookup table specified!"});
    EXPECT_TRUE(runner->Runs().empty());
    EXPECT_TRUE(closeUps.empty());
}

}  // namespace
