// Database files of the program's schema for the maintenance tests, and another program instance that holds a file.
#pragma once

#include "SchemaFixtures.h"

#include "data/module/DataModule.h"
#include "platform/rtl/Exceptions.h"
#include "platform/sql/Compaction.h"
#include "platform/sql/Connection.h"
#include "platform/sql/LockFile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <memory>

namespace data_test {

inline QString Plain(const QString& path, const QString& password = {}, bool exclusive = false) {
    return QStringLiteral("Data Source=%1;Jet OLEDB:Database Password=%2%3")
        .arg(path, password, exclusive ? QStringLiteral(";Mode=Share Deny Read|Share Deny Write") : QString());
}

// A database of the program's own schema with one resource (ResourceId 1) for bookings to refer to; a given
// password protects it.
inline std::unique_ptr<sql::Connection> CreateDatabase(const QString& path = DbPath(), const QString& password = {}) {
    const QString plain = password.isEmpty() ? path : path + QStringLiteral(".plain");
    EXPECT_TRUE(TData().CreateDatabase(plain, true));
    if (plain != path) {
        sql::CompactDatabase(Plain(plain), Plain(path, password));
        QFile::remove(plain);
    }
    auto connection = std::make_unique<sql::Connection>(Plain(path, password));
    connection->Execute("INSERT INTO Resources (ResourceName, MaxBookDays) VALUES ('Room', 0)");
    return connection;
}

// The statement that adds a booking of the resource with the given id, group and notes (null when empty).
inline QString InsertBooking(int id, const QString& groupId = QStringLiteral("NULL"), const QString& notes = {}) {
    return QStringLiteral(
               "INSERT INTO Bookings (BookingId, ResourceId, BookingStart, BookingEnd, Client, "
               "GroupBookingId, Notes) VALUES (%1, 1, 1, 2, 'c', %2, %3)")
        .arg(id)
        .arg(groupId, notes.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + notes + QLatin1Char('\''));
}

inline QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Another program instance (a forked process) that has the file open until it is destroyed.
class OtherInstance {
public:
    // asAnotherUser: the instance's user is nobody, when this process may change its user (the file and its folder
    // are then opened to everyone); Joined says whether it got in.
    OtherInstance(const QString& path, const QString& password, bool exclusive, bool asAnotherUser = false) {
        if (asAnotherUser && geteuid() == 0) OpenToEveryone(path);
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            if (asAnotherUser && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(1);
            char joined = '!';
            try {
                new sql::Connection(Plain(path, password, exclusive));
            } catch (const Exception&) {
                joined = '-';
            }
            if (write(fds[1], &joined, 1) < 0) _exit(1);
            for (;;) pause();
        }
        char done = 0;
        if (read(fds[0], &done, 1) < 0) done = 0;
        joined_ = done == '!';
        close(fds[0]);
        close(fds[1]);
    }
    bool Joined() const { return joined_; }
    ~OtherInstance() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    OtherInstance(const OtherInstance&) = delete;
    OtherInstance& operator=(const OtherInstance&) = delete;

private:
    // Another user may then write the file, its journal beside it and the lock file, and pass the folders above.
    static void OpenToEveryone(const QString& path) {
        const QFileDevice::Permissions all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                             QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
        const QFileDevice::Permissions pass = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
        QDir folder = QFileInfo(path).dir();
        QFile::setPermissions(folder.path(), all | pass);
        for (const QString& file : {path, sql::LockFile::PathFor(path)})
            if (QFile::exists(file)) QFile::setPermissions(file, all);
        while (folder.cdUp() && folder.path() != QLatin1String("/"))
            QFile::setPermissions(folder.path(), QFile::permissions(folder.path()) | QFileDevice::ExeOther);
    }

    pid_t pid_ = -1;
    bool joined_ = false;
};

}  // namespace data_test
