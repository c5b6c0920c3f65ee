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
            {"SrcLabel", "TLabel", "", 8, 8, 200, 18, "Available Clients:"},
            {"AvailableList", "TListBox", "", 8, 28, 200, 226, "", "MultiSelect=True; Sorted=True"},
            {"IncludeBtn", "TButton", "", 216, 60, 48, 25, ">"},
            {"IncAllBtn", "TButton", "", 216, 92, 48, 25, ">>"},
            {"ExcludeBtn", "TButton", "", 216, 124, 48, 25, "<"},
            {"ExAllBtn", "TButton", "", 216, 156, 48, 25, "<<"},
            {"DstLabel", "TLabel", "", 272, 8, 200, 18, "Selected Clients:"},
            {"SelectedList", "TListBox", "", 272, 28, 200, 226, "", "MultiSelect=True"},
            {"OkButton", "TButton", "", 300, 266, 82, 25, "Ok", "Default=True; ModalResult=mrOk"},
            {"CancelButton", "TButton", "", 390, 266, 82, 25, "Cancel", "Cancel=True; ModalResult=mrCancel"},
        });
    SrcLabel = Find<TLabel>("SrcLabel");
    AvailableList = Find<TListBox>("AvailableList");
    DstLabel = Find<TLabel>("DstLabel");
    SelectedList = Find<TListBox>("SelectedList");
    IncludeBtn = Find<TButton>("IncludeBtn");
    IncAllBtn = Find<TButton>("IncAllBtn");
    ExcludeBtn = Find<TButton>("ExcludeBtn");
    ExAllBtn = Find<TButton>("ExAllBtn");
    OkButton = Find<TButton>("OkButton");
    CancelButton = Find<TButton>("CancelButton");
    ExcludeBtn->SetEnabled(false);
    ExAllBtn->SetEnabled(false);
    moves_ =
        std::make_unique<ui::ListMoves>(*AvailableList, *SelectedList, *IncludeBtn, *IncAllBtn, *ExcludeBtn, *ExAllBtn);
    Query.SetConnection(&connection);
    Query.ParamCheck = false;
    Query.LockType = ltReadOnly;
    OnShow = [this](QObject*) { FormShow(); };
    Loaded();
}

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
    AvailableList->Clear();
    moves_->SetButtons();
    if (!resources_ || resources_->GetCount() == 0) return;
    Query.SQL.SetText(ClientsSql());
    Query.Open();
    // The rows come ordered without regard to case: a client in two spellings is listed once, as first met.
    QString previous;
    for (; !Query.Eof(); Query.Next()) {
        const QString client = Query.FieldByName(QStringLiteral("Client")).AsString();
        if (AvailableList->Count() > 0 && client.compare(previous, Qt::CaseInsensitive) == 0) continue;
        AvailableList->Items().Add(client);
        previous = client;
    }
    Query.Close();
    moves_->SetButtons();
}
