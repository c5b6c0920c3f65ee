// Compaction through an attached, freshly keyed database and sqlcipher_export.
#include "platform/sql/Compaction.h"

#include "platform/sql/Connection.h"
#include "platform/sql/EngineError.h"
#include "platform/sql/TextIndexes.h"

#include "platform/rtl/FileAccess.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace sql {
namespace {

// The empty destination, or why it cannot be made in words the user can act on. Made for its owner alone, then given
// the source's access before a row is in it: the copy is never readable by more users than the source, and everyone
// who could use the source can use the copy.
void CreateEmpty(const QString& path, const QString& source) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        rtl::TakeAccessOf(path, source);
        return;
    }
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    // access() also answers a read-only file system, for any user.
    if (::access(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), W_OK) != 0)
        RaiseFileError(kFolderReadOnly);
    RaiseFileError(QStringLiteral("Could not create file '%1': %2").arg(path, reason));
}

}  // namespace

void CompactDatabase(const QString& sourceConnectionString, const QString& destinationConnectionString) {
    // Told before the source is opened: the destination may share its lock file.
    if (QFile::exists(ParseConnectionString(destinationConnectionString).dataSource)) RaiseEngineError(kDatabaseExists);
    ConnectOptions source = ParseConnectionString(sourceConnectionString);
    source.exclusive = true;
    CompactInto(Connection(source), destinationConnectionString);
}

void CompactInto(const Connection& source, const QString& destinationConnectionString) {
    const ConnectOptions destination = ParseConnectionString(destinationConnectionString);
    if (QFile::exists(destination.dataSource)) RaiseEngineError(kDatabaseExists);
    const Database& database = source.Native();
    // A file whose keys the fold of now makes equal where they must differ is not copied, or the copy's unique indexes
    // would hold them twice. A rebuild that failed for another reason leaves the source of its earlier fold, and the
    // copy is marked as of that fold, so that its next open rebuilds its indexes.
    if (const QString refusal = TextIndexesBroughtUpToDate(database); !refusal.isEmpty())
        RaiseEngineError(QStringLiteral("Could not compact the database. ") + refusal);
    const int foldVersion = TextFoldVersion(database);
    // The export copies table by table, so children may arrive before their parents.
    database.Exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    // The source is opened without the right to create files, and an attached file inherits it: the empty
    // destination is made here and becomes a database when the export writes to it.
    CreateEmpty(destination.dataSource, source.FileName());
    // A failure anywhere leaves no destination behind, not even the empty file.
    try {
        database.Exec(QStringLiteral("ATTACH DATABASE %1 AS TvCompacted KEY %2")
                          .arg(QuoteText(destination.dataSource), QuoteText(destination.password)));
        database.QueryValue(QStringLiteral("SELECT sqlcipher_export('TvCompacted')"));
        database.Exec(QStringLiteral("PRAGMA TvCompacted.user_version = %1").arg(foldVersion));
        // Compacting also renews the planner's statistics, as the desktop engine's compaction does: with them a
        // search on the second column of an index (bookings of one day over every resource) skips through the
        // index instead of reading the whole table.
        database.Exec(QStringLiteral("ANALYZE TvCompacted"));
        database.Exec(QStringLiteral("DETACH DATABASE TvCompacted"));
        database.Exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    } catch (...) {
        sqlite3_exec(database.Handle(), "DETACH DATABASE TvCompacted", nullptr, nullptr, nullptr);
        QFile::remove(destination.dataSource);
        sqlite3_exec(database.Handle(), "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace sql
