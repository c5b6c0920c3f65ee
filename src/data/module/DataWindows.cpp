// The installed data windows.
#include "data/module/DataWindows.h"

namespace data {

rtl::ServiceSlot<DataWindows>& DataWindowsSlot() {
    static rtl::ServiceSlot<DataWindows> slot([] { return std::make_shared<DataWindows>(); });
    return slot;
}

}  // namespace data
