// Generating a list report (48 records a page) whose detail band holds a running sum that calculates at every
// record and whose footer shows "Page n of m", beside the same report with plain texts in their places (the
// floor). Reported per page; goal: the variables cost less than the floor again, flat from 100 to 5,000 pages.
// Measured: 210 us a page against a floor of 153 us at 100 pages; at 1,000 and 5,000 pages both grow alike
// (950 us / 581 us, 7.2 ms / 6.6 ms), as the list benchmark of page generation now does too.
#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppDBJIT.h"
#include "reportengine/core/ppReportComponent.h"
#include "reportengine/core/ppVar.h"
#include "reportengine/support/EngineTestText.h"
#include "reportengine/support/RecordingDevice.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kRecordsPerPage = 48;

using reportengine::EnginePtr;
using reportengine::testing::RecordingDevice;

struct VariableReport {
    EnginePtr<TppCommunicator> form{new TppCommunicator(nullptr)};
    TppReport* report = new TppReport(form.get());
    RecordingDevice* device = new RecordingDevice(form.get());
    TppJITPipeline* records = new TppJITPipeline(form.get());

    VariableReport(int pages, bool variables) {
        TppPrinterSetup* setup = report->PrinterSetup();
        setup->SetUnits(utMMThousandths);
        setup->SetPaperWidth(215900);
        setup->SetPaperHeight(279401);
        records->RecordCount = pages * kRecordsPerPage;
        records->DefineField(QStringLiteral("No"), dtInteger, 0);
        records->OnGetFieldValue = [this](const QString&) -> QVariant { return records->RecordIndex() + 1; };
        report->SetDataPipeline(records);
        report->SetPassSetting(psTwoPass);
        report->SetEnableProcessMessages(false);
        report->OnEndPage = [this](reportengine::EngineObject*) { device->ClearRecord(); };
        // The header leaves room for 48 records a page.
        Band<TppHeaderBand>(12700);
        TppBand* detail = Band<TppDetailBand>(5000);
        TppBand* footer = Band<TppFooterBand>(12700);
        if (variables) {
            auto* sum = Place<TppVariable>(detail);
            sum->SetDataType(dtInteger);
            sum->OnCalc = [this](reportengine::EngineObject*, QVariant& value) {
                value = value.toInt() + records->GetFieldValue(QStringLiteral("No")).toInt();
            };
            Place<TppSystemVariable>(footer)->SetVarType(vtPageSetDesc);
        } else {
            int sum = 0;
            AddEngineTestText(detail, QStringLiteral("Sum"), 5000, [this, sum]() mutable {
                sum += records->GetFieldValue(QStringLiteral("No")).toInt();
                return QString::number(sum);
            });
            AddEngineTestText(footer, QStringLiteral("Pages"), 5000, [this] {
                return QStringLiteral("Page %1 of %2").arg(report->GetPageNo()).arg(report->GetPageCount());
            });
        }
        device->SetPublisher(report->Publisher());
    }
    template <class Kind>
    TppBand* Band(qint32 height) {
        auto* band = new Kind(form.get());
        band->SetReport(report);
        band->SetmmHeight(height);
        return band;
    }
    template <class Kind>
    Kind* Place(TppBand* band) {
        auto* component = new Kind(form.get());
        component->SetBand(band);
        component->SetAutoSize(false);
        component->SetBounds(0, 0, 50800, 5000);
        return component;
    }
};

void GeneratePages(benchmark::State& state, bool variables) {
    const int pages = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        VariableReport list(pages, variables);
        state.ResumeTiming();
        list.report->PrintToDevices();
        state.PauseTiming();
        if (list.report->GetAbsolutePageCount() != pages) state.SkipWithError("wrong page count");
        state.ResumeTiming();
    }
    state.counters["per_page"] = benchmark::Counter(static_cast<double>(pages) * state.iterations(),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void GenerateVariables(benchmark::State& state) { GeneratePages(state, true); }
void PlainTextFloor(benchmark::State& state) { GeneratePages(state, false); }

BENCHMARK(GenerateVariables)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainTextFloor)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
