// The shared outline entries' list: lookup, and the copies with an entry replaced or appended.
#include "reportengine/core/ppOutlineEntries.h"

// Walks down one level per kBits of shift, taking the slot the index's bits name at each level:
// with shift_ 5, index 1000 goes through branch 31 (1000 >> 5) to entry 8 (1000 & 31). The index
// must be below Count().
const TppOutlineEntryPtr& TppOutlineEntryList::At(int index) const {
    const Node* node = root_.get();
    for (int shift = shift_; shift > 0; shift -= kBits) node = node->branches[Slot(index, shift)].get();
    return node->entries[Slot(index, 0)];
}

std::shared_ptr<const TppOutlineEntryList::Node> TppOutlineEntryList::WithReplaced(const Node& node, int shift,
                                                                                   int index,
                                                                                   TppOutlineEntryPtr entry) {
    // Only the path to the index is copied; the copies' vectors hold the same pointers, so
    // everything else stays shared with the source.
    auto copy = std::make_shared<Node>(node);
    if (shift == 0) copy->entries[Slot(index, 0)] = std::move(entry);
    else {
        std::shared_ptr<const Node>& branch = copy->branches[Slot(index, shift)];
        branch = WithReplaced(*branch, shift - kBits, index, std::move(entry));
    }
    return copy;
}

std::shared_ptr<const TppOutlineEntryList::Node> TppOutlineEntryList::WithAppended(const Node* node, int shift,
                                                                                   int index,
                                                                                   TppOutlineEntryPtr entry) {
    auto copy = node ? std::make_shared<Node>(*node) : std::make_shared<Node>();
    if (shift == 0) {
        copy->entries.push_back(std::move(entry));
        return copy;
    }
    // The index is the list's count, so the slot is the last branch or one past it: index 32 at
    // shift 5 gives slot 1 beside the single branch 0.
    const size_t slot = Slot(index, shift);
    if (slot < copy->branches.size())
        copy->branches[slot] = WithAppended(copy->branches[slot].get(), shift - kBits, index, std::move(entry));
    else copy->branches.push_back(WithAppended(nullptr, shift - kBits, index, std::move(entry)));
    return copy;
}

TppOutlineEntryList TppOutlineEntryList::Replaced(int index, TppOutlineEntryPtr entry) const {
    // The source list keeps its own root and is left as it was.
    TppOutlineEntryList list = *this;
    list.root_ = WithReplaced(*root_, shift_, index, std::move(entry));
    return list;
}

TppOutlineEntryList TppOutlineEntryList::Appended(TppOutlineEntryPtr entry) const {
    TppOutlineEntryList list = *this;
    // A full root goes one level down, below a new root.
    if (count_ > 0 && count_ == kWidth << shift_) {
        // A root holds kWidth << shift_ entries, 32 at shift 0, so the 33rd append makes the old
        // root branch 0 of a new root at shift 5.
        auto root = std::make_shared<Node>();
        root->branches.push_back(root_);
        list.root_ = std::move(root);
        list.shift_ += kBits;
    }
    list.root_ = WithAppended(list.root_.get(), list.shift_, count_, std::move(entry));
    ++list.count_;
    return list;
}
