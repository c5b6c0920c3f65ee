// The daily list built in code, previewed end to end: Print with the device "Screen" opens the registered
// previewer, whose viewer connects the screen device and a recording device; the pages match golden dumps.
// TAVORIN_WRITE_GOLDEN=1 writes the dumps afresh.
#include "platform/rtl/DateUtils.h"
#include "reportengine/core/ppDeviceScreen.h"
#include "reportengine/core/ppEngine.h"
#include "reportengine/core/ppForms.h"
#include "reportengine/support/GoldenPages.h"
#include "reportengine/support/PageDump.h"
#include "reportengine/support/RecordingDevice.h"
#include "reportengine/support/SampleDailyList.h"
#include "reportengine/support/ScopedFormClass.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using reportengine::testing::DailyListRow;
using reportengine::testing::RecordingDevice;
using reportengine::testing::SampleDailyList;

// A headless preview: its viewer is a screen device and the test's recording device on the report's publisher;
// showing it modally activates it, which prints, and closes it.
class RecordingPreviewer : public TppCustomPreviewer {
    // Declares the class hooks that StaticClass below defines.
    REPORTENGINE_CLASS(RecordingPreviewer)
public:
    // The screen device is created with the previewer as its owner.
    explicit RecordingPreviewer(reportengine::EngineComponent* owner)
        : TppCustomPreviewer(owner), screen_(new TppScreenDevice(this)) {}
    // Both devices follow the report's publisher, or get null when there is no report; recorder is
    // null outside a SampleLayout test.
    void ReportChanged() override {
        TppPublisher* publisher = Report() ? Report()->Publisher() : nullptr;
        screen_->SetPublisher(publisher);
        if (recorder) recorder->SetPublisher(publisher);
    }
    // Show, Close and SetModalResult do nothing, since no window is ever opened.
    void Show() override {}
    // Activation prints the report to the connected devices, then the close notice runs; after
    // Free the previewer must not be touched again.
    int ShowModal() override {
        if (ActivateNotify) ActivateNotify(this);
        if (CloseNotify) CloseNotify(this);
        Free();
        return 1;
    }
    void Close() override {}
    void SetModalResult(int) override {}
    // Static so the engine-created previewer can reach the fixture's recorder; SetUp sets it and
    // TearDown clears it.
    static inline RecordingDevice* recorder = nullptr;

protected:
    // The protected destructor leaves Free as the only way to destroy a previewer.
    ~RecordingPreviewer() override = default;

private:
    TppScreenDevice* screen_;
};

// The class is built once, derived from TppCustomPreviewer, and marked Creatable so the engine can
// make it from the class.
const reportengine::EngineClass& RecordingPreviewer::StaticClass() {
    static reportengine::EngineClass cls(QStringLiteral("RecordingPreviewer"), &TppCustomPreviewer::StaticClass());
    static const bool made = [] {
        reportengine::ClassBuilder<RecordingPreviewer>(cls).Creatable();
        return true;
    }();
    (void)made;
    return cls;
}

// Three days: two bookings, a day without, and one booking whose description runs over several lines.
std::vector<DailyListRow> KnownRows() {
    const double monday = EncodeDate(2026, 3, 2);
    // at turns an hour and minute into a time value with zero seconds and milliseconds.
    const auto at = [](int hour, int minute) { return EncodeTime(hour, minute, 0, 0); };
    // The third row, flagged true with no times or resource, is the day without bookings.
    return {
        {monday, false, at(9, 0), at(10, 30), 11, QStringLiteral("Room A"), QStringLiteral("Acme"),
         QStringLiteral("Planning")},
        {monday, false, at(13, 15), at(17, 0), 12, QStringLiteral("Projector"), QStringLiteral("Baker & Sons"),
         QString()},
        {monday + 1, true, 0, 0, 0, QString(), QString(), QString()},
        {monday + 2, false, at(8, 0), at(12, 0), 13, QStringLiteral("Room B"), QStringLiteral("Clark"),
         QStringLiteral("Quarterly review of every department's figures, with the visitors from the head office "
                        "and a working lunch served in the room")},
    };
}

// Fixture whose Print calls go to a RecordingPreviewer, so preview pages land in the test's
// recording device.
class SampleLayout : public ::testing::Test {
protected:
    void SetUp() override {
        // The swap of previewer classes is set first, then the recorder is published to the
        // previewer class.
        previewer_.emplace(TppCustomPreviewer::StaticClass(), RecordingPreviewer::StaticClass());
        RecordingPreviewer::recorder = recorder_.get();
    }
    void TearDown() override {
        // Teardown runs in reverse order: the static recorder is cleared, then the class swap is
        // undone.
        RecordingPreviewer::recorder = nullptr;
        previewer_.reset();
    }
    // Print with the screen device goes through the swapped previewer; only final, non-calculation
    // pages are dumped.
    QStringList Preview(SampleDailyList& list) {
        list.report->Print();
        QStringList pages;
        for (const RecordingDevice::ReceivedPage& received : recorder_->Received())
            if (received.page->Final && !received.page->Calculation)
                pages << reportengine::testing::DumpPage(*received.page);
        return pages;
    }
    static void ExpectGolden(const QStringList& pages, const QString& name) {
        reportengine::testing::ExpectGoldenPages(pages, QStringLiteral(REPORTENGINE_GOLDEN_DIR "/%1.txt").arg(name));
    }
    std::optional<ScopedFormClass> previewer_;
    // A recording device per test, created before SetUp runs.
    reportengine::EnginePtr<RecordingDevice> recorder_{new RecordingDevice(nullptr)};
};

TEST_F(SampleLayout, KnownRowsPreviewAsTheGoldenPages) {
    SampleDailyList list(KnownRows());
    const QStringList pages = Preview(list);
    // The known rows fit on one page, which shows "Page 1 of 1".
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("text=\"Page 1 of 1\"")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("text=\"Mar 2\"")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("text=\"1:15 pm\"")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("text=\"No Bookings\"")));
    // No "Reminder" text appears for these rows.
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Reminder")));
    ExpectGolden(pages, QStringLiteral("daily-list"));
}

TEST_F(SampleLayout, ManyRowsKeepEachDayTogetherAndCountThePages) {
    std::vector<DailyListRow> rows;
    const std::vector<DailyListRow> known = KnownRows();
    for (int week = 0; week < 20; ++week)
        for (DailyListRow row : known) {
            row.startDate += 7 * week;
            rows.push_back(row);
        }
    SampleDailyList list(rows);
    const QStringList pages = Preview(list);
    ASSERT_GT(pages.size(), 1);
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages.size()))) << i;
    ExpectGolden(pages, QStringLiteral("daily-list-weeks"));
}

TEST_F(SampleLayout, WithoutRowsTheBandsPrintOnceWithTheNoBookingsLabel) {
    // With no rows the bands still print once, and the "No Bookings" label appears exactly once.
    SampleDailyList list({});
    const QStringList pages = Preview(list);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].count(QStringLiteral("text=\"No Bookings\"")), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("text=\"Page 1 of 1\"")));
    ExpectGolden(pages, QStringLiteral("daily-list-empty"));
}

TEST_F(SampleLayout, WithABlankPageForNoDataAndNoRowsNoPageIsMadeAndTheJobIsCancelled) {
    SampleDailyList list({});
    // A blank page for no data makes no page at all here; the recorder logs a Cancel for the job
    // instead.
    list.report->SetNoDataBehaviors(TppNoDataBehaviors{ndBlankPage});
    const QStringList pages = Preview(list);
    EXPECT_EQ(pages.size(), 0);
    EXPECT_TRUE(recorder_->Log().contains(QStringLiteral("Cancel"))) << recorder_->Log().join(' ').toStdString();
}

}  // namespace
