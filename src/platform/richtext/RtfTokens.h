// The lexical layer of RTF: groups, control words with their parameters, control symbols and runs of plain
// bytes. Bounded on hostile input: a control word keeps at most 32 letters and its parameter at most 10 digits
// (the rest is consumed and dropped), and a parameter is clamped to the 32-bit range.
#pragma once

#include <QByteArray>

namespace richtext {

struct RtfToken {
    enum Kind { GroupStart, GroupEnd, ControlWord, ControlSymbol, Text, End };
    Kind kind = End;
    // A control word's letters, or a control symbol's one character.
    QByteArray word;
    bool hasParameter = false;
    // A control word's parameter; for the symbol ' the byte its two hex digits give, or -1 when they are no hex.
    int parameter = 0;
    // A run of plain bytes, line breaks of the file left out.
    QByteArray text;
};

class RtfTokenizer {
public:
    explicit RtfTokenizer(const QByteArray& bytes) : bytes_(bytes) {}

    RtfToken Next();
    // Takes raw bytes (the data of \bin), at most to the end.
    QByteArray TakeBytes(qint64 count);
    // Where the next token starts, counted in bytes from the start.
    qsizetype Position() const { return position_; }

private:
    RtfToken ReadControl();
    char Peek() const { return position_ < bytes_.size() ? bytes_[position_] : '\0'; }
    bool AtEnd() const { return position_ >= bytes_.size(); }

    const QByteArray bytes_;
    qsizetype position_ = 0;
};

}  // namespace richtext
