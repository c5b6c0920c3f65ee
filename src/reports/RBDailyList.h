// TRBDailyListForm: the daily list and the reminder list, one line per booking and day of the report, read from
// the database by one statement and fed to the report through the event pipeline.
#pragma once

#include "platform/rtl/Clock.h"
#include "reports/RBLayout.h"

#include <memory>
#include <vector>

class TADOConnection;
class TResourceList;
class TppGroup;
class TppGroupHeaderBand;
class TppDetailBand;

// One printed line: a booking on one day, or a day without bookings.
class TDateData {
public:
    TDateTime StartDate = 0;
    bool Empty = false;
    // 00:00 on a day after the booking's first day.
    TDateTime StartTime = 0;
    // 00:00 when the booking goes on past the day.
    TDateTime EndTime = 0;
    int BookingId = 0;
    QString ResourceName;
    QString Client;
    QString Reminder;
    QString Description;
};

using TDateDataList = std::vector<std::unique_ptr<TDateData>>;

class TRBDailyListForm : public TRBLayoutForm {
public:
    // Reads through the data module's connection.
    explicit TRBDailyListForm(TADOConnection& connection);

    // The caller keeps the list.
    void SetResources(const TResourceList* resources) { resources_ = resources; }
    // The whole-day part of the date.
    void SetStartDate(TDateTime date);
    void SetStartTime(TDateTime time) { startTime_ = time; }
    void SetEndDate(TDateTime date);
    void SetEndTime(TDateTime time) { endTime_ = time; }
    // Also names the empty day "No Reminders" or "No Bookings".
    void SetReminderList(bool value);

    // Database errors reach the caller.
    void LoadBookings();
    void ClearBookings() { list_.clear(); }
    const TDateDataList& Entries() const { return list_; }
    // The statement LoadBookings runs, in Jet SQL.
    QString BookingsSql() const;

    // The pipeline handler's answer for the current record; names compared without case.
    QVariant FieldValue(const QString& fieldName) const;

    TppLabel* PageTitleLabel = nullptr;
    TppGroup* ppGroup1 = nullptr;
    TppGroupHeaderBand* GroupHeaderBand = nullptr;
    TppDetailBand* DetailBand = nullptr;
    TppDBText* StartDateText = nullptr;
    TppLabel* StartTimeLabel = nullptr;
    TppLabel* EndTimeLabel = nullptr;
    TppLabel* ResourceNameLabel = nullptr;
    TppLabel* CLientLabel = nullptr;
    TppLabel* ReminderLabel = nullptr;
    TppLabel* DescriptionLabel = nullptr;
    TppDBText* StartTimeText = nullptr;
    TppDBText* EndTimeText = nullptr;
    TppDBText* ResourceNameText = nullptr;
    TppDBText* ClientText = nullptr;
    TppDBMemo* DescriptionMemo = nullptr;
    TppDBMemo* ReminderMemo = nullptr;
    TppLabel* DateEmptyLabel = nullptr;

protected:
    int RecordCount() const override { return static_cast<int>(list_.size()); }
    bool NothingToPrint() const override { return list_.empty(); }

private:
    void Build();
    // The last day printed: the end date, or the day before it when the window ends at 00:00.
    TDateTime LastDay() const;
    bool DayShown(TDateTime day) const;
    void AddBookingEntries(const class TDataSet& row);
    void AddEmptyDates();
    const TDateData* Current() const;
    bool DateLineShown() const;

    void ReportBeforePrint();
    void GroupHeaderBandBeforePrint();
    void DetailBandBeforePrint();
    void EndTimeTextFormat(const QVariant& value, QString& text) const;
    void PageTitleLabelPrint();

    TADOConnection& connection_;
    const TResourceList* resources_ = nullptr;
    TDateTime startDate_ = 0;
    TDateTime startTime_ = 0;
    TDateTime endDate_ = 0;
    TDateTime endTime_ = 0;
    bool reminderList_ = false;
    TDateDataList list_;
    QString titleDateFormat_;
    int bodyHeight_ = 0;
};
