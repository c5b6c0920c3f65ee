// Auto-search criteria: typed values from the expression, the sentence, the groups the dialog shows them in, and
// the report's list of criteria with its events.
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Exceptions.h"
#include "reportengine/core/EngineStrings.h"
#include "reportengine/core/ppAutoSearchField.h"
#include "reportengine/core/ppDBValues.h"
#include "reportengine/support/EngineTestFixture.h"
#include "support/ScopedLocale.h"

using reportengine::EnginePtr;

namespace {

// Builds a criterion with no parent, owned only by the returned pointer. The alias follows the
// name until it is set on its own, so the sentences show the name passed here.
EnginePtr<TppAutoSearchField> Criterion(const QString& alias, TppDataType type, TppSearchOperatorType op,
                                        const QString& expression) {
    EnginePtr<TppAutoSearchField> field(new TppAutoSearchField(nullptr));
    field->SetFieldName(alias);
    field->SetDataType(type);
    field->SetSearchOperator(op);
    field->SetSearchExpression(expression);
    return field;
}

}  // namespace

// An empty piece between commas counts as a value, so "a,,b" gives three. A trailing piece does
// not count, so "a," gives one. A boolean expression counts one value, yet Value() gives an empty
// string.
TEST(AutoSearchField, ExpressionsSplitAtCommasIntoValuesOfTheFieldsType) {
    // first is what Value() returns, the value at index 0, and count is what ValueCount() returns.
    // An empty expression gives no values and an empty string.
    const struct {
        const char* expression;
        TppDataType type;
        int count;
        QVariant first;
    } cases[] = {
        {"a,,b", dtString, 3, QString("a")}, {"a,", dtString, 1, QString("a")}, {"", dtString, 0, QString()},
        {"12, 7", dtInteger, 2, 12},         {"2.5", dtDouble, 1, 2.5},         {"Y", dtBoolean, 1, QString()},
    };
    for (const auto& c : cases) {
        auto field = Criterion("Client", c.type, soEqual, c.expression);
        EXPECT_EQ(field->ValueCount(), c.count) << c.expression;
        EXPECT_EQ(field->Value(), c.first) << c.expression;
    }
    // Values() is zero-based. For the two dates, index 1 is the second one, held as a date number.
    // Index 2, past the last value, gives an empty string rather than an error.
    auto dates = Criterion("Date", dtDate, soBetween, "1/1/2005,1/31/2005");
    ASSERT_EQ(dates->ValueCount(), 2);
    EXPECT_TRUE(reportengine::VarIsDate(dates->Values(1)));
    EXPECT_EQ(dates->Values(1).toDouble(), EncodeDate(2005, 1, 31));
    EXPECT_EQ(dates->Values(2), QVariant(QString())) << "beyond the values";
    // A currency value keeps four decimals, so 12.34567 comes back as 12.3457.
    auto money = Criterion("Fee", dtCurrency, soEqual, "12.34567");
    EXPECT_TRUE(reportengine::VarIsCurrency(money->Value()));
    EXPECT_DOUBLE_EQ(money->Value().toDouble(), 12.3457);

    // The wildcard is read when the value is, so setting it after the expression still applies.
    // "Sm" becomes "Sm%", while an expression that already ends in "%" is not given a second one.
    auto name = Criterion("Client", dtString, soLike, "Sm");
    name->WildCard = "%";
    EXPECT_EQ(name->Value(), QVariant(QString("Sm%")));
    name->SetSearchExpression("Sm%");
    EXPECT_EQ(name->Value(), QVariant(QString("Sm%")));

    // Each value is converted only when asked for. Value() converts "1" and succeeds; only
    // Values(1), the "x", throws EConvertError.
    auto wrong = Criterion("Count", dtInteger, soEqual, "1,x");
    EXPECT_EQ(wrong->Value(), 1);
    EXPECT_THROW(wrong->Values(1), EConvertError);
}

// Values the program wrote by the user's patterns read back: month names, and times with words.
TEST(AutoSearchField, DatesAndTimesWrittenByTheUsersPatternsAreValues) {
    // first carries a time of day. The date criterion keeps only its date part, while the
    // date-time criterion keeps all of it.
    const TDateTime first = EncodeDateTime(2026, 12, 14, 21, 30, 0, 0), last = EncodeDate(2027, 1, 2);
    {
        // Under the C locale the texts are written with that locale's patterns and must read back.
        // A misspelt month name in the same pattern is not taken as a date and throws.
        const testing_env::ScopedLocale formats(QLocale::c());
        auto dates = Criterion("Date", dtDate, soBetween, DateToStr(first) + u',' + DateToStr(last));
        EXPECT_EQ(dates->Values(0).toDouble(), DateOf(first));
        EXPECT_EQ(dates->Values(1).toDouble(), last);
        EXPECT_EQ(Criterion("At", dtDateTime, soEqual, DateTimeToStr(first))->Value().toDouble(), first);
        EXPECT_THROW(Criterion("Date", dtDate, soEqual, "14 Dex 2026")->Value(), EConvertError);
    }
    // Under fr_CA the time text is written with the locale's own pattern, and the failure message
    // prints that text.
    const testing_env::ScopedLocale formats("fr_CA");
    EXPECT_EQ(Criterion("Time", dtTime, soEqual, TimeToStr(first))->Value().toDouble(), TimeOf(first))
        << TimeToStr(first).toStdString();
}

// FirstCriteria picks the opening words: "Show all data where the" for the first criterion, "and
// the" otherwise. The expression appears as typed, commas and all.
TEST(AutoSearchField, TheSentenceNamesAliasOperatorAndExpression) {
    auto client = Criterion("Client", dtString, soEqual, "Smith");
    client->FirstCriteria = true;
    EXPECT_EQ(client->Description(), "Show all data where the Client is equal to Smith");
    auto dates = Criterion("Date", dtDate, soBetween, "1/1/2005,1/31/2005");
    EXPECT_EQ(dates->Description(), "and the Date is between 1/1/2005,1/31/2005");
    // The operator's words depend on the data type. Less-than reads "is before" for a date and "is
    // less than" once the type is integer.
    dates->SetSearchOperator(soLessThan);
    EXPECT_EQ(dates->OperatorText(), "is before") << "dates have words of their own";
    dates->SetDataType(dtInteger);
    EXPECT_EQ(dates->OperatorText(), "is less than");
    dates->SetSearchOperator(soNotInList);
    EXPECT_EQ(dates->OperatorText(), "does not match any of the values in this list");
    // With all values shown, the sentence drops the operator and the expression and ends with "has
    // any value.".
    dates->SetShowAllValues(true);
    EXPECT_EQ(dates->Description(), "and the Date has any value.");
}

TEST(AutoSearchField, MandatoryAndShowAllExcludeEachOtherAndChangesAreAnnounced) {
    auto field = Criterion("Client", dtString, soEqual, "");
    int changes = 0;
    field->OnChange = [&](TppAutoSearchField*) { ++changes; };
    // Mandatory and ShowAllValues clear each other, so after setting one and then the other, only
    // the last one set stays on.
    field->SetShowAllValues(true);
    field->SetMandatory(true);
    EXPECT_FALSE(field->ShowAllValues());
    field->SetShowAllValues(true);
    EXPECT_FALSE(field->Mandatory());
    field->SetFieldName("Customer");
    // The alias tracks the name until SetFieldAlias gives it its own value. After that, a new name
    // leaves the alias alone.
    EXPECT_EQ(field->FieldAlias(), "Customer") << "the alias followed the name";
    field->SetFieldAlias("Client name");
    field->SetFieldName("Client");
    EXPECT_EQ(field->FieldAlias(), "Client name");
    field->SetSearchOperator(soBetween);
    field->SetDataPipelineName("Bookings");
    field->DisableCriteria();
    EXPECT_FALSE(field->CriteriaEnabled());
    field->Delimiter = ";";  // not a change a handler hears of
    // The nine setter and DisableCriteria calls above add up to eight announcements, so not each
    // of them reaches OnChange. Delimiter is written directly and is not counted.
    EXPECT_EQ(changes, 8);

    // Assign copies the operator and the plain Delimiter field too. CopyValues returns whether
    // anything differed: it is false right after Assign, and true once the source's expression
    // changes, which it then takes over.
    EnginePtr<TppAutoSearchField> copy(new TppAutoSearchField(nullptr));
    copy->Assign(field.get());
    EXPECT_EQ(copy->SearchOperator(), soBetween);
    EXPECT_EQ(copy->Delimiter, ";");
    EXPECT_FALSE(copy->CopyValues(*field)) << "nothing differs";
    field->SetSearchExpression("A");
    EXPECT_TRUE(copy->CopyValues(*field));
    EXPECT_EQ(copy->SearchExpression(), "A");
}

// Criteria without a group source all go into one group with an empty description. GetGroup past
// the last group returns null, and GetFields lists the criteria in the order given.
TEST(AutoSearchGroups, CriteriaWithoutGroupSourceFormOneGroupAndStayTheReportsOwn) {
    auto client = Criterion("Client", dtString, soEqual, "Smith");
    auto date = Criterion("Date", dtDate, soBetween, "");
    EnginePtr<TppAutoSearchGroups> groups(new TppAutoSearchGroups(nullptr));
    groups->BuildFromFields({client.get(), date.get()});
    ASSERT_EQ(groups->GroupCount(), 1);
    EXPECT_EQ(groups->GetGroup(0)->Description, QString());
    EXPECT_EQ(groups->GetGroup(1), nullptr);
    EXPECT_EQ(groups->GetFields(), (std::vector<TppAutoSearchField*>{client.get(), date.get()}));

    // Assign on groups makes criterion objects of its own, with new pointers, carrying the same
    // settings.
    EnginePtr<TppAutoSearchGroups> copies(new TppAutoSearchGroups(nullptr));
    copies->Assign(groups.get());
    ASSERT_EQ(copies->GetFields().size(), 2u);
    EXPECT_NE(copies->GetFields()[0], client.get());
    EXPECT_EQ(copies->GetFields()[0]->SearchExpression(), "Smith");

    // Freeing a criterion takes it out of the groups that list it. FreeGroups frees the groups but
    // not the criteria they link, so client stays valid.
    date.reset();
    EXPECT_EQ(groups->GetFields(), std::vector<TppAutoSearchField*>{client.get()}) << "a freed criterion leaves";
    groups->FreeGroups();
    EXPECT_EQ(client->FieldName(), "Client") << "linked criteria are not freed with their group";
}

// Scripts go through the class description. ValueCount is read as a property. Values is called
// with param 0 as the zero-based index and param 1 as the result, so index 1 of "3,5" gives 5.
TEST(AutoSearchField, ScriptsReadTheValuesAndDisableTheCriterion) {
    auto field = Criterion("No", dtInteger, soInList, "3,5");
    const TraRTTI* description = TraRTTIClassRegistry::FindRTTIClass(TppAutoSearchField::StaticClass());
    ASSERT_NE(description, nullptr);
    QVariant value;
    ASSERT_TRUE(description->GetPropValue(field.get(), "ValueCount", value));
    EXPECT_EQ(value.toInt(), 2);
    std::unique_ptr<TraParamList> params = description->GetParams("Values");
    int index = 1;
    QVariant result;
    params->SetParamPointer(0, index);
    params->SetParamPointer(1, result);
    ASSERT_TRUE(description->CallMethod(field.get(), "Values", *params));
    EXPECT_EQ(result.toInt(), 5);
    TraPropRec rec;
    // Value is published read-only. DisableCriteria takes no parameters, but it still needs a
    // param list from GetParams.
    ASSERT_TRUE(description->GetPropRec(TppAutoSearchField::StaticClass(), "Value", rec));
    EXPECT_TRUE(rec.ReadOnly);
    std::unique_ptr<TraParamList> none = description->GetParams("DisableCriteria");
    ASSERT_TRUE(description->CallMethod(field.get(), "DisableCriteria", *none));
    EXPECT_FALSE(field->CriteriaEnabled());
}

using ReportCriteriaFixture = EngineFixture;

TEST_F(ReportCriteriaFixture, TheReportKeepsItsCriteriaFindsThemByNameAndDescribesThem) {
    QList<reportengine::EngineObject*> announced;
    EnginePtr<TppCommunicator> listener(new TppCommunicator(nullptr));
    // The mask lets through only criterion-creation events, whose param 0 is the new criterion.
    // Only the short form of CreateAutoSearchCriteria sends one.
    listener->EventMask().set(reportengine::kEventAutoSearchFieldCreate);
    listener->OnEventNotify = [&](TppCommunicator*, TppCommunicator*, int, TraParamList* params) {
        announced << params->GetParamObject(0);
    };
    report_->AddEventListener(listener.get());
    TppAutoSearchField* client = report_->CreateAutoSearchCriteria("Bookings", "Client", soEqual, "Smith", false);
    TppAutoSearchField* date =
        report_->CreateAutoSearchCriteria("Bookings", "StartDate", "Date", dtDate, soBetween, "", true);
    report_->RemoveEventListener(listener.get());
    EXPECT_EQ(announced, QList<reportengine::EngineObject*>{client}) << "the long form announces nothing";
    // Created criteria are children of the report, with distinct non-empty names, kept in creation
    // order.
    EXPECT_EQ(client->Parent(), report_);
    EXPECT_FALSE(client->Name().isEmpty());
    EXPECT_NE(client->Name(), date->Name());
    EXPECT_EQ(report_->AutoSearchFieldCount(), 2);
    EXPECT_EQ(report_->IndexOfChild(date), 1);
    // Lookup compares the pipeline and field name without regard to case. It matches the field
    // name, not the alias, so "Date" does not find the criterion named StartDate.
    EXPECT_EQ(report_->AutoSearchCriteriaByName("BOOKINGS", "client"), client);
    EXPECT_EQ(report_->AutoSearchCriteriaByName("Bookings", "Date"), nullptr) << "names, not aliases";
    // The long form copies the pipeline name into TableName.
    EXPECT_EQ(date->TableName, "Bookings");
    EXPECT_TRUE(date->Mandatory());

    // The report joins the sentences with spaces. The mandatory date shows up even with an empty
    // expression, so the text ends in a space.
    EXPECT_EQ(report_->AutoSearchDescription(),
              "Show all data where the Client is equal to Smith and the Date is between ");
    // Once client's expression is empty it drops out of the lines. The date, now first, takes the
    // "Show all data where" opening.
    date->SetSearchExpression("1/1/2005,1/31/2005");
    client->SetSearchExpression("");
    EXPECT_EQ(report_->GetAutoSearchDescriptionLines(),
              QStringList{"Show all data where the Date is between 1/1/2005,1/31/2005"});

    // Free removes the criterion from the report's list, which moves date to index 0.
    client->Free();
    EXPECT_EQ(report_->AutoSearchFieldCount(), 1);
    EXPECT_EQ(report_->AutoSearchFields(0), date);
}

TEST_F(ReportCriteriaFixture, ScriptsMakeAndReadCriteriaThroughTheReportsNames) {
    // Scripts see the report's published names, among them band and group names, Parameters and
    // CreateAutoSearchCriteria.
    const TraRTTI* description = TraRTTIClassRegistry::FindRTTIClass(TppReport::StaticClass());
    ASSERT_NE(description, nullptr);
    QStringList names;
    description->GetPropList(TppReport::StaticClass(), names);
    for (const char* name : {"Detail", "GroupFooter", "Parameters", "CreateAutoSearchCriteria"})
        EXPECT_TRUE(names.contains(name)) << name;

    // Params 0 to 4 are bound to the pipeline, field, operator, expression and mandatory flag, and
    // param 5 receives the new criterion.
    std::unique_ptr<TraParamList> create = description->GetParams("CreateAutoSearchCriteria");
    QString pipeline = "Bookings", field = "Client", expression = "Smith";
    int op = soLike;
    bool mandatory = true;
    reportengine::EngineObject* made = nullptr;
    create->SetParamPointer(0, pipeline);
    create->SetParamPointer(1, field);
    create->SetParamPointer(2, op);
    create->SetParamPointer(3, expression);
    create->SetParamPointer(4, mandatory);
    create->SetParamPointer(5, made);
    ASSERT_TRUE(description->CallMethod(report_, "CreateAutoSearchCriteria", *create));
    ASSERT_EQ(report_->AutoSearchFieldCount(), 1);
    EXPECT_EQ(made, report_->AutoSearchFields(0));
    EXPECT_EQ(report_->AutoSearchFields(0)->SearchOperator(), soLike);

    // soLike reads "begins with". GetAutoSearchDescriptionLines fills the EngineStrings passed as
    // param 0, here with one line for the one criterion.
    QVariant value;
    ASSERT_TRUE(description->GetPropValue(report_, "GetAutoSearchDescriptionAsString", value));
    EXPECT_EQ(value.toString(), "Show all data where the Client begins with Smith");
    EnginePtr<reportengine::EngineStrings> lines(new reportengine::EngineStrings());
    std::unique_ptr<TraParamList> describe = description->GetParams("GetAutoSearchDescriptionLines");
    describe->SetParamObject(0, lines.get());
    ASSERT_TRUE(description->CallMethod(report_, "GetAutoSearchDescriptionLines", *describe));
    EXPECT_EQ(lines->Lines().Count(), 1);

    // The report has no detail band until the DetailBand property is read, and reading it creates
    // the band.
    EXPECT_EQ(report_->GetBand(TppBandType::Detail), nullptr);
    ASSERT_TRUE(description->GetPropValue(report_, "DetailBand", value));
    EXPECT_NE(report_->GetBand(TppBandType::Detail), nullptr) << "asking for the detail band makes it";
    TraPropRec rec;
    ASSERT_TRUE(description->GetPropRec(TppReport::StaticClass(), "OnOutlineNodeCreate", rec));
    EXPECT_EQ(rec.EventID, 88);
}
