// The report chooser's saved reports: loading and running one by name, saving the current report, managing them,
// and the page setup of the current kind.
#include "reports/Reports.h"

#include "controls/edit/DateTimePicker.h"
#include "controls/edit/WwDBComboBox.h"
#include "data/module/DataModule.h"
#include "platform/db/ADODataSet.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Lists.h"
#include "reportengine/core/ppPrintrPrinter.h"
#include "reports/EndUnitCombos.h"
#include "reports/PageSetupForm.h"
#include "reports/ReportSetup.h"
#include "reports/SavedReports.h"

namespace {

// Codes stored in the saved date settings. DatesForReport uses 1, 2 and 4. DatesStart uses 0 to 2
// for fixed starts and 3 to 9 for the weekdays, counted from Sunday.
constexpr int kDatesToday = 1;
constexpr int kDatesTomorrow = 2;
constexpr int kDatesStartOnEndOn = 4;
constexpr int kTodayStart = 0;
constexpr int kTomorrowStart = 1;
constexpr int kNextMonthStart = 2;
constexpr int kNextSunStart = 3;
constexpr int kNextSatStart = 9;

void WarnMissing(const QString& name) {
    MessageDlg(QStringLiteral("Resource value \"") + name + QStringLiteral("\" does not exist"), mtWarning, {mbOK});
}

}  // namespace

// When the report query is closed, it is opened by filling the controls first and closed again on
// both exits. Destination 1 prints, 2 previews, and any other value only loads the report into the
// controls.
void TReportsForm::LoadSavedReport(const QString& name, int destination) {
    const bool wasClosed = !ReportsQuery->Active();
    if (wasClosed) FillControls();
    // Requeried so that the name is looked up in the current rows.
    ReportsQuery->Requery();
    if (!ReportsQuery->Locate(QStringLiteral("ReportName"), name, {loCaseInsensitive})) {
        MessageDlg(QStringLiteral("Report name does not exist"), mtError, {mbOK});
        FillReportsMenu();
        if (wasClosed) ReportsQuery->Close();
        return;
    }
    TReportSetup loaded;
    // The saved setup is parsed from the text of the row that was found.
    loaded.LoadFromText(ReportsQuery->FieldByName(QStringLiteral("ReportSetup")).AsString());
    const TReportKind kind = ReportKindOfSelection(loaded.ReportSelection);
    if (kind != TReportKind::None) {
        // When the kind's button is already checked, ViewRadioButtonClick is called directly
        // instead of checking the button again.
        if (KindButton(kind)->Checked()) ViewRadioButtonClick();
        else KindButton(kind)->SetChecked(true);
        // The saved paper goes to the printer too, or the run would print on the kind's previous paper.
        KindSetup(kind)->PaperSetup.Assign(loaded.PaperSetup);
        loaded.PaperSetup.ApplyToPrinterSetup(reportPrinter_->GetPrinterSetup());
        // Shows the options of the loaded kind before the controls are filled.
        ArrangeOptions(kind);
    }
    SelectResources(loaded);
    // Runs after SelectResources and before SetSavedDates, so the dates that SetSavedDates
    // computes replace the stored dates this call put in the pickers.
    SetupToControls(loaded);
    SetSavedDates(loaded);
    // Run again because SetSavedDates may change the end kind combo after SetupToControls last ran
    // these handlers.
    EndDateKindComboBoxChange();
    EndTimeKindComboBoxChange();
    if (destination == 1) RunReport(false);
    else if (destination == 2) RunReport(true);
    if (wasClosed) ReportsQuery->Close();
}

// The selection is compared in lower case, so "Resource Group", as ControlsToSetup writes it,
// matches; an unknown selection changes nothing. A value missing from the combo gives a warning
// and leaves the combo's index as it was, with the radio button still checked.
void TReportsForm::SelectResources(const TReportSetup& setup) {
    const QString selection = setup.ResourcesSelection.toLower();
    const auto select = [&setup](TComboBox& combo) {
        const int index = combo.Items().IndexOf(setup.ResourcesValue);
        if (index < 0) WarnMissing(setup.ResourcesValue);
        else combo.SetItemIndex(index);
    };
    if (selection == QLatin1String("all resources")) {
        AllResourcesRadioButton->SetChecked(true);
    } else if (selection == QLatin1String("resource")) {
        ResourceRadioButton->SetChecked(true);
        select(*ResourceComboBox);
    } else if (selection == QLatin1String("resource group")) {
        ResourceGroupRadioButton->SetChecked(true);
        select(*ResourceGroupsComboBox);
    }
}

// DatesForReport wins when it is 1, 2 or 4. Otherwise DatesStart sets the start date alone, and
// only the weekday codes also set the "for" value and unit from the setup.
void TReportsForm::SetSavedDates(const TReportSetup& setup) {
    const TReportDateSettings& d = setup.DateSettings;
    const TDateTime today = DateOf(Date());
    // A one-day window: start and end on the day, with the end kind "for" and a value of 1 day.
    const auto forOneDay = [this](TDateTime day) {
        StartDatePicker->SetDate(day);
        EndDatePicker->SetDate(day);
        SelectItemOrFirst(*EndDateKindComboBox, QStringLiteral("for"));
        EndDateForValueEdit->SetText(QStringLiteral("1"));
        SelectItemOrFirst(*EndDateUnitComboBox, QStringLiteral("days"));
    };
    switch (d.DatesForReport) {
        case kDatesToday: forOneDay(today); return;
        case kDatesTomorrow: forOneDay(today + 1); return;
        case kDatesStartOnEndOn:
            StartDatePicker->SetDate(DateOf(d.DatesStartOn));
            EndDatePicker->SetDate(DateOf(d.DatesEndOn));
            SelectItemOrFirst(*EndDateKindComboBox, QStringLiteral("to"));
            return;
        default: break;
    }
    switch (d.DatesStart) {
        case kTodayStart: StartDatePicker->SetDate(today); return;
        case kTomorrowStart: StartDatePicker->SetDate(today + 1); return;
        case kNextMonthStart: StartDatePicker->SetDate(StartOfTheMonth(IncMonth(today, 1))); return;
        default: break;
    }
    // Any other code counts as "Next Sat"; a week from today when today is that weekday.
    const int weekday =
        d.DatesStart >= kNextSunStart && d.DatesStart <= kNextSatStart ? d.DatesStart - kNextSunStart + 1 : 7;
    // Example: code 5 gives weekday 3. If DayOfWeek of today is 5, ahead is (3 - 5 + 7) % 7 = 5
    // days; if it is 3, ahead is 0 and becomes 7.
    int ahead = (weekday - DayOfWeek(today) + 7) % 7;
    if (ahead == 0) ahead = 7;
    StartDatePicker->SetDate(today + ahead);
    SelectItemOrFirst(*EndDateKindComboBox, QStringLiteral("for"));
    EndDateForValueEdit->SetText(QString::number(d.GetEndDateForValue()));
    SelectItemOrFirst(*EndDateUnitComboBox, d.EndDateForUnit);
}

void TReportsForm::SaveCurrentReportItemClick() {
    if (!CurrentSetup) return;
    // The controls are copied in before saving, so the saved text is what is on screen; the
    // callback passed along writes the setup back to the controls, and the menu is then refilled.
    ControlsToSetup(*CurrentSetup);
    reports::SaveCurrentReport(data_, *CurrentSetup, *ReportsQuery, [this] { SetupToControls(*CurrentSetup); });
    FillReportsMenu();
}

void TReportsForm::ManageItemClick() {
    if (reports::ManageReports(data_)) FillReportsMenu();
}

void TReportsForm::PageSetupButtonClick() {
    // The new paper reaches the shared printer setup only when a current setup exists and the
    // dialog returns true.
    if (CurrentSetup && ExecutePageSetup(CurrentSetup->PaperSetup, reportPrinter_->GetPrinterName()))
        CurrentSetup->PaperSetup.ApplyToPrinterSetup(reportPrinter_->GetPrinterSetup());
}

// Builds a local form and gives it FirstDayOfWeek, which WeekFirstDay and MonthFirstDay fall back
// to without grids, and CurrentDate, which TakeMainWindowState uses. It then loads the report,
// runs it if destination asks, and the form is destroyed on return.
void RunSavedReport(TData& data, TSQLData& sqlData, const QString& name, int destination, int firstDayOfWeek) {
    TReportsForm form(data, sqlData);
    form.FirstDayOfWeek = firstDayOfWeek;
    form.CurrentDate = DateOf(Date());
    form.LoadSavedReport(name, destination);
}
