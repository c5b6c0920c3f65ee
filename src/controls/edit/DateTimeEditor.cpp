// The picker's value, its texts and setters, and the key-down stage that edits it part by part.
#include "controls/edit/DateTimeEditor.h"

#include "controls/edit/WwParsing.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TypedDates.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace controls {
namespace {

// Both range errors show the bound as a date only, without its time.
[[noreturn]] void RaiseAboveMaximum(TDateTime maximum) {
    throw EDateTimeError(QStringLiteral("Date exceeds maximum of %1").arg(DateToStr(maximum)));
}

[[noreturn]] void RaiseBelowMinimum(TDateTime minimum) {
    throw EDateTimeError(QStringLiteral("Date is less than minimum of %1").arg(DateToStr(minimum)));
}

// Whole days, counted toward zero as the stored number has them.
TDateTime WholeDays(TDateTime value) { return std::trunc(value); }

// The parts of these tokens take one or two digits, so a single typed digit may still wait for a
// second.
bool IsTwoDigitToken(const QString& token) {
    static const QStringList tokens{"d", "dd", "m", "mm", "h", "hh", "n", "nn", "s", "ss", "yy"};
    return tokens.contains(token);
}

// The key code a letter without a code of its own (beyond A to Z) is handed on with.
constexpr Word kOtherLetterKey = 0xE1;

bool IsDigitKey(Word key) { return key >= u'0' && key <= u'9'; }
bool IsLetterKey(Word key, QChar character) {
    return (key >= u'A' && key <= u'Z') || (key == kOtherLetterKey && character.isLetter());
}
bool IsNumpadDigit(Word key) { return key >= VK_NUMPAD0 && key <= VK_NUMPAD9; }
bool IsModifierKey(Word key) {
    return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU || key == VK_CAPITAL || key == VK_NUMLOCK;
}
// Keys that stand between the numbers and names of a typed date or time.
bool IsSeparatorKey(Word key) {
    switch (key) {
        case VK_SPACE:
        case VK_OEM_PERIOD:
        case VK_OEM_COMMA:
        case VK_OEM_MINUS:
        case VK_OEM_1:
        case VK_OEM_2:
        case VK_DECIMAL:
        case VK_DIVIDE:
        case VK_SUBTRACT: return true;
        default: return false;
    }
}
// Parts shown as names take letters, the others digits.
bool IsNamePart(const PickerPart& part) {
    switch (part.Kind()) {
        // "m" and "mm" show numbers, while three letters or more show a month name.
        case PickerPartKind::Month: return part.token.size() >= 3;
        case PickerPartKind::Weekday:
        case PickerPartKind::AmPm: return true;
        default: return false;
    }
}

}  // namespace

DateTimeEditor::DateTimeEditor(DateTimeEditorHost host) : host_(std::move(host)) {}

// --- kinds and parts

bool DateTimeEditor::IsTimeOnly() const {
    // A DateTime picker counts as time-only when its expanded format has no date part.
    return baseKind == PickerBaseKind::Time ||
           (baseKind == PickerBaseKind::DateTime && !FormatHasDatePart(ExpandedFormat()));
}

bool DateTimeEditor::ShowsDateOnly() const {
    return baseKind == PickerBaseKind::Date || (baseKind == PickerBaseKind::DateTime && !FormatHasTimePart(format));
}

// Parts are laid out afresh from the format and value_ on each call, so the count follows the
// current value.
int DateTimeEditor::CountParts() const {
    return int(LayoutParts(ExpandedFormat(), value_, IsDateTimeKind() || IsDateOnly(), IsDateTimeKind() || IsTimeOnly(),
                           *settings)
                   .size());
}

PickerPart DateTimeEditor::FindPart(int part) const {
    const auto parts = LayoutParts(ExpandedFormat(), value_, IsDateTimeKind() || IsDateOnly(),
                                   IsDateTimeKind() || IsTimeOnly(), *settings);
    // Parts are numbered from 1. Any other number gives a default part, which callers test with
    // IsValid.
    if (part < 1 || part > int(parts.size())) return {};
    return parts[size_t(part - 1)];
}

int DateTimeEditor::VisiblePartCount() const {
    const int count = CountParts();
    if (!generalFormat) return count;
    // With a general format the text can stop before the later parts. Parts ending at 2, 5, 10 and
    // 13 over a 10-character text give 3.
    for (int n = 1; n <= count; ++n) {
        const PickerPart part = FindPart(n);
        if (part.start + part.length >= text_.size()) return n;
    }
    return count;
}

bool DateTimeEditor::AllPartsShown() const {
    if (!generalFormat) return true;
    const PickerPart last = FindPart(CountParts());
    return text_.size() >= last.start + last.length;
}

// --- selection and text

void DateTimeEditor::SelectAll() {
    selStart_ = 0;
    selLength_ = int(text_.size());
}

void DateTimeEditor::SelectNone() { selLength_ = 0; }

void DateTimeEditor::SetTextAndSelection(const QString& text, int selStart, int selLength) {
    text_ = text;
    selStart_ = selStart;
    selLength_ = selLength;
}

void DateTimeEditor::SetText(const QString& text) {
    text_ = text;
    // The selection is clamped into the new text. selStart_ is clamped first, so the length cannot
    // go below zero.
    selStart_ = std::min<int>(selStart_, int(text_.size()));
    selLength_ = std::min<int>(selLength_, int(text_.size()) - selStart_);
    if (text_.isEmpty()) caretVisible_ = true;
}

QString DateTimeEditor::FormatValue(TDateTime value) const {
    if (disconnected) return {};
    // A date picker shows day zero as empty text.
    if (!IsTimeOnly() && WholeDays(value) == 0) return {};
    // The long date format replaces the usual one when the time is exactly midnight.
    if (longDateAtMidnight && TimeOf(value) == 0) return FormatDateTime(settings->LongDateFormat, value, *settings);
    return FormatDateTime(format, value, *settings);
}

QString DateTimeEditor::DisplayText(TDateTime value) const {
    if (disconnected) return {};
    // A null bound field shows empty unless the drop-down is open. An unbound zero shows empty
    // only while empty_ is set.
    if (bound && FieldIsNull() && !DroppedDown()) return {};
    if (!bound && value == 0 && empty_) return {};
    return FormatValue(value);
}

void DateTimeEditor::RefreshText() {
    // Once modified, the value is formatted directly, without DisplayText's rules for empty
    // fields.
    if (modified_) SetText(FormatValue(value_));
    else if (bound || (!disconnected && value_ != 0)) SetText(DisplayText(value_));
    else SetText({});
}

void DateTimeEditor::SelectCurrentPart() {
    // A picker that cannot be edited selects the whole text; an open drop-down selects nothing.
    if (!canEdit) return SelectAll();
    if (DroppedDown()) return SelectNone();
    const PickerPart part = FindPart(part_);
    // Clamping keeps a part that lies beyond a short text from selecting past its end.
    selStart_ = std::min<int>(part.start, int(text_.size()));
    selLength_ = std::min<int>(part.length, int(text_.size()) - selStart_);
    caretVisible_ = text_.isEmpty();
}

// --- values

void DateTimeEditor::Load(TDateTime value, bool null) {
    // A null field loads as zero.
    const TDateTime loaded = null ? 0 : value;
    // The same value loaded again (the dataset entering edit mode under a key) keeps what is being typed.
    if (loaded == value_ && freeText_) return;
    // A different value drops any free text and typing run. pending_ and preview_ are cleared in
    // either case, so half-typed digits are discarded.
    if (loaded != value_) {
        freeText_ = false;
        EndTyping();
    }
    value_ = loaded;
    pending_ = false;
    preview_ = 0;
    SetText(null ? QString() : DisplayText(value_));
    if (null) caretVisible_ = true;
}

void DateTimeEditor::Clear() {
    freeText_ = false;
    value_ = 0;
    pending_ = false;
    preview_ = 0;
    empty_ = true;
    SetText({});
    part_ = 1;
    caretVisible_ = true;
}

TDateTime DateTimeEditor::EffectiveMinDate() const {
    // Without a bound, the range runs from 31 Dec 1899 to 31 Dec 9999. A bound's time of day is
    // dropped.
    return minDate != 0 ? WholeDays(minDate) : EncodeDate(1899, 12, 31);
}
TDateTime DateTimeEditor::EffectiveMaxDate() const {
    return maxDate != 0 ? WholeDays(maxDate) : EncodeDate(9999, 12, 31);
}

void DateTimeEditor::SetDateTime(TDateTime value) {
    // The same non-zero value is not set again.
    if ((bound || value != 0) && value == value_ && value_ != 0) return;
    if (!bound && value == 0) empty_ = false;
    // Zero clears a date picker's text without a bounds check, while a time-only picker goes on to
    // show midnight.
    if (value == 0) {
        value_ = 0;
        if (!IsTimeOnly()) {
            SetText({});
            return;
        }
    }
    bool aboveMaximum = false, belowMinimum = false;
    // Bounds are checked for values with a date, or for any non-zero value in a date picker,
    // unless the bound field is null. The maximum compares whole days, so any time on the last day
    // passes. The minimum compares the whole value with the first day's midnight.
    if (value != 0 && (WholeDays(value) != 0 || !IsTimeOnly()) && (!bound || !FieldIsNull())) {
        aboveMaximum = maxDate != 0 && WholeDays(value) > WholeDays(maxDate);
        belowMinimum = !aboveMaximum && minDate != 0 && value < WholeDays(minDate);
    }
    // The value is stored and shown before either error is thrown; SetDate catches the error to
    // roll back.
    value_ = value;
    const QString text = FormatValue(value);
    if (text != text_) SetText(text);
    SelectCurrentPart();
    if (aboveMaximum) RaiseAboveMaximum(maxDate);
    if (belowMinimum) RaiseBelowMinimum(minDate);
}

TDateTime DateTimeEditor::Date() {
    // Pending digits are committed first, so the getter sees what was typed.
    CommitPartEdit();
    return IsTimeOnly() ? 0 : WholeDays(value_);
}

// Replaces the day and keeps the time of day: a value of 45000.75 set to 45010 gives 45010.75.
void DateTimeEditor::SetDate(TDateTime value) {
    if (IsTimeOnly()) return;
    if (!bound && value == 0) {
        empty_ = false;
        value_ = 0;
        SetText({});
        return;
    }
    // The same day changes nothing, whatever time the argument carries.
    if (WholeDays(value) == WholeDays(value_)) return;
    const TDateTime old = value_;
    const QString oldText = text_;
    // Days count toward zero and the time is kept as a positive fraction, so a negative day adds
    // the time away from zero. Days -2 with time 0.5 give -2.5, which WholeDays splits back into
    // -2 and 0.5.
    const TDateTime time = std::fabs(value_ - WholeDays(value_));
    const TDateTime days = WholeDays(value);
    const TDateTime next = days < 0 ? days - time : days + time;
    // Day zero with no time is an empty value.
    if (next == 0) return Clear();
    // Clearing the date keeps the time of day, which is no date to check against the bounds.
    if (days == 0) {
        value_ = next;
        SetText(FormatValue(next));
        return;
    }
    // These checks run before SetDateTime, so a date out of range raises with nothing changed. The
    // catch covers SetDateTime's own errors and restores the old value and text.
    if (maxDate != 0 && days > WholeDays(maxDate)) RaiseAboveMaximum(maxDate);
    if (minDate != 0 && next < WholeDays(minDate)) RaiseBelowMinimum(minDate);
    try {
        SetDateTime(next);
    } catch (...) {
        value_ = old;
        SetText(oldText);
        throw;
    }
}

TDateTime DateTimeEditor::Time() {
    CommitPartEdit();
    // The time is the positive fraction, for negative days too; a date-only picker gives 0.
    return IsDateOnly() ? 0 : std::fabs(value_ - WholeDays(value_));
}

void DateTimeEditor::SetTime(TDateTime value) {
    // Replaces the time of day and keeps the date, combining the two as SetDate does.
    if (IsDateOnly()) return;
    const TDateTime time = std::fabs(value - WholeDays(value));
    if (!bound && value == 0) {
        empty_ = false;
        value_ = 0;
        SetText(IsTimeOnly() ? FormatValue(0) : QString());
        return;
    }
    // A time that SameTime finds equal changes nothing.
    if (SameTime(std::fabs(value_ - WholeDays(value_)), time)) return;
    const TDateTime days = WholeDays(value_);
    const TDateTime next = days < 0 ? days - time : days + time;
    SetDateTime(next);
    if (next == 0 && IsTimeOnly()) SetText(FormatValue(0));
}

void DateTimeEditor::SetMinDate(TDateTime value) {
    // The new minimum is not stored when this raises, and a zero minimum never raises.
    if (maxDate != 0 && WholeDays(maxDate) < WholeDays(value)) RaiseAboveMaximum(maxDate);
    minDate = value;
}

void DateTimeEditor::SetMaxDate(TDateTime value) {
    // Zero means no maximum and is always taken.
    if (value != 0 && minDate != 0 && WholeDays(value) < WholeDays(minDate)) RaiseBelowMinimum(minDate);
    maxDate = value;
}

// --- helpers

DateTimeEditor::Parts DateTimeEditor::Decode(TDateTime value) const {
    Parts p{};
    DecodeDateTime(value, p.year, p.month, p.day, p.hour, p.minute, p.second, p.msec);
    return p;
}

bool DateTimeEditor::HoldsNoValue() const {
    const TDateTime time = std::fabs(value_ - WholeDays(value_));
    // A date picker with day zero holds no value even with a time; a time-only picker holds none
    // at midnight.
    return value_ == 0 || (!IsTimeOnly() && WholeDays(value_) == 0) || (IsTimeOnly() && time == 0);
}

bool DateTimeEditor::IsEditKey(Word key) const {
    // Together with the four named keys, this decides whether a key on an empty picker first gets
    // it a starting value in KeyDown.
    return key == VK_BACK || key == VK_SPACE || key == VK_RIGHT || key == VK_DELETE || (key >= 0x30 && key <= 0x6F) ||
           key > 0x91;
}

void DateTimeEditor::Beep() const {
    if (host_.beep) host_.beep();
}
void DateTimeEditor::EditDataSet() const {
    if (host_.edit) host_.edit();
}
bool DateTimeEditor::FieldIsNull() const { return host_.fieldIsNull && host_.fieldIsNull(); }
bool DateTimeEditor::DroppedDown() const { return host_.droppedDown && host_.droppedDown(); }

int DateTimeEditor::WindowedYear(int year) const {
    // Puts a two-digit year in the hundred years from epoch on. With epoch 1950, 75 gives 1975,
    // while 49 gives 1949, which is below 1950, so 2049.
    int result = year + epoch / 100 * 100;
    if (result < epoch) result += 100;
    return result;
}

bool DateTimeEditor::WithinBounds(int year, int month, int day) const {
    TDateTime date;
    // A date that does not exist counts as out of bounds.
    if (!TryEncodeDate(year, month, day, date)) return false;
    return date >= EffectiveMinDate() && date <= EffectiveMaxDate();
}

// Whether the first token of kind a stands before the first of kind b in the format.
bool DateTimeEditor::DayBefore(QChar a, QChar b) const {
    // index counts literal tokens too, since only the order of the two indexes matters.
    qsizetype first = -1, second = -1, index = 0;
    for (const FormatToken& token : ReadFormatTokens(ExpandedFormat())) {
        if (token.isPart) {
            const QChar c = token.text[0];
            // Day tokens longer than two letters show weekday names and do not count as the day
            // for a.
            const bool isA = c == a && (a != u'd' || token.text.size() <= 2);
            if (isA && first < 0) first = index;
            if (c == b && second < 0) second = index;
        }
        ++index;
    }
    return first >= 0 && second >= 0 && first < second;
}

void DateTimeEditor::GetWeekBounds(TDateTime date, TDateTime& first, TDateTime& last) const {
    const TwwCalDayOfWeek day = host_.firstDayOfWeek ? host_.firstDayOfWeek() : wwdowLocaleDefault;
    const int firstDay = day == wwdowLocaleDefault ? settings->FirstDayOfWeek : int(day);
    // Counts the days back to the week's first day; the +7 keeps the dividend positive.
    // DayOfTheWeek 3 with first day 0 gives an offset of 2.
    const int offset = (DayOfTheWeek(date) - 1 - firstDay + 7) % 7;
    first = WholeDays(date) - offset;
    last = first + 6;
}

int DateTimeEditor::AdjustHourForAmPm(int currentHour, int typedHour) const {
    // An hour past 12 is on the 24-hour clock whatever the picker shows.
    if (!FormatHasAmPm(ExpandedFormat()) || typedHour > 12) return typedHour;
    // Typed hours keep the current half of the day. 12 typed in the morning means 0, 3 typed with
    // 15 current means 15, and 12 typed with 15 current stays 12.
    if (typedHour == 12 && currentHour < 12) return 0;
    if (typedHour < 12 && currentHour >= 12) return typedHour + 12;
    return typedHour;
}

// --- storing parts

void DateTimeEditor::SetFromParts(int year, int month, int day, int hour, int minute, int second, int msec) {
    // A time-only picker keeps its date by going through SetTime; an impossible time changes
    // nothing.
    if (IsTimeOnly()) {
        TDateTime time;
        if (TryEncodeTime(hour, minute, second, msec, time)) SetTime(time);
        return;
    }
    TDateTime date;
    // The day is clamped to the month's length, so 31 in February becomes 28 or 29. An impossible
    // date, or one out of bounds, only redraws the text.
    if (!TryEncodeDate(year, month, std::min(day, DaysInAMonth(year, month)), date)) return RefreshText();
    TDateTime time = 0;
    TryEncodeTime(hour, minute, second, msec, time);
    // A negative date takes the time away from zero, as SetDate does.
    const TDateTime value = date < 0 ? date - time : date + time;
    if (date < EffectiveMinDate() || date > EffectiveMaxDate()) return RefreshText();
    SetDateTime(value);
}

void DateTimeEditor::SetPartNumber(int number, Parts& p, const PickerPart& part) const {
    switch (part.Kind()) {
        case PickerPartKind::Day:
            // Zero leaves the day, the month and a four-digit year as they were; a two-digit year
            // of 0 is windowed like any other.
            if (number != 0) p.day = number;
            break;
        case PickerPartKind::Month:
            if (number != 0) p.month = number;
            break;
        case PickerPartKind::Year:
            if (part.token == u"yyyy") {
                if (number != 0) p.year = number;
            } else {
                p.year = WindowedYear(number);
            }
            break;
        case PickerPartKind::Hour: p.hour = AdjustHourForAmPm(p.hour, number); break;
        case PickerPartKind::Minute: p.minute = number; break;
        case PickerPartKind::Second: p.second = number; break;
        default: break;
    }
}

void DateTimeEditor::CommitPartEdit() {
    // Turns digits still waiting in the current part into its value, when the caret leaves the
    // part or the value is read.
    if (DroppedDown() || !pending_) return;
    pending_ = false;
    preview_ = 0;
    const PickerPart part = FindPart(part_);
    if (!part.IsValid()) return;
    // The digits typed are those before the caret in the part, clamped to the text.
    const int typed = std::clamp(selStart_ - part.start, 0, int(text_.size()) - part.start);
    const QString digits = text_.mid(part.start, typed);
    Parts p = Decode(value_);
    if (part.token == u"yyyy") {
        const int number = digits.toInt();
        // Three digits are taken as the year itself, so "202" gives 202. Fewer digits are
        // windowed: with epoch 1950, "7" gives 2007.
        p.year = typed == 3 ? number : WindowedYear(number);
    } else if (IsTwoDigitToken(part.token) && !digits.isEmpty()) {
        // Only one digit can wait in a two-digit part, since a second digit completes it.
        SetPartNumber(digits[0].digitValue(), p, part);
    }
    StoreParts(p);
    RefreshText();
    SelectCurrentPart();
    modified_ = true;
}

// --- the key-down stage

void DateTimeEditor::KeyDown(Word& key, TShiftState shift, QChar character) {
    // A modifier key alone changes nothing, not even the typing run.
    if (IsModifierKey(key)) return;
    const bool alt = shift.Contains(ssAlt);
    if (disconnected) return;
    // In free text the editor handles the keys itself; with Alt, Ctrl or the drop-down open, keys
    // pass on untouched.
    if (freeText_) {
        if (canEdit && !alt && !shift.Contains(ssCtrl) && !DroppedDown()) FreeTextKeyDown(key);
        return;
    }
    // afterCompleted_ and namePrefix_ concern only the key right after the one that set them. They
    // are read and cleared here, and the letter branch below puts the prefix back.
    const bool afterCompleted = std::exchange(afterCompleted_, false);
    const QString namePrefix = std::exchange(namePrefix_, {});
    // Backspace acts as Left unless the whole text is selected.
    if (key == VK_BACK && !WholeTextSelected()) key = VK_LEFT;
    // A required picker refuses Backspace and Delete, except when they would remove the time part
    // of a general-format value with all its parts shown.
    if (required && (key == VK_BACK || key == VK_DELETE)) {
        const bool removesTime =
            generalFormat && AllPartsShown() && !WholeTextSelected() && FindPart(part_).IsTimePart();
        if (!removesTime) {
            key = 0;
            return;
        }
    }
    if (shift.Contains(ssShift) && key == VK_RIGHT && part_ == 1) {
        SelectAll();
        key = 0;
        return;
    }
    if (!canEdit) {
        key = 0;
        return;
    }
    // Ctrl keys, and keys while the drop-down is open, go on to the host unchanged.
    if (shift.Contains(ssCtrl) || DroppedDown()) return;

    const bool digitKey = IsDigitKey(key) || IsNumpadDigit(key);
    const bool letterKey = IsLetterKey(key, character);
    const bool separatorKey = IsSeparatorKey(key);
    // A run starts on empty or fully selected text, or on one selected part (onePart). Keys other
    // than digits, letters and separators end the run, and Alt always does.
    if ((digitKey || letterKey) && !alt && (text_.isEmpty() || WholeTextSelected())) StartTyping(false);
    else if ((digitKey || letterKey) && !alt && !typing_ && PartSelected()) StartTyping(true);
    else if (alt || !(digitKey || letterKey || separatorKey)) EndTyping();
    // Keys typed on after a separator ended the part they began in (or past the last part), a letter after its
    // digits moved on to the next part, or digits run on after one digit made a whole day or month, were meant
    // as a whole date or time: they are read as text, not spread over the parts in the order the picker shows.
    if (typing_ && !alt && (digitKey || letterKey) &&
        ((partRun_ && (runPartDone_ || (letterKey && runAdvanced_))) ||
         (digitKey && afterCompleted && afterOneDigitDatePart_))) {
        // SwitchToFreeText puts back the value from the run's start and makes the run's characters
        // the text. The key is dropped here; its character comes to KeyPress, which adds it to
        // both the run and the text.
        SwitchToFreeText();
        key = 0;
        return;
    }

    if (IsEditKey(key) && !alt) {
        // An edit key on an empty picker first fills in a starting value; on a fully selected text
        // it goes to the first part.
        if (text_.isEmpty() && HoldsNoValue()) StartValue(digitKey);
        else if (WholeTextSelected() && !text_.isEmpty()) {
            part_ = 1;
            SelectCurrentPart();
        }
    }
    if (alt) return;

    // A separator ends a part only after something was typed. Otherwise minus still steps the part
    // down, Space still moves right, and the other separators reach the host.
    if (separatorKey && (pending_ || afterCompleted || typedInRun_ || !namePrefix.isEmpty())) {
        // A separator after typed keys ends the part they went into. When the digits since the last
        // separator filled more than one part, they were meant as one number ("2027-"): read them as text.
        if (typing_ && groupFirstPart_ != 0 && groupFirstPart_ != groupLastPart_) {
            // In a day, month, year picker, "2027-" puts 20 in the day, 2 in the month (complete
            // at once) and 7 in the year. The group then spans three parts.
            SwitchToFreeText();
            key = 0;
            return;
        }
        groupFirstPart_ = 0;
        if (partRun_) runPartDone_ = true;
        // After "5/", the day 5 was already complete and the part had moved on, so the slash is
        // swallowed and does not skip the month.
        if (afterCompleted) {  // the part typed complete has moved on by itself
            key = 0;
            return;
        }
        key = VK_RIGHT;
    } else if (key == VK_OEM_PLUS || key == VK_ADD) {
        // Outside the separator case above, plus and minus step the part.
        key = VK_UP;
    } else if (key == VK_OEM_MINUS || key == VK_SUBTRACT) {
        key = VK_DOWN;
    } else if (IsNumpadDigit(key)) {
        key = Word(u'0' + (key - VK_NUMPAD0));
    }

    // These keys keep a pending digit, while other keys drop it; Delete on a pending digit is
    // swallowed.
    const bool keepsPending =
        key == VK_DELETE || key == VK_BACK || key == VK_UP || key == VK_DOWN || key == VK_HOME || key == VK_END;
    if (keepsPending || letterKey || IsDigitKey(key)) empty_ = false;
    if (shift.Contains(ssShift) && (key == VK_HOME || key == VK_END)) {
        SelectAll();
        key = 0;
        return;
    }
    if (key == VK_DELETE && pending_) {
        key = 0;
        return;
    }
    const PickerPart part = FindPart(part_);
    // Keys typed over the whole text that the current part cannot take are read as text.
    if (typing_ && part.IsValid() && ((letterKey && !IsNamePart(part)) || (IsDigitKey(key) && IsNamePart(part)))) {
        SwitchToFreeText();
        key = 0;
        return;
    }
    const bool savedPending = pending_;
    if (!keepsPending) pending_ = false;
    // Stepping, Home or End on an empty date picker starts from today.
    if (!IsTimeOnly() && value_ == 0 && (key == VK_HOME || key == VK_END || key == VK_UP || key == VK_DOWN))
        value_ = ::Date();
    Parts p = Decode(value_);
    // The host puts the dataset into edit before the value changes.
    EditDataSet();

    if (key == VK_LEFT || key == VK_RIGHT || key == VK_SPACE) {
        // pending_ is restored first, so CommitPartEdit still finds the waiting digits.
        pending_ = savedPending;
        if (key == VK_LEFT) {
            CommitPartEdit();
            // Left stops at the first part.
            part_ = std::clamp(part_ - 1, 1, std::max(1, VisiblePartCount()));
        } else if (part_ < CountParts()) {
            CommitPartEdit();
            // When the next part is not yet shown in a general format, the value is filled out so
            // more parts appear. It takes its date with the current time of day, or today at
            // midnight when the date was zero.
            if (generalFormat && part_ + 1 > VisiblePartCount()) {
                const TDateTime date = WholeDays(value_);
                const TDateTime time = date != 0 ? std::fabs(::Now() - WholeDays(::Now())) : 0;
                const Parts filled = Decode((date != 0 ? date : ::Date()) + time);
                StoreParts(filled);
                RefreshText();
            }
            // The part advances, but not past the last part shown.
            part_ = std::min(part_ + 1, VisiblePartCount());
        } else {
            // Right on the last part only commits.
            CommitPartEdit();
        }
        SelectCurrentPart();
        key = 0;
        return;
    }
    // F2 reselects the current part.
    if (key == VK_F2) {
        SelectCurrentPart();
        key = 0;
        return;
    }
    // A key with no part to act on goes to the host with pending_ as it was.
    if (!part.IsValid()) {
        pending_ = savedPending;
        return;
    }

    bool stored = false;
    bool accepted = true;
    switch (key) {
        case VK_BACK:
        case VK_DELETE: DeleteValue(part); break;
        case VK_UP:
        case VK_DOWN: StepUpDown(key == VK_UP, p, part); break;
        case VK_HOME:
        case VK_END: HomeEnd(key == VK_HOME, p, part); break;
        default:
            if (IsDigitKey(key)) {
                if (typing_) {
                    if (groupFirstPart_ == 0) groupFirstPart_ = part_;
                    groupLastPart_ = part_;
                    typedInRun_ = true;
                }
                // A first digit is one not typed right after another digit in this part.
                const bool firstDigit = !(selLength_ == 0 && selStart_ > part.start);
                afterOneDigitDatePart_ =
                    firstDigit && (part.Kind() == PickerPartKind::Day || part.Kind() == PickerPartKind::Month);
                accepted = TypeDigit(key - u'0', p, part, stored);
                // A digit that waits for a second one is shown but not stored; pending_ stays set
                // from ShowPendingDigits.
                if (accepted && !stored) {
                    key = 0;
                    return;
                }
            } else if (letterKey) {
                groupFirstPart_ = 0;
                if (typing_) typedInRun_ = true;
                namePrefix_ = namePrefix;
                // Key codes A to Z stand for the upper-case letter; other letters come as their
                // character.
                accepted = TypeNameLetter(key <= u'Z' ? QChar(key) : character, p, part);
            } else {
                pending_ = savedPending;
                return;
            }
    }
    // A refused key (TypeDigit has already beeped) is swallowed and the pending state restored.
    if (!accepted) {
        pending_ = savedPending;
        key = 0;
        return;
    }
    // DeleteValue has already set the text itself. Other keys store the changed parts and redraw.
    if (key != VK_BACK && key != VK_DELETE) {
        pending_ = false;
        StoreParts(p);
        RefreshText();
        if (IsDigitKey(key)) {
            afterCompleted_ = true;
            // Digits go on into the next part; past the last one they are more than the picker shows.
            if (part_ < VisiblePartCount()) {
                ++part_;
                // runAdvanced_ lets a following letter in a one-part run switch to free text.
                runAdvanced_ = partRun_;
            } else if (partRun_) {
                runPartDone_ = true;
            }
        }
        SelectCurrentPart();
    }
    preview_ = 0;
    modified_ = true;
    key = 0;
}

// A letter on a name part; the letters typed in a row on it spell the beginning of the name.
bool DateTimeEditor::TypeNameLetter(QChar letter, Parts& p, const PickerPart& part) {
    const auto type = [&](const QString& typed) {
        switch (part.Kind()) {
            case PickerPartKind::Month: return part.token.size() >= 3 && TypeMonthLetter(typed, p, part);
            case PickerPartKind::Weekday: return TypeWeekdayLetter(typed, p, part);
            case PickerPartKind::AmPm: return TypeAmPmLetter(typed.back(), p, part);
            default: return false;
        }
    };
    // The prefix is tried first with the new letter, for example "Ju" after "J". If nothing
    // matches, the letter alone starts a new prefix.
    const QString typed = namePrefix_ + letter;
    namePrefix_.clear();
    if (typed.size() > 1 && type(typed)) {
        namePrefix_ = typed;
        return true;
    }
    if (!type(QString(letter))) return false;
    namePrefix_ = QString(letter);
    return true;
}

void DateTimeEditor::KeyPress(QChar character, bool keyDownSeen) {
    if (!IsPrintableChar(character) || disconnected || !canEdit || DroppedDown()) return;
    // A letter whose key-down was not seen goes through KeyDown under kOtherLetterKey, so name
    // parts still receive it.
    if (!keyDownSeen && !freeText_ && character.isLetter()) {
        Word key = kOtherLetterKey;
        KeyDown(key, {}, character);
    }
    if (typing_) run_ += character;
    if (!freeText_) return;
    // Free text inserts the character at the caret, replacing any selection.
    text_ = text_.left(selStart_) + character + text_.mid(selStart_ + selLength_);
    ++selStart_;
    selLength_ = 0;
}

// --- text typed freely

bool DateTimeEditor::PartSelected() const {
    const PickerPart part = FindPart(part_);
    // True only when exactly the current part is selected and no digit waits in it.
    return part.IsValid() && !pending_ && selLength_ > 0 && selStart_ == part.start && selLength_ == part.length;
}

void DateTimeEditor::StartTyping(bool onePart) {
    typing_ = true;
    partRun_ = onePart;
    runPartDone_ = false;
    runAdvanced_ = false;
    typedInRun_ = false;
    run_.clear();
    // The value and empty flag at the run's start are kept, so SwitchToFreeText can undo what the
    // run did to the parts.
    runValue_ = value_;
    runEmpty_ = empty_;
    groupFirstPart_ = groupLastPart_ = 0;
    namePrefix_.clear();
}

void DateTimeEditor::EndTyping() {
    typing_ = false;
    partRun_ = false;
    runPartDone_ = false;
    runAdvanced_ = false;
    typedInRun_ = false;
    run_.clear();
    groupFirstPart_ = groupLastPart_ = 0;
    afterCompleted_ = false;
    namePrefix_.clear();
}

void DateTimeEditor::SwitchToFreeText() {
    // From here on keys go to FreeTextKeyDown and characters into the text, until FinishFreeText
    // or CancelFreeText.
    freeText_ = true;
    value_ = runValue_;
    empty_ = runEmpty_;
    pending_ = false;
    preview_ = 0;
    text_ = run_;
    selStart_ = int(text_.size());
    selLength_ = 0;
    caretVisible_ = true;
    modified_ = true;
}

void DateTimeEditor::FreeTextKeyDown(Word& key) {
    const int size = int(text_.size());
    switch (key) {
        case VK_BACK:
        case VK_DELETE: {
            // With no selection, Backspace removes the character before the caret and Delete the
            // one after; at either end the count is 0.
            int from = selStart_, count = selLength_;
            if (count == 0) {
                if (key == VK_BACK) from = std::max(0, selStart_ - 1);
                count = key == VK_BACK ? selStart_ - from : std::min(1, size - selStart_);
            }
            text_.remove(from, count);
            selStart_ = from;
            break;
        }
        // Left with a selection collapses it to its start, and Right jumps past it.
        case VK_LEFT: selStart_ = std::max(0, selStart_ - (selLength_ > 0 ? 0 : 1)); break;
        case VK_RIGHT: selStart_ = std::min(size, selStart_ + std::max(selLength_, 1)); break;
        case VK_HOME: selStart_ = 0; break;
        case VK_END: selStart_ = size; break;
        // Leaving keys and Esc go on to the picker and the form.
        case VK_RETURN:
        case VK_ESCAPE:
        case VK_TAB: return;
        default:
            // Function keys pass on; any other key is swallowed here.
            if (key >= VK_F1 && key <= VK_F24) return;
            // Characters arrive at the character stage.
            break;
    }
    selLength_ = 0;
    key = 0;
}

// The value the text typed freely stands for: what was typed replaces its half of the value, the other half
// stays. Empty when the text is no date or time of the picker's kind.
std::optional<TDateTime> DateTimeEditor::ReadFreeText() const {
    const QString text = text_.trimmed();
    bool hasDate = false, hasTime = false;
    TDateTime typed = 0;
    if (IsTimeOnly()) hasTime = rtl::TryReadTypedTime(text, typed, *settings);
    else if (ShowsDateOnly()) hasDate = rtl::TryReadTypedDate(text, typed, *settings, epoch, value_);
    else rtl::TryReadTypedDateTime(text, typed, hasDate, hasTime, *settings, epoch, value_);
    if (!hasDate && !hasTime) return std::nullopt;
    // In a date and time picker holding 10 March 14:30, "12 Apr" reads only a date and gives 12
    // April 14:30.
    const TDateTime days = hasDate ? WholeDays(typed) : WholeDays(value_);
    const TDateTime time = hasTime ? std::fabs(typed - WholeDays(typed)) : std::fabs(value_ - WholeDays(value_));
    // A date picker refuses day zero.
    if (!IsTimeOnly() && days == 0) return std::nullopt;
    return days < 0 ? days - time : days + time;
}

// True outside free text, for empty text, and for text that ReadFreeText can read.
bool DateTimeEditor::FreeTextReads() const { return !freeText_ || text_.trimmed().isEmpty() || ReadFreeText(); }

void DateTimeEditor::FinishFreeText() {
    if (!freeText_) return;
    const QString text = text_.trimmed();
    // Empty text goes back to the value as it was.
    if (text.isEmpty()) return CancelFreeText();
    const std::optional<TDateTime> read = ReadFreeText();
    // The error leaves free text active, so the text can still be corrected.
    if (!read) {
        const char* error = IsTimeOnly()      ? "'%1' is not a valid time"
                            : ShowsDateOnly() ? "'%1' is not a valid date"
                                              : "'%1' is not a valid date and time";
        throw EConvertError(QString::fromLatin1(error).arg(text));
    }
    const TDateTime value = *read;
    // The bounds are checked before any state changes.
    if (!IsTimeOnly() && maxDate != 0 && WholeDays(value) > WholeDays(maxDate)) RaiseAboveMaximum(maxDate);
    if (!IsTimeOnly() && minDate != 0 && value < WholeDays(minDate)) RaiseBelowMinimum(minDate);
    freeText_ = false;
    EndTyping();
    empty_ = false;
    modified_ = true;
    // A time-only value is set directly, bypassing SetDateTime's rules for zero and equal values.
    if (IsTimeOnly()) {
        value_ = value;
        SetText(FormatValue(value_));
    } else {
        SetDateTime(value);
    }
    // The typed text is replaced by the value formatted as the picker shows it.
    RefreshText();
    part_ = 1;
    SelectCurrentPart();
}

void DateTimeEditor::CancelFreeText() {
    if (!freeText_) return;
    freeText_ = false;
    EndTyping();
    // The typed text is dropped and the value is shown again.
    RefreshText();
    part_ = 1;
    SelectCurrentPart();
}

TDateTime DateTimeEditor::ShownDate() const {
    if (IsTimeOnly()) return 0;
    // While a digit waits, the date it would make is shown.
    return WholeDays(pending_ && preview_ != 0 ? preview_ : value_);
}

TDateTime DateTimeEditor::ShownTime() const {
    if (IsDateOnly()) return 0;
    return std::fabs(value_ - WholeDays(value_));
}

void DateTimeEditor::StartValue(bool digitKey) {
    EditDataSet();
    if (IsTimeOnly()) {
        // In a time-only picker a digit starts from midnight, so typed hours count from 0; other
        // keys start from the current time.
        value_ = WholeDays(value_) + (digitKey ? 0 : std::fabs(::Now() - WholeDays(::Now())));
    } else {
        const TDateTime today = ::Date();
        TDateTime date;
        // Today is moved into the bounds. autoFillDateAndTime takes today, or the current date and
        // time unless the format is date-only or general. Otherwise, a format without a day starts
        // at the first of the month.
        if (minDate != 0 && today < WholeDays(minDate)) date = WholeDays(minDate);
        else if (maxDate != 0 && today > WholeDays(maxDate)) date = WholeDays(maxDate);
        else if (autoFillDateAndTime) date = ShowsDateOnly() || generalFormat ? today : ::Now();
        else date = ExpandedFormat().contains(u'd') ? today : StartOfTheMonth(today);
        // A date without a time takes on the old value's time of day.
        if (date == WholeDays(date)) date += std::fabs(value_ - WholeDays(value_));
        value_ = date;
    }
    empty_ = false;
    SetText(FormatValue(value_));
    modified_ = true;
    part_ = 1;
    SelectCurrentPart();
}

void DateTimeEditor::DeleteValue(const PickerPart& part) {
    caretVisible_ = true;
    pending_ = false;
    // A DateTime picker that shows only the time keeps its date and empties the text.
    if (IsTimeOnly() && IsDateTimeKind()) {
        value_ = WholeDays(value_);
        empty_ = true;
        SetText({});
    } else if (ShowsDateOnly()) {
        const TDateTime time = std::fabs(value_ - WholeDays(value_));
        // A bound date picker keeps a non-zero time under day zero; otherwise the picker clears.
        if (!bound || time == 0) {
            Clear();
        } else {
            value_ = time;
            empty_ = true;
            SetText({});
        }
    } else if (generalFormat && AllPartsShown() && part.IsTimePart()) {
        // Removing the time part of a general-format value keeps the date and moves to the last
        // part shown.
        value_ = WholeDays(value_);
        SetText(FormatValue(value_));
        part_ = VisiblePartCount();
        SelectCurrentPart();
        return;
    } else {
        Clear();
    }
    part_ = 1;
    SelectNone();
}

void DateTimeEditor::StepUpDown(bool up, Parts& p, const PickerPart& part) {
    const int step = up ? 1 : -1;
    switch (part.Kind()) {
        // AM/PM toggles the half of the day.
        case PickerPartKind::AmPm: p.hour = p.hour < 12 ? p.hour + 12 : p.hour - 12; break;
        case PickerPartKind::Day:
        case PickerPartKind::Weekday:
        case PickerPartKind::Month:
        case PickerPartKind::Year: StepDatePart(part.token, step, true, p); break;
        case PickerPartKind::Hour: p.hour = (p.hour + step + 24) % 24; break;
        case PickerPartKind::Minute: {
            // Minutes step by minutesInterval. With interval 5 and roundMinutes, 7 goes up to 12
            // and is rounded to 10, and goes down to 5 without a further step; 0 goes down to 55.
            const int interval = std::max(1, minutesInterval);
            if (up) {
                p.minute = (p.minute + interval) % 60;
                if (roundMinutes) p.minute -= p.minute % interval;
            } else if (roundMinutes && p.minute % interval != 0) {
                p.minute -= p.minute % interval;
            } else {
                p.minute = ((p.minute - interval) % 60 + 60) % 60;
            }
            break;
        }
        case PickerPartKind::Second: p.second = (p.second + step + 60) % 60; break;
    }
}

void DateTimeEditor::HomeEnd(bool home, Parts& p, const PickerPart& part) {
    // Home and End go to the start or end of the part's range, held inside the bounds.
    const Parts lo = Decode(EffectiveMinDate());
    const Parts hi = Decode(EffectiveMaxDate());
    const auto setDate = [&p](TDateTime date) { DecodeDate(date, p.year, p.month, p.day); };
    switch (part.Kind()) {
        case PickerPartKind::AmPm:
            if (home && p.hour >= 12) p.hour -= 12;
            if (!home && p.hour < 12) p.hour += 12;
            break;
        case PickerPartKind::Day:
            if (home) p.day = p.year == lo.year && p.month == lo.month ? lo.day : 1;
            else p.day = p.year == hi.year && p.month == hi.month ? hi.day : DaysInAMonth(p.year, p.month);
            break;
        case PickerPartKind::Weekday: {
            TDateTime first, last;
            GetWeekBounds(EncodeDate(p.year, p.month, p.day), first, last);
            setDate(home ? std::max(first, EffectiveMinDate()) : std::min(last, EffectiveMaxDate()));
            break;
        }
        case PickerPartKind::Month:
            // In the minimum's year, the first month is the minimum's own, or the next one when
            // the day is before the minimum's day. With a minimum of 15 March and day 10, Home
            // gives April.
            if (home) p.month = p.year == lo.year ? lo.month + (p.day < lo.day ? 1 : 0) : 1;
            else p.month = p.year == hi.year ? hi.month - (p.day > hi.day ? 1 : 0) : 12;
            break;
        case PickerPartKind::Year:
            if (home) p.year = lo.year + ((p.month < lo.month || (p.month == lo.month && p.day < lo.day)) ? 1 : 0);
            else p.year = hi.year - ((p.month > hi.month || (p.month == hi.month && p.day > hi.day)) ? 1 : 0);
            break;
        case PickerPartKind::Hour: p.hour = home ? 0 : 23; break;
        case PickerPartKind::Minute: p.minute = home ? 0 : 59; break;
        case PickerPartKind::Second: p.second = home ? 0 : 59; break;
    }
}

bool DateTimeEditor::StepDatePart(const QString& token, int step, bool rolling, Parts& p) const {
    const TDateTime lo = EffectiveMinDate(), hi = EffectiveMaxDate();
    const auto setDate = [&p](TDateTime date) { DecodeDate(date, p.year, p.month, p.day); };
    TDateTime date;
    if (!TryEncodeDate(p.year, p.month, std::min(p.day, DaysInAMonth(p.year, p.month)), date)) return false;
    const QChar letter = token[0];
    // Weekday tokens step within the current week, wrapping from its last day to its first.
    if (letter == u'd' && token.size() > 2 && (step == 1 || step == -1)) {
        TDateTime first, last;
        GetWeekBounds(date, first, last);
        TDateTime moved = step > 0 ? (date == last ? date - 6 : date + 1) : (date == first ? date + 6 : date - 1);
        setDate(std::clamp(moved, lo, hi));
        return true;
    }
    if (letter == u'd') {
        const TDateTime moved = date + step;
        if (date >= 0 ? moved > hi : moved < lo) return false;
        if (step > 0) {
            // Rolling keeps the month, because only the day is taken from the next date: 31
            // January goes to 1 and stays in January.
            if (rolling) p.day = DayOf(moved);
            else setDate(moved);
            return true;
        }
        // Without rolling, the date moves across months.
        if (!rolling) {
            if (moved < lo) return false;
            setDate(moved);
            return true;
        }
        const int length = DaysInAMonth(p.year, p.month);
        // Rolling down from 1 in a 31-day month gives ((0 - 1) % 31 + 31) % 31 + 1 = 31.
        p.day = ((p.day - 1 + step) % length + length) % length + 1;
        const TDateTime rolled = EncodeDate(p.year, p.month, p.day);
        if (rolled < lo) setDate(lo);
        else if (rolled > hi) setDate(hi);
        return true;
    }
    int year = p.year, month = p.month;
    if (letter == u'm') {
        if (rolling) {
            month = ((p.month - 1 + step) % 12 + 12) % 12 + 1;
        } else {
            // Without rolling, months carry into the year. December 2020 plus one is 2020*12+11+1
            // = 24252 months, which is year 2021, month 1.
            const int total = p.year * 12 + p.month - 1 + step;
            year = total / 12;
            month = total % 12 + 1;
        }
    } else {
        year = p.year + step;
    }
    if (year < 1 || year > 9999) return false;
    // The day shrinks to the new month's length, so 31 January plus one month gives the last day
    // of February.
    const int day = std::min(p.day, DaysInAMonth(year, month));
    const TDateTime moved = EncodeDate(year, month, day);
    // Outside the bounds, a rolling step lands on the nearest bound and a plain step is refused.
    if (moved < lo || moved > hi) {
        if (!rolling) return false;
        setDate(moved < lo ? lo : hi);
        return true;
    }
    p.year = year, p.month = month, p.day = day;
    return true;
}

// --- typing

bool DateTimeEditor::IsTypedDigitComplete(int digit, const PickerPart& part) const {
    // A digit is complete when no second digit could follow it in range: a day of 4 to 9, a month
    // of 2 to 9, an hour of 3 to 9, or a minute or second of 6 to 9.
    switch (part.Kind()) {
        case PickerPartKind::Day: return digit > 3;
        case PickerPartKind::Month: return digit > 1;
        // A 2 may begin an hour of the 24-hour clock, in 12-hour pickers too.
        case PickerPartKind::Hour: return digit > 2;
        case PickerPartKind::Minute:
        case PickerPartKind::Second: return digit > 5;
        default: return false;
    }
}

bool DateTimeEditor::IsTypedValueValid(int number, const PickerPart& part, Parts& p) const {
    switch (part.Kind()) {
        case PickerPartKind::Day: {
            if (number < 1 || number > 31) return false;
            // When the day comes before the month, a day too big for the month moves the date to
            // the first month long enough. For example, 31 typed in April goes to January.
            if (DayBefore(u'd', u'm') && DaysInAMonth(p.year, p.month) < number)
                for (int month = 1; month <= 12; ++month)
                    if (DaysInAMonth(p.year, month) >= number) {
                        p.month = month;
                        break;
                    }
            // 29 February in a common year moves on to the next leap year when the day comes
            // before the year.
            if (p.month == 2 && number == 29 && !IsLeapYear(p.year) && DayBefore(u'd', u'y'))
                while (!IsLeapYear(++p.year)) {
                }
            return number <= DaysInAMonth(p.year, p.month) && WithinBounds(p.year, p.month, number);
        }
        case PickerPartKind::Month:
            if (number < 1 || number > 12) return false;
            if (number == 2 && p.day == 29 && !IsLeapYear(p.year) && DayBefore(u'm', u'y'))
                while (!IsLeapYear(++p.year)) {
                }
            // A month shorter than the day cuts the day to its length.
            p.day = std::min(p.day, DaysInAMonth(p.year, number));
            return WithinBounds(p.year, number, p.day);
        case PickerPartKind::Hour: return number < 24;
        case PickerPartKind::Minute:
        case PickerPartKind::Second: return number < 60;
        case PickerPartKind::Year: {
            if (part.token == u"yyyy") {
                TDateTime date;
                if (number == 0) return true;  // keeps the year
                if (!TryEncodeDate(number, p.month, p.day, date)) return false;
                return date >= EffectiveMinDate() && (maxDate == 0 || date <= WholeDays(maxDate));
            }
            return WithinBounds(WindowedYear(number), p.month, p.day);
        }
        default: return false;
    }
}

bool DateTimeEditor::IsDecadeAllowed(int digit) const {
    // The last day of the decade must not be before the minimum. With epoch 1950 and a minimum in
    // 2000, a first digit 5 could only reach 1959 and is refused.
    if (minDate == 0) return true;
    return EncodeDate(WindowedYear(digit * 10 + 9), 12, 31) >= WholeDays(minDate);
}

void DateTimeEditor::ShowPendingDigits(const PickerPart& part, const QString& digits, Parts& p) {
    // The part's characters now: the whole part when selected, else the digits typed before.
    const int current = selLength_ > 0 || selStart_ <= part.start ? part.length : selStart_ - part.start;
    // The digits replace the part's characters and the caret goes after them.
    text_ = text_.left(part.start) + digits + text_.mid(part.start + current);
    selStart_ = part.start + int(digits.size());
    selLength_ = 0;
    caretVisible_ = true;
    pending_ = true;
    const int number = digits.toInt();
    Parts q = p;
    // A year under 100 is windowed, while more digits are the year itself.
    if (part.Kind() == PickerPartKind::Year) q.year = number < 100 ? WindowedYear(number) : number;
    else SetPartNumber(number, q, part);
    // A time-only picker takes the digits into value_ at once. A date picker only previews them in
    // preview_, which ShownDate and ClickAt use.
    if (IsTimeOnly()) {
        TDateTime time;
        if (TryEncodeTime(q.hour, q.minute, q.second, q.msec, time)) value_ = WholeDays(value_) + time;
        return;
    }
    TDateTime date = 0;
    preview_ = 0;
    if (TryEncodeDate(q.year, q.month, q.day, date) && WithinBounds(q.year, q.month, q.day))
        preview_ = date + std::fabs(value_ - WholeDays(value_));
}

bool DateTimeEditor::TypeDigit(int digit, Parts& p, const PickerPart& part, bool& stored) {
    const int s = part.start;
    // afterTyped means the caret stands after digits already typed in this part.
    const bool afterTyped = selLength_ == 0 && selStart_ > s;
    // A whole number for the part: checked against the rest of the date, then taken.
    const auto takeNumber = [&](int number) {
        Parts q = p;
        if (!IsTypedValueValid(number, part, q)) {
            Beep();
            return false;
        }
        SetPartNumber(number, q, part);
        p = q;
        stored = true;
        return true;
    };
    if (IsTwoDigitToken(part.token)) {
        // A digit right after the part's first digit completes the number: "1" then "2" in a month
        // gives 12.
        if (afterTyped && selStart_ == s + 1 && s < text_.size() && text_[s].isDigit())
            return takeNumber(10 * text_[s].digitValue() + digit);
        // A first digit that could still be followed by another waits; otherwise it is the whole
        // number, as "5" is in a day.
        if (!IsTypedDigitComplete(digit, part)) {
            if (part.token == u"yy" && !IsDecadeAllowed(digit)) {
                Beep();
                return false;
            }
            selLength_ = selStart_ == s && selLength_ > 0 ? selLength_ : part.length;
            selStart_ = s;
            ShowPendingDigits(part, QString::number(digit), p);
            return true;
        }
        return takeNumber(digit);
    }
    if (part.token == u"yyyy") {
        // Up to three digits wait, and the fourth takes the year: "2", "0", "2", "4" give 2024.
        const int typed = afterTyped ? std::min(selStart_ - s, 3) : 0;
        const QString digits = text_.mid(s, typed) + QString::number(digit);
        if (typed == 3) return takeNumber(digits.toInt());
        if (!afterTyped) {
            selStart_ = s;
            selLength_ = part.length;
        }
        ShowPendingDigits(part, digits, p);
        return true;
    }
    // Other tokens take no digits.
    Beep();
    return false;
}

// typed: the letters typed in a row on the part. One letter moves to the next month whose name starts with
// it; more letters keep to the first month, from the current one on, whose name begins with them all.
bool DateTimeEditor::TypeMonthLetter(const QString& typed, Parts& p, const PickerPart& part) const {
    const int first = typed.size() > 1 ? 0 : 1;
    // The first pass wants a month that holds the current day; the second takes any month and lets
    // StepDatePart shrink the day. StepDatePart moves by the difference without rolling, so an
    // earlier month stays in the same year.
    for (const bool requireDay : {true, false})
        for (int i = first; i < 12; ++i) {
            const int month = (p.month - 1 + i) % 12 + 1;
            if (!rtl::TypedMonthNameMatches(month, typed, false, *settings)) continue;
            if (requireDay && p.day > DaysInAMonth(p.year, month)) continue;
            return StepDatePart(part.token, month - p.month, false, p);
        }
    return false;
}

bool DateTimeEditor::TypeWeekdayLetter(const QString& typed, Parts& p, const PickerPart&) const {
    const auto matches = [&](TDateTime day) {
        return rtl::TypedDayNameMatches(DayOfWeek(day), typed, false, *settings);
    };
    const TDateTime date = EncodeDate(p.year, p.month, p.day);
    TDateTime first, last;
    GetWeekBounds(date, first, last);
    // With several letters the current day may match; one letter starts from the next day. The
    // search runs to the week's end and then from its start, so it stays within the week.
    for (TDateTime day = typed.size() > 1 ? date : date + 1; day <= last; ++day) {
        if (!matches(day)) continue;
        if (day > EffectiveMaxDate()) break;
        DecodeDate(day, p.year, p.month, p.day);
        return true;
    }
    for (TDateTime day = first; day < date; ++day) {
        if (!matches(day)) continue;
        if (day < EffectiveMinDate() || day > EffectiveMaxDate()) return false;
        DecodeDate(day, p.year, p.month, p.day);
        return true;
    }
    return false;
}

bool DateTimeEditor::TypeAmPmLetter(QChar letter, Parts& p, const PickerPart& part) const {
    QChar am = u'A', pm = u'P';
    // The "ampm" token matches the first letters of the locale's AM and PM strings, while other
    // tokens use A and P. When the two letters are equal, any letter toggles the half.
    if (part.token == u"ampm") {
        am = settings->TimeAMString.isEmpty() ? QChar() : settings->TimeAMString[0].toUpper();
        pm = settings->TimePMString.isEmpty() ? QChar() : settings->TimePMString[0].toUpper();
        if (am == pm) {
            p.hour = p.hour < 12 ? p.hour + 12 : p.hour - 12;
            return true;
        }
    }
    // A letter for the half already shown is accepted and changes nothing; any other letter is
    // refused.
    if (letter == pm && p.hour < 12) p.hour += 12;
    else if (letter == am && p.hour >= 12) p.hour -= 12;
    else return letter == am || letter == pm;
    return true;
}

// --- clipboard and mouse

bool DateTimeEditor::Paste(const QString& text) {
    // Paste first leaves free text and ends the typing run.
    CancelFreeText();
    EndTyping();
    const TDateTime oldValue = value_;
    const QString oldText = text_;
    try {
        if (IsTimeOnly()) {
            // A pasted time of zero counts as unreadable.
            const TDateTime time = TextToTime(text, *settings);
            if (time == 0) return false;
            SetTime(time);
        } else {
            TDateTime value = TextToDateAndTime(text, *settings);
            // Text that gives no date when read as date and time is read again as a date only.
            if (WholeDays(value) == 0) value = TextToDate(text, *settings);
            if (WholeDays(value) == 0) return false;
            SetDateTime(value);
        }
    } catch (...) {
        value_ = oldValue;
        SetText(oldText);
        throw;
    }
    empty_ = false;
    pending_ = false;
    modified_ = true;
    RefreshText();
    SelectCurrentPart();
    // Returns true only when the value was set.
    return true;
}

void DateTimeEditor::ClickAt(int x, const std::function<int(const QString&)>& measure) {
    EndTyping();
    if (freeText_) {  // the caret goes to the character boundary nearest the click
        // Moves right while the click lies past the midpoint between two character boundaries.
        // Boundaries at 0, 7 and 14 put a click at 9 after the first character, since 3 is below 9
        // but 10 is not.
        int at = 0;
        while (at < text_.size() && (measure(text_.left(at)) + measure(text_.left(at + 1))) / 2 < x) ++at;
        selStart_ = at;
        selLength_ = 0;
        return;
    }
    // A click accepts a previewed date; otherwise any waiting digits are committed.
    if (preview_ != 0) {
        const TDateTime preview = preview_;
        preview_ = 0;
        pending_ = false;
        SetDateTime(preview);
        modified_ = true;
        RefreshText();
    } else {
        CommitPartEdit();
    }
    const int visible = VisiblePartCount();
    for (int n = 1; n <= visible; ++n) {
        const PickerPart part = FindPart(n);
        const int end = part.start + part.length;
        // The click goes to the first part whose end lies right of it, or to the part that ends
        // the text.
        if (measure(text_.left(end)) > x || end >= text_.size()) {
            part_ = n;
            break;
        }
    }
    SelectCurrentPart();
}

}  // namespace controls
