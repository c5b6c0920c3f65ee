// TppRichEdit: the invisible rich edit that rich text components keep their content in: a QTextDocument read
// from RTF, with a selection, search and a maximum length, positions counted as a rich edit control's (a
// paragraph end is one character). Content that was loaded and not edited is saved as the very bytes it came
// from, so a definition keeps what the reader does not show; edited content is written anew.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTextDocument>

class TppRichEdit {
public:
    TppRichEdit();
    TppRichEdit(const TppRichEdit&) = delete;
    TppRichEdit& operator=(const TppRichEdit&) = delete;

    // Replaces the content; text past a positive MaxLength is cut, as the control does.
    void LoadFromRTF(const QByteArray& rtf);
    QByteArray SaveToRTF() const;
    void Clear();
    // The control's lines: none while it holds nothing, else one per paragraph.
    int LineCount() const;
    // The characters, paragraph ends counted, the document's own end not.
    int TextLength() const;
    // The whole text without formatting, paragraphs ended by CR LF.
    QString PlainText() const;

    // The largest number of characters it holds; 0 for no limit.
    int MaxLength = 0;

    void SelectAll();
    int SelStart() const { return selStart_; }
    int SelLength() const { return selLength_; }
    // Both kept within the text.
    void SetSelStart(int value);
    void SetSelLength(int value);
    QString SelText() const;
    // Replaces the selection, keeping the format at its start; line breaks become paragraph ends. The
    // selection then stands empty behind the new text.
    void SetSelText(const QString& value);

    // The first position at or after start, within length characters (-1: to the end), where the text is
    // found; -1 when it is not.
    int FindText(const QString& text, int start, int length, bool wholeWord, bool matchCase) const;

    const QTextDocument& Document() const { return document_; }

private:
    void CutToMaxLength();

    QTextDocument document_;
    QByteArray rtf_;
    bool edited_ = false;
    int selStart_ = 0;
    int selLength_ = 0;
};
