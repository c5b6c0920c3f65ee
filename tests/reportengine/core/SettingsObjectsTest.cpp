// The report's settings objects: zoom clamping and its notices, the flags that only an enabled object can
// raise, the text search's guarded communicator and the outline's notices to its participant.
#include "reportengine/core/ppBackgroundPrintSettings.h"
#include "reportengine/core/ppComm.h"
#include "reportengine/core/ppOutlineReportSettings.h"
#include "reportengine/core/ppPreviewFormSettings.h"
#include "reportengine/core/ppRTTI.h"
#include "reportengine/core/ppRelatv.h"
#include "reportengine/core/ppTextSearchSettings.h"

#include <gtest/gtest.h>
#include <functional>

using reportengine::EnginePtr;

namespace {

// A report part that counts the outline notices it receives.
class OutlinePart : public TppRelative, public IppOutlineParticipant {
public:
    // The part has no owner, so whoever holds it frees it.
    OutlinePart() : TppRelative(nullptr) {}
    void OutlineSettingsChanged() override { ++notices; }
    int notices = 0;
};

// Arguments are taken by value and passed to the constructor, and the new object is held by an
// EnginePtr.
template <class T, class... Args>
EnginePtr<T> Make(Args... args) {
    return EnginePtr<T>(new T(args...));
}

// Lists the class's published property names in the order the class metadata gives them.
QStringList PublishedNames(const reportengine::EngineClass& cls) {
    QStringList names;
    for (const reportengine::PropertyInfo* property : cls.Properties()) names.append(property->name);
    return names;
}

}  // namespace

TEST(PreviewFormSettingsTest, ZoomPercentagesAreClampedAndSwitchTheZoomToPercentage) {
    auto settings = Make<TppPreviewFormSettings>();
    int changes = 0;
    settings->OnChange = [&](TppPreviewFormSettings* sender) {
        EXPECT_EQ(sender, settings.get());
        ++changes;
    };
    // 10 is raised to the minimum of 25. The zoom setting switches to percentage, and together
    // these send two change notices.
    settings->SetZoomPercentage(10);
    EXPECT_EQ(settings->ZoomPercentage(), 25);
    EXPECT_EQ(settings->ZoomSetting(), zsPercentage);
    EXPECT_EQ(changes, 2);
    // 400 is lowered to the maximum of 250. With the window state, this brings the notices to 5.
    settings->SetZoomPercentage(400);
    EXPECT_EQ(settings->ZoomPercentage(), 250);
    settings->SetWindowState(wsNormal);
    EXPECT_EQ(changes, 5);

    auto copy = Make<TppPreviewFormSettings>();
    copy->OnChange = settings->OnChange;
    // CopyValues brings over the percentage and the setting without firing the copy's OnChange.
    copy->CopyValues(*settings);
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(copy->ZoomPercentage(), 250);
    EXPECT_EQ(copy->ZoomSetting(), zsPercentage);
    EXPECT_NE(FindEnumType("TppZoomSettingType"), nullptr);
    EXPECT_EQ(FindEnumType("TWindowState")->values.last(), "wsMaximized");
}

// Each flag can be raised only while its object is enabled; switching Enabled off afterwards lowers only
// the outline's.
TEST(SettingsFlagsTest, AFlagRisesOnlyWhileEnabled) {
    struct FlagCase {
        const char* name;
        std::function<void(bool)> setEnabled;
        std::function<void(bool)> setFlag;
        std::function<bool()> flag;
        bool flagAfterDisabling;
    };
    auto search = Make<TppTextSearchSettings>();
    auto background = Make<TppBackgroundPrintSettings>();
    auto part = Make<OutlinePart>();
    auto outline = Make<TppOutlineReportSettings>(part.get());
    // Only the outline lowers its Visible when disabled. The other two keep the flag.
    const FlagCase cases[] = {
        {"text search Visible", [&](bool v) { search->SetEnabled(v); }, [&](bool v) { search->SetVisible(v); },
         [&] { return search->Visible(); }, true},
        {"background Active", [&](bool v) { background->SetEnabled(v); }, [&](bool v) { background->SetActive(v); },
         [&] { return background->Active(); }, true},
        {"outline Visible", [&](bool v) { outline->SetEnabled(v); }, [&](bool v) { outline->SetVisible(v); },
         [&] { return outline->Visible(); }, false},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.name);
        // While the object is disabled, raising the flag has no effect.
        c.setEnabled(false);
        c.setFlag(true);
        EXPECT_FALSE(c.flag());
        c.setEnabled(true);
        c.setFlag(true);
        EXPECT_TRUE(c.flag());
        c.setEnabled(false);
        EXPECT_EQ(c.flag(), c.flagAfterDisabling);
    }
}

TEST(TextSearchSettingsTest, DefaultsSearchWhenPreviewAndAssign) {
    auto settings = Make<TppTextSearchSettings>();
    EXPECT_EQ(settings->DefaultString(), "<FindText>");
    EXPECT_TRUE(settings->Enabled());
    settings->SetEnabled(false);
    // SearchWhenPreview raises Visible even though the settings are disabled.
    settings->SetSearchWhenPreview(true);
    EXPECT_TRUE(settings->Visible());

    auto copy = Make<TppTextSearchSettings>();
    settings->SetWholeWord(true);
    settings->SetDefaultString("Smith");
    // Assign copies Enabled and Visible as they stand, so the copy is disabled but visible.
    copy->Assign(settings.get());
    EXPECT_FALSE(copy->Enabled());
    EXPECT_TRUE(copy->Visible());
    EXPECT_TRUE(copy->SearchWhenPreview());
    EXPECT_TRUE(copy->WholeWord());
    EXPECT_EQ(copy->DefaultString(), "Smith");
    EXPECT_EQ(PublishedNames(TppTextSearchSettings::StaticClass()),
              QStringList({"CaseSensitive", "DefaultString", "Enabled", "ShowAll", "SearchFromCurrentPage", "Visible",
                           "WholeWord"}));
}

TEST(TextSearchSettingsTest, TheEmbeddedCommunicatorCannotBeFreedFromOutside) {
    auto settings = Make<TppTextSearchSettings>();
    TppCommunicator* walkieTalkie = settings->WalkieTalkie();
    auto searchPart = Make<TppCommunicator>(nullptr);
    // The search part is linked to the settings' communicator, so it is notified when that
    // communicator goes.
    walkieTalkie->LinkNotify(searchPart.get());
    try {
        // Freeing the embedded communicator from outside raises ESearchError. The communicator
        // stays in place and is not left in the destroying state.
        walkieTalkie->Free();
        FAIL() << "freed";
    } catch (const ESearchError& error) {
        EXPECT_EQ(error.Message(),
                  "TppTextSearchSettings.WalkieTalkieNotifyEvent: Don't free the embedded walkie talkie!");
    }
    EXPECT_EQ(settings->WalkieTalkie(), walkieTalkie);
    EXPECT_FALSE(walkieTalkie->ComponentState() & reportengine::csDestroying);
    // The settings free it with themselves, and the linked part hears of it.
    settings.reset();
    EXPECT_EQ(searchPart->GetNotifyCount(), 0);
}

TEST(BackgroundPrintSettingsTest, EnabledIsReadBeforeActiveAndAssignCopiesBothAsTheyStand) {
    auto read = Make<TppBackgroundPrintSettings>();
    const reportengine::EngineClass& cls = TppBackgroundPrintSettings::StaticClass();
    ASSERT_EQ(PublishedNames(cls), QStringList({"Enabled", "Active"}));
    // Each published property is written as true in published order. Enabled comes first, so
    // Active can then rise.
    for (const reportengine::PropertyInfo* property : cls.Properties()) property->write(*read, true);
    EXPECT_TRUE(read->Active());

    // Disabling afterwards leaves Active raised, and Assign copies both flags unchanged.
    read->SetEnabled(false);
    auto copy = Make<TppBackgroundPrintSettings>();
    copy->Assign(read.get());
    EXPECT_FALSE(copy->Enabled());
    EXPECT_TRUE(copy->Active());
    auto other = Make<TppPreviewFormSettings>();
    // Assigning from a settings object of another class raises EConvertError.
    EXPECT_THROW(copy->Assign(other.get()), EConvertError);
}

TEST(OutlineSettingsTest, ChangesReachTheParticipantUnlessItIsLoading) {
    auto owner = Make<OutlinePart>();
    OutlinePart& part = *owner;
    auto settings = Make<TppOutlineReportSettings>(&part);
    // Disabling lowers Visible and sends one notice to the participant.
    settings->SetEnabled(false);
    EXPECT_FALSE(settings->Visible());
    EXPECT_EQ(part.notices, 1);
    // While the settings are disabled, Visible cannot rise, and the refused change sends no
    // notice.
    settings->SetVisible(true);
    EXPECT_FALSE(settings->Visible());
    EXPECT_EQ(part.notices, 1);
    settings->SetCreateNode(false);
    settings->SetCreatePageNodes(false);
    EXPECT_EQ(part.notices, 3);

    // While the participant is loading, changes reach the settings but no notice is sent.
    part.IncludeState(reportengine::csLoading);
    settings->SetCreateNode(true);
    EXPECT_EQ(part.notices, 3);
    part.ExcludeState(reportengine::csLoading);

    // Assigning brings the flags over with one notice and leaves the target's Visible.
    auto targetPart = Make<OutlinePart>();
    OutlinePart& target = *targetPart;
    auto visible = Make<TppOutlineReportSettings>(&target);
    auto source = Make<TppOutlineReportSettings>(&part);
    source->SetVisible(false);
    source->SetCreatePageNodes(false);
    // The target keeps its own Visible but takes CreatePageNodes, and the participant gets one
    // notice.
    visible->Assign(source.get());
    EXPECT_TRUE(visible->Visible());
    EXPECT_FALSE(visible->CreatePageNodes());
    EXPECT_EQ(target.notices, 1);
    // From disabled settings, Enabled comes over as false, which lowers the target's Visible.
    visible->Assign(settings.get());
    EXPECT_FALSE(visible->Enabled());
    EXPECT_FALSE(visible->Visible());
    EXPECT_EQ(PublishedNames(TppOutlineReportSettings::StaticClass()),
              QStringList({"CreateNode", "CreatePageNodes", "Enabled", "Visible"}));
}
