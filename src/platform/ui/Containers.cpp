// Panels draw their caption and border; page controls keep their sheets as Qt tabs.
#include "platform/ui/Containers.h"

#include "platform/ui/CachedTabBar.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/KeyRouting.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>
#include <algorithm>

TPanel::TPanel(QWidget* parent) : ControlOf<QFrame>(parent) { UpdateFrame(); }

void TPanel::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void TPanel::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    update();
}

void TPanel::SetBevelOuter(TBevelCut bevel) {
    bevelOuter_ = bevel;
    UpdateFrame();
}

void TPanel::SetBorderWidth(int width) {
    borderWidth_ = width;
    UpdateFrame();
}

void TPanel::SetBorderStyle(TBorderStyle style) {
    borderStyle_ = style;
    UpdateFrame();
}

void TPanel::UpdateFrame() {
    if (borderStyle_ == bsSingle) setFrameStyle(QFrame::Box | QFrame::Plain);
    else if (bevelOuter_ == bvRaised) setFrameStyle(QFrame::Panel | QFrame::Raised);
    else if (bevelOuter_ == bvLowered) setFrameStyle(QFrame::Panel | QFrame::Sunken);
    else setFrameStyle(QFrame::NoFrame);
    setLineWidth(1);
    setContentsMargins(borderWidth_, borderWidth_, borderWidth_, borderWidth_);
    update();
}

void TPanel::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    if (caption_.isEmpty()) return;
    ui::Dispatch(this, [this] {
        QPainter painter(this);
        const Qt::Alignment horizontal = alignment_ == taLeftJustify    ? Qt::AlignLeft
                                         : alignment_ == taRightJustify ? Qt::AlignRight
                                                                        : Qt::AlignHCenter;
        painter.drawText(contentsRect(), int(horizontal | Qt::AlignVCenter), caption_);
    });
}

TPageControl::TPageControl(QWidget* parent) : ControlOf<QTabWidget>(parent) {
    pages_ = findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // Set up as the tab widget set up its own bar, which it deletes.
    auto* tabs = new ui::CachedTabBar(this);
    tabs->setObjectName(tabBar()->objectName());
    tabs->setDrawBase(tabBar()->drawBase());
    setTabBar(tabs);
    ui::ForwardKeys(*tabBar(), *this);
    connect(this, &QTabWidget::currentChanged, this, [this] {
        if (!changing_) ui::Dispatch(this, [this] { ui::Fire(OnChange, this); });
    });
}

TTabSheet* TPageControl::Pages(int index) const { return dynamic_cast<TTabSheet*>(widget(index)); }
TTabSheet* TPageControl::ActivePage() const { return dynamic_cast<TTabSheet*>(currentWidget()); }

void TPageControl::SetActivePage(TTabSheet* page) {
    if (page) setCurrentWidget(page);
}

bool TPageControl::event(QEvent* e) {
    if (e->type() != QEvent::LayoutRequest || !pages_) return ControlOf<QTabWidget>::event(e);
    // The tab widget answers every layout request, which each change of page posts, by repainting itself whole,
    // pages and all. Where the tabs and the pages keep their places only the tabs' strip and the frame's edge
    // between it and the pages are repainted, where a style joins the chosen tab to the frame: the rest of the
    // frame, costly to draw, stays as it was, and the pages repaint what they change.
    const QRect tabs = tabBar()->geometry();
    const QRect pages = pages_->geometry();
    const bool updatesDisabled = testAttribute(Qt::WA_UpdatesDisabled);
    setAttribute(Qt::WA_UpdatesDisabled, true);
    const bool handled = ControlOf<QTabWidget>::event(e);
    setAttribute(Qt::WA_UpdatesDisabled, updatesDisabled);
    if (tabBar()->geometry() != tabs || pages_->geometry() != pages) update();
    else update(TabsEdge(tabs, pages));
    return handled;
}

void TPageControl::paintEvent(QPaintEvent* e) {
    if (documentMode()) return ControlOf<QTabWidget>::paintEvent(e);
    // The frame is filled whole and clipped to what is dirty; a region of several rects (the tabs' strip beside the
    // tab bar, repainted at each change of page) makes that fill walk the frame's every line. Clipped to the
    // dirty bounds first, the same pixels cost a few lines.
    ui::Dispatch(this, [this, e] {
        QStyleOptionTabWidgetFrame frame;
        initStyleOption(&frame);
        frame.rect = style()->subElementRect(QStyle::SE_TabWidgetTabPane, &frame, this);
        const QRect dirty = e->region().boundingRect() & frame.rect;
        if (dirty.isEmpty()) return;
        QStylePainter painter(this);
        painter.setClipRect(dirty);
        painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
    });
}

QRect TPageControl::TabsEdge(QRect tabs, const QRect& pages) const {
    switch (tabPosition()) {
        case North: tabs.setBottom(std::max(tabs.bottom(), pages.top() - 1)); break;
        case South: tabs.setTop(std::min(tabs.top(), pages.bottom() + 1)); break;
        case West: tabs.setRight(std::max(tabs.right(), pages.left() - 1)); break;
        case East: tabs.setLeft(std::min(tabs.left(), pages.right() + 1)); break;
    }
    return tabs;
}

int TPageControl::WidthForTabs() const { return tabBar()->sizeHint().width(); }

bool TPageControl::WantsKey(Word key, TShiftState) const { return key == VK_LEFT || key == VK_RIGHT; }

TTabSheet::TTabSheet(TPageControl* pageControl) : ControlOf<QWidget>(nullptr), pageControl_(pageControl) {
    // Adding the first page makes it current; that is not a change the user made.
    pageControl_->changing_ = true;
    pageControl_->addTab(this, QString());
    pageControl_->changing_ = false;
}

QString TTabSheet::Caption() const { return pageControl_->tabText(PageIndex()); }
void TTabSheet::SetCaption(const QString& caption) { pageControl_->setTabText(PageIndex(), caption); }
int TTabSheet::PageIndex() const { return pageControl_->indexOf(const_cast<TTabSheet*>(this)); }
bool TTabSheet::TabVisible() const { return pageControl_->isTabVisible(PageIndex()); }
void TTabSheet::SetTabVisible(bool visible) { pageControl_->setTabVisible(PageIndex(), visible); }
