// The filter dialog's window over a real table: invalid values keep the focus, the searched tab, criteria
// stored and removed, the value combo of OnSelectField, OK applying the search, the summary rows, and its
// texts at both test fonts.
#include "DesktopTableFixture.h"

#include "controls/dialogs/WwDialogClasses.h"
#include "controls/dialogs/WwFilterDlg.h"
#include "controls/dialogs/WwTable.h"
#include "controls/edit/WwDBComboBox.h"
#include "controls/edit/WwDBEdit.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Lists.h"
#include "platform/ui/ModalRunner.h"
#include "support/TextFit.h"

#include <QScreen>
#include <QTest>

namespace {

using dialogs_test::DesktopTableTest;

// Each test runs the filter dialog over the fixture's opened table: SetUp opens the table first,
// then hooks it to the data source, then gives that source to the dialog, so the dialog sees an
// open dataset with fields.
class FilterWindow : public DesktopTableTest {
protected:
    void SetUp() override {
        DesktopTableTest::SetUp();
        OpenTable(table);
        source.SetDataSet(&table);
        dialog.SetDataSource(&source);
    }

    // Registers the action that runs once the modal window named wwFilterDlg is shown; the next
    // dialog.Execute() shows it, runs the action, and returns when the action clicks OK or Cancel.
    void WhenShown(std::function<void(TwwFilterDlg&)> action) {
        runner_->OnShown<TwwFilterDlg>(QStringLiteral("wwFilterDlg"), std::move(action));
    }

    // FilterValueEdit is reached through a cast to TEdit so its text can be set as if typed.
    static void Type(TwwFilterDlg& window, const QString& text) {
        static_cast<TEdit*>(window.FilterValueEdit)->SetText(text);
    }

    TwwTable table;
    TDataSource source;
    TwwFilterDialog dialog;
    // The scripted runner stands in for modal loops for the fixture's lifetime, so no test blocks
    // on a real event loop.
    ui::ScopedScriptedRunner runner_;
};

TEST_F(FilterWindow, AValueIsStoredWhenAnotherFieldIsChosenAndOKFiltersTheTable) {
    WhenShown([&](TwwFilterDlg& window) {
        // With no criteria yet, the window opens on the first field, OrderId; choosing a text
        // field shows the value page with match at start checked.
        EXPECT_EQ(window.Caption(), "Super Search");
        EXPECT_EQ(window.CurrentField(), "OrderId");
        window.SelectField("Name");
        EXPECT_EQ(window.SelectNotebook->ActivePage(), window.TabSheet1);
        EXPECT_TRUE(window.MatchStartBtn->Checked());
        Type(window, "sm");
        EXPECT_TRUE(window.OKButton->Enabled());
        // Moving to another field stores the typed value, so one criterion for Name with "sm" and
        // match start exists before OK.
        window.SelectField("City");
        ASSERT_EQ(window.Criteria().size(), 1u);
        EXPECT_EQ(window.Criteria()[0].FieldName, "Name");
        EXPECT_EQ(window.Criteria()[0].FilterValue, "sm");
        EXPECT_EQ(window.Criteria()[0].MatchType, fdMatchStart);
        // A numeric field offers its range page.
        window.SelectField("Amount");
        EXPECT_EQ(window.SelectNotebook->ActivePage(), window.TabSheet2);
        window.MinValueEdit->SetText("100");
        window.OKButton->click();
    });
    EXPECT_TRUE(dialog.Execute());
    // Execute returns true after OK, and the two criteria come back in FieldInfo in the order
    // entered. The table keeps only rows whose Name starts with "sm" and whose Amount is at least
    // 100, so two Smith rows remain.
    ASSERT_EQ(dialog.FieldInfo.size(), 2u);
    EXPECT_EQ(dialog.FieldInfo[1].MatchType, fdMatchRange);
    EXPECT_EQ(table.RecordCount(), 2);
    for (table.First(); !table.Eof(); table.Next()) EXPECT_EQ(table.FieldByName("Name").AsString(), "Smith");

    // The next search starts from the criteria, on the searched tab.
    WhenShown([&](TwwFilterDlg& window) {
        // A second Execute reopens on the searched tab (page 1), listing the two stored criteria
        // and the last chosen field with its saved minimum. Choosing Name again shows its stored
        // text "sm".
        EXPECT_EQ(window.FieldTabSet->ActivePageIndex(), 1);
        EXPECT_EQ(window.FieldsListBox->Items().Count(), 2);
        EXPECT_EQ(window.CurrentField(), "Amount");
        EXPECT_EQ(window.MinValueEdit->Text(), "100");
        window.SelectField("Name");
        EXPECT_EQ(static_cast<TEdit*>(window.FilterValueEdit)->Text(), "sm");
        window.CancelButton->click();
    });
    // Cancel makes Execute return false and leaves the filter from the first run, so two rows
    // remain.
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(table.RecordCount(), 2);
}

TEST_F(FilterWindow, AnInvalidNumberKeepsTheFieldAndTheSearchedTabNeedsCriteria) {
    WhenShown([&](TwwFilterDlg& window) {
        window.SelectField("Qty");
        window.SelectNotebook->SetActivePage(window.TabSheet1);
        // Qty refuses text that is not whole numbers joined by "or": neither value lets the field
        // change, and the value page stays active. "3 or null" is accepted.
        for (const QString text : {"12 or abc", "1.5"}) {
            Type(window, text);
            window.SelectField("Name");
            EXPECT_EQ(window.CurrentField(), "Qty") << text.toStdString();
            EXPECT_EQ(window.SelectNotebook->ActivePage(), window.TabSheet1);
        }
        Type(window, "3 or null");
        window.SelectField("Name");
        EXPECT_EQ(window.CurrentField(), "Name");

        // Emptying the value of a searched field removes its criterion.
        window.SelectField("Qty");
        Type(window, "");
        window.SelectField("Name");
        EXPECT_TRUE(window.Criteria().empty());
        // With every criterion removed, switching to the searched tab (index 1) is refused, and
        // the one warning collected by the test environment is shown instead.
        EXPECT_FALSE(window.FieldTabSetChanging(1));
        window.CancelButton->click();
    });
    dialog.Execute();
    EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{"You have not selected any search criteria"});
}

TEST_F(FilterWindow, DeleteOnTheSearchedTabRemovesACriterion) {
    // FieldInfo is preset so the window opens with two criteria and the first, Name, current.
    dialog.FieldInfo = {{"Name", "Name", fdMatchExact, "Smith"}, {"City", "City", fdMatchStart, "P"}};
    WhenShown([&](TwwFilterDlg& window) {
        EXPECT_EQ(window.CurrentField(), "Name");
        window.FieldsListBox->setFocus();
        // Delete is sent through the form's key handler while the field list has the focus. It
        // drops the current criterion, and City becomes current.
        Word key = VK_DELETE;
        window.FormKeyDown(key, {});
        EXPECT_EQ(window.Criteria().size(), 1u);
        EXPECT_EQ(window.FieldsListBox->Items().Count(), 1);
        EXPECT_EQ(window.CurrentField(), "City");
        window.OKButton->click();
    });
    EXPECT_TRUE(dialog.Execute());
    // Only the City criterion (starts with "P") is applied on OK, leaving two rows.
    EXPECT_EQ(table.RecordCount(), 2);
}

TEST_F(FilterWindow, AComboOfValuesGivesWayToTheEditForPartialMatchAnywhere) {
    dialog.Options.Include(fdShowNonMatching);
    // The handler fills values only for State, so only that field gets a combo of choices in place
    // of the edit.
    dialog.OnSelectField = [](QObject*, const QString& field, QString&, TStrings& values) {
        if (field == "State") values.SetStrings({"CA", "NY", "TX"});
    };
    WhenShown([&](TwwFilterDlg& window) {
        window.SelectField("State");
        window.SelectNotebook->SetActivePage(window.TabSheet1);
        EXPECT_FALSE(window.FilterValueCombo->isHidden());
        EXPECT_TRUE(window.FilterValueEdit->isHidden());
        // Partial match anywhere brings back the free edit, because a fixed list of values would
        // not suit a substring.
        window.MatchAnyBtn->click();
        EXPECT_TRUE(window.FilterValueCombo->isHidden());
        EXPECT_FALSE(window.FilterValueEdit->isHidden());
        Type(window, "A");
        window.Nonmatching->SetChecked(true);
        window.OKButton->click();
    });
    EXPECT_TRUE(dialog.Execute());
    QStringList states;
    for (table.First(); !table.Eof(); table.Next()) states << table.FieldByName("State").AsString();
    // With Nonmatching checked, the rows whose State contains "A" are dropped, so only NY and TX
    // remain, in table order.
    EXPECT_EQ(states, (QStringList{"NY", "TX"}));
}

TEST_F(FilterWindow, TheSummaryListsEachCriterion) {
    // Setting the OR word to "or" makes the summary wrap State's "ca or ny" in parentheses. The
    // criterion whose last flag is set shows NOT before its value. A range joins its bounds as
    // ">=10, <=20", and fdMatchNone leaves the match and value columns empty.
    dialog.FieldOperators.SetOrChar("or");
    const std::vector<TwwFieldInfo> criteria = {
        {"Name", "Name", fdMatchExact, "Smith", {}, {}, false, true},
        {"State", "State", fdMatchStart, "ca or ny"},
        {"Amount", "Amount", fdMatchRange, {}, "10", "20"},
        {"City", "City", fdMatchNone},
    };
    EXPECT_EQ(FilterSummaryRows(dialog, criteria),
              (std::vector<QStringList>{{"Name", "Exact Match", "NOT Smith"},
                                        {"State", "Partial Match at Beginning", "(ca or ny)"},
                                        {"Amount", "By Range", ">=10, <=20"},
                                        {"City", "", ""}}));
    // The summary view is a modal window of its own. It is answered with OK, and the runner
    // records that it ran exactly once.
    runner_->Answer(QStringLiteral("wwFilterDialogView"), mrOk);
    dialog.ShowSummary(criteria);
    EXPECT_EQ(runner_->Runs(), std::vector<QString>{"wwFilterDialogView"});
}

// Without OK and Cancel the window is narrower by the OK button's width and 8, and their panel stays as a
// 10-pixel margin at its right edge.
TEST_F(FilterWindow, WithoutOkAndCancelTheWindowNarrowsByTheButtonsWidthAnd8) {
    int withButtons = 0;
    // The first pass, with buttons, records the client width that the second pass, without
    // buttons, is compared against.
    for (const bool buttons : {true, false}) {
        if (!buttons) dialog.Options.Exclude(fdShowOKCancel);
        WhenShown([&](TwwFilterDlg& window) {
            EXPECT_EQ(window.OKButton->isVisible(), buttons);
            // In both passes the OK/Cancel panel ends at the window's right edge.
            EXPECT_EQ(window.OKCancelPanel->Left() + window.OKCancelPanel->Width(), window.ClientWidth());
            if (buttons) {
                withButtons = window.ClientWidth();
                EXPECT_LE(window.OKButton->Left() + window.OKButton->Width(), window.OKCancelPanel->Width());
            } else {
                EXPECT_EQ(window.ClientWidth(), withButtons - (window.OKButton->Width() + 8));
                EXPECT_EQ(window.OKCancelPanel->Width(), 10);
            }
            window.CancelButton->click();
        });
        dialog.Execute();
    }
}

TEST_F(FilterWindow, TheNavigatorFindsTheDialogByItsClassName) {
    // The lookup takes the class name in lower case, while DialogClassName gives it back in its
    // declared case.
    const controls::DialogClass* found = controls::FindDialogClass("twwfilterdialog");
    ASSERT_NE(found, nullptr);
    std::unique_ptr<TwwCustomDialog> made(found->create(nullptr));
    EXPECT_NE(dynamic_cast<TwwFilterDialog*>(made.get()), nullptr);
    EXPECT_EQ(controls::DialogClassName(*made), "TwwFilterDialog");
}

TEST_F(FilterWindow, TextsAreWholeAtEachFont) {
    testing_env::AtEachTestFont([&] {
        // Three option sets are checked: the dialog's defaults, a set without OK/Cancel, and one
        // with most options shown. Each is checked on both a text field's value page and a date
        // field's range page.
        for (const TwwFilterDialogOptions options :
             {dialog.Options, TwwFilterDialogOptions{fdShowNonMatching, fdShowCaseSensitive, fdShowValueRangeTab},
              TwwFilterDialogOptions{fdShowNonMatching, fdShowOKCancel, fdShowViewSummary, fdShowFieldOrder,
                                     fdShowValueRangeTab, fdShowCaseSensitive}}) {
            dialog.Options = options;
            WhenShown([&](TwwFilterDlg& window) {
                window.SelectField("Name");
                window.SelectNotebook->SetActivePage(window.TabSheet1);
                testing_env::ExpectTextsWhole(window);
                window.SelectField("Placed");
                window.SelectNotebook->SetActivePage(window.TabSheet2);
                testing_env::ExpectTextsWhole(window);
                window.CancelButton->click();
            });
            dialog.Execute();
        }
        // The summary view is built directly, with no owner, because only its texts are checked.
        TwwFilterDialogView view(nullptr);
        testing_env::ExpectTextsWhole(view);
    });
}

// Under a real X server:  TAVORIN_FILTER_SCREENSHOT=docs/filter-dialog.png QT_QPA_PLATFORM=xcb xvfb-run -a
//   -s "-screen 0 800x600x24" build/tests/controls/dialogs/test_controls_dialogs
//   --gtest_filter='*FilterWindow.Screenshot*'
TEST_F(FilterWindow, Screenshot) {
    const QString path = qEnvironmentVariable("TAVORIN_FILTER_SCREENSHOT");
    // Without the environment variable the test does nothing, so normal runs skip the screenshot.
    if (path.isEmpty()) return;
    dialog.Options.Include(fdShowNonMatching);
    dialog.FieldInfo = {{"Name", "Name", fdMatchStart, "sm or jo"}, {"Amount", "Amount", fdMatchRange, {}, "50", ""}};
    WhenShown([&](TwwFilterDlg& window) {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The extra 200 ms lets the exposed window finish painting before the grab.
        QTest::qWait(200);
        const QPoint origin = window.mapToGlobal(QPoint(0, 0));
        // The grab is taken from the screen at the window's global origin so the frame-less client
        // area matches the window's size.
        EXPECT_TRUE(window.screen()->grabWindow(0, origin.x(), origin.y(), window.width(), window.height()).save(path));
        window.CancelButton->click();
    });
    dialog.Execute();
}

}  // namespace
