// The background print manager's slot.
#include "reportengine/core/ppViewerServices.h"

#include "reportengine/core/ppBackgroundPrintManager.h"

namespace {

// The slot calls this factory to create its default manager, a TppBackgroundPrintManager.
std::shared_ptr<IppBackgroundPrintManager> MakeBackgroundPrintManager() {
    return std::make_shared<TppBackgroundPrintManager>();
}

}  // namespace

rtl::ServiceSlot<IppBackgroundPrintManager>& BackgroundPrintManagerSlot() {
    // The slot is created on the first call and lives until the program ends.
    static rtl::ServiceSlot<IppBackgroundPrintManager> slot(&MakeBackgroundPrintManager);
    return slot;
}
