// The main window's other commands: the task commands, the search, resource-editor, view, tools, reports and
// help items, each opening its window through the window's hooks and refreshing what it changed.
#include "app/main/MainFormCommands.h"

#include "app/main/MainForm.h"
#include "app/main/MainFormTasks.h"
#include "controls/edit/MonthCalendar.h"
#include "core/util/DvSysUtils.h"
#include "core/util/DvVersionInfo.h"
#include "data/forms/ReportsMenu.h"
#include "data/module/DataModule.h"
#include "grids/BookingGrid.h"
#include "grids/MonthGrid.h"
#include "mail/EmailDulvexInfoForm.h"
#include "platform/db/Field.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/SystemFacts.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Menus.h"
#include "platform/ui/UpDown.h"
#include "util/DesktopOpen.h"
#include "util/DvLog.h"
#include "util/HelpRouter.h"
#include "util/Updates.h"

#include <QFileInfo>
#include <QUrl>

namespace {

const QString kNotConnected = QStringLiteral("Could not connected to the Internet");
const QString kSupportAddress = QStringLiteral("mailto:support@dulvex.example");
const QString kHomePage = QStringLiteral("https://www.dulvex.example/");

// Why an address did not open: the desktop has no program for it.
QString NoProgramFor(const QString& address) {
    const QString mailto = QStringLiteral("mailto:");
    return address.startsWith(mailto)
               ? QStringLiteral("No e-mail program is set up on this computer to write to ") +
                     address.mid(mailto.size()) + u'.'
               : QStringLiteral("No web browser is set up on this computer to open ") + address + u'.';
}

bool Is(const QString& value, const char* name) { return value.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

// The resource or group the window shows in a branch of its tree: the selection when it lies there, else the name
// remembered from the last session when the branch holds it, else the branch's first. The remembered name alone is
// empty for a new file, is not changed by a choice in the tree until the file closes, and may name what another
// file held.
QString ShownName(const TMainForm& form, const TTreeNode* branch, const QString& remembered) {
    // The tree's current selection is used only when it is a direct child of this branch; a
    // selected branch node itself, or a node in the other branch, falls through to the remembered
    // name.
    const TTreeNode* selected = form.ResourceTreeView->Selected();
    if (selected && selected->Parent() == branch) return selected->Text();
    // An exact, case-sensitive match against the branch's children; a remembered name that differs
    // only in case is not found here.
    for (int i = 0; i < branch->Count(); ++i)
        if (branch->Item(i)->Text() == remembered) return remembered;
    // An empty branch gives an empty name, so the request then carries no resource or group.
    return branch->Count() > 0 ? branch->Item(0)->Text() : QString();
}

}  // namespace

// Builds the report chooser's request from the calendar date, the three grids, the active tab and
// the resource view preference; only the radio-button names and column width vary by tab.
TReportsRequest ReportsRequestOf(TMainForm& form) {
    TReportsRequest request;
    request.Date = DateOf(form.Calendar->Date());
    request.DayGrid = form.DayGrid;
    request.WeekGrid = form.WeekGrid;
    request.MonthGrid = form.MonthGrid;
    const QString& view = form.Preferences.ResourceView;
    // An empty preference counts as "resources"; any value other than "resources" or "groups"
    // (compared ignoring case) sets neither flag, leaving ResourceChoice empty and the day tab's
    // ReportChoice empty too.
    const bool resources = view.isEmpty() || Is(view, "resources");
    const bool groups = Is(view, "groups");
    const TTabSheet* page = form.DataPageControl->ActivePage();
    if (page == form.DayViewTabSheet) {
        request.ColumnWidth = form.DayGrid->ColumnSize;
        if (resources) request.ReportChoice = QStringLiteral("DayViewRadioButton");
        else if (groups) request.ReportChoice = QStringLiteral("GroupDayViewRadioButton");
    } else if (page == form.MultiDayViewTabSheet) {
        // The multi-day and week tabs both preselect the week report; only the grid the column
        // width comes from differs.
        request.ColumnWidth = form.MultiDayGrid->ColumnSize;
        request.ReportChoice = QStringLiteral("WeekViewRadioButton");
    } else if (page == form.WeekViewTabSheet) {
        request.ColumnWidth = form.WeekGrid->ColumnSize;
        request.ReportChoice = QStringLiteral("WeekViewRadioButton");
    } else if (page == form.MonthViewTabSheet) {
        // The month grid gives its default column width, where the other grids give ColumnSize.
        request.ColumnWidth = form.MonthGrid->DefaultColWidth();
        request.ReportChoice = QStringLiteral("MonthViewRadioButton");
    } else if (page == form.RemindersTabSheet) {
        request.ReportChoice = QStringLiteral("ReminderListRadioButton");
    }
    if (resources) request.ResourceChoice = QStringLiteral("ResourceRadioButton");
    else if (groups) request.ResourceChoice = QStringLiteral("ResourceGroupRadioButton");
    // Both names are filled whatever the view, so the chooser has a resource and a group ready if
    // the user switches between them.
    request.ResourceName = ShownName(form, form.ResourcesNode, form.Preferences.ResourceViewResource);
    request.GroupName = ShownName(form, form.GroupsNode, form.Preferences.ResourceViewGroup);
    return request;
}

// TaskLists is created first because the task, print and list commands dereference it when they
// run. A command is registered only when its service is present, so a missing service leaves its
// menu item without a command.
void TMainForm::ConnectListsAndCommands() {
    TaskLists = std::make_unique<TMainTaskLists>(*this, data_, services_);
    SetCommand(QStringLiteral("NewTaskItem"), [this] { TaskLists->NewTask(); });
    SetCommand(QStringLiteral("ViewTaskItem"), [this] { TaskLists->ViewTask(); });
    SetCommand(QStringLiteral("DeleteTaskItem"), [this] { TaskLists->DeleteTaskItemClick(); });

    // After the chooser closes, the reports menu is rebuilt and the caption refreshed.
    const auto openReports = [this] {
        if (!services_.Reports) return;
        services_.Reports(*this);
        RebuildReportsMenu();
        UpdateCaption();
    };
    if (services_.Reports) SetCommand(QStringLiteral("ReportsItem"), openReports);
    // Print is registered when either service exists. Off the tasks tab it falls to openReports,
    // which returns at once when Reports is absent, so with only PrintTasks present Print does
    // nothing there.
    if (services_.Reports || services_.PrintTasks)
        SetCommand(QStringLiteral("PrintItem"), [this, openReports] {
            if (DataPageControl->ActivePage() == TasksTabSheet) TaskLists->PrintTaskList();
            else openReports();
        });
    // Keeps the two items as a pair, one checked and the other cleared, and stores the choice.
    // RebuildReportsMenu's handler reads PreviewPredefinedItem's check at click time, so the
    // change applies to the next saved report run.
    const auto predefined = [this](bool print) {
        Item(QStringLiteral("PrintPredefinedItem"))->SetChecked(print);
        Item(QStringLiteral("PreviewPredefinedItem"))->SetChecked(!print);
        Preferences.ReportsPrint = print;
    };
    SetCommand(QStringLiteral("PrintPredefinedItem"), [predefined] { predefined(true); });
    SetCommand(QStringLiteral("PreviewPredefinedItem"), [predefined] { predefined(false); });

    // Search menu.
    if (services_.FindBookings)
        SetCommand(QStringLiteral("SearchBookingsItem"), [this] {
            // After the search window closes, the active view is redrawn and the booking tables
            // are requeried to pick up any edits made from it.
            services_.FindBookings(*this, DateOf(Calendar->Date()));
            ShowActiveView();
            data_.RequeryBookingTables();
        });
    if (services_.FindDeletedBookings)
        SetCommand(QStringLiteral("DeletedBookingsItem"), [this] { services_.FindDeletedBookings(*this); });
    if (services_.FindHistory) SetCommand(QStringLiteral("HistoryItem"), [this] { services_.FindHistory(*this); });
    if (services_.SearchDate)
        SetCommand(QStringLiteral("GoToDateItem"), [this] {
            TDateTime date = DateOf(Calendar->Date());
            // SearchDate may change date through its reference; false means the user cancelled,
            // and nothing else happens.
            if (!services_.SearchDate(*this, date)) return;
            Calendar->SetDate(date);
            const TDateTime shown = MonthGrid->Info.MonthStart;
            // Moving to another month, or to the same month in another year, clears the month grid
            // so that ShowActiveView loads the new month; within the shown month its data is kept.
            if (YearOf(date) != YearOf(shown) || MonthOf(date) != MonthOf(shown)) MonthGrid->ClearMonth();
            ShowActiveView();
        });

    // Edit menu: the resource editors.
    if (services_.EditFeatures)
        SetCommand(QStringLiteral("FeaturesItem"), [this] {
            services_.EditFeatures(*this);
            UpdateCaption();
        });
    if (services_.EditResources)
        SetCommand(QStringLiteral("ResourcesItem"), [this] {
            services_.EditResources(*this);
            // Resource edits requery the resource lists and the groups, then recompute the enabled
            // commands. The groups editor below only requeries the groups.
            RequeryResourceLists(true);
            UpdateCommandStates();
        });
    if (services_.EditGroups)
        SetCommand(QStringLiteral("GroupsItem"), [this] {
            services_.EditGroups(*this);
            RequeryResourceLists(false);
        });
    if (services_.ResourceInformation)
        SetCommand(QStringLiteral("ResourceInformationItem"), [this] { ResourceInformationClick(); });

    // View and Tools menus.
    const std::pair<const char*, TMainWindowServices::Command TMainWindowServices::*> plain[] = {
        {"ActiveUsersItem", &TMainWindowServices::UserList},
        {"DatabaseInformationItem", &TMainWindowServices::DatabaseInfo},
        {"QueriesItem", &TMainWindowServices::DataQuery},
        {"AboutItem", &TMainWindowServices::About},
    };
    // Each present service gets a closure holding its own copy of the command, so the menu item
    // keeps working from that copy.
    for (const auto& [itemName, member] : plain)
        if (const auto& command = services_.*member)
            SetCommand(QString::fromLatin1(itemName), [this, command] { command(*this); });
    if (services_.Import)
        SetCommand(QStringLiteral("ImportItem"), [this] {
            // The refresh timer stays off while the import runs. The view is redrawn only when the
            // import reports success.
            WithRefreshTimerOff([this] {
                if (services_.Import(*this)) ShowActiveView();
            });
            // The refresh command runs after every import, successful or not, once the timer is
            // back on.
            Item(QStringLiteral("RefreshItem"))->Click();
        });
    if (services_.Export)
        SetCommand(QStringLiteral("ExportItem"),
                   [this] { WithRefreshTimerOff([this] { services_.Export(*this, DateOf(Calendar->Date())); }); });

    // Help menu.
    SetCommand(QStringLiteral("HelpTopicsItem"), [] { util::ShowHelpContents(); });
    SetCommand(QStringLiteral("ReadTutorialItem"),
               [] { util::ShowHelpTopic(QStringLiteral("html\\tutorial\\tutorial.html")); });
    SetCommand(QStringLiteral("EmailItem"), [this] { OpenMakersAddress(kSupportAddress); });
    SetCommand(QStringLiteral("HomePageItem"), [this] { OpenMakersAddress(kHomePage); });
    // The dialog's list is cleared first, so each use shows only the lines gathered just now.
    SetCommand(QStringLiteral("LogSystemInfoItem"), [this] {
        TDvLogSystemInfoDialog dialog;
        dialog.LogLines.Clear();
        for (const QString& line : SystemInfoLines()) dialog.LogLines.Add(line);
        dialog.Execute();
    });
    SetCommand(QStringLiteral("UpdatesItem"), [this] {
        TUpdatesForm updates(this, DvCheckUpdates);
        updates.ShowModal();
    });
}

void TMainForm::OpenMakersAddress(const QString& address) {
    // The notice comes first: it tells what is about to happen, whether or not the connection is there.
    if (address.startsWith(QLatin1String("mailto:"))) mail::ShowMailProgramNotice(this);
    // With no connection, only the message is shown and nothing is opened; the mail notice above
    // has already appeared.
    if (!IsInternetConnected(true)) {
        MessageDlg(kNotConnected, mtInformation, {mbOK});
        return;
    }
    // A configured OpenAddress service replaces the desktop opener. A false result from either
    // gives the "no program" message, worded for mail or web by NoProgramFor.
    const bool opened = services_.OpenAddress ? services_.OpenAddress(address) : util::OpenWithDesktop(QUrl(address));
    if (!opened) MessageDlg(NoProgramFor(address), mtInformation, {mbOK});
}

void TMainForm::RebuildReportsMenu() {
    // The menu is rebuilt from the data module, entries placed relative to ReportsSeparator. Each
    // entry runs the saved report named by its caption.
    data::FillReportsMenu(data_, *Item(QStringLiteral("ReportsMenu")), Item(QStringLiteral("ReportsSeparator")),
                          [this](QObject* sender) {
                              const auto* item = dynamic_cast<TMenuItem*>(sender);
                              // Clicks from anything but a menu item, or with no saved-report
                              // service, are ignored.
                              if (!item || !services_.RunSavedReport) return;
                              const bool preview = Item(QStringLiteral("PreviewPredefinedItem"))->Checked();
                              // Mode 2 when the preview item is checked and 1 for print, read at
                              // click time so the last choice holds.
                              services_.RunSavedReport(*this, item->Caption(), preview ? 2 : 1);
                          });
}

// Requeries the resource query only when asked, but the groups query on every call. Each query
// keeps its current row across the requery, and the tree, view and caption are then refreshed.
void TMainForm::RequeryResourceLists(bool resources) {
    if (resources) {
        const TField& id = ResourcesQuery.FieldByName(QStringLiteral("ResourceId"));
        // Uses -1 as "no row": an empty query or a null id skips the Locate after the requery.
        const int resourceId = ResourcesQuery.IsEmpty() || id.IsNull() ? -1 : id.AsInteger();
        // Controls are detached during the requery, so bound lists are redrawn once and not for
        // every row.
        ResourcesQuery.DisableControls();
        ResourcesQuery.Requery();
        ResourcesQuery.EnableControls();
        if (resourceId != -1) ResourcesQuery.Locate(QStringLiteral("ResourceId"), resourceId);
        // The resource tables are requeried only when already open, so a closed table stays
        // closed.
        for (TADOTable* table : {&data_.ResourceTable, &data_.ResourceShadowTable})
            if (table->Active()) table->Requery();
    }
    // The group name is read only from an open, non-empty query; an empty name skips the Locate.
    const QString group = GroupsQuery.Active() && !GroupsQuery.IsEmpty()
                              ? GroupsQuery.FieldByName(QStringLiteral("GroupName")).AsString()
                              : QString();
    if (GroupsQuery.Active()) {
        GroupsQuery.DisableControls();
        GroupsQuery.Requery();
        GroupsQuery.EnableControls();
        if (!group.isEmpty()) GroupsQuery.Locate(QStringLiteral("GroupName"), group);
    }
    // The tree is rebuilt from the requeried lists, so renamed, added or deleted entries show
    // before the view reloads.
    FillResourceTree();
    if (RefreshView) RefreshView();
    UpdateCaption();
}

void TMainForm::ResourceInformationClick() {
    // With no resources selected the command stops here, so the later code always has at least one
    // selected resource.
    if (SelectedResources.GetCount() == 0) {
        MessageDlg(QStringLiteral("No resource selected"), mtInformation, {mbOK});
        return;
    }
    const TTabSheet* page = DataPageControl->ActivePage();
    // A cell with no resource gives -1, which is passed on to the information window as it is.
    const auto idOf = [](const TResourceItem* item) { return item ? item->ResourceId : -1; };
    int resourceId = -1;
    // The pressed cell, which keys move too, as for the booking commands: a drag leaves it where it began.
    if (page == DayViewTabSheet) {
        // The day grid's resources run across its columns, so the clicked column at row 0 names
        // one.
        resourceId = idOf(DayGrid->GetResource(DayGrid->ClickedCol, 0));
    } else if (page == MultiDayViewTabSheet) {
        // The multi-day grid's resources run down its rows, so the clicked row at column 0 names
        // one.
        resourceId = idOf(MultiDayGrid->GetResource(0, MultiDayGrid->ClickedRow));
    } else if (page == WeekViewTabSheet) {
        // The spinner's position is clamped into the list, and the check above keeps the upper
        // bound at 0 or more. With 3 resources, position 5 gives item 2.
        resourceId = idOf(SelectedResources.GetItem(
            std::clamp(UpDownWeekViewResource->Position(), 0, SelectedResources.GetCount() - 1)));
    } else if (page == MonthViewTabSheet) {
        // The first selected resource is the default; a booking line under the last click replaces
        // it.
        resourceId = idOf(SelectedResources.GetItem(0));
        // A booking line under the last click names its own resource, one of several a group shows.
        // "<more>" on an overflowing cell's last line is no booking line.
        const int clicked = MonthGrid->ClickedLine;
        const TMonthGridCellInfo* info = MonthGrid->GetCellInfo(MonthGrid->ClickedCol, MonthGrid->ClickedRow);
        if (info && clicked > 0 && clicked < info->LineCount() &&
            !(info->Overflow && clicked == MonthGrid->LinesPerCell() - 1))
            if (const TMonthDateBookingCellRow* line = info->GetLine(clicked)) resourceId = line->ResourceId;
    } else {
        // The tasks and reminders tabs have no resource to show.
        MessageDlg(QStringLiteral("There is no resource selected to view."), mtInformation, {mbOK});
        return;
    }
    services_.ResourceInformation(*this, resourceId);
}

// Builds the system information text: a heading and the program file's name with its version, then
// the database and its user mode, then the network and desktop user names.
QStringList TMainForm::SystemInfoLines() {
    QString version;
    GetFileVersionText(rtl::ExeName(), 1, version);
    QStringList lines{QStringLiteral("System Information"), QString(),
                      QStringLiteral("Generated by ") + QFileInfo(rtl::ExeName()).fileName() + u' ' + version,
                      QString()};
    if (DatabaseOpen()) {
        lines << QStringLiteral("Database: ") + data_.DatabaseFileName;
        // An inactive or empty global table gives mode 0, which, like any value but 1 and 2, reads
        // as unknown.
        const int mode = data_.GlobalTable.Active() && !data_.GlobalTable.IsEmpty()
                             ? data_.GlobalTable.FieldByName(QStringLiteral("UseridMode")).AsInteger()
                             : 0;
        lines << (mode == 2   ? QStringLiteral("Userid Mode: Novell Userid")
                  : mode == 1 ? QStringLiteral("Userid Mode: Workstation Logon")
                              : QStringLiteral("Userid Mode: Unknown"));
    } else {
        lines << QStringLiteral("Database: No database open") << QStringLiteral("Userid Mode: n/a");
    }
    // Detection runs on every call, before Present and UserName are read.
    data_.DvNwClient.DetectUser();
    lines << (data_.DvNwClient.Present ? QStringLiteral("Novell userid: \"") + data_.DvNwClient.UserName + u'"'
                                       : QStringLiteral("Novell userid: n/a"));
    lines << QStringLiteral("Windows userid: ") + TData::GetWindowsUserName();
    return lines;
}
