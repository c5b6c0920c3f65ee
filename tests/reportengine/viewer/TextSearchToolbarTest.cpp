// The standard preview's "Find Text" toolbar over the engine tests' list report of 150 numbered records: finding,
// stepping, show-all, cancelling, hiding, its status texts, its texts at both test fonts, and the settings dialog.
#include "controls/edit/WwComboButton.h"
#include "platform/ini/IniFiles.h"
#include "platform/ui/Application.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Label.h"
#include "platform/ui/Menus.h"
#include "reportengine/core/ppDeviceScreen.h"
#include "reportengine/core/ppTextSearchSettings.h"
#include "reportengine/support/PreviewWindowFixture.h"
#include "reportengine/viewer/ppPreview.h"
#include "reportengine/viewer/ppPrintPreview.h"
#include "reportengine/viewer/ppTextSearchEngine.h"
#include "reportengine/viewer/ppTextSearchErrors.h"
#include "reportengine/viewer/ppTextSearchPage.h"
#include "reportengine/viewer/ppTextSearchPreview.h"
#include "reportengine/viewer/ppTextSearchRegistration.h"
#include "reportengine/viewer/ppTextSearchSettingsDialog.h"
#include "support/TextFit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <functional>
#include <utility>

using reportengine::EnginePtr;

namespace {

class TextSearchToolbarTest : public PreviewWindowFixture<TppPrintPreviewWindow> {
protected:
    void SetUp() override {
        registration = std::make_unique<TppTextSearchRegistration>();
        PreviewWindowFixture::SetUp();
        report_->TextSearchSettings()->SetVisible(true);
    }
    void TearDown() override {
        PreviewWindowFixture::TearDown();
        registration.reset();
    }
    void Size(TppPrintPreviewWindow& shown) override {
        shown.SetClientWidth(760);
        shown.SetClientHeight(560);
    }
    TppTextSearchPreview& Search() const {
        return dynamic_cast<TppTextSearchPreview&>(*window->Preview().SearchPreview());
    }
    // Types the text and presses Enter, as the user finds text.
    void Find(const QString& text) {
        Search().SearchEdit()->SetText(text);
        QTest::keyClick(Search().SearchEdit(), Qt::Key_Return);
        Settle();
    }
    static void Settle() { QCoreApplication::processEvents(); }
    QString Found() const { return window->StatusBar().PanelText(1); }
    bool Enabled(TppTextSearchAction action) const { return Search().Button(action)->isEnabled(); }
    // The text of the command whose match is highlighted on the page on display.
    QString Highlighted() const {
        const auto& highlights = Search().Engine()->Highlights();
        const TppTextSearchOccurrence* occurrence = Search().Engine()->CurrentOccurrence();
        if (highlights.empty() || !occurrence) return QString();
        return static_cast<TppDrawText*>(Viewer().GetCurrentPage().GetDrawCommand(occurrence->DrawCommandIndex))->Text;
    }

    // Runs the action once, at the search's first progress: the window answering while the search runs. The
    // listener stays on the engine until the test takes it off.
    EnginePtr<TppCommunicator> AtFirstProgress(std::function<void()> action) {
        EnginePtr<TppCommunicator> listener(new TppCommunicator(nullptr));
        listener->EventMask().set(reportengine::kEventSearchProgress);
        listener->OnEventNotify = [action, done = false](TppCommunicator*, TppCommunicator*, int,
                                                         TraParamList*) mutable {
            if (!std::exchange(done, true)) action();
        };
        Search().Engine()->AddEventListener(listener.get());
        return listener;
    }

    std::unique_ptr<TppTextSearchRegistration> registration;
};

}  // namespace

TEST_F(TextSearchToolbarTest, FindShowsTheFirstOccurrenceHighlightedAndStepsOn) {
    Open();
    ASSERT_TRUE(Search().PanelVisible());
    EXPECT_EQ(Search().SearchEdit()->Text(), QStringLiteral("<FindText>"));
    Find(QStringLiteral("13"));
    // 13, 113 and 130 to 139: the first two on page 1 unless the page is shorter.
    ASSERT_TRUE(Search().IsSearchActive());
    EXPECT_EQ(Search().CurrentOverallIndex(), 0);
    EXPECT_EQ(Viewer().GetAbsolutePageNo(), 1);
    EXPECT_EQ(Highlighted(), QStringLiteral("13"));
    EXPECT_TRUE(Found().startsWith(QStringLiteral("Found 1 of 1...more..."))) << Found().toStdString();
    EXPECT_FALSE(Enabled(saPrior));
    EXPECT_TRUE(Enabled(saNext));
    EXPECT_TRUE(Search().DoneButton()->isEnabled());
    EXPECT_EQ(Search().DoneButton()->Caption(), QStringLiteral("Done"));

    // Next at the last occurrence found searches on to the next page with one.
    Search().Button(saNext)->Click();
    Settle();
    EXPECT_EQ(Search().CurrentOverallIndex(), 1);
    EXPECT_GT(Viewer().GetAbsolutePageNo(), 1);
    EXPECT_EQ(Highlighted(), QStringLiteral("113"));
    EXPECT_TRUE(Enabled(saPrior));

    // Last searches every page; the status then knows the whole count.
    Search().Button(saLast)->Click();
    Settle();
    EXPECT_EQ(Highlighted(), QStringLiteral("139"));
    EXPECT_EQ(Found(), QStringLiteral("Found 12 of 12"));
    EXPECT_FALSE(Enabled(saNext));
    Search().Button(saPrior)->Click();
    Settle();
    EXPECT_EQ(Highlighted(), QStringLiteral("138"));

    // The same text again shows the first occurrence without searching anew.
    const int searched = Search().Engine()->HighestPageSearched();
    Search().FindButton()->click();
    Settle();
    EXPECT_EQ(Search().CurrentOverallIndex(), 0);
    EXPECT_EQ(Viewer().GetAbsolutePageNo(), 1);
    EXPECT_EQ(Search().Engine()->HighestPageSearched(), searched);
    EXPECT_EQ(Search().Engine()->GetFoundCount(), 12);

    // Done clears the search.
    Search().DoneButton()->click();
    Settle();
    EXPECT_FALSE(Search().IsSearchActive());
    EXPECT_EQ(Found(), QString());
    EXPECT_FALSE(Search().DoneButton()->isEnabled());
    EXPECT_TRUE(Search().Engine()->Highlights().empty());
}

TEST_F(TextSearchToolbarTest, OptionsComeFromTheMenuAndShowAllMarksEveryOccurrenceOfThePage) {
    Open();
    Search().MenuItem(2)->Click();  // Whole Word
    Search().MenuItem(0)->Click();  // Show All
    EXPECT_TRUE(Search().FindButton()->isEnabled());
    Find(QStringLiteral("1"));
    // The record 1 and the page numbers of header and footer.
    const int count = Search().Engine()->GetFoundCount();
    EXPECT_GE(count, 3);
    EXPECT_EQ(Found(), QStringLiteral("Found %1...more...          Show All          Whole Word").arg(count));
    EXPECT_FALSE(Enabled(saNext));
    EXPECT_FALSE(Enabled(saFirst));

    Search().MenuItem(2)->Click();
    Find(QStringLiteral("1"));
    // Every number with a 1 on the first page is marked.
    const auto& highlights = Search().Engine()->Highlights();
    const int onPage = Search().Engine()->PageList().Pages(0)->Count();
    EXPECT_GT(onPage, 5);
    EXPECT_EQ(int(highlights.size()), onPage);
    // Another page shows its own occurrences marked once it is drawn.
    window->Preview().PerformPreviewAction(paNext);
    Settle();
    EXPECT_EQ(Viewer().GetAbsolutePageNo(), 2);
    ASSERT_FALSE(Search().Engine()->Highlights().empty());
    EXPECT_EQ(Search().Engine()->Highlights().front()->Page(), &Viewer().GetCurrentPage());
    EXPECT_TRUE(Search().Settings().ShowAll());
    EXPECT_FALSE(Search().Settings().WholeWord());
    // The two starting page items hold opposite marks.
    Search().MenuItem(5)->Click();
    EXPECT_TRUE(Search().MenuItem(5)->Checked());
    EXPECT_FALSE(Search().MenuItem(4)->Checked());
}

TEST_F(TextSearchToolbarTest, StartingOnTheCurrentPageLeavesEarlierPagesOut) {
    Open();
    Viewer().GotoPage(3);
    Settle();
    Search().MenuItem(5)->Click();
    Search().MenuItem(0)->Click();
    Find(QStringLiteral("1"));
    ASSERT_GT(Search().Engine()->GetFoundCount(), 0);
    EXPECT_EQ(Search().Engine()->PageList().Pages(0)->PageNo, 3);
    EXPECT_EQ(Viewer().GetAbsolutePageNo(), 3);
    EXPECT_FALSE(Search().Engine()->Highlights().empty());
    // An earlier page is neither searched nor marked when shown.
    window->Preview().GotoPage(1);
    Settle();
    EXPECT_EQ(Viewer().GetAbsolutePageNo(), 1);
    EXPECT_TRUE(Search().Engine()->Highlights().empty());
    EXPECT_EQ(Search().Engine()->PageList().Pages(0)->PageNo, 3);
}

TEST_F(TextSearchToolbarTest, CancelDuringASearchKeepsThePageAndSaysSo) {
    Open();
    QString captionWhileBusy;
    const EnginePtr<TppCommunicator> listener = AtFirstProgress([&] {
        captionWhileBusy = Search().DoneButton()->Caption();
        Search().DoneButton()->click();
    });
    Search().SearchEdit()->SetText(QStringLiteral("14"));
    Search().FindButton()->click();
    Settle();
    EXPECT_EQ(captionWhileBusy, QStringLiteral("Cancel"));
    EXPECT_EQ(Found(), QStringLiteral("Text Search Cancelled"));
    EXPECT_EQ(Viewer().GetAbsolutePageNo(), 1);
    EXPECT_EQ(Search().DoneButton()->Caption(), QStringLiteral("Done"));
    Search().Engine()->RemoveEventListener(listener.get());
    // The next search starts afresh.
    Find(QStringLiteral("14"));
    EXPECT_TRUE(Search().IsSearchActive());
    EXPECT_EQ(Highlighted(), QStringLiteral("14"));
}

// The preview's own actions end a finished search without calling it cancelled (the status stays as a closing
// window shows it until it goes); a search still running is cancelled and says so.
TEST_F(TextSearchToolbarTest, APreviewActionAfterAFinishedSearchEndsItWithoutSayingCancelled) {
    Open();
    Find(QStringLiteral("13"));
    ASSERT_TRUE(Search().IsSearchActive());
    window->Preview().PerformPreviewAction(paCancel);
    EXPECT_FALSE(Search().IsSearchActive());
    EXPECT_EQ(Found(), QString());
    EXPECT_TRUE(Search().Engine()->Highlights().empty());

    Search().EnableToolbar(true);
    bool cancelled = false;
    const EnginePtr<TppCommunicator> listener = AtFirstProgress([&] {
        cancelled = true;
        window->Preview().PerformPreviewAction(paCancel);
    });
    Search().SearchEdit()->SetText(QStringLiteral("14"));
    Search().FindButton()->click();
    Settle();
    Search().Engine()->RemoveEventListener(listener.get());
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(Found(), QStringLiteral("Text Search Cancelled"));
}

TEST_F(TextSearchToolbarTest, HidingTheToolbarCancelsTheSearch) {
    Open();
    Find(QStringLiteral("2"));
    ASSERT_TRUE(Search().IsSearchActive());
    window->Preview().PerformPreviewAction(paTextSearch);
    EXPECT_FALSE(Search().PanelVisible());
    EXPECT_FALSE(Search().Toolbar()->isVisible());
    EXPECT_FALSE(Search().IsSearchActive());
    EXPECT_FALSE(Search().Settings().Visible());
    EXPECT_TRUE(Search().Engine()->Highlights().empty());
    window->Preview().PerformPreviewAction(paTextSearch);
    EXPECT_TRUE(Search().Toolbar()->isVisible());
}

// Closed while its search runs (the window answering between pages) or after the search, by its close box or by
// Esc, the window frees itself once the search has returned, every time, and nothing touches it after.
TEST_F(TextSearchToolbarTest, TheWindowClosedDuringOrAfterASearchGoesOnceTheSearchHasReturned) {
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        if (!window) {
            window = new TppPrintPreviewWindow();
            Size(*window);
            window->LanguageChanged();
            window->Show();
        }
        Open();
        const bool during = round % 2 == 0;
        const auto close = [this, round] {
            if (round % 4 < 2) window->close();
            else QTest::keyClick(window, Qt::Key_Escape);
        };
        bool closed = false;
        const auto closeNow = [&] {
            closed = true;
            close();
        };
        const EnginePtr<TppCommunicator> listener = during ? AtFirstProgress(closeNow) : EnginePtr<TppCommunicator>();
        Find(QStringLiteral("13"));
        if (during) {
            ASSERT_TRUE(closed);
            ASSERT_FALSE(window.isNull()) << "freed under its own search";
            Search().Engine()->RemoveEventListener(listener.get());
        } else {
            // Nobody cancelled: the search says what it found.
            EXPECT_EQ(Highlighted(), QStringLiteral("13"));
            EXPECT_TRUE(Found().startsWith(QStringLiteral("Found 1 of 1"))) << Found().toStdString();
            close();
        }
        EXPECT_TRUE(window.isNull() || !window->isVisible());
        FinishDeletes();
        EXPECT_TRUE(window.isNull());
    }
}

TEST_F(TextSearchToolbarTest, ASimplePanelStatusBarIsRefused) {
    Open();
    window->StatusBar().SetSimplePanel(true);
    try {
        Search().StatusChange();
        ADD_FAILURE() << "no error";
    } catch (const ESearchError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("TppCustomSearchPreview.StatusChange: Must have a non SimplePanel "
                                                  "status bar to support text search."));
    }
    window->StatusBar().SetSimplePanel(false);
}

TEST_F(TextSearchToolbarTest, EveryTextIsWholeAtEachFont) {
    delete window.data();
    testing_env::AtEachTestFont([this] {
        TppPrintPreviewWindow shown;
        shown.setObjectName(QStringLiteral("TextSearchPreview"));
        shown.SetClientWidth(760);
        shown.SetClientHeight(520);
        shown.LanguageChanged();
        shown.Show();
        shown.SetReport(report_);
        shown.Init();
        report_->PrintToDevices();
        auto& search = dynamic_cast<TppTextSearchPreview&>(*shown.Preview().SearchPreview());
        search.SearchEdit()->SetText(QStringLiteral("12"));
        search.FindButton()->click();
        QCoreApplication::processEvents();
        testing_env::ExpectTextsWhole(shown);
        shown.Preview().AfterPreview();
        shown.Viewer().SetReport(nullptr);
    });
}

TEST_F(TextSearchToolbarTest, TheSettingsDialogEditsTheReportsSettingsAtEachFont) {
    testing_env::AtEachTestFont([this] {
        EnginePtr<TppTextSearchSettingsDialog> shown(new TppTextSearchSettingsDialog(nullptr));
        shown->SetReport(report_);
        shown->FormWindow()->Show();
        testing_env::ExpectTextsWhole(*shown->FormWindow());
    });
    EnginePtr<TppEngineForm> form(
        dynamic_cast<TppEngineForm*>(FindFormClass(TppCustomTextSearchSettingsDialog::StaticClass())->Create(nullptr)));
    ASSERT_TRUE(form);
    auto& dialog = dynamic_cast<TppTextSearchSettingsDialog&>(*form);
    TppTextSearchSettingsWindow& shown = *dialog.FormWindow();
    EXPECT_EQ(shown.windowTitle(), QStringLiteral("Text Search Settings"));
    TppTextSearchSettings& settings = *report_->TextSearchSettings();
    settings.SetCaseSensitive(true);
    settings.SetSearchFromCurrentPage(true);
    dialog.SetReport(report_);
    EXPECT_TRUE(shown.cbxEnabled->Checked());
    EXPECT_TRUE(shown.cbxCaseSensitive->Checked());
    EXPECT_TRUE(shown.cbxShowSearchToolbar->Checked());
    EXPECT_TRUE(shown.rdbCurrentPage->Checked());
    EXPECT_EQ(shown.edtSearchString->Text(), QStringLiteral("<FindText>"));

    // Unticking Enabled disables the rest, and the toolbar cannot show while search is off.
    shown.cbxEnabled->click();
    EXPECT_FALSE(shown.cbxShowAll->isEnabled());
    EXPECT_FALSE(shown.edtSearchString->isEnabled());
    shown.edtSearchString->SetText(QStringLiteral("Total"));
    shown.rdbFirstPage->SetChecked(true);
    shown.Show();
    shown.btnOKClick();
    EXPECT_FALSE(settings.Enabled());
    EXPECT_FALSE(settings.Visible());
    EXPECT_EQ(settings.DefaultString(), QStringLiteral("Total"));
    EXPECT_FALSE(settings.SearchFromCurrentPage());

    // Cancel keeps them.
    dialog.SetReport(report_);
    shown.cbxEnabled->click();
    shown.Show();
    shown.btnCancelClick();
    EXPECT_FALSE(settings.Enabled());
}

// The dialog keeps its place and size in the engine's settings file in the program's settings folder: the first
// opening is centred at the designed size, the next one comes where and as large as the last one was left.
TEST_F(TextSearchToolbarTest, TheSettingsDialogOpensWhereItWasLeft) {
    const QString file = QDir(qEnvironmentVariable("TAVORIN_CONFIG_DIR")).filePath(QStringLiteral("RBuilder.ini"));
    ASSERT_FALSE(QFile::exists(file));
    QRect left;
    {
        EnginePtr<TppTextSearchSettingsDialog> dialog(new TppTextSearchSettingsDialog(nullptr));
        TppTextSearchSettingsWindow& shown = *dialog->FormWindow();
        const QSize designed(shown.Width(), shown.Height());
        dialog->SetReport(report_);
        shown.Show();
        EXPECT_EQ(QPoint(shown.Left(), shown.Top()), shown.GetCenteredPosition());
        EXPECT_EQ(QSize(shown.Width(), shown.Height()), designed);
        shown.SetBounds(40, 30, designed.width() + 24, designed.height() + 12);
        left = QRect(shown.Left(), shown.Top(), shown.Width(), shown.Height());
        shown.btnCancelClick();
        EXPECT_FALSE(shown.isVisible());
    }
    ASSERT_TRUE(QFile::exists(file));
    TIniFile ini(file);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("TextSearchSettingsDialog"), QStringLiteral("FormLeft"), -1), 40);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("TextSearchSettingsDialog"), QStringLiteral("FormWidth"), -1),
              left.width());

    EnginePtr<TppTextSearchSettingsDialog> again(new TppTextSearchSettingsDialog(nullptr));
    TppTextSearchSettingsWindow& shown = *again->FormWindow();
    again->SetReport(report_);
    shown.Show();
    EXPECT_EQ(QRect(shown.Left(), shown.Top(), shown.Width(), shown.Height()), left);
    shown.btnOKClick();

    // A place off the screen (another screen's) and a size below the designed one are not taken as they are.
    ini.WriteInteger(QStringLiteral("TextSearchSettingsDialog"), QStringLiteral("FormLeft"), 100000);
    ini.WriteInteger(QStringLiteral("TextSearchSettingsDialog"), QStringLiteral("FormTop"), -500);
    ini.WriteInteger(QStringLiteral("TextSearchSettingsDialog"), QStringLiteral("FormWidth"), 10);
    EnginePtr<TppTextSearchSettingsDialog> moved(new TppTextSearchSettingsDialog(nullptr));
    TppTextSearchSettingsWindow& third = *moved->FormWindow();
    const int designedWidth = third.Width();
    moved->SetReport(report_);
    EXPECT_EQ(third.Width(), designedWidth);
    EXPECT_EQ(third.Left(), Screen->Width() - third.Width());
    EXPECT_EQ(third.Top(), 0);
}

TEST_F(TextSearchToolbarTest, GoingToALaterPageSearchesThePagesBetweenFirst) {
    Open();
    Find(QStringLiteral("13"));
    ASSERT_EQ(Search().Engine()->HighestPageSearched(), 1);
    window->Preview().GotoPage(4);
    Settle();
    EXPECT_EQ(Viewer().GetAbsolutePageNo(), 4);
    EXPECT_GE(Search().Engine()->HighestPageSearched(), 3);
    EXPECT_EQ(Search().Engine()->PageList().Pages(1)->PageNo, 3);
    // The occurrence the user stood at stays the current one.
    EXPECT_EQ(Search().CurrentOverallIndex(), 0);
    EXPECT_EQ(Search().Engine()->CurrentOccurrence(),
              Search().Engine()->PageList().Pages(0)->GetDrawCommandForIndex(0));
}

TEST_F(TextSearchToolbarTest, TheHorizontalLayoutPutsEveryControlInOneRow) {
    Open();
    Search().LayoutHorizontal();
    QList<QWidget*> row{Search().SearchEdit()};
    for (const TppTextSearchAction action : {saFirst, saPrior, saNext, saLast}) row.append(Search().Button(action));
    row << Search().FindButton() << Search().DoneButton();
    EXPECT_EQ(row.first()->x(), 2);
    for (int i = 0; i < row.size(); ++i) {
        EXPECT_EQ(row[i]->y(), 2) << i;
        if (i > 0) {
            EXPECT_EQ(row[i]->x(), row[i - 1]->geometry().right() + 1 + 5) << i;
        }
    }
    EXPECT_EQ(Search().Width(), row.last()->geometry().right() + 1);
    EXPECT_EQ(Search().Toolbar()->Width(), Search().Width());
}
