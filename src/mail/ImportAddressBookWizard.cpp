// The import pages: the format list, and the file name that enables "Finish".
#include "mail/ImportAddressBookWizard.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lists.h"

namespace {

// The frame both pages share: caption, title and explanation.
std::vector<ui::ControlRow> PageRows(const char* title, const char* text, TButton*& cancelButton) {
    // Both pages share this title, explanation and Cancel button. The cancel pointer is filled
    // through the reference, and the button closes with mrCancel by itself.
    return {
        // name          class     parent left top width height caption properties
        {"TitleLabel", "TLabel", "", 16, 12, 430, 20, title, "Font.Style=fsBold"},
        {"TextLabel", "TLabel", "", 16, 40, 430, 36, text, "AutoSize=False; WordWrap=True"},
        {ui::ControlName("CancelButton", cancelButton), "TButton", "", 375, 236, 75, 25, "Cancel",
         "Cancel=True; ModalResult=mrCancel"},
    };
}

}  // namespace

// Step 1 closes with kImportNext or mrCancel; moving between pages is left to whoever shows the
// form.
TImportAddressBookTypeWizardForm::TImportAddressBookTypeWizardForm(QWidget* owner) : TForm(owner) {
    ui::DescribeForm(*this,
                     {"ImportAddressBookTypeWizardForm", "Ranvel Address Book Import Wizard - Step 1", bsDialog,
                      poScreenCenter, 462, 271},
                     PageRows("Select the import file format",
                              "The import wizard needs to know how the import file is structured.", CancelButton));
    ui::AddControls(*this, {
                               {FORM_MEMBER(ImportTypeListBox), "TListBox", "", 16, 84, 430, 136},
                               {FORM_MEMBER(NextButton), "TButton", "", 292, 236, 75, 25, "Next", "Default=True"},
                           });
    // LDIF is the only format offered.
    ImportTypeListBox->Items().Add(QStringLiteral("LDIF"));
    NextButton->OnClick = [this](QObject*) { SetModalResult(kImportNext); };
    OnShow = [this](QObject*) { FormShow(); };
    Loaded();
}

void TImportAddressBookTypeWizardForm::FormShow() {
    // Selects the only entry on each showing, so Next always has a format to go with.
    ImportTypeListBox->SetItemIndex(0);
    SetActiveControl(ImportTypeListBox);
}

// Step 2 closes with kImportNext, kImportBack or mrCancel.
TImportAddressBookNameWizardForm::TImportAddressBookNameWizardForm(QWidget* owner) : TForm(owner) {
    ui::DescribeForm(*this,
                     {"ImportAddressBookNameWizardForm", "Ranvel Address Book Import Wizard - Step 2", bsDialog,
                      poScreenCenter, 462, 271},
                     PageRows("Enter the name and location for the database",
                              "Click the browse button to select an existing directory.", CancelButton));
    ui::AddControls(*this, {
                               {"FilenameLabel", "TLabel", "", 16, 95, 80, 18, "Filename"},
                               {FORM_MEMBER(FilenameEdit), "TEdit", "", 100, 92, 310, 23},
                               {FORM_MEMBER(BrowseButton), "TButton", "", 416, 91, 30, 25, "..."},
                               {FORM_MEMBER(PrevButton), "TButton", "", 209, 236, 75, 25, "Prev"},
                               {FORM_MEMBER(NextButton), "TButton", "", 292, 236, 75, 25, "Finish"},
                           });
    OpenDialog = new TOpenDialog(this);
    NextButton->OnClick = [this](QObject*) { SetModalResult(kImportNext); };
    PrevButton->OnClick = [this](QObject*) { SetModalResult(kImportBack); };
    BrowseButton->OnClick = [this](QObject*) { BrowseButtonClick(); };
    FilenameEdit->OnChange = [this](QObject*) { FilenameEditChange(); };
    // Enter is swallowed (key set to 0) and clicks Finish only while it is enabled, so a blank
    // name cannot finish this way.
    FilenameEdit->OnKeyDown = [this](QObject*, Word& key, TShiftState) {
        if (key != VK_RETURN) return;
        key = 0;
        if (NextButton->Enabled()) NextButton->Click();
    };
    OnShow = [this](QObject*) { FormShow(); };
    Loaded();
}

// Returns the text untrimmed, even though the Finish rule trims it.
QString TImportAddressBookNameWizardForm::GetFileName() const { return FilenameEdit->Text(); }

void TImportAddressBookNameWizardForm::FormShow() {
    // Applies the Finish rule on each showing, for text set before the page appeared.
    FilenameEditChange();
    SetActiveControl(FilenameEdit);
}

void TImportAddressBookNameWizardForm::FilenameEditChange() {
    // For example, "   " keeps Finish disabled.
    NextButton->SetEnabled(!FilenameEdit->Text().trimmed().isEmpty());
}

void TImportAddressBookNameWizardForm::BrowseButtonClick() {
    // A cancelled browse leaves the typed name as it was.
    if (OpenDialog->Execute()) FilenameEdit->SetText(OpenDialog->FileName());
}
