// The task editor's frame: its controls, its queries and the rules between status, percent and completed date.
#include "booking/TaskEditFrame.h"

#include "controls/edit/DateTimePicker.h"
#include "controls/edit/WwDBComboBox.h"
#include "controls/edit/WwDBEdit.h"
#include "controls/edit/WwDBSpinEdit.h"
#include "controls/edit/WwFormClasses.h"
#include "data/bookings/TaskEditRules.h"
#include "data/bookings/TaskRecord.h"
#include "data/bookings/TaskVocabulary.h"
#include "data/module/DataModule.h"
#include "data/module/LookupQueries.h"
#include "data/module/SQLDataModule.h"
#include "platform/db/Field.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/DateUtils.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace {

// The list is cleared before it is filled, so refilling a combo never doubles its entries.
void FillCombo(TwwDBCustomComboBox& combo, const QStringList& items) {
    combo.SetMapList(true);
    combo.Items().Clear();
    for (const QString& item : items) combo.Items().Add(item);
}

}  // namespace

// Uses the lookup module handed to the constructor. Without one, it creates a module over data_ on
// first call and reuses it for the frame's lifetime.
TSQLData& TTaskEditFrame::Lookup() {
    if (lookup_) return *lookup_;
    if (!ownLookup_) ownLookup_ = std::make_unique<TSQLData>(data_);
    return *ownLookup_;
}

// Kept outside the class so any combo can be filled with the same status or priority entries.
void FillTaskStatusCombo(TwwDBCustomComboBox& combo) { FillCombo(combo, data::TaskStatusComboItems()); }
void FillTaskPriorityCombo(TwwDBCustomComboBox& combo) { FillCombo(combo, data::TaskPriorityComboItems()); }

// Builds the controls from the description table, then wires the queries, the data bindings and
// the change handlers.
TTaskEditFrame::TTaskEditFrame(QWidget* owner, TData& data, TSQLData* lookup)
    : TForm(owner), data_(data), lookup_(lookup) {
    controls::RegisterEditFormClasses();
    ui::DescribeForm(*this, {"TaskEditFrame", "", bsNone, poDesigned, 480, 236},
                     {
                         // name                   class          parent left top width height caption properties
                         {FORM_MEMBER(TaskGroupBox), "TGroupBox", "", 4, 2, 472, 230, "Task"},
                         {"SubjectLabel", "TLabel", "TaskGroupBox", 8, 22, 80, 16, "Subject"},
                         {FORM_MEMBER(SubjectDBEdit), "TwwDBEdit", "TaskGroupBox", 104, 18, 356, 21},
                         {"AssigneeLabel", "TLabel", "TaskGroupBox", 8, 48, 80, 16, "Assignee"},
                         {FORM_MEMBER(AssigneeDBComboBox), "TwwDBComboBox", "TaskGroupBox", 104, 44, 356, 21},
                         {"StatusLabel", "TLabel", "TaskGroupBox", 8, 74, 80, 16, "Status"},
                         {FORM_MEMBER(StatusComboBox), "TwwDBComboBox", "TaskGroupBox", 104, 70, 120, 21},
                         {"PriorityLabel", "TLabel", "TaskGroupBox", 240, 74, 90, 16, "Priority"},
                         {FORM_MEMBER(PriorityComboBox), "TwwDBComboBox", "TaskGroupBox", 340, 70, 120, 21},
                         {"PercentLabel", "TLabel", "TaskGroupBox", 8, 100, 80, 16, "% Complete"},
                         {FORM_MEMBER(PercentCompletedSpinEdit), "TwwDBSpinEdit", "TaskGroupBox", 104, 96, 64, 21},
                         {"StartDateLabel", "TLabel", "TaskGroupBox", 240, 100, 90, 16, "Start Date"},
                         {FORM_MEMBER(StartDatePicker), "TwwDBDateTimePicker", "TaskGroupBox", 340, 96, 120, 21},
                         {"DueDateLabel", "TLabel", "TaskGroupBox", 8, 126, 80, 16, "Due Date"},
                         {FORM_MEMBER(DueDatePicker), "TwwDBDateTimePicker", "TaskGroupBox", 104, 122, 120, 21},
                         {"CompletedLabel", "TLabel", "TaskGroupBox", 240, 126, 90, 16, "Completed"},
                         {FORM_MEMBER(CompletedDatePicker), "TwwDBDateTimePicker", "TaskGroupBox", 340, 122, 120, 21},
                         {"DescriptionLabel", "TLabel", "TaskGroupBox", 8, 152, 90, 16, "Description"},
                         {FORM_MEMBER(DescriptionDBEdit), "TwwDBEdit", "TaskGroupBox", 104, 148, 356, 72},
                     });
    // Both queries use the data module's connection. The History query only reads rows, and its
    // TaskId parameter is set each time GetHistoryInfo opens it.
    TasksQuery.SetConnection(&data_.ADOConnection);
    StatusBarQuery.SetConnection(&data_.ADOConnection);
    StatusBarQuery.LockType = ltReadOnly;
    StatusBarQuery.SQL.SetText(QStringLiteral("select * \nfrom [History]\nwhere TaskId = :TaskId"));
    TasksDataSource.SetDataSet(&TasksQuery);

    // Each edit reads and writes its named Tasks field through TasksDataSource, so its changes
    // land in the query's current row.
    const std::pair<TwwDBCustomEdit*, const char*> edits[] = {
        {SubjectDBEdit, "Subject"},
        {AssigneeDBComboBox, "Assignee"},
        {StatusComboBox, "Status"},
        {PriorityComboBox, "Priority"},
        {PercentCompletedSpinEdit, "PercentCompleted"},
        {DescriptionDBEdit, "Description"},
    };
    for (const auto& [edit, field] : edits) {
        edit->SetDataSource(&TasksDataSource);
        edit->SetDataField(QString::fromLatin1(field));
    }
    const std::pair<TwwDBDateTimePicker*, const char*> pickers[] = {
        {StartDatePicker, "StartDate"}, {DueDatePicker, "DueDate"}, {CompletedDatePicker, "CompletedDate"}};
    for (const auto& [picker, field] : pickers) {
        picker->SetDataSource(&TasksDataSource);
        picker->SetDataField(QString::fromLatin1(field));
        picker->SetDisplayFormat(QStringLiteral("mmm d yyyy"));
    }
    // The assignee is free text; its list has no entries.
    AssigneeDBComboBox->SetStyle(csDropDown);
    StatusComboBox->SetStyle(csDropDownList);
    PriorityComboBox->SetStyle(csDropDownList);
    // Each spin step is 25, up to 100; the 0 to 100 range is also enforced when text is typed, in
    // PercentCompletedSpinEditChange.
    PercentCompletedSpinEdit->Increment = 25;
    PercentCompletedSpinEdit->MaxValue = 100;
    DescriptionDBEdit->SetWordWrap(true);
    DescriptionDBEdit->SetShowVertScrollBar(true);
    FillTaskPriorityCombo(*PriorityComboBox);
    FillTaskStatusCombo(*StatusComboBox);

    // A refusal of the lookup module aborts the operation with its message and leaves the row as it was.
    TasksQuery.BeforeInsert = [this](TDataSet& d) { Lookup().TaskBeforeInsert(d); };
    TasksQuery.BeforeEdit = [this](TDataSet& d) { Lookup().TaskBeforeEdit(d); };
    TasksQuery.BeforeDelete = [this](TDataSet& d) { Lookup().TaskBeforeDelete(d); };
    TasksQuery.BeforePost = [this](TDataSet& d) { Lookup().TaskBeforePost(d); };
    // AfterOpen runs on every Open, so the alignment is set again each time OpenWith reopens the
    // query.
    TasksQuery.AfterOpen = [](TDataSet& d) {
        d.FieldByName(QStringLiteral("PercentCompleted")).SetAlignment(taLeftJustify);
    };

    // These controls only mark the frame as modified. Status, percent and completed date have rule
    // handlers instead, and the due date also recolours.
    const auto modify = [this](QObject*) { OnModify(); };
    for (TEdit* edit : std::initializer_list<TEdit*>{StartDatePicker, DescriptionDBEdit, AssigneeDBComboBox,
                                                     SubjectDBEdit, PriorityComboBox})
        edit->OnChange = modify;
    DueDatePicker->OnChange = [this](QObject*) { DueDatePickerChange(); };
    OnResize = [this](QObject*) { FrameResize(); };
    // The rule handlers start detached and are attached by EnableControls, so loading a row cannot
    // set off the rules.
    SetRuleHandlers(false);
    Loaded();
}

// Every change handler captures this, so all of them are cleared before the controls are torn
// down.
TTaskEditFrame::~TTaskEditFrame() {
    SetRuleHandlers(false);
    for (TEdit* edit : ui::ChildControls<TEdit>(*this)) edit->OnChange = nullptr;
}

// Replaces the whole SQL text with the condition and binds at most one parameter; with an empty
// name, none is bound. NewTask's "TaskId = Null" condition matches no row under SQL null
// comparison, so the query opens with its fields but no records.
void TTaskEditFrame::OpenWith(const QString& condition, const QString& param, const QVariant& value) {
    TasksQuery.Close();
    TasksQuery.SQL.SetText(QStringLiteral("select *\nfrom [Tasks]\nwhere ") + condition);
    if (!param.isEmpty()) data::SetParams(TasksQuery, {{param, value}});
    TasksQuery.Open();
}

// Returns whether the booking has a task. The frame starts unmodified, and the overdue colours
// follow the row just read.
bool TTaskEditFrame::OpenForBooking(int bookingId) {
    OpenWith(QStringLiteral("[Tasks].BookingId = :BookingId"), QStringLiteral("BookingId"), bookingId);
    Modified = false;
    UpdateOverdueColours();
    return !TasksQuery.IsEmpty();
}

bool TTaskEditFrame::OpenTask(int taskId) {
    OpenWith(QStringLiteral("[Tasks].TaskId = :TaskId"), QStringLiteral("TaskId"), taskId);
    Modified = false;
    UpdateOverdueColours();
    return !TasksQuery.IsEmpty();
}

// Opens the empty result only to have the fields, then inserts a pending row for the controls to
// fill.
void TTaskEditFrame::NewTask() {
    OpenWith(QStringLiteral("[Tasks].TaskId = Null"), QString(), {});
    TasksQuery.Insert();
    Modified = false;
    UpdateOverdueColours();
}

int TTaskEditFrame::TaskId() {
    if (!TasksQuery.Active()) return -1;
    return TasksQuery.FieldByName(QStringLiteral("TaskId")).AsInteger();
}

QString TTaskEditFrame::TaskOwner() {
    if (!TasksQuery.Active()) return QString();
    return TasksQuery.FieldByName(QStringLiteral("Owner")).AsString();
}

// Without History rows, all three values read n/a. Otherwise the owner comes from the task row,
// and "created" is the first row's stamp only when that row is a TaskCreated entry. "Modified" is
// the stamp of the last TaskModified row in the query's order, found by walking back from the end,
// and it equals "created" when there is none. For rows Created (Jan 1), Modified (Jan 5) and
// Modified (Jan 9) in that order, the result is Jan 1 and Jan 9.
void TTaskEditFrame::GetHistoryInfo(QString& owner, QString& created, QString& modified) {
    data::OpenedQuery history(StatusBarQuery, {{QStringLiteral("TaskId"), TaskId()}});
    if (history->IsEmpty()) {
        owner = created = modified = QStringLiteral("n/a");
        return;
    }
    owner = TaskOwner();
    if (owner.isEmpty()) owner = QStringLiteral("n/a");
    const auto stamp = [&] {
        return FormatDateTime(QStringLiteral("mmm d yyyy"),
                              history->FieldByName(QStringLiteral("HistoryTimeStamp")).AsDateTime());
    };
    const auto code = [&] { return history->FieldByName(QStringLiteral("HistoryCode")).AsInteger(); };
    history->First();
    created = code() == static_cast<int>(data::HistoryCode::TaskCreated) ? stamp() : QStringLiteral("unknown");
    modified = created;
    for (history->Last(); !history->Bof(); history->Prior()) {
        if (code() == static_cast<int>(data::HistoryCode::TaskModified)) {
            modified = stamp();
            break;
        }
    }
}

// Sets or clears all three rule handlers together, and records which is the case in
// rulesAttached_.
void TTaskEditFrame::SetRuleHandlers(bool attached) {
    rulesAttached_ = attached;
    StatusComboBox->OnChange = attached ? TNotifyEvent([this](QObject*) { StatusComboBoxChange(); }) : TNotifyEvent();
    PercentCompletedSpinEdit->OnChange =
        attached ? TNotifyEvent([this](QObject*) { PercentCompletedSpinEditChange(); }) : TNotifyEvent();
    CompletedDatePicker->OnChange =
        attached ? TNotifyEvent([this](QObject*) { CompletedDatePickerChange(); }) : TNotifyEvent();
}

void TTaskEditFrame::EnableControls() { SetRuleHandlers(true); }
void TTaskEditFrame::DisableControls() { SetRuleHandlers(false); }

// Only a browsed, non-empty row is put into edit so that a rule can write its fields. Rows already
// being inserted or edited are left as they are.
void TTaskEditFrame::EnsureEditing() {
    if (TasksQuery.Active() && TasksQuery.State() == dsBrowse && !TasksQuery.IsEmpty()) TasksQuery.Edit();
}

void TTaskEditFrame::Changed() {
    UpdateOverdueColours();
    Modified = true;
}

// The rule's own writes show in the other two controls, whose handlers would apply their rules to them.
void TTaskEditFrame::RunRule(const std::function<void()>& rule) {
    if (OnControlChange) OnControlChange();
    // The three handlers are saved and then cleared while the rule runs. Restore puts them back
    // when it leaves scope, even when the rule throws.
    TNotifyEvent status = StatusComboBox->OnChange;
    TNotifyEvent percent = PercentCompletedSpinEdit->OnChange;
    TNotifyEvent completed = CompletedDatePicker->OnChange;
    StatusComboBox->OnChange = nullptr;
    PercentCompletedSpinEdit->OnChange = nullptr;
    CompletedDatePicker->OnChange = nullptr;
    struct Restore {
        TTaskEditFrame& frame;
        TNotifyEvent status, percent, completed;
        ~Restore() {
            // A handler set again meanwhile (the percent one re-entering) keeps its own.
            if (!frame.StatusComboBox->OnChange) frame.StatusComboBox->OnChange = status;
            if (!frame.PercentCompletedSpinEdit->OnChange) frame.PercentCompletedSpinEdit->OnChange = percent;
            if (!frame.CompletedDatePicker->OnChange) frame.CompletedDatePicker->OnChange = completed;
        }
    } restore{*this, status, percent, completed};
    // With the query closed, the rule is skipped, but the colours and Modified are still updated.
    if (TasksQuery.Active()) {
        EnsureEditing();
        rule();
    }
    Changed();
}

void TTaskEditFrame::StatusComboBoxChange() {
    RunRule([this] {
        const QString value = StatusComboBox->GetValue();
        try {
            // An empty status value is passed to the rule as 0.
            ApplyTaskStatus(TasksQuery, value.isEmpty() ? 0 : value.toInt());
        } catch (const Exception&) {
            // A row that cannot take the change keeps what it had.
        }
    });
}

// A typed value outside 0 to 100 is clamped first, for example 150 becomes 100 and -5 becomes 0.
// The rule then runs in the pass that the clamped value sets off.
void TTaskEditFrame::PercentCompletedSpinEditChange() {
    bool ok = false;
    const int percent = PercentCompletedSpinEdit->Text().trimmed().toInt(&ok);
    if (ok && (percent < 0 || percent > 100)) {
        // Showing the limited value runs this handler again with it.
        PercentCompletedSpinEdit->SetValue(percent < 0 ? 0 : 100);
        return;
    }
    RunRule([&] {
        // A text that is no number changes nothing else.
        if (ok) ApplyTaskPercentCompleted(TasksQuery, percent);
    });
}

void TTaskEditFrame::CompletedDatePickerChange() {
    // The picker's text goes to the rule as shown, even when it is empty.
    RunRule([this] { ApplyTaskCompletedDate(TasksQuery, CompletedDatePicker->Text()); });
}

// The due date has no rule of its own. A change to it only notifies and recolours, since it
// decides whether the task is overdue.
void TTaskEditFrame::DueDatePickerChange() {
    if (OnControlChange) OnControlChange();
    Changed();
}

// Unlike Changed, this leaves the overdue colours as they are, since these fields do not affect
// them.
void TTaskEditFrame::OnModify() {
    if (OnControlChange) OnControlChange();
    Modified = true;
}

// A task is overdue when its due date is set, today's date is past the due day, and no completed
// date is either typed or stored. Both days are compared with the time cut off: a task due
// yesterday at 14:00 is overdue all of today, and one due today is not overdue yet. Overdue shows
// as a red subject and due date.
void TTaskEditFrame::UpdateOverdueColours() {
    bool overdue = false;
    if (TasksQuery.Active() && !TasksQuery.IsEmpty()) {
        const TField& due = TasksQuery.FieldByName(QStringLiteral("DueDate"));
        overdue = !due.IsNull() && std::floor(rtl::CurrentClock().Now()) > std::floor(due.AsDateTime()) &&
                  CompletedDatePicker->Text().trimmed().isEmpty() &&
                  TasksQuery.FieldByName(QStringLiteral("CompletedDate")).IsNull();
    }
    const TColor colour = overdue ? clRed : clWindowText;
    SubjectDBEdit->Font().SetColor(colour);
    DueDatePicker->Font().SetColor(colour);
}

// The group box keeps its left margin on both sides: a client width of 480 with left 4 gives 472.
// Assignee and description then reach to 12 pixels from its right edge, for example 472 - 104 - 12
// = 356, and never go below 40.
void TTaskEditFrame::FrameResize() {
    const int width = ClientWidth() - 2 * TaskGroupBox->Left();
    TaskGroupBox->SetWidth(width);
    for (TControl* control : std::initializer_list<TControl*>{AssigneeDBComboBox, DescriptionDBEdit})
        control->SetWidth(std::max(40, width - control->Left() - 12));
}

// A booking that already has a task opens it as Existing. Otherwise the empty result left open by
// OpenForBooking takes a new row tied to the booking, reported as New.
data::TaskState TTaskEditFrame::AddTask(int bookingId) {
    if (OpenForBooking(bookingId)) return data::TaskState::Existing;
    TasksQuery.Insert();
    TasksQuery.FieldByName(QStringLiteral("BookingId")).SetAsInteger(bookingId);
    Modified = false;
    return data::TaskState::New;
}

// Nothing is saved while the query is closed. The typed values are taken before the write, so a
// failed New or Existing save can put them back; other states are not restored. Modified is
// cleared only when the write succeeds.
void TTaskEditFrame::SaveTaskChanges(data::TaskState taskState, int bookingId, const TTaskRecord* snapshot) {
    if (!TasksQuery.Active()) return;
    // A new booking's id is known only once the booking has been saved.
    if (bookingId > 0 && TasksQuery.State() == dsInsert)
        TasksQuery.FieldByName(QStringLiteral("BookingId")).SetAsInteger(bookingId);
    // A write that fails puts the typed values back for another try; a refused delete leaves the task shown.
    const bool keepsEntry = taskState == data::TaskState::New || taskState == data::TaskState::Existing;
    const data::TaskEntry entry = TakeEntry();
    try {
        data_.Engine().SaveTask(TasksQuery, taskState, bookingId, snapshot);
    } catch (...) {
        if (keepsEntry) RestoreEntry(entry, bookingId);
        throw;
    }
    Modified = false;
}

data::TaskEntry TTaskEditFrame::TakeEntry() const { return data::TaskEntry::Take(TasksQuery); }

void TTaskEditFrame::RestoreEntry(const data::TaskEntry& entry, int bookingId) {
    // The write transaction was rolled back: the query reads what is stored, and the typed values go back into a
    // pending row, so that the user can save again.
    try {
        // The History rows in hand may be gone with the rollback, and their counter gives their ids out again.
        if (data_.HistoryTable.Active()) data_.HistoryTable.Requery();
        // Cancelling drops the pending row whose values were taken before the write.
        TasksQuery.Cancel();
        // A task without a booking is found again by its own id (none while it is new).
        const int taskId = entry.TaskId(TasksQuery);
        bool found = false;
        // The row is found again by booking id first, then by task id. With neither, the query is
        // left open on an empty result, and PutBack gets found as false.
        if (bookingId > 0) found = OpenForBooking(bookingId);
        else if (taskId > 0) found = OpenTask(taskId);
        else OpenWith(QStringLiteral("[Tasks].TaskId = Null"), QString(), {});
        // Modified stays set, because the values put back are not stored yet.
        entry.PutBack(TasksQuery, found);
        Modified = true;
    } catch (const std::exception&) {
        // The file cannot be read now; the caller's message says why.
    }
}
