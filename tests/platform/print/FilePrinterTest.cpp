// The system catalogue's file printer "Print to PDF": listed after the system's queues, and a job on it writes
// the PDF file the user names in the save dialog, offered in the documents folder under the document's name.
#include "platform/print/QtPrintDriver.h"
#include "platform/print/QtPrinterCatalog.h"
#include "platform/printcatalog/DeviceMode.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FaultInjection.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/ModalRunner.h"
#include "support/KilledPrintJob.h"
#include "support/PdfReadBack.h"
#include "support/ScopedEnvironment.h"
#include "support/SmallFileSystem.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFileDialog>
#include <QLocale>
#include <QPainter>
#include <QTemporaryDir>

using namespace prn;

namespace {

class FilePrinterTest : public ::testing::Test {
protected:
    FilePrinterTest() {
        // A home of its own, so that the documents folder is known and nothing lands in the user's.
        env.Set("HOME", QFile::encodeName(home.path()));
        env.Set("XDG_CONFIG_HOME", QFile::encodeName(QDir(home.path()).filePath(QStringLiteral(".config"))));
        QDir(home.path()).mkpath(QStringLiteral("Documents"));
    }

    // Prints one page with the text; false when the job was cancelled.
    bool PrintOnePage(const QString& text) {
        const std::optional<DeviceMode> mode = DefaultDeviceMode(FilePrinterName());
        EXPECT_TRUE(mode.has_value());
        QString reason;
        std::unique_ptr<PrintJob> job;
        try {
            job = driver.StartDocument(*mode, QStringLiteral("Weekly list"), QString(), reason);
        } catch (const EAbort&) {
            return false;
        }
        EXPECT_TRUE(job) << reason.toStdString();
        EXPECT_EQ(job->StartPage(*mode), QString());
        job->Painter().setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
        job->Painter().drawText(QPoint(600, 1200), text);
        job->EndPage();
        EXPECT_EQ(job->EndDocument(), QString());
        return true;
    }

    // Writes a page saying "This week" to the file: the job's answer, empty when it went well.
    QString WriteWeek(const QString& target) {
        const std::optional<DeviceMode> mode = DefaultDeviceMode(FilePrinterName());
        if (!mode) return QStringLiteral("no device mode");
        QString reason;
        std::unique_ptr<PrintJob> job = driver.StartDocument(*mode, QStringLiteral("Weekly list"), target, reason);
        if (!job) return reason;
        reason = job->StartPage(*mode);
        if (!reason.isEmpty()) return reason;
        job->Painter().drawText(QPoint(600, 1200), QStringLiteral("This week"));
        job->EndPage();
        return job->EndDocument();
    }

    QTemporaryDir home;
    QTemporaryDir out;
    testing_env::ScopedEnvironment env;
    rtl::ScopedService<PrinterCatalog> catalog{PrinterCatalogSlot(), std::make_shared<QtPrinterCatalog>()};
    ui::ScopedScriptedRunner runner;
    QtPrintDriver driver;
};

}  // namespace

TEST_F(FilePrinterTest, IsListedLastWithCommonPapersAndIsNoSystemQueue) {
    const QList<PrinterEntry> printers = CurrentPrinterCatalog().Printers();
    ASSERT_FALSE(printers.isEmpty());
    EXPECT_EQ(printers.last().name, "Print to PDF");
    EXPECT_TRUE(CurrentPrinterCatalog().IsFilePrinter(QStringLiteral("Print to PDF")));
    const std::optional<DriverCapabilities> capabilities = CurrentPrinterCatalog().Capabilities("Print to PDF");
    ASSERT_TRUE(capabilities);
    EXPECT_TRUE(capabilities->paperCodes.contains(9)) << "A4";
    EXPECT_TRUE(capabilities->paperCodes.contains(1)) << "Letter";
    EXPECT_EQ(capabilities->paperNames.size(), capabilities->paperSizes.size());
    if (printers.size() == 1) {
        EXPECT_EQ(CurrentPrinterCatalog().DefaultPrinterName(), "Print to PDF");
    }
}

TEST_F(FilePrinterTest, AJobWritesTheFileNamedInTheSaveDialogAndCancelThereCancelsIt) {
    const QString documents = QDir(home.path()).filePath(QStringLiteral("Documents"));
    const QString chosen = QDir(out.path()).filePath(QStringLiteral("week.pdf"));
    runner->OnShown<QFileDialog>(QStringLiteral("TSaveDialog"), [&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(QDir(dialog.directory()).absolutePath(), QDir(documents).absolutePath());
        ASSERT_FALSE(dialog.selectedFiles().isEmpty());
        EXPECT_EQ(QFileInfo(dialog.selectedFiles().first()).fileName(), "Weekly list.pdf");
        dialog.setDirectory(out.path());
        dialog.selectFile(QStringLiteral("week"));
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    ASSERT_TRUE(PrintOnePage(QStringLiteral("Printed as PDF")));
    ASSERT_TRUE(QFile::exists(chosen));
    const QStringList pages = testing_env::PdfPageTexts(chosen);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages.first().trimmed(), "Printed as PDF");

    runner->Answer(QStringLiteral("TSaveDialog"), mrCancel);
    EXPECT_FALSE(PrintOnePage(QStringLiteral("Never")));
    EXPECT_EQ(QDir(documents).entryList(QDir::Files), QStringList());
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{"week.pdf"});
}

// The file holds each page on its own paper and orientation, drawn from the paper's corner, at the printer's
// resolution, under the document's name; a new document starts on the paper of the user's country.
TEST_F(FilePrinterTest, AFileHasEachPagesPaperAndOrientationFromItsCornerUnderTheDocumentsName) {
    constexpr int kLetter = 1;
    constexpr int kA4 = 9;
    for (const auto& [locale, paper] : {std::pair{"en_US", kLetter}, {"de_DE", kA4}}) {
        const QLocale saved;
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        const std::optional<DeviceMode> mode = DefaultDeviceMode(FilePrinterName());
        QLocale::setDefault(saved);
        ASSERT_TRUE(mode.has_value());
        EXPECT_EQ(mode->dmPaperSize, paper) << locale;
    }
    std::optional<DeviceMode> mode = DefaultDeviceMode(FilePrinterName());
    ASSERT_TRUE(mode.has_value());
    const QString target = QDir(out.path()).filePath(QStringLiteral("two.pdf"));
    QString reason;
    std::unique_ptr<PrintJob> job = driver.StartDocument(*mode, QStringLiteral("Weekly list"), target, reason);
    ASSERT_TRUE(job) << reason.toStdString();
    for (const auto& [paper, orientation] : {std::pair{kA4, DMORIENT_PORTRAIT}, {kLetter, DMORIENT_LANDSCAPE}}) {
        mode->dmPaperSize = paper;
        mode->dmOrientation = orientation;
        ASSERT_EQ(job->StartPage(*mode), QString());
        // Half an inch from the left edge, at the printer's 1200 dots an inch.
        job->Painter().setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
        job->Painter().drawText(QPoint(600, 1200), QStringLiteral("Corner"));
        job->EndPage();
    }
    ASSERT_EQ(job->EndDocument(), QString());
    const testing_env::PdfInfo info = testing_env::ReadPdfInfo(target);
    ASSERT_EQ(info.pages, 2);
    EXPECT_EQ(info.title, "Weekly list");
    const QList<QSizeF> expected{QSizeF(595.276, 841.89), QSizeF(792, 612)};
    for (int page = 0; page < 2; ++page) {
        EXPECT_NEAR(info.pageSizes.value(page).width(), expected[page].width(), 0.5) << page;
        EXPECT_NEAR(info.pageSizes.value(page).height(), expected[page].height(), 0.5) << page;
        const QList<testing_env::PdfWord> words = testing_env::PdfPageWords(target, page + 1);
        ASSERT_EQ(words.size(), 1) << page;
        EXPECT_NEAR(words.first().box.left(), 36, 1) << page;
    }
}

// A PDF file takes its name only once whole: a job abandoned part-way or one whose file cannot be completed
// leaves the file that was there as it was, and nothing beside it.
TEST_F(FilePrinterTest, AJobThatDoesNotFinishLeavesTheFileThatWasThere) {
    const QString target = QDir(out.path()).filePath(QStringLiteral("week.pdf"));
    {
        QFile previous(target);
        ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
        previous.write("last week");
    }
    const auto readTarget = [&] {
        QFile file(target);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const std::optional<DeviceMode> mode = DefaultDeviceMode(FilePrinterName());
    ASSERT_TRUE(mode.has_value());
    const auto startPage = [&]() -> std::unique_ptr<PrintJob> {
        QString reason;
        std::unique_ptr<PrintJob> job = driver.StartDocument(*mode, QStringLiteral("Weekly list"), target, reason);
        EXPECT_TRUE(job) << reason.toStdString();
        if (job) {
            EXPECT_EQ(job->StartPage(*mode), QString());
        }
        if (job) job->Painter().drawText(QPoint(600, 1200), QStringLiteral("This week"));
        return job;
    };

    std::unique_ptr<PrintJob> abandoned = startPage();
    abandoned.reset();
    EXPECT_EQ(readTarget(), "last week");
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"week.pdf"});

    for (int point : {1, 2}) {
        std::unique_ptr<PrintJob> job = startPage();
        ASSERT_TRUE(job);
        rtl::ScopedFault fault(point, rtl::Fault::DiskFull);
        EXPECT_NE(job->EndDocument(), QString()) << point;
        EXPECT_TRUE(fault.Hit()) << point;
        EXPECT_EQ(readTarget(), "last week") << point;
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"week.pdf"}) << point;
    }

    std::unique_ptr<PrintJob> finished = startPage();
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->EndDocument(), QString());
    EXPECT_EQ(testing_env::PdfPageTexts(target).value(0).trimmed(), "This week");
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"week.pdf"});
}

// A PDF file is a file of the user's like any other: a new one gets the mode the umask leaves, and one written over
// a shared file keeps that file's mode, so that the others who read it still can.
TEST_F(FilePrinterTest, AWrittenFileTakesTheUsersModeOrTheModeOfTheFileItReplaces) {
    const auto modeOf = [](const QString& path) {
        struct stat info = {};
        EXPECT_EQ(stat(QFile::encodeName(path).constData(), &info), 0);
        return info.st_mode & 07777;
    };
    const mode_t previousMask = umask(027);
    const QString fresh = QDir(out.path()).filePath(QStringLiteral("fresh.pdf"));
    EXPECT_EQ(WriteWeek(fresh), QString());
    EXPECT_EQ(modeOf(fresh), 0640u);

    const QString shared = QDir(out.path()).filePath(QStringLiteral("shared.pdf"));
    {
        QFile previous(shared);
        ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
        previous.write("last week");
    }
    ASSERT_EQ(chmod(QFile::encodeName(shared).constData(), 0664), 0);
    EXPECT_EQ(WriteWeek(shared), QString());
    umask(previousMask);
    EXPECT_EQ(modeOf(shared), 0664u);
    EXPECT_EQ(testing_env::PdfPageTexts(shared).value(0).trimmed(), "This week");
}

// A folder that may not be written is found before the document is made: the job is refused naming the file, and the
// file there stays as it was.
TEST_F(FilePrinterTest, AFolderThatMayNotBeWrittenIsRefusedAtOnce) {
    const QString target = QDir(out.path()).filePath(QStringLiteral("week.pdf"));
    {
        QFile previous(target);
        ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
        previous.write("last week");
    }
    testing_env::ReadOnlyFolder readOnly(out.path());
    if (!readOnly.ReadOnly()) GTEST_SKIP() << "a folder cannot be made read-only here";
    const std::optional<DeviceMode> mode = DefaultDeviceMode(FilePrinterName());
    ASSERT_TRUE(mode.has_value());
    QString reason;
    EXPECT_FALSE(driver.StartDocument(*mode, QStringLiteral("Weekly list"), target, reason));
    EXPECT_TRUE(reason.contains(target)) << reason.toStdString();
    QFile after(target);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), "last week");
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"week.pdf"});
}

// A document's name that no folder takes as it is (control characters, line breaks, separators, longer than a name
// may be) is offered as a name of one line that fits, and the job writes that file.
TEST_F(FilePrinterTest, TheNameOfferedForAnyDocumentNameIsOneAFolderTakes) {
    const std::optional<DeviceMode> mode = DefaultDeviceMode(FilePrinterName());
    ASSERT_TRUE(mode.has_value());
    QString offered;
    runner->OnShown<QFileDialog>(QStringLiteral("TSaveDialog"), [&](QFileDialog& dialog) {
        ASSERT_FALSE(dialog.selectedFiles().isEmpty());
        offered = QFileInfo(dialog.selectedFiles().first()).fileName();
        dialog.setDirectory(out.path());
        dialog.selectFile(offered);
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    const QString name = QStringLiteral("Bookings\nfor\tRoom A/B \x07") + QString(300, QChar(0x65e5));
    QString reason;
    std::unique_ptr<PrintJob> job = driver.StartDocument(*mode, name, QString(), reason);
    ASSERT_TRUE(job) << reason.toStdString();
    EXPECT_TRUE(offered.startsWith(QStringLiteral("Bookings for Room A_B \u65e5"))) << offered.toStdString();
    EXPECT_TRUE(offered.endsWith(QStringLiteral(".pdf")));
    EXPECT_LE(offered.toUtf8().size(), 255);
    ASSERT_EQ(job->StartPage(*mode), QString());
    job->EndPage();
    EXPECT_EQ(job->EndDocument(), QString());
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{offered});
}

// A name taken by a folder while the job ran: the job ends saying why the file could not take its name, the folder
// stays, and no document is left beside it.
TEST_F(FilePrinterTest, ANameTakenByAFolderMeanwhileSaysWhyAtTheEnd) {
    const std::optional<DeviceMode> mode = DefaultDeviceMode(FilePrinterName());
    ASSERT_TRUE(mode.has_value());
    const QString target = QDir(out.path()).filePath(QStringLiteral("week.pdf"));
    QString reason;
    std::unique_ptr<PrintJob> job = driver.StartDocument(*mode, QStringLiteral("Weekly list"), target, reason);
    ASSERT_TRUE(job) << reason.toStdString();
    ASSERT_EQ(job->StartPage(*mode), QString());
    job->EndPage();
    ASSERT_TRUE(QDir().mkpath(QDir(target).filePath(QStringLiteral("inside"))));
    reason = job->EndDocument();
    EXPECT_TRUE(reason.contains(target)) << reason.toStdString();
    EXPECT_FALSE(reason.contains(QStringLiteral("disk full"))) << reason.toStdString();
    EXPECT_TRUE(QFileInfo(target).isDir());
    EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"week.pdf"});
}

// A file name as long as the file system takes, in one byte or in several per character, is written under it.
TEST_F(FilePrinterTest, AFileNameAsLongAsTheSystemTakesIsWritten) {
    for (const QString& stem : {QString(251, u'a'), QString(83, QChar(0x65e5))}) {
        const QString name = stem + QStringLiteral(".pdf");
        ASSERT_LE(name.toUtf8().size(), 255);
        const QString target = QDir(out.path()).filePath(name);
        EXPECT_EQ(WriteWeek(target), QString());
        EXPECT_EQ(testing_env::PdfPageTexts(target).value(0).trimmed(), "This week");
    }
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// A name that is a folder is refused before anything is written, naming the folder and why, and the folder and
// what is beside it stay as they were.
TEST_F(FilePrinterTest, AFolderNamedAsTheFileIsRefusedAtOnce) {
    const std::optional<DeviceMode> mode = DefaultDeviceMode(FilePrinterName());
    ASSERT_TRUE(mode.has_value());
    const QString folder = QDir(out.path()).filePath(QStringLiteral("week"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QString reason;
    EXPECT_FALSE(driver.StartDocument(*mode, QStringLiteral("Weekly list"), folder, reason));
    EXPECT_TRUE(reason.contains(folder)) << reason.toStdString();
    EXPECT_TRUE(reason.contains(QString::fromLocal8Bit(strerror(EISDIR)))) << reason.toStdString();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"week"});
}

// A job killed while it writes leaves the file that was there, and the next job to that file takes away the partial
// document the killed one left beside it; a document another job is still writing there stays.
TEST_F(FilePrinterTest, AKilledJobLeavesTheFileThatWasThereAndTheNextJobClearsItsRemains) {
    const QString target = QDir(out.path()).filePath(QStringLiteral("week.pdf"));
    {
        QFile previous(target);
        ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
        previous.write("last week");
    }
    const std::optional<DeviceMode> mode = DefaultDeviceMode(FilePrinterName());
    ASSERT_TRUE(mode.has_value());
    const auto startPages = [&](int pages) { return testing_env::StartPages(driver, *mode, target, pages); };
    ASSERT_TRUE(testing_env::KillJobWhileItWrites(driver, *mode, target));
    const QDir::Filters all = QDir::Files | QDir::Hidden;
    const auto readTarget = [&] {
        QFile file(target);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    EXPECT_EQ(readTarget(), "last week");
    ASSERT_EQ(QDir(out.path()).entryList(all).size(), 2) << "the killed job's remains";

    std::unique_ptr<PrintJob> writing = startPages(1);
    ASSERT_TRUE(writing);
    std::unique_ptr<PrintJob> next = startPages(1);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->EndDocument(), QString());
    EXPECT_EQ(QDir(out.path()).entryList(all).size(), 2) << "the file and the document still being written";
    EXPECT_EQ(writing->EndDocument(), QString());
    EXPECT_EQ(QDir(out.path()).entryList(all), QStringList{"week.pdf"});
}
