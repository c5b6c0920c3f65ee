// DaySpanRecords: the records of a list layout in report order, read a span of days at a time as the report's
// pages ask for them. Spans are held up to a budget of records, so that a report that fits is read once for both
// of its passes; past it the spans at the front and the few last used are kept, however many records the report
// has. A span let go is kept packed (when its records pack, RecordPacking) up to a budget of bytes, a few times
// more records in the same memory, and unpacked when a page before it is made again; past that budget too it is
// read again. A new Reset reads everything afresh.
// A list ordered otherwise than by day reads through it by keys (ResetByKeys, ResetByKeyBatches when the keys are
// listed a batch at a time, their number unknown until the last): its keys in report order stand for the days.
#pragma once

#include "platform/rtl/DateUtils.h"
#include "reportengine/core/ppDBJIT.h"
#include "reports/PackedRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace layout_rows {

template <class Record>
class DaySpanRecords {
public:
    // The records of the days first..last (whole days, both included), in report order: every record of a day
    // comes after those of the days before it.
    using Reader = std::function<std::vector<Record>(TDateTime first, TDateTime last)>;

    // The records of the days first..last, a span at most maxSpanDays long; nothing is read yet. A reader that
    // reads reachBackDays before each span as well (for the bookings that began before it) gets spans of at
    // least three times that after the first two, so that at most a quarter of what it reads is read for nothing.
    void Reset(TDateTime first, TDateTime last, Reader reader, int maxSpanDays = kMaxSpanDays, int reachBackDays = 0) {
        Clear();
        next_ = std::trunc(first);
        last_ = std::trunc(last);
        reader_ = std::move(reader);
        maxSpanDays_ = maxSpanDays;
        minSpanDays_ = std::clamp(3 * reachBackDays, 1, maxSpanDays);
        complete_ = !reader_ || next_ > last_;
    }

    void Clear() {
        spans_.clear();
        held_.clear();
        packed_.clear();
        packedBytes_ = 0;
        lastHeld_ = SIZE_MAX;
        heldRecords_ = 0;
        reader_ = nullptr;
        complete_ = true;
        count_ = 0;
        spanDays_ = 1;
    }

    // The record at the index (from 0), its span read when it is not held; none past the last record.
    const Record* At(int index) {
        if (index < 0) return nullptr;
        while (!complete_ && count_ <= index) ReadNextSpan();
        if (index >= count_) return nullptr;
        // The pages ask for the records of one span many times over: the span found last answers without a search
        // (it is the one used last, so nothing to mark).
        if (lastHeld_ < held_.size()) {
            const HeldSpan& held = held_[lastHeld_];
            const Span& s = spans_[held.span];
            if (index >= s.firstRecord && index < s.firstRecord + s.count)
                return &held.records[static_cast<size_t>(index - s.firstRecord)];
        }
        const auto after = std::upper_bound(spans_.begin(), spans_.end(), index,
                                            [](int at, const Span& span) { return at < span.firstRecord; });
        const size_t span = static_cast<size_t>(after - spans_.begin()) - 1;
        const std::vector<Record>& records = Held(span);
        return &records[static_cast<size_t>(index - spans_[span].firstRecord)];
    }

    bool Empty() { return At(0) == nullptr; }
    // For a reader that learns where the records end only as it reads (keys listed a batch at a time): the last
    // day is that one, however far Reset set it.
    void EndAt(TDateTime last) { last_ = std::min(last_, std::trunc(last)); }
    // The number of records once every span was read, else -1.
    int KnownCount() const { return complete_ ? count_ : -1; }
    // Reads every span once: the number of records.
    int Count() {
        while (!complete_) ReadNextSpan();
        return count_;
    }
    // The spans read so far and those held now, for the tests of what is kept.
    int SpanCount() const { return static_cast<int>(spans_.size()); }
    int HeldSpanCount() const { return static_cast<int>(held_.size()); }
    // The records held before spans are let go (the tests make it small).
    void SetHeldRecordBudget(size_t records) { heldRecordBudget_ = records; }
    // The spans kept packed now and their bytes; the bytes kept packed before packed spans are let go.
    int PackedSpanCount() const { return static_cast<int>(packed_.size()); }
    size_t PackedBytes() const { return packedBytes_; }
    void SetPackedByteBudget(size_t bytes) { packedByteBudget_ = bytes; }

    // About this many records make a span once the report's density is known; the first span is one day, so the
    // first page needs no more.
    static constexpr int kSpanRecords = 1000;
    static constexpr int kMaxSpanDays = 366;
    // Spans held however small the budget: the one in use and those around it.
    static constexpr size_t kHeldSpans = 4;
    // About 14 MB of lines held as they are, and 12 MB packed, some 500,000 lines of a list with short texts: a
    // report of that many is read once for both passes.
    static constexpr size_t kHeldRecords = 50000;
    static constexpr size_t kPackedBytes = size_t(12) << 20;

private:
    struct Span {
        TDateTime first;
        TDateTime last;
        int firstRecord;
        int count;
        // Its last record as first read: the places of a span whose rows all went since take it.
        Record lastRecord;
    };
    struct HeldSpan {
        size_t span;
        std::vector<Record> records;
        std::uint64_t used;
    };
    struct PackedSpan {
        size_t span;
        QByteArray bytes;
    };

    void ReadNextSpan() {
        const TDateTime last = std::min(next_ + spanDays_ - 1, last_);
        std::vector<Record> records = reader_(next_, last);
        const int days = static_cast<int>(last - next_) + 1;
        spans_.push_back(
            {next_, last, count_, static_cast<int>(records.size()), records.empty() ? Record{} : records.back()});
        count_ += static_cast<int>(records.size());
        // The next span is sized by this one's density, growing at most eightfold.
        const double perDay = double(records.size()) / days;
        const int wanted = perDay > 0 ? static_cast<int>(kSpanRecords / perDay) : 8 * days;
        // The first two spans stay small whatever the reader's reach: they make the first page.
        spanDays_ = std::clamp(std::min(wanted, 8 * days), spans_.size() >= 2 ? minSpanDays_ : 1, maxSpanDays_);
        Hold(spans_.size() - 1, std::move(records));
        next_ = last + 1;
        complete_ = next_ > last_;
    }

    const std::vector<Record>& Held(size_t span) {
        for (size_t i = 0; i < held_.size(); ++i)
            if (held_[i].span == span) {
                held_[i].used = ++clock_;
                lastHeld_ = i;
                return held_[i].records;
            }
        const Span& s = spans_[span];
        std::vector<Record> records;
        if (!Unpack(span, records)) {
            records = reader_(s.first, s.last);
            // Rows changed by someone since the span was first read keep the records' numbering: the pages
            // already made point into it. The places of rows gone take the span's last record again rather than
            // an empty one, which would print as a booking of no one at no date; when none is left, its last
            // record as it was read for the pages already made.
            const size_t places = static_cast<size_t>(s.count);
            if (records.size() < places) {
                const Record last = records.empty() ? s.lastRecord : records.back();
                records.resize(places, last);
            }
            records.resize(places);
        }
        return Hold(span, std::move(records));
    }

    const std::vector<Record>& Hold(size_t span, std::vector<Record> records) {
        while (held_.size() >= kHeldSpans && heldRecords_ + records.size() > heldRecordBudget_) {
            const auto victim = held_.begin() + static_cast<std::ptrdiff_t>(Victim(span));
            heldRecords_ -= victim->records.size();
            Pack(victim->span, victim->records, span);
            held_.erase(victim);
        }
        heldRecords_ += records.size();
        held_.push_back({span, std::move(records), ++clock_});
        lastHeld_ = held_.size() - 1;
        return held_.back().records;
    }

    // The held span to let go before the span is held: the one wanted again last. A report reads its spans in
    // order, pass after pass (stepping back a little at times): the spans used last stay, those ahead are wanted
    // before those behind (wanted in the next pass only), and the further a span ahead or behind, the later. So
    // the spans at the front, kept through the first pass, spare the next pass reading them again, where letting
    // the oldest go would read every span again in each pass once they outgrow the budget.
    size_t Victim(size_t span) const {
        std::vector<std::uint64_t> uses;
        for (const HeldSpan& held : held_) uses.push_back(held.used);
        std::sort(uses.begin(), uses.end());
        const std::uint64_t recent = uses[uses.size() - (kHeldSpans - 1)];
        size_t victim = 0;
        bool found = false;
        for (size_t i = 0; i < held_.size(); ++i) {
            if (held_[i].used >= recent) continue;
            if (!found || WantedLater(held_[i].span, held_[victim].span, span)) victim = i;
            found = true;
        }
        return victim;
    }

    // Whether span a is wanted later than span b while the span `now` is in use.
    static bool WantedLater(size_t a, size_t b, size_t now) {
        if ((a < now) != (b < now)) return a < now;
        return a > b;
    }

    // Keeps the records of a span let go packed, unless they are already, then lets go of the packed spans wanted
    // last until they fit the budget (this one too when it is wanted last).
    void Pack(size_t span, const std::vector<Record>& records, size_t now) {
        if constexpr (RecordPacking<Record>::kPacks) {
            for (const PackedSpan& packed : packed_)
                if (packed.span == span) return;
            QByteArray bytes;
            PackedWriter writer(bytes);
            for (const Record& record : records) RecordPacking<Record>::Fields(writer, record);
            // The fastest level: most of what a list repeats (names, clients) is near at hand.
            bytes = qCompress(bytes, 1);
            // The compressed bytes come in a buffer the size of the uncompressed ones.
            bytes.squeeze();
            packedBytes_ += static_cast<size_t>(bytes.capacity());
            packed_.push_back({span, std::move(bytes)});
            while (packedBytes_ > packedByteBudget_) {
                size_t victim = 0;
                for (size_t i = 1; i < packed_.size(); ++i)
                    if (WantedLater(packed_[i].span, packed_[victim].span, now)) victim = i;
                packedBytes_ -= static_cast<size_t>(packed_[victim].bytes.capacity());
                packed_.erase(packed_.begin() + static_cast<std::ptrdiff_t>(victim));
            }
        }
    }

    // The records of a span kept packed, false when it is not.
    bool Unpack(size_t span, std::vector<Record>& records) const {
        if constexpr (RecordPacking<Record>::kPacks) {
            for (const PackedSpan& packed : packed_) {
                if (packed.span != span) continue;
                const QByteArray bytes = qUncompress(packed.bytes);
                records.clear();
                records.reserve(static_cast<size_t>(spans_[span].count));
                for (PackedReader reader(bytes); !reader.AtEnd();)
                    RecordPacking<Record>::Fields(reader, records.emplace_back());
                return records.size() == static_cast<size_t>(spans_[span].count);
            }
        }
        return false;
    }

    TDateTime last_ = -1;
    TDateTime next_ = 0;
    Reader reader_;
    bool complete_ = true;
    int count_ = 0;
    int spanDays_ = 1;
    int maxSpanDays_ = kMaxSpanDays;
    int minSpanDays_ = 1;
    std::vector<Span> spans_;
    std::vector<HeldSpan> held_;
    // The held span that answered last (an index into held_), checked before each use.
    size_t lastHeld_ = SIZE_MAX;
    size_t heldRecords_ = 0;
    size_t heldRecordBudget_ = kHeldRecords;
    // Spans let go, packed, in no order.
    std::vector<PackedSpan> packed_;
    size_t packedBytes_ = 0;
    size_t packedByteBudget_ = kPackedBytes;
    std::uint64_t clock_ = 0;
};

// A batch of keys in report order, and whether the list ends with it.
struct KeyBatch {
    std::vector<int> keys;
    bool last = true;
};

// The records of the keys (booking ids, say) in report order, a key standing for a day, the keys listed a batch at
// a time as the spans reach them, so that the first pages wait for the first batch alone: list(b) answers batch b
// (batches are asked for in order, each once), and read the records of a span's keys that still have one, in the
// keys' order. A batch takes as many places as it lists keys; the count of records is known once a batch says it
// is the last. A batch is listed once, so that a span read again by its keys comes back the same.
template <class Record>
void ResetByKeyBatches(DaySpanRecords<Record>& records, std::function<KeyBatch(size_t batch)> list,
                       std::function<std::vector<Record>(const std::vector<int>& keys)> read) {
    struct Listed {
        std::vector<int> keys;
        bool ended = false;
    };
    const auto listed = std::make_shared<Listed>();
    // Open-ended until the last batch is listed: the places run as far as an int counts.
    constexpr TDateTime kUnknownLast = 1 << 30;
    records.Reset(
        0, kUnknownLast,
        [&records, listed, list = std::move(list), read = std::move(read), batch = size_t(0)](
            TDateTime firstPlace, TDateTime lastPlace) mutable {
            const size_t first = static_cast<size_t>(firstPlace);
            const size_t last = static_cast<size_t>(lastPlace);
            while (!listed->ended && listed->keys.size() <= last) {
                KeyBatch next = list(batch++);
                // A first batch of every key (a million, say) is taken over rather than copied.
                if (listed->keys.empty()) listed->keys = std::move(next.keys);
                else listed->keys.insert(listed->keys.end(), next.keys.begin(), next.keys.end());
                listed->ended = next.last;
                if (listed->ended) records.EndAt(static_cast<TDateTime>(listed->keys.size()) - 1);
            }
            const auto begin = listed->keys.begin() + static_cast<std::ptrdiff_t>(std::min(first, listed->keys.size()));
            const auto end =
                listed->keys.begin() + static_cast<std::ptrdiff_t>(std::min(last + 1, listed->keys.size()));
            // Past the last key there is nothing to read.
            return begin == end ? std::vector<Record>() : read(std::vector<int>(begin, end));
        },
        DaySpanRecords<Record>::kSpanRecords);
}

// The same with every key listed beforehand.
template <class Record>
void ResetByKeys(DaySpanRecords<Record>& records, std::vector<int> keys,
                 std::function<std::vector<Record>(const std::vector<int>& keys)> read) {
    ResetByKeyBatches<Record>(
        records,
        [keys = std::move(keys)](size_t) mutable {
            return KeyBatch{std::move(keys), true};
        },
        std::move(read));
}

// The records found for a span's keys, put back in the keys' order; keys with none are left out.
template <class Record>
std::vector<Record> InKeyOrder(const std::vector<int>& keys, std::unordered_map<int, Record>& found) {
    std::vector<Record> records;
    records.reserve(found.size());
    for (const int key : keys)
        if (auto record = found.find(key); record != found.end()) records.push_back(std::move(record->second));
    return records;
}

// Feeds the records to an event pipeline from record 1: the pipeline reads on as it moves and learns its record
// count once the last span was read. Call Restart after every Reset of the records.
template <class Record>
void FeedPipeline(TppJITPipeline& pipeline, DaySpanRecords<Record>& records) {
    pipeline.InitialIndex = 1;
    pipeline.OnNeedRecord = [&pipeline, &records](int index) {
        if (records.KnownCount() < 0) records.At(index - pipeline.InitialIndex);
        if (records.KnownCount() >= 0) pipeline.RecordCount = records.KnownCount();
    };
}

// Before the records go: the pipeline, freed after them with its report (which closes it, moving it), asks them
// for nothing more. A layout calls it from its destructor, as its records are members of its own.
inline void StopFeeding(TppJITPipeline& pipeline) { pipeline.OnNeedRecord = nullptr; }

// After a Reset: the count is unknown again until the records run out, unless the first span held them all.
template <class Record>
void Restart(TppJITPipeline& pipeline, DaySpanRecords<Record>& records) {
    records.At(0);
    pipeline.RecordCount = records.KnownCount() >= 0 ? records.KnownCount() : TppJITPipeline::kDefaultRecordCount;
}

}  // namespace layout_rows
