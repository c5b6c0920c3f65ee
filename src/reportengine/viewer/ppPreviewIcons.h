// The standard preview's toolbar glyphs, drawn in code with the meta bitmap kit.
#pragma once

#include "platform/ui/Graphic.h"
#include "reportengine/dialogs/ppMetaBitmap.h"

// 16 x 16 on pure green, the colour a glyph shows as transparent.
class TppPreviewIcon : public TppMetaBitmap {
public:
    TppPreviewIcon();
};

// 32 x 16: the enabled glyph in black on the left, the disabled one in grey 16 pixels to the right.
class TppDoubleGlyphIcon : public TppPreviewIcon {
public:
    TppDoubleGlyphIcon();
    void Draw(TCanvas& canvas) override;

protected:
    // Draws the glyph shifted right by dx in that colour.
    virtual void DrawGlyph(TCanvas& canvas, int dx, TColor color) = 0;
};

class TppPrinterIcon : public TppPreviewIcon {
public:
    void Draw(TCanvas& canvas) override;
};

class TppAutoSearchIcon : public TppPreviewIcon {
public:
    void Draw(TCanvas& canvas) override;
};

// A teal frame with grey hatching; the zoom kinds add their page on top.
class TppZoomIcon : public TppPreviewIcon {
public:
    void Draw(TCanvas& canvas) override;
};

class TppZoomWholePageIcon : public TppZoomIcon {
public:
    void Draw(TCanvas& canvas) override;
};

class TppZoomPageWidthIcon : public TppZoomIcon {
public:
    void Draw(TCanvas& canvas) override;
};

class TppZoom100PercentIcon : public TppZoomIcon {
public:
    void Draw(TCanvas& canvas) override;
};

class TppFirstIcon : public TppDoubleGlyphIcon {
protected:
    void DrawGlyph(TCanvas& canvas, int dx, TColor color) override;
};

class TppPriorIcon : public TppDoubleGlyphIcon {
protected:
    void DrawGlyph(TCanvas& canvas, int dx, TColor color) override;
};

class TppNextIcon : public TppDoubleGlyphIcon {
protected:
    void DrawGlyph(TCanvas& canvas, int dx, TColor color) override;
};

class TppLastIcon : public TppDoubleGlyphIcon {
protected:
    void DrawGlyph(TCanvas& canvas, int dx, TColor color) override;
};

// The picture as a speed button's glyph.
template <class Icon>
TBitmap PreviewGlyph() {
    TBitmap bitmap;
    TppMetaBitmap::DrawIntoBitmap<Icon>(&bitmap);
    return bitmap;
}
