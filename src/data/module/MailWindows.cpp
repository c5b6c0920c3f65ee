// The installed mail windows.
#include "data/module/MailWindows.h"

namespace data {

rtl::ServiceSlot<MailWindows>& MailWindowsSlot() {
    static rtl::ServiceSlot<MailWindows> slot([] { return std::make_shared<MailWindows>(); });
    return slot;
}

}  // namespace data
