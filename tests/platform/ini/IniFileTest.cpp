// TIniFile: reading without case, typed values, and writes that keep the rest of the file as it was.
#include "platform/ini/IniFileAccess.h"
#include "platform/ini/IniFiles.h"
#include "platform/ini/RegistryIniFile.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/DateUtils.h"
#include "support/ScopedLocale.h"
#include "support/SmallFileSystem.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QLocale>

namespace {

QString IniPath() { return QDir(testing_env::TempDir()).filePath(QStringLiteral("tavorin.ini")); }

// Opening WriteOnly truncates, so the file holds exactly these bytes. A failed ASSERT_TRUE here
// returns only from this helper, not from the calling test.
void WriteFile(const QByteArray& text) {
    QFile file(IniPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A file that cannot be opened reads as an empty array, so the comparison that follows fails
// rather than throwing.
QByteArray ReadFile() {
    QFile file(IniPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(IniFile, ReadsSectionsAndKeysWithoutCase) {
    // The text mixes CRLF line ends, a comment line, padding around a key and its value, a quoted
    // value, several number forms, and a later section whose name differs from the first only in
    // case.
    WriteFile(
        "; installation settings\r\n"
        "[Restrictions]\r\n"
        "  DisableFileNew = 1  \r\n"
        "Quoted=\" padded \"\r\n"
        "Hex=0x1F\r\n"
        "Dollar=$10\r\n"
        "Bad=12abc\r\n"
        "\r\n"
        "[Other]\r\n"
        "Key=second section\r\n"
        "[restrictions]\r\n"
        "Late=ignored, the first section of a name counts\r\n");
    TIniFile ini(IniPath());
    // Section and key match regardless of case, and the spaces around the value are trimmed away.
    EXPECT_EQ(ini.ReadString(QStringLiteral("RESTRICTIONS"), QStringLiteral("disablefilenew"), QString()),
              QStringLiteral("1"));
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Restrictions"), QStringLiteral("DisableFileNew"), false));
    // The quotes are removed, but the spaces inside them are kept.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Restrictions"), QStringLiteral("Quoted"), QString()),
              QStringLiteral(" padded "));

    struct Case {
        const char* key;
        int expected;
    };
    // "0x1F" reads as 31 and "$10" as 16. "12abc" is not a whole number, so, like the missing key,
    // it yields the default -1.
    for (const Case& c : {Case{"Hex", 31}, Case{"Dollar", 16}, Case{"Bad", -1}, Case{"Missing", -1}})
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Restrictions"), QString::fromLatin1(c.key), -1), c.expected) << c.key;
    // The later "[restrictions]" header repeats an existing section in other case, so its key is
    // not found and the default comes back.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Restrictions"), QStringLiteral("Late"), QStringLiteral("d")),
              QStringLiteral("d"));

    QStringList list;
    // The duplicate header adds no entry: each name appears once, in file order, with its first
    // spelling.
    ini.ReadSections(list);
    EXPECT_EQ(list, (QStringList{QStringLiteral("Restrictions"), QStringLiteral("Other")}));
    // The lookup ignores case. The list is replaced, not appended to, since the section names read
    // above are gone afterwards.
    ini.ReadSection(QStringLiteral("other"), list);
    EXPECT_EQ(list, QStringList{QStringLiteral("Key")});
    ini.ReadSectionValues(QStringLiteral("Other"), list);
    EXPECT_EQ(list, QStringList{QStringLiteral("Key=second section")});
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("other"), QStringLiteral("KEY")));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Other"), QStringLiteral("Missing")));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Nowhere")));
}

TEST(IniFile, WritesKeepCommentsOrderAndLineEnds) {
    WriteFile("; keep me\r\n[A]\r\nOne=1\r\n\r\n[B]\r\nTwo=2\r\n");
    TIniFile ini(IniPath());
    ini.WriteInteger(QStringLiteral("a"), QStringLiteral("ONE"), 10);  // replaced in place, spelling kept
    // A new key in an existing section goes after that section's last key, before the blank line
    // in front of [B].
    ini.WriteString(QStringLiteral("A"), QStringLiteral("Three"), QStringLiteral("3"));
    // A missing section is appended at the end, using the CRLF line ends the file already has.
    ini.WriteBool(QStringLiteral("C"), QStringLiteral("Flag"), true);
    // The file is read without calling UpdateFile, so each write has already reached the disk.
    EXPECT_EQ(ReadFile(), QByteArray("; keep me\r\n[A]\r\nOne=10\r\nThree=3\r\n\r\n[B]\r\nTwo=2\r\n[C]\r\nFlag=1\r\n"));

    ini.DeleteKey(QStringLiteral("A"), QStringLiteral("three"));
    // Erasing [B] removes its header and key but keeps the blank line before it.
    ini.EraseSection(QStringLiteral("b"));
    EXPECT_EQ(ReadFile(), QByteArray("; keep me\r\n[A]\r\nOne=10\r\n\r\n[C]\r\nFlag=1\r\n"));
    // No check follows; the call only has to complete without throwing.
    ini.UpdateFile();
}

TEST(IniFile, DatesReadBackInTheFormatTheyWereWrittenIn) {
    const TDateTime when = EncodeDateTime(2026, 12, 14, 9, 30, 0, 0);
    {
        // The locale lives only in this block, so the check after the block reads the raw stored
        // text.
        const testing_env::ScopedLocale formats(QLocale::c());  // "14 Dec 2026 09:30:00"
        TIniFileAccess ini(IniPath());
        ini.WriteDate(QStringLiteral("Dates"), QStringLiteral("Day"), when);
        ini.WriteDateTime(QStringLiteral("Dates"), QStringLiteral("At"), when);
        // The stored date drops the time of day, so it is compared with DateOf rather than with
        // when.
        EXPECT_EQ(ini.ReadDate(QStringLiteral("Dates"), QStringLiteral("Day"), 0), DateOf(when));
        EXPECT_EQ(ini.ReadDateTime(QStringLiteral("Dates"), QStringLiteral("At"), 0), when);
    }
    // The date is stored as text in the locale's format, with the month's short name, not as a
    // number.
    EXPECT_TRUE(ReadFile().contains("Day=14 Dec 2026"));
}

// A registry value stored as text, as the program wrote the date or time by the user's patterns, reads back: month
// names ("14 Dec 2026") and times with words ("21 h 30 min 00 s").
TEST(IniFile, RegistryTextsReadBackAsTheDatesAndTimesTheProgramWrote) {
    const TDateTime when = EncodeDateTime(2026, 12, 14, 21, 30, 0, 0);
    // Both locales write and read the same key in turn. SCOPED_TRACE tags any failure with the
    // locale's name.
    for (const char* name : {"C", "fr_CA"}) {
        SCOPED_TRACE(name);
        const testing_env::ScopedLocale formats(name);
        TRegistryIniFile registry(QStringLiteral("Software\\Tavorin\\Written"));
        const QString section = QStringLiteral("Dates");
        // These are plain strings made by the locale's own formatting, so the typed reads below
        // must parse them back.
        registry.WriteString(section, QStringLiteral("Day"), DateToStr(when));
        registry.WriteString(section, QStringLiteral("At"), DateTimeToStr(when));
        registry.WriteString(section, QStringLiteral("Time"), TimeToStr(when));
        // A text that is not a date makes ReadDate fall back to its default, here 7.
        registry.WriteString(section, QStringLiteral("Other"), QStringLiteral("soon"));
        EXPECT_EQ(registry.ReadDate(section, QStringLiteral("Day"), 0), DateOf(when)) << DateToStr(when).toStdString();
        EXPECT_EQ(registry.ReadDateTime(section, QStringLiteral("At"), 0), when) << DateTimeToStr(when).toStdString();
        EXPECT_EQ(registry.ReadTime(section, QStringLiteral("Time"), 0), TimeOf(when)) << TimeToStr(when).toStdString();
        EXPECT_EQ(registry.ReadDate(section, QStringLiteral("Other"), 7), 7);
    }
}

TEST(IniFile, NewFilesGetLineFeedsAndUnwritableFilesRaise) {
    // The expected content below holds only this one write, so the file must not exist beforehand.
    TIniFile ini(IniPath());
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Restrictions")));
    ini.WriteString(QStringLiteral("Restrictions"), QStringLiteral("DisableFileNew"), QStringLiteral("0"));
    // A newly created file gets bare LF line ends, unlike the CRLF that is kept when an existing
    // file is edited.
    EXPECT_EQ(ReadFile(), QByteArray("[Restrictions]\nDisableFileNew=0\n"));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("restrictions")));

    // None of these folders exist, and the write does not create them.
    const QString missingFolder = QDir(testing_env::TempDir()).filePath(QStringLiteral("no/such/dir/x.ini"));
    TIniFile unwritable(missingFolder);
    try {
        unwritable.WriteInteger(QStringLiteral("S"), QStringLiteral("K"), 1);
        FAIL() << "no exception";
    } catch (const EIniFileException& e) {
        // The message carries the full path that could not be written.
        EXPECT_EQ(e.Message(), QStringLiteral("Unable to write to ") + missingFolder);
    }
}

TEST(IniFile, AFullDiskRaisesAndLeavesTheFileAsItWas) {
    const QString folder = QDir(testing_env::TempDir()).filePath(QStringLiteral("full"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("settings.ini"));
    {
        // The inner block closes the file, so its content is on disk before the file system is
        // filled.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Window]\nLeft=10\nTop=20\n");
    }
    testing_env::SmallFileSystem disk(folder);
    // GTEST_SKIP ends the test as skipped where no such file system can be mounted.
    if (!disk.Mounted()) GTEST_SKIP() << "a small file system cannot be mounted here";
    disk.Fill();
    TIniFile ini(path);
    // Adding a key would grow the file on a full disk, so the write must raise.
    EXPECT_THROW(ini.WriteInteger(QStringLiteral("Window"), QStringLiteral("Width"), 640), EIniFileException);
    EXPECT_THROW(ini.WriteString(QStringLiteral("Window"), QStringLiteral("Top"), QString(600, u'9')),
                 EIniFileException);
    // The failed writes do not change what this object reads back for Top.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Window"), QStringLiteral("Top"), 0), 20);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes on disk, LF line ends included, are exactly those written before the disk was
    // filled.
    EXPECT_EQ(file.readAll(), QByteArray("[Window]\nLeft=10\nTop=20\n"));
}
