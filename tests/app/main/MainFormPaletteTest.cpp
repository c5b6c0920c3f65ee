// The main window under a light and a dark desktop palette, changed while it shows: the texts of every booking
// view, of the calendar, the column headers, the menu and the status bar stand out from their grounds. With
// TAVORIN_UI_SHOTS=<folder>, the four grid views under the dark palette as one picture there.
#include "app/main/BookingViewsFixture.h"
#include "controls/edit/MonthCalendar.h"
#include "grids/BookingGrid.h"
#include "grids/MonthGrid.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Menus.h"
#include "support/DarkPalette.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <optional>

namespace {

using testing_env::kViewsDay;

// Text on its ground; grey day numbers of the months before and after are read against a lower floor, as
// inactive text is.
constexpr double kText = 4.5;
constexpr double kInactiveText = 3.0;

class MainFormPalette : public testing_env::BookingViewsTest {
protected:
    std::unique_ptr<TMainForm> form;

    // The fixture with Room B booked all day on the day after the views' day.
    void SetUp() override {
        const QString path = Fixture();
        ChangeFile(path, [](TADOConnection& other) {
            booking_db::BookingWriter(other).Add({14, 1, kViewsDay + 1, kViewsDay + 2});
        });
        form = Open(QStringLiteral("day"), {}, path);
        form->resize(1000, 860);
        // Four days in the multi-day view, for strips wide enough to hold their texts.
        form->Preferences.MultiDayDaysAfter = 3;
        form->ApplyGridPreferences();
        Select(*form, form->GroupsNode, QStringLiteral("Floor 1"));
        QApplication::processEvents();
    }

    void Show(TTabSheet* view) {
        form->DataPageControl->SetActivePage(view);
        QApplication::processEvents();
    }

    // The column and row of the booking grid's cell whose first client is the one named.
    static std::pair<int, int> CellOf(const TBookingGrid& grid, const QString& client) {
        for (int col = 1; col < grid.ColCount(); ++col)
            for (int row = 1; row < grid.RowCount(); ++row)
                if (const TBookingCell* cell = grid.GetCell(col, row);
                    cell && cell->Clients.Count() > 0 && cell->Clients[0] == client)
                    return {col, row};
        ADD_FAILURE() << "no cell of " << client.toStdString();
        return {1, 1};
    }

    // The line rectangle of the month grid's booking of that client on that date.
    TRect MonthLine(TDateTime date, const QString& client) const {
        const int p = static_cast<int>(date - form->MonthGrid->Info.FirstShownDate);
        const int col = p % 7;
        const int row = p / 7 + 1;
        const TMonthGridCellInfo* info = form->MonthGrid->GetCellInfo(col, row);
        for (int line = 1; info && line < info->LineCount(); ++line)
            if (const TMonthDateBookingCellRow* booking = info->GetLine(line); booking && booking->Client == client)
                return form->MonthGrid->LineRect(col, row, line);
        ADD_FAILURE() << "no line of " << client.toStdString();
        return {};
    }

    static double Contrast(QWidget& shown, const TRect& part) {
        return testing_env::TextContrast(shown.grab().toImage(), ui::ToQRect(part));
    }

    // Every text of the four grid views, the calendar, the headers, the menu and the status bar.
    void ExpectEveryTextStandsOut() {
        const QString clientA = QStringLiteral("client 10");    // Room A, 9:00 to 10:30 on the views' day
        const QString afternoon = QStringLiteral("client 11");  // Room A, 14:00 to 15:00 the next day
        const QString clientB = QStringLiteral("client 12");    // Room B, 8:00 to 9:00 on the views' day
        const QString allDay = QStringLiteral("client 14");     // Room B, all the next day
        const QRect days = form->Calendar->contentsRect();
        for (const int day : {10, 24}) {
            const QRect cell = ui::ToQRect(form->Calendar->Layout().DayRect(EncodeDate(2026, 3, day)));
            EXPECT_GE(testing_env::TextContrast(form->Calendar->grab().toImage(),
                                                cell.translated(days.topLeft()).adjusted(1, 1, -1, -1)),
                      kText)
                << "calendar " << day;
        }
        QMenuBar* menu = form->MainMenu->Bar();
        EXPECT_GE(testing_env::TextContrast(menu->grab().toImage(), menu->actionGeometry(menu->actions().first())),
                  kText)
            << "menu bar";
        TStatusBar& status = *form->StatusBar;
        EXPECT_GE(Contrast(status, {3, 3, 140, status.height() - 3}), kText) << "status bar";

        Show(form->DayViewTabSheet);
        TBookingGrid& day = *form->DayGrid;
        EXPECT_GE(Contrast(*day.viewport(), Inset(day.CellRect(1, 0), 2)), kText) << "day header";
        const auto [dayCol, dayRow] = CellOf(day, clientA);
        EXPECT_GE(Contrast(*day.viewport(), Inset(day.CellRect(dayCol, dayRow), 1)), kText) << "day booking";

        Show(form->WeekViewTabSheet);
        TBookingGrid& week = *form->WeekGrid;
        EXPECT_GE(Contrast(*week.viewport(), Inset(week.CellRect(1, 0), 2)), kText) << "week header";
        const auto [weekCol, weekRow] = CellOf(week, clientA);
        EXPECT_GE(Contrast(*week.viewport(), Inset(week.CellRect(weekCol, weekRow), 1)), kText) << "week booking";

        // A strip's text crosses the window's ground where nothing is booked and the booking's colour where it
        // runs: the afternoon booking's name begins on the ground, Room B's name and description run on over its
        // morning booking, the all-day booking's lie on its colour. (The current cell, on the views' day, shows in
        // the selection's colours.)
        Show(form->MultiDayViewTabSheet);
        TBookingGrid& multiDay = *form->MultiDayGrid;
        const int f = multiDay.Font().Size();
        EXPECT_GE(Contrast(*multiDay.viewport(), Inset(multiDay.CellRect(1, 0), 2)), kText) << "multi-day header";
        const auto [groundCol, groundRow] = CellOf(multiDay, afternoon);
        const TRect ground = multiDay.CellRect(groundCol, groundRow);
        EXPECT_GE(Contrast(*multiDay.viewport(), {ground.Left + f, ground.Top + 1,
                                                  ground.Left + ground.Width() * 14 / 24 - 2, ground.Bottom}),
                  kText)
            << "multi-day text on the ground";
        const auto [morningCol, morningRow] = CellOf(multiDay, clientB);
        const TRect morning = multiDay.CellRect(morningCol, morningRow);
        EXPECT_GE(Contrast(*multiDay.viewport(), {morning.Left + morning.Width() * 8 / 24 + 1, morning.Top + 1,
                                                  morning.Left + morning.Width() * 9 / 24 - 1, morning.Bottom - 1}),
                  kText)
            << "multi-day text crossing a booking";
        const auto [barCol, barRow] = CellOf(multiDay, allDay);
        const TRect bar = multiDay.CellRect(barCol, barRow);
        EXPECT_GE(Contrast(*multiDay.viewport(), {bar.Left + f, bar.Top + 1, bar.Right - 2, bar.Bottom - 1}), kText)
            << "multi-day text on a booking";

        Show(form->MonthViewTabSheet);
        TTavorinMonthGrid& month = *form->MonthGrid;
        const int lastRow = month.RowCount() - 1;
        ASSERT_TRUE(month.IsOtherMonthCell(6, lastRow));  // 4 April
        EXPECT_GE(Contrast(*month.viewport(), Inset(month.CellRect(1, 0), 2)), kText) << "month header";
        EXPECT_GE(Contrast(*month.viewport(), month.LineRect(6, lastRow, 0)), kInactiveText) << "month's other days";
        const int tenth = static_cast<int>(EncodeDate(2026, 3, 10) - month.Info.FirstShownDate);
        EXPECT_GE(Contrast(*month.viewport(), month.LineRect(tenth % 7, tenth / 7 + 1, 0)), kText) << "month day";
        EXPECT_GE(Contrast(*month.viewport(), MonthLine(kViewsDay, clientA)), kText) << "month text line";
        EXPECT_GE(Contrast(*month.viewport(), Inset(MonthLine(kViewsDay + 1, allDay), 2)), kText) << "month bar";
    }

    static TRect Inset(const TRect& r, int by) { return {r.Left + by, r.Top + by, r.Right - by, r.Bottom - by}; }

    // The four grid views side by side, at half size.
    void SavePicture(const QString& folder) {
        const QSize half = form->size() / 2;
        QImage picture(half.width() * 2, half.height() * 2, QImage::Format_RGB32);
        QPainter painter(&picture);
        int at = 0;
        for (TTabSheet* view :
             {form->DayViewTabSheet, form->MultiDayViewTabSheet, form->WeekViewTabSheet, form->MonthViewTabSheet}) {
            Show(view);
            const QImage shown = form->grab().toImage().scaled(half, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            painter.drawImage(QPoint(at % 2 * half.width(), at / 2 * half.height()), shown);
            ++at;
        }
        painter.end();
        EXPECT_TRUE(picture.save(QDir(folder).filePath(QStringLiteral("dark-palette-views.png"))));
    }
};

TEST_F(MainFormPalette, EveryTextOfTheViewsStandsOutFromItsGroundUnderALightAndADarkPaletteChangedWhileShown) {
    for (const bool dark : {false, true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        std::optional<testing_env::ScopedPalette> palette;
        if (dark) palette.emplace(testing_env::DarkPalette());
        ExpectEveryTextStandsOut();
        if (const QString shots = qEnvironmentVariable("TAVORIN_UI_SHOTS"); dark && !shots.isEmpty())
            SavePicture(shots);
    }
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
}

}  // namespace
