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

// Bottom to top the bars lie across, the first at the bottom, and the symbol stands on its long side.
TEST_F(BarCodeScreenTest, BottomToTopStartsAtTheBottom) {
    TppDrawBarCode* up = Add(orBottomToTop);
    EXPECT_GT(up->Height, up->Width);
    Render();
    const QImage& image = device->Bitmap();
    const int x = up->DrawRectLeft + 2;  // inside the bars, which start at the symbol's left edge
    const auto dark = [&](int y) { return qGray(image.pixel(x, y)) < 128; };
    int first = up->DrawRectBottom - 1;
    while (first > up->DrawRectTop && !dark(first)) --first;
    // Turned points land one pixel above the bottom edge.
    EXPECT_GE(first, up->DrawRectBottom - 3) << "the first bar at the bottom";
    int changes = 0;
    for (int y = first - 1; y >= up->DrawRectTop; --y) changes += dark(y) != dark(y + 1);
    EXPECT_EQ(changes, 4 * 10 - 1) << "four characters of five bars, then the page above";
}

// A command from a damaged page: any data, any widths and sizes. It is measured and drawn without running away,
// and data its symbology cannot take draws no bars.
TEST_F(BarCodeScreenTest, ACommandWithHostileValuesIsDrawnWithinBounds) {
    const struct {
        TppBarCodeType type;
        QString data;
        qint32 barWidth;
        float ratio;
        bool autoSize;
    } cases[] = {
        {bcCode39, QString(100000, 'A'), 762, 3.0f, true},
        {bcCode128, QString(100000, QChar(0xFF)), 254, 3.0f, true},
        {bcUPC_A, "01234567890", 2000000000, 3.0f, true},
        {bcInt2of5, "1234", 254, std::numeric_limits<float>::infinity(), false},
        {bcEAN_13, "12345X789012", -500, 3.0f, false},
        {bcMSI, QString(5000, '7'), 1, 1e30f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        TppDrawBarCode* command = Add(orTopToBottom);
        command->BarCodeType = c.type;
        command->Data = c.data;
        command->BarWidth = c.barWidth;
        command->WideBarRatio = c.ratio;
        command->AutoSize = c.autoSize;
        command->CalcSize(nullptr);
        EXPECT_LE(command->BarPattern().size(), reportengine::barcode::kMaxPatternColumns);
        command->Width = command->Height = std::numeric_limits<qint32>::max() / 2;
        Render();
        command->SetPage(nullptr);
        reportengine::EngineObject::FreeObject(command);
    }
}
