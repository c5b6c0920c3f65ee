// TReportsForm: the report chooser ("Resource Reports"). The user picks one of the nine reports, its resources,
// dates, times and options; the chooser keeps one setup per report kind (read from the registry at the kind's
// first choice, written back when it closes), turns the dates into a report window and hands everything to the
// kind's layout. It also runs saved reports by name, shown or not.
#pragma once

#include "platform/print/RvSystem.h"
#include "platform/ui/Form.h"
#include "reports/ReportKinds.h"
#include "reports/ReportWindow.h"
#include "reports/RvPreview.h"
#include "reports/RvPrinterSetup.h"

#include <array>
#include <memory>
#include <vector>

class TADOQuery;
class TButton;
class TCheckBox;
class TComboBox;
class TData;
class TDayGrid;
class TEdit;
class TGroupBox;
class TLabel;
class TMainMenu;
class TMemo;
class TMenuItem;
class TPageControl;
class TRadioButton;
class TRBLayoutForm;
class TReportSetup;
class TResourceBookings;
class TResourceList;
class TSQLData;
class TTabSheet;
class TTavorinMonthGrid;
class TWeekGrid;
class TppPrinter;
class TwwDBComboBox;
class TwwDBDateTimePicker;

class TReportsForm : public TForm {
public:
    TReportsForm(TData& data, TSQLData& sqlData, QWidget* owner = nullptr);
    ~TReportsForm() override;

    // Loads the saved report of that name into the window; destination 1 prints it, 2 previews it, 0 only loads.
    void LoadSavedReport(const QString& name, int destination);
    // Makes the kind's setup from the newest version key's "\Reports\<code>" and keeps it under the current
    // version key's; answers whether the key it was read from existed.
    bool LoadReportSetup(TReportKind kind);
    // The report window of the controls.
    TReportWindow ComputeReportRange();
    void UpdateTimeControls();

    // What the main window hands over before showing the window.
    TDateTime CurrentDate = 0;
    TDayGrid* DayGrid = nullptr;
    TWeekGrid* WeekGrid = nullptr;
    TTavorinMonthGrid* MonthGrid = nullptr;
    // The grids' first day of the week (1 Monday, 7 Sunday), for the week and month reports run without grids.
    int FirstDayOfWeek = 7;
    int ColumnWidth = 0;
    QString LastResourceName;
    QString LastGroupName;

    TReportSetup* CurrentSetup = nullptr;
    std::vector<std::unique_ptr<TReportSetup>> Setups;
    std::unique_ptr<TResourceList> AllResources;
    TRvPreview PreviewSettings;
    TRvPrinterSetup PrinterSetupOverride;
    TRvSystem RvSystem;
    std::unique_ptr<TADOQuery> ReportsQuery;
    bool Loaded = false;

    // The chooser's own report printer: the data module's, copied in when the controls are filled and back at
    // closing.
    TppPrinter& ReportPrinter() const { return *reportPrinter_; }
    // The setup of a kind; null until the kind is first chosen.
    TReportSetup* KindSetup(TReportKind kind) const { return kindSetups_[static_cast<size_t>(kind)]; }
    // The kind whose button is checked; None when none is.
    TReportKind CheckedKind() const;
    TRadioButton* KindButton(TReportKind kind) const { return kindButtons_[static_cast<size_t>(kind)]; }

    // Buttons.
    TButton* PageSetupButton;
    TButton* PrintButton;
    TButton* PreviewButton;
    TButton* CancelButton;
    TButton* HelpButton;
    TButton* Button1;
    // Resources.
    TGroupBox* ResourcesGroupBox;
    TRadioButton* AllResourcesRadioButton;
    TRadioButton* ResourceGroupRadioButton;
    TComboBox* ResourceGroupsComboBox;
    TRadioButton* ResourceRadioButton;
    TComboBox* ResourceComboBox;
    // Dates and times.
    TGroupBox* DatesGroupBox;
    TwwDBDateTimePicker* StartDatePicker;
    TwwDBComboBox* EndDateKindComboBox;
    TwwDBDateTimePicker* EndDatePicker;
    TEdit* EndDateForValueEdit;
    TwwDBComboBox* EndDateUnitComboBox;
    TwwDBDateTimePicker* StartTimePicker;
    TwwDBComboBox* EndTimeKindComboBox;
    TwwDBDateTimePicker* EndTimePicker;
    TEdit* EndTimeForValueEdit;
    TwwDBComboBox* EndTimeUnitComboBox;
    TCheckBox* AllDayCheckBox;
    TCheckBox* ToMidnightCheckBox;
    TCheckBox* PrintAs24HourCheckBox;
    TCheckBox* DowFilterCheckBox;
    // Sunday first.
    std::array<TCheckBox*, 7> DayCheckBoxes{};
    std::array<TLabel*, 7> DayLabels{};
    // Report kinds.
    TGroupBox* ReportGroupBox;
    TRadioButton* DayViewRadioButton;
    TRadioButton* GroupDayViewRadioButton;
    TRadioButton* WeekViewRadioButton;
    TRadioButton* MonthViewRadioButton;
    TRadioButton* DailyListRadioButton;
    TRadioButton* ReminderListRadioButton;
    TRadioButton* DurationListRadioButton;
    TRadioButton* UtilizationRadioButton;
    TRadioButton* ClientUseRadioButton;
    // Tabs.
    TPageControl* PageControl;
    TTabSheet* GeneralTabSheet;
    TTabSheet* FilterTabSheet;
    TTabSheet* TitleTabSheet;
    TTabSheet* HeaderFooterTabSheet;
    TLabel* FontLabel;
    TComboBox* FontComboBox;
    TComboBox* FontSizeComboBox;
    TLabel* SortByLabel;
    TComboBox* SortByComboBox;
    TLabel* RowSizeLabel;
    TComboBox* RowSizeComboBox;
    TEdit* RowFixedSizeEdit;
    TLabel* ColSizeLabel;
    TComboBox* ColSizeComboBox;
    TEdit* ColFixedSizeEdit;
    TLabel* MinsPerRowLabel;
    TEdit* MinsPerRowEdit;
    // The run-time option boxes, in the order of TReportOption.
    std::array<TCheckBox*, kReportOptionCount> OptionCheckBoxes{};
    TLabel* Label4;
    TMemo* ClientFilterMemo;
    TComboBox* ClientFilterMatchComboBox;
    TComboBox* TitleJustifyComboBox;
    TCheckBox* TitleBoldCheckBox;
    TComboBox* TitleFontComboBox;
    TComboBox* TitleFontSizeComboBox;
    TEdit* TitleDateTimeFormatEdit;
    TCheckBox* HeaderCheckBox;
    TEdit* HeaderEdit;
    TCheckBox* FooterCheckBox;
    TEdit* FooterEdit;
    TComboBox* HeaderFontComboBox;
    TComboBox* HeaderFontSizeComboBox;
    // Menu.
    TMenuItem* PrintItem;
    TMenuItem* PreviewItem;
    TMenuItem* CloseItem;
    TMenuItem* ReportsMenu;
    TMenuItem* ManageItem;
    TMenuItem* SaveCurrentReportItem;
    TMenuItem* N1;

    // Handlers, public so that the opener and tests reach them as the buttons do.
    void ViewRadioButtonClick();
    void ResourceSelectionRadioButtonClick();
    void PrintOrPreviewButtonClick(bool preview);
    void PageSetupButtonClick();
    void SaveCurrentReportItemClick();
    void ManageItemClick();
    void HelpButtonClick();

private:
    void Describe();
    void MakeMenu();
    void MakeOptionControls();
    void ConnectHandlers();
    void FormShow();
    void FormClose();
    void FormDestroy();
    void FillControls();
    void FillReportsMenu();
    void OrderDayBoxes(int firstDayOfWeek);

    void EndDateKindComboBoxChange();
    void EndTimeKindComboBoxChange();
    void DowFilterCheckBoxClick();
    void OneDayCheckBoxClick();
    void SizeComboBoxChange();

    // Setup and controls (ReportsSetupControls.cpp).
    void ControlsToSetup(TReportSetup& setup);
    void SetupToControls(const TReportSetup& setup);
    void FillRowSizeCombo(TReportKind kind);
    void ArrangeOptions(TReportKind kind);
    void TakeMainWindowState(TReportKind kind, TReportSetup& setup, bool keyExisted);

    // Runs (ReportsRun*.cpp).
    void RunReport(bool preview);
    bool CollectResources(TResourceList& resources);
    // False when the load failed or found no booking.
    bool LoadTimeBookings(TResourceBookings& bookings, const TResourceList& resources, TDateTime firstDate,
                          TDateTime lastDate, const TReportWindow& window);
    void RunDailyList(TReportSetup& setup, const TResourceList& resources, const TReportWindow& window, bool reminders,
                      bool preview);
    void RunMonthView(TReportSetup& setup, const TResourceList& resources, const TReportWindow& window, bool preview);
    // "There is nothing to print" when the window holds no bookings of the resources.
    void RunDayView(TReportSetup& setup, const TResourceList& resources, const TReportWindow& window, bool group,
                    bool preview);
    // Whole weeks of the grid's first day; nothing without bookings.
    void RunWeekView(TReportSetup& setup, const TResourceList& resources, const TReportWindow& window, bool preview);
    void RunDurationList(TReportSetup& setup, const TResourceList& resources, const TReportWindow& window,
                         bool preview);
    void RunUtilization(TReportSetup& setup, const TResourceList& resources, const TReportWindow& window, bool preview);
    // With the client filter on, the user picks the clients first; Cancel or no client ends the run.
    void RunClientUse(TReportSetup& setup, const TResourceList& resources, const TReportWindow& window, bool preview);
    // The document name of a kind's printout.
    QString DocumentName(TReportKind kind);
    // A banded layout gets the setup, the chooser's printer setup, its device, document name and the preview
    // settings; after printing the chooser takes back a printer the user picked in the print dialog.
    void PrepareLayout(TRBLayoutForm& layout, TReportSetup& setup, TReportKind kind, bool preview);
    void TakeBackPrinter(TRBLayoutForm& layout);
    int WeekFirstDay() const;
    int MonthFirstDay() const;

    // Saved reports (ReportsSaved.cpp).
    void SelectResources(const TReportSetup& setup);
    void SetSavedDates(const TReportSetup& setup);

    TData& data_;
    TSQLData& sqlData_;
    std::unique_ptr<TppPrinter> reportPrinter_;
    std::array<TReportSetup*, kReportKindCount> kindSetups_{};
    std::array<TRadioButton*, kReportKindCount> kindButtons_{};
};

// Runs the saved report of that name through a chooser that is never shown, printed (1) or previewed (2), with
// the first day of the week that the week and month reports use.
void RunSavedReport(TData& data, TSQLData& sqlData, const QString& name, int destination, int firstDayOfWeek);
