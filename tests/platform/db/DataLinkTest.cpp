// Data sources and data links: notification order, the link window and ActiveRecord.
#include "MemoryDataSet.h"

#include "platform/db/DataLink.h"
#include "platform/db/DataSource.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

using db_test::MemoryDataSet;

// Logs every link notification as a short text, so each test can compare the exact order of calls.
class RecordingLink : public TDataLink {
public:
    QStringList log;

protected:
    // The bool becomes 1 or 0 in the text, which gives "active:1" on open.
    void ActiveChanged() override { log << QStringLiteral("active:%1").arg(Active()); }
    void EditingChanged() override { log << QStringLiteral("editing:%1").arg(Editing()); }
    void DataSetChanged() override { log << QStringLiteral("changed"); }
    void DataSetScrolled(int distance) override { log << QStringLiteral("scrolled:%1").arg(distance); }
    void LayoutChanged() override { log << QStringLiteral("layout"); }
    void RecordChanged(TField* field) override {
        log << QStringLiteral("record:%1").arg(field ? field->FieldName() : QStringLiteral("-"));
    }
    void UpdateData() override { log << QStringLiteral("update"); }
    void CheckBrowseMode() override { log << QStringLiteral("check"); }
};

class DataLinkTest : public ::testing::Test {
protected:
    MemoryDataSet ds;
    TDataSource source;
    RecordingLink link;

    // The source is bound to the data set before the link is bound to the source; the link stays
    // inactive until ds.Open().
    void SetUp() override {
        source.SetDataSet(&ds);
        link.SetDataSource(&source);
    }
};

TEST_F(DataLinkTest, EditPostCancelAndScrollReachTheLinkInOrder) {
    ds.Open();
    EXPECT_EQ(link.log, QStringList({"active:1"}));

    link.log.clear();
    ds.Edit();
    // Edit first checks browse mode, then reports editing, then a record change with no field,
    // logged as "-".
    EXPECT_EQ(link.log, QStringList({"check", "editing:1", "record:-"}));

    link.log.clear();
    ds.FieldByName("Name").SetAsString("x");
    EXPECT_EQ(link.log, QStringList({"record:Name"}));

    link.log.clear();
    ds.Post();
    // "update" comes before the state change, so the controls write their values back before the
    // post leaves edit mode.
    EXPECT_EQ(link.log, QStringList({"update", "check", "editing:0", "changed"}));

    link.log.clear();
    ds.Edit();
    ds.Cancel();
    // Cancel logs the same as Post without the "update" step, because nothing is written back.
    EXPECT_EQ(link.log, QStringList({"check", "editing:1", "record:-", "check", "editing:0", "changed"}));

    link.log.clear();
    ds.Next();
    EXPECT_EQ(link.log, QStringList({"check", "scrolled:1"}));

    link.log.clear();
    // Changing a display label reports a layout change; closing then deactivates the link.
    ds.FieldByName("Name").SetDisplayLabel("Label");
    ds.Close();
    EXPECT_EQ(link.log, QStringList({"layout", "active:0"}));
}

TEST_F(DataLinkTest, SwitchingBetweenTwoOpenDataSetsClosesAndOpensTheLink) {
    MemoryDataSet other;
    ds.Open();
    other.Open();
    link.log.clear();
    source.SetDataSet(&other);
    // Swapping in another open data set deactivates the link and then activates it again.
    EXPECT_EQ(link.log, QStringList({"active:0", "active:1"}));
}

TEST_F(DataLinkTest, TheLinkWindowScrollsByTheDistanceItMoved) {
    link.SetBufferCount(3);
    ds.Open();
    EXPECT_EQ(link.RecordCount(), 3);
    link.log.clear();
    ds.Next();
    ds.Next();
    ds.Next();
    // With a window of 3 rows (0 to 2), the first two Nexts move the active record within it, so
    // the scroll is 0; the third Next leaves the window and scrolls it by 1.
    EXPECT_EQ(link.log, QStringList({"check", "scrolled:0", "check", "scrolled:0", "check", "scrolled:1"}));
    EXPECT_EQ(link.ActiveRecord(), 2);
    EXPECT_EQ(link.FirstRecord(), 1);
    ds.Last();
    // The data set has 5 rows, so Last with a 3-row window shows rows 2 to 4.
    EXPECT_EQ(link.FirstRecord(), 2);
    ds.First();
    EXPECT_EQ(link.FirstRecord(), 0);
}

TEST_F(DataLinkTest, ActiveRecordShowsABufferedRowWithoutMovingTheCursor) {
    link.SetBufferCount(4);
    ds.Open();
    ds.Next();
    QStringList shown;
    // Next put the cursor on row 1 of the window (RecNo 2).
    const int saved = link.ActiveRecord();
    for (int i = 0; i < link.RecordCount(); ++i) {
        link.SetActiveRecord(i);
        shown << ds.FieldByName("Name").AsString();
    }
    // Restoring the saved active record puts the data set back on the cursor row, as the RecNo and
    // Name checks show.
    link.SetActiveRecord(saved);
    EXPECT_EQ(shown, QStringList({"Alpha", "beta", "Gamma", "delta"}));
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_EQ(ds.FieldByName("Name").AsString(), "beta");

    // The row being edited shows its pending values.
    ds.Edit();
    ds.FieldByName("Name").SetAsString("pending");
    // Row 0 shows its buffered value, while row 1, which is being edited, shows the pending text.
    link.SetActiveRecord(0);
    EXPECT_EQ(ds.FieldByName("Name").AsString(), "Alpha");
    link.SetActiveRecord(1);
    EXPECT_EQ(ds.FieldByName("Name").AsString(), "pending");
}

TEST_F(DataLinkTest, TheRecordBeingInsertedIsPartOfTheWindow) {
    link.SetBufferCount(10);
    ds.Open();
    ds.Next();
    ds.Insert();
    // 5 rows plus the inserted one; the insert goes before "beta", at window index 1, and moves
    // "beta" to index 2.
    EXPECT_EQ(link.RecordCount(), 6);
    EXPECT_EQ(link.ActiveRecord(), 1);
    link.SetActiveRecord(2);
    EXPECT_EQ(ds.FieldByName("Name").AsString(), "beta");
    link.SetActiveRecord(1);
    // The new row has no Name yet.
    EXPECT_TRUE(ds.FieldByName("Name").IsNull());
}

TEST_F(DataLinkTest, DisabledControlsHearNothingUntilEnabled) {
    ds.Open();
    link.log.clear();
    ds.DisableControls();
    // Disabling is counted: two disables need two enables before the link hears anything.
    ds.DisableControls();
    ds.Edit();
    ds.FieldByName("Name").SetAsString("quiet");
    ds.Post();
    ds.Next();
    ds.EnableControls();
    // After one enable, controls are still disabled and nothing has been logged.
    EXPECT_TRUE(ds.ControlsDisabled());
    EXPECT_TRUE(link.log.isEmpty());
    ds.EnableControls();
    EXPECT_FALSE(ds.ControlsDisabled());
    // Every change made while disabled is reported as a single "changed" on the last enable.
    EXPECT_EQ(link.log, QStringList({"changed"}));
}

TEST_F(DataLinkTest, FieldLinkEditsOnlyWhenTheSourceAllowsAndWritesOnUpdate) {
    TFieldDataLink fieldLink;
    QStringList log;
    QString controlText;
    fieldLink.OnDataChange = [&] { log << "data:" + (fieldLink.Field() ? fieldLink.Field()->AsString() : QString()); };
    fieldLink.OnEditingChange = [&] { log << QStringLiteral("editing:%1").arg(fieldLink.Editing()); };
    fieldLink.OnUpdateData = [&] {
        log << "write";
        fieldLink.Field()->SetAsString(controlText);
    };
    fieldLink.SetDataSource(&source);
    fieldLink.SetFieldName("Name");
    ds.Open();
    EXPECT_EQ(log.last(), "data:Alpha");

    source.AutoEdit = false;
    // With AutoEdit off, the field link cannot put the data set into edit.
    EXPECT_FALSE(fieldLink.Edit());
    source.AutoEdit = true;
    log.clear();
    EXPECT_TRUE(fieldLink.Edit());
    controlText = "Typed";
    // Marking the link modified makes Post call OnUpdateData, which writes controlText into the
    // field before the post ends editing.
    fieldLink.Modified();
    ds.Post();
    EXPECT_EQ(log, QStringList({"editing:1", "data:Alpha", "write", "editing:0", "data:Typed"}));
    EXPECT_FALSE(fieldLink.IsModified());

    fieldLink.SetReadOnly(true);
    // A read-only field link refuses to edit and leaves the data set in browse.
    EXPECT_FALSE(fieldLink.Edit());
    EXPECT_EQ(ds.State(), dsBrowse);
}

TEST_F(DataLinkTest, DataSourceReportsStateAndDataChanges) {
    QStringList log;
    source.OnStateChange = [&](TDataSource& s) { log << QStringLiteral("state:%1").arg(s.State()); };
    source.OnDataChange = [&](TDataSource&, TField* f) { log << "data:" + (f ? f->FieldName() : QString("-")); };
    source.OnUpdateData = [&](TDataSource&) { log << "update"; };
    ds.Open();
    ds.Edit();
    ds.FieldByName("Amount").SetAsFloat(2);
    ds.Post();
    // The source reports each state change and data change; the field change names Amount, and
    // "update" comes before the return to browse.
    EXPECT_EQ(log,
              QStringList({"state:1", "data:-", "state:2", "data:-", "data:Amount", "update", "state:1", "data:-"}));
    log.clear();
    source.SetEnabled(false);
    ds.Next();
    // After the source is disabled, the only event is one state change, and the Next that follows
    // is not reported.
    EXPECT_EQ(log, QStringList({"state:0"}));
}

TEST_F(DataLinkTest, FocusControlGoesToTheLinkOfTheField) {
    TFieldDataLink nameLink, amountLink;
    int nameFocused = 0, amountFocused = 0;
    nameLink.OnFocusRequest = [&] { return ++nameFocused, true; };
    amountLink.OnFocusRequest = [&] { return ++amountFocused, true; };
    nameLink.SetDataSource(&source);
    amountLink.SetDataSource(&source);
    nameLink.SetFieldName("Name");
    amountLink.SetFieldName("Amount");
    ds.Open();
    ds.FieldByName("Name").SetRequired(true);
    ds.Append();
    // Posting with the required Name empty throws, and focus is asked only of the link bound to
    // Name.
    EXPECT_THROW(ds.Post(), EDatabaseError);
    EXPECT_EQ(nameFocused, 1);
    EXPECT_EQ(amountFocused, 0);
}

}  // namespace
