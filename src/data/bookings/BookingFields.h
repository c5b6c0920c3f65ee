// The one list of a booking record's fields that its load, save, compare, changed flags and History text walk.
#pragma once

#include "platform/rtl/DateUtils.h"

#include <QString>
#include <memory>
#include <span>

class TBookingRecord;
class TUDFField;

namespace data {

// How a field is held, read, written, compared and told in the History text.
enum class BookingFieldKind {
    Id,            // the booking's own id: compared, never flagged, written only by a save with the id
    Resource,      // a resource id, told by the resource's name
    Number,        // told only when not 0
    Text,          // stored as given, an empty text too
    OptionalText,  // an empty text is stored as no value
    Date,          // the date part of its column; written, it joins the column's time part
    Time,          // the time of day of its column; written, it joins the column's date part
    Custom,        // a custom column's value, there only when the database has the column
};

struct BookingField {
    BookingFieldKind Kind;
    // The stored column; a custom field's column is the one its descriptor names.
    const char* Column = nullptr;
    // Its name in the History text (a custom field's is its caption); null when the History never tells it.
    const char* Label = nullptr;
    // A date's name on a booking that starts and ends on one day; null when it is then not told.
    const char* OneDayLabel = nullptr;
    // Whether a change made in the booking window sets its flag; an edit never moves a booking to another group
    // nor changes its Ep or its owner.
    bool EditedInWindow = false;
    bool TBookingRecord::*Changed = nullptr;
    // The member that holds the value, the one that fits Kind.
    qint32 TBookingRecord::*Number = nullptr;
    QString TBookingRecord::*Text = nullptr;
    TDateTime TBookingRecord::*Moment = nullptr;
    std::unique_ptr<TUDFField> TBookingRecord::*Custom = nullptr;
};

// Every field of TBookingRecord, in the order the History text tells them; the fields it never tells come last.
std::span<const BookingField> BookingFields();

// The Bookings columns a booking record leaves alone: the marks of a save in progress and the mail header,
// each with code of its own.
std::span<const char* const> ColumnsBesideBookingFields();

}  // namespace data
