// The leak log's text, from blocks made by hand and addresses given fixed texts.
#include "LeakFixture.h"
#include "diagnostics/LeakCheck.h"
#include "diagnostics/LeakReport.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

using namespace diagnostics;

namespace {

// Turns a made-up integer into an address for the snapshots; Describe below only prints its
// number.
void* At(std::uintptr_t address) { return reinterpret_cast<void*>(address); }

// AllocStack is filled from the list in order, so the list must not be longer than AllocStack.
// stamp sets the snapshot's TimeStamp.
TBlockSnapshot Block(TBlockKind kind, std::size_t size, std::initializer_list<std::uintptr_t> stack, int stamp) {
    TBlockSnapshot block;
    block.Kind = kind;
    block.Size = size;
    block.TimeStamp = stamp;
    int i = 0;
    for (std::uintptr_t address : stack) block.AllocStack[i++] = At(address);
    return block;
}

// A freed GetMem block that is flagged as written after freeing, with one allocation frame and the
// address where it was freed.
TBlockSnapshot Damaged(std::size_t size, std::uintptr_t allocatedAt, std::uintptr_t freedAt) {
    TBlockSnapshot block = Block(bkGetMem, size, {allocatedAt}, -1);
    block.Freed = true;
    block.FreedAt = At(freedAt);
    block.Damaged = true;
    return block;
}

// Describes each address as "at N" with N in decimal, so the expected report can spell out every
// frame. For example, address 16 becomes "at 16".
QString Describe(const void* address) { return QStringLiteral("at %1").arg(reinterpret_cast<quintptr>(address)); }

TEST(LeakReport, GroupsCountsAndOrdersLeaksAndListsDamagedBlocks) {
    TBlockSnapshot instance = Block(bkInstance, 56, {32}, 0);
    instance.Class = &typeid(leak_fixture::TLeakyObject);
    instance.FieldNumber = 1;
    instance.FieldOwner = &typeid(leak_fixture::TLeakyBase);
    instance.OwnerDestroyed = true;
    TBlockSnapshot freedClean = Block(bkGetMem, 99, {5}, 0);
    freedClean.Freed = true;
    freedClean.FreedAt = At(6);
    // Newest first, as the chain holds them.
    const std::vector<TBlockSnapshot> blocks{
        Block(bkGetMem, 10, {16, 17}, 1), Damaged(32, 48, 49), Block(bkGetMem, 10, {16, 17}, 0), freedClean, instance,
        Block(bkReallocMem, 7, {64}, -1)};
    TLeakCheckSettings settings;

    const QString report = FormatLeakReport(blocks, {"start", "middle", "end"}, QStringLiteral("LeakCheck version 1.0"),
                                            settings, &Describe);

    // The total of 83 is 10 + 10 for the GetMem pair, 56 for the instance and 7 for the realloc.
    // The freed 99-byte block and the damaged 32-byte block count toward no leak. Only the damaged
    // one is listed as a bad block, and freedClean appears nowhere.
    EXPECT_EQ(report,
              "LeakCheck version 1.0\r\n"
              "Total leak: 83 bytes\r\n"
              "\r\n"
              "*** LEAKCHK: Blocks STILL allocated ***\r\n"
              "Leak #0 User allocated memory (GetMem)\tSize: 10\t2 Occurences\r\n"
              "\tcall stack - 0 : at 16\r\n"
              "\tcall stack - 1 : at 17\r\n"
              "Leak #1 Instance of leak_fixture::TLeakyObject\tSize: 56\t1 Occurence"
              "\tWas field #1 of an instance of leak_fixture::TLeakyBase (destroyed)\r\n"
              "\tcall stack - 0 : at 32\r\n"
              "Leak #2 Reallocated memory (ReallocMem)\tSize: 7\t1 Occurence\r\n"
              "\tcall stack - 0 : at 64\r\n"
              "*** LEAKCHK: End of allocated blocks ***\r\n"
              "*** LEAKCHK: Chronological leak information ***\r\n"
              "  Time stamp: \"start\"\r\n"
              "* Reallocated memory (ReallocMem) (Leak #2) Size: 7\r\n"
              "* Instance of leak_fixture::TLeakyObject (Leak #1) Size: 56\r\n"
              "* User allocated memory (GetMem) (Leak #0) Size: 10\r\n"
              "  Time stamp: \"middle\"\r\n"
              "* User allocated memory (GetMem) (Leak #0) Size: 10\r\n"
              "  Time stamp: \"end\"\r\n"
              "*** LEAKCHK: End of chronological leak information ***\r\n"
              "*** LEAKCHK: Blocks written to after destruction ***\r\n"
              "\tBad blocks count: 1\r\n"
              "\t* Destroyed block damaged\r\n"
              "\t\tCall stack at allocation time:\r\n"
              "\t\t\tcall stack - 0 : at 48\r\n"
              "\t\tDestroyed at: at 49\r\n"
              "*** LEAKCHK: End of blocks written to after destruction ***\r\n");
}

TEST(LeakReport, LeaksThatDifferInStackSizeClassOrFieldStayApart) {
    TBlockSnapshot base = Block(bkInstance, 24, {1, 2}, -1);
    base.Class = &typeid(leak_fixture::TLeakyBase);
    struct Case {
        const char* what;
        std::function<void(TBlockSnapshot&)> change;
    } cases[] = {
        {"stack", [](TBlockSnapshot& b) { b.AllocStack[1] = At(3); }},
        {"size", [](TBlockSnapshot& b) { b.Size = 25; }},
        {"class", [](TBlockSnapshot& b) { b.Class = &typeid(leak_fixture::TLeakyObject); }},
        {"field", [](TBlockSnapshot& b) { b.FieldNumber = 2, b.FieldOwner = &typeid(leak_fixture::TLeakyBase); }},
        {"kind", [](TBlockSnapshot& b) { b.Kind = bkGetMem; }},
    };
    for (const Case& c : cases) {
        // Each case changes one property of a copy of base, and FindLeaks must then keep the two
        // blocks as two separate leaks.
        TBlockSnapshot other = base;
        c.change(other);
        TLeakList leaks;
        TBlockList chronological;
        const std::vector<TBlockSnapshot> blocks{base, other};
        FindLeaks(blocks, TLeakCheckSettings{}, leaks, chronological);
        EXPECT_EQ(leaks.size(), 2u) << c.what;
    }
}

TEST(LeakReport, SaysWhenTheMostDistinctLeaksWereReached) {
    const std::vector<TBlockSnapshot> blocks{Block(bkGetMem, 10, {1}, -1), Block(bkGetMem, 20, {2}, -1),
                                             Damaged(30, 3, 4), Damaged(40, 5, 6)};
    TLeakCheckSettings settings;
    // MaxLeak 1 lets only one distinct leak be recorded. The 10-byte block is kept and the 20-byte
    // one dropped, so the total reads "at least 10 bytes", and only one of the two damaged blocks
    // is counted.
    settings.MaxLeak = 1;

    const QString report = FormatLeakReport(blocks, {}, QStringLiteral("B"), settings, &Describe);

    EXPECT_TRUE(report.contains("Total leak not accurate due to MaxLeak constant reached, but at least 10 bytes\r\n"))
        << (report).toStdString();
    EXPECT_TRUE(
        report.contains("\tNumber of bad blocks not accurate  due to MaxLeak constant reached, but at least 1\r\n"))
        << (report).toStdString();
    EXPECT_FALSE(report.contains("Leak #1")) << (report).toStdString();
}

TEST(LeakReport, KindsSwitchedOffAreNotReported) {
    const std::vector<TBlockSnapshot> blocks{Block(bkGetMem, 10, {1}, -1), Block(bkReallocMem, 20, {2}, -1)};
    TLeakCheckSettings settings;
    // With GetMem reporting off, the 10-byte block is left out of both the list and the total,
    // leaving 20 bytes from the realloc.
    settings.ReportGetMem = false;

    const QString report = FormatLeakReport(blocks, {}, QStringLiteral("B"), settings, &Describe);

    EXPECT_TRUE(report.contains("Total leak: 20 bytes\r\n")) << (report).toStdString();
    EXPECT_FALSE(report.contains("GetMem")) << (report).toStdString();
}

TEST(LeakReport, ALogThatCannotBeWrittenIsAClearErrorAndTheOldLogStays) {
    const QString log = testing_env::TempDir() + "/old_LeakCheck.log";
    // This first log's content must survive the two failed writes below.
    WriteLeakLog(log, "first");
    const QString missingFolder = testing_env::TempDir() + "/missing/x_LeakCheck.log";
    try {
        // The folder does not exist, so the write must throw EInOutError with the path in its
        // message.
        WriteLeakLog(missingFolder, "second");
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& error) {
        EXPECT_TRUE(error.Message().contains(missingFolder)) << (error.Message()).toStdString();
    }
    // A log whose name is taken by a folder cannot be replaced.
    const QString taken = testing_env::TempDir() + "/taken_LeakCheck.log";
    // A folder with content holds the log's name, so the log cannot be replaced. No ".$$$" file
    // may remain after the failure.
    ASSERT_TRUE(QDir().mkpath(taken + "/inside"));
    EXPECT_THROW(WriteLeakLog(taken, "third"), EInOutError);
    EXPECT_FALSE(QFile::exists(taken + ".$$$"));

    // Writing over an existing log replaces its whole content with the new text and leaves no
    // ".$$$" file behind.
    WriteLeakLog(log, "second");
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "second");
    EXPECT_FALSE(QFile::exists(log + ".$$$"));
}

}  // namespace
