// TppDevice and TppRasterDevice: an output device's job state, its own page request, its status text and its
// connection to a publisher.
#pragma once

#include "reportengine/core/ppDevice.h"
#include "reportengine/core/ppEventIds.h"

#include <functional>
#include <memory>

class TppCustomCancelDialog;
class TppPublisher;

// Engine events of devices and the publisher.
namespace reportengine {

// Broadcasts a page event with its one parameter "Page".
void BroadcastPageEvent(TppCommunicator& sender, int eventId, TppPage& page);
}  // namespace reportengine

class TppDevice : public TppCommunicator {
    REPORTENGINE_CLASS(TppDevice)
public:
    using TppDeviceEvent = std::function<void(TppDevice* Sender)>;
    using TppReceivePageEvent = std::function<void(TppDevice* Sender, TppPage* Page)>;

    explicit TppDevice(reportengine::EngineComponent* owner);

    // Both change only while the device has no publisher and is not busy.
    virtual void SetStacked(bool value);
    virtual void SetStackKey(const QString& value);
    // A changed text also goes to the job's cancel dialog, which then gets to show it (and its Cancel to be
    // clicked) while the job runs.
    virtual void SetStatus(const QString& text);
    // The name the device classes are registered and chosen by; the base answers its class name.
    virtual QString DeviceName() const { return ClassName(); }
    virtual void Cancel();
    // The report had no data and gives no page: the job stops as cancelled. A file device keeps the file it
    // made, as an empty output is that job's result and not a failure.
    virtual void CancelWithoutData() { Cancel(); }
    virtual bool DrawCommand(TppDrawCommand* command) { return false; }
    virtual bool RedrawCommand(TppDrawCommand* command) { return false; }
    // Draws the page's commands in order; a command that starts beyond the page's width or height is skipped.
    void DrawPage(TppPage& page);
    // Only while busy.
    virtual void EndJob();
    virtual bool NonFinalPageIsMessage() const { return true; }
    // Sets MessagePage and RequestedPage, tells OnReceivePage and the listeners, and stops waiting after the
    // last requested final page. The kinds output the page afterwards when it is requested and no message.
    virtual void ReceivePage(TppPage& page);
    virtual void Reset();
    // Only while idle.
    virtual void StartJob();

    TppPublisher* Publisher() const { return publisher_; }
    // Leaves the current publisher and connects to the new one (none: stays unconnected).
    void SetPublisher(TppPublisher* publisher);
    bool Active() const { return active_; }
    // Ignored while busy.
    void SetActive(bool value);
    bool Busy() const { return inJob_; }
    bool JobCancelled() const { return jobCancelled_; }
    bool MessagePage() const { return messagePage_; }
    bool RequestedPage() const { return requestedPage_; }
    bool AwaitingPages() const { return awaitingPages_; }
    bool Stacked() const { return stacked_; }
    const QString& StackKey() const { return stackKey_; }
    const QString& Status() const { return status_; }
    TppPageRequest& PageRequest() { return *request_; }
    const TppPageRequest& PageRequest() const { return *request_; }
    void AssignPageRequest(TppPageRequest& request) { request_->Assign(&request); }
    // Starts a job on the publisher and asks for this device's pages; once the last of them arrived the job
    // ends for every device.
    void RequestPages();

    void Notify(TppCommunicator* communicator, int operation) override;

    // Not owned; the producer sets it for a job.
    TppCustomCancelDialog* CancelDialog = nullptr;
    int LanguageIndex = 0;
    TppDeviceEvent OnJobCancel;
    TppDeviceEvent OnRequestPages;
    TppReceivePageEvent OnReceivePage;
    TppDeviceEvent OnJobStart;
    TppDeviceEvent OnJobEnd;
    TppDeviceEvent OnPublisherChange;

protected:
    ~TppDevice() override;
    void Dismantle() override;
    // A request whose pages failed to be made (the failure is on its way to the user): the job already ended as
    // cancelled.
    virtual void RequestFailed() {}
    // A job that failed is not one the user cancelled: the next request may try again.
    void ForgetFailedJob() { jobCancelled_ = false; }

private:
    void CheckPageReceived(const TppPage& page);
    void EndJobWhenSatisfied(const std::shared_ptr<const bool>& alive);

    bool active_ = true;
    bool inJob_ = false;
    bool jobCancelled_ = false;
    // The last page a device showing provisional pages received was the last it asked for.
    bool lastRequestedShown_ = false;
    bool messagePage_ = false;
    bool requestedPage_ = false;
    bool awaitingPages_ = true;
    bool stacked_ = false;
    QString stackKey_;
    QString status_;
    reportengine::EnginePtr<TppPageRequest> request_;
    TppPublisher* publisher_ = nullptr;
    // False once the device is being freed: a handler may free the device while one of its operations runs,
    // and the operation must not go on with it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The base of the devices that draw on a raster canvas (printer and screen).
class TppRasterDevice : public TppDevice {
    REPORTENGINE_CLASS(TppRasterDevice)
public:
    explicit TppRasterDevice(reportengine::EngineComponent* owner) : TppDevice(owner) {}

protected:
    ~TppRasterDevice() override = default;
};
