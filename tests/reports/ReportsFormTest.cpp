// The report chooser over a real database file, printing through the fake printer and read back with poppler: each
// kind with a layout printed and previewed with its title and document name, the refusals, the main window's
// date and times at a kind's first choice, the setups written at closing, saved reports run by name (shown or
// not) with their resources, dates and paper, and the window's texts at both test fonts.
#include "data/support/DataFixture.h"
#include "data/support/ScriptedDataWindows.h"
#include "reports/chooser/ChooserFixture.h"

#include "controls/edit/DateTimePicker.h"
#include "controls/edit/WwDBComboBox.h"
#include "core/util/VersionHistory.h"
#include "data/bookings/ResourceBookings.h"
#include "data/bookings/ResourceList.h"
#include "data/module/DataModule.h"
#include "data/module/ReportPrinter.h"
#include "data/module/SQLDataModule.h"
#include "grids/BookingGrid.h"
#include "platform/print/QtPrintDriver.h"
#include "platform/print/RvPrinterDevice.h"
#include "platform/printcatalog/FakePrinterCatalog.h"
#include "platform/registry/Registry.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Form.h"
#include "platform/ui/Lists.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ModalRunner.h"
#include "reportengine/core/ppPrintr.h"
#include "reportengine/core/ppPrintrPrinter.h"
#include "reportengine/dialogs/ppCDlg.h"
#include "reportengine/dialogs/ppDialogForms.h"
#include "reports/DayViewDates.h"
#include "reports/PageSetupForm.h"
#include "reports/PaperSetupFrame.h"
#include "reports/RBPrintPreview.h"
#include "reports/RavePrinterSetupDialog.h"
#include "reports/ReportClientDatasetFilterForm.h"
#include "reports/ReportSaveForm.h"
#include "reports/ReportSetup.h"
#include "reports/Reports.h"
#include "reports/RvPreviewForm.h"
#include "support/PdfReadBack.h"
#include "support/ScopedLocale.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace {

// Monday 7 December 2026.
TDateTime ChooserMonday() { return EncodeDate(2026, 12, 7); }
// Counts days from Monday 7 December 2026. For example, ChooserAt(1, 8, 30) is Tuesday 8 December
// at 8:30, ChooserAt(12, 10) is Saturday 19 December at 10:00, and ChooserAt(-1, 10) is Sunday 6
// December at 10:00.
TDateTime ChooserAt(int dayOffset, int hour, int minute = 0) {
    return ChooserMonday() + dayOffset + EncodeTime(hour, minute, 0, 0);
}

// This title is written into RanvelGlobal in SetUp. Every printed PDF's title is expected to end
// with " - " followed by it.
const QString kDatabaseTitle = QStringLiteral("Branch Office");

// Each test gets a new database file holding three rooms, the group Upstairs, and three bookings.
// The print, dialog and registry services are fields, so they last for the whole test.
class ReportsFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateVersionHistory();
        // The fake printers write their PDFs into the temporary folder, and Printed() lists that
        // folder.
        catalog->SetOutputFolder(output.path());
        printers.emplace(PrinterListSlot(), std::make_shared<TppPrinterList>());
        // The rows are written through a plain connection inside its own block. That connection is
        // closed before data.ConnectDatabase opens the file.
        ASSERT_TRUE(TData().CreateDatabase(path, false));
        {
            sql::Connection db(data_test::Plain(path));
            // The rooms are inserted in order, and the group and bookings below use ids 1 to 3 for
            // Room A, B and C. Upstairs therefore holds Room A and Room B.
            for (const char* name : {"Room A", "Room B", "Room C"})
                db.Execute(QStringLiteral("INSERT INTO Resources (ResourceName, MaxBookDays) VALUES ('%1', 0)")
                               .arg(QLatin1String(name)));
            db.Execute(QStringLiteral("INSERT INTO Groups (GroupName) VALUES ('Upstairs')"));
            for (int id : {1, 2})
                db.Execute(QStringLiteral("INSERT INTO ResourceGroups (GroupName, ResourceId) VALUES ('Upstairs', %1)")
                               .arg(id));
            db.Execute(QStringLiteral("UPDATE RanvelGlobal SET Title = '%1'").arg(kDatabaseTitle));
            const struct {
                int id, resource;
                TDateTime start, end;
                const char* client;
                const char* reminder;
            } bookings[] = {{1, 1, ChooserAt(0, 9), ChooserAt(0, 10, 30), "Smith", nullptr},
                            {2, 2, ChooserAt(1, 8, 30), ChooserAt(1, 9), "Jones", "Call ahead"},
                            {3, 3, ChooserAt(2, 13), ChooserAt(2, 14), "Brown", nullptr}};
            for (const auto& b : bookings)
                chooser_test::AddBooking(db, b.id, b.resource, QLatin1String(b.client), b.start, b.end, b.reminder);
        }
        ASSERT_TRUE(data.ConnectDatabase(path, {}));
        // sqlData wraps data only after the connection has opened.
        sqlData.emplace(data);
    }

    // The factory returns a new TppPrinter on each call.
    const rtl::ScopedService<data::ReportPrinterFactory> printerFactory{
        data::ReportPrinterFactorySlot(),
        std::make_shared<data::ReportPrinterFactory>([] { return std::make_shared<TppPrinter>(); })};

    // A chooser as the main window opens it, shown on Monday's date with the kind checked.
    TReportsForm& Shown(TReportKind kind) {
        // Room A is passed as the last resource name. Kinds that print one resource then show Room
        // A, as the day and week view cases expect.
        return chooser_test::ShowChooser(form, data, *sqlData, kind, ChooserMonday(), QStringLiteral("Room A"));
    }

    // The window Monday to Wednesday, all day.
    void ThreeDays() {
        form->StartDatePicker->SetDate(ChooserMonday());
        // Item 1 is the "for" form of the end, which reads the value and unit set next. The
        // refusal case "equal instants" uses item 0 together with the end date picker.
        form->EndDateKindComboBox->SetItemIndex(1);
        form->EndDateForValueEdit->SetText(QStringLiteral("3"));
        form->EndDateUnitComboBox->SetItemIndex(0);
        form->AllDayCheckBox->SetChecked(true);
    }

    // Prints through the engine's print dialog and cancel dialog, or the second engine's Print dialog.
    void ScriptPrinting() {
        // The print dialog is answered OK. The cancel dialog is kept alive by pumping events until
        // it gets a modal result of its own, with a limit of 60 seconds so a print that never ends
        // cannot hang the test.
        runner->Answer(QStringLiteral("ppPrintDialog"), mrOk);
        runner->OnShown<TppCancelDialogWindow>(QStringLiteral("ppCancelDialog"), [](TppCancelDialogWindow& d) {
            QElapsedTimer clock;
            clock.start();
            while (d.ModalResult() == mrNone && clock.elapsed() < 60000) QCoreApplication::processEvents();
        });
        // The second engine shows its own setup dialog instead, and the script presses its OK
        // button.
        runner->OnShown<TRavePrinterSetupDialog>(QStringLiteral("RavePrinterSetupDialog"),
                                                 [](TRavePrinterSetupDialog& d) { d.btnOK->Click(); });
    }

    QStringList Printed() const {
        QStringList files;
        // QDir::Time orders the files by modification time, newest first.
        for (const QString& name : QDir(output.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time))
            files << QDir(output.path()).filePath(name);
        return files;
    }

    // The setups the chooser writes are read back below this key.
    QString CurrentKey(const QString& sub) const { return VersionHistory->GetCurrentKey() + sub; }
    static bool KeyExists(const QString& key) {
        // The registry is opened read-only under HKEY_CURRENT_USER, so checking for a key never
        // creates it.
        TRegistry reg(KEY_READ);
        reg.SetRootKey(HKEY_CURRENT_USER);
        return reg.KeyExists(key);
    }

    // The row is written as the setup's SaveToText text. RunSavedReport and LoadSavedReport look
    // the report up by the name given here.
    void SaveReport(const QString& name, const TReportSetup& setup) {
        sql::Connection db(data_test::Plain(path));
        auto insert = db.Prepare(QStringLiteral("INSERT INTO Reports (ReportName, ReportSetup) VALUES (:N, :S)"));
        insert->Bind(0, name);
        insert->Bind(1, setup.SaveToText());
        insert->Step();
    }

    // A saved daily list of the given resource for Monday to Wednesday.
    static void DailyListSetup(TReportSetup& setup, const QString& resource) {
        setup.ReportSelection = QStringLiteral("daily list");
        setup.ResourcesSelection = QStringLiteral("Resource");
        // Of the fixture's bookings, Room B holds only Jones's booking on Tuesday. A saved list of
        // Room B should print Jones and not Smith.
        setup.ResourcesValue = resource;
        setup.Font = setup.TitleFont = setup.HeaderFooter.HeaderFont = QStringLiteral("DejaVu Sans");
        setup.FontSize = setup.HeaderFooter.HeaderFontSize = 9;
        setup.TitleFontSize = 12;
        setup.SortBy = QStringLiteral("Time");
        setup.SetMinsPerRow(30);
        setup.DateSettings.DatesForReport = 4;
        setup.DateSettings.DatesStartOn = ChooserMonday();
        // The saved dates run from Monday to Wednesday, the same days as ThreeDays.
        setup.DateSettings.DatesEndOn = ChooserMonday() + 2;
        setup.DateSettings.AllDay = true;
    }

    QTemporaryDir output;
    rtl::ScopedService<prn::PrinterCatalog, prn::FakePrinterCatalog> catalog{
        prn::PrinterCatalogSlot(), std::make_shared<prn::FakePrinterCatalog>()};
    rtl::ScopedService<prn::PrintDriver> driver{prn::PrintDriverSlot(), std::make_shared<prn::QtPrintDriver>()};
    rtl::ScopedService<prn::RvPrinterDevice> device{prn::RvPrinterSlot(), std::make_shared<prn::RvPrinterDevice>()};
    // The list is put in place inside SetUp through emplace, and stays until the fixture is
    // destroyed.
    std::optional<rtl::ScopedService<TppPrinterList>> printers;
    reportengine::EngineDialogFormsRegistration dialogs;
    RBPrintPreviewRegistration previewWindow;
    ui::ScopedScriptedRunner runner;
    QString path = data_test::DbPath(QStringLiteral("reports.tvd"));
    TData data;
    std::optional<TSQLData> sqlData;
    // Members are destroyed in reverse order of declaration. The form therefore goes before
    // sqlData and data, which it holds references to.
    std::optional<TReportsForm> form;
};

// The expected text on page 1 is each kind's heading. The day and week views print the resource
// Room A, and the group day view prints the group Upstairs.
TEST_F(ReportsFormTest, EachKindPrintsItsTitleUnderItsDocumentName) {
    const struct {
        TReportKind kind;
        const char* title;
        const char* text;
    } cases[] = {
        {TReportKind::DailyList, "Tavorin Daily List", "Bookings for all resources"},
        {TReportKind::ReminderList, "Tavorin Reminder List", "Reminders for all resources"},
        {TReportKind::MonthView, "Tavorin Month View", "December 2026"},
        {TReportKind::DurationList, "Tavorin Duration List", "Duration Bookings for all resources"},
        {TReportKind::Utilization, "Tavorin Utilization", "Resource Utilization for all resources"},
        {TReportKind::ClientUse, "Tavorin Client Use", "Client Use for all resources"},
        {TReportKind::DayView, "Tavorin Day View", "Room A"},
        {TReportKind::GroupDayView, "Tavorin Group Day View", "Upstairs"},
        {TReportKind::WeekView, "Tavorin Week View", "Room A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // removeRecursively deletes the folder itself, so mkpath creates it again. Printed() then
        // sees only this kind's file.
        QDir(output.path()).removeRecursively();
        QDir().mkpath(output.path());
        Shown(c.kind);
        // The group day view needs a group, so the first one, Upstairs, is picked and the kind
        // checked again.
        if (c.kind == TReportKind::GroupDayView) {
            form->ResourceGroupsComboBox->SetItemIndex(0);
            form->GroupDayViewRadioButton->SetChecked(true);
        }
        ThreeDays();
        ScriptPrinting();
        form->PrintButton->Click();
        const QStringList files = Printed();
        ASSERT_EQ(files.size(), 1);
        // The PDF title is the kind's title, " - ", and the database title.
        EXPECT_EQ(testing_env::ReadPdfInfo(files[0]).title, QLatin1String(c.title) + " - " + kDatabaseTitle);
        EXPECT_TRUE(testing_env::PdfPageText(files[0], 1).contains(QLatin1String(c.text)))
            << qPrintable(testing_env::PdfPageText(files[0], 1));
        EXPECT_TRUE(testing_env::Messages().Texts().empty());
        form->Close();
    }
}

TEST_F(ReportsFormTest, PreviewsShowTheirWindowsAndPrintNothing) {
    // These seven kinds preview in the banded preview window. The month view uses the other
    // preview, reached through the menu item.
    const TReportKind banded[] = {TReportKind::DailyList,   TReportKind::ReminderList, TReportKind::DurationList,
                                  TReportKind::Utilization, TReportKind::ClientUse,    TReportKind::DayView,
                                  TReportKind::WeekView};
    int bandedShown = 0;
    int monthShown = 0;
    // The banded preview generates its pages inside its own showing, where the script runs: the script only sees
    // it open, and the run ends once the pages are made.
    for (std::size_t i = 0; i < std::size(banded); ++i)
        runner->OnShown<TRBPrintPreviewWindow>(
            QStringLiteral("RBPrintPreview"),
            [&bandedShown](TRBPrintPreviewWindow& w) { bandedShown += w.isVisible(); });
    // The second preview must render at least one page. The handler closes the window so the run
    // can return.
    runner->OnShown<TRvPreviewForm>(QStringLiteral("RvPreviewForm"), [&monthShown](TRvPreviewForm& w) {
        EXPECT_GE(w.RenderPreview().Pages(), 1);
        ++monthShown;
        w.Close();
    });
    Shown(TReportKind::DailyList);
    for (TReportKind kind : banded) {
        // One chooser serves all seven previews. Each one picks its kind and resets the three days
        // before pressing Preview.
        form->KindButton(kind)->SetChecked(true);
        ThreeDays();
        form->PreviewButton->Click();
    }
    form->MonthViewRadioButton->SetChecked(true);
    form->PreviewItem->Click();
    // Every banded preview must have been visible once, and the month view's preview once.
    EXPECT_EQ(bandedShown, static_cast<int>(std::size(banded)));
    EXPECT_EQ(monthShown, 1);
    EXPECT_TRUE(Printed().isEmpty());
    // A preview must not open the print dialog that ScriptPrinting would answer. None is scripted
    // here, so any dialog shown would remain unanswered.
    EXPECT_EQ(runner->UnansweredCount(), 0) << "no print dialog for a preview";
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
}

TEST_F(ReportsFormTest, AWeekViewPrintsTheWholeWeeksOfTheGridsFirstDay) {
    // A booking on the last day of the second week, which a window ending at 0:00 must keep.
    data.ADOConnection.Execute(QStringLiteral("INSERT INTO Bookings (BookingId, ResourceId, Client, BookingStart, "
                                              "BookingEnd) VALUES (4, 1, 'Saturday', %1, %2)")
                                   .arg(ChooserAt(12, 10))
                                   .arg(ChooserAt(12, 11)));
    // With FirstDayOfWeek 7 on the grid, the printed weeks start on Sunday.
    TWeekGrid weekGrid;
    weekGrid.FirstDayOfWeek = 7;
    // The form is built by hand rather than through Shown, so the week grid is attached before
    // Show.
    form.emplace(data, *sqlData);
    form->CurrentDate = ChooserMonday();
    form->WeekGrid = &weekGrid;
    form->LastResourceName = QStringLiteral("Room A");
    form->WeekViewRadioButton->SetChecked(true);
    form->Show();
    // From Wednesday 9 December for two weeks, widened to Sunday weeks, the printed range is 6 to
    // 19 December.
    form->StartDatePicker->SetDate(ChooserMonday() + 2);  // Wednesday
    form->EndDateKindComboBox->SetItemIndex(1);
    form->EndDateForValueEdit->SetText(QStringLiteral("2"));
    // The unit is chosen by its text. Its index in the list is not relied on.
    form->EndDateUnitComboBox->SetItemIndex(form->EndDateUnitComboBox->Items().IndexOf(QStringLiteral("weeks")));
    form->AllDayCheckBox->SetChecked(true);
    ScriptPrinting();
    form->PrintButton->Click();
    ASSERT_EQ(Printed().size(), 1);
    const QString text = testing_env::PdfPageTexts(Printed()[0]).join(u' ');
    // Each week is expected as its own heading with the resource name.
    EXPECT_TRUE(text.contains(QStringLiteral("Room A Dec 06 - Dec 12 2026"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Room A Dec 13 - Dec 19 2026")));
    // No third week: the window's end at 0:00 after 19 December adds no week starting on 20
    // December.
    EXPECT_FALSE(text.contains(QStringLiteral("Dec 20")));
    // "Saturday" is the client of the booking added above, on 19 December. Its presence shows that
    // the last day of the second week is printed.
    EXPECT_TRUE(text.contains(QStringLiteral("Saturday")));
    EXPECT_FALSE(text.contains(QStringLiteral("Room B"))) << "only the chosen resource";
}

TEST_F(ReportsFormTest, PageSetupChangesTheKindsPaperForItsNextPrint) {
    Shown(TReportKind::DailyList);
    ThreeDays();
    // The dialog sets landscape and presses OK. The chooser must keep the change in the daily
    // list's own setup.
    runner->OnShown<TPageSetupForm>(QStringLiteral("PageSetupForm"), [](TPageSetupForm& page) {
        page.PaperSetupFrame->LandscapeRadioButton->SetChecked(true);
        page.OkButton->Click();
    });
    form->PageSetupButton->Click();
    EXPECT_EQ(form->KindSetup(TReportKind::DailyList)->PaperSetup.Orientation, poLandscape);
    ScriptPrinting();
    form->PrintButton->Click();
    ASSERT_EQ(Printed().size(), 1);
    const testing_env::PdfInfo info = testing_env::ReadPdfInfo(Printed()[0]);
    ASSERT_FALSE(info.pageSizes.isEmpty());
    // A landscape page is wider than it is tall.
    EXPECT_GT(info.pageSizes[0].width(), info.pageSizes[0].height());
    EXPECT_EQ(form->KindSetup(TReportKind::DailyList)->PaperSetup.Orientation, poLandscape) << "kept after the run";
}

// Each case starts from a valid three-day daily list and changes one thing. It then expects
// exactly one information message, no PDF and no dialog.
TEST_F(ReportsFormTest, RefusalsPrintNothing) {
    const struct {
        const char* name;
        std::function<void(TReportsForm&)> change;
        const char* message;
    } cases[] = {
        {"end for 0", [](TReportsForm& f) { f.EndDateForValueEdit->SetText("0"); },
         "There is nothing to print. The end date is not valid."},
        {"end for x", [](TReportsForm& f) { f.EndDateForValueEdit->SetText("x"); }, "The end date is not valid."},
        {"end time for 0", [](TReportsForm& f) { f.EndTimeForValueEdit->SetText("0"); },
         "There is nothing to print. The end time is not valid."},
        {"end time for empty", [](TReportsForm& f) { f.EndTimeForValueEdit->SetText(""); },
         "The end time is not valid."},
        {"equal instants",
         [](TReportsForm& f) {
             // Turning off all day and ending "to" the same date at the same 9:00 gives a start
             // equal to the end.
             f.AllDayCheckBox->SetChecked(false);
             f.EndDateKindComboBox->SetItemIndex(0);
             f.EndDatePicker->SetDate(f.StartDatePicker->Date());
             f.StartTimePicker->SetTime(EncodeTime(9, 0, 0, 0));
             f.EndTimeKindComboBox->SetItemIndex(0);
             f.EndTimePicker->SetTime(EncodeTime(9, 0, 0, 0));
         },
         "There is nothing to print. The start date time is the same as the end date time."},
        {"a day view without bookings",
         [](TReportsForm& f) {
             f.DayViewRadioButton->SetChecked(true);
             f.AllResourcesRadioButton->SetChecked(true);
             // Monday plus 14 days is 21 December, two weeks after the fixture's last booking, so
             // no resource has a booking that day.
             f.StartDatePicker->SetDate(ChooserMonday() + 14);
             f.AllDayCheckBox->SetChecked(true);
         },
         "There is nothing to print"},
        {"a week view without bookings",
         [](TReportsForm& f) {
             f.WeekViewRadioButton->SetChecked(true);
             f.AllResourcesRadioButton->SetChecked(true);
             f.StartDatePicker->SetDate(ChooserMonday() + 14);
             f.AllDayCheckBox->SetChecked(true);
         },
         "There is nothing to print"},
        {"no resource",
         [](TReportsForm& f) {
             f.ResourceRadioButton->SetChecked(true);
             // Index -1 leaves no resource chosen while the single resource option is still
             // checked.
             f.ResourceComboBox->SetItemIndex(-1);
         },
         "No resources were selected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_env::Messages().Clear();
        Shown(TReportKind::DailyList);
        ThreeDays();
        // The change runs after ThreeDays, so it overrides the valid defaults.
        c.change(*form);
        form->PrintButton->Click();
        // The whole list of texts must equal the one message, which rules out a second message.
        EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{QLatin1String(c.message)});
        EXPECT_EQ(testing_env::Messages().Requests().at(0).type, mtInformation);
        EXPECT_TRUE(Printed().isEmpty());
        EXPECT_TRUE(runner->Runs().empty()) << "no print dialog";
        form->Close();
    }
}

TEST_F(ReportsFormTest, TheClientUseReportNarrowsToTheClientsPickedOrTyped) {
    const QString filterName = QStringLiteral("ReportClientDatasetFilterForm");
    const QString noticeName = QStringLiteral("ReportFilterSplashForm");
    // Each run starts with an empty output folder and no messages. It returns the joined text of
    // every page, or an empty string when nothing was printed.
    const auto run = [this](bool filter, const QString& typed) {
        QDir(output.path()).removeRecursively();
        QDir().mkpath(output.path());
        testing_env::Messages().Clear();
        Shown(TReportKind::ClientUse);
        ThreeDays();
        // The option for the client filter, when checked, opens the filter window on printing. The
        // memo holds the typed client names.
        form->OptionCheckBoxes[static_cast<std::size_t>(TReportOption::ClientDatasetFilter)]->SetChecked(filter);
        form->ClientFilterMemo->SetText(typed);
        ScriptPrinting();
        form->PrintButton->Click();
        form->Close();
        const QStringList files = Printed();
        return files.isEmpty() ? QString() : testing_env::PdfPageTexts(files[0]).join(u' ');
    };
    // Without the filter and typed names: every client, no notice.
    QString text = run(false, QString());
    for (const char* client : {"Smith", "Jones", "Brown"}) EXPECT_TRUE(text.contains(QLatin1String(client))) << client;
    // Without typed names the notice window is never shown.
    EXPECT_FALSE(std::count(runner->Runs().begin(), runner->Runs().end(), noticeName));

    // The filter cancelled, or left with no client chosen, prints nothing.
    runner->Answer(filterName, mrCancel);
    EXPECT_TRUE(run(true, QString()).isEmpty());
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
    // Pressing OK with no client moved across prints nothing and shows one message instead.
    runner->OnShown<TReportClientDatasetFilterForm>(filterName,
                                                    [](TReportClientDatasetFilterForm& f) { f.OkButton->Click(); });
    EXPECT_TRUE(run(true, QString()).isEmpty());
    EXPECT_EQ(testing_env::Messages().Texts(),
              std::vector<QString>{
                  QStringLiteral("The report is empty. You did not selected any clients from the available list.")});

    // One client chosen in the filter.
    runner->OnShown<TReportClientDatasetFilterForm>(filterName, [](TReportClientDatasetFilterForm& f) {
        // Moving Jones into the chosen list leaves only Jones's booking in the report.
        f.AvailableList->SetItemIndex(f.AvailableList->Items().IndexOf(QStringLiteral("Jones")));
        f.IncludeBtn->Click();
        f.OkButton->Click();
    });
    text = run(true, QString());
    EXPECT_TRUE(text.contains(QStringLiteral("Jones"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("Smith")));

    // Typed names show the notice first and narrow the report.
    runner->Answer(noticeName, mrOk);
    // The spaces and empty lines around Brown are expected to be ignored, so only Brown's booking
    // is printed. The notice is answered OK and shown once before printing.
    text = run(false, QStringLiteral("  Brown \n\n"));
    EXPECT_TRUE(text.contains(QStringLiteral("Brown"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("Jones")));
    EXPECT_EQ(std::count(runner->Runs().begin(), runner->Runs().end(), noticeName), 1);
}

// The form is built by hand so a day grid is attached before Show. Its hours and slot length
// should reach the chooser.
TEST_F(ReportsFormTest, AKindsFirstChoiceAfterShowingTakesTheMainWindowsDateAndTimes) {
    TDayGrid dayGrid;
    dayGrid.StartTime = EncodeTime(7, 0, 0, 0);
    dayGrid.EndTime = EncodeTime(19, 30, 0, 0);
    dayGrid.SlotMinutes = 15;
    form.emplace(data, *sqlData);
    // Tuesday is the main window's date, so the start picker is expected to show Tuesday instead
    // of Monday.
    form->CurrentDate = ChooserMonday() + 1;
    form->DayGrid = &dayGrid;
    form->DailyListRadioButton->SetChecked(true);
    // A kind's setup is only created once the window shows.
    EXPECT_EQ(form->KindSetup(TReportKind::DailyList), nullptr) << "nothing before the window shows";
    form->Show();
    ASSERT_NE(form->KindSetup(TReportKind::DailyList), nullptr);
    EXPECT_EQ(form->StartDatePicker->Date(), ChooserMonday() + 1);
    EXPECT_TRUE(SameTime(form->StartTimePicker->Time(), EncodeTime(7, 0, 0, 0)));
    EXPECT_TRUE(SameTime(form->EndTimePicker->Time(), EncodeTime(19, 30, 0, 0)));
    form->DayViewRadioButton->SetChecked(true);
    // The day view's minutes per row come from the grid's 15-minute slots.
    EXPECT_EQ(form->MinsPerRowEdit->Text(), QStringLiteral("15"));
    EXPECT_TRUE(form->MinsPerRowEdit->Visible());
    EXPECT_EQ(form->EndTimeKindComboBox->Text(), QStringLiteral("to"));
    // The list's own values come back with it, not the main window's again.
    form->StartTimePicker->SetTime(EncodeTime(6, 0, 0, 0));
    form->DailyListRadioButton->SetChecked(true);
    EXPECT_TRUE(SameTime(form->StartTimePicker->Time(), EncodeTime(7, 0, 0, 0)));
    EXPECT_FALSE(form->MinsPerRowEdit->Visible());
}

TEST_F(ReportsFormTest, OnAScreenOfHalfItsScaleTheChooserFitsAndScrollsToEveryButton) {
    // 1920 x 1080 at a scale factor of 2: 960 x 540 logical, the chooser's design is taller.
    ui::FittingAreaOverride() = QRect(0, 0, 960, 540);
    TReportsForm& chooser = Shown(TReportKind::DayView);
    ui::FittingAreaOverride().reset();
    // The whole window must fit within the 540 logical pixels of height.
    EXPECT_GE(chooser.pos().y(), 0);
    EXPECT_LT(chooser.pos().y() + chooser.height(), 540);
    auto* scroller = chooser.findChild<QScrollArea*>();
    ASSERT_NE(scroller, nullptr);
    for (TButton* button : {chooser.PageSetupButton, chooser.PrintButton, chooser.PreviewButton, chooser.CancelButton,
                            chooser.HelpButton}) {
        // Each button must be reachable: scrolled into view, its rectangle lies inside the
        // chooser.
        scroller->ensureWidgetVisible(button);
        const QRect where(button->mapTo(&chooser, QPoint(0, 0)), button->size());
        EXPECT_TRUE(chooser.rect().contains(where)) << button->Caption().toStdString();
    }
}

// The daily list, which was shown, and the month view, which was picked, each write four subkeys.
// The day view was never chosen and writes nothing.
TEST_F(ReportsFormTest, ClosingWritesTheSetupsOfTheChosenKindsOnly) {
    Shown(TReportKind::DailyList);
    form->MonthViewRadioButton->SetChecked(true);
    form->Close();
    for (const char* code : {"DAIL", "MV"})
        for (const char* sub : {"Date", "Paper", "HeaderFooter", "PrintInfo"})
            EXPECT_TRUE(KeyExists(CurrentKey(QStringLiteral("\\Reports\\%1\\%2").arg(code, sub)))) << code << sub;
    EXPECT_FALSE(KeyExists(CurrentKey(QStringLiteral("\\Reports\\DV"))));
    // The month view's first paper is landscape; read again it stays as written.
    form.reset();
    EXPECT_TRUE(KeyExists(CurrentKey(QStringLiteral("\\Preview"))));
    Shown(TReportKind::MonthView);
    EXPECT_EQ(form->KindSetup(TReportKind::MonthView)->PaperSetup.Orientation, poLandscape);
}

TEST_F(ReportsFormTest, ASavedReportRunFromTheMainWindowPrintsWithItsPaperAndWritesOnlyThePreview) {
    TReportSetup setup;
    DailyListSetup(setup, QStringLiteral("Room B"));
    setup.PaperSetup.PaperName = QStringLiteral("Letter");
    setup.PaperSetup.Orientation = poLandscape;
    SaveReport(QStringLiteral("Room B days"), setup);
    ScriptPrinting();
    // The run prints Room B for Monday to Wednesday on the saved landscape Letter paper. Only
    // Jones appears, and the daily list's key is not written.
    RunSavedReport(data, *sqlData, QStringLiteral("Room B days"), 1, 7);
    const QStringList files = Printed();
    ASSERT_EQ(files.size(), 1);
    const testing_env::PdfInfo info = testing_env::ReadPdfInfo(files[0]);
    ASSERT_EQ(info.pageSizes.size(), 1);
    EXPECT_GT(info.pageSizes[0].width(), info.pageSizes[0].height()) << "the saved landscape paper";
    const QString text = testing_env::PdfPageText(files[0], 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Jones"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("Smith"))) << "Room A is not in the report";
    EXPECT_FALSE(KeyExists(CurrentKey(QStringLiteral("\\Reports\\DAIL"))));
    EXPECT_TRUE(KeyExists(CurrentKey(QStringLiteral("\\Preview"))));

    int previews = 0;
    runner->OnShown<TRBPrintPreviewWindow>(QStringLiteral("RBPrintPreview"),
                                           [&previews](TRBPrintPreviewWindow& w) { previews += w.isVisible(); });
    // The name is given in other letter case, so the lookup is expected to ignore case. The
    // argument 2 shows the preview once and writes no new PDF.
    RunSavedReport(data, *sqlData, QStringLiteral("room b DAYS"), 2, 7);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(Printed().size(), 1);
    // Neither run writes any key under Reports.
    EXPECT_FALSE(KeyExists(CurrentKey(QStringLiteral("\\Reports"))));
}

TEST_F(ReportsFormTest, ASavedMonthViewRunWithoutGridsTakesTheMainWindowsFirstDayOfWeek) {
    TReportSetup setup;
    DailyListSetup(setup, QStringLiteral("Room A"));
    setup.ReportSelection = QStringLiteral("month view");
    SaveReport(QStringLiteral("Month"), setup);
    ScriptPrinting();
    // No grid is attached in this run. The month's columns are expected to start on Monday, with
    // Saturday before Sunday.
    RunSavedReport(data, *sqlData, QStringLiteral("Month"), 1, 1);
    ASSERT_EQ(Printed().size(), 1);
    const QString text = testing_env::PdfPageText(Printed()[0], 1);
    EXPECT_TRUE(text.startsWith(QStringLiteral("December 2026 Mon"))) << qPrintable(text);
    EXPECT_LT(text.indexOf(QStringLiteral("Sat")), text.indexOf(QStringLiteral("Sun")));
    // The first row runs from Monday 30 November to Sunday 6 December. The header's last day,
    // "Sun", is therefore followed by 30, 1 and 2.
    EXPECT_TRUE(text.contains(QStringLiteral("Sun 30 1 2"))) << "Monday 30 November opens the first row";
}

TEST_F(ReportsFormTest, SavedReportsAreFoundByNameWithTheirResourcesAndDates) {
    TReportSetup setup;
    DailyListSetup(setup, QStringLiteral("Room 9"));
    // The dates are read from DatesStart and the "for" count of 2 weeks instead of the fixed start
    // and end dates.
    setup.DateSettings.DatesForReport = 3;
    setup.DateSettings.DatesStart = 4;  // "Next Mon"
    setup.DateSettings.SetEndDateForValue(2);
    setup.DateSettings.EndDateForUnit = QStringLiteral("weeks");
    SaveReport(QStringLiteral("Next week"), setup);
    Shown(TReportKind::DayView);
    // An unknown name gives one error message and loads nothing.
    form->LoadSavedReport(QStringLiteral("Nowhere"), 1);
    EXPECT_EQ(testing_env::Messages().Texts(), std::vector<QString>{QStringLiteral("Report name does not exist")});
    EXPECT_EQ(testing_env::Messages().Requests().at(0).type, mtError);
    testing_env::Messages().Clear();

    // The clock is fixed at Monday 7 December at 10:00. This makes "Next Mon" resolve to the
    // following Monday, 14 December.
    const rtl::ScopedService<rtl::Clock, rtl::FakeClock> clock(rtl::ClockSlot(),
                                                               std::make_shared<rtl::FakeClock>(ChooserAt(0, 10)));
    // The saved Room 9 is not in the database, so a warning is shown. The daily list kind and the
    // dates still load.
    form->LoadSavedReport(QStringLiteral("next WEEK"), 0);
    EXPECT_EQ(testing_env::Messages().Texts(),
              std::vector<QString>{QStringLiteral("Resource value \"Room 9\" does not exist")});
    EXPECT_EQ(testing_env::Messages().Requests().at(0).type, mtWarning);
    EXPECT_TRUE(form->DailyListRadioButton->Checked());
    EXPECT_EQ(form->ResourceComboBox->Text(), QStringLiteral("Room A")) << "the combo keeps its choice";
    EXPECT_EQ(form->StartDatePicker->Date(), ChooserMonday() + 7) << "run on a Monday, next Monday is a week later";
    EXPECT_EQ(form->EndDateKindComboBox->Text(), QStringLiteral("for"));
    EXPECT_EQ(form->EndDateForValueEdit->Text(), QStringLiteral("2"));
    EXPECT_EQ(form->EndDateUnitComboBox->Text(), QStringLiteral("weeks"));
    EXPECT_TRUE(Printed().isEmpty()) << "destination 0 only loads";
    // On Sunday 6 December at 10:00, the next Monday is 7 December.
    clock->SetNow(ChooserAt(-1, 10));
    form->LoadSavedReport(QStringLiteral("Next week"), 0);
    EXPECT_EQ(form->StartDatePicker->Date(), ChooserMonday()) << "run on a Sunday, the next day";
}

TEST_F(ReportsFormTest, SavingNamesTheShownReportAndItsMenuItemLoadsItBack) {
    data_test::ScriptedDataWindows windows;
    // Saving is expected only in administrator mode, which the scripted data windows must give.
    ASSERT_TRUE(data.AdministratorMode);
    Shown(TReportKind::ReminderList);
    form->ResourceRadioButton->SetChecked(true);
    form->ResourceComboBox->SetItemIndex(form->ResourceComboBox->Items().IndexOf(QStringLiteral("Room C")));
    form->StartTimePicker->SetTime(EncodeTime(8, 15, 0, 0));
    form->AllDayCheckBox->SetChecked(false);
    runner->OnShown<TReportSaveForm>(QStringLiteral("ReportSaveForm"), [](TReportSaveForm& dialog) {
        dialog.ReportNameComboBox->SetText(QStringLiteral("Room C reminders"));
        dialog.OkButton->Click();
    });
    // The name typed in the save dialog becomes the only row in Reports. It also becomes the last
    // item of the reports menu.
    form->Button1->Click();
    ASSERT_EQ(
        data_test::RowTexts(sql::Connection(data_test::Plain(path)), QStringLiteral("select ReportName from Reports")),
        QStringList{QStringLiteral("Room C reminders")});
    TMenuItem* item = form->ReportsMenu->Items(form->ReportsMenu->Count() - 1);
    EXPECT_EQ(item->Caption(), QStringLiteral("Room C reminders"));

    // The kind, resources and start time are changed away from the saved values, so the menu item
    // must bring all three back.
    form->DailyListRadioButton->SetChecked(true);
    form->AllResourcesRadioButton->SetChecked(true);
    form->StartTimePicker->SetTime(EncodeTime(6, 0, 0, 0));
    item->Click();
    EXPECT_TRUE(form->ReminderListRadioButton->Checked());
    EXPECT_EQ(form->ResourceComboBox->Text(), QStringLiteral("Room C"));
    EXPECT_TRUE(form->ResourceRadioButton->Checked());
    EXPECT_TRUE(SameTime(form->StartTimePicker->Time(), EncodeTime(8, 15, 0, 0))) << "the time as it was saved";
    // Loading from the menu item prints nothing.
    EXPECT_TRUE(Printed().isEmpty());
}

TEST_F(ReportsFormTest, TheDayViewsDatesKeepTheFilteredWeekdaysAndEveryResourcesDaysFollowThem) {
    TResourceList resources;
    data.AddAllResources(resources);
    TResourceBookings bookings;
    bookings.SetConnection(&data.ADOConnection);
    // Sunday 6 December to the end of Friday 18 December.
    ASSERT_TRUE(bookings.LoadDays(resources, 30, ChooserMonday() - 1, ChooserMonday() + 12, 0, 0));
    TReportSetup setup;
    setup.DowFilter = true;
    // With only Monday to Friday kept, the dates are 7 to 11 and 14 to 18 December, ten in all.
    // Index 5 is Monday 14 December.
    setup.DowFilterMon = setup.DowFilterTue = setup.DowFilterWed = setup.DowFilterThr = setup.DowFilterFri = true;
    const std::vector<TDateTime> dates = DayViewDates(bookings, setup);
    ASSERT_EQ(dates.size(), 10u);
    EXPECT_EQ(dates.front(), ChooserMonday());
    EXPECT_EQ(dates[5], ChooserMonday() + 7);
    // DayViewDates also trims each resource's loaded days to the same ten.
    for (int resource = 0; resource < bookings.ResourceCount; ++resource)
        EXPECT_EQ(bookings.GetResourceDays(resource)->GetCount(), 10) << resource;
    setup.DowFilter = false;
    EXPECT_EQ(DayViewDates(bookings, setup).size(), 13u) << "without the filter every loaded date";
}

// Each date typed over the start picker, then Tab, is the report's start, in the locale's order or with the
// month's name; the end follows a start typed past it.
TEST_F(ReportsFormTest, TheStartDateTypedIsTheReportsStartInEachLocale) {
    // Each typed text is 12 January 2027, in the locale's numeric order or with the month's short
    // name.
    const struct {
        const char* locale;
        const char* typed;
    } cases[] = {{"de_DE", "12.01.2027"},   {"en_GB", "12/01/2027"},  {"en_US", "1/12/2027"},
                 {"de_DE", "12. Jan 2027"}, {"en_GB", "12 Jan 2027"}, {"en_US", "Jan 12 2027"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.typed);
        // The form is reset before the locale's scope ends. It is therefore built and destroyed
        // under the same locale.
        const testing_env::ScopedLocale locale(c.locale);
        Shown(TReportKind::DailyList);
        form->StartDatePicker->SetFocus();
        QCoreApplication::processEvents();
        // Keys typed one by one, then Tab, go through the picker's own text handling and focus
        // change.
        QTest::keyClicks(form->StartDatePicker, QString::fromUtf8(c.typed));
        QTest::keyClick(form->StartDatePicker, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_FALSE(form->StartDatePicker->hasFocus());
        EXPECT_EQ(form->StartDatePicker->text(), DateToStr(EncodeDate(2027, 1, 12)));
        EXPECT_EQ(form->StartDatePicker->Date(), EncodeDate(2027, 1, 12));
        // Shown leaves the end before 12 January 2027, so the end must follow a start typed past
        // it.
        EXPECT_EQ(form->EndDatePicker->Date(), EncodeDate(2027, 1, 12));
        EXPECT_TRUE(testing_env::Messages().Texts().empty());
        form.reset();
    }
}

TEST_F(ReportsFormTest, TheTimesShowTheUsersClock) {
    // The setting is read by a new form each time, so the form is reset before the setting
    // changes.
    data.DisplayAs24Hour = true;
    Shown(TReportKind::DailyList);
    form->StartTimePicker->SetTime(EncodeTime(9, 0, 0, 0));
    EXPECT_EQ(form->StartTimePicker->text(), QStringLiteral("09:00"));
    form.reset();
    data.DisplayAs24Hour = false;
    Shown(TReportKind::DailyList);
    form->StartTimePicker->SetTime(EncodeTime(9, 0, 0, 0));
    EXPECT_EQ(form->StartTimePicker->text(), QStringLiteral("9:00 am"));
}

TEST_F(ReportsFormTest, EveryTextIsWholeWithTheDayViewAndTheClientUseChosenAtEachFont) {
    testing_env::AtEachTestFont([this] {
        for (TReportKind kind : {TReportKind::DayView, TReportKind::ClientUse}) {
            // Day view and client use are shown with the group option and Upstairs chosen. The
            // client use's filter tab is checked as a second page.
            TReportsForm window(data, *sqlData);
            window.CurrentDate = ChooserMonday();
            window.LastGroupName = QStringLiteral("Upstairs");
            window.ResourceGroupRadioButton->SetChecked(true);
            window.KindButton(kind)->SetChecked(true);
            window.Show();
            testing_env::ExpectTextsWhole(window);
            if (kind == TReportKind::ClientUse) {
                window.PageControl->SetActivePage(window.FilterTabSheet);
                testing_env::ExpectTextsWhole(window);
            }
            window.Close();
        }
    });
}

}  // namespace
