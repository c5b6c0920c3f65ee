// The document cycle over QPainter on a PDF device. Each page is laid out from its device mode before it begins,
// and measured before anything is painted, since a painting printer no longer answers for its new page. A
// document for a print system queue is written as PDF and handed over through libcups, since Qt's own hand-over
// keeps the print system's answer to itself. A document for a file is written by QPdfWriter, since a QPrinter
// asks the print system for its default printer as it is made, and waits long on one that does not answer.
#include "platform/print/QtPrintDriver.h"

#include "platform/print/CupsQueues.h"
#include "platform/print/PrinterPropertiesForm.h"

#include "platform/rtl/AbandonedFiles.h"
#include "platform/rtl/DurableFiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"
#include "platform/ui/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <mutex>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace prn {

namespace {

// The documents printing now, on any thread; the allocator keeps freed heap while there are any.
std::mutex& HeapKeptLock() {
    static std::mutex lock;
    return lock;
}
int heapKeepers = 0;

void KeepHeap(bool keep) {
#ifdef __GLIBC__
    // The largest blocks still come from the heap, and it shrinks only past far more than a page's worth; at the
    // end the allocator's own defaults return and what is free goes back to the system.
    constexpr int kDefaultThreshold = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, keep ? 32 * 1024 * 1024 : kDefaultThreshold);
    mallopt(M_TRIM_THRESHOLD, keep ? 256 * 1024 * 1024 : kDefaultThreshold);
    if (!keep) malloc_trim(0);
#else
    (void)keep;
#endif
}

}  // namespace

std::shared_ptr<void> KeepHeapWhilePrinting() {
    {
        const std::lock_guard guard(HeapKeptLock());
        if (heapKeepers++ == 0) KeepHeap(true);
    }
    return std::shared_ptr<void>(nullptr, [](void*) {
        const std::lock_guard guard(HeapKeptLock());
        if (--heapKeepers == 0) KeepHeap(false);
    });
}

bool HeapKeptForPrinting() {
    const std::lock_guard guard(HeapKeptLock());
    return heapKeepers > 0;
}

namespace {

QPrinter::DuplexMode DuplexOf(const DeviceMode& mode) {
    switch (mode.dmDuplex) {
        case DMDUP_VERTICAL: return QPrinter::DuplexLongSide;
        case DMDUP_HORIZONTAL: return QPrinter::DuplexShortSide;
        default: return QPrinter::DuplexNone;
    }
}

QPageLayout LayoutOf(const DeviceMode& mode, const DriverCapabilities& capabilities) {
    const QSize tenths = PaperSizeTenths(mode, capabilities);
    const QPageSize size(QSizeF(tenths.width() / 10.0, tenths.height() / 10.0), QPageSize::Millimeter, QString(),
                         QPageSize::FuzzyMatch);
    const auto orientation = mode.dmOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait;
    return QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0));
}

// The output folder's names of documents still being written: their files appear only when they are whole.
std::mutex reservedLock;
QSet<QString> reservedNames;

// The first free "<printer> <n>.pdf" in the folder, reserved until ReleaseName.
QString NextFileInFolder(const QString& folder, const QString& printerName) {
    const QDir dir(folder);
    const std::lock_guard guard(reservedLock);
    for (int n = 1;; ++n) {
        const QString path = dir.filePath(QStringLiteral("%1 %2.pdf").arg(printerName).arg(n));
        if (QFile::exists(path) || reservedNames.contains(path)) continue;
        reservedNames.insert(path);
        return path;
    }
}

void ReleaseName(const QString& path) {
    const std::lock_guard guard(reservedLock);
    reservedNames.remove(path);
}

// The text cut at its end to at most the bytes in a file name (UTF-8), never inside a character.
QString WithinBytes(QString text, qsizetype bytes) {
    while (text.toUtf8().size() > bytes) text.chop(text.size() >= 2 && text.back().isLowSurrogate() ? 2 : 1);
    return text;
}

// The file a document of the file printer goes to, asked for with the document's name in the user's documents
// folder offered; Cancel stops the job without a message.
QString AskForPdfFile(const QString& documentName) {
    // The name offered is one a folder takes: no folder separators or control characters, one line, and short
    // enough with its extension.
    QString base;
    for (const QChar c : documentName)
        base += c == QLatin1Char('/') ? QLatin1Char('_') : c.isPrint() ? c : QLatin1Char(' ');
    base = base.simplified();
    base = WithinBytes(base, 200);
    if (base.isEmpty()) base = QStringLiteral("Document");
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    TSaveDialog dialog(nullptr);
    dialog.SetFilter(QStringLiteral("PDF files (*.pdf)|*.pdf"));
    dialog.SetDefaultExt(QStringLiteral("pdf"));
    dialog.SetFileName(QDir(folder).filePath(base + QStringLiteral(".pdf")));
    dialog.SetOptions({ofHideReadOnly, ofEnableSizing, ofOverwritePrompt});
    if (!dialog.Execute() || dialog.FileName().isEmpty()) Abort();
    return dialog.FileName();
}

QString PrinterUnreachable(const QString& printerName) {
    return QStringLiteral("The printer \"%1\" cannot be reached.").arg(printerName);
}

// The sentence with the print system's reason in brackets before its full stop.
QString WithReason(const QString& text, const QString& reason) {
    return (reason.isEmpty() ? text : text + QStringLiteral(" (%1)").arg(reason)) + QLatin1Char('.');
}

// Why a queue cannot take a document, as the print system answered; empty when it can.
QString QueueProblem(const QString& queue, const PrintSystemAnswer& answer) {
    switch (answer.kind) {
        case PrintSystemAnswer::Kind::Fine: return {};
        case PrintSystemAnswer::Kind::SystemDown:
            return WithReason(
                QStringLiteral("The print system cannot be reached, so nothing can be printed on \"%1\"").arg(queue),
                answer.reason);
        case PrintSystemAnswer::Kind::NotAnswering:
            return WithReason(
                QStringLiteral("The print system is not answering, so nothing can be printed on \"%1\"").arg(queue),
                answer.reason);
        case PrintSystemAnswer::Kind::Unknown:
            return WithReason(QStringLiteral("The print system has no printer \"%1\"").arg(queue), answer.reason);
        case PrintSystemAnswer::Kind::Refused:
            return WithReason(QStringLiteral("The printer \"%1\" does not accept jobs").arg(queue), answer.reason);
        case PrintSystemAnswer::Kind::Stopped:
            return WithReason(QStringLiteral("The print system stopped the job on \"%1\"").arg(queue), answer.reason);
        case PrintSystemAnswer::Kind::Waiting: return {};
    }
    return {};
}

// Tells that the queue took the job and holds it; from a job printing in the background, once the program's own
// thread is free.
void TellJobWaits(const QString& queue, const PrintSystemAnswer& answer) {
    const QString text =
        WithReason(QStringLiteral("The printer \"%1\" holds the job until it is resumed").arg(queue), answer.reason);
    const auto tell = [text] { MessageDlg(text, mtInformation, {mbOK}); };
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() == application->thread()) tell();
    else QMetaObject::invokeMethod(application, tell, Qt::QueuedConnection);
}

// Why a finished document did not become a job on the queue; empty when the print system holds it.
QString SubmissionProblem(const QString& queue, const PrintSystemAnswer& answer) {
    switch (answer.kind) {
        case PrintSystemAnswer::Kind::Fine:
        case PrintSystemAnswer::Kind::Waiting: return {};
        case PrintSystemAnswer::Kind::SystemDown:
        case PrintSystemAnswer::Kind::NotAnswering:
            return WithReason(
                       QStringLiteral("The print system could not be reached to take the job for \"%1\"").arg(queue),
                       answer.reason) +
                   QStringLiteral(" Nothing was printed.");
        case PrintSystemAnswer::Kind::Stopped: return QueueProblem(queue, answer);
        default:
            return WithReason(QStringLiteral("The print system did not take the job for \"%1\"").arg(queue),
                              answer.reason) +
                   QStringLiteral(" Nothing was printed.");
    }
}

// The job options that print the mode as laid out: its paper and bin by the print system's names, its sides and
// copies. The pages themselves carry their size and orientation.
QStringList JobOptions(const DeviceMode& mode, const DriverCapabilities& capabilities) {
    QStringList options;
    const qsizetype paper = capabilities.paperCodes.indexOf(mode.dmPaperSize);
    if ((mode.dmFields & DM_PAPERSIZE) && paper >= 0 && !capabilities.paperOptions.value(paper).isEmpty())
        options << capabilities.paperOptions[paper];
    const qsizetype bin = capabilities.binCodes.indexOf(mode.dmDefaultSource);
    if ((mode.dmFields & DM_DEFAULTSOURCE) && bin >= 0 && !capabilities.binOptions.value(bin).isEmpty())
        options << capabilities.binOptions[bin];
    switch (mode.dmDuplex) {
        case DMDUP_VERTICAL: options << QStringLiteral("sides=two-sided-long-edge"); break;
        case DMDUP_HORIZONTAL: options << QStringLiteral("sides=two-sided-short-edge"); break;
        default: options << QStringLiteral("sides=one-sided"); break;
    }
    options << QStringLiteral("copies=%1").arg(std::max(1, mode.dmCopies));
    return options;
}

// The part of a file's name its work file is named by: the whole name, unless the work file's name (a dot, the name,
// a dot, six characters and ".pdf") would then be longer than a folder takes (255 bytes).
QString WorkStem(const QString& name) { return WithinBytes(name, 255 - 12); }

// The umask of the process, read without changing it (other threads may be creating files).
mode_t ProcessUmask() {
    QFile status(QStringLiteral("/proc/self/status"));
    // The file tells no size, so it is read whole rather than to its end.
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (!line.startsWith("Umask:")) continue;
            bool ok = false;
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok) return mode_t(mask);
        }
    return 022;
}

// The private work file takes the mode a new file of the user gets, or the mode and group of the file it replaces,
// so that a document written over a shared file stays readable by those who read it.
void GiveModeOfTarget(const QString& work, const QString& target) {
    const QByteArray path = QFile::encodeName(work);
    struct stat existing = {};
    if (stat(QFile::encodeName(target).constData(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        if (chown(path.constData(), uid_t(-1), existing.st_gid) != 0) {
            // Not a member of that group: the file keeps the writer's.
        }
        chmod(path.constData(), existing.st_mode & 07777);
        return;
    }
    chmod(path.constData(), 0666 & ~ProcessUmask());
}

// Whether Qt wrote the whole document: it reports no write error, and a full disk cuts the file short of the
// end-of-file marker it writes last.
bool IsWholePdf(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16) return false;
    file.seek(file.size() - 16);
    return file.read(16).contains("%%EOF");
}

class QtPrintJob : public PrintJob {
public:
    QtPrintJob(const DriverCapabilities& capabilities, const QString& printerName, const QString& documentName)
        : capabilities_(capabilities), printerName_(printerName), title_(documentName) {}

    // The document goes to the queue as a job when it ends, written to a private file until then.
    QString WriteForQueue() {
        const QString error = CreateWork(QDir(QDir::tempPath()), QStringLiteral("tavorin-job-XXXXXX.pdf"));
        if (!error.isNull()) return QStringLiteral("Cannot create a file for the print job. %1").arg(error);
        queue_ = printerName_;
        return MakePrinter();
    }

    // A PDF file is written under a hidden name beside the target and takes the target's name only when whole,
    // so that a cancelled or failed job, a full disk or a crash leaves the file that was there as it was. The
    // pages of a printer (the catalogue's folder in place of its queue) are made as for its queue.
    QString WriteToFile(const QString& target, bool printerPages) {
        const QFileInfo info(target);
        // Found now rather than after the whole document was made for a name that cannot take it.
        if (info.isDir())
            return QStringLiteral("Cannot create file \"%1\". %2")
                .arg(target, QString::fromLocal8Bit(strerror(EISDIR)));
        const QString error =
            CreateWork(info.dir(), QLatin1Char('.') + WorkStem(info.fileName()) + QStringLiteral(".XXXXXX.pdf"));
        if (!error.isNull()) return QStringLiteral("Cannot create file \"%1\". %2").arg(target, error);
        target_ = target;
        if (printerPages) return MakePrinter();
        MakeWriter();
        return {};
    }

    QString StartPage(const DeviceMode& mode) override {
        if (!begun_) options_ = JobOptions(mode, capabilities_);
        device_->setPageLayout(LayoutOf(mode, capabilities_));
        if (printer_) printer_->setDuplex(DuplexOf(mode));
        DriverCapabilities measured = capabilities_;
        measured.resolution = device_->logicalDpiX();
        metrics_ = MeasurePage(mode, measured);
        if (!begun_) {
            if (!painter_.begin(device_.get()))
                return WriteProblem(
                    QStringLiteral("The print system did not accept a document for %1").arg(printerName_));
            begun_ = true;
        } else if (!device_->newPage()) {
            return WriteProblem(QStringLiteral("The print system could not begin a new page on %1").arg(printerName_));
        }
        return {};
    }

    void EndPage() override {}

    QString EndDocument() override {
        if (!begun_) return {};
        begun_ = false;
        if (!painter_.end()) {
            RemoveWork();
            return QStringLiteral("The print system did not take the document for %1").arg(printerName_);
        }
        if (work_.isEmpty()) return {};
        if (!queue_.isEmpty()) return Submit();
        GiveModeOfTarget(work_, target_);
        if (!IsWholePdf(work_) || !rtl::FlushFileDurably(work_)) {
            RemoveWork();
            return QStringLiteral("The file \"%1\" could not be written. Is the disk full?").arg(target_);
        }
        errno = 0;
        if (!rtl::ReplaceFileDurably(work_, target_)) {
            // The document is whole: what stood in the way is the name, which the system's reason tells.
            const int error = errno;
            RemoveWork();
            return QStringLiteral("The file \"%1\" could not be replaced. %2")
                .arg(target_,
                     error != 0 ? QString::fromLocal8Bit(strerror(error)) : QStringLiteral("Is the disk full?"));
        }
        work_.clear();
        UnlockWork();
        return {};
    }

    void Abort() override {
        if (begun_) {
            begun_ = false;
            painter_.end();
        }
        RemoveWork();
    }

    QPainter& Painter() override { return painter_; }
    PageMetrics Metrics() const override { return metrics_; }

    ~QtPrintJob() override {
        Abort();
        if (!reservedName_.isEmpty()) ReleaseName(reservedName_);
    }

    void KeepReservedName(const QString& path) { reservedName_ = path; }

private:
    // A printer writing PDF to the work file, with the queue's resolution and colour. It makes no copies: the
    // engine prints its copies itself. It is made on a thread of its own, since making a QPrinter asks the print
    // system for its default printer; why not when the system did not answer in time.
    QString MakePrinter() {
        const auto made = std::make_shared<std::unique_ptr<QPrinter>>();
        if (!AskBriefly([made] { *made = std::make_unique<QPrinter>(QPrinter::HighResolution); }))
            return QueueProblem(printerName_, {PrintSystemAnswer::Kind::NotAnswering, {}});
        std::unique_ptr<QPrinter> printer = std::move(*made);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(work_);
        if (capabilities_.resolution > 0) printer->setResolution(capabilities_.resolution);
        printer->setFullPage(true);
        printer->setDocName(title_);
        printer->setCopyCount(1);
        printer->setColorMode(capabilities_.colour ? QPrinter::Color : QPrinter::GrayScale);
        printer_ = printer.get();
        device_ = std::move(printer);
        return {};
    }

    // A PDF writer on the work file: its pages have no margins, as a full-page printer's.
    void MakeWriter() {
        auto writer = std::make_unique<QPdfWriter>(work_);
        if (capabilities_.resolution > 0) writer->setResolution(capabilities_.resolution);
        writer->setTitle(title_);
        device_ = std::move(writer);
    }

    QString Submit() {
        QString problem;
        if (!IsWholePdf(work_))
            problem = QStringLiteral("The print job for \"%1\" could not be written. Is the disk full?").arg(queue_);
        else {
            const PrintSystemAnswer answer = SubmitPdfJob(queue_, title_, work_, options_);
            if (answer.kind == PrintSystemAnswer::Kind::Waiting) TellJobWaits(queue_, answer);
            problem = SubmissionProblem(queue_, answer);
        }
        RemoveWork();
        return problem;
    }

    // Why a document written to a file failed: the disk refused what was written so far.
    QString WriteProblem(const QString& otherwise) const {
        if (!queue_.isEmpty())
            return QStringLiteral("The print job for \"%1\" could not be written. Is the disk full?").arg(queue_);
        if (!target_.isEmpty())
            return QStringLiteral("The file \"%1\" could not be written. Is the disk full?").arg(target_);
        return otherwise;
    }

    void RemoveWork() {
        if (!work_.isEmpty()) QFile::remove(std::exchange(work_, QString()));
        UnlockWork();
    }

    // A work file is locked while its job lives, so that the next job to the same file can tell the documents of
    // jobs that were killed (their lock went with them) from those still being written.
    void UnlockWork() {
        if (workLock_ >= 0) close(std::exchange(workLock_, -1));
    }
    // Creates the work file in the folder, named by the pattern (its XXXXXX made unique) and locked, after taking
    // away the work files by the same pattern that killed jobs left there: those no job holds locked. The
    // system's reason when it cannot, else a null text.
    QString CreateWork(const QDir& folder, const QString& pattern) {
        RemoveAbandonedWork(folder, pattern);
        QTemporaryFile work(folder.filePath(pattern));
        work.setAutoRemove(false);
        if (!work.open()) return work.errorString();
        work_ = work.fileName();
        // Locked before the name is let go, through the same open file.
        workLock_ = rtl::LockedDescriptor(fcntl(work.handle(), F_DUPFD_CLOEXEC, 0));
        work.close();
        return {};
    }
    static void RemoveAbandonedWork(const QDir& folder, const QString& pattern) {
        const qsizetype unique = pattern.lastIndexOf(QStringLiteral("XXXXXX"));
        // Another user's file (in a shared folder such as /tmp) does not open.
        rtl::RemoveAbandonedFiles(
            folder, QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(pattern.left(unique)) +
                                       QStringLiteral("[A-Za-z0-9]{6}") +
                                       QRegularExpression::escape(pattern.mid(unique + 6)) + QLatin1Char('$')));
    }

    DriverCapabilities capabilities_;
    QString printerName_;
    // Before the device and painter, so that it goes after them.
    std::shared_ptr<void> heapKept_ = KeepHeapWhilePrinting();
    std::unique_ptr<QPagedPaintDevice> device_;
    // The device when it is a printer.
    QPrinter* printer_ = nullptr;
    QPainter painter_;
    bool begun_ = false;
    PageMetrics metrics_;
    QString target_;
    QString work_;
    int workLock_ = -1;
    QString reservedName_;
    QString title_;
    // The print system queue and its job's options; empty for a file.
    QString queue_;
    QStringList options_;
};

}  // namespace

std::unique_ptr<PrintJob> QtPrintDriver::StartDocument(const DeviceMode& mode, const QString& documentName,
                                                       const QString& outputFileName, QString& reason) {
    const PrinterCatalog& catalog = CurrentPrinterCatalog();
    const QString folder = catalog.OutputFolder();
    const bool toFile = catalog.IsFilePrinter(mode.PrinterName);
    const bool toQueue = folder.isEmpty() && !toFile && outputFileName.isEmpty();
    const std::optional<DriverCapabilities> capabilities = catalog.Capabilities(mode.PrinterName);
    if (toQueue || !capabilities) {
        reason = PrinterProblem(mode.PrinterName);
        if (!reason.isEmpty()) return nullptr;
    }
    if (!capabilities) {
        reason = PrinterUnreachable(mode.PrinterName);
        return nullptr;
    }
    QString fileName = outputFileName;
    if (toFile && fileName.isEmpty() && folder.isEmpty()) fileName = AskForPdfFile(documentName);
    auto job = std::make_unique<QtPrintJob>(*capabilities, mode.PrinterName, documentName);
    const bool inFolder = fileName.isEmpty() && !folder.isEmpty();
    if (inFolder) {
        fileName = NextFileInFolder(folder, mode.PrinterName);
        job->KeepReservedName(fileName);
    }
    reason = toQueue ? job->WriteForQueue() : job->WriteToFile(fileName, inFolder);
    if (!reason.isEmpty()) return nullptr;
    return job;
}

QString QtPrintDriver::PrinterProblem(const QString& printerName) {
    const PrinterCatalog& catalog = CurrentPrinterCatalog();
    if (catalog.OutputFolder().isEmpty() && !catalog.IsFilePrinter(printerName)) {
        const QString problem = QueueProblem(printerName, ReadQueueStatus(printerName));
        if (!problem.isEmpty()) return problem;
    }
    if (!catalog.Capabilities(printerName)) return PrinterUnreachable(printerName);
    return {};
}

// A window of our own rather than Qt's page setup, which needs a QPrinter: making one asks the print system for its
// default printer and waits as long as the system takes to answer. The paper source stays as it was.
bool QtPrintDriver::ShowPropertiesDialog(DeviceMode& mode) {
    const std::optional<DriverCapabilities> capabilities = CurrentPrinterCatalog().Capabilities(mode.PrinterName);
    if (!capabilities) return false;
    TPrinterPropertiesForm form(nullptr, mode, *capabilities);
    if (form.ShowModal() != mrOk) return false;
    mode = form.Mode();
    return true;
}

}  // namespace prn
