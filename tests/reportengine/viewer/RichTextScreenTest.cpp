// Rich text on the screen device: the range drawn inside its rectangle, the background unless transparent.
#include "reportengine/core/ppDeviceScreen.h"
#include "reportengine/core/ppDrwCmdRichText.h"

#include <gtest/gtest.h>

using reportengine::EnginePtr;

namespace {

constexpr int kScreenPixel = 265;  // thousandths of a millimetre, just over 1/96 inch

class RichTextScreenTest : public ::testing::Test {
protected:
    // Converts whole screen pixels to the command's thousandths of a millimetre, so x = 20 gives
    // Left = 5300. It starts transparent so that only the text marks the page, and SetPage puts it
    // on the device's page for RenderPage to draw.
    TppDrawRichText* Add(const QByteArray& rtf, int x, int y, int w, int h) {
        auto* command = new TppDrawRichText(nullptr);
        command->RichTextStream = rtf;
        command->Left = x * kScreenPixel;
        command->Top = y * kScreenPixel;
        command->Width = w * kScreenPixel;
        command->Height = h * kScreenPixel;
        command->Transparent = true;
        command->SetPage(&device->Page());
        return command;
    }
    // The page needs its printer setup before RenderPage lays it out.
    void Render() {
        device->Page().SetPrinterSetup(setup.get());
        device->RenderPage();
    }
    // QRect's right and bottom are inclusive, so every pixel of the area is counted once; a pixel
    // is dark when its gray is below 128.
    int DarkIn(const QRect& area) const {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) count += qGray(device->Bitmap().pixel(x, y)) < 128;
        return count;
    }
    // DrawRectRight and DrawRectBottom lie one past the drawn area, so one is taken off each to
    // get QRect's inclusive corner.
    static QRect Drawn(const TppDrawCommand& c) {
        return QRect(QPoint(c.DrawRectLeft, c.DrawRectTop), QPoint(c.DrawRectRight - 1, c.DrawRectBottom - 1));
    }

    EnginePtr<TppPrinterSetup> setup{new TppPrinterSetup(nullptr)};
    EnginePtr<TppScreenDevice> device{new TppScreenDevice(nullptr)};
};

}  // namespace

TEST_F(RichTextScreenTest, TheRangeShowsInsideItsRectangleAndAnOpaqueOneFillsIt) {
    const QByteArray rtf = R"({\rtf1{\fonttbl{\f0 DejaVu Sans;}}\f0\fs48 WWWW\par MMMM})";
    // \fs48 is 24 points, 32 pixels at 96 per inch, so a 40-pixel box holds the first line but not
    // both.
    TppDrawRichText* text = Add(rtf, 20, 20, 200, 40);  // room for the first line only
    TppDrawRichText* opaque = Add(rtf, 20, 100, 50, 20);
    opaque->Transparent = false;
    opaque->Color = 0;  // black
    TppDrawRichText* empty = Add(QByteArray(), 20, 150, 50, 20);
    Render();

    const QRect box = Drawn(*text);
    EXPECT_GT(DarkIn(box), 100);
    // Nothing spills below the rectangle: the second line does not fit.
    EXPECT_EQ(DarkIn(QRect(box.left(), box.bottom() + 1, box.width(), 40)), 0);
    // With a black background, every pixel of the opaque box is dark, text or not.
    EXPECT_EQ(DarkIn(Drawn(*opaque)), Drawn(*opaque).width() * Drawn(*opaque).height());
    // An empty stream marks nothing inside a transparent box.
    EXPECT_EQ(DarkIn(Drawn(*empty)), 0);
}
