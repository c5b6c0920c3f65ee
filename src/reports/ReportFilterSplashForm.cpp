// The report filter notice: shown, it closes with OK after its timer's interval.
#include "reports/ReportFilterSplashForm.h"

#include "platform/ui/Containers.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Timer.h"

TReportFilterSplashForm::TReportFilterSplashForm(QWidget* owner) : TForm(owner) {
    ui::DescribeForm(*this, {"ReportFilterSplashForm", "Report Filter", bsNone, poScreenCenter, 273, 102},
                     {
                         // name    class     parent left top width height caption  properties
                         {FORM_MEMBER(Panel1), "TPanel", "", 0, 0, 273, 102, "Filtering report...", "Align=alClient"},
                     });
    SetFormStyle(fsStayOnTop);
    Timer1 = new TTimer(this);
    Timer1->SetEnabled(false);
    Timer1->SetInterval(800);
    Timer1->SetOnTimer([this](QObject*) { Timer1Timer(); });
    OnShow = [this](QObject*) { Timer1->SetEnabled(true); };
    OnClose = [this](QObject*, TCloseAction&) { Timer1->SetEnabled(false); };
    Loaded();
}

void TReportFilterSplashForm::Timer1Timer() {
    Timer1->SetEnabled(false);
    SetModalResult(mrOk);
}
