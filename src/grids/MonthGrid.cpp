// The month grid: the shown dates, the calendar cells, the lines of bookings, their painting and hints.
#include "grids/MonthGrid.h"

#include "data/layout/BookingTimeText.h"
#include "grids/BookingCellPaint.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/FormatSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>

using grids::kYellow;
using grids::SetBold;

namespace {

// True only when the value's milliseconds of the day are zero, i.e. it falls exactly on a day
// boundary; bar ends at such times get no time label and, at the end, reach the line's right edge.
bool IsMidnight(TDateTime value) { return data::MsOfDay(value) == 0; }

// The first cell of an axis whose end (with its line) lies beyond the position, else the last cell.
int CellAlongOrLast(const ui::GridAxis& axis, int position) {
    // Hidden cells and cells whose Start is negative are skipped. With Start 0 and Step 50, cell 0
    // covers positions 0 to 49, so position 50 falls to the next shown cell.
    for (int i = 0; i < axis.Count(); ++i) {
        if (axis.IsHidden(i) || axis.Start(i) < 0) continue;
        if (axis.Start(i) + axis.Step(i) > position) return i;
    }
    // Positions beyond every shown cell land on the last cell; an axis with no cells gives -1.
    return axis.Count() - 1;
}

// The grey of the days of the months before and after, on the info background: halfway between the palette's info
// text and info background, muted but readable on a light desktop and a dark one alike.
TColor OtherMonthText() {
    // Each channel is the integer mean of the two palette colours; for example, text (0,0,0) on
    // ground (255,255,225) gives (127,127,112).
    const QColor text = ui::ToQColor(clInfoText);
    const QColor ground = ui::ToQColor(clInfoBk);
    return RGB((text.red() + ground.red()) / 2, (text.green() + ground.green()) / 2, (text.blue() + ground.blue()) / 2);
}

// CRLF is replaced first so that a Windows line break becomes one space rather than two.
QString OneLine(const QString& text) {
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

}  // namespace

// The number of days from the preceding month that fill the first week row before the 1st, counted
// from the weekday of MonthStart minus one.
int TMonthGridInfo::Lead() const {
    // A zero MonthStart means no month is shown, so there are no leading days.
    if (MonthStart == 0) return 0;
    return FirstDayOfWeek == 7 ? DayOfWeek(MonthStart) - 1 : DayOfTheWeek(MonthStart) - 1;
}

// A zero date resets the layout to an empty month of six week rows. Otherwise WeekRows is the
// rounded-up count of weeks covering the lead plus the month. For example, lead 5 with 31 days
// gives (5+31+6)/7 = 6 rows, and lead 0 with 28 days gives 4.
void TMonthGridInfo::ComputeMonthLayout(TDateTime date) {
    if (date == 0) {
        MonthStart = FirstShownDate = LastShownDate = 0;
        WeekRows = 6;
        DaysInMonth = DaysInPrevMonth = FirstIndexOffset = 0;
        return;
    }
    int year = 0, month = 0, day = 0;
    DecodeDate(date, year, month, day);
    DaysInMonth = DaysInAMonth(year, month);
    // January takes its previous month's length from December of the year before.
    DaysInPrevMonth = month == 1 ? DaysInAMonth(year - 1, 12) : DaysInAMonth(year, month - 1);
    MonthStart = EncodeDate(year, month, 1);
    // Lead reads MonthStart, so MonthStart must be set on the line above first.
    const int lead = Lead();
    FirstShownDate = MonthStart - lead;
    WeekRows = (lead + DaysInMonth + 6) / 7;
    // The last shown date closes the last week row. With 6 rows, it is FirstShownDate + 41.
    LastShownDate = FirstShownDate + WeekRows * 7 - 1;
}

// Only year and month are compared, so any time of day within the shown month counts; with no
// month shown the result is false.
bool TMonthGridInfo::IsInShownMonth(TDateTime date) const {
    if (MonthStart == 0) return false;
    int y1 = 0, m1 = 0, d1 = 0, y2 = 0, m2 = 0, d2 = 0;
    DecodeDate(date, y1, m1, d1);
    DecodeDate(MonthStart, y2, m2, d2);
    return y1 == y2 && m1 == m2;
}

// Recomputes the layout for the new first weekday only when a month is already shown.
void TMonthGridInfo::SetFirstDayOfWeek(int value) {
    FirstDayOfWeek = value;
    if (MonthStart != 0) ComputeMonthLayout(MonthStart);
}

void TMonthGridCellInfo::Clear() {
    monthCells_.clear();
    lines_.assign(1, nullptr);
    Overflow = false;
}

// Indices outside the stored lines give nullptr rather than failing.
TMonthDateBookingCellRow* TMonthGridCellInfo::GetLine(int index) const {
    return index >= 0 && index < LineCount() ? lines_[static_cast<size_t>(index)] : nullptr;
}

// Negative indices are ignored. Larger ones grow the list with null gaps, so lines above the
// highest booking stay empty.
void TMonthGridCellInfo::SetLine(int index, TMonthDateBookingCellRow* row) {
    if (index < 0) return;
    if (index >= LineCount()) lines_.resize(static_cast<size_t>(index) + 1, nullptr);
    lines_[static_cast<size_t>(index)] = row;
}

// Seven columns for the weekdays and seven rows: the weekday-name header plus up to six week rows.
// The three per-cell arrays get the same 7x7 shape.
TMonthGrid::TMonthGrid(QWidget* parent) : TCustomGrid(parent) {
    HeaderRowHeight = DefaultRowHeight();
    SetColCount(7);
    SetRowCount(7);
    SetFixedCols(0);
    SetFixedRows(0);
    SetDefaultDrawing(false);
    SetScrollBars(ssNone);
    texts_.Resize(7, 7);
    otherMonth_.Resize(7, 7);
    moreButtons_.Resize(7, 7);
    SetWeekdayNames();
}

int TMonthGrid::ColumnOfDay(int day) const { return grids::WeekdayIndex(day, FirstDayOfWeek); }

// The English names are passed to rtl::WeekdayText together with the day number. Each result goes
// into header row 0 at the column that ColumnOfDay gives for the current first weekday.
void TMonthGrid::SetWeekdayNames() {
    static const char* const kNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    for (int day = 1; day <= 7; ++day) texts_.Set(ColumnOfDay(day), 0, rtl::WeekdayText(day, kNames[day - 1], true));
}

// Row 0 is left alone, so the weekday names survive a month change.
void TMonthGrid::ClearMonth() {
    for (int col = 0; col < 7; ++col) {
        for (int row = 1; row < 7; ++row) {
            texts_.Set(col, row, QString());
            otherMonth_.Set(col, row, false);
            moreButtons_.Set(col, row, false);
        }
    }
    Info.Reset();
}

// The first weekday is handed to Info before the layout is computed, because the layout's lead
// depends on it. RowCount becomes the week rows plus the header.
void TMonthGrid::ShowMonth(TDateTime date) {
    ClearMonth();
    Info.SetFirstDayOfWeek(FirstDayOfWeek);
    Info.ComputeMonthLayout(date);
    SetRowCount(Info.WeekRows + 1);
    const int lead = Info.Lead();
    for (int k = 0; k < Info.WeekRows * 7; ++k) {
        const int col = k % 7;
        const int row = k / 7 + 1;
        // Cell index k maps to a day number. With lead 2 and a previous month of 30 days, k=0
        // gives -1+30 = 29, k=1 gives 30 and k=2 gives 1. Numbers past DaysInMonth wrap to 1, 2, …
        // of the next month.
        int day = k - lead + 1;
        bool other = false;
        if (day < 1) day += Info.DaysInPrevMonth, other = true;
        else if (day > Info.DaysInMonth) day -= Info.DaysInMonth, other = true;
        texts_.Set(col, row, QString::number(day));
        otherMonth_.Set(col, row, other);
    }
    // Resize spreads the client height over the new row count before repainting.
    Resize();
    InvalidateGrid();
}

void TMonthGrid::SetMoreButton(int col, int row, bool value) { moreButtons_.Set(col, row, value); }

TRect TMonthGrid::MoreButtonRect(int col, int row) const {
    const TRect line = LineRect(col, row, 0);
    const int side = std::max(0, line.Height() - 4);
    return {line.Left + 2, line.Top + 2, line.Left + 2 + side, line.Top + 2 + side};
}

// Booking lines and the day-number line share one height here.
void TMonthGrid::SetLineHeight(int value) {
    FirstLineHeight = value;
    LineHeight = value;
    InvalidateGrid();
}

// The integer count of LineHeight lines that fit in a week row, taking row 1 as typical and
// including the day-number line. For example, 100/18 gives 5; a non-positive LineHeight gives 0.
int TMonthGrid::LinesPerCell() const { return LineHeight > 0 ? RowHeights(1) / LineHeight : 0; }

void TMonthGrid::SetFirstDayOfWeek(int value) {
    FirstDayOfWeek = value;
    Info.SetFirstDayOfWeek(value);
    SetWeekdayNames();
    Resize();
    InvalidateGrid();
}

// Columns are re-laid only when dayVisible_.Set reports true.
void TMonthGrid::SetDayVisible(int day, bool value) {
    if (dayVisible_.Set(day, value)) Resize();
}

void TMonthGrid::SetUse24Hour(bool value) {
    Use24Hour = value;
    TimeFormat = TimeFormatFor(value);
}

// Rollover hints are the grid's only hints, so showing hints follows the flag.
void TMonthGrid::SetShowRollover(bool value) {
    ShowRollover = value;
    SetShowHint(value);
}

// With auto-sized columns all days fit the width, so scrolling back to column 0 keeps none hidden
// to the left.
void TMonthGrid::SetAutoColumnSize(bool value) {
    AutoColumnSize = value;
    if (value) SetLeftCol(0);
    UpdateScrollBarStyle();
    Resize();
}

// A direction gets a scroll bar only when it is not auto-sized.
void TMonthGrid::UpdateScrollBarStyle() {
    if (AutoColumnSize && AutoRowHeight) SetScrollBars(ssNone);
    else if (AutoColumnSize) SetScrollBars(ssVertical);
    else if (AutoRowHeight) SetScrollBars(ssHorizontal);
    else SetScrollBars(ssBoth);
}

// Without a parent widget, only the base resize runs.
void TMonthGrid::Resize() {
    TCustomGrid::Resize();
    if (!parentWidget()) return;
    const int line = GridLineWidth();
    if (AutoColumnSize) {
        const int visible = VisibleDayCount();
        // Visible days share the client width, each less one grid line. For example, 700 px over 7
        // days with a 1 px line gives 99. Days that are not visible, or all days when none is
        // visible, get -1.
        const int width = visible == 0 ? -1 : ClientWidth() / visible - line;
        for (int day = 1; day <= 7; ++day) SetColWidths(ColumnOfDay(day), dayVisible_.Get(day) ? width : -1);
    }
    if (AutoRowHeight && RowCount() > 1) {
        // Week rows share what the header and one grid line leave. For example, (500-1-20)/6-1 =
        // 78 for six weeks; heights below zero become 0.
        const int height = (ClientHeight() - line - HeaderRowHeight) / (RowCount() - 1) - line;
        for (int row = 1; row < RowCount(); ++row) SetRowHeights(row, std::max(0, height));
        SetRowHeights(0, HeaderRowHeight);
    }
}

TRect TMonthGrid::LineRect(int col, int row, int line) const {
    const TRect cell = CellRect(col, row);
    const int left = cell.Left + Margin;
    const int right = left + ColWidths(col) - 2 * Margin;
    if (line == 0) return {left, cell.Top, right, cell.Top + FirstLineHeight};
    const int top = cell.Top + FirstLineHeight + (line - 1) * (LineHeight + LineSpacing);
    return {left, top, right, top + LineHeight};
}

void TMonthGrid::CellAndLineAt(int x, int y, int& col, int& row, int& line) const {
    col = CellAlongOrLast(Horz(), x);
    row = CellAlongOrLast(Vert(), y);
    const int offset = y - std::max(0, Vert().Start(row));
    line = offset < FirstLineHeight || LineHeight <= 0 ? 0 : 1 + (offset - FirstLineHeight) / LineHeight;
}

// The number is right-aligned, leaving half the font size free at the right. For example, right
// edge 100, size 10 and a text 14 wide give x = 81. The clear brush lets the cell background show
// through.
void TMonthGrid::DrawDayNumber(int col, int row, const TRect& line) {
    TCanvas& canvas = Canvas();
    const QString text = texts_.Get(col, row);
    const int x = line.Right - Font().Size() / 2 - canvas.TextWidth(text);
    canvas.Brush().Style = bsClear;
    canvas.TextRect(line, x, line.Top + 1, text);
    canvas.Brush().Style = bsSolid;
}

// The header row is button-faced with the name centred. Body cells of the neighbouring months get
// the info background and the muted grey. OnDrawCell is fired last, so a handler paints over the
// grid's own drawing.
void TMonthGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
    TCanvas& canvas = Canvas();
    canvas.Brush().Style = bsSolid;
    if (row == 0) {
        canvas.Brush().Color = clBtnFace;
        canvas.FillRect(rect);
        canvas.Font().SetColor(clBtnText);
        const QString name = texts_.Get(col, 0);
        canvas.Brush().Style = bsClear;
        canvas.TextRect(rect, rect.Left + (rect.Width() - canvas.TextWidth(name)) / 2,
                        rect.Top + (rect.Height() - canvas.TextHeight(name)) / 2, name);
        canvas.Brush().Style = bsSolid;
    } else {
        const bool other = otherMonth_.Get(col, row);
        canvas.Brush().Color = other ? clInfoBk : clWindow;
        canvas.Font().SetColor(other ? OtherMonthText() : clWindowText);
        canvas.FillRect(rect);
        DrawDayNumber(col, row, LineRect(col, row, 0));
    }
    ui::Fire(OnDrawCell, this, col, row, rect, state);
}

void TMonthGrid::Click() {
    TCustomGrid::Click();
    ui::Fire(OnCellClick, this);
}

// The clicked cell and line are recorded on every press. OnMoreButtonClick fires only for cells
// flagged with a more button and points inside its half-open square.
void TMonthGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomGrid::MouseDown(button, shift, x, y);
    InvalidateGrid();
    CellAndLineAt(x, y, ClickedCol, ClickedRow, ClickedLine);
    if (!GetMoreButton(ClickedCol, ClickedRow)) return;
    const TRect more = MoreButtonRect(ClickedCol, ClickedRow);
    if (x >= more.Left && x < more.Right && y >= more.Top && y < more.Bottom)
        ui::Fire(OnMoreButtonClick, this, ClickedCol, ClickedRow);
}

// Returns early when grids::KeyMovesSelection reports false for the base key handling it was
// given.
void TMonthGrid::KeyDown(Word& key, TShiftState shift) {
    if (!grids::KeyMovesSelection(*this, [&] { TCustomGrid::KeyDown(key, shift); })) return;
    // Otherwise a command would act on the booking line pressed before the keys moved away from it.
    ClickedCol = Col();
    ClickedRow = Row();
    ClickedLine = 0;
    InvalidateGrid();
}

// While dragging with the left button, the selected rows plus one above and below are repainted,
// clamped to the grid, since the line-0 highlight of rows just left or just entered changes.
void TMonthGrid::MouseMove(TShiftState shift, int x, int y) {
    TCustomGrid::MouseMove(shift, x, y);
    if (shift.Contains(ssLeft)) {
        const TGridRect selection = Selection();
        for (int row = std::max(0, selection.Top - 1); row <= std::min(RowCount() - 1, selection.Bottom + 1); ++row)
            InvalidateRow(row);
    }
    if (!ShowRollover) return;
    const TGridRect selection = Selection();
    QString hint;
    // A hint is built only for a one-cell selection; otherwise the hint is set empty.
    if (selection.Left == selection.Right && selection.Top == selection.Bottom) {
        int col = 0, row = 0, line = 0;
        CellAndLineAt(x, y, col, row, line);
        hint = CellLineHint(col, row, line);
    }
    SetHint(hint);
    ActivateHintAt(x, y);
}

// Keeps the last two finished selections, the older one in PreviousSelection.
void TMonthGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomGrid::MouseUp(button, shift, x, y);
    PreviousSelection = LastSelection;
    LastSelection = Selection();
}

// The plain grid has no booking lines, so every hint is empty.
QString TMonthGrid::CellLineHint(int, int, int) const { return {}; }

// One info for each of the 42 body cells of six week rows, stored row by row as (row-1)*7+col.
TTavorinMonthGrid::TTavorinMonthGrid(QWidget* parent) : TMonthGrid(parent) {
    for (int k = 0; k < 6 * 7; ++k) infos_.push_back(std::make_unique<TMonthGridCellInfo>(this));
}

// Only body cells are covered; the header row and anything outside 7 columns by 6 rows give
// nullptr.
TMonthGridCellInfo* TTavorinMonthGrid::GetCellInfo(int col, int row) const {
    if (col < 0 || col > 6 || row < 1 || row > 6) return nullptr;
    return infos_[static_cast<size_t>((row - 1) * 7 + col)].get();
}

// Every cell is emptied first. In print mode the line limit is lifted, so nothing overflows.
void TTavorinMonthGrid::LoadMonthBookings(TResourceDateBookings& bookings) {
    for (auto& info : infos_) info->Clear();
    const int maxLines = PrintMode ? std::numeric_limits<int>::max() : LinesPerCell();
    const int dates = bookings.DateCaptions.Count();
    // The index of the first shown date in the bookings' date list, clamped into the list. For
    // example, a list starting two days before FirstShownDate gives 2.
    const int firstIdx =
        std::clamp(static_cast<int>(std::trunc(Info.FirstShownDate - bookings.FirstDate)), 0, std::max(0, dates - 1));
    const int lastIdx =
        std::clamp(static_cast<int>(std::trunc(Info.LastShownDate - bookings.FirstDate)), 0, std::max(0, dates - 1));
    Info.FirstIndexOffset = firstIdx;
    // The last linear body cell: with 5 weeks RowCount is 6, giving 42-8 = 34, the 35th cell.
    const int lastCell = RowCount() * 7 - 8;
    const auto infoAt = [this](int k) { return GetCellInfo(k % 7, k / 7 + 1); };
    for (int r = 0; dates > 0 && r < bookings.ResourceCount; ++r) {
        const TDateListBookings* list = bookings.GetResourceDates(r);
        for (int j = firstIdx; list && j <= lastIdx; ++j) {
            TMonthDateBookingCell* monthCell = list->GetMonthCell(j);
            if (!monthCell) continue;
            // Date index j maps to cell j-firstIdx, so the list and the grid run in step from the
            // first shown date.
            TMonthGridCellInfo* own = infoAt(j - firstIdx);
            if (!own) continue;
            own->AddMonthCell(monthCell);
            for (int lane = 0; lane < monthCell->GetRowCount(); ++lane) {
                TMonthDateBookingCellRow* row = monthCell->GetRow(lane);
                // A multi-day booking row appears under each of its dates but is placed only at
                // its own first index, so it takes one line across its whole span.
                if (!row || row->FirstIndex != j) continue;
                const int i = std::max(0, row->FirstIndex - Info.FirstIndexOffset);
                // The span in cells, cut at the first and last body cells.
                const int n = std::min(row->LastIndex - Info.FirstIndexOffset, lastCell);
                int line = 1;
                for (; line < maxLines; ++line) {
                    bool free = true;
                    for (int k = i; k <= n && free; ++k) free = infoAt(k)->GetLine(line) == nullptr;
                    if (free) break;
                }
                for (int k = i; k <= n; ++k) {
                    // When no free line fits under maxLines, every cell of the span is flagged
                    // Overflow instead of holding the booking.
                    if (line < maxLines) infoAt(k)->SetLine(line, row);
                    else infoAt(k)->Overflow = true;
                }
            }
        }
    }
    // Overflowing cells get a more button, except in print mode.
    for (int row = 1; row < RowCount(); ++row)
        for (int col = 0; col < 7; ++col) SetMoreButton(col, row, !PrintMode && GetCellInfo(col, row)->Overflow);
    // A clicked line that lost its booking on reload walks down to the nearest line still holding
    // one, or to the day line. Clicks outside the body reset to the day line.
    if (const TMonthGridCellInfo* clicked = GetCellInfo(ClickedCol, ClickedRow)) {
        while (ClickedLine > 0 && !clicked->GetLine(ClickedLine)) --ClickedLine;
    } else {
        ClickedLine = 0;
    }
    InvalidateGrid();
}

// The date of the selection's top-left cell. For example, Top 2 and Left 3 give FirstShownDate +
// 10.
TDateTime TTavorinMonthGrid::GetSelectedDate() const {
    const TGridRect selection = Selection();
    return Info.FirstShownDate + (selection.Top - 1) * 7 + selection.Left;
}

// Dates before the first shown date or below the last week row are ignored. For example,
// FirstShownDate + 9 focuses column 2 of row 2.
void TTavorinMonthGrid::SelectDate(TDateTime date) {
    const int offset = static_cast<int>(std::trunc(date - Info.FirstShownDate));
    if (offset < 0) return;
    const int col = offset % 7;
    const int row = offset / 7 + 1;
    if (row >= RowCount()) return;
    FocusCell(col, row, true);
}

const TMonthDateBookingCellRow* TTavorinMonthGrid::ClickedBooking() const {
    const TMonthGridCellInfo* info = GetCellInfo(ClickedCol, ClickedRow);
    return info && ClickedLine > 0 ? info->GetLine(ClickedLine) : nullptr;
}

// Over the day line, or over the highest stored line of an overflowing cell, the hint lists every
// booking of every month cell in the cell, numbered from 1. Otherwise it describes only the
// booking on that line.
QString TTavorinMonthGrid::CellLineHint(int col, int row, int line) const {
    const TMonthGridCellInfo* info = GetCellInfo(col, row);
    if (!info) return {};
    if (line == 0 || (info->Overflow && info->LineCount() == line + 1)) {
        QStringList lines;
        for (int m = 0; m < info->MonthCellCount(); ++m) {
            const TMonthDateBookingCell* cell = info->GetMonthCell(m);
            for (int lane = 0; lane < cell->GetRowCount(); ++lane) {
                const TMonthDateBookingCellRow* b = cell->GetRow(lane);
                if (!b) continue;
                lines << QStringLiteral("%1: [%2] %3 - %4")
                             .arg(lines.size() + 1)
                             .arg(b->ResourceName, b->Client,
                                  FormatBookingSpan(TimeFormat, false, b->BookingStart, b->BookingEnd));
            }
        }
        return lines.join(QLatin1Char('\n'));
    }
    const TMonthDateBookingCellRow* b = info->GetLine(line);
    if (!b) return {};
    QString hint =
        QStringLiteral("[%1] %2\n%3")
            .arg(b->ResourceName, b->Client, FormatBookingSpan(TimeFormat, false, b->BookingStart, b->BookingEnd));
    if (!b->Description.isEmpty()) hint += QLatin1Char('\n') + b->Description;
    return hint;
}

// Empty unless descriptions are shown and this one has non-blank text. Two spaces set it apart
// from the client, and line breaks become spaces to keep one line.
QString TTavorinMonthGrid::BookingText(const TMonthDateBookingCellRow& booking) const {
    if (!ShowDescription || booking.Description.trimmed().isEmpty()) return {};
    return QStringLiteral("  ") + OneLine(booking.Description);
}

// The base draws the background and day number; the booking lines are then drawn over them.
void TTavorinMonthGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
    TMonthGrid::DrawCell(col, row, rect, state);
    const TMonthGridCellInfo* info = GetCellInfo(col, row);
    if (!info) return;
    TCanvas& canvas = Canvas();
    const TColor brush = canvas.Brush().Color;
    const bool other = IsOtherMonthCell(col, row);
    const TColor background = other ? clInfoBk : clWindow;
    // The cell's linear index, compared with the selection's linear range below.
    const int p = (row - 1) * 7 + col;
    const TMonthDateBookingCellRow* clicked = ClickedBooking();
    const int perCell = LinesPerCell();
    // Print mode draws every stored line, at least as many as fit; on screen only the lines that
    // fit are drawn.
    const int lastLine = PrintMode ? std::max(perCell, info->LineCount()) : perCell;
    const auto moreOn = [&](int line) {
        TRect r = LineRect(col, row, line);
        r.Bottom = std::min(r.Bottom, rect.Bottom);
        canvas.Brush().Color = background;
        canvas.FillRect(r);
        canvas.Font().SetColor(other ? OtherMonthText() : TextColor);
        canvas.Brush().Style = bsClear;
        canvas.TextRect(r, r.Left, r.Top, QStringLiteral("<more>"));
        canvas.Brush().Style = bsSolid;
    };
    // A "<more>" line needs at least one line below the day line to replace.
    const bool overflowShown = info->Overflow && !PrintMode && perCell > 1;
    for (int line = 0; line < lastLine; ++line) {
        if (line == 0) {
            TRect r = LineRect(col, row, 0);
            const TGridRect selection = Selection();
            // The selection as a linear range of cells, so a selection across rows covers the end
            // of one week and the start of the next. For example, column 5 of row 1 to column 1 of
            // row 2 gives cells 5 to 8.
            const int from = (selection.Top - 1) * 7 + selection.Left;
            const int to = (selection.Bottom - 1) * 7 + selection.Right;
            const bool selected = ClickedRow > 0 && ClickedLine == 0 && p >= from && p <= to;
            canvas.Brush().Color = selected ? clHighlight : background;
            canvas.Font().SetColor(selected ? clHighlightText : other ? OtherMonthText() : clWindowText);
            if (selected) {
                // Runs to the cell's edges where the selection goes on into the next or previous cell.
                if (p > from) r.Left = rect.Left;
                // Widened over the grid line so that neighbouring highlighted cells join.
                if (p < to) r.Right = rect.Right + GridLineWidth();
            }
            canvas.FillRect(r);
            DrawDayNumber(col, row, LineRect(col, row, 0));
            if (selected) canvas.DrawFocusRect(r);
            continue;
        }
        // The last line that fits shows "<more>" in place of its booking.
        if (overflowShown && line == perCell - 1) {
            moreOn(line);
            continue;
        }
        if (const TMonthDateBookingCellRow* booking = info->GetLine(line))
            DrawBookingLine(col, row, line, *booking, *info, clicked);
    }
    // The ellipsis button is drawn over the day line last, and the canvas brush colour is restored
    // afterwards.
    if (GetMoreButton(col, row)) DrawEllipsisButton(canvas, MoreButtonRect(col, row));
    canvas.Brush().Color = brush;
}

// The line is clipped to the cell bottom and skipped when nothing of it is left.
void TTavorinMonthGrid::DrawBookingLine(int col, int row, int line, const TMonthDateBookingCellRow& booking,
                                        const TMonthGridCellInfo&, const TMonthDateBookingCellRow* clicked) {
    TCanvas& canvas = Canvas();
    const TRect cell = CellRect(col, row);
    TRect r = LineRect(col, row, line);
    r.Bottom = std::min(r.Bottom, cell.Bottom);
    if (r.Bottom <= r.Top) return;
    // All-day and multi-day bookings are drawn as bars; a selected single-day line instead gets
    // the highlight fill.
    const bool bar = booking.AllDay || booking.FirstIndex != booking.LastIndex;
    const bool selected = &booking == clicked;
    const TColor background = IsOtherMonthCell(col, row) ? clInfoBk : clWindow;
    const TColor text = selected ? clHighlightText : TextColor;
    canvas.Brush().Style = bsSolid;
    canvas.Brush().Color = selected && !bar ? clHighlight : background;
    canvas.FillRect(r);
    canvas.Font().SetColor(text);
    if (bar) {
        // The bar colour by precedence: selection, then staged, then reminder, then the plain
        // booking colour.
        const TColor barColor = selected              ? clHighlight
                                : booking.Staged      ? kYellow
                                : booking.HasReminder ? ReminderColor
                                                      : BookingColor;
        DrawBar(col, row, line, booking, barColor, selected ? text : grids::TextOn(text, barColor));
        return;
    }
    canvas.Brush().Style = bsClear;
    int x = r.Left;
    // The optional start time is written in normal weight, then the client, bold when BoldClient
    // is set, then the description, each placed after the width of the text before it.
    if (ShowStartTime) {
        const QString start = FormatDateTime(TimeFormat, booking.BookingStart) + QLatin1Char(' ');
        SetBold(canvas, false);
        canvas.TextRect(r, x, r.Top, start);
        x += canvas.TextWidth(start);
    }
    SetBold(canvas, BoldClient);
    canvas.TextRect(r, x, r.Top, booking.Client);
    x += canvas.TextWidth(booking.Client);
    SetBold(canvas, false);
    if (const QString description = BookingText(booking); !description.isEmpty())
        canvas.TextRect(r, x, r.Top, description);
    canvas.Brush().Style = bsSolid;
    if (selected) canvas.DrawFocusRect(r);
}

// Maps the cell to the booking's date index. The piece is empty off the booking's span or in a
// hidden column; otherwise it spans the full cell plus its grid line.
TRect TTavorinMonthGrid::BarPiece(int col, int row, int line, const TMonthDateBookingCellRow& booking) {
    const int day = (row - 1) * 7 + col + Info.FirstIndexOffset;
    if (day < booking.FirstIndex || day > booking.LastIndex || Horz().IsHidden(col)) return {};
    TCanvas& canvas = Canvas();
    const TRect cell = CellRect(col, row);
    TRect r = LineRect(col, row, line);
    r.Bottom = std::min(r.Bottom, cell.Bottom);
    const int width = r.Width();
    TRect piece{cell.Left, r.Top, cell.Right + GridLineWidth(), r.Bottom};
    // Times are measured in the small font the bar uses for them, and the grid font is restored
    // before returning.
    canvas.Font().SetName(QStringLiteral("Arial"));
    canvas.Font().SetSize(6);
    SetBold(canvas, false);
    if (day == booking.FirstIndex && !booking.StartsBefore) {
        // On the true first day the bar starts at the start time's fraction of the line width,
        // e.g. 0.5 of 100 px is 50 px in.
        piece.Left = r.Left + static_cast<int>(grids::DayFraction(booking.BookingStart) * width);
        // Moved left so that the start time fits.
        if (!IsMidnight(booking.BookingStart)) {
            const int startWidth = canvas.TextWidth(FormatDateTime(TimeFormat, booking.BookingStart));
            // Kept between r.Left and r.Right minus the start label's width. For example, right
            // 200 with a label 30 wide moves 190 back to 170.
            piece.Left = std::max(r.Left, std::min(piece.Left, r.Right - startWidth));
        }
    }
    if (day == booking.LastIndex && !booking.EndsAfter) {
        // A midnight end fills the last day. Otherwise the end sits at its fraction of the width,
        // at least one end-label width past the start and never beyond the line.
        if (IsMidnight(booking.BookingEnd)) {
            piece.Right = r.Right;
        } else {
            const int endWidth = canvas.TextWidth(FormatDateTime(TimeFormat, booking.BookingEnd));
            piece.Right =
                std::min(r.Right, std::max(r.Left + static_cast<int>(grids::DayFraction(booking.BookingEnd) * width),
                                           piece.Left + endWidth));
        }
    }
    canvas.Font().Assign(Font());
    return piece;
}

// Draws this cell's piece, then writes the client once, centred over the whole run of the bar in
// this week row.
void TTavorinMonthGrid::DrawBar(int col, int row, int lineIndex, const TMonthDateBookingCellRow& booking,
                                TColor barColor, TColor textColor) {
    TCanvas& canvas = Canvas();
    const TRect piece = BarPiece(col, row, lineIndex, booking);
    if (piece.Width() <= 0) return;
    const int day = (row - 1) * 7 + col + Info.FirstIndexOffset;
    const bool first = day == booking.FirstIndex && !booking.StartsBefore;
    const bool last = day == booking.LastIndex && !booking.EndsAfter;
    canvas.Brush().Style = bsSolid;
    canvas.Brush().Color = barColor;
    canvas.FillRect(piece);
    canvas.Brush().Color = clBlack;
    // Black edges at top and bottom; side edges only at the booking's true first and last day, so
    // the pieces read as one bar.
    canvas.FillRect({piece.Left, piece.Top, piece.Right, piece.Top + 1});
    canvas.FillRect({piece.Left, piece.Bottom - 1, piece.Right, piece.Bottom});
    if (first) canvas.FillRect({piece.Left, piece.Top, piece.Left + 1, piece.Bottom});
    if (last) canvas.FillRect({piece.Right - 1, piece.Top, piece.Right, piece.Bottom});

    // The pieces of this week row, for the client written once over them.
    const int rowFirstDay = (row - 1) * 7 + Info.FirstIndexOffset;
    int partLeft = piece.Left;
    int partRight = piece.Right;
    // The union of this row's pieces for the booking gives the extent its text is centred over.
    for (int c = 0; c < 7; ++c) {
        if (rowFirstDay + c < booking.FirstIndex || rowFirstDay + c > booking.LastIndex) continue;
        const TRect other = BarPiece(c, row, lineIndex, booking);
        if (other.Width() <= 0) continue;
        partLeft = std::min(partLeft, other.Left);
        partRight = std::max(partRight, other.Right);
    }
    canvas.Font().SetColor(textColor);
    canvas.Brush().Style = bsClear;
    int textLeft = partLeft + 2;
    int textRight = partRight - 2;
    canvas.Font().SetName(QStringLiteral("Arial"));
    canvas.Font().SetSize(6);
    SetBold(canvas, false);
    const int firstInRow = std::max(booking.FirstIndex, rowFirstDay);
    const int lastInRow = std::min(booking.LastIndex, rowFirstDay + 6);
    // Start and end labels go inside the first and last pieces only. Their widths are still
    // reserved whenever those days fall in this row, so the centred text never runs over them.
    if (firstInRow == booking.FirstIndex && !booking.StartsBefore && !IsMidnight(booking.BookingStart)) {
        const QString start = FormatDateTime(TimeFormat, booking.BookingStart);
        if (first) canvas.TextRect(piece, piece.Left + 2, piece.Top + 1, start);
        textLeft += canvas.TextWidth(start) + 2;
    }
    if (lastInRow == booking.LastIndex && !booking.EndsAfter && !IsMidnight(booking.BookingEnd)) {
        const QString end = FormatDateTime(TimeFormat, booking.BookingEnd);
        const int endWidth = canvas.TextWidth(end);
        if (last) canvas.TextRect(piece, piece.Right - 2 - endWidth, piece.Top + 1, end);
        textRight -= endWidth + 2;
    }
    canvas.Font().Assign(Font());
    canvas.Font().SetColor(textColor);
    SetBold(canvas, BoldClient);
    const int clientWidth = canvas.TextWidth(booking.Client);
    SetBold(canvas, false);
    const QString description = BookingText(booking);
    const int total = clientWidth + canvas.TextWidth(description);
    // Centred but never left of the text area. For example, a run from 10 to 310 with text 100
    // wide starts at 110.
    const int x = std::max(textLeft, (partLeft + partRight) / 2 - total / 2);
    // Every piece writes the same text at the same place, clipped to itself: the row shows it once.
    const TRect clip{std::max(piece.Left, textLeft), piece.Top, std::min(piece.Right, std::max(textLeft, textRight)),
                     piece.Bottom};
    // Nothing is written when this piece lies wholly within the reserved time labels.
    if (clip.Width() > 0) {
        SetBold(canvas, BoldClient);
        canvas.TextRect(clip, x, piece.Top, booking.Client);
        SetBold(canvas, false);
        if (!description.isEmpty()) canvas.TextRect(clip, x + clientWidth, piece.Top, description);
    }
    canvas.Brush().Style = bsSolid;
}
