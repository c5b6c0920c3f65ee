// The message for a write that waited in vain for another user's write to end.
#include "booking/DatabaseBusy.h"

#include "platform/rtl/Messages.h"
#include "platform/sql/EngineError.h"

namespace booking {

bool TellIfDatabaseBusy(const QString& cause) {
    // Nothing is wrong, and the user only needs to save again: no unknown error, no engine text.
    if (cause != sql::kFileLocked) return false;
    MessageDlg(QStringLiteral("The database is busy with another user's work; try again."), mtWarning, {mbOK});
    return true;
}

bool TellIfDatabaseBusy(const std::exception& failure) { return TellIfDatabaseBusy(QString::fromUtf8(failure.what())); }

}  // namespace booking
