// Who the user of the open database is, by the identity mode the database chose.
#include "data/bookings/UserIdentity.h"
#include "data/module/DataModule.h"
#include "platform/rtl/Messages.h"

namespace {

constexpr int kLoginNameMode = 1;
constexpr int kNetWareMode = 2;

}  // namespace

// Reads the mode from the global table. Mode 2 takes the network client's user name, else an empty
// id after a notice. Mode 1 takes the login name. Any other value clears the id and records mode
// 0.
void TData::RefreshUserId() {
    if (!ADOConnection.Connected()) return;
    CurrentUseridMode = static_cast<qint32>(GlobalTable.FieldByName(QStringLiteral("UseridMode")).AsInteger());
    if (CurrentUseridMode == kNetWareMode) {
        DvNwClient.DetectUser();
        if (DvNwClient.Present) {
            UserId = DvNwClient.UserName;
            return;
        }
        MessageDlg(QStringLiteral("The database administrator has selected Novell Username as identification. A "
                                  "Novell Client was not detected on this computer thus limiting functionality."),
                   mtInformation, {mbOK});
        UserId.clear();
    } else if (CurrentUseridMode == kLoginNameMode) {
        UserId = GetWindowsUserName();
    } else {
        UserId.clear();
        CurrentUseridMode = 0;
    }
}

QString TData::CurrentUserId() {
    // Refreshes only when the stored mode differs from the one last used, so an administrator's
    // change applies at the next call. With the global table closed, the id last found is used.
    if (GlobalTable.Active() && GlobalTable.FieldByName(QStringLiteral("UseridMode")).AsInteger() != CurrentUseridMode)
        RefreshUserId();
    return data::FittedUserId(UserId);
}

// The id is fitted once generally and then again to the given column size.
QString TData::CurrentUserId(int columnSize) { return data::FittedUserId(CurrentUserId(), columnSize); }

QString TData::GetWindowsUserName() { return data::LoginUserName(); }
