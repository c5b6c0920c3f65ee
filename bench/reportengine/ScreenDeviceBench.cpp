// Rendering a dense page on the screen device, as the preview does on every page change and zoom: 200 texts,
// 10 memos of six tabbed lines, 20 shapes and 20 lines, at whole page in an 800 x 600 viewer and at 100 %;
// beside the floor of QPainter::drawText of the same strings at the same pixel size into a QImage of the page's
// size. What it shows: the device's own cost over Qt's text drawing (layout, font selection, tab and memo
// handling), which should stay a small multiple of the floor.
#include "reportengine/core/ppDrwCmd.h"
#include "reportengine/viewer/ppViewr.h"

#include <benchmark/benchmark.h>
#include <QPainter>

using reportengine::EnginePtr;

namespace {

constexpr int kTexts = 200;
constexpr int kMemos = 10;
constexpr int kMemoLines = 6;
constexpr int kRow = 1200;  // thousandths of a millimetre
constexpr int kColumn = 50000;

QString TextOf(int i) { return QStringLiteral("Room %1 booked 9:%2").arg(i + 1).arg(i % 60, 2, 10, QLatin1Char('0')); }
QString MemoLine(int memo, int line) {
    return QStringLiteral("Guest %1\t%2 seats\tfloor %3").arg(memo).arg(line).arg(line % 4);
}

void FillDensePage(TppPage& page) {
    for (int i = 0; i < kTexts; ++i) {
        auto* text = new TppDrawText(nullptr);
        text->Text = TextOf(i);
        text->Font.Size = 8;
        text->Left = 10000 + (i / 100) * kColumn;
        text->Top = 10000 + (i % 100) * kRow;
        text->Width = kColumn - 2000;
        text->Height = kRow;
        text->Transparent = true;
        text->SetPage(&page);
    }
    for (int m = 0; m < kMemos; ++m) {
        auto* memo = new TppDrawText(nullptr);
        memo->IsMemo = memo->WordWrap = true;
        memo->Font.Size = 8;
        for (int l = 0; l < kMemoLines; ++l) memo->WrappedText().Add(MemoLine(m, l));
        memo->TabStopPositions().Add(QStringLiteral("25000"));
        memo->TabStopPositions().Add(QStringLiteral("40000"));
        memo->Left = 120000;
        memo->Top = 10000 + m * 20000;
        memo->Width = 80000;
        memo->Height = kMemoLines * 3000;
        memo->SetPage(&page);
    }
    for (int i = 0; i < 20; ++i) {
        auto* shape = new TppDrawShape(nullptr);
        shape->ShapeType = i % 2 ? stRoundRect : stRectangle;
        shape->Brush.Style = TppBrushStyle::Clear;
        shape->Left = 118000;
        shape->Top = 9000 + i * 10000;
        shape->Width = 84000;
        shape->Height = 9000;
        shape->SetPage(&page);
        auto* line = new TppDrawLine(nullptr);
        line->Weight = 0.75f;
        line->LineStyle = i % 3 ? lsSingle : lsDouble;
        line->Left = 10000;
        line->Top = 9500 + i * 6000;
        line->Width = 100000;
        line->Height = 1000;
        line->SetPage(&page);
    }
}

void RenderAtZoom(benchmark::State& state, TppZoomSettingType zoom) {
    TppViewer viewer;
    viewer.resize(800, 600);
    viewer.show();
    FillDensePage(viewer.GetCurrentPage());
    viewer.SetZoomSetting(zoom);
    for (auto _ : state) viewer.ScreenDevice().RenderPage();
    state.counters["zoom %"] = viewer.GetCalculatedZoom();
}

void BM_ScreenDeviceWholePage(benchmark::State& state) { RenderAtZoom(state, zsWholePage); }
void BM_ScreenDevice100Percent(benchmark::State& state) { RenderAtZoom(state, zs100Percent); }

// The same strings drawn straight with QPainter at the page's size and the 8-point pixel height.
void BM_DrawTextFloor(benchmark::State& state) {
    QImage image(816, 1056, QImage::Format_RGB32);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        for (int i = 0; i < kTexts; ++i) painter.drawText(QPoint(40 + (i / 100) * 190, 50 + (i % 100) * 4), TextOf(i));
        for (int m = 0; m < kMemos; ++m)
            for (int l = 0; l < kMemoLines; ++l) painter.drawText(QPoint(450, 50 + m * 75 + l * 11), MemoLine(m, l));
    }
}

}  // namespace

BENCHMARK(BM_ScreenDeviceWholePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenDevice100Percent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawTextFloor)->Unit(benchmark::kMillisecond);
