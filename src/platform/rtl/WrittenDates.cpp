// A reader that walks the same patterns FormatDateTime writes by, token for token.
#include "platform/rtl/WrittenDates.h"

#include "platform/rtl/DateTimeFormat.h"

#include <algorithm>
#include <array>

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
        else if (yearDigits_ <= 2 && year <= 99) year = WindowedYear(year);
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
        QChar last;  // the last pattern letter, upper case: an M right after H means minutes
        qsizetype i = 0;
        while (i < f.size()) {
            const QChar start = f[i];
            QChar token = start.toUpper();
            qsizetype count = 1;
            while (i + count < f.size() && f[i + count].toUpper() == token) ++count;
            if (token.isLetter() && token.unicode() < 128) {
                if (token == u'M' && last == u'H') token = u'N';
                last = token;
            }
            bool ok = true;
            switch (token.unicode()) {
                case u'Y': ok = Number(year_, 4, &yearDigits_); break;
                case u'M':
                    ok = count <= 2 ? Number(month_, 2) : Name(s_.LongMonthNames, s_.ShortMonthNames, month_);
                    break;
                case u'D': ok = Day(count, depth); break;
                case u'H': ok = Number(hour_, 2); break;
                case u'N': ok = Number(minute_, 2); break;
                case u'S': ok = Number(second_, 2); break;
                case u'Z': ok = Number(msec_, 3); break;
                case u'T': ok = Walk(count == 1 ? s_.ShortTimeFormat : s_.LongTimeFormat, depth + 1); break;
                case u'A': count = Designator(f, i, ok); break;
                case u'/': ok = Literal(QString(count, s_.DateSeparator)); break;
                case u':': ok = Literal(QString(count, s_.TimeSeparator)); break;
                case u'\'':
                case u'"': {
                    qsizetype end = f.indexOf(start, i + 1);
                    if (end < 0) end = f.size();
                    ok = Literal(f.mid(i + 1, end - i - 1));
                    count = end + 1 - i;
                    break;
                }
                default: ok = start.isSpace() || Literal(f.mid(i, count));
            }
            if (!ok) return false;
            i += count;
        }
        return true;
    }

    bool Day(qsizetype count, int depth) {
        int weekday = 0;
        switch (count) {
            case 1:
            case 2: return Number(day_, 2);
            case 3:
            case 4: return Name(s_.LongDayNames, s_.ShortDayNames, weekday);
            case 5: return Walk(s_.ShortDateFormat, depth + 1);
            default: return Walk(s_.LongDateFormat, depth + 1);
        }
    }

    // "am/pm", "a/p" and "ampm" as the writer puts them; a lone "a" is a letter. Returns the pattern characters
    // taken.
    qsizetype Designator(const QString& f, qsizetype at, bool& ok) {
        const QStringView rest = QStringView(f).mid(at);
        const auto either = [&](const QString& am, const QString& pm) {
            if (Literal(am)) pm_ = 0;
            else if (Literal(pm)) pm_ = 1;
            else ok = false;
        };
        if (rest.startsWith(u"am/pm", Qt::CaseInsensitive)) {
            either(QStringLiteral("am"), QStringLiteral("pm"));
            return 5;
        }
        if (rest.startsWith(u"a/p", Qt::CaseInsensitive)) {
            either(QStringLiteral("a"), QStringLiteral("p"));
            return 3;
        }
        if (rest.startsWith(u"ampm", Qt::CaseInsensitive)) {
            either(s_.TimeAMString, s_.TimePMString);
            return 4;
        }
        ok = Literal(rest.first(1).toString());
        return 1;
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

    // The longest of the names that the text goes on with; its number from 1.
    template <std::size_t N>
    bool Name(const std::array<QString, N>& names, const std::array<QString, N>& shortNames, int& number) {
        SkipBlanks();
        const QStringView rest = QStringView(t_).mid(pos_);
        qsizetype longest = 0;
        for (const auto* list : {&names, &shortNames})
            for (std::size_t k = 0; k < N; ++k) {
                const QString& name = (*list)[k];
                if (name.size() > longest && rest.startsWith(name, Qt::CaseInsensitive)) {
                    longest = name.size();
                    number = static_cast<int>(k) + 1;
                }
            }
        pos_ += longest;
        return longest > 0;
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

    int WindowedYear(int year) const {
        const int window = s_.TwoDigitYearCenturyWindow;
        const int pivot = YearOf(Now()) - window;
        year += pivot / 100 * 100;
        if (window > 0 && year < pivot) year += 100;
        return year;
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

}  // namespace rtl
