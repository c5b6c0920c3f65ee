// The deleted-bookings window's choices and the query each builds.
#include "booking/DeletedBookingsForm.h"

#include "platform/rtl/DateTimeFormat.h"
#include "platform/sql/DateLiterals.h"

namespace {

// A booking qualifies for the list when one of its history rows carries this code; the outer
// select then returns every history row of that booking, not only the matching one.
constexpr int kDeletedHistoryCode = 3;

}  // namespace

// Each column string holds a field name, a width and a caption separated by tabs, in the order the
// list shows them.
TDeletedBookingsForm::TDeletedBookingsForm(QWidget* owner, TData& data)
    : THistoryListForm(owner, data, QStringLiteral("DeletedBookingsForm"), QStringLiteral("Deleted Bookings"),
                       {QStringLiteral("HistoryTimeStamp\t20\tDate and Time"),
                        QStringLiteral("BookingId\t8\tBooking Id"), QStringLiteral("HistoryCode\t10\tAction"),
                        QStringLiteral("Userid\t10\tUserid"), QStringLiteral("Description\t42\tDescription")}) {}

// Each Show method sets the caption and kind_ before calling BuildQuery, because BuildQuery
// chooses its extra condition from kind_ alone.
void TDeletedBookingsForm::ShowAllDeleted() {
    SetCaption(QStringLiteral("All Deleted Bookings"));
    kind_ = Kind::All;
    BuildQuery();
}

// A groupId of 0 or less means the booking had no group; the query then matches the booking id
// only, otherwise it also matches rows with that GroupBookingId.
void TDeletedBookingsForm::ShowDeletedBooking(int bookingId, int groupId) {
    SetCaption(QStringLiteral("Deleted Booking Id ") + QString::number(bookingId));
    kind_ = Kind::Booking;
    bookingId_ = bookingId;
    groupId_ = groupId;
    BuildQuery();
}

// Both dates are cut to their day, so times on the pickers never narrow the range. When they fall
// on the same day the caption names that one day, e.g. "Bookings Deleted on Mar 3 2024".
void TDeletedBookingsForm::ShowDeletedBetween(TDateTime firstDate, TDateTime lastDate) {
    firstDate_ = DateOf(firstDate);
    lastDate_ = DateOf(lastDate);
    const QString format = QStringLiteral("mmm d yyyy");
    const QString first = FormatDateTime(format, firstDate_);
    SetCaption(firstDate_ == lastDate_ ? QStringLiteral("Bookings Deleted on ") + first
                                       : QString(QStringLiteral("Bookings deleted between ") + first +
                                                 QStringLiteral(" and ") + FormatDateTime(format, lastDate_)));
    kind_ = Kind::DateRange;
    BuildQuery();
}

// The outer select lists whole histories of the bookings the inner select picks, and the inner
// select holds every condition. Each line goes into the list separately and SetQueryLines gets
// them all at once.
void TDeletedBookingsForm::BuildQuery() {
    QStringList sql{QStringLiteral("select HistoryTimeStamp, HistoryCode, UserId, BookingId, TaskId, Description"),
                    QStringLiteral("from [History]"), QStringLiteral("where BookingId in"),
                    QStringLiteral("   (select BookingId"), QStringLiteral("    from [History]")};
    sql << QStringLiteral("    where [History].HistoryCode = %1").arg(kDeletedHistoryCode);
    switch (kind_) {
        case Kind::All: break;
        case Kind::Booking:
            // Bracketed together, so that the code conditions apply to the group's rows too.
            if (groupId_ > 0)
                sql << QStringLiteral("and (BookingId = %1 or [History].GroupBookingId = %2)")
                           .arg(bookingId_)
                           .arg(groupId_);
            else sql << QStringLiteral("and BookingId = %1").arg(bookingId_);
            break;
        case Kind::DateRange:
            // The strict < is paired with sql::DayAfterBound(lastDate_), so that rows stamped on
            // the last day itself fall inside the range.
            sql << QStringLiteral("and (HistoryTimeStamp >= %1) and (HistoryTimeStamp < %2)")
                       .arg(sql::DateLiteral(firstDate_), sql::DayAfterBound(lastDate_));
            break;
    }
    // The hidden-code condition and the closing bracket still belong to the inner select. Ordering
    // by BookingId then HistoryId keeps each booking's rows together.
    sql << QStringLiteral("   and [History].HistoryCode <> %1").arg(kHiddenHistoryCode) << QStringLiteral("   )")
        << QStringLiteral("order by BookingId, HistoryId");
    SetQueryLines(sql);
}
