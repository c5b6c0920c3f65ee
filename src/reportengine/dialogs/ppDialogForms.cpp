// The print, cancel, no-data, template and auto-search dialogs for their abstract classes.
#include "reportengine/dialogs/ppDialogForms.h"

#include "reportengine/dialogs/ppAutoSearchDialog.h"
#include "reportengine/dialogs/ppCDlg.h"
#include "reportengine/dialogs/ppNoDataDlg.h"
#include "reportengine/dialogs/ppPDlg.h"
#include "reportengine/dialogs/ppTmplDlg.h"

#include <vector>

namespace reportengine {

namespace {

// Pairs an abstract class the engine asks for with the concrete dialog class that stands behind
// it; both are references to the classes' static EngineClass objects.
struct DialogForm {
    const EngineClass& abstractClass;
    const EngineClass& formClass;
};

// Built afresh on each call, so the constructor and destructor walk the same six pairs in the same
// order.
std::vector<DialogForm> DialogForms() {
    return {{TppCustomPrintDialog::StaticClass(), TppPrintDialog::StaticClass()},
            {TppCustomCancelDialog::StaticClass(), TppCancelDialog::StaticClass()},
            {TppCustomNoDataDialog::StaticClass(), TppNoDataDialog::StaticClass()},
            {TppCustomTemplateDialog::StaticClass(), TppTemplateDialog::StaticClass()},
            {TppCustomTemplateErrorDialog::StaticClass(), TppTemplateErrorDialog::StaticClass()},
            {TppCustomAutoSearchDialog::StaticClass(), TppAutoSearchDialog::StaticClass()}};
}

}  // namespace

EngineDialogFormsRegistration::EngineDialogFormsRegistration() {
    for (const DialogForm& form : DialogForms()) RegisterFormClass(form.abstractClass, form.formClass);
}

// A form the program registered for the same class meanwhile stays.
EngineDialogFormsRegistration::~EngineDialogFormsRegistration() {
    // The check compares the registered class's address with this library's form class, so only a
    // registration still naming that form is removed.
    for (const DialogForm& form : DialogForms())
        if (FindFormClass(form.abstractClass) == &form.formClass) UnregisterFormClass(&form.abstractClass);
}

}  // namespace reportengine
