// Occurrences, search pages and the page list of the text search, and the steps from one occurrence to the next.
#include "reportengine/viewer/ppTextSearchPage.h"

#include "reportengine/core/ppTypes.h"

#include <algorithm>

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

// The system window colour; SetPriorBackgroundColor stores it as kWhite, and every other value as
// given.
constexpr TColor kWindowColour = TColor(0x80000005u);
constexpr TColor kWhite = 0x00FFFFFF;

// The key is the top text followed by the left text, so comparing keys orders by top first and
// then by left. For example, top 1200 and left 300 give "00001200" followed by "00000300".
QString ReadingOrderKey(const TppTextSearchOccurrence& occurrence) {
    return reportengine::PositionToText(occurrence.SortTop) + reportengine::PositionToText(occurrence.SortLeft);
}

// A freeing that the owner did not start is stopped, so the owner's list keeps a whole object.
[[noreturn]] void RefuseFreeing(TppCommunicator* communicator, const QString& message) {
    // The destroying state is dropped before the exception unwinds the freeing, so the item is no
    // longer marked as being destroyed.
    communicator->ExcludeState(reportengine::csDestroying);
    throw ESearchError(message);
}

}  // namespace

template <class Item>
void reportengine::OwnedCommunicators<Item>::Forget(TppCommunicator& owner, TppCommunicator* communicator,
                                                    int operation, const QString& refusal) {
    // Only destroying notifications concern the list; every other operation leaves it alone.
    if (operation != kNotifyDestroying) return;
    const auto found = std::find(items.begin(), items.end(), communicator);
    // A linked communicator that is not one of the items is ignored.
    if (found == items.end()) return;
    // Only Clear sets clearing_, so a freeing during Clear is the owner's own and is accepted; any
    // other freeing of an item is refused.
    if (!clearing_) {
        // The item stays in the list, so it is linked to the owner again before the refusal.
        owner.LinkNotify(communicator);
        RefuseFreeing(communicator, refusal);
    }
    items.erase(found);
}

// Forget is defined in this file, so the two item types used here are instantiated explicitly.
template class reportengine::OwnedCommunicators<TppTextSearchOccurrence>;
template class reportengine::OwnedCommunicators<TppTextSearchPage>;

QString reportengine::PositionToText(int position) {
    // Positions shorter than eight digits are padded on the left, and longer ones keep their last
    // eight digits. For example, 1234 gives "00001234", and 123456789 gives "123456789" and then
    // "23456789".
    return QString::number(position).rightJustified(8, u'0').right(8);
}

// ---- occurrence

const EngineClass& TppTextSearchOccurrence::StaticClass() {
    static const EngineClass info(QStringLiteral("TppTextSearchOccurrence"), &TppCommunicator::StaticClass());
    return info;
}

TppTextSearchOccurrence::TppTextSearchOccurrence(EngineComponent* owner) : TppCommunicator(owner) {}

void TppTextSearchOccurrence::SetPriorBackgroundColor(TColor value) {
    priorBackgroundColor_ = value == kWindowColour ? kWhite : value;
}

// ---- search page

const EngineClass& TppTextSearchPage::StaticClass() {
    static const EngineClass info(QStringLiteral("TppTextSearchPage"), &TppCommunicator::StaticClass());
    return info;
}

TppTextSearchPage::TppTextSearchPage(EngineComponent* owner) : TppCommunicator(owner) {}

TppTextSearchPage::~TppTextSearchPage() = default;

// The owner hears of the freeing first: it may refuse it while everything is still in place.
void TppTextSearchPage::Dismantle() {
    TppCommunicator::Dismantle();
    // Only after the base has run are the occurrences freed, through Clear, which accepts their
    // freeing notifications.
    Clear();
}

void TppTextSearchPage::Add(TppTextSearchOccurrence* occurrence) { occurrences_.Add(*this, occurrence); }

TppTextSearchOccurrence* TppTextSearchPage::GetDrawCommandForIndex(int index) const {
    // Unlike Pages, an index out of range raises an error instead of answering null.
    if (index < 0 || index >= Count())
        throw ESearchError(QStringLiteral(
            "TppTextSearchPage.GetDrawCommandForIndex: Must reference an index in range of DrawCommmandCount"));
    return occurrences_.items[size_t(index)];
}

void TppTextSearchPage::Sort() {
    // The stable sort keeps occurrences with equal top and left in the order they were added.
    std::stable_sort(occurrences_.items.begin(), occurrences_.items.end(),
                     [](const TppTextSearchOccurrence* a, const TppTextSearchOccurrence* b) {
                         return ReadingOrderKey(*a) < ReadingOrderKey(*b);
                     });
}

void TppTextSearchPage::Clear() { occurrences_.Clear(); }

void TppTextSearchPage::Notify(TppCommunicator* communicator, int operation) {
    TppCommunicator::Notify(communicator, operation);
    // The base handles the notification first; then the list drops the freed occurrence or refuses
    // the freeing.
    occurrences_.Forget(*this, communicator, operation,
                        QStringLiteral("TppTextSearchPage.Notify: Cannot free draw command info from page."));
}

// ---- page list

const EngineClass& TppTextSearchPageList::StaticClass() {
    static const EngineClass info(QStringLiteral("TppTextSearchPageList"), &TppCommunicator::StaticClass());
    return info;
}

TppTextSearchPageList::TppTextSearchPageList(EngineComponent* owner) : TppCommunicator(owner) {}

TppTextSearchPageList::~TppTextSearchPageList() = default;

// The owner hears of the freeing first: it may refuse it while everything is still in place.
void TppTextSearchPageList::Dismantle() {
    TppCommunicator::Dismantle();
    Clear();
}

void TppTextSearchPageList::Add(TppTextSearchPage* page) { pages_.Add(*this, page); }

TppTextSearchPage* TppTextSearchPageList::Pages(int index) const {
    // CurrentPage relies on this: a current index of -1 answers null.
    return index >= 0 && index < Count() ? pages_.items[size_t(index)] : nullptr;
}

bool TppTextSearchPageList::FirstOccurrence() {
    // On an empty list the indices stay as they were.
    if (pages_.items.empty()) return false;
    currentPageIndex_ = 0;
    occurrenceIndex_ = 0;
    // The indices are set even when the first page has no occurrence; the call then answers false.
    return CurrentPage()->Count() > 0;
}

TppTextSearchPage* TppTextSearchPageList::LastTextSearchPage() const {
    if (pages_.items.empty())
        throw ESearchError(
            QStringLiteral("TppTextSearchPageList.LastTextSearchPage: Current page search object list is empty."));
    return pages_.items.back();
}

bool TppTextSearchPageList::LastOccurrence() {
    TppTextSearchPage* last = LastTextSearchPage();
    currentPageIndex_ = Count() - 1;
    // An empty last page gives -1, which answers false.
    occurrenceIndex_ = last->Count() - 1;
    return occurrenceIndex_ >= 0;
}

bool TppTextSearchPageList::NextOccurrence() {
    TppTextSearchPage* page = CurrentPage();
    if (!page) return false;
    if (occurrenceIndex_ + 1 < page->Count()) {
        ++occurrenceIndex_;
        return true;
    }
    // At the end of the last page nothing moves.
    if (currentPageIndex_ + 1 >= Count()) return false;
    ++currentPageIndex_;
    occurrenceIndex_ = 0;
    // Stepping onto an empty page still moves there. Example: with pages of 2 and 3 occurrences, a
    // step from (0,1) arrives at (1,0) and answers true.
    return CurrentPage()->Count() > 0;
}

bool TppTextSearchPageList::PriorOccurrence() {
    if (!CurrentPage()) return false;
    if (occurrenceIndex_ > 0) {
        --occurrenceIndex_;
        return true;
    }
    if (currentPageIndex_ <= 0) return false;
    --currentPageIndex_;
    // The step lands on the prior page's last occurrence; an empty page gives -1 and answers
    // false.
    occurrenceIndex_ = CurrentPage()->Count() - 1;
    return occurrenceIndex_ >= 0;
}

TppTextSearchOccurrence* TppTextSearchPageList::CurrentOccurrence() const {
    TppTextSearchPage* page = CurrentPage();
    if (!page || page->Count() == 0) return nullptr;
    // An occurrence index out of range, such as -1 after a page change, falls back to the page's
    // first occurrence.
    const int index = occurrenceIndex_ >= 0 && occurrenceIndex_ < page->Count() ? occurrenceIndex_ : 0;
    return page->GetDrawCommandForIndex(index);
}

void TppTextSearchPageList::GotoPage(int pageNo) {
    FindPageIndex(pageNo);
    // FindPageIndex changes the current page only when it finds a match; the index is -1 only when
    // there is no current page at all.
    occurrenceIndex_ = CurrentPage() ? 0 : -1;
}

int TppTextSearchPageList::ResetSearchIndex(int overallIndex) {
    // Example: pages with 3, 2 and 4 occurrences and an overall index of 4. Page 0 covers 0 to 2,
    // so before becomes 3; 4 < 5 picks page 1 with occurrence 1, and the call returns 1.
    if (overallIndex >= 0 && overallIndex < TotalCount()) {
        int before = 0;
        for (int i = 0; i < Count(); ++i) {
            const int count = pages_.items[size_t(i)]->Count();
            if (overallIndex < before + count) {
                currentPageIndex_ = i;
                occurrenceIndex_ = overallIndex - before;
                return occurrenceIndex_;
            }
            before += count;
        }
    }
    // A negative index, an index past the total, or an empty list all end here.
    throw ESearchError(
        QStringLiteral("TppTextSearchPageList.ResetSearchIndex: Cannot find the search index in the page range: %1")
            .arg(overallIndex));
}

int TppTextSearchPageList::FindPageIndex(int pageNo) {
    for (int i = 0; i < Count(); ++i) {
        // If two search pages share a number, the first one wins.
        if (pages_.items[size_t(i)]->PageNo == pageNo) {
            currentPageIndex_ = i;
            return i;
        }
    }
    return -1;
}

int TppTextSearchPageList::CurrentPageNo() const { return CurrentPage() ? CurrentPage()->PageNo : -1; }

int TppTextSearchPageList::TotalCount() const {
    int total = 0;
    for (const TppTextSearchPage* page : pages_.items) total += page->Count();
    return total;
}

void TppTextSearchPageList::Clear() {
    pages_.Clear();
    // With both indices at -1, CurrentPage answers null and the steps answer false until
    // FirstOccurrence or LastOccurrence runs.
    currentPageIndex_ = -1;
    occurrenceIndex_ = -1;
}

void TppTextSearchPageList::Notify(TppCommunicator* communicator, int operation) {
    TppCommunicator::Notify(communicator, operation);
    pages_.Forget(*this, communicator, operation,
                  QStringLiteral("TppTextSearchPageList.Notify: Cannot free a TextSearchPage embedded object"));
}
