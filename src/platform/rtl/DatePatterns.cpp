// The format pattern walk, the month and weekday names, windowed years and the short date order.
#include "platform/rtl/DatePatterns.h"

#include "platform/rtl/DateUtils.h"

#include <array>

namespace rtl {

namespace {

const std::array<const char*, 12> kEnglishShortMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const std::array<const char*, 12> kEnglishLongMonths = {"January",   "February", "March",    "April",
                                                        "May",       "June",     "July",     "August",
                                                        "September", "October",  "November", "December"};
const std::array<const char*, 7> kEnglishShortDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const std::array<const char*, 7> kEnglishLongDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                     "Thursday", "Friday", "Saturday"};

// The three designator spellings also recognised by WalkDatePattern's 'A' case, matched ignoring
// case.
bool StartsDesignator(QStringView rest) {
    return rest.startsWith(u"am/pm", Qt::CaseInsensitive) || rest.startsWith(u"a/p", Qt::CaseInsensitive) ||
           rest.startsWith(u"ampm", Qt::CaseInsensitive);
}

// An hour is on the 12-hour clock when an AM/PM designator follows before the next hour.
bool TwelveHourClock(QStringView f, qsizetype from) {
    bool quoted = false;
    for (qsizetype i = from; i < f.size(); ++i) {
        const QChar c = f[i];
        // Text between quotes is skipped, so an 'h' or "am/pm" inside a literal has no effect on
        // the result.
        if (c == u'\'' || c == u'"') quoted = !quoted;
        if (quoted) continue;
        // A later hour field owns any designator after it, so this hour stays on the 24-hour
        // clock: in "h:nn h:nn am/pm" only the second hour is 12-hour.
        if (c == u'h' || c == u'H') return false;
        if (c == u'a' || c == u'A') return StartsDesignator(f.mid(i));
    }
    return false;
}

// The number of the longest of the forms the text starts with; 0 when none.
int NameAt(QStringView text, int count, const std::function<QStringList(int)>& forms, qsizetype& length) {
    int found = 0;
    length = 0;
    for (int number = 1; number <= count; ++number)
        for (const QString& name : forms(number))
            if (name.size() > length && text.startsWith(name, Qt::CaseInsensitive)) {
                length = name.size();
                found = number;
            }
    return found;
}

}  // namespace

bool WalkDatePattern(QStringView f, const std::function<bool(const DatePatternToken&)>& visit) {
    using T = DatePatternToken;
    // Only ASCII letters update last. In "h:mm" the ':' leaves it at H, so "mm" becomes minutes
    // (N).
    QChar last;  // the last pattern letter, upper case: an M right after H means minutes
    qsizetype i = 0;
    while (i < f.size()) {
        const QChar start = f[i];
        QChar letter = start.toUpper();
        qsizetype count = 1;
        while (i + count < f.size() && f[i + count].toUpper() == letter) ++count;
        if (letter.isLetter() && letter.unicode() < 128) {
            if (letter == u'M' && last == u'H') letter = u'N';
            last = letter;
        }
        T token{T::Literal, count, f.mid(i, count)};
        switch (letter.unicode()) {
            case u'Y': token.part = T::Year; break;
            case u'M': token.part = T::Month; break;
            case u'D': token.part = T::Day; break;
            case u'H':
                token.part = T::Hour;
                token.twelveHour = TwelveHourClock(f, i + count);
                break;
            case u'N': token.part = T::Minute; break;
            case u'S': token.part = T::Second; break;
            case u'Z': token.part = T::Millisecond; break;
            case u'T': token.part = T::Time; break;
            case u'C': token.part = T::DateAndTime; break;
            case u'A': {
                // "am/pm", "a/p" and "ampm" are one token each; a lone "a" is a letter.
                const QStringView rest = f.mid(i);
                const auto designator = [&](T::Part part, qsizetype length) {
                    // The token's length replaces the run length, so "am/pm" consumes five
                    // characters whatever letters follow.
                    token = {part, length, rest.first(length)};
                };
                if (rest.startsWith(u"am/pm", Qt::CaseInsensitive)) designator(T::AmPm, 5);
                else if (rest.startsWith(u"a/p", Qt::CaseInsensitive)) designator(T::AP, 3);
                else if (rest.startsWith(u"ampm", Qt::CaseInsensitive)) designator(T::AmPmStrings, 4);
                else token = {T::Literal, 1, rest.first(1)};
                break;
            }
            case u'/': token.part = T::DateSeparator; break;
            case u':': token.part = T::TimeSeparator; break;
            case u'\'':
            case u'"': {
                // The literal runs to the matching quote of the same kind. count covers both
                // quotes but text excludes them; an unclosed quote takes the rest of the pattern,
                // and count then steps past the end and stops the loop.
                qsizetype end = f.indexOf(start, i + 1);
                if (end < 0) end = f.size();
                token = {T::Literal, end + 1 - i, f.mid(i + 1, end - i - 1)};
                break;
            }
            default: break;
        }
        // A visitor that returns false stops the walk, and the walk then reports false.
        if (!visit(token)) return false;
        i += token.count;
    }
    return true;
}

QStringList MonthNameForms(int month, const TFormatSettings& settings) {
    if (month < 1 || month > 12) return {};
    const size_t i = size_t(month - 1);
    // The local names come first, then the English ones, so text in either language is recognised.
    QStringList forms{settings.LongMonthNames[i], settings.ShortMonthNames[i],
                      QString::fromLatin1(kEnglishLongMonths[i]), QString::fromLatin1(kEnglishShortMonths[i])};
    // "Sept" is one character longer than "Sep", so NameAt prefers it: "Sept 3" reads as month 9
    // with length 4.
    if (month == 9) forms << QStringLiteral("Sept");
    return forms;
}

QStringList DayNameForms(int dayOfWeek, const TFormatSettings& settings) {
    if (dayOfWeek < 1 || dayOfWeek > 7) return {};
    const size_t i = size_t(dayOfWeek - 1);
    return {settings.LongDayNames[i], settings.ShortDayNames[i], QString::fromLatin1(kEnglishLongDays[i]),
            QString::fromLatin1(kEnglishShortDays[i])};
}

int MonthNameAt(QStringView text, const TFormatSettings& settings, qsizetype& length) {
    return NameAt(
        text, 12, [&settings](int month) { return MonthNameForms(month, settings); }, length);
}

int DayNameAt(QStringView text, const TFormatSettings& settings, qsizetype& length) {
    return NameAt(
        text, 7, [&settings](int day) { return DayNameForms(day, settings); }, length);
}

// With an epoch, a two-digit year is moved into the epoch's century and pushed forward a century
// if it falls before the epoch. With epoch 1950, 30 becomes 2030 and 75 becomes 1975.
int WindowedYear(int year, const TFormatSettings& settings, int epoch) {
    if (epoch > 0) {
        year += epoch / 100 * 100;
        return year < epoch ? year + 100 : year;
    }
    const int window = settings.TwoDigitYearCenturyWindow;
    // Without an epoch, the pivot is the current year minus the window, and years below the pivot
    // move up a century. A window of 0 only puts the year into the current year's century.
    const int pivot = YearOf(Now()) - window;
    year += pivot / 100 * 100;
    if (window > 0 && year < pivot) year += 100;
    return year;
}

DateOrder ShortDateOrder(const TFormatSettings& settings) {
    // The first D, Y or M in the short format decides the order: "yyyy/mm/dd" gives YearMonthDay.
    // A format with none of them falls back to MonthDayYear.
    for (QChar c : settings.ShortDateFormat) {
        switch (c.toUpper().unicode()) {
            case u'D': return DateOrder::DayMonthYear;
            case u'Y': return DateOrder::YearMonthDay;
            case u'M': return DateOrder::MonthDayYear;
        }
    }
    return DateOrder::MonthDayYear;
}

}  // namespace rtl
