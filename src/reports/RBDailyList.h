// TRBDailyListForm: the daily list and the reminder list, one line per booking and day of the report, read from
// the database a span of days at a time, as the pages need them, and fed to the report through the event pipeline.
#pragma once

#include "platform/rtl/Clock.h"
#include "reports/DaySpanRecords.h"
#include "reports/RBLayout.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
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

    bool operator==(const TDateData&) const = default;
};

using TDateDataList = std::vector<TDateData>;

template <>
struct layout_rows::RecordPacking<TDateData> {
    static constexpr bool kPacks = true;
    static void Fields(auto& io, auto& line) {
        io(line.StartDate, line.Empty, line.StartTime, line.EndTime, line.BookingId, line.ResourceName, line.Client,
           line.Reminder, line.Description);
    }
};

class TRBDailyListForm : public TRBLayoutForm {
public:
    // Reads through the data module's connection.
    explicit TRBDailyListForm(TADOConnection& connection);
    ~TRBDailyListForm() override;

    // The caller keeps the list.
    void SetResources(const TResourceList* resources) { resources_ = resources; }
    // The whole-day part of the date.
    void SetStartDate(TDateTime date);
    void SetStartTime(TDateTime time) { startTime_ = time; }
    void SetEndDate(TDateTime date);
    void SetEndTime(TDateTime time) { endTime_ = time; }
    // Also names the empty day "No Reminders" or "No Bookings".
    void SetReminderList(bool value);

    // Makes the lines ready to be read as the report needs them and reads the first day's; database errors of
    // that read reach the caller (later ones stop the report with the engine's print error).
    void LoadBookings();
    void ClearBookings();
    // Every line at once, for callers that want them all; the report itself reads them a span at a time.
    TDateDataList Entries();
    // The statement that reads the bookings of the days first..last (the whole report by default), in Jet SQL.
    QString BookingsSql() const;
    QString BookingsSql(TDateTime first, TDateTime last) const;
    // The lines of the days first..last in report order, with the empty days when they are shown.
    TDateDataList ReadDays(TDateTime first, TDateTime last);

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
    bool NothingToPrint() const override { return lines_.Empty(); }

private:
    void Build();
    // The last day printed: the end date, or the day before it when the window ends at 00:00.
    TDateTime LastDay() const;
    bool DayShown(TDateTime day) const;
    // A booking as the statement gives it.
    struct BookingRow {
        TDateTime Start = 0;
        TDateTime End = 0;
        int BookingId = 0;
        QString ResourceName;
        QString Client;
        QString Reminder;
        QString Description;
    };
    // The statement of the days first..last; with ownStarts (when the bounds allow it, else cleared) it reads only
    // the bookings that start from the first day on, those before known already.
    QString BookingsSql(TDateTime first, TDateTime last, bool& ownStarts) const;
    // The booking's lines on the days first..last.
    void AddBookingEntries(const BookingRow& row, TDateTime first, TDateTime last, TDateDataList& lines) const;
    const TDateData* Current() const;
    bool NoLines() const { return lines_.Empty(); }
    bool DateLineShown() const;

    void ReportBeforePrint();
    void GroupHeaderBandBeforePrint();
    void DetailBandBeforePrint();
    // The end time as the list shows it: 00:00 as the day's end, else in the time format.
    QString EndTimeShown(TDateTime time) const;
    // The fields the pipeline asks for, by the name as the components spell it: found once by name.
    enum class Field { StartDate, StartTime, ShownEndTime, EndTime, Empty, Shared };
    Field FieldNamed(const QString& fieldName) const;
    void PageTitleLabelPrint();

    TADOConnection& connection_;
    const TResourceList* resources_ = nullptr;
    TDateTime startDate_ = 0;
    TDateTime startTime_ = 0;
    TDateTime endDate_ = 0;
    TDateTime endTime_ = 0;
    bool reminderList_ = false;
    // Read as the pages ask; the pipeline's handlers read through it while the report prints.
    mutable layout_rows::DaySpanRecords<TDateData> lines_;
    // The spans read in order hand on the bookings that go on past them, so that the next span need not read again
    // those that began before it: the day they were handed on to, and the bookings in the statement's order.
    std::optional<TDateTime> carriedTo_;
    std::vector<BookingRow> carried_;
    // Until the first span is read: it starts the handing on.
    bool carryStarts_ = false;
    mutable std::vector<std::pair<QString, Field>> fieldNames_;
    // The end times shown in this run, by time: a list shows the same few on line after line.
    mutable std::unordered_map<quint64, QString> endTimesShown_;
    QString titleDateFormat_;
    int bodyHeight_ = 0;
};
