// The printer's properties window of the print driver: the paper and orientation of a device mode, offered from
// what the printer catalogue knows of the printer, so that it opens at once whether or not the print system answers.
#pragma once

#include "platform/printcatalog/DeviceMode.h"
#include "platform/printcatalog/PrinterCatalog.h"
#include "platform/ui/Form.h"

class TButton;
class TComboBox;
class TGroupBox;
class TLabel;
class TRadioButton;

namespace prn {

class TPrinterPropertiesForm : public TForm {
public:
    TPrinterPropertiesForm(QWidget* owner, const DeviceMode& mode, const DriverCapabilities& capabilities);

    TGroupBox* PaperGroup;
    TLabel* SizeLabel;
    TComboBox* PaperComboBox;
    TGroupBox* OrientationGroup;
    TRadioButton* PortraitRadioButton;
    TRadioButton* LandscapeRadioButton;
    TButton* OkButton;
    TButton* CancelButton;

    // The mode as chosen: its orientation, and the paper picked (by its code and size); a paper the printer does not
    // list stays as it was unless another is picked.
    DeviceMode Mode() const;

private:
    DeviceMode mode_;
    DriverCapabilities capabilities_;
};

}  // namespace prn
