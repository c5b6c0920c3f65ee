// The outline as the pages share it: immutable entries, one for each node of the outline as it stood when a page
// was finished. A later snapshot shares every entry that did not change, so a page's outline costs what changed
// since the previous page, not the size of the tree.
#pragma once

#include "reportengine/core/ppTypes.h"

#include <QString>
#include <memory>
#include <vector>

struct TppOutlineEntry;
using TppOutlineEntryPtr = std::shared_ptr<const TppOutlineEntry>;

// A list of entries that is never changed: a copy with one entry replaced or appended shares all of the list but
// the path to that entry (a trie of 32-way nodes), so it costs the same for a list of ten or of ten thousand.
class TppOutlineEntryList {
public:
    int Count() const { return count_; }
    const TppOutlineEntryPtr& At(int index) const;
    TppOutlineEntryList Replaced(int index, TppOutlineEntryPtr entry) const;
    TppOutlineEntryList Appended(TppOutlineEntryPtr entry) const;
    // Calls step with each entry in order.
    template <class Step>
    void ForEach(const Step& step) const {
        if (root_) ForEachIn(*root_, shift_, step);
    }

private:
    struct Node {
        std::vector<std::shared_ptr<const Node>> branches;
        std::vector<TppOutlineEntryPtr> entries;
    };
    static std::shared_ptr<const Node> WithReplaced(const Node& node, int shift, int index, TppOutlineEntryPtr entry);
    static std::shared_ptr<const Node> WithAppended(const Node* node, int shift, int index, TppOutlineEntryPtr entry);
    template <class Step>
    static void ForEachIn(const Node& node, int shift, const Step& step) {
        if (shift == 0)
            for (const TppOutlineEntryPtr& entry : node.entries) step(*entry);
        else
            for (const std::shared_ptr<const Node>& branch : node.branches) ForEachIn(*branch, shift - kBits, step);
    }

    static constexpr int kBits = 5;
    static constexpr int kWidth = 1 << kBits;
    static size_t Slot(int index, int shift) { return static_cast<size_t>((index >> shift) & (kWidth - 1)); }

    std::shared_ptr<const Node> root_;
    int count_ = 0;
    // The bits of an index below the root's level: 0 while the root holds the entries.
    int shift_ = 0;
};

// A node of the outline as it stood, inactive nodes included: the copy rules apply when a page's tree is made.
struct TppOutlineEntry {
    QString Caption;
    TppOutlineNodeType NodeType = ntOther;
    int PageReference = 0;
    bool Active = true;
    TppOutlineEntryList Children;
};
