// Report object menus: order by group and name, captions, and Boolean items bound to properties by name.
#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppTypesTexts.h"
#include "reportengine/design/ppDsgnCtPopupMenu.h"

#include <gtest/gtest.h>

using reportengine::EnginePtr;

namespace {

// Collects the names of the direct children of parent in index order, so comparing the lists
// checks the order the menu keeps its items in.
QStringList Names(const TMenuItem* parent) {
    QStringList names;
    for (int i = 0; i < parent->Count(); ++i) names.append(parent->Items(i)->Name());
    return names;
}

}  // namespace

// AddItem places each item by its group first and its name second, and refuses a name already in
// the menu.
TEST(PopupMenuTest, ItemsStandByGroupThenNameAndNamesAreUnique) {
    TppBandPopupMenu menu(nullptr);
    ASSERT_TRUE(menu.AddItem(nullptr, 30, "Visible", 0));
    ASSERT_TRUE(menu.AddItem(nullptr, 10, "StaticHeight", 0));
    ASSERT_TRUE(menu.AddItem(nullptr, 10, "DynamicHeight", 0));
    EXPECT_EQ(Names(menu.Items()), (QStringList{"DynamicHeight", "StaticHeight", "Visible"}));

    // Groups compare as numbers: 100 after 30, 5 before 10.
    menu.AddItem(nullptr, 100, "Last", 0);
    menu.AddItem(nullptr, 5, "First", 0);
    EXPECT_EQ(Names(menu.Items()), (QStringList{"First", "DynamicHeight", "StaticHeight", "Visible", "Last"}));

    // Names are unique across groups: "Visible" in group 1 is refused with null and the count
    // stays at five.
    EXPECT_EQ(menu.AddItem(nullptr, 1, "Visible", 0), nullptr);
    EXPECT_EQ(menu.Items()->Count(), 5);
    // In the order First, DynamicHeight, StaticHeight, Visible, Last, index 2 is StaticHeight, so
    // ItemByName hands back the very item the menu holds.
    EXPECT_EQ(menu.ItemByName("StaticHeight"), menu.Items()->Items(2));
    EXPECT_EQ(menu.ItemByName("Missing"), nullptr);
}

// A caption given by the caller wins, an empty one is filled from EngineText(textId), text id 0
// leaves it empty and "-" makes a separator line; in every case the text id is kept as the item's
// Tag.
TEST(PopupMenuTest, CaptionsComeFromTheCallerOrTheEngineTexts) {
    TppPopupMenu menu(nullptr);
    const struct {
        const char* name;
        int textId;
        QString caption;
        QString shown;
    } cases[] = {
        {"Given", 2, "Own words", "Own words"},
        {"FromText", 2, "", EngineText(2)},
        {"Empty", 0, "", ""},
        {"Line", 0, "-", "-"},
    };
    for (const auto& c : cases) {
        TMenuItem* item = menu.AddItem(nullptr, 10, c.name, c.textId, c.caption);
        ASSERT_TRUE(item) << c.name;
        EXPECT_EQ(item->Caption(), c.shown) << c.name;
        EXPECT_EQ(item->Tag(), c.textId) << c.name;
    }
    // Without this, the "FromText" row could pass by EngineText(2) being empty rather than by the
    // lookup.
    EXPECT_FALSE(EngineText(2).isEmpty());
    EXPECT_TRUE(menu.ItemByName("Line")->IsLine());
}

// After BindObject, items whose names match Boolean properties of the band show the property's
// value as their check and flip it on a click.
TEST(PopupMenuTest, BooleanItemsToggleTheirPropertyOnEachClick) {
    EnginePtr<TppDetailBand> band(new TppDetailBand(nullptr));
    TppBandPopupMenu menu(nullptr);
    TMenuItem* visible = menu.AddItem(nullptr, 30, "Visible", 0, "Visible");
    TMenuItem* save = menu.AddItem(nullptr, 20, "Save", 0, "Save");
    TMenuItem* height = menu.AddItem(nullptr, 10, "Height", 0, "Height");
    bool heightClicked = false;
    height->OnClick = [&](QObject*) { heightClicked = true; };
    menu.BindObject(band.get());

    // A new detail band starts visible and not saved, and the checks take these values when bound.
    EXPECT_TRUE(visible->Checked());
    EXPECT_FALSE(save->Checked());
    // Starting from true, three clicks give false, true, false: each click inverts the property
    // and the check mark follows it.
    for (const bool expected : {false, true, false}) {
        visible->Click();
        EXPECT_EQ(band->Visible(), expected);
        EXPECT_EQ(visible->Checked(), expected);
    }
    save->Click();
    EXPECT_TRUE(band->Save());
    EXPECT_TRUE(save->Checked());

    // A property that is no Boolean keeps the item's own handler.
    height->Click();
    EXPECT_TRUE(heightClicked);

    // Bound to another object, the items act on that one.
    EnginePtr<TppDetailBand> other(new TppDetailBand(nullptr));
    // Rebinding moves the items to other, which starts visible and becomes hidden; band keeps the
    // false left by the loop above.
    menu.BindObject(other.get());
    visible->Click();
    EXPECT_FALSE(other->Visible());
    EXPECT_FALSE(band->Visible());
}
