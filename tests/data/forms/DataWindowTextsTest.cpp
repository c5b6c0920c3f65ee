// Every text of the data layer's windows is whole, at the pinned font and at a larger desktop font.
#include "data/forms/PasswordForms.h"
#include "data/forms/UpgradeConfirmForm.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"

#include <gtest/gtest.h>

using testing_env::AtEachTestFont;
using testing_env::ExpectTextsWhole;

// Each window is built inside the lambda, so its sizes are computed under whichever font the run
// has set. The prompt is sized from the text passed to SetMessage.
TEST(DataWindowTexts, PasswordDialogsSizedToTheirMessagesAtEachFont) {
    AtEachTestFont([] {
        TPasswordForm prompt;
        prompt.SetMessage(QStringLiteral("Please enter SMTP password for userid \"front.desk@example.org\""));
        ExpectTextsWhole(prompt);

        TDatabasePasswordForm database;
        // This text goes straight into the memo, which is why FitMessage has to be called
        // afterwards. Checking before that call would find the form still at its old size.
        database.InfoMemo->SetText(
            QStringLiteral("The database\n\n/srv/bookings/club.tvd\n\n"
                           "is password protected. Please enter the password."));
        database.FitMessage();
        ExpectTextsWhole(database);
    });
}

TEST(DataWindowTexts, UpgradeConfirmationAtEachFont) {
    AtEachTestFont([] {
        // The form is built with no parent and with a callable that answers true. Only its texts
        // are checked.
        TUpgradeConfirmForm form(nullptr, [] { return true; });
        ExpectTextsWhole(form);
    });
}
