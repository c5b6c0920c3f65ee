// Printing recorded pages through the print driver in use: each page laid out from the job's settings on the
// chosen printer and played back at the printer's resolution.
#include "platform/print/RvRenderPrinter.h"

#include "platform/print/RvPrinterDevice.h"
#include "platform/printcatalog/PrintDriver.h"

#include <QRegularExpression>

namespace prn {

QList<int> SelectPages(const QString& selection, int pageCount, PagesToPrint which) {
    QList<int> pages;
    const auto add = [&pages, pageCount, which](int page) {
        if (page < 1 || page > pageCount || pages.contains(page)) return;
        if (which == PagesToPrint::Odd && page % 2 == 0) return;
        if (which == PagesToPrint::Even && page % 2 == 1) return;
        pages.append(page);
    };
    if (selection.trimmed().isEmpty()) {
        for (int page = 1; page <= pageCount; ++page) add(page);
        return pages;
    }
    static const QRegularExpression part(QStringLiteral("^\\s*(\\d*)\\s*(-?)\\s*(\\d*)\\s*$"));
    for (const QString& item : selection.split(QLatin1Char(','))) {
        const QRegularExpressionMatch match = part.match(item);
        if (!match.hasMatch() || (match.captured(1).isEmpty() && match.captured(3).isEmpty())) continue;
        // Numbers too long to be pages read as past the end.
        const auto number = [pageCount](const QString& digits, int missing) {
            if (digits.isEmpty()) return missing;
            bool ok = false;
            const int value = digits.toInt(&ok);
            return ok ? value : pageCount + 1;
        };
        const int first = number(match.captured(1), 1);
        if (match.captured(2).isEmpty()) {
            add(first);
            continue;
        }
        const int last = std::min(number(match.captured(3), pageCount), pageCount);
        for (int page = std::max(first, 1); page <= last; ++page) add(page);
    }
    return pages;
}

}  // namespace prn

QList<int> TRvRenderPrinter::PrintOrder(int pageCount) const {
    const QList<int> pages = prn::SelectPages(Selection, pageCount, PrintWhat);
    QList<int> order;
    const int copies = std::max(1, Copies);
    if (Collate) {
        for (int copy = 0; copy < copies; ++copy) order += pages;
    } else {
        for (int page : pages)
            for (int copy = 0; copy < copies; ++copy) order.append(page);
    }
    return order;
}

QString TRvRenderPrinter::Render(const prn::RvPageStore& pages) const {
    const QList<int> order = PrintOrder(pages.pages.size());
    if (order.isEmpty()) return {};
    prn::DeviceMode mode = pages.mode;
    mode.PrinterName = prn::RvPrinter().DeviceName();
    QString reason;
    std::unique_ptr<prn::PrintJob> job = prn::CurrentPrintDriver().StartDocument(mode, pages.title, {}, reason);
    if (!job) return reason;
    for (int page : order) {
        if (OnPrintPage) OnPrintPage(page);
        reason = job->StartPage(mode);
        if (!reason.isEmpty()) {
            job->Abort();
            return reason;
        }
        prn::PaintRvPage(job->Painter(), pages.pages[page - 1], job->Metrics().PixelsPerInchX);
        job->EndPage();
    }
    return job->EndDocument();
}
