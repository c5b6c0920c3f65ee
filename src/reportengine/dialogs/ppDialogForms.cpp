// The print, cancel and no-data dialogs for their abstract classes.
#include "reportengine/dialogs/ppDialogForms.h"

#include "reportengine/dialogs/ppCDlg.h"
#include "reportengine/dialogs/ppNoDataDlg.h"
#include "reportengine/dialogs/ppPDlg.h"

namespace reportengine {

EngineDialogFormsRegistration::EngineDialogFormsRegistration() {
    RegisterFormClass(TppCustomPrintDialog::StaticClass(), TppPrintDialog::StaticClass());
    RegisterFormClass(TppCustomCancelDialog::StaticClass(), TppCancelDialog::StaticClass());
    RegisterFormClass(TppCustomNoDataDialog::StaticClass(), TppNoDataDialog::StaticClass());
}

EngineDialogFormsRegistration::~EngineDialogFormsRegistration() {
    UnregisterFormClass(&TppCustomPrintDialog::StaticClass());
    UnregisterFormClass(&TppCustomCancelDialog::StaticClass());
    UnregisterFormClass(&TppCustomNoDataDialog::StaticClass());
}

}  // namespace reportengine
