// The menu pop-up paints its items itself, so that a menu can break into columns.
#include "controls/edit/CalendarMenuView.h"

#include "platform/ui/Dispatch.h"
#include "platform/ui/Events.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace controls {
namespace {

// kFrame is the margin inside the window around the columns, kTextPad the room after the widest
// caption, and kSeparatorHeight a separator row's height.
constexpr int kFrame = 2;
constexpr int kTextPad = 12;
constexpr int kSeparatorHeight = 8;

// This is a half-open test: Right and Bottom lie outside, so two items that touch never both
// contain a point.
bool Contains(const TRect& r, QPoint p) {
    return p.x() >= r.Left && p.x() < r.Right && p.y() >= r.Top && p.y() < r.Bottom;
}

}  // namespace

CalendarMenuView::CalendarMenuView(std::vector<CalendarMenuItem> items)
    : QWidget(nullptr, Qt::Popup), items_(std::move(items)) {
    // Mouse tracking lets mouseMoveEvent follow the pointer with no button held, which keeps the
    // hot item current. WA_NoMouseReplay keeps the press that closes the pop-up from being
    // replayed to the widget under it.
    setMouseTracking(true);
    setAttribute(Qt::WA_NoMouseReplay);
    Layout();
}

// Lays the items out in columns, starting a new column at each BarBreak. With a font 14 pixels
// high, a row is 20 pixels and the tick column 18. Each column is 18 plus its widest caption plus
// 12 wide, and columns stand 3 pixels apart.
void CalendarMenuView::Layout() {
    const QFontMetrics metrics(font());
    const int itemHeight = metrics.height() + 6;
    const int check = metrics.height() + 4;
    rects_.assign(items_.size(), {});
    int left = kFrame;
    int bottom = kFrame;
    size_t start = 0;
    while (start < items_.size()) {
        // end starts past start, so a BarBreak on a column's own first item does not open an empty
        // column.
        size_t end = start + 1;
        while (end < items_.size() && !items_[end].BarBreak) ++end;
        int widest = 0;
        for (size_t i = start; i < end; ++i) widest = std::max(widest, metrics.horizontalAdvance(items_[i].Caption));
        const int width = check + widest + kTextPad;
        int top = kFrame;
        for (size_t i = start; i < end; ++i) {
            const int height = items_[i].Separator ? kSeparatorHeight : itemHeight;
            rects_[i] = Bounds(left, top, width, height);
            top += height;
        }
        // The window is as tall as the tallest column.
        bottom = std::max(bottom, rects_[end - 1].Bottom);
        // A bar between columns, as a menu's bar break draws it.
        left += width + 3;
        start = end;
    }
    // The last column added a 3-pixel gap that no bar follows, so it is taken back before the
    // right margin is added.
    resize(left - 3 + kFrame, bottom + kFrame);
}

TRect CalendarMenuView::ItemRect(int index) const { return rects_.at(size_t(index)); }

// Returns -1 for the frame and for the gaps between columns. Separators have rects too, so they
// can be returned.
int CalendarMenuView::ItemAt(QPoint point) const {
    for (size_t i = 0; i < rects_.size(); ++i)
        if (Contains(rects_[i], point)) return int(i);
    return -1;
}

// Out-of-range and disabled items leave the view open. chosen_ is set before close, so whatever
// OnHidden runs can already read Chosen.
void CalendarMenuView::Choose(int index) {
    if (index < 0 || index >= ItemCount() || !items_[size_t(index)].Enabled) return;
    chosen_ = index;
    close();
}

void CalendarMenuView::paintEvent(QPaintEvent*) {
    ui::Dispatch(this, [&] {
        QPainter painter(this);
        const QPalette& colors = palette();
        painter.fillRect(rect(), colors.color(QPalette::Window));
        painter.setPen(colors.color(QPalette::Mid));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        const QFontMetrics metrics(font());
        const int check = metrics.height() + 4;
        for (int i = 0; i < ItemCount(); ++i) {
            const CalendarMenuItem& item = items_[size_t(i)];
            const QRect r = ui::ToQRect(rects_[size_t(i)]);
            if (item.BarBreak) {
                painter.setPen(colors.color(QPalette::Mid));
                // The bar sits in the 3-pixel gap left of the column and runs the window's full
                // inner height.
                painter.drawLine(r.left() - 2, kFrame, r.left() - 2, height() - kFrame - 1);
            }
            if (item.Separator) {
                painter.setPen(colors.color(QPalette::Mid));
                painter.drawLine(r.left() + 2, r.center().y(), r.right() - 2, r.center().y());
                continue;
            }
            // A disabled item under the pointer keeps the normal background.
            const bool hot = i == hot_ && item.Enabled;
            if (hot) painter.fillRect(r, colors.color(QPalette::Highlight));
            const QColor text = !item.Enabled ? colors.color(QPalette::Disabled, QPalette::WindowText)
                                : hot         ? colors.color(QPalette::HighlightedText)
                                              : colors.color(QPalette::WindowText);
            painter.setPen(text);
            if (item.Checked) {
                // A tick drawn with lines, whatever glyphs the font has.
                const QRect box(r.left() + 4, r.top() + (r.height() - check) / 2 + 4, check - 8, check - 8);
                // The tick box is the check square inset by 4 pixels and centred on the row. The
                // line runs from the middle of its left edge down to a third of the way along the
                // bottom, then up to the top right corner.
                painter.drawPolyline(QPolygon({box.bottomLeft() - QPoint(0, box.height() / 2),
                                               QPoint(box.left() + box.width() / 3, box.bottom()), box.topRight()}));
            }
            // Captions start after the check column whether ticked or not, so all captions in a
            // column line up.
            painter.drawText(r.adjusted(check, 0, 0, 0), int(Qt::AlignVCenter | Qt::AlignLeft), item.Caption);
        }
    });
}

void CalendarMenuView::mouseMoveEvent(QMouseEvent* event) {
    ui::Dispatch(this, [&] {
        const int hot = ItemAt(event->position().toPoint());
        if (hot == hot_) return;
        hot_ = hot;
        update();
    });
}

void CalendarMenuView::mousePressEvent(QMouseEvent* event) {
    ui::Dispatch(this, [&] {
        // A press inside does nothing, because the choice is made on release: a press on one item
        // and a release on another chooses the second.
        if (rect().contains(event->position().toPoint())) return;
        close();
    });
}

void CalendarMenuView::mouseReleaseEvent(QMouseEvent* event) {
    // A release over a gap, the frame or a disabled item chooses nothing, since ItemAt gives -1 or
    // Choose refuses the item.
    ui::Dispatch(this, [&] { Choose(ItemAt(event->position().toPoint())); });
}

// With no hot item, the first arrow key makes item 0 hot, enabled or not.
void CalendarMenuView::MoveHot(int key) {
    if (items_.empty()) return;
    if (hot_ < 0) {
        hot_ = 0;
        return;
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        const int step = key == Qt::Key_Down ? 1 : -1;
        for (int n = 1; n <= ItemCount(); ++n) {
            // Adding ItemCount()*n keeps the dividend from going negative when stepping up: with 5
            // items, hot 0 and n 1, (0 - 1 + 5) % 5 = 4. The loop tries every other item once and
            // ends on the hot item itself, so with nothing enabled hot_ stays put.
            const int i = (hot_ + step * n + ItemCount() * n) % ItemCount();
            if (items_[size_t(i)].Enabled) {
                hot_ = i;
                return;
            }
        }
        return;
    }
    // Left and Right: the item at the same height in the neighbouring column.
    const TRect from = rects_[size_t(hot_)];
    // The probe point lies 4 pixels past the column's edge, across the 3-pixel gap, just below the
    // row's top. A shorter neighbouring column, or a disabled item there, leaves hot_ as it is.
    const int x = key == Qt::Key_Right ? from.Right + 4 : from.Left - 4;
    const int target = ItemAt(QPoint(x, from.Top + 1));
    if (target >= 0 && items_[size_t(target)].Enabled) hot_ = target;
}

void CalendarMenuView::keyPressEvent(QKeyEvent* event) {
    ui::Dispatch(this, [&] {
        switch (event->key()) {
            case Qt::Key_Escape: close(); break;
            case Qt::Key_Return:
            case Qt::Key_Enter:
            // With no hot item, Choose gets -1 and does nothing.
            case Qt::Key_Space: Choose(hot_); break;
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Left:
            case Qt::Key_Right:
                MoveHot(event->key());
                update();
                break;
            default: break;
        }
    });
}

void CalendarMenuView::hideEvent(QHideEvent*) {
    // Runs for Escape, for a choice and for a click outside alike, since each of these ends with
    // the view hiding.
    ui::Dispatch(this, [&] { ui::Fire(OnHidden); });
}

}  // namespace controls
