// Range formatting over a copy of the document that holds only the range, laid out on the device.
#include "reportengine/core/ppRTFEngine.h"

#include "reportengine/core/PaintTools.h"
#include "reportengine/core/ppPrintrPrinter.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>
#include <memory>

namespace {

// Lays a character range of a rich text out on a paint device and answers how much of it fits a
// rectangle. Each public call takes the shared recursive lock, clamps the range and works on a
// trimmed clone of the document. FormatRange is the core: it walks the clone's lines until a
// line's bottom passes the rectangle's height, and when given a painter it draws the lines above
// that point. FitRange, GetRangeHeight and GetLineHeight measure only through it. GetRangeHeight
// searches heights by halving and falls back to GetLineHeight for a range no taller than one line.
// At 96 dpi the inset is 45 * 96 / 1440 = 3 pixels, using integer division.
constexpr int kLeftInsetTwips = 45;
constexpr int kTwipsPerInch = 1440;

// The text's characters, the document's own end left out.
int TextLength(const QTextDocument& document) { return std::max(0, document.characterCount() - 1); }

// Start is pulled into 0..length, and an End below 0 or at or past length becomes length - 1. For
// example, {3, 20} in a 10-character text becomes {3, 9}, while an empty text gives {0, -1}, for
// which FormatRange answers 0 without any layout.
TppCharRange Clamped(const QTextDocument& document, TppCharRange range) {
    const int length = TextLength(document);
    range.Start = std::clamp(range.Start, 0, length);
    if (range.End < 0 || range.End >= length) range.End = length - 1;
    return range;
}

// A copy holding only the range, its first paragraph keeping its own format.
std::unique_ptr<QTextDocument> RangeCopy(const QTextDocument& document, TppCharRange range) {
    std::unique_ptr<QTextDocument> part(document.clone());
    // The first paragraph's format is read from the original before any cut and set on the clone's
    // first block afterwards.
    const QTextBlockFormat firstFormat = document.findBlock(range.Start).blockFormat();
    QTextCursor cursor(part.get());
    // A range that ends with its paragraph's end keeps no empty paragraph after it.
    const bool endsParagraph = document.characterAt(range.End) == QChar::ParagraphSeparator;
    // The tail is cut first so that range.Start still indexes the same character when the head is
    // removed. If End at 9 is a paragraph end, the cut starts at 9 and the separator goes too;
    // otherwise it starts at End + 1, and the min keeps the position inside the clone.
    cursor.setPosition(std::min(endsParagraph ? range.End : range.End + 1, TextLength(*part)));
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.setPosition(0);
    cursor.setPosition(range.Start, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.setBlockFormat(firstFormat);
    return part;
}

QTextCharFormat FormatAt(const QTextDocument& document, int position) {
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    // A cursor's char format is that of the character before its position, hence the + 1 to read
    // the character at the given position itself.
    cursor.setPosition(std::clamp(position + 1, 0, TextLength(document)));
    return cursor.charFormat();
}

int PixelsOfPoints(double points, int pixelsPerInch) {
    // There are 72 points to the inch, so 12 points at 96 dpi gives 16 pixels; the size's sign is
    // dropped.
    return reportengine::RoundHalfEven(std::abs(points) * pixelsPerInch / 72.0);
}

// The printer's descent for a character's font; 0 while no printer is installed.
int PrinterDescent(const QTextCharFormat& format, QPaintDevice& device) {
    if (!GlobalPrinter()) return 0;
    return static_cast<int>(std::lround(QFontMetricsF(format.font(), &device).descent()));
}

bool IsLineEnd(QChar c) { return c == QChar::ParagraphSeparator || c == QChar::LineSeparator; }

}  // namespace

std::recursive_mutex& TppRTFEngine::Mutex() {
    static std::recursive_mutex lock;
    return lock;
}

void TppRTFEngine::Lock() { Mutex().lock(); }

void TppRTFEngine::Unlock() { Mutex().unlock(); }

int TppRTFEngine::FormatRange(const QTextDocument& document, QPaintDevice& device, QPainter* target, TppCharRange range,
                              const QRect& rect) {
    const std::lock_guard guard(Mutex());
    range = Clamped(document, range);
    if (range.End < range.Start) return range.Start;
    const std::unique_ptr<QTextDocument> part = RangeCopy(document, range);
    part->documentLayout()->setPaintDevice(&device);
    part->setDocumentMargin(0);
    // Twips are converted to device pixels with the device's horizontal dpi, and the width is kept
    // at 1 pixel or more.
    const int inset = kLeftInsetTwips * device.logicalDpiX() / kTwipsPerInch;
    const int width = std::max(1, rect.width() - inset);
    part->setTextWidth(width);

    // End + 1 means everything fits; the outer loop ends as soon as a line has overflowed.
    int answer = range.End + 1;
    qreal fitted = 0;
    for (QTextBlock block = part->begin(); block.isValid() && answer > range.End; block = block.next()) {
        const qreal blockTop = part->documentLayout()->blockBoundingRect(block).top();
        const QTextLayout* layout = block.layout();
        for (int index = 0; index < layout->lineCount(); ++index) {
            const QTextLine line = layout->lineAt(index);
            const qreal bottom = blockTop + line.y() + line.height();
            if (bottom > rect.height()) {
                answer = range.Start + block.position() + line.textStart();
                break;
            }
            fitted = bottom;
        }
    }
    // Nothing is drawn when not even the first line fits. The clip height is rounded up to the
    // last fitting line's bottom, so a line that overflows is not painted.
    if (target && fitted > 0) {
        target->save();
        target->setClipRect(QRect(rect.left(), rect.top(), rect.width(), static_cast<int>(std::ceil(fitted))),
                            Qt::IntersectClip);
        target->translate(rect.left() + inset, rect.top());
        part->drawContents(target, QRectF(0, 0, width, fitted));
        target->restore();
    }
    return answer;
}

int TppRTFEngine::RenderRange(const QTextDocument& document, QPaintDevice& device, TppCharRange range,
                              const QRect& rect, QPainter& target) {
    return FormatRange(document, device, &target, range, rect);
}

bool TppRTFEngine::FitRange(const QTextDocument& document, QPaintDevice& device, int& height, int& last,
                            const QRect& rect, TppCharRange range) {
    // The lock is re-entrant, so the nested FormatRange and GetRangeHeight calls can take it again
    // on this thread.
    const std::lock_guard guard(Mutex());
    range = Clamped(document, range);
    last = FormatRange(document, device, nullptr, range, rect);
    if (last > range.End) {
        // The halving and the printer's descent may overshoot; a range that fits never needs more than its
        // rectangle.
        height = std::min(GetRangeHeight(document, device, rect, range), rect.height());
        return true;
    }
    // FormatRange answered the first position that does not fit, so one less is the last that
    // does: 140 gives 139, and the answer is true only if 139 is a paragraph or line separator.
    last = last - 1;
    height = rect.height();
    return last >= 0 && IsLineEnd(document.characterAt(last));
}

int TppRTFEngine::GetRangeHeight(const QTextDocument& document, QPaintDevice& device, const QRect& rect,
                                 TppCharRange range) {
    const std::lock_guard guard(Mutex());
    range = Clamped(document, range);
    // The line height of the range's last character that is no paragraph end.
    int position = range.End;
    while (position > range.Start && IsLineEnd(document.characterAt(position))) --position;
    const QTextCharFormat format = FormatAt(document, std::max(position, 0));
    const int descent = PrinterDescent(format, device);
    const int lineHeight = PixelsOfPoints(format.fontPointSize(), device.logicalDpiY());

    // Halves between 0 and the rectangle's height: a fitting trial moves high down to mid and a
    // miss moves low up to mid. It stops once the interval is no wider than one line height, for
    // example after 200, 100, 50 and 25 for a height of 400 with 16-pixel lines.
    int low = 0;
    int high = rect.height();
    int mid = 0;
    bool fits = false;
    for (;;) {
        mid = low + (high - low) / 2;
        const QRect trial(rect.left(), rect.top(), rect.width(), mid);
        fits = FormatRange(document, device, nullptr, range, trial) > range.End;
        if (lineHeight >= high - low) break;
        if (fits) high = mid;
        else low = mid;
    }
    // After a miss, high is the smallest height not ruled out.
    if (!fits) mid = high;
    // A result no taller than one line is replaced by the height of the range's largest font.
    return lineHeight < mid ? mid + descent : GetLineHeight(document, device, range);
}

int TppRTFEngine::GetLineHeight(const QTextDocument& document, QPaintDevice& device, TppCharRange range) {
    const std::lock_guard guard(Mutex());
    range = Clamped(document, range);
    double largest = 0;
    int descent = 0;
    // Only a strictly larger absolute size replaces the current one, so on ties the first font's
    // descent is kept. For example, 10 and 14 points at 96 dpi give 19 pixels plus the 14-point
    // font's descent.
    for (int position = range.Start; position <= range.End; ++position) {
        const QTextCharFormat format = FormatAt(document, position);
        if (std::abs(format.fontPointSize()) <= largest) continue;
        largest = std::abs(format.fontPointSize());
        descent = PrinterDescent(format, device);
    }
    return PixelsOfPoints(largest, device.logicalDpiY()) + descent;
}
