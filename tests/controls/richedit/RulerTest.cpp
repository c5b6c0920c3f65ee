// The ruler: markers placed at the paragraph's indents, dropped markers snapped to the grid and kept apart, and the
// scale drawn.
#include "RichEditFixture.h"
#include "controls/richedit/WwRuler.h"

#include <QImage>

namespace {

using richedit_test::RichEditTest;

class Ruler : public RichEditTest {
protected:
    TwwRulerPanel* ruler = nullptr;

    void SetUp() override {
        edit->SetBounds(10, 40, 600, 150);
        edit->Lines().SetText(QStringLiteral("a paragraph"));
        edit->SetParagraphFormat(
            TwwCustomRichEdit::pmStartIndent | TwwCustomRichEdit::pmOffset | TwwCustomRichEdit::pmRightIndent,
            QString(), 0, 0, 0, 0, {}, 0, 720, 1440, 360, false);
        ruler = new TwwRulerPanel(&form, *edit);
        ruler->SetBounds(10, 10, 600, 26);
        form.SetBounds(100, 100, 640, 220);
        form.Show();
        QApplication::processEvents();
    }
    // Drags a marker by dx pixels with the mouse.
    static void Drag(TwwTrackIcon* marker, int dx) {
        const QPoint at(marker->width() / 2, marker->height() / 2);
        QTest::mousePress(marker, Qt::LeftButton, {}, at);
        QMouseEvent move(QEvent::MouseMove, QPointF(at.x() + dx, at.y()),
                         QPointF(marker->mapToGlobal(QPoint(at.x() + dx, at.y()))), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(marker, &move);
        QTest::mouseRelease(marker, Qt::LeftButton, {}, at + QPoint(dx, 0));
    }
};

TEST_F(Ruler, MarkersStandAtTheParagraphsIndents) {
    // 96 pixels to the inch: the lines after the first at 1,080 twips, the first at 720, the right indent 1,440.
    const QRect rect = ruler->DrawingRect();
    EXPECT_EQ(ruler->LeftMarker->x() + ruler->LeftMarker->width() / 2, rect.left() + 72);
    EXPECT_EQ(ruler->FirstLineMarker->x() + ruler->FirstLineMarker->width() / 2, rect.left() + 48);
    EXPECT_EQ(ruler->RightMarker->x(), ruler->width() - 96 - ruler->RightMarker->width());
}

TEST_F(Ruler, ADroppedMarkerSnapsToTheGridAndSetsTheIndents) {
    // The first-line marker moved to about 1 inch and 0.04: it snaps to the eighth below.
    Drag(ruler->FirstLineMarker, 100 - 48);
    const QRect rect = ruler->DrawingRect();
    EXPECT_EQ(ruler->FirstLineMarker->x() + ruler->FirstLineMarker->width() / 2, rect.left() + 96 + 1);
    const auto format = edit->GetParagraphFormat();
    // Start and left indents from the markers' left edges past their least position.
    const int first = (ruler->FirstLineMarker->x() - ruler->FirstLineMarker->MinValue) * 15;
    const int left = (ruler->LeftMarker->x() - ruler->LeftMarker->MinValue) * 15;
    EXPECT_EQ(format.StartIndent, first);
    EXPECT_EQ(format.Offset, left + std::min(-first, left));
}

TEST_F(Ruler, TheRightMarkerKeeps48PixelsFromTheOthers) {
    Drag(ruler->RightMarker, -1000);
    EXPECT_EQ(ruler->RightMarker->x(), std::max(ruler->LeftMarker->x(), ruler->FirstLineMarker->x()) + 48);
}

TEST_F(Ruler, TheScaleShowsTicksBetweenWholeUnits) {
    QImage image(ruler->size(), QImage::Format_RGB32);
    ruler->render(&image);
    const QRect rect = ruler->DrawingRect();
    // The half-inch tick is the long one.
    const int half = rect.left() + 48;
    EXPECT_EQ(QColor(image.pixel(half, rect.top() + 7)), QColor(Qt::black));
    EXPECT_EQ(QColor(image.pixel(half, rect.bottom() - 5)), QColor(Qt::black));
    const int eighth = rect.left() + 12;
    EXPECT_EQ(QColor(image.pixel(eighth, rect.top() + 7)), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(eighth, rect.top() + 8)), QColor(Qt::black));
}

}  // namespace
