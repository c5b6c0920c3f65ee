// The booking list window over every booking of the million-booking file (TAVORIN_BENCH_CLIENTS=own gives each
// booking a client of its own; TAVORIN_BENCH_BOOKINGS another size), beside its floor in the same process:
// - BookingListOpened/<column>: the clock starts where the user's command opens the window and stops at its
//   painted first screen: the window made, its bookings listed and sorted by the column (3 the resource, the sort it
//   opens with; 1 the start, 2 the end, 4 the client), shown and painted. peak_MB: the resident memory the runs add
//   at their peak. Goal: under one second and 100 MB.
// - BookingListScrolled/<column>: the open window scrolled to the middle and to the end, each screen painted.
// - BookingListStatusSorted/<descending>: the rows sorted by status (1 descending) once twenty bookings spread
//   over the file are marked Modified and one Deleted: counted, the kept row placed, the first, middle and last
//   screens read by place, and a marked booking's place found.
// - BookingListStatusMiddle/<descending>: in that list, counted and its kept row placed beforehand, the middle
//   screen read by place, in the middle of the unmarked rows.
// - BookingListStatusPlace/<descending>: in that list, counted beforehand, the place of an unmarked booking in the
//   middle of the file found.
// - BookingListDeletedCounted/<status>: the rows counted again once a row of the first screen is marked Deleted,
//   sorted by resource (0) or by status (1).
// - BookingListDeletedMiddle/<key>: the middle screen read by place once a row of the first screen whose booking is
//   gone (deleted by another user) is marked Deleted, sorted by the start (1), the resource (3) or the client (4).
// - StatusMiddleFloor: the engine walking the rowids to the middle screen and reading its rows, nothing else
//   checked.
// - FirstScreenFloor: the engine reading the first screen of rows in the resource order and a plain QTableView,
//   made and shown, painting them.
#include "app/main/BookingListForm.h"
#include "data/bookings/BookingListRows.h"
#include "data/module/DataModule.h"
#include "platform/sql/Connection.h"
#include "platform/sql/Database.h"
#include "platform/sql/Statement.h"
#include "platform/ui/OwnerDataListView.h"
#include "reports/PrintoutBench.h"
#include "support/MillionBookings.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <memory>

namespace {

using bench_reports::PeakMemory;

constexpr int kScreenRows = 40;

void Paint(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_RGB32);
    widget.render(&image);
    benchmark::DoNotOptimize(image.bits());
}

TBookingListForm& OpenList(TData& data, std::unique_ptr<TBookingListForm>& list, int column) {
    list = std::make_unique<TBookingListForm>(nullptr, data, TBookingListServices{});
    list->ListBookings(std::nullopt);
    list->Show();
    if (column != list->SortColumn) list->BookingListViewColumnClick(column);
    return *list;
}

void BookingListOpened(benchmark::State& state) {
    TData& data = million_bookings::OpenedCopy(false);
    const int column = static_cast<int>(state.range(0));
    std::unique_ptr<TBookingListForm> list;
    const PeakMemory peak;
    for (auto _ : state) {
        Paint(OpenList(data, list, column));
        state.PauseTiming();
        list.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    peak.Count(state);
}
BENCHMARK(BookingListOpened)->Arg(3)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BookingListScrolled(benchmark::State& state) {
    TData& data = million_bookings::OpenedCopy(false);
    const int column = static_cast<int>(state.range(0));
    std::unique_ptr<TBookingListForm> list;
    const PeakMemory peak;
    for (auto _ : state) {
        state.PauseTiming();
        TBookingListForm& form = OpenList(data, list, column);
        QScrollBar& bar = *form.BookingListView->verticalScrollBar();
        state.ResumeTiming();
        bar.setValue(bar.maximum() / 2);
        Paint(form);
        bar.setValue(bar.maximum());
        Paint(form);
    }
    peak.Count(state);
}
BENCHMARK(BookingListScrolled)->Arg(3)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The list sorted by status once twenty bookings spread over the file are marked Modified and one Deleted.
std::unique_ptr<data::BookingListRows> StatusSorted(TData& data, bool descending) {
    auto rows = std::make_unique<data::BookingListRows>(data.ADOConnection.Engine(), std::nullopt);
    const int spread = million_bookings::BookingCount() / 20;
    rows->MarkDeleted(rows->At(kScreenRows));
    for (int i = 0; i < 20; ++i) rows->MarkModified(1 + i * spread);
    rows->SetOrder(data::BookingListKey::Status, descending);
    return rows;
}

void ReadScreen(data::BookingListRows& rows, int first) {
    for (int row = first; row < first + kScreenRows; ++row) benchmark::DoNotOptimize(rows.At(row).BookingId);
}

// Times the step alone, on rows made and dropped off the clock.
template <typename Make, typename Step>
void TimeOn(benchmark::State& state, const Make& make, const Step& step) {
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<data::BookingListRows> rows = make();
        state.ResumeTiming();
        step(*rows);
        state.PauseTiming();
        rows.reset();
        state.ResumeTiming();
    }
}

void BookingListStatusSorted(benchmark::State& state) {
    TData& data = million_bookings::OpenedCopy(false);
    const int spread = million_bookings::BookingCount() / 20;
    for (auto _ : state) {
        const auto rows = StatusSorted(data, state.range(0) != 0);
        const int count = rows->Count();
        for (const int first : {0, count / 2, count - kScreenRows}) ReadScreen(*rows, first);
        benchmark::DoNotOptimize(rows->IndexOf(1 + 7 * spread));
    }
}
BENCHMARK(BookingListStatusSorted)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The list sorted by status, counted.
std::unique_ptr<data::BookingListRows> StatusCounted(TData& data, bool descending) {
    auto rows = StatusSorted(data, descending);
    rows->Count();
    return rows;
}

void BookingListStatusMiddle(benchmark::State& state) {
    TData& data = million_bookings::OpenedCopy(false);
    TimeOn(
        state, [&] { return StatusCounted(data, state.range(0) != 0); },
        [](data::BookingListRows& rows) { ReadScreen(rows, rows.Count() / 2); });
}
BENCHMARK(BookingListStatusMiddle)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BookingListStatusPlace(benchmark::State& state) {
    TData& data = million_bookings::OpenedCopy(false);
    // Between two marked ones.
    const qint32 unmarked = million_bookings::BookingCount() / 2;
    TimeOn(
        state, [&] { return StatusCounted(data, state.range(0) != 0); },
        [unmarked](data::BookingListRows& rows) { benchmark::DoNotOptimize(rows.IndexOf(unmarked)); });
}
BENCHMARK(BookingListStatusPlace)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BookingListDeletedCounted(benchmark::State& state) {
    TData& data = million_bookings::OpenedCopy(false);
    const auto key = state.range(0) != 0 ? data::BookingListKey::Status : data::BookingListKey::ResourceName;
    TimeOn(
        state,
        [&] {
            auto rows = std::make_unique<data::BookingListRows>(data.ADOConnection.Engine(), std::nullopt);
            rows->SetOrder(key, false);
            rows->MarkDeleted(rows->At(kScreenRows));
            return rows;
        },
        [](data::BookingListRows& rows) { benchmark::DoNotOptimize(rows.Count()); });
}
BENCHMARK(BookingListDeletedCounted)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BookingListDeletedMiddle(benchmark::State& state) {
    TData& data = million_bookings::OpenedCopy(false);
    const auto key = static_cast<data::BookingListKey>(state.range(0));
    TimeOn(
        state,
        [&] {
            auto rows = std::make_unique<data::BookingListRows>(data.ADOConnection.Engine(), std::nullopt);
            rows->SetOrder(key, false);
            data::BookingListRow gone = rows->At(kScreenRows);
            gone.BookingId = million_bookings::BookingCount() + 1;
            rows->MarkDeleted(gone);
            rows->Count();
            return rows;
        },
        [](data::BookingListRows& rows) { ReadScreen(rows, rows.Count() / 2); });
}
BENCHMARK(BookingListDeletedMiddle)->Arg(1)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void StatusMiddleFloor(benchmark::State& state) {
    const TData& data = million_bookings::OpenedCopy(false);
    const sql::Database& engine = data.ADOConnection.Engine().Native();
    for (auto _ : state) {
        const auto statement = engine.Prepare(QStringLiteral(
            "SELECT b.rowid, b.BookingId, b.BookingStart, b.BookingEnd, r.ResourceName, b.Client FROM Bookings b "
            "JOIN Resources r ON r.ResourceId = b.ResourceId WHERE b.rowid IN (SELECT rowid FROM Bookings ORDER BY "
            "rowid LIMIT ? OFFSET ?) ORDER BY b.rowid"));
        statement->Bind(0, kScreenRows);
        statement->Bind(1, million_bookings::BookingCount() / 2);
        while (statement->Step()) benchmark::DoNotOptimize(statement->Int64(1));
    }
}
BENCHMARK(StatusMiddleFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

void FirstScreenFloor(benchmark::State& state) {
    const TData& data = million_bookings::OpenedCopy(false);
    const sql::Database& engine = data.ADOConnection.Engine().Native();
    const PeakMemory peak;
    for (auto _ : state) {
        QStandardItemModel model(0, 6);
        const auto statement = engine.Prepare(QStringLiteral(
            "SELECT b.BookingStart, b.BookingEnd, r.ResourceName, b.Client, b.BookingId FROM Bookings b JOIN "
            "Resources r ON r.ResourceId = b.ResourceId ORDER BY r.ResourceName, b.rowid LIMIT ?"));
        statement->Bind(0, kScreenRows);
        while (statement->Step()) {
            QList<QStandardItem*> row{new QStandardItem};
            for (int c = 0; c < 5; ++c) row << new QStandardItem(statement->Text(c));
            model.appendRow(row);
        }
        QTableView view;
        view.resize(704, 700);
        view.setModel(&model);
        view.show();
        Paint(view);
    }
    peak.Count(state);
}
BENCHMARK(FirstScreenFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
