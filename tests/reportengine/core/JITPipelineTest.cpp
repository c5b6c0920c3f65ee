// The event-driven pipeline under the engine's walk: ranges, directions, bookmarks, empty sources, handlers
// that take over, and the pipeline's events.
#include "EngineTestClasses.h"
#include "PipelineTestSupport.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/FormatSettings.h"
#include "reportengine/core/LoadingScope.h"
#include "reportengine/core/ppDBField.h"
#include "reportengine/core/ppDBValues.h"
#include "reportengine/core/ppDisplayFormat.h"
#include "reportengine/core/ppRTTI.h"

#include <gtest/gtest.h>

using pipeline_test::WalkRecords;
using reportengine::EnginePtr;

namespace {

// Holds one traversal case: the source's start index and record count, the range, and the index
// and record number expected for each delivered record.
struct JITCase {
    const char* name;
    int initialIndex;
    int recordCount;
    TppRangeBeginType rangeBegin;
    TppRangeEndType rangeEnd;
    int rangeEndCount;
    std::vector<int> indexes;        // RecordIndex of each delivered record
    std::vector<int> recordNumbers;  // CurrentRecordNo of each
};

// Lets gtest name a failing case by its name rather than printing its bytes.
void PrintTo(const JITCase& c, std::ostream* out) { *out << c.name; }

class JITWalk : public ::testing::TestWithParam<JITCase> {};

TEST_P(JITWalk, DeliversTheRangeInTraversalOrder) {
    const JITCase& c = GetParam();
    EnginePtr<TppJITPipeline> pipeline(new TppJITPipeline(nullptr));
    pipeline->InitialIndex = c.initialIndex;
    pipeline->RecordCount = c.recordCount;
    pipeline->SetRangeBegin(c.rangeBegin);
    pipeline->SetRangeEnd(c.rangeEnd);
    pipeline->SetRangeEndCount(c.rangeEndCount);
    int traversals = 0;
    pipeline->OnTraverseBy = [&](int) { ++traversals; };
    pipeline->Open();
    // Marks the opening record as the current one, which the ranges that begin or end at the
    // current record rely on.
    pipeline->SetCurrentRecordBookmark(pipeline->GetBookmark());
    // Collects the source's own index and the pipeline's running record number for each delivered
    // record.
    const auto walked = WalkRecords(*pipeline, [](TppDataPipeline& p) {
        return std::pair{static_cast<TppJITPipeline&>(p).RecordIndex(), p.CurrentRecordNo()};
    });
    std::vector<int> indexes, numbers;
    for (const auto& [index, number] : walked) {
        indexes.push_back(index);
        numbers.push_back(number);
    }
    EXPECT_EQ(indexes, c.indexes);
    EXPECT_EQ(numbers, c.recordNumbers);
    EXPECT_TRUE(pipeline->GetEOF());
    // A range from the current record to itself never moves the source.
    if (c.rangeBegin == rbCurrentRecord && c.rangeEnd == reCurrentRecord) {
        EXPECT_EQ(traversals, 0);
    }
}

// CurrentRecordNo counts from 0 whatever the index, so starting at 5 with 3 records gives indexes
// 5, 6, 7 and numbers 0, 1, 2. A count caps the walk, but a count of 5 over 2 records still gives
// 2. A backward range delivers indexes 3 down to 0 while numbering them 0 up to 3. Starting at
// 2147483646 with 3 records would need index 2147483648, so the walk ends after two.
INSTANTIATE_TEST_SUITE_P(
    Ranges, JITWalk,
    ::testing::Values(
        JITCase{"OneRecord", 0, 1, rbFirstRecord, reLastRecord, 0, {0}, {0}},
        JITCase{"FromInitialIndex", 5, 3, rbFirstRecord, reLastRecord, 0, {5, 6, 7}, {0, 1, 2}},
        JITCase{"CountOfThree", 0, 10, rbFirstRecord, reCount, 3, {0, 1, 2}, {0, 1, 2}},
        JITCase{"CountBeyondRecords", 0, 2, rbFirstRecord, reCount, 5, {0, 1}, {0, 1}},
        JITCase{"CurrentToCurrent", 0, 10, rbCurrentRecord, reCurrentRecord, 0, {0}, {0}},
        JITCase{"Backwards", 0, 4, rbLastRecord, reFirstRecord, 0, {3, 2, 1, 0}, {0, 1, 2, 3}},
        // Indexes that run into the end of the integers stop there instead of wrapping round.
        JITCase{
            "AtTheEndOfTheIntegers", 2147483646, 3, rbFirstRecord, reLastRecord, 0, {2147483646, 2147483647}, {0, 1}}),
    [](const ::testing::TestParamInfo<JITCase>& info) { return std::string(info.param.name); });

// Setting a range whose end is the first record makes the step -1. Moving the end back to the last
// record makes it 1 again.
TEST(JITPipeline, BackwardRangeTurnsMoveByNegative) {
    EnginePtr<TppJITPipeline> pipeline(new TppJITPipeline(nullptr));
    pipeline->SetRangeBegin(rbLastRecord);
    pipeline->SetRangeEnd(reFirstRecord);
    EXPECT_EQ(pipeline->MoveBy(), -1);
    pipeline->SetRangeEnd(reLastRecord);
    EXPECT_EQ(pipeline->MoveBy(), 1);
}

// SetMoveBy(0) is ignored and keeps the step already set, whether that is the initial 1 or an
// earlier 2. A step of 2 over 5 records delivers indexes 0, 2 and 4.
TEST(JITPipeline, AStepOfNoRecordsIsRefusedSoTheWalkEnds) {
    EnginePtr<TppJITPipeline> pipeline(new TppJITPipeline(nullptr));
    pipeline->RecordCount = 5;
    pipeline->SetMoveBy(0);
    EXPECT_EQ(pipeline->MoveBy(), 1);
    pipeline->SetMoveBy(2);
    pipeline->SetMoveBy(0);
    EXPECT_EQ(pipeline->MoveBy(), 2);
    pipeline->Open();
    const auto walked = WalkRecords(
        *pipeline, [](TppDataPipeline& p) { return static_cast<TppJITPipeline&>(p).RecordIndex(); }, 10);
    EXPECT_EQ(walked, std::vector<int>({0, 2, 4}));
}

// A step whose sign opposes the range is turned around. A step of -1 over a forward range walks 0
// to 3, and a step of 2 over a backward range walks 3 then 1.
TEST(JITPipeline, AStepAgainstTheRangeTurnsToReachItsEnd) {
    struct Case {
        TppRangeBeginType begin;
        TppRangeEndType end;
        int moveBy;
        std::vector<int> indexes;
    };
    for (const Case& c :
         {Case{rbFirstRecord, reLastRecord, -1, {0, 1, 2, 3}}, Case{rbLastRecord, reFirstRecord, 2, {3, 1}}}) {
        SCOPED_TRACE(c.moveBy);
        EnginePtr<TppJITPipeline> pipeline(new TppJITPipeline(nullptr));
        pipeline->RecordCount = 4;
        // Read from a definition: the range does not set the step.
        {
            // Setting the range inside a LoadingScope that includes the pipeline leaves the step
            // alone. SetMoveBy below can then give the step a sign against the range.
            reportengine::LoadingScope loading;
            loading.Include(pipeline.get());
            pipeline->SetRangeBegin(c.begin);
            pipeline->SetRangeEnd(c.end);
        }
        pipeline->SetMoveBy(c.moveBy);
        pipeline->Open();
        const auto walked = WalkRecords(
            *pipeline, [](TppDataPipeline& p) { return static_cast<TppJITPipeline&>(p).RecordIndex(); }, 10);
        EXPECT_EQ(walked, c.indexes);
    }
}

// Opening with zero records sets NoRecords. First then fires no OnFirst, the pipeline is at EOF,
// and a field value comes back invalid without the handler being asked.
TEST(JITPipeline, NoRecordsFiresNoFirstAndReadsNoValue) {
    EnginePtr<TppJITPipeline> pipeline(new TppJITPipeline(nullptr));
    pipeline->RecordCount = 0;
    int firsts = 0, valueCalls = 0;
    pipeline->OnFirst = [&](reportengine::EngineObject*) { ++firsts; };
    pipeline->OnGetFieldValue = [&](const QString&) {
        ++valueCalls;
        return QVariant(1);
    };
    pipeline->Open();
    EXPECT_TRUE(pipeline->StateContains(TppDataPipeline::NoRecords));
    pipeline->First();
    EXPECT_EQ(firsts, 0);
    EXPECT_TRUE(pipeline->GetEOF());
    EXPECT_FALSE(pipeline->GetFieldValue("Any").isValid());
    EXPECT_EQ(valueCalls, 0);
}

// Bookmarks are clamped to the indexes InitialIndex to InitialIndex + RecordCount - 1, here 5 to
// 7. Bookmark 2 goes to 5 and sets BOF, 9 goes to 7 and sets EOF, and 6 sets neither flag.
TEST(JITPipeline, BookmarksClampToTheRecordsAndSetTheFlags) {
    EnginePtr<TppJITPipeline> pipeline(new TppJITPipeline(nullptr));
    pipeline->InitialIndex = 5;
    pipeline->RecordCount = 3;
    pipeline->Open();
    pipeline->GotoBookmark(TppBookmark(2));
    EXPECT_EQ(pipeline->RecordIndex(), 5);
    EXPECT_TRUE(pipeline->BOFFlag());
    pipeline->GotoBookmark(TppBookmark(9));
    EXPECT_EQ(pipeline->RecordIndex(), 7);
    EXPECT_TRUE(pipeline->EOFFlag());
    pipeline->GotoBookmark(TppBookmark(6));
    EXPECT_FALSE(pipeline->BOFFlag());
    EXPECT_FALSE(pipeline->EOFFlag());
    // Bookmarks are values: handing one back twice is harmless.
    const TppBookmark bookmark = pipeline->GetBookmark();
    // The bookmark's number is the record index itself.
    EXPECT_EQ(bookmark.Number(), 6);
    pipeline->FreeBookmark(bookmark);
    pipeline->FreeBookmark(bookmark);
}

// With OnCheckEOF assigned, RecordCount no longer decides the end. Index 1 counts as EOF here, so
// only one of the ten records is walked.
TEST(JITPipeline, AnAssignedCheckEOFAloneDecidesEOF) {
    EnginePtr<TppJITPipeline> pipeline(new TppJITPipeline(nullptr));
    pipeline->RecordCount = 10;
    pipeline->OnCheckEOF = [&] { return pipeline->RecordIndex() >= 1; };
    pipeline->Open();
    EXPECT_EQ(WalkRecords(*pipeline, [](TppDataPipeline&) { return 0; }).size(), 1u);

    // The handler also overrides the count the other way: with no records and a handler that
    // answers false, the pipeline is neither at EOF nor in the NoRecords state.
    EnginePtr<TppJITPipeline> empty(new TppJITPipeline(nullptr));
    empty->RecordCount = 0;
    empty->OnCheckEOF = [] { return false; };
    empty->Open();
    EXPECT_FALSE(empty->GetEOF());
    EXPECT_FALSE(empty->StateContains(TppDataPipeline::NoRecords));
}

// Without OnGetDataSetName, the data set name is the pipeline's own name.
TEST(JITPipeline, DataSetNameIsTheNameUnlessAHandlerAnswers) {
    EnginePtr<TppJITPipeline> pipeline(new TppJITPipeline(nullptr));
    pipeline->SetName("plBookings");
    EXPECT_EQ(pipeline->GetDataSetName(), "plBookings");
    pipeline->OnGetDataSetName = [] { return QStringLiteral("Bookings"); };
    EXPECT_EQ(pipeline->GetDataSetName(), "Bookings");
}

// A date value from the handler reads as text in the short date format. A defined field reports
// its declared type, and any other name reports dtNotKnown.
TEST(JITPipeline, DateValuesReadAsTheShortDateWithoutAHandler) {
    EnginePtr<TppJITPipeline> pipeline(new TppJITPipeline(nullptr));
    pipeline->RecordCount = 1;
    pipeline->DefineField("Start", dtDate, 10);
    pipeline->OnGetFieldValue = [](const QString&) { return reportengine::DateVariant(EncodeDate(2024, 3, 7)); };
    EXPECT_EQ(pipeline->GetFieldAsString("Start"),
              FormatDateTime(FormatSettings.ShortDateFormat, EncodeDate(2024, 3, 7)));
    EXPECT_FALSE(pipeline->GetFieldIsNull("Start"));
    EXPECT_EQ(pipeline->GetFieldDataType("Start"), dtDate);
    EXPECT_EQ(pipeline->GetFieldDataType("Missing"), dtNotKnown);
}

// A value that is not a text is formatted once while it stays the same, and again when it, its type, its field's
// type or any of the format settings change.
TEST(JITPipeline, AValueIsFormattedAgainOnceItTheTypesOrTheSettingsChange) {
    // Restores the global format settings when the test ends, even if an expectation fails partway
    // through.
    const struct Restore {
        TFormatSettings saved = FormatSettings;
        ~Restore() { FormatSettings = saved; }
    } restore;
    EnginePtr<TppJITPipeline> pipeline(new TppJITPipeline(nullptr));
    pipeline->RecordCount = 1;
    pipeline->DefineField("Day", dtDate, 10);
    pipeline->DefineField("At", dtDateTime, 10);
    pipeline->DefineField("Flag", dtBoolean, 1);
    // Holds noon on a date, so the date field and the date-time field must format the same value
    // differently.
    QVariant value = reportengine::DateVariant(EncodeDate(2024, 3, 7) + 0.5);
    pipeline->OnGetFieldValue = [&value](const QString&) { return value; };
    // Gives the formatting the pipeline is expected to match for a given type and value.
    const auto expected = [](TppDataType type, const QVariant& v) { return FormatDisplayValue(QString(), type, v); };
    EXPECT_EQ(pipeline->GetFieldAsString("Day"),
              FormatDateTime(FormatSettings.ShortDateFormat, value.value<reportengine::DateValue>().dateTime));
    EXPECT_EQ(pipeline->GetFieldAsString("Day"), expected(dtDate, value));
    EXPECT_EQ(pipeline->GetFieldAsString("At"), expected(dtDateTime, value));
    EXPECT_NE(expected(dtDateTime, value), expected(dtDate, value));
    // A new value must be formatted again instead of being served from the earlier result.
    value = reportengine::DateVariant(EncodeDate(2024, 3, 8));
    EXPECT_EQ(pipeline->GetFieldAsString("Day"), expected(dtDate, value));
    FormatSettings.ShortDateFormat = QStringLiteral("yyyy/mm/dd");
    EXPECT_EQ(pipeline->GetFieldAsString("Day"), "2024/03/08");
    // The '/' in the short date format stands for the date separator, so changing only
    // DateSeparator turns "2024/03/08" into "2024-03-08".
    FormatSettings.DateSeparator = QLatin1Char('-');
    EXPECT_EQ(pipeline->GetFieldAsString("Day"), "2024-03-08");
    // Putting the settings back must also be noticed, which gives the original text again.
    FormatSettings = restore.saved;
    EXPECT_EQ(pipeline->GetFieldAsString("Day"), expected(dtDate, value));
    // true and 1 compare equal as values, yet read apart.
    value = true;
    EXPECT_EQ(pipeline->GetFieldAsString("Flag"), expected(dtBoolean, value));
    // QVariant(true) and QVariant(1) compare equal, so a result kept by value alone would give the
    // bool's text for 1. The value's type must take part in the comparison.
    value = 1;
    EXPECT_EQ(pipeline->GetFieldAsString("Flag"), expected(dtBoolean, value));
    EXPECT_NE(expected(dtBoolean, true), expected(dtBoolean, 1));
}

TEST(JITPipeline, EventsComeInTheEnginesOrder) {
    QStringList events;  // outlives the pipeline, which closes as it goes
    EnginePtr<TppJITPipeline> pipeline(new TppJITPipeline(nullptr));
    pipeline->RecordCount = 2;
    // Makes a handler that appends the given name to the log.
    auto record = [&](const char* name) { return [&events, name](reportengine::EngineObject*) { events << name; }; };
    pipeline->OnOpen = record("Open");
    pipeline->OnFirst = record("First");
    pipeline->OnNext = record("Next");
    pipeline->OnClose = record("Close");
    pipeline->OnDataChange = record("DataChange");
    pipeline->Open();
    WalkRecords(*pipeline, [](TppDataPipeline&) { return 0; });
    pipeline->Close();
    // One move, one DataChange after it.
    EXPECT_EQ(events,
              QStringList({"Open", "First", "DataChange", "Next", "DataChange", "Next", "DataChange", "Close"}));
}

// DefineField returns the new field's index, and field names are looked up without regard to case.
TEST(JITPipeline, DefinedFieldsFollowTheFieldRules) {
    EnginePtr<TppJITPipeline> pipeline(new TppJITPipeline(nullptr));
    pipeline->SetName("plTasks");
    EXPECT_EQ(pipeline->DefineField("Amount", dtDouble, 12), 0);
    EXPECT_EQ(pipeline->DefineField("Notes", dtMemo, 40), 1);
    TppField* amount = pipeline->GetFieldForName("amount");
    ASSERT_NE(amount, nullptr);
    // A double field defaults to right alignment, its alias defaults to its name, and its pipeline
    // is the one that defined it. A memo field is not searchable.
    EXPECT_EQ(amount->Alignment, taRightJustify);
    EXPECT_EQ(amount->FieldAlias(), "Amount");
    EXPECT_EQ(amount->DataPipeline(), pipeline.get());
    EXPECT_FALSE(pipeline->GetFieldForName("Notes")->Searchable);
    EXPECT_EQ(pipeline->GetFieldIndex("NOTES"), 1);

    // The alias follows the name until the alias is set on its own. After that, renaming the field
    // leaves the alias as it is.
    amount->SetFieldName("Total");
    EXPECT_EQ(amount->FieldAlias(), "Total");
    amount->SetFieldAlias("Sum");
    amount->SetFieldName("Amount");
    EXPECT_EQ(amount->FieldAlias(), "Sum");

    // ShowAllValues and Mandatory exclude each other: setting either one clears the other.
    amount->SetShowAllValues(true);
    amount->SetMandatory(true);
    EXPECT_FALSE(amount->ShowAllValues());
    amount->SetShowAllValues(true);
    EXPECT_FALSE(amount->Mandatory());
}

}  // namespace

namespace {

// The class is found and created by its registered name. A created JIT pipeline does not make
// fields by itself and starts with RecordCount 99999999.
TEST(JITPipeline, IsMadeByNameAndPublishesItsPropertiesAndHandlers) {
    const reportengine::EngineClass* cls = reportengine::FindClass("TppJITPipeline");
    ASSERT_NE(cls, nullptr);
    EnginePtr<reportengine::EngineObject> object(cls->Create(nullptr));
    auto* pipeline = dynamic_cast<TppJITPipeline*>(object.get());
    ASSERT_NE(pipeline, nullptr);
    EXPECT_FALSE(pipeline->GetAutoCreateFields());
    EXPECT_EQ(cls->FindProperty("RecordCount")->read(*pipeline).toInt(), 99999999);
    // Writing a range goes through its setter, which turns the direction.
    cls->FindProperty("RangeEnd")->write(*pipeline, static_cast<int>(reFirstRecord));
    EXPECT_EQ(pipeline->MoveBy(), -1);
    EXPECT_EQ(cls->FindProperty("OnGetFieldValue")->kind, reportengine::tkMethod);
    // OnFirst is published by TppDBPipeline but not by the JIT pipeline.
    EXPECT_EQ(cls->FindProperty("OnFirst"), nullptr);
    EXPECT_NE(reportengine::FindClass("TppDBPipeline")->FindProperty("OnFirst"), nullptr);

    // The field class publishes Alignment, FieldAlias, FieldName and FieldLength in that order,
    // and TableName last.
    const reportengine::EngineClass* fieldClass = reportengine::FindClass("TppField");
    ASSERT_NE(fieldClass, nullptr);
    QStringList names;
    for (const reportengine::PropertyInfo* property : fieldClass->Properties()) names << property->name;
    EXPECT_EQ(names.mid(names.indexOf("Alignment"), 4),
              QStringList({"Alignment", "FieldAlias", "FieldName", "FieldLength"}));
    EXPECT_EQ(names.last(), "TableName");
}

}  // namespace

namespace {

// Calls a method through the class's RTTI description. The argument goes in parameter 0, parameter
// 1 is given the result to fill, and CallMethod must report success.
template <class Result, class Argument>
Result CallDescribed(TppDataPipeline& pipeline, const QString& method, Argument argument) {
    const TraRTTI* description = TraRTTIClassRegistry::FindRTTIClass(pipeline.ClassType());
    std::unique_ptr<TraParamList> params = description->GetParams(method);
    Result result{};
    params->SetParamPointer(0, argument);
    params->SetParamPointer(1, result);
    EXPECT_TRUE(description->CallMethod(&pipeline, method, *params));
    return result;
}

TEST(JITPipeline, TheDescriptionGivesFieldValuesStateAndEventIds) {
    EnginePtr<TppJITPipeline> pipeline(new TppJITPipeline(nullptr));
    pipeline->RecordCount = 2;
    pipeline->DefineField("Count", dtInteger, 5);
    pipeline->DefineField("Label", dtString, 5);
    pipeline->GetFieldForName("Label")->SetFieldAlias("Caption");
    // Only Label has a value, and it is reached through its alias Caption. Count has no value.
    pipeline->OnGetFieldValue = [](const QString& name) { return name == "Label" ? QVariant("x") : QVariant(); };
    const TraRTTI* description = TraRTTIClassRegistry::FindRTTIClass(pipeline->ClassType());
    ASSERT_NE(description, nullptr);

    // A missing value reads as its type's empty value; names are taken as aliases.
    EXPECT_EQ(CallDescribed<QVariant>(*pipeline, "FieldValues", QString("Count")), QVariant(0));
    EXPECT_EQ(CallDescribed<QVariant>(*pipeline, "FieldValues", QString("Caption")), QVariant("x"));
    // GetFieldValue, unlike FieldValues, returns the missing value as an invalid variant.
    EXPECT_FALSE(CallDescribed<QVariant>(*pipeline, "GetFieldValue", QString("Count")).isValid());
    // Fields takes an index and returns that field object.
    EXPECT_EQ(CallDescribed<reportengine::EngineObject*>(*pipeline, "Fields", 1), pipeline->GetFieldForName("Label"));

    QVariant value;
    // FieldCount and NoRecords can be read through the description. NoRecords is false for this
    // pipeline, which has two records and has not been opened.
    ASSERT_TRUE(description->GetPropValue(pipeline.get(), "FieldCount", value));
    EXPECT_EQ(value, QVariant(2));
    ASSERT_TRUE(description->GetPropValue(pipeline.get(), "NoRecords", value));
    EXPECT_EQ(value, QVariant(false));
    // EOF cannot be written through the description.
    EXPECT_FALSE(description->SetPropValue(pipeline.get(), "EOF", true));

    TraPropRec rec;
    // The OnFirst entry carries event id 42, and FieldValues is marked as indexed.
    ASSERT_TRUE(description->GetPropRec(pipeline->ClassType(), "OnFirst", rec));
    EXPECT_EQ(rec.EventID, 42);
    ASSERT_TRUE(description->GetPropRec(pipeline->ClassType(), "FieldValues", rec));
    EXPECT_TRUE(rec.Indexed);
}

}  // namespace

namespace {

// Last restarts from the first record: one OnFirst, then Next until the counted range is used up.
// Ten records with a count of 3 take 3 Nexts and end at index 3. Five records with the largest
// count take 5 Nexts and stop at index 4, the last record.
TEST(JITPipeline, LastOverACountedRangeWalksFromTheFirstRecord) {
    struct Case {
        int records, count, nexts, index;
    };
    // A count past the records stops at their end: "no limit" written as the largest count must not step on
    // for ever.
    for (const Case& c : {Case{10, 3, 3, 3}, Case{5, 2147483647, 5, 4}}) {
        SCOPED_TRACE(c.count);
        EnginePtr<TppJITPipeline> pipeline(new TppJITPipeline(nullptr));
        pipeline->RecordCount = c.records;
        pipeline->SetRangeEnd(reCount);
        pipeline->SetRangeEndCount(c.count);
        int firsts = 0, nexts = 0;
        pipeline->OnFirst = [&](reportengine::EngineObject*) { ++firsts; };
        pipeline->OnNext = [&](reportengine::EngineObject*) { ++nexts; };
        pipeline->Open();
        pipeline->Last();
        EXPECT_EQ(firsts, 1);
        EXPECT_EQ(nexts, c.nexts);
        EXPECT_EQ(pipeline->RecordIndex(), c.index);
        EXPECT_TRUE(pipeline->StateContains(TppDataPipeline::LastRecord));
        EXPECT_TRUE(pipeline->GetEOF());
        // The counters are declared after the pipeline and so are destroyed before it. Clearing
        // the handlers keeps the pipeline from reaching the destroyed counters.
        pipeline->OnFirst = nullptr;
        pipeline->OnNext = nullptr;
    }
}

// A pipeline owned by the container gives its fields to the container and uses its own name as
// their prefix. A child pipeline owns its fields, and their names have no prefix.
TEST(JITPipeline, FieldsAreNamedInTheOwnerOrInAChildPipeline) {
    EnginePtr<TestContainer> form(new TestContainer(nullptr));
    auto* pipeline = new TppJITPipeline(form.get());
    pipeline->SetName("plTasks");
    pipeline->DefineField("Subject", dtString, 30);
    pipeline->DefineField("Due", dtDate, 10);
    EXPECT_EQ(pipeline->GetFields(0)->Name(), "plTasksppField1");
    EXPECT_EQ(pipeline->GetFields(1)->Name(), "plTasksppField2");
    EXPECT_EQ(pipeline->GetFields(1)->Owner(), form.get());

    auto* child = new TppChildJITPipeline(form.get());
    child->SetName("plChild");
    child->DefineField("Subject", dtString, 30);
    EXPECT_EQ(child->GetFields(0)->Owner(), child);
    EXPECT_EQ(child->GetFields(0)->Name(), "ppField1");

    // A field freed on its own leaves the pipeline's list.
    pipeline->GetFields(0)->Free();
    EXPECT_EQ(pipeline->GetFieldCount(), 1);
    EXPECT_EQ(pipeline->GetFieldForName("Subject"), nullptr);
}

}  // namespace

namespace {

// A pipeline that cannot carry pictures.
class PicturelessPipeline : public TppJITPipeline {
    REPORTENGINE_CLASS(PicturelessPipeline)
public:
    using TppJITPipeline::TppJITPipeline;
    // Refuses only dtGraphic and accepts every other type.
    bool IsSupportedDataType(TppDataType dataType) const override { return dataType != dtGraphic; }
};

// Registers the class under its own name, with the JIT pipeline as its parent. The error message
// below uses this name.
const reportengine::EngineClass& PicturelessPipeline::StaticClass() {
    static const reportengine::EngineClass cls(QStringLiteral("TppPicturelessPipeline"),
                                               &TppJITPipeline::StaticClass());
    return cls;
}

// A refused type makes DefineField throw without adding a field. SetDataType throws with a message
// naming the class and leaves the old type in place.
TEST(JITPipeline, AFieldTypeThePipelineRefusesIsAnError) {
    EnginePtr<PicturelessPipeline> pipeline(new PicturelessPipeline(nullptr));
    EXPECT_THROW(pipeline->DefineField("Photo", dtGraphic, 0), EInvalidPropertyError);
    EXPECT_EQ(pipeline->GetFieldCount(), 0);
    pipeline->DefineField("Name", dtString, 20);
    TppField* field = pipeline->GetFields(0);
    try {
        field->SetDataType(dtGraphic);
        FAIL() << "the type should be refused";
    } catch (const EInvalidPropertyError& error) {
        EXPECT_EQ(error.Message(), "DataType not supported by TppPicturelessPipeline");
    }
    EXPECT_EQ(field->DataType(), dtString);
}

// The two fields differ before Assign and compare equal after it. The copy carries the name,
// search expression and type, so the second pipeline finds it as Amount.
TEST(JITPipeline, FieldsCopyAndCompareEveryAttribute) {
    EnginePtr<TppJITPipeline> pipeline(new TppJITPipeline(nullptr));
    EnginePtr<TppJITPipeline> copy(new TppJITPipeline(nullptr));
    pipeline->DefineField("Amount", dtCurrency, 12);
    copy->DefineField("Other", dtString, 5);
    TppField* amount = pipeline->GetFields(0);
    TppField* other = copy->GetFields(0);
    amount->SortType = soDescending;
    amount->SetSearchExpression("> 10");
    EXPECT_FALSE(other->IsEqual(*amount));
    other->Assign(amount);
    EXPECT_TRUE(other->IsEqual(*amount));
    EXPECT_EQ(other->FieldName(), "Amount");
    EXPECT_EQ(other->SearchExpression(), "> 10");
    EXPECT_EQ(copy->GetFieldDataType("Amount"), dtCurrency);
}

}  // namespace
