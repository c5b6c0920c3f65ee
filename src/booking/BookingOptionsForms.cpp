// The e-mail and print options dialogs: their descriptions, and the boxes copied to and from the options.
#include "booking/BookingOptionsForms.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Lists.h"

namespace {

// ControlName binds the pointers so that the describer fills them. OK has no modal result of its
// own; its click handler copies the boxes and then closes the dialog with mrOk. Cancel closes the
// dialog with mrCancel.
std::vector<ui::ControlRow> ButtonRows(int top, TButton*& okButton, TButton*& cancelButton) {
    return {
        {ui::ControlName("OkButton", okButton), "TButton", "", 118, top, 80, 25, "OK", "Default=True"},
        {ui::ControlName("CancelButton", cancelButton), "TButton", "", 206, top, 80, 25, "Cancel",
         "Cancel=True; ModalResult=mrCancel"},
    };
}

template <class Rows>
Rows Joined(Rows first, const Rows& second) {
    // The first rows come before the second ones. A group box must precede the controls that name
    // it as their parent.
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

}  // namespace

namespace booking {

// The check boxes are placed inside the group box, and only the box's top is given. The box is 158
// high, so the e-mail form's boxes at 42 end at 200, above its buttons at 212. The print form's
// boxes at 12 end at 170, above its Options group at 180.
std::vector<ui::ControlRow> IncludeBoxes::IncludeRows(int top) {
    return {
        // name                    class        parent             left top  width height caption
        {FORM_MEMBER(IncludeGroupBox), "TGroupBox", "", 16, top, 368, 158, "Include"},
        {FORM_MEMBER(EmailCheckBox), "TCheckBox", "IncludeGroupBox", 16, 24, 160, 21, "Email"},
        {FORM_MEMBER(PhoneCheckBox), "TCheckBox", "IncludeGroupBox", 16, 50, 160, 21, "Phone"},
        {FORM_MEMBER(AddressCheckBox), "TCheckBox", "IncludeGroupBox", 16, 76, 160, 21, "Address"},
        {FORM_MEMBER(DescriptionCheckBox), "TCheckBox", "IncludeGroupBox", 16, 102, 160, 21, "Description"},
        {FORM_MEMBER(NotesCheckBox), "TCheckBox", "IncludeGroupBox", 16, 128, 160, 21, "Notes"},
        {FORM_MEMBER(ReminderCheckBox), "TCheckBox", "IncludeGroupBox", 190, 24, 166, 21, "Reminder"},
        {FORM_MEMBER(ResourceNotesCheckBox), "TCheckBox", "IncludeGroupBox", 190, 50, 166, 21, "Resource Notes"},
        {FORM_MEMBER(ResourceFeaturesCheckBox), "TCheckBox", "IncludeGroupBox", 190, 76, 166, 21, "Resource Features"},
        {FORM_MEMBER(Udf1CheckBox), "TCheckBox", "IncludeGroupBox", 190, 102, 166, 21, "UDF1"},
        {FORM_MEMBER(Udf2CheckBox), "TCheckBox", "IncludeGroupBox", 190, 128, 166, 21, "UDF2"},
    };
}

namespace {

// An empty caption hides the box, so a custom field without a caption offers no choice.
void SetUdfBoxCaption(TCheckBox& box, const QString& caption) {
    box.SetCaption(caption);
    box.SetVisible(!caption.isEmpty());
}

}  // namespace

void IncludeBoxes::SetUdf1Caption(const QString& caption) { SetUdfBoxCaption(*Udf1CheckBox, caption); }

void IncludeBoxes::SetUdf2Caption(const QString& caption) { SetUdfBoxCaption(*Udf2CheckBox, caption); }

}  // namespace booking

TBookingInfoEmailOptionsForm::TBookingInfoEmailOptionsForm(QWidget* owner)
    : TForm(owner), options_(std::make_unique<TEmailBookingOptions>()) {
    ui::DescribeForm(*this, {"BookingInfoEmailOptionsForm", "Email options", bsDialog, poScreenCenter, 400, 250},
                     Joined(Joined(std::vector<ui::ControlRow>{{FORM_MEMBER(ShowBeforeSendingCheckBox), "TCheckBox", "",
                                                                16, 12, 250, 21, "Show before sending"}},
                                   IncludeRows(42)),
                            ButtonRows(212, OkButton, CancelButton)));
    // The boxes are refilled from the options each time the dialog is shown.
    OnShow = [this](QObject*) { FormShow(); };
    OkButton->OnClick = [this](QObject*) { OkButtonClick(); };
    Loaded();
}

TBookingInfoEmailOptionsForm::~TBookingInfoEmailOptionsForm() = default;

// Three boxes are set here, and the remaining boxes are left to ShowIncluded.
void TBookingInfoEmailOptionsForm::FormShow() {
    const TEmailBookingOptions& o = *options_;
    ShowBeforeSendingCheckBox->SetChecked(o.ShowBeforeSending);
    EmailCheckBox->SetChecked(o.InclEmail);
    AddressCheckBox->SetChecked(o.InclAddress);
    ShowIncluded(o);
}

// The boxes are copied to the options before the dialog closes with mrOk.
void TBookingInfoEmailOptionsForm::OkButtonClick() {
    TEmailBookingOptions& o = *options_;
    o.ShowBeforeSending = ShowBeforeSendingCheckBox->Checked();
    o.InclEmail = EmailCheckBox->Checked();
    o.InclAddress = AddressCheckBox->Checked();
    TakeIncluded(o);
    SetModalResult(mrOk);
}

// Each printer hook may be empty, so every hook is checked before it is called.
TBookingInfoPrintOptionsForm::TBookingInfoPrintOptionsForm(QWidget* owner, booking::ReportPrinterHooks printers)
    : TForm(owner), printers_(std::move(printers)) {
    ui::DescribeForm(
        *this, {"BookingInfoPrintOptionsForm", "Print Options", bsDialog, poScreenCenter, 400, 350},
        Joined(Joined(IncludeRows(12),
                      {
                          {FORM_MEMBER(OptionsGroupBox), "TGroupBox", "", 16, 180, 368, 56, "Options"},
                          {FORM_MEMBER(NewPageCheckBox), "TCheckBox", "OptionsGroupBox", 16, 24, 200, 21,
                           "New page per booking"},
                          {FORM_MEMBER(KeepTogetherCheckBox), "TCheckBox", "OptionsGroupBox", 226, 24, 134, 21,
                           "Keep together"},
                          {FORM_MEMBER(PrinterGroupBox), "TGroupBox", "", 16, 246, 368, 58, "Printer"},
                          {FORM_MEMBER(PrinterComboBox), "TComboBox", "PrinterGroupBox", 16, 24, 246, 23},
                          {FORM_MEMBER(SetupButton), "TButton", "PrinterGroupBox", 272, 23, 82, 25, "Setup..."},
                      }),
               ButtonRows(314, OkButton, CancelButton)));

    PrinterComboBox->SetStyle(csDropDownList);
    // The printer exists only when the CreatePrinter hook is set. Without it the combo is
    // disabled, and Setup also needs the setup dialog hook.
    if (printers_.CreatePrinter) printer_ = printers_.CreatePrinter();
    PrinterComboBox->SetEnabled(printer_ != nullptr);
    SetupButton->SetEnabled(printer_ && printers_.PrintSetupDialog);

    OnShow = [this](QObject*) { FormShow(); };
    OkButton->OnClick = [this](QObject*) { OkButtonClick(); };
    // The two page options exclude each other.
    NewPageCheckBox->OnClick = [this](QObject*) {
        // Unchecking one box leaves the other alone, so both can end up unchecked.
        if (NewPageCheckBox->Checked()) KeepTogetherCheckBox->SetChecked(false);
    };
    KeepTogetherCheckBox->OnClick = [this](QObject*) {
        if (KeepTogetherCheckBox->Checked()) NewPageCheckBox->SetChecked(false);
    };
    PrinterComboBox->OnChange = [this](QObject*) { PrinterComboBoxChange(); };
    SetupButton->OnClick = [this](QObject*) { SetupButtonClick(); };
    Loaded();
}

TBookingInfoPrintOptionsForm::~TBookingInfoPrintOptionsForm() = default;

void TBookingInfoPrintOptionsForm::SetPrinterNames(const QStringList& names) {
    // The list is cleared first, so each call replaces the names instead of adding to them.
    PrinterComboBox->Items().Clear();
    for (const QString& name : names) PrinterComboBox->Items().Add(name);
}

void TBookingInfoPrintOptionsForm::SetPrinterName(const QString& name) {
    PrinterComboBox->SetItemIndex(PrinterComboBox->Items().IndexOf(name));
}

// In the drop-down list style, the text is the chosen item.
QString TBookingInfoPrintOptionsForm::GetPrinterName() const { return PrinterComboBox->Text(); }

void TBookingInfoPrintOptionsForm::AssignPrinter(TppPrinter& printer) {
    // Passes the caller's printer first and the form's printer second. Nothing happens without the
    // printer or the hook.
    if (printer_ && printers_.CopyReportPrinter) printers_.CopyReportPrinter(printer, *printer_);
}

void TBookingInfoPrintOptionsForm::FormShow() {
    // Without PrintOptions the boxes keep whatever state they already have.
    if (!PrintOptions) return;
    const TPrintBookingOptions& o = *PrintOptions;
    ShowIncluded(o);
    // Set without the exclusion, so that stored options show as they are.
    const auto newPageClick = std::exchange(NewPageCheckBox->OnClick, nullptr);
    const auto keepClick = std::exchange(KeepTogetherCheckBox->OnClick, nullptr);
    NewPageCheckBox->SetChecked(o.NewPage);
    KeepTogetherCheckBox->SetChecked(o.KeepTogether);
    NewPageCheckBox->OnClick = newPageClick;
    KeepTogetherCheckBox->OnClick = keepClick;
}

void TBookingInfoPrintOptionsForm::OkButtonClick() {
    // Without PrintOptions nothing is taken, but the dialog still closes with mrOk.
    if (PrintOptions) {
        TPrintBookingOptions& o = *PrintOptions;
        TakeIncluded(o);
        o.NewPage = NewPageCheckBox->Checked();
        o.KeepTogether = KeepTogetherCheckBox->Checked();
    }
    SetModalResult(mrOk);
}

void TBookingInfoPrintOptionsForm::PrinterComboBoxChange() {
    // The chosen name is passed on to the form's printer.
    if (printer_ && printers_.SetPrinterName) printers_.SetPrinterName(*printer_, PrinterComboBox->Text());
}

void TBookingInfoPrintOptionsForm::SetupButtonClick() {
    // A cancelled setup dialog leaves the combo unchanged. After an accepted setup, the combo is
    // reselected to the printer's current name.
    if (!printer_ || !printers_.PrintSetupDialog || !printers_.PrintSetupDialog(*printer_)) return;
    if (printers_.GetPrinterName) SetPrinterName(printers_.GetPrinterName(*printer_));
}
