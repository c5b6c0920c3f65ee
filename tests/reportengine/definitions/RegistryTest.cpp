// The component registry after start-up, registering again and unregistering, the errors without the
// registration procedures, and the report's run-time description.
#include "DefinitionFixture.h"
#include "platform/rtl/Exceptions.h"
#include "reportengine/core/ppClassRegistry.h"
#include "reportengine/core/ppUtilsRegList.h"

namespace {

// A component class that is never added to the palette registry and has no class registration, so
// it stands for a class the registry does not know. Its run-time name "TUnlistedComponent" differs
// from the C++ name, and that run-time name is what FindClass is checked against.
class UnlistedComponent : public TppComponent {
    REPORTENGINE_CLASS(UnlistedComponent)
public:
    using TppComponent::TppComponent;
};

// The class description is built once with only a name and a base class. No properties are added
// and nothing here makes it creatable.
const reportengine::EngineClass& UnlistedComponent::StaticClass() {
    static const reportengine::EngineClass cls(QStringLiteral("TUnlistedComponent"), &TppComponent::StaticClass());
    return cls;
}

// One registry row: the class name, its palette group, its position within that group, and its
// hint text number.
struct Entry {
    QString name;
    QString group;
    int position;
    int hint;
};

// A snapshot of the registry in list order. Each object at index i is taken with static_cast as a
// TppRegComponent, so the test relies on every registered object being one.
std::vector<Entry> Entries() {
    std::vector<Entry> entries;
    TppRegList* registry = GetComponentRegistry();
    for (int i = 0; i < registry->Count(); ++i) {
        const auto* entry = static_cast<const TppRegComponent*>(registry->GetObject(i));
        entries.push_back({registry->Get(i), entry->PaletteGroup, entry->PalettePosition, entry->HintTextNumber});
    }
    return entries;
}

// The class names alone, in registry order, for comparing order and counting duplicates.
QStringList Names() {
    QStringList names;
    for (const Entry& entry : Entries()) names << entry.name;
    return names;
}

}  // namespace

TEST(ComponentRegistry, StartUpListsThePaletteInOrderAndEachClassIsCreatedByName) {
    const std::vector<Entry> entries = Entries();
    const QStringList names = Names();
    EXPECT_EQ(names, QStringList({"TppLabel", "TppMemo", "TppRichText", "TppSystemVariable", "TppVariable", "TppImage",
                                  "TppShape", "TppLine", "TppBarCode", "TppDBText", "TppDBMemo", "TppDBRichText",
                                  "TppDBCalc", "TppDBImage", "TppDBBarCode", "TppRegion", "TppSubReport"}));
    // Positions restart at 0 in each group: Standard 0 to 8, Data 0 to 5, Advanced 0 to 1.
    const struct {
        const char* name;
        const char* group;
        int position;
        int hint;
    } expected[] = {
        {"TppLabel", "Standard Components", 0, 172},    {"TppMemo", "Standard Components", 1, 175},
        {"TppRichText", "Standard Components", 2, 351}, {"TppSystemVariable", "Standard Components", 3, 491},
        {"TppVariable", "Standard Components", 4, 492}, {"TppImage", "Standard Components", 5, 170},
        {"TppShape", "Standard Components", 6, 178},    {"TppLine", "Standard Components", 7, 174},
        {"TppBarCode", "Standard Components", 8, 460},  {"TppDBText", "Data Components", 0, 167},
        {"TppDBMemo", "Data Components", 1, 166},       {"TppDBRichText", "Data Components", 2, 352},
        {"TppDBCalc", "Data Components", 3, 164},       {"TppDBImage", "Data Components", 4, 165},
        {"TppDBBarCode", "Data Components", 5, 461},    {"TppRegion", "Advanced Components", 0, 368},
        {"TppSubReport", "Advanced Components", 1, 369}};
    // Each row is found by its name's index in the registry rather than by its place in this
    // table, so only the name check above depends on order. Each class must also create an
    // instance with no owner, which EnginePtr then releases.
    for (const auto& e : expected) {
        const int index = names.indexOf(QLatin1String(e.name));
        ASSERT_GE(index, 0) << e.name;
        EXPECT_EQ(entries[size_t(index)].group, QLatin1String(e.group)) << e.name;
        EXPECT_EQ(entries[size_t(index)].position, e.position) << e.name;
        EXPECT_EQ(entries[size_t(index)].hint, e.hint) << e.name;
        const reportengine::EngineClass* cls = reportengine::FindClass(QLatin1String(e.name));
        ASSERT_NE(cls, nullptr) << e.name;
        reportengine::EnginePtr<reportengine::EngineObject> made(cls->Create(nullptr));
        EXPECT_NE(made, nullptr) << e.name;
    }
    EXPECT_NE(reportengine::FindClass(QStringLiteral("TppGroup")), nullptr);
    // Readable from older streams, but not on the palette.
    EXPECT_NE(reportengine::FindClass(QStringLiteral("TppCalc")), nullptr);
    // TppCalc has a class registration but no palette entry, so FindClass finds it while the
    // registry list does not hold it.
    EXPECT_FALSE(names.contains(QStringLiteral("TppCalc")));
}

// Registering TppLabel again must not add a second row. Its single row moves to the end and takes
// the new group and position, so the count stays the same and the name appears once.
TEST(ComponentRegistry, RegisteringAgainReplacesTheEntryAtTheEndAndUnknownClassesAreIgnored) {
    const std::vector<Entry> before = Entries();
    RegisterReportComponent(TppLabel::StaticClass(), QStringLiteral("Other"), 9, 99);
    const std::vector<Entry> after = Entries();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.back().name, QStringLiteral("TppLabel"));
    EXPECT_EQ(after.back().group, QStringLiteral("Other"));
    EXPECT_EQ(after.back().position, 9);
    EXPECT_EQ(Names().count(QStringLiteral("TppLabel")), 1);

    // Unregistering a class that has no entry leaves the list unchanged and is expected not to
    // throw.
    UnregisterReportComponent(UnlistedComponent::StaticClass());
    EXPECT_EQ(Entries().size(), before.size());
    // Registered again in the start-up order, the entries stand as they did.
    for (const Entry& entry : before)
        RegisterReportComponent(*reportengine::FindClass(entry.name), entry.group, entry.position, entry.hint);
    // Because each registration moves its row to the end, registering all rows in the original
    // order restores that order. For example, TppLabel is last after the first step; registering
    // TppLabel first sends it to the end, and after the other 16 are registered behind it, the
    // list reads as before.
    EXPECT_EQ(Names(), [&before] {
        QStringList names;
        for (const Entry& entry : before) names << entry.name;
        return names;
    }());
}

// SetComponentRegistrationProcs answers the previous pair, which is put back further down so later
// tests can register normally.
TEST(ComponentRegistry, WithoutTheRegistrationProceduresRegisteringFailsWithTheComponentError) {
    auto saved = SetComponentRegistrationProcs(nullptr, nullptr);
    const struct {
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {[] { RegisterReportComponent(UnlistedComponent::StaticClass(), "Standard Components", 0, 0); },
         "Unable to register component classes."},
        {[] { UnregisterReportComponent(UnlistedComponent::StaticClass()); },
         "Unable to unregister component classes."},
    };
    // Each call must throw EComponentError with the expected text. If the call returns instead,
    // ADD_FAILURE reports the message that never came.
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.message;
        } catch (const EComponentError& error) {
            EXPECT_EQ(error.Message(), QLatin1String(c.message));
        }
    }
    SetComponentRegistrationProcs(saved.first, saved.second);
    // Even with the procedures restored, the failed registration left no class by that name
    // behind.
    EXPECT_EQ(reportengine::FindClass(QStringLiteral("TUnlistedComponent")), nullptr);
}

class ReportDescription : public DefinitionFixture {};

// A two-record pipeline is enough here, since nothing is generated.
TEST_F(ReportDescription, ReportsAreDescribedWithTheirEventsParametersBandsAndSettings) {
    Form form = NewForm();
    TppReport* report = BuildSampleReport(form.get(), AddPipeline(form.get(), 2));
    // Looking up the report's class must give exactly the TppReport description singleton, not
    // some other description.
    const TraRTTI* description = TraRTTIClassRegistry::FindRTTIClass(TppReport::StaticClass());
    ASSERT_EQ(description, &TraTppReportRTTI::Instance());

    // The event is looked up under an upper-case spelling, so this lookup must match names
    // whatever their case.
    TraPropRec noData;
    ASSERT_TRUE(description->GetPropRec(TppReport::StaticClass(), QStringLiteral("ONNODATA"), noData));
    EXPECT_EQ(noData.EventID, 87);
    ASSERT_TRUE(noData.Params);
    const struct {
        const char* name;
        reportengine::DataCode type;
        bool isVar;
    } noDataParams[] = {{"aDialog", reportengine::DataCode::ClassReference, false},
                        {"aShowDialog", reportengine::DataCode::Boolean, true},
                        {"aDrawCommand", reportengine::DataCode::ClassReference, false},
                        {"aAddDrawCommand", reportengine::DataCode::Boolean, true}};
    // The four parameters come in declared order. Only the two Boolean ones are var, meaning a
    // handler can write them back.
    ASSERT_EQ(noData.Params->Count(), 4);
    for (int i = 0; i < 4; ++i) {
        const TraParamRec param = noData.Params->GetParamRec(i);
        EXPECT_EQ(param.Name, QLatin1String(noDataParams[i].name));
        EXPECT_EQ(param.DataType, noDataParams[i].type) << i;
        EXPECT_EQ(param.IsVar, noDataParams[i].isVar) << i;
    }

    TraPropRec bands;
    ASSERT_TRUE(description->GetPropRec(TppReport::StaticClass(), QStringLiteral("Bands"), bands));
    EXPECT_TRUE(bands.Indexed);
    ASSERT_TRUE(bands.Params);
    ASSERT_EQ(bands.Params->Count(), 2);
    EXPECT_EQ(bands.Params->GetParamRec(0).Name, QStringLiteral("Index"));
    EXPECT_EQ(bands.Params->GetParamRec(1).ClassType, &TppBand::StaticClass());
    // The call record passes addresses: slot 0 points at index and slot 1 at band. CallMethod
    // writes the band found at index 1 into band, so both locals must stay alive until the call
    // returns.
    auto call = description->GetParams(QStringLiteral("Bands"));
    int index = 1;
    call->SetParamPointer(0, index);
    reportengine::EngineObject* band = nullptr;
    call->SetParamPointer(1, band);
    ASSERT_TRUE(description->CallMethod(report, QStringLiteral("Bands"), *call));
    EXPECT_EQ(band, report->GetBands(1));

    // Writing through the description reaches the report itself. Units reads back as the
    // utMillimeters that BuildSampleReport set.
    EXPECT_TRUE(description->SetPropValue(report, QStringLiteral("PageLimit"), 4));
    EXPECT_EQ(report->PageLimit(), 4);
    QVariant units;
    ASSERT_TRUE(description->GetPropValue(report, QStringLiteral("Units"), units));
    EXPECT_EQ(units.toInt(), int(utMillimeters));
    // Read-only names are not written.
    EXPECT_FALSE(description->SetPropValue(report, QStringLiteral("PageCount"), 9));

    // Not every event of the class is listed, so membership is checked name by name. The property
    // list must also carry the run-time entries, such as the indexed Bands.
    QStringList events;
    description->GetEventList(TppReport::StaticClass(), events);
    EXPECT_FALSE(events.contains(QStringLiteral("OnPrintingComplete")));
    EXPECT_TRUE(events.contains(QStringLiteral("OnStartPage")));
    QStringList names;
    description->GetPropList(TppReport::StaticClass(), names);
    for (const char* name : {"Bands", "Groups", "Stop", "PageLimitReached", "PrintDateTime"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
}
