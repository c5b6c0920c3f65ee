// Quoting values and writing whole lines of the export files.
#include "admin/CsvText.h"

#include "core/util/DvSysUtils.h"
#include "platform/rtl/DurableFiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FaultInjection.h"
#include "platform/rtl/FileAccess.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Messages.h"

#include <QDir>

namespace {

QString Quoted(const QString& text) {
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

}  // namespace

// A double quote inside an unquoted value reads back as itself; only one that opens the value would open a
// quoted field, so that value is quoted like those holding a comma or a line break.
QString QuoteCsvValue(const QString& text) {
    if (text.startsWith(u'"')) return Quoted(text);
    for (const QChar c : text)
        if (c == u',' || c == u'\r' || c == u'\n') return Quoted(text);
    return text;
}

namespace admin {

QString CsvLine(const QStringList& values, bool alwaysDelimit, bool oneLine) {
    QStringList quoted;
    quoted.reserve(values.size());
    for (QString value : values) {
        if (oneLine) LineBreaksToBlanks(value);
        quoted << (alwaysDelimit ? Quoted(value) : QuoteCsvValue(value));
    }
    return quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

bool CsvFile::Open(const QString& fileName) {
    file_.setFileName(fileName);
    return file_.open(QIODevice::WriteOnly);
}

bool CsvFile::OpenAsking(const QString& fileName) {
    if (FileExists(fileName) &&
        MessageDlg(QStringLiteral("Overwrite ") + fileName, mtConfirmation, {mbOK, mbCancel}) != mrOk)
        return false;
    if (Open(fileName)) return true;
    MessageDlg(rtl::WithCause(QStringLiteral("Could not create export file \"%1\"").arg(fileName), file_.errorString()),
               mtError, {mbOK});
    return false;
}

void CsvFile::Write(const QString& line) {
    const QByteArray bytes = line.toUtf8();
    if (rtl::FaultInjection::Fails() || file_.write(bytes) != bytes.size()) Fail();
}

void CsvFile::Commit() {
    if (rtl::FaultInjection::Fails() || !rtl::CommitWhole(file_)) Fail();
    // The next colleague's export replaces it.
    rtl::ShareWithFolderGroup(file_.fileName());
}

void CsvFile::Fail() {
    const QString reason = file_.errorString();
    file_.cancelWriting();
    throw Exception(QStringLiteral("Could not write the export file \"%1\": %2")
                        .arg(QDir::toNativeSeparators(file_.fileName()), reason));
}

}  // namespace admin
