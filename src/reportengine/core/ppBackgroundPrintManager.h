// Background printing: the one process-wide manager queues snapshots of reports and prints them one at a time
// on a worker thread of the lowest priority, each on a fresh copy of its report's owner. Lock order: the
// manager's lock before the queue's, never the other way round.
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SyncObjs.h"
#include "platform/rtl/Threads.h"
#include "reportengine/core/ppBackgroundPrintGenerator.h"
#include "reportengine/core/ppViewerServices.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// The event by which the worker tells the waiting caller that its container is built. Every instance in the
// process is the same auto-reset event.
class TppThreadSync : public TEvent {
public:
    TppThreadSync() : TEvent(false, false, QStringLiteral("ppThreadSync")) {}
};

// How long the caller waits for the worker to build its container: Count waits of Milliseconds each.
struct TppContainerWait {
    int Count = 40;
    quint32 Milliseconds = 250;
};

class TppBackgroundPrintThread : public TThread {
public:
    explicit TppBackgroundPrintThread(std::shared_ptr<const TppBackgroundPrintRequest> request);
    ~TppBackgroundPrintThread() override;

    // On the calling thread: starts the worker and waits, handling the application's events between the waits,
    // until the worker has built its container or the wait is over.
    void PrintInBackground(const TppContainerWait& wait);
    // From the main thread: the worker's copy stops printing.
    void CancelGeneration();

    const TppBackgroundPrintRequest* Request() const { return request_.get(); }
    bool Initialized() const { return initialized_; }
    bool Printing() const { return printing_; }
    bool GeneratorSignalReceived() const { return generatorSignalReceived_; }
    // Read once the thread has ended.
    bool ExceptionRaised() const;
    QString ExceptionMessage() const;

protected:
    void Execute() override;

private:
    void RecordError(const QString& message);
    void GeneratorInitialized();

    mutable std::mutex lock_;
    bool exceptionRaised_ = false;
    QString exceptionMessage_;
    std::atomic<bool> generatorSignalReceived_{false};
    std::atomic<bool> initialized_{false};
    std::atomic<bool> printing_{false};
    // Shared with the queue, so that a flush cannot free it under the worker.
    std::shared_ptr<const TppBackgroundPrintRequest> request_;
    reportengine::EnginePtr<TppBackgroundReportGenerator> generator_;
    TppThreadSync threadSync_;
};

class TppBackgroundPrintQueue {
public:
    TppBackgroundPrintQueue();
    // Stops a worker still printing and waits for it, so that none outlives the engine.
    ~TppBackgroundPrintQueue();
    TppBackgroundPrintQueue(const TppBackgroundPrintQueue&) = delete;
    TppBackgroundPrintQueue& operator=(const TppBackgroundPrintQueue&) = delete;

    // Appends the request (a missing one is recorded as the queue's error); the first starts a worker.
    void Add(std::unique_ptr<TppBackgroundPrintRequest> request);
    // Cancels the copy being printed and drops every request.
    void Flush();
    int GetCount();
    void SetThreadPriority(TThreadPriority priority);
    TThreadPriority ThreadPriority() const { return threadPriority_; }
    void SetContainerWait(const TppContainerWait& wait) { containerWait_ = wait; }

    // The error recorded since it was last taken, and taking it.
    bool ExceptionRaised();
    QString TakeExceptionMessage();
    // Runs on the main thread after each worker has ended, outside the queue's lock.
    std::function<void()> OnTerminate;
    // The worker's end handler (the thread's OnTerminate).
    void PrintingThreadTerminateEvent(TThread* sender);

private:
    void RecordError(const QString& message);
    void StartThread();

    TCriticalSection lock_;
    bool exceptionRaised_ = false;
    QString exceptionMessage_;
    std::vector<std::shared_ptr<TppBackgroundPrintRequest>> requests_;
    std::unique_ptr<TppBackgroundPrintThread> currentThread_;
    // A worker's end reached while its caller still waits (through the events the wait handles) is handled
    // when the wait is over, so that the thread is not freed under its own wait.
    bool starting_ = false;
    TThread* pendingTermination_ = nullptr;
    TThreadPriority threadPriority_ = tpLowest;
    TppContainerWait containerWait_;
};

class TppBackgroundPrintManager : public IppBackgroundPrintManager {
public:
    TppBackgroundPrintManager();
    ~TppBackgroundPrintManager() override;

    // Queues the report and returns once its worker has built its copy (or the wait is over). Anything but a
    // report is refused with EBackgroundPrintError, and so is a report that cannot be copied; the queue then
    // stays as it was.
    void Print(reportengine::EngineComponent* report, const TppPageRequest* pageRequest, const QString& textFileName,
               const QString& archiveFileName, const QString& deviceType) override;
    void Flush();
    int GetRequestCount();
    TppBackgroundPrintQueue& Queue() { return *queue_; }
    TThreadPriority ThreadPriority() const { return queue_->ThreadPriority(); }
    void SetThreadPriority(TThreadPriority priority);

    // When assigned, a job's error reaches it instead of a warning box.
    std::function<void(TppBackgroundPrintManager* Sender, const EBackgroundPrintError& error)> OnException;
    std::function<void(TppBackgroundPrintManager* Sender)> OnThreadTerminated;
    std::function<void(TppBackgroundPrintManager* Sender)> OnAllThreadsTerminated;

private:
    void QueueTerminated();

    TCriticalSection lock_;
    std::unique_ptr<TppBackgroundPrintQueue> queue_;
};
