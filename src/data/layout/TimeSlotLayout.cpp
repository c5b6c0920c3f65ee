// The time-slot layout: which slots a booking covers on each date and the states of the cells it meets.
#include "data/layout/TimeSlotLayout.h"

#include "data/layout/BookingTimeText.h"
#include "platform/rtl/DateTimeFormat.h"

#include <algorithm>

namespace data {

namespace {

constexpr int kMsPerDay = 86400000;
constexpr int kMsPerMinute = 60000;

// The window's end of day in milliseconds, 00:00 standing for midnight at the end of the day.
int WindowEndMs(const TimeSlotWindow& window) {
    // A window ending at 00:00 ends at 86400000, so its end lies after its start, e.g. 08:00 to
    // 00:00 spans 28800000 to 86400000.
    const int ms = MsOfDay(window.EndTime);
    return ms == 0 ? kMsPerDay : ms;
}

// Places one booking on one date: clips it to the window, turns milliseconds into slot indexes,
// sets the head cell's state and fills continuation cells that point back to the head. It keeps
// references to window and row, so it is used at once.
class DayPlacement {
public:
    DayPlacement(const TimeSlotWindow& window, const BookingRow& row, bool isFirstDay, bool isLastDay)
        : window_(window), row_(row), isFirstDay_(isFirstDay), isLastDay_(isLastDay) {}

    void Place(TDayBookings& day) {
        const int startMs = MsOfDay(window_.StartTime);
        const int endMs = WindowEndMs(window_);
        const int st = MsOfDay(row_.BookingStart);
        const int et = MsOfDay(row_.BookingEnd);
        const bool endsAtMidnight = et == 0;
        // A booking that starts at or after the window's end on its first date, or on its last
        // date ends at or before the window's start, takes no slot that date.
        if (isFirstDay_ && st >= endMs) return;
        if (isLastDay_ && !endsAtMidnight && et <= startMs) return;

        // The start is the window's start on every later date and on a first date that begins
        // before the window.
        const bool startClipped = !(isFirstDay_ && st >= startMs);
        const int s = startClipped ? startMs : st;
        int e = endMs;
        bool endClipped = false;
        if (isLastDay_) {
            // An end at midnight runs to the window's end and counts as clipped only when the
            // window stops before midnight.
            if (endsAtMidnight) {
                endClipped = endMs != kMsPerDay;
            } else if (et > endMs) {
                endClipped = true;
            } else {
                e = et;
            }
        }

        const int slotMinutes = window_.SlotMinutes;
        // For a window from 08:00 with 30-minute slots and a booking 09:10 to 10:00: m1 is 70,
        // firstSlot 2, off boundary; m2 is 120, on boundary, so lastSlot is 3.
        const int m1 = (s - startMs) / kMsPerMinute;
        const int firstSlot = m1 / slotMinutes;
        const bool startOnBoundary = m1 % slotMinutes == 0;
        const int m2 = (e - startMs) / kMsPerMinute;
        const bool endOnBoundary = m2 % slotMinutes == 0;
        // Capped to the day's last slot.
        const int lastSlot = std::min(m2 / slotMinutes - (endOnBoundary ? 1 : 0), day.GetCount() - 1);
        // A start past the day's slots places nothing.
        if (firstSlot >= day.GetCount()) return;
        const bool same = firstSlot == lastSlot;

        TBookingCell& head = day.Slots().Need(firstSlot);
        // A later date's part ends or resumes, a clipped start resumes, an empty head starts, and
        // a head already holding bookings folds the new start into its state.
        if (!isFirstDay_) {
            head.State = same ? kEnds : kResumes;
        } else if (startClipped) {
            head.State = kResumes;
        } else if (head.Count() == 0) {
            head.State = !same || endClipped ? kStartsAndGoesOn : kStartsAndEnds;
        } else {
            head.State = StateWithAnotherStart(head, same, kEndsWithSeveralAndOneGoingOn);
        }
        head.AddBooking(row_, row_.Client, row_.Description);
        const QString timeText = TimeText(startOnBoundary, endOnBoundary);
        // The time text belongs to the entry just appended, the list's last.
        if (!timeText.isEmpty()) head.TimeTexts.Put(head.TimeTexts.Count() - 1, timeText);

        // Each further slot gets a new cell with empty texts; only the booking's last slot on its
        // last date, unclipped, is kEnds.
        for (int k = firstSlot + 1; k <= lastSlot; ++k) {
            auto cell = std::make_unique<TBookingCell>();
            cell->AddBooking(row_, QString(), QString());
            cell->State = k < lastSlot || !isLastDay_ || endClipped ? kContinues : kEnds;
            cell->HeadCell = &head;
            cell->ContinuationIndex = k - firstSlot;
            day.SetCell(k, std::move(cell));
        }
    }

private:
    // " at <start>" when the booking starts inside its first slot, " until <end>" when it ends inside its
    // last one (with the end's date when that lies on a later day).
    QString TimeText(bool startOnBoundary, bool endOnBoundary) const {
        QString text;
        if (!startOnBoundary) text = " at " + FormatDateTime(window_.TimeFormat, TimeOf(row_.BookingStart));
        if (!endOnBoundary) {
            text += " until ";
            // On a date before the last the end lies later, so its date is shown;
            // FormatBookingTime still names only an exact 0 as midnight.
            if (isLastDay_) text += FormatBookingTime(window_.DisplayAs24Hour, TimeOf(row_.BookingEnd));
            else
                text += FormatDateTime(QStringLiteral("mmm dd "), row_.BookingEnd) +
                        FormatBookingTime(window_.DisplayAs24Hour, row_.BookingEnd);
        }
        return text;
    }

    const TimeSlotWindow& window_;
    const BookingRow& row_;
    bool isFirstDay_;
    bool isLastDay_;
};

}  // namespace

bool MakeTimeSlotWindow(int slotMinutes, TDateTime firstDate, TDateTime lastDate, TDateTime startTime,
                        TDateTime endTime, TimeSlotWindow& window) {
    // At least one minute a slot, since the slot arithmetic divides by it.
    window.SlotMinutes = std::max(slotMinutes, 1);
    // On false only SlotMinutes has been written.
    if (ComposeDateTime(firstDate, startTime) >= ComposeDateTime(lastDate, endTime)) return false;
    window.FirstDate = DateOf(firstDate);
    window.LastDate = DateOf(lastDate);
    window.StartTime = TimeOf(startTime);
    window.EndTime = TimeOf(endTime);
    // An end at 00:00 is midnight closing the date before, e.g. Jan 5 08:00 to Jan 7 00:00 covers
    // Jan 5 and Jan 6.
    if (MsOfDay(window.EndTime) == 0) window.LastDate -= 1;
    // An end time before the start time gives 0 minutes, hence no slots.
    const int minutes = std::max(0, WindowEndMs(window) - MsOfDay(window.StartTime)) / kMsPerMinute;
    // A partial last slot still counts: 08:00 to 17:45 in 30-minute slots is 585 minutes, 19 full
    // slots plus one, 20.
    window.SlotsPerDay = minutes / window.SlotMinutes + (minutes % window.SlotMinutes > 0 ? 1 : 0);
    return true;
}

void FillSlotTimes(const TimeSlotWindow& window, TDvDateTimeList& slotTimes) {
    slotTimes.Clear();
    const int first = MsOfDay(window.StartTime) / kMsPerMinute;
    for (int k = 0; k < window.SlotsPerDay; ++k) {
        const int minutes = first + k * window.SlotMinutes;
        slotTimes.Add(EncodeTime(minutes / 60, minutes % 60, 0, 0));
    }
}

void PlaceTimeSlotBooking(TDayListBookings& days, const TimeSlotWindow& window, const BookingRow& row) {
    const int firstDay = DayNumber(window.FirstDate);
    const int lastDay = DayNumber(window.LastDate);
    const int startDay = DayNumber(row.BookingStart);
    // The midnight rule: a booking that ends at 00:00 ends with the day before.
    const int endDay = DayNumber(row.BookingEnd) - (MsOfDay(row.BookingEnd) == 0 ? 1 : 0);
    // The booking's dates clipped to the window; from > to when they do not meet.
    const int from = std::max(startDay, firstDay);
    const int to = std::min(endDay, lastDay);
    // After the midnight rule, 22:00 to 00:00 the next day is a one-date booking, placed as both
    // first and last day when its date is in the window.
    if (startDay == endDay) {
        if (startDay >= firstDay && startDay <= lastDay)
            DayPlacement(window, row, true, true).Place(*days.GetDay(startDay - firstDay));
        return;
    }
    // Dates cut off by the window act as middle dates; only the booking's own first and last dates
    // get those flags.
    for (int d = from; d <= to; ++d)
        DayPlacement(window, row, d == startDay, d == endDay).Place(*days.GetDay(d - firstDay));
}

}  // namespace data
