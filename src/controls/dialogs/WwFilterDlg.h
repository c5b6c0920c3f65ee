// TwwFilterDlg, the filter dialog's window: the user picks fields and gives each a value or a range; and
// TwwFilterDialogView, the small window that lists the criteria.
#pragma once

#include "controls/dialogs/WwFilterDialog.h"
#include "platform/ui/Form.h"

#include <QHash>

class TButton;
class TCheckBox;
class TGroupBox;
class TLabel;
class TListBox;
class TPageControl;
class TPanel;
class TRadioButton;
class TStringGrid;
class TTabSheet;
class TwwDBComboBox;
class TwwDBDateTimePicker;
class TwwDBEdit;
class TEdit;

class TwwFilterDlg : public TForm {
public:
    TwwFilterDlg(QWidget* owner, TwwFilterDialog& component);
    ~TwwFilterDlg() override;

    TPanel* FieldListPanel;
    TPanel* FieldsLabelPanel;
    TLabel* FieldsLbl;
    TPageControl* FieldTabSet;
    TTabSheet* AllTab;
    TTabSheet* SearchedTab;
    TListBox* FieldsListBox;
    TPanel* FieldOrderPanel;
    TGroupBox* FieldOrder;
    TRadioButton* AlphabeticBtn;
    TRadioButton* LogicalBtn;
    TPanel* FieldCriteriaPanel;
    TPanel* CriteriaLabelPanel;
    TLabel* FieldCriteria;
    TPageControl* SelectNotebook;
    TTabSheet* TabSheet1;
    TTabSheet* TabSheet2;
    TLabel* FieldValueLbl;
    TwwDBEdit* FilterValueEdit;
    TwwDBComboBox* FilterValueCombo;
    TButton* FilterValueClearButton;
    TGroupBox* MatchTypeGroup;
    TRadioButton* MatchExactBtn;
    TRadioButton* MatchStartBtn;
    TRadioButton* MatchAnyBtn;
    TPanel* Panel1;
    TCheckBox* CaseSensitive;
    TCheckBox* Nonmatching;
    TLabel* StartingRangeLbl;
    TLabel* EndingRangeLbl;
    TwwDBEdit* MinValueEdit;
    TwwDBEdit* MaxValueEdit;
    TwwDBDateTimePicker* MinDateEdit;
    TwwDBDateTimePicker* MaxDateEdit;
    TButton* MinValueClearButton;
    TButton* MaxValueClearButton;
    TPanel* ButtonPanel;
    TButton* ViewButton;
    TButton* ClearSearchButton;
    TPanel* OKCancelPanel;
    TButton* OKButton;
    TButton* CancelButton;

    // The list of all fields, or only of those with a criterion.
    void FillFieldsList(bool searchedOnly);
    // Stores the entry being edited and loads the selected field; false (focus on the editor) when the
    // entry is not valid for its field.
    bool CommitAndLoadField(bool loadDefaults);
    // The working criteria and whether the window changed them.
    const std::vector<TwwFieldInfo>& Criteria() const { return criteria_; }
    bool Changed() const { return changed_; }
    // The list entry of the field being edited; empty for none.
    const QString& CurrentField() const { return current_; }
    // Selects the list entry and loads it as a click does.
    void SelectField(const QString& entry);

    void FormShow();
    void FormActivate();
    bool FormCloseQuery();
    void FormKeyDown(Word& key, TShiftState shift);
    void FieldsListBoxClick();
    void FieldOrderClick();
    bool FieldTabSetChanging(int newTab);
    void ViewButtonClick();
    void ClearSearchButtonClick();
    void MatchTypeGroupClick();
    void FilterValueComboChange();
    void MinValueEditChange();
    void MaxValueEditChange();

private:
    const TwwDBFieldInfo* InfoOf(const QString& entry) const;
    TwwFieldInfo* CriterionOf(const QString& entry);
    TFieldType TypeOf(const QString& entry) const;
    bool IsCheckedField(const QString& entry) const;
    TControl* ValueEditor() const;
    QString ValueText() const;
    QString MinText() const;
    QString MaxText() const;
    void StoreCriterion();
    void LoadField(const QString& entry, bool loadDefaults);
    void ChoosePage();
    void SetMatchType(TwwFilterMatchType type);
    TwwFilterMatchType MatchType() const;
    void UpdateButtons();
    void FocusEditor();
    void SelectEntry(const QString& entry);

    TwwFilterDialog& component_;
    std::vector<TwwFieldInfo> criteria_;
    // List entry -> index in the component's field descriptions.
    QHash<QString, int> entries_;
    QString current_;
    bool datePickers_ = false;
    bool activated_ = false;
    bool changed_ = false;
    bool filling_ = false;
};

// The summary window of the criteria.
class TwwFilterDialogView : public TForm {
public:
    explicit TwwFilterDialogView(QWidget* owner);
    TStringGrid* StringGrid1;
    TButton* CancelBtn;
    TButton* OKBtn;
};

// Shows the criteria in the summary window, modally.
void ShowFilterSummary(TwwFilterDialog& component, const std::vector<TwwFieldInfo>& criteria);
// The summary's rows after the heading: shown name, search type, value.
std::vector<QStringList> FilterSummaryRows(const TwwFilterDialog& component, const std::vector<TwwFieldInfo>& criteria);
