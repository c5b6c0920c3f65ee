// The status window: a caption and one line of text, repainted as each page passes.
#include "platform/print/RvStatusWindow.h"

#include "platform/ui/FormDescription.h"
#include "platform/ui/Label.h"

namespace prn {

RvStatusWindow::RvStatusWindow(const QString& caption) {
    ui::DescribeForm(*this, {"RvStatusWindow", caption, bsDialog, poScreenCenter, 260, 60},
                     {{ui::ControlName("lblStatus", label_), "TLabel", "", 16, 20, 228, 20, ""}});
    Loaded();
}

void RvStatusWindow::ShowPage(const QString& format, int page) {
    label_->SetCaption(QString(format).replace(QStringLiteral("%p"), QString::number(page)));
    if (isVisible()) label_->repaint();
}

QString RvStatusWindow::Text() const { return label_->Caption(); }

}  // namespace prn
