// The preview's page widget: the page drawn at the zoom's resolution on a grey ground with its shadow.
#include "platform/print/RvRenderPreview.h"

#include "platform/ui/Dispatch.h"

#include <QPainter>
#include <QScrollArea>
#include <QWidget>
#include <cmath>

namespace {

const QColor kRvPreviewGround(128, 128, 128);

}  // namespace

class TRvRenderPreview::PageView : public QWidget {
public:
    PageView(TRvRenderPreview& preview, QWidget* parent) : QWidget(parent), preview_(preview) {}

protected:
    // Everything is grey first. Then come the shadow, offset by its depth, and the white page. The
    // clip keeps drawing from spilling into the margins, and the page is painted with its top left
    // at the origin.
    void paintEvent(QPaintEvent*) override {
        ui::Dispatch(this, [this] {
            QPainter painter(this);
            painter.fillRect(rect(), kRvPreviewGround);
            // Holding its own reference keeps the pages alive for the whole paint, even if the
            // store is replaced meanwhile.
            const auto pages = preview_.PageStore();
            const int index = preview_.CurrentPage() - 1;
            // Page 0, which the preview shows when it has no pages, draws the ground alone.
            if (!pages || index < 0 || index >= pages->pages.size()) return;
            const QRect page = preview_.PageRect();
            const int shadow = preview_.ShadowDepth;
            if (shadow > 0) painter.fillRect(page.translated(shadow, shadow), Qt::black);
            painter.fillRect(page, Qt::white);
            painter.setClipRect(page);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.translate(page.topLeft());
            prn::PaintRvPage(painter, pages->pages[index], preview_.PixelsPerInch());
        });
    }

private:
    TRvRenderPreview& preview_;
};

TRvRenderPreview::TRvRenderPreview(QScrollArea* scrollBox)
    : scrollBox_(scrollBox), view_(new PageView(*this, scrollBox)) {
    scrollBox_->setWidget(view_);
    // The widget keeps the size Resize gives it, so the scroll bars appear when the page outgrows
    // the window, and a smaller page is centred.
    scrollBox_->setWidgetResizable(false);
    scrollBox_->setAlignment(Qt::AlignCenter);
    // The ground around a page smaller than the window is the page's own grey.
    QPalette ground = scrollBox_->viewport()->palette();
    ground.setColor(QPalette::Window, kRvPreviewGround);
    scrollBox_->viewport()->setPalette(ground);
    scrollBox_->viewport()->setAutoFillBackground(true);
    Resize();
}

TRvRenderPreview::~TRvRenderPreview() {
    // The view paints through this object; it goes with it.
    if (scrollBox_ && scrollBox_->widget() == view_) std::unique_ptr<QWidget> view(scrollBox_->takeWidget());
}

void TRvRenderPreview::SetPageStore(std::shared_ptr<const prn::RvPageStore> pages) {
    pages_ = std::move(pages);
    Resize();
}

// The screen's logical resolution is scaled by the zoom: 96 dpi at 150% gives 144 pixels per inch.
double TRvRenderPreview::PixelsPerInch() const { return view_->logicalDpiX() * zoom_ / 100.0; }

int TRvRenderPreview::Pages() const { return pages_ ? int(pages_->pages.size()) : 0; }

void TRvRenderPreview::SetZoomFactor(double percent) {
    zoom_ = std::clamp(percent, 1.0, 1000.0);
    Resize();
}

void TRvRenderPreview::SetShadowDepth(int depth) {
    ShadowDepth = std::max(0, depth);
    Resize();
}

void TRvRenderPreview::SetMarginPercent(double percent) {
    MarginPercent = std::max(0.0, percent);
    Resize();
}

// The widget's width is the page's times (1 + 2 margins) plus the shadow; its height the page's plus the same two
// margins plus the shadow.
double TRvRenderPreview::ZoomPageWidthFactor() const {
    // With an 800-pixel viewport and a 2-pixel shadow there are 798 pixels of room. A page 8.5
    // inches wide with 5% margins needs 9.35 inches, which is 897.6 pixels at 96 dpi, so the
    // factor is about 88.9%.
    if (!pages_) return zoom_;
    const double room = scrollBox_->viewport()->width() - ShadowDepth;
    const double inches = pages_->pageWidth * (1 + 2 * MarginPercent / 100);
    return std::max(1.0, room / (inches * view_->logicalDpiX()) * 100);
}

double TRvRenderPreview::ZoomPageFactor() const {
    if (!pages_) return zoom_;
    const double room = scrollBox_->viewport()->height() - ShadowDepth;
    // The margins are a percent of the width, so the height adds 2 × 5% × 8.5 = 0.85 inch to an
    // 11-inch page. That makes 11.85 inches, 1137.6 pixels at 96 dpi; with 478 pixels of room the
    // factor is 42%. The smaller of the height and width factors wins, and it is never below 1%.
    const double inches = pages_->pageHeight + 2 * MarginPercent / 100 * pages_->pageWidth;
    return std::max(1.0, std::min(ZoomPageWidthFactor(), room / (inches * view_->logicalDpiX()) * 100));
}

// The step is clamped like any zoom, so zooming out from 5% lands on 1%.
void TRvRenderPreview::ZoomIn() { SetZoomFactor(zoom_ + ZoomInc); }
void TRvRenderPreview::ZoomOut() { SetZoomFactor(zoom_ - ZoomInc); }

QRect TRvRenderPreview::PageRect() const {
    if (!pages_) return {};
    const double ppi = PixelsPerInch();
    // Both margins come from the page's width: 8.5 inches at 96 ppi with 5% gives 40.8, rounded to
    // 41 pixels, around an 816 × 1056 page.
    const int margin = int(std::lround(pages_->pageWidth * ppi * MarginPercent / 100));
    return QRect(margin, margin, int(std::lround(pages_->pageWidth * ppi)), int(std::lround(pages_->pageHeight * ppi)));
}

void TRvRenderPreview::Resize() {
    const QRect page = PageRect();
    const int margin = page.left();
    // Without pages the rectangle is empty, so the widget shrinks to the shadow's size.
    view_->resize(page.width() + 2 * margin + ShadowDepth, page.height() + 2 * margin + ShadowDepth);
    view_->update();
}

void TRvRenderPreview::RenderPage(int page) {
    // Pages are kept within 1 to Pages(), or at 0 when there are none: asking for page 7 of 5
    // shows page 5. OnPageChange fires even when the page stays the same.
    page_ = std::clamp(page, Pages() > 0 ? 1 : 0, Pages());
    view_->update();
    if (OnPageChange) OnPageChange(*this);
}

void TRvRenderPreview::NextPage() {
    // At the last page nothing is called, so OnPageChange does not fire.
    if (page_ < Pages()) RenderPage(page_ + 1);
}

void TRvRenderPreview::PrevPage() {
    // At the first page nothing is called.
    if (page_ > 1) RenderPage(page_ - 1);
}
