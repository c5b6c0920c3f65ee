// The grid's cell editor over a real database file: typing through a picture mask (the beep at the end, the
// value check), dates by the library's century window, numbers read back through their display format, paste
// starting the edit, and word wrap.
#include "GridFixture.h"

#include "controls/edit/WwIntl.h"
#include "controls/grid/WwInplaceEdit.h"
#include "controls/grid/Wwdbgrid.h"
#include "platform/db/Field.h"
#include "platform/rtl/DateUtils.h"
#include "support/ScopedLocale.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTest>

using grid_test::GridTest;

namespace {

// The fixture builds its own grid on an unshown QWidget over an Items table, and records each
// OnCheckValue result and each changed field name in order.
class GridCellEditor : public GridTest {
protected:
    TADOQuery query;
    QWidget form;
    TwwDBGrid* db = nullptr;
    std::vector<bool> checks;
    std::vector<QString> changedFields;

    void SetUp() override {
        GridTest::SetUp();
        // The fixture's own grid is dropped; every test here uses the grid on form.
        grid.reset();
        connection.Execute(
            "CREATE TABLE Items (ItemId AUTOINCREMENT CONSTRAINT PrimaryKey PRIMARY KEY, "
            "Code TEXT(10), DueDate DATETIME, Cost DOUBLE, Link TEXT(80))");
        // Two rows, so Up and Down have another record to move to and thereby post the current
        // one.
        connection.Execute("INSERT INTO Items (Code, Cost) VALUES ('', 1234.5)");
        connection.Execute("INSERT INTO Items (Code, Cost) VALUES ('', 10)");
        db = new TwwDBGrid(&form);
        db->SetUseTFields(false);
        db->resize(460, 300);
        form.resize(480, 320);
        db->OnCheckValue = [this](QObject* sender, bool passes) {
            // Only the cell editor is expected to raise the check.
            EXPECT_EQ(sender, db->CellEditor());
            checks.push_back(passes);
        };
        db->OnFieldChanged = [this](QObject*, TField* field) { changedFields.push_back(field->FieldName()); };
    }

    void Open() {
        db->Selected().SetStrings(
            {"Code\t10\tCode\tF", "DueDate\t18\tDue\tF", "Cost\t12\tCost\tF", "Link\t20\tLink\tF"});
        OpenShown(query, "select * from Items order by ItemId", *db, form);
        // The format is set after opening because the field exists only then. Positives get
        // thousands separators and two decimals, negatives brackets: 1234.5 shows as "1,234.50".
        query.FieldByName(QStringLiteral("Cost")).SetDisplayFormat(QStringLiteral("#,##0.00;(#,##0.00)"));
    }

    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { KeyFocused(key, modifiers); }
    static void Type(const QString& text) { TypeFocused(text); }
    // With no editor yet this gives an empty string, so tests can read it before the first key.
    QString EditorText() { return db->CellEditor() ? db->CellEditor()->Text() : QString(); }

    // What the file holds, read again.
    TField& Stored(const char* fieldName, int itemId = 1) {
        query.Close();
        query.Open();
        EXPECT_TRUE(query.Locate(QStringLiteral("ItemId"), itemId));
        return query.FieldByName(QString::fromLatin1(fieldName));
    }
};

TEST_F(GridCellEditor, TypingThroughAPictureMaskFillsLiteralsDropsWrongKeysAtTheEndAndChecksTheValue) {
    // Each # takes one digit, and the "-" literal is filled in on its own once three digits are
    // in: typing "123" shows "123-".
    db->PictureMasks().SetStrings({"Code\t###-###\tT\tT"});
    Open();
    Type("123");
    ASSERT_TRUE(db->CellEditor() && db->CellEditor()->HasPictureMask());
    EXPECT_EQ(query.State(), dsEdit);
    EXPECT_EQ(EditorText(), "123-");
    // The empty stored value passed when the editor took the focus; each digit since is incomplete.
    EXPECT_EQ(checks, (std::vector<bool>{true, false, false, false}));
    checks.clear();
    Type("A");  // a letter where a digit must come, at the end: beeps and changes nothing
    EXPECT_EQ(EditorText(), "123-");
    EXPECT_TRUE(checks.empty());
    Type("456");
    EXPECT_EQ(EditorText(), "123-456");
    // The sixth digit completes the mask, so only the last check passes.
    EXPECT_EQ(checks, (std::vector<bool>{false, false, true}));
    // In the middle of the text a wrong key is let through and reported as failing.
    checks.clear();
    // The cursor goes between "1" and "2", away from the end of the text.
    db->CellEditor()->setCursorPosition(1);
    Type("x");
    EXPECT_EQ(EditorText(), "1x23-456");
    EXPECT_EQ(checks, std::vector<bool>{false});
    // Such a text is not written: the library's message, and the record stays in edit.
    Key(Qt::Key_Tab);
    EXPECT_EQ(testing_env::Messages().Texts(),
              std::vector<QString>{"Invalid input value.  Use escape key to abandon changes."});
    EXPECT_EQ(db->GetSelectedField()->FieldName(), "Code");
    // Position 2 is just after the "x"; Backspace removes it and leaves a complete "123-456".
    db->CellEditor()->setCursorPosition(2);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(EditorText(), "123-456");
    Key(Qt::Key_Tab);
    EXPECT_EQ(db->GetSelectedField()->FieldName(), "DueDate");
    query.Post();
    // Code is reported once, when the valid text was finally written.
    EXPECT_EQ(changedFields, std::vector<QString>{"Code"});
    EXPECT_EQ(Stored("Code").AsString(), "123-456");
}

// With no rows and insertion excluded, a typed key has no record to edit, so nothing starts.
TEST_F(GridCellEditor, AnEmptyDatasetWithoutInsertTakesNoTyping) {
    connection.Execute("DELETE FROM Items");
    db->KeyOptions.Exclude(dgAllowInsert);
    Open();
    Type("7");
    EXPECT_EQ(query.State(), dsBrowse);
    EXPECT_EQ(EditorText(), "");
}

// The mask "###" needs three digits: "1" fails and "123" passes, while the empty text passes too.
TEST_F(GridCellEditor, AnEmptyTextAlwaysPassesTheCheck) {
    db->PictureMasks().SetStrings({"Code\t###\tT\tT"});
    Open();
    Type("1");
    TwwInplaceEdit* editor = db->CellEditor();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->CheckValue(QString()));
    EXPECT_FALSE(editor->CheckValue(QStringLiteral("1")));
    EXPECT_TRUE(editor->CheckValue(QStringLiteral("123")));
}

TEST_F(GridCellEditor, ADateCellTakesTwoDigitYearsByTheLibrarysEpochAndTheTimeFromTheSameText) {
    TwwIntl& intl = TwwIntl::Global();
    const int epoch = intl.DefaultEpochYear;
    // With epoch 1920 the two-digit years cover 1920 to 2019, so "30" reads as 1930.
    intl.DefaultEpochYear = 1920;
    db->EditControlOptions.Include(ecoDisableDateTimePicker);  // typed into the cell editor, not the picker
    Open();
    db->MoveToDataColumn(1);
    Type("3/5/30 10:30");
    Key(Qt::Key_Tab);
    query.Post();
    // The global epoch is set back right after posting, ahead of the checks.
    intl.DefaultEpochYear = epoch;
    EXPECT_DOUBLE_EQ(Stored("DueDate").AsDateTime(), EncodeDateTime(1930, 3, 5, 10, 30, 0, 0));
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
}

TEST_F(GridCellEditor, ADateCellTakesAMonthsNameOrAYearFirst) {
    // Under the German locale the day comes first and "Dez" is December's short name.
    const testing_env::ScopedLocale locale("de_DE");
    db->EditControlOptions.Include(ecoDisableDateTimePicker);
    Open();
    db->MoveToDataColumn(1);
    Type("5. Dez 2027 9:30");
    Key(Qt::Key_Tab);
    query.Post();
    EXPECT_DOUBLE_EQ(Stored("DueDate").AsDateTime(), EncodeDateTime(2027, 12, 5, 9, 30, 0, 0));
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
}

TEST_F(GridCellEditor, ALoneDayTypedInADateCellIsThatDayOfTheCellsMonth) {
    // The stored date supplies month and year, so a typed "25" becomes 25 February 2026 with no
    // time.
    connection.Execute("UPDATE Items SET DueDate = #2/20/2026# WHERE ItemId = 1");
    db->EditControlOptions.Include(ecoDisableDateTimePicker);
    Open();
    db->MoveToDataColumn(1);
    Type("25");
    Key(Qt::Key_Tab);
    query.Post();
    EXPECT_DOUBLE_EQ(Stored("DueDate").AsDateTime(), EncodeDate(2026, 2, 25));
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
}

TEST_F(GridCellEditor, AFloatCellReadsItsValueBackThroughTheDisplayFormat) {
    Open();
    db->MoveToDataColumn(2);
    // F2 shows the editor with the formatted value but leaves the dataset in browse.
    Key(Qt::Key_F2);
    EXPECT_EQ(EditorText(), "1,234.50");
    EXPECT_EQ(query.State(), dsBrowse);
    // End, then two Backspaces remove "50", and "75" makes "1,234.75", which is read back through
    // the display format as 1234.75.
    Key(Qt::Key_End);
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Backspace);
    Type("75");
    EXPECT_EQ(EditorText(), "1,234.75");
    // Ctrl+Enter inserts nothing into a number.
    Key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(EditorText(), "1,234.75");
    // Moving to the other record posts this one, which the reread below confirms.
    Key(Qt::Key_Down);
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
    EXPECT_DOUBLE_EQ(Stored("Cost").AsFloat(), 1234.75);
    EXPECT_EQ(changedFields, std::vector<QString>{"Cost"});
}

// The second row holds Cost 10.
TEST_F(GridCellEditor, PasteStartsTheEditAndANegativeInBracketsIsStored) {
    Open();
    ASSERT_TRUE(query.Locate(QStringLiteral("ItemId"), 2));
    db->MoveToDataColumn(2);
    Key(Qt::Key_F2);
    ASSERT_TRUE(db->CellEditor() && db->CellEditor()->isVisible());
    EXPECT_EQ(query.State(), dsBrowse);
    QApplication::clipboard()->setText(QStringLiteral("(2,000.00)"));
    db->CellEditor()->selectAll();
    // The paste replaces the selected text and puts the dataset into edit on its own.
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(query.State(), dsEdit);
    EXPECT_EQ(EditorText(), "(2,000.00)");
    // Leaving the record posts it; the brackets of the display format are read as a minus sign,
    // giving -2000.
    Key(Qt::Key_Up);
    EXPECT_DOUBLE_EQ(Stored("Cost", 2).AsFloat(), -2000.0);
}

TEST_F(GridCellEditor, PasteIntoACellThatCannotBeEditedChangesNothing) {
    db->ReadOnly = true;
    Open();
    db->MoveToDataColumn(3);
    // The editor is forced open on a read-only grid so the paste has an editor to land in.
    db->SetEditorMode(true);
    ASSERT_TRUE(db->CellEditor() && db->CellEditor()->isVisible());
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(query.State(), dsBrowse);
    EXPECT_EQ(EditorText(), "");
}

TEST_F(GridCellEditor, WordWrapWrapsLongTextInATallCellButNeverInALinkColumn) {
    // Three times the normal row height leaves room for several lines in one cell.
    db->SetRowHeightPercent(300);
    db->ControlType().SetStrings({"Code;URL-Link"});
    Open();
    db->MoveToDataColumn(3);
    Type("a long line of words that cannot fit");
    TwwInplaceEdit* editor = db->CellEditor();
    ASSERT_TRUE(editor && editor->WordWrap() && editor->LinesEditor());
    QPlainTextEdit& lines = *editor->LinesEditor();
    EXPECT_EQ(lines.toPlainText(), "a long line of words that cannot fit");
    // The plain text layout counts its lines.
    EXPECT_GE(lines.document()->documentLayout()->documentSize().height(), 2);
    // Tab from the last column moves to the next record's first column and posts the Link value.
    Key(Qt::Key_Tab);  // the next record's first column
    ASSERT_EQ(db->GetSelectedField()->FieldName(), "Code");
    Type("x");
    // The same editor object is reused for the Code column, which is a link column, so wrapping
    // and the lines editor are both gone.
    EXPECT_FALSE(editor->WordWrap());
    EXPECT_EQ(editor->LinesEditor(), nullptr);
    EXPECT_EQ(Stored("Link", 1).AsString(), "a long line of words that cannot fit");
}

}  // namespace
