// A picture of the page viewer with the outline beside it, showing a page of texts, a memo, shapes and lines
// (saved with TAVORIN_UI_SHOTS=<folder>).
#include "OutlinedReport.h"
#include "reportengine/core/ppDevicePublisher.h"
#include "reportengine/viewer/ppOutlineViewer.h"
#include "reportengine/viewer/ppViewr.h"
#include "support/TextFit.h"

#include <gtest/gtest.h>
#include <QHBoxLayout>

using reportengine::EnginePtr;

namespace {

// Units per inch for the commands' positions and sizes. The viewer tests show 25400 of these units
// as 96 screen pixels at 96 pixels per inch.
constexpr int kInch = 25400;

// Converts inch measures to engine units with int(), which truncates, so a width of 6.5 inches
// becomes 165100 and a left of 1 inch becomes 25400. The whole rectangle is set before SetPage
// puts the command on the page.
template <class Command>
Command* PlaceOnPage(TppPage& page, double left, double top, double width, double height) {
    auto* command = new Command(nullptr);
    command->Left = int(left * kInch);
    command->Top = int(top * kInch);
    command->Width = int(width * kInch);
    command->Height = int(height * kInch);
    command->SetPage(&page);
    return command;
}

// A booking list's page below the canned page number: a title, a ruled header, rows of texts, a memo with tab stops and
// a framed total.
void FixturePage(TppPage& page) {
    auto* title = PlaceOnPage<TppDrawText>(page, 1, 0.6, 6.5, 0.4);
    title->Text = QStringLiteral("Bookings of the week");
    title->Font.Size = 18;
    title->Font.Style = reportengine::fontstyle::fsBold;
    title->Transparent = true;
    auto* rule = PlaceOnPage<TppDrawLine>(page, 1, 1.5, 6.5, 0.1);
    rule->Weight = 1.5f;
    rule->LineStyle = lsDouble;
    // The loop bound of 5 matches the five names. Rows step down by 0.3 inch from 1.7, so the last
    // row starts at 2.9 and ends at 3.15, above the memo at 3.4.
    const char* rows[] = {"Meeting room 1", "Projector", "Van", "Meeting room 2", "Laptop 3"};
    for (int i = 0; i < 5; ++i) {
        auto* row = PlaceOnPage<TppDrawText>(page, 1, 1.7 + 0.3 * i, 3, 0.25);
        row->Text = QString::fromLatin1(rows[i]);
        row->Transparent = true;
        auto* time = PlaceOnPage<TppDrawText>(page, 4.5, 1.7 + 0.3 * i, 3, 0.25);
        // Row i shows hours 8 + i and 10 + i, so the first row reads 8:00 - 10:30 and the last
        // reads 12:00 - 14:30.
        time->Text = QStringLiteral("%1:00 - %2:30").arg(8 + i).arg(10 + i);
        time->SetTextAlignment(taRightJustified);
        time->Transparent = true;
    }
    auto* memo = PlaceOnPage<TppDrawText>(page, 1, 3.4, 6.5, 1.0);
    memo->IsMemo = memo->WordWrap = true;
    // The memo is the only text on this page that is not made transparent, so this light fill
    // shows behind its lines.
    memo->Color = 0xF0F0F0;
    for (const char* line : {"Room\tSeats\tFloor", "Meeting room 1\t12\t2", "Meeting room 2\t8\t3"})
        memo->WrappedText().Add(QString::fromLatin1(line));
    // Tab stops are given as texts in engine units: 2 and 3 inches become "50800" and "76200".
    memo->TabStopPositions().Add(QString::number(2 * kInch));
    memo->TabStopPositions().Add(QString::number(3 * kInch));
    auto* frame = PlaceOnPage<TppDrawShape>(page, 5, 4.7, 2.5, 0.5);
    frame->ShapeType = stRoundRect;
    // Corners are rounded by an eighth of an inch, 3175 units, on both axes.
    frame->XCornerRound = frame->YCornerRound = kInch / 8;
    frame->Brush.Color = 0xFFF0E0;
    // The total sits 0.1 inch inside the frame's left and top and is 0.2 inch narrower, so it
    // stays within the rounded box.
    auto* total = PlaceOnPage<TppDrawText>(page, 5.1, 4.8, 2.3, 0.3);
    total->Text = QStringLiteral("Total: 5 bookings");
    total->Transparent = true;
    total->SetTextAlignment(taCentered);
}

}  // namespace

TEST(ViewerPicture, APageInTheViewerWithItsOutlineBeside) {
    EnginePtr<viewer_testing::OutlinedReport> report(new viewer_testing::OutlinedReport());
    // One pass over four pages, each filled by FixturePage. Caching keeps the pages already made
    // for the later jumps.
    report->twoPass = false;
    report->pageCount = 4;
    report->decorate = FixturePage;
    report->Publisher()->SetCachePages(true);
    QWidget window;
    window.setObjectName(QStringLiteral("page-viewer"));
    auto* layout = new QHBoxLayout(&window);
    auto* tree = new TppOutlineViewer(&window);
    auto* viewer = new TppViewer(&window);
    // The outline keeps 160 pixels, and the viewer, added with stretch 1, takes the rest of the
    // 760-pixel width.
    tree->setFixedWidth(160);
    layout->addWidget(tree);
    layout->addWidget(viewer, 1);
    window.resize(760, 560);
    window.show();
    // The outline is tied to the viewer and is synced to every page the viewer moves to, so the
    // picture shows both at the same page.
    tree->SetViewer(viewer);
    viewer->OnPageChange = [tree](TppViewer* sender) { tree->SyncToPage(sender->GetCurrentPage()); };
    viewer->SetReport(report.get());
    // RequestPages starts generation and shows page 1. LastPage then reaches page 4, so all four
    // pages exist before the jump back to page 2.
    viewer->ScreenDevice().RequestPages();
    viewer->LastPage();
    viewer->GotoPage(2);
    EXPECT_EQ(viewer->GetAbsolutePageNo(), 2);
    // The outline's first top-level entry holds one child per page, four here.
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 4);
    testing_env::SaveShotWhenAsked(window);
    // Detaches the report from the viewer while both still exist. The window is declared after the
    // report, so it is destroyed first at the end of the test.
    viewer->SetReport(nullptr);
}
