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
#include "support/TestEnvironment.h"
#include "support/TextFit.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <map>
#include <memory>

namespace {

void ProcessEventsUntilCancelTest(const std::function<bool()>& done, int limit = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limit) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

TEST(CancelDialog, TheJobStartsOnceAboutTenMillisecondsAfterShowingAndNotOnARepaint) {
    ui::ScopedScriptedRunner runner;
    TppCancelDialog dialog;
    int starts = 0;
    QElapsedTimer shown;
    qint64 startedAfter = -1;
    dialog.OnStartPrinting = [&](QObject*) {
        ++starts;
        startedAfter = shown.elapsed();
        dialog.SetStatusText(QStringLiteral("Printing page 1 of Sample on Office"));
    };
    runner->OnShown<TppCancelDialog>(QStringLiteral("ppCancelDialog"), [&](TppCancelDialog& d) {
        EXPECT_EQ(d.Timer().Interval(), 10);
        ProcessEventsUntilCancelTest([&] { return starts > 0; });
        d.repaint();
        QCoreApplication::processEvents();
        ProcessEventsUntilCancelTest([] { return false; }, 100);
        EXPECT_EQ(d.memMessage->Text(), QStringLiteral("Printing page 1 of Sample on Office"));
        d.SetModalResult(mrOk);
    });
    shown.start();
    EXPECT_EQ(dialog.ShowModalAndRun(), mrOk);
    EXPECT_EQ(starts, 1);
    EXPECT_GE(startedAfter, 5);
    EXPECT_FALSE(dialog.Timer().Enabled());
}

TEST(CancelDialog, CancelAsksToStopTheJobAndClosesTheDialog) {
    ui::ScopedScriptedRunner runner;
    TppCancelDialog dialog;
    dialog.AllowCancel = true;
    int cancels = 0;
    int closeRequests = 0;
    dialog.CancelNotify = [&](QObject*) { ++cancels; };
    dialog.CloseNotify = [&](QObject*) { ++closeRequests; };
    runner->OnShown<TppCancelDialog>(QStringLiteral("ppCancelDialog"), [](TppCancelDialog& d) {
        EXPECT_TRUE(d.btnCancel->isEnabled());
        d.btnCancel->Click();
    });
    EXPECT_EQ(dialog.ShowModalAndRun(), mrCancel);
    EXPECT_EQ(cancels, 1);
    EXPECT_GE(closeRequests, 1);
}

TEST(CancelDialog, WithoutAllowCancelTheButtonIsDisabled) {
    ui::ScopedScriptedRunner runner;
    TppCancelDialog dialog;
    runner->OnShown<TppCancelDialog>(QStringLiteral("ppCancelDialog"), [](TppCancelDialog& d) {
        EXPECT_FALSE(d.btnCancel->isEnabled());
        d.SetModalResult(mrOk);
    });
    dialog.ShowModal();
}

TEST(NoDataDialog, OkAndEscBothCloseWithOk) {
    for (const Word key : {Word(VK_RETURN), Word(VK_ESCAPE)}) {
        ui::ScopedScriptedRunner runner;
        TppNoDataDialog dialog;
        runner->OnShown<TppNoDataDialog>(QStringLiteral("ppNoDataDialog"),
                                         [key](TppNoDataDialog& d) { d.DialogKey(key, {}, *d.btnOK); });
        EXPECT_EQ(dialog.ShowModal(), mrOk) << key;
    }
}

TEST(EngineDialogTexts, CancelAndNoDataTextsAreWholeAtBothTestFonts) {
    testing_env::AtEachTestFont([] {
        TppCancelDialog cancel;
        cancel.SetStatusText(QStringLiteral("Printing page 12 of Resource Bookings on Office Laser"));
        cancel.Show();
        testing_env::ExpectTextsWhole(cancel);
        cancel.Hide();
        TppNoDataDialog noData;
        noData.Show();
        testing_env::ExpectTextsWhole(noData);
        noData.Hide();
    });
}

TEST(EngineForms, CenteredPositionAndScaling) {
    TppCancelDialog form;
    const QPoint centre = form.GetCenteredPosition();
    EXPECT_NEAR(centre.x() + form.width() / 2, Screen->Width() / 2, 1);
    EXPECT_EQ(form.ScaleToScreen(96), Screen->PixelsPerInch());
    EXPECT_EQ(form.ScaleFromScreen(Screen->PixelsPerInch()), 96);
}

TEST(CancelDialog, ALongerCancelTextInALanguageModuleWidensTheButtonAndKeepsItCentred) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    QFile module(QDir(folder.path()).filePath(QStringLiteral("rbPrint.deu")));
    ASSERT_TRUE(module.open(QIODevice::WriteOnly));
    module.write("43005\tDruckauftrag abbrechen\n43024\tDrucken\n");
    module.close();
    TppResourceManager& manager = GetResourceManager();
    manager.AddModule(QStringLiteral("rbPrint"));
    ASSERT_TRUE(manager.SetLanguage(lgGerman));
    {
        TppCancelDialog dialog;
        dialog.SetLanguageIndex(int(lgGerman));
        EXPECT_EQ(dialog.Caption(), QStringLiteral("Drucken"));
        const int textWidth =
            QFontMetrics(dialog.btnCancel->font()).horizontalAdvance(QStringLiteral("Druckauftrag abbrechen"));
        EXPECT_EQ(dialog.btnCancel->Width(), textWidth + 30);
        EXPECT_EQ(dialog.btnCancel->Left(), (dialog.ClientWidth() - dialog.btnCancel->Width()) / 2);
        testing_env::AtEachTestFont([&] {
            dialog.SetLanguageIndex(int(lgGerman));
            dialog.Show();
            testing_env::ExpectTextsWhole(dialog);
            dialog.Hide();
        });
    }
    manager.RemoveModule(QStringLiteral("rbPrint"));
    manager.SetLanguage(lgDefault);
    QDir::setCurrent(previous);
}

TEST(EngineDialogForms, EachAbstractDialogHasItsForm) {
    std::map<QString, QString> forms;
    ForEachEngineDialogForm([&](const QString& abstractClass, const TppFormFactory& make) {
        std::unique_ptr<TppForm> form(make(nullptr));
        forms[abstractClass] = form->objectName();
    });
    EXPECT_EQ(forms, (std::map<QString, QString>{{"TppCustomCancelDialog", "ppCancelDialog"},
                                                 {"TppCustomNoDataDialog", "ppNoDataDialog"},
                                                 {"TppCustomPrintDialog", "ppPrintDialog"},
                                                 {"TppCustomTemplateDialog", "ppTemplateDialog"},
                                                 {"TppCustomTemplateErrorDialog", "ppTemplateErrorDialog"}}));
}

TEST(CancelDialog, ShownWithoutItsModalRunItGivesTheFormThatWasActiveItsInputBack) {
    TForm owner;
    owner.Show();
    owner.activateWindow();
    QCoreApplication::processEvents();
    if (Screen->ActiveForm() != &owner) GTEST_SKIP() << "no active window on this platform";
    {
        TppCancelDialog dialog;
        dialog.Show();
        owner.setEnabled(false);
    }
    EXPECT_TRUE(owner.isEnabled());
}
