// Data-aware components and groups over a pipeline: following the band's pipeline, a freed pipeline, the
// field's data type on draw commands, and groups breaking on a field compared exactly.
#include "EngineTestClasses.h"
#include "PipelineTestSupport.h"
#include "ReportObjects.h"
#include "reportengine/core/ppDrwCmd.h"
#include "reportengine/core/ppPage.h"
#include "reportengine/core/ppTypesTexts.h"

#include <gtest/gtest.h>

using reportengine::EnginePtr;

namespace {

// A data-aware component that prints text.
class TestDBText : public TppComponent {
    REPORTENGINE_CLASS(TestDBText)
public:
    // Draws through TppDrawText and makes DataField the default property, edited with the field
    // list.
    explicit TestDBText(reportengine::EngineComponent* owner) : TppComponent(owner) {
        SetDrawCommandClass(&TppDrawText::StaticClass());
        SetDefaultProp(QStringLiteral("DataField"), reportengine::kPropEditFieldList);
    }
    bool IsDataAware() const override { return true; }
};

}  // namespace

// Registers the class under its name with TppComponent as parent.
const reportengine::EngineClass& TestDBText::StaticClass() {
    static const reportengine::EngineClass cls(QStringLiteral("TestDBText"), &TppComponent::StaticClass());
    return cls;
}

namespace {

// The form owns both table pipelines. The Customers rows differ first only in the case of Name,
// then only in City.
struct DataComponentFixture : ::testing::Test {
    EnginePtr<TestContainer> form{new TestContainer(nullptr)};
    TestReport* report = new TestReport(form.get());
    TppDataPipeline* customers =
        pipeline_test::MakeTablePipeline(form.get(), QStringLiteral("Customers"),
                                         {{"Name", "City"}, {{"acme", "Oslo"}, {"ACME", "Oslo"}, {"ACME", "Rome"}}});
    TppDataPipeline* orders = pipeline_test::MakeTablePipeline(form.get(), QStringLiteral("Orders"), {{"No"}, {{"1"}}});

    // The band is given the report, so components on it can reach the report's pipeline.
    TestBand* NewBand() {
        auto* band = new TestBand(form.get(), TppBandType::Detail);
        band->SetReport(report);
        return band;
    }
};

TEST_F(DataComponentFixture, ChoosingAnotherPipelineEndsTheLinkToTheBands) {
    report->dataPipeline = customers;
    auto* text = new TestDBText(form.get());
    text->SetBand(NewBand());
    // With ParentDataPipeline set, the component takes the pipeline from its band's report.
    text->SetParentDataPipeline(true);
    EXPECT_EQ(text->DataPipeline(), customers);

    // Choosing a pipeline directly clears ParentDataPipeline. Setting the flag again goes back to
    // the report's pipeline.
    text->SetDataPipeline(orders);
    EXPECT_FALSE(text->ParentDataPipeline());
    text->SetParentDataPipeline(true);
    EXPECT_EQ(text->DataPipeline(), customers);
}

TEST_F(DataComponentFixture, FreeingThePipelineLeavesTheComponentWithout) {
    auto* text = new TestDBText(form.get());
    text->SetDataPipeline(orders);
    // Freeing the pipeline clears the component's reference to it.
    orders->Free();
    EXPECT_EQ(text->DataPipeline(), nullptr);
}

TEST_F(DataComponentFixture, FieldCaptionAndDataTypeComeFromThePipeline) {
    auto* text = new TestDBText(form.get());
    text->SetName(QStringLiteral("CityText"));
    text->SetDataPipeline(customers);
    text->SetDataField(QStringLiteral("City"));
    // The caption is the data field when one is set, otherwise the component's name.
    EXPECT_EQ(text->Caption(), QStringLiteral("City"));
    text->SetDataField(QString());
    EXPECT_EQ(text->Caption(), QStringLiteral("CityText"));

    text->SetDataField(QStringLiteral("City"));
    customers->Open();
    text->SetDrawComponent(true);
    EnginePtr<TppPage> page{new TppPage(nullptr)};
    // With the pipeline open, Generate puts one draw command on the page, and that command carries
    // the field's data type.
    text->Generate(page.get());
    ASSERT_EQ(page->GetDrawCommandCount(), 1);
    EXPECT_EQ(page->GetDrawCommand(0)->DataType, customers->GetFieldDataType(QStringLiteral("City")));
    EXPECT_TRUE(text->IsDataAvailable());
    EXPECT_EQ(text->DefaultPropName(), QStringLiteral("DataField"));
    EXPECT_EQ(text->GetDefaultPropHint(), EngineText(203));
}

struct FieldBreak {
    QString field;
    std::vector<bool> breaks;
};

TEST_F(DataComponentFixture, GroupsBreakOnFieldValuesComparedExactly) {
    // Name breaks only on row 2, because "acme" and "ACME" differ when compared exactly. City
    // breaks only on row 3, where Oslo turns to Rome.
    const FieldBreak cases[] = {{"Name", {false, true, false}}, {"City", {false, false, true}}};
    for (const FieldBreak& c : cases) {
        auto* group = new TppGroup(form.get());
        group->SetReport(report);
        group->SetDataPipeline(customers);
        group->SetBreakName(c.field);
        customers->Open();
        customers->First();
        // The break value is taken from the first record before any check, so the first check
        // never breaks.
        group->InitBreakValue();
        std::vector<bool> breaks;
        while (!customers->GetEOF()) {
            group->CheckBreak();
            breaks.push_back(group->Breaking());
            // The flag is reset after each row, so each entry records only that row's result.
            group->SetBreaking(false);
            customers->Next();
        }
        EXPECT_EQ(breaks, c.breaks) << c.field.toStdString();
        customers->Close();
        // The description joins text 331, the group's index and the break field.
        EXPECT_EQ(group->GetDescription(),
                  EngineText(331) + QStringLiteral(" [%1]: ").arg(group->GetGroupIndex()) + c.field);
    }
}

TEST_F(DataComponentFixture, AConstantBreakValueBreaksOnlyOnAPipelineWithoutRecords) {
    auto* group = new TppGroup(form.get());
    group->SetReport(report);
    // The handler gives the same value for every record, so moving to the second customer does not
    // break.
    group->OnGetBreakValue = [](reportengine::EngineObject*, QString& value) { value = QStringLiteral("same"); };
    group->SetDataPipeline(customers);
    group->SetBreakName(QStringLiteral("Name"));
    customers->Open();
    customers->First();
    group->InitBreakValue();
    customers->Next();
    group->CheckBreak();
    EXPECT_FALSE(group->Breaking());

    auto* empty = pipeline_test::MakeTablePipeline(form.get(), QStringLiteral("Empty"), {{"Name"}, {}});
    group->SetDataPipeline(empty);
    empty->Open();
    empty->First();
    // On a pipeline without records the group still breaks, even with the constant value.
    group->CheckBreak();
    EXPECT_TRUE(group->Breaking());
    // Freeing the pipeline clears the group's reference to it.
    empty->Free();
    EXPECT_EQ(group->DataPipeline(), nullptr);
}

}  // namespace
