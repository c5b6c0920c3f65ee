// Reading typed dates and times: the text is cut into numbers, words and separators, then read by its shape.
#include "platform/rtl/TypedDates.h"

#include "platform/rtl/CaseFold.h"
#include "platform/rtl/DatePatterns.h"

#include <vector>

namespace rtl {
namespace {

// The no-break spaces count as blanks, so text that separates its parts with them reads like text
// typed with spaces.
bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == QChar(0x00A0) || c == QChar(0x202F); }

// typed is the whole name (a trailing dot of either allowed) or, unless exact, its beginning.
bool NameMatches(QString name, QString typed, bool exact) {
    // Empty names or typed texts never match. A typed "." alone becomes empty after the chop and
    // is refused below, while "Sept." and "Sept" match each other either way round.
    if (typed.isEmpty() || name.isEmpty()) return false;
    if (name.endsWith(u'.')) name.chop(1);
    if (typed.endsWith(u'.')) typed.chop(1);
    if (typed.isEmpty()) return false;
    return exact ? SameTextFolded(name, typed) : StartsWithFolded(name, typed);
}

// joined tells "3rd" (suffix straight after the number) from "3 rd". Separator tokens carry
// nothing: ReadDate ignores them, so "5/3/2024" and "5 3 2024" read alike.
struct Token {
    enum Kind { Number, Word, Separator } kind;
    int value = 0;        // numbers
    int digits = 0;       // numbers
    QString text;         // words
    bool joined = false;  // no blank before it
};

// False when a character is neither a digit, a letter, a blank nor a separator of dates.
bool Tokenize(const QString& text, QChar dateSeparator, std::vector<Token>& tokens) {
    // blank starts true, so the first token is never joined.
    bool blank = true;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (IsBlank(c)) {
            blank = true;
            ++i;
            continue;
        }
        Token token{Token::Separator};
        token.joined = !blank;
        blank = false;
        if (c.isDigit()) {
            token.kind = Token::Number;
            while (i < text.size() && text[i].isDigit()) {
                // Only the first nine digits enter value, which keeps it within an int; digits
                // keeps counting, so a number's length still decides how it is read.
                if (token.digits < 9) token.value = token.value * 10 + text[i].digitValue();
                ++token.digits;
                ++i;
            }
        } else if (c.isLetter()) {
            token.kind = Token::Word;
            while (i < text.size() && text[i].isLetter()) token.text += text[i++];
            // One dot straight after letters joins the word, so "Jan." is a single word and not a
            // word and a separator.
            if (i < text.size() && text[i] == u'.') token.text += text[i++];
        } else if (c == u'/' || c == u'.' || c == u'-' || c == u',' || c == dateSeparator) {
            ++i;
        } else {
            return false;
        }
        tokens.push_back(token);
    }
    return true;
}

struct Number {
    int value;
    int digits;
};

// Words must be an ordinal suffix, one month name (matched exactly) or weekday names. Weekday
// names are accepted and otherwise ignored, with no check against the date; a second month name
// fails.
bool ReadDate(const std::vector<Token>& tokens, TDateTime& date, const TFormatSettings& settings, int epoch,
              TDateTime shown) {
    std::vector<Number> numbers;
    int month = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind == Token::Number) {
            numbers.push_back({t.value, t.digits});
        } else if (t.kind == Token::Word) {
            const bool ordinal = t.joined && i > 0 && tokens[i - 1].kind == Token::Number &&
                                 QStringList{"st", "nd", "rd", "th"}.contains(t.text, Qt::CaseInsensitive);
            if (ordinal) continue;
            int found = 0;
            for (int m = 1; m <= 12 && found == 0; ++m)
                if (TypedMonthNameMatches(m, t.text, true, settings)) found = m;
            if (found != 0) {
                if (month != 0) return false;
                month = found;
                continue;
            }
            bool weekday = false;
            for (int d = 1; d <= 7 && !weekday; ++d) weekday = TypedDayNameMatches(d, t.text, true, settings);
            if (!weekday) return false;
        }
    }
    // Up to two digits go through the century window; three or more are taken as written, so "024"
    // is the year 24.
    const auto year = [&](const Number& n) { return n.digits <= 2 ? WindowedYear(n.value, settings, epoch) : n.value; };
    // The year defaults to the current one, so "5 March" falls in this year.
    int y = YearOf(Now()), m = month, d = 0;
    // With a month name: one long number is the year with day 1 ("March 2024" gives 1 March 2024);
    // one short number is the day. With two, "2024 March 5" reads year first; anything else reads
    // day then year ("5 March 24").
    if (month != 0) {
        if (numbers.size() == 1) {
            if (numbers[0].digits >= 3) {
                y = numbers[0].value;
                d = 1;
            } else {
                d = numbers[0].value;
            }
        } else if (numbers.size() == 2) {
            const bool yearFirst = numbers[0].digits >= 3 && numbers[1].digits <= 2;
            d = numbers[yearFirst ? 1 : 0].value;
            y = year(numbers[yearFirst ? 0 : 1]);
        } else {
            return false;
        }
    } else {
        // Without a month name the short date pattern gives the order, but three numbers led by
        // one of three or more digits are always year, month, day ("2024-03-05"). Two numbers are
        // day and month only in day-first locales, otherwise month then day.
        DateOrder order = ShortDateOrder(settings);
        if (numbers.size() == 3) {
            if (numbers[0].digits >= 3) order = DateOrder::YearMonthDay;
            switch (order) {
                case DateOrder::MonthDayYear: m = numbers[0].value, d = numbers[1].value, y = year(numbers[2]); break;
                case DateOrder::DayMonthYear: d = numbers[0].value, m = numbers[1].value, y = year(numbers[2]); break;
                case DateOrder::YearMonthDay: y = year(numbers[0]), m = numbers[1].value, d = numbers[2].value; break;
            }
        } else if (numbers.size() == 2 && numbers[0].digits <= 2 && numbers[1].digits <= 2) {
            if (order == DateOrder::DayMonthYear) d = numbers[0].value, m = numbers[1].value;
            else m = numbers[0].value, d = numbers[1].value;
        } else if (numbers.size() == 1 && numbers[0].digits <= 2) {
            // A lone day falls in the month shown.
            const TDateTime in = shown != 0 ? shown : Now();
            y = YearOf(in), m = MonthOf(in), d = numbers[0].value;
        } else {
            return false;
        }
    }
    // ReadDate checks no ranges itself; month 13 or day 0 are left to TryEncodeDate to refuse.
    return TryEncodeDate(y, m, d, date);
}

// Reads the AM/PM marker at position: 0 morning, 12 afternoon, -1 none.
int ReadDesignator(const QString& text, qsizetype& position, const TFormatSettings& settings) {
    // Markers are compared case-insensitively, and empty settings strings are skipped, so a locale
    // without AM/PM texts still reads "am" and "pm".
    const QStringView rest = QStringView(text).mid(position);
    struct Marker {
        QString text;
        int base;
    };
    // Longer markers first, so that "am" is not read as "a" followed by a stray "m".
    const Marker markers[] = {{settings.TimeAMString, 0},   {settings.TimePMString, 12}, {QStringLiteral("a.m."), 0},
                              {QStringLiteral("p.m."), 12}, {QStringLiteral("am"), 0},   {QStringLiteral("pm"), 12},
                              {QStringLiteral("a"), 0},     {QStringLiteral("p"), 12}};
    for (const Marker& marker : markers) {
        if (marker.text.isEmpty() || !rest.startsWith(marker.text, Qt::CaseInsensitive)) continue;
        const qsizetype end = position + marker.text.size();
        // A marker followed by a letter is refused, so "ax" is no "a".
        if (end < text.size() && text[end].isLetter()) continue;
        position = end;
        return marker.base;
    }
    return -1;
}

// One marker is read, before the hour ("pm 3") or after the time ("3 pm"). Hours and minutes take
// at most two digits and fail when a third follows, so "123" is no hour 12. Seconds come only
// after minutes, and the whole text must be used up.
bool ReadTime(const QString& text, TDateTime& time, const TFormatSettings& settings) {
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && IsBlank(text[i])) ++i;
    };
    const auto number = [&](int& value, int maxDigits) {
        const qsizetype start = i;
        value = 0;
        while (i < text.size() && text[i].isDigit() && i - start < maxDigits)
            value = value * 10 + text[i++].digitValue();
        return i > start && !(i < text.size() && text[i].isDigit());
    };
    const auto separator = [&] {
        if (i < text.size() && (text[i] == settings.TimeSeparator || text[i] == u':' || text[i] == u'.')) {
            ++i;
            return true;
        }
        return false;
    };
    skipBlanks();
    int base = ReadDesignator(text, i, settings);
    skipBlanks();
    int hour = 0, minute = 0, second = 0;
    if (!number(hour, 2)) return false;
    if (separator()) {
        if (!number(minute, 2)) return false;
        // "10:" and "10:30:" both fail: a separator needs a number after it.
        if (separator() && !number(second, 2)) return false;
    }
    skipBlanks();
    if (base < 0) base = ReadDesignator(text, i, settings);
    skipBlanks();
    if (i != text.size()) return false;
    // With a marker the hour must be 1 to 12: 12 am gives 0, 12 pm gives 12, 3 pm gives 15.
    // Without one the hour's range is left to TryEncodeTime.
    if (base >= 0) {
        if (hour < 1 || hour > 12) return false;
        hour = hour % 12 + base;
    }
    return TryEncodeTime(hour, minute, second, 0, time);
}

}  // namespace

namespace {

bool AnyNameMatches(const QStringList& names, const QString& typed, bool exact) {
    for (const QString& name : names)
        if (NameMatches(name, typed, exact)) return true;
    return false;
}

}  // namespace

bool TypedMonthNameMatches(int month, const QString& typed, bool exact, const TFormatSettings& settings) {
    return AnyNameMatches(MonthNameForms(month, settings), typed, exact);
}

bool TypedDayNameMatches(int dayOfWeek, const QString& typed, bool exact, const TFormatSettings& settings) {
    return AnyNameMatches(DayNameForms(dayOfWeek, settings), typed, exact);
}

// The result goes to date only on success; on failure the caller's value is untouched.
bool TryReadTypedDate(const QString& text, TDateTime& date, const TFormatSettings& settings, int epoch,
                      TDateTime shown) {
    std::vector<Token> tokens;
    if (!Tokenize(text, settings.DateSeparator, tokens)) return false;
    TDateTime result;
    if (!ReadDate(tokens, result, settings, epoch, shown)) return false;
    date = result;
    return true;
}

bool TryReadTypedTime(const QString& text, TDateTime& time, const TFormatSettings& settings) {
    TDateTime result;
    if (!ReadTime(text, result, settings)) return false;
    time = result;
    return true;
}

// The whole text is tried as a date, then as a time, then split. Example: "5/3/2024 10:30 pm"
// fails as a date on the ':' and as a time; split before "pm", "pm" is no time; split before
// "10:30", both halves read.
bool TryReadTypedDateTime(const QString& text, TDateTime& value, bool& hasDate, bool& hasTime,
                          const TFormatSettings& settings, int epoch, TDateTime shown) {
    TDateTime date = 0, time = 0;
    if (TryReadTypedDate(text, date, settings, epoch, shown)) {
        value = date;
        hasDate = true;
        hasTime = false;
        return true;
    }
    if (TryReadTypedTime(text, time, settings)) {
        value = time;
        hasDate = false;
        hasTime = true;
        return true;
    }
    // The time follows the date after a blank; the split nearest the end that reads both wins.
    for (qsizetype i = text.size() - 1; i > 0; --i) {
        // i > 0, so the date part is never empty.
        if (!IsBlank(text[i])) continue;
        if (TryReadTypedTime(text.mid(i + 1), time, settings) &&
            TryReadTypedDate(text.left(i), date, settings, epoch, shown)) {
            // A negative day number carries its time the other way: day -1 with time 0.25 gives
            // -1.25.
            value = date < 0 ? date - time : date + time;
            hasDate = hasTime = true;
            return true;
        }
    }
    return false;
}

}  // namespace rtl
