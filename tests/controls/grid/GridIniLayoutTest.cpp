// A grid's column layout kept in an INI file or the registry: the stored lines, the round trip and the
// warnings that stop a save or a load.
#include "GridFixture.h"

#include "controls/edit/WwIntl.h"
#include "controls/grid/WwIniAttributes.h"
#include "platform/db/Field.h"
#include "platform/ini/IniFiles.h"
#include "platform/rtl/Messages.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

using grid_test::GridTest;

namespace {

// Fixture that gives the fixture's grid a TwwIniAttributes, names the grid and its form so the
// section comes out as "MainFormTasksGrid", and points the attributes at layout.ini in the test's
// temporary folder.
class GridIniLayout : public GridTest {
protected:
    std::unique_ptr<TwwIniAttributes> ini;
    QString file = QDir(testing_env::TempDir()).filePath(QStringLiteral("layout.ini"));

    void SetUp() override {
        GridTest::SetUp();
        // Has to follow GridTest::SetUp, which creates the grid. The attributes only get the raw
        // pointer. Derived members are destroyed before base members, so ini goes before the grid
        // it points at.
        ini = std::make_unique<TwwIniAttributes>(grid.get());
        // The section is the form name followed by the grid's object name, as the first test's
        // expected "[MainFormTasksGrid]" shows.
        grid->setObjectName(QStringLiteral("TasksGrid"));
        ini->SetFormName(QStringLiteral("MainForm"));
        ini->SetFileName(file);
    }

    // A file that cannot be opened reads as an empty string, so a layout that was never written
    // compares equal to QString().
    QString FileText() const {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

// Selected lines hold field, width, title, read-only flag and group, separated by tabs. Each is
// stored as a key with the rest joined by ";;". A line with no flag, such as Notes, is stored and
// reloaded with "F". An empty flag, as in Phone, stays empty as ";;;;". Loading replaces every
// line, so "Other" is gone.
TEST_F(GridIniLayout, SectionIsFormAndGridNameAndLinesRoundTrip) {
    grid->Selected().SetStrings({"Client\t20\tClient name\tF", "Phone\t12\tPhone\t\tContact",
                                 "Email\t30\tE-mail\tT\tContact", "Notes\t8\tNotes"});
    ini->SaveLayout();
    EXPECT_EQ(FileText(), QStringLiteral("[MainFormTasksGrid]\nClient=20;;Client name;;F\nPhone=12;;Phone;;;;Contact\n"
                                         "Email=30;;E-mail;;T;;Contact\nNotes=8;;Notes;;F\n"));
    grid->Selected().SetStrings({"Other\t5\tOther\tF"});
    ini->LoadLayout();
    EXPECT_EQ(grid->Selected().ToStringList(), (QStringList{"Client\t20\tClient name\tF", "Phone\t12\tPhone\t\tContact",
                                                            "Email\t30\tE-mail\tT\tContact", "Notes\t8\tNotes\tF"}));
    EXPECT_TRUE(testing_env::Messages().Requests().empty());
    // A second save replaces the section rather than adding to it, and leaves other sections alone.
    TIniFile(file).WriteString(QStringLiteral("Other"), QStringLiteral("Key"), QStringLiteral("1"));
    grid->Selected().SetStrings({"Client\t25\tClient\tF"});
    ini->SaveLayout();
    // The rewritten section is placed after the section added in between, and the [Other] key
    // survives.
    EXPECT_EQ(FileText(), QStringLiteral("[Other]\nKey=1\n[MainFormTasksGrid]\nClient=25;;Client;;F\n"));
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".section-tmp")));
}

// Saved layout holds only Client. On load the stored width 20 and title win over the designed 9.
// Phone, which the section does not name, is dropped unless CheckNewFields is set, and then it is
// appended after the stored lines.
TEST_F(GridIniLayout, NewFieldsComeBackAtTheEndOnlyWithCheckNewFields) {
    grid->Selected().SetStrings({"Client\t20\tClient name\tF"});
    ini->SaveLayout();
    for (const bool check : {false, true}) {
        grid->Selected().SetStrings({"Phone\t12\tPhone\tF", "Client\t9\tClient\tF"});
        ini->CheckNewFields = check;
        ini->LoadLayout();
        QStringList expected{"Client\t20\tClient name\tF"};
        if (check) expected << "Phone\t12\tPhone\tF";
        EXPECT_EQ(grid->Selected().ToStringList(), expected) << check;
    }
}

// Nothing was saved, so the file has no section and loading leaves the designed lines as they
// were.
TEST_F(GridIniLayout, EmptySectionKeepsTheDesignedLayout) {
    grid->Selected().SetStrings({"Client\t20\tClient name\tF"});
    ini->LoadLayout();
    EXPECT_EQ(grid->Selected().ToStringList(), QStringList{"Client\t20\tClient name\tF"});
}

// Saved with ";;" but read with "|". No stored value contains the delimiter, so loading warns once
// and keeps the lines it had before the load.
TEST_F(GridIniLayout, ValueWithoutTheDelimiterRestoresThePreviousLines) {
    grid->Selected().SetStrings({"Client\t20\tClient name\tF"});
    ini->SaveLayout();
    grid->Selected().SetStrings({"Phone\t12\tPhone\tF"});
    ini->SetDelimiter(QStringLiteral("|"));
    ini->LoadLayout();
    EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{"Key Delimiter Not Found"});
    EXPECT_EQ(grid->Selected().ToStringList(), QStringList{"Phone\t12\tPhone\tF"});
}

// For each case the save gives exactly its one warning. The load that follows adds one more,
// making two. The lines stay unchanged, and no file is created, either at the given path or, for
// the registry case with no name, at the fixture's file.
TEST_F(GridIniLayout, WarningsStopBeforeAnythingIsWritten) {
    grid->Selected().SetStrings({"Client\t20\tClient name\tF"});
    struct Case {
        QString fileName;
        bool registry;
        QString delimiter;
        QString warning;
    };
    const QString missing = QDir(testing_env::TempDir()).filePath(QStringLiteral("nowhere/layout.ini"));
    for (const Case& c : {Case{missing, false, ";;", "Directory does not exist"},
                          Case{"", true, ";;", "FileName required when saving to registry"},
                          Case{file, false, "", "Key delimiter required"}}) {
        testing_env::Messages().Clear();
        ini->SetFileName(c.fileName);
        ini->SaveToRegistry = c.registry;
        ini->SetDelimiter(c.delimiter);
        ini->SaveLayout();
        EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{c.warning}) << c.warning.toStdString();
        ini->LoadLayout();
        EXPECT_EQ(testing_env::Messages().Texts().size(), 2u) << c.warning.toStdString();
        EXPECT_EQ(grid->Selected().ToStringList(), QStringList{"Client\t20\tClient name\tF"});
        EXPECT_FALSE(QFile::exists(c.fileName.isEmpty() ? file : c.fileName)) << c.warning.toStdString();
    }
    // While the form closes nobody is asked.
    testing_env::Messages().Clear();
    ini->SetFileName({});
    ini->SaveToRegistry = true;
    ini->SetDelimiter(QStringLiteral(";;"));
    // The same registry-without-file-name setup that warned above is saved with the argument true,
    // and here no message is requested at all.
    ini->SaveLayout(true);
    EXPECT_TRUE(testing_env::Messages().Requests().empty());
}

// With SaveToRegistry the file name is used as the registry key. The lines come back exactly as in
// the INI round trip, replacing the single "Email" line set in between.
TEST_F(GridIniLayout, RegistryKeepsTheSameLines) {
    ini->SaveToRegistry = true;
    ini->SetFileName(QStringLiteral("Software\\Tavorin\\Grids"));
    grid->Selected().SetStrings({"Client\t20\tClient name\tF", "Email\t30\tE-mail\tT\tContact"});
    ini->SaveLayout();
    grid->Selected().SetStrings({"Email\t1\tx\tF"});
    ini->LoadLayout();
    EXPECT_EQ(grid->Selected().ToStringList(),
              (QStringList{"Client\t20\tClient name\tF", "Email\t30\tE-mail\tT\tContact"}));
}

// With TFields in use, the stored line comes from the field's DisplayWidth, DisplayLabel and
// ReadOnly ("T"). Loading writes all three back onto the field, overriding the 30, "Other" and
// false set after the save.
TEST_F(GridIniLayout, WithTFieldsTheFieldsKeepWidthLabelAndReadOnly) {
    grid->SetUseTFields(true);
    TADOQuery query;
    Open(query);
    TField& subject = query.FieldByName(QStringLiteral("Subject"));
    subject.SetDisplayWidth(7);
    subject.SetDisplayLabel(QStringLiteral("Topic"));
    subject.SetReadOnly(true);
    ini->SaveLayout();
    EXPECT_TRUE(FileText().contains(QStringLiteral("\nSubject=7;;Topic;;T\n"))) << FileText().toStdString();
    subject.SetDisplayWidth(30);
    subject.SetDisplayLabel(QStringLiteral("Other"));
    subject.SetReadOnly(false);
    ini->LoadLayout();
    EXPECT_EQ(subject.DisplayWidth(), 7);
    EXPECT_EQ(subject.DisplayLabel(), QStringLiteral("Topic"));
    EXPECT_TRUE(subject.ReadOnly());
}

// The attributes have only a form name and are not given a file. The file name stays empty until
// the global TwwIntl object is connected, and is empty again once SaveToRegistry is set. The
// connection is reset at the end because the object is shared by every test.
TEST_F(GridIniLayout, DefaultNamesNeedTheConnectedTextObject) {
    TwwIniAttributes defaults(grid.get());
    defaults.SetFormName(QStringLiteral("MainForm"));
    EXPECT_EQ(defaults.SectionName(), QStringLiteral("MainFormTasksGrid"));
    EXPECT_EQ(defaults.FileName(), QString());
    TwwIntl::Global().SetConnected(true);
    // Named after the program, in no folder.
    EXPECT_EQ(defaults.FileName(), QFileInfo(QCoreApplication::applicationFilePath()).fileName() + ".ini");
    defaults.SaveToRegistry = true;
    EXPECT_EQ(defaults.FileName(), QString());
    TwwIntl::Global().SetConnected(false);
}

}  // namespace
