// A new, empty database file in the test's temporary folder, opened on a connection as the program opens one.
#pragma once

#include "platform/db/ADOConnection.h"
#include "platform/sql/Connection.h"
#include "support/TestEnvironment.h"

#include <QDir>

namespace testing_env {

inline void OpenNewDatabase(TADOConnection& connection, const QString& fileName) {
    const QString path = QDir(TempDir()).filePath(fileName);
    sql::Connection::CreateDatabase({path, {}});
    connection.ConnectionString =
        QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Persist Security Info=False").arg(path);
    connection.LoginPrompt = false;
    connection.Open();
}

}  // namespace testing_env
