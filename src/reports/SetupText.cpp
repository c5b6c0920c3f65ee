// Reading and writing the key=value lines of a setup's text form in the user's regional formats.
#include "reports/SetupText.h"

#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/WrittenDates.h"

namespace reports {

// Dropping a trailing CR from each piece lets CRLF and LF texts read alike. Lines before the
// header are skipped, and the first line equal to the header in any case starts collecting.
// Collecting stops at the first later line starting with "[", and empty lines in between are kept.
// For example, "[Date]\r\nStartTime=x\r\n\r\n[Other]" gives "StartTime=x" and "".
QStringList SectionLines(const QString& text, const QString& header) {
    const QStringList lines = text.split(QStringLiteral("\n"));
    QStringList section;
    bool inside = false;
    for (QString line : lines) {
        if (line.endsWith(u'\r')) line.chop(1);
        if (!inside) {
            inside = line.compare(header, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (line.startsWith(u'[')) break;
        section << line;
    }
    return section;
}

// WriterDates calls String on this reader, so lines_ has to be filled before dates_. That holds
// only because lines_ is declared before dates_ in the class, and members are initialised in
// declaration order.
SectionReader::SectionReader(const QString& text, const QString& header)
    : lines_(SectionLines(text, header)), dates_(WriterDates(*this)) {}

namespace {

// The date a time was written on: the text before its first blank.
QString DatePart(const QString& written) { return written.trimmed().section(u' ', 0, 0); }

// A time of day written in a format unknown here: its hours, minutes and seconds are its first three numbers, in
// the afternoon when a PM word of the user or of US English follows a morning hour.
bool TryReadTimeNumbers(const QString& text, TDateTime& time) {
    // Numbers are runs of ASCII digits of at most three digits, so a longer run is split. Missing
    // seconds stay 0. For example, " 3:05:09 PM" gives 3, 5 and 9, and with the PM word 15:05:09;
    // "12:30 AM" gives 0:30:00.
    int parts[3] = {0, 0, 0};
    int count = 0;
    for (qsizetype i = 0; i < text.size() && count < 3;) {
        // isDigit also accepts digits of other scripts, whose values the subtraction from '0'
        // below would not give.
        if (!text[i].isDigit() || text[i].unicode() >= 128) {
            ++i;
            continue;
        }
        int number = 0;
        for (int digits = 0; i < text.size() && text[i].isDigit() && text[i].unicode() < 128 && digits < 3; ++digits)
            number = number * 10 + (text[i++].unicode() - u'0');
        parts[count++] = number;
    }
    // A lone number is not taken as a time.
    if (count < 2) return false;
    int hour = parts[0];
    // An empty AM or PM word is ignored, since every text contains the empty string.
    const auto says = [&text](const QString& word) {
        return !word.isEmpty() && text.contains(word, Qt::CaseInsensitive);
    };
    const TFormatSettings us = rtl::UsEnglishFormatSettings();
    if (hour < 12 && (says(FormatSettings.TimePMString) || says(us.TimePMString))) hour += 12;
    else if (hour == 12 && (says(FormatSettings.TimeAMString) || says(us.TimeAMString))) hour = 0;
    // Hours, minutes or seconds out of range, such as 25 or 61, make the encoding fail, so the
    // whole read fails.
    return TryEncodeTime(hour, parts[1], parts[2], 0, time);
}

}  // namespace

// The sample is the date part of StartTime, or of EndTime when StartTime is empty. A settings
// object is accepted only when the sample reads under it as exactly 0, the base date. The user's
// own settings are tried first. Otherwise the three orders are tried with the writer's separator,
// and the first that gives 0 wins. For example, "30.12.1899" is tried as M/d/yyyy and then as
// d/M/yyyy, both with '.'.
TFormatSettings WriterDates(const SectionReader& section) {
    QString sample = DatePart(section.String(QStringLiteral("StartTime")));
    if (sample.isEmpty()) sample = DatePart(section.String(QStringLiteral("EndTime")));
    const auto readsBaseDate = [&sample](const TFormatSettings& settings) {
        TDateTime value = 0;
        return rtl::TryReadWrittenDate(sample, value, settings) && value == 0;
    };
    if (sample.isEmpty() || readsBaseDate(FormatSettings)) return FormatSettings;
    // The writer's date separator is the first character after the first number.
    qsizetype at = 0;
    while (at < sample.size() && sample[at].isDigit()) ++at;
    // at == 0 means the sample starts with a non-digit, and at >= size means it is all digits, so
    // there is no separator to take.
    if (at == 0 || at >= sample.size()) return FormatSettings;
    for (const char* order : {"M/d/yyyy", "d/M/yyyy", "yyyy/M/d"}) {
        TFormatSettings settings = FormatSettings;
        settings.ShortDateFormat = QLatin1String(order);
        settings.DateSeparator = sample[at];
        if (readsBaseDate(settings)) return settings;
    }
    return FormatSettings;
}

// Only the text before the first '=' is the key, so a value may itself contain '='. Lines without
// '=' never match.
bool SectionReader::Has(const QString& key) const {
    for (const QString& line : lines_) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && line.left(eq).compare(key, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// With duplicate keys, the first line wins. The value is returned untrimmed.
QString SectionReader::String(const QString& key, const QString& fallback) const {
    for (const QString& line : lines_) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && line.left(eq).compare(key, Qt::CaseInsensitive) == 0) return line.mid(eq + 1);
    }
    return fallback;
}

int SectionReader::Integer(const QString& key, int fallback) const {
    int value = 0;
    return Has(key) && TryStrToInt(String(key), value) ? value : fallback;
}

// Surrounding blanks are ignored. For example, "1" gives true, "0.0" gives false, and "yes" gives
// the fallback.
bool SectionReader::Boolean(const QString& key, bool fallback) const {
    if (!Has(key)) return fallback;
    const QString text = String(key).trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    double number = 0;
    return TryStrToFloat(text, number) ? number != 0 : fallback;
}

// A value in the user's format reads directly. Failing that, every '.' and ',' becomes the user's
// decimal separator, and the result counts only when the text had exactly one of them. For
// example, "1.5" read by a user with ',' becomes "1,5" and gives 1.5, while "1.234,5" gives the
// fallback.
double SectionReader::Float(const QString& key, double fallback) const {
    if (!Has(key)) return fallback;
    const QString text = String(key);
    double value = 0;
    if (TryStrToFloat(text, value)) return value;
    // Written by a user whose decimal separator is the other one; the text form has no thousands separators.
    QString swapped = text;
    for (QChar& c : swapped)
        if (c == u'.' || c == u',') c = FormatSettings.DecimalSeparator;
    return text.count(u'.') + text.count(u',') == 1 && TryStrToFloat(swapped, value) ? value : fallback;
}

TDateTime SectionReader::Date(const QString& key, TDateTime fallback) const {
    TDateTime value = 0;
    return Has(key) && rtl::TryReadWrittenDate(String(key), value, dates_) ? value : fallback;
}

// The text is first read as a whole with the writer's date settings. Failing that, the part before
// the first blank is read as the date and the rest as loose time numbers.
TDateTime SectionReader::DateTime(const QString& key, TDateTime fallback) const {
    if (!Has(key)) return fallback;
    const QString text = String(key).trimmed();
    TDateTime value = 0;
    if (rtl::TryReadWrittenDateTime(text, value, dates_)) return value;
    // A time written in another locale's time format, on a date that reads.
    TDateTime date = 0;
    TDateTime time = 0;
    if (!rtl::TryReadWrittenDate(DatePart(text), date, dates_) ||
        !TryReadTimeNumbers(text.mid(DatePart(text).size()), time))
        return fallback;
    // A date before the base date is negative, and its time fraction counts away from zero. For
    // example, date -1 with 6:00 (0.25) gives -1.25.
    return date < 0 ? date - time : date + time;
}

// Every line ends in CRLF and the value goes in as it stands, so a value holding line breaks has
// to be passed through EncodeLines first.
void SectionWriter::String(const QString& key, const QString& value) { text_ += key + u'=' + value + kCrLf; }

void SectionWriter::Integer(const QString& key, int value) { String(key, QString::number(value)); }

void SectionWriter::Boolean(const QString& key, bool value) {
    String(key, value ? QStringLiteral("True") : QStringLiteral("False"));
}

void SectionWriter::Float(const QString& key, double value) { String(key, FloatToStr(value)); }

void SectionWriter::Date(const QString& key, TDateTime value) { String(key, DateToStr(value)); }

// TimeOf drops the day, so the time is always written on the base date, which lets WriterDates
// recognise the writer's date order.
void SectionWriter::Time(const QString& key, TDateTime value) { String(key, DateTimeToStr(TimeOf(value))); }

// Backslashes are doubled before CR and LF are escaped, so "\\r" in the output can only come from
// a CR. For example, "Ann" CRLF "Bob" becomes a quoted Ann\r\nBob with literal backslashes.
QString EncodeLines(const QString& lines) {
    QString encoded = QStringLiteral("\"");
    for (const QChar c : lines) {
        if (c == u'\\') encoded += QStringLiteral("\\\\");
        else if (c == u'\r') encoded += QStringLiteral("\\r");
        else if (c == u'\n') encoded += QStringLiteral("\\n");
        else encoded += c;
    }
    return encoded + u'"';
}

// Text shorter than two characters, or not both starting and ending with a quote, comes back
// unchanged. Inside the quotes, a backslash followed by r or n gives CR or LF, and a backslash
// followed by any other character gives that character, so a doubled backslash gives one.
QString DecodeLines(const QString& value) {
    if (value.size() < 2 || !value.startsWith(u'"') || !value.endsWith(u'"')) return value;
    QString decoded;
    for (qsizetype i = 1; i < value.size() - 1; ++i) {
        const QChar c = value[i];
        // A backslash that is the last character before the closing quote has nothing to escape
        // and is kept as it is.
        if (c != u'\\' || i + 1 >= value.size() - 1) {
            decoded += c;
            continue;
        }
        const QChar next = value[++i];
        decoded += next == u'r' ? QChar(u'\r') : next == u'n' ? QChar(u'\n') : next;
    }
    return decoded;
}

}  // namespace reports
