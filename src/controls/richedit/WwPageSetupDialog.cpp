// The page setup window and its run: filled from the edit's printer and margins, read back on OK.
#include "controls/richedit/WwPageSetupDialog.h"

#include "controls/richedit/WwRichEdit.h"
#include "platform/print/PaperList.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/NumberParse.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lists.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {

// Margins travel as whole thousandths of an inch, or hundredths of a millimetre for centimetres: the edit's value
// times 1,000. The window shows them in inches or in millimetres.
double Shown(int units, bool metric) { return metric ? units / 100.0 : units / 1000.0; }
// Rounds to the nearest unit: 1.25 inches gives 1250 and 25.4 millimetres gives 2540.
int Units(double shown, bool metric) { return int(std::lround(metric ? shown * 100 : shown * 1000)); }

}  // namespace

TwwPageSetupForm::TwwPageSetupForm(QWidget* owner, TwwCustomRichEdit& edit, const prn::DeviceMode& mode)
    : TForm(owner), edit_(edit), mode_(mode) {
    ui::DescribeForm(
        *this, {"wwPageSetupForm", "Page Setup", bsDialog, poDesigned, 400, 236},
        {
            // name              class          parent             left top width height caption
            {FORM_MEMBER(PaperGroup), "TGroupBox", "", 8, 8, 384, 56, "Paper"},
            {FORM_MEMBER(SizeLabel), "TLabel", "PaperGroup", 10, 26, 60, 17, "Si&ze:"},
            {FORM_MEMBER(PaperComboBox), "TComboBox", "PaperGroup", 76, 22, 296, 21},
            {FORM_MEMBER(OrientationGroup), "TGroupBox", "", 8, 72, 124, 84, "Orientation"},
            {FORM_MEMBER(PortraitRadioButton), "TRadioButton", "OrientationGroup", 8, 24, 112, 21, "P&ortrait"},
            {FORM_MEMBER(LandscapeRadioButton), "TRadioButton", "OrientationGroup", 8, 50, 112, 21, "L&andscape"},
            {FORM_MEMBER(MarginsGroup), "TGroupBox", "", 140, 72, 252, 84, "Margins"},
            {FORM_MEMBER(LeftLabel), "TLabel", "MarginsGroup", 10, 26, 48, 17, "&Left:"},
            {FORM_MEMBER(LeftEdit), "TEdit", "MarginsGroup", 60, 22, 50, 21},
            {FORM_MEMBER(RightLabel), "TLabel", "MarginsGroup", 120, 26, 64, 17, "&Right:"},
            {FORM_MEMBER(RightEdit), "TEdit", "MarginsGroup", 190, 22, 52, 21},
            {FORM_MEMBER(TopLabel), "TLabel", "MarginsGroup", 10, 54, 48, 17, "&Top:"},
            {FORM_MEMBER(TopEdit), "TEdit", "MarginsGroup", 60, 50, 50, 21},
            {FORM_MEMBER(BottomLabel), "TLabel", "MarginsGroup", 120, 54, 64, 17, "&Bottom:"},
            {FORM_MEMBER(BottomEdit), "TEdit", "MarginsGroup", 190, 50, 52, 21},
            {FORM_MEMBER(PrinterLabel), "TLabel", "", 10, 170, 60, 17, "&Printer:"},
            {FORM_MEMBER(PrinterComboBox), "TComboBox", "", 76, 166, 316, 21},
            {FORM_MEMBER(OkButton), "TButton", "", 230, 200, 78, 27, "OK", "Default=True; ModalResult=mrOk"},
            {FORM_MEMBER(CancelButton), "TButton", "", 314, 200, 78, 27, "Cancel", "Cancel=True; ModalResult=mrCancel"},
        });
    PaperComboBox->SetStyle(csDropDownList);
    PrinterComboBox->SetStyle(csDropDownList);
    SizeLabel->SetFocusControl(PaperComboBox);
    LeftLabel->SetFocusControl(LeftEdit);
    RightLabel->SetFocusControl(RightEdit);
    TopLabel->SetFocusControl(TopEdit);
    BottomLabel->SetFocusControl(BottomEdit);
    PrinterLabel->SetFocusControl(PrinterComboBox);

    // The same metric test is made again in ReadMargins, so the window shows and reads margins in
    // one unit.
    const bool metric = edit_.MeasurementUnits == muCentimeters;
    MarginsGroup->SetCaption(metric ? QStringLiteral("Margins (millimeters)") : QStringLiteral("Margins (inches)"));
    const TwwPrintMargins& margins = edit_.PrintMargins;
    const std::pair<TEdit*, double> values[] = {
        {LeftEdit, margins.Left}, {TopEdit, margins.Top}, {RightEdit, margins.Right}, {BottomEdit, margins.Bottom}};
    // The edit's margin times 1,000 is truncated and then scaled for display. A margin of 0.75
    // shows as 0.75 inches, or as 7.5 millimetres when the edit works in centimetres.
    for (const auto& [box, value] : values) box->SetText(FloatToStr(Shown(int(std::trunc(value * 1000)), metric)));
    (mode_.dmOrientation == prn::DMORIENT_LANDSCAPE ? LandscapeRadioButton : PortraitRadioButton)->SetChecked(true);

    for (const prn::PrinterEntry& printer : prn::CurrentPrinterCatalog().Printers())
        PrinterComboBox->Items().Add(printer.name);
    // The printer of the starting mode is selected by its name in the catalog list.
    PrinterComboBox->SetItemIndex(PrinterComboBox->Items().IndexOf(mode_.PrinterName));
    PrinterComboBox->OnSelect = [this](QObject*) {
        // Another printer starts from its own settings, keeping the orientation and, where it has it, the paper.
        const QString name = PrinterComboBox->Text();
        // Picking the printer already in use keeps the current mode as it is, paper list included.
        if (name == mode_.PrinterName) return;
        // Mode() passes the orientation and paper chosen so far to the new printer's settings.
        mode_ = prn::ModeOnPrinter(Mode(), name);
        // The paper list is rebuilt for the new printer, since paperCodes_ must match that
        // printer's entries.
        FillPapers();
    };
    // Without the text laid out at the printer's width, the paper stays the printer's.
    PaperComboBox->SetEnabled(edit_.UsePrinterWidth());
    SizeLabel->SetEnabled(edit_.UsePrinterWidth());
    FillPapers();
    // On OK the margins are checked before the window may close; a bad entry keeps it open with
    // the focus on that box. The values read here are thrown away, and Execute reads them again.
    OnCloseQuery = [this](QObject*, bool& canClose) {
        int margins[4];
        if (ModalResult() == mrOk) canClose = ReadMargins(margins);
    };
    Loaded();
}

void TwwPageSetupForm::FillPapers() {
    // A printer without known capabilities gets default capabilities. paperCodes_ holds one code
    // for each combo item, in the same order, and Mode() relies on that.
    const auto capabilities = prn::CurrentPrinterCatalog().Capabilities(mode_.PrinterName);
    paperCodes_ =
        prn::FillPaperList(*PaperComboBox, capabilities.value_or(prn::DriverCapabilities{}), mode_.dmPaperSize);
}

prn::DeviceMode TwwPageSetupForm::Mode() const {
    // Starts from the current mode, so printer and other settings carry through; orientation is
    // always flagged as set.
    prn::DeviceMode mode = mode_;
    mode.dmFields |= prn::DM_ORIENTATION;
    mode.dmOrientation = LandscapeRadioButton->Checked() ? prn::DMORIENT_LANDSCAPE : prn::DMORIENT_PORTRAIT;
    const int index = PaperComboBox->ItemIndex();
    // A paper is recorded only for a valid index whose code differs from the mode's paper, so an
    // unchanged choice leaves the size fields as they were.
    if (index >= 0 && index < paperCodes_.size() && paperCodes_[index] != mode.dmPaperSize) {
        mode.dmFields |= prn::DM_PAPERSIZE;
        // The code names the paper now; its size is the printer's for that code.
        mode.dmFields &= ~(prn::DM_PAPERWIDTH | prn::DM_PAPERLENGTH);
        mode.dmPaperSize = paperCodes_[index];
    }
    return mode;
}

// Checks the boxes in left, top, right, bottom order and stops at the first bad one; slots for
// earlier boxes are already filled when it returns false.
bool TwwPageSetupForm::ReadMargins(int margins[4]) {
    const bool metric = edit_.MeasurementUnits == muCentimeters;
    TEdit* const boxes[] = {LeftEdit, TopEdit, RightEdit, BottomEdit};
    for (int i = 0; i < 4; ++i) {
        double value = 0;
        // Accepts 0 to 40 inches or 0 to 1,000 millimetres; the finiteness test catches NaN, which
        // passes the negative check.
        if (!TryStrToFloat(boxes[i]->Text().trimmed(), value) || value < 0 || !std::isfinite(value) ||
            value > (metric ? 1000.0 : 40.0)) {
            MessageDlg(QStringLiteral("'%1' is not a valid margin. Enter a number of %2 from 0.")
                           .arg(boxes[i]->Text(), metric ? QStringLiteral("millimeters") : QStringLiteral("inches")),
                       mtInformation, {mbOK});
            boxes[i]->SetFocus();
            return false;
        }
        margins[i] = Units(value, metric);
    }
    return true;
}

TwwPageSetupDialog::TwwPageSetupDialog(QObject* owner, TwwCustomRichEdit& edit) : TComponent(owner), edit_(edit) {}

bool TwwPageSetupDialog::Execute() {
    // No printer mode means nothing can be set up, so the window is not shown.
    const std::optional<prn::DeviceMode> mode = edit_.PrinterMode();
    if (!mode) {
        MessageDlg(QStringLiteral("There is no printer to set the page up for."), mtInformation, {mbOK});
        return false;
    }
    // The form is modal and lives on the stack, so it is gone when Execute returns.
    TwwPageSetupForm form(nullptr, edit_, *mode);
    // Centred across the screen, a third of the free height down.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const QSize size = form.frameGeometry().size();
        // For a 1920×1040 free area and a 410×270 frame, the window goes to (755, 256): half the
        // spare width across and a third of the spare height down.
        form.move(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 3);
    }
    if (form.ShowModal() != mrOk) return false;
    int margins[4];
    if (!form.ReadMargins(margins)) return false;
    // Dividing by 1,000 turns the dialog's units back into the edit's unit: 750 becomes 0.75
    // inches, or 0.75 cm for 7.5 millimetres.
    edit_.PrintMargins.Left = margins[0] / 1000.0;
    edit_.PrintMargins.Top = margins[1] / 1000.0;
    edit_.PrintMargins.Right = margins[2] / 1000.0;
    edit_.PrintMargins.Bottom = margins[3] / 1000.0;
    prn::DeviceMode chosen = form.Mode();
    // The paper is applied only when Mode() flagged a new paper with a positive code. The printer
    // settings are stored whether or not the paper changed.
    if ((chosen.dmFields & prn::DM_PAPERSIZE) != 0 && chosen.dmPaperSize > 0) {
        edit_.SetPrintPageSize(chosen.dmPaperSize);
        edit_.ApplyPaperSize(chosen);
    }
    edit_.SetPrinterSetup(chosen);
    return true;
}
