// Generating a two-pass list report (a header and a footer of 12700, a detail band of 5000 a record, 48
// records a page) to the recording device, beside the floor of making the same draw texts on a page and
// handing every page to the same device. Reported per page; goal: flat, 100, 1,000 and 5,000 pages within
// 20 % per page of each other. Measured: 155 to 170 us a page against a floor of about 50 to 58 us.
// GenerateStretching gives every record a dynamic detail band holding a stretchable of three 5000 units (16
// records a page, 18 draw texts); measured: 40 to 43 us a page, flat from 100 to 5,000 pages.
// Both run with the outline off, as the program's layouts print. GenerateWithOutline switches it on: every page
// carries the outline as it stood, a snapshot shared with the other pages, so the cost per page stays flat (on a
// loaded machine 150 us at 100, 1,000 and 5,000 pages beside 148 to 156 us with the outline off; a copy of the
// whole tree on each page had cost 240 us, 605 us and 10.8 ms there).
#include "GeneratedListReport.h"

#include "reportengine/core/ppDrwCmd.h"
#include "reportengine/core/ppEngine.h"
#include "reportengine/core/ppPage.h"
#include "reportengine/support/EngineTestStretchable.h"
#include "reportengine/support/EngineTestText.h"
#include "reportengine/support/RecordingDevice.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kRecordsPerPage = 48;
constexpr int kStretchingRecordsPerPage = 16;

using reportengine::EnginePtr;
using reportengine::testing::RecordingDevice;

struct ListReport : bench_reportengine::GeneratedListReport {
    ListReport(int pages, bool stretching, bool outline)
        : GeneratedListReport(pages * (stretching ? kStretchingRecordsPerPage : kRecordsPerPage)) {
        report->OutlineSettings()->SetEnabled(outline);
        const auto pageText = [this]() -> QString {
            return QStringLiteral("Page %1 of %2").arg(report->GetPageNo()).arg(report->GetPageCount());
        };
        AddEngineTestText(Band<TppHeaderBand>(12700), QStringLiteral("Header"), 5000, pageText);
        TppBand* detail = Band<TppDetailBand>(5000);
        if (stretching) AddEngineTestStretchable(detail, QStringLiteral("Lines"), 0, 3);
        else
            AddEngineTestText(detail, QStringLiteral("Number"), 5000,
                              [this] { return records->GetFieldAsString(QStringLiteral("No")); });
        AddEngineTestText(Band<TppFooterBand>(12700), QStringLiteral("Footer"), 5000, pageText);
    }
};

void GeneratePages(benchmark::State& state, bool stretching, bool outline = false) {
    bench_reportengine::TimePageGeneration(
        state, [&](int pages) { return std::make_unique<ListReport>(pages, stretching, outline); });
}

void Generate(benchmark::State& state) { GeneratePages(state, false); }
void GenerateStretching(benchmark::State& state) { GeneratePages(state, true); }
void GenerateWithOutline(benchmark::State& state) { GeneratePages(state, false, true); }

// The same draw texts made in a loop, one page at a time, each page handed to the recording device.
void DrawCommandFloor(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        EnginePtr<RecordingDevice> device(new RecordingDevice(nullptr));
        EnginePtr<TppPage> page(new TppPage(nullptr));
        state.ResumeTiming();
        int record = 0;
        for (int no = 1; no <= pages; ++no) {
            page->FreeDrawCommands();
            const auto text = [&page](qint32 top, const QString& value) {
                auto* command = new TppDrawText(nullptr);
                command->Left = 6350;
                command->Top = top;
                command->Width = 50800;
                command->Height = 5000;
                command->Text = value;
                command->SetPage(page.get());
            };
            text(6350, QStringLiteral("Page %1 of %2").arg(no).arg(pages));
            for (int row = 0; row < kRecordsPerPage; ++row) text(19050 + row * 5000, QString::number(++record));
            text(260351, QStringLiteral("Page %1 of %2").arg(no).arg(pages));
            page->AbsolutePageNo = no;
            page->Final = true;
            device->ReceivePage(*page);
            device->ClearRecord();
        }
    }
    state.counters["per_page"] = benchmark::Counter(static_cast<double>(pages) * state.iterations(),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(Generate)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(GenerateStretching)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(GenerateWithOutline)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawCommandFloor)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
