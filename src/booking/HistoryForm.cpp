// The booking history window's kinds of list and the query each builds.
#include "booking/HistoryForm.h"

#include "platform/sql/DateLiterals.h"
#include "platform/ui/Label.h"

// Each column line is a tab-separated field name, width and title. The shared list adds these
// lines to the grid's Selected list and shows only those columns, whatever fields the query
// returns.
THistoryForm::THistoryForm(QWidget* owner, TData& data)
    : THistoryListForm(
          owner, data, QStringLiteral("HistoryForm"), QStringLiteral("History"),
          {QStringLiteral("HistoryTimeStamp\t20\tDate and Time"), QStringLiteral("BookingId\t8\tBooking Id"),
           QStringLiteral("TaskId\t10\tTask Id"), QStringLiteral("HistoryCode\t10\tAction"),
           QStringLiteral("Userid\t10\tUserid"), QStringLiteral("Description\t42\tDescription")}) {}

// Each Show method sets the caption and kind_, then rebuilds the SQL text. The query opens only
// when the window is shown, through OnShow's OpenQuery, so the chosen Show method must be called
// before ShowModal.
void THistoryForm::ShowAllHistory() {
    SetCaption(QStringLiteral("All History Records"));
    kind_ = Kind::All;
    BuildQuery();
}

void THistoryForm::ShowMaintenanceHistory() {
    SetCaption(QStringLiteral("Database History Records"));
    kind_ = Kind::Maintenance;
    BuildQuery();
}

void THistoryForm::ShowDateRangeHistory(TDateTime firstDate, TDateTime lastDate) {
    SetCaption(QStringLiteral("Database History Records"));
    kind_ = Kind::DateRange;
    // Both dates are cut to whole days, so any time of day passed in does not move the range.
    firstDate_ = DateOf(firstDate);
    lastDate_ = DateOf(lastDate);
    BuildQuery();
}

void THistoryForm::ShowBookingHistory(int bookingId, int groupId) {
    SetCaption(QStringLiteral("History Records for Booking Id ") + QString::number(bookingId));
    kind_ = Kind::Booking;
    bookingId_ = bookingId;
    groupId_ = groupId;
    // SortOrder is set to "historyid" here and in ShowTaskHistory but reset nowhere in this file.
    // A later Show call on the same window keeps ordering by HistoryId alone.
    SortOrder = QStringLiteral("historyid");
    BuildQuery();
}

void THistoryForm::ShowTaskHistory(int taskId) {
    SetCaption(QStringLiteral("History Records for Task Id ") + QString::number(taskId));
    kind_ = Kind::Task;
    taskId_ = taskId;
    SortOrder = QStringLiteral("historyid");
    BuildQuery();
}

// The text is built one line at a time: the select, the table, exactly one where clause picked by
// kind_, then the hidden-code condition and the order.
void THistoryForm::BuildQuery() {
    QStringList sql{QStringLiteral("select HistoryTimeStamp, HistoryCode, UserId, BookingId, TaskId, Description"),
                    QStringLiteral("from [History]")};
    switch (kind_) {
        // For Kind::All the hidden-code condition appears here and again in the "and" line below.
        case Kind::All: sql << QStringLiteral("where [History].HistoryCode <> %1").arg(kHiddenHistoryCode); break;
        case Kind::Maintenance: sql << QStringLiteral("where BookingId is null and TaskId is null"); break;
        case Kind::DateRange:
            // Both bounds come from the sql helpers as literals. The upper bound is compared with
            // "<", so a stamp equal to it is left out.
            sql << QStringLiteral("where (HistoryTimeStamp >= %1) and (HistoryTimeStamp < %2)")
                       .arg(sql::DateLiteral(firstDate_), sql::DayAfterBound(lastDate_));
            break;
        // taskId_ and bookingId_ are inserted as plain numbers through arg, with no quoting.
        case Kind::Task: sql << QStringLiteral("where TaskId = %1").arg(taskId_); break;
        case Kind::Booking:
            // Bracketed together, so that the code condition below applies to the group's rows too.
            if (groupId_ > 0)
                sql << QStringLiteral("where (BookingId = %1 or [History].GroupBookingId = %2)")
                           .arg(bookingId_)
                           .arg(groupId_);
            else sql << QStringLiteral("where BookingId = %1").arg(bookingId_);
            break;
    }
    // This is appended after every where clause, so each kind of list drops kHiddenHistoryCode
    // rows. The leading spaces only indent the SQL text.
    sql << QStringLiteral("   and [History].HistoryCode <> %1").arg(kHiddenHistoryCode);
    // Only an exact "historyid" sorts by history id alone. Any other SortOrder text groups the
    // rows by booking id first.
    sql << (SortOrder == QLatin1String("historyid") ? QStringLiteral("order by HistoryId")
                                                    : QStringLiteral("order by BookingId, HistoryId"));
    SetQueryLines(sql);
}
