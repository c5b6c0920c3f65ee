// TRavePrinterSetupDialog: the "Print" dialog shown before the print engine prints: the printer, the pages,
// copies and collation.
#pragma once

#include "platform/ui/Form.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/UpDown.h"

class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TImage;
class TLabel;
class TRadioButton;
class TRvSystem;

// The dialog writes its results only into the given system's printer settings, and only when OK
// passes its checks.
class TRavePrinterSetupDialog : public TForm {
public:
    // The system is kept by reference and must outlive the dialog.
    explicit TRavePrinterSetupDialog(TRvSystem& system);
    ~TRavePrinterSetupDialog() override;

    TGroupBox* grpPrinter;
    TLabel* lblPrinterName;
    TComboBox* cbxPrinters;
    TButton* btnPrinterProperties;
    TLabel* lblPrinterType;
    TLabel* lblPrinterTypeDesc;
    TLabel* lblPrinterWhere;
    TLabel* lblPrinterWhereDesc;
    TLabel* lblNoPrintersInstalled;
    TGroupBox* grpPageRange;
    TRadioButton* rdbAll;
    TRadioButton* rdbCurrentPage;
    TRadioButton* rdbPages;
    TEdit* edtPageRange;
    TLabel* lblPageRangeDescription;
    TGroupBox* grpCopies;
    TLabel* lblNumberOfCopies;
    TEdit* spnCopies;
    TUpDown* spnCopiesButtons;
    TCheckBox* cbxCollate;
    TLabel* lblCollate;
    TImage* imgCollate;
    TLabel* lblPrintWhat;
    TComboBox* cbxPrintWhat;
    TButton* btnOK;
    TButton* btnCancel;

    // 0 collated, 1 uncollated.
    const TImageList& CollationImages() const { return collationImages_; }

    // These handlers are wired in the constructor and can also be called directly.
    void FormShow();
    void cbxPrintersClick();
    void cbxCollateClick();
    void btnPrinterPropertiesClick();
    void btnOKClick();

private:
    void LayOut();
    void FillPrinters();
    void RefreshPrinterInfo();
    void StepCopies(TUDBtnType button);

    TRvSystem& system_;
    // The sizes match the collation image control (102 by 53) and the 16-pixel printer icons.
    TImageList collationImages_{102, 53};
    TImageList printerTypeImages_{16, 16};
    // The flag is true through construction and while FormShow resyncs the printer list. While it
    // is set, cbxPrintersClick selects the printer without refreshing the details.
    bool creating_ = true;
};
