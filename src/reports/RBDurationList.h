// TRBDurationListForm: every booking of the chosen resources that touches the report's days, one line each with
// its full start and end, straight from one statement through a dataset pipeline.
#pragma once

#include "platform/db/ADODataSet.h"
#include "platform/db/DataSource.h"
#include "platform/rtl/DateUtils.h"
#include "reports/RBLayout.h"

class TADOConnection;
class TResourceList;
class TppDBPipeline;
class TppDetailBand;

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

    // Reads the bookings; prints them when there are any or the setup shows empty dates, else beeps and says
    // there is nothing to print. Database errors reach the caller.
    void PrintReport();
    // The statement PrintReport runs, in Jet SQL.
    QString BookingsSql() const;

    TADOQuery Query;
    TDataSource DataSource;
    TppDBPipeline* DBPipeline = nullptr;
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
};
