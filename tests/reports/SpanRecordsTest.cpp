// The records of a list read a span of keys at a time: the spans grow from one key, a key whose record is gone
// leaves no gap, the count is known once the last span was read, and a span let go is unpacked, or read again by
// its keys once past the packed budget too.
#include "reports/DaySpanRecords.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <numeric>
#include <set>

namespace {

using Records = layout_rows::DaySpanRecords<int>;

class SpanRecordsTest : public ::testing::Test {
protected:
    // Keys 1..count; the record of key k is 10 k.
    void Reset(int count) {
        std::vector<int> keys(static_cast<size_t>(count));
        std::iota(keys.begin(), keys.end(), 1);
        layout_rows::ResetByKeys<int>(records, std::move(keys), [this](const std::vector<int>& span) {
            reads.push_back(span);
            std::vector<int> found;
            for (const int key : span)
                if (!gone.contains(key)) found.push_back(10 * key);
            return found;
        });
    }

    Records records;
    std::set<int> gone;
    std::vector<std::vector<int>> reads;
};

TEST_F(SpanRecordsTest, SpansGrowFromOneKeyAndAKeyWithoutARecordLeavesNoGap) {
    gone = {2, 50, 100};
    Reset(100);
    EXPECT_TRUE(reads.empty());
    ASSERT_NE(records.At(0), nullptr);
    EXPECT_EQ(*records.At(0), 10);
    EXPECT_EQ(records.KnownCount(), -1);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0], std::vector<int>{1});
    // The second span holds the keys 2..9; key 2 has no record, so record 1 is key 3's.
    EXPECT_EQ(*records.At(1), 30);
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[1], (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(records.Count(), 97);
    EXPECT_EQ(records.KnownCount(), 97);
    std::vector<int> all;
    for (int i = 0; const int* record = records.At(i); ++i) all.push_back(*record);
    std::vector<int> expected;
    for (int key = 1; key <= 100; ++key)
        if (!gone.contains(key)) expected.push_back(10 * key);
    EXPECT_EQ(all, expected);
    EXPECT_EQ(records.At(97), nullptr);
}

TEST_F(SpanRecordsTest, ASpanLetGoIsReadAgainByItsKeysAndComesBackTheSame) {
    // Past the budget only the last few spans are held.
    records.SetHeldRecordBudget(1500);
    Reset(3000);
    EXPECT_EQ(records.Count(), 3000);
    const int spans = records.SpanCount();
    EXPECT_GT(spans, static_cast<int>(Records::kHeldSpans));
    EXPECT_EQ(records.HeldSpanCount(), static_cast<int>(Records::kHeldSpans));
    for (const std::vector<int>& span : reads) EXPECT_LE(span.size(), size_t(Records::kSpanRecords));
    ASSERT_EQ(reads.size(), static_cast<size_t>(spans));
    EXPECT_EQ(*records.At(0), 10);
    EXPECT_EQ(*records.At(5), 60);
    ASSERT_EQ(reads.size(), static_cast<size_t>(spans + 2));
    EXPECT_EQ(reads[reads.size() - 2], std::vector<int>{1});
    EXPECT_EQ(*records.At(2999), 30000);
    EXPECT_EQ(records.HeldSpanCount(), static_cast<int>(Records::kHeldSpans));
}

// Records asked for in runs, back and forth across spans let go and read again: each answer is the record at its
// own index, never one of the span that answered the question before.
TEST_F(SpanRecordsTest, RunsAcrossSpansLetGoAnswerTheirOwnRecords) {
    records.SetHeldRecordBudget(1500);
    Reset(6000);
    EXPECT_EQ(records.Count(), 6000);
    const int starts[] = {5990, 0, 2500, 10, 5999, 1200, 4000, 0, 3001};
    for (const int start : starts) {
        for (int i = start; i < std::min(start + 700, 6000); ++i) {
            const int* record = records.At(i);
            ASSERT_NE(record, nullptr) << i;
            ASSERT_EQ(*record, 10 * (i + 1)) << i;
        }
    }
    EXPECT_EQ(records.HeldSpanCount(), static_cast<int>(Records::kHeldSpans));
    // A new list answers its own records at the index asked for last.
    gone = {3002};
    Reset(6000);
    EXPECT_EQ(records.Count(), 5999);
    EXPECT_EQ(*records.At(3001), 10 * 3003);
}

// Rows deleted by someone else after their span was read and let go: the span read again keeps its places, and
// the places its gone rows leave answer a record that was read, never an empty one that would print as a booking of
// no one at no date.
TEST_F(SpanRecordsTest, ASpanReadAgainAfterRowsWentAnswersNoEmptyRecord) {
    records.SetHeldRecordBudget(1500);
    Reset(3000);
    EXPECT_EQ(records.Count(), 3000);
    // Keys 2..9 make the second span, let go by now.
    gone = {3, 4};
    std::vector<int> answered;
    for (int i = 0; i < 12; ++i) answered.push_back(*records.At(i));
    EXPECT_EQ(answered, (std::vector<int>{10, 20, 50, 60, 70, 80, 90, 90, 90, 100, 110, 120}));
    EXPECT_EQ(records.Count(), 3000) << "the places stay";
}

// Every row of a span let go deleted before it is read again: its places answer its last record as it was first
// read (the pages made from it stay as they were), never an empty one, and the spans around it are untouched.
TEST_F(SpanRecordsTest, ASpanReadAgainAfterAllItsRowsWentAnswersItsLastRecordAsRead) {
    records.SetHeldRecordBudget(1500);
    Reset(3000);
    EXPECT_EQ(records.Count(), 3000);
    gone = {2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<int> answered;
    for (int i = 0; i < 11; ++i) answered.push_back(*records.At(i));
    EXPECT_EQ(answered, (std::vector<int>{10, 90, 90, 90, 90, 90, 90, 90, 90, 100, 110}));
    EXPECT_EQ(records.Count(), 3000);
    EXPECT_EQ(*records.At(2999), 30000);
}

// A list past the budget keeps the spans at its front through a pass: each pass after the first reads again only
// the spans the budget could not hold, not every span.
TEST_F(SpanRecordsTest, APassAfterTheFirstReadsAgainOnlyWhatTheBudgetCouldNotHold) {
    records.SetHeldRecordBudget(10000);
    Reset(30000);
    EXPECT_EQ(records.Count(), 30000);
    const size_t spans = reads.size();
    for (int pass = 2; pass <= 3; ++pass) {
        SCOPED_TRACE(pass);
        const size_t before = reads.size();
        for (int i = 0; i < 30000; ++i) {
            // A page made again steps back a few records now and then.
            const int at = i % 500 == 499 ? i - 40 : i;
            ASSERT_EQ(*records.At(at), 10 * (at + 1)) << at;
        }
        const size_t again = reads.size() - before;
        EXPECT_LE(again, spans - 6);
    }
}

TEST_F(SpanRecordsTest, AListWithinTheBudgetIsReadOnceForBothPassesAndAfreshAfterAReset) {
    Reset(3000);
    EXPECT_EQ(records.Count(), 3000);
    const size_t firstPass = reads.size();
    EXPECT_GT(firstPass, Records::kHeldSpans);
    EXPECT_EQ(records.HeldSpanCount(), static_cast<int>(firstPass));
    for (int i = 0; i < 3000; i += 7) EXPECT_EQ(*records.At(i), 10 * (i + 1));
    EXPECT_EQ(reads.size(), firstPass);
    // A record changed since is read anew by the next print's Reset, not given from what was held.
    gone = {1};
    Reset(3000);
    EXPECT_EQ(*records.At(0), 20);
    EXPECT_EQ(records.Count(), 2999);
    EXPECT_EQ(reads.size(), 2 * firstPass);
}

TEST(DaySpanRecordsTest, AReaderThatReachesBackGetsSpansThreeTimesItsReachAfterTheFirstTwo) {
    // 100 records a day over 100 days: by density alone a span is 10 days.
    for (const int reachBack : {0, 10}) {
        SCOPED_TRACE(reachBack);
        std::vector<std::pair<int, int>> spans;
        layout_rows::DaySpanRecords<int> days;
        days.Reset(
            1, 100,
            [&spans](TDateTime first, TDateTime last) {
                spans.emplace_back(int(first), int(last));
                return std::vector<int>(static_cast<size_t>(100 * (int(last) - int(first) + 1)), int(first));
            },
            layout_rows::DaySpanRecords<int>::kMaxSpanDays, reachBack);
        EXPECT_EQ(days.Count(), 10000);
        ASSERT_GE(spans.size(), 3u);
        EXPECT_EQ(spans[0], std::make_pair(1, 1));
        EXPECT_EQ(spans[1], std::make_pair(2, 9));
        EXPECT_EQ(spans[2], std::make_pair(10, reachBack == 0 ? 19 : 39));
    }
}

// Keys listed a batch at a time: a batch is listed only once a span reaches it, takes as many places as it lists
// keys (none too), and the count is known once a batch says it is the last, however the spans fall on the batches.
TEST(KeyBatchesTest, ABatchIsListedWhenReachedAndTheLastEndsTheRecords) {
    const std::vector<std::vector<int>> answers = {{1}, {2, 3, 4, 5, 6, 7, 8, 9}, {}, {10, 11}, {12, 13, 14, 15, 16}};
    std::vector<size_t> listed;
    layout_rows::DaySpanRecords<int> records;
    layout_rows::ResetByKeyBatches<int>(
        records,
        [&](size_t batch) {
            listed.push_back(batch);
            return layout_rows::KeyBatch{answers[batch], batch + 1 == answers.size()};
        },
        [](const std::vector<int>& keys) {
            std::vector<int> found;
            for (const int key : keys) found.push_back(10 * key);
            return found;
        });
    EXPECT_TRUE(listed.empty());
    EXPECT_EQ(*records.At(0), 10);
    EXPECT_EQ(listed, std::vector<size_t>{0});
    EXPECT_EQ(records.KnownCount(), -1);
    EXPECT_EQ(*records.At(8), 90);
    EXPECT_EQ(listed, (std::vector<size_t>{0, 1}));
    std::vector<int> all;
    for (int i = 0; const int* record = records.At(i); ++i) all.push_back(*record);
    EXPECT_EQ(all, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160}));
    EXPECT_EQ(listed, (std::vector<size_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(records.KnownCount(), 16);
    EXPECT_EQ(records.At(16), nullptr);
}

// A list whose first batch is its last and empty, or ends on the first span's edge, knows its count at once.
TEST(KeyBatchesTest, ALastBatchOnTheFirstSpansEdgeEndsTheRecordsThere) {
    for (const std::vector<int>& keys : {std::vector<int>{}, std::vector<int>{7}, std::vector<int>{7, 8}}) {
        SCOPED_TRACE(keys.size());
        layout_rows::DaySpanRecords<int> records;
        layout_rows::ResetByKeyBatches<int>(
            records,
            [&](size_t) {
                return layout_rows::KeyBatch{keys, true};
            },
            [](const std::vector<int>& span) { return span; });
        EXPECT_EQ(records.Empty(), keys.empty());
        EXPECT_EQ(records.KnownCount() >= 0, keys.size() <= 1);
        EXPECT_EQ(records.Count(), static_cast<int>(keys.size()));
    }
}

}  // namespace

namespace {

// A record with a text, kept packed once let go.
struct Line {
    int key = 0;
    QString text;
    bool operator==(const Line&) const = default;
};

}  // namespace

template <>
struct layout_rows::RecordPacking<Line> {
    static constexpr bool kPacks = true;
    static void Fields(auto& io, auto& line) { io(line.key, line.text); }
};

namespace {

class PackedSpansTest : public ::testing::Test {
protected:
    // Keys 1..count; the text of key k names the key and the edition, null for every tenth key and empty for
    // every tenth after it, so that a span packed and unpacked gives back each kind.
    void Reset(int count) {
        std::vector<int> keys(static_cast<size_t>(count));
        std::iota(keys.begin(), keys.end(), 1);
        layout_rows::ResetByKeys<Line>(records, std::move(keys), [this](const std::vector<int>& span) {
            ++reads;
            std::vector<Line> found;
            for (const int key : span) found.push_back(Expected(key));
            return found;
        });
    }
    Line Expected(int key) const {
        if (key % 10 == 0) return {key, QString()};
        if (key % 10 == 1) return {key, QStringLiteral("")};
        return {key, QStringLiteral("Zoë %1 edition %2").arg(key).arg(edition)};
    }
    // Every record once, in order, as a pass of the report reads them.
    void Pass(int count) {
        for (int i = 0; i < count; ++i) {
            const Line* line = records.At(i);
            ASSERT_NE(line, nullptr) << i;
            ASSERT_EQ(*line, Expected(i + 1)) << i;
            ASSERT_EQ(line->text.isNull(), Expected(i + 1).text.isNull()) << i;
        }
    }

    layout_rows::DaySpanRecords<Line> records;
    int reads = 0;
    int edition = 1;
};

TEST_F(PackedSpansTest, SpansLetGoAreUnpackedInLaterPassesRatherThanReadAgain) {
    records.SetHeldRecordBudget(1500);
    Reset(20000);
    ASSERT_NO_FATAL_FAILURE(Pass(20000));
    const int spans = records.SpanCount();
    EXPECT_EQ(reads, spans);
    EXPECT_EQ(records.HeldSpanCount(), static_cast<int>(layout_rows::DaySpanRecords<Line>::kHeldSpans));
    EXPECT_EQ(records.PackedSpanCount(), spans - records.HeldSpanCount());
    for (int pass = 2; pass <= 3; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_NO_FATAL_FAILURE(Pass(20000));
        EXPECT_EQ(reads, spans);
    }
    // Stepping back across spans as a page made again does.
    for (const int at : {19999, 0, 12345, 3, 19000}) EXPECT_EQ(*records.At(at), Expected(at + 1)) << at;
    EXPECT_EQ(reads, spans);
}

TEST_F(PackedSpansTest, PastThePackedBudgetTheFrontIsKeptAndTheRestReadAgain) {
    records.SetHeldRecordBudget(1500);
    Reset(20000);
    ASSERT_NO_FATAL_FAILURE(Pass(20000));
    const size_t allPacked = records.PackedBytes();
    const int spans = records.SpanCount();
    // A third of the bytes: a pass after the first reads again some spans, not every one, and the packed bytes
    // never go past the budget.
    const size_t budget = allPacked / 3;
    records.SetPackedByteBudget(budget);
    Reset(20000);
    const int before = reads;
    for (int pass = 1; pass <= 3; ++pass) {
        SCOPED_TRACE(pass);
        const int passStart = reads;
        for (int i = 0; i < 20000; ++i) {
            ASSERT_EQ(*records.At(i), Expected(i + 1)) << i;
            ASSERT_LE(records.PackedBytes(), budget) << i;
        }
        if (pass > 1) {
            EXPECT_GT(reads - passStart, 0);
            EXPECT_LT(reads - passStart, spans - spans / 5);
        }
    }
    EXPECT_GT(reads - before, spans);
}

// A new print reads its records afresh: nothing packed from the print before answers for the same span.
TEST_F(PackedSpansTest, AResetLetsGoOfWhatWasPacked) {
    records.SetHeldRecordBudget(1500);
    Reset(20000);
    ASSERT_NO_FATAL_FAILURE(Pass(20000));
    ASSERT_GT(records.PackedSpanCount(), 0);
    edition = 2;
    Reset(20000);
    EXPECT_EQ(records.PackedSpanCount(), 0);
    ASSERT_NO_FATAL_FAILURE(Pass(20000));
    ASSERT_NO_FATAL_FAILURE(Pass(20000));
}

TEST_F(SpanRecordsTest, NoKeysIsAnEmptyListReadFromNothing) {
    Reset(0);
    EXPECT_TRUE(records.Empty());
    EXPECT_EQ(records.KnownCount(), 0);
    EXPECT_TRUE(reads.empty());
}

}  // namespace
