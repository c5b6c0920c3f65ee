// TppCancelDialog: what is printing, with a Cancel button; shown modally it starts the job itself. Its window is
// TppCancelDialogWindow.
#pragma once

#include "reportengine/dialogs/ppFormWindow.h"

class TButton;
class TMemo;

class TppCancelDialogWindow : public TppCustomCancelWindow {
public:
    explicit TppCancelDialogWindow(TppCustomCancelDialog& dialog);

    TButton* btnCancel;
    TMemo* memMessage;

    void btnCancelClick();
    void StatusTextChanged() override;

protected:
    void Activate() override;
    void LanguageChanged() override;
};

// An engine cancel dialog (or a descendant) standing on a TppCustomCancelWindow: the window shows the status text
// and runs the start timer.
template <class EngineForm, class Window>
class TppCancelWindowedForm : public TppWindowedForm<EngineForm, Window> {
public:
    using TppWindowedForm<EngineForm, Window>::TppWindowedForm;

protected:
    ~TppCancelWindowedForm() override = default;
    void StatusTextChanged() override {
        if (this->FormWindow()) this->FormWindow()->StatusTextChanged();
    }
    int RunModalWithStart() override { return this->FormWindow() ? this->FormWindow()->ShowModalWithStart() : 0; }
};

class TppCancelDialog : public TppCancelWindowedForm<TppCustomCancelDialog, TppCancelDialogWindow> {
    REPORTENGINE_CLASS(TppCancelDialog)
public:
    explicit TppCancelDialog(reportengine::EngineComponent* owner) : TppCancelWindowedForm(owner) {}

protected:
    ~TppCancelDialog() override = default;
};
