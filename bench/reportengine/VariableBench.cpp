// Generating a list report (48 records a page) whose detail band holds a running sum that calculates at every
// record and whose footer shows "Page n of m", beside the same report with plain texts in their places (the
// floor), the outline off as the program prints. Reported per page; goal: flat from 100 to 5,000 pages.
// Measured: 176 to 192 us a page against a floor of 84 to 85 us, flat from 100 to 5,000 pages.
#include "GeneratedListReport.h"

#include "reportengine/core/ppVar.h"
#include "reportengine/support/EngineTestText.h"

namespace {

constexpr int kRecordsPerPage = 48;

struct VariableReport : bench_reportengine::GeneratedListReport {
    VariableReport(int pages, bool variables) : GeneratedListReport(pages * kRecordsPerPage) {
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
    bench_reportengine::TimePageGeneration(
        state, [&](int pages) { return std::make_unique<VariableReport>(pages, variables); });
}

void GenerateVariables(benchmark::State& state) { GeneratePages(state, true); }
void PlainTextFloor(benchmark::State& state) { GeneratePages(state, false); }

BENCHMARK(GenerateVariables)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainTextFloor)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
