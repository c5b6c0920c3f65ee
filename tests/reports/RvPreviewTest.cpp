// The preview settings in the registry, and the program's preview window put in place of the print engine's,
// scripted through the modal runner: size and state given and taken back, zoom codes, page turning by keys and
// buttons, closing keys, printing the pages shown, and its texts at both test fonts.
#include "platform/print/BaseReport.h"
#include "platform/print/QtPrintDriver.h"
#include "platform/print/RvPrinterDevice.h"
#include "platform/printcatalog/FakePrinterCatalog.h"
#include "platform/ui/Application.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/ScrollBox.h"
#include "reports/RvPreview.h"
#include "reports/RvPreviewForm.h"
#include "support/PdfReadBack.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The registry path that the settings tests and the window tests write to and read from under the
// current user.
const QString kPreviewKey = QStringLiteral("Software\\Tavorin\\Test\\Preview");

// Each test here gets a fake printer catalogue that writes into a temporary folder, a Qt print
// driver, a printer device and a scripted modal runner. The engine's preview is routed through the
// settings object, so the program's preview form is shown in its place.
class RvPreviewTest : public ::testing::Test {
protected:
    RvPreviewTest() {
        catalog->SetOutputFolder(folder.path());
        // The engine asks the settings for its preview window here, so the settings pass their
        // size, state and zoom to the form and take them back when it closes.
        system.OverridePreview = [this](TRvSystem& run, TOverrideMode mode, std::unique_ptr<QWidget>& form) {
            settings.OverridePreview(run, mode, form);
        };
        // Each page prints its own name and asks for another only while it is below page 3. Pages
        // 1 and 2 return true and page 3 returns false, so a run records exactly three pages.
        system.OnPrintPage = [](TBaseReport& report) {
            report.PrintXY(1, 1, QStringLiteral("Sheet%1").arg(report.CurrentPage()));
            return report.CurrentPage() < 3;
        };
        // A fixed size lets the window tests compare the form against 640 by 420 whatever the
        // screen is.
        settings.Width = 640;
        settings.Height = 420;
    }

    // Each call queues one action for the runner to play once a form with this name is shown
    // modally; PendingCount tells whether queued actions were used up.
    void OnShown(std::function<void(TRvPreviewForm&)> action) {
        runner->OnShown<TRvPreviewForm>(QStringLiteral("RvPreviewForm"), std::move(action));
    }

    // Focus moves to the scroll box before the key is sent, so the preview's page and scroll keys
    // get the event and the zoom field does not.
    static void Key(TRvPreviewForm& form, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        form.ScrollBox1->SetFocus();
        QTest::keyClick(form.ScrollBox1, key, modifiers);
    }
    static void Char(TRvPreviewForm& form, char c) {
        form.ScrollBox1->SetFocus();
        QTest::keyClick(form.ScrollBox1, c);
    }
    // Top is the vertical scroll position and Bottom is its maximum. Top equal to Bottom means the
    // page is shown from its bottom, and a Bottom of zero would mean the whole page fits without
    // scrolling.
    static int Top(TRvPreviewForm& form) { return form.ScrollBox1->verticalScrollBar()->value(); }
    static int Bottom(TRvPreviewForm& form) { return form.ScrollBox1->verticalScrollBar()->maximum(); }

    // Members are destroyed in reverse order, so the system and the settings go before the runner
    // and the services they were built over.
    QTemporaryDir folder;
    rtl::ScopedService<prn::PrinterCatalog, prn::FakePrinterCatalog> catalog{
        prn::PrinterCatalogSlot(), std::make_shared<prn::FakePrinterCatalog>()};
    rtl::ScopedService<prn::PrintDriver> driver{prn::PrintDriverSlot(), std::make_shared<prn::QtPrintDriver>()};
    rtl::ScopedService<prn::RvPrinterDevice> device{prn::RvPrinterSlot(), std::make_shared<prn::RvPrinterDevice>()};
    ui::ScopedScriptedRunner runner;
    TRvPreview settings;
    TRvSystem system;
};

}  // namespace

// With no values stored, each of the six fields reads its default. After a save, each one reads
// back as written.
TEST(RvPreviewSettings, MissingValuesReadAsDefaultsAndAllSixAreWritten) {
    TRvPreview settings;
    settings.LoadFromRegistry(HKEY_CURRENT_USER, kPreviewKey);
    EXPECT_EQ(settings.LastZoom, 1);
    EXPECT_EQ(settings.ZoomFactor, 0);
    EXPECT_EQ(settings.WindowState, wsNormal);
    // The default size is two thirds of the work area, capped at 1024 by 768. A work area 1920
    // wide gives 1280, which is capped to 1024; one 1200 wide gives 800.
    EXPECT_EQ(settings.Width, std::min(1024, int(Screen->WorkAreaRect().Width() * 2.0 / 3.0)));
    EXPECT_EQ(settings.Height, std::min(768, int(Screen->WorkAreaRect().Height() * 2.0 / 3.0)));
    EXPECT_FALSE(settings.PrintCollate);

    settings.LastZoom = 4;
    settings.ZoomFactor = 62.5;
    settings.WindowState = wsMaximized;
    settings.Width = 900;
    settings.Height = 700;
    settings.PrintCollate = true;
    settings.SaveToRegistry(HKEY_CURRENT_USER, kPreviewKey);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(kPreviewKey));
    // The zoom is kept as eight binary bytes, the size of a double, so a fractional value such as
    // 62.5 comes back exactly.
    EXPECT_EQ(reg.GetDataType("PreviewZoomFactor"), rdBinary);
    EXPECT_EQ(reg.GetDataSize("PreviewZoomFactor"), 8);
    // A maximized window is stored as the integer 2.
    EXPECT_EQ(reg.ReadInteger("PreviewState"), 2);
    TRvPreview back;
    back.LoadFromRegistry(HKEY_CURRENT_USER, kPreviewKey);
    EXPECT_EQ(back.LastZoom, 4);
    EXPECT_EQ(back.ZoomFactor, 62.5);
    EXPECT_EQ(back.WindowState, wsMaximized);
    EXPECT_EQ(back.Width, 900);
    EXPECT_EQ(back.Height, 700);
    EXPECT_TRUE(back.PrintCollate);
}

// Only a stored 2 reads as maximized; 1, 0 and 7 all read as normal. A width below one and a
// height stored as text both fall back to their defaults.
TEST(RvPreviewSettings, StatesSizesBelowOneAndValuesOfAnotherTypeReadAsTheirDefaults) {
    const struct {
        int state;
        TWindowState read;
    } states[] = {{1, wsNormal}, {2, wsMaximized}, {0, wsNormal}, {7, wsNormal}};
    for (const auto& s : states) {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kPreviewKey, true));
        reg.WriteInteger("PreviewState", s.state);
        reg.WriteInteger("PreviewWidth", 0);
        reg.WriteString("PreviewHeight", "tall");
        TRvPreview settings;
        settings.LoadFromRegistry(HKEY_CURRENT_USER, kPreviewKey);
        EXPECT_EQ(settings.WindowState, s.read) << s.state;
        // The defaults come from a freshly made object, so the check holds on any screen size.
        EXPECT_EQ(settings.Width, TRvPreview().Width);
        EXPECT_EQ(settings.Height, TRvPreview().Height);
    }
}

// Zoom code 4 means the stored percentage is used as it is, so the form opens at 75.
TEST_F(RvPreviewTest, TheWindowTakesTheSettingsAndGivesThemBackKeepingTheNormalSizeWhenMaximized) {
    settings.LastZoom = 4;
    settings.ZoomFactor = 75;
    OnShown([](TRvPreviewForm& form) {
        EXPECT_TRUE(form.Modal());
        EXPECT_EQ(form.Caption(), "Report Preview");
        EXPECT_EQ(form.Width(), 640);
        EXPECT_EQ(form.Height(), 420);
        EXPECT_EQ(form.RenderPreview().ZoomFactor(), 75);
        EXPECT_EQ(form.mskPreviewPercentage->Text().trimmed(), "75");
        EXPECT_EQ(form.lblPageNo->Text().trimmed(), "1");
        // Whole page sets code 1 and the page-fit factor, Width sets code 2, and 100% sets code 4
        // with a factor of 100.
        QTest::mouseClick(form.spbPreviewWhole, Qt::LeftButton);
        EXPECT_EQ(form.LastZoom, 1);
        EXPECT_DOUBLE_EQ(form.RenderPreview().ZoomFactor(), form.RenderPreview().ZoomPageFactor());
        QTest::mouseClick(form.spbPreviewWidth, Qt::LeftButton);
        EXPECT_EQ(form.LastZoom, 2);
        QTest::mouseClick(form.spbPreview100Percent, Qt::LeftButton);
        EXPECT_EQ(form.LastZoom, 4);
        EXPECT_EQ(form.ZoomFactor, 100);
        // One zoom-in step from 100 gives 110 here, and the percentage field follows it.
        QTest::mouseClick(form.spbZoomIn, Qt::LeftButton);
        EXPECT_EQ(form.ZoomFactor, 110);
        EXPECT_EQ(form.mskPreviewPercentage->Text().trimmed(), "110");
        // The window is maximized before it closes, yet the settings keep the 640 by 420 normal
        // size along with the maximized state.
        form.SetWindowState(wsMaximized);
        QTest::mouseClick(form.spbPreviewClose, Qt::LeftButton);
    });
    // The report runs, and the preview is shown through the runner, which plays the queued action;
    // the call returns once the form has closed.
    system.Execute();
    EXPECT_EQ(runner->Runs(), std::vector<QString>{"RvPreviewForm"});
    EXPECT_EQ(settings.WindowState, wsMaximized);
    EXPECT_EQ(settings.Width, 640);
    EXPECT_EQ(settings.Height, 420);
    EXPECT_EQ(settings.LastZoom, 4);
    EXPECT_EQ(settings.ZoomFactor, 110);
}

// Code 2 opens the page at the page-width factor.
TEST_F(RvPreviewTest, ATypedZoomIsTakenOnEnterAndZeroKeepsTheZoomAsAPercentage) {
    settings.LastZoom = 2;
    OnShown([](TRvPreviewForm& form) {
        const double width = form.RenderPreview().ZoomPageWidthFactor();
        EXPECT_DOUBLE_EQ(form.RenderPreview().ZoomFactor(), width);
        form.mskPreviewPercentage->SetFocus();
        // A typed 0 leaves the zoom where it was but switches the code to 4, keeping the
        // page-width factor as a fixed percentage. A later run then reopens at that percentage
        // instead of fitting the width again.
        form.mskPreviewPercentage->SetText(QStringLiteral("0"));
        QTest::keyClick(form.mskPreviewPercentage, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(form.RenderPreview().ZoomFactor(), width);
        EXPECT_EQ(form.LastZoom, 4);
        EXPECT_DOUBLE_EQ(form.ZoomFactor, width);
        form.mskPreviewPercentage->SetText(QStringLiteral("150"));
        QTest::keyClick(form.mskPreviewPercentage, Qt::Key_Return);
        EXPECT_EQ(form.RenderPreview().ZoomFactor(), 150);
        EXPECT_EQ(form.ZoomFactor, 150);
        form.Close();
    });
    system.Execute();
    EXPECT_EQ(settings.LastZoom, 4);
    EXPECT_EQ(settings.ZoomFactor, 150);
}

// The checks below need a page taller than the window at 100%, otherwise every scroll position
// would be zero.
TEST_F(RvPreviewTest, KeysTurnPagesAcrossTheirEndsAndCloseTheWindow) {
    settings.LastZoom = 4;
    settings.ZoomFactor = 100;
    OnShown([](TRvPreviewForm& form) {
        ASSERT_GT(Bottom(form), 0) << "a page taller than the window";
        // 'e' goes to the last page, page 3, and shows it from its top.
        Char(form, 'e');
        EXPECT_EQ(form.RenderPreview().CurrentPage(), 3);
        EXPECT_EQ(form.lblPageNo->Text().trimmed(), "3");
        EXPECT_EQ(Top(form), 0);
        // PageUp at the top of page 3 turns back to page 2 and shows it scrolled to its bottom.
        Key(form, Qt::Key_PageUp);
        EXPECT_EQ(form.RenderPreview().CurrentPage(), 2);
        EXPECT_EQ(Top(form), Bottom(form)) << "page 2 from its bottom";
        Key(form, Qt::Key_Home);
        EXPECT_EQ(Top(form), 0);
        // One Down press scrolls by 8 here.
        Key(form, Qt::Key_Down);
        EXPECT_EQ(Top(form), 8);
        // At the bottom of a page, Down turns to the next page instead of scrolling.
        Key(form, Qt::Key_End);
        Key(form, Qt::Key_Down);
        EXPECT_EQ(form.RenderPreview().CurrentPage(), 3) << "the next page from its top";
        EXPECT_EQ(Top(form), 0);
        // 'p' goes back a page and 'n' goes forward one. The second 'n' lands on the last page and
        // stays there.
        Char(form, 'p');
        EXPECT_EQ(form.RenderPreview().CurrentPage(), 2);
        Char(form, 'n');
        Char(form, 'n');
        EXPECT_EQ(form.RenderPreview().CurrentPage(), 3) << "no page after the last";
        // With Shift held, PageDown neither scrolls nor turns the page.
        Key(form, Qt::Key_PageDown, Qt::ShiftModifier);
        EXPECT_EQ(Top(form), 0) << "Shift leaves the page keys alone";
        QTest::mouseClick(form.spbPreviewFirst, Qt::LeftButton);
        EXPECT_EQ(form.RenderPreview().CurrentPage(), 1);
        // Prior on the first page leaves it on page 1.
        QTest::mouseClick(form.spbPreviewPrior, Qt::LeftButton);
        EXPECT_EQ(form.RenderPreview().CurrentPage(), 1);
        QTest::mouseClick(form.spbPreviewLast, Qt::LeftButton);
        EXPECT_EQ(form.RenderPreview().CurrentPage(), 3);
        // 'x' here and Escape in the second run both close the form with mrCancel.
        Char(form, 'x');
        EXPECT_EQ(form.ModalResult(), mrCancel);
    });
    system.Execute();
    OnShown([](TRvPreviewForm& form) {
        Key(form, Qt::Key_Escape);
        EXPECT_EQ(form.ModalResult(), mrCancel);
    });
    // A second run with its own queued action; a pending count of zero shows that both actions
    // were played.
    system.Execute();
    EXPECT_EQ(runner->PendingCount(), 0);
}

// With the options cleared, the preview is shown without the runner. Execute still waits until the
// window is hidden, and the window has been freed by the time it returns.
TEST_F(RvPreviewTest, APreviewThatIsNotModalIsWaitedForUntilItCloses) {
    system.SystemOptions = {};
    QPointer<QWidget> shown;
    system.OnPreviewShow = [&shown](TRvRenderPreview& preview) {
        shown = preview.ScrollBox()->window();
        // The window is the timer's context, so the timer is dropped if the window is destroyed
        // before it fires.
        QTimer::singleShot(300, shown.data(), &QWidget::hide);
    };
    system.Execute();
    EXPECT_TRUE(runner->Runs().empty()) << "not run modally";
    EXPECT_TRUE(shown.isNull()) << "freed once it was closed";
}

// Printing from the preview writes the recorded pages into a single PDF in the catalogue's output
// folder: three pages, the last of which reads Sheet3.
TEST_F(RvPreviewTest, ThePrintButtonPrintsTheRecordedPages) {
    OnShown([](TRvPreviewForm& form) {
        QTest::mouseClick(form.spbPreviewPrint, Qt::LeftButton);
        form.Close();
    });
    system.Execute();
    const QStringList files = QDir(folder.path()).entryList({"*.pdf"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QString pdf = QDir(folder.path()).filePath(files.first());
    EXPECT_EQ(testing_env::ReadPdfInfo(pdf).pages, 3);
    EXPECT_EQ(testing_env::PdfPageText(pdf, 3).trimmed(), "Sheet3");
}

TEST_F(RvPreviewTest, EveryTextIsWholeAtEachFont) {
    // A page such as the query tool prints: labels in their tabs, rows, a rule and the page footer.
    system.OnPrintHeader = [](TBaseReport& report) {
        report.SetFont("Arial", 12);
        report.SetBold(true);
        report.ClearTabs();
        // The three columns start at 0.5, 2.75 and 5.0, each 2 wide.
        for (int column = 0; column < 3; ++column) report.SetTab(0.5 + 2.25 * column, pjLeft, 2);
        report.SetTopOfPage();
        for (const char* label : {"Resource", "Client", "Starts"}) report.PrintTab(QString::fromLatin1(label));
        report.NewLine();
        report.SetBold(false);
    };
    system.OnPrintPage = [](TBaseReport& report) {
        report.SetFont("Arial", 10);
        for (int row = 1; row <= 30; ++row) {
            // row % 4 + 1 cycles through rooms 1 to 4, and 8 + row % 9 gives hours from 8 to 16.
            report.PrintTab(QStringLiteral("Room %1").arg(row % 4 + 1));
            report.PrintTab(QStringLiteral("Client %1").arg(row));
            report.PrintTab(QStringLiteral("%1:00").arg(8 + row % 9));
            report.NewLine();
        }
        // Returning false makes this a single-page report.
        return false;
    };
    system.OnPrintFooter = [](TBaseReport& report) {
        report.SetFont("Arial", 10);
        // The rule is drawn two line heights above the section's bottom edge, in the space where
        // the footer is printed.
        report.MoveTo(report.SectionLeft(), report.SectionBottom() - 2 * report.LineHeight());
        report.LineTo(report.SectionRight(), report.SectionBottom() - 2 * report.LineHeight());
        report.PrintFooter(QStringLiteral("Page %1 of %2").arg(report.CurrentPage()).arg(TBaseReport::TotalPagesText()),
                           pjLeft);
    };
    // The report is run once straight to the printer, and the file this produces is removed. A
    // form built afterwards from the same system is then previewed.
    system.DefaultDest = rdPrinter;
    system.SystemSetups = {};
    system.Execute();
    QDir(folder.path()).removeRecursively();
    // At each test font, a new form is shown at whole-page zoom and every text on it must fit its
    // control.
    testing_env::AtEachTestFont([this] {
        TRvPreviewForm form(system);
        form.StartPreview();
        form.Show();
        form.spbPreviewWholeClick();
        testing_env::ExpectTextsWhole(form);
        form.Hide();
    });
}
