// The producer: preview jobs through a registered previewer and its screen device, cancelled jobs, errors during
// generation, the form-class registry, refused settings and drawing a page within its bounds.
#include "reportengine/core/ppDeviceClasses.h"
#include "reportengine/core/ppDeviceScreen.h"
#include "reportengine/core/ppDrwCmd.h"
#include "reportengine/core/ppProd.h"
#include "reportengine/support/RecordingDevice.h"
#include "reportengine/support/ScopedFormClass.h"
#include "reportengine/support/ScreenPreviewer.h"

#include <gtest/gtest.h>
#include <optional>

using reportengine::EngineClass;
using reportengine::EngineComponent;
using reportengine::EngineObject;
using reportengine::EnginePtr;
using reportengine::testing::RecordingDevice;

namespace {

// A report that publishes canned pages; it can fail or be cancelled at a page.
class CannedReport : public TppProducer {
    // Its StaticClass is defined below, naming the class and giving TppProducer's class as the
    // parent.
    REPORTENGINE_CLASS(CannedReport)
public:
    using TppProducer::TppProducer;
    // Runs the base handler, then publishes pages 1 to pageCount one at a time. With pageCount 3
    // and cancelAt 2 it publishes page 1, calls Cancel and returns. With failAt 2 it publishes
    // page 1 and then throws. Any std::exception from the loop goes to HandlePrintException and
    // comes back to the caller as an EPrintError whose message ends with the original text.
    void PageRequest(TppPublisher* sender, TppPageRequest* request) override {
        TppProducer::PageRequest(sender, request);
        try {
            for (int no = 1; no <= pageCount; ++no) {
                // failAt is checked before cancelAt, so if both name the same page the error wins;
                // a value of 0 never matches, since numbering starts at 1.
                if (no == failAt) throw EConvertError(QStringLiteral("bad value"));
                if (no == cancelAt) {
                    // The page at cancelAt is never published.
                    Cancel();
                    return;
                }
                // Each page is built afresh and held by EnginePtr only for this iteration;
                // PublishPage gets it by reference.
                EnginePtr<TppPage> page(new TppPage(nullptr));
                page->AbsolutePageNo = no;
                // This is the count as known while generating: page 2 says 2 pages, even in a
                // report of 3.
                page->AbsolutePageCount = no;
                page->FirstPage = no == 1;
                // Only page pageCount is marked last, so a cancelled or failed run never publishes
                // a last page.
                page->LastPage = no == pageCount;
                page->Final = true;
                Publisher()->PublishPage(*page);
            }
        } catch (const std::exception& error) {
            // Called before the new error is thrown, so it still sees the original exception.
            HandlePrintException(error);
            // With failAt the message becomes this prefix, two line breaks and then "bad value",
            // which the generation test compares exactly.
            throw EPrintError(QStringLiteral("Cannot generate report.\r\n\r\n") + error.what());
        }
    }
    // pageCount is the number of pages published per request. failAt and cancelAt are page
    // numbers, and their default of 0 disables them.
    int pageCount = 3;
    int failAt = 0;
    int cancelAt = 0;

protected:
    // Protected, so code outside the hierarchy can't delete a report directly; the tests leave its
    // lifetime to EnginePtr or to an owner.
    ~CannedReport() override = default;
};

// Built once, on the first call, as a function-local static, so every call returns the same class
// object.
const EngineClass& CannedReport::StaticClass() {
    static const EngineClass cls(QStringLiteral("CannedReport"), &TppProducer::StaticClass());
    return cls;
}

using TestPreviewer = reportengine::testing::ScreenPreviewer;

// A second previewer class, derived from TestPreviewer but distinct from it, used to check that a
// later form registration replaces an earlier one.
class OtherPreviewer : public TestPreviewer {
    REPORTENGINE_CLASS(OtherPreviewer)
public:
    using TestPreviewer::TestPreviewer;
};

const EngineClass& OtherPreviewer::StaticClass() {
    static const EngineClass cls(QStringLiteral("OtherPreviewer"), &TestPreviewer::StaticClass());
    return cls;
}

// Pairs RecordingDevice's class with the name "Recording" that SetDeviceType accepts. The static
// keeps one address, so SetUp and TearDown register and unregister the same object.
const TppDeviceClass& RecordingDeviceClass() {
    static const TppDeviceClass deviceClass{RecordingDevice::StaticClass(), QStringLiteral("Recording")};
    return deviceClass;
}

// A form publishing a save-text handler under the name an older definition gives it.
class SaveTextForm : public TppCommunicator {
    REPORTENGINE_CLASS(SaveTextForm)
public:
    using TppCommunicator::TppCommunicator;
    // The returned handler changes the text in place, wrapping it in angle brackets: "Smith"
    // becomes "<Smith>".
    TppSaveTextEvent QuoteText() {
        return [](reportengine::EngineObject*, QString& text) { text = u'<' + text + u'>'; };
    }
};

const EngineClass& SaveTextForm::StaticClass() {
    // The lambda runs once, with the static's initialisation, so QuoteText is added to the class
    // only once, under the name the save-text test binds.
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("SaveTextForm"), &TppCommunicator::StaticClass());
        reportengine::ClassBuilder<SaveTextForm>(info).Method(QStringLiteral("QuoteText"), &SaveTextForm::QuoteText);
        return info;
    }();
    return cls;
}

class ProducerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Registers TestPreviewer as the form for TppCustomPreviewer for the length of each test.
        // It is held in an optional so TearDown can end the registration first. Tests that
        // register another form in a scope get this one back when their scope ends.
        previewer_.emplace(TppCustomPreviewer::StaticClass(), TestPreviewer::StaticClass());
        // Makes the device type name "Recording" known; TearDown removes it again.
        RegisterDeviceClass(&RecordingDeviceClass());
        // Sets every bit of the mask, so the listener is told of every event id.
        listener_->EventMask().set();
        // Logs each event as "event <id>" in the same list as AfterPrint and PrintingComplete, so
        // tests can check both the counts and the order between them.
        listener_->OnEventNotify = [this](TppCommunicator*, TppCommunicator*, int id, TraParamList*) {
            log_ << QStringLiteral("event %1").arg(id);
        };
        // The listener hangs on both the report and its publisher, so events from either end up in
        // log_.
        report_->AddEventListener(listener_.get());
        report_->Publisher()->AddEventListener(listener_.get());
        report_->AfterPrint = [this](EngineObject*) { log_ << QStringLiteral("AfterPrint"); };
        report_->OnPrintingComplete = [this](EngineObject*) { log_ << QStringLiteral("PrintingComplete"); };
    }
    // Ends the form registration before unregistering the device class, the reverse of SetUp.
    void TearDown() override {
        previewer_.reset();
        UnregisterDeviceClass(&RecordingDeviceClass());
    }
    // Counts whole entries, so "event 1" does not count "event 10".
    int Count(const QString& entry) const { return static_cast<int>(log_.count(entry)); }

    std::optional<ScopedFormClass> previewer_;
    // Both are freed by EnginePtr with the fixture. listener_ is declared before report_, so it is
    // destroyed after the report it listens to.
    EnginePtr<TppCommunicator> listener_{new TppCommunicator(nullptr)};
    EnginePtr<CannedReport> report_{new CannedReport(nullptr)};
    QStringList log_;
};

TEST_F(ProducerFixture, ModalPreviewPrintsTheFirstPageToTheViewerAndEndsWhenTheFormCloses) {
    TppScreenDevice* screen = nullptr;
    // Runs when the preview form is created: it reaches the form's screen device, listens to it
    // too, and raises the before-print notification by hand.
    report_->OnPreviewFormCreate = [&](EngineObject*) {
        // The cast holds because SetUp registered TestPreviewer as the form class.
        screen = static_cast<TestPreviewer*>(report_->PreviewForm())->Screen();
        screen->AddEventListener(listener_.get());
        report_->NotifyBeforePrint();
    };
    // Modal: Print returns only once the form has closed, which is why the checks below find no
    // form and no production.
    report_->Print();

    EXPECT_EQ(report_->PreviewForm(), nullptr);
    EXPECT_FALSE(report_->Producing());
    // A preview asks for its first page only; the viewer asks for more as the user pages.
    EXPECT_EQ(Count(QStringLiteral("event 98")), 1);
    EXPECT_EQ(Count(QStringLiteral("event 1")), 1);
    // AfterPrint comes with the closing form, after the last page, and the job itself fires nothing more.
    ASSERT_EQ(Count(QStringLiteral("AfterPrint")), 1);
    EXPECT_GT(log_.indexOf(QStringLiteral("AfterPrint")), log_.lastIndexOf(QStringLiteral("event 98")));
    // AfterPrint is logged directly after the first event 0.
    EXPECT_EQ(log_.indexOf(QStringLiteral("AfterPrint")), log_.indexOf(QStringLiteral("event 0")) + 1);
    EXPECT_EQ(Count(QStringLiteral("PrintingComplete")), 0);
    EXPECT_EQ(Count(QStringLiteral("event 89")), 0);
    // Event 6 occurs only once, as the very last entry: indexOf finds its first occurrence, and
    // that is the last position.
    EXPECT_EQ(log_.indexOf(QStringLiteral("event 6")), log_.size() - 1);
}

TEST_F(ProducerFixture, WithoutARegisteredPreviewNothingIsProduced) {
    // A null form class for this scope: with no previewer, Print returns without production and no
    // event 99 reaches the log. The fixture's registration comes back when the scope ends.
    const ScopedFormClass none(TppCustomPreviewer::StaticClass(), nullptr);
    report_->Print();
    EXPECT_FALSE(report_->Producing());
    EXPECT_EQ(Count(QStringLiteral("event 99")), 0);
}

TEST_F(ProducerFixture, ACancelledJobSkipsTheDevicesEndButStillCompletesAndKeepsItsResultsUntilReset) {
    report_->SetDeviceType(QStringLiteral("Recording"));
    // Owned by the report and connected to its publisher; the device type "Recording" set above
    // names its class.
    auto* device = new RecordingDevice(report_.get());
    device->SetPublisher(report_->Publisher());
    // Page 1 is published, then Cancel runs before page 2. The device therefore records StartJob,
    // Page 1 and Cancel but never EndJob, while AfterPrint, PrintingComplete and event 89 each
    // still fire once.
    report_->cancelAt = 2;
    report_->PrintToDevices();

    EXPECT_EQ(device->Log(), QStringList({"StartJob", "Page 1", "Cancel"}));
    EXPECT_EQ(Count(QStringLiteral("AfterPrint")), 1);
    EXPECT_EQ(Count(QStringLiteral("PrintingComplete")), 1);
    EXPECT_EQ(Count(QStringLiteral("event 89")), 1);
    EXPECT_EQ(Count(QStringLiteral("event 109")), 1);

    // A second StartJob before Reset keeps the results, so event 109 is not sent again; only after
    // Reset does StartJob fire it a second time.
    report_->StartJob();
    EXPECT_EQ(Count(QStringLiteral("event 109")), 1) << "a cancelled job's results stay until Reset";
    EXPECT_TRUE(report_->ResultsInitialized());
    report_->Reset();
    report_->StartJob();
    EXPECT_EQ(Count(QStringLiteral("event 109")), 2);
}

TEST_F(ProducerFixture, AnErrorDuringGenerationReachesTheCallerAfterTheJobEnded) {
    report_->SetDeviceType(QStringLiteral("Recording"));
    auto* device = new RecordingDevice(report_.get());
    device->SetPublisher(report_->Publisher());
    // Page 1 goes out, then the EConvertError at page 2 becomes the EPrintError caught below.
    report_->failAt = 2;
    try {
        report_->PrintToDevices();
        // Reached only if PrintToDevices returns normally, which fails the test.
        FAIL() << "no error";
    } catch (const EPrintError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Cannot generate report.\r\n\r\nbad value"));
    }
    // The job still ends on the publisher; the cancelled device is no longer busy with it.
    EXPECT_EQ(device->Log(), QStringList({"StartJob", "Page 1", "Cancel", "EndJob"}));
    EXPECT_EQ(Count(QStringLiteral("event 89")), 1);
    EXPECT_FALSE(device->Busy());
}

TEST_F(ProducerFixture, TheLaterFormRegisteredForAClassWinsAndUnregisteringLeavesNone) {
    // Registering again for the same class replaces TestPreviewer, and the replaced class also
    // drops out of the by-name class lookup.
    RegisterFormClass(TppCustomPreviewer::StaticClass(), OtherPreviewer::StaticClass());
    EXPECT_EQ(FindFormClass(TppCustomPreviewer::StaticClass()), &OtherPreviewer::StaticClass());
    EXPECT_EQ(reportengine::FindClass(QStringLiteral("ScreenPreviewer")), nullptr);
    UnregisterFormClass(&TppCustomPreviewer::StaticClass());
    EXPECT_EQ(FindFormClass(TppCustomPreviewer::StaticClass()), nullptr);
    EXPECT_EQ(reportengine::FindClass(QStringLiteral("OtherPreviewer")), nullptr);
    // A second unregister, with nothing left registered for the class, must pass without error;
    // TearDown then ends the fixture's scoped registration.
    UnregisterFormClass(&TppCustomPreviewer::StaticClass());
}

TEST_F(ProducerFixture, AFormClassRegisteredForAScopePutsBackTheOneItFoundAlsoWhenNested) {
    {
        // Each ScopedFormClass remembers the registration it found and restores it on destruction:
        // null inside, OtherPreviewer in between, and the fixture's TestPreviewer after both
        // scopes.
        const ScopedFormClass other(TppCustomPreviewer::StaticClass(), OtherPreviewer::StaticClass());
        EXPECT_EQ(FindFormClass(TppCustomPreviewer::StaticClass()), &OtherPreviewer::StaticClass());
        {
            const ScopedFormClass none(TppCustomPreviewer::StaticClass(), nullptr);
            EXPECT_EQ(FindFormClass(TppCustomPreviewer::StaticClass()), nullptr);
        }
        EXPECT_EQ(FindFormClass(TppCustomPreviewer::StaticClass()), &OtherPreviewer::StaticClass());
    }
    EXPECT_EQ(FindFormClass(TppCustomPreviewer::StaticClass()), &TestPreviewer::StaticClass());
    // The restored form class can be found by its name again, while OtherPreviewer cannot.
    EXPECT_EQ(reportengine::FindClass(TestPreviewer::StaticClass().Name()), &TestPreviewer::StaticClass());
    EXPECT_EQ(reportengine::FindClass(QStringLiteral("OtherPreviewer")), nullptr);
}

TEST_F(ProducerFixture, SettingsAreRefusedWhilePrintingAndAnUnknownDeviceKeepsTheOld) {
    // An unknown name is ignored and the type stays at "Screen"; a registered name such as
    // "Recording" is taken.
    report_->SetDeviceType(QStringLiteral("NoSuchDevice"));
    EXPECT_EQ(report_->DeviceType(), QStringLiteral("Screen"));
    report_->SetDeviceType(QStringLiteral("Recording"));
    EXPECT_EQ(report_->DeviceType(), QStringLiteral("Recording"));

    // While printing, the setters for the text file name, modal preview and archive file name
    // leave their values unchanged. Once printing is false, the same text file name is accepted.
    report_->SetPrinting(true);
    report_->SetTextFileName(QStringLiteral("out.txt"));
    report_->SetModalPreview(false);
    report_->SetArchiveFileName(QStringLiteral("a.raf"));
    EXPECT_TRUE(report_->TextFileName().isEmpty());
    EXPECT_TRUE(report_->ModalPreview());
    EXPECT_TRUE(report_->ArchiveFileName().isEmpty());
    report_->SetPrinting(false);
    report_->SetTextFileName(QStringLiteral("out.txt"));
    EXPECT_EQ(report_->TextFileName(), QStringLiteral("out.txt"));
}

TEST_F(ProducerFixture, TheDescriptionWritesThroughTheAccessorsAndCancels) {
    // Looks up the description by the report's class; the assertion expects the TppProducer one.
    const TraRTTI* description = TraRTTIClassRegistry::FindRTTIClass(report_->ClassType());
    ASSERT_EQ(description, &TraTppProducerRTTI::Instance());
    // SetPropValue reports true, yet DeviceType stays "Screen": the write goes through the same
    // setter, which keeps the old type for an unknown name.
    EXPECT_TRUE(description->SetPropValue(report_.get(), QStringLiteral("DeviceType"), QStringLiteral("Nowhere")));
    EXPECT_EQ(report_->DeviceType(), QStringLiteral("Screen"));
    TraPropRec rec;
    // OnSaveText is described as event 9, and its first parameter is a var one, matching the
    // QString& that the handler changes in place.
    ASSERT_TRUE(description->GetPropRec(report_->ClassType(), QStringLiteral("OnSaveText"), rec));
    EXPECT_EQ(rec.EventID, 9);
    ASSERT_TRUE(rec.Params);
    EXPECT_TRUE(rec.Params->GetParamRec(0).IsVar);
    TraParamList none;
    // Calling Cancel by name with an empty parameter list marks the report as asked to cancel, as
    // CancelRequested shows.
    EXPECT_TRUE(description->CallMethod(report_.get(), QStringLiteral("Cancel"), none));
    EXPECT_TRUE(report_->CancelRequested());
}

TEST(ProducerSaveText, TheOwnersPublishedHandlerIsBoundByNameAndAnUnknownNameChangesNothing) {
    EnginePtr<SaveTextForm> form{new SaveTextForm(nullptr)};
    // Created with the form as owner, so BindOnSaveText can look the handler up by name on that
    // owner.
    auto* report = new CannedReport(form.get());
    // An unknown name leaves OnSaveText empty; binding "QuoteText" sets it to the form's handler,
    // which turns "Smith" into "<Smith>".
    report->BindOnSaveText(QStringLiteral("Missing"));
    EXPECT_FALSE(report->OnSaveText);
    report->BindOnSaveText(QStringLiteral("QuoteText"));
    ASSERT_TRUE(report->OnSaveText);
    QString text = QStringLiteral("Smith");
    report->OnSaveText(report, text);
    EXPECT_EQ(text, QStringLiteral("<Smith>"));
}

TEST_F(ProducerFixture, TheScreenCannotPrintInTheBackground) {
    EXPECT_THROW(report_->InternalPrintInBackground(nullptr, QStringLiteral("Screen"), QString(), QString()),
                 EBackgroundPrintError);
    // The background print manager refuses a producer that is no report by name; the job is not dropped.
    EXPECT_THROW(report_->InternalPrintInBackground(nullptr, QStringLiteral("Recording"), QString(), QString()),
                 EBackgroundPrintError);
}

// Counts the commands it is asked to draw.
class CountingDevice : public TppDevice {
public:
    using TppDevice::TppDevice;
    // Records each command's Left and reports it as drawn, so the test can see which commands
    // DrawPage passed on.
    bool DrawCommand(TppDrawCommand* command) override {
        drawn.push_back(command->Left);
        return true;
    }
    std::vector<int> drawn;
};

TEST(DevicePageDrawing, CommandsStartingBeyondThePageAreSkipped) {
    EnginePtr<TppPage> page(new TppPage(nullptr));
    const TppPageDef pageDef = page->PageDef();
    // Commands start at left 0, exactly on the right edge, and one past it; a fourth starts one
    // below the bottom edge.
    for (int left : {0, pageDef.mmWidth, pageDef.mmWidth + 1}) {
        auto* command = new TppDrawShape(nullptr);
        command->Left = left;
        command->SetPage(page.get());
    }
    auto* below = new TppDrawShape(nullptr);
    below->Top = pageDef.mmHeight + 1;
    below->SetPage(page.get());
    EnginePtr<CountingDevice> device(new CountingDevice(nullptr));
    device->DrawPage(*page);
    // The command on the right edge is still drawn; those starting past the width or the height
    // are skipped.
    EXPECT_EQ(device->drawn, std::vector<int>({0, pageDef.mmWidth}));
}

}  // namespace
