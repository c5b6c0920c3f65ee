// The incremental-search edit on real tables: one search a moment after the last key, completion of the typed
// text, the custom search's value cut to the field, and an emptied text on a dataset of another kind.
#include "DesktopTableFixture.h"

#include "controls/dialogs/WwIncrementalSearch.h"
#include "controls/dialogs/WwQuery.h"
#include "controls/dialogs/WwTable.h"
#include "controls/edit/WwController.h"
#include "controls/edit/WwIntl.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/TimerService.h"

namespace {

using dialogs_test::DesktopTableTest;

// Searches the fixture's Orders table through its NameCity index, recording each OnAfterSearch
// result so tests can count searches and their outcome under fake timers.
class IncrementalSearchTest : public DesktopTableTest {
protected:
    void SetUp() override {
        DesktopTableTest::SetUp();
        table.SetConnection(&connection);
        table.SetTableName(QStringLiteral("Orders"));
        table.SetIndexName(QStringLiteral("NameCity"));
        table.Open();
        source.SetDataSet(&table);
        edit.SetDataSource(&source);
        edit.OnAfterSearch = [this](TwwIncrementalSearch&, bool found) { searches.push_back(found); };
    }
    // Keys as the user types them: each changes the text, then is released.
    void Type(const QString& keys) {
        for (const QChar ch : keys) {
            edit.SetText(edit.Text() + ch);
            Word key = ch.toUpper().unicode();
            edit.KeyUp(key, {});
        }
    }
    void Backspace() {
        const QString text = edit.Text();
        // Backspace removes the selection when there is one, otherwise the last character, the way
        // the edit control would.
        edit.SetText(edit.SelLength() > 0 ? text.left(edit.SelStart()) : text.left(text.size() - 1));
        Word key = VK_BACK;
        edit.KeyUp(key, {});
    }

    ui::ScopedFakeTimers time;
    TwwTable table;
    TDataSource source;
    TwwIncrementalSearch edit{nullptr};
    std::vector<bool> searches;
};

TEST_F(IncrementalSearchTest, TypingQuicklySearchesOnceAMomentAfterTheLastKey) {
    Type(QStringLiteral("j"));
    time.Advance(60);
    Type(QStringLiteral("o"));
    // 159 ms have passed since the first key but only 99 since the last, so each key restarts the
    // delay.
    time.Advance(99);
    // A local desktop table is searched 100 ms after the last key.
    EXPECT_TRUE(searches.empty());
    EXPECT_EQ(table.FieldByName("Name").AsString(), "Brown");
    time.Advance(1);
    EXPECT_EQ(searches, std::vector<bool>{true});
    EXPECT_EQ(table.FieldByName("Name").AsString(), "Jones");
    // The same text again is not searched again; a text no record starts with finds nothing.
    Word key = 'O';
    edit.KeyUp(key, {});
    time.Advance(500);
    EXPECT_EQ(searches.size(), 1u);
    Type(QStringLiteral("x"));
    time.Advance(100);
    EXPECT_EQ(searches, std::vector<bool>({true, false}));
}

TEST_F(IncrementalSearchTest, ShowMatchTextCompletesTheTextAndBackspaceOnlyRemovesTheCompletion) {
    edit.ShowMatchText = true;
    Type(QStringLiteral("sm"));
    time.Advance(100);
    EXPECT_EQ(edit.Text(), "Smith");
    // The typed "sm" is completed to "Smith", with the 3 added letters selected from position 2.
    EXPECT_EQ(edit.SelStart(), 2);
    EXPECT_EQ(edit.SelLength(), 3);
    // Backspace drops only the selected completion, leaving "Sm", and this starts no new search.
    Backspace();
    EXPECT_EQ(edit.Text(), "Sm");
    time.Advance(1000);
    EXPECT_EQ(searches.size(), 1u);
}

TEST_F(IncrementalSearchTest, TheCustomSearchGetsTheTextCutToTheFieldSize) {
    QStringList calls;
    edit.SearchField = QStringLiteral("State");
    edit.SearchDelay = 300;
    edit.OnPerformCustomSearch = [&](QObject* sender, TDataSet* lookupTable, const QString& field, const QString& value,
                                     bool performLookup, bool& found) {
        EXPECT_EQ(sender, &edit);
        EXPECT_EQ(lookupTable, &table);
        EXPECT_FALSE(performLookup);
        calls << field + u'=' + value;
        found = true;
    };
    // With SearchDelay 300 nothing runs before 300 ms. The custom handler receives "ca", as the
    // typed "cax" is cut to the length the State field holds.
    Type(QStringLiteral("cax"));
    time.Advance(299);
    EXPECT_TRUE(calls.isEmpty());
    time.Advance(1);
    EXPECT_EQ(calls, QStringList{"State=ca"});
    EXPECT_EQ(searches, std::vector<bool>{true});
}

TEST_F(IncrementalSearchTest, OnAnotherKindOfDataSetAnEmptiedTextGoesToTheFirstRecord) {
    TADOTable ado;
    ado.SetConnection(&connection);
    ado.TableName = QStringLiteral("Orders");
    ado.Open();
    TDataSource adoSource;
    adoSource.SetDataSet(&ado);
    edit.SetDataSource(&adoSource);
    edit.SearchField = QStringLiteral("Name");
    Type(QStringLiteral("b"));
    time.Advance(100);
    // This non-desktop dataset is searched only after 200 ms, not 100.
    EXPECT_TRUE(searches.empty());
    time.Advance(100);
    EXPECT_EQ(ado.FieldByName("Name").AsString(), "Brown");
    Backspace();
    time.Advance(200);
    // An emptied text moves to the first record without a search result, so OnAfterSearch fires
    // once in all.
    EXPECT_EQ(ado.RecNo(), 1);
    // Only the search with a text tells of its result.
    EXPECT_EQ(searches, std::vector<bool>{true});
    // The edit outlives this test's local source, so it is detached before the source is
    // destroyed.
    edit.SetDataSource(nullptr);
}

TEST_F(IncrementalSearchTest, AQueryIsSearchedByLocateOrByTheLibrarysOwnSearch) {
    TwwQuery query;
    query.SetConnection(&connection);
    query.SQL.SetStrings({"SELECT * FROM Orders"});
    query.Open();
    TDataSource querySource;
    querySource.SetDataSet(&query);
    edit.SetDataSource(&querySource);
    edit.SearchField = QStringLiteral("City");
    for (const bool useLocate : {true, false}) {
        // The switch is global, so it is set for each pass and restored to true afterwards for the
        // tests that follow. Each pass starts from the first record with a cleared edit.
        TwwIntl::Global().UseLocateMethodForSearch = useLocate;
        query.First();
        edit.Clear();
        Type(QStringLiteral("ro"));
        time.Advance(100);
        EXPECT_EQ(query.FieldByName("Name").AsString(), "Jones");
        // A text the field's type cannot take finds nothing.
        edit.SearchField = QStringLiteral("Amount");
        Type(QStringLiteral("x"));
        time.Advance(100);
        edit.SearchField = QStringLiteral("City");
    }
    TwwIntl::Global().UseLocateMethodForSearch = true;
    EXPECT_EQ(searches, std::vector<bool>({true, false, true, false}));
    edit.SetDataSource(nullptr);
}

TEST_F(IncrementalSearchTest, AControllersFrameIsCopiedAndAGoneControllerIsCleared) {
    auto controller = std::make_unique<TwwController>(nullptr);
    controller->Frame.SetEnabled(true);
    controller->Frame.NonFocusColor = clYellow;
    edit.SetController(controller.get());
    EXPECT_TRUE(edit.Frame().Enabled());
    EXPECT_EQ(edit.Frame().NonFocusColor, clYellow);
    // Destroying the controller clears the edit's pointer to it, so the edit never holds a
    // dangling controller.
    controller.reset();
    EXPECT_EQ(edit.Controller(), nullptr);
}

TEST_F(IncrementalSearchTest, WithoutADataSourceTheKeyIsAWarning) {
    edit.SetDataSource(nullptr);
    edit.SetName(QStringLiteral("Finder"));
    Type(QStringLiteral("a"));
    time.Advance(500);
    // The warning names the control, and no search result is reported.
    EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{"DataSource not defined - object Finder"});
    EXPECT_TRUE(searches.empty());
}

}  // namespace
