// The field-bound rich edit: loading, editing state, posting, and its keys.
#include "controls/richedit/WwDBRichEdit.h"

#include "controls/edit/WwIntl.h"
#include "controls/edit/WwWindows.h"
#include "platform/db/ADOBlobStream.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/rtl/ScreenService.h"
#include "platform/ui/CustomGrid.h"
#include "platform/ui/Dispatch.h"

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Installs a consenting protect-change handler while code loads text.
class ProtectConsent {
public:
    // The program's handler is moved out here and moved back by the destructor; meanwhile every
    // protect-change request goes to holder_.
    explicit ProtectConsent(TCustomRichEdit& edit) : edit_(edit), saved_(std::move(edit.OnProtectChange)) {
        // The lambda captures this, so the guard must stay where it was built; copying and
        // assigning are deleted for that reason.
        edit_.OnProtectChange = [this](QObject* sender, int start, int end, bool& allow) {
            holder_.AllowChange(sender, start, end, allow);
        };
    }
    ~ProtectConsent() { edit_.OnProtectChange = std::move(saved_); }
    ProtectConsent(const ProtectConsent&) = delete;
    ProtectConsent& operator=(const ProtectConsent&) = delete;

private:
    TCustomRichEdit& edit_;
    TRichEditProtectChangeEvent saved_;
    TRichProtectClass holder_;
};

}  // namespace

// The field link reports data, editing-state and posting events through these callbacks; a focus
// request succeeds only when the edit can take focus.
TwwDBRichEdit::TwwDBRichEdit(QWidget* parent) : TwwCustomRichEdit(parent) {
    fieldLink_.OnDataChange = [this] { DataChange(); };
    fieldLink_.OnEditingChange = [this] { EditingChange(); };
    fieldLink_.OnUpdateData = [this] { UpdateData(); };
    fieldLink_.OnFocusRequest = [this] {
        if (!CanFocus()) return false;
        SetFocus();
        return true;
    };
}

// The callbacks are cleared before the data source is dropped, so detaching cannot call back into
// the edit while it is being destroyed.
TwwDBRichEdit::~TwwDBRichEdit() {
    fieldLink_.OnDataChange = nullptr;
    fieldLink_.OnEditingChange = nullptr;
    fieldLink_.OnUpdateData = nullptr;
    fieldLink_.SetDataSource(nullptr);
}

void TwwDBRichEdit::SetDataSource(TDataSource* source) { fieldLink_.SetDataSource(source); }

void TwwDBRichEdit::SetDataField(const QString& name) {
    // With the name cleared, GetReadOnly finds no field and no name and returns the window's own
    // flag.
    if (name.isEmpty()) {
        fieldLink_.SetFieldName(name);
        dataFieldAssigned_ = false;
        SetWindowReadOnly(GetReadOnly());
        return;
    }
    if (name != fieldLink_.FieldName()) {
        // A different name makes the window read-only; EditingChange makes it writable once the
        // content is loaded and editing begins.
        SetWindowReadOnly(true);
        dataFieldAssigned_ = true;
    }
    fieldLink_.SetFieldName(name);
}

bool TwwDBRichEdit::IsBlob() const { return dynamic_cast<const TBlobField*>(fieldLink_.Field()) != nullptr; }

bool TwwDBRichEdit::GetReadOnly() const {
    TField* field = fieldLink_.Field();
    // The order decides: with no field and no name the window flag rules; a read-only link comes
    // next; a named but unresolved field, or one without a data set, is writable; otherwise
    // CanModify and then the field's own flag decide.
    if (!field && fieldLink_.FieldName().isEmpty()) return WindowReadOnly();
    if (fieldLink_.ReadOnly()) return true;
    if (!field || !fieldLink_.DataSet()) return false;
    if (fieldLink_.DataSet()->CanModify()) return field->ReadOnly();
    return true;
}

void TwwDBRichEdit::SetReadOnly(bool readOnly) {
    // Without a field the window flag is set at once; with one, EditingChange sets it from the
    // editing state.
    if (!fieldLink_.Field()) SetWindowReadOnly(readOnly);
    fieldLink_.SetReadOnly(readOnly);
}

// ---- the link's events

void TwwDBRichEdit::DataChange() {
    TField* field = fieldLink_.Field();
    if (!field) {
        // Every load here runs under QuietChanges, so the text set raises no Change and starts no
        // edit.
        const QuietChanges quiet(*this);
        SetText(QString());
        memoLoaded_ = false;
        return;
    }
    if (!IsBlob()) {
        memoLoaded_ = false;
        const QuietChanges quiet(*this);
        // A non-blob field shows its edit text while focused and modifiable, its display text
        // otherwise.
        SetText(focused_ && fieldLink_.CanModify() ? field->EditText() : field->DisplayText());
        memoLoaded_ = true;
        return;
    }
    // A blob field loads when AutoDisplay is on or loaded content is being edited; otherwise its
    // label shows in parentheses until Enter or a double click loads it.
    if (AutoDisplay || (fieldLink_.Editing() && memoLoaded_)) {
        // savedFieldText_ holds a value only while BeginFieldEdit calls Edit, so a refresh raised
        // by Edit with an unchanged value keeps the current text.
        if (!savedFieldText_.isEmpty() && savedFieldText_ == field->AsString()) return;
        memoLoaded_ = false;
        if (isVisible() || !isHidden()) LoadMemo();
        return;
    }
    memoLoaded_ = false;
    const QuietChanges quiet(*this);
    SetText(QStringLiteral("(%1)").arg(field->DisplayLabel()));
}

void TwwDBRichEdit::EditingChange() {
    // The window is writable only while the link edits and the content is loaded, so a placeholder
    // label cannot be typed into.
    if (fieldLink_.Field()) SetWindowReadOnly(!(fieldLink_.Editing() && memoLoaded_));
}

void TwwDBRichEdit::UpdateData() {
    TField* field = fieldLink_.Field();
    // Nothing is posted unless the content was loaded and modified, so a placeholder label never
    // reaches the field.
    if (!field || !Modified() || !memoLoaded_) return;
    if (!IsBlob()) {
        field->SetAsString(Text());
        return;
    }
    // Flush pushes the saved bytes into the field before the write stream goes away.
    TADOBlobStream blob(*field, bmWrite);
    Lines().SaveToStream(blob);
    blob.Flush();
}

void TwwDBRichEdit::TakeEditorContent(TwwCustomRichEdit& editor) {
    TField* field = fieldLink_.Field();
    if (!field) {
        TwwCustomRichEdit::TakeEditorContent(editor);
        return;
    }
    // BeginFieldEdit puts the data set into editing where allowed before the editor's text or
    // stream replaces the field's value.
    BeginFieldEdit();
    if (!IsBlob()) {
        field->SetAsString(editor.Text());
        return;
    }
    TADOBlobStream blob(*field, bmWrite);
    editor.Lines().SaveToStream(blob);
    blob.Flush();
}

void TwwDBRichEdit::UpdateFieldData() { fieldLink_.UpdateRecord(); }

void TwwDBRichEdit::LoadMemo() {
    TField* field = fieldLink_.Field();
    // The load happens once: loaded content, no field, or a non-blob field return at once.
    if (!field || memoLoaded_ || !IsBlob()) return;
    const bool loading = LoadingText;
    // LoadingText is saved and restored on every exit, as LoadFromBlobField also does, so nested
    // loads keep the outer value; while set, Change starts no edit.
    LoadingText = true;
    const rtl::HourGlass hourglass;
    try {
        const ProtectConsent consent(*this);
        memoLoaded_ = true;
        LoadFromBlobField(field);
        // An empty field, outside paint-copy state, gets a left-aligned paragraph without
        // numbering and the edit's font colour for new text.
        if (!InPaintCopyState(this) && field->AsString().isEmpty()) {
            const QuietChanges quiet(*this);
            ApplyParagraphFormat(pmNumbering | pmAlignment, TwwIntl::Global().RichEdit.ParagraphDialog.AlignLeft, 0, 0,
                                 0, 0, {}, 0, 0, 0, 0, false);
            QTextCharFormat colour;
            colour.setForeground(ui::ToQColor(Font().Color()));
            mergeCurrentCharFormat(colour);
        }
    } catch (const EOutOfResources& error) {
        // Running out of resources shows the error message in parentheses; any other exception
        // restores LoadingText and propagates.
        const QuietChanges quiet(*this);
        SetText(QStringLiteral("(%1)").arg(error.Message()));
    } catch (...) {
        LoadingText = loading;
        throw;
    }
    LoadingText = loading;
    // After loading, the read-only flag follows the editing state and the loaded text counts as
    // unmodified.
    EditingChange();
    SetModified(false);
}

void TwwDBRichEdit::BeginFieldEdit() {
    if (fieldLink_.Field() && !fieldLink_.Editing()) {
        savedFieldText_ = fieldLink_.Field()->AsString();
        if (DataSource() && DataSource()->State() == dsBrowse && DataSource()->AutoEdit) fieldLink_.Edit();
        savedFieldText_.clear();
    }
    // Inside a grid the link is marked modified on every call while editing.
    if (ParentGrid() && !ReadOnly() && fieldLink_.Editing()) fieldLink_.Modified();
}

void TwwDBRichEdit::Change() {
    // Only changes of loaded content in a writable field start editing; loads under LoadingText or
    // QuietChanges do not.
    if (fieldLink_.Field() && memoLoaded_ && !LoadingText && !GetReadOnly()) {
        BeginFieldEdit();
        fieldLink_.Modified();
    }
    TwwCustomRichEdit::Change();
}

// ---- loading fields

void TwwDBRichEdit::LoadFromBlobField(TField* Field) {
    if (!Field) return;
    const bool loading = LoadingText;
    const int maxLength = MaxLength();
    LoadingText = true;
    // The length limit is raised by one during the load and restored afterwards on success and on
    // failure.
    if (maxLength > 0) SetMaxLength(maxLength + 1);
    try {
        TwwRichMemoryStream content;
        {
            // The blob stream is scoped so it closes before the memory copy is loaded.
            TADOBlobStream blob(*Field, bmRead);
            content.CopyFrom(blob, 0);
        }
        content.SetPosition(0);
        Lines().Clear();
        Lines().LoadFromStream(content);
    } catch (...) {
        SetMaxLength(maxLength);
        LoadingText = loading;
        throw;
    }
    SetMaxLength(maxLength);
    LoadingText = loading;
}

void TwwDBRichEdit::LoadFromFieldLimited(TField* Field, int MaxChunks) {
    if (!Field) return;
    const QuietChanges quiet(*this);
    TADOBlobStream blob(*Field, bmRead);
    if (PlainText) {
        LoadFromStreamLimited(blob, false, MaxChunks);
    } else {
        // The RTF source enters as text, cut by the limit, and is then parsed as RTF in place of the selection.
        PlainText = true;
        TwwRichMemoryStream source;
        try {
            LoadFromStreamLimited(blob, false, MaxChunks);
            Lines().SaveToStream(source);
        } catch (...) {
            // PlainText is restored on both paths, so a failure leaves the edit in RTF mode.
            PlainText = false;
            throw;
        }
        PlainText = false;
        Lines().Clear();
        source.SetPosition(0);
        LoadFromStreamLimited(source, true, 0);
    }
    // Content loaded this way counts as not loaded: typed keys are dropped, and Enter or a double
    // click loads the field in full.
    memoLoaded_ = false;
}

// ---- keys, focus and mouse

void TwwDBRichEdit::KeyDown(Word& key, TShiftState shift) {
    if (ParentGrid()) {
        // In a grid, Escape with no changes, paging and arrow keys (unless WantNavigationKeys or
        // Alt is held) and Ctrl+Home or Ctrl+End go to the grid and are consumed.
        const bool navigation = (key == VK_PRIOR || key == VK_NEXT || key == VK_UP || key == VK_DOWN) &&
                                !WantNavigationKeys && !shift.Contains(ssAlt);
        const bool ends = (key == VK_HOME || key == VK_END) && shift.Contains(ssCtrl);
        if ((key == VK_ESCAPE && !Modified()) || navigation || ends) {
            GiveKeyToGrid(key, shift);
            key = 0;
            return;
        }
    }
    TwwCustomRichEdit::KeyDown(key, shift);
    if (key == 0) return;
    if (key == VK_F2 && PopupOptions.Contains(rpoPopupEdit)) {
        Execute();
        key = 0;
        return;
    }
    const bool pasteKey = (key == VK_INSERT && shift.Contains(ssShift)) || (key == 'V' && shift.Contains(ssCtrl));
    // A paste key is swallowed when nothing can be pasted.
    if (pasteKey && !CanPaste()) {
        key = 0;
        return;
    }
    if (!fieldLink_.Field() || !memoLoaded_) return;
    // Delete, Backspace, cut and paste start editing before the text changes, so the data set
    // edits when Change follows.
    if (key == VK_DELETE || key == VK_BACK || pasteKey || (key == 'X' && shift.Contains(ssCtrl))) {
        BeginFieldEdit();
    } else if (key == VK_RETURN) {
        if (WantReturns) {
            BeginFieldEdit();
        } else {
            // With WantReturns off, Enter moves the caret to the start and is consumed.
            SetSelStart(0);
            SetSelLength(0);
            key = 0;
        }
    }
}

void TwwDBRichEdit::KeyPress(QChar& key) {
    if (key == u'\t' && !WantTabs) {
        key = QChar();
        return;
    }
    TwwCustomRichEdit::KeyPress(key);
    if (key.isNull() || !fieldLink_.Field()) return;
    // Before loading, every key is dropped; Enter loads the content instead.
    if (!memoLoaded_) {
        if (key == u'\r') LoadMemo();
        key = QChar();
        return;
    }
    // A printable character the field rejects beeps and is dropped.
    if (key >= u' ' && !fieldLink_.Field()->IsValidChar(key)) {
        QApplication::beep();
        key = QChar();
        return;
    }
    // Every typed character starts editing, not only those of one code page.
    if (key >= u' ' || key == u'\b' || key == u'\t' || key == u'\n' || key == u'\r' || key == QChar(0x16) ||
        key == QChar(0x18)) {
        // Backspace, Tab, LF, CR, Ctrl+V (0x16) and Ctrl+X (0x18) also start editing; Escape
        // (0x1B) resets the link instead.
        BeginFieldEdit();
    } else if (key == QChar(0x1B)) {
        fieldLink_.Reset();
    }
}

void TwwDBRichEdit::DoEnter() {
    const bool wasFocused = focused_;
    TwwCustomRichEdit::DoEnter();
    // focused_ is read before the base handler, so the reset happens only when it was false on
    // entry, and only for non-blob fields.
    if (!wasFocused && fieldLink_.Field() && !IsBlob()) fieldLink_.Reset();
}

void TwwDBRichEdit::DoExit() {
    try {
        // A failed post queues a return of focus to the edit and rethrows, so the base exit
        // handler does not run.
        fieldLink_.UpdateRecord();
    } catch (...) {
        QMetaObject::invokeMethod(
            this, [this] { ui::Dispatch(this, [this] { SetFocus(); }); }, Qt::QueuedConnection);
        throw;
    }
    TwwCustomRichEdit::DoExit();
    if (fieldLink_.Field() && !IsBlob()) fieldLink_.Reset();
}

void TwwDBRichEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click on unloaded content loads it instead of selecting a word.
    if (fieldLink_.Field() && !memoLoaded_) ui::Dispatch(this, [this] { LoadMemo(); });
    else TwwCustomRichEdit::mouseDoubleClickEvent(event);
}

void TwwDBRichEdit::paintEvent(QPaintEvent* event) {
    ui::Dispatch(this, [&] {
        // In paint-copy state a blob field is drawn from a hidden copy instead of this edit's
        // document.
        if (InPaintCopyState(this) && IsBlob()) PaintCopy();
        else TwwCustomRichEdit::paintEvent(event);
    });
}

void TwwDBRichEdit::PaintCopy() {
    if (!paintCopy_) {
        // The hidden copy is made once, without a parent, and kept; each paint refreshes its
        // gutter, geometry and font and reloads the blob.
        paintCopy_ = std::make_unique<TwwDBRichEdit>(nullptr);
        paintCopy_->SetVisible(false);
    }
    paintCopy_->GutterWidth = GutterWidth;
    paintCopy_->setGeometry(geometry());
    paintCopy_->Font().Assign(Font());
    paintCopy_->LoadFromBlobField(fieldLink_.Field());
    QTextDocument& document = *paintCopy_->document();
    // A width of -1 lays the text out unwrapped when word wrap is off.
    document.setTextWidth(WordWrap() ? viewport()->width() : -1);
    QPainter painter(viewport());
    document.drawContents(&painter, viewport()->rect());
}

void TwwDBRichEdit::changeEvent(QEvent* event) {
    ui::Dispatch(this, [&] {
        // A new parent loads the content again.
        if (event->type() == QEvent::ParentChange) memoLoaded_ = false;
        TwwCustomRichEdit::changeEvent(event);
    });
}
