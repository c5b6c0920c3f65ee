// The main window over real database files: the closed and open states, the resource tree, the commands'
// states, the recent files, the administrator login, a read-only file and the layout at both test fonts.
#include "app/main/MainForm.h"
#include "app/main/ProgramRun.h"
#include "app/main/RecordingBookingWindow.h"
#include "core/util/DvRegistry.h"
#include "core/util/VersionHistory.h"
#include "data/module/DataModule.h"
#include "data/support/BookingDatabaseFixture.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/FaultInjection.h"
#include "platform/sql/Connection.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Splitter.h"
#include "platform/ui/ToolBar.h"
#include "support/OrdinaryUser.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"
#include "util/DvCheckUpdates.h"
#include "util/DvMru.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <optional>

namespace {

// Registry key under which the tests seed and read the program's settings: the recent database,
// the resource panel's width, the window's place and size, and the Updates subkey for the start-up
// check.
const QString kTavorin7 = QStringLiteral("\\Software\\Dulvex\\Tavorin\\7.0");

// Every command of the window, by the items the Part's table names, and when each may run: none, a database
// (C), write access (W), resources (R), administrator mode (A), a grid view (V).
struct CommandRule {
    // Name passed to form->Item and form->SetCommand; every name here must exist on the form,
    // since Mismatches dereferences the item without a null check.
    const char* item;
    // One of ' ', 'C', 'W', 'R', 'L', 'A' or 'V'; Mismatches gives 'L' the last-modified flag, and
    // any character it does not list falls through to the grid-view flag.
    char needs;
};

// Serves two purposes: MakeForm installs a recorder for each item the form has no handler for, and
// Mismatches checks each item's enabled state against these letters. QueriesItem is not listed and
// is checked only for visibility.
const CommandRule kRules[] = {
    {"NewItem", ' '},
    {"OpenItem", ' '},
    {"ExitItem", ' '},
    {"CloseItem", 'C'},
    {"DatabaseInformationItem", 'C'},
    {"DatabasePropertiesItem", 'C'},
    {"NewTaskItem", 'C'},
    {"DeleteTaskItem", 'C'},
    {"ViewTaskItem", 'C'},
    {"FeaturesItem", 'C'},
    {"ResourcesItem", 'C'},
    {"GroupsItem", 'C'},
    {"GoToDateItem", 'C'},
    {"ActiveUsersItem", 'C'},
    {"ISAMStatisticsItem", 'C'},
    {"RefreshItem", 'C'},
    {"DeletedBookingsItem", 'C'},
    {"CheckDatabaseIntegrityItem", 'C'},
    {"CustomFieldsItem", 'C'},
    {"SecurityItem", 'C'},
    {"ExportItem", 'C'},
    {"PrintPredefinedItem", 'C'},
    {"PreviewPredefinedItem", 'C'},
    {"ResourceInformationItem", 'C'},
    {"LogonAsAdministratorItem", 'W'},
    {"SetDatabasePasswordItem", 'W'},
    {"DeleteAndPurgeItem", 'W'},
    {"CompactCurrentDatabaseItem", 'W'},
    {"ImportItem", 'W'},
    {"AddressBookItem", 'W'},
    {"PrintItem", 'R'},
    {"NewBookingItem", 'R'},
    {"DeleteBookingItem", 'R'},
    {"ViewBookingItem", 'R'},
    {"SearchBookingsItem", 'R'},
    {"BookingIdItem", 'R'},
    {"GroupBookingsItem", 'R'},
    {"ReportsItem", 'R'},
    {"HistoryItem", 'R'},
    {"LastModifiedBookingItem", 'L'},
    {"AddResourceWizardItem", 'A'},
    {"ColumnSizeItem", 'V'},
};

// One TData is shared by every form a test makes. ran collects the names of hooks and commands in
// the order they ran. lastModified is handed to each booking window as it is created.
class MainFormTest : public ::testing::Test {
protected:
    TData data;
    QStringList ran;
    int lastModified = 0;

    // Runs before any form is built, so every test starts from the same version history.
    MainFormTest() { CreateVersionHistory(); }

    // Joins the name onto the test's temporary folder; a name with a subfolder, such as
    // "share/shared.tvd", needs that folder created first.
    QString Path(const QString& name) const { return QDir(testing_env::TempDir()).filePath(name); }

    // A file with three resources and two groups, or none of either.
    QString Fixture(const QString& name = QStringLiteral("bookings.tvd"), bool resources = true) {
        // The fixture inserts resources and groups out of alphabetical order: Room B before Room
        // A, and Floor 2 before Floor 1. The tree must show them sorted, so a test can tell the
        // tree's order from the insertion order.
        const QString path = Path(name);
        TADOConnection connection;
        booking_db::Create(connection, path);
        if (resources) {
            booking_db::AddResource(connection, 1, QStringLiteral("Room B"));
            booking_db::AddResource(connection, 2, QStringLiteral("Room A"));
            booking_db::AddResource(connection, 3, QStringLiteral("Van"));
            connection.Execute(QStringLiteral("INSERT INTO Groups (GroupName) VALUES ('Floor 2')"));
            connection.Execute(QStringLiteral("INSERT INTO Groups (GroupName) VALUES ('Floor 1')"));
        }
        // The connection is closed before the path is returned, so a form can then open the file
        // itself.
        connection.Close();
        return path;
    }

    // Every hook and every command filled with a recorder.
    TMainWindowServices Services() {
        TMainWindowServices s;
        // Called once for each opened database. The window copies lastModified as it stands at
        // that moment, so a test must set lastModified before OpenDatabase.
        s.CreateBookingWindow = [this](TData& d) {
            auto window = std::make_unique<testing_env::RecordingBookingWindow>(d);
            window->lastModified = lastModified;
            return window;
        };
        // Pairs each hook's name with its member pointer, so that one loop can fill every hook.
        const std::pair<const char*, TMainWindowServices::Command TMainWindowServices::*> hooks[] = {
            {"NewDatabase", &TMainWindowServices::NewDatabase},
            {"DatabaseProperties", &TMainWindowServices::DatabaseProperties},
            {"CheckDatabaseIntegrity", &TMainWindowServices::CheckDatabaseIntegrity},
            {"CustomFields", &TMainWindowServices::CustomFields},
            {"DeleteAndPurge", &TMainWindowServices::DeleteAndPurge},
            {"CompactCurrentDatabase", &TMainWindowServices::CompactCurrentDatabase},
            {"CompactDatabase", &TMainWindowServices::CompactDatabase},
            {"SetDatabasePassword", &TMainWindowServices::SetDatabasePassword},
            {"AddResourceWizard", &TMainWindowServices::AddResourceWizard},
            {"AddressBook", &TMainWindowServices::AddressBook},
            {"Reports", &TMainWindowServices::Reports}};
        // name points at a string literal, so capturing the pointer stays valid for the form's
        // whole life.
        for (const auto& [name, member] : hooks)
            s.*member = [this, name](TMainForm&) { ran << QString::fromLatin1(name); };
        return s;
    }

    // With allCommands false the form gets empty services and no recorders, as the placement test
    // uses it; otherwise every hook and every unhandled command records into ran.
    std::unique_ptr<TMainForm> MakeForm(bool allCommands = true) {
        auto form = std::make_unique<TMainForm>(data, allCommands ? Services() : TMainWindowServices{});
        if (allCommands)
            for (const CommandRule& rule : kRules) {
                const QString name = QString::fromLatin1(rule.item);
                // Only items the form does not already handle get a recorder. This keeps the
                // form's own Close, MRU and administrator login behaviour, which the tests
                // exercise.
                if (!form->HasCommand(name)) form->SetCommand(name, [this, name] { ran << name; });
            }
        // The form is shown before it is returned, so the isVisible checks on its panels reflect
        // the real layout.
        form->Show();
        return form;
    }

    // Reads two levels only: each root, then its children indented by two spaces, one per line.
    // The closed state therefore reads "Groups\nResources".
    static QString TreeText(TTreeView& tree) {
        QStringList lines;
        for (int r = 0; r < tree.RootCount(); ++r) {
            TTreeNode* root = tree.Root(r);
            lines << root->Text();
            for (int i = 0; i < root->Count(); ++i) lines << QStringLiteral("  ") + root->Item(i)->Text();
        }
        return lines.join(u'\n');
    }

    // The items whose enabled state differs from the rules for the given state.
    static QStringList Mismatches(TMainForm& form, bool c, bool w, bool r, bool l, bool a, bool v) {
        QStringList wrong;
        for (const CommandRule& rule : kRules) {
            const bool expected = rule.needs == ' '   ? true
                                  : rule.needs == 'C' ? c
                                  : rule.needs == 'W' ? w
                                  : rule.needs == 'R' ? r
                                  : rule.needs == 'L' ? l
                                  : rule.needs == 'A' ? a
                                                      : v;
            // Item must return a non-null item for every rule name; a missing item would crash
            // here instead of failing the test.
            if (form.Item(QString::fromLatin1(rule.item))->Enabled() != expected)
                wrong << QString::fromLatin1(rule.item);
        }
        return wrong;
    }
};

TEST_F(MainFormTest, WithNoDatabaseOpenTheWindowSaysSoAndOnlyTheFileCommandsRun) {
    auto form = MakeForm();
    EXPECT_EQ(form->Caption(), QStringLiteral("Tavorin 7.0"));
    EXPECT_EQ(form->StatusBar->PanelText(0), QString());
    EXPECT_EQ(form->StatusBar->PanelText(1), QStringLiteral("No Database Open"));
    EXPECT_FALSE(form->ResourcePanel->isVisible());
    EXPECT_FALSE(form->CalendarPanel->isVisible());
    EXPECT_FALSE(form->BottomPanel->isVisible());
    // Mismatches is called a second time only to put the offending item names into the failure
    // message.
    EXPECT_TRUE(Mismatches(*form, false, false, false, false, false, false).isEmpty())
        << Mismatches(*form, false, false, false, false, false, false).join(u' ').toStdString();
    EXPECT_FALSE(form->Item(QStringLiteral("QueriesItem"))->Visible());
    // Both roots exist even with no database open; they just have no children.
    EXPECT_EQ(TreeText(*form->ResourceTreeView), QStringLiteral("Groups\nResources"));

    // Without the windows of other subsystems their commands stay visible and disabled.
    TMainForm bare(data, TMainWindowServices{});
    // This form has empty services and is never shown. NewItem stays visible, but with no
    // NewDatabase hook it is disabled, while OpenItem still works.
    EXPECT_TRUE(bare.Item(QStringLiteral("NewItem"))->Visible());
    EXPECT_FALSE(bare.Item(QStringLiteral("NewItem"))->Enabled());
    EXPECT_TRUE(bare.Item(QStringLiteral("OpenItem"))->Enabled());
}

TEST_F(MainFormTest, OpeningAFileShowsItsNameGroupsAboveResourcesAndTheFirstResource) {
    const QString path = Fixture();
    auto form = MakeForm();
    int refreshes = 0;
    // Counts every view reload, so the test can show that choosing a child reloads exactly once.
    form->RefreshView = [&] { ++refreshes; };
    // An empty password and a progress message; the file has no password.
    form->OpenDatabase(path, QString(), QStringLiteral("Opening database..."));
    ASSERT_TRUE(form->DatabaseOpen());
    EXPECT_EQ(form->Caption(), QStringLiteral("bookings.tvd - Tavorin 7.0"));
    // A file without a password gives administrator mode at once.
    EXPECT_TRUE(data.AdministratorMode);
    EXPECT_EQ(form->StatusBar->PanelText(0), QStringLiteral(" Administrator Mode"));
    EXPECT_EQ(form->StatusBar->PanelText(1), path);
    // Clearing the flag has no visible effect until both updates run. UpdateCaption rewrites the
    // mode panel, and UpdateCommandStates re-derives the items for the Mismatches check below.
    data.AdministratorMode = false;
    form->UpdateCaption();
    form->UpdateCommandStates();
    EXPECT_EQ(form->StatusBar->PanelText(0), QStringLiteral(" User Mode"));
    // The roots and children are sorted whatever the insertion order.
    EXPECT_EQ(TreeText(*form->ResourceTreeView),
              QStringLiteral("Groups\n  Floor 1\n  Floor 2\nResources\n  Room A\n  Room B\n  Van"));
    ASSERT_NE(form->ResourceTreeView->Selected(), nullptr);
    // With empty preferences, the first resource in sorted order is chosen.
    EXPECT_EQ(form->ResourceTreeView->Selected()->Text(), QStringLiteral("Room A"));
    EXPECT_TRUE(form->BottomPanel->isVisible());
    EXPECT_NE(form->BookingWindow(), nullptr);
    EXPECT_GE(refreshes, 1);
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
    // lastModified is 0, so the 'L' item is off. Administrator mode was just cleared, so 'A' is
    // off. The default page counts as a grid view, so 'V' is on.
    EXPECT_TRUE(Mismatches(*form, true, true, true, false, false, true).isEmpty())
        << Mismatches(*form, true, true, true, false, false, true).join(u' ').toStdString();

    // A branch cannot be chosen; a child can, and the view reloads.
    const int before = refreshes;
    // Choosing the Groups root is refused, and the selection stays on Room A.
    form->ResourceTreeView->SetSelected(form->GroupsNode);
    EXPECT_EQ(form->ResourceTreeView->Selected()->Text(), QStringLiteral("Room A"));
    // After sorting, index 1 under Groups is Floor 2.
    form->ResourceTreeView->SetSelected(form->GroupsNode->Item(1));
    EXPECT_EQ(form->ResourceTreeView->Selected()->Text(), QStringLiteral("Floor 2"));
    EXPECT_EQ(refreshes, before + 1);

    // The reminders and tasks tabs have no column size and give the booking shortcuts to the task items.
    form->DataPageControl->SetActivePage(form->TasksTabSheet);
    EXPECT_FALSE(form->Item(QStringLiteral("ColumnSizeItem"))->Enabled());
    EXPECT_EQ(form->Item(QStringLiteral("NewBookingItem"))->ShortCut(), scNone);
    EXPECT_EQ(form->Item(QStringLiteral("NewTaskItem"))->ShortCut(), TShortCut(VK_INSERT));
    // Returning to the day view moves the Insert shortcut back to NewBookingItem.
    form->DataPageControl->SetActivePage(form->DayViewTabSheet);
    EXPECT_EQ(form->Item(QStringLiteral("NewBookingItem"))->ShortCut(), TShortCut(VK_INSERT));
    EXPECT_EQ(form->Item(QStringLiteral("NewTaskItem"))->ShortCut(), scNone);

    // Closing remembers the group, lists the file as recent and brings back the closed state.
    form->Item(QStringLiteral("CloseItem"))->Click();
    EXPECT_FALSE(form->DatabaseOpen());
    // The group chosen last, Floor 2, is written back into the preferences on close.
    EXPECT_EQ(form->Preferences.ResourceViewGroup, QStringLiteral("Floor 2"));
    // Index 0 is the most recent entry.
    EXPECT_EQ(form->DvMru->GetFileName(0), path);
    EXPECT_EQ(form->Caption(), QStringLiteral("Tavorin 7.0"));
    EXPECT_EQ(form->StatusBar->PanelText(1), QStringLiteral("No Database Open"));
    EXPECT_EQ(form->BookingWindow(), nullptr);
    EXPECT_TRUE(Mismatches(*form, false, false, false, false, false, false).isEmpty());
}

// Each case gives the stored view, resource and group, and the node expected to be selected.
TEST_F(MainFormTest, TheRememberedNodeIsSelectedOrElseTheFirstResource) {
    const QString path = Fixture();
    struct Case {
        const char* view;
        const char* resource;
        const char* group;
        const char* selected;
    };
    // "van" finds Van, so resource names match regardless of case. An unknown resource or group,
    // or an empty resource, falls back to Room A. An empty group in the Groups view takes the
    // first group, Floor 1. An empty view ignores both stored names.
    const Case cases[] = {
        {"Resources", "van", "", "Van"},      {"Resources", "Gone", "", "Room A"}, {"Resources", "", "", "Room A"},
        {"Groups", "", "Floor 2", "Floor 2"}, {"Groups", "", "", "Floor 1"},       {"Groups", "", "Gone", "Room A"},
        {"", "Van", "Floor 2", "Room A"},
    };
    auto form = MakeForm();
    for (const Case& c : cases) {
        form->Preferences.ResourceView = QString::fromLatin1(c.view);
        form->Preferences.ResourceViewResource = QString::fromLatin1(c.resource);
        form->Preferences.ResourceViewGroup = QString::fromLatin1(c.group);
        // The preferences are overwritten just before each open, so whatever the previous
        // CloseDatabase wrote back cannot leak into the next case.
        form->OpenDatabase(path, QString(), QString());
        ASSERT_NE(form->ResourceTreeView->Selected(), nullptr) << c.view << c.resource << c.group;
        EXPECT_EQ(form->ResourceTreeView->Selected()->Text(), QString::fromLatin1(c.selected))
            << c.view << " " << c.resource << " " << c.group;
        form->CloseDatabase();
    }
}

TEST_F(MainFormTest, AFileWithoutResourcesOffersTheAddResourceWizard) {
    // The same file layout, but with no resources and no groups.
    const QString path = Fixture(QStringLiteral("empty.tvd"), false);
    auto form = MakeForm();
    const QString question =
        QStringLiteral("There are no resources in this database. Would you like to run the Add Resource Wizard?");
    // Answers No and then Yes. The answer is queued before the open so the question receives it,
    // and the messages and ran are cleared each round so exactly one question is expected.
    for (const int answer : {mrNo, mrYes}) {
        testing_env::Messages().Clear();
        ran.clear();
        testing_env::Messages().QueueAnswer(answer);
        form->OpenDatabase(path, QString(), QString());
        EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{question});
        // The wizard hook runs only when the answer is Yes.
        EXPECT_EQ(ran.contains(QStringLiteral("AddResourceWizard")), answer == mrYes);
        // Without resources the booking commands stay disabled.
        EXPECT_FALSE(form->Item(QStringLiteral("NewBookingItem"))->Enabled());
        // Close needs only a database ('C'), so it stays enabled even without resources.
        EXPECT_TRUE(form->Item(QStringLiteral("CloseItem"))->Enabled());
    }
}

TEST_F(MainFormTest, TheLastModifiedBookingCommandFollowsTheBookingWindow) {
    const QString path = Fixture();
    // Set before the form exists, so the booking window made at open reports a last-modified
    // booking of 12 and enables the 'L' item.
    lastModified = 12;
    auto form = MakeForm();
    form->OpenDatabase(path, QString(), QString());
    EXPECT_TRUE(form->Item(QStringLiteral("LastModifiedBookingItem"))->Enabled());
}

TEST_F(MainFormTest, AMissingRecentFileIsNamedAndLeavesTheList) {
    const QString path = Fixture();
    auto form = MakeForm();
    // gone.tvd is added last and so becomes entry 0; the real file becomes entry 1.
    form->DvMru->AddFile(path);
    form->DvMru->AddFile(Path(QStringLiteral("gone.tvd")));
    form->DvMru->MenuItem()->Items(0)->Click();
    EXPECT_EQ(testing_env::Messages().Texts(),
              std::vector<QString>{QStringLiteral("Could not find file ") + Path(QStringLiteral("gone.tvd")) + u'.'});
    // Only the missing entry is dropped, leaving the real file as entry 0, which the next click
    // opens.
    EXPECT_EQ(form->DvMru->Count(), 1);
    EXPECT_FALSE(form->DatabaseOpen());
    form->DvMru->MenuItem()->Items(0)->Click();
    EXPECT_TRUE(form->DatabaseOpen());
    EXPECT_EQ(data.DatabaseFileName, path);

    // A folder where the file was is no file either.
    form->CloseDatabase();
    const QString folder = Path(QStringLiteral("folder.tvd"));
    // A folder that carries a database file name.
    ASSERT_TRUE(QDir().mkpath(folder));
    // The folder becomes entry 0 and pushes the real file back to entry 1.
    form->DvMru->AddFile(folder);
    testing_env::Messages().Clear();
    form->DvMru->MenuItem()->Items(0)->Click();
    EXPECT_EQ(testing_env::Messages().Texts(),
              std::vector<QString>{QStringLiteral("Could not find file ") + folder + u'.'});
    // Once the folder entry is dropped, the real file is entry 0 again.
    EXPECT_EQ(form->DvMru->GetFileName(0), path);
    EXPECT_FALSE(form->DatabaseOpen());
}

TEST_F(MainFormTest, TheAdministratorLoginChecksThePasswordTheFileWasOpenedWith) {
    const QString path = Fixture();
    auto form = MakeForm();
    form->OpenDatabase(path, QString(), QString());
    // Set explicitly so the first click meets an administrator of a file with no password.
    data.AdministratorMode = true;
    form->Item(QStringLiteral("LogonAsAdministratorItem"))->Click();
    EXPECT_EQ(testing_env::Messages().Texts(),
              std::vector<QString>{
                  QStringLiteral("The Database does not have a password so you already have Administrator access.")});

    // As a user of a protected file: a wrong password changes nothing, the right one gives the mode.
    data.AdministratorMode = false;
    // Only the in-memory password changes; the file itself still has none. The login checks
    // against this value.
    data.DatabasePassword = QStringLiteral("Secret");
    // Refreshes the mode panel for the user state before the logins.
    form->UpdateCaption();
    // The wrong-case password goes first and the correct one last, so the final state shows the
    // correct one. This also makes the comparison case-sensitive, since "secret" must not give the
    // mode.
    for (const char* typed : {"secret", "Secret"}) {
        testing_env::Messages().Clear();
        // A fresh runner each round answers the PasswordForm dialog by typing the password and
        // pressing OK.
        ui::ScopedScriptedRunner runner;
        runner->OnShown<TForm>(QStringLiteral("PasswordForm"), [typed](TForm& dialog) {
            dialog.Find<TEdit>(QStringLiteral("PasswordEdit"))->SetText(QString::fromLatin1(typed));
            dialog.SetModalResult(mrOk);
        });
        form->Item(QStringLiteral("LogonAsAdministratorItem"))->Click();
    }
    EXPECT_TRUE(data.AdministratorMode);
    EXPECT_EQ(form->StatusBar->PanelText(0), QStringLiteral(" Administrator Mode"));
    EXPECT_TRUE(form->Item(QStringLiteral("AddResourceWizardItem"))->Enabled());
}

TEST_F(MainFormTest, AReadOnlyFileShowsTheReadOnlyStateToAnOrdinaryUser) {
    // The "share" subfolder must exist before Fixture can create a file inside it.
    QDir().mkpath(Path(QStringLiteral("share")));
    const QString path = Fixture(QStringLiteral("share/shared.tvd"));
    // The data module opens the file once writable first, so that it is of the current schema.
    {
        // The form is destroyed at the end of the block, before the file is made read-only.
        auto form = MakeForm();
        form->OpenDatabase(path, QString(), QString());
        form->CloseDatabase();
    }
    testing_env::MakeReadOnly(path);
    // Runs the lambda under an ordinary user's rights and returns its text. The values are
    // collected inside the lambda because the form does not outlive it.
    const QString seen = testing_env::AsAnOrdinaryUser([&] {
        auto form = MakeForm();
        form->OpenDatabase(path, QString(), QString());
        // Caption, mode panel, then 1 or 0 for Close, Import, AddressBook and NewBooking, joined
        // with '|'.
        return QStringList{form->Caption(),
                           form->StatusBar->PanelText(0),
                           QString::number(form->Item(QStringLiteral("CloseItem"))->Enabled()),
                           QString::number(form->Item(QStringLiteral("ImportItem"))->Enabled()),
                           QString::number(form->Item(QStringLiteral("AddressBookItem"))->Enabled()),
                           QString::number(form->Item(QStringLiteral("NewBookingItem"))->Enabled())}
            .join(u'|');
    });
    // The file is made writable again before the comparison, so a failed expectation does not
    // leave it read-only.
    testing_env::MakeWritable(path);
    // The write commands (Import and AddressBook) are off, while Close ('C') and NewBooking ('R')
    // stay on, because the resources can still be read.
    EXPECT_EQ(seen, QStringLiteral("shared.tvd (Read-Only) - Tavorin 7.0| Read Only Mode|1|0|0|1"));
}

TEST_F(MainFormTest, SlashSOpensNothingButTheWindowStillSavesItsLayout) {
    const QString path = Fixture();
    {
        // Seeds the recent database, so the test can show that /S skips opening it.
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kTavorin7, true));
        reg.WriteString(QStringLiteral("MRUDatabase"), path);
    }
    auto form = MakeForm();
    TProgramWindow window;
    // RunProgram opens databases through this hook, and the hook forwards to the form under test.
    window.OpenDatabase = [&](const QString& file, const QString& password, const QString& message) {
        form->OpenDatabase(file, password, message);
    };
    // Stands in for the event loop: change the layout, then close the window so its layout is
    // saved.
    window.RunLoop = [&] {
        form->ResourcePanel->SetWidth(187);
        form->Close();
    };
    // With /S, neither the named other.tvd nor the recent database is opened.
    RunProgram(data, true, {QStringLiteral("/S"), QStringLiteral("other.tvd")}, window);
    EXPECT_FALSE(form->DatabaseOpen());
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(kTavorin7));
    // The width set in the loop was saved on close.
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("ResourcePanel")), 187);
    // The recent database entry is left untouched, since nothing was opened.
    EXPECT_EQ(reg.ReadString(QStringLiteral("MRUDatabase")), path);

    // Without it the most recent database opens, and closing the window closes it and lists it as recent.
    auto second = MakeForm();
    window.OpenDatabase = [&](const QString& file, const QString& password, const QString& message) {
        second->OpenDatabase(file, password, message);
    };
    window.RunLoop = [&] {
        EXPECT_TRUE(second->DatabaseOpen());
        // The splitters size the panels before them; the sizes are kept.
        const int top = second->TopPanel->Height();
        // The resource panel goes from the saved 187 to 187 - 13 = 174.
        second->Find<TSplitter>(QStringLiteral("ResourceSplitter"))->MoveBy(-13);
        // Moving the panel splitter down by 20 makes the top panel 20 taller.
        second->Find<TSplitter>(QStringLiteral("PanelSplitter"))->MoveBy(20);
        EXPECT_EQ(second->ResourcePanel->Width(), 174);
        EXPECT_EQ(second->TopPanel->Height(), top + 20);
        second->Close();
    };
    // With no arguments, the recent database from the registry is opened.
    RunProgram(data, true, {}, window);
    EXPECT_FALSE(second->DatabaseOpen());
    EXPECT_EQ(second->DvMru->GetFileName(0), path);
    TRegistry after;
    ASSERT_TRUE(after.OpenKeyReadOnly(kTavorin7));
    // The splitter-made width of 174 was saved when the window closed.
    EXPECT_EQ(after.ReadInteger(QStringLiteral("ResourcePanel")), 174);
}

TEST_F(MainFormTest, ASettingsStoreThatRefusesTheSaveAtTheEndIsToldAndTheProgramStillEnds) {
    // The window's layout as it closes, then the data module's settings after the loop.
    for (const bool windowSave : {true, false}) {
        {
            TRegistry reg;
            ASSERT_TRUE(reg.OpenKey(kTavorin7, true));
            reg.WriteString(QStringLiteral("MRUDatabase"), QStringLiteral("before.tvd"));
            reg.WriteInteger(QStringLiteral("ResourcePanel"), 1);
        }
        auto form = MakeForm();
        // Clears the data module's recent database before the program runs.
        data.MRUDatabase.clear();
        testing_env::Messages().Clear();
        // Held in an optional so the fault can be armed at a chosen point inside the loop and
        // disarmed after the run.
        std::optional<rtl::ScopedFault> fault;
        TProgramWindow window;
        // Opens nothing, so only the saves at the end are under test.
        window.OpenDatabase = [](const QString&, const QString&, const QString&) {};
        window.RunLoop = [&] {
            form->ResourcePanel->SetWidth(187);
            // When true, the fault is armed before Close, so the window's own layout save meets
            // it. When false, it is armed after Close, so the data module's save after the loop
            // meets it instead.
            if (windowSave) fault.emplace(1, rtl::Fault::DiskFull);
            form->Close();
            if (!windowSave) fault.emplace(1, rtl::Fault::DiskFull);
        };
        // Neither failure may escape; the program must still end normally.
        EXPECT_NO_THROW(RunProgram(data, false, {}, window)) << windowSave;
        // The run loop always emplaces the fault, so fault holds a value here, and Hit shows that
        // a save actually reached it.
        EXPECT_TRUE(fault->Hit()) << windowSave;
        // Disarms the fault before the next round.
        fault.reset();
        EXPECT_FALSE(form->isVisible()) << windowSave;
        const std::vector<QString> texts = testing_env::Messages().Texts();
        // Exactly one message per round, however the save failed.
        ASSERT_EQ(texts.size(), 1u) << windowSave;
        EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Your settings could not be saved."))) << windowSave;
    }
}

TEST_F(MainFormTest, ShowsEveryTextWholeClosedAndOpenAtEachFont) {
    const QString path = Fixture();
    testing_env::AtEachTestFont([&] {
        auto form = MakeForm();
        // A fixed size, so each font is judged at the same window size.
        form->resize(760, 560);
        testing_env::ExpectTextsWhole(*form);
        form->OpenDatabase(path, QString(), QString());
        testing_env::ExpectTextsWhole(*form);
        const QString mode = form->StatusBar->PanelText(0);
        EXPECT_EQ(mode, QStringLiteral(" Administrator Mode"));
        // The mode panel must be at least 8 pixels wider than its text. For example, text 120
        // pixels wide needs a panel of at least 128.
        EXPECT_GE(form->StatusBar->PanelWidth(0), QFontMetrics(form->StatusBar->font()).horizontalAdvance(mode) + 8);
    });
}

TEST_F(MainFormTest, MadeSmallTheWindowKeepsRoomForAGridBelowTheTreeAndTheCalendar) {
    const QString path = Fixture();
    auto form = MakeForm();
    form->OpenDatabase(path, QString(), QString());
    // Shrunk after opening, so the layout has to fit the open state's panels.
    form->resize(400, 300);
    // Requires at least three grid rows of height.
    EXPECT_GE(form->DayGrid->height(), 3 * form->DayGrid->DefaultRowHeight());
}

// With TAVORIN_MAIN_SHOTS=<folder> under a real X server, pictures of the window over the fixture: the day view
// of a group at 800 x 600 and the multi-day view at the window's default size:
//   TAVORIN_MAIN_SHOTS=docs QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24"
//   build/tests/app/main/test_app_main --gtest_filter='MainFormTest.Picture'
TEST_F(MainFormTest, Picture) {
    const QString folder = qEnvironmentVariable("TAVORIN_MAIN_SHOTS");
    // The pictures need a folder and a real screen, so without the variable the test does nothing.
    if (folder.isEmpty()) GTEST_SKIP() << "TAVORIN_MAIN_SHOTS names no folder";
    const QString path = Fixture();
    {
        // Both rooms on the first floor, with the day's bookings the day view shows and one from tomorrow over
        // three days.
        TADOConnection connection;
        connection.ConnectionString = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1").arg(path);
        connection.LoginPrompt = false;
        connection.Open();
        // Puts resources 1 and 2 (Room B and Room A) into Floor 1.
        for (int id : {1, 2})
            connection.Execute(
                QStringLiteral("INSERT INTO ResourceGroups (GroupName, ResourceId) VALUES ('Floor 1', %1)").arg(id));
        // DateOf drops the time, leaving today at midnight.
        const TDateTime today = DateOf(rtl::CurrentClock().Now());
        // TDateTime counts days, so a time of day is added to today as a fraction of a day.
        const auto at = [today](int hour, int minute) { return today + EncodeTime(hour, minute, 0, 0); };
        booking_db::BookingWriter writer(connection);
        writer.Add({1, 1, at(8, 30), at(10, 0)});
        writer.Add({2, 2, at(9, 0), at(11, 30)});
        writer.Add({3, 1, at(11, 0), at(12, 0), false, QStringLiteral("bring the key")});
        writer.Add({4, 2, at(13, 0), at(14, 30), true});
        // Adding whole days moves the date: this booking starts tomorrow at 10:00 and ends three
        // days after today at 15:00.
        writer.Add({5, 2, at(10, 0) + 1, at(15, 0) + 3});
        connection.Close();
    }
    const auto save = [&folder](TMainForm& form, const char* name) {
        // Gives the window time to paint before the screen is grabbed.
        QTest::qWait(200);
        // grabWindow(0, ...) grabs an area of the whole screen, so the form's corner is converted
        // to screen coordinates first.
        const QPoint origin = form.mapToGlobal(QPoint(0, 0));
        EXPECT_TRUE(form.screen()
                        ->grabWindow(0, origin.x(), origin.y(), form.width(), form.height())
                        .save(QDir(folder).filePath(QLatin1String(name))));
    };
    {
        auto form = MakeForm();
        form->Preferences.ResourceView = QStringLiteral("Groups");
        form->Preferences.ResourceViewGroup = QStringLiteral("Floor 1");
        form->resize(800, 600);
        // The top panel's height is set before opening, for the day view picture.
        form->TopPanel->SetHeight(200);
        form->OpenDatabase(path, QString(), QString());
        save(*form, "main-window.png");
    }
    auto form = MakeForm();
    form->Preferences.ResourceView = QStringLiteral("Groups");
    form->Preferences.ResourceViewGroup = QStringLiteral("Floor 1");
    // This second picture keeps the window's default size and shows the multi-day view.
    form->Preferences.BookingView = QStringLiteral("multiday");
    form->OpenDatabase(path, QString(), QString());
    save(*form, "booking-multiday-view.png");
}

}  // namespace

namespace {

TEST_F(MainFormTest, TheStartUpUpdateCheckNeedsTheVersionListsAddressAndADueCheck) {
    {
        TRegistry reg;
        // Enabled, with a one-day interval and a last check long ago, so a check is due.
        ASSERT_TRUE(reg.OpenKey(kTavorin7 + QStringLiteral("\\Updates"), true));
        reg.WriteInteger(QStringLiteral("CheckUpdatesEnabled"), 1);
        reg.WriteInteger(QStringLiteral("CheckUpdatesInterval"), 1);
        reg.WriteDateTime(QStringLiteral("CheckUpdatesLastDate"), EncodeDate(2001, 1, 1));
    }
    auto form = MakeForm();
    int asked = 0;
    // Stands in for the network test: it counts each call, expects no attempt to connect, and
    // reports no connection.
    form->DvCheckUpdates->ConnectionTest = [&](bool attemptConnect) {
        EXPECT_FALSE(attemptConnect);
        ++asked;
        return false;
    };
    // No URL is stored yet, so the check must not even ask.
    form->CheckForUpdatesAtStart();
    EXPECT_EQ(asked, 0);

    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kTavorin7 + QStringLiteral("\\Updates"), true));
        // A local address at which no version list is expected to answer.
        reg.WriteString(QStringLiteral("URL"), QStringLiteral("http://127.0.0.1:9/versions.txt"));
    }
    form->CheckForUpdatesAtStart();
    // With the URL stored, the connection is asked about exactly once.
    EXPECT_EQ(asked, 1);
    // Silent: no connection is no message.
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
}

}  // namespace

namespace {

TEST_F(MainFormTest, RefillingTheTreeDropsWhatAnotherUserRenamedAndKeepsAResourceSelected) {
    const QString path = Fixture();
    auto form = MakeForm();
    form->Preferences.ResourceView = QStringLiteral("Resources");
    form->OpenDatabase(path, QString(), QString());
    // After sorting, index 2 under Resources is Van.
    form->ResourceTreeView->SetSelected(form->ResourcesNode->Item(2));
    ASSERT_EQ(form->ResourceTreeView->Selected()->Text(), QStringLiteral("Van"));
    // Each resource node carries its database id and description in its data object.
    const auto* vanData = dynamic_cast<TResourceTreeNodeData*>(form->ResourcesNode->Item(2)->Data());
    ASSERT_NE(vanData, nullptr);
    EXPECT_EQ(vanData->ResourceId, 3);
    // The description stored for resource 3 by the fixture.
    EXPECT_EQ(vanData->Description, QStringLiteral("about Van"));

    // A second connection plays the other user, changing the file behind the form's back.
    sql::Connection other(QStringLiteral("Data Source=") + path);
    other.Execute(QStringLiteral("UPDATE Resources SET ResourceName = 'Truck' WHERE ResourceId = 3"));
    // A name that differs only in case is the same node, which keeps its text.
    other.Execute(QStringLiteral("UPDATE Resources SET ResourceName = 'ROOM B' WHERE ResourceName = 'Room B'"));
    // The query is reopened before FillResourceTree, so the tree is filled from the changed rows
    // rather than the old ones.
    form->ResourcesQuery.Close();
    form->ResourcesQuery.Open();
    form->FillResourceTree();
    // Van is gone and Truck is new. ROOM B matches the existing node Room B regardless of case, so
    // that node and its text stay.
    EXPECT_EQ(TreeText(*form->ResourceTreeView),
              QStringLiteral("Groups\n  Floor 1\n  Floor 2\nResources\n  Room A\n  Room B\n  Truck"));
    ASSERT_NE(form->ResourceTreeView->Selected(), nullptr);
    // The selected Van node was dropped, so the selection falls back to the first resource.
    EXPECT_EQ(form->ResourceTreeView->Selected()->Text(), QStringLiteral("Room A"));
}

}  // namespace

namespace {

TEST_F(MainFormTest, FiveStartsLeaveTheWindowWhereItWasAndAPlaceOffTheScreenComesBackOnIt) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Inside the available area, and smaller than it, so the window's own rules should leave it
    // unchanged.
    const QRect placed(area.left() + 40, area.top() + 30, 640, 360);
    {
        // No services or recorders are needed; only the placement matters.
        auto form = MakeForm(false);
        // Normal state first, so the geometry set next is the one saved.
        form->SetWindowState(wsNormal);
        form->setGeometry(placed);
        // Closing saves the place and state for the next start.
        form->Close();
    }
    // Each start loads the place and saves it again on close, so any drift would add up over five
    // starts.
    for (int start = 1; start <= 5; ++start) {
        SCOPED_TRACE(start);
        auto form = MakeForm(false);
        // The menu bar settles its height while the window runs.
        QCoreApplication::processEvents();
        EXPECT_EQ(form->WindowState(), wsNormal);
        EXPECT_EQ(form->geometry(), placed);
        form->Close();
    }
    {
        // Stored above and left of the screen, and larger than it.
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kTavorin7, true));
        // Top 20 above the area, Left 1 to its left, and Height 100 more than the area. The width
        // stays at the 640 saved by the starts above.
        reg.WriteInteger(QStringLiteral("Top"), area.top() - 20);
        reg.WriteInteger(QStringLiteral("Left"), area.left() - 1);
        reg.WriteInteger(QStringLiteral("Height"), area.height() + 100);
    }
    auto form = MakeForm(false);
    QCoreApplication::processEvents();
    // Its title bar and left edge are on the screen, and it is no taller than the screen.
    EXPECT_TRUE(area.contains(form->frameGeometry().topLeft()));
    EXPECT_LE(form->height(), area.height());
    // Only the position and height are pulled back; the in-range width of 640 is kept.
    EXPECT_EQ(form->width(), placed.width());
}

}  // namespace

namespace {

TEST_F(MainFormTest, ToolButtonsNameTheirCommandAndTakeNoTabAndMenuLinesCarryNoText) {
    auto form = MakeForm();
    QStringList hints;
    // Takes every tool button in the bar, including the bar's own.
    for (QToolButton* widget : form->ToolBar->findChildren<QToolButton*>()) {
        // The bar's own overflow button is no command.
        auto* button = dynamic_cast<TToolButton*>(widget);
        if (!button) continue;
        // No tool button may take keyboard focus.
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        hints << button->Hint();
    }
    // Twelve command buttons, each with a hint.
    EXPECT_EQ(hints.size(), 12);
    EXPECT_TRUE(hints.contains(QStringLiteral("New Booking")));
    EXPECT_FALSE(hints.contains(QString()));
    // New Booking and Print show pictures of their own, in colour so that they do not look disabled; Print's is
    // no longer the style's save picture.
    const QImage save = QApplication::style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(16).toImage();
    for (const char* name : {"NewBookingItem", "PrintItem"}) {
        const QImage picture = form->Item(QLatin1String(name))->Action()->icon().pixmap(16).toImage();
        int coloured = 0;
        // A pixel counts as coloured when it is not fully transparent and its saturation is above
        // 120 on the 0 to 255 scale.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixelColor(x, y).alpha() > 0 && picture.pixelColor(x, y).hsvSaturation() > 120) ++coloured;
        // More than four such pixels rules out a grey, disabled-looking picture.
        EXPECT_GT(coloured, 4) << name;
        EXPECT_NE(picture, save) << name;
    }
    // A separator line of the File menu, which must have an empty text.
    const TMenuItem* line = form->Item(QStringLiteral("FileSeparator1"));
    EXPECT_TRUE(line->Action()->isSeparator());
    EXPECT_EQ(line->Action()->text(), QString());
}

}  // namespace
