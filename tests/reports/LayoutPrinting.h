// Printing a layout through the print dialog (OK) and the cancel dialog to the test catalogue's printer, and
// reading its PDF back page by page with pdftotext -layout.
#pragma once

#include "LayoutDatabase.h"

#include "platform/print/QtPrintDriver.h"
#include "platform/printcatalog/FakePrinterCatalog.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/ModalRunner.h"
#include "reportengine/dialogs/ppCDlg.h"
#include "reportengine/dialogs/ppDialogForms.h"
#include "reportengine/dialogs/ppPDlg.h"
#include "reports/ReportSetup.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <functional>
#include <optional>

namespace layout_test {

// The lines of each page as pdftotext -layout gives them, runs of blanks collapsed, blank lines dropped.
inline QList<QStringList> LayoutPages(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(60000);
    QList<QStringList> pages;
    for (const QString& page : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'))) {
        QStringList lines;
        for (QString line : page.split(QLatin1Char('\n'))) {
            line = line.simplified();
            if (!line.isEmpty()) lines << line;
        }
        if (!lines.isEmpty()) pages << lines;
    }
    return pages;
}

inline QStringList Joined(const QList<QStringList>& pages) {
    QStringList all;
    for (const QStringList& page : pages) all += page;
    return all;
}

// With TAVORIN_UI_SHOTS set, keeps the PDF's first page there as a picture.
inline void KeepPagePicture(const QString& pdf, const QString& name) {
    const QString shots = qEnvironmentVariable("TAVORIN_UI_SHOTS");
    if (shots.isEmpty()) return;
    QProcess keep;
    keep.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-png"),
                                            QStringLiteral("-singlefile"), pdf, QDir(shots).filePath(name)});
    keep.waitForFinished(60000);
}

// The services a layout prints through, the layout database, and a setup in DejaVu Sans over all resources.
class LayoutPrintTest : public ::testing::Test {
protected:
    LayoutPrintTest() {
        catalog->SetOutputFolder(output.path());
        printers.emplace(PrinterListSlot(), std::make_shared<TppPrinterList>());
        setup.ResourcesSelection = QStringLiteral("all");
        setup.Font = setup.TitleFont = setup.HeaderFooter.HeaderFont = QStringLiteral("DejaVu Sans");
        setup.FontSize = 9;
        setup.TitleFontSize = 12;
        setup.HeaderFooter.HeaderFontSize = 9;
        setup.SortBy = QStringLiteral("Time");
        setup.DateSettings.AllDay = true;
        layout_test::LayoutDatabase::Rooms(resources, {1, 2, 3});
    }

    // Runs print, answering the print dialog with OK and letting the cancel dialog run the job; the pages of
    // the PDF written (none when nothing was printed).
    QList<QStringList> PrintWith(const std::function<void()>& print) {
        QDir(output.path()).removeRecursively();
        QDir().mkpath(output.path());
        runner->Answer(QStringLiteral("ppPrintDialog"), mrOk);
        runner->OnShown<TppCancelDialogWindow>(QStringLiteral("ppCancelDialog"), [](TppCancelDialogWindow& d) {
            QElapsedTimer clock;
            clock.start();
            while (d.ModalResult() == mrNone && clock.elapsed() < 60000) QCoreApplication::processEvents();
        });
        print();
        const QStringList files = QDir(output.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
        pdf.clear();
        if (files.isEmpty()) return {};
        pdf = QDir(output.path()).filePath(files.first());
        return LayoutPages(pdf);
    }

    // "There is nothing to print" was said once, after a beep, and nothing was printed.
    void ExpectNothingToPrint(int beepCount) {
        EXPECT_EQ(beepCount, 1);
        ASSERT_EQ(messages->Requests().size(), 1u);
        EXPECT_EQ(messages->Requests()[0].text, QStringLiteral("There is nothing to print"));
        EXPECT_EQ(messages->Requests()[0].type, mtInformation);
        EXPECT_TRUE(QDir(output.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
    }

    QTemporaryDir output;
    rtl::ScopedService<prn::PrinterCatalog, prn::FakePrinterCatalog> catalog{
        prn::PrinterCatalogSlot(), std::make_shared<prn::FakePrinterCatalog>()};
    rtl::ScopedService<prn::PrintDriver> driver{prn::PrintDriverSlot(), std::make_shared<prn::QtPrintDriver>()};
    std::optional<rtl::ScopedService<TppPrinterList>> printers;
    rtl::ScopedService<rtl::MessageService, rtl::ScriptedMessageService> messages{
        rtl::MessageServiceSlot(), std::make_shared<rtl::ScriptedMessageService>()};
    reportengine::EngineDialogFormsRegistration dialogs;
    ui::ScopedScriptedRunner runner;
    layout_test::LayoutDatabase db;
    TReportSetup setup;
    TResourceList resources;
    QString pdf;
    int beeps = 0;
};

}  // namespace layout_test
