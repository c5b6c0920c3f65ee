// Page requests: which pages are wanted and how requests merge.
#include "reportengine/core/ppDevice.h"

#include "reportengine/core/ppDB.h"

using reportengine::EngineClass;

namespace {

// Registers the page request class with the engine when statics are set up and unregisters it when
// they are torn down, so the class is known for the whole run.
struct PageRequestClassRegistration {
    PageRequestClassRegistration() { reportengine::RegisterClass(TppPageRequest::StaticClass()); }
    ~PageRequestClassRegistration() { reportengine::UnregisterClass(TppPageRequest::StaticClass()); }
};
const PageRequestClassRegistration pageRequestClassRegistration;

}  // namespace

const EngineClass& TppPageRequest::StaticClass() {
    // The class description is built once, on the first call. `info` is a function-local static,
    // so the reference kept in `cls` stays valid after the lambda returns.
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppPageRequest"), &reportengine::EnginePersistent::StaticClass());
        // None declares a default: each is written.
        using R = TppPageRequest;
        reportengine::ClassBuilder<R>(info)
            .Creatable()
            .Property(QStringLiteral("PageList"), &R::PageListObject, &R::SetPageListObject)
            .Property(QStringLiteral("PageRequested"), &R::PageRequested, &R::SetPageRequested)
            .EnumProperty(QStringLiteral("PageSetting"),
                          reportengine::EngineEnumType<TppPageSettingType>("TppPageSettingType"), &R::PageSetting,
                          &R::SetPageSetting)
            .EnumProperty(QStringLiteral("PageRange"),
                          reportengine::EngineEnumType<TppPageRangeType>("TppPageRangeType"), &R::PageRange,
                          &R::SetPageRange);
        return info;
    }();
    return cls;
}

// Copies the other list's lines into this request's own list object, so the two requests never
// share one list.
void TppPageRequest::Assign(reportengine::EnginePersistent* source) {
    auto* other = dynamic_cast<TppPageRequest*>(source);
    if (!other) return;
    pageList_->Lines().Assign(other->pageList_->Lines());
    pageRequested_ = other->pageRequested_;
    pageSetting_ = other->pageSetting_;
    pageRange_ = other->pageRange_;
}

// Restores the same values a new request starts with: all pages, any parity, page 1.
void TppPageRequest::Clear() {
    pageList_->Lines().Clear();
    pageRequested_ = 1;
    pageSetting_ = psAll;
    pageRange_ = prAll;
}

// Decides first by the setting and then filters by parity. Example: a single-page request for page
// 10 in a 7-page report moves `pageRequested_` to 7 when the last page passes, so page 7 is
// printed. This change to the member is why the method is not const.
bool TppPageRequest::IsRequested(const TppPageNumbers& page) {
    bool requested = false;
    switch (pageSetting_) {
        case psAll: requested = true; break;
        // The entry must match the text QString::number makes for the page, so page 12 is found by
        // the entry "12".
        case psPageList: requested = pageList_->Lines().IndexOf(QString::number(page.AbsolutePageNo)) >= 0; break;
        case psSinglePage:
            if (page.AbsolutePageCount < pageRequested_ && page.LastPage) pageRequested_ = page.AbsolutePageCount;
            else if (pageRequested_ < 1 && page.AbsolutePageNo == 1) pageRequested_ = 1;
            requested = page.AbsolutePageNo == pageRequested_;
            break;
        case psFirstPage: requested = page.FirstPage; break;
        case psLastPage: requested = page.LastPage; break;
        case psPageRange: requested = false; break;  // the print dialog turns ranges into page lists first
    }
    // Parity is taken from the absolute page number. With `prOddPages` and `psAll`, only pages 1,
    // 3, 5 and so on pass.
    const bool odd = page.AbsolutePageNo % 2 != 0;
    if (pageRange_ == prOddPages) return requested && odd;
    if (pageRange_ == prEvenPages) return requested && !odd;
    return requested;
}

// Answers by the setting alone. Each answer depends only on the page and the stored settings.
bool TppPageRequest::IsLastRequestedPage(const TppPageNumbers& page) const {
    switch (pageSetting_) {
        case psAll:
        case psLastPage: return page.LastPage;
        // The end is the page named by the list's last entry, not the highest page. With the list
        // "3", "7", "5", page 5 ends the request even though page 7 comes later.
        case psPageList:
            // An empty list answers -1 against -1, so every page ends it.
            return pageList_->Lines().IndexOf(QString::number(page.AbsolutePageNo)) == pageList_->Lines().Count() - 1;
        case psSinglePage: return page.AbsolutePageNo == pageRequested_;
        case psFirstPage: return page.FirstPage;
        // A range setting requests no pages in `IsRequested`, so no page ends it either.
        case psPageRange: return false;
    }
    return false;
}

// Example: single page 3 merged with single page 5 becomes the list "3", "5". A request already
// set to all pages stays so, because only the branches below change the setting.
void TppPageRequest::Merge(const TppPageRequest& other) {
    if (other.pageSetting_ != psSinglePage && other.pageSetting_ != psFirstPage) {
        pageSetting_ = psAll;
        return;
    }
    if ((pageSetting_ == psSinglePage && pageRequested_ != other.pageRequested_) ||
        (pageSetting_ == psFirstPage && other.pageRequested_ != 1)) {
        pageSetting_ = psPageList;
        pageList_->Lines().Add(QString::number(pageRequested_));
        pageList_->Lines().Add(QString::number(other.pageRequested_));
        return;
    }
    // An existing page list takes the further page only once, so merging page 5 twice leaves one
    // "5" entry.
    if (pageSetting_ == psPageList) {
        const QString page = QString::number(other.pageRequested_);
        if (pageList_->Lines().IndexOf(page) < 0) pageList_->Lines().Add(page);
    }
}
