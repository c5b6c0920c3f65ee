// The speed button's glyph per state, its flat and standard frames without themes, the disabled caption, its
// action's image, and the transparent panel's painting.
#include "controls/dialogs/WwSpeedButton.h"
#include "controls/dialogs/WwTransparentPanel.h"
#include "platform/ui/Actions.h"
#include "platform/ui/Color.h"
#include "platform/ui/Containers.h"
#include "platform/ui/ImageList.h"

#include <gtest/gtest.h>
#include <QEnterEvent>
#include <QImage>
#include <QTest>
#include <QWidget>

namespace {

// Four solid colours, one per glyph in the order the button uses them (normal, disabled, down,
// hot), so a search of a screenshot for one colour tells which image was drawn.
const QColor kNormal(255, 0, 0), kDisabled(0, 160, 0), kDown(0, 0, 255), kHot(255, 0, 255);

class SpeedButton : public ::testing::Test {
protected:
    // The four 6x6 images go into the list at indexes 0 to 3. The grey face and the bevel-less
    // panel keep every frame and face pixel apart from the glyph colours.
    void SetUp() override {
        for (const QColor& color : {kNormal, kDisabled, kDown, kHot}) {
            QImage image(6, 6, QImage::Format_ARGB32);
            image.fill(color);
            images.Add(image);
        }
        parent.resize(100, 60);
        parent.SetBevelOuter(bvNone);
        parent.SetColor(TColor(0xC8C8C8));
        // Without themes the button draws its own frames.
        parent.setProperty("DisableThemes", true);
        button = new TwwSpeedButton(&parent);
        button->move(10, 10);
        button->SetImages(&images);
        button->SetImageIndex(0);
        parent.show();
    }

    // Grabs the whole panel and crops it to the button, so points in the result are relative to
    // the button's top-left corner.
    QImage Shot() { return parent.grab().toImage().copy(button->geometry()); }

    // The bounding box of the pixels of a colour; empty when it is not drawn.
    static QRect Find(const QImage& image, const QColor& color) {
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == color) box |= QRect(x, y, 1, 1);
        return box;
    }

    // The enter event goes straight to the button, which makes it hot without moving the real
    // mouse cursor.
    void Enter() {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(button, &enter);
    }

    // The image list is declared before the panel, so it is destroyed after the panel and the
    // button that points at it.
    TImageList images{6, 6};
    TPanel parent{nullptr};
    TwwSpeedButton* button = nullptr;
};

TEST_F(SpeedButton, NewButtonsAreSmallSquaresWithoutGlyph) {
    TwwSpeedButton fresh(nullptr);
    EXPECT_EQ(fresh.size(), QSize(25, 25));
    EXPECT_EQ(fresh.ImageIndex(), -1);
    EXPECT_EQ(fresh.Margin(), -1);
    EXPECT_EQ(fresh.NumGlyphs(), 1);
    EXPECT_EQ(fresh.Spacing(), 4);
    EXPECT_FALSE(fresh.Transparent());
    EXPECT_FALSE(fresh.autoFillBackground()) << "no opaque style until Transparent is switched";
    EXPECT_EQ(fresh.DisabledTextColors.ShadeColor, TColor(0x808080));
}

// A state falls back to the normal image when the button has too few glyphs: disabled needs 2,
// down needs 3 and hot needs 4. For example, 3 glyphs while hot shows kNormal.
TEST_F(SpeedButton, EachStateShowsItsOwnImageWhenTheButtonHasEnough) {
    struct Case {
        int numGlyphs;
        const char* state;
        QColor shown;
    };
    for (const Case& c :
         {Case{1, "disabled", kNormal}, Case{2, "disabled", kDisabled}, Case{2, "down", kNormal},
          Case{4, "down", kDown}, Case{4, "hot", kHot}, Case{3, "hot", kNormal}, Case{4, "normal", kNormal}}) {
        const std::string state = c.state;
        button->SetNumGlyphs(c.numGlyphs);
        // The press at (12,12) lands inside the 25x25 button.
        if (state == "disabled") button->setEnabled(false);
        if (state == "hot") Enter();
        if (state == "down") QTest::mousePress(button, Qt::LeftButton, {}, QPoint(12, 12));
        EXPECT_FALSE(Find(Shot(), c.shown).isEmpty()) << c.numGlyphs << " " << c.state;
        // Release, enable and leave put the button back to normal, so each case starts from the
        // same state.
        if (state == "down") QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(12, 12));
        button->setEnabled(true);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(button, &leave);
    }
}

// The 6x6 glyph sits in a 25x25 button at x 9, from (25 - 6) / 2 rounded down, and at y 10, one
// lower. Pressed, a flat button moves it to (10, 11) and a standard one to (11, 12).
TEST_F(SpeedButton, FlatButtonsFrameOnlyWhenHotAndMoveTheirContentOnePixelWhenPressed) {
    button->SetFlat(true);
    // Not hot and flat, so the corner shows the bare face; it is compared again after the other
    // states.
    const QRgb face = Shot().pixel(0, 0);
    EXPECT_EQ(Find(Shot(), kNormal), QRect(9, 10, 6, 6)) << "centred, then one down";
    EXPECT_EQ(Shot().pixel(0, 0), face);
    Enter();
    EXPECT_EQ(Shot().pixel(0, 0), ui::ToQColor(clBtnHighlight).rgb()) << "a raised edge";
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(12, 12));
    EXPECT_EQ(Shot().pixel(0, 0), ui::ToQColor(clBtnShadow).rgb()) << "a sunken edge";
    EXPECT_EQ(Find(Shot(), kNormal), QRect(10, 11, 6, 6));
    int clicks = 0;
    // The handler is set between press and release, because the click fires on release.
    button->OnClick = [&](QObject*) { ++clicks; };
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(12, 12));
    EXPECT_EQ(clicks, 1);

    // A standard button has a frame always and moves its content by two.
    button->SetFlat(false);
    // The leave clears the hot state, so a frame still seen at the corner comes from the standard
    // style alone.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    EXPECT_NE(Shot().pixel(0, 0), face);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(12, 12));
    EXPECT_EQ(Find(Shot(), kNormal), QRect(11, 12, 6, 6));
    // Released off the button: no click.
    QTest::mouseMove(button, QPoint(40, 40));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_EQ(clicks, 1);
}

// Without images the caption is the only thing drawn. The two disabled colours are set to pure red
// and blue so that each copy of the text can be found on its own.
TEST_F(SpeedButton, ADisabledCaptionIsDrawnTwiceOffsetByOnePixel) {
    button->SetImages(nullptr);
    button->resize(60, 25);
    button->SetCaption("Go");
    button->SetShowText(true);
    button->DisabledTextColors.HighlightColor = clRed;
    button->DisabledTextColors.ShadeColor = clBlue;
    button->setEnabled(false);
    const QImage shot = Shot();
    const QRect highlight = Find(shot, QColor(255, 0, 0));
    const QRect shade = Find(shot, QColor(0, 0, 255));
    ASSERT_FALSE(shade.isEmpty());
    ASSERT_FALSE(highlight.isEmpty());
    // The bottom-right corners are compared: the highlight copy ends one pixel right of and below
    // the shade copy.
    EXPECT_EQ(highlight.bottomRight(), shade.bottomRight() + QPoint(1, 1));
}

// The action's list shares the button's four images, so index 2 is taken. Index 9 is beyond the
// list and the button keeps 2. Click runs the action's OnExecute.
TEST_F(SpeedButton, AnActionOfAListWithTheButtonsImagesGivesItsImage) {
    TActionList list;
    list.Images = &images;
    TCustomAction action(&list);
    action.SetImageIndex(2);
    action.SetCaption("Find");
    button->SetAction(&action);
    EXPECT_EQ(button->ImageIndex(), 2);
    EXPECT_EQ(button->Caption(), "Find");
    action.SetImageIndex(9);
    EXPECT_EQ(button->ImageIndex(), 2) << "beyond the list";
    int executed = 0;
    action.OnExecute = [&](QObject*) { ++executed; };
    button->Click();
    EXPECT_EQ(executed, 1);
}

// The red parent fills its own background, so any red seen inside the panel shows through it. The
// outer bevel is removed, so the panel's border pixels belong to the inner bevel.
TEST(TransparentPanel, DrawsOnlyItsBevelsOverTheParentWhileTransparent) {
    QWidget parent;
    parent.resize(80, 40);
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, QColor(255, 0, 0));
    parent.setPalette(palette);
    parent.setAutoFillBackground(true);
    auto* panel = new TwwCustomTransparentPanel(&parent);
    panel->setGeometry(10, 10, 40, 20);
    EXPECT_EQ(panel->BevelOuter(), bvRaised);
    EXPECT_FALSE(panel->Transparent());
    panel->SetBevelOuter(bvNone);
    panel->SetBevelInner(bvLowered);
    parent.show();
    const auto shot = [&] { return parent.grab().toImage().copy(panel->geometry()); };
    // (20, 10) is the middle of the 40x20 panel.
    EXPECT_EQ(shot().pixel(20, 10), ui::ToQColor(clBtnFace).rgb()) << "an opaque panel fills its face";

    panel->SetTransparent(true);
    const QImage image = shot();
    EXPECT_EQ(image.pixel(20, 10), qRgb(255, 0, 0));
    // Lowered puts the shadow at the top-left and the highlight at the bottom-right (39, 19);
    // raised swaps them, as the last check shows.
    EXPECT_EQ(image.pixel(0, 0), ui::ToQColor(clBtnShadow).rgb()) << "lowered: shadow top-left";
    EXPECT_EQ(image.pixel(39, 19), ui::ToQColor(clBtnHighlight).rgb());
    panel->SetBevelInner(bvRaised);
    EXPECT_EQ(shot().pixel(0, 0), ui::ToQColor(clBtnHighlight).rgb());
}

}  // namespace
