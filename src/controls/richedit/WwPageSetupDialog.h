// The rich edit's page setup: printer, paper, orientation and margins, in the edit's unit, for its printing.
#pragma once

#include "platform/printcatalog/DeviceMode.h"
#include "platform/rtl/Component.h"
#include "platform/ui/Form.h"

class TButton;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TRadioButton;
class TwwCustomRichEdit;

// The window ("Page Setup"). Margins show in thousandths of an inch divided by 1,000 (inches) or in hundredths
// of a millimetre divided by 100 (millimetres, for an edit in centimetres); the paper can be chosen only when
// the edit lays its text out at the printer's width.
class TwwPageSetupForm : public TForm {
public:
    TwwPageSetupForm(QWidget* owner, TwwCustomRichEdit& edit, const prn::DeviceMode& mode);

    TGroupBox* PaperGroup;
    TLabel* SizeLabel;
    TComboBox* PaperComboBox;
    TGroupBox* OrientationGroup;
    TRadioButton* PortraitRadioButton;
    TRadioButton* LandscapeRadioButton;
    TGroupBox* MarginsGroup;
    TLabel* LeftLabel;
    TEdit* LeftEdit;
    TLabel* RightLabel;
    TEdit* RightEdit;
    TLabel* TopLabel;
    TEdit* TopEdit;
    TLabel* BottomLabel;
    TEdit* BottomEdit;
    TLabel* PrinterLabel;
    TComboBox* PrinterComboBox;
    TButton* OkButton;
    TButton* CancelButton;

    // The settings as chosen: printer, orientation and paper.
    prn::DeviceMode Mode() const;
    // The margins in the dialog's integer units (thousandths of an inch or hundredths of a millimetre): left, top,
    // right, bottom. False, with the focus on the first edit that holds no number of 0 or more, after a message.
    bool ReadMargins(int margins[4]);

private:
    void FillPapers();

    TwwCustomRichEdit& edit_;
    prn::DeviceMode mode_;
    QList<int> paperCodes_;
};

class TwwPageSetupDialog : public TComponent {
public:
    TwwPageSetupDialog(QObject* owner, TwwCustomRichEdit& edit);

    TwwCustomRichEdit& Edit() const { return edit_; }
    // Shows the window for the edit's printer; true when confirmed: the edit's margins, printer settings and
    // paper code are then the chosen ones. Without any printer it says so and answers false.
    bool Execute();

private:
    TwwCustomRichEdit& edit_;
};
