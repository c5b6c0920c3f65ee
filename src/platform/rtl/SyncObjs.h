// TEvent and TCriticalSection: the framework's synchronisation objects over the standard library.
#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>
#include <mutex>

enum TWaitResult { wrSignaled, wrTimeout, wrAbandoned, wrError };

inline constexpr quint32 INFINITE = 0xFFFFFFFF;

// An event that threads wait for. A named event is shared: every TEvent of that name in the process is the same
// event, whatever the later ones were asked to start as. Another process's events of the name are not this one,
// so that another instance of the program cannot wake this one's waits.
class TEvent {
public:
    TEvent(bool manualReset, bool initialState, const QString& name = QString());
    ~TEvent();
    TEvent(const TEvent&) = delete;
    TEvent& operator=(const TEvent&) = delete;

    void SetEvent();
    void ResetEvent();
    // Waits until the event is signalled (an auto-reset event is then reset by this wait) or the time is up.
    TWaitResult WaitFor(quint32 timeoutMs);

    struct State;

private:
    std::shared_ptr<State> state_;
};

// A re-entrant lock: the thread that holds it may enter it again.
class TCriticalSection {
public:
    void Acquire() { mutex_.lock(); }
    void Release() { mutex_.unlock(); }
    void Enter() { Acquire(); }
    void Leave() { Release(); }
    // For std::lock_guard and std::unique_lock.
    void lock() { Acquire(); }
    void unlock() { Release(); }

private:
    std::recursive_mutex mutex_;
};
