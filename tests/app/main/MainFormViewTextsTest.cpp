// The main window's grid views as a user first sees them: every text, tab caption and grid heading whole.
#include "app/main/BookingViewsFixture.h"
#include "grids/MonthGrid.h"
#include "support/TextFit.h"

#include <gtest/gtest.h>

namespace {

class MainFormViewTexts : public testing_env::BookingViewsTest {};

TEST_F(MainFormViewTexts, EachGridViewShowsItsTabsAndHeadingsWholeAtEachFont) {
    const QString path = Fixture();
    testing_env::AtEachTestFont([&] {
        for (const QString view : {"day", "multiday", "week", "month"}) {
            SCOPED_TRACE(view.toStdString());
            auto form = Open(view, {}, path);
            Select(*form, form->GroupsNode, QStringLiteral("Floor 1"));
            testing_env::ExpectTextsWhole(*form);
            if (view == QLatin1String("month")) {
                // The long day names (German ones are longer) stand whole in their columns.
                TTavorinMonthGrid& grid = *form->MonthGrid;
                for (int col = 0; col < grid.ColCount(); ++col) {
                    const QString name = grid.GetCellText(col, 0);
                    EXPECT_LE(grid.Canvas().TextWidth(name), grid.ColWidths(col)) << name.toStdString();
                }
            }
            // Made as small as it goes, the window still shows its view tabs side by side.
            form->resize(form->minimumSize());
            testing_env::ExpectTextsWhole(*form);
        }
    });
}

}  // namespace
