// TStringGrid: the framework's grid of texts, one per cell, drawn and edited in place.
#pragma once

#include "platform/ui/CustomGrid.h"

#include <QString>
#include <vector>

// Cells keep their texts when the grid grows or shrinks. Keys typed in the cell editor reach the grid's OnKeyDown
// and OnKeyPress, as keys typed on the grid itself do; and the grid with its editor is entered and left as one
// control: OnEnter when the focus comes in from outside, OnExit when it goes elsewhere.
class TStringGrid : public TCustomGrid {
public:
    explicit TStringGrid(QWidget* parent);

    // Empty outside the grid.
    QString Cells(int col, int row) const;
    // Ignored outside the grid; the editor on that cell shows the new text.
    void SetCells(int col, int row, const QString& text);

    // Asked before the current cell moves; CanSelect starts true.
    TSelectCellEvent OnSelectCell;
    // After the cell's background and, while DefaultDrawing, its text.
    TDrawCellEvent OnDrawCell;

    void DoEnter() override;
    void DoExit() override;

protected:
    void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
    bool SelectCell(int col, int row) override;
    void SizeChanged(int oldColCount, int oldRowCount) override;
    TInplaceEdit* CreateEditor() override;
    QString GetEditText(int col, int row) override;
    void SetEditText(int col, int row, const QString& value) override;

private:
    class Editor;

    void FitCells();
    bool Inside(int col, int row) const;

    // cells_[row][col].
    std::vector<std::vector<QString>> cells_;
    // The focus is on the grid or its editor.
    bool focusInside_ = false;
};
