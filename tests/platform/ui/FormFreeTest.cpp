// Forms freed on close (caFree, Release) under the real event loop: never freed under code of their own that is
// still running, gone once it has returned; closed every way, many times over (also under AddressSanitizer:
// scripts/asan-window-close.sh).
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Form.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

constexpr int kRounds = 50;

// A form that frees itself when closed, with a button that runs the test's handler.
struct FreedForm {
    FreedForm() : form(new TForm()) {
        form->SetName(QStringLiteral("FreedForm"));
        form->OnClose = [](QObject*, TCloseAction& action) { action = caFree; };
        button = new TButton(form);
        button->SetModalResult(mrNone);
    }
    QPointer<TForm> form;
    TButton* button;
};

// Lets the event loop run as a long job does that keeps its window answering: until the test's condition holds.
void RunEventsUntil(const std::function<bool()>& done) {
    for (int turn = 0; turn < 200 && !done(); ++turn) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void FinishDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace

// The modal run ends and hides the form before it is freed: the run's loop never reads a freed form.
TEST(FormFree, AModalFormFreedOnCloseOutlivesItsRunAndThenGoes) {
    const std::vector<std::pair<const char*, std::function<void(FreedForm&)>>> routes = {
        {"Close()", [](FreedForm& f) { f.form->Close(); }},
        {"close box", [](FreedForm& f) { f.form->close(); }},
        {"Esc", [](FreedForm& f) { QTest::keyClick(f.form, Qt::Key_Escape); }},
        {"modal result", [](FreedForm& f) { f.form->SetModalResult(mrOk); }},
    };
    for (const auto& [name, route] : routes) {
        SCOPED_TRACE(name);
        for (int round = 0; round < kRounds; ++round) {
            FreedForm f;
            auto* cancel = new TButton(f.form);
            cancel->SetCancel(true);
            cancel->SetModalResult(mrCancel);
            QTimer::singleShot(0, f.form, [&f, &route = route] { route(f); });
            const int result = f.form->ShowModal();
            EXPECT_NE(result, mrNone);
            ASSERT_FALSE(f.form.isNull()) << "freed inside its own modal run, round " << round;
            EXPECT_FALSE(f.form->isVisible());
            FinishDeletes();
            ASSERT_TRUE(f.form.isNull()) << "not freed after its run, round " << round;
        }
    }
}

// A handler of the form that lets the event loop run (a search, a page being made) sees its form closed meanwhile:
// the form stays until the handler has returned, hidden, and goes after.
TEST(FormFree, AFormClosedWhileItsOwnHandlerRunsEventsIsFreedAfterTheHandler) {
    for (bool modal : {false, true}) {
        SCOPED_TRACE(modal ? "modal" : "shown");
        for (int round = 0; round < kRounds; ++round) {
            FreedForm f;
            bool aliveAfterClose = false;
            bool hiddenAfterClose = false;
            f.button->OnClick = [&](QObject*) {
                QTimer::singleShot(0, f.form, [&f] { QTest::keyClick(f.form, Qt::Key_F4, Qt::AltModifier); });
                RunEventsUntil([&] { return f.form.isNull() || !f.form->isVisible(); });
                // Nested once more, as a search's own steps do.
                RunEventsUntil([] { return false; });
                aliveAfterClose = !f.form.isNull();
                hiddenAfterClose = aliveAfterClose && !f.form->isVisible();
            };
            if (modal) {
                QTimer::singleShot(0, f.form, [&f] { f.button->click(); });
                f.form->ShowModal();
            } else {
                f.form->Show();
                QTimer::singleShot(0, f.form, [&f] { f.button->click(); });
                RunEventsUntil([&] { return aliveAfterClose; });
            }
            EXPECT_TRUE(aliveAfterClose) << "freed under its own handler, round " << round;
            EXPECT_TRUE(hiddenAfterClose) << round;
            RunEventsUntil([&] { return f.form.isNull(); });
            FinishDeletes();
            ASSERT_TRUE(f.form.isNull()) << "not freed after its handler, round " << round;
        }
    }
}

// A form deleted outright by its owner while its modal run waits ends the run, cancelled, without touching it.
TEST(FormFree, AModalFormDeletedOutrightEndsItsRunCancelled) {
    for (int round = 0; round < kRounds; ++round) {
        FreedForm f;
        QTimer::singleShot(0, [&f] { delete f.form.data(); });
        EXPECT_EQ(f.form->ShowModal(), mrCancel);
        EXPECT_TRUE(f.form.isNull());
    }
}
