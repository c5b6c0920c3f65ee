// TRvRenderPrinter: recorded pages printed on the engine's printer, with copies, collation and a page selection.
#pragma once

#include "platform/print/RvPage.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace prn {

enum class PagesToPrint { All, Odd, Even };

// The pages a selection such as "1,3,5-12" names among pages 1 to pageCount, in the order typed, each once, then
// only the odd or even ones. A blank selection names every page; "5-" runs to the last page; numbers beyond the
// job and words are passed over.
QList<int> SelectPages(const QString& selection, int pageCount, PagesToPrint which = PagesToPrint::All);

class PrintJob;

}  // namespace prn

class TRvRenderPrinter {
public:
    int Copies = 1;
    bool Collate = false;
    QString Selection;
    prn::PagesToPrint PrintWhat = prn::PagesToPrint::All;
    // Told each page as it goes to the printer (1-based page of the job).
    std::function<void(int page)> OnPrintPage;

    // The pages in the order they are printed: collated copies repeat the whole selection, uncollated ones
    // repeat each page.
    QList<int> PrintOrder(int pageCount) const;
    // Prints on the engine's current printer; the print system's reason when it refuses, else empty.
    QString Render(const prn::RvPageStore& pages) const;

    // Printing a job's pages as they are made, so that the job need not keep them. StartTaking tells whether the
    // order they print in is the order they are made (the job's page count is needed for a typed selection);
    // Take prints a page as often as that order names it, opening the document at the first page printed;
    // FinishTaking ends the document, an error when no page was chosen. Take and FinishTaking answer the print
    // system's reason when it refuses, else empty; a document not finished is dropped.
    bool StartTaking(std::optional<int> pageCount);
    bool Taking() const { return taking_; }
    QString Take(const prn::RvPage& page, int number, const prn::DeviceMode& mode, const QString& title);
    QString FinishTaking();

    TRvRenderPrinter();
    ~TRvRenderPrinter();
    TRvRenderPrinter(const TRvRenderPrinter&) = delete;
    TRvRenderPrinter& operator=(const TRvRenderPrinter&) = delete;

private:
    // Copies of a page in the order, in a row.
    int CopiesOf(int number);
    QString PrintPage(prn::PrintJob& job, const prn::DeviceMode& mode, const prn::RvPage& page, int number) const;

    bool taking_ = false;
    // The order when the page count is known, walked as pages come; without it every page the choice of odd or even
    // pages keeps.
    std::optional<QList<int>> order_;
    qsizetype next_ = 0;
    prn::DeviceMode jobMode_;
    std::unique_ptr<prn::PrintJob> job_;
};
