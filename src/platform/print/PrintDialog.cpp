// The common Print dialog: filled from the catalogue's printers and the choices given, read back on OK.
#include "platform/print/PrintDialog.h"

#include "platform/printcatalog/PrinterCatalog.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lists.h"

#include <QIntValidator>
#include <algorithm>

namespace prn {

// Lays out every control through the form description first, since the lines after it use the
// members it fills; Loaded runs last, once the style, focus links, validator and OnShow handler
// are in place.
TPrintDialogForm::TPrintDialogForm(QWidget* owner) : TForm(owner) {
    ui::DescribeForm(
        *this, {"PrintDialogForm", "Print", bsDialog, poScreenCenter, 400, 196},
        {
            // name                 class          parent          left top width height caption  properties
            {FORM_MEMBER(PrinterGroup), "TGroupBox", "", 8, 6, 384, 56, "Printer"},
            {FORM_MEMBER(PrinterNameLabel), "TLabel", "PrinterGroup", 12, 27, 60, 17, "&Name:"},
            {FORM_MEMBER(PrinterComboBox), "TComboBox", "PrinterGroup", 76, 23, 296, 24},
            {FORM_MEMBER(NoPrintersLabel), "TLabel", "PrinterGroup", 76, 27, 296, 17, "No Printers Installed",
             "Visible=False"},
            {FORM_MEMBER(CopiesGroup), "TGroupBox", "", 8, 70, 384, 84, "Copies"},
            {FORM_MEMBER(CopiesLabel), "TLabel", "CopiesGroup", 12, 27, 130, 17, "Number of &copies"},
            {FORM_MEMBER(CopiesEdit), "TEdit", "CopiesGroup", 150, 23, 52, 21, "1"},
            {FORM_MEMBER(CollateCheckBox), "TCheckBox", "CopiesGroup", 12, 54, 200, 19, "Colla&te"},
            {FORM_MEMBER(OkButton), "TButton", "", 230, 162, 78, 27, "OK", "Default=True; ModalResult=mrOk"},
            {FORM_MEMBER(CancelButton), "TButton", "", 314, 162, 78, 27, "Cancel", "Cancel=True; ModalResult=mrCancel"},
        });
    // A drop-down list takes no typed text, so the box's Text is always one of the listed printers
    // or empty, and Execute stores it as the chosen name.
    PrinterComboBox->SetStyle(csDropDownList);
    PrinterNameLabel->SetFocusControl(PrinterComboBox);
    CopiesLabel->SetFocusControl(CopiesEdit);
    // The validator belongs to the edit and keeps typing within 1 to kMaxCopies, but an empty or
    // half-typed field can still reach OK, so Copies clamps again.
    CopiesEdit->setValidator(new QIntValidator(1, kMaxCopies, CopiesEdit));
    OnShow = [this](QObject*) { FormShow(); };
    Loaded();
}

// An empty or non-numeric field reads as 0 and clamps to 1; "1500" would clamp to 999.
int TPrintDialogForm::Copies() const { return std::clamp(CopiesEdit->Text().trimmed().toInt(), 1, kMaxCopies); }

// Told over the dialog as it shows what is known, so that the user sees which printers are offered.
void TPrintDialogForm::FormShow() {
    // When ProceedDespiteOutage answers false, the dialog closes as cancelled before the user can
    // choose, so Execute answers false.
    if (!ProceedDespiteOutage()) SetModalResult(mrCancel);
}

bool TPrintDialog::Execute() {
    const PrinterCatalog& catalog = CurrentPrinterCatalog();
    TPrintDialogForm form(nullptr);
    // Items follow the catalogue's order; an empty catalogue leaves the box empty and switches to
    // the no-printers state below.
    for (const PrinterEntry& printer : catalog.Printers()) form.PrinterComboBox->Items().Add(printer.name);
    const bool none = form.PrinterComboBox->Items().Count() == 0;
    form.PrinterComboBox->SetVisible(!none);
    form.NoPrintersLabel->SetVisible(none);
    // OK is disabled with no printers, and the check of none after ShowModal still answers false
    // if the dialog closes with OK anyway.
    form.OkButton->SetEnabled(!none);
    // The first item offered is the stored name, else the catalogue's default, else item 0: with
    // neither name listed, both lookups give -1 and max makes it 0.
    int index = form.PrinterComboBox->Items().IndexOf(printerName_);
    if (index < 0) index = form.PrinterComboBox->Items().IndexOf(catalog.DefaultPrinterName());
    form.PrinterComboBox->SetItemIndex(std::max(index, 0));
    // A stored count outside the range is shown clamped, so 0 shows as 1 and 5000 as 999.
    form.CopiesEdit->SetText(QString::number(std::clamp(copies_, 1, TPrintDialogForm::kMaxCopies)));
    form.CollateCheckBox->SetChecked(collate_);
    // On Cancel or with no printers, the stored name, copies and collation stay as they were.
    if (form.ShowModal() != mrOk || none) return false;
    printerName_ = form.PrinterComboBox->Text();
    copies_ = form.Copies();
    collate_ = form.CollateCheckBox->Checked();
    return true;
}

}  // namespace prn
