// TRvRenderPreview: one recorded page at a time in a scroll area, with zoom, a margin around the page and its
// shadow.
#pragma once

#include "platform/print/RvPage.h"

#include <QPointer>
#include <QScrollArea>
#include <functional>
#include <memory>

class TRvRenderPreview {
public:
    // Shows its pages in the scroll area, which keeps its own owner.
    explicit TRvRenderPreview(QScrollArea* scrollBox);
    ~TRvRenderPreview();
    TRvRenderPreview(const TRvRenderPreview&) = delete;
    TRvRenderPreview& operator=(const TRvRenderPreview&) = delete;

    QScrollArea* ScrollBox() const { return scrollBox_; }
    std::shared_ptr<const prn::RvPageStore> PageStore() const { return pages_; }
    void SetPageStore(std::shared_ptr<const prn::RvPageStore> pages);

    // Percent of the page's real size on the screen.
    double ZoomFactor() const { return zoom_; }
    void SetZoomFactor(double percent);
    // The factors at which the whole page, or its width, fits the scroll area.
    double ZoomPageFactor() const;
    double ZoomPageWidthFactor() const;
    double ZoomInc = 10;
    void ZoomIn();
    void ZoomOut();
    // Pixels of the page's shadow; the margin around the page is this percent of its shown width.
    int ShadowDepth = 0;
    double MarginPercent = 0;
    void SetShadowDepth(int depth);
    void SetMarginPercent(double percent);

    int CurrentPage() const { return page_; }
    int Pages() const;
    // Shows the page (1-based, kept within the pages).
    void RenderPage(int page);
    void NextPage();
    void PrevPage();
    std::function<void(TRvRenderPreview&)> OnPageChange;

    // The shown page's rectangle within the scrolled widget, in pixels.
    QRect PageRect() const;

private:
    class PageView;
    void Resize();
    double PixelsPerInch() const;

    QPointer<QScrollArea> scrollBox_;
    PageView* view_;
    std::shared_ptr<const prn::RvPageStore> pages_;
    double zoom_ = 100;
    int page_ = 0;
};
