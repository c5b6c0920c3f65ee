// The class unit's descriptions of groups and components: records, event parameters, values by name.
#include "ReportStreamClasses.h"
#include "StreamTestClasses.h"
#include "reportengine/core/ppClassGroup.h"

#include <gtest/gtest.h>

using reportengine::DataCode;
using reportengine::EngineObject;
using reportengine::EnginePtr;

// The group's registered description must be its own singleton, not a generic one. The test then
// checks an event record, a read-only band record, the tail of the property list, and writes and
// reads through that description on a live group.
TEST(ClassDescription, GroupAnswersItsNamesAndPassesOthersOn) {
    const TraRTTI* description = TraRTTIClassRegistry::FindRTTIClass(TppGroup::StaticClass());
    ASSERT_EQ(description, &TraTppGroupRTTI::Instance());

    TraPropRec rec;
    // The name is written in lower case here, while "Index" and "Report" below are mixed case. The
    // test therefore relies on GetPropRec matching names regardless of case.
    ASSERT_TRUE(description->GetPropRec(TppGroup::StaticClass(), "ongetbreakvalue", rec));
    EXPECT_EQ(rec.EventID, 31);
    // The event's record is typed as a method, not a value. Only its parameter list, checked next,
    // says what a handler receives.
    EXPECT_EQ(rec.DataType, DataCode::Method);
    ASSERT_TRUE(rec.Params);
    // The event has exactly one parameter, a string named BreakValue marked IsVar. ASSERT_EQ stops
    // the test before GetParamRec(0) could be asked for a missing entry.
    ASSERT_EQ(rec.Params->Count(), 1);
    const TraParamRec param = rec.Params->GetParamRec(0);
    EXPECT_EQ(param.Name, "BreakValue");
    EXPECT_EQ(param.DataType, DataCode::String);
    EXPECT_TRUE(param.IsVar);

    // Besides being read-only, the record names the band class in ClassType. A caller can
    // therefore learn what kind of object the property holds without reading it.
    ASSERT_TRUE(description->GetPropRec(TppGroup::StaticClass(), "HeaderBand", rec));
    EXPECT_TRUE(rec.ReadOnly);
    EXPECT_EQ(rec.ClassType, &TppBand::StaticClass());
    // Only the existence of a record for CachePosition is asserted, not its fields.
    ASSERT_TRUE(description->GetPropRec(TppGroup::StaticClass(), "CachePosition", rec));

    QStringList names;
    // GetPropList fills the caller's list. The group's own five names must close it in the order
    // shown, inherited names such as Owner must appear earlier, and CacheCount must not appear at
    // all.
    description->GetPropList(TppGroup::StaticClass(), names);
    EXPECT_EQ(names.mid(names.size() - 5), (QStringList{"BreakNo", "FirstPage", "FooterBand", "HeaderBand", "Report"}));
    EXPECT_TRUE(names.contains("Owner"));
    EXPECT_FALSE(names.contains("CacheCount"));

    // The report and group take the form as owner, so they are created with it and are not deleted
    // one by one in the test.
    EnginePtr<StreamForm> form(new StreamForm(nullptr));
    auto* report = new StreamReport(form.get());
    auto* group = new TppGroup(form.get());
    QVariant value;
    // An object-valued property is written as an EngineObject pointer wrapped in a QVariant. The
    // group's own getter must then return that same report.
    EXPECT_TRUE(description->SetPropValue(group, "Report", QVariant::fromValue<EngineObject*>(report)));
    EXPECT_EQ(group->Report(), report);
    EXPECT_TRUE(description->SetPropValue(group, "NewPage", true));
    EXPECT_TRUE(group->NewPage());
    // Read-only, and Units is read here but not written.
    EXPECT_FALSE(description->SetPropValue(group, "HeaderBand", QVariant()));
    EXPECT_FALSE(description->SetPropValue(group, "Units", 2));
    // Reads go through GetPropValue into a QVariant. A fresh group's Index reads back as 0.
    ASSERT_TRUE(description->GetPropValue(group, "Index", value));
    EXPECT_EQ(value.toInt(), 0);
}

// The label's description is the component one, found through the label's class. ResetGroup is
// described as read-only, yet SetPropValue still accepts it and the label's getter shows the new
// group. NextSibling is refused.
TEST(ClassDescription, ComponentWritesResetGroupThoughItsRecordIsReadOnly) {
    const TraRTTI* description = TraRTTIClassRegistry::FindRTTIClass(StreamLabel::StaticClass());
    ASSERT_EQ(description, &TraTppComponentRTTI::Instance());
    TraPropRec rec;
    ASSERT_TRUE(description->GetPropRec(StreamLabel::StaticClass(), "ResetGroup", rec));
    EXPECT_TRUE(rec.ReadOnly);
    ASSERT_TRUE(description->GetPropRec(StreamLabel::StaticClass(), "BandType", rec));
    EXPECT_EQ(rec.TypeName, "TppBandType");
    // The printable's events stay.
    ASSERT_TRUE(description->GetPropRec(StreamLabel::StaticClass(), "OnDrawCommandClick", rec));
    // The event inherited from the printable class still has its record and its single parameter
    // after the component description is used.
    EXPECT_EQ(rec.Params->Count(), 1);

    EnginePtr<StreamForm> form(new StreamForm(nullptr));
    auto* report = new StreamReport(form.get());
    auto* band = new StreamDetailBand(form.get());
    band->SetReport(report);
    auto* group = new TppGroup(form.get());
    group->SetReport(report);
    auto* label = new StreamLabel(form.get());
    // Setting Band through the description is what makes the reads of Parent and BandType below
    // answer the detail band and TppBandType::Detail.
    EXPECT_TRUE(description->SetPropValue(label, "Band", QVariant::fromValue<EngineObject*>(band)));
    EXPECT_EQ(label->Band(), band);
    EXPECT_TRUE(description->SetPropValue(label, "ResetGroup", QVariant::fromValue<EngineObject*>(group)));
    EXPECT_EQ(label->ResetGroup(), group);
    EXPECT_FALSE(description->SetPropValue(label, "NextSibling", QVariant()));
    QVariant value;
    ASSERT_TRUE(description->GetPropValue(label, "Parent", value));
    EXPECT_EQ(value.value<EngineObject*>(), band);
    ASSERT_TRUE(description->GetPropValue(label, "BandType", value));
    // BandType comes back as the enum's integer value, so it is compared as int.
    EXPECT_EQ(value.toInt(), int(TppBandType::Detail));
}

// A band's indexed property is reached through CallMethod with a parameter list, not through
// GetPropValue. The loop asks for index 0, 1 and -1 on a band holding one label.
TEST(ClassDescription, BandAnswersItsElementsByIndex) {
    const TraRTTI* description = TraRTTIClassRegistry::FindRTTIClass(StreamDetailBand::StaticClass());
    ASSERT_EQ(description, &TraTppBandRTTI::Instance());
    TraPropRec rec;
    ASSERT_TRUE(description->GetPropRec(TppBand::StaticClass(), "Objects", rec));
    EXPECT_TRUE(rec.Indexed);
    EXPECT_EQ(rec.ClassType, &TppComponent::StaticClass());
    // The Objects record carries two parameters, with the index first. The second is the slot that
    // receives the element.
    ASSERT_EQ(rec.Params->Count(), 2);
    EXPECT_EQ(rec.Params->Strings(0), "Index");
    ASSERT_TRUE(description->GetPropRec(TppBand::StaticClass(), "BeforePrint", rec));
    EXPECT_EQ(rec.EventID, 24);

    EnginePtr<StreamForm> form(new StreamForm(nullptr));
    auto* report = new StreamReport(form.get());
    auto* band = new StreamDetailBand(form.get());
    band->SetReport(report);
    auto* label = new StreamLabel(form.get());
    label->SetBand(band);
    // Each pass takes a fresh parameter list from GetParams. The first parameter points at the
    // index and the second at the element slot. The slot is preset to the form so that a returned
    // nullptr is a real write. Index 0 must give the label; 1 and -1 must give nullptr.
    for (int index : {0, 1, -1}) {
        auto params = description->GetParams("Objects");
        int at = index;
        EngineObject* element = form.get();
        params->SetParamPointer(0, at);
        params->SetParamPointer(1, element);
        // The lower-case method name again relies on names matching regardless of case.
        ASSERT_TRUE(description->CallMethod(band, "objects", *params));
        EXPECT_EQ(element, index == 0 ? label : nullptr) << index;
    }
    // DrawPage is written although its record says read-only; LastBand is not.
    EXPECT_TRUE(description->SetPropValue(band, "DrawPage", true));
    EXPECT_TRUE(band->DrawPage);
    EXPECT_FALSE(description->SetPropValue(band, "LastBand", true));
    QVariant value;
    // ObjectCount counts the one label placed on the band.
    ASSERT_TRUE(description->GetPropValue(band, "ObjectCount", value));
    EXPECT_EQ(value.toInt(), 1);
    QStringList names;
    // The band's own names close its property list in the order shown. Objects comes before
    // ObjectCount, so the expected order is not alphabetical.
    description->GetPropList(TppBand::StaticClass(), names);
    EXPECT_EQ(names.mid(names.size() - 5),
              (QStringList{"Objects", "ObjectCount", "Report", "Variables", "VariableCount"}));
}
