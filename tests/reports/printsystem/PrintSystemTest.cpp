// Printouts on a real print system (the fixture's cupsd and its file-device queues): the queues by their names with
// their own papers, default paper and trays; a report printed through the chooser and the print dialog arriving
// with its pages, name, paper, orientation and tray; a refusing queue, a stopped daemon and a job cut off midway
// each told to the user with the printer and the reason; and printing again once the daemon is back. With the
// daemon stopped by a signal, every print dialog and the printer's properties open and close at once, and a
// question still waiting on it lets the program end cleanly and soon.
#include "PrintSystem.h"
#include "reports/chooser/ChooserFixture.h"

#include "admin/DataQuery.h"
#include "booking/BookingInfoList.h"
#include "controls/edit/DateTimePicker.h"
#include "controls/edit/WwDBComboBox.h"
#include "controls/richedit/WwRichEdit.h"
#include "controls/richedit/WwRichEditForm.h"
#include "core/util/VersionHistory.h"
#include "data/module/DataModule.h"
#include "data/module/ReportPrinter.h"
#include "data/module/SQLDataModule.h"
#include "data/support/DataFixture.h"
#include "platform/print/BaseReport.h"
#include "platform/print/CupsQueues.h"
#include "platform/print/PrintDialog.h"
#include "platform/print/PrinterPropertiesForm.h"
#include "platform/print/QtPrintDriver.h"
#include "platform/print/QtPrinterCatalog.h"
#include "platform/print/RvPrinterDevice.h"
#include "platform/print/RvSystem.h"
#include "platform/printcatalog/FakePrinterCatalog.h"
#include "platform/printcatalog/PrintDriver.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Label.h"
#include "platform/ui/Lists.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ModalRunner.h"
#include "reportengine/core/ppPrintr.h"
#include "reportengine/core/ppPrintrPrinter.h"
#include "reportengine/core/ppPrintrSetup.h"
#include "reportengine/core/ppTypes.h"
#include "reportengine/dialogs/ppCDlg.h"
#include "reportengine/dialogs/ppDialogForms.h"
#include "reportengine/dialogs/ppPDlg.h"
#include "reports/PageSetupForm.h"
#include "reports/PaperSetupFrame.h"
#include "reports/PrintDialogFrame.h"
#include "reports/PrintSetupDialog.h"
#include "reports/PrintTasksDialog.h"
#include "reports/RBBookingDetails.h"
#include "reports/RavePrinterSetupDialog.h"
#include "reports/ReportKinds.h"
#include "reports/ReportSetup.h"
#include "reports/Reports.h"
#include "support/CrashChild.h"
#include "support/KilledPrintJob.h"
#include "support/PdfReadBack.h"
#include "support/ScopedEnvironment.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

using namespace print_system_test;

namespace {

// Monday 7 December 2026.
TDateTime Monday() { return EncodeDate(2026, 12, 7); }
TDateTime MondayAt(int dayOffset, int hour, int minute = 0) {
    return Monday() + dayOffset + EncodeTime(hour, minute, 0, 0);
}

const QSizeF kLetter(612, 792);
const QSizeF kA4(595, 842);

// With TAVORIN_UI_SHOTS=<folder>, a picture of the print dialog with its printer list dropped down over it.
void SaveDialogWithListOpen(TppPrintDialogWindow& d) {
    const QString folder = qEnvironmentVariable("TAVORIN_UI_SHOTS");
    if (folder.isEmpty()) return;
    d.cbxPrinters->showPopup();
    QWidget* list = d.cbxPrinters->view()->window();
    const QRect dialog(d.mapToGlobal(QPoint()), d.size());
    const QRect dropped(list->mapToGlobal(QPoint()), list->size());
    const QRect whole = dialog.united(dropped);
    QImage picture(whole.size(), QImage::Format_RGB32);
    picture.fill(d.palette().color(QPalette::Window));
    QPainter painter(&picture);
    painter.drawPixmap(dialog.topLeft() - whole.topLeft(), d.grab());
    painter.drawPixmap(dropped.topLeft() - whole.topLeft(), list->grab());
    painter.end();
    d.cbxPrinters->hidePopup();
    EXPECT_TRUE(picture.save(QDir(folder).filePath(QStringLiteral("print-dialog-queues.png"))));
}

class PrintSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(Folder().isEmpty()) << "run through ctest: the fixture starts the print system";
        CreateVersionHistory();
        printers.emplace(PrinterListSlot(), std::make_shared<TppPrinterList>());
        ASSERT_TRUE(TData().CreateDatabase(path, false));
        {
            sql::Connection db(data_test::Plain(path));
            db.Execute(QStringLiteral("INSERT INTO Resources (ResourceName, MaxBookDays) VALUES ('Room A', 0)"));
            db.Execute(QStringLiteral("UPDATE RanvelGlobal SET Title = 'Branch Office'"));
            for (const auto& [id, day, client] : {std::tuple{1, 0, "Smith"}, {2, 1, "Jones"}, {3, 2, "Brown"}})
                chooser_test::AddBooking(db, id, 1, QLatin1String(client), MondayAt(day, 9), MondayAt(day, 10, 30));
            AddRows(db);
        }
        ASSERT_TRUE(data.ConnectDatabase(path, {}));
        sqlData.emplace(data);
    }

    // More rows for a test's own fixture, written before the program opens the database.
    virtual void AddRows(sql::Connection& /*db*/) {}

    const rtl::ScopedService<data::ReportPrinterFactory> printerFactory{
        data::ReportPrinterFactorySlot(),
        std::make_shared<data::ReportPrinterFactory>([] { return std::make_shared<TppPrinter>(); })};

    // The chooser as the main window opens it, with the kind checked for Monday to Wednesday, all day.
    TReportsForm& Shown(TReportKind kind) {
        chooser_test::ShowChooser(form, data, *sqlData, kind, Monday());
        form->StartDatePicker->SetDate(Monday());
        form->EndDateKindComboBox->SetItemIndex(1);
        form->EndDateForValueEdit->SetText(QStringLiteral("3"));
        form->EndDateUnitComboBox->SetItemIndex(0);
        form->AllDayCheckBox->SetChecked(true);
        return *form;
    }

    // The next print goes through the print dialog, on the queue when one is named, and under the cancel dialog.
    void ScriptPrinting(const QString& queue = {}) {
        if (queue.isEmpty()) {
            runner->Answer(QStringLiteral("ppPrintDialog"), mrOk);
        } else {
            runner->OnShown<TppPrintDialogWindow>(QStringLiteral("ppPrintDialog"), [queue](TppPrintDialogWindow& d) {
                d.cbxPrinters->SetItemIndex(d.cbxPrinters->Items().IndexOf(queue));
                d.cbxPrintersChange();
                d.btnOKClick();
            });
        }
        runner->OnShown<TppCancelDialogWindow>(QStringLiteral("ppCancelDialog"), [](TppCancelDialogWindow& d) {
            QElapsedTimer clock;
            clock.start();
            while (d.ModalResult() == mrNone && clock.elapsed() < 60000) QCoreApplication::processEvents();
        });
    }

    // Waits, bounded, until a print system that was stopped by a signal answers again.
    static void WaitUntilAnswering() {
        QElapsedTimer answering;
        answering.start();
        while (!prn::ReadQueueStatus(kTrayLetter).Fine() && answering.elapsed() < 20000) QThread::msleep(100);
    }

    // Stops the daemon by a signal until it goes; the queues were listed just before, and the list has grown old
    // by the time it returns. Should a step block all the same, the daemon is let go after a while, so that the step
    // ends and fails its bound rather than holding the suite.
    class PausedPrintSystem {
    public:
        PausedPrintSystem() {
            EXPECT_EQ(prn::CurrentPrinterCatalog().DefaultPrinterName(), kPlainA4);
            paused_ = PauseDaemon();
            EXPECT_TRUE(paused_);
            QThread::msleep(1100);
        }
        ~PausedPrintSystem() {
            watchdog_.request_stop();
            watchdog_.join();
            if (paused_) ResumeDaemon();
            WaitUntilAnswering();
        }
        bool Paused() const { return paused_; }

    private:
        bool paused_ = false;
        std::jthread watchdog_{[](std::stop_token stop) {
            std::mutex lock;
            std::condition_variable_any woken;
            std::unique_lock held(lock);
            woken.wait_for(held, stop, std::chrono::seconds(30), [] { return false; });
            if (!stop.stop_requested()) ResumeDaemon();
        }};
    };

    // Clicks Print as a user does: what goes wrong is shown, not raised.
    void ClickPrint() {
        ui::Dispatch(form->PrintButton, [this] { form->PrintButton->Click(); });
    }

    // The job printed by the click, read back once the print system completed it; none when none came.
    std::optional<SpooledJob> PrintAndWait(const QString& queue = {}) {
        const int last = LastJobId();
        ScriptPrinting(queue);
        ClickPrint();
        if (!testing_env::Messages().Texts().empty()) return std::nullopt;
        return WaitForJobAfter(last);
    }

    QString ShownMessages() const {
        QStringList texts;
        for (const QString& text : testing_env::Messages().Texts()) texts << text;
        return texts.join(QLatin1Char('\n'));
    }

    rtl::ScopedService<prn::PrinterCatalog> catalog{prn::PrinterCatalogSlot(),
                                                    std::make_shared<prn::QtPrinterCatalog>()};
    rtl::ScopedService<prn::PrintDriver> driver{prn::PrintDriverSlot(), std::make_shared<prn::QtPrintDriver>()};
    rtl::ScopedService<prn::RvPrinterDevice> device{prn::RvPrinterSlot(), std::make_shared<prn::RvPrinterDevice>()};
    std::optional<rtl::ScopedService<TppPrinterList>> printers;
    reportengine::EngineDialogFormsRegistration dialogs;
    ui::ScopedScriptedRunner runner;
    QString path = data_test::DbPath(QStringLiteral("printsystem.tvd"));
    TData data;
    std::optional<TSQLData> sqlData;
    std::optional<TReportsForm> form;
};

TEST_F(PrintSystemTest, TheQueuesAreListedByTheirNamesWithTheirOwnPapersDefaultsAndTrays) {
    const QList<prn::PrinterEntry> entries = prn::CurrentPrinterCatalog().Printers();
    QStringList names;
    for (const prn::PrinterEntry& entry : entries) names << entry.name;
    for (const QString& queue : {kTrayLetter, kPlainA4, kRefusing})
        EXPECT_TRUE(names.contains(queue)) << qPrintable(names.join(", "));
    EXPECT_EQ(prn::CurrentPrinterCatalog().DefaultPrinterName(), kPlainA4);

    const std::optional<prn::DriverCapabilities> trays = prn::CurrentPrinterCatalog().Capabilities(kTrayLetter);
    ASSERT_TRUE(trays);
    for (const int code : {1, 5, 9}) EXPECT_TRUE(trays->paperCodes.contains(code)) << code;
    EXPECT_FALSE(trays->paperCodes.contains(11)) << "A5 is the other queue's";
    EXPECT_EQ(trays->binNames, (QStringList{"Upper Tray", "Lower Tray", "Manual Feed"}));
    EXPECT_EQ(trays->binCodes.size(), 3);
    const std::optional<prn::DeviceMode> letter = prn::DefaultDeviceMode(kTrayLetter);
    ASSERT_TRUE(letter);
    EXPECT_EQ(letter->dmPaperSize, 1);
    EXPECT_EQ(letter->dmDefaultSource, trays->binCodes.value(0)) << "the queue's default tray";

    const std::optional<prn::DriverCapabilities> plain = prn::CurrentPrinterCatalog().Capabilities(kPlainA4);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->paperCodes.contains(11));
    EXPECT_TRUE(plain->binNames.isEmpty());
    EXPECT_EQ(prn::DefaultDeviceMode(kPlainA4)->dmPaperSize, 9);

    // The engine's list: its own two entries, then the queues; each queue's trays after "Default".
    TppPrinterList& list = GlobalPrinterList();
    EXPECT_EQ(list.Names().mid(0, 2), (QStringList{"Default", "Screen"}));
    EXPECT_EQ(list.GetPrinterInfo(kTrayLetter)->GetCapabilities().BinNames,
              (QStringList{"Default", "Upper Tray", "Lower Tray", "Manual Feed"}));
    EXPECT_EQ(list.GetPrinterInfo(kPlainA4)->GetCapabilities().BinNames, QStringList{"Default"});
}

TEST_F(PrintSystemTest, ThePrintDialogListsTheQueuesByTheirNamesWithWhereTheyStand) {
    Shown(TReportKind::DailyList);
    QStringList listed;
    QString where;
    runner->OnShown<TppPrintDialogWindow>(QStringLiteral("ppPrintDialog"), [&](TppPrintDialogWindow& d) {
        for (int i = 0; i < d.cbxPrinters->Items().Count(); ++i) listed << d.cbxPrinters->Items().Strings(i);
        d.cbxPrinters->SetItemIndex(d.cbxPrinters->Items().IndexOf(kTrayLetter));
        d.cbxPrintersChange();
        where = d.lblPrinterWhereDesc->Caption();
        testing_env::ExpectTextsWhole(d);
        SaveDialogWithListOpen(d);
        d.SetModalResult(mrCancel);
    });
    ClickPrint();
    for (const QString& queue : {kTrayLetter, kPlainA4, kRefusing})
        EXPECT_TRUE(listed.contains(queue)) << qPrintable(listed.join(", "));
    EXPECT_FALSE(listed.contains(QStringLiteral("Screen")));
    EXPECT_EQ(where, QStringLiteral("Second floor"));
    EXPECT_TRUE(testing_env::Messages().Texts().empty()) << qPrintable(ShownMessages());
}

TEST_F(PrintSystemTest, AReportArrivesWithItsPagesAndNameOnTheQueueChosenInThePrintDialog) {
    Shown(TReportKind::DayView);
    const std::optional<SpooledJob> job = PrintAndWait(kTrayLetter);
    ASSERT_TRUE(job) << qPrintable(ShownMessages());
    EXPECT_EQ(job->queue, kTrayLetter);
    EXPECT_EQ(job->title, QStringLiteral("Tavorin Day View - Branch Office"));
    const testing_env::PdfInfo info = testing_env::ReadPdfInfo(job->pdf);
    ASSERT_EQ(info.pages, 3) << "a page for each day";
    const QStringList texts = testing_env::PdfPageTexts(job->pdf);
    for (const auto& [page, client] : {std::pair{0, "Smith"}, {1, "Jones"}, {2, "Brown"}})
        EXPECT_TRUE(texts.value(page).contains(QLatin1String(client))) << qPrintable(texts.value(page));
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
}

TEST_F(PrintSystemTest, AFreshReportTakesTheChosenQueuesOwnPaper) {
    // An earlier print chose the Letter queue; the kind has no paper of its own yet.
    data.GetReportPrinter()->SetPrinterName(kTrayLetter);
    Shown(TReportKind::DailyList);
    const std::optional<SpooledJob> job = PrintAndWait();
    ASSERT_TRUE(job) << qPrintable(ShownMessages());
    EXPECT_EQ(job->queue, kTrayLetter);
    EXPECT_EQ(testing_env::ReadPdfInfo(job->pdf).pageSizes.value(0), kLetter);
}

TEST_F(PrintSystemTest, PageSetupOffersTheChosenQueuesPapersAndTraysAndTheTrayGoesWithTheJob) {
    data.GetReportPrinter()->SetPrinterName(kTrayLetter);
    Shown(TReportKind::DailyList);
    QStringList papers;
    QStringList bins;
    QString shownPaper;
    runner->OnShown<TPageSetupForm>(QStringLiteral("PageSetupForm"), [&](TPageSetupForm& page) {
        TPaperSetupFrame& frame = *page.PaperSetupFrame;
        for (int i = 0; i < frame.PaperNameCombo->Items().Count(); ++i)
            papers << frame.PaperNameCombo->Items().Strings(i);
        for (int i = 0; i < frame.BinNameCombo->Items().Count(); ++i) bins << frame.BinNameCombo->Items().Strings(i);
        shownPaper = frame.PaperNameCombo->Text();
        frame.BinNameCombo->SetItemIndex(frame.BinNameCombo->Items().IndexOf(QStringLiteral("Lower Tray")));
        page.OkButton->Click();
    });
    form->PageSetupButton->Click();
    EXPECT_EQ(bins, (QStringList{"Default", "Upper Tray", "Lower Tray", "Manual Feed"}));
    EXPECT_EQ(papers.size(), 4) << "Letter, Legal, A4 and Custom: " << qPrintable(papers.join(", "));
    EXPECT_TRUE(shownPaper.contains(QLatin1String("Letter"))) << qPrintable(shownPaper);

    const std::optional<SpooledJob> job = PrintAndWait();
    ASSERT_TRUE(job) << qPrintable(ShownMessages());
    EXPECT_TRUE(job->options.split(QLatin1Char(' ')).contains(QStringLiteral("InputSlot=Lower")))
        << qPrintable(job->options);
    EXPECT_EQ(testing_env::ReadPdfInfo(job->pdf).pageSizes.value(0), kLetter);
}

TEST_F(PrintSystemTest, LandscapeSetForOneQueuePrintsLandscapeOnAnother) {
    data.GetReportPrinter()->SetPrinterName(kTrayLetter);
    Shown(TReportKind::DailyList);
    runner->OnShown<TPageSetupForm>(QStringLiteral("PageSetupForm"), [](TPageSetupForm& page) {
        page.PaperSetupFrame->LandscapeRadioButton->SetChecked(true);
        page.OkButton->Click();
    });
    form->PageSetupButton->Click();
    const std::optional<SpooledJob> job = PrintAndWait(kPlainA4);
    ASSERT_TRUE(job) << qPrintable(ShownMessages());
    EXPECT_EQ(job->queue, kPlainA4);
    const testing_env::PdfInfo info = testing_env::ReadPdfInfo(job->pdf);
    ASSERT_FALSE(info.pageSizes.isEmpty());
    EXPECT_EQ(info.pageSizes[0], kLetter.transposed()) << "the report's paper, turned";
    // The page is drawn for that paper: the title line stays on the page.
    const QList<testing_env::PdfWord> words = testing_env::PdfPageWords(job->pdf, 1);
    ASSERT_FALSE(words.isEmpty());
    for (const testing_env::PdfWord& word : words)
        EXPECT_LE(word.box.right(), info.pageSizes[0].width()) << qPrintable(word.text);
}

TEST_F(PrintSystemTest, AQueueThatRefusesJobsIsNamedWithItsReasonAndNothingIsPrinted) {
    data.GetReportPrinter()->SetPrinterName(kRefusing);
    Shown(TReportKind::DailyList);
    const int last = LastJobId();
    ScriptPrinting();
    ClickPrint();
    const QString shown = ShownMessages();
    EXPECT_TRUE(shown.contains(kRefusing)) << qPrintable(shown);
    EXPECT_TRUE(shown.contains(kRefusingReason)) << qPrintable(shown);
    EXPECT_EQ(shown, QStringLiteral("Windows cannot print due to a problem with the current printer setup.\n\n"
                                    "The printer \"Refusing\" does not accept jobs (Closed for the tests)."));
    EXPECT_EQ(LastJobId(), last);
}

TEST_F(PrintSystemTest, TheSecondEnginesPrintoutNamesItsJob) {
    TRvSystem system;
    system.DefaultDest = rdPrinter;
    system.SystemSetups = {};
    system.OnPrint = [](TBaseReport& report) { report.PrintXY(1, 1, QStringLiteral("Query result")); };
    ASSERT_TRUE(prn::CurrentRvPrinter().SelectPrinter(kPlainA4));
    const int last = LastJobId();
    system.Execute();
    const std::optional<SpooledJob> job = WaitForJobAfter(last);
    ASSERT_TRUE(job);
    EXPECT_EQ(job->title, QStringLiteral("ReportPrinter Report"));
    EXPECT_TRUE(testing_env::PdfPageText(job->pdf, 1).contains(QLatin1String("Query result")));
}

// An instance of a queue that the user's printer options file sets is listed and prints on its queue with its
// options.
TEST_F(PrintSystemTest, AnInstanceFromTheUsersPrinterOptionsPrintsWithItsOptions) {
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral(".cups")));
    QFile options(QDir(home.path()).filePath(QStringLiteral(".cups/lpoptions")));
    ASSERT_TRUE(options.open(QIODevice::WriteOnly));
    options.write("Dest Plain-A4/land orientation-requested=4 job-sheets=none,none\n");
    options.close();
    testing_env::ScopedEnvironment env;
    env.Set("HOME", QFile::encodeName(home.path()));
    // The program as it starts for that user.
    const rtl::ScopedService<prn::PrinterCatalog> userCatalog{prn::PrinterCatalogSlot(),
                                                              std::make_shared<prn::QtPrinterCatalog>()};
    const rtl::ScopedService<TppPrinterList> userPrinters{PrinterListSlot(), std::make_shared<TppPrinterList>()};
    const QString instance = kPlainA4 + QStringLiteral("/land");
    EXPECT_TRUE(GlobalPrinterList().Names().contains(instance)) << qPrintable(GlobalPrinterList().Names().join(", "));

    TppPrinter printer;
    printer.SetPrinterName(instance);
    ASSERT_EQ(printer.GetPrinterName(), instance);
    printer.DocumentName = QStringLiteral("Turned");
    const int last = LastJobId();
    printer.StartDocument();
    printer.StartPage();
    printer.EndPage();
    printer.EndDocument();
    const std::optional<SpooledJob> job = WaitForJobAfter(last);
    ASSERT_TRUE(job);
    EXPECT_EQ(job->queue, kPlainA4);
    EXPECT_TRUE(job->options.split(QLatin1Char(' ')).contains(QStringLiteral("orientation-requested=4")))
        << qPrintable(job->options);
}

// A job the print system takes and then gives up is no printout: the failure names the printer and the device's
// own words.
TEST_F(PrintSystemTest, AJobThePrintSystemGivesUpAfterTakingItIsNotTakenForPrinted) {
    TppPrinter printer;
    printer.SetPrinterName(kFailing);
    printer.DocumentName = QStringLiteral("Given up");
    const int last = LastJobId();
    printer.StartDocument();
    printer.StartPage();
    printer.EndPage();
    QString failure;
    try {
        printer.EndDocument();
    } catch (const EPrintError& error) {
        failure = error.Message();
    }
    EXPECT_GT(LastJobId(), last) << "the print system took the job";
    EXPECT_EQ(failure,
              QStringLiteral("The print system stopped the job on \"%1\" (%2).").arg(kFailing, kFailingReason));
}

// A paused queue takes the job and holds it: the user is told so with the print system's words, and the printout is
// not called failed.
TEST_F(PrintSystemTest, APausedQueueThatHoldsTheJobIsToldInWords) {
    data.GetReportPrinter()->SetPrinterName(kPaused);
    Shown(TReportKind::DailyList);
    const int last = LastJobId();
    ScriptPrinting();
    ClickPrint();
    EXPECT_EQ(ShownMessages(),
              QStringLiteral("The printer \"Paused\" holds the job until it is resumed (Paused for the tests)."));
    EXPECT_GT(LastJobId(), last);
}

// Enough rows that every layout runs to several pages: four rooms in one group, each booked every day for months,
// and a group of them with many desks, each booked once, for the layout of a line per resource.
class PrintSystemPagesTest : public PrintSystemTest {
protected:
    void AddRows(sql::Connection& db) override {
        db.Execute(QStringLiteral("BEGIN"));
        db.Execute(QStringLiteral("INSERT INTO Groups (GroupName) VALUES ('Upstairs'), ('Everyone')"));
        db.Execute(
            QStringLiteral("INSERT INTO Resources (ResourceName, MaxBookDays) VALUES ('Room B', 0), "
                           "('Room C', 0), ('Room D', 0)"));
        db.Execute(
            QStringLiteral("INSERT INTO ResourceGroups (GroupName, ResourceId) SELECT 'Upstairs', ResourceId "
                           "FROM Resources"));
        int id = 100;
        for (int day = 3; day < 130; ++day)
            for (int room = 1; room <= 4; ++room, ++id)
                chooser_test::AddBooking(db, id, room, QStringLiteral("Client %1").arg(id), MondayAt(day, 8 + room),
                                         MondayAt(day, 9 + room), "Call ahead");
        for (int desk = 5; desk < 165; ++desk, ++id) {
            db.Execute(QStringLiteral("INSERT INTO Resources (ResourceName, MaxBookDays) VALUES ('Desk %1', 0)")
                           .arg(desk, 3, 10, QLatin1Char('0')));
            chooser_test::AddBooking(db, id, desk, QStringLiteral("Client %1").arg(id), MondayAt(10, 9),
                                     MondayAt(10, 10));
        }
        db.Execute(
            QStringLiteral("INSERT INTO ResourceGroups (GroupName, ResourceId) SELECT 'Everyone', ResourceId "
                           "FROM Resources"));
        db.Execute(QStringLiteral("COMMIT"));
    }

    // The kind shown for a span long enough for several pages: days, weeks or months by the kind's unit.
    void ShownForPages(TReportKind kind) {
        Shown(kind);
        form->ResourceGroupRadioButton->SetChecked(true);
        const QString group =
            kind == TReportKind::Utilization ? QStringLiteral("Everyone") : QStringLiteral("Upstairs");
        form->ResourceGroupsComboBox->SetItemIndex(form->ResourceGroupsComboBox->Items().IndexOf(group));
        if (kind == TReportKind::GroupDayView) form->GroupDayViewRadioButton->SetChecked(true);
        // The kind's own settings came with it: the span is set after.
        form->StartDatePicker->SetDate(Monday());
        form->EndDateKindComboBox->SetItemIndex(1);
        form->EndDateUnitComboBox->SetItemIndex(0);
        form->AllDayCheckBox->SetChecked(true);
        form->EndDateForValueEdit->SetText(
            QString::number(kind == TReportKind::DayView || kind == TReportKind::GroupDayView ? 5
                            : kind == TReportKind::MonthView                                  ? 4
                            : kind == TReportKind::WeekView                                   ? 2
                                                                                              : 60));
    }

    // The texts of the pages printed when the pages typed are chosen in the kind's print dialog; none, with the
    // messages shown, when no job came.
    QStringList PrintedPages(TReportKind kind, const QString& pages) {
        const auto choose = [pages](auto& d) {
            if (pages.isEmpty()) {
                d.btnOKClick();
                return;
            }
            d.rdbPages->SetChecked(true);
            d.edtPageRange->SetText(pages);
            d.btnOKClick();
        };
        if (kind == TReportKind::MonthView)
            runner->OnShown<TRavePrinterSetupDialog>(QStringLiteral("RavePrinterSetupDialog"), choose);
        else runner->OnShown<TppPrintDialogWindow>(QStringLiteral("ppPrintDialog"), choose);
        runner->OnShown<TppCancelDialogWindow>(QStringLiteral("ppCancelDialog"), [](TppCancelDialogWindow& d) {
            QElapsedTimer clock;
            clock.start();
            while (d.ModalResult() == mrNone && clock.elapsed() < 60000) QCoreApplication::processEvents();
        });
        const int last = LastJobId();
        ClickPrint();
        if (!testing_env::Messages().Texts().empty()) return {};
        const std::optional<SpooledJob> job = WaitForJobAfter(last);
        return job ? testing_env::PdfPageTexts(job->pdf) : QStringList();
    }
};

// Each layout prints the pages typed and no others, also a choice that does not start at the first page; the pages
// are those of a printout from the first page on.
TEST_F(PrintSystemPagesTest, EveryLayoutPrintsExactlyThePagesChosen) {
    for (const TReportKind kind : {TReportKind::DayView, TReportKind::GroupDayView, TReportKind::WeekView,
                                   TReportKind::MonthView, TReportKind::DailyList, TReportKind::ReminderList,
                                   TReportKind::DurationList, TReportKind::Utilization, TReportKind::ClientUse}) {
        SCOPED_TRACE(ReportKindInfo(kind).title);
        ShownForPages(kind);
        const QStringList first = PrintedPages(kind, QStringLiteral("1-4"));
        ASSERT_EQ(first.size(), 4) << qPrintable(ShownMessages() + first.join("\n---\n"));
        const struct {
            const char* typed;
            QList<int> pages;
        } choices[] = {{"2-3", {2, 3}}, {"3", {3}}, {"2,4", {2, 4}}};
        for (const auto& choice : choices) {
            SCOPED_TRACE(choice.typed);
            QStringList expected;
            for (const int page : choice.pages) expected << first[page - 1];
            EXPECT_EQ(PrintedPages(kind, QLatin1String(choice.typed)), expected) << qPrintable(ShownMessages());
            testing_env::Messages().Clear();
        }
        form->Close();
    }
}

// A choice of pages none of which the report has prints nothing and says so.
TEST_F(PrintSystemPagesTest, PagesChosenPastTheEndAreToldAndNothingIsPrinted) {
    for (const TReportKind kind : {TReportKind::DayView, TReportKind::MonthView}) {
        SCOPED_TRACE(ReportKindInfo(kind).title);
        ShownForPages(kind);
        const int last = LastJobId();
        EXPECT_TRUE(PrintedPages(kind, QStringLiteral("900")).isEmpty());
        EXPECT_EQ(ShownMessages(), prn::NoPageChosenText());
        EXPECT_EQ(LastJobId(), last);
        testing_env::Messages().Clear();
        form->Close();
    }
}

// The daemon stops and starts in these tests: they run against a print system of their own.
TEST_F(PrintSystemTest, RestartedPrintSystemIsNamedWhileDownAndPrintsAgainWithoutRestartingTheProgram) {
    Shown(TReportKind::DailyList);
    ASSERT_TRUE(PrintAndWait(kTrayLetter)) << qPrintable(ShownMessages());

    ASSERT_TRUE(StopDaemon());
    ScriptPrinting(kTrayLetter);
    ClickPrint();
    const QString shown = ShownMessages();
    EXPECT_TRUE(shown.contains(QLatin1String("print system"))) << qPrintable(shown);
    EXPECT_TRUE(shown.contains(kTrayLetter)) << qPrintable(shown);
    EXPECT_FALSE(shown.contains(QLatin1String("Screen"))) << qPrintable(shown);
    testing_env::Messages().Clear();

    ASSERT_TRUE(StartDaemon());
    const std::optional<SpooledJob> job = PrintAndWait(kTrayLetter);
    ASSERT_TRUE(job) << qPrintable(ShownMessages());
    EXPECT_EQ(job->queue, kTrayLetter);
}

// A print system stopped by a signal takes connections and answers nothing: the print dialog still opens at once
// with its Cancel, printing on a queue is refused within moments with the reason in words, and printing works again
// once the system answers, without restarting the program.
TEST_F(PrintSystemTest, RestartedAnsweringAPrintSystemThatStopsAnsweringHoldsNoPrintStep) {
    constexpr qint64 kBoundMs = 2000;
    Shown(TReportKind::DailyList);
    ASSERT_TRUE(PauseDaemon());
    QElapsedTimer clock;
    qint64 dialogAfter = -1;
    bool cancelOffered = false;
    runner->OnShown<TppPrintDialogWindow>(QStringLiteral("ppPrintDialog"), [&](TppPrintDialogWindow& d) {
        dialogAfter = clock.elapsed();
        cancelOffered = d.btnCancel->Visible() && d.btnCancel->Enabled();
        d.cbxPrinters->SetItemIndex(d.cbxPrinters->Items().IndexOf(kTrayLetter));
        d.cbxPrintersChange();
        clock.restart();
        d.btnOKClick();
    });
    clock.start();
    ClickPrint();
    const qint64 refusedAfter = clock.elapsed();
    ASSERT_TRUE(ResumeDaemon());
    EXPECT_GE(dialogAfter, 0);
    EXPECT_LT(dialogAfter, kBoundMs);
    EXPECT_TRUE(cancelOffered);
    EXPECT_LT(refusedAfter, kBoundMs);
    const std::vector<rtl::MessageRequest>& requests = testing_env::Messages().Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_TRUE(requests[0].text.startsWith(QLatin1String("The print system is not answering (no answer within ")))
        << qPrintable(requests[0].text);
    EXPECT_TRUE(requests[0].buttons.Contains(mbCancel));
    const QString shown = ShownMessages();
    EXPECT_TRUE(shown.contains(QLatin1String("The print system is not answering, so nothing can be printed on \"") +
                               kTrayLetter))
        << qPrintable(shown);
    EXPECT_FALSE(shown.contains(QLatin1String("Success"))) << qPrintable(shown);
    testing_env::Messages().Clear();

    WaitUntilAnswering();
    const std::optional<SpooledJob> job = PrintAndWait(kTrayLetter);
    ASSERT_TRUE(job) << qPrintable(ShownMessages());
    EXPECT_EQ(job->queue, kTrayLetter);
}

// Writing a PDF file asks the print system nothing: with the system stopped by a signal, a report printed on
// "Print to PDF" is written within moments with its pages, paper and title.
TEST_F(PrintSystemTest, RestartedAnsweringAPrintSystemThatStopsAnsweringHoldsNoPrintingToAPdfFile) {
    constexpr qint64 kBoundMs = 2000;
    QTemporaryDir out;
    const QString chosen = QDir(out.path()).filePath(QStringLiteral("days.pdf"));
    Shown(TReportKind::DayView);
    ASSERT_TRUE(PauseDaemon());
    ScriptPrinting(prn::FilePrinterName());
    runner->OnShown<QFileDialog>(QStringLiteral("TSaveDialog"), [&](QFileDialog& dialog) {
        dialog.selectFile(chosen);
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    QElapsedTimer clock;
    clock.start();
    ClickPrint();
    const qint64 printedAfter = clock.elapsed();
    ASSERT_TRUE(ResumeDaemon());
    EXPECT_LT(printedAfter, kBoundMs);
    const testing_env::PdfInfo info = testing_env::ReadPdfInfo(chosen);
    ASSERT_EQ(info.pages, 3) << "a page for each day\n" << qPrintable(ShownMessages());
    EXPECT_EQ(info.title, QStringLiteral("Tavorin Day View - Branch Office"));
    for (const QSizeF& size : info.pageSizes) EXPECT_EQ(size, kA4);
    const QStringList texts = testing_env::PdfPageTexts(chosen);
    for (const auto& [page, client] : {std::pair{0, "Smith"}, {1, "Jones"}, {2, "Brown"}})
        EXPECT_TRUE(texts.value(page).contains(QLatin1String(client))) << qPrintable(texts.value(page));
    const std::vector<rtl::MessageRequest>& requests = testing_env::Messages().Requests();
    ASSERT_EQ(requests.size(), 1u) << qPrintable(ShownMessages());
    EXPECT_TRUE(requests[0].text.startsWith(QLatin1String("The print system is not answering")))
        << qPrintable(requests[0].text);
    testing_env::Messages().Clear();
    WaitUntilAnswering();
}

// With the print system down, each print dialog opens with the printers known and says so first, with a Cancel.
TEST_F(PrintSystemTest, EveryPrintDialogNamesAPrintSystemThatIsDownUntilItIsRestarted) {
    ASSERT_TRUE(StopDaemon());
    for (const TReportKind kind : {TReportKind::DailyList, TReportKind::MonthView}) {
        SCOPED_TRACE(ReportKindInfo(kind).title);
        Shown(kind);
        std::size_t toldOnShowing = 0;
        const auto cancel = [&toldOnShowing](auto& d) {
            toldOnShowing = testing_env::Messages().Requests().size();
            d.SetModalResult(mrCancel);
        };
        if (kind == TReportKind::MonthView)
            runner->OnShown<TRavePrinterSetupDialog>(QStringLiteral("RavePrinterSetupDialog"), cancel);
        else runner->OnShown<TppPrintDialogWindow>(QStringLiteral("ppPrintDialog"), cancel);
        ClickPrint();
        const std::vector<rtl::MessageRequest>& requests = testing_env::Messages().Requests();
        ASSERT_EQ(requests.size(), 1u) << qPrintable(ShownMessages());
        EXPECT_EQ(toldOnShowing, 1u) << "told as the dialog shows";
        EXPECT_TRUE(requests[0].text.startsWith(QLatin1String("The print system cannot be reached (no answer at ")))
            << qPrintable(requests[0].text);
        EXPECT_TRUE(requests[0].text.endsWith(QLatin1String("The printers listed are those it named before.")));
        EXPECT_TRUE(requests[0].buttons.Contains(mbCancel));
        testing_env::Messages().Clear();
        form->Close();
    }
    ASSERT_TRUE(StartDaemon());
}

// Each print dialog of the program, with the print system stopped by a signal after it listed its queues: the
// dialog shows at once, names the outage first with a Cancel, keeps offering the system's default queue rather than
// the file printer, and OK comes back at once, telling why nothing was printed.
TEST_F(PrintSystemTest, RestartedAnsweringEveryPrintDialogNamesAPrintSystemThatStopsAnsweringAndHoldsNothing) {
    constexpr qint64 kBoundMs = 2000;
    const auto engineDialog = [](QWidget& w) { static_cast<TppPrintDialogWindow&>(w).btnOKClick(); };
    const auto enginePrinter = [](QWidget& w) { return static_cast<TppPrintDialogWindow&>(w).cbxPrinters->Text(); };
    const auto raveDialog = [](QWidget& w) { static_cast<TRavePrinterSetupDialog&>(w).btnOKClick(); };
    const auto ravePrinter = [](QWidget& w) { return static_cast<TRavePrinterSetupDialog&>(w).cbxPrinters->Text(); };
    // The dialogs over the print options frame.
    const auto framePrinter = [](auto& d) { return d.PrintDialogFrame->PrinterNameComboBox->Text(); };
    TppPrinter tasksPrinter;
    TPaperSetup tasksPaper;
    QWidget editHost;
    TwwCustomRichEdit edit(&editHost);
    edit.Lines().SetText(QStringLiteral("Notes to print"));
    TBookingInfoList bookings(data.ADOConnection, nullptr, nullptr);
    TADOQuery booking;
    booking.SetConnection(&data.ADOConnection);
    booking.SQL.SetText(QStringLiteral("SELECT * FROM Bookings WHERE BookingId = 1"));
    booking.Open();
    bookings.LoadFromDataSet(booking);

    const struct {
        const char* name;
        QString window;
        std::function<void(QWidget&)> ok;
        std::function<QString(QWidget&)> printer;
        // The printer offered: the system's default queue, or the engine's entry that stands for it.
        QString offered;
        std::function<void()> open;
        bool prints;
    } dialogs[] = {
        {"report engine", QStringLiteral("ppPrintDialog"), engineDialog, enginePrinter, QStringLiteral("Default"),
         [&] {
             Shown(TReportKind::DailyList);
             ClickPrint();
         },
         true},
        {"day view", QStringLiteral("ppPrintDialog"), engineDialog, enginePrinter, QStringLiteral("Default"),
         [&] {
             Shown(TReportKind::DayView);
             ClickPrint();
         },
         true},
        {"month view", QStringLiteral("RavePrinterSetupDialog"), raveDialog, ravePrinter, kPlainA4,
         [&] {
             Shown(TReportKind::MonthView);
             ClickPrint();
         },
         true},
        {"SQL query", QStringLiteral("RavePrinterSetupDialog"), raveDialog, ravePrinter, kPlainA4,
         [&] {
             runner->OnShown<TDataQueryForm>(QStringLiteral("DataQueryForm"), [](TDataQueryForm& query) {
                 query.SQLMemo->SetText(QStringLiteral("select * from Bookings"));
                 query.ExecuteQueryButton->Click();
                 ui::Dispatch(query.PrintButton, [&query] { query.PrintButton->Click(); });
                 query.CloseButton->Click();
             });
             TDataQueryForm(data).ShowModal();
         },
         true},
        {"rich text editor", QStringLiteral("PrintDialogForm"),
         [](QWidget& w) { static_cast<prn::TPrintDialogForm&>(w).OkButton->Click(); },
         [](QWidget& w) { return static_cast<prn::TPrintDialogForm&>(w).PrinterComboBox->Text(); }, kPlainA4,
         [&] {
             runner->OnShown<TwwRichEditForm>(QStringLiteral("wwRichEditForm"), [](TwwRichEditForm& window) {
                 window.Item(QStringLiteral("Print1"))->Click();
                 window.SetModalResult(mrCancel);
             });
             edit.Execute();
         },
         true},
        {"booking details", QStringLiteral("ppPrintDialog"), engineDialog, enginePrinter, QStringLiteral("Default"),
         [&] {
             TRBBookingDetailsForm layout(nullptr, nullptr);
             layout.SetList(&bookings);
             layout.Report->SetDeviceType(QStringLiteral("Printer"));
             ui::Dispatch(&editHost, [&layout] { layout.PrintReport(); });
         },
         true},
        {"task list", QStringLiteral("PrintTasksDialog"),
         [](QWidget& w) { static_cast<TPrintTasksDialog&>(w).PrintButton->Click(); },
         [framePrinter](QWidget& w) { return framePrinter(static_cast<TPrintTasksDialog&>(w)); },
         QStringLiteral("Default"),
         [&] {
             TPrintTasksDialog tasks;
             tasks.Printer = &tasksPrinter;
             tasks.PaperSetup = &tasksPaper;
             tasks.ShowModal();
         },
         false},
        {"booking print setup", QStringLiteral("PrintSetupDialog"),
         [](QWidget& w) { static_cast<TPrintSetupDialog&>(w).OkButton->Click(); },
         [framePrinter](QWidget& w) { return framePrinter(static_cast<TPrintSetupDialog&>(w)); },
         QStringLiteral("Default"),
         [&] {
             TPrintSetupDialog setup;
             setup.Printer = &tasksPrinter;
             setup.ShowModal();
         },
         false},
    };

    const PausedPrintSystem paused;
    ASSERT_TRUE(paused.Paused());

    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog.name);
        testing_env::Messages().Clear();
        QElapsedTimer clock;
        qint64 shownAfter = -1;
        std::size_t toldOnShowing = 0;
        QString offered;
        runner->OnShown(dialog.window, [&](QWidget& w) {
            shownAfter = clock.elapsed();
            toldOnShowing = testing_env::Messages().Requests().size();
            offered = dialog.printer(w);
            clock.restart();
            dialog.ok(w);
        });
        clock.start();
        dialog.open();
        const qint64 answeredAfter = clock.elapsed();
        if (form) form->Close();

        EXPECT_GE(shownAfter, 0);
        EXPECT_LT(shownAfter, kBoundMs);
        EXPECT_LT(answeredAfter, kBoundMs);
        EXPECT_EQ(offered, dialog.offered);
        const std::vector<rtl::MessageRequest>& requests = testing_env::Messages().Requests();
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(toldOnShowing, 1u) << "told as the dialog shows";
        EXPECT_TRUE(requests[0].text.startsWith(QLatin1String("The print system is not answering (no answer within ")))
            << qPrintable(requests[0].text);
        EXPECT_TRUE(requests[0].buttons.Contains(mbCancel));
        const QString shown = ShownMessages();
        EXPECT_EQ(shown.contains(QLatin1String("The print system is not answering, so nothing can be printed on \"") +
                                 kPlainA4),
                  dialog.prints)
            << qPrintable(shown);
        EXPECT_FALSE(shown.contains(QLatin1String("Success"))) << qPrintable(shown);
        EXPECT_EQ(runner->PendingCount(), 0);
    }
    testing_env::Messages().Clear();
}

// The printer's properties, reached from the print dialogs with the print system stopped by a signal, open at once
// for the file printer and for a queue whose papers it told before, and what is chosen there is kept.
TEST_F(PrintSystemTest, RestartedAnsweringThePrinterPropertiesOpenAtOnceWhenThePrintSystemStopsAnswering) {
    constexpr qint64 kBoundMs = 2000;
    // The queue's papers as the print system told them, as for a queue printed on before.
    ASSERT_TRUE(prn::CurrentPrinterCatalog().Capabilities(kPlainA4));
    const PausedPrintSystem paused;
    ASSERT_TRUE(paused.Paused());
    for (const TReportKind kind : {TReportKind::DailyList, TReportKind::MonthView}) {
        for (const QString& printer : {prn::FilePrinterName(), kPlainA4}) {
            SCOPED_TRACE(qPrintable(QString(ReportKindInfo(kind).title + QStringLiteral(" on ") + printer)));
            Shown(kind);
            QElapsedTimer clock;
            qint64 propertiesAfter = -1;
            qint64 closedAfter = -1;
            QStringList papers;
            runner->OnShown<prn::TPrinterPropertiesForm>(
                QStringLiteral("PrinterPropertiesForm"), [&](prn::TPrinterPropertiesForm& properties) {
                    propertiesAfter = clock.elapsed();
                    for (int i = 0; i < properties.PaperComboBox->Items().Count(); ++i)
                        papers << properties.PaperComboBox->Items().Strings(i);
                    properties.LandscapeRadioButton->SetChecked(true);
                    properties.OkButton->Click();
                });
            std::optional<prn::DeviceMode> kept;
            const auto properties = [&](auto& d, const std::function<std::optional<prn::DeviceMode>()>& mode) {
                d.cbxPrinters->SetItemIndex(d.cbxPrinters->Items().IndexOf(printer));
                d.cbxPrinters->OnChange(d.cbxPrinters);
                clock.start();
                d.btnPrinterProperties->Click();
                closedAfter = clock.elapsed();
                if (mode) kept = mode();
                d.SetModalResult(mrCancel);
            };
            if (kind == TReportKind::MonthView) {
                runner->OnShown<TRavePrinterSetupDialog>(
                    QStringLiteral("RavePrinterSetupDialog"),
                    [&](TRavePrinterSetupDialog& d) { properties(d, [] { return prn::CurrentRvPrinter().Mode(); }); });
            } else {
                // The engine keeps the mode with the report's printer, out of the dialog's reach.
                runner->OnShown<TppPrintDialogWindow>(QStringLiteral("ppPrintDialog"),
                                                      [&](TppPrintDialogWindow& d) { properties(d, {}); });
            }
            ClickPrint();
            EXPECT_GE(propertiesAfter, 0);
            EXPECT_LT(propertiesAfter, kBoundMs);
            EXPECT_LT(closedAfter, kBoundMs);
            EXPECT_TRUE(papers.contains(QStringLiteral("A4"))) << qPrintable(papers.join(", "));
            if (kind == TReportKind::MonthView) {
                ASSERT_TRUE(kept);
                EXPECT_EQ(kept->PrinterName, printer);
                EXPECT_EQ(kept->dmOrientation, prn::DMORIENT_LANDSCAPE);
            }
            testing_env::Messages().Clear();
            form->Close();
        }
    }
}

// A queue whose papers were never read while the print system answered cannot show its properties once the system
// is down: each print dialog says so, naming the printer, and opens no properties window.
TEST_F(PrintSystemTest, RestartedThePropertiesOfAQueueNeverReadAreRefusedInWordsWhileThePrintSystemIsDown) {
    ASSERT_EQ(prn::CurrentPrinterCatalog().DefaultPrinterName(), kPlainA4);
    ASSERT_TRUE(StopDaemon());
    for (const TReportKind kind : {TReportKind::DailyList, TReportKind::MonthView}) {
        SCOPED_TRACE(ReportKindInfo(kind).title);
        Shown(kind);
        std::vector<rtl::MessageRequest> told;
        const auto properties = [&](auto& d) {
            d.cbxPrinters->SetItemIndex(d.cbxPrinters->Items().IndexOf(kTrayLetter));
            d.cbxPrinters->OnChange(d.cbxPrinters);
            testing_env::Messages().Clear();
            d.btnPrinterProperties->Click();
            told = testing_env::Messages().Requests();
            d.SetModalResult(mrCancel);
        };
        if (kind == TReportKind::MonthView)
            runner->OnShown<TRavePrinterSetupDialog>(QStringLiteral("RavePrinterSetupDialog"), properties);
        else runner->OnShown<TppPrintDialogWindow>(QStringLiteral("ppPrintDialog"), properties);
        ClickPrint();
        EXPECT_EQ(runner->PendingCount(), 0);
        const std::vector<QString>& runs = runner->Runs();
        EXPECT_EQ(std::count(runs.begin(), runs.end(), QStringLiteral("PrinterPropertiesForm")), 0);
        // Expected, not asserted: the print system is started again below.
        EXPECT_EQ(told.size(), 1u) << qPrintable(ShownMessages());
        EXPECT_EQ(told.empty() ? QString() : told[0].text, QStringLiteral("Could not open printer Tray-Letter"));
        testing_env::Messages().Clear();
        form->Close();
    }
    // The task list's printer carries settings for the queue from before, though its papers were never read.
    TppPrinter tasksPrinter;
    TPaperSetup tasksPaper;
    prn::DeviceMode kept;
    kept.PrinterName = kTrayLetter;
    tasksPrinter.SetPrinterName(kTrayLetter);
    tasksPrinter.SetDevMode(kept);
    std::vector<rtl::MessageRequest> told;
    runner->OnShown<TPrintTasksDialog>(QStringLiteral("PrintTasksDialog"), [&](TPrintTasksDialog& d) {
        d.PrintDialogFrame->PrinterNameComboBox->SetItemIndex(
            d.PrintDialogFrame->PrinterNameComboBox->Items().IndexOf(kTrayLetter));
        testing_env::Messages().Clear();
        d.PrintDialogFrame->PrinterPropertiesButton->Click();
        told = testing_env::Messages().Requests();
        d.SetModalResult(mrCancel);
    });
    TPrintTasksDialog tasks;
    tasks.Printer = &tasksPrinter;
    tasks.PaperSetup = &tasksPaper;
    tasks.ShowModal();
    const std::vector<QString>& runs = runner->Runs();
    EXPECT_EQ(std::count(runs.begin(), runs.end(), QStringLiteral("PrinterPropertiesForm")), 0);
    EXPECT_EQ(told.size(), 1u) << qPrintable(ShownMessages());
    EXPECT_EQ(told.empty() ? QString() : told[0].text, QStringLiteral("Could not open printer Tray-Letter"));
    testing_env::Messages().Clear();
    ASSERT_TRUE(StartDaemon());
}

// A printer's pages are made by a QPrinter, which asks the print system for its default printer as it is made: with
// the system stopped by a signal, such a job is refused within moments, naming the printer.
TEST_F(PrintSystemTest, RestartedAnsweringAPrinterMadeWhileThePrintSystemStopsAnsweringHoldsNothing) {
    constexpr qint64 kBoundMs = 2000;
    const PausedPrintSystem paused;
    ASSERT_TRUE(paused.Paused());
    QTemporaryDir folder;
    const rtl::ScopedService<prn::PrinterCatalog, prn::FakePrinterCatalog> pages(
        prn::PrinterCatalogSlot(), std::make_shared<prn::FakePrinterCatalog>());
    pages->SetOutputFolder(folder.path());
    const std::optional<prn::DeviceMode> mode = prn::DefaultDeviceMode(QStringLiteral("Office Laser"));
    ASSERT_TRUE(mode);
    QString reason;
    QElapsedTimer clock;
    clock.start();
    const std::unique_ptr<prn::PrintJob> job =
        prn::QtPrintDriver().StartDocument(*mode, QStringLiteral("Held"), {}, reason);
    EXPECT_LT(clock.elapsed(), kBoundMs);
    EXPECT_FALSE(job);
    EXPECT_EQ(reason,
              QStringLiteral("The print system is not answering, so nothing can be printed on \"Office Laser\"."));
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Run as a program of its own by the test below: a queue's papers are asked of the print system stopped by a
// signal, and the question is still waiting as the program ends; with TAVORIN_ANSWER_AT_END the system answers
// again as the application begins to end, so that the question goes on meanwhile. The program then lingers a
// moment after the application is gone, as one that still writes its settings does.
TEST_F(PrintSystemTest, DISABLED_AQuestionStillWaitingAsTheProgramEnds) {
    ASSERT_EQ(prn::CurrentPrinterCatalog().DefaultPrinterName(), kPlainA4);
    ASSERT_TRUE(PauseDaemon());
    EXPECT_FALSE(prn::CurrentPrinterCatalog().Capabilities(kTrayLetter));
    // Routines added later run first as the application ends: this one before the print system's own.
    if (qEnvironmentVariableIsSet("TAVORIN_ANSWER_AT_END")) qAddPostRoutine([] { ResumeDaemon(); });
    std::atexit([] { std::this_thread::sleep_for(std::chrono::seconds(1)); });
}

// A question to the print system outlives its brief wait: as the application ends, the program waits for it a
// while, whether the system then answers or stays stopped, and ends cleanly and soon, the question having made
// nothing of Qt's once the application was gone.
TEST_F(PrintSystemTest, RestartedAnsweringAQuestionStillWaitingAsTheProgramEndsLetsItEndCleanlyAndSoon) {
    constexpr qint64 kBoundMs = 15000;
    for (const bool answerAtEnd : {true, false}) {
        SCOPED_TRACE(answerAtEnd ? "answering again as it ends" : "still stopped as it ends");
        QProcessEnvironment extra;
        if (answerAtEnd) extra.insert(QStringLiteral("TAVORIN_ANSWER_AT_END"), QStringLiteral("1"));
        QElapsedTimer clock;
        clock.start();
        const testing_env::ChildResult child = testing_env::RunChildTest(
            QStringLiteral("PrintSystemTest.DISABLED_AQuestionStillWaitingAsTheProgramEnds"), extra);
        const qint64 endedAfter = clock.elapsed();
        ResumeDaemon();
        WaitUntilAnswering();
        EXPECT_FALSE(child.killed) << qPrintable(child.errors);
        EXPECT_EQ(child.exitCode, 0) << qPrintable(child.errors);
        EXPECT_FALSE(child.errors.contains(QLatin1String("QPrinter"))) << qPrintable(child.errors);
        EXPECT_LT(endedAfter, kBoundMs);
    }
}

TEST_F(PrintSystemTest, RestartAJobCutOffMidwayNamesThePrinterAndTheReason) {
    TppPrinter printer;
    printer.SetPrinterName(kTrayLetter);
    printer.DocumentName = QStringLiteral("Cut off");
    printer.StartDocument();
    printer.StartPage();
    printer.EndPage();
    ASSERT_TRUE(StopDaemon());
    QString failure;
    try {
        printer.EndDocument();
    } catch (const EPrintError& error) {
        failure = error.Message();
    }
    EXPECT_TRUE(failure.contains(kTrayLetter)) << qPrintable(failure);
    EXPECT_TRUE(failure.endsWith(QLatin1String("Nothing was printed."))) << qPrintable(failure);
    EXPECT_TRUE(failure.contains(QLatin1String("print system"))) << qPrintable(failure);
    ASSERT_TRUE(StartDaemon());
}

// A queue's job killed while it writes its document leaves its private work file; the next job on a queue takes it
// away, while the work file of a job still writing stays.
TEST_F(PrintSystemTest, AQueueJobKilledWhileItWritesLeavesWorkThatTheNextJobClears) {
    QTemporaryDir temp;
    testing_env::ScopedEnvironment env;
    env.Set("TMPDIR", QFile::encodeName(temp.path()));
    const std::optional<prn::DeviceMode> mode = prn::DefaultDeviceMode(kPlainA4);
    ASSERT_TRUE(mode.has_value());
    prn::QtPrintDriver queueDriver;
    const auto startPages = [&](int pages) { return testing_env::StartPages(queueDriver, *mode, {}, pages); };
    ASSERT_TRUE(testing_env::KillJobWhileItWrites(queueDriver, *mode, {}));
    const QDir folder(temp.path());
    const QDir::Filters all = QDir::Files | QDir::Hidden;
    ASSERT_EQ(folder.entryList(all).size(), 1) << "the killed job's work file";

    std::unique_ptr<prn::PrintJob> writing = startPages(1);
    ASSERT_TRUE(writing);
    const int last = LastJobId();
    std::unique_ptr<prn::PrintJob> next = startPages(1);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->EndDocument(), QString());
    EXPECT_TRUE(WaitForJobAfter(last).has_value());
    EXPECT_EQ(folder.entryList(all).size(), 1) << "the work file of the job still writing";
    EXPECT_EQ(writing->EndDocument(), QString());
    EXPECT_TRUE(folder.entryList(all).isEmpty());
}

}  // namespace
