// The floor of the list printouts: a title on every page and lines of texts in columns drawn with QPainter
// straight onto a QPdfWriter, a new page when the page is full or a line asks for one.
#pragma once

#include "PrintoutBench.h"

#include <QFontMetricsF>
#include <functional>

namespace bench_reports {

// Gives each line's texts and whether it starts a new page.
using ListLineSink = std::function<void(std::initializer_list<QString> texts, bool newPage)>;

// Times painting the lines that feed gives on each run; columns are the texts' left edges in inches.
inline void PaintListFloor(benchmark::State& state, const QString& title, const std::vector<double>& columns,
                           const std::function<void(const ListLineSink&)>& feed) {
    bench_support::OutputFolder output;
    int pages = 0;
    const auto heap = HeapAsWhilePrinting();
    for (auto _ : state) {
        constexpr int dpi = 600;
        QPdfWriter writer(output.filePath(QStringLiteral("floor.pdf")));
        writer.setResolution(dpi);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        QFont body(QStringLiteral("DejaVu Sans"));
        body.setPixelSize(9 * dpi / 72);
        QFont heading = body;
        heading.setPixelSize(12 * dpi / 72);
        const double row = QFontMetricsF(body, &writer).height();
        const double margin = dpi / 4.0;
        const double bottom = 11 * dpi - margin - 2 * row;
        double y = 0;
        pages = 0;
        const auto newPage = [&] {
            if (pages++ > 0) writer.newPage();
            painter.setFont(heading);
            painter.drawText(QPointF(margin, margin + row), title);
            painter.setFont(body);
            painter.drawText(QPointF(margin, bottom + 2 * row), QStringLiteral("Page %1").arg(pages));
            y = margin + 3 * row;
        };
        feed([&](std::initializer_list<QString> texts, bool startsPage) {
            if (pages == 0 || startsPage || y > bottom) newPage();
            size_t column = 0;
            for (const QString& text : texts) painter.drawText(QPointF(margin + columns[column++] * dpi, y), text);
            y += row;
        });
    }
    CountPages(state, pages);
}

}  // namespace bench_reports
