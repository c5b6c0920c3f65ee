// TppCancelDialog: what is printing, with a Cancel button; shown modally it starts the job itself.
#pragma once

#include "reportengine/dialogs/ppForms.h"

class TButton;
class TMemo;

class TppCancelDialog : public TppCustomCancelDialog {
public:
    explicit TppCancelDialog(QWidget* owner = nullptr);

    TButton* btnCancel;
    TMemo* memMessage;

    void btnCancelClick();

protected:
    void Activate() override;
    void LanguageChanged() override;
    void StatusTextChanged() override;
};
