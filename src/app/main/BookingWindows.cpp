// The booking editor's windows joined to the main window and to each other.
#include "app/main/BookingWindows.h"

#include "app/main/AddressBookCommands.h"
#include "app/main/AdminCommands.h"
#include "app/main/MainForm.h"
#include "app/main/ReportPrintouts.h"
#include "booking/BookingCommands.h"
#include "booking/BookingForm.h"
#include "booking/BookingFormShowGroup.h"
#include "booking/FindDeletedForm.h"
#include "booking/FindForm.h"
#include "booking/FindHistoryForm.h"
#include "booking/FindSearchDateForm.h"
#include "booking/GroupBooking.h"
#include "booking/HistoryForm.h"
#include "booking/RepeatBooking.h"
#include "controls/edit/DateTimePicker.h"
#include "controls/grid/Wwdblook.h"
#include "data/module/DataModule.h"
#include "data/module/SQLDataModule.h"
#include "mail/EmailComposeForm.h"
#include "platform/db/Field.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Lists.h"

#include <memory>

namespace {

// Declared ahead of its definition because ChooseFromGroup and ReviewGroupUpdate build list
// windows with these hooks.
TGroupBookingHooks GroupListHooks(const TProgramModules& modules);

// A booking window of its own, joined to its commands.
struct OwnBookingWindow {
    // Form is declared before Commands, so it is constructed first. ConnectBookingForm stores
    // references to both in their hooks, so they hold only while this object lives where it was
    // made.
    explicit OwnBookingWindow(const TProgramModules& modules)
        : Form(nullptr, modules.data, modules.lookup), Commands(modules.data, modules.lookup) {
        ConnectBookingForm(Form, Commands, modules);
    }
    TBookingForm Form;
    TBookingCommands Commands;
};

// The commands act for the window as it stands.
void SyncCommands(const TBookingForm& form, TBookingCommands& commands) {
    // ReadRecord points into the form's OriginalRecord and does not own it. The commands therefore
    // read the record the form holds at this moment, and the sync is repeated before every
    // command.
    commands.BookingId = form.BookingId;
    commands.SingleBookingMode = form.SingleBookingMode;
    commands.ReadOnly = form.ReadOnly;
    commands.ReadRecord = form.OriginalRecord.get();
}

// The window's booking read again from the row after a command changed it elsewhere; the status bar shows the
// row's history as it now stands.
void ReloadOriginal(TBookingForm& form) {
    // Edited is reset after the load, so the freshly read booking counts as unedited.
    form.OriginalRecord->Load();
    form.Edited = false;
    form.UpdateCaption();
    form.UpdateStatusBar();
}

// The booking is gone: the window closes without asking to save it.
void CloseWithoutQuestion(TBookingForm& form) {
    // The close-query handler is dropped first, so Close does not stop to ask about saving.
    form.OnCloseQuery = nullptr;
    form.Close();
}

// The group's members in the list window, in the mode of the action and with the rows the choice selects; false
// when the user cancelled.
bool ChooseFromGroup(const TProgramModules& modules, QWidget* owner, const TGroupBookingChoice& choice,
                     QList<qint32>& ids, bool& changed) {
    TGroupBookingForm list(owner, modules.data, modules.lookup, GroupListHooks(modules));
    // An empty new booking record is passed wherever the choice carries no edited or no original
    // record.
    const std::unique_ptr<TBookingRecord> none = modules.data.NewBookingRecord(list.BookingsTable);
    // The group is loaded, the rows are filled according to the choice's selection, and the group
    // is then closed, all before the mode is set and the window shown.
    list.LoadGroup(choice.GroupBookingId);
    list.FillFromQuery(choice.Selection, choice.BookingId, choice.Edited ? *choice.Edited : *none,
                       choice.Original ? *choice.Original : *none);
    list.CloseGroup();
    list.ReadOnly = choice.ReadOnly;
    list.Mode = static_cast<int>(choice.Action);
    const int result = list.ShowModal();
    // changed is reported even when the user cancels. ids is written only on OK.
    changed = list.Changed;
    if (result != mrOk) return false;
    ids = list.SelectedIds;
    return true;
}

// The list shows the results of a group update that failed somewhere: OK commits the others.
bool ReviewGroupUpdate(const TProgramModules& modules, TBookingForm& form, const TGroupBookingReview& review) {
    TGroupBookingForm list(&form, modules.data, modules.lookup, GroupListHooks(modules));
    list.LoadGroup(form.OriginalRecord->GroupBookingId);
    list.FillFromQuery(booking::GroupSelection::SameAsOriginal, form.OriginalRecord->BookingId, *form.EditRecord,
                       *form.OriginalRecord);
    list.CloseGroup();
    // Statuses are paired by position, up to the shorter of the two lists. For example, 3 ids with
    // 2 results set statuses on the first two rows only.
    for (int i = 0; i < review.Ids.size() && i < review.Results.size(); ++i)
        list.SetRowStatus(review.Ids[i], review.Results[i].Status);
    list.ReadOnly = review.ReadOnly;
    list.Mode = gbmUpdateResults;
    return list.ShowModal() == mrOk;
}

booking::GroupAnswer AskGroupQuestion(QWidget* owner, const QString& caption, const QString& text) {
    TShowGroupForm question(owner);
    question.SetCaption(caption);
    question.SetMessage(text);
    // The window's modal result is turned into the group answer the commands expect.
    return booking::GroupAnswerOf(question.ShowModal());
}

void DeleteItemClick(TBookingForm& form, TBookingCommands& commands) {
    SyncCommands(form, commands);
    // The id is kept before deleting because the commands may delete other group members instead.
    // If the window's own booking can still be read, it is reloaded; otherwise the window closes.
    const qint32 bookingId = form.BookingId;
    commands.DeleteBookings();
    if (commands.Changed) form.Changed = true;
    // LastAction is copied only for a deletion, so an earlier action recorded by the form is not
    // overwritten by any other outcome.
    if (commands.LastAction == data::HistoryCode::BookingDeleted) form.LastAction = commands.LastAction;
    if (form.ReadBookingAgain(bookingId)) ReloadOriginal(form);
    else CloseWithoutQuestion(form);
}

void ShowGroupItemClick(TBookingForm& form) {
    // A cancelled save stops the command before anything is shown.
    if (form.SaveBeforeProceeding(true) == booking::ProceedAnswer::Cancelled) return;
    const qint32 bookingId = form.OriginalRecord->BookingId;
    form.CheckBookingEditable(booking::EditableCheck::View(bookingId));
    // A new booking, not stored yet, stays as the user entered it.
    if (!form.NewBooking && !form.ReadBookingAgain(bookingId)) {
        // The stored booking has disappeared: the caller is told something changed, and the window
        // closes.
        form.Changed = true;
        CloseWithoutQuestion(form);
        return;
    }
    ReloadOriginal(form);
}

void RepeatItemClick(const TProgramModules& modules, TBookingForm& form) {
    // Start and end are read from the table before the save below, and whether the booking spans
    // more than one day is decided from these values.
    TADOTable& bookings = form.BookingsTable;
    const TDateTime start = bookings.FieldByName(QStringLiteral("BookingStart")).AsDateTime();
    const TDateTime end = bookings.FieldByName(QStringLiteral("BookingEnd")).AsDateTime();
    const bool multiDay = DateOf(start) != DateOf(end);
    if (form.SaveBeforeProceeding(true) == booking::ProceedAnswer::Cancelled) return;
    // No resource is allowed: the repeat window chooses the resources.
    const data::ValidationCode code = form.ValidateRow();
    if (code != data::ValidationCode::Valid && code != data::ValidationCode::ResourceNotFound) {
        form.ShowValidateMessage(code);
        return;
    }
    // Kept so that, after the repeat, a different OriginalBookingId shows the window's booking was
    // new and stored by the repeat.
    const qint32 originalId = form.BookingId;
    TRepeatBookingForm repeat(&form, modules.data, modules.lookup, bookings);
    repeat.SetStartDate(DateOf(start));
    repeat.StartTimePicker->SetTime(TimeOf(start));
    repeat.EndTimePicker->SetTime(TimeOf(end));
    repeat.TimeListBox->Clear();
    repeat.SameDay = !multiDay;
    // A multi-day booking repeats as one start time plus a duration. For example, 22:00 Monday to
    // 02:00 Tuesday gives a duration of 4 hours. A same-day booking instead fills the time list
    // through the Add Time handler and selects its first entry.
    if (multiDay) {
        repeat.StartTimes.Clear();
        repeat.StartTimes.Add(TimeOf(start));
        repeat.Duration = end - start;
    } else {
        repeat.AddTimeButtonClick();
        repeat.TimeListBox->SetItemIndex(0);
    }
    // The resource list starts empty, or holds only the window's resource when one is named.
    repeat.ResourceListBox->Clear();
    const QString resource = form.ResourceNameLookupCombo->Text();
    if (!resource.isEmpty()) {
        repeat.ResourceListBox->Items().Add(resource);
        repeat.ResourceListBox->SetItemIndex(0);
    }
    // On cancel the window still reloads, because the save above may have changed the stored
    // booking.
    if (repeat.ShowModal() != mrOk) {
        ReloadOriginal(form);
        return;
    }
    form.LastModifiedBookingId = repeat.OriginalBookingId;
    if (repeat.BookingsCreated) form.Changed = true;
    // The window moves to the series' original booking. If that cannot be found, it closes without
    // asking.
    if (!form.LocateBooking(repeat.OriginalBookingId)) {
        CloseWithoutQuestion(form);
        return;
    }
    // A task being added follows the series' first booking when the window's own booking was new.
    if (form.TaskState == data::TaskState::New && repeat.OriginalBookingId != originalId)
        form.TaskState = data::TaskState::Existing;
    // The booking is stored now: the caption and the status bar no longer read as a new one's.
    form.NewBooking = false;
    form.UpdateCaptionBase();
    ReloadOriginal(form);
    form.UpdateCommandStates(form.ReadOnly);
}

void HistoryItemClick(TData& data, TBookingForm& form) {
    // The history covers the booking and, through the GroupBookingId field, its group.
    THistoryForm history(&form, data);
    history.ShowBookingHistory(
        form.BookingId, static_cast<int>(form.BookingsTable.FieldByName(QStringLiteral("GroupBookingId")).AsInteger()));
    history.ShowModal();
}

TGroupBookingHooks GroupListHooks(const TProgramModules& modules) {
    TGroupBookingHooks hooks;
    // The list has located the booking.
    hooks.BookingForm = [modules](qint32 bookingId, bool singleBookingMode) {
        // Every call builds a separate booking window and set of commands, which are destroyed
        // when the call returns. The caller gets whether the booking was modified.
        OwnBookingWindow window(modules);
        window.Form.SingleBookingMode = singleBookingMode;
        window.Form.LocateBooking(bookingId);
        window.Form.ShowModal();
        return window.Form.IsModified();
    };
    hooks.RBGroupBookingsForm = GroupBookingsPrintout(modules.data);
    // The deletion's outcome is discarded; the list only asks for it to run.
    hooks.BookingFormDelete = [modules](qint32 bookingId) {
        OwnBookingWindow window(modules);
        window.Form.LocateBooking(bookingId);
        window.Form.Init();
        SyncCommands(window.Form, window.Commands);
        window.Commands.DeleteBookings();
    };
    return hooks;
}

// The main window's booking window: the real one behind the main window's view of it, made at its first use, so
// that an open that shows no booking does not wait for it.
class TBookingFormWindow : public TBookingWindow {
public:
    // Nothing is built here. Form() makes the window on its first use.
    explicit TBookingFormWindow(const TProgramModules& modules) : modules_(modules) {}
    // These queries do not create the window: before its first use they give 0, nullopt or false.
    int LastModifiedBookingId() const override { return window_ ? window_->Form.LastModifiedBookingId : 0; }
    std::optional<data::HistoryCode> LastAction() const override {
        return window_ ? window_->Form.LastAction : std::nullopt;
    }
    bool LocateBooking(int bookingId) override { return Form().LocateBooking(bookingId); }
    void SetFocusField(const QString& name) override { Form().SetFocusField(name); }
    bool InsertNewBooking(int resourceId, int groupBookingId, TDateTime startDate, TDateTime endDate,
                          TDateTime startTime, TDateTime endTime, const QString& client, const QString& ep,
                          const QString& phone, const QString& description, const QString& notes,
                          const QString& reminder) override {
        return Form().InsertNewBooking(resourceId, groupBookingId, startDate, endDate, startTime, endTime, client, ep,
                                       phone, description, notes, reminder);
    }
    void Init() override { Form().Init(); }
    int ShowModal() override { return Form().ShowModal(); }
    bool IsModified() const override { return window_ && window_->Form.IsModified(); }
    bool AllDay() const override { return window_ && window_->Form.AllDayCheckBox->Checked(); }
    // The booking window makes its own list window, which its hooks fill and show.
    std::optional<booking::EditableBookings> CheckBookingEditable(TGroupBookingWindow&,
                                                                  const booking::EditableCheck& check) override {
        // The booking is located first, and nullopt is returned when it cannot be found. The group
        // window passed in is not used.
        if (!Form().LocateBooking(check.BookingId)) return std::nullopt;
        return Form().CheckBookingEditable(check);
    }

    // Deletes the current row's booking (or the group members the user chooses); true when the deletion ran.
    bool DeleteBookings() {
        // Form() creates the window if needed, so window_ is set by the following lines. Init runs
        // before the sync so the commands see the initialised form.
        Form().Init();
        SyncCommands(window_->Form, window_->Commands);
        const bool deleted = window_->Commands.DeleteBookings();
        if (deleted) window_->Form.LastAction = data::HistoryCode::BookingDeleted;
        return deleted;
    }

private:
    TBookingForm& Form() {
        if (!window_) window_ = std::make_unique<OwnBookingWindow>(modules_);
        return window_->Form;
    }

    // The modules are kept by value, as each lazily built window needs them.
    TProgramModules modules_;
    std::unique_ptr<OwnBookingWindow> window_;
};

// The list the main window fills with the bookings of a cell.
class TGroupBookingListWindow : public TGroupBookingWindow {
public:
    // The list is built now with the group hooks and is shown by ShowModal.
    TGroupBookingListWindow(QWidget* owner, const TProgramModules& modules)
        : list_(owner, modules.data, modules.lookup, GroupListHooks(modules)) {}

    void SetMode(int mode) override { list_.Mode = mode; }
    void AddResultRow(const QString& resourceName, const QString& client, int bookingId, int status, int reason,
                      TDateTime endTime, TDateTime startTime, TDateTime startDate) override {
        list_.AddResultRow(resourceName, client, bookingId, reason, status, endTime, startTime, startDate);
    }
    int ShowModal() override { return list_.ShowModal(); }
    bool Changed() const override { return list_.Changed; }

private:
    TGroupBookingForm list_;
};

}  // namespace

// Both hook sets keep references to form and commands, which must therefore outlive every hook
// call. modules is copied into the hooks that need it.
void ConnectBookingForm(TBookingForm& form, TBookingCommands& commands, const TProgramModules& modules) {
    TData& data = modules.data;
    commands.Window = &form;
    booking::BookingCommandHooks& steps = commands.Hooks;
    steps.ShowGroupForm = [&form](const QString& caption, const QString& text) {
        return AskGroupQuestion(&form, caption, text);
    };
    steps.GroupBookingForm = [&form, modules](int groupId, int bookingId, bool readOnly, QList<int>& ids,
                                              bool& changed) {
        // A delete picks from the group's original members. No edited record is given, so
        // ChooseFromGroup passes an empty one.
        const TGroupBookingChoice choice{.Action = booking::BookingAction::Delete,
                                         .Selection = booking::GroupSelection::Original,
                                         .GroupBookingId = groupId,
                                         .BookingId = bookingId,
                                         .Original = form.OriginalRecord.get(),
                                         .ReadOnly = readOnly};
        return ChooseFromGroup(modules, &form, choice, ids, changed);
    };
    steps.SaveBeforeProceeding = [&form, &commands](bool onlyExisting) {
        const booking::ProceedAnswer answer = form.SaveBeforeProceeding(onlyExisting);
        // A new booking saved here is the one the command goes on with.
        commands.BookingId = form.BookingId;
        return answer;
    };
    steps.GroupMembershipChanged = [&form] {
        // The group is the window's own change: its next save compares with the booking as it now is.
        if (!form.ReadBookingAgain(form.BookingId)) {
            form.Changed = true;
            CloseWithoutQuestion(form);
            return;
        }
        ReloadOriginal(form);
        form.UpdateCommandStates(form.ReadOnly);
    };
    steps.BookingPrinted = [&form] { ReloadOriginal(form); };
    // The compose window starts with no recipients except the one To address and the given body.
    // Its Execute result is the hook's answer.
    steps.EmailComposeForm = [&form, &data](const QString& to, const QStringList& body) {
        TEmailComposeForm window(data, &form);
        window.ClearRecipients();
        window.AddRecipient(QStringLiteral("To:"), to);
        window.MessageBody->Lines().SetStrings(body);
        return window.Execute();
    };
    steps.MapiSendMail = [&data](const booking::MapiMessage& message) {
        return booking::SendThroughMailProgram(data.DvMapiConnection, message);
    };
    ConnectBookingPrintouts(form, commands, data);

    TBookingFormHooks& hooks = form.Hooks;
    hooks.ChooseGroupBookings = [&form, modules](const TGroupBookingChoice& choice, QList<qint32>& ids, bool& changed) {
        return ChooseFromGroup(modules, &form, choice, ids, changed);
    };
    hooks.ReviewGroupUpdate = [&form, modules](const TGroupBookingReview& review) {
        return ReviewGroupUpdate(modules, form, review);
    };
    hooks.HasMailClient = [&data] { return data.DvMapiConnection.DefaultClientFound; };
    hooks.MissingMailClient = [&data] { return data.DvMapiConnection.MissingMailProgram(); };
    hooks.SelectAddressCard = [&form, &data](TBookingClientCard& card) { return SelectAddressCard(data, &form, card); };
    // Registers a handler by name in the form's command map; a repeated name replaces the earlier
    // handler.
    const auto command = [&hooks](const char* name, std::function<void(TBookingForm&)> handler) {
        hooks.Commands[QString::fromLatin1(name)] = std::move(handler);
    };
    // The handlers that act on the booking sync the commands first. EmailOptionsItem needs no
    // booking and skips the sync.
    command("DeleteItem", [&commands](TBookingForm& f) { DeleteItemClick(f, commands); });
    command("AttachItem", [&commands](TBookingForm& f) {
        SyncCommands(f, commands);
        commands.AttachItemClick();
    });
    command("DetachItem", [&commands](TBookingForm& f) {
        SyncCommands(f, commands);
        commands.DetachItemClick();
    });
    command("ShowGroupItem", [](TBookingForm& f) { ShowGroupItemClick(f); });
    command("RepeatItem", [modules](TBookingForm& f) { RepeatItemClick(modules, f); });
    command("HistoryItem", [&data](TBookingForm& f) { HistoryItemClick(data, f); });
    // Shows the details of the resource the window's booking uses.
    command("ResourceDetailsItem", [modules](TBookingForm& f) { ShowResourceDetails(modules, f.ResourceId, &f); });
    command("EmailOptionsItem", [&commands](TBookingForm&) { commands.EmailOptionsItemClick(); });
    command("ComposeItem", [&commands](TBookingForm& f) {
        SyncCommands(f, commands);
        commands.ComposeItemClick();
    });
}

void InstallBookingWindows(TMainWindowServices& services, const TProgramModules& modules) {
    // Each call gives a new window, whose booking form is built only when first used.
    services.CreateBookingWindow = [modules](TData&) -> std::unique_ptr<TBookingWindow> {
        return std::make_unique<TBookingFormWindow>(modules);
    };
    services.CreateGroupBookingWindow = [modules](TMainForm& mainForm) -> std::unique_ptr<TGroupBookingWindow> {
        return std::make_unique<TGroupBookingListWindow>(&mainForm, modules);
    };
    // Only the windows made by CreateBookingWindow can delete; any other window gives false.
    services.DeleteBookings = [](TBookingWindow& window) {
        auto* real = dynamic_cast<TBookingFormWindow*>(&window);
        return real && real->DeleteBookings();
    };
    // The database's booking window, which then names the booking as the last modified one.
    services.LocateBooking = [](TMainForm& mainForm, int bookingId) {
        // No booking window, or a booking it cannot locate, gives NotFound without showing
        // anything.
        TBookingWindow* window = mainForm.BookingWindow();
        if (!window || !window->LocateBooking(bookingId)) return TBookingShown::NotFound;
        window->ShowModal();
        return window->IsModified() ? TBookingShown::Modified : TBookingShown::Shown;
    };
    services.FindBookings = [modules](TMainForm& mainForm, TDateTime date) {
        TFindFormHooks hooks;
        // Each booking chosen in the find window opens in a booking window of its own.
        hooks.BookingForm = [modules](int bookingId) {
            OwnBookingWindow window(modules);
            window.Form.LocateBooking(bookingId);
            window.Form.ShowModal();
        };
        hooks.RBFindListForm = FindListPrintout(modules.data);
        TFindForm find(&mainForm, modules.data, std::move(hooks));
        // The search starts and ends on the same date.
        find.FromDatePicker->SetDate(date);
        find.ToDatePicker->SetDate(date);
        find.ShowModal();
    };
    TData& data = modules.data;
    // These hooks keep a reference to the data module, which must outlive them.
    services.FindDeletedBookings = [&data](TMainForm& mainForm) { TFindDeletedForm(&mainForm, data).ShowModal(); };
    services.FindHistory = [&data](TMainForm& mainForm) { TFindHistoryForm(&mainForm, data).ShowModal(); };
    services.SearchDate = [](TMainForm& mainForm, TDateTime& date) {
        TSearchDateForm search(&mainForm);
        // date is written only when the user confirms with OK.
        if (search.ShowModal() != mrOk) return false;
        date = search.DatePicker->Date();
        return true;
    };
}
