// What the printer's and the screen's painting of draw commands share: colours, pen and brush styles, tabbed
// text and full justification, the way a raster device's text output gives them.
#pragma once

#include "reportengine/core/TextWidths.h"
#include "reportengine/core/ppDrwCmd.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QRect>
#include <QString>
#include <array>
#include <memory>
#include <vector>

class QPaintDevice;
class QPainter;

namespace reportengine {

// Colours are stored blue-green-red, low byte red.
QColor PaintColour(quint32 colour);
// A text colour as a device prints it: without colour, anything but white prints black.
quint32 PrintableColour(quint32 colour, bool colourDevice);
int RoundHalfEven(double value);
Qt::PenStyle PaintPenStyle(TppPenStyle style);
Qt::BrushStyle PaintBrushStyle(TppBrushStyle style);

// The two characters that end a paragraph's last wrapped line for full justification.
QString LineBreakMarkup();

// Paints (when a painter is given) and measures a text with its tabs expanded from x; answers the width. Without
// stops a tab goes to the next multiple of eight average characters; past the last of several stops, one blank.
int TabbedText(QPainter* painter, const QFontMetrics& metrics, int x, int baseline, const QString& text,
               const QList<int>& stops);
// A line spread over the width by widening its inner blanks, the extra pixels given one each to the first blanks
// as a driver does; a line without inner blanks is spread between its characters.
void PaintJustifiedLine(QPainter& painter, const QFontMetrics& metrics, int x, int width, int baseline,
                        const QString& line);
// Whether a full-justified text's line is spread: not the end of a paragraph (the markup), unless the text forces
// its last lines and the line holds a blank.
bool JustifiesLine(const TppDrawText& text, const QString& line);

// A font as a device paints it: made once per font and resolution, with its metrics there and the advances and side
// bearings of the Latin-1 characters, taken as they are first needed, for a quick bound of a text's ink.
class PaintFont {
public:
    PaintFont(const TppDrawFont& font, QPaintDevice* device);
    PaintFont(const PaintFont&) = delete;
    PaintFont& operator=(const PaintFont&) = delete;

    bool Matches(const TppDrawFont& font, int dpiX, int dpiY) const;
    // Where the text's glyphs can reach at most, in pixels from the pen's start on the baseline; false when the
    // text holds characters outside Latin-1, which the table does not keep. The bound allows for kerning and for
    // the shaped width, when the caller measured it (else -1).
    bool InkBound(const QString& text, int width, QRect& ink) const;
    // The shaped width of a line, as Metrics gives it; kept by text, since the same short lines (times, headings)
    // come back centred or right-aligned on every page.
    int Width(const QString& text) const;

    const QFont Font;
    const QFontMetrics Metrics;
    // Metrics every text or line asks for, read once: each read looks the font's engine up again.
    const int Ascent;
    const int Height;
    const int Leading;

private:
    struct Glyph {
        bool Known = false;
        qreal Advance = 0;
        qreal LeftBearing = 0;
        qreal RightBearing = 0;
        qreal Top = 0;
        qreal Bottom = 0;
    };
    const Glyph& GlyphOf(QChar c) const;

    TppDrawFont key_;
    int dpiX_;
    int dpiY_;
    QFontMetricsF metricsF_;
    mutable std::array<Glyph, 224> latin1_;
    mutable TextWidths widths_{512};
};

// What a device keeps from one command to the next: the fonts it painted in and, on the page being painted, the
// rectangles painted so far, since a white fill over blank paper changes nothing and is left out of the document.
class PaintState {
public:
    const PaintFont& FontFor(const TppDrawFont& font, QPaintDevice* device);
    // A new page: nothing painted on it yet.
    void StartPage();
    void Painted(const QRect& area);
    // Something was painted whose extent is not known: from now on no part of the page counts as blank.
    void PaintedAnywhere() { anywhere_ = true; }
    bool Blank(const QRect& area) const;

private:
    // The painted rectangles kept by the horizontal strips of the page they cross, so that an area is compared
    // only with what was painted at its height, not with the whole page.
    static constexpr int kStripHeight = 64;
    static int StripOf(int y) { return y < 0 ? 0 : y / kStripHeight; }

    std::vector<std::unique_ptr<PaintFont>> fonts_;
    const PaintFont* last_ = nullptr;
    std::vector<std::vector<QRect>> strips_;
    int usedStrips_ = 0;
    bool anyPainted_ = false;
    int paintedBottom_ = 0;
    bool anywhere_ = false;
};

// The lines a text command shows: its wrapped lines when it wraps, else its text as the one line (none when empty).
QStringList TextLinesOf(const TppDrawText& text);
// The one line of a text that does not wrap, its line breaks drawn as OnOneLine draws them (a memo keeps them).
QString OneLineOf(const TppDrawText& text);
// The widest of the lines with their tabs, the line-break markup left out.
int WidestLine(const QStringList& lines, const QFontMetrics& metrics, const QList<int>& stops);
// An AutoSize text's box as wide as its widest line, kept at the edge its alignment names.
QRect AutoSizedBox(const TppDrawText& text, QRect box, int widest);
// One line of a text in its line box, by the text's alignment or spread for full justification; memos expand
// their tabs from the line's start. The markup is never drawn. Clipped to the line box when asked, unless the
// glyphs stay inside it anyway (a clip costs the document a saved and restored graphics state); a font of the
// device's lets that be seen without measuring a left-aligned line.
void PaintTextLine(QPainter& painter, const TppDrawText& text, const QFontMetrics& metrics, const QRect& lineBox,
                   const QString& line, const QList<int>& stops, bool clip, const PaintFont* font = nullptr);

}  // namespace reportengine
