// The steps of the print engine's setup, served by the program's Print dialog.
#include "reports/RvPrinterSetup.h"

#include "reports/RavePrinterSetupDialog.h"

void TRvPrinterSetup::OverrideSetup(TRvSystem& system, TOverrideMode mode, std::unique_ptr<QWidget>& form) {
    switch (mode) {
        case omCreate: form = std::make_unique<TRavePrinterSetupDialog>(system); break;
        case omShow:
            if (auto* dialog = dynamic_cast<TRavePrinterSetupDialog*>(form.get()))
                system.Cancelled = dialog->ShowModal() == mrCancel;
            break;
        case omWait: break;
        case omFree: form.reset(); break;
    }
}
