// Compiled on its own (see CMakeLists.txt): it sees the printable, never the canvas.
#include "reportengine/design/PrintableScreenSize.h"

#include "reportengine/core/ppPrnabl.h"

QSize PrintableScreenSize(const TppPrintable& printable) { return {printable.spWidth(), printable.spHeight()}; }
