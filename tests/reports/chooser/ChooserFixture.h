// What the tests of the report chooser share: bookings written into its database and the chooser opened as the
// main window opens it.
#pragma once

#include "data/module/DataModule.h"
#include "data/module/SQLDataModule.h"
#include "platform/rtl/DateUtils.h"
#include "platform/sql/Connection.h"
#include "platform/ui/Buttons.h"
#include "reports/Reports.h"

#include <QVariant>
#include <optional>

namespace chooser_test {

// A booking of the resource; no reminder when it is null.
inline void AddBooking(sql::Connection& db, int id, int resource, const QString& client, TDateTime start, TDateTime end,
                       const char* reminder = nullptr) {
    auto insert = db.Prepare(
        QStringLiteral("INSERT INTO Bookings (BookingId, ResourceId, Client, BookingStart, BookingEnd, Reminder) "
                       "VALUES (:Id, :Resource, :Client, :Start, :End, :Reminder)"));
    insert->Bind(0, id);
    insert->Bind(1, resource);
    insert->Bind(2, client);
    insert->Bind(3, start);
    insert->Bind(4, end);
    insert->Bind(5, reminder ? QVariant(QLatin1String(reminder)) : QVariant());
    insert->Step();
}

// A chooser as the main window opens it, shown on the date with all resources and the kind checked, and the
// resource the main window remembers.
inline TReportsForm& ShowChooser(std::optional<TReportsForm>& form, TData& data, TSQLData& sqlData, TReportKind kind,
                                 TDateTime date, const QString& lastResource = {}) {
    form.emplace(data, sqlData);
    form->CurrentDate = date;
    form->LastResourceName = lastResource;
    form->AllResourcesRadioButton->SetChecked(true);
    form->KindButton(kind)->SetChecked(true);
    form->Show();
    return *form;
}

}  // namespace chooser_test
