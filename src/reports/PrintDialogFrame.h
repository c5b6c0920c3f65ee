// TPrintDialogFrame: the printer, page range and copies of an engine printer, as a frame that dialogs embed.
#pragma once

#include "platform/ui/Form.h"
#include "platform/ui/ImageList.h"
#include "reportengine/core/EngineComponent.h"

class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TImage;
class TLabel;
class TRadioButton;
class TppPageRequest;
class TppPrinter;
class TppUpDown;

class TPrintDialogFrame : public TForm {
public:
    explicit TPrintDialogFrame(QWidget* owner);
    ~TPrintDialogFrame() override;

    TGroupBox* PrinterGroupBox;
    TLabel* PrinterNameLabel;
    TComboBox* PrinterNameComboBox;
    TButton* PrinterPropertiesButton;
    TLabel* PrinterTypeLabel;
    TLabel* PrinterTypeDescLabel;
    TLabel* PrinterWhereLabel;
    TLabel* PrinterWhereDescLabel;
    TLabel* lblNoPrintersInstalled;
    TGroupBox* PageRangeGroupBox;
    TRadioButton* rdbAll;
    TRadioButton* rdbCurrentPage;
    TRadioButton* rdbPages;
    TEdit* edtPageRange;
    TLabel* PageRangeDescriptionLabel;
    TGroupBox* CopiesGroupBox;
    TLabel* CopiesLabel;
    TEdit* CopiesEdit;
    TppUpDown* CopiesUpDown;
    TCheckBox* CollateCheckBox;
    TLabel* CollateLabel;
    TImage* imgCollate;

    // The printer the frame edits; not owned.
    TppPrinter* Printer = nullptr;
    // The pages to print: all when made, what OK read afterwards.
    TppPageRequest& PageRequest() { return *pageRequest_; }
    // 0 collated, 1 uncollated.
    const TImageList& CollationImages() const { return collationImages_; }

    // Fills the frame from its printer; nothing happens without one.
    void Update();
    // Reads copies and page range back: the copies into the printer's setup, the pages into the page request.
    // A page text that names no page keeps everything as it was, with its warning, and answers false.
    bool StoreChoices();

    void PrinterNameComboBoxChange();
    void CollateCheckBoxClick();
    void PrinterPropertiesButtonClick();

private:
    void RefreshPrinterTexts();

    TImageList collationImages_{102, 53};
    reportengine::EnginePtr<TppPageRequest> pageRequest_;
    bool updating_ = false;
};
