// File devices: TppFileDevice writes a job into a file that replaces the named one only when the job ends
// whole; TppArchiveDevice ("ArchiveFile") keeps the job's pages as component streams behind an index.
#pragma once

#include "reportengine/core/ppDeviceOutput.h"

#include <QFile>
#include <QSaveFile>
#include <functional>
#include <memory>

class TppFileDevice : public TppDevice {
    REPORTENGINE_CLASS(TppFileDevice)
public:
    explicit TppFileDevice(reportengine::EngineComponent* owner) : TppDevice(owner) {}

    const QString& FileName() const { return fileName_; }
    // Only while not busy.
    void SetFileName(const QString& value);
    virtual QString DefaultExtension() const { return QString(); }
    virtual QString FileFilter() const { return QString(); }
    virtual QString Description(int aLanguageIndex) const { return QString(); }

    // Opens the file under a temporary name beside FileName; EPrintError when it cannot be created.
    void StartJob() override;
    // Gives the file its name, replacing what was there; EPrintError when the disk refuses the last bytes.
    void EndJob() override;
    // The file is dropped and a file of that name stays as it was.
    void Cancel() override;
    // A report without data still gives its file, as the job ends with no page: it replaces what was there.
    void CancelWithoutData() override;
    // "Accessing data..." without page, else the page's number, document and this file.
    void ShowPageStatus(const TppPage* page);

protected:
    ~TppFileDevice() override = default;
    void Dismantle() override;

    // Raises EWriteError when fewer bytes are stored.
    void WriteBytes(const char* buffer, qint64 count);
    // The text as UTF-8; the text files' line end, CR LF.
    void WriteText(const QString& text);
    void WriteLineEnd();
    QSaveFile* File() const { return file_.get(); }
    // Drops the file of a job that failed.
    void DiscardFile();
    // The last bytes of a job, written before the file takes its name; a failure drops the file.
    virtual void CompleteFile() {}

private:
    // CompleteFile, then the file takes its name, then the device's job ends as endDeviceJob says (also after a
    // failure, which leaves a file of that name as it was).
    void FinishJob(const std::function<void()>& endDeviceJob);
    void FinishFile();

    QString fileName_;
    std::unique_ptr<QSaveFile> file_;
};

class TppArchiveDevice : public TppFileDevice {
    REPORTENGINE_CLASS(TppArchiveDevice)
public:
    explicit TppArchiveDevice(reportengine::EngineComponent* owner) : TppFileDevice(owner) {}

    QString DeviceName() const override { return QStringLiteral("ArchiveFile"); }
    QString DefaultExtension() const override { return QStringLiteral("raf"); }
    QString FileFilter() const override { return QStringLiteral("Archive files|*.RAF|All files|*.*"); }
    QString Description(int aLanguageIndex) const override;

    void StartJob() override;
    void Cancel() override;
    void ReceivePage(TppPage& page) override;
    // The index entry, then the page into the page file; the outline is kept on the report's last page only.
    void WritePage(TppPage& page);

    bool StripOutlineCommands = true;

protected:
    ~TppArchiveDevice() override = default;
    // The pages gathered in the page file go behind the index, and the data area's offset to the front.
    void CompleteFile() override;

private:
    void ClosePageFile();

    std::unique_ptr<QFile> pageFile_;
};
