// A drill-down subreport in the page viewer: clicking the drill-down component's text on the shown page opens the
// record's child lines on that page, and clicking it again closes them.
#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppDBJIT.h"
#include "reportengine/core/ppDevicePublisher.h"
#include "reportengine/core/ppDrwCmd.h"
#include "reportengine/core/ppReportChild.h"
#include "reportengine/core/ppReportComponent.h"
#include "reportengine/core/ppSubRpt.h"
#include "reportengine/support/EngineTestText.h"
#include "reportengine/viewer/ppViewr.h"

#include <gtest/gtest.h>
#include <QTest>

using reportengine::EnginePtr;

namespace {

// Each test runs once per pass setting, one pass and two pass.
class DrillDownViewerTest : public ::testing::TestWithParam<TppPassSettingType> {
protected:
    DrillDownViewerTest() {
        TppPrinterSetup* setup = report->PrinterSetup();
        // The paper size is given in the thousandths of a millimetre set just before it.
        setup->SetUnits(utMMThousandths);
        setup->SetPaperWidth(215900);
        setup->SetPaperHeight(279401);
        report->SetPassSetting(GetParam());
        // The master pipeline has three records; whatever field is asked for, the answer is the
        // 1-based record index, so No reads 1, 2, 3.
        numbers->RecordCount = 3;
        numbers->DefineField(QStringLiteral("No"), dtInteger, 0);
        numbers->OnGetFieldValue = [this](const QString&) -> QVariant { return numbers->RecordIndex() + 1; };
        report->SetDataPipeline(numbers);
        auto* detail = new TppDetailBand(form.get());
        detail->SetReport(report);
        detail->SetmmHeight(5000);
        // The number text fills the top 5000 of the 5000-high detail band and the subreport sits
        // right below it, so opened child lines print under their record.
        auto* number = AddEngineTestText(detail, QStringLiteral("Number"), 5000, [this]() -> QString {
            return QStringLiteral("Number ") + numbers->GetFieldAsString(QStringLiteral("No"));
        });
        auto* subReport = new TppSubReport(form.get());
        subReport->SetBand(detail);
        subReport->SetBounds(0, 5000, 100000, 5000);
        // The number text becomes the drill-down component, and the subreport starts closed, as
        // the test's first list shows.
        subReport->SetDrillDownComponent(number);
        // Two child records for every master record, numbered from 1 in the same way.
        items->RecordCount = 2;
        items->DefineField(QStringLiteral("No"), dtInteger, 0);
        items->OnGetFieldValue = [this](const QString&) -> QVariant { return items->RecordIndex() + 1; };
        subReport->Report()->SetDataPipeline(items);
        auto* childDetail = new TppDetailBand(form.get());
        childDetail->SetReport(subReport->Report());
        childDetail->SetmmHeight(5000);
        AddEngineTestText(childDetail, QStringLiteral("Item"), 5000, [this]() -> QString {
            return QStringLiteral("Item ") + items->GetFieldAsString(QStringLiteral("No"));
        });
        // The viewer is sized and shown, then its screen device requests pages, so the first page
        // is already rendered when a test starts.
        viewer.resize(800, 600);
        viewer.show();
        viewer.SetReport(report);
        viewer.ScreenDevice().RequestPages();
    }

    // The texts of the shown page, in page order.
    QStringList ShownTexts() {
        // Only text draw commands are listed; any other command on the page is skipped.
        QStringList texts;
        TppPage& page = viewer.ScreenDevice().Page();
        for (int i = 0; i < page.GetDrawCommandCount(); ++i)
            if (const auto* text = dynamic_cast<const TppDrawText*>(page.GetDrawCommand(i))) texts << text->Text;
        return texts;
    }
    // Clicks the centre of the draw rectangle of the first clickable text equal to wanted, taken
    // as a paint box point; when none matches the test fails and nothing is clicked.
    void ClickText(const QString& wanted) {
        TppPage& page = viewer.ScreenDevice().Page();
        for (int i = 0; i < page.GetClickableCount(); ++i) {
            const auto* text = dynamic_cast<const TppDrawText*>(page.GetClickable(i));
            if (!text || text->Text != wanted) continue;
            const QPoint inside((text->DrawRectLeft + text->DrawRectRight) / 2,
                                (text->DrawRectTop + text->DrawRectBottom) / 2);
            QTest::mouseClick(&viewer.PaintBox(), Qt::LeftButton, {}, inside);
            return;
        }
        ADD_FAILURE() << "no clickable " << wanted.toStdString();
    }

    // Members are destroyed in reverse order, so the viewer goes before the form, which owns the
    // report, both pipelines, the bands and the subreport.
    EnginePtr<TppCommunicator> form{new TppCommunicator(nullptr)};
    TppReport* report = new TppReport(form.get());
    TppJITPipeline* numbers = new TppJITPipeline(form.get());
    TppJITPipeline* items = new TppJITPipeline(form.get());
    TppViewer viewer;
};

}  // namespace

// The click on Number 2 inserts its two child lines right after it and leaves the other records as
// they were; a second click on the same text restores the first list.
TEST_P(DrillDownViewerTest, AClickOpensTheRecordsChildLinesAndASecondClickClosesThem) {
    EXPECT_EQ(ShownTexts(), QStringList({"Number 1", "Number 2", "Number 3"}));
    ClickText(QStringLiteral("Number 2"));
    EXPECT_EQ(ShownTexts(), QStringList({"Number 1", "Number 2", "Item 1", "Item 2", "Number 3"}));
    ClickText(QStringLiteral("Number 2"));
    EXPECT_EQ(ShownTexts(), QStringList({"Number 1", "Number 2", "Number 3"}));
}

// Both pass settings must give the same open and closed pages.
INSTANTIATE_TEST_SUITE_P(Passes, DrillDownViewerTest, ::testing::Values(psOnePass, psTwoPass));
