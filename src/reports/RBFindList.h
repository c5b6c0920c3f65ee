// TRBFindListForm: the bookings the find window found, chosen by their ids, one line a booking.
#pragma once

#include "platform/db/ADODataSet.h"
#include "platform/db/DataSource.h"
#include "reports/RBLayout.h"

class TADOConnection;
class TDvIntegerList;
class TppDBPipeline;
class TppDetailBand;

class TRBFindListForm : public TRBLayoutForm {
public:
    // Reads through the data module's connection.
    explicit TRBFindListForm(TADOConnection& connection);
    ~TRBFindListForm() override;

    // The caller keeps the list.
    void SetBookingIds(const TDvIntegerList* ids) { ids_ = ids; }
    void SetDeviceType(const QString& name);
    // Reads the bookings of the ids and prints them; with no ids the report prints blank. Database errors reach
    // the caller.
    void PrintReport() override;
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

protected:
    bool NothingToPrint() const override { return false; }

private:
    void Build();
    void ReportBeforePrint();
    void PipelineRecordPositionChange();

    const TDvIntegerList* ids_ = nullptr;
};
