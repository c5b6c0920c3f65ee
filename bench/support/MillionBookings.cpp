// Building the benchmarks' big database: the data module creates it, raw inserts in one transaction fill it,
// compaction makes the encrypted copy. Files are keyed by a digest of the empty schema, so a schema change
// builds anew.
#include "support/MillionBookings.h"

#include "data/module/BookingIdCounter.h"
#include "data/module/DataModule.h"
#include "platform/sql/Compaction.h"
#include "platform/sql/Connection.h"
#include "platform/sql/Database.h"
#include "platform/sql/Statement.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <stdexcept>

namespace million_bookings {
namespace {

// Raised when the rows or their shape change, so that an old file is not taken for a new one.
constexpr int kContentVersion = 1;

// A fixed folder rather than a temporary one, so built files outlive the process and later runs
// can reuse them.
const QString kFolder = QStringLiteral("/tmp/tavorin-million-bookings");

// The unencrypted connection string for a path. It is used for the schema probe, for the fill and
// as the source of the compaction.
QString Plain(const QString& path) { return ConnectionString(path, false); }

// Throws instead of returning false, so Ready never renames a file that was not created.
void CreateEmpty(const QString& path) {
    TData creator;
    if (!creator.CreateDatabase(path, true)) throw std::runtime_error("the data module could not create the file");
}

// A digest of everything the engine keeps about the schema of a newly created file.
QString SchemaKey() {
    // One probe per process: benchmark programs started together share the folder.
    const QString path =
        QDir(kFolder).filePath(QStringLiteral("schema-probe-%1.tvd").arg(QCoreApplication::applicationPid()));
    CreateEmpty(path);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Hashing kContentVersion first means that raising it changes the key even when the schema
    // stays the same.
    hash.addData(QByteArray::number(kContentVersion));
    {
        // The connection is closed at the end of this scope, before QFile::remove deletes the
        // probe file.
        const sql::Connection connection(Plain(path));
        const auto master = connection.Native().Prepare(
            QStringLiteral("SELECT type, name, coalesce(sql, '') FROM sqlite_master ORDER BY type, name"));
        while (master->Step())
            for (int i = 0; i < 3; ++i) hash.addData(master->Value(i).toString().toUtf8());
        for (const QString& table : connection.GetCatalog().TableNames())
            hash.addData(connection.GetCatalog().Find(table)->ToJson());
    }
    QFile::remove(path);
    // The key is the first 16 hex characters of the SHA-1, which is 64 bits.
    return QString::fromLatin1(hash.result().toHex().left(16));
}

// Inserts 200 resources and BookingCount() bookings with explicit ids from 1, inside one
// BEGIN/COMMIT. After the commit, the booking id counter is reseeded one past the last id.
void Fill(const QString& path) {
    sql::Connection connection(Plain(path));
    const sql::Database& database = connection.Native();
    database.Exec(QStringLiteral("BEGIN"));
    const auto resource = database.Prepare(QStringLiteral(
        "INSERT INTO Resources (ResourceId, ResourceName, Description, MaxBookDays) VALUES (?, ?, ?, 0)"));
    for (int id = 1; id <= kResources; ++id) {
        resource->Reset();
        resource->Bind(0, id);
        resource->Bind(1, ResourceName(id));
        resource->Bind(2, QStringLiteral("about resource %1").arg(id));
        resource->Step();
    }
    const auto booking = database.Prepare(QStringLiteral(
        "INSERT INTO Bookings (BookingId, Trans, ResourceId, BookingStart, BookingEnd, Client, Description) "
        "VALUES (?, 0, ?, ?, ?, ?, ?)"));
    // The fixed seed makes every build produce the same rows.
    QRandomGenerator random(11);
    for (int id = 1; id <= BookingCount(); ++id) {
        // Most bookings last 30 minutes to 4 hours within office hours; one in a hundred runs over several days.
        const TDateTime start = FirstDay() + random.bounded(kDays) + (16 + random.bounded(20)) / 48.0;
        // One booking in a hundred lasts 1 to 14 whole days, because the upper bound is exclusive.
        // The rest last 1 to 8 half-hours.
        const TDateTime length = random.bounded(100) == 0 ? random.bounded(1, 15) : random.bounded(1, 9) / 48.0;
        booking->Reset();
        booking->Bind(0, id);
        booking->Bind(1, 1 + random.bounded(kResources));
        booking->Bind(2, start);
        booking->Bind(3, start + length);
        // When OwnClients is off, client names repeat every 5,000 bookings. When it is on, each
        // booking has its own client.
        booking->Bind(4, QStringLiteral("client %1").arg(OwnClients() ? id : id % 5000));
        booking->Bind(5, QStringLiteral("booking %1").arg(id));
        booking->Step();
    }
    database.Exec(QStringLiteral("COMMIT"));
    data::ReseedNextBookingId(connection, BookingCount() + 1);
}

// Builds under a temporary name and renames, so an interrupted build leaves nothing that looks ready.
QString Ready(const QString& path, const std::function<void(const QString&)>& build) {
    // An existing file with this name is returned without any check of its contents.
    if (QFile::exists(path)) return path;
    const QString partial = path + QStringLiteral(".partial");
    // Removes a partial file left by an earlier interrupted build before building again.
    QFile::remove(partial);
    build(partial);
    if (!QFile::rename(partial, path)) throw std::runtime_error("could not rename the built file");
    return path;
}

}  // namespace

int BookingCount() {
    static const int count = [] {
        bool ok = false;
        // Read once per process. An unset, non-numeric, zero or negative value falls back to
        // 1,000,000.
        const int asked = qEnvironmentVariableIntValue("TAVORIN_BENCH_BOOKINGS", &ok);
        return ok && asked > 0 ? asked : 1000000;
    }();
    return count;
}

bool OwnClients() {
    // Read once per process. Only the exact value "own" turns this on.
    static const bool own = qEnvironmentVariable("TAVORIN_BENCH_CLIENTS") == QLatin1String("own");
    return own;
}

// Zero-padded to three digits: id 7 gives "Resource 007", and id 200 gives "Resource 200".
QString ResourceName(int resourceId) { return QStringLiteral("Resource %1").arg(resourceId, 3, 10, QLatin1Char('0')); }

QString ConnectionString(const QString& path, bool encrypted, bool readOnly) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1%2%3")
        .arg(path, encrypted ? QStringLiteral(";Jet OLEDB:Database Password=") + Password() : QString(),
             readOnly ? QStringLiteral(";Mode=Read") : QString());
}

QString DatabasePath(bool encrypted) {
    QDir().mkpath(kFolder);
    // Computed once per process. A count other than 1,000,000 and the own-clients setting each add
    // a suffix, for example "-5000", so runs with different settings build separate files.
    static const QString key = SchemaKey() +
                               (BookingCount() == 1000000 ? QString() : QStringLiteral("-%1").arg(BookingCount())) +
                               (OwnClients() ? QStringLiteral("-own-clients") : QString());
    const QString plain = Ready(QDir(kFolder).filePath(key + QStringLiteral("-plain.tvd")), [](const QString& path) {
        CreateEmpty(path);
        Fill(path);
    });
    if (!encrypted) return plain;
    // Built only when asked for, by compacting the plain file into a password-protected copy.
    return Ready(QDir(kFolder).filePath(key + QStringLiteral("-encrypted.tvd")),
                 [&](const QString& path) { sql::CompactDatabase(Plain(plain), ConnectionString(path, true)); });
}

namespace {

QTemporaryDir& CopiesFolder() {
    static QTemporaryDir dir;
    return dir;
}

}  // namespace

// Keeps one data module per kind, connected to a copy in the temporary folder, so the cached files
// themselves are never opened. Later calls return the module that is already connected. A failed
// copy or a failed connection aborts the process.
TData& OpenedCopy(bool encrypted) {
    const QTemporaryDir& dir = CopiesFolder();
    static TData modules[2];
    // Index 0 is the plain module and index 1 is the encrypted one.
    TData& data = modules[encrypted];
    if (data.ADOConnection.Connected()) return data;
    const QString path =
        QDir(dir.path()).filePath(encrypted ? QStringLiteral("encrypted.tvd") : QStringLiteral("plain.tvd"));
    if (!QFile::copy(DatabasePath(encrypted), path) || !data.ConnectDatabase(path, encrypted ? Password() : QString()))
        std::abort();
    return data;
}

void RemoveOpenedCopies() { CopiesFolder().remove(); }

// The ids are written into the IN list because their number varies. The three ? parameters are
// bound later by ReadPeriodRows.
std::unique_ptr<sql::Statement> PeriodRowsStatement(const sql::Database& database, const QList<int>& resourceIds) {
    QStringList ids;
    for (const int id : resourceIds) ids << QString::number(id);
    return database.Prepare(
        QStringLiteral("SELECT b.BookingId, b.Trans, b.ResourceId, b.Client, b.Description, b.BookingStart, "
                       "b.BookingEnd, b.Reminder, r.ResourceName FROM Resources r JOIN Bookings b "
                       "ON r.ResourceId = b.ResourceId WHERE b.ResourceId IN (%1) AND b.BookingStart >= ? "
                       "AND b.BookingStart < ? AND b.BookingEnd >= ? ORDER BY r.ResourceName, b.BookingStart")
            .arg(ids.join(u',')));
}

int ReadPeriodRows(sql::Statement& statement, TDateTime first, TDateTime last) {
    statement.Reset();
    // The window reaches 15 days back because bookings can last up to 14 days. Example: first =
    // 100 and last = 106 select bookings that start in [85, 107) and end on or after 100.
    statement.Bind(0, first - 15);
    statement.Bind(1, last + 1);
    statement.Bind(2, first);
    int rows = 0;
    // Each of the nine columns is passed to DoNotOptimize so the compiler cannot drop the reads.
    // The function returns the number of rows.
    for (; statement.Step(); ++rows)
        for (int column = 0; column < 9; ++column) benchmark::DoNotOptimize(statement.Value(column));
    return rows;
}

}  // namespace million_bookings
