// The booking window's saving: validation, the group members an edit applies to, staging, checks and History.
#include "booking/BookingForm.h"

#include "booking/BookingCommands.h"
#include "booking/CommitRetry.h"
#include "booking/DatabaseBusy.h"
#include "booking/TaskEditFrame.h"
#include "controls/edit/DateTimePicker.h"
#include "data/bookings/BookingEngine.h"
#include "data/bookings/BookingValidation.h"
#include "data/bookings/TaskEntry.h"
#include "data/bookings/Trans.h"
#include "data/module/DataModule.h"
#include "data/module/SQLDataModule.h"
#include "platform/db/Field.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/ScreenService.h"
#include "platform/ui/Containers.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

bool TBookingForm::InsertNewBooking(qint32 resourceId, qint32 groupBookingId, TDateTime startDate, TDateTime endDate,
                                    TDateTime startTime, TDateTime endTime, const QString& client, const QString& ep,
                                    const QString& phone, const QString& description, const QString& notes,
                                    const QString& reminder) {
    if (!sqlData_.CanWriteResourceBookings(resourceId, false, QString())) {
        BookingId = -1;
        return false;
    }
    TADOTable& bookings = BookingsTable;
    try {
        OpenBookingsTable();
        bookings.Insert();
        if (resourceId != -1) bookings.FieldByName(QStringLiteral("ResourceId")).SetAsInteger(resourceId);
        if (groupBookingId > 0) bookings.FieldByName(QStringLiteral("GroupBookingId")).SetAsInteger(groupBookingId);
        bookings.FieldByName(QStringLiteral("Owner")).SetAsString(data_.CurrentUserId());
        bookings.FieldByName(QStringLiteral("BookingStart")).SetAsDateTime(startDate + startTime);
        bookings.FieldByName(QStringLiteral("BookingEnd")).SetAsDateTime(endDate + endTime);
        const std::pair<const char*, const QString*> texts[] = {{"Client", &client}, {"Ep", &ep},
                                                                {"Phone", &phone},   {"Description", &description},
                                                                {"Notes", &notes},   {"Reminder", &reminder}};
        for (const auto& [field, text] : texts) bookings.FieldByName(QLatin1String(field)).SetAsString(*text);
        BookingId = static_cast<qint32>(bookings.FieldByName(QStringLiteral("BookingId")).AsInteger());
        return true;
    } catch (const std::exception& e) {
        if (bookings.State() == dsInsert) bookings.Cancel();
        const auto* own = dynamic_cast<const Exception*>(&e);
        MessageDlg(QStringLiteral("An error occurred creating a new booking.\r") +
                       (own ? own->Message() : QString::fromLocal8Bit(e.what())),
                   mtError, {mbOK});
    }
    // Shown: the caller's command ends here, without a refusal of its own after the error.
    Abort();
}

void TBookingForm::OkButtonClick() { Close(); }

void TBookingForm::CloseItemClick() { Close(); }

void TBookingForm::CancelButtonClick() {
    OnCloseQuery = nullptr;
    TADOTable& bookings = BookingsTable;
    bookings.Cancel();
    Close();
}

void TBookingForm::UpdateItemClick() {
    SetActiveControl(nullptr);
    if (SaveBookingAndTask()) SetCaption(CaptionBase + QStringLiteral(" (unmodified)"));
    else if (bookingGone_) CloseWithoutQuestion();
}

void TBookingForm::FormCloseQuery(bool& canClose) {
    AttachDateHandlers(false, false, false);
    SetActiveControl(nullptr);
    // A booking deleted by another user has nothing left to save.
    canClose = SaveBookingAndTask() || bookingGone_;
    if (!canClose) ApplyAllDayState();
}

booking::ProceedAnswer TBookingForm::SaveBeforeProceeding(bool onlyExisting) {
    using booking::ProceedAnswer;
    SetActiveControl(nullptr);
    const bool needed = onlyExisting ? !NewBooking && Edited : NewBooking || Edited;
    if (!needed) return ProceedAnswer::Unchanged;
    if (MessageDlg(QStringLiteral("Do you want to save the booking before proceeding?"), mtInformation,
                   {mbYes, mbCancel}) != mrYes)
        return ProceedAnswer::Cancelled;
    if (SaveBookingAndTask()) return ProceedAnswer::Saved;
    if (bookingGone_) CloseWithoutQuestion();
    return ProceedAnswer::Cancelled;
}

bool TBookingForm::SaveBookingAndTask() {
    bool taskWritten = false;
    if (!SaveBooking(taskWritten)) return false;
    if (!taskWritten) return SaveTaskChanges();
    TaskWritten(true);
    return true;
}

void TBookingForm::SetEditedFlags() { EditRecord->SetChangedFlags(*OriginalRecord); }

data::ValidationCode TBookingForm::ValidateRow() {
    return data_.ValidateBooking(data::RowBookingValues(BookingsTable),
                                 static_cast<int>(BookingsTable.FieldByName(QStringLiteral("ResourceId")).AsInteger()));
}

namespace {

// The window's editors held on the user's entry while a save reads its row again, and on again however it ends.
class EditorsHeld {
public:
    explicit EditorsHeld(TDataSet& row) : row_(row) { row_.DisableControls(); }
    ~EditorsHeld() {
        try {
            row_.EnableControls();
        } catch (const std::exception&) {
            // The editors are on again; one that cannot read its row now reads it at its next change.
        }
    }
    EditorsHeld(const EditorsHeld&) = delete;
    EditorsHeld& operator=(const EditorsHeld&) = delete;

private:
    TDataSet& row_;
};

// The stored rows of a group's members as the group list is about to show them: what the user chooses from and
// what the save must still find.
class GroupMembersRead {
public:
    GroupMembersRead(TData& data, qint32 groupId) {
        query_.SetConnection(&data.ADOConnection);
        query_.SQL.SetText(QStringLiteral("select * from Bookings where GroupBookingId = :GroupBookingId"));
        query_.Parameters.ParamByName(QStringLiteral("GroupBookingId")).SetValue(groupId);
        query_.Open();
        for (; !query_.Eof(); query_.Next()) {
            std::unique_ptr<TBookingRecord> member = data.NewBookingRecord(query_);
            member->Load();
            const qint32 id = member->BookingId;
            members_[id] = std::move(member);
        }
        query_.Close();
    }
    const TBookingRecord* Find(qint32 bookingId) const {
        const auto found = members_.find(bookingId);
        return found == members_.end() ? nullptr : found->second.get();
    }

private:
    TADOQuery query_;
    std::map<qint32, std::unique_ptr<TBookingRecord>> members_;
};

}  // namespace

bool TBookingForm::SaveBooking(bool& taskWritten) {
    TADOTable& bookings = BookingsTable;
    // A user who may not change the booking saves nothing, so that the window can still be closed.
    if ((!NewBooking && !Edited) || ReadOnly) {
        bookings.Cancel();
        return true;
    }
    if (data_.CurrentUserId().isEmpty()) {
        MessageDlg(QStringLiteral("User identification is blank. The booking cannot be updated."), mtInformation,
                   {mbOK});
        return false;
    }
    if (const data::ValidationCode code = ValidateRow(); code != data::ValidationCode::Valid) {
        ShowValidateMessage(code);
        return false;
    }
    const EditorsHeld held(bookings);
    EditRecord->Load();
    SetEditedFlags();
    if (!MayBookChosenResource()) return false;
    std::unique_ptr<GroupMembersRead> membersRead;
    if (!NewBooking && !SingleBookingMode && EditRecord->GroupBookingId != 0)
        membersRead = std::make_unique<GroupMembersRead>(data_, EditRecord->GroupBookingId);
    const std::optional<booking::EditableBookings> editable =
        CheckBookingEditable(booking::EditableCheck::Update(EditRecord.get(), OriginalRecord->BookingId));
    if (!editable) return false;
    const QList<qint32>& ids = editable->Ids;
    saving_ = true;
    const qint32 lastModified = LastModifiedBookingId;
    const bool changedBefore = Changed;
    bool saved = false;
    // A commit ran: the members of a group that could be applied were.
    bool applied = false;
    {
        rtl::HourGlass hourGlass;
        std::unique_ptr<TPanel> panel;
        if (ids.size() > 1) {
            panel = std::make_unique<TPanel>(this);
            panel->SetBounds((ClientWidth() - 300) / 2, (ClientHeight() - 100) / 2, 300, 100);
            panel->SetCaption(QStringLiteral("Updating group bookings..."));
            panel->Show();
            panel->raise();
            repaint();
        }
        data::BookingSave request;
        request.Kind = EntryKind();
        request.Ids = ids;
        request.Edited = EditRecord.get();
        request.ReviewRefusals = editable->GroupCount != 0;
        // No row locks: each booking must still be what this window read of it (the others' what the group list
        // showed), or another user's change would be undone without a word.
        request.StillAsRead = [this, &membersRead](const TBookingRecord& stored) {
            if (stored.BookingId == OriginalRecord->BookingId) return stored.SameValues(*OriginalRecord);
            const TBookingRecord* read = membersRead ? membersRead->Find(stored.BookingId) : nullptr;
            return read && stored.SameValues(*read);
        };
        // The task goes into the booking's write transaction, so that one OK stores both or neither.
        const data::TaskEntry taskEntry = TaskEditFrame->TakeEntry();
        if (TaskState != data::TaskState::Unchanged)
            request.Also = [this, &taskWritten](qint32 bookingId) {
                TaskEditFrame->SaveTaskChanges(TaskState, bookingId, TaskSnapshot.get());
                taskWritten = true;
            };
        for (;;) {
            data::BookingSaveOutcome outcome;
            LastAction.reset();
            request.BookingId = BookingId;
            try {
                outcome = data_.Engine().SaveBookings(request);
            } catch (const ETransWriteError& e) {
                // Rolled back: the question waits with no lock held, and a retry starts from what is stored.
                AbandonSave();
                panel.reset();
                if (bookingGone_) break;
                if (booking::AskCommitRetry(e, data_.BookingsTrans.RetryDelay)) continue;
                // Declined: nothing of the save is stored, so that a group is never left split between the old and
                // the new values.
                MessageDlg(QStringLiteral("Your changes have not been saved."), mtError, {mbOK});
                break;
            } catch (const EAbort&) {
                AbandonSave();
                break;
            } catch (const std::exception& e) {
                // Nothing of the save reached the file.
                AbandonSave();
                panel.reset();
                ShowSaveFailure(QString::fromUtf8(e.what()));
                break;
            }
            BookingId = outcome.BookingId;
            // A new booking keeps the id drawn for it through a retry.
            if (request.Kind == data::BookingKind::New) EditRecord->BookingId = outcome.BookingId;
            if (outcome.Result == data::SaveResult::ChangedByOther) {
                panel.reset();
                const StaleChoice choice = ResolveStaleBooking();
                if (choice == StaleChoice::Retry) continue;
                saved = choice == StaleChoice::AlreadyStored;
                break;
            }
            if (outcome.Action) {
                LastModifiedBookingId = BookingId;
                LastAction = outcome.Action;
                Changed = true;
            }
            applied = saved = outcome.Result == data::SaveResult::Saved;
            // Shown once the write transaction has ended, so that nobody waits for this file meanwhile.
            for (const QString& notice : outcome.Notices) ShowMessage(notice);
            panel.reset();
            if (outcome.Result == data::SaveResult::Review)
                saved = ReviewGroupUpdate(ids, outcome.Results, applied, request.Also);
            else if (!applied) ShowPostMessage(EditRecord->BookingId, outcome.Results.value(0));
            break;
        }
        // Written, then rolled back with the booking: the task shows what is stored with the typed values pending.
        if (taskWritten && !saved) {
            TaskEditFrame->RestoreEntry(taskEntry, BookingId);
            taskWritten = false;
        }
    }
    if (saved) {
        // Stored: a read that fails now must not report the booking unsaved.
        try {
            ReadBookingAgain(BookingId);
            OriginalRecord->Load();
            if (NewBooking) UpdateCaptionBase();
        } catch (const std::exception&) {
        }
        NewBooking = false;
        Edited = false;
        Changed = true;
    } else {
        // What was not committed is not reported as saved; a failed commit of a group may have applied others.
        LastModifiedBookingId = lastModified;
        LastAction.reset();
        Changed = changedBefore || (applied && ids.size() > 1) || bookingGone_;
        // A commit that ran has named each booking it could not apply, a deleted one included.
        if (!bookingGone_) StoreEntry(!applied);
    }
    saving_ = false;
    UpdateCaption();
    UpdateStatusBar();
    return saved;
}

TBookingForm::StaleChoice TBookingForm::ResolveStaleBooking() {
    TADOTable& bookings = BookingsTable;
    // The row as it is now; the user's entry stays in EditRecord.
    if (!ReadBookingAgain(BookingId)) {
        BookingDeleted();
        return StaleChoice::Keep;
    }
    const std::unique_ptr<TBookingRecord> current = data_.NewBookingRecord(bookings);
    current->Load();
    if (MessageDlg(booking::ChangedByOtherNote(data_, *current) +
                       QStringLiteral("\r\rApply your changes to it as it is now? No saves nothing."),
                   mtConfirmation, {mbYes, mbNo}) != mrYes)
        return StaleChoice::Keep;
    // Their booking with the fields this user changed on top; the save compares with it from now on.
    OriginalRecord->Load();
    bookings.Edit();
    EditRecord->SaveChanged();
    EditRecord->Load();
    if (EditRecord->SameValues(*OriginalRecord)) {
        bookings.Cancel();
        return StaleChoice::AlreadyStored;
    }
    SetEditedFlags();
    return StaleChoice::Retry;
}

void TBookingForm::BookingDeleted(bool tell) {
    bookingGone_ = true;
    Changed = true;
    TADOTable& bookings = BookingsTable;
    bookings.Cancel();
    if (!tell) return;
    MessageDlg(booking::DeletedByOtherNote(BookingId) + QStringLiteral(" Your changes have not been saved."), mtWarning,
               {mbOK});
}

void TBookingForm::CloseWithoutQuestion() {
    OnCloseQuery = nullptr;
    Close();
}

bool TBookingForm::ReviewGroupUpdate(const QList<qint32>& ids, const QList<TBookingConflictResult>& results,
                                     bool& applied, const std::function<void(qint32 bookingId)>& also) {
    QString text = QStringLiteral("Some bookings were not updated.\r\rPlease review the update list.");
    const auto byOther = [](const TBookingConflictResult& result) {
        return result.Status == data::BookingStatus::ChangedByOther ||
               result.Status == data::BookingStatus::DeletedByOther;
    };
    if (std::any_of(results.begin(), results.end(), byOther))
        text += QStringLiteral(
            "\r\rThose marked Changed or Deleted were changed or deleted by another user after "
            "the list was shown.");
    MessageDlg(text, mtInformation, {mbOK});
    TGroupBookingReview review;
    for (int i = 0; i < ids.size(); ++i) {
        review.Ids << ids[i];
        review.Results << results.value(i);
    }
    review.ReadOnly = ReadOnly;
    if (!Hooks.ReviewGroupUpdate || !Hooks.ReviewGroupUpdate(review)) {
        data_.Engine().RollbackStaged();
        return false;
    }
    try {
        const data::StagedCommit commit = booking::CommitStagedSets(data_, [&] {
            if (also) also(BookingId);
        });
        applied = commit.Result != data::SaveResult::Refused;
        if (commit.Result != data::SaveResult::Saved) MessageDlg(commit.CommitError, mtError, {mbOK});
        return commit.Result == data::SaveResult::Saved;
    } catch (const std::exception& e) {
        // Nothing was applied; the staged rows go too, so that they block nobody's period.
        data::BookingEngine engine = data_.Engine();
        engine.RollbackStaged();
        engine.ReadTablesAgain();
        ShowSaveFailure(QString::fromUtf8(e.what()));
        return false;
    }
}

void TBookingForm::AbandonSave() { StoreEntry(); }

data::BookingKind TBookingForm::EntryKind() const {
    return NewBooking ? data::BookingKind::New : data::BookingKind::Existing;
}

void TBookingForm::StoreEntry(bool tellIfGone) {
    bool stored = true;
    try {
        stored = data_.StoreBookingEntry(*EditRecord, EntryKind());
    } catch (const std::exception&) {
        // The file cannot be read now; what was typed stays in EditRecord for the next save.
    }
    if (!stored) BookingDeleted(tellIfGone);
}

void TBookingForm::ShowSaveFailure(const QString& cause) {
    if (booking::TellIfDatabaseBusy(cause)) return;
    MessageDlg(QStringLiteral("An unknown error occurred while checking for conflicts. Please try again.\r\r") + cause,
               mtError, {mbOK});
}

void TBookingForm::ShowValidateMessage(data::ValidationCode code) {
    const QString beyond = QStringLiteral("\r\rThis booking ends beyond that date.");
    const TADOTable& global = data_.GlobalTable;
    const auto resourceValue = [this](const char* field) {
        return data_.ResourceShadowTable.Lookup(QStringLiteral("ResourceId"),
                                                BookingsTable.FieldByName(QStringLiteral("ResourceId")).Value(),
                                                QLatin1String(field));
    };
    QString text;
    switch (code) {
        case data::ValidationCode::ClientEmpty:
            text = QStringLiteral("You must enter a name for the \"Client\" field");
            break;
        case data::ValidationCode::EndDateBeforeStart:
            text = QStringLiteral("The start date exceeds the end date.");
            break;
        case data::ValidationCode::EndTimeNotAfterStart:
            text = QStringLiteral("The start time equals or exceeds the end time.");
            break;
        case data::ValidationCode::TooManyDays:
            text = QStringLiteral("This booking exceeds the maximum number of days the resource can be booked");
            break;
        case data::ValidationCode::ResourceNotFound:
            text = QStringLiteral("The resource is blank or could not be found");
            break;
        case data::ValidationCode::OutsideDateRange:
            text = QStringLiteral("Bookings can only be made from Dec 30 1899 to Dec 31 9999.");
            break;
        case data::ValidationCode::BeyondGlobalDaysAhead:
            text = QStringLiteral("The database owner has limited bookings up to a maximum of ") +
                   global.FieldByName(QStringLiteral("BookingRestrictDaysAhead")).AsString() +
                   QStringLiteral(" days from today.") + beyond;
            break;
        case data::ValidationCode::BeyondGlobalUntilDate:
            text = QStringLiteral("The database owner has limited bookings up to and including ") +
                   FormatDateTime(QStringLiteral("mmm dd yyyy"),
                                  global.FieldByName(QStringLiteral("BookingRestrictUntilDate")).AsDateTime()) +
                   QStringLiteral(".") + beyond;
            break;
        case data::ValidationCode::BeyondResourceDaysAhead:
            text = QStringLiteral("The resource can only be booked ") +
                   resourceValue("BookingRestrictDaysAhead").toString() + QStringLiteral(" days in advance.") + beyond;
            break;
        case data::ValidationCode::BeyondResourceUntilDate:
            text = QStringLiteral("The resource can only be booked up to and including ") +
                   FormatDateTime(QStringLiteral("mmm dd yyyy"), resourceValue("BookingRestrictUntilDate").toDouble()) +
                   QStringLiteral(".") + beyond;
            break;
        default: return;
    }
    MessageDlg(text, mtInformation, {mbOK});
}

void TBookingForm::ShowPostMessage(qint32 bookingId, const TBookingConflictResult& result) {
    if (result.Status != data::BookingStatus::Conflict) {
        MessageDlg(QStringLiteral("An unknown error occurred while checking for conflicts. Please try again."), mtError,
                   {mbOK});
        return;
    }
    for (const qint32 other : result.Ids)
        if (other != bookingId) {
            MessageDlg(QStringLiteral("This booking conflicts with booking %1").arg(other), mtWarning, {mbOK});
            return;
        }
    MessageDlg(QStringLiteral("An error occurred while checking for booking conflicts."), mtWarning, {mbOK});
}
