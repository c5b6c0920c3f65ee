// The file's indexes of text kept in the order of the fold the collation uses now.
#pragma once

#include <QString>

namespace sql {

class Database;

// The fold the file's text indexes were built under, kept in the file's user_version: 0 for files of earlier versions,
// which read the Turkish dotted capital I and dotless small i apart from i (TextCompare.h).
inline constexpr int kTextFoldVersion = 1;

// Rebuilds the indexes that use the collation once, when the file's were built under an earlier fold: an index in
// another order hides keys from the searches that go through it. The rebuild and the new version are one
// transaction, so that a crash leaves the old indexes with the old version or the new ones with the new. A file
// another user is writing stays as it is until the next open. One whose keys the new fold makes equal where they
// must differ stays as it is too, and the answer says which table, fields and values, for the user: said once a run,
// as the rebuild is not tried again for that file until the program's next start. Empty otherwise.
QString RebuildTextIndexes(const Database& database);

// The same rebuild, tried whether or not it was refused earlier in the run, for a step that needs the file's indexes
// of the fold of now (a compaction, whose copy takes them over): the refusal's text when keys refuse it, else empty.
QString TextIndexesBroughtUpToDate(const Database& database);

// The fold the file's text indexes are of now: below kTextFoldVersion after a rebuild that failed for another reason
// (a full disk, another user writing), which left them as they were.
int TextFoldVersion(const Database& database);

}  // namespace sql
