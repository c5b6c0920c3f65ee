// The installed exception log dialog.
#include "data/bookings/ExceptionLogWindow.h"

namespace data {

rtl::ServiceSlot<ExceptionLogWindow>& ExceptionLogWindowSlot() {
    // Built on first use. The default window's Show is empty, so ShowExceptionLog does nothing
    // until one is installed.
    static rtl::ServiceSlot<ExceptionLogWindow> slot([] { return std::make_shared<ExceptionLogWindow>(); });
    return slot;
}

void ShowExceptionLog(const ExceptionLogReport& report, const std::exception& error) {
    if (const auto show = CurrentExceptionLogWindow().Show) show(report, error);
}

}  // namespace data
