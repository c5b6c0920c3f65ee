// A saved report as a user takes it, in the formats of the user's locale: the chooser opened from the main window
// with its lists filled, a day view from 7:00 to 18:00 saved, then run again from the main window's Reports menu and
// from the chooser's own, each time with the saved times and printed pages.
#include "app/main/BookingViewsFixture.h"
#include "app/main/ReportWindows.h"
#include "controls/edit/DateTimePicker.h"
#include "controls/edit/WwDBComboBox.h"
#include "data/module/ReportPrinter.h"
#include "platform/print/QtPrintDriver.h"
#include "platform/print/RvPrinterDevice.h"
#include "platform/printcatalog/FakePrinterCatalog.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Lists.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ModalRunner.h"
#include "reportengine/core/ppPrintr.h"
#include "reportengine/core/ppPrintrPrinter.h"
#include "reportengine/dialogs/ppCDlg.h"
#include "reportengine/dialogs/ppDialogForms.h"
#include "reports/RBPrvDlg.h"
#include "reports/ReportSaveForm.h"
#include "reports/Reports.h"
#include "support/PdfReadBack.h"

#include "support/ScopedFormats.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <optional>

namespace {

using testing_env::kViewsDay;

// Makes every print job in the test end up as a PDF in a temporary folder. A fake printer catalog
// writes into `output`, and the Qt print driver, printer device, printer list, engine dialog forms
// and preview window are installed for the fixture. Modal windows go through a scripted runner, so
// each one needs its answer registered before the click that opens it.
class SavedReportRoadTest : public testing_env::BookingViewsTest {
protected:
    // This runs after every member is constructed, so `output.path()` already names an existing
    // temporary folder when the catalog is pointed at it.
    SavedReportRoadTest() {
        catalog->SetOutputFolder(output.path());
        printers.emplace(PrinterListSlot(), std::make_shared<TppPrinterList>());
        data::ReportPrinterHolder::SetFactory([] { return std::make_shared<TppPrinter>(); });
    }
    // Clears the printer factory set in the constructor, so it does not outlive this fixture.
    ~SavedReportRoadTest() override { data::ReportPrinterHolder::SetFactory({}); }

    // The next print job through the engine's print dialog and its cancel dialog.
    void ScriptPrinting() {
        // Answers the engine's print dialog with OK, so the job goes on without a user.
        runner->Answer(QStringLiteral("ppPrintDialog"), mrOk);
        // The cancel dialog stays up while the job runs. The handler pumps events until its modal
        // result leaves mrNone, and gives up after 60000 ms so a job that never finishes cannot
        // hang the test.
        runner->OnShown<TppCancelDialogWindow>(QStringLiteral("ppCancelDialog"), [](TppCancelDialogWindow& d) {
            QElapsedTimer clock;
            clock.start();
            while (d.ModalResult() == mrNone && clock.elapsed() < 60000) QCoreApplication::processEvents();
        });
    }

    // Returns full paths to the PDFs in the output folder. Because they are sorted with
    // QDir::Time, the newest comes first, and that is why `front()` is the latest printout.
    QStringList Printed() const {
        QStringList files;
        for (const QString& name : QDir(output.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time))
            files << QDir(output.path()).filePath(name);
        return files;
    }

    // The newest printout's first page has the rows of a day view from 7:00 to 18:00: 7:00 first, 5:30 last.
    void ExpectSevenToSix(const std::string& where) {
        ASSERT_FALSE(Printed().isEmpty()) << where;
        const QString text = testing_env::PdfPageText(Printed().front(), 1);
        const auto has = [&text](const char* pattern) { return text.contains(QRegularExpression(pattern)); };
        // The header row and the first two slots show that the day starts at 7:00.
        EXPECT_TRUE(has("Time Client 7:00 am 7:30 ")) << where << ": " << qPrintable(text);
        // The slots 5:00 and 5:30 next to each other mark the last half hour before 18:00.
        EXPECT_TRUE(has(" 5:00 5:30 ")) << where << ": " << qPrintable(text);
        // If "6:00" or "6:30" appears as a whole word, the report ran past 18:00; `\b` keeps it
        // from matching inside a longer number.
        EXPECT_FALSE(has("\\b6:[03]0\\b")) << where << ": " << qPrintable(text);
    }

    QTemporaryDir output;
    rtl::ScopedService<prn::PrinterCatalog, prn::FakePrinterCatalog> catalog{
        prn::PrinterCatalogSlot(), std::make_shared<prn::FakePrinterCatalog>()};
    rtl::ScopedService<prn::PrintDriver> driver{prn::PrintDriverSlot(), std::make_shared<prn::QtPrintDriver>()};
    rtl::ScopedService<prn::RvPrinterDevice> device{prn::RvPrinterSlot(), std::make_shared<prn::RvPrinterDevice>()};
    // Kept optional because it can only be emplaced in the constructor body, with
    // PrinterListSlot().
    std::optional<rtl::ScopedService<TppPrinterList>> printers;
    reportengine::EngineDialogFormsRegistration dialogs;
    RBPrintPreviewRegistration previewWindow;
    ui::ScopedScriptedRunner runner;
};

// Runs the whole path once with C formats and once with German formats, each on its own fixture
// file named after the locale.
TEST_F(SavedReportRoadTest, ASavedDayViewRunsAgainWithItsTimesFromEitherReportsMenu) {
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        SCOPED_TRACE(locale.name().toStdString());
        const testing_env::ScopedLocaleFormats formats(locale);
        TMainWindowServices services;
        InstallReportWindows(services);
        auto form = Open(QStringLiteral("day"), std::move(services),
                         Fixture(QStringLiteral("saved-%1.tvd").arg(locale.name())));
        form->Preferences.ReportsPrint = true;
        form->Item(QStringLiteral("PrintPredefinedItem"))->SetChecked(true);
        // Selecting Room A is what makes the chooser default to it, as checked below.
        Select(*form, form->ResourcesNode, QStringLiteral("Room A"));

        // Reports...: the lists are filled and show the window's resource and a group; Room A's day from 7:00 to
        // 18:00 saved as "Mornings".
        runner->OnShown<TReportsForm>(QStringLiteral("ReportsForm"), [&](TReportsForm& chooser) {
            // The counts come from the fixture's data: 3 entries in the resource list and 2 in the
            // group list.
            EXPECT_EQ(chooser.ResourceComboBox->Items().Count(), 3);
            EXPECT_EQ(chooser.ResourceGroupsComboBox->Items().Count(), 2);
            EXPECT_EQ(chooser.ResourceComboBox->Text(), QStringLiteral("Room A"));
            EXPECT_FALSE(chooser.ResourceGroupsComboBox->Text().isEmpty());
            EXPECT_TRUE(chooser.DayViewRadioButton->Checked());
            EXPECT_TRUE(chooser.ResourceRadioButton->Checked());
            chooser.StartDatePicker->SetDate(kViewsDay);
            chooser.EndDateKindComboBox->SetItemIndex(0);
            chooser.EndDatePicker->SetDate(kViewsDay);
            chooser.AllDayCheckBox->SetChecked(false);
            chooser.ToMidnightCheckBox->SetChecked(false);
            chooser.StartTimePicker->SetTime(EncodeTime(7, 0, 0, 0));
            chooser.EndTimeKindComboBox->SetItemIndex(0);
            chooser.EndTimePicker->SetTime(EncodeTime(18, 0, 0, 0));
            // Registered before Button1 is clicked, because that click opens the save dialog
            // modally. Choosing the start-on/end-on option makes the saved report keep these dates
            // and times.
            runner->OnShown<TReportSaveForm>(QStringLiteral("ReportSaveForm"), [](TReportSaveForm& dialog) {
                dialog.ReportNameComboBox->SetText(QStringLiteral("Mornings"));
                dialog.StartOnEndOnRadioButton->SetChecked(true);
                dialog.OkButton->Click();
            });
            chooser.Button1->Click();
            // Closing the chooser lets the modal call made by the ReportsItem click return.
            chooser.CancelButton->Click();
        });
        form->Item(QStringLiteral("ReportsItem"))->Click();

        // From the main window's Reports menu: printed without the chooser.
        TMenuItem* menu = form->Item(QStringLiteral("ReportsMenu"));
        // The saved report is expected as the last entry of the menu.
        TMenuItem* saved = menu->Items(menu->Count() - 1);
        ASSERT_EQ(saved->Caption(), QStringLiteral("Mornings"));
        // Must come before the click, which opens the print dialog at once.
        ScriptPrinting();
        saved->Click();
        // Exactly one file here shows that saving and cancelling in the chooser printed nothing.
        EXPECT_EQ(Printed().size(), 1u);
        ExpectSevenToSix("main window's menu");

        // From the chooser's own Reports menu: the saved times come back into the chooser, and it prints them.
        runner->OnShown<TReportsForm>(QStringLiteral("ReportsForm"), [&](TReportsForm& chooser) {
            // Moving the start away from 7:00 first means the check below proves the menu item put
            // the saved time back.
            chooser.StartTimePicker->SetTime(EncodeTime(12, 0, 0, 0));
            TMenuItem* item = chooser.ReportsMenu->Items(chooser.ReportsMenu->Count() - 1);
            ASSERT_EQ(item->Caption(), QStringLiteral("Mornings"));
            item->Click();
            EXPECT_TRUE(SameTime(chooser.StartTimePicker->Time(), EncodeTime(7, 0, 0, 0)));
            EXPECT_TRUE(SameTime(chooser.EndTimePicker->Time(), EncodeTime(18, 0, 0, 0)));
            ScriptPrinting();
            chooser.PrintButton->Click();
            chooser.CancelButton->Click();
        });
        form->Item(QStringLiteral("ReportsItem"))->Click();
        EXPECT_EQ(Printed().size(), 2u);
        ExpectSevenToSix("chooser's menu");
        for (const QString& text : testing_env::Messages().Texts()) ADD_FAILURE() << text.toStdString();
        // Cleanup for the next locale: the form is destroyed before the database is disconnected,
        // and the PDFs are removed so the next pass's counts of 1 and 2 start from an empty
        // folder.
        testing_env::Messages().Clear();
        form.reset();
        data.DisconnectDatabase();
        for (const QString& file : Printed()) QFile::remove(file);
    }
}

}  // namespace
