// The database-wide part of the write permissions, shared by bookings and tasks.
#pragma once

#include "data/bookings/UserIdentity.h"

#include <QString>

namespace data {

// The RanvelGlobal flags for users who manage nothing: may everyone create, may only owners modify.
struct OwnerRule {
    bool allowUserCreate = false;
    bool ownerOnlyModify = false;
};

// Creating needs allowUserCreate; modifying one's own row too (the owner compare is exact, letter case
// counts); modifying another's row also needs ownerOnlyModify off.
bool OwnerRuleAllows(const OwnerRule& rule, const QString& userId, bool modifying, const QString& owner);

// Why a user without administrator rights may not write a booking of a resource; None when they may.
enum class BookingRefusal {
    None,
    // The resource is gone: only administrators write its bookings.
    ResourceGone,
    // The resource keeps its bookings to its managers (OnlyAllowManagersWrite).
    ManagersOnly,
    // The database lets users who manage nothing write no bookings (or has no global row).
    NoUserBookings,
    // Only the booking's owner may modify it (BookingOwnerOnlyModify).
    OwnerOnly,
};

}  // namespace data
