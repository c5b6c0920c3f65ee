// TReportFilterSplashForm: the short notice "Filtering report..." shown while the client use report is narrowed
// to the typed clients; it closes itself.
#pragma once

#include "platform/ui/Form.h"

class TPanel;
class TTimer;

class TReportFilterSplashForm : public TForm {
public:
    explicit TReportFilterSplashForm(QWidget* owner = nullptr);

    TPanel* Panel1;
    // 800 ms, started when the notice shows.
    TTimer* Timer1;

private:
    void Timer1Timer();
};
