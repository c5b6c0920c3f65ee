// What the leak checker's memory manager costs a program that links it but never starts it: malloc and free
// through the process's entry points, beside the C library's own functions called directly (the floor).
#include "diagnostics/LeakCheck.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <cstdlib>

extern "C" {
void* __libc_malloc(size_t size) noexcept;
void __libc_free(void* block) noexcept;
}

namespace {

// Sizes of small strings and of list buffers.
void Sizes(benchmark::internal::Benchmark* bench) { bench->Arg(24)->Arg(256)->Arg(4096); }

void BM_LibcMallocFree(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        void* block = __libc_malloc(size);
        benchmark::DoNotOptimize(block);
        __libc_free(block);
    }
}
BENCHMARK(BM_LibcMallocFree)->Apply(Sizes);

void BM_MallocFreeCheckerNotStarted(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    if (diagnostics::CheckerState() == diagnostics::TCheckerState::Active) state.SkipWithError("checker started");
    for (auto _ : state) {
        void* block = std::malloc(size);
        benchmark::DoNotOptimize(block);
        std::free(block);
    }
}
BENCHMARK(BM_MallocFreeCheckerNotStarted)->Apply(Sizes);

// The same with the checker watching: freed blocks are kept, so the figure is for information only.
void BM_MallocFreeCheckerWatching(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    diagnostics::LeakCheckSettings().LogFileName = QDir::tempPath() + QStringLiteral("/bench_leak_hook_LeakCheck.log");
    diagnostics::LeakCheckSettings().ShowLogInNotepad = false;
    diagnostics::StartLeakCheck();
    for (auto _ : state) {
        void* block = std::malloc(size);
        benchmark::DoNotOptimize(block);
        std::free(block);
    }
    diagnostics::FinishLeakCheck();
}
BENCHMARK(BM_MallocFreeCheckerWatching)->Arg(256)->Iterations(20000);

}  // namespace
