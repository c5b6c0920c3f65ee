// Forms: every close passes the close query, modal results, and scripted (also nested) modal runs.
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/CommandBand.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Form.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/QtMessageService.h"
#include "support/InView.h"

#include <gtest/gtest.h>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

// A dialog with OK and Cancel buttons whose close query is decided by the test.
struct OkCancelForm {
    OkCancelForm() {
        form.SetName(QStringLiteral("OkCancelForm"));
        ok->SetModalResult(mrOk);
        ok->SetDefault(true);
        cancel->SetModalResult(mrCancel);
        cancel->SetCancel(true);
        // Each query is counted before allowClose sees the form's modal result, so a test can
        // refuse by result or by how many queries came before.
        form.OnCloseQuery = [this](QObject*, bool& canClose) {
            ++queries;
            canClose = allowClose(form.ModalResult());
        };
    }
    TForm form;
    // The buttons are declared after form, so form is already built when they are parented to it.
    TButton* ok = new TButton(&form);
    TButton* cancel = new TButton(&form);
    int queries = 0;
    // By default every close is allowed.
    std::function<bool(int)> allowClose = [](int) { return true; };
};

}  // namespace

TEST(Form, OkWithRefusingCloseQueryStaysOpenAndCancelCloses) {
    ui::ScopedScriptedRunner runner;
    OkCancelForm f;
    // Only an OK close is refused; Cancel's close goes through.
    f.allowClose = [](int result) { return result != mrOk; };
    bool openAfterOk = false;
    runner->OnShown<TForm>(QStringLiteral("OkCancelForm"), [&](TForm& form) {
        f.ok->click();
        // Lets the refused close finish before the form's state is read.
        Application->ProcessMessages();
        // After the refusal the form is still shown and its modal result is back at mrNone, so the
        // run does not end.
        openAfterOk = form.isVisible() && form.ModalResult() == mrNone;
        f.cancel->click();
    });
    EXPECT_EQ(f.form.ShowModal(), mrCancel);
    EXPECT_TRUE(openAfterOk);
    // Two queries: the refused OK and the accepted Cancel.
    EXPECT_EQ(f.queries, 2);
    EXPECT_FALSE(f.form.isVisible());
}

TEST(Form, EveryCloseRouteOfAModalFormPassesTheCloseQuery) {
    const std::vector<std::pair<const char*, std::function<void(OkCancelForm&)>>> routes = {
        {"Close()", [](OkCancelForm& f) { f.form.Close(); }},
        {"close box", [](OkCancelForm& f) { f.form.close(); }},
        {"Esc", [](OkCancelForm& f) { QTest::keyClick(&f.form, Qt::Key_Escape); }},
        {"Alt+F4", [](OkCancelForm& f) { QTest::keyClick(&f.form, Qt::Key_F4, Qt::AltModifier); }},
        {"Cancel button", [](OkCancelForm& f) { f.cancel->click(); }},
    };
    for (const auto& [name, route] : routes) {
        SCOPED_TRACE(name);
        ui::ScopedScriptedRunner runner;
        OkCancelForm f;
        // queries is raised before allowClose runs, so the first query sees 1 and refuses, and the
        // second sees 2 and allows.
        f.allowClose = [&f](int) { return f.queries > 1; };  // refuses the first time
        bool openAfterRefusal = false;
        runner->OnShown<TForm>(QStringLiteral("OkCancelForm"), [&](TForm& form) {
            route(f);
            Application->ProcessMessages();
            openAfterRefusal = form.isVisible();
            // The same route a second time now closes the form.
            route(f);
        });
        // Every route, Close() and the close box included, ends the run with mrCancel.
        EXPECT_EQ(f.form.ShowModal(), mrCancel);
        EXPECT_TRUE(openAfterRefusal);
        EXPECT_EQ(f.queries, 2);
    }
}

TEST(Form, NonModalCloseBoxAsksAndOnCloseMayKeepTheForm) {
    TForm form;
    int queries = 0;
    TCloseAction action = caNone;
    // The handler leaves canClose as it came, so each close passes the query and OnClose alone
    // decides.
    form.OnCloseQuery = [&](QObject*, bool&) { ++queries; };
    form.OnClose = [&](QObject*, TCloseAction& a) { a = action; };
    form.Show();
    // caNone from OnClose keeps the form shown; caHide then hides it, and both tries went through
    // the query.
    form.close();
    EXPECT_TRUE(form.isVisible());
    action = caHide;
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(queries, 2);
}

TEST(Form, EnterClicksTheDefaultButton) {
    ui::ScopedScriptedRunner runner;
    OkCancelForm f;
    runner->OnShown<TForm>(QStringLiteral("OkCancelForm"),
                           [&](TForm& form) { QTest::keyClick(&form, Qt::Key_Return); });
    // Return clicks OK, the default button, whose modal result ends the run.
    EXPECT_EQ(f.form.ShowModal(), mrOk);
}

TEST(ModalRunner, ScriptsANestedModalRun) {
    ui::ScopedScriptedRunner runner;
    TForm outer;
    outer.SetName(QStringLiteral("Outer"));
    TForm inner(&outer);
    inner.SetName(QStringLiteral("Inner"));
    auto* innerOk = new TButton(&inner);
    innerOk->SetModalResult(mrOk);
    auto* open = new TButton(&outer);
    std::vector<int> innerResults;
    open->OnClick = [&](QObject*) {
        // The inner form runs twice inside the outer run's click. The first run takes the OnShown
        // action, which clicks OK, and the second takes the Answer, as the results mrOk then mrNo
        // show.
        innerResults.push_back(inner.ShowModal());
        innerResults.push_back(inner.ShowModal());
        outer.SetModalResult(mrYes);
    };
    bool innerShown = false;
    runner->OnShown<TForm>(QStringLiteral("Outer"), [&](TForm&) { open->click(); });
    runner->OnShown<TForm>(QStringLiteral("Inner"), [&](TForm& form) {
        // The inner form is shown while the outer one stays visible beneath it.
        innerShown = form.isVisible() && outer.isVisible();
        innerOk->click();
    });
    runner->Answer(QStringLiteral("Inner"), mrNo);

    EXPECT_EQ(outer.ShowModal(), mrYes);
    EXPECT_TRUE(innerShown);
    EXPECT_EQ(innerResults, (std::vector<int>{mrOk, mrNo}));
    // Runs records each modal run by form name in order, and no pending script is left over.
    EXPECT_EQ(runner->Runs(), (std::vector<QString>{"Outer", "Inner", "Inner"}));
    EXPECT_EQ(runner->PendingCount(), 0);
}

TEST(ModalRunner, AnsweredFormIsNotShownAndUnscriptedRunIsCancelled) {
    ui::ScopedScriptedRunner runner;
    TForm form;
    form.SetName(QStringLiteral("Quiet"));
    int shows = 0;
    form.OnShow = [&](QObject*) { ++shows; };
    // An answered run returns the answer without showing the form, so OnShow never fires.
    runner->Answer(QStringLiteral("Quiet"), mrNext);
    EXPECT_EQ(form.ShowModal(), mrNext);
    // With nothing scripted, the second run returns mrCancel and is counted as unanswered.
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(shows, 0);
    EXPECT_EQ(runner->UnansweredCount(), 1);
}

TEST(ModalRunner, ActionThatLeavesTheFormOpenEndsItsRun) {
    ui::ScopedScriptedRunner runner;
    TForm form;
    form.SetName(QStringLiteral("Left"));
    // An action that leaves the form open still ends the run, with mrNone and the form hidden.
    runner->OnShown<TForm>(QStringLiteral("Left"), [](TForm&) {});
    EXPECT_EQ(form.ShowModal(), mrNone);
    EXPECT_FALSE(form.isVisible());
}

TEST(ModalRunner, WindowedMessageServiceRunsThroughTheRunner) {
    ui::ScopedScriptedRunner runner;
    // With the Qt message service installed, MessageDlg and MessageBox run their boxes through the
    // runner under the names MessageDlg and MessageBox.
    rtl::MessageServiceSlot().Install(std::make_shared<ui::QtMessageService>());
    QString shownText;
    runner->OnShown<QMessageBox>(QStringLiteral("MessageDlg"), [&](QMessageBox& box) {
        shownText = box.text();
        // The box's No button is found by its text and clicked, giving mrNo.
        for (QAbstractButton* b : box.buttons())
            if (b->text() == QStringLiteral("&No")) b->click();
    });
    runner->Answer(QStringLiteral("MessageBox"), IDRETRY);
    EXPECT_EQ(MessageDlg(QStringLiteral("Delete?"), mtConfirmation, {mbYes, mbNo}), mrNo);
    EXPECT_EQ(shownText, QStringLiteral("Delete?"));
    // MessageBox is answered without being shown and returns IDRETRY as scripted.
    EXPECT_EQ(MessageBox(QStringLiteral("Again?"), QStringLiteral("Log"), MB_RETRYCANCEL), IDRETRY);
}

TEST(Events, AHandlerMayDetachOrReplaceItselfWhileItRuns) {
    TForm form;
    auto* button = new TButton(&form);
    std::vector<std::string> calls;
    button->OnClick = [&](QObject*) {
        calls.push_back("first");
        // Replacing OnClick inside the running handler takes effect only from the next click on.
        button->OnClick = [&](QObject*) { calls.push_back("second"); };
    };
    // The first click runs the original handler, which swaps in the second; the second click then
    // runs that one.
    button->Click();
    button->Click();
    button->OnClick = [&](QObject*) {
        calls.push_back("last");
        // Clearing OnClick while it runs makes the fourth click do nothing.
        button->OnClick = nullptr;
    };
    button->Click();
    button->Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "last"}));
}

TEST(Form, SplashStyleWindowIsCentredBorderlessAndOnTop) {
    TForm splash;
    splash.SetBorderStyle(bsNone);
    splash.SetFormStyle(fsStayOnTop);
    splash.SetPosition(poScreenCenter);
    splash.SetClientWidth(450);
    splash.SetClientHeight(300);
    splash.Show();
    const TRect area = Screen->WorkAreaRect();
    // Centred in the work area: for an area 960 wide starting at 0, the left is (960 - 450) / 2 =
    // 255.
    EXPECT_EQ(splash.Left(), area.Left + (area.Width() - 450) / 2);
    EXPECT_EQ(splash.Top(), area.Top + (area.Height() - 300) / 2);
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    // SetBounds after Show reads back unchanged.
    splash.SetBounds(10, 20, 300, 200);
    EXPECT_EQ(splash.BoundsRect(), Bounds(10, 20, 300, 200));
}

TEST(Form, BoundsOfAShownWindowReadBackAsSet) {
    TForm form(nullptr);
    form.Show();
    form.SetBounds(20, 30, 300, 200);
    const TRect r = form.BoundsRect();
    // BoundsRect holds right and bottom edges, so width and height are their differences from left
    // and top.
    EXPECT_EQ(std::make_tuple(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top), std::make_tuple(20, 30, 300, 200));
    EXPECT_EQ(std::make_tuple(form.Left(), form.Top()), std::make_tuple(20, 30));
    form.Hide();
}

TEST(Form, DialogBorderOffersOnlyTheSystemMenuAndTheCloseBox) {
    TForm form;
    form.SetBorderStyle(bsDialog);
    const Qt::WindowFlags flags = form.windowFlags();
    // bsDialog gives a dialog window that customises its hints, keeping only the title, system
    // menu and close box.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
}

TEST(Fitting, AFrameIsMadeNoLargerThanTheAreaAndMovedInsideIt) {
    const QRect area(0, 0, 960, 540);
    const struct {
        QRect frame;
        QRect fitted;
    } cases[] = {
        {{100, 50, 400, 300}, {100, 50, 400, 300}},    // inside: unchanged
        {{0, 0, 960, 540}, {0, 0, 960, 540}},          // exactly the area
        {{-140, -90, 680, 576}, {0, 0, 680, 540}},     // centred too tall: the top comes down, the height shrinks
        {{600, 400, 400, 300}, {560, 240, 400, 300}},  // off the right and bottom: moved back
        {{-32, -94, 1024, 752}, {0, 0, 960, 540}},     // larger both ways
        {{0, 0, 961, 541}, {0, 0, 960, 540}},          // one pixel over
    };
    // Worked case: a frame at 600, 400 sized 400 by 300 ends at 1000, 700, past 960, 540, so it
    // moves back to 960 - 400 = 560 and 540 - 300 = 240. One at -140, -90 comes to 0, 0 and its
    // 576 height is cut to 540.
    for (const auto& c : cases)
        EXPECT_EQ(ui::FitFrameInto(c.frame, area), c.fitted) << c.frame.x() << ',' << c.frame.y();
    // An area that does not start at the origin (a panel above it).
    EXPECT_EQ(ui::FitFrameInto({0, 0, 300, 200}, {0, 32, 1280, 688}), QRect(0, 32, 300, 200));
}

TEST(Fitting, TheCommandBandIsTheRowOfTheLowestButtonOrTheColumnOfTheRightmost) {
    const QSize dialog(680, 545);
    const ui::BandPiece content{{8, 8, 660, 492}, false};  // rows 8..499
    const struct {
        const char* what;
        std::vector<ui::BandPiece> pieces;
        QSize size;
        ui::BandEdge edge;
        int cut;
        // depth matters only for a column band; for a bottom band it stays 0 and is still
        // compared.
        int depth = 0;
    } cases[] = {
        {"a row below the content",
         {content, {{500, 510, 75, 25}, true}, {{590, 510, 75, 25}, true}},
         dialog,
         ui::BandEdge::Bottom,
         510},
        {"a row touching the content",
         {{{8, 8, 660, 502}, false}, {{590, 510, 75, 25}, true}},
         dialog,
         ui::BandEdge::Bottom,
         510},
        {"a control beside the buttons joins the row",
         {content, {{8, 505, 120, 30}, false}, {{590, 510, 75, 25}, true}},
         dialog,
         ui::BandEdge::Bottom,
         505},
        {"content one pixel into the row",
         {{{8, 8, 660, 503}, false}, {{590, 510, 75, 25}, true}},
         dialog,
         ui::BandEdge::None,
         0},
        {"buttons of two heights in one row",
         {content, {{400, 512, 75, 21}, true}, {{590, 510, 75, 25}, true}},
         dialog,
         ui::BandEdge::Bottom,
         510},
        {"a panel of buttons along the bottom",
         {content, {{0, 504, 680, 41}, true}},
         dialog,
         ui::BandEdge::Bottom,
         504},
        {"a row taking just under half",
         {{{0, 0, 100, 301}, false}, {{0, 301, 75, 25}, true}},
         {200, 600},
         ui::BandEdge::Bottom,
         301},
        {"a row taking half", {{{0, 0, 100, 300}, false}, {{0, 300, 75, 25}, true}}, {200, 600}, ui::BandEdge::None, 0},
        {"a column at the right of content that reaches the bottom",
         {{{8, 8, 480, 390}, false}, {{500, 8, 75, 25}, true}, {{500, 40, 75, 25}, true}},
         {580, 400},
         ui::BandEdge::Right,
         500,
         65},
        {"a column above a list as wide as the window",
         {{{8, 8, 480, 60}, false}, {{500, 8, 75, 25}, true}, {{500, 40, 75, 25}, true}, {{8, 65, 567, 300}, false}},
         {580, 400},
         ui::BandEdge::Right,
         500,
         65},
        {"a list one pixel into the column's depth",
         {{{8, 8, 480, 60}, false}, {{500, 8, 75, 25}, true}, {{500, 40, 75, 25}, true}, {{8, 64, 567, 300}, false}},
         {580, 400},
         ui::BandEdge::None,
         0},
        {"a column touching the content",
         {{{8, 8, 492, 390}, false}, {{500, 8, 75, 25}, true}},
         {580, 400},
         ui::BandEdge::Right,
         500,
         33},
        {"content one pixel into the column",
         {{{8, 8, 493, 390}, false}, {{500, 8, 75, 25}, true}},
         {580, 400},
         ui::BandEdge::None,
         0},
        {"a button inside the content, no band",
         {{{0, 0, 680, 545}, false}, {{300, 300, 75, 25}, true}},
         dialog,
         ui::BandEdge::None,
         0},
        {"no buttons", {content}, dialog, ui::BandEdge::None, 0},
    };
    for (const auto& c : cases) {
        // The bool marks a piece as a button. For a bottom band, cut is the top of the row.
        // Content ending at 8 + 502 - 1 = 509 lets a row at 510 count, but at 8 + 503 it overlaps
        // and there is no band. The row must also start below the middle: 301 of 600 passes, 300
        // does not. For a right band, cut is the buttons' left and depth the bottom of the lowest,
        // 40 + 25 = 65, which anything below must not cross.
        const ui::CommandBand band = ui::FindCommandBand(c.pieces, c.size);
        EXPECT_EQ(band.edge, c.edge) << c.what;
        // A None edge leaves cut and depth unchecked.
        if (c.edge != ui::BandEdge::None) {
            EXPECT_EQ(band.cut, c.cut) << c.what;
            EXPECT_EQ(band.depth, c.depth) << c.what;
        }
    }
}

TEST(Fitting, ADialogLargerThanTheScreenScrollsItsContentAndKeepsItsButtonsInView) {
    // 1366 x 768 at a scale factor of 2.
    ui::FittingAreaOverride() = QRect(0, 0, 683, 384);
    ui::ScopedScriptedRunner runner;
    OkCancelForm f;
    f.form.SetBorderStyle(bsDialog);
    f.form.SetPosition(poScreenCenter);
    f.form.SetClientWidth(700);
    f.form.SetClientHeight(545);
    auto* top = new TEdit(&f.form);
    top->SetBounds(8, 8, 200, 21);
    auto* low = new TEdit(&f.form);
    low->SetBounds(8, 480, 200, 21);
    f.ok->SetBounds(520, 510, 75, 25);
    f.cancel->SetBounds(610, 510, 75, 25);
    bool seen = false;
    runner->OnShown<TForm>(QStringLiteral("OkCancelForm"), [&](TForm& form) {
        seen = true;
        // The whole frame lies inside the 683 by 384 area, though the client asks for 700 by 545.
        EXPECT_TRUE(QRect(0, 0, 683, 384).contains(QRect(form.pos(), form.size())));
        EXPECT_TRUE(testing_env::InView(*f.ok));
        EXPECT_TRUE(testing_env::InView(*f.cancel));
        // Designed, Cancel ends at 610 + 75 = 685 in a 700 client, a 15-pixel margin that is kept
        // against the fitted window's right edge.
        EXPECT_EQ(f.cancel->mapTo(&form, QPoint(0, 0)).x() + 75 + 15, form.width())
            << "the row keeps its right margin at the window's right edge";
        EXPECT_TRUE(testing_env::InView(*top));
        // The edit at 480 starts out scrolled out of view, while the buttons do not.
        EXPECT_FALSE(testing_env::InView(*low));
        // The content scrolls to the control the focus moves to.
        form.activateWindow();
        // The window must be active for the Tab keys to move focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        f.cancel->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(f.cancel, Qt::Key_Tab);
        ASSERT_TRUE(top->hasFocus());
        QTest::keyClick(top, Qt::Key_Tab);
        ASSERT_TRUE(low->hasFocus());
        EXPECT_TRUE(testing_env::InView(*low));
        EXPECT_TRUE(testing_env::InView(*f.ok)) << "the buttons stay where they were";
        // The buttons keep their design places for the window's code.
        EXPECT_EQ(f.ok->Left(), 520);
        EXPECT_EQ(f.ok->Top(), 510);
        EXPECT_EQ(form.ClientHeight(), 545);
        // Esc triggers Cancel, ending the run with mrCancel.
        QTest::keyClick(low, Qt::Key_Escape);
    });
    EXPECT_EQ(f.form.ShowModal(), mrCancel);
    EXPECT_TRUE(seen);
    // The override is cleared so later tests see the real screen.
    ui::FittingAreaOverride() = std::nullopt;
}

TEST(Fitting, ADialogOnlyTooTallGrowsByItsScrollBarAndDoesNotScrollSideways) {
    ui::FittingAreaOverride() = QRect(0, 0, 683, 384);
    OkCancelForm f;
    f.form.SetBorderStyle(bsDialog);
    f.form.SetClientWidth(400);
    // 545 high exceeds the 384 area but 400 wide fits, so only a vertical scroll bar appears.
    f.form.SetClientHeight(545);
    auto* wide = new TEdit(&f.form);
    wide->SetBounds(0, 8, 400, 21);
    f.ok->SetBounds(230, 510, 75, 25);
    f.cancel->SetBounds(315, 510, 75, 25);
    f.form.Show();
    auto* scroller = f.form.findChild<QScrollArea*>();
    ASSERT_NE(scroller, nullptr);
    EXPECT_TRUE(scroller->verticalScrollBar()->isVisible());
    EXPECT_EQ(scroller->horizontalScrollBar()->maximum(), 0) << "nothing to scroll sideways";
    EXPECT_TRUE(testing_env::InView(*wide));
    // The window widens by the scroll bar's width, so the 400-pixel content needs no sideways
    // scrolling.
    EXPECT_EQ(f.form.width(), 400 + scroller->verticalScrollBar()->width());
    f.form.Hide();
    ui::FittingAreaOverride() = std::nullopt;
}

TEST(Fitting, ARowOfButtonsAlignedToTheBottomStaysBelowTheScrollerWithItsButtonsAtTheWindowsRight) {
    ui::FittingAreaOverride() = QRect(0, 0, 683, 384);
    TForm form;
    form.SetBorderStyle(bsDialog);
    form.SetClientWidth(1000);
    form.SetClientHeight(400);
    auto* row = new TPanel(&form);
    row->SetBounds(0, 359, 1000, 41);
    // The bottom-aligned row holds a right-aligned panel of buttons; the 1000 by 400 form exceeds
    // the area both ways.
    row->SetAlign(alBottom);
    auto* buttons = new TPanel(row);
    buttons->SetBounds(830, 0, 170, 41);
    buttons->SetAlign(alRight);
    auto* ok = new TButton(buttons);
    ok->SetBounds(8, 8, 75, 25);
    auto* cancel = new TButton(buttons);
    cancel->SetBounds(88, 8, 75, 25);
    auto* content = new TPanel(&form);
    content->SetAlign(alClient);
    form.Show();
    EXPECT_TRUE(QRect(0, 0, 683, 384).contains(QRect(form.pos(), form.size())));
    EXPECT_TRUE(testing_env::InView(*ok));
    EXPECT_TRUE(testing_env::InView(*cancel));
    // The row stays outside the scroller, its bottom on the window's bottom.
    EXPECT_EQ(row->mapTo(&form, QPoint(0, 0)).y() + row->height(), form.height()) << "at the window's bottom";
    form.Hide();
    ui::FittingAreaOverride() = std::nullopt;
}

// A dialog width wide and 500 high: a field fills it above a bottom row whose OK and Cancel stand at its right.
void ShapeWideDialog(OkCancelForm& f, int width) {
    f.form.SetBorderStyle(bsDialog);
    f.form.SetClientWidth(width);
    f.form.SetClientHeight(500);
    auto* field = new TEdit(&f.form);
    field->SetBounds(8, 8, width - 16, 440);
    // Both buttons are 75 wide, Cancel ending at width - 8 and OK 10 pixels left of it: for 775
    // they sit at 692 and 607.
    f.ok->SetBounds(width - 168, 468, 75, 25);
    f.cancel->SetBounds(width - 83, 468, 75, 25);
}

TEST(Fitting, ARowWiderThanTheWindowKeepsItsStartAtTheLeftAndItsEndAtTheRight) {
    ui::FittingAreaOverride() = QRect(0, 0, 683, 384);
    for (const int width : {775, 683 - 8, 683 - 9}) {
        SCOPED_TRACE(width);
        OkCancelForm f;
        ShapeWideDialog(f, width);
        auto* own = new TPanel(&f.form);
        // The panel at 8 holds a button on the row's left, so it keeps its place from the left
        // edge while OK and Cancel keep theirs from the right.
        own->SetBounds(8, 460, 213, 40);
        auto* add = new TButton(own);
        add->SetBounds(10, 8, 89, 26);
        f.form.Show();
        EXPECT_TRUE(testing_env::InView(*add));
        EXPECT_EQ(own->mapTo(&f.form, QPoint(0, 0)).x(), 8);
        EXPECT_TRUE(testing_env::InView(*f.ok));
        EXPECT_TRUE(testing_env::InView(*f.cancel));
        f.form.Hide();
    }
    ui::FittingAreaOverride() = std::nullopt;
}

// A control of the row left of the design's middle keeps its place from the window's left edge; one whose centre
// lies on the middle or right of it keeps its place from the right edge.
TEST(Fitting, ARowWiderThanTheWindowHoldsWhatIsLeftOfItsMiddleToTheLeftEdgeAndTheRestToTheRight) {
    ui::FittingAreaOverride() = QRect(0, 0, 683, 384);
    const int width = 800;
    // An 80 pixels wide button at 360 is centred on 399, one at 361 on 400, the middle.
    for (const int left : {360, 361}) {
        SCOPED_TRACE(left);
        OkCancelForm f;
        ShapeWideDialog(f, width);
        auto* middle = new TButton(&f.form);
        middle->SetBounds(left, 468, 80, 25);
        f.form.Show();
        ASSERT_LT(f.form.width(), width);
        const int shown = middle->mapTo(&f.form, QPoint(0, 0)).x();
        // Left of the middle the button keeps its 360 from the left edge; at 361 it keeps 800 -
        // 361 = 439 from the right edge.
        if (left == 360) EXPECT_EQ(shown, left);
        else EXPECT_EQ(f.form.width() - shown, width - left);
        f.form.Hide();
    }
    ui::FittingAreaOverride() = std::nullopt;
}

TEST(Fitting, AShownWindowThatMakesItselfLargerIsFittedAgain) {
    ui::FittingAreaOverride() = QRect(0, 0, 683, 384);
    for (const bool scrolling : {false, true}) {
        SCOPED_TRACE(scrolling ? "a window that already scrolls" : "a window that fitted");
        OkCancelForm f;
        f.form.SetBorderStyle(bsDialog);
        f.form.SetClientWidth(400);
        f.form.SetClientHeight(scrolling ? 500 : 300);
        auto* field = new TEdit(&f.form);
        field->SetBounds(8, 8, 200, 21);
        f.ok->SetBounds(230, f.form.ClientHeight() - 33, 75, 25);
        f.cancel->SetBounds(315, f.form.ClientHeight() - 33, 75, 25);
        f.form.SetPosition(poScreenCenter);
        f.form.Show();
        // A part shown above the buttons: they move down, then the window grows.
        const int height = f.form.ClientHeight() + 300;
        f.ok->SetTop(height - 33);
        f.cancel->SetTop(height - 33);
        f.form.SetClientHeight(height);
        // The frame is checked with 4 pixels around it and 20 on top as allowance for the window
        // frame.
        EXPECT_TRUE(QRect(0, 0, 683, 384).contains(QRect(f.form.pos(), f.form.size().grownBy({4, 20, 4, 4}))));
        EXPECT_TRUE(testing_env::InView(*f.ok));
        EXPECT_TRUE(testing_env::InView(*f.cancel));
        f.form.Hide();
    }
    ui::FittingAreaOverride() = std::nullopt;
}

TEST(Fitting, ASizeableWindowShrinksUnlessControlsAtFixedPlacesWouldBeCutOff) {
    // 1920 x 1080 at a scale factor of 2.
    ui::FittingAreaOverride() = QRect(0, 0, 960, 540);
    // A window whose controls follow its size shrinks to the area, its title bar on the screen.
    TForm preview;
    preview.SetClientWidth(1024);
    preview.SetClientHeight(720);
    auto* page = new TPanel(&preview);
    page->SetAlign(alClient);
    preview.SetPosition(poScreenCenter);
    preview.Show();
    EXPECT_LT(preview.width(), 960);
    EXPECT_LT(preview.height(), 540 - 20) << "room for the title bar";
    EXPECT_GE(preview.pos().x(), 0);
    EXPECT_GE(preview.pos().y(), 0);
    // The aligned page fills the whole window, so no scroller was put between them.
    EXPECT_EQ(page->size(), preview.size()) << "no scroller";
    preview.Hide();
    // One with controls at fixed places scrolls them; its buttons stay in view.
    TForm booking;
    booking.SetClientWidth(700);
    booking.SetClientHeight(600);
    auto* field = new TEdit(&booking);
    field->SetBounds(600, 500, 90, 21);
    auto* ok = new TButton(&booking);
    ok->SetBounds(610, 560, 80, 25);
    booking.SetPosition(poScreenCenter);
    booking.Show();
    EXPECT_TRUE(QRect(0, 0, 960, 540).contains(QRect(booking.pos(), booking.size())));
    // The field at 500 lies beyond the fitted height and scrolls away, while the OK button at 560
    // stays in view.
    EXPECT_FALSE(testing_env::InView(*field));
    EXPECT_TRUE(testing_env::InView(*ok));
    // Made larger by the user, the content fills the window.
    booking.resize(900, 700);
    EXPECT_TRUE(testing_env::InView(*field));
    booking.Hide();
    // One that fits stays as it is, its controls where they were.
    TForm small;
    small.SetClientWidth(400);
    small.SetClientHeight(300);
    auto* button = new TButton(&small);
    button->SetBounds(310, 265, 80, 25);
    small.SetPosition(poScreenCenter);
    small.Show();
    // 400 by 300 fits the 960 by 540 area, so the size and the button's place stay as designed.
    EXPECT_EQ(small.size(), QSize(400, 300));
    EXPECT_EQ(button->mapTo(&small, QPoint(0, 0)), QPoint(310, 265));
    small.Hide();
    ui::FittingAreaOverride() = std::nullopt;
}
