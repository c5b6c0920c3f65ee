// The binoculars glyph of the text search.
#include "reportengine/viewer/ppTextSearchIcons.h"

void TppTextSearchIcon::DrawGlyph(TCanvas& canvas, int dx, TColor color) {
    const bool enabled = color == clBlack;
    const TColor body = enabled ? clBlack : clGray;
    const TColor shine = enabled ? clSilver : clBtnFace;
    // Two barrels joined by the bridge, each with its eyepiece above.
    for (const int left : {1, 9}) {
        MetaBitmapFillRect(canvas, dx + left, 6, dx + left + 6, 14, body);
        MetaBitmapFillRect(canvas, dx + left + 1, 3, dx + left + 5, 6, body);
        MetaBitmapFillRect(canvas, dx + left + 1, 7, dx + left + 2, 12, shine);
        MetaBitmapFillRect(canvas, dx + left + 2, 4, dx + left + 3, 5, shine);
    }
    MetaBitmapFillRect(canvas, dx + 7, 7, dx + 9, 10, body);
    MetaBitmapFillRect(canvas, dx + 7, 8, dx + 9, 9, enabled ? clWhite : clBtnFace);
    MetaBitmapFillRect(canvas, dx + 3, 12, dx + 5, 13, clBtnFace);
}
