// Stretchables on the page: growing, continuing, stopping, shifting below an anchor and the property rules.
#include "reportengine/support/EngineTestFixture.h"
#include "reportengine/support/EngineTestStretchable.h"

namespace {

using reportengine::testing::DumpPage;

// One record; a dynamic detail band between the page header and footer; the body runs from 19050 to 260351.
class StretchableFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        pipeline_ = Records(QStringLiteral("Numbers"), 1);
        report_->SetDataPipeline(pipeline_);
        header_ = AddBand<TppHeaderBand>(12700);
        detail_ = AddBand<TppDetailBand>(0);
        footer_ = AddBand<TppFooterBand>(12700);
        detail_->SetPrintHeight(phDynamic);
    }
    // Prints again from scratch, with the device's record cleared.
    void Reprint() {
        device_->ClearRecord();
        report_->Reset();
        Print();
    }
    // The body bands' texts on every drawn page as "<text> @<top>+<height>", pages separated by "||".
    std::string Layout() const {
        QStringList pages;
        static const QRegularExpression pattern(
            QStringLiteral("band=(\\S+) L=\\d+ T=(\\d+) W=\\d+ H=(\\d+) text=\"([^\"]*)\""));
        for (const QString& dump : DrawnPages()) {
            QStringList lines;
            for (const QString& line : dump.split(QLatin1Char('\n'))) {
                const QRegularExpressionMatch match = pattern.match(line);
                if (match.hasMatch() && match.captured(1) != QLatin1String("Header") &&
                    match.captured(1) != QLatin1String("Footer"))
                    lines << QStringLiteral("%1 @%2+%3").arg(match.captured(4), match.captured(2), match.captured(3));
            }
            pages << lines.join(QStringLiteral(" | "));
        }
        return pages.join(QStringLiteral(" || ")).toStdString();
    }
};

TEST_F(StretchableFixture, AShifterPrintsDirectlyBelowWhereverItsAnchorEnds) {
    struct Case {
        int anchorUnits;
        std::string layout;
    };
    int anchorUnits = 0;
    auto* anchor = AddEngineTestStretchable(detail_, QStringLiteral("Anchor"), 0, 0);
    anchor->UnitCount = [&] { return anchorUnits; };
    auto* shifter = AddEngineTestStretchable(detail_, QStringLiteral("Shifter"), 20000, 2);
    shifter->SetShiftRelativeTo(anchor);
    for (const Case& c : {Case{3, "Anchor 1-3 @19050+15000 | Shifter 1-2 @34050+10000"},
                          Case{60, "Anchor 1-48 @19050+240000 || Anchor 49-60 @19050+60000 | Shifter 1-2 @79050+10000"},
                          // The anchor fills the page exactly: the shifter starts the next one.
                          Case{48, "Anchor 1-48 @19050+240000 || Shifter 1-2 @19050+10000"}}) {
        SCOPED_TRACE(c.anchorUnits);
        anchorUnits = c.anchorUnits;
        Reprint();
        EXPECT_EQ(Layout(), c.layout);
    }
}

TEST_F(StretchableFixture, AContinuationStartsAtTheStopPositionsAreaOrBelowItsOverFlowOffset) {
    struct Case {
        qint32 stopPosition, anchorOffset, shifterOffset;
        std::string layout;
    };
    auto* anchor = AddEngineTestStretchable(detail_, QStringLiteral("Anchor"), 0, 60);
    auto* shifter = AddEngineTestStretchable(detail_, QStringLiteral("Shifter"), 0, 0);
    int shifterUnits = 0;
    shifter->UnitCount = [&] { return shifterUnits; };
    shifter->SetShiftRelativeTo(anchor);
    for (const Case& c : {
             // Never below the stop position: it overflows there, page after page.
             Case{100000, 0, 0,
                  "Anchor 1-16 @19050+80000 || Anchor 17-32 @19050+80000 || Anchor 33-48 @19050+80000 || "
                  "Anchor 49-60 @19050+60000"},
             Case{0, 5000, 0, "Anchor 1-48 @19050+240000 || Anchor 49-60 @24050+60000"},
             // A shifter continues directly below its anchor, whatever its own offset.
             Case{0, 0, 5000, "Anchor 1-48 @19050+240000 || Anchor 49-60 @19050+60000"},
         }) {
        SCOPED_TRACE(c.layout);
        anchor->SetmmStopPosition(c.stopPosition);
        anchor->SetmmOverFlowOffset(c.anchorOffset);
        shifter->SetmmOverFlowOffset(c.shifterOffset);
        Reprint();
        EXPECT_EQ(Layout(), c.layout);
    }
    anchor->UnitCount = [] { return 40; };
    shifterUnits = 20;
    Reprint();
    EXPECT_EQ(Layout(), "Anchor 1-40 @19050+200000 | Shifter 1-8 @219050+40000 || Shifter 9-20 @19050+60000");
}

TEST_F(StretchableFixture, ContentTallerThanAnyPageIsPlacedClippedAndTheRunEnds) {
    AddEngineTestStretchable(detail_, QStringLiteral("Tall"), 0, 2, 300000);
    report_->SetPageLimit(10);
    Print();
    EXPECT_EQ(Layout(), "Tall 1-1 @19050+241301 || Tall 2-2 @19050+241301");
}

TEST_F(StretchableFixture, AComponentShiftingWithItsBandMovesDownByTheLowestStretchablesGrowth) {
    AddEngineTestStretchable(detail_, QStringLiteral("Lines"), 0, 4);
    // Fixed in height: it shows its one unit within its design height.
    AddEngineTestStretchable(detail_, QStringLiteral("Below"), 10000, 1)->SetShiftWithParent(true);
    Print();
    // The stretchable, 5000 high by design, grew by 15000.
    EXPECT_EQ(Layout(), "Lines 1-4 @19050+20000 | Below 1-1 @44050+5000");
}

TEST_F(StretchableFixture, AKeptTogetherComponentMovesWholeToTheNextPageOnce) {
    // 40 records leave room for 8 units below them.
    pipeline_->RecordCount = 40;
    detail_->SetPrintHeight(phStatic);
    detail_->SetmmHeight(5000);
    auto* summary = AddBand<TppSummaryBand>(0);
    auto* notes = AddEngineTestStretchable(summary, QStringLiteral("Notes"), 0, 0);
    int units = 0;
    notes->UnitCount = [&] { return units; };
    notes->SetKeepTogether(true);
    struct Case {
        bool keepTogether;
        int units;
        std::string last;
    };
    for (const Case& c : {Case{true, 20, "Notes 1-20 @19050+100000"}, Case{false, 20, "Notes 9-20 @19050+60000"},
                          // Longer than a page: split after moving once.
                          Case{true, 60, "Notes 49-60 @19050+60000"}}) {
        SCOPED_TRACE(c.units);
        notes->SetKeepTogether(c.keepTogether);
        units = c.units;
        Reprint();
        const std::string layout = Layout();
        EXPECT_EQ(layout.substr(layout.rfind("|| ") + 3), c.last);
    }
}

TEST_F(StretchableFixture, StretchAndShiftRelativeToKeepTheirRules) {
    auto* band = AddBand<TppSummaryBand>(20000);
    auto* anchor = AddEngineTestStretchable(band, QStringLiteral("Anchor"), 0, 1);
    // Stretching needs a band that grows.
    EXPECT_EQ(band->PrintHeight(), phDynamic);
    auto* first = AddEngineTestStretchable(band, QStringLiteral("First"), 0, 1);
    auto* second = AddEngineTestStretchable(band, QStringLiteral("Second"), 0, 1);
    first->SetShiftRelativeTo(anchor);
    second->SetShiftRelativeTo(first);
    anchor->SetStretch(false);
    EXPECT_TRUE(anchor->Stretch());
    EXPECT_EQ(anchor->ShifterCount(), 1);
    for (auto [shifter, target] : {std::pair{anchor, second}, std::pair{first, first}})
        EXPECT_THROW(shifter->SetShiftRelativeTo(target), EInvalidPropertyError);
    EXPECT_EQ(anchor->ShiftRelativeTo(), nullptr);
    // Shifting with the parent replaces the anchor.
    second->SetShiftWithParent(true);
    EXPECT_EQ(second->ShiftRelativeTo(), nullptr);
    EXPECT_EQ(first->ShifterCount(), 0);
    second->SetBand(detail_);
    first->SetBand(detail_);
    // An anchor that left the band is dropped when read.
    first->SetBand(band);
    EXPECT_EQ(first->ShiftRelativeTo(), anchor);
    first->SetBand(detail_);
    EXPECT_EQ(first->ShiftRelativeTo(), nullptr);
    EXPECT_EQ(anchor->ShifterCount(), 0);
}
}  // namespace
