// A whole INI section written into a copy that replaces the file.
#include "platform/ini/IniSection.h"

#include "platform/ini/IniFiles.h"
#include "platform/rtl/DurableFiles.h"
#include "platform/rtl/Files.h"

#include <QFile>

namespace ini {

void ReplaceIniSection(const QString& fileName, const QString& section, const QStringList& names,
                       const QStringList& values) {
    // An empty name skips the copy and rewrites through TIniFile directly, without the
    // replace-at-once step used below.
    if (fileName.isEmpty()) {
        TIniFile file(fileName);
        file.EraseSection(section);
        for (int i = 0; i < names.size(); ++i) file.WriteString(section, names[i], values[i]);
        return;
    }
    const QString work = fileName + QStringLiteral(".section-tmp");
    // A work file left by an earlier failed call is discarded, so the copy starts from the current
    // file.
    QFile::remove(work);
    if (FileExists(fileName)) {
        const QString reason = rtl::CopyFileDurably(fileName, work);
        if (!reason.isEmpty()) throw EIniFileException(QStringLiteral("Unable to write to %1").arg(fileName));
    }
    try {
        TIniFile file(work);
        file.EraseSection(section);
        // names and values are paired by index, so values needs at least as many entries as names.
        for (int i = 0; i < names.size(); ++i) file.WriteString(section, names[i], values[i]);
    } catch (...) {
        // The original file has not been touched yet; only the partial copy is removed before the
        // exception goes on.
        QFile::remove(work);
        throw;
    }
    if (!FileExists(work)) return;  // nothing to write and no file before
    if (!rtl::ReplaceFileDurably(work, fileName)) {
        QFile::remove(work);
        throw EIniFileException(QStringLiteral("Unable to write to %1").arg(fileName));
    }
}

}  // namespace ini
