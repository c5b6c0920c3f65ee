// The main window's booking commands: new bookings from a grid's selection, viewing and deleting the booking of
// a cell, the month view's cells and their booking list, going to a booking by its id, and the calendar's
// scroll bar.
#include "app/main/BookingListForm.h"
#include "app/main/MainForm.h"

#include "controls/edit/MonthCalendar.h"
#include "data/bookings/BookingRecord.h"
#include "data/bookings/ResourceBookings.h"
#include "data/bookings/ResourceDateBookings.h"
#include "data/module/DataModule.h"
#include "data/module/SQLDataModule.h"
#include "grids/BookingGrid.h"
#include "grids/MonthGrid.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Timer.h"

namespace {

const QString kOverlaps =
    QStringLiteral("Could not create new booking because the selected time slot overlaps with an existing booking.");
const QString kMultiDayConflict =
    QStringLiteral("Could not create booking. The selected time slots conflict with an existing booking.");
const QString kReadOnlyNew = QStringLiteral("Can not create new booking. You have read only access.");
const QString kReadOnlyDelete = QStringLiteral("Can not delete booking. You have read only access.");
const QString kNotAllowed = QStringLiteral("You are not allowed to add new bookings to this resource");
const QString kNothingToView = QStringLiteral("There is no booking selected to view.");
const QString kNothingToDelete = QStringLiteral("There is no booking selected to delete.");
const QString kSingleCellToView = QStringLiteral("Select a single cell to view a booking.");
const QString kSingleCellToDelete = QStringLiteral("Select a single cell to delete a booking.");

// The last id is the one a single-booking command acts on; callers first make sure the list is not
// empty, since an empty one would ask for the item at index -1.
int LastBookingId(const TBookingCell& cell) { return cell.BookingIds.GetItem(cell.BookingIds.Count() - 1); }

// True only for a cell that exists, holds at least one id and whose last id is not -1; a last id
// of -1 counts as a free cell.
bool HoldsBooking(const TBookingCell* cell) {
    return cell && cell->BookingIds.Count() > 0 && LastBookingId(*cell) != -1;
}

// For example, any date in February 2024 gives 29.
int DaysInMonthOf(TDateTime date) { return DaysInAMonth(YearOf(date), MonthOf(date)); }

QString DeletedByAnother(int id) {
    return QStringLiteral("Booking Id \"") + QString::number(id) +
           QStringLiteral("\" does not exist. It may have been deleted by another user.");
}

// A tab counts as shown only while it is the page control's active page.
bool IsTab(const TPageControl& pages, const TTabSheet* tab) { return pages.ActivePage() == tab; }

}  // namespace

// A double click and the "more" button on the day and week grids both take the new-booking path
// with newBookingCommand false, so a booked cell is viewed rather than booked again. The
// group-bookings item gets a command only when the services can make a group window; otherwise it
// stays disabled.
void TMainForm::ConnectBookingCommands() {
    const auto timeGridEvents = [this](TTimeIntervalBookingGrid* grid) {
        grid->OnDblClick = [this, grid](QObject*) {
            WithRefreshTimerOff([this, grid] { NewBookingFromSelection(*grid, false); });
        };
        grid->OnMoreButtonClick = [this, grid](QObject*, int, int) {
            WithRefreshTimerOff([this, grid] { NewBookingFromSelection(*grid, false); });
        };
    };
    timeGridEvents(DayGrid);
    timeGridEvents(WeekGrid);
    MultiDayGrid->OnDblClick = [this](QObject*) {
        WithRefreshTimerOff([this] { NewMultiDayBookingFromSelection(false); });
    };
    MonthGrid->OnDblClick = [this](QObject*) { WithRefreshTimerOff([this] { MonthCellCommand(2); }); };
    // ShowMonthCellBookings turns the refresh timer off itself, so this event does not wrap it.
    MonthGrid->OnMoreButtonClick = [this](QObject*, int col, int row) { ShowMonthCellBookings(col, row); };
    SetCommand(QStringLiteral("NewBookingItem"), [this] { NewBookingToolButtonClick(); });
    SetCommand(QStringLiteral("ViewBookingItem"), [this] { ViewBookingToolButtonClick(); });
    SetCommand(QStringLiteral("DeleteBookingItem"), [this] { DeleteBookingToolButtonClick(); });
    SetCommand(QStringLiteral("BookingIdItem"), [this] { ViewBookingIdItemClick(); });
    SetCommand(QStringLiteral("LastModifiedBookingItem"), [this] { LastBookingItemClick(); });
    if (services_.CreateGroupBookingWindow)
        SetCommand(QStringLiteral("GroupBookingsItem"), [this] { GroupBookingIdItemClick(); });
}

// Keeps the timer from firing while the action runs, which may show modal windows.
// UpdateRefreshTimer turns it back on only if the preference is on and a database is open. It does
// so after an exception too, which is then rethrown.
void TMainForm::WithRefreshTimerOff(const std::function<void()>& action) {
    RefreshTimer->SetEnabled(false);
    try {
        action();
    } catch (...) {
        UpdateRefreshTimer();
        throw;
    }
    UpdateRefreshTimer();
}

namespace {

// The start of a grid row as a time of the date. The end of a day window's last row may reach midnight when the
// window ends at 23:59; the booking then ends at 23:59 of its own date, never before its start.
TDateTime SlotTime(const TTimeIntervalBookingGrid& grid, int row) {
    // RowToTime is added to the grid's StartTime and the result is capped at 23:59. A sum of 1.0
    // (24:00, which as a date-time would be the next day's midnight) becomes 23:59 of the same
    // date.
    return std::min(grid.RowToTime(row) + grid.StartTime, EncodeTime(23, 59, 0, 0));
}

}  // namespace

// A press in the header row or column does nothing. The week grid shows one resource and one date
// per column, so column 1 is WeekInfo.FirstDate and column 3 is two days later. The day grid's
// resource is the pressed column's header, and its date is the calendar's.
void TMainForm::NewBookingFromSelection(TTimeIntervalBookingGrid& grid, bool newBookingCommand) {
    if (grid.ClickInFixedCols || grid.ClickInFixedRows) return;
    const int col = grid.ClickedCol;
    const int row = grid.ClickedRow;
    // A press beyond the last column or row has no cell to book.
    if (col < 1 || row < 1) return;
    const bool week = &grid == WeekGrid;
    const TResourceItem* resource = week ? WeekGrid->Resource : grid.GetResource(col, 0);
    if (!resource) return;
    const TDateTime date = week ? WeekGrid->WeekInfo.FirstDate + col - 1 : DateOf(Calendar->Date());
    // Every row of the run in the pressed column must be free.
    const auto runIsFree = [&](int top, int bottom) {
        for (int r = top; r <= bottom; ++r)
            if (HoldsBooking(grid.GetCell(col, r))) {
                MessageDlg(kOverlaps, mtInformation, {mbOK});
                RefreshItemClick();
                return false;
            }
        return true;
    };
    const TGridRect selection = grid.Selection();
    const TGridRect previous = grid.PreviousSelection;
    TDateTime start = 0;
    TDateTime end = 0;
    QString focusField;
    // A selection over several rows books all of them: rows 3 to 5 run from row 3's time to row
    // 6's time, which is three rows' length, with the focus on Client.
    if (selection.Top < selection.Bottom) {
        if (!runIsFree(selection.Top, selection.Bottom)) return;
        start = SlotTime(grid, selection.Top);
        end = SlotTime(grid, selection.Bottom + 1);
        focusField = QStringLiteral("Client");
    } else if (selection.Left == previous.Left && previous.Top < previous.Bottom && row >= previous.Top &&
               row <= previous.Bottom) {
        // A double click inside a run selected before books the whole run.
        if (!runIsFree(previous.Top, previous.Bottom)) return;
        start = SlotTime(grid, previous.Top);
        end = SlotTime(grid, previous.Bottom + 1);
        focusField = QStringLiteral("Client");
    } else {
        // A single cell: a free one books one row with the focus on EndTime. A booked one is
        // viewed on a double click. The new-booking command on a booked cell opens a booking that
        // starts and ends at the row's time, with the focus on StartTime.
        const TBookingCell* cell = grid.GetCell(col, row);
        if (!HoldsBooking(cell)) {
            start = SlotTime(grid, row);
            end = SlotTime(grid, row + 1);
            focusField = QStringLiteral("EndTime");
        } else if (!newBookingCommand) {
            ViewBooking(cell);
            Repaint();
            return;
        } else {
            start = end = SlotTime(grid, row);
            focusField = QStringLiteral("StartTime");
        }
    }
    // Only the time parts of start and end are used; the date is passed on its own.
    CreateBooking(resource->ResourceId, focusField, start, end, date);
    Repaint();
}

// Returns nullopt on read-only access. Returns false when there is no booking window, or when the
// window refuses the resource (PermissionRefusal gives the message shown then). Otherwise it
// returns what ShowLocatedBooking reports after the modal window closes.
std::optional<bool> TMainForm::ShowNewBooking(int resourceId, const QString& focusField, TDateTime startDate,
                                              TDateTime endDate, TDateTime startTime, TDateTime endTime) {
    if (data_.ReadOnlyAccess) {
        MessageDlg(kReadOnlyNew, mtInformation, {mbOK});
        return std::nullopt;
    }
    TBookingWindow* window = bookingWindow_.get();
    if (!window) return false;
    window->SetFocusField(focusField);
    if (!window->InsertNewBooking(resourceId, 0, startDate, endDate, startTime, endTime, QString(), QString(),
                                  QString(), QString(), QString(), QString())) {
        ShowMessage(data::PermissionRefusal(kNotAllowed));
        return false;
    }
    return ShowLocatedBooking();
}

bool TMainForm::ShowLocatedBooking() {
    // The caller must already have a booking window. IsModified is read after the modal window
    // closes.
    bookingWindow_->ShowModal();
    if (!bookingWindow_->IsModified()) return false;
    // "Last Modified Booking" follows the window's last modified booking.
    UpdateCommandStates();
    return true;
}

void TMainForm::CreateBooking(int resourceId, const QString& focusField, TDateTime start, TDateTime end,
                              TDateTime date) {
    // An optional tests false only when empty, so the view is refreshed after every call that got
    // past the read-only check, even when nothing changed or the resource was refused.
    if (!ShowNewBooking(resourceId, focusField, date, date, TimeOf(start), TimeOf(end))) return;
    RefreshItemClick();
}

void TMainForm::NewMultiDayBookingFromSelection(bool newBookingCommand) {
    TMultiDayGrid& grid = *MultiDayGrid;
    if (grid.ClickInFixedCols || grid.ClickInFixedRows) return;
    const int col = grid.ClickedCol;
    const int row = grid.ClickedRow;
    if (col < 1 || row < 1) return;
    const TResourceItem* resource = grid.GetResource(0, row);
    if (!resource) return;
    // The first column is DaysBefore days before the calendar's date. With DaysBefore 2 and the
    // calendar on the 10th, column 1 is the 8th and column 5 is the 12th.
    const TDateTime firstDate = DateOf(Calendar->Date()) - grid.DaysBefore;
    const auto dateOf = [firstDate](int c) { return firstDate + c - 1; };
    const TGridRect selection = grid.Selection();
    const TGridRect previous = grid.PreviousSelection;
    // When the press lands on the previous selection's top row, inside its columns but not on its
    // last column, the whole previous span of days is booked. That happens only if every one of
    // those cells in the pressed row is free.
    if (selection.Top == previous.Top && selection.Left != previous.Right && selection.Left >= previous.Left &&
        selection.Left <= previous.Right) {
        for (int c = previous.Left; c <= previous.Right; ++c)
            if (HoldsBooking(grid.GetCell(c, row))) {
                MessageDlg(kMultiDayConflict, mtWarning, {mbOK});
                return;
            }
        CreateMultiDayBooking(resource->ResourceId, QStringLiteral("Client"), dateOf(previous.Left),
                              dateOf(previous.Right));
        return;
    }
    const TBookingCell* cell = grid.GetCell(col, row);
    // A booked cell is viewed unless the new-booking command was given. Otherwise a one-day
    // booking starts on the pressed column's date, even over a booked cell.
    if (HoldsBooking(cell) && !newBookingCommand) ViewBooking(cell);
    else CreateMultiDayBooking(resource->ResourceId, QStringLiteral("EndTime"), dateOf(col), dateOf(col));
}

void TMainForm::CreateMultiDayBooking(int resourceId, const QString& focusField, TDateTime firstDate,
                                      TDateTime lastDate) {
    // Whole days: from midnight of the first date to midnight after the last.
    if (!ShowNewBooking(resourceId, focusField, firstDate, lastDate + 1, 0, 0)) return;
    // Runs only when ShowNewBooking returned a value, whether true or false.
    RefreshItemClick();
}

void TMainForm::MonthCellCommand(int mode) {
    TTavorinMonthGrid& grid = *MonthGrid;
    // Taken before any window opens, so the reload afterwards uses the month that was shown at the
    // press.
    const TDateTime monthStart = grid.Info.MonthStart;
    // Before any press the commands take the selected day, which follows the calendar.
    if (grid.ClickedRow < 0) {
        const TGridRect selected = grid.Selection();
        grid.ClickedCol = selected.Left;
        grid.ClickedRow = selected.Top;
        grid.ClickedLine = 0;
    }
    // The header row, or a selection with no row, gives nothing to act on.
    if (grid.ClickedRow <= 0) return;
    if (mode != 1 && grid.ClickedLine != 0) {
        const TMonthGridCellInfo* info = grid.GetCellInfo(grid.ClickedCol, grid.ClickedRow);
        // A line index at or past LineCount has no booking row.
        const TMonthDateBookingCellRow* line =
            info && grid.ClickedLine < info->LineCount() ? info->GetLine(grid.ClickedLine) : nullptr;
        if (info && info->Overflow && grid.ClickedLine == grid.LinesPerCell() - 1) {
            ShowMonthCellBookings(grid.ClickedCol, grid.ClickedRow);
        } else if (line) {
            if (bookingWindow_ && bookingWindow_->LocateBooking(line->BookingId)) ShowLocatedBooking();
        } else if (mode == 2) {
            CreateMonthDayBooking();
        } else {
            MessageDlg(kNothingToView, mtInformation, {mbOK});
            return;
        }
    } else {
        CreateMonthDayBooking();
    }
    Repaint();
    // The month view is reloaded even when the window changed nothing.
    LoadMonthView(true, SelectedResources, monthStart);
}

void TMainForm::CreateMonthDayBooking() {
    const TTavorinMonthGrid& grid = *MonthGrid;
    // With several resources the booking window lets the user choose one.
    const int resourceId = SelectedResources.GetCount() == 1 ? SelectedResources.GetItem(0)->ResourceId : -1;
    // The grid's cells are numbered in reading order, seven to a row, starting at grid row 1.
    // Column 2 of row 3 gives 16, for example. Both the pressed cell and the previous selection's
    // first and last cells get such a number.
    const int pressed = grid.ClickedCol + (grid.ClickedRow - 1) * 7;
    const TGridRect previous = grid.PreviousSelection;
    const int first = previous.Left + (previous.Top - 1) * 7;
    const int last = previous.Right + (previous.Bottom - 1) * 7;
    const TDateTime shown = grid.Info.FirstShownDate;
    TDateTime start = shown + pressed;
    TDateTime end = start;
    // A press inside the span previously selected, counted in reading order from its top-left to
    // its bottom-right cell, books that whole span.
    if (pressed >= first && pressed <= last) {
        start = shown + first;
        end = shown + last;
    }
    // A span of days ends at the start of the day after its last day (end + 1). A single day
    // either lasts one whole day or, when the preference says not all-day, runs from its start for
    // 11 hours 59 minutes.
    if (start < end) CreateMonthBooking(resourceId, QStringLiteral("Client"), start, end + 1);
    else if (Preferences.MonthNewBookingAllDay)
        CreateMonthBooking(resourceId, QStringLiteral("Client"), start, start + 1);
    else CreateMonthBooking(resourceId, QStringLiteral("Client"), start, start + EncodeTime(11, 59, 0, 0));
}

void TMainForm::CreateMonthBooking(int resourceId, const QString& focusField, TDateTime start, TDateTime end) {
    const std::optional<bool> modified =
        ShowNewBooking(resourceId, focusField, DateOf(start), DateOf(end), TimeOf(start), TimeOf(end));
    // The next single-day booking follows whether the user kept this one all-day. That preference
    // is kept only when the window changed something; value_or treats a read-only refusal as no
    // change. A true value comes only through ShowLocatedBooking, so the booking window exists
    // here.
    if (modified.value_or(false)) Preferences.MonthNewBookingAllDay = bookingWindow_->AllDay();
}

// A cell of overlapping bookings lists them all. A cell whose bookings are all staged is refused,
// and the command returns without refreshing. Otherwise the cell's last booking is located and
// shown. The view is refreshed in every case that gets past the checks.
void TMainForm::ViewBooking(const TBookingCell* cell) {
    if (!HoldsBooking(cell)) {
        MessageDlg(kNothingToView, mtInformation, {mbOK});
        return;
    }
    if (cell->Overlap) {
        ShowOverlappingBookings(*cell);
    } else if (cell->AllStaged) {
        MessageDlg(QStringLiteral("Transaction bookings can not be modified."), mtInformation, {mbOK});
        return;
    } else if (bookingWindow_) {
        const int id = LastBookingId(*cell);
        if (bookingWindow_->LocateBooking(id)) ShowLocatedBooking();
        else
            MessageDlg(QStringLiteral("Booking Id ") + QString::number(id) +
                           QStringLiteral(" does not exist. It may have been recently deleted by another user."),
                       mtInformation, {mbOK});
    }
    Repaint();
    RefreshItemClick();
}

// Builds one OR term per id in the cell. Ids 5 and 9, for example, give "[Bookings].BookingId = 5"
// and "   or [Bookings].BookingId = 9" inside the parentheses. The rows are listed in order of
// start.
void TMainForm::ShowOverlappingBookings(const TBookingCell& cell) {
    if (!services_.CreateGroupBookingWindow) return;
    const std::unique_ptr<TGroupBookingWindow> list = services_.CreateGroupBookingWindow(*this);
    list->SetMode(6);
    // A query of its own on the data module's connection, closed again once the list is filled.
    TADOQuery query;
    query.SetConnection(&data_.ADOConnection);
    query.SQL.Add(QStringLiteral("select BookingId, BookingStart, BookingEnd, Client, ResourceName"));
    query.SQL.Add(QStringLiteral("from [Bookings], [Resources]"));
    query.SQL.Add(QStringLiteral("where ([Bookings].ResourceId = [Resources].ResourceId)"));
    query.SQL.Add(QStringLiteral(" and ("));
    for (int i = 0; i < cell.BookingIds.Count(); ++i)
        query.SQL.Add((i == 0 ? QString() : QStringLiteral("   or ")) + QStringLiteral("[Bookings].BookingId = ") +
                      QString::number(cell.BookingIds.GetItem(i)));
    query.SQL.Add(QStringLiteral(" )"));
    query.SQL.Add(QStringLiteral("order by [Bookings].BookingStart"));
    query.Open();
    for (; !query.Eof(); query.Next()) {
        const TDateTime start = query.FieldByName(QStringLiteral("BookingStart")).AsDateTime();
        list->AddResultRow(query.FieldByName(QStringLiteral("ResourceName")).AsString(),
                           query.FieldByName(QStringLiteral("Client")).AsString(),
                           static_cast<int>(query.FieldByName(QStringLiteral("BookingId")).AsInteger()), 0, 0,
                           TimeOf(query.FieldByName(QStringLiteral("BookingEnd")).AsDateTime()), TimeOf(start),
                           DateOf(start));
    }
    query.Close();
    list->ShowModal();
    // Only the command states are updated here; ViewBooking refreshes the view after this returns.
    if (list->Changed()) UpdateCommandStates();
}

// A cell of overlapping bookings lists them so the user can pick one to delete. Otherwise the last
// booking is located, then deleted through the services' hook when one was given. The view is
// refreshed unless the cell held nothing.
void TMainForm::DeleteBooking(const TResourceItem* resource, const TBookingCell* cell) {
    if (!HoldsBooking(cell)) {
        MessageDlg(kNothingToDelete, mtInformation, {mbOK});
        return;
    }
    if (cell->Overlap) {
        DeleteOverlappingBookings(resource, *cell);
    } else if (bookingWindow_) {
        const int id = LastBookingId(*cell);
        if (!bookingWindow_->LocateBooking(id)) MessageDlg(DeletedByAnother(id), mtError, {mbOK});
        else if (services_.DeleteBookings) services_.DeleteBookings(*bookingWindow_);
    }
    RefreshItemClick();
}

void TMainForm::DeleteOverlappingBookings(const TResourceItem* resource, const TBookingCell& cell) {
    if (!services_.CreateGroupBookingWindow) return;
    const std::unique_ptr<TGroupBookingWindow> list = services_.CreateGroupBookingWindow(*this);
    list->SetMode(7);
    // Each id is read from the file again. Every row carries the pressed column's resource name,
    // or a blank one when no resource was passed.
    for (int i = 0; i < cell.BookingIds.Count(); ++i) {
        const int id = cell.BookingIds.GetItem(i);
        // A booking deleted meanwhile is left out.
        const std::unique_ptr<TBookingRecord> stored = data_.ReadBooking(id);
        if (!stored) continue;
        list->AddResultRow(resource ? resource->ResourceName : QString(), stored->Client, id, 0, 0, stored->EndTime,
                           stored->StartTime, stored->StartDate);
    }
    list->ShowModal();
}

void TMainForm::DeleteMonthBooking(const TMonthDateBookingCellRow* line) {
    if (!line) {
        MessageDlg(kNothingToDelete, mtInformation, {mbOK});
        return;
    }
    if (bookingWindow_) {
        if (!bookingWindow_->LocateBooking(line->BookingId))
            MessageDlg(DeletedByAnother(line->BookingId), mtError, {mbOK});
        else if (services_.DeleteBookings) services_.DeleteBookings(*bookingWindow_);
    }
    // Reloaded at the shown month whether or not anything was deleted.
    LoadMonthView(true, SelectedResources, MonthGrid->Info.MonthStart);
}

// A press on the header row is ignored. This checks the grid's clicked row, not the row argument.
void TMainForm::ShowMonthCellBookings(int col, int row) {
    if (MonthGrid->ClickedRow == 0) return;
    const TMonthGridCellInfo* info = MonthGrid->GetCellInfo(col, row);
    if (!info) return;
    // The list window gets its own copies of the services' hooks. The booking-window maker is
    // wrapped so that it is always made for this window's data module.
    WithRefreshTimerOff([&] {
        TBookingListServices services;
        if (services_.CreateBookingWindow)
            services.CreateBookingWindow = [this] { return services_.CreateBookingWindow(data_); };
        services.BookingWindow = bookingWindow_.get();
        services.DeleteBookings = services_.DeleteBookings;
        services.PrintBookingList = services_.PrintBookingList;
        services.Lookup = services_.Lookup;
        TBookingListForm list(this, data_, std::move(services));
        list.TimeFormat = data_.GetTimeFormat();
        // Free lanes have no row.
        QList<qint32> ids;
        // Each of the cell's month cells gives the ids of its lanes; lanes without a row add
        // nothing.
        for (int m = 0; m < info->MonthCellCount(); ++m) {
            const TMonthDateBookingCell* cell = info->GetMonthCell(m);
            for (int lane = 0; lane < cell->GetRowCount(); ++lane)
                if (const TMonthDateBookingCellRow* booking = cell->GetRow(lane)) ids << booking->BookingId;
        }
        list.ListBookings(ids);
        list.ShowModal();
        if (list.Changed) RefreshItemClick();
    });
}

// The reminders and tasks tabs fall through to the day grid.
void TMainForm::NewBookingToolButtonClick() {
    if (IsTab(*DataPageControl, MonthViewTabSheet)) MonthCellCommand(1);
    else if (IsTab(*DataPageControl, WeekViewTabSheet)) NewBookingFromSelection(*WeekGrid, true);
    else if (IsTab(*DataPageControl, MultiDayViewTabSheet)) NewMultiDayBookingFromSelection(true);
    else NewBookingFromSelection(*DayGrid, true);
}

namespace {

// The active tab's grid of time slots or dates; null on the month, reminders and tasks tabs.
TBookingGrid* ActiveBookingGrid(const TMainForm& form) {
    const TPageControl& pages = *form.DataPageControl;
    if (IsTab(pages, form.DayViewTabSheet)) return form.DayGrid;
    if (IsTab(pages, form.MultiDayViewTabSheet)) return form.MultiDayGrid;
    if (IsTab(pages, form.WeekViewTabSheet)) return form.WeekGrid;
    return nullptr;
}

// A command on one cell refuses a selection over several rows (in the month grid, over several rows and
// several columns) with the message.
bool OneCell(const TGridRect& selection, bool month, const QString& refusal) {
    // In the time grids, more than one row is enough to refuse. In the month grid, both rows and
    // columns must span more than one for a refusal, so a selection across three days of one week
    // counts as one cell.
    const bool several = selection.Top != selection.Bottom && (!month || selection.Left != selection.Right);
    if (several) MessageDlg(refusal, mtInformation, {mbOK});
    return !several;
}

}  // namespace

void TMainForm::ViewBookingToolButtonClick() {
    if (IsTab(*DataPageControl, MonthViewTabSheet)) {
        // The month view's command then uses the clicked cell and line, or the selection's cell if
        // nothing was pressed yet.
        if (OneCell(MonthGrid->Selection(), true, kSingleCellToView)) MonthCellCommand(0);
        return;
    }
    const TBookingGrid* grid = ActiveBookingGrid(*this);
    if (!grid) MessageDlg(kNothingToView, mtInformation, {mbOK});
    else if (OneCell(grid->Selection(), false, kSingleCellToView))
        ViewBooking(grid->GetCell(grid->ClickedCol, grid->ClickedRow));
}

// Read-only access is refused before any tab is looked at.
void TMainForm::DeleteBookingToolButtonClick() {
    if (data_.ReadOnlyAccess) {
        MessageDlg(kReadOnlyDelete, mtInformation, {mbOK});
        return;
    }
    if (IsTab(*DataPageControl, MonthViewTabSheet)) {
        if (!OneCell(MonthGrid->Selection(), true, kSingleCellToDelete)) return;
        const int line = MonthGrid->ClickedLine;
        const TMonthGridCellInfo* info = MonthGrid->GetCellInfo(MonthGrid->ClickedCol, MonthGrid->ClickedRow);
        // Nothing on the day number or on "<more>".
        if (!info || line <= 0 || (info->Overflow && line == MonthGrid->LinesPerCell() - 1)) return;
        // An empty lane gives a null line, and nothing is deleted.
        if (const TMonthDateBookingCellRow* booking = info->GetLine(line)) DeleteMonthBooking(booking);
        return;
    }
    const TBookingGrid* grid = ActiveBookingGrid(*this);
    if (!grid) {
        MessageDlg(kNothingToDelete, mtInformation, {mbOK});
        return;
    }
    if (!OneCell(grid->Selection(), false, kSingleCellToDelete)) return;
    // The day grid's columns and the multi-day grid's rows are the resources; the week grid shows one.
    const TResourceItem* resource = grid == WeekGrid       ? WeekGrid->Resource
                                    : grid == MultiDayGrid ? MultiDayGrid->GetResource(0, grid->ClickedRow)
                                                           : DayGrid->GetResource(grid->ClickedCol, 0);
    DeleteBooking(resource, grid->GetCell(grid->ClickedCol, grid->ClickedRow));
}

namespace {

// The booking id the user types, blanks around it allowed; none when cancelled or not a whole number (which is
// said with the icon given).
std::optional<int> AskBookingId(const QString& caption, TMsgDlgType notIntegerIcon) {
    // Blanks are trimmed, so " 42 " gives 42. Text such as "4x", or a number too large for an int,
    // fails toInt and is reported as "… is not an integer."
    QString text;
    if (!InputQuery(caption, QStringLiteral("Enter Booking Id"), text)) return std::nullopt;
    text = text.trimmed();
    bool isInteger = false;
    const int id = text.toInt(&isInteger);
    if (isInteger) return id;
    MessageDlg(text + QStringLiteral(" is not an integer."), notIntegerIcon, {mbOK});
    return std::nullopt;
}

QString NoSuchBooking(int id) {
    return QStringLiteral("Booking Id ") + QString::number(id) + QStringLiteral(" does not exist.");
}

}  // namespace

void TMainForm::ViewBookingIdItemClick() {
    const std::optional<int> id = AskBookingId(QStringLiteral("Find Booking Id"), mtInformation);
    if (!id || !bookingWindow_) return;
    WithRefreshTimerOff([&] {
        // A staged booking is refused even though it was located. A change made in the window
        // reloads the active view. The booking tables are requeried whatever the outcome.
        if (!bookingWindow_->LocateBooking(*id)) MessageDlg(NoSuchBooking(*id), mtInformation, {mbOK});
        else if (data_.BookingStaged(*id))
            MessageDlg(QStringLiteral("Transaction bookings can not be modified"), mtInformation, {mbOK});
        else if (ShowLocatedBooking()) ShowActiveView();
        data_.RequeryBookingTables();
    });
}

void TMainForm::GroupBookingIdItemClick() {
    const std::optional<int> id = AskBookingId(QStringLiteral("Show Group Bookings"), mtError);
    if (!id || !bookingWindow_) return;
    WithRefreshTimerOff([&] {
        const std::unique_ptr<TBookingRecord> stored = data_.ReadBooking(*id);
        if (!stored) {
            MessageDlg(NoSuchBooking(*id), mtInformation, {mbOK});
        } else if (stored->GroupBookingId == 0) {
            MessageDlg(QStringLiteral("Booking Id ") + QString::number(*id) +
                           QStringLiteral(" is not part of a group booking"),
                       mtInformation, {mbOK});
        } else {
            // The booking window lists the group in the list window, to view or change its bookings.
            const std::unique_ptr<TGroupBookingWindow> list = services_.CreateGroupBookingWindow(*this);
            // The booking window checks the booking can be viewed and fills the list window with
            // its group; its modified flag then decides whether the views reload.
            bookingWindow_->CheckBookingEditable(*list, booking::EditableCheck::View(*id));
            if (bookingWindow_->IsModified()) {
                UpdateCommandStates();
                ShowActiveView();
            }
        }
        data_.RequeryBookingTables();
    });
}

void TMainForm::LastBookingItemClick() {
    if (!bookingWindow_) return;
    // The id comes from the booking window itself, which is why ShowLocatedBooking updates the
    // command states after each change.
    if (!bookingWindow_->LocateBooking(bookingWindow_->LastModifiedBookingId())) {
        MessageDlg(QStringLiteral("Error - Booking Id does not exist"), mtError, {mbOK});
        return;
    }
    if (ShowLocatedBooking()) ShowActiveView();
}

void TMainForm::CalendarScrollBarScroll(TScrollCode scrollCode) {
    const TDateTime date = Calendar->Date();
    const QString& view = Preferences.BookingView;
    const bool month = view == QLatin1String("month");
    const bool multiDay = view == QLatin1String("multiday");
    // A multi-day page is the grid's whole span: DaysBefore 1 and DaysAfter 3 give 5 days. Every
    // other view pages by 7.
    const int page = multiDay ? MultiDayGrid->DaysBefore + MultiDayGrid->DaysAfter + 1 : 7;
    int days = 0;
    switch (scrollCode) {
        case scLineUp: days = -1; break;
        case scLineDown: days = 1; break;
        // In the month view a page moves by the length of a month: from 15 March 2024 back by
        // February's 29 days lands on 15 February, and from 15 January forward by 31 lands on 15
        // February.
        case scPageUp: days = month ? -DaysInMonthOf(IncMonth(date, -1)) : -page; break;
        case scPageDown: days = month ? DaysInMonthOf(date) : page; break;
        // Other scroll codes leave the date as it is, but the grid is still focused and the click
        // is still run.
        default: break;
    }
    Calendar->SetDate(date + days);
    // Any view other than month and multi-day picks the day grid, which is focused only when it is
    // visible and can take focus.
    TCustomGrid* grid = month      ? static_cast<TCustomGrid*>(MonthGrid)
                        : multiDay ? static_cast<TCustomGrid*>(MultiDayGrid)
                                   : static_cast<TCustomGrid*>(DayGrid);
    if (grid->Visible() && grid->CanFocus()) grid->SetFocus();
    // Runs the calendar's click handling for the new date, as if the user had clicked it.
    CalendarClick();
}
