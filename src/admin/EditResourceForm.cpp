// The resource editor's window: its layout, rights, buttons and closing.
#include "admin/EditResourceForm.h"

#include "admin/AdminLogin.h"
#include "admin/EditFeatureForm.h"
#include "admin/EditGroupForm.h"
#include "admin/EditorWindows.h"
#include "admin/MasterDetailEdits.h"
#include "admin/Membership.h"
#include "admin/NamedRowEdits.h"
#include "controls/edit/DateTimePicker.h"
#include "controls/edit/WwCheckBox.h"
#include "controls/edit/WwDBEdit.h"
#include "controls/grid/WwGridFormClasses.h"
#include "controls/grid/Wwdbgrid.h"
#include "core/util/DvSysUtils.h"
#include "data/module/DataModule.h"
#include "data/module/SQLDataModule.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

// Builds the editor from the control table, points all four queries at the shared connection, and
// makes the features, groups and managers queries details of the current resource through
// ResourcesDataSource. It also binds the edits, routes dataset events to sqlData and wires the
// buttons. It ends by recording the design layout that SetListMode restores.
TEditResourceForm::TEditResourceForm(TData& data, TSQLData& sqlData, QWidget* owner)
    : TForm(owner), data_(data), sqlData_(sqlData) {
    // The table below names controls by class string, such as TwwDBGrid and TwwDBDateTimePicker,
    // so those classes are registered before the form is described.
    controls::RegisterGridFormClasses();
    // Each row gives a name, a class, a parent named by an earlier row (empty means the form
    // itself), the geometry, then an optional caption and property text. Rows without FORM_MEMBER
    // create controls that no member refers to. Tab sheets take zero geometry.
    ui::DescribeForm(
        *this, {"EditResourceForm", "Resources", bsDialog, poScreenCenter, 884, 379},
        {
            // name                       class          parent              left top width height caption
            {FORM_MEMBER(MasterDBGrid), "TwwDBGrid", "", 8, 8, 300, 262},
            {FORM_MEMBER(NewResourceButton), "TButton", "", 8, 278, 148, 25, "New Resource"},
            {FORM_MEMBER(DeleteResourceButton), "TButton", "", 160, 278, 148, 25, "Delete Resource"},
            {FORM_MEMBER(RenameResourceButton), "TButton", "", 8, 308, 148, 25, "Rename Resource"},
            {FORM_MEMBER(CancelEditButton), "TButton", "", 160, 308, 148, 25, "Cancel Edit"},
            {FORM_MEMBER(ResourceDetailsGroupBox), "TGroupBox", "", 316, 4, 560, 330, "Resource Details"},
            {FORM_MEMBER(DetailsPageControl), "TPageControl", "ResourceDetailsGroupBox", 8, 20, 544, 302},
            {FORM_MEMBER(GeneralTabSheet), "TTabSheet", "DetailsPageControl", 0, 0, 0, 0, "General"},
            {FORM_MEMBER(DescLabel), "TLabel", "GeneralTabSheet", 8, 12, 44, 17, "Desc"},
            {FORM_MEMBER(DescriptionDBEdit), "TwwDBEdit", "GeneralTabSheet", 56, 8, 468, 23},
            {FORM_MEMBER(NotesLabel), "TLabel", "GeneralTabSheet", 8, 44, 44, 17, "Notes"},
            {FORM_MEMBER(NotesDBEdit), "TwwDBEdit", "GeneralTabSheet", 56, 40, 468, 216},
            {"BookingsTabSheet", "TTabSheet", "DetailsPageControl", 0, 0, 0, 0, "Bookings"},
            {"BookingsGroupBox", "TGroupBox", "BookingsTabSheet", 8, 4, 520, 56, "Bookings"},
            {FORM_MEMBER(MaxBookingDays), "TwwCheckBox", "BookingsGroupBox", 8, 24, 300, 21,
             "Limit bookings to a maximum of"},
            {FORM_MEMBER(MaxDaysEdit), "TEdit", "BookingsGroupBox", 312, 22, 60, 23},
            {FORM_MEMBER(DaysLabel), "TLabel", "BookingsGroupBox", 380, 25, 50, 17, "days"},
            {FORM_MEMBER(AllowBookingsGroupBox), "TGroupBox", "BookingsTabSheet", 8, 64, 520, 116, "Allow bookings"},
            {FORM_MEMBER(AllowAll), "TRadioButton", "AllowBookingsGroupBox", 8, 24, 300, 21, "Anytime in the future"},
            {FORM_MEMBER(AllowDaysAhead), "TRadioButton", "AllowBookingsGroupBox", 8, 54, 300, 21,
             "A max number of days from today"},
            {FORM_MEMBER(AllowDaysAheadEdit), "TEdit", "AllowBookingsGroupBox", 312, 52, 60, 23},
            {FORM_MEMBER(AllowUntil), "TRadioButton", "AllowBookingsGroupBox", 8, 84, 300, 21,
             "Up to and including the date"},
            {FORM_MEMBER(AllowUntilDateTimePicker), "TwwDBDateTimePicker", "AllowBookingsGroupBox", 312, 82, 140, 23},
            {"SecurityGroupBox", "TGroupBox", "BookingsTabSheet", 8, 184, 520, 56, "Security"},
            {FORM_MEMBER(OnlyAllowManagersWriteCheckBox), "TwwCheckBox", "SecurityGroupBox", 8, 24, 504, 21,
             "Only allow resource managers to create and modify bookings"},
            {"FeaturesTabSheet", "TTabSheet", "DetailsPageControl", 0, 0, 0, 0, "Features"},
            {FORM_MEMBER(FeaturesDBGrid), "TwwDBGrid", "FeaturesTabSheet", 8, 8, 240, 240, "", "TabStop=False"},
            {FORM_MEMBER(AddRemoveFeaturesButton), "TButton", "FeaturesTabSheet", 256, 8, 264, 25,
             "Add/Remove  Features"},
            {FORM_MEMBER(EditFeatureListButton), "TButton", "FeaturesTabSheet", 256, 40, 264, 25, "Edit Feature List"},
            {"GroupsTabSheet", "TTabSheet", "DetailsPageControl", 0, 0, 0, 0, "Groups"},
            {FORM_MEMBER(GroupsDBGrid), "TwwDBGrid", "GroupsTabSheet", 8, 8, 240, 240, "", "TabStop=False"},
            {FORM_MEMBER(AddRemoveGroupsButton), "TButton", "GroupsTabSheet", 256, 8, 264, 25,
             "Add/Remove  Group Membership"},
            {FORM_MEMBER(EditGroupListButton), "TButton", "GroupsTabSheet", 256, 40, 264, 25, "Edit Group List"},
            {"ManagersTabSheet", "TTabSheet", "DetailsPageControl", 0, 0, 0, 0, "Managers"},
            {FORM_MEMBER(ResourceManagersDBGrid), "TwwDBGrid", "ManagersTabSheet", 8, 8, 330, 210},
            {FORM_MEMBER(DeleteManagerButton), "TButton", "ManagersTabSheet", 8, 226, 100, 25, "Delete"},
            {FORM_MEMBER(AddManagerButton), "TButton", "ManagersTabSheet", 114, 226, 100, 25, "Add"},
            {FORM_MEMBER(CancelManagerEditButton), "TButton", "ManagersTabSheet", 220, 226, 110, 25, "Cancel Edit"},
            {"PictureTabSheet", "TTabSheet", "DetailsPageControl", 0, 0, 0, 0, "Picture"},
            {FORM_MEMBER(ImagePanel), "TPanel", "PictureTabSheet", 8, 8, 400, 240, "No image"},
            {FORM_MEMBER(ResourceImage), "TImage", "ImagePanel", 0, 0, 0, 0, "", "Visible=False"},
            {FORM_MEMBER(LoadButton), "TButton", "PictureTabSheet", 416, 8, 100, 25, "Load"},
            {FORM_MEMBER(ClearButton), "TButton", "PictureTabSheet", 416, 40, 100, 25, "Clear"},
            {FORM_MEMBER(CloseButton), "TButton", "", 306, 342, 90, 25, "Close", "Cancel=True; ModalResult=mrOk"},
            {FORM_MEMBER(HelpButton), "TButton", "", 412, 342, 90, 25, "Help"},
        });
    // The picture is scaled into the fixed 400 by 240 panel rather than shown at its own size.
    ResourceImage->SetStretch(true);
    // The dialog is owned by the form, so it is not deleted separately.
    OpenPictureDialog = new TOpenDialog(this);
    OpenPictureDialog->SetName(QStringLiteral("OpenPictureDialog"));
    OpenPictureDialog->SetFilter(QStringLiteral("JPEG Image File (*.jpg;*.jpeg)|*.jpg;*.jpeg|All Files (*.*)|*.*"));

    // All four queries share data's connection; the detail queries only ever read or change rows
    // of the resource that is current in ResourcesQuery.
    for (TADOQuery* query : {&ResourcesQuery, &ResourceFeaturesQuery, &GroupsQuery, &ResourceManagersQuery})
        query->SetConnection(&data.ADOConnection);
    // The master list is ordered by name. The three detail statements below each take a
    // :ResourceId parameter, which is filled from ResourcesDataSource once the queries are linked
    // to it.
    ResourcesQuery.SQL.SetText(QStringLiteral("select *\nfrom Resources\norder by ResourceName"));
    ResourceFeaturesQuery.SQL.SetText(
        QStringLiteral("select *\nfrom ResourceFeatures\nwhere ResourceId = :ResourceId\norder by Feature"));
    GroupsQuery.SQL.SetText(
        QStringLiteral("select GroupName\nfrom ResourceGroups\nwhere ResourceId = :ResourceId\norder by GroupName"));
    ResourceManagersQuery.SQL.SetText(QStringLiteral(
        "select ResourceId, Username\nfrom ResourceManagers\nwhere ResourceId = :ResourceId\norder by Username"));
    // The three detail queries follow the current resource.
    for (TADOQuery* query : {&ResourceFeaturesQuery, &GroupsQuery, &ResourceManagersQuery})
        query->SetDataSource(&ResourcesDataSource);
    // Each grid and edit reads through one of these sources, not through its query directly.
    ResourcesDataSource.SetDataSet(&ResourcesQuery);
    ResourceFeaturesDataSource.SetDataSet(&ResourceFeaturesQuery);
    GroupsDataSource.SetDataSet(&GroupsQuery);
    ResourceManagersDataSource.SetDataSet(&ResourceManagersQuery);

    // Only the managers grid passes true as the last argument; it is also the only detail grid
    // left writable below.
    admin::SetUpEditorGrid(*MasterDBGrid, ResourcesDataSource, QStringLiteral("ResourceName\t22\tResourceName\tF"),
                           false);
    admin::SetUpEditorGrid(*FeaturesDBGrid, ResourceFeaturesDataSource, QStringLiteral("Feature\t20\tFeatures\tF"),
                           false);
    admin::SetUpEditorGrid(*GroupsDBGrid, GroupsDataSource, QStringLiteral("GroupName\t20\tGroup Names\tF"), false);
    GroupsDBGrid->ControlType().SetStrings({QStringLiteral("Feature;CustomEdit;FeatureLookupCombo")});
    admin::SetUpEditorGrid(*ResourceManagersDBGrid, ResourceManagersDataSource,
                           QStringLiteral("Username\t32\tUsernames\tF"), true);
    // Features and groups change only through the Add/Remove and Edit List buttons, each of which
    // requeries its list afterwards, so their grids never edit rows themselves.
    FeaturesDBGrid->ReadOnly = true;
    GroupsDBGrid->ReadOnly = true;

    DescriptionDBEdit->SetDataSource(&ResourcesDataSource);
    DescriptionDBEdit->SetDataField(QStringLiteral("Description"));
    NotesDBEdit->SetDataSource(&ResourcesDataSource);
    NotesDBEdit->SetDataField(QStringLiteral("Notes"));
    NotesDBEdit->SetWordWrap(true);
    NotesDBEdit->SetShowVertScrollBar(true);
    // These two check boxes store the text True or False in their Resources fields rather than a
    // boolean value.
    for (const auto& [box, field] : {std::pair{MaxBookingDays, "MaxBookDaysRestrict"},
                                     std::pair{OnlyAllowManagersWriteCheckBox, "OnlyAllowManagersWrite"}}) {
        box->SetValueChecked(QStringLiteral("True"));
        box->SetValueUnchecked(QStringLiteral("False"));
        box->SetDataSource(&ResourcesDataSource);
        box->SetDataField(QLatin1String(field));
    }
    // Unlike the description and notes edits, this picker and the radio buttons and day edits
    // beside it are given no data source here.
    AllowUntilDateTimePicker->SetUnboundDataType(wwDTEdtDate);
    AllowUntilDateTimePicker->SetEpoch(1950);
    AllowUntilDateTimePicker->SetShowButton(true);

    // Posting, deleting and creating resources is handed to sqlData. The lambdas hold the sqlData
    // reference, so that object must outlive this form.
    ResourcesQuery.BeforePost = [&sqlData](TDataSet& dataSet) { sqlData.ResourceBeforePost(dataSet); };
    ResourcesQuery.BeforeDelete = [&sqlData](TDataSet& dataSet) { sqlData.ResourceBeforeDelete(dataSet); };
    ResourcesQuery.OnNewRecord = [&sqlData](TDataSet& dataSet) { sqlData.ResourceNewRecord(dataSet); };
    ResourceManagersQuery.BeforePost = [&sqlData](TDataSet& dataSet) { sqlData.ResourceManagerBeforePost(dataSet); };
    // A new manager row takes its ResourceId from the current resource. Delete stays disabled
    // until that row is posted or cancelled.
    ResourceManagersQuery.OnNewRecord = [this](TDataSet& dataSet) {
        dataSet.FieldByName(QStringLiteral("ResourceId")).SetValue(Resource("ResourceId").Value());
        DeleteManagerButton->SetEnabled(false);
    };
    ResourceManagersQuery.AfterPost = [this](TDataSet&) { DeleteManagerButton->SetEnabled(true); };
    // Cancelling a new manager row re-enables Delete just as posting it does, by reusing the same
    // handler.
    ResourceManagersQuery.AfterCancel = ResourceManagersQuery.AfterPost;

    // Moving to another resource runs the row-change handling.
    MasterDBGrid->OnRowChanged = [this](QObject*) { MasterDBGridRowChanged(); };
    // This bundles the master query and grid with the poster that the helpers below call before
    // they act on the current resource.
    const admin::MasterList resources{ResourcesQuery, *MasterDBGrid, [this] { return PostResourceEdits(); }};
    admin::ConnectMasterButtons(resources, *NewResourceButton, *DeleteResourceButton, *RenameResourceButton,
                                *CancelEditButton);
    AddRemoveFeaturesButton->OnClick = [this](QObject*) { AddRemoveFeaturesButtonClick(); };
    AddRemoveGroupsButton->OnClick = [this](QObject*) { AddRemoveGroupsButtonClick(); };
    // After the modal feature editor closes, the current resource's features are requeried so the
    // grid shows any renamed or removed features.
    admin::AfterPostingMaster(resources, *EditFeatureListButton, [this] {
        TEditFeatureForm(data_, sqlData_, this).ShowModal();
        ResourceFeaturesQuery.Requery();
    });
    admin::AfterPostingMaster(resources, *EditGroupListButton, [this] {
        // The group editor receives the same help callback, so its Help button behaves as this
        // form's does.
        TEditGroupForm form(data_, sqlData_, this);
        form.ShowHelpTopic = ShowHelpTopic;
        form.ShowModal();
        GroupsQuery.Requery();
    });
    // Entering the managers with a resource that cannot be posted goes back to the list.
    admin::ConnectDetail(resources, ResourceManagersQuery, *ResourceManagersDBGrid, *AddManagerButton,
                         *DeleteManagerButton, *CancelManagerEditButton, true);
    LoadButton->OnClick = [this](QObject*) { LoadPictureButtonClick(); };
    ClearButton->OnClick = [this](QObject*) { ClearPictureButtonClick(); };
    // With no help callback set, a click does nothing; FormShow also disables the button in that
    // case.
    HelpButton->OnClick = [this](QObject*) {
        if (ShowHelpTopic) ShowHelpTopic(QStringLiteral("html\\databases\\resources.html"));
    };
    // Setting key to a null character swallows the keystroke. Digits and editing keys such as
    // backspace pass, so both day edits accept only whole numbers.
    const auto digitsOnly = [](QObject*, QChar& key) {
        if (!IsDigitKey(key) && !IsEditCommandKey(key)) key = QChar();
    };
    MaxDaysEdit->OnKeyPress = digitsOnly;
    AllowDaysAheadEdit->OnKeyPress = digitsOnly;
    admin::AddAdminLoginMenu(*this, [this] { LoginasAdminItemClick(); });

    OnShow = [this](QObject*) { FormShow(); };
    OnCloseQuery = [this](QObject*, bool& canClose) { FormCloseQuery(canClose); };
    // The detail queries are closed before the master, in the same order that OpenResourceDatasets
    // uses.
    OnClose = [this](QObject*, TCloseAction&) {
        for (TADOQuery* query : {&ResourceManagersQuery, &GroupsQuery, &ResourceFeaturesQuery, &ResourcesQuery})
            query->Close();
    };
    // The grids finish loading before the form does.
    for (TwwDBGrid* grid : {MasterDBGrid, FeaturesDBGrid, GroupsDBGrid, ResourceManagersDBGrid}) grid->Loaded();
    Loaded();
    // What list mode gives back.
    designClientWidth_ = ClientWidth();
    // Both values are read after Loaded, so they are the finished design layout. With the table
    // above they are 884 and 316.
    designDetailsLeft_ = ResourceDetailsGroupBox->Left();
}

// Outside list mode the master list and its buttons are hidden and the details box moves to the
// grid's left edge. With the design layout the box goes from left 316 to left 8, and the client
// width goes from 884 to 560 + 2 * 8 = 576. List mode restores the recorded 316 and 884.
void TEditResourceForm::SetListMode(bool listMode) {
    ListMode = listMode;
    if (listMode) {
        ResourceDetailsGroupBox->SetLeft(designDetailsLeft_);
        SetClientWidth(designClientWidth_);
    } else {
        ResourceDetailsGroupBox->SetLeft(MasterDBGrid->Left());
        SetClientWidth(ResourceDetailsGroupBox->Width() + 2 * ResourceDetailsGroupBox->Left());
    }
    for (TControl* control : std::initializer_list<TControl*>{MasterDBGrid, NewResourceButton, DeleteResourceButton,
                                                              RenameResourceButton, CancelEditButton})
        control->SetVisible(listMode);
}

// Reads a field of whichever resource row is current in ResourcesQuery.
TField& TEditResourceForm::Resource(const char* field) { return ResourcesQuery.FieldByName(QLatin1String(field)); }

// Returns 1 when the global table is closed or empty, otherwise its BookingRestrictMode. Only mode
// 1 lets a resource's own booking limits be edited; see OpenResourceDatasets.
int TEditResourceForm::GlobalRestrictMode() const {
    const TDataSet& global = data_.GlobalTable;
    if (!global.Active() || global.IsEmpty()) return 1;
    return int(global.FieldByName(QStringLiteral("BookingRestrictMode")).AsInteger());
}

// The height is fitted to the Close button: 342 + 25 + 12 = 379. The two buttons sit 8 pixels
// either side of the centre; at width 884, Close starts at 442 - 90 - 8 = 344 and Help at 450. At
// the list-less width of 576 they start at 190 and 296.
void TEditResourceForm::FormShow() {
    admin::DropAdminLoginMenu(*this, data_);
    SetClientHeight(CloseButton->Top() + CloseButton->Height() + 12);
    CloseButton->SetLeft(ClientWidth() / 2 - CloseButton->Width() - 8);
    HelpButton->SetLeft(ClientWidth() / 2 + 8);
    HelpButton->SetEnabled(bool(ShowHelpTopic));
    // The queries open before the requested resource is located, and the row-change handling is
    // then run directly so the details match whichever row ends up current.
    OpenResourceDatasets();
    ResourcesQuery.Locate(QStringLiteral("ResourceId"), ResourceIdToShow);
    MasterDBGridRowChanged();
}

// Closes every query, sets rights on the controls, then reopens the master before its details.
// Lock types are changed only while the queries are closed. The order matters because the detail
// parameters come from the master's current row.
void TEditResourceForm::OpenResourceDatasets() {
    for (TADOQuery* query : {&ResourceManagersQuery, &GroupsQuery, &ResourceFeaturesQuery, &ResourcesQuery})
        query->Close();
    // Edit rights apply only in list mode. The single-resource view is always read-only, whatever
    // the user's rights.
    const bool right = ListMode && admin::HasEditRight(data_);
    SetCaption(ListMode ? admin::RightsCaption(QStringLiteral("Resource List"), right)
                        : QStringLiteral("View Resource Details"));
    MasterDBGrid->ReadOnly = !right;
    ResourcesQuery.LockType = right ? ltOptimistic : ltReadOnly;
    for (TControl* control : std::initializer_list<TControl*>{NewResourceButton,
                                                              DeleteResourceButton,
                                                              RenameResourceButton,
                                                              CancelEditButton,
                                                              DescLabel,
                                                              DescriptionDBEdit,
                                                              NotesLabel,
                                                              NotesDBEdit,
                                                              GeneralTabSheet,
                                                              OnlyAllowManagersWriteCheckBox,
                                                              MaxBookingDays,
                                                              MaxDaysEdit,
                                                              DaysLabel,
                                                              AddRemoveFeaturesButton,
                                                              AddRemoveGroupsButton,
                                                              EditFeatureListButton,
                                                              EditGroupListButton,
                                                              DeleteManagerButton,
                                                              AddManagerButton,
                                                              CancelManagerEditButton,
                                                              LoadButton,
                                                              ClearButton})
        control->SetEnabled(right);
    // The allow-bookings choices need both edit rights and global mode 1. For example, under mode
    // 2 even an administrator sees them disabled.
    const bool ownLimits = right && GlobalRestrictMode() == 1;
    for (TControl* control : std::initializer_list<TControl*>{AllowAll, AllowDaysAhead, AllowUntil, AllowDaysAheadEdit,
                                                              AllowUntilDateTimePicker})
        control->SetEnabled(ownLimits);
    // Features and groups stay read-only even with rights; managers follow the same right as the
    // resource list.
    ResourceFeaturesQuery.LockType = ltReadOnly;
    GroupsQuery.LockType = ltReadOnly;
    ResourceManagersQuery.LockType = right ? ltOptimistic : ltReadOnly;
    ResourceManagersDBGrid->ReadOnly = !right;
    for (TADOQuery* query : {&ResourcesQuery, &ResourceFeaturesQuery, &GroupsQuery, &ResourceManagersQuery})
        query->Open();
    // The features column is widened only after the query is open.
    admin::WidenFirstColumn(*FeaturesDBGrid);
}

// Returns true when the form is hidden or the current resource has no pending edit. If posting
// fails, focus goes back to the master grid and false is returned, so callers abandon what they
// were about to do.
bool TEditResourceForm::PostResourceEdits() {
    if (!isVisible() || !admin::IsPending(ResourcesQuery)) return true;
    if (admin::PostRowEdits(ResourcesQuery)) return true;
    MasterDBGrid->FocusGrid();
    return false;
}

// A resource must be posted and exist, because its ResourceId is needed before its features can be
// edited.
void TEditResourceForm::AddRemoveFeaturesButtonClick() {
    if (!PostResourceEdits() || ResourcesQuery.IsEmpty()) return;
    admin::EditResourceFeatures(data_.ADOConnection, int(Resource("ResourceId").AsInteger()));
    ResourceFeaturesQuery.Requery();
}

// This follows the same rule as the features button: post first, skip when there is no resource,
// then requery the list.
void TEditResourceForm::AddRemoveGroupsButtonClick() {
    if (!PostResourceEdits() || ResourcesQuery.IsEmpty()) return;
    admin::EditResourceGroups(data_.ADOConnection, int(Resource("ResourceId").AsInteger()));
    GroupsQuery.Requery();
}

// Reopening the queries moves back to the first row. The current ResourceId is therefore saved
// first (null at Eof) and located again afterwards under the new rights.
void TEditResourceForm::LoginasAdminItemClick() {
    if (!admin::LoginAsAdministrator(data_)) return;
    const QVariant resourceId = ResourcesQuery.Eof() ? QVariant() : Resource("ResourceId").Value();
    OpenResourceDatasets();
    if (!resourceId.isNull()) ResourcesQuery.Locate(QStringLiteral("ResourceId"), resourceId);
    MasterDBGridRowChanged();
}

// Clearing the active control makes an open cell editor hand its text to the field before posting.
void TEditResourceForm::FormCloseQuery(bool& canClose) {
    // A grid's cell editor hands its text to the field first.
    SetActiveControl(nullptr);
    // The && chain stops at the first failed post, so later queries are not posted and the form
    // stays open.
    canClose = PostResourceEdits() && admin::PostRowEdits(ResourceFeaturesQuery) && admin::PostRowEdits(GroupsQuery) &&
               admin::PostRowEdits(ResourceManagersQuery);
}
