// Subreports: a child report flowing into its band over pages, sections on pages of their own with their own page
// numbers, fixed pages that move whole, drill-down expansion and the property rules between the behaviours.
#include "reportengine/core/ppOutline.h"
#include "reportengine/core/ppRegion.h"
#include "reportengine/core/ppReportChild.h"
#include "reportengine/core/ppSubRpt.h"
#include "reportengine/core/ppTypesResourceManager.h"
#include "reportengine/support/EngineTestFixture.h"
#include "reportengine/support/GoldenPages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Counts the report start and end events of the communicators it listens to.
class ReportEventCounter : public TppCommunicator {
public:
    // Sets two event bits on a communicator made without an owner. EventNotify counts every id
    // other than report start as an end, so the counts hold only while these are the sole bits
    // set.
    ReportEventCounter() : TppCommunicator(nullptr) {
        EventMask().set(reportengine::kEventReportStart);
        EventMask().set(reportengine::kEventReportEnd);
    }
    void EventNotify(TppCommunicator* aCommunicator, int aEventId, TraParamList* aParams) override {
        // The base handler runs first, so the counter adds to the communicator's normal handling
        // and does not replace it.
        TppCommunicator::EventNotify(aCommunicator, aEventId, aParams);
        (aEventId == reportengine::kEventReportStart ? starts : ends) += 1;
    }
    // Both counters start at zero and only grow; a test reads them after Print and after Reset.
    int starts = 0;
    int ends = 0;
};

// A list of numbered records whose detail band prints "Number n" and below it a subreport whose child report
// lists the record's items, "Item 1" to "Item k", with k from itemCounts_.
class SubReportFixture : public EngineFixture {
protected:
    // Makes one master record per entry of itemCounts, with that entry as its item count. Sets
    // child_, items_ and childDetail_, and sets number_ only when numberInDetail is true. With it
    // false, the subreport moves up to the band's top and number_ stays null.
    TppSubReport* BuildMasterDetail(const QList<int>& itemCounts, TppPrintBehaviorType behavior = pbChild,
                                    bool numberInDetail = true) {
        itemCounts_ = itemCounts;
        pipeline_ = Records(QStringLiteral("Numbers"), static_cast<int>(itemCounts.size()));
        report_->SetDataPipeline(pipeline_);
        detail_ = AddBand<TppDetailBand>(5000);
        // A just-in-time pipeline learns a new count when it opens again.
        detail_->BeforePrint = [this](reportengine::EngineObject*) {
            // The record's offset from InitialIndex picks its count. With {3, 60, 2}, the second
            // record gives 60. value() gives 0 past the list's end, so an extra record prints no
            // items.
            const int count = itemCounts_.value(pipeline_->RecordIndex() - pipeline_->InitialIndex);
            // Returning here keeps the pipeline open when two records in a row have the same
            // count. Closing it drops the positions kept for pages within a section, as the
            // two-pass section test notes.
            if (count == items_->RecordCount) return;
            // The pipeline is closed before its count changes, so the new count is read when the
            // child report opens it again.
            items_->Close();
            items_->RecordCount = count;
        };
        if (numberInDetail)
            number_ = AddEngineTestText(detail_, QStringLiteral("Number"), 5000, [this]() -> QString {
                return QStringLiteral("Number ") + RecordText(pipeline_);
            });
        auto* subReport = new TppSubReport(form_.get());
        subReport->SetUserName(QStringLiteral("Sub"));
        subReport->SetBand(detail_);
        // The rectangle is 5000 high, one line, and starts under the 5000-high number text when
        // there is one. Later tests read the fourth value as the height.
        subReport->SetBounds(0, numberInDetail ? 5000 : 0, 100000, 5000);
        subReport->SetPrintBehavior(behavior);
        // Report() is read only after SetBand. The description test shows that a subreport made
        // without a band has no report until CreateReport is called.
        child_ = subReport->Report();
        // Items in groups of two.
        items_ = Records(QStringLiteral("Items"), 0, 2);
        child_->SetDataPipeline(items_);
        // AddChildBand attaches to child_, so it must come after child_ is set above.
        childDetail_ = AddChildBand<TppDetailBand>(5000);
        AddEngineTestText(childDetail_, QStringLiteral("Item"), 5000,
                          [this]() -> QString { return QStringLiteral("Item ") + RecordText(items_); });
        return subReport;
    }
    // Puts a band of the given kind on the form and in the child report. Calling it before
    // BuildMasterDetail would pass a null child_.
    template <class Kind>
    Kind* AddChildBand(qint32 height) {
        auto* band = new Kind(form_.get());
        band->SetReport(child_);
        band->SetmmHeight(height);
        return band;
    }
    // The texts of each drawn page, joined: "Number 1,Item 1,Item 2".
    QStringList PageTexts() const {
        QStringList pages;
        for (const QString& page : DrawnPages()) {
            QStringList texts;
            // section(' ', 1) keeps everything after the first space of each line, dropping the
            // line's leading field and leaving texts such as "Item 3".
            for (const QString& line : Lines(page)) texts << line.section(QLatin1Char(' '), 1);
            pages << texts.join(QLatin1Char(','));
        }
        return pages;
    }
    static QString Items(int from, int to) {
        // Both ends are included: Items(1, 3) gives "Item 1,Item 2,Item 3". When from is past to,
        // the result is an empty string.
        QStringList items;
        for (int i = from; i <= to; ++i) items << QStringLiteral("Item %1").arg(i);
        return items.join(QLatin1Char(','));
    }
    // The received copy of the draw command showing the text.
    TppDrawCommand* DrawnCommand(const QString& text) const {
        for (const auto& received : device_->Received()) {
            // Skips pages that are not final or are calculation pages. A two-pass run's first pass
            // therefore yields no match, and the command found is one on a page that was drawn.
            if (!received.page->Final || received.page->Calculation) continue;
            for (int i = 0; i < received.page->GetDrawCommandCount(); ++i) {
                auto* command = dynamic_cast<TppDrawText*>(received.page->GetDrawCommand(i));
                if (command && command->Text == text) return command;
            }
        }
        return nullptr;
    }
    // The report's outline, which its own tests check, stays out of the subreports' golden pages.
    void ExpectGolden(const char* name) const {
        // MultilineOption lets ^ match at every line start. The pattern takes the newline too, so
        // removing a match leaves no blank line behind.
        static const QRegularExpression outline(QStringLiteral("^TppOutlineDrawCommand [^\n]*\n"),
                                                QRegularExpression::MultilineOption);
        QStringList pages = DrawnPages();
        for (QString& page : pages) page.remove(outline);
        reportengine::testing::ExpectGoldenPages(
            pages, QStringLiteral(REPORTENGINE_GOLDEN_DIR "/%1.txt").arg(QLatin1String(name)));
    }
    void PrintAgain() {
        // Clearing the record first means DrawnPages and PageTexts hold only this run's pages, not
        // the previous run's as well.
        device_->ClearRecord();
        Print();
    }

    // Indexed by a master record's offset from the pipeline's InitialIndex; the detail band's
    // BeforePrint reads it.
    QList<int> itemCounts_;
    TppChildReport* child_ = nullptr;
    TppJITPipeline* items_ = nullptr;
    TppBand* childDetail_ = nullptr;
    // Stays null when BuildMasterDetail is called with numberInDetail false; the drill-down tests
    // need it set.
    EngineTestText* number_ = nullptr;
};

TEST_F(SubReportFixture, AChildSubreportFlowsIntoItsBandAndContinuesOnTheNextPage) {
    BuildMasterDetail({3, 60, 2});
    // The header and footer are added after BuildMasterDetail, so they belong to the master report
    // and not to the child.
    header_ = AddBand<TppHeaderBand>(12700);
    footer_ = AddBand<TppFooterBand>(12700);
    AddEngineTestText(header_, QStringLiteral("HeaderText"), 5000, [this] { return PageText(); });
    AddEngineTestText(footer_, QStringLiteral("FooterText"), 5000, [this] { return PageText(); });
    Print();
    // 241301 between header and footer: the second record's items fill its first page from 25000 down.
    const QStringList pages = PageTexts();
    // Page 1 holds Number 1, its 3 items and Number 2, which is 25000. That leaves 216301 of the
    // 241301, room for 43 whole 5000-high items. The other 17 go to page 2.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0], "Page 1 of 1,Number 1," + Items(1, 3) + ",Number 2," + Items(1, 43) + ",Page 1 of 1")
        << pages[0].toStdString();
    EXPECT_EQ(pages[1], "Page 2 of 2," + Items(44, 60) + ",Number 3," + Items(1, 2) + ",Page 2 of 2")
        << pages[1].toStdString();
    // The child's commands sit where the subreport placed them: on page 2 from the top of the body.
    ExpectGolden("subreport-child");
}

TEST_F(SubReportFixture, ATwoPassReportPrintsItsSubreportsAsOnePassDoes) {
    BuildMasterDetail({3, 60, 2});
    Print();
    const QStringList onePass = PageTexts();
    // The same built report is printed again with the other pass setting, and the two runs' texts
    // are compared.
    report_->SetPassSetting(psTwoPass);
    PrintAgain();
    EXPECT_EQ(Text(PageTexts()), Text(onePass));
    ASSERT_EQ(onePass.size(), 2);
    // With no header or footer, page 1 holds more lines than in the test above, so page 2 starts
    // at item 49 instead of 44.
    EXPECT_TRUE(onePass[1].startsWith(QStringLiteral("Item 49,"))) << onePass[1].toStdString();
}

TEST_F(SubReportFixture, AKeptTogetherChildThatDoesNotFitMovesWholeToTheNextPage) {
    TppSubReport* subReport = BuildMasterDetail({30, 40});
    // Only the second record's 40 items move. The first record's 30 items fit, so they stay where
    // they are.
    subReport->SetKeepTogether(true);
    Print();
    // 30 items and their number leave 86301 on page 1: the 40 items move whole to page 2.
    EXPECT_EQ(Text(PageTexts()), Text({"Number 1," + Items(1, 30) + ",Number 2", Items(1, 40)}));
}

TEST_F(SubReportFixture, ASectionPrintsOnPagesOfItsOwnNumberedFromOne) {
    // The section sits at the top of the detail band with no number text. Each record's items
    // therefore make up whole pages of their own.
    BuildMasterDetail({60, 2}, pbSection, false);
    auto* title = AddBand<TppTitleBand>(12700);
    AddEngineTestText(title, QStringLiteral("Title"), 5000, [] { return QStringLiteral("Title"); });
    auto* summary = AddBand<TppSummaryBand>(12700);
    AddEngineTestText(summary, QStringLiteral("Summary"), 5000, [] { return QStringLiteral("Summary"); });
    auto* childHeader = AddChildBand<TppHeaderBand>(12700);
    AddEngineTestText(childHeader, QStringLiteral("SectionPage"), 5000, [this] {
        return QStringLiteral("Section page %1 of %2").arg(child_->GetPageNo()).arg(child_->GetPageCount());
    });
    AddChildBand<TppFooterBand>(12700);
    Print();
    // In one pass the page count is only what has been made so far. The first section page reads 1
    // of 1 and the second 2 of 2; the two-pass test below shows final counts.
    EXPECT_EQ(Text(PageTexts()),
              Text({"Title", "Section page 1 of 1," + Items(1, 48), "Section page 2 of 2," + Items(49, 60),
                    "Section page 1 of 1," + Items(1, 2), "Summary"}));
    QStringList numbers;
    // section('\n', 0, 0) keeps only each dump's first line, the page's numbering line.
    for (const QString& page : DrawnPages()) numbers << page.section(QLatin1Char('\n'), 0, 0);
    // Inside the section the numbering line shows the section's own numbers. The summary page goes
    // back to the report's numbers, 5 of 5, and is the only page marked last.
    EXPECT_EQ(Text(numbers), Text({"page 1 no 1/1 final 1 first 1 last 0", "page 2 no 1/1 final 1 first 0 last 0",
                                   "page 3 no 2/2 final 1 first 0 last 0", "page 4 no 1/1 final 1 first 0 last 0",
                                   "page 5 no 5/5 final 1 first 0 last 1"}));
    ExpectGolden("subreport-section");
}

TEST_F(SubReportFixture, InATwoPassReportASectionShowsItsFinalPageCountOnEveryPage) {
    // The three records' 60, 2 and 130 items take 2, 1 and 3 pages, which is where the expected
    // counts come from.
    BuildMasterDetail({60, 2, 130}, pbSection, false);
    auto* childHeader = AddChildBand<TppHeaderBand>(12700);
    AddEngineTestText(childHeader, QStringLiteral("SectionPage"), 5000, [this] {
        return QStringLiteral("Section page %1 of %2").arg(child_->GetPageNo()).arg(child_->GetPageCount());
    });
    report_->SetPassSetting(psTwoPass);
    Print();
    const QStringList pages = PageTexts();
    QStringList headers;
    for (const QString& page : pages) headers << page.section(QLatin1Char(','), 0, 0);
    EXPECT_EQ(Text(headers), Text({"Section page 1 of 2", "Section page 2 of 2", "Section page 1 of 1",
                                   "Section page 1 of 3", "Section page 2 of 3", "Section page 3 of 3"}));
    // A page asked for alone, in any order, is the page the run drew. (The fixture's item pipeline closes when
    // the count changes between records, which drops the positions kept for pages within a section.)
    ASSERT_EQ(pages.size(), 6);
    // Pages are asked for out of order, and the last page before the first. Each page must
    // therefore be rebuilt without relying on the page asked for before it.
    for (int page : {5, 4, 6, 1}) {
        device_->ClearRecord();
        RequestSinglePage(page);
        EXPECT_EQ(Text(PageTexts()), Text({pages[page - 1]})) << page;
    }
}

// A German module in a temporary folder looked in before the program's; the default language comes back
// afterwards.
class GermanModule {
public:
    GermanModule() {
        // The override points at the temporary folder before the module file is written there. If
        // the file cannot be opened, nothing is written and the test goes on.
        reportengine::ModuleFolderOverride() = folder_.path();
        QFile module(QDir(folder_.path()).filePath(QStringLiteral("rbPrint.deu")));
        if (module.open(QIODevice::WriteOnly)) module.write("43018\tSeite\n");
    }
    ~GermanModule() {
        // The language goes back to the default before the folder override is cleared. The
        // temporary folder is removed only afterwards, when folder_ is destroyed after this body.
        GetResourceManager().SetLanguage(lgDefault);
        reportengine::ModuleFolderOverride().reset();
    }

private:
    QTemporaryDir folder_;
};

TEST_F(SubReportFixture, AChildReportFollowsItsReportsLanguage) {
    BuildMasterDetail({1});
    // Made after the fixture's report is built and destroyed at the end of the test, so the
    // language and folder are restored before the next test.
    GermanModule german;
    report_->SetLanguage(lgGerman);
    ASSERT_EQ(report_->Language(), lgGerman);
    // The child's language is only ever set through the report's, both when it goes to German and
    // when it goes back.
    EXPECT_EQ(child_->Language(), lgGerman);
    report_->SetLanguage(lgDefault);
    EXPECT_EQ(child_->Language(), lgDefault);
}

TEST_F(SubReportFixture, ASectionWithoutItsOwnNumbersTakesTheReportsPageNumbers) {
    TppSubReport* subReport = BuildMasterDetail({60}, pbSection, false);
    AddBand<TppTitleBand>(12700);
    // The getter must return false right away, showing that a section keeps this setting.
    subReport->SetResetPageNo(false);
    EXPECT_FALSE(subReport->ResetPageNo());
    report_->SetPassSetting(psTwoPass);
    Print();
    QStringList numbers;
    // section(' ', 2, 3) takes the third and fourth words of the numbering line. "page 2 no 2/3
    // final 1 ..." gives "no 2/3".
    for (const QString& page : DrawnPages()) numbers << page.section(QLatin1Char('\n'), 0, 0).section(' ', 2, 3);
    // The title page is page 1, and the section's two pages go on as 2 and 3 of the report's 3
    // rather than starting again at 1.
    EXPECT_EQ(Text(numbers), Text({"no 1/3", "no 2/3", "no 3/3"}));
}

TEST_F(SubReportFixture, AFixedSubreportTallerThanTheRoomLeftMovesToTheNextPageAndShowsOneChildPage) {
    pipeline_ = Records(QStringLiteral("Numbers"), 45);
    report_->SetDataPipeline(pipeline_);
    detail_ = AddBand<TppDetailBand>(5000);
    AddEngineTestText(detail_, QStringLiteral("Number"), 5000,
                      [this]() -> QString { return QStringLiteral("Number ") + RecordText(pipeline_); });
    auto* summary = AddBand<TppSummaryBand>(5000);
    // The summary is only 5000 high by design. Dynamic print height lets it take the 100000-high
    // subreport.
    summary->SetPrintHeight(phDynamic);
    auto* subReport = new TppSubReport(form_.get());
    subReport->SetBand(summary);
    subReport->SetPrintBehavior(pbFixed);
    // The fourth value is the 100000 height named in the comment below; 100000 / 5000 gives the 20
    // items on page 2.
    subReport->SetBounds(10000, 0, 100000, 100000);
    child_ = subReport->Report();
    items_ = Records(QStringLiteral("Items"), 30);
    child_->SetDataPipeline(items_);
    childDetail_ = AddChildBand<TppDetailBand>(5000);
    AddEngineTestText(childDetail_, QStringLiteral("Item"), 5000,
                      [this]() -> QString { return QStringLiteral("Item ") + RecordText(items_); });
    Print();
    // 45 records leave 28951 of the page: the 100000-high rectangle goes to page 2 with the child's first page.
    const QStringList pages = PageTexts();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Item")));
    // Without TraverseAllData, a fixed subreport shows only the child's first page: items 1 to 20,
    // with 21 to 30 never printed.
    EXPECT_EQ(pages[1].toStdString(), Items(1, 20).toStdString());
    ExpectGolden("subreport-fixed");
}

TEST_F(SubReportFixture, AFixedSubreportTraversingAllDataContinuesWithinItsRectangleOnTheNextPages) {
    TppSubReport* subReport = BuildMasterDetail({30}, pbFixed, false);
    // A 50000-high rectangle holds ten 5000-high items, so 30 items take 3 pages.
    subReport->SetBounds(0, 10000, 100000, 50000);
    subReport->SetTraverseAllData(true);
    Print();
    // Every page shows the next 10 items in the same 50000-high rectangle.
    EXPECT_EQ(Text(PageTexts()), Text({Items(1, 10), Items(11, 20), Items(21, 30)}));
    // Item 11 heads page 2 at the same place Item 1 had on page 1, and it appears there exactly
    // once.
    EXPECT_EQ(Count(DrawnPages()[1], QStringLiteral("T=16350 W=50800 H=5000 text=\"Item 11\"")), 1);
    // A fixed subreport keeps its stop position at 0, as the behaviour test also checks.
    EXPECT_EQ(subReport->mmStopPosition(), 0);
}

// Runs the suite once per pass setting; INSTANTIATE_TEST_SUITE_P below names the values.
class SubReportPasses : public SubReportFixture, public ::testing::WithParamInterface<TppPassSettingType> {};

TEST_P(SubReportPasses, ADrillDownPrintsNothingUntilItsKeyIsExpandedAndCollapsesOnTheSecondClick) {
    TppSubReport* subReport = BuildMasterDetail({2, 2, 2});
    subReport->SetDrillDownComponent(number_);
    report_->SetPassSetting(GetParam());
    Print();
    EXPECT_EQ(Text(PageTexts()), Text({"Number 1,Number 2,Number 3"}));
    TppDrawCommand* second = DrawnCommand(QStringLiteral("Number 2"));
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->Clickable);
    // The second record's key is the counter 1 padded to eight characters. The counter therefore
    // starts at 0, matching CurrentExpansionKey before any print.
    EXPECT_EQ(second->DrillDownKey.toStdString(), "       1");

    // Clicking adds the key to the expansions and asks for the page to be drawn again. A reprint
    // is still needed to see the items.
    second->DoClick();
    EXPECT_TRUE(second->RedrawPage);
    EXPECT_EQ(subReport->Expansions(), QStringList({"       1"}));
    PrintAgain();
    EXPECT_EQ(Text(PageTexts()), Text({"Number 1,Number 2,Item 1,Item 2,Number 3"}));

    // The command is looked up again because PrintAgain drew new pages. The second click removes
    // the key, leaving the expansions empty.
    DrawnCommand(QStringLiteral("Number 2"))->DoClick();
    EXPECT_TRUE(subReport->Expansions().isEmpty());
    PrintAgain();
    EXPECT_EQ(Text(PageTexts()), Text({"Number 1,Number 2,Number 3"}));

    // ExpandAll shows every record's items, even though the expansion list is now empty.
    subReport->SetExpandAll(true);
    PrintAgain();
    EXPECT_EQ(Text(PageTexts()), Text({"Number 1,Item 1,Item 2,Number 2,Item 1,Item 2,Number 3,Item 1,Item 2"}));
}

INSTANTIATE_TEST_SUITE_P(Passes, SubReportPasses, ::testing::Values(psOnePass, psTwoPass));

TEST_F(SubReportFixture, ADrillDownOnALaterPageOfAOnePassReportRegeneratesFromThatPage) {
    // QList<int>(60, 1) makes 60 records, each with one item. The records fill two pages, and
    // Number 55 is on the second.
    TppSubReport* subReport = BuildMasterDetail(QList<int>(60, 1));
    subReport->SetDrillDownComponent(number_);
    report_->SetCachePages(true);
    Print();
    ASSERT_EQ(PageTexts().size(), 2);
    TppDrawCommand* clicked = DrawnCommand(QStringLiteral("Number 55"));
    ASSERT_NE(clicked, nullptr);
    clicked->DoClick();
    device_->ClearRecord();
    // Only page 2 is asked for. It must be built again from that page with record 55 expanded, and
    // not taken from the cached pages.
    RequestSinglePage(2);
    ASSERT_FALSE(PageTexts().isEmpty());
    EXPECT_TRUE(PageTexts().last().contains(QStringLiteral("Number 55,Item 1,Number 56")))
        << PageTexts().last().toStdString();
}

TEST_F(SubReportFixture, BehaviourChangesCorrectTheOtherPropertiesSilently) {
    TppSubReport* subReport = BuildMasterDetail({1});
    auto* anchor = new EngineTestText(form_.get());
    anchor->SetBand(detail_);
    subReport->SetDrillDownComponent(number_);
    subReport->SetParentWidth(false);
    subReport->SetKeepTogether(true);
    subReport->SetmmStopPosition(90000);
    // A child subreport stretches by default, and its report starts with title, detail and summary
    // bands.
    EXPECT_TRUE(subReport->Stretch());
    EXPECT_EQ(child_->DefaultBands,
              (1u << int(TppBandType::Title)) | (1u << int(TppBandType::Detail)) | (1u << int(TppBandType::Summary)));

    // Switching to section drops the drill-down component, forces parent width, stops stretching
    // and changes the default bands. Later attempts to set parent width off or add a drill-down
    // are refused.
    subReport->SetPrintBehavior(pbSection);
    EXPECT_EQ(subReport->DrillDownComponent(), nullptr);
    EXPECT_TRUE(subReport->ParentWidth());
    EXPECT_FALSE(subReport->Stretch());
    subReport->SetParentWidth(false);
    EXPECT_TRUE(subReport->ParentWidth());
    subReport->SetDrillDownComponent(number_);
    EXPECT_EQ(subReport->DrillDownComponent(), nullptr);
    subReport->SetResetPageNo(false);
    EXPECT_FALSE(subReport->ResetPageNo());
    EXPECT_EQ(child_->DefaultBands,
              (1u << int(TppBandType::Header)) | (1u << int(TppBandType::Detail)) | (1u << int(TppBandType::Footer)));

    // Switching to fixed drops keep-together and the stop position. A page-number reset can no
    // longer be turned on.
    subReport->SetPrintBehavior(pbFixed);
    EXPECT_FALSE(subReport->KeepTogether());
    EXPECT_EQ(subReport->mmStopPosition(), 0);
    subReport->SetResetPageNo(true);
    EXPECT_FALSE(subReport->ResetPageNo());

    // A section put into a region becomes fixed; a subreport in a region does not become a section.
    subReport->SetPrintBehavior(pbSection);
    auto* region = new TppRegion(form_.get());
    region->SetBand(detail_);
    subReport->SetRegion(region);
    EXPECT_EQ(subReport->PrintBehavior(), pbFixed);
    subReport->SetPrintBehavior(pbSection);
    EXPECT_EQ(subReport->PrintBehavior(), pbFixed);

    // NewPrintJob makes a section.
    subReport->SetRegion(nullptr);
    subReport->SetNewPrintJob(true);
    EXPECT_EQ(subReport->PrintBehavior(), pbSection);
}

TEST_F(SubReportFixture, TwoSubreportsOfABandCannotShareADrillDownComponent) {
    // Both subreports are on the same detail band, so they compete for number_.
    TppSubReport* first = BuildMasterDetail({1});
    auto* second = new TppSubReport(form_.get());
    second->SetBand(detail_);
    first->SetDrillDownComponent(number_);
    // Setting it on the second subreport takes it from the first, which ends with none.
    second->SetDrillDownComponent(number_);
    EXPECT_EQ(first->DrillDownComponent(), nullptr);
    EXPECT_EQ(second->DrillDownComponent(), number_);
    EXPECT_TRUE(second->IsDrillDown());
    EXPECT_FALSE(second->IsExpanded());
    // A freed component stops being the drill-down component, also after its subreport stopped listening to it.
    second->StartGeneration();
    second->SetExpandAll(true);
    number_->Free();
    EXPECT_EQ(second->DrillDownComponent(), nullptr);
    // So does one that leaves the band.
    auto* other = new EngineTestText(form_.get());
    other->SetBand(detail_);
    // The component is first accepted while it is on the band. Moving it off the band clears it.
    second->SetDrillDownComponent(other);
    other->SetBand(nullptr);
    EXPECT_EQ(second->DrillDownComponent(), nullptr);
}

TEST_F(SubReportFixture, ANestedSubreportsExpansionKeyStartsWithTheOuterCounter) {
    TppSubReport* outer = BuildMasterDetail({1});
    // With no report key yet, the outer key is only its own counter, 0 padded to eight characters.
    EXPECT_EQ(outer->CurrentReportKey(), QString());
    EXPECT_EQ(outer->CurrentExpansionKey().toStdString(), "       0");
    auto* inner = new TppSubReport(form_.get());
    inner->SetBand(childDetail_);
    ASSERT_NE(inner->Report(), nullptr);
    EXPECT_EQ(inner->Report()->GetMainReport(), report_);
    // The inner key puts the outer counter first and its own after, joined by '|'.
    EXPECT_EQ(inner->CurrentExpansionKey().toStdString(), "       0|       0");
    // The inner report has no pipeline, so its caption pairs the user name with a notice. The
    // outer caption names its child's pipeline, "Items".
    EXPECT_EQ(inner->GetCaption().toStdString(), inner->GetUserName().toStdString() + ": No Data Pipeline Assigned");
    EXPECT_EQ(outer->GetCaption().toStdString(), "Sub: Items");
}

TEST_F(SubReportFixture, TheChildReportStartsAndEndsWithTheReport) {
    // Two master records still give a single start, so the child report starts once per run and
    // not once per record.
    BuildMasterDetail({1, 2});
    reportengine::EnginePtr<ReportEventCounter> counter(new ReportEventCounter);
    child_->AddEventListener(counter.get());
    Print();
    EXPECT_EQ(counter->starts, 1);
    // The end is checked only after Reset; this test does not check ends straight after Print.
    report_->Reset();
    EXPECT_EQ(counter->ends, 1);
    child_->RemoveEventListener(counter.get());
}

TEST_F(SubReportFixture, ASubreportTakesPartInTheOutlineThroughItsChildReport) {
    TppSubReport* outer = BuildMasterDetail({1});
    auto* inner = new TppSubReport(form_.get());
    inner->SetBand(childDetail_);
    // The child report's subreports in band order: the title's before the detail band's.
    auto* title = AddChildBand<TppTitleBand>(5000);
    auto* first = new TppSubReport(form_.get());
    first->SetBand(title);
    EXPECT_EQ(outer->GetOutlineChildren(), (std::vector<IppOutlineParticipant*>{first, inner}));
    EXPECT_EQ(inner->GetOutlineParent(), outer);
    EXPECT_EQ(outer->GetNodeCreatorClass(), &TppOutlineReportNodeCreator::StaticClass());
    EXPECT_EQ(outer->GetOutlineSettings(), outer->OutlineSettings());
    EXPECT_FALSE(outer->IsUnexpandedDrillDown());
    outer->SetDrillDownComponent(number_);
    EXPECT_TRUE(outer->IsUnexpandedDrillDown());
    outer->SetExpandAll(true);
    EXPECT_FALSE(outer->IsUnexpandedDrillDown());
}

// The report's outline reaches the detail band's subreports: straight, or through its groups, the last of which
// leads to them.
TEST_F(SubReportFixture, TheReportsOutlineLeadsThroughItsGroupsToTheDetailSubreports) {
    TppSubReport* sub = BuildMasterDetail({1});
    EXPECT_EQ(report_->GetOutlineChildren(), (std::vector<IppOutlineParticipant*>{sub}));
    // Each added group takes the report's outline link. The last group added, Inner, leads on to
    // the detail band's subreport.
    TppGroup* outer = AddGroup(QStringLiteral("Outer"), 0, 0);
    TppGroup* inner = AddGroup(QStringLiteral("Inner"), 0, 0);
    EXPECT_EQ(report_->GetOutlineChildren(), (std::vector<IppOutlineParticipant*>{outer}));
    EXPECT_EQ(outer->GetOutlineChildren(), (std::vector<IppOutlineParticipant*>{inner}));
    EXPECT_EQ(inner->GetOutlineChildren(), (std::vector<IppOutlineParticipant*>{sub}));
}

TEST_F(SubReportFixture, TheDescriptionReachesTheBehaviourTheCounterAndCreatesTheReport) {
    TppSubReport* subReport = BuildMasterDetail({1});
    const TraRTTI* description = TraRTTIClassRegistry::FindRTTIClass(TppSubReport::StaticClass());
    ASSERT_EQ(description, &TraTppSubReportRTTI::Instance());
    QVariant value;
    // The description's Count property reads 0 for this subreport.
    ASSERT_TRUE(description->GetPropValue(subReport, QStringLiteral("Count"), value));
    EXPECT_EQ(value.toInt(), 0);
    // PrintBehavior is set through the description as a plain int and turns into the enum value.
    ASSERT_TRUE(description->SetPropValue(subReport, QStringLiteral("PrintBehavior"), int(pbSection)));
    EXPECT_EQ(subReport->PrintBehavior(), pbSection);
    ASSERT_TRUE(description->GetPropValue(subReport, QStringLiteral("Report"), value));
    EXPECT_EQ(value.value<reportengine::EngineObject*>(), child_);

    // Made without a band, a subreport gets its report when asked to.
    reportengine::EnginePtr<TppSubReport> loose(new TppSubReport(nullptr));
    EXPECT_EQ(loose->Report(), nullptr);
    std::unique_ptr<TraParamList> params = description->GetParams(QStringLiteral("CreateReport"));
    reportengine::EngineObject* master = report_;
    // The first parameter is the master report. CreateReport then gives the loose subreport a
    // child report with the master's printer setup.
    params->SetParamPointer(0, master);
    ASSERT_TRUE(description->CallMethod(loose.get(), QStringLiteral("CreateReport"), *params));
    ASSERT_NE(loose->Report(), nullptr);
    EXPECT_EQ(loose->Report()->DefaultBands,
              (1u << int(TppBandType::Title)) | (1u << int(TppBandType::Detail)) | (1u << int(TppBandType::Summary)));
    EXPECT_TRUE(loose->Report()->PrinterSetup()->IsEqual(*report_->PrinterSetup()));
}

TEST_F(SubReportFixture, RecordsWithoutChildDataLeaveNoChildLinesAndTheOthersKeepTheirs) {
    BuildMasterDetail({0, 2, 0});
    Print();
    EXPECT_EQ(Text(PageTexts()), Text({"Number 1,Number 2,Item 1,Item 2,Number 3"}));
    // A section without data still takes its page, as the child report's blank page.
    TppSubReport* section = dynamic_cast<TppSubReport*>(detail_->GetObjects(1));
    ASSERT_NE(section, nullptr);
    section->SetPrintBehavior(pbSection);
    // The number text is freed, so the pages show only what the sections print. The first and
    // third records, which have no items, each give an empty page.
    number_->Free();
    PrintAgain();
    EXPECT_EQ(Text(PageTexts()), Text({"", "Item 1,Item 2", ""}));
}

class SubReportGroups : public SubReportFixture, public ::testing::WithParamInterface<TppPrintBehaviorType> {};

// The child report's group starts a page for each pair of items; it has no footer band of its own, which the
// child report makes at the start of generation as a report does at its job.
TEST_P(SubReportGroups, AGroupStartingNewPagesInTheChildReportBreaksItsPages) {
    // The subreport sits at the band's top with no number text. Each record has 4 items, which is
    // two groups of two.
    BuildMasterDetail({4, 4}, GetParam(), false);
    auto* group = new TppGroup(form_.get());
    group->SetReport(child_);
    group->SetBreakName(QStringLiteral("Group"));
    group->SetDataPipeline(items_);
    // NewPage starts a new page at each group break inside the child report.
    group->SetNewPage(true);
    auto* header = new TppGroupHeaderBand(form_.get());
    header->SetGroup(group);
    header->SetmmHeight(5000);
    AddEngineTestText(header, QStringLiteral("GroupText"), 5000, [this]() -> QString {
        return QStringLiteral("Group ") + items_->GetFieldAsString(QStringLiteral("Group"));
    });
    Print();
    const QString first = "Group 1," + Items(1, 2);
    const QString second = "Group 2," + Items(3, 4);
    // As sections, each record's items start pages of their own, giving four pages. As a child,
    // the second record's first group shares a page with the first record's second group, because
    // breaks come only between groups within one child run.
    if (GetParam() == pbSection) EXPECT_EQ(Text(PageTexts()), Text({first, second, first, second}));
    else EXPECT_EQ(Text(PageTexts()), Text({first, second + "," + first, second}));
}

// Pages in the middle of a child report are generated again from the records of the pages before them.
TEST_P(SubReportGroups, APageAskedForAloneIsThePageTheRunDrew) {
    // Three records of 60 items give at least 4 pages. Page-break positions inside the child
    // reports must be kept for single pages to be rebuilt.
    BuildMasterDetail({60, 60, 60}, GetParam());
    Print();
    const QStringList pages = PageTexts();
    ASSERT_GE(pages.size(), 4);
    // Pages are asked for out of order and twice over, so each request must rebuild its page on
    // its own.
    for (int page : {2, 1, 3, 2, 4, 1}) {
        device_->ClearRecord();
        RequestSinglePage(page);
        EXPECT_EQ(Text(PageTexts()), Text({pages[page - 1]})) << page;
    }
}

INSTANTIATE_TEST_SUITE_P(Behaviours, SubReportGroups, ::testing::Values(pbChild, pbSection));

// Each item of the child report lists its parts through a subreport of its own; both continue over pages.
TEST_P(SubReportPasses, NestedSubreportsContinueOverPagesWithoutLosingOrRepeatingLines) {
    BuildMasterDetail({10, 10});
    report_->SetPassSetting(GetParam());
    auto* inner = new TppSubReport(form_.get());
    inner->SetBand(childDetail_);
    // Each item's parts start under the item's text and are indented by 10000.
    inner->SetBounds(10000, 5000, 80000, 5000);
    TppJITPipeline* parts = Records(QStringLiteral("Parts"), 5);
    inner->Report()->SetDataPipeline(parts);
    auto* partBand = new TppDetailBand(form_.get());
    partBand->SetReport(inner->Report());
    partBand->SetmmHeight(5000);
    AddEngineTestText(partBand, QStringLiteral("Part"), 5000,
                      [parts]() -> QString { return QStringLiteral("Part ") + RecordText(parts); });
    Print();
    QStringList expected;
    // Two numbers, 10 items each and 5 parts per item make 122 lines in print order. Joining all
    // pages and comparing shows that no line is lost or repeated at a page break.
    for (int number = 1; number <= 2; ++number) {
        expected << QStringLiteral("Number %1").arg(number);
        for (int item = 1; item <= 10; ++item) {
            expected << QStringLiteral("Item %1").arg(item);
            for (int part = 1; part <= 5; ++part) expected << QStringLiteral("Part %1").arg(part);
        }
    }
    const QStringList pages = PageTexts();
    EXPECT_EQ(pages.size(), 3);
    EXPECT_EQ(pages.join(QLatin1Char(',')).toStdString(), expected.join(QLatin1Char(',')).toStdString());
}

TEST_F(SubReportFixture, TheChildReportFollowsThePrinterSetupUntilItTakesOneOfItsOwn) {
    TppSubReport* subReport = BuildMasterDetail({1});
    // A new child report starts with the same printer setup as the master, and it follows the
    // master's changes.
    EXPECT_TRUE(child_->PrinterSetup()->IsEqual(*report_->PrinterSetup()));
    report_->PrinterSetup()->SetPaperHeight(300000);
    EXPECT_EQ(child_->PrinterSetup()->PageDef().mmHeight, 300000);
    child_->PrinterSetup()->SetPaperHeight(200000);
    // Once the child changes its own setup, ParentPrinterSetup turns false and later changes to
    // the master no longer reach the child.
    EXPECT_FALSE(subReport->ParentPrinterSetup());
    report_->PrinterSetup()->SetPaperHeight(279401);
    EXPECT_EQ(child_->PrinterSetup()->PageDef().mmHeight, 200000);
}

TEST_F(SubReportFixture, AChildSubreportInARegionContinuesOverPagesAsOnItsBand) {
    TppSubReport* subReport = BuildMasterDetail({3, 60, 2});
    auto* region = new TppRegion(form_.get());
    region->SetBand(detail_);
    // The region starts under the number text and holds the subreport. With no header or footer,
    // page 1 fits items 1 to 48 of the second record.
    region->SetBounds(0, 5000, 120000, 6000);
    subReport->SetRegion(region);
    Print();
    EXPECT_EQ(Text(PageTexts()), Text({"Number 1," + Items(1, 3) + ",Number 2," + Items(1, 48),
                                       Items(49, 60) + ",Number 3," + Items(1, 2)}));
    // The second record's frame continues there, beside the third record's.
    EXPECT_EQ(Count(DrawnPages()[1], QStringLiteral("shape=")), 2);
}

}  // namespace
