// The booking window's field customisation: its registry form and how it is applied to the controls.
#include "booking/BookingCustomization.h"

#include "core/util/DvRegistry.h"
#include "platform/ui/Control.h"

// Each field keeps its two flags under its registry name with "tabstop" or "visible" added, for
// example "Emailtabstop" and "Emailvisible". A value that is not there reads as true, so a field
// nobody has customised is shown and reachable by Tab.
void TBookingFieldCustomization::LoadFromRegistry(TDvRegistry& reg, const QString& name) {
    TabStop = reg.ReadBoolDefault(name + QStringLiteral("tabstop"), true);
    Visible = reg.ReadBoolDefault(name + QStringLiteral("visible"), true);
}

// Writes the same two value names that LoadFromRegistry reads, so a saved customisation comes back
// unchanged.
void TBookingFieldCustomization::SaveToRegistry(TDvRegistry& reg, const QString& name) const {
    reg.WriteBool(name + QStringLiteral("tabstop"), TabStop);
    reg.WriteBool(name + QStringLiteral("visible"), Visible);
}

TBookingCustomization::TBookingCustomization() {
    for (auto& field : fields_) field = std::make_unique<TBookingFieldCustomization>();
}

TBookingCustomization::~TBookingCustomization() = default;

QString TBookingCustomization::RegistryName(Field field) {
    // The array is indexed by Field, so its order must follow the enum's. Index 3, for example,
    // gives "Udf1". The dialog's control names are built from these same strings.
    static const std::array<const char*, FieldCount> names{"Email", "Phone",       "Address", "Udf1",
                                                           "Udf2",  "Description", "Notes",   "Reminder"};
    return QLatin1String(names[field]);
}

// If the key cannot be opened, every field goes back to visible with a tab stop. Values from an
// earlier load are not kept.
void TBookingCustomization::LoadFromRegistry(const QString& keyPath) {
    TDvRegistry reg(KEY_READ);
    reg.SetRootKey(HKEY_CURRENT_USER);
    if (!reg.OpenKeyReadOnly(keyPath)) {
        RestoreDefaults();
        return;
    }
    for (int field = 0; field < FieldCount; ++field) fields_[field]->LoadFromRegistry(reg, RegistryName(Field(field)));
}

void TBookingCustomization::SaveToRegistry(const QString& keyPath) const {
    TDvRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    // If the key cannot be opened or made, nothing is written and the caller is not told.
    if (!reg.OpenKey(keyPath, true)) return;
    for (int field = 0; field < FieldCount; ++field) fields_[field]->SaveToRegistry(reg, RegistryName(Field(field)));
}

void TBookingCustomization::RestoreDefaults() {
    for (auto& field : fields_) field->TabStop = field->Visible = true;
}

namespace booking {

// A user definable field is shown only when the customisation wants it and the database has that
// field. Its tab stop is still set either way. A label always follows its edit's visibility, and a
// control that is null is skipped.
void ApplyFieldCustomization(const TBookingCustomization& customization, const BookingFieldControls& controls) {
    for (int index = 0; index < TBookingCustomization::FieldCount; ++index) {
        const auto field = TBookingCustomization::Field(index);
        const TBookingFieldCustomization& item = customization.Item(field);
        const CustomizedFieldControls& pair = controls.Fields[index];
        bool visible = item.Visible;
        if (field == TBookingCustomization::Udf1) visible = visible && controls.Udf1Exists;
        if (field == TBookingCustomization::Udf2) visible = visible && controls.Udf2Exists;
        if (pair.Edit) {
            pair.Edit->SetTabStop(item.TabStop);
            pair.Edit->SetVisible(visible);
        }
        if (pair.Label) pair.Label->SetVisible(visible);
    }
}

}  // namespace booking
