// The report chooser's window: its controls, creation, showing, closing and the small handlers.
#include "reports/Reports.h"

#include "controls/edit/DatePickerPairs.h"
#include "controls/edit/DateTimePicker.h"
#include "controls/edit/WwDBComboBox.h"
#include "controls/edit/WwFormClasses.h"
#include "core/util/DvSysUtils.h"
#include "core/util/VersionHistory.h"
#include "data/bookings/ResourceList.h"
#include "data/forms/ReportsMenu.h"
#include "data/module/DataModule.h"
#include "data/module/SQLDataModule.h"
#include "platform/db/ADODataSet.h"
#include "platform/print/RvPrinterDevice.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lists.h"
#include "platform/ui/Menus.h"
#include "reportengine/core/ppPrintrPrinter.h"
#include "reports/EndUnitCombos.h"
#include "reports/PrinterCopy.h"
#include "reports/ReportSetup.h"
#include "util/HelpRouter.h"

#include <QFontDatabase>
#include <map>

namespace {

// Sunday comes first. Each index also names that day's controls, such as "DOWSunLabel" and
// "SunCheckBox", and indexes DayLabels and DayCheckBoxes.
const char* const kDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thr", "Fri", "Sat"};
const char* const kFontSizes[] = {"5", "6", "7", "8", "9", "10", "12", "14", "18", "20"};
// The header sizes are the body sizes plus 4.
const char* const kHeaderFontSizes[] = {"4", "5", "6", "7", "8", "9", "10", "12", "14", "18", "20"};
// Seven slots 36 pixels apart from x 224: the last label starts at 440 and ends at 474. A 20-pixel
// box sits (34 - 20) / 2 = 7 pixels into its 34-pixel label.
constexpr int kDayLeft = 224;
constexpr int kDayStep = 36;
constexpr int kDayBoxWidth = 20;
constexpr int kDayLabelWidth = 34;

struct MenuRow {
    const char* name;
    const char* parent;
    const char* caption;
};

// An empty parent marks a top-level menu. N1 is kept as the place where FillReportsMenu lists
// saved reports.
const MenuRow kMenu[] = {
    {"FileMenu", "", "&File"},
    {"PrintItem", "FileMenu", "&Print"},
    {"PreviewItem", "FileMenu", "&Preview"},
    {"CloseItem", "FileMenu", "&Close"},
    {"ReportsMenu", "", "&Reports"},
    {"ManageItem", "ReportsMenu", "&Manage Reports"},
    {"SaveCurrentReportItem", "ReportsMenu", "&Save Current Report"},
    {"N1", "ReportsMenu", "-"},
};

// Only the digits, backspace and the edit commands reach the control.
void AcceptDigitsOnly(TControl& control) {
    control.OnKeyPress = [](QObject*, QChar& key) {
        if (!IsDigitKey(key) && !IsEditCommandKey(key)) key = QChar();
    };
}

// The items are cleared first, so the texts replace whatever the list held.
void FillItems(TStrings& items, std::initializer_list<const char*> texts) {
    items.Clear();
    for (const char* text : texts) items.Add(QString::fromLatin1(text));
}

// A version key K and a kind whose code is C give "K\Reports\C".
QString ReportsKeyOf(const QString& versionKey, TReportKind kind) {
    return versionKey + QStringLiteral("\\Reports\\") + QLatin1String(ReportKindInfo(kind).code);
}

}  // namespace

// The order matters. MakeOptionControls puts its boxes on the tab sheet Describe creates, and
// ConnectHandlers needs the controls, menu items and option boxes that all three calls make.
TReportsForm::TReportsForm(TData& data, TSQLData& sqlData, QWidget* owner)
    : TForm(owner), ReportsQuery(std::make_unique<TADOQuery>()), data_(data), sqlData_(sqlData) {
    // This runs before Describe, whose rows name the edit classes by their class names.
    controls::RegisterEditFormClasses();
    Describe();
    MakeMenu();
    MakeOptionControls();

    // Creation.
    if (VersionHistory && !VersionHistory->ReadKey().isEmpty())
        PreviewSettings.LoadFromRegistry(HKEY_CURRENT_USER, VersionHistory->ReadKey() + QStringLiteral("\\Preview"));
    // This is the form's own printer setup. FillControls fills it from the data module's report
    // printer, and FormClose copies it back.
    reportPrinter_ = std::make_unique<TppPrinter>();
    // Every installed font family goes into each of the three font combos.
    const QStringList fonts = QFontDatabase::families();
    for (TComboBox* combo : {FontComboBox, TitleFontComboBox, HeaderFontComboBox})
        for (const QString& font : fonts) combo->Items().Add(font);
    for (TComboBox* combo : {FontSizeComboBox, TitleFontSizeComboBox})
        for (const char* size : kFontSizes) combo->Items().Add(QString::fromLatin1(size));
    for (const char* size : kHeaderFontSizes) HeaderFontSizeComboBox->Items().Add(QString::fromLatin1(size));
    FillItems(SortByComboBox->Items(), {"Time", "Resource"});
    FillItems(ColSizeComboBox->Items(), {"Fit to page", "Fixed"});
    FillItems(ClientFilterMatchComboBox->Items(), {"Exact match", "Match anywhere", "Match at beginning"});
    FillItems(TitleJustifyComboBox->Items(), {"Left", "Center", "Right"});
    // These combos accept only their listed items, so the texts compared in SizeComboBoxChange are
    // always listed entries.
    for (TComboBox* combo : {SortByComboBox, ColSizeComboBox, RowSizeComboBox, ClientFilterMatchComboBox,
                             TitleJustifyComboBox, ResourceComboBox, ResourceGroupsComboBox})
        combo->SetStyle(csDropDownList);

    // The end controls beside their start pickers, 8 pixels apart.
    const auto lineUp = [](TControl& start, TControl& kind, TControl& picker, TControl& value, TControl& unit) {
        kind.SetLeft(start.Left() + start.Width() + 8);
        kind.SetTop(start.Top());
        picker.SetLeft(kind.Left() + kind.Width() + 8);
        picker.SetTop(start.Top());
        value.SetLeft(picker.Left());
        value.SetTop(start.Top());
        unit.SetLeft(value.Left() + value.Width() + 8);
        unit.SetTop(start.Top());
    };
    lineUp(*StartDatePicker, *EndDateKindComboBox, *EndDatePicker, *EndDateForValueEdit, *EndDateUnitComboBox);
    lineUp(*StartTimePicker, *EndTimeKindComboBox, *EndTimePicker, *EndTimeForValueEdit, *EndTimeUnitComboBox);
    for (TwwDBDateTimePicker* picker : {StartDatePicker, EndDatePicker}) {
        picker->SetUnboundDataType(wwDTEdtDate);
        // Both date pickers start on today's date.
        picker->SetDate(DateOf(Date()));
    }
    for (TwwDBDateTimePicker* picker : {StartTimePicker, EndTimePicker}) {
        picker->SetUnboundDataType(wwDTEdtTime);
        // The user's 12/24-hour setting; the printed times follow the setup's own switch.
        picker->SetDisplayFormat(data_.GetTimeFormat());
    }
    FillEndKindCombo(*EndDateKindComboBox);
    FillEndKindCombo(*EndTimeKindComboBox);
    FillEndUnitCombo(*EndDateUnitComboBox, 0);
    FillEndTimeUnitCombo(*EndTimeUnitComboBox);
    // These run after the kind combos are filled, because they read the combo text to choose
    // between the picker and the value and unit.
    EndDateKindComboBoxChange();
    EndTimeKindComboBoxChange();
    AllResources = std::make_unique<TResourceList>();
    // The current printer device is set not to collate.
    prn::CurrentRvPrinter().Collate = false;
    RvSystem.TitleSetup = QStringLiteral("Output Options");
    RvSystem.TitleStatus = QStringLiteral("Print Status");
    RvSystem.TitlePreview = QStringLiteral("Print Preview");
    RvSystem.StatusFormat = QStringLiteral("Generating page %p");
    RvSystem.StatusPrinting = QStringLiteral("Printing page %p");
    ReportsQuery->SetConnection(&data_.ADOConnection);
    // This query lists the saved reports. FillControls opens it.
    ReportsQuery->SQL.SetText(QStringLiteral("select *\r\nfrom Reports"));

    // Handlers are connected only once every control and menu item exists, so filling the combos
    // above triggers none of them.
    ConnectHandlers();
    OnShow = [this](QObject*) { FormShow(); };
    OnClose = [this](QObject*, TCloseAction&) { FormClose(); };
    TForm::Loaded();
}

// Preview settings are saved under the current version key, while the constructor reads them from
// the read key.
TReportsForm::~TReportsForm() { FormDestroy(); }

void TReportsForm::Describe() {
    std::vector<ui::ControlRow> rows{
        // name                    class          parent left top width height caption  properties
        {FORM_MEMBER(ReportGroupBox), "TGroupBox", "", 8, 8, 168, 284, "Report"},
        {FORM_MEMBER(DayViewRadioButton), "TRadioButton", "ReportGroupBox", 10, 24, 150, 21, "Day View"},
        {FORM_MEMBER(GroupDayViewRadioButton), "TRadioButton", "ReportGroupBox", 10, 52, 150, 21, "Group Day View"},
        {FORM_MEMBER(WeekViewRadioButton), "TRadioButton", "ReportGroupBox", 10, 80, 150, 21, "Weekly View"},
        {FORM_MEMBER(MonthViewRadioButton), "TRadioButton", "ReportGroupBox", 10, 108, 150, 21, "Month View"},
        {FORM_MEMBER(DailyListRadioButton), "TRadioButton", "ReportGroupBox", 10, 136, 150, 21, "Daily List"},
        {FORM_MEMBER(ReminderListRadioButton), "TRadioButton", "ReportGroupBox", 10, 164, 150, 21, "Reminders"},
        {FORM_MEMBER(DurationListRadioButton), "TRadioButton", "ReportGroupBox", 10, 192, 150, 21, "Duration List"},
        {FORM_MEMBER(UtilizationRadioButton), "TRadioButton", "ReportGroupBox", 10, 220, 150, 21, "Utilization"},
        {FORM_MEMBER(ClientUseRadioButton), "TRadioButton", "ReportGroupBox", 10, 248, 150, 21, "Client Use"},

        {FORM_MEMBER(ResourcesGroupBox), "TGroupBox", "", 184, 8, 488, 100, "Resources to print"},
        {FORM_MEMBER(AllResourcesRadioButton), "TRadioButton", "ResourcesGroupBox", 10, 22, 150, 21, "All Resources"},
        {FORM_MEMBER(ResourceGroupRadioButton), "TRadioButton", "ResourcesGroupBox", 10, 46, 150, 21, "Resource Group"},
        {FORM_MEMBER(ResourceGroupsComboBox), "TComboBox", "ResourcesGroupBox", 168, 45, 308, 23},
        {FORM_MEMBER(ResourceRadioButton), "TRadioButton", "ResourcesGroupBox", 10, 70, 150, 21, "Resource"},
        {FORM_MEMBER(ResourceComboBox), "TComboBox", "ResourcesGroupBox", 168, 69, 308, 23},

        {FORM_MEMBER(DatesGroupBox), "TGroupBox", "", 184, 112, 488, 180, "Dates and Times"},
        {FORM_MEMBER(StartDatePicker), "TwwDBDateTimePicker", "DatesGroupBox", 10, 22, 124, 23},
        {FORM_MEMBER(EndDateKindComboBox), "TwwDBComboBox", "DatesGroupBox", 142, 22, 60, 23},
        {FORM_MEMBER(EndDatePicker), "TwwDBDateTimePicker", "DatesGroupBox", 210, 22, 124, 23},
        {FORM_MEMBER(EndDateForValueEdit), "TEdit", "DatesGroupBox", 210, 22, 48, 23, "1"},
        {FORM_MEMBER(EndDateUnitComboBox), "TwwDBComboBox", "DatesGroupBox", 266, 22, 100, 23},
        {FORM_MEMBER(StartTimePicker), "TwwDBDateTimePicker", "DatesGroupBox", 10, 52, 124, 23},
        {FORM_MEMBER(EndTimeKindComboBox), "TwwDBComboBox", "DatesGroupBox", 142, 52, 60, 23},
        {FORM_MEMBER(EndTimePicker), "TwwDBDateTimePicker", "DatesGroupBox", 210, 52, 124, 23},
        {FORM_MEMBER(EndTimeForValueEdit), "TEdit", "DatesGroupBox", 210, 52, 48, 23, "24"},
        {FORM_MEMBER(EndTimeUnitComboBox), "TwwDBComboBox", "DatesGroupBox", 266, 52, 100, 23},
        {FORM_MEMBER(AllDayCheckBox), "TCheckBox", "DatesGroupBox", 10, 82, 110, 21, "All Day"},
        {FORM_MEMBER(ToMidnightCheckBox), "TCheckBox", "DatesGroupBox", 128, 82, 150, 21, "To Midnight"},
        {FORM_MEMBER(PrintAs24HourCheckBox), "TCheckBox", "DatesGroupBox", 10, 106, 320, 21,
         "Print times using 24 hour clock"},
        {FORM_MEMBER(DowFilterCheckBox), "TCheckBox", "DatesGroupBox", 10, 150, 214, 21, "Filter days of the week"},

        {FORM_MEMBER(PageControl), "TPageControl", "", 8, 300, 664, 204},
        {FORM_MEMBER(GeneralTabSheet), "TTabSheet", "PageControl", 0, 0, 0, 0, "General"},
        {FORM_MEMBER(FontLabel), "TLabel", "GeneralTabSheet", 206, 11, 100, 17, "Font"},
        {FORM_MEMBER(FontComboBox), "TComboBox", "GeneralTabSheet", 312, 8, 200, 23},
        {FORM_MEMBER(FontSizeComboBox), "TComboBox", "GeneralTabSheet", 520, 8, 64, 23},
        {FORM_MEMBER(SortByLabel), "TLabel", "GeneralTabSheet", 206, 41, 100, 17, "Sort by"},
        {FORM_MEMBER(SortByComboBox), "TComboBox", "GeneralTabSheet", 312, 38, 150, 23},
        {FORM_MEMBER(RowSizeLabel), "TLabel", "GeneralTabSheet", 206, 71, 100, 17, "Row size"},
        {FORM_MEMBER(RowSizeComboBox), "TComboBox", "GeneralTabSheet", 312, 68, 150, 23},
        {FORM_MEMBER(RowFixedSizeEdit), "TEdit", "GeneralTabSheet", 470, 68, 64, 23, "0.25"},
        {FORM_MEMBER(ColSizeLabel), "TLabel", "GeneralTabSheet", 206, 101, 100, 17, "Col size"},
        {FORM_MEMBER(ColSizeComboBox), "TComboBox", "GeneralTabSheet", 312, 98, 150, 23},
        {FORM_MEMBER(ColFixedSizeEdit), "TEdit", "GeneralTabSheet", 470, 98, 64, 23, "1.0"},
        {FORM_MEMBER(MinsPerRowLabel), "TLabel", "GeneralTabSheet", 206, 131, 101, 17, "Mins per row",
         "Alignment=taRightJustify"},
        {FORM_MEMBER(MinsPerRowEdit), "TEdit", "GeneralTabSheet", 312, 128, 97, 23, "", "Visible=False"},

        {FORM_MEMBER(FilterTabSheet), "TTabSheet", "PageControl", 0, 0, 0, 0, "Filter"},
        {FORM_MEMBER(Label4), "TLabel", "FilterTabSheet", 8, 10, 100, 17, "Clients"},
        {FORM_MEMBER(ClientFilterMemo), "TMemo", "FilterTabSheet", 8, 30, 320, 130, "", "ScrollBars=ssVertical"},
        {FORM_MEMBER(ClientFilterMatchComboBox), "TComboBox", "FilterTabSheet", 340, 30, 200, 23},

        {FORM_MEMBER(TitleTabSheet), "TTabSheet", "PageControl", 0, 0, 0, 0, "Title"},
        {"TitleJustifyLabel", "TLabel", "TitleTabSheet", 8, 11, 150, 17, "Justify"},
        {FORM_MEMBER(TitleJustifyComboBox), "TComboBox", "TitleTabSheet", 164, 8, 120, 23},
        {FORM_MEMBER(TitleBoldCheckBox), "TCheckBox", "TitleTabSheet", 300, 9, 150, 21, "Bold Title"},
        {"TitleFontLabel", "TLabel", "TitleTabSheet", 8, 41, 150, 17, "Font"},
        {FORM_MEMBER(TitleFontComboBox), "TComboBox", "TitleTabSheet", 164, 38, 200, 23},
        {FORM_MEMBER(TitleFontSizeComboBox), "TComboBox", "TitleTabSheet", 372, 38, 64, 23},
        {"TitleDateTimeFormatLabel", "TLabel", "TitleTabSheet", 8, 71, 150, 17, "Date/Time Format"},
        {FORM_MEMBER(TitleDateTimeFormatEdit), "TEdit", "TitleTabSheet", 164, 68, 200, 23},

        {FORM_MEMBER(HeaderFooterTabSheet), "TTabSheet", "PageControl", 0, 0, 0, 0, "Header and Footer"},
        {FORM_MEMBER(HeaderCheckBox), "TCheckBox", "HeaderFooterTabSheet", 8, 9, 110, 21, "Header"},
        {FORM_MEMBER(HeaderEdit), "TEdit", "HeaderFooterTabSheet", 124, 8, 420, 23},
        {FORM_MEMBER(FooterCheckBox), "TCheckBox", "HeaderFooterTabSheet", 8, 39, 110, 21, "Footer"},
        {FORM_MEMBER(FooterEdit), "TEdit", "HeaderFooterTabSheet", 124, 38, 420, 23},
        {"HeaderFontLabel", "TLabel", "HeaderFooterTabSheet", 8, 71, 110, 17, "Font"},
        {FORM_MEMBER(HeaderFontComboBox), "TComboBox", "HeaderFooterTabSheet", 124, 68, 200, 23},
        {FORM_MEMBER(HeaderFontSizeComboBox), "TComboBox", "HeaderFooterTabSheet", 332, 68, 64, 23},

        {FORM_MEMBER(PageSetupButton), "TButton", "", 8, 512, 100, 25, "Page Setup"},
        {FORM_MEMBER(Button1), "TButton", "", 116, 512, 100, 25, "Save"},
        {FORM_MEMBER(HelpButton), "TButton", "", 224, 512, 100, 25, "Help"},
        {FORM_MEMBER(PrintButton), "TButton", "", 356, 512, 100, 25, "Print"},
        {FORM_MEMBER(PreviewButton), "TButton", "", 464, 512, 100, 25, "Preview"},
        {FORM_MEMBER(CancelButton), "TButton", "", 572, 512, 100, 25, "Close", "Cancel=True"},
    };
    // Each day gets a centred label at y 132 and a check box at y 150, placed Sunday first.
    // OrderDayBoxes moves them when the form is shown.
    for (int day = 0; day < 7; ++day) {
        const int left = kDayLeft + day * kDayStep;
        rows.push_back({QStringLiteral("DOW%1Label").arg(QLatin1String(kDayNames[day])), QStringLiteral("TLabel"),
                        QStringLiteral("DatesGroupBox"), left, 132, kDayLabelWidth, 17, QLatin1String(kDayNames[day]),
                        QStringLiteral("Alignment=taCenter")});
        rows.push_back({QStringLiteral("%1CheckBox").arg(QLatin1String(kDayNames[day])), QStringLiteral("TCheckBox"),
                        QStringLiteral("DatesGroupBox"), left + (kDayLabelWidth - kDayBoxWidth) / 2, 150, kDayBoxWidth,
                        21});
    }
    // The result is a 680 by 545 dialog centred on the screen, built from the rows above.
    ui::DescribeForm(*this, {"ReportsForm", "Resource Reports", bsDialog, poScreenCenter, 680, 545}, rows);
    for (int day = 0; day < 7; ++day) {
        // Find is used only after DescribeForm, because the controls exist only from then on.
        DayLabels[day] = Find<TLabel>(QStringLiteral("DOW%1Label").arg(QLatin1String(kDayNames[day])));
        DayCheckBoxes[day] = Find<TCheckBox>(QStringLiteral("%1CheckBox").arg(QLatin1String(kDayNames[day])));
    }
    // kindButtons_ is indexed by each TReportKind value, which CheckedKind relies on.
    for (std::size_t kind = 0; kind < kReportKindCount; ++kind)
        kindButtons_[kind] =
            Find<TRadioButton>(QLatin1String(ReportKindInfo(static_cast<TReportKind>(kind)).buttonName));
    // Resource and Footer start checked, and the mins-per-row label starts hidden.
    ResourceRadioButton->SetChecked(true);
    FooterCheckBox->SetChecked(true);
    MinsPerRowLabel->SetVisible(false);
}

void TReportsForm::MakeMenu() {
    auto* menu = new TMainMenu(this);
    std::map<QString, TMenuItem*> items;
    for (const MenuRow& row : kMenu) ui::AddMenuItem(*menu, items, this, row.name, row.parent, row.caption);
    SetMenu(menu);
    // at throws std::out_of_range for a name missing from kMenu, so these names must match kMenu's
    // rows.
    PrintItem = items.at(QStringLiteral("PrintItem"));
    PreviewItem = items.at(QStringLiteral("PreviewItem"));
    CloseItem = items.at(QStringLiteral("CloseItem"));
    ReportsMenu = items.at(QStringLiteral("ReportsMenu"));
    ManageItem = items.at(QStringLiteral("ManageItem"));
    SaveCurrentReportItem = items.at(QStringLiteral("SaveCurrentReportItem"));
    N1 = items.at(QStringLiteral("N1"));
    data::AddReportItems(*ReportsMenu, {}, {});
}

void TReportsForm::MakeOptionControls() {
    std::vector<ui::ControlRow> rows;
    // All option boxes share the spot 8, 8 and start hidden, named "Option<n>CheckBox" by their
    // TReportOption value.
    for (std::size_t option = 0; option < kReportOptionCount; ++option)
        rows.push_back({QStringLiteral("Option%1CheckBox").arg(option), QStringLiteral("TCheckBox"),
                        QStringLiteral("GeneralTabSheet"), 8, 8, 190, 21,
                        ReportOptionCaption(static_cast<TReportOption>(option)), QStringLiteral("Visible=False")});
    ui::AddControls(*this, rows);
    for (std::size_t option = 0; option < kReportOptionCount; ++option)
        OptionCheckBoxes[option] = Find<TCheckBox>(QStringLiteral("Option%1CheckBox").arg(option));
}

void TReportsForm::ConnectHandlers() {
    const auto print = [this](QObject*) { PrintOrPreviewButtonClick(false); };
    const auto preview = [this](QObject*) { PrintOrPreviewButtonClick(true); };
    // The chained assignment gives each button and its menu item the same handler.
    PrintButton->OnClick = PrintItem->OnClick = print;
    PreviewButton->OnClick = PreviewItem->OnClick = preview;
    for (TRadioButton* button : kindButtons_) button->OnClick = [this](QObject*) { ViewRadioButtonClick(); };
    for (TRadioButton* button : {AllResourcesRadioButton, ResourceGroupRadioButton, ResourceRadioButton})
        button->OnClick = [this](QObject*) { ResourceSelectionRadioButtonClick(); };
    ResourceComboBox->OnChange = [this](QObject*) { ResourceRadioButton->SetChecked(true); };
    ResourceGroupsComboBox->OnChange = [this](QObject*) { ResourceGroupRadioButton->SetChecked(true); };
    StartDatePicker->OnChange = [this](QObject*) {
        controls::KeepDatesInOrder(*StartDatePicker, *EndDatePicker, true);
    };
    EndDatePicker->OnChange = [this](QObject*) { controls::KeepDatesInOrder(*StartDatePicker, *EndDatePicker, false); };
    EndDateKindComboBox->OnChange = [this](QObject*) { EndDateKindComboBoxChange(); };
    EndTimeKindComboBox->OnChange = [this](QObject*) { EndTimeKindComboBoxChange(); };
    // Both check boxes share one handler because enabling the time controls depends on both of
    // them.
    AllDayCheckBox->OnClick = ToMidnightCheckBox->OnClick = [this](QObject*) { UpdateTimeControls(); };
    DowFilterCheckBox->OnClick = [this](QObject*) { DowFilterCheckBoxClick(); };
    // Only the One Day Per Page box gets a handler, because it enables the Keep Dates Together
    // box.
    OptionCheckBoxes[static_cast<std::size_t>(TReportOption::OneDayPerPage)]->OnClick = [this](QObject*) {
        OneDayCheckBoxClick();
    };
    ColSizeComboBox->OnChange = RowSizeComboBox->OnChange = [this](QObject*) { SizeComboBoxChange(); };
    // The size combos and the number edits accept digits only.
    for (TControl* control :
         std::initializer_list<TControl*>{FontSizeComboBox, TitleFontSizeComboBox, HeaderFontSizeComboBox,
                                          EndDateForValueEdit, EndTimeForValueEdit, MinsPerRowEdit})
        AcceptDigitsOnly(*control);
    PageSetupButton->OnClick = [this](QObject*) { PageSetupButtonClick(); };
    SaveCurrentReportItem->OnClick = Button1->OnClick = [this](QObject*) { SaveCurrentReportItemClick(); };
    ManageItem->OnClick = [this](QObject*) { ManageItemClick(); };
    HelpButton->OnClick = [this](QObject*) { HelpButtonClick(); };
    CancelButton->OnClick = CloseItem->OnClick = [this](QObject*) { Close(); };
}

TReportKind TReportsForm::CheckedKind() const {
    // The first checked button in TReportKind order wins. TReportKind::None is returned when none
    // is checked.
    for (std::size_t kind = 0; kind < kReportKindCount; ++kind)
        if (kindButtons_[kind]->Checked()) return static_cast<TReportKind>(kind);
    return TReportKind::None;
}

void TReportsForm::FormShow() {
    // The day boxes are placed and the controls filled before ViewRadioButtonClick runs.
    OrderDayBoxes(WeekFirstDay());
    FillControls();
    ViewRadioButtonClick();
}

// Sunday's box comes first for a week from Sunday, after Saturday's for a week from Monday; each label is centred
// over its box.
void TReportsForm::OrderDayBoxes(int firstDayOfWeek) {
    for (int day = 0; day < 7; ++day) {
        // With Monday first (1), Sunday (day 0) moves to slot 6 and Monday to slot 0. Any other
        // value keeps Sunday first.
        const int slot = firstDayOfWeek == 1 ? (day + 6) % 7 : day;
        const int left = kDayLeft + slot * kDayStep;
        DayLabels[day]->SetLeft(left);
        // The box is centred on the label's actual width: 34 - 20 gives an offset of 7.
        DayCheckBoxes[day]->SetLeft(left + (DayLabels[day]->Width() - DayCheckBoxes[day]->Width()) / 2);
    }
}

void TReportsForm::FillControls() {
    // Also when the window is never shown, so that a saved report prints on the printer the user chose last.
    CopyReportPrinter(*data_.GetReportPrinter(), *reportPrinter_);
    // The resource list is rebuilt on every show, so the combo's item pointers stay in step with
    // AllResources.
    AllResources->Clear();
    data_.AddAllResources(*AllResources);
    ResourceComboBox->Items().Clear();
    for (int i = 0; i < AllResources->GetCount(); ++i)
        ResourceComboBox->Items().AddObject(AllResources->GetItem(i)->ResourceName, AllResources->GetItem(i));
    // IndexOf gives -1 when the last resource is no longer listed, which leaves nothing selected.
    ResourceComboBox->SetItemIndex(ResourceComboBox->Items().IndexOf(LastResourceName));
    ResourceGroupsComboBox->Items().Clear();
    sqlData_.FillGroupNames(ResourceGroupsComboBox->Items());
    ResourceGroupsComboBox->SetItemIndex(ResourceGroupsComboBox->Items().IndexOf(LastGroupName));
    // This brings Group Day View's enabled state up to date with the restored selection.
    ResourceSelectionRadioButtonClick();
    // Every show resets the client filter to "Match anywhere".
    ClientFilterMatchComboBox->SetItemIndex(1);
    // The query is opened once and stays open until FormClose.
    if (!ReportsQuery->Active()) ReportsQuery->Open();
    FillReportsMenu();
    Loaded = true;
}

void TReportsForm::FillReportsMenu() {
    data::FillReportsMenu(data_, *ReportsMenu, N1, [this](QObject* sender) {
        // Only menu items are acted on. The item's caption names the saved report to load.
        if (const auto* item = dynamic_cast<TMenuItem*>(sender)) LoadSavedReport(item->Caption(), 0);
    });
}

void TReportsForm::FormClose() {
    // Every setup loaded while the form was open is written, each to its own RegistryKey.
    for (const auto& setup : Setups) setup->WriteToRegistry();
    CopyReportPrinter(*reportPrinter_, *data_.GetReportPrinter());
    ReportsQuery->Close();
}

void TReportsForm::FormDestroy() {
    if (VersionHistory && !VersionHistory->GetCurrentKey().isEmpty())
        PreviewSettings.SaveToRegistry(HKEY_CURRENT_USER,
                                       VersionHistory->GetCurrentKey() + QStringLiteral("\\Preview"));
}

// The setup is read from the read key when one is set, and otherwise from the current key. It is
// always written to the current key. The result tells whether the read key existed, and is false
// whenever no version key is known.
bool TReportsForm::LoadReportSetup(TReportKind kind) {
    auto setup = std::make_unique<TReportSetup>();
    const QString current = VersionHistory ? VersionHistory->GetCurrentKey() : QString();
    const QString read = VersionHistory && !VersionHistory->ReadKey().isEmpty() ? VersionHistory->ReadKey() : current;
    const QString readKey = ReportsKeyOf(read, kind);
    bool existed = false;
    {
        // The registry handle lives only in this block, so it is closed before the setup reads its
        // own keys.
        TRegistry reg(KEY_READ);
        reg.SetRootKey(HKEY_CURRENT_USER);
        existed = !read.isEmpty() && reg.KeyExists(readKey);
    }
    setup->ReadFromRegistry(readKey);
    setup->RegistryKey = ReportsKeyOf(current, kind);
    // Loading the same kind again adds another setup. kindSetups_ then points at the newest one,
    // and FormClose writes every setup in Setups.
    kindSetups_[static_cast<std::size_t>(kind)] = setup.get();
    Setups.push_back(std::move(setup));
    return existed;
}

void TReportsForm::ResourceSelectionRadioButtonClick() {
    // Group Day View is allowed only for a resource group. If it was checked, Day View takes its
    // place.
    GroupDayViewRadioButton->SetEnabled(ResourceGroupRadioButton->Checked());
    if (!GroupDayViewRadioButton->Enabled() && GroupDayViewRadioButton->Checked()) DayViewRadioButton->SetChecked(true);
}

void TReportsForm::EndDateKindComboBoxChange() {
    // Only "to" (in any case) shows the end picker. Any other text shows the value and unit.
    const bool to = EndDateKindComboBox->Text().compare(QLatin1String("to"), Qt::CaseInsensitive) == 0;
    EndDatePicker->SetVisible(to);
    EndDateForValueEdit->SetVisible(!to);
    EndDateUnitComboBox->SetVisible(!to);
}

void TReportsForm::EndTimeKindComboBoxChange() {
    const bool to = EndTimeKindComboBox->Text().compare(QLatin1String("to"), Qt::CaseInsensitive) == 0;
    EndTimePicker->SetVisible(to);
    EndTimeForValueEdit->SetVisible(!to);
    EndTimeUnitComboBox->SetVisible(!to);
}

void TReportsForm::UpdateTimeControls() {
    // All Day disables the start time. The end-time controls need both All Day and To Midnight
    // unchecked.
    StartTimePicker->SetEnabled(!AllDayCheckBox->Checked());
    const bool endTime = !AllDayCheckBox->Checked() && !ToMidnightCheckBox->Checked();
    for (TControl* control :
         std::initializer_list<TControl*>{EndTimeKindComboBox, EndTimePicker, EndTimeForValueEdit, EndTimeUnitComboBox})
        control->SetEnabled(endTime);
}

void TReportsForm::DowFilterCheckBoxClick() {
    // The seven boxes and their labels follow the filter switch.
    const bool on = DowFilterCheckBox->Checked();
    for (int day = 0; day < 7; ++day) {
        DayCheckBoxes[day]->SetEnabled(on);
        DayLabels[day]->SetEnabled(on);
    }
}

void TReportsForm::OneDayCheckBoxClick() {
    // Keep Dates Together is disabled while One Day Per Page is checked.
    OptionCheckBoxes[static_cast<std::size_t>(TReportOption::KeepDatesTogether)]->SetEnabled(
        !OptionCheckBoxes[static_cast<std::size_t>(TReportOption::OneDayPerPage)]->Checked());
}

void TReportsForm::SizeComboBoxChange() {
    // Only the exact text "Fixed" enables a size edit.
    ColFixedSizeEdit->SetEnabled(ColSizeComboBox->Text() == QLatin1String("Fixed"));
    RowFixedSizeEdit->SetEnabled(RowSizeComboBox->Text() == QLatin1String("Fixed"));
}

void TReportsForm::HelpButtonClick() { util::ShowHelpTopic(QStringLiteral("html\\reports\\reports.html")); }

TReportWindow TReportsForm::ComputeReportRange() {
    TReportWindowControls c;
    c.Kind = CheckedKind();
    c.StartDate = StartDatePicker->Date();
    // The end kind is taken from the picker's visibility, which EndDateKindComboBoxChange keeps in
    // step with the kind combo.
    c.EndDateTo = EndDatePicker->Visible();
    c.EndDate = EndDatePicker->Date();
    c.EndDateValue = EndDateForValueEdit->Text();
    c.EndDateUnit = EndDateUnitComboBox->Text();
    c.StartTime = StartTimePicker->Time();
    c.EndTimeTo = EndTimePicker->Visible();
    c.EndTime = EndTimePicker->Time();
    c.EndTimeValue = EndTimeForValueEdit->Text();
    c.EndTimeUnit = EndTimeUnitComboBox->Text();
    c.AllDay = AllDayCheckBox->Checked();
    c.ToMidnight = ToMidnightCheckBox->Checked();
    return ComputeReportWindow(c);
}
