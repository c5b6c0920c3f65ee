// The results that saving a booking gives: validation codes, post results and the overlap check's record.
#pragma once

#include <QtGlobal>
#include <array>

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

// The booking result record. The overlap check gives Status 1 (no conflict), 3 (conflict) or 8 (the
// booking's own row not found, or the check failed); the booking editor also keeps 2 original, 5 try later,
// 6 and 7 denied, 9 changed and 10 deleted by another user. Ids[0] is the number of conflicting bookings listed (at
// most 5), Ids[1..] their BookingIds.
struct TBookingConflictResult {
    quint8 Status = 0;
    std::array<qint32, 6> Ids{};
};

namespace data {
// What became of one booking of a save, a group edit or a repeat run, as its result list shows it; the values are
// the result record's Status codes.
enum class BookingStatus : quint8 {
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
}  // namespace data

enum : quint8 {
    kConflictNone = data::StatusCode(data::BookingStatus::Ok),
    kConflictFound = data::StatusCode(data::BookingStatus::Conflict),
    kConflictOwnRowMissing = data::StatusCode(data::BookingStatus::Error),
};
// TData::PostBooking's answers.
enum : int { kPostDone = 1, kPostFailed = 8 };
