// Reading and writing the key=value lines of a setup's text form in the user's regional formats.
#include "reports/SetupText.h"

#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/WrittenDates.h"

namespace reports {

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

bool SectionReader::Has(const QString& key) const {
    for (const QString& line : lines_) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && line.left(eq).compare(key, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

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

bool SectionReader::Boolean(const QString& key, bool fallback) const {
    if (!Has(key)) return fallback;
    const QString text = String(key).trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    double number = 0;
    return TryStrToFloat(text, number) ? number != 0 : fallback;
}

double SectionReader::Float(const QString& key, double fallback) const {
    double value = 0;
    return Has(key) && TryStrToFloat(String(key), value) ? value : fallback;
}

TDateTime SectionReader::Date(const QString& key, TDateTime fallback) const {
    TDateTime value = 0;
    return Has(key) && rtl::TryReadWrittenDate(String(key), value) ? value : fallback;
}

TDateTime SectionReader::DateTime(const QString& key, TDateTime fallback) const {
    TDateTime value = 0;
    return Has(key) && rtl::TryReadWrittenDateTime(String(key), value) ? value : fallback;
}

void SectionWriter::String(const QString& key, const QString& value) { text_ += key + u'=' + value + kCrLf; }

void SectionWriter::Integer(const QString& key, int value) { String(key, QString::number(value)); }

void SectionWriter::Boolean(const QString& key, bool value) {
    String(key, value ? QStringLiteral("True") : QStringLiteral("False"));
}

void SectionWriter::Float(const QString& key, double value) { String(key, FloatToStr(value)); }

void SectionWriter::Date(const QString& key, TDateTime value) { String(key, DateToStr(value)); }

void SectionWriter::Time(const QString& key, TDateTime value) { String(key, DateTimeToStr(TimeOf(value))); }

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

QString DecodeLines(const QString& value) {
    if (value.size() < 2 || !value.startsWith(u'"') || !value.endsWith(u'"')) return value;
    QString decoded;
    for (qsizetype i = 1; i < value.size() - 1; ++i) {
        const QChar c = value[i];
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
