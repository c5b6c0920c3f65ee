// Opening the report chooser from the main window and running saved reports through it.
#include "app/main/ReportWindows.h"

#include "app/main/MainForm.h"
#include "app/main/MainFormCommands.h"
#include "data/module/DataModule.h"
#include "data/module/SQLDataModule.h"
#include "platform/ui/Buttons.h"
#include "reports/Reports.h"

void InstallReportWindows(TMainWindowServices& services, const TProgramModules& modules) {
    services.Reports = [modules](TMainForm& form) {
        const TReportsRequest request = ReportsRequestOf(form);
        TReportsForm chooser(modules.data, modules.lookup);
        chooser.CurrentDate = request.Date;
        chooser.DayGrid = request.DayGrid;
        chooser.WeekGrid = request.WeekGrid;
        chooser.MonthGrid = request.MonthGrid;
        chooser.ColumnWidth = request.ColumnWidth;
        chooser.FirstDayOfWeek = form.Preferences.EffectiveFirstDayOfWeek();
        chooser.LastResourceName = request.ResourceName;
        chooser.LastGroupName = request.GroupName;
        // The resource choice first: the group day view is open only with a group chosen.
        if (!request.ResourceChoice.isEmpty()) chooser.Find<TRadioButton>(request.ResourceChoice)->SetChecked(true);
        if (!request.ReportChoice.isEmpty()) chooser.Find<TRadioButton>(request.ReportChoice)->SetChecked(true);
        chooser.ShowModal();
    };
    services.RunSavedReport = [modules](TMainForm& form, const QString& reportName, int mode) {
        RunSavedReport(modules.data, modules.lookup, reportName, mode, form.Preferences.EffectiveFirstDayOfWeek());
    };
}
