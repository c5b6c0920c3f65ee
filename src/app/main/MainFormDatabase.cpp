// The main window and the open database: opening and closing, the resource tree, caption and status bar,
// the recent files and the administrator login.
#include "app/main/MainForm.h"

#include "app/main/MainFormTasks.h"
#include "controls/edit/MonthCalendar.h"
#include "data/forms/PasswordForms.h"
#include "data/module/DataModule.h"
#include "grids/BookingGrid.h"
#include "grids/MonthGrid.h"
#include "platform/rtl/CaseFold.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ProgressPanel.h"
#include "platform/ui/Timer.h"
#include "util/DvMru.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHash>
#include <algorithm>
#include <optional>

namespace {

// Every caption ends with this title; with no database open it is the whole caption.
const QString kProgramTitle = QStringLiteral("Tavorin 7.0");

// The status bar writes a panel's text 4 pixels inside each side of its frame.
constexpr int kPanelTextMargins = 10;

// Gives null for a null node or for a node whose data is some other type. FillBranch deletes such
// nodes as unmarked.
TResourceTreeNodeData* NodeData(const TTreeNode* node) {
    return node ? dynamic_cast<TResourceTreeNodeData*>(node->Data()) : nullptr;
}

}  // namespace

bool TMainForm::DatabaseOpen() const { return data_.ADOConnection.Connected(); }

// Closes any open database first and resets the load statistics. The progress panel lives only
// while the connection is attempted. A failed connection hides the database panels and leaves the
// refresh timer off, returning without throwing.
void TMainForm::OpenDatabase(const QString& fileName, const QString& password, const QString& message) {
    if (DatabaseOpen()) CloseDatabase();
    LoadCount = 0;
    TotalLoadTime = 0;
    MaxLoadTime = 0;
    bool opened = false;
    {
        std::optional<ui::ProgressPanel> progress;
        if (!message.isEmpty()) progress.emplace(this, message);
        opened = data_.ConnectDatabase(fileName, password);
    }
    if (!opened) {
        ShowDatabasePanels(false);
        UpdateRefreshTimer();
        return;
    }
    // Whatever fails from here on leaves no half-open database behind.
    try {
        ResourcesQuery.Open();
        // Opening the groups query here lets ShowOnlyGroupNameField find it active just below.
        RestoreResourceAndGroupPosition();
        ShowOnlyResourceNameField();
        ShowOnlyGroupNameField();
        const TDateTime today = DateOf(rtl::CurrentClock().Now());
        Calendar->SetDate(today + 124);
        Calendar->SetDate(today);
        // The reminders query is set up before CheckReminders runs. Its TheDate and TheNextDate
        // parameters are filled there with a day and the day after.
        RemindersQuery.SQL.SetText(
            QStringLiteral("select Bookings.BookingId, Bookings.Trans,\n"
                           "   Bookings.BookingStart, Bookings.Client, Bookings.Description, Bookings.Reminder\n"
                           "from Bookings\n"
                           "where ((Bookings.BookingStart >= :TheDate) and (Bookings.BookingStart < :TheNextDate))\n"
                           "   and (Bookings.Reminder is not null)\n"
                           "order by Bookings.BookingStart"));
        // Without the service, no booking window is created; CloseDatabase has already reset any
        // previous one.
        if (services_.CreateBookingWindow) bookingWindow_ = services_.CreateBookingWindow(data_);
        // Its views open on their "View Top" times, wherever the previous database's were scrolled to.
        OpenTimeGridsAtInitialTime();
        // The panels are shown and laid out before the view loads, so that its grid is loaded at its own size
        // and the window is painted once, not again when the grid's scroll bars settle.
        ShowDatabasePanels(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        FillResourceTree();
        if (RefreshView) RefreshView();
        // Connected only once the tree is filled and the view loaded, so filling does not reload
        // the view again.
        ConnectViewEvents(true);
        // The view was loaded just above: laid out only, the week view too.
        if (LayoutActiveView) LayOutView(false);
        // Marked only: the window is painted once, below, or before the reminders message by its own loop.
        Invalidate();
        CheckReminders();
        UpdateCaption();
        UpdateCommandStates();
        RebuildReportsMenu();
        SettleLayout();
        Repaint();
    } catch (...) {
        CloseDatabase();
        throw;
    }
    // These run only after a complete open. AskForResources may start the wizard, and the timer
    // starts only when the preferences enable it.
    StartReadAhead();
    AskForResources();
    UpdateRefreshTimer();
}

void TMainForm::CloseDatabase() {
    // Both timers stop first, so no refresh or read-ahead tick runs during teardown.
    RefreshTimer->SetEnabled(false);
    readAheadTimer_->SetEnabled(false);
    openSteps_.clear();
    neighbourSteps_.clear();
    // Recorded while still connected. The names are cleared so that a selection on a branch node,
    // or no selection, leaves both empty.
    if (DatabaseOpen()) DvMru->AddFile(data_.DatabaseFileName);
    Preferences.ResourceViewResource.clear();
    Preferences.ResourceViewGroup.clear();
    const TTreeNode* selected = ResourceTreeView->Selected();
    if (DatabaseOpen() && selected) {
        if (selected->Parent() == ResourcesNode) Preferences.ResourceViewResource = selected->Text();
        if (selected->Parent() == GroupsNode) Preferences.ResourceViewGroup = selected->Text();
    }
    // The tree nodes are left in place; the next FillResourceTree removes those the new database
    // lacks.
    TaskLists->CloseLists();
    for (TADOQuery* query : {&ResourcesQuery, &GroupsQuery, &RemindersQuery}) query->Close();
    data_.DisconnectDatabase();
    bookingWindow_.reset();
    SelectedResources.Clear();
    LoadCount = 0;
    TotalLoadTime = 0;
    MaxLoadTime = 0;
    ShowDatabasePanels(false);
    // Detached so that tree changes and resizes no longer reload a view with no data behind it.
    ConnectViewEvents(false);
    UpdateCaption();
    UpdateCommandStates();
}

void TMainForm::SettleLayout() {
    // Layouts, scroll bars and the repaints of widgets just shown come in posted events: a paint before them is
    // painted over again once they land.
    QWidget* const areas[] = {ResourceTreeView, DayGrid, MultiDayGrid, WeekGrid, MonthGrid};
    // A second pass delivers what the first pass's deliveries posted.
    for (int pass = 0; pass < 2; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (QWidget* area : areas) QCoreApplication::sendPostedEvents(area, QEvent::MetaCall);
    }
    // Repaints are delivered last, after the layout has settled.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

void TMainForm::ShowDatabasePanels(bool show) {
    for (TPanel* panel : {ResourcePanel, CalendarPanel, BottomPanel}) panel->SetVisible(show);
}

// viewEventsConnected_ records the state. Disconnecting installs empty handlers rather than
// leaving the old closures.
void TMainForm::ConnectViewEvents(bool connect) {
    viewEventsConnected_ = connect;
    ResourceTreeView->OnChange = connect ? TTVChangedEvent([this](QObject*, TTreeNode*) {
        if (DatabaseOpen() && RefreshView) RefreshView();
    })
                                         : TTVChangedEvent();
    OnResize = connect ? TNotifyEvent([this](QObject*) {
        if (LayoutActiveView) LayoutActiveView();
    })
                       : TNotifyEvent();
}

void TMainForm::UpdateRefreshTimer() {
    RefreshTimer->SetInterval(Preferences.RefreshIntervalMs());
    // Runs only when the preference enables it and a database is open, so any closing path leaves
    // it stopped once this is called.
    RefreshTimer->SetEnabled(Preferences.RefreshEnabled && DatabaseOpen());
}

void TMainForm::RememberResourceAndGroupPosition() {
    // An inactive query, or one past its last row, remembers an empty name.
    Preferences.ResourceViewResource = ResourcesQuery.Active() && !ResourcesQuery.Eof()
                                           ? ResourcesQuery.FieldByName(QStringLiteral("ResourceName")).AsString()
                                           : QString();
    Preferences.ResourceViewGroup = GroupsQuery.Active() && !GroupsQuery.Eof()
                                        ? GroupsQuery.FieldByName(QStringLiteral("GroupName")).AsString()
                                        : QString();
}

// Opens either query if needed and moves it to the remembered name.
void TMainForm::RestoreResourceAndGroupPosition() {
    const auto locate = [](TADOQuery& query, const QString& field, QString& name) {
        if (!query.Active()) query.Open();
        // A remembered name longer than the column cannot be in it; its first characters may be.
        const int size = query.FieldByName(field).Size();
        // The truncation writes back into the preference itself. A 25-character name against a
        // 20-character column is shortened to its first 20 and located by those.
        if (size > 0 && name.size() > size) name.truncate(size);
        if (!name.isEmpty()) query.Locate(field, name);
    };
    locate(ResourcesQuery, QStringLiteral("ResourceName"), Preferences.ResourceViewResource);
    locate(GroupsQuery, QStringLiteral("GroupName"), Preferences.ResourceViewGroup);
}

// Hides every field but the named one, compared ignoring case. An inactive query is left
// untouched.
static void ShowOnlyField(TADOQuery& query, const QString& name) {
    if (!query.Active()) return;
    const TFields& fields = query.Fields();
    for (int i = 0; i < fields.Count(); ++i)
        fields[i]->SetVisible(fields[i]->FieldName().compare(name, Qt::CaseInsensitive) == 0);
}

void TMainForm::ShowOnlyResourceNameField() { ShowOnlyField(ResourcesQuery, QStringLiteral("ResourceName")); }
void TMainForm::ShowOnlyGroupNameField() { ShowOnlyField(GroupsQuery, QStringLiteral("GroupName")); }

// Gives the first child whose text matches ignoring case, or null when none does.
TTreeNode* TMainForm::ChildNamed(TTreeNode* branch, const QString& name) const {
    for (int i = 0; i < branch->Count(); ++i)
        if (branch->Item(i)->Text().compare(name, Qt::CaseInsensitive) == 0) return branch->Item(i);
    return nullptr;
}

// Works as a mark and sweep: all children are unmarked, each query row marks its existing node or
// adds a new marked one, and unmarked nodes are deleted.
void TMainForm::FillBranch(TTreeNode* branch, TADOQuery& query, const QString& nameField, bool resources) {
    // The children by their case-folded text, the first of each name, so that every row is one look-up.
    QHash<QString, TTreeNode*> children;
    for (int i = 0; i < branch->Count(); ++i) {
        TTreeNode* child = branch->Item(i);
        if (auto* data = NodeData(child)) data->Marked = false;
        const QString key = rtl::FoldCase(child->Text());
        if (!children.contains(key)) children.insert(key, child);
    }
    if (query.Active()) {
        for (query.First(); !query.Eof(); query.Next()) {
            const QString name = query.FieldByName(nameField).AsString();
            // An existing node keeps its text, id and description; a row differing only in case
            // reuses it unchanged.
            if (TTreeNode* node = children.value(rtl::FoldCase(name))) {
                if (auto* data = NodeData(node)) data->Marked = true;
                continue;
            }
            auto data = std::make_unique<TResourceTreeNodeData>();
            data->Marked = true;
            if (resources) {
                data->ResourceId = query.FieldByName(QStringLiteral("ResourceId")).AsInteger();
                data->Description = query.FieldByName(QStringLiteral("Description")).AsString();
            }
            // The new node goes into the lookup too, so a second row of the same name adds no
            // duplicate.
            children.insert(rtl::FoldCase(name), ResourceTreeView->AddChild(branch, name, std::move(data)));
        }
    }
    // Walked from the end, so deleting a node does not shift the indices still to visit.
    for (int i = branch->Count() - 1; i >= 0; --i) {
        const auto* data = NodeData(branch->Item(i));
        if (!data || !data->Marked) branch->Item(i)->Delete();
    }
}

void TMainForm::FillResourceTree() {
    // The tree's change event would reload the view for each node it passes on the way.
    const TTVChangedEvent onChange = ResourceTreeView->OnChange;
    ResourceTreeView->OnChange = nullptr;
    FillBranch(ResourcesNode, ResourcesQuery, QStringLiteral("ResourceName"), true);
    ResourcesNode->SetExpanded(Preferences.RTVExpandResources);
    FillBranch(GroupsNode, GroupsQuery, QStringLiteral("GroupName"), false);
    GroupsNode->SetExpanded(Preferences.RTVExpandGroups);
    SelectRememberedView();
    SelectRememberedNode();
    // Restored as it was, an empty handler included.
    ResourceTreeView->OnChange = onChange;
}

void TMainForm::SelectRememberedView() {
    const QString view = Preferences.BookingView;
    // Matched exactly, in lower case; any other value, the empty one included, selects the day
    // tab.
    TTabSheet* page = view == QLatin1String("multiday")    ? MultiDayViewTabSheet
                      : view == QLatin1String("week")      ? WeekViewTabSheet
                      : view == QLatin1String("month")     ? MonthViewTabSheet
                      : view == QLatin1String("tasks")     ? TasksTabSheet
                      : view == QLatin1String("reminders") ? RemindersTabSheet
                                                           : DayViewTabSheet;
    // Detached so that selecting the page does not run the tab-change handler.
    const TNotifyEvent onChange = DataPageControl->OnChange;
    DataPageControl->OnChange = nullptr;
    DataPageControl->SetActivePage(page);
    DataPageControl->OnChange = onChange;
    UpdateShortCuts();
}

void TMainForm::SelectRememberedNode() {
    TTreeNode* node = nullptr;
    // Matched case-sensitively. A remembered resource that is missing falls back to the first
    // resource.
    if (Preferences.ResourceView == QLatin1String("Resources")) {
        if (!Preferences.ResourceViewResource.isEmpty())
            node = ChildNamed(ResourcesNode, Preferences.ResourceViewResource);
        if (!node) node = ResourcesNode->GetFirstChild();
    } else if (Preferences.ResourceView == QLatin1String("Groups")) {
        // A remembered group that is missing gives null, which then falls back to the first
        // resource and not to the first group.
        node = Preferences.ResourceViewGroup.isEmpty() ? GroupsNode->GetFirstChild()
                                                       : ChildNamed(GroupsNode, Preferences.ResourceViewGroup);
    }
    if (!node) node = ResourcesNode->GetFirstChild();
    // With an empty resources branch, node is null at this point.
    ResourceTreeView->SetSelected(node);
}

void TMainForm::CheckReminders() {
    // Does nothing unless the data module's reminder check is on.
    if (!data_.CheckReminders) return;
    const bool wasOpen = RemindersQuery.Active();
    const TDateTime day = DateOf(Calendar->Date());
    RemindersQuery.Parameters.ParamByName(QStringLiteral("TheDate")).SetValue(day);
    RemindersQuery.Parameters.ParamByName(QStringLiteral("TheNextDate")).SetValue(day + 1);
    // Opened only for this check and closed after it, so an already open query stays open.
    if (!wasOpen) RemindersQuery.Open();
    if (!RemindersQuery.Eof()) MessageDlg(QStringLiteral("There are reminders for today"), mtInformation, {mbOK});
    if (!wasOpen) RemindersQuery.Close();
}

void TMainForm::AskForResources() {
    // Asks only when the resources branch is empty and the wizard command is registered.
    if (ResourcesNode->HasChildren() || !commands_.count(QStringLiteral("AddResourceWizardItem"))) return;
    if (MessageDlg(QStringLiteral("There are no resources in this database. Would you like to run the Add Resource "
                                  "Wizard?"),
                   mtConfirmation, {mbYes, mbNo}) == mrYes)
        RunCommand(QStringLiteral("AddResourceWizardItem"));
}

void TMainForm::UpdateCaption() {
    QString caption;
    if (DatabaseOpen()) {
        const QString setting =
            data_.DatabaseSettings ? data_.DatabaseSettings->GetValue(QStringLiteral("TitleSetting")) : QString();
        // "Filename" gives the name alone and "FilenameFullPath" the full path. Any other setting
        // gives the stored title, or "No Title" when it is empty.
        if (setting == QLatin1String("Filename")) caption = QFileInfo(data_.DatabaseFileName).fileName();
        else if (setting == QLatin1String("FilenameFullPath")) caption = data_.DatabaseFileName;
        else {
            caption = data_.GetDatabaseTitle();
            if (caption.isEmpty()) caption = QStringLiteral("No Title");
        }
        if (data_.ReadOnlyAccess) caption += QStringLiteral(" (Read-Only)");
        caption += QStringLiteral(" - ");
    }
    SetCaption(caption + kProgramTitle);
    // The status panels are updated only while the status bar item is checked.
    if (!Item(QStringLiteral("StatusBarItem"))->Checked()) return;
    if (DatabaseOpen()) {
        const QString mode = data_.ReadOnlyAccess      ? QStringLiteral(" Read Only Mode")
                             : data_.AdministratorMode ? QStringLiteral(" Administrator Mode")
                                                       : QStringLiteral(" User Mode");
        // Widened where the desktop's font needs more for the whole text.
        const int needed = QFontMetrics(StatusBar->font()).horizontalAdvance(mode) + kPanelTextMargins;
        // The width only grows, so a shorter mode text later keeps the wider panel.
        StatusBar->SetPanelWidth(0, std::max(StatusBar->PanelWidth(0), needed));
        StatusBar->SetPanelText(0, mode);
        StatusBar->SetPanelText(1, data_.DatabaseFileName);
    } else {
        StatusBar->SetPanelText(0, QString());
        StatusBar->SetPanelText(1, QStringLiteral("No Database Open"));
    }
}

void TMainForm::OpenItemClick() {
    if (!OpenDialog->Execute()) return;
    // Opened with an empty password.
    OpenDatabase(OpenDialog->FileName(), QString(), QStringLiteral("Opening database..."));
}

void TMainForm::MruClick(QObject* sender) {
    const auto* item = dynamic_cast<TMenuItem*>(sender);
    if (!item || !DvMru->MenuItem()) return;
    // The file is looked up by the item's position in the recent-files menu; an item not in it is
    // ignored.
    const int index = DvMru->MenuItem()->IndexOf(item);
    if (index < 0) return;
    const QString fileName = DvMru->GetFileName(index);
    if (FileExists(fileName)) {
        OpenDatabase(fileName, QString(), QStringLiteral("Opening database..."));
        return;
    }
    MessageDlg(QStringLiteral("Could not find file ") + fileName + QStringLiteral("."), mtInformation, {mbOK});
    // A missing file is removed from the list after the message.
    DvMru->RemoveFile(fileName);
}

void TMainForm::LogonAsAdministratorItemClick() {
    TPasswordForm form(this);
    // Already in administrator mode, the command only explains why.
    if (data_.AdministratorMode) {
        MessageDlg(
            data_.DatabasePassword.isEmpty()
                ? QStringLiteral("The Database does not have a password so you already have Administrator access.")
                : QStringLiteral("The Database Password has already been entered and you have Administrator "
                                 "access."),
            mtInformation, {mbOK});
        return;
    }
    form.SetMessage(QStringLiteral("Please enter the Database password"));
    if (form.ShowModal() != mrOk) return;
    // An exact comparison. A mismatch leaves the mode unchanged.
    if (form.GetPassword() != data_.DatabasePassword) {
        MessageDlg(QStringLiteral("Incorrect password"), mtError, {mbOK});
        return;
    }
    data_.AdministratorMode = true;
    // The caption and status panel show the new mode, and the commands are re-enabled for it.
    UpdateCaption();
    UpdateCommandStates();
}
