// The "Updates" window: shows the settings, checks at once against a loopback server, stores on Ok only.
#include "util/Updates.h"

#include "LoopbackHttpServer.h"
#include "core/util/VersionHistory.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Label.h"
#include "platform/ui/ModalRunner.h"
#include "support/TestEnvironment.h"
#include "util/DvCheckUpdates.h"

#include <gtest/gtest.h>

namespace {

class UpdatesWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The fake clock is fixed at noon on 14 March 2026 (the added 0.5 is half a day). The
        // stored last-check date and the "Last check Mar 14 2026" caption both come from this
        // clock.
        rtl::ClockSlot().Install(std::make_shared<rtl::FakeClock>(EncodeDate(2026, 3, 14) + 0.5));
        CreateVersionHistory();
        checker_.Key = QStringLiteral("Updates");
        checker_.CheckPrefix = QStringLiteral("tavorin7verinfo");
        // The version list is read from the loopback server, so Respond() in each test controls
        // what a check sees.
        checker_.URL = server_.Url();
        // The connection test always reports success, so a check never depends on whether the
        // machine is online.
        checker_.ConnectionTest = [](bool) { return true; };
    }

    // What a second checker reads back from the registry.
    std::unique_ptr<TDvCheckUpdates> Stored() {
        // A second checker with the same Key reads only what was saved, so it shows whether the
        // form wrote its settings.
        auto stored = std::make_unique<TDvCheckUpdates>();
        stored->Key = QStringLiteral("Updates");
        EXPECT_TRUE(stored->LoadSettings());
        return stored;
    }

    testing_env::LoopbackHttpServer server_;
    TDvCheckUpdates checker_;
    // The runner runs each OnShown callback once its named window is shown modally. Inside the
    // callback, the test drives the form in place of a user.
    ui::ScopedScriptedRunner runner_;
};

}  // namespace

TEST_F(UpdatesWindow, CheckNowReportsTheOutcomeAndOkStoresTheSettings) {
    checker_.CheckInterval = 14;
    // The settings are saved before the form opens, so the form starts from an enabled check with
    // an interval of 14 days.
    checker_.SaveSettings();
    server_.Respond(200, "tavorin7verinfo:7.0.0.1:available\n");
    TUpdatesForm form(nullptr, &checker_);
    EXPECT_EQ(form.Caption(), QStringLiteral("Updates"));
    runner_->OnShown<TUpdatesForm>(QStringLiteral("UpdatesForm"), [&](TUpdatesForm& f) {
        EXPECT_TRUE(f.CheckBox->Checked());
        EXPECT_EQ(f.IntervalEdit->Text(), QStringLiteral("14"));
        EXPECT_EQ(f.LastCheckLabel->Caption(), QStringLiteral("No checks done"));
        f.CheckNowButton->click();
        // The message is captured by the test environment instead of being shown, so the test can
        // compare its text.
        EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{"No updates were found."});
        EXPECT_EQ(f.LastCheckLabel->Caption(), QStringLiteral("Last check Mar 14 2026"));
        f.CheckBox->SetChecked(false);
        // A negative interval is stored as 0 on Ok, as the later expectation shows: "-5" is read
        // back as 0.
        f.IntervalEdit->SetText(QStringLiteral("-5"));
        f.OkButton->click();
    });
    // Ok closes the modal loop with mrOk. Only then are the changed settings written.
    EXPECT_EQ(form.ShowModal(), mrOk);
    const auto stored = Stored();
    EXPECT_FALSE(stored->CheckEnabled);
    EXPECT_EQ(stored->CheckInterval, 0);
    // Only the date part of the clock is stored; the half day is dropped.
    EXPECT_EQ(stored->CheckLastDate, EncodeDate(2026, 3, 14));
}

TEST_F(UpdatesWindow, CancelStoresNothingAndTextThatIsNoNumberKeepsTheInterval) {
    // The interval is left at its default, which is read back as 30 after Ok.
    checker_.SaveSettings();
    TUpdatesForm form(nullptr, &checker_);
    runner_->OnShown<TUpdatesForm>(QStringLiteral("UpdatesForm"), [&](TUpdatesForm& f) {
        f.CheckBox->SetChecked(false);
        f.CancelButton->click();
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    // Cancel wrote nothing, so the stored check is still enabled although the box was cleared.
    EXPECT_TRUE(Stored()->CheckEnabled);

    // The same form object is shown a second time with a new script.
    runner_->OnShown<TUpdatesForm>(QStringLiteral("UpdatesForm"), [&](TUpdatesForm& f) {
        f.IntervalEdit->SetText(QStringLiteral("weekly"));
        f.OkButton->click();
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    // "weekly" is no number, so the interval stays 30 instead of becoming 0.
    EXPECT_EQ(Stored()->CheckInterval, 30);
}

TEST_F(UpdatesWindow, CheckNowWithoutTheVersionListsAddressSaysThatNoSourceIsConfigured) {
    // Nothing was saved and no source is set, so the check fails before any date is recorded.
    checker_.URL.clear();
    TUpdatesForm form(nullptr, &checker_);
    runner_->OnShown<TUpdatesForm>(QStringLiteral("UpdatesForm"), [&](TUpdatesForm& f) {
        f.CheckNowButton->click();
        EXPECT_EQ(testing_env::Messages().Texts(),
                  std::vector<QString>{"Updates cannot be checked: no update source is configured."});
        EXPECT_EQ(f.LastCheckLabel->Caption(), QStringLiteral("No checks done"));
        f.CancelButton->click();
    });
    // The result is not checked; only the callback's expectations matter here.
    form.ShowModal();
}
