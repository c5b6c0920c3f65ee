// The engine's settings store: the INI-file and registry forms and the plug-in list.
#include "reportengine/core/ppIniStorage.h"

#include "platform/ini/IniFileAccess.h"
#include "platform/ini/RegistryIniFile.h"
#include "platform/registry/Hive.h"

#include <QDir>
#include <algorithm>
#include <mutex>

namespace {

// One descriptor per storage class C, built on the first call and returned by reference after
// that. The plug-in list finds, compares and erases classes by the descriptor's address, so every
// StaticClass call must yield this same object. Create builds a C on the given name.
template <class C>
const TppIniStorageClass& StorageClassOf() {
    static const TppIniStorageClass cls{
        &C::GetDescription, &C::GetDefaultName,
        [](const QString& name) -> std::unique_ptr<TppIniStorage> { return std::make_unique<C>(name); }};
    return cls;
}

// The plug-in list as the unit starts it: the INI file is the default, and both forms are registered.
struct PlugIns {
    // The default starts as the INI form on its own default name. Both built-in forms are
    // registered here, in this order, before any Register call can add more.
    PlugIns() : defaultClass(&TppIniFile::StaticClass()), defaultName(TppIniFile::GetDefaultName()) {
        classes.push_back(&TppIniFile::StaticClass());
        classes.push_back(&TppRegistry::StaticClass());
    }
    std::mutex mutex;
    std::vector<const TppIniStorageClass*> classes;
    const TppIniStorageClass* defaultClass;
    QString defaultName;
};

// Built on first use; C++ makes that first construction thread-safe. Every static method below
// locks its mutex around each read or write.
PlugIns& ThePlugIns() {
    static PlugIns plugIns;
    return plugIns;
}

}  // namespace

const TppIniStorageClass& TppIniFile::StaticClass() { return StorageClassOf<TppIniFile>(); }

// For example, "($WINSYS)\RBuilder.ini" becomes "RBuilder.ini", which has no slash and is not
// absolute, so it lands in the store directory. A name holding '/' or an absolute path is returned
// unchanged, and no folder is created for it.
QString TppIniFile::FilePathOf(const QString& name) {
    QString rest = name;
    rest.remove(QStringLiteral("($WINSYS)\\"), Qt::CaseInsensitive);
    if (rest.contains(u'/') || QDir::isAbsolutePath(rest)) return rest;
    const QString folder = reg::StoreDirectory();
    // Makes the folder if it is missing, so the file can be written later. The result is not
    // checked.
    QDir().mkpath(folder);
    return QDir(folder).filePath(rest);
}

std::unique_ptr<TCustomIniFile> TppIniFile::CreateIniFile(const QString& name) {
    return std::make_unique<TIniFileAccess>(FilePathOf(name));
}

const TppIniStorageClass& TppRegistry::StaticClass() { return StorageClassOf<TppRegistry>(); }

std::unique_ptr<TCustomIniFile> TppRegistry::CreateIniFile(const QString& name) {
    return std::make_unique<TRegistryIniFile>(name);
}

void TppIniStoragePlugIns::Register(const TppIniStorageClass& storageClass) {
    PlugIns& plugIns = ThePlugIns();
    std::lock_guard lock(plugIns.mutex);
    // Duplicates are not checked. Registering the same class twice lists it twice.
    plugIns.classes.push_back(&storageClass);
}

void TppIniStoragePlugIns::UnRegister(const TppIniStorageClass& storageClass) {
    PlugIns& plugIns = ThePlugIns();
    std::lock_guard lock(plugIns.mutex);
    // Removes every entry with this address, including duplicates.
    std::erase(plugIns.classes, &storageClass);
}

std::vector<const TppIniStorageClass*> TppIniStoragePlugIns::StorageClasses() {
    PlugIns& plugIns = ThePlugIns();
    std::lock_guard lock(plugIns.mutex);
    // Returns a copy, so the caller can walk the list without holding the lock.
    return plugIns.classes;
}

const TppIniStorageClass* TppIniStoragePlugIns::DefaultClass() {
    PlugIns& plugIns = ThePlugIns();
    std::lock_guard lock(plugIns.mutex);
    return plugIns.defaultClass;
}

void TppIniStoragePlugIns::SetDefaultClass(const TppIniStorageClass* storageClass) {
    PlugIns& plugIns = ThePlugIns();
    std::lock_guard lock(plugIns.mutex);
    plugIns.defaultClass = storageClass;
}

QString TppIniStoragePlugIns::DefaultName() {
    PlugIns& plugIns = ThePlugIns();
    std::lock_guard lock(plugIns.mutex);
    return plugIns.defaultName;
}

void TppIniStoragePlugIns::SetDefaultName(const QString& name) {
    PlugIns& plugIns = ThePlugIns();
    std::lock_guard lock(plugIns.mutex);
    plugIns.defaultName = name;
}

std::unique_ptr<TppIniStorage> TppIniStoragePlugIns::CreateInstance() {
    const TppIniStorageClass* storageClass = DefaultClass();
    const QString name = DefaultName();
    // Returns null when the default class has been set to null.
    return storageClass ? storageClass->Create(name) : nullptr;
}
