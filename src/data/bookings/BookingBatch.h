// The bulk path for callers that save many new bookings at once (a repeat run, an import).
#pragma once

#include "data/bookings/BookingValidation.h"
#include "data/bookings/Bookings.h"
#include "data/bookings/History.h"
#include "data/bookings/WriteTransaction.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class TADOConnection;
class TBookingRecord;
class TDataSet;
class TUDFField;

namespace sql {
class Statement;
}

namespace data {

// What became of one booking of a batch.
struct BatchOutcome {
    // The id the booking was stored under; 0 when it is not stored.
    qint32 BookingId = 0;
    // Its validation code (Bookings.h); the overlap check runs only for a valid booking.
    ValidationCode Validation = ValidationCode::Valid;
    // The overlap check: Ok when it was stored, Conflict with the bookings it overlaps, NotChecked for a booking
    // that did not come to it.
    TBookingConflictResult Conflicts;
};

// Which group a booking of a batch joins.
enum class BatchGroup {
    // The one its GroupBookingId names, or none.
    AsRecorded,
    // A new group that it heads: its own new id becomes its GroupBookingId.
    HeadsNew,
};

// All of a batch goes to disk in one write transaction, or none of it: nobody sees a half-stored batch, so its
// rows are written as committed rows at once. Each booking passes what a single save of a new booking does: it
// is validated, gets a new id and is stored, checked for overlaps with every stored booking (those of the batch
// added before it included), and either kept with its History row (code 1, described as a new booking) or
// taken out again. A booking whose store fails (a value its column refuses) raises with nothing of it left;
// the batch may go on, and its id is not drawn again.
class BookingBatch {
public:
    struct Settings {
        TADOConnection* Connection = nullptr;
        // The resource shadow table: limits and names of the resources.
        TDataSet* Resources = nullptr;
        RestrictLimit Global;
        TDateTime Today = 0;
        // The History rows' user id, already cut to its column.
        QString UserId;
        // The database's custom booking columns, null when absent.
        const TUDFField* Udf1 = nullptr;
        const TUDFField* Udf2 = nullptr;
        // Set: the rows and their History rows (of this code, with no description) are written staged
        // (Trans = true), for the caller to commit or take out with CommitStaged and RemoveStaged.
        std::optional<HistoryCode> StagedHistory;
    };

    // Takes the write lock, and again at the first Add after a CommitPart.
    explicit BookingBatch(const Settings& settings);
    // Rolls back unless committed.
    ~BookingBatch();
    BookingBatch(const BookingBatch&) = delete;
    BookingBatch& operator=(const BookingBatch&) = delete;

    // Saves the record's values (its BookingId is not used) as a new booking in the group given.
    BatchOutcome Add(const TBookingRecord& booking, BatchGroup group = BatchGroup::AsRecorded);
    void Commit();
    // A staged batch: commits the rows staged so far (still staged, this instance's, for the caller to commit or take
    // out) and lets the write lock go until the next Add, so that a long batch keeps nobody's save waiting.
    void CommitPart();

    // Staged bookings and their History rows, in one write transaction each: made committed, or deleted.
    static void CommitStaged(TADOConnection& connection, const QList<qint32>& bookingIds);
    static void RemoveStaged(TADOConnection& connection, const QList<qint32>& bookingIds);

private:
    const std::optional<ResourceLimits>& LimitsOf(int resourceId);
    void Store(qint32 id, const TBookingRecord& booking, qint32 groupId);
    void WriteHistory(qint32 id, const TBookingRecord& booking);

    Settings settings_;
    std::unique_ptr<WriteTransaction> transaction_;
    QHash<int, std::optional<ResourceLimits>> limits_;
    // Prepared once for the whole batch.
    std::unique_ptr<sql::Statement> insert_;
};

}  // namespace data
