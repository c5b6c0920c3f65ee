// TResourceDateBookings: one period statement (or its rows read ahead), then each row laid over its resource's date
// cells or lanes.
#include "data/bookings/ResourceDateBookings.h"

#include "data/bookings/PeriodReadAhead.h"
#include "data/bookings/StagedRowOwners.h"
#include "data/layout/DateLayout.h"
#include "data/layout/ListIndex.h"
#include "platform/db/ADOConnection.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>

QString TResourceDateBookings::DateCaption(TDateTime date) { return FormatDateTime(QStringLiteral("mmm dd"), date); }

// The asked key joins the resources with the mode and the date parts of both ends, so two calls
// differing only in time of day ask the same load. When Keeps answers true the call returns true
// at once and leaves Mode, Resources, the captions and the date lists of the last load untouched.
bool TResourceDateBookings::LoadBookings(const TResourceList& resources, data::DateListMode mode, TDateTime firstDate,
                                         TDateTime lastDate) {
    data::KeptLoad asked(resources, {double(static_cast<int>(mode)), DateOf(firstDate), DateOf(lastDate)});
    bool begun = false;
    // Run on a fresh load, or from the catch when the failure came before it, so a failed load
    // still shows the asked mode, resources and dates.
    const auto begin = [&] {
        begun = true;
        Mode = mode;
        // Clear also drops kept_, so a load that fails from here on cannot be kept by a later
        // identical request.
        Clear();
        for (int i = 0; i < resources.GetCount(); ++i) Resources.AddItem(*resources.GetItem(i));
        FirstDate = DateOf(firstDate);
        LastDate = DateOf(lastDate);
    };
    bool loaded = true;
    try {
        // The staged rows of an instance that is gone are taken out first: a view shows none of them.
        if (Query.Connection()) data::RemoveOrphanedStagedRows(*Query.Connection());
        // One read of the file for the mark and the rows.
        std::optional<sql::ReadTogether> together;
        if (data::KeptLoad::Keeps(kept_, asked, Query.Connection(), together)) return true;
        begin();
        if (!Query.Connection()) DatabaseError(QStringLiteral("Missing Connection or ConnectionString"));
        data::PeriodRows rows(*Query.Connection(), ahead_, asked.Mark(), Resources, FirstDate, LastDate);
        // Days are counted inclusively: FirstDate 1 Mar and LastDate 3 Mar give 3 captions and 3
        // cells per resource; a LastDate before FirstDate gives 0 through max.
        const int dayCount = std::max(0, data::DayNumber(LastDate) - data::DayNumber(FirstDate) + 1);
        for (int i = 0; i < dayCount; ++i) DateCaptions.Add(DateCaption(FirstDate + i));
        // One list per resource in the copied order, so dates_[resource] lines up with the
        // resource index the placing callback receives.
        for (int i = 0; i < Resources.GetCount(); ++i) {
            dates_.push_back(std::make_unique<TDateListBookings>(Mode));
            dates_.back()->SetCount(dayCount);
        }
        HasOverlaps = rows.Place(Resources, [&](int resource, const data::BookingRow& row) {
            const data::DateSpan span = data::DateSpanOf(row, FirstDate, LastDate);
            // MonthCells uses the month placement; every other mode uses the date placement.
            if (Mode == data::DateListMode::MonthCells) data::PlaceMonthBooking(*dates_[resource], span, row);
            else data::PlaceDateBooking(*dates_[resource], span, row);
        });
        // Set only once the whole layout is built, so a throw part-way leaves no kept key.
        kept_ = std::move(asked);
    } catch (const std::exception&) {
        if (!begun) begin();
        loaded = false;
    }
    ResourceCount = static_cast<int>(dates_.size());
    return loaded;
}

bool TResourceDateBookings::ReadAhead(const TResourceList& resources, TDateTime firstDate, TDateTime lastDate) {
    // Dates are cut to their date parts as the load does, so the rows read ahead match what that
    // load asks for.
    return Query.Connection() && ahead_.Read(*Query.Connection(), resources, DateOf(firstDate), DateOf(lastDate));
}

TDateListBookings* TResourceDateBookings::GetResourceDates(int index) const {
    data::CheckListIndex(index, static_cast<int>(dates_.size()));
    return dates_[static_cast<size_t>(index)].get();
}

void TResourceDateBookings::Clear() {
    kept_.reset();
    dates_.clear();
    Resources.Clear();
    DateCaptions.Clear();
    HasOverlaps = false;
}
