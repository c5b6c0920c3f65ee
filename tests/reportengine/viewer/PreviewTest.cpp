// The engine's standard preview window over a banded list report: keys, the Close/Cancel button while pages are
// generated, the zoom edit, the outline panel by the report's properties, the two-glyph arrows and its texts.
#include "OutlinedReport.h"
#include "controls/edit/WwComboButton.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/ModalRunner.h"
#include "reportengine/core/ppAutoSearchField.h"
#include "reportengine/core/ppOutlineReportSettings.h"
#include "reportengine/dialogs/ppAutoSearchDialog.h"
#include "reportengine/dialogs/ppAutoSearchPanels.h"
#include "reportengine/dialogs/ppDialogForms.h"
#include "reportengine/support/PreviewWindowFixture.h"
#include "reportengine/viewer/ppOutlineViewer.h"
#include "reportengine/viewer/ppPreview.h"
#include "reportengine/viewer/ppPreviewIcons.h"
#include "reportengine/viewer/ppPrintPreview.h"
#include "reportengine/viewer/ppViewr.h"
#include "support/TextFit.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using reportengine::EnginePtr;

namespace {

// Fixture over the print preview window with a fixed 640×420 client area, so the scroll and zoom
// checks below see the same layout each run. If the window's preview is not a TppPreview, the
// dynamic_cast to a reference throws std::bad_cast.
class PreviewTest : public PreviewWindowFixture<TppPrintPreviewWindow> {
protected:
    void Size(TppPrintPreviewWindow& shown) override {
        shown.SetClientWidth(640);
        shown.SetClientHeight(420);
    }
    TppPreview& Preview() const { return dynamic_cast<TppPreview&>(window->Preview()); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        // Every key a test presses goes to the preview's hidden edit; the page and scroll changes
        // the tests check follow from these clicks.
        QTest::keyClick(&Preview().HiddenEdit(), key, modifiers);
    }
};

// The fixture's report runs to four pages, so Ctrl+End lands on page 4 and Ctrl+Home returns to
// page 1. Prior is disabled on page 1, and Next is disabled on page 4.
TEST_F(PreviewTest, KeysTurnPagesScrollAndEscCloses) {
    Open();
    EXPECT_EQ(Viewer().GetAbsolutePageNo(), 1);
    EXPECT_FALSE(Preview().Button(paPrior).Enabled());
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Viewer().GetAbsolutePageNo(), 4);
    EXPECT_EQ(Preview().PageEdit().Text().trimmed(), QStringLiteral("4"));
    EXPECT_FALSE(Preview().Button(paNext).Enabled());
    EXPECT_TRUE(Preview().Button(paFirst).Enabled());
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(Viewer().GetAbsolutePageNo(), 1);

    Preview().PerformPreviewAction(pa100Percent);
    QScrollBar* bar = Viewer().ScrollBox().verticalScrollBar();
    // At 100% the page must be taller than the scroll box; without that the key checks would pass
    // with no scrolling room at all.
    ASSERT_GT(bar->maximum(), Viewer().ScrollBox().height());
    Key(Qt::Key_Down);
    // One Down press moves by a whole box height, not by a line, and Up from there returns to 0.
    EXPECT_EQ(bar->value(), Viewer().ScrollBox().height());
    Key(Qt::Key_Up);
    EXPECT_EQ(bar->value(), 0);

    Key(Qt::Key_Escape);
    // The closed window is only gone once the pending deletions run, which is why the QPointer is
    // checked after FinishDeletes.
    FinishDeletes();
    EXPECT_TRUE(window.isNull());
}

// While pages are made, the Close button reads Cancel and stops generation. The hook clicks it
// while record 10 is printing. Afterwards the same button reads Close and closes the window.
TEST_F(PreviewTest, TheCloseButtonCancelsWhilePagesAreMadeAndClosesAfterwards) {
    TButton& button = Preview().CancelButton();
    QString captionWhileMaking;
    int rowsAfterCancel = -1;
    // rowsAfterCancel starts at -1 and begins counting only when it is set to 0 at the click, so
    // any detail made after the cancel would leave a positive count.
    detail_->BeforePrint = [&](reportengine::EngineObject*) {
        if (rowsAfterCancel >= 0) ++rowsAfterCancel;
        if (pipeline_->RecordIndex() != 10) return;
        captionWhileMaking = button.Caption();
        button.Click();
        rowsAfterCancel = 0;
    };
    Open();
    EXPECT_EQ(captionWhileMaking, QStringLiteral("Cancel"));
    // Record 10 was the last one the page got.
    EXPECT_EQ(rowsAfterCancel, 0);
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(button.Caption(), QStringLiteral("Close"));

    // The hook is removed so the closing click can't set off another cancel.
    detail_->BeforePrint = nullptr;
    button.Click();
    FinishDeletes();
    EXPECT_TRUE(window.isNull());
}

// Each case types into the edit and presses Return. "300" is cut to 250, "60" is kept, and an
// empty edit gives 100. The zoom setting, the calculated zoom and the edit's text must all agree.
TEST_F(PreviewTest, AZoomTypedAboveTheLimitShowsTheCalculatedZoom) {
    Open();
    TMaskEdit& edit = Preview().ZoomEdit();
    const struct {
        const char* typed;
        int zoom;
    } cases[] = {{"300", 250}, {"60", 60}, {"", 100}};
    for (const auto& c : cases) {
        // Clearing the edit and putting the caret at 0 makes the typed digits replace the last
        // case's value rather than add to it.
        edit.SetText(QString());
        edit.SetSelStart(0);
        QTest::keyClicks(&edit, QString::fromLatin1(c.typed));
        QTest::keyClick(&edit, Qt::Key_Return);
        EXPECT_EQ(Viewer().ZoomPercentage(), c.zoom) << c.typed;
        EXPECT_EQ(Viewer().GetCalculatedZoom(), c.zoom) << c.typed;
        EXPECT_EQ(edit.Text().trimmed(), QString::number(c.zoom)) << c.typed;
    }
    // A zoom button takes the setting back and is shown down.
    Preview().Button(paWholePage).Click();
    EXPECT_EQ(Viewer().ZoomSetting(), zsWholePage);
    EXPECT_TRUE(Preview().Button(paWholePage).Down());
    EXPECT_EQ(edit.Text().trimmed(), QString::number(Viewer().GetCalculatedZoom()));
}

// OutlinedReport publishes neither outline property, which the asserts confirm. So the preview
// disallows the outline even though each page still gets outline entries. The left panel stays
// hidden and the toolbar takes the full client width.
TEST(PreviewOutline, AReportWithoutOutlinePropertiesShowsNoOutline) {
    EnginePtr<viewer_testing::OutlinedReport> report(new viewer_testing::OutlinedReport());
    ASSERT_EQ(report->ClassType().FindProperty(QStringLiteral("OutlineSettings")), nullptr);
    ASSERT_EQ(report->ClassType().FindProperty(QStringLiteral("OutlineExists")), nullptr);
    TppPrintPreviewWindow window;
    window.Show();
    window.SetReport(report.get());
    window.Init();
    // Pages are asked for directly from the screen device, because this report is not printed
    // through the engine.
    window.Viewer().ScreenDevice().RequestPages();
    auto& preview = dynamic_cast<TppPreview&>(window.Preview());
    EXPECT_FALSE(preview.OutlineAllowed()) << "its pages carry an outline all the same";
    EXPECT_FALSE(preview.GetOutlineVisible());
    EXPECT_FALSE(preview.LeftPanel().Visible());
    EXPECT_EQ(preview.Toolbar().Width(), window.ClientWidth());
    window.Viewer().SetReport(nullptr);
}

// The fixture's report outline has a top node "Main" with one child per page. Once Ctrl+End has
// made all four pages, it has exactly four children. Each Open after a change to the settings
// re-reads them: Visible off hides the outline, and Enabled off disallows it.
TEST_F(PreviewTest, TheReportsOwnOutlineShowsBesideItsPagesUnlessSwitchedOff) {
    Open();
    ASSERT_TRUE(Preview().GetOutlineVisible());
    TppOutlineViewer& tree = Preview().OutlineViewer();
    ASSERT_GE(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), QStringLiteral("Main"));
    Key(Qt::Key_End, Qt::ControlModifier);
    ASSERT_EQ(tree.topLevelItemCount(), 1) << "no more entries to come once the last page is done";
    QStringList pages;
    for (int i = 0; i < tree.topLevelItem(0)->childCount(); ++i) pages << tree.topLevelItem(0)->child(i)->text(0);
    EXPECT_EQ(pages, QStringList({"Page 1", "Page 2", "Page 3", "Page 4"}));

    // Visible is switched off first, so the second Open checks only visibility, while the outline
    // may still be allowed.
    report_->OutlineSettings()->SetVisible(false);
    Open();
    EXPECT_FALSE(Preview().GetOutlineVisible());
    report_->OutlineSettings()->SetEnabled(false);
    Open();
    EXPECT_FALSE(Preview().OutlineAllowed());
}

// An outlined report that publishes its outline settings, as the engine's reports do.
class PublishedOutlineReport : public viewer_testing::OutlinedReport {
    REPORTENGINE_CLASS(PublishedOutlineReport)
};

// cls is a function-local static whose parent class is CannedReport's class. The lambda also
// initializes a static, so the OutlineSettings property is registered once however often
// StaticClass is called. The getter returns the report's settings object.
const reportengine::EngineClass& PublishedOutlineReport::StaticClass() {
    static reportengine::EngineClass cls(QStringLiteral("PublishedOutlineReport"),
                                         &viewer_testing::CannedReport::StaticClass());
    static const bool made = [] {
        reportengine::ClassBuilder<PublishedOutlineReport>(cls).Property(
            QStringLiteral("OutlineSettings"),
            [](const PublishedOutlineReport& report) { return report.settings.get(); });
        return true;
    }();
    (void)made;
    return cls;
}

// The outline shows only when its settings are both enabled and visible. For example, enabled with
// visible off, or visible with enabled off, both leave the left panel hidden. Each case uses a new
// report and a new window.
TEST(PreviewOutline, TheOutlineShowsWhenTheReportsSettingsAllowIt) {
    const struct {
        bool enabled, visible, shown;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        EnginePtr<PublishedOutlineReport> report(new PublishedOutlineReport());
        report->settings->SetEnabled(c.enabled);
        report->settings->SetVisible(c.visible);
        TppPrintPreviewWindow window;
        window.Show();
        window.SetReport(report.get());
        window.Init();
        window.Viewer().ScreenDevice().RequestPages();
        auto& preview = dynamic_cast<TppPreview&>(window.Preview());
        EXPECT_EQ(preview.OutlineAllowed(), c.shown) << c.enabled << c.visible;
        EXPECT_EQ(preview.GetOutlineVisible(), c.shown) << c.enabled << c.visible;
        EXPECT_EQ(preview.LeftPanel().Visible(), c.shown) << c.enabled << c.visible;
        if (c.shown) {
            EXPECT_EQ(preview.OutlineViewer().topLevelItem(0)->text(0), QStringLiteral("Main"));
        }
        window.Viewer().SetReport(nullptr);
    }
}

// The status bar has two panels. The first is 275 wide and mirrors the viewer's status, which is
// "Page 1" on opening.
TEST_F(PreviewTest, TheStatusBarShowsTheViewersStatusInItsFirstPanel) {
    Open();
    ASSERT_EQ(window->StatusBar().PanelCount(), 2);
    EXPECT_EQ(window->StatusBar().PanelWidth(0), 275);
    EXPECT_EQ(window->StatusBar().PanelText(0), Viewer().GetStatus());
    EXPECT_EQ(Viewer().GetStatus(), QStringLiteral("Page 1"));
}

TEST_F(PreviewTest, TheProducerPreviewsInTheRegisteredWindowUntilItCloses) {
    // The fixture's window is deleted, so the report's own Print has to open its registered
    // preview form.
    delete window.data();
    int closed = 0;
    report_->OnPreviewFormClose = [&](reportengine::EngineObject*) { ++closed; };
    // Shown without a modal loop, the preview has its first page when Print returns.
    report_->SetModalPreview(false);
    report_->Print();
    auto* previewer = dynamic_cast<TppPrintPreview*>(report_->PreviewForm());
    ASSERT_NE(previewer, nullptr);
    TppPrintPreviewWindow& shown = *previewer->FormWindow();
    EXPECT_EQ(shown.Caption(), QStringLiteral("Print Preview"));
    EXPECT_EQ(shown.Viewer().GetAbsolutePageNo(), 1);
    auto& preview = dynamic_cast<TppPreview&>(shown.Preview());
    QTest::keyClick(&preview.HiddenEdit(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(shown.Viewer().GetAbsolutePageNo(), 4);
    // Esc closes the form. After the deletions run, the close event has fired once, the report no
    // longer holds a preview form and it has stopped producing.
    QTest::keyClick(&preview.HiddenEdit(), Qt::Key_Escape);
    FinishDeletes();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(report_->PreviewForm(), nullptr);
    EXPECT_FALSE(report_->Producing());
}

TEST_F(PreviewTest, AModalPreviewClosedWhileItsJobStartsEndsTheJobAndGoes) {
    delete window.data();
    int closed = 0;
    report_->OnPreviewFormClose = [&](reportengine::EngineObject*) { ++closed; };
    QPointer<TppPrintPreviewWindow> clicked;
    bool printingAtClick = true;
    // The screen device lets events through while it starts its job: Esc comes then.
    report_->BeforePrint = [&](reportengine::EngineObject*) {
        if (clicked) return;
        QTimer::singleShot(0, [&] {
            auto* previewer = dynamic_cast<TppPrintPreview*>(report_->PreviewForm());
            clicked = previewer ? previewer->FormWindow() : nullptr;
            if (!clicked) return;
            printingAtClick = report_->Printing();
            QTest::keyClick(&dynamic_cast<TppPreview&>(clicked->Preview()).HiddenEdit(), Qt::Key_Escape);
        });
    };
    report_->SetModalPreview(true);
    report_->Print();
    FinishDeletes();
    // Esc must arrive before the job is printing; this is the case the test name describes.
    ASSERT_FALSE(printingAtClick);
    EXPECT_TRUE(clicked.isNull());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(report_->PreviewForm(), nullptr);
    EXPECT_FALSE(report_->Printing());
    EXPECT_FALSE(report_->Producing());
}

TEST_F(PreviewTest, TheReportsPreviewSettingsReachTheViewerBeforeThePagesShow) {
    delete window.data();
    const struct {
        TppZoomSettingType setting;
        int percentage;
        TppPreviewAction down;
    } cases[] = {{zsPercentage, 150, paWholePage}, {zsPageWidth, 100, paPageWidth}, {zs100Percent, 100, pa100Percent}};
    // The report's preview settings go in before Print. The viewer must already carry them when
    // the form appears: 150% for zsPercentage, or the matching button shown down for the other
    // settings.
    for (const auto& c : cases) {
        report_->PreviewFormSettings()->SetZoomPercentage(c.percentage);
        report_->PreviewFormSettings()->SetZoomSetting(c.setting);
        report_->SetModalPreview(false);
        report_->Print();
        auto* previewer = dynamic_cast<TppPrintPreview*>(report_->PreviewForm());
        ASSERT_NE(previewer, nullptr);
        TppPrintPreviewWindow& shown = *previewer->FormWindow();
        EXPECT_EQ(shown.Viewer().ZoomSetting(), c.setting);
        auto& preview = dynamic_cast<TppPreview&>(shown.Preview());
        if (c.setting == zsPercentage) {
            EXPECT_EQ(shown.Viewer().ZoomPercentage(), 150);
            EXPECT_EQ(shown.Viewer().GetCalculatedZoom(), 150);
        } else {
            EXPECT_TRUE(preview.Button(c.down).Down()) << c.setting;
        }
        EXPECT_EQ(preview.ZoomEdit().Text().trimmed(), QString::number(shown.Viewer().GetCalculatedZoom()));
        // The form is closed and its deletion run before the next case, so PreviewForm is null
        // again and the next Print makes a new form.
        shown.Close();
        FinishDeletes();
        ASSERT_EQ(report_->PreviewForm(), nullptr);
    }
}

TEST_F(PreviewTest, TheSearchButtonAsksForTheValuesAgainAndRemakesThePagesOnOk) {
    delete window.data();
    reportengine::EngineDialogFormsRegistration dialogs;
    // The scripted runner answers the modal search dialog by its name: OnShown runs a script
    // against it, and Answer returns a fixed modal result.
    ui::ScopedScriptedRunner runner;
    report_->ShowAutoSearchDialog = true;
    // The criterion is No greater than 1. OnGetAutoSearchValues records its expression each time
    // values are asked for, so the list shows how many dialogs ended with OK.
    TppAutoSearchField* criterion = report_->CreateAutoSearchCriteria("Numbers", "No", soGreaterThan, "1", false);
    QStringList values;
    report_->OnGetAutoSearchValues = [&](reportengine::EngineObject*) { values << criterion->SearchExpression(); };
    // enter captures a pointer to a string literal; that stays valid, because literals have static
    // storage. The script types the value into the first panel's edit and clicks OK.
    const auto enter = [](const char* value) {
        return std::function<void(TppAutoSearchDialogWindow&)>([value](TppAutoSearchDialogWindow& dialog) {
            dynamic_cast<TppSimpleSearchPanel&>(*dialog.Notebook()->Panels().at(0)).Edit().SetText(value);
            dialog.btnOK->Click();
        });
    };
    runner->OnShown<TppAutoSearchDialogWindow>(QStringLiteral("ppAutoSearchDialog"), enter("5"));
    report_->SetModalPreview(false);
    report_->Print();
    EXPECT_EQ(values, QStringList{"5"});
    auto* previewer = dynamic_cast<TppPrintPreview*>(report_->PreviewForm());
    ASSERT_NE(previewer, nullptr);
    TppPrintPreviewWindow& shown = *previewer->FormWindow();
    auto& preview = dynamic_cast<TppPreview&>(shown.Preview());
    ASSERT_TRUE(preview.Button(paAutoSearch).Visible());
    shown.Viewer().LastPage();
    ASSERT_EQ(shown.Viewer().GetAbsolutePageNo(), 4);

    // A cancelled dialog records no value and leaves the viewer on page 4. An OK with "7" records
    // it and remakes the pages from page 1.
    runner->Answer(QStringLiteral("ppAutoSearchDialog"), mrCancel);
    preview.Button(paAutoSearch).Click();
    EXPECT_EQ(shown.Viewer().GetAbsolutePageNo(), 4) << "cancelled: the pages stay";
    EXPECT_EQ(values.size(), 1);

    runner->OnShown<TppAutoSearchDialogWindow>(QStringLiteral("ppAutoSearchDialog"), enter("7"));
    preview.Button(paAutoSearch).Click();
    EXPECT_EQ(values, QStringList({"5", "7"}));
    EXPECT_EQ(shown.Viewer().GetAbsolutePageNo(), 1) << "the pages are made afresh";
    // Every scripted answer must have been used by a dialog.
    EXPECT_EQ(runner->UnansweredCount(), 0);
    shown.Close();
    FinishDeletes();
}

// Each arrow glyph is 32×16: the normal arrow on the left and its disabled copy 16 pixels to the
// right. A pixel is black on the left exactly when the pixel 16 to its right is grey 0x80. The
// glyph needs more than 20 black pixels, so a blank glyph can't pass.
TEST(PreviewIcons, TheDisabledArrowIsTheGreyCopySixteenPixelsRight) {
    const auto check = [](const TBitmap& glyph, const char* name) {
        ASSERT_EQ(glyph.Width(), 32) << name;
        ASSERT_EQ(glyph.Height(), 16) << name;
        const QImage image = glyph.Image();
        int black = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool isBlack = image.pixelColor(x, y) == QColor(Qt::black);
                black += isBlack;
                EXPECT_EQ(image.pixelColor(x + 16, y) == QColor(0x80, 0x80, 0x80), isBlack) << name << x << "," << y;
            }
        EXPECT_GT(black, 20) << name;
    };
    check(PreviewGlyph<TppFirstIcon>(), "first");
    check(PreviewGlyph<TppPriorIcon>(), "prior");
    check(PreviewGlyph<TppNextIcon>(), "next");
    check(PreviewGlyph<TppLastIcon>(), "last");
    // The triangle of the prior arrow: tip at (4, 7) and (4, 8), base from (9, 2) to (9, 13).
    const QImage prior = PreviewGlyph<TppPriorIcon>().Image();
    // (4, 6) just above the tip and (10, 7) just past the base must not be black, which pins the
    // triangle to those edges.
    EXPECT_EQ(prior.pixelColor(4, 7), QColor(Qt::black));
    EXPECT_NE(prior.pixelColor(4, 6), QColor(Qt::black));
    EXPECT_EQ(prior.pixelColor(9, 2), QColor(Qt::black));
    EXPECT_EQ(prior.pixelColor(9, 13), QColor(Qt::black));
    EXPECT_NE(prior.pixelColor(10, 7), QColor(Qt::black));
}

TEST_F(PreviewTest, EveryTextIsWholeAtEachFont) {
    delete window.data();
    // At each test font, a fresh 700×520 window shows the report. LanguageChanged runs before Show
    // so the texts are set when they are measured. The report is then detached from the viewer
    // before the window leaves scope.
    testing_env::AtEachTestFont([this] {
        TppPrintPreviewWindow shown;
        shown.SetClientWidth(700);
        shown.SetClientHeight(520);
        shown.LanguageChanged();
        shown.Show();
        shown.SetReport(report_);
        shown.Init();
        report_->PrintToDevices();
        testing_env::ExpectTextsWhole(shown);
        shown.Preview().AfterPreview();
        shown.Viewer().SetReport(nullptr);
    });
}

}  // namespace
