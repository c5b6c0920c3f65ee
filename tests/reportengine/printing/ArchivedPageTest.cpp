// A page read back from its archive stream paints as the page itself: shapes keep their kind, pen, brush and
// rounding, lines their edge, style and pen, pictures their pixels and placement.
#include "platform/rtl/Streams.h"
#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/PagePainting.h"
#include "reportengine/core/ppDrwCmd.h"

#include <gtest/gtest.h>
#include <QPainter>

using reportengine::EnginePtr;

namespace {

// Page positions are in thousandths of a millimetre, converted to pixels at this resolution.
constexpr int kArchiveDpi = 96;

// Builds a draw command with the given bounds, adds it to the page and hands it back so the test
// can set its style.
template <class T>
T* Add(TppPage& page, int left, int top, int width, int height) {
    auto* command = new T(nullptr);
    command->Left = left;
    command->Top = top;
    command->Width = width;
    command->Height = height;
    page.AddDrawCommand(command);
    return command;
}

// The page's graphics painted at 96 dpi, each in the rectangle its bounds give.
QImage Painted(TppPage& page) {
    // The farthest right edge used, 140000 + 40000 = 180000, is 680 pixels, so everything lands
    // inside the 800 × 600 white sheet.
    QImage sheet(800, 600, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    reportengine::PaintSurface surface(painter, kArchiveDpi, kArchiveDpi);
    // 25400 thousandths make an inch: 5000 becomes 5000 × 96 / 25400 = 18.9, truncated to 18. The
    // qint64 keeps the product from overflowing int.
    const auto pixels = [](int thousandths) { return int(qint64(thousandths) * kArchiveDpi / 25400); };
    for (int i = 0; i < page.GetDrawCommandCount(); ++i) {
        TppDrawCommand* command = page.GetDrawCommand(i);
        // The draw rectangle is filled in from Left/Top/Width/Height for both pages, so a
        // read-back page only paints the same if its bounds survived the archive.
        command->DrawRectLeft = pixels(command->Left);
        command->DrawRectTop = pixels(command->Top);
        command->DrawRectRight = pixels(command->Left + command->Width);
        command->DrawRectBottom = pixels(command->Top + command->Height);
        // Draw commands of any other kind are not painted.
        if (auto* shape = dynamic_cast<TppDrawShape*>(command)) reportengine::PaintShape(surface, *shape);
        else if (auto* line = dynamic_cast<TppDrawLine*>(command)) reportengine::PaintLine(surface, *line);
        else if (auto* image = dynamic_cast<TppDrawImage*>(command)) reportengine::PaintImage(surface, *image);
    }
    return sheet;
}

EnginePtr<TppPage> ThroughArchive(TppPage& page) {
    TMemoryStream stream;
    reportengine::ComponentWriter(stream, &page).WriteDescendent(&page, nullptr);
    // Rewinding is needed, or the reader would start at the end of what was just written.
    stream.SetPosition(0);
    EnginePtr<TppPage> read(new TppPage(nullptr));
    reportengine::ComponentReader(stream, read.get()).ReadRootComponent(read.get());
    return read;
}

}  // namespace

TEST(ArchivedPage, PaintsAsThePageItselfWithEveryShapeLineAndPicture) {
    EnginePtr<TppPage> page(new TppPage(nullptr));
    auto* ellipse = Add<TppDrawShape>(*page, 5000, 5000, 60000, 30000);
    ellipse->ShapeType = stEllipse;
    ellipse->Pen = {0x0000FF, TppPenStyle::Dash, 3};
    ellipse->Brush = {0xFF8000, TppBrushStyle::DiagCross};
    auto* rounded = Add<TppDrawShape>(*page, 80000, 5000, 50000, 40000);
    rounded->ShapeType = stRoundRect;
    rounded->XCornerRound = 8000;
    rounded->YCornerRound = 6000;
    rounded->Brush = {0x00C000, TppBrushStyle::Solid};
    auto* clear = Add<TppDrawShape>(*page, 140000, 5000, 40000, 40000);
    clear->Brush.Style = TppBrushStyle::Clear;
    clear->Pen.Width = 2;
    auto* line = Add<TppDrawLine>(*page, 5000, 60000, 100000, 20000);
    line->LinePosition = lpLeft;
    line->LineStyle = lsDouble;
    line->Pen = {0x2020E0, TppPenStyle::Solid, 2};
    line->Weight = 1.5f;
    auto* image = Add<TppDrawImage>(*page, 120000, 60000, 40000, 30000);
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 90));
    picture.setPixel(3, 4, qRgb(0, 255, 0));
    image->SetPicture(picture);
    image->Stretch = true;
    auto* translucent = Add<TppDrawImage>(*page, 120000, 100000, 20000, 20000);
    QImage alpha(10, 10, QImage::Format_ARGB32);
    alpha.fill(QColor(0, 0, 255, 100));
    translucent->SetPicture(alpha);
    translucent->Center = true;

    const QImage direct = Painted(*page);
    EnginePtr<TppPage> read = ThroughArchive(*page);
    ASSERT_EQ(read->GetDrawCommandCount(), page->GetDrawCommandCount());
    // QImage equality compares every pixel, so any lost pen, brush, rounding, line style or
    // picture placement shows up here.
    EXPECT_TRUE(Painted(*read) == direct);
    for (int i = 0; i < page->GetDrawCommandCount(); ++i)
        EXPECT_TRUE(read->GetDrawCommand(i)->SameBounds(*page->GetDrawCommand(i))) << i;
    // The fifth command added, index 4, is the stretched 30 × 20 picture; converting it back to
    // RGB32 compares its pixels, the single green one at (3, 4) included, with the original.
    const auto* readImage = dynamic_cast<const TppDrawImage*>(read->GetDrawCommand(4));
    ASSERT_NE(readImage, nullptr);
    EXPECT_TRUE(readImage->Picture().convertToFormat(QImage::Format_RGB32) == picture);
}
