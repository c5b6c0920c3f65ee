// User ids fitted to their column: at the column's size and one past it, and texts cut at their columns' edges.
#include "data/bookings/UserIdentity.h"

#include <gtest/gtest.h>

namespace {

TEST(UserIdentity, ANameThatFillsTheColumnIsItselfAndOneCharacterMoreIsMarked) {
    const QString full(data::kUserColumnSize, u'a');
    EXPECT_EQ(data::FittedUserId(full), full);
    const QString longer = full + u'b';
    const QString fitted = data::FittedUserId(longer);
    EXPECT_EQ(fitted.size(), data::kUserColumnSize);
    EXPECT_TRUE(fitted.startsWith(QString(data::kUserColumnSize - 9, u'a') + u'~')) << fitted.toStdString();
    EXPECT_NE(fitted, data::FittedUserId(full + u'c'));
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
