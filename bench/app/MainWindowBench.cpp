// The main window with the booking window and the other windows as the program installs them, each figure beside
// the engine's floor measured in the same process on the same file (TAVORIN_BENCH_BOOKINGS sets the file's size):
// - MainWindowShown: made, shown and painted at a typical size (start-up to a painted window, the splash's
//   minimum time aside), beside PlainWindowShown, a plain window of the same size. Goal: under one second.
// - OpenThroughMainWindow: the cached database of bookings (bench/support/MillionBookings; plain, plain compacted,
//   encrypted) opened to the painted main window, with the week view of a group of 20 resources and the
//   "reminders for today" check on. Floor: PaintedOpen, the engine opening the file and reading the same rows (the
//   global row and the settings, the resources and groups, the group's members, the week's bookings of the 20
//   resources and the day's reminders) and the same window, already showing them, painted whole into an image; RawOpen
//   is the reading alone. Goal: at most 3 x the painted floor, under 50 ms plain.
// - SwitchView (day, multi day, week, month), on the open file (plain, encrypted): a tab chosen and the window
//   painted. Floor: PaintedView, the engine reading the view's rows and the view's page, already showing them,
//   painted into an image; RawView is the reading alone. Goal: at most 3 x the painted floor.
// - MoveDateWarm and FirstMoveDate (each view, plain, encrypted): the view's date moved a page by the calendar's
//   scroll bar and the window painted, after the user's pause; the first move after an open is the cold one. Floor:
//   MovedFloor / FirstMovedFloor, the engine reading the rows of the dates shown after the same move and plain
//   QPainter drawing the view's grid empty (its size, header texts and lines, as the window showed it after that
//   move) and the rows over it. MoveResource: the next resource chosen in the tree, beside MovedResourceFloor. Goal:
//   at most 16 ms and 3 x the floor.
// - FirstSwitchView: the first change of view after an open, after the user's pause in which the window reads the
//   views' bookings ahead; FirstSwitchViewAtOnce: the click at once, its pages not yet in the connection's cache.
//   Beside FirstRawView, the engine reading the same rows on a connection just opened, and FirstPaintedView, the
//   painted floor met as the first change meets it: after the same open and the same pause, whose reading and the
//   other programs of a busy machine leave the processor's caches cold (a click at once finds them warm from the open,
//   which has just loaded and painted a view).
#include "app/main/BookingWindows.h"
#include "app/main/MainForm.h"
#include "controls/edit/MonthCalendar.h"
#include "core/util/VersionHistory.h"
#include "data/bookings/ResourceBookings.h"
#include "data/bookings/ResourceDateBookings.h"
#include "data/module/DataModule.h"
#include "data/module/SQLDataModule.h"
#include "grids/BookingGrid.h"
#include "grids/MonthGrid.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Messages.h"
#include "platform/sql/Compaction.h"
#include "platform/sql/Connection.h"
#include "platform/sql/Database.h"
#include "platform/sql/Statement.h"
#include "platform/sql/TextCompare.h"
#include "platform/ui/Containers.h"
#include "platform/ui/ScrollBar.h"
#include "support/MillionBookings.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>

namespace {

const QSize kWindow(1024, 740);
const QString kGroup = QStringLiteral("Twenty");
constexpr int kGroupSize = 20;

enum Kind { kPlain, kCompacted, kEncrypted };

// The per-user settings in a folder of the run's own.
void PrivateSettings() {
    static QTemporaryDir settings;
    static const bool made = [] {
        qputenv("TAVORIN_CONFIG_DIR", settings.path().toLocal8Bit());
        CreateVersionHistory();
        return true;
    }();
    (void)made;
}

void Paint(QWidget& window, QImage& image) {
    image.fill(Qt::white);
    window.render(&image);
}

void MainWindowShown(benchmark::State& state) {
    PrivateSettings();
    TData data;
    QImage image(kWindow, QImage::Format_RGB32);
    for (auto _ : state) {
        TMainForm form(data, TMainWindowServices{});
        form.resize(kWindow);
        form.Show();
        Paint(form, image);
    }
}

void PlainWindowShown(benchmark::State& state) {
    QImage image(kWindow, QImage::Format_RGB32);
    for (auto _ : state) {
        TForm form;
        form.resize(kWindow);
        form.Show();
        Paint(form, image);
    }
}

// The cached file copied once, so that nothing touches the cache, given the group of the first 20 resources, and
// opened once, so that what a first open adds to a file from before is not measured. The compacted kind is the
// plain copy compacted once, which leaves the planner's statistics in it.
QString MillionCopy(Kind kind) {
    static QTemporaryDir dir;
    static QString paths[3];
    QString& path = paths[kind];
    if (!path.isEmpty()) return path;
    const bool encrypted = kind == kEncrypted;
    const QString copy =
        QDir(dir.path()).filePath(encrypted ? QStringLiteral("encrypted.tvd") : QStringLiteral("plain.tvd"));
    if (kind == kCompacted) {
        path = QDir(dir.path()).filePath(QStringLiteral("compacted.tvd"));
        sql::CompactDatabase(million_bookings::ConnectionString(MillionCopy(kPlain), false),
                             million_bookings::ConnectionString(path, false));
        return path;
    }
    if (!QFile::copy(million_bookings::DatabasePath(encrypted), copy)) std::abort();
    {
        const sql::Connection connection(million_bookings::ConnectionString(copy, encrypted));
        connection.Native().Exec(QStringLiteral("INSERT INTO Groups (GroupName) VALUES ('%1');"
                                                "INSERT INTO ResourceGroups (GroupName, ResourceId) SELECT '%1', "
                                                "ResourceId FROM Resources WHERE ResourceId <= %2")
                                     .arg(kGroup)
                                     .arg(kGroupSize));
    }
    TData data;
    if (!data.ConnectDatabase(copy, encrypted ? million_bookings::Password() : QString())) std::abort();
    path = copy;
    return path;
}

QString PasswordOf(Kind kind) { return kind == kEncrypted ? million_bookings::Password() : QString(); }

// The data module and its lookup module as the program has them, for the windows the services make.
struct ProgramModules {
    ProgramModules() : lookup(data) {}
    TData data;
    TSQLData lookup;
};

// Messages answered at once, as a user would dismiss them (the file's bookings overlap here and there, which the
// views tell).
class DismissedMessages : public rtl::MessageService {
public:
    rtl::MessageAnswer Ask(const rtl::MessageRequest&) override { return {}; }
};

// The main window as the program makes it, set to show the group in the given view.
struct ProgramWindow {
    explicit ProgramWindow(const QString& view) : form(modules.data, Services(modules)) {
        rtl::MessageServiceSlot().Install(std::make_shared<DismissedMessages>());
        form.Preferences.BookingView = view;
        form.Preferences.ResourceView = QStringLiteral("Groups");
        form.Preferences.ResourceViewGroup = kGroup;
        form.resize(kWindow);
        form.Show();
        QApplication::processEvents();
    }
    static TMainWindowServices Services(ProgramModules& modules) {
        TMainWindowServices services;
        services.Lookup = &modules.lookup;
        InstallBookingWindows(services, {modules.data, modules.lookup});
        return services;
    }
    ProgramModules modules;
    TMainForm form;
};

// The dates the view shows for the calendar's date, as its load read them: the day, the calendar week holding it,
// the multi-day view's days, the month's six weeks.
std::pair<TDateTime, TDateTime> ShownDates(const TMainForm& form, const QString& view) {
    if (view == QLatin1String("day")) return {form.DayBookings->FirstDate, form.DayBookings->LastDate};
    if (view == QLatin1String("week")) return {form.WeekBookings->FirstDate, form.WeekBookings->LastDate};
    if (view == QLatin1String("multiday")) return {form.DateBookings->FirstDate, form.DateBookings->LastDate};
    return {form.MonthBookings->FirstDate, form.MonthBookings->LastDate};
}

// The same for the file just opened in the view, today: asked of the window once, so that a floor reads what the
// window shows.
std::pair<TDateTime, TDateTime> ShownToday(const QString& view, Kind kind) {
    static QHash<QString, std::pair<TDateTime, TDateTime>> shown;
    const QString key = view + QString::number(kind);
    if (!shown.contains(key)) {
        PrivateSettings();
        ProgramWindow window(view);
        window.form.OpenDatabase(MillionCopy(kind), PasswordOf(kind), QString());
        QApplication::processEvents();
        shown.insert(key, ShownDates(window.form, view));
        window.form.CloseDatabase();
    }
    return shown.value(key);
}

void OpenThroughMainWindow(benchmark::State& state, Kind kind) {
    PrivateSettings();
    const QString path = MillionCopy(kind);
    ProgramWindow window(QStringLiteral("week"));
    for (auto _ : state) {
        window.form.OpenDatabase(path, PasswordOf(kind), QStringLiteral("Opening database..."));
        QApplication::processEvents();
        state.PauseTiming();
        if (!window.form.DatabaseOpen()) state.SkipWithError("not opened");
        state.counters["resources"] = window.form.SelectedResources.GetCount();
        window.form.CloseDatabase();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

// The ids of the group's resources.
QList<int> GroupIds() {
    QList<int> ids;
    for (int id = 1; id <= kGroupSize; ++id) ids << id;
    return ids;
}

void ReadAll(const sql::Database& database, const QString& nativeSql) {
    const auto statement = database.Prepare(nativeSql);
    while (statement->Step())
        for (int column = 0; column < statement->ColumnCount(); ++column)
            benchmark::DoNotOptimize(statement->Value(column));
}

TDateTime Today() { return DateOf(rtl::CurrentClock().Now()); }

// What an open reads, by the engine alone.
void ReadOpenRows(const QString& path, Kind kind, TDateTime today, std::pair<TDateTime, TDateTime> week) {
    sql::Database database;
    database.Open(path, SQLITE_OPEN_READWRITE);
    sql::RegisterTextCompare(database.Handle());
    if (kind == kEncrypted) database.Exec(QStringLiteral("PRAGMA key = '%1'").arg(million_bookings::Password()));
    ReadAll(database, QStringLiteral("SELECT * FROM RanvelGlobal"));
    ReadAll(database, QStringLiteral("SELECT * FROM Settings"));
    ReadAll(database, QStringLiteral("SELECT * FROM Resources ORDER BY ResourceName"));
    ReadAll(database, QStringLiteral("SELECT * FROM Groups ORDER BY GroupName"));
    ReadAll(database, QStringLiteral("SELECT * FROM ResourceGroups WHERE GroupName = '%1'").arg(kGroup));
    million_bookings::ReadPeriodRows(*million_bookings::PeriodRowsStatement(database, GroupIds()), week.first,
                                     week.second);
    ReadAll(database, QStringLiteral("SELECT BookingId, Trans, BookingStart, Client, Description, Reminder FROM "
                                     "Bookings WHERE BookingStart >= %1 AND BookingStart < %2 AND Reminder IS "
                                     "NOT NULL ORDER BY BookingStart")
                          .arg(today, 0, 'f', 1)
                          .arg(today + 1, 0, 'f', 1));
}

void RawOpen(benchmark::State& state, Kind kind) {
    const QString path = MillionCopy(kind);
    const TDateTime today = Today();
    const auto week = ShownToday(QStringLiteral("week"), kind);
    for (auto _ : state) ReadOpenRows(path, kind, today, week);
}

// The reading and the window, open on the file and showing the week, painted whole as a first show paints it.
void PaintedOpen(benchmark::State& state, Kind kind) {
    PrivateSettings();
    const QString path = MillionCopy(kind);
    const TDateTime today = Today();
    const auto week = ShownToday(QStringLiteral("week"), kind);
    ProgramWindow window(QStringLiteral("week"));
    window.form.OpenDatabase(path, PasswordOf(kind), QString());
    QApplication::processEvents();
    QImage image(kWindow, QImage::Format_RGB32);
    for (auto _ : state) {
        ReadOpenRows(path, kind, today, week);
        Paint(window.form, image);
    }
}

TTabSheet* TabOf(TMainForm& form, const QString& view) {
    if (view == QLatin1String("day")) return form.DayViewTabSheet;
    if (view == QLatin1String("multiday")) return form.MultiDayViewTabSheet;
    if (view == QLatin1String("week")) return form.WeekViewTabSheet;
    return form.MonthViewTabSheet;
}

// Each iteration comes to the view from another one; only the change to it is timed.
void SwitchView(benchmark::State& state, const QString& view, Kind kind) {
    PrivateSettings();
    ProgramWindow window(QStringLiteral("week"));
    window.form.OpenDatabase(MillionCopy(kind), PasswordOf(kind), QString());
    TTabSheet* target = TabOf(window.form, view);
    TTabSheet* other = view == QLatin1String("day") ? window.form.WeekViewTabSheet : window.form.DayViewTabSheet;
    for (auto _ : state) {
        state.PauseTiming();
        window.form.DataPageControl->SetActivePage(other);
        QApplication::processEvents();
        state.ResumeTiming();
        window.form.DataPageControl->SetActivePage(target);
        QApplication::processEvents();
    }
}

// The first change to the view after the file was opened, as a user meets it: whatever the open left to the
// first load of a view (statements, the resources' booking lengths) is paid here. The open is not timed, nor the
// user's pause between the painted window and the click, in which the window reads the views' bookings ahead
// (counter "aheadMs": that reading's time, outside the figure). FirstSwitchViewAtOnce: the click at once, the
// reading ahead left undone.
void FirstSwitch(benchmark::State& state, const QString& view, Kind kind, bool pause) {
    PrivateSettings();
    // The window remembers the other view, so that every open, the first included, shows that one.
    const QString otherView = view == QLatin1String("day") ? QStringLiteral("week") : QStringLiteral("day");
    ProgramWindow window(otherView);
    TTabSheet* target = TabOf(window.form, view);
    TTabSheet* other = TabOf(window.form, otherView);
    double aheadMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.form.DataPageControl->SetActivePage(other);
        window.form.OpenDatabase(MillionCopy(kind), PasswordOf(kind), QString());
        QApplication::processEvents();
        QElapsedTimer ahead;
        ahead.start();
        while (pause && window.form.ReadingAhead()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        aheadMs += ahead.nsecsElapsed() / 1e6;
        if (!pause && window.form.ReadingAhead()) state.counters["unread"] = 1;
        state.ResumeTiming();
        window.form.DataPageControl->SetActivePage(target);
        QApplication::processEvents();
    }
    if (pause) state.counters["aheadMs"] = benchmark::Counter(aheadMs, benchmark::Counter::kAvgIterations);
}

void FirstSwitchView(benchmark::State& state, const QString& view, Kind kind) { FirstSwitch(state, view, kind, true); }

void FirstSwitchViewAtOnce(benchmark::State& state, const QString& view, Kind kind) {
    FirstSwitch(state, view, kind, false);
}

// A page on through the calendar's scroll bar, as a click on its right page area makes it (a week in the day and
// week views, the multi-day view's days, a month in the month view); every half year of steps the pages turn back,
// so that the dates stay within the file's years. 52 steps bring the view back where it began.
constexpr int kMoveCycle = 52;
TScrollCode MoveStep(int step) { return step / (kMoveCycle / 2) % 2 ? scPageUp : scPageDown; }

// Waits, untimed, for what the window does between a user's clicks: its reading ahead (counter "aheadMs").
double PauseForReadAhead(TMainForm& form) {
    QElapsedTimer ahead;
    ahead.start();
    while (form.ReadingAhead()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return ahead.nsecsElapsed() / 1e6;
}

// MoveDate: each iteration moves the view's date a page and paints it, after the user's pause in which the window
// reads ahead. FirstMoveDate: the same move as the first one after an open (and the pause), the file's pages not
// yet read by the connection: the cold move.
void MoveDate(benchmark::State& state, const QString& view, Kind kind, bool cold) {
    PrivateSettings();
    ProgramWindow window(view);
    window.form.OpenDatabase(MillionCopy(kind), PasswordOf(kind), QString());
    QApplication::processEvents();
    int step = 0;
    double aheadMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (cold) {
            window.form.CloseDatabase();
            window.form.OpenDatabase(MillionCopy(kind), PasswordOf(kind), QString());
            QApplication::processEvents();
            step = 0;
        }
        aheadMs += PauseForReadAhead(window.form);
        state.ResumeTiming();
        window.form.CalendarScrollBarScroll(MoveStep(step++));
        QApplication::processEvents();
    }
    state.counters["aheadMs"] = benchmark::Counter(aheadMs, benchmark::Counter::kAvgIterations);
}

void MoveDateWarm(benchmark::State& state, const QString& view, Kind kind) { MoveDate(state, view, kind, false); }
void FirstMoveDate(benchmark::State& state, const QString& view, Kind kind) { MoveDate(state, view, kind, true); }

// What a view's grid shows before its bookings: each shown cell where it lies in the window, whether it is a header
// cell, and the text the view writes in it (headers, times, the month's day numbers).
struct GridPicture {
    struct Cell {
        QRect rect;
        bool header = false;
        QString text;
    };
    QRect viewport;
    // The scrollable cells' part of the viewport, where the bookings show.
    QRect bookings;
    QList<Cell> cells;
    // The one resource whose bookings show (the week view's), or 0: every resource read.
    int resourceId = 0;
};

TCustomGrid& GridOf(TMainForm& form, const QString& view) {
    if (view == QLatin1String("day")) return *form.DayGrid;
    if (view == QLatin1String("week")) return *form.WeekGrid;
    if (view == QLatin1String("multiday")) return *form.MultiDayGrid;
    return *form.MonthGrid;
}

// The text the view writes in a cell before its bookings, as its grid's painting makes it.
QString CellText(TMainForm& form, const QString& view, int col, int row) {
    if (view == QLatin1String("month")) return form.MonthGrid->GetCellText(col, row);
    if (row > 0 && col > 0) return {};
    if (view == QLatin1String("multiday")) return form.MultiDayGrid->GetText(col, row);
    if (col == 0 && row == 0) return QStringLiteral("Time");
    if (view == QLatin1String("day")) return form.DayGrid->GetText(col, row);
    const TWeekGrid& week = *form.WeekGrid;
    if (col == 0) return week.GetText(col, row);
    return week.GetText(col, row) + QStringLiteral(" - ") +
           FormatDateTime(QStringLiteral("mmm d"), week.WeekInfo.FirstDate + col - 1);
}

GridPicture PictureOf(TMainForm& form, const QString& view) {
    TCustomGrid& grid = GridOf(form, view);
    GridPicture picture;
    const QPoint origin = grid.viewport()->mapTo(&form, QPoint(0, 0));
    picture.viewport = QRect(origin, grid.viewport()->size());
    picture.bookings = QRect(origin + QPoint(grid.Horz().FixedBoundary(), grid.Vert().FixedBoundary()),
                             picture.viewport.bottomRight());
    for (int col = 0; col < grid.ColCount(); ++col)
        for (int row = 0; row < grid.RowCount(); ++row) {
            const TRect rect = grid.CellRect(col, row);
            if (rect.Width() <= 0 || rect.Height() <= 0) continue;
            picture.cells.push_back({QRect(rect.Left, rect.Top, rect.Width(), rect.Height()).translated(origin),
                                     col < grid.FixedCols() || row < grid.FixedRows(), CellText(form, view, col, row)});
        }
    if (&grid == form.WeekGrid && form.WeekGrid->Resource) picture.resourceId = form.WeekGrid->Resource->ResourceId;
    return picture;
}

// The dates and the grid the view shows after each step of MoveDate's cycle.
struct ShownView {
    std::pair<TDateTime, TDateTime> dates;
    GridPicture grid;
};

QList<ShownView> MovedViews(const QString& view, Kind kind) {
    PrivateSettings();
    ProgramWindow window(view);
    window.form.OpenDatabase(MillionCopy(kind), PasswordOf(kind), QString());
    QApplication::processEvents();
    QList<ShownView> shown;
    for (int step = 0; step < kMoveCycle; ++step) {
        window.form.CalendarScrollBarScroll(MoveStep(step));
        QApplication::processEvents();
        shown.push_back({ShownDates(window.form, view), PictureOf(window.form, view)});
    }
    window.form.CloseDatabase();
    return shown;
}

// The grid as plain QPainter draws it: the viewport's ground, the header cells on the button face with their
// texts, the day numbers, and a line after every column and row.
void PaintGridPlainly(const GridPicture& grid, QPainter& painter) {
    painter.fillRect(grid.viewport, Qt::white);
    const QColor face = QApplication::palette().color(QPalette::Button);
    const int ascent = painter.fontMetrics().ascent();
    QList<int> columnEnds;
    QList<int> rowEnds;
    for (const GridPicture::Cell& cell : grid.cells) {
        if (cell.header) painter.fillRect(cell.rect, face);
        if (!cell.text.isEmpty()) painter.drawText(cell.rect.topLeft() + QPoint(8, ascent + 1), cell.text);
        if (!columnEnds.contains(cell.rect.right() + 1)) columnEnds << cell.rect.right() + 1;
        if (!rowEnds.contains(cell.rect.bottom() + 1)) rowEnds << cell.rect.bottom() + 1;
    }
    painter.setPen(Qt::lightGray);
    for (const int x : columnEnds) painter.drawLine(x, grid.viewport.top(), x, grid.viewport.bottom());
    for (const int y : rowEnds) painter.drawLine(grid.viewport.left(), y, grid.viewport.right(), y);
}

// The rows of the dates read by the engine and drawn by plain QPainter into an image of the window's size over the
// view's empty grid: in the grid's booking cells a column a day, a line a booking of the resources the grid shows
// with as much of its client and description as the column has room for, within a frame. Answers the rows read.
int PaintRowsPlainly(sql::Statement& statement, TDateTime first, TDateTime last, const GridPicture& grid,
                     QImage& image) {
    statement.Reset();
    statement.Bind(0, first - 15);
    statement.Bind(1, last + 1);
    statement.Bind(2, first);
    const int days = int(last - first) + 1;
    const QRect area = grid.bookings;
    const int columnWidth = area.width() / days;
    constexpr int kLine = 16;
    const int lineCount = std::max(1, area.height() / kLine);
    std::vector<int> lines(size_t(days), 0);
    // What a cell has room for, at a few pixels a character: the rest would be clipped.
    const int shownCharacters = columnWidth / 4 + 1;
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintGridPlainly(grid, painter);
    painter.setPen(Qt::black);
    int rows = 0;
    for (; statement.Step(); ++rows) {
        if (grid.resourceId != 0 && statement.Int64(2) != grid.resourceId) continue;
        const int day = std::clamp(int(statement.Double(5) - first), 0, days - 1);
        const QRect cell(area.left() + day * columnWidth, area.top() + (lines[size_t(day)]++ % lineCount) * kLine,
                         columnWidth, kLine);
        painter.drawRect(cell);
        painter.drawText(cell.bottomLeft() + QPoint(2, -4),
                         QString(statement.Text(3) + QStringLiteral(" ") + statement.Text(4)).left(shownCharacters));
    }
    return rows;
}

// The floor of MoveDate: the engine reads the rows of the dates the view shows after the move, on a connection of its
// own kept open (its pages warm), and plain QPainter draws them over the view's empty grid.
void MovedFloor(benchmark::State& state, const QString& view, Kind kind) {
    const QList<ShownView> shown = MovedViews(view, kind);
    const sql::Connection copy(million_bookings::ConnectionString(MillionCopy(kind), kind == kEncrypted));
    const auto statement = million_bookings::PeriodRowsStatement(copy.Native(), GroupIds());
    QImage image(kWindow, QImage::Format_RGB32);
    int step = 0;
    int rows = 0;
    for (auto _ : state) {
        const ShownView& moved = shown[step++ % kMoveCycle];
        rows = PaintRowsPlainly(*statement, moved.dates.first, moved.dates.second, moved.grid, image);
    }
    state.counters["rows"] = rows;
}

// Each iteration times read(statement) on a connection just opened, its page cache empty, with the period statement
// of the group (the opening and the statement's compiling untimed).
template <typename Read>
void OnFreshConnection(benchmark::State& state, Kind kind, const Read& read) {
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = std::make_unique<sql::Connection>(
            million_bookings::ConnectionString(MillionCopy(kind), kind == kEncrypted));
        const auto statement = million_bookings::PeriodRowsStatement(copy->Native(), GroupIds());
        state.ResumeTiming();
        read(*statement);
        state.PauseTiming();
        copy.reset();
        state.ResumeTiming();
    }
}

// The same as the first move after an open meets it: on a connection just opened.
void FirstMovedFloor(benchmark::State& state, const QString& view, Kind kind) {
    const ShownView moved = MovedViews(view, kind).front();
    QImage image(kWindow, QImage::Format_RGB32);
    OnFreshConnection(state, kind, [&](sql::Statement& statement) {
        PaintRowsPlainly(statement, moved.dates.first, moved.dates.second, moved.grid, image);
    });
}

// MoveResource: each iteration chooses the next of the first 20 resources in the tree (as the arrow key does) and
// paints the view of it, after the user's pause in which the window reads ahead. Floor: MovedResourceFloor, the
// engine reading the rows of that resource on the view's dates and plain QPainter drawing them.
void MoveResource(benchmark::State& state, const QString& view, Kind kind) {
    PrivateSettings();
    ProgramWindow window(view);
    window.form.OpenDatabase(MillionCopy(kind), PasswordOf(kind), QString());
    QApplication::processEvents();
    TTreeNode* resources = window.form.ResourcesNode;
    int step = 0;
    double aheadMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        aheadMs += PauseForReadAhead(window.form);
        state.ResumeTiming();
        window.form.ResourceTreeView->SetSelected(resources->Item(step++ % kGroupSize));
        QApplication::processEvents();
    }
    state.counters["aheadMs"] = benchmark::Counter(aheadMs, benchmark::Counter::kAvgIterations);
}

// The grid the view shows for the first resource chosen in the tree, today.
GridPicture OneResourceGrid(const QString& view, Kind kind) {
    PrivateSettings();
    ProgramWindow window(view);
    window.form.OpenDatabase(MillionCopy(kind), PasswordOf(kind), QString());
    QApplication::processEvents();
    window.form.ResourceTreeView->SetSelected(window.form.ResourcesNode->Item(0));
    QApplication::processEvents();
    GridPicture picture = PictureOf(window.form, view);
    window.form.CloseDatabase();
    return picture;
}

void MovedResourceFloor(benchmark::State& state, const QString& view, Kind kind) {
    const GridPicture grid = OneResourceGrid(view, kind);
    const sql::Connection copy(million_bookings::ConnectionString(MillionCopy(kind), kind == kEncrypted));
    std::vector<std::unique_ptr<sql::Statement>> statements;
    for (const int id : GroupIds()) statements.push_back(million_bookings::PeriodRowsStatement(copy.Native(), {id}));
    const auto [first, last] = ShownToday(view, kind);
    QImage image(kWindow, QImage::Format_RGB32);
    int step = 0;
    for (auto _ : state) PaintRowsPlainly(*statements[size_t(step++ % kGroupSize)], first, last, grid, image);
}

void RawView(benchmark::State& state, const QString& view, Kind kind) {
    const sql::Connection copy(million_bookings::ConnectionString(MillionCopy(kind), kind == kEncrypted));
    const auto statement = million_bookings::PeriodRowsStatement(copy.Native(), GroupIds());
    const auto [first, last] = ShownToday(view, kind);
    int rows = 0;
    for (auto _ : state) rows = million_bookings::ReadPeriodRows(*statement, first, last);
    state.counters["rows"] = rows;
}

// The reading as the first view after an open meets it: on a connection just opened, its page cache empty. Beside
// FirstSwitchView, where RawView reads warm pages.
void FirstRawView(benchmark::State& state, const QString& view, Kind kind) {
    const auto [first, last] = ShownToday(view, kind);
    int rows = 0;
    OnFreshConnection(state, kind, [&](sql::Statement& statement) {
        rows = million_bookings::ReadPeriodRows(statement, first, last);
    });
    state.counters["rows"] = rows;
}

// The reading and the view's page, already showing the rows, painted.
void PaintedView(benchmark::State& state, const QString& view, Kind kind) {
    PrivateSettings();
    ProgramWindow window(view);
    window.form.OpenDatabase(MillionCopy(kind), PasswordOf(kind), QString());
    QApplication::processEvents();
    const sql::Connection copy(million_bookings::ConnectionString(MillionCopy(kind), kind == kEncrypted));
    const auto statement = million_bookings::PeriodRowsStatement(copy.Native(), GroupIds());
    const auto [first, last] = ShownToday(view, kind);
    TTabSheet* page = TabOf(window.form, view);
    QImage image(page->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        million_bookings::ReadPeriodRows(*statement, first, last);
        Paint(*page, image);
    }
}

// The painted floor after an open and the user's pause with its reading ahead, as FirstSwitchView meets them: the
// engine reads the view's rows on a connection of its own, kept open, and the view's page, already showing them, is
// painted.
void FirstPaintedView(benchmark::State& state, const QString& view, Kind kind) {
    PrivateSettings();
    ProgramWindow window(view);
    const sql::Connection copy(million_bookings::ConnectionString(MillionCopy(kind), kind == kEncrypted));
    const auto statement = million_bookings::PeriodRowsStatement(copy.Native(), GroupIds());
    const auto [first, last] = ShownToday(view, kind);
    TTabSheet* page = TabOf(window.form, view);
    QImage image;
    for (auto _ : state) {
        state.PauseTiming();
        window.form.OpenDatabase(MillionCopy(kind), PasswordOf(kind), QString());
        QApplication::processEvents();
        while (window.form.ReadingAhead()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (image.size() != page->size()) image = QImage(page->size(), QImage::Format_RGB32);
        state.ResumeTiming();
        million_bookings::ReadPeriodRows(*statement, first, last);
        Paint(*page, image);
    }
}

}  // namespace

BENCHMARK(MainWindowShown)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainWindowShown)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenThroughMainWindow, plain, kPlain)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PaintedOpen, plain, kPlain)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RawOpen, plain, kPlain)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenThroughMainWindow, plain_compacted, kCompacted)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PaintedOpen, plain_compacted, kCompacted)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RawOpen, plain_compacted, kCompacted)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenThroughMainWindow, encrypted, kEncrypted)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PaintedOpen, encrypted, kEncrypted)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RawOpen, encrypted, kEncrypted)->Unit(benchmark::kMillisecond);
#define TAVORIN_VIEW_BENCHMARKS(view, kind)                                                                            \
    BENCHMARK_CAPTURE(SwitchView, view##_##kind, QStringLiteral(#view), k##kind)->Unit(benchmark::kMillisecond);       \
    BENCHMARK_CAPTURE(FirstSwitchView, view##_##kind, QStringLiteral(#view), k##kind)->Unit(benchmark::kMillisecond);  \
    BENCHMARK_CAPTURE(FirstSwitchViewAtOnce, view##_##kind, QStringLiteral(#view), k##kind)                            \
        ->Unit(benchmark::kMillisecond);                                                                               \
    BENCHMARK_CAPTURE(PaintedView, view##_##kind, QStringLiteral(#view), k##kind)->Unit(benchmark::kMillisecond);      \
    BENCHMARK_CAPTURE(FirstPaintedView, view##_##kind, QStringLiteral(#view), k##kind)->Unit(benchmark::kMillisecond); \
    BENCHMARK_CAPTURE(RawView, view##_##kind, QStringLiteral(#view), k##kind)->Unit(benchmark::kMillisecond);          \
    BENCHMARK_CAPTURE(FirstRawView, view##_##kind, QStringLiteral(#view), k##kind)->Unit(benchmark::kMillisecond);     \
    BENCHMARK_CAPTURE(MoveDateWarm, view##_##kind, QStringLiteral(#view), k##kind)->Unit(benchmark::kMillisecond);     \
    BENCHMARK_CAPTURE(MovedFloor, view##_##kind, QStringLiteral(#view), k##kind)->Unit(benchmark::kMillisecond);       \
    BENCHMARK_CAPTURE(FirstMoveDate, view##_##kind, QStringLiteral(#view), k##kind)->Unit(benchmark::kMillisecond);    \
    BENCHMARK_CAPTURE(FirstMovedFloor, view##_##kind, QStringLiteral(#view), k##kind)->Unit(benchmark::kMillisecond);  \
    BENCHMARK_CAPTURE(MoveResource, view##_##kind, QStringLiteral(#view), k##kind)->Unit(benchmark::kMillisecond);     \
    BENCHMARK_CAPTURE(MovedResourceFloor, view##_##kind, QStringLiteral(#view), k##kind)->Unit(benchmark::kMillisecond)
TAVORIN_VIEW_BENCHMARKS(day, Plain);
TAVORIN_VIEW_BENCHMARKS(multiday, Plain);
TAVORIN_VIEW_BENCHMARKS(week, Plain);
TAVORIN_VIEW_BENCHMARKS(month, Plain);
TAVORIN_VIEW_BENCHMARKS(day, Encrypted);
TAVORIN_VIEW_BENCHMARKS(multiday, Encrypted);
TAVORIN_VIEW_BENCHMARKS(week, Encrypted);
TAVORIN_VIEW_BENCHMARKS(month, Encrypted);
