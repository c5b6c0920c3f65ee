// The text search glyphs: binoculars for the preview's search button, and the occurrence arrows, which are the
// page arrows drawn in maroon.
#pragma once

#include "reportengine/viewer/ppPreviewIcons.h"

class TppTextSearchIcon : public TppDoubleGlyphIcon {
protected:
    void DrawGlyph(TCanvas& canvas, int dx, TColor color) override;
};

// The enabled glyph in maroon in place of black.
template <class Arrow>
class TppSearchOccurrenceIcon : public Arrow {
protected:
    void DrawGlyph(TCanvas& canvas, int dx, TColor color) override {
        Arrow::DrawGlyph(canvas, dx, color == clBlack ? clMaroon : color);
    }
};

class TppFirstSearchOccurrenceIcon : public TppSearchOccurrenceIcon<TppFirstIcon> {};
class TppPriorSearchOccurrenceIcon : public TppSearchOccurrenceIcon<TppPriorIcon> {};
class TppNextSearchOccurrenceIcon : public TppSearchOccurrenceIcon<TppNextIcon> {};
class TppLastSearchOccurrenceIcon : public TppSearchOccurrenceIcon<TppLastIcon> {};
