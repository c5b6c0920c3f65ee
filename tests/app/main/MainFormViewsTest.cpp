// The main window's booking views over a real database file with bookings: the chosen resources, each grid view's
// load, the calendar's date, switching tabs, the date label and the refresh timer.
#include "app/main/BookingViewsFixture.h"
#include "controls/edit/MonthCalendar.h"
#include "core/util/VersionHistory.h"
#include "data/bookings/ResourceBookings.h"
#include "data/module/DataModule.h"
#include "data/module/SQLDataModule.h"
#include "data/support/BookingDatabaseFixture.h"
#include "grids/MonthGrid.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/sql/Database.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lists.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Timer.h"
#include "platform/ui/UpDown.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QApplication>
#include <QDir>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QWindow>

namespace {

using testing_env::kViewsDay;

class MainFormViewsTest : public testing_env::BookingViewsTest {};

TEST_F(MainFormViewsTest, AResourceShowsItsBookingsOfTheCalendarsDayAndAGroupItsMembersColumns) {
    auto form = Open();
    Select(*form, form->ResourcesNode, QStringLiteral("Room A"));
    ASSERT_EQ(form->SelectedResources.GetCount(), 1);
    EXPECT_EQ(form->SelectedResources.GetItem(0)->ResourceId, 2);
    EXPECT_TRUE(form->DayGrid->isVisible());
    EXPECT_EQ(form->DayGrid->ColCount(), 2);
    EXPECT_EQ(ColumnIds(*form->DayGrid, 1), QList<int>{10});
    // The 9:00 booking starts on the third 30-minute row after 8:00.
    ASSERT_NE(form->DayGrid->GetCell(1, 3), nullptr);
    EXPECT_EQ(form->DayGrid->GetCell(1, 2), nullptr);
    EXPECT_EQ(form->DateLabel->Caption(), FormatDateTime(QStringLiteral("dddddd"), kViewsDay));

    Select(*form, form->GroupsNode, QStringLiteral("Floor 1"));
    EXPECT_EQ(form->SelectedGroupName, QStringLiteral("Floor 1"));
    ASSERT_EQ(form->DayGrid->ColCount(), 3);
    EXPECT_EQ(form->DayGrid->GetResource(1, 0)->ResourceName, QStringLiteral("Room A"));
    EXPECT_EQ(form->DayGrid->GetResource(2, 0)->ResourceName, QStringLiteral("Room B"));
    EXPECT_EQ(ColumnIds(*form->DayGrid, 1), QList<int>{10});
    EXPECT_EQ(ColumnIds(*form->DayGrid, 2), QList<int>{12});

    // A group without members is no selection at all.
    Select(*form, form->GroupsNode, QStringLiteral("Empty"));
    EXPECT_EQ(form->SelectedResources.GetCount(), 0);
    EXPECT_FALSE(form->DayGrid->isVisible());
    EXPECT_TRUE(form->Find<TLabel>(QStringLiteral("DayNoResourcesLabel"))->isVisible());
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
}

TEST_F(MainFormViewsTest, ChangingTheCalendarsDateOrTheTabReloadsTheActiveView) {
    auto form = Open();
    Select(*form, form->ResourcesNode, QStringLiteral("Room A"));
    const int loads = form->LoadCount;
    Word key = VK_RIGHT;
    form->Calendar->KeyDown(key, {});
    EXPECT_EQ(form->LoadCount, loads + 1);
    EXPECT_EQ(ColumnIds(*form->DayGrid, 1), QList<int>{11});

    // The week view shows the one resource's week, a column a day, and the week's year.
    form->DataPageControl->SetActivePage(form->WeekViewTabSheet);
    EXPECT_EQ(form->Preferences.BookingView, QStringLiteral("week"));
    ASSERT_TRUE(form->WeekGrid->isVisible());
    EXPECT_LE(form->WeekGrid->WeekInfo.FirstDate, kViewsDay);
    EXPECT_GE(form->WeekGrid->WeekInfo.LastDate, kViewsDay + 1);
    QList<int> weekIds;
    for (int col = 1; col < form->WeekGrid->ColCount(); ++col) weekIds << ColumnIds(*form->WeekGrid, col);
    EXPECT_EQ(weekIds, (QList<int>{10, 11}));
    EXPECT_EQ(form->DateLabel->Caption(), QStringLiteral("2026"));
    EXPECT_FALSE(form->WeekViewResourceComboBox->isVisible());

    // A group's week view offers its members and shows the chosen one.
    Select(*form, form->GroupsNode, QStringLiteral("Floor 1"));
    EXPECT_TRUE(form->WeekViewResourceComboBox->isVisible());
    EXPECT_EQ(form->WeekViewResourceComboBox->Items().Count(), 2);
    EXPECT_EQ(form->WeekViewResourceComboBox->ItemIndex(), 0);
    // As the user's choice: the list's own change event.
    form->WeekViewResourceComboBox->SetItemIndex(1);
    form->WeekViewResourceComboBox->OnChange(form->WeekViewResourceComboBox);
    weekIds.clear();
    for (int col = 1; col < form->WeekGrid->ColCount(); ++col) weekIds << ColumnIds(*form->WeekGrid, col);
    EXPECT_EQ(weekIds, QList<int>{12});

    // The multi-day view: resources down, the calendar's date and 13 after across.
    form->DataPageControl->SetActivePage(form->MultiDayViewTabSheet);
    ASSERT_TRUE(form->MultiDayGrid->isVisible());
    EXPECT_EQ(form->MultiDayGrid->RowCount(), 3);
    EXPECT_EQ(form->MultiDayGrid->ColCount(), 15);
    EXPECT_EQ(form->DateLabel->Caption(), QStringLiteral("2026"));

    // The month view: the calendar's month, the van's booking on the 20th.
    Select(*form, form->ResourcesNode, QStringLiteral("Van"));
    form->DataPageControl->SetActivePage(form->MonthViewTabSheet);
    ASSERT_TRUE(form->MonthGrid->isVisible());
    EXPECT_EQ(form->MonthGrid->Info.MonthStart, EncodeDate(2026, 3, 1));
    EXPECT_EQ(form->MonthGrid->GetSelectedDate(), kViewsDay + 1);
    EXPECT_EQ(form->DateLabel->Caption(), QStringLiteral("March 2026"));
    // The calendar moved into another month lays that month out.
    form->Calendar->SetDate(EncodeDate(2026, 4, 30));
    key = VK_RIGHT;
    form->Calendar->KeyDown(key, {});
    EXPECT_EQ(form->MonthGrid->Info.MonthStart, EncodeDate(2026, 5, 1));
    EXPECT_EQ(form->DateLabel->Caption(), QStringLiteral("May 2026"));
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
}

TEST_F(MainFormViewsTest, TheWeekViewsUpDownStepsThroughTheGroupsResourcesWithItsList) {
    auto form = Open(QStringLiteral("week"));
    Select(*form, form->GroupsNode, QStringLiteral("Floor 1"));
    TUpDown& upDown = *form->UpDownWeekViewResource;
    ASSERT_TRUE(upDown.isVisible());
    EXPECT_EQ(upDown.Max(), 1);
    EXPECT_EQ(form->WeekViewResourceComboBox->Left(), upDown.Left() + upDown.Width() + 4);
    const auto shown = [&] { return form->WeekGrid->Resource->ResourceName; };
    EXPECT_EQ(shown(), QStringLiteral("Room A"));
    upDown.Click(btNext);
    EXPECT_EQ(shown(), QStringLiteral("Room B"));
    EXPECT_EQ(form->WeekViewResourceComboBox->ItemIndex(), 1);
    // The last resource stays the last.
    upDown.Click(btNext);
    EXPECT_EQ(upDown.Position(), 1);
    EXPECT_EQ(form->Preferences.WeekViewResourceIndex, 1);
    form->WeekViewResourceComboBox->SetItemIndex(0);
    form->WeekViewResourceComboBox->OnChange(form->WeekViewResourceComboBox);
    EXPECT_EQ(upDown.Position(), 0);
    EXPECT_EQ(shown(), QStringLiteral("Room A"));
    // A single resource needs no choice.
    Select(*form, form->ResourcesNode, QStringLiteral("Van"));
    EXPECT_FALSE(upDown.isVisible());
}

TEST_F(MainFormViewsTest, TheDayViewTakesTheDateOfTheMultiDayColumnAndTheLabelSpansANewYear) {
    auto form = Open(QStringLiteral("multiday"));
    Select(*form, form->ResourcesNode, QStringLiteral("Room A"));
    form->Calendar->SetDate(EncodeDate(2026, 12, 25));
    form->RefreshView();
    EXPECT_EQ(form->DateLabel->Caption(), QStringLiteral("2026 - 2027"));
    form->Calendar->SetDate(kViewsDay);
    form->RefreshView();
    TGridRect fourth;
    fourth.Left = fourth.Right = 4;
    fourth.Top = fourth.Bottom = 1;
    form->MultiDayGrid->SetSelection(fourth);
    form->DataPageControl->SetActivePage(form->DayViewTabSheet);
    EXPECT_EQ(DateOf(form->Calendar->Date()), kViewsDay + 3);
}

TEST_F(MainFormViewsTest, RefreshShowsWhatAnotherUserBooked) {
    auto form = Open();
    Select(*form, form->ResourcesNode, QStringLiteral("Room A"));
    AddAsAnotherUser({20, 2, kViewsDay + EncodeTime(15, 0, 0, 0), kViewsDay + EncodeTime(16, 0, 0, 0)});
    EXPECT_EQ(ColumnIds(*form->DayGrid, 1), QList<int>{10});
    form->Item(QStringLiteral("RefreshItem"))->Click();
    EXPECT_EQ(ColumnIds(*form->DayGrid, 1), (QList<int>{10, 20}));
}

TEST_F(MainFormViewsTest, OverlapsAreReportedOnceALoadNotOnEveryLayout) {
    auto form = Open();
    Select(*form, form->ResourcesNode, QStringLiteral("Room B"));
    AddAsAnotherUser({21, 1, kViewsDay + EncodeTime(8, 30, 0, 0), kViewsDay + EncodeTime(9, 30, 0, 0)});
    testing_env::Messages().Clear();
    form->RefreshView();
    EXPECT_EQ(testing_env::Messages().Texts(),
              std::vector<QString>{QStringLiteral(
                  "There are overlapping bookings on this date. Please run the Check and Fix utility.")});
    // Laying the view out again (a resize) reuses the load and says nothing more.
    form->LayoutActiveView();
    EXPECT_EQ(testing_env::Messages().Texts().size(), 1u);
    EXPECT_EQ(ColumnIds(*form->DayGrid, 1), (QList<int>{12, 21}));
}

// Counts the paints of the widgets it watches and keeps the size each was last painted at.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++counts[watched];
            sizes[watched] = static_cast<QWidget*>(watched)->size();
        }
        return false;
    }
    QHash<QObject*, int> counts;
    QHash<QObject*, QSize> sizes;
};

TEST_F(MainFormViewsTest, AnOpenLoadsTheWeekViewOnceAndPaintsTheWindowOnceAtItsFinalSize) {
    const rtl::ScopedService<rtl::Clock> clock{rtl::ClockSlot(),
                                               std::make_shared<rtl::FakeClock>(At(kViewsDay, 10, 0))};
    const QString path = Fixture();
    ChangeFile(path, [](TADOConnection& connection) {
        booking_db::BookingWriter(connection).Add({21, 1, At(kViewsDay, 8, 30), At(kViewsDay, 9, 30)});
    });
    TMainForm form(data, TMainWindowServices{});
    form.Preferences.BookingView = QStringLiteral("week");
    form.Preferences.ResourceView = QStringLiteral("Resources");
    form.Preferences.ResourceViewResource = QStringLiteral("Room B");
    form.resize(800, 600);
    form.Show();
    QApplication::processEvents();
    PaintCounter painted;
    QWidget* const watched[] = {form.WeekGrid->viewport(), form.BottomPanel, form.ResourceTreeView->viewport()};
    for (QWidget* widget : watched) widget->installEventFilter(&painted);
    testing_env::Messages().Clear();

    form.OpenDatabase(path, QString(), QString());
    QApplication::processEvents();

    // The open has loaded the view: laying it out afterwards reads nothing again and tells the overlap once.
    EXPECT_EQ(form.LoadCount, 1);
    EXPECT_EQ(testing_env::Messages().Texts(),
              std::vector<QString>{QStringLiteral(
                  "There are overlapping bookings on this date. Please run the Check and Fix utility.")});
    QList<int> weekIds;
    for (int col = 1; col < form.WeekGrid->ColCount(); ++col) weekIds << ColumnIds(*form.WeekGrid, col);
    EXPECT_EQ(weekIds, (QList<int>{12, 21}));
    // Laid out, scroll bars settled and just shown, the window is painted once, as it finally stands.
    for (QWidget* widget : watched) {
        EXPECT_EQ(painted.counts.value(widget), 1) << widget->objectName().toStdString();
        EXPECT_EQ(painted.sizes.value(widget), widget->size()) << widget->objectName().toStdString();
    }
}

TEST_F(MainFormViewsTest, TheMultiDayViewPaintsItsScrollBarOnceAtEachChange) {
    // Twenty resources, so that the group's fourteen dates' captions do not fit beside the names and the grid
    // scrolls sideways.
    const QString path = Fixture();
    ChangeFile(path, [](TADOConnection& connection) {
        connection.Execute(QStringLiteral("INSERT INTO Groups (GroupName) VALUES ('Many')"));
        for (int id = 4; id < 24; ++id) {
            booking_db::AddResource(connection, id, QStringLiteral("Room %1").arg(id));
            connection.Execute(
                QStringLiteral("INSERT INTO ResourceGroups (GroupName, ResourceId) VALUES ('Many', %1)").arg(id));
        }
    });
    auto form = Open(QStringLiteral("day"), TMainWindowServices{}, path);
    form->resize(800, 740);
    Select(*form, form->GroupsNode, QStringLiteral("Many"));
    QApplication::processEvents();
    QScrollBar* const bar = form->MultiDayGrid->horizontalScrollBar();
    PaintCounter painted;
    for (QWidget* widget : {static_cast<QWidget*>(bar), form->MultiDayGrid->viewport()})
        widget->installEventFilter(&painted);
    // The first change to the tab lays the window out anew; each later one finds it laid out.
    for (int round = 0; round < 3; ++round) {
        form->DataPageControl->SetActivePage(form->DayViewTabSheet);
        QApplication::processEvents();
        painted.counts.clear();
        form->DataPageControl->SetActivePage(form->MultiDayViewTabSheet);
        QApplication::processEvents();
        ASSERT_TRUE(bar->isVisible());
        EXPECT_EQ(painted.counts.value(bar), 1) << round;
        EXPECT_EQ(painted.counts.value(form->MultiDayGrid->viewport()), 1) << round;
    }
    // Another date, or the same again, changes the cells, not the bar.
    painted.counts.clear();
    Word key = VK_RIGHT;
    form->Calendar->KeyDown(key, {});
    QApplication::processEvents();
    form->RefreshView();
    QApplication::processEvents();
    EXPECT_EQ(painted.counts.value(bar), 0);
    EXPECT_EQ(painted.counts.value(form->MultiDayGrid->viewport()), 2);
}

// A change of view repaints only what it changed, yet the screen shows what a whole repaint of the window draws:
// every view from every other, through the code's and the user's ways of choosing a tab.
TEST_F(MainFormViewsTest, EachChangeOfViewLeavesOnScreenWhatAWholeRepaintDraws) {
    auto form = Open(QStringLiteral("day"));
    form->resize(800, 600);
    Select(*form, form->GroupsNode, QStringLiteral("Floor 1"));
    QApplication::processEvents();
    const auto expectWhole = [&form](const QString& step) {
        QApplication::processEvents();
        const QImage shown =
            form->windowHandle()->screen()->grabWindow(form->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage whole = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), whole.size());
        EXPECT_TRUE(shown == whole) << step.toStdString();
    };
    TTabSheet* const views[] = {form->DayViewTabSheet,   form->MultiDayViewTabSheet, form->WeekViewTabSheet,
                                form->MonthViewTabSheet, form->RemindersTabSheet,    form->TasksTabSheet};
    for (TTabSheet* from : views)
        for (TTabSheet* to : views) {
            if (from == to) continue;
            form->DataPageControl->SetActivePage(from);
            QApplication::processEvents();
            form->DataPageControl->SetActivePage(to);
            expectWhole(from->Caption() + QStringLiteral(" to ") + to->Caption());
        }
    QTabBar* tabs = form->DataPageControl->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(form->WeekViewTabSheet->PageIndex()).center());
    EXPECT_EQ(form->DataPageControl->ActivePage(), form->WeekViewTabSheet);
    expectWhole(QStringLiteral("a click on the week's tab"));
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
}

// A window on the group "Floor 1" in the view (the day view unless told), opened on the fixture; the other views'
// bookings are being read ahead.
std::unique_ptr<TMainForm> OpenReadingAhead(TData& data, const QString& path,
                                            const QString& view = QStringLiteral("day")) {
    auto form = std::make_unique<TMainForm>(data, TMainWindowServices{});
    form->Preferences.BookingView = view;
    form->Preferences.ResourceView = QStringLiteral("Groups");
    form->Preferences.ResourceViewGroup = QStringLiteral("Floor 1");
    form->Show();
    form->OpenDatabase(path, QString(), QString());
    return form;
}

void FinishReadingAhead(TMainForm& form) {
    for (int step = 0; step < 100 && form.ReadingAhead(); ++step)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

TEST_F(MainFormViewsTest, AnOpenReadsTheOtherViewsAheadLeavingTheFileFreeAndTheirRowsFresh) {
    const rtl::ScopedService<rtl::Clock> clock{rtl::ClockSlot(),
                                               std::make_shared<rtl::FakeClock>(At(kViewsDay, 10, 0))};
    const QString path = Fixture();
    auto form = OpenReadingAhead(data, path);
    ASSERT_TRUE(form->ReadingAhead());
    sql::Database other;
    other.Open(path, SQLITE_OPEN_READWRITE);
    // Between its steps another user takes the file whole at once (its connection does not wait).
    QApplication::processEvents();
    other.Exec(QStringLiteral("BEGIN EXCLUSIVE"));
    other.Exec(QStringLiteral("ROLLBACK"));
    FinishReadingAhead(*form);
    EXPECT_FALSE(form->ReadingAhead());
    // What another user books afterwards shows in a view whose rows were read ahead.
    AddAsAnotherUser({20, 2, At(kViewsDay + 1, 16, 0), At(kViewsDay + 1, 17, 0)});
    form->DataPageControl->SetActivePage(form->WeekViewTabSheet);
    QList<int> weekIds;
    for (int col = 1; col < form->WeekGrid->ColCount(); ++col) weekIds << ColumnIds(*form->WeekGrid, col);
    EXPECT_EQ(weekIds, (QList<int>{10, 11, 20}));

    // Another user writing stops it at once; the views read for themselves.
    form->CloseDatabase();
    form = OpenReadingAhead(data, path);
    other.Exec(QStringLiteral("BEGIN EXCLUSIVE"));
    FinishReadingAhead(*form);
    EXPECT_FALSE(form->ReadingAhead());
    other.Exec(QStringLiteral("ROLLBACK"));
    form->DataPageControl->SetActivePage(form->MonthViewTabSheet);
    EXPECT_TRUE(form->MonthGrid->isVisible());
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
}

// What the index-th booking view (day, multi-day, week, month) shows: each booking's id at each cell it fills.
QStringList Shown(TMainForm& form, int view) {
    TTabSheet* const pages[] = {form.DayViewTabSheet, form.MultiDayViewTabSheet, form.WeekViewTabSheet,
                                form.MonthViewTabSheet};
    form.DataPageControl->SetActivePage(pages[view]);
    QStringList shown;
    const auto add = [&shown](int id, int col, int row) {
        shown << QStringLiteral("%1@%2,%3").arg(id).arg(col).arg(row);
    };
    if (view == 3) {
        for (int row = 1; row < form.MonthGrid->RowCount(); ++row)
            for (int col = 0; col < 7; ++col)
                if (const TMonthGridCellInfo* info = form.MonthGrid->GetCellInfo(col, row))
                    for (int line = 0; line < info->LineCount(); ++line)
                        if (const TMonthDateBookingCellRow* booking = info->GetLine(line))
                            add(booking->BookingId, col, row);
    } else {
        const TBookingGrid* const grids[] = {form.DayGrid, form.MultiDayGrid, form.WeekGrid};
        const TBookingGrid& grid = *grids[view];
        for (int col = 1; col < grid.ColCount(); ++col)
            for (int row = 1; row < grid.RowCount(); ++row)
                if (const TBookingCell* cell = grid.GetCell(col, row))
                    for (int i = 0; i < cell->BookingIds.Count(); ++i) add(cell->BookingIds.GetItem(i), col, row);
    }
    return shown;
}

// The views laid out ahead (and each view kept since it was last shown) show what another user adds, moves and
// deletes at their next load exactly as a window that reads the file afresh shows it; so do this window's own
// changes.
TEST_F(MainFormViewsTest, ViewsLaidOutAheadShowEveryChangeToTheFileAtTheirNextLoad) {
    const rtl::ScopedService<rtl::Clock> clock{rtl::ClockSlot(),
                                               std::make_shared<rtl::FakeClock>(At(kViewsDay, 10, 0))};
    const QString path = Fixture();
    auto form = OpenReadingAhead(data, path);
    FinishReadingAhead(*form);
    const auto update = [&path](const QString& sql) {
        ChangeFile(path, [&sql](TADOConnection& other) { other.Execute(sql); });
    };
    const struct {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        {"another user adds",
         [this] {
             AddAsAnotherUser({20, 2, At(kViewsDay + 1, 16, 0), At(kViewsDay + 1, 17, 0)});
         }},
        {"another user moves",
         [&update] {
             update(
                 QStringLiteral("UPDATE Bookings SET BookingStart = BookingStart + 1, BookingEnd = BookingEnd + 1 "
                                "WHERE BookingId = 11"));
         }},
        {"another user deletes", [&update] { update(QStringLiteral("DELETE FROM Bookings WHERE BookingId = 10")); }},
        {"this window's connection changes",
         [this] { data.ADOConnection.Execute(QStringLiteral("DELETE FROM Bookings WHERE BookingId = 12")); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.change);
        QList<QStringList> before;
        for (int view = 0; view < 4; ++view) before << Shown(*form, view);
        change.make();
        TData freshData;
        auto fresh = OpenReadingAhead(freshData, path);
        bool changed = false;
        for (int view = 0; view < 4; ++view) {
            const QStringList shown = Shown(*form, view);
            EXPECT_EQ(shown, Shown(*fresh, view)) << view;
            changed = changed || shown != before[view];
        }
        EXPECT_TRUE(changed);
    }
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
}

// After a load the window reads its view's neighbouring pages ahead; a move of the date onto one shows exactly what a
// window that reads the file afresh shows there, whether nothing changed since, another user booked on that page, or
// this window's connection deleted there.
TEST_F(MainFormViewsTest, AMoveOntoAPageReadAheadShowsWhatAFreshReadShows) {
    const rtl::ScopedService<rtl::Clock> clock{rtl::ClockSlot(),
                                               std::make_shared<rtl::FakeClock>(At(kViewsDay, 10, 0))};
    const QString path = Fixture();
    const char* const views[] = {"day", "multiday", "week", "month"};
    // The calendar's scroll bar's page in each view: a week, the multi-day view's 14 days, the month's days.
    const int pages[] = {7, 14, 7, DaysInAMonth(YearOf(kViewsDay), MonthOf(kViewsDay))};
    int nextId = 30;
    for (int view = 0; view < 4; ++view) {
        const TDateTime moved = kViewsDay + pages[view];
        const int onThePage = nextId++;
        const struct {
            const char* change;
            std::function<void()> make;
        } changes[] = {
            {"nothing", [] {}},
            {"another user books there",
             [&] {
                 AddAsAnotherUser({nextId++, 2, At(moved, 16, 0), At(moved, 17, 0)});
             }},
            {"this window's connection deletes there",
             [&] {
                 data.ADOConnection.Execute(QStringLiteral("DELETE FROM Bookings WHERE BookingId = %1").arg(onThePage));
             }},
        };
        ChangeFile(path, [&](TADOConnection& other) {
            booking_db::BookingWriter(other).Add({onThePage, 1, At(moved, 9, 0), At(moved, 10, 0)});
        });
        for (const auto& change : changes) {
            SCOPED_TRACE(std::string(views[view]) + ": " + change.change);
            auto form = OpenReadingAhead(data, path, QString::fromLatin1(views[view]));
            FinishReadingAhead(*form);
            change.make();
            form->CalendarScrollBarScroll(scPageDown);
            TData freshData;
            auto fresh = OpenReadingAhead(freshData, path, QString::fromLatin1(views[view]));
            fresh->CalendarScrollBarScroll(scPageDown);
            EXPECT_EQ(DateOf(form->Calendar->Date()), moved);
            EXPECT_EQ(Shown(*form, view), Shown(*fresh, view));
            form->CloseDatabase();
        }
    }
}

// The resources beside the chosen one in the tree are read ahead too: a change to the one below shows what a window
// that reads the file afresh shows for it, whether or not another user booked for it meanwhile.
TEST_F(MainFormViewsTest, AChangeToAResourceReadAheadShowsWhatAFreshReadShows) {
    const rtl::ScopedService<rtl::Clock> clock{rtl::ClockSlot(),
                                               std::make_shared<rtl::FakeClock>(At(kViewsDay, 10, 0))};
    const QString path = Fixture();
    for (const bool booked : {false, true}) {
        SCOPED_TRACE(booked ? "booked meanwhile" : "nothing changed");
        auto form = OpenReadingAhead(data, path);
        Select(*form, form->ResourcesNode, QStringLiteral("Room A"));
        FinishReadingAhead(*form);
        if (booked) AddAsAnotherUser({40, 1, At(kViewsDay, 12, 0), At(kViewsDay, 13, 0)});
        Select(*form, form->ResourcesNode, QStringLiteral("Room B"));
        TData freshData;
        auto fresh = OpenReadingAhead(freshData, path);
        Select(*fresh, fresh->ResourcesNode, QStringLiteral("Room B"));
        EXPECT_EQ(Shown(*form, 0), Shown(*fresh, 0));
        EXPECT_EQ(Shown(*form, 0).size(), booked ? 4 : 2);
        form->CloseDatabase();
    }
}

TEST_F(MainFormViewsTest, TheRefreshTimerReloadsTheViewAndRunsOnAfterwards) {
    auto form = Open();
    form->Preferences.RefreshMins = 1;
    form->Preferences.RefreshEnabled = true;
    Select(*form, form->ResourcesNode, QStringLiteral("Room A"));
    const int loads = form->LoadCount;
    form->RefreshTimer->SetEnabled(true);
    form->RefreshTimer->OnTimer()(form->RefreshTimer);
    EXPECT_EQ(form->LoadCount, loads + 1);
    EXPECT_TRUE(form->RefreshTimer->Enabled());
    EXPECT_EQ(form->RefreshTimer->Interval(), 60000);

    // A tick whose reload raises says what may have happened and what did, and the timer goes on.
    form->RefreshView = [] { throw Exception(QStringLiteral("connection lost")); };
    testing_env::Messages().Clear();
    form->RefreshTimer->OnTimer()(form->RefreshTimer);
    EXPECT_EQ(testing_env::Messages().Texts(),
              std::vector<QString>{QStringLiteral(
                  "Database refresh failed. Possible reason is lost network connection.\r\rconnection lost")});
    EXPECT_TRUE(form->RefreshTimer->Enabled());
}

}  // namespace
