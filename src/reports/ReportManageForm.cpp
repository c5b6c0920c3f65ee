// The "Manage Reports" dialog: the saved reports in a read-only grid, edited through the save dialog.
#include "reports/ReportManageForm.h"

#include "controls/grid/WwGridFormClasses.h"
#include "controls/grid/Wwdbgrid.h"
#include "data/module/DataModule.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/FormDescription.h"
#include "reports/SavedReports.h"

// Grid classes are registered before DescribeForm, which creates the grid from the class name
// "TwwDBGrid" in its control table.
TReportManageForm::TReportManageForm(TData& data, QWidget* owner) : TForm(owner), data_(data) {
    controls::RegisterGridFormClasses();
    ui::DescribeForm(*this, {"ReportManageForm", "Manage Reports", bsDialog, poScreenCenter, 420, 262},
                     {
                         // name            class        parent left top width height caption  properties
                         {FORM_MEMBER(ReportsDBGrid), "TwwDBGrid", "", 8, 8, 300, 246},
                         {FORM_MEMBER(EditButton), "TButton", "", 318, 8, 94, 25, "Edit"},
                         {FORM_MEMBER(DeleteButton), "TButton", "", 318, 40, 94, 25, "Delete"},
                         {FORM_MEMBER(CloseButton), "TButton", "", 318, 229, 94, 25, "Close", "Cancel=True"},
                     });
    ReportsQuery.SetConnection(&data.ADOConnection);
    ReportsQuery.SQL.SetText(QStringLiteral("select *\r\nfrom Reports"));
    ReportsDataSource.SetDataSet(&ReportsQuery);
    // AutoEdit off, the read-only grid and dropping dgEditing together keep the grid from changing
    // rows; changes go through EditSavedReport instead.
    ReportsDataSource.AutoEdit = false;
    ReportsDBGrid->ReadOnly = true;
    TwwDBGridOptions options = ReportsDBGrid->Options();
    options.Exclude(dgEditing).Include(dgRowSelect).Include(dgAlwaysShowSelection);
    ReportsDBGrid->SetOptions(options);
    // The one column is the Selected line's, not the query's fields'.
    ReportsDBGrid->SetUseTFields(false);
    // Shows only the ReportName field, titled "Report Name".
    ReportsDBGrid->Selected().SetStrings({QStringLiteral("ReportName\t32\tReport Name\tF")});
    ReportsDBGrid->SetDataSource(&ReportsDataSource);

    EditButton->OnClick = [this](QObject*) { EditButtonClick(); };
    DeleteButton->OnClick = [this](QObject*) { DeleteButtonClick(); };
    CloseButton->OnClick = [this](QObject*) { SetModalResult(mrOk); };
    // Because the query opens on each show and closes on close, every showing re-reads the Reports
    // table.
    OnShow = [this](QObject*) { ReportsQuery.Open(); };
    OnClose = [this](QObject*, TCloseAction&) { ReportsQuery.Close(); };
    ReportsDBGrid->Loaded();
    Loaded();
}

// Deletes the current row at once, without asking. The guard skips a closed or empty query, where
// there is no row to delete.
void TReportManageForm::DeleteButtonClick() {
    if (ReportsQuery.Active() && !ReportsQuery.IsEmpty()) ReportsQuery.Delete();
}

// EditSavedReport gets the query positioned on the selected row, behind the same guard as
// DeleteButtonClick.
void TReportManageForm::EditButtonClick() {
    if (ReportsQuery.Active() && !ReportsQuery.IsEmpty()) reports::EditSavedReport(data_, ReportsQuery);
}
