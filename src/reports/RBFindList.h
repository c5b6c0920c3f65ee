// TRBFindListForm: the bookings the find window found, chosen by their ids, one line a booking in the order of
// their ids, read a span of ids at a time as the pages need them and fed to the report through an event pipeline.
#pragma once

#include "platform/db/ADODataSet.h"
#include "reports/BookingLines.h"
#include "reports/DaySpanRecords.h"
#include "reports/RBLayout.h"

class TADOConnection;
class TDvIntegerList;
class TppDetailBand;

class TRBFindListForm : public TRBLayoutForm {
public:
    // Reads through the data module's connection.
    explicit TRBFindListForm(TADOConnection& connection);
    ~TRBFindListForm() override;

    // The caller keeps the list, unchanged until the report is done: its ids are read as the pages reach them.
    void SetBookingIds(const TDvIntegerList* ids) { ids_ = ids; }
    // The ids handed to the pages at a time, when they are in order (the tests make it small).
    void SetIdBatch(int ids) { idBatch_ = ids; }
    void SetDeviceType(const QString& name);
    // Reads the first booking of the ids and prints; with no ids the report prints blank. Database errors of
    // that read reach the caller (later ones stop the report with the engine's print error).
    void PrintReport() override;
    // One statement for every booking of the ids, in Jet SQL, for callers that read them all at once (into
    // Query); the report reads a span of ids at a time.
    QString BookingsSql() const;
    // The lines of the bookings of the ids that are still there, in the ids' order.
    std::vector<TBookingLine> ReadKeys(const std::vector<int>& ids) const;

    // The pipeline handler's answer for the current line; names compared without case.
    QVariant FieldValue(const QString& fieldName) const;

    TADOQuery Query;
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

protected:
    bool NothingToPrint() const override { return false; }

private:
    void Build();
    void ReportBeforePrint();
    void PipelineRecordPositionChange();
    const TBookingLine* Current() const;

    TADOConnection& connection_;
    const TDvIntegerList* ids_ = nullptr;
    // A few pages' worth: the first pages wait for this many ids alone.
    int idBatch_ = 4096;
    // Read as the pages ask; the pipeline's handlers read through it while the report prints.
    mutable layout_rows::DaySpanRecords<TBookingLine> rows_;
};
