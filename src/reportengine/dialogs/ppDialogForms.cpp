// The print, cancel, no-data and template dialogs for their abstract classes.
#include "reportengine/dialogs/ppDialogForms.h"

#include "reportengine/dialogs/ppCDlg.h"
#include "reportengine/dialogs/ppNoDataDlg.h"
#include "reportengine/dialogs/ppPDlg.h"
#include "reportengine/dialogs/ppTmplDlg.h"

namespace reportengine {

EngineDialogFormsRegistration::EngineDialogFormsRegistration() {
    RegisterFormClass(TppCustomPrintDialog::StaticClass(), TppPrintDialog::StaticClass());
    RegisterFormClass(TppCustomCancelDialog::StaticClass(), TppCancelDialog::StaticClass());
    RegisterFormClass(TppCustomNoDataDialog::StaticClass(), TppNoDataDialog::StaticClass());
    RegisterFormClass(TppCustomTemplateDialog::StaticClass(), TppTemplateDialog::StaticClass());
    RegisterFormClass(TppCustomTemplateErrorDialog::StaticClass(), TppTemplateErrorDialog::StaticClass());
}

EngineDialogFormsRegistration::~EngineDialogFormsRegistration() {
    UnregisterFormClass(&TppCustomPrintDialog::StaticClass());
    UnregisterFormClass(&TppCustomCancelDialog::StaticClass());
    UnregisterFormClass(&TppCustomNoDataDialog::StaticClass());
    UnregisterFormClass(&TppCustomTemplateDialog::StaticClass());
    UnregisterFormClass(&TppCustomTemplateErrorDialog::StaticClass());
}

}  // namespace reportengine
