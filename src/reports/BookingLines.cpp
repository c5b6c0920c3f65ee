// The printed line of one booking.
#include "reports/BookingLines.h"

#include "reportengine/core/ppDBJIT.h"
#include "reportengine/core/ppDBValues.h"
#include "reports/LayoutQueries.h"

namespace booking_lines {

// Defines the same five names that FieldValue answers, so the report asks for them by these names,
// but in any case.
void DefineFields(TppJITPipeline& pipeline) {
    const std::pair<const char*, TppDataType> fields[] = {{"BookingStart", dtDateTime},
                                                          {"BookingEnd", dtDateTime},
                                                          {"ResourceName", dtString},
                                                          {"Client", dtString},
                                                          {"Description", dtMemo}};
    for (const auto& [field, type] : fields) pipeline.DefineField(QLatin1String(field), type, 0);
}

// Each index is found by StatementRows::Column, which matches the bare name or any table-qualified
// ".name" without case. A column the statement lacks gives -1, and Read then yields 0 for that
// date or empty text.
Columns FindColumns(const layout_sql::StatementRows& rows) {
    return {rows.Column(QStringLiteral("BookingStart")), rows.Column(QStringLiteral("BookingEnd")),
            rows.Column(QStringLiteral("ResourceName")), rows.Column(QStringLiteral("Client")),
            rows.Column(QStringLiteral("Description"))};
}

// Reads the row the statement stands on, so call it only after Next returned true. A null or
// missing date reads as 0.
TBookingLine Read(const layout_sql::StatementRows& rows, const Columns& columns) {
    TBookingLine line;
    line.BookingStart = rows.Date(columns.BookingStart);
    line.BookingEnd = rows.Date(columns.BookingEnd);
    line.ResourceName = rows.Text(columns.ResourceName);
    line.Client = rows.Text(columns.Client);
    line.Description = rows.Text(columns.Description);
    return line;
}

// The two dates go out through DateVariant and the texts as they are. Any name not listed gives
// UnassignedValue, not an empty value.
QVariant FieldValue(const TBookingLine& line, const QString& fieldName) {
    using reportengine::IsFieldNamed;
    if (IsFieldNamed(fieldName, QLatin1String("bookingstart"))) return reportengine::DateVariant(line.BookingStart);
    if (IsFieldNamed(fieldName, QLatin1String("bookingend"))) return reportengine::DateVariant(line.BookingEnd);
    if (IsFieldNamed(fieldName, QLatin1String("resourcename"))) return line.ResourceName;
    if (IsFieldNamed(fieldName, QLatin1String("client"))) return line.Client;
    if (IsFieldNamed(fieldName, QLatin1String("description"))) return line.Description;
    return reportengine::UnassignedValue();
}

}  // namespace booking_lines
