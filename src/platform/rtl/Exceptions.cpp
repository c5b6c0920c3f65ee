// Raising helpers for the exception families.
#include "platform/rtl/Exceptions.h"

// EAbort carries a fixed message; handlers that show errors are expected to pass it over, so the
// operation ends silently.
void Abort() { throw EAbort(); }

void DatabaseError(const QString& message) { throw EDatabaseError(message); }

namespace rtl {

QString ErrorText(const std::exception& error) {
    // Our own exceptions give their QString message directly; any other exception only has its
    // what() bytes, which are read as UTF-8.
    if (const auto* own = dynamic_cast<const Exception*>(&error)) return own->Message();
    return QString::fromUtf8(error.what());
}

QString WithCause(const QString& text, const QString& cause) {
    // An empty cause leaves the text as it is; otherwise two carriage returns put a blank line
    // before the cause.
    return cause.isEmpty() ? text : text + QStringLiteral("\r\r") + cause;
}

QString WithCause(const QString& text, const std::exception& error) { return WithCause(text, ErrorText(error)); }

}  // namespace rtl
