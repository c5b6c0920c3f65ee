// The common Print dialog: a printer of the catalogue, the number of copies and their collation. It lists what the
// catalogue knows without waiting on the print system, and names an outage as it shows, with a Cancel.
#pragma once

#include "platform/rtl/Component.h"
#include "platform/ui/Form.h"

class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;

namespace prn {

// The window ("Print").
class TPrintDialogForm : public TForm {
public:
    explicit TPrintDialogForm(QWidget* owner);

    TGroupBox* PrinterGroup;
    TLabel* PrinterNameLabel;
    TComboBox* PrinterComboBox;
    TLabel* NoPrintersLabel;
    TGroupBox* CopiesGroup;
    TLabel* CopiesLabel;
    TEdit* CopiesEdit;
    TCheckBox* CollateCheckBox;
    TButton* OkButton;
    TButton* CancelButton;

    // The copies typed, from 1 to kMaxCopies.
    int Copies() const;
    static constexpr int kMaxCopies = 999;

private:
    void FormShow();
};

class TPrintDialog : public TComponent {
public:
    explicit TPrintDialog(QObject* owner) : TComponent(owner) {}
    // The printer chosen; before Execute, the one to offer first (else the catalogue's default).
    QString PrinterName() const { return printerName_; }
    void SetPrinterName(const QString& name) { printerName_ = name; }
    int Copies() const { return copies_; }
    void SetCopies(int copies) { copies_ = copies; }
    bool Collate() const { return collate_; }
    void SetCollate(bool collate) { collate_ = collate; }
    // True when the user chose to print; the choices are then those above. With no printer listed the dialog says so
    // and answers false.
    bool Execute();

private:
    QString printerName_;
    int copies_ = 1;
    bool collate_ = true;
};

}  // namespace prn
