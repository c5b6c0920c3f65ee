// Reading the program file's routines and lines, and files that hold none.
#include "diagnostics/DebugInfo.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QFile>

using namespace diagnostics;

namespace {

// Resolves the /proc/self/exe link to the path of the running test binary, so Read parses the
// executable that holds this very code.
QString ProgramFile() { return QFile::symLinkTarget("/proc/self/exe"); }

TEST(DebugInfo, ReadsTheProgramsRoutinesAndTheLinesOfUnitsCompiledWithThem) {
    TDebugInfo info;
    info.Read(ProgramFile());
    ASSERT_FALSE(info.Routines().empty());
    const auto unit = std::find_if(info.Units().begin(), info.Units().end(),
                                   [](const TUnitDebugInfos& u) { return u.Name == "LeakFixture.cpp"; });
    ASSERT_NE(unit, info.Units().end());
    // The test takes the front entry as the unit's first line, so one byte below it must resolve
    // to no line, which FindLine reports as 0.
    const TAddressToLine& first = unit->Lines.front();
    EXPECT_EQ(info.FindUnit(first.Address), &*unit);
    EXPECT_EQ(TDebugInfo::FindLine(*unit, first.Address), first.Line);
    EXPECT_EQ(TDebugInfo::FindLine(*unit, first.Address - 1), 0);  // before the unit's first line
    const TRoutineDebugInfos* routine = info.FindRoutine(first.Address);
    ASSERT_NE(routine, nullptr);
    // EndAddress still belongs to its routine, so the end is inclusive, while the byte after it
    // must map to some other routine or to none.
    EXPECT_EQ(info.FindRoutine(routine->EndAddress), routine);
    EXPECT_NE(info.FindRoutine(routine->EndAddress + 1), routine);
}

TEST(DebugInfo, FilesWithoutDebugInformationYieldNothing) {
    const QString dir = testing_env::TempDir();
    QFile text(dir + "/text");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a program file\n");
    text.close();
    // The cut copy is taken from the real program, so it starts with a valid header whose section
    // offsets lie past the 4096 bytes kept.
    QFile program(ProgramFile());
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    QFile cut(dir + "/cut");
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(program.read(4096));  // the ELF header, with sections pointing past the end
    cut.close();
    // Each case must leave both lists empty: a path that does not exist, a plain text file, and a
    // truncated program file.
    for (const QString& file : QStringList{dir + "/missing", dir + "/text", dir + "/cut"}) {
        TDebugInfo info;
        info.Read(file);
        EXPECT_TRUE(info.Units().empty()) << (file).toStdString();
        EXPECT_TRUE(info.Routines().empty()) << (file).toStdString();
    }
}

}  // namespace
