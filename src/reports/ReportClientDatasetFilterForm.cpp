// The client filter dialog: the clients of the window's bookings and the moves between the two lists.
#include "reports/ReportClientDatasetFilterForm.h"

#include "data/bookings/ResourceList.h"
#include "platform/db/ADOConnection.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lists.h"
#include "reports/LayoutQueries.h"

#include <cmath>

TReportClientDatasetFilterForm::TReportClientDatasetFilterForm(TADOConnection& connection, QWidget* owner)
    : TForm(owner) {
    ui::DescribeForm(
        *this, {"ReportClientDatasetFilterForm", "Client Filter", bsDialog, poScreenCenter, 480, 300},
        {
            // name           class      parent left top width height caption  properties
            {FORM_MEMBER(SrcLabel), "TLabel", "", 8, 8, 200, 18, "Available Clients:"},
            {FORM_MEMBER(AvailableList), "TListBox", "", 8, 28, 200, 226, "", "MultiSelect=True; Sorted=True"},
            {FORM_MEMBER(IncludeBtn), "TButton", "", 216, 60, 48, 25, ">"},
            {FORM_MEMBER(IncAllBtn), "TButton", "", 216, 92, 48, 25, ">>"},
            {FORM_MEMBER(ExcludeBtn), "TButton", "", 216, 124, 48, 25, "<"},
            {FORM_MEMBER(ExAllBtn), "TButton", "", 216, 156, 48, 25, "<<"},
            {FORM_MEMBER(DstLabel), "TLabel", "", 272, 8, 200, 18, "Selected Clients:"},
            {FORM_MEMBER(SelectedList), "TListBox", "", 272, 28, 200, 226, "", "MultiSelect=True"},
            {FORM_MEMBER(OkButton), "TButton", "", 300, 266, 82, 25, "Ok", "Default=True; ModalResult=mrOk"},
            {FORM_MEMBER(CancelButton), "TButton", "", 390, 266, 82, 25, "Cancel", "Cancel=True; ModalResult=mrCancel"},
        });
    // The selected list starts empty, so both remove buttons start disabled.
    ExcludeBtn->SetEnabled(false);
    ExAllBtn->SetEnabled(false);
    moves_ =
        std::make_unique<ui::ListMoves>(*AvailableList, *SelectedList, *IncludeBtn, *IncAllBtn, *ExcludeBtn, *ExAllBtn);
    Query.SetConnection(&connection);
    // Parameter checking is off, so the query's text is not scanned for parameters.
    Query.ParamCheck = false;
    Query.LockType = ltReadOnly;
    OnShow = [this](QObject*) { FormShow(); };
    Loaded();
}

// Requires resources_ to be set, since it is dereferenced. The start range uses the window's dates
// truncated to whole days.
QString TReportClientDatasetFilterForm::ClientsSql() const {
    QStringList sql;
    sql << QStringLiteral("select Distinct Client, UCase([Bookings].Client) as UCaseClient")
        << QStringLiteral("from [Resources] inner join [Bookings] on [Resources].ResourceId = [Bookings].ResourceId");
    layout_sql::AddResourceIdLines(sql, *resources_);
    layout_sql::AddDateTimeWindowLines(sql, start_, end_);
    layout_sql::AddStartRangeLine(sql, *Query.Connection(), std::trunc(start_), std::trunc(end_));
    sql << QStringLiteral("order by Client");
    return sql.join(QStringLiteral("\r\n"));
}

void TReportClientDatasetFilterForm::FormShow() {
    // Each show clears only the available list and queries it again; the selected list is kept.
    AvailableList->Clear();
    moves_->SetButtons();
    // With no resources, the available list stays empty and no query runs.
    if (!resources_ || resources_->GetCount() == 0) return;
    Query.SQL.SetText(ClientsSql());
    Query.Open();
    // The rows come ordered without regard to case: a client in two spellings is listed once, as first met.
    QString previous;
    for (; !Query.Eof(); Query.Next()) {
        const QString client = Query.FieldByName(QStringLiteral("Client")).AsString();
        // Only the previous row is compared, which works because the query orders rows by client.
        if (AvailableList->Count() > 0 && client.compare(previous, Qt::CaseInsensitive) == 0) continue;
        AvailableList->Items().Add(client);
        previous = client;
    }
    Query.Close();
    // Buttons are set again once the list is filled, so the add buttons reflect the new items.
    moves_->SetButtons();
}
