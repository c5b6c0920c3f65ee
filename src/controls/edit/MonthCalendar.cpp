// The month calendar's date, bounds, colours, shape and the day states asked of the application.
#include "controls/edit/MonthCalendar.h"

#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Dispatch.h"

#include <QEvent>
#include <algorithm>

namespace {

// The first and last days the calendar selects when no bound says otherwise.
TDateTime EarliestDate() { return EncodeDate(1899, 12, 31); }
// Limited clamps to this day, keeping the value's own time.
TDateTime LatestDate() { return EncodeDate(9999, 12, 31); }

// The message names the bound using DateToStr.
[[noreturn]] void RaiseAboveMaximum(TDateTime maximum) {
    throw EDateTimeError(QStringLiteral("Date exceeds maximum of %1").arg(DateToStr(maximum)));
}

[[noreturn]] void RaiseBelowMinimum(TDateTime minimum) {
    throw EDateTimeError(QStringLiteral("Date is less than minimum of %1").arg(DateToStr(minimum)));
}

}  // namespace

// Starts at the current moment, with its month shown first. The width is set to 155 and the zero
// height is then grown to the layout's minimum.
TwwMonthCalendar::TwwMonthCalendar(QWidget* parent)
    : ControlOf<QWidget>(parent),
      date_(rtl::CurrentClock().Now()),
      firstMonth_{YearOf(date_), MonthOf(date_)},
      calColors_(this),
      monthMenu_(QStringLiteral("MonthMenu")),
      yearMenu_(QStringLiteral("YearMenu")) {
    // One item per month, in calendar order; ShowMonthMenu reads item month-1 for month number
    // month.
    for (int month = 0; month < 12; ++month)
        monthMenu_.Items().push_back({FormatSettings.LongMonthNames[size_t(month)]});
    monthMenu_.SetRightAligned(true);
    SetColor(clWindow);
    SetTabStop(true);
    calColors_.Apply();
    SetBounds(0, 0, 155, 0);
    AdjustToMinimumSize();
}

TwwMonthCalendar::~TwwMonthCalendar() = default;

// A bound of 0 is no bound. Only whole days are compared, so any time on the maximum's day still
// passes.
bool TwwMonthCalendar::WithinBounds(TDateTime value) const {
    const TDateTime day = DateOf(value);
    return (maxDate_ == 0 || day <= DateOf(maxDate_)) && (minDate_ == 0 || day >= DateOf(minDate_));
}

// The maximum is checked first and the bound itself is returned, with its own time. Without a
// minimum, anything before 1899-12-30 becomes EarliestDate. Past LatestDate, the value's time is
// kept on LatestDate.
TDateTime TwwMonthCalendar::Limited(TDateTime value) const {
    if (maxDate_ != 0 && DateOf(value) > DateOf(maxDate_)) return maxDate_;
    if (minDate_ != 0 && DateOf(value) < DateOf(minDate_)) return minDate_;
    if (minDate_ == 0 && value < EncodeDate(1899, 12, 30)) return EarliestDate();
    if (DateOf(value) > LatestDate()) return ComposeDateTime(LatestDate(), value);
    return value;
}

void TwwMonthCalendar::SetDate(TDateTime value) {
    // Only whole days are compared, so a new time on the same day is ignored here; SetTime handles
    // time. A day of 0 just repaints.
    if (DateOf(value) == DateOf(date_)) return;
    if (DateOf(value) == 0) {
        update();
        return;
    }
    // Keeps date_'s time of day.
    const TDateTime newValue = ComposeDateTime(value, date_);
    if (!WithinBounds(newValue)) {
        // Reselects the current date before raising, so the view is back on it. The error names
        // the maximum when that was exceeded, otherwise the minimum.
        SetCalendarDate(date_);
        if (maxDate_ != 0 && DateOf(newValue) > DateOf(maxDate_)) RaiseAboveMaximum(maxDate_);
        RaiseBelowMinimum(minDate_);
    }
    SetCalendarDate(newValue);
}

void TwwMonthCalendar::SetTime(TDateTime value) {
    // An equal time does nothing; a composed value of 0 only repaints.
    if (SameTime(value, date_)) return;
    const TDateTime newValue = ComposeDateTime(date_, value);
    if (newValue == 0) update();
    else SetCalendarDate(newValue);
}

void TwwMonthCalendar::SetCalendarDate(TDateTime value) {
    LimitDate(value);
    // With mdoMultiSelect, any range collapses to the new day.
    if (MultiSelect()) rangeStart_ = rangeEnd_ = DateOf(date_);
}

void TwwMonthCalendar::LimitDate(TDateTime value) {
    // The old day and the first month shown are captured before the change so LimitDate can choose
    // what to repaint.
    const TDateTime before = DateOf(date_);
    const controls::YearMonth shown = firstMonth_;
    date_ = Limited(value);
    ScrollToShow(date_);
    // Within the same months only the day left and the day chosen change; a range is repainted whole.
    if (firstMonth_ == shown && !MultiSelect()) update(DayCells(before) + DayCells(DateOf(date_)));
    else update();
}

// A day can appear in more than one cell: in its own month and as a greyed neighbour day. Every
// cell of every month shown is checked, and the result is shifted from layout coordinates by the
// border.
QRegion TwwMonthCalendar::DayCells(TDateTime day) const {
    const controls::MonthCalendarLayout layout = Layout();
    QRegion cells;
    for (int index = 0; index < layout.MonthCount(); ++index)
        for (int row = 0; row < controls::MonthCalendarLayout::kWeeks; ++row)
            for (int column = 0; column < 7; ++column)
                if (layout.CellShown(index, row, column) && layout.CellDate(index, row, column) == day)
                    cells += ui::ToQRect(layout.CellRect(index, row, column));
    return cells.translated(contentsRect().topLeft());
}

void TwwMonthCalendar::ScrollToShow(TDateTime value) {
    const controls::YearMonth month{YearOf(value), MonthOf(value)};
    const int count = Layout().MonthCount();
    // Counts months from the first one shown. Example: first shown month 11 of year Y, two months
    // shown, value in month 3 of Y+1: offset 12+3-11 = 4 ≥ 2. The first month then becomes month 2
    // of Y+1, so the value's month is shown last.
    const int offset = (month.Year - firstMonth_.Year) * 12 + month.Month - firstMonth_.Month;
    if (offset < 0) firstMonth_ = month;
    else if (offset >= count) firstMonth_ = controls::AddMonths(month, 1 - count);
}

void TwwMonthCalendar::SetMaxDate(TDateTime value) {
    // The conflict check runs before the equality test, so even an unchanged value raises when it
    // is below the minimum. The date is then pulled inside the new bound.
    if (value != 0 && minDate_ != 0 && DateOf(value) < DateOf(minDate_)) RaiseBelowMinimum(minDate_);
    if (value == maxDate_) return;
    maxDate_ = value;
    LimitDate(date_);
}

void TwwMonthCalendar::SetMinDate(TDateTime value) {
    // Raises when the new minimum lies after the maximum, naming the maximum.
    if (value != 0 && maxDate_ != 0 && DateOf(maxDate_) < DateOf(value)) RaiseAboveMaximum(maxDate_);
    if (value == minDate_) return;
    minDate_ = value;
    LimitDate(date_);
}

void TwwMonthCalendar::SetSelectionRange(TDateTime first, TDateTime second) {
    // Both ends are stored as whole days with start not after end.
    rangeStart_ = DateOf(std::min(first, second));
    rangeEnd_ = DateOf(std::max(first, second));
    update();
}

// Checks against both bounds, maximum first.
TDateTime TwwMonthCalendar::CheckedDay(TDateTime value) const {
    const TDateTime day = DateOf(value);
    if (maxDate_ != 0 && day > DateOf(maxDate_)) RaiseAboveMaximum(maxDate_);
    if (minDate_ != 0 && day < DateOf(minDate_)) RaiseBelowMinimum(minDate_);
    return day;
}

void TwwMonthCalendar::SetRangeStart(TDateTime value) {
    const TDateTime day = CheckedDay(value);
    rangeStart_ = day;
    // The range is re-sorted through SetSelectionRange only when the other end is set and differs.
    // Otherwise the day is only stored, with no repaint.
    if (rangeEnd_ != 0 && rangeEnd_ != day) SetSelectionRange(day, rangeEnd_);
}

void TwwMonthCalendar::SetRangeEnd(TDateTime value) {
    const TDateTime day = CheckedDay(value);
    rangeEnd_ = day;
    if (rangeStart_ != 0 && rangeStart_ != day) SetSelectionRange(rangeStart_, day);
}

bool TwwMonthCalendar::IsDaySelected(TDateTime day) const {
    // The range test compares directly, so day must be a whole day.
    if (MultiSelect()) return day >= rangeStart_ && day <= rangeEnd_;
    return day == DateOf(date_);
}

void TwwMonthCalendar::SetCalendarColor(controls::CalendarColor slot, TColor color) {
    // The slot indexes a six-entry array of colours.
    slotColors_[size_t(slot)] = color;
    update();
}

void TwwMonthCalendar::SetOptions(TwwMonthOptions options) {
    options_ = options;
    // A range is shown from the start: the one stored when both ends are set, else the selected day.
    if (MultiSelect() && (rangeStart_ == 0 || rangeEnd_ == 0)) rangeStart_ = rangeEnd_ = DateOf(date_);
    AdjustToMinimumSize();
    update();
}

void TwwMonthCalendar::SetFirstDayOfWeek(TwwCalDayOfWeek day) {
    firstDayOfWeek_ = day;
    update();
}

int TwwMonthCalendar::FirstDayIndex() const {
    // wwdowLocaleDefault takes the first day of the week from the format settings; any other value
    // is used as its integer.
    return firstDayOfWeek_ == wwdowLocaleDefault ? FormatSettings.FirstDayOfWeek : int(firstDayOfWeek_);
}

void TwwMonthCalendar::SetBorderStyle(TBorderStyle style) {
    borderStyle_ = style;
    // bsSingle gives a one-pixel margin. MinimumSize, DayCells and ToLayout all account for it
    // through the contents rectangle.
    const int border = style == bsSingle ? 1 : 0;
    setContentsMargins(border, border, border, border);
    AdjustToMinimumSize();
    update();
}

// A positive monthDelta_ is used as set; otherwise the step equals the number of months the
// current layout shows.
int TwwMonthCalendar::MonthDelta() const { return monthDelta_ > 0 ? monthDelta_ : Layout().MonthCount(); }

controls::CalendarShape TwwMonthCalendar::Shape() const {
    controls::CalendarShape shape;
    shape.FirstDayOfWeek = FirstDayIndex();
    shape.WeekNumbers = options_.Contains(mdoWeekNumbers);
    // The today line's text is part of the shape, so the layout's size depends on mdoNoToday.
    if (!options_.Contains(mdoNoToday))
        shape.TodayText = QStringLiteral("Today: ") + DateToStr(DateOf(rtl::CurrentClock().Now()));
    return shape;
}

controls::MonthCalendarLayout TwwMonthCalendar::Layout() const {
    // Nothing is cached: each call builds the layout anew from the font, shape, contents size and
    // first month.
    return controls::MonthCalendarLayout(font(), Shape(), contentsRect().size(), firstMonth_);
}

QSize TwwMonthCalendar::MinimumSize() const {
    const QMargins border = contentsMargins();
    return Layout().MinimumSize().grownBy(border);
}

void TwwMonthCalendar::AdjustToMinimumSize() {
    const QSize minimum = MinimumSize();
    setMinimumSize(minimum);
    // Only grows the calendar; a larger size is kept.
    if (width() < minimum.width() || height() < minimum.height()) resize(size().expandedTo(minimum));
}

int TwwMonthCalendar::GetMonthRange(TDateTime& first, TDateTime& last, bool shownDays) const {
    const controls::MonthCalendarLayout layout = Layout();
    if (shownDays) {
        first = layout.FirstShownDate();
        last = layout.LastShownDate();
    } else {
        const controls::YearMonth end = layout.Month(layout.MonthCount() - 1);
        first = EncodeDate(firstMonth_.Year, firstMonth_.Month, 1);
        last = EncodeDate(end.Year, end.Month, DaysInAMonth(end.Year, end.Month));
    }
    return layout.MonthCount();
}

TPoint TwwMonthCalendar::ToLayout(QPoint point) const {
    return {point.x() - contentsRect().left(), point.y() - contentsRect().top()};
}

controls::CalendarHitInfo TwwMonthCalendar::HitTest(TPoint point) const {
    return Layout().HitTest(ToLayout(ui::ToQPoint(point)));
}

std::vector<quint32> TwwMonthCalendar::DayStates(controls::YearMonth first, int count) {
    // More than 14 months gets an empty vector. Each 32-bit mask has room for a month's 31 days.
    if (count > 14) return {};
    std::vector<quint32> masks(size_t(count), 0);
    if (!options_.Contains(mdoDayState) || !OnCalcBoldDay) return masks;
    for (int i = 0; i < count; ++i) {
        const controls::YearMonth month = controls::AddMonths(first, i);
        // Months after year 9999 keep a zero mask.
        if (month.Year > 9999) continue;
        for (int day = 1; day <= DaysInAMonth(month.Year, month.Month); ++day) {
            bool accept = false;
            // The handler is called once per day and marks the day bold by setting accept to true.
            ui::Fire(OnCalcBoldDay, this, EncodeDate(month.Year, month.Month, day), month.Month, day, month.Year,
                     accept);
            if (accept) masks[size_t(i)] |= 1u << (day - 1);
        }
    }
    return masks;
}

void TwwMonthCalendar::changeEvent(QEvent* event) {
    ui::Dispatch(this, [&] {
        // A font change alters the layout, so the minimum size is recomputed.
        if (event->type() == QEvent::FontChange) AdjustToMinimumSize();
    });
    ControlOf::changeEvent(event);
}
