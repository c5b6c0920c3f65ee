// The field-bound edit: the field's text in and out, focus, exit, reset, painting and the text rectangle.
#include "controls/edit/WwDBEdit.h"

#include "controls/edit/WwFieldLists.h"
#include "controls/edit/WwIntl.h"
#include "controls/edit/WwParsing.h"
#include "controls/edit/Wwpict.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/rtl/TypedDates.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dispatch.h"

#include <QApplication>
#include <QMetaObject>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <cmath>
#include <limits>

namespace {

// Only ftString and ftWideString count here. These are the fields whose Size becomes MaxLength in
// DataChange.
bool IsStringField(const TField& field) { return field.DataType() == ftString || field.DataType() == ftWideString; }

bool IsNumericField(const TField& field) { return dynamic_cast<const TNumericField*>(&field) != nullptr; }

// Anything other than right or centre falls back to left, always vertically centred.
Qt::Alignment QtAlignmentOf(TAlignment alignment) {
    switch (alignment) {
        case taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
        case taCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
        default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

}  // namespace

TwwDBCustomEdit::TwwDBCustomEdit(QWidget* parent) : TwwCustomMaskEdit(parent) {
    // The widget starts read-only. Loaded or EditingChange make it writable.
    setReadOnly(true);
    fieldLink_.OnDataChange = [this] { DataChange(); };
    fieldLink_.OnEditingChange = [this] { EditingChange(); };
    fieldLink_.OnUpdateData = [this] { UpdateData(); };
    // A focus request fails, returning false, when the control cannot take focus.
    fieldLink_.OnFocusRequest = [this] {
        if (!CanFocus()) return false;
        SetFocus();
        return true;
    };
}

TwwDBCustomEdit::~TwwDBCustomEdit() {
    // The data callbacks are dropped before the source is detached, so no notice from the detach
    // reaches a control being destroyed.
    fieldLink_.OnDataChange = nullptr;
    fieldLink_.OnEditingChange = nullptr;
    fieldLink_.OnUpdateData = nullptr;
    fieldLink_.SetDataSource(nullptr);
}

void TwwDBCustomEdit::SetDataSource(TDataSource* source) {
    // Only a new, different source forces read-only again. A null source or the same one leaves
    // the state as it is.
    if (source && source != DataSource()) setReadOnly(true);
    fieldLink_.SetDataSource(source);
}

void TwwDBCustomEdit::SetDataField(const QString& name) {
    // A MaxLength equal to the old string field's Size was taken from that field, so it is reset
    // to 0 and DataChange sets the new one. For example, Size 30 and MaxLength 30 become 0. This
    // is skipped while loading.
    if (!loading_ && Field() && IsStringField(*Field()) && MaxLength() == Field()->Size()) SetMaxLength(0);
    fieldLink_.SetFieldName(name);
}

void TwwDBCustomEdit::SetReadOnly(bool readOnly) {
    // The link's flag is always stored. The widget is not made read-only here while a dataset is
    // attached, because EditingChange decides that.
    fieldLink_.SetReadOnly(readOnly);
    if (loading_) return;
    if (readOnly && DataSource() && DataSource()->DataSet()) return;
    setReadOnly(readOnly);
}

void TwwDBCustomEdit::SetEditAlignment(TwwEditAlignment alignment) {
    editAlignment_ = alignment;
    // While focused, the edit is right-aligned only for eaRightAlignEditing and left otherwise.
    // Unfocused, it follows the field or UnboundAlignment.
    setAlignment(QtAlignmentOf(focused_ ? (alignment == eaRightAlignEditing ? taRightJustify : taLeftJustify)
                                        : TextAlignment()));
}

TAlignment TwwDBCustomEdit::TextAlignment() const { return Field() ? Field()->Alignment() : UnboundAlignment; }

void TwwDBCustomEdit::Loaded() {
    loading_ = false;
    if (Field() && IsStringField(*Field()) && MaxLength() == Field()->Size()) SetMaxLength(0);
    // An unbound control that is not ReadOnly is unlocked, since the constructor left it
    // read-only.
    if (!Field() && !ReadOnly()) setReadOnly(false);
    SetEditRect();
    DataChange();
}

bool TwwDBCustomEdit::IsMemoField() const { return Field() && Field()->DataType() == ftMemo; }

bool TwwDBCustomEdit::IsDateEdit() const {
    return Field() ? Field()->DataType() == ftDate : UnboundDataType == wwEdtDate;
}

bool TwwDBCustomEdit::IsTimeEdit() const {
    return Field() ? Field()->DataType() == ftTime : UnboundDataType == wwEdtTime;
}

bool TwwDBCustomEdit::IsDateTimeEdit() const {
    return Field() ? Field()->DataType() == ftDateTime : UnboundDataType == wwEdtDateTime;
}

QString TwwDBCustomEdit::GetDisplayFormat() const {
    // An explicit format wins. Otherwise only a numeric field's DisplayFormat is used, and
    // anything else gives empty.
    if (!displayFormat_.isEmpty()) return displayFormat_;
    return Field() && IsNumericField(*Field()) ? Field()->DisplayFormat() : QString();
}

void TwwDBCustomEdit::SetDisplayFormat(const QString& format) { displayFormat_ = format; }

bool TwwDBCustomEdit::IsEditBlocked() const {
    TDataSource* source = DataSource();
    // Editing is blocked only when the source has AutoEdit off and the dataset is neither editing
    // nor inserting.
    if (!source || source->AutoEdit || !source->DataSet()) return false;
    const TDataSetState state = source->DataSet()->State();
    return state != dsEdit && state != dsInsert;
}

// Returning false makes paintEvent paint Text() unchanged.
bool TwwDBCustomEdit::GetDisplayTextForValue(const QString&, QString&) const { return false; }

void TwwDBCustomEdit::EnsureEditMode() { fieldLink_.Edit(); }

void TwwDBCustomEdit::SetModified(bool modified) {
    // A read-only link or field refuses the modified mark. The link is told of the change only
    // outside browse state.
    if (modified && Field() && (fieldLink_.ReadOnly() || Field()->ReadOnly())) return;
    setModified(modified);
    if (modified && DataSource() && DataSource()->State() != dsBrowse) fieldLink_.Modified();
}

void TwwDBCustomEdit::DataChange() {
    TField* field = Field();
    if (!field) {
        fieldAlignment_ = taLeftJustify;
        if (!EditMask().isEmpty()) SetEditMask(QString());
        setText(QString());
        return;
    }
    // When the field's alignment changes, the text is cleared and the alignment reapplied before
    // new text is loaded.
    if (field->Alignment() != fieldAlignment_) {
        setText(QString());
        fieldAlignment_ = field->Alignment();
        SetEditAlignment(editAlignment_);
    }
    // A picture mask in use keeps the field's edit mask from being applied.
    if (!IsPictureMaskInUse() && EditMask() != field->EditMask()) SetEditMask(field->EditMask());
    if (IsStringField(*field) && MaxLength() == 0) SetMaxLength(field->Size());
    // A multi-line edit with no limit gets the largest int as its length limit.
    if (lines_ && MaxLength() == 0) setMaxLength(std::numeric_limits<int>::max());
    const bool memo = IsMemoField();
    QString text;
    // Edit text is shown only while focused (or for a memo) on a modifiable link. Otherwise the
    // display text is shown. A memo always shows AsString.
    if ((focused_ || memo) && fieldLink_.CanModify()) text = memo ? field->AsString() : field->EditText();
    else text = memo ? field->AsString() : field->DisplayText();
    // The same text is left alone, so that a selection survives the record going into edit mode.
    if (Text() != text) SetText(text);
    // Freshly loaded field text never counts as a user change.
    setModified(false);
}

void TwwDBCustomEdit::EditingChange() { setReadOnly(!fieldLink_.Editing()); }

void TwwDBCustomEdit::UpdateData() {
    if (isReadOnly()) return;
    TField* field = Field();
    if (!field) return;
    // A picture mask is checked before an edit mask. Either check runs before the modified test,
    // so unchanged text is still validated.
    if (!Picture().PictureMask().isEmpty()) {
        if (!CheckPictureValue(Text())) DoValidationError();
    } else if (!IsEditMaskTextEmpty()) {
        ValidateEdit();
    }
    if (!Modified()) return;
    // A memo is written even when the link is not editing.
    if (IsMemoField()) {
        field->SetAsString(GetValueText());
        return;
    }
    // Other fields are written only while the link edits, or for calculated and lookup fields.
    if (!fieldLink_.Editing() && !field->Calculated() && !field->Lookup()) return;
    const QString value = GetValueText();
    if (value.isEmpty()) {
        field->SetEditText(QString());
        return;
    }
    const TFieldType type = field->DataType();
    if ((type == ftDateTime || type == ftDate) && IsValidDateText(value)) {
        TDateTime date = 0;
        // Epoch 0 means DefaultEpochYear. If the parse fails, nothing is written.
        if (ParseDateTextEpoch(value, Epoch == 0 ? DefaultEpochYear : Epoch, date)) field->SetAsDateTime(date);
        return;
    }
    // A date typed another way (a month's name, a year first) is read as typed rather than refused.
    TDateTime typed = 0;
    bool hasDate = false, hasTime = false;
    if ((type == ftDateTime || type == ftDate) &&
        rtl::TryReadTypedDateTime(value.trimmed(), typed, hasDate, hasTime, FormatSettings,
                                  Epoch == 0 ? DefaultEpochYear : Epoch, field->IsNull() ? 0 : field->AsDateTime()) &&
        hasDate) {
        field->SetAsDateTime(type == ftDate ? std::trunc(typed) : typed);
        return;
    }
    // A mask left entirely blank makes the field null, unless literal templates are stored.
    if (!MaskStoreLiteralTemplate && IsMasked() && Mask().IsEmptyText(EditText())) {
        field->Clear();
        return;
    }
    if (IsNumericField(*field) && !GetDisplayFormat().isEmpty()) {
        double number = 0;
        // Text the display format cannot read writes nothing. Non-float fields get the number
        // rounded, so 12.6 becomes 13.
        if (!StrToFloatWithFormat(value, GetDisplayFormat(), number)) return;
        if (type == ftFloat || type == ftCurrency || type == ftBCD) field->SetAsFloat(number);
        else field->SetAsInteger(qRound64(number));
        return;
    }
    field->SetEditText(value);
}

bool TwwDBCustomEdit::IsEditMaskTextEmpty() const {
    if (MaskStoreLiteralTemplate || !IsMasked()) return false;
    // A picture mask never counts as an empty edit mask.
    if (const_cast<TwwDBCustomEdit*>(this)->IsPictureMaskInUse()) return false;
    return Mask().IsEmptyText(EditText());
}

bool TwwDBCustomEdit::CheckPictureValue(const QString& text) {
    bool passed = true;
    // Empty text passes. DoCheckValue hears the result either way.
    if (!text.isEmpty()) {
        TwwPictureValidator validator(Picture().PictureMask(), Picture().AutoFill());
        QString copy = text;
        passed = validator.Picture(copy, false) == TwwPictureValidator::Complete;
    }
    DoCheckValue(passed);
    return passed;
}

void TwwDBCustomEdit::DoValidationError() { TwwIntl::Global().DoValidationErrorUsingMask(this, Field()); }

bool TwwDBCustomEdit::ReadPictureFromDataSet(QString& mask, bool& autoFill) {
    TField* field = Field();
    // Returns false without a field or without the dataset's picture-mask property. The third
    // output of the read is discarded.
    if (!field || !GetPictureMasksProp(field->DataSet())) return false;
    bool flag = false;
    GetFieldPictureMask(field->DataSet(), field->FieldName(), mask, autoFill, flag);
    return true;
}

bool TwwDBCustomEdit::WritePictureToDataSet(const QString& mask, bool autoFill) {
    TField* field = Field();
    if (!field || !GetPictureMasksProp(field->DataSet())) return false;
    SetFieldPictureMask(field->DataSet(), field->FieldName(), mask, autoFill, false, true, true, false);
    return true;
}

void TwwDBCustomEdit::Reset() {
    // A bound edit reloads from the field. An unbound one returns to the text saved in DoEnter.
    if (Field()) fieldLink_.Reset();
    else setText(unboundText_);
    SelectAllText();
    setModified(false);
    // The picture check reruns only when an OnCheckValue handler is set.
    if (!Picture().PictureMask().isEmpty() && OnCheckValue) CheckPictureValue(Text());
}

void TwwDBCustomEdit::DoEnter() {
    // Only the first entry switches alignment and reloads the field, which brings edit text since
    // focused_ is now true. An unbound edit saves its text for Reset.
    if (!focused_) {
        focused_ = true;
        SetEditAlignment(editAlignment_);
        if (Field()) fieldLink_.Reset();
        else {
            unboundText_ = Text();
            setModified(false);
        }
    }
    SetEditRect();
    if (AutoSelect) SelectAllText();
    update();
    TwwCustomMaskEdit::DoEnter();
}

void TwwDBCustomEdit::DoExit() {
    const bool wasModified = Modified();
    // Selects all text and queues SetFocus, so focus comes back after the current exit has
    // finished.
    const auto takeFocusBack = [this] {
        SelectAllText();
        QMetaObject::invokeMethod(
            this, [this] { ui::Dispatch(this, [this] { SetFocus(); }); }, Qt::QueuedConnection);
    };
    try {
        // If writing the field fails, focus is taken back and the modified flag restored before
        // rethrowing.
        UpdateFieldData();
    } catch (...) {
        takeFocusBack();
        setModified(wasModified);
        throw;
    }
    // An invalid picture value keeps focus unless AllowInvalidExit is set. ExitRefused tells
    // callers the exit was refused.
    if (IsPictureMaskInUse() && Modified() && !CheckPictureValue(Text()) && !Picture().AllowInvalidExit()) {
        takeFocusBack();
        setModified(true);
        QApplication::beep();
        ExitRefused = true;
        return;
    }
    ExitRefused = false;
    focused_ = false;
    SetEditAlignment(editAlignment_);
    // With focused_ false, this reload shows display text.
    if (Field()) fieldLink_.Reset();
    update();
    // The masked edit's own check ran already as part of writing the field.
    TControl::DoExit();
}

QPoint TwwDBCustomEdit::TextOrigin(int unframed) const {
    if (Frame().IsFrameEffective()) {
        const TRect inner = Frame().AdjustEditRect({0, 0, width(), height()});
        return {inner.Left, inner.Top};
    }
    // Without an effective frame, the unframed margin applies only when the edit has no native
    // frame.
    const int margin = hasFrame() ? 0 : unframed;
    return {margin, margin};
}

void TwwDBCustomEdit::SetEditRect() {
    const QPoint origin = TextOrigin(1);
    // The right margin makes the text end at GetTextRightEdge. A width of 100 with an edge at 80
    // gives 19.
    setTextMargins(origin.x(), origin.y(), qMax(0, width() - 1 - GetTextRightEdge()), 0);
}

TRect TwwDBCustomEdit::GetTextRect() const {
    const QMargins margins = textMargins();
    return {margins.left(), margins.top(), GetTextRightEdge(), height() + 1};
}

// Owner-drawn text is painted only while unfocused; when focused, the edit paints itself.
bool TwwDBCustomEdit::PaintsOwnText() const { return !focused_ && IsOwnerDraw(); }

void TwwDBCustomEdit::PaintText(TCanvas& canvas, const TRect& rect, const QString& text) {
    QString shown = text;
    // Each character is shown as the password character.
    if (!PasswordChar().isNull()) shown = QString(text.length(), PasswordChar());
    QPainter& painter = canvas.Painter();
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    // The text is inset 2 pixels from the left.
    painter.drawText(ui::ToQRect(rect).adjusted(2, 0, 0, 0), int(QtAlignmentOf(TextAlignment())), shown);
}

void TwwDBCustomEdit::DrawFrame(TCanvas& canvas) { DrawEditFrameEdge(*this, Frame(), canvas, focused_); }

void TwwDBCustomEdit::paintEvent(QPaintEvent* event) {
    if (lines_) {
        // The multi-line window shows the text; the line edit's own painting would lay all of it out as one line.
        ui::Dispatch(this, [this] {
            QPainter painter(this);
            QStyleOptionFrame panel;
            initStyleOption(&panel);
            style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
        });
    } else if (PaintsOwnText()) {
        ui::Dispatch(this, [this] {
            TCanvas canvas(this);
            canvas.Brush().Color = Color();
            canvas.Painter().fillRect(rect(), palette().color(QPalette::Base));
            QString text = Text();
            QString display;
            if (Field() && GetDisplayTextForValue(Field()->AsString(), display)) text = display;
            PaintText(canvas, GetTextRect(), text);
        });
    } else {
        TwwCustomMaskEdit::paintEvent(event);
    }
    // The frame is drawn last, over whichever body was painted.
    if (Frame().IsFrameEffective())
        ui::Dispatch(this, [this] {
            TCanvas canvas(this);
            DrawFrame(canvas);
        });
}

void TwwDBCustomEdit::resizeEvent(QResizeEvent* event) {
    TwwCustomMaskEdit::resizeEvent(event);
    // The text margins and the multi-line editor are recomputed after each resize.
    ui::Dispatch(this, [this] {
        SetEditRect();
        PlaceLinesEditor();
    });
}

void TwwDBCustomEdit::MouseEnter() {
    ui::Fire(OnMouseEnter, this);
    // Enter and leave repaint only when MouseEnterSameAsFocus is set.
    if (Frame().MouseEnterSameAsFocus) update();
}

void TwwDBCustomEdit::MouseLeave() {
    ui::Fire(OnMouseLeave, this);
    if (Frame().MouseEnterSameAsFocus) update();
}

void TwwDBCustomEdit::enterEvent(QEnterEvent* event) {
    TwwCustomMaskEdit::enterEvent(event);
    ui::Dispatch(this, [this] { MouseEnter(); });
}

void TwwDBCustomEdit::leaveEvent(QEvent* event) {
    TwwCustomMaskEdit::leaveEvent(event);
    ui::Dispatch(this, [this] { MouseLeave(); });
}
