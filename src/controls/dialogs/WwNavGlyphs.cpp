// The navigator's glyphs, drawn in a few flat colours on a transparent ground.
#include "controls/dialogs/WwNavGlyphs.h"

#include "controls/dialogs/WwNavTypes.h"
#include "platform/ui/ImageList.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <functional>
#include <map>

namespace {

// The width and height of every glyph, in pixels; NavigatorGlyphs builds its list at this size.
constexpr int kSize = 18;

// Each drawing picks its colours from these three. Draw supplies one set for an enabled glyph and
// two for a disabled one.
struct Ink {
    QColor dark;   // outlines and arrows
    QColor paper;  // fills of pages and flags
    QColor mark;   // the accent: green, red, blue
};

// The tip is at (tipX, y + 4) and the 8-pixel base lies 4 pixels away, on the right when left is
// set. Triangle(p, 7, 5, true) fills (7, 9), (11, 5), (11, 13).
void Triangle(QPainter& p, int tipX, int y, bool left, const Ink& ink) {
    const int dx = left ? 4 : -4;
    p.setPen(Qt::NoPen);
    p.setBrush(ink.dark);
    p.drawPolygon(QPolygon({QPoint(tipX, y + 4), QPoint(tipX + dx, y), QPoint(tipX + dx, y + 8)}));
}

// The bar spans y 5 to 13, the same rows as a triangle drawn at y 5.
void Bar(QPainter& p, int x, const Ink& ink) { p.fillRect(QRect(x, 5, 2, 9), ink.dark); }

// A 7-pixel lens with its corner at (x, y) and a 3-pixel flat-capped handle running diagonally out
// 4 pixels from (x + 7, y + 7). Magnifier(p, 2, 2) ends its handle at (13, 13).
void Magnifier(QPainter& p, int x, int y, const Ink& ink) {
    p.setPen(QPen(ink.dark, 2));
    p.setBrush(ink.paper);
    p.drawEllipse(QRect(x, y, 7, 7));
    p.setPen(QPen(ink.dark, 3, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(x + 7, y + 7, x + 11, y + 11);
}

void Page(QPainter& p, const QRect& r, const Ink& ink) {
    p.setPen(ink.dark);
    p.setBrush(ink.paper);
    p.drawRect(r);
}

// Fixed coordinates with a notch cut into the bottom edge. The body is filled with the accent
// colour.
void Flag(QPainter& p, const Ink& ink) {
    p.setPen(ink.dark);
    p.setBrush(ink.mark);
    p.drawPolygon(QPolygon({QPoint(4, 2), QPoint(11, 2), QPoint(11, 15), QPoint(7, 11), QPoint(4, 15)}));
}

using Drawing = std::function<void(QPainter&, const Ink&)>;

// Built once, on first call. There is one entry for each style from nbsFirst to nbsSearchDialog
// and none for nbsCustom. As a std::map it is walked in enum order.
const std::map<TwwNavButtonStyle, Drawing>& Drawings() {
    static const std::map<TwwNavButtonStyle, Drawing> drawings{
        {nbsFirst,
         [](QPainter& p, const Ink& ink) {
             Bar(p, 4, ink);
             Triangle(p, 7, 5, true, ink);
         }},
        {nbsPrior, [](QPainter& p, const Ink& ink) { Triangle(p, 6, 5, true, ink); }},
        {nbsNext, [](QPainter& p, const Ink& ink) { Triangle(p, 11, 5, false, ink); }},
        {nbsLast,
         [](QPainter& p, const Ink& ink) {
             Triangle(p, 10, 5, false, ink);
             Bar(p, 12, ink);
         }},
        {nbsInsert,
         [](QPainter& p, const Ink& ink) {
             p.fillRect(QRect(8, 3, 2, 12), ink.dark);
             p.fillRect(QRect(3, 8, 12, 2), ink.dark);
         }},
        {nbsDelete, [](QPainter& p, const Ink& ink) { p.fillRect(QRect(3, 8, 12, 2), ink.mark); }},
        {nbsEdit,
         [](QPainter& p, const Ink& ink) {
             p.setPen(ink.dark);
             p.setBrush(ink.paper);
             p.drawPolygon(QPolygon({QPoint(3, 14), QPoint(4, 11), QPoint(12, 3), QPoint(14, 5), QPoint(6, 13)}));
             p.drawLine(3, 14, 6, 13);
         }},
        {nbsPost,
         [](QPainter& p, const Ink& ink) {
             p.setPen(QPen(ink.mark, 2));
             p.drawPolyline(QPolygon({QPoint(3, 9), QPoint(7, 13), QPoint(14, 4)}));
         }},
        {nbsCancel,
         [](QPainter& p, const Ink& ink) {
             p.setPen(QPen(ink.mark, 2));
             p.drawLine(4, 4, 13, 13);
             p.drawLine(13, 4, 4, 13);
         }},
        {nbsRefresh,
         [](QPainter& p, const Ink& ink) {
             p.setPen(QPen(ink.dark, 2));
             p.setBrush(Qt::NoBrush);
             // Angles are in sixteenths of a degree. The arc starts at the top (90°) and turns
             // 270° counter-clockwise, leaving a quarter open where the arrowhead sits.
             p.drawArc(QRect(3, 3, 11, 11), 90 * 16, 270 * 16);
             p.setPen(Qt::NoPen);
             p.setBrush(ink.dark);
             p.drawPolygon(QPolygon({QPoint(8, 0), QPoint(12, 3), QPoint(8, 6)}));
         }},
        {nbsPriorPage,
         [](QPainter& p, const Ink& ink) {
             Triangle(p, 3, 5, true, ink);
             Triangle(p, 9, 5, true, ink);
         }},
        {nbsNextPage,
         [](QPainter& p, const Ink& ink) {
             Triangle(p, 8, 5, false, ink);
             Triangle(p, 14, 5, false, ink);
         }},
        {nbsSaveBookmark,
         [](QPainter& p, const Ink& ink) {
             Flag(p, ink);
             p.fillRect(QRect(13, 9, 2, 6), ink.dark);
             p.fillRect(QRect(11, 11, 6, 2), ink.dark);
         }},
        {nbsRestoreBookmark,
         [](QPainter& p, const Ink& ink) {
             Flag(p, ink);
             Triangle(p, 12, 8, true, ink);
         }},
        {nbsFilterDialog,
         [](QPainter& p, const Ink& ink) {
             p.setPen(ink.dark);
             p.setBrush(ink.paper);
             p.drawPolygon(
                 QPolygon({QPoint(2, 3), QPoint(15, 3), QPoint(10, 9), QPoint(10, 15), QPoint(7, 13), QPoint(7, 9)}));
         }},
        {nbsRecordViewDialog,
         [](QPainter& p, const Ink& ink) {
             Page(p, QRect(2, 3, 13, 11), ink);
             p.fillRect(QRect(3, 4, 12, 2), ink.mark);
             p.fillRect(QRect(4, 8, 4, 1), ink.dark);
             p.fillRect(QRect(9, 8, 4, 1), ink.dark);
             p.fillRect(QRect(4, 11, 4, 1), ink.dark);
             p.fillRect(QRect(9, 11, 4, 1), ink.dark);
         }},
        {nbsLocateDialog, [](QPainter& p, const Ink& ink) { Magnifier(p, 2, 2, ink); }},
        {nbsSearchDialog,
         [](QPainter& p, const Ink& ink) {
             Page(p, QRect(2, 1, 10, 13), ink);
             for (int y : {4, 6, 8}) p.fillRect(QRect(4, y, 6, 1), ink.dark);
             Magnifier(p, 6, 5, ink);
         }},
    };
    return drawings;
}

// Each call paints onto a fresh, fully transparent ARGB image, so only the drawn shapes are
// opaque.
QImage Draw(TwwNavButtonStyle style, const Drawing& drawing, bool enabled) {
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (enabled) {
        // Removing and cancelling are marked red, the other accents green.
        const bool removes = style == nbsDelete || style == nbsCancel;
        drawing(painter, {QColor(Qt::black), QColor(Qt::white), removes ? QColor(128, 0, 0) : QColor(0, 128, 0)});
        return image;
    }
    // Disabled: embossed grey, a white copy one pixel down and right under a grey one.
    const Ink white{QColor(Qt::white), QColor(Qt::white), QColor(Qt::white)};
    const Ink grey{QColor(128, 128, 128), QColor(192, 192, 192), QColor(128, 128, 128)};
    // The white copy is drawn first and offset by one pixel. The grey copy is drawn over it at the
    // glyph's own place, so white shows only along the lower and right edges.
    painter.translate(1, 1);
    drawing(painter, white);
    painter.translate(-1, -1);
    drawing(painter, grey);
    return image;
}

}  // namespace

// Names outside the prefix are rejected early. Others are matched by building each style's two
// names in turn. "WW_DBN_NEXT_DISABLED" is built from NavButtonStyleName(nbsNext) = "Next" and
// returns the grey picture, and an unmatched name gives a null QImage.
QImage NavigatorBitmap(const QString& resourceName) {
    static const QString prefix = QStringLiteral("WW_DBN_");
    if (!resourceName.startsWith(prefix)) return {};
    for (const auto& [style, drawing] : Drawings())
        for (bool enabled : {true, false}) {
            const QString name = prefix + NavButtonStyleName(style).toUpper() +
                                 (enabled ? QStringLiteral("_ENABLED") : QStringLiteral("_DISABLED"));
            if (name == resourceName) return Draw(style, drawing, enabled);
        }
    return {};
}

TImageList& NavigatorGlyphs() {
    // The lambda runs once, on first use; the function-local static is initialised under C++'s
    // thread-safe rule.
    static TImageList glyphs = [] {
        TImageList list(kSize, kSize);
        for (int s = nbsFirst; s <= nbsSearchDialog; ++s) {
            const QString base = QStringLiteral("WW_DBN_") + NavButtonStyleName(TwwNavButtonStyle(s)).toUpper();
            // Each style adds its enabled picture and then its disabled one, so nbsDelete (5)
            // lands at 10 and 11.
            list.Add(NavigatorBitmap(base + QStringLiteral("_ENABLED")));
            list.Add(NavigatorBitmap(base + QStringLiteral("_DISABLED")));
        }
        return list;
    }();
    return glyphs;
}
