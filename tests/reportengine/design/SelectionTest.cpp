// Selection marks: the corner handles and the eight-handle frame around a rectangle, and the frame's colour.
#include "reportengine/core/ppCtrls.h"
#include "reportengine/design/ppDsgnCtControl.h"
#include "reportengine/design/ppDsgnCtSelection.h"

#include <gtest/gtest.h>
#include <QTest>
#include <QWidget>

namespace {

// A label of the size in thousandths of a millimetre.
TppLabel* Label(int mmWidth, int mmHeight) {
    auto* label = new TppLabel(nullptr);
    label->SetmmWidth(mmWidth);
    label->SetmmHeight(mmHeight);
    return label;
}

// Each handle's top-left corner, in the order given, so one comparison checks all positions.
QList<QPoint> Places(const QList<TShape*>& handles) {
    QList<QPoint> places;
    for (const TShape* handle : handles) places.append({handle->Left(), handle->Top()});
    return places;
}

}  // namespace

// The bounds rectangle starts hidden and draws with an XOR pen. With left 10 and width 100, the
// right edge is at 110, and the right-hand handles start at 105; the bottom handles likewise start
// at 55 for a bottom edge at 60. So all four sit inside the rectangle, and each carries its index
// as Tag.
TEST(SelectionTest, CornerHandlesStandInsideTheRectangle) {
    QWidget owner;
    TppSelectionHandles handles(&owner);
    TppBoundsRect bounds(&owner);
    bounds.SetBounds(10, 10, 100, 50);
    EXPECT_FALSE(bounds.Visible());
    EXPECT_EQ(bounds.PenMode(), pmXor);

    handles.ShowAround(bounds);
    QList<TShape*> shapes;
    for (int i = 0; i < 4; ++i) {
        shapes.append(handles.Handle(i));
        EXPECT_TRUE(handles.Handle(i)->isVisibleTo(&owner)) << i;
        EXPECT_EQ(handles.Handle(i)->Tag(), i);
    }
    EXPECT_EQ(Places(shapes), (QList<QPoint>{{10, 10}, {105, 10}, {10, 55}, {105, 55}}));
    handles.HideAll();
    for (TShape* shape : shapes) EXPECT_FALSE(shape->isVisibleTo(&owner));
}

// With bounds 10, 20, 101, 51, the right edge is at 111 and the bottom at 71. Handles are centred
// on the edges, two pixels each way: x 8, 58 and 109 for the left, the middle (10 + 101/2 = 60)
// and the right, and y 18, 43 and 69. The frame's colour is chosen against the control's colour:
// white on navy, black on white.
TEST(SelectionTest, TheFrameCentresEightHandlesOnTheRectangleInAColourThatStandsOut) {
    QWidget owner;
    TppSelectionObject selection(&owner);
    auto* frame = new TppSelectionFrame(&owner);
    selection.SetFrame(frame);
    TppDesignControl control(&owner);
    control.SetColor(clNavy);
    selection.BoundsRect()->SetBounds(10, 20, 101, 51);

    // ShowSelection does nothing until a printable and its control are set.
    selection.ShowSelection(true);  // no printable: nothing shows
    EXPECT_FALSE(frame->Handle(0)->isVisibleTo(&owner));

    const reportengine::EnginePtr<TppLabel> printable(Label(25400, 12700));
    selection.SetPrintable(printable.get(), &control);
    selection.ShowSelection(true);
    QList<TShape*> shapes;
    for (int i = 0; i < 8; ++i) shapes.append(frame->Handle(i));
    EXPECT_EQ(Places(shapes),
              (QList<QPoint>{{8, 18}, {58, 18}, {109, 18}, {8, 43}, {109, 43}, {8, 69}, {58, 69}, {109, 69}}));
    EXPECT_EQ(frame->Colour(), clWhite);
    EXPECT_EQ(frame->Handle(3)->Brush().Color, clWhite);
    // While a frame is set, the corner handles stay hidden and the frame shows instead.
    EXPECT_FALSE(selection.Handles()->Handle(0)->isVisibleTo(&owner));

    control.SetColor(clWhite);
    selection.ShowSelection(true);
    EXPECT_EQ(frame->Handle(7)->Pen().Color, clBlack);
    selection.ShowSelection(false);
    for (TShape* shape : shapes) EXPECT_FALSE(shape->isVisibleTo(&owner));

    // A frame freed elsewhere is forgotten: the corner handles take over.
    delete frame;
    EXPECT_EQ(selection.Frame(), nullptr);
    selection.ShowSelection(true);
    EXPECT_TRUE(selection.Handles()->Handle(3)->isVisibleTo(&owner));
}

// UpdateBounds is ignored while the selection is disabled. Once enabled, it takes the position
// from the control (30, 40) and the size from the printable: 25400 thousandths of a millimetre is
// 25.4 mm, or 96 pixels, and 12700 is 48 pixels, giving right 126 and bottom 88.
TEST(SelectionTest, TheRectangleTakesTheControlsPlaceAndThePrintablesSize) {
    QWidget owner;
    TppSelectionObject selection(&owner);
    TppDesignControl control(&owner);
    // The control's own 10 by 10 size plays no part; only its position is used.
    control.SetBounds(30, 40, 10, 10);
    const reportengine::EnginePtr<TppLabel> printable(Label(25400, 12700));
    selection.SetPrintable(printable.get(), &control);
    const TRect before = selection.BoundsRect()->BoundsRect();
    selection.SetEnabled(false);
    selection.UpdateBounds();
    EXPECT_EQ(selection.BoundsRect()->BoundsRect(), before) << "disabled";
    selection.SetEnabled(true);
    selection.UpdateBounds();
    // An inch wide and half an inch high at 96 pixels per inch.
    EXPECT_EQ(selection.BoundsRect()->BoundsRect(), Rect(30, 40, 126, 88));
}

// The press point is stored before OnMouseDown runs, so the handler already reads (12, 7).
// Painting goes through OnPaint with the control's canvas.
TEST(SelectionTest, TheDesignControlRecordsAPressBeforeItsHandlersAndPaintsThroughItsOwner) {
    TppDesignControl control(nullptr);
    control.SetBounds(0, 0, 40, 30);
    TPoint seen;
    control.OnMouseDown = [&](QObject*, TMouseButton, TShiftState, int, int) { seen = control.MousePoint(); };
    QTest::mousePress(&control, Qt::LeftButton, Qt::NoModifier, QPoint(12, 7));
    EXPECT_EQ(seen, (TPoint{12, 7}));

    int painted = 0;
    control.OnPaint = [&](TCanvas& canvas) {
        ++painted;
        canvas.Brush().Color = clRed;
        canvas.FillRect(Rect(0, 0, 40, 30));
    };
    // grab renders the control once, so the handler's red fill shows at (5, 5) and the handler has
    // run exactly once.
    EXPECT_EQ(control.grab().toImage().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(painted, 1);
}
