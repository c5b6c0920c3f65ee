// The active users list: one row per program instance of the database's user roster, its computer and its user's
// login name, sorted by computer.
#include "admin/UserListForm.h"

#include "data/module/DataModule.h"
#include "data/module/DatabaseFacts.h"
#include "platform/db/ADOConnection.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/FormDescription.h"
#include "platform/ui/ListView.h"

TUserListForm::TUserListForm(TData& data, QWidget* owner) : TForm(owner), data_(data) {
    ui::DescribeForm(
        *this, {"UserListForm", "Active Users", bsDialog, poScreenCenter, 240, 236},
        {
            // name        class      parent left top width height caption  properties
            {FORM_MEMBER(ListView), "TListView", "", 8, 8, 224, 184},
            {FORM_MEMBER(OkButton), "TButton", "", 80, 202, 82, 25, "Ok", "Default=True; ModalResult=mrOk"},
        });
    ListView->AddColumn(QStringLiteral("Computer Name"), 110);
    ListView->AddColumn(QStringLiteral("User Name"), 110);
    ListView->SetHideSelection(false);
    OnShow = [this](QObject*) { FormShow(); };
    OnClose = [this](QObject*, TCloseAction&) { FormClose(); };
    Loaded();
}

void TUserListForm::FormShow() {
    if (data_.ADOConnection.Connected())
        for (const data::ConnectedUser& user : data::ConnectedUsers(data_.ADOConnection.Engine())) {
            TListItem& item = ListView->AddItem();
            item.SetCaption(user.Computer);
            item.AddSubItem(user.Login);
        }
    ListView->AlphaSort();
    SetActiveControl(OkButton);
}

void TUserListForm::FormClose() { ListView->ClearItems(); }
