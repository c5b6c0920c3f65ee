// The main window's other commands over a real database file: what each hands the window it opens and what it
// refreshes afterwards, with recording windows in place of the other subsystems' ones.
#include "app/main/MainForm.h"
#include "app/main/MainFormCommands.h"
#include "app/main/MainFormTasks.h"
#include "app/main/ReportWindows.h"
#include "controls/edit/DateTimePicker.h"
#include "controls/edit/MonthCalendar.h"
#include "core/util/DvSysUtils.h"
#include "core/util/VersionHistory.h"
#include "data/module/DataModule.h"
#include "data/module/ReportPrinter.h"
#include "data/module/SQLDataModule.h"
#include "data/support/BookingDatabaseFixture.h"
#include "grids/BookingGrid.h"
#include "platform/registry/Registry.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateUtils.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Lists.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ModalRunner.h"
#include "reportengine/core/ppPrintrPrinter.h"
#include "reports/Reports.h"
#include "support/TestEnvironment.h"
#include "util/HelpViewer.h"

#include <gtest/gtest.h>
#include <QDir>

namespace {

// The calendar date each test starts on; `Open` sets it after the file is open, so handed and
// reported dates are compared against it.
const TDateTime kCommandsDay = EncodeDate(2026, 3, 3);

class MainFormCommandsTest : public ::testing::Test {
protected:
    // The data both the form and `lookup` are built over.
    TData data;
    // Built in the constructor body from `data`, and handed to a form only when its services name
    // no lookup of their own.
    std::unique_ptr<TSQLData> lookup;
    // A second connection to the form's file, through which the fixture writes rows;
    // `EditResources` uses it to change the file behind the form's back.
    TADOConnection fixture;
    // Tests compare the whole list, so an unexpected or missing service call fails them.
    QStringList ran;
    // Zero until a recording service receives a date.
    TDateTime handedDate = 0;
    // Zero makes `SearchDate` decline; any other value is written back as the chosen date.
    TDateTime chosenDate = 0;
    TReportsRequest request;
    // The addresses handed to the desktop, and whether it has a program for them.
    QStringList openedAddresses;
    bool desktopOpens = true;

    MainFormCommandsTest() {
        // Made before any form; the report test reads `VersionHistory->GetCurrentKey()` to find
        // the registry key the chooser writes.
        CreateVersionHistory();
        lookup = std::make_unique<TSQLData>(data);
    }

    // Rooms A (id 2) and B (id 1) in the group "Floor 1"; one saved report.
    QString Fixture() {
        const QString path = QDir(testing_env::TempDir()).filePath(QStringLiteral("commands.tvd"));
        // `Create` leaves `fixture` connected to the new file, so the inserts below go into it.
        booking_db::Create(fixture, path);
        booking_db::AddResource(fixture, 1, QStringLiteral("Room B"));
        // Ids run against alphabetical order (Room A is 2, Room B is 1), so a command keyed by id
        // is told apart from one keyed by tree position or name.
        booking_db::AddResource(fixture, 2, QStringLiteral("Room A"));
        fixture.Execute(QStringLiteral("INSERT INTO Groups (GroupName) VALUES ('Floor 1')"));
        fixture.Execute(QStringLiteral("INSERT INTO ResourceGroups (GroupName, ResourceId) VALUES ('Floor 1', 1)"));
        fixture.Execute(QStringLiteral("INSERT INTO ResourceGroups (GroupName, ResourceId) VALUES ('Floor 1', 2)"));
        // The only saved report; the last item of the reports menu runs it.
        fixture.Execute(QStringLiteral("INSERT INTO Reports (ReportName, ReportSetup) VALUES ('Weekly', 'x')"));
        return path;
    }

    TMainWindowServices Services() {
        TMainWindowServices s;
        s.FindBookings = [this](TMainForm&, TDateTime date) {
            ran << QStringLiteral("FindBookings");
            handedDate = date;
        };
        // `date` arrives by reference holding the window's current date, which is kept in
        // `handedDate`; returning false leaves it unchanged.
        s.SearchDate = [this](TMainForm&, TDateTime& date) {
            handedDate = date;
            if (chosenDate == 0) return false;
            date = chosenDate;
            return true;
        };
        s.Reports = [this](TMainForm& form) {
            ran << QStringLiteral("Reports");
            // Keeps the request the window would hand the report chooser, for the tests to check
            // field by field.
            request = ReportsRequestOf(form);
        };
        s.PrintTasks = [this](TMainForm&, TDataSet& tasks) {
            // A trailing "?" marks a tasks data set that was not active, so an expected plain
            // "PrintTasks" also proves the list was open.
            ran << QStringLiteral("PrintTasks") + (tasks.Active() ? "" : "?");
        };
        s.ResourceInformation = [this](TMainForm&, int id) { ran << QStringLiteral("Resource %1").arg(id); };
        // Records nothing in `ran`; its effect is checked through the resource tree.
        s.EditResources = [this](TMainForm&) {
            // The editor deletes the current resource.
            fixture.Execute(QStringLiteral("DELETE FROM ResourceGroups WHERE ResourceId = 2"));
            // Group links go first, so no group row is left naming the removed resource.
            fixture.Execute(QStringLiteral("DELETE FROM Resources WHERE ResourceId = 2"));
        };
        s.Import = [this](TMainForm&) {
            ran << QStringLiteral("Import");
            return true;
        };
        s.Export = [this](TMainForm&, TDateTime date) { handedDate = date; };
        s.OpenAddress = [this](const QString& address) {
            openedAddresses << address;
            return desktopOpens;
        };
        // Records name and mode as one entry, e.g. "Weekly 2" after a preview was chosen.
        s.RunSavedReport = [this](TMainForm&, const QString& name, int mode) {
            ran << QStringLiteral("%1 %2").arg(name).arg(mode);
        };
        return s;
    }

    std::unique_ptr<TMainForm> Open() { return Open(Services()); }
    std::unique_ptr<TMainForm> Open(TMainWindowServices services) {
        // A caller's own lookup is kept; only an empty one is filled with the fixture's.
        if (!services.Lookup) services.Lookup = lookup.get();
        auto form = std::make_unique<TMainForm>(data, std::move(services));
        // Set before `Show` and `OpenDatabase` so the window opens on the day view with the
        // Resources tree.
        form->Preferences.BookingView = QStringLiteral("day");
        form->Preferences.ResourceView = QStringLiteral("Resources");
        form->Show();
        form->OpenDatabase(Fixture(), QString(), QString());
        // Set after the file opens, so each test starts from `kCommandsDay` whatever opening
        // chose.
        form->Calendar->SetDate(kCommandsDay);
        // Drops messages raised while opening, so tests see only those their commands cause.
        testing_env::Messages().Clear();
        return form;
    }

    // Looks only at direct children of `branch`; with no match the selection stays as it was, and
    // with duplicates the last match wins.
    static void SelectNode(TMainForm& form, TTreeNode* branch, const QString& name) {
        for (int i = 0; i < branch->Count(); ++i)
            if (branch->Item(i)->Text() == name) form.ResourceTreeView->SetSelected(branch->Item(i));
    }

    // Clicks the menu item whose object name is `item`, running the command as a user would.
    static void Run(TMainForm& form, const char* item) { form.Item(QString::fromLatin1(item))->Click(); }
};

TEST_F(MainFormCommandsTest, GoToDateAndFindWorkOnTheCalendarsDate) {
    // The first Go To Date runs with `chosenDate` at zero: the search is offered the calendar's
    // date, declines, and the calendar stays put.
    auto form = Open();
    Run(*form, "GoToDateItem");
    EXPECT_EQ(handedDate, kCommandsDay);
    EXPECT_EQ(DateOf(form->Calendar->Date()), kCommandsDay);
    // Now the search answers forty days later; the calendar moves there and the view reloads, so
    // `LoadCount` rises.
    chosenDate = kCommandsDay + 40;
    const int loads = form->LoadCount;
    Run(*form, "GoToDateItem");
    EXPECT_EQ(DateOf(form->Calendar->Date()), kCommandsDay + 40);
    EXPECT_GT(form->LoadCount, loads);

    // Cleared so the next check proves that Find Bookings itself handed over the calendar's new
    // date.
    handedDate = 0;
    Run(*form, "SearchBookingsItem");
    EXPECT_EQ(ran, QStringList{QStringLiteral("FindBookings")});
    EXPECT_EQ(handedDate, kCommandsDay + 40);
    Run(*form, "ExportItem");
    EXPECT_EQ(handedDate, kCommandsDay + 40);
}

TEST_F(MainFormCommandsTest, TheReportChooserPreselectsTheActiveViewsReportAndTasksPrintTheirList) {
    auto form = Open();
    SelectNode(*form, form->ResourcesNode, QStringLiteral("Room A"));
    // A resource on the multi-day tab maps to the week report with the single-resource choice.
    form->DataPageControl->SetActivePage(form->MultiDayViewTabSheet);
    Run(*form, "ReportsItem");
    EXPECT_EQ(request.ReportChoice, QStringLiteral("WeekViewRadioButton"));
    EXPECT_EQ(request.ResourceChoice, QStringLiteral("ResourceRadioButton"));
    EXPECT_EQ(request.Date, kCommandsDay);
    EXPECT_EQ(request.DayGrid, form->DayGrid);
    EXPECT_EQ(request.WeekGrid, form->WeekGrid);
    EXPECT_EQ(request.MonthGrid, form->MonthGrid);

    // A group on the day tab maps to the group day report; Print opens the same chooser as
    // Reports.
    SelectNode(*form, form->GroupsNode, QStringLiteral("Floor 1"));
    form->DataPageControl->SetActivePage(form->DayViewTabSheet);
    Run(*form, "PrintItem");
    EXPECT_EQ(request.ReportChoice, QStringLiteral("GroupDayViewRadioButton"));
    EXPECT_EQ(request.ResourceChoice, QStringLiteral("ResourceGroupRadioButton"));
    EXPECT_EQ(request.ColumnWidth, form->DayGrid->ColumnSize);

    // On the tasks tab, Print hands the tasks list to `PrintTasks` instead of opening the chooser,
    // giving the third entry of `ran`.
    form->DataPageControl->SetActivePage(form->TasksTabSheet);
    Run(*form, "PrintItem");
    EXPECT_EQ(ran, (QStringList{QStringLiteral("Reports"), QStringLiteral("Reports"), QStringLiteral("PrintTasks")}));

    // The saved report runs printed or previewed as the two items say.
    Run(*form, "PreviewPredefinedItem");
    EXPECT_FALSE(form->Item(QStringLiteral("PrintPredefinedItem"))->Checked());
    EXPECT_FALSE(form->Preferences.ReportsPrint);
    TMenuItem* reports = form->Item(QStringLiteral("ReportsMenu"));
    reports->Items(reports->Count() - 1)->Click();
    EXPECT_EQ(ran.last(), QStringLiteral("Weekly 2"));
}

TEST_F(MainFormCommandsTest, TheInstalledChooserOpensOnTheViewsReportDateAndGridsAndSavedReportsRunHidden) {
    // Real report windows are installed; the scripted runner catches each modal window so the
    // handler below can check and cancel it.
    ui::ScopedScriptedRunner runner;
    // For this test only, printers come from a factory that makes a `TppPrinter`.
    const rtl::ScopedService<data::ReportPrinterFactory> printerFactory(
        data::ReportPrinterFactorySlot(),
        std::make_shared<data::ReportPrinterFactory>([] { return std::make_shared<TppPrinter>(); }));
    TMainWindowServices services;
    InstallReportWindows(services, {data, *lookup});
    auto form = Open(services);
    SelectNode(*form, form->ResourcesNode, QStringLiteral("Room A"));
    form->DataPageControl->SetActivePage(form->DayViewTabSheet);
    int shown = 0;
    runner->OnShown<TReportsForm>(QStringLiteral("ReportsForm"), [&](TReportsForm& chooser) {
        ++shown;
        EXPECT_TRUE(chooser.DayViewRadioButton->Checked());
        EXPECT_TRUE(chooser.ResourceRadioButton->Checked());
        // The resource the tree shows, not the name remembered when the file was last closed.
        EXPECT_EQ(chooser.LastResourceName, QStringLiteral("Room A"));
        EXPECT_EQ(chooser.ResourceComboBox->Text(), QStringLiteral("Room A"));
        EXPECT_EQ(chooser.LastGroupName, QStringLiteral("Floor 1"));
        EXPECT_EQ(chooser.StartDatePicker->Date(), kCommandsDay);
        EXPECT_TRUE(SameTime(chooser.StartTimePicker->Time(), form->DayGrid->StartTime));
        EXPECT_EQ(chooser.MinsPerRowEdit->Text(), QString::number(form->DayGrid->SlotMinutes));
        chooser.CancelButton->Click();
    });
    Run(*form, "ReportsItem");
    EXPECT_EQ(shown, 1);
    // Even after Cancel, the chooser leaves its print settings key under the current version's
    // registry key.
    TRegistry reg(KEY_READ);
    reg.SetRootKey(HKEY_CURRENT_USER);
    EXPECT_TRUE(reg.KeyExists(VersionHistory->GetCurrentKey() + QStringLiteral("\\Reports\\DV\\PrintInfo")));

    // A name the Reports table lacks is refused by the hidden chooser.
    services.RunSavedReport(*form, QStringLiteral("Monthly"), 1);
    EXPECT_EQ(testing_env::Messages().Texts().back(), QStringLiteral("Report name does not exist"));
    EXPECT_EQ(runner->Runs(), std::vector<QString>{QStringLiteral("ReportsForm")}) << "the chooser never shows";
}

TEST_F(MainFormCommandsTest, ResourceInformationNeedsAResourceOnAGridTab) {
    auto form = Open();
    // With nothing selected and the view refreshed, the command has no resource and says so.
    form->ResourceTreeView->SetSelected(nullptr);
    form->RefreshView();
    Run(*form, "ResourceInformationItem");
    EXPECT_EQ(testing_env::Messages().Texts().back(), QStringLiteral("No resource selected"));

    SelectNode(*form, form->ResourcesNode, QStringLiteral("Room A"));
    // A resource is selected, but the tasks tab has no grid column to take it from, so a different
    // message shows.
    form->DataPageControl->SetActivePage(form->TasksTabSheet);
    Run(*form, "ResourceInformationItem");
    EXPECT_EQ(testing_env::Messages().Texts().back(), QStringLiteral("There is no resource selected to view."));
    form->DataPageControl->SetActivePage(form->DayViewTabSheet);
    // Column 1 of the day grid is Room A, whose id 2 is what the service receives.
    form->DayGrid->SetCol(1);
    Run(*form, "ResourceInformationItem");
    EXPECT_EQ(ran, QStringList{QStringLiteral("Resource 2")});
}

TEST_F(MainFormCommandsTest, AfterTheResourceEditorTheTreeDropsADeletedResource) {
    auto form = Open();
    SelectNode(*form, form->ResourcesNode, QStringLiteral("Room A"));
    // Makes the resource the editor deletes the current row of the query.
    ASSERT_TRUE(form->ResourcesQuery.Locate(QStringLiteral("ResourceId"), 2));
    Run(*form, "ResourcesItem");
    // After the editor closes, the tree is rebuilt without Room A and the query moves to the
    // remaining resource, id 1.
    ASSERT_EQ(form->ResourcesNode->Count(), 1);
    EXPECT_EQ(form->ResourcesNode->Item(0)->Text(), QStringLiteral("Room B"));
    EXPECT_EQ(form->ResourcesQuery.FieldByName(QStringLiteral("ResourceId")).AsInteger(), 1);
}

TEST_F(MainFormCommandsTest, ImportReloadsTheViewAndTheSystemInformationNamesTheDatabase) {
    auto form = Open();
    const int loads = form->LoadCount;
    Run(*form, "ImportItem");
    EXPECT_EQ(ran, QStringList{QStringLiteral("Import")});
    // Import reloads the view at least twice, so the count must rise by two or more.
    EXPECT_GE(form->LoadCount, loads + 2);

    const QStringList open = form->SystemInfoLines();
    ASSERT_GE(open.size(), 8);
    EXPECT_EQ(open[0], QStringLiteral("System Information"));
    EXPECT_TRUE(open[2].startsWith(QStringLiteral("Generated by ")));
    EXPECT_EQ(open[4], QStringLiteral("Database: ") + data.DatabaseFileName);
    EXPECT_TRUE(open[5].startsWith(QStringLiteral("Userid Mode: ")));
    EXPECT_TRUE(open.last().startsWith(QStringLiteral("Windows userid: ")));
    // Closed, the same lines report no database and no userid mode.
    form->CloseDatabase();
    const QStringList closed = form->SystemInfoLines();
    EXPECT_EQ(closed[4], QStringLiteral("Database: No database open"));
    EXPECT_EQ(closed[5], QStringLiteral("Userid Mode: n/a"));
}

}  // namespace

namespace {

// A help viewer whose availability and result the test sets; it records each file it is asked to
// show, and `WinHelp` always fails.
class NoHelpViewer : public util::HelpViewer {
public:
    bool available = false;
    // Whether the page opens (it may be missing, or no browser may be set up).
    bool opens = true;
    QStringList shown;
    bool HtmlHelpAvailable() override { return available; }
    bool HtmlHelp(int, const QString& file, const THelpData&) override {
        shown << file;
        return opens;
    }
    bool WinHelp(const QString&, int, const THelpData&) override { return false; }
};

TEST_F(MainFormCommandsTest, HelpTopicsSaysWhenNoHelpViewerIsInstalled) {
    auto viewer = std::make_shared<NoHelpViewer>();
    const rtl::ScopedService<util::HelpViewer> installedViewer(util::HelpViewerSlot(), viewer);
    auto form = Open();
    // Unavailable help gives one message and never reaches the viewer.
    Run(*form, "HelpTopicsItem");
    ASSERT_EQ(testing_env::Messages().Texts().size(), 1u);
    EXPECT_TRUE(
        testing_env::Messages().Texts()[0].startsWith(QStringLiteral("HTML Help is not installed on this computer.")));
    viewer->available = true;
    // Once help is available, the page is shown and no new message appears.
    Run(*form, "HelpTopicsItem");
    EXPECT_EQ(viewer->shown.size(), 1);
    EXPECT_EQ(testing_env::Messages().Texts().size(), 1u);
}

}  // namespace

namespace {

TEST_F(MainFormCommandsTest, TheTutorialSaysWhyItCannotShow) {
    auto viewer = std::make_shared<NoHelpViewer>();
    const rtl::ScopedService<util::HelpViewer> installedViewer(util::HelpViewerSlot(), viewer);
    auto form = Open();
    // Three runs: unavailable, available but failing, and succeeding. Only the first two raise
    // messages, and only the last two reach the viewer.
    Run(*form, "ReadTutorialItem");
    viewer->available = true;
    viewer->opens = false;
    Run(*form, "ReadTutorialItem");
    viewer->opens = true;
    Run(*form, "ReadTutorialItem");
    const std::vector<QString> texts = testing_env::Messages().Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("HTML Help is not installed on this computer.")));
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("The help page could not be shown"))) << texts[1].toStdString();
    ASSERT_EQ(viewer->shown.size(), 2);
    // The second file asked for names the tutorial page inside the help file.
    EXPECT_TRUE(viewer->shown[1].endsWith(QStringLiteral("::/html\\tutorial\\tutorial.html")))
        << viewer->shown[1].toStdString();
}

TEST_F(MainFormCommandsTest, TheMakersAddressesSayWhenNothingOpensThem) {
    auto form = Open();
    desktopOpens = false;
    // The mail notice shows for its time first, with or without a connection; the home page shows none.
    const auto clock = std::make_shared<rtl::FakeClock>();
    const rtl::ScopedService<rtl::Clock> installedClock(rtl::ClockSlot(), clock);
    const quint32 start = GetTickCount();
    Run(*form, "EmailItem");
    EXPECT_EQ(GetTickCount() - start, 1250u);
    Run(*form, "HomePageItem");
    EXPECT_EQ(GetTickCount() - start, 1250u);
    const std::vector<QString> texts = testing_env::Messages().Texts();
    ASSERT_EQ(texts.size(), 2u);
    // The first text depends on the machine's real connection; without one, the test ends after
    // checking it.
    if (!IsInternetConnected(true)) {
        EXPECT_EQ(texts[0], QStringLiteral("Could not connected to the Internet"));
        return;
    }
    EXPECT_EQ(texts[0],
              QStringLiteral("No e-mail program is set up on this computer to write to support@dulvex.example."));
    EXPECT_EQ(texts[1],
              QStringLiteral("No web browser is set up on this computer to open https://www.dulvex.example/."));
    // With the desktop able to open addresses, the home page opens silently and its address is
    // recorded.
    desktopOpens = true;
    testing_env::Messages().Clear();
    Run(*form, "HomePageItem");
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
    EXPECT_EQ(openedAddresses.last(), QStringLiteral("https://www.dulvex.example/"));
}

}  // namespace
