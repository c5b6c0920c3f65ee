// The tab bar's painting kept per look and drawn anew for a new one.
#include "platform/ui/CachedTabBar.h"

#include "platform/ui/Dispatch.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStylePainter>
#include <QToolButton>
#include <algorithm>

namespace ui {

namespace {

// The looks kept beyond one per tab: the bar with the focus or the mouse on it, and a tab whose text changed.
constexpr std::size_t kSpareLooks = 2;

// QStyleOptionTab has no equality of its own, so every field a style may draw from is compared.
// Palette and icon are compared by cache key, which changes whenever their contents change.
bool SameTab(const QStyleOptionTab& a, const QStyleOptionTab& b) {
    return a.state == b.state && a.direction == b.direction && a.rect == b.rect &&
           a.palette.cacheKey() == b.palette.cacheKey() &&
           a.palette.currentColorGroup() == b.palette.currentColorGroup() && a.shape == b.shape && a.text == b.text &&
           a.icon.cacheKey() == b.icon.cacheKey() && a.row == b.row && a.position == b.position &&
           a.selectedPosition == b.selectedPosition && a.cornerWidgets == b.cornerWidgets && a.iconSize == b.iconSize &&
           a.documentMode == b.documentMode && a.leftButtonSize == b.leftButtonSize &&
           a.rightButtonSize == b.rightButtonSize && a.features == b.features && a.tabIndex == b.tabIndex;
}

}  // namespace

// std::equal given both ranges is false when the tab counts differ, so showing or hiding a tab
// makes a new look.
bool CachedTabBar::Look::operator==(const Look& other) const {
    return size == other.size && pixelRatio == other.pixelRatio && font == other.font &&
           std::equal(tabs.begin(), tabs.end(), other.tabs.begin(), other.tabs.end(), SameTab);
}

// The scroll buttons are the bar's direct QToolButton children, and any one of them shown sends
// painting back to the toolkit.
bool CachedTabBar::Keepable() const {
    if (drawBase() || isMovable()) return false;
    for (const QToolButton* button : findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (button->isVisible()) return false;
    return true;
}

// Hidden tabs are left out, but each kept option carries its own tabIndex, which PaintedFor
// matches against the current index.
CachedTabBar::Look CachedTabBar::LookNow() const {
    Look look{size(), devicePixelRatioF(), font(), {}};
    look.tabs.reserve(std::size_t(count()));
    for (int index = 0; index < count(); ++index) {
        if (!isTabVisible(index)) continue;
        QStyleOptionTab tab;
        initStyleOption(&tab, index);
        look.tabs.push_back(tab);
    }
    return look;
}

// A hit is spliced to the front, so the list runs from most to least recently used and eviction
// drops the back. Splicing moves no element, so the returned reference stays good until kept_ next
// loses an entry.
const QPixmap& CachedTabBar::PaintedFor(Look look) {
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        if (!(it->look == look)) continue;
        kept_.splice(kept_.begin(), kept_, it);
        return kept_.front().pixels;
    }
    // The pixmap is sized in device pixels: a 300×30 bar at ratio 1.5 gets 450×45. Setting the
    // ratio makes it paint and draw at 300×30 logical pixels.
    QPixmap pixels(look.size * look.pixelRatio);
    pixels.setDevicePixelRatio(look.pixelRatio);
    pixels.fill(Qt::transparent);
    {
        // As the toolkit draws the bar: the other tabs, then the current one over their edges.
        QStylePainter painter(&pixels, this);
        const auto draw = [&painter](QStyleOptionTab tab) {
            if (!(tab.state & QStyle::State_Enabled)) tab.palette.setCurrentColorGroup(QPalette::Disabled);
            painter.drawControl(QStyle::CE_TabBarTab, tab);
        };
        const QStyleOptionTab* current = nullptr;
        for (const QStyleOptionTab& tab : look.tabs) {
            // When the current tab is hidden, no option matches and the shown tabs are drawn in
            // order.
            if (tab.tabIndex == currentIndex()) current = &tab;
            else draw(tab);
        }
        if (current) draw(*current);
    }
    kept_.push_front({std::move(look), std::move(pixels)});
    // With 4 tabs up to 6 looks are kept, and pushing a seventh drops the least recently used.
    if (kept_.size() > std::size_t(count()) + kSpareLooks) kept_.pop_back();
    return kept_.front().pixels;
}

void CachedTabBar::changeEvent(QEvent* e) {
    ui::Dispatch(this, [this, e] {
        // Another style draws other tabs from the same options.
        if (e->type() == QEvent::StyleChange) kept_.clear();
        QTabBar::changeEvent(e);
    });
}

void CachedTabBar::paintEvent(QPaintEvent* e) {
    // Painting the toolkit's way also drops every kept pixmap.
    if (!Keepable()) {
        kept_.clear();
        return QTabBar::paintEvent(e);
    }
    ui::Dispatch(this, [this, e] {
        const QPixmap& pixels = PaintedFor(LookNow());
        QPainter painter(this);
        // The pixmap has the bar's own size, so it is drawn whole at the origin and the clip
        // limits the copy to the dirty region.
        painter.setClipRegion(e->region());
        painter.drawPixmap(0, 0, pixels);
    });
}

}  // namespace ui
