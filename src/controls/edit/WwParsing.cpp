// Typed dates, times and numbers read from text, and the date part under an edit's caret.
#include "controls/edit/WwParsing.h"

#include "controls/edit/WwStrings.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/TypedDates.h"

#include <QLineEdit>

namespace {

// Years below 100 fall into the hundred years from the epoch on.
int WindowYear(int year, int epoch) {
    // With epoch 1950, 30 becomes 1930, which is below the epoch and so 2030, while 75 becomes
    // 1975; years of 100 or more pass unchanged.
    if (year >= 100) return year;
    year += epoch / 100 * 100;
    return year < epoch ? year + 100 : year;
}

// Where GetToken would count the separators left of the caret: the number of parts passed, and the start
// of the part the counting stopped in.
struct SeparatorCount {
    // passed is the number of parts counted; partStart is the 1-based start of the part where
    // counting stopped.
    int passed = 0;
    int partStart = 1;
};

// Positions are 1-based, as in every scan here. A round ends the count on an empty part, on
// position -1, or when the caret lies before position - 1; every other round counts one more part.
SeparatorCount CountSeparatorsBeforeCaret(const QString& text, int start, QChar separator, int caret) {
    SeparatorCount count;
    int position = start;
    for (;;) {
        count.partStart = position;
        const QString token = GetToken(text, QString(separator), position);
        if (token.isEmpty() || position == -1 || caret < position - 1) return count;
        ++count.passed;
    }
}

// The start and text of the part after `separators` separators from `start`, or start 0 when none.
struct Part {
    int start = 0;
    QString text;
};

// Reads separators + 1 parts and keeps the last; a start of 0 or less means no such part and gives
// the empty Part.
Part PartAfterSeparators(const QString& text, int start, QChar separator, int separators) {
    Part part;
    int position = start;
    for (int i = 0; i <= separators; ++i) {
        part.start = position;
        part.text = GetToken(text, QString(separator), position);
    }
    if (part.start <= 0) return {};
    return part;
}

// Keeps what comes before the first blank, so the year part "2024 10:30" of a date-time text
// becomes "2024".
QString CutAtBlank(const QString& text) {
    const qsizetype blank = text.indexOf(u' ');
    return blank < 0 ? text : text.left(blank);
}

}  // namespace

int CurrentYear() { return YearOf(Date()); }

void SkipBlanks(const QString& text, int& position) {
    while (position >= 1 && position <= text.length() && text[position - 1] == u' ') ++position;
}

namespace {

// A number, or a short month name read as its month's number (fromName tells which).
bool ScanNumberOrName(const QString& text, int& position, quint16& value, bool& fromName,
                      const TFormatSettings& settings) {
    SkipBlanks(text, position);
    int number = 0;
    int digits = 0;
    // The number < 1000 test stops after four digits: in "12345" 1234 is read and position stays
    // on the "5", so the value fits a quint16.
    while (position <= text.length() && IsDigitChar(text[position - 1]) && number < 1000) {
        number = number * 10 + text[position - 1].digitValue();
        ++position;
        ++digits;
    }
    fromName = false;
    if (digits > 0) {
        value = quint16(number);
        return true;
    }
    // A month's name, as the program reads typed month names everywhere: the user's language or English, short
    // or long, at least its first three letters, in any case (the Turkish dotted and dotless i read as i). The
    // word ends before a dot, so that "3.Jan.2027" keeps its separators.
    qsizetype end = position - 1;
    while (end < text.size() && text[end].isLetter()) ++end;
    const QString word = text.mid(position - 1, end - (position - 1));
    // Fewer than three letters is no month; position is then left after the skipped blanks.
    if (word.size() < 3) return false;
    for (int month = 1; month <= 12; ++month) {
        if (rtl::TypedMonthNameMatches(month, word, false, settings)) {
            value = quint16(month);
            // Position moves past the whole word, seven places for "January".
            position += int(word.size());
            fromName = true;
            return true;
        }
    }
    return false;
}

}  // namespace

bool ScanNumber(const QString& text, int& position, quint16& value, const TFormatSettings& settings) {
    bool fromName = false;
    return ScanNumberOrName(text, position, value, fromName, settings);
}

bool ScanText(const QString& text, int& position, const QString& expected) {
    // An empty expected text never matches, so an empty AM or PM string of the locale falls
    // through to the English one.
    if (expected.isEmpty()) return false;
    SkipBlanks(text, position);
    if (text.mid(position - 1, expected.length()).compare(expected, Qt::CaseInsensitive) != 0) return false;
    position += int(expected.length());
    return true;
}

bool ScanChar(const QString& text, int& position, QChar ch) {
    SkipBlanks(text, position);
    if (position > text.length() || text[position - 1] != ch) return false;
    ++position;
    return true;
}

// The first of d, m or y in either case decides: "yyyy-MM-dd" gives doYMD; a format without any of
// them gives doMDY.
TwwDateOrder GetDateOrder(const QString& shortDateFormat) {
    for (const QChar ch : shortDateFormat) {
        switch (ch.toLower().unicode()) {
            case u'd': return doDMY;
            case u'm': return doMDY;
            case u'y': return doYMD;
            default: break;
        }
    }
    return doMDY;
}

std::array<int, 12> MonthDaysOf(int year) {
    return {31, IsLeapYear(year) ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
}

// Both wrap within the same month: the day after 29 February 2024 is 1, the day before 1 February
// 2024 is 29.
int NextDayInMonth(int year, int month, int day) { return day >= MonthDaysOf(year)[month - 1] ? 1 : day + 1; }

int PrevDayInMonth(int year, int month, int day) { return day <= 1 ? MonthDaysOf(year)[month - 1] : day - 1; }

// Years 1 to 9999 and real days only, so 31 April fails. For 2 March 2024 the day of year is 2 +
// 31 + 29 = 62, added to the days of the 2023 whole years before, less DateDelta.
bool EncodeDateChecked(int year, int month, int day, TDateTime& date) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
    const std::array<int, 12> days = MonthDaysOf(year);
    if (day < 1 || day > days[month - 1]) return false;
    for (int m = 0; m < month - 1; ++m) day += days[m];
    const int y = year - 1;
    date = double(y * 365 + y / 4 - y / 100 + y / 400 + day - DateDelta);
    return true;
}

// The result is a fraction of a day, so 18:00 gives 0.75.
bool EncodeTimeChecked(int hour, int minute, int second, int millisecond, TDateTime& time) {
    if (hour > 23 || minute > 59 || second > 59 || millisecond > 999) return false;
    time = (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + millisecond) / MSecsPerDay;
    return true;
}

// Reads two or three numbers or month names split by the locale's date separator; the third part
// is optional.
bool ScanDateEpoch(const QString& text, int& position, int epoch, TDateTime& date, const TFormatSettings& settings) {
    const TwwDateOrder order = GetDateOrder(settings.ShortDateFormat);
    quint16 n[3] = {0, 0, 0};
    bool name[3] = {false, false, false};
    if (!ScanNumberOrName(text, position, n[0], name[0], settings) ||
        !ScanChar(text, position, settings.DateSeparator) || !ScanNumberOrName(text, position, n[1], name[1], settings))
        return false;
    int count = 2;
    if (ScanChar(text, position, settings.DateSeparator)) {
        if (!ScanNumberOrName(text, position, n[2], name[2], settings)) return false;
        count = 3;
    }
    // The locale's order of the numbers; a month written as its name is the month wherever it stands, and the
    // other numbers keep the order of day and year.
    const int names = int(name[0]) + int(name[1]) + int(name[2]);
    if (names > 1) return false;
    int year = 0, month = 0, day = 0;
    // With one name, the day comes before the year unless the order is doYMD: "3.Jan.27" with
    // epoch 1950 gives 3 January 2027; with two parts the year is the current one.
    if (names == 1) {
        const int at = name[0] ? 0 : name[1] ? 1 : 2;
        month = n[at];
        int rest[2], k = 0;
        for (int i = 0; i < count; ++i)
            if (i != at) rest[k++] = n[i];
        if (count == 2) {
            year = CurrentYear();
            day = rest[0];
        } else if (order == doYMD) {
            year = WindowYear(rest[0], epoch), day = rest[1];
        } else {
            day = rest[0], year = WindowYear(rest[1], epoch);
        }
    } else if (count == 3) {
        // Three numbers follow the locale order: "3/4/27" under doDMY with epoch 1950 is 3 April
        // 2027.
        switch (order) {
            case doMDY: month = n[0], day = n[1], year = n[2]; break;
            case doDMY: day = n[0], month = n[1], year = n[2]; break;
            case doYMD: year = n[0], month = n[1], day = n[2]; break;
        }
        year = WindowYear(year, epoch);
    } else {
        // Two numbers fall in the current year; doYMD reads them as month then day, like doMDY.
        year = CurrentYear();
        if (order == doDMY) day = n[0], month = n[1];
        else month = n[0], day = n[1];
    }
    // Blanks after the date are passed, so a time can follow at once and callers testing position
    // > length accept trailing blanks.
    SkipBlanks(text, position);
    return EncodeDateChecked(year, month, day, date);
}

bool ScanDate(const QString& text, int& position, TDateTime& date, const TFormatSettings& settings) {
    return ScanDateEpoch(text, position, DefaultEpochYear, date, settings);
}

bool ParseDateTextEpoch(const QString& text, int epoch, TDateTime& date, const TFormatSettings& settings) {
    int position = 1;
    return ScanDateEpoch(text, position, epoch, date, settings);
}

bool ParseDateText(const QString& text, TDateTime& date, const TFormatSettings& settings) {
    return ParseDateTextEpoch(text, DefaultEpochYear, date, settings);
}

bool ScanTime(const QString& text, int& position, TDateTime& time, const TFormatSettings& settings) {
    // Month names are no hours, minutes or seconds.
    quint16 hour = 0, minute = 0, second = 0;
    bool name[3] = {false, false, false};
    if (!ScanNumberOrName(text, position, hour, name[0], settings) ||
        !ScanChar(text, position, settings.TimeSeparator) ||
        !ScanNumberOrName(text, position, minute, name[1], settings))
        return false;
    if (ScanChar(text, position, settings.TimeSeparator) &&
        !ScanNumberOrName(text, position, second, name[2], settings))
        return false;
    if (name[0] || name[1] || name[2]) return false;
    int offset = -1;
    // The locale's strings are tried before the English ones, each without regard to case.
    if (ScanText(text, position, settings.TimeAMString) || ScanText(text, position, QStringLiteral("AM"))) offset = 0;
    else if (ScanText(text, position, settings.TimePMString) || ScanText(text, position, QStringLiteral("PM")))
        offset = 12;
    int hours = hour;
    // A 12-hour clock needs hours 1 to 12: "12 AM" gives 0, "12 PM" 12 and "1 PM" 13; without AM
    // or PM the hours stay as typed, up to 23.
    if (offset >= 0) {
        if (hours < 1 || hours > 12) return false;
        hours = hours % 12 + offset;
    }
    SkipBlanks(text, position);
    return EncodeTimeChecked(hours, minute, second, 0, time);
}

bool IsValidDateText(const QString& text, const TFormatSettings& settings) {
    int position = 1;
    TDateTime date;
    // The whole text must be read; trailing blanks pass since the scan skips them.
    return ScanDate(text, position, date, settings) && position > text.length();
}

bool IsValidTimeText(const QString& text, const TFormatSettings& settings) {
    int position = 1;
    TDateTime time;
    return ScanTime(text, position, time, settings) && position > text.length();
}

namespace {

// A date and then a time, the time required, with nothing left over.
bool ScanWholeDateTime(const QString& text, TDateTime& value, const TFormatSettings& settings) {
    int position = 1;
    TDateTime date, time;
    if (!ScanDate(text, position, date, settings) || !ScanTime(text, position, time, settings) ||
        position <= text.length())
        return false;
    value = date + time;
    return true;
}

}  // namespace

bool IsValidDateTimeText(const QString& text, const TFormatSettings& settings) {
    TDateTime value;
    return ScanWholeDateTime(text, value, settings);
}

TDateTime TextToDateAndTime(const QString& text, const TFormatSettings& settings) {
    TDateTime value = 0;
    return ScanWholeDateTime(text, value, settings) ? value : 0;
}

TDateTime TextToDate(const QString& text, const TFormatSettings& settings) {
    TDateTime date = 0;
    return ParseDateText(text, date, settings) ? date : 0;
}

TDateTime TextToTime(const QString& text, const TFormatSettings& settings) {
    int position = 1;
    TDateTime time = 0;
    return ScanTime(text, position, time, settings) && position > text.length() ? time : 0;
}

// An empty text counts as an integer; a lone "-" does not, "-12" does and "1-2" does not; there is
// no length limit.
bool IsIntegerText(const QString& text) {
    for (qsizetype i = 0; i < text.length(); ++i) {
        if (IsDigitChar(text[i])) continue;
        if (i == 0 && text[i] == u'-' && text.length() > 1) continue;
        return false;
    }
    return true;
}

bool IsValidFloat(const QString& text, const TFormatSettings& settings) {
    double value;
    // An empty text counts as valid; a longer text is judged by its first 63 characters.
    return text.isEmpty() || TryStrToFloat(text.left(63), value, settings);
}

bool StrToFloatWithFormat(const QString& text, const QString& displayFormat, double& number,
                          const TFormatSettings& settings) {
    // An empty text succeeds and leaves number unchanged.
    if (text.isEmpty()) return true;
    const QChar decimal = settings.DecimalSeparator;
    auto findFrom = [&](qsizetype from, bool minusStarts) {
        for (qsizetype i = from; i < text.length(); ++i) {
            const QChar ch = text[i];
            if (ch == u'(' || IsDigitChar(ch) || ch == decimal || (minusStarts && ch == u'-')) return i;
        }
        return text.length();
    };
    // Everything before the first digit, decimal separator, "(" or "-" is skipped. After it only
    // digits and the decimal separator are kept and each "(" becomes a minus, so "$(1,234.50)"
    // with a "." separator gives "-1234.50".
    qsizetype start = findFrom(0, true);
    const bool leadingMinus = start < text.length() && text[start] == u'-';
    if (leadingMinus) start = findFrom(start + 1, false);

    QString plain = leadingMinus ? QStringLiteral("-") : QString();
    for (qsizetype i = start; i < text.length(); ++i) {
        const QChar ch = text[i];
        if (ch == u'(') plain += u'-';
        else if (IsDigitChar(ch) || ch == decimal) plain += ch;
    }
    double value;
    // A positive value is then flipped when only its negative formatting reproduces the text: with
    // "0.00;0.00-", "12.50-" reads as 12.5, which formats as "12.50", but -12.5 formats as
    // "12.50-", so -12.5 is kept.
    if (!TryStrToFloat(plain, value, settings)) return false;
    // A format whose negative section differs (a trailing minus, say) shows the sign by its shape only.
    if (value > 0 && !displayFormat.isEmpty() && FormatFloat(displayFormat, value, settings) != text &&
        FormatFloat(displayFormat, -value, settings) == text)
        value = -value;
    number = value;
    return true;
}

TwwDatePart TimePartAtCaret(int caret, const QString& text, const TFormatSettings& settings) {
    return DatePartAtCaret(caret, text, true, settings);
}

// Outside timeOnly the date is scanned first: in "01/02/2024 10:30" the time starts at 12, so a
// caret at 12 or beyond is in the time, and so is 11, the blank before it.
TwwDatePart DatePartAtCaret(int caret, const QString& text, bool timeOnly, const TFormatSettings& settings) {
    int timeStart = 1;
    bool inTime = timeOnly;
    if (!timeOnly) {
        TDateTime date;
        int position = 1;
        if (ScanDate(text, position, date, settings)) {
            const bool blankBeforeCaret = caret >= 1 && caret <= text.length() && text[caret - 1] == u' ';
            inTime = caret >= position || (caret == position - 1 && blankBeforeCaret);
            timeStart = position;
        }
    }
    if (inTime) {
        // With "10:30:45 PM": no separator before the caret is the hour, one the minute; with two,
        // the caret is on the seconds for two places into the third part and on AM/PM beyond them.
        const SeparatorCount count = CountSeparatorsBeforeCaret(text, timeStart, settings.TimeSeparator, caret);
        if (count.passed == 0) return dpHour;
        if (count.passed == 1) return dpMinute;
        // Only texts that show seconds tell the AM/PM part apart.
        if (count.passed == 2 && caret - (count.partStart - 1) > 2) return dpAmPm;
        return dpSecond;
    }
    const TwwDateOrder order = GetDateOrder(settings.ShortDateFormat);
    // Under doMDY no separator passed is the month, one the day, two the year; more than two
    // counts as the day.
    switch (CountSeparatorsBeforeCaret(text, 1, settings.DateSeparator, caret).passed) {
        case 0: return order == doMDY ? dpMonth : order == doDMY ? dpDay : dpYear;
        case 1: return order == doMDY ? dpDay : dpMonth;
        case 2: return order == doYMD ? dpDay : dpYear;
        default: return dpDay;
    }
}

controls::TextSelection controls::DatePartSelection(TwwDatePart part, const QString& text, bool timeOnly,
                                                    const TFormatSettings& settings) {
    Part found;
    if (part <= dpYear) {
        // Separators before the part, by date order month-day-year / day-month-year / year-month-day.
        static constexpr int kSeparators[3][3] = {{1, 0, 2}, {0, 1, 1}, {2, 2, 0}};
        // Rows are indexed by the part and columns by the date order value, so the order of both
        // enums decides the result.
        const int separators = kSeparators[part][GetDateOrder(settings.ShortDateFormat)];
        found = PartAfterSeparators(text, 1, settings.DateSeparator, separators);
        found.text = CutAtBlank(found.text);
    } else {
        int start = 1;
        if (!timeOnly) {
            TDateTime date;
            // A time part of a text whose date cannot be read selects nothing; otherwise start
            // lands after the date and its blanks.
            if (!ScanDate(text, start, date, settings)) return {};
        }
        const int separators = part == dpHour ? 0 : part == dpMinute ? 1 : 2;
        found = PartAfterSeparators(text, start, settings.TimeSeparator, separators);
        // The AM/PM text follows the blank in the part after the second separator: "45 PM" selects
        // "PM".
        if (part == dpAmPm) {
            const qsizetype blank = found.text.indexOf(u' ');
            if (blank >= 0) {
                found.start += int(blank) + 1;
                found.text = found.text.mid(blank + 1);
            }
        } else if (part != dpHour) {
            // Minutes and seconds are cut at a blank so that a following AM or PM is left out.
            found.text = CutAtBlank(found.text);
        }
    }
    if (found.start <= 0) return {};
    return {found.start - 1, int(found.text.length())};
}

void SelectDatePart(TwwDatePart part, QLineEdit& edit, bool timeOnly, const TFormatSettings& settings) {
    const controls::TextSelection selection = controls::DatePartSelection(part, edit.text(), timeOnly, settings);
    edit.setSelection(selection.start, selection.length);
}
