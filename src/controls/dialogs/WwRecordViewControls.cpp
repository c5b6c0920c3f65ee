// The record view dialog's memo edit and focus label.
#include "controls/dialogs/WwRecordViewControls.h"

#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Keys.h"
#include "platform/ui/LongLineTextEdit.h"

#include <QApplication>
#include <QPainter>
#include <memory>

namespace {

// The caret's place in the control's text.
int CaretPosition(TwwDBCustomEdit& control) {
    // When a lines editor holds the text, its cursor gives the caret; otherwise the edit's own
    // cursor does.
    if (ui::LongLineTextEdit* lines = control.LinesEditor()) return lines->textCursor().position();
    return control.cursorPosition();
}

}  // namespace

TwwDBEditMemo::TwwDBEditMemo(QWidget* parent) : TwwDBCustomEdit(parent) {
    AutoSelect = false;
    SetWantReturns(true);
    wordWrap_ = true;
    // This runs after the settings above, so the lines editor is set up with word wrap on.
    UpdateLinesEditor();
}

void TwwDBEditMemo::KeyDown(Word& key, TShiftState shift) {
    // The caret is taken before the field reloads the text.
    const bool opened = TwwMemoDialogPopup::OpenOnF2(key, *this, DataSource(), Field(), CaretPosition(*this), [this] {
        // Only typing not yet stored is written, and only when the edit is modified.
        if (Modified()) UpdateFieldData();
    });
    if (!opened) TwwDBCustomEdit::KeyDown(key, shift);
}

void TwwDBMemo::KeyDown(Word& key, TShiftState shift) {
    const bool opened = TwwMemoDialogPopup::OpenOnF2(key, *this, DataSource(), Field(), textCursor().position(),
                                                     [this] { UpdateFieldData(); });
    if (!opened) TDBMemo::KeyDown(key, shift);
}

TwwMemoDialogPopup::TwwMemoDialogPopup(TControl& control, TDataSource* source, TField& field, int caret)
    : TwwMemoDialog(&control.Widget()), control_(control), field_(field), caret_(caret) {
    SetDataSource(source);
    SetDataField(field.FieldName());
}

bool TwwMemoDialogPopup::OpenOnF2(Word& key, TControl& control, TDataSource* source, TField* bound, int caret,
                                  const std::function<void()>& writePending) {
    // Only F2 on a bound field opens the dialog. The key is then zeroed, so the base handler, when
    // called, sees nothing.
    if (key != VK_F2 || !bound) return false;
    key = 0;
    TField& field = *bound;
    TDataSet* dataSet = field.DataSet();
    // Typing not yet in the field goes there first, so that the dialog shows it.
    writePending();
    // The dialog is owned here and deleted as soon as Execute returns.
    const std::unique_ptr<TwwMemoDialogPopup> popup(new TwwMemoDialogPopup(control, source, field, caret));
    popup->Caption = field.FieldName();
    // The dialog is view-only when the field is read-only or its dataset cannot be modified.
    if (field.ReadOnly() || (dataSet && !dataSet->CanModify())) popup->MemoAttributes.Include(mViewOnly);
    popup->Execute();
    return true;
}

void TwwMemoDialogPopup::DoInitDialog() {
    if (!Form) return;
    QTextCursor caret = Form->Memo->textCursor();
    // A QTextDocument's characterCount counts one extra paragraph separator, so the last caret
    // place is that count minus 1. A caret of 50 in a 10-character text lands at 10.
    caret.setPosition(std::min(caret_, int(Form->Memo->document()->characterCount()) - 1));
    Form->Memo->setTextCursor(caret);
    // The memo takes the calling control's font, and the form's caption takes the field's display
    // label over the field name set before Execute.
    Form->Memo->Font().Assign(control_.Font());
    Form->SetCaption(field_.DisplayLabel());
}

TwwLabel::TwwLabel(QWidget* parent) : TLabel(parent) {
    // Focus moves between the dialog's controls repaint the label whose control gains or loses it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* from, QWidget* to) {
        // A repaint is asked for only when the widget losing or gaining focus is the focus control
        // or lies inside it.
        ui::Dispatch(this, [&] {
            if (!FocusControl()) return;
            QWidget& focus = FocusControl()->Widget();
            const auto inFocus = [&focus](QWidget* widget) {
                return widget && (widget == &focus || focus.isAncestorOf(widget));
            };
            if (inFocus(from) || inFocus(to)) update();
        });
    });
}

void TwwLabel::paintEvent(QPaintEvent* event) {
    TLabel::paintEvent(event);
    ui::Dispatch(this, [&] {
        if (!FocusControl()) return;
        QWidget& focus = FocusControl()->Widget();
        QWidget* focused = QApplication::focusWidget();
        // The frame is drawn only while focus is on the focus control or a widget inside it.
        if (!focused || (focused != &focus && !focus.isAncestorOf(focused))) return;
        QPainter painter(this);
        painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DotLine));
        // The rectangle is shrunk by one pixel so its right and bottom lines stay inside the
        // label.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    });
}
