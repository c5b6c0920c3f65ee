// The lookup module's handlers for posting administration rows and for editing tasks.
#include "data/module/SQLDataModule.h"

#include "data/bookings/UserIdentity.h"
#include "data/module/LookupQueries.h"
#include "data/module/NameCheck.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"

#include <algorithm>

// True when the parameterised select returns at least one row for the name. The feature, group,
// resource and task-manager handlers pass it to CheckNameBeforePost as the test of whether the
// name is already in the table.
bool TSQLData::Exists(const QString& select, const QString& paramName, const QString& name) const {
    return data::CountRows(Connection(), select, {{paramName, name}}) > 0;
}

void TSQLData::FeatureBeforePost(TDataSet& dataSet) {
    data::CheckNameBeforePost(
        dataSet.FieldByName(QStringLiteral("Feature")), QStringLiteral("You must enter a name for the feature."),
        QStringLiteral("feature"), [this](const QString& name) {
            return Exists(QStringLiteral("select *\nfrom Features\nwhere Features.Feature = :TheFeature"),
                          QStringLiteral("TheFeature"), name);
        });
}

void TSQLData::GroupBeforePost(TDataSet& dataSet) {
    data::CheckNameBeforePost(
        dataSet.FieldByName(QStringLiteral("GroupName")), QStringLiteral("You must enter a name for the group."),
        QStringLiteral("group"), [this](const QString& name) {
            return Exists(QStringLiteral("select *\nfrom Groups\nwhere Groups.GroupName = :TheGroupName"),
                          QStringLiteral("TheGroupName"), name);
        });
}

void TSQLData::ResourceBeforePost(TDataSet& dataSet) {
    data::CheckNameBeforePost(
        dataSet.FieldByName(QStringLiteral("ResourceName")), QStringLiteral("You must enter a name for the resource."),
        QStringLiteral("resource"), [this](const QString& name) {
            return Exists(QStringLiteral("select *\nfrom Resources\nwhere Resources.Resourcename = :TheResourceName"),
                          QStringLiteral("TheResourceName"), name);
        });
}

void TSQLData::ResourceManagerBeforePost(TDataSet& dataSet) {
    // The resource id is read before the check and captured by value. The duplicate test then
    // looks only at this user and this resource, so the same user may be a manager of several
    // resources.
    const QVariant resourceId = dataSet.FieldByName(QStringLiteral("ResourceId")).Value();
    data::CheckNameBeforePost(
        dataSet.FieldByName(QStringLiteral("Username")), QStringLiteral("You must enter a username."),
        QStringLiteral("username"), [this, resourceId](const QString& name) {
            return data::CountRows(
                       Connection(),
                       QStringLiteral("select *\nfrom ResourceManagers\nwhere UserName = :TheUserName\n"
                                      "   and ResourceId = :TheResourceId"),
                       {{QStringLiteral("TheUserName"), name}, {QStringLiteral("TheResourceId"), resourceId}}) > 0;
        });
}

void TSQLData::TaskManagerBeforePost(TDataSet& dataSet) {
    data::CheckNameBeforePost(
        dataSet.FieldByName(QStringLiteral("Username")), QStringLiteral("You must enter a username."),
        QStringLiteral("username"), [this](const QString& name) {
            return Exists(QStringLiteral("select *\nfrom TaskManagers\nwhere UserName = :TheUserName"),
                          QStringLiteral("TheUserName"), name);
        });
}

namespace data {

void SetNewResourceLimits(TDataSet& resource, const TDataSet& global) {
    auto field = [&resource](const char* name) -> TField& { return resource.FieldByName(QLatin1String(name)); };
    field("MaxBookDays").SetAsInteger(0);
    field("BookingRestrictMode").SetAsInteger(1);
    TDateTime untilDate = Now();
    // Without a global row, BookingRestrictDaysAhead keeps whatever the new record holds and the
    // until-date stays at now.
    if (!global.IsEmpty()) {
        field("BookingRestrictDaysAhead")
            .SetValue(global.FieldByName(QStringLiteral("BookingRestrictDaysAhead")).Value());
        // Takes the later of the two dates. A global until-date already past gives the new
        // resource now; one next month gives it next month. The result is never earlier than the
        // moment the record is made.
        untilDate = std::max(untilDate, global.FieldByName(QStringLiteral("BookingRestrictUntilDate")).AsDateTime());
    }
    field("BookingRestrictUntilDate").SetAsDateTime(untilDate);
}

const QString kAdministratorRightsHint =
    QStringLiteral("To get administrator rights, choose Tools > Security > Login as Administrator.");

QString PermissionRefusal(const QString& refusal) {
    return refusal + QStringLiteral("\r\r") + kAdministratorRightsHint;
}

}  // namespace data

void TSQLData::ResourceNewRecord(TDataSet& dataSet) {
    // A new resource starts without the max-days restriction. SetNewResourceLimits then fills its
    // limits from the RanvelGlobal rows that GlobalQuery selects.
    dataSet.FieldByName(QStringLiteral("MaxBookDaysRestrict")).SetAsBoolean(false);
    const data::OpenedQuery global(GlobalQuery);
    data::SetNewResourceLimits(dataSet, *global);
    // Only a resource the administrator restricts on purpose is kept to its managers; otherwise the database's
    // rule for everyone (BookingAllowUserCreate) holds for it, as the new-database wizard promised.
    dataSet.FieldByName(QStringLiteral("OnlyAllowManagersWrite")).SetAsBoolean(false);
}

// Shows the refusal followed by the administrator hint, then calls Abort, which stops the insert,
// edit or delete the handler guards.
void TSQLData::RefuseTaskUnless(bool allowed, const QString& message) {
    if (allowed) return;
    ShowMessage(data::PermissionRefusal(message));
    Abort();
}

void TSQLData::TaskBeforeInsert(TDataSet&) {
    // Creating has no owner to compare. Only administrators, task managers, or a global row with
    // TaskAllowUserCreate on let it through.
    RefuseTaskUnless(CanWriteTask(false, QString()), QStringLiteral("You are not allowed to create tasks"));
}

void TSQLData::TaskBeforeEdit(TDataSet& dataSet) {
    // Editing and deleting are both checked as modifying, against the Owner the row holds before
    // any change.
    RefuseTaskUnless(CanWriteTask(true, dataSet.FieldByName(QStringLiteral("Owner")).AsString()),
                     QStringLiteral("You are not allowed to edit this task"));
}

void TSQLData::TaskBeforeDelete(TDataSet& dataSet) {
    RefuseTaskUnless(CanWriteTask(true, dataSet.FieldByName(QStringLiteral("Owner")).AsString()),
                     QStringLiteral("You are not allowed to delete this task"));
}

void TSQLData::TaskBeforePost(TDataSet& dataSet) {
    TField& owner = dataSet.FieldByName(QStringLiteral("Owner"));
    // A login name longer than the column is stored cut rather than refusing the post.
    owner.SetAsString(data::FitToColumn(CurrentUserId(), owner.Size()));
}
