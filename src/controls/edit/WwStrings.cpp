// The control library's small text routines.
#include "controls/edit/WwStrings.h"

#include "platform/rtl/StringList.h"

namespace {

// The blank and TAB characters that ScanToken, ScanSQLToken and TrimCharSet pass over.
const QString kBlankAndTab = QStringLiteral(" \t");

// The run of characters from position that belong to the token; at least the character at position. A run
// shorter than two characters also passes the character that ended it.
template <class InRun>
QString TakeRun(const QString& text, int& position, InRun inRun) {
    const int start = position;
    int stop = start;
    while (stop <= text.length() && inRun(text[stop - 1])) ++stop;
    const int runLength = stop - start;
    // Example with the delimiter "=" in "ab=c": from position 3 no character is in the run, so
    // runLength is 0, position becomes 4 and "=" comes back alone. From position 1 the run "ab"
    // has length 2, and position stops at 3, on the "=".
    position = runLength < 2 ? stop + 1 : stop;
    return text.mid(start - 1, qMax(runLength, 1));
}

}  // namespace

// Only a to z change, so the length stays the same and letters beyond ASCII keep their case when
// GetToken and SameTextUpper compare.
QString controls::AsciiUpper(const QString& text) {
    QString result = text;
    for (QChar& ch : result)
        if (ch >= u'a' && ch <= u'z') ch = QChar(ch.unicode() - (u'a' - u'A'));
    return result;
}

QString GetToken(const QString& text, const QString& delimiter, int& position) {
    // A position of 0 or below is left as it is, so a loop that calls until it sees -1 keeps
    // getting empty tokens after the last one.
    if (position <= 0) return {};
    if (position > text.length()) {
        position = -1;
        return {};
    }
    const QString rest = text.mid(position - 1);
    qsizetype found;
    qsizetype delimiterLength;
    if (delimiter.length() == 1) {
        found = rest.indexOf(delimiter);
        delimiterLength = 1;
    } else {
        // A word used as delimiter counts only when it stands alone.
        const QString padded = QLatin1Char(' ') + delimiter + QLatin1Char(' ');
        // Both sides are upper-cased, so "and" matches "AND". The word needs a blank on each side,
        // so one at the very start or end of rest is not found.
        found = controls::AsciiUpper(rest).indexOf(controls::AsciiUpper(padded));
        delimiterLength = padded.length();
    }
    if (found < 0) {
        position = -1;
        return rest;
    }
    // found counts from 0 in rest, so position + found lands on the delimiter's first character.
    // Example: "a AND b" with "AND" from position 1 gives found 1 and length 5, so position
    // becomes 7 and the token is "a". The next call returns "b" and sets -1.
    position += int(found + delimiterLength);
    return rest.left(found);
}

void SplitToList(const QString& text, QChar delimiter, TStrings& list) {
    list.Clear();
    // QString::split keeps empty parts, so "a,,b" gives three entries.
    for (const QString& part : text.split(delimiter)) list.Add(part);
}

QString ScanToken(const QString& text, int& position, int options, const QString& delimiters) {
    if (position <= 0 || position > text.length()) return {};
    if (options & controls::scanSkipBlanks)
        while (position <= text.length() && kBlankAndTab.contains(text[position - 1])) ++position;
    if (position > text.length()) return {};

    const int start = position;
    if ((options & controls::scanKeepQuoted) && text[start - 1] == u'"') {
        // start is 1-based, so as a 0-based index it already points past the opening quote.
        // Example: "\"ab\" x" from position 1 finds the closing quote at index 3. The token is the
        // four characters "\"ab\"", and position becomes 5.
        const qsizetype closing = text.indexOf(u'"', start);
        QString token;
        if (closing < 0) {
            token = text.mid(start - 1);
            // An unclosed quote takes the rest of the text and moves the position past its end.
            position = int(text.length()) + 1;
        } else {
            token = text.mid(start - 1, closing - start + 2);
            position = int(closing) + 2;
        }
        if (options & controls::scanStripQuotes) {
            token.remove(0, 1);
            // Only a final quote is removed, so an unclosed token keeps its last character unless
            // that is a quote.
            if (token.endsWith(u'"') || token.endsWith(u'\'')) token.chop(1);
        }
        return token;
    }

    // Code 32 is the blank. TAB and the other characters below it end a token either way.
    const int lowest = (options & controls::scanAllowBlanks) ? 32 : 33;
    return TakeRun(text, position, [&](QChar ch) { return ch.unicode() >= lowest && !delimiters.contains(ch); });
}

QString ScanSQLToken(const QString& text, int& position) {
    if (position <= 0 || position > text.length()) return {};
    while (position <= text.length() && kBlankAndTab.contains(text[position - 1])) ++position;
    if (position > text.length()) return {};
    const QChar first = text[position - 1];
    if (first == u'"' || first == u'\'') {
        // The search starts after the opening quote, and the literal ends at the next quote of the
        // same kind.
        const qsizetype closing = text.indexOf(first, position);
        if (closing < 0) return {};
        const QString literal = text.mid(position - 1, closing - position + 2);
        position = int(closing) + 2;
        return literal;
    }
    // Letters beyond ASCII belong to names as well: a table called so must not fall apart.
    return TakeRun(text, position, [](QChar ch) {
        return (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9') || ch == u'$' || ch == u'.' || ch == u'_' ||
               (ch.unicode() > 127 && ch.isLetterOrNumber());
    });
}

void TrimLeftCharSet(QString& text, const QString& charSet) {
    // A text made only of charSet characters ends up empty.
    qsizetype first = 0;
    while (first < text.length() && charSet.contains(text[first])) ++first;
    text.remove(0, first);
}

void TrimRightCharSet(QString& text, const QString& charSet) {
    qsizetype end = text.length();
    while (end > 0 && charSet.contains(text[end - 1])) --end;
    text.truncate(end);
}

void TrimCharSet(QString& text) {
    TrimLeftCharSet(text, kBlankAndTab);
    TrimRightCharSet(text, kBlankAndTab);
}

QString RemoveChar(const QString& text, QChar ch) {
    QString result = text;
    return result.remove(ch);
}

QString ReplaceChar(const QString& text, QChar ch, QChar replacement) {
    QString result = text;
    return result.replace(ch, replacement);
}

QString ReplaceCharWithStr(const QString& text, QChar ch, const QString& replacement) {
    QString result;
    for (const QChar c : text) {
        if (c == ch) result += replacement;
        else result += c;
    }
    return result;
}

bool SameTextUpper(const QString& a, const QString& b) { return controls::AsciiUpper(a) == controls::AsciiUpper(b); }

int CountChar(const QString& text, QChar ch) { return int(text.count(ch)); }

QString TextAfterChar(const QString& text, QChar ch) {
    const qsizetype at = text.indexOf(ch);
    // A character that stands last also gives an empty text, the same as an absent one.
    return at < 0 ? QString() : text.mid(at + 1);
}

QString TextBeforeChar(const QString& text, QChar ch) {
    const qsizetype at = text.indexOf(ch);
    return at < 0 ? QString() : text.left(at);
}

QString FileBaseName(const QString& path) {
    // Both slash kinds count as separators. With neither, slash is -1 and the whole path is taken
    // as the name.
    const qsizetype slash = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const QString name = path.mid(slash + 1);
    // The first dot counts: "report.v2.txt" gives "report", and ".profile" gives an empty name.
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? QString() : name.left(dot);
}
