// TReportManageForm: the "Manage Reports" dialog, which renames, re-dates and deletes saved reports.
#pragma once

#include "platform/db/ADODataSet.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Form.h"

class TButton;
class TData;
class TwwDBGrid;

class TReportManageForm : public TForm {
public:
    // Works on the data module's connection.
    explicit TReportManageForm(TData& data, QWidget* owner = nullptr);

    TADOQuery ReportsQuery;
    TDataSource ReportsDataSource;
    TwwDBGrid* ReportsDBGrid;
    TButton* EditButton;
    TButton* DeleteButton;
    TButton* CloseButton;

    void EditButtonClick();
    void DeleteButtonClick();

private:
    TData& data_;
};
