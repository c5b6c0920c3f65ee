// Shapes and lines: the figure inside the pen, square kinds centred, the draw commands, transparency following
// the brush, and a line's weight and pen width following each other.
#include "ControlsFixture.h"
#include "reportengine/core/ppCtrlsGraphic.h"
#include "reportengine/core/ppPage.h"
#include "reportengine/support/PageDump.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using reportengine::EnginePtr;

namespace {

// Converts a length in screen pixels along the given axis into thousandths of a millimetre, the
// unit the draw command dumps use, so that expected positions are built with the same conversion
// the engine applies.
qint32 PixelsToMM(int pixels, int axis) { return ConvertToMMThousandths(utScreenPixels, axis, nullptr, float(pixels)); }

class GraphicComponents : public ::testing::Test {
protected:
    // Every component is placed on a band tied to the report; the band's generation origin of
    // 10000 is added to each component's top when it is drawn, which is why drawn tops below are
    // 10000 higher than the bounds that were set.
    void SetUp() override {
        band->SetReport(report.get());
        band->generation.OriginTop = 10000;
        band->generation.PageBottom = 273050;
    }

    // Prints the component and answers its draw command's dump.
    QString Drawn(TppCustomComponent& component) {
        // Generation must be reset and the component marked to draw before Print, and Print must
        // come before Generate, or no draw command reaches the page.
        component.InitGeneration();
        component.SetDrawComponent(true);
        component.Print();
        EnginePtr<TppPage> page{new TppPage(nullptr)};
        component.Generate(page.get());
        // Exactly one draw command is expected; if there are none or more than one, the result is
        // an empty string, so the comparison fails rather than checking the wrong command.
        return page->GetDrawCommandCount() == 1 ? reportengine::testing::DumpDrawCommand(*page->GetDrawCommand(0))
                                                : QString();
    }

    EnginePtr<ControlsReport> report{new ControlsReport(nullptr)};
    ControlsBand* band = new ControlsBand(report.get());
};

TEST_F(GraphicComponents, TheShapeLiesInsideItsPenAndSquareKindsAreCentred) {
    auto* shape = new TppShape(report.get());
    TppDrawPen pen;
    pen.Width = 3;
    shape->SetPen(pen);
    // Each case gives the component's pixel size and the figure corners expected with a 3-pixel
    // pen. The pen is inset by 3/2 = 1 on each side. The circle and square kinds use a centred
    // square whose side is the shorter edge: for 100x40 it is 40, offset by (100-40)/2 = 30, so x
    // runs from 30+1 = 31 to 30+40-1 = 69.
    struct Case {
        TShapeType shape;
        int width, height, x1, y1, x2, y2;
    } const cases[] = {
        {stRectangle, 100, 40, 1, 1, 99, 39},
        {stCircle, 100, 40, 31, 1, 69, 39},
        {stSquare, 40, 100, 1, 31, 39, 69},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.shape));
        shape->SetShape(c.shape);
        const TppShapeGeometry geometry = shape->CalcGeometry(c.width, c.height);
        EXPECT_EQ((QList<int>{geometry.X1, geometry.Y1, geometry.X2, geometry.Y2}),
                  (QList<int>{c.x1, c.y1, c.x2, c.y2}));
        EXPECT_EQ(geometry.CornerRound, 10);
    }
    // With an even pen of 4, the inset is 2 on each side, so a 100x40 rectangle spans 2..98 by
    // 2..38.
    pen.Width = 4;
    shape->SetPen(pen);
    shape->SetShape(stRectangle);
    const TppShapeGeometry even = shape->CalcGeometry(100, 40);
    EXPECT_EQ((QList<int>{even.X1, even.Y1, even.X2, even.Y2}), (QList<int>{2, 2, 98, 38}));
}

TEST_F(GraphicComponents, ACircleDrawsAsAnEllipseInItsCentredSquare) {
    auto* shape = new TppShape(report.get());
    shape->SetBand(band);
    shape->SetSpBounds(10, 0, 100, 40);
    TppDrawPen pen;
    pen.Width = 3;
    shape->SetPen(pen);
    shape->SetShape(stCircle);
    report->printing = true;
    const qint32 left = shape->mmLeft();
    // The expected ellipse uses the circle's pixel corners from the geometry test, 31,1 to 69,39,
    // converted to thousandths of a millimetre and offset by the shape's left and by the band
    // origin of 10000. Its width and height are the differences of the converted corners, not
    // conversions of the pixel differences, so rounding matches corner by corner.
    const QString expected =
        QStringLiteral(
            "Shape band=ControlsBand L=%1 T=%2 W=%3 H=%4 shape=stEllipse pen=$000000/Solid/3 "
            "brush=$FFFFFF/Solid round=%5/%5\n")
            .arg(left + PixelsToMM(31, reportengine::kHorizontal))
            .arg(10000 + PixelsToMM(1, reportengine::kVertical))
            .arg(PixelsToMM(69, reportengine::kHorizontal) - PixelsToMM(31, reportengine::kHorizontal))
            .arg(PixelsToMM(39, reportengine::kVertical) - PixelsToMM(1, reportengine::kVertical))
            .arg(PixelsToMM(10, reportengine::kHorizontal));
    EXPECT_EQ(Drawn(*shape), expected);
}

TEST_F(GraphicComponents, AClearBrushMakesTheShapeTransparentAndBack) {
    auto* shape = new TppShape(report.get());
    EXPECT_FALSE(shape->Transparent());
    shape->SetBackgroundColor(0, true);
    EXPECT_TRUE(shape->Transparent());
    EXPECT_EQ(shape->Brush().Style, TppBrushStyle::Clear);
    shape->SetBackgroundColor(0x0000FF, false);
    EXPECT_FALSE(shape->Transparent());
    EXPECT_EQ(shape->Brush(), (TppDrawBrush{0x0000FF, TppBrushStyle::Solid}));
}

// At 96 dots per inch a point is 96/72 pixels. The default weight of 0.75 is therefore 1 pixel, a
// weight of 1.5 is 2 pixels, and a 3-pixel pen is 2.25 points.
TEST_F(GraphicComponents, WeightAndPenWidthFollowEachOtherAt96Dpi) {
    auto* line = new TppLine(report.get());
    EXPECT_FLOAT_EQ(line->Weight(), 0.75f);
    EXPECT_EQ(line->Pen().Width, 1);
    line->SetWeight(1.5f);
    EXPECT_EQ(line->Pen().Width, 2);
    line->SetPenWidth(3);
    EXPECT_FLOAT_EQ(line->Weight(), 2.25f);
    EXPECT_TRUE(line->Transparent());
}

TEST_F(GraphicComponents, ALineDrawsAlongItsEdgeWithItsWeight) {
    auto* line = new TppLine(report.get());
    line->SetBand(band);
    line->SetBounds(5000, 2000, 100000, 4000);
    line->SetPosition(lpBottom);
    line->SetStyle(lsDouble);
    // The top of 12000 is the band origin of 10000 plus the line's own top of 2000; the left,
    // width and height are printed as they were set.
    EXPECT_EQ(Drawn(*line),
              "Line band=ControlsBand L=5000 T=12000 W=100000 H=4000 position=lpBottom style=lsDouble "
              "pen=$000000/Solid/1 weight=0.75\n");
}

}  // namespace
