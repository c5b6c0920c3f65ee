// The publisher and its devices: request cycles served by generation or from the page cache, the devices' job
// states, device stacks, devices that leave while they are served, and the engine events.
#include "reportengine/core/ppDevicePublisher.h"
#include "reportengine/core/ppDeviceScreen.h"
#include "reportengine/core/ppDrwCmd.h"
#include "reportengine/support/RecordingDevice.h"

#include <gtest/gtest.h>
#include <atomic>

#include <future>
#include <thread>

using reportengine::EnginePtr;
using reportengine::testing::RecordingDevice;

namespace {

using Pages = std::vector<int>;

// Stands in for the producer: generates the pages of a report of pageCount pages from the first on, as the
// engine does, until the publisher's request is granted.
class PublisherFixture : public ::testing::Test {
protected:
    // Any request the publisher can't meet from its cache calls Generate, as the producer would.
    void SetUp() override {
        publisher_->OnNeedPages = [this](TppPublisher*, TppPageRequest*) { Generate(); };
        // Only events 98, 99, 100 and 109 reach the listener.
        listener_->EventMask().set(98).set(99).set(100).set(109);
        listener_->OnEventNotify = [this](TppCommunicator*, TppCommunicator*, int eventId, TraParamList* params) {
            events_.push_back(eventId);
            // An event with exactly one parameter also records that parameter's engine object as a
            // page; other events add only their id.
            if (params && params->Count() == 1)
                eventPages_.push_back(params->GetParamValue(0).value<reportengine::EngineObject*>());
        };
        publisher_->AddEventListener(listener_.get());
    }

    // Counts each call, then publishes from page 1 upward and stops as soon as the publisher
    // reports the request granted: a single-page request for page 4 publishes pages 1 to 4 out of
    // 5.
    void Generate() {
        ++generations_;
        for (int no = 1; no <= pageCount_; ++no) {
            EnginePtr<TppPage> page(new TppPage(nullptr));
            page->AbsolutePageNo = no;
            page->AbsolutePageCount = no;  // the count as known while generating
            page->PageNo = no;
            page->PageCount = no;
            page->FirstPage = no == 1;
            page->LastPage = no == pageCount_;
            page->Final = true;
            // Only page calculationPage_ is a calculation page; the default of 0 marks none.
            page->Calculation = no == calculationPage_;
            // Every page carries one page-count command whose text is the count as known then; the
            // cache test expects it rewritten to "5" once the last page is out.
            auto* count = new TppDrawCalc(nullptr);
            count->CalcType = ctPageCount;
            count->Text = QString::number(no);
            count->SetPage(page.get());
            publisher_->PublishPage(*page);
            // Checked after each page, so generation never runs past the page that granted the
            // request.
            if (publisher_->RequestGranted()) return;
        }
    }

    // A recording device connected to the publisher, freed with the fixture unless a test frees it.
    RecordingDevice* Connect(TppPageSettingType setting = psAll, int pageRequested = 1) {
        // The request is set before connecting, and owner_ frees the device with the fixture.
        auto* device = new RecordingDevice(owner_.get());
        device->PageRequest().SetPageSetting(setting);
        device->PageRequest().SetPageRequested(pageRequested);
        device->SetPublisher(publisher_.get());
        return device;
    }

    // A stacked device shares a slot with any other of the same key, so connecting it can push an
    // earlier one down.
    RecordingDevice* Stacked(const QString& key) {
        auto* device = new RecordingDevice(owner_.get());
        device->SetStacked(true);
        device->SetStackKey(key);
        device->SetPublisher(publisher_.get());
        return device;
    }

    // A snapshot in the publisher's own order, so tests can compare both membership and order.
    std::vector<TppDevice*> Connected() const {
        std::vector<TppDevice*> devices;
        for (int index = 0; index < publisher_->GetDeviceCount(); ++index)
            devices.push_back(publisher_->GetDevice(index));
        return devices;
    }

    int Count(int eventId) const { return static_cast<int>(std::count(events_.begin(), events_.end(), eventId)); }

    // Declared first, so it is destroyed after the listener and publisher; the devices it owns
    // therefore outlive the publisher they were connected to.
    EnginePtr<reportengine::EngineComponent> owner_{new reportengine::EngineComponent(nullptr)};
    EnginePtr<TppPublisher> publisher_{new TppPublisher(nullptr)};
    EnginePtr<TppCommunicator> listener_{new TppCommunicator(nullptr)};
    // The number of pages Generate produces. A calculationPage_ of 0 means no calculation page,
    // and generations_ counts Generate calls.
    int pageCount_ = 5;
    int calculationPage_ = 0;
    int generations_ = 0;
    std::vector<int> events_;
    std::vector<reportengine::EngineObject*> eventPages_;
};

TEST_F(PublisherFixture, ADeviceGetsItsPagesAndTheJobEndsAfterTheLastOne) {
    RecordingDevice* device = Connect(psSinglePage, 4);
    device->RequestPages();
    EXPECT_EQ(generations_, 1);
    EXPECT_EQ(device->ReceivedPageNumbers(), Pages({1, 2, 3, 4}));  // the engine generates up to the page
    // Only page 4 is flagged as requested; pages 1 to 3 arrive because generation starts at page
    // 1.
    EXPECT_FALSE(device->Received()[2].requested);
    EXPECT_TRUE(device->Received()[3].requested);
    EXPECT_EQ(device->Log(), QStringList({"StartJob", "Page 1", "Page 2", "Page 3", "Page 4", "EndJob"}));
    EXPECT_FALSE(device->Busy());
    EXPECT_TRUE(device->AwaitingPages());  // ready for the next job
    EXPECT_FALSE(publisher_->JobRunning());
    EXPECT_EQ(publisher_->MergedRequest().PageSetting(), psAll);  // reset with the job's end
}

TEST_F(PublisherFixture, CachedPagesServeASecondRequestWithoutGeneration) {
    publisher_->SetCachePages(true);
    // A single-page request for page 3: generation publishes pages 1 to 3, all of them are cached,
    // and event 100 comes once.
    RecordingDevice* device = Connect(psSinglePage, 3);
    device->RequestPages();
    ASSERT_EQ(generations_, 1);
    ASSERT_EQ(Count(100), 1);
    EXPECT_EQ(publisher_->GetCachedPageCount(), 3);

    device->ClearRecord();
    // The cache already holds page 2, so this request is met without Generate and without a second
    // event 100.
    device->PageRequest().SetPageRequested(2);
    device->RequestPages();
    EXPECT_EQ(generations_, 1);
    EXPECT_EQ(Count(100), 1);
    EXPECT_EQ(device->ReceivedPageNumbers(), Pages{2});
    EXPECT_TRUE(device->Received()[0].requested);
    EXPECT_EQ(device->Log().back(), "EndJob");
    EXPECT_EQ(publisher_->GetCachedPageCount(), 3);  // sent from the cache, not cached again
}

TEST_F(PublisherFixture, EachKindOfRequestIsServedFromAFullCache) {
    struct Case {
        TppPageSettingType setting;
        QStringList list;
        int pageRequested;
        Pages received;
        bool generated;
    };
    // Page 9 is not in a 5-page cache, so page 2 comes from the cache first and a new generation
    // then publishes 1 to 5. A page range with these settings is also generated anew.
    const Case cases[] = {
        {psFirstPage, {}, 1, {1}, false},
        {psLastPage, {}, 1, {5}, false},
        {psSinglePage, {}, 3, {3}, false},
        {psPageList, {"4", "2"}, 1, {4, 2}, false},             // in list order
        {psPageList, {"2", "9"}, 1, {2, 1, 2, 3, 4, 5}, true},  // a page the cache lacks: generated anew
        {psPageRange, {}, 1, {1, 2, 3, 4, 5}, true},
    };
    publisher_->SetCachePages(true);
    // Requesting every page with caching on fills the cache with all 5 pages before the cases run;
    // the filler is then freed so it receives nothing further.
    RecordingDevice* filler = Connect();
    filler->RequestPages();
    filler->Free();
    // Each case connects a fresh device and compares generations_ before and after its request.
    // The device is then freed and any job still running is ended, so no case inherits state from
    // the one before.
    for (const Case& c : cases) {
        RecordingDevice* device = Connect(c.setting, c.pageRequested);
        device->PageRequest().PageList().SetStrings(c.list);
        const int generations = generations_;
        device->RequestPages();
        EXPECT_EQ(device->ReceivedPageNumbers(), c.received) << c.setting;
        EXPECT_EQ(generations_ > generations, c.generated) << c.setting;
        device->Free();
        publisher_->EndJob();
    }
}

TEST_F(PublisherFixture, CachedPagesLearnTheFinalCountAndUpdateTheirTexts) {
    publisher_->SetCachePages(true);
    // Pages are generated with counts 1 to 5. After the last page, each cached page reports 5 and
    // its page-count command text reads "5".
    Connect()->RequestPages();
    ASSERT_EQ(publisher_->GetCachedPageCount(), 5);
    for (int index = 0; index < 5; ++index) {
        TppPage* cached = publisher_->GetCachedPage(index);
        EXPECT_EQ(cached->AbsolutePageNo, index + 1);
        EXPECT_EQ(cached->AbsolutePageCount, 5);
        EXPECT_EQ(cached->PageCount, 5);
        EXPECT_EQ(static_cast<TppDrawCalc*>(cached->GetDrawCommand(0))->Text, "5");
    }
    // FindCachedPage takes an absolute page number: page 4 is at index 3, and page 6 is not there.
    EXPECT_EQ(publisher_->FindCachedPage(4), publisher_->GetCachedPage(3));
    EXPECT_EQ(publisher_->FindCachedPage(6), nullptr);
    EXPECT_TRUE(publisher_->LastPagePublished());
    EXPECT_EQ(publisher_->AbsolutePageCount(), 5);
}

TEST_F(PublisherFixture, AllPagesComeFromTheCacheOnlyWhenEveryPageIsThere) {
    publisher_->SetCachePages(true);
    RecordingDevice* device = Connect();
    device->RequestPages();
    device->ClearRecord();
    // The second request for all pages comes entirely from the cache, so generations_ stays 1.
    device->RequestPages();
    EXPECT_EQ(generations_, 1);
    EXPECT_EQ(device->ReceivedPageNumbers(), Pages({1, 2, 3, 4, 5}));

    // A calculation page is never cached, so the cache lacks a page and the report is generated again.
    publisher_->Reset();
    // From now on, generation 2 publishes page 3 as a calculation page. It reaches the device as a
    // message, but only 4 pages are cached, so the next full request needs generation 3.
    calculationPage_ = 3;
    device->ClearRecord();
    device->RequestPages();
    EXPECT_EQ(publisher_->GetCachedPageCount(), 4);
    EXPECT_TRUE(device->Received()[2].message);
    device->ClearRecord();
    device->RequestPages();
    EXPECT_EQ(generations_, 3);
    EXPECT_EQ(device->ReceivedPageNumbers(), Pages({1, 2, 3, 4, 5}));
}

TEST_F(PublisherFixture, ACalculationPageNeverEndsADevicesWait) {
    // With page 2 both last and a calculation page, the single-page request for page 2 is never
    // met: the device stays busy and the job stays open.
    calculationPage_ = 2;
    pageCount_ = 2;
    RecordingDevice* device = Connect(psSinglePage, 2);
    device->RequestPages();
    EXPECT_TRUE(device->Received()[1].message);
    EXPECT_TRUE(device->Busy());  // still waiting for the final page 2
    EXPECT_TRUE(publisher_->JobRunning());
}

TEST_F(PublisherFixture, RequestsOfTheDevicesAreMerged) {
    RecordingDevice* first = Connect(psSinglePage, 1);
    RecordingDevice* third = Connect(psSinglePage, 3);
    QStringList asked;
    // Replaces the fixture's handler to see the merged request: two single-page requests for pages
    // 1 and 3 become the page list "1", "3".
    publisher_->OnNeedPages = [&](TppPublisher*, TppPageRequest* request) {
        EXPECT_EQ(request->PageSetting(), psPageList);
        asked = request->PageList().ToStringList();
        Generate();
    };
    first->RequestPages();
    EXPECT_EQ(asked, QStringList({"1", "3"}));
    EXPECT_EQ(first->ReceivedPageNumbers(), Pages{1});
    // The first device stopped waiting with page 1; the third stopped the engine at its page.
    EXPECT_EQ(third->ReceivedPageNumbers(), Pages({1, 2, 3}));
    EXPECT_EQ(publisher_->MergedRequest().PageSetting(), psAll);  // the job ended and reset it

    // Outside a request cycle each request starts anew.
    publisher_->AddPageRequest(first->PageRequest());
    publisher_->AddPageRequest(third->PageRequest());
    EXPECT_EQ(publisher_->MergedRequest().PageSetting(), psSinglePage);
    EXPECT_EQ(publisher_->MergedRequest().PageRequested(), 3);
}

TEST_F(PublisherFixture, AnInactiveDeviceReceivesNothing) {
    RecordingDevice* idle = Connect();
    // Set before any job, so the flag takes effect; neither the job nor the later ResetDevices and
    // Cancel touch the idle device.
    idle->SetActive(false);
    RecordingDevice* working = Connect();
    working->RequestPages();
    publisher_->ResetDevices();
    publisher_->Cancel();
    EXPECT_TRUE(idle->Log().isEmpty());
    EXPECT_EQ(working->ReceivedPageNumbers(), Pages({1, 2, 3, 4, 5}));
}

TEST_F(PublisherFixture, ABusyDeviceKeepsItsJobAndItsActiveState) {
    RecordingDevice* device = Connect();
    int starts = 0;
    device->OnJobStart = [&starts](TppDevice*) { ++starts; };
    // The second StartJob finds the device already busy, so OnJobStart fires only once.
    publisher_->StartJob();
    publisher_->StartJob();
    EXPECT_EQ(starts, 1);
    // While the job runs, SetActive(false) is ignored; after Cancel the device is no longer busy
    // and the same call takes effect.
    device->SetActive(false);
    EXPECT_TRUE(device->Active());
    device->SetStacked(true);
    EXPECT_FALSE(device->Stacked());  // connected: the stack settings stay
    publisher_->Cancel();
    EXPECT_TRUE(device->JobCancelled());
    EXPECT_FALSE(device->Busy());
    device->SetActive(false);
    EXPECT_FALSE(device->Active());
}

TEST_F(PublisherFixture, StackedDevicesShareOneSlotWhateverTheCaseOfTheirKey) {
    // "Preview" and "PREVIEW" share a slot: second replaces first on top, and first stays in the
    // stack below, out of the connected list.
    RecordingDevice* first = Stacked("Preview");
    RecordingDevice* second = Stacked("PREVIEW");
    RecordingDevice* other = Stacked("Archive");
    EXPECT_EQ(Connected(), std::vector<TppDevice*>({second, other}));

    // Disconnecting the top brings first back into the connected list, after the others.
    second->SetPublisher(nullptr);
    EXPECT_EQ(Connected(), std::vector<TppDevice*>({other, first}));

    second->SetPublisher(publisher_.get());
    first->SetPublisher(nullptr);  // below the top: the top stays
    EXPECT_EQ(Connected(), std::vector<TppDevice*>({other, second}));
    second->Free();
    EXPECT_EQ(Connected(), std::vector<TppDevice*>{other});

    // A device already in a stack is not connected twice.
    publisher_->AddDevice(other);
    EXPECT_EQ(publisher_->GetDeviceCount(), 1);
}

TEST_F(PublisherFixture, DevicesThatLeaveWhileServedBreakNothing) {
    // Five devices in order: one disconnects itself on page 1, one frees itself, one frees another
    // on its first page, and the last one asks for the pages.
    RecordingDevice* leaving = Connect();
    auto* selfFreeing = new TppDevice(owner_.get());
    selfFreeing->SetPublisher(publisher_.get());
    RecordingDevice* freeing = Connect();
    RecordingDevice* freed = Connect();
    RecordingDevice* last = Connect();
    leaving->OnReceivePage = [](TppDevice* self, TppPage*) { self->SetPublisher(nullptr); };
    selfFreeing->OnReceivePage = [](TppDevice* self, TppPage*) { self->Free(); };
    // Frees freed only once and nulls the captured pointer, so later pages neither free it again
    // nor use it after it is gone.
    freeing->OnReceivePage = [&freed](TppDevice*, TppPage*) {
        if (freed) freed->Free();
        freed = nullptr;
    };
    // The publisher keeps serving the remaining devices through all 5 pages, and only freeing and
    // last remain connected.
    last->RequestPages();
    EXPECT_EQ(leaving->ReceivedPageNumbers(), Pages{1});
    EXPECT_EQ(freeing->ReceivedPageNumbers(), Pages({1, 2, 3, 4, 5}));
    EXPECT_EQ(last->ReceivedPageNumbers(), Pages({1, 2, 3, 4, 5}));
    EXPECT_EQ(Connected(), std::vector<TppDevice*>({freeing, last}));
}

TEST_F(PublisherFixture, ADeviceMayCallBackIntoThePublisherWhileServed) {
    RecordingDevice* device = Connect();
    // Cancels from inside the page handler while the publisher is serving this device.
    device->OnReceivePage = [this](TppDevice*, TppPage* page) {
        if (page->AbsolutePageNo == 2) publisher_->Cancel();
    };
    device->RequestPages();
    EXPECT_EQ(device->ReceivedPageNumbers(), Pages({1, 2, 3, 4, 5}));  // the engine stops at its own next check
    EXPECT_TRUE(device->JobCancelled());
    EXPECT_TRUE(device->Log().contains("Cancel"));
}

TEST_F(PublisherFixture, AnotherThreadWaitsWhileDevicesAreServed) {
    RecordingDevice* device = Connect();
    std::thread canceller;
    std::promise<void> started;
    std::atomic<bool> firstPageServed{false};
    std::atomic<bool> cancelReturnedAfterServing{false};
    // On page 1 only, starts a thread that calls Cancel while this handler is still running.
    device->OnReceivePage = [&](TppDevice*, TppPage* page) {
        if (page->AbsolutePageNo != 1) return;
        canceller = std::thread([&] {
            // Set once, since the thread is started only for page 1. The handler waits for it,
            // then sleeps 50 ms so the thread reaches Cancel.
            started.set_value();
            publisher_->Cancel();
            // Records whether the page had been finished by the time Cancel returned.
            cancelReturnedAfterServing = firstPageServed.load();
        });
        // The other thread now asks for the lock that the publisher holds while it serves this device.
        started.get_future().wait();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // After the sleep the cancel has still not landed, so the thread is still waiting while
        // this page is served.
        EXPECT_FALSE(device->JobCancelled());
        firstPageServed = true;
    };
    device->RequestPages();
    // Joined after RequestPages, once both the handler and the job are done.
    canceller.join();
    // The lock is not fair: the cancel may land between two pages or after the job, never inside a page.
    EXPECT_TRUE(cancelReturnedAfterServing);
    EXPECT_EQ(device->ReceivedPageNumbers(), Pages({1, 2, 3, 4, 5}));
}

TEST_F(PublisherFixture, PublishingAndClearingAreAnnounced) {
    publisher_->SetCachePages(true);
    RecordingDevice* device = Connect(psSinglePage, 2);
    device->RequestPages();
    EXPECT_EQ(events_, std::vector<int>({99, 99, 100}));  // the device has no listener of its own
    ASSERT_EQ(eventPages_.size(), 2u);
    // The logged page objects are non-null.
    EXPECT_NE(eventPages_[0], nullptr);

    // Now the device's events reach the listener too; served from the cache, the request yields 98
    // and 99 but no 100.
    device->AddEventListener(listener_.get());
    events_.clear();
    device->RequestPages();  // from the cache
    EXPECT_EQ(events_, std::vector<int>({98, 99}));

    // Clear announces 109 and empties both the cache and the last-page flag.
    publisher_->Clear();
    EXPECT_EQ(events_.back(), 109);
    EXPECT_EQ(publisher_->GetCachedPageCount(), 0);
    EXPECT_FALSE(publisher_->LastPagePublished());
}

TEST_F(PublisherFixture, StatusIsTheFirstConnectedDevicesThatHasOne) {
    RecordingDevice* first = Connect();
    RecordingDevice* second = Connect();
    // No device has a status yet, so the publisher's status is empty.
    EXPECT_EQ(publisher_->GetStatus(), "");
    second->SetStatus("Printing page 2");
    EXPECT_EQ(publisher_->GetStatus(), "Printing page 2");
    first->SetActive(false);
    // SetStatus reaches every connected device, the inactive first one included.
    publisher_->SetStatus("Done");  // inactive devices too
    EXPECT_EQ(first->Status(), "Done");
    EXPECT_EQ(second->Status(), "Done");
}

TEST_F(PublisherFixture, FreeingEitherSideDisconnects) {
    RecordingDevice* device = Connect();
    int changes = 0;
    device->OnPublisherChange = [&changes](TppDevice*) { ++changes; };
    // Freeing the publisher disconnects the device and fires OnPublisherChange once; RequestPages
    // afterwards logs nothing.
    publisher_.reset();
    EXPECT_EQ(device->Publisher(), nullptr);
    EXPECT_EQ(changes, 1);
    device->RequestPages();  // without a publisher: nothing
    EXPECT_TRUE(device->Log().isEmpty());
}

// A subclass of the screen device, used to show that OnlyScreenDevices checks the exact class
// rather than inheritance.
class ScreenDeviceDescendant : public TppScreenDevice {
    REPORTENGINE_CLASS(ScreenDeviceDescendant)
public:
    explicit ScreenDeviceDescendant(EngineComponent* owner) : TppScreenDevice(owner) {}
};

}  // namespace

// Built once, on the first call, with TppScreenDevice's class as the parent.
const reportengine::EngineClass& ScreenDeviceDescendant::StaticClass() {
    static const reportengine::EngineClass cls(QStringLiteral("ScreenDeviceDescendant"),
                                               &TppScreenDevice::StaticClass());
    return cls;
}

namespace {

TEST_F(PublisherFixture, OnlyScreenDevicesCountsTheScreenDeviceItself) {
    // True with no devices and true with a plain TppScreenDevice, but false once the descendant or
    // a RecordingDevice is connected.
    EXPECT_TRUE(publisher_->OnlyScreenDevices());  // none connected
    auto* screen = new TppScreenDevice(owner_.get());
    screen->SetPublisher(publisher_.get());
    EXPECT_TRUE(publisher_->OnlyScreenDevices());
    auto* descendant = new ScreenDeviceDescendant(owner_.get());
    descendant->SetPublisher(publisher_.get());
    EXPECT_FALSE(publisher_->OnlyScreenDevices());
    descendant->Free();
    Connect();
    EXPECT_FALSE(publisher_->OnlyScreenDevices());
}

TEST_F(PublisherFixture, TheScreenDeviceKeepsTheLastPageItShowsUntilTheNextJob) {
    auto* screen = new TppScreenDevice(owner_.get());
    screen->PageRequest().SetPageSetting(psSinglePage);
    screen->PageRequest().SetPageRequested(2);
    screen->SetPublisher(publisher_.get());
    // Page 2, with its single page-count command, stays in the screen device after the job.
    screen->RequestPages();
    EXPECT_EQ(screen->Page().AbsolutePageNo, 2);
    EXPECT_EQ(screen->Page().GetDrawCommandCount(), 1);

    EnginePtr<TppPage> provisional(new TppPage(nullptr));
    provisional->AbsolutePageNo = 2;
    // StartJob drops the kept page.
    screen->StartJob();
    EXPECT_EQ(screen->Page().AbsolutePageNo, 0);
    EXPECT_EQ(screen->Page().GetDrawCommandCount(), 0);
    // The provisional page has Final unset, so it is shown as page 2 and the device keeps awaiting
    // pages.
    screen->ReceivePage(*provisional);  // a non-final page is shown, not taken for a message
    EXPECT_FALSE(screen->MessagePage());
    EXPECT_EQ(screen->Page().AbsolutePageNo, 2);
    EXPECT_TRUE(screen->AwaitingPages());
}

}  // namespace
