// The day and week grids: rows of time slots, their labels, column widths, loading and painting.
#include "grids/BookingGrid.h"

#include "data/forms/CanvasTextMeasurer.h"
#include "data/layout/BookingTimeText.h"
#include "grids/ResourceEditorHook.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/FormatSettings.h"

#include <cmath>

namespace {

constexpr int kMinutesPerDay = 24 * 60;

const TDateTime kNoon = 0.5;

}  // namespace

TTimeIntervalBookingGrid::TTimeIntervalBookingGrid(QWidget* parent) : TBookingGrid(parent) {
    // Every cell paints its whole ground itself: a header in the button face colour, a data cell in its booking's
    // colour or the window colour. A fill beneath each would only be painted over.
    SetDefaultDrawing(false);
    FillSlotTimes();
}

QString TTimeIntervalBookingGrid::TimeFormat() const { return TimeFormatFor(Use24Hour); }

// Rows 0 and 1 both map to minute 0, and the minutes are capped at 1439 so EncodeTime never sees
// hour 24. With SlotMinutes 30, row 5 gives 120 minutes (2:00), and row 100 gives 2970, capped to
// 23:59.
TDateTime TTimeIntervalBookingGrid::RowToTime(int row) const {
    const int minutes = std::min(std::max(row - 1, 0) * SlotMinutes, kMinutesPerDay - 1);
    return EncodeTime(minutes / 60, minutes % 60, 0, 0);
}

// Holds one entry per grid row, header included, so an index into SlotTimes is a row number.
// Entries 0 and 1 are both StartTime.
void TTimeIntervalBookingGrid::FillSlotTimes() {
    SlotTimes.Clear();
    for (int row = 0; row < RowCount(); ++row) SlotTimes.Add(StartTime + RowToTime(row));
}

void TTimeIntervalBookingGrid::SetSlotMinutes(int minutes) {
    // Only the slot times are rebuilt for the current row count; the row labels stay as they are
    // until RefreshLabels runs.
    SlotMinutes = minutes;
    FillSlotTimes();
}

void TTimeIntervalBookingGrid::SetUse24Hour(bool value) {
    Use24Hour = value;
    // The column width comes before the labels because the width depends on the format's widest
    // sample text.
    SizeTimeColumn();
    RefreshLabels();
}

// Scans up from row 1 to the last row whose slot starts at or before the time. Only the time of
// day counts, not the date. With 30-minute slots from 8:00, 8:45 gives row 2 (8:30). A time before
// the first slot gives row 1, and one after the last slot gives the last row.
int TTimeIntervalBookingGrid::RowOfTime(TDateTime time) const {
    // Half a second of slack: a time read back from the registry may lie a hair before its slot's start.
    const TDateTime at = grids::DayFraction(time) + 0.5 / (24 * 60 * 60);
    const int last = std::min(SlotTimes.Count(), RowCount()) - 1;
    int row = 1;
    while (row < last && grids::DayFraction(SlotTimes.GetItem(row + 1)) <= at) ++row;
    return row;
}

void TTimeIntervalBookingGrid::SizeChanged(int oldColCount, int oldRowCount) {
    TBookingGrid::SizeChanged(oldColCount, oldRowCount);
    // A change in row count changes the slot times, so the labels are rebuilt after them.
    FillSlotTimes();
    RefreshLabels();
}

void TTimeIntervalBookingGrid::TopLeftChanged() {
    TBookingGrid::TopLeftChanged();
    // The top shown row keeps its am/pm, so a scroll changes the labels.
    RefreshLabels();
}

// Labels are rebuilt only when the slot times, the format with its settings, or the top row differ
// from the cached ones. In 12-hour mode, am/pm is cut from every label except the top shown row
// and the first slot at or after noon, so "9:30 am" shows as "9:30".
void TTimeIntervalBookingGrid::RefreshLabels() {
    const QString format = TimeFormat();
    // The settings the format reads at every call, with it.
    const QString made = format + u'|' + FormatSettings.TimeAMString + u'|' + FormatSettings.TimePMString + u'|' +
                         FormatSettings.TimeSeparator;
    // Only rows covered by both SlotTimes and the grid get a label.
    const int last = std::min(SlotTimes.Count(), RowCount()) - 1;
    std::vector<double> times;
    for (int row = 1; row <= last; ++row) times.push_back(SlotTimes.GetItem(row));
    if (times != labels_.times || made != labels_.format || TopRow() != labels_.topRow) {
        QStringList texts;
        for (int row = 1; row <= last; ++row) {
            QString label = FormatDateTime(format, SlotTimes.GetItem(row));
            const bool firstAfterNoon = row > 1 && grids::DayFraction(SlotTimes.GetItem(row)) >= kNoon &&
                                        grids::DayFraction(SlotTimes.GetItem(row - 1)) < kNoon;
            if (!Use24Hour && row != TopRow() && !firstAfterNoon) {
                for (const QString& suffix : {QStringLiteral("am"), QStringLiteral("pm")}) {
                    const int at = label.indexOf(suffix);
                    if (at >= 0) label.remove(at, suffix.size());
                }
                label = label.trimmed();
            }
            texts << label;
        }
        labels_ = {std::move(times), made, TopRow(), std::move(texts)};
    }
    // The texts are written back on every call, cached or not, so they reappear after the cell
    // texts were cleared.
    for (int row = 1; row <= last; ++row) SetText(0, row, labels_.texts[row - 1]);
    // The labels are all the top row changes: the rest of a scroll moves pixels already painted.
    InvalidateCol(0);
}

// Drops the booking cells and more-buttons of all data cells; the header row and the time column
// keep their texts.
void TTimeIntervalBookingGrid::ClearCells() {
    for (int col = 1; col < ColCount(); ++col) {
        for (int row = 1; row < RowCount(); ++row) {
            SetCell(col, row, nullptr);
            SetMoreButton(col, row, false);
        }
    }
}

void TTimeIntervalBookingGrid::SizeTimeColumn() {
    TCanvas& canvas = Canvas();
    // The time column is sized from a sample label plus one font size on each side.
    const QString widest = Use24Hour ? QStringLiteral("02:00") : QStringLiteral("12:00 am");
    SetColWidths(0, canvas.TextWidth(widest) + 2 * Font().Size());
}

void TTimeIntervalBookingGrid::ResizeColumns() { SizeDataColumns(AutoColumnSize, ColumnSize); }

void TTimeIntervalBookingGrid::Resize() {
    TBookingGrid::Resize();
    // Without a parent the grid is not sized.
    if (!parentWidget()) return;
    SizeTimeColumn();
    ResizeColumns();
}

// Copies the day's time range from the container. The slot times are recomputed from StartTime and
// SlotMinutes, and the row count is one more than the slot count for the header row.
void TTimeIntervalBookingGrid::TakeTimes(const TResourceBookings& bookings) {
    FirstDate = bookings.FirstDate;
    StartTime = bookings.StartTime;
    EndTime = bookings.EndTime;
    SlotMinutes = bookings.SlotMinutes;
    SetRowCount(bookings.SlotTimes.Count() + 1);
    FillSlotTimes();
    RefreshLabels();
}

void TTimeIntervalBookingGrid::LayDay(TDayBookings& day, int col) {
    data::CanvasTextMeasurer measurer(Canvas());
    // Texts wrap to the column width less one font size. Day cell k goes to row k+1, and cells
    // past the last row are dropped.
    day.WrapCellTexts(measurer, std::max(0, ColWidths(col) - Font().Size()));
    for (int k = 0; k < day.GetCount() && k + 1 < RowCount(); ++k) SetCell(col, k + 1, day.GetCell(k));
}

// Only sets more-buttons; ClearCells is what resets them.
void TTimeIntervalBookingGrid::SetMoreButtonsOfOverlaps() {
    for (int col = 1; col < ColCount(); ++col)
        for (int row = 1; row < RowCount(); ++row)
            if (const TBookingCell* cell = GetCell(col, row); cell && cell->Overlap) SetMoreButton(col, row, true);
}

grids::CellPaintOptions TTimeIntervalBookingGrid::PaintOptions() const {
    grids::CellPaintOptions options = TBookingGrid::PaintOptions();
    options.BoldClient = BoldClient;
    options.ShowDescription = ShowDescription;
    return options;
}

void TTimeIntervalBookingGrid::DrawColumnHeader(int col, const TRect& rect) { DrawHeaderCell(rect, GetText(col, 0)); }

QString TTimeIntervalBookingGrid::ColumnHeaderHint(int) const { return {}; }

void TTimeIntervalBookingGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
    if (row == 0 && col == 0) {
        DrawHeaderCell(rect, QStringLiteral("Time"));
    } else if (row == 0) {
        DrawColumnHeader(col, rect);
    } else if (col == 0) {
        DrawHeaderCell(rect, GetText(0, row));
    } else {
        // The booking cell's painter fills the cell whole, the window colour where no booking is.
        SetDataCellColours();
        const TGridRect selection = Selection();
        // A data cell shows as selected when it lies in the clicked column and within the
        // selection's rows.
        const bool selected = col == ClickedCol && row >= selection.Top && row <= selection.Bottom;
        DrawBookingCell(Canvas(), Font(), PaintOptions(), col, row, GetCell(col, row), selected, rect);
    }
    FinishCell(col, row, rect, state);
}

void TTimeIntervalBookingGrid::MouseMove(TShiftState shift, int x, int y) {
    TBookingGrid::MouseMove(shift, x, y);
    // While dragging, the rows of the selection and one row on either side are repainted, so a row
    // that has just left the selection loses its highlight. The range never reaches into the
    // header row.
    if (shift.Contains(ssLeft)) {
        const TGridRect selection = Selection();
        const int from = selection.Top > 1 ? selection.Top - 1 : selection.Top;
        const int to = selection.Bottom < RowCount() - 1 ? selection.Bottom + 1 : selection.Bottom;
        for (int row = from; row <= to; ++row) InvalidateRow(row);
    }
    if (!ShowRollover) return;
    const TGridCoord at = CellAtPoint(x, y);
    QString hint;
    // Data cells give their booking's hint, the time column gives none, and column headers give
    // ColumnHeaderHint.
    if (at.Y > 0 && at.Y < RowCount() && at.X >= 0 && at.X < ColCount()) {
        if (at.X > 0) {
            if (const TBookingCell* cell = GetCell(at.X, at.Y)) hint = BookingHint(*cell, TimeFormat(), true);
        }
    } else if (at.Y == 0 && at.X > 0) {
        hint = ColumnHeaderHint(at.X);
    }
    ShowRolloverHint(x, y, hint);
}

void TTimeIntervalBookingGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TBookingGrid::MouseUp(button, shift, x, y);
    RememberSelection();
}

TDayGrid::TDayGrid(QWidget* parent) : TTimeIntervalBookingGrid(parent) { SetColCount(2); }

// One column per resource plus the time column. The second ClearCells clears the cells of the rows
// and columns as they are now sized.
void TDayGrid::LoadDayBookings(TResourceBookings& bookings) {
    ClearCells();
    const int resources = bookings.Resources.GetCount();
    SetColCount(resources + 1);
    for (int i = 0; i < resources; ++i) {
        TResourceItem* item = bookings.Resources.GetItem(i);
        SetText(i + 1, 0, item->ResourceName);
        SetResource(i + 1, 0, item);
    }
    TakeTimes(bookings);
    KeepHeaderCells();
    ClearCells();
    // Headers and times are set even when the container has no resource bookings.
    if (bookings.ResourceCount == 0) return;
    // Columns are sized before laying, because LayDay wraps texts to the column width.
    ResizeColumns();
    for (int i = 0; i < bookings.ResourceCount; ++i) {
        const TDayListBookings* days = bookings.GetResourceDays(i);
        // Only the first day of each resource's list is shown.
        if (days && days->GetCount() > 0) LayDay(*days->GetDay(0), i + 1);
    }
    SetMoreButtonsOfOverlaps();
    InvalidateGrid();
}

QString TDayGrid::ColumnHeaderHint(int col) const { return ResourceHint(GetResource(col, 0)); }

void TDayGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TTimeIntervalBookingGrid::MouseUp(button, shift, x, y);
    const TGridCoord at = CellAtPoint(x, y);
    // Only a header cell past the time column can open the editor.
    if (at.Y != 0 || at.X < 1) return;
    const TResourceItem* item = GetResource(at.X, 0);
    const TRect header = CellRect(at.X, 0);
    // Only well inside the column: a press near an edge may have been meant to size it.
    if (!item || x < header.Left + 6 || x > header.Right - 6) return;
    grids::ShowResourceEditor(item->ResourceId);
}

void TWeekGridInfo::ComputeWeekRange(TDateTime date) {
    // n is the date's 1-based place in its week, which starts on Monday when FirstDayOfWeek is 1
    // and on Sunday otherwise. FirstDate is the truncated date less n-1 days, so n = 3 puts
    // FirstDate two days back.
    const int n = FirstDayOfWeek == 1 ? DayOfTheWeek(date) : DayOfWeek(date);
    FirstDate = std::trunc(date) - n + 1;
    LastDate = FirstDate + 6;
}

void TWeekGridInfo::SetFirstDayOfWeek(int value) {
    FirstDayOfWeek = value;
    // A FirstDate of 0 means no week is set yet. Otherwise the week holding the old first date is
    // recomputed under the new start day.
    if (FirstDate != 0) ComputeWeekRange(FirstDate);
}

TWeekGrid::TWeekGrid(QWidget* parent) : TTimeIntervalBookingGrid(parent) {
    DayColumnWidth = DefaultColWidth();
    // A time column and seven day columns.
    SetColCount(8);
    SetDayNames();
}

// The +1 skips the time column.
int TWeekGrid::ColumnOfDay(int day) const { return grids::WeekdayIndex(day, FirstDayOfWeek) + 1; }

void TWeekGrid::SetDayNames() {
    static const char* const kNames[] = {"Mon", "Tue", "Wed", "Thr", "Fri", "Sat", "Sun"};
    // The names are in day order from Monday, each given to WeekdayText for weekday 1 to 7.
    for (int day = 1; day <= 7; ++day) SetText(ColumnOfDay(day), 0, rtl::WeekdayText(day, kNames[day - 1], false));
}

void TWeekGrid::SetDate(TDateTime date) {
    // Sets the week's dates only; booking cells are left for LoadWeekBookings.
    ClearTexts();
    WeekInfo.ComputeWeekRange(date);
    FirstDate = WeekInfo.FirstDate;
    InvalidateGrid();
}

// Shows one resource's week. The days list fills columns 1 to 7 in its own order.
void TWeekGrid::LoadWeekBookings(TResourceBookings& bookings, int resourceIndex) {
    ClearCells();
    ResourceIndex = resourceIndex;
    const bool inside = resourceIndex >= 0 && resourceIndex < bookings.Resources.GetCount();
    Resource = inside ? bookings.Resources.GetItem(resourceIndex) : nullptr;
    TakeTimes(bookings);
    KeepHeaderCells();
    ClearCells();
    // Nothing is laid when the index is outside either the resource list or the container's
    // resource bookings.
    if (bookings.ResourceCount == 0 || !inside || resourceIndex >= bookings.ResourceCount) return;
    const TDayListBookings* days = bookings.GetResourceDays(resourceIndex);
    for (int i = 0; days && i < 7 && i < days->GetCount(); ++i) LayDay(*days->GetDay(i), i + 1);
    SetMoreButtonsOfOverlaps();
    InvalidateGrid();
}

// Column 1 is WeekInfo.FirstDate, so a selection starting at column 3 gives FirstDate + 2.
TDateTime TWeekGrid::GetSelectedDate() const { return WeekInfo.FirstDate + Selection().Left - 1; }

void TWeekGrid::SelectDate(TDateTime date) {
    if (WeekInfo.FirstDate == 0) return;
    TGridRect selection = Selection();
    // The whole days past FirstDate, taken modulo 7, give the column; a date 9 days on lands in
    // column 3.
    const int col = static_cast<int>(std::trunc(date - WeekInfo.FirstDate)) % 7 + 1;
    selection.Left = col;
    selection.Right = col;
    SetSelection(selection);
}

void TWeekGrid::SetFirstDayOfWeek(int value) {
    FirstDayOfWeek = value;
    // Only the field is set here; WeekInfo's dates are not recomputed. The names move to their new
    // columns, and the widths follow them.
    WeekInfo.FirstDayOfWeek = value;
    SetDayNames();
    LayOutDayColumns();
}

void TWeekGrid::SetDayVisible(int day, bool value) {
    // Widths are laid out again only when the visibility actually changed.
    if (dayVisible_.Set(day, value)) LayOutDayColumns();
}

// With AutoColumnSize, the client width left after the time column and two grid lines is shared
// among the visible days. For example, 800 - 80 - 2 = 718 over 7 days gives 102, and each visible
// column gets 101 after its grid line. Hidden days, and all days when none is visible, get -1.
void TWeekGrid::LayOutDayColumns() {
    if (!parentWidget()) return;
    const int line = GridLineWidth();
    if (!AutoColumnSize) DayColumnWidth = ColumnSize;
    else if (VisibleDayCount() == 0) DayColumnWidth = -1;
    else DayColumnWidth = (ClientWidth() - ColWidths(0) - 2 * line) / VisibleDayCount();
    for (int day = 1; day <= 7; ++day)
        SetColWidths(ColumnOfDay(day), dayVisible_.Get(day) && DayColumnWidth >= 0 ? DayColumnWidth - line : -1);
}

void TWeekGrid::Resize() {
    // The base Resize is called rather than the time grid's, because the day columns are laid out
    // here instead of by ResizeColumns.
    TBookingGrid::Resize();
    if (!parentWidget()) return;
    SizeTimeColumn();
    LayOutDayColumns();
}

void TWeekGrid::Refresh() {
    LayOutDayColumns();
    InvalidateGrid();
}

void TWeekGrid::DrawColumnHeader(int col, const TRect& rect) {
    TCanvas& canvas = Canvas();
    canvas.Brush().Style = bsSolid;
    canvas.Brush().Color = clBtnFace;
    canvas.FillRect(rect);
    canvas.Font().SetColor(clBtnText);
    QString text = GetText(col, 0);
    // Once a week is set, each header adds its column's date, counted from FirstDate.
    if (WeekInfo.FirstDate != 0)
        text += QStringLiteral(" - ") + FormatDateTime(QStringLiteral("mmm d"), WeekInfo.FirstDate + col - 1);
    // The text is centred but never starts left of the cell when it is wider than the cell.
    const int x = rect.Left + (rect.Width() - canvas.TextWidth(text)) / 2;
    // A clear brush keeps the text from painting over the filled ground; the brush is made solid
    // again afterwards for later cells.
    canvas.Brush().Style = bsClear;
    canvas.TextRect(rect, std::max(rect.Left, x), rect.Top + 1, text);
    canvas.Brush().Style = bsSolid;
}
