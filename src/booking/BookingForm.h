// TBookingForm: the booking window, which shows, changes and creates one booking through a Bookings row of its own.
#pragma once

#include "booking/BookingCustomization.h"
#include "booking/EditableCheck.h"
#include "booking/WindowAnswers.h"
#include "data/bookings/BookingEngine.h"
#include "data/bookings/BookingRecord.h"
#include "data/bookings/Bookings.h"
#include "data/bookings/History.h"
#include "platform/db/ADODataSet.h"
#include "platform/db/DataSource.h"
#include "platform/rtl/DateUtils.h"
#include "platform/ui/Form.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class TBookingForm;
class TButton;
class TCheckBox;
class TControl;
class TData;
class TLabel;
class TMainMenu;
class TMemo;
class TMenuItem;
class TPanel;
class TSQLData;
class TTaskEditFrame;
class TTaskRecord;
class TStatusBar;
class TToolBar;
class TUDFField;
class TwwDBComboBox;
class TwwDBDateTimePicker;
class TwwDBEdit;
class TwwDBLookupCombo;

// What the group booking list is asked to show when a group's members are chosen.
struct TGroupBookingChoice {
    booking::BookingAction Action = booking::BookingAction::Update;
    booking::GroupSelection Selection = booking::GroupSelection::SameAsOriginal;
    qint32 GroupBookingId = 0;
    qint32 BookingId = 0;
    // The edited booking with its changed flags (an update), and the booking as loaded; null otherwise.
    const TBookingRecord* Edited = nullptr;
    const TBookingRecord* Original = nullptr;
    bool ReadOnly = false;
};

// The group update results the list reviews (mode 5): per chosen booking its id and its result.
struct TGroupBookingReview {
    QList<qint32> Ids;
    QList<TBookingConflictResult> Results;
    bool ReadOnly = false;
};

// The fields of an address card that the client search takes.
struct TBookingClientCard {
    QString FirstName, LastName, DisplayName, EmailAddress, Phone;
    QString Company, Address1, Address2, City, Prov, Postcode, Country;
};

// The windows and commands other parts of the program provide. An empty command hook leaves its command disabled.
struct TBookingFormHooks {
    // The group booking list choosing the members an action applies to: false when the user cancelled; else ids
    // holds the chosen ones in list order and changed tells whether the list changed the database.
    std::function<bool(const TGroupBookingChoice&, QList<qint32>& ids, bool& changed)> ChooseGroupBookings;
    // The group booking list reviewing a group update that did not succeed everywhere: true for OK (commit what
    // succeeded), false for Cancel (keep none).
    std::function<bool(const TGroupBookingReview&)> ReviewGroupUpdate;
    // The group question with its buttons "&Yes", "&No" and "&Cancel". Empty: the window's own TShowGroupForm asks.
    std::function<booking::GroupAnswer(const QString& caption, const QString& text)> AskGroupQuestion;
    // The address book with its Select and Cancel buttons: true and the first chosen card when the user selected
    // one. Empty: the client search button stays disabled.
    std::function<bool(TBookingClientCard&)> SelectAddressCard;
    // Whether a default mail client is there for Compose.
    std::function<bool()> HasMailClient;
    // Why there is none, and what to install: Compose's hint while it is disabled for that reason.
    std::function<QString()> MissingMailClient;
    // Commands, each named after its menu item.
    std::map<QString, std::function<void(TBookingForm&)>> Commands;
    // The window closed: the settings other parts keep for it are written.
    std::function<void()> Closed;
};

class TBookingForm : public TForm {
public:
    // Over the data module's connection and its lookup module.
    TBookingForm(QWidget* owner, TData& data, TSQLData& sqlData);
    ~TBookingForm() override;

    TBookingFormHooks Hooks;

    TMainMenu* MainMenu = nullptr;
    // Holds the tool bar.
    TPanel* ToolPanel = nullptr;
    TToolBar* ToolBar = nullptr;
    TPanel* MidPanel = nullptr;
    TwwDBLookupCombo* ResourceNameLookupCombo = nullptr;
    TwwDBDateTimePicker* StartDatePicker = nullptr;
    TwwDBDateTimePicker* StartTimePicker = nullptr;
    TwwDBDateTimePicker* EndDatePicker = nullptr;
    TwwDBDateTimePicker* EndTimePicker = nullptr;
    TwwDBDateTimePicker* PhantomEndDatePicker = nullptr;
    TwwDBComboBox* StartTimeComboBox = nullptr;
    TwwDBComboBox* EndTimeComboBox = nullptr;
    TLabel* TimeLabel = nullptr;
    TLabel* ToDateLabel = nullptr;
    TLabel* ToTimeLabel = nullptr;
    TCheckBox* AllDayCheckBox = nullptr;
    TButton* ToDateButton = nullptr;
    TwwDBEdit* ClientDBEdit = nullptr;
    TwwDBEdit* EmailDBEdit = nullptr;
    TwwDBEdit* PhoneDBEdit = nullptr;
    TwwDBEdit* AddressDBEdit = nullptr;
    TwwDBEdit* DescriptionDBEdit = nullptr;
    TwwDBEdit* NotesDBEdit = nullptr;
    TwwDBEdit* ReminderDBEdit = nullptr;
    TwwDBEdit* udf1DBEdit = nullptr;
    TwwDBEdit* udf2DBEdit = nullptr;
    TLabel* udf1Label = nullptr;
    TLabel* udf2Label = nullptr;
    TLabel* EmailLabel = nullptr;
    TLabel* PhoneLabel = nullptr;
    TLabel* AddressLabel = nullptr;
    TLabel* DescriptionLabel = nullptr;
    TLabel* NotesLabel = nullptr;
    TLabel* ReminderLabel = nullptr;
    TButton* ClientSearchButton = nullptr;
    TStatusBar* StatusBar = nullptr;
    // Above the buttons while the booking is read-only: why the user may not change it.
    TMemo* ReadOnlyNote = nullptr;
    // Holds the Ok and Cancel buttons.
    TPanel* BottomPanel = nullptr;
    TButton* OkButton = nullptr;
    TButton* CancelButton = nullptr;
    // Below the fields; shown while the booking has a task or one is being added.
    TPanel* TaskPanel = nullptr;
    TTaskEditFrame* TaskEditFrame = nullptr;
    TADOTable ResourceLookupTable;
    // The window's own row of Bookings, which its editors show and change: no other window's cursor moves it, and
    // the engine writes the booking through a table of its own from the value the save request carries.
    TADOTable BookingsTable;
    TDataSource BookingsDataSource;
    TADOQuery GroupBookingQuery;
    TADOQuery StatusBarQuery;

    qint32 BookingId = 0;
    qint32 ResourceId = 0;
    QString ResourceName;
    QString CaptionBase;
    bool NewBooking = false;
    bool Edited = false;
    bool Changed = false;
    qint32 LastModifiedBookingId = 0;
    // What the window did last (created, modified or deleted a booking); none after a refused save.
    std::optional<data::HistoryCode> LastAction;
    std::unique_ptr<TBookingRecord> OriginalRecord;
    std::unique_ptr<TBookingRecord> EditRecord;
    // 0 no task, 1 the booking's task is shown, 2 a new task is being added, 3 the task goes when the booking is
    // saved.
    data::TaskState TaskState = data::TaskState::Unchanged;
    // The task as loaded, for the History description of its changes.
    std::unique_ptr<TTaskRecord> TaskSnapshot;
    bool ReadOnly = false;
    QString FocusField;
    bool SingleBookingMode = false;
    // 1 or 2: the arrangement of the fields.
    int Layout = 1;
    // Which optional fields show and are tab stops; kept per user for both layouts.
    TBookingCustomization Customization;

    // The stored place, size and layout; read when the window is made and written when it is destroyed.
    void LoadUserDefaults();
    void SaveUserDefaults();

    // Field arrangement: the customisation applied and the fields placed by Layout, on every resize.
    void FormResize();
    void Layout1ItemClick();
    void Layout2ItemClick();
    // The customisation dialog; on OK the window is arranged again.
    void CustomizeItemClick();
    // Every field visible and a tab stop, in Layout 1.
    void RestoreDefaultView1Click();

    // A menu item by its name ("DeleteItem", "UpdateItem", ...).
    TMenuItem* Item(const QString& name) const;

    // Opening a booking.
    bool LocateBooking(qint32 bookingId);
    // The booking read again as it is stored, a pending change of the row dropped; false when it is gone.
    bool ReadBookingAgain(qint32 bookingId);
    void SetFocusField(const QString& name);
    void Init();
    bool IsModified() const;
    // The bookings the action applies to (the group list consulted as the check says); none when cancelled.
    std::optional<booking::EditableBookings> CheckBookingEditable(const booking::EditableCheck& check);
    void SetupCustomFields(const TUDFField* first, const TUDFField* second);
    // CaptionBase, ResourceId and ResourceName from BookingId and the row's resource.
    void UpdateCaptionBase();
    void UpdateCaption();
    void UpdateStatusBar();
    void SetEditorsReadOnly(bool readOnly);
    void UpdateCommandStates(bool readOnly);
    // A Compose greyed for want of a mail program says so in its hint, in the menu and on the tool button.
    void ExplainCompose(bool readOnly);
    void ClientSearchButtonClick();
    // Puts the card's client, e-mail, phone and address into the row.
    void FillClientFromCard(const TBookingClientCard& card);
    // Every change of a booking field by the user.
    void OnModify();

    // Date and time entry.
    void ApplyAllDayState();
    void AllDayCheckBoxClick();
    void ToDateButtonClick();
    void StartTimeComboBoxDropDown();
    void StartTimeComboBoxCloseUp(bool select);
    void EndTimeComboBoxDropDown();
    void EndTimeComboBoxCloseUp(bool select);
    void StartDatePickerChange();
    void EndDatePickerChange();
    void PhantomEndDatePickerChange();
    // Moves a start that lies on a later day than the end's date to that date, and tells the user.
    void StartNoLaterThan(TDateTime endDate);
    static QString FormatDurationText(int minutes);

    // The booking's task.
    // Loads the booking's task into the frame and shows the panel; false, with the panel hidden, without one.
    bool LoadBookingTask();
    // Shows or hides the task panel; the window grows or shrinks by it.
    void ShowTaskPanel(bool show);
    // The note shows the text, or goes when it is empty; the window grows or shrinks by its height.
    void ShowReadOnlyNote(const QString& text);
    // A part below the fields shown or hidden, the fields keeping their height.
    void ShowBottomPart(TControl& part, bool show);
    void AddTaskItemClick();
    void DeleteTaskItemClick();
    // The task changes alone, when the booking had nothing to save; false (with a message) when they could not be
    // written.
    bool SaveTaskChanges();
    // What was written is now the stored task; modified: the task changed.
    void TaskWritten(bool modified);

    // Saving.
    // Puts the window's row into insert state with the values; false when the user may not book the resource. A
    // failure is shown here, and then raises EAbort so that the caller's command ends without a word of its own.
    bool InsertNewBooking(qint32 resourceId, qint32 groupBookingId, TDateTime startDate, TDateTime endDate,
                          TDateTime startTime, TDateTime endTime, const QString& client, const QString& ep,
                          const QString& phone, const QString& description, const QString& notes,
                          const QString& reminder);
    bool SaveBookingAndTask();
    // Saves the booking with its task changes in one write transaction (taskWritten then says so); a booking with
    // nothing to save leaves the task to the caller.
    bool SaveBooking(bool& taskWritten);
    // The window's row checked as its save checks it.
    data::ValidationCode ValidateRow();
    void ShowValidateMessage(data::ValidationCode code);
    void ShowPostMessage(qint32 bookingId, const TBookingConflictResult& result);
    booking::ProceedAnswer SaveBeforeProceeding(bool onlyExisting);
    void OkButtonClick();
    void CancelButtonClick();
    void CloseItemClick();
    void UpdateItemClick();

private:
    void OpenBookingsTable();
    void MakeMenu();
    void MakeTimeCombos();
    void WireEditors();
    void RunCommand(const QString& name);
    // TaskSnapshot := the frame's current task row.
    void TakeTaskSnapshot();
    // Sets Layout, checks its menu item and arranges the window.
    void ChooseLayout(int layout);
    void BuildGroupBookingQuery();
    void FormShow();
    void FormCloseQuery(bool& canClose);
    void FormClose();
    // The change handlers of the three date pickers, attached or not.
    void AttachDateHandlers(bool startDate, bool endDate, bool phantomDate);
    // The row in edit state (it is put there when browsing); false when it cannot be.
    QString ListTimeFormat() const;
    bool EditRow();
    TDateTime FieldTime(const char* name) const;
    void SetFieldTime(const char* name, TDateTime value);
    bool DateShown(const QWidget* control) const;
    void SetEditedFlags();
    // A group save refused in part: the user reviews the staged rows, which are committed (with also, the task)
    // or taken out after.
    bool ReviewGroupUpdate(const QList<qint32>& ids, const QList<TBookingConflictResult>& results, bool& applied,
                           const std::function<void(qint32 bookingId)>& also);
    // After a save whose write transaction was rolled back (the engine has ended the change sets and read the
    // tables again): the user's entry goes back into the row.
    void AbandonSave();
    // Whether the window's booking is a new one, not stored yet.
    data::BookingKind EntryKind() const;
    // EditRecord back into the row (pending, unposted); a read that fails leaves it for the next save. A booking
    // deleted by another user is not put back (BookingDeleted; told unless a message has said so already).
    void StoreEntry(bool tellIfGone = true);
    // What the user decided about the window's booking, found changed or deleted by another user at the save.
    enum class StaleChoice { Keep, Retry, AlreadyStored };
    // Says so with the booking as it now is. Changed: Yes puts the user's changes onto it for the save to run
    // again (Retry; AlreadyStored when it holds them already), No keeps the entry unsaved (Keep).
    StaleChoice ResolveStaleBooking();
    // The window's booking is gone: the user is told, nothing is saved, and the window closes without asking.
    void BookingDeleted(bool tell = true);
    void CloseWithoutQuestion();
    // A save that stored nothing, with why.
    void ShowSaveFailure(const QString& cause);
    // False, with why, when the user may not (or no longer) write the booking on the resource the edit puts it on.
    bool MayBookChosenResource();
    booking::GroupAnswer AskGroupQuestion(const QString& caption, const QString& text);
    // The delete question; true for OK.
    bool AskDeleteBooking();

    TData& data_;
    TSQLData& sqlData_;
    std::map<QString, TMenuItem*> items_;
    // Set while code writes the row, so that the change handlers it stirs do not count as the user's edits.
    int writing_ = 0;
    bool saving_ = false;
    // The window's booking was found deleted by another user: the window may only close.
    bool bookingGone_ = false;
    // Set while a date rule writes the row, so that the change events of its own writes do not run the rules.
    bool dateRule_ = false;
};
