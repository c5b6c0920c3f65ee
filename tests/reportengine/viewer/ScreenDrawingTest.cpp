// The screen device's drawing read back from its image at 100 % and 96 pixels per inch: shapes, line weights,
// memo tab stops, full justification and transparent pictures.
#include "reportengine/core/PaintTools.h"
#include "reportengine/core/ppDeviceScreen.h"

#include <gtest/gtest.h>

using reportengine::EnginePtr;

namespace {

constexpr int kPixel = 265;  // thousandths of a millimetre, just over 1/96 inch

// Same threshold as DarkIn: gray below 128 counts as ink, so anti-aliased edges lighter than
// mid-gray do not.
bool Dark(QRgb pixel) { return qGray(pixel) < 128; }

class ScreenDrawingTest : public ::testing::Test {
protected:
    // Sets the command's bounds in whole screen pixels from the page's corner.
    template <class Command>
    Command* Add(int x, int y, int w, int h) {
        auto* command = new Command(nullptr);
        command->Left = x * kPixel;
        command->Top = y * kPixel;
        command->Width = w * kPixel;
        command->Height = h * kPixel;
        // Commands are drawn in the order they were added, so a later one covers an earlier one;
        // the picture test puts its background first for this reason.
        command->SetPage(&device->Page());
        return command;
    }
    // A 40 by 30 pixel box with a black brush, so it is not square, and a corner radius of 10
    // pixels in the same thousandths as the bounds.
    TppDrawShape* Shape(TShapeType type, int x, int y) {
        auto* shape = Add<TppDrawShape>(x, y, 40, 30);
        shape->ShapeType = type;
        shape->Brush.Color = 0;
        shape->XCornerRound = shape->YCornerRound = 10 * kPixel;
        return shape;
    }
    // The page needs its printer setup before RenderPage lays it out.
    void Render() {
        device->Page().SetPrinterSetup(setup.get());
        device->RenderPage();
    }
    // QRect's right and bottom are inclusive, so the whole area is counted.
    int DarkIn(const QRect& area) const {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) count += Dark(device->Bitmap().pixel(x, y));
        return count;
    }
    // DrawRectRight and DrawRectBottom lie one past the drawn area, hence the minus one for
    // QRect's inclusive corner.
    QRect Drawn(const TppDrawCommand& c) const {
        return QRect(QPoint(c.DrawRectLeft, c.DrawRectTop), QPoint(c.DrawRectRight - 1, c.DrawRectBottom - 1));
    }
    // The dark rows of one column, as offsets from the top.
    QList<int> DarkRows(int x, int top, int bottom) const {
        QList<int> rows;
        // The bottom row is left out, and offsets from top keep the expected rows the same
        // wherever the command lands.
        for (int y = top; y < bottom; ++y)
            if (Dark(device->Bitmap().pixel(x, y))) rows.append(y - top);
        return rows;
    }
    // The first dark column of a row band at or after x.
    int FirstDarkColumn(int from, int to, int top, int bottom) const {
        // The column to is left out; -1 when the band has no ink.
        for (int x = from; x < to; ++x)
            if (DarkIn(QRect(QPoint(x, top), QPoint(x, bottom))) > 0) return x;
        return -1;
    }
    int LastDarkColumn(int from, int to, int top, int bottom) const {
        // Unlike FirstDarkColumn this starts at to itself and scans leftwards down to from; -1
        // when the band has no ink.
        for (int x = to; x >= from; --x)
            if (DarkIn(QRect(QPoint(x, top), QPoint(x, bottom))) > 0) return x;
        return -1;
    }

    EnginePtr<TppPrinterSetup> setup{new TppPrinterSetup(nullptr)};
    EnginePtr<TppScreenDevice> device{new TppScreenDevice(nullptr)};
};

}  // namespace

TEST_F(ScreenDrawingTest, RectanglesRoundedRectanglesAndEllipsesShowSquaresAndCirclesDoNot) {
    const struct {
        TShapeType type;
        bool shown;
    } shapes[] = {{stRectangle, true}, {stRoundRect, true},    {stEllipse, true},
                  {stSquare, false},   {stRoundSquare, false}, {stCircle, false}};
    QList<TppDrawShape*> drawn;
    // Boxes start 60 pixels apart (x = 20, 80, ... 320), so the 40-pixel-wide shapes never
    // overlap.
    for (int i = 0; i < 6; ++i) drawn.append(Shape(shapes[i].type, 20 + 60 * i, 20));
    Render();
    // The pixel arithmetic of these tests holds only at 100 % zoom.
    EXPECT_EQ(device->CalculatedZoom(), 100);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(DarkIn(Drawn(*drawn[i])) > 0, shapes[i].shown) << i;
}

TEST_F(ScreenDrawingTest, LineWeightsAreWholePixelsAndADoubleLineLeavesAGapOfItsWeight) {
    auto* thin = Add<TppDrawLine>(20, 20, 100, 20);
    // 0.5 × 96 / 72 is about 0.67 pixel, yet it is drawn as one full row.
    thin->Weight = 0.5f;
    auto* doubled = Add<TppDrawLine>(20, 60, 100, 30);
    // 2.25 × 96 / 72 = 3.
    doubled->Weight = 2.25f;  // 3 pixels
    doubled->LineStyle = lsDouble;
    auto* right = Add<TppDrawLine>(150, 20, 40, 40);
    // 1.5 × 96 / 72 = 2.
    right->Weight = 1.5f;  // 2 pixels
    right->LinePosition = lpRight;
    Render();
    const int x = thin->DrawRectLeft + 50;
    EXPECT_EQ(DarkRows(x, thin->DrawRectTop, thin->DrawRectBottom), QList<int>({0}));
    // Rows 0 to 2 are the first stroke, rows 3 to 5 the gap, as wide as the weight, and rows 6 to
    // 8 the second stroke.
    EXPECT_EQ(DarkRows(x, doubled->DrawRectTop, doubled->DrawRectBottom), QList<int>({0, 1, 2, 6, 7, 8}));
    const int y = right->DrawRectTop + 10;
    // With lpRight the two pixel columns end at the rectangle's right edge: right − 1 and right −
    // 2.
    EXPECT_EQ(LastDarkColumn(right->DrawRectLeft, right->DrawRectRight, y, y), right->DrawRectRight - 1);
    EXPECT_EQ(FirstDarkColumn(right->DrawRectLeft, right->DrawRectRight, y, y), right->DrawRectRight - 2);
}

TEST_F(ScreenDrawingTest, AMemosTabbedColumnsStartAtTheirStops) {
    auto* memo = Add<TppDrawText>(20, 20, 400, 60);
    memo->IsMemo = memo->WordWrap = true;
    memo->Font.Name = QStringLiteral("Arial");
    memo->Transparent = true;
    for (const char* line : {"I\tI\tI", "I\tI\tI"}) memo->WrappedText().Add(QString::fromLatin1(line));
    // Stops are strings in thousandths of a millimetre: 25400 is 96 pixels and 50800 is 192.
    memo->TabStopPositions().Add(QStringLiteral("25400"));  // one inch: 96 pixels
    memo->TabStopPositions().Add(QStringLiteral("50800"));
    Render();
    // The 15-row band holds only the first line; each search window holds exactly one of its three
    // I's.
    const int left = memo->DrawRectLeft, top = memo->DrawRectTop, bottom = top + 15;
    const int first = FirstDarkColumn(left, left + 40, top, bottom);
    ASSERT_GE(first, left);
    // Distances are measured from the first I, so the glyph's left bearing cancels out.
    EXPECT_EQ(FirstDarkColumn(left + 40, left + 140, top, bottom) - first, 96);
    EXPECT_EQ(FirstDarkColumn(left + 140, left + 240, top, bottom) - first, 192);
}

TEST_F(ScreenDrawingTest, AFullJustifiedLineFillsItsWidthButTheLastLineOfItsParagraphDoesNot) {
    auto* text = Add<TppDrawText>(20, 20, 300, 60);
    text->WordWrap = true;
    text->Transparent = true;
    text->Font.Name = QStringLiteral("Arial");
    text->SetTextAlignment(taFullJustified);
    text->WrappedText().Add(QStringLiteral("aaa bbb ccc ddd"));
    // The markup ends the paragraph here, while the first line ends only by wrapping.
    text->WrappedText().Add(QStringLiteral("eee fff") + reportengine::LineBreakMarkup());
    Render();
    const int left = text->DrawRectLeft, right = text->DrawRectRight - 1;
    const int lineHeight = text->DrawRectBottom - text->DrawRectTop;
    Q_UNUSED(lineHeight);
    const int top = text->DrawRectTop;
    // The bands assume that the first line lies in rows 0 to 14 of the box and the second in rows
    // 17 to 30.
    const int firstLineEnd = LastDarkColumn(left, right, top, top + 14);
    const int lastLineEnd = LastDarkColumn(left, right, top + 17, top + 30);
    // The spread first line reaches to within 2 pixels of the right edge; the paragraph's last
    // line stays left, before 150 of the 300 pixels.
    EXPECT_GE(firstLineEnd, right - 2);
    EXPECT_LT(lastLineEnd, left + 150);
}

TEST_F(ScreenDrawingTest, ATransparentPictureCombinesWithThePageByAnd) {
    auto* background = Add<TppDrawShape>(20, 20, 40, 20);
    // Colours keep red in the low byte, as the expected qRgb(255, 0, 0) below shows.
    background->Brush.Color = 0x0000FF;  // red
    background->Pen.Style = TppPenStyle::Clear;
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // Left half white, right half black.
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x) picture.setPixel(x, y, qRgb(0, 0, 0));
    for (bool transparent : {true, false}) {
        // The page is rebuilt for each case, so every pass draws just the background and the
        // picture.
        device->Page().FreeDrawCommands();
        background = Add<TppDrawShape>(20, 20, 40, 20);
        background->Brush.Color = 0x0000FF;
        background->Pen.Style = TppPenStyle::Clear;
        auto* image = Add<TppDrawImage>(20, 20, 40, 20);
        image->SetPicture(picture);
        image->Transparent = transparent;
        Render();
        const QRgb under = device->Bitmap().pixel(image->DrawRectLeft + 5, image->DrawRectTop + 5);
        // White AND red leaves red, and black AND anything stays black; an opaque picture puts its
        // white over the red instead.
        EXPECT_EQ(under, transparent ? qRgb(255, 0, 0) : qRgb(255, 255, 255)) << transparent;
        EXPECT_EQ(device->Bitmap().pixel(image->DrawRectLeft + 30, image->DrawRectTop + 5), qRgb(0, 0, 0));
    }
}

TEST_F(ScreenDrawingTest, AnAutoSizeTextLowerThanALineIsDrawnOneLineHigh) {
    // Ten by three pixels is lower than one line of Arial.
    auto* text = Add<TppDrawText>(20, 20, 10, 3);
    text->AutoSize = true;
    text->Text = QStringLiteral("Wide enough");
    text->Font.Name = QStringLiteral("Arial");
    Render();
    EXPECT_GT(text->DrawRectBottom - text->DrawRectTop, 10);
    EXPECT_GT(text->DrawRectRight - text->DrawRectLeft, 40);
    EXPECT_GT(text->DrawnTextHeight, 0);
    // The screen font height is kept negative; its magnitude is the pixel size.
    EXPECT_LT(text->ScreenFontHeight, 0);
}

TEST_F(ScreenDrawingTest, AMemoTooLowForItsLinesShrinksUntilTheyFit) {
    // Thirty pixels cannot hold three lines of 12 points; 12 × 96 / 72 = 16 pixels, so an unshrunk
    // height would be -16.
    auto* memo = Add<TppDrawText>(20, 20, 300, 30);
    memo->IsMemo = memo->WordWrap = true;
    memo->Transparent = true;
    memo->Font.Name = QStringLiteral("Arial");
    memo->Font.Size = 12;
    for (const char* line : {"First line", "Second line", "Third line"}) memo->WrappedText().Add(line);
    Render();
    EXPECT_GT(memo->ScreenFontHeight, -16) << "the 12-point font shrank";
    int lastRow = -1;
    // Scans twice the box's height to catch ink that spills below it; up to 2 rows past the bottom
    // are allowed.
    for (int y = memo->DrawRectTop; y < memo->DrawRectTop + 60; ++y)
        if (DarkIn(QRect(memo->DrawRectLeft, y, 300, 1)) > 0) lastRow = y;
    EXPECT_LT(lastRow, memo->DrawRectBottom + 2);
}

TEST_F(ScreenDrawingTest, AnUpdatedTextIsRedrawnOpaqueAndKeepsItsTransparency) {
    auto* background = Add<TppDrawShape>(20, 20, 100, 20);
    background->Brush.Color = 0;
    background->Pen.Style = TppPenStyle::Clear;
    auto* count = Add<TppDrawText>(20, 20, 100, 20);
    count->Transparent = true;
    count->Text = QStringLiteral("12");
    Render();
    // Near the box's right edge the text "12" leaves the black background showing.
    EXPECT_EQ(device->Bitmap().pixel(count->DrawRectRight - 3, count->DrawRectTop + 3), qRgb(0, 0, 0));
    EXPECT_TRUE(device->RedrawCommand(count));
    // The redraw paints the box's background white over the black, yet the command's Transparent
    // flag is still set afterwards.
    EXPECT_EQ(device->Bitmap().pixel(count->DrawRectRight - 3, count->DrawRectTop + 3), qRgb(255, 255, 255));
    EXPECT_TRUE(count->Transparent);
}
