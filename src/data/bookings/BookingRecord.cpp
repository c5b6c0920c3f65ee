// Loading, saving and describing one booking row.
#include "data/bookings/BookingRecord.h"

#include "data/bookings/BookingFields.h"
#include "data/bookings/OptionalText.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/rtl/DateTimeFormat.h"

#include <algorithm>
#include <cmath>

namespace {

std::unique_ptr<TUDFField> CopyOf(const TUDFField* descriptor) {
    if (!descriptor) return nullptr;
    auto copy = std::make_unique<TUDFField>();
    copy->Assign(*descriptor);
    return copy;
}

// Milliseconds of the time of day, so that values a rounding error apart compare equal.
qint64 TimeMs(TDateTime value) { return std::llround(TimeOf(value) * MSecsPerDay); }
qint64 DayNumber(TDateTime value) { return static_cast<qint64>(DateOf(value)); }

QString DateText(TDateTime value) { return FormatDateTime(QStringLiteral("mmm dd yyyy"), value); }
QString TimeText(TDateTime value) { return FormatDateTime(QStringLiteral("h:mm am/pm"), value); }
QString Part(const QString& label, const QString& value) { return label + u'(' + value + QStringLiteral(") "); }

bool SameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    return a == b;
}

using data::BookingField;
using Kind = data::BookingFieldKind;

const TUDFField* CustomOf(const BookingField& f, const TBookingRecord& r) { return (r.*f.Custom).get(); }

// A custom field is there only when the database has its column.
bool Present(const BookingField& f, const TBookingRecord& r) { return f.Kind != Kind::Custom || CustomOf(f, r); }

// Whether a new booking's History text tells the field.
bool HasValue(const BookingField& f, const TBookingRecord& r) {
    switch (f.Kind) {
        case Kind::Number: return r.*f.Number != 0;
        case Kind::Text:
        case Kind::OptionalText: return !(r.*f.Text).isEmpty();
        case Kind::Custom: return CustomOf(f, r) && !CustomOf(f, r)->Value.isNull();
        default: return true;
    }
}

// Times to the millisecond, so that values a rounding error apart are the same; a custom value is the same only
// as the same value (null only as null) of a present column.
bool SameField(const BookingField& f, const TBookingRecord& a, const TBookingRecord& b) {
    switch (f.Kind) {
        case Kind::Id:
        case Kind::Resource:
        case Kind::Number: return a.*f.Number == b.*f.Number;
        case Kind::Text:
        case Kind::OptionalText: return a.*f.Text == b.*f.Text;
        case Kind::Date: return DayNumber(a.*f.Moment) == DayNumber(b.*f.Moment);
        case Kind::Time: return TimeMs(a.*f.Moment) == TimeMs(b.*f.Moment);
        case Kind::Custom: {
            const TUDFField* mine = CustomOf(f, a);
            const TUDFField* theirs = CustomOf(f, b);
            if (!mine || !theirs) return !mine == !theirs;
            return SameValue(mine->Value, theirs->Value);
        }
    }
    return false;
}

void LoadField(const BookingField& f, TBookingRecord& r, const TDataSet& d) {
    if (f.Kind == Kind::Custom) {
        if (TUDFField* custom = (r.*f.Custom).get()) custom->Value = d.FieldByName(custom->FieldName).Value();
        return;
    }
    const TField& column = d.FieldByName(QLatin1String(f.Column));
    switch (f.Kind) {
        case Kind::Id:
        case Kind::Resource:
        case Kind::Number: r.*f.Number = static_cast<qint32>(column.AsInteger()); break;
        case Kind::Text:
        case Kind::OptionalText: r.*f.Text = column.AsString(); break;
        case Kind::Date: r.*f.Moment = DateOf(column.AsDateTime()); break;
        case Kind::Time: r.*f.Moment = TimeOf(column.AsDateTime()); break;
        case Kind::Custom: break;
    }
}

// A date part joins the row's time part and a time part the row's date part, so that either changes alone.
void WriteField(const BookingField& f, const TBookingRecord& r, TDataSet& d) {
    if (f.Kind == Kind::Custom) {
        if (const TUDFField* custom = CustomOf(f, r)) d.FieldByName(custom->FieldName).SetValue(custom->Value);
        return;
    }
    TField& column = d.FieldByName(QLatin1String(f.Column));
    switch (f.Kind) {
        case Kind::Id:
        case Kind::Resource:
        case Kind::Number: column.SetAsInteger(r.*f.Number); break;
        case Kind::Text: column.SetAsString(r.*f.Text); break;
        case Kind::OptionalText: column.SetValue(data::OptionalText(r.*f.Text)); break;
        case Kind::Date: column.SetAsDateTime(ComposeDateTime(r.*f.Moment, column.AsDateTime())); break;
        case Kind::Time: column.SetAsDateTime(ComposeDateTime(column.AsDateTime(), r.*f.Moment)); break;
        case Kind::Custom: break;
    }
}

// A custom value goes only into the same column: the other record's custom field of that name, or none.
void CopyField(const BookingField& f, TBookingRecord& to, const TBookingRecord& from) {
    switch (f.Kind) {
        case Kind::Id:
        case Kind::Resource:
        case Kind::Number: to.*f.Number = from.*f.Number; break;
        case Kind::Text:
        case Kind::OptionalText: to.*f.Text = from.*f.Text; break;
        case Kind::Date:
        case Kind::Time: to.*f.Moment = from.*f.Moment; break;
        case Kind::Custom: {
            TUDFField* mine = (to.*f.Custom).get();
            if (!mine) break;
            mine->Value = QVariant();
            for (const BookingField& other : data::BookingFields())
                if (other.Kind == Kind::Custom && CustomOf(other, from) &&
                    CustomOf(other, from)->FieldName == mine->FieldName)
                    mine->Value = CustomOf(other, from)->Value;
            break;
        }
    }
}

QString FieldText(const BookingField& f, const TBookingRecord& r, TDataSet& resources) {
    switch (f.Kind) {
        case Kind::Resource: {
            const QVariant name =
                resources.Lookup(QStringLiteral("ResourceId"), r.*f.Number, QStringLiteral("ResourceName"));
            return name.isNull() ? QStringLiteral("unknown") : name.toString();
        }
        case Kind::Id:
        case Kind::Number: return QString::number(r.*f.Number);
        case Kind::Text:
        case Kind::OptionalText: return r.*f.Text;
        case Kind::Date: return DateText(r.*f.Moment);
        case Kind::Time: return TimeText(r.*f.Moment);
        case Kind::Custom: return UDFValueText(*CustomOf(f, r), CustomOf(f, r)->Value);
    }
    return QString();
}

}  // namespace

TBookingRecord::TBookingRecord(TDataSet& dataSet, const TUDFField* udf1, const TUDFField* udf2)
    : DataSet(&dataSet), Udf1(CopyOf(udf1)), Udf2(CopyOf(udf2)) {}

void TBookingRecord::Load() {
    for (const BookingField& f : data::BookingFields()) LoadField(f, *this, *DataSet);
    IsEmpty = false;
}

void TBookingRecord::Save() {
    for (const BookingField& f : data::BookingFields())
        if (f.Kind != Kind::Id) WriteField(f, *this, *DataSet);
}

void TBookingRecord::SaveWithId() {
    for (const BookingField& f : data::BookingFields()) WriteField(f, *this, *DataSet);
}

void TBookingRecord::CopyValues(const TBookingRecord& other) {
    for (const BookingField& f : data::BookingFields()) CopyField(f, *this, other);
    IsEmpty = other.IsEmpty;
}

void TBookingRecord::CopyChangedFlags(const TBookingRecord& other) {
    for (const BookingField& f : data::BookingFields())
        if (f.Changed) this->*f.Changed = other.*f.Changed;
}

void TBookingRecord::SaveChanged() {
    for (const BookingField& f : data::BookingFields())
        if (f.Changed && this->*f.Changed) WriteField(f, *this, *DataSet);
}

void TBookingRecord::SetChangedFlags(const TBookingRecord& original) {
    for (const BookingField& f : data::BookingFields())
        if (f.Changed) this->*f.Changed = f.EditedInWindow && Present(f, *this) && !SameField(f, *this, original);
}

bool TBookingRecord::Store(data::BookingKind kind) {
    // A pending edit or insert is dropped, never posted: the Locate below would post it behind the caller's back.
    // (Cancel does nothing to a dataset that is browsing.)
    DataSet->Cancel();
    // A new booking is not stored yet: nothing to look for, and no read that can fail.
    if (kind == data::BookingKind::New) DataSet->Insert();
    else if (BookingId != 0 && DataSet->Locate(QStringLiteral("BookingId"), BookingId)) DataSet->Edit();
    else return false;
    SaveWithId();
    return true;
}

bool TBookingRecord::SameValues(const TBookingRecord& other) const {
    const auto fields = data::BookingFields();
    return std::all_of(fields.begin(), fields.end(), [&](const BookingField& f) { return SameField(f, *this, other); });
}

bool TBookingRecord::SameInFlaggedFields(const TBookingRecord& other, const TBookingRecord& flags) const {
    const auto fields = data::BookingFields();
    return std::all_of(fields.begin(), fields.end(), [&](const BookingField& f) {
        return !f.Changed || !(flags.*f.Changed) || SameField(f, *this, other);
    });
}

QString TBookingRecord::DescribeChanges(const TBookingRecord* previous, TDataSet& resources) const {
    const TBookingRecord* p = previous;
    const bool oneDate =
        DayNumber(StartDate) == DayNumber(EndDate) && (!p || DayNumber(p->StartDate) == DayNumber(p->EndDate));
    QString text;
    for (const BookingField& f : data::BookingFields()) {
        if (!Present(f, *this)) continue;
        const QString label = f.Kind == Kind::Custom            ? CustomOf(f, *this)->Caption
                              : f.Kind == Kind::Date && oneDate ? QLatin1String(f.OneDayLabel)
                                                                : QLatin1String(f.Label);
        if (label.isEmpty()) continue;
        // A changed number is told only when it is not 0, a changed text even when it is now empty.
        const bool told =
            p ? this->*f.Changed && !SameField(f, *this, *p) && (f.Kind != Kind::Number || HasValue(f, *this))
              : HasValue(f, *this);
        if (told) text += Part(label, FieldText(f, *this, resources));
    }
    return text;
}
