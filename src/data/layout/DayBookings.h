// TDayBookings (the time slots of one date) and TDayListBookings (the dates of one resource).
#pragma once

#include "data/layout/CellSlots.h"
#include "data/layout/TextMeasurer.h"

#include <memory>
#include <vector>

class TDayBookings {
public:
    explicit TDayBookings(int slotCount = 0) { cells_.Resize(slotCount); }

    int GetCount() const { return cells_.Count(); }
    // Nil for an empty slot.
    TBookingCell* GetCell(int index) const { return cells_.Get(index); }
    void SetCell(int index, std::unique_ptr<TBookingCell> cell) {
        wrappedBy_.clear();
        cells_.Set(index, std::move(cell));
    }
    // Flows each booking's description over its continuation slots, one line a slot, cut to Width. Wrapped
    // again with the same width and a measurer of the same key, with no cell set since, the texts stand as they are.
    void WrapCellTexts(data::TextMeasurer& canvas, int width);
    void Clear() {
        wrappedBy_.clear();
        cells_.Clear();
    }

    data::CellSlots& Slots() {
        wrappedBy_.clear();
        return cells_;
    }

private:
    data::CellSlots cells_;
    // The measurer's key and the width of the last wrap; empty when none stands.
    QString wrappedBy_;
    int wrappedWidth_ = 0;
};

class TDayListBookings {
public:
    TDayListBookings() = default;
    // dayCount days of slotCount empty slots each.
    TDayListBookings(int dayCount, int slotCount);

    int GetCount() const { return static_cast<int>(days_.size()); }
    TDayBookings* GetDay(int index) const;
    // Removes and frees the day; later days move down one place.
    void Delete(int index);
    void Clear() { days_.clear(); }

private:
    std::vector<std::unique_ptr<TDayBookings>> days_;
};
