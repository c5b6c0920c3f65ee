// The file device's job file and status, and the archive device: an index of page offsets and absolute page
// numbers, then the pages gathered in an "arc" file during the job.
#include "reportengine/core/ppFilDev.h"

#include "platform/rtl/DurableFiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/ppDeviceClasses.h"
#include "reportengine/core/ppDrwCmdOutline.h"
#include "reportengine/core/ppPage.h"
#include "reportengine/core/ppTypesTexts.h"
#include "reportengine/core/ppUtilsFiles.h"

#include <QtEndian>

using reportengine::EngineClass;

namespace {

constexpr qint32 kTextAccessingData = 2;
constexpr qint32 kTextPrintingPage = 27;
constexpr qint32 kTextPrintingPageOf = 28;
constexpr qint32 kTextArchiveFile = 34;
constexpr qint32 kTextUnableToOpen = 67;
constexpr qint64 kIndexStart = 4;
constexpr qint64 kCopyChunk = 1 << 16;

const TppDeviceClass& ArchiveDeviceClass() {
    static const TppDeviceClass deviceClass{TppArchiveDevice::StaticClass(), QStringLiteral("ArchiveFile")};
    return deviceClass;
}

struct ArchiveDeviceRegistration {
    ArchiveDeviceRegistration() { RegisterDeviceClass(&ArchiveDeviceClass()); }
    ~ArchiveDeviceRegistration() { UnregisterDeviceClass(&ArchiveDeviceClass()); }
};
const ArchiveDeviceRegistration archiveDeviceRegistration;

QByteArray LittleEndian32(qint64 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian<qint32>(qint32(value), bytes.data());
    return bytes;
}

[[noreturn]] void CannotOpen(const QString& fileName) {
    throw EPrintError(EngineTextFormat(kTextUnableToOpen, {fileName}));
}

}  // namespace

// ---- TppFileDevice

const EngineClass& TppFileDevice::StaticClass() {
    static const EngineClass cls(QStringLiteral("TppFileDevice"), &TppDevice::StaticClass());
    return cls;
}

void TppFileDevice::Dismantle() {
    if (Busy()) EndJob();
    TppDevice::Dismantle();
}

void TppFileDevice::SetFileName(const QString& value) {
    if (!Busy()) fileName_ = value;
}

// The base starts its job first, then a null page shows the accessing-data status. An empty name
// is refused before any write. The save file is released before the throw, so a later FinishJob or
// DiscardFile finds nothing to act on.
void TppFileDevice::StartJob() {
    TppDevice::StartJob();
    ShowPageStatus(nullptr);
    file_ = std::make_unique<QSaveFile>(fileName_);
    if (fileName_.isEmpty() || !file_->open(QIODevice::WriteOnly)) {
        file_.reset();
        CannotOpen(fileName_);
    }
}

void TppFileDevice::EndJob() {
    FinishJob([this] { TppDevice::EndJob(); });
}

void TppFileDevice::CancelWithoutData() {
    FinishJob([this] { TppDevice::Cancel(); });
}

// CompleteFile writes the trailing bytes and FinishFile gives the file its name. On any failure
// the file is dropped, the device's job still ends and the error is rethrown, so the device is not
// left busy after a failed finish.
void TppFileDevice::FinishJob(const std::function<void()>& endDeviceJob) {
    try {
        CompleteFile();
        FinishFile();
    } catch (...) {
        DiscardFile();
        endDeviceJob();
        throw;
    }
    endDeviceJob();
}

// The error text is read before the save file is released, because the message needs it
// afterwards. The file pointer is cleared whether or not the commit succeeded.
void TppFileDevice::FinishFile() {
    if (!file_) return;
    const bool committed = rtl::CommitWhole(*file_);
    const QString reason = file_->errorString();
    file_.reset();
    if (!committed) throw EPrintError(EngineTextFormat(kTextUnableToOpen, {fileName_}) + u' ' + reason);
}

void TppFileDevice::Cancel() {
    DiscardFile();
    TppDevice::Cancel();
}

// cancelWriting abandons the save, and releasing the QSaveFile then removes its temporary file. A
// file already holding the name keeps its old content.
void TppFileDevice::DiscardFile() {
    if (!file_) return;
    file_->cancelWriting();
    file_.reset();
}

// A zero count returns before the file is checked, so an empty write succeeds even with no open
// file.
void TppFileDevice::WriteBytes(const char* buffer, qint64 count) {
    if (count == 0) return;
    if (!file_ || file_->write(buffer, count) != count) throw EWriteError(QStringLiteral("Stream write error"));
}

void TppFileDevice::WriteText(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    WriteBytes(bytes.constData(), bytes.size());
}

void TppFileDevice::WriteLineEnd() { WriteBytes("\r\n", 2); }

void TppFileDevice::ShowPageStatus(const TppPage* page) {
    if (!page) {
        SetStatus(EngineText(kTextAccessingData));
        return;
    }
    // A message page keeps the text already shown.
    if (!page->Final) return;
    // The page-of-count text is used only when every page is requested and the page comes from a
    // two-pass run. Any other setting shows only the page number.
    if (PageRequest().PageSetting() != psAll || page->PassSetting != psTwoPass)
        SetStatus(EngineTextFormat(kTextPrintingPage,
                                   {QString::number(page->AbsolutePageNo), page->DocumentName, fileName_}));
    else
        SetStatus(EngineTextFormat(kTextPrintingPageOf,
                                   {QString::number(page->AbsolutePageNo), QString::number(page->AbsolutePageCount),
                                    page->DocumentName, fileName_}));
}

// ---- TppArchiveDevice

const EngineClass& TppArchiveDevice::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppArchiveDevice"), &TppFileDevice::StaticClass());
        reportengine::ClassBuilder<TppArchiveDevice>(info).Creatable();
        return info;
    }();
    return cls;
}

QString TppArchiveDevice::Description(int) const { return EngineText(kTextArchiveFile); }

// The archive is opened by the base first. If the temporary page file cannot be named or opened,
// the archive is discarded and EPrintError is raised, so no stray file remains.
void TppArchiveDevice::StartJob() {
    TppFileDevice::StartJob();
    QString pageFileName;
    try {
        pageFileName = CreateTempFileName(GetTempDirectory(), QStringLiteral("arc"));
    } catch (const EFCreateError&) {
        DiscardFile();
        CannotOpen(GetTempDirectory() + QStringLiteral("arc"));
    }
    pageFile_ = std::make_unique<QFile>(pageFileName);
    if (!pageFile_->open(QIODevice::ReadWrite | QIODevice::Truncate)) {
        ClosePageFile();
        DiscardFile();
        CannotOpen(pageFileName);
    }
    // This skips the reserved offset slot, so the first 8-byte index entry lands at offset 4.
    File()->seek(kIndexStart);
}

// Closing also deletes the temporary file. Clearing the pointer makes a second call do nothing.
void TppArchiveDevice::ClosePageFile() {
    if (!pageFile_) return;
    pageFile_->close();
    pageFile_->remove();
    pageFile_.reset();
}

void TppArchiveDevice::ReceivePage(TppPage& page) {
    TppFileDevice::ReceivePage(page);
    if (!RequestedPage() || !Busy()) return;
    ShowPageStatus(&page);
    if (!MessagePage()) WritePage(page);
}

// Each page adds an 8-byte index entry to the archive: its stream's offset within the page file,
// then its absolute page number. For example, streams of 1200 and 900 bytes give the entries (0,
// 1) and (1200, 2).
void TppArchiveDevice::WritePage(TppPage& page) {
    if (!pageFile_ || !File()) return;
    // The page belongs to the publisher and the other devices: the outline is left out of a copy.
    const TppDrawCommand* outline = page.LastPage || !StripOutlineCommands
                                        ? nullptr
                                        : page.FindDrawCommandOfClass(TppOutlineDrawCommand::StaticClass());
    reportengine::EnginePtr<TppPage> copy;
    TppPage* written = &page;
    // A copy is made only when an outline was found; every other page is streamed as it is.
    if (outline) {
        copy.reset(new TppPage(nullptr));
        copy->Assign(&page);
        copy->FindDrawCommandOfClass(TppOutlineDrawCommand::StaticClass())->Free();
        written = copy.get();
    }
    TMemoryStream stream;
    // The page is serialised fully into memory first, so a streaming failure writes neither the
    // index entry nor any data.
    reportengine::ComponentWriter(stream, written).WriteDescendent(written, nullptr);
    try {
        const QByteArray entry = LittleEndian32(pageFile_->pos()) + LittleEndian32(page.AbsolutePageNo);
        WriteBytes(entry.constData(), entry.size());
        if (pageFile_->write(stream.Memory()) != stream.Memory().size())
            throw EWriteError(QStringLiteral("Stream write error"));
    } catch (const EWriteError&) {
        ClosePageFile();
        DiscardFile();
        throw;
    }
}

// The page file's offsets are relative to its own start, and the page file is placed at
// dataOffset. With three pages, dataOffset is 4 + 3 × 8 = 28.
void TppArchiveDevice::CompleteFile() {
    if (!File() || !pageFile_) {
        ClosePageFile();
        return;
    }
    try {
        const qint64 dataOffset = File()->pos();
        pageFile_->seek(0);
        while (!pageFile_->atEnd()) {
            const QByteArray chunk = pageFile_->read(kCopyChunk);
            // An empty read before atEnd means the read failed; without this check the loop would
            // never end.
            if (chunk.isEmpty()) throw EReadError(pageFile_->errorString());
            WriteBytes(chunk.constData(), chunk.size());
        }
        File()->seek(0);
        const QByteArray offset = LittleEndian32(dataOffset);
        WriteBytes(offset.constData(), offset.size());
    } catch (...) {
        ClosePageFile();
        throw;
    }
    ClosePageFile();
}

void TppArchiveDevice::Cancel() {
    ClosePageFile();
    TppFileDevice::Cancel();
}
