// The installed screen service and the one without windows.
#include "platform/rtl/ScreenService.h"

namespace rtl {
namespace {

// Cursor changes are kept so that HourGlass and other code reading the cursor back see what they
// set, although nothing is drawn.
class WindowlessScreen : public ScreenService {
public:
    TCursor Cursor() const override { return cursor_; }
    void SetCursor(TCursor cursor) override { cursor_ = cursor; }
    void RepaintMainForm() override {}
    int PixelsPerInch() const override { return 96; }

private:
    TCursor cursor_ = crDefault;
};

std::shared_ptr<ScreenService> MakeWindowlessScreen() { return std::make_shared<WindowlessScreen>(); }

}  // namespace

ServiceSlot<ScreenService>& ScreenServiceSlot() {
    // The slot is a function-local static, so it exists on first use, whatever order other files'
    // statics start in. MakeWindowlessScreen is the screen it gives when none is installed.
    static ServiceSlot<ScreenService> slot(&MakeWindowlessScreen);
    return slot;
}

// The cursor is read before the hourglass is set, so nested HourGlass objects unwind in order: an
// inner one saves crHourGlass and restores it, and only the outer one brings back the original
// cursor.
HourGlass::HourGlass() : saved_(CurrentScreenService().Cursor()) { CurrentScreenService().SetCursor(crHourGlass); }
HourGlass::~HourGlass() { CurrentScreenService().SetCursor(saved_); }

}  // namespace rtl
