// The fields of a booking record with their columns, History names and flags.
#include "data/bookings/BookingFields.h"

#include "data/bookings/BookingRecord.h"

namespace data {

namespace {

using Kind = BookingFieldKind;
using R = TBookingRecord;

// One entry per value a booking record carries, each naming its kind, column, History label,
// whether the window edits it, its changed-flag member and the member that holds its value, and
// the value member's field matches the kind: Number for Resource, Number and Id, Moment for Date
// and Time, Text for Text and OptionalText, Custom for Custom. BookingStart and BookingEnd each
// appear twice, once as a date and once as a time, so one column yields two History names. Only
// the start date has a one-day label. The two Custom entries have no column or label, and the Id
// entry has no changed flag.
const BookingField kFields[] = {
    {.Kind = Kind::Resource,
     .Column = "ResourceId",
     .Label = "Resource",
     .EditedInWindow = true,
     .Changed = &R::ResourceIdChanged,
     .Number = &R::ResourceId},
    {.Kind = Kind::Number,
     .Column = "GroupBookingId",
     .Label = "GroupId",
     .Changed = &R::GroupBookingIdChanged,
     .Number = &R::GroupBookingId},
    {.Kind = Kind::Date,
     .Column = "BookingStart",
     .Label = "StartDate",
     .OneDayLabel = "Date",
     .EditedInWindow = true,
     .Changed = &R::StartDateChanged,
     .Moment = &R::StartDate},
    {.Kind = Kind::Date,
     .Column = "BookingEnd",
     .Label = "EndDate",
     .EditedInWindow = true,
     .Changed = &R::EndDateChanged,
     .Moment = &R::EndDate},
    {.Kind = Kind::Time,
     .Column = "BookingStart",
     .Label = "StartTime",
     .EditedInWindow = true,
     .Changed = &R::StartTimeChanged,
     .Moment = &R::StartTime},
    {.Kind = Kind::Time,
     .Column = "BookingEnd",
     .Label = "EndTime",
     .EditedInWindow = true,
     .Changed = &R::EndTimeChanged,
     .Moment = &R::EndTime},
    {.Kind = Kind::Text,
     .Column = "Client",
     .Label = "Client",
     .EditedInWindow = true,
     .Changed = &R::ClientChanged,
     .Text = &R::Client},
    {.Kind = Kind::OptionalText,
     .Column = "Email",
     .Label = "Email",
     .EditedInWindow = true,
     .Changed = &R::EmailChanged,
     .Text = &R::Email},
    {.Kind = Kind::OptionalText,
     .Column = "Phone",
     .Label = "Phone",
     .EditedInWindow = true,
     .Changed = &R::PhoneChanged,
     .Text = &R::Phone},
    {.Kind = Kind::OptionalText,
     .Column = "Address",
     .Label = "Address",
     .EditedInWindow = true,
     .Changed = &R::AddressChanged,
     .Text = &R::Address},
    {.Kind = Kind::OptionalText,
     .Column = "Description",
     .Label = "Description",
     .EditedInWindow = true,
     .Changed = &R::DescriptionChanged,
     .Text = &R::Description},
    {.Kind = Kind::OptionalText,
     .Column = "Notes",
     .Label = "Notes",
     .EditedInWindow = true,
     .Changed = &R::NotesChanged,
     .Text = &R::Notes},
    {.Kind = Kind::OptionalText,
     .Column = "Reminder",
     .Label = "Reminder",
     .EditedInWindow = true,
     .Changed = &R::ReminderChanged,
     .Text = &R::Reminder},
    {.Kind = Kind::Custom, .EditedInWindow = true, .Changed = &R::Udf1Changed, .Custom = &R::Udf1},
    {.Kind = Kind::Custom, .EditedInWindow = true, .Changed = &R::Udf2Changed, .Custom = &R::Udf2},
    {.Kind = Kind::Id, .Column = "BookingId", .Number = &R::BookingId},
    {.Kind = Kind::Text, .Column = "Owner", .Changed = &R::OwnerChanged, .Text = &R::Owner},
    {.Kind = Kind::Text, .Column = "Ep", .Changed = &R::EpChanged, .Text = &R::Ep},
};

// Column names that no entry of kFields describes, so they carry no kind, label or flags here.
const char* const kColumnsBeside[] = {"Trans", "TransDateTime", "EMailHeader"};

}  // namespace

// A span over the static table, valid for the whole program and 18 entries long, in the table's
// order.
std::span<const BookingField> BookingFields() { return kFields; }

// A span over the three static names, valid for the whole program.
std::span<const char* const> ColumnsBesideBookingFields() { return kColumnsBeside; }

}  // namespace data
