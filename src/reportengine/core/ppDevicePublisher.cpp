// The publisher: request cycles, the page cache, device stacks and serving the devices.
#include "reportengine/core/ppDevicePublisher.h"

#include "platform/rtl/NumberParse.h"

#include <QMutexLocker>
#include <algorithm>

using reportengine::EngineClass;
using reportengine::EngineComponent;
using reportengine::EnginePtr;

namespace {

// Sets a flag for the length of a scope, also when the scope ends by an exception.
class PublisherFlagScope {
public:
    // The constructor sets the flag and the destructor sets it back to false, so the flag drops
    // again even when a device throws during the scope. The destructor writes false rather than
    // the earlier value, so a nested scope on the same flag would clear it when the inner scope
    // ends. Copying is deleted so that no second object can clear the flag early.
    explicit PublisherFlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~PublisherFlagScope() { flag_ = false; }
    PublisherFlagScope(const PublisherFlagScope&) = delete;
    PublisherFlagScope& operator=(const PublisherFlagScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

// The function-local static is built once, on the first call. It registers the class by name with
// TppCommunicator's class as its parent.
const EngineClass& TppPublisher::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppPublisher"), &TppCommunicator::StaticClass());
    return cls;
}

// The merged request exists from construction on, so every method that dereferences mergedRequest_
// can rely on it.
TppPublisher::TppPublisher(EngineComponent* owner) : TppCommunicator(owner), mergedRequest_(new TppPageRequest()) {}

TppPublisher::~TppPublisher() = default;

// A linear search through devices_. Device walks use it to skip devices that left while an earlier
// device was being called.
bool TppPublisher::IsConnected(const TppDevice* device) const {
    return std::find(devices_.begin(), devices_.end(), device) != devices_.end();
}

// deviceLock_ is recursive, so a device that calls back into the publisher on this thread, for
// example through AddPageRequest, re-enters without blocking.
void TppPublisher::SendToDevices(DeviceOperation operation, TppPage* page) {
    QMutexLocker locker(&deviceLock_);
    // A device may disconnect or free itself or another device while it is called: the walk goes over the
    // devices connected when it began and skips each one that has left since.
    const std::vector<TppDevice*> devices = devices_;
    for (TppDevice* device : devices) {
        // Connection is checked again at each step because an earlier device's call may have
        // removed this one. Inactive devices get no operation at all, not even StartJob or Reset.
        if (!IsConnected(device) || !device->Active()) continue;
        switch (operation) {
            case DeviceOperation::Cancel:
                // Cancel, CancelWithoutData, RequestPages and ReceivePage reach only devices still
                // awaiting pages. EndJob, StartJob and Reset reach every active connected device.
                if (device->AwaitingPages()) device->Cancel();
                break;
            case DeviceOperation::CancelWithoutData:
                if (device->AwaitingPages()) device->CancelWithoutData();
                break;
            case DeviceOperation::EndJob: device->EndJob(); break;
            case DeviceOperation::RequestPages:
                if (!device->AwaitingPages()) break;
                // The handler may change the device's request or disconnect the device. The check
                // after the call keeps a departed device's request out of the merge.
                if (device->OnRequestPages) device->OnRequestPages(device);
                if (IsConnected(device)) AddPageRequest(device->PageRequest());
                break;
            case DeviceOperation::ReceivePage:
                if (device->AwaitingPages()) device->ReceivePage(*page);
                break;
            case DeviceOperation::StartJob: device->StartJob(); break;
            case DeviceOperation::Reset: device->Reset(); break;
        }
    }
}

void TppPublisher::StartJob() { SendToDevices(DeviceOperation::StartJob); }

// jobRunning_ is cleared before the devices hear EndJob. Once they have all been told, the merged
// request is emptied and marked so that the next request replaces it.
void TppPublisher::EndJob() {
    jobRunning_ = false;
    SendToDevices(DeviceOperation::EndJob);
    ResetPageRequest();
}

void TppPublisher::Cancel() { SendToDevices(DeviceOperation::Cancel); }

void TppPublisher::CancelWithoutData() { SendToDevices(DeviceOperation::CancelWithoutData); }

void TppPublisher::ResetDevices() { SendToDevices(DeviceOperation::Reset); }

// With startNewRequest_ set, the first device's request replaces the merged one and each later one
// merges into it. The scope keeps ProcessPageRequest from acting until every device has been
// asked. jobRunning_ is then set, so requests added while the job runs merge instead of opening a
// new cycle.
void TppPublisher::RequestPages() {
    startNewRequest_ = true;
    {
        PublisherFlagScope collecting(collectingRequests_);
        SendToDevices(DeviceOperation::RequestPages);
    }
    jobRunning_ = true;
    ProcessPageRequest();
}

void TppPublisher::ProcessPageRequest() {
    // SendCachedPages publishes through PublishPage, which also writes requestGranted_. Its own
    // return value then decides: true only when the cache covered the whole merged request. Only
    // otherwise are the handler and the listeners asked for pages.
    if (collectingRequests_ || requestGranted_) return;
    requestGranted_ = SendCachedPages();
    if (requestGranted_) return;
    if (OnNeedPages) OnNeedPages(this, mergedRequest_.get());
    BroadcastEvent(this, reportengine::kEventPagesNeeded, nullptr);
}

void TppPublisher::AddPageRequest(const TppPageRequest& request) {
    // A request outside a cycle starts a new one.
    if (!startNewRequest_ && !collectingRequests_ && !jobRunning_) startNewRequest_ = true;
    // Any new request, even one for pages already sent, withdraws the grant until pages are
    // published again.
    requestGranted_ = false;
    MergePageRequest(request);
}

void TppPublisher::MergePageRequest(const TppPageRequest& request) {
    if (startNewRequest_) {
        startNewRequest_ = false;
        // Assign takes a non-const pointer, so the const is cast away; the request is copied into
        // the merged one. Once the merged request asks for all pages (psAll), later requests add
        // nothing and merging is skipped.
        mergedRequest_->Assign(const_cast<TppPageRequest*>(&request));
    } else if (mergedRequest_->PageSetting() != psAll) {
        mergedRequest_->Merge(request);
    }
}

void TppPublisher::PublishPage(TppPage& page) {
    // The page is cached before the devices see it. requestGranted_ is then recomputed for each
    // published page and is true only for the last page the merged request names.
    CachePage(page);
    SendToDevices(DeviceOperation::ReceivePage, &page);
    requestGranted_ = mergedRequest_->IsLastRequestedPage(page);
    // Only the first last page published fixes the count until Reset. For example, page 12
    // arriving with LastPage sets absolutePageCount_ to 12.
    if (!lastPagePublished_ && page.LastPage) {
        lastPagePublished_ = true;
        absolutePageCount_ = page.AbsolutePageNo;
    }
    reportengine::BroadcastPageEvent(*this, reportengine::kEventPagePublished, page);
}

void TppPublisher::CachePage(const TppPage& page) {
    // Only final, non-calculation pages are cached. Pages replayed from the cache are not cached
    // again.
    if (!cachePages_ || sendingFromCache_ || !page.Final || page.Calculation) return;
    // lower_bound keeps cachedPages_ sorted. For example, with pages 1, 2 and 4 cached, page 3
    // lands before 4.
    auto place = std::lower_bound(cachedPages_.begin(), cachedPages_.end(), page.AbsolutePageNo,
                                  [](const EnginePtr<TppPage>& cached, int no) { return cached->AbsolutePageNo < no; });
    // The cache owns its own copy, so later changes to the published page leave it alone. The
    // copy's Calculation flag is cleared.
    EnginePtr<TppPage> copy(new TppPage(nullptr));
    copy->Assign(const_cast<TppPage*>(&page));
    copy->Calculation = false;
    TppPage* added = copy.get();
    // A page cached again replaces (and frees) the older copy.
    if (place != cachedPages_.end() && (*place)->AbsolutePageNo == page.AbsolutePageNo) *place = std::move(copy);
    else cachedPages_.insert(place, std::move(copy));
    // With a single page there are no other cached pages whose counts could need raising.
    if (cachedPages_.size() > 1) UpdateCachedPageCounts(*added);
}

void TppPublisher::UpdateCachedPageCounts(const TppPage& newPage) {
    for (const EnginePtr<TppPage>& cached : cachedPages_) {
        // Pages whose total is already at least the new one's are skipped whole, PageCount
        // included. For example, pages cached with a total of 3 are raised to 5 when a page with a
        // total of 5 arrives. PageCount is only raised, and only within the same
        // ControlGroupBreakNo. Pages with updateable commands redraw so that they show the new
        // numbers.
        if (cached->AbsolutePageCount >= newPage.AbsolutePageCount) continue;
        cached->AbsolutePageCount = newPage.AbsolutePageCount;
        if (cached->ControlGroupBreakNo == newPage.ControlGroupBreakNo && cached->PageCount < newPage.PageCount)
            cached->PageCount = newPage.PageCount;
        if (cached->HasUpdateables()) cached->UpdateDrawCommands();
    }
}

// A cached page goes through PublishPage like a freshly made one: devices, requestGranted_ and
// listeners are all handled the same way.
bool TppPublisher::PublishCachedPage(int absolutePageNo) {
    TppPage* page = FindCachedPage(absolutePageNo);
    if (!page) return false;
    PublishPage(*page);
    return true;
}

bool TppPublisher::SendCachedPages() {
    if (!cachePages_) return false;
    PublisherFlagScope sending(sendingFromCache_);
    switch (mergedRequest_->PageSetting()) {
        case psAll: {
            const TppPage* first = FindCachedPage(1);
            // psAll needs the last page published, page 1 cached, and the number of cached pages
            // equal to page 1's total. For example, 10 pages cached and page 1 saying 10 replays
            // pages 1 to 10. The count is read before the loop because devices run during
            // publishing.
            if (!lastPagePublished_ || !first || GetCachedPageCount() != first->AbsolutePageCount) return false;
            const int count = first->AbsolutePageCount;
            for (int no = 1; no <= count; ++no)
                if (!PublishCachedPage(no)) return false;  // a device reset the cache meanwhile
            return true;
        }
        case psPageList: {
            // Walks a copy: a device may change the request while it receives a page.
            bool complete = true;
            for (const QString& entry : mergedRequest_->PageList().ToStringList())
                if (!PublishCachedPage(StrToInt(entry))) complete = false;
            return complete;
        }
        case psSinglePage: return PublishCachedPage(mergedRequest_->PageRequested());
        case psFirstPage: return PublishCachedPage(1);
        // The last page's number is known only after it has been published; absolutePageCount_
        // holds it.
        case psLastPage: return lastPagePublished_ && PublishCachedPage(absolutePageCount_);
        // Page ranges are never served from the cache, so they always lead to pages being made.
        case psPageRange: return false;
    }
    return false;
}

TppPage* TppPublisher::FindCachedPage(int absolutePageNo) const {
    // A binary search that relies on the sorted order; it returns null when the page is not
    // cached.
    auto place = std::lower_bound(cachedPages_.begin(), cachedPages_.end(), absolutePageNo,
                                  [](const EnginePtr<TppPage>& cached, int no) { return cached->AbsolutePageNo < no; });
    return place != cachedPages_.end() && (*place)->AbsolutePageNo == absolutePageNo ? place->get() : nullptr;
}

TppPage* TppPublisher::GetCachedPage(int index) const {
    // index is a position in the sorted cache, not a page number: 0 is the lowest cached page.
    if (index < 0 || index >= GetCachedPageCount()) return nullptr;
    return cachedPages_[static_cast<size_t>(index)].get();
}

// Leaves the merged request and the devices alone; Clear adds the request reset and the broadcast.
void TppPublisher::Reset() {
    lastPagePublished_ = false;
    absolutePageCount_ = 0;
    requestGranted_ = false;
    cachedPages_.clear();
}

void TppPublisher::Clear() {
    Reset();
    ResetPageRequest();
    BroadcastEvent(this, reportengine::kEventPublisherCleared, nullptr);
}

void TppPublisher::ResetPageRequest() {
    startNewRequest_ = true;
    mergedRequest_->Clear();
}

QString TppPublisher::GetStatus() const {
    // Devices are searched in connection order; the result is empty when no device has a status.
    for (const TppDevice* device : devices_)
        if (!device->Status().isEmpty()) return device->Status();
    return QString();
}

void TppPublisher::SetStatus(const QString& text) {
    // Like SendToDevices, walks a copy and skips devices that left meanwhile, but without taking
    // deviceLock_.
    const std::vector<TppDevice*> devices = devices_;
    for (TppDevice* device : devices)
        if (IsConnected(device)) device->SetStatus(text);
}

bool TppPublisher::OnlyScreenDevices() const {
    // The class name is compared without regard to case. all_of yields true when no device is
    // connected.
    return std::all_of(devices_.begin(), devices_.end(), [](const TppDevice* device) {
        return device->ClassName().compare(QLatin1String("TppScreenDevice"), Qt::CaseInsensitive) == 0;
    });
}

TppDevice* TppPublisher::GetDevice(int index) const {
    if (index < 0 || index >= GetDeviceCount()) return nullptr;
    return devices_[static_cast<size_t>(index)];
}

bool TppPublisher::CanAddDevice(const TppDevice* device) const {
    // A device is refused if it is already connected or sits anywhere in a stack, even below the
    // top.
    if (IsConnected(device)) return false;
    return std::none_of(deviceStacks_.begin(), deviceStacks_.end(), [device](const DeviceStack& stack) {
        return std::find(stack.second.begin(), stack.second.end(), device) != stack.second.end();
    });
}

TppPublisher::DeviceStack* TppPublisher::FindDeviceStack(const QString& key) {
    for (DeviceStack& stack : deviceStacks_)
        if (stack.first.compare(key, Qt::CaseInsensitive) == 0) return &stack;
    return nullptr;
}

// The current top stays in its stack but leaves devices_. AddDevice then connects the new top. For
// example, stack [d1] with d1 served, pushing d2 gives stack [d1, d2] with only d2 served.
void TppPublisher::PushDeviceOnStack(TppDevice* device) {
    DeviceStack* stack = FindDeviceStack(device->StackKey());
    if (!stack) stack = &deviceStacks_.emplace_back(device->StackKey(), std::vector<TppDevice*>());
    // Only the top device of a stack is served.
    if (!stack->second.empty()) std::erase(devices_, stack->second.back());
    stack->second.push_back(device);
}

// Only the removal of the top serves the next one down again. For example, removing d2 from [d1,
// d2] reconnects d1, while removing d1 leaves d2 served. An emptied stack is dropped.
void TppPublisher::PopDeviceFromStack(TppDevice* device) {
    DeviceStack* stack = FindDeviceStack(device->StackKey());
    if (!stack) return;
    std::vector<TppDevice*>& stacked = stack->second;
    const bool wasTop = !stacked.empty() && stacked.back() == device;
    std::erase(stacked, device);
    if (wasTop && !stacked.empty() && !IsConnected(stacked.back())) devices_.push_back(stacked.back());
    if (stacked.empty()) std::erase_if(deviceStacks_, [](const DeviceStack& each) { return each.second.empty(); });
}

void TppPublisher::AddDevice(TppDevice* device) {
    // The push runs before the device is connected because the push takes the previous top out of
    // devices_.
    if (!device || !CanAddDevice(device)) return;
    if (device->Stacked()) PushDeviceOnStack(device);
    devices_.push_back(device);
    LinkNotify(device);
}

void TppPublisher::RemoveDevice(TppDevice* device) {
    if (!device) return;
    // The device is disconnected before the pop, so a device below it can be connected in its
    // place.
    std::erase(devices_, device);
    if (device->Stacked()) PopDeviceFromStack(device);
    UnlinkNotify(device);
}

void TppPublisher::Notify(TppCommunicator* communicator, int operation) {
    // The base class handles every notification first. Only destruction matters here: removing the
    // device leaves no pointer to it in devices_ or in a stack.
    TppCommunicator::Notify(communicator, operation);
    if (operation != reportengine::kNotifyDestroying) return;
    if (auto* device = dynamic_cast<TppDevice*>(communicator)) RemoveDevice(device);
}
