// TCustomRichEdit: the class library's rich edit over a QTextEdit. Positions count as a rich edit's (each paragraph
// end is one character); text moves in through a chunked reader, as RTF or plain text, and out whole.
#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Edits.h"
#include "platform/ui/EnumSet.h"

#include <QTextEdit>
#include <functional>

enum TSearchType { stWholeWord, stMatchCase };
using TSearchTypes = ui::SetOf<TSearchType>;
using TRichEditProtectChangeEvent = std::function<void(QObject* Sender, int StartPos, int EndPos, bool& AllowChange)>;

namespace controls {

enum class RichFormat { Text, Rtf };
// The engine's read callback: puts up to count bytes into buffer and their number into read (0 ends the data);
// false reports an error.
using RichStreamReader = std::function<bool(char* buffer, int count, int& read)>;
// The buffer the engine offers the reader each time.
inline constexpr int kRichStreamBufferBytes = 4096;

}  // namespace controls

class TCustomRichEdit : public ui::ControlOf<QTextEdit> {
public:
    explicit TCustomRichEdit(QWidget* parent);

    // Files, streams and fields carry plain text instead of RTF.
    bool PlainText = false;
    // Paragraphs joined by CR LF; setting replaces everything with plain text split at CR LF, CR or LF.
    QString Text() const;
    void SetText(const QString& text);
    int SelStart() const;
    void SetSelStart(int position);
    int SelLength() const;
    void SetSelLength(int length);
    QString SelText() const;
    // Replaces the selection with plain text; the caret goes after it.
    void SetSelText(const QString& text);
    void SelectAll();
    // Characters of the text, paragraph ends counted once.
    int TextLength() const;
    bool Modified() const;
    void SetModified(bool modified);
    // The window's own read-only flag.
    bool WindowReadOnly() const { return isReadOnly(); }
    void SetWindowReadOnly(bool readOnly) { setReadOnly(readOnly); }
    // 0: no limit; typing and pasting stop at it.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length) { maxLength_ = length; }
    bool WordWrap() const { return lineWrapMode() != QTextEdit::NoWrap; }
    void SetWordWrap(bool wrap) { setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap); }
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle style);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);
    bool WantReturns = true;
    bool WantTabs = false;

    // Lines are paragraphs: their count (at least 1), where each starts, and its text without the break.
    int LineCount() const;
    int LineStart(int line) const;
    QString LineText(int line) const;

    // Reads everything the reader gives, then replaces the text (or the selection) with it; false, with nothing
    // changed, when the reader failed or RTF was asked for and the bytes are none.
    bool StreamIn(controls::RichFormat format, bool selection, const controls::RichStreamReader& read);
    // The whole text or the selection: RTF, or plain text in UTF-8 with CR LF between paragraphs.
    QByteArray StreamOut(controls::RichFormat format, bool selection) const;
    // The first match within Start .. Start + Length (Length -1: to the end); -1 when none.
    int FindText(const QString& text, int start, int length, TSearchTypes options) const;

    bool WantsKey(Word key, TShiftState shift) const override;
    void KeyPress(QChar& key) override;

    // While alive, changes of the text are not reported.
    class QuietChanges {
    public:
        explicit QuietChanges(TCustomRichEdit& edit) : edit_(edit) { ++edit_.quiet_; }
        ~QuietChanges() { --edit_.quiet_; }
        QuietChanges(const QuietChanges&) = delete;
        QuietChanges& operator=(const QuietChanges&) = delete;

    private:
        TCustomRichEdit& edit_;
    };

    TNotifyEvent OnChange;
    TNotifyEvent OnSelectionChange;
    // Asked before protected text changes; no text of this engine is protected.
    TRichEditProtectChangeEvent OnProtectChange;

protected:
    // After every change of the text, unless changes are quiet.
    virtual void Change();
    virtual void SelectionChange();
    QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }
    void insertFromMimeData(const QMimeData* source) override;
    // The viewport's context menu requests bypass the control's event handling: the control's popup menu shows.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void InsertPlain(QTextCursor& cursor, const QString& text);

    int maxLength_ = 0;
    int quiet_ = 0;
    TScrollStyle scrollBars_ = ssBoth;
    TBorderStyle borderStyle_ = bsSingle;
};
