// Which bookings a change, a delete or a view of a booking applies to: the booking window's check, and the group
// list it may consult.
#pragma once

#include <QList>
#include <QtGlobal>

class TBookingRecord;

namespace booking {

// What the bookings are consulted for; the values are the group list's modes for each.
enum class BookingAction : int { Update = 1, Delete = 2, View = 4 };

// Which of a group's rows the list starts with selected.
enum class GroupSelection : int {
    None = 1,
    All = 2,
    // The rows equal to the booking as loaded in every field the edit changed.
    SameAsOriginal = 3,
    // The booking the window shows.
    Original = 4,
};

// How the booking window's check runs (TBookingForm::CheckBookingEditable).
struct EditableCheck {
    BookingAction Action = BookingAction::Update;
    // The edited booking with its changed flags (an update); null otherwise.
    const TBookingRecord* Edited = nullptr;
    qint32 BookingId = 0;
    GroupSelection Selection = GroupSelection::SameAsOriginal;
    // "Do you want to update (delete) any of the group bookings?" before a group is consulted.
    bool AskAboutGroup = false;
    // The group listed even when it holds one booking, without the question.
    bool AlwaysList = false;

    static EditableCheck Update(const TBookingRecord* edited, qint32 bookingId) {
        return {.Action = BookingAction::Update,
                .Edited = edited,
                .BookingId = bookingId,
                .Selection = GroupSelection::SameAsOriginal,
                .AskAboutGroup = true};
    }
    static EditableCheck Delete(qint32 bookingId) {
        return {.Action = BookingAction::Delete,
                .BookingId = bookingId,
                .Selection = GroupSelection::Original,
                .AskAboutGroup = true};
    }
    static EditableCheck View(qint32 bookingId) {
        return {.Action = BookingAction::View,
                .BookingId = bookingId,
                .Selection = GroupSelection::None,
                .AlwaysList = true};
    }
};

// The bookings an action applies to, when the user went on.
struct EditableBookings {
    QList<qint32> Ids;
    // The number of bookings in the group; 0 when no group was consulted.
    int GroupCount = 0;
};

}  // namespace booking
