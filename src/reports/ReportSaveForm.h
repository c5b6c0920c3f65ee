// TReportSaveForm: the "Save Report" dialog, which names a report setup and chooses how it picks its dates.
#pragma once

#include "platform/ui/Form.h"
#include "reports/ReportSetup.h"

class TButton;
class TComboBox;
class TData;
class TGroupBox;
class TLabel;
class TMemo;
class TEdit;
class TRadioButton;
class TwwDBComboBox;
class TwwDBDateTimePicker;

// The longest report name the Reports table keeps.
inline constexpr int kReportNameLength = 32;

class TReportSaveForm : public TForm {
public:
    // The name list comes from the open database's saved reports; times read in the user's format.
    explicit TReportSaveForm(TData& data, QWidget* owner = nullptr);

    // The name trimmed.
    QString ReportName() const;

    TLabel* ReportNameLabel;
    TComboBox* ReportNameComboBox;
    TGroupBox* DatesGroupBox;
    TRadioButton* TodayRadioButton;
    TRadioButton* TomorrowRadioButton;
    TRadioButton* NextDowRadioButton;
    TwwDBComboBox* StartingComboBox;
    TLabel* ForLabel;
    TEdit* StartingForValueEdit;
    TwwDBComboBox* StartingForUnitComboBox;
    TRadioButton* StartOnEndOnRadioButton;
    TwwDBDateTimePicker* StartOnDatePicker;
    TLabel* EndOnLabel;
    TwwDBDateTimePicker* EndOnDatePicker;
    TGroupBox* DetailsGroupBox;
    TMemo* ReportDetailsMemo;
    TButton* OkButton;
    TButton* CancelButton;

    // The setup being saved; on OK it holds the chosen date settings.
    TReportSetup ReportSetup;
    // The name shown when the dialog opens; empty for a new report.
    QString InitialName;

private:
    void FormShow();
    void OkButtonClick();
    // Takes the controls' values into the setup; false, with the reason shown, at the first that is wrong.
    bool StoreSettings();
    QString DetailsText() const;

    TData& data_;
};
