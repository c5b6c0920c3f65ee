// The booking rules below the windows: saves of a booking or a group's members, repeat runs, task saves, deletes
// of bookings and tasks and group membership, each one write transaction.
#pragma once

#include "data/bookings/BookingValidation.h"
#include "data/bookings/Bookings.h"
#include "data/bookings/History.h"
#include "platform/rtl/DateUtils.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TADOConnection;
class TADOQuery;
class TADOTable;
class TBookingRecord;
class TDataSet;
class TTaskRecord;
class TTrans;

namespace data {

class WriteTransaction;

// What became of a delete of a booking or a task.
enum class DeleteResult {
    // The row is gone, written together with its History row (and a booking's task with the task's).
    Deleted,
    // Another program deleted it meanwhile; nothing was written.
    Gone,
    // Its task belongs to somebody the user may not delete it for; nothing was written.
    TaskRefused,
    // Another user changed it since the user's window read it; nothing was written.
    ChangedByOther,
};

struct DeleteOutcome {
    DeleteResult Result = DeleteResult::Gone;
    // The booking's task, 0 when it has none.
    int TaskId = 0;
};

enum class AttachResult {
    Attached,
    // The id names neither a booking nor a group; nothing was written.
    GroupNotFound,
};

// The data module's tables a save works through: the Bookings entry (the row the user edits) with the shadow table
// the overlap check reads, the change sets over Bookings and History, and what validation reads.
struct BookingTables {
    TADOTable* Bookings = nullptr;
    TADOTable* Shadow = nullptr;
    TADOTable* History = nullptr;
    TADOTable* Resources = nullptr;
    TDataSet* Global = nullptr;
    TADOQuery* TasksHistory = nullptr;
    TTrans* BookingsTrans = nullptr;
    TTrans* HistoryTrans = nullptr;
    // The user whole, for the columns that cut it themselves (Owner, History's Userid).
    QString UserId;
    TDateTime Today = 0;
    // The last booking an overlap check found in conflict.
    qint32* LastConflictId = nullptr;
};

// What became of a save of a booking or of a group's members.
enum class SaveResult {
    // Every change is on disk.
    Saved,
    // A reviewed commit (CommitStaged) applied, but some member could not be (deleted or changed by another user
    // during the review): the outcome's CommitError says why. A save (SaveBookings) is never stored in part.
    PartlySaved,
    // A group's member was refused: the accepted changes stay staged, visible to others, for the caller to
    // review and then commit or roll back (CommitStaged, RollbackStaged).
    Review,
    // Refused (an overlap, or the booking gone): nothing was written.
    Refused,
    // The window's own booking (BookingSave::BookingId) is no longer what its window read: another user changed
    // or deleted it since (its result's Status says which). Nothing was written; the user decides what next.
    ChangedByOther,
};

struct BookingSave {
    // New: Edited is a booking not stored yet, written with every value (under the id drawn with its entry, or a
    // new one when it has none) and checked; Existing: Edited's changed fields go into each booking of Ids.
    BookingKind Kind = BookingKind::Existing;
    // The bookings the change applies to, in the order their results are given; a new booking's is Edited's id.
    QList<qint32> Ids;
    // The edited booking with its changed flags, read as values only: the engine writes them through its own table,
    // never through the record's dataset, and leaves the record as it is (a new booking's drawn id is the
    // outcome's).
    const TBookingRecord* Edited = nullptr;
    // The booking the window shows: its change overlapping only its old self is Original, a member's Ok.
    qint32 BookingId = 0;
    // A group's refused members are reviewed rather than refusing the whole save.
    bool ReviewRefusals = false;
    // Whether the stored row of a booking of Ids (read inside the save's write transaction) still holds what the
    // user's window read of it. One that does not was changed by another user since and is not written
    // (ChangedByOther), nor is one that is gone (DeletedByOther): there are no row locks, so this is what keeps a
    // save from undoing another user's. Unset: the bookings are written without the comparison.
    std::function<bool(const TBookingRecord& stored)> StillAsRead;
    // Run inside the save's write transaction once every change is applied, before it commits, with the window's
    // booking id (a new booking's drawn one): what goes to disk with the booking or not at all (its task).
    std::function<void(qint32 bookingId)> Also;
};

// What became of a commit of staged change sets after a review: Saved, or PartlySaved with why.
struct StagedCommit {
    SaveResult Result = SaveResult::Saved;
    QString CommitError;
};

struct BookingSaveOutcome {
    SaveResult Result = SaveResult::Refused;
    // Per id of the request, its result; NotChecked for one the save did not come to.
    QList<TBookingConflictResult> Results;
    // BookingCreated or BookingModified when some change was accepted (staged with its History row).
    std::optional<HistoryCode> Action;
    // The window's booking: a new booking's drawn id.
    qint32 BookingId = 0;
    // Said once the write transaction has ended.
    QStringList Notices;
};

// One booking of a repeat run: where and when (in), what became of it (out).
struct RepeatSlot {
    int ResourceId = 0;
    TDateTime Start = 0;
    TDateTime End = 0;
    BookingStatus Status = BookingStatus::Ok;
    // The validation code of a booking the checks refused.
    std::optional<ValidationCode> Refusal;
    // The staged booking's id; 0 when the user may not book the resource, -1 when nothing was staged.
    qint32 BookingId = -1;
    TBookingConflictResult Result;
};

struct RepeatRun {
    // The series' booking: its values go into every slot. Its id and group are the series' original and group;
    // without an id (a new booking) the first slot that is kept becomes both, and both stay -1 when none is kept.
    const TBookingRecord* Pattern = nullptr;
    BookingKind PatternKind = BookingKind::Existing;
    qint32 OriginalBookingId = -1;
    qint32 GroupBookingId = -1;
    // Whether the user may book a resource; asked slot by slot until it says no for that resource.
    std::function<bool(int resourceId)> MayWrite;
    std::vector<RepeatSlot> Slots;
};

// The working rows of both change sets, by id.
struct StagedRows {
    QList<qint32> Bookings;
    QList<qint32> History;
};

// The state of the task shown with a booking; the values are those the booking window has always kept.
enum class TaskState : int { Unchanged = 0, Existing = 1, New = 2, Delete = 3 };

// Every change goes to disk in one write transaction taken at once, or not at all: a failure at any point (the
// lock refused, a statement or the commit failing) rolls it back and raises, so the caller shows the file as it
// was. Nothing is shown from here; the caller turns the answers into its messages.
class BookingEngine {
public:
    // userId: the History rows' user, already cut to its column.
    BookingEngine(TADOConnection& connection, QString userId, BookingTables tables = {});

    // Deletes the booking with its task, writing a History row for each of them. mayDeleteTask answers for the
    // task's owner, asked under the write lock so that the task deleted is the one it was asked about. With
    // stillAsRead (as BookingSave's) the stored booking is first compared with what the user's window read of it:
    // a booking another user changed since is not deleted (ChangedByOther).
    DeleteOutcome DeleteBooking(int bookingId, const std::function<bool(const QString& taskOwner)>& mayDeleteTask,
                                const std::function<bool(const TBookingRecord& stored)>& stillAsRead = {});

    // Deletes the task with its History row; the caller has asked whether the user may.
    DeleteResult DeleteTask(int taskId);

    // Puts the booking into the group of the entered id: that of the booking with that id (which heads a group
    // of its own when it had none), else the group of that number.
    AttachResult AttachToGroup(int bookingId, int enteredId);
    void DetachFromGroup(int bookingId);

    // The booking's client, period and limits checked, as a save checks them; resourceId: its resource.
    ValidationCode ValidateEntry(const BookingValues& booking, int resourceId) const;
    // Posts the engine's own Bookings row: Posted, or Failed with the row left in its edit state. A failure of the
    // file itself, or one that ended the caller's write transaction, raises.
    PostResult PostEntry() const;
    // The overlap check of the booking, which must be stored (staged): any other booking of its resource, committed
    // or staged, that overlaps its period.
    TBookingConflictResult CheckEntryConflicts(const TBookingRecord& booking) const;
    // The same check for a period that is no booking: whether any booking of the resource, committed or staged,
    // overlaps it (the availability search).
    TBookingConflictResult CheckPeriodConflicts(int resourceId, TDateTime start, TDateTime end) const;

    // One write transaction for a save through the change sets, taken at once; the staged rows an earlier failure
    // of this program left are taken out first when no set is active.
    std::unique_ptr<WriteTransaction> BeginSave();
    // Saves a new booking or the edited values into the bookings of the request, in one write transaction (a
    // pending edit or insert of the Bookings entry is dropped first): each staged, checked for overlaps and given
    // its History row, then committed, or kept staged for review. A failure raises after everything staged has gone
    // (ETransWriteError: a write of the commit).
    BookingSaveOutcome SaveBookings(const BookingSave& request);
    // After a review: both change sets committed, then also run, in one write transaction of their own.
    // ETransWriteError and other failures raise with the sets as they were.
    StagedCommit CommitStaged(const std::function<void()>& also = {});
    // Ends both change sets with their staged rows deleted, in one write transaction; when that fails they end
    // anyway (the rows count for nobody once this program ends).
    void RollbackStaged();
    // The Bookings, shadow and History tables read again what is stored, after a write transaction was rolled back.
    void ReadTablesAgain();

    // Stages every slot of a repeat run in order with its History row, in one write transaction that ends before
    // the caller shows the results (others see the staged rows meanwhile): slots refused by rights, by the checks
    // or by an overlap are withdrawn. A failure raises with nothing staged and the change sets ended. An overlap with
    // the series' own original only is Original (OverlapsOnly, the save's rule).
    void StageRepeatRun(RepeatRun& run);

    // The rows both change sets have staged, taken before a commit that may fail and change the sets.
    StagedRows StagedRowsOfSets() const;
    // Deletes those staged rows in one write transaction, ends both change sets and reads the tables again. When
    // the delete fails the sets end all the same and it raises: the rows are this program's own staged rows, which
    // its next save takes out (and which count for nobody once it ends).
    void RemoveStagedRows(const StagedRows& rows);
    // Makes the booking the head of its own group when it has none (inside the caller's write transaction).
    void HeadOwnGroup(int bookingId);

    // The task query's changes as the booking window's task state says, with their History rows, in one write
    // transaction: a new task with the booking's "TaskId" row (none for a task without a booking, bookingId 0), a
    // changed task, or the task deleted.
    void SaveTask(TADOQuery& tasks, TaskState state, int bookingId, const TTaskRecord* snapshot);

private:
    // Inside the caller's write transaction: stages the change of every booking of the request.
    bool StageSave(const BookingSave& request, BookingSaveOutcome& outcome);
    // Inside StageSave: each booking of the request but the one at skipIndex (a new booking) compared with what
    // its window read; false when the window's own booking is stale.
    bool CheckAsRead(const BookingSave& request, BookingSaveOutcome& outcome, int skipIndex);
    // Inside the caller's write transaction: the stored booking against what a window read of it; none when it is
    // still as read.
    std::optional<BookingStatus> StaleStatus(qint32 bookingId,
                                             const std::function<bool(const TBookingRecord& stored)>& stillAsRead);
    // Inside StageRepeatRun's write transaction.
    void StageSlots(RepeatRun& run);
    void RequeryBookings() const;
    // The engine's Bookings row as a value, and its validation.
    std::unique_ptr<TBookingRecord> CurrentRow() const;
    ValidationCode ValidateCurrentRow() const;
    void AddHistory(int bookingId, HistoryCode code, const QString& description) const;

    // Inside the caller's write transaction: the task's row and its History row when it was there.
    bool RemoveTask(const QString& jetSql, const QVariantList& keys, int taskId);

    TADOConnection& connection_;
    QString userId_;
    BookingTables tables_;
};

}  // namespace data
