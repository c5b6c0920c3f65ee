// The floor the printout benchmarks are measured against: the same texts, lines and rectangles drawn with
// QPainter straight onto a QPdfWriter, without the print engine's recording, fonts at reference size or page count.
#pragma once

#include "platform/print/QtPrintDriver.h"
#include "platform/print/RvPage.h"
#include "reports/ReportSetup.h"
#include "support/PrinterToPdf.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace bench_reports {

using bench_support::CountPages;
using bench_support::PrinterToPdf;

// The banded layouts' benchmark setup: DejaVu Sans at 9 points, the title at 12, a "Page n of m" footer.
inline void UseBandedSetup(TReportSetup& setup) {
    setup.Font = setup.TitleFont = setup.HeaderFooter.HeaderFont = QStringLiteral("DejaVu Sans");
    setup.FontSize = setup.HeaderFooter.HeaderFontSize = 9;
    setup.TitleFontSize = 12;
    setup.HeaderFooter.PrintFooter = true;
    setup.HeaderFooter.Footer = QStringLiteral("Page &page of &pages");
}

// A floor's face at a size in device pixels.
inline QFont FloorFont(const QString& family, int pixels, bool bold = false) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// A floor's document: Letter pages at 600 dots an inch without margins, painted from the first page on in the
// body face; texts placed by their top, as the report places them, at the body face's ascent.
struct LetterPdf {
    LetterPdf(const QString& path, const QFont& body) : writer(path) {
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        painter.begin(&writer);
        painter.setFont(body);
        ascent = QFontMetricsF(body, &writer).ascent();
    }
    void TextAt(double x, double top, const QString& text) { painter.drawText(QPointF(x, top + ascent), text); }

    QPdfWriter writer;
    QPainter painter;
    double ascent = 0;
};

// Floors paint with freed heap kept as it is while a document prints, so both sides of a figure run on the same
// allocator settings.
[[nodiscard]] inline std::shared_ptr<void> HeapAsWhilePrinting() { return prn::KeepHeapWhilePrinting(); }

inline void PaintPagesOntoPdf(const prn::RvPageStore& store, const QString& path) {
    constexpr double dpi = 600;
    QPdfWriter writer(path);
    writer.setResolution(int(dpi));
    writer.setPageSize(QPageSize(QSizeF(store.pageWidth, store.pageHeight), QPageSize::Inch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    QFont font;
    for (int no = 0; no < store.pages.size(); ++no) {
        if (no > 0) writer.newPage();
        for (const prn::RvOp& op : store.pages[no].ops) {
            switch (op.kind) {
                case prn::RvOpKind::Text:
                    font.setFamily(op.font.name);
                    font.setPixelSize(int(op.font.size * dpi / 72));
                    font.setBold(op.font.bold);
                    painter.setFont(font);
                    painter.drawText(QPointF(op.x1 * dpi, op.y1 * dpi), op.text);
                    break;
                case prn::RvOpKind::Line:
                    painter.drawLine(QPointF(op.x1 * dpi, op.y1 * dpi), QPointF(op.x2 * dpi, op.y2 * dpi));
                    break;
                case prn::RvOpKind::Rect:
                    painter.fillRect(QRectF(QPointF(op.x1 * dpi, op.y1 * dpi), QPointF(op.x2 * dpi, op.y2 * dpi)),
                                     Qt::lightGray);
                    break;
            }
        }
    }
}

// Times painting pages that were recorded once.
inline void PaintFloor(benchmark::State& state, const prn::RvPageStore& store) {
    bench_support::OutputFolder output;
    const auto heap = HeapAsWhilePrinting();
    for (auto _ : state) PaintPagesOntoPdf(store, output.filePath(QStringLiteral("floor.pdf")));
    CountPages(state, int(store.pages.size()));
}

}  // namespace bench_reports
