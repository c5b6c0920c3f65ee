// TwwInplaceEdit: typing through the current field's picture mask, the value check, word wrap and paste.
#include "controls/grid/WwInplaceEdit.h"

#include "controls/edit/Wwpict.h"
#include "controls/grid/WwDBGrid.h"
#include "controls/grid/Wwdbgrid.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/KeyRouting.h"
#include "platform/ui/LongLineTextEdit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// The characters before the selection and the selection's length, in the window that edits the text.
constexpr QChar kCtrlV(0x16);

// Positions in the one-line text. When the wrapping window exists they are converted from its
// cursor through TextPosition instead of coming from SelStart and SelLength.
struct Selection {
    int start = 0;
    int length = 0;
};

}  // namespace

// The grid's dgWordWrap sets the first choice. UpdateContents decides again for each cell.
TwwInplaceEdit::TwwInplaceEdit(TwwCustomDBGrid& grid) : TInplaceEdit(grid), grid_(grid) {
    SetWordWrap(grid.Options().Contains(dgWordWrap));
}

TwwInplaceEdit::~TwwInplaceEdit() = default;

// The mask applies only when the field's settings enable it and the mask is non-empty.
bool TwwInplaceEdit::HasPictureMask() const { return usePictureMask_ && !picture_.PictureMask().isEmpty(); }

void TwwInplaceEdit::FireCheckValue(bool passes) {
    if (grid_.OnCheckValue) grid_.OnCheckValue(this, passes);
}

// Empty text always passes. Otherwise only a Complete rating of a copy passes, so Incomplete
// counts as failing. OnCheckValue hears the result every time, and the text itself is never
// altered.
bool TwwInplaceEdit::CheckValue(const QString& text) {
    bool passes = true;
    if (!text.isEmpty() && HasPictureMask()) {
        QString checked = text;
        TwwPictureValidator validator(picture_.PictureMask(), picture_.AutoFill());
        passes = validator.Picture(checked, false) == TwwPictureValidator::Complete;
    }
    FireCheckValue(passes);
    return passes;
}

// With no selected field the previous mask stays. Unless the grid's lookup changes them, auto-fill
// and use of the mask default to true.
void TwwInplaceEdit::LoadPictureMask() {
    const TField* field = grid_.GetSelectedField();
    if (!field) return;
    QString mask;
    bool autoFill = true;
    bool use = true;
    grid_.GetFieldPictureMask(field->FieldName(), mask, autoFill, use);
    picture_.SetPictureMask(mask);
    picture_.SetAutoFill(autoFill);
    picture_.SetAllowInvalidExit(false);
    usePictureMask_ = use;
}

void TwwInplaceEdit::focusInEvent(QFocusEvent* event) {
    TInplaceEdit::focusInEvent(event);
    ui::Dispatch(this, [this] { Entered(); });
}

bool TwwInplaceEdit::eventFilter(QObject* watched, QEvent* event) {
    // The focus proxy sends focus to the wrapping window, so its FocusIn also has to lead to
    // Entered.
    if (watched == lines_ && event->type() == QEvent::FocusIn) ui::Dispatch(this, [this] { Entered(); });
    return TInplaceEdit::eventFilter(watched, event);
}

void TwwInplaceEdit::Entered() {
    // Nothing happens without a data source, a dataset and a selected field.
    if (!grid_.DataSource() || !grid_.DataSource()->DataSet() || !grid_.GetSelectedField()) return;
    LoadPictureMask();
    // The form learns at once whether the stored value passes.
    CheckValue(grid_.GetSelectedField()->EditText());
}

void TwwInplaceEdit::UpdateContents() {
    TInplaceEdit::UpdateContents();
    // A cell of another field brings its own mask, also while the editor keeps the focus.
    LoadPictureMask();
    const int col = grid_.Col();
    const auto& info = grid_.ColumnInfo();
    // URL-link columns never wrap. The range check covers a Col that lies outside ColumnInfo.
    const bool link = col >= 0 && col < int(info.size()) && info[col].Kind == QLatin1String("URL-Link");
    SetWordWrap(!link && grid_.Options().Contains(dgWordWrap));
    if (lines_) lines_->selectAll();
}

// ---- word wrap

void TwwInplaceEdit::SetWordWrap(bool value) {
    wordWrap_ = value;
    UpdateLines();
}

void TwwInplaceEdit::UpdateLines() {
    // A cell one line high has nowhere to wrap to: the plain one-line edit serves it.
    const bool wanted = wordWrap_ && height() >= 2 * fontMetrics().height();
    if (!wanted) {
        if (lines_) {
            // The proxy is dropped before the window is deleted. The echo mode set to NoEcho below
            // is then restored from PasswordChar, and the focus returns to the edit if the window
            // held it.
            setFocusProxy(nullptr);
            const bool hadFocus = lines_->hasFocus();
            delete lines_;
            lines_ = nullptr;
            setEchoMode(PasswordChar().isNull() ? QLineEdit::Normal : QLineEdit::Password);
            if (hadFocus) setFocus();
        }
        return;
    }
    if (!lines_) {
        const bool hadFocus = hasFocus();
        lines_ = new ui::LongLineTextEdit(this);
        lines_->setFrameShape(QFrame::NoFrame);
        lines_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        lines_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        lines_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        lines_->setTabChangesFocus(true);
        lines_->setContextMenuPolicy(Qt::NoContextMenu);
        lines_->document()->setDocumentMargin(1);
        lines_->SetText(text());
        // The window shows the text: the edit under it need not lay all of it out again as one line at every change.
        setEchoMode(QLineEdit::NoEcho);
        // Focusing the edit lands in the window, and keys typed there are passed on to this edit,
        // so KeyDown, KeyUp and KeyPress still see them.
        setFocusProxy(lines_);
        ui::ForwardKeys(*lines_, *this);
        lines_->installEventFilter(this);
        // The one-line text stays the one the grid reads; the window shows it wrapped.
        connect(lines_, &QPlainTextEdit::textChanged, this, [this] {
            ui::Dispatch(this, [this] {
                // syncingLines_ keeps each textChanged handler from echoing the other's update
                // back.
                if (syncingLines_) return;
                syncingLines_ = true;
                setText(lines_->Text());
                syncingLines_ = false;
            });
        });
        connect(this, &QLineEdit::textChanged, lines_, [this] {
            ui::Dispatch(this, [this] {
                // Skipped when the window already holds the same text, so typing in the window
                // keeps its cursor. An outside change puts the cursor at the end.
                if (syncingLines_ || lines_->Text() == text()) return;
                syncingLines_ = true;
                lines_->SetText(text());
                lines_->moveCursor(QTextCursor::End);
                syncingLines_ = false;
            });
        });
        lines_->show();
        if (hadFocus) lines_->setFocus();
    }
    // The window is laid over the whole edit, and this runs again on every Place.
    lines_->setGeometry(rect());
}

void TwwInplaceEdit::paintEvent(QPaintEvent* event) {
    // While the window exists the edit paints nothing, so only the wrapped text is seen.
    if (!lines_) TInplaceEdit::paintEvent(event);
}

void TwwInplaceEdit::Place(const TRect& rect) {
    TInplaceEdit::Place(rect);
    UpdateLines();
}

// ---- keys

void TwwInplaceEdit::KeyDown(Word& key, TShiftState shift) {
    // Ctrl+V and Shift+Insert count as paste. pasteRefused_ is reset on every key down and read by
    // KeyPress for the Ctrl+V character that follows.
    const bool paste =
        (key == 'V' && shift == TShiftState{ssCtrl}) || (key == VK_INSERT && shift == TShiftState{ssShift});
    pasteRefused_ = false;
    if (paste) {
        // A paste starts the edit as typing does; a cell that cannot be edited takes none.
        if (!grid_.CanEditModify()) {
            pasteRefused_ = true;
            key = 0;
        }
        return;
    }
    const bool deleting = key == VK_DELETE && shift == TShiftState{ssCtrl};
    // Enter under dgEnterToTab, and Ctrl+Delete, go to the grid after it takes the focus. The key
    // is zeroed so the edit does not act on it as well.
    if (key == VK_RETURN && grid_.KeyOptions.Contains(dgEnterToTab)) {
        grid_.FocusGrid();
        grid_.KeyDown(key, shift);
        key = 0;
        update();
        return;
    }
    if (deleting) {
        grid_.FocusGrid();
        grid_.KeyDown(key, shift);
        key = 0;
        update();
        return;
    }
    TInplaceEdit::KeyDown(key, shift);
}

void TwwInplaceEdit::KeyUp(Word& key, TShiftState shift) {
    // The matching release reaches the base as Tab.
    if (key == VK_RETURN && grid_.KeyOptions.Contains(dgEnterToTab)) key = VK_TAB;
    TInplaceEdit::KeyUp(key, shift);
    // After Delete is released, the remaining text is checked whenever someone listens.
    if (key == VK_DELETE && grid_.OnCheckValue) CheckValue(Text());
}

void TwwInplaceEdit::contextMenuEvent(QContextMenuEvent* event) {
    // The menu's paste would change the text without starting the edit.
    event->accept();
}

void TwwInplaceEdit::KeyPress(QChar& key) {
    if (key == kCtrlV && pasteRefused_) {
        key = QChar();
        return;
    }
    TInplaceEdit::KeyPress(key);
    if (key.isNull()) return;
    // Enter is swallowed in a float field.
    if (key == QChar(u'\n') && dynamic_cast<const TFloatField*>(grid_.GetSelectedField())) {
        key = QChar();
        return;
    }
    if (!HasPictureMask()) return;
    if (key == QChar(u'\b')) {
        if (grid_.OnCheckValue) {
            // The text the backspace will leave is checked. Example: "12-34" with the caret at 3
            // and no selection drops index 2 and checks "1234".
            QString remaining = Text();
            const int start = SelStart();
            if (SelLength() > 0) remaining.remove(start, SelLength());
            else if (start > 0) remaining.remove(start - 1, 1);
            CheckValue(remaining);
        }
        return;
    }
    // Only printable characters go through the mask. Control characters keep the base handling.
    if (key.unicode() > 31) TypeThroughMask(key);
}

// Returns true when the key was consumed, that is, set to null.
bool TwwInplaceEdit::TypeThroughMask(QChar& key) {
    const QString old = Text();
    Selection selection{SelStart(), SelLength()};
    if (lines_) {
        const QTextCursor cursor = lines_->textCursor();
        const int start = lines_->TextPosition(cursor.selectionStart());
        selection = {start, lines_->TextPosition(cursor.selectionEnd()) - start};
    }
    const QString before = old.left(selection.start);
    const QString after = old.mid(selection.start + selection.length);
    QString candidate = before + key + after;
    const int limit = MaxLength();
    // Refused only for a limit between 1 and 32766, a candidate over it, and a growing text.
    // Example: limit 5 and old "12345" with no selection gives 6 characters, refused. The key is
    // left as it is.
    if (limit > 0 && limit < 32767 && candidate.size() > limit && old.size() < candidate.size()) return false;

    const bool autoFill = picture_.AutoFill();
    TwwPictureValidator validator(picture_.PictureMask(), autoFill);
    int result = validator.Picture(candidate, autoFill);
    // The retry is made only with auto-fill and only for a TwwDBGrid.
    if (autoFill && result == TwwPictureValidator::Error && dynamic_cast<TwwDBGrid*>(&grid_)) {
        // A literal the user typed over: a blank in its place lets the mask fill it in, then the key follows.
        QString blank = before + QLatin1Char(' ') + after;
        if (validator.Picture(blank, autoFill) <= TwwPictureValidator::Incomplete) {
            QString retried = blank + key;
            const int again = validator.Picture(retried, autoFill);
            if (again <= TwwPictureValidator::Incomplete) {
                candidate = retried;
                result = again;
            }
        }
    }
    bool passes = true;
    const bool wholeSelected = selection.start == 0 && selection.length == old.size() && !old.isEmpty();
    const int growth = int(candidate.size() - old.size());
    switch (result) {
        case TwwPictureValidator::Complete:
        case TwwPictureValidator::Incomplete: {
            passes = result == TwwPictureValidator::Complete;
            // Example: start 2 and growth 1 put the caret at 3, and an auto-filled growth of 3
            // puts it at 5. Incomplete uses the growth exactly. A whole, non-empty selection puts
            // the caret at the end.
            int caret = selection.start + (growth > 0 ? growth : 1);
            if (result == TwwPictureValidator::Incomplete) caret = selection.start + growth;
            if (wholeSelected) caret = int(candidate.size());
            caret = std::clamp(caret, 0, int(candidate.size()));
            SetText(candidate);
            setCursorPosition(caret);
            if (lines_) {
                QTextCursor cursor = lines_->textCursor();
                cursor.setPosition(lines_->DocumentPosition(caret));
                lines_->setTextCursor(cursor);
            }
            key = QChar();
            break;
        }
        case TwwPictureValidator::Error:
            // An error before the end of the text keeps the key for normal typing and reports a
            // failed check. At the end the key is swallowed with a beep and no check is reported.
            if (selection.start + selection.length < old.size()) {
                passes = false;
                break;
            }
            key = QChar();
            QApplication::beep();
            return true;
        // Any other rating leaves the key and reports a pass.
        default: break;
    }
    FireCheckValue(passes);
    return key.isNull();
}
