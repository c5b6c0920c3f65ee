// The floor the printout benchmarks are measured against: the same texts, lines and rectangles drawn with
// QPainter straight onto a QPdfWriter, without the print engine's recording, fonts at reference size or page count.
#pragma once

#include "platform/print/QtPrintDriver.h"
#include "platform/print/RvPage.h"
#include "reports/ReportSetup.h"
#include "support/PrinterToPdf.h"

#include <QFile>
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

// The resident memory a run adds at its peak: the kernel's peak mark is reset when the run starts, so the
// figure is the run's own (peak_MB, beside base_MB resident before it).
class PeakMemory {
public:
    PeakMemory() {
        baseKb_ = StatusKb("VmRSS:");
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly)) clear.write("5");
    }
    void Count(benchmark::State& state) const {
        state.counters["peak_MB"] = double(StatusKb("VmHWM:") - baseKb_) / 1024.0;
        state.counters["base_MB"] = double(baseKb_) / 1024.0;
    }

private:
    static qint64 StatusKb(const char* field) {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly)) return 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith(field)) return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
        return 0;
    }

    qint64 baseKb_ = 0;
};

}  // namespace bench_reports
