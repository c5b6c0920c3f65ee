// The program's preview window for banded reports over a list report: zoom buttons and the percentage edit, the
// Close button while pages are made, the keys that page across page ends, the page drawn on opening, and its texts
// at both test fonts.
#include "controls/edit/WwComboButton.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/MaskEdit.h"
#include "reportengine/support/PreviewWindowFixture.h"
#include "reportengine/viewer/ppViewr.h"
#include "reports/RBPrintPreview.h"
#include "reports/RvPreview.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"

#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {

class RBPrintPreviewTest : public PreviewWindowFixture<TRBPrintPreviewWindow> {
protected:
    QScrollBar& Vertical() const { return *Viewer().ScrollBox().verticalScrollBar(); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(window->mskPreviewPage, key, modifiers);
    }
};

TEST_F(RBPrintPreviewTest, ZoomStepsKeepTheZoomButtonsAndEnterPutsThemUp) {
    Open();
    ASSERT_TRUE(window->spbPreviewWhole->Down());
    const int whole = Viewer().GetCalculatedZoom();
    QTest::mouseClick(window->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(Viewer().GetCalculatedZoom(), whole + 10);
    EXPECT_EQ(Viewer().ZoomSetting(), zsPercentage);
    EXPECT_TRUE(window->spbPreviewWhole->Down());
    EXPECT_EQ(window->mskPreviewPercentage->Text().trimmed(), QString::number(whole + 10));
    for (int i = 0; i < 10; ++i) window->SpeedButton2->Click();
    EXPECT_EQ(Viewer().GetCalculatedZoom(), 25);

    window->mskPreviewPercentage->SetText(QStringLiteral("75"));
    QTest::keyClick(window->mskPreviewPercentage, Qt::Key_Return);
    EXPECT_EQ(Viewer().GetCalculatedZoom(), 75);
    for (TwwComboButton* b : {window->spbPreviewWhole, window->spbPreviewWidth, window->spbPreview100Percent})
        EXPECT_FALSE(b->Down()) << b->Name().toStdString();

    QTest::mouseClick(window->spbPreviewWidth, Qt::LeftButton);
    EXPECT_EQ(Viewer().ZoomSetting(), zsPageWidth);
    EXPECT_TRUE(window->spbPreviewWidth->Down());
    EXPECT_EQ(window->mskPreviewPercentage->Text().trimmed(), QString::number(Viewer().GetCalculatedZoom()));
}

TEST_F(RBPrintPreviewTest, CloseCancelsWhilePagesAreMadeAndClosesAfterwards) {
    int cancelNotified = 0;
    window->CancelNotify = [&](QObject*) { ++cancelNotified; };
    QString captionWhileMaking;
    int rowsAfterCancel = -1;
    detail_->BeforePrint = [&](reportengine::EngineObject*) {
        if (rowsAfterCancel >= 0) ++rowsAfterCancel;
        if (pipeline_->RecordIndex() != 10) return;
        captionWhileMaking = window->spbPreviewClose->Caption();
        window->spbPreviewClose->Click();
        rowsAfterCancel = 0;
    };
    Open();
    EXPECT_EQ(captionWhileMaking, QStringLiteral("Cancel"));
    EXPECT_EQ(cancelNotified, 1);
    EXPECT_EQ(rowsAfterCancel, 0);
    FinishDeletes();
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window->spbPreviewClose->Caption(), QStringLiteral("Close"));
    EXPECT_TRUE(window->mskPreviewPage->Enabled());

    detail_->BeforePrint = nullptr;
    window->spbPreviewClose->Click();
    FinishDeletes();
    EXPECT_TRUE(window.isNull());
}

TEST_F(RBPrintPreviewTest, EscClosesThePreview) {
    Open();
    FinishDeletes();
    ASSERT_FALSE(window.isNull());
    Key(Qt::Key_Escape);
    FinishDeletes();
    EXPECT_TRUE(window.isNull());
}

// Closed while its pages are made or after, by Esc, its close box or its Close button, many times over: the window
// frees itself once the page making has returned, never under it.
TEST_F(RBPrintPreviewTest, ClosedWhilePagesAreMadeOrAfterTheWindowGoesEachTime) {
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        if (!window) {
            window = new TRBPrintPreviewWindow();
            window->Show();
        }
        const auto close = [this, round] {
            switch (round / 2 % 3) {
                case 0: Key(Qt::Key_Escape); break;
                case 1: window->close(); break;
                default: window->spbPreviewClose->Click(); break;
            }
        };
        const bool during = round % 2 == 0;
        detail_->BeforePrint = [&](reportengine::EngineObject*) {
            if (during && pipeline_->RecordIndex() == 10) close();
        };
        // The pages are made from an entry of the window's own, as a click on it makes them.
        bool aliveAfterMaking = false;
        QTimer::singleShot(0, window, [&] {
            ui::Dispatch(window, [&] {
                Open();
                aliveAfterMaking = !window.isNull();
            });
        });
        while (!aliveAfterMaking && window) QCoreApplication::processEvents();
        detail_->BeforePrint = nullptr;
        EXPECT_TRUE(aliveAfterMaking) << "freed under its own page making";
        if (!during) close();
        FinishDeletes();
        // Closed during the page making, the close cancelled the pages; the Close button closes then.
        EXPECT_TRUE(during || window.isNull());
        if (window) window->Close();
        FinishDeletes();
        EXPECT_TRUE(window.isNull());
    }
}

TEST_F(RBPrintPreviewTest, KeysScrollWithinAPageAndTurnPagesAtItsEnds) {
    Open();
    window->spbPreview100PercentClick();
    ASSERT_GT(Vertical().maximum(), 0);
    EXPECT_EQ(window->StatusBar->SimpleText(), Viewer().GetStatus());
    Key(Qt::Key_PageDown);
    EXPECT_EQ(Vertical().value(), std::min(Vertical().maximum(), Viewer().ScrollBox().height()));
    Key(Qt::Key_End);
    EXPECT_EQ(Vertical().value(), Vertical().maximum());
    EXPECT_EQ(Viewer().GetAbsolutePageNo(), 1);
    // At the bottom the next key turns the page and shows its top.
    Key(Qt::Key_Down);
    EXPECT_EQ(Viewer().GetAbsolutePageNo(), 2);
    EXPECT_EQ(window->mskPreviewPage->Text().trimmed(), QStringLiteral("2"));
    EXPECT_EQ(Vertical().value(), 0);
    // Going back continues at the end of the page before.
    Key(Qt::Key_Up);
    EXPECT_EQ(Viewer().GetAbsolutePageNo(), 1);
    EXPECT_EQ(Vertical().value(), Vertical().maximum());
    Key(Qt::Key_Home);
    EXPECT_EQ(Vertical().value(), 0);
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Viewer().GetAbsolutePageNo(), 4);
    Key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(Viewer().GetAbsolutePageNo(), 3);
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(Viewer().GetAbsolutePageNo(), 1);

    // A page typed into the edit is shown; an empty edit is a conversion error the preview survives.
    window->mskPreviewPage->SetText(QStringLiteral("3"));
    QTest::keyClick(window->mskPreviewPage, Qt::Key_Return);
    EXPECT_EQ(Viewer().GetAbsolutePageNo(), 3);
    window->mskPreviewPage->SetText(QString());
    QTest::keyClick(window->mskPreviewPage, Qt::Key_Return);
    EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{"'' is not a valid integer value."});
    EXPECT_EQ(Viewer().GetAbsolutePageNo(), 3);
}

// Previews through the producer in the registered window, carrying the settings as the report layouts do.
class RBPreviewSettingsTest : public RBPrintPreviewTest {
protected:
    void SetUp() override {
        RBPrintPreviewTest::SetUp();
        delete window.data();
        report_->OnPreviewFormCreate = [this](reportengine::EngineObject*) {
            ApplyPreviewSettings(settings, *report_);
        };
        report_->OnPreviewFormClose = [this](reportengine::EngineObject*) { StorePreviewSettings(settings, *report_); };
        settings.Width = 620;
        // Shown without a modal loop, the preview has its first page when Print returns.
        report_->SetModalPreview(false);
        settings.Height = 460;
    }
    TRBPrintPreviewWindow* Shown() const {
        auto* previewer = dynamic_cast<TRBPrintPreview*>(report_->PreviewForm());
        return previewer ? previewer->FormWindow() : nullptr;
    }
    // One preview of the report; the action runs in the shown window, which then closes.
    void Preview(const std::function<void(TRBPrintPreviewWindow&)>& action) {
        report_->Print();
        TRBPrintPreviewWindow* shown = Shown();
        ASSERT_NE(shown, nullptr);
        action(*shown);
        shown->Close();
        FinishDeletes();
        EXPECT_EQ(report_->PreviewForm(), nullptr);
    }

    RBPrintPreviewRegistration registration;
    TRvPreview settings;
};

TEST_F(RBPreviewSettingsTest, AZoomStepKeepsTheKindOfZoomAndATypedPercentageIsStored) {
    int whole = 0;
    Preview([&](TRBPrintPreviewWindow& w) {
        EXPECT_EQ(w.Height(), 460);
        EXPECT_EQ(w.Width(), 620);
        whole = w.Viewer().GetCalculatedZoom();
        QTest::mouseClick(w.SpeedButton1, Qt::LeftButton);
    });
    EXPECT_EQ(settings.LastZoom, pzWholePage);
    EXPECT_EQ(settings.ZoomFactor, whole + 10);

    Preview([&](TRBPrintPreviewWindow& w) {
        EXPECT_TRUE(w.spbPreviewWhole->Down());
        EXPECT_EQ(w.Viewer().GetCalculatedZoom(), whole);
        w.mskPreviewPercentage->SetText(QStringLiteral("60"));
        QTest::keyClick(w.mskPreviewPercentage, Qt::Key_Return);
    });
    EXPECT_EQ(settings.LastZoom, pzPercent);
    EXPECT_EQ(settings.ZoomFactor, 60);

    // The next preview opens at that percentage.
    Preview([&](TRBPrintPreviewWindow& w) {
        EXPECT_EQ(w.Viewer().ZoomSetting(), zsPercentage);
        EXPECT_EQ(w.Viewer().GetCalculatedZoom(), 60);
        EXPECT_FALSE(w.spbPreviewWhole->Down());
    });
}

// Opening the preview draws the page's image once: page 1, in the shown window. The empty page before it is not
// drawn into an image, neither while the window is hidden and sized nor once it shows.
TEST_F(RBPreviewSettingsTest, OpeningThePreviewDrawsOnlyTheFirstPageOnScreen) {
    QList<QPair<int, bool>> drawn;
    int hiddenLayouts = 0;
    reportengine::EnginePtr<TppCommunicator> listener(new TppCommunicator(nullptr));
    listener->EventMask().set(reportengine::kEventBeforePageDrawn);
    report_->OnPreviewFormCreate = [&](reportengine::EngineObject*) {
        TppViewer& viewer = Shown()->Viewer();
        listener->OnEventNotify = [&drawn, &viewer](TppCommunicator*, TppCommunicator*, int, TraParamList*) {
            drawn << qMakePair(viewer.GetAbsolutePageNo(), viewer.isVisible());
        };
        viewer.ScreenDevice().AddEventListener(listener.get());
        // A page laid out is told to the window's own handler, which shows its number and zoom: none while hidden.
        viewer.OnPageChange = [&hiddenLayouts, &viewer, shown = viewer.OnPageChange](TppViewer* sender) {
            hiddenLayouts += !viewer.isVisible();
            shown(sender);
        };
        ApplyPreviewSettings(settings, *report_);
    };
    Preview([&](TRBPrintPreviewWindow& w) {
        EXPECT_EQ(drawn, (QList<QPair<int, bool>>{{1, true}}));
        EXPECT_EQ(hiddenLayouts, 0);
        EXPECT_EQ(w.mskPreviewPage->Text().trimmed(), QStringLiteral("1"));
        w.Viewer().ScreenDevice().RemoveEventListener(listener.get());
    });
}

TEST_F(RBPreviewSettingsTest, AMaximizedPreviewKeepsTheNormalSize) {
    Preview([](TRBPrintPreviewWindow& w) { w.SetWindowState(wsMaximized); });
    EXPECT_EQ(settings.WindowState, wsMaximized);
    EXPECT_EQ(settings.Height, 460);
    EXPECT_EQ(settings.Width, 620);
    Preview([](TRBPrintPreviewWindow& w) {
        EXPECT_EQ(w.WindowState(), wsMaximized);
        w.SetWindowState(wsNormal);
        w.SetWidth(600);
    });
    EXPECT_EQ(settings.WindowState, wsNormal);
    EXPECT_EQ(settings.Width, 600);
}

TEST_F(RBPreviewSettingsTest, ClosingWhilePagesAreMadeCancelsTheReport) {
    int cancels = 0;
    report_->OnCancel = [&](reportengine::EngineObject*) { ++cancels; };
    detail_->BeforePrint = [&](reportengine::EngineObject*) {
        if (pipeline_->RecordIndex() == 10) Shown()->spbPreviewClose->Click();
    };
    report_->Print();
    FinishDeletes();
    EXPECT_EQ(cancels, 1);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->spbPreviewClose->Caption(), QStringLiteral("Close"));
    detail_->BeforePrint = nullptr;
    Shown()->spbPreviewClose->Click();
    FinishDeletes();
    EXPECT_EQ(report_->PreviewForm(), nullptr);
    EXPECT_EQ(cancels, 1);
}

TEST_F(RBPreviewSettingsTest, AModalPreviewClosedWhileItsJobStartsEndsTheJobAndGoes) {
    report_->SetModalPreview(true);
    QPointer<TRBPrintPreviewWindow> clicked;
    bool printingAtClick = true;
    // The screen device lets events through while it starts its job: the Close button is clicked then.
    report_->BeforePrint = [&](reportengine::EngineObject*) {
        if (clicked) return;
        QTimer::singleShot(0, [&] {
            clicked = Shown();
            if (!clicked) return;
            printingAtClick = report_->Printing();
            clicked->spbPreviewClose->Click();
        });
    };
    int rowsAfterClose = 0;
    detail_->BeforePrint = [&](reportengine::EngineObject*) {
        if (clicked || !printingAtClick) ++rowsAfterClose;
    };
    report_->Print();
    FinishDeletes();
    ASSERT_FALSE(printingAtClick);
    EXPECT_TRUE(clicked.isNull());
    EXPECT_EQ(report_->PreviewForm(), nullptr);
    EXPECT_FALSE(report_->Printing());
    EXPECT_FALSE(report_->Producing());
    EXPECT_EQ(rowsAfterClose, 0) << "the job went on making pages for the closed preview";
    // The report prints again, in a preview of its own.
    report_->BeforePrint = nullptr;
    report_->SetModalPreview(false);
    report_->Print();
    ASSERT_NE(Shown(), nullptr);
    EXPECT_GT(Shown()->Viewer().GetAbsolutePageNo(), 0);
    Shown()->Close();
    FinishDeletes();
}

TEST_F(RBPrintPreviewTest, EveryTextIsWholeAtEachFont) {
    delete window.data();
    testing_env::AtEachTestFont([this] {
        TRBPrintPreviewWindow shown;
        shown.LanguageChanged();
        shown.Show();
        shown.SetReport(report_);
        shown.Init();
        report_->PrintToDevices();
        shown.spbPreviewWholeClick();
        EXPECT_EQ(shown.ClientWidth(), 581);
        EXPECT_EQ(shown.spbPreviewClose->Left(), 371);
        testing_env::ExpectTextsWhole(shown);
        shown.Viewer().SetReport(nullptr);
    });
}

}  // namespace
