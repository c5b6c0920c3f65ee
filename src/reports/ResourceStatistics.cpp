// The utilization's figures: available and booked minutes of the window, day by day.
#include "reports/ResourceStatistics.h"

#include "reports/LayoutQueries.h"
#include "reports/ReportSetup.h"
#include "reports/ReportTexts.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

// True only when the time falls in minute 1439 of its day (23:59); it lets a window end or a
// booking end at 23:59 count as midnight when the window asks for that.
bool Is2359(TDateTime time) { return layout_sql::MinuteOfDay(time) == 23 * 60 + 59; }

}  // namespace

// Each booking is owned through its own unique_ptr, and nothing merges duplicates: adding the same
// booking twice makes it count twice in Compute.
void TDateTimeList::Add(const QString& client, TDateTime start, TDateTime end) {
    auto item = std::make_unique<TDateTimeItem>();
    item->Client = client;
    item->Start = start;
    item->End = end;
    items_.push_back(std::move(item));
}

int TStatisticsWindow::StartMinute() const { return layout_sql::MinuteOfDay(StartTime); }

// An end of 00:00 gives 1440 instead of 0, so a window running to midnight spans the rest of its
// day; with Treat1159AsMidnight, 23:59 gives 1440 too. 17:30 gives 1050.
int TStatisticsWindow::EndMinute() const {
    const int end = layout_sql::MinuteOfDay(EndTime);
    return end == 0 || (Treat1159AsMidnight && Is2359(EndTime)) ? layout_sql::kMinutesPerDay : end;
}

// A window that ends at 00:00 of LastDate has no time on that date, so the day loops stop on the
// day before.
TDateTime TStatisticsWindow::LastDay() const { return layout_sql::MinuteOfDay(EndTime) == 0 ? LastDate - 1 : LastDate; }

TResourceStatistics::TResourceStatistics(const TReportSetup* setup, int resourceId, const QString& resourceName)
    : ResourceId(resourceId), ResourceName(resourceName), setup_(setup) {}

// Dropping the cache makes the next getter call recompute against the new window.
void TResourceStatistics::SetWindow(const TStatisticsWindow& window) {
    window_ = window;
    computed_ = false;
}

void TResourceStatistics::AddBooking(const QString& client, TDateTime start, TDateTime end) {
    bookings_.Add(client, start, end);
    computed_ = false;
}

// Without a setup or without its filter every day counts; otherwise the setup's weekday choice
// decides.
bool TResourceStatistics::DayCounted(TDateTime day) const {
    return !setup_ || !setup_->DowFilter || DayOfWeekIncluded(*setup_, day);
}

int TResourceStatistics::AvailableMinutes() const {
    const int ws = window_.StartMinute();
    const int we = window_.EndMinute();
    // With the filter, each counted day from FirstDate through LastDay adds the daily span, and a
    // start at or after the end adds zero.
    if (setup_ && setup_->DowFilter) {
        int minutes = 0;
        for (TDateTime day = window_.FirstDate; day <= window_.LastDay(); day += 1)
            if (DayCounted(day)) minutes += std::max(0, we - ws);
        return minutes;
    }
    // Without the filter the sum is closed-form; a window whose first instant is not before its
    // last has no minutes.
    if (window_.FirstDate + window_.StartTime >= window_.LastDate + window_.EndTime) return 0;
    const int days = static_cast<int>(window_.LastDate - window_.FirstDate);
    // Each of the days+1 dates runs from the start to midnight: from the 1st to the 3rd, 08:00 to
    // 23:59, gives 3 * (1440 - 480) = 2880.
    if (window_.Treat1159AsMidnight && Is2359(window_.EndTime)) return (days + 1) * (layout_sql::kMinutesPerDay - ws);
    // The last date adds nothing, matching LastDay: from the 1st to the 3rd, 08:00 to 00:00, gives
    // 2 * 960 = 1920.
    if (layout_sql::MinuteOfDay(window_.EndTime) == 0) return days * (layout_sql::kMinutesPerDay - ws);
    // From the 1st to the 3rd, 08:00 to 17:00, gives 3 * 540 = 1620.
    return std::max(0, (days + 1) * (we - ws));
}

int TResourceStatistics::DayMinutes(const TDateTimeItem& booking, TDateTime day) const {
    const int ws = window_.StartMinute();
    const int we = window_.EndMinute();
    // On days after the booking's start day the booking covers the window from its start. Example
    // with a window of 08:00 to 17:00 and a booking from 09:30 on the 1st to 12:00 on the 3rd: the
    // 1st gives 570 to 1020 = 450, the 2nd 480 to 1020 = 540, the 3rd 480 to 720 = 240.
    const int start = std::trunc(booking.Start) < day ? ws : std::max(layout_sql::MinuteOfDay(booking.Start), ws);
    int end = we;
    // The booking's own end limits only the day it ends on; 23:59 becomes 1440 when the window
    // treats it as midnight.
    if (std::trunc(booking.End) <= day) {
        const int bookingEnd = window_.Treat1159AsMidnight && Is2359(booking.End)
                                   ? layout_sql::kMinutesPerDay
                                   : layout_sql::MinuteOfDay(booking.End);
        end = std::min(bookingEnd, we);
    }
    // A start after the window's end or an end before its start is no time within the window.
    return std::max(0, end - start);
}

void TResourceStatistics::Compute() const {
    const int ws = window_.StartMinute();
    const int we = window_.EndMinute();
    const TDateTime lastDay = window_.LastDay();
    long long booked = 0;
    int count = 0;
    QSet<QString> clients;
    for (int i = 0; i < bookings_.Count(); ++i) {
        const TDateTimeItem& booking = bookings_.Items(i);
        const TDateTime first = std::trunc(booking.Start);
        TDateTime last = std::trunc(booking.End);
        // A booking that ends at 00:00 ends with the day before.
        if (last > first && TimeOf(booking.End) == 0) last -= 1;
        bool counted = false;
        // Days are clipped to both the window (FirstDate through LastDay) and the booking's own
        // first and last days.
        for (TDateTime day = std::max(first, window_.FirstDate); day <= lastDay && day <= last; day += 1) {
            if (!DayCounted(day)) continue;
            // As the daily list weighs a booking over several days: only the days whose time meets the window.
            const int from = day == first ? layout_sql::MinuteOfDay(booking.Start) : 0;
            const int to =
                day == std::trunc(booking.End) ? layout_sql::MinuteOfDay(booking.End) : layout_sql::kMinutesPerDay;
            // A day that MeetsWindow rejects adds no minutes and does not by itself make the
            // booking counted.
            if (!layout_sql::MeetsWindow(from, to, ws, we)) continue;
            booked += DayMinutes(booking, day);
            counted = true;
        }
        // A booking counts once however many days it adds. Clients are compared after toUpper, so
        // "abc" and "ABC" count as one client.
        if (!counted) continue;
        ++count;
        clients.insert(booking.Client.toUpper());
    }
    const int available = AvailableMinutes();
    count_ = count;
    uniqueClients_ = static_cast<int>(clients.size());
    // Overlapping bookings each add their minutes, so the fraction can exceed 1. With the example
    // above, 1230 booked minutes over 1620 available gives 20.5 hours and a fraction of about
    // 0.759.
    bookedHours_ = static_cast<double>(booked) / 60.0;
    availableHours_ = available / 60.0;
    fraction_ = available == 0 ? 0.0 : static_cast<double>(booked) / available;
    computed_ = true;
}

int TResourceStatistics::Count() const {
    // Every getter fills the whole mutable cache on its first call after a change, so the figures
    // always come from one Compute.
    if (!computed_) Compute();
    return count_;
}

double TResourceStatistics::BookedHours() const {
    if (!computed_) Compute();
    return bookedHours_;
}

double TResourceStatistics::Fraction() const {
    if (!computed_) Compute();
    return fraction_;
}

int TResourceStatistics::UniqueClients() const {
    if (!computed_) Compute();
    return uniqueClients_;
}

double TResourceStatistics::AvailableHours() const {
    if (!computed_) Compute();
    return availableHours_;
}

// The window is kept for resources added later, and every current resource gets it, dropping its
// cached figures.
void TResourceStatisticsList::SetWindow(const TStatisticsWindow& window) {
    window_ = window;
    for (const auto& item : items_) item->SetWindow(window);
}

TResourceStatistics& TResourceStatisticsList::Add(int resourceId, const QString& resourceName) {
    // A new resource takes the list's current setup and window.
    auto item = std::make_unique<TResourceStatistics>(setup_, resourceId, resourceName);
    item->SetWindow(window_);
    TResourceStatistics& added = *item;
    // Before the first name that is not smaller; names arriving in order are appended at once.
    const auto smaller = [](const std::unique_ptr<TResourceStatistics>& other, const QString& name) {
        return QString::compare(other->ResourceName, name, Qt::CaseSensitive) < 0;
    };
    // Names that arrive in order are appended without a search. Otherwise lower_bound finds the
    // first name that is not smaller, so with "A" and "C" present, "B" goes before "C", and a
    // second "C" goes before the existing one.
    if (items_.empty() || smaller(items_.back(), resourceName)) items_.push_back(std::move(item));
    else items_.insert(std::lower_bound(items_.begin(), items_.end(), resourceName, smaller), std::move(item));
    // The map holds a raw pointer to the object owned by items_; inserting into the vector moves
    // only the unique_ptrs, so the pointer stays valid. A repeated id replaces the map entry,
    // while both objects stay in the list.
    byId_.insert(resourceId, &added);
    return added;
}

TResourceStatistics* TResourceStatisticsList::Find(int resourceId) const { return byId_.value(resourceId, nullptr); }

// Every object is destroyed, so references returned by Add and pointers returned by Find must not
// be used afterwards.
void TResourceStatisticsList::Clear() {
    byId_.clear();
    items_.clear();
}
