// TRegistryIniFile: settings by section and ident below a key of the current user's registry; sections are
// subkeys and idents are values.
#pragma once

#include "platform/ini/CustomIniFile.h"

#include <functional>

class TRegistry;

class TRegistryIniFile : public TCustomIniFile {
public:
    // The key path below HKEY_CURRENT_USER; it and its subkeys are made when first written to.
    explicit TRegistryIniFile(const QString& key);

    const QString& FileName() const { return key_; }

    // Strings and integers read as each other; a value of another kind, or one that does not convert, gives
    // the default.
    QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) override;
    void WriteString(const QString& section, const QString& ident, const QString& value) override;
    int ReadInteger(const QString& section, const QString& ident, int defaultValue) override;
    void WriteInteger(const QString& section, const QString& ident, int value) override;
    bool ReadBool(const QString& section, const QString& ident, bool defaultValue) override;
    void WriteBool(const QString& section, const QString& ident, bool value) override;
    // Deletes the section's subkey.
    void EraseSection(const QString& section) override;

    // Floats and date-times are 8-byte binary values as the registry keeps them; a text value is converted.
    double ReadFloat(const QString& section, const QString& ident, double defaultValue) override;
    void WriteFloat(const QString& section, const QString& ident, double value) override;
    TDateTime ReadDate(const QString& section, const QString& ident, TDateTime defaultValue) override;
    void WriteDate(const QString& section, const QString& ident, TDateTime value) override;
    TDateTime ReadDateTime(const QString& section, const QString& ident, TDateTime defaultValue) override;
    void WriteDateTime(const QString& section, const QString& ident, TDateTime value) override;
    TDateTime ReadTime(const QString& section, const QString& ident, TDateTime defaultValue) override;
    void WriteTime(const QString& section, const QString& ident, TDateTime value) override;

private:
    // The section's path from the root.
    QString SectionPath(const QString& section) const;
    // Runs read on the section's key when the value exists; otherwise, or when read raises, the default.
    template <class T>
    T Read(const QString& section, const QString& ident, T defaultValue,
           const std::function<T(TRegistry&)>& read) const;
    // Runs write on the section's key, made on demand.
    void Write(const QString& section, const std::function<void(TRegistry&)>& write) const;
    // A binary 8-byte value as a double, a text value through textConvert.
    double ReadNumber(const QString& section, const QString& ident, double defaultValue,
                      const std::function<bool(const QString&, double&)>& textConvert) const;

    QString key_;
};
