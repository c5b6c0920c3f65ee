// The feature editor: the features in a grid, written row by row as they are posted.
#include "admin/EditFeatureForm.h"

#include "admin/AdminLogin.h"
#include "admin/EditorWindows.h"
#include "admin/NamedRowEdits.h"
#include "controls/grid/WwGridFormClasses.h"
#include "controls/grid/Wwdbgrid.h"
#include "data/module/DataModule.h"
#include "data/module/SQLDataModule.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/FormDescription.h"

TEditFeatureForm::TEditFeatureForm(TData& data, TSQLData& sqlData, QWidget* owner) : TForm(owner), data_(data) {
    // Registered before the description is built, so its TwwDBGrid row names a known class.
    controls::RegisterGridFormClasses();
    ui::DescribeForm(
        *this, {"EditFeatureForm", "Resource Feature List", bsDialog, poScreenCenter, 330, 262},
        {
            // name          class        parent left top width height caption
            {FORM_MEMBER(DBGrid), "TwwDBGrid", "", 8, 8, 210, 206},
            {FORM_MEMBER(NewButton), "TButton", "", 228, 8, 94, 25, "New"},
            {FORM_MEMBER(DeleteButton), "TButton", "", 228, 40, 94, 25, "Delete"},
            {FORM_MEMBER(RenameButton), "TButton", "", 228, 72, 94, 25, "Rename"},
            {FORM_MEMBER(CancelButton), "TButton", "", 228, 104, 94, 25, "Cancel"},
            {FORM_MEMBER(CloseButton), "TButton", "", 118, 225, 94, 25, "Close", "Cancel=True; ModalResult=mrOk"},
        });
    // Cancel is enabled only while a row is being inserted or edited, through AfterInsert and
    // AfterEdit, and disabled again on post or cancel.
    CancelButton->SetEnabled(false);

    FeaturesQuery.SetConnection(&data.ADOConnection);
    FeaturesQuery.SQL.SetText(QStringLiteral("select *\nfrom Features"));
    FeaturesDataSource.SetDataSet(&FeaturesQuery);
    admin::SetUpEditorGrid(*DBGrid, FeaturesDataSource, QStringLiteral("Feature\t20\tFeatures\tF"), false);
    // Every post and delete passes through the SQL module's hooks before it reaches the table.
    FeaturesQuery.BeforePost = [&sqlData](TDataSet& dataSet) { sqlData.FeatureBeforePost(dataSet); };
    FeaturesQuery.BeforeDelete = [&sqlData](TDataSet& dataSet) { sqlData.FeatureBeforeDelete(dataSet); };
    FeaturesQuery.AfterInsert = [this](TDataSet&) { CancelButton->SetEnabled(true); };
    // Editing and inserting share one handler; so do posting and cancelling.
    FeaturesQuery.AfterEdit = FeaturesQuery.AfterInsert;
    FeaturesQuery.AfterPost = [this](TDataSet&) { CancelButton->SetEnabled(false); };
    FeaturesQuery.AfterCancel = FeaturesQuery.AfterPost;

    NewButton->OnClick = [this](QObject*) {
        FeaturesQuery.Append();
        // Focus moves to the grid so the new row's name can be typed at once.
        DBGrid->FocusGrid();
    };
    RenameButton->OnClick = [this](QObject*) {
        FeaturesQuery.Edit();
        DBGrid->FocusGrid();
        // Repainted so the row shows its edit state immediately.
        DBGrid->Repaint();
    };
    DeleteButton->OnClick = [this](QObject*) {
        // On an empty list there is no current row, so nothing is deleted.
        if (!FeaturesQuery.IsEmpty()) FeaturesQuery.Delete();
    };
    CancelButton->OnClick = [this](QObject*) { FeaturesQuery.Cancel(); };
    admin::AddAdminLoginMenu(*this, [this] { LoginasAdminItemClick(); });

    OnShow = [this](QObject*) { FormShow(); };
    OnCloseQuery = [this](QObject*, bool& canClose) { FormCloseQuery(canClose); };
    OnClose = [this](QObject*, TCloseAction&) { FeaturesQuery.Close(); };
    // The grid finishes loading before the form does.
    DBGrid->Loaded();
    Loaded();
}

void TEditFeatureForm::FormShow() {
    admin::DropAdminLoginMenu(*this, data_);
    // Fitted on each show: with Close at top 225 and height 25, the client area is 262 high.
    SetClientHeight(CloseButton->Top() + CloseButton->Height() + 12);
    OpenFeatureDataset();
}

// Reopens the features with the current user's rights. Without edit rights, the query opens
// read-only, the grid refuses edits and New, Delete and Rename are disabled.
void TEditFeatureForm::OpenFeatureDataset() {
    const bool right = admin::HasEditRight(data_);
    SetCaption(admin::RightsCaption(QStringLiteral("Resource Feature List"), right));
    // Closed first so the new lock type applies when the query reopens.
    FeaturesQuery.Close();
    FeaturesQuery.LockType = right ? ltOptimistic : ltReadOnly;
    DBGrid->ReadOnly = !right;
    for (TButton* button : {NewButton, DeleteButton, RenameButton}) button->SetEnabled(right);
    FeaturesQuery.Open();
}

void TEditFeatureForm::LoginasAdminItemClick() {
    // After a successful login the query is reopened so the new rights take effect.
    if (admin::LoginAsAdministrator(data_)) OpenFeatureDataset();
}

void TEditFeatureForm::FormCloseQuery(bool& canClose) {
    // Focus leaves the grid first, so a cell still being typed in reaches the row before the post.
    SetActiveControl(nullptr);
    // A refused post keeps the window open with its reason shown.
    canClose = admin::PostRowEdits(FeaturesQuery);
}
