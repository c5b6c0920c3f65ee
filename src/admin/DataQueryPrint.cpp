// The SQL query window's printout: the result printed or previewed through the program's Print dialog and
// preview window, on the window's paper, with the preview's size and zoom carried from the last one.
#include "admin/DataQuery.h"
#include "admin/RvPrintQueryForm.h"
#include "core/util/VersionHistory.h"
#include "reports/RvPreview.h"
#include "reports/RvPrinterSetup.h"

void TDataQueryForm::PrintResult(bool preview) {
    const QString previewKey =
        VersionHistory ? VersionHistory->GetCurrentKey() + QStringLiteral("\\Preview") : QString();
    TRvPreview settings;
    if (!previewKey.isEmpty()) settings.LoadFromRegistry(HKEY_CURRENT_USER, previewKey);
    TRvPrinterSetup printerSetup;
    TRvPrintQueryForm print;
    print.RvSystem.DefaultDest = preview ? rdPreview : rdPrinter;
    print.RvSystem.SystemSetups = preview ? TSystemSetups{} : TSystemSetups{ssAllowSetup};
    print.Orientation = PaperSetup.Orientation;
    print.MarginTop = PaperSetup.MarginTop;
    print.MarginBottom = PaperSetup.MarginBottom;
    print.MarginLeft = PaperSetup.MarginLeft;
    print.MarginRight = PaperSetup.MarginRight;
    print.PrintFooter = true;
    Query.First();
    print.DataSet = &Query;
    print.RvSystem.OverridePreview = [&settings](TRvSystem& system, TOverrideMode mode,
                                                 std::unique_ptr<QWidget>& form) {
        settings.OverridePreview(system, mode, form);
    };
    print.RvSystem.OverrideSetup = [&printerSetup](TRvSystem& system, TOverrideMode mode,
                                                   std::unique_ptr<QWidget>& form) {
        printerSetup.OverrideSetup(system, mode, form);
    };
    print.RvSystem.Execute();
    if (!previewKey.isEmpty()) settings.SaveToRegistry(HKEY_CURRENT_USER, previewKey);
}
