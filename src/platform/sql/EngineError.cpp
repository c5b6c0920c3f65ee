// Raising helpers for engine errors.
#include "platform/sql/EngineError.h"

// Every file error carries the generic failure code, so callers tell it apart from other failures
// by its type, not by ErrorCode().
EFileError::EFileError(QString message) : EOleException(std::move(message), sql::kErrorFailed) {}

namespace sql {

void RaiseEngineError(const QString& message, quint32 code) { throw EOleException(message, code); }

void RaiseSyntaxError(const QString& message) { throw EOleException(message, kErrorInCommand); }

void RaiseFileError(const QString& message) { throw EFileError(message); }

namespace {
const QString kInUseLead = QStringLiteral("Could not use '");
const QString kInUseTail = QStringLiteral("'; file already in use");
}  // namespace

QString FileInUseText(const QString& fileName) { return kInUseLead + fileName + kInUseTail; }

bool IsFileInUse(const QString& message) {
    // The length test stops the two ends from sharing the apostrophe: "Could not use '; file
    // already in use" starts with the lead and ends with the tail, but is one character short and
    // is refused.
    return message.size() >= kInUseLead.size() + kInUseTail.size() && message.startsWith(kInUseLead) &&
           message.endsWith(kInUseTail);
}

// Raised with the default kErrorFailed code, so callers recognise it by its text through
// IsFileInUse.
void RaiseFileInUse(const QString& fileName) { RaiseEngineError(FileInUseText(fileName)); }

QString DamagedFileText(const QString& fileName) {
    return QStringLiteral("The database file '%1' is damaged and cannot be read.").arg(fileName);
}

}  // namespace sql
