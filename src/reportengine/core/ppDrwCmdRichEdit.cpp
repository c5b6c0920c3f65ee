// The rich edit over a QTextDocument.
#include "reportengine/core/ppDrwCmdRichEdit.h"

#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"
#include "reportengine/core/ppRTFEngine.h"

#include <QTextCursor>
#include <algorithm>
#include <mutex>

namespace {

// Whole-word search treats letters, digits and underscore as word characters.
bool IsWordCharacter(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// The text as positions count it: every paragraph end one character.
QString RawText(const QTextDocument& document) {
    QString text = document.toPlainText();
    // Any U+2029 that remains becomes '\n', one character either way, so string indices match
    // cursor positions.
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

}  // namespace

TppRichEdit::TppRichEdit() { document_.setUndoRedoEnabled(false); }

void TppRichEdit::LoadFromRTF(const QByteArray& rtf) {
    // RTF reading runs under the engine's shared mutex. The bytes are kept so that SaveToRTF
    // returns them unchanged until an edit; cutting to MaxLength counts as an edit.
    const std::lock_guard guard(TppRTFEngine::Mutex());
    richtext::ReadRtf(rtf, document_);
    rtf_ = rtf;
    edited_ = false;
    selStart_ = selLength_ = 0;
    CutToMaxLength();
}

QByteArray TppRichEdit::SaveToRTF() const {
    const std::lock_guard guard(TppRTFEngine::Mutex());
    return edited_ ? richtext::WriteRtf(document_) : rtf_;
}

void TppRichEdit::Clear() {
    document_.clear();
    rtf_.clear();
    edited_ = false;
    selStart_ = selLength_ = 0;
}

// An empty document still has one block, so emptiness is checked first.
int TppRichEdit::LineCount() const { return document_.isEmpty() ? 0 : document_.blockCount(); }

// characterCount includes the document's closing separator: "ab" gives 3, so the length is 2.
int TppRichEdit::TextLength() const { return std::max(0, document_.characterCount() - 1); }

QString TppRichEdit::PlainText() const {
    QString text = document_.toPlainText();
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

void TppRichEdit::CutToMaxLength() {
    // For example, MaxLength 5 with "abcdefg" (length 7) sets the cursor at 5 and deletes "fg"
    // through to the end.
    if (MaxLength <= 0 || TextLength() <= MaxLength) return;
    QTextCursor cursor(&document_);
    cursor.setPosition(MaxLength);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    edited_ = true;
}

void TppRichEdit::SelectAll() {
    selStart_ = 0;
    selLength_ = TextLength();
}

void TppRichEdit::SetSelStart(int value) {
    selStart_ = std::clamp(value, 0, TextLength());
    // The length shrinks so that start plus length stays within the text.
    selLength_ = std::min(selLength_, TextLength() - selStart_);
}

void TppRichEdit::SetSelLength(int value) { selLength_ = std::clamp(value, 0, TextLength() - selStart_); }

QString TppRichEdit::SelText() const { return RawText(document_).mid(selStart_, selLength_); }

void TppRichEdit::SetSelText(const QString& value) {
    const std::lock_guard guard(TppRTFEngine::Mutex());
    QString text = value;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    // The new text is cut to the room left once the selection is removed: MaxLength 10, length 8
    // and a 2-character selection leave room for 4; max keeps this at 0 when the text is already
    // over the limit.
    if (MaxLength > 0) text.truncate(std::max(0, MaxLength - (TextLength() - selLength_)));
    QTextCursor cursor(&document_);
    cursor.setPosition(selStart_);
    cursor.setPosition(selStart_ + selLength_, QTextCursor::KeepAnchor);
    cursor.insertText(text);
    edited_ = true;
    // After insertion the cursor sits just behind the new text.
    selStart_ = cursor.position();
    selLength_ = 0;
}

int TppRichEdit::FindText(const QString& text, int start, int length, bool wholeWord, bool matchCase) const {
    if (text.isEmpty()) return -1;
    const QString whole = RawText(document_);
    const int from = std::clamp(start, 0, int(whole.size()));
    // A negative length searches to the end. The loop stops at the first match that runs past end,
    // since each later match starts further on.
    const int end = length < 0 ? int(whole.size()) : std::min(int(whole.size()), from + length);
    const Qt::CaseSensitivity sensitivity = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (qsizetype found = whole.indexOf(text, from, sensitivity); found >= 0 && found + text.size() <= end;
         found = whole.indexOf(text, found + 1, sensitivity)) {
        const bool startsWord = found == 0 || !IsWordCharacter(whole[found - 1]);
        // A match is a whole word when the characters on both sides are text boundaries or
        // non-word characters.
        const bool endsWord = found + text.size() >= whole.size() || !IsWordCharacter(whole[found + text.size()]);
        if (!wholeWord || (startsWord && endsWord)) return int(found);
    }
    return -1;
}
