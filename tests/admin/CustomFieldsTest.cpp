// The custom booking fields over a real file: refused while another instance holds it, columns added, changed
// and dropped through the dialog on an exclusive connection, and the file opened again with the fields found.
#include "AdminFixture.h"

#include "admin/CustomFields.h"
#include "admin/CustomFieldsForm.h"
#include "admin/FieldTypes.h"
#include "data/bookings/UDFField.h"
#include "data/support/SchemaFixtures.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Lists.h"
#include "support/CrashChild.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QRegularExpression>

using namespace admin_test;

namespace {

// The name under which the scripted runner finds the dialog to run a test's action on it.
const QString kCustomFieldsDialog = QStringLiteral("CustomFieldsForm");
// The call recorded after a change: together with "CloseDatabase", it shows the file was closed
// and opened again for all users.
const QString kReopen = QStringLiteral("OpenDatabase fields.tvd  Re-opening database in multi-user mode...");
const QString kNotConverted = QStringLiteral(
    "The operation could not be performed. Some existing values \rcould not be converted to the new field type.");

// The user picks the type of that code.
void Choose(TComboBox& types, int fieldType) {
    // FieldTypePosition is one-based, while the combo's item index is zero-based. For example,
    // Integer (3) lands on index FieldTypePosition(3) - 1. Emitting activated runs the handlers
    // that a real pick would run.
    types.SetItemIndex(FieldTypePosition(fieldType) - 1);
    Q_EMIT types.activated(types.ItemIndex());
}

// Each test gets a new file with one resource and two bookings. A test opens the file through the
// data module itself with Open.
class CustomFields : public AdminTest {
protected:
    QString path = data_test::DbPath(QStringLiteral("fields.tvd"));

    // Everything here goes straight to the file through plain connections, before the data module
    // opens it.
    void SetUp() override {
        ASSERT_TRUE(TData().CreateDatabase(path, false));
        Execute(
            QStringLiteral("insert into Resources (ResourceName, MaxBookDays, BookingRestrictMode) values "
                           "('Room 1', 0, 1)"));
        Execute(data_test::InsertBooking(1));
        Execute(data_test::InsertBooking(2));
    }
    void Open() {
        ASSERT_TRUE(data.ConnectDatabase(path, {}));
        // The dialog's tests rely on the data module opening this file in administrator mode.
        ASSERT_TRUE(data.AdministratorMode);
    }
    // Straight on the file, before the data module opens it.
    void Execute(const QString& jetSql) { sql::Connection(data_test::Plain(path, {})).Execute(jetSql); }
    QStringList Rows(const QString& jetSql) { return AdminTest::Rows(path, jetSql); }
    // The table's columns with their types, in the catalog's order.
    QStringList Columns(const QString& table) {
        // Catalog lines have the form "Table.column TYPE", for example "Bookings.udf1Room
        // TEXT(50)". Each call opens its own plain connection, so it sees what the dialog has
        // already written.
        QStringList columns;
        for (const QString& line : data_test::CatalogLines(sql::Connection(data_test::Plain(path, {}))))
            if (line.startsWith(table + u'.')) columns << line;
        return columns;
    }

    // The action is the only thing that closes the dialog. It must click OK or Cancel, or
    // ChangeCustomFields does not return.
    void Run(std::function<void(TCustomFieldsForm&)> action) {
        runner->OnShown<TCustomFieldsForm>(kCustomFieldsDialog, std::move(action));
        admin::ChangeCustomFields(data, MainWindow());
    }
    // Answers are consumed in queue order by the next questions the code asks.
    static void Answer(int result) { testing_env::Messages().QueueAnswer(result); }
};

// Code 2 has no name. Codes 7 and 8 share the second list position. String (1) has position -1, so
// it cannot be picked in the list. Float to Integer (4 to 5) may truncate, Text to Currency (1 to
// 7) may lose data, and Currency to Text (7 to 1) warns of nothing.
TEST(FieldTypes, NamesPositionsAndWarnings) {
    EXPECT_EQ(FieldTypeName(1), QStringLiteral("String"));
    EXPECT_EQ(FieldTypeName(7), QStringLiteral("Currency"));
    EXPECT_EQ(FieldTypeName(24), QStringLiteral("Text"));
    EXPECT_EQ(FieldTypeName(2), QString());
    EXPECT_EQ(FieldTypePosition(7), 2);
    EXPECT_EQ(FieldTypePosition(8), 2);
    EXPECT_EQ(FieldTypePosition(5), 1);
    EXPECT_EQ(FieldTypePosition(24), 7);
    EXPECT_EQ(FieldTypePosition(1), -1);
    EXPECT_EQ(admin::TypeChangeWarning(4, 5), QStringLiteral("Some data may be truncated during this operation."));
    EXPECT_EQ(admin::TypeChangeWarning(7, 1), QString());
    EXPECT_EQ(admin::TypeChangeWarning(1, 7),
              QStringLiteral("Some data loss may occur if existing values can not be converted."));
}

// With another instance holding the file, the refusal is the only effect: no close or reopen is
// recorded, no dialog is run, and the data module's connection stays open.
TEST_F(CustomFields, AnotherInstanceHoldingTheFileChangesNothing) {
    Open();
    const QStringList columns = Columns(QStringLiteral("Bookings"));
    data_test::OtherInstance other(path, {}, false);
    admin::ChangeCustomFields(data, MainWindow());
    EXPECT_EQ(Shown(), std::vector<QString>{
                           RefusedForAnotherInstance(QStringLiteral("Could not get exclusive access to database"))});
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(runner->Runs().empty());
    EXPECT_TRUE(data.ADOConnection.Connected());
}

// A new row defaults to Text of size 50. Picking Integer empties and disables the size. The edit
// mask keeps its double quote. The mask query returns "LL\"9|" because Seats has no mask and the
// second column is empty.
TEST_F(CustomFields, ANamedRowAddsATextColumnAndItsMaskAndTheFileReopensWithIt) {
    Open();
    Run([](TCustomFieldsForm& form) {
        EXPECT_TRUE(form.Field1NameEdit->Enabled());
        form.Field1NameEdit->SetText(QStringLiteral("Room"));
        EXPECT_EQ(form.Field1FieldTypeComboBox->Text(), QStringLiteral("Text"));
        EXPECT_EQ(form.Field1DataSizeEdit->Text(), QStringLiteral("50"));
        form.Field1EditMaskEdit->SetText(QStringLiteral("LL\"9"));
        form.Field2NameEdit->SetText(QStringLiteral("Seats"));
        Choose(*form.Field2FieldTypeComboBox, 3);
        EXPECT_EQ(form.Field2DataSizeEdit->Text(), QString());
        EXPECT_FALSE(form.Field2DataSizeEdit->Enabled());
        form.OkButton->Click();
    });
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(calls, (std::vector<QString>{"CloseDatabase", kReopen}));
    ASSERT_TRUE(data.Udf1Field);
    EXPECT_EQ(data.Udf1Field->FieldName, QStringLiteral("udf1Room"));
    EXPECT_EQ(data.Udf1Field->Size, 50);
    EXPECT_EQ(data.Udf1Field->EditMask, QStringLiteral("LL\"9"));
    ASSERT_TRUE(data.Udf2Field);
    EXPECT_EQ(data.Udf2Field->DataType, ftInteger);
    EXPECT_EQ(Rows(QStringLiteral("select udf1RoomEditMask, udf2SeatsEditMask from RanvelGlobal")),
              QStringList{"LL\"9|"});
    const QStringList columns = Columns(QStringLiteral("Bookings"));
    EXPECT_EQ(columns.mid(columns.size() - 2),
              (QStringList{"Bookings.udf1Room TEXT(50)", "Bookings.udf2Seats INTEGER"}));
    // 50 characters fit the new TEXT(50) column and 51 are refused by the file itself, so the size
    // reached the column definition.
    Execute(QStringLiteral("update Bookings set udf1Room = '%1' where BookingId = 1").arg(QString(50, 'r')));
    EXPECT_ANY_THROW(Execute(QStringLiteral("update Bookings set udf1Room = '%1'").arg(QString(51, 'r'))));
}

// The first OK adds Room and then fails on Seats at the database. The dialog stays open with
// Room's name locked, because its column now exists. The second OK adds only Seats. The single
// message shown is the database failure.
TEST_F(CustomFields, AFailedRowKeepsTheDialogOpenAndASecondOkAddsOnlyWhatIsMissing) {
    Open();
    Run([](TCustomFieldsForm& form) {
        form.Field1NameEdit->SetText(QStringLiteral("Room"));
        // A text longer than a text column can be passes the dialog's checks and fails at the database.
        form.Field2NameEdit->SetText(QStringLiteral("Seats"));
        form.Field2DataSizeEdit->SetText(QStringLiteral("256"));
        form.OkButton->Click();
        EXPECT_TRUE(form.Visible());
        EXPECT_FALSE(form.Field1NameEdit->Enabled());
        form.Field2DataSizeEdit->SetText(QStringLiteral("255"));
        form.OkButton->Click();
    });
    ASSERT_EQ(Shown().size(), 1u);
    ASSERT_TRUE(data.Udf1Field && data.Udf2Field);
    EXPECT_EQ(data.Udf2Field->FieldName, QStringLiteral("udf2Seats"));
}

// A size of 0 is refused with a message before any column is added. The second OK with an empty
// size and Memo (16) succeeds.
TEST_F(CustomFields, OkChecksTheRowsBeforeChangingAnything) {
    Open();
    Run([](TCustomFieldsForm& form) {
        form.Field1NameEdit->SetText(QStringLiteral("Room"));
        form.Field1DataSizeEdit->SetText(QStringLiteral("0"));
        form.OkButton->Click();
        form.Field1DataSizeEdit->SetText(QString());
        form.Field2NameEdit->SetText(QStringLiteral("Notes"));
        Choose(*form.Field2FieldTypeComboBox, 16);
        form.OkButton->Click();
    });
    EXPECT_EQ(Shown(), std::vector<QString>{"\"Room\" data size not valid"});
    ASSERT_TRUE(data.Udf1Field && data.Udf2Field);
    // An empty size is the longest text.
    EXPECT_EQ(data.Udf1Field->Size, 255);
    EXPECT_EQ(data.Udf2Field->DataType, ftMemo);
}

// A new field's name becomes part of a column name: one that is no single word is refused with words the user
// can act on, before any statement runs; letters beyond ASCII, digits and the underscore are words.
TEST_F(CustomFields, ANewNameThatIsNoSingleWordIsRefusedBeforeAnythingChanges) {
    Open();
    // Names with a space inside or at either end, a hyphen, brackets, and a text carrying a type
    // and a second column name. Each must be refused with the dialog left open.
    const QStringList refused = {"Room Colour", " Room", "Room ", "a-b", "x TEXT(5), udf2y", "[x]"};
    Run([&](TCustomFieldsForm& form) {
        for (const QString& name : refused) {
            form.Field1NameEdit->SetText(name);
            form.OkButton->Click();
            EXPECT_TRUE(form.Visible()) << name.toStdString();
        }
        // Non-ASCII letters, the underscore and a digit: accepted. The column becomes udf1Größe_2.
        form.Field1NameEdit->SetText(QStringLiteral("Größe_2"));
        form.OkButton->Click();
    });
    std::vector<QString> expected;
    for (const QString& name : refused)
        expected.push_back(u'"' + name +
                           QStringLiteral("\" is not a valid field name. Use letters, digits and the "
                                          "underscore only."));
    EXPECT_EQ(Shown(), expected);
    ASSERT_TRUE(data.Udf1Field);
    EXPECT_EQ(data.Udf1Field->FieldName, QStringLiteral("udf1Größe_2"));
    EXPECT_FALSE(data.Udf2Field);
}

// A SMALLINT column has no place in the type list. Its row shows the name, but the type combo has
// no selection and is disabled. OK refuses it with "type not specified", and only Delete, answered
// OK, gets rid of it before the second OK closes.
TEST_F(CustomFields, AColumnOfAnotherTypeCanOnlyBeCleared) {
    Execute(QStringLiteral("ALTER TABLE Bookings ADD COLUMN udf1Small SMALLINT"));
    Open();
    Run([](TCustomFieldsForm& form) {
        EXPECT_EQ(form.Field1NameEdit->Text(), QStringLiteral("Small"));
        EXPECT_EQ(form.Field1FieldTypeComboBox->ItemIndex(), -1);
        EXPECT_FALSE(form.Field1FieldTypeComboBox->Enabled());
        form.OkButton->Click();
        EXPECT_TRUE(form.Visible());
        Answer(mrOk);
        form.DeleteUDF1Button->Click();
        form.OkButton->Click();
    });
    EXPECT_EQ(Shown().front(), QStringLiteral("\"Small\" type not specified"));
    EXPECT_FALSE(data.Udf1Field);
}

// Adds a Float column with 2.25 and a Text(10) column with 'abc' and the mask LLL to both
// bookings, before the data module opens the file.
class ExistingFields : public CustomFields {
protected:
    void SetUp() override {
        CustomFields::SetUp();
        Execute(QStringLiteral("ALTER TABLE Bookings ADD COLUMN udf1Price Float"));
        Execute(QStringLiteral("ALTER TABLE Bookings ADD COLUMN udf2Code TEXT(10)"));
        Execute(QStringLiteral("ALTER TABLE RanvelGlobal ADD COLUMN udf2CodeEditMask TEXT(255)"));
        Execute(QStringLiteral("update RanvelGlobal set udf2CodeEditMask = 'LLL'"));
        Execute(QStringLiteral("update Bookings set udf1Price = 2.25, udf2Code = 'abc', Notes = 'kept'"));
        Open();
    }
};

// The two OK answers go to the two warnings, in field order. Price converts to Integer. Code's
// 'abc' cannot become a number, so the dialog reports kNotConverted and stays open. Code keeps its
// type and data, and Notes is untouched.
TEST_F(ExistingFields, TypeChangesAskFirstAndAFailedConversionKeepsTheData) {
    Run([](TCustomFieldsForm& form) {
        EXPECT_EQ(form.Field1NameEdit->Text(), QStringLiteral("Price"));
        EXPECT_FALSE(form.Field1NameEdit->Enabled());
        EXPECT_EQ(form.Field1FieldTypeComboBox->Text(), QStringLiteral("Float"));
        EXPECT_EQ(form.Field2DataSizeEdit->Text(), QStringLiteral("10"));
        EXPECT_EQ(form.Field2EditMaskEdit->Text(), QStringLiteral("LLL"));
        Choose(*form.Field1FieldTypeComboBox, 3);
        Choose(*form.Field2FieldTypeComboBox, 3);
        Answer(mrOk);
        Answer(mrOk);
        form.OkButton->Click();
        EXPECT_TRUE(form.Visible());
        form.CancelButton->Click();
    });
    EXPECT_EQ(Shown(), (std::vector<QString>{
                           "You are about to alter field \"Price\" from Float to Integer.\r\rSome data may be "
                           "truncated during this operation.\r\rContinue?",
                           "You are about to alter field \"Code\" from Text(10) to Integer.\r\rSome data loss may "
                           "occur if existing values can not be converted.\r\rContinue?",
                           kNotConverted}));
    EXPECT_EQ(Rows(QStringLiteral("select udf2Code, Notes from Bookings")), (QStringList{"abc|kept", "abc|kept"}));
    ASSERT_TRUE(data.Udf1Field && data.Udf2Field);
    EXPECT_EQ(data.Udf1Field->DataType, ftInteger);
    EXPECT_EQ(data.Udf2Field->DataType, ftWideString);
}

// The first Delete is answered Cancel and keeps Code. The second is answered OK and empties and
// unlocks the row. The column and its mask column are gone even though the dialog then closes with
// Cancel, so Delete drops at once. The other columns keep their values.
TEST_F(ExistingFields, ClearingDropsBothColumnsAndKeepsEveryOtherValueInItsPlace) {
    QStringList columns = Columns(QStringLiteral("Bookings"));
    const QStringList before = Rows(QStringLiteral("select BookingId, Client, Notes, udf1Price from Bookings"));
    Run([](TCustomFieldsForm& form) {
        Answer(mrCancel);
        form.DeleteUDF2Button->Click();
        EXPECT_EQ(form.Field2NameEdit->Text(), QStringLiteral("Code"));
        Answer(mrOk);
        form.DeleteUDF2Button->Click();
        EXPECT_EQ(form.Field2NameEdit->Text(), QString());
        EXPECT_TRUE(form.Field2NameEdit->Enabled());
        EXPECT_EQ(form.Field1NameEdit->Text(), QStringLiteral("Price"));
        form.CancelButton->Click();
    });
    EXPECT_EQ(Shown()[0], QStringLiteral("You are about to permanently delete field \"Code\". All data in this field "
                                         "will be lost.\r\rContinue?"));
    columns.removeAll(QStringLiteral("Bookings.udf2Code TEXT(10)"));
    EXPECT_EQ(Columns(QStringLiteral("Bookings")), columns);
    EXPECT_EQ(Rows(QStringLiteral("select BookingId, Client, Notes, udf1Price from Bookings")), before);
    EXPECT_FALSE(Columns(QStringLiteral("RanvelGlobal")).join(u' ').contains(QStringLiteral("udf2CodeEditMask")));
    EXPECT_TRUE(data.Udf1Field);
    EXPECT_FALSE(data.Udf2Field);
}

// The child of the crash test: drops the first field of the file it is given.
TEST(CustomFieldsCrashChild, DISABLED_DropsTheFirstField) {
    // The scripted runner and windows stand in for real dialogs, so the child runs without a user.
    ui::ScopedScriptedRunner runner;
    data_test::ScriptedDataWindows windows;
    TData data;
    // The parent passes the path of its file copy in this variable.
    ASSERT_TRUE(data.ConnectDatabase(qEnvironmentVariable("TAVORIN_CHILD_FILE"), {}));
    TCustomFieldsForm form(data);
    // Field1 gets a copy of the file's first custom field, as the dialog holds it. DeleteField
    // then asks its question, which the queued OK answers.
    form.Field1 = std::make_unique<TUDFField>();
    form.Field1->Assign(*data.Udf1Field);
    testing_env::Messages().QueueAnswer(mrOk);
    form.DeleteField(1);
    EXPECT_FALSE(form.Field1);
}

TEST_F(ExistingFields, AKillDuringTheDropLeavesTheColumnWithItsDataOrGone) {
    // The data module lets go of the file before each pass copies it and reads it through plain
    // connections.
    data.DisconnectDatabase();
    const QStringList others = Rows(QStringLiteral("select BookingId, Client, Notes, udf1Price from Bookings"));
    // Pass n sets TAVORIN_KILL_AT to "point:n" on a fresh copy of the file, so the child is killed
    // at the n-th time it reaches that point. For example, "statement:1" kills it at its first
    // statement. The passes go on until one runs to its end unkilled.
    for (const QString point : {"statement", "native-exec"}) {
        int pass = 1;
        for (; pass < 100; ++pass) {
            const QString file = data_test::DbPath(QStringLiteral("drop-%1-%2.tvd").arg(point).arg(pass));
            ASSERT_TRUE(QFile::copy(path, file));
            QProcessEnvironment environment;
            environment.insert("TAVORIN_CHILD_FILE", file);
            environment.insert("TAVORIN_KILL_AT", QStringLiteral("%1:%2").arg(point).arg(pass));
            const testing_env::ChildResult result =
                testing_env::RunChildTest("CustomFieldsCrashChild.DISABLED_DropsTheFirstField", environment);
            const std::string where = point.toStdString() + ':' + std::to_string(pass);
            // The child must either be killed or pass its own check that Field1 is gone.
            ASSERT_TRUE(result.killed || result.exitCode == 0) << where;
            const sql::Connection connection(data_test::Plain(file, {}));
            // Kept means the catalog still lists udf1Price. In that case every row, with its
            // price, must be exactly as before the drop.
            const bool kept = !data_test::CatalogLines(connection)
                                   .filter(QRegularExpression(QStringLiteral("^Bookings\\.udf1Price ")))
                                   .isEmpty();
            if (kept) {
                EXPECT_EQ(AdminTest::Rows(file, QStringLiteral("select BookingId, Client, Notes, udf1Price from "
                                                               "Bookings")),
                          others)
                    << where;
            }
            // Whether or not the kill hit, the other custom column and the rest of each booking
            // stay as set up.
            EXPECT_EQ(AdminTest::Rows(file, QStringLiteral("select BookingId, Client, Notes, udf2Code from Bookings")),
                      (QStringList{"1|c|kept|abc", "2|c|kept|abc"}))
                << where;
            // An unkilled run is the end of the passes for this point, and its drop must have
            // removed the column.
            if (!result.killed) {
                EXPECT_FALSE(kept) << where;
                break;
            }
        }
        // Killed at least once, and run to its end within the passes.
        EXPECT_GT(pass, 1) << point.toStdString();
        EXPECT_LT(pass, 100) << point.toStdString();
    }
}

// With TAVORIN_UI_SHOTS, the picture of docs/.
TEST_F(ExistingFields, TheDialogShowsItsTextsWholeAtEachFont) {
    // The lambda runs once per test font with a fresh dialog. Help is replaced by a no-op, and
    // processEvents lets the layout settle before the texts are checked.
    testing_env::AtEachTestFont([this] {
        TCustomFieldsForm form(data);
        form.Field1 = std::make_unique<TUDFField>();
        form.Field1->Assign(*data.Udf1Field);
        form.ShowHelpTopic = [](const QString&) {};
        form.Show();
        QApplication::processEvents();
        testing_env::ExpectTextsWhole(form);
    });
}

}  // namespace
