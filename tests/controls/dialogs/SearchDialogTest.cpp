// The search dialog component and its window over real tables: accepting a record, the refusals, the shadow
// table, the sort-order list, the layout and its texts at both test fonts.
#include "DesktopTableFixture.h"

#include "controls/dialogs/WwDialogClasses.h"
#include "controls/dialogs/WwSearchDialog.h"
#include "controls/dialogs/WwTable.h"
#include "controls/edit/WwProps.h"
#include "controls/grid/Wwdbgrid.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/Application.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Label.h"
#include "platform/ui/ModalRunner.h"
#include "support/TextFit.h"

#include <QScreen>
#include <QTest>

namespace {

using dialogs_test::DesktopTableTest;

// Fixture on the shared desktop table set-up: two TwwTable objects over one Orders table, the
// search dialog bound to the first, and a scripted runner that plays each window's modal run;
// members are destroyed in reverse order, so the dialog goes before the tables it points at.
class SearchDialogTest : public DesktopTableTest {
protected:
    void SetUp() override {
        DesktopTableTest::SetUp();
        // Both tables open on the same connection, table and NameCity index, so the shadow is a
        // distinct data set over the same physical table; a test that wants a closed shadow must
        // close it itself.
        for (TwwTable* t : {&table, &shadow}) {
            t->SetConnection(&connection);
            t->SetTableName(QStringLiteral("Orders"));
            t->SetIndexName(QStringLiteral("NameCity"));
            t->Open();
        }
        dialog.SetSearchTable(&table);
        // Each entry is field name, width and title separated by tabs; three entries give the grid
        // three columns, which the first test counts.
        dialog.Selected.SetStrings({"Name\t12\tName", "City\t12\tCity", "State\t4\tState"});
    }
    // Registers the action for the next window shown under the lookup form's object name; it must
    // be called before Execute, because Execute's modal run is what triggers it.
    void WhenShown(std::function<void(TwwLookupDlg&)> action) {
        runner->OnShown<TwwLookupDlg>(QStringLiteral("wwLookupDlg"), std::move(action));
    }
    // Sets the text, then sends the upper-cased last character as a key-up, so "bro" sends 'O';
    // text must be non-empty, since back() reads its last character.
    static void Type(TwwLookupDlg& window, const QString& text) {
        window.wwIncrementalSearch1->SetText(text);
        Word key = text.back().toUpper().unicode();
        window.wwIncrementalSearch1->KeyUp(key, {});
    }
    // Reads the current record's Name, showing where a data set's cursor stands.
    QString Name(TDataSet& dataSet) { return dataSet.FieldByName("Name").AsString(); }

    TwwTable table, shadow;
    TwwSearchDialog dialog;
    ui::ScopedScriptedRunner runner;
};

// The OK click comes before any search has run on "bro", yet the table ends on Brown, so OK
// searches the pending text before accepting.
TEST_F(SearchDialogTest, OkAcceptsTheRecordAndATextNotSearchedYetIsSearchedFirst) {
    WhenShown([&](TwwLookupDlg& window) {
        EXPECT_EQ(window.Caption(), "Search");
        EXPECT_EQ(window.SearchCharacterLabel->Caption(), "&Search Characters");
        EXPECT_EQ(window.wwDBGrid1->Selected().Count(), 3);
        Type(window, QStringLiteral("bro"));
        window.OKBtn->click();
    });
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(Name(table), "Brown");

    // Enter anywhere but in the sort-order list closes with OK; Cancel answers false.
    WhenShown([&](TwwLookupDlg& window) {
        Word key = VK_RETURN;
        // FormKeyDown with Enter sets the modal result to mrOk, which makes Execute answer true.
        window.FormKeyDown(key, {});
        EXPECT_EQ(window.ModalResult(), mrOk);
    });
    EXPECT_TRUE(dialog.Execute());
    WhenShown([&](TwwLookupDlg& window) { window.CancelBtn->click(); });
    EXPECT_FALSE(dialog.Execute());
}

// Four refusals, in this order: no search table, a shadow that is the same object as the search
// table, a shadow over another physical table, and a closed shadow; each adds one warning and
// shows no window.
TEST_F(SearchDialogTest, RefusalsAreWarningsThatAnswerFalse) {
    TwwSearchDialog none;
    EXPECT_FALSE(none.Execute());
    dialog.SetShadowSearchTable(&table);
    EXPECT_FALSE(dialog.Execute());
    TwwTable other;
    other.SetConnection(&connection);
    other.SetTableName(QStringLiteral("MSysObjects"));
    dialog.SetShadowSearchTable(&other);
    EXPECT_FALSE(dialog.Execute());
    dialog.SetShadowSearchTable(&shadow);
    shadow.Close();
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(testing_env::Messages().Texts(),
              std::vector<QString>({"You must define a searchTable.",
                                    "Your SearchTable and ShadowSearchTable must reference two distinct TDataSet "
                                    "objects, but each must reference the same physical table.",
                                    "Your SearchTable and ShadowSearchTable must reference two distinct TDataSet "
                                    "objects, and each must reference the same physical table.",
                                    "Search Table is not active."}));
    // An empty run list proves that no refusal got as far as showing the window.
    EXPECT_TRUE(runner->Runs().empty());
    TwwCustomLookupDialog base;
    // The base dialog has no primary data set of its own, so asking for one throws.
    EXPECT_THROW(base.GetPrimaryDataSet(), EInvalidOperation);
}

TEST_F(SearchDialogTest, TheShadowIsSearchedAndTheSearchTableMovesToItsRecord) {
    dialog.SetShadowSearchTable(&shadow);
    // The search table is placed on Jones first so the test can check where the shadow starts.
    table.Locate("Name", QStringLiteral("Jones"));
    WhenShown([&](TwwLookupDlg& window) {
        EXPECT_EQ(window.LookupTable, &shadow);
        // The shadow starts on the search table's record.
        EXPECT_EQ(Name(shadow), "Jones");
        Type(window, QStringLiteral("bro"));
        // Forces the pending incremental search at once; only the shadow moves, and the search
        // table stays on Jones until OK copies the position over.
        window.wwIncrementalSearch1->SearchTimerExpired();
        EXPECT_EQ(Name(shadow), "Brown");
        EXPECT_EQ(Name(table), "Jones");
        window.OKBtn->click();
    });
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(Name(table), "Brown");
    // Removing a table clears the reference.
    {
        TwwTable gone;
        dialog.SetShadowSearchTable(&gone);
    }
    EXPECT_EQ(dialog.ShadowSearchTable(), nullptr);
}

TEST_F(SearchDialogTest, ChoosingASortOrderClearsTheTextAndMovesItsFieldsToTheFront) {
    // Two passes: reordering allowed, then opDisableReorderColumns added; the flag stays set after
    // the loop.
    for (const bool reorder : {true, false}) {
        if (!reorder) dialog.Options = dialog.Options + TwwDBLookupDlgOptions{opDisableReorderColumns};
        int sortChanges = 0;
        dialog.OnSortChange = [&](TwwLookupDlg&) { ++sortChanges; };
        WhenShown([&](TwwLookupDlg& window) {
            ASSERT_TRUE(window.wwKeyCombo1->Visible());
            // The order's field is the search field once it is a column.
            EXPECT_EQ(window.wwIncrementalSearch1->SearchField, "Name");
            window.wwIncrementalSearch1->SetText(QStringLiteral("sm"));
            TStrings& entries = window.wwKeyCombo1->Items();
            // Picking City clears the typed "sm", makes City the search field and switches the
            // table to the CityName index; OnSortChange fires once per run.
            window.wwKeyCombo1->SetItemIndex(entries.IndexOf("City"));
            EXPECT_TRUE(window.wwIncrementalSearch1->Text().isEmpty());
            EXPECT_EQ(window.wwIncrementalSearch1->SearchField, "City");
            EXPECT_EQ(table.IndexName(), "CityName");
            // The window does not close while the list is dropped down.
            window.wwKeyCombo1->DropDown();
            // FormCloseQuery refuses while the list is open; CloseUp(false) closes it so that
            // Cancel can close the window.
            EXPECT_FALSE(window.FormCloseQuery());
            window.wwKeyCombo1->CloseUp(false);
            window.CancelBtn->click();
        });
        dialog.Execute();
        EXPECT_EQ(sortChanges, 1);
        // With reordering, City becomes the table's first field; with it disabled the field order
        // is left alone.
        EXPECT_EQ(table.Fields()[0]->FieldName() == "City", reorder);
        // Restores the index the City choice replaced, so the second pass starts again from
        // NameCity.
        table.SetIndexName(QStringLiteral("NameCity"));
    }
}

TEST_F(SearchDialogTest, TheGridFillsTheHeightInWholeRowsAndIsAtLeastAsWideAsTheButtons) {
    // MaxHeight 0 lets the grid grow to the screen height less 200, trimmed to fewer than two rows
    // below that.
    dialog.MaxHeight = 0;
    // Two narrow columns, so the buttons rather than the columns set the grid's width, at least
    // both buttons plus 18.
    dialog.Selected.SetStrings({"State\t2\tS", "Qty\t2\tQ"});
    WhenShown([&](TwwLookupDlg& window) {
        TwwDBGrid& grid = *window.wwDBGrid1;
        EXPECT_LE(grid.Height(), Screen->Height() - 200);
        EXPECT_GT(grid.Height(), Screen->Height() - 200 - 2 * grid.DefaultRowHeight());
        EXPECT_GE(grid.Width(), window.OKBtn->Width() + window.CancelBtn->Width() + 18);
        int columns = 0;
        for (int c = 0; c < grid.ColCount(); ++c) columns += grid.ColWidths(c) + grid.GridLineWidth();
        // Summing each column's width and grid line, then adding a vertical scroll bar and 4
        // pixels, must reach the grid's width, so the grid is no wider than its columns need.
        EXPECT_GE(columns + grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4, grid.Width());
        window.CancelBtn->click();
    });
    dialog.Execute();
}

// OK and Cancel stand 13 pixels apart, placed from the window's outer width (3 pixels of frame a side): at the
// grid's left edge when the grid is as narrow as the buttons allow, at its right when the columns are wider.
TEST_F(SearchDialogTest, OkAndCancelStandThirteenApartUnderTheGrid) {
    for (const bool narrow : {true, false}) {
        // The narrow pass uses two 2-wide columns, the wide pass two 40-wide columns.
        dialog.Selected.SetStrings(narrow ? QStringList{"State\t2\tS", "Qty\t2\tQ"}
                                          : QStringList{"Name\t40\tName", "City\t40\tCity"});
        WhenShown([&](TwwLookupDlg& window) {
            const TwwDBGrid& grid = *window.wwDBGrid1;
            const TButton& ok = *window.OKBtn;
            const TButton& cancel = *window.CancelBtn;
            EXPECT_EQ(cancel.Left() - (ok.Left() + ok.Width()), 13) << narrow;
            EXPECT_EQ(ok.Top(), cancel.Top());
            const int windowWidth = window.ClientWidth() + 6;
            if (narrow) {
                EXPECT_EQ(ok.Left(), grid.Left());
            } else {
                // With a 75-pixel button and a 600-pixel window, OK is at 600-150-36=414 and
                // Cancel at 600-75-23=502, which is 414+75+13, the 13-pixel gap.
                EXPECT_EQ(ok.Left(), windowWidth - 2 * ok.Width() - 36);
                EXPECT_EQ(cancel.Left(), windowWidth - ok.Width() - 23);
            }
            // In both passes Cancel's right edge stays within the grid's right edge.
            EXPECT_LE(cancel.Left() + cancel.Width(), grid.Left() + grid.Width()) << narrow;
            window.CancelBtn->click();
        });
        dialog.Execute();
    }
}

TEST_F(SearchDialogTest, ADataSetWithoutIndexInformationShowsNoSortOrderList) {
    // A query carries no index information, and clearing Selected leaves the columns to the data
    // set.
    TADOQuery query;
    query.SetConnection(&connection);
    query.SQL.SetStrings({"SELECT * FROM Orders"});
    query.Open();
    dialog.SetSearchTable(&query);
    dialog.Selected.Clear();
    WhenShown([&](TwwLookupDlg& window) {
        EXPECT_FALSE(window.Options.Contains(opShowSearchBy));
        EXPECT_FALSE(window.wwKeyCombo1->Visible());
        EXPECT_FALSE(window.SortByLabel->Visible());
        // Without a list, every visible field is a column.
        EXPECT_EQ(window.wwDBGrid1->Selected().Count(), query.FieldCount());
        window.CancelBtn->click();
    });
    dialog.Execute();
}

TEST_F(SearchDialogTest, TheGridTakesThePictureMasksOfTheTableOrOfTheComponent) {
    // The table masks State and the component masks City, so the field named in the grid's first
    // mask shows which source PictureMaskFromDataset picked.
    table.PictureMasks.SetStrings({"State\t!!\tT\tF"});
    dialog.PictureMasks.SetStrings({"City\t!*{&}\tT\tF"});
    for (const bool fromDataSet : {true, false}) {
        dialog.PictureMaskFromDataset = fromDataSet;
        WhenShown([&](TwwLookupDlg& window) {
            EXPECT_EQ(window.wwDBGrid1->PictureMasks()[0].section(u'\t', 0, 0), fromDataSet ? "State" : "City");
            window.CancelBtn->click();
        });
        dialog.Execute();
    }
}

TEST_F(SearchDialogTest, TheNavigatorFindsTheSearchDialogByItsClassName) {
    // Looks up the dialog's factory by class name, creates the dialog with owner as its parent,
    // and sets SearchTable through the name-based property setter, which must make that table the
    // primary data set.
    const controls::DialogClass* dialogClass = controls::FindDialogClass(QStringLiteral("TwwSearchDialog"));
    ASSERT_NE(dialogClass, nullptr);
    QObject owner;
    TwwCustomDialog* made = dialogClass->create(&owner);
    EXPECT_TRUE(controls::SetTypedProp(made, "SearchTable", QVariant::fromValue<TDataSet*>(&table)));
    EXPECT_EQ(made->GetPrimaryDataSet(), &table);
    EXPECT_EQ(controls::DialogClassName(*made), "TwwSearchDialog");
}

TEST_F(SearchDialogTest, TextsAreWholeAtEachFont) {
    testing_env::AtEachTestFont([&] {
        // Four option sets, with and without the sort list, grouping and the status bar; user
        // button captions are given only when the status bar is on.
        const TwwDBLookupDlgOptions variants[] = {
            {opShowOKCancel, opShowSearchBy},
            {opShowOKCancel, opShowSearchBy, opGroupControls},
            {opShowOKCancel, opShowStatusBar},
            {opShowSearchBy},
        };
        for (const TwwDBLookupDlgOptions options : variants) {
            dialog.Options = options;
            dialog.UserButton1Caption = options.Contains(opShowStatusBar) ? QStringLiteral("&New Client") : QString();
            dialog.UserButton2Caption = options.Contains(opShowStatusBar) ? QStringLiteral("&Details") : QString();
            WhenShown([&](TwwLookupDlg& window) {
                EXPECT_EQ(window.StatusHeader->Visible(), options.Contains(opShowStatusBar));
                if (window.StatusHeader->Visible()) {
                    // Panel 1 shows the record position; the test expects the first of four
                    // records.
                    EXPECT_EQ(window.StatusHeader->PanelText(1), "Rec # 1 of 4");
                }
                // Checks each text in the window at the current font; Close ends each of the eight
                // runs, four option sets at each of the two fonts.
                testing_env::ExpectTextsWhole(window);
                window.Close();
            });
            dialog.Execute();
        }
    });
}

// Under a real X server:  TAVORIN_SEARCH_DIALOG_SCREENSHOT=docs/search-dialog.png QT_QPA_PLATFORM=xcb xvfb-run -a
//   -s "-screen 0 1024x768x24" build/tests/controls/dialogs/test_controls_dialogs
//   --gtest_filter='*SearchDialog*Screenshot*'
TEST_F(SearchDialogTest, Screenshot) {
    const QString path = qEnvironmentVariable("TAVORIN_SEARCH_DIALOG_SCREENSHOT");
    // Ordinary runs leave the variable unset and the test returns at once.
    if (path.isEmpty()) return;
    dialog.Options = {opShowOKCancel, opShowSearchBy, opShowStatusBar};
    dialog.UserButton1Caption = QStringLiteral("&New");
    WhenShown([&](TwwLookupDlg& window) {
        Type(window, QStringLiteral("jo"));
        window.wwIncrementalSearch1->SearchTimerExpired();
        // Processes events for 300 ms so the search result is drawn before the window's screen
        // area is grabbed.
        QTest::qWait(300);
        const QPoint origin = window.mapToGlobal(QPoint(0, 0));
        EXPECT_TRUE(window.screen()->grabWindow(0, origin.x(), origin.y(), window.width(), window.height()).save(path));
        window.CancelBtn->click();
    });
    dialog.Execute();
}

}  // namespace
