// Generating a two-pass list report whose group header shows its group's total before its records (a look-ahead
// sum), with a group every two records, beside the same report without the total (the floor). Reported per
// group; goal: flat from 1,000 to 10,000 groups.
// Measured: 9.8 to 11.2 us a group against a floor of 3.3 to 3.5 us (keys looked up one by one from the first, it
// was 18 us at 1,000 groups and 162 us at 10,000).
#include "GeneratedListReport.h"

#include "reportengine/core/ppClassGroup.h"
#include "reportengine/core/ppCtrlsCalc.h"

namespace {

struct GroupTotalsReport : bench_reportengine::GeneratedListReport {
    GroupTotalsReport(int groups, bool totals) : GeneratedListReport(groups * 2) {
        records->DefineField(QStringLiteral("Group"), dtInteger, 0);
        records->OnGetFieldValue = [this](const QString& field) -> QVariant {
            const int index = records->RecordIndex();
            return field == QLatin1String("Group") ? index / 2 + 1 : index + 1;
        };
        Band<TppDetailBand>(5000);
        auto* group = new TppGroup(form.get());
        group->SetReport(report);
        group->SetBreakName(QStringLiteral("Group"));
        group->SetDataPipeline(records);
        auto* header = new TppGroupHeaderBand(form.get());
        header->SetGroup(group);
        header->SetmmHeight(5000);
        if (!totals) return;
        auto* total = new TppDBCalc(form.get());
        total->SetBand(header);
        total->SetDataPipeline(records);
        total->SetDataField(QStringLiteral("No"));
        total->SetBounds(0, 0, 50800, 5000);
        total->SetLookAhead(true);
    }
};

void GenerateGroups(benchmark::State& state, bool totals) {
    const int groups = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        GroupTotalsReport built(groups, totals);
        state.ResumeTiming();
        built.report->PrintToDevices();
    }
    state.counters["per_group"] = benchmark::Counter(static_cast<double>(groups) * state.iterations(),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void LookAheadGroupTotals(benchmark::State& state) { GenerateGroups(state, true); }
void GroupsWithoutTotalsFloor(benchmark::State& state) { GenerateGroups(state, false); }

BENCHMARK(LookAheadGroupTotals)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(GroupsWithoutTotalsFloor)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
