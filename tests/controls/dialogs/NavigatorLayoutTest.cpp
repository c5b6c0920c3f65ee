// The navigator's button list and layout: rows and columns, line breaks, sizing either way, the list's
// operations and errors, hints from the library's texts, and what may sit on a navigator.
#include "NavigatorFixture.h"
#include "controls/dialogs/WwNavGlyphs.h"
#include "controls/edit/WwIntl.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ImageList.h"
#include "support/TextFit.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QScreen>

namespace {

using navigator_test::NavigatorFixture;

// Helpers for reading and growing the button list of the fixture's navigator.
class NavigatorLayout : public NavigatorFixture {
protected:
    // Rectangles of the visible buttons only, in visible order and relative to the navigator.
    std::vector<QRect> Geometries() const {
        std::vector<QRect> rects;
        for (int i = 0; i < navigator->Buttons().VisibleCount(); ++i)
            rects.push_back(navigator->Buttons().VisibleButtons(i)->geometry());
        return rects;
    }
    // Appends count buttons of style nbsCustom.
    void AddButtons(int count) {
        for (int i = 0; i < count; ++i) navigator->Buttons().Add(nbsCustom);
    }
};

// Show is never called, so the navigator has only the five custom 25x25 buttons. A width of 60
// holds two of them (50), giving rows of 2, 2 and 1; a height of 60 in the vertical layout gives
// columns of 2, 2 and 1.
TEST_F(NavigatorLayout, ANarrowNavigatorWrapsItsButtonsIntoRowsOrColumns) {
    navigator->SetAutosizeStyle(asNone);
    navigator->resize(60, 80);
    AddButtons(5);
    EXPECT_EQ(Geometries(), (std::vector<QRect>{
                                {0, 0, 25, 25}, {25, 0, 25, 25}, {0, 25, 25, 25}, {25, 25, 25, 25}, {0, 50, 25, 25}}));
    navigator->resize(80, 60);
    navigator->SetLayout(nlVertical);
    EXPECT_EQ(Geometries(), (std::vector<QRect>{
                                {0, 0, 25, 25}, {0, 25, 25, 25}, {25, 0, 25, 25}, {25, 25, 25, 25}, {50, 0, 25, 25}}));

    // A line break starts a new row wherever it stands.
    navigator->SetLayout(nlHorizontal);
    navigator->resize(300, 80);
    // At width 300 all five buttons would fit on one row; the break on button 3 moves buttons 3
    // and 4 to the second row, starting again at x 0.
    navigator->Buttons().Buttons(3)->SetLineBreak(true);
    EXPECT_EQ(Geometries()[3], QRect(0, 25, 25, 25));
    EXPECT_EQ(Geometries()[4], QRect(25, 25, 25, 25));
}

TEST_F(NavigatorLayout, SizingTheNavigatorToItsButtonsAndTheButtonsToTheNavigator) {
    // Show makes the 14 default buttons, which SetVisibleStyles then narrows to four.
    Show();
    // The navigator follows its buttons: broken into two rows it takes their extent, bevels included.
    navigator->SetVisibleStyles({nbsFirst, nbsPrior, nbsNext, nbsLast});
    // Under the default autosizing the navigator takes the extent of its buttons: four of 25 make
    // 100x25.
    EXPECT_EQ(navigator->size(), QSize(100, 25));
    navigator->Buttons().VisibleButtons(2)->SetLineBreak(true);
    // Breaking before the third visible button gives two rows of two: 50 wide and 50 high.
    EXPECT_EQ(navigator->size(), QSize(50, 50));
    navigator->SetAutosizeStyle(asNone);
    navigator->resize(200, 60);
    // A raised outer bevel adds one pixel on each side, so the first row starts at (1, 1) and the
    // second at y 1 + 25 = 26.
    navigator->SetBevelOuter(bvRaised);
    EXPECT_EQ(navigator->BevelCount(), 1);
    EXPECT_EQ(Geometries()[0].topLeft(), QPoint(1, 1));
    EXPECT_EQ(Geometries()[2].topLeft(), QPoint(1, 26));
    navigator->SetBevelOuter(bvNone);

    // The buttons follow the navigator: the first ones of a line take the pixels left over.
    navigator->Buttons().Clear();
    navigator->resize(100, 30);
    AddButtons(3);
    navigator->SetAutosizeStyle(asSizeNavButtons);
    // 100 / 3 is 33 with 1 pixel left over, which the first button takes: widths 34, 33 and 33 at
    // x 0, 34 and 67.
    EXPECT_EQ(Geometries(), (std::vector<QRect>{{0, 0, 34, 30}, {34, 0, 33, 30}, {67, 0, 33, 30}}));
    AddButtons(2);
    // Five buttons divide 100 evenly into widths of 20, so the last one starts at 80.
    EXPECT_EQ(Geometries()[4], QRect(80, 0, 20, 30));
    navigator->Buttons().Buttons(3)->SetLineBreak(true);
    // Height 51 is split over the two lines as 26 and 25. The first line keeps 34, 33 and 33, and
    // the two buttons after the break share 100 as 50 each.
    navigator->resize(100, 51);
    EXPECT_EQ(Geometries(), (std::vector<QRect>{
                                {0, 0, 34, 26}, {34, 0, 33, 26}, {67, 0, 33, 26}, {0, 26, 50, 25}, {50, 26, 50, 25}}));
}

TEST_F(NavigatorLayout, TheListFindsMovesHidesAndShowsButtonsAndNamesItsErrors) {
    Show();
    TwwNavButtons& buttons = navigator->Buttons();
    // Gives the text of an EInvalidOperation thrown by call, or an empty string if nothing is
    // thrown; any other exception propagates.
    const auto message = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const EInvalidOperation& e) {
            return e.Message();
        }
        return QString();
    };
    // With the 14 default buttons, valid indices are 0 to 13, so both 14 and -1 are out of range.
    EXPECT_EQ(message([&] { buttons.Buttons(14); }), "Index of Buttons[] out of range");
    EXPECT_EQ(message([&] { buttons.Buttons(-1); }), "Index of Buttons[] out of range");

    // Moving Last to index 0 shifts First to index 1, and the layout follows the list order, so
    // Last now stands at the origin.
    Button(nbsLast)->SetIndex(0);
    EXPECT_EQ(buttons.Buttons(0)->Style(), nbsLast);
    EXPECT_EQ(Button(nbsLast)->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(Button(nbsFirst)->Index(), 1);

    // SetVisibleStyles hides the other buttons rather than removing them: Count stays 14 and only
    // VisibleCount drops to 4.
    navigator->SetVisibleStyles({nbsFirst, nbsPrior, nbsNext, nbsLast});
    EXPECT_EQ(buttons.Count(), 14);
    EXPECT_EQ(buttons.VisibleCount(), 4);
    EXPECT_EQ(message([&] { buttons.VisibleButtons(4); }), "Index of VisibleButtons[] out of range");
    EXPECT_EQ(navigator->size(), QSize(100, 25));
    EXPECT_TRUE(buttons.IsHidden(Button(nbsInsert)));
    EXPECT_EQ(navigator->VisibleStyles().Contains(nbsInsert), true) << "hidden buttons still count";
    // The positions are in navigator pixels over the visible buttons. x 30 falls in the second
    // 25-pixel button, a point above and left of the row gives the first button, and with
    // Button(nbsFirst) as the first argument x 200, past the 100-pixel row, finds nothing.
    EXPECT_EQ(buttons.ButtonAtPos(nullptr, 30, 5), buttons.VisibleButtons(1));
    EXPECT_EQ(buttons.ButtonAtPos(nullptr, -4, -4), buttons.VisibleButtons(0));
    EXPECT_EQ(buttons.ButtonAtPos(Button(nbsFirst), 200, 5), nullptr);

    // A style without a button gets one at its ordinal place.
    navigator->SetVisibleStyles({nbsFirst, nbsLocateDialog});
    EXPECT_EQ(buttons.VisibleCount(), 2);
    // The new button takes index 14, after the 14 default buttons, and gets the library hint for
    // its style.
    EXPECT_EQ(buttons.Count(), 15);
    EXPECT_EQ(buttons.Buttons(14)->Style(), nbsLocateDialog);
    EXPECT_EQ(Button(nbsLocateDialog)->Hint(), "Locate a specific record");

    // A button whose name is the old navigator name plus a suffix is renamed with the navigator
    // (RoomNavFirst becomes HallNavFirst); a name without that prefix is left alone.
    navigator->SetName("RoomNav");
    Button(nbsFirst)->SetName("RoomNavFirst");
    Button(nbsPrior)->SetName("PriorButton");
    navigator->SetName("HallNav");
    EXPECT_EQ(Button(nbsFirst)->Name(), "HallNavFirst");
    EXPECT_EQ(Button(nbsPrior)->Name(), "PriorButton");

    TwwNavButton* last = Button(nbsLast);
    // Deleting a button removes it from its navigator's list.
    delete last;
    EXPECT_EQ(buttons.Count(), 14);
    buttons.Clear();
    EXPECT_EQ(buttons.Count(), 0);
}

TEST_F(NavigatorLayout, HintsComeFromTheLibraryUnlessAButtonHasItsOwn) {
    Show();
    TwwNavButton* next = Button(nbsNext);
    TwwNavButton* page = Button(nbsPriorPage);
    next->SetHint("Onward");
    EXPECT_EQ(next->GetHintText(), "Onward");
    // The page hint builds in MoveBy, so setting it to 5 changes the text.
    navigator->SetMoveBy(5);
    EXPECT_EQ(page->Hint(), "Move backward 5 records") << "the page hint follows MoveBy";

    // With noUseInternationalText the hint comes from the library's texts even though the button
    // has its own hint, and after Loaded it follows a change to the global TwwIntl text.
    navigator->SetOptions({noUseInternationalText});
    EXPECT_EQ(next->GetHintText(), "Move to next record");
    TwwIntl::Global().Navigator.Hints.NextHint = "Weiter";
    next->Loaded();
    EXPECT_EQ(next->Hint(), "Weiter");
    // Copies a newly made text set over the global one, so NextHint no longer reads "Weiter" in
    // later tests.
    TwwIntl(nullptr).CopyToGlobal();

    // An own page hint takes the page size where it asks for it.
    navigator->SetOptions({});
    // An own page hint has %d replaced by MoveBy, and a negative value is printed as it stands.
    page->SetHint("Back %d rooms");
    navigator->SetMoveBy(-7);
    EXPECT_EQ(page->Hint(), "Back -7 rooms");
    TwwNavButton* custom = navigator->Buttons().Add(nbsCustom);
    // A custom button has no library text, so its hint is empty.
    EXPECT_EQ(custom->Hint(), "");
}

TEST_F(NavigatorLayout, AButtonWithAnImageIndexOfItsOwnTakesTheNavigatorsImageList) {
    Show();
    TImageList mine(18, 18), other(18, 18);
    navigator->SetImageList(&mine);
    TwwNavButton* next = Button(nbsNext);
    EXPECT_EQ(next->Images(), &NavigatorGlyphs()) << "the built-in glyphs stay until an index is given";
    // Once the button has its own image index it draws from the navigator's image list and follows
    // any change to that list; buttons without an index keep the built-in glyphs.
    next->SetImageIndex(3);
    EXPECT_EQ(next->ImageIndex(), 3);
    EXPECT_EQ(next->Images(), &mine);
    navigator->SetImageList(&other);
    EXPECT_EQ(next->Images(), &other);
    EXPECT_EQ(Button(nbsPrior)->Images(), &NavigatorGlyphs());
    next->SetImageIndex(-1);
    EXPECT_EQ(next->Images(), &NavigatorGlyphs());
    // Back on the built-in glyphs, the button draws the enabled picture of its style at 2 × style.
    EXPECT_EQ(next->GlyphIndexNow(), 2 * int(nbsNext));
    // mine and other are locals of this test, and the form outlives them, so the navigator must
    // stop referring to them.
    navigator->SetImageList(nullptr);
}

// The built-in list holds two 18-pixel pictures per style: enabled at 2 × style and disabled at 2
// × style + 1, which makes 36 images for 18 styles. The custom style has no enabled resource of
// its own, and the enabled and disabled pictures of each pair differ.
TEST(NavigatorGlyphList, EveryStyleHasAnEnabledAndADisabledPictureByResourceName) {
    TImageList& glyphs = NavigatorGlyphs();
    EXPECT_EQ(glyphs.Count(), 36);
    EXPECT_EQ(glyphs.Width(), 18);
    EXPECT_EQ(NavigatorBitmap("WW_DBN_SEARCHDIALOG_DISABLED"), glyphs.Image(2 * int(nbsSearchDialog) + 1));
    EXPECT_TRUE(NavigatorBitmap("WW_DBN_CUSTOM_ENABLED").isNull());
    for (int i = 0; i < glyphs.Count(); i += 2) EXPECT_NE(glyphs.Image(i), glyphs.Image(i + 1)) << i;
}

TEST_F(NavigatorLayout, OverATransparentNavigatorButtonsDrawTheirOwnEdges) {
    Show();
    navigator->SetTransparent(true);
    TwwNavButton* next = Button(nbsNext);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // The enter event is what marks the button as hovered; without it, MouseInControl stays false
    // and no edge is drawn.
    QCoreApplication::sendEvent(next, &enter);
    ASSERT_TRUE(next->MouseInControl());
    // The grab is in form coordinates, so the button rectangle is shifted by the navigator's
    // position before it is cropped.
    const QImage shot = form.grab().toImage().copy(next->geometry().translated(navigator->pos()));
    // The top-left corner is drawn in the highlight colour and the bottom-right corner (24, 24) of
    // the 25-pixel button in the shadow colour.
    EXPECT_EQ(shot.pixel(0, 0), ui::ToQColor(clBtnHighlight).rgb());
    EXPECT_EQ(shot.pixel(24, 24), ui::ToQColor(clBtnShadow).rgb());
}

TEST_F(NavigatorLayout, OnlyNavigatorButtonsMaySitOnANavigator) {
    auto& messages = testing_env::Messages();
    // Making a button on a form instead of a navigator posts an error message request and then
    // throws EAbort.
    EXPECT_THROW(new TwwNavButton(&form), EAbort);
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_EQ(messages.Requests()[0].text, "Parent of TwwNavButton must be TwwDBNavigator");
    EXPECT_EQ(messages.Requests()[0].type, mtError);

    Show();
    // A foreign control is reported only once pending events have run; it is then hidden and never
    // enters the button list.
    auto* stranger = new TButton(navigator);
    stranger->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.Requests().size(), 2u);
    EXPECT_EQ(messages.Requests()[1].text, "TwwDBNavigator only accepts controls derived from TwwNavButton.");
    EXPECT_FALSE(stranger->isVisibleTo(navigator));
    EXPECT_EQ(navigator->Buttons().Count(), 14);

    // Moved to another navigator, a button leaves the first one's list.
    auto* second = new TwwDBNavigator(&form);
    TwwNavButton* moved = Button(nbsLast);
    // Reparenting moves the button from the first navigator's list into the second one's.
    moved->setParent(second);
    EXPECT_EQ(navigator->Buttons().Count(), 13);
    EXPECT_EQ(second->Buttons().Count(), 1);
    EXPECT_EQ(&moved->Collection(), &second->Buttons());
    delete second;
    // Deleting the second navigator, together with the button it now holds, leaves the first
    // navigator's count at 13.
    EXPECT_EQ(navigator->Buttons().Count(), 13);

    // With no parent, Collection posts the shown message and throws EAbort.
    TwwNavButton loose(nullptr);
    EXPECT_THROW(loose.Collection(), EAbort);
    EXPECT_EQ(messages.Requests().back().text, "Parent propety of TwwNavButton not defined.");
}

TEST_F(NavigatorLayout, EveryButtonShowsWholeAtEachFont) {
    // The body runs once per test font, each time on a new window.
    testing_env::AtEachTestFont([&] {
        TForm window;
        window.SetCaption("Rooms");
        window.SetClientWidth(440);
        window.SetClientHeight(70);
        auto* nav = new TwwDBNavigator(&window);
        // Width 1 is too narrow on purpose: the navigator has to grow to fit its 14 default
        // buttons.
        nav->SetBounds(8, 8, 1, 25);
        nav->SetDataSource(&source);
        nav->SetShowHint(true);
        auto* dialogs = new TwwDBNavigator(&window);
        dialogs->SetBounds(8, 38, 200, 25);
        dialogs->SetDataSource(&source);
        dialogs->Buttons().AddDialogButtons();
        window.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(nav->Buttons().Count(), 14);
        // The four dialog buttons come out at 100x25 whatever the font.
        EXPECT_EQ(dialogs->size(), QSize(100, 25));
        testing_env::ExpectTextsWhole(window);
    });
}

// Under a real X server:  TAVORIN_NAVIGATOR_SCREENSHOT=docs/navigator.png QT_QPA_PLATFORM=xcb xvfb-run -a
//   -s "-screen 0 800x600x24" build/tests/controls/dialogs/test_controls_dialogs --gtest_filter='*Screenshot*'
TEST_F(NavigatorLayout, Screenshot) {
    // Width 1 again makes the main navigator size itself to its buttons.
    navigator->SetBounds(8, 8, 1, 25);
    auto* dialogs = new TwwDBNavigator(&form);
    dialogs->SetBounds(8, 40, 300, 25);
    dialogs->SetDataSource(&source);
    dialogs->SetBevelOuter(bvRaised);
    // Added at a fixed size, the buttons are laid out in one row, which the navigator then fits.
    dialogs->SetAutosizeStyle(asNone);
    dialogs->Buttons().AddDialogButtons();
    dialogs->Buttons().Add(nbsSaveBookmark);
    dialogs->Buttons().Add(nbsRestoreBookmark);
    dialogs->SetAutosizeStyle(asSizeNavigator);
    // Six buttons (four dialog and two bookmark) of 25 make 150, and the raised bevel adds 1 pixel
    // on each side: 152 by 27.
    EXPECT_EQ(dialogs->size(), QSize(152, 27));
    form.SetClientHeight(74);
    form.SetClientWidth(366);
    Show();
    // Puts the fourth record in edit mode before the picture is taken.
    table.SetRecNo(4);
    table.Edit();
    const QString path = qEnvironmentVariable("TAVORIN_NAVIGATOR_SCREENSHOT");
    // Without the variable the test ends after its size check.
    if (path.isEmpty()) return;
    // Gives the window time to paint before the screen is grabbed.
    QTest::qWait(200);
    const QPoint origin = form.mapToGlobal(QPoint(0, 0));
    // Grabs the form's rectangle from the whole screen at its global position and saves it to
    // path.
    ASSERT_TRUE(form.screen()->grabWindow(0, origin.x(), origin.y(), form.width(), form.height()).save(path));
}

}  // namespace
