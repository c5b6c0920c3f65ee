// Documents as office programs write them, in their code pages, with tables and breaks: read here to the right
// words, and what the writer makes of them read to the same words by an independent reader, unrtf.
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"
#include "support/OfficeRtf.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>

namespace {

QStringList Words(const QString& text) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.split(blanks, Qt::SkipEmptyParts);
}

// unrtf's plain-text output as words. Its own text output has no characters past ASCII, so a copy of its text
// configuration makes it print them as numeric references, which are resolved here (halves of a pair as given).
QStringList UnrtfWords(const QByteArray& rtf) {
    QTemporaryDir dir;
    QFile shipped(QStringLiteral("/usr/share/unrtf/text.conf"));
    QFile document(dir.filePath(QStringLiteral("document.rtf")));
    QFile config(dir.filePath(QStringLiteral("text.conf")));
    if (!shipped.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "unrtf is missing (scripts/install-deps.sh --tests installs it)";
        return {};
    }
    if (!document.open(QIODevice::WriteOnly) || document.write(rtf) != rtf.size() ||
        !config.open(QIODevice::WriteOnly) || config.write(shipped.readAll() + "\nunisymbol_print\n\t&#%;\n") < 0) {
        ADD_FAILURE() << "cannot write into " << dir.path().toStdString();
        return {};
    }
    document.close();
    config.close();
    QProcess unrtf;
    unrtf.start(QStringLiteral("unrtf"),
                {QStringLiteral("-P"), dir.path(), QStringLiteral("--text"), document.fileName()});
    if (!unrtf.waitForFinished(20000) || unrtf.exitStatus() != QProcess::NormalExit || unrtf.exitCode() != 0) {
        ADD_FAILURE() << "unrtf did not run (scripts/install-deps.sh --tests installs it): "
                      << unrtf.errorString().toStdString() << unrtf.readAllStandardError().toStdString();
        return {};
    }
    QString text;
    for (const QByteArray& line : unrtf.readAllStandardOutput().split('\n'))
        if (!line.startsWith("###") && !line.startsWith("-----")) text += QString::fromUtf8(line) + u'\n';
    static const QRegularExpression reference(QStringLiteral("&#(-?\\d+);"));
    QString resolved;
    qsizetype from = 0;
    for (auto it = reference.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        resolved += text.mid(from, match.capturedStart() - from);
        const int code = match.captured(1).toInt();
        resolved += QChar(char16_t(code < 0 ? code + 65536 : code));
        from = match.capturedEnd();
    }
    resolved += text.mid(from);
    return Words(resolved);
}

}  // namespace

TEST(OfficeDocumentsTest, ReadToTheirTextHereAndToItsWordsInUnrtfAfterWriting) {
    for (const testing_env::OfficeRtf& office : testing_env::OfficeRtfDocuments()) {
        SCOPED_TRACE(office.name);
        QTextDocument document;
        richtext::ReadRtf(office.rtf, document);
        EXPECT_EQ(document.toPlainText(), office.text);
        const QByteArray written = richtext::WriteRtf(document);
        EXPECT_EQ(UnrtfWords(written), Words(office.text)) << written.constData();
    }
}
