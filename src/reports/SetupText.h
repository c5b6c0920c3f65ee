// The key=value lines of a report setup's text form: finding a section and reading and writing its values.
#pragma once

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/FormatSettings.h"

#include <QString>
#include <QStringList>

namespace reports {

inline const QString kCrLf = QStringLiteral("\r\n");

// The lines of the named section ("[Date]"): after the first line equal to the header (any case) up to the
// next non-empty line starting with "["; empty when the section is missing.
QStringList SectionLines(const QString& text, const QString& header);

// Reads values of one section; a missing key or a value that does not convert gives the default.
class SectionReader {
public:
    SectionReader(const QString& text, const QString& header);
    bool Has(const QString& key) const;
    QString String(const QString& key, const QString& fallback = {}) const;
    int Integer(const QString& key, int fallback) const;
    // "True"/"False" in any case, or a number (0 false).
    bool Boolean(const QString& key, bool fallback) const;
    // In the user's format, else with the other of "." and "," as the decimal separator.
    double Float(const QString& key, double fallback) const;
    // Dates in the order of day, month and year their writer used (see WriterDates).
    TDateTime Date(const QString& key, TDateTime fallback) const;
    TDateTime DateTime(const QString& key, TDateTime fallback) const;

private:
    QStringList lines_;
    TFormatSettings dates_;
};

// The settings that read a [Date] section's dates as written: the user's, or, when the section came from a
// user of another locale, the user's with that writer's order of day, month and year. The times are written on
// the base date, 30 December 1899, so the order that reads them as that day is the writer's.
TFormatSettings WriterDates(const SectionReader& section);

// Builds one section: its header line, then one key=value line each.
class SectionWriter {
public:
    explicit SectionWriter(const QString& header) : text_(header + kCrLf) {}
    void String(const QString& key, const QString& value);
    void Integer(const QString& key, int value);
    void Boolean(const QString& key, bool value);
    void Float(const QString& key, double value);
    void Date(const QString& key, TDateTime value);
    // The date-and-time text of a time of day on the base date; midnight is the date alone.
    void Time(const QString& key, TDateTime value);
    // With the empty line that closes the first three sections when closed.
    QString Text(bool closed) const { return closed ? text_ + kCrLf : text_; }

private:
    QString text_;
};

// ClientFilter's lines on one line: quoted, with backslash, CR and LF escaped, so every name reads back.
QString EncodeLines(const QString& lines);
// A value that is not quoted is one name as it stands.
QString DecodeLines(const QString& value);

}  // namespace reports
