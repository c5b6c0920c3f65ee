// The custom fields command around its dialog.
#include "admin/CustomFields.h"

#include "admin/CustomFieldsForm.h"
#include "data/bookings/UDFField.h"
#include "data/module/ConnectionInfo.h"
#include "data/module/DataModule.h"
#include "data/module/DatabaseFacts.h"
#include "platform/db/ADOConnection.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/StringList.h"

namespace {

// The form gets its own copy of each row's field, so what the dialog changes in its rows leaves
// the data module's fields as they were; no field gives no copy.
std::unique_ptr<TUDFField> CopyOfField(const std::unique_ptr<TUDFField>& field) {
    if (!field) return nullptr;
    auto copy = std::make_unique<TUDFField>();
    copy->Assign(*field);
    return copy;
}

}  // namespace

namespace admin {

void ChangeCustomFields(TData& data, const MainWindowServices& mainWindow,
                        std::function<void(const QString& topic)> showHelpTopic) {
    TStringList computers;
    data.GetConnectedComputers(computers);
    // Two or more connected computers make the command stop here, before anything is closed or
    // locked.
    if (computers.Count() >= 2) {
        MessageDlg(data::ExclusiveRefusal(data.ADOConnection.Engine(),
                                          QStringLiteral("Could not get exclusive access to database")),
                   mtInformation, {mbOK});
        return;
    }
    if (!data.CheckAdministrator()) return;
    Call(mainWindow.BeginExclusiveWork);
    // The data source and password are read while the connection is still open: both the exclusive
    // connection and the reopening use them.
    TDatabaseConnectionInfo info;
    info.ParseConnectionString(data.ADOConnection);
    TCustomFieldsForm form(data);
    form.ShowHelpTopic = std::move(showHelpTopic);
    form.Field1 = CopyOfField(data.Udf1Field);
    form.Field2 = CopyOfField(data.Udf2Field);
    Call(mainWindow.RememberResourceAndGroupPosition);
    Call(mainWindow.CloseDatabase);
    // Undoes the steps before it in reverse: the database opened again, the saved position
    // restored, the exclusive work ended.
    const auto reopen = [&] {
        Call(mainWindow.OpenDatabase, info.DataSource, info.Password,
             QStringLiteral("Re-opening database in multi-user mode..."));
        Call(mainWindow.RestoreResourceAndGroupPosition);
        Call(mainWindow.EndExclusiveWork);
    };
    try {
        data.ConnectExclusive(info);
    } catch (...) {
        // Another program holds the file: the window gets its database back before the reason is shown.
        reopen();
        throw;
    }
    try {
        form.ShowModal();
    } catch (...) {
        data.DisconnectDatabase();
        throw;
    }
    data.DisconnectDatabase();
    reopen();
}

}  // namespace admin
