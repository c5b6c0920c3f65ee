// What the page generation benchmarks share: a two-pass list report on Letter over a numbered just-in-time
// pipeline, whose pages go to a recording device that lets go of them at each page's end, and the loop that times
// its generation per page.
#pragma once

#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppDBJIT.h"
#include "reportengine/core/ppOutlineReportSettings.h"
#include "reportengine/core/ppReportComponent.h"
#include "reportengine/support/RecordingDevice.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace bench_reportengine {

struct GeneratedListReport {
    reportengine::EnginePtr<TppCommunicator> form{new TppCommunicator(nullptr)};
    TppReport* report = new TppReport(form.get());
    reportengine::testing::RecordingDevice* device = new reportengine::testing::RecordingDevice(form.get());
    TppJITPipeline* records = new TppJITPipeline(form.get());

    // Records numbered from 1 in the field "No"; the outline off, as the program's layouts print.
    explicit GeneratedListReport(int recordCount) {
        TppPrinterSetup* setup = report->PrinterSetup();
        setup->SetUnits(utMMThousandths);
        setup->SetPaperWidth(215900);
        setup->SetPaperHeight(279401);
        records->RecordCount = recordCount;
        records->DefineField(QStringLiteral("No"), dtInteger, 0);
        records->OnGetFieldValue = [this](const QString&) -> QVariant { return records->RecordIndex() + 1; };
        report->SetDataPipeline(records);
        report->SetPassSetting(psTwoPass);
        report->OutlineSettings()->SetEnabled(false);
        // Generation alone: no event loop between bands, and the device lets go of the pages it has seen, so
        // that a heap full of page copies does not slow the later pages.
        report->SetEnableProcessMessages(false);
        report->OnEndPage = [this](reportengine::EngineObject*) { device->ClearRecord(); };
        device->SetPublisher(report->Publisher());
    }
    template <class Kind>
    TppBand* Band(qint32 height) {
        auto* band = new Kind(form.get());
        band->SetReport(report);
        band->SetmmHeight(height);
        return band;
    }
};

// Times generating the report that make(pages) builds, for the benchmark's argument in pages; reported per page.
template <class Make>
void TimePageGeneration(benchmark::State& state, const Make& make) {
    const int pages = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const auto built = make(pages);
        state.ResumeTiming();
        built->report->PrintToDevices();
        state.PauseTiming();
        if (built->report->GetAbsolutePageCount() != pages) state.SkipWithError("wrong page count");
        state.ResumeTiming();
    }
    state.counters["per_page"] = benchmark::Counter(static_cast<double>(pages) * state.iterations(),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace bench_reportengine
