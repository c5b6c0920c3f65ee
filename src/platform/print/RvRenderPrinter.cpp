// Printing recorded pages through the print driver in use: each page laid out from the job's settings on the
// chosen printer and played back at the printer's resolution.
#include "platform/print/RvRenderPrinter.h"

#include "platform/print/RvPrinterDevice.h"
#include "platform/printcatalog/PrintDriver.h"

#include <QRegularExpression>
#include <algorithm>

namespace prn {

// Each comma-separated item is read as an optional first number, an optional dash and an optional
// last number. With 5 pages, "3,1-4" gives 3, 1, 2, 4, because the second 3 is dropped as a
// repeat; with Odd, "1-5" gives 1, 3, 5.
QList<int> SelectPages(const QString& selection, int pageCount, PagesToPrint which) {
    QList<int> pages;
    // Every page passes this one check, so out-of-range pages, repeats and pages of the wrong
    // parity are dropped wherever they come from.
    const auto add = [&pages, pageCount, which](int page) {
        if (page < 1 || page > pageCount || pages.contains(page)) return;
        if (which == PagesToPrint::Odd && page % 2 == 0) return;
        if (which == PagesToPrint::Even && page % 2 == 1) return;
        pages.append(page);
    };
    // A blank selection still goes through add, so the odd or even choice applies; a page count of
    // 0 gives an empty list.
    if (selection.trimmed().isEmpty()) {
        for (int page = 1; page <= pageCount; ++page) add(page);
        return pages;
    }
    // Built once for all calls; it takes blanks around the numbers and the dash.
    static const QRegularExpression part(QStringLiteral("^\\s*(\\d*)\\s*(-?)\\s*(\\d*)\\s*$"));
    for (const QString& item : selection.split(QLatin1Char(','))) {
        const QRegularExpressionMatch match = part.match(item);
        // Words, items such as "1-2-3", and an item holding only a dash or only blanks are
        // skipped.
        if (!match.hasMatch() || (match.captured(1).isEmpty() && match.captured(3).isEmpty())) continue;
        // Numbers too long to be pages read as past the end.
        const auto number = [pageCount](const QString& digits, int missing) {
            // A missing first number means page 1 and a missing last number means the last page;
            // digits that toInt cannot hold become pageCount + 1, which add rejects and which
            // leaves a range starting there empty.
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
        // The end is held to the page count, so "5-" with 8 pages gives 5 to 8, and a reversed
        // range such as "7-3" gives nothing.
        const int last = std::min(number(match.captured(3), pageCount), pageCount);
        // A range from 0 starts at page 1.
        for (int page = std::max(first, 1); page <= last; ++page) add(page);
    }
    return pages;
}

}  // namespace prn

// With pages {1, 2} and 2 copies the collated order is 1, 2, 1, 2 and the uncollated order is 1,
// 1, 2, 2; a copy count below 1 counts as 1.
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

TRvRenderPrinter::TRvRenderPrinter() = default;

// A document still open from Take is dropped rather than handed to the print system.
TRvRenderPrinter::~TRvRenderPrinter() {
    if (job_) job_->Abort();
}

namespace {

// The job's settings on the printer chosen now.
prn::DeviceMode OnChosenPrinter(prn::DeviceMode mode) {
    // Only the printer name changes; every other setting of the job's mode is kept.
    mode.PrinterName = prn::CurrentRvPrinter().DeviceName();
    return mode;
}

}  // namespace

QString TRvRenderPrinter::PrintPage(prn::PrintJob& job, const prn::DeviceMode& mode, const prn::RvPage& page,
                                    int number) const {
    // Called before each page starts, once for each copy, with the page's number in the job.
    if (OnPrintPage) OnPrintPage(number);
    const QString reason = job.StartPage(mode);
    // A refused page returns before any painting, and EndPage is not called.
    if (!reason.isEmpty()) return reason;
    // Played back at the horizontal resolution measured for the page just started.
    prn::PaintRvPage(job.Painter(), page, job.Metrics().PixelsPerInchX);
    job.EndPage();
    return {};
}

QString TRvRenderPrinter::Render(const prn::RvPageStore& pages) const {
    // The order holds only page numbers from 1 to the store's size, so the index page - 1 below
    // stays in range.
    const QList<int> order = PrintOrder(pages.pages.size());
    // An empty order returns no reason and opens no document; PrintPages checks this case itself
    // so that it can raise.
    if (order.isEmpty()) return {};
    const prn::DeviceMode mode = OnChosenPrinter(pages.mode);
    QString reason;
    // An empty output file name opens a print job, not a file.
    std::unique_ptr<prn::PrintJob> job = prn::CurrentPrintDriver().StartDocument(mode, pages.title, {}, reason);
    if (!job) return reason;
    for (int page : order) {
        reason = PrintPage(*job, mode, pages.pages[page - 1], page);
        if (!reason.isEmpty()) {
            // A page that fails drops the whole document, so no partly printed job reaches the
            // print system.
            job->Abort();
            return reason;
        }
    }
    // The print system's answer on handing over the document becomes the result.
    return job->EndDocument();
}

bool TRvRenderPrinter::StartTaking(std::optional<int> pageCount) {
    // State is reset first so that a refusal leaves Taking() false and no order left from an
    // earlier run.
    taking_ = false;
    order_.reset();
    next_ = 0;
    // Collated copies print the whole job again.
    if (Collate && Copies > 1) return false;
    if (!Selection.trimmed().isEmpty()) {
        // A typed selection cannot be ordered without the page count, so taking is refused.
        if (!pageCount) return false;
        order_ = PrintOrder(*pageCount);
        // Pages are made in rising order, so taking works only when the order never goes back:
        // "3,1" gives 3, 1 and is refused, while uncollated copies 1, 1, 2, 2 are kept. Without a
        // selection, order_ stays empty.
        if (!std::is_sorted(order_->begin(), order_->end())) return false;
    }
    taking_ = true;
    return true;
}

int TRvRenderPrinter::CopiesOf(int number) {
    if (!order_) {
        // Without an order, parity decides: for Even, an even page gives false == false, so it is
        // chosen.
        const bool odd = number % 2 == 1;
        const bool chosen = PrintWhat == prn::PagesToPrint::All || (PrintWhat == prn::PagesToPrint::Odd) == odd;
        return chosen ? std::max(1, Copies) : 0;
    }
    int copies = 0;
    // Counts the run of entries equal to this page and moves next_ past it; a page absent from the
    // order gives 0 and leaves next_ where it is.
    for (; next_ < order_->size() && order_->at(next_) == number; ++next_) ++copies;
    return copies;
}

QString TRvRenderPrinter::Take(const prn::RvPage& page, int number, const prn::DeviceMode& mode, const QString& title) {
    const int copies = CopiesOf(number);
    // A page that is not chosen opens no document, so a run that chooses no page leaves job_ empty
    // for FinishTaking to report.
    if (copies == 0) return {};
    QString reason;
    if (!job_) {
        // The mode of the first page printed is kept for every later page of the document.
        jobMode_ = OnChosenPrinter(mode);
        job_ = prn::CurrentPrintDriver().StartDocument(jobMode_, title, {}, reason);
        if (!job_) return reason;
    }
    for (int copy = 0; copy < copies; ++copy) {
        reason = PrintPage(*job_, jobMode_, page, number);
        if (!reason.isEmpty()) {
            // job_ is cleared before the abort, so the destructor and FinishTaking no longer see
            // the dropped document.
            std::exchange(job_, nullptr)->Abort();
            return reason;
        }
    }
    return {};
}

QString TRvRenderPrinter::FinishTaking() {
    taking_ = false;
    // No document means no page was chosen.
    if (!job_) return prn::NoPageChosenText();
    return std::exchange(job_, nullptr)->EndDocument();
}
