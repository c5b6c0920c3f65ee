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

}  // namespace
