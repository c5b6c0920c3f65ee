// Finishing or dropping a password change's pending password file, told by which password opens the file.
#include "data/module/PasswordChange.h"

#include "data/module/ConnectionStrings.h"
#include "data/module/PasswordFile.h"
#include "platform/rtl/DurableFiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/sql/Connection.h"
#include "platform/sql/EngineError.h"

#include <QFileInfo>
#include <optional>

namespace data {
namespace {

// Whether the password opens the file; none when the file cannot be opened to tell.
std::optional<bool> Opens(const QString& databaseFileName, const QString& password) {
    try {
        const sql::Connection connection(NormalConnectionString(databaseFileName, password));
        return true;
    } catch (const Exception& error) {
        if (error.Message() == sql::kNotValidPassword) return false;
        return std::nullopt;
    }
}

}  // namespace

bool CompletePasswordChange(const QString& databaseFileName) {
    const QString pending = PendingPasswordFileName(databaseFileName);
    const QString remembered = PasswordFileName(databaseFileName);
    if (QFileInfo(pending).size() > 0) return rtl::ReplaceFileDurably(pending, remembered);
    return rtl::RemoveFileDurably(remembered) && rtl::RemoveFileDurably(pending);
}

void SettlePasswordChange(const QString& databaseFileName) {
    const QString pending = PendingPasswordFileName(databaseFileName);
    if (!QFileInfo::exists(pending)) return;
    std::optional<bool> reached;
    if (QFileInfo(pending).size() > 0) {
        // A change writes a password here only when it sets one: an empty one is a file cut short.
        const std::optional<QString> password = ReadPasswordFile(pending);
        reached = password && !password->isEmpty() ? Opens(databaseFileName, *password) : false;
    } else {
        const std::optional<QString> remembered = ReadPasswordFile(PasswordFileName(databaseFileName));
        const std::optional<bool> opens = remembered ? Opens(databaseFileName, *remembered) : false;
        if (opens) reached = !*opens;
    }
    if (!reached) return;
    if (*reached) CompletePasswordChange(databaseFileName);
    else rtl::RemoveFileDurably(pending);
}

}  // namespace data
