// Searching the pages of a long report for a text, as the preview's Find Text does when the whole report is
// cached: 50 pages of 200 one-line texts and 10 six-line memos each, searched without regard to case for a
// text that matches on every page; beside the floor of QString::indexOf without case over the same lines. What
// it shows: the engine's own cost per page (the line height of each text on the search canvas, the occurrence
// records, their reading order) over plain string matching.
#include "reportengine/core/ppDrwCmd.h"
#include "reportengine/core/ppTextSearchSettings.h"
#include "reportengine/viewer/ppTextSearchEngine.h"
#include "reportengine/viewer/ppTextSearchRegistration.h"

#include <benchmark/benchmark.h>
#include <vector>

using reportengine::EnginePtr;

namespace {

constexpr int kPages = 50;
constexpr int kTexts = 200;
constexpr int kMemos = 10;
constexpr int kMemoLines = 6;
const QString kSearchText = QStringLiteral("room 12");

QString TextOf(int page, int i) { return QStringLiteral("Room %1 booked by client %2").arg(i + 1).arg(page * 7 + i); }
QString MemoLine(int memo, int line) {
    return QStringLiteral("Guest %1 needs %2 seats on floor 3").arg(memo).arg(line);
}

std::vector<EnginePtr<TppPage>> MakePages() {
    std::vector<EnginePtr<TppPage>> pages;
    for (int no = 1; no <= kPages; ++no) {
        EnginePtr<TppPage> page(new TppPage(nullptr));
        page->AbsolutePageNo = no;
        page->LastPage = no == kPages;
        for (int i = 0; i < kTexts; ++i) {
            auto* text = new TppDrawText(nullptr);
            text->Text = TextOf(no, i);
            text->Font.Size = 8;
            text->Left = 10000 + (i / 100) * 50000;
            text->Top = 10000 + (i % 100) * 1200;
            text->Width = 48000;
            text->Height = 1200;
            text->SetPage(page.get());
        }
        for (int m = 0; m < kMemos; ++m) {
            auto* memo = new TppDrawText(nullptr);
            memo->IsMemo = memo->WordWrap = true;
            memo->Font.Size = 8;
            for (int l = 0; l < kMemoLines; ++l) memo->WrappedText().Add(MemoLine(m, l));
            memo->Left = 120000;
            memo->Top = 10000 + m * 20000;
            memo->Width = 80000;
            memo->Height = kMemoLines * 3000;
            memo->SetPage(page.get());
        }
        pages.push_back(std::move(page));
    }
    return pages;
}

void BM_TextSearchEngine(benchmark::State& state) {
    const TppTextSearchRegistration registration;
    const auto pages = MakePages();
    EnginePtr<TppTextSearchSettings> settings(new TppTextSearchSettings());
    EnginePtr<TppTextSearchRichTextEngine> engine(new TppTextSearchRichTextEngine());
    engine->SetTextSearchSettings(settings.get());
    int found = 0;
    for (auto _ : state) {
        engine->Reset();
        for (const auto& page : pages) engine->SearchPage(page.get(), kSearchText);
        found = engine->GetFoundCount();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
    state.counters["pages/s"] = benchmark::Counter(double(kPages) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_IndexOfFloor(benchmark::State& state) {
    const auto pages = MakePages();
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (const auto& page : pages) {
            for (int i = 0; i < page->GetDrawCommandCount(); ++i) {
                const auto* text = static_cast<const TppDrawText*>(page->GetDrawCommand(i));
                const QStringList lines = text->IsMemo ? text->WrappedText().ToStringList() : QStringList{text->Text};
                for (const QString& line : lines)
                    for (qsizetype at = line.indexOf(kSearchText, 0, Qt::CaseInsensitive); at >= 0;
                         at = line.indexOf(kSearchText, at + kSearchText.size(), Qt::CaseInsensitive))
                        ++found;
            }
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
    state.counters["pages/s"] = benchmark::Counter(double(kPages) * state.iterations(), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_TextSearchEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexOfFloor)->Unit(benchmark::kMillisecond);
