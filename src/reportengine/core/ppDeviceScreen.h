// TppScreenDevice: the screen output device that the viewer owns. The core keeps its job side (the device
// name "Screen", non-final pages shown, its own copy of the last page shown); the viewer draws that page.
#pragma once

#include "reportengine/core/ppDeviceClasses.h"
#include "reportengine/core/ppDeviceOutput.h"

class TppScreenDevice : public TppRasterDevice {
    REPORTENGINE_CLASS(TppScreenDevice)
public:
    explicit TppScreenDevice(reportengine::EngineComponent* owner);

    // The registry's entry, first of all device classes.
    static const TppDeviceClass& DeviceClass();
    QString DeviceName() const override { return DeviceClass().DeviceName(); }
    // A provisional page is shown as it is.
    bool NonFinalPageIsMessage() const override { return false; }
    // Keeps a copy of each requested page that is no message page.
    void ReceivePage(TppPage& page) override;
    // A new job starts with an empty page.
    void StartJob() override;

    // The last page received for showing.
    TppPage& Page() { return *page_; }

protected:
    ~TppScreenDevice() override;

private:
    reportengine::EnginePtr<TppPage> page_;
};
