// The text search's findings: one occurrence per match, the occurrences of one report page in reading order, and
// the list of pages with occurrences through which the search steps from match to match.
#pragma once

#include "platform/ui/Color.h"
#include "reportengine/core/ppComm.h"

#include <QString>
#include <vector>

namespace reportengine {

// The communicators a search page or the page list owns: freed with their owner, and by their owner only.
template <class Item>
class OwnedCommunicators {
public:
    std::vector<Item*> items;

    void Add(TppCommunicator& owner, Item* item) {
        if (!item) return;
        items.push_back(item);
        owner.LinkNotify(item);
    }
    void Clear() {
        clearing_ = true;
        while (!items.empty()) {
            Item* last = items.back();
            items.pop_back();
            last->Free();
        }
        clearing_ = false;
    }
    // From the owner's Notify: a freed item leaves the list; a freeing the owner did not start is stopped with
    // the refusal, so that the list keeps a whole object.
    void Forget(TppCommunicator& owner, TppCommunicator* communicator, int operation, const QString& refusal);

private:
    bool clearing_ = false;
};

}  // namespace reportengine

class TppTextSearchOccurrence : public TppCommunicator {
    REPORTENGINE_CLASS(TppTextSearchOccurrence)
public:
    explicit TppTextSearchOccurrence(reportengine::EngineComponent* owner = nullptr);

    // 1-based within its line for plain text, 0-based within the command for rich text.
    int MatchNo = 0;
    int DrawCommandIndex = -1;
    // Thousandths of a millimetre on the page; the page orders its occurrences by them.
    int SortLeft = 0;
    int SortTop = 0;
    // The match's position in the rich edit (rich text only).
    int CharStart = 0;
    // 1-based wrapped line for plain text, 0 for rich text.
    int LineNo = 1;

    // -1 while the match is not highlighted.
    TColor PriorBackgroundColor() const { return priorBackgroundColor_; }
    // The window colour of the system is kept as plain white.
    void SetPriorBackgroundColor(TColor value);
    TColor PriorTextColor = -1;

protected:
    ~TppTextSearchOccurrence() override = default;

private:
    TColor priorBackgroundColor_ = -1;
};

class TppTextSearchPage : public TppCommunicator {
    REPORTENGINE_CLASS(TppTextSearchPage)
public:
    explicit TppTextSearchPage(reportengine::EngineComponent* owner = nullptr);

    // Takes the occurrence over.
    void Add(TppTextSearchOccurrence* occurrence);
    int Count() const { return int(occurrences_.items.size()); }
    TppTextSearchOccurrence* GetDrawCommandForIndex(int index) const;
    // Reading order: by sort top, then sort left.
    void Sort();
    void Clear();
    void Notify(TppCommunicator* communicator, int operation) override;

    // The report page's AbsolutePageNo.
    int PageNo = 0;

protected:
    ~TppTextSearchPage() override;
    void Dismantle() override;

private:
    reportengine::OwnedCommunicators<TppTextSearchOccurrence> occurrences_;
};

class TppTextSearchPageList : public TppCommunicator {
    REPORTENGINE_CLASS(TppTextSearchPageList)
public:
    explicit TppTextSearchPageList(reportengine::EngineComponent* owner = nullptr);

    // Takes the page over.
    void Add(TppTextSearchPage* page);
    int Count() const { return int(pages_.items.size()); }
    // None outside the list.
    TppTextSearchPage* Pages(int index) const;

    // Each answers whether there is an occurrence where it arrived.
    bool FirstOccurrence();
    bool LastOccurrence();
    bool NextOccurrence();
    bool PriorOccurrence();
    // The current page's occurrence at the occurrence index, else its first; none without a current page.
    TppTextSearchOccurrence* CurrentOccurrence() const;
    // The first search page of that report page becomes current at its first occurrence; without one the
    // current page goes back to its first occurrence.
    void GotoPage(int pageNo);
    TppTextSearchPage* LastTextSearchPage() const;
    // Makes the overall 0-based occurrence current; answers its index within its page.
    int ResetSearchIndex(int overallIndex);
    // -1 when no search page has that number; a found one becomes the current page.
    int FindPageIndex(int pageNo);
    TppTextSearchPage* CurrentPage() const { return Pages(currentPageIndex_); }
    int CurrentPageNo() const;
    int CurrentPageIndex() const { return currentPageIndex_; }
    int CurrentOccurrenceIndex() const { return occurrenceIndex_; }
    int TotalCount() const;
    void Clear();
    void Notify(TppCommunicator* communicator, int operation) override;

protected:
    ~TppTextSearchPageList() override;
    void Dismantle() override;

private:
    reportengine::OwnedCommunicators<TppTextSearchPage> pages_;
    int currentPageIndex_ = -1;
    int occurrenceIndex_ = -1;
};

namespace reportengine {

// A position as the last eight characters of its decimal text padded with zeros: the reading order compares
// these texts.
QString PositionToText(int position);

}  // namespace reportengine
