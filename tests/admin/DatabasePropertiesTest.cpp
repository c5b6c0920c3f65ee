// The database properties dialog over a real file: every value through fill and OK, the rights, the manager lists
// and a save that fails as a whole.
#include "AdminFixture.h"

#include "admin/DatabaseProperties.h"
#include "admin/DatabasePropertiesForm.h"
#include "controls/edit/DateTimePicker.h"
#include "controls/grid/Wwdbgrid.h"
#include "data/forms/PasswordForms.h"
#include "data/module/SQLDataModule.h"
#include "platform/rtl/DateUtils.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lists.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTabBar>

using namespace admin_test;

namespace {

const QString kForm = QStringLiteral("DatabasePropertiesForm");
const QString kGlobalColumns = QStringLiteral(
    "select Title, UseridMode, BookingRestrictMode, BookingRestrictDaysAhead, BookingRestrictUntilDate, "
    "BookingAllowUserCreate, BookingOwnerOnlyModify, TaskAllowUserCreate, TaskOwnerOnlyModify, CheckReclaim, "
    "CheckReclaimSize, MinProgramVersion from RanvelGlobal");
const QString kSettings = QStringLiteral("select SettingName, SettingValue from Settings order by SettingName");

// Fixture over a new database file whose global row, settings and manager lists are set to known
// values. Each test opens the properties dialog through the scripted runner and then reads the
// file back.
class DatabaseProperties : public AdminTest {
protected:
    // The file that every test opens, fills and reads back.
    QString path = data_test::DbPath(QStringLiteral("properties.tvd"));

    void SetUp() override {
        // A new file for every test. The updates below give each global column a distinct value,
        // so a column that is not read or not written back shows up in the row comparisons.
        OpenNewDatabase(path);
        Execute(QStringLiteral(
            "update RanvelGlobal set Title = 'Bookings West', UseridMode = 3, BookingRestrictMode = 3, "
            "BookingRestrictDaysAhead = 21, BookingRestrictUntilDate = #6/30/2027#, BookingAllowUserCreate = True, "
            "BookingOwnerOnlyModify = False, TaskAllowUserCreate = False, TaskOwnerOnlyModify = True, "
            "CheckReclaim = False, CheckReclaimSize = 250, MinProgramVersion = '5.9.1.7'"));
        // The lowercase spelling tests the exact-case rule: the dialog shows this as user
        // specified, and OK writes it back as "UserSpecified".
        Execute(QStringLiteral("update Settings set SettingValue = 'filename' where SettingName = 'TitleSetting'"));
        Execute(
            QStringLiteral("insert into Settings (SettingName, SettingValue) values ('Treat1159AsMidnight', "
                           "'True')"));
        // The task list holds one name, ann. The resource managers are ann under ResourceId -1 and
        // bob under 2; the dialog's list counts one row, so it holds only the -1 rows.
        Execute(QStringLiteral("insert into TaskManagers (Username) values ('ann')"));
        Execute(QStringLiteral("insert into ResourceManagers (ResourceId, Username) values (-1, 'ann')"));
        Execute(QStringLiteral("insert into ResourceManagers (ResourceId, Username) values (2, 'bob')"));
    }

    // Runs on the data module's open connection, so it only works after OpenNewDatabase in SetUp.
    void Execute(const QString& jetSql) { data.ADOConnection.Execute(jetSql); }
    // Reads the fixture file by path. Each row comes back as one string with its fields joined by
    // '|', so whole rows can be compared and single fields patched as text.
    QStringList Rows(const QString& jetSql) { return AdminTest::Rows(path, jetSql); }

    // The action is registered before the dialog opens, so it is in place when the dialog shows.
    // The action ends by pressing OK or Cancel, and the test then checks the file.
    void Run(std::function<void(TDatabasePropertiesForm&)> action) {
        runner->OnShown<TDatabasePropertiesForm>(kForm, std::move(action));
        admin::ShowDatabaseProperties(data, *sqlData, MainWindow());
    }
};

TEST_F(DatabaseProperties, EveryValueIsShownAndOkWritesItBackWithUseridModeOne) {
    // Taken before the dialog runs, so the expected result below is this row with one field
    // patched.
    const QStringList global = Rows(kGlobalColumns);
    Run([](TDatabasePropertiesForm& form) {
        EXPECT_EQ(form.Caption(), QStringLiteral("Database Properties"));
        // With administrator rights there is no login menu; the admin-login test gets one only as
        // a non-administrator with a database password.
        EXPECT_EQ(form.Menu(), nullptr);
        // Only an exact "Filename" is the file name.
        EXPECT_TRUE(form.DatabaseTitleUserSpecifiedRadioButton->Checked());
        EXPECT_TRUE(form.DatabaseTitleEdit->Enabled());
        EXPECT_EQ(form.DatabaseTitleEdit->Text(), QStringLiteral("Bookings West"));
        EXPECT_TRUE(form.WorkstationLogonRadioButton->Checked());
        EXPECT_TRUE(form.UpToDate->Checked());
        EXPECT_EQ(form.MaxDaysAheadEdit->Text(), QStringLiteral("21"));
        EXPECT_EQ(form.UpToDateDateTimePicker->Date(), EncodeDate(2027, 6, 30));
        EXPECT_TRUE(form.BookingAllowUserCreate->Checked());
        EXPECT_FALSE(form.BookingOwnerOnlyModify->Checked());
        EXPECT_FALSE(form.TaskAllowUserCreate->Checked());
        EXPECT_TRUE(form.TaskOwnerOnlyModify->Checked());
        EXPECT_FALSE(form.CheckReclaim->Checked());
        EXPECT_EQ(form.CheckReclaimSize->Text(), QStringLiteral("250"));
        // A version outside the list is added to it and selected.
        EXPECT_EQ(form.MinProgramVersionComboBox->Items().Count(), 7);
        EXPECT_EQ(form.MinProgramVersionComboBox->Text(), QStringLiteral("5.9.1.7"));
        EXPECT_TRUE(form.Treat1159AsMidnightCheckBox->Checked());
        EXPECT_TRUE(form.AllowuserSQLQueriesCheckBox->Checked());
        EXPECT_EQ(form.TaskManagersQuery.RecordCount(), 1);
        EXPECT_EQ(form.ResourceManagersQuery.RecordCount(), 1);
        form.OkButton->Click();
    });
    // Worked example: UseridMode 3 is shown as the workstation-logon choice, and OK stores that
    // choice as 1. The rest of the row must match what was read before the dialog opened.
    QStringList expected = global;
    expected[0].replace(QStringLiteral("Bookings West|3|"), QStringLiteral("Bookings West|1|"));
    EXPECT_EQ(Rows(kGlobalColumns), expected);
    // The supplied AllowUserSQLQueries=True is written only once it changes.
    EXPECT_EQ(Rows(kSettings), (QStringList{"TitleSetting|UserSpecified", "Treat1159AsMidnight|True"}));
    // A save made with administrator rights calls the main window's command-state hook first and
    // its caption hook second.
    EXPECT_EQ(calls, (std::vector<QString>{"UpdateCommandStates", "UpdateCaption"}));
    // No message box appeared.
    EXPECT_TRUE(Shown().empty());
}

TEST_F(DatabaseProperties, ChangedValuesAreStoredAndTheSqlSwitchReachesTheCommandsAtOnce) {
    Run([](TDatabasePropertiesForm& form) {
        // Choosing the full-path title disables the title edit straight away.
        form.DatabaseTitleFilenameFullPathRadioButton->SetChecked(true);
        EXPECT_FALSE(form.DatabaseTitleEdit->Enabled());
        form.NovellUsernameRadioButton->SetChecked(true);
        form.MaxDaysAhead->SetChecked(true);
        form.MaxDaysAheadEdit->SetText(QString());
        form.CheckReclaim->SetChecked(!form.CheckReclaim->Checked());
        form.MinProgramVersionComboBox->SetItemIndex(0);
        form.Treat1159AsMidnightCheckBox->SetChecked(!form.Treat1159AsMidnightCheckBox->Checked());
        form.AllowuserSQLQueriesCheckBox->SetChecked(!form.AllowuserSQLQueriesCheckBox->Checked());
        form.OkButton->Click();
    });
    // Worked example of the choices above: the second user-id button gives UseridMode 2;
    // MaxDaysAhead gives BookingRestrictMode 2, and its emptied edit is stored as null;
    // CheckReclaim, toggled from False, is stored as -1; version item 0 is stored as 6.0.0.255.
    EXPECT_EQ(Rows(QStringLiteral("select UseridMode, BookingRestrictMode, BookingRestrictDaysAhead, CheckReclaim, "
                                  "MinProgramVersion from RanvelGlobal")),
              QStringList{"2|2|<null>|-1|6.0.0.255"});
    // AllowUserSQLQueries now has a row because it changed from its supplied True;
    // Treat1159AsMidnight is rewritten as False.
    EXPECT_EQ(Rows(kSettings),
              (QStringList{"AllowUserSQLQueries|False", "TitleSetting|FilenameFullPath", "Treat1159AsMidnight|False"}));
    // The main window's UpdateCommandStates reads the module's settings, which already say so.
    EXPECT_FALSE(data.DatabaseSettings->GetBool(QStringLiteral("AllowUserSQLQueries")));
    // Checked on the module's settings object, not on the file, because that object is what the
    // command-state hook reads.
    EXPECT_EQ(calls.front(), QStringLiteral("UpdateCommandStates"));
}

TEST_F(DatabaseProperties, AReadOnlyUserSeesEveryValueDisabledAndOkWritesNothing) {
    // A non-administrator with read-only access and no database password, so the dialog offers no
    // login menu.
    data.AdministratorMode = false;
    data.ReadOnlyAccess = true;
    const QStringList global = Rows(kGlobalColumns);
    const QStringList settings = Rows(kSettings);
    Run([](TDatabasePropertiesForm& form) {
        EXPECT_EQ(form.Caption(), QStringLiteral("Database Properties (read only)"));
        EXPECT_EQ(form.Menu(), nullptr);
        // Each editing control is disabled, including the label of the reclaim size.
        for (TControl* control : std::initializer_list<TControl*>{
                 form.DatabaseTitleUserSpecifiedRadioButton, form.DatabaseTitleEdit, form.NovellUsernameRadioButton,
                 form.UpToDate, form.MaxDaysAheadEdit, form.UpToDateDateTimePicker, form.AddTaskManagerButton,
                 form.DeleteResourceManagerButton, form.TaskOwnerOnlyModify, form.CheckReclaimSize,
                 form.CheckReclaimLabel, form.MinProgramVersionComboBox, form.Treat1159AsMidnightCheckBox})
            EXPECT_FALSE(control->Enabled()) << control->Name().toStdString();
        // The SQL switch and the advanced query button stay usable in read-only mode, yet the
        // checks below show that toggling the switch still writes nothing.
        EXPECT_TRUE(form.AllowuserSQLQueriesCheckBox->Enabled());
        EXPECT_TRUE(form.AdvancedSQLDataQueryButton->Enabled());
        EXPECT_TRUE(form.TaskManagersDBGrid->ReadOnly);
        EXPECT_TRUE(form.ReadOnlyView);
        form.AllowuserSQLQueriesCheckBox->SetChecked(!form.AllowuserSQLQueriesCheckBox->Checked());
        form.DatabaseTitleEdit->SetText(QStringLiteral("Changed"));
        form.OkButton->Click();
    });
    EXPECT_EQ(Rows(kGlobalColumns), global);
    EXPECT_EQ(Rows(kSettings), settings);
    // Nothing was saved, so only the caption hook runs and the command-state hook does not.
    EXPECT_EQ(calls, std::vector<QString>{"UpdateCaption"});
}

TEST_F(DatabaseProperties, TheAdminLoginMakesOkSave) {
    data.AdministratorMode = false;
    // A non-administrator with a password set opens the dialog read-only but with a login menu.
    data.DatabasePassword = QStringLiteral("Secret7");
    Run([this](TDatabasePropertiesForm& form) {
        EXPECT_EQ(form.Caption(), QStringLiteral("Database Properties (read only)"));
        ASSERT_NE(form.Menu(), nullptr);
        // This must be registered before LoginAsAdminItemClick, which shows the password form; the
        // entry typed there matches the password set above.
        runner->OnShown<TPasswordForm>(QStringLiteral("PasswordForm"), [](TPasswordForm& password) {
            password.PasswordEdit->SetText(QStringLiteral("Secret7"));
            password.OkButton->Click();
        });
        form.LoginAsAdminItemClick();
        // The login unlocks this same open dialog: the read-only suffix goes and the edits enable.
        EXPECT_EQ(form.Caption(), QStringLiteral("Database Properties"));
        EXPECT_TRUE(form.DatabaseTitleEdit->Enabled());
        form.DatabaseTitleEdit->SetText(QStringLiteral("After login"));
        form.OkButton->Click();
    });
    EXPECT_EQ(Rows(QStringLiteral("select Title from RanvelGlobal")), QStringList{"After login"});
}

TEST_F(DatabaseProperties, ManagersAreCheckedAndAllResourceManagersGetResourceIdMinusOne) {
    Run([](TDatabasePropertiesForm& form) {
        form.AddTaskManagerButton->Click();
        // Add puts the task query into insert state, and Delete stays disabled while that insert
        // is pending.
        ASSERT_EQ(form.TaskManagersQuery.State(), dsInsert);
        EXPECT_FALSE(form.DeleteTaskManagerButton->Enabled());
        // A blank name keeps the window open with the reason.
        EXPECT_FALSE(form.CloseQuery());
        form.TaskManagersQuery.FieldByName(QStringLiteral("Username")).SetAsString(QStringLiteral("ann"));
        // ann is already a task manager, so the duplicate is refused as well.
        EXPECT_FALSE(form.CloseQuery());
        // Cancelling the pending insert drops it and enables Delete again.
        form.CancelTaskManagerEditButton->Click();
        EXPECT_TRUE(form.DeleteTaskManagerButton->Enabled());
        form.AddResourceManagerButton->Click();
        form.ResourceManagersQuery.FieldByName(QStringLiteral("Username")).SetAsString(QStringLiteral("cy"));
        // Posting writes the row at once. The dialog fills in ResourceId -1, as the row "-1|cy"
        // below shows.
        form.ResourceManagersQuery.Post();
        EXPECT_TRUE(form.DeleteResourceManagerButton->Enabled());
        // The list shows only -1 rows, and ann is first among them, so Delete removes ann's -1 row
        // and keeps bob's row under 2.
        form.ResourceManagersQuery.First();
        form.DeleteResourceManagerButton->Click();  // ann
        // Cancel does not undo rows that were already posted.
        form.CancelButton->Click();
    });
    EXPECT_EQ(Shown(), (std::vector<QString>{"Could not save the changes.\r\rYou must enter a username.",
                                             "Could not save the changes.\r\rThe username \"ann\" already exists."}));
    // The lists are written as they are posted, whatever closes the dialog.
    EXPECT_EQ(Rows(QStringLiteral("select ResourceId, Username from ResourceManagers order by Username")),
              (QStringList{"2|bob", "-1|cy"}));
    EXPECT_EQ(Rows(QStringLiteral("select Username from TaskManagers")), QStringList{"ann"});
}

TEST_F(DatabaseProperties, ASettingThatCannotBeWrittenLeavesTheGlobalRowAsItWas) {
    // A Settings table whose values hold four characters refuses "False".
    Execute(QStringLiteral("drop table Settings"));
    Execute(
        QStringLiteral("create table Settings ([SettingName] VARCHAR(30) Primary Key, [SettingValue] "
                       "VARCHAR(4))"));
    // Run again so the module's settings object uses the table recreated just above.
    data.DatabaseSettings->CheckTableExists();
    // "Spec" is not "Filename", so the title opens as user specified.
    Execute(QStringLiteral("insert into Settings values ('TitleSetting', 'Spec')"));
    Run([](TDatabasePropertiesForm& form) {
        form.DatabaseTitleEdit->SetText(QStringLiteral("Never stored"));
        // Turning the supplied True off requires writing "False", which the narrow column refuses.
        form.AllowuserSQLQueriesCheckBox->SetChecked(!form.AllowuserSQLQueriesCheckBox->Checked());
        form.OkButton->Click();
    });
    // The one message is the failed save.
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Rows(QStringLiteral("select Title from RanvelGlobal")), QStringList{"Bookings West"});
    EXPECT_EQ(Rows(kSettings), QStringList{"TitleSetting|Spec"});
    EXPECT_EQ(calls, std::vector<QString>{"UpdateCaption"});
    // The module's in-memory global row keeps the old title too, so the failed save changes
    // neither the file nor the cached copy.
    EXPECT_EQ(data.GlobalTable.FieldByName(QStringLiteral("Title")).AsString(), QStringLiteral("Bookings West"));
}

TEST_F(DatabaseProperties, TheAdvancedButtonAndHelpReachTheirHooks) {
    std::vector<QString> opened;
    // A copy of the fixture's main-window hooks, with DataQuery replaced so the advanced button
    // can be seen to call it.
    auto mainWindow = MainWindow();
    mainWindow.DataQuery = [&opened] { opened.push_back(QStringLiteral("query")); };
    runner->OnShown<TDatabasePropertiesForm>(kForm, [](TDatabasePropertiesForm& form) {
        form.AdvancedSQLDataQueryButton->Click();
        // Page 3 is skipped. Page 4 asks for an empty topic, which is the last entry expected
        // below.
        for (int page : {0, 1, 2, 4}) {
            form.PageControl->SetActivePageIndex(page);
            form.HelpButton->Click();
        }
        form.CancelButton->Click();
    });
    // The fourth argument takes the place of the help call and records each topic it is given.
    admin::ShowDatabaseProperties(data, *sqlData, mainWindow,
                                  [&opened](const QString& topic) { opened.push_back(topic); });
    EXPECT_EQ(opened, (std::vector<QString>{"query", "html\\security\\user_identification.html",
                                            "html\\security\\managers.html",
                                            "html\\security\\booking_creation_and_modification.html", ""}));
}

// With TAVORIN_UI_SHOTS, the pictures of docs/.
TEST_F(DatabaseProperties, EveryPageShowsItsTextsWholeAtEachFont) {
    testing_env::AtEachTestFont([this] {
        // Built directly instead of through Run, so the form stays open while it is measured;
        // FillDatabaseProperties loads the same values that the command would load.
        TDatabasePropertiesForm form(data, *sqlData);
        admin::FillDatabaseProperties(form, data);
        // A help call that does nothing, so no help callback is needed here.
        form.ShowHelpTopic = [](const QString&) {};
        form.Show();
        QApplication::processEvents();
        // All tabs fit across the page control without needing scroll buttons.
        EXPECT_LE(form.PageControl->tabBar()->sizeHint().width(), form.PageControl->width());
        // Each page is made active in turn, from the last to the first, so that its controls are
        // laid out before their texts are checked.
        for (int page = form.PageControl->PageCount() - 1; page >= 0; --page) {
            form.PageControl->SetActivePageIndex(page);
            testing_env::ExpectTextsWhole(form);
        }
    });
}

}  // namespace
