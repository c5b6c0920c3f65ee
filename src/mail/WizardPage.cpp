// The shared frame of the e-mail settings wizard pages.
#include "mail/WizardPage.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Label.h"

namespace mail {

// The description may take two lines; the title panel is high enough for them at larger desktop fonts.
WizardPage::WizardPage(QWidget* owner, const QString& name, const QString& title, const QString& description)
    : WizardForm(owner) {
    ui::DescribeForm(
        *this, {name, "Email Settings Wizard", bsDialog, poScreenCenter, 470, 398},
        {
            // name              class     parent        left top  width height caption properties
            {FORM_MEMBER(TopPanel), "TPanel", "", 0, 0, 470, 64, "", "Color=clWhite"},
            {FORM_MEMBER(TitleLabel), "TLabel", "TopPanel", 16, 8, 440, 18, title, "AutoSize=False; Font.Style=fsBold"},
            {FORM_MEMBER(DescriptionLabel), "TLabel", "TopPanel", 32, 26, 430, 36, description,
             "AutoSize=False; WordWrap=True"},
            {FORM_MEMBER(MiddlePanel), "TPanel", "", 0, 64, 470, 286, "", "BevelOuter=bvNone"},
            {FORM_MEMBER(BottomPanel), "TPanel", "", 0, 350, 470, 48},
            {FORM_MEMBER(CancelButton), "TButton", "BottomPanel", 16, 12, 75, 25, "Cancel",
             "Cancel=True; ModalResult=mrCancel"},
            {FORM_MEMBER(PrevButton), "TButton", "BottomPanel", 294, 12, 75, 25, "Prev", "ModalResult=mrBack"},
            {FORM_MEMBER(NextButton), "TButton", "BottomPanel", 379, 12, 75, 25, "Next", "ModalResult=mrNext"},
        });
}

}  // namespace mail
