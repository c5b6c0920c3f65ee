// The QVariant convention of field values: Null and Unassigned told apart, dates and currency as their own
// types that still read and compare as numbers.
#include "reportengine/core/ppDBValues.h"

#include <gtest/gtest.h>

namespace {

TEST(PipelineValues, NullAndUnassignedAreBothNullButToldApart) {
    const QVariant null = reportengine::NullValue();
    const QVariant unassigned = reportengine::UnassignedValue();
    EXPECT_TRUE(null.isNull());
    EXPECT_TRUE(unassigned.isNull());
    EXPECT_TRUE(reportengine::VarIsNull(null));
    EXPECT_FALSE(reportengine::VarIsNull(unassigned));
    EXPECT_TRUE(reportengine::VarIsUnassigned(unassigned));
    EXPECT_FALSE(reportengine::VarIsUnassigned(null));
}

TEST(PipelineValues, DatesAndCurrencyKeepTheirTypeAndReadAsNumbers) {
    const QVariant date = reportengine::DateVariant(45000.5);
    const QVariant money = reportengine::CurrencyVariant(12.25);
    EXPECT_TRUE(reportengine::VarIsDate(date));
    EXPECT_FALSE(reportengine::VarIsDate(QVariant(45000.5)));
    EXPECT_TRUE(reportengine::VarIsCurrency(money));
    EXPECT_FALSE(reportengine::VarIsCurrency(date));
    EXPECT_DOUBLE_EQ(date.toDouble(), 45000.5);
    EXPECT_DOUBLE_EQ(money.toDouble(), 12.25);
    EXPECT_EQ(QVariant::compare(date, reportengine::DateVariant(45001)), QPartialOrdering::Less);
    // Byte, word and long word keep their own type ids.
    EXPECT_EQ(QVariant::fromValue(quint8(7)).typeId(), QMetaType::UChar);
    EXPECT_EQ(QVariant::fromValue(quint16(7)).typeId(), QMetaType::UShort);
    EXPECT_EQ(QVariant::fromValue(quint32(7)).typeId(), QMetaType::UInt);
}

}  // namespace
