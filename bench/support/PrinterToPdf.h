// What the printing benchmarks share: the test catalogue's default printer writing PDF files into a temporary
// folder through the real print driver, and the counter of milliseconds per page.
#pragma once

#include "platform/print/QtPrintDriver.h"
#include "platform/print/RvPrinterDevice.h"
#include "platform/printcatalog/FakePrinterCatalog.h"

#include <benchmark/benchmark.h>
#include <QTemporaryDir>
#include <cstdio>

namespace bench_support {

// A folder for a run's PDF files; kept, and named on stderr, when TAVORIN_BENCH_KEEP is set, to look at the pages.
struct OutputFolder : QTemporaryDir {
    OutputFolder() {
        if (qEnvironmentVariableIsEmpty("TAVORIN_BENCH_KEEP")) return;
        setAutoRemove(false);
        std::fprintf(stderr, "PDF files kept in %s\n", qPrintable(path()));
    }
};

struct PrinterToPdf {
    PrinterToPdf() { catalog->SetOutputFolder(folder.path()); }

    OutputFolder folder;
    rtl::ScopedService<prn::PrinterCatalog, prn::FakePrinterCatalog> catalog{
        prn::PrinterCatalogSlot(), std::make_shared<prn::FakePrinterCatalog>()};
    rtl::ScopedService<prn::PrintDriver> driver{prn::PrintDriverSlot(), std::make_shared<prn::QtPrintDriver>()};
    rtl::ScopedService<prn::RvPrinterDevice> device{prn::RvPrinterSlot(), std::make_shared<prn::RvPrinterDevice>()};
};

// Pages made per iteration, shown as milliseconds per page so runs of different lengths compare.
inline void CountPages(benchmark::State& state, int pages) {
    state.counters["pages"] = pages;
    state.counters["ms per page"] =
        benchmark::Counter(pages / 1000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace bench_support
