// Which date format the main window's screens show under the user's locale: Go to Date and the day view's label,
// which name no format of their own, the user's short and long date formats; the month view's label its own
// "mmmm yyyy", in the user's month names.
#include "app/main/BookingViewsFixture.h"
#include "booking/FindSearchDateForm.h"
#include "controls/edit/DateTimePicker.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Label.h"
#include "support/ScopedLocale.h"

#include <gtest/gtest.h>
#include <QApplication>

namespace {

using testing_env::kViewsDay;

class UserDateFormats : public testing_env::BookingViewsTest {
protected:
    // Tuesday 3 March 2026, the views' day, is today.
    rtl::ScopedService<rtl::Clock, rtl::FakeClock> clock{rtl::ClockSlot(),
                                                         std::make_shared<rtl::FakeClock>(kViewsDay + 0.5)};
};

TEST_F(UserDateFormats, GoToDateAndTheDayViewShowTheUsersFormatsAndTheMonthViewItsOwn) {
    const struct {
        const char* locale;
        const char* shortDate;  // Go to Date
        const char* longDate;   // the day view's date label
        const char* monthView;  // the month view's label, "mmmm yyyy" in the user's month names
    } cases[] = {
        {"en_US", "3/3/2026", "Tuesday, March 3, 2026", "March 2026"},
        {"en_GB", "03/03/2026", "Tuesday, 3 March 2026", "March 2026"},
        {"de_DE", "03.03.2026", "Dienstag, 3. März 2026", "März 2026"},
        // Without a locale of the user's (a plain X session): "3 Mar 2026".
        {"C", "3 Mar 2026", "Tuesday, 3 March 2026", "March 2026"},
    };
    auto form = Open(QStringLiteral("day"));
    const auto show = [&form](TTabSheet* view) {
        form->DataPageControl->SetActivePage(view);
        form->RefreshView();
        QApplication::processEvents();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        const testing_env::ScopedLocale locale(c.locale);
        TSearchDateForm goToDate;
        EXPECT_EQ(goToDate.DatePicker->text(), QString::fromUtf8(c.shortDate));
        show(form->DayViewTabSheet);
        EXPECT_EQ(form->DateLabel->Caption(), QString::fromUtf8(c.longDate));
        show(form->MonthViewTabSheet);
        EXPECT_EQ(form->DateLabel->Caption(), QString::fromUtf8(c.monthView));
    }
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
}

}  // namespace
