// TThread over std::thread; the end handler reaches the main thread through the application's event loop.
#include "platform/rtl/Threads.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <cerrno>

namespace {

// How much nicer than its starter a thread of the priority runs.
int NiceIncrement(TThreadPriority priority) {
    switch (priority) {
        case tpIdle: return 19;
        case tpLowest: return 10;
        case tpLower: return 5;
        default: return 0;
    }
}

}  // namespace

// Runs the end handler the way ui::Dispatch runs Qt's entries (this layer cannot reach the application object):
// EAbort ends it silently, any other exception is shown as an error message, and the event loop goes on.
void TThread::ThreadEndDispatch() noexcept {
    try {
        try {
            if (OnTerminate) OnTerminate(this);
        } catch (const EAbort&) {
        } catch (const Exception& error) {
            MessageDlg(error.Message(), mtError, {mbOK});
        } catch (const std::exception& error) {
            MessageDlg(QString::fromLocal8Bit(error.what()), mtError, {mbOK});
        } catch (...) {
            MessageDlg(QStringLiteral("An unexpected error occurred"), mtError, {mbOK});
        }
    } catch (...) {
        // The message itself failed; nothing may reach the event loop.
    }
}

TThread::~TThread() {
    alive_.reset();
    if (!thread_.joinable()) return;
    if (thread_.get_id() == std::this_thread::get_id()) thread_.detach();
    else thread_.join();
}

void TThread::Resume() {
    bool expected = true;
    if (!suspended_.compare_exchange_strong(expected, false)) return;
    thread_ = std::thread(&TThread::Run, this, std::weak_ptr<int>(alive_));
}

void TThread::WaitFor() {
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void TThread::ApplyPriority() const {
    const int increment = NiceIncrement(Priority);
    if (increment == 0) return;
    const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
    errno = 0;
    const int current = ::getpriority(PRIO_PROCESS, tid);
    if (errno == 0) ::setpriority(PRIO_PROCESS, tid, std::min(19, current + increment));
}

void TThread::Run(std::weak_ptr<int> alive) {
    ApplyPriority();
    try {
        Execute();
    } catch (...) {
        // A thread's failure is its own to record; nothing may escape the thread.
    }
    finished_ = true;
    // Without an application (the program is ending) there is no main thread to run the handler on; whoever
    // frees the thread waits for it instead.
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;
    QMetaObject::invokeMethod(
        application,
        [this, alive] {
            if (alive.expired()) return;
            // The handler may free the thread: let Execute's thread end first.
            WaitFor();
            ThreadEndDispatch();
        },
        Qt::QueuedConnection);
}
