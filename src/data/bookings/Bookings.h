// The results that saving a booking gives: validation codes, post results and the overlap check's record.
#pragma once

#include <QList>
#include <QtGlobal>

namespace data {
// A booking's validation code: the first check it fails, which the callers turn into their messages. The values
// are the codes the program has always given (1 is never given).
enum class ValidationCode : int {
    Valid = 0,
    ClientEmpty = 2,
    EndDateBeforeStart = 3,
    EndTimeNotAfterStart = 4,
    TooManyDays = 5,
    ResourceNotFound = 6,
    BeyondGlobalDaysAhead = 7,
    BeyondGlobalUntilDate = 8,
    BeyondResourceDaysAhead = 9,
    BeyondResourceUntilDate = 10,
    // Starts or ends outside the days a booking may take (BookingDateRange.h).
    OutsideDateRange = 11,
};
constexpr int ValidationNumber(ValidationCode code) { return static_cast<int>(code); }
}  // namespace data

namespace data {
// What became of one booking of a check, a save, a group edit or a repeat run. The values are the numbers the
// result lists show and store.
enum class BookingStatus : quint8 {
    // No check has decided yet.
    NotChecked = 0,
    Ok = 1,
    Original = 2,
    Conflict = 3,
    TryLater = 5,
    NoRight = 6,
    BeyondLimit = 7,
    Error = 8,
    // The stored row is no longer what the user's window read: another user changed it, or deleted it. Nothing
    // was written to it.
    ChangedByOther = 9,
    DeletedByOther = 10,
};
constexpr quint8 StatusCode(BookingStatus status) { return static_cast<quint8>(status); }

// The most overlapping bookings a result names.
constexpr int kListedConflicts = 5;

// What a post of the Bookings entry gave; the values are those the data module has always answered.
enum class PostResult : int { Posted = 1, Failed = 8 };

// Whether a booking is stored already, or is the entry of a new one (not stored yet).
enum class BookingKind { Existing, New };
}  // namespace data

// The result of one booking: the overlap check gives Ok, Conflict with the bookings it overlaps, or Error (the
// booking's own row not found, or the check failed); a save keeps its other answers here too.
struct TBookingConflictResult {
    data::BookingStatus Status = data::BookingStatus::NotChecked;
    // With Conflict: the other bookings overlapped, in start order, the first kListedConflicts of them.
    QList<qint32> Ids;
};
