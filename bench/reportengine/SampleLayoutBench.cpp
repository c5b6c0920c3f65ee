// The daily list built in code over 50,000 rows (1,292 pages: days of 23 rows kept together, a description memo
// every tenth row) generated in two passes for the screen device's "last page", beside the floor of the
// pipeline's field handler alone: every field value the same run asks for, answered in the same order. What it
// shows: the engine's cost per page over feeding it the data. Measured (unoptimised build, shared machine): about
// 3.0 s (2.3 ms a page, mostly measuring text) against a floor of about 93 ms for 711,000 handler calls. The
// report's outline, on by default, copies its tree onto every page: 2.6 s with it against 2.0 s without it, in one
// later run.
#include "platform/rtl/DateUtils.h"
#include "reportengine/core/ppDeviceScreen.h"
#include "reportengine/core/ppEngine.h"
#include "reportengine/support/SampleDailyList.h"

#include <benchmark/benchmark.h>

namespace {

using reportengine::testing::DailyListRow;
using reportengine::testing::SampleDailyList;

constexpr int kRows = 50000;

std::vector<DailyListRow> Rows() {
    std::vector<DailyListRow> rows;
    rows.reserve(kRows);
    const double first = EncodeDate(2026, 1, 5);
    for (int i = 0; i < kRows; ++i) {
        DailyListRow row;
        row.startDate = first + i / 23;
        row.startTime = EncodeTime(8 + i % 4 * 2, 30, 0, 0);
        row.endTime = EncodeTime(9 + i % 4 * 2, 45, 0, 0);
        row.bookingId = i + 1;
        row.resourceName = QStringLiteral("Room %1").arg(i % 12 + 1);
        row.client = QStringLiteral("Client %1").arg(i % 97 + 1);
        if (i % 4 == 0)
            row.description = QStringLiteral(
                "Weekly planning with the whole team, the visitors from the head office "
                "and a working lunch");
        rows.push_back(std::move(row));
    }
    return rows;
}

// Generates every page for a screen device that asks for the last one, as the preview's "last page" does.
int GenerateToScreen(SampleDailyList& list) {
    list.report->SetEnableProcessMessages(false);
    reportengine::EnginePtr<TppScreenDevice> screen(new TppScreenDevice(nullptr));
    screen->SetPublisher(list.report->Publisher());
    screen->PageRequest().SetPageSetting(psLastPage);
    list.report->PrintToDevices();
    screen->SetPublisher(nullptr);
    return list.report->Engine()->AbsolutePageCount;
}

void BM_DailyListToScreen(benchmark::State& state) {
    const std::vector<DailyListRow> rows = Rows();
    int pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<SampleDailyList>(rows);
        state.ResumeTiming();
        pages = GenerateToScreen(*list);
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    state.counters["us_per_page"] =
        benchmark::Counter(pages * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DailyListToScreen)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FieldHandlerFloor(benchmark::State& state) {
    const std::vector<DailyListRow> rows = Rows();
    SampleDailyList list(rows);
    std::vector<std::pair<int, QString>> asked;
    list.OnFieldValue = [&](int row, const QString& field) { asked.emplace_back(row, field); };
    GenerateToScreen(list);
    list.OnFieldValue = nullptr;
    for (auto _ : state)
        for (const auto& [row, field] : asked) benchmark::DoNotOptimize(list.FieldValue(row, field));
    state.counters["calls"] = static_cast<double>(asked.size());
}
BENCHMARK(BM_FieldHandlerFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
