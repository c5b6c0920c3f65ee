// The lookup module's name and resource lists, the new resource's defaults and the task handlers.
#include "data/support/LookupFixture.h"

#include "data/bookings/ResourceList.h"
#include "data/module/SQLDataModule.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace data_test {
namespace {

// Flattens each item to "name/id/description" so a whole list can be compared in one assertion. An
// empty description leaves a trailing slash, as in "kept/1/".
QStringList Names(const TResourceList& list) {
    QStringList names;
    for (int i = 0; i < list.GetCount(); ++i) {
        const TResourceItem* item = list.GetItem(i);
        names << QStringLiteral("%1/%2/%3").arg(item->ResourceName).arg(item->ResourceId).arg(item->Description);
    }
    return names;
}

// Copies the entries of a TStrings into a QStringList so that gtest can compare and print them.
QStringList Lines(const TStrings& list) {
    QStringList lines;
    for (int i = 0; i < list.Count(); ++i) lines << list[i];
    return lines;
}

class LookupListsTest : public LookupTest {};

// Groups go in out of order and in mixed case. The fill must return "A floor", "b floor", "c
// floor", which is an order that ignores case. A case-sensitive order would put "A floor" first
// too, but the types below tell the two apart: "room" must come before "Vehicle".
TEST_F(LookupListsTest, NameListsAreClearedAndOrdered) {
    for (const char* group : {"b floor", "A floor", "c floor"})
        Execute(QStringLiteral("INSERT INTO Groups (GroupName) VALUES (\"%1\")").arg(QLatin1String(group)));
    Execute(QStringLiteral("INSERT INTO Types (TypeName) VALUES (\"Vehicle\")"));
    Execute(QStringLiteral("INSERT INTO Types (TypeName) VALUES (\"room\")"));
    TStringList list;
    // A leftover entry checks that the fill empties the list before adding names, rather than
    // appending to it.
    list.Add(QStringLiteral("stale"));
    sqlData->FillGroupNames(list);
    EXPECT_EQ(Lines(list),
              (QStringList{QStringLiteral("A floor"), QStringLiteral("b floor"), QStringLiteral("c floor")}));
    // The same list is reused, so this fill must also drop the three group names it holds.
    sqlData->FillTypeNames(list);
    EXPECT_EQ(Lines(list), (QStringList{QStringLiteral("room"), QStringLiteral("Vehicle")}));
    EXPECT_FALSE(sqlData->GroupsQuery.Active()) << "a closed query is opened for the fill only";

    // Opening the query before the insert checks that a query already open is run again by the
    // fill, rather than its earlier result being read. The query stays open afterwards.
    sqlData->GroupsQuery.Open();
    Execute(QStringLiteral("INSERT INTO Groups (GroupName) VALUES (\"d floor\")"));
    sqlData->FillGroupNames(list);
    // Four is the three earlier groups plus "d floor".
    EXPECT_EQ(list.Count(), 4) << "an open query is read again";
    EXPECT_TRUE(sqlData->GroupsQuery.Active());
}

// FillResources appends: the entry already there stays first, then the resources follow by name
// ignoring case ("Room" before "van"). FillGroupResources instead empties the list first and
// matches the group name regardless of case, since "fleet" finds the group stored as "Fleet".
TEST_F(LookupListsTest, ResourceListsAppendOrClearAsTheirCallersExpect) {
    const qint32 van = AddResource(QStringLiteral("van"));
    const qint32 room = AddResource(QStringLiteral("Room"));
    Execute(QStringLiteral("UPDATE Resources SET Description = \"Blue\" WHERE ResourceId = %1").arg(van));
    Execute(QStringLiteral("INSERT INTO Groups (GroupName) VALUES (\"Fleet\")"));
    Execute(QStringLiteral("INSERT INTO ResourceGroups (GroupName, ResourceId) VALUES (\"Fleet\", %1)").arg(van));

    TResourceList list;
    list.Add(QStringLiteral("kept"), 1, QString());
    sqlData->FillResources(list);
    EXPECT_EQ(Names(list), (QStringList{QStringLiteral("kept/1/"), QStringLiteral("Room/%1/").arg(room),
                                        QStringLiteral("van/%1/Blue").arg(van)}));
    sqlData->FillGroupResources(QStringLiteral("fleet"), list);
    EXPECT_EQ(Names(list), QStringList{QStringLiteral("van/%1/Blue").arg(van)});
    // A name with an apostrophe and double quotes must not break the lookup. It matches no group,
    // and the list is still emptied, leaving zero items.
    sqlData->FillGroupResources(QStringLiteral("Nobody's \"group\""), list);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(LookupListsTest, NewResourceDefaultsTakeTheLaterUntilDate) {
    // The clock starts at 2026-03-01 10:30, before the default until date of 2027-01-01, so the
    // first new record gets that fixed date.
    auto clock = std::make_shared<rtl::FakeClock>(EncodeDateTime(2026, 3, 1, 10, 30, 0, 0));
    rtl::ClockSlot().Install(clock);
    TADOTable resources;
    resources.SetConnection(&connection);
    resources.TableName = QStringLiteral("Resources");
    // Routing the table's new records through ResourceNewRecord makes Append fill the defaults
    // checked below.
    resources.OnNewRecord = [this](TDataSet& dataSet) { sqlData->ResourceNewRecord(dataSet); };
    resources.Open();

    resources.Append();
    EXPECT_FALSE(resources.FieldByName(QStringLiteral("MaxBookDaysRestrict")).AsBoolean());
    EXPECT_EQ(resources.FieldByName(QStringLiteral("MaxBookDays")).AsInteger(), 0);
    EXPECT_EQ(resources.FieldByName(QStringLiteral("BookingRestrictMode")).AsInteger(), 1);
    EXPECT_EQ(resources.FieldByName(QStringLiteral("BookingRestrictDaysAhead")).AsInteger(), 365);
    EXPECT_EQ(resources.FieldByName(QStringLiteral("BookingRestrictUntilDate")).AsDateTime(), EncodeDate(2027, 1, 1));
    EXPECT_FALSE(resources.FieldByName(QStringLiteral("OnlyAllowManagersWrite")).AsBoolean());
    // Cancel drops the appended record, so nothing is written and the second Append starts a fresh
    // record.
    resources.Cancel();

    // At 2027-06-01 08:00 the clock is past 2027-01-01, so the later of the two is now itself,
    // time of day included.
    clock->SetNow(EncodeDateTime(2027, 6, 1, 8, 0, 0, 0));
    resources.Append();
    EXPECT_EQ(resources.FieldByName(QStringLiteral("BookingRestrictUntilDate")).AsDateTime(),
              EncodeDateTime(2027, 6, 1, 8, 0, 0, 0));
    resources.Cancel();
}

// Tasks on a table whose before-insert, before-edit, before-delete and before-post events run the
// lookup module's handlers. One task is owned by "alice", with user creation allowed and changes
// limited to owners.
class TaskHandlersTest : public LookupTest {
protected:
    TADOTable tasks;

    void SetUp() override {
        LookupTest::SetUp();
        // The settings are written before the table opens, so the handlers find them from the
        // first call on.
        Execute(QStringLiteral("UPDATE RanvelGlobal SET TaskAllowUserCreate = True, TaskOwnerOnlyModify = True"));
        Execute(QStringLiteral("INSERT INTO Tasks (Subject, Owner) VALUES (\"Alice's\", \"alice\")"));
        tasks.SetConnection(&connection);
        tasks.TableName = QStringLiteral("Tasks");
        tasks.BeforeInsert = [this](TDataSet& d) { sqlData->TaskBeforeInsert(d); };
        tasks.BeforeEdit = [this](TDataSet& d) { sqlData->TaskBeforeEdit(d); };
        tasks.BeforeDelete = [this](TDataSet& d) { sqlData->TaskBeforeDelete(d); };
        tasks.BeforePost = [this](TDataSet& d) { sqlData->TaskBeforePost(d); };
        tasks.Open();
    }
};

// The fixture's user is not alice, so editing and deleting her task are refused. Creating is
// refused once user creation is switched off. Each refusal shows its message, in this order, and
// throws EAbort to stop the operation.
TEST_F(TaskHandlersTest, RefusalsShowTheirMessageAndAbort) {
    EXPECT_THROW(tasks.Edit(), EAbort);
    EXPECT_THROW(tasks.Delete(), EAbort);
    Execute(QStringLiteral("UPDATE RanvelGlobal SET TaskAllowUserCreate = False"));
    EXPECT_THROW(tasks.Append(), EAbort);
    EXPECT_EQ(testing_env::Messages().Texts(),
              (std::vector<QString>{data::PermissionRefusal(QStringLiteral("You are not allowed to edit this task")),
                                    data::PermissionRefusal(QStringLiteral("You are not allowed to delete this task")),
                                    data::PermissionRefusal(QStringLiteral("You are not allowed to create tasks"))}));
    // The refusal's own text comes first, then where administrator rights are had.
    EXPECT_EQ(data::PermissionRefusal(QStringLiteral("No.")),
              QStringLiteral("No.\r\rTo get administrator rights, choose Tools > Security > Login as Administrator."));
    // After the three refusals the table is back in browse state and still holds only the one
    // task, so no refused change reached the file.
    EXPECT_EQ(tasks.State(), dsBrowse);
    EXPECT_EQ(Count(QStringLiteral("select * from Tasks")), 1);

    // userId and administrator are fixture fields that the handlers read at each call. Clearing
    // them makes a user with an empty id and no rights.
    userId.clear();
    administrator = false;
    Execute(QStringLiteral("UPDATE RanvelGlobal SET TaskAllowUserCreate = True"));
    // A user without an id creates tasks as everyone may, and owns them under the empty id.
    tasks.Append();
    tasks.Post();
    EXPECT_EQ(Count(QStringLiteral("select * from Tasks where Owner = \"\"")), 1);
}

TEST_F(TaskHandlersTest, ALongUserIdIsStoredCutToTheOwnerColumn) {
    // Forty characters against an owner column that the expected row shows holds thirty-two.
    userId = QString(40, QLatin1Char('u'));
    tasks.Append();
    tasks.Post();
    EXPECT_EQ(Count(QStringLiteral("select * from Tasks where Owner = \"%1\"").arg(QString(32, QLatin1Char('u')))), 1);
}

// A new post stores the writer as owner. An administrator may then edit alice's task, and its post
// also rewrites the owner, so two rows belong to "jsmith". No question is put to the user on the
// way.
TEST_F(TaskHandlersTest, EveryPostMakesTheWriterTheOwner) {
    tasks.Append();
    tasks.FieldByName(QStringLiteral("Subject")).SetAsString(QStringLiteral("Mine"));
    tasks.Post();
    EXPECT_EQ(Count(QStringLiteral("select * from Tasks where Owner = \"jsmith\"")), 1);

    administrator = true;
    ASSERT_TRUE(tasks.Locate(QStringLiteral("Subject"), QStringLiteral("Alice's")));
    tasks.Edit();
    tasks.Post();
    EXPECT_EQ(Count(QStringLiteral("select * from Tasks where Owner = \"jsmith\"")), 2);
    EXPECT_TRUE(testing_env::Messages().Requests().empty());
}

// Here CanWriteTask runs on a real data module rather than the fixture. "planner" is listed as a
// task manager.
TEST_F(LookupListsTest, OnTheDataModuleItAsksWithItsUserAndAdministratorMode) {
    Execute(QStringLiteral("INSERT INTO TaskManagers (Username) VALUES (\"planner\")"));
    TData data;
    data.ADOConnection.ConnectionString = connection.ConnectionString;
    data.ADOConnection.Open();
    // The module's UserId and AdministratorMode are changed after this lookup is built, and the
    // answers follow them. So the lookup reads them from the data module at each call.
    TSQLData lookup(data);
    // "Planner" differs from the stored "planner" only in case and is still let write alice's
    // task.
    data.UserId = QStringLiteral("Planner");
    EXPECT_TRUE(lookup.CanWriteTask(true, QStringLiteral("alice")));
    data.UserId = QStringLiteral("jsmith");
    EXPECT_FALSE(lookup.CanWriteTask(true, QStringLiteral("alice")));
    data.AdministratorMode = true;
    EXPECT_TRUE(lookup.CanWriteTask(true, QStringLiteral("alice")));
}

}  // namespace
}  // namespace data_test
