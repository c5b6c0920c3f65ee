// Reading the roster and the reclaimable space of an open database.
#include "data/module/DatabaseFacts.h"

#include "core/util/DvSysUtils.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/SystemFacts.h"
#include "platform/sql/Connection.h"

namespace data {

// Built from ConnectedUsers, so it holds one entry per connected roster row, in roster order; a
// computer running two instances appears twice.
QStringList ConnectedComputers(const sql::Connection& connection) {
    QStringList computers;
    for (const ConnectedUser& user : ConnectedUsers(connection)) computers << user.Computer;
    return computers;
}

// Columns are found by name. A missing column gives index -1, and QList::value then returns an
// empty QVariant: without CONNECTED no row counts as connected, and without a name column that
// name is empty.
QList<ConnectedUser> ConnectedUsers(const sql::Connection& connection) {
    const sql::SchemaRowset roster = connection.UserRoster();
    const qsizetype computer = roster.columns.indexOf(QStringLiteral("COMPUTER_NAME"));
    const qsizetype login = roster.columns.indexOf(QStringLiteral("LOGIN_NAME"));
    const qsizetype connected = roster.columns.indexOf(QStringLiteral("CONNECTED"));
    QList<ConnectedUser> users;
    for (const QVariantList& row : roster.rows)
        if (row.value(connected).toBool())
            users << ConnectedUser{row.value(computer).toString(), row.value(login).toString()};
    return users;
}

QString InUseBy(const sql::Connection& connection) {
    QList<ConnectedUser> others = ConnectedUsers(connection);
    // This instance is one of the entries with its own names; which one does not matter.
    const QString ownComputer = rtl::ComputerName();
    const QString ownLogin = rtl::UserName();
    // Only the first entry matching this computer and login is removed. With two "anna on vm"
    // entries and this instance being anna on vm, one stays, giving "The database is in use by
    // anna on vm."
    for (qsizetype i = 0; i < others.size(); ++i)
        if (others[i].Computer == ownComputer && others[i].Login == ownLogin) {
            others.removeAt(i);
            break;
        }
    if (others.isEmpty()) return {};
    QStringList names;
    for (const ConnectedUser& user : others) names << QStringLiteral("%1 on %2").arg(user.Login, user.Computer);
    return QStringLiteral("The database is in use by ") + names.join(QStringLiteral(", ")) + QLatin1Char('.');
}

QString ExclusiveRefusal(const sql::Connection& connection, const QString& refusal) {
    const QString users = InUseBy(connection);
    // The user sentence is separated from the refusal by two carriage returns; when nobody else is
    // connected, the refusal is returned unchanged.
    return users.isEmpty() ? refusal : refusal + QStringLiteral("\r\r") + users;
}

void GetReclaimableSpace(const sql::Connection* connection, const QString& fileName, qint64& size,
                         qint64& reclaimable) {
    // Without a connection, both outputs are zeroed whatever the caller passed in.
    if (!connection) {
        size = 0;
        reclaimable = 0;
        return;
    }
    // A negative size from GetFileSize64 leaves size at the caller's value.
    if (const qint64 fileSize = GetFileSize64(fileName); fileSize >= 0) size = fileSize;
    // The property name is matched case-insensitively. If several match, the last one wins; if
    // none does, reclaimable keeps the caller's value.
    for (const auto& [name, value] : connection->Properties())
        if (name.compare(QLatin1String("Jet OLEDB:Compact Reclaimed Space Amount"), Qt::CaseInsensitive) == 0)
            reclaimable = value.toLongLong();
}

// Both start at 0, so a file whose size cannot be read reports 0 percent.
void ReportReclaimableSpace(const sql::Connection& connection, const QString& fileName, int thresholdMb) {
    qint64 size = 0;
    qint64 reclaimable = 0;
    GetReclaimableSpace(&connection, fileName, size, reclaimable);
    // Integer division truncates to whole MiB: with thresholdMb 5, 5,242,879 bytes gives 4 and no
    // message.
    if (reclaimable / 1048576 < thresholdMb) return;
    // A size below 1 gives 0 and avoids dividing by zero. For example, 3 MiB reclaimable of 12 MiB
    // gives 25; fractions are truncated.
    const qint64 percent = size < 1 ? 0 : static_cast<qint64>(static_cast<double>(reclaimable) / size * 100);
    MessageDlg(QStringLiteral("This database has ") + FormatByteSize(static_cast<quint64>(reclaimable)) +
                   QStringLiteral(" (") + QString::number(percent) + QStringLiteral("%)") +
                   QStringLiteral(" which can be reclaimed by compacting."),
               mtInformation, {mbOK});
}

}  // namespace data
