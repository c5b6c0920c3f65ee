// A connection to one database file: the engine's driver boundary under the dataset layer.
#pragma once

#include "platform/sql/Catalog.h"
#include "platform/sql/ConnectionString.h"
#include "platform/sql/Database.h"
#include "platform/sql/LockFile.h"
#include "platform/sql/Statement.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QVariant>
#include <functional>
#include <memory>

namespace sql {

// A schema rowset: column names and rows of values.
struct SchemaRowset {
    QStringList columns;
    QList<QVariantList> rows;
};

// The ADO connection modes the program sees.
inline constexpr int kModeRead = 1;
inline constexpr int kModeShareExclusive = 12;
inline constexpr int kModeShareDenyNone = 16;

// A statement of the connection's cache, lent out reset with its bindings cleared and reset again when the
// lease ends, so that it never holds the file's read lock between uses. A statement asked for while its cached
// one is lent is prepared for the lease alone.
class StatementLease {
public:
    struct Entry {
        std::unique_ptr<Statement> statement;
        bool lent = false;
    };
    explicit StatementLease(std::shared_ptr<Entry> entry) : entry_(std::move(entry)) { entry_->lent = true; }
    explicit StatementLease(std::unique_ptr<Statement> own) : own_(std::move(own)) {}
    ~StatementLease() {
        if (!entry_) return;
        entry_->statement->Reset();
        entry_->lent = false;
    }
    StatementLease(StatementLease&&) noexcept = default;
    StatementLease(const StatementLease&) = delete;
    StatementLease& operator=(const StatementLease&) = delete;
    StatementLease& operator=(StatementLease&&) = delete;
    Statement* operator->() const { return entry_ ? entry_->statement.get() : own_.get(); }
    Statement& operator*() const { return *operator->(); }

private:
    std::shared_ptr<Entry> entry_;
    std::unique_ptr<Statement> own_;
};

// What changes whenever the file's rows may have: the commits other connections made (the engine's data version)
// and the rows this connection changed (rolled back ones included), with the connection they count on (a number
// no other connection of the process has had). Two equal marks read outside a transaction of this connection's
// writes mean the rows read at the first are the rows of the second.
struct ChangeMark {
    qint64 connection = -1;
    qint64 dataVersion = -1;
    qint64 ownChanges = -1;
    bool operator==(const ChangeMark&) const = default;
};

class Connection {
public:
    // Opens the file. Raises "Not a valid password" for a protected file and a missing or wrong password,
    // "Could not use '<file>'; file already in use" while another holds it exclusively (or, for an exclusive
    // open, while others are in) or keeps it busy past the busy timeout, a damage text (DamagedFileText) when
    // the header reads with the key but the rest does not, "Unrecognized database format '<file>'." for
    // anything else. A change that a crash interrupted is undone first (RestoreLeftoverSnapshot).
    explicit Connection(const ConnectOptions& options);
    explicit Connection(const QString& connectionString) : Connection(ParseConnectionString(connectionString)) {}
    ~Connection();

    // Creates a new empty database, encrypted with the password when one is given; "Database already exists."
    // when the file is there.
    static void CreateDatabase(const ConnectOptions& options);

    const QString& FileName() const { return fileName_; }
    // Why the open could not bring the file's text indexes up to date (RebuildTextIndexes), for the user; empty
    // when it did or had no need to, and for every later connection to the file in this run.
    const QString& TextIndexRefusal() const { return textIndexRefusal_; }

    // Prepares one Jet DML statement (SELECT, INSERT, UPDATE, DELETE).
    std::unique_ptr<Statement> Prepare(const QString& jetSql) const;
    // The statement kept prepared on this connection for the Jet DML or the native SQL, for the queries run
    // again and again (the views' period statements, the overlap check, the id draw): translated and compiled
    // at the first call only. DDL through Execute empties the cache.
    StatementLease Cached(const QString& jetSql) const;
    StatementLease CachedNative(const QString& nativeSql) const;
    // Whether the file has a table of the name (the engine's own included, name without case). A table once
    // found is remembered until this connection runs DDL, for callers that ask often of a table nothing drops.
    bool TableSeen(const QString& name) const;
    // Whether the file has every named table, index and trigger (names as stored), asked in one statement: an open
    // that makes what a file from before lacks asks this first rather than running a statement for each.
    bool HasSchemaObjects(const QStringList& names) const;
    // A value worked out from the file's rows by work(), kept under the key until the rows may have changed:
    // another connection committed (the engine's data version) or this one changed rows. Inside a transaction,
    // where what is read may yet be rolled back, work() runs every time.
    QVariant Derived(const QString& key, const std::function<QVariant()>& work) const;
    // The file's mark now (reading the data version takes the file's read lock, unless a read transaction holds it).
    ChangeMark Mark() const;
    // Whether what is read now may be kept by the mark: not inside a transaction of this connection's own, whose
    // reads may yet be rolled back (a ReadTogether's transaction writes nothing and is not one).
    bool MayKeepReads() const;
    // Runs read, which reads through this connection, without waiting for the file: meanwhile a read that meets
    // another connection's write lock fails at once rather than after the busy timeout. False when read raised
    // (busy or otherwise), and, without running it, inside a transaction. For reading ahead in idle time, which
    // must neither wait for a writer nor keep one waiting past the read of a few pages.
    bool ReadWithoutWaiting(const std::function<void()>& read) const;
    // Runs one Jet statement of any kind, DDL included, and answers the number of rows it changed.
    int Execute(const QString& jetSql);
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int Changes() const;
    // For a connection that runs what a user types: from now on a statement given as Jet text (Prepare, Cached,
    // Execute) may read and change rows but not the file or this connection. PRAGMA (the key, the journal, the
    // engine's safety settings), ATTACH and DETACH, transactions, extensions and writes to the engine's own
    // tables are refused with kStatementRefused, whatever their spelling; the engine's own statements are not.
    void RefuseFileStatements();
    // The counter value the last INSERT into the table issued (null when it has no counter or no insert was made).
    QVariant LastCounterValue(const QString& table) const;

    void BeginTransaction();
    void CommitTransaction();
    void RollbackTransaction();
    bool InTransaction() const;

    int Mode() const;
    bool IsReadOnly() const { return readOnly_; }
    // The provider properties the program reads (name, value), names as the provider spells them.
    QList<QPair<QString, QVariant>> Properties() const;
    // TABLE_NAME, TABLE_TYPE ("TABLE", or "SYSTEM TABLE" for the engine's own).
    SchemaRowset TablesSchema() const;
    // COMPUTER_NAME, LOGIN_NAME, CONNECTED, SUSPECT_STATE: one row per program instance that has the file open.
    SchemaRowset UserRoster() const;

    const Catalog& GetCatalog() const { return catalog_; }
    // This instance's place in the lock file; holding it keeps exclusive use after the connection closes.
    const std::shared_ptr<LockFile>& Place() const { return lock_; }
    const Database& Native() const { return database_; }

private:
    friend class ReadTogether;
    struct StatementGuard;

    void OpenChecked(const QString& password, int flags);
    void Configure();
    // Prepares native SQL made from Jet text, under the guard when there is one.
    std::unique_ptr<Statement> PrepareTranslated(const QString& nativeSql) const;
    StatementLease Lend(const QString& key, const std::function<std::unique_ptr<Statement>()>& prepare) const;

    QString fileName_;
    QString textIndexRefusal_;
    bool readOnly_ = false;
    bool exclusive_ = false;
    std::shared_ptr<LockFile> lock_;
    // Before the database, whose authorizer points to it.
    std::unique_ptr<StatementGuard> guard_;
    Database database_;
    Catalog catalog_{database_};
    // After the database, so that its statements are finalised before it closes. Keyed by kind and text.
    mutable QHash<QString, std::shared_ptr<StatementLease::Entry>> cache_;
    mutable QStringList tablesSeen_;
    mutable QHash<QString, QVariant> derived_;
    const qint64 serial_;
    mutable ChangeMark derivedMark_;
    // A ReadTogether's read transaction is open.
    mutable bool readingTogether_ = false;
};

// The reads of its scope in one read transaction of the file: its lock is taken and the file checked once for all of
// them (the mark, the values derived from the rows, the rows), not once a statement, and all read the same state of
// the file. Nothing may be written within. Inside a transaction already open it adds nothing. Declared before the
// statements it spans, so that they are reset before it ends.
class ReadTogether {
public:
    explicit ReadTogether(const Connection& connection);
    ~ReadTogether();
    ReadTogether(const ReadTogether&) = delete;
    ReadTogether& operator=(const ReadTogether&) = delete;

private:
    const Connection* began_ = nullptr;
};

}  // namespace sql
