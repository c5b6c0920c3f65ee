// The text log of a maintenance run (the purge, the database check), written so that no deletion is committed
// without its line on disk.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>

namespace admin {

// 8-bit text, each piece written when complete and cut to 1,024 characters (a cut piece keeps its line end, so the
// next line still starts on its own). A piece the disk refuses raises EWriteError naming the file and the cause.
class LogFile {
public:
    // False when the file cannot be created (ErrorText says why). In a folder a group shares, the log is the
    // group's to overwrite.
    bool Create(const QString& fileName);
    QString ErrorText() const { return file_.errorString(); }
    // Flushed at once unless told, so that a killed program leaves it.
    void Write(const QString& piece, bool flush = true);
    void Flush();
    // The length written so far, and the log cut back to an earlier one (pieces of deletions that were undone).
    qint64 Size() const { return file_.pos(); }
    void CutBack(qint64 size);
    void Close() { file_.close(); }

    // Writes and flushes the pieces, then runs commit; when commit raises, the pieces are cut back as far as the disk
    // allows and the error passes on. A log that cannot be written raises before commit runs.
    void WriteBefore(const QStringList& pieces, const std::function<void()>& commit);

private:
    [[noreturn]] void Fail();

    QFile file_;
};

}  // namespace admin
