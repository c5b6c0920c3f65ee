// A report template in text form edited as by hand: an object taken out, or given another class.
#pragma once

#include <QByteArray>
#include <QList>

namespace reportengine::testing {

// The text without the object of that name and everything inside it.
inline QByteArray WithoutObject(const QByteArray& text, const QByteArray& name) {
    const QByteArray head = QByteArray("object " + name + ":");
    QList<QByteArray> kept;
    qsizetype skippedIndent = -1;
    for (const QByteArray& line : text.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        const qsizetype indent = line.size() - line.trimmed().size() - (line.endsWith('\r') ? 1 : 0);
        if (skippedIndent >= 0) {
            if (indent == skippedIndent && trimmed == "end") skippedIndent = -1;
            continue;
        }
        if (trimmed.startsWith(head)) {
            skippedIndent = indent;
            continue;
        }
        kept.append(line);
    }
    return kept.join('\n');
}

// The text with the object of that name read as one of another class.
inline QByteArray WithObjectClass(QByteArray text, const QByteArray& name, const QByteArray& from,
                                  const QByteArray& to) {
    const QByteArray head = "object " + name + ": ";
    return text.replace(QByteArray(head + from), QByteArray(head + to));
}

}  // namespace reportengine::testing
