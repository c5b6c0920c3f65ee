// TBookingLine: a booking as the duration list and the search results print it, one line each with its full
// start and end, its resource, client and description, fed to the report through an event pipeline.
#pragma once

#include "platform/rtl/DateUtils.h"
#include "reportengine/core/ppDBValues.h"
#include "reports/PackedRecords.h"

#include <QString>
#include <QVariant>

class TppJITPipeline;

namespace layout_sql {
class StatementRows;
}

struct TBookingLine {
    TDateTime BookingStart = 0;
    TDateTime BookingEnd = 0;
    QString ResourceName;
    QString Client;
    QString Description;

    bool operator==(const TBookingLine&) const = default;
};

template <>
struct layout_rows::RecordPacking<TBookingLine> {
    static constexpr bool kPacks = true;
    static void Fields(auto& io, auto& line) {
        io(line.BookingStart, line.BookingEnd, line.ResourceName, line.Client, line.Description);
    }
};

namespace booking_lines {

// Defines the line's fields on the pipeline, with their types.
void DefineFields(TppJITPipeline& pipeline);
// Where a statement's rows hold a line's columns BookingStart, BookingEnd, ResourceName, Client and Description.
struct Columns {
    int BookingStart;
    int BookingEnd;
    int ResourceName;
    int Client;
    int Description;
};
Columns FindColumns(const layout_sql::StatementRows& rows);
// The line of the current row.
TBookingLine Read(const layout_sql::StatementRows& rows, const Columns& columns);
// The pipeline handler's answer for a field of the line; names compared without case.
QVariant FieldValue(const TBookingLine& line, const QString& fieldName);

// The fields that the daily list's and the client use's entries share (BookingId, ResourceName, Client, Reminder,
// Description), names compared without case; Unassigned for any other name.
template <class Entry>
QVariant SharedEntryField(const Entry& entry, const QString& fieldName) {
    using reportengine::IsFieldNamed;
    if (IsFieldNamed(fieldName, QLatin1String("bookingid"))) return entry.BookingId;
    if (IsFieldNamed(fieldName, QLatin1String("resourcename"))) return entry.ResourceName;
    if (IsFieldNamed(fieldName, QLatin1String("client"))) return entry.Client;
    if (IsFieldNamed(fieldName, QLatin1String("reminder"))) return entry.Reminder;
    if (IsFieldNamed(fieldName, QLatin1String("description"))) return entry.Description;
    return reportengine::UnassignedValue();
}

}  // namespace booking_lines
