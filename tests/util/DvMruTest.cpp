// The recent-file list: order, letter case, the maximum, and its "History" values.
#include "util/DvMru.h"

#include "core/util/DvRegistry.h"
#include "core/util/VersionHistory.h"
#include "platform/ui/Menus.h"

#include <gtest/gtest.h>

namespace {

// The full key that SaveToRegistry's "History" section maps to in these tests; ValuesOf(kHistory)
// sees the values written through that section name.
const QString kHistory = QStringLiteral("\\Software\\Dulvex\\Tavorin\\7.0\\History");

// The values of a key, as "name=text" lines in their stored order.
QStringList ValuesOf(const QString& key) {
    TDvRegistry reg;
    // An absent key gives the single line "<no key>", so a test can tell a key that was never made
    // from one that holds no values.
    if (!reg.OpenKeyReadOnly(key)) return {QStringLiteral("<no key>")};
    QStringList names, lines;
    reg.GetValueNames(names);
    // One "name=text" line per value, in the order GetValueNames returns them.
    for (const QString& name : names) lines << name + u'=' + reg.ReadString(name);
    return lines;
}

// A "Reopen..." item with the list attached.
struct ReopenMenu {
    // Attaching the item makes the list keep the sub-items of reopen in step with its entries.
    ReopenMenu() { mru.SetMenuItem(&reopen); }
    // The sub-items' captions, a disabled one marked with "-".
    QStringList Shown() const {
        QStringList captions;
        for (int i = 0; i < reopen.Count(); ++i)
            captions << reopen.Items(i)->Caption() + (reopen.Items(i)->Enabled() ? "" : "-");
        return captions;
    }
    TMenuItem reopen{nullptr};
    // Declared after reopen, so mru is destroyed first while the menu item it fills still exists.
    TDvMru mru{nullptr};
};

}  // namespace

TEST(DvMru, NewestFirstAndARepeatedNameInAnotherCaseMovesUp) {
    ReopenMenu menu;
    TDvMru& mru = menu.mru;
    EXPECT_EQ(menu.Shown(), QStringList{QStringLiteral("(Empty)-")});
    mru.AddFile(QStringLiteral("a"));
    mru.AddFile(QStringLiteral("b"));
    // " A " is trimmed and matches "a" without regard to case, so that entry moves to the top and
    // takes the new spelling "A" instead of a third entry being added.
    mru.AddFile(QStringLiteral(" A "));
    EXPECT_EQ(menu.Shown(), (QStringList{QStringLiteral("&1 A"), QStringLiteral("&2 b")}));
    // Indexes count from 0 at the newest entry, so 1 is "b".
    EXPECT_EQ(mru.GetFileName(1), QStringLiteral("b"));

    CreateVersionHistory();
    mru.SaveToRegistry(QStringLiteral("History"), QStringLiteral("DB_"));
    // Each entry is saved as the prefix plus its position, the newest at 0.
    EXPECT_EQ(ValuesOf(kHistory), (QStringList{QStringLiteral("DB_0=A"), QStringLiteral("DB_1=b")}));

    ReopenMenu loadedMenu;
    TDvMru& loaded = loadedMenu.mru;
    loaded.LoadFromRegistry(QStringLiteral("History"), QStringLiteral("DB_"));
    EXPECT_EQ(loadedMenu.Shown(), menu.Shown());
}

TEST(DvMru, TheMaximumDropsTheOldestEntries) {
    ReopenMenu menu;
    TDvMru& mru = menu.mru;
    // Six names with the maximum of 5: "1", the oldest, is dropped, leaving "6" at 0 through "2"
    // at 4.
    for (const char* name : {"1", "2", "3", "4", "5", "6"}) mru.AddFile(QString::fromLatin1(name));
    EXPECT_EQ(mru.Count(), 5);
    EXPECT_EQ(mru.GetFileName(0), QStringLiteral("6"));
    EXPECT_EQ(mru.GetFileName(4), QStringLiteral("2"));
    // A negative maximum is ignored and 5 stays.
    mru.SetMaxItems(-1);
    EXPECT_EQ(mru.MaxItems(), 5);
    // Lowering the maximum to 2 drops the older entries at once; Captions gives the numbered texts
    // without the disabled marker.
    mru.SetMaxItems(2);
    EXPECT_EQ(mru.Captions(), (QStringList{QStringLiteral("&1 6"), QStringLiteral("&2 5")}));
    // With a maximum of 0 an added name is not kept at all.
    mru.SetMaxItems(0);
    mru.AddFile(QStringLiteral("7"));
    EXPECT_TRUE(mru.IsEmpty());
}

TEST(DvMru, RemovingTheLastEntryShowsEmpty) {
    ReopenMenu menu;
    TDvMru& mru = menu.mru;
    mru.AddFile(QStringLiteral("/data/Rooms.tvd"));
    mru.AddFile(QStringLiteral("/data/Cars.tvd"));
    // The match trims and ignores case, so " /DATA/rooms.TVD" removes "/data/Rooms.tvd".
    mru.RemoveFile(QStringLiteral(" /DATA/rooms.TVD"));
    EXPECT_EQ(mru.Captions(), QStringList{QStringLiteral("&1 /data/Cars.tvd")});
    // A name that is not in the list changes nothing.
    mru.RemoveFile(QStringLiteral("/data/Other.tvd"));
    mru.RemoveFile(QStringLiteral("/data/Cars.tvd"));
    EXPECT_EQ(mru.Captions(), QStringList{QStringLiteral("(Empty)")});
}

TEST(DvMru, LoadingTakesPrefixedNonEmptyValuesInTheirOrderUpToTheMaximum) {
    {
        TRegistry reg;
        // The values go under a different key path, yet after CreateVersionHistory the load finds
        // them through "History".
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Dulvex\\Ranvel\\6.0\\History"), true));
        // Seven prefixed values; only the first five, in stored order, fit the maximum.
        for (int i = 0; i < 7; ++i) reg.WriteString(QStringLiteral("DB_%1").arg(i), QStringLiteral("f%1").arg(i));
        // This name matches the prefix without regard to case but its value is empty, so it is
        // skipped.
        reg.WriteString(QStringLiteral("db_empty"), QString());
        reg.WriteString(QStringLiteral("Other"), QStringLiteral("not a file"));
    }
    CreateVersionHistory();
    ReopenMenu menu;
    TDvMru& mru = menu.mru;
    // Loading replaces the list, so "replaced" does not survive.
    mru.AddFile(QStringLiteral("replaced"));
    mru.LoadFromRegistry(QStringLiteral("History"), QStringLiteral("DB_"));
    EXPECT_EQ(mru.Captions(), (QStringList{"&1 f0", "&2 f1", "&3 f2", "&4 f3", "&5 f4"}));
}

TEST(DvMru, SavingReplacesThePrefixedValuesAndAnEmptyListWritesNone) {
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kHistory, true));
        for (int i = 0; i < 4; ++i) reg.WriteString(QStringLiteral("DB_%1").arg(i), QStringLiteral("old"));
        reg.WriteString(QStringLiteral("Keep"), QStringLiteral("k"));
    }
    CreateVersionHistory();
    ReopenMenu menu;
    TDvMru& mru = menu.mru;
    mru.AddFile(QStringLiteral("new"));
    // The lowercase prefix still removes all four "DB_" values, so the prefix match ignores case;
    // the new value is written as "db_0", and "Keep" stays.
    mru.SaveToRegistry(QStringLiteral("History"), QStringLiteral("db_"));
    EXPECT_EQ(ValuesOf(kHistory), (QStringList{QStringLiteral("Keep=k"), QStringLiteral("db_0=new")}));
    mru.Clear();
    // An empty list removes the prefixed values and writes none in their place.
    mru.SaveToRegistry(QStringLiteral("History"), QStringLiteral("DB_"));
    EXPECT_EQ(ValuesOf(kHistory), QStringList{QStringLiteral("Keep=k")});
}

TEST(DvMru, ClickingAnEntryReportsItsItemAndNothingHappensWithoutAMenu) {
    ReopenMenu menu;
    QObject* clicked = nullptr;
    menu.mru.OnClick = [&](QObject* sender) { clicked = sender; };
    // The placeholder is disabled, so clicking it never reaches OnClick.
    menu.reopen.Items(0)->Click();  // the disabled placeholder
    EXPECT_EQ(clicked, nullptr);
    menu.mru.AddFile(QStringLiteral("/data/Rooms.tvd"));
    menu.mru.AddFile(QStringLiteral("/data/Cars.tvd"));
    // Item 1 is the second entry, "/data/Rooms.tvd"; OnClick receives that menu item as its
    // sender.
    menu.reopen.Items(1)->Click();
    EXPECT_EQ(clicked, menu.reopen.Items(1));

    TDvMru detached(nullptr);
    detached.AddFile(QStringLiteral("/data/Rooms.tvd"));
    // Without a menu item the list keeps nothing it is given.
    EXPECT_EQ(detached.Count(), 0);
    CreateVersionHistory();
    detached.SaveToRegistry(QStringLiteral("History"), QStringLiteral("DB_"));
    // Saving an empty, detached list does not even create the "History" key.
    EXPECT_EQ(ValuesOf(kHistory), QStringList{QStringLiteral("<no key>")});
}
