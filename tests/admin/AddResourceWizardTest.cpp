// The add-resource wizard over a real file: the name check, the features and groups pages, the rows written in
// one transaction and the main window told of the new resource.
#include "AdminFixture.h"

#include "admin/AddResourcePages.h"
#include "admin/AddResourceWizard.h"
#include "data/module/SQLDataModule.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Lists.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace admin_test;
using data_test::DbPath;

namespace {

// Object names of the four pages, as the scripted runner records each run and as OnPage matches a
// page to its action.
const QString kName = QStringLiteral("AddResourceWizardForm");
const QString kFeatures = QStringLiteral("AddResourceFeaturesWizardForm");
const QString kGroups = QStringLiteral("AddResourceGroupsWizardForm");
const QString kDone = QStringLiteral("AddResourceCompletedWizardForm");

// Each item with its check mark in front, for example "[x] Middle", so one comparison checks both
// order and checks.
QStringList Items(const TCheckListBox& list) {
    QStringList items;
    for (int i = 0; i < list.Count(); ++i)
        items << (list.Checked(i) ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) + list.Items()[i];
    return items;
}

}  // namespace

class AddResourceWizard : public AdminTest {
protected:
    // Each test creates a new file here in SetUp.
    QString path = DbPath(QStringLiteral("resources.tvd"));

    void SetUp() override { OpenNewDatabase(path); }

    // Runs on the data module's own connection, to seed rows before the wizard runs.
    void Execute(const QString& jetSql) { data.ADOConnection.Execute(jetSql); }

    // Reads through a separate plain connection on the file, so the checks see what was stored in
    // the file rather than the data module's open tables.
    QStringList Rows(const QString& jetSql) { return AdminTest::Rows(path, jetSql); }

    // The page actions must be registered with OnPage before this call; each one runs when the
    // runner shows that page.
    void Run() { TAddResourceWizard(data, *sqlData, MainWindow()).Execute(); }

    void TypeName(const QString& name, const QString& description = {}, const QString& notes = {}) {
        OnPage<TAddResourceWizardForm>(kName, [=](auto& p) {
            // With the name still empty, Next starts disabled; the first page has no visible Prev.
            EXPECT_FALSE(p.NextButton->Enabled());
            EXPECT_FALSE(p.PrevButton->isVisible());
            p.ResourceName->SetText(name);
            p.ResourceDesc->SetText(description);
            p.ResourceNotes->SetText(notes);
            p.NextButton->Click();
        });
    }
};

TEST_F(AddResourceWizard, ResourceWithoutFeaturesOrGroupsIsOneRowWithTheDefaults) {
    data.GlobalTable.Edit();
    // The global BookingRestrictDaysAhead is set to 120 first, so the new row shows it taking that
    // value as its default.
    data.GlobalTable.FieldByName(QStringLiteral("BookingRestrictDaysAhead")).SetAsInteger(120);
    data.GlobalTable.Post();
    TypeName(QStringLiteral("Room 9"));
    OnPage<TAddResourceFeaturesWizardForm>(kFeatures, [](auto& p) { p.NextButton->Click(); });
    OnPage<TAddResourceGroupsWizardForm>(kGroups, [](auto& p) {
        // The groups page is the last one before writing, so its Next reads "Create Now".
        EXPECT_EQ(p.NextButton->Caption(), QStringLiteral("Create Now"));
        p.NextButton->Click();
    });
    OnPage<TAddResourceCompletedWizardForm>(kDone, [](auto& p) { p.CancelButton->Click(); });
    Run();

    EXPECT_EQ(runner->Runs(), (std::vector<QString>{kName, kFeatures, kGroups, kDone}));
    // A plain creation shows no message.
    EXPECT_TRUE(Shown().empty());
    const QStringList rows =
        Rows(QStringLiteral("select ResourceId, ResourceName, Description, Notes, MaxBookDaysRestrict, MaxBookDays, "
                            "BookingRestrictMode, BookingRestrictDaysAhead, BookingRestrictUntilDate, "
                            "OnlyAllowManagersWrite from Resources"));
    ASSERT_EQ(rows.size(), 1);
    // The id is generated, so it is read from the row and then used to check the ResourceAdded
    // call.
    const QString id = rows[0].section(u'|', 0, 0);
    // Empty description and notes, MaxBookDaysRestrict 0, MaxBookDays 0, BookingRestrictMode 1,
    // the global 120 days ahead, no until date, managers-only writing off.
    EXPECT_EQ(rows[0].section(u'|', 1), QStringLiteral("Room 9|||0|0|1|120|<null>|0"));
    EXPECT_EQ(calls, (std::vector<QString>{"ResourceAdded " + id, "UpdateCommandStates"}));
    // With nothing checked on either page, neither link table gets a row.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from ResourceFeatures")), QStringList{"0"});
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from ResourceGroups")), QStringList{"0"});
    // The data module's resource tables see it.
    EXPECT_TRUE(data.ResourceShadowTable.Locate(QStringLiteral("ResourceName"), QStringLiteral("Room 9")));
}

// The name check ignores case: "ROOM 9" matches the stored "Room 9". Next then leaves ModalResult
// at mrNone, so the page stays open. The refusal names the typed spelling.
TEST_F(AddResourceWizard, ExistingNameInOtherCaseKeepsTheFirstPage) {
    Execute(QStringLiteral("insert into Resources (ResourceName, MaxBookDays) values ('Room 9', 0)"));
    OnPage<TAddResourceWizardForm>(kName, [](auto& p) {
        p.ResourceName->SetText(QStringLiteral("ROOM 9"));
        p.NextButton->Click();
        EXPECT_EQ(p.ModalResult(), mrNone);
        p.CancelButton->Click();
    });
    Run();
    EXPECT_EQ(Shown(), std::vector<QString>{QStringLiteral("Resource \"ROOM 9\" already exists.")});
    EXPECT_EQ(runner->Runs(), std::vector<QString>{kName});
    EXPECT_EQ(Rows(QStringLiteral("select ResourceName from Resources")), QStringList{"Room 9"});
    // The command states are updated even when the wizard is cancelled without creating anything.
    EXPECT_EQ(calls, std::vector<QString>{"UpdateCommandStates"});
}

// Double quotes and a trailing apostrophe go into names, notes, a new feature and a new group.
// Each must come back unchanged, the feature both in Features and linked in ResourceFeatures.
TEST_F(AddResourceWizard, TextsWithDoubleQuotesAreStoredAsTyped) {
    TypeName(QStringLiteral("The \"Big\" Room"), QStringLiteral("Seats 40 \"theatre\""),
             QStringLiteral("Key at \"desk\"; ask'"));
    OnPage<TAddResourceFeaturesWizardForm>(kFeatures, [](auto& p) {
        // The queued answer is what the new-feature input box returns when NewFeatureButton opens
        // it.
        testing_env::Messages().QueueAnswer(mrOk, QStringLiteral("3\" screen"));
        p.NewFeatureButton->Click();
        p.NextButton->Click();
    });
    OnPage<TAddResourceGroupsWizardForm>(kGroups, [](auto& p) {
        testing_env::Messages().QueueAnswer(mrOk, QStringLiteral("\"A\" wing"));
        p.NewGroupButton->Click();
        p.NextButton->Click();
    });
    OnPage<TAddResourceCompletedWizardForm>(kDone, [](auto& p) { p.CancelButton->Click(); });
    Run();
    EXPECT_EQ(Rows(QStringLiteral("select ResourceName, Description, Notes from Resources")),
              QStringList{"The \"Big\" Room|Seats 40 \"theatre\"|Key at \"desk\"; ask'"});
    EXPECT_EQ(Rows(QStringLiteral("select Feature from ResourceFeatures")), QStringList{"3\" screen"});
    EXPECT_EQ(Rows(QStringLiteral("select GroupName from ResourceGroups")), QStringList{"\"A\" wing"});
    EXPECT_EQ(Rows(QStringLiteral("select Feature from Features")), QStringList{"3\" screen"});
}

// A new feature is the listed one when it differs only in case, in Turkish capitals too.
TEST_F(AddResourceWizard, ANewFeatureInTurkishCapitalsOfAListedOneIsRefused) {
    // The stored feature begins with a dotted capital I.
    Execute(QStringLiteral("insert into Features (Feature) values ('İnternet')"));
    TypeName(QStringLiteral("Room 1"));
    OnPage<TAddResourceFeaturesWizardForm>(kFeatures, [](auto& p) {
        auto& messages = testing_env::Messages();
        // The dotless lower-case spelling and the plain capitals must both match it; each is
        // refused, and the list keeps its single unchecked entry.
        for (const QString& typed : {QStringLiteral("INTERNET"), QStringLiteral("ınternet")}) {
            messages.QueueAnswer(mrOk, typed);
            p.NewFeatureButton->Click();
            EXPECT_EQ(messages.Texts().back(), QStringLiteral("Feature ") + typed + QStringLiteral(" already exists."));
        }
        EXPECT_EQ(Items(*p.FeaturesCheckList), QStringList{"[ ] İnternet"});
        p.CancelButton->Click();
    });
    Run();
    // Neither refused spelling was added to the table.
    EXPECT_EQ(Rows(QStringLiteral("select Feature from Features")), QStringList{"İnternet"});
}

TEST_F(AddResourceWizard, NewNamesStayCheckedBackAndForthAndCreateAnotherStartsEmpty) {
    // Seeds one feature and two groups so the pages list existing names next to new ones.
    Execute(QStringLiteral("insert into Features (Feature) values ('Projector')"));
    Execute(QStringLiteral("insert into Groups (GroupName) values ('North')"));
    Execute(QStringLiteral("insert into Groups (GroupName) values ('South')"));
    TypeName(QStringLiteral("Room 1"), QStringLiteral("First"));
    OnPage<TAddResourceFeaturesWizardForm>(kFeatures, [](auto& p) {
        EXPECT_EQ(Items(*p.FeaturesCheckList), QStringList{"[ ] Projector"});
        auto& messages = testing_env::Messages();
        messages.QueueAnswer(mrOk, QStringLiteral("Whiteboard"));
        p.NewFeatureButton->Click();
        messages.QueueAnswer(mrOk, QStringLiteral("projector"));
        p.NewFeatureButton->Click();
        messages.QueueAnswer(mrOk, QStringLiteral("Flip chart"));
        p.NewFeatureButton->Click();
        // A blank name is passed over with no message and no item. The expected texts below hold
        // four prompts and only the "projector" refusal.
        messages.QueueAnswer(mrOk, QStringLiteral("  "));
        p.NewFeatureButton->Click();
        const QString prompt = QStringLiteral("Enter the name of the new feature");
        EXPECT_EQ(messages.Texts(),
                  (std::vector<QString>{prompt, prompt, "Feature projector already exists.", prompt, prompt}));
        // Item 0 is Projector and item 2 is Flip chart; new features come in checked, after the
        // listed ones.
        p.FeaturesCheckList->SetChecked(0, true);
        p.FeaturesCheckList->SetChecked(2, false);  // made, then not wanted: made all the same
        p.NextButton->Click();
    });
    OnPage<TAddResourceGroupsWizardForm>(kGroups, [](auto& p) {
        testing_env::Messages().QueueAnswer(mrOk, QStringLiteral("Middle"));
        p.NewGroupButton->Click();
        // A new group is listed checked, next to the unchecked existing ones.
        EXPECT_EQ(Items(*p.GroupsCheckList), (QStringList{"[x] Middle", "[ ] North", "[ ] South"}));
        p.GroupsCheckList->SetChecked(2, true);
        p.PrevButton->Click();
    });
    OnPage<TAddResourceFeaturesWizardForm>(kFeatures, [](auto& p) {
        // Still as left: this page is filled only on the way forward.
        EXPECT_EQ(Items(*p.FeaturesCheckList), (QStringList{"[x] Projector", "[x] Whiteboard", "[ ] Flip chart"}));
        p.PrevButton->Click();
    });
    OnPage<TAddResourceWizardForm>(kName, [](auto& p) {
        EXPECT_EQ(p.ResourceName->Text(), QStringLiteral("Room 1"));
        p.NextButton->Click();
    });
    OnPage<TAddResourceFeaturesWizardForm>(kFeatures, [](auto& p) {
        // Going forward from the name page fills the page again: the earlier check on Projector is
        // lost, and the new features are checked again.
        EXPECT_EQ(Items(*p.FeaturesCheckList), (QStringList{"[ ] Projector", "[x] Whiteboard", "[x] Flip chart"}));
        p.FeaturesCheckList->SetChecked(2, false);
        p.NextButton->Click();
    });
    OnPage<TAddResourceGroupsWizardForm>(kGroups, [](auto& p) {
        // The groups page is filled again too, so the South check from before is gone until set
        // again below.
        EXPECT_EQ(Items(*p.GroupsCheckList), (QStringList{"[x] Middle", "[ ] North", "[ ] South"}));
        p.GroupsCheckList->SetChecked(2, true);
        p.NextButton->Click();
    });
    // Next on the completed page creates the rows and starts another resource, with the name page
    // cleared.
    OnPage<TAddResourceCompletedWizardForm>(kDone, [](auto& p) { p.NextButton->Click(); });
    OnPage<TAddResourceWizardForm>(kName, [](auto& p) {
        EXPECT_EQ(p.ResourceName->Text(), QString());
        EXPECT_EQ(p.ResourceDesc->Text(), QString());
        p.ResourceName->SetText(QStringLiteral("Room 2"));
        p.NextButton->Click();
    });
    OnPage<TAddResourceFeaturesWizardForm>(kFeatures, [](auto& p) {
        // For the second resource every feature comes from the table, unchecked and in sorted
        // order.
        EXPECT_EQ(Items(*p.FeaturesCheckList), (QStringList{"[ ] Flip chart", "[ ] Projector", "[ ] Whiteboard"}));
        p.NextButton->Click();
    });
    OnPage<TAddResourceGroupsWizardForm>(kGroups, [](auto& p) {
        EXPECT_EQ(Items(*p.GroupsCheckList), (QStringList{"[ ] Middle", "[ ] North", "[ ] South"}));
        // Cancelling here leaves Room 2 unwritten.
        p.CancelButton->Click();
    });
    Run();

    EXPECT_EQ(Rows(QStringLiteral("select ResourceName from Resources")), QStringList{"Room 1"});
    // Flip chart was created in Features even though it was unchecked at the end.
    EXPECT_EQ(Rows(QStringLiteral("select Feature from Features order by Feature")),
              (QStringList{"Flip chart", "Projector", "Whiteboard"}));
    // Only the features and groups checked on the last forward pass are linked to Room 1.
    EXPECT_EQ(Rows(QStringLiteral("select Feature from ResourceFeatures order by Feature")), QStringList{"Whiteboard"});
    EXPECT_EQ(Rows(QStringLiteral("select GroupName from ResourceGroups order by GroupName")),
              (QStringList{"Middle", "South"}));
}

TEST_F(AddResourceWizard, AFailureAfterTheResourceRowStoresNothing) {
    TypeName(QStringLiteral("Room 5"));
    OnPage<TAddResourceFeaturesWizardForm>(kFeatures, [](auto& p) { p.NextButton->Click(); });
    OnPage<TAddResourceGroupsWizardForm>(kGroups, [](auto& p) {
        // Longer than a group name may be.
        testing_env::Messages().QueueAnswer(mrOk, QString(26, u'g'));
        p.NewGroupButton->Click();
        p.NextButton->Click();
    });
    // After the failed write the wizard shows the groups page again, and this action cancels it.
    OnPage<TAddResourceGroupsWizardForm>(kGroups, [](auto& p) { p.CancelButton->Click(); });
    Run();
    EXPECT_EQ(runner->Runs(), (std::vector<QString>{kName, kFeatures, kGroups, kGroups}));
    // The first text is the new group's prompt; the second is the database's error for the
    // too-long value.
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[1], QStringLiteral("The field is too small to accept the amount of data you attempted to add. "
                                         "Try inserting or pasting less data."));
    // The resource row and the new group were written in one transaction, so the failure leaves no
    // row in either table.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from Resources")), QStringList{"0"});
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from Groups")), QStringList{"0"});
    // No ResourceAdded call, since nothing was created.
    EXPECT_EQ(calls, std::vector<QString>{"UpdateCommandStates"});
}
