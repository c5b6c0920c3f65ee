// Report parameters: names ignoring case, insert mode, the null flag and conversions between data types.
#include "StreamTestSupport.h"
#include "platform/rtl/DateTimeFormat.h"
#include "reportengine/core/ppDBValues.h"
#include "reportengine/core/ppParameter.h"
#include "reportengine/core/ppTypes.h"
#include "support/ScopedLocale.h"

#include <gtest/gtest.h>

#include <cmath>

using reportengine::EnginePtr;

namespace {

struct ParameterFixture : ::testing::Test {
    EnginePtr<TppParameterList> list{new TppParameterList(nullptr)};
};

TEST_F(ParameterFixture, NamesCompareIgnoringCase) {
    list->Add(QStringLiteral("StartDate"), dtInteger, 7);
    // A second Add whose name differs from an existing one only by case counts as a duplicate and
    // throws EParameterError instead of adding an entry.
    EXPECT_THROW(list->Add(QStringLiteral("STARTDATE")), EParameterError);
    EXPECT_TRUE(list->InList(QStringLiteral("startdate")));
    EXPECT_EQ(list->GetValue(QStringLiteral("startDATE")).toInt(), 7);
    // Removal matches names regardless of case too, so Count falls back to zero before the
    // invalid-name check.
    list->Remove(QStringLiteral("STARTdate"));
    EXPECT_EQ(list->Count(), 0);
    // A name that cannot name a component is refused whole.
    EXPECT_THROW(list->Add(QStringLiteral("Start Date")), EComponentError);
    // The refused Add leaves no partial entry behind.
    EXPECT_EQ(list->Count(), 0);
}

// In insert mode, reading an unknown name only answers an empty string. GetItemForName hands out a
// spare item, and that item joins the list once it is given a non-null value.
TEST_F(ParameterFixture, InInsertModeReadingAMissingNameAddsNothingAndAssigningAddsOne) {
    // Count staying at 0 after this read shows that GetValue alone never adds an entry.
    EXPECT_EQ(list->GetValue(QStringLiteral("Client")), QVariant(QString()));
    EXPECT_EQ(list->Count(), 0);
    list->GetItemForName(QStringLiteral("Client"))->SetValue(QStringLiteral("Acme"));
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->ItemsByIndex(0)->Name(), QStringLiteral("Client"));
    // The spare takes its name from the lookup and its data type from the value first assigned,
    // here a string, so dtString.
    EXPECT_EQ(list->ItemsByIndex(0)->DataType(), dtString);
    // The next missing name gets a fresh spare.
    list->GetItemForName(QStringLiteral("Room"))->SetValue(QStringLiteral("B"));
    EXPECT_EQ(list->Count(), 2);
    // The first entry is still there after the second spare was used, so each spare is a separate
    // item.
    EXPECT_EQ(list->GetValue(QStringLiteral("Client")).toString(), QStringLiteral("Acme"));
    // Null assigned to a spare adds nothing.
    list->GetItemForName(QStringLiteral("Gone"))->SetValue(reportengine::NullValue());
    // Count stays at 2 because a spare given a null value is never added.
    EXPECT_EQ(list->Count(), 2);
}

// With InsertMode off there are no spares, so asking for an unknown item throws EParameterError.
TEST_F(ParameterFixture, WithoutInsertModeAMissingNameRaises) {
    list->InsertMode = false;
    EXPECT_THROW(list->GetItemForName(QStringLiteral("Missing")), EParameterError);
}

// NullValue only raises the IsNull flag; the stored 5 can still be read through Value, and the
// next non-null assignment clears the flag again.
TEST_F(ParameterFixture, NullSetsTheFlagAndKeepsTheValue) {
    TppParameter* parameter = list->Add(QStringLiteral("Count"), dtInteger, 5);
    parameter->SetValue(reportengine::NullValue());
    EXPECT_TRUE(parameter->IsNull());
    EXPECT_EQ(parameter->Value().toInt(), 5);
    parameter->SetValue(6);
    EXPECT_FALSE(parameter->IsNull());
}

// Each case adds a parameter of one type, changes its type and compares the converted value: empty
// text becomes 0 or false, 0 becomes empty text, and numeric text parses. Text with no numeric
// reading throws EConvertError instead.
TEST_F(ParameterFixture, ChangingTheDataTypeConvertsTheValue) {
    struct Case {
        QVariant start;
        TppDataType from;
        TppDataType to;
        QVariant expected;
    };
    const Case cases[] = {
        {QString(), dtString, dtInteger, 0},     {QStringLiteral("12"), dtString, dtInteger, 12},
        {0, dtInteger, dtString, QString()},     {3, dtInteger, dtString, QStringLiteral("3")},
        {QString(), dtString, dtBoolean, false}, {QStringLiteral("2.5"), dtString, dtDouble, 2.5},
    };
    for (const Case& c : cases) {
        // Every case reuses the name "P", so the Clear at the end of the loop is needed, or the
        // next Add would hit the duplicate-name check.
        TppParameter* parameter = list->Add(QStringLiteral("P"), c.from, c.start);
        parameter->SetDataType(c.to);
        // The streamed message names the start value and the target type, so a failing case can be
        // told from the others.
        EXPECT_EQ(parameter->Value(), c.expected) << c.start.toString().toStdString() << " to " << int(c.to);
        list->Clear();
    }
    TppParameter* text = list->Add(QStringLiteral("T"), dtString, QStringLiteral("twelve"));
    EXPECT_THROW(text->SetDataType(dtInteger), EConvertError);
}

// A number that the integer types cannot hold is refused, not wrapped round to another value.
TEST_F(ParameterFixture, ANumberOutsideTheIntegerTypeRaises) {
    // 2147483647.0 is the largest 32-bit signed value, so this double is stored exactly. One more,
    // 2147483648.0, and "-1e12" as text both lie outside the range and raise instead of wrapping.
    TppParameter* integer = list->Add(QStringLiteral("I"), dtInteger, 2147483647.0);
    EXPECT_EQ(integer->Value(), 2147483647);
    EXPECT_THROW(integer->SetValue(2147483648.0), EConvertError);
    EXPECT_THROW(integer->SetValue(QStringLiteral("-1e12")), EConvertError);
    // The refused assignments left the earlier value unchanged.
    EXPECT_EQ(integer->Value(), 2147483647);
    // dtLargeInt accepts exponent text, so "-9e15" becomes the 64-bit -9000000000000000. 1e19 is
    // beyond the largest 64-bit signed value (about 9.22e18), and NaN has no integer value, so
    // both of these raise.
    TppParameter* large = list->Add(QStringLiteral("L"), dtLargeInt, QStringLiteral("-9e15"));
    EXPECT_EQ(large->Value(), qint64(-9000000000000000));
    EXPECT_THROW(large->SetValue(1e19), EConvertError);
    EXPECT_THROW(large->SetValue(std::nan("")), EConvertError);
}

// A date turned into text by the user's patterns (month names included) turns back into the same date.
TEST_F(ParameterFixture, ADateTurnedIntoTextTurnsBack) {
    // The C locale fixes the date patterns and month names, so the expected text is the same on
    // every machine.
    const testing_env::ScopedLocale formats(QLocale::c());
    const TDateTime when = EncodeDateTime(2026, 12, 14, 9, 30, 0, 0);
    TppParameter* parameter = list->Add(QStringLiteral("When"), dtDateTime, reportengine::DateVariant(when));
    // The change to dtString formats the date with the locale's patterns. The change back parses
    // that text, and the result must equal the original TDateTime number exactly.
    parameter->SetDataType(dtString);
    EXPECT_EQ(parameter->Value(), QVariant(QStringLiteral("14 Dec 2026 09:30:00")));
    parameter->SetDataType(dtDateTime);
    EXPECT_EQ(parameter->Value().toDouble(), when);
}

// Each case writes a parameter to a stream and reads it into a fresh TppParameter. The copy must
// match in data type, value and QVariant type id, including for an empty string and a date.
TEST_F(ParameterFixture, AStreamCarriesTheValueInItsDataType) {
    struct Case {
        TppDataType type;
        QVariant value;
    };
    const Case cases[] = {
        {dtString, QStringLiteral("Room A")},
        {dtString, QString()},
        {dtInteger, 42},
        {dtDouble, 2.5},
        {dtBoolean, true},
        {dtDateTime, reportengine::DateVariant(46000.5)},
    };
    for (const Case& c : cases) {
        TppParameter* parameter = list->Add(QStringLiteral("Written"), c.type, c.value);
        const QByteArray bytes = WriteStream(parameter, parameter);
        // The reader has no owner and EnginePtr releases it. Anything that matches in the checks
        // below must have come from the stream.
        EnginePtr<TppParameter> read{new TppParameter(nullptr)};
        ReadStream(bytes, nullptr, read.get());
        EXPECT_EQ(read->DataType(), c.type) << c.value.toString().toStdString();
        EXPECT_EQ(read->Value(), parameter->Value()) << c.value.toString().toStdString();
        // Comparing type ids catches a value that compares equal but changed kind, such as a date
        // read back as a plain double.
        EXPECT_EQ(read->Value().typeId(), parameter->Value().typeId()) << c.value.toString().toStdString();
        // Clear lets the next case reuse the name "Written".
        list->Clear();
    }
}

TEST_F(ParameterFixture, UnsupportedDataTypesRaise) {
    // Add with only a name gives a dtString parameter, which the last check expects to be kept.
    TppParameter* parameter = list->Add(QStringLiteral("P"));
    try {
        parameter->SetDataType(dtDate);
        ADD_FAILURE() << "dtDate was accepted";
    } catch (const EParameterError& error) {
        // The message names the method and the refused type.
        EXPECT_STREQ(error.what(), "TppParameter.SetDataType: dtDate data type is not supported");
    }
    EXPECT_EQ(parameter->DataType(), dtString);
}

// Assign goes into a list that already holds "Old". EqualTo must then match the source, A's pick
// list must arrive with its one entry, and assigning nullptr must empty the list.
TEST_F(ParameterFixture, AssignCopiesEveryParameter) {
    list->Add(QStringLiteral("A"), dtInteger, 1)->PickList().Add(QStringLiteral("one"));
    list->Add(QStringLiteral("B"), dtBoolean, true);
    EnginePtr<TppParameterList> copy(new TppParameterList(nullptr));
    copy->Add(QStringLiteral("Old"));
    copy->Assign(list.get());
    EXPECT_TRUE(copy->EqualTo(*list));
    EXPECT_EQ(copy->ItemsByIndex(0)->PickList().Count(), 1);
    copy->Assign(nullptr);
    EXPECT_EQ(copy->Count(), 0);
}

// The RTTI description of TppParameterList calls Add and Values by name, through parameter lists
// whose slots point at local variables. It also reads Count and writes InsertMode as properties.
TEST_F(ParameterFixture, TheDescriptionAddsAndReadsParametersByName) {
    const TraRTTI* description = TraRTTIClassRegistry::FindRTTIClass(TppParameterList::StaticClass());
    ASSERT_EQ(description, &TraTppParameterListRTTI::Instance());
    std::unique_ptr<TraParamList> add = description->GetParams(QStringLiteral("Add"));
    ASSERT_TRUE(add);
    QString name = QStringLiteral("Rooms");
    int type = dtInteger;
    QVariant value = QStringLiteral("4");
    reportengine::EngineObject* added = nullptr;
    // Slots 0 to 2 are the inputs: name, type and value. Slot 3 receives the added object, so its
    // address must be bound before CallMethod writes through it.
    add->SetParamPointer(0, name);
    add->SetParamPointer(1, type);
    add->SetParamPointer(2, value);
    add->SetParamPointer(3, added);
    ASSERT_TRUE(description->CallMethod(list.get(), QStringLiteral("Add"), *add));
    // The returned object is the list's first item. The text "4" was stored as the integer 4
    // because the type given was dtInteger.
    EXPECT_EQ(added, list->ItemsByIndex(0));
    std::unique_ptr<TraParamList> values = description->GetParams(QStringLiteral("Values"));
    // The name in capitals still finds "Rooms", since Values looks up names regardless of case.
    QString asked = QStringLiteral("ROOMS");
    QVariant answer;
    values->SetParamPointer(0, asked);
    values->SetParamPointer(1, answer);
    ASSERT_TRUE(description->CallMethod(list.get(), QStringLiteral("Values"), *values));
    EXPECT_EQ(answer, QVariant(4));
    QVariant count;
    ASSERT_TRUE(description->GetPropValue(list.get(), QStringLiteral("Count"), count));
    EXPECT_EQ(count.toInt(), 1);
    // An InsertMode written through the description reaches the public field itself.
    EXPECT_TRUE(description->SetPropValue(list.get(), QStringLiteral("InsertMode"), false));
    EXPECT_FALSE(list->InsertMode);
}

}  // namespace
