// TppPrintDialog: the printer, the pages, copies and collation, printing to a file and in the background,
// chosen before a report prints. Its window is TppPrintDialogWindow.
#pragma once

#include "platform/ui/ImageList.h"
#include "reportengine/core/EngineComponent.h"
#include "reportengine/dialogs/ppFormWindow.h"

// Forward declarations are enough here because the header holds only pointers to these types.
class TButton;
class TCheckBox;
class TComboBox;
class TGroupBox;
class TImage;
class TLabel;
class TPanel;
class TRadioButton;
class TSaveDialog;
class TppBackgroundPrintSettings;

class TppPrintDialogWindow : public TppForm {
public:
    // Keeps a reference to the dialog, so the dialog must outlive its window.
    explicit TppPrintDialogWindow(TppCustomPrintDialog& dialog);

    TppCustomPrintDialog& Dialog() const { return dialog_; }

    // Each control pointer is set by the form description in the constructor.
    TPanel* pnlPrint;
    TGroupBox* bvlPrinter;
    TLabel* lblPrinterName;
    TComboBox* cbxPrinters;
    TButton* btnPrinterProperties;
    TLabel* lblPrinterType;
    TLabel* lblPrinterTypeDesc;
    TLabel* lblPrinterWhere;
    TLabel* lblPrinterWhereDesc;
    TLabel* lblNoPrintersInstalled;
    TGroupBox* bvlPageRange;
    TRadioButton* rdbAll;
    TRadioButton* rdbCurrentPage;
    TRadioButton* rdbPages;
    TEdit* edtPageRange;
    TLabel* lblPageRangeDescription;
    TGroupBox* bvlCopies;
    TLabel* lblNumberOfCopies;
    TEdit* edtCopies;
    TCheckBox* cbxCollate;
    TLabel* lblCollate;
    TImage* imgCollate;
    TCheckBox* cbxBackgroundPrinting;
    TLabel* lblPrintWhat;
    TComboBox* cbxPrintWhat;
    TPanel* pnlPrintToFile;
    TGroupBox* bvlPrintToFile;
    TCheckBox* cbxPrintToFile;
    TLabel* lblPrintToFile;
    TLabel* lblPrintToFileType;
    TComboBox* cbxPrintToFileTypes;
    TLabel* lblPrintToFileWhere;
    TEdit* edtPrintToFileName;
    TButton* spbPrintToFile;
    TPanel* pnlBottom;
    TButton* btnOK;
    TButton* btnCancel;
    // Created with the window as parent; its name, extension and filter follow the selected file
    // type.
    TSaveDialog* SaveDialog1;
    TppUpDown* CopiesUpDown;

    // 0 collated, 1 uncollated.
    const TImageList& CollationImages() const { return collationImages_; }

    // The constructor wires these handlers to the controls' events.
    void btnOKClick();
    void btnPrinterPropertiesClick();
    void cbxPrintersChange();
    void cbxCollateClick();
    void edtCopiesExit();
    void CopiesStep(TUDBtnType button);
    void btnPrintToFileClick();
    void edtPrintToFileNameChange();

protected:
    void Activate() override;
    void LanguageChanged() override;

private:
    void FillPrinterBox();
    void RefreshPrinterTexts();
    void FillPageRangeAndCopies();
    void SetUpPrintToFile();
    void RefreshFileControls();
    void StoreFileName(const QString& name);
    const TppCustomPrintDialog::FileType* SelectedFileType() const;
    bool ValidatePages();
    bool ValidateFile();
    bool PrinterReachable();
    void ShowCollation();
    void LayOut();
    void PlaceFrames();

    TppCustomPrintDialog& dialog_;
    // 102 by 53 matches imgCollate, which shows one picture at a time.
    TImageList collationImages_{102, 53};
    // 0 holds the local printer icon and 1 the icon for any other printer.
    TImageList printerTypeImages_{16, 16};
    // True while controls are being filled from the dialog, so change handlers do not write back.
    bool initializing_ = false;
    // Starts true so the first layout keeps room for the file panel until Activate decides whether
    // it shows.
    bool fileShown_ = true;
    // Set on the first activation so the outage question is asked only once for this window.
    bool outageTold_ = false;
};

// Keeps its own page request (the producer's is copied into it) and its own background settings.
class TppPrintDialog : public TppWindowedForm<TppCustomPrintDialog, TppPrintDialogWindow> {
    REPORTENGINE_CLASS(TppPrintDialog)
public:
    explicit TppPrintDialog(reportengine::EngineComponent* owner);

    TppBackgroundPrintSettings& GetBackgroundPrintSettings() override;
    void SetBackgroundPrinting(bool value) override;
    void AssignBackgroundPrintSettings(TppBackgroundPrintSettings* settings) override;
    void SetPageRequest(TppPageRequest* request) override;
    // Does nothing; the window fills itself in Activate.
    void InitDialog() override {}

protected:
    ~TppPrintDialog() override;

private:
    // Receives a copy of each page request handed in from elsewhere; the background settings are
    // handed out by reference.
    reportengine::EnginePtr<TppPageRequest> ownPageRequest_;
    reportengine::EnginePtr<TppBackgroundPrintSettings> backgroundSettings_;
};
