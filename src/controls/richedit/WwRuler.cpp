// The ruler: drawing, marker placement, and the indents set by dropping a marker.
#include "controls/richedit/WwRuler.h"

#include "controls/richedit/WwRichEdit.h"
#include "platform/rtl/ScreenService.h"
#include "platform/ui/Dispatch.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {

// Least distance in pixels that MarkerDropped keeps between the right marker's left edge and the
// left edge of whichever of the other two markers lies further right.
constexpr int kMinimumGap = 48;

// The screen service is asked on every call, so the twip and unit conversions below use its
// current resolution.
int ScreenPixelsPerInch() { return rtl::CurrentScreenService().PixelsPerInch(); }

// The marker pictures: a small triangle pointing up (indents at the bottom) or down (the first line at the top),
// on a background that the bottom-left pixel makes transparent.
QImage MarkerBitmap(const QString& name) {
    // A 9 by 8 picture filled with magenta; both triangles reach only row 6, so row 7 stays
    // background.
    QImage image(9, 8, QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.setBrush(QColor(Qt::lightGray));
    // Any name other than wwRulerUp, in any letter case, gives the down-pointing picture.
    const bool up = name.compare(QLatin1String("wwRulerUp"), Qt::CaseInsensitive) == 0;
    const QPolygon triangle = up ? QPolygon({QPoint(4, 0), QPoint(8, 4), QPoint(8, 6), QPoint(0, 6), QPoint(0, 4)})
                                 : QPolygon({QPoint(0, 0), QPoint(8, 0), QPoint(8, 2), QPoint(4, 6), QPoint(0, 2)});
    painter.drawPolygon(triangle);
    painter.end();
    // Sets the key pixel that paintEvent reads to the fill colour, so magenta is the colour that
    // becomes transparent.
    image.setPixel(0, image.height() - 1, qRgb(255, 0, 255));
    return image;
}

}  // namespace

// ---- the marker

TwwTrackIcon::TwwTrackIcon(QWidget* parent) : ControlOf(parent) {}

// Resizing to the bitmap matters: SetLimits and the drop snapping use the marker's width, 9
// pixels, which integer division halves to 4.
void TwwTrackIcon::SetBitmapName(const QString& name) {
    bitmapName_ = name;
    bitmap_ = MarkerBitmap(name);
    resize(bitmap_.size());
}

void TwwTrackIcon::paintEvent(QPaintEvent*) {
    ui::Dispatch(this, [&] {
        if (bitmap_.isNull()) return;
        // Works on a copy: each pixel equal to the bottom-left one is made fully transparent,
        // while bitmap_ keeps its key for the next paint.
        QImage shown = bitmap_;
        const QRgb transparent = bitmap_.pixel(0, bitmap_.height() - 1);
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) == transparent) shown.setPixel(x, y, qRgba(0, 0, 0, 0));
        QPainter(this).drawImage(0, 0, shown);
    });
}

void TwwTrackIcon::mousePressEvent(QMouseEvent* event) {
    ui::Dispatch(this, [&] {
        if (event->button() != Qt::LeftButton) return;
        dragging_ = true;
        moved_ = false;
        // Global coordinates are used because the marker itself moves under the pointer, so a
        // local x would shift with each move.
        pressX_ = int(event->globalPosition().x());
        startLeft_ = x();
    });
}

void TwwTrackIcon::mouseMoveEvent(QMouseEvent* event) {
    ui::Dispatch(this, [&] {
        const int globalX = int(event->globalPosition().x());
        // Nothing happens outside a drag, or until the pointer first leaves the x it was pressed
        // at.
        if (!dragging_ || (!moved_ && globalX == pressX_)) return;
        // The left edge follows the pointer with the offset it was pressed at.
        int left = startLeft_ + globalX - pressX_;
        // A bound of 0 counts as none; the minimum is applied first, so when MaxValue is below
        // MinValue the maximum wins.
        if (MinValue != 0) left = std::max(left, MinValue);
        if (MaxValue != 0) left = std::min(left, MaxValue);
        // moved_ turns true only when the clamped position really changes, so a press and release
        // that moved nothing fires no OnEndDrag.
        moved_ = moved_ || left != x();
        move(left, y());
    });
}

void TwwTrackIcon::mouseReleaseEvent(QMouseEvent* event) {
    ui::Dispatch(this, [&] {
        if (event->button() != Qt::LeftButton || !dragging_) return;
        dragging_ = false;
        if (moved_) ui::Fire(OnEndDrag, this);
    });
}

// ---- the ruler

TwwRulerPanel::TwwRulerPanel(QWidget* parent, TwwCustomRichEdit& edit) : TPanel(parent), edit_(edit) {
    SetBevelOuter(bvNone);
    resize(edit.Width(), 26);
    LeftMarker = new TwwTrackIcon(this);
    LeftMarker->SetBitmapName(QStringLiteral("wwRulerUp"));
    FirstLineMarker = new TwwTrackIcon(this);
    FirstLineMarker->SetBitmapName(QStringLiteral("wwRulerDown"));
    RightMarker = new TwwTrackIcon(this);
    RightMarker->SetBitmapName(QStringLiteral("wwRulerUp"));
    for (TwwTrackIcon* marker : {LeftMarker, FirstLineMarker, RightMarker})
        marker->OnEndDrag = [this, marker](QObject*) { MarkerDropped(*marker); };
    // Needs the markers' sizes set by SetBitmapName above; PlaceMarkers then asks the edit for the
    // current paragraph's indents.
    SetLimits();
    PlaceMarkers();
}

// The QPoint corners are inclusive: a panel 300 wide and 26 high gives left 6, right 293, top 4
// and bottom 21, an area of 288 by 18.
QRect TwwRulerPanel::DrawingRect() const { return QRect(QPoint(6, 4), QPoint(width() - 6 - 1, height() - 4 - 1)); }

double TwwRulerPanel::PixelsPerUnit() const {
    const double perInch = ScreenPixelsPerInch();
    // At 96 pixels per inch, a centimetre is about 37.84 pixels.
    return edit_.MeasurementUnits == muCentimeters ? perInch / 2.537 : perInch;
}

// 1440 twips to the inch, truncated: at 96 ppi 720 twips are 48 pixels, while 100 twips become 6
// pixels, which TwipsOf turns back into 90.
int TwwRulerPanel::PixelsOf(int twips) const { return int(std::trunc(double(twips) * ScreenPixelsPerInch() / 1440)); }

int TwwRulerPanel::TwipsOf(int pixels) const { return int(std::trunc(double(pixels) * 1440 / ScreenPixelsPerInch())); }

// Uses the edit's width, not the panel's; the 12 matches DrawingRect's two 6-pixel side margins.
double TwwRulerPanel::RulerLength() const { return (edit_.Width() - 12) / PixelsPerUnit(); }

void TwwRulerPanel::SetLimits() {
    const QRect rect = DrawingRect();
    // The left and first-line markers may go left until their centre sits on the area's left edge:
    // with left 6 and a 9-pixel marker, MinValue is 2.
    for (TwwTrackIcon* marker : {LeftMarker, FirstLineMarker}) marker->MinValue = rect.left() - marker->width() / 2;
    for (TwwTrackIcon* marker : {LeftMarker, FirstLineMarker, RightMarker})
        marker->MaxValue = rect.right() + 1 - marker->width() / 2;
    // For the right marker the bound is its left edge, not its centre, at the area's left edge.
    RightMarker->MinValue = rect.left();
}

void TwwRulerPanel::PlaceMarkers() {
    int start = 0;
    int right = 0;
    int offset = 0;
    // The indents come back in twips: the left marker's centre goes at start + offset, the
    // first-line marker's centre at start, and the right marker's right edge right pixels in from
    // the panel's right side.
    edit_.GetParagraphIndents(start, right, offset);
    const QRect rect = DrawingRect();
    LeftMarker->move(rect.left() + PixelsOf(start + offset) - LeftMarker->width() / 2, height() - LeftMarker->height());
    FirstLineMarker->move(rect.left() + PixelsOf(start) - FirstLineMarker->width() / 2, 0);
    RightMarker->move(width() - PixelsOf(right) - RightMarker->width(), height() - RightMarker->height());
}

void TwwRulerPanel::MarkerDropped(TwwTrackIcon& marker) {
    const QRect rect = DrawingRect();
    const double perUnit = PixelsPerUnit();
    // The snapping grid is eighths of an inch or quarters of a centimetre, the same steps
    // paintEvent draws as ticks.
    const int grid = edit_.MeasurementUnits == muCentimeters ? 4 : 8;
    // Takes the centre's distance from the area's left edge in units, truncates it to the grid and
    // turns it back into a left edge capped at MaxValue: at 96 ppi in inches, a marker at x 50 has
    // its centre at 54, 0.5 inch, snaps to centre 48 + 1 + 6 = 55 and left 51.
    const auto snapped = [&](const TwwTrackIcon& icon) {
        const double units = (icon.x() + icon.width() / 2 - rect.left()) / perUnit;
        const double onGrid = std::trunc(units * grid) / grid;
        const int centre = int(std::trunc(onGrid * perUnit)) + 1 + rect.left();
        return std::min(centre - icon.width() / 2, icon.MaxValue);
    };
    int left = snapped(marker);
    // Keeps the right marker at least kMinimumGap right of the further-right of the other two, and
    // either of those at least that far left of it; this overrides the snapped position.
    if (&marker == RightMarker) left = std::max(left, std::max(LeftMarker->x(), FirstLineMarker->x()) + kMinimumGap);
    else left = std::min(left, RightMarker->x() - kMinimumGap);
    marker.move(left, marker.y());
    // Each marker's distance from its MinValue, where its centre lies on the area's left edge,
    // converted to twips.
    const int leftIndent = TwipsOf(LeftMarker->x() - LeftMarker->MinValue);
    const int firstLine = TwipsOf(FirstLineMarker->x() - FirstLineMarker->MinValue);
    if (&marker != RightMarker) {
        // With both markers at or right of their minimum, min picks -firstLine, so the last value
        // is leftIndent - firstLine, undoing PlaceMarkers' start + offset: a left indent of 1440
        // and a first line of 720 give 720.
        edit_.SetParagraphFormat(TwwCustomRichEdit::pmStartIndent | TwwCustomRichEdit::pmOffset, QString(), 0, 0, 0, 0,
                                 {}, 0, firstLine, 0, leftIndent + std::min(-firstLine, leftIndent), false);
    } else {
        // Measured from the edit's right side less its gutter: an edit 300 wide with no gutter and
        // the 9-pixel marker at x 250 gives 300 + 4 - 0 - 250 - 4 = 50 pixels, which is 750 twips
        // at 96 ppi.
        const int pixels = edit_.Width() + RightMarker->width() / 2 - edit_.GutterWidth - RightMarker->x() - 4;
        edit_.SetParagraphFormat(TwwCustomRichEdit::pmRightIndent, QString(), 0, 0, 0, 0, {}, 0, 0, TwipsOf(pixels), 0,
                                 false);
    }
}

void TwwRulerPanel::paintEvent(QPaintEvent* event) {
    ui::Dispatch(this, [&] {
        TPanel::paintEvent(event);
        QPainter painter(this);
        const QRect rect = DrawingRect();
        painter.fillRect(rect, Qt::white);
        // A sunken border: shadow outside on the left and top, black just inside, face and highlight below and right.
        const QPalette& colours = palette();
        painter.setPen(colours.color(QPalette::Dark));
        painter.drawLine(rect.left() - 1, rect.top() - 1, rect.right(), rect.top() - 1);
        painter.drawLine(rect.left() - 1, rect.top() - 1, rect.left() - 1, rect.bottom());
        painter.setPen(Qt::black);
        painter.drawLine(rect.left(), rect.top(), rect.right() - 1, rect.top());
        painter.drawLine(rect.left(), rect.top(), rect.left(), rect.bottom() - 1);
        painter.setPen(colours.color(QPalette::Button));
        painter.drawLine(rect.left() - 1, rect.bottom(), rect.right(), rect.bottom());
        painter.drawLine(rect.right(), rect.top() - 1, rect.right(), rect.bottom());
        painter.setPen(colours.color(QPalette::Light));
        painter.drawLine(rect.left() - 2, rect.bottom() + 1, rect.right() + 1, rect.bottom() + 1);
        painter.drawLine(rect.right() + 1, rect.top() - 2, rect.right() + 1, rect.bottom() + 1);

        const double perUnit = PixelsPerUnit();
        const double length = RulerLength();
        const int ticks = edit_.MeasurementUnits == muCentimeters ? 4 : 8;
        QFont small = painter.font();
        small.setPixelSize(9);
        painter.setFont(small);
        painter.setPen(Qt::black);
        // Runs for each whole unit below the length: a length of 3.2 draws units 0 to 3, and unit
        // 0 gets no number.
        for (int unit = 0; unit < int(length) + 1 && unit < length; ++unit) {
            if (unit > 0) {
                const QString number = QString::number(unit);
                const int textWidth = painter.fontMetrics().horizontalAdvance(number);
                // Each number is centred on its unit's position.
                painter.drawText(int(std::trunc(unit * perUnit + rect.left() - textWidth / 2.0)),
                                 rect.top() + 3 + painter.fontMetrics().ascent(), number);
            }
            for (int i = 1; i < ticks; ++i) {
                const double position = unit + double(i) / ticks;
                // Ticks stop at the ruler's length; with 3.2 inches the last tick is at 3.125.
                if (position >= length) break;
                const int x = int(std::trunc(position * perUnit)) + rect.left();
                // The middle tick, at half the unit, starts one pixel higher and ends two lower
                // than the others.
                if (i == ticks / 2) painter.drawLine(x, rect.top() + 7, x, rect.bottom() - 5);
                else painter.drawLine(x, rect.top() + 8, x, rect.bottom() - 7);
            }
        }
    });
}

void TwwRulerPanel::resizeEvent(QResizeEvent* event) {
    ui::Dispatch(this, [&] {
        TPanel::resizeEvent(event);
        // DrawingRect follows the panel's size, so the bounds and the marker positions are worked
        // out again.
        SetLimits();
        PlaceMarkers();
    });
}
