// Stretching memos side by side in one band of a generated report: every line of each prints, the band grows to
// the taller one, and both continue over the pages.
#include "reportengine/core/ppDrwCmd.h"
#include "reportengine/core/ppMemo.h"
#include "reportengine/support/EngineTestFixture.h"

namespace {

// Fixture that puts stretching memos in a band, prints the report and gathers, page by page, what
// the detail band drew at each left edge.
class BandMemos : public EngineFixture {
protected:
    // The memo is 80000 wide and 5000 high, in thousandths of a millimetre, at the band's top; its
    // lines carry its left edge so the two memos' texts can be told apart.
    TppMemo* AddMemo(TppBand* band, qint32 left, int lineCount) {
        auto* memo = new TppMemo(form_.get());
        memo->SetBand(band);
        memo->SetmmLeft(left);
        memo->SetmmTop(0);
        memo->SetmmWidth(80000);
        memo->SetmmHeight(5000);
        TStringList text;
        text.SetStrings(Numbered(left, lineCount));
        memo->SetLines(text);
        // Stretching lets the memo grow past its 5000 height; both tests count on every line
        // printing.
        memo->SetStretch(true);
        return memo;
    }
    struct Drawn {
        QStringList lines;
        qint32 bottom = 0;
    };
    // Per page, the lines drawn at a left edge and the lowest bottom of a detail draw command.
    std::vector<std::map<qint32, Drawn>> PagesByLeft() const {
        std::vector<std::map<qint32, Drawn>> pages;
        for (const auto& received : device_->Received()) {
            // Only final pages that are not from a calculation pass are kept, so each printed page
            // appears once.
            if (!received.page->Final || received.page->Calculation) continue;
            // A map is added for each kept page even when it drew no detail text, so page indexes
            // match the printed pages.
            std::map<qint32, Drawn>& page = pages.emplace_back();
            for (int i = 0; i < received.page->GetDrawCommandCount(); ++i) {
                const auto* text = dynamic_cast<const TppDrawText*>(received.page->GetDrawCommand(i));
                // Texts of other bands are ignored, and so are draw commands that are not text.
                if (!text || text->SourceBand != detail_) continue;
                // Keyed by left edge: with the quarter-inch margin of 6350, a memo at 0 draws at
                // 6350 and one at 100000 draws at 106350.
                Drawn& drawn = page[text->Left];
                // Lines are appended in draw-command order, so one left edge gathers the lines of
                // every record on the page.
                drawn.lines << text->WrappedText().ToStringList();
                drawn.bottom = std::max(drawn.bottom, text->Top + text->Height);
            }
        }
        return pages;
    }
    static QStringList Numbered(qint32 left, int count) {
        QStringList lines;
        for (int i = 1; i <= count; ++i) lines << QStringLiteral("L%1 %2").arg(left).arg(i);
        return lines;
    }
};

TEST_F(BandMemos, BothMemosPrintAllTheirLinesAndTheBandTakesTheTallerOnesHeight) {
    pipeline_ = Records(QStringLiteral("Numbers"), 2);
    report_->SetDataPipeline(pipeline_);
    detail_ = AddBand<TppDetailBand>(5000);
    // A dynamic print height lets the 5000 band grow to fit its memos.
    detail_->SetPrintHeight(phDynamic);
    AddMemo(detail_, 0, 3);
    AddMemo(detail_, 100000, 6);
    Print();
    const auto pages = PagesByLeft();
    ASSERT_EQ(pages.size(), 1u);
    const Drawn& left = pages[0].at(6350);
    const Drawn& right = pages[0].at(106350);
    // Each of the two records prints the memo again, so its three lines appear twice.
    EXPECT_EQ(left.lines.join('|').toStdString(), (Numbered(0, 3) + Numbered(0, 3)).join('|').toStdString());
    EXPECT_EQ(right.lines.join('|').toStdString(), (Numbered(100000, 6) + Numbered(100000, 6)).join('|').toStdString());
    // The second record's band starts below the first record's taller memo.
    const auto page = DrawnPages()[0];
    // Matches the right memo's draw commands by left edge and width, capturing each one's top and
    // height.
    const QRegularExpression tops(QStringLiteral("L=106350 T=(\\d+) W=80000 H=(\\d+)"));
    QList<qint32> starts;
    QList<qint32> heights;
    for (auto match = tops.globalMatch(page); match.hasNext();) {
        const auto next = match.next();
        starts << next.captured(1).toInt();
        heights << next.captured(2).toInt();
    }
    // One match for each of the two records.
    ASSERT_EQ(starts.size(), 2);
    // The second record starts where the first record's right memo ends, so the band took the
    // height of the taller memo.
    EXPECT_EQ(starts[1], starts[0] + heights[0]);
}

TEST_F(BandMemos, MemosLongerThanAPageBothContinueOnTheNextPages) {
    pipeline_ = Records(QStringLiteral("Numbers"), 1);
    report_->SetDataPipeline(pipeline_);
    detail_ = AddBand<TppDetailBand>(5000);
    detail_->SetPrintHeight(phDynamic);
    AddMemo(detail_, 0, 90);
    AddMemo(detail_, 100000, 150);
    Print();
    const auto pages = PagesByLeft();
    // 90 and 150 lines do not fit on one page, so at least three pages are expected.
    ASSERT_GE(pages.size(), 3u);
    QStringList left;
    QStringList right;
    for (const auto& page : pages) {
        // A page may lack one memo once that memo has ended, hence the check before at().
        if (page.count(6350)) left << page.at(6350).lines;
        if (page.count(106350)) right << page.at(106350).lines;
    }
    // Joining every page's lines in order shows that no line is lost or printed twice across the
    // page breaks.
    EXPECT_EQ(left.join('|').toStdString(), Numbered(0, 90).join('|').toStdString());
    EXPECT_EQ(right.join('|').toStdString(), Numbered(100000, 150).join('|').toStdString());
}

}  // namespace
