// Every text of the utility windows is whole, at the pinned font and at a larger desktop font.
#include "platform/ui/Label.h"
#include "platform/ui/ModalRunner.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"
#include "util/DvCheckUpdates.h"
#include "util/DvLog.h"
#include "util/Updates.h"

#include <gtest/gtest.h>

using testing_env::AtEachTestFont;
using testing_env::ExpectTextsWhole;

TEST(UtilWindowTexts, UpdatesWindowWithEitherLastCheckTextAtEachFont) {
    // The body runs once at the pinned font and again at the larger desktop font.
    AtEachTestFont([] {
        // A default checker suffices, since only the window's texts are measured.
        TDvCheckUpdates checker;
        TUpdatesForm form(nullptr, &checker);
        // Both captions are tried because the dated text is longer than "No checks done".
        for (const QString& text : {QStringLiteral("No checks done"), QStringLiteral("Last check Sep 30 2026")}) {
            form.LastCheckLabel->SetCaption(text);
            ExpectTextsWhole(form);
        }
    });
}

TEST(UtilWindowTexts, BothLogDialogsAsShownAtEachFont) {
    AtEachTestFont([] {
        ui::ScopedScriptedRunner runner;
        // Two callbacks are registered, one for each dialog shown below, because both windows are
        // named "LogDialog".
        for (int round = 0; round < 2; ++round) {
            runner->OnShown(QStringLiteral("LogDialog"), [](QWidget& form) {
                ExpectTextsWhole(form);
                EXPECT_FALSE(form.windowTitle().isEmpty());
            });
        }
        TDvLogSystemInfoDialog systemInfo;
        systemInfo.Execute();
        TDvLogExceptionDialog exceptionLog;
        // The exception dialog is given a title, the exception and a name, so its texts are filled
        // before they are measured.
        exceptionLog.Execute(QStringLiteral("Exception Log"), std::runtime_error("disk full"),
                             QStringLiteral("Tavorin"));
    });
}
