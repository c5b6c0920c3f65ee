// Saving many new bookings in one write transaction with the checks and History of single saves.
#include "data/bookings/BookingBatch.h"

#include "data/bookings/BookingConflicts.h"
#include "data/bookings/BookingRecord.h"
#include "data/bookings/History.h"
#include "data/bookings/NewBookingId.h"
#include "data/bookings/OptionalText.h"
#include "platform/db/ADOConnection.h"
#include "platform/sql/Connection.h"
#include "platform/sql/Statement.h"

namespace data {
namespace {

// The columns a new booking's row is written with: Trans, then those of TBookingRecord::Save in its order.
QStringList BookingColumns(const TUDFField* udf1, const TUDFField* udf2) {
    // The order here is the bind order Store builds its values in: entry i of this list is bound
    // to :Vi, so a column added here needs its value at the same place in Store.
    QStringList columns = {
        QStringLiteral("Trans"),        QStringLiteral("BookingId"),  QStringLiteral("GroupBookingId"),
        QStringLiteral("Ep"),           QStringLiteral("Owner"),      QStringLiteral("ResourceId"),
        QStringLiteral("BookingStart"), QStringLiteral("BookingEnd"), QStringLiteral("Client"),
        QStringLiteral("Email"),        QStringLiteral("Phone"),      QStringLiteral("Address"),
        QStringLiteral("Description"),  QStringLiteral("Notes"),      QStringLiteral("Reminder")};
    // A custom column is added only when its field is given, the same test Store uses to append
    // its value, so both lists keep the same length: 15 without custom columns, 16 or 17 with
    // them.
    for (const TUDFField* custom : {udf1, udf2})
        if (custom) columns << custom->FieldName;
    return columns;
}

// Each column gets a placeholder numbered by its position: the columns Trans and BookingId into
// Bookings give INSERT INTO [Bookings] ([Trans], [BookingId]) VALUES (:V0, :V1).
QString InsertSql(const QString& table, const QStringList& columns) {
    QStringList names, values;
    for (int i = 0; i < columns.size(); ++i) {
        names << u'[' + columns[i] + u']';
        values << QStringLiteral(":V%1").arg(i);
    }
    return QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
        .arg(table, names.join(QLatin1String(", ")), values.join(QLatin1String(", ")));
}

// Trans of a row as written: true (-1) while staged, empty once committed.
QVariant Staged(const BookingBatch::Settings& settings) { return settings.StagedHistory ? QVariant(-1) : QVariant(); }

// Each statement is prepared once and run once per id, with parameter 0 bound again each time; all
// statements for all ids share one write transaction, so the ids change together or not at all. An
// empty id list commits a transaction that changed nothing.
void ForEachStaged(TADOConnection& connection, const QList<qint32>& bookingIds, const QStringList& statements) {
    WriteTransaction transaction(connection);
    for (const QString& text : statements) {
        const std::unique_ptr<sql::Statement> statement = connection.Engine().Prepare(text);
        for (const qint32 id : bookingIds) {
            // Reset comes before each bind so that the prepared statement can be stepped again
            // with the next id.
            statement->Reset();
            statement->Bind(0, id);
            statement->Step();
        }
    }
    transaction.Commit();
}

}  // namespace

// The Trans <> 0 test limits the update to staged rows; writing 0 marks them committed, and a row
// already at 0 is left alone.
void BookingBatch::CommitStaged(TADOConnection& connection, const QList<qint32>& bookingIds) {
    ForEachStaged(connection, bookingIds,
                  {QStringLiteral("UPDATE Bookings SET Trans = 0 WHERE BookingId = :Id AND Trans <> 0"),
                   QStringLiteral("UPDATE History SET Trans = 0 WHERE BookingId = :Id AND Trans <> 0")});
}

void BookingBatch::RemoveStaged(TADOConnection& connection, const QList<qint32>& bookingIds) {
    // History first: its staged rows name the working bookings.
    ForEachStaged(connection, bookingIds,
                  {QStringLiteral("DELETE FROM History WHERE BookingId = :Id AND Trans <> 0"),
                   QStringLiteral("DELETE FROM Bookings WHERE BookingId = :Id AND Trans <> 0")});
}

// The write transaction is taken here, before any Add, and the insert is prepared once for the
// custom columns the settings give.
BookingBatch::BookingBatch(const Settings& settings) : settings_(settings) {
    TADOConnection& connection = *settings_.Connection;
    transaction_ = std::make_unique<WriteTransaction>(connection);
    sql::Connection& engine = connection.Engine();
    insert_ = engine.Prepare(InsertSql(QStringLiteral("Bookings"), BookingColumns(settings_.Udf1, settings_.Udf2)));
}

BookingBatch::~BookingBatch() = default;

// After CommitPart the transaction is gone until the next Add, so Commit then does nothing.
void BookingBatch::Commit() {
    if (transaction_) transaction_->Commit();
}

void BookingBatch::CommitPart() {
    Commit();
    // Dropping the transaction lets the write lock go; Add opens a new one when it finds none.
    transaction_.reset();
}

const std::optional<ResourceLimits>& BookingBatch::LimitsOf(int resourceId) {
    auto it = limits_.find(resourceId);
    // An empty result is cached too, so each resource's limits are looked up at most once per
    // batch.
    if (it == limits_.end()) it = limits_.insert(resourceId, FindResourceLimits(*settings_.Resources, resourceId));
    return *it;
}

void BookingBatch::Store(qint32 id, const TBookingRecord& booking, qint32 groupId) {
    // Trans as a committed change leaves it: empty.
    QVariantList values = {Staged(settings_),
                           id,
                           groupId,
                           booking.Ep,
                           booking.Owner,
                           booking.ResourceId,
                           booking.BookingStart(),
                           booking.BookingEnd(),
                           booking.Client,
                           OptionalText(booking.Email),
                           OptionalText(booking.Phone),
                           OptionalText(booking.Address),
                           OptionalText(booking.Description),
                           OptionalText(booking.Notes),
                           OptionalText(booking.Reminder)};
    // The record carries the custom values of the columns it was made for.
    for (const auto& [column, custom] :
         {std::pair{settings_.Udf1, booking.Udf1.get()}, {settings_.Udf2, booking.Udf2.get()}})
        if (column) values << (custom ? custom->Value : QVariant());
    // Reset clears the previous booking's run; the values are then bound by position, in the order
    // of BookingColumns.
    insert_->Reset();
    for (int i = 0; i < values.size(); ++i) insert_->Bind(i, values[i]);
    insert_->Step();
}

void BookingBatch::WriteHistory(qint32 id, const TBookingRecord& booking) {
    // Staged History rows carry the code from the settings and no description; otherwise the code
    // is BookingCreated and the description comes from the booking with no earlier record passed.
    const bool staged = settings_.StagedHistory.has_value();
    HistoryEntry entry;
    entry.BookingId = id;
    entry.Code = settings_.StagedHistory.value_or(HistoryCode::BookingCreated);
    entry.UserId = settings_.UserId;
    entry.Staged = staged;
    if (!staged) entry.Description = booking.DescribeChanges(nullptr, *settings_.Resources);
    WriteHistoryRow(*settings_.Connection, entry);
}

BatchOutcome BookingBatch::Add(const TBookingRecord& booking, BatchGroup group) {
    // A transaction that CommitPart dropped is taken again here.
    if (!transaction_) transaction_ = std::make_unique<WriteTransaction>(*settings_.Connection);
    BatchOutcome outcome;
    outcome.Validation = ValidateBookingValues({booking.Client, booking.BookingStart(), booking.BookingEnd()},
                                               LimitsOf(booking.ResourceId), settings_.Global, settings_.Today);
    // An invalid booking returns before an id is drawn, with BookingId 0 and Conflicts left at its
    // default.
    if (outcome.Validation != data::ValidationCode::Valid) return outcome;
    // Drawn before the row's savepoint: a draw is never given back, so a row that fails leaves the next one a
    // fresh id rather than its own.
    const qint32 id = NewBookingId(*settings_.Connection);
    // A row that fails part-way leaves neither its booking nor its History row; the batch goes on.
    WriteTransaction row(*settings_.Connection);
    // HeadsNew makes the new id its own group id, so id 501 is stored with GroupBookingId 501;
    // otherwise the record's GroupBookingId is kept.
    Store(id, booking, group == BatchGroup::HeadsNew ? id : booking.GroupBookingId);
    // The check runs after Store so that the booking's own row is found (FindBookingConflicts
    // answers Error without it), and the rows this batch stored earlier count as overlaps.
    outcome.Conflicts = FindBookingConflicts(*settings_.Connection, booking.ResourceId, id, booking.BookingStart(),
                                             booking.BookingEnd());
    if (outcome.Conflicts.Status != BookingStatus::Ok) {
        // Rolling back the row's transaction removes the row just stored; the outcome keeps
        // BookingId 0 and the conflicts found.
        row.Rollback();
        return outcome;
    }
    // The History row is written only for a booking that passed the check, inside the same row
    // transaction.
    WriteHistory(id, booking);
    row.Commit();
    outcome.BookingId = id;
    return outcome;
}

}  // namespace data
