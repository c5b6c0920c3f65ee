// The user settings dialog through the main window's command: what it refuses, what it applies to the grids,
// menu and data module, and what it saves; the column size dialog and the rollover items.
#include "app/main/ColumnSizeForm.h"
#include "app/main/MainForm.h"
#include "app/main/UserSettingsCommands.h"
#include "app/main/UserSettingsForm.h"
#include "controls/edit/DateTimePicker.h"
#include "core/util/DvRegistry.h"
#include "core/util/VersionHistory.h"
#include "data/module/DataModule.h"
#include "grids/BookingGrid.h"
#include "grids/MonthGrid.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ModalRunner.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"
#include "util/DvMru.h"

#include <gtest/gtest.h>
#include <QTest>

namespace {

// A time of day with no date part, as the dialog's time pickers take it.
TDateTime ClockTime(int h, int m) { return EncodeTime(h, m, 0, 0); }

class UserSettingsTest : public ::testing::Test {
protected:
    // The dialogs that the commands show modally run the action registered for their name and
    // type, instead of waiting for the user.
    ui::ScopedScriptedRunner runner;
    TData data;
    std::unique_ptr<TMainForm> form;

    UserSettingsTest() {
        // Built before the main window, which, like Stored below, works through the global
        // VersionHistory.
        CreateVersionHistory();
        form = std::make_unique<TMainForm>(data, TMainWindowServices{});
    }
    ~UserSettingsTest() override { form.reset(); }

    // Runs the command with the action on its dialog.
    void Settings(std::function<void(TUserSettingsForm&)> action) {
        // Registered before the command runs, because the command returns only after the dialog
        // has closed.
        runner->OnShown<TUserSettingsForm>(QStringLiteral("UserSettingsForm"), std::move(action));
        UserPreferencesItemClick(*form, data);
    }

    // The preferences as the next start reads them.
    static TUserPreferences Stored() {
        TUserPreferences p;
        p.LoadUserPreferences(*VersionHistory, 900, 600);
        return p;
    }

    // False when the read key cannot be opened, so a value that was never saved reads as absent.
    static bool HasStoredValue(const QString& name) {
        TDvRegistry reg;
        return VersionHistory->OpenReadKey(reg) && reg.ValueExists(name);
    }
};

TEST_F(UserSettingsTest, EmptyOrZeroNumbersAreRefusedAndTheDialogStaysOpenWithNothingApplied) {
    struct Case {
        // A pointer to member, so each case picks which edit of the open dialog to type into.
        TEdit* TUserSettingsForm::*edit;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {&TUserSettingsForm::DayGridMinIncrementEdit, "0", "Time Interval is invalid."},
        {&TUserSettingsForm::DayGridMinIncrementEdit, "", "Time Interval is invalid."},
        {&TUserSettingsForm::RefreshMinsEdit, "0", "Refresh minutes must be at least 1."},
        {&TUserSettingsForm::RefreshMinsEdit, "", "Refresh minutes must be at least 1."},
        {&TUserSettingsForm::DaysBeforeEdit, "", "Days Before and Days After must be whole numbers."},
        {&TUserSettingsForm::DaysAfterEdit, "99999999999", "Days Before and Days After must be whole numbers."},
    };
    std::vector<int> resultsAfterOk;
    Settings([&](TUserSettingsForm& dialog) {
        // Changes that would be applied on OK.
        dialog.AlwaysShowEndDateCheckBox->SetChecked(true);
        dialog.Day.Rollover->SetChecked(false);
        for (const Case& c : cases) {
            (dialog.*c.edit)->SetText(QString::fromLatin1(c.text));
            // A refused OK shows its message and leaves ModalResult at mrNone, so the dialog stays
            // open for the next case.
            dialog.OkButton->Click();
            resultsAfterOk.push_back(dialog.ModalResult());
            (dialog.*c.edit)->SetText(QStringLiteral("7"));
        }
        // A specified column width typed on past any screen.
        dialog.Week.SpecifiedColumn->SetChecked(true);
        // Far beyond the 2000-pixel maximum in the message expected below.
        dialog.Week.ColumnSize->SetText(QStringLiteral("100200"));
        dialog.OkButton->Click();
        resultsAfterOk.push_back(dialog.ModalResult());
        // Closes the dialog without applying anything.
        dialog.CancelButton->Click();
    });
    // Six refused cases plus the column width, seven mrNone results in all.
    EXPECT_EQ(resultsAfterOk, std::vector<int>(std::size(cases) + 1, mrNone));
    std::vector<QString> expected;
    for (const Case& c : cases) expected.push_back(QString::fromLatin1(c.message));
    expected.push_back(QStringLiteral("The size of the column must be from 10 to 2000 pixels."));
    // One message per refused OK, in the order they were refused.
    EXPECT_EQ(testing_env::Messages().Texts(), expected);
    EXPECT_FALSE(data.AlwaysShowEndDate);
    EXPECT_TRUE(form->Preferences.ShowBookingDayRollover);
    EXPECT_TRUE(form->Item(QStringLiteral("DayGridRolloverItem"))->Checked());
    // Nothing was saved either.
    EXPECT_FALSE(HasStoredValue(QStringLiteral("DayViewMinIncrement")));
}

TEST_F(UserSettingsTest, ViewTimesAreNormalisedWhenTheDialogClosesAndReachTheGridAndTheRegistry) {
    Settings([](TUserSettingsForm& dialog) {
        // The default of 30 minutes reaches the dialog.
        EXPECT_EQ(dialog.DayGridMinIncrementEdit->Text(), QStringLiteral("30"));
        // An end before the start, and an initial time before the start.
        dialog.DayGridStartTimePicker->SetTime(ClockTime(10, 0));
        dialog.DayGridEndTimePicker->SetTime(ClockTime(9, 0));
        dialog.DayGridInitialTimePicker->SetTime(ClockTime(8, 0));
        dialog.DayGridMinIncrementEdit->SetText(QStringLiteral("1000"));
        // An empty week interval is not checked: it becomes 15.
        dialog.WeekGridMinIncrementEdit->SetText(QString());
        dialog.RefreshMinsEdit->SetText(QStringLiteral("12"));
        dialog.OkButton->Click();
    });
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
    const TUserPreferences& p = form->Preferences;
    EXPECT_EQ(p.DayViewStartTime, ClockTime(10, 0));
    // With the end before the start, the end becomes the start plus 30 minutes, 10:00 to 10:30.
    // The initial time 8:00, outside that span, becomes the start.
    EXPECT_EQ(p.DayViewEndTime, ClockTime(10, 30));
    EXPECT_EQ(p.DayViewInitialTime, ClockTime(10, 0));
    EXPECT_EQ(form->DayGrid->EndTime, ClockTime(10, 30));
    // The grid takes 1000 minutes as given. Only a later load cuts it to 720.
    EXPECT_EQ(form->DayGrid->SlotMinutes, 1000);
    EXPECT_EQ(form->WeekGrid->SlotMinutes, 15);
    EXPECT_EQ(p.RefreshMins, 12);
    // Saved as given; the next start clamps the rows.
    const TUserPreferences stored = Stored();
    EXPECT_EQ(stored.DayViewEndTime, ClockTime(10, 30));
    EXPECT_EQ(stored.DayViewMinIncrement, 720);
    EXPECT_EQ(stored.WeekViewMinIncrement, 15);
    EXPECT_EQ(stored.RefreshMins, 12);
}

// Each grid has its own show box, colour and menu item, and changing one must leave the others as
// they were.
TEST_F(UserSettingsTest, RolloverChecksFollowTheirOwnGridsBoxesAndColours) {
    Settings([](TUserSettingsForm& dialog) {
        EXPECT_TRUE(dialog.Week.Rollover->Checked());
        dialog.Week.Rollover->SetChecked(false);
        dialog.MultiDay.RolloverColor->SetColor(clRed);
        dialog.OkButton->Click();
    });
    EXPECT_TRUE(form->Item(QStringLiteral("DayGridRolloverItem"))->Checked());
    EXPECT_TRUE(form->Item(QStringLiteral("MultiDayGridRolloverItem"))->Checked());
    EXPECT_FALSE(form->Item(QStringLiteral("WeekGridRolloverItem"))->Checked());
    EXPECT_TRUE(form->Item(QStringLiteral("MonthGridRolloverItem"))->Checked());
    EXPECT_FALSE(form->WeekGrid->ShowRollover);
    EXPECT_EQ(form->MultiDayGrid->RolloverColor, clRed);
    // The day grid keeps its colour, since only the multi-day colour was changed.
    EXPECT_EQ(form->DayGrid->RolloverColor, kRolloverHintColor);
    EXPECT_FALSE(Stored().ShowBookingWeekRollover);

    // The menu item toggles its grid alone and saves at once.
    form->Item(QStringLiteral("DayGridRolloverItem"))->Click();
    EXPECT_FALSE(form->Item(QStringLiteral("DayGridRolloverItem"))->Checked());
    EXPECT_FALSE(form->DayGrid->ShowRollover);
    EXPECT_TRUE(form->MultiDayGrid->ShowRollover);
    // Saved by the click itself, with no dialog closed.
    EXPECT_FALSE(Stored().ShowBookingDayRollover);
}

TEST_F(UserSettingsTest, CancelAppliesNothingAndAReadOnlyUserSeesNoMailTabs) {
    // One recent file, which Cancel must keep.
    form->DvMru->AddFile(QStringLiteral("/data/a.tvd"));
    Settings([](TUserSettingsForm& dialog) {
        EXPECT_TRUE(dialog.MailTabSheet->TabVisible());
        // Clearing the list from the dialog only takes effect on OK.
        dialog.ClearMRUButton->Click();
        dialog.DisplayAs24HourCheckBox->SetChecked(true);
        dialog.CancelButton->Click();
    });
    EXPECT_EQ(form->DvMru->Count(), 1);
    EXPECT_FALSE(data.DisplayAs24Hour);

    // A read-only user still gets the dialog, but without the mail tabs.
    data.ReadOnlyAccess = true;
    Settings([](TUserSettingsForm& dialog) {
        EXPECT_FALSE(dialog.MailTabSheet->TabVisible());
        EXPECT_FALSE(dialog.MailMessagesTabSheet->TabVisible());
        dialog.ClearMRUButton->Click();
        dialog.OkButton->Click();
    });
    EXPECT_EQ(form->DvMru->Count(), 0);
}

TEST_F(UserSettingsTest, TheColumnSizeDialogRefusesABlankWidthAndSetsTheActiveGrid) {
    std::vector<int> results;
    runner->OnShown<TColumnSizeForm>(QStringLiteral("ColumnSizeForm"), [&](TColumnSizeForm& dialog) {
        EXPECT_TRUE(dialog.AutoSize->Checked());
        EXPECT_EQ(dialog.SpecifiedEdit->Text(), QStringLiteral("100"));
        dialog.Specified->SetChecked(true);
        // Widths that are no width, or wider than any screen, are refused.
        for (const char* width : {"", "100200", "5", "99999999999"}) {
            dialog.SpecifiedEdit->SetText(QString::fromLatin1(width));
            dialog.OkButton->Click();
            results.push_back(dialog.ModalResult());
        }
        // Ctrl+A selects the width to type over it.
        QTest::keyClick(dialog.SpecifiedEdit, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(dialog.SpecifiedEdit->selectedText(), QStringLiteral("99999999999"));
        // The edit drops the typed x and keeps the digits, giving 150.
        QTest::keyClicks(dialog.SpecifiedEdit, QStringLiteral("15x0"));
        EXPECT_EQ(dialog.SpecifiedEdit->Text(), QStringLiteral("150"));
        dialog.OkButton->Click();
    });
    ColumnSizeItemClick(*form);
    EXPECT_EQ(results, std::vector<int>(4, mrNone));
    const QString range = QStringLiteral("The size of the column must be from 10 to 2000 pixels.");
    EXPECT_EQ(testing_env::Messages().Texts(),
              (std::vector<QString>{QStringLiteral("The size of the column can not be blank"), range, range, range}));
    // The day grid, which the window shows here, takes the width and stops sizing its columns
    // itself. The width is saved at once.
    EXPECT_FALSE(form->DayGrid->AutoColumnSize);
    EXPECT_EQ(form->DayGrid->ColumnSize, 150);
    EXPECT_EQ(Stored().DayColumnSize, 150);
    EXPECT_FALSE(Stored().AutoDayColumnSize);
}

TEST(UserSettingsMail, TheTestMessageFollowsTheMailChoiceAndTheAddresses) {
    TUserSettingsForm dialog(nullptr, false);
    TUserSettings settings;
    // Without MAPI, the SMTP host and sender settings decide the test message.
    settings.UseMAPI = false;
    settings.EMailSettings.Host = QStringLiteral("mail.example.org");
    settings.EMailSettings.SenderName = QStringLiteral("Ann Example");
    settings.EMailSettings.SenderAddress = QStringLiteral("ann@example.org");
    dialog.Fill(TUserPreferences(), settings);
    std::vector<QString> sent;
    // The callback receives the MAPI choice, printed as 0 for false, and a copy of the mail
    // settings. Host and reply-to are joined with one space.
    dialog.OnSendTestMessage = [&sent](bool mapi, const TEMailSettings& copy) {
        sent.push_back(QStringLiteral("%1 %2 %3").arg(mapi).arg(copy.Host, copy.ReplyTo));
    };
    dialog.Show();
    dialog.PageControl->SetActivePage(dialog.MailMessagesTabSheet);
    EXPECT_EQ(dialog.SendButton->Caption(), QStringLiteral("Send Test Message To: Ann Example <ann@example.org>"));
    EXPECT_EQ(dialog.BCCSenderCheckBox->Caption(), QStringLiteral("BCC   ann@example.org"));
    EXPECT_TRUE(dialog.SendButton->Enabled());
    // The reply-to address is entered with spaces around it.
    dialog.ReplyToEdit->SetText(QStringLiteral(" desk@example.org "));
    dialog.PrepareTestMessage();
    // The caption shows the reply-to address trimmed. The copy passed to the callback keeps the
    // spaces, hence the double space in the expected text.
    EXPECT_EQ(dialog.SendButton->Caption(), QStringLiteral("Send Test Message To: desk@example.org"));
    dialog.SendButton->Click();
    EXPECT_EQ(sent, std::vector<QString>{QStringLiteral("0 mail.example.org  desk@example.org ")});

    // A host of only spaces counts as no host, so sending is disabled and the memo says why.
    dialog.SMTPHostEdit->SetText(QStringLiteral("  "));
    dialog.PrepareTestMessage();
    EXPECT_FALSE(dialog.SendButton->Enabled());
    EXPECT_EQ(dialog.SendTestMemo->Text(),
              QStringLiteral("To send a test message you must first enter a SMTP host and sender email address."));

    // The system's mail program, with none set.
    dialog.UseMAPIEmailRadioButton->SetChecked(true);
    EXPECT_FALSE(dialog.IdentityTabSheet->Enabled());
    dialog.PrepareTestMessage();
    EXPECT_EQ(
        dialog.SendButton->Caption(),
        QStringLiteral("Send test email using default mapi mail program (No Default Mail Client) desk@example.org "));
}

TEST(UserSettingsTexts, EveryTabAndTheTestMessageTextsAreWholeAtEachFont) {
    // The body runs once per test font, with a new dialog each time.
    testing_env::AtEachTestFont([] {
        TUserSettingsForm dialog(nullptr, false);
        TUserPreferences preferences;
        TUserSettings settings;
        settings.UseMAPI = false;
        settings.EMailSettings.Host = QStringLiteral("mail.example.org");
        settings.EMailSettings.SenderName = QStringLiteral("Ann Example");
        settings.EMailSettings.SenderAddress = QStringLiteral("ann@example.org");
        dialog.Fill(preferences, settings);
        dialog.Show();
        // Each tab is checked while it is the active page.
        for (int i = 0; i < dialog.PageControl->PageCount(); ++i) {
            dialog.PageControl->SetActivePageIndex(i);
            testing_env::ExpectTextsWhole(dialog);
        }
        // The MAPI caption is checked as well, after PrepareTestMessage has set it.
        dialog.UseMAPIEmailRadioButton->SetChecked(true);
        dialog.PrepareTestMessage();
        testing_env::ExpectTextsWhole(dialog);
        // The column size dialog is checked at the same font.
        TColumnSizeForm columnSize;
        testing_env::ExpectTextsWhole(columnSize);
    });
}

}  // namespace
