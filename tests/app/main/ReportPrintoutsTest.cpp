// The printouts of the program's windows as start-up joins them, over a real database file, printed through the
// dialogs to the test catalogue's printers and read back from the PDF files: the task list from the Tasks tab,
// the booking details from the booking window, the group list, the search results and the booking list dialog,
// the printer a print dialog chose carried to the next printout, and a saved report run from either Reports menu.
#include "app/main/BookingListForm.h"
#include "app/main/BookingViewsFixture.h"
#include "app/main/BookingWindows.h"
#include "app/main/ReportPrintouts.h"
#include "app/main/ReportWindows.h"
#include "booking/BookingForm.h"
#include "booking/BookingOptionsForms.h"
#include "booking/FindForm.h"
#include "booking/GroupBooking.h"
#include "controls/edit/DateTimePicker.h"
#include "controls/edit/WwDBComboBox.h"
#include "core/util/DvRegistry.h"
#include "core/util/VersionHistory.h"
#include "data/support/TaskDatabaseFixture.h"
#include "platform/print/QtPrintDriver.h"
#include "platform/printcatalog/FakePrinterCatalog.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Lists.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ModalRunner.h"
#include "reportengine/core/ppPrintr.h"
#include "reportengine/core/ppPrintrPrinter.h"
#include "reportengine/core/ppPrintrSetup.h"
#include "reportengine/core/ppReportComponent.h"
#include "reportengine/dialogs/ppCDlg.h"
#include "reportengine/dialogs/ppDialogForms.h"
#include "reportengine/dialogs/ppPDlg.h"
#include "reports/PrintDialogFrame.h"
#include "reports/PrintTasksDialog.h"
#include "reports/RBPrintPreview.h"
#include "reports/ReportSaveForm.h"
#include "reports/Reports.h"
#include "support/PdfReadBack.h"
#include "support/ScopedLocale.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>

namespace {

using testing_env::kViewsDay;

constexpr int kTaskCount = 120;

// The printout's first page has the rows of a day view from 7:00 to 18:00, read row by row: under the column
// heads, each row starts with its time, from 7:00 am to 5:30.
void ExpectSevenToSix(const QString& pdf, const std::string& where) {
    ASSERT_FALSE(pdf.isEmpty()) << where;
    const QList<QStringList> pages = testing_env::PdfLayoutLines(pdf);
    ASSERT_FALSE(pages.isEmpty()) << where;
    const QStringList& rows = pages[0];
    const qsizetype heads = rows.indexOf(QStringLiteral("Time Client Description"));
    ASSERT_GE(heads, 0) << where << ": " << qPrintable(rows.join('\n'));
    const QRegularExpression time(QStringLiteral("^\\d{1,2}:\\d\\d( am| pm)?(?= |$)"));
    QStringList times;
    for (const QString& row : rows.mid(heads + 1))
        if (const QRegularExpressionMatch match = time.match(row); match.hasMatch()) times << match.captured();
    const QStringList expected =
        QStringLiteral(
            "7:00 am,7:30,8:00,8:30,9:00,9:30,10:00,10:30,11:00,11:30,12:00 pm,12:30,1:00,1:30,2:00,2:30,3:00,"
            "3:30,4:00,4:30,5:00,5:30")
            .split(QLatin1Char(','));
    EXPECT_EQ(times, expected) << where << ": " << qPrintable(rows.join('\n'));
}

class ReportPrintoutsTest : public testing_env::BookingViewsTest {
protected:
    ReportPrintoutsTest() {
        catalog->SetOutputFolder(output.path());
        printers.emplace(PrinterListSlot(), std::make_shared<TppPrinterList>());
    }

    // The next print job runs under its cancel dialog.
    void Job() {
        runner->OnShown<TppCancelDialogWindow>(QStringLiteral("ppCancelDialog"), [](TppCancelDialogWindow& d) {
            QElapsedTimer clock;
            clock.start();
            while (d.ModalResult() == mrNone && clock.elapsed() < 60000) QCoreApplication::processEvents();
        });
    }
    // The next print job through the engine's print dialog, confirmed as it stands.
    void DialogJob() {
        runner->Answer(QStringLiteral("ppPrintDialog"), mrOk);
        Job();
    }
    // The next print job through the engine's print dialog, on the other printer.
    void DialogJobOnFrontDesk() {
        runner->OnShown<TppPrintDialogWindow>(QStringLiteral("ppPrintDialog"), [](TppPrintDialogWindow& d) {
            d.cbxPrinters->SetItemIndex(d.cbxPrinters->Items().IndexOf(QStringLiteral("Front Desk Colour")));
            d.cbxPrintersChange();
            d.btnOKClick();
        });
        Job();
    }

    TMainWindowServices Services() {
        TMainWindowServices services;
        InstallBookingWindows(services, Modules());
        InstallReportPrintouts(services, data);
        return services;
    }

    // The views' rooms and bookings, and: tasks 1001 to 1120 due on the days after kViewsDay in turn, 1001
    // completed ("Finished", Urgent), 1002 at 99 % ("Almost", High), 1004 Low, 1005 of an unknown priority, all
    // assigned to Ann; a group 20 of two bookings of Room A that differ only in their days.
    QString PrintFixture() {
        const QString path = Fixture(QStringLiteral("printouts.tvd"));
        TADOConnection c;
        c.ConnectionString = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1").arg(path);
        c.LoginPrompt = false;
        c.Open();
        for (int i = 1; i <= kTaskCount; ++i) {
            const int priority = i == 1 ? 1 : i == 2 ? 2 : i == 4 ? 4 : i == 5 ? 9 : 3;
            const QString subject = i == 1   ? QStringLiteral("Finished")
                                    : i == 2 ? QStringLiteral("Almost")
                                             : QStringLiteral("Task %1").arg(i, 3, 10, QLatin1Char('0'));
            task_db::AddTask(c, {1000 + i, 0, 0,
                                 i == 1   ? 100
                                 : i == 2 ? 99
                                          : 0,
                                 priority, subject, kViewsDay + i, 0, kViewsDay});
        }
        c.Execute(QStringLiteral("UPDATE Tasks SET Assignee = 'Ann'"));
        booking_db::BookingWriter writer(c);
        for (int id : {20, 21})
            writer.Add({id, 2, kViewsDay + 2 * (id - 19) + EncodeTime(9, 0, 0, 0),
                        kViewsDay + 2 * (id - 19) + EncodeTime(11, 0, 0, 0)});
        c.Execute(
            QStringLiteral("UPDATE Bookings SET GroupBookingId = 20, Client = 'Choir', Phone = '555 0101', "
                           "Description = 'Rehearsal' WHERE BookingId IN (20, 21)"));
        c.Execute(
            QStringLiteral("UPDATE Bookings SET Client = 'Smith', Phone = '555 0199', Description = "
                           "'Board meeting', Notes = 'Coffee' WHERE BookingId = 10"));
        return path;
    }

    std::unique_ptr<TMainForm> OpenPrintouts() {
        auto form = Open(QStringLiteral("day"), Services(), PrintFixture());
        data.UserId = QStringLiteral("jsmith");
        testing_env::Messages().Clear();
        return form;
    }

    std::unique_ptr<TMainForm> OpenTasks() {
        auto form = OpenPrintouts();
        form->DataPageControl->SetActivePage(form->TasksTabSheet);
        form->ShowActiveView();
        testing_env::Messages().Clear();
        return form;
    }

    // The PDF files printed so far, oldest first.
    QStringList Printed() const {
        QStringList files;
        for (const QFileInfo& file :
             QDir(output.path()).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed))
            files << file.filePath();
        return files;
    }
    QString Newest() const { return Printed().value(Printed().size() - 1); }

    // With TAVORIN_UI_SHOTS=<folder>, a picture of the newest printout's first page there.
    void KeepPage(const QString& name) const {
        const QString shots = qEnvironmentVariable("TAVORIN_UI_SHOTS");
        if (!shots.isEmpty()) testing_env::PdfPageImage(Newest(), 1, 80).save(QDir(shots).filePath(name + ".png"));
    }

    static QStringList Joined(const QList<QStringList>& pages) {
        QStringList all;
        for (const QStringList& page : pages) all += page;
        return all;
    }

    // "Print Tasks" with its Print button, the frame set by the script first.
    void PrintTasks(TMainForm& form, const std::function<void(TPrintTasksDialog&)>& choose = {}) {
        runner->OnShown<TPrintTasksDialog>(QStringLiteral("PrintTasksDialog"), [choose](TPrintTasksDialog& d) {
            if (choose) choose(d);
            d.PrintButton->Click();
        });
        Job();
        form.Item(QStringLiteral("PrintItem"))->Click();
    }

    // The booking window on the booking, with the script run while it shows; it is closed afterwards.
    void InBookingWindow(TMainForm& form, int bookingId, const std::function<void(TBookingForm&)>& script) {
        runner->OnShown<TBookingForm>(QStringLiteral("BookingForm"), [script](TBookingForm& window) {
            script(window);
            window.CancelButton->Click();
        });
        testing_env::Messages().QueueAnswer(mrOk, QString::number(bookingId));
        form.Item(QStringLiteral("BookingIdItem"))->Click();
    }

    // The longest run of grey pixels (the strike-through colour) in the rows of the word's box, from just before
    // the word to well after it, at 2 pixels a point.
    static int LongestGreyRun(const QImage& page, const QRectF& box) {
        int longest = 0;
        for (int y = int(box.top() * 2); y <= int(box.bottom() * 2); ++y) {
            int run = 0;
            for (int x = int(box.left() * 2) - 10; x < int(box.right() * 2) + 30; ++x) {
                const QColor c = page.pixelColor(x, y);
                const bool grey = c.red() > 0x60 && c.red() < 0xA0 && qAbs(c.red() - c.green()) < 12 &&
                                  qAbs(c.green() - c.blue()) < 12;
                run = grey ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        return longest;
    }

    QTemporaryDir output;
    rtl::ScopedService<prn::PrinterCatalog, prn::FakePrinterCatalog> catalog{
        prn::PrinterCatalogSlot(), std::make_shared<prn::FakePrinterCatalog>()};
    rtl::ScopedService<prn::PrintDriver> driver{prn::PrintDriverSlot(), std::make_shared<prn::QtPrintDriver>()};
    std::optional<rtl::ScopedService<TppPrinterList>> printers;
    reportengine::EngineDialogFormsRegistration dialogs;
    RBPrintPreviewRegistration previewWindow;
    ui::ScopedScriptedRunner runner;
};

TEST_F(ReportPrintoutsTest, TheTasksTabPrintsItsTasksInItsOrderWithCompletedOnesStruckThrough) {
    auto form = OpenTasks();
    PrintTasks(*form);
    ASSERT_EQ(Printed().size(), 1);
    const QString pdf = Newest();
    EXPECT_TRUE(QFileInfo(pdf).fileName().startsWith(QStringLiteral("Office Laser")));
    const QList<QStringList> pages = testing_env::PdfLayoutLines(pdf);
    ASSERT_GE(pages.size(), 3) << qPrintable(Joined(pages).join('\n'));
    const QStringList expected{
        QStringLiteral("Tasks"),
        QStringLiteral("Start Due Priority Subject Assignee"),
        QStringLiteral("Mar 3 2026 Mar 4 2026 Urgent Finished Ann"),
        QStringLiteral("Mar 3 2026 Mar 5 2026 High Almost Ann"),
        QStringLiteral("Mar 3 2026 Mar 6 2026 Normal Task 003 Ann"),
        QStringLiteral("Mar 3 2026 Mar 7 2026 Low Task 004 Ann"),
        QStringLiteral("Mar 3 2026 Mar 8 2026 Task 005 Ann"),
    };
    EXPECT_EQ(pages[0].mid(0, expected.size()), expected) << qPrintable(pages[0].join('\n'));
    int rows = 0;
    for (const QString& line : Joined(pages)) rows += line.startsWith(QStringLiteral("Mar 3 2026")) ? 1 : 0;
    EXPECT_EQ(rows, kTaskCount);
    EXPECT_EQ(testing_env::ReadPdfInfo(pdf).title, QStringLiteral("Tavorin Task List"));

    // The completed task's five texts are struck through in grey, each line as long as its text; 99 % is plain.
    const QImage page = testing_env::PdfPageImage(pdf, 1, 144);
    ASSERT_FALSE(page.isNull());
    const QList<testing_env::PdfWord> words = testing_env::PdfPageWords(pdf, 1);
    const auto box = [&words](const QString& text) {
        for (const testing_env::PdfWord& w : words)
            if (w.text == text) return w.box;
        return QRectF();
    };
    for (const char* text : {"Urgent", "Finished"}) {
        const QRectF word = box(QLatin1String(text));
        ASSERT_FALSE(word.isNull()) << text;
        const int run = LongestGreyRun(page, word);
        EXPECT_GE(run, int(word.width() * 2 * 0.8)) << text;
        EXPECT_LE(run, int(word.width() * 2) + 4) << text << ": no longer than the text";
    }
    for (const char* text : {"High", "Almost"}) {
        const QRectF word = box(QLatin1String(text));
        EXPECT_LT(LongestGreyRun(page, word), int(word.width())) << text;
    }
    KeepPage(QStringLiteral("task-list-page"));
}

TEST_F(ReportPrintoutsTest, TwoCollatedCopiesOfPagesTwoAndThreeGiveTwoThreeTwoThree) {
    auto form = OpenTasks();
    PrintTasks(*form);
    const QList<QStringList> all = testing_env::PdfLayoutLines(Newest());
    ASSERT_GE(all.size(), 3);
    PrintTasks(*form, [](TPrintTasksDialog& d) {
        d.PrintDialogFrame->CopiesEdit->SetText(QStringLiteral("2"));
        d.PrintDialogFrame->CollateCheckBox->SetChecked(true);
        d.PrintDialogFrame->rdbPages->SetChecked(true);
        d.PrintDialogFrame->edtPageRange->SetText(QStringLiteral("2-3"));
        TComboBox& printerName = *d.PrintDialogFrame->PrinterNameComboBox;
        printerName.SetItemIndex(printerName.Items().IndexOf(QStringLiteral("Front Desk Colour")));
        d.PrintDialogFrame->PrinterNameComboBoxChange();
    });
    ASSERT_EQ(Printed().size(), 2);
    EXPECT_EQ(testing_env::PdfLayoutLines(Newest()), (QList<QStringList>{all[1], all[2], all[1], all[2]}));
    // The printer chosen in the dialog is the program's from now on.
    EXPECT_TRUE(QFileInfo(Newest()).fileName().startsWith(QStringLiteral("Front Desk Colour")));
    EXPECT_EQ(data.GetReportPrinter()->GetPrinterName(), QStringLiteral("Front Desk Colour"));

    // Preview shows the task list in the program's preview window; nothing is printed.
    bool previewed = false;
    runner->OnShown<TPrintTasksDialog>(QStringLiteral("PrintTasksDialog"),
                                       [](TPrintTasksDialog& d) { d.PreviewButton->Click(); });
    // The run ends when the script returns; the window closes once its pages are made.
    runner->OnShown<TRBPrintPreviewWindow>(QStringLiteral("RBPrintPreview"),
                                           [&](TRBPrintPreviewWindow&) { previewed = true; });
    form->Item(QStringLiteral("PrintItem"))->Click();
    EXPECT_TRUE(previewed);
    EXPECT_EQ(Printed().size(), 2);
    EXPECT_TRUE(testing_env::Messages().Texts().empty());

    // The paper was written back to the current key.
    TDvRegistry reg(KEY_READ);
    ASSERT_TRUE(reg.OpenKeyReadOnly(VersionHistory->GetCurrentKey()));
    EXPECT_FALSE(reg.ReadString(QStringLiteral("Papersize")).isEmpty());
}

TEST_F(ReportPrintoutsTest, TheBookingWindowPrintsOneBookingAndAGroupWithItsMergedDates) {
    auto form = OpenPrintouts();
    DialogJob();
    InBookingWindow(*form, 10, [](TBookingForm& window) { window.Item(QStringLiteral("PrintItem"))->Click(); });
    ASSERT_EQ(Printed().size(), 1);
    QStringList lines = Joined(testing_env::PdfLayoutLines(Newest()));
    EXPECT_EQ(lines.value(0), QStringLiteral("Booking Details Id: 10")) << qPrintable(lines.join('\n'));
    for (const char* line : {"Resource: Room A - about Room A", "Dates: Mar 03 2026, 9:00 am to 10:30 am",
                             "Client: Smith", "Phone: 555 0199", "Description: Board meeting"})
        EXPECT_TRUE(lines.contains(QLatin1String(line))) << line << "\n" << qPrintable(lines.join('\n'));
    EXPECT_EQ(testing_env::ReadPdfInfo(Newest()).title, QStringLiteral("Tavorin Booking"));
    // The window's paper is written when it closes.
    {
        TDvRegistry reg(KEY_READ);
        ASSERT_TRUE(reg.OpenKeyReadOnly(VersionHistory->GetCurrentKey() + QStringLiteral("\\Reports\\BR\\Paper")));
        EXPECT_FALSE(reg.ReadString(QStringLiteral("Papersize")).isEmpty());
    }

    // The group: "Yes" to including it prints the two bookings as one block under the group's id.
    runner->Answer(QStringLiteral("ShowGroupForm"), mrYes);
    DialogJob();
    InBookingWindow(*form, 20, [](TBookingForm& window) { window.Item(QStringLiteral("PrintItem"))->Click(); });
    ASSERT_EQ(Printed().size(), 2);
    lines = Joined(testing_env::PdfLayoutLines(Newest()));
    EXPECT_EQ(lines.value(0), QStringLiteral("Booking Details Group Id: 20")) << qPrintable(lines.join('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("Dates: Mar 05 2026, 9:00 am to 11:00 am Id: 20")))
        << qPrintable(lines.join('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("Mar 07 2026, 9:00 am to 11:00 am Id: 21")))
        << qPrintable(lines.join('\n'));
    EXPECT_EQ(lines.filter(QStringLiteral("Client: Choir")).size(), 1);
    KeepPage(QStringLiteral("booking-details-page"));
}

TEST_F(ReportPrintoutsTest, TheBookingDetailsKeepThePapersInchMarginsAndStoreThem) {
    const QString paperKey = VersionHistory->GetCurrentKey() + QStringLiteral("\\Reports\\BR\\Paper");
    const auto storedMargins = [&paperKey] {
        TDvRegistry reg(KEY_READ);
        EXPECT_TRUE(reg.OpenKeyReadOnly(paperKey));
        QList<double> margins;
        for (const char* name : {"MarginTop", "MarginBottom", "MarginLeft", "MarginRight"})
            margins << reg.ReadFloat(QLatin1String(name));
        return margins;
    };
    // The leftmost and topmost words of the first page, in points.
    const auto firstWords = [this] {
        QPointF least(1e9, 1e9);
        for (const testing_env::PdfWord& w : testing_env::PdfPageWords(Newest(), 1))
            least = QPointF(std::min(least.x(), w.box.left()), std::min(least.y(), w.box.top()));
        return least;
    };
    // Each print from a booking window of a freshly opened database, which reads the stored paper anew.
    const QString path = PrintFixture();
    const auto printBooking = [this, &path] {
        auto form = Open(QStringLiteral("day"), Services(), path);
        data.UserId = QStringLiteral("jsmith");
        DialogJob();
        InBookingWindow(*form, 10, [](TBookingForm& window) { window.Item(QStringLiteral("PrintItem"))->Click(); });
    };
    const struct {
        const char* what;
        // The margins stored before (top, bottom, left, right), or none.
        QList<double> stored;
        // The margins printed with and stored after.
        QList<double> after;
    } cases[] = {
        {"nothing stored: the program's paper", {}, {0.25, 0.25, 0.25, 0.25}},
        {"all four 0, as earlier versions stored them: the defaults", {0, 0, 0, 0}, {0.5, 0.5, 0.5, 0.5}},
        {"one inch at the top and left, none elsewhere", {1, 0, 1, 0}, {1, 0, 1, 0}},
    };
    // The page's first words stand where the first case's stand, moved by the difference of the margins.
    std::optional<QPointF> origin;
    for (const auto& c : cases) {
        {
            TDvRegistry reg;
            reg.DeleteKey(paperKey);
            if (!c.stored.isEmpty() && reg.OpenKey(paperKey, true)) {
                const char* names[] = {"MarginTop", "MarginBottom", "MarginLeft", "MarginRight"};
                for (int i = 0; i < 4; ++i) reg.WriteFloat(QLatin1String(names[i]), c.stored[i]);
            }
        }
        const qsizetype before = Printed().size();
        printBooking();
        ASSERT_EQ(Printed().size(), before + 1) << c.what;
        const QPointF start = firstWords();
        const QPointF margins(c.after[2] * 72, c.after[0] * 72);
        if (!origin) {
            origin = start - margins;
            // The design's texts start a twentieth of an inch inside the left margin.
            EXPECT_NEAR(origin->x(), 3.6, 1) << c.what;
        }
        EXPECT_NEAR(start.x(), origin->x() + margins.x(), 1) << c.what;
        EXPECT_NEAR(start.y(), origin->y() + margins.y(), 1) << c.what;
        EXPECT_EQ(storedMargins(), c.after) << c.what;
    }
}

TEST_F(ReportPrintoutsTest, PrintOptionsHideTheirRegionsAndTheirPrinterBecomesTheProgramsPrinter) {
    auto form = OpenPrintouts();
    runner->OnShown<TBookingInfoPrintOptionsForm>(
        QStringLiteral("BookingInfoPrintOptionsForm"), [](TBookingInfoPrintOptionsForm& d) {
            d.PhoneCheckBox->SetChecked(false);
            d.DescriptionCheckBox->SetChecked(false);
            d.PrinterComboBox->SetItemIndex(d.PrinterComboBox->Items().IndexOf("Front Desk Colour"));
            d.PrinterComboBox->OnChange(d.PrinterComboBox);
            d.OkButton->Click();
        });
    bool previewed = false;
    // The run ends when the script returns; the window closes once its pages are made.
    runner->OnShown<TRBPrintPreviewWindow>(QStringLiteral("RBPrintPreview"),
                                           [&](TRBPrintPreviewWindow&) { previewed = true; });
    DialogJob();
    InBookingWindow(*form, 10, [](TBookingForm& window) {
        window.Item(QStringLiteral("PrintOptionsItem"))->Click();
        window.Item(QStringLiteral("PreviewItem"))->Click();
        window.Item(QStringLiteral("PrintItem"))->Click();
    });
    EXPECT_TRUE(previewed);
    ASSERT_EQ(Printed().size(), 1);
    EXPECT_TRUE(QFileInfo(Newest()).fileName().startsWith(QStringLiteral("Front Desk Colour")));
    const QStringList lines = Joined(testing_env::PdfLayoutLines(Newest()));
    EXPECT_TRUE(lines.contains(QStringLiteral("Client: Smith"))) << qPrintable(lines.join('\n'));
    EXPECT_TRUE(lines.filter(QStringLiteral("Phone")).isEmpty());
    EXPECT_TRUE(lines.filter(QStringLiteral("Description")).isEmpty());
    EXPECT_EQ(data.GetReportPrinter()->GetPrinterName(), QStringLiteral("Front Desk Colour"));
}

TEST_F(ReportPrintoutsTest, TheGroupListPrintsItsRowsAndThePrinterChosenStaysForTheNextPrintout) {
    auto form = OpenPrintouts();
    TGroupBookingHooks hooks;
    hooks.RBGroupBookingsForm = GroupBookingsPrintout(data);
    TGroupBookingForm list(nullptr, data, *lookup, hooks);
    list.AddResultRow(QStringLiteral("Room A"), QStringLiteral("Choir"), 30, 0, 1, EncodeTime(11, 0, 0, 0),
                      EncodeTime(9, 0, 0, 0), kViewsDay + 7);
    list.AddResultRow(QStringLiteral("Room B"), QStringLiteral("Choir"), 0, 0, 3, EncodeTime(11, 0, 0, 0),
                      EncodeTime(9, 0, 0, 0), kViewsDay + 14);
    // A repeat booking's results show their status; another printer is picked in the print dialog.
    list.Mode = gbmRepeatResults;
    DialogJobOnFrontDesk();
    list.PrintButtonClick(false);
    ASSERT_EQ(Printed().size(), 1);
    EXPECT_TRUE(QFileInfo(Newest()).fileName().startsWith(QStringLiteral("Front Desk Colour")));
    QStringList lines = Joined(testing_env::PdfLayoutLines(Newest()));
    ASSERT_GE(lines.size(), 4) << qPrintable(lines.join('\n'));
    EXPECT_EQ(lines[0], QStringLiteral("Group Bookings"));
    EXPECT_EQ(lines[1], QStringLiteral("Start End Resource Client BookingId Status"));
    EXPECT_TRUE(lines[2].contains(QStringLiteral("Room A Choir 30 Ok"))) << qPrintable(lines[2]);
    EXPECT_TRUE(lines[3].contains(QStringLiteral("Room B Choir Conflict"))) << qPrintable(lines[3]);
    KeepPage(QStringLiteral("group-bookings-page"));

    // A plain group's list has no status column, and prints where the last one printed.
    list.Mode = gbmViewGroup;
    DialogJob();
    list.PrintButtonClick(false);
    ASSERT_EQ(Printed().size(), 2);
    EXPECT_TRUE(QFileInfo(Newest()).fileName().startsWith(QStringLiteral("Front Desk Colour")));
    lines = Joined(testing_env::PdfLayoutLines(Newest()));
    EXPECT_EQ(lines.value(1), QStringLiteral("Start End Resource Client BookingId"));
    EXPECT_FALSE(lines.value(2).contains(QStringLiteral("Ok")));
}

TEST_F(ReportPrintoutsTest, PrintAllOfFifteenHundredFoundBookingsPrintsThemAll) {
    const QString path = PrintFixture();
    {
        TADOConnection c;
        c.ConnectionString = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1").arg(path);
        c.LoginPrompt = false;
        c.Open();
        booking_db::BookingWriter writer(c);
        for (int i = 0; i < 1500; ++i)
            writer.Add({1000 + i, 3, kViewsDay + i / 10 + EncodeTime(8 + i % 10, 0, 0, 0),
                        kViewsDay + i / 10 + EncodeTime(8 + i % 10, 30, 0, 0)});
        c.Execute(QStringLiteral("UPDATE Bookings SET Client = 'Bulk' WHERE BookingId >= 1000"));
        c.Execute(QStringLiteral("UPDATE Bookings SET BookingEnd = BookingEnd + 1 WHERE BookingId = 1000"));
    }
    auto form = Open(QStringLiteral("day"), Services(), path);
    TFindFormHooks hooks;
    hooks.RBFindListForm = FindListPrintout(data);
    TFindForm find(nullptr, data, hooks);
    find.FieldComboBoxes[0]->SetItemIndex(find.FieldComboBoxes[0]->Items().IndexOf(QStringLiteral("Client")));
    find.FieldEdits[0]->SetText(QStringLiteral("Bulk"));
    find.FindButton->Click();
    ASSERT_EQ(find.BookingList->ItemCount(), 1500);
    DialogJob();
    find.PrintAllButton->Click();
    ASSERT_EQ(Printed().size(), 1);
    const QList<QStringList> pages = testing_env::PdfLayoutLines(Newest());
    const QStringList lines = Joined(pages);
    EXPECT_EQ(lines.filter(QStringLiteral(" Van Bulk")).size(), 1500);
    EXPECT_EQ(lines.value(0), QStringLiteral("Booking Summary"));
    EXPECT_EQ(lines.value(1), QStringLiteral("Start End Resource Client Description"));
    // A booking that ends on another day shows the end's date, the others its time alone.
    EXPECT_TRUE(lines.contains(QStringLiteral("Mar 03 26 08:00 Mar 04 26 08:30 Van Bulk booking 1000")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Mar 03 26 09:00 09:30 Van Bulk booking 1001")));
    EXPECT_EQ(testing_env::ReadPdfInfo(Newest()).title, QStringLiteral("Tavorin Search Bookings"));
    KeepPage(QStringLiteral("search-results-page"));

    // "Print Selected" with nothing selected prints an empty "Booking Summary".
    find.BookingList->clearSelection();
    DialogJob();
    find.PrintSelectedButton->Click();
    ASSERT_EQ(Printed().size(), 2);
    EXPECT_EQ(testing_env::PdfLayoutLines(Newest()),
              (QList<QStringList>{
                  {QStringLiteral("Booking Summary"), QStringLiteral("Start End Resource Client Description")}}));
}

TEST_F(ReportPrintoutsTest, TheBookingListDialogPrintsItsRowsInTheOrderItShows) {
    auto form = OpenPrintouts();
    TBookingListServices services;
    services.PrintBookingList = Services().PrintBookingList;
    TBookingListForm list(nullptr, data, services);
    list.ListBookings(std::nullopt);
    // By booking id, latest first.
    list.BookingListViewColumnClick(6);
    list.BookingListViewColumnClick(6);
    DialogJobOnFrontDesk();
    list.PrintButton->Click();
    ASSERT_EQ(Printed().size(), 1);
    const QStringList lines = Joined(testing_env::PdfLayoutLines(Newest()));
    ASSERT_EQ(lines.size(), 2 + list.RowCount()) << qPrintable(lines.join('\n'));
    EXPECT_EQ(lines[0], QStringLiteral("Booking List"));
    EXPECT_EQ(lines[1], QStringLiteral("Start End Resource Client BookingId"));
    EXPECT_EQ(lines[2], QStringLiteral("Mar 07 2026 9:00 am 11:00 am Room A Choir 21"));
    EXPECT_EQ(lines.last(), QStringLiteral("Mar 03 2026 9:00 am 10:30 am Room A Smith 10"));
    for (int row = 0; row < list.RowCount(); ++row) {
        QStringList shown;
        for (const int text : {1, 2, 3, 4, 6}) shown << list.RowText(row, text).simplified();
        EXPECT_EQ(lines[2 + row], shown.join(u' '));
    }
    KeepPage(QStringLiteral("booking-list-page"));
    const testing_env::PdfInfo info = testing_env::ReadPdfInfo(Newest());
    EXPECT_EQ(info.title, QStringLiteral("Tavorin Bookings"));
    ASSERT_EQ(info.pageSizes.size(), 1);
    EXPECT_NEAR(info.pageSizes[0].width(), 612, 1) << "Letter";
    // The printer chosen stays the program's.
    EXPECT_EQ(data.GetReportPrinter()->GetPrinterSetup().PrinterName(), QStringLiteral("Front Desk Colour"));
}

// A saved report as a user takes it, in the formats of the user's locale: the chooser opened from the main window
// with its lists filled and showing the window's resource, a day view from 7:00 to 18:00 saved, then run again from
// the main window's Reports menu and from the chooser's own, each time with the saved times and printed pages.
TEST_F(ReportPrintoutsTest, ASavedDayViewRunsAgainWithItsTimesFromEitherReportsMenu) {
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        SCOPED_TRACE(locale.name().toStdString());
        const testing_env::ScopedLocale formats(locale);
        TMainWindowServices services = Services();
        InstallReportWindows(services, Modules());
        auto form = Open(QStringLiteral("day"), std::move(services),
                         Fixture(QStringLiteral("saved-%1.tvd").arg(locale.name())));
        form->Preferences.ReportsPrint = true;
        form->Item(QStringLiteral("PrintPredefinedItem"))->SetChecked(true);
        Select(*form, form->ResourcesNode, QStringLiteral("Room A"));

        // Reports...: the lists are filled and show the window's resource and a group; Room A's day from 7:00 to
        // 18:00 saved as "Mornings".
        runner->OnShown<TReportsForm>(QStringLiteral("ReportsForm"), [&](TReportsForm& chooser) {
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
            runner->OnShown<TReportSaveForm>(QStringLiteral("ReportSaveForm"), [](TReportSaveForm& dialog) {
                dialog.ReportNameComboBox->SetText(QStringLiteral("Mornings"));
                dialog.StartOnEndOnRadioButton->SetChecked(true);
                dialog.OkButton->Click();
            });
            chooser.Button1->Click();
            chooser.CancelButton->Click();
        });
        form->Item(QStringLiteral("ReportsItem"))->Click();

        // From the main window's Reports menu: printed without the chooser.
        TMenuItem* menu = form->Item(QStringLiteral("ReportsMenu"));
        TMenuItem* saved = menu->Items(menu->Count() - 1);
        ASSERT_EQ(saved->Caption(), QStringLiteral("Mornings"));
        DialogJob();
        saved->Click();
        EXPECT_EQ(Printed().size(), 1);
        ExpectSevenToSix(Newest(), "main window's menu");

        // From the chooser's own Reports menu: the saved times come back into the chooser, and it prints them.
        runner->OnShown<TReportsForm>(QStringLiteral("ReportsForm"), [&](TReportsForm& chooser) {
            chooser.StartTimePicker->SetTime(EncodeTime(12, 0, 0, 0));
            TMenuItem* item = chooser.ReportsMenu->Items(chooser.ReportsMenu->Count() - 1);
            ASSERT_EQ(item->Caption(), QStringLiteral("Mornings"));
            item->Click();
            EXPECT_TRUE(SameTime(chooser.StartTimePicker->Time(), EncodeTime(7, 0, 0, 0)));
            EXPECT_TRUE(SameTime(chooser.EndTimePicker->Time(), EncodeTime(18, 0, 0, 0)));
            DialogJob();
            chooser.PrintButton->Click();
            chooser.CancelButton->Click();
        });
        form->Item(QStringLiteral("ReportsItem"))->Click();
        EXPECT_EQ(Printed().size(), 2);
        ExpectSevenToSix(Newest(), "chooser's menu");
        for (const QString& text : testing_env::Messages().Texts()) ADD_FAILURE() << text.toStdString();
        testing_env::Messages().Clear();
        form.reset();
        data.DisconnectDatabase();
        for (const QString& file : Printed()) QFile::remove(file);
    }
}

}  // namespace
