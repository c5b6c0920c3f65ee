// The rows of a container's period statements read ahead of its loads, each kept with the file's mark it was read at.
#pragma once

#include "data/bookings/BookingRowReader.h"
#include "data/bookings/ResourceList.h"
#include "data/layout/BookingRow.h"
#include "platform/rtl/DateUtils.h"
#include "platform/sql/Connection.h"

#include <QList>
#include <deque>
#include <optional>
#include <vector>

class TADOConnection;

namespace data {

class PeriodReadAhead {
public:
    // Reads, without waiting for the file (sql::Connection::ReadWithoutWaiting), the rows OpenBookingPeriod reads for
    // the resources (in the order the load binds them) and dates, and keeps them with the mark read in the same read
    // of the file. A question kept at the file's mark of now is not read again; what was kept at another mark is let
    // go. False when it did not read: the file busy, a transaction of this connection's open, or any failure.
    bool Read(TADOConnection& connection, const TResourceList& resources, TDateTime firstDate, TDateTime lastDate);
    // The rows kept for exactly this question, read at this mark (a load's own, taken in its read of the file), or
    // null: the rows the load's statement would read now.
    const std::vector<BookingRow>* Find(const TResourceList& resources, TDateTime firstDate, TDateTime lastDate,
                                        const sql::ChangeMark& mark) const;

private:
    struct Kept {
        QList<int> resourceIds;
        TDateTime firstDate = 0;
        TDateTime lastDate = 0;
        sql::ChangeMark mark;
        std::vector<BookingRow> rows;
    };
    const Kept* FindKept(const QList<int>& resourceIds, TDateTime firstDate, TDateTime lastDate,
                         const sql::ChangeMark& mark) const;

    // The most recent first.
    std::deque<Kept> kept_;
};

// A load's rows: those read ahead for its question at its mark (taken in the load's read of the file), else its
// statement's, opened at once.
class PeriodRows {
public:
    PeriodRows(TADOConnection& connection, const PeriodReadAhead& ahead, const std::optional<sql::ChangeMark>& mark,
               const TResourceList& resources, TDateTime firstDate, TDateTime lastDate);
    // Places the rows as ReadBookingRows does and answers as it does.
    bool Place(const TResourceList& resources, const PlaceBookingRow& place);

private:
    const std::vector<BookingRow>* readAhead_ = nullptr;
    std::optional<sql::StatementLease> statement_;
};

}  // namespace data
