// Master-detail links between event-driven pipelines: matching detail records, Null and descending keys,
// master records without details, cycles, skipping, and the pipeline list.
#include "EngineTestClasses.h"
#include "PipelineTestSupport.h"
#include "reportengine/core/ppDBField.h"
#include "reportengine/core/ppDBList.h"
#include "reportengine/core/ppUtilsThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using pipeline_test::MakeTablePipeline;
using pipeline_test::TableRows;
using reportengine::EnginePtr;

namespace {

// Builds a one-column master table whose only field, CustId, holds each key in the order given.
TableRows Keys(std::initializer_list<QVariant> keys) {
    TableRows table{{"CustId"}, {}};
    for (const QVariant& key : keys) table.rows.push_back({key});
    return table;
}

// Builds a detail table of CustId and Item pairs; Walk reports the Item text of each matched
// record.
TableRows Orders(std::initializer_list<std::pair<QVariant, const char*>> rows) {
    TableRows table{{"CustId", "Item"}, {}};
    for (const auto& [key, item] : rows) table.rows.push_back({key, QString::fromUtf8(item)});
    return table;
}

// Links detail to master on CustId and returns the link, so tests can change its case and
// collation settings. The link is created with the detail's owner as owner. DetailSortOrder tells
// the link which way the detail keys run: soAscending by default, soDescending for tables ordered
// from high key to low.
TppMasterFieldLink* LinkOnCustId(TppJITPipeline* detail, TppJITPipeline* master, TppSortOrderType order = soAscending) {
    detail->SetMasterDataPipeline(master);
    auto* link = new TppMasterFieldLink(detail->Owner());
    link->MasterFieldName = "CustId";
    link->DetailFieldName = "CustId";
    link->DetailSortOrder = order;
    detail->AddLink(link);
    return link;
}

// Holds every pipeline a test makes, so Walk can reset all of them together; the pipelines are
// created with form as owner and are never deleted here.
struct LinkFixture : ::testing::Test {
    EnginePtr<TestContainer> form{new TestContainer(nullptr)};
    std::vector<TppDataPipeline*> pipelines;

    // valueCalls, when given, is incremented on each call of the pipeline's field-value handler.
    TppJITPipeline* Pipeline(const QString& name, const TableRows& table, int* valueCalls = nullptr) {
        TppJITPipeline* pipeline = MakeTablePipeline(form.get(), name, table, valueCalls);
        pipelines.push_back(pipeline);
        return pipeline;
    }

    // The engine's walk of a master and its details: "key:items|items" per master record delivered.
    QStringList Walk(TppJITPipeline* master, const std::vector<TppJITPipeline*>& details) {
        // Every pipeline's traversal state is reset against the full list before any pipeline is
        // opened, so a second Walk in the same test starts from fresh link state.
        for (TppDataPipeline* pipeline : pipelines) pipeline->ResetTraversal(pipelines);
        for (TppDataPipeline* pipeline : pipelines) pipeline->Open();
        QStringList lines;
        master->First();
        // A master with no records gives no lines at all.
        if (master->StateContains(TppDataPipeline::NoRecords)) return lines;
        do {
            QStringList parts;
            for (TppJITPipeline* detail : details) {
                // First on a linked detail moves to the records matching the current master
                // record; NoRecords set means that none matched.
                detail->First();
                QStringList items;
                if (!detail->StateContains(TppDataPipeline::NoRecords)) {
                    // The caps of 100 items here and 100 lines below stop a walk that never
                    // reaches EOF from hanging the test.
                    do {
                        items << detail->GetFieldValue("Item").toString();
                        detail->Next();
                    } while (!detail->GetEOF() && items.size() < 100);
                }
                // An empty detail still adds an empty part, so "2:" or "2:|" shows a master record
                // kept without details.
                parts << items.join(',');
            }
            // Each line is the key and a colon, then each detail's items joined by commas, with
            // the details joined by '|'. For example, "1:a|n" is order a and note n for customer
            // 1.
            lines << master->GetFieldValue("CustId").toString() + ":" + parts.join('|');
            master->Next();
        } while (!master->GetEOF() && lines.size() < 100);
        return lines;
    }
};

// Five orders over three customers come back in consecutive runs, one per matching customer key.
TEST_F(LinkFixture, DetailsFollowTheirMasterRecord) {
    TppJITPipeline* customers = Pipeline("plCustomers", Keys({1, 2, 3}));
    TppJITPipeline* orders = Pipeline("plOrders", Orders({{1, "a"}, {1, "b"}, {2, "c"}, {3, "d"}, {3, "e"}}));
    LinkOnCustId(orders, customers);
    EXPECT_TRUE(orders->IsLinked());
    EXPECT_EQ(Walk(customers, {orders}), QStringList({"1:a,b", "2:c", "3:d,e"}));
}

// With skipping off, customer 2, which has no orders, still yields "2:". The test then moves the
// master back to customer 2 and counts traversals, to show that the empty answer comes without
// walking the detail again.
TEST_F(LinkFixture, AMasterRecordWithoutDetailsBreaksTheLinkAndIsRememberedEmpty) {
    TppJITPipeline* customers = Pipeline("plCustomers", Keys({1, 2, 3}));
    int traversals = 0;
    TppJITPipeline* orders = Pipeline("plOrders", Orders({{1, "a"}, {3, "c"}}));
    // The count is set back to zero before the second First, so only that call is measured.
    orders->OnTraverseBy = [&](int) { ++traversals; };
    orders->SetSkipWhenNoRecords(false);
    LinkOnCustId(orders, customers);
    EXPECT_EQ(Walk(customers, {orders}), QStringList({"1:a", "2:", "3:c"}));

    // Back on customer 2: the index knows it has no orders, so the detail answers at once.
    customers->Prior();
    ASSERT_EQ(customers->GetFieldValue("CustId").toInt(), 2);
    traversals = 0;
    orders->First();
    EXPECT_TRUE(orders->LinkBroken());
    EXPECT_TRUE(orders->GetBOF());
    EXPECT_TRUE(orders->GetEOF());
    EXPECT_TRUE(orders->StateContains(TppDataPipeline::NoRecords));
    // Zero traversals means the link answered BOF, EOF and NoRecords without reading any detail
    // record.
    EXPECT_EQ(traversals, 0);
}

// By default a master record with no matching details is dropped, so customer 2 is missing. Once
// one detail turns SkipWhenNoRecords off, customer 2 appears with both details empty.
TEST_F(LinkFixture, MasterRecordsWithoutDetailsAreSkippedUnlessADetailKeepsThem) {
    TppJITPipeline* customers = Pipeline("plCustomers", Keys({1, 2, 3}));
    TppJITPipeline* orders = Pipeline("plOrders", Orders({{1, "a"}, {3, "c"}}));
    TppJITPipeline* notes = Pipeline("plNotes", Orders({{1, "n"}, {3, "m"}}));
    LinkOnCustId(orders, customers);
    LinkOnCustId(notes, customers);
    EXPECT_EQ(Walk(customers, {orders, notes}), QStringList({"1:a|n", "3:c|m"}));
    // SkipsDetails is true while both details skip, and false once notes keeps empty master
    // records.
    EXPECT_TRUE(customers->SkipsDetails());

    notes->SetSkipWhenNoRecords(false);
    EXPECT_EQ(Walk(customers, {orders, notes}), QStringList({"1:a|n", "2:|", "3:c|m"}));
    EXPECT_FALSE(customers->SkipsDetails());
}

// The Null key on the first order sorts before key 1, so the link passes over it and it matches no
// customer.
TEST_F(LinkFixture, ANullLinkValueSortsBeforeAnyMasterValue) {
    TppJITPipeline* customers = Pipeline("plCustomers", Keys({1, 3}));
    TppJITPipeline* orders = Pipeline("plOrders", Orders({{QVariant(), "x"}, {1, "a"}, {3, "c"}}));
    LinkOnCustId(orders, customers);
    EXPECT_EQ(Walk(customers, {orders}), QStringList({"1:a", "3:c"}));
}

// Master and detail both run from high key to low. With soDescending the link still finds all
// three customers, and the two orders of customer 1 come back in their stored order, a2 then a1.
TEST_F(LinkFixture, ADescendingDetailStillFindsItsRecords) {
    TppJITPipeline* customers = Pipeline("plCustomers", Keys({3, 2, 1}));
    TppJITPipeline* orders = Pipeline("plOrders", Orders({{3, "c"}, {2, "b"}, {1, "a2"}, {1, "a1"}}));
    LinkOnCustId(orders, customers, soDescending);
    EXPECT_EQ(Walk(customers, {orders}), QStringList({"3:c", "2:b", "1:a2,a1"}));
}

// By default text keys are compared regardless of case, so ALPHA matches alpha. With
// IsCaseSensitive and ASCII collation no key matches, and skipping off keeps both customers with
// empty details.
TEST_F(LinkFixture, TextKeysMatchWithoutCaseUnlessTheLinkIsCaseSensitive) {
    TppJITPipeline* customers = Pipeline("plCustomers", Keys({"ALPHA", "beta"}));
    TppJITPipeline* orders = Pipeline("plOrders", Orders({{"alpha", "a"}, {"BETA", "b"}}));
    TppMasterFieldLink* link = LinkOnCustId(orders, customers);
    EXPECT_EQ(Walk(customers, {orders}), QStringList({"ALPHA:a", "beta:b"}));
    link->IsCaseSensitive = true;
    link->CollationType = ctASCII;
    orders->SetSkipWhenNoRecords(false);
    EXPECT_EQ(Walk(customers, {orders}), QStringList({"ALPHA:", "beta:"}));
}

TEST_F(LinkFixture, AMasterCycleIsIgnored) {
    TppJITPipeline* a = Pipeline("plA", Keys({1}));
    TppJITPipeline* b = Pipeline("plB", Keys({1}));
    // Making a pipeline its own master is ignored.
    a->SetMasterDataPipeline(a);
    EXPECT_EQ(a->MasterDataPipeline(), nullptr);
    a->SetMasterDataPipeline(b);
    // b would close the loop a to b to a, so this is refused and b keeps no master.
    b->SetMasterDataPipeline(a);
    EXPECT_EQ(a->MasterDataPipeline(), b);
    EXPECT_EQ(b->MasterDataPipeline(), nullptr);
}

// Freeing the master clears the detail's master pointer and removes its links, so the detail is no
// longer linked.
TEST_F(LinkFixture, AFreedMasterLeavesItsDetailUnlinked) {
    TppJITPipeline* customers = Pipeline("plCustomers", Keys({1}));
    TppJITPipeline* orders = Pipeline("plOrders", Orders({{1, "a"}}));
    LinkOnCustId(orders, customers);
    customers->Free();
    EXPECT_EQ(orders->MasterDataPipeline(), nullptr);
    EXPECT_EQ(orders->GetLinkCount(), 0);
    EXPECT_FALSE(orders->IsLinked());
}

// The list built for a report finds pipelines owned by the report's owner form. Names match
// regardless of case, an invisible pipeline is not found and an unknown name gives nullptr. A
// detail can then resolve its master from a stored name through the list.
TEST_F(LinkFixture, TheListFindsVisiblePipelinesOfTheReportsOwnerByName) {
    TppJITPipeline* customers = Pipeline("plCustomers", Keys({1}));
    TppJITPipeline* hidden = Pipeline("plHidden", Keys({1}));
    hidden->SetVisible(false);
    auto* report = new TestLabel(form.get());
    TppDataPipelineList list(report);
    EXPECT_EQ(list.FindPipeline("PLCUSTOMERS"), customers);
    EXPECT_EQ(list.FindPipeline("plHidden"), nullptr);
    EXPECT_EQ(list.FindPipeline("plNone"), nullptr);

    TppJITPipeline* orders = Pipeline("plOrders", Keys({1}));
    orders->SetMasterDataPipelineName("plCustomers");
    orders->ResolveMasterDataPipeline(&list);
    EXPECT_EQ(orders->MasterDataPipeline(), customers);
}

}  // namespace

namespace {

// The program's forms as the list sees them, counting how often it was asked.
class RecordingContainers : public reportengine::ApplicationContainers {
public:
    explicit RecordingContainers(reportengine::EngineComponent* form) : form_(form) {}
    std::vector<reportengine::EngineComponent*> FormsAndDataModules() const override {
        // Counting each query lets the test tell whether the list walked the program's forms.
        ++asked;
        return {form_};
    }
    // Atomic because a worker thread could reach this method; the test expects that it never does.
    mutable std::atomic<int> asked{0};

private:
    reportengine::EngineComponent* form_;
};

// On the calling thread, a pipeline on another form is found through the ApplicationContainers
// service. From a worker during background printing, only the report's own form is searched and
// the service is not asked.
TEST(PipelineList, WalksTheProgramsFormsOnlyOnTheGuiThread) {
    EnginePtr<TestContainer> reportForm(new TestContainer(nullptr));
    EnginePtr<TestContainer> dataForm(new TestContainer(nullptr));
    auto* own = new TppJITPipeline(reportForm.get());
    own->SetName("plOwn");
    auto* other = new TppJITPipeline(dataForm.get());
    other->SetName("plOther");
    auto* report = new TestLabel(reportForm.get());
    // ScopedService installs the recording containers for the length of this test only.
    rtl::ScopedService<reportengine::ApplicationContainers, RecordingContainers> containers(
        reportengine::ApplicationContainersSlot(), std::make_shared<RecordingContainers>(dataForm.get()));

    // plOther lives on dataForm, not on the report's form, so finding it required one query of the
    // containers.
    EXPECT_EQ(TppDataPipelineList(report).FindPipeline("plOther"), other);
    EXPECT_EQ(containers->asked, 1);

    // A background generation makes the engine's main-thread test answer true on its worker; the forms are
    // still not walked there.
    EnterBackgroundPrinting();
    TppDataPipeline* foundOwn = nullptr;
    TppDataPipeline* foundOther = nullptr;
    // The worker builds its own list. It still finds plOwn on the report's form, but not plOther,
    // and asked stays at 1.
    std::thread worker([&] {
        TppDataPipelineList list(report);
        foundOwn = list.FindPipeline("plOwn");
        foundOther = list.FindPipeline("plOther");
    });
    worker.join();
    // This comes after join, so the worker ran entirely inside background printing.
    LeaveBackgroundPrinting();
    EXPECT_EQ(foundOwn, own);
    EXPECT_EQ(foundOther, nullptr);
    EXPECT_EQ(containers->asked, 1);
}

}  // namespace
