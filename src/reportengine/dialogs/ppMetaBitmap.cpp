// The collation pictures: sheets filled with the window colour, framed in black, numbered in a small font.
#include "reportengine/dialogs/ppMetaBitmap.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

#include <QString>

// Sizes the bitmap, fills it with the background colour, then lets the descendant's Draw paint on
// top. The helpers take inclusive corners, so Width - 1 and Height - 1 cover the whole bitmap.
void TppMetaBitmap::DrawOn(TBitmap& bitmap) {
    bitmap.SetSize(Width, Height);
    MetaBitmapFillRect(bitmap.Canvas(), 0, 0, Width - 1, Height - 1, BackgroundColor);
    Draw(bitmap.Canvas());
    bitmap.Canvas().Release();
}

void MetaBitmapLine(TCanvas& canvas, int x1, int y1, int x2, int y2, TColor color) {
    canvas.Pen().Color = color;
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
    // The canvas stops short of the end point, as the platform's lines do.
    canvas.MoveTo(x2, y2);
    // A one-pixel segment from the end point sets the pixel at (x2, y2) itself, so the line covers
    // both ends.
    canvas.LineTo(x2 + 1, y2);
}

void MetaBitmapEllipse(TCanvas& canvas, int x1, int y1, int x2, int y2, TColor color) {
    canvas.Brush().Color = color;
    canvas.Pen().Color = color;
    canvas.Ellipse(x1, y1, x2 + 1, y2 + 1);
}

void MetaBitmapFillRect(TCanvas& canvas, int x1, int y1, int x2, int y2, TColor color) {
    canvas.Brush().Color = color;
    canvas.Pen().Color = color;
    // Corners are inclusive while the canvas's right and bottom edges are exclusive, hence the +
    // 1: a sheet from x 18 to 38 is 21 pixels wide.
    canvas.FillRect({x1, y1, x2 + 1, y2 + 1});
}

void MetaBitmapFrameRect(TCanvas& canvas, int x1, int y1, int x2, int y2, TColor color) {
    canvas.Brush().Color = color;
    canvas.Pen().Color = color;
    canvas.FrameRect({x1, y1, x2 + 1, y2 + 1});
}

void MetaBitmapTextOut(TCanvas& canvas, int x, int y, const QString& text) {
    const int width = canvas.TextWidth(text);
    const int height = canvas.TextHeight(text);
    // The text's top-left sits one pixel left of and two pixels above the given point, clipped to
    // a box of exactly its measured size.
    canvas.TextRect({x - 1, y - 2, x - 1 + width, y - 2 + height}, x - 1, y - 2, text);
}

namespace {

void DrawSheetForCopies(TCanvas& canvas, int x1, int y1, int x2, int y2) {
    MetaBitmapFillRect(canvas, x1, y1, x2, y2, clWindow);
    MetaBitmapFrameRect(canvas, x1, y1, x2, y2, clBlack);
}

void NumberSheetForCopies(TCanvas& canvas, int x, int y, const char* digit) {
    // 7-point black digits on the window colour, the same colour the sheets are filled with.
    canvas.Font().SetName(QStringLiteral("SMALL FONTS"));
    canvas.Font().SetSize(7);
    canvas.Font().SetColor(clBlack);
    canvas.Brush().Color = clWindow;
    MetaBitmapTextOut(canvas, x, y, QString::fromLatin1(digit));
}

}  // namespace

TppCollationBitmap::TppCollationBitmap() {
    Width = 102;
    Height = 53;
}

void TppCollationBitmap::Draw(TCanvas& canvas) {
    for (int i = 0; i < 3; ++i) {
        // Two stacks of three 21 by 26 sheets; each next sheet moves 7 left and 13 down, so the
        // left stack spans x 4 to 38 and y 0 to 51 of the 102 by 53 bitmap.
        DrawSheetForCopies(canvas, 18 - 7 * i, 13 * i, 38 - 7 * i, 13 * i + 25);
        DrawSheetForCopies(canvas, 75 - 7 * i, 13 * i, 95 - 7 * i, 13 * i + 25);
    }
    for (const int left : {18, 75}) {
        // Digit 1 lands on the front sheet, 2 on the middle one and 3 on the back one, each clear
        // of the sheet drawn over it: each stack is one collated copy.
        NumberSheetForCopies(canvas, left, 41, "1");
        NumberSheetForCopies(canvas, left + 8, 28, "2");
        NumberSheetForCopies(canvas, left + 15, 15, "3");
    }
}

TppNonCollationBitmap::TppNonCollationBitmap() {
    Width = 102;
    Height = 53;
}

void TppNonCollationBitmap::Draw(TCanvas& canvas) {
    for (int i = 0; i < 3; ++i) {
        const int a = 36 * i;
        // Three pairs 36 pixels apart, each a back sheet with a front sheet 7 left and 13 down
        // over it.
        DrawSheetForCopies(canvas, a + 8, 7, a + 28, 32);
        DrawSheetForCopies(canvas, a + 1, 20, a + 21, 45);
    }
    const char* digits[] = {"1", "2", "3"};
    const int lefts[][2] = {{15, 23}, {52, 59}, {88, 95}};
    for (int i = 0; i < 3; ++i) {
        // Both sheets of pair i carry the same digit, the uncollated order. The second number
        // lands on the back sheet's uncovered right part, e.g. x 23 past the front sheet's right
        // edge at 21.
        NumberSheetForCopies(canvas, lefts[i][0], 35, digits[i]);
        NumberSheetForCopies(canvas, lefts[i][1], 22, digits[i]);
    }
}
