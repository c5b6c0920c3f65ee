// What the printer's and the screen's painting of draw commands share: colours, pen and brush styles, tabbed
// text and full justification, the way a raster device's text output gives them.
#pragma once

#include "reportengine/core/ppDrwCmd.h"

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>

class QFontMetrics;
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

// The lines a text command shows: its wrapped lines when it wraps, else its text as the one line (none when empty).
QStringList TextLinesOf(const TppDrawText& text);
// The widest of the lines with their tabs, the line-break markup left out.
int WidestLine(const QStringList& lines, const QFontMetrics& metrics, const QList<int>& stops);
// An AutoSize text's box as wide as its widest line, kept at the edge its alignment names.
QRect AutoSizedBox(const TppDrawText& text, QRect box, int widest);
// One line of a text in its line box, by the text's alignment or spread for full justification; memos expand
// their tabs from the line's start. The markup is never drawn. Clipped to the line box when asked.
void PaintTextLine(QPainter& painter, const TppDrawText& text, const QFontMetrics& metrics, const QRect& lineBox,
                   const QString& line, const QList<int>& stops, bool clip);

}  // namespace reportengine
