// The auto-search dialog: a panel per criterion laid out by its operator, the checks of OK, the show-all box, the
// list entry, the width it takes, pages for groups, and its texts at both fonts.
#include "platform/rtl/Messages.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lists.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Shape.h"
#include "reportengine/core/ppAutoSearchField.h"
#include "reportengine/core/ppProd.h"
#include "reportengine/dialogs/ppAutoSearchDialog.h"
#include "reportengine/dialogs/ppAutoSearchPanels.h"
#include "support/ScopedLocale.h"
#include "support/TextFit.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTabWidget>
#include <QTest>

using reportengine::EnginePtr;

namespace {

// Add builds criteria owned by fields_, and Open hands raw pointers to them to a fresh dialog.
// dialog_ is declared after fields_, so it is destroyed first, while the criteria it points to
// still exist.
class AutoSearchDialogTest : public ::testing::Test {
protected:
    // The returned criterion stays valid until fields_ is cleared.
    TppAutoSearchField* Add(const QString& alias, TppDataType type, TppSearchOperatorType op, const QString& expression,
                            bool mandatory = false) {
        auto* field = new TppAutoSearchField(nullptr);
        field->SetFieldName(alias);
        field->SetDataType(type);
        field->SetSearchOperator(op);
        field->SetSearchExpression(expression);
        field->SetMandatory(mandatory);
        fields_.emplace_back(field);
        return field;
    }
    // The dialog over the criteria, shown without a modal loop.
    TppAutoSearchDialogWindow& Open() {
        std::vector<TppAutoSearchField*> fields;
        for (auto& field : fields_) fields.push_back(field.get());
        // reset destroys any earlier dialog first. CreateControls runs after SetAutoSearchFields,
        // so the panels are built from these criteria.
        dialog_.reset(new TppAutoSearchDialog(nullptr));
        dialog_->SetAutoSearchFields(fields);
        dialog_->CreateControls();
        dialog_->Show();
        return *dialog_->FormWindow();
    }
    TppAutoSearchPanel& Panel(int index) { return *dialog_->FormWindow()->Notebook()->Panels().at(index); }
    template <class P>
    P& PanelAs(int index) {
        // A panel of another type makes dynamic_cast throw std::bad_cast, which fails the test
        // rather than misreading the panel.
        return dynamic_cast<P&>(Panel(index));
    }

    std::vector<EnginePtr<TppAutoSearchField>> fields_;
    EnginePtr<TppAutoSearchDialog> dialog_;
};

TEST_F(AutoSearchDialogTest, TwoCriteriaOfOneGroupStandOnOnePageAsOneSentenceAtEachFont) {
    // The body runs once per test font. fields_ is cleared and dialog_ reset on each pass, so
    // every pass builds the same two criteria and a new dialog.
    testing_env::AtEachTestFont([this] {
        fields_.clear();
        Add("Client", dtString, soEqual, "Smith");
        // The between expression is split at its comma into the two edits, and the true flag makes
        // this criterion required.
        Add("Date", dtDate, soBetween, "1/1/2005,1/31/2005", true);
        TppAutoSearchDialogWindow& window = Open();
        EXPECT_EQ(window.Notebook()->PageControl(), nullptr) << "one group: no tabs";
        EXPECT_EQ(window.Caption(), "Search");
        // The first panel opens the sentence and later ones continue it with "and the".
        EXPECT_EQ(Panel(0).SentenceLabel().Caption(), "Show all data where the");
        EXPECT_EQ(Panel(0).OperatorLabel().Caption(), "is equal to");
        EXPECT_EQ(Panel(1).SentenceLabel().Caption(), "and the");
        EXPECT_EQ(Panel(1).OperatorLabel().Caption(), "is between");
        auto& between = PanelAs<TppBetweenSearchPanel>(1);
        EXPECT_EQ(between.Edit().Text(), "1/1/2005");
        EXPECT_EQ(between.SecondEdit().Text(), "1/31/2005");
        EXPECT_GT(Panel(1).y(), Panel(0).y()) << "stacked";
        // The mandatory legend shows because the second criterion is required.
        EXPECT_TRUE(window.lblMandatory->isVisible());
        EXPECT_GE(window.ClientWidth(), 438);
        testing_env::ExpectTextsWhole(window);
        dialog_.reset();
    });
}

// A required criterion gets no show-all box. OK with an empty entry leaves the modal result short
// of mrOk and shows the panel's error. Once the entry is filled, OK succeeds, hides the error and
// writes the entry back to the criterion.
TEST_F(AutoSearchDialogTest, AnEmptyRequiredEntryKeepsTheDialogOpenWithItsMessage) {
    Add("Client", dtString, soEqual, "", true);
    TppAutoSearchDialogWindow& window = Open();
    EXPECT_FALSE(Panel(0).ShowAll().isVisible()) << "a required value cannot be left out";
    EXPECT_TRUE(Panel(0).MandatoryMark().isVisible());
    window.btnOK->Click();
    EXPECT_NE(window.ModalResult(), mrOk);
    EXPECT_TRUE(Panel(0).ErrorLabel().isVisible());
    EXPECT_EQ(Panel(0).ErrorLabel().Caption(), "Search value must be entered.");
    PanelAs<TppSimpleSearchPanel>(0).Edit().SetText("Smith");
    window.btnOK->Click();
    EXPECT_EQ(window.ModalResult(), mrOk);
    EXPECT_FALSE(Panel(0).ErrorLabel().isVisible());
    EXPECT_EQ(fields_[0]->SearchExpression(), "Smith") << "the criterion itself holds the entry";
}

// Deleting the whole entry checks show-all and disables the edit and the operator label. A click
// where the disabled edit lies undoes this.
TEST_F(AutoSearchDialogTest, EmptyingAnEntryShowsAllValuesAndAClickOnTheEntryTakesItBack) {
    Add("Client", dtString, soEqual, "Smith");
    Open();
    auto& panel = PanelAs<TppSimpleSearchPanel>(0);
    panel.Edit().SetFocus();
    panel.Edit().SelectAll();
    QTest::keyClick(&panel.Edit(), Qt::Key_Delete);
    EXPECT_TRUE(panel.ShowAll().Checked());
    EXPECT_FALSE(panel.Edit().isEnabled());
    EXPECT_FALSE(panel.OperatorLabel().isEnabled());
    // The click is sent to the panel at the edit's centre, since the edit itself is disabled.
    QTest::mouseClick(&panel, Qt::LeftButton, {}, panel.Edit().geometry().center());
    EXPECT_FALSE(panel.ShowAll().Checked());
    EXPECT_TRUE(panel.Edit().isEnabled());
    panel.Edit().SetText("Jones");
    // Validate writes the entry to the criterion and clears its show-all flag.
    ASSERT_TRUE(panel.Validate());
    EXPECT_EQ(fields_[0]->SearchExpression(), "Jones");
    EXPECT_FALSE(fields_[0]->ShowAllValues());
}

// An empty error means the entry is accepted. Booleans take several spellings, numbers take
// thousands separators, and dates are checked for real day and month values. An empty string
// passes until the criterion is required.
TEST(AutoSearchEntries, EachTypeChecksItsEntry) {
    EnginePtr<TppAutoSearchField> field(new TppAutoSearchField(nullptr));
    const struct {
        TppDataType type;
        const char* entry;
        const char* error;
    } cases[] = {
        {dtBoolean, "Y", ""},
        {dtBoolean, "yes", ""},
        {dtBoolean, "1", ""},
        {dtBoolean, "False", ""},
        {dtBoolean, "x", "Value must be either True or False."},
        {dtInteger, "1,234", ""},
        {dtInteger, "12a", "12a is not a valid number."},
        {dtCurrency, "1,234.50", ""},
        {dtDate, "1/31/2005", ""},
        {dtDate, "31/31/2005", "31/31/2005 is not a valid date."},
        {dtTime, "25:99", "25:99 is not a valid time."},
        {dtString, "anything", ""},
        {dtString, "", ""},
    };
    for (const auto& c : cases) {
        field->SetDataType(c.type);
        EXPECT_EQ(CheckAutoSearchEntry(c.entry, *field), QString(c.error)) << c.entry;
    }
    field->SetMandatory(true);
    EXPECT_EQ(CheckAutoSearchEntry("", *field), "Search value must be entered.");

    // What the program writes by the user's patterns passes, as the criterion's values read it.
    const testing_env::ScopedLocale formats(QLocale::c());
    const struct {
        TppDataType type;
        const char* entry;
        const char* error;
    } written[] = {
        {dtDate, "14 Dec 2026", ""},
        {dtDate, "14 dec 2026", ""},
        {dtDate, "14 Dex 2026", "14 Dex 2026 is not a valid date."},
        {dtDateTime, "14 Dec 2026 09:30:00", ""},
        {dtDateTime, "14 Dec 2026 29:30:00", "14 Dec 2026 29:30:00 is not a valid datetime."},
    };
    for (const auto& c : written) {
        field->SetDataType(c.type);
        EXPECT_EQ(CheckAutoSearchEntry(c.entry, *field), QString(c.error)) << c.entry;
    }
}

// The expression fills the list with Blue, and adding "BLUE" leaves the count at three, so the
// match ignores case. Removing Green keeps index 1, now on Red. Removing Red, the last item, moves
// to index 0, leaving only Blue.
TEST_F(AutoSearchDialogTest, AListTakesEachValueOnceAndARangeNeedsBothEnds) {
    Add("Room", dtString, soInList, "Blue");
    Add("Date", dtDate, soNotBetween, "1/1/2005,1/31/2005");
    Open();
    auto& list = PanelAs<TppInListSearchPanel>(0);
    EXPECT_EQ(list.OperatorLabel().Caption(), "matches one of the values in this list:");
    list.Edit().SetText("BLUE");
    list.AddClick();
    list.Edit().SetText("Green");
    list.AddClick();
    list.Edit().SetText("Red");
    list.AddClick();
    ASSERT_EQ(list.List().Items().Count(), 3) << "Blue is there in any case";
    list.List().SetItemIndex(1);
    list.RemoveClick();
    EXPECT_EQ(list.List().ItemIndex(), 1) << "the next item takes the place";
    list.RemoveClick();
    EXPECT_EQ(list.List().ItemIndex(), 0) << "the last went: the one before it";

    auto& range = PanelAs<TppBetweenSearchPanel>(1);
    // With only one end filled, the range is written as an empty expression.
    range.SecondEdit().SetText("");
    ASSERT_TRUE(dialog_->FormWindow()->Notebook()->Validate());
    EXPECT_EQ(fields_[0]->SearchExpression(), "Blue");
    EXPECT_EQ(fields_[1]->SearchExpression(), "") << "one end alone is no range";
}

// Four long in-list criteria push the width up to the cap of 1000. One blank-operator criterion
// needs no entry and is widened to the floor of 438. With nothing required, the mandatory legend
// stays hidden.
TEST_F(AutoSearchDialogTest, TheDialogIsAtMostAThousandAndAtLeast438Wide) {
    for (int i = 0; i < 4; ++i) Add(QString("A field with a rather long name %1").arg(i), dtString, soInList, "");
    EXPECT_EQ(Open().ClientWidth(), 1000);
    fields_.clear();
    Add("No", dtInteger, soBlank, "");
    TppAutoSearchDialogWindow& narrow = Open();
    EXPECT_EQ(narrow.ClientWidth(), 438);
    EXPECT_EQ(Panel(0).OperatorLabel().Caption(), "is blank.");
    EXPECT_FALSE(narrow.lblMandatory->isVisible());
    EXPECT_LT(narrow.ClientHeight(), 400) << "the dialog shrinks to its panels";
}

TEST_F(AutoSearchDialogTest, GroupsGetPagesInTabOrderAndPagesWithWrongEntriesABullet) {
    Add("Client", dtString, soEqual, "Smith");
    Add("Count", dtInteger, soEqual, "many");
    EnginePtr<TppAutoSearchGroups> groups(new TppAutoSearchGroups(nullptr));
    // The groups are given in reverse of their TabOrder, so the tab order below shows they are
    // sorted by TabOrder, not by insertion.
    for (const auto& [description, order, field] :
         {std::tuple{"Numbers", 2, fields_[1].get()}, std::tuple{"People", 1, fields_[0].get()}}) {
        auto* group = new TppAutoSearchGroup(nullptr);
        group->Description = description;
        group->TabOrder = order;
        group->AddField(field);
        group->SetParent(groups.get());
    }
    dialog_.reset(new TppAutoSearchDialog(nullptr));
    dialog_->SetAutoSearchGroups(groups.get());
    dialog_->CreateControls();
    dialog_->Show();
    TppAutoSearchNotebook& notebook = *dialog_->FormWindow()->Notebook();
    ASSERT_NE(notebook.PageControl(), nullptr);
    QTabWidget& pages = *notebook.PageControl();
    ASSERT_EQ(pages.count(), 2);
    EXPECT_EQ(pages.tabText(0), "People");
    EXPECT_EQ(pages.tabText(1), "Numbers");
    EXPECT_EQ(notebook.TabMenu(), nullptr) << "tabs move only while a report is designed";
    // "many" fails the integer check on the second page. Validate still returns false, and only
    // that page's tab gets the bullet icon.
    EXPECT_FALSE(notebook.Validate());
    EXPECT_TRUE(pages.tabIcon(0).isNull());
    EXPECT_FALSE(pages.tabIcon(1).isNull());
    EXPECT_EQ(notebook.Panels().at(1)->ErrorLabel().Caption(), "many is not a valid number.");
    // Moving the active first page one place right puts People second, and the groups' TabOrder
    // values are updated to match.
    notebook.MoveActiveTab(1);
    EXPECT_EQ(pages.tabText(1), "People");
    EXPECT_EQ(dialog_->GetAutoSearchGroups()->GetGroup(1)->TabOrder, 1);
    testing_env::ExpectTextsWhole(*dialog_->FormWindow());

    // While its report is designed, the pages offer to move their tabs.
    EnginePtr<TppProducer> report(new TppProducer(nullptr));
    // With the report in the edited design state, the notebook builds a tab menu of two items.
    report->AddDesignState(reportengine::kDesignEdited);
    dialog_.reset(new TppAutoSearchDialog(nullptr));
    dialog_->SetReport(report.get());
    dialog_->SetAutoSearchGroups(groups.get());
    dialog_->CreateControls();
    TPopupMenu* menu = dialog_->FormWindow()->Notebook()->TabMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->Items()->Count(), 2);
    EXPECT_EQ(menu->Items()->Items(0)->Caption(), "Move Tab &Left");
    // OnPopup sets which items are enabled by the active tab's position. It is called by hand
    // because no menu is shown here, and the check skips an empty handler.
    if (menu->OnPopup) menu->OnPopup(menu);
    EXPECT_FALSE(menu->Items()->Items(0)->Enabled()) << "the first tab cannot move left";
    EXPECT_TRUE(menu->Items()->Items(1)->Enabled());
    menu->Items()->Items(1)->Click();
    EXPECT_EQ(dialog_->FormWindow()->Notebook()->PageControl()->tabText(1), "People");
    dialog_.reset();
}

// After activation and processing events, the first panel's edit has the focus with its whole text
// selected, ready to be typed over.
TEST_F(AutoSearchDialogTest, TheFirstEntryHasTheFocusWithItsTextSelected) {
    Add("Client", dtString, soEqual, "Smith");
    Add("Room", dtString, soEqual, "Blue");
    TppAutoSearchDialogWindow& window = Open();
    window.activateWindow();
    QApplication::processEvents();
    auto& first = PanelAs<TppSimpleSearchPanel>(0);
    EXPECT_TRUE(first.Edit().hasFocus());
    EXPECT_EQ(first.Edit().SelText(), "Smith");
}

}  // namespace
