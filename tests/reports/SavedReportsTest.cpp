// Saving and managing named reports over a real database file: the replace question with names that ignore
// case, the save dialog's refusals and details, renames, re-dates and deletes, and the administrator check.
#include "GoldenSetup.h"

#include "data/support/DataFixture.h"
#include "data/support/ScriptedDataWindows.h"

#include "controls/edit/DateTimePicker.h"
#include "controls/edit/WwDBComboBox.h"
#include "data/module/DataModule.h"
#include "platform/db/ADODataSet.h"
#include "platform/printcatalog/FakePrinterCatalog.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Lists.h"
#include "platform/ui/ModalRunner.h"
#include "reports/ReportManageForm.h"
#include "reports/ReportSaveForm.h"
#include "reports/ReportTexts.h"
#include "reports/SavedReports.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QTest>

namespace {

using reports_test::FillEverything;
using reports_test::kGolden;

// Form names that the scripted runner uses to recognise a shown modal dialog. Each OnShown handler
// is keyed on one of these names and must be registered before the call that shows that form.
const QString kSaveForm = QStringLiteral("ReportSaveForm");
const QString kManageForm = QStringLiteral("ReportManageForm");
// The save dialog shows this message after every specific refusal, so each failed OK click adds
// two messages to the list that Shown returns.
const QString kGeneralProblem = QStringLiteral(
    "There was a problem saving the settings you have specified. Please check the settings and save again.");

// Each test gets a database file freshly created at path and connected with administrator rights.
// Modal dialogs are driven by the scripted runner's handlers instead of waiting for a user.
class SavedReports : public ::testing::Test {
protected:
    rtl::ScopedService<prn::PrinterCatalog, prn::FakePrinterCatalog> catalog{
        prn::PrinterCatalogSlot(), std::make_shared<prn::FakePrinterCatalog>()};
    ui::ScopedScriptedRunner runner;
    data_test::ScriptedDataWindows windows;
    // SetUp creates the database here; Rows and Names read it again through new connections to the
    // same file.
    QString path = data_test::DbPath(QStringLiteral("reports.tvd"));
    TData data;
    TADOQuery reportsQuery;

    // The database is created through a throwaway TData, and then the fixture's own TData connects
    // to it. Administrator mode is asserted because the save and manage calls refuse without it.
    // reportsQuery is left closed; InsertReport and the tests open it themselves.
    void SetUp() override {
        ASSERT_TRUE(TData().CreateDatabase(path, false));
        ASSERT_TRUE(data.ConnectDatabase(path, {}));
        ASSERT_TRUE(data.AdministratorMode);
        reportsQuery.SetConnection(&data.ADOConnection);
        reportsQuery.SQL.SetText(QStringLiteral("select *\r\nfrom Reports"));
    }

    // Every saved report as "name|setup text", by name.
    QStringList Rows() const {
        // Rows and Names read through a new connection to the file rather than through
        // reportsQuery. They therefore show what was actually written, sorted by name, so index 0
        // is always the alphabetically first report.
        return data_test::RowTexts(sql::Connection(data_test::Plain(path)),
                                   QStringLiteral("select ReportName, ReportSetup from Reports order by ReportName"));
    }
    QStringList Names() const {
        return data_test::RowTexts(sql::Connection(data_test::Plain(path)),
                                   QStringLiteral("select ReportName from Reports order by ReportName"));
    }

    // The next save dialog gets the name and OK.
    void NameAndOk(const QString& name) {
        // The handler names the report and clicks OK but leaves the date controls untouched, so
        // the saved setup keeps whatever dates it came in with.
        runner->OnShown<TReportSaveForm>(kSaveForm, [name](TReportSaveForm& form) {
            form.ReportNameComboBox->SetText(name);
            form.OkButton->Click();
        });
    }

    // Returns SaveCurrentReport's result: true once the row is written, false when the dialog or
    // the replace question is cancelled.
    bool SaveEverythingAs(const QString& name) {
        TReportSetup setup;
        FillEverything(setup);
        NameAndOk(name);
        return reports::SaveCurrentReport(data, setup, reportsQuery);
    }

    // Writes a row straight through reportsQuery, with no dialog and no replace question. The
    // query is closed afterwards, so a later Open reads the table again.
    void InsertReport(const QString& name, const QString& text) {
        reportsQuery.Open();
        reportsQuery.Append();
        reportsQuery.FieldByName("ReportName").SetAsString(name);
        reportsQuery.FieldByName("ReportSetup").SetAsString(text);
        reportsQuery.Post();
        reportsQuery.Close();
    }

    // Every message shown so far in the test, in order. Tests compare the whole list, so any
    // unexpected extra message fails them.
    static std::vector<QString> Shown() { return testing_env::Messages().Texts(); }
};

}  // namespace

// With no queued answer, the replace question is accepted. The stored name takes the case typed
// last ("weekly"), and the table still holds one row.
TEST_F(SavedReports, ANameThatExistsInAnyCaseIsReplacedAfterAskingAndStaysOneRow) {
    const QString golden = QString::fromLatin1(kGolden);
    ASSERT_TRUE(SaveEverythingAs("Weekly"));
    EXPECT_EQ(Rows(), QStringList{"Weekly|" + golden});
    EXPECT_TRUE(Shown().empty());

    ASSERT_TRUE(SaveEverythingAs("Weekly"));
    ASSERT_TRUE(SaveEverythingAs("weekly"));
    EXPECT_EQ(Shown(), (std::vector<QString>{"Replace existing report Weekly", "Replace existing report weekly"}));
    EXPECT_EQ(Rows(), QStringList{"weekly|" + golden});

    // Cancel leaves the report as it was.
    testing_env::Messages().QueueAnswer(mrCancel);
    TReportSetup other;
    other.ReportSelection = "week view";
    NameAndOk("WEEKLY");
    int accepted = 0;
    // Cancelling the question makes the save return false and leaves the row as it was. The
    // callback still runs once, because the dialog was accepted before the question was asked.
    EXPECT_FALSE(reports::SaveCurrentReport(data, other, reportsQuery, [&] { ++accepted; }));
    EXPECT_EQ(Rows(), QStringList{"weekly|" + golden});
    // The dialog's setup came back to the caller before the question.
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(other.ReportSelection, "week view");
}

// The handler clicks OK twice with bad input and checks that ModalResult stays mrNone, which keeps
// the dialog open. A name of only spaces counts as empty, and "x" fails as an integer for the
// for-value.
TEST_F(SavedReports, TheDialogStaysOpenUntilTheNameAndTheForValueAreGood) {
    TReportSetup setup;
    FillEverything(setup);
    int okClicks = 0;
    runner->OnShown<TReportSaveForm>(kSaveForm, [&](TReportSaveForm& form) {
        form.ReportNameComboBox->SetText("   ");
        form.OkButton->Click();
        EXPECT_EQ(form.ModalResult(), mrNone);
        ++okClicks;
        form.ReportNameComboBox->SetText("Mornings");
        form.TodayRadioButton->SetChecked(true);
        form.StartingForValueEdit->SetText("x");
        form.OkButton->Click();
        EXPECT_EQ(form.ModalResult(), mrNone);
        // What stands before the failing check is stored already.
        EXPECT_EQ(form.ReportSetup.DateSettings.DatesForReport, 1);
        ++okClicks;
        // Only digits, backspace and "." can be typed.
        form.StartingForValueEdit->SetText(QString());
        // The 'a' is rejected by the edit's key filter, so typing "1a5" leaves "15", which is
        // saved as EndDateForValue.
        QTest::keyClicks(form.StartingForValueEdit, "1a5");
        EXPECT_EQ(form.StartingForValueEdit->Text(), "15");
        form.OkButton->Click();
        EXPECT_EQ(form.ModalResult(), mrOk);
    });
    ASSERT_TRUE(reports::SaveCurrentReport(data, setup, reportsQuery));
    EXPECT_EQ(okClicks, 2);
    EXPECT_EQ(Shown(),
              (std::vector<QString>{"Report name is empty", kGeneralProblem, "Invalid integer", kGeneralProblem}));
    // Requests()[0] is "Report name is empty", shown as an error; Requests()[1] is the general
    // problem message that follows it, shown as information.
    EXPECT_EQ(testing_env::Messages().Requests()[0].type, mtError);
    EXPECT_EQ(testing_env::Messages().Requests()[1].type, mtInformation);
    EXPECT_EQ(setup.DateSettings.DatesForReport, 1);
    EXPECT_EQ(setup.DateSettings.EndDateForValue, 15);
    EXPECT_EQ(Names(), QStringList{"Mornings"});
}

// Each case shows the form directly, with no runner. The resource label ignores the selection's
// case ("resource GROUP" gives "Resource Group:"), AllDay replaces the time line, ToMidnight
// changes its end, and DowFilter adds a line.
TEST_F(SavedReports, TheDialogShowsTheSetupsDetailsAndDateSettings) {
    struct Case {
        const char* resources;
        bool allDay, toMidnight, dowFilter;
        QStringList details;
    };
    const Case cases[] = {
        {"Resource", true, false, false, {"Type: day view", "Resource: Room 1", "All Day"}},
        {"resource GROUP",
         false,
         true,
         true,
         {"Type: day view", "Resource Group: Room 1", "Time: 8:00 am to midnight", "Day of Week filter: -mtwtf-"}},
        {"All Resources", false, false, false, {"Type: day view", "All Resources", "Time: 8:00 am to 5:30 pm"}},
    };
    for (const Case& c : cases) {
        TReportSaveForm form(data);
        FillEverything(form.ReportSetup);
        form.ReportSetup.ResourcesSelection = c.resources;
        form.ReportSetup.DateSettings.AllDay = c.allDay;
        form.ReportSetup.DateSettings.ToMidnight = c.toMidnight;
        form.ReportSetup.DowFilter = c.dowFilter;
        form.InitialName = "Rooms";
        form.Show();
        // The carriage returns are removed before splitting, so the lines compare the same whether
        // the memo uses CRLF or LF line ends.
        EXPECT_EQ(form.ReportDetailsMemo->Text().remove(u'\r').split(u'\n'), c.details) << c.resources;
        EXPECT_EQ(form.ReportNameComboBox->Text(), "Rooms");
        EXPECT_TRUE(form.NextDowRadioButton->Checked());
        EXPECT_EQ(form.StartingComboBox->Text(), "Next Mon");
        EXPECT_EQ(form.StartingForValueEdit->Text(), "2");
        EXPECT_EQ(form.StartingForUnitComboBox->Text(), "weeks");
        EXPECT_EQ(form.StartOnDatePicker->Date(), EncodeDate(2026, 3, 2));
        EXPECT_EQ(form.EndOnDatePicker->Date(), EncodeDate(2026, 3, 9));
    }
}

// Forty typed characters are cut off at kReportNameLength. A starting text that names no start
// ("Someday") still saves, with DatesForReport 3 and DatesStart -1.
TEST_F(SavedReports, AStartDateThatIsNoNameAndTheLongestName) {
    TReportSetup setup;
    runner->OnShown<TReportSaveForm>(kSaveForm, [](TReportSaveForm& form) {
        QTest::keyClicks(form.ReportNameComboBox->lineEdit(), QString(40, u'n'));
        EXPECT_EQ(form.ReportName().size(), kReportNameLength);
        form.NextDowRadioButton->SetChecked(true);
        form.StartingComboBox->SetText("Someday");
        form.OkButton->Click();
    });
    ASSERT_TRUE(reports::SaveCurrentReport(data, setup, reportsQuery));
    EXPECT_EQ(setup.DateSettings.DatesForReport, 3);
    EXPECT_EQ(setup.DateSettings.DatesStart, -1);
    EXPECT_EQ(Names(), QStringList{QString(kReportNameLength, u'n')});
}

// In the manage dialog, Edit opens the save dialog on the located row, pre-filled with its name
// and listing all three names. Delete asks nothing, which is why Shown stays empty.
TEST_F(SavedReports, ManageReportsRenamesRedatesAndDeletesWithoutAsking) {
    TReportSetup setup;
    FillEverything(setup);
    for (const char* name : {"Daily", "Monthly", "Weekly"}) InsertReport(name, setup.SaveToText());
    // The save dialog's handlers are registered inside the manage handler, each just before the
    // Edit click that opens that dialog.
    runner->OnShown<TReportManageForm>(kManageForm, [this](TReportManageForm& form) {
        ASSERT_TRUE(form.ReportsQuery.Locate("ReportName", "Daily"));
        runner->OnShown<TReportSaveForm>(kSaveForm, [](TReportSaveForm& save) {
            EXPECT_EQ(save.ReportNameComboBox->Text(), "Daily");
            EXPECT_EQ(save.ReportNameComboBox->Items().Count(), 3);
            save.ReportNameComboBox->SetText("Mornings");
            save.StartOnEndOnRadioButton->SetChecked(true);
            save.StartOnDatePicker->SetDate(EncodeDate(2026, 5, 4));
            save.EndOnDatePicker->SetDate(EncodeDate(2026, 5, 8));
            save.OkButton->Click();
        });
        form.EditButton->Click();
        ASSERT_TRUE(form.ReportsQuery.Locate("ReportName", "Weekly"));
        // Only the dates change; the name stays.
        runner->OnShown<TReportSaveForm>(kSaveForm, [](TReportSaveForm& save) {
            save.TodayRadioButton->SetChecked(true);
            save.OkButton->Click();
        });
        form.EditButton->Click();
        ASSERT_TRUE(form.ReportsQuery.Locate("ReportName", "Monthly"));
        form.DeleteButton->Click();
        form.CloseButton->Click();
        EXPECT_EQ(form.ModalResult(), mrOk);
    });
    ASSERT_TRUE(reports::ManageReports(data));
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Names(), (QStringList{"Mornings", "Weekly"}));
    TReportSetup mornings;
    // section(u'|', 1) takes everything after the first '|', which is the stored setup text. The
    // start-on/end-on choice gives DatesForReport 4 with both picked dates kept.
    mornings.LoadFromText(Rows()[0].section(u'|', 1));
    EXPECT_EQ(mornings.DateSettings.DatesForReport, 4);
    EXPECT_EQ(mornings.DateSettings.DatesStartOn, EncodeDate(2026, 5, 4));
    EXPECT_EQ(mornings.DateSettings.DatesEndOn, EncodeDate(2026, 5, 8));
    TReportSetup weekly;
    weekly.LoadFromText(Rows()[1].section(u'|', 1));
    EXPECT_EQ(weekly.DateSettings.DatesForReport, 1);
}

TEST_F(SavedReports, RenamingOntoAnotherReportAsksAndACaseChangeRenamesItself) {
    TReportSetup setup;
    FillEverything(setup);
    InsertReport("Daily", setup.SaveToText());
    InsertReport("Weekly", setup.SaveToText());
    // Each rename opens the query, locates the source row, edits it and closes the query again.
    // Each call sets a different start through DateStartName, so the row that survives shows which
    // edit it came from.
    const auto rename = [this](const QString& from, const QString& to, int startCode) {
        reportsQuery.Open();
        ASSERT_TRUE(reportsQuery.Locate("ReportName", from));
        runner->OnShown<TReportSaveForm>(kSaveForm, [to, startCode](TReportSaveForm& save) {
            save.ReportNameComboBox->SetText(to);
            save.StartingComboBox->SetText(DateStartName(startCode));
            save.OkButton->Click();
        });
        reports::EditSavedReport(data, reportsQuery);
        reportsQuery.Close();
    };
    // Cancel keeps both.
    testing_env::Messages().QueueAnswer(mrCancel);
    rename("Daily", "WEEKLY", 0);
    EXPECT_EQ(Names(), (QStringList{"Daily", "Weekly"}));
    // A change of case only does not ask and keeps the report.
    rename("Daily", "DAILY", 1);
    // Shown still holds only the first question, which proves that the change of case to "DAILY"
    // asked nothing.
    EXPECT_EQ(Shown(), std::vector<QString>{"Replace existing report WEEKLY"});
    EXPECT_EQ(Names(), (QStringList{"DAILY", "Weekly"}));
    // Accepted, the rename onto "weekly" replaces the Weekly row. One row remains, and its
    // DatesStart of 2 comes from this edit.
    rename("DAILY", "weekly", 2);
    EXPECT_EQ(Shown().back(), "Replace existing report weekly");
    ASSERT_EQ(Names(), QStringList{"weekly"});
    TReportSetup read;
    read.LoadFromText(Rows()[0].section(u'|', 1));
    EXPECT_EQ(read.DateSettings.DatesStart, 2);
}

TEST_F(SavedReports, ARenameOfAReportDeletedMeanwhileKeepsTheReportItWouldHaveReplaced) {
    InsertReport("Daily", QString());
    InsertReport("Weekly", QString());
    reportsQuery.Open();
    ASSERT_TRUE(reportsQuery.Locate("ReportName", "Daily"));
    // The delete runs while the save dialog is open, between the Locate and the OK click, through
    // a separate connection to the file.
    runner->OnShown<TReportSaveForm>(kSaveForm, [this](TReportSaveForm& save) {
        // Another user deletes the report being edited meanwhile.
        sql::Connection(data_test::Plain(path)).Execute("DELETE FROM Reports WHERE ReportName = 'Daily'");
        save.ReportNameComboBox->SetText("Weekly");
        save.OkButton->Click();
    });
    reports::EditSavedReport(data, reportsQuery);
    EXPECT_EQ(Shown(), std::vector<QString>{"Replace existing report Weekly"});
    EXPECT_EQ(Names(), QStringList{"Weekly"});
    // After the edit, reportsQuery holds only the one remaining record.
    EXPECT_EQ(reportsQuery.RecordCount(), 1);
}

// Without administrator rights, SaveCurrentReport asks for the database password; cancelling that
// returns false. With ReadOnlyAccess set as well, neither call shows a dialog, and the password
// form appears only the once.
TEST_F(SavedReports, UsersWithoutAdministratorRightsSeeNeitherDialog) {
    TReportSetup setup;
    data.AdministratorMode = false;
    windows.CancelPassword();
    EXPECT_FALSE(reports::SaveCurrentReport(data, setup, reportsQuery));
    data.ReadOnlyAccess = true;
    EXPECT_FALSE(reports::ManageReports(data));
    EXPECT_FALSE(reports::SaveCurrentReport(data, setup, reportsQuery));
    EXPECT_TRUE(runner->Runs().empty());
    EXPECT_EQ(windows.Runs, std::vector<QString>{"DatabasePasswordForm"});
    EXPECT_TRUE(Names().isEmpty());
}

// The long report name and resource group value stretch the texts. ExpectTextsWhole checks every
// text on both forms at each test font.
TEST_F(SavedReports, BothDialogsShowEveryTextWholeAtEachFont) {
    InsertReport("Weekly bookings of the west wing", QString());
    testing_env::AtEachTestFont([this] {
        TReportSaveForm save(data);
        FillEverything(save.ReportSetup);
        save.ReportSetup.ResourcesSelection = "Resource Group";
        save.ReportSetup.ResourcesValue = "West wing meeting rooms";
        save.ReportSetup.DowFilter = true;
        save.ReportSetup.DateSettings.AllDay = false;
        save.ReportSetup.DateSettings.ToMidnight = false;
        save.InitialName = "Weekly bookings of the west wing";
        save.Show();
        testing_env::ExpectTextsWhole(save);
        TReportManageForm manage(data);
        manage.Show();
        testing_env::ExpectTextsWhole(manage);
    });
}
