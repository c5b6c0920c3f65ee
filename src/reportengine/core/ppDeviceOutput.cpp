// The device base: job state, received pages and the connection to a publisher.
#include "reportengine/core/ppDeviceOutput.h"

#include "reportengine/core/ppDevicePublisher.h"
#include "reportengine/core/ppForms.h"

#include <QCoreApplication>

using reportengine::EngineClass;
using reportengine::EngineComponent;

// The single parameter is declared as a reference to the page class. It is then filled with the
// page's address before the event is sent.
void reportengine::BroadcastPageEvent(TppCommunicator& sender, int eventId, TppPage& page) {
    TraParamList params;
    params.AddParam(QStringLiteral("Page"), DataCode::ClassReference, &TppPage::StaticClass(), QString(), true, false);
    TppPage* sent = &page;
    params.SetParamPointer(0, sent);
    sender.BroadcastEvent(&sender, eventId, &params);
}

// The text is always stored. The dialog is touched only when its text differs, and events are
// processed only when an application object exists.
void TppDevice::SetStatus(const QString& text) {
    status_ = text;
    if (!CancelDialog || CancelDialog->StatusText() == text) return;
    CancelDialog->SetStatusText(text);
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

const EngineClass& TppDevice::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppDevice"), &TppCommunicator::StaticClass());
    return cls;
}

const EngineClass& TppRasterDevice::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppRasterDevice"), &TppDevice::StaticClass());
    return cls;
}

// Each device starts with its own page request, which asks for all pages.
TppDevice::TppDevice(EngineComponent* owner) : TppCommunicator(owner), request_(new TppPageRequest()) {}

TppDevice::~TppDevice() = default;

// The flag is cleared before the base teardown. Any operation still holding a copy of `alive_`
// then sees the device is gone once its handler returns.
void TppDevice::Dismantle() {
    *alive_ = false;
    TppCommunicator::Dismantle();
}

void TppDevice::SetStacked(bool value) {
    if (!publisher_ && !inJob_) stacked_ = value;
}

void TppDevice::SetStackKey(const QString& value) {
    if (!publisher_ && !inJob_) stackKey_ = value;
}

// Cancelling works whether or not a job runs: the device leaves the busy state and is marked
// cancelled.
void TppDevice::Cancel() {
    inJob_ = false;
    jobCancelled_ = true;
    if (OnJobCancel) OnJobCancel(this);
}

// Waiting is switched back on so the next request starts out expecting pages.
void TppDevice::EndJob() {
    if (!inJob_) return;
    inJob_ = false;
    awaitingPages_ = true;
    if (OnJobEnd) OnJobEnd(this);
}

// A new job clears the cancel mark left by an earlier one.
void TppDevice::StartJob() {
    if (inJob_) return;
    inJob_ = true;
    jobCancelled_ = false;
    if (OnJobStart) OnJobStart(this);
}

// Clears the request back to all pages and makes the device wait for pages again.
void TppDevice::Reset() {
    request_->Clear();
    jobCancelled_ = false;
    awaitingPages_ = true;
}

// The flags are set before the handler runs so the handler can read them. The alive check after it
// is needed because the handler may free the device, and broadcasting from a freed device must not
// happen.
void TppDevice::ReceivePage(TppPage& page) {
    messagePage_ = false;
    requestedPage_ = request_->IsRequested(page);
    // Calculation pages, and provisional pages on devices that treat them as messages, are marked
    // as messages.
    if (page.Calculation || (!page.Final && NonFinalPageIsMessage())) messagePage_ = true;
    if (OnReceivePage) {
        const std::shared_ptr<const bool> alive = alive_;
        OnReceivePage(this, &page);
        if (!*alive) return;
    }
    reportengine::BroadcastPageEvent(*this, reportengine::kEventDeviceReceivedPage, page);
    CheckPageReceived(page);
}

// Calculation pages are ignored here. Only a final page that ends the request clears
// `awaitingPages_`; a provisional one only sets `lastRequestedShown_` on devices that show such
// pages.
void TppDevice::CheckPageReceived(const TppPage& page) {
    if (page.Calculation) return;
    if (!NonFinalPageIsMessage()) lastRequestedShown_ = request_->IsLastRequestedPage(page);
    if (awaitingPages_ && page.Final) awaitingPages_ = !request_->IsLastRequestedPage(page);
}

// Passing the same publisher removes the device and adds it again. `OnPublisherChange` fires in
// every case, even with no publisher.
void TppDevice::SetPublisher(TppPublisher* publisher) {
    if (publisher_) publisher_->RemoveDevice(this);
    publisher_ = publisher;
    if (publisher_) publisher_->AddDevice(this);
    if (OnPublisherChange) OnPublisherChange(this);
}

void TppDevice::DrawPage(TppPage& page) {
    const TppPageDef pageDef = page.PageDef();
    for (int index = 0; index < page.GetDrawCommandCount(); ++index) {
        TppDrawCommand* command = page.GetDrawCommand(index);
        if (command->Left <= pageDef.mmWidth && command->Top <= pageDef.mmHeight) command->Draw(this);
    }
}

void TppDevice::SetActive(bool value) {
    if (!inJob_) active_ = value;
}

// Both flags are set before the publisher runs so that pages received during the run can update
// them. On failure the device is told only if it still exists, the job may still be ended, and the
// exception is passed on.
void TppDevice::RequestPages() {
    if (!publisher_) return;
    awaitingPages_ = true;
    lastRequestedShown_ = false;
    const std::shared_ptr<const bool> alive = alive_;
    try {
        publisher_->StartJob();
        publisher_->RequestPages();
        // A request served with a provisional page (made on demand before the count) is served: the page comes
        // again, final, once the count is known.
        if (*alive && lastRequestedShown_) awaitingPages_ = false;
    } catch (...) {
        if (*alive) RequestFailed();
        EndJobWhenSatisfied(alive);
        throw;
    }
    EndJobWhenSatisfied(alive);
}

void TppDevice::EndJobWhenSatisfied(const std::shared_ptr<const bool>& alive) {
    // A device still waiting keeps the job open for the pages it wants next; a freed one has left the job.
    if (*alive && !awaitingPages_ && publisher_) publisher_->EndJob();
}

// The device only drops its reference when the publisher itself is being destroyed. No
// `RemoveDevice` call is made, since that publisher is going away.
void TppDevice::Notify(TppCommunicator* communicator, int operation) {
    TppCommunicator::Notify(communicator, operation);
    if (operation != reportengine::kNotifyDestroying || !publisher_ || communicator != publisher_) return;
    publisher_ = nullptr;
    if (OnPublisherChange) OnPublisherChange(this);
}
