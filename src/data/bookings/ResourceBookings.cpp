// TResourceBookings: one period statement (or its rows read ahead), then each row laid over the time slots of its
// resource's days.
#include "data/bookings/ResourceBookings.h"

#include "data/bookings/BookingLoadError.h"
#include "data/bookings/PeriodReadAhead.h"
#include "data/bookings/StagedRowOwners.h"
#include "data/layout/BookingTimeText.h"
#include "data/layout/ListIndex.h"
#include "data/layout/TimeSlotLayout.h"
#include "platform/db/ADOConnection.h"
#include "platform/rtl/Exceptions.h"

namespace {

// The resources as a load binds them: by name.
void CopySorted(const TResourceList& resources, TResourceList& sorted) {
    // Clears first, so the copy holds only these resources. After sorting, the index that placing
    // reports refers to this sorted list, not to the caller's order.
    sorted.Clear();
    for (int i = 0; i < resources.GetCount(); ++i) sorted.AddItem(*resources.GetItem(i));
    sorted.Sort();
}

}  // namespace

// Goes through the setter so that TimeFormat is derived together with the flag.
TResourceBookings::TResourceBookings() { SetDisplayAs24Hour(false); }

void TResourceBookings::SetDisplayAs24Hour(bool value) {
    // Setting DisplayAs24Hour alone would leave TimeFormat showing the other clock.
    DisplayAs24Hour = value;
    TimeFormat = TimeFormatFor(value);
}

bool TResourceBookings::LoadDay(const TResourceList& resources, int slotMinutes, TDateTime date, TDateTime startTime,
                                TDateTime endTime) {
    return LoadResourceBookings(resources, slotMinutes, date, date, startTime, endTime);
}

bool TResourceBookings::LoadDays(const TResourceList& resources, int slotMinutes, TDateTime firstDate,
                                 TDateTime lastDate, TDateTime startTime, TDateTime endTime) {
    return LoadResourceBookings(resources, slotMinutes, firstDate, lastDate, startTime, endTime);
}

bool TResourceBookings::LoadResourceBookings(const TResourceList& resources, int slotMinutes, TDateTime firstDate,
                                             TDateTime lastDate, TDateTime startTime, TDateTime endTime) {
    return Load(resources, slotMinutes, firstDate, lastDate, startTime, endTime, true);
}

bool TResourceBookings::LoadQuietly(const TResourceList& resources, int slotMinutes, TDateTime firstDate,
                                    TDateTime lastDate, TDateTime startTime, TDateTime endTime) {
    // The same load as LoadResourceBookings, except that a failure is not reported.
    return Load(resources, slotMinutes, firstDate, lastDate, startTime, endTime, false);
}

bool TResourceBookings::Load(const TResourceList& resources, int slotMinutes, TDateTime firstDate, TDateTime lastDate,
                             TDateTime startTime, TDateTime endTime, bool report) {
    // The step reached, for the exception report.
    int referencePoint = 1;
    // The 24-hour flag is part of the question because the slot texts depend on it. Switching it
    // forces a fresh layout even at the same mark.
    data::KeptLoad asked(resources,
                         {double(slotMinutes), firstDate, lastDate, startTime, endTime, DisplayAs24Hour ? 1.0 : 0.0});
    bool begun = false;
    // Clearing waits until a fresh layout is certain, so a kept load returns with the earlier
    // layout untouched.
    const auto begin = [&] {
        begun = true;
        ResourceCount = 0;
        // Told only of the rows this load places: a load that places none, or fails, keeps no earlier answer.
        HasOverlaps = false;
        days_.clear();
        CopySorted(resources, Resources);
    };
    try {
        // The staged rows of an instance that is gone are taken out first: a view shows none of them.
        if (Query.Connection()) data::RemoveOrphanedStagedRows(*Query.Connection());
        // One read of the file for the mark and the rows; ended before a failure is shown.
        std::optional<sql::ReadTogether> together;
        // Keeps opens the ReadTogether in together. It lasts until the try block ends, so the
        // period rows below are read in the same read as the mark.
        if (data::KeptLoad::Keeps(kept_, asked, Query.Connection(), together)) return true;
        // Reset before anything is rebuilt, so a failure from here on leaves no kept question that
        // could match a half-built layout.
        kept_.reset();
        begin();
        referencePoint = 2;

        data::TimeSlotWindow window;
        window.DisplayAs24Hour = DisplayAs24Hour;
        window.TimeFormat = TimeFormat;
        const bool hasWindow = data::MakeTimeSlotWindow(slotMinutes, firstDate, lastDate, startTime, endTime, window);
        // SlotMinutes takes the window's value even when the window cannot be made.
        SlotMinutes = window.SlotMinutes;
        // This failure throws nothing and reports nothing. The layout is already empty:
        // ResourceCount is 0 and nothing is kept.
        if (!hasWindow) return false;
        FirstDate = window.FirstDate;
        LastDate = window.LastDate;
        StartTime = window.StartTime;
        EndTime = window.EndTime;

        referencePoint = 4;
        // Keeps answers false without a connection, so a load with none reaches this point.
        if (!Query.Connection()) DatabaseError(QStringLiteral("Missing Connection or ConnectionString"));
        // asked.Mark() was taken in this load's own read, so any rows read ahead and used here are
        // those the statement would give now.
        data::PeriodRows rows(*Query.Connection(), ahead_, asked.Mark(), Resources, FirstDate, LastDate);
        referencePoint = 5;
        data::FillSlotTimes(window, SlotTimes);
        referencePoint = 6;
        // One day list per sorted resource, each sized by the window's days and slots per day.
        // Index i matches Resources item i.
        for (int i = 0; i < Resources.GetCount(); ++i)
            days_.push_back(std::make_unique<TDayListBookings>(window.DayCount(), window.SlotsPerDay));
        // With no slots nothing is placed, and HasOverlaps stays false from begin.
        if (window.SlotsPerDay > 0) {
            referencePoint = 7;
            HasOverlaps = rows.Place(Resources, [&](int resource, const data::BookingRow& row) {
                // 8 marks a booking within one day and 9 one that spans days, so the report tells
                // which kind was being placed.
                referencePoint = data::DayNumber(row.BookingStart) == data::DayNumber(row.BookingEnd) ? 8 : 9;
                data::PlaceTimeSlotBooking(*days_[resource], window, row);
            });
        }
        referencePoint = 10;
        // Set only after every row is placed; until then ResourceCount stays 0.
        ResourceCount = Resources.GetCount();
        // The question is kept only after success, so the next load asked the same at the same
        // mark returns at once.
        kept_ = std::move(asked);
        return true;
    } catch (const Exception& error) {
        // A failure before begin, in the orphan removal or in Keeps, still clears the container
        // and takes the new resource list. Days are cleared again because a partial build may be
        // left.
        if (!begun) begin();
        kept_.reset();
        days_.clear();
        if (report) data::ReportBookingRetrievalError(error, referencePoint);
        return false;
    }
}

bool TResourceBookings::ReadAhead(const TResourceList& resources, int slotMinutes, TDateTime firstDate,
                                  TDateTime lastDate, TDateTime startTime, TDateTime endTime) {
    data::TimeSlotWindow window;
    // Uses the same window as Load, so the first and last dates kept are those Load will later
    // look up.
    if (!Query.Connection() || !data::MakeTimeSlotWindow(slotMinutes, firstDate, lastDate, startTime, endTime, window))
        return false;
    TResourceList sorted;
    // Sorted as Load binds them; unsorted ids would never match the load's question.
    CopySorted(resources, sorted);
    return ahead_.Read(*Query.Connection(), sorted, window.FirstDate, window.LastDate);
}

TDayListBookings* TResourceBookings::GetResourceDays(int index) const {
    // The index is checked against the day lists, which are empty after a failed load or a Clear.
    data::CheckListIndex(index, static_cast<int>(days_.size()));
    return days_[static_cast<size_t>(index)].get();
}

void TResourceBookings::Clear() {
    // Dropping the kept question makes the next load read anew. Rows read ahead stay, still
    // matched by their mark.
    kept_.reset();
    days_.clear();
    Resources.Clear();
    SlotTimes.Clear();
    HasOverlaps = false;
}
