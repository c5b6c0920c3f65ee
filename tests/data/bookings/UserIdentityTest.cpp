// User ids fitted to their column: at the column's size and one past it, and texts cut at their columns' edges.
#include "data/bookings/UserIdentity.h"

#include <gtest/gtest.h>

namespace {

// In the Owner columns and in History's narrower one.
TEST(UserIdentity, ANameThatFillsTheColumnIsItselfAndOneCharacterMoreIsMarked) {
    for (const int size : {data::kUserColumnSize, 20}) {
        SCOPED_TRACE(size);
        const QString full(size, u'a');
        EXPECT_EQ(data::FittedUserId(full, size), full);
        const QString longer = full + u'b';
        const QString fitted = data::FittedUserId(longer, size);
        EXPECT_EQ(fitted.size(), size);
        EXPECT_TRUE(fitted.startsWith(QString(size - 9, u'a') + u'~')) << fitted.toStdString();
        EXPECT_NE(fitted, data::FittedUserId(full + u'c', size));
        // Fitted again to the same column, an id stays as it is.
        EXPECT_EQ(data::FittedUserId(fitted, size), fitted);
    }
    EXPECT_EQ(data::FittedUserId(QString(33, u'a')), data::FittedUserId(QString(33, u'a'), data::kUserColumnSize));
    // One character and the mark fill ten; nine have no room for them.
    const QString name = QStringLiteral("abcdefghijk");
    EXPECT_TRUE(data::FittedUserId(name, 10).startsWith(QStringLiteral("a~")));
    EXPECT_EQ(data::FittedUserId(name, 10).size(), 10);
    EXPECT_EQ(data::FittedUserId(name, 9), QStringLiteral("abcdefghi"));
}

TEST(UserIdentity, ATextIsCutOnlyPastItsColumn) {
    const struct {
        const char* text;
        int size;
        const char* fitted;
    } rows[] = {
        {"abcd", 4, "abcd"}, {"abcd", 3, "abc"}, {"abcd", 1, "a"}, {"abcd", 0, "abcd"}, {"abcd", -1, "abcd"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(data::FitToColumn(QLatin1String(row.text), row.size), QLatin1String(row.fitted)) << row.size;
}

}  // namespace
