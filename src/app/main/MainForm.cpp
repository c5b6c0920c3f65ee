// The main window's construction, menus, toolbar, layout and close.
#include "app/main/MainForm.h"

#include "app/main/MainFormTasks.h"
#include "app/main/ToolbarPictures.h"
#include "app/main/UserSettingsCommands.h"
#include "controls/edit/MonthCalendar.h"
#include "controls/grid/Wwdbgrid.h"
#include "core/util/DvRegistry.h"
#include "core/util/VersionHistory.h"
#include "data/bookings/ResourceBookings.h"
#include "data/bookings/ResourceDateBookings.h"
#include "data/module/DataModule.h"
#include "data/module/SQLDataModule.h"
#include "grids/BookingGrid.h"
#include "grids/MonthGrid.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lists.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/StandardIcons.h"
#include "platform/ui/Timer.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/UpDown.h"
#include "util/DvCheckUpdates.h"
#include "util/DvFormUtils.h"
#include "util/DvMru.h"

#include <QAction>
#include <QStyle>
#include <algorithm>

namespace {

// The state a command needs (see UpdateCommandStates): none, a database (C), write access (W), a database with
// resources (R), a last modified booking (L), write access in administrator mode (A), a grid view (V).
enum class Needs { Nothing, Database, Write, Resources, LastModified, Administrator, GridView };

// One row of the menu table. The name is the key into the item map and the command map. Rows
// captioned "-" are separators. The fields after the caption default to no shortcut and no need.
struct MenuRow {
    const char* name;
    // The item it is a sub-item of; a menu of the bar when it is empty.
    const char* parent;
    const char* caption;
    // The item's first shortcut. For the booking items it is read back after the menu is built, so
    // that UpdateShortCuts can restore it.
    TShortCut shortCut = scNone;
    Needs needs = Needs::Nothing;
};

// Adds the Ctrl flag to the key's character code; for example, Ctrl('N') is scCtrl | 'N'. The
// table always passes capital letters.
constexpr TShortCut Ctrl(char key) { return TShortCut(scCtrl | key); }

// The menu bar in the order shown.
const MenuRow kMenu[] = {
    {"FileMenu", "", "&File"},
    {"NewItem", "FileMenu", "&New...", Ctrl('N')},
    {"OpenItem", "FileMenu", "&Open...", Ctrl('O')},
    {"ReopenItem", "FileMenu", "Reopen..."},
    {"CloseItem", "FileMenu", "&Close", Ctrl('C'), Needs::Database},
    {"FileSeparator1", "FileMenu", "-"},
    {"DatabasePropertiesItem", "FileMenu", "Database &Properties...", scNone, Needs::Database},
    {"FileSeparator2", "FileMenu", "-"},
    {"PrintItem", "FileMenu", "&Print...", Ctrl('P'), Needs::Resources},
    {"FileSeparator3", "FileMenu", "-"},
    {"ExitItem", "FileMenu", "E&xit"},

    {"EditMenu", "", "&Edit"},
    {"NewBookingItem", "EditMenu", "New Booking...", VK_INSERT, Needs::Resources},
    {"DeleteBookingItem", "EditMenu", "Delete Booking...", VK_DELETE, Needs::Resources},
    {"ViewBookingItem", "EditMenu", "View Booking...", Ctrl('E'), Needs::Resources},
    {"EditSeparator1", "EditMenu", "-"},
    {"NewTaskItem", "EditMenu", "New Task...", scNone, Needs::Database},
    {"DeleteTaskItem", "EditMenu", "Delete Task...", scNone, Needs::Database},
    {"ViewTaskItem", "EditMenu", "View Task...", scNone, Needs::Database},
    {"EditSeparator2", "EditMenu", "-"},
    {"FeaturesItem", "EditMenu", "&Features...", scNone, Needs::Database},
    {"GroupsItem", "EditMenu", "&Groups...", scNone, Needs::Database},
    {"ResourcesItem", "EditMenu", "&Resources...", scNone, Needs::Database},

    {"SearchMenu", "", "&Search"},
    {"BookingIdItem", "SearchMenu", "&Booking Id...", Ctrl('F'), Needs::Resources},
    {"SearchBookingsItem", "SearchMenu", "&Bookings...", Ctrl('S'), Needs::Resources},
    {"DeletedBookingsItem", "SearchMenu", "D&eleted Bookings...", scNone, Needs::Database},
    {"GoToDateItem", "SearchMenu", "Go to &Date...", Ctrl('D'), Needs::Database},
    {"GroupBookingsItem", "SearchMenu", "&Group Bookings...", Ctrl('G'), Needs::Resources},
    {"HistoryItem", "SearchMenu", "&History...", Ctrl('H'), Needs::Resources},
    {"LastModifiedBookingItem", "SearchMenu", "&Last Modified Booking", Ctrl('L'), Needs::LastModified},

    {"ViewMenu", "", "View"},
    {"ColumnSizeItem", "ViewMenu", "&Column Size...", scNone, Needs::GridView},
    {"BookingRolloverItem", "ViewMenu", "Booking Rollover..."},
    {"DayGridRolloverItem", "BookingRolloverItem", "Day Grid"},
    {"MultiDayGridRolloverItem", "BookingRolloverItem", "Multi Day Grid"},
    {"WeekGridRolloverItem", "BookingRolloverItem", "Week Grid"},
    {"MonthGridRolloverItem", "BookingRolloverItem", "Month Grid"},
    {"ViewSeparator1", "ViewMenu", "-"},
    {"StatusBarItem", "ViewMenu", "&Status Bar"},
    {"ToolbarItem", "ViewMenu", "&Toolbar"},
    {"ViewSeparator2", "ViewMenu", "-"},
    {"ActiveUsersItem", "ViewMenu", "Active &Users", Ctrl('U'), Needs::Database},
    {"DatabaseInformationItem", "ViewMenu", "Database &Information", scNone, Needs::Database},
    {"ISAMStatisticsItem", "ViewMenu", "ISAM Statistics", scNone, Needs::Database},
    {"ViewSeparator3", "ViewMenu", "-"},
    {"RefreshItem", "ViewMenu", "Refres&h", scNone, Needs::Database},

    {"ToolsMenu", "", "&Tools"},
    {"AddressBookItem", "ToolsMenu", "&Address Book", Ctrl('A'), Needs::Write},
    {"ToolsSeparator1", "ToolsMenu", "-"},
    {"CheckDatabaseIntegrityItem", "ToolsMenu", "Check and &Fix Database...", scNone, Needs::Database},
    {"CustomFieldsItem", "ToolsMenu", "C&ustom Fields...", scNone, Needs::Database},
    {"DeleteAndPurgeItem", "ToolsMenu", "&Delete and Purge...", scNone, Needs::Write},
    {"CompactItem", "ToolsMenu", "&Compact and Repair"},
    {"CompactCurrentDatabaseItem", "CompactItem", "&Current Database", scNone, Needs::Write},
    {"CompactDatabaseItem", "CompactItem", "&Database..."},
    {"SecurityItem", "ToolsMenu", "&Security", scNone, Needs::Database},
    {"LogonAsAdministratorItem", "SecurityItem", "&Login as Administrator...", scNone, Needs::Write},
    {"SetDatabasePasswordItem", "SecurityItem", "&Set Database Password...", scNone, Needs::Write},
    {"WizardsItem", "ToolsMenu", "&Wizards"},
    {"EmailSettingsWizardItem", "WizardsItem", "&Email Settings..."},
    {"AddResourceWizardItem", "WizardsItem", "Add &Resource...", scNone, Needs::Administrator},
    {"QueriesSeparator", "ToolsMenu", "-"},
    {"QueriesItem", "ToolsMenu", "Queries..."},
    {"ToolsSeparator2", "ToolsMenu", "-"},
    {"ImportItem", "ToolsMenu", "I&mport...", scNone, Needs::Write},
    {"ExportItem", "ToolsMenu", "E&xport...", scNone, Needs::Database},
    {"ToolsSeparator3", "ToolsMenu", "-"},
    {"UserSettingsItem", "ToolsMenu", "&User Settings..."},

    {"ReportsMenu", "", "&Reports"},
    {"ReportsItem", "ReportsMenu", "Reports...", Ctrl('R'), Needs::Resources},
    {"PrintPredefinedItem", "ReportsMenu", "Print Predefined", scNone, Needs::Database},
    {"PreviewPredefinedItem", "ReportsMenu", "Preview Predefined", scNone, Needs::Database},
    {"ReportsSeparator", "ReportsMenu", "-"},

    {"HelpMenu", "", "Help"},
    {"HelpTopicsItem", "HelpMenu", "&Help Topics"},
    {"ReadTutorialItem", "HelpMenu", "&Read Tutorial "},
    {"HelpSeparator1", "HelpMenu", "-"},
    {"EmailItem", "HelpMenu", "&Email Dulvex"},
    {"LogSystemInfoItem", "HelpMenu", "&Log System Info"},
    {"HomePageItem", "HelpMenu", "&Dulvex Home Page"},
    {"UpdatesItem", "HelpMenu", "&Updates..."},
    {"HelpSeparator2", "HelpMenu", "-"},
    {"AboutItem", "HelpMenu", "&About Tavorin..."},
};

// The toolbar's button that has no menu item of its own.
const MenuRow kResourceInformation{"ResourceInformationItem", "", "Resource Information", scNone, Needs::Database};

struct ToolRow {
    // The menu item the button runs; null for a separator.
    const char* item;
    const char* hint;
    // Used only when picture is null; rows that have a picture pass an empty icon here.
    QStyle::StandardPixmap icon;
    // The program's own picture where the style has none that fits; null: the style's.
    QIcon (*picture)() = nullptr;
};

// The toolbar buttons, left to right; null items add separators. Each item name must be in the
// item map, or Item throws while the toolbar is built. That includes ResourceInformationItem,
// which MakeMenu registers outside the menu bar.
const ToolRow kTools[] = {
    {"OpenItem", "Open", QStyle::SP_DialogOpenButton},
    {nullptr, nullptr, {}},
    {"NewTaskItem", "New Task", QStyle::SP_FileDialogNewFolder},
    {"DeleteTaskItem", "Delete Task", QStyle::SP_DialogDiscardButton},
    {"ViewTaskItem", "View Task", QStyle::SP_FileDialogContentsView},
    {nullptr, nullptr, {}},
    {"NewBookingItem", "New Booking", {}, NewBookingPicture},
    {"DeleteBookingItem", "Delete Booking", QStyle::SP_TrashIcon},
    {"ViewBookingItem", "View Booking", QStyle::SP_FileDialogDetailedView},
    {nullptr, nullptr, {}},
    {"ResourceInformationItem", "Resource Information", QStyle::SP_MessageBoxInformation},
    {"GoToDateItem", "Go to Date", QStyle::SP_ArrowForward},
    {"SearchBookingsItem", "Search Bookings", QStyle::SP_FileDialogStart},
    {"RefreshItem", "Refresh", QStyle::SP_BrowserReload},
    {nullptr, nullptr, {}},
    {"PrintItem", "Print", {}, PrinterPicture},
};

// The commands of the hooks, by the item that runs them.
const std::pair<const char*, TMainWindowServices::Command TMainWindowServices::*> kServiceCommands[] = {
    {"NewItem", &TMainWindowServices::NewDatabase},
    {"DatabasePropertiesItem", &TMainWindowServices::DatabaseProperties},
    {"CheckDatabaseIntegrityItem", &TMainWindowServices::CheckDatabaseIntegrity},
    {"CustomFieldsItem", &TMainWindowServices::CustomFields},
    {"DeleteAndPurgeItem", &TMainWindowServices::DeleteAndPurge},
    {"CompactCurrentDatabaseItem", &TMainWindowServices::CompactCurrentDatabase},
    {"CompactDatabaseItem", &TMainWindowServices::CompactDatabase},
    {"SetDatabasePasswordItem", &TMainWindowServices::SetDatabasePassword},
    {"AddResourceWizardItem", &TMainWindowServices::AddResourceWizard},
    {"AddressBookItem", &TMainWindowServices::AddressBook},
    {"ReportsItem", &TMainWindowServices::Reports},
};

// Built on the first call from every menu row plus the resource information item. It is keyed by
// name, so it iterates in name order, not menu order. If a name appeared twice, the later row's
// need would win.
std::map<QString, Needs>& NeedsOf() {
    static std::map<QString, Needs> needs = [] {
        std::map<QString, Needs> all;
        for (const MenuRow& row : kMenu) all[QString::fromLatin1(row.name)] = row.needs;
        all[QString::fromLatin1(kResourceInformation.name)] = kResourceInformation.needs;
        return all;
    }();
    return needs;
}

// The smallest client area that still shows the toolbar, the tree and calendar, the tabs and some rows of a grid.
constexpr int kMinimumClientWidth = 480;
constexpr int kMinimumClientHeight = 360;

// Items that only hold others, and the recent-files list, need no command of their own.
bool HoldsItems(const TMenuItem& item) { return item.Count() > 0 || item.IsLine(); }

}  // namespace

// The order of steps matters. The menu comes before the toolbar and the recent-files list, because
// both look items up by name. Commands are bound only after the controls and queries exist,
// because each SetCommand reruns UpdateCommandStates, which reads the page control and the
// resources query. FormCreate makes the grids, so tab stops are ordered after it.
TMainForm::TMainForm(TData& data, TMainWindowServices services)
    : TForm(nullptr), data_(data), services_(std::move(services)) {
    // The form is described without controls; they are added once the menu and toolbar exist.
    ui::DescribeForm(*this, {"MainForm", "Tavorin 7.0", bsSizeable, poDesigned, 620, 440}, {});
    // Smaller, the bottom panel has no room left for a grid below the tree and the calendar.
    setMinimumSize(kMinimumClientWidth, kMinimumClientHeight);
    MakeMenu();
    MakeToolBar();
    ui::AddControls(
        *this,
        {
            // name                  class           parent                left top width height caption  properties
            {FORM_MEMBER(TopPanel), "TPanel", "", 0, 29, 620, 172, "", "Align=alTop; BevelOuter=bvNone"},
            {FORM_MEMBER(ResourcePanel), "TPanel", "TopPanel", 0, 0, 200, 172, "", "Align=alLeft; BevelOuter=bvNone"},
            {FORM_MEMBER(ResourceTreeView), "TTreeView", "ResourcePanel", 0, 0, 200, 172, "", "Align=alClient"},
            {"ResourceSplitter", "TSplitter", "TopPanel", 200, 0, 3, 172, "", "Align=alLeft"},
            {FORM_MEMBER(CalendarPanel), "TPanel", "TopPanel", 203, 0, 417, 172, "",
             "Align=alClient; BevelOuter=bvNone"},
            {FORM_MEMBER(StatusBar), "TStatusBar", "", 0, 421, 620, 19},
            {"PanelSplitter", "TSplitter", "", 0, 201, 620, 3, "", "Align=alTop"},
            {FORM_MEMBER(BottomPanel), "TPanel", "", 0, 204, 620, 217, "", "Align=alClient; BevelOuter=bvNone"},
            {FORM_MEMBER(DateLabel), "TLabel", "BottomPanel", 0, 0, 620, 20, "",
             "AutoSize=False; Align=alTop; Alignment=taCenter; Font.Style=fsBold; Font.Height=-13"},
            {FORM_MEMBER(CalendarScrollBar), "TScrollBar", "BottomPanel", 0, 200, 620, 17, "",
             "Align=alBottom; Position=50"},
            {FORM_MEMBER(DataPageControl), "TPageControl", "BottomPanel", 0, 20, 620, 180, "", "Align=alClient"},
            {FORM_MEMBER(DayViewTabSheet), "TTabSheet", "DataPageControl", 0, 0, 612, 169, "Day View"},
            {FORM_MEMBER(DayNoResourcesLabel), "TLabel", "DayViewTabSheet", 8, 8, 220, 16, "No Resources Selected"},
            {FORM_MEMBER(MultiDayViewTabSheet), "TTabSheet", "DataPageControl", 0, 0, 612, 169, "Multi Day View"},
            {FORM_MEMBER(MultiDayNoResourcesLabel), "TLabel", "MultiDayViewTabSheet", 8, 8, 220, 16,
             "No Resources Selected"},
            {FORM_MEMBER(WeekViewTabSheet), "TTabSheet", "DataPageControl", 0, 0, 612, 169, "Week View"},
            {FORM_MEMBER(WeekNoResourcesLabel), "TLabel", "WeekViewTabSheet", 8, 8, 220, 16, "No Resources Selected"},
            {FORM_MEMBER(MonthViewTabSheet), "TTabSheet", "DataPageControl", 0, 0, 612, 169, "Month View"},
            {FORM_MEMBER(MonthNoResourcesLabel), "TLabel", "MonthViewTabSheet", 8, 8, 220, 16, "No Resources Selected"},
            {FORM_MEMBER(RemindersTabSheet), "TTabSheet", "DataPageControl", 0, 0, 612, 169, "Reminders"},
            {FORM_MEMBER(NoRemindersPanel), "TPanel", "RemindersTabSheet", 0, 0, 612, 169,
             "There are no reminders on this date", "Align=alClient; BevelOuter=bvNone"},
            {FORM_MEMBER(TasksTabSheet), "TTabSheet", "DataPageControl", 0, 0, 612, 169, "Tasks"},
            {FORM_MEMBER(UpDownWeekViewResource), "TUpDown", "BottomPanel", 432, 0, 34, 21, "",
             "Orientation=udHorizontal; Visible=False"},
            {FORM_MEMBER(WeekViewResourceComboBox), "TComboBox", "BottomPanel", 470, 0, 150, 21, "", "Visible=False"},
        });
    // Limits the week view's resource chooser to the entries of its list.
    WeekViewResourceComboBox->SetStyle(csDropDownList);
    // The week view's resource chooser stands in the date's row: the row is as high as the chooser, so that the
    // chooser does not cover the tabs below it.
    DateLabel->SetHeight(
        std::max({DateLabel->Height(), UpDownWeekViewResource->Height(), WeekViewResourceComboBox->Height()}));
    // Narrower, the view tabs would hide behind the tab row's arrows.
    setMinimumWidth(std::max(minimumWidth(), DataPageControl->WidthForTabs()));
    // Two status panels, 150 and 50 pixels wide.
    StatusBar->AddPanel(150);
    StatusBar->AddPanel(50);

    Calendar = new TwwMonthCalendar(CalendarPanel);
    Calendar->SetName(QStringLiteral("Calendar"));
    Calendar->SetAlign(alClient);

    // Starts off. A tick does nothing until a RefreshView routine is set, and RunCommand pauses
    // the timer while a command runs.
    RefreshTimer = new TTimer(this);
    RefreshTimer->SetEnabled(false);
    RefreshTimer->SetOnTimer([this](QObject*) {
        if (RefreshView) RefreshView();
    });
    // Off until enabled; each tick runs one ReadAheadStep.
    readAheadTimer_ = new TTimer(this);
    readAheadTimer_->SetEnabled(false);
    readAheadTimer_->SetOnTimer([this](QObject*) { ReadAheadStep(); });
    OpenDialog = new TOpenDialog(this);
    OpenDialog->SetDefaultExt(QStringLiteral("tvd"));
    // Pairs of description and pattern. Filter index 2 counts from 1, so the dialog opens on the
    // entry that covers both .rvd and .tvd.
    OpenDialog->SetFilter(
        QStringLiteral("Ranvel Database (*.rvd)|*.rvd|Tavorin Database (*.rvd; *.tvd)|*.rvd;*.tvd|"
                       "MS Access (*.mdb)|*.mdb|All Files (*.*)|*.*"));
    OpenDialog->SetFilterIndex(2);
    OpenDialog->SetOptions(TOpenOptions{ofFileMustExist, ofHideReadOnly});
    DvMru = new TDvMru(this);
    // The recent files hang under ReopenItem. That item has no command, so UpdateCommandStates
    // enables it only once it holds entries.
    DvMru->SetMenuItem(Item(QStringLiteral("ReopenItem")));
    DvMru->OnClick = [this](QObject* sender) { MruClick(sender); };
    DvFormPosition = new TDvFormPosition(this);
    DvCheckUpdates = new TDvCheckUpdates(this);
    DvCheckUpdates->CheckEnabled = false;

    // All three queries share the data module's connection; only the resources and groups queries
    // get their SQL here.
    for (TADOQuery* query : {&ResourcesQuery, &GroupsQuery, &RemindersQuery})
        query->SetConnection(&data_.ADOConnection);
    ResourcesQuery.SQL.SetText(QStringLiteral("select *\nfrom Resources\norder by ResourceName"));
    GroupsQuery.SQL.SetText(QStringLiteral("select *\nfrom Groups\norder by GroupName"));

    // Only the hooks that are set are bound, and each lambda keeps a copy of its command. An item
    // whose hook is empty gets no command, so UpdateCommandStates keeps it disabled.
    for (const auto& [itemName, member] : kServiceCommands) {
        if (const auto& command = services_.*member)
            SetCommand(QString::fromLatin1(itemName), [this, command] { command(*this); });
    }
    SetCommand(QStringLiteral("OpenItem"), [this] { OpenItemClick(); });
    SetCommand(QStringLiteral("CloseItem"), [this] { CloseDatabase(); });
    SetCommand(QStringLiteral("ExitItem"), [this] { Close(); });
    SetCommand(QStringLiteral("StatusBarItem"), [this] { StatusBarItemClick(); });
    SetCommand(QStringLiteral("ToolbarItem"), [this] { ToolbarItemClick(); });
    SetCommand(QStringLiteral("LogonAsAdministratorItem"), [this] { LogonAsAdministratorItemClick(); });
    SetCommand(QStringLiteral("EmailSettingsWizardItem"), [this] { data_.RunEmailSettingsWizard(); });
    SetCommand(QStringLiteral("UserSettingsItem"), [this] { UserPreferencesItemClick(*this, data_); });
    InstallViewSizeCommands(*this);

    ConnectListsAndCommands();
    OnShow = [this](QObject*) { FormShow(); };
    OnClose = [this](QObject*, TCloseAction&) { FormClose(); };
    // The show and close handlers are set before FormCreate runs.
    FormCreate();
    // Needs the grids that FormCreate's MakeGrids has just made.
    OrderTabStops();
    Loaded();
}

// Clears the view events and the tree's handler, both of which call into this window, before its
// members are destroyed.
TMainForm::~TMainForm() {
    ConnectViewEvents(false);
    ResourceTreeView->OnChanging = nullptr;
}

// Every item except a separator sends its click to RunCommand by name. A command can therefore be
// bound later, and a click on an item with no command does nothing. The resource information item
// is made without a place in the menu bar. It is stored in the item map so the toolbar and NeedsOf
// can find it.
void TMainForm::MakeMenu() {
    MainMenu = new TMainMenu(this);
    for (const MenuRow& row : kMenu) {
        TMenuItem* item = ui::AddMenuItem(*MainMenu, items_, this, row.name, row.parent, row.caption);
        const QString name = item->objectName();
        item->SetShortCut(row.shortCut);
        // The name is captured by value, so the lambda does not depend on the row.
        if (!item->IsLine()) item->OnClick = [this, name](QObject*) { RunCommand(name); };
    }
    auto* info = new TMenuItem(this);
    info->SetCaption(QString::fromLatin1(kResourceInformation.caption));
    info->OnClick = [this](QObject*) { RunCommand(QStringLiteral("ResourceInformationItem")); };
    items_[QString::fromLatin1(kResourceInformation.name)] = info;
    Item(QStringLiteral("ISAMStatisticsItem"))->SetVisible(false);
    // Stays off until UpdateCommandStates finds a last modified booking.
    Item(QStringLiteral("LastModifiedBookingItem"))->SetEnabled(false);
    // Kept so that UpdateShortCuts can hand Insert, Ctrl+E and Delete back to the booking items
    // when a grid tab returns.
    NewBookingShortCut = Item(QStringLiteral("NewBookingItem"))->ShortCut();
    ViewBookingShortCut = Item(QStringLiteral("ViewBookingItem"))->ShortCut();
    DeleteBookingShortCut = Item(QStringLiteral("DeleteBookingItem"))->ShortCut();
}

void TMainForm::MakeToolBar() {
    ToolBar = new TToolBar(this);
    ToolBar->SetName(QStringLiteral("ToolBar"));
    ToolBar->SetShowHint(true);
    for (const ToolRow& row : kTools) {
        if (!row.item) {
            ToolBar->AddSeparator();
            continue;
        }
        auto* button = new TToolButton(ToolBar);
        TMenuItem* item = Item(QString::fromLatin1(row.item));
        button->SetMenuItem(item);
        // The picture shows on the button only; the hint names the command.
        item->Action()->setIcon(row.picture ? row.picture() : ui::StandardIcon(row.icon));
        item->Action()->setIconVisibleInMenu(false);
        item->Action()->setToolTip(QString::fromLatin1(row.hint));
        button->SetHint(QString::fromLatin1(row.hint));
    }
}

void TMainForm::MakeGrids() {
    DayGrid = new TDayGrid(DayViewTabSheet);
    MultiDayGrid = new TMultiDayGrid(MultiDayViewTabSheet);
    WeekGrid = new TWeekGrid(WeekViewTabSheet);
    MonthGrid = new TTavorinMonthGrid(MonthViewTabSheet);
    MonthGrid->LineSpacing = 1;
    MonthGrid->Margin = 4;
    // The four grids fill their tabs.
    for (TCustomGrid* grid : std::initializer_list<TCustomGrid*>{DayGrid, MultiDayGrid, WeekGrid, MonthGrid}) {
        grid->SetAlign(alClient);
        // A view shows its grid once it has loaded resources; until then the tab says that none are selected.
        grid->Hide();
    }
    DayGrid->SetName(QStringLiteral("DayGrid"));
    MultiDayGrid->SetName(QStringLiteral("MultiDayGrid"));
    WeekGrid->SetName(QStringLiteral("WeekGrid"));
    MonthGrid->SetName(QStringLiteral("MonthGrid"));
}

// The controls were made in the order their containers need, which put the tabs before the calendar and the grids
// after the task list. Tab goes as the window is read: the tree, the calendar beside it, the week view's resource
// choice above the tabs, the tabs, then what the active tab shows, and round to the tree again. Hidden controls
// (the other tabs' lists, the resource choice outside the week view) are passed over.
void TMainForm::OrderTabStops() {
    QWidget* const order[] = {
        ResourceTreeView, Calendar,  WeekViewResourceComboBox,  DataPageControl,      DayGrid, MultiDayGrid,
        WeekGrid,         MonthGrid, TaskLists->ReminderDBGrid, TaskLists->TasksGrid,
    };
    // Each call puts order[i] right after order[i - 1]; the ten widgets need nine calls.
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void TMainForm::FormCreate() {
    // The booking stores are made here but get their connection only in FormShow.
    DayBookings = std::make_unique<TResourceBookings>();
    WeekBookings = std::make_unique<TResourceBookings>();
    DateBookings = std::make_unique<TResourceDateBookings>();
    MonthBookings = std::make_unique<TResourceDateBookings>();
    MakeGrids();
    // Takes the current client size, as the window has not been shown yet.
    Preferences.LoadUserPreferences(*VersionHistory, ClientWidth(), ClientHeight(), DvMru);
    // Fonts and row heights, grid times, weekday flags, the month grid's options, colours, rollover hints and
    // their menu marks, the calendar's options and the first day of the week: through the routine that applies
    // the settings dialog's OK, so that a start shows what the dialog last saved.
    ApplyUserPreferences(*this);

    // Sorted by text, the Groups branch shows above the Resources branch.
    ResourceTreeView->SetSortByText(true);
    ResourcesNode = ResourceTreeView->AddChild(nullptr, QStringLiteral("Resources"));
    GroupsNode = ResourceTreeView->AddChild(nullptr, QStringLiteral("Groups"));
    ResourcesNode->SetExpanded(Preferences.RTVExpandResources);
    GroupsNode->SetExpanded(Preferences.RTVExpandGroups);
    // Also refuses a null node, so the selection only moves to a resource or group under one of
    // the two branches.
    ResourceTreeView->OnChanging = [this](QObject*, TTreeNode* node, bool& allow) {
        // A branch is never the selected node.
        allow = node && node->Parent();
    };
    // One handler serves both events and records the branch's new state for the next start.
    ResourceTreeView->OnExpanded = ResourceTreeView->OnCollapsed = [this](QObject*, TTreeNode* node) {
        if (node == ResourcesNode) Preferences.RTVExpandResources = node->Expanded();
        if (node == GroupsNode) Preferences.RTVExpandGroups = node->Expanded();
    };
    // A change of tab moves the shortcuts, re-enables the commands for the new view and reloads it
    // when a database is open.
    DataPageControl->OnChange = [this](QObject*) {
        UpdateShortCuts();
        UpdateCommandStates();
        if (DatabaseOpen() && RefreshView) RefreshView();
    };

    // The calendar shows a whole month at any font.
    TopPanel->SetHeight(
        std::max(Preferences.TopPanel > 0 ? Preferences.TopPanel : TopPanel->Height(), Calendar->minimumHeight()));
    // A saved width of 0 or less keeps the designed 200.
    if (Preferences.ResourcePanel > 0) ResourcePanel->SetWidth(Preferences.ResourcePanel);
    Item(QStringLiteral("StatusBarItem"))->SetChecked(Preferences.StatusBar);
    StatusBar->SetVisible(Preferences.StatusBar);
    // The platform's toolbar needs no common-controls library of a version.
    Item(QStringLiteral("ToolbarItem"))->SetChecked(Preferences.Toolbar);
    ToolBar->SetVisible(Preferences.Toolbar);
    Item(QStringLiteral("PrintPredefinedItem"))->SetChecked(Preferences.ReportsPrint);
    Item(QStringLiteral("PreviewPredefinedItem"))->SetChecked(!Preferences.ReportsPrint);

    // Resets the load statistics.
    LoadCount = 0;
    TotalLoadTime = 0;
    MaxLoadTime = 0;
    DvFormPosition->LoadPosition(QString());
    UpdateShortCuts();

    // The URL starts empty; CheckForUpdatesAtStart reads it from the registry before any check.
    DvCheckUpdates->RootKey = HKCU;
    DvCheckUpdates->Key = QStringLiteral("\\Updates");
    DvCheckUpdates->URL = QString();
    DvCheckUpdates->CheckPrefix = QStringLiteral("tavorin7verinfo");
    DvCheckUpdates->Caption = QStringLiteral("Tavorin Check for Updates");
    ConnectViews();
}

void TMainForm::FormShow() {
    // The four booking stores are connected here rather than in FormCreate.
    DayBookings->SetConnection(&data_.ADOConnection);
    WeekBookings->SetConnection(&data_.ADOConnection);
    DateBookings->SetConnection(&data_.ADOConnection);
    MonthBookings->SetConnection(&data_.ADOConnection);
    // The data module's per-user settings are read by now; they were not when the window was made.
    ApplyDisplayAs24Hour();
    // With no database open, the data panels are hidden.
    if (!DatabaseOpen()) ShowDatabasePanels(false);
    UpdateCommandStates();
    UpdateCaption();
}

// Turns the view events off and closes the database before the layout is stored. The panel sizes
// and the status bar and toolbar marks go into Preferences first, so that SaveLayout writes the
// final values.
void TMainForm::FormClose() {
    ConnectViewEvents(false);
    Hide();
    if (DatabaseOpen()) CloseDatabase();
    Preferences.TopPanel = TopPanel->Height();
    Preferences.ResourcePanel = ResourcePanel->Width();
    Preferences.StatusBar = Item(QStringLiteral("StatusBarItem"))->Checked();
    Preferences.Toolbar = Item(QStringLiteral("ToolbarItem"))->Checked();
    SaveSettingsOrSay([this] {
        Preferences.SaveLayout(*VersionHistory, DvMru);
        DvFormPosition->SavePosition(QString());
    });
}

// Throws for an unknown name instead of returning null, so callers use the result without a check.
// A misspelled name in a table fails at start.
TMenuItem* TMainForm::Item(const QString& name) const {
    const auto found = items_.find(name);
    if (found == items_.end()) throw Exception(QStringLiteral("no menu item ") + name);
    return found->second;
}

// Looks the item up only for its throw, so an unknown name is refused before anything is stored. A
// second call for the same item replaces its command. Clearing the cache lets UpdateCommandStates
// recompute whether each item has a command.
void TMainForm::SetCommand(const QString& itemName, std::function<void()> command) {
    Item(itemName);
    commands_[itemName] = std::move(command);
    commandItems_.clear();
    UpdateCommandStates();
}

// A name with no command, or an empty one, is ignored. The refresh timer is restarted through
// UpdateRefreshTimer only if it was on before.
void TMainForm::RunCommand(const QString& itemName) {
    const auto found = commands_.find(itemName);
    if (found == commands_.end() || !found->second) return;
    // A command's window is modal: the views are not reloaded behind it.
    const bool timerWasOn = RefreshTimer->Enabled();
    RefreshTimer->SetEnabled(false);
    // Copies the function before calling it, so the command still runs if it rebinds its own item.
    const auto command = found->second;
    command();
    if (timerWasOn) UpdateRefreshTimer();
}

// The flags build on each other: write access and resources both imply an open database. With no
// active page, gridView is true, because a null page matches neither list tab.
void TMainForm::UpdateCommandStates() {
    const bool c = DatabaseOpen();
    const bool w = c && !data_.ReadOnlyAccess;
    const bool r = c && ResourcesQuery.Active() && ResourcesQuery.RecordCount() > 0;
    const TTabSheet* page = DataPageControl->ActivePage();
    const bool gridView = page != RemindersTabSheet && page != TasksTabSheet;
    // The items with what they need, looked up once: a change of view updates them all.
    if (commandItems_.empty()) {
        for (const auto& [name, needs] : NeedsOf())
            commandItems_.push_back(
                {Item(name), static_cast<int>(needs), name == QLatin1String("NewItem"), commands_.count(name) > 0});
    }
    for (const CommandItem& command : commandItems_) {
        bool allowed = true;
        switch (static_cast<Needs>(command.needs)) {
            case Needs::Nothing: allowed = true; break;
            case Needs::Database: allowed = c; break;
            case Needs::Write: allowed = w; break;
            case Needs::Resources: allowed = r; break;
            case Needs::LastModified:
                // Also needs a booking window whose last modified booking id is not 0.
                allowed = r && bookingWindow_ && bookingWindow_->LastModifiedBookingId() != 0;
                break;
            case Needs::Administrator: allowed = w && data_.AdministratorMode; break;
            case Needs::GridView: allowed = c && gridView; break;
        }
        // The installation may forbid new databases.
        if (command.newItem && data_.Restrictions && data_.Restrictions->Loaded)
            allowed = !data_.Restrictions->DisableFileNew;
        TMenuItem* item = command.item;
        // An item needs its condition and either a submenu, a separator, or a bound command. For
        // example, with a database open but no DatabaseProperties hook, DatabasePropertiesItem
        // stays disabled. CompactItem, which holds two items, is enabled whenever its need is met.
        const bool enabled = allowed && (HoldsItems(*item) || command.hasCommand);
        // Writes only a changed state.
        if (enabled != item->Enabled()) item->SetEnabled(enabled);
    }
    // Shows Queries, with its separator, only when a database is open and its settings allow user
    // SQL.
    const bool queries =
        c && data_.DatabaseSettings && data_.DatabaseSettings->GetBool(QStringLiteral("AllowUserSQLQueries"));
    Item(QStringLiteral("QueriesItem"))->SetVisible(queries);
    Item(QStringLiteral("QueriesSeparator"))->SetVisible(queries);
}

// Insert, Ctrl+E and Delete belong to the booking items on the grid tabs and to the task items on
// the Tasks tab. No key is ever on two items at once. On the Reminders tab neither set has them;
// for example, there Insert runs nothing.
void TMainForm::UpdateShortCuts() {
    const TTabSheet* page = DataPageControl->ActivePage();
    const bool tasks = page == TasksTabSheet;
    const bool grids = page != TasksTabSheet && page != RemindersTabSheet;
    Item(QStringLiteral("NewBookingItem"))->SetShortCut(grids ? NewBookingShortCut : TShortCut(scNone));
    Item(QStringLiteral("ViewBookingItem"))->SetShortCut(grids ? ViewBookingShortCut : TShortCut(scNone));
    Item(QStringLiteral("DeleteBookingItem"))->SetShortCut(grids ? DeleteBookingShortCut : TShortCut(scNone));
    Item(QStringLiteral("NewTaskItem"))->SetShortCut(tasks ? TShortCut(VK_INSERT) : TShortCut(scNone));
    Item(QStringLiteral("ViewTaskItem"))->SetShortCut(tasks ? Ctrl('E') : TShortCut(scNone));
    Item(QStringLiteral("DeleteTaskItem"))->SetShortCut(tasks ? TShortCut(VK_DELETE) : TShortCut(scNone));
}

void TMainForm::StatusBarItemClick() {
    TMenuItem* item = Item(QStringLiteral("StatusBarItem"));
    item->SetChecked(!item->Checked());
    // The caption is updated only as the bar becomes visible.
    if (item->Checked()) UpdateCaption();
    StatusBar->SetVisible(item->Checked());
}

void TMainForm::ToolbarItemClick() {
    TMenuItem* item = Item(QStringLiteral("ToolbarItem"));
    item->SetChecked(!item->Checked());
    ToolBar->SetVisible(item->Checked());
}

// The URL comes from the Updates registry key and is trimmed. If the key or its value is missing,
// or the value is blank, no check runs. Otherwise the check runs only when GetIsTimeToCheck says
// it is due.
void TMainForm::CheckForUpdatesAtStart() {
    TDvRegistry reg(KEY_READ);
    if (VersionHistory->OpenReadKey(reg, DvCheckUpdates->Key) && reg.ValueExists(QStringLiteral("URL")))
        DvCheckUpdates->URL = reg.ReadString(QStringLiteral("URL")).trimmed();
    if (DvCheckUpdates->URL.isEmpty()) return;
    if (DvCheckUpdates->GetIsTimeToCheck()) DvCheckUpdates->CheckNow(this, false, true);
}

void TMainForm::SaveBackupDialogFlags() { Preferences.SaveBackupDialogFlags(*VersionHistory); }
