// The rich-text memo's core: engine and window class, popup menu, keys, streaming, stored values and re-creation.
#include "controls/richedit/WwRichEdit.h"

#include "controls/edit/WwIntl.h"
#include "controls/edit/WwWindows.h"
#include "controls/richedit/WwFindDialogs.h"
#include "controls/richedit/WwRichStreamChunks.h"
#include "platform/rtl/ComponentStreamValues.h"
#include "platform/rtl/ScreenService.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/Application.h"
#include "platform/ui/CustomGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/Menus.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>
#include <cstring>

namespace {

// Raises MaxLength by one and sets LoadingText while content is loaded, so that the whole content fits.
class LoadingScope {
public:
    // The previous LoadingText is saved, so nested scopes put back the outer value instead of
    // clearing it.
    explicit LoadingScope(TwwCustomRichEdit& edit)
        : edit_(edit), loading_(edit.LoadingText), maxLength_(edit.MaxLength()) {
        edit_.LoadingText = true;
        // A MaxLength of 0 or less is left alone.
        if (maxLength_ > 0) edit_.SetMaxLength(maxLength_ + 1);
    }
    // The destructor runs on exceptions too, so a failed load still restores the limit and the
    // flag.
    ~LoadingScope() {
        edit_.SetMaxLength(maxLength_);
        edit_.LoadingText = loading_;
    }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

private:
    TwwCustomRichEdit& edit_;
    bool loading_;
    int maxLength_;
};

}  // namespace

// Returns the nearest grid ancestor, or null outside a grid; the key and double-click handling
// below changes only when a grid is found.
TCustomGrid* TwwCustomRichEdit::ParentGrid() const {
    for (QWidget* parent = parentWidget(); parent; parent = parent->parentWidget())
        if (auto* grid = dynamic_cast<TCustomGrid*>(parent)) return grid;
    return nullptr;
}

void TRichProtectClass::AllowChange(QObject*, int, int, bool& AllowChange) { AllowChange = true; }

TwwCustomRichEdit::TwwCustomRichEdit(QWidget* parent) : TCustomRichEdit(parent) {
    SetScrollBars(ssNone);
    SetWordWrap(true);
    PrintJobName = Application->Title();
    // Dialogs and the popup menu exist from construction, so the menu handlers can rely on them.
    CreateDialogs();
}

TwwCustomRichEdit::~TwwCustomRichEdit() = default;

QString TwwCustomRichEdit::LibraryName() const {
    // Below version 2 no library name is given, which makes WindowClassName fall back to
    // "RICHEDIT".
    if (richEditVersion_ < 2) return {};
    return MSVersion > 3 ? QStringLiteral("MSFTEDIT.DLL") : QStringLiteral("RICHED20.DLL");
}

QString TwwCustomRichEdit::WindowClassName() const {
    // The version-2 class is used only when compat switch 1 is off as well.
    if (richEditVersion_ >= 2 && !LibraryName().isEmpty() && !CompatSwitches[1].toBool())
        return QStringLiteral("RICHEDIT20A");
    return QStringLiteral("RICHEDIT");
}

void TwwCustomRichEdit::SetController(TwwController* controller) {
    AssignController(controller_, controller, this);
    // Without a controller the frame keeps its previous settings.
    if (controller_) frame_.Assign(controller_->Frame);
    RecreateWnd();
}

void TwwCustomRichEdit::SetUserSpeedButton1(TSpeedButton* button) {
    userSpeedButton1_ = button;
    // It shows on the editor's tool bar only.
    if (button) button->hide();
}

void TwwCustomRichEdit::SetUserSpeedButton2(TSpeedButton* button) {
    userSpeedButton2_ = button;
    if (button) button->hide();
}

void TwwCustomRichEdit::SetOleOptions(TwwRichEditOleOptions options) {
    // The same options skip re-creation, which would otherwise reload the whole content.
    if (options == oleOptions_) return;
    oleOptions_ = options;
    RecreateWnd();
}

void TwwCustomRichEdit::RecreateWnd() {
    // The modified flag outlives the window, as the content does.
    const bool modified = Modified();
    savedStream_.Clear();
    // The content is saved through lines_, whose format follows PlainText, and LoadSavedContent
    // reloads it the same way.
    lines_.SaveToStream(savedStream_);
    streamSaved_ = true;
    {
        const LoadingScope loading(*this);
        const QuietChanges quiet(*this);
        // The text is cleared with change notification off, so handlers never see the empty edit
        // between save and reload.
        SetText(QString());
    }
    LoadSavedContent();
    SetModified(modified);
}

void TwwCustomRichEdit::LoadSavedContent() {
    // streamSaved_ makes the load happen once per save; it is cleared first so a nested call does
    // not load twice.
    if (!streamSaved_) return;
    streamSaved_ = false;
    const LoadingScope loading(*this);
    const QuietChanges quiet(*this);
    savedStream_.SetPosition(0);
    lines_.LoadFromStream(savedStream_);
    savedStream_.Clear();
}

void TwwCustomRichEdit::DoURLOpen(const QString& URLLink, bool& UseDefault) {
    // The handler receives a copy of the link, so changes it makes to the text do not reach the
    // caller.
    QString link = URLLink;
    ui::Fire(OnURLOpen, this, link, GetField(), UseDefault);
}

void TwwCustomRichEdit::LoadFromStreamLimited(TStream& Stream, bool Selection, int MaxChunks) {
    // state counts the chunks read so that ReadRichChunk can stop after MaxChunks; 0 is the
    // starting count.
    controls::RichReadState state{&Stream, 0, MaxChunks};
    const auto reader = [&state](char* buffer, int count, int& read) {
        return controls::ReadRichChunk(state, buffer, count, read);
    };
    const qint64 start = Stream.Position();
    const controls::RichFormat format = PlainText ? controls::RichFormat::Text : controls::RichFormat::Rtf;
    if (StreamIn(format, Selection, reader)) return;
    // Only a failed RTF load of the whole content is retried; failures in plain-text mode or for a
    // selection return without a retry.
    if (format != controls::RichFormat::Rtf || Selection) return;
    // The retry rewinds to the start position and resets the chunk count, so the text load reads
    // the same bounded prefix. If that fails too, an exception is thrown.
    Stream.SetPosition(start);
    state.chunks = 0;
    if (!StreamIn(controls::RichFormat::Text, false, reader))
        throw EOutOfResources(QStringLiteral("Failed to Load Stream"));
}

bool TwwCustomRichEdit::IsTransparent() const { return frame_.Transparent() && frame_.IsFrameEffective(); }

void TwwCustomRichEdit::DoInitDialog(QWidget* Form) { ui::Fire(OnInitDialog, this, Form); }
void TwwCustomRichEdit::DoCloseDialog(QWidget* Form) { ui::Fire(OnCloseDialog, this, Form); }
void TwwCustomRichEdit::DoCreateDialog(QWidget* Form) { ui::Fire(OnCreateDialog, this, Form); }

// ---- links

namespace {

// Addresses as a rich edit detects them: a scheme or "www." and everything up to a blank or a quote.
const QRegularExpression& LinkPattern() {
    // The pattern is compiled once, on first use, and shared by LinkAt and MarkLinks.
    static const QRegularExpression pattern(
        QStringLiteral("(?:https?://|ftp://|file:|mailto:|news:|www\\.)[^\\s<>\"]+"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

}  // namespace

void TwwCustomRichEdit::SetAutoURLDetect(bool detect) {
    autoURLDetect_ = detect;
    // Re-marking right away adds or removes the underlines; when detection is off MarkLinks
    // installs an empty list.
    MarkLinks();
}

bool TwwCustomRichEdit::LinkAt(int position, int& start, int& length) const {
    if (!autoURLDetect_) return false;
    // Only the block holding the position is searched, so a link never spans two paragraphs.
    const QTextBlock block = document()->findBlock(position);
    for (auto it = LinkPattern().globalMatch(block.text()); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const int from = block.position() + int(match.capturedStart());
        if (position >= from && position < from + match.capturedLength()) {
            start = from;
            length = int(match.capturedLength());
            return true;
        }
    }
    return false;
}

void TwwCustomRichEdit::MarkLinks() {
    // Links are shown as extra selections rather than as character formats, so marking them leaves
    // the document and its modified state unchanged. Every change rebuilds the whole list.
    QList<QTextEdit::ExtraSelection> marks;
    if (autoURLDetect_) {
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            for (auto it = LinkPattern().globalMatch(block.text()); it.hasNext();) {
                const QRegularExpressionMatch match = it.next();
                QTextEdit::ExtraSelection mark;
                mark.cursor = QTextCursor(document());
                mark.cursor.setPosition(block.position() + int(match.capturedStart()));
                mark.cursor.setPosition(block.position() + int(match.capturedEnd()), QTextCursor::KeepAnchor);
                mark.format.setFontUnderline(true);
                mark.format.setForeground(Qt::blue);
                marks.append(mark);
            }
        }
    }
    setExtraSelections(marks);
}

void TwwCustomRichEdit::Change() {
    if (autoURLDetect_) MarkLinks();
    TCustomRichEdit::Change();
}

void TwwCustomRichEdit::mousePressEvent(QMouseEvent* event) {
    ui::Dispatch(this, [&] {
        int start = 0;
        int length = 0;
        // Only a left press on a link arms the release, which opens a link only when linkPressed_
        // is set.
        if (event->button() == Qt::LeftButton)
            linkPressed_ = LinkAt(cursorForPosition(event->position().toPoint()).position(), start, length);
        TCustomRichEdit::mousePressEvent(event);
    });
}

void TwwCustomRichEdit::mouseReleaseEvent(QMouseEvent* event) {
    ui::Dispatch(this, [&] {
        TCustomRichEdit::mouseReleaseEvent(event);
        // The base handler runs first, so the release finishes selecting even when a link is then
        // opened.
        if (event->button() != Qt::LeftButton || !linkPressed_) return;
        linkPressed_ = false;
        int start = 0;
        int length = 0;
        // The link opened is the one under the release point.
        if (!LinkAt(cursorForPosition(event->position().toPoint()).position(), start, length)) return;
        const QString link = document()->toPlainText().mid(start, length);
        bool useDefault = true;
        DoURLOpen(link, useDefault);
        // A handler that sets UseDefault to false has handled the link itself, so nothing is
        // opened.
        if (!useDefault) return;
        const rtl::HourGlass hourglass;
        QDesktopServices::openUrl(QUrl::fromUserInput(link));
    });
}

// ---- popup menu

void TwwCustomRichEdit::CreateDialogs() {
    findDialog_ = new TFindDialog(this);
    // The find dialog starts with the direction choice hidden.
    findDialog_->Options = {frHideUpDown, frReplace, frReplaceAll};
    replaceDialog_ = new TReplaceDialog(this);
    fontDialog_ = new TFontDialog(this);
    findDialog_->OnFind = [this](QObject*) { FindNotification(*findDialog_); };
    replaceDialog_->OnFind = [this](QObject*) { FindNotification(*replaceDialog_); };
    replaceDialog_->OnReplace = [this](QObject*) { ReplaceNotification(); };
    // Closing either dialog puts back the HideSelection value saved in savedHideSelection_; the
    // replace dialog shares this handler.
    findDialog_->OnClose = [this](QObject*) { HideSelection = savedHideSelection_; };
    replaceDialog_->OnClose = findDialog_->OnClose;
    CreatePopupItems();
    // The built-in menu is installed only when no popup menu is assigned.
    if (!PopupMenu()) SetPopupMenu(popup_);
}

TMenuItem* TwwCustomRichEdit::AddItem(const std::function<void()>& click) {
    auto* item = new TMenuItem(popup_);
    // An item without a click handler becomes a separator, shown as "-", and SetPopupCaptions
    // never renames it.
    item->SetCaption(click ? QString() : QStringLiteral("-"));
    if (click) item->OnClick = [click](QObject*) { click(); };
    popup_->Items()->Add(item);
    return item;
}

void TwwCustomRichEdit::CreatePopupItems() {
    popup_ = new TPopupMenu(this);
    popup_->OnPopup = [this](QObject*) { PopupMenuPopup(); };
    // Items are added in menu order, with a separator after each group; PopupMenuPopup decides
    // which of them show.
    items_.Edit = AddItem([this] { Execute(); });
    items_.EditLine = AddItem();
    items_.Cut = AddItem([this] {
        // Each changing command calls BeginFieldEdit before it changes the text, so a data-aware
        // edit can enter edit mode first.
        BeginFieldEdit();
        cut();
    });
    items_.Copy = AddItem([this] { copy(); });
    items_.Paste = AddItem([this] {
        BeginFieldEdit();
        paste();
    });
    items_.ClipboardLine = AddItem();
    items_.Bold = AddItem([this] {
        BeginFieldEdit();
        // The item's checked state, set from the caret's format when the menu opened, decides
        // whether the effect is turned on or off.
        ToggleEffect(fsBold, !items_.Bold->Checked());
    });
    items_.Italic = AddItem([this] {
        BeginFieldEdit();
        ToggleEffect(fsItalic, !items_.Italic->Checked());
    });
    items_.Underline = AddItem([this] {
        BeginFieldEdit();
        ToggleEffect(fsUnderline, !items_.Underline->Checked());
    });
    items_.StyleLine = AddItem();
    items_.Font = AddItem([this] { ShowFontDialog(); });
    items_.Bullet = AddItem([this] { SetBullets(!items_.Bullet->Checked()); });
    items_.Paragraph = AddItem([this] { ShowParagraphDialog(); });
    items_.Tabs = AddItem([this] { ShowTabsDialog(); });
    items_.FormatLine = AddItem();
    items_.Find = AddItem([this] { ShowFindDialog(); });
    items_.Replace = AddItem([this] { ShowReplaceDialog(); });
    items_.FindLine = AddItem();
    items_.InsertObject = AddItem([this] { InsertObjectDialog(); });
    items_.SpellCheck = AddItem([this] { SpellCheck(); });
    SetPopupCaptions();
}

void TwwCustomRichEdit::SetPopupCaptions() {
    // The captions come from the global language settings, and Loaded calls this again to pick up
    // their current values.
    const TwwRichEditPopupMenuLabels& labels = TwwIntl::Global().RichEdit.PopupMenuLabels;
    items_.Edit->SetCaption(labels.EditCaption);
    items_.Cut->SetCaption(labels.CutCaption);
    items_.Copy->SetCaption(labels.CopyCaption);
    items_.Paste->SetCaption(labels.PasteCaption);
    items_.Bold->SetCaption(labels.BoldCaption);
    items_.Italic->SetCaption(labels.ItalicCaption);
    items_.Underline->SetCaption(labels.UnderlineCaption);
    items_.Font->SetCaption(labels.FontCaption);
    items_.Bullet->SetCaption(labels.BulletStyleCaption);
    items_.Paragraph->SetCaption(labels.ParagraphCaption);
    items_.Tabs->SetCaption(labels.TabsCaption);
    items_.Find->SetCaption(labels.FindCaption);
    items_.Replace->SetCaption(labels.ReplaceCaption);
    items_.InsertObject->SetCaption(labels.InsertObjectCaption);
    items_.SpellCheck->SetCaption(labels.SpellCheckCaption);
}

void TwwCustomRichEdit::PopupMenuPopup() {
    TwwRichEditPopupOptions options = PopupOptions;
    // The spell-check item is offered only in controls whose class inherits from
    // TwwDBRichEditMSWord.
    if (!InheritsFromClassName(this, QStringLiteral("TwwDBRichEditMSWord"))) options.Exclude(rpoPopupMSWordSpellCheck);
    const bool readOnly = ReadOnly();
    // Read-only keeps just edit, cut, copy, paste and find; cut and paste are then disabled below,
    // leaving view, copy and find usable.
    if (readOnly)
        options =
            options * TwwRichEditPopupOptions{rpoPopupEdit, rpoPopupCut, rpoPopupCopy, rpoPopupPaste, rpoPopupFind};
    const TwwRichEditPopupMenuLabels& labels = TwwIntl::Global().RichEdit.PopupMenuLabels;
    items_.Edit->SetCaption(readOnly ? labels.ViewCaption : labels.EditCaption);
    const auto any = [&options](std::initializer_list<TwwRichEditPopupOption> list) {
        for (const TwwRichEditPopupOption option : list)
            if (options.Contains(option)) return true;
        return false;
    };
    const std::pair<TMenuItem*, TwwRichEditPopupOption> plain[] = {
        {items_.Edit, rpoPopupEdit},           {items_.Cut, rpoPopupCut},
        {items_.Copy, rpoPopupCopy},           {items_.Paste, rpoPopupPaste},
        {items_.Bold, rpoPopupBold},           {items_.Italic, rpoPopupItalic},
        {items_.Underline, rpoPopupUnderline}, {items_.Font, rpoPopupFont},
        {items_.Bullet, rpoPopupBullet},       {items_.Paragraph, rpoPopupParagraph},
        {items_.Tabs, rpoPopupTabs},           {items_.Find, rpoPopupFind},
        {items_.Replace, rpoPopupReplace},     {items_.SpellCheck, rpoPopupMSWordSpellCheck}};
    for (const auto& [item, option] : plain) item->SetVisible(options.Contains(option));
    // Embedded objects need object servers this system does not have: the item is never offered.
    const bool insertObject = false;
    items_.InsertObject->SetVisible(insertObject);
    // A separator shows only when a visible group lies both above and below it. With just Copy and
    // Find visible, ClipboardLine shows while EditLine, StyleLine and FormatLine stay hidden.
    const bool clipboard = any({rpoPopupCut, rpoPopupCopy, rpoPopupPaste});
    const bool styles = any({rpoPopupBold, rpoPopupItalic, rpoPopupUnderline});
    const bool formats = any({rpoPopupFont, rpoPopupBullet, rpoPopupParagraph, rpoPopupTabs});
    const bool finds = any({rpoPopupFind, rpoPopupReplace});
    const bool later = formats || finds || insertObject || options.Contains(rpoPopupMSWordSpellCheck);
    items_.EditLine->SetVisible(options.Contains(rpoPopupEdit) && (clipboard || styles || later));
    items_.ClipboardLine->SetVisible(clipboard && (styles || later));
    items_.StyleLine->SetVisible(styles && later);
    items_.FormatLine->SetVisible(formats && (finds || insertObject || options.Contains(rpoPopupMSWordSpellCheck)));
    items_.FindLine->SetVisible(insertObject && finds);
    const bool selected = SelLength() > 0;
    items_.Cut->SetEnabled(selected && !readOnly);
    items_.Copy->SetEnabled(selected);
    items_.Paste->SetEnabled(CanPaste() && !readOnly);
    // The check marks follow the format at the caret, not the whole selection.
    const QTextCharFormat format = textCursor().charFormat();
    items_.Bullet->SetChecked(textCursor().currentList() != nullptr);
    items_.Bold->SetChecked(format.fontWeight() >= QFont::Bold);
    items_.Italic->SetChecked(format.fontItalic());
    items_.Underline->SetChecked(format.fontUnderline());
}

void TwwCustomRichEdit::Loaded() { SetPopupCaptions(); }

bool TwwCustomRichEdit::CanPaste() const {
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (!mime) return false;
    // Pictures come in only as embedded objects, which this edit does not keep.
    if (mime->hasImage()) return false;
    return canInsertFromMimeData(mime);
}

// ---- form descriptions

void TwwCustomRichEdit::SetRichEditVersion(int version) {
    // Re-creation happens only for a real change, because it reloads the whole content.
    const bool changed = version != richEditVersion_;
    richEditVersion_ = version;
    if (changed) RecreateWnd();
}

void TwwCustomRichEdit::WriteDefinedProperties(rtl::ValueWriter& writer) {
    // Writing always records version 2 and switches the edit to it.
    richEditVersion_ = 2;
    writer.WriteStr(QStringLiteral("RichEditVersion"));
    writer.WriteInteger(2);
    // A data-bound edit stores no content, because its content comes from the field.
    if (DataFieldAssigned() || GetField()) return;
    TwwRichMemoryStream content;
    const bool plain = PlainText;
    // PlainText is switched off for the save so the content is always written as RTF, then set
    // back.
    PlainText = false;
    lines_.SaveToStream(content);
    PlainText = plain;
    QByteArray data(4, '\0');
    const quint32 length = quint32(content.Size());
    // The length goes first as four little-endian bytes: 300 bytes of content give 2C 01 00 00.
    for (int i = 0; i < 4; ++i) data[i] = char((length >> (8 * i)) & 0xFF);
    writer.WriteStr(QStringLiteral("Data"));
    writer.WriteBinary(data + content.Bytes());
}

bool TwwCustomRichEdit::ReadDefinedProperty(const QString& name, rtl::ValueReader& reader) {
    if (name == QLatin1String("RichEditVersion")) {
        // Setting the version can re-create the window, keeping whatever content is already
        // loaded.
        SetRichEditVersion(reader.ReadInteger());
        return true;
    }
    if (name != QLatin1String("Data")) return false;
    const QByteArray data = reader.ReadBinary();
    PlainText = false;
    quint32 length = 0;
    // Reads at most four bytes; a shorter block gives a partial length.
    for (int i = 0; i < 4 && i < data.size(); ++i) length |= quint32(quint8(data[i])) << (8 * i);
    // The length is the description's word; no more than the bytes that follow it are read.
    const qsizetype available = std::max<qsizetype>(data.size() - 4, 0);
    if (length > 0 && !DataFieldAssigned() && !GetField()) {
        TwwRichMemoryStream content;
        // A stated length of 100 with only 6 bytes after the prefix loads just those 6 bytes.
        const QByteArray bytes = data.mid(4, std::min<qsizetype>(length, available));
        content.Write(bytes.constData(), bytes.size());
        content.SetPosition(0);
        const LoadingScope loading(*this);
        lines_.LoadFromStream(content);
    }
    // Data counts as read even when nothing was loaded (zero length, or a bound edit), so
    // ReadState does not re-parse the lines.
    dataRead_ = true;
    return true;
}

void TwwCustomRichEdit::ReadState(const std::function<void()>& read) {
    // Version 1 stays in effect unless the description contains a RichEditVersion value.
    richEditVersion_ = 1;
    dataRead_ = false;
    if (DataFieldAssigned()) {
        read();
        return;
    }
    // Lines are read as plain text; a Data value, when present, switches PlainText off and loads
    // the RTF itself.
    PlainText = true;
    read();
    if (dataRead_) return;
    // Older descriptions keep RTF source as lines of text: parse them.
    TwwRichMemoryStream source;
    // Without Data, the lines just read are taken back out as text and parsed again as RTF.
    lines_.SaveToStream(source);
    source.SetPosition(0);
    PlainText = false;
    const LoadingScope loading(*this);
    lines_.LoadFromStream(source);
}

// ---- keys and focus

bool TwwCustomRichEdit::WantsKey(Word key, TShiftState shift) const {
    if (ParentGrid()) {
        // Inside a grid, Enter is refused when returns are not wanted or Ctrl is held, leaving it
        // to the grid.
        if (key == VK_RETURN && (!WantReturns || shift.Contains(ssCtrl))) return false;
    }
    return TCustomRichEdit::WantsKey(key, shift);
}

bool TwwCustomRichEdit::GiveKeyToGrid(Word key, TShiftState shift) {
    TCustomGrid* grid = ParentGrid();
    if (!grid) return false;
    // The key goes to the grid only if the grid actually took the focus. The result is true
    // whenever a grid exists, so the edit drops the key even then.
    grid->SetFocus();
    if (grid->Focused()) grid->KeyDown(key, shift);
    return true;
}

void TwwCustomRichEdit::KeyDown(Word& key, TShiftState shift) {
    // Tab (when the grid moves between cells with it) and Enter leave a cell.
    const TCustomGrid* grid = ParentGrid();
    // Tab leaves a cell only in a grid whose options include goTabs.
    const bool tab = key == VK_TAB && grid && grid->Options().Contains(goTabs);
    if ((tab || (key == VK_RETURN && (!WantReturns || shift.Contains(ssCtrl)))) && GiveKeyToGrid(key, shift)) {
        // A zero key tells the caller the key was used up.
        key = 0;
        return;
    }
    TCustomRichEdit::KeyDown(key, shift);
}

void TwwCustomRichEdit::KeyPress(QChar& key) {
    // In a grid the Tab character is dropped, so it never enters the text.
    if (key == u'\t' && ParentGrid()) key = QChar();
    TCustomRichEdit::KeyPress(key);
}

void TwwCustomRichEdit::DoEnter() {
    focused_ = true;
    // AutoSelect selects the whole content on each entry.
    if (AutoSelect) SelectAll();
    update();
    TCustomRichEdit::DoEnter();
}

void TwwCustomRichEdit::DoExit() {
    focused_ = false;
    // Unfocused, the selection shows only when HideSelection is off (a search dialog turns it off meanwhile).
    QPalette colours = palette();
    // The inactive highlight takes either the normal background and text colours (hiding the
    // selection) or the active highlight colours (showing it).
    const QPalette::ColorRole back = HideSelection ? QPalette::Base : QPalette::Highlight;
    const QPalette::ColorRole fore = HideSelection ? QPalette::Text : QPalette::HighlightedText;
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, back));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, colours.color(QPalette::Active, fore));
    setPalette(colours);
    TCustomRichEdit::DoExit();
}

void TwwCustomRichEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    ui::Dispatch(this, [&] {
        // In a grid a double-click opens the editor instead of selecting a word.
        if (ParentGrid()) Execute();
        else TCustomRichEdit::mouseDoubleClickEvent(event);
    });
}
