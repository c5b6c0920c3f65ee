// Facts about an open database file: who has it open, and how much compacting would give back.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace sql {
class Connection;
}

namespace data {

// One computer name per program instance connected to the file.
QStringList ConnectedComputers(const sql::Connection& connection);

// A program instance connected to the file: its computer and the login name of its user.
struct ConnectedUser {
    QString Computer;
    QString Login;
};
QList<ConnectedUser> ConnectedUsers(const sql::Connection& connection);

// Who else has the file open: "The database is in use by anna on vm, bob on vm.", or empty when nobody does. This
// instance is left out of the names.
QString InUseBy(const sql::Connection& connection);
// The refusal of exclusive work, followed by InUseBy when anyone else has the file open.
QString ExclusiveRefusal(const sql::Connection& connection, const QString& refusal);

// The file's size and the bytes compacting would reclaim; both 0 without a connection. A file that is not
// found leaves size unchanged, a provider without the property leaves reclaimable unchanged.
void GetReclaimableSpace(const sql::Connection* connection, const QString& fileName, qint64& size, qint64& reclaimable);

// Tells the user how much can be reclaimed when it is at least thresholdMb megabytes.
void ReportReclaimableSpace(const sql::Connection& connection, const QString& fileName, int thresholdMb);

}  // namespace data
