// An engine form and the window it owns: the window's callbacks reach the engine form's with the engine form as
// sender, the report and language pass to the window, and each side going away leaves the other sound.
#include "platform/ui/Form.h"
#include "reportengine/core/ppProd.h"
#include "reportengine/dialogs/ppCDlg.h"

#include <gtest/gtest.h>
#include <QPointer>

using reportengine::EngineObject;
using reportengine::EnginePtr;

TEST(FormWindow, TheWindowsCallbacksReachTheEngineFormAndItsReportAndLanguageReachTheWindow) {
    EnginePtr<TppProducer> report(new TppProducer(nullptr));
    EnginePtr<TppCancelDialog> form(new TppCancelDialog(nullptr));
    std::vector<EngineObject*> senders;
    form->ActivateNotify = [&](EngineObject* sender) { senders.push_back(sender); };
    form->CloseNotify = [&](EngineObject* sender) { senders.push_back(sender); };
    form->SetReport(report.get());
    form->SetLanguageIndex(3);
    TppCancelDialogWindow& window = *form->FormWindow();
    EXPECT_EQ(window.Report(), report.get());
    EXPECT_EQ(window.LanguageIndex(), 3);
    form->Show();
    form->Close();
    EXPECT_EQ(senders, (std::vector<EngineObject*>{form.get(), form.get()}));
    form->SendMessage(reportengine::kReportDestroyedMessage, reportengine::kReportDestroyedParam);
    EXPECT_EQ(window.Report(), nullptr);
}

TEST(FormWindow, EachSideGoingAwayTellsDestroyNotifyOnceAndLeavesTheOtherSound) {
    int destroyed = 0;
    {
        EnginePtr<TppCancelDialog> form(new TppCancelDialog(nullptr));
        form->DestroyNotify = [&](EngineObject*) { ++destroyed; };
        QPointer<TppCancelDialogWindow> window = form->FormWindow();
        form.reset();
        EXPECT_TRUE(window.isNull());
    }
    EXPECT_EQ(destroyed, 1);
    // A window closed for good (a form freed on close) leaves an engine form that shows nothing more.
    destroyed = 0;
    {
        EnginePtr<TppCancelDialog> form(new TppCancelDialog(nullptr));
        form->DestroyNotify = [&](EngineObject*) { ++destroyed; };
        delete form->FormWindow();
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(form->FormWindow(), nullptr);
        form->Show();
        EXPECT_EQ(form->ShowModal(), 0);
        form->SetStatusText(QStringLiteral("Printing page 1"));
    }
    EXPECT_EQ(destroyed, 1);
}
