// What the layout tests share to print a layout through the print dialog and the cancel dialog to the test
// catalogue's printer, and to read the PDF back: its lines per page as pdftotext -layout gives them, and its
// pages as pictures.
#pragma once

#include "LayoutDatabase.h"

#include "platform/print/QtPrintDriver.h"
#include "platform/printcatalog/FakePrinterCatalog.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/ModalRunner.h"
#include "reportengine/core/ppDeviceClasses.h"
#include "reportengine/core/ppTemplate.h"
#include "reportengine/dialogs/ppCDlg.h"
#include "reportengine/dialogs/ppDialogForms.h"
#include "reportengine/dialogs/ppPDlg.h"
#include "reportengine/support/PageDump.h"
#include "reportengine/support/RecordingDevice.h"
#include "reports/RBLayout.h"
#include "reports/ReportSetup.h"
#include "support/PdfReadBack.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <functional>
#include <optional>

namespace layout_test {

// The lines of each page as pdftotext -layout gives them, runs of blanks collapsed, blank lines dropped.
inline QList<QStringList> LayoutPages(const QString& path) { return testing_env::PdfLayoutLines(path); }

inline QStringList Joined(const QList<QStringList>& pages) {
    QStringList all;
    for (const QStringList& page : pages) all += page;
    return all;
}

// The pages of a layout's report as the draw commands a device receives.
inline QStringList RecordedPages(TppReport& report) {
    static const TppDeviceClass recording{reportengine::testing::RecordingDevice::StaticClass(),
                                          QStringLiteral("Recording")};
    RegisterDeviceClass(&recording);
    const QString deviceType = report.DeviceType();
    report.SetDeviceType(QStringLiteral("Recording"));
    reportengine::EnginePtr<reportengine::testing::RecordingDevice> device(
        new reportengine::testing::RecordingDevice(nullptr));
    device->SetPublisher(report.Publisher());
    report.PrintToDevices();
    QStringList pages;
    for (const auto& received : device->Received())
        if (received.page->Final && !received.page->Calculation)
            pages << reportengine::testing::DumpPage(*received.page);
    device->SetPublisher(nullptr);
    UnregisterDeviceClass(&recording);
    report.SetDeviceType(deviceType);
    return pages;
}

// The layout's report saved to a template, binary and text, and loaded back prints the pages it printed.
inline void ExpectSamePagesThroughTemplates(TppReport& report, const QString& folder) {
    const QStringList built = RecordedPages(report);
    ASSERT_FALSE(built.isEmpty());
    for (const TppFormatType format : {ftBinary, ftASCII}) {
        SCOPED_TRACE(int(format));
        TppReportTemplate* plate = report.Template();
        plate->SetFileName(QDir(folder).filePath(QStringLiteral("layout.rtm")));
        plate->Format = format;
        plate->SaveToFile();
        plate->LoadFromFile();
        EXPECT_EQ(RecordedPages(report).join(u'\n').toStdString(), built.join(u'\n').toStdString());
    }
}

// The layout's report saved to a text template at the path: the template's text.
inline QByteArray SavedTemplateText(TppReport& report, const QString& path) {
    TppReportTemplate* plate = report.Template();
    plate->SetFileName(path);
    plate->Format = ftASCII;
    plate->SaveToFile();
    QFile saved(path);
    return saved.open(QIODevice::ReadOnly) ? saved.readAll() : QByteArray();
}

// The text written over the report's template file and loaded, as a user's load from the file goes (through the event
// loop's entry, which shows a refusal).
inline void LoadTemplateText(TppReport& report, const QByteArray& text) {
    TppReportTemplate* plate = report.Template();
    QFile file(plate->FileName());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    ui::Dispatch(nullptr, [plate] { plate->LoadFromFile(); });
}

class LayoutPrintTest : public ::testing::Test {
protected:
    LayoutPrintTest() {
        catalog->SetOutputFolder(output.path());
        printers.emplace(PrinterListSlot(), std::make_shared<TppPrinterList>());
        setup.Font = setup.TitleFont = setup.HeaderFooter.HeaderFont = QStringLiteral("DejaVu Sans");
        setup.FontSize = 9;
        setup.TitleFontSize = 12;
        setup.HeaderFooter.HeaderFontSize = 9;
    }

    // Points the layout at the test printer and counts its beeps.
    void Prepare(TRBLayoutForm& layout) {
        layout.SetReportSetup(&setup);
        layout.SetDeviceName(QStringLiteral("Printer"));
        layout.Report->PrinterSetup()->SetPrinterName(QStringLiteral("Office Laser"));
        layout.Beep = [this] { ++beeps; };
    }

    // Runs print, answering the print dialog with OK and letting the cancel dialog run the job; the pages of the
    // PDF written (none when nothing was printed). The output folder is emptied first, so the pages read back are
    // this job's.
    QList<QStringList> PrintWith(const std::function<void()>& print) {
        QDir(output.path()).removeRecursively();
        QDir().mkpath(output.path());
        pdf.clear();
        runner->Answer(QStringLiteral("ppPrintDialog"), mrOk);
        runner->OnShown<TppCancelDialogWindow>(QStringLiteral("ppCancelDialog"), [](TppCancelDialogWindow& d) {
            QElapsedTimer clock;
            clock.start();
            while (d.ModalResult() == mrNone && clock.elapsed() < 60000) QCoreApplication::processEvents();
        });
        print();
        const QStringList files = QDir(output.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
        if (files.isEmpty()) return {};
        pdf = QDir(output.path()).filePath(files.first());
        return LayoutPages(pdf);
    }

    QList<QStringList> Print(TRBLayoutForm& layout) {
        return PrintWith([&layout] { layout.PrintReport(); });
    }

    // "There is nothing to print" was said once, after a beep, and nothing was printed.
    void ExpectNothingToPrint(int beepCount) {
        EXPECT_EQ(beepCount, 1);
        ASSERT_EQ(messages->Requests().size(), 1u);
        EXPECT_EQ(messages->Requests()[0].text, QStringLiteral("There is nothing to print"));
        EXPECT_EQ(messages->Requests()[0].type, mtInformation);
        EXPECT_TRUE(QDir(output.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
    }

    // A page of the last job as a picture at the resolution; kept as <name>.png under TAVORIN_UI_SHOTS when
    // that is set and a name is given.
    QImage PagePicture(int page, int dpi, const QString& name = {}) const {
        const QString stem = QDir(output.path()).filePath(QStringLiteral("page"));
        QProcess render;
        render.start(QStringLiteral("pdftoppm"), {"-r", QString::number(dpi), "-png", "-singlefile", "-f",
                                                  QString::number(page), "-l", QString::number(page), pdf, stem});
        render.waitForFinished(60000);
        const QImage picture(stem + QStringLiteral(".png"));
        const QString shots = qEnvironmentVariable("TAVORIN_UI_SHOTS");
        if (!shots.isEmpty() && !name.isEmpty()) picture.save(QDir(shots).filePath(name + QStringLiteral(".png")));
        return picture;
    }

    // The words of the last job that print in a bold font, which pdftohtml's XML marks with <b>.
    QStringList BoldWords() const {
        QProcess process;
        process.start(QStringLiteral("pdftohtml"), {"-xml", "-stdout", "-i", "-q", pdf});
        process.waitForFinished(60000);
        const QString xml = QString::fromUtf8(process.readAllStandardOutput());
        QStringList words;
        for (const auto& match : QRegularExpression(QStringLiteral("<text [^>]*><b>([^<]*)</b>")).globalMatch(xml))
            words << match.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        return words;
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
    LayoutDatabase db;
    TReportSetup setup;
    QString pdf;
    int beeps = 0;
};

// The list layouts' setting: all rooms of the layout database, all day, sorted by time.
class AllRoomsPrintTest : public LayoutPrintTest {
protected:
    AllRoomsPrintTest() {
        setup.ResourcesSelection = QStringLiteral("all");
        setup.SortBy = QStringLiteral("Time");
        setup.DateSettings.AllDay = true;
        LayoutDatabase::Rooms(resources, {1, 2, 3});
    }

    TResourceList resources;
};

}  // namespace layout_test
