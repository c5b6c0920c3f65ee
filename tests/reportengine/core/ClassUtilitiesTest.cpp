// The shared class routines: numbered user names, drill-down and ShiftRelativeTo candidates, components created
// with unique names; memo tab stops are tested with the controls, which measure fonts.
#include "platform/rtl/StringList.h"
#include "reportengine/core/ppClassUtilities.h"
#include "reportengine/core/ppCtrlsGraphic.h"
#include "reportengine/support/EngineTestFixture.h"
#include "reportengine/support/EngineTestStretchable.h"

namespace {

using reportengine::GetUserNameNumber;

// Only "Label12" yields a number, 12. "Label" has no digits, "Label1a" ends in a letter, "Label0"
// gives 0, which is not positive, "MyLabel3" does not start with the prefix, and "label4" differs
// in case.
TEST(ClassUtilities, AUserNameNumberIsThePositiveIntegerAfterThePrefixAtTheStart) {
    reportengine::EnginePtr<TppCommunicator> form(new TppCommunicator(nullptr));
    auto* label = new TppCommunicator(form.get());
    const std::pair<const char*, int> cases[] = {{"Label12", 12}, {"Label", -1},    {"Label1a", -1},
                                                 {"Label0", -1},  {"MyLabel3", -1}, {"label4", -1}};
    for (const auto& [userName, expected] : cases) {
        label->SetUserName(QLatin1String(userName));
        // The number starts at -7 but is only checked when the routine reports success.
        qint32 number = -7;
        const bool found = GetUserNameNumber(QStringLiteral("Label"), label, number);
        EXPECT_EQ(found, expected > 0) << userName;
        if (found) {
            EXPECT_EQ(number, expected) << userName;
        }
    }
    // With no object to read, the routine returns false and leaves the caller's number at -7.
    qint32 untouched = -7;
    EXPECT_FALSE(GetUserNameNumber(QStringLiteral("Label"), nullptr, untouched));
    EXPECT_EQ(untouched, -7);
}

class ClassUtilitiesFixture : public EngineFixture {
protected:
    // Candidates runs one candidate routine for the asking component with a fresh TStringList and
    // false as the third argument. It returns the names the routine added.
    QStringList Candidates(void (*routine)(reportengine::EngineObject*, TStrings&, bool),
                           reportengine::EngineObject* asking) {
        TStringList list;
        routine(asking, list, false);
        return list.ToStringList();
    }
};

TEST_F(ClassUtilitiesFixture, DrillDownCandidatesAreTheOtherComponentsOfTheBand) {
    detail_ = AddBand<TppDetailBand>(5000);
    auto* first = new TppShape(form_.get());
    first->SetName(QStringLiteral("First"));
    first->SetBand(detail_);
    auto* second = new TppShape(form_.get());
    second->SetName(QStringLiteral("Second"));
    second->SetBand(detail_);
    // Only "Second" is offered: the asking component is not its own drill-down candidate.
    EXPECT_EQ(Candidates(reportengine::GetDrillDownCandidates, first), QStringList{"Second"});
}

// B already shifts relative to A, so A is offered nothing, because choosing B would close a loop.
// B is offered A. The unnamed shape on the same band appears in neither list.
TEST_F(ClassUtilitiesFixture, ShiftRelativeToChainsNeverLoop) {
    detail_ = AddBand<TppDetailBand>(5000);
    EngineTestStretchable* a = AddEngineTestStretchable(detail_, QStringLiteral("A"), 0, 1);
    EngineTestStretchable* b = AddEngineTestStretchable(detail_, QStringLiteral("B"), 0, 1);
    a->SetName(QStringLiteral("A"));
    b->SetName(QStringLiteral("B"));
    auto* label = new TppShape(form_.get());
    label->SetBand(detail_);
    b->SetShiftRelativeTo(a);
    EXPECT_EQ(Candidates(reportengine::GetShiftRelativeToCandidates, a), QStringList{});
    EXPECT_EQ(Candidates(reportengine::GetShiftRelativeToCandidates, b), QStringList{"A"});
    // Clearing the link with nullptr is allowed. Linking A to B would loop through B's existing
    // link, and linking A to itself is refused.
    EXPECT_TRUE(reportengine::CanShiftRelativeTo(a, nullptr));
    EXPECT_FALSE(reportengine::CanShiftRelativeTo(a, b));
    EXPECT_FALSE(reportengine::CanShiftRelativeTo(a, a));
}

// The component is created for the report, but its owner must be the report's owner, the form. It
// gets a non-empty name and user name, and a second creation gets a different name. With no
// report, nothing is created and nullptr comes back.
TEST_F(ClassUtilitiesFixture, AComponentCreatedForAReportIsNamedAndJoinsTheReportsOwner) {
    auto* band = dynamic_cast<TppDetailBand*>(
        reportengine::CreateComponentWithUniqueName(report_, TppDetailBand::StaticClass()));
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->Owner(), form_.get());
    EXPECT_FALSE(band->Name().isEmpty());
    EXPECT_FALSE(band->GetUserName().isEmpty());
    auto* second = reportengine::CreateComponentWithUniqueName(report_, TppDetailBand::StaticClass());
    EXPECT_NE(static_cast<TppDetailBand*>(second)->Name(), band->Name());
    EXPECT_EQ(reportengine::CreateComponentWithUniqueName(nullptr, TppDetailBand::StaticClass()), nullptr);
}

}  // namespace
