// The combo box on a real database: value maps, the drop-down list closing on a click elsewhere, its place
// on the screen, ItemIndex, the incremental search's pause and the history kept in an INI file.
#include "BoundEditFixture.h"
#include "controls/edit/WwDBComboBox.h"
#include "controls/edit/WwWindows.h"
#include "platform/ini/IniFiles.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/TimerService.h"
#include "support/CrashChild.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

namespace {

using controls_test::BoundEditTest;

// Each item is a display text, a tab, then the code stored in the field. With MapList on, the
// record's Status code 2 shows as "Completed", and choosing "Waiting" writes 3.
const QStringList kStatuses{"Not started\t0", "In progress\t1", "Completed\t2", "Waiting\t3", "Deferred\t4"};

// Clears first, so the control holds exactly these lines in this order, whatever items it had
// before.
void Fill(TStrings& items, const QStringList& lines) {
    items.Clear();
    for (const QString& line : lines) items.Add(line);
}

// A combo box on the BoundEditTest form. The tests drive it with that fixture's query, source,
// second control and Key, Type, ShowForm and Stored helpers.
class DBComboBox : public BoundEditTest {
protected:
    // Created with the form as its owner. No test deletes it.
    TwwDBComboBox* combo = new TwwDBComboBox(&form);

    DBComboBox() { combo->SetBounds(10, 10, 150, 21); }

    // Sets MapList, style and items before binding to Status, then calls Loaded and shows the
    // form. Each test using it therefore starts with the current record's code already shown as
    // its item text.
    void BindStatus() {
        combo->SetMapList(true);
        combo->SetStyle(csDropDownList);
        Fill(combo->Items(), kStatuses);
        combo->SetDataSource(&source);
        combo->SetDataField(QStringLiteral("Status"));
        combo->Loaded();
        ShowForm();
    }
    // Processing events lets the focus change reach the box before any key is sent to it.
    void Focus() {
        combo->SetFocus();
        QApplication::processEvents();
    }
    // The item's rectangle in the popup list's viewport coordinates. Tests aim mouse events at its
    // centre.
    QRect ItemRect(int index) const { return combo->ListBox()->visualItemRect(combo->ListBox()->item(index)); }
};

TEST_F(DBComboBox, AMapListShowsTheNameOfTheStoredCodeAndWritesTheCodeBack) {
    BindStatus();
    EXPECT_EQ(combo->Text(), QStringLiteral("Completed"));
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(combo->GetValue(), QStringLiteral("2"));
    // Display texts match in any case, values exactly.
    EXPECT_EQ(combo->DisplayTextToValue(QStringLiteral("waiting")), QStringLiteral("3"));
    // A text that no item shows maps to an empty value, not to the typed text.
    EXPECT_EQ(combo->DisplayTextToValue(QStringLiteral("Unknown")), QString());

    Focus();
    Key(combo, Qt::Key_Down);  // the next item, with the record in edit mode
    EXPECT_EQ(combo->Text(), QStringLiteral("Waiting"));
    EXPECT_EQ(query.State(), dsEdit);
    Type(combo, QStringLiteral("x"));  // a list-only text takes no typing, nor a paste
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    Key(combo, Qt::Key_V, Qt::ControlModifier);
    // Shift+Insert is the other paste key. With both pastes and the typed "x" refused, the text is
    // still the item chosen by Down.
    Key(combo, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(combo->Text(), QStringLiteral("Waiting"));
    // Leaving the box writes the chosen item's code into the field. Post then sends it to the
    // database.
    other->SetFocus();
    QApplication::processEvents();
    query.Post();
    // Stored reads the row back from the database, so this checks that code 3 arrived there and
    // not only in the field.
    EXPECT_EQ(Stored(QStringLiteral("Status")).toInt(), 3);
}

TEST_F(DBComboBox, ValueLookupIsExactAndAValueMissingFromItemsShowsEmpty) {
    TwwDBComboBox letters(&form);
    letters.SetMapList(true);
    Fill(letters.Items(), {"Alpha\ta", "Beta\tB"});
    // Looking up a value compares case exactly: "a" finds Alpha, but "A" and "b" find nothing.
    // Looking up a display text ignores case, so "BETA" gives "B".
    EXPECT_EQ(letters.ValueToDisplayText(QStringLiteral("a")), QStringLiteral("Alpha"));
    EXPECT_EQ(letters.ValueToDisplayText(QStringLiteral("A")), QString());
    EXPECT_EQ(letters.ValueToDisplayText(QStringLiteral("b")), QString());
    EXPECT_EQ(letters.DisplayTextToValue(QStringLiteral("BETA")), QStringLiteral("B"));

    BindStatus();
    query.Edit();
    // Code 7 is mapped by no item, so the box shows an empty text and ItemIndex -1 rather than the
    // raw code. Cancel restores 2 and so "Completed".
    query.FieldByName(QStringLiteral("Status")).SetAsInteger(7);
    EXPECT_EQ(combo->Text(), QString());
    EXPECT_EQ(combo->ItemIndex(), -1);
    query.Cancel();
    EXPECT_EQ(combo->Text(), QStringLiteral("Completed"));
}

TEST_F(DBComboBox, AClickOnAnotherControlClosesTheListAcceptingAndStillClicksIt) {
    auto* button = new TButton(&form);
    button->SetBounds(250, 10, 80, 25);
    int clicks = 0;
    button->OnClick = [&](QObject*) { ++clicks; };
    BindStatus();
    Focus();
    Key(combo, Qt::Key_F4);
    ASSERT_TRUE(combo->ListShowing());
    // The popup is its own top-level window, yet the box keeps the focus. Keys typed while it is
    // open still arrive at the box.
    TwwPopupListbox* list = combo->ListBox();
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(list->isWindow());
    EXPECT_TRUE(combo->hasFocus());  // the list never takes the focus
    EXPECT_EQ(list->ItemIndex(), 2);
    // A press without a release moves the list's selection to item 4, "Deferred", and leaves the
    // list open.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, ItemRect(4).center());
    EXPECT_EQ(list->ItemIndex(), 4);
    EXPECT_TRUE(combo->ListShowing());

    // The click lands on the button. It closes the list, accepting its selection, and the click
    // count of 1 shows the button still received it.
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(combo->ListShowing());
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(combo->Text(), QStringLiteral("Deferred"));
    // The accepted item's code 4 is already in the field.
    EXPECT_EQ(query.FieldByName(QStringLiteral("Status")).AsInteger(), 4);
}

TEST_F(DBComboBox, KeysMoveInTheOpenListAndEnterOrEscCloseIt) {
    std::vector<bool> closeUps;
    // Records the select flag of each close. Esc passes false; Return and a click inside the list
    // pass true.
    combo->OnCloseUp = [&](QObject*, bool select) { closeUps.push_back(select); };
    BindStatus();
    Focus();
    Key(combo, Qt::Key_F4);
    Key(combo, Qt::Key_Up);
    // Up from index 2 moves to 1, and the box text follows the list at once, while the list is
    // still open.
    EXPECT_EQ(combo->ListBox()->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), QStringLiteral("In progress"));
    Key(combo, Qt::Key_Escape);
    EXPECT_FALSE(combo->ListShowing());
    EXPECT_EQ(combo->Text(), QStringLiteral("In progress"));  // Esc closed the list only
    Key(combo, Qt::Key_F4);
    // Esc left index 1, so Down moves to 2. Return then accepts "Completed".
    Key(combo, Qt::Key_Down);
    Key(combo, Qt::Key_Return);
    EXPECT_FALSE(combo->ListShowing());
    EXPECT_EQ(combo->Text(), QStringLiteral("Completed"));
    // A release inside the list takes the item under it.
    Key(combo, Qt::Key_F4);
    QTest::mouseClick(combo->ListBox()->viewport(), Qt::LeftButton, {}, ItemRect(0).center());
    EXPECT_FALSE(combo->ListShowing());
    EXPECT_EQ(combo->Text(), QStringLiteral("Not started"));
    EXPECT_EQ(closeUps, (std::vector<bool>{false, true, true}));
}

TEST_F(DBComboBox, ItemIndexMinusOneClearsTheTextAndAnIndexPastTheEndLeavesIt) {
    // An unbound box with plain items and no codes.
    Fill(combo->Items(), {"Red", "Green", "Blue"});
    combo->SetItemIndex(1);
    EXPECT_EQ(combo->Text(), QStringLiteral("Green"));
    // Index 7 is past the last item (2). It is ignored, and both the text and the selection keep
    // "Green".
    combo->SetItemIndex(7);
    EXPECT_EQ(combo->Text(), QStringLiteral("Green"));
    combo->SetItemIndex(-1);
    EXPECT_EQ(combo->Text(), QString());
}

TEST_F(DBComboBox, ShowMatchTextCompletesFromTheFirstItemBeginningWithTheTypedTextAndSelectsTheRest) {
    Fill(combo->Items(), {"Red", "Green", "Grey", "Blue"});
    combo->ShowMatchText = true;
    combo->Loaded();
    ShowForm();
    Focus();
    // One step: the key typed, the text and selected rest expected after it, and the expected
    // ItemIndex, or -1 to skip that check.
    struct Step {
        const char* typed;
        const char* text;
        const char* rest;
        int index;
    };
    // Each character replaces the selected rest; one that no item continues is typed as it is.
    for (const Step& step : {Step{"g", "Green", "reen", 1}, Step{"r", "Green", "een", 1}, Step{"e", "Green", "en", 1},
                             Step{"y", "Grey", "", 2}, Step{"s", "Greys", "", -1}}) {
        // Trace: "g" gives Green, the first item starting with g (ahead of Grey), with "reen"
        // selected. "gr" and "gre" stay on Green. "grey" switches to Grey with nothing left over.
        // "greys" continues no item, so it is kept as typed.
        Type(combo, QString::fromLatin1(step.typed));
        EXPECT_EQ(combo->Text(), QString::fromLatin1(step.text)) << step.typed;
        EXPECT_EQ(combo->selectedText(), QString::fromLatin1(step.rest)) << step.typed;
        // The last step matches no item, so its ItemIndex is not checked.
        if (step.index >= 0) {
            EXPECT_EQ(combo->ItemIndex(), step.index) << step.typed;
        }
    }
    // Completion counts as the user's change, so Modified is set.
    EXPECT_TRUE(combo->Modified());
}

TEST_F(DBComboBox, TypedTextMatchesItemsWithoutCaseAsTheUserMeansIt) {
    // The Turkish dotted capital I and dotless small i are i: typed "IZ" completes "İzmir".
    Fill(combo->Items(), {"Ankara", "\u0130zmir", "Diyarbak\u0131r"});
    combo->ShowMatchText = true;
    combo->Loaded();
    ShowForm();
    Focus();
    Type(combo, QStringLiteral("IZ"));
    EXPECT_EQ(combo->Text(), QStringLiteral("\u0130zmir"));
    EXPECT_EQ(combo->selectedText(), QStringLiteral("mir"));
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->FindItemIndex(QStringLiteral("D\u0130YARBAKIR"), 1), 2);
}

TEST_F(DBComboBox, ShowMatchTextInABoundListOnlyBoxEditsTheRecordAndRefusesTextNoItemBeginsWith) {
    combo->ShowMatchText = true;
    BindStatus();
    Focus();
    // With the whole text selected, the first key replaces it rather than extending "Completed".
    combo->SelectAll();
    Type(combo, QStringLiteral("w"));
    EXPECT_EQ(combo->Text(), QStringLiteral("Waiting"));
    EXPECT_EQ(combo->selectedText(), QStringLiteral("aiting"));
    EXPECT_EQ(query.State(), dsEdit);
    // "wx" is the beginning of no item. In a list-only box it is refused, and "Waiting" stays.
    Type(combo, QStringLiteral("x"));
    EXPECT_EQ(combo->Text(), QStringLiteral("Waiting"));
    other->SetFocus();
    QApplication::processEvents();
    query.Post();
    EXPECT_EQ(Stored(QStringLiteral("Status")).toInt(), 3);
}

TEST_F(DBComboBox, ItemsChangedByOnDropDownAppearInTheOpenedList) {
    combo->Loaded();
    Fill(combo->Items(), {"One"});
    // The handler adds an item while the list is about to open. The test checks the list holds
    // both items once opened.
    combo->OnDropDown = [&](QObject*) { combo->Items().Add(QStringLiteral("Two")); };
    ShowForm();
    Focus();
    combo->DropDown();
    ASSERT_EQ(combo->ListBox()->Count(), 2);
    EXPECT_EQ(combo->ListBox()->Item(1), QStringLiteral("Two"));
    // False closes the list without accepting its selection.
    combo->CloseUp(false);
}

TEST_F(DBComboBox, AVariableOwnerDrawnListAsksEachItemsHeightAndDrawsThroughTheHandler) {
    combo->SetStyle(csOwnerDrawVariable);
    Fill(combo->Items(), {"Low", "High"});
    // OnMeasureItem gives 20 pixels for item 0 and 30 for item 1. The list's height 54 is their
    // sum plus 4.
    combo->OnMeasureItem = [](QObject*, int index, int& height) { height = index == 0 ? 20 : 30; };
    QList<int> drawn;
    bool hadCanvas = false;
    combo->OnDrawItem = [&](QObject*, int index, const TRect&, TOwnerDrawState) {
        drawn << index;
        // Noted while drawing, to show a canvas is available inside OnDrawItem.
        hadCanvas = combo->GetCanvas() != nullptr;
    };
    combo->Loaded();
    ShowForm();
    Focus();
    combo->DropDown();
    EXPECT_EQ(combo->ListBox()->height(), 20 + 30 + 4);
    EXPECT_EQ(ItemRect(1).height(), 30);
    combo->ListBox()->grab();  // paints every item
    EXPECT_TRUE(drawn.contains(0) && drawn.contains(1));
    EXPECT_TRUE(hadCanvas);
    // Once painting ends, GetCanvas returns null again.
    EXPECT_EQ(combo->GetCanvas(), nullptr);
    combo->CloseUp(false);
}

TEST_F(DBComboBox, TheListOpensBelowTheBoxOrAboveItWhenTheScreenEndsFirst) {
    Fill(combo->Items(), {"One", "Two", "Three"});
    combo->Loaded();
    ShowForm();
    Focus();
    combo->DropDown();
    const QPoint boxTop = combo->mapToGlobal(QPoint(0, 0));
    // Below the box, the list's top sits on the box's last pixel row, one pixel above the box's
    // bottom edge.
    EXPECT_EQ(combo->ListBox()->geometry().top(), boxTop.y() + combo->height() - 1);
    combo->CloseUp(false);

    const TRect work = GetWorkArea();
    // Moves the form so the box's top is 40 pixels above the work area's bottom. The list then
    // opens above the box, its bottom edge meeting the box's top.
    form.move(form.x(), work.Bottom - 40 - (combo->mapToGlobal(QPoint(0, 0)).y() - form.y()));
    QApplication::processEvents();
    combo->DropDown();
    EXPECT_EQ(combo->ListBox()->geometry().bottom() + 1, combo->mapToGlobal(QPoint(0, 0)).y());
    combo->CloseUp(false);
}

TEST_F(DBComboBox, TheOwnerDrawnListsSearchStartsAfreshAfterItsPause) {
    // Fake timers let the test set the exact gaps between keys instead of waiting.
    ui::ScopedFakeTimers time;
    combo->SetStyle(csOwnerDrawFixed);
    Fill(combo->Items(), {"Alpha", "Beta", "Bravo", "Charlie"});
    combo->Loaded();
    ShowForm();
    Focus();
    Key(combo, Qt::Key_F4);
    TwwPopupListbox* list = combo->ListBox();
    Type(combo, QStringLiteral("b"));
    EXPECT_EQ(list->ItemIndex(), 1);
    // Trace: "b" finds Beta (1). After 1000 ms, "r" extends the search to "br", Bravo (2). After
    // 1500 ms, "c" still extends it. After a further 1501 ms, "c" starts a new search and finds
    // Charlie (3).
    time.Advance(1000);
    Type(combo, QStringLiteral("r"));
    EXPECT_EQ(list->ItemIndex(), 2);  // "br"
    time.Advance(1500);
    Type(combo, QStringLiteral("c"));  // "brc" finds nothing: the selection stays
    EXPECT_EQ(list->ItemIndex(), 2);
    time.Advance(1501);
    Type(combo, QStringLiteral("c"));  // a new search
    EXPECT_EQ(list->ItemIndex(), 3);
    Key(combo, Qt::Key_Return);
    EXPECT_EQ(combo->Text(), QStringLiteral("Charlie"));
}

TEST_F(DBComboBox, TheHistoryIsKeptInTheIniFileNewestLastAndShownOnTopWithMru) {
    const QString iniPath = QDir(testing_env::TempDir()).filePath(QStringLiteral("history.ini"));
    TwwHistoryList& history = combo->HistoryList();
    // MaxSize 3 keeps at most the newest three entries of the history.
    history.Enabled = true;
    history.Section = QStringLiteral("Subjects");
    history.FileName = iniPath;
    history.MaxSize = 3;
    Fill(combo->Items(), {"Zebra"});
    combo->Loaded();
    ShowForm();
    // Each text is typed over the whole selection and accepted with Return, and the box is left
    // before the next one. "Lamps" is entered twice, and "Boards" has trailing blanks.
    for (const char* text : {"Lamps", "Chairs", "Desks", "Lamps", "Boards  "}) {
        Focus();
        combo->SelectAll();
        Type(combo, QString::fromLatin1(text));
        Key(combo, Qt::Key_Return);
        other->SetFocus();
        QApplication::processEvents();
    }
    TIniFile ini(iniPath);
    QStringList keys;
    ini.ReadSection(QStringLiteral("Subjects"), keys);
    // Five texts, four entries ("Lamps" moved to newest, "Boards" without its blanks); the newest three keep
    // their numbers.
    EXPECT_EQ(keys, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Subjects"), QStringLiteral("3"), QString()), QStringLiteral("Boards"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Subjects"), QStringLiteral("1"), QString()), QStringLiteral("Desks"));

    // A second box reads the same section with MRU on and sorted items.
    TwwDBComboBox reader(&form);
    reader.HistoryList().Enabled = true;
    reader.HistoryList().Section = QStringLiteral("Subjects");
    reader.HistoryList().FileName = iniPath;
    reader.HistoryList().MRUEnabled = true;
    reader.SetSorted(true);
    Fill(reader.Items(), {"Zebra", "Apple"});
    reader.Loaded();
    reader.DropDown();
    QStringList shown;
    for (int i = 0; i < reader.ListBox()->Count(); ++i) shown << reader.ListBox()->Item(i);
    // Expected: "Boards" then "Lamps" on top, newest first, then the items and history entries
    // merged in sorted order.
    EXPECT_EQ(shown, (QStringList{"Boards", "Lamps", "Apple", "Boards", "Desks", "Lamps", "Zebra"}));
    reader.CloseUp(false);
}

TEST(HistoryList, InTheRegistryItIsOneBinaryValueOfLinesKeptToItsNewestMaxSize) {
    TwwHistoryList history;
    // With registry storage, FileName is a key path, and Section names one value under that key.
    history.StorageType = stRegistry;
    history.FileName = QStringLiteral("Software\\Dulvex\\Tavorin\\7.0\\ComboHistory");
    history.Section = QStringLiteral("Cities");
    history.MaxSize = 2;
    for (const char* city : {"Oslo", "Bergen", "Tromso"}) history.Entries().Add(QString::fromLatin1(city));
    history.Save();
    // Three cities with MaxSize 2: the oldest, "Oslo", is dropped, both in the stored value and in
    // Entries.
    EXPECT_EQ(history.Entries().Count(), 2);  // trimmed in memory too

    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(history.FileName, false));
    // GetDataSize sizes the buffer, so ReadBinaryData reads the whole value.
    QByteArray bytes(registry.GetDataSize(QStringLiteral("Cities")), '\0');
    registry.ReadBinaryData(QStringLiteral("Cities"), bytes.data(), int(bytes.size()));
    // The lines are joined by CRLF with no trailing separator, oldest first.
    EXPECT_EQ(bytes, QByteArray("Bergen\r\nTromso"));

    TwwHistoryList reader;
    reader.StorageType = stRegistry;
    reader.FileName = history.FileName;
    reader.Section = history.Section;
    reader.Load();
    EXPECT_TRUE(reader.IsLoaded());
    ASSERT_EQ(reader.Entries().Count(), 2);
    // Load keeps the stored order, so the newest entry, "Tromso", is last at index 1.
    EXPECT_EQ(reader.Entries().Get(1), QStringLiteral("Tromso"));

    // Without a section nothing is read or written.
    TwwHistoryList nameless;
    nameless.StorageType = stRegistry;
    nameless.FileName = history.FileName;
    nameless.Load();
    EXPECT_FALSE(nameless.IsLoaded());
}

// The child of the crash test: saves a history of four entries into the INI file it is given.
TEST(HistoryCrashChild, DISABLED_SavesFourEntries) {
    TwwHistoryList history;
    // The INI path comes from the environment, set by the parent test below.
    history.FileName = qEnvironmentVariable("TAVORIN_CHILD_FILE");
    history.Section = QStringLiteral("Cities");
    for (const char* city : {"Oslo", "Bergen", "Tromso", "Narvik"}) history.Entries().Add(QString::fromLatin1(city));
    history.Save();
}

TEST(HistoryList, AKillWhileTheIniFileIsWrittenLeavesTheOldHistoryOrTheNewWhole) {
    // Each pass seeds the file with an unrelated section and a two-entry history. It then runs the
    // child with a kill point at its pass-th "ini-written" step.
    const QString file = QDir(testing_env::TempDir()).filePath(QStringLiteral("killed-history.ini"));
    const QStringList before{"Oslo", "Bergen"};
    const QStringList after{"Oslo", "Bergen", "Tromso", "Narvik"};
    auto entries = [&file] {
        TwwHistoryList reader;
        reader.FileName = file;
        reader.Section = QStringLiteral("Cities");
        reader.Load();
        QStringList lines;
        for (int i = 0; i < reader.Entries().Count(); ++i) lines << reader.Entries().Get(i);
        return lines;
    };
    for (int pass = 1; pass < 20; ++pass) {
        QFile::remove(file);
        TIniFile(file).WriteString(QStringLiteral("Other"), QStringLiteral("Key"), QStringLiteral("1"));
        TIniFile(file).WriteString(QStringLiteral("Cities"), QStringLiteral("0"), QStringLiteral("Oslo"));
        TIniFile(file).WriteString(QStringLiteral("Cities"), QStringLiteral("1"), QStringLiteral("Bergen"));
        QProcessEnvironment environment;
        environment.insert("TAVORIN_CHILD_FILE", file);
        environment.insert("TAVORIN_KILL_AT", QStringLiteral("ini-written:%1").arg(pass));
        const testing_env::ChildResult result =
            testing_env::RunChildTest(QStringLiteral("HistoryCrashChild.DISABLED_SavesFourEntries"), environment);
        // A child that was neither killed nor exited with 0 failed in some other way, so its pass
        // cannot be judged.
        ASSERT_TRUE(result.killed || result.exitCode == 0) << pass;
        const QStringList found = entries();
        // Wherever the kill fell, a reader sees either the old two entries or all four, never a
        // mix.
        EXPECT_TRUE(found == before || found == after) << pass << " " << found.join(u',').toStdString();
        // The unrelated section must survive every pass.
        EXPECT_EQ(TIniFile(file).ReadString(QStringLiteral("Other"), QStringLiteral("Key"), QString()),
                  QStringLiteral("1"));
        // The first pass the child finishes unkilled must show the new four entries, and the loop
        // ends there.
        if (!result.killed) {
            EXPECT_EQ(found, after);
            break;
        }
    }
}

TEST(RadioGroupHelpers, ValuesFallBackToItemsAndCaptionsAreFoundByExactValue) {
    TStringList items;
    TStringList values;
    for (const char* item : {"Low", "High", "Urgent"}) items.Add(QString::fromLatin1(item));
    // Two values for three items: the second value is empty, and "Urgent" has none.
    for (const char* value : {"L", ""}) values.Add(QString::fromLatin1(value));
    // Trace: index 0 gives "L"; index 1 has an empty value and falls back to the item "High";
    // index 2 is past the values and gives "Urgent"; index 5 is past the items and gives an empty
    // string.
    EXPECT_EQ(RadioGroupValue(items, values, 0), QStringLiteral("L"));
    EXPECT_EQ(RadioGroupValue(items, values, 1), QStringLiteral("High"));
    EXPECT_EQ(RadioGroupValue(items, values, 2), QStringLiteral("Urgent"));
    EXPECT_EQ(RadioGroupValue(items, values, 5), QString());
    const QStringList captions{"&Low", "&High", "&Urgent"};
    EXPECT_EQ(RadioGroupDisplayText(items, values, captions, QStringLiteral("High")), QStringLiteral("&High"));
    // Captions are found by exact value, so "l" matches no "L".
    EXPECT_EQ(RadioGroupDisplayText(items, values, captions, QStringLiteral("l")), QString());
}

}  // namespace
