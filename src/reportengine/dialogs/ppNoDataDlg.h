// TppNoDataDialog: tells the user that a report found no data. Its window is TppNoDataDialogWindow.
#pragma once

#include "reportengine/dialogs/ppCDlg.h"

class TppNoDataDialogWindow : public TppCustomCancelWindow {
public:
    explicit TppNoDataDialogWindow(TppCustomCancelDialog& dialog);

    TButton* btnOK;
    TMemo* memMessage;

protected:
    void LanguageChanged() override;
};

class TppNoDataDialog : public TppCancelWindowedForm<TppCustomNoDataDialog, TppNoDataDialogWindow> {
    REPORTENGINE_CLASS(TppNoDataDialog)
public:
    explicit TppNoDataDialog(reportengine::EngineComponent* owner) : TppCancelWindowedForm(owner) {}

protected:
    ~TppNoDataDialog() override = default;
};
