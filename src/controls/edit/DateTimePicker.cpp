// The picker around its engine: the bound field, focus, mouse, clipboard, the key stages and the button.
#include "controls/edit/DateTimePicker.h"

#include "controls/edit/PopupCalendar.h"
#include "controls/edit/WwDrawing.h"
#include "controls/edit/WwIntl.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/Events.h"
#include "platform/ui/PopupTracker.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QStyle>
#include <cmath>

namespace {

// Takes the fraction's absolute value, so a date before the epoch gives a positive time of day:
// for -1.25, trunc gives -1 and the difference -0.25, returned as 0.25.
TDateTime TimeOfDay(TDateTime value) { return std::fabs(value - std::trunc(value)); }

// A null dataset counts as not editing.
bool IsEditing(const TDataSet* dataSet) { return dataSet && IsEditState(dataSet->State()); }

}  // namespace

// The host callbacks capture this and reach link_ and calendarAttributes_ only when the engine
// calls them later. editor_ is built before link_ in declaration order, so no callback may run
// during construction.
TwwDBCustomDateTimePicker::TwwDBCustomDateTimePicker(QWidget* parent)
    : TEdit(parent),
      editor_({.beep = [] { QApplication::beep(); },
               .edit = [this] { link_.Edit(); },
               .fieldIsNull = [this] { return link_.Field() && link_.Field()->IsNull(); },
               .droppedDown = [this] { return IsDroppedDown(); },
               .firstDayOfWeek = [this] { return calendarAttributes_.FirstDayOfWeek; }}),
      holder_(new TBtnWinControl(this, this)),
      button_(new TwwDateComboButton(holder_, this)) {
    SetColor(clWindow);
    // The two-digit year window starts from the library's global default; SetEpoch can change it
    // afterwards.
    editor_.epoch = TwwIntl::Global().DefaultEpochYear;
    link_.OnDataChange = [this] { FieldDataChange(); };
    link_.OnUpdateData = [this] { FieldUpdateData(); };
    // A change of the dataset's editing state alters CanEdit, so only the engine's configuration
    // is refreshed, not the value.
    link_.OnEditingChange = [this] { Configure(); };
    link_.OnActiveChange = [this] { FieldDataChange(); };
    // With no field yet, Configure takes the kind from unboundDataType_ (date and time).
    // PlaceButton then sizes the holder against the current height.
    Configure();
    PlaceButton();
}

TwwDBCustomDateTimePicker::~TwwDBCustomDateTimePicker() {
    // The link callbacks are cleared first, so that no notification raised while link_ is torn
    // down calls back into the picker being destroyed.
    link_.OnDataChange = nullptr;
    link_.OnUpdateData = nullptr;
    link_.OnEditingChange = nullptr;
    link_.OnActiveChange = nullptr;
    // calendar_ stays null until the first drop-down, so there is only something to unregister
    // after one.
    if (calendar_) ui::PopupTracker::Instance().Unregister(calendar_);
}

// --- properties

void TwwDBCustomDateTimePicker::SetDataSource(TDataSource* source) {
    link_.SetDataSource(source);
    // Dropping the source makes the picker unbound, and its kind falls back to date and time.
    // FieldDataChange then reconfigures and reloads.
    if (!source) unboundDataType_ = wwDTEdtDateTime;
    FieldDataChange();
}

void TwwDBCustomDateTimePicker::SetDataField(const QString& name) {
    link_.SetFieldName(name);
    if (name.isEmpty()) unboundDataType_ = wwDTEdtDateTime;
    FieldDataChange();
}

void TwwDBCustomDateTimePicker::SetUnboundDataType(TwwDTEditDataType type) {
    // An unchanged type returns early, so the text is not rebuilt and no Sync runs.
    if (type == unboundDataType_) return;
    unboundDataType_ = type;
    // Configure must run before RefreshText, because the text is rebuilt from the format that
    // Configure chooses. Sync then puts it in the edit.
    Configure();
    editor_.RefreshText();
    Sync();
}

void TwwDBCustomDateTimePicker::SetDisplayFormat(const QString& format) {
    displayFormat_ = format;
    // Same order as for the data type: choose the format, render the value, show it.
    Configure();
    editor_.RefreshText();
    Sync();
}

void TwwDBCustomDateTimePicker::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    // The link gets the flag too, so that it refuses edits of the field. Configure recomputes
    // canEdit from readOnly_.
    link_.SetReadOnly(readOnly);
    Configure();
    Sync();
}

void TwwDBCustomDateTimePicker::SetShowButton(bool show) {
    showButton_ = show;
    PlaceButton();
}

void TwwDBCustomDateTimePicker::SetButtonWidth(int width) {
    buttonWidth_ = width;
    PlaceButton();
}

QString TwwDBCustomDateTimePicker::EffectiveDisplayFormat() const {
    // Precedence: the picker's own format, then the field's, then a default by kind. For a date
    // and time kind, dfShort gives the general format "c" and dfLong gives the long date and long
    // time joined by a space. The kind read here must already be set, which is why Configure
    // assigns baseKind before calling this.
    if (!displayFormat_.isEmpty()) return displayFormat_;
    const TField* field = link_.Field();
    if (field && !field->DisplayFormat().isEmpty()) return field->DisplayFormat();
    const bool shortForm = dateFormat_ == dfShort;
    switch (editor_.baseKind) {
        case controls::PickerBaseKind::Time:
            return shortForm ? FormatSettings.ShortTimeFormat : FormatSettings.LongTimeFormat;
        case controls::PickerBaseKind::Date:
            return shortForm ? FormatSettings.ShortDateFormat : FormatSettings.LongDateFormat;
        default:
            return shortForm ? QStringLiteral("c")
                             : FormatSettings.LongDateFormat + u' ' + FormatSettings.LongTimeFormat;
    }
}

// Hands the engine what the field and the properties decide.
void TwwDBCustomDateTimePicker::Configure() {
    const TField* field = link_.Field();
    editor_.bound = field != nullptr;
    // Disconnected means a data source or field name was given but no field resolved. An entirely
    // unbound picker is not disconnected.
    editor_.disconnected = !field && (link_.DataSource() || !link_.FieldName().isEmpty());
    if (field) {
        editor_.baseKind = field->DataType() == ftDate   ? controls::PickerBaseKind::Date
                           : field->DataType() == ftTime ? controls::PickerBaseKind::Time
                                                         : controls::PickerBaseKind::DateTime;
    } else {
        editor_.baseKind = unboundDataType_ == wwDTEdtDate   ? controls::PickerBaseKind::Date
                           : unboundDataType_ == wwDTEdtTime ? controls::PickerBaseKind::Time
                                                             : controls::PickerBaseKind::DateTime;
    }
    editor_.format = EffectiveDisplayFormat();
    // Only a date and time picker whose effective format is exactly "c" counts as the general
    // format.
    editor_.generalFormat = editor_.IsDateTimeKind() && editor_.format == u"c";
    // The midnight rule applies only when neither the picker nor the field supplies a format, so
    // an explicit format is always shown as written.
    editor_.longDateAtMidnight =
        dateFormat_ == dfLong && displayFormat_.isEmpty() && (!field || field->DisplayFormat().isEmpty());
    editor_.minutesInterval = interval_.MinutesInterval;
    editor_.roundMinutes = interval_.RoundMinutes;
    // This is a snapshot; KeyDown takes it again before each key, since the dataset's state may
    // have changed meanwhile.
    editor_.canEdit = CanEdit();
    editor_.required = field && field->Required();
    PlaceButton();
}

bool TwwDBCustomDateTimePicker::CanModifyValue() const {
    const TField* field = link_.Field();
    // Unbound pickers hold their own value and can always change it.
    if (!field) return true;
    const TDataSet* dataSet = link_.DataSet();
    // Outside edit mode, only a calculated or lookup field in a modifiable dataset, with neither
    // field nor picker read-only, is accepted.
    if (IsEditing(dataSet)) return true;
    return (field->Calculated() || field->Lookup()) && !field->ReadOnly() && !readOnly_ && dataSet &&
           dataSet->CanModify();
}

bool TwwDBCustomDateTimePicker::CanEdit() const {
    if (readOnly_) return false;
    const TField* field = link_.Field();
    if (!field) return true;
    const TDataSet* dataSet = link_.DataSet();
    // A read-only field, a missing dataset or one that cannot be modified forbids editing before
    // AutoEdit is considered.
    if (field->ReadOnly() || !dataSet || !dataSet->CanModify()) return false;
    const TDataSource* source = link_.DataSource();
    return (source && source->AutoEdit) || IsEditing(dataSet);
}

// --- values

// A handler of the picker's own change, while a key is being typed, reads the value as the text shows it:
// taking a pending part there would end the entry after each digit.
TDateTime TwwDBCustomDateTimePicker::Date() {
    // Inside the key stages, the shown value is returned so that a handler reading Date does not
    // end the part being typed.
    if (keying_) return editor_.ShownDate();
    FinishTypedText();
    const TDateTime date = editor_.Date();
    Sync();
    return date;
}

void TwwDBCustomDateTimePicker::FinishTypedText() {
    // Only text typed freely needs reading; otherwise nothing changes.
    if (!editor_.InFreeText()) return;
    // Text composed by an input method went into the edit itself.
    editor_.SetTextAndSelection(text(), TEdit::SelStart(), TEdit::SelLength());
    try {
        editor_.FinishFreeText();
    } catch (...) {
        // On a text that is no date, the value's own text is put back and shown before the error
        // propagates to the caller.
        editor_.CancelFreeText();
        Sync();
        throw;
    }
    Sync();
}

void TwwDBCustomDateTimePicker::SetDate(TDateTime value) {
    try {
        editor_.SetDate(value);
    } catch (...) {
        // Even when the bounds check raises, Sync runs so the edit shows the value that was kept.
        Sync();
        throw;
    }
    Sync();
}

TDateTime TwwDBCustomDateTimePicker::Time() {
    if (keying_) return editor_.ShownTime();
    FinishTypedText();
    const TDateTime time = editor_.Time();
    Sync();
    return time;
}

void TwwDBCustomDateTimePicker::SetTime(TDateTime value) {
    try {
        editor_.SetTime(value);
    } catch (...) {
        Sync();
        throw;
    }
    Sync();
    // An explicit repaint follows the time change.
    update();
}

// --- the field

void TwwDBCustomDateTimePicker::FieldDataChange() {
    Configure();
    const TField* field = link_.Field();
    if (!field) {
        // An unbound picker keeps the value it holds; only a disconnected one is shown empty.
        if (editor_.disconnected) editor_.Load(0, true);
        Sync();
        return;
    }
    const TDataSetState state = link_.DataSet() ? link_.DataSet()->State() : dsInactive;
    const bool null = field->IsNull();
    editor_.Load(null ? 0 : field->AsDateTime(), null);
    // Load keeps a text typed freely, so returning here avoids resetting empty, modified and the
    // selection under the user's typing.
    if (editor_.InFreeText()) {  // the dataset entered edit mode under a key: the text typed stays
        Sync();
        return;
    }
    editor_.SetEmpty(null);
    editor_.SetModified(false);
    // In browse mode, or when inserting a record whose field is null, the whole text is selected
    // from the first part. Otherwise, while focused, the current part stays selected.
    if (state == dsBrowse || (null && state == dsInsert)) {
        editor_.SetCurrentPart(1);
        editor_.SelectAll();
    } else if (focused_) {
        editor_.SelectCurrentPart();
    }
    Sync();
}

void TwwDBCustomDateTimePicker::FieldUpdateData() {
    TField* field = link_.Field();
    // Nothing is written unless the user changed the value. FinishTypedText may raise, which then
    // propagates from the record update.
    if (!field || readOnly_ || !editor_.Modified()) return;
    FinishTypedText();
    if (!link_.Editing() && !field->Calculated() && !field->Lookup()) return;
    // A nonzero preview is committed to the value before writing; SetDateTime can raise past the
    // bounds.
    if (editor_.Preview() != 0) editor_.SetDateTime(editor_.Preview());
    const TDateTime fieldValue = field->IsNull() ? 0 : field->AsDateTime();
    TDateTime value = editor_.Value();
    if (editor_.ShowsDateOnly()) {
        // A date-only picker keeps the field's time of day. For example, a value of 45000.0 and a
        // field of 44000.75 write 45000.75.
        value = std::trunc(value) + TimeOfDay(fieldValue);
        // A zero result marks the picker empty so that the clear below applies.
        if (value == 0) editor_.SetEmpty(true);
    } else if (editor_.IsTimeOnly()) {
        // A time-only picker keeps the field's date and writes at once. A zero result with no text
        // clears the field.
        value = std::trunc(fieldValue) + TimeOfDay(value);
        if (value == 0 && editor_.Text().isEmpty()) field->Clear();
        else field->SetAsDateTime(value);
        return;
    }
    // A zero value that is not marked empty leaves the field as it was.
    if (value != 0) field->SetAsDateTime(value);
    else if (editor_.Empty()) field->Clear();
}

void TwwDBCustomDateTimePicker::ResetValue() {
    editor_.CancelFreeText();
    if (link_.Field()) {
        // A bound picker restores the field's value through the link. An unbound one restores
        // entryValue_, saved at DoEnter, and is null only if that value was 0 and the picker is
        // empty.
        link_.Reset();
    } else {
        editor_.Load(entryValue_, entryValue_ == 0 && editor_.Empty());
    }
    editor_.SetModified(false);
    editor_.SetCurrentPart(1);
    editor_.SelectAll();
    Sync();
}

// --- showing the engine

void TwwDBCustomDateTimePicker::Sync() {
    // std::exchange stores the current entry state and yields the previous one. entryEnded is true
    // only when the last Sync showed an entry in progress and none remains now.
    const bool entryEnded = std::exchange(entryShown_, EntryInProgress()) && !entryShown_;
    if (text() != editor_.Text()) setText(editor_.Text());
    else if (entryEnded) ui::Fire(OnChange, this);
    const int start = editor_.SelStart(), length = editor_.SelLength();
    // The marked part shows only while the picker has the focus, as an edit hides its selection when left.
    if (length > 0 && focused_) setSelection(start, length);
    else setCursorPosition(start);
    // The selection is the cursor: the caret shows only while digits are being typed or the text is empty.
    TEdit::SetReadOnly(!editor_.CaretVisible() || !editor_.canEdit);
    // Each Sync of a modified bound picker tells the link again that its field changed.
    if (editor_.Modified() && link_.Field()) link_.Modified();
}

// --- focus

void TwwDBCustomDateTimePicker::DoEnter() {
    focused_ = true;
    // Leftovers of an earlier typing run are cleared before the field is reloaded.
    editor_.CancelFreeText();
    editor_.EndTyping();
    Configure();
    // The link is reset so that the value shown on entry is the field's current one.
    if (link_.Field()) link_.Reset();
    if (link_.Field() && link_.Field()->IsNull()) {
        editor_.Load(0, true);
    } else {
        // This value is what Escape restores for an unbound picker.
        entryValue_ = editor_.Value();
        editor_.SetText(editor_.DisplayText(editor_.Value()));
        editor_.SelectCurrentPart();
    }
    if (!link_.Field()) editor_.SetModified(false);
    Sync();
    TEdit::DoEnter();
    // Focus that arrives through the button keeps the current part selected instead of the whole
    // text; ButtonClick sets buttonFocus_ around its SetFocus.
    if (editor_.Value() != 0 && !editor_.Text().isEmpty() && !buttonFocus_) {
        editor_.SelectAll();
        Sync();
    }
}

void TwwDBCustomDateTimePicker::DoExit() {
    // Text typed freely that reads as no date goes back to the value; the focus moves on and the user is told.
    std::exception_ptr typedError;
    try {
        FinishTypedText();
    } catch (...) {
        typedError = std::current_exception();
    }
    editor_.EndTyping();
    editor_.CommitPartEdit();
    Sync();
    if (editor_.Modified() && link_.Field()) {
        try {
            // If the record update fails, the current part is reselected, focus is queued to
            // return after this event, and the error propagates. The exit steps below then do not
            // run, so focused_ stays true.
            link_.UpdateRecord();
        } catch (...) {
            editor_.SelectCurrentPart();
            Sync();
            QMetaObject::invokeMethod(
                this, [this] { ui::Dispatch(this, [this] { SetFocus(); }); }, Qt::QueuedConnection);
            throw;
        }
    }
    TEdit::DoExit();
    // A calendar still open when focus leaves is closed with acceptance.
    if (IsDroppedDown()) CloseUp(true);
    focused_ = false;
    deselect();
    update();
    if (typedError) std::rethrow_exception(typedError);
}

// --- keys

bool TwwDBCustomDateTimePicker::WantsKey(Word key, TShiftState shift) const {
    // While the calendar is down, every key except Tab stays with the picker.
    if (IsDroppedDown() && key != VK_TAB) return true;
    // Enter on text typed freely that is no date stays here to be refused, rather than closing the form.
    if (key == VK_RETURN && !editor_.FreeTextReads()) return true;
    // Home and End are claimed as well, since the engine steps parts to their limits with them.
    return TEdit::WantsKey(key, shift) || key == VK_HOME || key == VK_END;
}

bool TwwDBCustomDateTimePicker::HandleDropDownKey(Word key, TShiftState shift) {
    const bool alt = shift.Contains(ssAlt);
    // F4 without Alt, or Alt with Up or Down, toggles the calendar.
    if ((key == VK_F4 && !alt) || (alt && (key == VK_UP || key == VK_DOWN))) {
        if (IsDroppedDown()) CloseUp(true);
        else DropDown();
        return true;
    }
    if (!IsDroppedDown()) return false;
    if (key == VK_RETURN) {
        CloseUp(true);
        return true;
    }
    if (key == VK_ESCAPE) {
        CloseUp(false);
        // This flag tells the following Escape character that the key has already been used, so
        // KeyPress does not also reset the value.
        escapeClosed_ = true;
        return true;
    }
    return false;
}

void TwwDBCustomDateTimePicker::KeyDown(Word& key, TShiftState shift) {
    // KeyScope raises keying_ for this call only, and restores its previous value even when a step
    // raises.
    const KeyScope scope(keying_);
    // KeyPress reads this flag to tell a character whose key arrived here from one that had no key
    // code.
    keyDownSeen_ = true;
    if (HandleDropDownKey(key, shift)) {
        key = 0;
        return;
    }
    // Enter reads the text typed freely before the form sees the key; text that is no date stays to be mended.
    if (key == VK_RETURN && editor_.InFreeText() && CanEdit()) {
        // FinishFreeText may raise out of KeyDown; the text stays for the user to correct.
        editor_.FinishFreeText();
        Sync();
    }
    // The base edit may consume the key by setting it to 0.
    TEdit::KeyDown(key, shift);
    if (key == 0) return;
    const bool ctrl = shift.Contains(ssCtrl), shiftOnly = shift == TShiftState{ssShift};
    if ((ctrl && key == 'V') || (shiftOnly && key == VK_INSERT)) {
        PasteFromClipboard();
        key = 0;
        return;
    }
    if ((ctrl && key == 'X') || (shiftOnly && key == VK_DELETE)) {
        CutToClipboard();
        key = 0;
        return;
    }
    if (IsDroppedDown()) {
        // While the calendar is down, the remaining keys move its date instead of the text.
        calendar_->KeyDown(key, shift);
        key = 0;
        return;
    }
    editor_.canEdit = CanEdit();
    // The engine first takes the edit's current text and selection, which may have changed outside
    // it.
    editor_.SetTextAndSelection(text(), TEdit::SelStart(), TEdit::SelLength());
    editor_.KeyDown(key, shift);
    Sync();
}

void TwwDBCustomDateTimePicker::KeyPress(QChar& key) {
    const KeyScope scope(keying_);
    // Both flags are reset per character, so they apply only to the character that follows their
    // key.
    const bool keyDownSeen = std::exchange(keyDownSeen_, false);
    const bool escapeClosed = std::exchange(escapeClosed_, false);
    // A read-only picker drops printable characters but still lets control characters such as
    // Enter and Escape through.
    if (!CanEdit() && key.unicode() >= u' ') {
        key = QChar();
        return;
    }
    TEdit::KeyPress(key);
    if (key.isNull()) return;
    const char16_t c = key.unicode();
    // Backspace, Ctrl+V, Ctrl+X and printable characters are all swallowed, so the edit never
    // changes its own text. Only printable characters reach the engine, and none while the
    // calendar is down.
    if (c == u'\b' || c == 0x16 || c == 0x18 || c >= u' ') {
        if (c >= u' ' && !IsDroppedDown()) {
            editor_.SetTextAndSelection(text(), TEdit::SelStart(), TEdit::SelLength());
            editor_.KeyPress(key, keyDownSeen);
            Sync();
        }
        key = QChar();
        return;
    }
    if (c == u'\r') {
        editor_.CommitPartEdit();
        editor_.SelectCurrentPart();
        Sync();
        key = QChar();
    } else if (c == 0x1B) {
        // Escape restores the value on entry, unless it was the key that closed the calendar.
        if (!escapeClosed) ResetValue();
        key = QChar();
    }
}

// --- clipboard

void TwwDBCustomDateTimePicker::PasteFromClipboard() {
    if (!CanEdit()) return;
    // Any text typed freely is dropped before pasting, and the dataset is put into edit mode. A
    // clipboard text that is no value leaves the picker as it was.
    editor_.CancelFreeText();
    link_.Edit();
    try {
        editor_.Paste(QApplication::clipboard()->text());
    } catch (...) {
        Sync();
        throw;
    }
    Sync();
}

void TwwDBCustomDateTimePicker::CutToClipboard() {
    // The selection is copied even from a read-only picker; only the clearing needs CanEdit.
    if (editor_.SelLength() > 0) QApplication::clipboard()->setText(selectedText());
    if (!CanEdit()) return;
    link_.Edit();
    editor_.Clear();
    editor_.SetModified(true);
    Sync();
}

// --- mouse

int TwwDBCustomDateTimePicker::TextLeft() {
    const int start = cursorPosition();
    const bool selected = hasSelectedText();
    const int selStart = selectionStart(), selLength = selectionLength();
    // The caret is moved to 0 just to measure where the first character starts, then the selection
    // or caret is put back.
    setCursorPosition(0);
    const int left = cursorRect().center().x();
    if (selected) setSelection(selStart, selLength);
    else setCursorPosition(start);
    return left;
}

void TwwDBCustomDateTimePicker::mousePressEvent(QMouseEvent* event) {
    ui::Dispatch(this, [&] {
        // An empty text or another mouse button gets the edit's default handling.
        if (text().isEmpty() || event->button() != Qt::LeftButton) {
            TEdit::mousePressEvent(event);
            return;
        }
        // Taking focus first lets DoEnter run, with its select-all, before the click chooses a
        // part.
        if (!hasFocus()) SetFocus();
        const QFontMetrics metrics(font());
        // x is measured from the start of the text, which is what ClickAt compares with its width
        // measurements.
        const int x = int(event->position().x()) - TextLeft();
        editor_.ClickAt(x, [&metrics](const QString& leading) { return metrics.horizontalAdvance(leading); });
        Sync();
    });
}

void TwwDBCustomDateTimePicker::mouseDoubleClickEvent(QMouseEvent*) {
    ui::Dispatch(this, [this] {
        editor_.SelectAll();
        Sync();
    });
}

// --- the button

void TwwDBCustomDateTimePicker::SetButtonStyle(TwwComboButtonStyle style) {
    buttonStyle_ = style;
    button_->EllipsisLook = style == cbsEllipsis;
    button_->update();
}

// The holder at the client area's right edge, full height; the text ends one pixel left of it.
void TwwDBCustomDateTimePicker::PlaceButton() {
    if (!button_) return;
    const bool shown = showButton_ && !editor_.IsTimeOnly();
    // With no width set, the larger of the scroll bar's width and 15 is used.
    const int width = buttonWidth_ > 0 ? buttonWidth_ : std::max(VerticalScrollBarWidth(), 15);
    const int border = hasFrame() ? 2 : 0;
    // A framed picker 24 pixels high gets a 20 pixel holder inset by 2. A frameless one gets 25
    // pixels.
    const int height = this->height() - 2 * border + (hasFrame() ? 0 : 1);
    holder_->setGeometry(this->width() - border - width, border, width, std::max(0, height));
    button_->setGeometry(0, 0, width, holder_->height());
    holder_->setVisible(shown);
    setTextMargins(0, 0, shown ? width + 1 : 0, 0);
}

void TwwDBCustomDateTimePicker::PaintButton(TCanvas& canvas) {
    const TRect rect{0, 0, button_->width(), button_->height()};
    // Both the down and exclusive states draw the face pressed.
    const bool down = button_->State() == bsDown || button_->State() == bsExclusive;
    switch (buttonStyle_) {
        case cbsDownArrow: DrawComboArrowButton(canvas, rect, down, false, isEnabled()); break;
        case cbsEllipsis: DrawEllipsisButtonFace(canvas, rect, down, false, false, false); break;
        case cbsCustom: button_->PaintAsButton(canvas); break;
    }
}

void TwwDBCustomDateTimePicker::resizeEvent(QResizeEvent* event) {
    TEdit::resizeEvent(event);
    // The button is placed after the base class resizes, so it uses the new size.
    ui::Dispatch(this, [this] { PlaceButton(); });
}

void TwwDBCustomDateTimePicker::ButtonClick() {
    if (IsDroppedDown()) {
        CloseUp(true);
        return;
    }
    // The flag brackets SetFocus so that DoEnter keeps the part selection.
    buttonFocus_ = true;
    SetFocus();
    buttonFocus_ = false;
    // The calendar drops down only if focus actually arrived.
    if (hasFocus()) DropDown();
}
