// The LDAP directory dialog's two pages and its close box.
#include "mail/LDAPServerPropertiesForm.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Label.h"

#include <QCloseEvent>

// Ok and Cancel close the dialog through their ModalResult properties; the close box is handled in
// closeEvent.
TLDAPServerPropertiesForm::TLDAPServerPropertiesForm(QWidget* owner) : TForm(owner) {
    ui::DescribeForm(
        *this, {"LDAPServerPropertiesForm", "LDAPServerPropertiesForm", bsDialog, poScreenCenter, 391, 317},
        {
            // name            class          parent         left top width height caption properties
            {FORM_MEMBER(PageControl), "TPageControl", "", 8, 8, 375, 262},
            {"GeneralSheet", "TTabSheet", "PageControl", 0, 0, 0, 0, "General"},
            {"NameLabel", "TLabel", "GeneralSheet", 12, 15, 110, 18, "&Name:"},
            {FORM_MEMBER(NameEdit), "TEdit", "GeneralSheet", 126, 12, 230, 23},
            {"HostnameLabel", "TLabel", "GeneralSheet", 12, 45, 110, 18, "H&ostname:"},
            {FORM_MEMBER(HostnameEdit), "TEdit", "GeneralSheet", 126, 42, 230, 23},
            {"BaseDNLabel", "TLabel", "GeneralSheet", 12, 75, 110, 18, "&Base DN:"},
            {FORM_MEMBER(BaseDNEdit), "TEdit", "GeneralSheet", 126, 72, 230, 23},
            {"PortNumberLabel", "TLabel", "GeneralSheet", 12, 105, 110, 18, "&Port number:"},
            {FORM_MEMBER(PortNumberEdit), "TEdit", "GeneralSheet", 126, 102, 70, 23, "389"},
            {"BindDNLabel", "TLabel", "GeneralSheet", 12, 135, 110, 18, "B&ind DN:"},
            {FORM_MEMBER(BindDNEdit), "TEdit", "GeneralSheet", 126, 132, 230, 23},
            {FORM_MEMBER(UseSSLCheckBox), "TCheckBox", "GeneralSheet", 12, 168, 344, 21, "Use secure connection (SSL)"},
            {"AdvancedSheet", "TTabSheet", "PageControl", 0, 0, 0, 0, "Advanced"},
            {"MaxSizeLabel", "TLabel", "AdvancedSheet", 12, 15, 200, 18, "Maximum entries to return"},
            {FORM_MEMBER(MaxSizeEdit), "TEdit", "AdvancedSheet", 220, 12, 70, 23},
            {FORM_MEMBER(OkButton), "TButton", "", 222, 282, 75, 25, "Ok", "Default=True; ModalResult=mrOk"},
            {FORM_MEMBER(CancelButton), "TButton", "", 308, 282, 75, 25, "Cancel", "Cancel=True; ModalResult=mrCancel"},
        });
    // The dialog opens on the General page.
    PageControl->SetActivePageIndex(0);
    Loaded();
}

// The close box never closes the window directly. The event is refused and the outcome is deferred
// through ui::Dispatch. When the dialog is modal, the close box gives mrOk, so it keeps the edits
// just like Ok rather than Cancel. When it is not modal, the deferred call uses Close instead.
void TLDAPServerPropertiesForm::closeEvent(QCloseEvent* e) {
    e->ignore();
    ui::Dispatch(this, [this] {
        if (Modal()) SetModalResult(mrOk);
        else Close();
    });
}
