// TppPublisher: merges the connected devices' page requests, serves them from its page cache or has the pages
// generated, and hands every finished page to the devices that still wait for pages.
#pragma once

#include "reportengine/core/ppDeviceOutput.h"

#include <QRecursiveMutex>
#include <functional>
#include <utility>
#include <vector>

class TppPublisher : public TppCommunicator {
    REPORTENGINE_CLASS(TppPublisher)
public:
    using TppPageRequestEvent = std::function<void(TppPublisher* Sender, TppPageRequest* aPageRequest)>;

    explicit TppPublisher(reportengine::EngineComponent* owner);

    void StartJob();
    // One request cycle: collects the devices' requests, then serves the merged one.
    void RequestPages();
    void EndJob();
    void Cancel();
    // The cancel of a report without data (see TppDevice::CancelWithoutData).
    void CancelWithoutData();
    void ResetDevices();
    // Caches the page, hands it to the waiting devices and tells the listeners.
    void PublishPage(TppPage& page);
    void AddPageRequest(const TppPageRequest& request);
    // Forgets the published pages and the cache.
    void Reset();
    // Reset, a fresh request, and the listeners told.
    void Clear();
    void ResetPageRequest();

    bool CachePages() const { return cachePages_; }
    void SetCachePages(bool value) { cachePages_ = value; }
    // The first connected device's status that is not empty.
    QString GetStatus() const;
    void SetStatus(const QString& text);
    // True when every connected device is a screen device itself (not a descendant), and with none connected.
    bool OnlyScreenDevices() const;

    TppDevice* GetDevice(int index) const;
    int GetDeviceCount() const { return static_cast<int>(devices_.size()); }
    // In page order.
    TppPage* GetCachedPage(int index) const;
    int GetCachedPageCount() const { return static_cast<int>(cachedPages_.size()); }
    TppPage* FindCachedPage(int absolutePageNo) const;

    // Used by a device's SetPublisher only. A device already connected or stacked is refused.
    void AddDevice(TppDevice* device);
    void RemoveDevice(TppDevice* device);

    int AbsolutePageCount() const { return absolutePageCount_; }
    bool LastPagePublished() const { return lastPagePublished_; }
    bool RequestGranted() const { return requestGranted_; }
    bool JobRunning() const { return jobRunning_; }
    const TppPageRequest& MergedRequest() const { return *mergedRequest_; }

    void Notify(TppCommunicator* communicator, int operation) override;

    TppPageRequestEvent OnNeedPages;

protected:
    ~TppPublisher() override;

private:
    enum class DeviceOperation { Cancel, CancelWithoutData, EndJob, RequestPages, ReceivePage, StartJob, Reset };
    using DeviceStack = std::pair<QString, std::vector<TppDevice*>>;

    void SendToDevices(DeviceOperation operation, TppPage* page = nullptr);
    bool IsConnected(const TppDevice* device) const;
    void ProcessPageRequest();
    void MergePageRequest(const TppPageRequest& request);
    void CachePage(const TppPage& page);
    void UpdateCachedPageCounts(const TppPage& newPage);
    bool SendCachedPages();
    bool PublishCachedPage(int absolutePageNo);
    bool CanAddDevice(const TppDevice* device) const;
    DeviceStack* FindDeviceStack(const QString& key);
    void PushDeviceOnStack(TppDevice* device);
    void PopDeviceFromStack(TppDevice* device);

    int absolutePageCount_ = 0;
    bool cachePages_ = false;
    std::vector<TppDevice*> devices_;
    bool startNewRequest_ = false;
    std::vector<DeviceStack> deviceStacks_;
    // Sorted by absolute page number.
    std::vector<reportengine::EnginePtr<TppPage>> cachedPages_;
    reportengine::EnginePtr<TppPageRequest> mergedRequest_;
    bool requestGranted_ = false;
    bool sendingFromCache_ = false;
    bool lastPagePublished_ = false;
    bool collectingRequests_ = false;
    bool jobRunning_ = false;
    // Held while the publisher calls its devices; a device may call back into the publisher on that thread.
    QRecursiveMutex deviceLock_;
};
