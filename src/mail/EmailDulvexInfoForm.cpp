// The notice shown while the user's mail program is started.
#include "mail/EmailDulvexInfoForm.h"

#include "platform/rtl/Clock.h"
#include "platform/ui/Containers.h"
#include "platform/ui/FormDescription.h"

TEmailDulvexInfoForm::TEmailDulvexInfoForm(QWidget* owner) : TForm(owner) {
    ui::DescribeForm(*this, {"EmailDulvexInfoForm", "", bsNone, poScreenCenter, 339, 149},
                     {
                         // name            class     parent left top width height caption
                         {FORM_MEMBER(Panel), "TPanel", "", 0, 0, 339, 149, "Launching user's default mail program",
                          "Align=alClient"},
                     });
    Loaded();
}

namespace mail {

void ShowMailProgramNotice(QWidget* owner) {
    TEmailDulvexInfoForm notice(owner);
    notice.Show();
    // Painted now: the wait below takes no messages.
    notice.Repaint();
    if (owner) owner->repaint();
    Sleep(kMailProgramNoticeMs);
    notice.Close();
}

}  // namespace mail
