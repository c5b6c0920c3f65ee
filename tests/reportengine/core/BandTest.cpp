// Bands: a new band, the heights a band refuses, components moved up when it shrinks, its lists, its events,
// heights read from older definitions and their conversion.
#include "EngineTestClasses.h"
#include "ReportObjects.h"
#include "reportengine/core/LoadingScope.h"

#include <gtest/gtest.h>

using reportengine::EnginePtr;
using reportengine::kVertical;

namespace {

// A component that joins its band's calculation list, as custom variables do.
class TestVariable : public TppComponent {
    // The class macro comes before the access specifier, so whatever it declares is private; the
    // class description it refers to is defined below.
    REPORTENGINE_CLASS(TestVariable)
public:
    using TppComponent::TppComponent;
    // Returning true makes SetBand put this component on the band's calculation list. The plain
    // TppComponent added between two of these in CalculationListFollowsItsVariables is left out,
    // so the count there stays 2.
    bool JoinsCalculationList() const override { return true; }
};

// A form whose published handler older definitions name as a band's print handler.
class PrintHandlerForm : public TppCommunicator {
    REPORTENGINE_CLASS(PrintHandlerForm)
public:
    using TppCommunicator::TppCommunicator;
    // The returned handler captures this form and counts calls in printed.
    // TheOldPrintHandlerBecomesBeforePrint reads that count to see whether the band reached the
    // handler through its old name.
    TppBand::TNotifyEvent DetailPrint() {
        return [this](reportengine::EngineObject*) { ++printed; };
    }
    int printed = 0;
};

}  // namespace

// The description is built only on the first call. It registers DetailPrint as a method under the
// name "DetailPrint", which is the name a band's OldPrintHandlerName is set to, so ConvertVersion
// can find the handler on the band's owner.
const reportengine::EngineClass& PrintHandlerForm::StaticClass() {
    static const reportengine::EngineClass& cls = []() -> const reportengine::EngineClass& {
        static reportengine::EngineClass info(QStringLiteral("PrintHandlerForm"), &TppCommunicator::StaticClass());
        reportengine::ClassBuilder<PrintHandlerForm>(info).Method(QStringLiteral("DetailPrint"),
                                                                  &PrintHandlerForm::DetailPrint);
        return info;
    }();
    return cls;
}

// Only a name and the TppComponent parent are given. The calculation-list behaviour comes from the
// JoinsCalculationList override, not from this description.
const reportengine::EngineClass& TestVariable::StaticClass() {
    static const reportengine::EngineClass cls(QStringLiteral("TestVariable"), &TppComponent::StaticClass());
    return cls;
}

namespace {

// Every band and component is built with form as its owner argument. Bands get report as their
// report, so page size, units and reset counts come from that one TestReport.
struct BandFixture : ::testing::Test {
    EnginePtr<TestContainer> form{new TestContainer(nullptr)};
    TestReport* report = new TestReport(form.get());

    // The band is tied to the report here because its height limits come from the report. The
    // printable height in report->pageDef is the ceiling a static band may not exceed.
    TestBand* NewBand() {
        auto* band = new TestBand(form.get(), TppBandType::Detail);
        band->SetReport(report);
        return band;
    }
    // Top and height are in thousandths of a millimetre: 25400 is one inch, as
    // HeightInUnitsAndWhileReading shows.
    TppComponent* NewComponent(TppBand* band, qint32 top, qint32 height) {
        auto* component = new TppComponent(form.get());
        component->SetBand(band);
        component->SetmmTop(top);
        component->SetmmHeight(height);
        return component;
    }
};

// A band with no owner and no report still starts 13229 high. That is 50 screen pixels, the
// spHeight it reports and the value checked at the end of
// OlderDefinitionsConvertPixelHeightsAndBottomOffsets. Without a report its printable width is 0.
TEST_F(BandFixture, NewBandIs13229HighStaticVisibleInInches) {
    EnginePtr<TestBand> band{new TestBand(nullptr, TppBandType::Detail)};
    EXPECT_EQ(band->mmHeight(), 13229);
    EXPECT_EQ(band->spHeight(), 50);
    EXPECT_EQ(band->PrintHeight(), phStatic);
    EXPECT_TRUE(band->Visible());
    EXPECT_EQ(band->Units(), utInches);
    EXPECT_EQ(band->GetPrintableWidth(), 0);
}

TEST_F(BandFixture, HeightsTheLayoutCannotTakeAreRefused) {
    const qint32 printable = report->pageDef.GetPrintableHeight();
    struct Case {
        const char* what;
        bool withComponent;
        TppPrintHeightType printHeight;
        qint32 height;
        qint32 expected;
    };
    // Zero is refused only when the band holds components. A static band may be exactly as tall as
    // the printable height but not one unit taller, while a dynamic band may exceed it. A refused
    // value leaves the new band's 13229.
    const Case cases[] = {
        {"zero with components", true, phStatic, 0, 13229},
        {"zero on an empty band", false, phStatic, 0, 0},
        {"static taller than the page", false, phStatic, printable + 1, 13229},
        {"dynamic taller than the page", false, phDynamic, printable + 1, printable + 1},
        {"static as tall as the page", false, phStatic, printable, printable},
    };
    // A fresh band for each case keeps a refused height from being judged against the previous
    // case's height.
    for (const Case& c : cases) {
        TestBand* band = NewBand();
        band->SetPrintHeight(c.printHeight);
        if (c.withComponent) NewComponent(band, 0, 1000);
        band->SetmmHeight(c.height);
        EXPECT_EQ(band->mmHeight(), c.expected) << c.what;
    }
}

// Shrinking from 30000 to 10000: fits ends at 3000 and stays put. low ends at 11000, so it is
// raised to 10000 - 2000 = 8000. tall is 12000 high, more than the band, so it goes to the top at
// 0.
TEST_F(BandFixture, LoweringTheHeightMovesComponentsUp) {
    TestBand* band = NewBand();
    band->SetmmHeight(30000);
    TppComponent* fits = NewComponent(band, 1000, 2000);
    TppComponent* low = NewComponent(band, 9000, 2000);
    TppComponent* tall = NewComponent(band, 9000, 12000);
    band->SetmmHeight(10000);
    EXPECT_EQ(fits->mmTop(), 1000);
    EXPECT_EQ(low->mmTop(), 8000);
    EXPECT_EQ(tall->mmTop(), 0);
}

// The band's units start as inches, so 1.0 becomes 25400. Once the report's units change, calling
// SetReport again makes the band read them, and the same height reads 25.4 millimetres. Offsets
// and positions then convert the same way: 2 mm becomes 2000 and 50 mm becomes 50000.
TEST_F(BandFixture, HeightInUnitsAndWhileReading) {
    TestBand* band = NewBand();
    band->SetHeight(1.0f);
    EXPECT_EQ(band->mmHeight(), 25400);
    EXPECT_FLOAT_EQ(band->Height(), 1.0f);
    report->units = utMillimeters;
    band->SetReport(report);
    EXPECT_FLOAT_EQ(band->Height(), 25.4f);
    band->SetBottomOffset(2.0f);
    band->SetPrintPosition(50.0f);
    EXPECT_EQ(band->mmBottomOffset(), 2000);
    EXPECT_EQ(band->mmPrintPosition(), 50000);
}

TEST_F(BandFixture, OlderDefinitionsConvertPixelHeightsAndBottomOffsets) {
    struct Case {
        int version;
        qint32 height;
        qint32 bottomOffset;
    };
    // A height of 50 read from the stream; a dynamic band with a component reaching 30 pixels down.
    const qint32 fiftyPixels = ConvertToMMThousandths(utScreenPixels, kVertical, nullptr, 50);
    // Inside the loading scope the values are kept as read: 50.4 is stored as 50, and the
    // component spans 10 to 30. Version 2096 reads these as screen pixels and converts them, 50 to
    // 13229. Version 2097 keeps them and sets the bottom offset to 50 - 30 = 20. Version 3000
    // keeps the height and leaves the offset at 0.
    const qint32 thirtyPixels = ConvertToMMThousandths(utScreenPixels, kVertical, nullptr, 30);
    const Case cases[] = {{2096, fiftyPixels, fiftyPixels - thirtyPixels}, {2097, 50, 50 - 30}, {3000, 50, 0}};
    for (const Case& c : cases) {
        TestBand* band = nullptr;
        TppComponent* component = nullptr;
        {
            // The scope ends before ConvertVersion runs, so the conversion works on values set as
            // if read from a definition.
            reportengine::LoadingScope scope;
            band = new TestBand(form.get(), TppBandType::Detail);
            band->SetReport(report);
            band->SetHeight(50.4f);
            band->SetPrintHeight(phDynamic);
            component = new TppComponent(form.get());
            component->SetBand(band);
            component->SetTop(10);
            component->SetHeight(20);
        }
        band->ConvertVersion(c.version);
        EXPECT_EQ(band->mmHeight(), c.height) << c.version;
        EXPECT_EQ(band->mmBottomOffset(), c.bottomOffset) << c.version;
    }
    EXPECT_EQ(fiftyPixels, 13229);
}

// The band's owner is handlerForm, where the handler name is looked up. Both versions are tried
// with fresh bands. A count of 1 shows that exactly one of the two versions turns the old name
// into a BeforePrint handler.
TEST_F(BandFixture, TheOldPrintHandlerBecomesBeforePrint) {
    EnginePtr<PrintHandlerForm> handlerForm{new PrintHandlerForm(nullptr)};
    auto* oldReport = new TestReport(handlerForm.get());
    for (int version : {1269, 1270}) {
        auto* band = new TestBand(handlerForm.get(), TppBandType::Detail);
        band->SetReport(oldReport);
        band->OldPrintHandlerName = QStringLiteral("DetailPrint");
        band->ConvertVersion(version);
        band->DoBeforePrint();
    }
    EXPECT_EQ(handlerForm->printed, 1);
}

// Only the two TestVariables are counted. Setting a band of nullptr takes second off the list
// (index -1). Removing it again afterwards leaves first as the only entry.
TEST_F(BandFixture, CalculationListFollowsItsVariables) {
    TestBand* band = NewBand();
    auto* first = new TestVariable(form.get());
    auto* second = new TestVariable(form.get());
    first->SetBand(band);
    NewComponent(band, 0, 100);
    second->SetBand(band);
    EXPECT_EQ(band->GetVariableCount(), 2);
    EXPECT_EQ(band->IndexOfVariable(second), 1);
    second->SetBand(nullptr);
    EXPECT_EQ(band->GetVariableCount(), 1);
    EXPECT_EQ(band->IndexOfVariable(second), -1);
    band->RemoveVariable(second);
    EXPECT_EQ(band->GetVariable(0), first);
}

// Each Do call runs the band's own handler first, then notifies listeners with an event id: 24
// BeforePrint, 23 AfterPrint, 26 BeforeGenerate, 25 AfterGenerate. The listener hears them only
// because ids 23 to 26 are set in its mask.
TEST_F(BandFixture, PrintEventsRunTheHandlerThenTheEngineEvent) {
    TestBand* band = NewBand();
    auto* listener = new TestLabel(form.get());
    QStringList log;
    listener->OnEventNotify = [&](TppCommunicator*, TppCommunicator*, int id, TraParamList*) {
        log.append(QString::number(id));
    };
    for (int id = 23; id <= 26; ++id) listener->EventMask().set(id);
    band->AddEventListener(listener);
    band->BeforePrint = [&](reportengine::EngineObject*) { log.append("BeforePrint"); };
    band->AfterPrint = [&](reportengine::EngineObject*) { log.append("AfterPrint"); };
    band->BeforeGenerate = [&](reportengine::EngineObject*) { log.append("BeforeGenerate"); };
    band->AfterGenerate = [&](reportengine::EngineObject*) { log.append("AfterGenerate"); };
    band->DoBeforePrint();
    band->DoAfterPrint();
    band->DoBeforeGenerate();
    band->DoAfterGenerate();
    EXPECT_EQ(log,
              (QStringList{"BeforePrint", "24", "AfterPrint", "23", "BeforeGenerate", "26", "AfterGenerate", "25"}));
}

// A print count of 0 still prints once. Hiding the band and the first switch to dynamic each reset
// the report. The second, identical SetPrintHeight does not, giving two resets. Without a report
// the band has index -1.
TEST_F(BandFixture, PrintCountAndSettingsResetTheReport) {
    TestBand* band = NewBand();
    band->SetPrintCount(3);
    EXPECT_EQ(band->PrintTimes(), 3);
    band->SetPrintCount(0);
    EXPECT_EQ(band->PrintTimes(), 1);
    const int resets = report->resets;
    band->SetVisible(false);
    band->SetPrintHeight(phDynamic);
    band->SetPrintHeight(phDynamic);
    EXPECT_EQ(report->resets, resets + 2);
    band->SetReport(nullptr);
    EXPECT_EQ(band->GetIndex(), -1);
}

}  // namespace
