// RTF tokens, read in one pass without recursion.
#include "platform/richtext/RtfTokens.h"

#include <algorithm>
#include <limits>

namespace richtext {

namespace {

constexpr int kMaxWordLetters = 32;
constexpr int kMaxParameterDigits = 10;

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Bytes up to the next brace or backslash gather into one Text token; a brace or backslash met
// after text ends the run without being consumed, so the next call returns it.
RtfToken RtfTokenizer::Next() {
    RtfToken token;
    while (!AtEnd()) {
        const char c = bytes_[position_];
        if (c == '{' || c == '}' || c == '\\') {
            if (!token.text.isEmpty()) break;
            ++position_;
            if (c == '{') token.kind = RtfToken::GroupStart;
            else if (c == '}') token.kind = RtfToken::GroupEnd;
            else return ReadControl();
            return token;
        }
        ++position_;
        // Line breaks of the file are skipped, so text split across lines joins into one run.
        if (c == '\r' || c == '\n') continue;
        token.text.append(c);
    }
    token.kind = token.text.isEmpty() ? RtfToken::End : RtfToken::Text;
    return token;
}

RtfToken RtfTokenizer::ReadControl() {
    RtfToken token;
    if (AtEnd()) {
        token.kind = RtfToken::End;
        return token;
    }
    // Any non-letter after the backslash makes a one-character control symbol; a backslash at the
    // very end gives End.
    if (!IsLetter(Peek())) {
        token.kind = RtfToken::ControlSymbol;
        const char symbol = bytes_[position_++];
        token.word = QByteArray(1, symbol);
        // Each hex digit is consumed only when valid: for "\'4g" the 4 is taken, g is not hex, so
        // the parameter is -1 and g stays for the next text run.
        if (symbol == '\'') {
            const int high = HexValue(Peek());
            if (high >= 0) ++position_;
            const int low = high >= 0 ? HexValue(Peek()) : -1;
            if (low >= 0) ++position_;
            token.parameter = high >= 0 && low >= 0 ? high * 16 + low : -1;
        } else if (symbol == '\r' || symbol == '\n') {
            // A backslash before a line break of the file is a paragraph mark.
            token.kind = RtfToken::ControlWord;
            token.word = "par";
        }
        return token;
    }
    token.kind = RtfToken::ControlWord;
    while (!AtEnd() && IsLetter(Peek())) {
        if (token.word.size() < kMaxWordLetters) token.word.append(Peek());
        ++position_;
    }
    bool negative = false;
    // A minus counts only with a digit after it, so in "\li-x" the minus stays as text.
    if (Peek() == '-' && position_ + 1 < bytes_.size() && IsDigit(bytes_[position_ + 1])) {
        negative = true;
        ++position_;
    }
    qint64 value = 0;
    int digits = 0;
    while (!AtEnd() && IsDigit(Peek())) {
        // Digits past the tenth are consumed but ignored; ten digits fit in qint64, so
        // "\fs99999999999" keeps 9999999999, which the clamp makes 2147483647.
        if (digits++ < kMaxParameterDigits) value = value * 10 + (Peek() - '0');
        ++position_;
    }
    if (digits > 0) {
        token.hasParameter = true;
        if (negative) value = -value;
        value = std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        token.parameter = static_cast<int>(value);
    }
    // One space after a control word is its delimiter and is consumed; a second space stays as
    // text.
    if (Peek() == ' ') ++position_;
    return token;
}

QByteArray RtfTokenizer::TakeBytes(qint64 count) {
    if (count <= 0) return {};
    // The count is cut to what remains: with 10 bytes at position 8, a count of 5 takes 2.
    const auto taken = static_cast<qsizetype>(std::min<qint64>(count, bytes_.size() - position_));
    position_ += taken;
    return bytes_.mid(position_ - taken, taken);
}

}  // namespace richtext
