// Dates written into Jet SQL text.
#include "platform/sql/DateLiterals.h"

namespace sql {

// Only the day is kept: the time of day is dropped, so 3/7/2004 at 14:00 gives "#3/7/2004#".
QString DateLiteral(TDateTime date) {
    int year = 0, month = 0, day = 0;
    DecodeDate(date, year, month, day);
    return QStringLiteral("#%1/%2/%3#").arg(month).arg(day).arg(year);
}

QString DateBound(TDateTime day) {
    // Past that day, the bound is the bare day number with its time dropped and no decimals, since
    // no literal could name it.
    if (day > EncodeDate(9999, 12, 31)) return QString::number(DateOf(day), 'f', 0);
    return DateLiteral(day);
}

// DateOf drops the time first, so a lastDate of 3/7/2004 at 14:00 gives "#3/8/2004#".
QString DayAfterBound(TDateTime lastDate) { return DateBound(DateOf(lastDate) + 1); }

}  // namespace sql
