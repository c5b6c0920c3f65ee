// The picker's drop-down calendar: opening it below or above the picker, following it, closing it.
#include "controls/edit/DateTimePicker.h"
#include "controls/edit/PopupCalendar.h"
#include "controls/edit/WwComboButton.h"
#include "controls/edit/WwWindows.h"
#include "platform/db/Field.h"
#include "platform/ui/PopupTracker.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

// The calendar is created on the first DropDown and then kept for later ones, so a null calendar_
// counts as closed.
bool TwwDBCustomDateTimePicker::IsDroppedDown() const { return calendar_ && calendar_->isVisible(); }

void TwwDBCustomDateTimePicker::DropDown() {
    // Returns without doing anything when the calendar is already open, when the editor is
    // disconnected, or when it shows only a time.
    if (IsDroppedDown() || editor_.disconnected || editor_.IsTimeOnly()) return;
    Configure();
    // A value that can't be edited never shows the calendar; the text box is made read-only
    // instead.
    if (!CanEdit()) {
        TEdit::SetReadOnly(true);
        return;
    }
    FinishTypedText();
    editor_.EndTyping();
    // The value, its emptiness and the modified flag from before opening are kept so that
    // CloseUp(false) can put all three back.
    dropDownValue_ = editor_.Value();
    dropDownEmpty_ = editor_.Empty();
    dropDownModified_ = editor_.Modified();
    editor_.CommitPartEdit();
    if (!calendar_) calendar_ = new TwwPopupCalendar(this);
    const TwwCalendarOptions& attributes = calendarAttributes_;
    calendar_->SetBorderStyle(bsSingle);
    calendar_->SetCalColors(attributes.Colors());
    calendar_->OnCalcBoldDay = OnCalcBoldDay;
    calendar_->SetOptions(attributes.Options);
    // Cleared first so that neither new bound is refused by the old other one.
    calendar_->SetMinDate(0);
    calendar_->SetMaxDate(editor_.EffectiveMaxDate());
    calendar_->SetMinDate(editor_.EffectiveMinDate());
    calendar_->Font().Assign(attributes.Font());
    calendar_->SetPopupYearOptions(attributes.PopupYearOptions);
    calendar_->SetFirstDayOfWeek(attributes.FirstDayOfWeek);
    // An empty or zero value puts the link into edit mode and marks the editor modified. Only an
    // empty text is then filled, with today clamped into the effective bounds; for example, with a
    // maximum before today the value becomes that maximum.
    if (editor_.Text().isEmpty() || editor_.Value() == 0) {
        link_.Edit();
        editor_.SetModified(true);
        if (editor_.Text().isEmpty()) {
            const TDateTime today = ::Date();
            TDateTime value = std::clamp(today, editor_.EffectiveMinDate(), editor_.EffectiveMaxDate());
            // Today's date is replaced by the current time only if clamping left it unchanged,
            // autoFillDateAndTime is set, the format shows more than the date, and generalFormat
            // is off.
            if (value == today && editor_.autoFillDateAndTime && !editor_.ShowsDateOnly() && !editor_.generalFormat)
                value = ::Now();
            editor_.SetEmpty(false);
            editor_.SetDateTime(value);
        }
    }
    // Rewrites the text from the value so that the text and the calendar show the same day.
    editor_.SetText(editor_.FormatValue(editor_.Value()));
    calendar_->SetCalendarDate(editor_.Value());
    editor_.SelectNone();
    Sync();
    ui::Fire(OnDropDown, this);
    // The hint setting is restored from savedShowHint_ by CloseUp.
    savedShowHint_ = ShowHint();
    SetShowHint(false);
    calendar_->AdjustToMinimumSize();
    const QSize minimum = calendar_->MinimumSize();
    // Each side is the configured Width or Height, or the calendar's minimum when that is larger.
    calendar_->resize(std::max(minimum.width(), attributes.Width), std::max(minimum.height(), attributes.Height));
    // Must come after the resize, because PlaceCalendar positions the calendar from its current
    // size.
    PlaceCalendar();
    calendar_->show();
    calendar_->raise();
    // The tracker's callback closes and accepts, but not while the calendar's month or year menu
    // is showing. CloseUp unregisters the calendar.
    ui::PopupTracker::Instance().Register(calendar_, this, [this] {
        if (IsDroppedDown() && !calendar_->IsPopupMenuShowing()) CloseUp(true);
    });
}

// Below the picker, or above it when the work area has no room below; along it as the calendar's Alignment
// says, or right-aligned with it when the screen ends first.
void TwwDBCustomDateTimePicker::PlaceCalendar() {
    const QSize size = calendar_->size();
    const QPoint corner = mapToGlobal(QPoint(0, 0));
    // Places the calendar just below the picker; with a frame it overlaps the picker's bottom edge
    // by one pixel.
    int top = corner.y() + height() - (hasFrame() ? 1 : 0);
    const TRect work = GetWorkArea();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // An empty work area, whose Bottom is not below its Top, falls back to the bottom of the
    // screen's geometry.
    const int workBottom = work.Bottom > work.Top ? work.Bottom : screen->geometry().bottom() + 1;
    // Flips above only when there is room there. Example: corner.y 700, height 21 with a frame,
    // calendar 180 high, work bottom 768: 720+180 > 768 and 700-180 = 520 ≥ 0, so top becomes 520.
    if (top + size.height() > workBottom && corner.y() - size.height() >= (work.Bottom > work.Top ? work.Top : 0))
        top = corner.y() - size.height();
    const int screenRight = screen->geometry().right() + 1;
    // With the one pixel added at the move, a right-aligned calendar's right edge meets the
    // picker's right edge.
    const int rightAligned = corner.x() + width() - size.width() - 1;
    // The button's width is taken to be at least 15.
    const int button = std::max(VerticalScrollBarWidth(), 15);
    const bool fitsFromLeft = corner.x() + size.width() <= screenRight;
    int left = corner.x();
    switch (calendarAttributes_.Alignment) {
        case wwdtaLeft:
            if (!fitsFromLeft) left = rightAligned;
            break;
        case wwdtaRight:
            // When it fits, wwdtaRight ends the calendar just before the button; otherwise it is
            // right-aligned. Either way left is not below 0.
            left = std::max(0, fitsFromLeft ? corner.x() + width() - button - size.width() - 1 : rightAligned);
            break;
        case wwdtaCenter:
            // Centres the calendar over the part of the picker left of the button. Example: width
            // 200, calendar 160, button 17: (200-160-17-1)/2 = 11.
            left = corner.x() + (width() - size.width() - button - 1) / 2;
            if (left + size.width() > screenRight) left = rightAligned;
            left = std::max(0, left);
            break;
    }
    // The one pixel is added for every alignment.
    calendar_->move(left + 1, top);
}

void TwwDBCustomDateTimePicker::CalendarChanged() {
    // Returns early while closed, while CloseUp runs (so hiding the calendar writes nothing back),
    // or when editing isn't allowed. Otherwise each calendar change goes to the picker at once.
    if (!IsDroppedDown() || closing_ || !CanEdit()) return;
    link_.Edit();
    editor_.SetModified(true);
    editor_.SetEmpty(false);
    SetDate(calendar_->Date());
}

void TwwDBCustomDateTimePicker::CloseUp(bool accept) {
    // Stops re-entry from anything CloseUp triggers.
    if (closing_) return;
    closing_ = true;
    // The destructor clears closing_ and unregisters the calendar from the tracker on every way
    // out of CloseUp, including an exception.
    struct Guard {
        TwwDBCustomDateTimePicker* picker;
        ~Guard() {
            picker->closing_ = false;
            if (picker->calendar_) ui::PopupTracker::Instance().Unregister(picker->calendar_);
        }
    } guard{this};
    if (IsDroppedDown()) {
        if (QWidget* grabber = QWidget::mouseGrabber(); grabber == calendar_) grabber->releaseMouse();
        // The date is read before the calendar is hidden.
        const TDateTime date = calendar_->Date();
        calendar_->hide();
        if (accept) {
            const TField* field = link_.Field();
            // Compares formatted text, so a difference the format doesn't show counts as no
            // change; a null or missing field gives empty text.
            const QString fieldText = field && !field->IsNull() ? editor_.FormatValue(field->AsDateTime()) : QString();
            if (field && editor_.FormatValue(date) != fieldText && CanModifyValue()) {
                // closing_ is false only for the duration of SetDate, so checks of it made during
                // that call see the picker as not closing.
                closing_ = false;
                SetDate(date);
                closing_ = true;
                editor_.SetModified(true);
            }
        } else {
            // Cancelling reloads the saved value. The second argument is true only when that value
            // was 0 and it was empty or the picker has a field.
            editor_.Load(dropDownValue_, dropDownValue_ == 0 && (dropDownEmpty_ || link_.Field()));
            editor_.SetEmpty(dropDownEmpty_);
            editor_.SetModified(dropDownModified_);
        }
    }
    // OnCloseUp fires on each call that passes the re-entry check, even one made while nothing was
    // dropped down.
    ui::Fire(OnCloseUp, this);
    SetShowHint(savedShowHint_);
    editor_.RefreshText();
    editor_.SelectCurrentPart();
    editor_.SelectAll();
    Sync();
    update();
}
