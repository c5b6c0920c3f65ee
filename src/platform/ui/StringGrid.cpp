// TStringGrid: its texts, the cells it draws and the editor whose keys the grid hears.
#include "platform/ui/StringGrid.h"

#include "platform/ui/InplaceEdit.h"

#include <QApplication>

// The framework's cell editor of a string grid: the grid's key events hear the editor's keys once each (keys the
// editor hands to the grid already pass the grid's own KeyDown, and Enter its KeyPress).
class TStringGrid::Editor : public TInplaceEdit {
public:
    explicit Editor(TStringGrid& grid) : TInplaceEdit(grid), grid_(grid) {}

    void KeyDown(Word& key, TShiftState shift) override {
        TInplaceEdit::KeyDown(key, shift);
        if (key != 0) ui::Fire(grid_.OnKeyDown, &grid_.Widget(), key, shift);
    }
    void KeyPress(QChar& key) override {
        if (key != QChar('\r')) ui::Fire(grid_.OnKeyPress, &grid_.Widget(), key);
        if (!key.isNull()) TInplaceEdit::KeyPress(key);
    }
    void DoEnter() override {
        TInplaceEdit::DoEnter();
        grid_.DoEnter();
    }
    void DoExit() override {
        TInplaceEdit::DoExit();
        grid_.DoExit();
    }

private:
    TStringGrid& grid_;
};

TStringGrid::TStringGrid(QWidget* parent) : TCustomGrid(parent) { FitCells(); }

bool TStringGrid::Inside(int col, int row) const {
    return row >= 0 && row < int(cells_.size()) && col >= 0 && col < int(cells_[size_t(row)].size());
}

QString TStringGrid::Cells(int col, int row) const {
    return Inside(col, row) ? cells_[size_t(row)][size_t(col)] : QString();
}

void TStringGrid::SetCells(int col, int row, const QString& text) {
    if (!Inside(col, row)) return;
    cells_[size_t(row)][size_t(col)] = text;
    InvalidateCell(col, row);
    if (col == Col() && row == Row()) InvalidateEditor();
}

void TStringGrid::FitCells() {
    cells_.resize(size_t(RowCount()));
    for (auto& row : cells_) row.resize(size_t(ColCount()));
}

void TStringGrid::SizeChanged(int, int) { FitCells(); }

void TStringGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
    if (DefaultDrawing()) {
        TCanvas& canvas = Canvas();
        canvas.Brush().Style = bsClear;
        canvas.TextRect(rect, rect.Left + 2, rect.Top + 2, Cells(col, row));
        canvas.Brush().Style = bsSolid;
    }
    ui::Fire(OnDrawCell, &Widget(), col, row, rect, state);
}

bool TStringGrid::SelectCell(int col, int row) {
    bool canSelect = true;
    ui::Fire(OnSelectCell, &Widget(), col, row, canSelect);
    return canSelect;
}

TInplaceEdit* TStringGrid::CreateEditor() { return new Editor(*this); }

void TStringGrid::DoEnter() {
    // The text is typed in the editor showing over the current cell.
    TInplaceEdit* editor = InplaceEditor();
    if (hasFocus() && editor && editor->isVisible()) editor->setFocus();
    if (focusInside_) return;
    focusInside_ = true;
    TCustomGrid::DoEnter();
}

void TStringGrid::DoExit() {
    // The focus has already moved on when the control it left hears of it.
    QWidget* next = QApplication::focusWidget();
    if (!focusInside_ || (next && (next == this || isAncestorOf(next)))) return;
    focusInside_ = false;
    TCustomGrid::DoExit();
}

QString TStringGrid::GetEditText(int col, int row) { return Cells(col, row); }

void TStringGrid::SetEditText(int col, int row, const QString& value) {
    if (!Inside(col, row)) return;
    cells_[size_t(row)][size_t(col)] = value;
    InvalidateCell(col, row);
}
