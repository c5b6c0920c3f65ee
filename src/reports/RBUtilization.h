// TRBUtilizationForm: one line per chosen resource with its bookings, distinct clients, booked hours and booked
// share of the window's hours, read with one statement and fed to the report through the event pipeline.
#pragma once

#include "reports/RBLayout.h"
#include "reports/ResourceStatistics.h"

class TADOConnection;
class TDatabaseSettings;
class TResourceList;
class TppDetailBand;

class TRBUtilizationForm : public TRBLayoutForm {
public:
    // Reads through the data module's connection; the database settings say whether 23:59 is midnight (none:
    // it is not).
    explicit TRBUtilizationForm(TADOConnection& connection, const TDatabaseSettings* settings = nullptr);

    // The caller keeps the list.
    void SetResources(const TResourceList* resources) { resources_ = resources; }
    // The whole-day part of the date.
    void SetStartDate(TDateTime date);
    void SetStartTime(TDateTime time) { window_.StartTime = time; }
    void SetEndDate(TDateTime date);
    void SetEndTime(TDateTime time) { window_.EndTime = time; }

    // Database errors reach the caller.
    void LoadStatistics();
    void ClearStatistics() { list_.Clear(); }
    const TResourceStatisticsList& Statistics() const { return list_; }
    // The statement LoadStatistics runs, in Jet SQL.
    QString BookingsSql() const;

    // The pipeline handler's answer for the current record; names compared without case.
    QVariant FieldValue(const QString& fieldName) const;

    TppLabel* PageTitleLabel = nullptr;
    TppDBText* DateTimeText = nullptr;
    TppLabel* ResourceNameLabel = nullptr;
    TppLabel* CountLabel = nullptr;
    TppLabel* UniqueCountLabel = nullptr;
    TppLabel* HoursLabel = nullptr;
    TppLabel* PercentLabel = nullptr;
    TppDetailBand* DetailBand = nullptr;
    TppDBText* ResourceNameText = nullptr;
    TppDBText* CountText = nullptr;
    TppDBText* UNiqueCountText = nullptr;
    TppDBText* HoursText = nullptr;
    TppDBText* PercentText = nullptr;

protected:
    int RecordCount() const override { return list_.Count(); }
    bool NothingToPrint() const override { return list_.Count() == 0; }

private:
    void Build();
    const TResourceStatistics* Current() const;
    // The window line: its days, its times, the day filter and the hours available.
    QString WindowText(const TResourceStatistics& statistics) const;

    void ReportBeforePrint();
    void PageTitleLabelPrint();

    TADOConnection& connection_;
    const TDatabaseSettings* settings_;
    const TResourceList* resources_ = nullptr;
    TStatisticsWindow window_;
    TResourceStatisticsList list_;
    // The display width of the statement's resource names, in characters.
    int resourceNameWidth_ = 10;
};
