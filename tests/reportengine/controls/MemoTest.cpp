// Memos: stretching over pages and continuing at the next character, keeping together once, the cut of a fixed
// memo, leading and tab stops in the report's unit, and DB memos with OnGetMemo and suppressed repeats.
#include "ControlsFixture.h"
#include "platform/rtl/Streams.h"
#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/ppCache.h"
#include "reportengine/core/ppMemo.h"
#include "reportengine/core/ppPage.h"
#include "reportengine/core/ppPlainText.h"
#include "reportengine/core/ppRTTI.h"
#include "reportengine/support/PageDump.h"
#include "support/ScopedLocale.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <limits>

using reportengine::EnginePtr;

namespace {

// The band starts at kBandTop on the first page and at kPageTop on every continued page (see
// NextPage), and text must end above kPageBottom. The first page therefore has kPageBottom -
// kBandTop of room and each later page kPageBottom - kPageTop.
constexpr qint32 kPageTop = 6350;
constexpr qint32 kPageBottom = 273050;
constexpr qint32 kBandTop = 50000;

QStringList NumberedLines(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i) lines << QStringLiteral("Line %1").arg(i);
    return lines;
}

// Each test gets a report in printing mode with one dynamic band whose generation fields are set
// by hand, so a memo can be printed page by page without running the whole report.
class Memos : public ::testing::Test {
protected:
    void SetUp() override {
        band->SetReport(report.get());
        // A dynamic print height together with generation.Dynamic lets a stretching memo grow past
        // its design height; the static test switches both off.
        band->SetPrintHeight(phDynamic);
        band->generation.OriginLeft = 6350;
        band->generation.OriginTop = kBandTop;
        band->generation.PageBottom = kPageBottom;
        band->generation.Dynamic = true;
        report->printing = true;
    }

    // Makes a stretching memo at the band's top left, 100000 wide and 10000 tall; a static band
    // cuts the text to the 10000 design height.
    TppMemo* MakeMemo(const QStringList& lines) {
        auto* memo = new TppMemo(report.get());
        memo->SetBand(band);
        memo->SetBounds(0, 0, 100000, 10000);
        TStringList text;
        text.SetStrings(lines);
        memo->SetLines(text);
        memo->SetStretch(true);
        return memo;
    }

    // One page: the band places the memo and the page gets its draw command.
    QString PrintPage(TppCustomMemo& memo) {
        // Called for every page, yet the memo's character position and overflow survive it, as the
        // multi-page tests show; that state carries the text from page to page.
        memo.InitGeneration();
        memo.SetDrawComponent(true);
        memo.Print();
        // A fresh page on each call, so the dump holds only this call's draw command.
        EnginePtr<TppPage> page{new TppPage(nullptr)};
        memo.Generate(page.get());
        return reportengine::testing::DumpPage(*page);
    }

    // The next page: the band continues at the top of the page.
    void NextPage() {
        // Only the band's fields move; the memo keeps its position, so the next PrintPage
        // continues where the last one stopped.
        band->generation.OriginTop = kPageTop;
        band->generation.CurrentPosition = kPageTop;
        band->generation.HasContent = false;
    }

    static int LineHeight(const TppCustomMemo& memo) {
        int height = 0;
        // The height of one line comes from the out parameter; with an available height of 0 the
        // returned count is not used.
        TppPlainText::CalcLinesThatFit(memo.Font()->ToDrawFont(), memo.mmLeading(), 0, nullptr, height);
        return height;
    }

    // The expected dump of a page with one text command, where the height is lines times the line
    // height: 3 lines of height h at kBandTop give T=50000 H=3h.
    static QString TextDump(qint32 top, const QStringList& lines, int lineHeight) {
        QStringList quoted;
        for (const QString& line : lines) quoted << QLatin1Char('"') + line + QLatin1Char('"');
        return QStringLiteral(
                   "page 0 no 0/0 final 0 first 0 last 0\nText band=ControlsBand L=6350 T=%1 W=100000 "
                   "H=%2 lines=[%3] font=\"Arial\"/10/-/$000000 align=taLeftJustified color=$FFFFFF\n")
            .arg(top)
            .arg(int(lines.size()) * lineHeight)
            .arg(quoted.join(QLatin1Char(',')));
    }

    EnginePtr<ControlsReport> report{new ControlsReport(nullptr)};
    ControlsBand* band = new ControlsBand(report.get());
};

TEST_F(Memos, AStretchingMemoFillsThePageAndContinuesAtTheNextCharacter) {
    const QStringList all = NumberedLines(300);
    TppMemo* memo = MakeMemo(all);
    const int lineHeight = LineHeight(*memo);
    // Counts only whole lines: with line height h, page one holds (273050 - 50000) / h lines and
    // later pages (273050 - 6350) / h.
    const int first = (kPageBottom - kBandTop) / lineHeight;
    const int second = (kPageBottom - kPageTop) / lineHeight;

    EXPECT_EQ(PrintPage(*memo), TextDump(kBandTop, all.mid(0, first), lineHeight));
    EXPECT_TRUE(memo->OverFlow());
    EXPECT_FALSE(memo->GenerationComplete());
    // Space counts only the whole lines printed, not the unused rest of the page.
    EXPECT_EQ(memo->SpaceUsed(), first * lineHeight);
    // Just past the line break that ended the last printed line.
    EXPECT_EQ(memo->CharacterPosition(), (all.mid(0, first).join("\r\n") + "\r\n").size());

    NextPage();
    EXPECT_EQ(PrintPage(*memo), TextDump(kPageTop, all.mid(first, second), lineHeight));

    QStringList printed = all.mid(0, first + second);
    // The first two pages were already checked, so the loop gathers pages three onward; the limit
    // of 10 stops the loop if OverFlow never clears.
    for (int page = 3; memo->OverFlow() && page < 10; ++page) {
        PrintPage(*memo);
        printed << memo->PrintLines().ToStringList();
    }
    EXPECT_EQ(printed, all);
    EXPECT_TRUE(memo->GenerationComplete());
    // Once the text is done, the continuation position goes back to 0.
    EXPECT_EQ(memo->CharacterPosition(), 0);
}

TEST_F(Memos, APageGeneratedAgainFromItsRecordContinuesAtTheSameCharacter) {
    TppMemo* memo = MakeMemo(NumberedLines(300));
    auto* cache = new TppCacheManager(report.get());
    // The cache manager records the memo's generation state by page; SavePage(1) after page one
    // stores the state that page two starts from.
    cache->SetCacheables({memo});
    PrintPage(*memo);
    cache->SavePage(1);
    NextPage();
    const QString second = PrintPage(*memo);
    // A third page moves the memo on, so restoring page 1's record must bring it back and the next
    // page must equal the second.
    PrintPage(*memo);
    cache->RestorePage(1);
    EXPECT_TRUE(memo->OverFlow());
    EXPECT_EQ(PrintPage(*memo), second);
}

TEST_F(Memos, KeepTogetherMovesTheMemoWholeOnceThenSplitsIt) {
    TppMemo* memo = MakeMemo(NumberedLines(300));
    memo->SetKeepTogether(true);
    // The band has already printed on this page, which lets a keep-together memo move whole to the
    // next page rather than split here.
    band->generation.HasContent = true;
    PrintPage(*memo);
    EXPECT_TRUE(memo->OverFlow());
    EXPECT_TRUE(memo->KeptTogether());
    // No space, no lines and position 0 mean the whole memo moved on.
    EXPECT_EQ(memo->SpaceUsed(), 0);
    EXPECT_EQ(memo->PrintLines().Count(), 0);
    EXPECT_EQ(memo->CharacterPosition(), 0);

    NextPage();
    band->generation.HasContent = true;
    PrintPage(*memo);
    EXPECT_EQ(memo->PrintLines().Get(0), "Line 1");
    EXPECT_EQ(memo->PrintLines().Count(), (kPageBottom - kPageTop) / LineHeight(*memo));
}

TEST_F(Memos, InAStaticBandTheMemoKeepsItsHeightAndTheTextIsCut) {
    TppMemo* memo = MakeMemo(NumberedLines(300));
    // Both the print height and the generation's Dynamic flag turn static, or the memo could still
    // stretch.
    band->SetPrintHeight(phStatic);
    band->generation.Dynamic = false;
    PrintPage(*memo);
    EXPECT_FALSE(memo->OverFlow());
    EXPECT_TRUE(memo->GenerationComplete());
    // The memo takes just its design height of 10000, holding 10000 / lineHeight lines, and the
    // rest is dropped without overflow.
    EXPECT_EQ(memo->SpaceUsed(), 10000);
    EXPECT_EQ(memo->PrintLines().Count(), 10000 / LineHeight(*memo));
}

TEST_F(Memos, ANotFittingContinuationGoesOnWhereItStoppedNotFromTheStart) {
    TppMemo* memo = MakeMemo(NumberedLines(300));
    PrintPage(*memo);
    const int position = memo->CharacterPosition();
    NextPage();
    band->generation.HasContent = true;
    // Only 100 is left on the page, less than one line, so nothing fits.
    band->generation.CurrentPosition = kPageBottom - 100;
    PrintPage(*memo);
    EXPECT_EQ(memo->PrintLines().Count(), 0);
    EXPECT_TRUE(memo->OverFlow());
    // The position stays where page one stopped rather than falling back to the start of the text.
    EXPECT_EQ(memo->CharacterPosition(), position);
}

TEST_F(Memos, AFixedMemoShiftsWithItsGrowingBandAndAContinuedOneStartsBelowItsOffset) {
    TppMemo* fixed = MakeMemo({"a"});
    fixed->SetStretch(false);
    fixed->SetShiftWithParent(true);
    // The band has grown 30000 - 20000 = 10000 past its design height, so a memo that shifts with
    // it lands at kBandTop + 10000.
    band->generation.SpaceUsed = 30000;
    band->generation.DesignHeight = 20000;
    PrintPage(*fixed);
    EXPECT_EQ(fixed->PrintPosition.Top, kBandTop + 10000);

    TppMemo* continued = MakeMemo(NumberedLines(300));
    // A continued memo starts mmOverFlowOffset below the band's top on the next page: kPageTop +
    // 5000.
    continued->SetmmOverFlowOffset(5000);
    PrintPage(*continued);
    NextPage();
    PrintPage(*continued);
    EXPECT_EQ(continued->PrintPosition.Top, kPageTop + 5000);
}

TEST_F(Memos, EmptyMemosProduceNoLinesAndAStretchingOneNoSpace) {
    // No lines: nothing to print, no space taken and no further page.
    TppMemo* memo = MakeMemo({});
    PrintPage(*memo);
    EXPECT_EQ(memo->PrintLines().Count(), 0);
    EXPECT_EQ(memo->SpaceUsed(), 0);
    EXPECT_TRUE(memo->GenerationComplete());
}

// A character 0 (from a field, say) ends the text: the memo is done there instead of asking for more pages.
TEST_F(Memos, AStretchingMemoEndsAtACharacterZero) {
    // The length of 7 keeps the embedded character 0, where a plain literal would end the string
    // at it.
    TppMemo* memo = MakeMemo({QString::fromLatin1("one\0two", 7), "three"});
    PrintPage(*memo);
    EXPECT_EQ(memo->PrintLines().ToStringList(), QStringList({"one"}));
    EXPECT_FALSE(memo->OverFlow());
    EXPECT_TRUE(memo->GenerationComplete());
}

// Leading read from a damaged definition: lines never take negative room, and one taller than any page does not
// stop the report.
TEST_F(Memos, LeadingBeyondAnyPageOrBelowTheFontsHeightLeavesSaneSpace) {
    // Both qint32 extremes and a large negative leading, each on a fresh memo.
    for (const qint32 leading : {std::numeric_limits<qint32>::max(), std::numeric_limits<qint32>::min(), -1000000}) {
        SCOPED_TRACE(leading);
        TppMemo* memo = MakeMemo(NumberedLines(5));
        memo->SetmmLeading(leading);
        PrintPage(*memo);
        EXPECT_GE(memo->SpaceUsed(), 0);
        // Space never goes below zero or beyond the room left on the first page under the band.
        EXPECT_LE(memo->SpaceUsed(), kPageBottom - kBandTop);
        memo->Free();
    }
}

TEST_F(Memos, LeadingMakesEveryLineTallerAtThePrintersResolution) {
    // A printer of 600 pixels per inch in both directions, so line heights are rounded to whole
    // printer pixels.
    struct Resolution : reportengine::PrinterResolution {
        int PixelsPerInch(int) const override { return 600; }
    } printer;
    report->printer = &printer;
    TppMemo* memo = MakeMemo(NumberedLines(3));
    PrintPage(*memo);
    const qint32 plain = memo->SpaceUsed();
    memo->SetmmLeading(1000);
    PrintPage(*memo);
    // Three lines each gain 1000 of leading; the tolerance of 30 a line covers the rounding to
    // printer pixels.
    EXPECT_NEAR(memo->SpaceUsed() - plain, 3 * 1000, 3 * 30);
}

TEST_F(Memos, TabStopsInMillimetresAreStoredInThousandths) {
    TppMemo* memo = MakeMemo({"a\tb"});
    // In millimetres, stops given as 10 and 20 are stored as 10000 and 20000 and read back as 10
    // and 20.
    memo->SetUnits(utMillimeters);
    TStringList stops;
    stops.SetStrings({"10", "20"});
    memo->SetTabStopPositions(stops);
    EXPECT_EQ(memo->mmTabStopPositions().ToStringList(), (QStringList{"10000", "20000"}));
    EXPECT_EQ(memo->GetTabStopPositions().ToStringList(), (QStringList{"10", "20"}));
    // Fractions are written and shown with the user's decimal separator.
    const testing_env::ScopedLocale german("de_DE");
    stops.SetStrings({"12,5", "20"});
    memo->SetTabStopPositions(stops);
    EXPECT_EQ(memo->mmTabStopPositions().ToStringList(), (QStringList{"12500", "20000"}));
    EXPECT_EQ(memo->GetTabStopPositions().ToStringList(), (QStringList{"12,5", "20"}));
}

TEST_F(Memos, AStreamCarriesTheLinesTabStopsLeadingAndAnchorInThousandths) {
    band->SetName(QStringLiteral("Detail"));
    // The anchor is in the same band, so its reference can be found again by name after reading.
    TppMemo* anchor = MakeMemo({"above"});
    anchor->SetName(QStringLiteral("Anchor"));
    TppMemo* memo = MakeMemo({"first", "", "third\tcolumn"});
    memo->SetName(QStringLiteral("Notes"));
    memo->SetStretch(false);
    memo->SetUnits(utMillimeters);
    TStringList stops;
    stops.SetStrings({"10", "20"});
    memo->SetTabStopPositions(stops);
    // 1.5 in millimetres is stored as 1500.
    memo->SetLeading(1.5f);
    memo->SetShiftRelativeTo(anchor);

    TMemoryStream stream;
    // Writes the band and its children, then reads them into a band of a second report, so the
    // checks below see only what went through the stream.
    reportengine::ComponentWriter(stream, report.get()).WriteDescendent(band, nullptr);
    stream.SetPosition(0);
    EnginePtr<ControlsReport> other{new ControlsReport(nullptr)};
    auto* copyBand = new ControlsBand(other.get());
    reportengine::ComponentReader(stream, other.get()).ReadRootComponent(copyBand);
    auto* copy = dynamic_cast<TppMemo*>(other->FindComponent(QStringLiteral("Notes")));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetLines().ToStringList(), (QStringList{"first", "", "third\tcolumn"}));
    EXPECT_EQ(copy->mmTabStopPositions().ToStringList(), (QStringList{"10000", "20000"}));
    EXPECT_EQ(copy->mmLeading(), 1500);
    // The reference comes back as the anchor of the new report, not the original object.
    EXPECT_EQ(copy->ShiftRelativeTo(), other->FindComponent(QStringLiteral("Anchor")));
    EXPECT_EQ(copy->Band(), copyBand);
}

TEST_F(Memos, TheDescriptionReachesLeadingAndOnGetMemoByName) {
    auto* memo = new TppDBMemo(report.get());
    memo->SetUnits(utMillimeters);
    const TraRTTI* description = TraRTTIClassRegistry::FindRTTIClass(memo->ClassType());
    ASSERT_EQ(description, &TraTppDBMemoRTTI::Instance());
    // Leading set by name is taken in the memo's millimetre units and stored as 2500.
    ASSERT_TRUE(description->SetPropValue(memo, "Leading", 2.5));
    EXPECT_EQ(memo->mmLeading(), 2500);
    QVariant pixels;
    ASSERT_TRUE(description->GetPropValue(memo, "spLeading", pixels));
    EXPECT_EQ(pixels.toInt(), 9);
    QVariant stored;
    ASSERT_TRUE(description->GetPropValue(memo, "mmLeading", stored));
    EXPECT_EQ(stored.toInt(), 2500);
    // mmLeading can be read by name but not set.
    EXPECT_FALSE(description->SetPropValue(memo, "mmLeading", 1));
    TraPropRec rec;
    ASSERT_TRUE(description->GetPropRec(memo->ClassType(), "OnGetMemo", rec));
    EXPECT_EQ(rec.EventID, 86);
}

TEST_F(Memos, ADBMemoPrintsTheLinesOnGetMemoGivesNotTheField) {
    auto* memo = new TppDBMemo(report.get());
    memo->SetBand(band);
    memo->SetBounds(0, 0, 100000, 10000);
    memo->SetDataPipeline(MakeValuePipeline(report.get(), dtMemo, {"from the field"}));
    memo->SetDataField(QStringLiteral("Value"));
    memo->DataPipeline()->Open();
    memo->DataPipeline()->First();
    // Before the event is set, the text is the current record's field.
    EXPECT_EQ(memo->GetText(), "from the field");
    // Once OnGetMemo is set, printing takes the lines the event adds in place of the field.
    memo->OnGetMemo = [](reportengine::EngineObject*, TStrings* lines) { lines->Add("from the event"); };
    PrintPage(*memo);
    EXPECT_EQ(memo->PrintLines().ToStringList(), QStringList{"from the event"});
}

TEST_F(Memos, TheMemoStreamHoldsTheLinesAsOneBlockAndTheDescriptionHandsItAndThePrintedLinesOut) {
    TppMemo* memo = MakeMemo({"Größe", "zwei"});
    // The lines are joined with CR LF into one UTF-8 block, so each non-ASCII letter takes two
    // bytes.
    EXPECT_EQ(memo->GetMemoStream().Memory(), QStringLiteral("Größe\r\nzwei").toUtf8());
    EXPECT_EQ(memo->GetMemoText(), QStringLiteral("Größe\r\nzwei"));
    // An empty text leaves an empty block and a null text.
    memo->SetText(QString());
    EXPECT_TRUE(memo->GetMemoStream().Memory().isEmpty());
    EXPECT_TRUE(memo->GetMemoText().isNull());

    // A DB memo's block is the current record's.
    auto* dbMemo = new TppDBMemo(report.get());
    dbMemo->SetDataPipeline(MakeValuePipeline(report.get(), dtMemo, {"first", "second"}));
    dbMemo->SetDataField(QStringLiteral("Value"));
    dbMemo->DataPipeline()->Open();
    dbMemo->DataPipeline()->First();
    EXPECT_EQ(dbMemo->GetMemoText(), "first");
    dbMemo->DataPipeline()->Next();
    EXPECT_EQ(dbMemo->GetMemoText(), "second");

    // Printed first, so PrintLines has lines to hand out.
    TppMemo* printed = MakeMemo(NumberedLines(3));
    PrintPage(*printed);
    const TraRTTI* description = TraRTTIClassRegistry::FindRTTIClass(printed->ClassType());
    ASSERT_NE(description, nullptr);
    QStringList names;
    description->GetPropList(printed->ClassType(), names);
    EXPECT_TRUE(names.contains("MemoStream") && names.contains("PrintLines")) << names.join(u' ').toStdString();
    TraPropRec rec;
    ASSERT_TRUE(description->GetPropRec(printed->ClassType(), "PrintLines", rec));
    EXPECT_TRUE(rec.ReadOnly);
    QVariant value;
    ASSERT_TRUE(description->GetPropValue(printed, "MemoStream", value));
    EXPECT_EQ(value.toByteArray(), QByteArray("Line 1\r\nLine 2\r\nLine 3"));
    ASSERT_TRUE(description->GetPropValue(printed, "PrintLines", value));
    // PrintLines is handed out as the memo's own lines object.
    EXPECT_EQ(value.value<reportengine::EngineObject*>(), printed->PrintLinesObject());
    EXPECT_EQ(printed->PrintLines().ToStringList(), NumberedLines(3));
    // MemoStream cannot be written by name.
    EXPECT_FALSE(description->SetPropValue(printed, "MemoStream", QByteArray("x")));
}

TEST_F(Memos, ADBMemoSuppressesARepeatedValueWithoutSpace) {
    auto* memo = new TppDBMemo(report.get());
    memo->SetBand(band);
    memo->SetBounds(0, 0, 100000, 10000);
    memo->SetStretch(true);
    memo->SetDataPipeline(MakeValuePipeline(report.get(), dtMemo, {"A", "A", "B"}));
    memo->SetDataField(QStringLiteral("Value"));
    memo->SetSuppressRepeatedValues(true);
    memo->ResetOverFlow();
    TppDataPipeline& pipeline = *memo->DataPipeline();
    pipeline.Open();
    pipeline.First();
    QStringList printed;
    do {
        memo->Compute();  // the engine's traversal
        PrintPage(*memo);
        // A suppressed repeat is not drawn and shows as "-"; the suffix 1 or 0 tells whether it
        // took space.
        printed << (memo->DrawComponent() ? memo->PrintLines().Get(0) : QStringLiteral("-"));
        printed.last() += QStringLiteral("/%1").arg(memo->SpaceUsed() > 0);
        pipeline.Next();
    } while (!pipeline.GetEOF());
    // The second A repeats the first, so it is suppressed and takes no space; B differs and prints
    // again.
    EXPECT_EQ(printed, (QStringList{"A/1", "-/0", "B/1"}));
}

}  // namespace
