// TppNoDataDialog: tells the user that a report found no data.
#pragma once

#include "reportengine/dialogs/ppForms.h"

class TButton;
class TMemo;

class TppNoDataDialog : public TppCustomNoDataDialog {
public:
    explicit TppNoDataDialog(QWidget* owner = nullptr);

    TButton* btnOK;
    TMemo* memMessage;

protected:
    void LanguageChanged() override;
};
