// TIniFileAccess: a TCustomIniFile over a TIniFile on disk, for code that takes either settings form.
#pragma once

#include "platform/ini/CustomIniFile.h"
#include "platform/ini/IniFiles.h"

// Each pure virtual of TCustomIniFile is forwarded to the owned TIniFile; the float and date
// members are inherited, so those values are stored as text through WriteString.
class TIniFileAccess : public TCustomIniFile {
public:
    // Only the name is kept; every later call reloads the file, so changes made by other writers
    // between calls are seen.
    explicit TIniFileAccess(const QString& fileName) : file_(fileName) {}

    const QString& FileName() const { return file_.FileName(); }

    QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) override {
        return file_.ReadString(section, ident, defaultValue);
    }
    void WriteString(const QString& section, const QString& ident, const QString& value) override {
        file_.WriteString(section, ident, value);
    }
    int ReadInteger(const QString& section, const QString& ident, int defaultValue) override {
        return file_.ReadInteger(section, ident, defaultValue);
    }
    void WriteInteger(const QString& section, const QString& ident, int value) override {
        file_.WriteInteger(section, ident, value);
    }
    // Any nonzero integer reads as true; text that does not parse as an integer gives the default.
    bool ReadBool(const QString& section, const QString& ident, bool defaultValue) override {
        return file_.ReadBool(section, ident, defaultValue);
    }
    void WriteBool(const QString& section, const QString& ident, bool value) override {
        file_.WriteBool(section, ident, value);
    }
    void EraseSection(const QString& section) override { file_.EraseSection(section); }

private:
    TIniFile file_;
};
