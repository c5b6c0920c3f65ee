// The booking window's construction, its commands and how it prepares itself for the booking it shows.
#include "booking/BookingForm.h"

#include "booking/BookingCommands.h"
#include "booking/BookingFormShowGroup.h"
#include "booking/TaskEditFrame.h"
#include "controls/edit/DateTimePicker.h"
#include "controls/edit/WwDBComboBox.h"
#include "controls/edit/WwDBEdit.h"
#include "controls/grid/WwGridFormClasses.h"
#include "controls/grid/Wwdblook.h"
#include "data/bookings/TaskRecord.h"
#include "data/bookings/UDFField.h"
#include "data/bookings/UserIdentity.h"
#include "data/module/DataModule.h"
#include "data/module/LookupQueries.h"
#include "data/module/SQLDataModule.h"
#include "platform/db/Field.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Label.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StandardIcons.h"
#include "platform/ui/ToolBar.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QStyle>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

// One menu entry. Entries with a hint also get a tool button next to the menu item.
struct MenuRow {
    const char* name;
    // The menu it belongs to; empty for a menu of the bar.
    const char* parent;
    const char* caption;
    // The hint of the tool button that shares the item; none when empty.
    const char* hint = "";
};

// Bar menus and their items are made in this order, and the tool buttons follow the same order. A
// "-" caption stands for a line, which MakeMenu leaves without a click handler.
const MenuRow kMenu[] = {
    {"FileMenu", "", "&File"},
    {"PrintItem", "FileMenu", "&Print", "Print"},
    {"PreviewItem", "FileMenu", "Print &Preview", "Preview"},
    {"PrintOptionsItem", "FileMenu", "Print Options...", "Print Options"},
    {"FileSeparator1", "FileMenu", "-"},
    {"CloseItem", "FileMenu", "Close"},
    {"ViewMenu", "", "&View"},
    {"HistoryItem", "ViewMenu", "&History", "History"},
    {"ResourceDetailsItem", "ViewMenu", "Resource Details"},
    {"ViewSeparator1", "ViewMenu", "-"},
    {"Layout1Item", "ViewMenu", "Layout 1"},
    {"Layout2Item", "ViewMenu", "Layout 2"},
    {"CustomizeItem", "ViewMenu", "Customize..."},
    {"RestoreDefaultView1", "ViewMenu", "Restore Default View"},
    {"BookingMenu", "", "&Booking"},
    {"DeleteItem", "BookingMenu", "&Delete", "Delete Booking"},
    {"UpdateItem", "BookingMenu", "&Update", "Post Changes"},
    {"RepeatItem", "BookingMenu", "&Repeat", "Repeat Booking"},
    {"AttachItem", "BookingMenu", "&Attach to group...", "Attach to Group Booking"},
    {"DetachItem", "BookingMenu", "Detac&h from group", "Detatch from Group Booking"},
    {"ShowGroupItem", "BookingMenu", "Show &Group", "Show Group Bookings"},
    {"TaskMenu", "", "Task"},
    {"AddTaskItem", "TaskMenu", "Add", "Add Task"},
    {"DeleteTaskItem", "TaskMenu", "Delete", "Delete Task"},
    {"EmailMenu", "", "Email"},
    {"ComposeItem", "EmailMenu", "Compose", "Compose Email"},
    {"EmailOptionsItem", "EmailMenu", "&Options", "Email Options"},
};

// The items whose handlers this window has itself; the others run the hook of their name.
bool OwnCommand(const QString& name) {
    // These names must match the ones RunCommand handles itself. UpdateCommandStates counts them
    // as handled even when no hook of that name exists.
    for (const char* own : {"CloseItem", "UpdateItem", "Layout1Item", "Layout2Item", "CustomizeItem",
                            "RestoreDefaultView1", "AddTaskItem", "DeleteTaskItem"})
        if (name == QLatin1String(own)) return true;
    return false;
}

// A null group id and a group id of 0 both mean the booking is in no group.
bool IsGroup(const TField& groupField) { return !groupField.IsNull() && groupField.AsInteger() != 0; }

// Why the window shows its booking read-only; empty when the user may change it. Administrator rights lift every
// refusal but that of a file opened read-only.
QString ReadOnlyText(bool readOnlyFile, data::BookingRefusal refusal) {
    // A file opened read-only is checked first, so its text wins over any refusal. Every other
    // refusal gets its reason, a space and the administrator rights hint. For example, OwnerOnly
    // gives the start, then "only its owner may change it.", then the hint.
    const QString start = QStringLiteral("You may not change this booking: ");
    if (readOnlyFile) return start + QStringLiteral("you have read only access to the database.");
    const auto refused = [&start](const char* why) -> QString {
        return start + QLatin1String(why) + u' ' + data::kAdministratorRightsHint;
    };
    switch (refusal) {
        case data::BookingRefusal::None: return {};
        case data::BookingRefusal::ResourceGone: return refused("its resource no longer exists.");
        case data::BookingRefusal::ManagersOnly: return refused("only the managers of its resource may change it.");
        case data::BookingRefusal::NoUserBookings:
            return refused("only administrators and resource managers may change bookings in this database.");
        case data::BookingRefusal::OwnerOnly: return refused("only its owner may change it.");
    }
    // Reached only for a refusal value the switch does not name. An empty text means the booking
    // is not read-only.
    return {};
}

}  // namespace

TBookingForm::TBookingForm(QWidget* owner, TData& data, TSQLData& sqlData)
    : TForm(owner), data_(data), sqlData_(sqlData) {
    // This runs before DescribeForm, whose rows name the grid and lookup controls by class strings
    // such as "TwwDBLookupCombo".
    controls::RegisterGridFormClasses();
    // clang-format off
    ui::DescribeForm(*this, {"BookingForm", "Booking", bsSizeable, poScreenCenter, 700, 392}, {
        // name                     class                  parent       left top  width height caption   properties
        {FORM_MEMBER(ToolPanel),               "TPanel",              "",          0,   0,   700, 30,  "",            "Align=alTop; BevelOuter=bvNone"},
        {FORM_MEMBER(StatusBar),               "TStatusBar",          "",          0,   0,   700, 20},
        {FORM_MEMBER(BottomPanel),             "TPanel",              "",          0,   0,   700, 40,  "",            "Align=alBottom; BevelOuter=bvNone"},
        {FORM_MEMBER(ReadOnlyNote),            "TMemo",               "",          0,   0,   700, 36,  "",            "Align=alBottom; ReadOnly=True; TabStop=False; Color=clBtnFace; BorderStyle=bsNone; Visible=False"},
        {FORM_MEMBER(OkButton),                "TButton",             "BottomPanel", 264, 8, 80,  25,  "Ok",          "Default=True"},
        {FORM_MEMBER(CancelButton),            "TButton",             "BottomPanel", 356, 8, 80,  25,  "Cancel",      "Cancel=True"},
        {FORM_MEMBER(TaskPanel),               "TPanel",              "",          0,   0,   700, 240, "",            "Align=alBottom; BevelOuter=bvNone; Visible=False"},
        {FORM_MEMBER(MidPanel),                "TPanel",              "",          0,   0,   700, 302, "",            "Align=alClient; BevelOuter=bvNone"},
        {"ResourceLabel",           "TLabel",              "MidPanel",  8,   10,  88,  17,  "Resource"},
        {FORM_MEMBER(ResourceNameLookupCombo), "TwwDBLookupCombo",    "MidPanel",  100, 8,   234, 21},
        {"DateLabel",               "TLabel",              "MidPanel",  8,   38,  88,  17,  "Date"},
        {FORM_MEMBER(StartDatePicker),         "TwwDBDateTimePicker", "MidPanel",  100, 36,  100, 21},
        {FORM_MEMBER(ToDateLabel),             "TLabel",              "MidPanel",  206, 38,  22,  17,  "to"},
        {FORM_MEMBER(ToDateButton),            "TButton",             "MidPanel",  202, 36,  28,  21,  "to"},
        {FORM_MEMBER(EndDatePicker),           "TwwDBDateTimePicker", "MidPanel",  232, 36,  100, 21},
        {FORM_MEMBER(PhantomEndDatePicker),    "TwwDBDateTimePicker", "MidPanel",  232, 36,  100, 21},
        {FORM_MEMBER(AllDayCheckBox),          "TCheckBox",           "MidPanel",  346, 8,   82,  21,  "All Day"},
        {FORM_MEMBER(TimeLabel),               "TLabel",              "MidPanel",  8,   66,  88,  17,  "Time"},
        {FORM_MEMBER(StartTimePicker),         "TwwDBDateTimePicker", "MidPanel",  100, 64,  100, 21},
        {FORM_MEMBER(ToTimeLabel),             "TLabel",              "MidPanel",  206, 66,  22,  17,  "to"},
        {FORM_MEMBER(EndTimePicker),           "TwwDBDateTimePicker", "MidPanel",  232, 64,  100, 21},
        {"ClientLabel",             "TLabel",              "MidPanel",  8,   94,  88,  17,  "Client"},
        {FORM_MEMBER(ClientDBEdit),            "TwwDBEdit",           "MidPanel",  100, 92,  236, 21},
        {FORM_MEMBER(ClientSearchButton),      "TButton",             "MidPanel",  340, 92,  26,  21,  "..."},
        {FORM_MEMBER(EmailLabel),              "TLabel",              "MidPanel",  8,   122, 88,  17,  "Email"},
        {FORM_MEMBER(EmailDBEdit),             "TwwDBEdit",           "MidPanel",  100, 120, 266, 21},
        {FORM_MEMBER(PhoneLabel),              "TLabel",              "MidPanel",  8,   150, 88,  17,  "Phone"},
        {FORM_MEMBER(PhoneDBEdit),             "TwwDBEdit",           "MidPanel",  100, 148, 266, 21},
        {FORM_MEMBER(udf1Label),               "TLabel",              "MidPanel",  8,   178, 88,  18,  "",            "AutoSize=False"},
        {FORM_MEMBER(udf1DBEdit),              "TwwDBEdit",           "MidPanel",  100, 176, 266, 21},
        {FORM_MEMBER(udf2Label),               "TLabel",              "MidPanel",  8,   206, 88,  18,  "",            "AutoSize=False"},
        {FORM_MEMBER(udf2DBEdit),              "TwwDBEdit",           "MidPanel",  100, 204, 266, 21},
        {FORM_MEMBER(AddressLabel),            "TLabel",              "MidPanel",  8,   234, 88,  17,  "Address"},
        {FORM_MEMBER(AddressDBEdit),           "TwwDBEdit",           "MidPanel",  100, 232, 266, 62},
        {FORM_MEMBER(DescriptionLabel),        "TLabel",              "MidPanel",  432, 8,   200, 17,  "Description"},
        {FORM_MEMBER(DescriptionDBEdit),       "TwwDBEdit",           "MidPanel",  432, 26,  200, 62},
        {FORM_MEMBER(NotesLabel),              "TLabel",              "MidPanel",  432, 96,  200, 17,  "Notes"},
        {FORM_MEMBER(NotesDBEdit),             "TwwDBEdit",           "MidPanel",  432, 114, 200, 62},
        {FORM_MEMBER(ReminderLabel),           "TLabel",              "MidPanel",  432, 184, 200, 17,  "Reminder"},
        {FORM_MEMBER(ReminderDBEdit),          "TwwDBEdit",           "MidPanel",  432, 202, 200, 62},
    });
    // clang-format on
    StatusBar->SetSimplePanel(true);
    TaskEditFrame = new TTaskEditFrame(this, data_, &sqlData_);
    TaskEditFrame->EmbedIn(TaskPanel, 0, 0);
    // A change in the task frame counts only while a task is loaded or being added. An empty frame
    // with TaskState Unchanged never marks the frame or the caption as modified.
    TaskEditFrame->OnControlChange = [this] {
        if (TaskState == data::TaskState::Unchanged) return;
        TaskEditFrame->Modified = true;
        UpdateCaption();
    };

    BookingsTable.SetConnection(&data_.ADOConnection);
    BookingsTable.TableName = QStringLiteral("Bookings");
    BookingsTable.RowsInHand = true;
    // A new booking's id is drawn as the data module draws it.
    BookingsTable.OnNewRecord = [this](TDataSet& dataSet) { data_.BookingsTableNewRecord(dataSet); };
    BookingsDataSource.SetDataSet(&BookingsTable);

    MakeMenu();
    WireEditors();
    MakeTimeCombos();

    ResourceLookupTable.SetConnection(&data_.ADOConnection);
    ResourceLookupTable.TableName = QStringLiteral("Resources");
    ResourceLookupTable.IndexName = QStringLiteral("ResourceNameIndex");
    ResourceNameLookupCombo->SetLookupTable(&ResourceLookupTable);
    ResourceNameLookupCombo->SetLookupField(QStringLiteral("ResourceName"));
    ResourceNameLookupCombo->Selected().Add(QStringLiteral("ResourceName\t25\tResourceName"));
    ResourceNameLookupCombo->Style = csDropDownList;
    GroupBookingQuery.SetConnection(&data_.ADOConnection);
    StatusBarQuery.SetConnection(&data_.ADOConnection);
    StatusBarQuery.SQL.SetText(
        QStringLiteral("select * \r\nfrom [History]\r\nwhere BookingId = :BookingId\r\n"
                       "   or GroupBookingId = :GroupBookingId"));

    // Both records read the same table. OriginalRecord is loaded at the end of Init as the booking
    // the window showed. EditRecord gives the resource and owner that MayBookChosenResource checks
    // when saving.
    OriginalRecord = data_.NewBookingRecord(BookingsTable);
    EditRecord = data_.NewBookingRecord(BookingsTable);

    OkButton->OnClick = [this](QObject*) { OkButtonClick(); };
    CancelButton->OnClick = [this](QObject*) { CancelButtonClick(); };
    ToDateButton->OnClick = [this](QObject*) { ToDateButtonClick(); };
    ClientSearchButton->OnClick = [this](QObject*) { ClientSearchButtonClick(); };
    OnShow = [this](QObject*) { FormShow(); };
    OnClose = [this](QObject*, TCloseAction&) { FormClose(); };
    Loaded();
    // The smallest size the user can give the window is the size it has once the description is
    // loaded. ShowReadOnlyNote wraps its text to this width.
    setMinimumSize(size());
    // Stored defaults may change the window's size, so the layout runs once here. The resize
    // handlers are attached only after that first layout.
    LoadUserDefaults();
    FormResize();
    MidPanel->OnResize = [this](QObject*) { FormResize(); };
    TaskPanel->OnResize = [this](QObject*) { FormResize(); };
}

TBookingForm::~TBookingForm() {
    try {
        SaveUserDefaults();
    } catch (const std::exception&) {
        // The place of a window is not worth a failure while it goes.
    }
    // The handlers are cleared before the controls are unbound, so changes during teardown do not
    // call back into the window that is going away.
    OnCloseQuery = nullptr;
    MidPanel->OnResize = nullptr;
    TaskPanel->OnResize = nullptr;
    TaskEditFrame->OnControlChange = nullptr;
    AttachDateHandlers(false, false, false);
    AllDayCheckBox->OnClick = nullptr;
    // The editors let go of the window's row before it goes; what they clear is no edit of the user's.
    ++writing_;
    for (TwwDBEdit* edit : {ClientDBEdit, EmailDBEdit, PhoneDBEdit, AddressDBEdit, DescriptionDBEdit, NotesDBEdit,
                            ReminderDBEdit, udf1DBEdit, udf2DBEdit})
        edit->SetDataSource(nullptr);
    for (TwwDBDateTimePicker* picker : {StartDatePicker, StartTimePicker, EndDatePicker, EndTimePicker})
        picker->SetDataSource(nullptr);
}

namespace {

// The picture of each tool button, by the item it runs.
QIcon ToolIcon(const QString& item) {
    // Only items with a hint get a tool button and so an icon. A name that is not in this map gets
    // the plain file icon.
    static const std::map<QString, QStyle::StandardPixmap> icons = {
        {QStringLiteral("PrintItem"), QStyle::SP_DialogSaveButton},
        {QStringLiteral("PreviewItem"), QStyle::SP_FileDialogContentsView},
        {QStringLiteral("PrintOptionsItem"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("HistoryItem"), QStyle::SP_FileDialogInfoView},
        {QStringLiteral("DeleteItem"), QStyle::SP_TrashIcon},
        {QStringLiteral("UpdateItem"), QStyle::SP_DialogApplyButton},
        {QStringLiteral("RepeatItem"), QStyle::SP_BrowserReload},
        {QStringLiteral("AttachItem"), QStyle::SP_ArrowRight},
        {QStringLiteral("DetachItem"), QStyle::SP_ArrowLeft},
        {QStringLiteral("ShowGroupItem"), QStyle::SP_FileDialogListView},
        {QStringLiteral("AddTaskItem"), QStyle::SP_FileDialogNewFolder},
        {QStringLiteral("DeleteTaskItem"), QStyle::SP_DialogDiscardButton},
        {QStringLiteral("ComposeItem"), QStyle::SP_MessageBoxInformation},
        {QStringLiteral("EmailOptionsItem"), QStyle::SP_FileDialogStart},
    };
    const auto found = icons.find(item);
    return ui::StandardIcon(found == icons.end() ? QStyle::SP_FileIcon : found->second);
}

}  // namespace

void TBookingForm::MakeMenu() {
    MainMenu = new TMainMenu(this);
    ToolBar = new TToolBar(ToolPanel);
    ToolBar->SetName(QStringLiteral("ToolBar"));
    ToolBar->SetShowHint(true);
    for (const MenuRow& row : kMenu) {
        // AddMenuItem records each item in items_ under its name, and Item looks it up there. Only
        // items under a menu, and not lines, run RunCommand when clicked.
        TMenuItem* item = ui::AddMenuItem(*MainMenu, items_, this, row.name, row.parent, row.caption);
        const QString name = item->objectName();
        if (*row.parent && !item->IsLine()) item->OnClick = [this, name](QObject*) { RunCommand(name); };
        if (!*row.hint) continue;
        auto* button = new TToolButton(ToolBar);
        // The button's name is the item's name with its last four characters, "Item", replaced.
        // For example, "PrintItem" gives "PrintToolButton".
        button->setObjectName(name.left(name.size() - 4) + QStringLiteral("ToolButton"));
        button->SetMenuItem(item);
        item->Action()->setIcon(ToolIcon(name));
        // The icon and tooltip are set on the shared action, but the icon is hidden in the menu,
        // so only the tool button shows it.
        item->Action()->setIconVisibleInMenu(false);
        item->Action()->setToolTip(QString::fromLatin1(row.hint));
    }
}

// An unknown name throws instead of returning null. A misspelled name in UpdateCommandStates
// therefore fails at once rather than crashing later.
TMenuItem* TBookingForm::Item(const QString& name) const {
    const auto found = items_.find(name);
    if (found == items_.end()) throw Exception(QStringLiteral("The booking window has no command %1").arg(name));
    return found->second;
}

// The window's own commands are checked first. Any other name runs the hook of the same name in
// Hooks.Commands, and a missing or empty hook makes the click do nothing.
void TBookingForm::RunCommand(const QString& name) {
    if (name == QLatin1String("CloseItem")) return CloseItemClick();
    if (name == QLatin1String("UpdateItem")) return UpdateItemClick();
    if (name == QLatin1String("Layout1Item")) return Layout1ItemClick();
    if (name == QLatin1String("Layout2Item")) return Layout2ItemClick();
    if (name == QLatin1String("CustomizeItem")) return CustomizeItemClick();
    if (name == QLatin1String("RestoreDefaultView1")) return RestoreDefaultView1Click();
    if (name == QLatin1String("AddTaskItem")) return AddTaskItemClick();
    if (name == QLatin1String("DeleteTaskItem")) return DeleteTaskItemClick();
    const auto hook = Hooks.Commands.find(name);
    if (hook != Hooks.Commands.end() && hook->second) hook->second(*this);
}

void TBookingForm::WireEditors() {
    // The four multi-line fields wrap, accept Return as a new line and scroll vertically, instead
    // of Return pressing the default OK button.
    for (TwwDBEdit* edit : {AddressDBEdit, DescriptionDBEdit, NotesDBEdit, ReminderDBEdit}) {
        edit->SetWordWrap(true);
        edit->SetWantReturns(true);
        edit->SetShowVertScrollBar(true);
    }
    const struct {
        TwwDBEdit* edit;
        const char* field;
    } bound[] = {{ClientDBEdit, "Client"},
                 {EmailDBEdit, "Email"},
                 {PhoneDBEdit, "Phone"},
                 {AddressDBEdit, "Address"},
                 {DescriptionDBEdit, "Description"},
                 {NotesDBEdit, "Notes"},
                 {ReminderDBEdit, "Reminder"}};
    for (const auto& b : bound) {
        b.edit->SetDataSource(&BookingsDataSource);
        b.edit->SetDataField(QString::fromLatin1(b.field));
        b.edit->OnChange = [this](QObject*) { OnModify(); };
    }
    // The user definable edits get their change handler here. Their data source and column are set
    // only in SetupCustomFields, because the column depends on the database's user definable
    // fields.
    for (TwwDBEdit* edit : {udf1DBEdit, udf2DBEdit}) edit->OnChange = [this](QObject*) { OnModify(); };
    for (TwwDBDateTimePicker* picker : {StartDatePicker, EndDatePicker, PhantomEndDatePicker})
        picker->SetDisplayFormat(QStringLiteral("mmm d yyyy"));
    for (TwwDBDateTimePicker* picker : {StartTimePicker, EndTimePicker}) {
        // This time format holds only until Init, which replaces it with the user's 12 or 24 hour
        // setting.
        picker->SetDisplayFormat(QStringLiteral("h:mm am/pm"));
        picker->OnChange = [this](QObject*) { OnModify(); };
    }
    // The date and time pickers of each end share one column, so each pair edits the two halves of
    // a single date and time.
    for (TwwDBDateTimePicker* picker : {StartDatePicker, StartTimePicker})
        picker->SetDataSource(&BookingsDataSource), picker->SetDataField(QStringLiteral("BookingStart"));
    for (TwwDBDateTimePicker* picker : {EndDatePicker, EndTimePicker})
        picker->SetDataSource(&BookingsDataSource), picker->SetDataField(QStringLiteral("BookingEnd"));
    // The phantom picker is unbound, holds only a date and sits over EndDatePicker in the same
    // place. Init gives it the day before the end's date.
    PhantomEndDatePicker->SetUnboundDataType(wwDTEdtDate);
    PhantomEndDatePicker->Hide();
    ResourceNameLookupCombo->OnDropDown = [this](QObject*) {
        // The lookup table opens the first time the list drops down, if Init has not opened it
        // already.
        if (!ResourceLookupTable.Active()) ResourceLookupTable.Open();
    };
    ResourceNameLookupCombo->OnCloseUp = [this](QObject*, TDataSet* lookup, TDataSet*, bool modified) {
        // The chosen resource's id is written into the booking only for a real change to a
        // non-empty open lookup, and only when EditRow agrees. Closing the list without choosing
        // changes nothing.
        if (modified && lookup && lookup->Active() && !lookup->IsEmpty() && EditRow()) {
            BookingsTable.FieldByName(QStringLiteral("ResourceId"))
                .SetAsInteger(lookup->FieldByName(QStringLiteral("ResourceId")).AsInteger());
            OnModify();
        }
    };
}

void TBookingForm::OpenBookingsTable() {
    // The table opens once. Whether it is read-only follows the database access flag at the moment
    // it first opens.
    if (BookingsTable.Active()) return;
    BookingsTable.ReadOnly = data_.ReadOnlyAccess;
    BookingsTable.Open();
}

// BookingId is set even when the locate fails. The requery runs only in browse state, so a pending
// insert or edit is not lost.
bool TBookingForm::LocateBooking(qint32 bookingId) {
    BookingId = bookingId;
    OpenBookingsTable();
    // The window shows, and its save compares with, the booking as it is stored now, not as the table once read it.
    if (BookingsTable.State() == dsBrowse) BookingsTable.Requery();
    return BookingsTable.Locate(QStringLiteral("BookingId"), bookingId);
}

// Unlike LocateBooking, this first cancels any pending edit, so the window always reads the stored
// row.
bool TBookingForm::ReadBookingAgain(qint32 bookingId) {
    OpenBookingsTable();
    BookingsTable.Cancel();
    BookingsTable.Requery();
    return BookingsTable.Locate(QStringLiteral("BookingId"), bookingId);
}

// Stored in lower case so that FormShow can compare it with "starttime" and "endtime" whatever
// case the caller used.
void TBookingForm::SetFocusField(const QString& name) { FocusField = name.toLower(); }

// True when a command changed bookings or the task frame holds edits. Edits to the booking fields
// alone, which set Edited, do not count here.
bool TBookingForm::IsModified() const { return Changed || TaskEditFrame->Modified; }

void TBookingForm::OnModify() {
    // Changes made while the window writes to its controls itself, or while it saves, are not the
    // user's edits.
    if (writing_ > 0 || saving_) return;
    Edited = true;
    UpdateCaption();
}

void TBookingForm::Init() {
    // Raising writing_ and detaching the date and All Day handlers keep the values loaded below
    // from counting as edits or starting the All Day logic. Both are undone at the end of Init.
    ++writing_;
    AttachDateHandlers(false, false, false);
    AllDayCheckBox->OnClick = nullptr;
    OpenBookingsTable();
    TADOTable& bookings = BookingsTable;
    bookingGone_ = false;
    // A row in insert state is a new booking. A new booking is never read-only, and no refusal is
    // asked for it.
    if (bookings.State() == dsInsert) {
        NewBooking = true;
        ReadOnly = false;
    } else {
        NewBooking = false;
    }
    // With read-only database access the server is not asked, and ReadOnlyText reports the
    // read-only file. Otherwise the refusal depends on the booking's resource and owner.
    const QString readOnlyReason =
        NewBooking ? QString()
                   : ReadOnlyText(
                         data_.ReadOnlyAccess,
                         data_.ReadOnlyAccess
                             ? data::BookingRefusal::None
                             : sqlData_.BookingWriteRefusal(
                                   static_cast<qint32>(bookings.FieldByName(QStringLiteral("ResourceId")).AsInteger()),
                                   true, bookings.FieldByName(QStringLiteral("Owner")).AsString()));
    ReadOnly = !readOnlyReason.isEmpty();
    ShowReadOnlyNote(readOnlyReason);
    // The id comes from the row itself and replaces whatever LocateBooking stored.
    BookingId = static_cast<qint32>(bookings.FieldByName(QStringLiteral("BookingId")).AsInteger());
    UpdateCaptionBase();

    const TDateTime start = FieldTime("BookingStart");
    const TDateTime end = FieldTime("BookingEnd");
    const auto midnight = [](TDateTime t) {
        // Midnight means the time of day is within a millisecond of the day's start or end, so a
        // value stored as 0.9999999 still counts. The booking is all day only when both its start
        // and its end fall at midnight.
        const double time = t - std::floor(t);
        return time < OneMillisecond || 1 - time < OneMillisecond;
    };
    // Times follow the user's 12/24-hour setting, which may have changed since the window was made.
    for (TwwDBDateTimePicker* picker : {StartTimePicker, EndTimePicker})
        picker->SetDisplayFormat(data_.GetTimeFormat());
    AllDayCheckBox->SetChecked(midnight(start) && midnight(end));
    // An all-day booking ends at midnight after its last day. The phantom picker therefore shows
    // the day before, which is the last day the booking covers.
    PhantomEndDatePicker->SetDate(DateOf(end) - 1);
    ApplyAllDayState();

    const TField& resourceField = bookings.FieldByName(QStringLiteral("ResourceId"));
    // The name comes from the shadow table. A null resource, or an id with no match, leaves the
    // combo empty.
    const QVariant shown = resourceField.IsNull() ? QVariant()
                                                  : data_.ResourceShadowTable.Lookup(QStringLiteral("ResourceId"),
                                                                                     resourceField.AsInteger(),
                                                                                     QStringLiteral("ResourceName"));
    // The combo shows a name only through its open lookup table; it stays open while the window shows.
    if (!ResourceLookupTable.Active()) ResourceLookupTable.Open();
    ResourceNameLookupCombo->SetLookupValue(shown.isNull() ? QString() : shown.toString());
    BuildGroupBookingQuery();
    // Existing when LoadBookingTask found a task for the booking. Otherwise the frame starts with
    // no task.
    TaskState = LoadBookingTask() ? data::TaskState::Existing : data::TaskState::Unchanged;
    Edited = false;
    Changed = false;
    UpdateCaption();
    SetupCustomFields(data_.Udf1Field.get(), data_.Udf2Field.get());
    FormResize();
    SetEditorsReadOnly(ReadOnly);
    UpdateCommandStates(ReadOnly);
    // A read-only window gets no focused editor.
    if (ReadOnly) SetActiveControl(nullptr);
    UpdateStatusBar();
    // The close query is attached only here, so a window that was never shown has none.
    OnCloseQuery = [this](QObject*, bool& canClose) { FormCloseQuery(canClose); };
    // The original record is loaded after every value above is in place. It is the baseline a save
    // compares with.
    OriginalRecord->Load();
    AllDayCheckBox->OnClick = [this](QObject*) { AllDayCheckBoxClick(); };
    --writing_;
}

void TBookingForm::ShowReadOnlyNote(const QString& text) {
    // Nothing is redone when the text and the note's visibility already match.
    if (text == ReadOnlyNote->Text() && ReadOnlyNote->isVisible() == !text.isEmpty()) return;
    ShowBottomPart(*ReadOnlyNote, false);
    ReadOnlyNote->SetText(text);
    if (text.isEmpty()) return;
    // Wrapped as at the window's least width, so that it stays whole however the window is sized.
    const QFontMetrics metrics(ReadOnlyNote->font());
    // The margin is twice the document margin plus the frame, that is the width minus the contents
    // width. The text is wrapped at the least window width, but never less than 200, minus that
    // margin. Half a line of extra space is added to the height.
    const int margin = 2 * int(ReadOnlyNote->document()->documentMargin()) + ReadOnlyNote->width() -
                       ReadOnlyNote->contentsRect().width();
    const int width = std::max(minimumWidth(), 200) - margin;
    const int textHeight = metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, text).height();
    ReadOnlyNote->SetHeight(textHeight + margin + metrics.lineSpacing() / 2);
    ShowBottomPart(*ReadOnlyNote, true);
}

void TBookingForm::BuildGroupBookingQuery() {
    // The query text is the shared group query lines joined with carriage returns.
    GroupBookingQuery.SQL.SetText(
        booking::GroupBookingQueryLines(data_.Udf1Field.get(), data_.Udf2Field.get()).join(QStringLiteral("\r")));
}

void TBookingForm::UpdateCaptionBase() {
    // The caption is "Booking Id: " and the id, then three spaces and the resource's name when the
    // booking has a resource. An id of 0 or less shows nothing after the colon. With a null
    // resource, ResourceId keeps its earlier value.
    const TField& resourceField = BookingsTable.FieldByName(QStringLiteral("ResourceId"));
    // A new booking shows the id drawn for it when its window opened.
    CaptionBase = QStringLiteral("Booking Id: ") + (BookingId > 0 ? QString::number(BookingId) : QString());
    ResourceName.clear();
    if (!resourceField.IsNull()) {
        ResourceId = static_cast<qint32>(resourceField.AsInteger());
        const QVariant name =
            data_.ResourceTable.Lookup(QStringLiteral("ResourceId"), ResourceId, QStringLiteral("ResourceName"));
        ResourceName = name.isNull() ? QString() : name.toString();
        CaptionBase += QStringLiteral("   ") + ResourceName;
    }
}

void TBookingForm::UpdateCaption() {
    // " (new)" wins over " (modified)". Task edits count only while a task is loaded or being
    // added and the frame is marked modified.
    QString state = QStringLiteral(" (unmodified)");
    if (NewBooking) state = QStringLiteral(" (new)");
    else if (Edited || (TaskState != data::TaskState::Unchanged && TaskEditFrame->Modified))
        state = QStringLiteral(" (modified)");
    SetCaption(CaptionBase + state);
}

void TBookingForm::UpdateStatusBar() {
    const TADOTable& bookings = BookingsTable;
    try {
        StatusBarQuery.Close();
        // The query reads the History rows of the booking or of its group, so group events also
        // count as created and modified times.
        const TField& group = bookings.FieldByName(QStringLiteral("GroupBookingId"));
        StatusBarQuery.Parameters.ParamByName(QStringLiteral("BookingId"))
            .SetValue(bookings.FieldByName(QStringLiteral("BookingId")).Value());
        StatusBarQuery.Parameters.ParamByName(QStringLiteral("GroupBookingId")).SetValue(group.Value());
        StatusBarQuery.Open();
        const auto stamp = [this] {
            return FormatDateTime(QStringLiteral("mmm d yyyy"),
                                  StatusBarQuery.FieldByName(QStringLiteral("HistoryTimeStamp")).AsDateTime());
        };
        const auto code = [this] { return StatusBarQuery.FieldByName(QStringLiteral("HistoryCode")).AsInteger(); };
        QString created = QStringLiteral("n/a");
        QString modified = QStringLiteral("n/a");
        // Created is the first row's time if its code is 1, otherwise "unknown". Modified is the
        // time of the last row with code 2, searched from the end, and falls back to Created when
        // there is none. A new booking shows "n/a" for both.
        if (!NewBooking) {
            StatusBarQuery.First();
            created = !StatusBarQuery.Eof() && code() == 1 ? stamp() : QStringLiteral("unknown");
            modified = created;
            for (StatusBarQuery.Last(); !StatusBarQuery.Bof(); StatusBarQuery.Prior()) {
                if (code() == 2) {
                    modified = stamp();
                    break;
                }
                // The loop stops at the first record even if Prior would not set Bof. The check
                // comes after that row is tested, so the first row is still examined.
                if (StatusBarQuery.RecNo() <= 1) break;
            }
        }
        QString owner = bookings.FieldByName(QStringLiteral("Owner")).AsString();
        if (owner.isEmpty()) owner = QStringLiteral("n/a");
        QString text = QStringLiteral("Owner: ") + owner + QStringLiteral("   Created: ") + created +
                       QStringLiteral("   Modified: ") + modified;
        if (TaskState != data::TaskState::Unchanged) {
            const int taskId = TaskEditFrame->TaskId();
            // Task id 0 or -1 shows "n/a". The task's owner is shown only when it differs from the
            // booking's owner, which by then is "n/a" if the booking's owner was empty.
            text += QStringLiteral("   TaskId: ") +
                    (taskId == 0 || taskId == -1 ? QStringLiteral("n/a") : QString::number(taskId));
            const QString taskOwner = TaskEditFrame->TaskOwner();
            if (taskOwner != owner) text += QStringLiteral("   TaskOwner: ") + taskOwner;
        }
        StatusBar->SetSimpleText(text);
    } catch (const std::exception&) {
        StatusBar->SetSimpleText(QString());
    }
    StatusBarQuery.Close();
}

void TBookingForm::SetupCustomFields(const TUDFField* first, const TUDFField* second) {
    const struct {
        const TUDFField* udf;
        TLabel* label;
        TwwDBEdit* edit;
    } custom[] = {{first, udf1Label, udf1DBEdit}, {second, udf2Label, udf2DBEdit}};
    // A missing user definable field hides both its label and its edit. A present one is bound to
    // the same data source as the Client edit, on the column its settings name.
    for (const auto& c : custom) {
        c.label->SetVisible(c.udf != nullptr);
        c.edit->SetVisible(c.udf != nullptr);
        if (!c.udf) continue;
        // Binding the edit fires its change handler, and the raised writing_ keeps OnModify from
        // taking that as an edit.
        ++writing_;
        c.label->SetCaption(c.udf->Caption);
        c.edit->SetDataSource(ClientDBEdit->DataSource());
        c.edit->SetDataField(c.udf->FieldName);
        if (TField* field = c.edit->Field()) {
            field->SetAlignment(taLeftJustify);
            // The field is left-aligned, and it gets an edit mask only when the settings give a
            // non-empty one.
            if (!c.udf->EditMask.isEmpty()) field->SetEditMask(c.udf->EditMask);
        }
        --writing_;
    }
}

// These controls are disabled when the booking is read-only. The user definable edits are made
// read-only instead and stay enabled.
void TBookingForm::SetEditorsReadOnly(bool readOnly) {
    for (TControl* control : std::initializer_list<TControl*>{
             ResourceNameLookupCombo, StartDatePicker, EndDatePicker, PhantomEndDatePicker, StartTimePicker,
             EndTimePicker, ClientDBEdit, EmailDBEdit, PhoneDBEdit, AddressDBEdit, DescriptionDBEdit, NotesDBEdit,
             ReminderDBEdit, AllDayCheckBox, StartTimeComboBox, EndTimeComboBox})
        control->SetEnabled(!readOnly);
    // The custom columns are booking fields like the others: a user who may not change the booking may not
    // change them either.
    for (TwwDBEdit* edit : {udf1DBEdit, udf2DBEdit}) edit->SetReadOnly(readOnly);
    TaskEditFrame->TaskGroupBox->SetEnabled(!readOnly);
}

void TBookingForm::UpdateCommandStates(bool readOnly) {
    const TADOTable& bookings = BookingsTable;
    const bool inGroup = IsGroup(bookings.FieldByName(QStringLiteral("GroupBookingId")));
    const bool single = SingleBookingMode;
    // In a writable window exactly one of Add Task and Delete Task is offered. Add is offered when
    // there is no task or the task is marked for deletion, and Delete otherwise. A read-only
    // window offers neither.
    const bool addTask = !readOnly && (TaskState == data::TaskState::Unchanged || TaskState == data::TaskState::Delete);
    const std::map<QString, bool> states = {
        {QStringLiteral("DeleteItem"), !NewBooking && !readOnly},
        {QStringLiteral("UpdateItem"), !readOnly},
        {QStringLiteral("RepeatItem"), !readOnly && !single},
        {QStringLiteral("ShowGroupItem"), inGroup && !single},
        {QStringLiteral("AttachItem"), !inGroup && !single && !readOnly},
        {QStringLiteral("DetachItem"), inGroup && !single && !readOnly},
        {QStringLiteral("AddTaskItem"), addTask},
        {QStringLiteral("DeleteTaskItem"), !readOnly && !addTask},
        {QStringLiteral("ComposeItem"), Hooks.HasMailClient && Hooks.HasMailClient() && !readOnly},
    };
    // An item is enabled only when its state allows it and something handles it. For example,
    // Delete on a stored, writable booking stays disabled when there is no "DeleteItem" hook.
    for (const auto& [name, enabled] : states) {
        const bool handled = OwnCommand(name) || Hooks.Commands.count(name) > 0;
        Item(name)->SetEnabled(enabled && handled);
    }
    // These commands depend only on a hook of their name, so they stay available in a read-only
    // window.
    for (const char* name :
         {"PrintItem", "PreviewItem", "PrintOptionsItem", "HistoryItem", "ResourceDetailsItem", "EmailOptionsItem"})
        Item(QString::fromLatin1(name))->SetEnabled(Hooks.Commands.count(QString::fromLatin1(name)) > 0);
    ExplainCompose(readOnly);
    ToDateButton->SetEnabled(!readOnly);
    // The client search needs a writable booking and an address card hook.
    ClientSearchButton->SetEnabled(!readOnly && Hooks.SelectAddressCard != nullptr);
}

void TBookingForm::ExplainCompose(bool readOnly) {
    TMenuItem* compose = Item(QStringLiteral("ComposeItem"));
    // A reason is looked up only for a writable window with no mail client. It is added to the
    // tooltip after ": " and becomes the status tip. A read-only window clears both.
    const bool noClient = !readOnly && !(Hooks.HasMailClient && Hooks.HasMailClient());
    const QString missing = noClient && Hooks.MissingMailClient ? Hooks.MissingMailClient() : QString();
    const QString hint = QStringLiteral("Compose Email");
    compose->Action()->setToolTip(missing.isEmpty() ? hint : hint + QStringLiteral(": ") + missing);
    compose->Action()->setStatusTip(missing);
    // Tooltips are switched on for the Email menu so that the reason also shows on the menu item.
    if (QMenu* menu = Item(QStringLiteral("EmailMenu"))->Action()->menu()) menu->setToolTipsVisible(true);
}

bool TBookingForm::MayBookChosenResource() {
    // Asked again at the save: the rights the window opened with may have been taken away since, and a booking
    // moved or entered on another resource must be one the user may book there, saved alone or with its group.
    const data::BookingRefusal refusal =
        sqlData_.BookingWriteRefusal(EditRecord->ResourceId, !NewBooking, EditRecord->Owner);
    if (refusal == data::BookingRefusal::None) return true;
    // A new booking, or one moved to another resource, is told which resource it may not book. An
    // unmoved booking gets the reason for the refusal.
    if (NewBooking || EditRecord->ResourceIdChanged) {
        const QString name =
            data_.ResourceShadowTable
                .Lookup(QStringLiteral("ResourceId"), EditRecord->ResourceId, QStringLiteral("ResourceName"))
                .toString();
        ShowMessage(data::PermissionRefusal(QStringLiteral("You are not allowed to book the resource \"") + name +
                                            QStringLiteral("\".")));
    } else {
        ShowMessage(ReadOnlyText(false, refusal));
    }
    return false;
}

booking::GroupAnswer TBookingForm::AskGroupQuestion(const QString& caption, const QString& text) {
    // A hook answers in place of the dialog when one is set.
    if (Hooks.AskGroupQuestion) return Hooks.AskGroupQuestion(caption, text);
    TShowGroupForm question(this);
    question.SetCaption(caption);
    question.SetMessage(text);
    return booking::GroupAnswerOf(question.ShowModal());
}

std::optional<booking::EditableBookings> TBookingForm::CheckBookingEditable(const booking::EditableCheck& check) {
    using booking::BookingAction;
    TADOTable& bookings = BookingsTable;
    // A transaction booking is refused with a message before anything is asked.
    if (bookings.FieldByName(QStringLiteral("Trans")).AsBoolean()) {
        MessageDlg(
            QStringLiteral("Booking Id %1 is a transaction booking and can not be modified.").arg(check.BookingId),
            mtInformation, {mbOK});
        return std::nullopt;
    }
    booking::EditableBookings editable;
    const TField& group = bookings.FieldByName(QStringLiteral("GroupBookingId"));
    const qint32 rowId = static_cast<qint32>(bookings.FieldByName(QStringLiteral("BookingId")).AsInteger());
    // The group path runs only outside single-booking mode. GroupCount is the number of stored
    // bookings that carry the group's id, this one included.
    if (!SingleBookingMode && IsGroup(group)) {
        const qint32 groupId = static_cast<qint32>(group.AsInteger());
        editable.GroupCount = data::CountRows(
            data_.ADOConnection, QStringLiteral("select BookingId from Bookings where GroupBookingId = :Id"),
            {{QStringLiteral("Id"), groupId}});
        booking::GroupAnswer answer = booking::GroupAnswer::Yes;
        // The three-way question is asked only when the check wants it and no list is forced.
        // Without the question the answer counts as Yes. Cancel stops the whole check.
        if (check.AskAboutGroup && !check.AlwaysList) {
            const bool update = check.Action == BookingAction::Update;
            answer = AskGroupQuestion(
                update ? QStringLiteral("Update booking") : QStringLiteral("Delete booking"),
                QStringLiteral("This booking belongs to a group booking. Do you want to %1 any of the group bookings?")
                    .arg(update ? QStringLiteral("update") : QStringLiteral("delete")));
            if (answer == booking::GroupAnswer::Cancel) return std::nullopt;
        }
        // The list is shown when it is forced or the group has more than one booking, the answer
        // is Yes, and a hook exists. Otherwise only this booking is used, and a delete still asks
        // its own question.
        if ((check.AlwaysList || editable.GroupCount > 1) && answer == booking::GroupAnswer::Yes &&
            Hooks.ChooseGroupBookings) {
            const TGroupBookingChoice choice{.Action = check.Action,
                                             .Selection = check.Selection,
                                             .GroupBookingId = groupId,
                                             .BookingId = check.BookingId,
                                             .Edited = check.Edited,
                                             .Original = OriginalRecord.get(),
                                             .ReadOnly = ReadOnly};
            bool listChanged = false;
            const bool chosen = Hooks.ChooseGroupBookings(choice, editable.Ids, listChanged);
            // A list that changed bookings itself marks the window as Changed, even when the user
            // then cancels the list.
            if (listChanged) Changed = true;
            if (!chosen) return std::nullopt;
        } else {
            if (check.Action == BookingAction::Delete && !AskDeleteBooking()) return std::nullopt;
            editable.Ids = {rowId};
        }
        return editable;
    }
    // Outside a group, a delete asks first and then the resource's write rights are checked. A
    // refusal returns no bookings without a message here.
    if (check.Action == BookingAction::Delete && !AskDeleteBooking()) return std::nullopt;
    if (!sqlData_.CanWriteResourceBookings(
            static_cast<qint32>(bookings.FieldByName(QStringLiteral("ResourceId")).AsInteger()), true,
            bookings.FieldByName(QStringLiteral("Owner")).AsString()))
        return std::nullopt;
    editable.Ids = {rowId};
    return editable;
}

void TBookingForm::ClientSearchButtonClick() {
    TBookingClientCard card;
    // The card is used only when the hook exists and reports a choice.
    if (Hooks.SelectAddressCard && Hooks.SelectAddressCard(card)) FillClientFromCard(card);
}

void TBookingForm::FillClientFromCard(const TBookingClientCard& card) {
    if (!EditRow()) return;
    // Blank parts are dropped and the rest are trimmed. For example, a city "Leeds", an empty
    // province and a postcode "LS1" give "Leeds LS1".
    const auto joined = [](const QStringList& parts, const QString& separator) {
        QStringList kept;
        for (const QString& part : parts)
            if (!part.trimmed().isEmpty()) kept << part.trimmed();
        return kept.join(separator);
    };
    TADOTable& bookings = BookingsTable;
    // A card's texts may be longer than the booking's columns: cut as typing them would be, or the save fails.
    const auto set = [&bookings](const char* name, const QString& value) {
        TField& field = bookings.FieldByName(QLatin1String(name));
        field.SetAsString(data::FitToColumn(value, field.Size()));
    };
    // The display name wins. Without one, the first and last names are joined by a space, so a
    // card with no names at all gives a single space.
    const QString client =
        card.DisplayName.isEmpty() ? card.FirstName + QLatin1Char(' ') + card.LastName : card.DisplayName;
    set("Client", client);
    set("Email", card.EmailAddress);
    set("Phone", card.Phone);
    const QString cityLine = joined({card.City, card.Prov, card.Postcode}, QStringLiteral(" "));
    set("Address",
        joined({card.Company, card.Address1, card.Address2, cityLine, card.Country}, QStringLiteral("\r\n")));
}

bool TBookingForm::AskDeleteBooking() {
    // True only when the user presses OK. Closing the question counts as a refusal.
    return MessageDlg(booking::DeleteBookingQuestion(BookingsTable, data_.GetTimeFormat()), mtConfirmation,
                      {mbOK, mbCancel}) == mrOk;
}

void TBookingForm::FormShow() {
    // Init runs on every show, so the window reloads whatever booking the table is on at that
    // time.
    Init();
    // A booking with no resource shown gets the resource combo focused first. Otherwise the
    // requested time picker is focused, or the Client edit when none was requested or the
    // requested picker is hidden.
    if (ResourceNameLookupCombo->Text().isEmpty() && ResourceNameLookupCombo->CanFocus()) {
        ResourceNameLookupCombo->SetFocus();
        return;
    }
    TControl* target = ClientDBEdit;
    if (FocusField == QLatin1String("starttime")) target = StartTimePicker;
    else if (FocusField == QLatin1String("endtime")) target = EndTimePicker;
    if (!target->Visible()) target = ClientDBEdit;
    if (target->CanFocus()) target->SetFocus();
}

void TBookingForm::FormClose() {
    // A change still pending here was never saved (the close query saves or keeps the window open): it is
    // dropped, so that no later post stores it without its checks and History row.
    TADOTable& bookings = BookingsTable;
    bookings.Cancel();
    // The Closed hook runs after the pending row edit is dropped, so it sees only what was stored.
    if (Hooks.Closed) Hooks.Closed();
    ResourceLookupTable.Close();
    TaskEditFrame->DisableControls();
    TADOQuery& tasks = TaskEditFrame->TasksQuery;
    // Any task edit still pending is dropped the same way, and the query is closed.
    tasks.Cancel();
    tasks.Close();
    TaskSnapshot.reset();
    AttachDateHandlers(false, false, false);
    AllDayCheckBox->OnClick = nullptr;
    // The editors are enabled again, so that the next Init starts from an enabled state before it
    // decides what is read-only.
    SetEditorsReadOnly(false);
}
