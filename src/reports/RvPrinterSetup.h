// TRvPrinterSetup: the handler that puts the program's Print dialog in place of the print engine's setup.
#pragma once

#include "platform/print/RvSystem.h"

class TRvPrinterSetup {
public:
    // Create makes the dialog for the system, show runs it and marks the run cancelled exactly when it closes with
    // Cancel, free frees it; wait does nothing.
    void OverrideSetup(TRvSystem& system, TOverrideMode mode, std::unique_ptr<QWidget>& form);
};
