// Pictures drawn in code: the print dialog's collated and uncollated copies, and the kit the preview's glyphs
// are drawn with.
#pragma once

#include "platform/ui/Color.h"

class TBitmap;
class TCanvas;
class QString;

class TppMetaBitmap {
public:
    virtual ~TppMetaBitmap() = default;

    TColor BackgroundColor = clBtnFace;
    int Width = 0;
    int Height = 0;

    virtual void Draw(TCanvas& canvas) = 0;

    // Sizes the bitmap to the picture, fills it with the background and draws the picture on it; none is
    // ignored.
    template <class Picture>
    static void DrawIntoBitmap(TBitmap* bitmap) {
        if (!bitmap) return;
        Picture picture;
        static_cast<TppMetaBitmap&>(picture).DrawOn(*bitmap);
    }

private:
    void DrawOn(TBitmap& bitmap);
};

// Both end points belong to the line.
void MetaBitmapLine(TCanvas& canvas, int x1, int y1, int x2, int y2, TColor color);
// Both corner points belong to the rectangle (and to the ellipse's bounds).
void MetaBitmapEllipse(TCanvas& canvas, int x1, int y1, int x2, int y2, TColor color);
void MetaBitmapFillRect(TCanvas& canvas, int x1, int y1, int x2, int y2, TColor color);
void MetaBitmapFrameRect(TCanvas& canvas, int x1, int y1, int x2, int y2, TColor color);
void MetaBitmapTextOut(TCanvas& canvas, int x, int y, const QString& text);

class TppCollationBitmap : public TppMetaBitmap {
public:
    TppCollationBitmap();
    void Draw(TCanvas& canvas) override;
};

class TppNonCollationBitmap : public TppMetaBitmap {
public:
    TppNonCollationBitmap();
    void Draw(TCanvas& canvas) override;
};
