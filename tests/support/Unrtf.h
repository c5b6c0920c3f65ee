// unrtf, an independent RTF reader, run over a document: its text (as words) or its HTML, and the pictures it saves.
#pragma once

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>

namespace testing_env {

struct UnrtfOutput {
    QString output;
    // The pictures unrtf saved, by file name ("pict001.png").
    QMap<QString, QByteArray> pictures;
};

// unrtf's output in a mode ("--text", "--html"), run in a folder of its own where it saves the pictures. Its own
// text output has no characters past ASCII, so a copy of its text configuration makes it print them as numeric
// references, which are resolved here (halves of a pair as given).
inline UnrtfOutput RunUnrtf(const QByteArray& rtf, const QString& mode) {
    QTemporaryDir dir;
    QFile document(dir.filePath(QStringLiteral("document.rtf")));
    if (!document.open(QIODevice::WriteOnly) || document.write(rtf) != rtf.size()) {
        ADD_FAILURE() << "cannot write into " << dir.path().toStdString();
        return {};
    }
    document.close();
    for (const QString& name : {QStringLiteral("text.conf"), QStringLiteral("html.conf")}) {
        QFile shipped(QStringLiteral("/usr/share/unrtf/") + name);
        QFile config(dir.filePath(name));
        if (!shipped.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "unrtf is missing (scripts/install-deps.sh --tests installs it)";
            return {};
        }
        const QByteArray extra = name == QStringLiteral("text.conf") ? "\nunisymbol_print\n\t&#%;\n" : "";
        if (!config.open(QIODevice::WriteOnly) || config.write(shipped.readAll() + extra) < 0) {
            ADD_FAILURE() << "cannot write into " << dir.path().toStdString();
            return {};
        }
    }
    QProcess unrtf;
    unrtf.setWorkingDirectory(dir.path());
    unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("-P"), dir.path(), mode, document.fileName()});
    if (!unrtf.waitForFinished(20000) || unrtf.exitStatus() != QProcess::NormalExit || unrtf.exitCode() != 0) {
        ADD_FAILURE() << "unrtf did not run (scripts/install-deps.sh --tests installs it): "
                      << unrtf.errorString().toStdString() << unrtf.readAllStandardError().toStdString();
        return {};
    }
    UnrtfOutput out;
    const QString text = QString::fromUtf8(unrtf.readAllStandardOutput());
    static const QRegularExpression reference(QStringLiteral("&#(-?\\d+);"));
    qsizetype from = 0;
    for (auto it = reference.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out.output += text.mid(from, match.capturedStart() - from);
        const int code = match.captured(1).toInt();
        out.output += QChar(char16_t(code < 0 ? code + 65536 : code));
        from = match.capturedEnd();
    }
    out.output += text.mid(from);
    for (const QString& name : QDir(dir.path()).entryList({QStringLiteral("pict*")}, QDir::Files)) {
        QFile picture(dir.filePath(name));
        if (picture.open(QIODevice::ReadOnly)) out.pictures.insert(name, picture.readAll());
    }
    return out;
}

inline QStringList Words(const QString& text) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.split(blanks, Qt::SkipEmptyParts);
}

// unrtf prints a kept document information group's fields as lines of their own ("TITLE: ...").
inline bool IsInformationLine(const QString& line) {
    static const QString labels[] = {"TITLE:", "AUTHOR:", "SUBJECT:", "KEYWORDS:", "COMMENT:", "OPERATOR:"};
    return std::any_of(std::begin(labels), std::end(labels),
                       [&](const QString& label) { return line.startsWith(label); });
}

// The words of unrtf's text, without its comments and the document information's lines.
inline QStringList UnrtfWords(const QByteArray& rtf) {
    QString text;
    for (const QString& line : RunUnrtf(rtf, QStringLiteral("--text")).output.split(u'\n'))
        if (!line.startsWith(QStringLiteral("###")) && !line.startsWith(QStringLiteral("-----")) &&
            !IsInformationLine(line))
            text += line + u'\n';
    return Words(text);
}

}  // namespace testing_env
