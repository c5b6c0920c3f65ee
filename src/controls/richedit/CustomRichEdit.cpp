// The rich edit's text, selection, streaming and finding over the QTextEdit's document.
#include "controls/richedit/CustomRichEdit.h"

#include "platform/richtext/RtfKeptParts.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"
#include "platform/richtext/ShownText.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/Menus.h"

#include <QContextMenuEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <algorithm>

namespace {

// A soft line break reads as a vertical tab, as a rich edit gives it.
QString FromDocumentText(QString text) {
    // QTextDocument stores a soft line break as U+2028; turning it into '\v' gives callers the
    // same character InsertPlain turns back into a soft break, so text read out and written back
    // keeps its soft breaks.
    text.replace(QChar::LineSeparator, QLatin1Char('\v'));
    return text;
}

// Whole-word matching counts letters, digits and underscore as word characters; anything else,
// such as a space or punctuation, is a boundary.
bool IsWordCharacter(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

}  // namespace

TCustomRichEdit::TCustomRichEdit(QWidget* parent) : ControlOf(parent) {
    SetColor(clWindow);
    setTabChangesFocus(true);
    // contentsChanged fires for every edit, including the clear and inserts done by SetText and
    // StreamIn; while any QuietChanges guard is alive quiet_ is above zero and Change is skipped,
    // so loads made under a guard raise no OnChange.
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        ui::Dispatch(this, [this] {
            if (quiet_ == 0) Change();
        });
    });
    // Caret moves and selection changes both reach SelectionChange, which fires OnSelectionChange
    // and which subclasses may override.
    connect(this, &QTextEdit::cursorPositionChanged, this,
            [this] { ui::Dispatch(this, [this] { SelectionChange(); }); });
}

QString TCustomRichEdit::Text() const {
    // Soft breaks become '\v' before each '\n' between paragraphs widens to CR LF, so paragraphs
    // "a" and "b" read as "a\r\nb".
    return FromDocumentText(richtext::ShownText(*document())).replace(u'\n', QStringLiteral("\r\n"));
}

void TCustomRichEdit::SetText(const QString& text) {
    // The new text starts without the old one's formats and kept source.
    document()->clear();
    richtext::SetSource(*document(), richtext::RtfSource());
    QTextCursor cursor(document());
    InsertPlain(cursor, text);
}

int TCustomRichEdit::SelStart() const { return textCursor().selectionStart(); }

void TCustomRichEdit::SetSelStart(int position) {
    QTextCursor cursor = textCursor();
    // The position is clamped to 0..TextLength, so -5 puts the caret at 0 and a position past the
    // end puts it at the end; any selection collapses to the caret.
    cursor.setPosition(std::clamp(position, 0, TextLength()));
    setTextCursor(cursor);
}

int TCustomRichEdit::SelLength() const {
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void TCustomRichEdit::SetSelLength(int length) {
    QTextCursor cursor = textCursor();
    // The anchor goes to the selection's start before extending, so a backward selection is first
    // turned around; the end is clamped, e.g. start 8 and length -20 select 0..8 with the caret at
    // 0.
    const int start = cursor.selectionStart();
    cursor.setPosition(start);
    cursor.setPosition(std::clamp(start + length, 0, TextLength()), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

QString TCustomRichEdit::SelText() const {
    QString text = textCursor().selectedText();
    // selectedText marks paragraph ends with U+2029; they become CR LF as in Text, and soft breaks
    // become '\v'.
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return FromDocumentText(text);
}

void TCustomRichEdit::SetSelText(const QString& text) {
    QTextCursor cursor = textCursor();
    // InsertPlain replaces the cursor's selection and leaves the cursor after the new text;
    // setting it back puts the caret there.
    InsertPlain(cursor, text);
    setTextCursor(cursor);
}

void TCustomRichEdit::SelectAll() { selectAll(); }

// characterCount includes the separator a QTextDocument keeps after its last paragraph;
// subtracting it gives 0 for an empty edit, and paragraphs "ab" and "c" give 4, the inner break
// counted once.
int TCustomRichEdit::TextLength() const { return document()->characterCount() - 1; }

bool TCustomRichEdit::Modified() const { return document()->isModified(); }

void TCustomRichEdit::SetModified(bool modified) { document()->setModified(modified); }

void TCustomRichEdit::SetScrollBars(TScrollStyle style) {
    scrollBars_ = style;
    // ssNone turns both bars off; the others show a bar only when the content overflows that way.
    const bool horizontal = style == ssHorizontal || style == ssBoth;
    const bool vertical = style == ssVertical || style == ssBoth;
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TCustomRichEdit::SetBorderStyle(TBorderStyle style) {
    borderStyle_ = style;
    setFrameShape(style == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
}

// A document always has at least one block, so an empty edit reports one line.
int TCustomRichEdit::LineCount() const { return document()->blockCount(); }

int TCustomRichEdit::LineStart(int line) const {
    const QTextBlock block = document()->findBlockByNumber(line);
    // A negative or past-the-end line number gives -1; block.position counts each earlier
    // paragraph break as one character, matching SelStart.
    return line >= 0 && block.isValid() ? block.position() : -1;
}

QString TCustomRichEdit::LineText(int line) const {
    const QTextBlock block = document()->findBlockByNumber(line);
    return line >= 0 && block.isValid() ? FromDocumentText(block.text()) : QString();
}

bool TCustomRichEdit::StreamIn(controls::RichFormat format, bool selection, const controls::RichStreamReader& read) {
    QByteArray bytes;
    QByteArray buffer(controls::kRichStreamBufferBytes, '\0');
    // The reader is called until it reports zero or fewer bytes; a false return ends the load
    // before the document is touched, and a count above the buffer's size is cut to it.
    for (;;) {
        int got = 0;
        if (!read(buffer.data(), int(buffer.size()), got)) return false;
        if (got <= 0) break;
        bytes.append(buffer.constData(), std::min(got, int(buffer.size())));
    }
    const bool rtf = format == controls::RichFormat::Rtf;
    // RTF input must begin with "{\rtf"; other bytes fail here, before anything is cleared. Empty
    // RTF input takes the plain branch below and inserts nothing.
    if (rtf && !bytes.isEmpty() && !bytes.startsWith("{\\rtf")) return false;
    QTextCursor cursor = textCursor();
    // A whole load first clears text, formats and kept source; a selection load works at the
    // current cursor and replaces what is selected.
    if (!selection) {
        document()->clear();
        richtext::SetSource(*document(), richtext::RtfSource());
        cursor = QTextCursor(document());
    }
    if (rtf && !bytes.isEmpty() && !selection) {
        // A whole document keeps what it does not show for writing back.
        richtext::ReadRtf(bytes, *document());
        // ReadRtf fills the document itself, so a fresh cursor at its end leaves the caret after
        // the loaded text.
        cursor = QTextCursor(document());
        cursor.movePosition(QTextCursor::End);
    } else if (rtf && !bytes.isEmpty()) {
        richtext::InsertRtf(bytes, cursor);
    } else {
        // Text that is no UTF-8 is taken byte for byte.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8.decode(bytes);
        // One decode error anywhere makes the whole buffer read as Latin-1, one character per
        // byte, e.g. a lone 0xE9 reads as é.
        InsertPlain(cursor, utf8.hasError() ? QString::fromLatin1(bytes) : text);
    }
    setTextCursor(cursor);
    return true;
}

QByteArray TCustomRichEdit::StreamOut(controls::RichFormat format, bool selection) const {
    if (format == controls::RichFormat::Text) return (selection ? SelText() : Text()).toUtf8();
    if (!selection) return richtext::WriteRtf(*document());
    // The selection is copied into a scratch document with the same default font, so WriteRtf
    // writes only the selected part.
    QTextDocument part;
    part.setDefaultFont(document()->defaultFont());
    // Kept groups in the selection refer to the source's fonts and colours.
    richtext::SetSource(part, richtext::SourceOf(*document()));
    QTextCursor(&part).insertFragment(textCursor().selection());
    return richtext::WriteRtf(part);
}

int TCustomRichEdit::FindText(const QString& text, int start, int length, TSearchTypes options) const {
    if (text.isEmpty()) return -1;
    const QString whole = document()->toPlainText();
    // The window ends at start + length, clipped to the text; length -1 reaches the end. A match
    // must lie wholly inside: with start 0 and length 5, a three-letter match at 3 ends at 6 and
    // is rejected.
    const qsizetype end = length < 0 ? whole.size() : std::min<qsizetype>(whole.size(), qsizetype(start) + length);
    const Qt::CaseSensitivity cs = options.Contains(stMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // A negative start searches from 0; after a rejected whole-word match the search resumes one
    // character later, so overlapping matches are still tried.
    for (qsizetype at = whole.indexOf(text, std::max(start, 0), cs); at >= 0 && at + text.size() <= end;
         at = whole.indexOf(text, at + 1, cs)) {
        if (options.Contains(stWholeWord)) {
            // A match is whole only if the characters next to it, where present, are no word
            // characters; the text's ends count as boundaries.
            const bool before = at > 0 && IsWordCharacter(whole[at - 1]);
            const bool after = at + text.size() < whole.size() && IsWordCharacter(whole[at + text.size()]);
            if (before || after) continue;
        }
        return int(at);
    }
    return -1;
}

bool TCustomRichEdit::WantsKey(Word key, TShiftState shift) const {
    // Return stays only with WantReturns; Tab only with WantTabs and Ctrl up, so Ctrl+Tab still
    // moves focus; Escape never stays; every other key does.
    if (key == VK_RETURN) return WantReturns;
    if (key == VK_TAB) return WantTabs && !shift.Contains(ssCtrl);
    if (key == VK_ESCAPE) return false;
    return true;
}

void TCustomRichEdit::KeyPress(QChar& key) {
    // An unwanted CR or Tab is cleared before the base class sees it, so it is neither inserted
    // nor handled further.
    if ((key == u'\r' && !WantReturns) || (key == u'\t' && !WantTabs)) key = QChar();
    if (key.isNull()) return;
    ControlOf::KeyPress(key);
    // After the base handler, a printable key is cleared when the text left after removing the
    // selection already reaches the limit: limit 10, length 10 and 2 selected gives 8, so typing
    // over the selection goes through.
    if (maxLength_ > 0 && key >= u' ' && TextLength() - SelLength() >= maxLength_) key = QChar();
}

void TCustomRichEdit::Change() { ui::Fire(OnChange, this); }

void TCustomRichEdit::SelectionChange() { ui::Fire(OnSelectionChange, this); }

void TCustomRichEdit::insertFromMimeData(const QMimeData* source) {
    ui::Dispatch(this, [&] {
        // With no limit the default paste runs with its rich content; with one, only the plain
        // text goes in, cut to the room left, e.g. limit 10 and length 9 with nothing selected
        // leave one character.
        if (maxLength_ <= 0) return QTextEdit::insertFromMimeData(source);
        QString text = source->text();
        text.truncate(std::max(0, maxLength_ - (TextLength() - SelLength())));
        QTextCursor cursor = textCursor();
        InsertPlain(cursor, text);
        setTextCursor(cursor);
    });
}

void TCustomRichEdit::contextMenuEvent(QContextMenuEvent* event) {
    ui::Dispatch(this, [&] {
        // The control's PopupMenu, when set, replaces QTextEdit's standard menu at the event's
        // screen position.
        if (TPopupMenu* menu = PopupMenu()) menu->Popup(event->globalPos().x(), event->globalPos().y());
        else QTextEdit::contextMenuEvent(event);
    });
}

void TCustomRichEdit::InsertPlain(QTextCursor& cursor, const QString& text) {
    // CR LF comes first in the pattern so it counts as one break, not two; each break becomes a
    // paragraph separator, '\v' a soft break, and NUL characters are dropped.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QString paragraphs = text;
    paragraphs.remove(QChar::Null);
    paragraphs.replace(breaks, QString(QChar::ParagraphSeparator));
    paragraphs.replace(QLatin1Char('\v'), QChar::LineSeparator);
    cursor.insertText(paragraphs);
}
