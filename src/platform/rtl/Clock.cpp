// The system clock and the fake clock for tests.
#include "platform/rtl/Clock.h"

#include "platform/rtl/DateUtils.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>

namespace rtl {
namespace {

class SystemClock : public Clock {
public:
    SystemClock() { timer_.start(); }
    quint32 TickCount() override { return static_cast<quint32>(timer_.elapsed()); }
    // The local time as UTC plus the zone's offset, the offset asked again once a second: asking the zone costs a
    // look at the zone file each time, and loops that watch the time per row would pay it a million times.
    TDateTime Now() override {
        const qint64 tick = timer_.elapsed();
        if (tick - offsetTick_.load() >= kOffsetLifetime) {
            offsetSeconds_ = QDateTime::currentDateTime().offsetFromUtc();
            offsetTick_ = tick;
        }
        const QDateTime now = QDateTime::currentDateTimeUtc().addSecs(offsetSeconds_.load());
        return QDateToDateTime(now.date()) + QTimeToDateTime(now.time());
    }
    void Sleep(quint32 milliseconds) override { QThread::msleep(milliseconds); }

private:
    static constexpr qint64 kOffsetLifetime = 1000;
    QElapsedTimer timer_;
    std::atomic<qint64> offsetTick_{-kOffsetLifetime};
    std::atomic<int> offsetSeconds_{0};
};

std::shared_ptr<Clock> MakeSystemClock() { return std::make_shared<SystemClock>(); }

}  // namespace

ServiceSlot<Clock>& ClockSlot() {
    static ServiceSlot<Clock> slot(&MakeSystemClock);
    return slot;
}

void FakeClock::Advance(quint32 milliseconds) {
    ticks_ += milliseconds;
    now_ += milliseconds / MSecsPerDay;
}

}  // namespace rtl

quint32 GetTickCount() { return rtl::CurrentClock().TickCount(); }

void Sleep(quint32 milliseconds) { rtl::CurrentClock().Sleep(milliseconds); }
