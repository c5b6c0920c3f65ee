// TThread: the framework's worker thread: created suspended (Execute is virtual, so the thread can start only
// once the object is whole), a priority, a terminate request, and an end handler run on the program's main
// thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

class TThread {
public:
    TThread() = default;
    // Waits for Execute to end; an end handler not yet run is dropped.
    virtual ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    // Starts a suspended thread; a running or finished one is left as it is.
    void Resume();
    bool Suspended() const { return suspended_; }
    // Asks Execute to stop; Execute reads Terminated.
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }
    bool Finished() const { return finished_; }
    // Waits until Execute has ended.
    void WaitFor();

    // Set before Resume. Below normal the thread's nice value rises; above it, nothing changes (raising needs
    // rights a user lacks).
    TThreadPriority Priority = tpNormal;
    // Runs on the main thread once Execute has ended, through the application's event loop (not at all without an
    // application object). The handler may free the thread.
    std::function<void(TThread* Sender)> OnTerminate;

protected:
    virtual void Execute() = 0;

private:
    void Run(std::weak_ptr<int> alive);
    void ThreadEndDispatch() noexcept;
    void ApplyPriority() const;

    std::thread thread_;
    std::atomic<bool> suspended_{true};
    std::atomic<bool> terminated_{false};
    std::atomic<bool> finished_{false};
    // Dropped when the thread object goes, so that a pending end handler knows not to run; the thread holds a weak
    // copy taken when it starts.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
