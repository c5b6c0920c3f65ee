// The booking list's rows: in every order, page after page forwards, backwards and by jumps, the same rows as a
// sort of them all; a bounded number held; another user's saves counted again; kept rows placed by their keys.
#include "data/bookings/BookingListRows.h"
#include "data/support/BookingDatabaseFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QRandomGenerator>
#include <algorithm>

namespace {

using data::BookingListKey;
using data::BookingListRow;
using data::BookingListRows;

constexpr int kHeld = BookingListRows::kPageRows * BookingListRows::kCachedPages;

class BookingListRowsTest : public ::testing::Test {
protected:
    TADOConnection connection;
    TADOConnection other;
    QRandomGenerator random{11};

    void SetUp() override {
        booking_db::Create(connection, QDir(testing_env::TempDir()).filePath(QStringLiteral("list.tvd")));
        // Names that differ only in case sort together, as the list compares them.
        const QStringList names{"room b", "Room A", "ROOM C", "Van"};
        for (int i = 0; i < names.size(); ++i) booking_db::AddResource(connection, i + 1, names[i]);
        other.ConnectionString = connection.ConnectionString;
        other.LoginPrompt = false;
        other.Open();
    }

    // Bookings whose keys repeat: few clients (in both cases), starts and ends, so every order has ties; their ids
    // run against the order they are stored in, so that ties show the file's order, not the ids'.
    void AddBookings(TADOConnection& by, int firstId, int count) {
        const QStringList clients{"ames", "Bell", "AMES", "cole", "Bell"};
        const auto insert = by.Engine().Prepare(
            QStringLiteral("INSERT INTO Bookings (BookingId, ResourceId, Client, BookingStart, BookingEnd) "
                           "VALUES (:Id, :Resource, :Client, :Start, :End)"));
        by.Engine().BeginTransaction();
        for (int id = firstId + count - 1; id >= firstId; --id) {
            insert->Reset();
            const TDateTime start = EncodeDate(2026, 3, 1) + random.bounded(6) + random.bounded(4) / 8.0;
            insert->Bind(0, id);
            insert->Bind(1, 1 + random.bounded(4));
            insert->Bind(2, clients[random.bounded(clients.size())]);
            insert->Bind(3, start);
            insert->Bind(4, start + random.bounded(3) / 8.0);
            insert->Step();
        }
        by.Engine().CommitTransaction();
    }

    // Every listed row by a plain read of the file, sorted here: the order the list must show (by status the
    // deleted ones after the others, and the modified ones after those).
    std::vector<qint32> Expected(BookingListKey key, bool descending, const std::vector<qint32>& keep = {},
                                 const std::vector<qint32>& modified = {}, const std::vector<qint32>& deleted = {}) {
        struct Plain {
            BookingListRow row;
            QVariant key;
        };
        std::vector<Plain> rows;
        const auto read = connection.Engine().Native().Prepare(QStringLiteral(
            "SELECT b.rowid, b.BookingId, b.BookingStart, b.BookingEnd, r.ResourceName, b.Client FROM Bookings b, "
            "Resources r WHERE r.ResourceId = b.ResourceId"));
        while (read->Step()) {
            const BookingListRow row{read->Int64(0),  static_cast<qint32>(read->Int64(1)),
                                     read->Double(2), read->Double(3),
                                     read->Text(4),   read->Text(5)};
            if (!keep.empty() && std::find(keep.begin(), keep.end(), row.BookingId) == keep.end()) continue;
            const QVariant value = key == BookingListKey::Start          ? QVariant(row.Start)
                                   : key == BookingListKey::End          ? QVariant(row.End)
                                   : key == BookingListKey::ResourceName ? QVariant(row.ResourceName)
                                   : key == BookingListKey::Client       ? QVariant(row.Client)
                                   : key == BookingListKey::BookingId    ? QVariant(row.BookingId)
                                   : key == BookingListKey::Status ? QVariant(Status(row.BookingId, modified, deleted))
                                                                   : QVariant(0);
            rows.push_back({row, value});
        }
        std::stable_sort(rows.begin(), rows.end(), [descending](const Plain& a, const Plain& b) {
            int order = a.key.typeId() == QMetaType::QString
                            ? QString::compare(a.key.toString(), b.key.toString(), Qt::CaseInsensitive)
                            : (a.key.toDouble() < b.key.toDouble() ? -1 : b.key.toDouble() < a.key.toDouble());
            if (order == 0) order = a.row.RowId < b.row.RowId ? -1 : a.row.RowId > b.row.RowId;
            return descending ? order > 0 : order < 0;
        });
        std::vector<qint32> ids;
        for (const Plain& plain : rows) ids.push_back(plain.row.BookingId);
        return ids;
    }

    static int Status(qint32 bookingId, const std::vector<qint32>& modified, const std::vector<qint32>& deleted) {
        const auto in = [bookingId](const std::vector<qint32>& ids) {
            return std::find(ids.begin(), ids.end(), bookingId) != ids.end();
        };
        return int(in(modified)  ? data::BookingListMark::Modified
                   : in(deleted) ? data::BookingListMark::Deleted
                                 : data::BookingListMark::None);
    }

    static std::vector<qint32> Ids(BookingListRows& rows) {
        std::vector<qint32> ids;
        for (int i = 0; i < rows.Count(); ++i) ids.push_back(rows.At(i).BookingId);
        return ids;
    }
};

TEST_F(BookingListRowsTest, EveryOrderShowsTheRowsOfAFullSortForwardsBackwardsAndByJumps) {
    AddBookings(connection, 1, 1234);
    for (const BookingListKey key :
         {BookingListKey::None, BookingListKey::Start, BookingListKey::End, BookingListKey::ResourceName,
          BookingListKey::Client, BookingListKey::Status, BookingListKey::BookingId})
        for (const bool descending : {false, true}) {
            SCOPED_TRACE(testing::Message() << "key " << int(key) << (descending ? " descending" : " ascending"));
            const std::vector<qint32> expected = Expected(key, descending);
            BookingListRows rows(connection.Engine(), std::nullopt);
            rows.SetOrder(key, descending);
            ASSERT_EQ(rows.Count(), 1234);
            EXPECT_EQ(Ids(rows), expected);
            // Back from the end: each page read before the one held.
            std::vector<qint32> backwards(expected.size());
            for (int i = rows.Count() - 1; i >= 0; --i) backwards[static_cast<size_t>(i)] = rows.At(i).BookingId;
            EXPECT_EQ(backwards, expected);
            for (int jump = 0; jump < 40; ++jump) {
                const int at = random.bounded(rows.Count());
                ASSERT_EQ(rows.At(at).BookingId, expected[static_cast<size_t>(at)]) << "at " << at;
                EXPECT_LE(rows.CachedRows(), kHeld);
            }
            EXPECT_EQ(rows.At(-1).BookingId, 0);
            EXPECT_EQ(rows.At(1234).BookingId, 0);
        }
}

TEST_F(BookingListRowsTest, ScrollingThroughAHundredThousandRowsHoldsEightPagesAtMost) {
    AddBookings(connection, 1, 100000);
    BookingListRows rows(connection.Engine(), std::nullopt);
    rows.SetOrder(BookingListKey::Client, false);
    int most = 0;
    qint32 last = 0;
    for (int i = 0; i < rows.Count(); ++i) {
        last = rows.At(i).BookingId;
        most = std::max(most, rows.CachedRows());
    }
    EXPECT_NE(last, 0);
    EXPECT_EQ(most, kHeld);
}

TEST_F(BookingListRowsTest, TheListedIdsAloneAndNoneForAnEmptyList) {
    AddBookings(connection, 1, 50);
    const std::vector<qint32> chosen{3, 17, 18, 40, 49};
    BookingListRows rows(connection.Engine(), QList<qint32>{3, 17, 18, 40, 49, 400});
    rows.SetOrder(BookingListKey::Client, true);
    EXPECT_EQ(Ids(rows), Expected(BookingListKey::Client, true, chosen));
    BookingListRows none(connection.Engine(), QList<qint32>{});
    EXPECT_EQ(none.Count(), 0);
}

TEST_F(BookingListRowsTest, AnotherUsersInsertAndDeleteAreCountedAgainAtTheNextPageReadKeepingTheRowsPlace) {
    AddBookings(connection, 1, 450);
    BookingListRows rows(connection.Engine(), std::nullopt);
    rows.SetOrder(BookingListKey::Start, false);
    int changes = 0;
    rows.OnChanged = [&changes] { ++changes; };
    EXPECT_EQ(rows.At(0).BookingId, Expected(BookingListKey::Start, false)[0]);
    const qint32 watched = rows.At(250).BookingId;
    // Nothing changed: no count again.
    EXPECT_FALSE(rows.Refresh());
    AddBookings(other, 1000, 30);
    other.Execute(QStringLiteral("DELETE FROM Bookings WHERE BookingId IN (2, 3, 5, 7)"));
    // A held page shows what it held until a page is read.
    EXPECT_EQ(rows.Count(), 450);
    EXPECT_EQ(rows.At(440).BookingId, Expected(BookingListKey::Start, false)[440]);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(rows.Count(), 476);
    EXPECT_EQ(Ids(rows), Expected(BookingListKey::Start, false));
    const std::vector<qint32> now = Expected(BookingListKey::Start, false);
    EXPECT_EQ(rows.IndexOf(watched), std::find(now.begin(), now.end(), watched) - now.begin());
    EXPECT_EQ(rows.IndexOf(2), -1);
    // This connection's own save too.
    connection.Execute(QStringLiteral("DELETE FROM Bookings WHERE BookingId = 9"));
    EXPECT_TRUE(rows.Refresh());
    EXPECT_EQ(rows.Count(), 475);
}

TEST_F(BookingListRowsTest, ADeletedRowStaysAtItsPlaceAndTheStatusOrderPutsDeletedBeforeModified) {
    AddBookings(connection, 1, 350);
    BookingListRows rows(connection.Engine(), std::nullopt);
    rows.SetOrder(BookingListKey::Client, false);
    const std::vector<qint32> before = Expected(BookingListKey::Client, false);
    // Deleted at the first row, inside a page, at a page's edge and at the last.
    for (const int at : {0, 150, 199, 200, 349}) {
        const BookingListRow row = rows.At(at);
        rows.MarkDeleted(row);
        connection.Execute(QStringLiteral("DELETE FROM Bookings WHERE BookingId = %1").arg(row.BookingId));
    }
    EXPECT_EQ(Ids(rows), before);
    EXPECT_EQ(rows.IndexOf(before[199]), 199);
    EXPECT_EQ(rows.IndexOf(before[201]), 201);
    rows.SetOrder(BookingListKey::Client, true);
    std::vector<qint32> reversed(before.rbegin(), before.rend());
    EXPECT_EQ(Ids(rows), reversed);

    rows.MarkModified(before[10]);
    rows.MarkModified(before[5]);
    rows.SetOrder(BookingListKey::Status, false);
    const std::vector<qint32> ids = Ids(rows);
    ASSERT_EQ(ids.size(), 350u);
    std::vector<qint32> deleted{before[0], before[150], before[199], before[200], before[349]};
    // Equal statuses in the file's order, the ids' reverse here.
    std::sort(deleted.begin(), deleted.end(), std::greater<>());
    std::vector<qint32> modified{before[5], before[10]};
    std::sort(modified.begin(), modified.end(), std::greater<>());
    EXPECT_EQ(std::vector<qint32>(ids.end() - 7, ids.end() - 2), deleted);
    EXPECT_EQ(std::vector<qint32>(ids.end() - 2, ids.end()), modified);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end() - 7, std::greater<>()));
    rows.SetOrder(BookingListKey::Status, true);
    EXPECT_EQ(Ids(rows), std::vector<qint32>(ids.rbegin(), ids.rend()));
    EXPECT_EQ(rows.IndexOf(before[10]), before[10] == modified[0] ? 1 : 0);
    EXPECT_EQ(rows.IndexOf(ids[ids.size() - 8]), 7);
    EXPECT_EQ(rows.MarkOf(before[5]), data::BookingListMark::Modified);
    EXPECT_EQ(rows.MarkOf(before[0]), data::BookingListMark::Deleted);
    EXPECT_EQ(rows.MarkOf(before[1]), data::BookingListMark::None);
}

// The statements leave out only the kept rows whose bookings are still in the file: one marked Deleted while its
// booking is there (put back by another user) is listed once, at its place, in every order.
TEST_F(BookingListRowsTest, ADeletedRowWhoseBookingIsStillInTheFileIsListedOnceInEveryOrder) {
    AddBookings(connection, 1, 250);
    BookingListRows file(connection.Engine(), std::nullopt);
    file.SetOrder(BookingListKey::None, false);
    const BookingListRow row = file.At(120);
    for (const BookingListKey key :
         {BookingListKey::None, BookingListKey::Start, BookingListKey::End, BookingListKey::ResourceName,
          BookingListKey::Client, BookingListKey::Status, BookingListKey::BookingId})
        for (const bool descending : {false, true}) {
            SCOPED_TRACE(testing::Message() << "key " << int(key) << (descending ? " descending" : " ascending"));
            BookingListRows rows(connection.Engine(), std::nullopt);
            rows.SetOrder(key, descending);
            rows.MarkDeleted(row);
            const std::vector<qint32> expected = Expected(key, descending, {}, {}, {row.BookingId});
            EXPECT_EQ(Ids(rows), expected);
            EXPECT_EQ(rows.IndexOf(row.BookingId),
                      std::find(expected.begin(), expected.end(), row.BookingId) - expected.begin());
        }
}

// Sorted by status, the marked rows and the others are read as bands one after another: the rows are those of a
// full sort wherever the marked rows lie in the file and wherever a page's edge meets the bands' boundary, read on
// from a page's edge either way or at a page's place. A place among the unmarked rows is found by counting along the
// rowids and taking off the marked rows passed, so the cases put marked rows just before, on and just after the
// places of the pages, and the places of the rows on either side of them are checked.
TEST_F(BookingListRowsTest, TheStatusOrderShowsTheRowsOfAFullSortWhereverTheMarksAndThePageEdgesLie) {
    constexpr int kRows = 1234;
    AddBookings(connection, 1, kRows);
    const std::vector<qint32> stored = Expected(BookingListKey::None, false);
    BookingListRows file(connection.Engine(), std::nullopt);
    file.SetOrder(BookingListKey::None, false);
    // Modified: `count` rows from the stored place `first` on, `step` apart; marked Deleted: the rows at the stored
    // places of `deleted`, which stay in the file (put back after the window marked them).
    struct Case {
        const char* name;
        bool descending;
        size_t first;
        size_t count;
        size_t step;
        std::vector<size_t> deleted;
    };
    const Case cases[] = {
        {"no marks", false, 0, 0, 1, {}},
        {"no marks", true, 0, 0, 1, {}},
        {"at the start", false, 0, 5, 1, {}},
        {"at the start", true, 0, 5, 1, {}},
        {"in the middle", false, 600, 5, 1, {}},
        {"in the middle", true, 600, 5, 1, {}},
        {"at the end", false, 1229, 5, 1, {}},
        {"at the end", true, 1229, 5, 1, {}},
        // Ascending the modified rows come after the other 1234 - count.
        {"boundary on a page edge", false, 3, 34, 30, {}},
        {"boundary a row after a page edge", false, 3, 33, 30, {}},
        {"boundary a row before a page edge", false, 3, 35, 30, {}},
        // Descending they come first.
        {"boundary on a page edge", true, 5, 100, 12, {}},
        {"boundary a row before a page edge", true, 5, 99, 12, {}},
        {"boundary a row after a page edge", true, 5, 101, 12, {}},
        // Marked rows of both kinds just before a page's place among the unmarked rows, on it and just after it,
        // so the rows passed to reach it hold some of them, all of them or none.
        {"marks before a place", false, 197, 3, 1, {195, 196}},
        {"marks on a place", false, 300, 2, 2, {301, 303}},
        {"marks after a place", false, 401, 3, 1, {404}},
        {"marks before a place", true, 1034, 3, 1, {1032, 1033}},
        {"marks on a place", true, 1035, 2, 2, {1034, 1036}},
        {"marks after a place", true, 1032, 3, 1, {1035}},
        {"marks on both sides of every place", false, 99, 12, 100, {100, 500, 900}},
        {"marks on both sides of every place", true, 33, 12, 100, {34, 634, 1134}},
        // No unmarked rows, and one behind all the marked ones.
        {"every row marked", false, 0, 1230, 1, {1230, 1231, 1232, 1233}},
        {"every row marked", true, 0, 1234, 1, {}},
        {"the last row unmarked", false, 0, 1233, 1, {}},
        {"the first row unmarked", true, 1, 1233, 1, {}},
    };
    constexpr int kPage = BookingListRows::kPageRows;
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.name << (test.descending ? " descending" : " ascending"));
        std::vector<qint32> modified;
        for (size_t i = 0; i < test.count; ++i) modified.push_back(stored[test.first + i * test.step]);
        std::vector<BookingListRow> deletedRows;
        std::vector<qint32> deleted;
        for (const size_t place : test.deleted) {
            deletedRows.push_back(file.At(static_cast<int>(place)));
            deleted.push_back(deletedRows.back().BookingId);
        }
        const std::vector<qint32> expected = Expected(BookingListKey::Status, test.descending, {}, modified, deleted);
        const auto marked = [&](BookingListRows& rows) {
            rows.SetOrder(BookingListKey::Status, test.descending);
            for (const qint32 id : modified) rows.MarkModified(id);
            for (const BookingListRow& row : deletedRows) rows.MarkDeleted(row);
        };
        BookingListRows rows(connection.Engine(), std::nullopt);
        marked(rows);
        ASSERT_EQ(rows.Count(), kRows);
        EXPECT_EQ(Ids(rows), expected);
        std::vector<qint32> backwards(expected.size());
        for (int i = kRows - 1; i >= 0; --i) backwards[static_cast<size_t>(i)] = rows.At(i).BookingId;
        EXPECT_EQ(backwards, expected);
        // The places of the rows where the file goes from marked to unmarked rows or back, and of its first and
        // last.
        std::vector<size_t> sought{0, stored.size() - 1};
        for (size_t i = 0; i + 1 < stored.size(); ++i)
            if ((Status(stored[i], modified, deleted) == 0) != (Status(stored[i + 1], modified, deleted) == 0))
                sought.insert(sought.end(), {i, i + 1});
        for (const size_t at : sought) {
            const auto place = std::find(expected.begin(), expected.end(), stored[at]) - expected.begin();
            ASSERT_EQ(rows.IndexOf(stored[at]), place) << "booking " << stored[at];
        }
        // Each page first, at its place, then the pages on either side of it from its edges.
        for (int page = 0; page * kPage < kRows; ++page) {
            BookingListRows jumped(connection.Engine(), std::nullopt);
            marked(jumped);
            for (const int at : {page * kPage, std::min(page * kPage + kPage, kRows) - 1, page * kPage - 1,
                                 page * kPage - kPage, page * kPage + kPage, page * kPage + kPage * 2 - 1}) {
                if (at < 0 || at >= kRows) continue;
                EXPECT_EQ(jumped.At(at).BookingId, expected[static_cast<size_t>(at)])
                    << "page " << page << " at " << at;
            }
        }
    }
}

// A page, from an edge or at a place, is read by walking an index of the key (the resources' names and each
// one's bookings, or the file's order within a status), so the engine never sorts every booking for it; only the
// few marked rows may be sorted after they are looked up.
TEST_F(BookingListRowsTest, EachOrderPicksAPageThroughAnIndexWithoutASortOfEveryBooking) {
    AddBookings(connection, 1, 50);
    BookingListRows rows(connection.Engine(), std::nullopt);
    for (const BookingListKey key :
         {BookingListKey::None, BookingListKey::Start, BookingListKey::End, BookingListKey::ResourceName,
          BookingListKey::Client, BookingListKey::Status, BookingListKey::BookingId})
        for (const bool descending : {false, true})
            for (const bool fromEdge : {false, true})
                for (const bool backwards : {false, true}) {
                    rows.SetOrder(key, descending);
                    rows.MarkModified(7);
                    rows.MarkModified(30);
                    rows.Count();
                    for (const QString& statement : rows.PageRowIds(fromEdge, backwards)) {
                        const auto plan = connection.Engine().Native().Prepare("EXPLAIN QUERY PLAN " + statement);
                        QStringList steps;
                        while (plan->Step()) steps << plan->Value(3).toString();
                        const QString text = steps.join(u';');
                        SCOPED_TRACE(text.toStdString());
                        EXPECT_FALSE(text.contains(QLatin1String("TEMP B-TREE")) &&
                                     text.contains(QLatin1String("SCAN")));
                    }
                }
}

}  // namespace
