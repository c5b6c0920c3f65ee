// The print engine's Print dialog: fills itself from the engine's printer, chooses the printer on the spot and
// hands copies, collation and the pages to print to the report system on OK.
#include "reports/RavePrinterSetupDialog.h"

#include "platform/print/RvPrinterDevice.h"
#include "platform/print/RvSystem.h"
#include "platform/printcatalog/PrintDriver.h"
#include "platform/printcatalog/PrinterCatalog.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lists.h"
#include "platform/ui/StandardIcons.h"
#include "reports/DvMetaBitmap.h"

#include <QFontMetrics>
#include <algorithm>

namespace {

// The same limit bounds the up-down control, the OK and arrow clamps, and the edit's
// five-character maximum.
constexpr int kRaveMaxCopies = 99999;

// Draws into a fresh bitmap and returns its image.
QImage RavePicture(void (*draw)(TBitmap*)) {
    TBitmap bitmap;
    draw(&bitmap);
    return bitmap.Image();
}

}  // namespace

// The image lists are filled before FillPrinters, which reads the printer-type icons. The events
// are attached only after filling, so the initial item choice does not run cbxPrintersClick.
TRavePrinterSetupDialog::TRavePrinterSetupDialog(TRvSystem& system) : system_(system) {
    ui::DescribeForm(
        *this, {"RavePrinterSetupDialog", "Print", bsDialog, poScreenCenter, 484, 296},
        {
            // name                     class           parent          left top width height caption  properties
            {FORM_MEMBER(grpPrinter), "TGroupBox", "", 8, 6, 468, 100, "Printer"},
            {FORM_MEMBER(lblPrinterName), "TLabel", "grpPrinter", 12, 27, 60, 17, "&Name:"},
            {FORM_MEMBER(cbxPrinters), "TComboBox", "grpPrinter", 76, 23, 282, 24},
            {FORM_MEMBER(lblNoPrintersInstalled), "TLabel", "grpPrinter", 76, 27, 282, 17, "", "Visible=False"},
            {FORM_MEMBER(btnPrinterProperties), "TButton", "grpPrinter", 366, 22, 90, 25, "&Properties"},
            {FORM_MEMBER(lblPrinterType), "TLabel", "grpPrinter", 12, 54, 60, 17, "Type:"},
            {FORM_MEMBER(lblPrinterTypeDesc), "TLabel", "grpPrinter", 76, 54, 380, 17, ""},
            {FORM_MEMBER(lblPrinterWhere), "TLabel", "grpPrinter", 12, 76, 60, 17, "Where:"},
            {FORM_MEMBER(lblPrinterWhereDesc), "TLabel", "grpPrinter", 76, 76, 380, 17, ""},
            {FORM_MEMBER(grpPageRange), "TGroupBox", "", 8, 112, 250, 140, "Page range"},
            {FORM_MEMBER(rdbAll), "TRadioButton", "grpPageRange", 12, 22, 226, 19, "&All"},
            {FORM_MEMBER(rdbCurrentPage), "TRadioButton", "grpPageRange", 12, 44, 226, 19, "Curre&nt page"},
            {FORM_MEMBER(rdbPages), "TRadioButton", "grpPageRange", 12, 67, 70, 19, "Pa&ges:"},
            {FORM_MEMBER(edtPageRange), "TEdit", "grpPageRange", 86, 66, 152, 21},
            {FORM_MEMBER(lblPageRangeDescription), "TLabel", "grpPageRange", 12, 92, 226, 44,
             "Enter page numbers and/or page ranges separated by commas.  For example, 1,3,5-12",
             "WordWrap=True; AutoSize=False"},
            {FORM_MEMBER(grpCopies), "TGroupBox", "", 266, 112, 210, 140, "Copies"},
            {FORM_MEMBER(lblNumberOfCopies), "TLabel", "grpCopies", 12, 27, 116, 17, "Number of &copies"},
            {FORM_MEMBER(spnCopies), "TEdit", "grpCopies", 130, 23, 52, 21, "1"},
            {FORM_MEMBER(spnCopiesButtons), "TUpDown", "grpCopies", 182, 23, 16, 21},
            {FORM_MEMBER(cbxCollate), "TCheckBox", "grpCopies", 12, 60, 16, 19},
            {FORM_MEMBER(lblCollate), "TLabel", "grpCopies", 30, 61, 60, 17, "Colla&te"},
            {FORM_MEMBER(imgCollate), "TImage", "grpCopies", 96, 78, 102, 53},
            {FORM_MEMBER(lblPrintWhat), "TLabel", "", 8, 266, 44, 17, "P&rint:"},
            {FORM_MEMBER(cbxPrintWhat), "TComboBox", "", 56, 262, 170, 24},
            {FORM_MEMBER(btnOK), "TButton", "", 316, 262, 75, 25, "OK", "Default=True"},
            {FORM_MEMBER(btnCancel), "TButton", "", 401, 262, 75, 25, "Cancel", "Cancel=True; ModalResult=mrCancel"},
        });
    // Labels pass their accelerator keys to the controls beside them.
    lblPrinterName->SetFocusControl(cbxPrinters);
    rdbAll->SetChecked(true);
    lblNumberOfCopies->SetFocusControl(spnCopies);
    lblPrintWhat->SetFocusControl(cbxPrintWhat);
    spnCopiesButtons->SetMin(1);
    spnCopiesButtons->SetMax(kRaveMaxCopies);
    spnCopies->SetMaxLength(5);
    // List style allows only the entries that are listed.
    for (TComboBox* list : {cbxPrinters, cbxPrintWhat}) list->SetStyle(csDropDownList);

    // Index 0 is the collated picture and index 1 the uncollated one, as CollationImages and
    // cbxCollateClick expect.
    collationImages_.Add(RavePicture(&TDvMetaBitmap::DrawIntoBitmap<TCollatedBitmap>));
    collationImages_.Add(RavePicture(&TDvMetaBitmap::DrawIntoBitmap<TNonCollatedBitmap>));
    // Index 0 is the local printer icon and index 1 the network one.
    printerTypeImages_.Add(ui::StandardIcon(QStyle::SP_ComputerIcon).pixmap(16, 16).toImage());
    printerTypeImages_.Add(ui::StandardIcon(QStyle::SP_DriveNetIcon).pixmap(16, 16).toImage());
    FillPrinters();
    for (const char* what : {"All pages in range", "Odd pages", "Even pages"})
        cbxPrintWhat->Items().Add(QString::fromLatin1(what));
    cbxPrintWhat->SetItemIndex(0);

    OnShow = [this](QObject*) { FormShow(); };
    cbxPrinters->OnChange = [this](QObject*) { cbxPrintersClick(); };
    cbxCollate->OnClick = [this](QObject*) { cbxCollateClick(); };
    // Clicking the caption toggles the checkbox beside it.
    lblCollate->OnClick = [this](QObject*) { cbxCollate->SetChecked(!cbxCollate->Checked()); };
    spnCopiesButtons->OnClick = [this](QObject*, TUDBtnType button) { StepCopies(button); };
    btnPrinterProperties->OnClick = [this](QObject*) { btnPrinterPropertiesClick(); };
    btnOK->OnClick = [this](QObject*) { btnOKClick(); };
    LayOut();
    // From here on, changing the printer also refreshes the type, location, copies and collation.
    creating_ = false;
    Loaded();
}

// The rows follow the texts in the dialog's font: the edits move right of their captions and the range frames
// grow with the wrapped description, taking the rows below with them.
void TRavePrinterSetupDialog::LayOut() {
    // Ampersand accelerator marks are not drawn, so they are removed before measuring.
    const auto textWidth = [](const TControl& control, const QString& text) {
        return QFontMetrics(control.Widget().font()).horizontalAdvance(QString(text).remove(QLatin1Char('&')));
    };
    const int innerRight = grpPageRange->Width() - 12;
    // The radio button is at least its text width plus 30 pixels, to leave room for the button
    // mark.
    rdbPages->SetWidth(std::max(rdbPages->Width(), textWidth(*rdbPages, rdbPages->Caption()) + 30));
    edtPageRange->SetLeft(rdbPages->Left() + rdbPages->Width() + 4);
    edtPageRange->SetWidth(innerRight - edtPageRange->Left());
    lblNumberOfCopies->SetWidth(textWidth(*lblNumberOfCopies, lblNumberOfCopies->Caption()) + 4);
    // The copies edit never starts left of the label's end plus 4 pixels. It narrows so the
    // up-down control still ends 10 pixels inside the frame.
    spnCopies->SetLeft(std::max(spnCopies->Left(), lblNumberOfCopies->Left() + lblNumberOfCopies->Width() + 4));
    spnCopies->SetWidth(
        std::min(spnCopies->Width(), grpCopies->Width() - 10 - spnCopiesButtons->Width() - spnCopies->Left()));
    spnCopiesButtons->SetLeft(spnCopies->Left() + spnCopies->Width());
    lblCollate->SetWidth(textWidth(*lblCollate, lblCollate->Caption()) + 4);

    // A height of 10000 leaves the wrap unbounded, so the rectangle measures the full wrapped
    // description.
    const QRect wrapped = QFontMetrics(lblPageRangeDescription->Widget().font())
                              .boundingRect(QRect(0, 0, lblPageRangeDescription->Width(), 10000), Qt::TextWordWrap,
                                            lblPageRangeDescription->Caption());
    lblPageRangeDescription->SetHeight(std::max(lblPageRangeDescription->Height(), wrapped.height()));
    // The frame must reach at least 6 pixels below the description.
    const int frameHeight =
        std::max(grpPageRange->Height(), lblPageRangeDescription->Top() + lblPageRangeDescription->Height() + 6);
    const int change = frameHeight - grpPageRange->Height();
    // The layout only grows. When the designed heights already fit, nothing below moves.
    if (change <= 0) return;
    grpPageRange->SetHeight(frameHeight);
    // Both frames take the same height so they stay level. The bottom row and the form then grow
    // by the same change.
    grpCopies->SetHeight(frameHeight);
    for (TControl* below : std::initializer_list<TControl*>{lblPrintWhat, cbxPrintWhat, btnOK, btnCancel})
        below->SetTop(below->Top() + change);
    SetClientHeight(ClientHeight() + change);
}

TRavePrinterSetupDialog::~TRavePrinterSetupDialog() = default;

// The printers sorted; the engine's printer chosen, or the first when it is not among them.
void TRavePrinterSetupDialog::FillPrinters() {
    prn::RvPrinterDevice& device = prn::CurrentRvPrinter();
    QStringList names = device.Printers();
    // With no printers, the combo and Properties button are hidden and a notice takes their place.
    // The list stays empty, which btnOKClick checks.
    if (names.isEmpty()) {
        cbxPrinters->SetVisible(false);
        btnPrinterProperties->SetVisible(false);
        lblNoPrintersInstalled->SetCaption(QStringLiteral("No Printers Installed"));
        lblNoPrintersInstalled->SetVisible(true);
        return;
    }
    // Sorted without case, so "hp" and "HP" printers sit together.
    names.sort(Qt::CaseInsensitive);
    const QList<prn::PrinterEntry> entries = prn::CurrentPrinterCatalog().Printers();
    for (const QString& name : names) {
        const auto entry = std::find_if(entries.begin(), entries.end(),
                                        [&name](const prn::PrinterEntry& e) { return e.name == name; });
        cbxPrinters->Items().Add(name);
        // A printer the catalog does not list is shown with the local icon.
        const bool local = entry == entries.end() || entry->local;
        cbxPrinters->setItemIcon(cbxPrinters->count() - 1, QPixmap::fromImage(printerTypeImages_.Image(local ? 0 : 1)));
    }
    const int index = int(names.indexOf(device.DeviceName()));
    // If the engine's printer is not listed, the engine switches to the first name, and index 0 is
    // shown to match.
    if (index < 0) device.SelectPrinter(names.first());
    cbxPrinters->SetItemIndex(std::max(index, 0));
}

void TRavePrinterSetupDialog::FormShow() {
    const int index = int(cbxPrinters->Items().IndexOf(prn::CurrentRvPrinter().DeviceName()));
    if (index >= 0) {
        // The flag stops cbxPrintersClick from refreshing here, since RefreshPrinterInfo runs just
        // below in any case.
        creating_ = true;
        cbxPrinters->SetItemIndex(index);
        creating_ = false;
    }
    RefreshPrinterInfo();
    cbxCollateClick();
    // Setting the modal result cancels the dialog as soon as it is shown.
    if (!prn::ProceedDespiteOutage()) SetModalResult(mrCancel);
}

void TRavePrinterSetupDialog::RefreshPrinterInfo() {
    prn::RvPrinterDevice& device = prn::CurrentRvPrinter();
    // With no printers, the type and location captions are cleared.
    if (!device.Printers().isEmpty()) {
        lblPrinterTypeDesc->SetCaption(device.DeviceName());
        lblPrinterWhereDesc->SetCaption(device.Port());
    } else {
        lblPrinterTypeDesc->SetCaption(QString());
        lblPrinterWhereDesc->SetCaption(QString());
    }
    cbxCollate->SetChecked(device.Collate);
    // The spin edit's range: a device left at 0 copies shows, and prints, one.
    const int copies = std::clamp(device.Copies, 1, kRaveMaxCopies);
    spnCopies->SetText(QString::number(copies));
    spnCopiesButtons->SetPosition(copies);
}

void TRavePrinterSetupDialog::cbxPrintersClick() {
    if (cbxPrinters->ItemIndex() < 0) return;
    // The engine switches printer as soon as the choice changes, before OK.
    prn::CurrentRvPrinter().SelectPrinter(cbxPrinters->Items().Strings(cbxPrinters->ItemIndex()));
    if (!creating_) RefreshPrinterInfo();
}

void TRavePrinterSetupDialog::cbxCollateClick() {
    TBitmap picture;
    // The picture follows the checkbox: collated at index 0, uncollated at index 1.
    picture.SetImage(collationImages_.Image(cbxCollate->Checked() ? 0 : 1));
    imgCollate->Picture().SetGraphic(&picture);
}

void TRavePrinterSetupDialog::StepCopies(TUDBtnType button) {
    bool ok = false;
    const int copies = spnCopies->Text().trimmed().toInt(&ok);
    // Text that does not parse counts as 1, so "abc" stepped up gives 2. "1" stepped down gives 0,
    // which is clamped back to 1. Only the edit's text changes here.
    const int next = (ok ? copies : 1) + (button == btNext ? 1 : -1);
    spnCopies->SetText(QString::number(std::clamp(next, 1, kRaveMaxCopies)));
}

// What the user chooses in the driver's dialog is kept for the printer and applies to this run.
void TRavePrinterSetupDialog::btnPrinterPropertiesClick() {
    if (cbxPrinters->ItemIndex() < 0) return;
    const QString name = cbxPrinters->Items().Strings(cbxPrinters->ItemIndex());
    prn::RvPrinterDevice& device = prn::CurrentRvPrinter();
    const bool reachable = prn::CurrentPrinterCatalog().Capabilities(name).has_value();
    // The driver's settings are offered only when the catalog reports capabilities for the name
    // and the engine's device is that same printer.
    std::optional<prn::DeviceMode> mode = reachable && device.DeviceName() == name ? device.Mode() : std::nullopt;
    if (!mode) {
        MessageDlg(QStringLiteral("Could not open printer ") + name, mtError, {mbOK});
        return;
    }
    // Settings are applied only when the driver's dialog reports acceptance.
    if (prn::CurrentPrintDriver().ShowPropertiesDialog(*mode)) device.SetMode(*mode);
}

void TRavePrinterSetupDialog::btnOKClick() {
    // Each failed check leaves the dialog open, since no modal result is set.
    if (cbxPrinters->Items().Count() == 0) {
        MessageDlg(QStringLiteral("There are no printers on this system"), mtWarning, {mbOK});
        return;
    }
    if (rdbPages->Checked() && edtPageRange->Text().trimmed().isEmpty()) {
        MessageDlg(QStringLiteral("No pages were specified."), mtWarning, {mbOK});
        return;
    }
    if (spnCopies->Text().trimmed().isEmpty()) {
        MessageDlg(QStringLiteral("No copies were specified."), mtWarning, {mbOK});
        return;
    }
    // The range follows the button chosen; the print choice then keeps all, odd or even pages of it. The dialog
    // runs before the pages exist, so the current page is the first.
    if (rdbAll->Checked()) system_.SystemPrinter.Selection.clear();
    else if (rdbCurrentPage->Checked()) system_.SystemPrinter.Selection = QStringLiteral("1");
    else system_.SystemPrinter.Selection = edtPageRange->Text().trimmed();
    // The combo's position is cast straight to PagesToPrint, so its item order must match that
    // type's values. No selection counts as the first item.
    system_.SystemPrinter.PrintWhat = prn::PagesToPrint(std::max(0, cbxPrintWhat->ItemIndex()));
    bool ok = false;
    const int copies = spnCopies->Text().trimmed().toInt(&ok);
    // Copies that do not parse leave the previous count in place. "0" is stored as 1.
    if (ok) system_.SystemPrinter.Copies = std::clamp(copies, 1, kRaveMaxCopies);
    system_.SystemPrinter.Collate = cbxCollate->Checked();
    SetModalResult(mrOk);
}
