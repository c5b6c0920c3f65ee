// TBookingRecord: the in-memory copy of one Bookings row that editors copy, compare and write back.
#pragma once

#include "data/bookings/Bookings.h"
#include "data/bookings/UDFField.h"
#include "platform/rtl/DateUtils.h"

#include <QString>
#include <memory>

class TDataSet;

// Every walk over the fields (load, save, copy, compare, flags, History text) goes through data::BookingFields().
class TBookingRecord {
public:
    // Keeps the dataset and copies each given descriptor; IsEmpty until the first Load.
    TBookingRecord(TDataSet& dataSet, const TUDFField* udf1, const TUDFField* udf2);
    TBookingRecord(const TBookingRecord&) = delete;
    TBookingRecord& operator=(const TBookingRecord&) = delete;

    bool IsEmpty = true;
    TDataSet* DataSet;
    std::unique_ptr<TUDFField> Udf1;
    std::unique_ptr<TUDFField> Udf2;
    qint32 BookingId = 0;
    qint32 GroupBookingId = 0;
    qint32 ResourceId = 0;
    QString Owner;
    // Carried unchanged through load, save and compare.
    QString Ep;
    TDateTime StartDate = 0;
    TDateTime StartTime = 0;
    TDateTime EndDate = 0;
    TDateTime EndTime = 0;
    QString Client;
    QString Email;
    QString Phone;
    QString Address;
    QString Description;
    QString Notes;
    QString Reminder;

    bool GroupBookingIdChanged = false;
    bool EpChanged = false;
    bool OwnerChanged = false;
    bool ResourceIdChanged = false;
    bool StartDateChanged = false;
    bool StartTimeChanged = false;
    bool EndDateChanged = false;
    bool EndTimeChanged = false;
    bool ClientChanged = false;
    bool EmailChanged = false;
    bool PhoneChanged = false;
    bool AddressChanged = false;
    bool DescriptionChanged = false;
    bool NotesChanged = false;
    bool ReminderChanged = false;
    bool Udf1Changed = false;
    bool Udf2Changed = false;

    // Reads every field from the dataset's current row.
    void Load();
    // Writes into the current row (in edit or insert state), all but the BookingId; SaveWithId writes it too.
    void Save();
    void SaveWithId();
    // Takes every value of other (not its changed flags nor its dataset); a custom value only into the same column.
    void CopyValues(const TBookingRecord& other);
    // Takes every changed flag of other.
    void CopyChangedFlags(const TBookingRecord& other);
    // Writes only the flagged fields; a changed date part keeps the row's time part and the reverse.
    void SaveChanged();
    // Flags each field the booking window edits whose value differs from original's (a custom value only when
    // the column is there); clears the other flags.
    void SetChangedFlags(const TBookingRecord& original);
    // Drops the dataset's pending edit or insert unposted, then edits the row with this BookingId, or inserts one
    // for a new booking (not stored yet), and saves with the id (no post). An existing booking that is gone
    // (deleted by another user) is not put back, which would bring it back: the answer is false, the dataset
    // browsing.
    bool Store(data::BookingKind kind);
    // Whether both hold the same booking as stored: every field, times to the millisecond, a custom value equal
    // only to the same value (null only to null). The changed flags are not compared.
    bool SameValues(const TBookingRecord& other) const;
    // The same comparison for only the fields flagged changed in flags: whether a group's member holds what the
    // edited booking held in every field the edit changed.
    bool SameInFlaggedFields(const TBookingRecord& other, const TBookingRecord& flags) const;
    // The History text of this record: every field with a value (previous null), or the flagged fields
    // whose value differs from previous. Resource names come from the resources dataset.
    QString DescribeChanges(const TBookingRecord* previous, TDataSet& resources) const;

    TDateTime BookingStart() const { return ComposeDateTime(StartDate, StartTime); }
    TDateTime BookingEnd() const { return ComposeDateTime(EndDate, EndTime); }
};
