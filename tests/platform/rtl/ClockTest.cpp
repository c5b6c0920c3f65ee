// The system clock answers the local date and time, read the same way repeatedly.
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateUtils.h"

#include <gtest/gtest.h>
#include <QDateTime>

namespace {

TDateTime LocalNow() {
    const QDateTime now = QDateTime::currentDateTime();
    return QDateToDateTime(now.date()) + QTimeToDateTime(now.time());
}

TEST(SystemClock, NowIsTheLocalTimeAtEveryCall) {
    const rtl::ScopedService<rtl::Clock> systemClock(rtl::ClockSlot(), nullptr);
    for (int call = 0; call < 3; ++call) {
        const TDateTime before = LocalNow();
        const TDateTime now = rtl::CurrentClock().Now();
        const TDateTime after = LocalNow();
        EXPECT_GE(now, before) << call;
        EXPECT_LE(now, after) << call;
    }
}

}  // namespace
