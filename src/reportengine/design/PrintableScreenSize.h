// A printable's size in screen pixels, behind a header of its own: the engine's font style names and the
// user interface's are the same, so no file may see both the printable and the canvas.
#pragma once

#include <QSize>

class TppPrintable;

QSize PrintableScreenSize(const TppPrintable& printable);
