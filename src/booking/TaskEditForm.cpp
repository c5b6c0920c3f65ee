// The stand-alone task window: open, edit, and on OK post and describe the change in History.
#include "booking/TaskEditForm.h"

#include "booking/DatabaseBusy.h"
#include "booking/TaskEditFrame.h"
#include "data/bookings/BookingEngine.h"
#include "data/bookings/TaskRecord.h"
#include "data/module/DataModule.h"
#include "platform/db/Field.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/ScreenService.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/FormDescription.h"

// Builds the window from its description table and embeds a task editor frame that shares this
// data module. A null lookup is handed on to the frame, which then creates and keeps a lookup
// module of its own on first use.
TTaskEditForm::TTaskEditForm(QWidget* owner, TData& data, TSQLData* lookup) : TForm(owner), data_(data) {
    ui::DescribeForm(
        *this, {"TaskEditForm", "Edit Task", bsSizeable, poScreenCenter, 480, 300},
        {
            // name         class        parent left top width height caption  properties
            {FORM_MEMBER(OkButton), "TButton", "", 300, 244, 80, 25, "Ok", "Default=True"},
            {FORM_MEMBER(CancelButton), "TButton", "", 392, 244, 80, 25, "Cancel", "Cancel=True; ModalResult=mrCancel"},
            {FORM_MEMBER(StatusBar), "TStatusBar", "", 0, 281, 480, 19},
        });
    StatusBar->SetSimplePanel(true);
    TaskEditFrame = new TTaskEditFrame(this, data_, lookup);
    TaskEditFrame->EmbedIn(ClientArea(), 0, 0);
    // The frame's rule handlers are detached before saving, so the save's own field writes cannot
    // set off the status, percent or completed-date rules. They are attached again only when the
    // save fails, so the user can go on editing.
    OkButton->OnClick = [this](QObject*) {
        TaskEditFrame->DisableControls();
        // The task and its History row are one change; when it fails the window stays with the values as typed.
        try {
            const rtl::HourGlass hourGlass;
            // A snapshot in loaded_ means an opened task, saved as Existing with its values as
            // loaded. Booking id 0 leaves the row's BookingId untouched.
            TaskEditFrame->SaveTaskChanges(loaded_ ? data::TaskState::Existing : data::TaskState::New, 0,
                                           loaded_.get());
        } catch (const std::exception& e) {
            TaskEditFrame->EnableControls();
            // A busy database is reported and swallowed, so the window stays open. Any other error
            // goes on to the caller.
            if (booking::TellIfDatabaseBusy(e)) return;
            throw;
        }
        SetModalResult(mrOk);
    };
    // Cancelling the query drops a pending insert or edit before the window closes, so nothing
    // typed is posted.
    CancelButton->OnClick = [this](QObject*) {
        TaskEditFrame->DisableControls();
        TDataSet& query = TaskEditFrame->TasksQuery;
        query.Cancel();
        SetModalResult(mrCancel);
    };
    Loaded();
}

TTaskEditForm::~TTaskEditForm() = default;

// For -1, a pending row is inserted with its Owner set to the current user, and no snapshot is
// taken. For any other id, the task is opened first and the snapshot is read from the opened row.
// A missing task is reported without the window ever showing.
bool TTaskEditForm::Execute(int taskId) {
    TaskId = taskId;
    loaded_.reset();
    TTaskEditFrame& frame = *TaskEditFrame;
    if (taskId == -1) {
        frame.NewTask();
        frame.TasksQuery.FieldByName(QStringLiteral("Owner")).SetAsString(data_.CurrentUserId());
        frame.EnableControls();
    } else {
        if (!frame.OpenTask(taskId)) {
            MessageDlg(QStringLiteral("TaskId %1 not found").arg(taskId), mtError, {mbOK});
            return false;
        }
        frame.EnableControls();
        loaded_ = std::make_unique<TTaskRecord>();
        loaded_->DataSet = &frame.TasksQuery;
        loaded_->Load();
    }
    ShowHistoryInfo();
    const int result = ShowModal();
    // The rule handlers are detached again however the window closed, since the query is cancelled
    // or closed next.
    frame.DisableControls();
    // Closed some other way than its buttons: nothing half-edited stays behind.
    TDataSet& query = frame.TasksQuery;
    if (result != mrOk) {
        query.Cancel();
        frame.TasksQuery.Close();
        return false;
    }
    // For a new task, the id comes from the posted row. If the query is no longer active or is
    // empty, TaskId keeps the id passed in.
    if (query.Active() && !query.IsEmpty()) TaskId = query.FieldByName(QStringLiteral("TaskId")).AsInteger();
    frame.TasksQuery.Close();
    return true;
}

// TaskId() gives -1 when the query is not open; both 0 and -1 read as n/a, as for a new row not
// yet posted.
void TTaskEditForm::ShowHistoryInfo() {
    QString owner, created, modified;
    TaskEditFrame->GetHistoryInfo(owner, created, modified);
    const int id = TaskEditFrame->TaskId();
    StatusBar->SetSimpleText(QStringLiteral("Owner: ") + owner + QStringLiteral("   Created: ") + created +
                             QStringLiteral("   Modified: ") + modified + QStringLiteral("   TaskId: ") +
                             (id == 0 || id == -1 ? QStringLiteral("n/a") : QString::number(id)));
}
