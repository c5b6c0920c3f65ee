// The date-time formatter and the date and time scanners.
#include "platform/rtl/DateTimeFormat.h"

#include "platform/rtl/DatePatterns.h"
#include "platform/rtl/Exceptions.h"

#include <QHash>
#include <memory>
#include <vector>

namespace {

// Left-pads with zeros to at least digits characters, so 7 with 2 digits gives "07"; a number
// longer than digits is kept whole.
QString Padded(int number, qsizetype digits) { return QString::number(number).rightJustified(digits, u'0'); }

// Padded(number, digits) written straight onto the text: every date of every record passes here.
void AppendPadded(QString& out, int number, qsizetype digits) {
    // A negative number takes the QString path, so the digit loop below only ever sees zero or
    // more.
    if (number < 0) {
        out += Padded(number, digits);
        return;
    }
    // Digits are gathered lowest first; an int has at most ten, so twelve places are enough.
    char16_t written[12];
    qsizetype count = 0;
    // A do-while, so that zero still writes one "0".
    do {
        written[count++] = char16_t(u'0' + number % 10);
        number /= 10;
    } while (number > 0);
    // Zeros go out first, then the digits from the end of the buffer, highest first: 7 with digits
    // 3 gives "007".
    for (qsizetype pad = count; pad < digits; ++pad) out += u'0';
    while (count > 0) out += QChar(written[--count]);
}

// A pattern's tokens with their own copy of the text, so that they outlive the pattern they were read from.
struct CompiledToken {
    rtl::DatePatternToken::Part part;
    qsizetype count;
    // Owns the characters that the walker's QStringView only pointed at inside the pattern.
    QString text;
    bool twelveHour;
};

// A pattern is read once and its tokens kept by the pattern's text: reports write the same few patterns for every
// record. The tokens depend on the text alone; the settings (names, separators, the formats "c", "t" and "ddddd"
// stand for) are read at every writing, so a change of settings is seen at once.
// Shared, so that a nested format read while the outer one is written cannot pull the tokens away under it.
std::shared_ptr<const std::vector<CompiledToken>> CompiledPattern(const QString& pattern) {
    // Once 64 different patterns are held, the whole table is emptied rather than trimmed; a
    // caller still holding a pointer keeps its tokens alive.
    constexpr qsizetype kKept = 64;  // more patterns than any one printout uses
    // One table per thread, so no lock is taken and each thread reads a pattern on its first use.
    thread_local QHash<QString, std::shared_ptr<const std::vector<CompiledToken>>> compiled;
    if (const auto known = compiled.constFind(pattern); known != compiled.cend()) return *known;
    if (compiled.size() >= kKept) compiled.clear();
    auto tokens = std::make_shared<std::vector<CompiledToken>>();
    // The visitor always answers true, so every token of the pattern is kept.
    rtl::WalkDatePattern(pattern, [&tokens](const rtl::DatePatternToken& t) {
        tokens->push_back({t.part, t.count, t.text.toString(), t.twelveHour});
        return true;
    });
    compiled.insert(pattern, tokens);
    return tokens;
}

// Writes one value by a pattern; the nested short and long formats are written by the same writer.
class DateTimeWriter {
public:
    // The value is decoded once and every token reads these fields; only the weekday is worked out
    // again from value_.
    DateTimeWriter(TDateTime value, const TFormatSettings& settings) : value_(value), s_(settings) {
        DecodeDateTime(value, year_, month_, day_, hour_, minute_, second_, msec_);
    }

    // out_ only grows, so each writer serves one Write; a second call would return both texts
    // joined.
    QString Write(const QString& format) {
        Append(format, 0);
        return out_;
    }

private:
    // The framework's formats may name each other; two levels are enough and stop loops.
    void Append(const QString& f, int depth) {
        // Write starts at depth 0, so the outer pattern and two nested levels are written; a
        // format reached at depth 3 adds nothing, which ends a format that names itself.
        if (depth > 2) return;
        using T = rtl::DatePatternToken;
        // The shared pointer is held for the whole loop, because a nested Append may empty the
        // table.
        const auto tokens = CompiledPattern(f);
        for (const CompiledToken& t : *tokens) {
            const qsizetype count = t.count;
            switch (t.part) {
                // y and yy write the last two digits (2024 gives "24", 2005 gives "05"); three or
                // more letters write at least four digits (year 5 gives "0005").
                case T::Year: AppendPadded(out_, count <= 2 ? year_ % 100 : year_, count <= 2 ? 2 : 4); break;
                case T::Month: AppendMonth(count); break;
                case T::Day: AppendDay(count, depth); break;
                // Runs longer than two letters still pad to two digits.
                case T::Hour: AppendPadded(out_, t.twelveHour ? Hour12() : hour_, qMin<qsizetype>(count, 2)); break;
                case T::Minute: AppendPadded(out_, minute_, qMin<qsizetype>(count, 2)); break;
                case T::Second: AppendPadded(out_, second_, qMin<qsizetype>(count, 2)); break;
                // z to zzz pad to their own length; longer runs pad to three digits.
                case T::Millisecond: AppendPadded(out_, msec_, qMin<qsizetype>(count, 3)); break;
                case T::Time: Append(count == 1 ? s_.ShortTimeFormat : s_.LongTimeFormat, depth + 1); break;
                // c writes the short date and adds the long time only when an hour, minute or
                // second is set; milliseconds alone leave the time out.
                case T::DateAndTime:
                    Append(s_.ShortDateFormat, depth + 1);
                    if (hour_ != 0 || minute_ != 0 || second_ != 0) {
                        out_ += u' ';
                        Append(s_.LongTimeFormat, depth + 1);
                    }
                    break;
                // "am/pm" and "a/p" keep the letters as written; "ampm" takes the AM/PM strings.
                case T::AmPm: out_ += t.text.mid(hour_ >= 12 ? 3 : 0, 2); break;
                // The letter after the slash from noon on, so "A/P" at 13:00 writes "P".
                case T::AP: out_ += t.text.mid(hour_ >= 12 ? 2 : 0, 1); break;
                case T::AmPmStrings: out_ += hour_ >= 12 ? s_.TimePMString : s_.TimeAMString; break;
                // Each separator in the run writes one of the settings' separator characters.
                case T::DateSeparator: out_ += QString(count, s_.DateSeparator); break;
                case T::TimeSeparator: out_ += QString(count, s_.TimeSeparator); break;
                case T::Literal: out_ += t.text; break;
            }
        }
    }

    void AppendMonth(qsizetype count) {
        // m writes 3 as "3" and mm as "03"; mmm takes the short name and four or more letters the
        // long one, with month 1 at index 0.
        if (count <= 2) AppendPadded(out_, month_, count);
        else out_ += count == 3 ? s_.ShortMonthNames[month_ - 1] : s_.LongMonthNames[month_ - 1];
    }

    void AppendDay(qsizetype count, int depth) {
        // DayOfWeek counts Sunday as 1, so Sunday indexes the name lists at 0.
        const int weekday = DayOfWeek(value_) - 1;
        switch (count) {
            case 1:
            case 2: AppendPadded(out_, day_, count); break;
            case 3: out_ += s_.ShortDayNames[weekday]; break;
            case 4: out_ += s_.LongDayNames[weekday]; break;
            case 5: Append(s_.ShortDateFormat, depth + 1); break;
            // Six letters or more take the long date format.
            default: Append(s_.LongDateFormat, depth + 1);
        }
    }

    // 0 becomes 12, 13 to 23 become 1 to 11, and 1 to 12 stay.
    int Hour12() const { return hour_ == 0 ? 12 : hour_ > 12 ? hour_ - 12 : hour_; }

    TDateTime value_;
    // A reference: the writer must not outlive the settings it was given.
    const TFormatSettings& s_;
    int year_, month_, day_, hour_, minute_, second_, msec_;
    QString out_;
};

// Reads dates and times from a text, position by position; blanks (spaces) may stand between the parts.
class DateTimeScanner {
public:
    // The text and the settings are held by reference, so the scanner must not outlive either;
    // reading starts at position 0.
    DateTimeScanner(const QString& text, const TFormatSettings& settings) : t_(text), s_(settings) {}

    // Blanks count as read only once a part skips them; ScanDate and ScanTime end by skipping
    // blanks, so a text with a trailing space still reaches the end.
    bool AtEnd() const { return pos_ >= t_.size(); }

    bool ScanDate(TDateTime& date) {
        int n1, n2, n3, digits1, digits2, digits3;
        // Two numbers joined by the date separator are required; blanks may stand around the
        // separator, since ScanChar and ScanNumber skip them first.
        if (!ScanNumber(n1, digits1) || !ScanChar(s_.DateSeparator) || !ScanNumber(n2, digits2)) return false;
        int year = 0, month = 0, day = 0;
        if (ScanChar(s_.DateSeparator)) {
            if (!ScanNumber(n3, digits3)) return false;
            int yearDigits = digits3;
            switch (rtl::ShortDateOrder(s_)) {
                case rtl::DateOrder::MonthDayYear: month = n1, day = n2, year = n3; break;
                case rtl::DateOrder::DayMonthYear: day = n1, month = n2, year = n3; break;
                // In year-first order the year is the first number, so that number's digit count
                // decides the windowing.
                case rtl::DateOrder::YearMonthDay: year = n1, month = n2, day = n3, yearDigits = digits1; break;
            }
            // Only a year written with one or two digits is windowed: "24" goes through
            // WindowedYear, while "0024" stays year 24.
            if (year <= 99 && yearDigits <= 2) year = rtl::WindowedYear(year, s_);
        } else {
            // With only two numbers the year is the current one; year-first order reads them as
            // month then day.
            year = YearOf(Now());
            if (rtl::ShortDateOrder(s_) == rtl::DateOrder::DayMonthYear) day = n1, month = n2;
            else month = n1, day = n2;
        }
        SkipBlanks();
        // TryEncodeDate refuses month 0, 31 April and the like, so the scan fails instead of
        // rolling over.
        return TryEncodeDate(year, month, day, date);
    }

    bool ScanTime(TDateTime& time) {
        // A designator may come first, as in "PM 3:15"; then base is no longer below 0 and the
        // second check further down is skipped.
        int base = ScanDesignator();
        if (base >= 0) SkipBlanks();
        // Minutes, seconds and milliseconds default to 0, so "7" alone reads as 07:00.
        int hour, minute = 0, second = 0, msec = 0, digits;
        if (!ScanNumber(hour, digits)) return false;
        if (ScanChar(s_.TimeSeparator)) {
            if (!ScanNumber(minute, digits)) return false;
            if (ScanChar(s_.TimeSeparator)) {
                if (!ScanNumber(second, digits)) return false;
                // Milliseconds are read only after seconds, behind the decimal separator.
                if (ScanChar(s_.DecimalSeparator) && !ScanNumber(msec, digits)) return false;
            }
        }
        if (base < 0) base = ScanDesignator();
        if (base >= 0) {
            // With a designator the hour must be 1 to 12; hour % 12 + base turns 12 AM into 0, 12
            // PM into 12 and 3 PM into 15.
            if (hour == 0 || hour > 12) return false;
            hour = hour % 12 + base;
        }
        SkipBlanks();
        return TryEncodeTime(hour, minute, second, msec, time);
    }

private:
    void SkipBlanks() {
        while (pos_ < t_.size() && t_[pos_] == u' ') ++pos_;
    }

    // Up to four significant digits, as the framework reads them.
    bool ScanNumber(int& number, int& digits) {
        // Only ASCII digits are read. The loop stops once the value reaches 1000, so "12345" reads
        // 1234 and leaves "5" behind, and the next check fails on it; leading zeros count as
        // digits, so "0005" has 4.
        SkipBlanks();
        const qsizetype start = pos_;
        int n = 0;
        while (pos_ < t_.size() && t_[pos_].isDigit() && t_[pos_].unicode() < 128 && n < 1000)
            n = n * 10 + (t_[pos_++].unicode() - u'0');
        // If no digit was read, the position stays just past the blanks and number and digits keep
        // their old values.
        if (pos_ == start) return false;
        number = n;
        digits = static_cast<int>(pos_ - start);
        return true;
    }

    bool ScanChar(QChar c) {
        SkipBlanks();
        if (pos_ < t_.size() && t_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    bool ScanString(const QString& expected) {
        // An empty designator in the settings is refused, so that the English "AM" and "PM" are
        // tried next.
        if (expected.isEmpty()) return false;
        SkipBlanks();
        if (QStringView(t_).mid(pos_).startsWith(expected, Qt::CaseInsensitive)) {
            pos_ += expected.size();
            return true;
        }
        return false;
    }

    // 0 for AM, 12 for PM, -1 for neither.
    int ScanDesignator() {
        // The settings' strings are tried before the English ones, and AM before PM.
        if (ScanString(s_.TimeAMString) || ScanString(QStringLiteral("AM"))) return 0;
        if (ScanString(s_.TimePMString) || ScanString(QStringLiteral("PM"))) return 12;
        return -1;
    }

    // The position is an index into t_, which only moves forward.
    const QString& t_;
    const TFormatSettings& s_;
    qsizetype pos_ = 0;
};

[[noreturn]] void RaiseConvertError(const char* pattern, const QString& text) {
    // The pattern's %1 takes the text, so text "31/02" gives "'31/02' is not a valid date".
    throw EConvertError(QString::fromLatin1(pattern).arg(text));
}

}  // namespace

QString FormatDateTime(const QString& format, TDateTime value, const TFormatSettings& settings) {
    // An empty format is written as "c": the short date, plus the long time when there is one.
    return DateTimeWriter(value, settings).Write(format.isEmpty() ? QStringLiteral("c") : format);
}

QString DateToStr(TDateTime value, const TFormatSettings& settings) {
    return FormatDateTime(settings.ShortDateFormat, value, settings);
}

QString TimeToStr(TDateTime value, const TFormatSettings& settings) {
    return FormatDateTime(settings.LongTimeFormat, value, settings);
}

QString DateTimeToStr(TDateTime value, const TFormatSettings& settings) {
    return FormatDateTime(QStringLiteral("c"), value, settings);
}

bool TryStrToDate(const QString& text, TDateTime& value, const TFormatSettings& settings) {
    DateTimeScanner scanner(text, settings);
    TDateTime date;
    if (!scanner.ScanDate(date) || !scanner.AtEnd()) return false;
    value = date;
    return true;
}

bool TryStrToTime(const QString& text, TDateTime& value, const TFormatSettings& settings) {
    DateTimeScanner scanner(text, settings);
    TDateTime time;
    if (!scanner.ScanTime(time) || !scanner.AtEnd()) return false;
    value = time;
    return true;
}

bool TryStrToDateTime(const QString& text, TDateTime& value, const TFormatSettings& settings) {
    DateTimeScanner scanner(text, settings);
    TDateTime date, time = 0;
    // The date may stand alone or be followed by a time with nothing left over. Before day 0 the
    // time counts away from the date, so it is subtracted.
    if (scanner.ScanDate(date) && (scanner.AtEnd() || (scanner.ScanTime(time) && scanner.AtEnd()))) {
        value = date < 0 ? date - time : date + time;
        return true;
    }
    // Otherwise the whole text is read again from its start as a time alone, as in "14:30".
    return TryStrToTime(text, value, settings);
}

TDateTime StrToDate(const QString& text, const TFormatSettings& settings) {
    TDateTime value;
    if (!TryStrToDate(text, value, settings)) RaiseConvertError("'%1' is not a valid date", text);
    return value;
}

TDateTime StrToTime(const QString& text, const TFormatSettings& settings) {
    TDateTime value;
    if (!TryStrToTime(text, value, settings)) RaiseConvertError("'%1' is not a valid time", text);
    return value;
}

TDateTime StrToDateTime(const QString& text, const TFormatSettings& settings) {
    TDateTime value;
    if (!TryStrToDateTime(text, value, settings)) RaiseConvertError("'%1' is not a valid date and time", text);
    return value;
}

TDateTime StrToDateDef(const QString& text, TDateTime fallback, const TFormatSettings& settings) {
    TDateTime value;
    // The fallback is returned for any text the date scanner rejects, empty text included.
    return TryStrToDate(text, value, settings) ? value : fallback;
}
