// The card dialog: its fields, the entry tables, read-only mode and the display name that follows the name.
#include "mail/AddressBookCardForm.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Label.h"

// Builds the card dialog from a table of labeled fields stacked 25 pixels apart, then hooks the
// two name edits and the show event. LoadCard and GetCard move text between the 16 edits and the
// card by position, pairing Edits() with TAddressBookCard::Columns(). FormShow applies
// ReadOnlyMode and decides from the loaded texts whether the display name should follow the name,
// so a card must be loaded and SetReadOnly called before the dialog is shown.
TAddressBookCardForm::TAddressBookCardForm(QWidget* owner) : TForm(owner) {
    // An empty label name means the edit gets no label row.
    struct Field {
        const char* label;
        ui::ControlName edit;
        const char* caption;
    };
    // One field a line, except the state and postal code, which share one.
    const Field kFields[] = {
        {"FirstnameLabel", FORM_MEMBER(FirstnameEdit), "First Name:"},
        {"LastnameLabel", FORM_MEMBER(LastnameEdit), "Last Name:"},
        {"NicknameLabel", FORM_MEMBER(NicknameEdit), "Nickname:"},
        {"DisplayNameLabel", FORM_MEMBER(DisplayNameEdit), "Display Name:"},
        {"EmailAddressLabel", FORM_MEMBER(EmailAddressEdit), "Email Address:"},
        {"CompanyLabel", FORM_MEMBER(CompanyEdit), "Company:"},
        {"DepartmentLabel", FORM_MEMBER(DepartmentEdit), "Department:"},
        {"TitleLabel", FORM_MEMBER(TitleEdit), "Title:"},
        {"AddressLabel", FORM_MEMBER(Address1Edit), "Address:"},
        {"", FORM_MEMBER(Address2Edit), ""},
        {"CityLabel", FORM_MEMBER(CityEdit), "City:"},
        {"ProvLabel", FORM_MEMBER(ProvEdit), "State/Prov:"},
        {"CountryLabel", FORM_MEMBER(CountryEdit), "Country:"},
        {"PhoneLabel", FORM_MEMBER(PhoneEdit), "Phone:"},
        {"FaxLabel", FORM_MEMBER(FaxEdit), "Fax:"},
    };
    std::vector<ui::ControlRow> rows;
    // The first line's edit is at 10, and each label sits 3 pixels lower so its text lines up with
    // the edit's; fifteen lines end with the fax edit at 360, above the buttons at 395.
    int top = 10;
    for (const Field& field : kFields) {
        if (*field.label) rows.push_back({field.label, "TLabel", "", 10, top + 3, 100, 18, field.caption});
        // The state edit is found by its control name; it is shortened to 70 and its line also
        // carries the postal code label and edit.
        const bool shortField = field.edit.Name() == QLatin1String("ProvEdit");
        rows.push_back({field.edit, "TEdit", "", 122, top, shortField ? 70 : 265, 23});
        if (shortField) {
            rows.push_back({"PostcodeLabel", "TLabel", "", 198, top + 3, 104, 18, "Zip/Postal Code:"});
            rows.push_back({FORM_MEMBER(PostcodeEdit), "TEdit", "", 328, top, 59, 23});
        }
        // top moves once per table entry, so the postal code adds no line of its own.
        top += 25;
    }
    rows.push_back({FORM_MEMBER(OkButton), "TButton", "", 226, 395, 75, 25, "Ok", "Default=True; ModalResult=mrOk"});
    rows.push_back(
        {FORM_MEMBER(CancelButton), "TButton", "", 312, 395, 75, 25, "Cancel", "Cancel=True; ModalResult=mrCancel"});
    ui::DescribeForm(*this, {"AddressBookCardForm", "Address Book Card", bsDialog, poScreenCenter, 397, 430}, rows);
    FirstnameEdit->OnChange = [this](QObject*) { NameChange(); };
    LastnameEdit->OnChange = [this](QObject*) { NameChange(); };
    OnShow = [this](QObject*) { FormShow(); };
    Loaded();
}

// The order must match TAddressBookCard::Columns() entry by entry, since LoadCard and GetCard pair
// them by index; the postal code comes before the country here, unlike on screen.
std::array<TEdit*, 16> TAddressBookCardForm::Edits() const {
    return {FirstnameEdit,  LastnameEdit, NicknameEdit, DisplayNameEdit, EmailAddressEdit, CompanyEdit,
            DepartmentEdit, TitleEdit,    Address1Edit, Address2Edit,    CityEdit,         ProvEdit,
            PostcodeEdit,   CountryEdit,  PhoneEdit,    FaxEdit};
}

void TAddressBookCardForm::LoadCard(const TAddressBookCard& card) {
    const auto& columns = TAddressBookCard::Columns();
    const auto edits = Edits();
    for (size_t i = 0; i < edits.size(); ++i) edits[i]->SetText(card.*columns[i].second);
}

void TAddressBookCardForm::LoadLDAPEntry(const TDvLDAPEntry& entry) {
    // Unlike a selected entry's copy, the dialog shows the street as the first address line.
    TAddressBookCard card;
    card.AssignLDAPEntry(entry);
    card.Address1 = entry.street;
    LoadCard(card);
}

void TAddressBookCardForm::LoadWabEntry(const TDvWabEntry& entry) {
    // Unlike a selected entry's copy, the dialog shows the country.
    TAddressBookCard card;
    card.AssignWabEntry(entry);
    card.Country = entry.Country;
    LoadCard(card);
}

TAddressBookCard& TAddressBookCardForm::GetCard() {
    const auto& columns = TAddressBookCard::Columns();
    const auto edits = Edits();
    // Only the text members named by the columns are written; card_'s other members keep their
    // values.
    for (size_t i = 0; i < edits.size(); ++i) card_.*columns[i].second = edits[i]->Text();
    return card_;
}

void TAddressBookCardForm::FormShow() {
    // Only a card whose first, last and display names are all empty when shown gets the automatic
    // display name.
    AutoDisplayName =
        FirstnameEdit->Text().isEmpty() && LastnameEdit->Text().isEmpty() && DisplayNameEdit->Text().isEmpty();
    for (TEdit* edit : Edits()) {
        edit->SetReadOnly(ReadOnlyMode);
        edit->SetColor(ReadOnlyMode ? clBtnFace : clWindow);
    }
    if (ReadOnlyMode) {
        SetCaption(QStringLiteral("Address Book Card (Read Only)"));
        SetActiveControl(OkButton);
    } else {
        SetCaption(QStringLiteral("Address Book Card"));
        SetActiveControl(FirstnameEdit);
    }
}

void TAddressBookCardForm::NameChange() {
    // With first name Ann and an empty last name the display name becomes "Ann ", the space kept.
    if (AutoDisplayName) DisplayNameEdit->SetText(FirstnameEdit->Text() + u' ' + LastnameEdit->Text());
}
