// The plain preview: the report system's pages at the whole-page zoom; Page Up and Page Down turn the pages.
#include "platform/print/RvPlainPreview.h"

#include "platform/print/RvRenderPreview.h"
#include "platform/print/RvSystem.h"
#include "platform/ui/Dispatch.h"

#include <QKeyEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace prn {

// The page store is set before OnPreviewSetup runs, so that hook already sees the pages. Fitting
// the whole page waits for OnShow because ZoomPageFactor reads the viewport's size, which is only
// final once the window is shown.
RvPlainPreview::RvPlainPreview(TRvSystem& system) {
    setObjectName(QStringLiteral("RvPlainPreview"));
    SetCaption(system.TitlePreview);
    SetPosition(poScreenCenter);
    SetClientWidth(696);
    SetClientHeight(480);
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scrollBox = new QScrollArea(ClientArea());
    layout->addWidget(scrollBox);
    preview_ = std::make_unique<TRvRenderPreview>(scrollBox);
    preview_->SetMarginPercent(system.SystemPreview.MarginPercent);
    preview_->SetShadowDepth(2);
    preview_->SetPageStore(system.PageStore());
    if (system.OnPreviewSetup) system.OnPreviewSetup(*preview_);
    OnShow = [this](QObject*) { preview_->SetZoomFactor(preview_->ZoomPageFactor()); };
    // With no pages, RenderPage leaves the preview on page 0, which draws only the grey ground.
    preview_->RenderPage(1);
    if (system.OnPreviewShow) system.OnPreviewShow(*preview_);
    Loaded();
}

RvPlainPreview::~RvPlainPreview() = default;

// Any key other than Page Up and Page Down goes on to the form's own handling.
void RvPlainPreview::keyPressEvent(QKeyEvent* event) {
    ui::Dispatch(this, [this, event] {
        if (event->key() == Qt::Key_PageDown) preview_->NextPage();
        else if (event->key() == Qt::Key_PageUp) preview_->PrevPage();
        else TForm::keyPressEvent(event);
    });
}

}  // namespace prn
