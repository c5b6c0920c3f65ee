// BookingListRows: the booking list's rows read from the file a page at a time, in the order the user sorts by.
#pragma once

#include "platform/rtl/DateUtils.h"
#include "platform/sql/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <vector>

namespace data {

struct BookingListRow {
    // The row's place in the file, which orders rows of equal keys.
    qint64 RowId = 0;
    qint32 BookingId = 0;
    TDateTime Start = 0;
    TDateTime End = 0;
    QString ResourceName;
    QString Client;
};

// What the list sorts by; rows of equal keys keep the order they have in the file (an index of the key holds them
// in that order too, so a page of them is read without a sort).
enum class BookingListKey { None, Start, End, ResourceName, Client, Status, BookingId };

// What the window marked a row with after an action on it; the status column sorts by it ("", "Deleted",
// "Modified").
enum class BookingListMark { None = 0, Deleted = 1, Modified = 2 };

// The rows are those of one statement (the listed bookings, with their resources' names) in the chosen order,
// read a page at a time as they are asked for: a page after or before one held goes on from its key, any other
// skips to its place. At most kCachedPages pages are held, those used last, so the memory does not grow with the
// file. Rows whose booking is gone but which the window keeps showing (marked Deleted) are placed among the
// others by their keys. When the file changed since the rows were counted (another user's save, or this
// connection's), the next page read counts them again first and forgets every page held, so no two pages of
// different moments are shown together.
class BookingListRows {
public:
    static constexpr int kPageRows = 100;
    static constexpr int kCachedPages = 8;

    // The bookings of the ids, or every booking when there are none.
    BookingListRows(const sql::Connection& connection, std::optional<QList<qint32>> bookingIds);

    void SetOrder(BookingListKey key, bool descending);
    // The number of rows (counted at the first call after a change).
    int Count();
    // The row at the index; past the last row (the rows changed meanwhile) an empty one.
    const BookingListRow& At(int index);
    // Where the booking's row now is; -1 when it is not listed.
    int IndexOf(qint32 bookingId);
    // Counts again when the file changed since the rows were read; true when it did.
    bool Refresh();

    BookingListMark MarkOf(qint32 bookingId) const;
    void MarkModified(qint32 bookingId);
    // The row stays listed with its last values, wherever its booking went.
    void MarkDeleted(const BookingListRow& row);

    // The rows held now, for the tests of what is kept.
    int CachedRows() const;
    // The statements that pick a page's rowids, for each band of rows (see Band): from a held page's edge row
    // (bound first, its key and rowid) or at a place (bound last, the rows and the rows skipped; in the band of the
    // unmarked rows, the walk along the rowids to the place and the read from the rowid found there), for the
    // tests of the engine's plans.
    QStringList PageRowIds(bool fromEdge, bool backwards) const;
    // Runs whenever the rows were counted again because the file changed.
    std::function<void()> OnChanged;

private:
    struct Page {
        int number = 0;
        std::vector<BookingListRow> rows;
    };
    // The rows in the order shown are bands read one after another. Sorted by status, each status is a band in the
    // file's order (or its reverse), so a page is read along the rowids (the marked bands hold few rows) and the
    // engine never sorts every row by an expression; any other order is a single band of every row by its key.
    struct Band {
        // The status of the band's rows; none for the band of every row.
        std::optional<BookingListMark> mark;
        // Empty for every row.
        QString condition;
        int rows = 0;
        // In the band of the unmarked rows, the rowids of the listed rows it leaves out (the marked ones),
        // ascending: a place in it is found by walking the rowids alone and taking these off, since testing every
        // row walked against the marks costs more than the walk.
        std::optional<std::vector<qint64>> leftOut;
    };
    struct Kept {
        BookingListRow row;
        // The rows the statement lists before it, and its place among all rows, worked out at each count.
        int liveBefore = 0;
        int index = 0;
    };

    // Empty when the rowids alone order the rows (no key, or within a status band).
    QString KeyExpression() const;
    // FROM and WHERE of every statement, with the condition too when there is one; the kept rows still in the file
    // are left out unless asked for.
    QString Selection(const QString& condition = {}, bool keptToo = false) const;
    // The condition of the rows after (or before) the row in ascending order, and what it binds.
    QString KeyedAfter(bool after) const;
    // Whether the row lies in the band.
    bool Holds(const Band& band, const BookingListRow& row) const;
    QVariantList KeyedValues(const BookingListRow& row) const;
    QString OrderBy(bool reversed) const;
    // The row's sort key, as the statement's key expression reads it.
    QVariant KeyOf(const BookingListRow& row) const;
    // Whether a sorts before b (kept rows among themselves).
    bool Before(const BookingListRow& a, const BookingListRow& b) const;
    void Recount();
    // The bands of the order, counted.
    void CountBands();
    // The rowids of the bookings that are listed (kept ones too), ascending.
    std::vector<qint64> RowIdsOf(const std::vector<qint32>& bookingIds) const;
    // The rows the band leaves out before the rowid, in the order (or against it).
    int LeftOutBefore(const Band& band, qint64 rowId, bool backwards) const;
    // The statement that walks the rowids of the listed rows in the order (or against it) past the rows skipped.
    QString AlongRowIds(bool backwards) const;
    // The condition of the rows from a rowid on, in the order (or against it).
    QString FromRowId(bool backwards) const;
    // In a band that leaves rows out, the rowid from which its rows after the rows skipped are read on; none past
    // its last.
    std::optional<qint64> RowIdAt(const Band& band, bool backwards, int skipped) const;
    // The bands and the kept rows' places in the order.
    void PlaceKept();
    // The order changed: the pages go and the kept rows are placed again; the count stays.
    void Reorder();
    // The rows the statement lists before the row in the order.
    int LiveRowsBefore(const BookingListRow& row) const;
    const BookingListRow& LiveRow(int liveIndex);
    // The statement that picks a band's rowids in the order (or against it) after the condition.
    QString RowIds(const Band& band, const QString& condition, bool backwards) const;
    // Appends the band's rows after the condition, the limit of them after the rows skipped.
    void ReadBand(const Band& band, const QString& condition, QVariantList values, bool backwards, int limit,
                  int skipped, std::vector<BookingListRow>& rows) const;
    // Appends the band's rows at a place in it: the limit of them after the rows skipped.
    void ReadBandAt(const Band& band, bool backwards, int limit, int skipped, std::vector<BookingListRow>& rows) const;
    Page& ReadPage(int number);
    std::list<Page>::iterator Find(int number);
    // The held page, now the one used last; null when it is not held.
    Page* Held(int number);

    const sql::Connection& connection_;
    std::optional<QList<qint32>> bookingIds_;
    BookingListKey key_ = BookingListKey::ResourceName;
    bool descending_ = false;
    std::map<qint32, BookingListMark> marks_;
    std::vector<Kept> kept_;
    // The bookings of the kept rows that were still in the file at the last count.
    std::vector<qint32> keptInFile_;
    std::optional<sql::ChangeMark> countedAt_;
    bool placed_ = false;
    int liveCount_ = 0;
    // In the order shown; counted with the kept rows' places.
    std::vector<Band> bands_;
    // Most recently used first.
    std::list<Page> pages_;
    BookingListRow empty_;
};

}  // namespace data
