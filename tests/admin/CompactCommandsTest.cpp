// Compaction and the database password over real files: refused while another instance holds the file, the
// sizes reported, another file's password asked again, the password dialog's checks, the password file, and the
// backup recommendation's switch.
#include "AdminFixture.h"

#include "admin/BackupRecommendation.h"
#include "admin/CompactCommands.h"
#include "admin/SetDatabasePasswordForm.h"
#include "data/forms/PasswordForms.h"
#include "data/module/ConnectionStrings.h"
#include "platform/rtl/Files.h"
#include "platform/sql/EngineError.h"
#include "support/DatabaseDump.h"
#include "support/FaultLoop.h"
#include "support/SmallFileSystem.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

using namespace admin_test;

namespace {

// Caption passed to OpenDatabase when the window reopens the file. The recorded call is
// "OpenDatabase", the file name, the password and this text, each separated by a blank, so an
// empty password gives two blanks after the file name.
const QString kReopening = QStringLiteral("Re-opening database in multi-user mode...");

// Fixture for the compaction and password tests. Each test starts from a new open database at path
// with the backup recommendation switched off. Commands are judged by the messages shown, the
// main-window calls recorded in calls, and whether the file opens with a given password.
class CompactCommands : public AdminTest {
protected:
    // The file each test compacts or protects. Its .bak, .tmp and .pwd siblings are the backup,
    // the compacted copy before it takes the name, and the password file.
    QString path = data_test::DbPath(QStringLiteral("compact.tvd"));

    void SetUp() override {
        // Switched off so no recommendation dialog comes before a compaction; the last test
        // switches it on itself.
        backupFlags[static_cast<int>(admin::BackupOperation::CompactAndRepair)] = false;
        OpenNewDatabase(path);
    }
    // Rows written and deleted, so that compaction has space to give back.
    void MakeRoom() {
        // A second connection on the open file, with data's password so that it still opens once a
        // password is set.
        sql::Connection file(data_test::Plain(path, data.DatabasePassword));
        // The resource whose name later tests read back to prove the content survived.
        file.Execute(QStringLiteral("insert into Resources (ResourceName, MaxBookDays) values ('Room', 0)"));
        // One transaction for the 3000 inserts keeps the setup quick.
        file.BeginTransaction();
        // 3000 rows of 200 characters each, 600,000 characters of notes in all.
        for (int id = 1; id <= 3000; ++id)
            file.Execute(QStringLiteral("insert into Bookings (BookingId, ResourceId, BookingStart, BookingEnd, "
                                        "Client, Notes) values (%1, 1, 1, 2, 'c', '%2')")
                             .arg(id)
                             .arg(QString(200, u'x')));
        file.CommitTransaction();
        // Deleting every booking leaves the file larger than its content needs, which compaction
        // gives back.
        file.Execute(QStringLiteral("delete from Bookings"));
    }
    // The password dialog's next run with the two texts typed and "Set Password" pressed.
    void ScriptPasswordDialog(const QString& password, bool saveFile = true) {
        // Registered before the command runs; the handler acts on the dialog's next showing.
        runner->OnShown<TSetDatabasePasswordForm>(QStringLiteral("SetDatabasePasswordForm"),
                                                  [password, saveFile](TSetDatabasePasswordForm& form) {
                                                      form.NewPasswordEdit->SetText(password);
                                                      form.VerifyPasswordEdit->SetText(password);
                                                      // "Save encrypted password" decides whether the .pwd
                                                      // file is written.
                                                      form.SaveEncryptedPasswordCheckBox->SetChecked(saveFile);
                                                      form.OkButton->Click();
                                                  });
    }
    void SetPassword(const QString& password, bool saveFile = true) {
        ScriptPasswordDialog(password, saveFile);
        admin::SetDatabasePassword(data, MainWindow());
    }
    // The password dialog of another file answered with Cancel, or with the password typed and OK.
    void AnswerFilePassword(const std::optional<QString>& password) {
        runner->OnShown<TDatabasePasswordForm>(QStringLiteral("DatabasePasswordForm"),
                                               [password](TDatabasePasswordForm& form) {
                                                   // Cancel leaves the file's password unknown, so the
                                                   // command gives up on that file.
                                                   if (!password) return form.CancelButton->Click();
                                                   form.PasswordEdit->SetText(*password);
                                                   form.OkButton->Click();
                                               });
    }
    // True when a normal connection with this password opens the file, false when opening throws
    // an Exception.
    static bool Opens(const QString& file, const QString& password) {
        try {
            sql::Connection connection(data::NormalConnectionString(file, password));
            return true;
        } catch (const Exception&) {
            return false;
        }
    }
};

TEST_F(CompactCommands, AnotherInstanceHoldingTheFileChangesNothing) {
    // Holds the file for the whole test, so neither command can get exclusive access.
    data_test::OtherInstance other(path, {}, false);
    admin::CompactCurrentDatabase(data, MainWindow());
    admin::SetDatabasePassword(data, MainWindow());
    // Both commands give the same refusal, one each.
    EXPECT_EQ(Shown(), std::vector<QString>(
                           2, RefusedForAnotherInstance(QStringLiteral("Could not get exclusive access to database"))));
    // Neither command closed the window's database, so calls is empty.
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(data.ADOConnection.Connected());
}

TEST_F(CompactCommands, TheOpenDatabaseIsCompactedReportedAndOpenedAgainWithItsRights) {
    MakeRoom();
    // Measured after MakeRoom, so the file holds free space.
    const qint64 before = admin::GetFileSize(path);
    admin::CompactCurrentDatabase(data, MainWindow());
    const qint64 after = admin::GetFileSize(path);
    // The compacted file must be smaller.
    ASSERT_LT(after, before);
    const std::vector<QString> shown = Shown();
    ASSERT_EQ(shown.size(), 2u);
    // Traced: sizes are bytes / 1024 in whole KB with English grouping, so 2,048,000 and 1,024,000
    // bytes read "2,000" and "1,000". The reduction is 100 minus the truncated percentage, 100 -
    // 50 = 50%; a ratio of 0.337 gives 33 and so 67%.
    const QString expected =
        QStringLiteral(
            "Database successfully compacted.\r\rOriginal size %1 KB\rCompacted size %2 KB\r\rReduction "
            "%3%\r\rOriginal file backed up as %4")
            .arg(QLocale(QLocale::English).toString(before / 1024), QLocale(QLocale::English).toString(after / 1024))
            .arg(100 - static_cast<int>(static_cast<double>(after) / before * 100))
            .arg(data_test::DbPath(QStringLiteral("compact.bak")));
    EXPECT_EQ(shown[1], expected);
    // The comma proves the grouping separator is used, since the sizes here reach thousands of KB.
    EXPECT_TRUE(expected.contains(u',')) << expected.toStdString();
    // The window closes the file and reopens it with no password, hence the two blanks before the
    // caption.
    EXPECT_EQ(calls, (std::vector<QString>{"CloseDatabase", "OpenDatabase compact.tvd  " + kReopening}));
    EXPECT_TRUE(data.ADOConnection.Connected());
    EXPECT_TRUE(data.AdministratorMode);
}

TEST_F(CompactCommands, AnotherProtectedFileAsksAgainAfterAWrongPassword) {
    const QString other = data_test::DbPath(QStringLiteral("other.tvd"));
    // A second file with a password, beside the open one.
    data_test::CreateDatabase(other, QStringLiteral("secret1"));
    // The file the command's chooser hands back.
    chosenDatabaseFile = other;
    int shown = 0;
    // Handlers are used in order: the first showing types a wrong password, the second the right
    // one.
    runner->OnShown<TDatabasePasswordForm>(QStringLiteral("DatabasePasswordForm"), [&](TDatabasePasswordForm& form) {
        ++shown;
        form.PasswordEdit->SetText(QStringLiteral("wrong"));
        form.OkButton->Click();
    });
    runner->OnShown<TDatabasePasswordForm>(QStringLiteral("DatabasePasswordForm"), [&](TDatabasePasswordForm& form) {
        ++shown;
        form.PasswordEdit->SetText(QStringLiteral("secret1"));
        form.OkButton->Click();
    });
    admin::CompactDatabase(data, MainWindow());
    // The dialog came back once after the wrong password.
    EXPECT_EQ(shown, 2);
    const std::vector<QString> texts = Shown();
    // The refusal first, one message between, and the report last.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], QStringLiteral("Incorrect password. Please re-enter."));
    EXPECT_TRUE(texts[2].startsWith(QStringLiteral("Database successfully compacted."))) << texts[2].toStdString();
    EXPECT_TRUE(Opens(other, QStringLiteral("secret1")));
    // After compaction, the file still needs its password.
    EXPECT_FALSE(Opens(other, {}));
    // The open database was not touched.
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(data.ADOConnection.Connected());
}

TEST_F(CompactCommands, ThePasswordDialogRefusesBlankShortAndDifferentPasswords) {
    struct Case {
        const char* password;
        const char* verification;
        const char* message;
    };
    // Six blanks pass the length rule yet are refused as blank. "abcde" is one character short of
    // six. "abcdef" against "ABCDEF" shows that the comparison is case-sensitive.
    for (const Case c : {Case{"      ", "      ", "The password can not be blank"},
                         Case{"abcde", "abcde", "The password must be at least 6 characters long"},
                         Case{"abcdef", "ABCDEF", "The passwords entered do not match"}}) {
        testing_env::Messages().Clear();
        // Built directly, so its checks run without a command around it.
        TSetDatabasePasswordForm form(false);
        form.NewPasswordEdit->SetText(QString::fromLatin1(c.password));
        form.VerifyPasswordEdit->SetText(QString::fromLatin1(c.verification));
        form.OkButton->Click();
        EXPECT_EQ(Shown(), std::vector<QString>{QString::fromLatin1(c.message)});
        // ModalResult 0 means the dialog stays open after the refusal.
        EXPECT_EQ(form.ModalResult(), 0);
    }
    testing_env::Messages().Clear();
    TSetDatabasePasswordForm form(false);
    // Button1 clears the password, and with no password set it refuses.
    form.Button1->Click();
    EXPECT_EQ(Shown(), std::vector<QString>{"The database does not currently have a password."});
    EXPECT_EQ(form.ModalResult(), 0);
}

TEST_F(CompactCommands, APasswordSetWithItsFileThenClearedDeletesTheFile) {
    SetPassword(QStringLiteral("Secret7"));
    const QString passwordFile = data_test::DbPath(QStringLiteral("compact.pwd"));
    ASSERT_EQ(Shown().size(), 2u);
    // The report names the backup and says it is protected by the new password.
    EXPECT_EQ(Shown()[1], QStringLiteral("Password has been changed and encrypted password file saved\r\rOriginal "
                                         "file backed up as ") +
                              data_test::DbPath(QStringLiteral("compact.bak")) +
                              QStringLiteral(", protected by the new password"));
    EXPECT_FALSE(Opens(path, {}));
    EXPECT_TRUE(Opens(path, QStringLiteral("Secret7")));
    EXPECT_TRUE(data.AdministratorMode);
    // data keeps the new password for its own reopening.
    EXPECT_EQ(data.DatabasePassword, QStringLiteral("Secret7"));
    {
        // The password file opens it, without administrator rights.
        TData other;
        // Connecting with no password succeeds through the password file, but without
        // administrator mode.
        ASSERT_TRUE(other.ConnectDatabase(path, {}));
        EXPECT_FALSE(other.AdministratorMode);
    }
    testing_env::Messages().Clear();
    // Button1 with no password typed clears the password.
    runner->OnShown<TSetDatabasePasswordForm>(QStringLiteral("SetDatabasePasswordForm"),
                                              [](TSetDatabasePasswordForm& form) { form.Button1->Click(); });
    admin::SetDatabasePassword(data, MainWindow());
    // The read-only rights warning and the question before the earlier backup is replaced come first.
    ASSERT_EQ(Shown().size(), 3u);
    // The clearing also deletes the password file, and the file opens with no password again.
    EXPECT_TRUE(Shown()[2].startsWith(QStringLiteral("Password has been cleared and encrypted password file deleted")));
    EXPECT_FALSE(QFile::exists(passwordFile));
    EXPECT_TRUE(Opens(path, {}));
}

// A password set on a plain file leaves no copy of it readable without the password, nor by more users than the file:
// the backup is the compacted copy, under the new password, with the file's access.
TEST_F(CompactCommands, APasswordSetOnAPlainFileLeavesNoReadableCopyBesideIt) {
    MakeRoom();
    data.DisconnectDatabase();
    // Rights of 0640 before the password is set; the backup must carry the same.
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(data.ConnectDatabase(path, {}));
    SetPassword(QStringLiteral("Secret7"));
    ASSERT_FALSE(Shown().empty());
    EXPECT_TRUE(Shown().back().endsWith(QStringLiteral("Original file backed up as ") +
                                        data_test::DbPath(QStringLiteral("compact.bak")) +
                                        QStringLiteral(", protected by the new password")))
        << Shown().back().toStdString();
    data.DisconnectDatabase();
    const QString backup = data_test::DbPath(QStringLiteral("compact.bak"));
    ASSERT_TRUE(QFile::exists(backup));
    // The backup needs the new password too.
    EXPECT_FALSE(Opens(backup, {}));
    EXPECT_EQ(Rows(backup, QStringLiteral("select count(*) from Resources"), QStringLiteral("Secret7")),
              QStringList{"1"});
    const QDir folder(QFileInfo(path).absolutePath());
    for (const QFileInfo& file : folder.entryInfoList(QDir::Files)) {
        // .tlk files are left out of these checks.
        if (file.fileName().endsWith(QStringLiteral(".tlk"))) continue;
        // No file in the folder starts with the SQLite header "SQLite format 3", so none is an
        // unencrypted copy.
        EXPECT_FALSE(data_test::FileBytes(file.filePath()).startsWith("SQLite format 3"))
            << file.fileName().toStdString();
        struct stat info {};
        stat(QFile::encodeName(file.filePath()).constData(), &info);
        // Of the group and other bits, only group read may be set. 0640 gives 0040 & ~0040 = 0 and
        // passes; 0644 leaves 0004 and fails.
        EXPECT_EQ(info.st_mode & 0077 & ~0040, 0u) << file.fileName().toStdString();
    }
    // The file keeps the access it had, and its backup has the same.
    for (const QString& kept : {path, backup}) {
        struct stat info {};
        stat(QFile::encodeName(kept).constData(), &info);
        // The file and its backup both keep exactly 0640.
        EXPECT_EQ(info.st_mode & 0777, 0640u) << kept.toStdString();
    }
}

// Without "Save encrypted password" no password file is left, not even the one an earlier change saved.
TEST_F(CompactCommands, APasswordFileIsKeptOnlyWhenAskedFor) {
    const QString passwordFile = data_test::DbPath(QStringLiteral("compact.pwd"));
    // Steps in order: a password without its file, one with it, one without it again, then
    // clearing.
    const struct {
        const char* password;
        bool saveFile;
        const char* said;
    } steps[] = {
        {"Secret7", false, "Password has been changed\r"},
        {"Other88", true, "Password has been changed and encrypted password file saved\r"},
        {"Third99", false, "Password has been changed\r"},
        {"", false, "Password has been cleared\r"},
    };
    for (const auto& step : steps) {
        testing_env::Messages().Clear();
        // An empty password in the table means clearing through Button1.
        if (*step.password) {
            SetPassword(QLatin1String(step.password), step.saveFile);
        } else {
            runner->OnShown<TSetDatabasePasswordForm>(QStringLiteral("SetDatabasePasswordForm"),
                                                      [](TSetDatabasePasswordForm& form) { form.Button1->Click(); });
            admin::SetDatabasePassword(data, MainWindow());
        }
        ASSERT_FALSE(Shown().empty()) << step.password;
        EXPECT_TRUE(Shown().back().startsWith(QLatin1String(step.said))) << Shown().back().toStdString();
        // The file exists exactly when saving was asked, so the third step deletes the file the
        // second step saved.
        EXPECT_EQ(QFile::exists(passwordFile), step.saveFile) << step.password;
        // Each step's password, empty after clearing, opens the file.
        EXPECT_TRUE(Opens(path, QLatin1String(step.password))) << step.password;
    }
}

TEST_F(CompactCommands, APasswordChangeIsWholeAndAFailedPasswordFileIsSaid) {
    const QString passwordFile = data_test::DbPath(QStringLiteral("compact.pwd"));
    // Each run starts from a copy of the fresh file: creating one for each of the runs cost most of the time.
    const QString fresh = data_test::DbPath(QStringLiteral("fresh.tvd"));
    data.DisconnectDatabase();
    ASSERT_TRUE(QFile::copy(path, fresh));
    // Reset before each pass: a fresh copy, no backup or password file, data connected and no
    // messages.
    const auto prepare = [&] {
        data.DisconnectDatabase();
        QFile::remove(passwordFile);
        QFile::remove(data_test::DbPath(QStringLiteral("compact.bak")));
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(fresh, path));
        ASSERT_TRUE(data.ConnectDatabase(path, {}));
        testing_env::Messages().Clear();
    };
    // The password file is written before the changed file takes its name: a failure to write it is said with its
    // cause, and the password stays as it was.
    bool fileFailureSaid = false;
    // Each pass gets prepare, then the password change, then the check below with the pass's
    // number n.
    testing_env::LoopOverFaults(
        prepare, [&] { SetPassword(QStringLiteral("Secret7")); },
        [&](int n) {
            // Changed means the new password opens the file and no password does not.
            const bool changed = Opens(path, QStringLiteral("Secret7")) && !Opens(path, {});
            // The file is either fully changed or still opens without a password; nothing between
            // is allowed.
            EXPECT_TRUE(changed || Opens(path, {})) << "fault " << n;
            for (const QString& text : Shown()) {
                // A message naming compact.pwd.new reports the password file's write failing, and
                // then the password must not have changed.
                if (text.contains(QStringLiteral("compact.pwd.new"))) {
                    fileFailureSaid = true;
                    EXPECT_FALSE(changed) << "fault " << n;
                }
                // The plain failure text also means nothing changed.
                if (text == QStringLiteral("Password could not be changed")) {
                    EXPECT_FALSE(changed) << "fault " << n;
                }
            }
            // A changed password always comes with its password file, since SetPassword asks for
            // one.
            EXPECT_TRUE(!changed || QFile::exists(passwordFile)) << "fault " << n;
        });
    // At least one pass met a failure in writing the password file.
    EXPECT_TRUE(fileFailureSaid);
}

// Compacting keeps what the file had, no password or its password, and the window opens it again with it.
TEST_F(CompactCommands, TheOpenDatabaseKeepsItsPasswordOrNoneThroughACompaction) {
    MakeRoom();
    // First with no password, then with Secret7, on the same file.
    for (const QString& password : {QString(), QStringLiteral("Secret7")}) {
        SCOPED_TRACE(password.toStdString());
        // Set without a password file.
        if (!password.isEmpty()) SetPassword(password, false);
        // Resource names read before compaction, to compare after.
        const QStringList resources = Rows(path, QStringLiteral("select ResourceName from Resources"), password);
        testing_env::Messages().Clear();
        // Cleared so only this compaction's window calls are compared.
        calls.clear();
        admin::CompactCurrentDatabase(data, MainWindow());
        ASSERT_FALSE(Shown().empty());
        EXPECT_TRUE(Shown().back().startsWith(QStringLiteral("Database successfully compacted.")));
        EXPECT_TRUE(Opens(path, password));
        // Without a password any text opens the file, so "wrong" opens it; with Secret7 set,
        // "wrong" is refused.
        EXPECT_EQ(Opens(path, QStringLiteral("wrong")), password.isEmpty());
        EXPECT_EQ(Rows(path, QStringLiteral("select ResourceName from Resources"), password), resources);
        // Traced: with no password the call is "OpenDatabase compact.tvd  Re-opening ...", and
        // with Secret7 "OpenDatabase compact.tvd Secret7 Re-opening ...".
        EXPECT_EQ(calls,
                  (std::vector<QString>{"CloseDatabase", "OpenDatabase compact.tvd " + password + u' ' + kReopening}));
        EXPECT_TRUE(data.ADOConnection.Connected());
        EXPECT_EQ(data.DatabasePassword, password);
    }
}

// Another file is compacted when it is free and its password is known; given up on, or held by another program,
// it is left as it was with at most one message, which names it. The open database is never touched.
TEST_F(CompactCommands, AnotherFileIsCompactedOnlyWhenFreeAndItsPasswordKnown) {
    const struct {
        // Each case gives its name, the file's password, what the dialog gets (nothing means
        // Cancel) and whether another instance holds the file.
        const char* what;
        const char* password;
        std::optional<QString> typed;
        bool inUse;
    } cases[] = {
        {"without a password", "", std::nullopt, false},
        {"with its password typed", "secret1", QStringLiteral("secret1"), false},
        {"with its password given up", "secret1", std::nullopt, false},
        {"without a password, in use", "", std::nullopt, true},
        {"with a password, in use", "secret1", std::nullopt, true},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new file for each case, other1.tvd to other5.tvd.
        const QString other = data_test::DbPath(QStringLiteral("other%1.tvd").arg(++index));
        const QString password = QLatin1String(c.password);
        data_test::CreateDatabase(other, password);
        std::unique_ptr<data_test::OtherInstance> holder;
        if (c.inUse) holder = std::make_unique<data_test::OtherInstance>(other, password, false);
        // Bytes taken before, to prove that an untouched file is byte for byte the same.
        const QByteArray before = data_test::FileBytes(other);
        chosenDatabaseFile = other;
        // The password is asked only for a protected file nobody else holds; a held file is
        // refused before any dialog.
        const bool asked = !password.isEmpty() && !c.inUse;
        if (asked) AnswerFilePassword(c.typed);
        testing_env::Messages().Clear();
        const std::size_t runsBefore = runner->Runs().size();
        admin::CompactDatabase(data, MainWindow());
        // Compacted when free and either unprotected or its password typed: the first two cases.
        const bool compacted = !c.inUse && (password.isEmpty() || c.typed);
        // Runs counted from before this case's command, so earlier cases' dialogs don't count.
        EXPECT_EQ(runner->Runs().size() - runsBefore, asked ? 1u : 0u);
        EXPECT_EQ(QFile::exists(ChangeFileExt(other, QStringLiteral(".bak"))), compacted);
        // No .tmp is left in any case.
        EXPECT_FALSE(QFile::exists(ChangeFileExt(other, QStringLiteral(".tmp"))));
        if (compacted) {
            ASSERT_FALSE(Shown().empty());
            EXPECT_TRUE(Shown().back().startsWith(QStringLiteral("Database successfully compacted.")));
        } else {
            EXPECT_EQ(data_test::FileBytes(other), before);
            // A held file gets exactly one message naming it; a given-up password gets none.
            EXPECT_EQ(Shown(), c.inUse ? std::vector<QString>{sql::FileInUseText(other)} : std::vector<QString>{});
        }
        EXPECT_TRUE(Opens(other, password));
        // The open database was never closed.
        EXPECT_TRUE(calls.empty());
        EXPECT_TRUE(data.ADOConnection.Connected());
    }
}

// Another user who opens the file after the check that nobody is in, before the compaction takes it: the file
// keeps its content and password, the message names it, and the window has it open again.
TEST_F(CompactCommands, AUserComingInAfterTheCheckLeavesTheFileAsItWas) {
    for (const bool changePassword : {false, true}) {
        SCOPED_TRACE(changePassword ? "password" : "compaction");
        std::unique_ptr<data_test::OtherInstance> other;
        // A copy of the window services, so only this run's CloseDatabase is changed.
        admin::MainWindowServices services = MainWindow();
        // Wraps the window's close so that another instance takes the file the moment data lets go
        // of it. close is captured by value because services.CloseDatabase is replaced here.
        services.CloseDatabase = [&, close = services.CloseDatabase] {
            close();
            other = std::make_unique<data_test::OtherInstance>(path, QString(), false);
        };
        testing_env::Messages().Clear();
        calls.clear();
        if (changePassword) {
            ScriptPasswordDialog(QStringLiteral("Secret7"));
            admin::SetDatabasePassword(data, services);
        } else {
            admin::CompactCurrentDatabase(data, services);
        }
        // The file-in-use text, and for the password change a further failure line.
        std::vector<QString> expected{sql::FileInUseText(path)};
        if (changePassword) expected.emplace_back(QStringLiteral("Password could not be changed"));
        EXPECT_EQ(Shown(), expected);
        EXPECT_TRUE(Opens(path, {}));
        EXPECT_FALSE(QFile::exists(data_test::DbPath(QStringLiteral("compact.bak"))));
        EXPECT_FALSE(QFile::exists(data_test::DbPath(QStringLiteral("compact.tmp"))));
        EXPECT_FALSE(QFile::exists(data_test::DbPath(QStringLiteral("compact.pwd"))));
        ASSERT_FALSE(calls.empty());
        // The password change ends by updating the caption, and the compaction by reopening with
        // no password.
        EXPECT_EQ(calls.back(), changePassword ? QStringLiteral("UpdateCaption")
                                               : QStringLiteral("OpenDatabase compact.tvd  ") + kReopening);
        EXPECT_TRUE(data.ADOConnection.Connected());
        EXPECT_TRUE(data.DatabasePassword.isEmpty());
    }
}

// Names with blanks, quotes, a semicolon and letters beyond ASCII: the backup and password files are named after
// the file, the password file opens it, and it compacts again.
TEST_F(CompactCommands, FileNamesWithBlanksAndLettersBeyondAsciiKeepTheirFiles) {
    // A name with a blank, one with ü and single quotes, and one with Chinese letters and a
    // semicolon.
    for (const char* name : {"Room bookings.tvd", "Zimmerbuchungen S\u00fcd 'Ost'.tvd", "\u4f1a\u8bae; 2.tvd"}) {
        const QString file = data_test::DbPath(QString::fromUtf8(name));
        SCOPED_TRACE(file.toStdString());
        data.DisconnectDatabase();
        // Each name gets a new file, which becomes the open database.
        OpenNewDatabase(file);
        testing_env::Messages().Clear();
        SetPassword(QStringLiteral("Secret7"));
        ASSERT_EQ(Shown().size(), 2u);
        // The backup is named by swapping the extension for .bak.
        EXPECT_EQ(Shown()[1], QStringLiteral("Password has been changed and encrypted password file saved\r\r"
                                             "Original file backed up as ") +
                                  ChangeFileExt(file, QStringLiteral(".bak")) +
                                  QStringLiteral(", protected by the new password"));
        EXPECT_TRUE(QFile::exists(ChangeFileExt(file, QStringLiteral(".pwd"))));
        {
            TData other;
            // A second data module opens the file through its password file.
            EXPECT_TRUE(other.ConnectDatabase(file, {}));
        }
        testing_env::Messages().Clear();
        admin::CompactCurrentDatabase(data, MainWindow());
        ASSERT_FALSE(Shown().empty());
        EXPECT_TRUE(Shown().back().startsWith(QStringLiteral("Database successfully compacted.")));
        // The compaction's report ends with the backup's name.
        EXPECT_TRUE(Shown().back().endsWith(ChangeFileExt(file, QStringLiteral(".bak"))));
        EXPECT_TRUE(Opens(file, QStringLiteral("Secret7")));
        EXPECT_FALSE(QFile::exists(ChangeFileExt(file, QStringLiteral(".tmp"))));
        EXPECT_TRUE(data.ADOConnection.Connected());
    }
}

// A disk that fills up or refuses writes at any step of the compaction: the file keeps its content, the failure
// is said, and no temporary file is left.
TEST_F(CompactCommands, ADiskFailingAtAnyStepLeavesTheFileAndSaysSo) {
    MakeRoom();
    data.DisconnectDatabase();
    // An untouched copy, restored before each pass.
    const QString original = data_test::DbPath(QStringLiteral("original.tvd"));
    ASSERT_TRUE(QFile::copy(path, original));
    // The loop runs once with a full disk and once with writes refused.
    for (const rtl::Fault kind : {rtl::Fault::DiskFull, rtl::Fault::ReadOnly}) {
        const auto prepare = [&] {
            data.DisconnectDatabase();
            // Each pass removes the file and any backup or working copy before restoring the
            // original.
            for (const char* extension : {".tvd", ".bak", ".tmp"})
                QFile::remove(ChangeFileExt(path, QLatin1String(extension)));
            ASSERT_TRUE(QFile::copy(original, path));
            ASSERT_TRUE(data.ConnectDatabase(path, {}));
            testing_env::Messages().Clear();
            calls.clear();
        };
        // Up to 2000 fault positions for the given kind.
        testing_env::LoopOverFaults(
            prepare, [&] { admin::CompactCurrentDatabase(data, MainWindow()); },
            [&](int n) {
                const std::vector<QString> texts = Shown();
                const auto said = [&](const QString& lead) {
                    return std::any_of(texts.begin(), texts.end(),
                                       [&](const QString& text) { return text.startsWith(lead); });
                };
                const bool compacted = said(QStringLiteral("Database successfully compacted."));
                // A compaction that did not happen says why (a fault met later, reopening, may be met quietly).
                const bool failureSaid = std::any_of(texts.begin(), texts.end(), [](const QString& text) {
                    return !text.startsWith(QStringLiteral("If you assigned")) &&
                           !text.startsWith(QStringLiteral("Database successfully compacted."));
                });
                EXPECT_TRUE(compacted || failureSaid) << "fault " << n;
                // Only a failed rename leaves the copy, under the name its message gives.
                const QString tempFile = ChangeFileExt(path, QStringLiteral(".tmp"));
                // The .tmp exists exactly when a message says it could not be renamed, naming that
                // .tmp path.
                EXPECT_EQ(QFile::exists(tempFile), said(QStringLiteral("Could not rename compacted file ") + tempFile))
                    << "fault " << n;
                // A compaction reported as done has left its backup.
                EXPECT_TRUE(!compacted || QFile::exists(ChangeFileExt(path, QStringLiteral(".bak")))) << "fault " << n;
                // The content survives every pass.
                EXPECT_EQ(Rows(path, QStringLiteral("select ResourceName from Resources")), QStringList{"Room"})
                    << "fault " << n;
            },
            2000, kind);
    }
}

// A folder that really turned read-only, a disk really full: the compaction says which in words the user can act
// on, the file stays as it was, and once the disk is writable again the compaction goes through.
TEST_F(CompactCommands, AReadOnlyFolderOrAFullDiskIsSaidAndTheNextCompactionGoesThrough) {
    MakeRoom();
    const QString folder = QFileInfo(path).absolutePath();
    const QString tempFile = ChangeFileExt(path, QStringLiteral(".tmp"));
    // Runs a compaction with a clean message list and returns what it said.
    const auto compactAndSay = [&] {
        testing_env::Messages().Clear();
        admin::CompactCurrentDatabase(data, MainWindow());
        return Shown();
    };
    // The first message after the questions says why.
    const auto expectKept = [&](const std::vector<QString>& texts, const QString& why) {
        // Skips the two questions asked before any work starts.
        const auto said = std::find_if(texts.begin(), texts.end(), [](const QString& text) {
            return !text.startsWith(QStringLiteral("If you assigned")) &&
                   !text.startsWith(QStringLiteral("The current operation will create a backup file."));
        });
        ASSERT_NE(said, texts.end());
        EXPECT_EQ(*said, why);
        EXPECT_FALSE(QFile::exists(tempFile));
        EXPECT_EQ(Rows(path, QStringLiteral("select ResourceName from Resources")), QStringList{"Room"});
    };
    {
        // Read-only for the scope; where the folder cannot be made so, the test is skipped.
        testing_env::ReadOnlyFolder readOnly(folder);
        if (!readOnly.ReadOnly()) GTEST_SKIP() << "a folder cannot be made read-only here";
        // The read-only case is said with sql::kFolderReadOnly.
        expectKept(compactAndSay(), sql::kFolderReadOnly);
    }
    // With the folder writable again, the same compaction succeeds.
    EXPECT_TRUE(compactAndSay().back().startsWith(QStringLiteral("Database successfully compacted.")));
    // Disconnected before the small file system is mounted at the folder.
    data.DisconnectDatabase();
    // Without the earlier backup, whose deletion would make room.
    ASSERT_TRUE(QFile::remove(ChangeFileExt(path, QStringLiteral(".bak"))));
    {
        // A small file system mounted at the folder for the scope; skipped where none can be
        // mounted.
        testing_env::SmallFileSystem disk(folder);
        if (!disk.Mounted()) GTEST_SKIP() << "a small file system cannot be mounted here";
        ASSERT_TRUE(data.ConnectDatabase(path, {}));
        // Fill takes the remaining space before the compaction.
        disk.Fill();
        expectKept(compactAndSay(), sql::kDiskFull);
        // Free gives room back, and the next compaction succeeds.
        disk.Free();
        EXPECT_TRUE(compactAndSay().back().startsWith(QStringLiteral("Database successfully compacted.")));
        EXPECT_FALSE(QFile::exists(tempFile));
        data.DisconnectDatabase();
    }
}

// Cancelled at the question on read-only rights or at the one before an older backup is replaced: the file, its
// password and the older backup stay, no result is said, and the window has the file open again.
TEST_F(CompactCommands, ACancelledQuestionLeavesEverythingAndSaysNoResult) {
    const QString backupFile = data_test::DbPath(QStringLiteral("compact.bak"));
    for (const bool changePassword : {false, true}) {
        for (const bool atOverwrite : {false, true}) {
            SCOPED_TRACE(std::string(changePassword ? "password" : "compaction") +
                         (atOverwrite ? ", overwrite" : ", rights"));
            // Each pass starts without a backup.
            QFile::remove(backupFile);
            // For the overwrite case, an older backup with known content is written, so that the
            // question about replacing it comes.
            if (atOverwrite) {
                QFile older(backupFile);
                ASSERT_TRUE(older.open(QIODevice::WriteOnly));
                older.write("older backup");
            }
            testing_env::Messages().Clear();
            calls.clear();
            // Answers in order. With an older backup: OK to the rights question, then Cancel at
            // the overwrite one. Otherwise: Cancel at the rights question.
            if (atOverwrite) testing_env::Messages().QueueAnswer(mrOk);
            testing_env::Messages().QueueAnswer(mrCancel);
            if (changePassword) {
                ScriptPasswordDialog(QStringLiteral("Secret7"));
                admin::SetDatabasePassword(data, MainWindow());
            } else {
                admin::CompactCurrentDatabase(data, MainWindow());
            }
            // One question asked, or two.
            EXPECT_EQ(Shown().size(), atOverwrite ? 2u : 1u);
            EXPECT_EQ(QFile::exists(backupFile), atOverwrite);
            if (atOverwrite) {
                // The older backup keeps its content.
                EXPECT_EQ(data_test::FileBytes(backupFile), "older backup");
            }
            EXPECT_TRUE(Opens(path, {}));
            EXPECT_FALSE(QFile::exists(data_test::DbPath(QStringLiteral("compact.tmp"))));
            EXPECT_FALSE(QFile::exists(data_test::DbPath(QStringLiteral("compact.pwd"))));
            EXPECT_TRUE(data.ADOConnection.Connected());
            EXPECT_TRUE(data.DatabasePassword.isEmpty());
        }
    }
}

TEST_F(CompactCommands, TheBackupRecommendationStopsOrIsSwitchedOff) {
    // A reference to the fixture's flag, so the command's changes show here.
    bool& flag = backupFlags[static_cast<int>(admin::BackupOperation::CompactAndRepair)];
    flag = true;
    // Cancel at the recommendation stops the compaction before the window closes the file.
    runner->Answer(QStringLiteral("BackupRecommendationForm"), mrCancel);
    admin::CompactCurrentDatabase(data, MainWindow());
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(flag);
    // "Do not display again" with Proceed clears the flag, and the flag is saved before anything
    // else.
    runner->OnShown<TBackupRecommendationForm>(QStringLiteral("BackupRecommendationForm"),
                                               [](TBackupRecommendationForm& form) {
                                                   form.DoNotDisplayAgainCheckBox->SetChecked(true);
                                                   form.ProceedButton->Click();
                                               });
    admin::CompactCurrentDatabase(data, MainWindow());
    EXPECT_FALSE(flag);
    ASSERT_FALSE(calls.empty());
    // Saving the flags is the first call, before the close.
    EXPECT_EQ(calls[0], QStringLiteral("SaveBackupDialogFlags"));
    calls.clear();
    admin::CompactCurrentDatabase(data, MainWindow());
    // The third run shows no recommendation, so there are only two runs of it in all.
    EXPECT_EQ(runner->Runs(), (std::vector<QString>{"BackupRecommendationForm", "BackupRecommendationForm"}));
    // The third compaction starts at once with the close.
    EXPECT_EQ(calls.front(), QStringLiteral("CloseDatabase"));
}

// With TAVORIN_UI_SHOTS, the pictures of docs/.
TEST_F(CompactCommands, TheDialogsShowTheirTextsWholeAtEachFont) {
    // For each test font, both dialogs are shown and their texts must be whole.
    testing_env::AtEachTestFont([] {
        TBackupRecommendationForm backup;
        backup.Show();
        TSetDatabasePasswordForm password(true);
        password.Show();
        QApplication::processEvents();
        testing_env::ExpectTextsWhole(backup);
        testing_env::ExpectTextsWhole(password);
    });
}

}  // namespace

// Passwords of every kind a user may type reach the file whole: the file opens with exactly that password, the
// window opens it again with it, and the password file gives it back.
TEST_F(CompactCommands, HostilePasswordsProtectTheFileExactlyAsTyped) {
    const QString passwordFile = data_test::DbPath(QStringLiteral("compact.pwd"));
    // Quotes and a semicolon with connection-string words, SQL quoting, blanks at both ends,
    // letters beyond ASCII, and 40 x's followed by a backslash, a semicolon and quotes.
    const QString passwords[] = {QStringLiteral("\"quoted\" x;Mode=Read"), QStringLiteral("' or 1=1 --"),
                                 QStringLiteral(" padded "), QStringLiteral("pässwörd ğışİ 密码"),
                                 QString(40, u'x') + QStringLiteral("\\;'\"")};
    QString previous;
    for (const QString& password : passwords) {
        SCOPED_TRACE(password.toStdString());
        testing_env::Messages().Clear();
        SetPassword(password);
        ASSERT_FALSE(Shown().empty());
        EXPECT_TRUE(
            Shown().back().startsWith(QStringLiteral("Password has been changed and encrypted password file saved")))
            << Shown().back().toStdString();
        EXPECT_TRUE(Opens(path, password));
        // A near variant, the trimmed text plus x, is refused.
        EXPECT_FALSE(Opens(path, password.trimmed() + u'x'));
        // The previous password no longer opens the file. On the first pass previous is empty, so
        // the file no longer opens without a password.
        EXPECT_FALSE(Opens(path, previous));
        EXPECT_TRUE(data.ADOConnection.Connected());
        EXPECT_EQ(data.DatabasePassword, password);
        TData other;
        // A second data module reads the exact password, blanks and all, from the password file,
        // and gets no administrator mode.
        EXPECT_TRUE(other.ConnectDatabase(path, {}));
        EXPECT_EQ(other.DatabasePassword, password);
        EXPECT_FALSE(other.AdministratorMode);
        previous = password;
    }
}
