// The "Booking View Customization" dialog: one row per optional field with its Visible and TabStop boxes.
#include "booking/BookingCustomizationForm.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Label.h"

namespace {

using Field = TBookingCustomization::Field;

// The rows in the order the dialog shows them, with their captions.
struct FieldRow {
    Field field;
    const char* caption;
};

// The dialog lists the user definable fields last, while RegistryName orders them after Address.
// This works because the check boxes are stored by Field rather than by row, so the two orders may
// differ.
constexpr std::array<FieldRow, TBookingCustomization::FieldCount> kRows{{
    {TBookingCustomization::Email, "Email"},
    {TBookingCustomization::Phone, "Phone"},
    {TBookingCustomization::Address, "Address"},
    {TBookingCustomization::Description, "Description"},
    {TBookingCustomization::Notes, "Notes"},
    {TBookingCustomization::Reminder, "Reminder"},
    {TBookingCustomization::Udf1, "User Definable 1"},
    {TBookingCustomization::Udf2, "User Definable 2"},
}};

// Row i's check boxes sit at 48 + 26 × i inside the group box. The last row, i = 7, is at 230 and
// fits within the box's height of 268. Each label sits 2 pixels lower so that it lines up with its
// boxes.
constexpr int kFirstRowTop = 48;
constexpr int kRowStep = 26;

}  // namespace

TBookingInfoViewCustomizeForm::TBookingInfoViewCustomizeForm(QWidget* owner) : TForm(owner) {
    std::vector<ui::ControlRow> rows{
        // name                      class        parent                    left top width height caption
        {FORM_MEMBER(FieldAttributesGroupBox), "TGroupBox", "", 16, 12, 318, 268, "Field Attributes"},
        {"VisibleLabel", "TLabel", "FieldAttributesGroupBox", 162, 24, 64, 18, "Visible"},
        {"TabStopLabel", "TLabel", "FieldAttributesGroupBox", 236, 24, 70, 18, "TabStop"},
    };
    // The control names come from the registry names, for example "EmailVisibleCheckBox".
    // ControlName also stores each made box in VisibleCheckBoxes or TabStopCheckBoxes at its Field
    // index, and FormShow and OkButtonClick read them there.
    for (size_t i = 0; i < kRows.size(); ++i) {
        const Field field = kRows[i].field;
        const QString name = TBookingCustomization::RegistryName(field);
        const int top = kFirstRowTop + static_cast<int>(i) * kRowStep;
        rows.push_back({name + QStringLiteral("Label"), "TLabel", "FieldAttributesGroupBox", 16, top + 2, 140, 18,
                        QLatin1String(kRows[i].caption)});
        rows.push_back({ui::ControlName(name + QStringLiteral("VisibleCheckBox"), VisibleCheckBoxes[field]),
                        "TCheckBox", "FieldAttributesGroupBox", 176, top, 21, 21});
        rows.push_back({ui::ControlName(name + QStringLiteral("TabStopCheckBox"), TabStopCheckBoxes[field]),
                        "TCheckBox", "FieldAttributesGroupBox", 254, top, 21, 21});
    }
    rows.push_back({FORM_MEMBER(OkButton), "TButton", "", 87, 292, 80, 25, "OK", "Default=True"});
    rows.push_back(
        {FORM_MEMBER(CancelButton), "TButton", "", 183, 292, 80, 25, "Cancel", "Cancel=True; ModalResult=mrCancel"});
    ui::DescribeForm(*this,
                     {"BookingInfoViewCustomizeForm", "Booking View Customization", bsDialog, poScreenCenter, 350, 330},
                     rows);
    // The handlers are attached after DescribeForm, because only then do OkButton and the other
    // controls exist.
    OnShow = [this](QObject*) { FormShow(); };
    OkButton->OnClick = [this](QObject*) { OkButtonClick(); };
    Loaded();
}

// Without a Customization the boxes keep whatever state they had. Otherwise every show reloads
// them, so ticks left by a cancelled visit are not shown again.
void TBookingInfoViewCustomizeForm::FormShow() {
    if (!Customization) return;
    for (int field = 0; field < TBookingCustomization::FieldCount; ++field) {
        VisibleCheckBoxes[field]->SetChecked(Customization->Item(Field(field)).Visible);
        TabStopCheckBoxes[field]->SetChecked(Customization->Item(Field(field)).TabStop);
    }
}

// Only OK copies the boxes back into the Customization. Cancel closes with mrCancel through its
// ModalResult and leaves the customisation as it was.
void TBookingInfoViewCustomizeForm::OkButtonClick() {
    if (Customization) {
        for (int field = 0; field < TBookingCustomization::FieldCount; ++field) {
            Customization->Item(Field(field)).Visible = VisibleCheckBoxes[field]->Checked();
            Customization->Item(Field(field)).TabStop = TabStopCheckBoxes[field]->Checked();
        }
    }
    SetModalResult(mrOk);
}
