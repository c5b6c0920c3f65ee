// Painting the standard draw commands (text, shape, line, image) in device pixels on any QPainter: the
// printer device paints its pages with it, and the screen's devices can do the same at their resolution.
#pragma once

#include "reportengine/core/PaintTools.h"
#include "reportengine/core/ppUtilsUnits.h"

class QPainter;

namespace reportengine {

// A painter whose coordinates are device pixels, with the device's resolution. On a device without colour,
// texts of any colour but white print black.
class PaintSurface : public PrinterResolution {
public:
    PaintSurface(QPainter& painter, int pixelsPerInchX, int pixelsPerInchY, bool colour = true)
        : Painter(painter), Colour(colour), pixelsPerInchX_(pixelsPerInchX), pixelsPerInchY_(pixelsPerInchY) {}

    int PixelsPerInch(int axis) const override { return axis == kVertical ? pixelsPerInchY_ : pixelsPerInchX_; }

    QPainter& Painter;
    bool Colour;
    // Kept by a device across its commands: fonts made once, and what the page holds so far. Optional.
    PaintState* State = nullptr;

private:
    int pixelsPerInchX_;
    int pixelsPerInchY_;
};

// Each paints its command inside the command's device rectangle (DrawRectLeft .. DrawRectBottom).
// An AutoSize text moves that rectangle to the text it painted.
void PaintText(PaintSurface& surface, TppDrawText& text);
void PaintShape(PaintSurface& surface, const TppDrawShape& shape);
void PaintLine(PaintSurface& surface, const TppDrawLine& line);
// A transparent picture leaves its white pixels unpainted.
void PaintImage(PaintSurface& surface, const TppDrawImage& image);

// Tab stops in thousandths of a millimetre as device pixels of the surface; lines that are no number are
// skipped and at most 100 stops are kept.
QList<int> ConvertTabStops(const TStrings& positions, const PaintSurface& surface);

}  // namespace reportengine
