// The time from the user's Preview to the first page on screen, and the memory it takes, for the daily list, the
// booking list, the duration list, the client use and the search results (every booking found) of every booking of
// a database of 10,000, 100,000 and 1,000,000 bookings over 200 resources and 10 years
// (bench/support/MillionBookings, built once per size and kept under /tmp; the client use, the search results and
// the booking list on a file whose every booking has a client of its own); beside the floor of reading the same
// first page's rows with one plain statement and drawing them with QPainter on an image. LastPage/... times the
// way on to the last page, shown with its "Page n of m".
//
// Each figure comes from a child process of its own (this program run with --first-page-child), so that its peak
// memory is its own: the child opens its copy of the database (counts the booking list's rows, and loads the window
// font, as a program whose windows are on screen has) first, then resets the kernel's peak mark and starts the
// clocks where the user clicks Preview, before the layout is made; they stop once the preview painted the page.
// Counters: cpu_ms (the process's CPU time, for a loaded machine), peak_MB (the peak resident memory from the start
// of the clocks), base_MB (resident before them) and pages (the page shown last).
#include "PrintoutBench.h"
#include "core/util/DvLists.h"
#include "data/bookings/BookingListRows.h"
#include "data/bookings/ResourceList.h"
#include "data/module/DataModule.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/sql/Connection.h"
#include "platform/sql/Database.h"
#include "platform/sql/Statement.h"
#include "reportengine/core/ppPrintr.h"
#include "reportengine/viewer/ppViewr.h"
#include "reports/RBBookingList.h"
#include "reports/RBClientUse.h"
#include "reports/RBDailyList.h"
#include "reports/RBDurationList.h"
#include "reports/RBFindList.h"
#include "reports/RBPrintPreview.h"
#include "reports/ReportSetup.h"
#include "support/MillionBookings.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

namespace {

const char* const kChildFlag = "--first-page-child=";

enum class Kind { DailyList, BookingList, DurationList, ClientUse, SearchResults };
enum class Mode { FirstPage, LastPage, Floor };

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::DailyList: return "DailyList";
        case Kind::BookingList: return "BookingList";
        case Kind::DurationList: return "DurationList";
        case Kind::ClientUse: return "ClientUse";
        case Kind::SearchResults: return "SearchResults";
    }
    return "";
}

const char* ModeName(Mode mode) {
    switch (mode) {
        case Mode::FirstPage: return "FirstPage";
        case Mode::LastPage: return "LastPage";
        case Mode::Floor: return "Floor";
    }
    return "";
}

// The lists a file of many clients makes harder read one client per booking, as they meet such a file at worst.
bool OwnClients(Kind kind) {
    return kind == Kind::ClientUse || kind == Kind::SearchResults || kind == Kind::BookingList;
}

// ---- the child

qint64 StatusKb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

double CpuMs() {
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    return cpu.tv_sec * 1e3 + cpu.tv_nsec / 1e6;
}

struct Clocks {
    std::chrono::steady_clock::time_point wall;
    double cpu = 0;
    qint64 baseKb = 0;
    // The process's own temporary folders, which its destructors would remove, had it not ended at once.
    QStringList folders;

    void Start() {
        baseKb = StatusKb("VmRSS:");
        // Writing 5 resets the peak resident size: the figure is the run's own.
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly)) clear.write("5");
        cpu = CpuMs();
        wall = std::chrono::steady_clock::now();
    }

    // Writes the figures for the parent and ends the process at once: whatever the layout would go on doing
    // is no part of the figure.
    [[noreturn]] void Report(int pages) const {
        const double wallMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count();
        std::printf("RESULT wall_ms=%.3f cpu_ms=%.3f peak_kb=%lld base_kb=%lld pages=%d\n", wallMs, CpuMs() - cpu,
                    static_cast<long long>(StatusKb("VmHWM:")), static_cast<long long>(baseKb), pages);
        std::fflush(stdout);
        million_bookings::RemoveOpenedCopies();
        for (const QString& folder : folders) QDir(folder).removeRecursively();
        std::_Exit(0);
    }
};

// Calls back once the widget armed on has painted: its next paint event, handled, is followed by the call.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(std::function<void()> painted) : painted_(std::move(painted)) {}

    void Arm(QWidget& widget) {
        if (!watched_) widget.installEventFilter(this);
        watched_ = &widget;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Queued, so that it runs once the paint event was handled.
        if (watched == watched_ && event->type() == QEvent::Paint)
            QMetaObject::invokeMethod(
                this, [this] { painted_(); }, Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void()> painted_;
    QWidget* watched_ = nullptr;
};

TDateTime FirstDay() { return million_bookings::FirstDay(); }
TDateTime EndDay() { return FirstDay() + million_bookings::kDays; }

void AllResources(TResourceList& resources) {
    for (int id = 1; id <= million_bookings::kResources; ++id)
        resources.Add(million_bookings::ResourceName(id), id, QString());
}

const sql::Database& Native() { return million_bookings::OpenedCopy(false).ADOConnection.Engine().Native(); }

QString Text(TDateTime value, const char* format) { return FormatDateTime(QLatin1String(format), value); }

// The booking list dialog's rows for every booking, by start, as the window reads them: a page at a time.
std::unique_ptr<data::BookingListRows> BookingListOfAll() {
    auto rows = std::make_unique<data::BookingListRows>(million_bookings::OpenedCopy(false).ADOConnection.Engine(),
                                                        std::nullopt);
    rows->SetOrder(data::BookingListKey::Start, false);
    rows->Count();
    return rows;
}

// A row's text as the window shows it: 1 start, 2 end, 3 resource, 4 client, 6 id.
QString BookingListText(data::BookingListRows& rows, int row, int text) {
    const data::BookingListRow& booking = rows.At(row);
    switch (text) {
        case 1: return Text(booking.Start, "mmm d yyyy h:mm am/pm");
        case 2: return Text(booking.End, "h:mm am/pm");
        case 3: return booking.ResourceName;
        case 4: return booking.Client;
        case 6: return QString::number(booking.BookingId);
        default: return {};
    }
}

// The find window's ids: every booking.
void FoundIds(TDvIntegerList& ids) {
    const auto rows = Native().Prepare(QStringLiteral("SELECT BookingId FROM Bookings"));
    while (rows->Step()) ids.Add(rows->Value(0).toInt());
}

// The first page's rows of the lists not ordered by day: the client use (by client, then time) and the search
// results (by id).
QString FloorSql(Kind kind, int lines) {
    const QString order = kind == Kind::ClientUse
                              ? QStringLiteral("b.Client, b.BookingStart, b.BookingEnd, r.ResourceName")
                              : QStringLiteral("b.BookingId");
    // The whole table is wanted: read through (the unary plus keeps the engine from walking the ResourceId index,
    // which fetches the bookings in random order).
    return QStringLiteral(
               "SELECT b.BookingStart, b.BookingEnd, r.ResourceName, b.Client, b.Description FROM Bookings b "
               "JOIN Resources r ON r.ResourceId = +b.ResourceId ORDER BY %1 LIMIT %2")
        .arg(order)
        .arg(lines);
}

// The floor: the first page's lines read by one statement and drawn on a page-sized image at the screen's
// resolution with a title and a footer.
[[noreturn]] void RunFloor(Kind kind, Clocks& clocks, data::BookingListRows* list) {
    constexpr int kLines = 60;
    QStringList lines;
    clocks.Start();
    if (kind == Kind::ClientUse || kind == Kind::SearchResults) {
        const auto rows = Native().Prepare(FloorSql(kind, kLines));
        while (rows->Step())
            lines << Text(rows->Value(0).toDouble(), "mmm d yy h:mm am/pm") + u'\t' +
                         Text(rows->Value(1).toDouble(), "h:mm am/pm") + u'\t' + rows->Value(2).toString() + u'\t' +
                         rows->Value(3).toString() + u'\t' + rows->Value(4).toString();
    } else if (kind == Kind::BookingList) {
        for (int row = 0; row < std::min(kLines, list->Count()); ++row)
            lines << BookingListText(*list, row, 1) + u'\t' + BookingListText(*list, row, 2) + u'\t' +
                         BookingListText(*list, row, 3) + u'\t' + BookingListText(*list, row, 4) + u'\t' +
                         BookingListText(*list, row, 6);
    } else {
        const auto rows = Native().Prepare(
            QStringLiteral(
                "SELECT b.BookingStart, b.BookingEnd, r.ResourceName, b.Client, b.Description FROM Bookings b "
                "JOIN Resources r ON r.ResourceId = b.ResourceId WHERE b.BookingStart >= ? AND b.BookingStart < ? "
                "ORDER BY b.BookingStart, b.BookingEnd, r.ResourceName LIMIT %1")
                .arg(kLines));
        rows->Bind(0, FirstDay());
        rows->Bind(1, FirstDay() + 1);
        while (rows->Step())
            lines << Text(rows->Value(0).toDouble(), "h:mm am/pm") + u'\t' +
                         Text(rows->Value(1).toDouble(), "h:mm am/pm") + u'\t' + rows->Value(2).toString() + u'\t' +
                         rows->Value(3).toString() + u'\t' + rows->Value(4).toString();
    }
    QImage page(816, 1056, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(9);
        painter.setFont(font);
        const int row = QFontMetrics(font, &page).height();
        const int columns[] = {24, 130, 236, 340, 460};
        painter.drawText(24, 40, QStringLiteral("Bookings for all resources"));
        int y = 40 + 2 * row;
        for (const QString& line : lines) {
            int column = 0;
            for (const QString& text : line.split(u'\t')) painter.drawText(columns[column++], y, text);
            y += row;
        }
        painter.drawText(24, 1056 - 24, QStringLiteral("Page 1 of 1"));
    }
    clocks.Report(1);
}

int RunChild(Kind kind, Mode mode) {
    bench_support::PrinterToPdf printer;
    rtl::ScopedService<TppPrinterList> printers{PrinterListSlot(), std::make_shared<TppPrinterList>()};
    RBPrintPreviewRegistration previewRegistration;
    TData& data = million_bookings::OpenedCopy(false);
    // The user clicks Preview in a program whose windows are on screen: the font database is loaded and the
    // window font found, for the preview's window as for the floor's page.
    QFontMetrics(QApplication::font()).height();
    TReportSetup setup;
    bench_reports::UseBandedSetup(setup);
    setup.ResourcesSelection = QStringLiteral("all");
    setup.SortBy = QStringLiteral("Time");
    setup.DateSettings.AllDay = true;
    setup.PrintDescription = true;
    TResourceList resources;
    AllResources(resources);
    std::unique_ptr<data::BookingListRows> list;
    if (kind == Kind::BookingList) list = BookingListOfAll();
    TDvIntegerList found;
    if (kind == Kind::SearchResults) FoundIds(found);
    Clocks clocks;
    clocks.folders = {printer.folder.path()};
    if (mode == Mode::Floor) RunFloor(kind, clocks, list.get());
    // The user's Preview: the layout is made from here on.
    clocks.Start();

    std::unique_ptr<TRBLayoutForm> layout;
    TRBDailyListForm* daily = nullptr;
    TRBDurationListForm* duration = nullptr;
    TRBClientUseForm* clientUse = nullptr;
    switch (kind) {
        case Kind::DailyList:
            layout = std::make_unique<TRBDailyListForm>(data.ADOConnection);
            daily = static_cast<TRBDailyListForm*>(layout.get());
            daily->SetResources(&resources);
            daily->SetStartDate(FirstDay());
            daily->SetEndDate(EndDay());
            break;
        case Kind::DurationList:
            layout = std::make_unique<TRBDurationListForm>(data.ADOConnection);
            duration = static_cast<TRBDurationListForm*>(layout.get());
            duration->SetResources(&resources);
            duration->SetStartDate(FirstDay());
            duration->SetEndDate(EndDay());
            break;
        case Kind::BookingList: {
            auto bookingList = std::make_unique<TRBBookingListForm>();
            bookingList->SetRows({[&list] { return list->Count(); },
                                  [&list](int row, int text) { return BookingListText(*list, row, text); }});
            layout = std::move(bookingList);
            break;
        }
        case Kind::ClientUse:
            layout = std::make_unique<TRBClientUseForm>(data.ADOConnection, data.DatabaseSettings.get());
            clientUse = static_cast<TRBClientUseForm*>(layout.get());
            clientUse->SetResources(&resources);
            clientUse->SetStartDateTime(FirstDay());
            clientUse->SetEndDateTime(EndDay());
            break;
        case Kind::SearchResults: {
            auto searchResults = std::make_unique<TRBFindListForm>(data.ADOConnection);
            searchResults->SetBookingIds(&found);
            layout = std::move(searchResults);
            break;
        }
    }
    // The booking list and the search results print without a report setup, as their windows print them.
    if (kind != Kind::BookingList && kind != Kind::SearchResults) layout->SetReportSetup(&setup);
    layout->SetDeviceName(QStringLiteral("Screen"));
    TppReport& report = *layout->Report;
    report.PrinterSetup()->SetPrinterName(QStringLiteral("Office Laser"));
    report.SetModalPreview(false);
    // The page the preview shows: the first one, then (for LastPage) the last. The clocks stop once the viewer
    // painted it: a page made is not yet a page the user sees.
    bool askedForLast = false;
    int shownPage = 0;
    PaintWatch painted([&] { clocks.Report(shownPage); });
    const auto formCreated = report.OnPreviewFormCreate;
    report.OnPreviewFormCreate = [&](reportengine::EngineObject* sender) {
        if (formCreated) formCreated(sender);
        auto* preview = dynamic_cast<TRBPrintPreview*>(report.PreviewForm());
        if (!preview || !preview->FormWindow()) return;
        TppViewer& viewer = preview->FormWindow()->Viewer();
        const auto pageChanged = viewer.OnPageChange;
        viewer.OnPageChange = [&, pageChanged](TppViewer* sender) {
            if (pageChanged) pageChanged(sender);
            // A resized window shows its empty page too.
            if (sender->GetAbsolutePageNo() < 1) return;
            if (mode == Mode::FirstPage || askedForLast) {
                if (!askedForLast || sender->GetCurrentPage().LastPage) {
                    shownPage = sender->GetAbsolutePageNo();
                    painted.Arm(sender->PaintBox());
                }
                return;
            }
            askedForLast = true;
            // The viewer takes no request while it generates: asked again until it does.
            auto* ask = new QTimer(sender);
            QObject::connect(ask, &QTimer::timeout, sender, [sender] {
                if (!sender->GetBusy()) sender->LastPage();
            });
            ask->start(10);
        };
    };
    if (daily) daily->LoadBookings();
    if (clientUse) clientUse->LoadData();
    layout->PrintReport();
    // What is left is asked for from the event loop (the last page) or made there in the background.
    QApplication::exec();
    std::fprintf(stderr, "the preview ended without showing the page\n");
    return 1;
}

// ---- the parent

struct Case {
    Kind kind;
    Mode mode;
    int bookings;
};

void RunCase(benchmark::State& state, Case c) {
    for (auto _ : state) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TAVORIN_BENCH_BOOKINGS"), QString::number(c.bookings));
        if (OwnClients(c.kind)) environment.insert(QStringLiteral("TAVORIN_BENCH_CLIENTS"), QStringLiteral("own"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("%1%2,%3").arg(QLatin1String(kChildFlag), QLatin1String(KindName(c.kind)),
                                                   QLatin1String(ModeName(c.mode)))});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            state.SkipWithError("the child run failed");
            return;
        }
        const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("RESULT wall_ms=([0-9.]+) cpu_ms=([0-9.]+) "
                                              "peak_kb=([0-9]+) base_kb=([0-9]+) pages=([0-9]+)"))
                .match(output);
        if (!m.hasMatch()) {
            state.SkipWithError("the child wrote no figures");
            return;
        }
        state.SetIterationTime(m.captured(1).toDouble() / 1000.0);
        state.counters["cpu_ms"] = m.captured(2).toDouble();
        state.counters["peak_MB"] = m.captured(3).toDouble() / 1024.0;
        state.counters["base_MB"] = m.captured(4).toDouble() / 1024.0;
        state.counters["pages"] = m.captured(5).toDouble();
    }
}

void RegisterCases() {
    for (const Mode mode : {Mode::FirstPage, Mode::Floor, Mode::LastPage})
        for (const Kind kind :
             {Kind::DailyList, Kind::BookingList, Kind::DurationList, Kind::ClientUse, Kind::SearchResults})
            for (const int bookings : {10000, 100000, 1000000}) {
                const std::string name =
                    std::string(ModeName(mode)) + "/" + KindName(kind) + "/" + std::to_string(bookings);
                benchmark::RegisterBenchmark(name.c_str(), RunCase, Case{kind, mode, bookings})
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1);
            }
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (!argument.startsWith(kChildFlag)) continue;
        const QList<QByteArray> parts = argument.mid(qstrlen(kChildFlag)).split(',');
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication application(argc, argv);
        rtl::UseUsEnglishFormatSettings();
        const QByteArray kind = parts.value(0);
        const QByteArray mode = parts.value(1);
        return RunChild(kind == "DailyList"       ? Kind::DailyList
                        : kind == "BookingList"   ? Kind::BookingList
                        : kind == "ClientUse"     ? Kind::ClientUse
                        : kind == "SearchResults" ? Kind::SearchResults
                                                  : Kind::DurationList,
                        mode == "Floor"      ? Mode::Floor
                        : mode == "LastPage" ? Mode::LastPage
                                             : Mode::FirstPage);
    }
    QCoreApplication application(argc, argv);
    RegisterCases();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
