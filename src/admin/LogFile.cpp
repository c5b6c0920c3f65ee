// Writing, flushing and cutting back the maintenance logs.
#include "admin/LogFile.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FaultInjection.h"
#include "platform/rtl/FileAccess.h"

namespace admin {

namespace {

constexpr int kPieceLength = 1024;
const QString kLineEnd = QStringLiteral("\r\n");

}  // namespace

bool LogFile::Create(const QString& fileName) {
    file_.setFileName(fileName);
    if (rtl::FaultInjection::Fails() || !file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // The next colleague's run overwrites it.
    rtl::ShareWithFolderGroup(fileName);
    return true;
}

void LogFile::Write(const QString& piece, bool flush) {
    QString text = piece;
    if (text.size() > kPieceLength)
        text = text.endsWith(kLineEnd) ? text.left(kPieceLength - kLineEnd.size()) + kLineEnd : text.left(kPieceLength);
    const QByteArray bytes = text.toLatin1();
    if (rtl::FaultInjection::Fails() || file_.write(bytes) != bytes.size()) Fail();
    if (flush) Flush();
}

void LogFile::Flush() {
    if (!file_.flush()) Fail();
}

void LogFile::CutBack(qint64 size) {
    // What is still buffered goes first, so that nothing of it lands after the cut.
    file_.flush();
    if (!file_.resize(size) || !file_.seek(size)) Fail();
}

void LogFile::WriteBefore(const QStringList& pieces, const std::function<void()>& commit) {
    const qint64 logged = Size();
    try {
        for (const QString& piece : pieces) Write(piece, false);
        Flush();
        commit();
    } catch (const std::exception&) {
        // What was not committed is not logged either, as far as the disk allows.
        try {
            CutBack(logged);
        } catch (const std::exception&) {
        }
        throw;
    }
}

void LogFile::Fail() {
    const QString text = QStringLiteral("Could not write log file \"%1\"").arg(file_.fileName());
    throw EWriteError(file_.error() == QFileDevice::NoError ? text : rtl::WithCause(text, file_.errorString()));
}

}  // namespace admin
