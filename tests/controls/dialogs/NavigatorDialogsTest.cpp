// The navigator's dialog buttons: the dialog component found by class name, reused from its container or made
// and bound there, a dialog given by hand, and a dialog class the program does not have.
#include "NavigatorFixture.h"
#include "controls/dialogs/WwDialogClasses.h"
#include "controls/dialogs/WwFilterDialog.h"
#include "controls/dialogs/WwSearchDialog.h"
#include "controls/edit/WwLocateDlg.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/ModalRunner.h"

namespace {

using navigator_test::NavigatorFixture;

class NavigatorDialogs : public NavigatorFixture {
protected:
    void SetUp() override {
        NavigatorFixture::SetUp();
        navigator->SetBounds(8, 8, 200, 25);
        navigator->Buttons().AddDialogButtons();
        Show();
    }

    std::vector<TwwLocateDialog*> LocateDialogsOf(QObject* owner) const {
        std::vector<TwwLocateDialog*> found;
        for (QObject* child : owner->children())
            if (auto* dialog = dynamic_cast<TwwLocateDialog*>(child)) found.push_back(dialog);
        return found;
    }

    ui::ScopedScriptedRunner runner;
};

TEST_F(NavigatorDialogs, TheLocateButtonMakesItsDialogOnTheNavigatorOnceAndBindsIt) {
    TwwNavButton* locate = Button(nbsLocateDialog);
    ASSERT_NE(locate, nullptr);
    EXPECT_EQ(locate->Hint(), "Locate a specific record");
    EXPECT_TRUE(locate->isEnabled()) << "no dialog yet";
    TwwCustomDialog* created = nullptr;
    locate->OnAfterCreateDialog = [&](TwwCustomDialog* dialog) { created = dialog; };
    ClickButton(nbsLocateDialog);
    EXPECT_EQ(runner->Runs(), std::vector<QString>{"wwLocateDlg"});
    const std::vector<TwwLocateDialog*> dialogs = LocateDialogsOf(navigator);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(locate->Dialog(), dialogs[0]);
    EXPECT_EQ(created, dialogs[0]);
    EXPECT_EQ(dialogs[0]->DataSource(), &source);
    EXPECT_EQ(dialogs[0]->GetPrimaryDataSet(), &table);

    ClickButton(nbsLocateDialog);
    EXPECT_EQ(runner->Runs().size(), 2u);
    EXPECT_EQ(LocateDialogsOf(navigator).size(), 1u);

    // Gone with its container's child list, the dialog is forgotten; without a dataset its button is disabled.
    delete dialogs[0];
    EXPECT_EQ(locate->Dialog(), nullptr);
    ClickButton(nbsLocateDialog);
    ASSERT_NE(locate->Dialog(), nullptr);
    static_cast<TwwLocateDialog*>(locate->Dialog())->SetDataSource(nullptr);
    table.Next();
    EXPECT_FALSE(locate->isEnabled());
}

TEST_F(NavigatorDialogs, ADialogItsContainerAlreadyOwnsForTheDataSetIsUsed) {
    auto* other = new TwwLocateDialog(navigator);
    TDataSource otherSource;
    other->SetDataSource(&otherSource);
    auto* own = new TwwLocateDialog(navigator);
    own->SetDataSource(&source);
    ClickButton(nbsLocateDialog);
    EXPECT_EQ(Button(nbsLocateDialog)->Dialog(), own);
    EXPECT_EQ(LocateDialogsOf(navigator).size(), 2u);
}

TEST_F(NavigatorDialogs, ADialogGivenByHandSetsTheStyle) {
    TwwNavButton* button = navigator->Buttons().Add(nbsFirst);
    TwwLocateDialog dialog;
    dialog.SetDataSource(&source);
    button->SetDialog(&dialog);
    EXPECT_EQ(button->Style(), nbsLocateDialog);
    EXPECT_EQ(button->Hint(), "Locate a specific record");
    EXPECT_TRUE(button->isEnabled());
    button->Click();
    EXPECT_EQ(runner->Runs(), std::vector<QString>{"wwLocateDlg"});
    button->SetDialog(nullptr);
    EXPECT_EQ(button->Style(), nbsLocateDialog);
}

TEST_F(NavigatorDialogs, ADialogClassTheProgramLacksIsNamedInAMessage) {
    // The library has every dialog class: a program without one is stood in for by an entry without a factory.
    const controls::DialogClass recordView = *controls::FindDialogClass("TwwRecordViewDialog");
    controls::RegisterDialogClass("TwwRecordViewDialog", {});
    ClickButton(nbsRecordViewDialog);
    controls::RegisterDialogClass("TwwRecordViewDialog", recordView);
    EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{"Class TwwRecordViewDialog not found."});
    EXPECT_EQ(Button(nbsRecordViewDialog)->Dialog(), nullptr);
    EXPECT_TRUE(runner->Runs().empty());
}

TEST_F(NavigatorDialogs, TheFilterButtonMakesTheFilterDialogBoundToTheNavigatorsSource) {
    // The filter dialog would belong to the dataset; a dataset that owns no components leaves it to the navigator.
    runner->Answer(QStringLiteral("wwFilterDlg"), mrCancel);
    ClickButton(nbsFilterDialog);
    auto* dialog = dynamic_cast<TwwFilterDialog*>(Button(nbsFilterDialog)->Dialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->DataSource(), navigator->DataSource());
    EXPECT_EQ(runner->Runs(), std::vector<QString>{"wwFilterDlg"});
}

TEST_F(NavigatorDialogs, TheSearchDialogIsBoundByItsSearchTable) {
    runner->Answer(QStringLiteral("wwLookupDlg"), mrCancel);
    ClickButton(nbsSearchDialog);
    auto* dialog = dynamic_cast<TwwSearchDialog*>(Button(nbsSearchDialog)->Dialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parent(), navigator);
    EXPECT_EQ(dialog->SearchTable(), &table);
    EXPECT_EQ(runner->Runs(), std::vector<QString>{"wwLookupDlg"});
    EXPECT_EQ(controls::DialogClassName(*dialog), "TwwSearchDialog");
}

}  // namespace
