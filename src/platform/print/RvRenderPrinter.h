// TRvRenderPrinter: recorded pages printed on the engine's printer, with copies, collation and a page selection.
#pragma once

#include "platform/print/RvPage.h"

#include <QList>
#include <QString>
#include <functional>

namespace prn {

enum class PagesToPrint { All, Odd, Even };

// The pages a selection such as "1,3,5-12" names among pages 1 to pageCount, in the order typed, each once, then
// only the odd or even ones. A blank selection names every page; "5-" runs to the last page; numbers beyond the
// job and words are passed over.
QList<int> SelectPages(const QString& selection, int pageCount, PagesToPrint which = PagesToPrint::All);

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
};
