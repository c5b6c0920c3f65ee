// The repeat window: its controls, the time, date and resource lists, and OK's staged run.
#include "booking/RepeatBooking.h"

#include "booking/Availability.h"
#include "booking/GroupBooking.h"
#include "controls/edit/DateTimePicker.h"
#include "controls/edit/MonthCalendar.h"
#include "controls/edit/WwFormClasses.h"
#include "core/util/DvSysUtils.h"
#include "data/bookings/BookingDateRange.h"
#include "data/bookings/BookingRecord.h"
#include "data/bookings/WriteTransaction.h"
#include "data/layout/BookingTimeText.h"
#include "data/module/DataModule.h"
#include "platform/db/Field.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/WrittenDates.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lists.h"

#include <QAbstractItemView>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Rows keep the order they are added in. Each pattern's panel is added before the start and end
// rows that name it as their parent.
void Append(std::vector<ui::ControlRow>& rows, const std::vector<ui::ControlRow>& more) {
    rows.insert(rows.end(), more.begin(), more.end());
}

// The members a pattern's start and end rows fill.
struct PatternEndMembers {
    // These are references to the form's own pointer members, so ui::ControlName can tie each
    // created control to its member.
    TwwDBDateTimePicker*& startDate;
    TRadioButton*& endAfterRadioButton;
    TEdit*& endAfterEdit;
    TRadioButton*& endOnRadioButton;
    TwwDBDateTimePicker*& endDate;
};

// The start date and the two ways to end of the Daily, Weekly and Monthly patterns, alike but for the names.
std::vector<ui::ControlRow> PatternStartAndEndRows(const QString& pattern, const QString& unit, const QString& count,
                                                   const PatternEndMembers& members) {
    // For the pattern "Weekly" the names become "WeeklyPanel", "WeeklyEndPanel",
    // "WeeklyStartDate", "WeeklyEndAfterEdit" and so on. The end panel sits at top 122 inside the
    // pattern panel.
    const QString panel = pattern + QStringLiteral("Panel");
    const QString end = pattern + QStringLiteral("EndPanel");
    const auto name = [&pattern](const char* suffix) -> QString { return pattern + QLatin1String(suffix); };
    return {
        {name("StartLabel"), "TLabel", panel, 8, 98, 70, 17, "Start:"},
        {ui::ControlName(name("StartDate"), members.startDate), "TwwDBDateTimePicker", panel, 104, 94, 130, 21},
        {end, "TPanel", panel, 0, 122, 470, 60, "", "BevelOuter=bvNone"},
        {ui::ControlName(name("EndAfterRadioButton"), members.endAfterRadioButton), "TRadioButton", end, 8, 4, 100, 21,
         "End after:"},
        {ui::ControlName(name("EndAfterEdit"), members.endAfterEdit), "TEdit", end, 112, 4, 44, 21, count},
        {name("EndAfterLabel"), "TLabel", end, 162, 6, 100, 17, unit},
        {ui::ControlName(name("EndOnRadioButton"), members.endOnRadioButton), "TRadioButton", end, 8, 32, 100, 21,
         "End on:"},
        {ui::ControlName(name("EndDate"), members.endDate), "TwwDBDateTimePicker", end, 112, 32, 130, 21},
    };
}

}  // namespace

// The constructor describes every control and places the month calendar, then widens the pattern
// panels and group boxes to fit. It sets up the pickers and the small end-time drop list, fills
// the monthly lists and checks the default options. Handlers are attached last, before Loaded.
TRepeatBookingForm::TRepeatBookingForm(QWidget* owner, TData& data, TSQLData& sqlData, TADOTable& entry)
    : TForm(owner), data_(data), sqlData_(sqlData), entry_(entry) {
    controls::RegisterEditFormClasses();
    // The pattern panels lie on top of each other; each keeps its groups of radio buttons in panels of their own.
    std::vector<ui::ControlRow> rows = {
        // name                     class                  parent          left top width height caption props
        {FORM_MEMBER(TimesGroup), "TGroupBox", "", 8, 7, 590, 130, "Times"},
        {FORM_MEMBER(StartTimePicker), "TwwDBDateTimePicker", "TimesGroup", 12, 22, 110, 21},
        {"ToLabel", "TLabel", "TimesGroup", 130, 25, 20, 17, "to"},
        {FORM_MEMBER(EndTimePicker), "TwwDBDateTimePicker", "TimesGroup", 156, 22, 110, 21},
        {FORM_MEMBER(AddTimeButton), "TButton", "TimesGroup", 280, 20, 80, 25, "Add"},
        {FORM_MEMBER(TimeListBox), "TListBox", "TimesGroup", 12, 50, 254, 72},
        {FORM_MEMBER(RemoveTimeButton), "TButton", "TimesGroup", 280, 52, 80, 25, "Remove"},
        {FORM_MEMBER(ClearTimeButton), "TButton", "TimesGroup", 280, 84, 80, 25, "Clear"},
        {FORM_MEMBER(ResourcesGroup), "TGroupBox", "", 8, 144, 590, 130, "Resources"},
        {FORM_MEMBER(ResourceComboBox), "TComboBox", "ResourcesGroup", 12, 22, 254, 21},
        {FORM_MEMBER(AddResourceButton), "TButton", "ResourcesGroup", 280, 20, 80, 25, "Add"},
        {FORM_MEMBER(ResourceListBox), "TListBox", "ResourcesGroup", 12, 50, 254, 72, "", "Sorted=True"},
        {FORM_MEMBER(RemoveResourceButton), "TButton", "ResourcesGroup", 280, 52, 80, 25, "Remove"},
        {FORM_MEMBER(ClearResourceButton), "TButton", "ResourcesGroup", 280, 84, 80, 25, "Clear"},
        {FORM_MEMBER(SearchButton), "TButton", "ResourcesGroup", 372, 20, 80, 25, "Search", "Visible=False"},
        {FORM_MEMBER(PatternGroup), "TGroupBox", "", 8, 281, 590, 236, "Repeat pattern"},
        {FORM_MEMBER(DatesRadioButton), "TRadioButton", "PatternGroup", 12, 24, 90, 21, "Dates"},
        {FORM_MEMBER(DailyRadioButton), "TRadioButton", "PatternGroup", 12, 50, 90, 21, "Daily"},
        {FORM_MEMBER(WeeklyRadioButton), "TRadioButton", "PatternGroup", 12, 76, 90, 21, "Weekly"},
        {FORM_MEMBER(MonthlyRadioButton), "TRadioButton", "PatternGroup", 12, 102, 90, 21, "Monthly"},
        // Dates.
        {FORM_MEMBER(DatesPanel), "TPanel", "PatternGroup", 108, 16, 470, 212, "", "BevelOuter=bvNone"},
        {FORM_MEMBER(AddDateButton), "TButton", "DatesPanel", 226, 8, 80, 25, "Add"},
        {FORM_MEMBER(RemoveDateButton), "TButton", "DatesPanel", 226, 40, 80, 25, "Remove"},
        {FORM_MEMBER(ClearDateButton), "TButton", "DatesPanel", 226, 72, 80, 25, "Clear"},
        {FORM_MEMBER(DateListBox), "TListBox", "DatesPanel", 314, 8, 110, 196},
        // Daily.
        {FORM_MEMBER(DailyPanel), "TPanel", "PatternGroup", 108, 16, 470, 212, "", "BevelOuter=bvNone"},
        {"DailyKindPanel", "TPanel", "DailyPanel", 0, 0, 470, 84, "", "BevelOuter=bvNone"},
        {FORM_MEMBER(DailyEveryRadioButton), "TRadioButton", "DailyKindPanel", 8, 8, 70, 21, "Every"},
        {FORM_MEMBER(DailyDaysEdit), "TEdit", "DailyKindPanel", 84, 8, 44, 21, "1"},
        {"DailyDaysLabel", "TLabel", "DailyKindPanel", 134, 10, 80, 17, "day(s)"},
        {FORM_MEMBER(DailyWeekdayRadioButton), "TRadioButton", "DailyKindPanel", 8, 32, 180, 21, "Every weekday"},
        {FORM_MEMBER(DailyWeekendRadioButton), "TRadioButton", "DailyKindPanel", 8, 56, 180, 21, "Every weekend"},
    };
    // The Daily end count starts at 10 and the Weekly one below also at 10. The Monthly end count
    // starts at 12.
    Append(rows, PatternStartAndEndRows(QStringLiteral("Daily"), QStringLiteral("occurrences"), QStringLiteral("10"),
                                        {DailyStartDate, DailyEndAfterRadioButton, DailyEndAfterEdit,
                                         DailyEndOnRadioButton, DailyEndDate}));
    Append(rows, {
                     // Weekly.
                     {FORM_MEMBER(WeeklyPanel), "TPanel", "PatternGroup", 108, 16, 470, 212, "", "BevelOuter=bvNone"},
                     {"WeeklyEveryLabel", "TLabel", "WeeklyPanel", 8, 10, 50, 17, "Every"},
                     {FORM_MEMBER(WeeklyWeeks), "TEdit", "WeeklyPanel", 62, 8, 44, 21, "1"},
                     {"WeeklyWeeksLabel", "TLabel", "WeeklyPanel", 112, 10, 100, 17, "week(s) on:"},
                     {FORM_MEMBER(SunCheckBox), "TCheckBox", "WeeklyPanel", 8, 38, 58, 21, "Sun"},
                     {FORM_MEMBER(MonCheckBox), "TCheckBox", "WeeklyPanel", 68, 38, 58, 21, "Mon"},
                     {FORM_MEMBER(TueCheckBox), "TCheckBox", "WeeklyPanel", 128, 38, 58, 21, "Tue"},
                     {FORM_MEMBER(WedCheckBox), "TCheckBox", "WeeklyPanel", 188, 38, 58, 21, "Wed"},
                     {FORM_MEMBER(ThuCheckBox), "TCheckBox", "WeeklyPanel", 248, 38, 58, 21, "Thu"},
                     {FORM_MEMBER(FriCheckBox), "TCheckBox", "WeeklyPanel", 308, 38, 58, 21, "Fri"},
                     {FORM_MEMBER(SatCheckBox), "TCheckBox", "WeeklyPanel", 368, 38, 58, 21, "Sat"},
                 });
    Append(rows, PatternStartAndEndRows(QStringLiteral("Weekly"), QStringLiteral("weeks"), QStringLiteral("10"),
                                        {WeeklyStartDate, WeeklyEndAfterRadioButton, WeeklyEndAfterEdit,
                                         WeeklyEndOnRadioButton, WeeklyEndDate}));
    Append(rows, {
                     // Monthly.
                     {FORM_MEMBER(MonthlyPanel), "TPanel", "PatternGroup", 108, 16, 470, 212, "", "BevelOuter=bvNone"},
                     {"MonthlyKindPanel", "TPanel", "MonthlyPanel", 0, 0, 470, 64, "", "BevelOuter=bvNone"},
                     {FORM_MEMBER(MonthlyDayRadioButton), "TRadioButton", "MonthlyKindPanel", 8, 8, 56, 21, "Day"},
                     {FORM_MEMBER(MonthlyDayEdit), "TEdit", "MonthlyKindPanel", 66, 8, 40, 21, "1"},
                     {"MonthlyDayOfLabel", "TLabel", "MonthlyKindPanel", 112, 10, 64, 17, "of every"},
                     {FORM_MEMBER(MonthlyMonthEdit), "TEdit", "MonthlyKindPanel", 180, 8, 40, 21, "1"},
                     {"MonthlyMonthLabel", "TLabel", "MonthlyKindPanel", 226, 10, 80, 17, "month(s)"},
                     {FORM_MEMBER(MonthlyTheRadioButton), "TRadioButton", "MonthlyKindPanel", 8, 36, 56, 21, "The"},
                     {FORM_MEMBER(MonthlyOrdinalComboBox), "TComboBox", "MonthlyKindPanel", 66, 36, 80, 21},
                     {FORM_MEMBER(MonthlyKindComboBox), "TComboBox", "MonthlyKindPanel", 150, 36, 110, 21},
                     {FORM_MEMBER(MonthlyTheOfLabel), "TLabel", "MonthlyKindPanel", 264, 38, 64, 17, "of every"},
                     {FORM_MEMBER(MonthlyTheEdit), "TEdit", "MonthlyKindPanel", 330, 36, 36, 21, "1"},
                     {FORM_MEMBER(MonthlyTheLabel), "TLabel", "MonthlyKindPanel", 368, 38, 60, 17, "month(s)"},
                 });
    Append(rows, PatternStartAndEndRows(QStringLiteral("Monthly"), QStringLiteral("months"), QStringLiteral("12"),
                                        {MonthlyStartDate, MonthlyEndAfterRadioButton, MonthlyEndAfterEdit,
                                         MonthlyEndOnRadioButton, MonthlyEndDate}));
    Append(rows, {
                     {FORM_MEMBER(OkButton), "TButton", "", 422, 524, 80, 25, "&Ok", "Default=True"},
                     {FORM_MEMBER(CancelButton), "TButton", "", 510, 524, 80, 25, "&Cancel",
                      "Cancel=True; ModalResult=mrCancel"},
                 });
    ui::DescribeForm(*this, {"RepeatBookingForm", "Repeat Booking", bsDialog, poScreenCenter, 606, 560}, rows);
    // The month calendar is placed by code: it is no class of the described windows.
    MonthCalendar = new TwwMonthCalendar(DatesPanel);
    MonthCalendar->SetBounds(8, 8, 210, 196);
    // The calendar keeps the size its font needs; the date buttons and list stand to its right.
    const int buttonsLeft = MonthCalendar->Left() + MonthCalendar->Width() + 8;
    for (TButton* button : {AddDateButton, RemoveDateButton, ClearDateButton}) button->SetLeft(buttonsLeft);
    DateListBox->SetLeft(buttonsLeft + AddDateButton->Width() + 8);
    const int patternWidth = std::max(DatesPanel->Width(), DateListBox->Left() + DateListBox->Width() + 4);
    for (TPanel* panel : {DatesPanel, DailyPanel, WeeklyPanel, MonthlyPanel}) panel->SetWidth(patternWidth);
    for (TGroupBox* group : {TimesGroup, ResourcesGroup, PatternGroup})
        group->SetWidth(DatesPanel->Left() + patternWidth + 8);
    SetClientWidth(PatternGroup->Width() + 16);
    CancelButton->SetLeft(ClientWidth() - 8 - CancelButton->Width());
    OkButton->SetLeft(CancelButton->Left() - 8 - OkButton->Width());

    // The two time pickers edit only a time of day, in the data module's time format.
    for (TwwDBDateTimePicker* picker : {StartTimePicker, EndTimePicker}) {
        picker->SetUnboundDataType(wwDTEdtTime);
        picker->SetDisplayFormat(data_.GetTimeFormat());
    }
    for (TwwDBDateTimePicker* picker :
         {DailyStartDate, DailyEndDate, WeeklyStartDate, WeeklyEndDate, MonthlyStartDate, MonthlyEndDate}) {
        picker->SetUnboundDataType(wwDTEdtDate);
        // The monthly start picker shows only the month and year. BuildMonthlyDates uses only the
        // month of this date.
        picker->SetDisplayFormat(picker == MonthlyStartDate ? QStringLiteral("mmm yyy") : QStringLiteral("mmm d yyyy"));
    }
    // A small drop list sits over the right edge of the end time picker and never takes focus. Its
    // minimum view width fits the longest entry it is expected to show.
    EndTimeComboBox = new TComboBox(EndTimePicker);
    EndTimeComboBox->setObjectName(QStringLiteral("EndTimeComboBox"));
    EndTimeComboBox->SetStyle(csDropDownList);
    EndTimeComboBox->setFocusPolicy(Qt::NoFocus);
    EndTimeComboBox->SetBounds(EndTimePicker->Width() - 19, 2, 17, 17);
    EndTimeComboBox->view()->setMinimumWidth(
        17 + EndTimeComboBox->fontMetrics().horizontalAdvance(QStringLiteral("12:00 PM (30 minutes)")));
    EndTimeComboBox->OnDropDown = [this](QObject*) { EndTimeListDropDown(); };
    EndTimeComboBox->OnCloseUp = [this](QObject*) { EndTimeListCloseUp(); };
    // The flag records a real drop down. The close-up handler consumes it with std::exchange.
    ResourceComboBox->OnDropDown = [this](QObject*) { resourceListDown_ = true; };
    ResourceComboBox->SetStyle(csDropDownList);
    MonthlyOrdinalComboBox->SetStyle(csDropDownList);
    MonthlyKindComboBox->SetStyle(csDropDownList);
    // NthDayOfMonth compares these texts in lower case. Renaming an item changes the date it
    // computes, and an unmatched ordinal counts as "first".
    for (const char* ordinal : {"first", "second", "third", "fourth", "last"})
        MonthlyOrdinalComboBox->Items().Add(QLatin1String(ordinal));
    for (const char* kind : {"day", "weekday", "weekend day", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday",
                             "Friday", "Saturday"})
        MonthlyKindComboBox->Items().Add(QLatin1String(kind));
    MonthlyOrdinalComboBox->SetItemIndex(0);
    MonthlyKindComboBox->SetItemIndex(0);
    // The kind list shows its longest day name whole at the window's font; the words after it move along.
    const int kindGrow = MonthlyKindComboBox->WidthForItems() - MonthlyKindComboBox->Width();
    MonthlyKindComboBox->SetWidth(MonthlyKindComboBox->Width() + kindGrow);
    for (TControl* after : std::initializer_list<TControl*>{MonthlyTheOfLabel, MonthlyTheEdit, MonthlyTheLabel})
        after->SetLeft(after->Left() + kindGrow);
    // By default each pattern ends after its count, Daily repeats every N days and Monthly uses a
    // day number. The Dates pattern is shown.
    DailyEveryRadioButton->SetChecked(true);
    DailyEndAfterRadioButton->SetChecked(true);
    WeeklyEndAfterRadioButton->SetChecked(true);
    MonthlyDayRadioButton->SetChecked(true);
    MonthlyEndAfterRadioButton->SetChecked(true);
    DatesRadioButton->SetChecked(true);
    ShowPattern(DatesPanel);

    DatesRadioButton->OnClick = [this](QObject*) { ShowPattern(DatesPanel); };
    DailyRadioButton->OnClick = [this](QObject*) { ShowPattern(DailyPanel); };
    WeeklyRadioButton->OnClick = [this](QObject*) { ShowPattern(WeeklyPanel); };
    MonthlyRadioButton->OnClick = [this](QObject*) { ShowPattern(MonthlyPanel); };
    AddTimeButton->OnClick = [this](QObject*) { AddTimeButtonClick(); };
    // Nothing is removed when no item is selected, where ItemIndex is -1.
    RemoveTimeButton->OnClick = [this](QObject*) {
        if (TimeListBox->ItemIndex() >= 0) TimeListBox->Items().Delete(TimeListBox->ItemIndex());
    };
    ClearTimeButton->OnClick = [this](QObject*) { TimeListBox->Clear(); };
    AddResourceButton->OnClick = [this](QObject*) { AddResourceButtonClick(); };
    ResourceComboBox->OnCloseUp = [this](QObject*) {
        // Qt also closes a list that never dropped down (when the window hides); that adds nothing.
        if (!std::exchange(resourceListDown_, false)) return;
        AddResourceButtonClick();
    };
    RemoveResourceButton->OnClick = [this](QObject*) {
        if (ResourceListBox->ItemIndex() >= 0) ResourceListBox->Items().Delete(ResourceListBox->ItemIndex());
    };
    ClearResourceButton->OnClick = [this](QObject*) { ResourceListBox->Clear(); };
    SearchButton->OnClick = [this](QObject*) { SearchButtonClick(); };
    AddDateButton->OnClick = [this](QObject*) { AddDateButtonClick(); };
    // A double click on the calendar adds its date, the same as the Add button.
    MonthCalendar->OnDblClick = [this](QObject*) { AddDateButtonClick(); };
    RemoveDateButton->OnClick = [this](QObject*) {
        if (DateListBox->ItemIndex() >= 0) DateListBox->Items().Delete(DateListBox->ItemIndex());
    };
    ClearDateButton->OnClick = [this](QObject*) { DateListBox->Clear(); };
    OkButton->OnClick = [this](QObject*) { OkButtonClick(); };
    // WireChecks runs after DescribeForm, as it attaches handlers to the created edits and combo
    // boxes.
    WireChecks();
    OnShow = [this](QObject*) { FormShow(); };
    OnClose = [this](QObject*, TCloseAction&) { FormClose(); };
    Loaded();
}

TRepeatBookingForm::~TRepeatBookingForm() = default;

void TRepeatBookingForm::WireChecks() {
    // checks links a number box to its radio option: typing in the box checks that option, and its
    // key filter limits what can be typed.
    const auto checks = [](TEdit* box, TRadioButton* option) {
        box->OnChange = [option](QObject*) { option->SetChecked(true); };
        // The number boxes take digits, backspace and the decimal point only, besides the edit commands
        // (Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+Z).
        box->OnKeyPress = [](QObject*, QChar& key) {
            if (!key.isDigit() && key != QChar(8) && key != QLatin1Char('.') && !IsEditCommandKey(key)) key = QChar(0);
        };
    };
    checks(DailyDaysEdit, DailyEveryRadioButton);
    checks(DailyEndAfterEdit, DailyEndAfterRadioButton);
    DailyEndAfterEdit->OnEnter = [this](QObject*) { DailyEndAfterRadioButton->SetChecked(true); };
    checks(WeeklyEndAfterEdit, WeeklyEndAfterRadioButton);
    checks(MonthlyEndAfterEdit, MonthlyEndAfterRadioButton);
    checks(MonthlyDayEdit, MonthlyDayRadioButton);
    // The month interval box belongs to the "Day" option, as the "The" option has its own box,
    // MonthlyTheEdit.
    checks(MonthlyMonthEdit, MonthlyDayRadioButton);
    checks(MonthlyTheEdit, MonthlyTheRadioButton);
    // WeeklyWeeks is passed only for the key filter; the OnChange that checks sets is cleared on
    // the next line.
    checks(WeeklyWeeks, WeeklyEndAfterRadioButton);
    // The week interval box belongs to no option.
    WeeklyWeeks->OnChange = nullptr;
    // Choosing an ordinal or a kind selects the "The" option.
    MonthlyOrdinalComboBox->OnChange = [this](QObject*) { MonthlyTheRadioButton->SetChecked(true); };
    MonthlyKindComboBox->OnChange = [this](QObject*) { MonthlyTheRadioButton->SetChecked(true); };
}

// All four panels share the same bounds. Only the chosen one stays visible, and raise puts it on
// top.
void TRepeatBookingForm::ShowPattern(TPanel* panel) {
    for (TPanel* each : {DatesPanel, DailyPanel, WeeklyPanel, MonthlyPanel}) each->SetVisible(each == panel);
    panel->raise();
}

void TRepeatBookingForm::FormShow() {
    // The resources are reloaded from the data module at every show and sorted. The combo box
    // lists them in that order with the first one selected. FormClose empties the list again.
    AllResources.Clear();
    data_.AddAllResources(AllResources);
    AllResources.Sort();
    ResourceComboBox->Clear();
    for (int i = 0; i < AllResources.GetCount(); ++i)
        ResourceComboBox->Items().Add(AllResources.GetItem(i)->ResourceName);
    if (ResourceComboBox->Items().Count() > 0) ResourceComboBox->SetItemIndex(0);
    // Choosing an end date means ending on it.
    DailyEndDate->OnChange = [this](QObject*) { DailyEndOnRadioButton->SetChecked(true); };
    WeeklyEndDate->OnChange = [this](QObject*) { WeeklyEndOnRadioButton->SetChecked(true); };
    MonthlyEndDate->OnChange = [this](QObject*) { MonthlyEndOnRadioButton->SetChecked(true); };
    UpdateLayout();
}

void TRepeatBookingForm::FormClose() { AllResources.Clear(); }

// The times group is shown only when SameDay is set, and the visible groups are stacked 7 pixels
// apart. With SameDay the groups sit at 7, 144 and 281, the buttons at 531 and the client height
// is 570. Without it the groups sit at 7 and 144, the buttons at 394 and the height is 433.
void TRepeatBookingForm::UpdateLayout() {
    TimesGroup->SetVisible(SameDay);
    int top = 7;
    for (TGroupBox* group : {TimesGroup, ResourcesGroup, PatternGroup}) {
        if (!group->Visible() && group == TimesGroup) continue;
        group->SetTop(top);
        top += group->Height() + 7;
    }
    // This widens the gap under the last group from 7 to 14 pixels.
    top += 14 - 7;
    OkButton->SetTop(top);
    CancelButton->SetTop(top);
    SetClientHeight(top + OkButton->Height() + 14);
}

// The date list is reset to this one date and selected. The Daily and Weekly pickers take the
// date. The Monthly pickers take the first of the following month: a start in the middle of a
// month gives the first day of the next month.
void TRepeatBookingForm::SetStartDate(TDateTime date) {
    startDate_ = DateOf(date);
    MonthCalendar->SetDate(startDate_);
    DateListBox->Clear();
    AddDateButtonClick();
    DateListBox->SetItemIndex(0);
    for (TwwDBDateTimePicker* picker : {DailyStartDate, DailyEndDate, WeeklyStartDate, WeeklyEndDate})
        picker->SetDate(startDate_);
    const TDateTime nextMonth = StartOfTheMonth(IncMonth(StartOfTheMonth(startDate_), 1));
    MonthlyStartDate->SetDate(nextMonth);
    MonthlyEndDate->SetDate(nextMonth);
    // Setting the end dates is no choice of the user's.
    DailyEndAfterRadioButton->SetChecked(true);
    WeeklyEndAfterRadioButton->SetChecked(true);
    MonthlyEndAfterRadioButton->SetChecked(true);
}

namespace {

// A date of the list, as the short date format wrote it (month names included).
TDateTime ListedDate(const QString& text) {
    TDateTime date = 0;
    // An unreadable entry raises EConvertError, which stops AddDateButtonClick's search and
    // BuildDateListDates at that entry.
    if (!rtl::TryReadWrittenDate(text, date)) throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
    return date;
}

}  // namespace

// The list is kept in ascending date order, and a date already listed in the same text is ignored.
// The new date goes before the first later one: with a list of the 1st and the 5th, adding the 3rd
// gives at = 1.
void TRepeatBookingForm::AddDateButtonClick() {
    const TDateTime date = DateOf(MonthCalendar->Date());
    const QString text = FormatDateTime(FormatSettings.ShortDateFormat, date);
    TStrings& items = DateListBox->Items();
    if (items.IndexOf(text) >= 0) return;
    int at = 0;
    while (at < items.Count() && ListedDate(items[at]) <= date) ++at;
    items.Insert(at, text);
}

namespace {

// On the user's clock: "09:00 am to 10:30 am", or "09:00 to 10:30".
QString TimeEntryText(bool use24Hour, TDateTime start, TDateTime end) {
    const QString format = ClockFormat(use24Hour, QStringLiteral("hh:mm am/pm"));
    return FormatDateTime(format, start) + QStringLiteral(" to ") + FormatDateTime(format, end);
}

bool ParseTimeEntry(const QString& entry, TDateTime& start, TDateTime& end) {
    // The text is split at " to". The end time is read after skipping those three characters and
    // the space after them. Text without " to" returns false, leaving start and end as they were.
    const int to = entry.indexOf(QStringLiteral(" to"));
    if (to < 0) return false;
    start = StrToTime(entry.left(to).trimmed());
    end = StrToTime(entry.mid(to + 4).trimmed());
    return true;
}

}  // namespace

// The list is kept sorted by start time, and a new entry goes after any entry with the same start.
// StartTimes and EndTimes receive the pair in the order of adding. ParseTimeList rebuilds both
// lists from the list box when a search needs them.
void TRepeatBookingForm::AddTimeButtonClick() {
    const TDateTime start = TimeOf(StartTimePicker->Time());
    const TDateTime end = TimeOf(EndTimePicker->Time());
    // An end equal to the start is refused too.
    if (end <= start) {
        MessageDlg(QStringLiteral("The start time can not come after the end time."), mtInformation, {mbOK}, 0);
        return;
    }
    const QString text = TimeEntryText(data_.DisplayAs24Hour, start, end);
    TStrings& items = TimeListBox->Items();
    if (items.IndexOf(text) >= 0) return;
    int at = 0;
    for (; at < items.Count(); ++at) {
        TDateTime entryStart = 0, entryEnd = 0;
        if (ParseTimeEntry(items[at], entryStart, entryEnd) && entryStart > start) break;
    }
    items.Insert(at, text);
    StartTimes.Add(start);
    EndTimes.Add(end);
}

// The drop list offers every half hour after the start, up to 23:30. The start is rounded to the
// nearest minute. For a 9:00 start (minute 540) there are 29 entries from 9:30 to 23:30, and index
// 1 (10:00) is preselected. A start at or after 23:30 leaves the list empty.
void TRepeatBookingForm::EndTimeListDropDown() {
    endTimeListDown_ = true;
    EndTimeComboBox->Clear();
    const TDateTime start = TimeOf(StartTimePicker->Time());
    const int startMinute = static_cast<int>(std::lround(start * 24 * 60));
    if (startMinute >= 23 * 60 + 30) return;
    for (int minute = startMinute + 30; minute < 24 * 60; minute += 30)
        EndTimeComboBox->Items().Add(FormatDateTime(data_.GetTimeFormat(), minute / (24.0 * 60)));
    EndTimeComboBox->SetItemIndex(EndTimeComboBox->Items().Count() > 1 ? 1 : 0);
}

void TRepeatBookingForm::EndTimeListCloseUp() {
    const int index = EndTimeComboBox->ItemIndex();
    // A close with no drop down before it, or with no item chosen, changes nothing.
    if (!std::exchange(endTimeListDown_, false) || index < 0) return;
    const int startMinute = static_cast<int>(std::lround(TimeOf(StartTimePicker->Time()) * 24 * 60));
    // Entry i ends 30*(i+1) minutes after the start: with a 9:00 start, index 1 gives 600 minutes,
    // that is 10:00. An end at or past midnight becomes 23:59.
    const int endMinute = startMinute + 30 * (index + 1);
    EndTimePicker->SetTime(endMinute >= 24 * 60 ? EncodeTime(23, 59, 0, 0) : endMinute / (24.0 * 60));
}

void TRepeatBookingForm::AddResourceButtonClick() {
    const QString name = ResourceComboBox->Text();
    // Empty names and names already listed are ignored.
    if (name.isEmpty() || ResourceListBox->Items().IndexOf(name) >= 0) return;
    // Only a name found in ResourceShadowTable, compared without case, is added. The list box is
    // sorted, so it stays in alphabetical order.
    if (data_.ResourceShadowTable.Locate(QStringLiteral("ResourceName"), name, {loCaseInsensitive}))
        ResourceListBox->Items().Add(name);
}

// The chosen pattern's dates go into Dates. With SameDay the start and end times come from the
// time list. Otherwise each start is paired with start plus Duration. The availability dialog gets
// all three lists, and the names it selects are added when not already listed.
void TRepeatBookingForm::SearchButtonClick() {
    const auto information = [](const char* text) { MessageDlg(QLatin1String(text), mtInformation, {mbOK}, 0); };
    if (BuildPatternDates(Dates) == 0) return information("No dates were specified.");
    // A booking over several days ends its duration after each start.
    TDvDateTimeList ends;
    if (SameDay) {
        if (ParseTimeList(StartTimes, EndTimes) == 0) return information("No times were specified.");
        ends.Assign(EndTimes);
    } else {
        if (StartTimes.Count() == 0) return information("No times were specified.");
        for (int i = 0; i < StartTimes.Count(); ++i) ends.Add(StartTimes.GetItem(i) + Duration);
    }
    TAvailabilityForm search(this, data_, sqlData_);
    search.SetDates(Dates);
    search.SetStartTimes(StartTimes);
    search.SetEndTimes(ends);
    if (search.ShowModal() != mrOk) return;
    for (const QString& name : search.SelectedNames())
        if (ResourceListBox->Items().IndexOf(name) < 0) ResourceListBox->Items().Add(name);
}

// Both lists are cleared first. Entries without " to" are skipped, so the count returned is the
// number of pairs read.
int TRepeatBookingForm::ParseTimeList(TDvDateTimeList& startTimes, TDvDateTimeList& endTimes) {
    startTimes.Clear();
    endTimes.Clear();
    for (int i = 0; i < TimeListBox->Items().Count(); ++i) {
        TDateTime start = 0, end = 0;
        if (!ParseTimeEntry(TimeListBox->Items()[i], start, end)) continue;
        startTimes.Add(start);
        endTimes.Add(end);
    }
    return startTimes.Count();
}

// The box text is trimmed before StrToInt reads it.
int TRepeatBookingForm::BoxNumber(const TEdit& box) { return StrToInt(box.Text().trimmed()); }

// The Dates list is the fallback whenever none of Daily, Weekly or Monthly is checked.
int TRepeatBookingForm::BuildPatternDates(TDvDateTimeList& dates) {
    dates.Clear();
    if (DailyRadioButton->Checked()) return BuildDailyDates(dates);
    if (WeeklyRadioButton->Checked()) return BuildWeeklyDates(dates);
    if (MonthlyRadioButton->Checked()) return BuildMonthlyDates(dates);
    return BuildDateListDates(dates);
}

namespace {

// A count typed beside "End after:" may carry past the last day a booking can take: the pattern ends there, as
// every later date would be refused, and a count of a billion would fill the memory with such dates first.
TDateTime LastPatternDay(TDateTime last) { return std::min(last, kDayAfterLastBookingDay - 1); }

// The months after the month of cursor that a count of months takes (the month of cursor counts), no further than
// the last month a booking can take.
int MonthsAfter(TDateTime cursor, int count) {
    // For example, a cursor in March of year Y with the last bookable year L gives (L-Y)*12 + 9
    // months left. A count of 12 then gives min(11, monthsLeft), so March and the 11 months after
    // it are covered.
    const int monthsLeft = (YearOf(kDayAfterLastBookingDay - 1) - YearOf(cursor)) * 12 + (12 - MonthOf(cursor));
    // A count of 0 gives -1, so the last month ends before cursor and BuildMonthlyDates makes no
    // dates.
    return std::min(count - 1, monthsLeft);
}

// The first of the month after the month of cursor; after the last month a booking can take, the day after it.
TDateTime NextPatternMonth(TDateTime cursor) {
    // Once cursor reaches the last bookable month, the result is the day after the last booking
    // day. That ends BuildMonthlyDates's loop whenever its last date lies before that day.
    return cursor >= StartOfTheMonth(kDayAfterLastBookingDay - 1) ? kDayAfterLastBookingDay : IncMonth(cursor, 1);
}

}  // namespace

int TRepeatBookingForm::BuildDateListDates(TDvDateTimeList& dates) {
    // Dates come in list order, which AddDateButtonClick keeps ascending.
    for (int i = 0; i < DateListBox->Items().Count(); ++i) dates.Add(ListedDate(DateListBox->Items()[i]));
    return dates.Count();
}

// In "Every" mode a day is taken when its offset from the first day is a multiple of interval. In
// the weekday and weekend modes the interval is 1 and the day's weekday decides.
int TRepeatBookingForm::BuildDailyDates(TDvDateTimeList& dates) {
    const bool every = DailyEveryRadioButton->Checked();
    const int interval = every ? BoxNumber(*DailyDaysEdit) : 1;
    const TDateTime first = DateOf(DailyStartDate->Date());
    // "End after" counts days from the start, not taken dates. With interval 3 and a count of 10,
    // last is first+9, giving the offsets 0, 3, 6 and 9: four dates.
    const TDateTime last = DailyEndAfterRadioButton->Checked()
                               ? LastPatternDay(first + double(BoxNumber(*DailyEndAfterEdit)) - 1)
                               : DateOf(DailyEndDate->Date());
    // An interval below 1 makes no dates. It is checked only after last has been read.
    if (interval < 1) return 0;
    for (TDateTime day = first; day <= last; day += 1) {
        // DayOfWeek numbers Sunday 1 through Saturday 7, so 1 and 7 are the weekend.
        const int weekday = DayOfWeek(day);
        const bool weekend = weekday == 1 || weekday == 7;
        if (every ? static_cast<int>(day - first) % interval == 0
                  : (DailyWeekdayRadioButton->Checked() ? !weekend : weekend))
            dates.Add(day);
    }
    return dates.Count();
}

// Here "End after" counts weeks: last = first + 7*n - 1. Take interval 2, a count of 4 and only
// Monday checked: the day range runs over four weeks of offsets 0 to 27. Only weeks 0 and 2 are
// taken, giving the two Mondays in offsets 0 to 6 and 14 to 20.
int TRepeatBookingForm::BuildWeeklyDates(TDvDateTimeList& dates) {
    const int interval = BoxNumber(*WeeklyWeeks);
    const TDateTime first = DateOf(WeeklyStartDate->Date());
    const TDateTime last = WeeklyEndAfterRadioButton->Checked()
                               ? LastPatternDay(first + 7.0 * BoxNumber(*WeeklyEndAfterEdit) - 1)
                               : DateOf(WeeklyEndDate->Date());
    if (interval < 1) return 0;
    const TCheckBox* days[] = {SunCheckBox, MonCheckBox, TueCheckBox, WedCheckBox,
                               ThuCheckBox, FriCheckBox, SatCheckBox};
    for (TDateTime day = first; day <= last; day += 1) {
        // Weeks are blocks of seven days from the first date, not calendar weeks.
        const int week = static_cast<int>(day - first) / 7;
        // The days array is ordered Sunday first, so DayOfWeek(day) - 1 indexes it.
        if (week % interval == 0 && days[DayOfWeek(day) - 1]->Checked()) dates.Add(day);
    }
    return dates.Count();
}

// The cursor starts at the first of the start picker's month. last is either the end-on date, or
// the end of the month count-1 months later, capped at the last bookable month. k counts months
// from the cursor, and only every interval-th month gets a date. For example, a January start with
// interval 2 and a count of 6 ends with June and takes January, March and May.
int TRepeatBookingForm::BuildMonthlyDates(TDvDateTimeList& dates) {
    const bool byDay = MonthlyDayRadioButton->Checked();
    const int interval = BoxNumber(byDay ? *MonthlyMonthEdit : *MonthlyTheEdit);
    const int dayNumber = BoxNumber(*MonthlyDayEdit);
    TDateTime cursor = StartOfTheMonth(MonthlyStartDate->Date());
    const TDateTime last =
        MonthlyEndOnRadioButton->Checked()
            ? DateOf(MonthlyEndDate->Date())
            : DateOf(EndOfTheMonth(IncMonth(cursor, MonthsAfter(cursor, BoxNumber(*MonthlyEndAfterEdit)))));
    if (interval < 1) return 0;
    // The message about short months is shown once per build, however many months are skipped.
    bool told = false;
    for (int k = 0; cursor <= last; ++k, cursor = NextPatternMonth(cursor)) {
        if (k % interval != 0) continue;
        if (byDay) {
            // Day 0 is no day of any month: refused as the first month it would be made for is reached.
            if (dayNumber < 1) throw EConvertError(QStringLiteral("Invalid argument to date encode"));
            int year = 0, month = 0, day = 0;
            DecodeDate(cursor, year, month, day);
            TDateTime date = 0;
            if (!TryEncodeDate(year, month, dayNumber, date)) {
                if (!told)
                    ShowMessage(QStringLiteral("Some months have fewer than ") + MonthlyDayEdit->Text() +
                                QStringLiteral(" days. ") +
                                QStringLiteral(" These months will not have any "
                                               "bookings added."));
                told = true;
            } else if (date <= last) {
                dates.Add(date);
            }
        } else {
            // The chosen ordinal and kind texts pick the date within the cursor's month.
            const TDateTime date = NthDayOfMonth(MonthlyOrdinalComboBox->Text(), MonthlyKindComboBox->Text(), cursor);
            if (date <= last) dates.Add(date);
        }
    }
    return dates.Count();
}

// Returns the next day after date that is not a Saturday or Sunday, so a Friday gives the
// following Monday.
TDateTime NextWeekday(TDateTime date) {
    TDateTime next = DateOf(date) + 1;
    while (DayOfWeek(next) == 1 || DayOfWeek(next) == 7) next += 1;
    return next;
}

// Returns 1 for Sunday through 7 for Saturday, matching DayOfWeek, compared without case. Any
// other text, "weekday" included, gives 0.
int WeekdayNameNumber(const QString& name) {
    static const char* names[] = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};
    const QString lower = name.toLower();
    for (int i = 0; i < 7; ++i)
        if (lower == QLatin1String(names[i])) return i + 1;
    return 0;
}

TDateTime NthDayOfMonth(const QString& ordinal, const QString& kind, TDateTime month) {
    const TDateTime first = StartOfTheMonth(DateOf(month));
    const TDateTime lastDay = DateOf(EndOfTheMonth(DateOf(month)));
    const QString o = ordinal.toLower();
    const QString k = kind.toLower();
    const bool isLast = o == QLatin1String("last");
    // a is the ordinal as a zero-based count: first 0, second 1, third 2, fourth 3. "last" and any
    // unknown text leave it 0, and isLast decides the last case.
    int a = 0;
    if (o == QLatin1String("second")) a = 1;
    else if (o == QLatin1String("third")) a = 2;
    else if (o == QLatin1String("fourth")) a = 3;
    const auto weekend = [](TDateTime d) { return DayOfWeek(d) == 1 || DayOfWeek(d) == 7; };
    // "day" counts from the first of the month: the third day is first+2.
    if (k == QLatin1String("day")) return isLast ? lastDay : first + a;
    if (k == QLatin1String("weekday")) {
        if (isLast) {
            TDateTime d = lastDay;
            while (weekend(d)) d -= 1;
            return d;
        }
        // Starting the day before the first gives the first weekday on or after the first; each
        // further step skips to the next weekday.
        TDateTime d = NextWeekday(first - 1);
        for (int i = 0; i < a; ++i) d = NextWeekday(d);
        return d;
    }
    if (k == QLatin1String("weekend day")) {
        if (isLast) {
            TDateTime d = lastDay;
            while (!weekend(d)) d -= 1;
            return d;
        }
        // e is the month's first weekend day. If it is a Saturday the next weekend day is e+1, and
        // if a Sunday it is e+6. For a month starting on a Sunday the four results are the 1st,
        // 7th, 8th and 14th.
        TDateTime e = first;
        while (!weekend(e)) e += 1;
        const TDateTime second = DayOfWeek(e) == 7 ? e + 1 : e + 6;
        switch (a) {
            case 0: return e;
            case 1: return second;
            case 2: return e + 7;
            default: return second + 7;
        }
    }
    // kind is passed in its original case; WeekdayNameNumber lowers it itself.
    const int n = WeekdayNameNumber(kind);
    if (isLast) {
        // The result steps back from the last day to weekday n. Say the last day is a Tuesday
        // (c=3) and Friday (n=6) is wanted: lastDay - 7 - 3 + 6 is lastDay - 4, the Friday before.
        const int c = DayOfWeek(lastDay);
        return c >= n ? lastDay - c + n : lastDay - 7 - c + n;
    }
    // The result steps forward from the first to weekday n, then adds a weeks. Say the 1st is a
    // Thursday (c=5) and the second Monday (n=2, a=1) is wanted: first + 7 - 5 + 2 + 7 is the
    // 12th.
    const int c = DayOfWeek(first);
    return n >= c ? first + n - c + 7 * a : first + 7 - c + n + 7 * a;
}
