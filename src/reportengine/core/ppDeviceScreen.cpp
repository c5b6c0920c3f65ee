// The screen device's job side: its name, its page copy and its place in the device class registry.
#include "reportengine/core/ppDeviceScreen.h"

using reportengine::EngineClass;
using reportengine::EngineComponent;

const EngineClass& TppScreenDevice::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppScreenDevice"), &TppRasterDevice::StaticClass());
        reportengine::ClassBuilder<TppScreenDevice>(info).Creatable();
        return info;
    }();
    return cls;
}

const TppDeviceClass& TppScreenDevice::DeviceClass() {
    static const TppDeviceClass deviceClass{StaticClass(), QStringLiteral("Screen")};
    return deviceClass;
}

TppScreenDevice::TppScreenDevice(EngineComponent* owner) : TppRasterDevice(owner), page_(new TppPage(nullptr)) {}

TppScreenDevice::~TppScreenDevice() = default;

void TppScreenDevice::ReceivePage(TppPage& page) {
    TppRasterDevice::ReceivePage(page);
    if (RequestedPage() && !MessagePage()) page_->Assign(&page);
}

void TppScreenDevice::StartJob() {
    if (Busy()) return;
    page_->Clear();
    TppRasterDevice::StartJob();
}
