// TStringGrid: texts that survive resizing, the editor that writes and shows them, the cell selection the handler
// refuses, the handler that draws after the text, and the editor's keys heard once by the grid.
#include "platform/ui/Edits.h"
#include "platform/ui/InplaceEdit.h"
#include "platform/ui/StringGrid.h"

#include <gtest/gtest.h>
#include <QTest>

namespace {

// A two-column, three-row grid with no fixed cells, editing on and the editor always shown, is
// made visible before each test so its editor can appear.
struct StringGrid : ::testing::Test {
    TStringGrid grid{nullptr};
    StringGrid() {
        grid.SetFixedCols(0);
        grid.SetFixedRows(0);
        grid.SetColCount(2);
        grid.SetRowCount(3);
        grid.SetOptions(grid.Options() + TGridOptions{goEditing, goAlwaysShowEditor});
        grid.resize(200, 120);
        grid.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
};

TEST_F(StringGrid, TextsSurviveResizingAndTheEditorWritesAndShowsThem) {
    grid.SetCells(0, 2, QStringLiteral("kept"));
    // Cells takes the column first; a write outside the grid is dropped, so (5, 5) stays empty
    // even after the grid grows to six rows.
    grid.SetCells(5, 5, QStringLiteral("outside"));
    grid.SetRowCount(6);
    EXPECT_EQ(grid.Cells(0, 2), QStringLiteral("kept"));
    EXPECT_EQ(grid.Cells(1, 5), QString());
    EXPECT_EQ(grid.Cells(5, 5), QString());
    // Shrinking to two rows discards row 2's text, and growing back brings the row back empty.
    grid.SetRowCount(2);
    grid.SetRowCount(3);
    EXPECT_EQ(grid.Cells(0, 2), QString());

    grid.FocusCell(1, 1, true);
    TInplaceEdit* editor = grid.InplaceEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("ann"));
    // Each typed character reaches the cell at once, not only when editing ends.
    EXPECT_EQ(grid.Cells(1, 1), QStringLiteral("ann"));
    grid.SetCells(1, 1, QStringLiteral("bob"));
    // Writing the edited cell updates the editor; writing another cell leaves the editor alone.
    EXPECT_EQ(editor->Text(), QStringLiteral("bob"));
    grid.SetCells(0, 1, QStringLiteral("To:"));
    EXPECT_EQ(editor->Text(), QStringLiteral("bob"));
}

TEST_F(StringGrid, TheHandlerRefusesCellsAndDrawsAfterTheText) {
    std::vector<std::pair<int, int>> asked;
    // The handler records every cell offered and lets only column 1 be selected.
    grid.OnSelectCell = [&](QObject*, int col, int row, bool& canSelect) {
        asked.emplace_back(col, row);
        canSelect = col == 1;
    };
    grid.FocusCell(1, 0, true);
    // The first move's request is discarded, so only the next two are checked.
    asked.clear();
    grid.FocusCell(0, 2, true);
    // A refused move leaves the current cell at column 1, row 0.
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 0);
    grid.FocusCell(1, 2, true);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}}));

    std::vector<std::pair<int, int>> drawn;
    grid.OnDrawCell = [&](QObject* sender, int col, int row, const TRect&, TGridDrawState) {
        EXPECT_EQ(sender, &grid);
        drawn.emplace_back(col, row);
    };
    // repaint paints at once, so all six cells of the 2 by 3 grid have been reported before the
    // check.
    grid.repaint();
    EXPECT_EQ(drawn.size(), 6u);
}

TEST_F(StringGrid, TheGridHearsEveryKeyOfItsEditorOnce) {
    QStringList heard;
    grid.OnKeyDown = [&](QObject*, Word& key, TShiftState) { heard << QStringLiteral("down %1").arg(key); };
    grid.OnKeyPress = [&](QObject*, QChar& key) {
        heard << QStringLiteral("press %1").arg(key.unicode());
        // Clearing 'x' here must stop it from being typed into the cell.
        if (key == QChar('x')) key = QChar();
    };
    grid.FocusCell(1, 0, true);
    TInplaceEdit* editor = grid.InplaceEditor();
    editor->setFocus();
    for (const Qt::Key key : {Qt::Key_A, Qt::Key_X, Qt::Key_Return, Qt::Key_Down, Qt::Key_Backspace})
        QTest::keyClick(editor, key);
    // Down brings no character stage; every other key gives one key-down and one character, each
    // heard exactly once.
    EXPECT_EQ(heard, (QStringList{"down 65", "press 97", "down 88", "press 120", "down 13", "press 13", "down 40",
                                  "down 8", "press 8"}));
    // The dropped character was not typed; Down moved to the next row.
    EXPECT_EQ(grid.Cells(1, 0), QStringLiteral("a"));
    // Starting from row 0, Down alone reaches row 1, so Return did not change the row.
    EXPECT_EQ(grid.Row(), 1);
}

// The grid shares a window with an edit so focus can leave the grid and come back.
TEST(StringGridFocus, TheGridAndItsEditorAreEnteredAndLeftAsOneControl) {
    QWidget window;
    auto* grid = new TStringGrid(&window);
    grid->SetOptions(grid->Options() + TGridOptions{goEditing, goAlwaysShowEditor});
    grid->resize(200, 120);
    auto* other = new TEdit(&window);
    other->move(0, 150);
    window.resize(300, 200);
    window.show();
    // The window must be active for setFocus to move the focus.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    QStringList heard;
    grid->OnEnter = [&](QObject*) { heard << QStringLiteral("enter"); };
    grid->OnExit = [&](QObject*) { heard << QStringLiteral("exit"); };
    // The grid hands its focus to the editor showing over the current cell.
    grid->setFocus();
    ASSERT_NE(grid->InplaceEditor(), nullptr);
    EXPECT_TRUE(grid->InplaceEditor()->hasFocus());
    other->setFocus();
    grid->InplaceEditor()->setFocus();
    // Moving the focus from the grid to its editor fires neither event; leaving for the other edit
    // fires exit, and focusing the editor directly fires enter again.
    EXPECT_EQ(heard, (QStringList{"enter", "exit", "enter"}));
}

}  // namespace
