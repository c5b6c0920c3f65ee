// Page dumps compared with a golden file, for GoogleTest programs: the pages joined by "----" lines.
// TAVORIN_WRITE_GOLDEN=1 writes the file afresh instead.
#pragma once

#include <gtest/gtest.h>
#include <QFile>
#include <QString>
#include <QStringList>

namespace reportengine::testing {

inline void ExpectGoldenPages(const QStringList& pages, const QString& path) {
    const QString joined = pages.join(QStringLiteral("----\n"));
    QFile file(path);
    if (qEnvironmentVariableIsSet("TAVORIN_WRITE_GOLDEN")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(joined.toUtf8());
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(joined.toStdString(), QString::fromUtf8(file.readAll()).toStdString());
}

}  // namespace reportengine::testing
