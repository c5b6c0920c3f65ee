// The main window's administration commands: wizards and the resource, feature and group editors.
#include "app/main/AdminCommands.h"

#include "admin/AboutForm.h"
#include "admin/AddResourceWizard.h"
#include "admin/BackupRecommendation.h"
#include "admin/CheckDatabaseForm.h"
#include "admin/CompactCommands.h"
#include "admin/CustomFields.h"
#include "admin/DataQuery.h"
#include "admin/DatabaseInfoForm.h"
#include "admin/DatabaseProperties.h"
#include "admin/DeleteAndPurgeForm.h"
#include "admin/EditFeatureForm.h"
#include "admin/EditGroupForm.h"
#include "admin/EditResourceForm.h"
#include "admin/ExportData.h"
#include "admin/ImportData.h"
#include "admin/NewDatabaseWizard.h"
#include "admin/UserListForm.h"
#include "app/main/MainForm.h"
#include "data/module/DataModule.h"
#include "data/module/SQLDataModule.h"
#include "grids/ResourceEditorHook.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Timer.h"
#include "util/HelpRouter.h"

namespace {

// Controls stay disabled across the requery and the locate, so bound controls are not redrawn for
// each step. On any exception they are enabled again before rethrowing, which keeps
// DisableControls and EnableControls paired. An inactive query is left closed, and a null value
// skips Locate, leaving the cursor where Requery put it.
void RequeryAndLocate(TADOQuery& query, const QString& field, const QVariant& value) {
    if (!query.Active()) return;
    query.DisableControls();
    try {
        query.Requery();
        if (!value.isNull()) query.Locate(field, value);
    } catch (...) {
        query.EnableControls();
        throw;
    }
    query.EnableControls();
}

// The new resource becomes the main window's current one; its current group stays.
void ShowAddedResource(TMainForm& form, int resourceId) {
    // The group name is read before either list is requeried so that it can be found again
    // afterwards; it is empty when the groups list is closed or at its end.
    const QString group = form.GroupsQuery.Active() && !form.GroupsQuery.Eof()
                              ? form.GroupsQuery.FieldByName(QStringLiteral("GroupName")).AsString()
                              : QString();
    RequeryAndLocate(form.ResourcesQuery, QStringLiteral("ResourceId"), resourceId);
    RequeryAndLocate(form.GroupsQuery, QStringLiteral("GroupName"), group);
    // The tree is rebuilt only after both lists are positioned; RefreshView may be unset, so it is
    // tested before the call.
    form.FillResourceTree();
    if (form.RefreshView) form.RefreshView();
}

// Every lambda captures form by reference, so the returned services must not outlive the main
// window. BeginExclusiveWork and EndExclusiveWork pair the lists' DisableControls and
// EnableControls. The end restores the timer through UpdateRefreshTimer rather than simply
// enabling it, and leaves the status text as it is.
admin::MainWindowServices ServicesOf(TMainForm& form) {
    admin::MainWindowServices services;
    services.CloseDatabase = [&form] { form.CloseDatabase(); };
    services.OpenDatabase = [&form](const QString& fileName, const QString& password, const QString& progress) {
        form.OpenDatabase(fileName, password, progress);
    };
    services.UpdateCaption = [&form] { form.UpdateCaption(); };
    services.ResourceAdded = [&form](int resourceId) { ShowAddedResource(form, resourceId); };
    services.UpdateCommandStates = [&form] { form.UpdateCommandStates(); };
    services.RememberResourceAndGroupPosition = [&form] { form.RememberResourceAndGroupPosition(); };
    services.RestoreResourceAndGroupPosition = [&form] { form.RestoreResourceAndGroupPosition(); };
    services.BeginExclusiveWork = [&form] {
        form.StatusBar->SetPanelText(0, QStringLiteral(" Administrator Mode"));
        form.RefreshTimer->SetEnabled(false);
        form.ResourcesQuery.DisableControls();
        form.GroupsQuery.DisableControls();
    };
    services.EndExclusiveWork = [&form] {
        form.ResourcesQuery.EnableControls();
        form.GroupsQuery.EnableControls();
        form.UpdateRefreshTimer();
    };
    // DataQuery stays empty unless the main window has a full data query, so the administration
    // code can test it before offering one.
    if (form.Services().FullDataQuery) services.DataQuery = [&form] { form.Services().FullDataQuery(form); };
    services.Form = &form;
    services.ShowAdministratorMode = [&form] {
        form.StatusBar->SetPanelText(0, QStringLiteral(" Administrator Mode"));
    };
    services.StopRefreshTimer = [&form] { form.RefreshTimer->SetEnabled(false); };
    services.RestartRefreshTimer = [&form] { form.UpdateRefreshTimer(); };
    services.RefreshBookings = [&form] { form.RefreshItemClick(); };
    services.ChooseDatabaseFile = [&form] {
        return form.OpenDialog->Execute() ? form.OpenDialog->FileName() : QString();
    };
    // A reference into form.Preferences is returned, so the caller changes the flag in place and
    // SaveBackupDialogFlags stores it. CompactAndRepair, and any value the switch does not name,
    // gets the compact flag.
    services.BackupDialogFlag = [&form](admin::BackupOperation operation) -> bool& {
        switch (operation) {
            case admin::BackupOperation::CheckAndFix: return form.Preferences.BackupDialogCheckAndFix;
            case admin::BackupOperation::PurgeAndDelete: return form.Preferences.BackupDialogPurgeAndDelete;
            case admin::BackupOperation::CompactAndRepair: break;
        }
        return form.Preferences.BackupDialogCompactAndRepair;
    };
    services.SaveBackupDialogFlags = [&form] { form.SaveBackupDialogFlags(); };
    return services;
}

// A help page through the application's help router.
std::function<void(const QString& topic)> Help() { return util::ShowHelpTopic; }

// The check may take the file for itself: the window's lists let go of it meanwhile and are read again after.
void CheckDatabaseIntegrityItemClick(TData& data, TMainForm& form) {
    // Declining the backup recommendation restores the timer and ends the command before the lists
    // are touched.
    if (!data.CheckAdministrator()) return;
    form.UpdateCaption();
    form.RefreshTimer->SetEnabled(false);
    if (!admin::RecommendBackup(ServicesOf(form), admin::BackupOperation::CheckAndFix)) {
        form.UpdateRefreshTimer();
        return;
    }
    TCheckDatabaseForm check(data, &form);
    check.ShowHelpTopic = Help();
    // Positions are taken before the queries close, because closing them loses their cursors.
    form.RememberResourceAndGroupPosition();
    form.ResourcesQuery.DisableControls();
    form.GroupsQuery.DisableControls();
    form.ResourcesQuery.Close();
    form.GroupsQuery.Close();
    check.ShowModal();
    // The check may leave the database closed, so the lists reopen only if it is still open.
    // Controls are enabled again either way, matching the two DisableControls calls above.
    if (form.DatabaseOpen()) {
        form.ResourcesQuery.Open();
        form.ShowOnlyResourceNameField();
        form.GroupsQuery.Open();
        form.ShowOnlyGroupNameField();
        form.RestoreResourceAndGroupPosition();
    }
    form.ResourcesQuery.EnableControls();
    form.GroupsQuery.EnableControls();
    form.FillResourceTree();
    if (form.RefreshView) form.RefreshView();
    form.UpdateCaption();
    form.UpdateRefreshTimer();
}

}  // namespace

// SetListMode(false) opens the editor on the one resource given rather than on the whole list.
void ShowResourceDetails(const TProgramModules& modules, int resourceId, QWidget* owner) {
    TEditResourceForm editor(modules.data, modules.lookup, owner);
    editor.ShowHelpTopic = Help();
    editor.SetResourceId(resourceId);
    editor.SetListMode(false);
    editor.ShowModal();
}

// data and lookup are captured by reference, so both modules must outlive the installed commands;
// ResourceInformation copies modules, whose members it reaches through those same references.
void InstallAdminCommands(TMainWindowServices& services, const TProgramModules& modules) {
    TData& data = modules.data;
    TSQLData& lookup = modules.lookup;
    // Each command builds fresh services from the window that invoked it.
    services.NewDatabase = [&data](TMainForm& form) { TNewDatabaseWizard(data, ServicesOf(form)).Execute(); };
    services.DatabaseProperties = [&data, &lookup](TMainForm& form) {
        admin::ShowDatabaseProperties(data, lookup, ServicesOf(form), Help());
    };
    services.CustomFields = [&data](TMainForm& form) { admin::ChangeCustomFields(data, ServicesOf(form), Help()); };
    services.DeleteAndPurge = [&data](TMainForm& form) { admin::DeleteAndPurge(data, ServicesOf(form), Help()); };
    services.CompactCurrentDatabase = [&data](TMainForm& form) {
        admin::CompactCurrentDatabase(data, ServicesOf(form));
    };
    services.CompactDatabase = [&data](TMainForm& form) { admin::CompactDatabase(data, ServicesOf(form)); };
    services.SetDatabasePassword = [&data](TMainForm& form) { admin::SetDatabasePassword(data, ServicesOf(form)); };
    services.AddResourceWizard = [&data, &lookup](TMainForm& form) {
        TAddResourceWizard(data, lookup, ServicesOf(form)).Execute();
    };
    // The main window reads its lists again after each editor (TMainForm::RequeryResourceLists).
    services.EditResources = [&data, &lookup](TMainForm& form) {
        TEditResourceForm editor(data, lookup, &form);
        editor.ShowHelpTopic = Help();
        editor.SetListMode(true);
        editor.ShowModal();
    };
    services.EditFeatures = [&data, &lookup](TMainForm& form) { TEditFeatureForm(data, lookup, &form).ShowModal(); };
    services.EditGroups = [&data, &lookup](TMainForm& form) {
        TEditGroupForm editor(data, lookup, &form);
        editor.ShowHelpTopic = Help();
        editor.ShowModal();
    };
    services.ResourceInformation = [modules](TMainForm& form, int resourceId) {
        ShowResourceDetails(modules, resourceId, &form);
    };
    // From the main window the query tool reads only.
    services.DataQuery = [&data](TMainForm& form) { TDataQueryForm(data, &form).ShowModal(); };
    // The same query window with ReadOnly cleared; ServicesOf passes this command to the
    // administration code as its DataQuery.
    services.FullDataQuery = [&data](TMainForm& form) {
        TDataQueryForm query(data, &form);
        query.ReadOnly = false;
        query.ShowModal();
    };
    // The import command reports true only when the import window closed with mrOk.
    services.Import = [&data, &lookup](TMainForm& form) {
        return TImportForm(data, lookup, &form).ShowModal() == mrOk;
    };
    services.Export = [&data](TMainForm& form, TDateTime date) { TExportForm(data, date, &form).ShowModal(); };
    services.CheckDatabaseIntegrity = [&data](TMainForm& form) { CheckDatabaseIntegrityItemClick(data, form); };
    services.UserList = [&data](TMainForm& form) { TUserListForm(data, &form).ShowModal(); };
    services.DatabaseInfo = [&data](TMainForm& form) {
        TDatabaseInfoForm info(data, &form);
        // The retrieval figures are copied once at opening; loads made while the information
        // window is up are not shown.
        info.RetrievalCount = form.LoadCount;
        info.LastRetrievalMs = form.LastLoadTime;
        info.TotalRetrievalMs = form.TotalLoadTime;
        info.LongestRetrievalMs = form.MaxLoadTime;
        info.ShowModal();
    };
    services.About = [](TMainForm& form) {
        TAboutForm([&form](const QString& address) { form.OpenMakersAddress(address); }, &form).ShowModal();
    };
    // The grids' resource headers show one resource's details.
    grids::ResourceEditorSlot().Install(std::make_shared<grids::ResourceEditorWindow>(grids::ResourceEditorWindow{
        [modules](qint32 resourceId) { ShowResourceDetails(modules, resourceId, nullptr); }}));
}
