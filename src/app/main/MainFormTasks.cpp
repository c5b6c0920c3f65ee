// The main window's reminders and tasks tabs: their queries, grids, sort order, drawing and task commands.
#include "app/main/MainFormTasks.h"

#include "app/main/MainForm.h"
#include "booking/TaskEditForm.h"
#include "booking/TaskEditFrame.h"
#include "controls/edit/MonthCalendar.h"
#include "controls/edit/WwDBComboBox.h"
#include "controls/grid/Wwdbgrid.h"
#include "data/bookings/BookingEngine.h"
#include "data/bookings/TaskEditRules.h"
#include "data/bookings/TaskEntry.h"
#include "data/bookings/TaskRecord.h"
#include "data/bookings/TaskVocabulary.h"
#include "data/module/DataModule.h"
#include "data/module/SQLDataModule.h"
#include "platform/db/Field.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Menus.h"

#include <QPolygon>
#include <algorithm>
#include <cmath>

namespace {

// Status value the task query compares against. Rows with any other status are always listed; rows
// with this one are listed only when completed today or when they have no completed date.
constexpr int kCompleted = 2;

// Shared by ViewTask's two refusals: not being on the tasks tab, and a task list that is closed or
// has no rows.
const QString kNoTaskToView = QStringLiteral("There is no task selected to view.");
const QString kNoTaskToDelete = QStringLiteral("There is no task selected to delete.");

// The task query's columns, for telling whether a saved sort field is one of them.
const char* const kTaskFields[] = {"TaskId",    "BookingId", "Status",        "PercentCompleted",
                                   "StartDate", "DueDate",   "CompletedDate", "Priority",
                                   "Subject",   "Assignee",  "Owner",         "Description"};

// Matches case-insensitively against kTaskFields. BuildTaskQuery puts the saved sort field into
// the SQL text only when this returns true, so any other name falls back to the due-date order.
bool IsTaskField(const QString& name) {
    return std::any_of(std::begin(kTaskFields), std::end(kTaskFields),
                       [&](const char* field) { return name.compare(QLatin1String(field), Qt::CaseInsensitive) == 0; });
}

// Flooring the current date-time drops the fraction of the day, leaving midnight today. For
// example, 45000.75 becomes 45000, which TaskFontColor compares with a floored due date.
TDateTime Today() { return std::floor(rtl::CurrentClock().Now()); }

// True while a row holds unposted values, so there is something to post or cancel.
bool Editing(const TDataSet& dataSet) { return dataSet.State() == dsEdit || dataSet.State() == dsInsert; }

// w := (client width - (every other column's width + one grid line, plus one line) - two lines) div 2, at least
// the given column's width; the two shared columns get it.
void ShareFreeWidth(TwwDBGrid& grid, int first, int second, int minimumColumn) {
    const int line = grid.GridLineWidth();
    int others = line;
    for (int col = 0; col < grid.ColCount(); ++col)
        if (col != first && col != second) others += grid.GetColWidths(col) + line;
    int w = (grid.ClientWidth() - others - 2 * line) / 2;
    // The floor is the named column's current width. A grid too narrow to share still gives both
    // columns at least that width, even when they then exceed the client width.
    if (minimumColumn < grid.ColCount()) w = std::max(w, grid.GetColWidths(minimumColumn));
    // These guards keep every column index below the grid's column count before it is used.
    if (first < grid.ColCount()) grid.SetColWidths(first, w);
    if (second < grid.ColCount()) grid.SetColWidths(second, w);
}

}  // namespace

TMainTaskLists::TMainTaskLists(TMainForm& form, TData& data, const TMainWindowServices& services)
    : form_(form), data_(data), services_(services) {
    // The reminder grid is read-only and selects whole rows. It starts hidden, and LoadReminders
    // shows it only when the query returns rows.
    ReminderDBGrid = new TwwDBGrid(form_.RemindersTabSheet);
    ReminderDBGrid->SetName(QStringLiteral("ReminderDBGrid"));
    ReminderDBGrid->SetAlign(alClient);
    ReminderDBGrid->SetUseTFields(false);
    // Each entry is a tab-separated field name, display width and column title, followed by one
    // more flag.
    ReminderDBGrid->Selected().SetStrings({"BookingId\t10\tBooking Id\tT", "BookingStart\t12\tStart\tT",
                                           "Client\t20\tClient\tT", "Description\t30\tDescription\tT",
                                           "Reminder\t30\tReminder\tT"});
    ReminderDBGrid->ReadOnly = true;
    ReminderDBGrid->SetOptions({dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgRowSelect,
                                dgAlwaysShowSelection, dgWordWrap});
    ReminderDBGrid->SetMemoAttributes({mSizeable, mWordWrap, mGridShow, mDisableDialog});
    ReminderDBGrid->Hide();
    // A double-click opens the booking the selected reminder belongs to.
    ReminderDBGrid->OnDblClick = [this](QObject*) { ReminderDBGridDblClick(); };
    RemindersDataSource.SetDataSet(&form_.RemindersQuery);
    ReminderDBGrid->SetDataSource(&RemindersDataSource);
    // This runs on each open of the reminders query, so the Start column always shows month, day
    // and year.
    form_.RemindersQuery.AfterOpen = [](TDataSet& reminders) {
        reminders.FieldByName(QStringLiteral("BookingStart")).SetDisplayFormat(QStringLiteral("mmm d yyyy"));
    };

    // The combo is the in-cell editor for the Priority column. It is hidden, bound to the same
    // Priority field and filled with the priority names. ControlType below finds it by the name
    // set here.
    PriorityComboBox = new TwwDBComboBox(form_.TasksTabSheet);
    PriorityComboBox->SetName(QStringLiteral("PriorityComboBox"));
    PriorityComboBox->SetStyle(csDropDownList);
    PriorityComboBox->Hide();
    FillTaskPriorityCombo(*PriorityComboBox);
    PriorityComboBox->SetDataSource(&TasksDataSource);
    PriorityComboBox->SetDataField(QStringLiteral("Priority"));

    TasksGrid = new TwwDBGrid(form_.TasksTabSheet);
    TasksGrid->SetName(QStringLiteral("TasksGrid"));
    TasksGrid->SetAlign(alClient);
    TasksGrid->SetUseTFields(false);
    TasksGrid->Selected().SetStrings({"PercentCompleted\t4\tDone\tF", "StartDate\t14\tStart\tF", "DueDate\t14\tDue\tF",
                                      "Priority\t10\tPriority\tF", "Subject\t20\tSubject\tF",
                                      "Assignee\t15\tAssignee\tF", "Owner\t20\tOwner\tT",
                                      "Description\t20\tDescription\tF"});
    // PercentCompleted is drawn as a check box whose checked and unchecked values are 100 and 0.
    // Priority is edited through the control named PriorityComboBox.
    TasksGrid->ControlType().SetStrings({"PercentCompleted;CheckBox;100;0", "Priority;CustomEdit;PriorityComboBox;F"});
    // Tab goes from cell to cell of a row and on to the window's next control after the last one, so that the
    // list is no dead end for the keyboard; the arrows move between rows.
    TasksGrid->SetOptions({dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs,
                           dgConfirmDelete, dgCancelOnExit, dgWordWrap, dgTabExitsOnLastCol});
    TasksGrid->SetMemoAttributes({mSizeable, mWordWrap, mGridShow});
    TasksGrid->TitleButtons = true;
    // The grid's own delete would skip the task's History row: Ctrl+Del runs "Delete Task..." instead.
    TasksGrid->KeyOptions = {dgAllowInsert};
    TasksGrid->OnKeyDown = [this](QObject*, Word& key, TShiftState shift) {
        if (key == VK_DELETE && shift.Contains(ssCtrl)) {
            // Zeroing the key swallows the keystroke, so the grid's own delete handling does not
            // also act on it.
            key = 0;
            DeleteTaskItemClick();
        }
    };
    TasksDataSource.SetDataSet(&TasksQuery);
    TasksGrid->SetDataSource(&TasksDataSource);
    TasksGrid->OnTitleButtonClick = [this](QObject*, const QString& field) { TasksGridTitleButtonClick(field); };
    // The font colour comes from TaskFontColor, which reads the query's current row.
    TasksGrid->OnCalcCellColors = [this](QObject*, TField*, TGridDrawState, bool highlight, TFont& font, TBrush&) {
        font.SetColor(TaskFontColor(highlight));
    };
    TasksGrid->OnAfterDrawCell = [this](TwwCustomDBGrid*, TwwCustomDrawGridCellInfo& cell) {
        TasksGridAfterDrawCell(cell);
    };
    TasksGrid->OnDrawTitleCell = [this](QObject*, TCanvas& canvas, TField* field, const TRect& rect, bool&) {
        TasksGridDrawTitleCell(canvas, field, rect);
    };
    TasksGrid->OnFieldChanged = [this](QObject*, TField* field) { TasksGridFieldChanged(field); };
    // Leaving the grid posts any pending edit, which runs BeforePost and so saves through the
    // engine.
    TasksGrid->OnExit = [this](QObject*) { PostPendingTask(); };
    // Records whether the press landed in the title rows. A double-click on a title, which sorts,
    // then does not also open a task.
    TasksGrid->OnMouseDown = [this](QObject*, TMouseButton, TShiftState, int x, int y) {
        TaskTitleRowPressed = TasksGrid->MouseCoord(x, y).Y < TasksGrid->TitleRowCount();
    };
    TasksGrid->OnDblClick = [this](QObject*) {
        if (!TaskTitleRowPressed) ViewTask();
    };

    TasksQuery.SetConnection(&data_.ADOConnection);
    // A new row has no before-edit record, so SaveTaskRow saves it as New.
    TasksQuery.BeforeInsert = [this](TDataSet& tasks) {
        Lookup().TaskBeforeInsert(tasks);
        TaskRecordBeforeEdit.reset();
    };
    TasksQuery.BeforeEdit = [this](TDataSet& tasks) {
        Lookup().TaskBeforeEdit(tasks);
        // Only the first edit of a pending row takes the snapshot, so the record keeps the row as
        // read. RestorePendingTask relies on this when it puts typed values back for another try.
        if (!TaskRecordBeforeEdit) {
            TaskRecordBeforeEdit = std::make_unique<TTaskRecord>();
            TaskRecordBeforeEdit->DataSet = &TasksQuery;
            TaskRecordBeforeEdit->Load();
        }
    };
    // Lookup's check runs first; an exception from it stops the post before anything is saved.
    // While savingTask_ is set, the engine's own Post re-enters here without calling SaveTaskRow a
    // second time.
    TasksQuery.BeforePost = [this](TDataSet& tasks) {
        Lookup().TaskBeforePost(tasks);
        // The grid's post (a row change, leaving it) becomes the engine's, which posts the row itself.
        if (!savingTask_) SaveTaskRow();
    };
    TasksQuery.BeforeDelete = [this](TDataSet& tasks) { Lookup().TaskBeforeDelete(tasks); };
    // A dropped edit's record must not describe the next row edited.
    TasksQuery.AfterCancel = [this](TDataSet&) { TaskRecordBeforeEdit.reset(); };
    // Display formats and the Priority text handler are attached to the fields of each new open.
    TasksQuery.AfterOpen = [](TDataSet& tasks) {
        for (const char* name : {"StartDate", "DueDate", "CompletedDate"})
            tasks.FieldByName(QString::fromLatin1(name)).SetDisplayFormat(QStringLiteral("mmm d yyyy"));
        // The list shows the priority's name, as the priority combo box does while the cell is edited.
        tasks.FieldByName(QStringLiteral("Priority")).OnGetText = [](TField& field, QString& text, bool displayText) {
            // Displayed text is the priority's name. Edit text is the stored number as a string.
            text = displayText ? TaskPriorityName(field.AsInteger()) : field.AsString();
        };
    };
}

TMainTaskLists::~TMainTaskLists() {
    // The grids outlive this object as children of their tabs.
    TasksGrid->SetDataSource(nullptr);
    ReminderDBGrid->SetDataSource(nullptr);
    PriorityComboBox->SetDataSource(nullptr);
    TasksQuery.Close();
}

TSQLData& TMainTaskLists::Lookup() { return form_.Lookup(); }

// The view and delete commands refuse to act unless this is true.
bool TMainTaskLists::OnTasksTab() const { return form_.DataPageControl->ActivePage() == form_.TasksTabSheet; }

// Loads the reminders for the calendar's day as the range from midnight of that day to midnight of
// the next. DateOf strips any time of day from the calendar's date. The query is closed first so
// it reopens with the new parameters.
void TMainTaskLists::LoadReminders() {
    TADOQuery& reminders = form_.RemindersQuery;
    if (reminders.Active()) reminders.Close();
    const TDateTime date = DateOf(form_.Calendar->Date());
    reminders.Parameters.ParamByName(QStringLiteral("TheDate")).SetValue(date);
    reminders.Parameters.ParamByName(QStringLiteral("TheNextDate")).SetValue(date + 1);
    reminders.Open();
    reminders.First();
    // Without a row the panel under the grid says that there are none.
    ReminderDBGrid->SetVisible(!reminders.Eof());
    // Columns are sized only when there is a row to show.
    if (!reminders.Eof()) SizeReminderColumns();
}

void TMainTaskLists::SizeReminderColumns() {
    if (!form_.RemindersQuery.Active()) return;
    // Columns 4 and 5 share the free width, each at least as wide as column 3.
    ShareFreeWidth(*ReminderDBGrid, 4, 5, 3);
}

void TMainTaskLists::SizeTaskColumns() {
    if (!TasksQuery.Active()) return;
    ShareFreeWidth(*TasksGrid, 5, 8, 6);
}

// Example: sort field "Subject", descending, gives "order by Subject DESC, DueDate, StartDate". An
// unknown field with descending order gives "order by DueDate DESC, StartDate". Date() in the
// where clause is the database's current date.
void TMainTaskLists::BuildTaskQuery(const QString& sortField, bool ascending) {
    const QString descending = ascending ? QString() : QStringLiteral(" DESC");
    QStringList sql{QStringLiteral("select TaskId, BookingId, Status, PercentCompleted,"),
                    QStringLiteral("StartDate, DueDate, CompletedDate, Priority,"),
                    QStringLiteral("Subject, Assignee, Owner, Description"),
                    QStringLiteral("from Tasks"),
                    QStringLiteral("where (Tasks.Status <> %1)").arg(kCompleted),
                    QStringLiteral("   or (Tasks.CompletedDate = Date())"),
                    QStringLiteral("   or (Tasks.CompletedDate is Null)")};
    if (IsTaskField(sortField))
        sql << QStringLiteral("order by ") + sortField + descending + QStringLiteral(", DueDate, StartDate");
    else sql << QStringLiteral("order by DueDate") + descending + QStringLiteral(", StartDate");
    TasksQuery.SQL.SetText(sql.join(u'\n'));
}

void TMainTaskLists::LoadTasks() {
    // An open query is only re-read, keeping its SQL and sort. The query is built, columns are
    // sized and the DueDate alignment is set only on the first open, when the fields exist.
    if (TasksQuery.Active()) {
        TasksQuery.Requery();
        return;
    }
    BuildTaskQuery(form_.Preferences.TaskSortField, form_.Preferences.TaskSortAscending);
    TasksQuery.Open();
    SizeTaskColumns();
    TasksQuery.FieldByName(QStringLiteral("DueDate")).SetAlignment(taLeftJustify);
}

void TMainTaskLists::TasksGridTitleButtonClick(const QString& fieldName) {
    // The pending edit is posted first, since closing the query to change its SQL would otherwise
    // lose it.
    PostPendingTask();
    TasksGrid->RebuildLayout();
    TUserPreferences& p = form_.Preferences;
    // Clicking the current sort column flips its direction; another column becomes the sort field
    // with the direction unchanged. For example, with DueDate ascending, clicking Subject sorts
    // Subject ascending, and clicking Subject again sorts it descending.
    if (fieldName.compare(p.TaskSortField, Qt::CaseInsensitive) == 0) p.TaskSortAscending = !p.TaskSortAscending;
    else p.TaskSortField = fieldName;
    TasksQuery.Close();
    BuildTaskQuery(p.TaskSortField, p.TaskSortAscending);
    TasksQuery.Open();
    TasksQuery.FieldByName(QStringLiteral("DueDate")).SetAlignment(taLeftJustify);
}

// A row counts as completed only when PercentCompleted is exactly 100 on the current row. The
// result is false when the list is closed or has no rows.
bool TMainTaskLists::Completed() {
    return TasksQuery.Active() && !TasksQuery.IsEmpty() &&
           TasksQuery.FieldByName(QStringLiteral("PercentCompleted")).AsInteger() == 100;
}

// Completed rows are grey unless highlighted. Overdue rows are red even when highlighted. Only
// days are compared: a task due today at 17:00 is not overdue, while one due yesterday is.
TColor TMainTaskLists::TaskFontColor(bool highlighted) {
    if (Completed()) return highlighted ? clHighlightText : clGrayText;
    const TField& due = TasksQuery.FieldByName(QStringLiteral("DueDate"));
    if (!due.IsNull() && Today() > std::floor(due.AsDateTime())) return clRed;
    return highlighted ? clHighlightText : clWindowText;
}

void TMainTaskLists::TasksGridAfterDrawCell(TwwCustomDrawGridCellInfo& cell) {
    // Strikes through a completed row's text. Title rows (DataRow < 0), cells without a field and
    // the check-box column are skipped.
    if (cell.DataRow < 0 || !cell.Field || !Completed()) return;
    if (cell.Field->FieldName().compare(QLatin1String("PercentCompleted"), Qt::CaseInsensitive) == 0) return;
    TCanvas& canvas = TasksGrid->Canvas();
    const bool priority = cell.Field->FieldName().compare(QLatin1String("Priority"), Qt::CaseInsensitive) == 0;
    const int width =
        canvas.TextWidth(priority ? TaskPriorityName(cell.Field->AsInteger()) : cell.Field->DisplayText());
    if (width <= 0) return;
    const TRect& r = cell.Rect;
    // The line starts 2 pixels in from the left, or is centred under the text for centred fields.
    // It runs 2 pixels past the text's width, and the pen colour is restored afterwards.
    const int x = cell.Field->Alignment() == taCenter ? r.Left + (r.Right - r.Left) / 2 - width / 2 : r.Left + 2;
    const int y = (r.Top + r.Bottom) / 2;
    const TColor penColor = canvas.Pen().Color;
    canvas.Pen().Color = clGrayText;
    canvas.MoveTo(x, y);
    canvas.LineTo(x + width + 2, y);
    canvas.Pen().Color = penColor;
}

void TMainTaskLists::TasksGridDrawTitleCell(TCanvas& canvas, TField* field, const TRect& rect) {
    // Draws a small triangle at the right of the sort column's title, sized from the width b of a
    // space. Example: with b = 4 and Right = 200, x runs from 180 to 188 with the apex at 184, and
    // y from Top+8 to Top+20.
    if (!field || field->FieldName().compare(form_.Preferences.TaskSortField, Qt::CaseInsensitive) != 0) return;
    const int b = canvas.TextWidth(QStringLiteral(" "));
    const int left = rect.Right - 5 * b;
    const int right = rect.Right - 3 * b;
    const int apex = rect.Right - 4 * b;
    const int top = rect.Top + 2 * b;
    const int bottom = rect.Top + 5 * b;
    // Lit from the top left: the edges facing it in the highlight colour, the others in the shadow. Up: from
    // the bottom left along the base, up to the apex and back; down: from the top right along the top, down to
    // the apex and back.
    struct Edge {
        int x, y;
        TColor color;
    };
    // Ascending draws the apex at the top, pointing up; descending draws it at the bottom,
    // pointing down.
    const bool up = form_.Preferences.TaskSortAscending;
    const Edge start = up ? Edge{left, bottom, clNone} : Edge{right, top, clNone};
    const Edge edges[] = {up ? Edge{right, bottom, clBtnHighlight} : Edge{left, top, cl3DDkShadow},
                          up ? Edge{apex, top, clBtnHighlight} : Edge{apex, bottom, cl3DDkShadow},
                          up ? Edge{left, bottom, cl3DDkShadow} : Edge{right, top, clBtnHighlight}};
    const TColor penColor = canvas.Pen().Color;
    canvas.MoveTo(start.x, start.y);
    for (const Edge& edge : edges) {
        canvas.Pen().Color = edge.color;
        canvas.LineTo(edge.x, edge.y);
    }
    canvas.Pen().Color = penColor;
}

void TMainTaskLists::TasksGridFieldChanged(TField* field) {
    // Acts only on PercentCompleted changes made in the selected cell. The flag is cleared while
    // ApplyTaskPercentCompleted writes, so the field changes it makes do not re-enter here. The
    // flag is restored when it throws as well.
    if (!fieldChangedAttached_ || !field) return;
    if (field->FieldName().compare(QLatin1String("PercentCompleted"), Qt::CaseInsensitive) != 0) return;
    TField* selected = TasksGrid->GetSelectedField();
    if (!selected || selected != field) return;
    fieldChangedAttached_ = false;
    try {
        ApplyTaskPercentCompleted(TasksQuery, field->AsInteger());
    } catch (...) {
        fieldChangedAttached_ = true;
        throw;
    }
    fieldChangedAttached_ = true;
    // Repaints the row so its colour and strike-through follow the new completion.
    TasksGrid->InvalidateCurrentRow();
}

void TMainTaskLists::SaveTaskRow() {
    // A row edited since it was read is described against it (Modified); a new one as what it holds (Created).
    const data::TaskState state = TaskRecordBeforeEdit ? data::TaskState::Existing : data::TaskState::New;
    // The typed values are captured before the save, so that a failed save can put them back.
    const data::TaskEntry entry = data::TaskEntry::Take(TasksQuery);
    savingTask_ = true;
    try {
        // A task made in the list belongs to no booking.
        data_.Engine().SaveTask(TasksQuery, state, 0, TaskRecordBeforeEdit.get());
    } catch (...) {
        savingTask_ = false;
        // The pending row is rebuilt before rethrowing, so the caller's error message appears over
        // the values the user typed.
        RestorePendingTask(entry);
        throw;
    }
    savingTask_ = false;
    // The snapshot is dropped only after a successful save; a failed one keeps it for the retry.
    TaskRecordBeforeEdit.reset();
}

void TMainTaskLists::RestorePendingTask(const data::TaskEntry& entry) {
    // The write transaction was rolled back: the list reads what is stored, and the typed values go back into a
    // pending row for another try. The before-edit record stays, to describe that try.
    std::unique_ptr<TTaskRecord> beforeEdit = std::move(TaskRecordBeforeEdit);
    fieldChangedAttached_ = false;
    try {
        if (Editing(TasksQuery)) TasksQuery.Cancel();
        TasksQuery.Requery();
        const int taskId = entry.TaskId(TasksQuery);
        // A row never stored has no positive TaskId, so PutBack is told the row was not found.
        const bool found = taskId > 0 && TasksQuery.Locate(QStringLiteral("TaskId"), taskId);
        TaskRecordBeforeEdit = std::move(beforeEdit);
        entry.PutBack(TasksQuery, found);
    } catch (const std::exception&) {
        // The file cannot be read now; the caller's message says why.
    }
    fieldChangedAttached_ = true;
}

void TMainTaskLists::PostPendingTask() {
    // Posting runs BeforePost and so SaveTaskRow; any exception from it reaches the caller.
    if (TasksQuery.Active() && Editing(TasksQuery)) TasksQuery.Post();
}

void TMainTaskLists::CloseLists() {
    // The database closes whatever happens to the pending edit: one that cannot be posted is told and dropped.
    try {
        PostPendingTask();
    } catch (const EAbort&) {
        TasksQuery.Cancel();
    } catch (const Exception& error) {
        TasksQuery.Cancel();
        MessageDlg(error.Message(), mtError, {mbOK});
    }
    TasksQuery.Close();
    TaskRecordBeforeEdit.reset();
    form_.RemindersQuery.Close();
}

void TMainTaskLists::ShowBookingOf(int bookingId) {
    // When no LocateBooking service is set, the booking counts as not found.
    const TBookingShown shown =
        services_.LocateBooking ? services_.LocateBooking(form_, bookingId) : TBookingShown::NotFound;
    if (shown == TBookingShown::NotFound) {
        MessageDlg(QStringLiteral("Booking Id %1 does not exist. It may have been recently deleted by another user.")
                       .arg(bookingId),
                   mtInformation, {mbOK});
        return;
    }
    if (shown == TBookingShown::Modified) {
        // The booking window now names it as the last modified booking.
        form_.UpdateCommandStates();
        // The task list is re-read as well, while it is open.
        if (TasksQuery.Active()) TasksQuery.Requery();
    }
}

void TMainTaskLists::ReminderDBGridDblClick() {
    TADOQuery& reminders = form_.RemindersQuery;
    if (!reminders.Active() || reminders.IsEmpty()) {
        MessageDlg(QStringLiteral("There is no selected booking to view."), mtInformation, {mbOK});
        return;
    }
    // Transaction bookings are refused before any booking is located.
    if (reminders.FieldByName(QStringLiteral("Trans")).AsBoolean()) {
        MessageDlg(QStringLiteral("Transaction bookings can not be modified."), mtInformation, {mbOK});
        return;
    }
    ShowBookingOf(reminders.FieldByName(QStringLiteral("BookingId")).AsInteger());
    // Clicks the form's RefreshItem command after every view, whether or not the booking was
    // found.
    form_.Item(QStringLiteral("RefreshItem"))->Click();
}

void TMainTaskLists::ViewTask() {
    if (!OnTasksTab()) {
        MessageDlg(kNoTaskToView, mtInformation, {mbOK});
        return;
    }
    // Posting first means any exception from the save stops the view. It also means the editor or
    // booking sees the saved values.
    PostPendingTask();
    if (!TasksQuery.Active() || TasksQuery.IsEmpty()) {
        MessageDlg(kNoTaskToView, mtInformation, {mbOK});
        return;
    }
    const int bookingId = TasksQuery.FieldByName(QStringLiteral("BookingId")).AsInteger();
    // A task with no booking (BookingId 0) opens in the task editor. Any other task opens its
    // booking.
    if (bookingId == 0) {
        const int taskId = TasksQuery.FieldByName(QStringLiteral("TaskId")).AsInteger();
        TTaskEditForm editor(&form_, data_, services_.Lookup);
        if (editor.Execute(taskId)) {
            // After a save the list is re-read and returns to the same task.
            TasksQuery.Requery();
            TasksQuery.Locate(QStringLiteral("TaskId"), taskId);
        }
        return;
    }
    ShowBookingOf(bookingId);
}

void TMainTaskLists::NewTask() {
    TTaskEditForm editor(&form_, data_, services_.Lookup);
    // The editor is built before the permission check, and Execute(-1) opens it for a new task.
    // The list is re-read only when it is open, then moved to the new task's id.
    if (!Lookup().CanWriteTask(false, QString())) {
        ShowMessage(data::PermissionRefusal(QStringLiteral("You are not allowed to add tasks")));
        return;
    }
    if (editor.Execute(-1) && TasksQuery.Active()) {
        TasksQuery.Requery();
        TasksQuery.Locate(QStringLiteral("TaskId"), editor.TaskId);
    }
}

void TMainTaskLists::DeleteTaskItemClick() {
    if (!OnTasksTab()) {
        MessageDlg(kNoTaskToDelete, mtInformation, {mbOK});
        return;
    }
    if (!TasksQuery.Active() || TasksQuery.IsEmpty() || TasksQuery.State() == dsInsert) {
        // A row being inserted is cancelled rather than deleted, since nothing of it is stored
        // yet.
        if (TasksQuery.Active() && TasksQuery.State() == dsInsert) TasksQuery.Cancel();
        else MessageDlg(kNoTaskToDelete, mtInformation, {mbOK});
        return;
    }
    const QString owner = TasksQuery.FieldByName(QStringLiteral("Owner")).AsString();
    if (!Lookup().CanWriteTask(true, owner)) {
        ShowMessage(data::PermissionRefusal(QStringLiteral("You are not allowed delete this task")));
        return;
    }
    const int taskId = TasksQuery.FieldByName(QStringLiteral("TaskId")).AsInteger();
    const int bookingId = TasksQuery.FieldByName(QStringLiteral("BookingId")).AsInteger();
    QString subject = TasksQuery.FieldByName(QStringLiteral("Subject")).AsString();
    if (subject.isEmpty()) subject = QStringLiteral("no subject");
    QString question = QStringLiteral("Delete TaskId %1").arg(taskId);
    if (bookingId > 0) question += QStringLiteral(" which is attached to BookingId %1").arg(bookingId);
    question += QStringLiteral("\r\rSubject: ") + subject;
    if (MessageDlg(question, mtConfirmation, {mbOK, mbCancel}) != mrOk) return;
    if (Editing(TasksQuery)) TasksQuery.Cancel();
    // The row position is kept for after the re-read. For example, deleting row 3 of 5 lands on
    // row 3, the task that followed; deleting row 5 of 5 gives min(5, 4) = 4.
    const int row = TasksQuery.RecNo();
    try {
        // The rights are the dataset's to check, as for a delete through it.
        if (TasksQuery.BeforeDelete) TasksQuery.BeforeDelete(TasksQuery);
        data_.Engine().DeleteTask(taskId);
    } catch (...) {
        // Nothing was written: the list stays on the task.
        TasksQuery.Requery();
        TasksQuery.Locate(QStringLiteral("TaskId"), taskId);
        throw;
    }
    // The list stays where a delete of its row leaves it: on the task that followed, or on the last one.
    TasksQuery.Requery();
    if (!TasksQuery.IsEmpty()) TasksQuery.SetRecNo(std::min(row, TasksQuery.RecordCount()));
}

void TMainTaskLists::PrintTaskList() {
    // Posting first includes the pending edit in the printout. Nothing is printed when the print
    // service is not set or the list is closed.
    PostPendingTask();
    if (!services_.PrintTasks || !TasksQuery.Active()) return;
    services_.PrintTasks(form_, TasksQuery);
}
