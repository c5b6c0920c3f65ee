// TCustomGrid on screen (offscreen): cell geometry, selection by mouse and keys, scrolling, hooks, events,
// the editor, hints and the painted cell states.
// A screenshot of the 20 x 50 test grid under Xvfb:
//   TAVORIN_GRID_SCREENSHOT=/tmp/grid.png QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 800x600x24"
//   build/tests/platform/ui/test_platform_ui --gtest_filter=CustomGridScreen.*
#include "platform/ui/CustomGrid.h"
#include "platform/ui/InplaceEdit.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/TimerService.h"
#include "support/ShownPixels.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <set>

namespace {

// A grid that writes each cell's coordinates, frames the focused cell in red and records its hooks.
class TestGrid : public TCustomGrid {
public:
    explicit TestGrid(QWidget* parent = nullptr) : TCustomGrid(parent) {}

    // One entry per SizeChanged call, holding the column and row counts from before the change, in
    // call order.
    std::vector<std::pair<int, int>> sizeChanges;
    int topLeftChanges = 0;
    int colWidthChanges = 0;
    // One (from, to) pair per ColumnMoved call, in call order.
    std::vector<std::pair<int, int>> columnMoves;
    // Holds ClientWidth as it stood at each Resize call. The fixture does not clear it, so the
    // sizing done while the grid is set up may leave entries.
    std::vector<int> resizedWidths;
    // drawnCells counts every DrawCell call, repeats included. drawnAt keeps each coordinate once,
    // so the scroll test can compare the exact set of cells that were drawn.
    int drawnCells = 0;
    std::set<std::pair<int, int>> drawnAt;
    // Holds the last value handed to SetEditText, so it follows every change the in-place editor
    // reports.
    QString editText;
    // Filled by the fixture's mouse and click handlers, in the order the events arrive.
    QStringList log;

protected:
    // Fixed cells get a label: letters in row 0 from column 1 on, with the letter restarting after
    // 26 columns (column 27 is A again), an empty corner cell, and row numbers elsewhere. Among
    // the other cells, only those where col % 3 == 0 and row % 4 == 1 show "col:row", for example
    // 3:1 or 6:5. This leaves a sparse pattern that a shifted picture cannot match by chance.
    void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override {
        ++drawnCells;
        drawnAt.emplace(col, row);
        TCanvas& canvas = Canvas();
        if (state.Contains(gdFixed)) {
            const QString label =
                row == 0 ? (col == 0 ? QString() : QString(QChar('A' + (col - 1) % 26))) : QString::number(row);
            // With a clear brush the text is drawn without filling its background, so the fill the
            // grid painted for the cell state stays as it was.
            canvas.Brush().Style = bsClear;
            canvas.TextRect(rect, rect.Left + 3, rect.Top + 2, label);
        } else if (col % 3 == 0 && row % 4 == 1) {
            canvas.Brush().Style = bsClear;
            canvas.TextRect(rect, rect.Left + 3, rect.Top + 2, QStringLiteral("%1:%2").arg(col).arg(row));
        }
        if (state.Contains(gdFocused)) {
            canvas.Brush().Style = bsSolid;
            canvas.Brush().Color = clRed;
            // The second frame, one pixel further in, makes the red border two pixels wide. Its
            // outer edge lies on the cell's left column of pixels, which the painting test
            // samples.
            canvas.FrameRect(rect);
            canvas.FrameRect({rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1});
        }
    }
    void SizeChanged(int oldColCount, int oldRowCount) override { sizeChanges.emplace_back(oldColCount, oldRowCount); }
    void TopLeftChanged() override { ++topLeftChanges; }
    void ColWidthsChanged() override { ++colWidthChanges; }
    void ColumnMoved(int from, int to) override { columnMoves.emplace_back(from, to); }
    void Resize() override { resizedWidths.push_back(ClientWidth()); }
    // The editor test expects this text when F2 opens the cell, and expects it back after Escape.
    QString GetEditText(int col, int row) override { return QStringLiteral("cell %1,%2").arg(col).arg(row); }
    void SetEditText(int, int, const QString& value) override { editText = value; }
    // A negative coordinate is what MouseToCell gives outside the cells, so a point past the
    // client area gets no hint.
    QString CellHint(int col, int row) const override {
        return col < 0 || row < 0 ? QString() : QStringLiteral("hint %1,%2").arg(col).arg(row);
    }
};

// The event carries both the viewport-relative position and its global mapping, and sendEvent
// delivers it synchronously, so the grid has handled it by the time this returns. button is the
// button that changes; held is the set of buttons down after the event.
void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held, modifiers);
    QApplication::sendEvent(target, &event);
}

// Integer midpoint: a cell spanning 0 to 40 gives 20.
QPoint Centre(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

// A 10 x 30 grid with 40 x 19 cells, no scroll bars, shown at 300 x 200. The hook counters are
// reset after showing, so the setup's own size and scroll changes are not counted.
struct CustomGrid : ::testing::Test {
    TestGrid grid;
    CustomGrid() {
        grid.SetScrollBars(ssNone);
        grid.SetDefaultColWidth(40);
        grid.SetDefaultRowHeight(19);
        grid.SetColCount(10);
        grid.SetRowCount(30);
        grid.resize(300, 200);
        grid.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
        grid.sizeChanges.clear();
        grid.topLeftChanges = 0;
        grid.colWidthChanges = 0;
        // One loop sets both handlers; the member pointer being set decides whether the entry is
        // logged as click or dblclick.
        for (auto* handler : {&grid.OnClick, &grid.OnDblClick}) {
            const QString name = handler == &grid.OnClick ? QStringLiteral("click") : QStringLiteral("dblclick");
            *handler = [this, name](QObject*) { grid.log << name; };
        }
        grid.OnMouseDown = [this](QObject*, TMouseButton, TShiftState, int, int) { grid.log << "down"; };
        grid.OnMouseUp = [this](QObject*, TMouseButton, TShiftState, int, int) { grid.log << "up"; };
    }
    // Mouse events go to the viewport because CellRect coordinates are relative to it.
    QWidget* View() { return grid.viewport(); }
    QPoint At(int col, int row) { return Centre(grid.CellRect(col, row)); }
    void Press(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        SendMouse(View(), QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, mods);
    }
    // A move changes no button and keeps the left button held, which the grid reads as a drag.
    void Drag(QPoint p) { SendMouse(View(), QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton); }
    void Release(QPoint p) { SendMouse(View(), QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton); }
};

TEST_F(CustomGrid, CellRectAndMouseCoordAgreeWithFixedScrolledAndHiddenCells) {
    grid.SetFixedCols(2);
    grid.SetFixedRows(1);
    // Column 0 becomes 25 wide, column 3 is hidden with -1, column 4 becomes 55 wide and row 2
    // becomes 30 tall, so the check covers uneven and hidden cells.
    grid.SetColWidths(0, 25);
    grid.SetColWidths(3, -1);
    grid.SetColWidths(4, 55);
    grid.SetRowHeights(2, 30);
    // With LeftCol 2, column 3 is hidden between visible columns. With LeftCol 4, columns 2 and 3
    // are scrolled behind the fixed ones.
    for (int left : {2, 4}) {
        grid.SetLeftCol(left);
        ASSERT_EQ(grid.LeftCol(), left);
        for (int col = 0; col < grid.ColCount(); ++col) {
            for (int row = 0; row < grid.RowCount(); ++row) {
                const TRect r = grid.CellRect(col, row);
                // An empty rectangle marks a cell that is hidden or scrolled out of view. No point
                // maps to it, so it is skipped.
                if (r == TRect{}) continue;
                // The line right of and below a cell belongs to it.
                for (const QPoint p :
                     {QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1), QPoint(r.Right, r.Bottom)}) {
                    // Points past the client area cannot be hit by the mouse, so they are not
                    // checked.
                    if (p.x() >= grid.ClientWidth() || p.y() >= grid.ClientHeight()) continue;
                    EXPECT_EQ(grid.MouseCoord(p.x(), p.y()), (TGridCoord{col, row})) << col << "," << row;
                }
            }
        }
        EXPECT_EQ(grid.CellRect(3, 1), TRect{});  // hidden
    }
    EXPECT_EQ(grid.CellRect(2, 1), TRect{});  // scrolled away
    // Rectangles exclude their right and bottom edges: the 25-wide corner cell spans 0 to 25 and
    // the default height spans 0 to 19.
    EXPECT_EQ(grid.CellRect(0, 0), (TRect{0, 0, 25, 19}));
    // 67 = column 0 (25) + a one-pixel line + column 1 (40) + another line.
    EXPECT_EQ(grid.CellRect(4, 1).Left, 25 + 1 + 40 + 1);  // LeftCol 4 follows the fixed columns
    int col = 0, row = 0;
    // A point right of the client area and above it lies outside every cell, so both results are
    // -1.
    grid.MouseToCell(grid.ClientWidth() + 5, -1, col, row);
    EXPECT_EQ(col, -1);
    EXPECT_EQ(row, -1);
}

TEST_F(CustomGrid, DragSelectsARangeAndKeepsTheCurrentCellWherePressed) {
    Press(At(2, 2));
    Drag(At(3, 4));
    Drag(At(4, 5));
    Release(At(4, 5));
    // The range spans the pressed cell and the cell at release, while the current cell stays where
    // the press was. Click is logged only after up.
    EXPECT_EQ(grid.Selection(), (TGridRect{2, 2, 4, 5}));
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.log, (QStringList{"down", "up", "click"}));
    // Shift+click extends from the current cell; a plain click starts afresh.
    Press(At(1, 1), Qt::ShiftModifier);
    Release(At(1, 1));
    // Extending from (2,2) to (1,1) gives an ordered rectangle with Left <= Right and Top <=
    // Bottom.
    EXPECT_EQ(grid.Selection(), (TGridRect{1, 1, 2, 2}));
    Press(At(3, 3));
    Release(At(3, 3));
    EXPECT_EQ(grid.Selection(), (TGridRect{3, 3, 3, 3}));
}

TEST_F(CustomGrid, ShiftArrowsExtendTheRangeAndPlainArrowsMoveTheCell) {
    grid.FocusCell(2, 2, true);
    QTest::keyClick(&grid, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&grid, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
    // The anchor stays at (2,2): two Shift+Right and one Shift+Down reach (4,3), and Shift+Left
    // then shrinks the range back to column 3.
    EXPECT_EQ(grid.Selection(), (TGridRect{2, 2, 4, 3}));
    QTest::keyClick(&grid, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(grid.Selection(), (TGridRect{2, 2, 3, 3}));
    EXPECT_EQ(grid.Col(), 2);
    QTest::keyClick(&grid, Qt::Key_Down);
    // A plain arrow moves from the current cell (2,2), not from the range's far corner, and
    // collapses the range to one cell.
    EXPECT_EQ(grid.Selection(), (TGridRect{2, 3, 2, 3}));
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    // Ctrl+End goes to the last cell and scrolls until row 29 is the last visible row.
    EXPECT_EQ(grid.Col(), 9);
    EXPECT_EQ(grid.Row(), 29);
    EXPECT_EQ(grid.TopRow() + grid.VisibleRowCount() - 1, 29);
}

TEST_F(CustomGrid, TabMovesBetweenTabStopsOnlyWhenAsked) {
    // Column 2 is not a tab stop, so Tab skips it in both directions: from column 1 to 3, and back
    // from 3 to 1.
    grid.SetTabStops(2, false);
    EXPECT_FALSE(grid.WantsKey(VK_TAB, {}));
    grid.SetOptions(grid.Options() + TGridOptions{goTabs});
    EXPECT_TRUE(grid.WantsKey(VK_TAB, {}));
    // Tab with Ctrl is left to the form even when goTabs is set.
    EXPECT_FALSE(grid.WantsKey(VK_TAB, {ssCtrl}));
    QTest::keyClick(&grid, Qt::Key_Tab);
    EXPECT_EQ(grid.Col(), 3);
    QTest::keyClick(&grid, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(grid.Col(), 1);
}

TEST_F(CustomGrid, DraggingPastTheEdgeScrollsWholeRows) {
    // Fake timers let the test step the auto-scroll timer by hand, in 60 ms steps.
    ui::ScopedFakeTimers timers;
    Press(At(2, 2));
    Drag({At(2, 2).x(), grid.ClientHeight() + 20});
    const int lastBefore = grid.Vert().LastFullyVisible();
    // Before any timer tick, the range stops at the last fully visible row rather than following
    // the pointer past the edge.
    EXPECT_EQ(grid.Selection().Bottom, lastBefore);
    timers.Advance(3 * 60);
    // Three ticks scroll three rows: the top row goes from 1 to 4 and the range bottom follows by
    // three.
    EXPECT_EQ(grid.TopRow(), 4);
    EXPECT_EQ(grid.Selection().Bottom, lastBefore + 3);
    Release({At(2, 2).x(), grid.ClientHeight() + 20});
    timers.Advance(5 * 60);
    // After release, more ticks scroll nothing further.
    EXPECT_EQ(grid.TopRow(), 4);
}

TEST_F(CustomGrid, ScrollingIsByWholeCellsAndReportsTheNewTopLeft) {
    grid.SetTopRow(3);
    EXPECT_EQ(grid.topLeftChanges, 1);
    // The fixed row takes 19 pixels plus a one-pixel line, so the new top row starts at y = 20.
    EXPECT_EQ(grid.CellRect(1, 3).Top, 20);  // right below the fixed row
    grid.SetScrollBars(ssBoth);
    QApplication::processEvents();
    // Scroll bar values are row and column indices, so setting 6 makes row 6 the top row.
    grid.verticalScrollBar()->setValue(6);
    EXPECT_EQ(grid.TopRow(), 6);
    EXPECT_EQ(grid.topLeftChanges, 2);
    grid.horizontalScrollBar()->setValue(2);
    EXPECT_EQ(grid.LeftCol(), 2);
    // Left 41 = fixed column 40 + line; right 81 = 41 + 40. The row spans 20 to 39.
    EXPECT_EQ(grid.CellRect(2, 6), (TRect{41, 20, 81, 39}));
    grid.SetTopRow(6);
    // The horizontal bar's change made the third report, and the unchanged SetTopRow(6) adds none.
    EXPECT_EQ(grid.topLeftChanges, 3);  // an unchanged top row reports nothing
    grid.FocusCell(2, 6, true);
    // Focusing a cell that is already visible does not scroll, so nothing is reported.
    EXPECT_EQ(grid.topLeftChanges, 3);
    QTest::keyClick(&grid, Qt::Key_PageDown);
    EXPECT_GT(grid.TopRow(), 6);
    EXPECT_EQ(grid.topLeftChanges, 4);
}

TEST_F(CustomGrid, TheWheelScrollsByWholeRows) {
    grid.SetScrollBars(ssVertical);
    QApplication::processEvents();
    // One notch is 120 angle units; a negative y turns the wheel toward the rows further down.
    QWheelEvent wheel(QPointF(At(2, 2)), grid.viewport()->mapToGlobal(QPointF(At(2, 2))), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.viewport(), &wheel);
    EXPECT_GT(grid.TopRow(), 1);
    // Even after the wheel, the top row starts right below the fixed row, never part way into a
    // row.
    EXPECT_EQ(grid.CellRect(2, grid.TopRow()).Top, 20);
    EXPECT_EQ(grid.topLeftChanges, 1);
}

TEST_F(CustomGrid, SizeChangesReportTheOldCounts) {
    grid.SetColCount(7);
    grid.SetRowCount(12);
    grid.SetRowCount(12);
    // Each change reports the counts from before it: (10, 30) for the column change, then (7, 30).
    // Setting 12 rows a second time changes nothing and reports nothing.
    EXPECT_EQ(grid.sizeChanges, (std::vector<std::pair<int, int>>{{10, 30}, {7, 30}}));
    grid.FocusCell(6, 11, true);
    grid.SetColCount(3);
    // Shrinking to three columns pulls the current column from 6 back to 2, the last one left.
    EXPECT_EQ(grid.Col(), 2);
}

TEST_F(CustomGrid, DoubleClickComesInPlaceOfTheSecondPress) {
    const QPoint p = At(2, 2);
    Press(p);
    Release(p);
    // The double-click event arrives in place of a second press, so it logs dblclick but no second
    // down or click. The release that follows still logs up.
    SendMouse(View(), QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
    Release(p);
    EXPECT_EQ(grid.log, (QStringList{"down", "up", "click", "dblclick", "up"}));
}

TEST_F(CustomGrid, DraggingAColumnBorderInTheFixedRowSizesTheColumn) {
    grid.SetOptions(grid.Options() + TGridOptions{goColSizing});
    const TRect r = grid.CellRect(2, 0);
    // The press lands exactly on column 2's right border inside fixed row 0, which with
    // goColSizing starts a resize.
    Press({r.Right, 5});
    Drag({r.Right + 15, 5});
    Release({r.Right + 15, 5});
    // 40 + 15 pixels dragged = 55, reported once through ColWidthsChanged.
    EXPECT_EQ(grid.ColWidths(2), 55);
    EXPECT_EQ(grid.colWidthChanges, 1);
    EXPECT_EQ(grid.log, (QStringList{"down", "up"}));  // no click: nothing was selected
}

TEST_F(CustomGrid, MovingAColumnTakesItsWidthAndTabStopAlong) {
    grid.SetColWidths(1, 11);
    grid.SetTabStops(1, false);
    grid.MoveColumn(1, 3);
    // Moving column 1 to 3 shifts columns 2 and 3 one place left. Column 3 now holds the moved
    // width and tab stop, and column 1 the default width and tab stop of the former column 2.
    EXPECT_EQ(grid.ColWidths(3), 11);
    EXPECT_FALSE(grid.TabStops(3));
    EXPECT_EQ(grid.ColWidths(1), 40);
    EXPECT_TRUE(grid.TabStops(1));
    grid.MoveColumn(3, 1);
    EXPECT_EQ(grid.ColWidths(1), 11);
    EXPECT_EQ(grid.columnMoves, (std::vector<std::pair<int, int>>{{1, 3}, {3, 1}}));
    // Column 10 is past the last index (9), so the move throws.
    EXPECT_THROW(grid.MoveColumn(1, 10), EInvalidGridOperation);
}

TEST_F(CustomGrid, TheEditorShowsOverTheCellAndReportsItsText) {
    grid.SetOptions(grid.Options() + TGridOptions{goEditing});
    grid.FocusCell(3, 4, true);
    QTest::keyClick(&grid, Qt::Key_F2);
    TInplaceEdit* editor = grid.InplaceEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    // F2 opens the editor over the current cell with the text from GetEditText.
    EXPECT_EQ(editor->Text(), QStringLiteral("cell 3,4"));
    EXPECT_EQ(ui::FromQRect(editor->geometry()), grid.CellRect(3, 4));
    QTest::keyClicks(editor, QStringLiteral("new"));
    // The typed text replaces the whole opening text, and the change reaches SetEditText.
    EXPECT_EQ(grid.editText, QStringLiteral("new"));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    // Escape hides the editor and hands the cell's opening text back through SetEditText.
    EXPECT_EQ(grid.editText, QStringLiteral("cell 3,4"));
    // Typing on the grid starts editing with that character; Down leaves the cell.
    QTest::keyClick(&grid, Qt::Key_X);
    EXPECT_TRUE(editor->isVisible());
    // A plain X key starts the editor with the lower-case character as its whole text.
    EXPECT_EQ(grid.editText, QStringLiteral("x"));
    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_FALSE(editor->isVisible());
    // Down from the editor closes it and moves the current cell from row 4 to row 5.
    EXPECT_EQ(grid.Row(), 5);
}

TEST_F(CustomGrid, HintsDependOnTheCellUnderThePoint) {
    const QPoint p = At(4, 3);
    EXPECT_EQ(grid.HintAt(p), QStringLiteral("hint 4,3"));
    EXPECT_EQ(grid.HintAt(QPoint(grid.ClientWidth() + 3, 2)), QString());
    grid.SetShowHint(true);
    // A tooltip event on the viewport shows the hint of the cell under it, once ShowHint is on.
    QHelpEvent help(QEvent::ToolTip, p, grid.viewport()->mapToGlobal(p));
    QApplication::sendEvent(grid.viewport(), &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("hint 4,3"));
    // A mouse move that sets a hint shows it at once.
    grid.SetHint(QStringLiteral("Room 4\rProjector"));
    // A hint set on the control takes the place of the cell hint and is shown at once.
    grid.ActivateHintAt(p.x(), p.y());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Room 4\rProjector"));
    grid.SetHint(QString());
    grid.ActivateHintAt(p.x(), p.y());
    // The tip fades out.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 30000));
}

TEST_F(CustomGrid, ARightClickOpensThePopupMenu) {
    // The scripted runner lists the menus it is asked to run by name. A single GridMenu entry
    // shows that the right-click ran the popup once.
    ui::ScopedScriptedRunner runner;
    TPopupMenu menu(&grid);
    menu.SetName(QStringLiteral("GridMenu"));
    grid.SetPopupMenu(&menu);
    const QPoint p = At(3, 3);
    QContextMenuEvent event(QContextMenuEvent::Mouse, p, grid.viewport()->mapToGlobal(p));
    QApplication::sendEvent(grid.viewport(), &event);
    EXPECT_EQ(runner->Runs(), (std::vector<QString>{QStringLiteral("GridMenu")}));
}

TEST_F(CustomGrid, InvalidatingRepaintsOnlyWhatWasAskedFor) {
    // Paints still pending after show are flushed first, so the count covers only the
    // invalidation.
    QApplication::processEvents();
    grid.drawnCells = 0;
    grid.InvalidateCell(3, 3);
    QApplication::processEvents();
    EXPECT_EQ(grid.drawnCells, 1);
    grid.drawnCells = 0;
    grid.Invalidate();  // the control as a whole repaints its cells too
    QApplication::processEvents();
    // A whole repaint covers every visible cell: about 10 rows by 8 columns, well over 50.
    EXPECT_GT(grid.drawnCells, 50);
}

// A small scroll moves the rows already painted: only the row it uncovers and the fixed column are drawn, and the
// picture shown is that of a grid painted whole at the new top row, also after two scrolls between paints.
TEST_F(CustomGrid, AOneRowScrollDrawsOnlyTheUncoveredRowAndTheFixedColumn) {
    // 300 x 200 pixels: the header row and rows 1 to 9 exactly, columns 0 to 7 (7 only in part).
    grid.setFrameShape(QFrame::NoFrame);
    // Same range as the fresh grids below, so both pictures carry the same highlight.
    grid.SetSelection({3, 4, 4, 6});
    // Both grids hold the focus when pictured, so that both frame the current cell.
    const auto focus = [](TestGrid& g) {
        g.activateWindow();
        g.setFocus();
        // The activation arrives as an event, and the repaint of the focused cell it asks for as another.
        QApplication::processEvents();
        QApplication::processEvents();
    };
    // Builds a grid with the same settings, placed at the given top row before it is shown, and
    // returns its pixels as a grid painted whole.
    const auto freshPicture = [&focus](int topRow) {
        TestGrid fresh;
        fresh.setFrameShape(QFrame::NoFrame);
        fresh.SetScrollBars(ssNone);
        fresh.SetDefaultColWidth(40);
        fresh.SetDefaultRowHeight(19);
        fresh.SetColCount(10);
        fresh.SetRowCount(30);
        fresh.SetSelection({3, 4, 4, 6});
        fresh.SetTopRow(topRow);
        fresh.resize(300, 200);
        fresh.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&fresh));
        focus(fresh);
        return testing_env::ShownPixels(*fresh.viewport());
    };
    // Several top rows in one call scroll more than once before the single processEvents paint.
    const auto scrollTo = [&](std::initializer_list<int> tops) {
        focus(grid);
        grid.drawnAt.clear();
        for (int top : tops) grid.SetTopRow(top);
        QApplication::processEvents();
        return testing_env::ShownPixels(*grid.viewport());
    };
    // The expected drawn cells: the fixed-column cell of each of the 9 visible rows, plus columns
    // 1 to 7 of the given row. The header row is not redrawn.
    const auto fixedColumnAnd = [&](int row) {
        std::set<std::pair<int, int>> cells;
        for (int r = grid.TopRow(); r < grid.TopRow() + 9; ++r) cells.emplace(0, r);
        for (int c = 1; c <= 7; ++c) cells.emplace(c, row);
        return cells;
    };
    QImage shown = scrollTo({2});
    // Scrolling from row 1 to 2 uncovers row 10, the new last of nine rows (2 + 9 - 1).
    EXPECT_EQ(grid.drawnAt, fixedColumnAnd(10));
    EXPECT_TRUE(shown == freshPicture(2));
    shown = scrollTo({1});
    EXPECT_EQ(grid.drawnAt, fixedColumnAnd(1));
    EXPECT_TRUE(shown == freshPicture(1));
    shown = scrollTo({2, 4});
    EXPECT_TRUE(shown == freshPicture(4));
    // A jump past every shown row repaints everything.
    shown = scrollTo({20});
    // Every cell of the header and the nine rows, 10 x 8, is drawn once.
    EXPECT_EQ(grid.drawnAt.size(), 10u * 8u);
    EXPECT_TRUE(shown == freshPicture(20));
}

TEST_F(CustomGrid, ResizeReportsTheNewClientArea) {
    grid.resize(420, 200);
    QApplication::processEvents();
    ASSERT_FALSE(grid.resizedWidths.empty());
    // The Resize hook sees the new client width, which is what the horizontal axis measures as its
    // extent.
    EXPECT_EQ(grid.resizedWidths.back(), grid.ClientWidth());
    EXPECT_GT(grid.ClientWidth(), 400);
    EXPECT_EQ(grid.Horz().ClientExtent(), grid.ClientWidth());
}

TEST_F(CustomGrid, PaintsFixedSelectedAndFocusedCellsWithTheirStates) {
    grid.SetFixedColor(clBtnFace);
    grid.activateWindow();
    grid.setFocus();
    grid.FocusCell(2, 2, true);
    QTest::keyClick(&grid, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
    const QImage image = grid.viewport()->grab().toImage();
    // The mask drops the alpha byte, so only the red, green and blue values are compared.
    const auto rgb = [&](QPoint p) { return image.pixel(p) & 0xFFFFFF; };
    const auto colour = [](TColor c) { return ui::ToQColor(c).rgb() & 0xFFFFFF; };
    EXPECT_EQ(rgb(At(1, 0)), colour(clBtnFace));
    EXPECT_EQ(rgb(At(0, 5)), colour(clBtnFace));
    // After two Shift-arrows the range is (2,2) to (3,3), so both sampled cells in column 3 are
    // highlighted.
    EXPECT_EQ(rgb(At(3, 3)), colour(clHighlight));
    EXPECT_EQ(rgb(At(3, 2)), colour(clHighlight));
    // The focused cell is not highlighted; its frame is the test grid's red.
    EXPECT_EQ(rgb(At(2, 2)), colour(clWindow));
    const TRect focused = grid.CellRect(2, 2);
    EXPECT_EQ(rgb({focused.Left, focused.Top + 5}), colour(clRed));
    EXPECT_EQ(rgb(At(5, 5)), colour(clWindow));
    // Lines: black between fixed cells, silver between the others.
    EXPECT_EQ(rgb({grid.CellRect(1, 0).Right, 5}), colour(clBlack));
    EXPECT_EQ(rgb({grid.CellRect(5, 5).Right, At(5, 5).y()}), colour(clSilver));
}

// The test grid at 20 x 50 cells; under a real display it saves the screen's own pixels.
TEST(CustomGridScreen, Screenshot) {
    TestGrid grid;
    grid.SetColCount(20);
    grid.SetRowCount(50);
    grid.SetDefaultColWidth(48);
    grid.SetDefaultRowHeight(20);
    grid.SetColWidths(0, 30);
    grid.resize(640, 420);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.activateWindow();
    grid.setFocus();
    grid.FocusCell(3, 5, true);
    grid.SetSelection({3, 5, 6, 9});
    grid.SetTopRow(3);
    // The row-count check runs even when no screenshot path is set.
    EXPECT_GT(grid.VisibleRowCount(), 10);
    const QString path = qEnvironmentVariable("TAVORIN_GRID_SCREENSHOT");
    if (path.isEmpty()) return;
    // The wait gives the display time to show the painted window. grabWindow(0) then takes the
    // whole screen rather than the grid alone.
    QTest::qWait(200);
    ASSERT_TRUE(grid.screen()->grabWindow(0).save(path));
}

}  // namespace
