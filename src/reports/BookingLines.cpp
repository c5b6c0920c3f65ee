// The printed line of one booking.
#include "reports/BookingLines.h"

#include "platform/db/DataSet.h"
#include "reportengine/core/ppDBJIT.h"
#include "reportengine/core/ppDBValues.h"

namespace booking_lines {

void DefineFields(TppJITPipeline& pipeline) {
    const std::pair<const char*, TppDataType> fields[] = {{"BookingStart", dtDateTime},
                                                          {"BookingEnd", dtDateTime},
                                                          {"ResourceName", dtString},
                                                          {"Client", dtString},
                                                          {"Description", dtMemo}};
    for (const auto& [field, type] : fields) pipeline.DefineField(QLatin1String(field), type, 0);
}

TBookingLine Read(const TDataSet& row) {
    TBookingLine line;
    line.BookingStart = row.FieldByName(QStringLiteral("BookingStart")).AsDateTime();
    line.BookingEnd = row.FieldByName(QStringLiteral("BookingEnd")).AsDateTime();
    line.ResourceName = row.FieldByName(QStringLiteral("ResourceName")).AsString();
    line.Client = row.FieldByName(QStringLiteral("Client")).AsString();
    line.Description = row.FieldByName(QStringLiteral("Description")).AsString();
    return line;
}

QVariant FieldValue(const TBookingLine& line, const QString& fieldName) {
    const QString name = fieldName.toLower();
    if (name == QLatin1String("bookingstart")) return reportengine::DateVariant(line.BookingStart);
    if (name == QLatin1String("bookingend")) return reportengine::DateVariant(line.BookingEnd);
    if (name == QLatin1String("resourcename")) return line.ResourceName;
    if (name == QLatin1String("client")) return line.Client;
    if (name == QLatin1String("description")) return line.Description;
    return reportengine::UnassignedValue();
}

}  // namespace booking_lines
