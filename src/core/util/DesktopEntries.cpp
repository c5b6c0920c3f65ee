// Reads the desktop entries of the XDG application folders.
#include "core/util/DesktopEntries.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTextStream>

namespace util {

// Collects the key=value pairs of every section headed exactly [group] after trimming; an
// unreadable file gives an empty hash.
QHash<QString, QString> ReadDesktopGroup(const QString& fileName, const QString& group) {
    QHash<QString, QString> values;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return values;
    QTextStream in(&file);
    bool inGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(u'[')) {
            inGroup = line == u'[' + group + u']';
            continue;
        }
        const int eq = line.indexOf(u'=');
        // Lines outside the group, and lines with no "=" or starting with one, carry no key.
        if (!inGroup || eq <= 0) continue;
        const QString key = line.left(eq).trimmed();
        // The first value of a key wins; a repeat further down is ignored.
        if (!values.contains(key)) values.insert(key, line.mid(eq + 1).trimmed());
    }
    return values;
}

std::optional<DesktopEntry> FindDesktopEntry(const QString& desktopId) {
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        const QString fileName = QDir(dir).filePath(desktopId);
        if (!QFile::exists(fileName)) continue;
        const auto entry = ReadDesktopGroup(fileName, QStringLiteral("Desktop Entry"));
        // The first folder holding the file decides, even when its file lacks the group; both
        // fields then come back empty.
        return DesktopEntry{entry.value(QStringLiteral("Name")),
                            entry.value(QStringLiteral("MimeType")).split(u';', Qt::SkipEmptyParts)};
    }
    return std::nullopt;
}

QStringList DesktopIds() {
    QStringList ids;
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        // Only files directly in each folder are listed, sorted by name per folder; an id already
        // seen in an earlier folder is not added again.
        for (const QString& name : QDir(dir).entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name))
            if (!ids.contains(name)) ids << name;
    }
    return ids;
}

bool DesktopHandlerExists(const QString& mimeType) {
    for (const QString& id : DesktopIds()) {
        // Each id is judged by its first-found file, so the MIME types of a shadowed copy do not
        // count; the type must match exactly.
        const auto entry = FindDesktopEntry(id);
        if (entry && entry->mimeTypes.contains(mimeType)) return true;
    }
    return false;
}

}  // namespace util
