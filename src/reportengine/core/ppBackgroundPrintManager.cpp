// The background print thread, queue and manager.
#include "reportengine/core/ppBackgroundPrintManager.h"

#include "platform/rtl/Messages.h"
#include "reportengine/core/ppReport.h"
#include "reportengine/core/ppUtilsThreads.h"

#include <QCoreApplication>

// ---- thread

TppBackgroundPrintThread::TppBackgroundPrintThread(std::shared_ptr<const TppBackgroundPrintRequest> request)
    : request_(std::move(request)) {}

// Destroying the thread blocks until Execute has returned.
TppBackgroundPrintThread::~TppBackgroundPrintThread() { WaitFor(); }

// The flag and message are written on the worker and read from the queue's thread, hence the lock.
bool TppBackgroundPrintThread::ExceptionRaised() const {
    std::lock_guard lock(lock_);
    return exceptionRaised_;
}

QString TppBackgroundPrintThread::ExceptionMessage() const {
    std::lock_guard lock(lock_);
    return exceptionMessage_;
}

void TppBackgroundPrintThread::RecordError(const QString& message) {
    std::lock_guard lock(lock_);
    exceptionRaised_ = true;
    exceptionMessage_ = message;
}

// This runs on the worker through OnInitialized, or directly from Execute when the thread was
// terminated first. Both flags are set before the event is signalled.
void TppBackgroundPrintThread::GeneratorInitialized() {
    initialized_ = true;
    generatorSignalReceived_ = true;
    threadSync_.SetEvent();
}

void TppBackgroundPrintThread::PrintInBackground(const TppContainerWait& wait) {
    initialized_ = false;
    // A signal left over from a job whose caller stopped waiting must not end this wait.
    threadSync_.ResetEvent();
    // Resume starts Execute. The caller waits at most Count rounds of Milliseconds each, handling
    // events between rounds. For example, Count 30 and Milliseconds 1000 gives 30 seconds,
    // reported as 30.
    Resume();
    for (int i = 0; i < wait.Count; ++i) {
        // initialized_ is checked as well, in case the flag was set without the wait seeing the
        // signal.
        if (threadSync_.WaitFor(wait.Milliseconds) == wrSignaled || initialized_) return;
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
    }
    if (initialized_) return;
    threadSync_.ResetEvent();
    // Only the timeout is recorded here. The worker is not stopped.
    RecordError(QStringLiteral("TppBackgroundPrintThread.PrintInBackground: %1 second timeout exceeded for background "
                               "printing thread to create report container")
                    .arg(wait.Count * wait.Milliseconds / 1000));
}

void TppBackgroundPrintThread::CancelGeneration() {
    // Terminate comes first, so an Execute that has not yet run only signals and returns. A
    // generator that already exists is cancelled under the lock.
    Terminate();
    std::lock_guard lock(lock_);
    if (generator_) generator_->CancelProducer();
}

void TppBackgroundPrintThread::Execute() {
    // The event is still signalled, so PrintInBackground does not wait out its whole timeout.
    if (Terminated()) {
        GeneratorInitialized();
        return;
    }
    {
        // The generator is created under the lock, so CancelGeneration sees either none or a
        // complete generator.
        std::lock_guard lock(lock_);
        generator_.reset(new TppBackgroundReportGenerator);
        generator_->OnInitialized = [this] { GeneratorInitialized(); };
    }
    printing_ = true;
    EnterBackgroundPrinting();
    generator_->ProcessRequest(request_.get());
    // ProcessRequest records errors instead of raising them, and the error is copied into the
    // thread's own record.
    if (generator_->ExceptionRaised()) RecordError(generator_->ExceptionMessage());
    LeaveBackgroundPrinting();
    printing_ = false;
    std::lock_guard lock(lock_);
    generator_.reset();
}

// ---- queue

TppBackgroundPrintQueue::TppBackgroundPrintQueue() = default;

TppBackgroundPrintQueue::~TppBackgroundPrintQueue() {
    // Flush cancels the running job and drops every queued request. The destructor then waits for
    // the worker to end.
    Flush();
    if (currentThread_) currentThread_->WaitFor();
}

void TppBackgroundPrintQueue::RecordError(const QString& message) {
    exceptionRaised_ = true;
    exceptionMessage_ = message;
}

bool TppBackgroundPrintQueue::ExceptionRaised() {
    std::lock_guard lock(lock_);
    return exceptionRaised_;
}

// The message is read and cleared, so each error is reported once.
QString TppBackgroundPrintQueue::TakeExceptionMessage() {
    std::lock_guard lock(lock_);
    exceptionRaised_ = false;
    return std::exchange(exceptionMessage_, QString());
}

int TppBackgroundPrintQueue::GetCount() {
    std::lock_guard lock(lock_);
    return static_cast<int>(requests_.size());
}

void TppBackgroundPrintQueue::SetThreadPriority(TThreadPriority priority) {
    std::lock_guard lock(lock_);
    threadPriority_ = priority;
}

void TppBackgroundPrintQueue::Add(std::unique_ptr<TppBackgroundPrintRequest> request) {
    std::lock_guard lock(lock_);
    // A null request is recorded, not raised.
    if (!request)
        return RecordError(QStringLiteral("TppBackgroundPrintQueue.Add: The background print request may not be nil."));
    requests_.push_back(std::move(request));
    // A worker still ending (after a flush) starts the next one itself.
    if (!currentThread_) StartThread();
}

void TppBackgroundPrintQueue::StartThread() {
    // The front request stays in the list until its thread ends, and is removed in
    // PrintingThreadTerminateEvent.
    currentThread_ = std::make_unique<TppBackgroundPrintThread>(requests_.front());
    currentThread_->Priority = threadPriority_;
    currentThread_->OnTerminate = [this](TThread* sender) { PrintingThreadTerminateEvent(sender); };
    // PrintInBackground handles events, so the thread may end during it. starting_ parks that end,
    // and the end is handled after the wait.
    starting_ = true;
    currentThread_->PrintInBackground(containerWait_);
    starting_ = false;
    if (TThread* ended = std::exchange(pendingTermination_, nullptr)) PrintingThreadTerminateEvent(ended);
}

void TppBackgroundPrintQueue::PrintingThreadTerminateEvent(TThread* sender) {
    {
        std::lock_guard lock(lock_);
        // The sender is kept and handled by StartThread once its wait is over.
        if (starting_) {
            pendingTermination_ = sender;
            return;
        }
        auto* thread = dynamic_cast<TppBackgroundPrintThread*>(sender);
        if (!thread) {
            RecordError(
                QStringLiteral("TppBackgroundPrintManager.PrintingThreadTerminateEvent: Sender of thread "
                               "OnTerminate is not a TppBackgroundPrintThread"));
        } else {
            // After a flush the first request, if any, is a later one, still to print.
            if (!requests_.empty() && requests_.front().get() == thread->Request()) requests_.erase(requests_.begin());
            if (thread->ExceptionRaised()) RecordError(thread->ExceptionMessage());
            // An older thread, ending after a flush, does not clear the current one.
            if (thread == currentThread_.get()) currentThread_.reset();
            // The next request is started from here, so the queue drains one thread after another.
            if (!requests_.empty() && !currentThread_) StartThread();
        }
    }
    // OnTerminate is called after the lock is released.
    if (OnTerminate) OnTerminate();
}

void TppBackgroundPrintQueue::Flush() {
    std::lock_guard lock(lock_);
    // Only a worker that is running is cancelled. A suspended or already terminated one is left
    // alone.
    if (currentThread_ && !currentThread_->Terminated() && !currentThread_->Suspended())
        currentThread_->CancelGeneration();
    // The running job's request is dropped too, so its end removes nothing.
    requests_.clear();
}

// ---- manager

TppBackgroundPrintManager::TppBackgroundPrintManager() : queue_(std::make_unique<TppBackgroundPrintQueue>()) {
    // The manager is told each time a worker ends.
    queue_->OnTerminate = [this] { QueueTerminated(); };
}

TppBackgroundPrintManager::~TppBackgroundPrintManager() {
    std::lock_guard lock(lock_);
    // The callback is cleared before the flush, so no end reaches the manager while it is being
    // destroyed.
    queue_->OnTerminate = nullptr;
    queue_->Flush();
    queue_.reset();
}

void TppBackgroundPrintManager::Print(reportengine::EngineComponent* report, const TppPageRequest* pageRequest,
                                      const QString& textFileName, const QString& archiveFileName,
                                      const QString& deviceType) {
    std::lock_guard lock(lock_);
    // A null report passes this check. Any non-null report that is not a custom report raises
    // EBackgroundPrintError.
    if (report && !dynamic_cast<TppCustomReport*>(report))
        throw EBackgroundPrintError(
            QStringLiteral("TppBackgroundPrintManager.Print: Background printing not supported for ") +
            report->ClassName());
    // The request is built from the report here, on the caller's thread, while the lock is held.
    queue_->Add(
        std::make_unique<TppBackgroundPrintRequest>(report, pageRequest, textFileName, archiveFileName, deviceType));
}

void TppBackgroundPrintManager::Flush() {
    std::lock_guard lock(lock_);
    queue_->Flush();
}

int TppBackgroundPrintManager::GetRequestCount() {
    std::lock_guard lock(lock_);
    return queue_->GetCount();
}

void TppBackgroundPrintManager::SetThreadPriority(TThreadPriority priority) {
    std::lock_guard lock(lock_);
    queue_->SetThreadPriority(priority);
}

void TppBackgroundPrintManager::QueueTerminated() {
    QString message;
    bool allEnded = false;
    {
        std::lock_guard lock(lock_);
        // The message is taken and cleared, so a later end does not repeat it.
        if (queue_->ExceptionRaised()) message = queue_->TakeExceptionMessage();
        // allEnded means no requests remain, the one just ended included.
        allEnded = queue_->GetCount() == 0;
    }
    // Handlers and the message run outside the locks: a message box handles events, and with them other jobs' ends.
    if (!message.isEmpty()) {
        // With no OnException handler, the message is shown as a warning dialog.
        if (OnException) OnException(this, EBackgroundPrintError(message));
        else MessageDlg(message, mtWarning, {mbOK});
    }
    if (OnThreadTerminated) OnThreadTerminated(this);
    if (allEnded && OnAllThreadsTerminated) OnAllThreadsTerminated(this);
}
