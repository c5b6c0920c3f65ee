// A report printed with DeviceType "Printer" through the registered print and cancel dialogs, scripted through the
// modal runner, to the test catalogue's printer, whose documents are read back from their PDF; Cancel in the
// middle of the job, a print dialog cancelled, and a report without data showing the no-data dialog.
#include "NumbersReport.h"
#include "platform/print/QtPrintDriver.h"
#include "platform/printcatalog/FakePrinterCatalog.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/ModalRunner.h"
#include "reportengine/core/ppProd.h"
#include "reportengine/dialogs/ppCDlg.h"
#include "reportengine/dialogs/ppDialogForms.h"
#include "reportengine/dialogs/ppNoDataDlg.h"
#include "reportengine/dialogs/ppPDlg.h"
#include "support/PdfReadBack.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>

using prn::FakePrinterCatalog;
using reportengine::EngineObject;

namespace {

// The report's output folder is set on the fake catalogue in the constructor, before the printer
// list is created, so the list is built from the fake catalogue. Because numbers is declared after
// listener, the report is destroyed before the listener it holds.
class DialogPrintTest : public ::testing::Test {
protected:
    DialogPrintTest() {
        catalog->SetOutputFolder(folder.path());
        // The printer list is an optional, so it can be emplaced here after the catalogue is set
        // up, rather than when the member is built.
        list.emplace(PrinterListSlot(), std::make_shared<TppPrinterList>());
    }

    // The report of that many records, printing to "Office Laser"; event 89 is counted.
    TppProducer& Build(int records) {
        // emplace replaces any report that an earlier Build made.
        numbers.emplace(records);
        TppProducer& report = numbers->Producer();
        report.PrinterSetup()->SetPrinterName(QStringLiteral("Office Laser"));
        report.PrinterSetup()->SetDocumentName(QStringLiteral("Numbers"));
        report.SetDeviceType(QStringLiteral("Printer"));
        // Only the job-freed event is set in the mask; each one raises jobsFreed, and the tests
        // expect exactly 1 per Print.
        listener->EventMask().set(reportengine::kEventPrintJobFreed);
        listener->OnEventNotify = [this](TppCommunicator*, TppCommunicator*, int, TraParamList*) { ++jobsFreed; };
        report.AddEventListener(listener.get());
        return report;
    }

    // Answers the print dialog with the pages and copies typed in it and OK.
    void ScriptPrintDialog(const QString& pages, const QString& copies) {
        // Checks Pages, types the range and copies, then calls btnOKClick directly, which accepts
        // the dialog.
        runner->OnShown<TppPrintDialogWindow>(QStringLiteral("ppPrintDialog"),
                                              [pages, copies](TppPrintDialogWindow& d) {
                                                  d.rdbPages->SetChecked(true);
                                                  d.edtPageRange->SetText(pages);
                                                  d.edtCopies->SetText(copies);
                                                  d.btnOKClick();
                                              });
    }

    // Lets the cancel dialog run its job inside its modal loop; the action runs at each status text shown.
    void ScriptCancelDialog(std::function<void(TppCancelDialogWindow&)> onStatus = nullptr) {
        runner->OnShown<TppCancelDialogWindow>(QStringLiteral("ppCancelDialog"),
                                               [this, onStatus](TppCancelDialogWindow& d) {
                                                   // A zero-interval timer fires on each pass of the
                                                   // event loop. It records the message text and calls
                                                   // the action each time, and it is started only when
                                                   // an action is given.
                                                   QTimer watch;
                                                   QObject::connect(&watch, &QTimer::timeout, [&] {
                                                       statusTexts << d.memMessage->Text();
                                                       if (onStatus) onStatus(d);
                                                   });
                                                   if (onStatus) watch.start(0);
                                                   QElapsedTimer clock;
                                                   clock.start();
                                                   // Keeps the loop alive until the dialog sets a modal
                                                   // result itself, at the end of the job or on Cancel,
                                                   // giving up after 10 s.
                                                   while (d.ModalResult() == mrNone && clock.elapsed() < 10000)
                                                       QCoreApplication::processEvents();
                                                   // The final text is recorded after the loop, so
                                                   // statusTexts is never empty after a run.
                                                   statusTexts << d.memMessage->Text();
                                               });
    }

    // The PDF names come back sorted, so the comparisons against a list do not depend on creation
    // order.
    QStringList Files() const { return QDir(folder.path()).entryList({"*.pdf"}, QDir::Files, QDir::Name); }
    QString Output() const { return QDir(folder.path()).filePath(QStringLiteral("Office Laser 1.pdf")); }

    QTemporaryDir folder;
    rtl::ScopedService<prn::PrinterCatalog, FakePrinterCatalog> catalog{prn::PrinterCatalogSlot(),
                                                                        std::make_shared<FakePrinterCatalog>()};
    rtl::ScopedService<prn::PrintDriver> driver{prn::PrintDriverSlot(), std::make_shared<prn::QtPrintDriver>()};
    std::optional<rtl::ScopedService<TppPrinterList>> list;
    reportengine::EngineDialogFormsRegistration dialogs;
    ui::ScopedScriptedRunner runner;
    reportengine::EnginePtr<TppCommunicator> listener{new TppCommunicator(nullptr)};
    std::optional<NumbersReport> numbers;
    QStringList statusTexts;
    int jobsFreed = 0;
};

// The record numbers a printed page shows between its header and its footer, "Page n of m" each.
QStringList Numbers(const QString& pageText) {
    // Drops four words for the header and four for the footer. For example, "Page 2 of 5 41 42 43
    // Page 2 of 5" has 11 words, and mid(4, 3) gives 41 42 43; a page of 8 words or fewer gives an
    // empty list.
    const QStringList words = pageText.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return words.size() > 8 ? words.mid(4, words.size() - 8) : QStringList();
}

}  // namespace

TEST_F(DialogPrintTest, PagesAndCopiesChosenInThePrintDialogPrintUnderTheCancelDialog) {
    TppProducer& report = Build(120);
    ScriptPrintDialog(QStringLiteral("2-3"), QStringLiteral("2"));
    ScriptCancelDialog();
    // Print runs the print dialog, then the cancel dialog, and each goes through the runner's
    // scripts.
    report.Print();

    EXPECT_EQ(runner->Runs(), (std::vector<QString>{"ppPrintDialog", "ppCancelDialog"}));
    ASSERT_EQ(Files(), QStringList{"Office Laser 1.pdf"});
    const int pages = numbers->PageCount();
    ASSERT_GE(pages, 3);
    const QStringList texts = testing_env::PdfPageTexts(Output());
    // Pages 2 and 3, collated: 2, 3, 2, 3.
    ASSERT_EQ(texts.size(), 4);
    // Copies 1 and 2 of each page match text for text, which shows the pages were collated.
    EXPECT_EQ(texts[0], texts[2]);
    EXPECT_EQ(texts[1], texts[3]);
    const QString of = QStringLiteral(" of %1").arg(pages);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Page 2") + of)) << qPrintable(texts[0]);
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("Page 3") + of)) << qPrintable(texts[1]);
    EXPECT_TRUE(texts[1].endsWith(QStringLiteral("Page 3") + of)) << qPrintable(texts[1]);
    const QStringList second = Numbers(texts[0]);
    const QStringList third = Numbers(texts[1]);
    ASSERT_FALSE(second.isEmpty());
    ASSERT_FALSE(third.isEmpty());
    // The first number on page 3 follows the last number on page 2.
    EXPECT_EQ(third.first().toInt(), second.last().toInt() + 1);

    EXPECT_TRUE(statusTexts.last().startsWith(QStringLiteral("Printing page"))) << qPrintable(statusTexts.join('|'));
    EXPECT_EQ(jobsFreed, 1);
    // The 2 copies typed in the dialog applied only to the job; the setup is back to 1 afterwards.
    EXPECT_EQ(report.PrinterSetup()->Copies(), 1) << "the dialog's copies were the job's only";
    EXPECT_FALSE(report.Producing());
    EXPECT_EQ(report.CancelDialog(), nullptr);
    EXPECT_EQ(report.PrintDialog(), nullptr);
    // After the job, the producer holds no cancel dialog, print dialog or printer device.
    EXPECT_EQ(report.PrinterDevice(), nullptr);
}

TEST_F(DialogPrintTest, CancelWhilePagesPrintStopsTheJobAndRestoresTheSetup) {
    TppProducer& report = Build(400);
    int cancels = 0;
    // Counts the producer's cancel event, which the Cancel button must raise once.
    report.OnCancel = [&](EngineObject*) { ++cancels; };
    runner->OnShown<TppPrintDialogWindow>(QStringLiteral("ppPrintDialog"), [](TppPrintDialogWindow& d) {
        d.edtCopies->SetText(QStringLiteral("3"));
        d.btnOKClick();
    });
    bool clicked = false;
    ScriptCancelDialog([&clicked](TppCancelDialogWindow& d) {
        // The timer calls this many times, so the flag makes sure Cancel is clicked only once,
        // when the status first reports page 2.
        if (clicked || !d.memMessage->Text().startsWith(QStringLiteral("Printing page 2"))) return;
        clicked = true;
        EXPECT_TRUE(d.btnCancel->isEnabled());
        d.btnCancel->Click();
    });
    report.Print();

    EXPECT_TRUE(clicked);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(jobsFreed, 1);
    // The dialog set 3 copies for the job; after the cancel the setup is back to 1.
    EXPECT_EQ(report.PrinterSetup()->Copies(), 1);
    EXPECT_FALSE(report.Producing());
    EXPECT_EQ(report.CancelDialog(), nullptr);
    EXPECT_EQ(report.PrinterDevice(), nullptr);
    // 400 records would make more pages, so a count below 10 shows that generation stopped.
    EXPECT_LT(numbers->PageCount(), 10) << "generation stopped";
}

// Cancelling the print dialog, or the cancel dialog before its job started, prints nothing and still cleans up.
TEST_F(DialogPrintTest, AJobCancelledBeforeItsPagesPrintsNothing) {
    TppProducer& report = Build(10);
    const struct {
        const char* name;
        int printDialogAnswer;
        int cancelDialogAnswer;
    } cases[] = {{"print dialog cancelled", mrCancel, 0}, {"cancel dialog closed at once", mrOk, mrCancel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter is reset for each case, so each case must free its job exactly once.
        jobsFreed = 0;
        runner->Answer(QStringLiteral("ppPrintDialog"), c.printDialogAnswer);
        if (c.cancelDialogAnswer) runner->Answer(QStringLiteral("ppCancelDialog"), c.cancelDialogAnswer);
        report.Print();
        EXPECT_TRUE(Files().isEmpty());
        EXPECT_EQ(jobsFreed, 1);
        EXPECT_FALSE(report.Producing());
        EXPECT_EQ(report.PrinterDevice(), nullptr);
        EXPECT_EQ(report.CancelDialog(), nullptr);
    }
    // Every queued answer was used, so the cancel dialog did run in the second case.
    EXPECT_EQ(runner->PendingCount(), 0);
}

TEST_F(DialogPrintTest, AReportWithoutDataShowsTheNoDataDialog) {
    TppProducer& report = Build(0);
    // The report's no-data behaviours are set to the message dialog and a blank page.
    numbers->ShowNoDataDialog();
    report.SetShowPrintDialog(false);
    // With both of these dialogs off, the no-data dialog is the only run the runner sees.
    report.SetShowCancelDialog(false);
    int shown = 0;
    runner->OnShown<TppNoDataDialogWindow>(QStringLiteral("ppNoDataDialog"), [&](TppNoDataDialogWindow& d) {
        ++shown;
        EXPECT_EQ(d.Report(), &report);
        d.btnOK->Click();
    });
    report.Print();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(runner->Runs(), std::vector<QString>{"ppNoDataDialog"});
    EXPECT_FALSE(report.Producing());
}

TEST_F(DialogPrintTest, WithoutTheModalRunTheCancelDialogStandsWhileThePagesPrint) {
    TppProducer& report = Build(30);
    // Without its modal run, the cancel dialog is shown but does not go through the runner, which
    // is why Runs lists only the print dialog.
    report.SetModalCancelDialog(false);
    bool shownWhilePrinting = false;
    report.AfterPrint = [&](EngineObject*) {
        // AfterPrint runs while the job is still alive, so the cancel dialog can still be reached
        // here.
        auto* dialog = dynamic_cast<TppCancelDialog*>(report.CancelDialog());
        shownWhilePrinting = dialog && dialog->FormWindow()->isVisible();
    };
    runner->Answer(QStringLiteral("ppPrintDialog"), mrOk);
    report.Print();
    EXPECT_TRUE(shownWhilePrinting);
    EXPECT_EQ(runner->Runs(), std::vector<QString>{"ppPrintDialog"});
    ASSERT_EQ(Files(), QStringList{"Office Laser 1.pdf"});
    // Every generated page reached the PDF.
    EXPECT_EQ(testing_env::ReadPdfInfo(Output()).pages, numbers->PageCount());
    EXPECT_EQ(report.CancelDialog(), nullptr);
    EXPECT_EQ(jobsFreed, 1);
}

// The error reaches the caller of Print once the cancel dialog's loop has ended and the job was cleaned up.
TEST_F(DialogPrintTest, AJobThePrintSystemRefusesRaisesAfterTheCancelDialogClosed) {
    TppProducer& report = Build(10);
    // The output file is placed in a folder that does not exist, so the print system refuses the
    // job.
    report.PrinterSetup()->SetOutputFileName(QDir(folder.path()).filePath(QStringLiteral("missing/folder/out.pdf")));
    runner->Answer(QStringLiteral("ppPrintDialog"), mrOk);
    ScriptCancelDialog();
    EXPECT_THROW(report.Print(), EPrintError);
    // Both dialogs ran before the error came out.
    EXPECT_EQ(runner->Runs(), (std::vector<QString>{"ppPrintDialog", "ppCancelDialog"}));
    EXPECT_EQ(jobsFreed, 1);
    EXPECT_FALSE(report.Producing());
    EXPECT_EQ(report.CancelDialog(), nullptr);
    EXPECT_EQ(report.PrinterDevice(), nullptr);
}
