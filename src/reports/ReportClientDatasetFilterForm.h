// TReportClientDatasetFilterForm: the "Client Filter" dialog, in which the user picks, among the clients who have
// bookings of the chosen resources in the report window, those the client use report lists.
#pragma once

#include "platform/db/ADODataSet.h"
#include "platform/rtl/DateUtils.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListMoves.h"

#include <memory>

class TADOConnection;
class TButton;
class TLabel;
class TListBox;
class TResourceList;

class TReportClientDatasetFilterForm : public TForm {
public:
    // Reads through the data module's connection.
    explicit TReportClientDatasetFilterForm(TADOConnection& connection, QWidget* owner = nullptr);

    // Set before showing: at least one resource (the caller keeps the list) and the window's date-times.
    void SetResources(const TResourceList* resources) { resources_ = resources; }
    void SetStartDateTime(TDateTime value) { start_ = value; }
    void SetEndDateTime(TDateTime value) { end_ = value; }
    // The statement the dialog lists its clients with, in Jet SQL.
    QString ClientsSql() const;

    TLabel* SrcLabel;
    TListBox* AvailableList;
    TLabel* DstLabel;
    TListBox* SelectedList;
    TButton* IncludeBtn;
    TButton* IncAllBtn;
    TButton* ExcludeBtn;
    TButton* ExAllBtn;
    TButton* OkButton;
    TButton* CancelButton;
    TADOQuery Query;

private:
    // Lists the clients; a query error reaches the program's message and leaves the list empty.
    void FormShow();

    const TResourceList* resources_ = nullptr;
    TDateTime start_ = 0;
    TDateTime end_ = 0;
    std::unique_ptr<ui::ListMoves> moves_;
};
