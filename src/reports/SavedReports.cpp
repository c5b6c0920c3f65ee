// The save and manage routines over the Reports table. Report names are keys that ignore case, so a name is
// found without regard to case wherever a row is replaced.
#include "reports/SavedReports.h"

#include "data/bookings/WriteTransaction.h"
#include "data/module/DataModule.h"
#include "platform/db/ADODataSet.h"
#include "platform/rtl/Messages.h"
#include "reports/EndUnitCombos.h"
#include "reports/ReportManageForm.h"
#include "reports/ReportSaveForm.h"
#include "reports/ReportSetup.h"

namespace {

const QString kNameField = QStringLiteral("ReportName");
const QString kSetupField = QStringLiteral("ReportSetup");

bool LocateReport(TADOQuery& query, const QString& name) { return query.Locate(kNameField, name, {loCaseInsensitive}); }

bool ConfirmReplace(const QString& name) {
    return MessageDlg(QStringLiteral("Replace existing report ") + name, mtInformation, {mbOK, mbCancel}) == mrOk;
}

// Writes the name and the setup's text into the row being edited or inserted; a refused post leaves the row
// as it was.
void PostReport(TADOQuery& query, const QString& name, const TReportSetup& setup) {
    try {
        query.FieldByName(kNameField).SetAsString(name);
        query.FieldByName(kSetupField).SetAsString(setup.SaveToText());
        query.Post();
    } catch (...) {
        query.Cancel();
        throw;
    }
}

}  // namespace

namespace reports {

bool SaveCurrentReport(TData& data, TReportSetup& setup, TADOQuery& reportsQuery,
                       const std::function<void()>& accepted) {
    if (!data.CheckAdministrator()) return false;
    TReportSaveForm dialog(data);
    dialog.ReportSetup.Assign(setup);
    FillEndUnitComboForReport(*dialog.StartingForUnitComboBox, setup.ReportSelection);
    if (dialog.ShowModal() != mrOk) return false;
    setup.Assign(dialog.ReportSetup);
    if (accepted) accepted();
    const QString name = dialog.ReportName();
    if (!reportsQuery.Active()) reportsQuery.Open();
    if (LocateReport(reportsQuery, name)) {
        if (!ConfirmReplace(name)) return false;
        reportsQuery.Edit();
    } else {
        reportsQuery.Append();
    }
    PostReport(reportsQuery, name, setup);
    return true;
}

bool ManageReports(TData& data) {
    if (!data.CheckAdministrator()) return false;
    TReportManageForm(data).ShowModal();
    return true;
}

void EditSavedReport(TData& data, TADOQuery& reportsQuery) {
    const QString oldName = reportsQuery.FieldByName(kNameField).AsString();
    TReportSaveForm dialog(data);
    dialog.InitialName = oldName;
    dialog.ReportSetup.LoadFromText(reportsQuery.FieldByName(kSetupField).AsString());
    if (dialog.ShowModal() != mrOk) return;
    const QString newName = dialog.ReportName();
    // A change of case only renames the row itself.
    const bool replaces = newName.compare(oldName, Qt::CaseInsensitive) != 0 && LocateReport(reportsQuery, newName);
    if (replaces && !ConfirmReplace(newName)) {
        LocateReport(reportsQuery, oldName);
        return;
    }
    data::WriteTransaction transaction(data.ADOConnection);
    try {
        if (replaces) reportsQuery.Delete();
        if (!LocateReport(reportsQuery, oldName)) {
            // Gone meanwhile: the other report stays.
            transaction.Rollback();
            reportsQuery.Requery();
            return;
        }
        reportsQuery.Edit();
        PostReport(reportsQuery, newName, dialog.ReportSetup);
        transaction.Commit();
    } catch (...) {
        transaction.Rollback();
        reportsQuery.Requery();
        throw;
    }
}

}  // namespace reports
