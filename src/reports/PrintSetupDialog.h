// TPrintSetupDialog: the "Print Setup" dialog over one engine printer.
#pragma once

#include "platform/ui/Form.h"

class TButton;
class TPrintDialogFrame;
class TppPrinter;

class TPrintSetupDialog : public TForm {
public:
    explicit TPrintSetupDialog(QWidget* owner = nullptr);

    TPrintDialogFrame* PrintDialogFrame;
    TButton* OkButton;
    TButton* CancelButton;

    // The printer the dialog edits; not owned. The caller reads its settings, and the frame's page request,
    // after OK.
    TppPrinter* Printer = nullptr;

    void FormShow();
    void OkButtonClick();
};
