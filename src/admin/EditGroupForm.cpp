// The group editor: the groups in a grid, the selected group's resources and managers beside it.
#include "admin/EditGroupForm.h"

#include "admin/AdminLogin.h"
#include "admin/EditorWindows.h"
#include "admin/MasterDetailEdits.h"
#include "admin/Membership.h"
#include "admin/NamedRowEdits.h"
#include "controls/grid/WwGridFormClasses.h"
#include "controls/grid/Wwdbgrid.h"
#include "data/module/DataModule.h"
#include "data/module/SQLDataModule.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/InplaceEdit.h"
#include "util/QueryFieldSizes.h"

TEditGroupForm::TEditGroupForm(TData& data, TSQLData& sqlData, QWidget* owner) : TForm(owner), data_(data) {
    controls::RegisterGridFormClasses();
    ui::DescribeForm(
        *this, {"EditGroupForm", "Resource Groups", bsDialog, poScreenCenter, 652, 340},
        {
            // name                        class          parent               left top width height caption
            {FORM_MEMBER(MasterDBGrid), "TwwDBGrid", "", 8, 8, 264, 228},
            {FORM_MEMBER(NewGroupButton), "TButton", "", 8, 244, 130, 25, "New Group"},
            {FORM_MEMBER(DeleteGroupButton), "TButton", "", 142, 244, 130, 25, "Delete Group"},
            {FORM_MEMBER(RenameGroupButton), "TButton", "", 8, 274, 130, 25, "Rename Group"},
            {FORM_MEMBER(CancelGroupEditButton), "TButton", "", 142, 274, 130, 25, "Cancel Edit"},
            {FORM_MEMBER(GroupDetailsGroupBox), "TGroupBox", "", 280, 4, 364, 295, "Group Details"},
            {FORM_MEMBER(GroupPageControl), "TPageControl", "GroupDetailsGroupBox", 8, 20, 348, 267},
            {"ResourcesTabSheet", "TTabSheet", "GroupPageControl", 0, 0, 0, 0, "Resources in Group"},
            {FORM_MEMBER(ChildDBGrid), "TwwDBGrid", "ResourcesTabSheet", 8, 8, 212, 184, "", "TabStop=False"},
            {FORM_MEMBER(AddRemoveResourcesButton), "TButton", "ResourcesTabSheet", 8, 198, 210, 25,
             "Add/Remove Resources"},
            {"ManagersTabSheet", "TTabSheet", "GroupPageControl", 0, 0, 0, 0, "Managers"},
            {FORM_MEMBER(ResourceGroupManagersDBGrid), "TwwDBGrid", "ManagersTabSheet", 8, 8, 326, 184},
            {FORM_MEMBER(DeleteManagerButton), "TButton", "ManagersTabSheet", 8, 198, 100, 25, "Delete"},
            {FORM_MEMBER(AddManagerButton), "TButton", "ManagersTabSheet", 112, 198, 100, 25, "Add"},
            {FORM_MEMBER(CancelManagerEditButton), "TButton", "ManagersTabSheet", 216, 198, 110, 25, "Cancel Edit"},
            {FORM_MEMBER(CloseButton), "TButton", "", 224, 307, 90, 25, "Close", "Cancel=True; ModalResult=mrOk"},
            {FORM_MEMBER(HelpButton), "TButton", "", 338, 307, 90, 25, "Help"},
        });
    // All three queries share the data module's connection.
    for (TADOQuery* query : {&GroupsQuery, &ResourceGroupsQuery, &ResourceGroupManagersQuery})
        query->SetConnection(&data.ADOConnection);
    GroupsQuery.SQL.SetText(QStringLiteral("select *\nfrom Groups\norder by GroupName"));
    // Lists the names of the current group's resources through the ResourceGroups link table,
    // filled by the GroupName parameter.
    ResourceGroupsQuery.SQL.SetText(QStringLiteral(
        "select ResourceName\nfrom [ResourceGroups] inner join [Resources] on [ResourceGroups].ResourceId "
        "= [Resources].ResourceId\nwhere [ResourceGroups].GroupName = :GroupName\norder by ResourceName"));
    ResourceGroupManagersQuery.SQL.SetText(QStringLiteral(
        "select GroupName, Username\nfrom ResourceGroupManagers\nwhere GroupName = :GroupName\norder by Username"));
    // The two detail queries follow the current group.
    ResourceGroupsQuery.SetDataSource(&GroupsDataSource);
    // Their :GroupName parameters are taken from the GroupName field of the master's current row.
    ResourceGroupManagersQuery.SetDataSource(&GroupsDataSource);
    GroupsDataSource.SetDataSet(&GroupsQuery);
    ResourceGroupsDataSource.SetDataSet(&ResourceGroupsQuery);
    ResourceGroupManagersDataSource.SetDataSet(&ResourceGroupManagersQuery);
    admin::SetUpEditorGrid(*MasterDBGrid, GroupsDataSource, QStringLiteral("GroupName\t20\tGroup Names\tF"), false);
    admin::SetUpEditorGrid(*ChildDBGrid, ResourceGroupsDataSource,
                           QStringLiteral("ResourceName\t20\tResource Names\tF"), false);
    // Membership cannot be edited in this grid; it changes only through the Add/Remove Resources
    // dialog.
    ChildDBGrid->ReadOnly = true;
    admin::SetUpEditorGrid(*ResourceGroupManagersDBGrid, ResourceGroupManagersDataSource,
                           QStringLiteral("Username\t32\tUsernames\tF"), true);

    GroupsQuery.BeforePost = [&sqlData](TDataSet& dataSet) { sqlData.GroupBeforePost(dataSet); };
    GroupsQuery.BeforeDelete = [&sqlData](TDataSet& dataSet) { sqlData.GroupBeforeDelete(dataSet); };
    // A new manager row takes the current group's name, so it matches the filter of the query that
    // shows it.
    ResourceGroupManagersQuery.OnNewRecord = [this](TDataSet& dataSet) {
        dataSet.FieldByName(QStringLiteral("GroupName"))
            .SetAsString(GroupsQuery.FieldByName(QStringLiteral("GroupName")).AsString());
    };

    // The master list pairs the groups query and grid with PostGroupEdits, the check that pending
    // group edits pass.
    const admin::MasterList groups{GroupsQuery, *MasterDBGrid, [this] { return PostGroupEdits(); }};
    // The caret goes after the selected name, ready for typing.
    admin::ConnectMasterButtons(groups, *NewGroupButton, *DeleteGroupButton, *RenameGroupButton, *CancelGroupEditButton,
                                [this] {
                                    // There may be no in-place editor, in which case the caret is
                                    // left alone.
                                    if (TInplaceEdit* editor = MasterDBGrid->InplaceEditor())
                                        editor->SetSelStart(editor->SelStart() + editor->SelLength());
                                });
    AddRemoveResourcesButton->OnClick = [this](QObject*) { AddRemoveResourcesButtonClick(); };
    // The manager buttons act on the managers query against the groups list.
    admin::ConnectDetail(groups, ResourceGroupManagersQuery, *ResourceGroupManagersDBGrid, *AddManagerButton,
                         *DeleteManagerButton, *CancelManagerEditButton, false);
    HelpButton->OnClick = [this](QObject*) {
        // A help topic path relative to the help root.
        if (ShowHelpTopic) ShowHelpTopic(QStringLiteral("html\\databases\\resource_groups.html"));
    };
    admin::AddAdminLoginMenu(*this, [this] { LoginasAdminItemClick(); });

    OnShow = [this](QObject*) { FormShow(); };
    OnCloseQuery = [this](QObject*, bool& canClose) { FormCloseQuery(canClose); };
    OnClose = [this](QObject*, TCloseAction&) {
        // The detail queries are closed before the master they depend on.
        for (TADOQuery* query : {&ResourceGroupManagersQuery, &ResourceGroupsQuery, &GroupsQuery}) query->Close();
    };
    for (TwwDBGrid* grid : {MasterDBGrid, ChildDBGrid, ResourceGroupManagersDBGrid}) grid->Loaded();
    Loaded();
}

void TEditGroupForm::FormShow() {
    admin::DropAdminLoginMenu(*this, data_);
    SetClientHeight(CloseButton->Top() + CloseButton->Height() + 12);
    // Help is usable only when a topic callback was supplied.
    HelpButton->SetEnabled(bool(ShowHelpTopic));
    OpenGroupDatasets();
    CloseButton->SetFocus();
}

// Reopens all three queries with the current user's rights. Without edit rights, the queries open
// read-only, the master and manager grids refuse edits and every editing button is disabled. The
// resources grid stays read-only either way.
void TEditGroupForm::OpenGroupDatasets() {
    const bool right = admin::HasEditRight(data_);
    SetCaption(admin::RightsCaption(QStringLiteral("Resource Group List"), right));
    // The details are closed before the master; each is closed before its lock type changes, so
    // the new type applies when it reopens.
    for (TADOQuery* query : {&ResourceGroupManagersQuery, &ResourceGroupsQuery, &GroupsQuery}) {
        query->Close();
        query->LockType = right ? ltOptimistic : ltReadOnly;
    }
    MasterDBGrid->ReadOnly = !right;
    ResourceGroupManagersDBGrid->ReadOnly = !right;
    for (TButton* button : {NewGroupButton, RenameGroupButton, DeleteGroupButton, CancelGroupEditButton,
                            AddRemoveResourcesButton, DeleteManagerButton, AddManagerButton, CancelManagerEditButton})
        button->SetEnabled(right);
    // The master opens first because the details read their parameter from its current row.
    GroupsQuery.Open();
    AdjustQueryFieldSizes(GroupsQuery);
    ResourceGroupsQuery.Open();
    ResourceGroupManagersQuery.Open();
}

bool TEditGroupForm::PostGroupEdits() {
    // On a refused post, focus returns to the group grid so the name can be corrected.
    if (admin::PostNamedRowEdits(GroupsQuery, QStringLiteral("GroupName"))) return true;
    MasterDBGrid->FocusGrid();
    return false;
}

void TEditGroupForm::AddRemoveResourcesButtonClick() {
    // A pending group edit must post first, so the selected group exists in the table before
    // resources are attached to it.
    if (!PostGroupEdits()) return;
    if (GroupsQuery.IsEmpty()) {
        MessageDlg(QStringLiteral("You must create and select a group before you can add resources to it."),
                   mtInformation, {mbOK});
        return;
    }
    // Works on the current group's name; the Requery then shows the changed membership.
    admin::EditGroupResources(data_.ADOConnection, GroupsQuery.FieldByName(QStringLiteral("GroupName")).AsString());
    ResourceGroupsQuery.Requery();
}

void TEditGroupForm::LoginasAdminItemClick() {
    if (admin::LoginAsAdministrator(data_)) OpenGroupDatasets();
}

void TEditGroupForm::FormCloseQuery(bool& canClose) {
    SetActiveControl(nullptr);
    // Posts the groups first. If that fails, && stops there and the details are left unposted,
    // keeping the window open.
    canClose =
        PostGroupEdits() && admin::PostRowEdits(ResourceGroupsQuery) && admin::PostRowEdits(ResourceGroupManagersQuery);
}
