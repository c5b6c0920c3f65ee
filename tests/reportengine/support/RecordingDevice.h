// A device for headless tests: it keeps a deep copy of every page it receives and a log of its job calls.
#pragma once

#include "reportengine/core/ppDeviceOutput.h"

#include <QStringList>
#include <vector>

namespace reportengine::testing {

class RecordingDevice : public TppDevice {
    REPORTENGINE_CLASS(RecordingDevice)
public:
    explicit RecordingDevice(EngineComponent* owner) : TppDevice(owner) {}

    // A received page as it was when it arrived, with what the device made of it.
    struct ReceivedPage {
        EnginePtr<TppPage> page;
        bool requested = false;
        bool message = false;
    };

    void StartJob() override;
    void EndJob() override;
    void Cancel() override;
    void Reset() override;
    void ReceivePage(TppPage& page) override;

    const std::vector<ReceivedPage>& Received() const { return received_; }
    // The absolute numbers of the received pages, in order of arrival.
    std::vector<int> ReceivedPageNumbers() const;
    // "StartJob", "EndJob", "Cancel", "Reset" and "Page <absolute number>", in order.
    const QStringList& Log() const { return log_; }
    void ClearRecord();

protected:
    ~RecordingDevice() override = default;

private:
    std::vector<ReceivedPage> received_;
    QStringList log_;
};

}  // namespace reportengine::testing
