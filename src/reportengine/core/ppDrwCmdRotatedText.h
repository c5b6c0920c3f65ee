// Turned texts: the font of a text drawn at an angle, and the caption text that the bar-code kind draws.
#pragma once

#include "reportengine/core/ppDrwCmd.h"

#include <QFont>

class QPainter;

// A font turned by an angle. Qt turns the painter rather than the font, so the angle travels beside it.
struct TppRotatedFont {
    // Its pixel size is the point size at the given resolution, rounded half to even.
    QFont Font;
    // Degrees, counter-clockwise.
    int Angle = 0;
};

TppRotatedFont CreateRotatedFont(const TppDrawFont& font, int angle, int pixelsPerInch);
// Draws the text with its top left at (x, y) in the canvas's units, turned by the angle about that point, with
// no background; the canvas's state is as before afterwards, also after an error.
void DrawCaptionText(QPainter& canvas, const TppDrawFont& font, int x, int y, const QString& text, int angle);
