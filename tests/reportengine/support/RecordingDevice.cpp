// The recording device: copies of received pages and the job calls.
#include "reportengine/support/RecordingDevice.h"

namespace reportengine::testing {

const EngineClass& RecordingDevice::StaticClass() {
    static const EngineClass cls(QStringLiteral("RecordingDevice"), &TppDevice::StaticClass());
    return cls;
}

void RecordingDevice::StartJob() {
    log_ << QStringLiteral("StartJob");
    TppDevice::StartJob();
}

void RecordingDevice::EndJob() {
    log_ << QStringLiteral("EndJob");
    TppDevice::EndJob();
}

void RecordingDevice::Cancel() {
    log_ << QStringLiteral("Cancel");
    TppDevice::Cancel();
}

void RecordingDevice::Reset() {
    log_ << QStringLiteral("Reset");
    TppDevice::Reset();
}

void RecordingDevice::ReceivePage(TppPage& page) {
    log_ << QStringLiteral("Page %1").arg(page.AbsolutePageNo);
    // Copied as it arrives: the engine fills the same page object again for the next page.
    EnginePtr<TppPage> copy(new TppPage(nullptr));
    copy->Assign(&page);
    TppDevice::ReceivePage(page);
    received_.push_back({std::move(copy), RequestedPage(), MessagePage()});
}

std::vector<int> RecordingDevice::ReceivedPageNumbers() const {
    std::vector<int> numbers;
    for (const ReceivedPage& received : received_) numbers.push_back(received.page->AbsolutePageNo);
    return numbers;
}

void RecordingDevice::ClearRecord() {
    received_.clear();
    log_.clear();
}

}  // namespace reportengine::testing
