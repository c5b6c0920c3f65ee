// The purge's two passes over the open database, a page of rows at a time with each batch of deletions committed
// whole, and its log file.
#pragma once

#include "admin/LogFile.h"
#include "platform/rtl/DateUtils.h"

#include <QString>
#include <functional>

class TADOConnection;

namespace admin {

// How a pass went.
struct PurgeCounts {
    int processed = 0;
    int purged = 0;
    bool stopped = false;  // the user stopped it
    bool failed = false;   // a database error ended it; the batch in hand was rolled back
};

// What a pass asks of its window while it runs.
struct PurgeMonitor {
    // False stops the pass before its next row; the deletions so far stay.
    std::function<bool()> running;
    // After each row is counted: the rows processed and the bar's position.
    std::function<void(int processed, int position)> row;
    // Where each deleted row's piece goes: a batch's pieces are written and flushed before the batch commits
    // (and cut back when it does not), so that no deletion can be committed without its piece on disk.
    LogFile* log = nullptr;
    // The log's times: the user's "h:mm am/pm" or "hh:mm".
    QString timeFormat = QStringLiteral("h:mm am/pm");
};

// Rows a page read holds.
inline constexpr int kPurgePageRows = 500;
// Deletions committed as one transaction (fewer only at the end of a pass or when it stops or fails).
inline constexpr int kPurgeBatchRows = 5000;

// Deletes every booking whose end day is on or before lastDay, logging each one.
PurgeCounts PurgeBookings(TADOConnection& connection, TDateTime lastDay, const PurgeMonitor& monitor);
// Deletes every History row dated on or before lastDay that has no booking: neither id set, or an id that no
// booking carries.
PurgeCounts PurgeOrphanHistory(TADOConnection& connection, TDateTime lastDay, const PurgeMonitor& monitor);

}  // namespace admin
