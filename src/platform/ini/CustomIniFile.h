// TCustomIniFile: the framework's common face of settings kept by section and ident, in an INI file or below a
// registry key; typed values it cannot read back give the caller's default.
#pragma once

#include "platform/rtl/DateUtils.h"

#include <QString>

class TCustomIniFile {
public:
    virtual ~TCustomIniFile() = default;

    // The default when the section or ident is missing.
    virtual QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) = 0;
    virtual void WriteString(const QString& section, const QString& ident, const QString& value) = 0;
    virtual int ReadInteger(const QString& section, const QString& ident, int defaultValue) = 0;
    virtual void WriteInteger(const QString& section, const QString& ident, int value) = 0;
    virtual bool ReadBool(const QString& section, const QString& ident, bool defaultValue) = 0;
    virtual void WriteBool(const QString& section, const QString& ident, bool value) = 0;
    virtual void EraseSection(const QString& section) = 0;

    // Kept as text in the format settings' forms; a text that does not convert gives the default.
    virtual double ReadFloat(const QString& section, const QString& ident, double defaultValue);
    virtual void WriteFloat(const QString& section, const QString& ident, double value);
    virtual TDateTime ReadDate(const QString& section, const QString& ident, TDateTime defaultValue);
    virtual void WriteDate(const QString& section, const QString& ident, TDateTime value);
    virtual TDateTime ReadDateTime(const QString& section, const QString& ident, TDateTime defaultValue);
    virtual void WriteDateTime(const QString& section, const QString& ident, TDateTime value);
    virtual TDateTime ReadTime(const QString& section, const QString& ident, TDateTime defaultValue);
    virtual void WriteTime(const QString& section, const QString& ident, TDateTime value);
};
