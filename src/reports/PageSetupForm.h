// TPageSetupForm: the "Page Setup" dialog over one paper setup.
#pragma once

#include "platform/ui/Form.h"

class TButton;
class TPaperSetup;
class TPaperSetupFrame;

class TPageSetupForm : public TForm {
public:
    explicit TPageSetupForm(QWidget* owner = nullptr);

    TPaperSetupFrame* PaperSetupFrame;
    TButton* OkButton;
    TButton* CancelButton;

    // The dialog and its frame work on this setup; it is changed only by OK.
    void SetPaperSetup(TPaperSetup* setup) { paperSetup_ = setup; }
    TPaperSetup* PaperSetup() const { return paperSetup_; }
    // The printer whose papers and bins are offered; the system's default until set.
    void SetPrinterName(const QString& name) { printerName_ = name; }

    void FormShow();
    void OkButtonClick();

private:
    TPaperSetup* paperSetup_ = nullptr;
    QString printerName_ = QStringLiteral("Default");
};

// Shows "Page Setup" modally over the setup with the printer's papers and bins; true when the user confirmed it
// with OK, and only then is the setup changed.
bool ExecutePageSetup(TPaperSetup& setup, const QString& printerName = QStringLiteral("Default"));
