// The utilization's figures of one resource over a report window: its bookings, counted day by day against the
// window's days (as the day-of-week filter leaves them) and its daily time range.
#pragma once

#include "platform/rtl/DateUtils.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

class TReportSetup;

// One booking of a resource.
class TDateTimeItem {
public:
    QString Client;
    TDateTime Start = 0;
    TDateTime End = 0;
};

class TDateTimeList {
public:
    void Add(const QString& client, TDateTime start, TDateTime end);
    int Count() const { return static_cast<int>(items_.size()); }
    const TDateTimeItem& Items(int index) const { return *items_[static_cast<size_t>(index)]; }
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TDateTimeItem>> items_;
};

// The report window: the days from FirstDate to LastDate and on each the times StartTime to EndTime; an end of
// 00:00 is midnight, and so is 23:59 when the database treats it as midnight.
struct TStatisticsWindow {
    TDateTime FirstDate = 0;
    TDateTime LastDate = 0;
    TDateTime StartTime = 0;
    TDateTime EndTime = 0;
    bool Treat1159AsMidnight = false;

    int StartMinute() const;
    int EndMinute() const;
    // The last day counted: the last date, or the day before it when the window ends at 00:00.
    TDateTime LastDay() const;
};

class TResourceStatistics {
public:
    // The setup's day-of-week filter chooses the days; the caller keeps it.
    TResourceStatistics(const TReportSetup* setup, int resourceId, const QString& resourceName);

    int ResourceId = 0;
    QString ResourceName;

    void SetWindow(const TStatisticsWindow& window);
    // Adding bookings makes the figures be computed again.
    void AddBooking(const QString& client, TDateTime start, TDateTime end);
    const TDateTimeList& Bookings() const { return bookings_; }

    // Computed on the first request.
    int Count() const;
    double BookedHours() const;
    // Booked minutes over available minutes; 0 when none are available.
    double Fraction() const;
    int UniqueClients() const;
    double AvailableHours() const;

private:
    void Compute() const;
    bool DayCounted(TDateTime day) const;
    int AvailableMinutes() const;
    // The booking's minutes within the window on the day, never below zero.
    int DayMinutes(const TDateTimeItem& booking, TDateTime day) const;

    const TReportSetup* setup_;
    TStatisticsWindow window_;
    TDateTimeList bookings_;
    mutable bool computed_ = false;
    mutable int count_ = 0;
    mutable double bookedHours_ = 0;
    mutable double fraction_ = 0;
    mutable int uniqueClients_ = 0;
    mutable double availableHours_ = 0;
};

// The statistics of the chosen resources, kept in resource-name order (ordinal comparison).
class TResourceStatisticsList {
public:
    void SetReportSetup(const TReportSetup* setup) { setup_ = setup; }
    // Also sets the window of every resource already in the list.
    void SetWindow(const TStatisticsWindow& window);
    // Before the first name that is not smaller; answers the new object.
    TResourceStatistics& Add(int resourceId, const QString& resourceName);
    // The resource's statistics; null when it is not in the list.
    TResourceStatistics* Find(int resourceId) const;
    int Count() const { return static_cast<int>(items_.size()); }
    TResourceStatistics& Items(int index) const { return *items_[static_cast<size_t>(index)]; }
    void Clear();

private:
    const TReportSetup* setup_ = nullptr;
    TStatisticsWindow window_;
    std::vector<std::unique_ptr<TResourceStatistics>> items_;
    QHash<int, TResourceStatistics*> byId_;
};
