// The booking window's date and time entry: the all-day box, the end date controls and the half-hour lists.
#include "booking/BookingForm.h"

#include "controls/edit/DateTimePicker.h"
#include "controls/edit/WwDBComboBox.h"
#include "data/module/DataModule.h"
#include "platform/db/Field.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Label.h"

#include <QFontMetrics>
#include <QStyle>
#include <cmath>

namespace {

// TDateTime counts days, so a half hour is 1/48 of one; index 19 of a list gives 19/48, which is
// 9:30.
constexpr TDateTime kHalfHour = 1.0 / 48;
// The number of entries in a full day's list, from 0:00 to 23:30.
constexpr int kHalfHours = 48;

// The time of day in whole minutes, so that stored fractions a little below a half hour still count as it.
int MinuteOfDay(TDateTime value) { return int(std::lround((value - std::floor(value)) * 24 * 60)) % (24 * 60); }

// The list as wide as its widest entry beside its scroll bar, so that no entry is cut or scrolled sideways.
void FitListToItems(TwwDBComboBox& combo) {
    // The width is measured in the combo's own font, so a larger font widens the drop-down with
    // it.
    const QFontMetrics metrics(combo.font());
    int widest = 0;
    for (int i = 0; i < combo.Items().Count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(combo.Items()[i]));
    const QStyle& style = *combo.style();
    // Each entry is padded by the focus frame's margin plus one pixel on both sides.
    const int itemMargins = 2 * (style.pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    const int frame = 2 * style.pixelMetric(QStyle::PM_DefaultFrameWidth);
    // The sum adds the widest text, its margins, the vertical scroll bar, both frame edges and
    // four spare pixels.
    combo.DropDownWidth = widest + itemMargins + style.pixelMetric(QStyle::PM_ScrollBarExtent) + frame + 4;
}

// Guards the date rules against the change events their own writes raise.
class RuleScope {
public:
    // Only the outermost scope enters: it finds the flag clear and sets it, and a handler run by
    // one of its writes finds it set, so Entered is false there and the handler returns.
    explicit RuleScope(bool& running) : running_(running), entered_(!running) { running_ = true; }
    // An inner scope leaves the flag alone, so the rules stay guarded until the outermost scope
    // ends.
    ~RuleScope() {
        if (entered_) running_ = false;
    }
    // Copying is deleted, so that no second object can clear the same flag.
    RuleScope(const RuleScope&) = delete;
    RuleScope& operator=(const RuleScope&) = delete;
    bool Entered() const { return entered_; }

private:
    bool& running_;
    bool entered_;
};

}  // namespace

// Each drop-down is a child of its time picker and shows only its button, at the picker's right
// edge; tab stop is off, so tabbing moves between the pickers and skips the buttons.
void TBookingForm::MakeTimeCombos() {
    // The addresses of the two members let one loop create both combos and store each in its own
    // field.
    TwwDBComboBox** combos[] = {&StartTimeComboBox, &EndTimeComboBox};
    TwwDBDateTimePicker* pickers[] = {StartTimePicker, EndTimePicker};
    for (int i = 0; i < 2; ++i) {
        auto* combo = new TwwDBComboBox(pickers[i]);
        combo->SetName(i == 0 ? QStringLiteral("StartTimeComboBox") : QStringLiteral("EndTimeComboBox"));
        combo->SetTabStop(false);
        combo->SetStyle(csDropDownList);
        // Only the button shows: the box is as wide as the button and the frame around it.
        const int width = (combo->GetButtonWidth() > 0 ? combo->GetButtonWidth() : 16) + 4;
        // Worked example: a picker 100 wide with a 16-pixel button gets a box 20 wide, at left 78,
        // top 2, and 4 pixels shorter than the picker.
        combo->SetBounds(pickers[i]->Width() - width - 2, 2, width, pickers[i]->Height() - 4);
        *combos[i] = combo;
    }
    // The handlers are wired only after both combos exist, since each refers to a member the loop
    // has just set.
    StartTimeComboBox->OnDropDown = [this](QObject*) { StartTimeComboBoxDropDown(); };
    StartTimeComboBox->OnCloseUp = [this](QObject*, bool select) { StartTimeComboBoxCloseUp(select); };
    EndTimeComboBox->OnDropDown = [this](QObject*) { EndTimeComboBoxDropDown(); };
    EndTimeComboBox->OnCloseUp = [this](QObject*, bool select) { EndTimeComboBoxCloseUp(select); };
}

TDateTime TBookingForm::FieldTime(const char* name) const {
    return BookingsTable.FieldByName(QLatin1String(name)).AsDateTime();
}

void TBookingForm::SetFieldTime(const char* name, TDateTime value) {
    BookingsTable.FieldByName(QLatin1String(name)).SetAsDateTime(value);
}

// The half-hour lists' entries: the user's time format and two blanks.
QString TBookingForm::ListTimeFormat() const { return data_.GetTimeFormat() + QStringLiteral("  "); }

// A browsing row is put into edit mode; any other state is left as it is, and true means the row
// can take writes, which both the edit and the insert state allow.
bool TBookingForm::EditRow() {
    if (BookingsTable.State() == dsBrowse) BookingsTable.Edit();
    return BookingsTable.State() == dsEdit || BookingsTable.State() == dsInsert;
}

// This tests the control's own hidden flag, so a control whose parent is hidden still counts as
// shown.
bool TBookingForm::DateShown(const QWidget* control) const { return !control->isHidden(); }

// Worked examples: 30 gives "(30 minutes)", 60 gives "(1 hour)", 90 gives "(1.5 hours)" and 120
// gives "(2 hours)".
QString TBookingForm::FormatDurationText(int minutes) {
    QString text;
    if (minutes < 60) text = QStringLiteral("%1 minutes").arg(minutes);
    else if (minutes == 60) text = QStringLiteral("1 hour");
    else if (minutes % 60 != 0) text = Format(QStringLiteral("%0.1f"), {minutes / 60.0}) + QStringLiteral(" hours");
    else text = QStringLiteral("%1 hours").arg(minutes / 60);
    return QStringLiteral("(") + text + QStringLiteral(")");
}

// The list is rebuilt on each opening, so a changed time format shows at once; the entry picked is
// the first half hour at or after the stored start.
void TBookingForm::StartTimeComboBoxDropDown() {
    TStrings& items = StartTimeComboBox->Items();
    items.Clear();
    const QString format = ListTimeFormat();
    for (int i = 0; i < kHalfHours; ++i) items.Add(FormatDateTime(format, i * kHalfHour));
    const int startMinute = MinuteOfDay(FieldTime("BookingStart"));
    // A start after 23:30, such as 23:45 (minute 1425), matches no entry and falls back to the
    // last one.
    int selected = kHalfHours - 1;
    // Worked example: a start of 9:10 is minute 550, and the first i with i*30 >= 550 is 19, so
    // 9:30 is selected.
    for (int i = 0; i < kHalfHours; ++i)
        if (i * 30 >= startMinute) {
            selected = i;
            break;
        }
    StartTimeComboBox->SetItemIndex(selected);
    FitListToItems(*StartTimeComboBox);
}

void TBookingForm::StartTimeComboBoxCloseUp(bool select) {
    const int index = StartTimeComboBox->ItemIndex();
    // A cancelled close, an empty selection or a row that cannot be edited leaves the field alone;
    // the end is not moved here.
    if (!select || index < 0 || !EditRow()) return;
    SetFieldTime("BookingStart", DateOf(FieldTime("BookingStart")) + index * kHalfHour);
    OnModify();
}

// When start and end fall on different days, the list is the full day grid; on the same day it
// lists only times after the start, each with its length.
void TBookingForm::EndTimeComboBoxDropDown() {
    TStrings& items = EndTimeComboBox->Items();
    items.Clear();
    const TDateTime start = FieldTime("BookingStart");
    const TDateTime end = FieldTime("BookingEnd");
    const int startMinute = MinuteOfDay(start);
    const QString format = ListTimeFormat();
    if (DateOf(start) != DateOf(end)) {
        int selected = kHalfHours - 1;
        for (int i = 0; i < kHalfHours; ++i) {
            items.Add(FormatDateTime(format, i * kHalfHour));
            // Only the first match is taken, because once selected has moved off the last index
            // the test fails.
            if (selected == kHalfHours - 1 && i * 30 >= startMinute) selected = i;
        }
        EndTimeComboBox->SetItemIndex(selected);
    } else {
        // Worked example: a start of 9:10 lists 9:40 (30 minutes), 10:10 (1 hour) and so on, up to
        // 23:40. A start of 23:40 lists nothing.
        for (int minute = startMinute + 30, k = 1; minute < 24 * 60; minute += 30, ++k)
            items.Add(FormatDateTime(format, minute / (24.0 * 60)) + FormatDurationText(30 * k));
        // The one-hour entry at index 1 is preferred; an empty list has no selection.
        if (items.Count() > 0) EndTimeComboBox->SetItemIndex(items.Count() >= 2 ? 1 : 0);
        else EndTimeComboBox->SetItemIndex(-1);
    }
    FitListToItems(*EndTimeComboBox);
}

void TBookingForm::EndTimeComboBoxCloseUp(bool select) {
    const int index = EndTimeComboBox->ItemIndex();
    // The count is checked because a same-day list can be empty.
    if (!select || index < 0 || index >= EndTimeComboBox->Items().Count() || !EditRow()) return;
    const TDateTime start = FieldTime("BookingStart");
    const TDateTime end = FieldTime("BookingEnd");
    if (DateOf(start) != DateOf(end)) SetFieldTime("BookingEnd", DateOf(end) + index * kHalfHour);
    else SetFieldTime("BookingEnd", DateOf(end) + MinuteOfDay(start) / (24.0 * 60) + (index + 1) * kHalfHour);
    OnModify();
}

// Each flag either installs or clears its picker's change handler; a picker with a cleared handler
// moves no other date.
void TBookingForm::AttachDateHandlers(bool startDate, bool endDate, bool phantomDate) {
    StartDatePicker->OnChange = startDate ? TNotifyEvent([this](QObject*) { StartDatePickerChange(); }) : nullptr;
    EndDatePicker->OnChange = endDate ? TNotifyEvent([this](QObject*) { EndDatePickerChange(); }) : nullptr;
    PhantomEndDatePicker->OnChange =
        phantomDate ? TNotifyEvent([this](QObject*) { PhantomEndDatePickerChange(); }) : nullptr;
}

// Worked example: Monday 9:00 to 17:00 becomes Monday 0:00 to Tuesday 0:00, with the shown end on
// Monday. Unchecking gives an end of 23:59 on the day before the end date, so Tuesday 0:00 becomes
// Monday 23:59.
void TBookingForm::AllDayCheckBoxClick() {
    if (!EditRow()) return;
    {
        // The scope covers only the writes; it ends before the controls are shown or hidden again.
        RuleScope scope(dateRule_);
        const TDateTime start = FieldTime("BookingStart");
        const TDateTime end = FieldTime("BookingEnd");
        if (AllDayCheckBox->Checked()) {
            if (MinuteOfDay(start) != 0) SetFieldTime("BookingStart", DateOf(start));
            // Seconds that round to minute 0 still count as a time, since the end is then not
            // exactly midnight.
            if (MinuteOfDay(end) != 0 || end != DateOf(end)) {
                SetFieldTime("BookingEnd", DateOf(end) + 1);
                PhantomEndDatePicker->SetDate(DateOf(end));
            } else {
                PhantomEndDatePicker->SetDate(DateOf(end) - 1);
            }
        } else {
            SetFieldTime("BookingEnd", DateOf(end) - 1 + EncodeTime(23, 59, 0, 0));
        }
    }
    ApplyAllDayState();
    OnModify();
}

// The checkbox decides which end picker is in use, and only that picker gets a change handler; the
// end date is shown when it differs from the start or when the setting asks for it, and the "to
// date" button is shown otherwise.
void TBookingForm::ApplyAllDayState() {
    const bool allDay = AllDayCheckBox->Checked();
    for (TControl* control : std::initializer_list<TControl*>{TimeLabel, StartTimePicker, ToTimeLabel, EndTimePicker})
        control->SetVisible(!allDay);
    TwwDBDateTimePicker* endControl = allDay ? PhantomEndDatePicker : EndDatePicker;
    (allDay ? EndDatePicker : PhantomEndDatePicker)->Hide();
    AttachDateHandlers(true, !allDay, allDay);
    const TDateTime startDate = DateOf(FieldTime("BookingStart"));
    // An all-day end is stored as the next midnight, so the shown last day is taken from the end
    // date picker used for all-day bookings.
    const TDateTime shownEnd = allDay ? DateOf(PhantomEndDatePicker->Date()) : DateOf(FieldTime("BookingEnd"));
    bool showEnd = shownEnd != startDate;
    if (!showEnd) showEnd = data_.AlwaysShowEndDate;
    ToDateLabel->SetVisible(showEnd);
    endControl->SetVisible(showEnd);
    ToDateButton->SetVisible(!showEnd);
}

void TBookingForm::ToDateButtonClick() {
    TwwDBDateTimePicker* endControl = AllDayCheckBox->Checked() ? PhantomEndDatePicker : EndDatePicker;
    ToDateButton->Hide();
    ToDateLabel->Show();
    endControl->Show();
    // Focus is set only when the picker can take it.
    if (endControl->CanFocus()) endControl->SetFocus();
}

void TBookingForm::StartDatePickerChange() {
    // A date still being typed is no value to move the other date by.
    if (StartDatePicker->EntryInProgress()) return;
    const TDataSetState state = BookingsTable.State();
    RuleScope scope(dateRule_);
    // A nested call, or a row that is not being edited, moves nothing.
    if (!scope.Entered() || (state != dsEdit && state != dsInsert)) return;
    const TDateTime startDate = DateOf(StartDatePicker->Date());
    if (AllDayCheckBox->Checked()) {
        const bool phantomShown = DateShown(PhantomEndDatePicker);
        // Worked example: an all-day booking whose start moves to Wednesday, past a shown last day
        // of Monday, gets a last day of Wednesday and an end field of Thursday 0:00.
        if (!phantomShown || startDate > DateOf(PhantomEndDatePicker->Date())) {
            PhantomEndDatePicker->SetDate(startDate);
            SetFieldTime("BookingEnd", startDate + 1);
        }
    } else {
        const bool endShown = DateShown(EndDatePicker) || DateShown(PhantomEndDatePicker);
        const TDateTime end = FieldTime("BookingEnd");
        // The end keeps its time of day on the start's date, so Monday 17:00 becomes Wednesday
        // 17:00 when the start moves to Wednesday.
        if (!endShown || startDate > DateOf(end)) SetFieldTime("BookingEnd", ComposeDateTime(startDate, end));
    }
    OnModify();
}

void TBookingForm::EndDatePickerChange() {
    if (EndDatePicker->EntryInProgress()) return;
    const TDataSetState state = BookingsTable.State();
    RuleScope scope(dateRule_);
    if (!scope.Entered() || (state != dsEdit && state != dsInsert)) return;
    const TDateTime endDate = DateOf(EndDatePicker->Date());
    StartNoLaterThan(endDate);
    // The all-day end picker is kept one day before, so that Tuesday becomes Monday, ready for a
    // switch to all-day.
    PhantomEndDatePicker->SetDate(endDate - 1);
    OnModify();
}

void TBookingForm::PhantomEndDatePickerChange() {
    if (PhantomEndDatePicker->EntryInProgress()) return;
    RuleScope scope(dateRule_);
    // Unlike the other two handlers, this one puts a browsing row into edit mode itself.
    if (!scope.Entered() || !EditRow()) return;
    const TDateTime phantom = DateOf(PhantomEndDatePicker->Date());
    StartNoLaterThan(phantom);
    // The stored end is the midnight after the last shown day: a shown Wednesday gives Thursday
    // 0:00.
    SetFieldTime("BookingEnd", phantom + 1);
    OnModify();
}

void TBookingForm::StartNoLaterThan(TDateTime endDate) {
    const TDateTime start = FieldTime("BookingStart");
    // An equal date is allowed, and the start then keeps its own time.
    if (DateOf(start) <= endDate) return;
    SetFieldTime("BookingStart", ComposeDateTime(endDate, start));
    // The user changed the end; the start moving with it is told, not left to be found at the save.
    ShowMessage(QStringLiteral("The start date was moved to %1, as the booking cannot end before it starts.")
                    .arg(DateToStr(endDate)));
}
