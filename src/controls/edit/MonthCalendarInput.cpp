// The month calendar's keys, clicks and title menus: every step stays within MinDate and MaxDate.
#include "controls/edit/MonthCalendar.h"

#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Dispatch.h"

#include <QApplication>
#include <QMouseEvent>
#include <algorithm>

bool TwwMonthCalendar::WantsKey(Word key, TShiftState shift) const {
    // With Ctrl held, the base class decides about every key.
    if (shift.Contains(ssCtrl)) return ControlOf::WantsKey(key, shift);
    switch (key) {
        case VK_PRIOR:
        case VK_NEXT:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
        case VK_HOME:
        case VK_END: return true;
        default: return ControlOf::WantsKey(key, shift);
    }
}

void TwwMonthCalendar::KeyDown(Word& key, TShiftState shift) {
    // The base class sees the key first.
    ControlOf::KeyDown(key, shift);
    if (MultiSelect()) {
        // A range of several days has no month to page to.
        if ((key == VK_PRIOR || key == VK_NEXT) && rangeEnd_ > rangeStart_) {
            key = 0;
            return;
        }
        // Each arrow gives a step in days: Left -1, Right +1, Up -7, Down +7.
        const int days = key == VK_LEFT ? -1 : key == VK_RIGHT ? 1 : key == VK_UP ? -7 : key == VK_DOWN ? 7 : 0;
        // With Shift, an arrow extends the range instead of moving the date. Other keys fall
        // through to the single-date steps.
        if (days != 0 && shift.Contains(ssShift)) {
            key = 0;
            ExtendRange(days);
            return;
        }
    }
    const TDateTime day = DateOf(date_);
    // At a bound, Left or Right leaves the date as it is.
    const bool atMinimum = minDate_ != 0 && day == DateOf(minDate_);
    const bool atMaximum = maxDate_ != 0 && day == DateOf(maxDate_);
    TDateTime next = date_;
    switch (key) {
        // Page keys move a month and clamp, so near a bound they land on the bound.
        case VK_PRIOR: next = Limited(IncMonth(date_, -1)); break;
        case VK_NEXT: next = Limited(IncMonth(date_, 1)); break;
        case VK_LEFT:
            if (!atMinimum) next = Limited(date_ - 1);
            break;
        case VK_RIGHT:
            if (!atMaximum) next = Limited(date_ + 1);
            break;
        case VK_UP:
            // Up and Down move only when the whole week stays within the bounds. Example: with the
            // minimum three days back, Up does nothing rather than stopping at the minimum.
            if (WithinBounds(date_ - 7)) next = Limited(date_ - 7);
            break;
        case VK_DOWN:
            if (WithinBounds(date_ + 7)) next = Limited(date_ + 7);
            break;
        // Home and End keep the time of day.
        case VK_HOME: next = Limited(ComposeDateTime(StartOfTheMonth(date_), date_)); break;
        case VK_END: next = Limited(ComposeDateTime(EndOfTheMonth(date_), date_)); break;
        // Keys not handled here are left unconsumed.
        default: return;
    }
    // A handled key is consumed even when the date does not change.
    key = 0;
    ChangeDate(next);
}

void TwwMonthCalendar::ChangeDate(TDateTime value) {
    // OnChange fires only for a new day; if SetDate raises, Change is not reached.
    if (DateOf(value) == DateOf(date_)) return;
    SetDate(value);
    Change();
}

void TwwMonthCalendar::Change() { ui::Fire(OnChange, this); }

void TwwMonthCalendar::TakeFocusWhenVisible() {
    if (isVisible() && CanFocus()) SetFocus();
}

void TwwMonthCalendar::mousePressEvent(QMouseEvent* event) {
    ui::Dispatch(this, [&] {
        if (event->button() == Qt::LeftButton)
            ClickAt(event->position().toPoint(), event->modifiers().testFlag(Qt::ShiftModifier));
    });
}

void TwwMonthCalendar::mouseMoveEvent(QMouseEvent* event) {
    ui::Dispatch(this, [&] {
        // A drag extends the range only while an anchor is set, mdoMultiSelect is on and the left
        // button is held.
        if (dragAnchor_ == 0 || !MultiSelect() || !event->buttons().testFlag(Qt::LeftButton)) return;
        const controls::CalendarHitInfo hit = HitTest(ui::FromQPoint(event->position().toPoint()));
        if (hit.Hit == controls::CalendarHit::Date || hit.Hit == controls::CalendarHit::PrevMonthDate ||
            hit.Hit == controls::CalendarHit::NextMonthDate)
            SelectByUser(dragAnchor_, hit.Date);
    });
}

void TwwMonthCalendar::mouseReleaseEvent(QMouseEvent* event) {
    ui::Dispatch(this, [&] {
        if (event->button() != Qt::LeftButton) return;
        // Releasing the button ends the drag. OnChange fires once for the whole drag, unless
        // SelectionChanged already reported the change.
        dragAnchor_ = 0;
        const bool changed = selectionChanged_;
        selectionChanged_ = false;
        if (MultiSelect() && changed) Change();
    });
}

void TwwMonthCalendar::SelectByUser(TDateTime anchor, TDateTime focus) {
    // The end may lie at most MaxSelectCount-1 days from the anchor. Example: 31 and a focus 40
    // days after the anchor gives an end 30 days after it. The bounds are applied afterwards, the
    // minimum last, so the minimum wins a conflict.
    const TDateTime longest = std::max(1, maxSelectCount_) - 1;
    TDateTime end = std::clamp(DateOf(focus), anchor - longest, anchor + longest);
    if (maxDate_ != 0) end = std::min(end, DateOf(maxDate_));
    if (minDate_ != 0) end = std::max(end, DateOf(minDate_));
    ScrollToShow(end);
    SelectionChanged(std::min(anchor, end), std::max(anchor, end));
}

void TwwMonthCalendar::SelectionChanged(TDateTime start, TDateTime end) {
    // A start or end before MinDate is raised to it.
    if (minDate_ != 0) {
        start = std::max(start, DateOf(minDate_));
        end = std::max(end, DateOf(minDate_));
    }
    if (start != rangeStart_ || end != rangeEnd_) selectionChanged_ = true;
    rangeStart_ = start;
    rangeEnd_ = end;
    update();
    // A single day other than the date makes it the new date at once.
    if (start == end && start != DateOf(date_)) {
        // OnChange tells of the new day now; nothing is left to tell at the release.
        ChangeDate(ComposeDateTime(start, date_));
        selectionChanged_ = false;
    }
}

void TwwMonthCalendar::ExtendRange(int days) {
    // The end equal to the date stays put and the other moves. Example: range D..D+3 with the date
    // D+3: Shift+Left gives D-1..D+3.
    const bool fromEnd = rangeEnd_ == DateOf(date_);
    const TDateTime anchor = fromEnd ? rangeEnd_ : rangeStart_;
    const TDateTime moving = fromEnd ? rangeStart_ : rangeEnd_;
    // Reset so that only this step's change is reported. It is reported at once because no button
    // release will follow.
    selectionChanged_ = false;
    SelectByUser(anchor, moving + days);
    const bool changed = selectionChanged_;
    selectionChanged_ = false;
    if (changed) Change();
}

void TwwMonthCalendar::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click is handled as a second press.
    ui::Dispatch(this, [&] { mousePressEvent(event); });
}

void TwwMonthCalendar::ClickAt(QPoint point, bool shift) {
    TakeFocusWhenVisible();
    // Reset at each press so the release reports only this press's drag.
    selectionChanged_ = false;
    const controls::CalendarHitInfo hit = HitTest(ui::FromQPoint(point));
    switch (hit.Hit) {
        case controls::CalendarHit::Date:
        case controls::CalendarHit::PrevMonthDate:
        case controls::CalendarHit::NextMonthDate: {
            // The clicked day keeps the current time and is clamped to the bounds.
            const TDateTime day = Limited(ComposeDateTime(hit.Date, date_));
            if (!MultiSelect()) {
                ChangeDate(day);
                break;
            }
            // Shift extends the range from the selected date; a plain click selects one day. A drag goes on
            // from the selected date.
            SelectByUser(shift ? DateOf(date_) : DateOf(day), day);
            // Read after SelectByUser, because a plain click has by then made the clicked day the
            // date.
            dragAnchor_ = DateOf(date_);
            break;
        }
        case controls::CalendarHit::TodayLine:
            // Today's day with the current time of day, clamped to the bounds.
            ChangeDate(Limited(ComposeDateTime(rtl::CurrentClock().Now(), date_)));
            break;
        case controls::CalendarHit::PrevArrow: StepMonths(false); break;
        case controls::CalendarHit::NextArrow: StepMonths(true); break;
        case controls::CalendarHit::TitleMonth: ShowMonthMenu(hit); break;
        case controls::CalendarHit::TitleYear: ShowYearMenu(hit); break;
        default: break;
    }
}

void TwwMonthCalendar::StepMonths(bool forward) {
    const controls::MonthCalendarLayout layout = Layout();
    if (forward) {
        // Steps forward from the last month shown. A target after year 9999 beeps and changes
        // nothing; beyond MaxDate it beeps and uses MaxDate.
        const controls::YearMonth last = layout.Month(layout.MonthCount() - 1);
        const controls::YearMonth target = controls::AddMonths(last, MonthDelta());
        if (target.Year > 9999) {
            QApplication::beep();
            return;
        }
        TDateTime next = controls::SameDayIn(date_, target);
        if (maxDate_ != 0 && DateOf(next) > DateOf(maxDate_)) {
            QApplication::beep();
            next = maxDate_;
        }
        ChangeDate(next);
        return;
    }
    // Steps back from the first month shown. Below MinDate it beeps and uses MinDate; Limited also
    // applies the earliest-date floor when there is no minimum.
    TDateTime next = controls::SameDayIn(date_, controls::AddMonths(layout.Month(0), -MonthDelta()));
    if (minDate_ != 0 && DateOf(next) < DateOf(minDate_)) {
        QApplication::beep();
        next = minDate_;
    }
    ChangeDate(Limited(next));
}

QRect TwwMonthCalendar::GlobalRect(const TRect& layoutRect) const {
    // Converts a layout rectangle to screen coordinates through the border and the control's
    // global position.
    return ui::ToQRect(layoutRect).translated(contentsRect().topLeft() + mapToGlobal(QPoint(0, 0)));
}

void TwwMonthCalendar::ShowMonthMenu(const controls::CalendarHitInfo& hit) {
    const controls::MonthCalendarLayout layout = Layout();
    const controls::YearMonth title = layout.Month(hit.MonthIndex);
    // Ticks the title's month and enables only months whose same day in that year lies within the
    // bounds.
    for (int month = 1; month <= 12; ++month) {
        controls::CalendarMenuItem& item = monthMenu_.Items()[size_t(month - 1)];
        item.Checked = month == title.Month;
        item.Enabled = WithinBounds(controls::SameDayIn(date_, {title.Year, month}));
    }
    const QRect text = GlobalRect(layout.TitleMonthRect(hit.MonthIndex));
    // The menu opens below and right of the month text; a negative result means it was cancelled.
    const int chosen = monthMenu_.Popup(QPoint(text.right() + 1, text.bottom() + 1));
    if (chosen < 0) return;
    const controls::YearMonth month{title.Year, chosen + 1};
    // The chosen month takes the place of the one whose title was clicked.
    firstMonth_ = controls::AddMonths(month, -hit.MonthIndex);
    ChangeDate(controls::SameDayIn(date_, month));
    // Repaints even when ChangeDate found the day unchanged, since firstMonth_ has moved.
    update();
}
