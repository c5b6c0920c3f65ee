// The booking list's rows: counting, paging by key or by place, the pages held, and the kept rows' places.
#include "data/bookings/BookingListRows.h"

#include "data/bookings/BookingPeriodQuery.h"
#include "platform/sql/Statement.h"

#include <QStringList>
#include <algorithm>

namespace data {

namespace {

// The shown values of the bookings a selection of rowids picks. Every booking has its resource (the file keeps
// its foreign keys), so the rows are as many as the bookings.
QString RowsOf(const QString& rowIds) {
    return "SELECT b.rowid, b.BookingId, b.BookingStart, b.BookingEnd, r.ResourceName, b.Client FROM Bookings b JOIN "
           "Resources r ON r.ResourceId = b.ResourceId WHERE b.rowid IN (" +
           rowIds + ")";
}

BookingListRow ReadRow(const sql::Statement& statement) {
    BookingListRow row;
    row.RowId = statement.Int64(0);
    row.BookingId = static_cast<qint32>(statement.Int64(1));
    row.Start = statement.Double(2);
    row.End = statement.Double(3);
    row.ResourceName = statement.Text(4);
    row.Client = statement.Text(5);
    return row;
}

void BindAll(sql::Statement& statement, const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i) statement.Bind(i, values[i]);
}

QString IdList(const std::vector<qint32>& ids) {
    QStringList texts;
    for (const qint32 id : ids) texts << QString::number(id);
    return texts.join(u',');
}

// Both conditions; either may be empty.
QString And(const QString& first, const QString& second) {
    if (first.isEmpty()) return second;
    if (second.isEmpty()) return first;
    return first + " AND " + second;
}

}  // namespace

BookingListRows::BookingListRows(const sql::Connection& connection, std::optional<QList<qint32>> bookingIds)
    : connection_(connection), bookingIds_(std::move(bookingIds)) {}

void BookingListRows::SetOrder(BookingListKey key, bool descending) {
    key_ = key;
    descending_ = descending;
    Reorder();
}

void BookingListRows::Reorder() {
    pages_.clear();
    placed_ = false;
}

QString BookingListRows::KeyExpression() const {
    switch (key_) {
        // By status its bands order the rows.
        case BookingListKey::None:
        case BookingListKey::Status: return QString();
        case BookingListKey::Start: return QStringLiteral("b.BookingStart");
        case BookingListKey::End: return QLatin1String(kBookingListEnd);
        case BookingListKey::ResourceName: return QStringLiteral("r.ResourceName");
        case BookingListKey::Client: return QStringLiteral("b.Client");
        case BookingListKey::BookingId: return QStringLiteral("b.BookingId");
    }
    return QString();
}

QString BookingListRows::Selection(const QString& condition, bool keptToo) const {
    QString where = condition;
    if (bookingIds_) {
        std::vector<qint32> ids(bookingIds_->begin(), bookingIds_->end());
        where = And(where, ids.empty() ? QStringLiteral("0") : "b.BookingId IN (" + IdList(ids) + ")");
    }
    if (!keptToo && !keptInFile_.empty()) where = And(where, "b.BookingId NOT IN (" + IdList(keptInFile_) + ")");
    // By resource the engine is to walk the resources by name and each one's bookings in the file's order, which
    // is the order itself; left to choose, it sorts every booking before the first page. Any other order reads
    // the bookings alone, so that skipping to a place walks an index of the key without reading the rows skipped.
    const QString from = key_ == BookingListKey::ResourceName
                             ? QStringLiteral("FROM Resources r CROSS JOIN Bookings b ON r.ResourceId = b.ResourceId")
                             : QStringLiteral("FROM Bookings b");
    return from + (where.isEmpty() ? QString() : " WHERE " + where);
}

QString BookingListRows::KeyedAfter(bool after) const {
    const QString key = KeyExpression();
    const QString beyond = after ? QStringLiteral(" > ?") : QStringLiteral(" < ?");
    if (key.isEmpty()) return "b.rowid" + beyond;
    // The key's bound alone first, so that the engine starts from it in an index of the key.
    return key + (after ? " >= ?" : " <= ?") + " AND (" + key + beyond + " OR b.rowid" + beyond + ")";
}

bool BookingListRows::Holds(const Band& band, const BookingListRow& row) const {
    return !band.mark || *band.mark == MarkOf(row.BookingId);
}

QVariantList BookingListRows::KeyedValues(const BookingListRow& row) const {
    if (KeyExpression().isEmpty()) return {row.RowId};
    const QVariant key = KeyOf(row);
    return {key, key, row.RowId};
}

QString BookingListRows::OrderBy(bool reversed) const {
    const QString direction = descending_ != reversed ? QStringLiteral(" DESC") : QString();
    const QString key = KeyExpression();
    return " ORDER BY " + (key.isEmpty() ? QString() : key + direction + ", ") + "b.rowid" + direction;
}

QVariant BookingListRows::KeyOf(const BookingListRow& row) const {
    switch (key_) {
        case BookingListKey::None: return 0;
        case BookingListKey::Start: return row.Start;
        case BookingListKey::End: return row.End;
        case BookingListKey::ResourceName: return row.ResourceName;
        case BookingListKey::Client: return row.Client;
        case BookingListKey::BookingId: return row.BookingId;
        case BookingListKey::Status: return int(MarkOf(row.BookingId));
    }
    return 0;
}

bool BookingListRows::Before(const BookingListRow& a, const BookingListRow& b) const {
    const QVariant keyA = KeyOf(a);
    const QVariant keyB = KeyOf(b);
    int order = keyA.typeId() == QMetaType::QString
                    ? QString::compare(keyA.toString(), keyB.toString(), Qt::CaseInsensitive)
                    : (keyA.toDouble() < keyB.toDouble()   ? -1
                       : keyB.toDouble() < keyA.toDouble() ? 1
                                                           : 0);
    if (order == 0) order = a.RowId < b.RowId ? -1 : a.RowId > b.RowId ? 1 : 0;
    return descending_ ? order > 0 : order < 0;
}

int BookingListRows::LiveRowsBefore(const BookingListRow& row) const {
    int before = 0;
    for (const Band& band : bands_) {
        if (!Holds(band, row)) {
            before += band.rows;
            continue;
        }
        if (band.rows == 0) break;
        // A band that leaves rows out counts every row before this one and takes those off.
        const QString condition = band.leftOut ? KeyedAfter(descending_) : And(band.condition, KeyedAfter(descending_));
        const auto statement =
            connection_.Native().Prepare("SELECT count(*) " + Selection(condition, band.leftOut.has_value()));
        BindAll(*statement, KeyedValues(row));
        statement->Step();
        const int leftOut = band.leftOut ? LeftOutBefore(band, row.RowId, false) : 0;
        return before + static_cast<int>(statement->Int64(0)) - leftOut;
    }
    return before;
}

std::vector<qint64> BookingListRows::RowIdsOf(const std::vector<qint32>& bookingIds) const {
    std::vector<qint64> rowIds;
    if (bookingIds.empty()) return rowIds;
    const auto statement = connection_.Native().Prepare(
        "SELECT b.rowid " + Selection("b.BookingId IN (" + IdList(bookingIds) + ")", true) + " ORDER BY b.rowid");
    while (statement->Step()) rowIds.push_back(statement->Int64(0));
    return rowIds;
}

int BookingListRows::LeftOutBefore(const Band& band, qint64 rowId, bool backwards) const {
    const std::vector<qint64>& rowIds = *band.leftOut;
    if (descending_ != backwards)
        return static_cast<int>(rowIds.end() - std::upper_bound(rowIds.begin(), rowIds.end(), rowId));
    return static_cast<int>(std::lower_bound(rowIds.begin(), rowIds.end(), rowId) - rowIds.begin());
}

QString BookingListRows::AlongRowIds(bool backwards) const {
    return "SELECT b.rowid " + Selection(QString(), true) + OrderBy(backwards) + " LIMIT ? OFFSET ?";
}

QString BookingListRows::FromRowId(bool backwards) const {
    return descending_ != backwards ? QStringLiteral("b.rowid <= ?") : QStringLiteral("b.rowid >= ?");
}

std::optional<qint64> BookingListRows::RowIdAt(const Band& band, bool backwards, int skipped) const {
    // The row sought lies at most as many rows past the place as the band leaves out.
    const auto statement = connection_.Native().Prepare(AlongRowIds(backwards));
    BindAll(*statement, {static_cast<qlonglong>(band.leftOut->size()) + 1, skipped});
    // It is the first row that has as many rows left out before it as rows walked past the place; when that row is
    // left out itself, only left out rows lie between it and the row sought, so the band goes on from it there.
    for (int walked = 0; statement->Step(); ++walked) {
        const qint64 rowId = statement->Int64(0);
        if (LeftOutBefore(band, rowId, backwards) == walked) return rowId;
    }
    return std::nullopt;
}

void BookingListRows::Recount() {
    pages_.clear();
    countedAt_ = connection_.Mark();
    // Only the kept rows still in the file (seldom any) are left out of the statements, and they are counted apart,
    // so that the rows walked are not each tested against every kept one.
    keptInFile_.clear();
    if (!kept_.empty()) {
        std::vector<qint32> ids;
        for (const Kept& kept : kept_) ids.push_back(kept.row.BookingId);
        const auto found =
            connection_.Native().Prepare("SELECT b.BookingId " + Selection("b.BookingId IN (" + IdList(ids) + ")"));
        while (found->Step()) keptInFile_.push_back(static_cast<qint32>(found->Int64(0)));
    }
    const auto statement = connection_.Native().Prepare("SELECT count(*) " + Selection(QString(), true));
    statement->Step();
    liveCount_ = static_cast<int>(statement->Int64(0)) - static_cast<int>(keptInFile_.size());
    PlaceKept();
}

void BookingListRows::CountBands() {
    bands_ = {Band{std::nullopt, QString(), liveCount_, std::nullopt}};
    if (key_ != BookingListKey::Status) return;
    std::vector<qint32> modified;
    for (const auto& [id, mark] : marks_)
        if (mark == BookingListMark::Modified) modified.push_back(id);
    Band marked{BookingListMark::Modified, "b.BookingId IN (" + IdList(modified) + ")", 0, std::nullopt};
    if (!modified.empty()) {
        const auto statement = connection_.Native().Prepare("SELECT count(*) " + Selection(marked.condition));
        statement->Step();
        marked.rows = static_cast<int>(statement->Int64(0));
    }
    std::vector<qint32> leftOut = keptInFile_;
    leftOut.insert(leftOut.end(), modified.begin(), modified.end());
    const Band unmarked{BookingListMark::None,
                        modified.empty() ? QString() : "b.BookingId NOT IN (" + IdList(modified) + ")",
                        liveCount_ - marked.rows, RowIdsOf(leftOut)};
    // The deleted rows are all kept, so their band is empty; it places them between the other two.
    const Band deleted{BookingListMark::Deleted, QStringLiteral("0"), 0, std::nullopt};
    bands_ = {unmarked, deleted, marked};
    if (descending_) std::reverse(bands_.begin(), bands_.end());
}

void BookingListRows::PlaceKept() {
    placed_ = true;
    CountBands();
    for (Kept& kept : kept_) kept.liveBefore = LiveRowsBefore(kept.row);
    std::sort(kept_.begin(), kept_.end(), [this](const Kept& a, const Kept& b) {
        return a.liveBefore != b.liveBefore ? a.liveBefore < b.liveBefore : Before(a.row, b.row);
    });
    for (size_t i = 0; i < kept_.size(); ++i) kept_[i].index = kept_[i].liveBefore + static_cast<int>(i);
}

int BookingListRows::Count() {
    if (!countedAt_) Recount();
    else if (!placed_) PlaceKept();
    return liveCount_ + static_cast<int>(kept_.size());
}

bool BookingListRows::Refresh() {
    const bool changed = countedAt_ && connection_.Mark() != *countedAt_;
    if (changed || !countedAt_) Recount();
    return changed;
}

const BookingListRow& BookingListRows::At(int index) {
    if (index < 0 || index >= Count()) return empty_;
    int keptBefore = 0;
    for (const Kept& kept : kept_) {
        if (kept.index == index) return kept.row;
        if (kept.index < index) ++keptBefore;
    }
    const int live = index - keptBefore;
    if (!Held(live / kPageRows) && Refresh()) {
        if (OnChanged) OnChanged();
        return At(index);
    }
    return LiveRow(live);
}

const BookingListRow& BookingListRows::LiveRow(int liveIndex) {
    Page* page = Held(liveIndex / kPageRows);
    if (!page) page = &ReadPage(liveIndex / kPageRows);
    const size_t offset = static_cast<size_t>(liveIndex % kPageRows);
    return offset < page->rows.size() ? page->rows[offset] : empty_;
}

std::list<BookingListRows::Page>::iterator BookingListRows::Find(int number) {
    return std::find_if(pages_.begin(), pages_.end(), [number](const Page& page) { return page.number == number; });
}

BookingListRows::Page* BookingListRows::Held(int number) {
    const auto found = Find(number);
    if (found == pages_.end()) return nullptr;
    pages_.splice(pages_.begin(), pages_, found);
    return &pages_.front();
}

QString BookingListRows::RowIds(const Band& band, const QString& condition, bool backwards) const {
    return "SELECT b.rowid " + Selection(And(band.condition, condition)) + OrderBy(backwards) + " LIMIT ? OFFSET ?";
}

QStringList BookingListRows::PageRowIds(bool fromEdge, bool backwards) const {
    QStringList statements;
    for (const Band& band : bands_) {
        if (band.leftOut && !fromEdge)
            statements << AlongRowIds(backwards) << RowIds(band, FromRowId(backwards), backwards);
        else statements << RowIds(band, fromEdge ? KeyedAfter(descending_ == backwards) : QString(), backwards);
    }
    return statements;
}

void BookingListRows::ReadBand(const Band& band, const QString& condition, QVariantList values, bool backwards,
                               int limit, int skipped, std::vector<BookingListRow>& rows) const {
    const auto statement =
        connection_.Native().Prepare(RowsOf(RowIds(band, condition, backwards)) + OrderBy(backwards));
    BindAll(*statement, values << limit << skipped);
    while (statement->Step()) rows.push_back(ReadRow(*statement));
}

void BookingListRows::ReadBandAt(const Band& band, bool backwards, int limit, int skipped,
                                 std::vector<BookingListRow>& rows) const {
    if (!band.leftOut) {
        ReadBand(band, QString(), {}, backwards, limit, skipped, rows);
        return;
    }
    const std::optional<qint64> first = RowIdAt(band, backwards, skipped);
    if (first) ReadBand(band, FromRowId(backwards), {static_cast<qlonglong>(*first)}, backwards, limit, 0, rows);
}

BookingListRows::Page& BookingListRows::ReadPage(int number) {
    // A page beside a held one goes on from that one's edge row, however far into the order it lies.
    const auto previous = Find(number - 1);
    const auto next = Find(number + 1);
    const BookingListRow* edge = nullptr;
    bool backwards = false;
    if (previous != pages_.end() && !previous->rows.empty()) edge = &previous->rows.back();
    else if (next != pages_.end() && !next->rows.empty()) {
        edge = &next->rows.front();
        backwards = true;
    }
    Page page;
    page.number = number;
    // From the edge row on in its band, or from the page's place; then on into the next bands.
    bool reached = edge == nullptr;
    int skipped = edge ? 0 : number * kPageRows;
    for (size_t i = 0; i < bands_.size() && page.rows.size() < size_t{kPageRows}; ++i) {
        const Band& band = bands_[backwards ? bands_.size() - 1 - i : i];
        const int limit = kPageRows - static_cast<int>(page.rows.size());
        if (!reached) {
            if (!Holds(band, *edge)) continue;
            reached = true;
            ReadBand(band, KeyedAfter(descending_ == backwards), KeyedValues(*edge), backwards, limit, 0, page.rows);
        } else if (skipped >= band.rows) {
            skipped -= band.rows;
        } else {
            // A place nearer the band's far end is read from there, against the order, to skip fewer rows.
            const int taken = std::min(limit, band.rows - skipped);
            const int beyond = band.rows - skipped - taken;
            if (beyond < skipped) {
                const auto start = static_cast<std::ptrdiff_t>(page.rows.size());
                ReadBandAt(band, !backwards, taken, beyond, page.rows);
                std::reverse(page.rows.begin() + start, page.rows.end());
            } else {
                ReadBandAt(band, backwards, limit, skipped, page.rows);
            }
            skipped = 0;
        }
    }
    if (backwards) std::reverse(page.rows.begin(), page.rows.end());
    pages_.push_front(std::move(page));
    if (pages_.size() > kCachedPages) pages_.pop_back();
    return pages_.front();
}

int BookingListRows::IndexOf(qint32 bookingId) {
    Count();
    for (const Kept& kept : kept_)
        if (kept.row.BookingId == bookingId) return kept.index;
    const auto statement =
        connection_.Native().Prepare(RowsOf("SELECT b.rowid " + Selection(QStringLiteral("b.BookingId = ?"))));
    statement->Bind(0, bookingId);
    if (!statement->Step()) return -1;
    const BookingListRow row = ReadRow(*statement);
    statement->Reset();
    const int live = LiveRowsBefore(row);
    const auto keptBefore =
        std::count_if(kept_.begin(), kept_.end(), [live](const Kept& kept) { return kept.liveBefore <= live; });
    return live + static_cast<int>(keptBefore);
}

BookingListMark BookingListRows::MarkOf(qint32 bookingId) const {
    const auto found = marks_.find(bookingId);
    return found == marks_.end() ? BookingListMark::None : found->second;
}

void BookingListRows::MarkModified(qint32 bookingId) {
    marks_[bookingId] = BookingListMark::Modified;
    if (key_ == BookingListKey::Status) Reorder();
}

void BookingListRows::MarkDeleted(const BookingListRow& row) {
    marks_[row.BookingId] = BookingListMark::Deleted;
    const auto found = std::find_if(kept_.begin(), kept_.end(),
                                    [&row](const Kept& kept) { return kept.row.BookingId == row.BookingId; });
    if (found == kept_.end()) kept_.push_back({row, 0, 0});
    countedAt_.reset();
}

int BookingListRows::CachedRows() const {
    int rows = 0;
    for (const Page& page : pages_) rows += static_cast<int>(page.rows.size());
    return rows;
}

}  // namespace data
