// A reader that walks the same patterns FormatDateTime writes by, token for token.
#include "platform/rtl/WrittenDates.h"

#include "platform/rtl/DatePatterns.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>

namespace rtl {
namespace {

// The nested formats a pattern may name ("ddddd", "t") are followed this deep, as the writer does.
constexpr int kMaxDepth = 2;

class PatternReader {
public:
    PatternReader(const QString& text, const TFormatSettings& settings) : t_(text), s_(settings) {}

    // The date part by the short date format; pos_ then stands after it.
    bool ReadDate(TDateTime& date) {
        if (!Walk(s_.ShortDateFormat, 0) || month_ < 0 || day_ < 0) return false;
        int year = year_;
        if (year < 0) year = YearOf(Now());
        else if (yearDigits_ <= 2 && year <= 99) year = WindowedYear(year, s_);
        return TryEncodeDate(year, month_, day_, date);
    }

    // What follows the date: nothing (midnight), or a time as the scanner reads it or as the long or short time
    // format writes it.
    bool ReadTimeAfterDate(TDateTime& time) {
        SkipBlanks();
        time = 0;
        if (AtEnd()) return true;
        const QString rest = t_.mid(pos_);
        if (TryStrToTime(rest, time, s_)) return true;
        for (const QString& pattern : {s_.LongTimeFormat, s_.ShortTimeFormat}) {
            PatternReader reader(rest, s_);
            if (reader.ReadTime(pattern, time)) return true;
        }
        return false;
    }

    bool AtEnd() const { return pos_ >= t_.size(); }

private:
    bool ReadTime(const QString& pattern, TDateTime& time) {
        if (pattern.isEmpty() || !Walk(pattern, 0) || hour_ < 0) return false;
        SkipBlanks();
        if (!AtEnd()) return false;
        int hour = hour_;
        if (pm_ >= 0) {
            if (hour == 0 || hour > 12) return false;
            hour = hour % 12 + (pm_ ? 12 : 0);
        }
        return TryEncodeTime(hour, std::max(minute_, 0), std::max(second_, 0), std::max(msec_, 0), time);
    }

    // Reads the text by a pattern; false at the first token that does not match.
    bool Walk(const QString& f, int depth) {
        if (depth > kMaxDepth) return false;
        using T = DatePatternToken;
        return WalkDatePattern(f, [&](const T& t) {
            switch (t.part) {
                case T::Year: return Number(year_, 4, &yearDigits_);
                case T::Month: return t.count <= 2 ? Number(month_, 2) : Name(MonthNameAt, month_);
                case T::Day: return Day(t.count, depth);
                case T::Hour: return Number(hour_, 2);
                case T::Minute: return Number(minute_, 2);
                case T::Second: return Number(second_, 2);
                case T::Millisecond: return Number(msec_, 3);
                case T::Time: return Walk(t.count == 1 ? s_.ShortTimeFormat : s_.LongTimeFormat, depth + 1);
                case T::DateAndTime: {
                    // The writer adds the long time only to a value with a time of day.
                    if (!Walk(s_.ShortDateFormat, depth + 1)) return false;
                    const qsizetype afterDate = pos_;
                    if (!Walk(s_.LongTimeFormat, depth + 1)) pos_ = afterDate;
                    return true;
                }
                case T::AmPm: return Designator(QStringLiteral("am"), QStringLiteral("pm"));
                case T::AP: return Designator(QStringLiteral("a"), QStringLiteral("p"));
                case T::AmPmStrings: return Designator(s_.TimeAMString, s_.TimePMString);
                case T::DateSeparator: return Literal(QString(t.count, s_.DateSeparator));
                case T::TimeSeparator: return Literal(QString(t.count, s_.TimeSeparator));
                case T::Literal: return Literal(t.text.toString());
            }
            return false;
        });
    }

    bool Day(qsizetype count, int depth) {
        int weekday = 0;
        switch (count) {
            case 1:
            case 2: return Number(day_, 2);
            case 3:
            case 4: return Name(DayNameAt, weekday);
            case 5: return Walk(s_.ShortDateFormat, depth + 1);
            default: return Walk(s_.LongDateFormat, depth + 1);
        }
    }

    bool Designator(const QString& am, const QString& pm) {
        if (Literal(am)) pm_ = 0;
        else if (Literal(pm)) pm_ = 1;
        else return false;
        return true;
    }

    void SkipBlanks() {
        while (pos_ < t_.size() && t_[pos_].isSpace()) ++pos_;
    }

    bool Number(int& number, int maxDigits, int* digits = nullptr) {
        SkipBlanks();
        const qsizetype start = pos_;
        int n = 0;
        while (pos_ < t_.size() && pos_ - start < maxDigits && t_[pos_].isDigit() && t_[pos_].unicode() < 128)
            n = n * 10 + (t_[pos_++].unicode() - u'0');
        if (pos_ == start) return false;
        number = n;
        if (digits) *digits = static_cast<int>(pos_ - start);
        return true;
    }

    // The longest of the names (the settings' or English) that the text goes on with; its number from 1.
    bool Name(int (*nameAt)(QStringView, const TFormatSettings&, qsizetype&), int& number) {
        SkipBlanks();
        qsizetype length = 0;
        const int found = nameAt(QStringView(t_).mid(pos_), s_, length);
        if (found == 0) return false;
        number = found;
        pos_ += length;
        return true;
    }

    // Blanks around a literal are free; its other characters must stand in the text, in any case.
    bool Literal(const QString& literal) {
        const QString text = literal.trimmed();
        SkipBlanks();
        if (text.isEmpty()) return true;
        if (!QStringView(t_).mid(pos_).startsWith(text, Qt::CaseInsensitive)) return false;
        pos_ += text.size();
        return true;
    }

    const QString& t_;
    const TFormatSettings& s_;
    qsizetype pos_ = 0;
    int year_ = -1, yearDigits_ = 0, month_ = -1, day_ = -1;
    int hour_ = -1, minute_ = -1, second_ = -1, msec_ = -1, pm_ = -1;
};

}  // namespace

bool TryReadWrittenDate(const QString& text, TDateTime& value, const TFormatSettings& settings) {
    if (TryStrToDate(text, value, settings)) return true;
    PatternReader reader(text, settings);
    TDateTime date;
    if (!reader.ReadDate(date)) return false;
    TDateTime time;
    if (!reader.ReadTimeAfterDate(time) || time != 0) return false;
    value = date;
    return true;
}

bool TryReadWrittenDateTime(const QString& text, TDateTime& value, const TFormatSettings& settings) {
    if (TryStrToDateTime(text, value, settings)) return true;
    PatternReader reader(text, settings);
    TDateTime date, time;
    if (!reader.ReadDate(date) || !reader.ReadTimeAfterDate(time)) return false;
    value = date < 0 ? date - time : date + time;
    return true;
}

TDateTime ReadWrittenDateTime(const QString& text, const TFormatSettings& settings) {
    TDateTime value = 0;
    if (!TryReadWrittenDateTime(text, value, settings) && !TryReadWrittenTime(text, value, settings))
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
    return value;
}

bool TryReadWrittenTime(const QString& text, TDateTime& value, const TFormatSettings& settings) {
    if (text.trimmed().isEmpty()) return false;
    PatternReader reader(text, settings);
    TDateTime time;
    if (!reader.ReadTimeAfterDate(time)) return false;
    value = time;
    return true;
}

}  // namespace rtl
