// The new-database wizard over real files: the pages' checks, the password and its file, the permission flags and
// the database opened in administrator mode.
#include "AdminFixture.h"

#include "admin/NewDatabasePages.h"
#include "admin/NewDatabaseWizard.h"
#include "platform/rtl/Files.h"
#include "platform/sql/EngineError.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "support/CrashChild.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTest>

using namespace admin_test;
using data_test::DbPath;

namespace {

// Object names by which the runner finds each wizard page when it is shown.
const QString kWizardName = QStringLiteral("NewNameWizardForm");
const QString kPassword = QStringLiteral("NewPasswordWizardForm");
const QString kSecurity = QStringLiteral("NewSecurityWizardForm");
const QString kAccess = QStringLiteral("NewUserAccessWizardForm");
// The four permission flags as stored: -1 for a checked box and 0 for an unchecked one, as the
// runs below show.
const QString kFlags = QStringLiteral(
    "select BookingAllowUserCreate, BookingOwnerOnlyModify, TaskAllowUserCreate, TaskOwnerOnlyModify from "
    "RanvelGlobal");

}  // namespace

// Tests script the save dialog with ChooseFile and each page with OnPage, in the order the pages
// are expected. runner->Runs() then lists the windows that ran, and calls lists the main-window
// services used.
class NewDatabaseWizard : public AdminTest {
protected:
    // Scripts the pages of a run that protects the file with the password, remembered or not, and leaves the
    // permissions as they are.
    void ScriptProtectedRun(const QString& password, bool remember) {
        // Choosing a password turns the first page's button into Next, which leads to the password
        // page.
        OnPage<TNewNameWizardForm>(kWizardName, [](auto& p) {
            p.PasswordRadioButton->SetChecked(true);
            p.NextButton->Click();
        });
        OnPage<TNewPasswordWizardForm>(kPassword, [password](auto& p) {
            p.Password1->SetText(password);
            p.Password2->SetText(password);
            p.NextButton->Click();
        });
        OnPage<TNewSecurityWizardForm>(kSecurity, [remember](auto& p) {
            (remember ? p.RememberRadioButton : p.NoRememberRadioButton)->SetChecked(true);
            p.NextButton->Click();
        });
        // Enter on the last step finishes.
        OnPage<TNewUserAccessWizardForm>(kAccess, [](auto& p) {
            EXPECT_EQ(p.ActiveControl(), p.NextButton);
            // Return is sent to the focused Next button rather than a click.
            QTest::keyClick(p.NextButton, Qt::Key_Return);
        });
    }
};

// Cancelling the file choice ends the run before any page, and no main-window service is called.
TEST_F(NewDatabaseWizard, CancellingTheSaveDialogShowsNoPage) {
    runner->Answer(QStringLiteral("SaveDialog"), mrCancel);
    TNewDatabaseWizard(data, MainWindow()).Execute();
    EXPECT_EQ(runner->Runs(), std::vector<QString>{QStringLiteral("SaveDialog")});
    EXPECT_TRUE(calls.empty());
}

TEST_F(NewDatabaseWizard, WithoutPasswordCreatesFromTheFirstPageAndOpensAsAdministratorWithEveryPermission) {
    const QString path = DbPath(QStringLiteral("club.tvd"));
    // A password file of an earlier database of that name would open this one without administrator rights.
    QFile stale(TData::PasswordFileName(path));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    ChooseFile(path);
    OnPage<TNewNameWizardForm>(kWizardName, [&](auto& p) {
        // The chosen file fills the name field and no password is the default. Next reads Finish
        // because no further page is needed.
        EXPECT_EQ(p.FilenameEdit->Text(), path);
        EXPECT_TRUE(p.NoPasswordRadioButton->Checked());
        EXPECT_EQ(p.NextButton->Caption(), QStringLiteral("Finish"));
        p.PasswordRadioButton->SetChecked(true);
        EXPECT_EQ(p.NextButton->Caption(), QStringLiteral("Next"));
        p.NoPasswordRadioButton->SetChecked(true);
        // A name of blanks alone disables Next, but blanks around a real path are accepted.
        p.FilenameEdit->SetText(QStringLiteral("  "));
        EXPECT_FALSE(p.NextButton->Enabled());
        p.FilenameEdit->SetText(QStringLiteral(" ") + path + QStringLiteral(" "));
        EXPECT_TRUE(p.NextButton->Enabled());
        p.NextButton->Click();
    });

    TNewDatabaseWizard(data, MainWindow()).Execute();
    EXPECT_EQ(runner->Runs(), (std::vector<QString>{QStringLiteral("SaveDialog"), kWizardName}));
    // calls records OpenDatabase with the file name and its two empty text arguments, hence the
    // two trailing spaces.
    EXPECT_EQ(calls, (std::vector<QString>{"CloseDatabase", "OpenDatabase club.tvd  ", "UpdateCaption"}));
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(FileExists(TData::PasswordFileName(path)));
    ASSERT_TRUE(data.ADOConnection.Connected());
    EXPECT_EQ(data.DatabaseFileName, path);
    EXPECT_TRUE(data.AdministratorMode);
    // A run that never reaches the access page leaves every permission on: -1 in all four flags.
    EXPECT_EQ(Rows(path, kFlags), QStringList{"-1|-1|-1|-1"});
}

TEST_F(NewDatabaseWizard, PasswordLengthBlanksAndMatchAreChecked) {
    struct Case {
        QString first, second, message;
    };
    const QString length = QStringLiteral("The password must be between 6 and 12 characters");
    const QString blanks = QStringLiteral("The password must not begin or end with a blank");
    const QString match = QStringLiteral("The passwords entered do not match");
    // Length must be 6 to 12: 5 and 13 letters fail, 6 and 12 pass. An inner blank passes; a
    // leading or trailing blank fails even when both fields match. The blank check comes before
    // the match check, as " abcdef" against "abcdef" shows. An empty second field is a mismatch.
    const std::vector<Case> cases = {
        {"abcde", "abcde", length},    {"abcdefghijklm", "abcdefghijklm", length},
        {"abcdef", "abcdef", {}},      {"abcdefghijkl", "abcdefghijkl", {}},
        {"abc def", "abc def", {}},    {" abcdef", "abcdef", blanks},
        {"abcdef ", "abcdef", blanks}, {"abcdef ", "abcdef ", blanks},
        {"abcdef", "abcdeF", match},   {"abcdef", "", match},
    };
    TNewPasswordWizardForm page;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first.toStdString() + "/" + c.second.toStdString());
        // The same page serves every case, so messages and modal result are reset first. A passing
        // case sets mrNext; a failing one leaves mrNone and shows exactly one message.
        testing_env::Messages().Clear();
        page.SetModalResult(mrNone);
        page.Password1->SetText(c.first);
        page.Password2->SetText(c.second);
        EXPECT_TRUE(page.NextButton->Enabled());
        page.NextButton->Click();
        if (c.message.isEmpty()) {
            EXPECT_EQ(page.ModalResult(), mrNext);
            EXPECT_TRUE(Shown().empty());
            EXPECT_EQ(page.GetPassword(), c.first);
        } else {
            EXPECT_EQ(page.ModalResult(), mrNone);
            EXPECT_EQ(Shown(), std::vector<QString>{c.message});
        }
    }
    // Next is enabled for any non-blank first field, but not for blanks alone.
    page.Password1->SetText(QStringLiteral("   "));
    EXPECT_FALSE(page.NextButton->Enabled());
}

TEST_F(NewDatabaseWizard, RememberedPasswordProtectsTheFileAndReopensWithoutPrompt) {
    const QString path = DbPath(QStringLiteral("protected.tvd"));
    const QString password = QStringLiteral("Secret7");
    ChooseFile(path);
    OnPage<TNewNameWizardForm>(kWizardName, [](auto& p) {
        p.PasswordRadioButton->SetChecked(true);
        p.NextButton->Click();
    });
    OnPage<TNewPasswordWizardForm>(kPassword, [](auto& p) {
        p.Password1->SetText(QStringLiteral("typed"));
        // Prev on the password page returns to the first page.
        p.PrevButton->Click();
    });
    // Back on the first page and on again: the file name stays, the passwords are asked again.
    OnPage<TNewNameWizardForm>(kWizardName, [&](auto& p) {
        EXPECT_EQ(p.FilenameEdit->Text(), path);
        p.NextButton->Click();
    });
    OnPage<TNewPasswordWizardForm>(kPassword, [&](auto& p) {
        EXPECT_EQ(p.Password1->Text(), QString());
        EXPECT_FALSE(p.NextButton->Enabled());
        p.Password1->SetText(password);
        p.Password2->SetText(password);
        p.NextButton->Click();
    });
    OnPage<TNewSecurityWizardForm>(kSecurity, [](auto& p) {
        // Remember is preselected.
        EXPECT_TRUE(p.RememberRadioButton->Checked());
        p.NextButton->Click();
    });
    OnPage<TNewUserAccessWizardForm>(kAccess, [](auto& p) {
        EXPECT_EQ(p.NextButton->Caption(), QStringLiteral("Finish"));
        EXPECT_TRUE(p.BookingAllowUserCreate->Checked());
        // Permissions start checked; clearing BookingAllowUserCreate and TaskOwnerOnlyModify gives
        // 0|-1|-1|0.
        p.BookingAllowUserCreate->SetChecked(false);
        p.TaskOwnerOnlyModify->SetChecked(false);
        p.NextButton->Click();
    });

    // The file has the chosen permissions from the moment it has its name: a program stopped before the open
    // leaves no file open to more than was chosen.
    admin::MainWindowServices services = MainWindow();
    QStringList flagsAtOpen;
    // Wraps the OpenDatabase service so the flags are read from the file, with its password, just
    // before the original open runs. The original is captured by value as open.
    services.OpenDatabase = [&, open = services.OpenDatabase](const QString& file, const QString& typed,
                                                              const QString& progress) {
        flagsAtOpen = Rows(path, kFlags, password);
        open(file, typed, progress);
    };
    TNewDatabaseWizard(data, services).Execute();
    EXPECT_EQ(flagsAtOpen, QStringList{"0|-1|-1|0"});
    // The runs list both visits to the first page and to the password page, in order.
    EXPECT_EQ(runner->Runs(),
              (std::vector<QString>{"SaveDialog", kWizardName, kPassword, kWizardName, kPassword, kSecurity, kAccess}));
    EXPECT_EQ(calls, (std::vector<QString>{"CloseDatabase", "OpenDatabase protected.tvd Secret7 ", "UpdateCaption"}));
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(data.AdministratorMode);
    EXPECT_EQ(data.DatabasePassword, password);
    EXPECT_TRUE(FileExists(TData::PasswordFileName(path)));
    EXPECT_EQ(Rows(path, kFlags, password), QStringList{"0|-1|-1|0"});
    // Opening the file without a password must fail with the engine's not-valid-password message;
    // reaching ADD_FAILURE means it opened.
    try {
        sql::Connection unprotected(data_test::Plain(path));
        ADD_FAILURE() << "opened without its password";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), sql::kNotValidPassword);
    }

    data.DisconnectDatabase();
    TData reopened;
    // A new TData given no password opens the file through the password file, shows no window and
    // is not in administrator mode.
    ASSERT_TRUE(reopened.ConnectDatabase(path, {}));
    EXPECT_TRUE(windows.Runs.empty());
    EXPECT_FALSE(reopened.AdministratorMode);
}

TEST_F(NewDatabaseWizard, PasswordNotRememberedLeavesNoPasswordFile) {
    const QString path = DbPath(QStringLiteral("given.tvd"));
    ChooseFile(path);
    // The access page is passed unchanged here, so all four flags stay -1, and with the password
    // not remembered no password file is written.
    ScriptProtectedRun(QStringLiteral("abcdef"), false);
    TNewDatabaseWizard(data, MainWindow()).Execute();
    EXPECT_FALSE(FileExists(TData::PasswordFileName(path)));
    EXPECT_TRUE(data.AdministratorMode);
    EXPECT_EQ(Rows(path, kFlags, QStringLiteral("abcdef")), QStringList{"-1|-1|-1|-1"});
}

TEST_F(NewDatabaseWizard, ExistingFileIsReplacedOnlyAfterOk) {
    const QString path = DbPath(QStringLiteral("old.tvd"));
    data_test::CreateDatabase(path);  // holds one resource
    ChooseFile(path);
    // The first page appears twice. The first Next meets the overwrite question, answered Cancel,
    // and returns to the page; the second Next is answered OK.
    OnPage<TNewNameWizardForm>(kWizardName, [](auto& p) { p.NextButton->Click(); });
    OnPage<TNewNameWizardForm>(kWizardName, [](auto& p) { p.NextButton->Click(); });
    testing_env::Messages().QueueAnswer(mrCancel);
    testing_env::Messages().QueueAnswer(mrOk);

    TNewDatabaseWizard(data, MainWindow()).Execute();
    const QString question = QStringLiteral("The filename you have specified already exists. Overwite existing file?");
    EXPECT_EQ(Shown(), (std::vector<QString>{question, question}));
    EXPECT_EQ(runner->Runs(), (std::vector<QString>{"SaveDialog", kWizardName, kWizardName}));
    // The old file was replaced: the new database has no resources.
    EXPECT_EQ(Rows(path, QStringLiteral("select count(*) from Resources")), QStringList{"0"});
    EXPECT_TRUE(data.AdministratorMode);
}

TEST_F(NewDatabaseWizard, MissingFoldersAreMadeAndAFileNameWithoutFolderIsRefused) {
    // Two missing folders, a and b, under the temporary folder.
    const QString path = QDir(testing_env::TempDir()).filePath(QStringLiteral("a/b/new.tvd"));
    ChooseFile(path);
    OnPage<TNewNameWizardForm>(kWizardName, [](auto& p) {
        // A bare file name is refused with a message, and the page shows again.
        p.FilenameEdit->SetText(QStringLiteral("new.tvd"));
        p.NextButton->Click();
    });
    OnPage<TNewNameWizardForm>(kWizardName, [&](auto& p) {
        p.FilenameEdit->SetText(path);
        p.NextButton->Click();
    });
    TNewDatabaseWizard(data, MainWindow()).Execute();
    EXPECT_EQ(Shown(), std::vector<QString>{QStringLiteral("You have not specified a directory for the file.")});
    // The full path's missing folders are made, and the new database is opened.
    EXPECT_TRUE(FileExists(path));
    EXPECT_TRUE(data.ADOConnection.Connected());
}

TEST_F(NewDatabaseWizard, APasswordFileThatCannotBeWrittenLeavesNoDatabase) {
    const QString path = DbPath(QStringLiteral("nofile.tvd"));
    // A folder where the password file belongs cannot be replaced by it.
    ASSERT_TRUE(QDir().mkpath(TData::PasswordFileName(path)));
    ChooseFile(path);
    ScriptProtectedRun(QStringLiteral("abcdef"), true);
    TNewDatabaseWizard(data, MainWindow()).Execute();
    // The failure leaves neither the database nor a .creating file, and shows one message that
    // begins with the path.
    EXPECT_FALSE(FileExists(path));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(Shown()[0].startsWith(QStringLiteral("Could not create the database ") + path));
    EXPECT_FALSE(FileExists(path + QStringLiteral(".creating")));
    // As after every failed creation, the database is closed again.
    EXPECT_EQ(calls, (std::vector<QString>{"CloseDatabase", "CloseDatabase", "UpdateCaption"}));
    EXPECT_FALSE(data.ADOConnection.Connected());
}

// The child: the wizard creates the database the parent names, its password remembered.
TEST_F(NewDatabaseWizard, DISABLED_ChildCreatesARememberedDatabase) {
    // Runs only as a child of the tests below, which name the file in TAVORIN_CHILD_FILE; the
    // DISABLED_ prefix keeps it out of normal runs.
    ChooseFile(qEnvironmentVariable("TAVORIN_CHILD_FILE"));
    ScriptProtectedRun(QStringLiteral("Secret7"), true);
    TNewDatabaseWizard(data, MainWindow()).Execute();
}

// The child: as above, the password not remembered.
TEST_F(NewDatabaseWizard, DISABLED_ChildCreatesADatabaseWithoutItsPassword) {
    ChooseFile(qEnvironmentVariable("TAVORIN_CHILD_FILE"));
    ScriptProtectedRun(QStringLiteral("Other8"), false);
    TNewDatabaseWizard(data, MainWindow()).Execute();
}

// A creation killed while it writes the password file leaves no database, and the password in a new file beside
// the password file's name; the next creation of the name takes it away, whether it remembers its password or not.
TEST_F(NewDatabaseWizard, ACreationKilledWhileItWritesThePasswordFileLeavesNoCopyOfItPastTheNextCreation) {
    // Both kinds of second creation are tried, each on its own file name.
    for (const bool rememberNext : {true, false}) {
        SCOPED_TRACE(rememberNext);
        const QString path = DbPath(QStringLiteral("killed-%1.tvd").arg(int(rememberNext)));
        const QFileInfo passwordFile(TData::PasswordFileName(path));
        // Lists files in the password file's folder named as the password file plus any suffix,
        // the leftovers of an interrupted write.
        const auto copies = [&] {
            return passwordFile.dir().entryList({passwordFile.fileName() + QStringLiteral(".*")}, QDir::Files);
        };
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("TAVORIN_CHILD_FILE"), path);
        // The child is killed at the point named in TAVORIN_KILL_AT.
        environment.insert(QStringLiteral("TAVORIN_KILL_AT"), QStringLiteral("private-file-written:1"));
        const testing_env::ChildResult result = testing_env::RunChildTest(
            QStringLiteral("NewDatabaseWizard.DISABLED_ChildCreatesARememberedDatabase"), environment);
        // Killed there, the child leaves no database and no password file, but exactly one
        // leftover file.
        EXPECT_TRUE(result.killed);
        EXPECT_FALSE(FileExists(path));
        EXPECT_FALSE(passwordFile.exists());
        ASSERT_EQ(copies().size(), 1) << "the killed writer's new file";

        // Without the kill point a second child creates the same name to the end, remembering or
        // not as rememberNext says. It must leave no leftover, and a password file only when
        // remembering.
        environment.remove(QStringLiteral("TAVORIN_KILL_AT"));
        EXPECT_FALSE(testing_env::RunChildTest(
                         rememberNext
                             ? QStringLiteral("NewDatabaseWizard.DISABLED_ChildCreatesARememberedDatabase")
                             : QStringLiteral("NewDatabaseWizard.DISABLED_ChildCreatesADatabaseWithoutItsPassword"),
                         environment)
                         .killed);
        ASSERT_TRUE(FileExists(path));
        EXPECT_EQ(copies(), QStringList());
        EXPECT_EQ(FileExists(passwordFile.filePath()), rememberNext);
    }
}

// Killed at any point, a creation with a remembered password leaves no database, or one with its password file:
// never a protected file that its users cannot open.
TEST_F(NewDatabaseWizard, ACreationKilledAtAnyPointLeavesNoDatabaseOrOneWithItsPasswordFile) {
    for (const char* point : {"creation-built", "creation-password-file", "creation-published"}) {
        // Each kill point gets its own file; if the child died before the database appeared, there
        // is nothing more to check.
        const QString path = DbPath(QStringLiteral("killed-%1.tvd").arg(QLatin1String(point)));
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("TAVORIN_CHILD_FILE"), path);
        environment.insert(QStringLiteral("TAVORIN_KILL_AT"), QLatin1String(point) + QStringLiteral(":1"));
        const testing_env::ChildResult result = testing_env::RunChildTest(
            QStringLiteral("NewDatabaseWizard.DISABLED_ChildCreatesARememberedDatabase"), environment);
        EXPECT_TRUE(result.killed) << point;
        if (!FileExists(path)) continue;
        // An existing database must have its password file, open with no password given, and not
        // be in administrator mode.
        EXPECT_TRUE(FileExists(TData::PasswordFileName(path))) << point;
        TData reopened;
        EXPECT_TRUE(reopened.ConnectDatabase(path, {})) << point;
        EXPECT_FALSE(reopened.AdministratorMode) << point;
    }
}
