// The engine's own settings store (window geometry of its dialogs), kept apart from the program's settings: an
// abstract storage, its INI-file and registry forms, and the plug-in list that names the default.
#pragma once

#include "platform/ini/CustomIniFile.h"

#include <QString>
#include <memory>
#include <vector>

class TppIniStorage;

// A storage class as the plug-in list holds it: its class operations and its constructor.
struct TppIniStorageClass {
    QString (*GetDescription)();
    QString (*GetDefaultName)();
    std::unique_ptr<TppIniStorage> (*Create)(const QString& name);
};

class TppIniStorage {
public:
    virtual ~TppIniStorage() = default;
    TppIniStorage(const TppIniStorage&) = delete;
    TppIniStorage& operator=(const TppIniStorage&) = delete;

    virtual const TppIniStorageClass& ClassType() const = 0;

    virtual void EraseSection(const QString& section) = 0;
    // The default when the section or ident is missing or holds no value of the kind.
    virtual bool ReadBool(const QString& section, const QString& ident, bool defaultValue) = 0;
    virtual TDateTime ReadDate(const QString& section, const QString& ident, TDateTime defaultValue) = 0;
    virtual TDateTime ReadDateTime(const QString& section, const QString& ident, TDateTime defaultValue) = 0;
    virtual double ReadFloat(const QString& section, const QString& ident, double defaultValue) = 0;
    virtual int ReadInteger(const QString& section, const QString& ident, int defaultValue) = 0;
    virtual QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) = 0;
    virtual TDateTime ReadTime(const QString& section, const QString& ident, TDateTime defaultValue) = 0;
    virtual void WriteBool(const QString& section, const QString& ident, bool value) = 0;
    virtual void WriteDate(const QString& section, const QString& ident, TDateTime value) = 0;
    virtual void WriteDateTime(const QString& section, const QString& ident, TDateTime value) = 0;
    virtual void WriteFloat(const QString& section, const QString& ident, double value) = 0;
    virtual void WriteInteger(const QString& section, const QString& ident, int value) = 0;
    virtual void WriteString(const QString& section, const QString& ident, const QString& value) = 0;
    virtual void WriteTime(const QString& section, const QString& ident, TDateTime value) = 0;

protected:
    TppIniStorage() = default;
};

// Every operation is the same-named one of the settings object it owns.
class TppCustomIniFileStorage : public TppIniStorage {
public:
    TCustomIniFile& IniFile() const { return *iniFile_; }

    void EraseSection(const QString& section) override { iniFile_->EraseSection(section); }
    bool ReadBool(const QString& section, const QString& ident, bool defaultValue) override {
        return iniFile_->ReadBool(section, ident, defaultValue);
    }
    TDateTime ReadDate(const QString& section, const QString& ident, TDateTime defaultValue) override {
        return iniFile_->ReadDate(section, ident, defaultValue);
    }
    TDateTime ReadDateTime(const QString& section, const QString& ident, TDateTime defaultValue) override {
        return iniFile_->ReadDateTime(section, ident, defaultValue);
    }
    double ReadFloat(const QString& section, const QString& ident, double defaultValue) override {
        return iniFile_->ReadFloat(section, ident, defaultValue);
    }
    int ReadInteger(const QString& section, const QString& ident, int defaultValue) override {
        return iniFile_->ReadInteger(section, ident, defaultValue);
    }
    QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) override {
        return iniFile_->ReadString(section, ident, defaultValue);
    }
    TDateTime ReadTime(const QString& section, const QString& ident, TDateTime defaultValue) override {
        return iniFile_->ReadTime(section, ident, defaultValue);
    }
    void WriteBool(const QString& section, const QString& ident, bool value) override {
        iniFile_->WriteBool(section, ident, value);
    }
    void WriteDate(const QString& section, const QString& ident, TDateTime value) override {
        iniFile_->WriteDate(section, ident, value);
    }
    void WriteDateTime(const QString& section, const QString& ident, TDateTime value) override {
        iniFile_->WriteDateTime(section, ident, value);
    }
    void WriteFloat(const QString& section, const QString& ident, double value) override {
        iniFile_->WriteFloat(section, ident, value);
    }
    void WriteInteger(const QString& section, const QString& ident, int value) override {
        iniFile_->WriteInteger(section, ident, value);
    }
    void WriteString(const QString& section, const QString& ident, const QString& value) override {
        iniFile_->WriteString(section, ident, value);
    }
    void WriteTime(const QString& section, const QString& ident, TDateTime value) override {
        iniFile_->WriteTime(section, ident, value);
    }

protected:
    // The settings object is made by the concrete class's CreateIniFile before this base takes it.
    explicit TppCustomIniFileStorage(std::unique_ptr<TCustomIniFile> iniFile) : iniFile_(std::move(iniFile)) {}

private:
    std::unique_ptr<TCustomIniFile> iniFile_;
};

// The INI file form. With no folder in front, the file is kept in the program's per-user settings folder
// (where the registry store keeps its files), the stand-in for the Windows folder.
class TppIniFile : public TppCustomIniFileStorage {
public:
    explicit TppIniFile(const QString& name) : TppCustomIniFileStorage(CreateIniFile(name)) {}
    static const TppIniStorageClass& StaticClass();
    const TppIniStorageClass& ClassType() const override { return StaticClass(); }

    static QString GetDescription() { return QStringLiteral("IniFile"); }
    static QString GetDefaultName() { return QStringLiteral("($WINSYS)\\RBuilder.ini"); }
    // Removes every "($WINSYS)\" (any case) and opens the rest.
    static std::unique_ptr<TCustomIniFile> CreateIniFile(const QString& name);
    // The file a name stands for.
    static QString FilePathOf(const QString& name);
};

// The registry form: a key below the current user's root; sections are subkeys, idents are values.
class TppRegistry : public TppCustomIniFileStorage {
public:
    explicit TppRegistry(const QString& name) : TppCustomIniFileStorage(CreateIniFile(name)) {}
    static const TppIniStorageClass& StaticClass();
    const TppIniStorageClass& ClassType() const override { return StaticClass(); }

    static QString GetDescription() { return QStringLiteral("Registry"); }
    static QString GetDefaultName() { return QStringLiteral("RBuilder"); }
    static std::unique_ptr<TCustomIniFile> CreateIniFile(const QString& name);
};

// The registered storage classes, in registration order, and the default one with its default name.
class TppIniStoragePlugIns {
public:
    static void Register(const TppIniStorageClass& storageClass);
    static void UnRegister(const TppIniStorageClass& storageClass);
    static std::vector<const TppIniStorageClass*> StorageClasses();
    static const TppIniStorageClass* DefaultClass();
    static void SetDefaultClass(const TppIniStorageClass* storageClass);
    static QString DefaultName();
    static void SetDefaultName(const QString& name);
    // A new instance of the default class on the default name; the caller owns it.
    static std::unique_ptr<TppIniStorage> CreateInstance();
};
