// The leak checker at work: blocks and objects watched between start and finish, and the log it writes.
#include "LeakFixture.h"
#include "diagnostics/LeakCheck.h"
#include "diagnostics/ReleasedInstance.h"
#include "support/TestEnvironment.h"
#include "util/DesktopOpen.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <atomic>
#include <cstdlib>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using namespace diagnostics;
using namespace leak_fixture;

namespace {

// viewerScope_ installs this as the file viewer. It records every file name the checker asks to
// open and reports success, so no real viewer is started and the tests can check which log was
// offered.
class RecordingViewer : public util::FileViewer {
public:
    bool Open(const QString& fileName) override {
        opened.push_back(fileName);
        return true;
    }
    QStringList opened;
};

QString FixtureAt(const char* routine, int line) {
    return QStringLiteral("Module LeakFixture.cpp Routine leak_fixture::%1 Line %2").arg(routine).arg(line);
}

class LeakCheckTest : public testing::Test {
protected:
    void SetUp() override {
        // The global settings are copied before the log name is changed, so TearDown can put every
        // field back.
        settings_ = LeakCheckSettings();
        LeakCheckSettings().LogFileName = testing_env::TempDir() + "/test_LeakCheck.log";
        // This is the baseline that ExpectAllGivenBack compares against once the test's own blocks
        // are freed.
        watchedBefore_ = hook::WatchedBlockCount();
        // Room made before the start, so that the test's own lists are not watched blocks.
        leaks_.reserve(64);
        objects_.reserve(8);
    }
    void TearDown() override {
        // A test that stopped before finishing would leave the checker active for the next test;
        // finishing here ends it first.
        if (CheckerState() == TCheckerState::Active) FinishLeakCheck();
        LeakCheckSettings() = settings_;
        // The blocks and objects are freed only after the checker has stopped, so these frees are
        // not watched.
        FreeLeaks();
    }

    // A block the test leaks on purpose; given back after the test, whatever happened.
    void* Leak(std::size_t size) { return leaks_.emplace_back(LeakGetMem(size)); }
    // T must convert to TLeakyBase*, since objects_ holds that type and FreeLeaks deletes them
    // through DeleteObject.
    template <class T>
    T* Keep(T* object) {
        objects_.push_back(object);
        return object;
    }
    void FreeLeaks() {
        // The frees go through the fixture's FreeBlock and DeleteObject, the same routines the
        // tests allocate and free with.
        for (void* block : leaks_) FreeBlock(block);
        for (TLeakyBase* object : objects_) DeleteObject(object);
        leaks_.clear();
        objects_.clear();
    }
    // Every block watched during the test is given back once the checker has stopped.
    void ExpectAllGivenBack() {
        FreeLeaks();
        // If any block made during the test is still held by the hook, the count stays above
        // watchedBefore_.
        EXPECT_EQ(hook::WatchedBlockCount(), watchedBefore_);
    }

    // Returns an empty string when the log cannot be opened, so a missing log makes the content
    // checks fail instead of throwing.
    static QString Log() {
        QFile file(LeakCheckSettings().LogFileName);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // The lines of the log's leak list that describe blocks of this size.
    static QStringList LeakLines(const QString& log, std::size_t size) {
        QStringList found;
        // The log ends its lines with CRLF, so a bare newline never splits an entry here.
        const QStringList lines = log.split("\r\n");
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith("Leak #") && lines[i].contains(QStringLiteral("\tSize: %1\t").arg(size))) {
                QString entry = lines[i];
                while (i + 1 < lines.size() && lines[i + 1].startsWith("\tcall stack - ")) entry += "\n" + lines[++i];
                found.push_back(entry);
            }
        return found;
    }

    // viewer_ is held separately from the scope, so the tests can read what was opened.
    std::shared_ptr<RecordingViewer> viewer_ = std::make_shared<RecordingViewer>();
    rtl::ScopedService<util::FileViewer, RecordingViewer> viewerScope_{util::FileViewerSlot(), viewer_};
    // Holds the settings copied in SetUp; TearDown writes them back.
    TLeakCheckSettings settings_;
    std::size_t watchedBefore_ = 0;
    std::vector<void*> leaks_;
    std::vector<TLeakyBase*> objects_;
};

TEST_F(LeakCheckTest, ReportsLeakedBlocksWithTheirStacksAndNotTheFreedOnes) {
    StartLeakCheck();
    void* twice[2];
    LeakSeveral(twice, 2, 1237);  // one call site: one leak, two occurrences
    // The two blocks go into leaks_, so TearDown frees them whatever the outcome.
    leaks_.insert(leaks_.end(), twice, twice + 2);
    // A block made and freed while the checker is active must not appear in the log; this is
    // checked below by size 1239.
    FreeBlock(LeakGetMem(1239));
    // The 10-byte block is grown to 1241 bytes by realloc. It must be reported once as reallocated
    // memory at kReallocLine, not as a GetMem.
    leaks_.push_back(GrowBlock(LeakGetMem(10), 1241));
    TLeakyObject* object = Keep(NewObject());
    // Buffer is a field of the leaked object. The 1243-byte block is therefore reported as field
    // #1 of a TLeakyObject that was never destroyed.
    object->Buffer = Leak(1243);
    FinishLeakCheck();

    const QString log = Log();
    // The log must begin with the version line followed by the total.
    EXPECT_TRUE(log.startsWith("LeakCheck version 1.0\r\nTotal leak: ")) << (log.left(200)).toStdString();
    const QStringList same = LeakLines(log, 1237);
    ASSERT_EQ(same.size(), 1) << log.toStdString();
    EXPECT_TRUE(same[0].contains("User allocated memory (GetMem)\tSize: 1237\t2 Occurences")) << same[0].toStdString();
    EXPECT_TRUE(
        same[0].contains("\tcall stack - 0 : " + FixtureAt("LeakGetMem(unsigned long)", kGetMemLine) + " Find error: "))
        << same[0].toStdString();
    // Frame 0 is LeakGetMem and frame 1 is LeakSeveral, so frame 2 must be inside this test. The
    // 16 hex digits after "Find error:" are the raw address, as the DescribeAddress test below
    // shows.
    EXPECT_TRUE(
        same[0].contains(QRegularExpression("\tcall stack - 2 : .*Routine .*LeakCheckTest.* Find error: "
                                            "[0-9A-F]{16}")))
        << same[0].toStdString();
    EXPECT_TRUE(LeakLines(log, 1239).isEmpty()) << (log).toStdString();
    const QStringList realloced = LeakLines(log, 1241);
    ASSERT_EQ(realloced.size(), 1) << (log).toStdString();
    EXPECT_TRUE(realloced[0].contains("Reallocated memory (ReallocMem)\tSize: 1241\t1 Occurence\n"))
        << (realloced[0]).toStdString();
    EXPECT_TRUE(realloced[0].contains(FixtureAt("GrowBlock(void*, unsigned long)", kReallocLine)))
        << (realloced[0]).toStdString();
    // The object is found by sizeof(TLeakyObject), the only size its header line carries.
    const QStringList instance = LeakLines(log, sizeof(TLeakyObject));
    ASSERT_EQ(instance.size(), 1) << (log).toStdString();
    EXPECT_TRUE(instance[0].contains("Instance of leak_fixture::TLeakyObject\tSize: ")) << (instance[0]).toStdString();
    const QStringList field = LeakLines(log, 1243);
    ASSERT_EQ(field.size(), 1) << (log).toStdString();
    EXPECT_TRUE(field[0].contains("\tWas field #1 of an instance of leak_fixture::TLeakyObject (not destroyed)"))
        << (field[0]).toStdString();
    // The chronological section lists GetMem leaks with their leak number.
    EXPECT_TRUE(log.contains("* User allocated memory (GetMem) (Leak #")) << (log).toStdString();
    // Finishing offers the written log to the file viewer exactly once.
    EXPECT_EQ(viewer_->opened, QStringList{LeakCheckSettings().LogFileName});
    // No file with the ".$$$" suffix may be left next to the log after a successful write.
    EXPECT_FALSE(QFile::exists(LeakCheckSettings().LogFileName + ".$$$"));

    // Leaked blocks still carry their headers: freeing them after the checker stopped gives them back.
    ExpectAllGivenBack();
}

TEST_F(LeakCheckTest, AFieldOfADestroyedObjectSaysSo) {
    StartLeakCheck();
    TLeakyObject* object = NewObject();
    object->Buffer = Leak(1301);
    // Deleting the object runs its destructors while the Buffer block stays allocated, so the
    // field's owner must be reported as destroyed.
    DeleteObject(object);
    FinishLeakCheck();

    const QStringList field = LeakLines(Log(), 1301);
    ASSERT_EQ(field.size(), 1) << (Log()).toStdString();
    // Its destructors have run: the class is the one of the last destructor.
    EXPECT_TRUE(
        field[0].contains(QRegularExpression("\tWas field #1 of an instance of leak_fixture::TLeaky\\w+ "
                                             "\\(destroyed\\)")))
        << field[0].toStdString();
}

TEST_F(LeakCheckTest, ACallOnAFreedObjectNamesWhereItWasCreatedAndDestroyed) {
    StartLeakCheck();
    TLeakyObject* object = NewObject();
    // The checker keeps the freed object's memory, so the virtual call through the stale pointer
    // below is expected to throw EBadInstance.
    DeleteObject(object);
    try {
        CallValue(object);
        // This is reached only if the call returned normally, which counts as a failure.
        ADD_FAILURE() << "the freed object was called";
    } catch (const EBadInstance& error) {
        const QString text = error.Message();
        // Value() follows the two destructors in the class table.
        EXPECT_TRUE(text.startsWith("Call 3° virtual method on a FREED instance of leak_fixture::TLeaky"))
            << (text).toStdString();
        // The deleting destructor frees the object.
        EXPECT_TRUE(
            text.contains(QRegularExpression(" \\(destroyed at Module LeakFixture\\.(h|cpp) Routine "
                                             "leak_fixture::TLeaky.*~TLeaky")))
            << (text).toStdString();
        EXPECT_TRUE(text.contains(" - had been created at " + FixtureAt("NewObject()", kNewObjectLine)))
            << (text).toStdString();
    }
    // Reading the type of the freed object works only because the checker keeps its memory; its
    // dynamic type now reads as ReleasedInstance.
    EXPECT_TRUE(typeid(*object) == typeid(ReleasedInstance));
    FinishLeakCheck();
    // A freed object is not a leak, so no TLeaky class may appear anywhere in the log.
    EXPECT_FALSE(Log().contains("TLeaky")) << Log().toStdString();
}

TEST_F(LeakCheckTest, AnInterfaceCallOnAFreedObjectIsNotedInTheLog) {
    StartLeakCheck();
    TTwoFaced* object = NewTwoFaced();
    // The TCallback pointer is taken before the object is deleted and reaches the second class
    // table. The call below goes through that table, not the first one.
    TCallback* callback = object;
    DeleteObject(object);
    // The interface call on the freed object returns 0 instead of throwing. The event is written
    // as an exception line at the top of the log.
    EXPECT_EQ(CallNotify(callback), 0);
    FinishLeakCheck();

    EXPECT_TRUE(
        Log().startsWith("LeakCheck version 1.0\r\nException: An interface method was called on a FREED "
                         "instance at Module LeakFixture.cpp Routine leak_fixture::CallNotify"))
        << (Log().left(300)).toStdString();
}

TEST_F(LeakCheckTest, WritesAfterFreeAreReportedWithWhereTheBlockWasFreed) {
    StartLeakCheck();
    auto* block = static_cast<char*>(LeakGetMem(100));
    void* untouched = LeakGetMem(101);
    FreeBlock(block);
    // untouched is freed and never written afterwards, so exactly one bad block is expected.
    FreeBlock(untouched);
    block[99] = 'x';  // the last byte counts too
    FinishLeakCheck();

    const QString log = Log();
    EXPECT_TRUE(
        log.contains("\tBad blocks count: 1\r\n\t* Destroyed block damaged\r\n"
                     "\t\tCall stack at allocation time:\r\n\t\t\tcall stack - 0 : " +
                     FixtureAt("LeakGetMem(unsigned long)", kGetMemLine)))
        << (log).toStdString();
    // The damaged block's entry names both the allocating call and the FreeBlock line where it was
    // freed.
    EXPECT_TRUE(log.contains("\t\tDestroyed at: " + FixtureAt("FreeBlock(void*)", kFreeLine))) << (log).toStdString();
}

TEST_F(LeakCheckTest, ABlockFreedTwiceWhileWatchedIsFreedOnce) {
    StartLeakCheck();
    void* block = LeakGetMem(1351);
    FreeBlock(block);
    // The second free of the same pointer must be absorbed. The block is neither reported nor left
    // in the watched count, as ExpectAllGivenBack checks.
    FreeBlock(block);
    FinishLeakCheck();
    EXPECT_TRUE(LeakLines(Log(), 1351).isEmpty());
    ExpectAllGivenBack();
}

TEST_F(LeakCheckTest, TimeStampsMarkTheChronologicalList) {
    StartLeakCheck();
    AddTimeStamp("opened");
    // Each leak is listed after the last time stamp added before it was made.
    Leak(1401);
    AddTimeStamp("saved");
    AddTimeStamp("closed");
    Leak(1403);
    FinishLeakCheck();

    // The process may leak blocks of its own meanwhile (the C library's thread caches): only this test's count.
    QStringList ours;
    // A chronological line looks like "* User allocated memory (GetMem) (Leak #3) Size: 1401". The
    // leak number, which depends on other leaks, is cut out, giving "* User allocated memory
    // (GetMem) Size: 1401". The " Size: 140" filter catches both 1401 and 1403.
    for (const QString& line : Log().split("\r\n"))
        if (line.startsWith("  Time stamp: ")) ours.push_back(line);
        else if (line.startsWith("* ") && line.contains(" Size: 140"))
            ours.push_back(line.section(" (Leak #", 0, 0) + line.section(")", -1));
    EXPECT_EQ(ours, QStringList({"  Time stamp: \"opened\"", "* User allocated memory (GetMem) Size: 1401",
                                 "  Time stamp: \"saved\"", "  Time stamp: \"closed\"",
                                 "* User allocated memory (GetMem) Size: 1403"}))
        << ours.join("\n").toStdString();
}

TEST_F(LeakCheckTest, StartsOnceWatchesOnlyWhileActiveAndFinishesOnce) {
    EXPECT_NE(CheckerState(), TCheckerState::Active);
    // This block is made before the start, so size 1501 must not be reported.
    Leak(1501);
    StartLeakCheck();
    EXPECT_EQ(CheckerState(), TCheckerState::Active);
    StartLeakCheck();  // no second start
    Leak(1503);
    FinishLeakCheck();
    EXPECT_EQ(CheckerState(), TCheckerState::Inactive);
    // This block is made after finishing, so 1505 is never watched and must not appear in the log
    // written before it.
    Leak(1505);
    const QString log = Log();
    EXPECT_EQ(LeakLines(log, 1503).size(), 1);
    EXPECT_TRUE(LeakLines(log, 1501).isEmpty());
    EXPECT_FALSE(log.contains("Size: 1505"));

    // Finishing again writes nothing.
    QFile::remove(LeakCheckSettings().LogFileName);
    // A second finish on an inactive checker must not recreate the removed log.
    FinishLeakCheck();
    EXPECT_FALSE(QFile::exists(LeakCheckSettings().LogFileName));
    ExpectAllGivenBack();
}

TEST_F(LeakCheckTest, ALogThatCannotBeWrittenStopsTheCheckerWithAClearError) {
    LeakCheckSettings().LogFileName = testing_env::TempDir() + "/missing/test_LeakCheck.log";
    StartLeakCheck();
    Leak(1601);
    // The log's folder does not exist, so finishing throws EInOutError. The checker must still end
    // Inactive, and the viewer is never asked to open anything.
    EXPECT_THROW(FinishLeakCheck(), EInOutError);
    EXPECT_EQ(CheckerState(), TCheckerState::Inactive);
    EXPECT_TRUE(viewer_->opened.isEmpty());
    ExpectAllGivenBack();
}

TEST_F(LeakCheckTest, ThreadsAllocatingAtOnceAreAllWatched) {
    StartLeakCheck();
    std::atomic<int> kept{0};
    std::vector<std::thread> threads;
    std::vector<void*> keptBlocks(4);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &kept, &keptBlocks] {
            // Each thread makes 2000 blocks of sizes 1700 to 1706 and frees each one at once, so
            // none of those seven sizes may appear in the log.
            for (int i = 0; i < 2000; ++i) FreeBlock(LeakGetMem(1700 + i % 7));
            // Each thread keeps one 1777-byte block. The four blocks may be grouped under one or
            // more leak entries, so the check below sums their occurrence counts.
            keptBlocks[t] = LeakGetMem(1777);
            ++kept;
        });
    for (std::thread& thread : threads) thread.join();
    FinishLeakCheck();

    const QString log = Log();
    EXPECT_EQ(kept.load(), 4);
    for (int size = 1700; size < 1707; ++size) EXPECT_TRUE(LeakLines(log, size).isEmpty()) << size;
    const QStringList keptLines = LeakLines(log, 1777);
    ASSERT_FALSE(keptLines.isEmpty());
    int occurrences = 0;
    for (const QString& line : keptLines)
        occurrences += QRegularExpression("\t(\\d+) Occurence").match(line).captured(1).toInt();
    EXPECT_EQ(occurrences, 4);
    // The kept blocks go into leaks_, so TearDown frees them.
    leaks_.insert(leaks_.end(), keptBlocks.begin(), keptBlocks.end());
}

TEST_F(LeakCheckTest, AChildForkedWhileOtherThreadsAllocateCanAllocate) {
    StartLeakCheck();
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&stop] {
            while (!stop) FreeBlock(LeakGetMem(1901));
        });
    for (int i = 0; i < 20; ++i) {
        // fork copies only the calling thread. If another thread held the lock when the child was
        // forked, the child's allocation would wait forever; the alarm turns that into a signal
        // death and a failed status.
        const pid_t child = fork();
        if (child == 0) {
            alarm(20);  // a child stuck on a lock its parent's thread held ends by the alarm
            FreeBlock(LeakGetMem(1903));
            // _exit skips the child's static destructors and exit handlers, so the child neither
            // writes a report nor runs the test framework's teardown.
            _exit(0);
        }
        int status = 0;
        // Each child is waited for before the next fork, so at most one child runs at a time.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "fork " << i;
    }
    stop = true;
    // The allocating threads are stopped and joined before finishing, so none of them is still
    // allocating while the checker stops.
    for (std::thread& thread : threads) thread.join();
    FinishLeakCheck();
}

TEST_F(LeakCheckTest, ProgramEndWritesTheReportWhenTheCheckerIsStillActive) {
    // Outside the test's folder, which the ending child process removes with its other statics.
    LeakCheckSettings().LogFileName =
        QDir::tempPath() + QStringLiteral("/leakcheck_end_%1_LeakCheck.log").arg(QCoreApplication::applicationPid());
    // EXPECT_EXIT runs the block in a child process. The checker is still active when the child
    // exits, so the report must be written during exit, and the parent reads the file afterwards.
    EXPECT_EXIT(
        {
            StartLeakCheck();
            LeakGetMem(1801);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    const QString log = Log();
    // The log lies outside the test's folder, so it is removed here by hand once it has been read.
    QFile::remove(LeakCheckSettings().LogFileName);
    const QStringList leak = LeakLines(log, 1801);
    ASSERT_EQ(leak.size(), 1) << log.toStdString();
    EXPECT_TRUE(leak[0].contains(FixtureAt("LeakGetMem(unsigned long)", kGetMemLine))) << leak[0].toStdString();
}

TEST_F(LeakCheckTest, AnExceptionNothingCaughtIsAddedToTheSevereExceptionsLog) {
    const QString severeLog = testing_env::TempDir() + "/test_SevereExceptions.log";
    LeakCheckSettings().SevereExceptionsLogFileName = severeLog;
    // Each EXPECT_DEATH run happens in its own child, and its death output must contain
    // "uncaught", the exception's text. Both children write to the same severe-exceptions file.
    for (int run = 0; run < 2; ++run)
        EXPECT_DEATH(
            {
                StartLeakCheck();
                ThrowUncaught();
            },
            "uncaught");
    QFile file(severeLog);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(file.readAll());
    // Each entry opens with a blank line and a starred banner holding the time, then gives the
    // version, exception type, address and stack, and closes with 65 stars and a blank line.
    const QRegularExpression entry(
        "^\r\n\\*{9} Severe exception detected - \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \\*{9}\r\n"
        "LeakCheck version 1\\.0\r\n"
        "Exception code: std::runtime_error\r\n"
        "Exception address: Module LeakFixture\\.cpp Routine leak_fixture::Raise\\(\\) Line \\d+ Find error: "
        "[0-9A-F]{16}\r\n"
        "\r\n"
        "Call stack \\(oldest call at bottom\\):\r\n"
        "(call stack - \\d+ : [^\r\n]*\r\n)+"
        "\\*{65}\r\n"
        "\r\n");
    // Two runs, two entries: the log is added to.
    const QRegularExpressionMatch first = entry.match(log);
    ASSERT_TRUE(first.hasMatch()) << log.toStdString();
    // The second entry must start exactly where the first match ends.
    EXPECT_TRUE(entry.match(log.mid(first.capturedLength())).hasMatch()) << log.toStdString();
    // Finishing puts the previous handler back.
    StartLeakCheck();
    // This reads the terminate handler while the checker is active, to compare with the one left
    // after finishing.
    const std::terminate_handler installed = std::get_terminate();
    FinishLeakCheck();
    EXPECT_NE(std::get_terminate(), installed);
}

TEST(DescribeAddress, GivesWhatTheDebugInformationHolds) {
    // Below the code: nothing known.
    EXPECT_EQ(DescribeAddress(reinterpret_cast<void*>(0x10)), "(no debug info) Find error: 0000000000000010");
    // In the fixture: unit, routine and line.
    TCallStack stack{};
    // FreeBlock's address plus one byte lies inside that routine, so its unit, name and a line are
    // all expected.
    const auto* routine = reinterpret_cast<const char*>(&FreeBlock);
    EXPECT_TRUE(DescribeAddress(routine + 1)
                    .startsWith("Module LeakFixture.cpp Routine leak_fixture::FreeBlock(void*)"
                                " Line "))
        << (DescribeAddress(routine + 1)).toStdString();
    // A routine compiled without line information: the routine alone.
    CaptureCallStack(stack, 0);
    // stack[0] is this test's own frame. Its text has no module part, so it starts with " Routine
    // ".
    const QString here = DescribeAddress(stack[0]);
    EXPECT_TRUE(here.startsWith(" Routine ") && here.contains("DescribeAddress_GivesWhatTheDebugInformationHolds"))
        << (here).toStdString();
    // The given prefix is placed before each "call stack - N : " entry.
    EXPECT_TRUE(FormatCallStack(stack, ">").startsWith(">call stack - 0 :  Routine "))
        << (FormatCallStack(stack, ">")).toStdString();
}

}  // namespace
