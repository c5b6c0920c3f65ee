// The user settings dialog: its tabs, filling it from the preferences, its rules and reading it back.
#include "app/main/UserSettingsForm.h"

#include "app/main/ColumnSizeForm.h"
#include "controls/edit/DateTimePicker.h"
#include "controls/edit/WwFormClasses.h"
#include "core/util/DvSysUtils.h"
#include "data/layout/BookingTimeText.h"
#include "data/layout/ViewTimes.h"
#include "data/module/UserSettings.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lists.h"

namespace {

using Rows = std::vector<ui::ControlRow>;

// The weekday labels, Monday (1) to Sunday (7).
const char* const kDayLabels[] = {"", "Mon", "Tue", "Wed", "Thr", "Fri", "Sat", "Sun"};
// The name parts of the weekday controls, indexed by day number 1 to 7. Index 0 is unused, so day
// numbers can be used directly.
const char* const kDayNames[] = {"", "Mon", "Tue", "Wed", "Thr", "Fri", "Sat", "Sun"};
// The distance between two weekday boxes.
constexpr int kDaySpacing = 34;

// The members the time rows of the day or the week tab fill.
struct TimeMembers {
    // References to the form's own pointer members rather than copies of their values, so the rows
    // built from them refer to the members themselves.
    TwwDBDateTimePicker*& start;
    TwwDBDateTimePicker*& end;
    TwwDBDateTimePicker*& initial;
    TEdit*& minIncrement;
};

// The three time pickers and the interval of the day or the week tab.
void AddTimeRows(Rows& rows, const QString& tab, const QString& grid, const TimeMembers& members) {
    // A picker row: its control name part, its label caption and the member it fills.
    struct Time {
        const char* name;
        const char* caption;
        TwwDBDateTimePicker*& picker;
    };
    const Time times[] = {{"StartTimePicker", "View Start", members.start},
                          {"EndTimePicker", "View End", members.end},
                          {"InitialTimePicker", "View Top", members.initial}};
    // The rows are 30 pixels apart: the pickers sit at 8, 38 and 68, and the interval edit at 98.
    // Each label is 3 pixels lower, to line up with its picker's text.
    int top = 8;
    for (const auto& [name, caption, picker] : times) {
        // Control names are made from the grid and the row, for example "Day" + "Grid" +
        // "StartTimePicker" + "Label".
        rows.push_back({grid + QStringLiteral("Grid") + QLatin1String(name) + QStringLiteral("Label"), "TLabel", tab, 8,
                        top + 3, 120, 18, QString::fromLatin1(caption)});
        rows.push_back({ui::ControlName(grid + QStringLiteral("Grid") + QLatin1String(name), picker),
                        "TwwDBDateTimePicker", tab, 132, top, 110, 23});
        top += 30;
    }
    // The interval row goes below the last picker, at the top the loop left.
    rows.push_back(
        {grid + QStringLiteral("GridMinIncrementLabel"), "TLabel", tab, 8, top + 3, 120, 18, "Interval (mins)"});
    rows.push_back({ui::ControlName(grid + QStringLiteral("GridMinIncrementEdit"), members.minIncrement), "TEdit", tab,
                    132, top, 50, 23});
}

// The looks, rollover, font and column size every grid tab has, on its right.
void AddGridRows(Rows& rows, const QString& tab, const QString& grid, TGridSettingsControls& controls) {
    // The right-hand column, left of which the time or days controls stand.
    const int x = 260;
    // The rows run down the column at 8, 34 and 60 for the check boxes, about 90 for the rollover
    // colour, about 122 for the font and 156 and 184 for the two column size radios.
    rows.push_back({ui::ControlName(grid + QStringLiteral("ViewShowDescriptionCheckBox"), controls.ShowDescription),
                    "TCheckBox", tab, x, 8, 240, 21, "Show Description"});
    rows.push_back({ui::ControlName(grid + QStringLiteral("ViewBoldClientCheckBox"), controls.BoldClient), "TCheckBox",
                    tab, x, 34, 240, 21, "Bold Client"});
    rows.push_back({ui::ControlName(grid + QStringLiteral("BookingRolloverCheckBox"), controls.Rollover), "TCheckBox",
                    tab, x, 60, 240, 21, "Detail Rollover"});
    rows.push_back({grid + QStringLiteral("RolloverColorLabel"), "TLabel", tab, x, 91, 110, 18, "Rollover Color"});
    // The rollover colour is shown as the background colour of a read-only edit, which the "..."
    // button changes.
    rows.push_back({ui::ControlName(QStringLiteral("Booking") + grid + QStringLiteral("RolloverColorEdit"),
                                    controls.RolloverColor),
                    "TEdit", tab, x + 114, 88, 60, 23, "", "ReadOnly=True; TabStop=False"});
    rows.push_back({ui::ControlName(grid + QStringLiteral("RolloverColorButton"), controls.RolloverColorButton),
                    "TButton", tab, x + 178, 87, 30, 25, "..."});
    rows.push_back({ui::ControlName(grid + QStringLiteral("ViewFontEdit"), controls.FontEdit), "TEdit", tab, x, 122,
                    170, 23, "", "ReadOnly=True; TabStop=False"});
    rows.push_back({ui::ControlName(grid + QStringLiteral("FontButton"), controls.FontButton), "TButton", tab, x + 174,
                    121, 66, 25, "Font..."});
    rows.push_back({ui::ControlName(QStringLiteral("AutoSize") + grid + QStringLiteral("ColumnRadioButton"),
                                    controls.AutoSizeColumn),
                    "TRadioButton", tab, x, 156, 240, 21, "Auto Column Size"});
    rows.push_back({ui::ControlName(QStringLiteral("Specified") + grid + QStringLiteral("ColumnRadioButton"),
                                    controls.SpecifiedColumn),
                    "TRadioButton", tab, x, 184, 150, 21, "Specify (pixels)"});
    rows.push_back(
        {ui::ControlName(QStringLiteral("SpecifyEdit") + grid + QStringLiteral("Column"), controls.ColumnSize), "TEdit",
         tab, x + 154, 183, 60, 23});
}

// "Show days of week": a label over each box, laid out for the first day of week at show.
void AddWeekdayRows(Rows& rows, const QString& tab, const QString& grid, int top, std::array<TLabel*, 8>& labels,
                    std::array<TCheckBox*, 8>& boxes) {
    // Laid out in Monday-first order here; ArrangeWeekdays moves the boxes at show time for the
    // actual first day.
    rows.push_back({grid + QStringLiteral("DaysLabel"), "TLabel", tab, 8, top, 220, 18, "Show days of week"});
    // The labels are 34 pixels wide, the same as the spacing, and start 8 pixels left of their
    // 18-pixel box. Each label is therefore centred over its box: Monday's label at 7, its box at
    // 15.
    for (int day = 1; day <= 7; ++day) {
        const QString name = grid + QLatin1String(kDayNames[day]);
        rows.push_back({ui::ControlName(name + QStringLiteral("Label"), labels[day]), "TLabel", tab,
                        7 + (day - 1) * kDaySpacing, top + 22, 34, 18, QString::fromLatin1(kDayLabels[day]),
                        "Alignment=taCenter; AutoSize=False"});
        rows.push_back({ui::ControlName(name + QStringLiteral("CheckBox"), boxes[day]), "TCheckBox", tab,
                        15 + (day - 1) * kDaySpacing, top + 42, 18, 21});
    }
}

// A colour row: a caption, a read-only edit whose background shows the colour, and a "..." button
// one pixel higher so it lines up with the edit.
void AddColorRow(Rows& rows, const QString& tab, const QString& name, const QString& caption, int top, TEdit*& edit,
                 TButton*& button) {
    rows.push_back({name + QStringLiteral("Label"), "TLabel", tab, 8, top + 3, 190, 18, caption});
    rows.push_back({ui::ControlName(name + QStringLiteral("Edit"), edit), "TEdit", tab, 202, top, 60, 23, "",
                    "ReadOnly=True; TabStop=False"});
    rows.push_back(
        {ui::ControlName(name + QStringLiteral("Button"), button), "TButton", tab, 266, top - 1, 30, 25, "..."});
}

// The label's name is the control's name followed by "Label", and both share the same top.
void AddLabelledEdit(Rows& rows, const QString& tab, const ui::ControlName& name, const QString& caption, int top,
                     int width) {
    rows.push_back({name.Name() + QStringLiteral("Label"), "TLabel", tab, 8, top + 3, 124, 18, caption});
    rows.push_back({name, "TEdit", tab, 136, top, width, 23});
}

// A whole number of the edit, or the fallback when it holds none.
int IntegerOf(const TEdit& edit, int fallback) {
    bool ok = false;
    const int value = edit.Text().toInt(&ok);
    return ok ? value : fallback;
}

}  // namespace

// Builds every control from one table of rows, then wires the handlers. The handlers and settings
// below use the member pointers the rows fill, so they come after DescribeForm.
TUserSettingsForm::TUserSettingsForm(QWidget* owner, bool readOnlyAccess) : TForm(owner) {
    controls::RegisterEditFormClasses();
    // The buttons that only open a chooser: their rows hand them to the setup below.
    TButton* bookingColorButton = nullptr;
    TButton* textColorButton = nullptr;
    TButton* bookingReminderColorButton = nullptr;
    TButton* calendarFontButton = nullptr;
    // Each row gives a name, class, parent by name, bounds, caption and property text. The tab
    // sheets are listed before the controls that name them as their parent.
    Rows rows = {
        // name                 class          parent      left top width height caption    properties
        {FORM_MEMBER(PageControl), "TPageControl", "", 8, 8, 624, 340},
        {FORM_MEMBER(GeneralTabSheet), "TTabSheet", "PageControl", 0, 0, 0, 0, "General"},
        {FORM_MEMBER(DayGridTabSheet), "TTabSheet", "PageControl", 0, 0, 0, 0, "Day Grid"},
        {FORM_MEMBER(MultiDayGridTabSheet), "TTabSheet", "PageControl", 0, 0, 0, 0, "Multi Day Grid"},
        {FORM_MEMBER(WeekGridTabSheet), "TTabSheet", "PageControl", 0, 0, 0, 0, "Week Grid"},
        {FORM_MEMBER(MonthGridTabSheet), "TTabSheet", "PageControl", 0, 0, 0, 0, "Month Grid"},
        {FORM_MEMBER(BookingsTabSheet), "TTabSheet", "PageControl", 0, 0, 0, 0, "Bookings"},
        {FORM_MEMBER(CalendarTabSheet), "TTabSheet", "PageControl", 0, 0, 0, 0, "Calendar"},
        {FORM_MEMBER(StartupTabSheet), "TTabSheet", "PageControl", 0, 0, 0, 0, "Startup"},
        {FORM_MEMBER(MailTabSheet), "TTabSheet", "PageControl", 0, 0, 0, 0, "Mail"},
        {FORM_MEMBER(MailMessagesTabSheet), "TTabSheet", "PageControl", 0, 0, 0, 0, "Mail Messages"},

        {FORM_MEMBER(RefreshCheckBox), "TCheckBox", "GeneralTabSheet", 8, 12, 150, 21, "Refresh every"},
        {FORM_MEMBER(RefreshMinsEdit), "TEdit", "GeneralTabSheet", 162, 11, 50, 23},
        {"RefreshMinsLabel", "TLabel", "GeneralTabSheet", 218, 14, 60, 18, "mins"},
    };
    // The day tab's time pickers and interval edit, in the left column.
    AddTimeRows(rows, QStringLiteral("DayGridTabSheet"), QStringLiteral("Day"),
                {DayGridStartTimePicker, DayGridEndTimePicker, DayGridInitialTimePicker, DayGridMinIncrementEdit});
    AddGridRows(rows, QStringLiteral("DayGridTabSheet"), QStringLiteral("Day"), Day);

    // The multi-day tab has no time rows; its Days Before and Days After edits take the left
    // column at 8 and 38.
    rows.push_back({"DaysBeforeLabel", "TLabel", "MultiDayGridTabSheet", 8, 11, 120, 18, "Days Before"});
    rows.push_back({FORM_MEMBER(DaysBeforeEdit), "TEdit", "MultiDayGridTabSheet", 132, 8, 50, 23});
    rows.push_back({"DaysAfterLabel", "TLabel", "MultiDayGridTabSheet", 8, 41, 120, 18, "Days After"});
    rows.push_back({FORM_MEMBER(DaysAfterEdit), "TEdit", "MultiDayGridTabSheet", 132, 38, 50, 23});
    AddGridRows(rows, QStringLiteral("MultiDayGridTabSheet"), QStringLiteral("MultiDay"), MultiDay);

    AddTimeRows(rows, QStringLiteral("WeekGridTabSheet"), QStringLiteral("Week"),
                {WeekGridStartTimePicker, WeekGridEndTimePicker, WeekGridInitialTimePicker, WeekGridMinIncrementEdit});
    // The week tab's weekday boxes start at 136, below the interval row at 98.
    AddWeekdayRows(rows, QStringLiteral("WeekGridTabSheet"), QStringLiteral("Week"), 136, weekDayLabels_,
                   WeekDayCheckBoxes);
    AddGridRows(rows, QStringLiteral("WeekGridTabSheet"), QStringLiteral("Week"), Week);

    // The month tab has one check box at the top and its weekday boxes at the same 136 as the week
    // tab.
    rows.push_back({FORM_MEMBER(MonthViewShowStartTimeCheckBox), "TCheckBox", "MonthGridTabSheet", 8, 8, 220, 21,
                    "Show Start Time"});
    AddWeekdayRows(rows, QStringLiteral("MonthGridTabSheet"), QStringLiteral("Month"), 136, monthDayLabels_,
                   MonthDayCheckBoxes);
    AddGridRows(rows, QStringLiteral("MonthGridTabSheet"), QStringLiteral("Month"), Month);

    // The bookings, calendar, startup and mail rows, added to the table in one step.
    const Rows rest = {
        {FORM_MEMBER(AlwaysShowEndDateCheckBox), "TCheckBox", "BookingsTabSheet", 8, 8, 480, 21,
         "Always Display End Date Field"},
        {FORM_MEMBER(DisplayAs24HourCheckBox), "TCheckBox", "BookingsTabSheet", 8, 34, 480, 21,
         "Display times using 24 hour clock"},

        {FORM_MEMBER(ShowTodayCheckBox), "TCheckBox", "CalendarTabSheet", 8, 8, 480, 21, "Show today's date"},
        {FORM_MEMBER(ShowTodayCircleCheckBox), "TCheckBox", "CalendarTabSheet", 8, 34, 480, 21, "Circle today's date"},
        {FORM_MEMBER(CalendarFontEdit), "TEdit", "CalendarTabSheet", 8, 66, 200, 23, "",
         "ReadOnly=True; TabStop=False"},
        {ui::ControlName("CalendarFontButton", calendarFontButton), "TButton", "CalendarTabSheet", 212, 65, 66, 25,
         "Font..."},
        {FORM_MEMBER(ShowCalendarScrollBarCheckBox), "TCheckBox", "CalendarTabSheet", 8, 100, 480, 21,
         "Show Calendar Scrollbar"},
        {FORM_MEMBER(OverrideLocaleFirstDayOfWeekCheckBox), "TCheckBox", "CalendarTabSheet", 8, 130, 480, 21,
         "Override regional settings First Day Of Week"},
        {FORM_MEMBER(OverrideFirstDayOfWeekComboBox), "TComboBox", "CalendarTabSheet", 26, 156, 120, 23},

        {FORM_MEMBER(OpenMostRecentCheckBox), "TCheckBox", "StartupTabSheet", 8, 8, 480, 21,
         "On startup open most recent database"},
        {FORM_MEMBER(ClearMRUButton), "TButton", "StartupTabSheet", 8, 38, 400, 25,
         "Clear Most Recently Opened Database List"},
        {FORM_MEMBER(ShowRemindersCheckBox), "TCheckBox", "StartupTabSheet", 8, 76, 480, 21,
         "Show reminders message on open database"},

        {FORM_MEMBER(UseMAPIEmailRadioButton), "TRadioButton", "MailTabSheet", 8, 8, 480, 21,
         "Use Default Mail Program (Mapi)"},
        {FORM_MEMBER(UseInternalEmailRadioButton), "TRadioButton", "MailTabSheet", 8, 34, 480, 21, "Use internal mail"},
        {"MailPageControl", "TPageControl", "MailTabSheet", 8, 62, 600, 244},
        {FORM_MEMBER(IdentityTabSheet), "TTabSheet", "MailPageControl", 0, 0, 0, 0, "Identity"},
        {FORM_MEMBER(ServerTabSheet), "TTabSheet", "MailPageControl", 0, 0, 0, 0, "Server"},
    };
    // Appended, so the order of the table is kept for DescribeForm.
    rows.insert(rows.end(), rest.begin(), rest.end());
    // The three colour rows sit at 72, 104 and 136, below the two check boxes of the bookings tab.
    AddColorRow(rows, QStringLiteral("BookingsTabSheet"), QStringLiteral("BookingColor"), QStringLiteral("Bookings"),
                72, BookingColorEdit, bookingColorButton);
    AddColorRow(rows, QStringLiteral("BookingsTabSheet"), QStringLiteral("TextColor"), QStringLiteral("Text"), 104,
                TextColorEdit, textColorButton);
    AddColorRow(rows, QStringLiteral("BookingsTabSheet"), QStringLiteral("BookingReminderColor"),
                QStringLiteral("Bookings with reminders"), 136, BookingReminderColorEdit, bookingReminderColorButton);

    // The identity fields are 28 pixels apart, at 8, 36, 64 and 92, with the signature memo under
    // them.
    const QString identity = QStringLiteral("IdentityTabSheet");
    AddLabelledEdit(rows, identity, FORM_MEMBER(SenderNameEdit), QStringLiteral("Your name:"), 8, 340);
    AddLabelledEdit(rows, identity, FORM_MEMBER(SenderAddressEdit), QStringLiteral("Email address:"), 36, 340);
    AddLabelledEdit(rows, identity, FORM_MEMBER(ReplyToEdit), QStringLiteral("Reply-to address"), 64, 340);
    AddLabelledEdit(rows, identity, FORM_MEMBER(OrganizationEdit), QStringLiteral("Organization:"), 92, 340);
    rows.push_back({"SignatureLabel", "TLabel", identity, 8, 123, 124, 18, "Signature"});
    rows.push_back({FORM_MEMBER(SignatureMemo), "TMemo", identity, 136, 120, 340, 80});
    // The server fields are placed on the inner server tab of the mail page control.
    const QString server = QStringLiteral("ServerTabSheet");
    AddLabelledEdit(rows, server, FORM_MEMBER(SMTPHostEdit), QStringLiteral("Server Name:"), 8, 340);
    AddLabelledEdit(rows, server, FORM_MEMBER(SMTPUsernameEdit), QStringLiteral("User Name:"), 36, 220);
    rows.push_back({FORM_MEMBER(SMTPUsernameCheckBox), "TCheckBox", server, 136, 64, 300, 21, "Use name and password"});
    // The port edit is narrow (60 pixels), with a label to its right giving the default.
    AddLabelledEdit(rows, server, FORM_MEMBER(SmtpPortEdit), QStringLiteral("Port:"), 96, 60);
    rows.push_back({"SmtpPortDefaultLabel", "TLabel", server, 202, 99, 120, 18, "Default: 25"});

    const QString messages = QStringLiteral("MailMessagesTabSheet");
    AddLabelledEdit(rows, messages, FORM_MEMBER(DefaultSubjectEdit), QStringLiteral("Default Subject:"), 8, 360);
    // The test message area and the dialog's own buttons. The buttons have the empty parent, so
    // they sit on the form, below the page control.
    const Rows mail = {
        {FORM_MEMBER(BCCSenderCheckBox), "TCheckBox", messages, 8, 40, 600, 21, "BCC"},
        {FORM_MEMBER(BCCOtherCheckBox), "TCheckBox", messages, 8, 68, 60, 21, "BCC"},
        {FORM_MEMBER(BCCOtherAddressEdit), "TEdit", messages, 72, 67, 300, 23},
        {FORM_MEMBER(ReturnReceiptCheckBox), "TCheckBox", messages, 8, 96, 240, 21, "Return Receipt"},
        {FORM_MEMBER(SendTestMemo), "TMemo", messages, 8, 126, 600, 84, "",
         "ReadOnly=True; TabStop=False; Color=clBtnFace; BorderStyle=bsNone; WordWrap=True"},
        {FORM_MEMBER(SendButton), "TButton", messages, 8, 222, 600, 25, "Send test message"},

        {FORM_MEMBER(OkButton), "TButton", "", 376, 358, 80, 25, "Ok", "Default=True"},
        {FORM_MEMBER(CancelButton), "TButton", "", 464, 358, 80, 25, "Cancel", "Cancel=True; ModalResult=mrCancel"},
        {FORM_MEMBER(HelpButton), "TButton", "", 552, 358, 80, 25, "Help"},
    };
    rows.insert(rows.end(), mail.begin(), mail.end());
    // The form itself is 640 by 392 pixels; the page control's 624 plus its 8-pixel margins fill
    // that width.
    ui::DescribeForm(*this, {"UserSettingsForm", "User Settings", bsDialog, poScreenCenter, 640, 392}, rows);

    // Set after the form is described, so it replaces the caption from the table.
    UseInternalEmailRadioButton->SetCaption(QStringLiteral("Use Tavorin Mail"));
    // A starting port only; FormShow replaces it with the stored port.
    SmtpPortEdit->SetText(QStringLiteral("25"));
    // A drop-down list takes only its own items, so the text is always "Sunday" or "Monday". Index
    // 0 is Sunday and 1 is Monday, which Fill relies on.
    OverrideFirstDayOfWeekComboBox->SetStyle(csDropDownList);
    OverrideFirstDayOfWeekComboBox->Items().Add(QStringLiteral("Sunday"));
    OverrideFirstDayOfWeekComboBox->Items().Add(QStringLiteral("Monday"));
    OverrideFirstDayOfWeekComboBox->SetItemIndex(0);
    // The six pickers edit only a time. Fill later replaces this 12-hour format with the one that
    // matches the 24-hour setting.
    for (TwwDBDateTimePicker* picker : {DayGridStartTimePicker, DayGridEndTimePicker, DayGridInitialTimePicker,
                                        WeekGridStartTimePicker, WeekGridEndTimePicker, WeekGridInitialTimePicker}) {
        picker->SetUnboundDataType(wwDTEdtTime);
        picker->SetDisplayFormat(QStringLiteral("h:mm am/pm"));
    }
    // Without full access the two mail tabs are hidden, so their controls are neither seen nor
    // edited.
    if (readOnlyAccess) {
        MailTabSheet->SetTabVisible(false);
        MailMessagesTabSheet->SetTabVisible(false);
    }
    // The window widens until every tab's caption stands in the tab row at its font; the buttons keep to the right.
    const int tabsGrow = std::max(0, PageControl->WidthForTabs() - PageControl->Width());
    // For example, if the tabs need 700 pixels and the control is 624 wide, everything grows by
    // 76. The page control becomes 700 wide, the client area grows by 76 and OK moves from 376 to
    // 452. If the tabs already fit, tabsGrow is 0 and nothing moves.
    PageControl->SetWidth(PageControl->Width() + tabsGrow);
    SetClientWidth(ClientWidth() + tabsGrow);
    for (TButton* button : {OkButton, CancelButton, HelpButton}) button->SetLeft(button->Left() + tabsGrow);

    // The numeric edits take only digits and editing keys; any other key is replaced by a null
    // character, so a minus sign cannot be typed.
    for (TEdit* edit :
         {RefreshMinsEdit, DaysBeforeEdit, DaysAfterEdit, DayGridMinIncrementEdit, WeekGridMinIncrementEdit,
          Day.ColumnSize, MultiDay.ColumnSize, Week.ColumnSize, Month.ColumnSize}) {
        edit->OnKeyPress = [](QObject*, QChar& key) {
            if (!IsDigitKey(key) && !IsEditCommandKey(key)) key = QChar();
        };
    }
    // Each colour button edits the background colour of its read-only edit; Apply later reads
    // those colours back.
    ConnectColorButton(bookingColorButton, BookingColorEdit);
    ConnectColorButton(textColorButton, TextColorEdit);
    ConnectColorButton(bookingReminderColorButton, BookingReminderColorEdit);
    for (const TGridSettingsControls* controls : {&Day, &MultiDay, &Week, &Month})
        ConnectColorButton(controls->RolloverColorButton, controls->RolloverColor);
    // Each font button edits one of the form's TFont members and shows its text in the paired
    // edit.
    ConnectFontButton(calendarFontButton, CalendarFontEdit, &CalendarFont);
    ConnectFontButton(Day.FontButton, Day.FontEdit, &DayFont);
    ConnectFontButton(MultiDay.FontButton, MultiDay.FontEdit, &MultiDayFont);
    ConnectFontButton(Week.FontButton, Week.FontEdit, &WeekFont);
    ConnectFontButton(Month.FontButton, Month.FontEdit, &MonthFont);

    // The weekday boxes move as soon as another first day is picked, whether or not the override
    // box is checked.
    OverrideFirstDayOfWeekComboBox->OnChange = [this](QObject*) { ArrangeWeekdays(ChosenFirstDayOfWeek()); };
    // Both radios share one handler, which decides from the MAPI radio's state alone.
    UseMAPIEmailRadioButton->OnClick = [this](QObject*) { UseMAPIEmailRadioButtonClick(); };
    UseInternalEmailRadioButton->OnClick = [this](QObject*) { UseMAPIEmailRadioButtonClick(); };
    SMTPUsernameCheckBox->OnClick = [this](QObject*) { SMTPUsernameCheckBoxClick(); };
    // The test message text and the send button are worked out only when the Mail Messages tab is
    // entered.
    PageControl->OnChange = [this](QObject*) {
        if (PageControl->ActivePage() == MailMessagesTabSheet) PrepareTestMessage();
    };
    // The list is not cleared here. The flag is read by the main window after OK, and FormShow
    // resets it.
    ClearMRUButton->OnClick = [this](QObject*) { ClearRecentFiles = true; };
    SendButton->OnClick = [this](QObject*) { SendButtonClick(); };
    OkButton->OnClick = [this](QObject*) { OkButtonClick(); };
    // The help topic is shown only through the handler the caller sets; FormShow disables the
    // button when there is none.
    HelpButton->OnClick = [this](QObject*) {
        if (OnShowHelpTopic) OnShowHelpTopic(QStringLiteral("html\\user_settings\\user_settings.html"));
    };
    OnShow = [this](QObject*) { FormShow(); };
    OnClose = [this](QObject*, TCloseAction&) { FormClose(); };
    // The dialog always opens on the General tab.
    PageControl->SetActivePage(GeneralTabSheet);
    Loaded();
}

// The text of a font edit: the name, a space, the size and " pt.", for example "<name> 8 pt." for
// size 8.
QString TUserSettingsForm::FontText(const TFont& font) {
    return font.Name() + QLatin1Char(' ') + QString::number(font.Size()) + QStringLiteral(" pt.");
}

// The colour dialog starts at the edit's current colour. If the dialog is cancelled, the edit
// keeps its colour.
void TUserSettingsForm::ConnectColorButton(TButton* button, TEdit* edit) {
    button->OnClick = [this, edit](QObject*) {
        TColorDialog dialog(this);
        dialog.SetColor(edit->Color());
        if (dialog.Execute()) edit->SetColor(dialog.Color());
    };
}

// The font pointer is one of the form's TFont members. Only OK changes it, and Apply reads the
// font from the member, not from the edit's text.
void TUserSettingsForm::ConnectFontButton(TButton* button, TEdit* edit, TFont* font) {
    button->OnClick = [this, edit, font](QObject*) {
        TFontDialog dialog(this);
        dialog.Font().Assign(*font);
        if (!dialog.Execute()) return;
        font->Assign(dialog.Font());
        edit->SetText(FontText(*font));
    };
}

// Fills one grid tab's right-hand controls from its preference values.
void TUserSettingsForm::FillGrid(const TGridSettingsControls& grid, bool description, bool bold, bool rollover,
                                 TColor rolloverColor, const TFont& font, bool autoSize, int columnSize) {
    grid.ShowDescription->SetChecked(description);
    grid.BoldClient->SetChecked(bold);
    grid.Rollover->SetChecked(rollover);
    grid.RolloverColor->SetColor(rolloverColor);
    grid.FontEdit->SetText(FontText(font));
    // The width marks "Specify (pixels)"; the automatic size then wins when it is on.
    grid.ColumnSize->SetText(QString::number(columnSize));
    // Specified is checked first, so at least one radio is on; when autoSize is set, checking Auto
    // then takes over.
    grid.SpecifiedColumn->SetChecked(true);
    if (autoSize) grid.AutoSizeColumn->SetChecked(true);
}

// Loads the dialog from the preferences and the data's settings; it must run before ShowModal. The
// time values go into members here and reach the pickers only in FormShow.
void TUserSettingsForm::Fill(const TUserPreferences& p, const TUserSettings& settings) {
    AlwaysShowEndDateCheckBox->SetChecked(settings.AlwaysShowEndDate);
    DisplayAs24HourCheckBox->SetChecked(settings.DisplayAs24Hour);
    // The pickers' format follows the 24-hour setting and replaces the one the constructor set.
    for (TwwDBDateTimePicker* picker : {DayGridStartTimePicker, DayGridEndTimePicker, DayGridInitialTimePicker,
                                        WeekGridStartTimePicker, WeekGridEndTimePicker, WeekGridInitialTimePicker})
        picker->SetDisplayFormat(TimeFormatFor(settings.DisplayAs24Hour));
    ShowRemindersCheckBox->SetChecked(settings.CheckReminders);
    UseMAPIEmailRadioButton->SetChecked(settings.UseMAPI);
    UseInternalEmailRadioButton->SetChecked(!settings.UseMAPI);
    RefreshCheckBox->SetChecked(p.RefreshEnabled);
    RefreshMinsEdit->SetText(QString::number(p.RefreshMins));
    // Sets the form's own font members, which the font buttons later start from and Apply reads.
    const auto font = [](TFont& font, const QString& name, int size) {
        font.SetName(name);
        font.SetSize(size);
    };
    font(CalendarFont, p.CalendarFontName, p.CalendarFontNameSize);
    font(DayFont, p.DayGridFontName, p.DayGridFontSize);
    font(MultiDayFont, p.MultiDayGridFontName, p.MultiDayGridFontSize);
    font(WeekFont, p.WeekGridFontName, p.WeekGridFontSize);
    font(MonthFont, p.MonthGridFontName, p.MonthGridFontSize);
    CalendarFontEdit->SetText(FontText(CalendarFont));
    BookingColorEdit->SetColor(p.BookingColor);
    TextColorEdit->SetColor(p.TextColor);
    BookingReminderColorEdit->SetColor(p.BookingReminderColor);
    // The interval and times are kept in members, because FormShow copies them into the controls
    // and FormClose writes the edited, normalised values back.
    DayMinutes = p.DayViewMinIncrement;
    DayStartTime = p.DayViewStartTime;
    DayEndTime = p.DayViewEndTime;
    DayInitialTime = p.DayViewInitialTime;
    WeekMinutes = p.WeekViewMinIncrement;
    WeekStartTime = p.WeekViewStartTime;
    WeekEndTime = p.WeekViewEndTime;
    WeekInitialTime = p.WeekViewInitialTime;
    FillGrid(Day, p.DayGridShowDescription, p.DayGridBoldClient, p.ShowBookingDayRollover, p.BookingDayRolloverColor,
             DayFont, p.AutoDayColumnSize, p.DayColumnSize);
    FillGrid(MultiDay, p.MultiDayGridShowDescription, p.MultiDayGridBoldClient, p.ShowBookingMultiDayRollover,
             p.BookingMultiDayRolloverColor, MultiDayFont, p.AutoMultiDayColumnSize, p.MultiDayColumnSize);
    FillGrid(Week, p.WeekGridShowDescription, p.WeekGridBoldClient, p.ShowBookingWeekRollover,
             p.BookingWeekRolloverColor, WeekFont, p.AutoWeekColumnSize, p.WeekColumnSize);
    FillGrid(Month, p.MonthGridShowDescription, p.MonthGridBoldClient, p.ShowBookingMonthRollover,
             p.BookingMonthRolloverColor, MonthFont, p.AutoMonthColumnSize, p.MonthColumnSize);
    MonthViewShowStartTimeCheckBox->SetChecked(p.MonthGridShowStartTime);
    DaysBeforeEdit->SetText(QString::number(p.MultiDayDaysBefore));
    DaysAfterEdit->SetText(QString::number(p.MultiDayDaysAfter));
    // Index 0 is a placeholder so the index equals the day number, 1 for Monday to 7 for Sunday,
    // like the box arrays.
    const std::array<bool, 8> week = {false,
                                      p.WeekMonVisible,
                                      p.WeekTueVisible,
                                      p.WeekWedVisible,
                                      p.WeekThrVisible,
                                      p.WeekFriVisible,
                                      p.WeekSatVisible,
                                      p.WeekSunVisible};
    const std::array<bool, 8> month = {false,
                                       p.MonthMonVisible,
                                       p.MonthTueVisible,
                                       p.MonthWedVisible,
                                       p.MonthThrVisible,
                                       p.MonthFriVisible,
                                       p.MonthSatVisible,
                                       p.MonthSunVisible};
    for (int day = 1; day <= 7; ++day) {
        WeekDayCheckBoxes[day]->SetChecked(week[day]);
        MonthDayCheckBoxes[day]->SetChecked(month[day]);
    }
    ShowTodayCircleCheckBox->SetChecked(p.ShowTodayCircle);
    ShowTodayCheckBox->SetChecked(p.ShowToday);
    ShowCalendarScrollBarCheckBox->SetChecked(p.ShowCalendarScrollBar);
    OverrideLocaleFirstDayOfWeekCheckBox->SetChecked(p.OverrideFirstDayOfWeek);
    // The combo box's index follows the stored day: 1 (Monday) selects index 1, and any other
    // value selects index 0 (Sunday).
    OverrideFirstDayOfWeekComboBox->SetItemIndex(p.OverrideFirstDay == 1 ? 1 : 0);
    // The day in effect, not only the override, decides where the weekday boxes stand when the
    // dialog is shown.
    FirstDayOfWeek = p.EffectiveFirstDayOfWeek();
    OpenMostRecentCheckBox->SetChecked(p.OpenMostRecent);
    // A working copy. The mail controls are filled from it at show, ReadMailControls writes back
    // into it, and Apply copies it to the settings.
    EMailSettings = settings.EMailSettings;
}

// Decided from the shown text: "Monday" gives 1, and anything else gives 7 (Sunday).
int TUserSettingsForm::ChosenFirstDayOfWeek() const {
    return OverrideFirstDayOfWeekComboBox->Text() == QLatin1String("Monday") ? 1 : 7;
}

// Puts the stored values into the controls each time the dialog is shown, then sets the enabled
// states, which depend on them.
void TUserSettingsForm::FormShow() {
    // Each showing starts with the recent-files list kept until the button is pressed again.
    ClearRecentFiles = false;
    DayGridMinIncrementEdit->SetText(QString::number(DayMinutes));
    WeekGridMinIncrementEdit->SetText(QString::number(WeekMinutes));
    DayGridStartTimePicker->SetTime(DayStartTime);
    DayGridEndTimePicker->SetTime(DayEndTime);
    DayGridInitialTimePicker->SetTime(DayInitialTime);
    WeekGridStartTimePicker->SetTime(WeekStartTime);
    WeekGridEndTimePicker->SetTime(WeekEndTime);
    WeekGridInitialTimePicker->SetTime(WeekInitialTime);
    // The boxes are placed for the day in effect when the dialog opened; a change in the combo box
    // moves them again.
    ArrangeWeekdays(FirstDayOfWeek);
    SenderNameEdit->SetText(EMailSettings.SenderName);
    SenderAddressEdit->SetText(EMailSettings.SenderAddress);
    ReplyToEdit->SetText(EMailSettings.ReplyTo);
    OrganizationEdit->SetText(EMailSettings.Organization);
    SignatureMemo->SetText(EMailSettings.Signature);
    SMTPHostEdit->SetText(EMailSettings.Host);
    SMTPUsernameEdit->SetText(EMailSettings.Username);
    SmtpPortEdit->SetText(QString::number(EMailSettings.Port));
    SMTPUsernameCheckBox->SetChecked(EMailSettings.AuthType);
    DefaultSubjectEdit->SetText(EMailSettings.Subject);
    BCCSenderCheckBox->SetChecked(EMailSettings.BCCSender);
    BCCOtherCheckBox->SetChecked(EMailSettings.BCCOther);
    BCCOtherAddressEdit->SetText(EMailSettings.BCCOtherAddress);
    ReturnReceiptCheckBox->SetChecked(EMailSettings.ReturnReceipt);
    // The user name edit is set first from its check box. The mail radio handler then disables the
    // internal mail fields when MAPI is chosen and sets the user name edit again when it is not.
    SMTPUsernameCheckBoxClick();
    UseMAPIEmailRadioButtonClick();
    // MAPI can be chosen, and the send button used, only when a default mail client name is known.
    // PrepareTestMessage can enable the button again for internal mail.
    const bool mapi = !DefaultMailClient.isEmpty();
    UseMAPIEmailRadioButton->SetEnabled(mapi);
    SendButton->SetEnabled(mapi);
    // Without a help handler, the Help button is greyed out.
    HelpButton->SetEnabled(static_cast<bool>(OnShowHelpTopic));
}

// Places each weekday box and its label in a slot for the given first day. With Monday first,
// Monday takes slot 0 and Sunday slot 6. With Sunday first, day % 7 puts Sunday in slot 0, so
// Monday's box moves from 15 to 49.
void TUserSettingsForm::ArrangeWeekdays(int firstDayOfWeek) {
    for (int day = 1; day <= 7; ++day) {
        // Monday first, Sunday last; with Sunday first every other day moves one place on.
        const int slot = firstDayOfWeek == 1 ? day - 1 : day % 7;
        for (const auto& [box, label] : {std::pair{WeekDayCheckBoxes[day], weekDayLabels_[day]},
                                         std::pair{MonthDayCheckBoxes[day], monthDayLabels_[day]}}) {
            box->SetLeft(15 + slot * kDaySpacing);
            // Centres the label over its box: with an 18-pixel box and a 34-pixel label, the label
            // sits 8 pixels left of the box.
            label->SetLeft(box->Left() + box->Width() / 2 - label->Width() / 2);
        }
    }
}

// Enables the internal mail fields only when MAPI is not chosen, and greys their backgrounds to
// match.
void TUserSettingsForm::UseMAPIEmailRadioButtonClick() {
    const bool internal = !UseMAPIEmailRadioButton->Checked();
    IdentityTabSheet->SetEnabled(internal);
    ServerTabSheet->SetEnabled(internal);
    SmtpPortEdit->SetEnabled(internal);
    SMTPUsernameCheckBox->SetEnabled(internal);
    BCCSenderCheckBox->SetEnabled(internal);
    for (TControl* field :
         std::initializer_list<TControl*>{SenderNameEdit, SenderAddressEdit, ReplyToEdit, OrganizationEdit,
                                          SignatureMemo, SMTPHostEdit, SmtpPortEdit, SMTPUsernameEdit})
        field->SetColor(internal ? clWindow : clBtnFace);
    // Under internal mail, the user name edit must also follow its own check box.
    if (internal) SMTPUsernameCheckBoxClick();
}

void TUserSettingsForm::SMTPUsernameCheckBoxClick() {
    // The user name is editable only with internal mail and with the name-and-password box
    // checked.
    const bool on = SMTPUsernameCheckBox->Checked() && !UseMAPIEmailRadioButton->Checked();
    SMTPUsernameEdit->SetEnabled(on);
    SMTPUsernameEdit->SetColor(on ? clWindow : clBtnFace);
}

// Copies every mail control into EMailSettings. Both the test send and OK call it, so each works
// with what is on screen.
void TUserSettingsForm::ReadMailControls() {
    EMailSettings.SenderName = SenderNameEdit->Text();
    EMailSettings.SenderAddress = SenderAddressEdit->Text();
    EMailSettings.ReplyTo = ReplyToEdit->Text();
    EMailSettings.Organization = OrganizationEdit->Text();
    EMailSettings.Signature = SignatureMemo->Text();
    EMailSettings.Host = SMTPHostEdit->Text();
    EMailSettings.Username = SMTPUsernameEdit->Text();
    // A port that is no number leaves the port as it was.
    EMailSettings.Port = IntegerOf(*SmtpPortEdit, EMailSettings.Port);
    EMailSettings.AuthType = SMTPUsernameCheckBox->Checked();
    EMailSettings.Subject = DefaultSubjectEdit->Text();
    EMailSettings.BCCSender = BCCSenderCheckBox->Checked();
    EMailSettings.BCCOther = BCCOtherCheckBox->Checked();
    EMailSettings.BCCOtherAddress = BCCOtherAddressEdit->Text();
    EMailSettings.ReturnReceipt = ReturnReceiptCheckBox->Checked();
}

// Sets the memo's text and the send button's caption and enabled state for the chosen mail method.
// It runs each time the Mail Messages tab is entered.
void TUserSettingsForm::PrepareTestMessage() {
    const QString replyTo = ReplyToEdit->Text().trimmed();
    // MAPI branch: the texts depend only on whether a default mail client name is known, and the
    // function returns before the internal mail checks.
    if (UseMAPIEmailRadioButton->Checked()) {
        const bool client = !DefaultMailClient.isEmpty();
        SendTestMemo->SetText(client ? QStringLiteral("Click the button below to start composing a test message using "
                                                      "your default email program.")
                                     : QStringLiteral("The default mail client on this computer is not set. Please set "
                                                      "a default mail client or contact your administrator."));
        SendButton->SetCaption(QStringLiteral("Send test email using default mapi mail program (") +
                               (client ? DefaultMailClient : QStringLiteral("No Default Mail Client")) +
                               QLatin1Char(')') + ReplyToEdit->Text());
        return;
    }
    SendTestMemo->SetText(QStringLiteral("Click the button below to send a test message using the Tavorin mailer."));
    const QString address = SenderAddressEdit->Text();
    // A reply-to address, once trimmed, takes priority as the test message's recipient and as the
    // BCC caption. Otherwise the sender is used: the address alone, or the name followed by the
    // address in angle brackets.
    if (!replyTo.isEmpty()) {
        SendButton->SetCaption(QStringLiteral("Send Test Message To: ") + replyTo);
        BCCSenderCheckBox->SetCaption(QStringLiteral("BCC   ") + replyTo);
    } else {
        const QString name = SenderNameEdit->Text();
        SendButton->SetCaption(QStringLiteral("Send Test Message To: ") +
                               (name.isEmpty() ? address : name + QStringLiteral(" <") + address + QLatin1Char('>')));
        BCCSenderCheckBox->SetCaption(QStringLiteral("BCC   ") + address);
    }
    // Sending through the internal mailer needs both a host and a sender address that are not
    // blank after trimming; otherwise the button is disabled and the memo says what is missing.
    const bool ready = !SMTPHostEdit->Text().trimmed().isEmpty() && !address.trimmed().isEmpty();
    SendButton->SetEnabled(ready);
    if (!ready)
        SendTestMemo->SetText(
            QStringLiteral("To send a test message you must first enter a SMTP host and sender email address."));
}

// The controls are read first, so the test uses what the user has typed even before OK.
void TUserSettingsForm::SendButtonClick() {
    ReadMailControls();
    if (OnSendTestMessage) OnSendTestMessage(UseMAPIEmailRadioButton->Checked(), EMailSettings);
}

// Checks the numeric edits in a fixed order and stops at the first bad one. It switches to that
// edit's tab, shows the message, focuses the edit and returns false.
bool TUserSettingsForm::CheckIntegers() {
    // Switching the tab before focusing matters: the edit to focus lies on that tab.
    const auto refuse = [this](TTabSheet* tab, TEdit* edit, const QString& message) {
        PageControl->SetActivePage(tab);
        MessageDlg(message, mtError, {mbOK});
        edit->SetFocus();
        return false;
    };
    bool ok = false;
    const int day = DayGridMinIncrementEdit->Text().toInt(&ok);
    // The day interval must be a number above 0, so "0" and an empty edit are both refused.
    if (!ok || day <= 0)
        return refuse(DayGridTabSheet, DayGridMinIncrementEdit, QStringLiteral("Time Interval is invalid."));
    // Converted when the dialog closes with OK: an empty or zero value would stop the rest being applied.
    const int refresh = RefreshMinsEdit->Text().toInt(&ok);
    if (!ok || refresh < 1)
        return refuse(GeneralTabSheet, RefreshMinsEdit, QStringLiteral("Refresh minutes must be at least 1."));
    for (TEdit* edit : {DaysBeforeEdit, DaysAfterEdit}) {
        // Only whether the text is a number counts here; the value itself is not used, and a
        // negative number passes.
        edit->Text().toInt(&ok);
        if (!ok)
            return refuse(MultiDayGridTabSheet, edit,
                          QStringLiteral("Days Before and Days After must be whole numbers."));
    }
    for (const auto& [tab, grid] : {std::pair{DayGridTabSheet, &Day},
                                    {MultiDayGridTabSheet, &MultiDay},
                                    {WeekGridTabSheet, &Week},
                                    {MonthGridTabSheet, &Month}}) {
        // The width is checked only when "Specify" is chosen. An empty width gives 0, which goes
        // to IsSensibleColumnWidth as it is.
        if (grid->SpecifiedColumn->Checked() && !IsSensibleColumnWidth(IntegerOf(*grid->ColumnSize, 0)))
            return refuse(tab, grid->ColumnSize, ColumnWidthRangeMessage());
    }
    return true;
}

// A failed check leaves the dialog open. Otherwise the mail controls are copied into EMailSettings
// before the modal result closes it, so Apply finds the edited values.
void TUserSettingsForm::OkButtonClick() {
    if (!CheckIntegers()) return;
    ReadMailControls();
    SetModalResult(mrOk);
}

void TUserSettingsForm::FormClose() {
    // Also after Cancel: the values the main window reads only after OK.
    const auto read = [this](const TEdit& edit, const std::array<TwwDBDateTimePicker*, 3>& pickers, int& minutes,
                             TDateTime& start, TDateTime& end, TDateTime& initial) {
        // An interval that is empty, not a number or 0 becomes 15 minutes.
        minutes = IntegerOf(edit, 0);
        if (minutes == 0) minutes = 15;
        // Only the time of day of each picker is kept, before the three times are normalised
        // together.
        start = TimeOf(pickers[0]->Time());
        end = TimeOf(pickers[1]->Time());
        initial = TimeOf(pickers[2]->Time());
        NormalizeViewTimes(start, end, initial, WideningMinutes, DefaultStart, DefaultEnd, DefaultInitial);
    };
    read(*DayGridMinIncrementEdit, {DayGridStartTimePicker, DayGridEndTimePicker, DayGridInitialTimePicker}, DayMinutes,
         DayStartTime, DayEndTime, DayInitialTime);
    read(*WeekGridMinIncrementEdit, {WeekGridStartTimePicker, WeekGridEndTimePicker, WeekGridInitialTimePicker},
         WeekMinutes, WeekStartTime, WeekEndTime, WeekInitialTime);
}

// Copies the controls and the members FormClose normalised into the preferences and the settings.
// The caller runs it only after OK, and it leaves ClearRecentFiles to the caller.
void TUserSettingsForm::Apply(TUserPreferences& p, TUserSettings& settings) const {
    settings.AlwaysShowEndDate = AlwaysShowEndDateCheckBox->Checked();
    p.RefreshEnabled = RefreshCheckBox->Checked();
    // A refresh that is not a number keeps its old value, and any result below 1 becomes 1.
    p.RefreshMins = std::max(IntegerOf(*RefreshMinsEdit, p.RefreshMins), 1);
    p.CalendarFontName = CalendarFont.Name();
    p.CalendarFontNameSize = CalendarFont.Size();
    p.BookingColor = BookingColorEdit->Color();
    p.TextColor = TextColorEdit->Color();
    p.BookingReminderColor = BookingReminderColorEdit->Color();
    // One grid tab's controls and font member written into that grid's preference fields.
    const auto grid = [](const TGridSettingsControls& c, const TFont& font, QString& fontName, int& fontSize,
                         bool& rollover, TColor& rolloverColor, bool& bold, bool& description, bool& autoSize,
                         int& columnSize) {
        fontName = font.Name();
        fontSize = font.Size();
        rollover = c.Rollover->Checked();
        rolloverColor = c.RolloverColor->Color();
        bold = c.BoldClient->Checked();
        description = c.ShowDescription->Checked();
        autoSize = c.AutoSizeColumn->Checked();
        // An empty width gives 0.
        columnSize = IntegerOf(*c.ColumnSize, 0);
    };
    grid(Day, DayFont, p.DayGridFontName, p.DayGridFontSize, p.ShowBookingDayRollover, p.BookingDayRolloverColor,
         p.DayGridBoldClient, p.DayGridShowDescription, p.AutoDayColumnSize, p.DayColumnSize);
    grid(MultiDay, MultiDayFont, p.MultiDayGridFontName, p.MultiDayGridFontSize, p.ShowBookingMultiDayRollover,
         p.BookingMultiDayRolloverColor, p.MultiDayGridBoldClient, p.MultiDayGridShowDescription,
         p.AutoMultiDayColumnSize, p.MultiDayColumnSize);
    grid(Week, WeekFont, p.WeekGridFontName, p.WeekGridFontSize, p.ShowBookingWeekRollover, p.BookingWeekRolloverColor,
         p.WeekGridBoldClient, p.WeekGridShowDescription, p.AutoWeekColumnSize, p.WeekColumnSize);
    grid(Month, MonthFont, p.MonthGridFontName, p.MonthGridFontSize, p.ShowBookingMonthRollover,
         p.BookingMonthRolloverColor, p.MonthGridBoldClient, p.MonthGridShowDescription, p.AutoMonthColumnSize,
         p.MonthColumnSize);
    p.MonthGridShowStartTime = MonthViewShowStartTimeCheckBox->Checked();
    // The time values come from the members FormClose wrote, not directly from the pickers.
    p.DayViewMinIncrement = DayMinutes;
    p.DayViewStartTime = DayStartTime;
    p.DayViewEndTime = DayEndTime;
    p.DayViewInitialTime = DayInitialTime;
    p.WeekViewMinIncrement = WeekMinutes;
    p.WeekViewStartTime = WeekStartTime;
    p.WeekViewEndTime = WeekEndTime;
    p.WeekViewInitialTime = WeekInitialTime;
    // Days Before and After keep their old values if the edit holds no number.
    p.MultiDayDaysBefore = IntegerOf(*DaysBeforeEdit, p.MultiDayDaysBefore);
    p.MultiDayDaysAfter = IntegerOf(*DaysAfterEdit, p.MultiDayDaysAfter);
    // The pointer arrays start with null, so each index equals its day number; the loop starts at
    // 1 and never uses the null.
    bool* week[] = {nullptr,           &p.WeekMonVisible, &p.WeekTueVisible, &p.WeekWedVisible,
                    &p.WeekThrVisible, &p.WeekFriVisible, &p.WeekSatVisible, &p.WeekSunVisible};
    bool* month[] = {nullptr,
                     &p.MonthMonVisible,
                     &p.MonthTueVisible,
                     &p.MonthWedVisible,
                     &p.MonthThrVisible,
                     &p.MonthFriVisible,
                     &p.MonthSatVisible,
                     &p.MonthSunVisible};
    for (int day = 1; day <= 7; ++day) {
        *week[day] = WeekDayCheckBoxes[day]->Checked();
        *month[day] = MonthDayCheckBoxes[day]->Checked();
    }
    // The 24-hour choice goes to the data's settings; the caller applies it to the main window
    // separately.
    settings.DisplayAs24Hour = DisplayAs24HourCheckBox->Checked();
    p.ShowTodayCircle = ShowTodayCircleCheckBox->Checked();
    p.ShowToday = ShowTodayCheckBox->Checked();
    p.ShowCalendarScrollBar = ShowCalendarScrollBarCheckBox->Checked();
    p.OverrideFirstDayOfWeek = OverrideLocaleFirstDayOfWeekCheckBox->Checked();
    // The chosen day is stored even when the override box is off; EffectiveFirstDayOfWeek ignores
    // it then.
    p.OverrideFirstDay = ChosenFirstDayOfWeek();
    p.OpenMostRecent = OpenMostRecentCheckBox->Checked();
    settings.CheckReminders = ShowRemindersCheckBox->Checked();
    settings.UseMAPI = UseMAPIEmailRadioButton->Checked();
    // EMailSettings already holds the values ReadMailControls took when OK was pressed.
    settings.EMailSettings = EMailSettings;
}
