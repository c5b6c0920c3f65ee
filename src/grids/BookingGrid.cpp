// TBookingGrid: texts, cell references, more-buttons, the cell under a point, the press and the hints.
#include "grids/BookingGrid.h"

#include "data/layout/BookingTimeText.h"

#include <QStringList>
#include <algorithm>

namespace {

// The cell of one axis under a position, walking the fixed cells and then the shown ones from the first:
// a position on a cell's far edge belongs to it; beyond the last cell gives -1.
int CellAlong(const ui::GridAxis& axis, int position) {
    // With no cells, no point lies over a cell.
    const int count = axis.Count();
    if (count == 0) return -1;
    // edge is the far edge of the current cell, starting with cell 0 and its line.
    int edge = axis.Extent(0) + axis.LineWidth();
    int cell = 0;
    const int fixed = axis.FixedCount();
    while (edge < position && cell < fixed) {
        ++cell;
        edge += axis.Step(cell);
    }
    // Past the fixed cells, the walk jumps to the first scrolled-in cell: the step added last is
    // taken off and the first shown cell's step is added. With one fixed column 50 wide, a line of
    // 1, and the first shown column 5 being 65 wide, position 80 gives edge 51, then 116, so the
    // result is column 5.
    if (cell == fixed) {
        edge -= axis.Step(cell);
        cell = axis.First();
        if (cell < count) edge += axis.Step(cell);
        while (edge < position && cell < count) {
            ++cell;
            edge += axis.Step(cell);
        }
    }
    return cell >= count ? -1 : cell;
}

}  // namespace

TBookingGrid::TBookingGrid(QWidget* parent) : TCustomGrid(parent) {
    SetFixedCols(1);
    SetFixedRows(1);
    // Sizes the per-cell arrays to the grid's starting counts.
    SizeChanged(0, 0);
}

void TBookingGrid::SizeChanged(int, int) {
    // Keeps all four per-cell arrays at the grid's column and row counts.
    texts_.Resize(ColCount(), RowCount());
    cells_.Resize(ColCount(), RowCount());
    resources_.Resize(ColCount(), RowCount());
    moreButtons_.Resize(ColCount(), RowCount());
}

TRect TBookingGrid::MoreButtonRect(int col, int row) const {
    const TRect cell = CellRect(col, row);
    // For a cell whose right edge is at 200, the button spans 176 to 192.
    const int right = cell.Right - 8;
    return {right - 16, cell.Top + 2, right, cell.Bottom - 2};
}

void TBookingGrid::ClearTexts() {
    for (int col = 0; col < ColCount(); ++col) {
        for (int row = 0; row < RowCount(); ++row) {
            // Row 0 keeps its header texts, while more-buttons are cleared in every row.
            if (row >= 1) texts_.Set(col, row, QString());
            moreButtons_.Set(col, row, false);
        }
    }
}

TGridCoord TBookingGrid::CellAtPoint(int x, int y) const { return {CellAlong(Horz(), x), CellAlong(Vert(), y)}; }

void TBookingGrid::SetShowRollover(bool value) {
    ShowRollover = value;
    // The hint shows only while rollover is on.
    SetShowHint(value);
}

void TBookingGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // The base handling runs first, and then the whole grid is marked for repaint.
    TCustomGrid::MouseDown(button, shift, x, y);
    InvalidateGrid();
    const TGridCoord cell = CellAtPoint(x, y);
    ClickedCol = cell.X;
    ClickedRow = cell.Y;
    // A press left of or above the fixed boundary falls in the fixed column or row.
    ClickInFixedCols = x < Horz().FixedBoundary();
    ClickInFixedRows = y < Vert().FixedBoundary();
    // OnMoreButtonClick is raised only for a press on a cell whose more-button is set and inside
    // that button's rectangle; the rectangle's right and bottom edges lie outside it.
    if (ClickedCol < 0 || ClickedRow < 0 || !GetMoreButton(ClickedCol, ClickedRow)) return;
    const TRect more = MoreButtonRect(ClickedCol, ClickedRow);
    if (x >= more.Left && x < more.Right && y >= more.Top && y < more.Bottom)
        ui::Fire(OnMoreButtonClick, this, ClickedCol, ClickedRow);
}

bool grids::KeyMovesSelection(const TCustomGrid& grid, const std::function<void()>& handleKey) {
    // Compares the current cell and the selection before and after the handling; a key that
    // changes neither gives false.
    const int col = grid.Col(), row = grid.Row();
    const TGridRect selection = grid.Selection();
    handleKey();
    return grid.Col() != col || grid.Row() != row || grid.Selection() != selection;
}

void TBookingGrid::KeyDown(Word& key, TShiftState shift) {
    if (!grids::KeyMovesSelection(*this, [&] { TCustomGrid::KeyDown(key, shift); })) return;
    // Otherwise a command would act on the cell pressed before the keys moved away from it.
    ClickedCol = Col();
    ClickedRow = Row();
    // A key move counts as a press on a data cell, so both fixed-cell flags are cleared.
    ClickInFixedCols = ClickInFixedRows = false;
    InvalidateGrid();
}

grids::CellPaintOptions TBookingGrid::PaintOptions() const {
    // BoldClient, ShowDescription and ClickedCell keep their defaults here; only the colours and
    // the grid are taken.
    grids::CellPaintOptions options;
    options.TextColor = TextColor;
    options.ReminderColor = ReminderColor;
    options.BookingColor = BookingColor;
    options.Grid = this;
    return options;
}

void TBookingGrid::DrawHeaderCell(const TRect& rect, const QString& text) {
    TCanvas& canvas = Canvas();
    canvas.Brush().Style = bsSolid;
    canvas.Brush().Color = clBtnFace;
    canvas.FillRect(rect);
    // The button text of the desktop's palette reads on its button face, light or dark.
    canvas.Font().SetColor(clBtnText);
    canvas.Pen().Color = clBtnText;
    // The text is written on a clear brush so the face shows around it, indented one font size,
    // and the brush then goes back to solid.
    canvas.Brush().Style = bsClear;
    canvas.TextRect(rect, rect.Left + Font().Size(), rect.Top + 1, text);
    canvas.Brush().Style = bsSolid;
}

void TBookingGrid::FinishCell(int col, int row, const TRect& rect, TGridDrawState state) {
    TCanvas& canvas = Canvas();
    // The button is drawn before OnDrawCell, so a handler paints over it; the focus rectangle
    // comes last, over both.
    if (GetMoreButton(col, row)) DrawEllipsisButton(canvas, MoreButtonRect(col, row));
    ui::Fire(OnDrawCell, this, col, row, rect, state);
    if (state.Contains(gdFocused)) canvas.DrawFocusRect(rect);
}

void TBookingGrid::ShowRolloverHint(int x, int y, const QString& text) {
    SetHint(text);
    ActivateHintAt(x, y);
}

QString TBookingGrid::BookingHint(const TBookingCell& cell, const QString& timeFormat, bool compact) {
    // A continuation cell names the booking by its head cell's last client.
    const auto client = [&cell](int i) {
        // For index 0 of a cell with a head cell, the head's last client names the booking.
        if (i == 0 && cell.HeadCell && cell.HeadCell->Clients.Count() > 0)
            return cell.HeadCell->Clients[cell.HeadCell->Clients.Count() - 1];
        return i < cell.Clients.Count() ? cell.Clients[i] : QString();
    };
    // With fewer than two clients, the hint is the client alone when there is no booking,
    // otherwise the client with the span on a second line, compact when asked.
    if (cell.Clients.Count() < 2) {
        if (cell.Count() == 0) return client(0);
        return client(0) + QLatin1Char('\n') +
               FormatBookingSpan(timeFormat, compact, cell.StartTimes.GetItem(0), cell.EndTimes.GetItem(0));
    }
    QStringList lines;
    // With several bookings, each gets a line of the form "n: client - span", numbered from 1 and
    // using the full span format.
    for (int i = 0; i < cell.Count(); ++i)
        lines << QStringLiteral("%1: %2 - %3")
                     .arg(i + 1)
                     .arg(client(i),
                          FormatBookingSpan(timeFormat, false, cell.StartTimes.GetItem(i), cell.EndTimes.GetItem(i)));
    return lines.join(QLatin1Char('\n'));
}

void TBookingGrid::SizeDataColumns(bool autoSize, int columnSize, int leastAutoWidth) {
    if (ColCount() < 2) return;
    const int line = GridLineWidth();
    // With a client width of 500, column 0 at 60, a line of 1 and five columns, each of the four
    // data columns gets (500 - 60 - 2) / 4 = 109, less the line, so 108, unless leastAutoWidth is
    // more. A fixed size also has the line taken off.
    const int w = autoSize ? (ClientWidth() - ColWidths(0) - 2 * line) / (ColCount() - 1) : columnSize;
    const int width = autoSize ? std::max(w - line, leastAutoWidth) : w - line;
    for (int col = 1; col < ColCount(); ++col) SetColWidths(col, width);
}

void TBookingGrid::FillDataCell(const TRect& rect) {
    SetDataCellColours();
    Canvas().FillRect(rect);
}

void TBookingGrid::SetDataCellColours() {
    TCanvas& canvas = Canvas();
    canvas.Brush().Style = bsSolid;
    canvas.Brush().Color = clWindow;
    canvas.Font().SetColor(clWindowText);
}

void TBookingGrid::KeepHeaderCells() {
    // This applies only when there is more than the header column or row, so the grid is never all
    // fixed.
    if (ColCount() > 1 && FixedCols() < 1) SetFixedCols(1);
    if (RowCount() > 1 && FixedRows() < 1) SetFixedRows(1);
}

void TBookingGrid::RememberSelection() {
    // The last selection becomes the previous one before the current selection is taken.
    PreviousSelection = LastSelection;
    LastSelection = Selection();
}

QString TBookingGrid::ResourceHint(const TResourceItem* item) {
    // A null item gives an empty hint.
    if (!item) return {};
    return item->Description.isEmpty() ? item->ResourceName
                                       : item->ResourceName + QLatin1Char('\n') + item->Description;
}
