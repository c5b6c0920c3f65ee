// Field conversions, texts and type codes.
#include "MemoryDataSet.h"

#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Exceptions.h"
#include "support/ScopedLocale.h"

#include <gtest/gtest.h>

namespace {

using db_test::MemoryDataSet;

// Each type's numeric value must equal its code, and a field created for a type must report that
// same type.
TEST(FieldTest, TypeCodesAreTheFrameworks) {
    const std::pair<TFieldType, int> codes[] = {{ftString, 1},     {ftSmallint, 2}, {ftInteger, 3},  {ftWord, 4},
                                                {ftBoolean, 5},    {ftFloat, 6},    {ftCurrency, 7}, {ftBCD, 8},
                                                {ftDateTime, 11},  {ftAutoInc, 14}, {ftBlob, 15},    {ftMemo, 16},
                                                {ftWideString, 24}};
    for (const auto& [type, code] : codes) {
        EXPECT_EQ(static_cast<int>(type), code);
        EXPECT_EQ(CreateFieldForType(type, 10)->DataType(), type);
    }
}

// The dataset is opened and put into edit on its first row, so field writes are allowed.
class FieldValueTest : public ::testing::Test {
protected:
    MemoryDataSet ds;
    void SetUp() override {
        ds.Open();
        ds.Edit();
    }
    TField& F(const char* name) { return ds.FieldByName(name); }
};

TEST_F(FieldValueTest, ConversionsBetweenTextNumbersAndBooleans) {
    F("Amount").SetAsString("12.5");
    EXPECT_EQ(F("Amount").AsFloat(), 12.5);
    // AsInteger rounds 12.5 up to 13 rather than cutting it down to 12.
    EXPECT_EQ(F("Amount").AsInteger(), 13);
    EXPECT_EQ(F("Amount").AsString(), "12.5");
    // A string field stores a number and gives it back.
    F("Name").SetAsInteger(42);
    EXPECT_EQ(F("Name").AsInteger(), 42);
    EXPECT_THROW(F("Amount").SetAsString("abc"), EConvertError);
    F("Flag").SetAsString("false");
    EXPECT_FALSE(F("Flag").AsBoolean());
    EXPECT_EQ(F("Flag").DisplayText(), "False");
    // SetValue(-1) on the Boolean field reads back as True.
    F("Flag").SetValue(-1);
    EXPECT_EQ(F("Flag").Text(), "True");
    F("Name").SetText("");
    // Empty text leaves a string field as an empty value, not null.
    EXPECT_FALSE(F("Name").IsNull());
    F("Amount").SetText("");
    // Empty text makes a numeric field null, and a null field reads as 0 and as an empty string.
    EXPECT_TRUE(F("Amount").IsNull());
    EXPECT_EQ(F("Amount").AsFloat(), 0);
    EXPECT_EQ(F("Amount").AsString(), "");
    // Id refuses writes even in edit state.
    EXPECT_THROW(F("Id").SetAsInteger(3), EDatabaseError);
}

TEST_F(FieldValueTest, DisplayFormatAppliesToBrowsingTextOnly) {
    auto& amount = static_cast<TFloatField&>(F("Amount"));
    amount.SetAsFloat(1234.5);
    amount.SetDisplayFormat("#,##0.00");
    // The display format adds the thousands separator and two decimals.
    EXPECT_EQ(amount.DisplayText(), "1,234.50");
    // Without an EditFormat the editor starts from the display format too; AsString stays plain.
    EXPECT_EQ(amount.Text(), "1,234.50");
    EXPECT_EQ(amount.AsString(), "1234.5");
    amount.SetEditFormat("0.000");
    // Once an EditFormat is set, the edit text uses it instead of the display format.
    EXPECT_EQ(amount.Text(), "1234.500");
    EXPECT_EQ(amount.Alignment(), taRightJustify);
    // IsValidChar accepts digits and refuses letters.
    EXPECT_TRUE(amount.IsValidChar('5'));
    EXPECT_FALSE(amount.IsValidChar('x'));
}

// A date the program wrote by the user's patterns (here "14 Dec 2026 09:30:00") reads back, as a date-time field's
// value and as a text field's date; what fits no pattern is still refused.
TEST_F(FieldValueTest, ADateWrittenByTheUsersPatternsReadsBack) {
    // The C locale fixes the date and time patterns for this test.
    const testing_env::ScopedLocale formats(QLocale::c());
    const TDateTime when = EncodeDateTime(2026, 12, 14, 9, 30, 0, 0);
    TDateTimeField field;
    // Full date-time text, date-only text and time-only text each read back to the matching part
    // of the value.
    EXPECT_EQ(field.Normalize(QVariant(DateTimeToStr(when))).toDouble(), when);
    EXPECT_EQ(field.Normalize(QVariant(DateToStr(when))).toDouble(), DateOf(when));
    EXPECT_EQ(field.Normalize(QVariant(TimeToStr(when))).toDouble(), TimeOf(when));
    EXPECT_THROW(field.Normalize(QVariant("14 Dex 2026")), EConvertError);
    F("Name").SetAsString(DateToStr(when));
    // A string field holding date text gives that date through AsDateTime.
    EXPECT_EQ(F("Name").AsDateTime(), DateOf(when));
    F("Name").SetAsString(QStringLiteral("Dec"));
    // "Dec" alone matches no pattern.
    EXPECT_THROW(F("Name").AsDateTime(), EConvertError);
}

TEST(FieldRangeTest, SmallIntegersRefuseValuesOutsideTheirRange) {
    TSmallintField small;
    TWordField word;
    // -32768, the bottom of the small-integer range, is accepted. 40000 is above that range.
    EXPECT_EQ(small.Normalize(QVariant(-32768)).toLongLong(), -32768);
    EXPECT_THROW(small.Normalize(QVariant(40000)), EDatabaseError);
    EXPECT_THROW(word.Normalize(QVariant(-1)), EDatabaseError);
    // A value out of range throws EDatabaseError, while text that is not a number throws
    // EConvertError.
    EXPECT_THROW(word.Normalize(QVariant("x")), EConvertError);
}

TEST(FieldTextTest, DateTimesMemosAndBlobsHaveTheirTexts) {
    TDateTimeField when;
    // Without a locale set here, "1/2/2024" is read month first, as 2 January 2024.
    EXPECT_EQ(when.Normalize(QVariant("1/2/2024")).toDouble(), EncodeDate(2024, 1, 2));
    EXPECT_THROW(when.Normalize(QVariant("not a date")), EConvertError);
    TBCDField money;
    // A BCD field rounds to four places, so 1.23456 becomes 1.2346.
    EXPECT_EQ(money.Normalize(QVariant(1.23456)).toDouble(), 1.2346);
    TMemoField memo;
    EXPECT_EQ(memo.Normalize(QVariant(QByteArray("text"))).toString(), "text");
    // A memo field's display width is 10, while a string field's width follows its size of 30.
    EXPECT_EQ(memo.DisplayWidth(), 10);
    EXPECT_EQ(TStringField(30).DisplayWidth(), 30);
}

}  // namespace

#include "platform/db/Parameters.h"

namespace {

TEST(ParametersTest, NamesComeFromTheSqlOutsideLiteralsAndKeepTheirValues) {
    // Names inside [..], '...' and #...# are skipped. Repeated names match regardless of case, and
    // each name is listed once under its first spelling.
    EXPECT_EQ(db::ParameterNamesOf("select * from [a:b] where x = ':no' and d = #1/2/2024 10:30# and y = :First "
                                   "and z = :second or w = :FIRST"),
              QStringList({"First", "second"}));
    TParameters params;
    params.CreateParameter("second", ftInteger, pdInput, 0, "12");
    EXPECT_EQ(params.ParamByName("SECOND").Value().toLongLong(), 12);
    // ParseSQL keeps the value and the type of the existing parameter that ":Second" matches
    // regardless of case.
    params.ParseSQL("update t set a = :first where b = :Second");
    EXPECT_EQ(params.Count(), 2);
    EXPECT_EQ(params[1]->Value().toLongLong(), 12);
    EXPECT_EQ(params[1]->DataType, ftInteger);
    EXPECT_THROW(params.ParamByName("third"), EDatabaseError);
    // Text that is not a number is refused by the integer parameter.
    EXPECT_THROW(params.ParamByName("second").SetValue("x"), EConvertError);
}

}  // namespace
