// The cancel dialog starts its job once inside its modal loop and Cancel asks the producer to stop; the
// no-data dialog answers OK to OK and to Esc.
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Timer.h"
#include "reportengine/core/ppTypesResourceManager.h"
#include "reportengine/dialogs/ppCDlg.h"
#include "reportengine/dialogs/ppDialogForms.h"
#include "reportengine/dialogs/ppNoDataDlg.h"
#include "reportengine/dialogs/ppPDlg.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>
#include <vector>

using reportengine::EngineObject;
using reportengine::EnginePtr;

namespace {

// A print dialog of the program's own.
class ProgramPrintDialog : public TppPrintDialog {
    // Gives this class its own engine class identity, so the registration test can register it in
    // place of the stock print form and find it again.
    REPORTENGINE_CLASS(ProgramPrintDialog)
public:
    using TppPrintDialog::TppPrintDialog;
};

// Builds one class entry, named ProgramPrintDialog with TppPrintDialog's entry as its parent, on
// the first call and returns that same static entry on every later call; FindFormClass compares
// against its address.
const reportengine::EngineClass& ProgramPrintDialog::StaticClass() {
    static const reportengine::EngineClass cls(QStringLiteral("ProgramPrintDialog"), &TppPrintDialog::StaticClass());
    return cls;
}

// Creates the form with no owner and wraps it in an EnginePtr, so each test frees its form when
// the pointer goes out of scope or is reset.
template <class Form>
EnginePtr<Form> MakeForm() {
    return EnginePtr<Form>(new Form(nullptr));
}

// Pumps the event loop in slices of at most 20 ms until done() holds or limit ms have passed; a
// timeout is not a failure here, only the caller's later expectations fail. With a predicate that
// is always false, as the first test uses, it simply runs about limit ms of events.
void ProcessEventsUntilCancelTest(const std::function<bool()>& done, int limit = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limit) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

// The dialog must start its job from a 10 ms timer after the modal loop begins, not synchronously
// at show and not from painting, and it must start it only once.
TEST(CancelDialog, TheJobStartsOnceAboutTenMillisecondsAfterShowingAndNotOnARepaint) {
    ui::ScopedScriptedRunner runner;
    auto dialog = MakeForm<TppCancelDialog>();
    int starts = 0;
    QElapsedTimer shown;
    // A start that never happens leaves -1, which fails the EXPECT_GE below.
    qint64 startedAfter = -1;
    dialog->OnStartPrinting = [&](EngineObject*) {
        ++starts;
        startedAfter = shown.elapsed();
        // The job writes a status text so the scripted window can check that it reaches
        // memMessage.
        dialog->SetStatusText(QStringLiteral("Printing page 1 of Sample on Office"));
    };
    runner->OnShown<TppCancelDialogWindow>(QStringLiteral("ppCancelDialog"), [&](TppCancelDialogWindow& d) {
        // If the job were started from a repaint, or the timer kept running, this forced repaint
        // and the 100 ms of extra events would raise starts above 1.
        EXPECT_EQ(d.Timer().Interval(), 10);
        ProcessEventsUntilCancelTest([&] { return starts > 0; });
        d.repaint();
        QCoreApplication::processEvents();
        ProcessEventsUntilCancelTest([] { return false; }, 100);
        EXPECT_EQ(d.memMessage->Text(), QStringLiteral("Printing page 1 of Sample on Office"));
        // The job returns without closing the dialog, so the script ends the modal loop itself.
        d.SetModalResult(mrOk);
    });
    shown.start();
    EXPECT_EQ(dialog->ShowModalAndRun(), mrOk);
    EXPECT_TRUE(dialog->ModalRun());
    EXPECT_EQ(starts, 1);
    // A start less than 5 ms after showing would mean the job ran before the timer delay.
    EXPECT_GE(startedAfter, 5);
    // The timer is off once the run ends, so it cannot start the job a second time.
    EXPECT_FALSE(dialog->FormWindow()->Timer().Enabled());
}

TEST(CancelDialog, AJobThatFailsEndsTheModalLoopAndItsErrorReachesTheCaller) {
    ui::ScopedScriptedRunner runner;
    auto dialog = MakeForm<TppCancelDialog>();
    // The job fails at once; the dialog must still end its loop and pass the exception on.
    dialog->OnStartPrinting = [](EngineObject*) { throw std::runtime_error("The printer went away."); };
    runner->OnShown<TppCancelDialogWindow>(QStringLiteral("ppCancelDialog"), [](TppCancelDialogWindow& d) {
        // Waits until the failing job has set a modal result and ended the loop, for at most 5 s.
        ProcessEventsUntilCancelTest([&] { return d.ModalResult() != mrNone; });
    });
    EXPECT_THROW(dialog->ShowModalAndRun(), std::runtime_error);
    // After the error the window is hidden and does not stay on screen.
    EXPECT_FALSE(dialog->FormWindow()->isVisible());
}

TEST(CancelDialog, CancelAsksToStopTheJobAndClosesTheDialog) {
    ui::ScopedScriptedRunner runner;
    auto dialog = MakeForm<TppCancelDialog>();
    // Without this flag the Cancel button is disabled, as the next test checks.
    dialog->AllowCancel = true;
    int cancels = 0;
    int closeRequests = 0;
    dialog->CancelNotify = [&](EngineObject* sender) {
        // The sender is the engine form, not its window.
        EXPECT_EQ(sender, dialog.get());
        ++cancels;
    };
    dialog->CloseNotify = [&](EngineObject*) { ++closeRequests; };
    runner->OnShown<TppCancelDialogWindow>(QStringLiteral("ppCancelDialog"), [](TppCancelDialogWindow& d) {
        EXPECT_TRUE(d.btnCancel->isEnabled());
        d.btnCancel->Click();
    });
    EXPECT_EQ(dialog->ShowModalAndRun(), mrCancel);
    EXPECT_EQ(cancels, 1);
    // At least one close request is expected; repeated requests are allowed.
    EXPECT_GE(closeRequests, 1);
}

TEST(CancelDialog, WithoutAllowCancelTheButtonIsDisabled) {
    ui::ScopedScriptedRunner runner;
    auto dialog = MakeForm<TppCancelDialog>();
    runner->OnShown<TppCancelDialogWindow>(QStringLiteral("ppCancelDialog"), [](TppCancelDialogWindow& d) {
        EXPECT_FALSE(d.btnCancel->isEnabled());
        d.SetModalResult(mrOk);
    });
    // Only the disabled button is checked here, so the modal result is not read.
    dialog->ShowModal();
}

TEST(NoDataDialog, OkAndEscBothCloseWithOk) {
    // Runs the whole scenario once per key, each time with a fresh runner and a fresh dialog, so
    // the first key's answer cannot satisfy the second.
    for (const Word key : {Word(VK_RETURN), Word(VK_ESCAPE)}) {
        ui::ScopedScriptedRunner runner;
        auto dialog = MakeForm<TppNoDataDialog>();
        runner->OnShown<TppNoDataDialogWindow>(QStringLiteral("ppNoDataDialog"),
                                               [key](TppNoDataDialogWindow& d) { d.DialogKey(key, {}, *d.btnOK); });
        // On failure the key code is printed, so it is clear which of the two keys failed.
        EXPECT_EQ(dialog->ShowModal(), mrOk) << key;
    }
}

TEST(EngineDialogTexts, CancelAndNoDataTextsAreWholeAtEachFont) {
    testing_env::AtEachTestFont([] {
        auto cancel = MakeForm<TppCancelDialog>();
        // A long status text is used, so the message area must show all of it at each font.
        cancel->SetStatusText(QStringLiteral("Printing page 12 of Resource Bookings on Office Laser"));
        cancel->Show();
        testing_env::ExpectTextsWhole(*cancel->FormWindow());
        auto noData = MakeForm<TppNoDataDialog>();
        noData->Show();
        testing_env::ExpectTextsWhole(*noData->FormWindow());
    });
}

TEST(EngineForms, CenteredPositionAndScaling) {
    auto dialog = MakeForm<TppCancelDialog>();
    const TppForm& form = *dialog->FormWindow();
    const QPoint centre = form.GetCenteredPosition();
    // The tolerance of 1 absorbs integer halving: with a screen 1366 wide and a form 401 wide, x =
    // 482 and 482 + 200 = 682 against 683.
    EXPECT_NEAR(centre.x() + form.width() / 2, Screen->Width() / 2, 1);
    // Scaling maps 96 to the screen's pixels per inch and back again, in both directions.
    EXPECT_EQ(form.ScaleToScreen(96), Screen->PixelsPerInch());
    EXPECT_EQ(form.ScaleFromScreen(Screen->PixelsPerInch()), 96);
}

TEST(CancelDialog, ALongerCancelTextInALanguageModuleWidensTheButtonAndKeepsItCentredAtEachFont) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The module folder is redirected before AddModule, so rbPrint.deu is read from the temporary
    // folder.
    reportengine::ModuleFolderOverride() = folder.path();
    QFile module(QDir(folder.path()).filePath(QStringLiteral("rbPrint.deu")));
    ASSERT_TRUE(module.open(QIODevice::WriteOnly));
    // Each line holds a number, a tab and a German text. The caption and Cancel button checks
    // below expect these texts.
    module.write("43005\tDruckauftrag abbrechen\n43024\tDrucken\n");
    module.close();
    TppResourceManager& manager = GetResourceManager();
    manager.AddModule(QStringLiteral("rbPrint"));
    ASSERT_TRUE(manager.SetLanguage(lgGerman));
    {
        auto form = MakeForm<TppCancelDialog>();
        form->SetLanguageIndex(int(lgGerman));
        TppCancelDialogWindow& dialog = *form->FormWindow();
        EXPECT_EQ(dialog.LanguageIndex(), int(lgGerman));
        EXPECT_EQ(dialog.Caption(), QStringLiteral("Drucken"));
        const int textWidth =
            QFontMetrics(dialog.btnCancel->font()).horizontalAdvance(QStringLiteral("Druckauftrag abbrechen"));
        // The button is as wide as the text's advance in its own font plus 30 pixels, so the
        // longer German text widens it.
        EXPECT_EQ(dialog.btnCancel->Width(), textWidth + 30);
        // The button stays centred. For example, with a client width of 300 and a button width of
        // 200, Left is 50.
        EXPECT_EQ(dialog.btnCancel->Left(), (dialog.ClientWidth() - dialog.btnCancel->Width()) / 2);
        testing_env::AtEachTestFont([&] {
            // The language is applied again after each font switch and before Show, and then every
            // text is checked whole.
            form->SetLanguageIndex(int(lgGerman));
            form->Show();
            testing_env::ExpectTextsWhole(dialog);
            // The window is hidden after each font, so the next font's Show starts from a hidden
            // window.
            dialog.Hide();
        });
    }
    // Module, language and folder override are undone in turn, so later tests see the default
    // language.
    manager.RemoveModule(QStringLiteral("rbPrint"));
    manager.SetLanguage(lgDefault);
    reportengine::ModuleFolderOverride().reset();
}

// While the registration lives each abstract dialog class finds its form, which owns its window for its own life;
// afterwards none is found, neither by the abstract class nor by the form's name, except a form the program
// registered meanwhile in place of one.
TEST(EngineDialogForms, EachAbstractDialogFindsItsFormWhileRegistered) {
    const auto windowsNamed = [](const QString& name) {
        int count = 0;
        // The comparison adds 1 for each top-level window carrying that object name.
        for (const QWidget* window : QApplication::topLevelWidgets()) count += window->objectName() == name;
        return count;
    };
    const std::vector<std::pair<const reportengine::EngineClass*, QString>> cases{
        {&TppCustomPrintDialog::StaticClass(), "ppPrintDialog"},
        {&TppCustomCancelDialog::StaticClass(), "ppCancelDialog"},
        {&TppCustomNoDataDialog::StaticClass(), "ppNoDataDialog"}};
    std::vector<QString> formNames;
    {
        // The registration lasts only for this block; its end is what the checks after the block
        // examine.
        reportengine::EngineDialogFormsRegistration registration;
        for (const auto& [abstractClass, windowName] : cases) {
            const reportengine::EngineClass* formClass = FindFormClass(*abstractClass);
            ASSERT_NE(formClass, nullptr) << qPrintable(abstractClass->Name());
            EXPECT_TRUE(formClass->InheritsFrom(*abstractClass));
            EXPECT_EQ(reportengine::FindClass(formClass->Name()), formClass);
            formNames.push_back(formClass->Name());
            EnginePtr<EngineObject> form(formClass->Create(nullptr));
            ASSERT_NE(dynamic_cast<TppEngineForm*>(form.get()), nullptr);
            // Creating the form makes exactly one window with that name, and freeing the form
            // removes it, so the form owns its window.
            EXPECT_EQ(windowsNamed(windowName), 1) << qPrintable(windowName);
            form.reset();
            EXPECT_EQ(windowsNamed(windowName), 0) << qPrintable(windowName);
        }
        // This is registered while the registration lives, yet it must still be found after the
        // registration ends (see the check after the block).
        RegisterFormClass(TppCustomPrintDialog::StaticClass(), ProgramPrintDialog::StaticClass());
    }
    EXPECT_EQ(formNames, (std::vector<QString>{"TppPrintDialog", "TppCancelDialog", "TppNoDataDialog"}));
    EXPECT_EQ(FindFormClass(TppCustomPrintDialog::StaticClass()), &ProgramPrintDialog::StaticClass());
    // With the program's own form removed too, none of the three abstract classes finds a form any
    // more.
    UnregisterFormClass(&TppCustomPrintDialog::StaticClass());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(FindFormClass(*cases[i].first), nullptr) << qPrintable(cases[i].second);
        EXPECT_EQ(reportengine::FindClass(formNames[i]), nullptr) << qPrintable(formNames[i]);
    }
}

TEST(CancelDialog, ShownWithoutItsModalRunItGivesTheFormThatWasActiveItsInputBack) {
    TForm owner;
    owner.Show();
    owner.activateWindow();
    QCoreApplication::processEvents();
    // On platforms that cannot activate a window, the test is skipped rather than failed.
    if (Screen->ActiveForm() != &owner) GTEST_SKIP() << "no active window on this platform";
    {
        auto dialog = MakeForm<TppCancelDialog>();
        dialog->Show();
        // Disables the owner as a modal run would; freeing the dialog at the end of this block
        // must enable the owner again.
        owner.setEnabled(false);
    }
    EXPECT_TRUE(owner.isEnabled());
}
