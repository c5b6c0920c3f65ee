// The main window for a keyboard user: Tab and Shift+Tab go round its controls in the order the window is read, in
// every booking view, and Enter on a free range of a grid books nothing.
#include "app/main/BookingViewsFixture.h"
#include "app/main/RecordingBookingWindow.h"
#include "app/main/TabWalk.h"
#include "grids/BookingGrid.h"
#include "grids/MonthGrid.h"
#include "platform/ui/Containers.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QTest>
#include <algorithm>

namespace {

using testing_env::RecordingBookingWindow;
using testing_env::TabWalk;

struct ViewCase {
    const char* view;
    // The tree's node: a resource, or a group (whose week view shows the resource choice).
    bool group;
    const char* node;
    const char* grid;
    // A range of free cells: in the first days of the view, which hold no booking of the node's resources.
    TGridRect freeRange;
};

void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.view; }

TGridRect Range(int left, int top, int right, int bottom) {
    TGridRect range;
    range.Left = left;
    range.Top = top;
    range.Right = right;
    range.Bottom = bottom;
    return range;
}

class MainFormKeyboardTest : public testing_env::BookingViewsTest, public ::testing::WithParamInterface<ViewCase> {
protected:
    RecordingBookingWindow* window = nullptr;

    std::unique_ptr<TMainForm> OpenActive(const ViewCase& c) {
        TMainWindowServices services;
        services.CreateBookingWindow = [this](TData& d) {
            auto made = std::make_unique<RecordingBookingWindow>(d);
            window = made.get();
            return made;
        };
        auto form = Open(QString::fromLatin1(c.view), std::move(services));
        Select(*form, c.group ? form->GroupsNode : form->ResourcesNode, QString::fromLatin1(c.node));
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        testing_env::Messages().Clear();
        return form;
    }
};

TEST_P(MainFormKeyboardTest, TabGoesRoundTheTreeTheCalendarTheTabsAndTheGridBothWays) {
    const ViewCase& c = GetParam();
    auto form = OpenActive(c);
    QStringList round{QStringLiteral("Calendar"), QStringLiteral("DataPageControl"), QString::fromLatin1(c.grid),
                      QStringLiteral("ResourceTreeView")};
    // The week view's choice of the group's resource sits above the tabs.
    if (c.group) round.insert(1, QStringLiteral("WeekViewResourceComboBox"));
    ASSERT_EQ(form->WeekViewResourceComboBox->isVisible(), c.group);

    form->ResourceTreeView->SetFocus();
    EXPECT_EQ(TabWalk(*form, static_cast<int>(round.size())), round);
    QStringList back = round;
    std::reverse(back.begin(), back.end() - 1);
    EXPECT_EQ(TabWalk(*form, static_cast<int>(back.size()), true), back);
}

TEST_P(MainFormKeyboardTest, EnterOnAFreeRangeBooksNothingWhereInsertBooksIt) {
    const ViewCase& c = GetParam();
    auto form = OpenActive(c);
    auto* grid = form->Find<TCustomGrid>(QString::fromLatin1(c.grid));
    grid->SetFocus();
    grid->SetSelection(c.freeRange);

    QTest::keyClick(form->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(window->shows, 0);
    EXPECT_TRUE(window->inserted.empty());
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
    EXPECT_TRUE(grid->Focused());
    EXPECT_EQ(grid->Selection(), c.freeRange);

    // The range is one the new-booking command books.
    QTest::keyClick(form->windowHandle(), Qt::Key_Insert);
    EXPECT_EQ(window->shows, 1);
    EXPECT_EQ(window->inserted.size(), 1u);
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
}

INSTANTIATE_TEST_SUITE_P(EveryBookingView, MainFormKeyboardTest,
                         ::testing::Values(ViewCase{"day", false, "Van", "DayGrid", Range(1, 1, 1, 3)},
                                           ViewCase{"multiday", false, "Van", "MultiDayGrid", Range(1, 1, 2, 1)},
                                           ViewCase{"week", true, "Floor 1", "WeekGrid", Range(1, 1, 1, 3)},
                                           ViewCase{"month", false, "Van", "MonthGrid", Range(1, 2, 2, 2)}),
                         [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.view); });

}  // namespace
