// Report components on bands: band kind and group, the limits the band sets, taking the container's size,
// z-order, the reset group and leaving the band when freed.
#include "EngineTestClasses.h"
#include "ReportObjects.h"
#include "reportengine/core/LoadingScope.h"
#include "reportengine/core/ppMemo.h"

#include <gtest/gtest.h>

using reportengine::EnginePtr;

namespace {

// Every object is owned by the form. The fixture's helpers attach bands and groups to the one
// report so that components can find their report through their band.
struct ComponentFixture : ::testing::Test {
    EnginePtr<TestContainer> form{new TestContainer(nullptr)};
    TestReport* report = new TestReport(form.get());

    // The optional group is passed to the band's constructor, which is how group header and footer
    // bands know their group.
    TestBand* NewBand(TppBandType type = TppBandType::Detail, TppGroup* group = nullptr) {
        auto* band = new TestBand(form.get(), type, group);
        band->SetReport(report);
        return band;
    }
    TppGroup* NewGroup() {
        auto* group = new TppGroup(form.get());
        group->SetReport(report);
        // Each group gets a header and a footer band of the matching kinds, both tied back to the
        // group.
        group->SetHeaderBand(new TestBand(form.get(), TppBandType::GroupHeader, group));
        group->SetFooterBand(new TestBand(form.get(), TppBandType::GroupFooter, group));
        return group;
    }
    // Without a band, the component is left unplaced, which several tests use to check default
    // answers.
    TppComponent* NewComponent(TppBand* band = nullptr) {
        auto* component = new TppComponent(form.get());
        if (band) component->SetBand(band);
        return component;
    }
};

// An unplaced component answers Detail and group -1. The footer of the second group created
// answers group 1, so numbers here follow creation order from 0. Moving to a summary band also
// takes the component off the footer's object list.
TEST_F(ComponentFixture, BandKindAndGroupFollowTheBand) {
    TppComponent* component = NewComponent();
    EXPECT_EQ(component->BandType(), TppBandType::Detail);
    EXPECT_EQ(component->GroupNo(), -1);

    NewGroup();
    TppGroup* second = NewGroup();
    component->SetBand(second->FooterBand());
    EXPECT_EQ(component->BandType(), TppBandType::GroupFooter);
    EXPECT_EQ(component->GroupNo(), 1);
    EXPECT_EQ(second->FooterBand()->IndexOfObject(component), 0);

    component->SetBand(NewBand(TppBandType::Summary));
    EXPECT_EQ(component->BandType(), TppBandType::Summary);
    EXPECT_EQ(component->GroupNo(), -1);
    EXPECT_EQ(second->FooterBand()->GetObjectCount(), 0);
}

// Left is clamped to the range 0 to the printable width. Printable width plus 5000 becomes the
// printable width, and -10 becomes 0. Once ParentWidth is on, any left set afterwards stays 0:
// 3000 reads back as 0.
TEST_F(ComponentFixture, LeftIsKeptWithinTheBandWidth) {
    TppComponent* component = NewComponent(NewBand());
    const qint32 printableWidth = report->pageDef.GetPrintableWidth();
    component->SetmmLeft(printableWidth + 5000);
    EXPECT_EQ(component->mmLeft(), printableWidth);
    component->SetmmLeft(-10);
    EXPECT_EQ(component->mmLeft(), 0);

    component->SetmmLeft(1000);
    component->SetParentWidth(true);
    component->SetmmLeft(3000);
    EXPECT_EQ(component->mmLeft(), 0);
}

// Bounds of 1000, 2000, 3000 and 4000 are discarded once both parent flags are on. The shape takes
// left 0, top 0, the printable width and the band's height of 12700.
TEST_F(ComponentFixture, ParentWidthAndHeightTakeTheBandsRectangle) {
    TestBand* band = NewBand();
    band->SetmmHeight(12700);
    TppComponent* shape = NewComponent(band);
    shape->SetBounds(1000, 2000, 3000, 4000);
    shape->SetParentWidth(true);
    shape->SetParentHeight(true);
    EXPECT_EQ(shape->mmLeft(), 0);
    EXPECT_EQ(shape->mmTop(), 0);
    EXPECT_EQ(shape->mmWidth(), report->pageDef.GetPrintableWidth());
    EXPECT_EQ(shape->mmHeight(), 12700);

    // The band's new height reaches it.
    band->SetmmHeight(20000);
    EXPECT_EQ(shape->mmHeight(), 20000);

    // In a multi-column report a column band is one column wide.
    report->columns = 2;
    report->columnWidth = 90000;
    band->WidthChanged();
    EXPECT_EQ(shape->mmWidth(), 90000);
}

// The region at 10000, 5000, sized 40000 by 20000, gives the container rect {10000, 5000, 50000,
// 25000}. Rect therefore holds right and bottom, not width and height. Joining the region also
// sets the shape's band to the region's band.
TEST_F(ComponentFixture, InARegionTheRegionIsTheContainer) {
    TestBand* band = NewBand();
    band->SetmmHeight(50000);
    auto* region = new TestRegion(form.get());
    region->SetBand(band);
    region->SetBounds(10000, 5000, 40000, 20000);
    TppComponent* shape = NewComponent();
    shape->SetRegion(region);
    EXPECT_EQ(shape->Band(), band);
    EXPECT_EQ(shape->GetZOrder(), 0);
    shape->SetParentWidth(true);
    shape->SetParentHeight(true);
    EXPECT_EQ(shape->GetContainerRect(), (reportengine::Rect{10000, 5000, 50000, 25000}));
    EXPECT_EQ(shape->mmLeft(), 10000);
    EXPECT_EQ(shape->mmWidth(), 40000);
    EXPECT_EQ(shape->mmHeight(), 20000);

    // A member reaching past the region prints clipped to it.
    TppComponent* label = NewComponent();
    label->SetRegion(region);
    // The label starts at 40000, 20000 and is 20000 by 10000. It reaches past the region's right
    // edge of 50000 and bottom edge of 25000. Its print rect starts at its own top-left and stops
    // at those edges, worked in pixels: 10000 of its 20000 width and 5000 of its 10000 height in
    // these units.
    label->SetBounds(40000, 20000, 20000, 10000);
    const reportengine::Rect regionPixels = region->GetPixelBounds();
    const reportengine::Rect labelPixels = label->GetPixelBounds();
    EXPECT_EQ(label->GetPrintRect(),
              (reportengine::Rect{0, 0, regionPixels.Right - labelPixels.Left, regionPixels.Bottom - labelPixels.Top}));

    // Only a region can hold components; a freed one lets them go.
    TppComponent* plain = NewComponent(band);
    // Setting a plain component as the region is ignored, and the label keeps its region.
    label->SetRegion(plain);
    EXPECT_EQ(label->Region(), region);
    // Once the region is freed, the label has no region and its print rect is its whole pixel size
    // again.
    region->Free();
    EXPECT_EQ(label->Region(), nullptr);
    EXPECT_EQ(label->GetPrintRect(), (reportengine::Rect{0, 0, label->spWidth(), label->spHeight()}));
}

// Reading happens inside a LoadingScope. A component read with a region as parent takes that
// region and the region's band, and the band's Summary kind wins over the Title it read. One read
// with the form as parent gets no band and keeps the Footer kind and group 2 it read.
TEST_F(ComponentFixture, ReadInsideARegionRestoresRegionAndBand) {
    TestBand* band = NewBand(TppBandType::Summary);
    auto* region = new TestRegion(form.get());
    region->SetBand(band);
    TppComponent* inRegion = nullptr;
    TppComponent* loose = nullptr;
    {
        reportengine::LoadingScope scope;
        inRegion = NewComponent();
        inRegion->ReadState(region);
        inRegion->ReadBandType(int(TppBandType::Title));
        loose = NewComponent();
        loose->ReadState(form.get());
        loose->ReadBandType(int(TppBandType::Footer));
        loose->ReadGroupNo(2);
    }
    EXPECT_EQ(inRegion->Region(), region);
    EXPECT_EQ(inRegion->Band(), band);
    EXPECT_EQ(inRegion->BandType(), TppBandType::Summary);
    EXPECT_EQ(loose->Band(), nullptr);
    EXPECT_EQ(loose->BandType(), TppBandType::Footer);
    EXPECT_EQ(loose->GroupNo(), 2);
}

// The component has no unit of its own here. It reads its band's, which starts as the report's
// millimetres and follows the band's change to screen pixels.
TEST_F(ComponentFixture, ComponentsTakeTheUnitOfTheirBand) {
    report->units = utMillimeters;
    TestBand* band = NewBand();
    TppComponent* component = NewComponent(band);
    EXPECT_EQ(component->Units(), utMillimeters);
    band->SetUnits(utScreenPixels);
    EXPECT_EQ(component->Units(), utScreenPixels);
}

// Z-order is the position in the band's object list. After BringToFront the first component is at
// 2 and the second has moved down to 0. SendToBack puts the third at 0. A component with no band
// answers -1.
TEST_F(ComponentFixture, ZOrderIsTheBandsList) {
    TestBand* band = NewBand();
    TppComponent* first = NewComponent(band);
    TppComponent* second = NewComponent(band);
    TppComponent* third = NewComponent(band);
    EXPECT_EQ(first->GetNextSibling(), second);
    EXPECT_EQ(third->GetNextSibling(), nullptr);

    first->BringToFront();
    EXPECT_EQ(first->GetZOrder(), 2);
    EXPECT_EQ(second->GetZOrder(), 0);
    third->SendToBack();
    EXPECT_EQ(third->GetZOrder(), 0);
    EXPECT_EQ(NewComponent()->GetZOrder(), -1);
}

// Placing a component on a band gives it a user name and raises the report's resets counter.
// Freeing the band takes both of its components with it, leaving the report as the form's only
// component.
TEST_F(ComponentFixture, AddingNamesAndResetsRemovingLeavesTheLists) {
    TestBand* band = NewBand();
    const int resets = report->resets;
    TppComponent* component = NewComponent(band);
    EXPECT_FALSE(component->GetUserName().isEmpty());
    EXPECT_GT(report->resets, resets);

    component->Free();
    EXPECT_EQ(band->GetObjectCount(), 0);

    NewComponent(band);
    NewComponent(band);
    band->Free();
    EXPECT_EQ(form->ComponentCount(), 1);  // the report alone
}

// Setting a reset group turns on the after-break bit in the component's event mask. A group break
// then reaches its OnEventNotify exactly once. Freeing the group clears the component's
// ResetGroup.
TEST_F(ComponentFixture, ResetGroupBreaksReachTheComponentUntilTheGroupGoes) {
    TppGroup* group = NewGroup();
    auto* component = new TestLabel(form.get());
    TppComponent* reset = NewComponent(NewBand());
    reset->SetResetGroup(group);
    EXPECT_TRUE(reset->EventMask().test(reportengine::kEventGroupAfterBreak));
    int heard = 0;
    reset->OnEventNotify = [&](TppCommunicator*, TppCommunicator*, int id, TraParamList*) {
        heard += id == reportengine::kEventGroupAfterBreak;
    };
    group->DoAfterGroupBreak();
    EXPECT_EQ(heard, 1);
    group->Free();
    EXPECT_EQ(reset->ResetGroup(), nullptr);
    component->Free();
}

}  // namespace

// The print queue hands its components out by z-order, however they were queued; one queued again at its z-order
// replaces the first, and emptied it starts afresh.
TEST_F(ComponentFixture, ThePrintQueueKeepsZOrder) {
    TppComponent* a = NewComponent();
    TppComponent* b = NewComponent();
    TppComponent* c = NewComponent();
    // Collects the (z-order, component) pairs in the order the queue iterates them, so the
    // expectations below see that order.
    const auto queued = [](const TppPrintQueue& queue) {
        std::vector<std::pair<int, TppComponent*>> entries;
        for (const auto& [zOrder, component] : queue) entries.emplace_back(zOrder, component);
        return entries;
    };
    TppPrintQueue queue;
    EXPECT_TRUE(queue.empty());
    queue.Put(5, a);
    queue.Put(1, b);
    queue.Put(9, c);
    queue.Put(3, c);
    // Puts at 5, 1, 9 and 3 come back as 1, 3, 5, 9. The component c appears twice because its two
    // z-orders are different keys.
    EXPECT_EQ(queued(queue), (std::vector<std::pair<int, TppComponent*>>{{1, b}, {3, c}, {5, a}, {9, c}}));
    // Putting b at the existing z-order 5 replaces a there, and putting a at 9 replaces c. The
    // count stays four.
    queue.Put(5, b);
    queue.Put(9, a);
    EXPECT_EQ(queued(queue), (std::vector<std::pair<int, TppComponent*>>{{1, b}, {3, c}, {5, b}, {9, a}}));
    queue.clear();
    EXPECT_TRUE(queue.empty());
    queue.Put(2, a);
    EXPECT_EQ(queued(queue), (std::vector<std::pair<int, TppComponent*>>{{2, a}}));
}

// A stretchable answers itself; a plain component is none.
TEST_F(ComponentFixture, OnlyStretchablesAnswerAsStretchables) {
    // The memo answers itself, cast to TppStretchable. A plain component answers nullptr.
    auto* memo = new TppMemo(form.get());
    EXPECT_EQ(memo->AsStretchable(), static_cast<TppStretchable*>(memo));
    EXPECT_EQ(NewComponent()->AsStretchable(), nullptr);
}
