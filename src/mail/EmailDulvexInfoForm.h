// TEmailDulvexInfoForm: the borderless notice shown while the user's mail program is started to write to the maker.
#pragma once

#include "platform/ui/Form.h"

class TPanel;

class TEmailDulvexInfoForm : public TForm {
public:
    explicit TEmailDulvexInfoForm(QWidget* owner = nullptr);

    TPanel* Panel;
};

namespace mail {

// How long the notice stays before the mail program starts.
constexpr quint32 kMailProgramNoticeMs = 1250;

// Shows the notice without modality for kMailProgramNoticeMs on the current clock, then closes it.
void ShowMailProgramNotice(QWidget* owner);

}  // namespace mail
