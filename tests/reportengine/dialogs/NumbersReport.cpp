// The numbered list of the page generator's tests, without their recording device.
#include "NumbersReport.h"

#include "reportengine/support/EngineTestFixture.h"

// Calls the engine fixture's SetUp in the constructor and TearDown in the destructor, so its
// report lives exactly as long as a NumbersReport does.
class NumbersReportFixture : public EngineFixture {
public:
    explicit NumbersReportFixture(int records) {
        SetUp();
        // The device gets no publisher, so pages are generated without being recorded.
        device_->SetPublisher(nullptr);
        // The report is generated in two passes.
        report_->SetPassSetting(psTwoPass);
        BuildList(records);
    }
    ~NumbersReportFixture() override { TearDown(); }
    void TestBody() override {}
    TppReport& Report() const { return *report_; }
};

NumbersReport::NumbersReport(int records) : fixture_(std::make_unique<NumbersReportFixture>(records)) {}

NumbersReport::~NumbersReport() = default;

TppProducer& NumbersReport::Producer() const { return fixture_->Report(); }

int NumbersReport::PageCount() const { return fixture_->Report().GetPageCount(); }

void NumbersReport::ShowNoDataDialog() { fixture_->Report().SetNoDataBehaviors({ndMessageDialog, ndBlankPage}); }
