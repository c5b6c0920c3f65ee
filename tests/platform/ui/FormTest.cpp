// Forms: every close passes the close query, modal results, and scripted (also nested) modal runs.
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Form.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/QtMessageService.h"

#include <gtest/gtest.h>
#include <QMessageBox>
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
        form.OnCloseQuery = [this](QObject*, bool& canClose) {
            ++queries;
            canClose = allowClose(form.ModalResult());
        };
    }
    TForm form;
    TButton* ok = new TButton(&form);
    TButton* cancel = new TButton(&form);
    int queries = 0;
    std::function<bool(int)> allowClose = [](int) { return true; };
};

}  // namespace

TEST(Form, OkWithRefusingCloseQueryStaysOpenAndCancelCloses) {
    ui::ScopedScriptedRunner runner;
    OkCancelForm f;
    f.allowClose = [](int result) { return result != mrOk; };
    bool openAfterOk = false;
    runner->OnShown<TForm>(QStringLiteral("OkCancelForm"), [&](TForm& form) {
        f.ok->click();
        Application->ProcessMessages();
        openAfterOk = form.isVisible() && form.ModalResult() == mrNone;
        f.cancel->click();
    });
    EXPECT_EQ(f.form.ShowModal(), mrCancel);
    EXPECT_TRUE(openAfterOk);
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
        f.allowClose = [&f](int) { return f.queries > 1; };  // refuses the first time
        bool openAfterRefusal = false;
        runner->OnShown<TForm>(QStringLiteral("OkCancelForm"), [&](TForm& form) {
            route(f);
            Application->ProcessMessages();
            openAfterRefusal = form.isVisible();
            route(f);
        });
        EXPECT_EQ(f.form.ShowModal(), mrCancel);
        EXPECT_TRUE(openAfterRefusal);
        EXPECT_EQ(f.queries, 2);
    }
}

TEST(Form, NonModalCloseBoxAsksAndOnCloseMayKeepTheForm) {
    TForm form;
    int queries = 0;
    TCloseAction action = caNone;
    form.OnCloseQuery = [&](QObject*, bool&) { ++queries; };
    form.OnClose = [&](QObject*, TCloseAction& a) { a = action; };
    form.Show();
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
        innerResults.push_back(inner.ShowModal());
        innerResults.push_back(inner.ShowModal());
        outer.SetModalResult(mrYes);
    };
    bool innerShown = false;
    runner->OnShown<TForm>(QStringLiteral("Outer"), [&](TForm&) { open->click(); });
    runner->OnShown<TForm>(QStringLiteral("Inner"), [&](TForm& form) {
        innerShown = form.isVisible() && outer.isVisible();
        innerOk->click();
    });
    runner->Answer(QStringLiteral("Inner"), mrNo);

    EXPECT_EQ(outer.ShowModal(), mrYes);
    EXPECT_TRUE(innerShown);
    EXPECT_EQ(innerResults, (std::vector<int>{mrOk, mrNo}));
    EXPECT_EQ(runner->Runs(), (std::vector<QString>{"Outer", "Inner", "Inner"}));
    EXPECT_EQ(runner->PendingCount(), 0);
}

TEST(ModalRunner, AnsweredFormIsNotShownAndUnscriptedRunIsCancelled) {
    ui::ScopedScriptedRunner runner;
    TForm form;
    form.SetName(QStringLiteral("Quiet"));
    int shows = 0;
    form.OnShow = [&](QObject*) { ++shows; };
    runner->Answer(QStringLiteral("Quiet"), mrNext);
    EXPECT_EQ(form.ShowModal(), mrNext);
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(shows, 0);
    EXPECT_EQ(runner->UnansweredCount(), 1);
}

TEST(ModalRunner, ActionThatLeavesTheFormOpenEndsItsRun) {
    ui::ScopedScriptedRunner runner;
    TForm form;
    form.SetName(QStringLiteral("Left"));
    runner->OnShown<TForm>(QStringLiteral("Left"), [](TForm&) {});
    EXPECT_EQ(form.ShowModal(), mrNone);
    EXPECT_FALSE(form.isVisible());
}

TEST(ModalRunner, WindowedMessageServiceRunsThroughTheRunner) {
    ui::ScopedScriptedRunner runner;
    rtl::MessageServiceSlot().Install(std::make_shared<ui::QtMessageService>());
    QString shownText;
    runner->OnShown<QMessageBox>(QStringLiteral("MessageDlg"), [&](QMessageBox& box) {
        shownText = box.text();
        for (QAbstractButton* b : box.buttons())
            if (b->text() == QStringLiteral("&No")) b->click();
    });
    runner->Answer(QStringLiteral("MessageBox"), IDRETRY);
    EXPECT_EQ(MessageDlg(QStringLiteral("Delete?"), mtConfirmation, {mbYes, mbNo}), mrNo);
    EXPECT_EQ(shownText, QStringLiteral("Delete?"));
    EXPECT_EQ(MessageBox(QStringLiteral("Again?"), QStringLiteral("Log"), MB_RETRYCANCEL), IDRETRY);
}

TEST(Events, AHandlerMayDetachOrReplaceItselfWhileItRuns) {
    TForm form;
    auto* button = new TButton(&form);
    std::vector<std::string> calls;
    button->OnClick = [&](QObject*) {
        calls.push_back("first");
        button->OnClick = [&](QObject*) { calls.push_back("second"); };
    };
    button->Click();
    button->Click();
    button->OnClick = [&](QObject*) {
        calls.push_back("last");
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
    EXPECT_EQ(splash.Left(), area.Left + (area.Width() - 450) / 2);
    EXPECT_EQ(splash.Top(), area.Top + (area.Height() - 300) / 2);
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    splash.SetBounds(10, 20, 300, 200);
    EXPECT_EQ(splash.BoundsRect(), Bounds(10, 20, 300, 200));
}

TEST(Form, BoundsOfAShownWindowReadBackAsSet) {
    TForm form(nullptr);
    form.Show();
    form.SetBounds(20, 30, 300, 200);
    const TRect r = form.BoundsRect();
    EXPECT_EQ(std::make_tuple(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top), std::make_tuple(20, 30, 300, 200));
    EXPECT_EQ(std::make_tuple(form.Left(), form.Top()), std::make_tuple(20, 30));
    form.Hide();
}

TEST(Form, DialogBorderOffersOnlyTheSystemMenuAndTheCloseBox) {
    TForm form;
    form.SetBorderStyle(bsDialog);
    const Qt::WindowFlags flags = form.windowFlags();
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
    for (const auto& c : cases)
        EXPECT_EQ(ui::FitFrameInto(c.frame, area), c.fitted) << c.frame.x() << ',' << c.frame.y();
    // An area that does not start at the origin (a panel above it).
    EXPECT_EQ(ui::FitFrameInto({0, 0, 300, 200}, {0, 32, 1280, 688}), QRect(0, 32, 300, 200));
}

TEST(Fitting, AWindowLargerThanTheScreenFitsAndKeepsItsControlsReachable) {
    // 1920 x 1080 at a scale factor of 2.
    ui::FittingAreaOverride() = QRect(0, 0, 960, 540);
    ui::ScopedScriptedRunner runner;

    // A dialog of fixed design taller than the screen: it shrinks and its client area scrolls to the buttons.
    OkCancelForm f;
    f.form.SetBorderStyle(bsDialog);
    f.form.SetPosition(poScreenCenter);
    f.form.SetClientWidth(680);
    f.form.SetClientHeight(545);
    f.ok->SetBounds(500, 510, 75, 25);
    f.cancel->SetBounds(590, 510, 75, 25);
    bool seen = false;
    runner->OnShown<TForm>(QStringLiteral("OkCancelForm"), [&](TForm& form) {
        seen = true;
        EXPECT_LT(form.height(), 540);
        EXPECT_EQ(form.width(), 680);
        EXPECT_GE(form.pos().y(), 0);
        EXPECT_LE(form.pos().y() + form.height(), 540);
        // The buttons lie below what shows until the focus moves to them.
        const auto shows = [&form](QWidget* w) {
            const QRect inForm(w->mapTo(&form, QPoint(0, 0)), w->size());
            return form.rect().contains(inForm);
        };
        EXPECT_FALSE(shows(f.ok));
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        f.ok->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(f.ok, Qt::Key_Tab);
        ASSERT_TRUE(f.cancel->hasFocus());
        EXPECT_TRUE(shows(f.cancel));
        QTest::keyClick(f.cancel, Qt::Key_Escape);
    });
    EXPECT_EQ(f.form.ShowModal(), mrCancel);
    EXPECT_TRUE(seen);

    // A sizeable window shrinks to the area, its title bar on the screen; one that fits stays as it is.
    TForm preview;
    preview.SetClientWidth(1024);
    preview.SetClientHeight(720);
    preview.SetPosition(poScreenCenter);
    preview.Show();
    EXPECT_LT(preview.width(), 960);
    EXPECT_LT(preview.height(), 540 - 20) << "room for the title bar";
    EXPECT_GE(preview.pos().x(), 0);
    EXPECT_GE(preview.pos().y(), 0);
    preview.Hide();
    TForm small;
    small.SetClientWidth(400);
    small.SetClientHeight(300);
    small.SetPosition(poScreenCenter);
    small.Show();
    EXPECT_EQ(small.size(), QSize(400, 300));
    small.Hide();
    ui::FittingAreaOverride() = std::nullopt;
}
