// TwwCustomDBGrid's paint cycle around the cells: the backgrounds (alternating rows, the background picture),
// the pad area, every grid line in its style and colours, title buttons and group headers, the area below
// the records and the focus frame.
#include "controls/edit/WwDrawing.h"
#include "controls/grid/WwDBGrid.h"
#include "controls/grid/WwSelectedList.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Canvas.h"

namespace {

// Lines run from the first point up to, not including, the second, as the framework's two-point polylines.
void DrawHLine(TCanvas& canvas, int x0, int x1, int y, TColor color) {
    // An empty or reversed span, such as x0 = 10 with x1 = 10, draws nothing, so callers can pass
    // spans that shrink to zero without a guard of their own.
    if (x1 <= x0) return;
    canvas.Pen().Color = color;
    canvas.Pen().Width = 1;
    canvas.MoveTo(x0, y);
    canvas.LineTo(x1, y);
}

// Like DrawHLine, this sets the canvas pen's colour and width and does not restore them, which is
// why DrawGridLines saves the pen first and puts it back at the end.
void DrawVLine(TCanvas& canvas, int x, int y0, int y1, TColor color) {
    if (y1 <= y0) return;
    canvas.Pen().Color = color;
    canvas.Pen().Width = 1;
    canvas.MoveTo(x, y0);
    canvas.LineTo(x, y1);
}

// Fills with a colour and leaves the brush as it was; clNone fills with the brush.
void Fill(TCanvas& canvas, const TRect& rect, TColor color) {
    // Only the brush colour is restored afterwards; the brush style stays solid.
    const TColor before = canvas.Brush().Color;
    if (color != clNone) canvas.Brush().Color = color;
    canvas.Brush().Style = bsSolid;
    canvas.FillRect(rect);
    canvas.Brush().Color = before;
}

}  // namespace

// ---- backgrounds

bool TwwCustomDBGrid::IsAlternateRow(int dataRow, TwwAlternatingRowRegion region) const {
    // The stripes stay with the records: the parity flag follows the first record's parity.
    return PaintOptions.AlternatingRowColor() != clNone && PaintOptions.AlternatingRowRegions().Contains(region) &&
           dataRow >= 0 && ((dataRow % 2) != 0) != alternatingParity_;
}

// A row image, when there is one, takes precedence over the alternating colour.
void TwwCustomDBGrid::PaintAlternatingBackground(const TRect& rect) {
    if (const TwwBitmap* image = PaintOptions.AlternatingRowImage())
        TwwGridPaintOptions::CopyRect(GetPaintCanvas(), rect, *image);
    else Fill(GetPaintCanvas(), rect, PaintOptions.AlternatingRowColor());
}

// The first matching case paints: the alternating stripe, then the background picture copy when it
// fills data cells, then a plain fill. With an OnBeforePaint handler set, the plain fill is
// skipped.
void TwwCustomDBGrid::PaintDataBackground(const TRect& rect, int dataRow, TColor color) {
    const bool alternate = IsAlternateRow(dataRow, arrDataColumns);
    // Without row lines, and with the bottom data line not hidden, the area grows one pixel down,
    // so the pixel row where a row line would sit gets the same background.
    const bool lower = !options_.Contains(dgRowLines) && !options_.Contains(dgHideBottomDataLine);
    if (alternate) {
        TRect r = rect;
        // The stripe reaches one pixel left over the column-line pixel unless column lines are
        // disabled for the fixed part.
        if (!options_.Contains(dgColLinesDisableFixed)) --r.Left;
        if (lower) ++r.Bottom;
        PaintAlternatingBackground(r);
    } else if (PaintOptions.FillsDataCells()) {
        TRect r = rect;
        if (lower) ++r.Bottom;
        TwwGridPaintOptions::CopyRect(GetPaintCanvas(), r, *PaintOptions.BackgroundCopy());
    } else if (!OnBeforePaint) {
        Fill(GetPaintCanvas(), rect, color);
    }
}

// Stripes win over the fixed-column image, and the image wins over the plain colour.
void TwwCustomDBGrid::PaintFixedBackground(const TRect& rect, int dataRow, TColor color) {
    if (IsAlternateRow(dataRow, arrFixedColumns)) PaintAlternatingBackground(rect);
    else if (const TwwBitmap* image = PaintOptions.FixedColumnImage())
        TwwGridPaintOptions::CopyRect(GetPaintCanvas(), rect, *image);
    else Fill(GetPaintCanvas(), rect, color);
}

// icYellow gives a yellow indicator icon; every other value gives black.
void TwwCustomDBGrid::SetIndicatorColor(TIndicatorColorType value) {
    indicatorColor_ = value;
    SetIndicatorIconColor(value == icYellow ? clYellow : clBlack);
}

// ---- geometry

QString TwwCustomDBGrid::ColumnGroupName(int dataCol) const {
    // There are no group names while the grid uses the TFields list, and none for an index outside
    // the Selected list.
    if (useTFields_ || dataCol < 0 || dataCol >= selected_.Count()) return {};
    return controls::SelectedLinePart(selected_.Strings(dataCol), controls::SelectedPart::Group);
}

// The rectangle is rebuilt from ColWidths, and for data rows from the default row height, so it
// can be larger than the part of the cell that CellRect reports.
void TwwCustomDBGrid::GetCellRect(int col, int row, TRect& rect) const {
    rect = CellRect(col, row);
    // An empty rectangle from CellRect comes back unchanged; callers such as DrawFocusFrame test
    // Width() > 0 to skip such cells.
    if (rect.Width() == 0 && rect.Height() == 0) return;
    rect.Right = rect.Left + ColWidths(col);
    // Title and other non-data rows keep the height CellRect gave them.
    if (DataRowOf(row) >= 0) rect.Bottom = rect.Top + DefaultRowHeight();
}

// A column that belongs to a group has its own title only in the lower half; a 40-pixel title row
// starts that title 20 pixels lower.
void TwwCustomDBGrid::GetTitleCellRect(int col, int row, TRect& rect) const {
    GetCellRect(col, row, rect);
    rect.Right = rect.Left + ColWidths(col);
    if (!ColumnGroupName(DataColumnOf(col)).isEmpty()) rect.Top += rect.Height() / 2;
}

// firstCol and lastCol return the grid columns that share the group. An ungrouped column returns
// early, with its whole cell rectangle and first = last = col.
void TwwCustomDBGrid::GetGroupHeaderRect(int col, TRect& rect, bool visibleOnly, int& firstCol, int& lastCol) const {
    firstCol = lastCol = col;
    GetCellRect(col, 0, rect);
    const QString group = ColumnGroupName(DataColumnOf(col));
    if (group.isEmpty()) return;
    // visibleOnly limits the walk to scrolled-in columns right of the fixed ones; otherwise the
    // walk runs from the first data column after the indicator to the last column.
    const int lowest = visibleOnly ? std::max(LeftCol(), FixedCols()) : indicatorOffset_;
    const int highest = visibleOnly ? std::min(LeftCol() + VisibleColCount(), ColCount() - 1) : ColCount() - 1;
    while (firstCol - 1 >= lowest && ColumnGroupName(DataColumnOf(firstCol - 1)) == group) --firstCol;
    while (lastCol + 1 <= highest && ColumnGroupName(DataColumnOf(lastCol + 1)) == group) ++lastCol;
    // Scrolled-out columns count with their widths and lines, so the header may start left of the cells.
    const int line = Horz().LineWidth();
    // The edges are summed outward from the clicked column. With widths 40 and 60 for columns 3
    // and 4, a line width of 1 and col = 5, left ends at rect.Left − 61 − 41.
    int left = rect.Left;
    for (int c = col - 1; c >= firstCol; --c) left -= ColWidths(c) + line;
    int right = rect.Left + ColWidths(col);
    for (int c = col + 1; c <= lastCol; ++c) right += line + ColWidths(c);
    // The header covers the upper half of the title row.
    rect = {left, rect.Top, right, rect.Top + rect.Height() / 2};
}

// The result is one pixel past the last visible row's bottom. For example, a last row starting at
// 200 with height 20 gives 221. When no rows are visible, the fixed boundary is returned.
int TwwCustomDBGrid::GetDataBottom() const {
    const int first = std::max(TopRow(), FixedRows());
    const int last = first + VisibleRowCount() - 1;
    if (last < first) return Vert().FixedBoundary();
    return Vert().Start(last) + RowHeights(last) + 1;
}

int TwwCustomDBGrid::TitleBottom() const {
    // Without titles, the result is the fixed boundary's last pixel, or 0 when there are no fixed
    // rows.
    if (!options_.Contains(dgTitles)) return Vert().FixedBoundary() == 0 ? 0 : Vert().FixedBoundary() - 1;
    return RowHeights(0);
}

// A light grid makes the glsDynamic line style draw single lines.
bool TwwCustomDBGrid::LightGrid() const { return ColorToRGB(Color()) == 0xFFFFFF || PaintOptions.FillsDataCells(); }

// A pressed group header makes every group header of the same group report as pressed, but no
// column title. A plain title press matches only its own column's title.
bool TwwCustomDBGrid::IsTitlePressed(int col, bool groupHeader) const {
    if (!TitleButtons || pressedTitle_.X < 0) return false;
    if (pressedGroupHeader_) {
        if (!groupHeader) return false;
        const QString group = ColumnGroupName(DataColumnOf(pressedTitle_.X));
        return !group.isEmpty() && group == ColumnGroupName(DataColumnOf(col));
    }
    return col == pressedTitle_.X && !groupHeader;
}

// ---- the paint cycle

void TwwCustomDBGrid::Paint(const TRect& area) {
    TCanvas& canvas = GetPaintCanvas();
    // A picture that was taken away must take its images with it, so a build also runs while any is left.
    if (PaintOptions.ImagesStale && (PaintOptions.BackgroundBitmap().Width() > 0 || PaintOptions.BackgroundCopy()))
        PaintOptions.BuildImages(false);
    canvas.Brush().Style = bsSolid;
    // The whole invalid area gets its base background first, and everything after this paints over
    // it.
    if (PaintOptions.FillsDataCells()) PaintDataBackground(area, -1, clNone);
    else Fill(canvas, area, Color());
    const TRect client{0, 0, ClientWidth(), ClientHeight()};
    // With no active data link, the whole client area takes the fixed look, and then the area from
    // the first scrollable data cell to the bottom-right corner takes the data look.
    if (!DataLinkActive()) {
        PaintFixedBackground(client, -1, TitleColor);
        TRect first;
        GetCellRect(std::max(LeftCol(), FixedCols()), titleRows_, first);
        PaintDataBackground({first.Left, first.Top, client.Right, client.Bottom}, -1, Color());
    } else {
        // The lines between fixed cells are drawn over the fixed colour.
        Fill(canvas, {0, 0, std::min(Horz().GridEnd(), client.Right), std::min(Vert().FixedBoundary(), client.Bottom)},
             TitleColor);
        // The fixed columns' strip is coloured down to the last visible row, not to the bottom of
        // the client area.
        Fill(canvas, {0, 0, std::min(Horz().FixedBoundary(), client.Right), GetDataBottom()}, TitleColor);
    }
    // The handler runs after the backgrounds and before the cells. The later steps follow a fixed
    // order: lines over cells, then the focus frame last so nothing covers it.
    if (OnBeforePaint) OnBeforePaint(&Widget());
    PaintCells(canvas, area);
    PaintPadArea();
    DrawGridLines();
    DrawFocusFrame();
}

void TwwCustomDBGrid::DrawFocusFrame() {
    // No frame is drawn while designing, while unfocused or without data. Nor is one drawn when
    // the editor is always shown, with row select, or when the current column's control is
    // visible.
    if (designing_ || !Focused() || !DataLinkActive()) return;
    if (options_.Contains(dgAlwaysShowEditor) || options_.Contains(dgRowSelect)) return;
    const int col = Col();
    if (col < static_cast<int>(colInfo_.size()) && colInfo_[col].Control && colInfo_[col].Control->Widget().isVisible())
        return;
    // A fixed data column that is editable gets the frame even though it is never scrolled in.
    const bool scrolledIn = col >= LeftCol() && col < LeftCol() + VisibleColCount();
    const bool fixedData = col < FixedCols() && DataColumnOf(col) >= 0 && options_.Contains(dgFixedEditable);
    if (!scrolledIn && !fixedData) return;
    TRect rect;
    GetCellRect(col, Row(), rect);
    if (rect.Width() > 0) DrawCellFocusFrame(GetPaintCanvas(), rect);
}

void TwwCustomDBGrid::PaintPadArea() {
    const int last = ColCount() - 1;
    // Only a last column shown whole leaves a pad to its right.
    if (last < LeftCol() || last >= LeftCol() + VisibleColCount()) return;
    const bool colLines = options_.Contains(dgColLines);
    // The pad starts right after the last column and its line. For example, a column starting at
    // 300 with width 80 and column lines on puts the pad at 381.
    const int left = Horz().Start(last) + ColWidths(last) + (colLines ? 1 : 0);
    const int width = ClientWidth();
    const int height = ClientHeight();
    if (left >= width) return;
    TCanvas& canvas = GetPaintCanvas();
    const bool fills = PaintOptions.FillsDataCells();
    if (PadColumnStyle == pcsPadHeaderAndData) {
        // With all lines hidden, the pad starts one pixel further left so it also covers the pixel
        // where the border line would have been.
        PaintFixedBackground({HideAllLines ? left - 1 : left, 0, width, height}, -1, TitleColor);
        if (!HideAllLines) DrawVLine(canvas, left, 0, height, LineColors.HighlightColor);
        return;
    }
    if (PadColumnStyle == pcsPadHeader && options_.Contains(dgTitles)) {
        // The title part of the pad includes the horizontal title line's pixel when that line is
        // drawn.
        const int titleBottom = RowHeights(0) + (HorzLinesVisible() && !HideAllLines ? 1 : 0);
        PaintFixedBackground({HideAllLines ? left - 1 : left, 0, width, titleBottom}, -1, TitleColor);
        if (fills) PaintDataBackground({left, titleBottom, width, height}, -1, Color());
    } else if (fills) {
        PaintDataBackground({left, 0, width, height}, -1, Color());
    }
    if (colLines && !HideAllLines)
        DrawVLine(canvas, left, 0, std::min(Vert().GridEnd() + 1, height), LineColors.HighlightColor);
}

// ---- lines

void TwwCustomDBGrid::DrawGridLines() {
    TCanvas& canvas = GetPaintCanvas();
    // A copy of the pen, restored on the last line, because the line helpers leave the colour and
    // width changed.
    const TPen pen = canvas.Pen();
    const bool active = DataLinkActive();
    if (!HideAllLines) {
        const bool light = LightGrid();
        // The single style uses one DataColor line. The double style uses a shadow line with a
        // highlight line one pixel to its right.
        const bool single = LineStyle == glsSingle || (LineStyle == glsDynamic && light);
        const int top = options_.Contains(dgTitles) ? TitleBottom() : 0;
        const int dataBottom = GetDataBottom();
        // 1. the scrollable columns' lines
        if (options_.Contains(dgColLines) && active) {
            // The loop allows one column past the visible count, so a partly shown last column
            // still gets its right edge. The loop stops once an edge lies beyond the client width.
            for (int col = LeftCol(); col < ColCount() && col <= LeftCol() + VisibleColCount(); ++col) {
                if (Horz().IsHidden(col)) continue;
                const int x = Horz().Start(col) + ColWidths(col);
                if (single) {
                    DrawVLine(canvas, x, top, dataBottom + 1, LineColors.DataColor);
                } else {
                    DrawVLine(canvas, x, top, dataBottom + 1, LineColors.ShadowColor);
                    DrawVLine(canvas, x + 1, top, dataBottom + 1, LineColors.HighlightColor);
                }
                if (x >= ClientWidth()) break;
            }
        }
        // 2. the current cell's bottom edge
        if (active && options_.Contains(dgRowLines) && !options_.Contains(dgRowSelect)) {
            TRect cell;
            GetCellRect(Col(), Row(), cell);
            // Under glsDynamic, the DarkLines flag on the current column chooses the DataColor
            // line instead of the shadow line.
            const bool dark = Col() < static_cast<int>(colInfo_.size()) && colInfo_[Col()].DarkLines;
            if (cell.Width() > 0)
                DrawHLine(canvas, cell.Left, cell.Right, cell.Top + RowHeights(Row()),
                          LineStyle == glsSingle || (LineStyle == glsDynamic && dark) ? LineColors.DataColor
                                                                                      : LineColors.ShadowColor);
        }
        if (active && FixedCols() > 0) DrawFixedColumnLines();
        if (options_.Contains(dgTitles) && !ThemedTitles()) DrawTitleLines();
    }
    // The pressed title and the area below the records are drawn even when all lines are hidden.
    if (active) {
        DrawPressedTitle();
        if (PadColumnStyle == pcsPadHeaderAndData || PaintOptions.FillsDataCells()) CloseAreaBelowRecords();
    }
    canvas.Pen() = pen;
}

void TwwCustomDBGrid::DrawFixedColumnLines() {
    TCanvas& canvas = GetPaintCanvas();
    const int fixedRight = Horz().FixedBoundary();
    // Rows are counted from TopRow, limited to what the data link holds plus the leading offset,
    // and never more than the visible rows.
    const int shownRecords = std::min(dataLink_->RecordCount() + firstRecordOffset_, VisibleRowCount());
    if (!ThemedTitles() && (!options_.Contains(dgRowLinesDisableFixed) || options_.Contains(dgTitles))) {
        for (int i = 0; i < shownRecords; ++i) {
            const int row = TopRow() + i;
            const int y = Vert().Start(row) + RowHeights(row);
            // With row lines disabled for the fixed part, only the last shown record gets a line,
            // and it spans the whole client width.
            const int lineRight = options_.Contains(dgRowLinesDisableFixed) ? ClientWidth() : fixedRight;
            if (options_.Contains(dgRowLinesDisableFixed) && i != shownRecords - 1) continue;
            if (!options_.Contains(dgHideBottomDataLine)) DrawHLine(canvas, 0, lineRight, y, LineColors.FixedColor);
            // The highlight below a record is left out after the last record unless the pad is
            // painted as header and data.
            if (i < shownRecords - 1 || PadColumnStyle == pcsPadHeaderAndData)
                DrawHLine(canvas, 0, lineRight, y + 1, LineColors.HighlightColor);
        }
    }
    if (options_.Contains(dgColLinesDisableFixed)) return;
    const int top = options_.Contains(dgTitles) ? TitleBottom() : 0;
    // With row lines on, the fixed column lines stop one pixel higher, above the row line's pixel.
    const int bottom = GetDataBottom() - (options_.Contains(dgRowLines) ? 1 : 0);
    for (int col = 0; col < FixedCols(); ++col) {
        // Without column lines, the edge moves one pixel left into the column itself.
        const int x = Horz().Start(col) + ColWidths(col) - (options_.Contains(dgColLines) ? 0 : 1);
        DrawVLine(canvas, x, top, bottom, LineColors.FixedColor);
        DrawVLine(canvas, x + 1, top, bottom, LineColors.HighlightColor);
    }
    if (options_.Contains(dgIndicator)) DrawVLine(canvas, 0, 0, bottom, LineColors.HighlightColor);
}

void TwwCustomDBGrid::DrawTitleLines() {
    TCanvas& canvas = GetPaintCanvas();
    // Without visible horizontal lines, the title's bottom line moves up one pixel.
    const int y = TitleBottom() - (HorzLinesVisible() ? 0 : 1);
    const int half = RowHeights(0) / 2;
    const bool colLines = options_.Contains(dgColLines);
    std::vector<int> cols;
    // Fixed columns come first, then each scrollable column whose left edge lies inside the client
    // area.
    for (int col = 0; col < FixedCols(); ++col) cols.push_back(col);
    for (int col = LeftCol(); col < ColCount() && Horz().Start(col) >= 0 && Horz().Start(col) < ClientWidth(); ++col)
        cols.push_back(col);
    int lastRight = 0;
    for (int col : cols) {
        if (Horz().IsHidden(col)) continue;
        const int x0 = Horz().Start(col);
        const int x1 = x0 + ColWidths(col) - (colLines ? 0 : 1);
        lastRight = x1;
        const int dataCol = DataColumnOf(col);
        const QString group = ColumnGroupName(dataCol);
        // These two flags say whether the neighbouring data column belongs to the same group. They
        // decide whether edges start below the shared header and whether the header lines bridge
        // into the next cell.
        const bool continuesLeft = !group.isEmpty() && col > FixedCols() && ColumnGroupName(dataCol - 1) == group;
        const bool continuesRight = !group.isEmpty() && col + 1 < ColCount() && ColumnGroupName(dataCol + 1) == group;
        DrawHLine(canvas, x0, x1 + 1, 0, LineColors.HighlightColor);
        // Inside a group, the left edge starts below the shared header, so no line crosses the
        // header.
        DrawVLine(canvas, x0, continuesLeft ? half + 1 : 0, y, LineColors.HighlightColor);
        if (!group.isEmpty()) {
            // The header's bottom edge, a highlight over a fixed-colour line, runs one pixel
            // further when the group continues, joining the next column's segment.
            DrawHLine(canvas, x0, x1 + (continuesRight ? 1 : 0), half, LineColors.HighlightColor);
            DrawHLine(canvas, x0, x1 + (continuesRight ? 1 : 0), half - 1, LineColors.FixedColor);
        }
        DrawVLine(canvas, x1, continuesRight ? half + 1 : 0, y + 1, LineColors.FixedColor);
        DrawHLine(canvas, x0 - 1, x1 + 1, y, LineColors.FixedColor);
        // Title buttons look raised: a shadow inside the right edge and above the bottom line.
        if (TitleButtons && !IsTitlePressed(col, false) && dataCol >= 0) {
            DrawVLine(canvas, x1 - 1, continuesRight ? half + 1 : 1, y, LineColors.ShadowColor);
            DrawHLine(canvas, x0 + 1, x1, y - 1, LineColors.ShadowColor);
        }
    }
    // These pad styles, and a picture filling the data cells, continue the top highlight across
    // the pad. The pcsPadHeader style also continues the title's bottom line.
    if (PadColumnStyle == pcsPadHeader || PadColumnStyle == pcsPadHeaderAndData || PaintOptions.FillsDataCells())
        DrawHLine(canvas, lastRight, ClientWidth(), 0, LineColors.HighlightColor);
    if (PadColumnStyle == pcsPadHeader) DrawHLine(canvas, lastRight, ClientWidth(), y, LineColors.FixedColor);
}

void TwwCustomDBGrid::DrawPressedTitle() {
    // Themed titles draw their own pressed look, so nothing is drawn for them here.
    if (pressedTitle_.X < 0 || !TitleButtons || !options_.Contains(dgTitles) || ThemedTitles()) return;
    TRect rect;
    if (pressedGroupHeader_) {
        int first = 0, last = 0;
        GetGroupHeaderRect(pressedTitle_.X, rect, false, first, last);
        // The group header's bottom pixel belongs to the header's separator lines, so the sunken
        // edges stop above it.
        --rect.Bottom;
    } else {
        GetTitleCellRect(pressedTitle_.X, 0, rect);
    }
    if (!HorzLinesVisible()) rect.Bottom -= 2;
    TCanvas& canvas = GetPaintCanvas();
    // A sunken look: black outer lines at top and left, and a grey inner left line. Only a column
    // title also gets a grey inner bottom line.
    DrawVLine(canvas, rect.Left, rect.Top, rect.Bottom, clBlack);
    DrawHLine(canvas, rect.Left, rect.Right, rect.Top, clBlack);
    DrawVLine(canvas, rect.Left + 1, rect.Top + 1, rect.Bottom, clGray);
    if (!pressedGroupHeader_) DrawHLine(canvas, rect.Left + 1, rect.Right, rect.Bottom - 1, clGray);
}

void TwwCustomDBGrid::CloseAreaBelowRecords() {
    TCanvas& canvas = GetPaintCanvas();
    int y0 = GetDataBottom();
    const int records = dataLink_->RecordCount() + firstRecordOffset_;
    // With fewer records than visible rows, the closing line sits at the row after the last
    // record. For example, TopRow 1 with 3 records starts it at the top of row 4.
    if (records < VisibleRowCount()) y0 = Vert().Start(TopRow() + records);
    // A closing line above or below the client area is not drawn.
    if (y0 < 0 || y0 >= ClientHeight()) return;
    const int fixedRight = Horz().FixedBoundary();
    if (!HideAllLines) {
        // The last record is closed with the fixed colour under the fixed columns and the data
        // line colour across the rest. A highlight then frames the empty area's top and left
        // edges.
        if (!ThemedTitles()) DrawHLine(canvas, 0, fixedRight, y0 - 1, LineColors.FixedColor);
        DrawHLine(canvas, fixedRight, ClientWidth(), y0 - 1,
                  LightGrid() ? LineColors.DataColor : LineColors.ShadowColor);
        DrawVLine(canvas, 0, y0, ClientHeight(), LineColors.HighlightColor);
        DrawHLine(canvas, 0, ClientWidth(), y0, LineColors.HighlightColor);
    }
    // With the header-and-data pad, the empty area below the records takes the fixed look, inside
    // its highlight frame.
    if (PadColumnStyle == pcsPadHeaderAndData)
        PaintFixedBackground({1, y0 + 1, ClientWidth(), ClientHeight()}, -1, TitleColor);
}
