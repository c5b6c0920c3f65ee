// TppPrintQueue: the components that took space in a band's or region's generation pass, drawn in z-order.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

class TppComponent;

// A pass fills it for every record, mostly in z-order already: a sorted vector that keeps its room from pass to
// pass, where a tree would allocate every entry.
class TppPrintQueue {
public:
    using Entry = std::pair<int, TppComponent*>;

    // Queues the component at its z-order, in place of one queued there before.
    void Set(int zOrder, TppComponent* component) {
        if (entries_.empty() || entries_.back().first < zOrder) {
            entries_.emplace_back(zOrder, component);
            return;
        }
        const auto at = std::lower_bound(entries_.begin(), entries_.end(), zOrder,
                                         [](const Entry& entry, int z) { return entry.first < z; });
        if (at != entries_.end() && at->first == zOrder) at->second = component;
        else entries_.emplace(at, zOrder, component);
    }
    void clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};
