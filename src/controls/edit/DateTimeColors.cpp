// The calendar colours pass each change on to the owning calendar's colour slot.
#include "controls/edit/DateTimeColors.h"

#include "controls/edit/MonthCalendar.h"

TwwDateTimeColors::TwwDateTimeColors(TwwMonthCalendar* owner) : owner_(owner) {}

void TwwDateTimeColors::SetColor(controls::CalendarColor slot, TColor color) {
    // The colour is kept even with no owner, so Apply can hand it over later.
    colors_[size_t(slot)] = color;
    if (owner_) owner_->SetCalendarColor(slot, color);
}

void TwwDateTimeColors::Assign(const TwwDateTimeColors& other) {
    // Background is not in the list, so it keeps its own value. Each copy goes through SetColor
    // and so also reaches the owner.
    for (auto slot :
         {controls::CalendarColor::Text, controls::CalendarColor::TitleBack, controls::CalendarColor::TitleText,
          controls::CalendarColor::MonthBack, controls::CalendarColor::TrailingText})
        SetColor(slot, other.Color(slot));
}

void TwwDateTimeColors::Apply() const {
    if (!owner_) return;
    // Sends all six colours, Background included, in slot order; the enum's values are the array
    // indexes.
    for (size_t slot = 0; slot < colors_.size(); ++slot)
        owner_->SetCalendarColor(controls::CalendarColor(slot), colors_[slot]);
}
