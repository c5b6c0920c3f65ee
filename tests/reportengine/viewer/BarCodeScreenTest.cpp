// Bar codes on the screen device: encoded at the screen's resolution and stretched into the command's rectangle,
// so the bars stand with their pattern's widths at 100 % and scale with the zoom.
#include "reportengine/core/ppBarCodeSymbology.h"
#include "reportengine/core/ppDeviceScreen.h"
#include "reportengine/core/ppDrwCmdBarCode.h"

#include <gtest/gtest.h>

using reportengine::EnginePtr;

namespace {

class BarCodeScreenTest : public ::testing::Test {
protected:
    // A Code 39 symbol of 0.03 inch modules, measured for the screen and placed half an inch in.
    TppDrawBarCode* Add(TppBarCodeOrientation orientation) {
        auto* command = new TppDrawBarCode(nullptr);
        command->BarCodeType = bcCode39;
        command->Data = "AB";
        command->BarWidth = 762;
        command->Orientation = orientation;
        command->PrintHumanReadable = false;
        command->CalcSize(nullptr);
        command->Left = command->Top = 12700;
        command->SetPage(&device->Page());
        return command;
    }
    void Render() {
        device->Page().SetPrinterSetup(setup.get());
        device->RenderPage();
    }
    // Dark and light runs along a row of the image inside [from, to), starting with the first dark pixel.
    QList<int> RowRuns(int y, int from, int to) const {
        QList<int> runs;
        int x = from;
        while (x < to && qGray(device->Bitmap().pixel(x, y)) >= 128) ++x;
        while (x < to) {
            const bool dark = qGray(device->Bitmap().pixel(x, y)) < 128;
            int n = 0;
            while (x < to && (qGray(device->Bitmap().pixel(x, y)) < 128) == dark) ++x, ++n;
            runs.append(n);
        }
        return runs;
    }

    EnginePtr<TppPrinterSetup> setup{new TppPrinterSetup(nullptr)};
    EnginePtr<TppScreenDevice> device{new TppScreenDevice(nullptr)};
};

}  // namespace

TEST_F(BarCodeScreenTest, BarsStandWithThePatternsWidthsAndRightToLeftReversesThem) {
    TppDrawBarCode* forward = Add(orLeftToRight);
    TppDrawBarCode* backward = Add(orRightToLeft);
    backward->Top = 2 * 25400;
    Render();

    QByteArray data = "AB", pattern;
    QString message;
    ASSERT_TRUE(reportengine::barcode::Encode({bcCode39, true, false, 762, 3.0f}, data,
                                              reportengine::ScreenPixelsPerInch(), pattern, message));
    QList<int> expected;
    for (qsizetype i = 0; i < pattern.size();) {
        qsizetype n = 1;
        while (i + n < pattern.size() && pattern[i + n] == pattern[i]) ++n;
        expected.append(int(n));
        i += n;
    }
    expected.removeLast();  // the last character's gap

    const auto middle = [](const TppDrawCommand& c) { return (c.DrawRectTop + c.DrawRectBottom) / 2; };
    QList<int> runs = RowRuns(middle(*forward), forward->DrawRectLeft, forward->DrawRectRight);
    EXPECT_EQ(runs.mid(0, expected.size()), expected);
    EXPECT_EQ(qGray(device->Bitmap().pixel(forward->DrawRectLeft, middle(*forward))), 0) << "the first bar at the left";

    runs = RowRuns(middle(*backward), backward->DrawRectLeft, backward->DrawRectRight);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(runs.mid(0, expected.size()), expected);
    EXPECT_EQ(qGray(device->Bitmap().pixel(backward->DrawRectRight - 1, middle(*backward))), 0)
        << "the first bar at the right";
}
