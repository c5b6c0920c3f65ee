// TppRTFEngine: a rich text's character range formatted into a rectangle of a paint device, drawn or only
// measured. The "control" is a QTextDocument read from the RTF; positions count as a rich edit control's do (a
// paragraph end is one character). All rich text work of the program is serialised by one lock, since the
// background printing lays out rich text on its worker while the main thread previews.
#pragma once

#include <QRect>
#include <mutex>

class QPaintDevice;
class QPainter;
class QTextDocument;

// First and last character of a range, both included; a last of -1, or past the text, means to the end.
struct TppCharRange {
    int Start = 0;
    int End = -1;
};

class TppRTFEngine {
public:
    TppRTFEngine() = delete;

    static void Lock();
    static void Unlock();
    // The lock, re-entrant, for scoped use.
    static std::recursive_mutex& Mutex();

    // Lays the range out at the rectangle's width (device pixels of the device, 45 twips in from the left) and
    // answers the position of the first character whose line does not fit the rectangle's height, or the
    // range's end + 1 when all fit. With a target painter, draws the lines that fit, clipped to the rectangle.
    static int FormatRange(const QTextDocument& document, QPaintDevice& device, QPainter* target, TppCharRange range,
                           const QRect& rect);
    static int RenderRange(const QTextDocument& document, QPaintDevice& device, TppCharRange range, const QRect& rect,
                           QPainter& target);
    // Measures without drawing. When the range fits, height is the smallest height that holds it (at most the
    // rectangle's) and last the first position after the range. Otherwise height is the rectangle's height and last the
    // last character that fits.
    //
    // The answer is true when the range fits. For a range that does not fit it looks at the single character
    // at the break, the last one that fits: true when that is a paragraph end or a forced line break (\line),
    // so that the part shown ends on a line end of the text, false when the break falls inside a paragraph.
    static bool FitRange(const QTextDocument& document, QPaintDevice& device, int& height, int& last, const QRect& rect,
                         TppCharRange range);
    // The smallest height that holds the range, found by halving the rectangle's height in steps of the range's
    // last line; the printer font's descent is added (0 without an installed printer).
    static int GetRangeHeight(const QTextDocument& document, QPaintDevice& device, const QRect& rect,
                              TppCharRange range);
    // The largest font of the range in device pixels, plus that font's descent with an installed printer.
    static int GetLineHeight(const QTextDocument& document, QPaintDevice& device, TppCharRange range);
};
