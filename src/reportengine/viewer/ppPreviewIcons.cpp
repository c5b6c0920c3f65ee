// The glyph pictures: arrows as columns of lines, the zoom frame with its hatching, pages, a printer and a lens.
#include "reportengine/viewer/ppPreviewIcons.h"

#include "platform/ui/Canvas.h"

namespace {

constexpr TColor kTransparentGreen = 0x008000;

// A triangle whose tip is the two pixels (tip, 7) and (tip, 8) and whose base column, five pixels away, runs
// from row 2 to row 13; a negative direction points it left.
void Arrow(TCanvas& canvas, int tip, int direction, TColor color) {
    for (int d = 0; d <= 5; ++d) {
        const int x = tip - direction * d;
        MetaBitmapLine(canvas, x, 7 - d, x, 8 + d, color);
    }
}

void PageLines(TCanvas& canvas, int x1, int x2, std::initializer_list<int> rows) {
    for (const int y : rows) MetaBitmapLine(canvas, x1, y, x2, y, clBlack);
}

}  // namespace

TppPreviewIcon::TppPreviewIcon() {
    BackgroundColor = kTransparentGreen;
    Width = 16;
    Height = 16;
}

TppDoubleGlyphIcon::TppDoubleGlyphIcon() {
    BackgroundColor = clBtnFace;
    Width = 32;
}

void TppDoubleGlyphIcon::Draw(TCanvas& canvas) {
    DrawGlyph(canvas, 0, clBlack);
    DrawGlyph(canvas, 16, clGray);
}

void TppPrinterIcon::Draw(TCanvas& canvas) {
    // The sheet going in, the body, its outline, and the sheet coming out.
    MetaBitmapFillRect(canvas, 4, 1, 11, 6, clWhite);
    MetaBitmapFrameRect(canvas, 4, 1, 11, 6, clBlack);
    MetaBitmapFillRect(canvas, 1, 7, 14, 12, clSilver);
    MetaBitmapFrameRect(canvas, 1, 7, 14, 12, clBlack);
    MetaBitmapLine(canvas, 3, 9, 4, 9, clLime);
    MetaBitmapFillRect(canvas, 4, 11, 11, 14, clWhite);
    MetaBitmapFrameRect(canvas, 4, 11, 11, 14, clBlack);
    PageLines(canvas, 6, 9, {3, 13});
}

void TppAutoSearchIcon::Draw(TCanvas& canvas) {
    // A lens with its rim and a handle down to the right.
    MetaBitmapEllipse(canvas, 1, 1, 10, 10, clBlack);
    MetaBitmapEllipse(canvas, 2, 2, 9, 9, clAqua);
    MetaBitmapLine(canvas, 4, 4, 5, 4, clWhite);
    for (int i = 0; i < 3; ++i) MetaBitmapLine(canvas, 9 + i, 10, 13 + i, 14, clBlack);
}

void TppZoomIcon::Draw(TCanvas& canvas) {
    MetaBitmapFrameRect(canvas, 2, 2, 13, 13, clBlack);
    MetaBitmapFillRect(canvas, 3, 3, 12, 12, clTeal);
    for (int i = 0; i <= 4; ++i) MetaBitmapLine(canvas, 3, 4 + 2 * i, 5 + 2 * i, 2, clGray);
    for (int i = 0; i <= 3; ++i) MetaBitmapLine(canvas, 5 + 2 * i, 12, 13, 4 + 2 * i, clGray);
}

void TppZoomWholePageIcon::Draw(TCanvas& canvas) {
    TppZoomIcon::Draw(canvas);
    MetaBitmapFillRect(canvas, 5, 4, 11, 10, clWhite);
    MetaBitmapFrameRect(canvas, 5, 4, 11, 10, clBlack);
    PageLines(canvas, 7, 9, {6, 8});
}

void TppZoomPageWidthIcon::Draw(TCanvas& canvas) {
    TppZoomIcon::Draw(canvas);
    MetaBitmapFillRect(canvas, 4, 5, 13, 11, clWhite);
    MetaBitmapFrameRect(canvas, 4, 5, 13, 11, clBlack);
    PageLines(canvas, 6, 11, {7, 8, 9});
}

void TppZoom100PercentIcon::Draw(TCanvas& canvas) {
    TppZoomIcon::Draw(canvas);
    MetaBitmapFillRect(canvas, 5, 5, 13, 13, clWhite);
    MetaBitmapFrameRect(canvas, 5, 5, 13, 13, clBlack);
    for (const int x : {7, 10})
        for (const int y : {7, 10}) MetaBitmapFillRect(canvas, x, y, x + 1, y + 1, clBlack);
}

void TppFirstIcon::DrawGlyph(TCanvas& canvas, int dx, TColor color) {
    MetaBitmapFillRect(canvas, 3 + dx, 1, 5 + dx, 14, color);
    Arrow(canvas, 7 + dx, -1, color);
}

void TppPriorIcon::DrawGlyph(TCanvas& canvas, int dx, TColor color) { Arrow(canvas, 4 + dx, -1, color); }

void TppNextIcon::DrawGlyph(TCanvas& canvas, int dx, TColor color) { Arrow(canvas, 10 + dx, 1, color); }

void TppLastIcon::DrawGlyph(TCanvas& canvas, int dx, TColor color) {
    Arrow(canvas, 7 + dx, 1, color);
    MetaBitmapFillRect(canvas, 10 + dx, 1, 12 + dx, 14, color);
}
