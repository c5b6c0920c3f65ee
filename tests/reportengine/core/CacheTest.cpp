// The page cache: record slots by size, saving, restoring and truncating pages, and the move to temporary files
// when memory fails.
#include "EngineTestClasses.h"
#include "platform/rtl/FaultInjection.h"
#include "reportengine/core/LoadingScope.h"
#include "reportengine/core/ppCache.h"
#include "reportengine/core/ppTypes.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cstring>
#include <thread>

using reportengine::EnginePtr;

namespace {

// A cacheable whose state is one number, kept in the first bytes of its record.
class TestCacheable : public TppCacheable {
    REPORTENGINE_CLASS(TestCacheable)
public:
    // The record size is set in the constructor, before the member is registered, because the
    // manager groups its members by that size.
    TestCacheable(reportengine::EngineComponent* owner, int recordSize) : TppCacheable(owner) {
        SetCacheRecordSize(recordSize);
    }
    int state = 0;
    QList<int> dumped;

    // The state fills the first sizeof(int) bytes of a zeroed record of the member's own size. The
    // rest of the record stays zero.
    void SaveToCache(int aPageNo) override {
        QByteArray record(CacheRecordSize(), '\0');
        std::memcpy(record.data(), &state, sizeof state);
        SaveState(aPageNo, record.constData());
    }
    // The buffer is filled with the current state before RestoreState. So if a restore writes
    // nothing into it, the state is kept; APageNeverSavedLeavesTheStateAsItWas depends on that.
    void RestoreFromCache(int aPageNo) override {
        QByteArray record(CacheRecordSize(), '\0');
        std::memcpy(record.data(), &state, sizeof state);
        RestoreState(aPageNo, record.data());
        std::memcpy(&state, record.constData(), sizeof state);
    }
    // Keeps the page count each notice passes. After pages 0 to 4 are saved, Truncate(2) passes 2.
    void CacheDumped(int aPageCount) override { dumped.append(aPageCount); }
};

const reportengine::EngineClass& TestCacheable::StaticClass() {
    static const reportengine::EngineClass cls(QStringLiteral("TppTestCacheable"), &TppCacheable::StaticClass());
    return cls;
}

struct CacheFixture : ::testing::Test {
    QTemporaryDir folder;
    testing_env::ScopedEnvironment environment;
    EnginePtr<TestContainer> report{new TestContainer(nullptr)};
    TppCacheManager* manager = nullptr;
    std::vector<TestCacheable*> members;

    // TMPDIR is pointed at the fixture's folder before the manager is made, so any temporary cache
    // files it creates land where CacheFiles can count them.
    void SetUp() override {
        environment.Set("TMPDIR", QFile::encodeName(folder.path()));
        manager = new TppCacheManager(report.get());
    }
    // Members are registered in the order given. Registration order decides each member's position
    // among the members of its size.
    void Register(std::initializer_list<int> sizes) {
        std::vector<TppCacheable*> list;
        for (int size : sizes) {
            members.push_back(new TestCacheable(report.get(), size));
            list.push_back(members.back());
        }
        manager->SetCacheables(list);
    }
    // Each member's state on page p is 100 * p + its index.
    void SavePages(int first, int last) {
        for (int page = first; page <= last; ++page) {
            for (size_t i = 0; i < members.size(); ++i) members[i]->state = 100 * page + static_cast<int>(i);
            manager->SavePage(page);
        }
    }
    // Setting every state to -1 first makes a restore that writes nothing fail the comparison.
    void ExpectRestores(int page) {
        for (auto* member : members) member->state = -1;
        manager->RestorePage(page);
        for (size_t i = 0; i < members.size(); ++i)
            EXPECT_EQ(members[i]->state, 100 * page + static_cast<int>(i)) << "page " << page << " member " << i;
    }
    QStringList CacheFiles() const { return QDir(folder.path()).entryList({"cch*"}, QDir::Files); }
};

// Sizes 20, 24, 20 make two streams. The size-20 members take positions 0 and 1 (count 2), and the
// size-24 member is alone. A record sits at size x (page x count + position): page 3, position 1
// is 20 x 7 = 140, holding 302. Four pages fill 160 bytes. Adding a member already registered does
// not count it twice.
TEST_F(CacheFixture, MembersOfOneSizeShareAStreamInRegistrationOrder) {
    Register({20, 24, 20});
    EXPECT_EQ(members[0]->CachePosition(), 0);
    EXPECT_EQ(members[1]->CachePosition(), 0);
    EXPECT_EQ(members[2]->CachePosition(), 1);
    EXPECT_EQ(members[0]->CacheCount(), 2);
    EXPECT_EQ(members[1]->CacheCount(), 1);
    EXPECT_EQ(members[2]->CacheCount(), 2);
    EXPECT_EQ(members[0]->CacheStream(), members[2]->CacheStream());
    EXPECT_NE(members[0]->CacheStream(), members[1]->CacheStream());

    SavePages(0, 3);
    // Page 3's record of the second size-20 member lies at 20 x (3 x 2 + 1).
    TStream* stream = members[2]->CacheStream();
    int stored = 0;
    stream->Seek(140, soBeginning);
    stream->Read(&stored, sizeof stored);
    EXPECT_EQ(stored, 302);
    EXPECT_EQ(stream->Size(), 160);
    ExpectRestores(1);

    manager->AddCacheable(members[0]);
    EXPECT_EQ(manager->MemberCount(), 3);
}

// Saving page 2 after page 7 leaves 7 as the last cached page.
TEST_F(CacheFixture, TheLastCachedPageOnlyGrows) {
    Register({20});
    SavePages(7, 7);
    SavePages(2, 2);
    EXPECT_EQ(manager->LastCachedPage(), 7);
    EXPECT_EQ(members[0]->CachePageCount(), 7);  // as told before the last save
}

// Truncate(2) keeps pages 0 and 1, so the size-24 stream holds 2 x 24 = 48 bytes. Truncate(0)
// empties every stream and sets both page counts back to -1.
TEST_F(CacheFixture, TruncateDropsPagesAndTellsTheMembers) {
    Register({20, 24});
    manager->Truncate(5);  // nothing cached: nothing happens
    EXPECT_TRUE(members[0]->dumped.isEmpty());

    SavePages(0, 4);
    manager->Truncate(2);
    EXPECT_EQ(members[0]->dumped, QList<int>{2});
    EXPECT_EQ(manager->LastCachedPage(), 1);
    EXPECT_EQ(members[1]->CacheStream()->Size(), 48);

    manager->Truncate(0);
    EXPECT_EQ(members[0]->CacheStream()->Size(), 0);
    EXPECT_EQ(members[1]->CacheStream()->Size(), 0);
    EXPECT_EQ(manager->LastCachedPage(), -1);
    EXPECT_EQ(members[1]->CachePageCount(), -1);
}

TEST_F(CacheFixture, APageNeverSavedLeavesTheStateAsItWas) {
    Register({20});
    SavePages(0, 1);
    members[0]->state = 55;
    manager->RestorePage(6);
    EXPECT_EQ(members[0]->state, 55);
}

// Page 4 of a two-member size-20 stream is written at offset 4 x 2 x 20 = 160, past the 80 bytes
// of pages 0 and 1, wherever the last restore left the stream. The unwritten pages 2 and 3 read
// back as zeros.
TEST_F(CacheFixture, ARecordBeyondTheEndIsWrittenAtItsOwnOffset) {
    Register({20, 20});
    SavePages(0, 1);
    // After a restore the stream stands inside page 0; page 4 must not land there.
    ExpectRestores(0);
    SavePages(4, 4);
    ExpectRestores(0);
    ExpectRestores(1);
    ExpectRestores(4);
    members[0]->state = 9;
    manager->RestorePage(3);  // the gap holds zeros
    EXPECT_EQ(members[0]->state, 0);
}

// Saving page 3 with the fault armed moves the cache to temporary files: one per record size (two
// here), with no group or other permissions. Pages 0 to 2 survive the move, and later pages go to
// the files. Clear deletes the files and drops the members and their streams. After that, new
// streams are files too, and Free deletes them.
TEST_F(CacheFixture, AFailedWriteMovesTheCacheToOwnerOnlyFilesOnceAndForAll) {
    Register({20, 24, 20});
    SavePages(0, 2);
    EXPECT_TRUE(CacheFiles().isEmpty());
    {
        rtl::ScopedFault fault(1);
        SavePages(3, 3);
        EXPECT_TRUE(fault.Hit());
    }
    EXPECT_EQ(manager->Storage(), reportengine::CacheStorage::TemporaryFiles);
    ASSERT_EQ(CacheFiles().size(), 2);
    for (const QString& name : manager->TemporaryFileNames())
        EXPECT_EQ(
            QFile::permissions(name) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
            QFile::Permissions());
    SavePages(4, 5);
    for (int page = 0; page <= 5; ++page) ExpectRestores(page);

    manager->Clear();
    EXPECT_TRUE(CacheFiles().isEmpty());
    EXPECT_EQ(manager->MemberCount(), 0);
    EXPECT_EQ(members[0]->CacheStream(), nullptr);

    // Once on files, new streams are files as well, and they go with their manager.
    manager->SetCacheables({members[0]});
    EXPECT_EQ(CacheFiles().size(), 1);
    manager->Free();
    EXPECT_TRUE(CacheFiles().isEmpty());
}

// Once on files there is nothing left to fall back to, so the next failed write throws
// EPrintError.
TEST_F(CacheFixture, ASecondFailedWriteEndsGeneration) {
    Register({20});
    SavePages(0, 0);
    rtl::ScopedFault fault(1);
    SavePages(1, 1);  // moves to files
    rtl::FaultInjection::FailAt(1);
    EXPECT_THROW(SavePages(2, 2), EPrintError);
}

// Freeing a member removes it from its manager, and the remaining member still saves and restores.
TEST_F(CacheFixture, AFreedMemberLeavesTheManager) {
    Register({20, 24});
    members[1]->Free();
    members.pop_back();
    EXPECT_EQ(manager->MemberCount(), 1);
    SavePages(0, 0);
    ExpectRestores(0);
}

// The places are kept from page to page, so a member leaving or joining must move the others of its size.
TEST_F(CacheFixture, MembersJoiningOrLeavingBetweenPagesMoveTheOthersOfTheirSize) {
    Register({20, 20, 20});
    SavePages(0, 1);
    members[0]->Free();
    members.erase(members.begin());
    SavePages(2, 2);
    EXPECT_EQ(members[0]->CachePosition(), 0);
    EXPECT_EQ(members[1]->CachePosition(), 1);
    EXPECT_EQ(members[1]->CacheCount(), 2);
    EXPECT_EQ(members[1]->CachePageCount(), 1);  // as told before the last save
    ExpectRestores(2);

    members.push_back(new TestCacheable(report.get(), 20));
    manager->AddCacheable(members.back());
    manager->RestorePage(0);
    EXPECT_EQ(members[2]->CachePosition(), 2);
    EXPECT_EQ(members[2]->CacheCount(), 3);
    EXPECT_EQ(members[0]->CacheCount(), 3);
    EXPECT_EQ(members[2]->CachePageCount(), 2);
}

// A group kept together caches some of the report's members in a manager of its own: each manager places them
// in its own streams again before it saves or restores.
TEST_F(CacheFixture, AMemberOfTwoManagersIsSavedAndRestoredInEachOnesStreams) {
    Register({20, 20});
    auto* group = new TppCacheManager(report.get());
    group->SetCacheables({members[1]});
    SavePages(0, 1);
    members[1]->state = 7;
    group->SavePage(0);
    EXPECT_EQ(members[1]->CachePosition(), 0);
    EXPECT_EQ(members[1]->CacheCount(), 1);
    SavePages(2, 2);
    EXPECT_EQ(members[1]->CachePosition(), 1);
    EXPECT_EQ(members[1]->CacheCount(), 2);
    for (int page = 0; page <= 2; ++page) ExpectRestores(page);
    group->RestorePage(0);
    EXPECT_EQ(members[1]->state, 7);
    ExpectRestores(1);
}

// Through the description, CachePosition can be read, CacheCount cannot be written, and
// CacheStream is a read-only class reference.
TEST_F(CacheFixture, TheDescriptionReadsTheCacheValues) {
    Register({20, 24, 20});
    const TraRTTI* description = TraRTTIClassRegistry::FindRTTIClass(members[2]->ClassType());
    ASSERT_EQ(description, &TraTppCacheableRTTI::Instance());
    QVariant value;
    ASSERT_TRUE(description->GetPropValue(members[2], "CachePosition", value));
    EXPECT_EQ(value.toInt(), 1);
    EXPECT_FALSE(description->SetPropValue(members[2], "CacheCount", 9));
    TraPropRec rec;
    ASSERT_TRUE(description->GetPropRec(members[2]->ClassType(), "CacheStream", rec));
    EXPECT_EQ(rec.DataType, reportengine::DataCode::ClassReference);
    EXPECT_TRUE(rec.ReadOnly);
}

// The worker builds, caches, restores and frees its own report copy while the main thread keeps
// looking up the cacheable's description until the worker is done. The restore must bring back 7,
// the state saved before it changed to 8.
TEST(CacheOnAWorker, AReportCopyIsBuiltCachedAndFreedOnItsOwnThread) {
    // Background printing generates a copy of a report on a worker while the main thread looks descriptions up.
    std::atomic<bool> done{false};
    int restored = -1;
    std::thread worker([&] {
        EnginePtr<TestContainer> copy{new TestContainer(nullptr)};
        {
            reportengine::LoadingScope scope;
            auto* manager = new TppCacheManager(copy.get());
            auto* band = new TestCacheable(copy.get(), 24);
            manager->SetCacheables({band});
            band->state = 7;
            manager->SavePage(0);
            band->state = 8;
            manager->RestorePage(0);
            restored = band->state;
        }
        copy.reset();
        done = true;
    });
    while (!done)
        EXPECT_EQ(TraRTTIClassRegistry::FindRTTIClass(TestCacheable::StaticClass()), &TraTppCacheableRTTI::Instance());
    worker.join();
    EXPECT_EQ(restored, 7);
}

}  // namespace
