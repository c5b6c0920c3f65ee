// The grid's keys on a real database file: Down and Tab append at the end, Up and leaving give up an untouched
// record, Ctrl+Delete asks, Esc first restores the field and then asks before cancelling, and keys typed in
// the cell editor leave it for the grid only at the text's edge.
#include "GridFixture.h"

#include "platform/db/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/sql/Statement.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/InplaceEdit.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QTest>

using grid_test::GridTest;

namespace {

// A grid whose editor text cannot be written while Fail is set.
class RefusingGrid : public grid_test::TestGrid {
public:
    using TestGrid::TestGrid;
    bool Fail = false;

protected:
    // With Fail set, the grid throws in place of writing the editor text. With Fail clear, nothing
    // is written, so a marked modification can be left behind freely.
    void WriteEditText() override {
        if (Fail) throw Exception(QStringLiteral("'x' is not a valid integer value."));
    }
};

// Replaces the fixture's grid with a RefusingGrid inside a form, with a line edit below it to take
// the focus. Three tasks are added, and two columns are shown: Subject and PercentCompleted,
// titled Done.
class GridKeysTest : public GridTest {
protected:
    TADOQuery query;
    QWidget form;
    QLineEdit* other = nullptr;

    // Non-owning view of the same object grid owns, kept so tests can reach Fail.
    RefusingGrid* refusing = nullptr;

    void SetUp() override {
        GridTest::SetUp();
        auto made = std::make_unique<RefusingGrid>(nullptr);
        refusing = made.get();
        // Move-assigning destroys the TestGrid the base SetUp made, so its settings are repeated
        // on the new grid next.
        grid = std::move(made);
        grid->SetUseTFields(false);
        grid->resize(400, 300);
        grid->setParent(&form);
        other = new QLineEdit(&form);
        other->move(0, 320);
        form.resize(420, 360);
        form.show();
        form.activateWindow();
        AddTasks(3);
        grid->Selected().SetStrings({"Subject\t20\tSubject\tF", "PercentCompleted\t6\tDone\tF"});
        Open(query);
        grid->setFocus();
        QApplication::processEvents();
    }

    // The grid has two owners, the unique_ptr and its parent form. Taking it out of the form first
    // keeps the form's destruction from deleting it as a child.
    void TearDown() override {
        grid->setParent(nullptr);
        GridTest::TearDown();
    }

    // Sends the key to whatever holds the focus, falling back to the grid. Unlike KeyFocused it
    // does not process events afterwards.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : grid.get();
        QTest::keyClick(target, key, modifiers);
    }

    // Counts rows in the table through the engine, so it shows what was stored, not what the query
    // buffers.
    int StoredTasks() {
        const auto count = connection.Engine().Prepare("SELECT COUNT(*) FROM Tasks");
        count->Step();
        return count->Value(0).toInt();
    }

    QString Subject() { return query.FieldByName(QStringLiteral("Subject")).AsString(); }
};

// Down on the last record appends. Up from the untouched appended record cancels it without
// storing. With KeyOptions holding only dgAllowDelete, inserting is not allowed, so Down on the
// last record does nothing.
TEST_F(GridKeysTest, DownAtTheLastRecordAppendsAndUpGivesTheUntouchedRecordUp) {
    ASSERT_TRUE(grid->GridHasFocus());
    query.Last();
    Key(Qt::Key_Down);
    EXPECT_EQ(query.State(), dsInsert);
    Key(Qt::Key_Down);  // an untouched appended record stays as it is
    EXPECT_EQ(query.State(), dsInsert);
    EXPECT_EQ(grid->DataLink().RecordCount(), 4);  // one row shows the new record
    Key(Qt::Key_Up);
    EXPECT_EQ(query.State(), dsBrowse);
    EXPECT_EQ(Subject(), "Task 3");
    EXPECT_EQ(StoredTasks(), 3);

    grid->KeyOptions = {dgAllowDelete};
    Key(Qt::Key_Down);
    EXPECT_EQ(query.State(), dsBrowse);
    EXPECT_EQ(Subject(), "Task 3");
}

// Tab on column 1, the last of two columns, wraps into a new record at column 0. Shift+Tab from
// column 0 of that untouched record cancels it and lands on column 1 of Task 3. Shift+Tab from
// column 0 of Task 3 reaches column 1 of Task 2.
TEST_F(GridKeysTest, TabWalksTheColumnsAndWrapsIntoANewRecordShiftTabGoesBack) {
    query.Last();
    EXPECT_EQ(grid->GetCurrentDataColumn(), 0);
    Key(Qt::Key_Tab);
    EXPECT_EQ(grid->GetCurrentDataColumn(), 1);
    Key(Qt::Key_Tab);
    EXPECT_EQ(query.State(), dsInsert);
    EXPECT_EQ(grid->GetCurrentDataColumn(), 0);

    Key(Qt::Key_Backtab, Qt::ShiftModifier);  // back past the first column: the untouched record goes
    EXPECT_EQ(query.State(), dsBrowse);
    EXPECT_EQ(Subject(), "Task 3");
    EXPECT_EQ(grid->GetCurrentDataColumn(), 1);
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(grid->GetCurrentDataColumn(), 0);
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Subject(), "Task 2");
    EXPECT_EQ(grid->GetCurrentDataColumn(), 1);
}

// With insert allowed and dgTabExitsOnLastCol set, Tab on the last column hands the focus to the
// line edit instead of appending, so the query stays in browse.
TEST_F(GridKeysTest, TabOnTheLastColumnLeavesTheGridWhenAskedTo) {
    grid->KeyOptions = {dgAllowInsert};
    grid->SetOptions(grid->Options() + TwwDBGridOptions{dgTabExitsOnLastCol});
    query.Last();
    grid->MoveToDataColumn(1);
    Key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), other);
    EXPECT_EQ(query.State(), dsBrowse);
}

TEST_F(GridKeysTest, OnAWindowTabMovesBetweenTheColumnsOnlyWithTabsInTheOptions) {
    TForm window;
    ui::DescribeForm(window, {"ListForm", "List", bsDialog, poDesigned, 420, 360},
                     {{"NextEdit", "TEdit", "", 8, 320, 200, 23}});
    // For this test the grid moves into the window's container, at its top left.
    grid->setParent(ui::ContainerOf(&window));
    grid->move(0, 0);
    // The fixture owns the grid: it goes back before the window goes.
    struct GiveBack {
        QWidget& grid;
        QWidget& home;
        ~GiveBack() { grid.setParent(&home); }
    } giveBack{*grid, form};
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const bool tabs : {true, false}) {
        SCOPED_TRACE(tabs ? "with tabs" : "without tabs");
        TwwDBGridOptions options = grid->Options();
        if (tabs) options.Include(dgTabs);
        else options.Exclude(dgTabs);
        grid->SetOptions(options);
        query.First();
        grid->MoveToDataColumn(0);
        grid->setFocus();
        // The Tab goes to the window, not to the grid. With dgTabs the grid moves to column 1 and
        // keeps the focus. Without it, the focus moves on to NextEdit. The record stays Task 1
        // either way.
        QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
        EXPECT_EQ(grid->GetCurrentDataColumn(), tabs ? 1 : 0);
        EXPECT_EQ(QApplication::focusWidget() == grid.get(), tabs);
        EXPECT_EQ(QApplication::focusWidget() == window.Find<TEdit>("NextEdit"), !tabs);
        EXPECT_EQ(Subject(), "Task 1");
    }
}

// Return alone leaves column 0 where it is. With dgEnterToTab it moves to column 1. Pressed again
// in the editor on that last column, it wraps to column 0 of the next record, Task 2, rather than
// appending.
TEST_F(GridKeysTest, EnterMovesLikeTabOnlyWhenAskedTo) {
    query.First();
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->GetCurrentDataColumn(), 0);
    grid->KeyOptions = grid->KeyOptions + TwwDBGridKeyOptions{dgEnterToTab};
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->GetCurrentDataColumn(), 1);
    // Typed in the cell editor too.
    Key(Qt::Key_F2);
    ASSERT_TRUE(grid->InplaceEditor() && grid->InplaceEditor()->isVisible());
    grid->InplaceEditor()->setFocus();
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->GetCurrentDataColumn(), 0);
    EXPECT_EQ(Subject(), "Task 2");
}

// F7 copies the current column's field from the record above, and F8 copies the whole record. On
// the first record nothing happens. On record 2, column 0 is Subject, so it becomes "Task 1" while
// its own PercentCompleted, 2 % 101 = 2, stays. On record 3, OnDitto refuses Subject, so only
// PercentCompleted is copied and changes from 3 to 2.
TEST_F(GridKeysTest, DittoKeysCopyFromTheRecordAbove) {
    grid->DittoAttributes.ShortCutDittoField = ShortCut(VK_F7, {});
    grid->DittoAttributes.ShortCutDittoRecord = ShortCut(VK_F8, {});
    query.First();
    Key(Qt::Key_F7);  // the first record has none above it
    EXPECT_EQ(query.State(), dsBrowse);
    query.Next();
    Key(Qt::Key_F7);
    EXPECT_EQ(query.State(), dsEdit);
    EXPECT_EQ(Subject(), "Task 1");
    EXPECT_EQ(query.FieldByName(QStringLiteral("PercentCompleted")).AsString(), "2");
    query.Post();
    query.Next();
    QString refused;
    grid->OnDitto = [&](QObject*, TDataSet*, TField* field, QString&, bool& allow) {
        allow = field->FieldName() != "Subject";
        if (!allow) refused = field->FieldName();
    };
    Key(Qt::Key_F8);
    EXPECT_EQ(refused, "Subject");
    EXPECT_EQ(Subject(), "Task 3");
    EXPECT_EQ(query.FieldByName(QStringLiteral("PercentCompleted")).AsString(), "2");
}

// Each Ctrl+Delete asks "Delete record?". Cancel keeps all 3 rows. Ok deletes Task 1 and moves to
// Task 2. Once KeyOptions lacks dgAllowDelete, no third question is asked.
TEST_F(GridKeysTest, CtrlDeleteAsksAndDeletesOnlyWhenConfirmed) {
    query.First();
    testing_env::Messages().QueueAnswer(mrCancel);
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(StoredTasks(), 3);
    testing_env::Messages().QueueAnswer(mrOk);
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(StoredTasks(), 2);
    EXPECT_EQ(Subject(), "Task 2");
    EXPECT_EQ(testing_env::Messages().Texts(), (std::vector<QString>{"Delete record?", "Delete record?"}));

    grid->KeyOptions = {dgAllowInsert};  // no deleting: no question, nothing deleted
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(StoredTasks(), 2);
    EXPECT_EQ(testing_env::Messages().Requests().size(), 2u);
}

// The first Esc clears the link's modified mark without asking and stays in dsEdit. Later Esc
// presses ask before cancelling. No keeps "Changed", and Yes cancels back to the stored "Task 1".
TEST_F(GridKeysTest, EscShowsTheFieldAgainThenAsksBeforeCancellingTheRecord) {
    query.First();
    query.Edit();
    query.FieldByName(QStringLiteral("Subject")).SetAsString(QStringLiteral("Changed"));
    grid->DataLink().MarkModified();  // text typed in the editor and not yet written
    Key(Qt::Key_Escape);
    EXPECT_FALSE(grid->DataLink().Modified());
    EXPECT_EQ(query.State(), dsEdit);
    EXPECT_TRUE(testing_env::Messages().Requests().empty());

    testing_env::Messages().QueueAnswer(mrNo);
    Key(Qt::Key_Escape);
    EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{"Discard changes to this record?"});
    EXPECT_EQ(query.State(), dsEdit);
    EXPECT_EQ(Subject(), "Changed");

    testing_env::Messages().QueueAnswer(mrYes);
    Key(Qt::Key_Escape);
    EXPECT_EQ(query.State(), dsBrowse);
    EXPECT_EQ(Subject(), "Task 1");
}

// Focus moving to another top-level window keeps the inserted record. Focus moving to the line
// edit in the same form cancels the untouched record, leaving 3 records in the query and in the
// table.
TEST_F(GridKeysTest, LeavingTheGridOnAnUntouchedRecordRemovesIt) {
    query.Last();
    Key(Qt::Key_Down);
    ASSERT_EQ(query.State(), dsInsert);
    {
        // A window asking something over the grid leaves the record alone.
        QLineEdit question;
        question.show();
        question.activateWindow();
        question.setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), &question);
        EXPECT_EQ(query.State(), dsInsert);
    }
    form.activateWindow();
    other->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(grid->GridHasFocus());
    EXPECT_EQ(query.State(), dsBrowse);
    EXPECT_EQ(query.RecordCount(), 3);
    EXPECT_EQ(StoredTasks(), 3);
}

// Leaving with a marked modification makes the grid write the editor text. When that write throws,
// the focus returns to the grid and the exception's text is shown as a message. Once writing
// succeeds, the focus can leave.
TEST_F(GridKeysTest, TextThatCannotBeWrittenKeepsTheFocusInTheGridAndSaysWhy) {
    query.First();
    refusing->Fail = true;
    grid->DataLink().MarkModified();
    other->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(grid->GridHasFocus());
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{"'x' is not a valid integer value."});
    refusing->Fail = false;
    other->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(grid->GridHasFocus());
}

// Left moves the caret inside the editor until it reaches position 0. Only a Left pressed at the
// start of the text moves to the previous column.
TEST_F(GridKeysTest, LeftLeavesTheCellEditorOnlyFromTheStartOfItsText) {
    query.First();
    grid->MoveToDataColumn(1);
    Key(Qt::Key_F2);
    TInplaceEdit* editor = grid->InplaceEditor();
    ASSERT_TRUE(editor && editor->isVisible());
    editor->setFocus();
    editor->SetText(QStringLiteral("12"));
    editor->setCursorPosition(1);
    Key(Qt::Key_Left);
    EXPECT_EQ(grid->GetCurrentDataColumn(), 1);
    EXPECT_EQ(editor->cursorPosition(), 0);
    Key(Qt::Key_Left);
    EXPECT_EQ(grid->GetCurrentDataColumn(), 0);
}

// Ctrl+End and Ctrl+Home go to the last and first record, Ctrl+Right and Home move between
// columns, and PageDown from Task 1 reaches Task 3 among the three rows. Insert starts a new
// record.
TEST_F(GridKeysTest, CtrlAndPageKeysMoveTheRecordAndColumn) {
    query.First();
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Subject(), "Task 3");
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(Subject(), "Task 1");
    Key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(grid->GetCurrentDataColumn(), 1);
    Key(Qt::Key_Home);
    EXPECT_EQ(grid->GetCurrentDataColumn(), 0);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(Subject(), "Task 3");
    Key(Qt::Key_Insert);
    EXPECT_EQ(query.State(), dsInsert);
}

}  // namespace
