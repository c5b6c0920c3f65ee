// The print options frame: the printer chosen on the spot, the collation shown as a picture, and copies and pages
// handed back for the caller's print job.
#include "reports/PrintDialogFrame.h"

#include "core/util/DvSysUtils.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lists.h"
#include "reportengine/core/ppDevice.h"
#include "reportengine/core/ppPrintrPrinter.h"
#include "reportengine/core/ppTypesTexts.h"
#include "reportengine/dialogs/ppForms.h"
#include "reportengine/dialogs/ppPrintOptions.h"

// The page request is created here with the frame, so PageRequest() can be read even when Update
// never runs. The control pointers used below are assigned by the DescribeForm table, except
// CopiesUpDown, which is made separately.
TPrintDialogFrame::TPrintDialogFrame(QWidget* owner) : TForm(owner), pageRequest_(new TppPageRequest) {
    ui::DescribeForm(
        *this, {"PrintDialogFrame", "", bsNone, poDesigned, 484, 296},
        {
            // name                       class          parent              left top width height caption properties
            {FORM_MEMBER(PrinterGroupBox), "TGroupBox", "", 8, 6, 468, 100, "Printer"},
            {FORM_MEMBER(PrinterNameLabel), "TLabel", "PrinterGroupBox", 12, 27, 64, 17, "&Name:"},
            {FORM_MEMBER(PrinterNameComboBox), "TComboBox", "PrinterGroupBox", 80, 23, 266, 24},
            {FORM_MEMBER(lblNoPrintersInstalled), "TLabel", "PrinterGroupBox", 80, 27, 376, 17, "", "Visible=False"},
            {FORM_MEMBER(PrinterPropertiesButton), "TButton", "PrinterGroupBox", 354, 22, 102, 25, "&Properties"},
            {FORM_MEMBER(PrinterTypeLabel), "TLabel", "PrinterGroupBox", 12, 54, 64, 17, "Type:"},
            {FORM_MEMBER(PrinterTypeDescLabel), "TLabel", "PrinterGroupBox", 80, 54, 376, 17, ""},
            {FORM_MEMBER(PrinterWhereLabel), "TLabel", "PrinterGroupBox", 12, 76, 64, 17, "Where:"},
            {FORM_MEMBER(PrinterWhereDescLabel), "TLabel", "PrinterGroupBox", 80, 76, 376, 17, ""},
            {FORM_MEMBER(PageRangeGroupBox), "TGroupBox", "", 8, 112, 250, 178, "Page range"},
            {FORM_MEMBER(rdbAll), "TRadioButton", "PageRangeGroupBox", 12, 22, 226, 19, "&All"},
            {FORM_MEMBER(rdbCurrentPage), "TRadioButton", "PageRangeGroupBox", 12, 44, 226, 19, "Curre&nt page"},
            {FORM_MEMBER(rdbPages), "TRadioButton", "PageRangeGroupBox", 12, 67, 86, 19, "Pa&ges:"},
            {FORM_MEMBER(edtPageRange), "TEdit", "PageRangeGroupBox", 102, 66, 136, 21},
            {FORM_MEMBER(PageRangeDescriptionLabel), "TLabel", "PageRangeGroupBox", 12, 94, 226, 78,
             "Enter page numbers and/or page ranges separated by commas.  For example, 1,3,5-12",
             "WordWrap=True; AutoSize=False"},
            {FORM_MEMBER(CopiesGroupBox), "TGroupBox", "", 266, 112, 210, 178, "Copies"},
            {FORM_MEMBER(CopiesLabel), "TLabel", "CopiesGroupBox", 12, 27, 130, 17, "Number of &copies"},
            {FORM_MEMBER(CopiesEdit), "TEdit", "CopiesGroupBox", 150, 23, 48, 21, "1"},
            {FORM_MEMBER(CollateCheckBox), "TCheckBox", "CopiesGroupBox", 12, 60, 16, 19},
            {FORM_MEMBER(CollateLabel), "TLabel", "CopiesGroupBox", 30, 61, 70, 17, "Colla&te"},
            {FORM_MEMBER(imgCollate), "TImage", "CopiesGroupBox", 96, 86, 102, 53},
        });
    // A drop-down list only takes listed entries, so the combo's Text is always one of the printer
    // names Update added, which is what PrinterNameComboBoxChange and PrinterPropertiesButtonClick
    // pass on.
    PrinterNameComboBox->SetStyle(csDropDownList);
    PrinterNameLabel->SetFocusControl(PrinterNameComboBox);
    CopiesLabel->SetFocusControl(CopiesEdit);
    rdbAll->SetChecked(true);
    // Three characters cap the typed copies at 999.
    CopiesEdit->SetMaxLength(3);
    CopiesUpDown = TppUpDown::CreateForEdit(*CopiesEdit);
    // The pictures must be in collationImages_ before the first ShowCollationPicture. That call
    // picks the picture from the check state, which starts unchecked here.
    AddCollationPictures(collationImages_);
    ShowCollationPicture(*imgCollate, collationImages_, CollateCheckBox->Checked());

    PrinterNameComboBox->OnChange = [this](QObject*) { PrinterNameComboBoxChange(); };
    PrinterPropertiesButton->OnClick = [this](QObject*) { PrinterPropertiesButtonClick(); };
    CollateCheckBox->OnClick = [this](QObject*) { CollateCheckBoxClick(); };
    // Clicking the caption flips the box, so the label works like part of the check box.
    CollateLabel->OnClick = [this](QObject*) { CollateCheckBox->SetChecked(!CollateCheckBox->Checked()); };
    // The arrow buttons change the copies text through StepCopies, so CopiesEdit stays the only
    // place the count is held.
    CopiesUpDown->OnClick = [this](QObject*, TUDBtnType button) { StepCopies(*CopiesEdit, button); };
    // Any key that is neither a digit nor an edit command is replaced by a null QChar, so the edit
    // receives nothing for it.
    CopiesEdit->OnKeyPress = [](QObject*, QChar& key) {
        if (!IsDigitKey(key) && !IsEditCommandKey(key)) key = QChar();
    };
    // Typing a page list selects "Pages", so StoreChoices parses what was typed instead of
    // ignoring it under All or Current page.
    edtPageRange->OnKeyPress = [this](QObject*, QChar&) {
        if (!rdbPages->Checked()) rdbPages->SetChecked(true);
    };
    Loaded();
}

TPrintDialogFrame::~TPrintDialogFrame() = default;

// updating_ stays true while the controls are filled. This stops PrinterNameComboBoxChange and
// CollateCheckBoxClick from writing half-filled values back into the setup.
void TPrintDialogFrame::Update() {
    if (!Printer) return;
    updating_ = true;
    TppPrinterSetup& setup = Printer->GetPrinterSetup();
    QStringList names = PrintDialogPrinterNames(setup);
    PrinterNameComboBox->Items().Clear();
    const bool none = names.isEmpty();
    PrinterNameComboBox->SetVisible(!none);
    PrinterPropertiesButton->SetVisible(!none);
    lblNoPrintersInstalled->SetVisible(none);
    // With no printers, the combo and Properties button are hidden and the message label takes
    // their place. The Type and Where labels then go blank through RefreshPrinterTexts.
    if (none) {
        lblNoPrintersInstalled->SetCaption(EngineText(8));
    } else {
        // Names are sorted case-insensitively, so the item index below is a position in the sorted
        // list.
        names.sort(Qt::CaseInsensitive);
        for (const QString& name : names) PrinterNameComboBox->Items().Add(name);
        // indexOf is case-sensitive. A setup name that is not in the list is replaced by the first
        // sorted name, written into the setup, so Update can change the printer. Example: names
        // {"b","A"} with setup name "X" gives index 0 and setup name "A".
        int index = int(names.indexOf(setup.PrinterName()));
        if (index < 0) {
            index = 0;
            setup.SetPrinterName(names.first());
        }
        PrinterNameComboBox->SetItemIndex(index);
    }
    // This runs after any name reset, so Type and Where describe the printer actually selected.
    RefreshPrinterTexts();
    ShowPageRequest(*pageRequest_, *rdbAll, *rdbCurrentPage, *rdbPages, *edtPageRange);
    CopiesEdit->SetText(QString::number(setup.Copies()));
    // SetChecked may fire CollateCheckBoxClick, but updating_ blocks the write-back. The picture
    // is redrawn explicitly so it matches either way.
    CollateCheckBox->SetChecked(setup.Collation());
    ShowCollationPicture(*imgCollate, collationImages_, CollateCheckBox->Checked());
    updating_ = false;
}

void TPrintDialogFrame::RefreshPrinterTexts() {
    // Without a printer or printer info, both description labels are cleared instead of keeping an
    // older printer's text.
    const TppPrinterInfo* info = Printer ? Printer->GetPrinterSetup().PrinterInfo() : nullptr;
    PrinterTypeDescLabel->SetCaption(info ? info->Device() : QString());
    PrinterWhereDescLabel->SetCaption(info ? info->Port() : QString());
}

void TPrintDialogFrame::PrinterNameComboBoxChange() {
    // Skips changes made by Update, changes made with no printer, and the -1 index of an empty
    // selection.
    if (updating_ || !Printer || PrinterNameComboBox->ItemIndex() < 0) return;
    Printer->GetPrinterSetup().SetPrinterName(PrinterNameComboBox->Text());
    RefreshPrinterTexts();
}

void TPrintDialogFrame::CollateCheckBoxClick() {
    if (Printer && !updating_) Printer->GetPrinterSetup().SetCollation(CollateCheckBox->Checked());
    ShowCollationPicture(*imgCollate, collationImages_, CollateCheckBox->Checked());
}

// The driver's dialog runs on the shared printer, over a copy of this printer's settings; what it confirms
// comes back to this printer.
void TPrintDialogFrame::PrinterPropertiesButtonClick() {
    TppPrinter* shared = GlobalPrinter();
    // The shared printer is named first so that the settings block copied next belongs to the
    // driver being shown.
    if (!Printer || !shared || PrinterNameComboBox->ItemIndex() < 0) return;
    shared->SetPrinterName(PrinterNameComboBox->Text());
    if (const std::optional<prn::DeviceMode> mode = Printer->GetDevModeCopy()) shared->SetDevMode(*mode);
    // Cancelling the driver dialog returns here, leaving this printer's settings untouched. If
    // either copy is empty, that printer keeps its own block.
    if (!shared->ShowPropertiesDialog()) return;
    if (const std::optional<prn::DeviceMode> edited = shared->GetDevModeCopy()) Printer->SetDevMode(*edited);
}

bool TPrintDialogFrame::StoreChoices() {
    // The page list is checked first, so a rejected list returns false before the copies are
    // written, and nothing has changed.
    if (rdbPages->Checked() && !ReadPageList(edtPageRange->Text(), *pageRequest_)) return false;
    if (rdbCurrentPage->Checked()) pageRequest_->SetPageSetting(psSinglePage);
    if (rdbAll->Checked()) pageRequest_->SetPageSetting(psAll);
    // Without a printer, the copies are dropped, yet the answer is still true.
    if (Printer) Printer->GetPrinterSetup().SetCopies(CopiesFromText(CopiesEdit->Text()));
    return true;
}
