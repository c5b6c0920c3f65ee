// The engine's settings store: both forms through the plug-in list's default, values read back, and defaults for
// whatever is missing or cannot be read as the kind asked for.
#include "platform/ini/IniFiles.h"
#include "platform/registry/Hive.h"
#include "platform/registry/Registry.h"
#include "platform/rtl/DateUtils.h"
#include "reportengine/core/ppIniStorage.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <functional>

namespace {

// Gives the path where the default ini file lands once the folder marker in its name is resolved
// to the settings folder.
QString DefaultIniPath() { return QDir(reg::StoreDirectory()).filePath(QStringLiteral("RBuilder.ini")); }

// Makes the default class and name the given ones for the test, and puts the unit's own back afterwards.
class DefaultStorage {
public:
    // Saves the current default class and name before replacing them. The destructor restores them
    // even when an assertion returns early from the test.
    DefaultStorage(const TppIniStorageClass& storageClass, const QString& name)
        : previousClass_(TppIniStoragePlugIns::DefaultClass()), previousName_(TppIniStoragePlugIns::DefaultName()) {
        TppIniStoragePlugIns::SetDefaultClass(&storageClass);
        TppIniStoragePlugIns::SetDefaultName(name);
    }
    ~DefaultStorage() {
        TppIniStoragePlugIns::SetDefaultClass(previousClass_);
        TppIniStoragePlugIns::SetDefaultName(previousName_);
    }

private:
    const TppIniStorageClass* previousClass_;
    QString previousName_;
};

// TDateTime holds days in its whole part and the time of day as its fraction, so kDate + kTime is
// a full stamp.
const TDateTime kDate = EncodeDate(2024, 2, 29);
const TDateTime kTime = EncodeTime(13, 45, 30, 0);

void WriteEveryKind(TppIniStorage& storage) {
    storage.WriteBool("Dialog", "Visible", true);
    storage.WriteDate("Dialog", "Date", kDate);
    storage.WriteDateTime("Dialog", "Stamp", kDate + kTime);
    storage.WriteFloat("Dialog", "Zoom", 1.25);
    storage.WriteInteger("Dialog", "Left", -120);
    storage.WriteString("Dialog", "Caption", "Find Text");
    storage.WriteTime("Dialog", "Time", kTime);
}

// Section and key names are read back in a different case than they were written, so the lookups
// must ignore case. The time is compared within 1e-9 rather than exactly.
void ExpectEveryKind(TppIniStorage& storage) {
    EXPECT_TRUE(storage.ReadBool("dialog", "visible", false));
    EXPECT_DOUBLE_EQ(storage.ReadDate("DIALOG", "Date", 0), kDate);
    EXPECT_DOUBLE_EQ(storage.ReadDateTime("Dialog", "Stamp", 0), kDate + kTime);
    EXPECT_DOUBLE_EQ(storage.ReadFloat("Dialog", "Zoom", 0), 1.25);
    EXPECT_EQ(storage.ReadInteger("Dialog", "LEFT", 0), -120);
    EXPECT_EQ(storage.ReadString("Dialog", "Caption", QString()), "Find Text");
    EXPECT_NEAR(storage.ReadTime("Dialog", "Time", 0), kTime, 1e-9);
}

// Each default differs from the value WriteEveryKind writes, except for Visible. These checks
// therefore pass only when nothing was read for that key.
void ExpectDefaults(TppIniStorage& storage, const QString& section) {
    EXPECT_TRUE(storage.ReadBool(section, "Visible", true));
    EXPECT_DOUBLE_EQ(storage.ReadDate(section, "Date", 7), 7);
    EXPECT_DOUBLE_EQ(storage.ReadDateTime(section, "Stamp", 7.5), 7.5);
    EXPECT_DOUBLE_EQ(storage.ReadFloat(section, "Zoom", 2.5), 2.5);
    EXPECT_EQ(storage.ReadInteger(section, "Left", 42), 42);
    EXPECT_EQ(storage.ReadString(section, "Caption", "none"), "none");
    EXPECT_DOUBLE_EQ(storage.ReadTime(section, "Time", 0.25), 0.25);
}

// storageClass is a function that returns the class, and it is called inside the test.
struct StorageForm {
    const char* description;
    const TppIniStorageClass& (*storageClass)();
    QString name;
};

class IniStorageForms : public testing::TestWithParam<StorageForm> {};

// The inner scope destroys the writing instance before a second one is made, so the second reads
// what the store kept. Another section stays at the defaults, and EraseSection brings Dialog back
// to them.
TEST_P(IniStorageForms, ReadDefaultsWhenFreshAndWrittenValuesInTheNextInstance) {
    const StorageForm& form = GetParam();
    DefaultStorage storage(form.storageClass(), form.name);
    {
        std::unique_ptr<TppIniStorage> fresh = TppIniStoragePlugIns::CreateInstance();
        ASSERT_TRUE(fresh);
        EXPECT_EQ(fresh->ClassType().GetDescription(), form.description);
        ExpectDefaults(*fresh, "Dialog");
        WriteEveryKind(*fresh);
    }
    std::unique_ptr<TppIniStorage> next = TppIniStoragePlugIns::CreateInstance();
    ExpectEveryKind(*next);
    ExpectDefaults(*next, "Other");

    next->EraseSection("Dialog");
    ExpectDefaults(*next, "Dialog");
}

// Runs the same test over the ini file and the registry, each with its own default name, and names
// each run after its description.
INSTANTIATE_TEST_SUITE_P(
    Forms, IniStorageForms,
    testing::Values(StorageForm{"IniFile", &TppIniFile::StaticClass, TppIniFile::GetDefaultName()},
                    StorageForm{"Registry", &TppRegistry::StaticClass, TppRegistry::GetDefaultName()}),
    [](const testing::TestParamInfo<StorageForm>& info) { return std::string(info.param.description); });

// By default the ini file class is used, with a name that starts with the folder marker. The
// registry class is registered second. A value written through the default instance is found by a
// plain TIniFile at the resolved path.
TEST(IniStorage, TheDefaultIsTheIniFileInTheSettingsFolderWithBothFormsRegistered) {
    EXPECT_EQ(TppIniStoragePlugIns::DefaultClass(), &TppIniFile::StaticClass());
    EXPECT_EQ(TppIniStoragePlugIns::DefaultName(), "($WINSYS)\\RBuilder.ini");
    const std::vector<const TppIniStorageClass*> classes = TppIniStoragePlugIns::StorageClasses();
    ASSERT_GE(classes.size(), 2u);
    EXPECT_EQ(classes[0], &TppIniFile::StaticClass());
    EXPECT_EQ(classes[1], &TppRegistry::StaticClass());
    EXPECT_EQ(TppRegistry::StaticClass().GetDefaultName(), "RBuilder");

    TppIniStoragePlugIns::CreateInstance()->WriteInteger("Geometry", "Width", 300);
    EXPECT_EQ(TIniFile(DefaultIniPath()).ReadInteger("Geometry", "Width", 0), 300);
}

// "($winsys)" in lower case is still replaced by the settings folder, while a path without the
// marker is used as it stands.
TEST(IniStorage, TheFolderMarkerIsRemovedWithoutRegardToCase) {
    EXPECT_EQ(TppIniFile::FilePathOf("($winsys)\\Engine.ini"), QDir(reg::StoreDirectory()).filePath("Engine.ini"));
    const QString own = QDir(testing_env::TempDir()).filePath("own.ini");
    EXPECT_EQ(TppIniFile::FilePathOf(own), own);
    TppIniFile(own).WriteString("S", "K", "V");
    EXPECT_EQ(TIniFile(own).ReadString("S", "K", QString()), "V");
}

// Registering a class again after unregistering it puts the class at the end of the list, not back
// in its old place.
TEST(IniStorage, RegisteringAndUnregisteringKeepsTheOrder) {
    TppIniStoragePlugIns::UnRegister(TppIniFile::StaticClass());
    TppIniStoragePlugIns::Register(TppIniFile::StaticClass());
    const std::vector<const TppIniStorageClass*> classes = TppIniStoragePlugIns::StorageClasses();
    EXPECT_EQ(classes.back(), &TppIniFile::StaticClass());
    TppIniStoragePlugIns::UnRegister(TppRegistry::StaticClass());
    TppIniStoragePlugIns::Register(TppRegistry::StaticClass());
    EXPECT_EQ(TppIniStoragePlugIns::StorageClasses().back(), &TppRegistry::StaticClass());
}

// Every value in the file is unreadable as the kind asked for, and Caption is absent, so each read
// gives the default.
TEST(IniStorage, GarbageInTheIniFileReadsAsTheDefault) {
    QFile file(DefaultIniPath());
    ASSERT_TRUE(QDir().mkpath(reg::StoreDirectory()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Dialog]\nVisible=yes\nDate=31/31/2024\nStamp=soon\nZoom=1,2,3\nLeft=12px\nTime=25:99\n");
    file.close();
    std::unique_ptr<TppIniStorage> storage = TppIniStoragePlugIns::CreateInstance();
    ExpectDefaults(*storage, "Dialog");
}

// Writes values straight into the registry, under the storage's default key, with kinds other than
// the ones the reads ask for.
TEST(IniStorage, RegistryValuesOfAnotherKindReadAsTheDefaultOrConverted) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\RBuilder\\Dialog", true));
    registry.WriteString("Left", "77");
    registry.WriteString("Zoom", "2.5");
    registry.WriteInteger("Caption", 9);
    const quint8 bytes[3] = {1, 2, 3};
    registry.WriteBinaryData("Date", bytes, 3);
    registry.WriteString("Visible", "maybe");
    registry.WriteString("Stamp", "soon");
    registry.WriteInteger("Time", 5);

    // Numeric text converts to an integer or a float, and an integer reads as its text. Binary
    // data read as a date, words read as a bool or a stamp, and an integer read as a time all give
    // the default.
    TppRegistry storage(TppRegistry::GetDefaultName());
    EXPECT_EQ(storage.ReadInteger("Dialog", "Left", 0), 77);
    EXPECT_DOUBLE_EQ(storage.ReadFloat("Dialog", "Zoom", 0), 2.5);
    EXPECT_EQ(storage.ReadString("Dialog", "Caption", QString()), "9");
    EXPECT_DOUBLE_EQ(storage.ReadDate("Dialog", "Date", 7), 7);
    EXPECT_TRUE(storage.ReadBool("Dialog", "Visible", true));
    EXPECT_DOUBLE_EQ(storage.ReadDateTime("Dialog", "Stamp", 7.5), 7.5);
    EXPECT_DOUBLE_EQ(storage.ReadTime("Dialog", "Time", 0.25), 0.25);
}

}  // namespace
