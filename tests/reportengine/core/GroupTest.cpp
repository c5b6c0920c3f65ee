// Groups: the exclusive page rules, breaks on a component's text compared exactly, the break value handler and
// event, the cache record with page numbers per occurrence, keep-together roll back and older definitions.
#include "EngineTestClasses.h"
#include "ReportObjects.h"
#include "reportengine/core/LoadingScope.h"
#include "reportengine/core/ppDrwCmd.h"
#include "reportengine/core/ppPage.h"
#include "reportengine/core/ppRTTI.h"

#include <gtest/gtest.h>

using reportengine::EnginePtr;

namespace {

// Each test gets a fresh container that owns the report and its groups. The fixture's own group is
// attached first, so it holds index 0.
struct GroupFixture : ::testing::Test {
    EnginePtr<TestContainer> form{new TestContainer(nullptr)};
    TestReport* report = new TestReport(form.get());
    TppGroup* group = NewGroup();

    // Builds a group attached to the fixture's report, with a header and a footer band that the
    // container owns.
    TppGroup* NewGroup() {
        auto* made = new TppGroup(form.get());
        made->SetReport(report);
        made->SetHeaderBand(new TestBand(form.get(), TppBandType::GroupHeader, made));
        made->SetFooterBand(new TestBand(form.get(), TppBandType::GroupFooter, made));
        return made;
    }
    // A group breaking on the text of a component named "Customer".
    TppComponent* BreakOnComponent() {
        auto* component = new TppComponent(form.get());
        component->SetName(QStringLiteral("Customer"));
        component->SetBand(group->HeaderBand());
        // btCustomField together with a break name makes the group compare the named component's
        // text instead of a data field.
        group->SetBreakType(btCustomField);
        group->SetBreakName(QStringLiteral("Customer"));
        return component;
    }
};

// Setting KeepTogether clears NewPage and NewColumn. Setting either of those afterwards clears
// KeepTogether again, so at most one of the rules is on.
TEST_F(GroupFixture, KeepTogetherExcludesNewPageAndNewColumn) {
    group->SetNewPage(true);
    group->SetNewColumn(true);
    group->SetKeepTogether(true);
    EXPECT_TRUE(group->KeepTogether());
    EXPECT_FALSE(group->NewPage());
    EXPECT_FALSE(group->NewColumn());
    group->SetNewPage(true);
    EXPECT_TRUE(group->NewPage());
    EXPECT_FALSE(group->KeepTogether());
    group->SetKeepTogether(true);
    group->SetNewColumn(true);
    EXPECT_FALSE(group->KeepTogether());
}

// Writes through the published properties go through the setters, so the exclusive rule holds here
// too: NewPage written after KeepTogether turns KeepTogether off. ReprintOnSubsequentPage defaults
// to on, NewPageThreshold is not stored, and BreakType reads btDataField by default.
TEST_F(GroupFixture, PublishedPropertiesGoThroughTheSetters) {
    const reportengine::EngineClass& cls = TppGroup::StaticClass();
    cls.FindProperty(QStringLiteral("KeepTogether"))->write(*group, true);
    cls.FindProperty(QStringLiteral("NewPage"))->write(*group, true);
    EXPECT_FALSE(group->KeepTogether());
    EXPECT_EQ(cls.FindProperty(QStringLiteral("ReprintOnSubsequentPage"))->defaultValue, 1);
    EXPECT_FALSE(cls.FindProperty(QStringLiteral("NewPageThreshold"))->stored);
    const reportengine::PropertyInfo* breakType = cls.FindProperty(QStringLiteral("BreakType"));
    ASSERT_NE(breakType->enumType, nullptr);
    EXPECT_EQ(breakType->read(*group).toInt(), int(btDataField));
    EXPECT_TRUE(TppBand::StaticClass().FindProperty(QStringLiteral("BeforePrint")));
    EXPECT_TRUE(TppPrintable::StaticClass().FindProperty(QStringLiteral("OnPrint")));
}

// The fixture's group holds index 0, so a second attached group gets 1 and takes the report's
// millimetre unit. A threshold of 25.4 mm is kept as 25400 thousandths of a millimetre and reads
// back in the unit as 25.4. Detaching sets the index to -1 and clears the bands' report.
TEST_F(GroupFixture, AttachingTakesTheReportsBandsAndUnit) {
    report->units = utMillimeters;
    TppGroup* second = NewGroup();
    EXPECT_EQ(second->GetGroupIndex(), 1);
    EXPECT_EQ(second->HeaderBand()->Report(), report);
    EXPECT_EQ(second->Units(), utMillimeters);
    second->SetNewPageThreshold(25.4f);
    EXPECT_EQ(second->mmNewPageThreshold(), 25400);
    EXPECT_FLOAT_EQ(second->NewPageThreshold(), 25.4f);
    second->SetReport(nullptr);
    EXPECT_EQ(second->GetGroupIndex(), -1);
    EXPECT_EQ(second->FooterBand()->Report(), nullptr);
}

// InitBreakValue takes the starting value without a break. CheckBreak then compares exactly, so
// "Acme" followed by "ACME" breaks, and the old text is kept as PriorValue.
TEST_F(GroupFixture, BreakValuesThatDifferOnlyInCaseBreak) {
    TppComponent* customer = BreakOnComponent();
    customer->SetText(QStringLiteral("Acme"));
    group->InitBreakValue();
    EXPECT_FALSE(group->Breaking());
    customer->SetText(QStringLiteral("Acme"));
    group->CheckBreak();
    EXPECT_FALSE(group->Breaking());
    customer->SetText(QStringLiteral("ACME"));
    group->CheckBreak();
    EXPECT_TRUE(group->Breaking());
    EXPECT_EQ(group->PriorValue(), QStringLiteral("Acme"));
    EXPECT_EQ(group->BreakValue(), QStringLiteral("ACME"));
}

// The handler maps every text to "same", so a changed component text no longer causes a break.
TEST_F(GroupFixture, HandlerAndListenersMayChangeTheBreakValue) {
    TppComponent* customer = BreakOnComponent();
    customer->SetText(QStringLiteral("Acme"));
    group->OnGetBreakValue = [](reportengine::EngineObject*, QString& value) { value = QStringLiteral("same"); };
    group->InitBreakValue();
    customer->SetText(QStringLiteral("Other"));
    group->CheckBreak();
    EXPECT_FALSE(group->Breaking());

    // A listener subscribed to the break value event edits the BreakValue parameter after the
    // handler has run. "same" becomes "same!", which differs from the prior "same", so the group
    // breaks.
    auto* listener = new TestLabel(form.get());
    listener->EventMask().set(reportengine::kEventGroupGetBreakValue);
    listener->OnEventNotify = [](TppCommunicator*, TppCommunicator*, int, TraParamList* params) {
        const int index = params->IndexOf(QStringLiteral("BreakValue"));
        params->SetParamValue(index, QString(params->GetParamValue(index).toString() + QStringLiteral("!")));
    };
    group->AddEventListener(listener);
    group->CheckBreak();
    EXPECT_EQ(group->BreakValue(), QStringLiteral("same!"));
    EXPECT_TRUE(group->Breaking());
}

// Read against the call order, the expected log pairs each call with an event id.
// DoBeforeGroupBreak gives its handler and then 28, DoBeforeHeader gives 29 and DoBeforeFooter
// gives 30. EndBreak gives the after-break handler and then 27, and it also counts the occurrence,
// taking BreakNo from 0 to 1.
TEST_F(GroupFixture, EventsRunTheHandlerThenTheEngineEvent) {
    QStringList log;
    auto* listener = new TestLabel(form.get());
    for (int id = 27; id <= 30; ++id) listener->EventMask().set(id);
    listener->OnEventNotify = [&](TppCommunicator*, TppCommunicator*, int id, TraParamList*) {
        log.append(QString::number(id));
    };
    group->AddEventListener(listener);
    group->BeforeGroupBreak = [&](reportengine::EngineObject*) { log.append("BeforeGroupBreak"); };
    group->AfterGroupBreak = [&](reportengine::EngineObject*) { log.append("AfterGroupBreak"); };
    group->DoBeforeGroupBreak();
    group->DoBeforeHeader();
    group->DoBeforeFooter();
    group->EndBreak();
    EXPECT_EQ(log, (QStringList{"BeforeGroupBreak", "28", "29", "30", "AfterGroupBreak", "27"}));
    EXPECT_EQ(group->BreakNo(), 1);
}

// ResetPageNo makes the group number its pages from the first page of each occurrence.
TEST_F(GroupFixture, CacheRecordsKeepPageNumbersPerOccurrence) {
    auto* cache = new TppCacheManager(report);
    cache->SetCacheables({group});
    group->SetResetPageNo(true);
    group->InitBreakValue();
    // The first occurrence fills pages 1 to 3 (cache pages 0 to 2), the second starts on page 4 and ends on 6.
    auto endPage = [&](int absolutePage) {
        report->absolutePageNo = absolutePage;
        group->UpdateLastPage();
        cache->SavePage(absolutePage - 1);
    };
    for (int page = 1; page <= 3; ++page) endPage(page);
    // EndBreak closes the first occurrence. The second occurrence starts on absolute page 4 with
    // the group breaking.
    group->EndBreak();
    group->SetFirstPageNo(4);
    group->SetBreaking(true);
    for (int page = 4; page <= 6; ++page) endPage(page);

    // Restoring a page brings back that occurrence's own state. For example, page 5 reads as 5 - 3
    // = 2 of 3, with BreakNo 1.
    for (int page = 4; page <= 6; ++page) {
        cache->RestorePage(page - 1);
        report->absolutePageNo = page;
        EXPECT_EQ(group->GetPageNo(), page - 3) << page;
        EXPECT_EQ(group->GetPageCount(), 3) << page;
        EXPECT_EQ(group->BreakNo(), 1);
        EXPECT_TRUE(group->Breaking());
    }
    // Cache page 1 is absolute page 2 of the first occurrence. It restores page 2 of 3 with
    // BreakNo 0 and no break, so the later pages did not overwrite the earlier records.
    cache->RestorePage(1);
    report->absolutePageNo = 2;
    EXPECT_EQ(group->GetPageNo(), 2);
    EXPECT_EQ(group->GetPageCount(), 3);
    EXPECT_EQ(group->BreakNo(), 0);
    EXPECT_FALSE(group->Breaking());
}

// The report names this group as the one being kept together, and PrepareKeepTogether gives it a
// cache to roll back to.
TEST_F(GroupFixture, KeepTogetherRollsBackOncePerOccurrence) {
    EnginePtr<TppPage> page{new TppPage(nullptr)};
    report->page = page.get();
    report->keepTogetherGroup = group;
    group->SetKeepTogether(true);
    group->PrepareKeepTogether();
    ASSERT_NE(group->KeepTogetherCache(), nullptr);

    (new TppDrawText(nullptr))->SetPage(page.get());
    report->pageHasContent = true;
    group->SetFirstPageNo(2);
    group->SaveKeepTogetherState();
    EXPECT_FALSE(group->KeptTogether());

    // The occurrence goes on, then runs out of space.
    (new TppDrawText(nullptr))->SetPage(page.get());
    group->SetFirstPageNo(9);
    group->RollBack();
    EXPECT_TRUE(group->KeptTogether());
    EXPECT_EQ(group->FirstPageNo(), 2);
    EXPECT_EQ(page->GetDrawCommandCount(), 1);

    // A second RollBack in the same occurrence leaves FirstPageNo at 9. Only EndBreak clears the
    // kept-together flag for the next occurrence.
    group->SetFirstPageNo(9);
    group->RollBack();
    EXPECT_EQ(group->FirstPageNo(), 9);
    group->EndBreak();
    EXPECT_FALSE(group->KeptTogether());
}

// With nothing on the page, the save itself marks the occurrence as kept together, so no roll back
// is needed.
TEST_F(GroupFixture, AnOccurrenceThatStartsAPageNeedsNoRollBack) {
    EnginePtr<TppPage> page{new TppPage(nullptr)};
    report->page = page.get();
    report->keepTogetherGroup = group;
    group->SetKeepTogether(true);
    group->PrepareKeepTogether();
    group->SaveKeepTogetherState();
    EXPECT_TRUE(group->KeptTogether());
}

// Each case gives the version passed to ConvertVersion and the values expected after the
// conversion.
TEST_F(GroupFixture, OlderDefinitionsShareTheirSingleRules) {
    struct Case {
        int version;
        bool newColumn;
        bool reprint;
        qint32 threshold;
        QString breakName;
    };
    const Case cases[] = {
        {1200, true, false, 25400, "CustNo"}, {2096, true, false, 25400, ""}, {2097, false, true, 0, ""}};
    for (const Case& c : cases) {
        TppGroup* old = nullptr;
        {
            // The setters run inside the LoadingScope, the way a definition is read, and the scope
            // ends before ConvertVersion is called.
            reportengine::LoadingScope scope;
            old = NewGroup();
            old->SetNewPage(true);
            old->SetNewPageThreshold(1.0f);
            old->OldFieldName = QStringLiteral("CustNo");
        }
        old->ConvertVersion(c.version);
        EXPECT_EQ(old->NewColumn(), c.newColumn) << c.version;
        EXPECT_EQ(old->ReprintOnSubsequentPage(), c.reprint) << c.version;
        EXPECT_EQ(old->mmNewColumnThreshold(), c.threshold) << c.version;
        EXPECT_EQ(old->mmNewPageThreshold(), c.threshold) << c.version;
        EXPECT_EQ(old->BreakName(), c.breakName) << c.version;
    }
}

}  // namespace
