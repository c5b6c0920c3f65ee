// The login name and column fitting of user ids.
#include "data/bookings/UserIdentity.h"

#include "platform/rtl/SystemFacts.h"

#include <QCryptographicHash>

namespace data {

QString LoginUserName() {
    const QString name = rtl::UserName();
    return name.isEmpty() ? QStringLiteral("n/a") : name;
}

QString FittedUserId(const QString& name, int size) {
    if (name.size() <= size) return name;
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).left(4).toHex();
    const QString mark = QLatin1Char('~') + QString::fromLatin1(digest);
    // A column with no room for the mark and a character before it can only take the name's start.
    if (size <= mark.size()) return FitToColumn(name, size);
    return FitToColumn(name, size - int(mark.size())) + mark;
}

QString FitToColumn(const QString& text, int size) {
    if (size <= 0 || text.size() <= size) return text;
    QString fitted = text.left(size);
    // Half of a character outside the basic plane would be stored as a broken text.
    if (fitted.back().isHighSurrogate()) fitted.chop(1);
    return fitted;
}

}  // namespace data
