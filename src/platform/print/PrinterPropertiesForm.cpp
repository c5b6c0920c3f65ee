// The printer's properties window: filled from the device mode and the printer's papers, read back on OK.
#include "platform/print/PrinterPropertiesForm.h"

#include "platform/print/PaperList.h"

#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lists.h"

namespace prn {

// The form keeps its own copies of the mode and capabilities, so Mode still reads the same paper
// codes the list was filled from after the caller's values change.
TPrinterPropertiesForm::TPrinterPropertiesForm(QWidget* owner, const DeviceMode& mode,
                                               const DriverCapabilities& capabilities)
    : TForm(owner), mode_(mode), capabilities_(capabilities) {
    ui::DescribeForm(
        *this, {"PrinterPropertiesForm", "Properties", bsDialog, poScreenCenter, 360, 196},
        {
            // name              class          parent             left top width height caption
            {FORM_MEMBER(PaperGroup), "TGroupBox", "", 8, 8, 344, 56, "Paper"},
            {FORM_MEMBER(SizeLabel), "TLabel", "PaperGroup", 10, 26, 60, 17, "Si&ze:"},
            {FORM_MEMBER(PaperComboBox), "TComboBox", "PaperGroup", 76, 22, 256, 21},
            {FORM_MEMBER(OrientationGroup), "TGroupBox", "", 8, 72, 344, 80, "Orientation"},
            {FORM_MEMBER(PortraitRadioButton), "TRadioButton", "OrientationGroup", 10, 24, 200, 21, "P&ortrait"},
            {FORM_MEMBER(LandscapeRadioButton), "TRadioButton", "OrientationGroup", 10, 50, 200, 21, "L&andscape"},
            {FORM_MEMBER(OkButton), "TButton", "", 190, 162, 78, 27, "OK", "Default=True; ModalResult=mrOk"},
            {FORM_MEMBER(CancelButton), "TButton", "", 274, 162, 78, 27, "Cancel", "Cancel=True; ModalResult=mrCancel"},
        });
    SetCaption(mode.PrinterName + QStringLiteral(" Properties"));
    PaperComboBox->SetStyle(csDropDownList);
    SizeLabel->SetFocusControl(PaperComboBox);
    // Item i is filled from paperCodes[i] in order, which is why Mode can index the codes by the
    // item index. A paper size the printer does not list leaves no item selected.
    FillPaperList(*PaperComboBox, capabilities_, mode_.dmPaperSize);
    (mode_.dmOrientation == DMORIENT_LANDSCAPE ? LandscapeRadioButton : PortraitRadioButton)->SetChecked(true);
    Loaded();
}

// The result starts from the kept mode, so fields the form does not show, such as the source,
// copies and duplex, pass through unchanged.
DeviceMode TPrinterPropertiesForm::Mode() const {
    DeviceMode mode = mode_;
    mode.dmFields |= DM_ORIENTATION;
    mode.dmOrientation = LandscapeRadioButton->Checked() ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    const int index = PaperComboBox->ItemIndex();
    // With no item selected, the paper fields keep their old code, size and flags.
    if (index < 0 || index >= PaperComboBox->Items().Count()) return mode;
    // The code names the paper now; its size is the printer's for that code.
    mode.dmFields |= DM_PAPERSIZE;
    // Clearing these flags stops an earlier custom width and length from overriding the code, even
    // though the values may still be filled in below.
    mode.dmFields &= ~(DM_PAPERLENGTH | DM_PAPERWIDTH);
    mode.dmPaperSize = capabilities_.paperCodes[index];
    // The size list can be shorter than the item list: with three items and two sizes, picking
    // item 2 keeps the old width and length values.
    if (index < capabilities_.paperSizes.size()) {
        mode.dmPaperWidth = capabilities_.paperSizes[index].width();
        mode.dmPaperLength = capabilities_.paperSizes[index].height();
    }
    return mode;
}

}  // namespace prn
