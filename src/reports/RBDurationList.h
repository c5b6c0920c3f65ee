// TRBDurationListForm: every booking of the chosen resources that touches the report's days, one line each with
// its full start and end, read in report order a span of days at a time, as the pages need them, and fed to the
// report through an event pipeline (a dataset would hold every row of the join at once).
#pragma once

#include "platform/rtl/DateUtils.h"
#include "reports/BookingLines.h"
#include "reports/DaySpanRecords.h"
#include "reports/RBLayout.h"

class TADOConnection;
class TResourceList;
class TppDetailBand;

// One printed line: a booking.
using TDurationRow = TBookingLine;

class TRBDurationListForm : public TRBLayoutForm {
public:
    // Reads through the data module's connection.
    explicit TRBDurationListForm(TADOConnection& connection);
    ~TRBDurationListForm() override;

    // The caller keeps the list.
    void SetResources(const TResourceList* resources) { resources_ = resources; }
    // The whole-day part of the date.
    void SetStartDate(TDateTime date);
    void SetStartTime(TDateTime time) { startTime_ = time; }
    void SetEndDate(TDateTime date);
    void SetEndTime(TDateTime time) { endTime_ = time; }

    // Reads the first day's bookings; prints when there are any or the setup shows empty dates, else beeps and
    // says there is nothing to print. Database errors of that read reach the caller (later ones stop the report
    // with the engine's print error).
    void PrintReport() override;
    // The statement that reads the bookings starting on the days first..last (the first span takes those that
    // began before the report too; the whole report by default), in Jet SQL.
    QString BookingsSql() const;
    QString BookingsSql(TDateTime first, TDateTime last) const;
    // The lines of the bookings starting on the days first..last, in report order.
    std::vector<TDurationRow> ReadDays(TDateTime first, TDateTime last);
    // Every line at once, for callers that want them all; the report itself reads them a span at a time.
    std::vector<TDurationRow> Rows();

    // The pipeline handler's answer for the current line; names compared without case.
    QVariant FieldValue(const QString& fieldName) const;

    TppJITPipeline* DBPipeline = nullptr;
    TppLabel* PageTitleLabel = nullptr;
    TppLabel* StartDateTimeLabel = nullptr;
    TppLabel* EndDateTimeLabel = nullptr;
    TppLabel* ResourceNameLabel = nullptr;
    TppLabel* CLientLabel = nullptr;
    TppLabel* DescriptionLabel = nullptr;
    TppDetailBand* DetailBand = nullptr;
    TppDBText* StartDateTimeText = nullptr;
    TppDBText* EndDateTimeText = nullptr;
    TppDBText* ResourceNameText = nullptr;
    TppDBText* ClientText = nullptr;
    TppDBMemo* DescriptionMemo = nullptr;
    TppLabel* DateEmptyLabel = nullptr;

protected:
    bool NothingToPrint() const override;

private:
    void Build();
    // The end date, or the day before it when the window ends at 00:00.
    TDateTime LastDay() const;
    const TDurationRow* Current() const;
    void ReadRows();

    void ReportBeforePrint();
    void DetailBandBeforePrint();
    void DBPipelineRecordPositionChange();
    void DescriptionMemoGetMemo(TStrings& lines);
    void PageTitleLabelPrint();

    TADOConnection& connection_;
    const TResourceList* resources_ = nullptr;
    TDateTime startDate_ = 0;
    TDateTime startTime_ = 0;
    TDateTime endDate_ = 0;
    TDateTime endTime_ = 0;
    QString timeFormat_;
    // Read as the pages ask; the pipeline's handlers read through it while the report prints.
    mutable layout_rows::DaySpanRecords<TDurationRow> rows_;
};
