// Recorded pages of the second print engine: drawing operations in inches, played back on any painter.
#pragma once

#include "platform/printcatalog/DeviceMode.h"
#include "platform/ui/Color.h"

#include <QFont>
#include <QList>
#include <QString>

class QPainter;

namespace prn {

// Texts are measured in fonts sized for this many dots per inch and drawn scaled, so that the preview and every
// printer break lines and place justified texts alike.
inline constexpr double kRvReferenceDpi = 1440.0;
// Pen widths count pixels of a screen at this resolution.
inline constexpr double kRvPenDpi = 96.0;

struct RvFont {
    QString name = QStringLiteral("Arial");
    double size = 10.0;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    TColor color = clBlack;
    bool operator==(const RvFont&) const = default;
};

// The font at the reference resolution, unhinted so that widths scale with the size.
QFont RvQFont(const RvFont& font);

enum class RvOpKind { Text, Line, Rect };

// One drawing operation. Positions are inches from the page's top left; a text's y1 is its baseline and x2 its
// right edge as measured when it was recorded (for a text placed by its left edge only when it has a background:
// nothing else reads it, and measuring is the dear part of laying a text out; else x1).
struct RvOp {
    RvOpKind kind = RvOpKind::Text;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Text: the text, its font and, when opaque, the background colour behind it.
    QString text;
    RvFont font;
    // Line and frame of a rectangle: the pen; penWidth 0 draws no frame.
    TColor penColor = clBlack;
    double penWidth = 0;  // inches
    // Rectangle and text background: the brush; none when not opaque.
    bool opaque = false;
    TColor brushColor = clWhite;
    // A text holding the total-page placeholder keeps how it was placed, so that it can be placed again once the
    // count is known: x1 is then its anchor (left edge, centre or right edge by justify).
    bool placeholder = false;
    int justify = 0;
};

}  // namespace prn

// Moved by copying their bytes when a page's list of operations grows: copying each operation with its texts
// cost a tenth of laying out a month.
Q_DECLARE_TYPEINFO(prn::RvFont, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(prn::RvOp, Q_RELOCATABLE_TYPE);

namespace prn {

struct RvPage {
    QList<RvOp> ops;
};

// A finished job: its pages and the paper they were laid out on.
struct RvPageStore {
    QList<RvPage> pages;
    double pageWidth = 8.5;    // inches, as printed (turned for landscape)
    double pageHeight = 11.0;  // inches
    // The printer settings the job was laid out for (orientation, paper and bin).
    DeviceMode mode;
    QString title;
};

// Draws the page on a painter whose device has that many dots per inch, the page's top left at the painter's origin.
void PaintRvPage(QPainter& painter, const RvPage& page, double dotsPerInch);

}  // namespace prn
