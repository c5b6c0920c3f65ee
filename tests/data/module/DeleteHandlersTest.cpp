// Deleting a resource, feature or group: the counts, the question, what goes with it and the History row.
#include "data/support/LookupFixture.h"

#include "data/bookings/UserIdentity.h"
#include "data/module/Permissions.h"
#include "platform/rtl/Exceptions.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace data_test {
namespace {

// Builds on LookupTest with two rooms, three features and two groups, some of them with double
// quotes in their names, plus helpers that link rows and open a table whose deletes go through one
// of TSQLData's handlers.
class DeleteHandlersTest : public LookupTest {
protected:
    // The table under test; each OpenOn call points it at another table.
    TADOTable table;
    // The ids AddResource returns, set in SetUp.
    qint32 room1 = 0;
    qint32 room2 = 0;

    void SetUp() override {
        LookupTest::SetUp();
        room1 = AddResource(QStringLiteral("Room 1"));
        room2 = AddResource(QStringLiteral("Room 2"));
        // Inside the double-quoted SQL literal a doubled quote stands for one, so the middle
        // feature is stored as a"b.
        for (const char* feature : {"Feature", "a\"\"b", "Projector"})
            Execute(QStringLiteral("INSERT INTO Features (Feature) VALUES (\"%1\")").arg(QLatin1String(feature)));
        // Stored as Floor "1", with the quotes doubled for the literal.
        Execute(QStringLiteral("INSERT INTO Groups (GroupName) VALUES (\"Floor \"\"1\"\"\")"));
        Execute(QStringLiteral("INSERT INTO Groups (GroupName) VALUES (\"Empty\")"));
    }

    // The values go in as parameters, so names with quotes need no doubling here.
    void Assign(qint32 resource, const QString& feature) {
        TADOQuery insert;
        insert.SetConnection(&connection);
        insert.SQL.SetText(QStringLiteral("INSERT INTO ResourceFeatures (ResourceId, Feature) VALUES (:Id, :Feature)"));
        insert.Parameters.ParamByName(QStringLiteral("Id")).SetValue(resource);
        insert.Parameters.ParamByName(QStringLiteral("Feature")).SetValue(feature);
        insert.ExecSQL();
    }

    void Join(qint32 resource, const QString& group) {
        TADOQuery insert;
        insert.SetConnection(&connection);
        insert.SQL.SetText(
            QStringLiteral("INSERT INTO ResourceGroups (GroupName, ResourceId) VALUES (:GroupName, :Id)"));
        insert.Parameters.ParamByName(QStringLiteral("GroupName")).SetValue(group);
        insert.Parameters.ParamByName(QStringLiteral("Id")).SetValue(resource);
        insert.ExecSQL();
    }

    // Opens tableName with the given handler as its BeforeDelete and moves to the row whose
    // keyField equals key. The handler is reached through sqlData only when a delete happens, so a
    // test that replaces sqlData afterwards gets the new one.
    void OpenOn(const QString& tableName, const QString& keyField, const QVariant& key,
                void (TSQLData::*handler)(TDataSet&)) {
        table.SetConnection(&connection);
        table.TableName = tableName;
        table.BeforeDelete = [this, handler](TDataSet& dataSet) { (sqlData.get()->*handler)(dataSet); };
        table.Open();
        ASSERT_TRUE(table.Locate(keyField, key));
    }

    // The text of the latest message request, or an empty string when none was made.
    QString LastQuestion() {
        const auto& requests = testing_env::Messages().Requests();
        return requests.empty() ? QString() : requests.back().text;
    }
};

// Room 1 has two bookings, one group and a feature. Declining throws EAbort and changes nothing;
// agreeing deletes the resource, its bookings, group link and feature link, and writes one History
// row.
TEST_F(DeleteHandlersTest, ResourceWithBookingsGroupsAndFeatures) {
    AddBooking(1001, room1);
    AddBooking(1002, room1);
    AddBooking(1003, room2);
    Join(room1, QStringLiteral("Floor \"1\""));
    Assign(room1, QStringLiteral("Projector"));
    Assign(room2, QStringLiteral("Projector"));
    OpenOn(QStringLiteral("Resources"), QStringLiteral("ResourceId"), room1, &TSQLData::ResourceBeforeDelete);

    // The No answer makes the handler abort the delete with EAbort.
    testing_env::Messages().QueueAnswer(mrNo);
    EXPECT_THROW(table.Delete(), EAbort);
    EXPECT_EQ(Count(QStringLiteral("select * from Bookings")), 3);
    // history is the fixture's record of History rows, and an aborted delete adds none.
    EXPECT_TRUE(history.empty());

    testing_env::Messages().QueueAnswer(mrYes);
    table.Delete();
    // The question counts 2 bookings and 1 group, singular for one, and adds the warning sentence
    // because there are bookings.
    EXPECT_EQ(LastQuestion(),
              QStringLiteral("Are you sure you want to delete the resource \"Room 1\"?\r\rThe resource has 2 "
                             "bookings and belongs to 1 group. Deleting this resource will delete all its bookings"));
    EXPECT_EQ(testing_env::Messages().Requests().back().type, mtConfirmation);
    EXPECT_EQ(Count(QStringLiteral("select * from Resources")), 1);
    EXPECT_EQ(Count(QStringLiteral("select * from Bookings")), 1) << "the other resource's booking stays";
    EXPECT_EQ(Count(QStringLiteral("select * from ResourceGroups")), 0);
    // Room 2's Projector link is the one left, so Room 1's feature link went with the resource.
    EXPECT_EQ(Count(QStringLiteral("select * from ResourceFeatures")), 1);
    ASSERT_EQ(history.size(), 1u);
    // The row names no booking, so both ids arrive as -1.
    EXPECT_EQ(history[0].bookingId, -1);
    EXPECT_EQ(history[0].groupBookingId, -1);
    EXPECT_EQ(history[0].code, 5);
    EXPECT_EQ(history[0].userId, QStringLiteral("jsmith"));
    // The count in the description is the number of bookings deleted with the resource.
    EXPECT_EQ(history[0].description, QStringLiteral("Resource Room 1 deleted. Bookings deleted (2)"));
}

// With no bookings, both counts are 0 in the plural and the warning sentence is left out.
TEST_F(DeleteHandlersTest, ResourceWithNothingAsksWithoutTheWarning) {
    AddBooking(1001, room2);
    OpenOn(QStringLiteral("Resources"), QStringLiteral("ResourceId"), room1, &TSQLData::ResourceBeforeDelete);
    testing_env::Messages().QueueAnswer(mrYes);
    table.Delete();
    EXPECT_EQ(LastQuestion(),
              QStringLiteral("Are you sure you want to delete the resource \"Room 1\"?\r\rThe resource has 0 "
                             "bookings and belongs to 0 groups."));
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].description, QStringLiteral("Resource Room 1 deleted. Bookings deleted (0)"));
}

// One booking takes the singular, and the feature link does not enter the question.
TEST_F(DeleteHandlersTest, ResourceWithOneBookingAndOnlyAFeature) {
    AddBooking(1001, room1);
    OpenOn(QStringLiteral("Resources"), QStringLiteral("ResourceId"), room1, &TSQLData::ResourceBeforeDelete);
    testing_env::Messages().QueueAnswer(mrNo);
    EXPECT_THROW(table.Delete(), EAbort);
    EXPECT_EQ(LastQuestion(),
              QStringLiteral("Are you sure you want to delete the resource \"Room 1\"?\r\rThe resource has 1 "
                             "booking and belongs to 0 groups. Deleting this resource will delete all its bookings"));
}

// With the user id cleared, the resource delete aborts without asking, while the feature delete
// goes ahead without asking; neither writes history.
TEST_F(DeleteHandlersTest, WithoutAUserIdAResourceStaysSilentlyAndAFeatureGoesUnasked) {
    userId.clear();
    AddBooking(1001, room1);
    OpenOn(QStringLiteral("Resources"), QStringLiteral("ResourceId"), room1, &TSQLData::ResourceBeforeDelete);
    // Nothing was queued, yet EAbort comes without a question.
    EXPECT_THROW(table.Delete(), EAbort);
    EXPECT_EQ(Count(QStringLiteral("select * from Resources")), 2);
    EXPECT_EQ(Count(QStringLiteral("select * from Bookings")), 1);

    // Closed before OpenOn points the same table at Features.
    table.Close();
    OpenOn(QStringLiteral("Features"), QStringLiteral("Feature"), QStringLiteral("Projector"),
           &TSQLData::FeatureBeforeDelete);
    table.Delete();
    EXPECT_EQ(Count(QStringLiteral("select * from Features where Feature = \"Projector\"")), 0);
    EXPECT_TRUE(testing_env::Messages().Requests().empty()) << "nothing asked";
    EXPECT_TRUE(history.empty());
}

// Everything a resource delete takes with it stays when any part of it fails: the History row, or the row itself.
class ResourceDeleteFailureTest : public DeleteHandlersTest {
protected:
    // Room 1 gets a booking, a group and a feature, and a Yes answer is queued, so each test only
    // has to make one step fail.
    void SetUp() override {
        DeleteHandlersTest::SetUp();
        AddBooking(1001, room1);
        Join(room1, QStringLiteral("Floor \"1\""));
        Assign(room1, QStringLiteral("Projector"));
        OpenOn(QStringLiteral("Resources"), QStringLiteral("ResourceId"), room1, &TSQLData::ResourceBeforeDelete);
        testing_env::Messages().QueueAnswer(mrYes);
    }

    // After a failed delete, the counts SetUp left are unchanged.
    void ExpectEverythingStays() {
        EXPECT_EQ(Count(QStringLiteral("select * from Resources")), 2);
        EXPECT_EQ(Count(QStringLiteral("select * from Bookings")), 1);
        EXPECT_EQ(Count(QStringLiteral("select * from ResourceGroups")), 1);
        EXPECT_EQ(Count(QStringLiteral("select * from ResourceFeatures")), 1);
        // A failure must not leave a transaction open behind it.
        EXPECT_FALSE(connection.InTransaction());
    }
};

TEST_F(ResourceDeleteFailureTest, TheHistoryRowFails) {
    // Replaces the handler host with one whose History writer throws; OpenOn's lambda reaches
    // sqlData only at delete time, so the replacement takes effect.
    sqlData = std::make_unique<TSQLData>(data::LookupHost{
        &connection, [] { return false; }, [this] { return userId; },
        [](qint32, qint32, int, const QString&, const QString&) { DatabaseError(QStringLiteral("History is full")); }});
    EXPECT_THROW(table.Delete(), EDatabaseError);
    ExpectEverythingStays();
}

TEST_F(ResourceDeleteFailureTest, TheRowsOwnDeleteFails) {
    bool afterDelete = false;
    // Records whether the delete got as far as AfterDelete.
    table.AfterDelete = [&afterDelete](TDataSet&) { afterDelete = true; };
    // A BeforeScroll that throws makes the delete of the row itself fail.
    table.BeforeScroll = [](TDataSet&) { DatabaseError(QStringLiteral("Disk full")); };
    EXPECT_THROW(table.Delete(), EDatabaseError);
    ExpectEverythingStays();
    EXPECT_FALSE(table.OnDeleteError) << "the table's own handlers are back";

    // With the failing hook gone, the same delete with another Yes succeeds and AfterDelete runs.
    table.BeforeScroll = nullptr;
    testing_env::Messages().QueueAnswer(mrYes);
    table.Delete();
    EXPECT_TRUE(afterDelete);
    EXPECT_EQ(Count(QStringLiteral("select * from Bookings")), 0);
    EXPECT_EQ(Count(QStringLiteral("select * from Resources")), 1);
    EXPECT_FALSE(connection.InTransaction());
}

// Quotes in a feature name are matched exactly: deleting a"b removes only its two links, and
// deleting Feature removes only its one.
TEST_F(DeleteHandlersTest, FeatureNamesDeleteOnlyTheirOwnRows) {
    Assign(room1, QStringLiteral("Feature"));
    Assign(room1, QStringLiteral("a\"b"));
    Assign(room2, QStringLiteral("a\"b"));
    Assign(room2, QStringLiteral("Projector"));

    OpenOn(QStringLiteral("Features"), QStringLiteral("Feature"), QStringLiteral("a\"b"),
           &TSQLData::FeatureBeforeDelete);
    testing_env::Messages().QueueAnswer(mrYes);
    table.Delete();
    EXPECT_EQ(LastQuestion(),
              QStringLiteral("Are you sure you want to delete the feature \"a\"b\"?\r\rThe feature is assigned "
                             "to 2 resources."));
    // Two of the four links belonged to a"b.
    EXPECT_EQ(Count(QStringLiteral("select * from ResourceFeatures")), 2);

    ASSERT_TRUE(table.Locate(QStringLiteral("Feature"), QStringLiteral("Feature")));
    testing_env::Messages().QueueAnswer(mrYes);
    table.Delete();
    EXPECT_EQ(LastQuestion(),
              QStringLiteral("Are you sure you want to delete the feature \"Feature\"?\r\rThe feature is "
                             "assigned to 1 resource."));
    EXPECT_EQ(Count(QStringLiteral("select * from ResourceFeatures where Feature = \"Projector\"")), 1);
    // Feature's single link went with it, and Projector's stays.
    EXPECT_EQ(Count(QStringLiteral("select * from ResourceFeatures")), 1);
    // Of the three features, only Projector remains.
    EXPECT_EQ(Count(QStringLiteral("select * from Features")), 1);

    ASSERT_TRUE(table.Locate(QStringLiteral("Feature"), QStringLiteral("Projector")));
    testing_env::Messages().QueueAnswer(mrNo);
    // Declining keeps Projector's link.
    EXPECT_THROW(table.Delete(), EAbort);
    EXPECT_EQ(Count(QStringLiteral("select * from ResourceFeatures")), 1);
}

// Deleting a group removes only its own links, while the resources, their bookings and other
// groups' links stay.
TEST_F(DeleteHandlersTest, GroupLeavesItsResourcesAndBookings) {
    Join(room1, QStringLiteral("Floor \"1\""));
    Join(room2, QStringLiteral("Floor \"1\""));
    Join(room2, QStringLiteral("Empty"));
    AddBooking(1001, room1);

    OpenOn(QStringLiteral("Groups"), QStringLiteral("GroupName"), QStringLiteral("Floor \"1\""),
           &TSQLData::GroupBeforeDelete);
    testing_env::Messages().QueueAnswer(mrNo);
    EXPECT_THROW(table.Delete(), EAbort);
    // All three links stay after the No.
    EXPECT_EQ(Count(QStringLiteral("select * from ResourceGroups")), 3);
    testing_env::Messages().QueueAnswer(mrYes);
    table.Delete();
    EXPECT_EQ(LastQuestion(),
              QStringLiteral("Are you sure you want to delete group \"Floor \"1\"\"?\r\rThis group has 2 resources "
                             "assigned to it. Deleting this group will not delete any of the resources or bookings."));
    // Only Room 2's link to Empty remains.
    EXPECT_EQ(Count(QStringLiteral("select * from ResourceGroups")), 1);
    EXPECT_EQ(Count(QStringLiteral("select * from Groups")), 1);
    EXPECT_EQ(Count(QStringLiteral("select * from Resources")), 2);
    EXPECT_EQ(Count(QStringLiteral("select * from Bookings")), 1);

    // Emptied so that the question for Empty has no count sentence.
    Execute(QStringLiteral("DELETE FROM ResourceGroups"));
    ASSERT_TRUE(table.Locate(QStringLiteral("GroupName"), QStringLiteral("Empty")));
    testing_env::Messages().QueueAnswer(mrYes);
    table.Delete();
    // With no resources assigned, the question stops after the group's name.
    EXPECT_EQ(LastQuestion(), QStringLiteral("Are you sure you want to delete group \"Empty\"?"));
    EXPECT_TRUE(history.empty()) << "groups and features write no history";
}

// Deleting through a real data module, the History row lands in the History table itself.
TEST_F(DeleteHandlersTest, OnTheDataModuleTheHistoryRowIsWritten) {
    // The fixture's connection is closed while the data module uses the file, and reopened for the
    // check.
    connection.Close();
    TData data;
    ASSERT_TRUE(data.ConnectDatabase(databasePath, QString()));
    data.UserId = QStringLiteral("jsmith");
    // A TSQLData built on the module and installed by hand as the resource table's BeforeDelete.
    TSQLData lookup(data);
    data.ResourceTable.BeforeDelete = [&lookup](TDataSet& dataSet) { lookup.ResourceBeforeDelete(dataSet); };
    ASSERT_TRUE(data.ResourceTable.Locate(QStringLiteral("ResourceName"), QStringLiteral("Room 2")));
    // Cleared so that the queued Yes answers this delete's question.
    testing_env::Messages().Clear();
    testing_env::Messages().QueueAnswer(mrYes);
    data.ResourceTable.Delete();
    connection.Open();
    // Both booking ids are stored as null.
    EXPECT_EQ(
        Count(QStringLiteral("select * from History where HistoryCode = 5 and Userid = \"jsmith\" and BookingId is "
                             "null and GroupBookingId is null and Description = \"Resource Room 2 deleted. "
                             "Bookings deleted (0)\"")),
        1);
}

// The data module's own resource table deletes through the same handler; a user id longer than History's
// column is fitted to it, marked as its own: never cut to a start that another user may share.
TEST_F(DeleteHandlersTest, ALongUserIdIsFittedToTheHistoryColumnAsItsOwn) {
    AddBooking(1001, room1);
    connection.Close();
    TData data;
    ASSERT_TRUE(data.ConnectDatabase(databasePath, QString()));
    // This id is 29 characters, longer than the 20 that the History Userid column holds.
    data.UserId = QStringLiteral("firstname.middlename.lastname");
    ASSERT_TRUE(data.ResourceTable.Locate(QStringLiteral("ResourceName"), QStringLiteral("Room 1")));
    testing_env::Messages().Clear();
    testing_env::Messages().QueueAnswer(mrYes);
    data.ResourceTable.Delete();
    // A task history row with the same user id, so the fitting is checked on a second path as
    // well.
    data.AddTaskHistory(31, data::HistoryCode::TaskDeleted, data.UserId, QStringLiteral("Subject(x) "));
    connection.Open();
    EXPECT_EQ(Count(QStringLiteral("select * from Resources")), 1);
    EXPECT_EQ(Count(QStringLiteral("select * from Bookings")), 0);
    // FittedUserId at the column's width gives the value both rows are expected to carry.
    const QString fitted = data::FittedUserId(data.UserId, 20);
    // Only the first 11 characters and a tilde are checked; what follows is left to FittedUserId.
    EXPECT_TRUE(fitted.startsWith(QStringLiteral("firstname.m~"))) << fitted.toStdString();
    // Both the resource delete and the task row carry the fitted id.
    EXPECT_EQ(Count(QStringLiteral("select * from History where Userid = \"%1\"").arg(fitted)), 2);
    // No other History row was written.
    EXPECT_EQ(Count(QStringLiteral("select * from History")), 2);
}

}  // namespace
}  // namespace data_test
