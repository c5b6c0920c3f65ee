// The read-with-default helpers: the value when it is there and of the right kind, the default otherwise.
#include "core/util/DvRegistry.h"

#include <gtest/gtest.h>

// Values of four kinds go under \Software\Test; each ReadXDefault then returns the stored value
// only when the kind matches.
TEST(DvRegistry, ReadDefaultsReturnValuesOfTheRightKindAndDefaultsOtherwise) {
    TDvRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Test"), true));
    reg.WriteString(QStringLiteral("Text"), QStringLiteral("7"));
    reg.WriteInteger(QStringLiteral("Number"), 7);
    reg.WriteFloat(QStringLiteral("Float"), 2.5);
    const char four[] = {1, 0, 0, 0};
    // Four binary bytes match an integer in size, but the loop below shows they are still not read
    // as one.
    reg.WriteBinaryData(QStringLiteral("Four"), four, 4);

    EXPECT_EQ(reg.ReadStringDefault(QStringLiteral("Text"), QStringLiteral("d")), QStringLiteral("7"));
    EXPECT_EQ(reg.ReadIntegerDefault(QStringLiteral("Number"), -1), 7);
    // The integer 7 reads as true.
    EXPECT_TRUE(reg.ReadBoolDefault(QStringLiteral("Number"), false));
    EXPECT_EQ(reg.ReadFloatDefault(QStringLiteral("Float"), -1), 2.5);
    // A float value is also accepted as a date-time.
    EXPECT_EQ(reg.ReadDateTimeDefault(QStringLiteral("Float"), -1), 2.5);

    // Wrong kind, wrong size or missing: the default.
    for (const char* name : {"Text", "Float", "Four", "Missing"}) {
        const QString n = QString::fromLatin1(name);
        EXPECT_EQ(reg.ReadIntegerDefault(n, -1), -1) << name;
        EXPECT_TRUE(reg.ReadBoolDefault(n, true)) << name;
    }
    for (const char* name : {"Text", "Number", "Four", "Missing"}) {
        const QString n = QString::fromLatin1(name);
        EXPECT_EQ(reg.ReadFloatDefault(n, -1), -1) << name;
        EXPECT_EQ(reg.ReadDateTimeDefault(n, -1), -1) << name;
    }
    // Neither an integer nor binary data is read as a string.
    for (const char* name : {"Number", "Four", "Missing"})
        EXPECT_EQ(reg.ReadStringDefault(QString::fromLatin1(name), QStringLiteral("d")), QStringLiteral("d")) << name;

    reg.CloseKey();
    // Once the key is closed, even an existing value reads as the default.
    EXPECT_EQ(reg.ReadIntegerDefault(QStringLiteral("Number"), -1), -1);
}
