// The navigator's buttons against a real table: the default set, the enable rules, the actions, the delete
// question, failures shown as messages, bookmarks and the auto-repeat of a held button on the fake clock.
#include "NavigatorFixture.h"
#include "controls/edit/WwIntl.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/TimerService.h"

#include <map>

namespace {

using navigator_test::NavigatorFixture;

// The tests run against the navigator fixture's Rooms table, and the navigator makes its buttons
// on the first Show.
class NavigatorButtons : public NavigatorFixture {
protected:
    // The styles whose buttons are enabled.
    std::vector<TwwNavButtonStyle> EnabledStyles() const {
        std::vector<TwwNavButtonStyle> styles;
        for (int i = 0; i < navigator->Buttons().Count(); ++i)
            if (navigator->Buttons().Buttons(i)->isEnabled())
                styles.push_back(navigator->Buttons().Buttons(i)->Style());
        std::sort(styles.begin(), styles.end());
        return styles;
    }
};

// Before the first Show there are no buttons and the navigator is 1 wide. Afterwards there are 14
// buttons of 25 by 25 in one row, so the navigator is 350 by 25.
TEST_F(NavigatorButtons, FirstShowingMakesTheDefaultButtonsInARowAndSizesTheNavigator) {
    EXPECT_EQ(navigator->Width(), 1);
    EXPECT_EQ(navigator->Buttons().Count(), 0);
    Show();
    const std::vector<TwwNavButtonStyle> order{nbsFirst,  nbsPriorPage, nbsPrior,        nbsNext,           nbsNextPage,
                                               nbsLast,   nbsInsert,    nbsDelete,       nbsEdit,           nbsPost,
                                               nbsCancel, nbsRefresh,   nbsSaveBookmark, nbsRestoreBookmark};
    ASSERT_EQ(navigator->Buttons().Count(), int(order.size()));
    for (int i = 0; i < int(order.size()); ++i) {
        TwwNavButton* button = navigator->Buttons().Buttons(i);
        EXPECT_EQ(button->Style(), order[size_t(i)]) << i;
        EXPECT_EQ(button->geometry(), QRect(25 * i, 0, 25, 25)) << i;
        EXPECT_TRUE(button->Flat());
        EXPECT_EQ(button->ImageIndex(), -1) << "the built-in glyph";
        // Each style has two glyphs: 2 × style when enabled and the next index when disabled; for
        // example, style 3 gives 6 enabled and 7 disabled.
        EXPECT_EQ(button->GlyphIndexNow(), 2 * int(order[size_t(i)]) + (button->isEnabled() ? 0 : 1));
    }
    EXPECT_EQ(navigator->size(), QSize(14 * 25, 25));
    EXPECT_EQ(Button(nbsFirst)->Hint(), "Move to first record");
    EXPECT_EQ(Button(nbsNextPage)->Hint(), "Move forward 10 records");
    EXPECT_EQ(Button(nbsRestoreBookmark)->Hint(), "Go back to saved bookmark");
}

// On the first record First, Prior and PriorPage are off, and RestoreBookmark stays off until a
// bookmark is saved. Editing swaps Edit for Post and Cancel, and the last record turns off Next
// and NextPage.
TEST_F(NavigatorButtons, EnableRulesFollowTheDataSetState) {
    Show();
    using Styles = std::vector<TwwNavButtonStyle>;
    // On the first record: nothing before it.
    EXPECT_EQ(EnabledStyles(),
              (Styles{nbsNext, nbsLast, nbsInsert, nbsDelete, nbsEdit, nbsRefresh, nbsNextPage, nbsSaveBookmark}));
    table.Next();
    EXPECT_EQ(EnabledStyles(), (Styles{nbsFirst, nbsPrior, nbsNext, nbsLast, nbsInsert, nbsDelete, nbsEdit, nbsRefresh,
                                       nbsPriorPage, nbsNextPage, nbsSaveBookmark}));
    table.Edit();
    EXPECT_EQ(EnabledStyles(), (Styles{nbsFirst, nbsPrior, nbsNext, nbsLast, nbsInsert, nbsDelete, nbsPost, nbsCancel,
                                       nbsRefresh, nbsPriorPage, nbsNextPage, nbsSaveBookmark}));
    table.Cancel();
    table.Last();
    EXPECT_FALSE(Button(nbsNext)->isEnabled());
    EXPECT_FALSE(Button(nbsNextPage)->isEnabled());

    // An empty table: nothing to move to or delete (Edit of an empty table inserts).
    connection.Execute("DELETE FROM Rooms");
    table.Close();
    for (int i = 0; i < navigator->Buttons().Count(); ++i) EXPECT_FALSE(navigator->Buttons().Buttons(i)->isEnabled());
    table.Open();
    EXPECT_EQ(EnabledStyles(), (Styles{nbsInsert, nbsEdit, nbsRefresh, nbsSaveBookmark}));

    // A read-only table: no changes offered.
    table.Close();
    table.ReadOnly = true;
    table.Open();
    EXPECT_EQ(EnabledStyles(), (Styles{nbsSaveBookmark}));

    // The navigator disabled disables them all; enabled again, the rules apply anew.
    navigator->SetEnabled(false);
    EXPECT_TRUE(EnabledStyles().empty());
    navigator->SetEnabled(true);
    EXPECT_EQ(EnabledStyles(), (Styles{nbsSaveBookmark}));

    // Without a data source every button is disabled, and a click through code names what is missing.
    navigator->SetDataSource(nullptr);
    EXPECT_TRUE(EnabledStyles().empty());
    try {
        Button(nbsFirst)->Click();
        ADD_FAILURE() << "no error";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), "Error, DataSource not assigned");
    }
}

// With MoveBy -3, Prior and Next still move by one, while the page buttons move 3 in their own
// direction: from record 5, PriorPage goes to 2 and NextPage to 8.
TEST_F(NavigatorButtons, MovingButtonsMoveTheRecordAndPagesIgnoreTheSignOfMoveBy) {
    Show();
    navigator->SetMoveBy(-3);
    struct Case {
        TwwNavButtonStyle style;
        int recNo;
    };
    for (const Case& c : {Case{nbsFirst, 1}, Case{nbsPrior, 4}, Case{nbsNext, 6}, Case{nbsLast, kRooms},
                          Case{nbsPriorPage, 2}, Case{nbsNextPage, 8}}) {
        // Each case starts from record 5, so every expected number is relative to it.
        table.SetRecNo(5);
        ClickButton(c.style);
        EXPECT_EQ(table.RecNo(), c.recNo) << NavButtonStyleName(c.style).toStdString();
    }
}

TEST_F(NavigatorButtons, EditingButtonsInsertEditPostCancelAndRefresh) {
    Show();
    ClickButton(nbsEdit);
    EXPECT_EQ(table.State(), dsEdit);
    table.FieldByName("RoomName").SetAsString("Hall");
    ClickButton(nbsPost);
    EXPECT_EQ(table.State(), dsBrowse);
    EXPECT_EQ(Room(), "Hall");
    ClickButton(nbsInsert);
    EXPECT_EQ(table.State(), dsInsert);
    ClickButton(nbsCancel);
    EXPECT_EQ(table.State(), dsBrowse);
    EXPECT_EQ(table.RecordCount(), kRooms);
    // A row inserted through the connection is counted only after Refresh.
    connection.Execute("INSERT INTO Rooms (RoomName) VALUES (\"Annex\")");
    ClickButton(nbsRefresh);
    EXPECT_EQ(table.RecordCount(), kRooms + 1);
}

// The confirmation is asked only while the navigator's options include it. Cancel keeps the
// record, and OK deletes it.
TEST_F(NavigatorButtons, DeleteAsksOnlyWithTheOptionAndCancelKeepsTheRecord) {
    Show();
    auto& messages = testing_env::Messages();
    messages.QueueAnswer(mrCancel);
    ClickButton(nbsDelete);
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_EQ(messages.Requests()[0].text, "Delete record?");
    EXPECT_EQ(messages.Requests()[0].type, mtConfirmation);
    EXPECT_EQ(table.RecordCount(), kRooms);

    messages.QueueAnswer(mrOk);
    ClickButton(nbsDelete);
    EXPECT_EQ(table.RecordCount(), kRooms - 1);

    TwwIntl::Global().Navigator.ConfirmDeleteMessage = "Remove this room?";
    messages.QueueAnswer(mrCancel);
    ClickButton(nbsDelete);
    EXPECT_EQ(messages.Requests().back().text, "Remove this room?");
    // Copies the settings of a newly made TwwIntl into the global one, so the changed message does
    // not reach later tests.
    TwwIntl(nullptr).CopyToGlobal();

    navigator->SetOptions({});
    ClickButton(nbsDelete);
    // Three requests so far: cancel, OK and the custom message; this delete adds none.
    EXPECT_EQ(messages.Requests().size(), 3u) << "no question without the option";
    EXPECT_EQ(table.RecordCount(), kRooms - 2);
}

// Posting a new room with no RoomName fails. The failure is shown as a message naming the field,
// and the record stays in insert state so that it can be corrected and posted.
TEST_F(NavigatorButtons, APostTheDatabaseRefusesIsAMessageAndTheRecordStaysOpen) {
    Show();
    ClickButton(nbsInsert);
    ClickButton(nbsPost);
    auto& messages = testing_env::Messages();
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_TRUE(messages.Requests()[0].text.contains("RoomName")) << messages.Requests()[0].text.toStdString();
    EXPECT_EQ(table.State(), dsInsert);
    EXPECT_TRUE(Button(nbsPost)->isEnabled());
    table.FieldByName("RoomName").SetAsString("Annex");
    ClickButton(nbsPost);
    EXPECT_EQ(table.State(), dsBrowse);
    EXPECT_EQ(table.RecordCount(), kRooms + 1);
}

// A second save replaces the first, so the count stays 1 and restoring goes to Room 7.
TEST_F(NavigatorButtons, OneBookmarkPerDataSetWhichClosingDrops) {
    Show();
    EXPECT_FALSE(Button(nbsRestoreBookmark)->isEnabled());
    table.SetRecNo(3);
    ClickButton(nbsSaveBookmark);
    table.SetRecNo(7);
    ClickButton(nbsSaveBookmark);
    EXPECT_EQ(navigator->BookmarkCount(), 1);
    EXPECT_TRUE(Button(nbsRestoreBookmark)->isEnabled());
    table.First();
    ClickButton(nbsRestoreBookmark);
    EXPECT_EQ(Room(), "Room 7");

    // Editing leaves the restore button as it was.
    table.Edit();
    EXPECT_TRUE(Button(nbsRestoreBookmark)->isEnabled());
    table.Cancel();

    table.Close();
    table.Open();
    EXPECT_EQ(navigator->BookmarkCount(), 0);
    EXPECT_FALSE(Button(nbsRestoreBookmark)->isEnabled());

    // A bookmark on a record deleted since is no longer offered.
    table.SetRecNo(4);
    ClickButton(nbsSaveBookmark);
    table.Delete();
    // The saved record is gone, so the restore button is off, and a click through code leaves the
    // record as it is.
    EXPECT_FALSE(Button(nbsRestoreBookmark)->isEnabled());
    const QString before = Room();
    Button(nbsRestoreBookmark)->Click();
    EXPECT_EQ(Room(), before);
}

// BeforeScroll throws during the restore; no message is shown, the bookmark is dropped, the button
// goes off and the table stays on record 1.
TEST_F(NavigatorButtons, AFailedRestoreDropsTheBookmarkSilently) {
    Show();
    table.SetRecNo(6);
    ClickButton(nbsSaveBookmark);
    table.First();
    table.BeforeScroll = [](TDataSet&) { throw EDatabaseError("busy"); };
    ClickButton(nbsRestoreBookmark);
    table.BeforeScroll = nullptr;
    EXPECT_TRUE(testing_env::Messages().Requests().empty());
    EXPECT_EQ(navigator->BookmarkCount(), 0);
    EXPECT_FALSE(Button(nbsRestoreBookmark)->isEnabled());
    EXPECT_EQ(table.RecNo(), 1);
}

// After switching the source to `other`, the second save leaves one bookmark, so the table's
// bookmark is dropped. Destroying `other` drops its bookmark too, and every button goes off.
TEST_F(NavigatorButtons, BookmarksOfADataSetTheNavigatorNoLongerShowsAreDropped) {
    Show();
    auto other = std::make_unique<TADOTable>();
    other->SetConnection(&connection);
    other->TableName = QStringLiteral("Rooms");
    other->Open();
    ClickButton(nbsSaveBookmark);
    source.SetDataSet(other.get());
    ClickButton(nbsSaveBookmark);
    EXPECT_EQ(navigator->BookmarkCount(), 1);
    EXPECT_TRUE(Button(nbsRestoreBookmark)->isEnabled());
    other.reset();
    EXPECT_EQ(navigator->BookmarkCount(), 0);
    for (int i = 0; i < navigator->Buttons().Count(); ++i) EXPECT_FALSE(navigator->Buttons().Buttons(i)->isEnabled());
}

// On the fake clock, a held button first clicks after 500 ms and then every 100 ms: at 499 ms
// nothing has moved, at 500 ms it is on record 2, and at 600 ms on record 3.
TEST_F(NavigatorButtons, AHeldButtonRepeatsAfterTheDelayAndStopsOffTheButton) {
    Show();
    ui::ScopedFakeTimers timers;
    TwwNavButton* next = Button(nbsNext);
    const QPoint centre = next->rect().center();
    QTest::mousePress(next, Qt::LeftButton, {}, centre);
    timers.Advance(499);
    EXPECT_EQ(table.RecNo(), 1);
    timers.Advance(1);
    EXPECT_EQ(table.RecNo(), 2);
    timers.Advance(100);
    EXPECT_EQ(table.RecNo(), 3);
    timers.Advance(100);
    EXPECT_EQ(table.RecNo(), 4);

    // Off the button the repeat stops; back on it, it starts again after the first delay.
    QTest::mouseMove(next, QPoint(-10, -10));
    timers.Advance(1000);
    EXPECT_EQ(table.RecNo(), 4);
    EXPECT_FALSE(next->Repeating());
    QTest::mouseMove(next, centre);
    EXPECT_TRUE(next->Repeating());
    timers.Advance(499);
    EXPECT_EQ(table.RecNo(), 4);
    timers.Advance(1);
    EXPECT_EQ(table.RecNo(), 5);

    // The release clicks once more and ends the repeat.
    QTest::mouseRelease(next, Qt::LeftButton, {}, centre);
    EXPECT_EQ(table.RecNo(), 6);
    EXPECT_EQ(timers.Timers().ActiveCount(), 0);
    timers.Advance(1000);
    EXPECT_EQ(table.RecNo(), 6);

    // Buttons that change records do not repeat.
    QTest::mousePress(Button(nbsInsert), Qt::LeftButton, {}, centre);
    EXPECT_FALSE(Button(nbsInsert)->Repeating());
    QTest::mouseRelease(Button(nbsInsert), Qt::LeftButton, {}, centre);
    table.Cancel();
}

// The first repeat at 500 ms throws from BeforeScroll; the repeat stops, so 2000 ms more leave the
// table on record 1.
TEST_F(NavigatorButtons, ARepeatThatFailsStops) {
    Show();
    ui::ScopedFakeTimers timers;
    TwwNavButton* next = Button(nbsNext);
    table.BeforeScroll = [](TDataSet&) { throw EDatabaseError("The rooms are locked"); };
    QTest::mousePress(next, Qt::LeftButton, {}, next->rect().center());
    // The program's timers pass the error to the application's message; the test's clock hands it back.
    EXPECT_THROW(timers.Advance(500), EDatabaseError);
    EXPECT_FALSE(next->Repeating());
    timers.Advance(2000);
    EXPECT_EQ(table.RecNo(), 1);
    // Cleared before the release so that the release's handling runs without the failing handler.
    table.BeforeScroll = nullptr;
    QTest::mouseRelease(next, Qt::LeftButton, {}, next->rect().center());
}

// Both First and Last take Alt+T, and the first enabled button with it is clicked: Last while on
// record 1, then First. Once First is hidden and Last's caption has no accelerator, no button
// answers.
TEST_F(NavigatorButtons, AnAcceleratorClicksTheFirstEnabledButtonWithIt) {
    Show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    TwwNavButton* first = Button(nbsFirst);
    TwwNavButton* last = Button(nbsLast);
    first->SetCaption("&Top");
    last->SetCaption("&Tail");
    QTest::keyClick(&form, Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(table.RecNo(), kRooms) << "First is disabled on the first record";
    QTest::keyClick(&form, Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(table.RecNo(), 1);
    first->hide();
    last->SetCaption("Tail");
    table.SetRecNo(5);
    QTest::keyClick(&form, Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(table.RecNo(), 5) << "no shown button has it";
}

// A handler that disables First overrides the rule that would enable it away from the first
// record.
TEST_F(NavigatorButtons, UpdateStateHandlersMayDecideAndTheirFailuresAreSwallowed) {
    Show();
    table.SetRecNo(5);
    int rowChanges = 0;
    TwwNavButton* first = Button(nbsFirst);
    ASSERT_TRUE(first->isEnabled());
    first->OnRowChanged = [&](QObject*) { ++rowChanges; };
    first->OnUpdateState = [](TwwDBNavigator&, TwwNavButton& button, TwwUpdateCause) { button.setEnabled(false); };
    table.Next();
    EXPECT_FALSE(first->isEnabled()) << "the handler's decision stands";
    EXPECT_GE(rowChanges, 1);

    // A failing handler ends the update: the state stays, no message.
    first->OnUpdateState = [](TwwDBNavigator&, TwwNavButton&, TwwUpdateCause) { throw EConvertError("odd"); };
    table.Next();
    EXPECT_FALSE(first->isEnabled());
    EXPECT_TRUE(testing_env::Messages().Requests().empty());
    first->OnUpdateState = nullptr;
    table.Next();
    EXPECT_TRUE(first->isEnabled());
}

}  // namespace
