// The add-resource wizard's page loop and the creation of a resource with its features and groups.
#include "admin/AddResourceWizard.h"

#include "admin/AddResourcePages.h"
#include "data/bookings/WriteTransaction.h"
#include "data/module/DataModule.h"
#include "data/module/LookupQueries.h"
#include "data/module/SQLDataModule.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/ScreenService.h"
#include "platform/ui/Edits.h"

namespace {

// True when the select, run with :TheName bound to name, counts at least one row; it serves both
// the resource-name check and the feature and group name checks.
bool Exists(TADOConnection& connection, const QString& select, const QString& name) {
    return data::CountRows(connection, select, {{QStringLiteral("TheName"), name}}) > 0;
}

// A list of names (Features, Feature) and the table of a resource's memberships in it (ResourceFeatures).
struct NameList {
    // The table that holds the list's names, such as Features or Groups.
    QString table;
    // The name column, used under this same name in both the list table and the membership table.
    QString field;
    // The membership table, whose rows pair a ResourceId with a name from field.
    QString members;
};

// Adds the new names the list lacks (one someone else made meanwhile is used as it is), then the resource's
// membership rows of the checked names.
void AddMemberships(TADOConnection& connection, int resourceId, const QStringList& newNames, const QStringList& checked,
                    const NameList& list) {
    // A name in newNames that is not also in checked gets a row in the list table but no
    // membership row for this resource.
    for (const QString& name : newNames)
        if (!Exists(connection, QStringLiteral("select %1 from %2 where %1 = :TheName").arg(list.field, list.table),
                    name))
            data::ExecuteWith(connection,
                              QStringLiteral("Insert into %2\n(%1)\nValues (:TheName)").arg(list.field, list.table),
                              {{QStringLiteral("TheName"), name}});
    // One membership row per checked name, whether the name was already in the list or was added
    // by the loop above.
    for (const QString& name : checked)
        data::ExecuteWith(connection,
                          QStringLiteral("insert into %2\n(ResourceId, %1)\nvalues (:TheResourceId, :TheName)")
                              .arg(list.field, list.members),
                          {{QStringLiteral("TheResourceId"), resourceId}, {QStringLiteral("TheName"), name}});
}

}  // namespace

namespace admin {

// Inserts the resource row, reads its id back by name, then adds feature and group memberships,
// all inside one WriteTransaction that is committed only at the end. Any exception thrown before
// Commit skips the commit and reaches the caller.
int CreateResource(TData& data, const TNewResource& resource) {
    TADOConnection& connection = data.ADOConnection;
    // Spans every insert below, so the resource row and its memberships are committed together.
    data::WriteTransaction transaction(connection);
    // Not kept to its managers: the database's rule for everyone (BookingAllowUserCreate) holds for it until the
    // administrator restricts it in the resource editor.
    data::ExecuteWith(connection,
                      QStringLiteral("Insert into Resources\n"
                                     "(ResourceName, Description, Notes, MaxBookDaysRestrict, MaxBookDays,\n"
                                     "BookingRestrictMode, BookingRestrictDaysAhead, OnlyAllowManagersWrite)\n"
                                     "Values (:ResourceName, :Description, :Notes, false, 0, 1, :DaysAhead, False)"),
                      {{QStringLiteral("ResourceName"), resource.Name},
                       {QStringLiteral("Description"), resource.Description},
                       {QStringLiteral("Notes"), resource.Notes},
                       {QStringLiteral("DaysAhead"),
                        data.GlobalTable.FieldByName(QStringLiteral("BookingRestrictDaysAhead")).Value()}});
    // The id is found through ResourceName alone; with more than one matching row, the first the
    // query yields is taken.
    TADOQuery query;
    query.SetConnection(&connection);
    query.SQL.SetText(QStringLiteral("select ResourceId\nfrom Resources\nwhere Resources.ResourceName = :TheName"));
    int resourceId = 0;
    {
        // The query stays open only within these braces, so it is closed before the membership
        // inserts run.
        data::OpenedQuery opened(query, {{QStringLiteral("TheName"), resource.Name}});
        // An empty result throws before Commit, and the caller shows the message.
        if (query.IsEmpty())
            throw Exception(QStringLiteral("Error creating resource ") + resource.Name +
                            QStringLiteral(". Please try again"));
        resourceId = static_cast<int>(query.FieldByName(QStringLiteral("ResourceId")).AsInteger());
    }
    AddMemberships(connection, resourceId, resource.NewFeatures, resource.CheckedFeatures,
                   {QStringLiteral("Features"), QStringLiteral("Feature"), QStringLiteral("ResourceFeatures")});
    AddMemberships(connection, resourceId, resource.NewGroups, resource.CheckedGroups,
                   {QStringLiteral("Groups"), QStringLiteral("GroupName"), QStringLiteral("ResourceGroups")});
    // Reached only after both membership lists are written.
    transaction.Commit();
    return resourceId;
}

}  // namespace admin

// The four pages are owned through unique_ptrs and live as long as the wizard.
TAddResourceWizard::TAddResourceWizard(TData& data, TSQLData& sqlData, admin::MainWindowServices mainWindow)
    : NamePage(std::make_unique<TAddResourceWizardForm>()),
      FeaturesPage(std::make_unique<TAddResourceFeaturesWizardForm>()),
      GroupsPage(std::make_unique<TAddResourceGroupsWizardForm>()),
      CompletedPage(std::make_unique<TAddResourceCompletedWizardForm>()),
      data_(data),
      sqlData_(sqlData),
      mainWindow_(std::move(mainWindow)) {
    // Asked by the name page each time, this callback runs a fresh query on the live connection;
    // it captures this, which the name page cannot outlive, since the wizard owns it.
    NamePage->ResourceExists = [this](const QString& name) {
        return Exists(data_.ADOConnection,
                      QStringLiteral("select ResourceId from Resources where ResourceName = :TheName"), name);
    };
}

// Defaulted here, where AddResourcePages.h makes the page types complete, as unique_ptr's
// destructor needs.
TAddResourceWizard::~TAddResourceWizard() = default;

// A step loop: Next moves forward, Back moves one page back, and any other result (Cancel, closing
// a page) ends the loop. For example, Back on the groups page goes to features; Back on features
// goes to the name page; Back on the name page shows that page again.
void TAddResourceWizard::Execute() {
    int step = NameStep;
    for (;;) {
        int result = mrCancel;
        switch (step) {
            case NameStep:
                result = NamePage->ShowModal();
                if (result == mrNext) {
                    // The features list is filled again each time Next leaves the name page.
                    FeaturesPage->Fill(sqlData_.FeaturesQuery, QStringLiteral("Feature"));
                    step = FeaturesStep;
                }
                break;
            case FeaturesStep:
                result = FeaturesPage->ShowModal();
                // Likewise the groups list is filled again each time Next leaves the features
                // page.
                if (result == mrNext) GroupsPage->Fill(sqlData_.GroupsQuery, QStringLiteral("GroupName"));
                step = result == mrNext ? GroupsStep : NameStep;
                break;
            case GroupsStep:
                result = GroupsPage->ShowModal();
                step = result == mrNext ? CreateStep : FeaturesStep;
                break;
            case CreateStep:
                // After a failure the groups page shows again, with everything chosen still there.
                step = Create() ? CompletedStep : GroupsStep;
                // Set to mrNext so that the exit test below keeps the loop going, to the completed
                // page or back to groups.
                result = mrNext;
                break;
            case CompletedStep:
                result = CompletedPage->ShowModal();
                // Next here starts another resource: the name page is reset and the new feature
                // and group names are emptied, so they are not added a second time with the next
                // resource.
                if (result == mrNext) {
                    NamePage->Reset();
                    FeaturesPage->NewFeatures.clear();
                    GroupsPage->NewGroups.clear();
                    step = NameStep;
                }
                break;
        }
        // mrBack or mrNext keep the wizard open; anything else closes it.
        if (result != mrNext && result != mrBack) break;
    }
    // Runs however the loop ended, whether a resource was created or not.
    admin::Call(mainWindow_.UpdateCommandStates);
}

// The braced values follow TNewResource's member order: name, description, notes, new features,
// checked features, new groups, checked groups.
TNewResource TAddResourceWizard::Chosen() const {
    return {NamePage->ResourceName->Text(), NamePage->ResourceDesc->Text(),     NamePage->ResourceNotes->Text(),
            FeaturesPage->NewFeatures,      FeaturesPage->GetCheckedFeatures(), GroupsPage->NewGroups,
            GroupsPage->GetCheckedGroups()};
}

// True when the resource was created. Only Exception is caught: it is shown as a message and false
// sends the wizard back to the groups page; other exception types leave Execute.
bool TAddResourceWizard::Create() {
    rtl::HourGlass hourGlass;
    try {
        const int resourceId = admin::CreateResource(data_, Chosen());
        // Both resource tables are requeried so that they hold the new row before the main window
        // is told its id.
        data_.ResourceTable.Requery();
        data_.ResourceShadowTable.Requery();
        admin::Call(mainWindow_.ResourceAdded, resourceId);
        return true;
    } catch (const Exception& error) {
        MessageDlg(error.Message(), mtInformation, {mbOK});
        return false;
    }
}
