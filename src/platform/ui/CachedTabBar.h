// The page control's tab bar, which keeps what it painted for each look it had.
#pragma once

#include <QPixmap>
#include <QStyleOptionTab>
#include <QTabBar>
#include <list>
#include <vector>

namespace ui {

// A change of page repaints the toolkit's tab bar whole, and drawing every tab anew costs more than many a page
// below it. This bar keeps its painting for each of its last looks (the tabs' style options, its size and font)
// and copies the one it has again; a look not kept is drawn tab by tab as the toolkit draws it.
class CachedTabBar : public QTabBar {
public:
    explicit CachedTabBar(QWidget* parent) : QTabBar(parent) {}

protected:
    void changeEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    struct Look {
        QSize size;
        qreal pixelRatio = 1;
        QFont font;
        std::vector<QStyleOptionTab> tabs;
        bool operator==(const Look& other) const;
    };
    struct Painted {
        Look look;
        QPixmap pixels;
    };

    // Whether what this bar draws rests only on the look: no drawn base, no scroll buttons, no tab dragged (where
    // the toolkit draws more than the tabs, it paints the bar itself).
    bool Keepable() const;
    Look LookNow() const;
    const QPixmap& PaintedFor(Look look);

    std::list<Painted> kept_;
};

}  // namespace ui
