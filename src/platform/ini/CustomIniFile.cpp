// Typed values of TCustomIniFile kept as text.
#include "platform/ini/CustomIniFile.h"

#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/NumberParse.h"
#include "platform/rtl/WrittenDates.h"

namespace {

// The stored text converted by tryConvert, or the default when it is missing or does not convert.
template <class T, class Convert>
T ReadConverted(TCustomIniFile& ini, const QString& section, const QString& ident, T defaultValue, Convert tryConvert) {
    // Asks with an empty default, so a missing ident and one stored as empty text both end at the
    // check below and give defaultValue rather than a failed conversion.
    const QString text = ini.ReadString(section, ident, QString());
    // Value-initialized for the converter to write into; it is returned only when tryConvert
    // reports success, so whatever a failing converter leaves in it is discarded.
    T value{};
    if (text.isEmpty() || !tryConvert(text, value)) return defaultValue;
    return value;
}

}  // namespace

// The text comes through the virtual ReadString, so each subclass supplies it from its own store;
// a subclass that keeps numbers in another form overrides ReadFloat itself.
double TCustomIniFile::ReadFloat(const QString& section, const QString& ident, double defaultValue) {
    return ReadConverted(*this, section, ident, defaultValue,
                         [](const QString& text, double& value) { return TryStrToFloat(text, value); });
}

void TCustomIniFile::WriteFloat(const QString& section, const QString& ident, double value) {
    WriteString(section, ident, FloatToStr(value));
}

TDateTime TCustomIniFile::ReadDate(const QString& section, const QString& ident, TDateTime defaultValue) {
    return ReadConverted(*this, section, ident, defaultValue,
                         [](const QString& text, TDateTime& value) { return rtl::TryReadWrittenDate(text, value); });
}

// WriteDate, WriteDateTime and WriteTime each store their own text form, and the matching Read
// method parses it back with the rtl::TryReadWritten converter of the same kind.
void TCustomIniFile::WriteDate(const QString& section, const QString& ident, TDateTime value) {
    WriteString(section, ident, DateToStr(value));
}

TDateTime TCustomIniFile::ReadDateTime(const QString& section, const QString& ident, TDateTime defaultValue) {
    return ReadConverted(*this, section, ident, defaultValue, [](const QString& text, TDateTime& value) {
        return rtl::TryReadWrittenDateTime(text, value);
    });
}

void TCustomIniFile::WriteDateTime(const QString& section, const QString& ident, TDateTime value) {
    WriteString(section, ident, DateTimeToStr(value));
}

TDateTime TCustomIniFile::ReadTime(const QString& section, const QString& ident, TDateTime defaultValue) {
    return ReadConverted(*this, section, ident, defaultValue,
                         [](const QString& text, TDateTime& value) { return rtl::TryReadWrittenTime(text, value); });
}

void TCustomIniFile::WriteTime(const QString& section, const QString& ident, TDateTime value) {
    WriteString(section, ident, TimeToStr(value));
}
