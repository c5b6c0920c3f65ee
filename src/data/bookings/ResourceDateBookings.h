// TResourceDateBookings: the bookings of chosen resources over whole dates, one cell per date (multi-day and month).
#pragma once

#include "data/bookings/KeptLoad.h"
#include "data/bookings/PeriodReadAhead.h"
#include "data/bookings/ResourceList.h"
#include "data/layout/DateBookings.h"
#include "platform/db/ADODataSet.h"
#include "platform/rtl/StringList.h"

#include <QString>

#include <memory>
#include <vector>

class TResourceDateBookings {
public:
    data::DateListMode Mode = data::DateListMode::Cells;
    // Holds the connection the loads read through; a load runs its statement on the engine itself.
    TADOQuery Query;
    int ResourceCount = 0;
    // A copy of the caller's resources in the caller's order.
    TResourceList Resources;
    // Date parts.
    TDateTime FirstDate = 0;
    TDateTime LastDate = 0;
    // The caption of every date of the window.
    TStringList DateCaptions;
    // Two non-staged bookings of one resource overlap in time.
    bool HasOverlaps = false;

    // A date's caption: "mmm dd".
    static QString DateCaption(TDateTime date);

    void SetConnection(TADOConnection* connection) { Query.SetConnection(connection); }
    // Reads the bookings of the resources that touch FirstDate..LastDate (FirstDate not after LastDate) with one
    // statement and lays them out by the mode; false when the load failed. A load asked what the last one was,
    // while the file's rows stayed the same, keeps the last one's layout.
    bool LoadBookings(const TResourceList& resources, data::DateListMode mode, TDateTime firstDate, TDateTime lastDate);
    // Reads ahead, without waiting for the file, the rows a load asked the same would read, so that the load, while
    // the file's rows stay the same, lays them out without reading; false when it did not read.
    bool ReadAhead(const TResourceList& resources, TDateTime firstDate, TDateTime lastDate);
    // The dates of Resources[index].
    TDateListBookings* GetResourceDates(int index) const;
    void Clear();

private:
    std::vector<std::unique_ptr<TDateListBookings>> dates_;
    std::optional<data::KeptLoad> kept_;
    data::PeriodReadAhead ahead_;
};
