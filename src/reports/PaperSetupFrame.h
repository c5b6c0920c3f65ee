// TPaperSetupFrame: the paper, source, orientation and margins of a paper setup, as a frame that dialogs embed.
#pragma once

#include "platform/ui/Form.h"

class TComboBox;
class TEdit;
class TGroupBox;
class TImage;
class TLabel;
class TPaperSetup;
class TRadioButton;

// Said when OK finds a negative margin: the dialog stays open on it.
inline const QString kNegativeMarginText = QStringLiteral("Margins cannot be negative.");

class TPaperSetupFrame : public TForm {
public:
    explicit TPaperSetupFrame(QWidget* owner);

    TGroupBox* PaperGroupBox;
    TLabel* PaperNameLabel;
    TComboBox* PaperNameCombo;
    TLabel* BinNameLabel;
    TComboBox* BinNameCombo;
    TGroupBox* OrientationGroupBox;
    TRadioButton* PortraitRadioButton;
    TImage* PortraitImage;
    TRadioButton* LandscapeRadioButton;
    TImage* LandscapeImage;
    TGroupBox* MarginsGroupBox;
    TLabel* MarginTopLabel;
    TEdit* MarginTopEdit;
    TLabel* MarginBottomLabel;
    TEdit* MarginBottomEdit;
    TLabel* MarginLeftLabel;
    TEdit* MarginLeftEdit;
    TLabel* MarginRightLabel;
    TEdit* MarginRightEdit;

    // Fills the lists from the printer ("Default": the system's default) and shows the setup; the setup itself is
    // not touched.
    void ShowPaperSetup(const TPaperSetup& setup, const QString& printerName = QStringLiteral("Default"));
    // Writes the controls into the setup. A margin that is not a number raises the conversion error and leaves
    // the setup as it was; a negative one is refused with kNegativeMarginText (false, the setup as it was).
    bool StorePaperSetup(TPaperSetup& setup) const;
};
