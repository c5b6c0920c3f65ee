// Wrapping a 300-line memo across pages the way a stretching memo does (page by page from the character where
// the previous page stopped, every candidate line measured again from its start), beside the floor of measuring
// the same lines one by one with QFontMetricsF alone. Shows what the engine's measuring costs over the font's.
#include "platform/rtl/StringList.h"
#include "reportengine/core/ppPlainText.h"

#include <benchmark/benchmark.h>
#include <QFontMetricsF>
#include <QImage>

namespace {

constexpr int kMemoLines = 300;
constexpr qint32 kPageHeight = 266700;  // Letter inside quarter-inch margins, thousandths of a millimetre
constexpr qint32 kMemoWidth = 100000;

QString MemoText() {
    QStringList lines;
    for (int i = 1; i <= kMemoLines; ++i)
        lines << QStringLiteral("Booking %1: room for the weekly planning meeting with the project team").arg(i);
    return lines.join(QStringLiteral("\r\n"));
}

TppDrawFont MemoFont() {
    TppDrawFont font;
    font.Name = QStringLiteral("Arial");
    return font;
}

void BM_MemoWrappedAcrossPages(benchmark::State& state) {
    const QString text = MemoText();
    int pages = 0;
    for (auto _ : state) {
        int position = 0;
        pages = 0;
        TStringList lines;
        while (position < text.size()) {
            TppPlainText::WordWrap(text, {0, 0, kMemoWidth, kPageHeight}, taLeftJustified, false, MemoFont(), false, 0,
                                   nullptr, nullptr, position, lines);
            ++pages;
        }
        benchmark::DoNotOptimize(lines.Count());
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_MemoWrappedAcrossPages)->Unit(benchmark::kMillisecond);

void BM_LinesMeasuredByFontMetrics(benchmark::State& state) {
    const QStringList lines = MemoText().split(QStringLiteral("\r\n"));
    QImage image(1, 1, QImage::Format_RGB32);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    for (auto _ : state) {
        const QFontMetricsF metrics(font, &image);
        double total = 0;
        for (const QString& line : lines) total += metrics.horizontalAdvance(line);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_LinesMeasuredByFontMetrics)->Unit(benchmark::kMillisecond);

// A memo holding one word of the argument's length (a pasted block without blanks) wrapped across pages; reported
// per thousand characters. Goal: flat from 20,000 to 1,000,000 characters.
// Measured: 3.5 to 3.8 ms per thousand characters, flat (read and shaped whole at every line, it was 14 ms at
// 20,000 characters and 63 ms at 100,000).
void BM_LongWordWrappedAcrossPages(benchmark::State& state) {
    const QString text(static_cast<qsizetype>(state.range(0)), QLatin1Char('x'));
    for (auto _ : state) {
        int position = 0;
        TStringList lines;
        while (position < text.size())
            TppPlainText::WordWrap(text, {0, 0, kMemoWidth, kPageHeight}, taLeftJustified, false, MemoFont(), false, 0,
                                   nullptr, nullptr, position, lines);
        benchmark::DoNotOptimize(lines.Count());
    }
    state.counters["per_1000_chars"] =
        benchmark::Counter(static_cast<double>(state.range(0)) / 1000 * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LongWordWrappedAcrossPages)->Arg(20000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
