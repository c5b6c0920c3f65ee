// The database properties dialog: its pages, the rights, the two manager lists and help.
#include "admin/DatabasePropertiesForm.h"

#include "admin/AdminLogin.h"
#include "admin/EditorWindows.h"
#include "controls/edit/DateTimePicker.h"
#include "controls/grid/WwGridFormClasses.h"
#include "controls/grid/Wwdbgrid.h"
#include "core/util/DvSysUtils.h"
#include "data/module/DataModule.h"
#include "data/module/SQLDataModule.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lists.h"

namespace {

// The versions offered for the minimum program version, in this order; SelectMinProgramVersion
// appends any other stored version to them.
const QStringList kProgramVersions = {QStringLiteral("6.0.0.255"), QStringLiteral("6.0.0.254"),
                                      QStringLiteral("6.0.0.253"), QStringLiteral("6.0.0.252"),
                                      QStringLiteral("6.0.0.251"), QStringLiteral("6.0.0.250")};

// "Add" appends a row and focuses the grid, "Delete" deletes the current row unless there is none, "Cancel Edit"
// cancels the pending edit; a new row disables "Delete" until it is posted or cancelled.
void ConnectManagerList(TDataSet& managers, TwwDBGrid& grid, TButton& add, TButton& remove, TButton& cancelEdit) {
    // The handlers hold references to the query, grid and buttons, all members of the form, so
    // they stay valid for as long as the form that owns the handlers. Each assignment replaces any
    // handler set before.
    add.OnClick = [&managers, &grid](QObject*) {
        managers.Append();
        grid.FocusGrid();
    };
    remove.OnClick = [&managers](QObject*) {
        if (!managers.IsEmpty()) managers.Delete();
    };
    cancelEdit.OnClick = [&managers](QObject*) { managers.Cancel(); };
    managers.OnNewRecord = [&remove](TDataSet&) { remove.SetEnabled(false); };
    managers.AfterPost = [&remove](TDataSet&) { remove.SetEnabled(true); };
    managers.AfterCancel = [&remove](TDataSet&) { remove.SetEnabled(true); };
}

}  // namespace

// The grid form classes are registered before the form is described, because its rows create
// TwwDBGrid and TwwDBDateTimePicker controls. The controls named by plain strings are only group
// boxes and tab sheets, which other rows refer to as parents.
TDatabasePropertiesForm::TDatabasePropertiesForm(TData& data, TSQLData& sqlData, QWidget* owner)
    : TForm(owner), data_(data) {
    controls::RegisterGridFormClasses();
    ui::DescribeForm(
        *this, {"DatabasePropertiesForm", "Database Properties", bsToolWindow, poScreenCenter, 840, 372},
        {
            // name                                  class            parent          left top width height caption
            {FORM_MEMBER(PageControl), "TPageControl", "", 8, 8, 824, 316},
            {FORM_MEMBER(GeneralTabSheet), "TTabSheet", "PageControl", 0, 0, 0, 0, "General"},
            {"DatabaseTitleGroupBox", "TGroupBox", "GeneralTabSheet", 8, 8, 800, 146, "Database Title"},
            {FORM_MEMBER(DatabaseTitleFilenameRadioButton), "TRadioButton", "DatabaseTitleGroupBox", 12, 24, 776, 22,
             "Use Database Filename"},
            {FORM_MEMBER(DatabaseTitleFilenameFullPathRadioButton), "TRadioButton", "DatabaseTitleGroupBox", 12, 50,
             776, 22, "Use Database Filename with Full Pathname"},
            {FORM_MEMBER(DatabaseTitleUserSpecifiedRadioButton), "TRadioButton", "DatabaseTitleGroupBox", 12, 76, 776,
             22, "Use Specified"},
            {FORM_MEMBER(DatabaseTitleEdit), "TEdit", "DatabaseTitleGroupBox", 32, 104, 300, 25},
            {"IdentificationGroupBox", "TGroupBox", "GeneralTabSheet", 8, 162, 800, 84, "Identification"},
            {FORM_MEMBER(WorkstationLogonRadioButton), "TRadioButton", "IdentificationGroupBox", 12, 24, 776, 22,
             "Workstation Logon (Windows Username)"},
            {FORM_MEMBER(NovellUsernameRadioButton), "TRadioButton", "IdentificationGroupBox", 12, 50, 776, 22,
             "Novell Username"},
            {FORM_MEMBER(ManagersTabSheet), "TTabSheet", "PageControl", 0, 0, 0, 0, "Managers"},
            {"TaskManagersGroupBox", "TGroupBox", "ManagersTabSheet", 8, 8, 396, 272, "Task Managers"},
            {FORM_MEMBER(TaskManagersDBGrid), "TwwDBGrid", "TaskManagersGroupBox", 8, 22, 380, 206},
            {FORM_MEMBER(DeleteTaskManagerButton), "TButton", "TaskManagersGroupBox", 8, 236, 112, 25, "Delete"},
            {FORM_MEMBER(AddTaskManagerButton), "TButton", "TaskManagersGroupBox", 128, 236, 112, 25, "Add"},
            {FORM_MEMBER(CancelTaskManagerEditButton), "TButton", "TaskManagersGroupBox", 248, 236, 120, 25,
             "Cancel Edit"},
            {"ResourceManagersGroupBox", "TGroupBox", "ManagersTabSheet", 412, 8, 396, 272,
             "Resources Managers (All Resources)"},
            {FORM_MEMBER(ResourceManagersDBGrid), "TwwDBGrid", "ResourceManagersGroupBox", 8, 22, 380, 206},
            {FORM_MEMBER(DeleteResourceManagerButton), "TButton", "ResourceManagersGroupBox", 8, 236, 112, 25,
             "Delete"},
            {FORM_MEMBER(AddResourceManagerButton), "TButton", "ResourceManagersGroupBox", 128, 236, 112, 25, "Add"},
            {FORM_MEMBER(CancelResourceManagerEditButton), "TButton", "ResourceManagersGroupBox", 248, 236, 120, 25,
             "Cancel Edit"},
            {FORM_MEMBER(BookingsTabSheet), "TTabSheet", "PageControl", 0, 0, 0, 0, "Bookings"},
            {"BookingRestrictionsGroupBox", "TGroupBox", "BookingsTabSheet", 8, 8, 800, 112, "Booking Restrictions"},
            {FORM_MEMBER(RestrictByResource), "TRadioButton", "BookingRestrictionsGroupBox", 12, 24, 776, 22,
             "Restrict by individual resource"},
            {FORM_MEMBER(MaxDaysAhead), "TRadioButton", "BookingRestrictionsGroupBox", 12, 52, 420, 22,
             "Allow bookings within the next number of days"},
            {FORM_MEMBER(MaxDaysAheadEdit), "TEdit", "BookingRestrictionsGroupBox", 440, 50, 70, 25},
            {FORM_MEMBER(UpToDate), "TRadioButton", "BookingRestrictionsGroupBox", 12, 80, 420, 22,
             "Allow bookings from today until (and including)"},
            {FORM_MEMBER(UpToDateDateTimePicker), "TwwDBDateTimePicker", "BookingRestrictionsGroupBox", 440, 78, 150,
             25},
            {"BookingSecurityGroupBox", "TGroupBox", "BookingsTabSheet", 8, 128, 800, 84, "Booking Security"},
            {FORM_MEMBER(BookingAllowUserCreate), "TCheckBox", "BookingSecurityGroupBox", 12, 24, 776, 22,
             "Allow everyone to create and modify bookings"},
            {FORM_MEMBER(BookingOwnerOnlyModify), "TCheckBox", "BookingSecurityGroupBox", 12, 52, 776, 22,
             "Only allow booking owner or resource manager to modify existing bookings"},
            {"TasksTabSheet", "TTabSheet", "PageControl", 0, 0, 0, 0, "Tasks"},
            {"TaskSecurityGroupBox", "TGroupBox", "TasksTabSheet", 8, 8, 800, 84, "Task Security"},
            {FORM_MEMBER(TaskAllowUserCreate), "TCheckBox", "TaskSecurityGroupBox", 12, 24, 776, 22,
             "Allow everyone to create and modify tasks"},
            {FORM_MEMBER(TaskOwnerOnlyModify), "TCheckBox", "TaskSecurityGroupBox", 12, 52, 776, 22,
             "Only allow task owner or task managers to modify tasks"},
            {"DiskSpaceTabSheet", "TTabSheet", "PageControl", 0, 0, 0, 0, "Disk Space"},
            {FORM_MEMBER(CheckReclaim), "TCheckBox", "DiskSpaceTabSheet", 12, 14, 20, 22},
            {FORM_MEMBER(CheckReclaimLabel), "TLabel", "DiskSpaceTabSheet", 34, 16, 460, 17,
             "On startup check if compacting database will reclaim over"},
            {FORM_MEMBER(CheckReclaimSize), "TEdit", "DiskSpaceTabSheet", 500, 12, 60, 25},
            {FORM_MEMBER(CheckReclaimMBLabel), "TLabel", "DiskSpaceTabSheet", 566, 16, 40, 17, "MB"},
            {"ProgramVersionTabSheet", "TTabSheet", "PageControl", 0, 0, 0, 0, "Program Version"},
            {"ProgramAccessGroupBox", "TGroupBox", "ProgramVersionTabSheet", 8, 8, 800, 92, "Program Access"},
            {FORM_MEMBER(MinProgramVersionLabel), "TLabel", "ProgramAccessGroupBox", 12, 26, 776, 17,
             "Users must be running the following version or higher to access this database"},
            {FORM_MEMBER(MinProgramVersionComboBox), "TComboBox", "ProgramAccessGroupBox", 12, 52, 160, 25},
            {"CompatibilityTabSheet", "TTabSheet", "PageControl", 0, 0, 0, 0, "Compatibility"},
            {"CompatibilityBookingsGroupBox", "TGroupBox", "CompatibilityTabSheet", 8, 8, 800, 58, "Bookings"},
            {FORM_MEMBER(Treat1159AsMidnightCheckBox), "TCheckBox", "CompatibilityBookingsGroupBox", 12, 24, 776, 22,
             "Treat 11:59 pm the same as midnight"},
            {"AdvancedTabSheet", "TTabSheet", "PageControl", 0, 0, 0, 0, "Advanced"},
            {FORM_MEMBER(AdvancedSQLDataQueryButton), "TButton", "AdvancedTabSheet", 12, 12, 240, 25,
             "Advanced SQL Data Query"},
            {"UserDataAccessGroupBox", "TGroupBox", "AdvancedTabSheet", 8, 50, 800, 58, "User Data Access"},
            {FORM_MEMBER(AllowuserSQLQueriesCheckBox), "TCheckBox", "UserDataAccessGroupBox", 12, 24, 776, 22,
             "Allow user SQL queries"},
            {FORM_MEMBER(OkButton), "TButton", "", 546, 336, 90, 25, "Ok", "Default=True; ModalResult=mrOk"},
            {FORM_MEMBER(CancelButton), "TButton", "", 642, 336, 90, 25, "Cancel", "Cancel=True"},
            {FORM_MEMBER(HelpButton), "TButton", "", 738, 336, 90, 25, "Help"},
        });
    // A drop-down list allows only the listed versions to be chosen and none to be typed in.
    MinProgramVersionComboBox->SetStyle(csDropDownList);
    MinProgramVersionComboBox->Items().SetStrings(kProgramVersions);

    // Both manager lists read and write through the main connection.
    for (TADOQuery* query : {&TaskManagersQuery, &ResourceManagersQuery}) query->SetConnection(&data.ADOConnection);
    TaskManagersQuery.SQL.SetText(QStringLiteral("select Username\nfrom TaskManagers\norder by Username"));
    // Only the rows with ResourceId -1 are listed, the managers of all resources; ApplyRights
    // hides the ResourceId column so that only Username shows.
    ResourceManagersQuery.SQL.SetText(
        QStringLiteral("select ResourceId, Username\nfrom ResourceManagers\nwhere ResourceId = -1\norder by Username"));
    TaskManagersDataSource.SetDataSet(&TaskManagersQuery);
    ResourceManagersDataSource.SetDataSet(&ResourceManagersQuery);
    admin::SetUpEditorGrid(*TaskManagersDBGrid, TaskManagersDataSource, QStringLiteral("Username\t32\tUsername\tF"),
                           true);
    admin::SetUpEditorGrid(*ResourceManagersDBGrid, ResourceManagersDataSource,
                           QStringLiteral("Username\t32\tUsername\tF"), true);
    // The checks before a task manager row is posted are left to the SQL data module.
    TaskManagersQuery.BeforePost = [&sqlData](TDataSet& dataSet) { sqlData.TaskManagerBeforePost(dataSet); };
    // A manager of ResourceId -1 manages every resource.
    ResourceManagersQuery.BeforePost = [&sqlData](TDataSet& dataSet) {
        // The ResourceId is forced before the shared check runs, so a row added through Add, which
        // has no ResourceId of its own, is saved as an all-resources manager and the check sees
        // -1.
        dataSet.FieldByName(QStringLiteral("ResourceId")).SetAsInteger(-1);
        sqlData.ResourceManagerBeforePost(dataSet);
    };
    ConnectManagerList(TaskManagersQuery, *TaskManagersDBGrid, *AddTaskManagerButton, *DeleteTaskManagerButton,
                       *CancelTaskManagerEditButton);
    ConnectManagerList(ResourceManagersQuery, *ResourceManagersDBGrid, *AddResourceManagerButton,
                       *DeleteResourceManagerButton, *CancelResourceManagerEditButton);

    // Any of the three title buttons decides again whether the title edit is enabled.
    for (TRadioButton* button : {DatabaseTitleFilenameRadioButton, DatabaseTitleUserSpecifiedRadioButton,
                                 DatabaseTitleFilenameFullPathRadioButton})
        button->OnClick = [this](QObject*) { SetDatabaseTitleEnable(); };
    // A key is dropped, by being set to a null character, when the admin check fails; while the
    // form is hidden the check always passes.
    DatabaseTitleEdit->OnKeyPress = [this](QObject*, QChar& key) {
        if (!CheckAdminAccess()) key = QChar();
    };
    // Both the restriction buttons and the date go through RestrictionChanged, which can undo a
    // change made without admin access.
    for (TRadioButton* button : {RestrictByResource, MaxDaysAhead, UpToDate})
        button->OnClick = [this](QObject*) { RestrictionChanged(); };
    UpToDateDateTimePicker->OnChange = [this](QObject*) { RestrictionChanged(); };
    // Only digits and editing keys such as backspace get through; every other key is turned into a
    // null character. The same filter serves both number edits.
    const auto digitsOnly = [](QObject*, QChar& key) {
        if (!IsDigitKey(key) && !IsEditCommandKey(key)) key = QChar();
    };
    MaxDaysAheadEdit->OnKeyPress = digitsOnly;
    CheckReclaimSize->OnKeyPress = digitsOnly;
    // The button does nothing when no data query handler has been set.
    AdvancedSQLDataQueryButton->OnClick = [this](QObject*) {
        if (OpenDataQuery) OpenDataQuery();
    };
    // Both lists drop their pending edits before the dialog closes with Cancel, so nothing
    // unposted is saved on the way out.
    CancelButton->OnClick = [this](QObject*) {
        TaskManagersQuery.Cancel();
        ResourceManagersQuery.Cancel();
        SetModalResult(mrCancel);
    };
    HelpButton->OnClick = [this](QObject*) { HelpButtonClick(); };
    // A successful login from this menu goes to LoginAsAdminItemClick, which applies the rights
    // again.
    admin::AddAdminLoginMenu(*this, [this] { LoginAsAdminItemClick(); });

    OnShow = [this](QObject*) { FormShow(); };
    OnCloseQuery = [this](QObject*, bool& canClose) { FormCloseQuery(canClose); };
    for (TwwDBGrid* grid : {TaskManagersDBGrid, ResourceManagersDBGrid}) grid->Loaded();
    Loaded();
}

// The rights are applied at every showing. The client height is fitted to the OK button's bottom
// plus a 12-pixel margin, 336 + 25 + 12 = 373, and Help is enabled only when a help handler is
// set.
void TDatabasePropertiesForm::FormShow() {
    admin::DropAdminLoginMenu(*this, data_);
    SetClientHeight(OkButton->Top() + OkButton->Height() + 12);
    HelpButton->SetEnabled(bool(ShowHelpTopic));
    ApplyRights();
    admin::WidenFirstColumn(*TaskManagersDBGrid);
    admin::WidenFirstColumn(*ResourceManagersDBGrid);
}

// A single edit right both enables every value control and sets the two queries' lock type;
// without it the caption says read only and the grids refuse edits.
void TDatabasePropertiesForm::ApplyRights() {
    const bool right = admin::HasEditRight(data_);
    ReadOnlyView = !right;
    SetCaption(right ? QStringLiteral("Database Properties") : QStringLiteral("Database Properties (read only)"));
    const std::initializer_list<TControl*> valueControls = {DatabaseTitleFilenameRadioButton,
                                                            DatabaseTitleUserSpecifiedRadioButton,
                                                            DatabaseTitleFilenameFullPathRadioButton,
                                                            DatabaseTitleEdit,
                                                            WorkstationLogonRadioButton,
                                                            NovellUsernameRadioButton,
                                                            RestrictByResource,
                                                            MaxDaysAhead,
                                                            UpToDate,
                                                            MaxDaysAheadEdit,
                                                            UpToDateDateTimePicker,
                                                            DeleteTaskManagerButton,
                                                            AddTaskManagerButton,
                                                            CancelTaskManagerEditButton,
                                                            DeleteResourceManagerButton,
                                                            AddResourceManagerButton,
                                                            CancelResourceManagerEditButton,
                                                            BookingOwnerOnlyModify,
                                                            BookingAllowUserCreate,
                                                            TaskOwnerOnlyModify,
                                                            TaskAllowUserCreate,
                                                            CheckReclaim,
                                                            CheckReclaimLabel,
                                                            CheckReclaimSize,
                                                            CheckReclaimMBLabel,
                                                            MinProgramVersionLabel,
                                                            MinProgramVersionComboBox,
                                                            Treat1159AsMidnightCheckBox};
    for (TControl* control : valueControls) control->SetEnabled(right);
    // Each query is closed before its lock type changes and reopened after, so the new lock type
    // applies to the rows now listed.
    for (TADOQuery* query : {&TaskManagersQuery, &ResourceManagersQuery}) {
        query->Close();
        query->LockType = right ? ltOptimistic : ltReadOnly;
    }
    TaskManagersDBGrid->ReadOnly = !right;
    ResourceManagersDBGrid->ReadOnly = !right;
    TaskManagersQuery.Open();
    ResourceManagersQuery.Open();
    // The column is hidden again after every reopen, so the grid of all-resources managers shows
    // only Username.
    ResourceManagersQuery.FieldByName(QStringLiteral("ResourceId")).SetVisible(false);
    // The title edit follows its button once the rights allow it.
    if (right) SetDatabaseTitleEnable();
}

void TDatabasePropertiesForm::SelectMinProgramVersion(const QString& version) {
    TStrings& items = MinProgramVersionComboBox->Items();
    for (int i = 0; i < items.Count(); ++i) {
        if (items[i].compare(version, Qt::CaseInsensitive) == 0) {
            MinProgramVersionComboBox->SetItemIndex(i);
            return;
        }
    }
    items.Add(version);
    MinProgramVersionComboBox->SetItemIndex(items.Count() - 1);
}

// The title edit is enabled only for Use Specified. ApplyRights enables every value control first,
// then calls this to disable the edit again when needed.
void TDatabasePropertiesForm::SetDatabaseTitleEnable() {
    DatabaseTitleEdit->SetEnabled(DatabaseTitleUserSpecifiedRadioButton->Checked());
}

// While the form is hidden every change is allowed, so values set before it shows pass; once it is
// visible the administrator check decides.
bool TDatabasePropertiesForm::CheckAdminAccess() { return !Visible() || data_.CheckAdministrator(); }

void TDatabasePropertiesForm::RestrictionChanged() {
    // RestrictByResource counts as chosen whenever neither of the other buttons is checked.
    TRadioButton* const chosen = MaxDaysAhead->Checked() ? MaxDaysAhead
                                 : UpToDate->Checked()   ? UpToDate
                                                         : RestrictByResource;
    // A change counts as the user's when the button or the date differs from the last accepted
    // pair. The first call, with no button remembered, is always accepted and becomes that pair.
    const bool byUser = chosen != restriction_ || UpToDateDateTimePicker->Date() != untilDate_;
    // When a change is refused, the previous button and date are put back and nothing is
    // remembered; if putting them back fires this handler again, it finds nothing different and
    // keeps the pair.
    if (byUser && restriction_ && !CheckAdminAccess()) {
        restriction_->SetChecked(true);
        UpToDateDateTimePicker->SetDate(untilDate_);
        return;
    }
    restriction_ = chosen;
    untilDate_ = UpToDateDateTimePicker->Date();
}

// After a successful login the rights are applied again, so the controls unlock without reopening
// the dialog.
void TDatabasePropertiesForm::LoginAsAdminItemClick() {
    if (admin::LoginAsAdministrator(data_)) ApplyRights();
}

// Each of the General, Managers and Bookings pages has its own topic; the other pages pass an
// empty topic.
void TDatabasePropertiesForm::HelpButtonClick() {
    if (!ShowHelpTopic) return;
    const TTabSheet* page = PageControl->ActivePage();
    if (page == GeneralTabSheet) ShowHelpTopic(QStringLiteral("html\\security\\user_identification.html"));
    else if (page == ManagersTabSheet) ShowHelpTopic(QStringLiteral("html\\security\\managers.html"));
    else if (page == BookingsTabSheet)
        ShowHelpTopic(QStringLiteral("html\\security\\booking_creation_and_modification.html"));
    else ShowHelpTopic(QString());
}

// Taking focus away from the controls comes before the checks for pending edits.
void TDatabasePropertiesForm::FormCloseQuery(bool& canClose) {
    SetActiveControl(nullptr);
    // The task managers are posted before the resource managers, so if the second post fails, the
    // first stays saved while the dialog remains open.
    try {
        for (TADOQuery* query : {&TaskManagersQuery, &ResourceManagersQuery})
            if (admin::IsPending(*query)) query->Post();
    } catch (const EAbort&) {
        canClose = false;
        return;
    } catch (const Exception& error) {
        MessageDlg(QStringLiteral("Could not save the changes.\r\r") + error.Message(), mtInformation, {mbOK});
        canClose = false;
        return;
    }
    // The queries are closed only when both posts have succeeded.
    TaskManagersQuery.Close();
    ResourceManagersQuery.Close();
}
