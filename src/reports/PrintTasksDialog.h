// TPrintTasksDialog: "Print Tasks", the printer, pages and copies of the task list printout with its paper.
#pragma once

#include "platform/ui/Form.h"

class TButton;
class TPaperSetup;
class TPrintDialogFrame;
class TppPrinter;

class TPrintTasksDialog : public TForm {
public:
    // The modal result of "Preview".
    static constexpr int kPreviewResult = 102;

    explicit TPrintTasksDialog(QWidget* owner = nullptr);

    TPrintDialogFrame* PrintDialogFrame;
    TButton* PageSetupButton;
    TButton* PrintButton;
    TButton* PreviewButton;
    TButton* CancelButton;

    // Both the caller's; set before showing. The paper is written into the printer's setup on show and after
    // each confirmed Page Setup.
    TppPrinter* Printer = nullptr;
    TPaperSetup* PaperSetup = nullptr;

    void FormShow();
    void PageSetupButtonClick();
    void PrintButtonClick();
};
