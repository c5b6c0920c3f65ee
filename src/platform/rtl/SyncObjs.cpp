// Events by name within the process, over a mutex and a condition variable.
#include "platform/rtl/SyncObjs.h"

#include <chrono>
#include <condition_variable>
#include <map>

// The state is shared by every TEvent of one name. signalled is read and written only under mutex,
// and manualReset is fixed by whichever TEvent made the state.
struct TEvent::State {
    State(bool manual, bool signalled) : manualReset(manual), signalled(signalled) {}
    const bool manualReset;
    bool signalled;
    std::mutex mutex;
    std::condition_variable changed;
};

namespace {

// Guards the map of named events. The map holds weak pointers, so it never keeps an event alive by
// itself: the state goes with the last TEvent of that name.
std::mutex namedEventsMutex;
std::map<QString, std::weak_ptr<TEvent::State>>& NamedEvents() {
    static std::map<QString, std::weak_ptr<TEvent::State>> events;
    return events;
}

}  // namespace

// operator[] inserts an empty weak pointer for a new name, and lock() gives null for it or for an
// expired one. Only then is a state made from these arguments; otherwise the existing state is
// joined and the arguments are ignored.
TEvent::TEvent(bool manualReset, bool initialState, const QString& name) {
    if (name.isEmpty()) {
        state_ = std::make_shared<State>(manualReset, initialState);
        return;
    }
    std::lock_guard lock(namedEventsMutex);
    std::weak_ptr<State>& shared = NamedEvents()[name];
    state_ = shared.lock();
    if (!state_) {
        state_ = std::make_shared<State>(manualReset, initialState);
        shared = state_;
    }
}

// The reference is dropped under the map lock before the sweep, so this event's own entry is
// already expired and is erased now if it was the last holder. A constructor of the same name
// cannot run in between.
TEvent::~TEvent() {
    std::lock_guard lock(namedEventsMutex);
    state_.reset();
    std::erase_if(NamedEvents(), [](const auto& entry) { return entry.second.expired(); });
}

// Notifying after the lock is released. A manual-reset event stays signalled, so every waiter may
// go; an auto-reset one is cleared by the first waiter, so waking one is enough.
void TEvent::SetEvent() {
    {
        std::lock_guard lock(state_->mutex);
        state_->signalled = true;
    }
    if (state_->manualReset) state_->changed.notify_all();
    else state_->changed.notify_one();
}

void TEvent::ResetEvent() {
    std::lock_guard lock(state_->mutex);
    state_->signalled = false;
}

// The predicate form sees through spurious wakeups. An auto-reset event is cleared under the same
// lock the wait returns with, so one SetEvent releases one waiter. A timeout of 0 checks once and
// returns.
TWaitResult TEvent::WaitFor(quint32 timeoutMs) {
    std::unique_lock lock(state_->mutex);
    const auto signalled = [this] { return state_->signalled; };
    if (timeoutMs == INFINITE) state_->changed.wait(lock, signalled);
    else if (!state_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), signalled)) return wrTimeout;
    if (!state_->manualReset) state_->signalled = false;
    return wrSignaled;
}
