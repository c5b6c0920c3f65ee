// Runs pdfinfo and pdftotext and parses what they print.
#include "support/PdfReadBack.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace testing_env {

namespace {

// Gives an empty string when the program cannot start, runs past 60 seconds or exits non-zero. A
// caller cannot tell that apart from empty output. Standard error is never read.
QString RunPoppler(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// -f and -l are both set to the same number, so the tools work on that single page. Pages count
// from 1.
QStringList PageRange(int page) { return {"-f", QString::number(page), "-l", QString::number(page)}; }

}  // namespace

PdfInfo ReadPdfInfo(const QString& path) {
    PdfInfo info;
    const QString summary = RunPoppler("pdfinfo", {path});
    // MultilineOption lets ^ and $ match at each line. For example, "Pages:          3" gives 3.
    const QRegularExpression pages(R"(^Pages:\s+(\d+)$)", QRegularExpression::MultilineOption);
    const QRegularExpression title(R"(^Title:\s+(.*)$)", QRegularExpression::MultilineOption);
    if (const auto match = pages.match(summary); match.hasMatch()) info.pages = match.captured(1).toInt();
    if (const auto match = title.match(summary); match.hasMatch()) info.title = match.captured(1).trimmed();
    // Zero pages means pdfinfo failed or found none, and the second run is skipped.
    if (info.pages == 0) return info;
    // The explicit first-to-last range asks for the numbered per-page size lines that the pattern
    // below needs.
    const QString sizes = RunPoppler("pdfinfo", {"-f", "1", "-l", QString::number(info.pages), path});
    // "Page    1 size: 595.276 x 841.89 pts (A4)" gives QSizeF(595.276, 841.89). Anything after
    // "pts" is ignored.
    const QRegularExpression size(R"(^Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)",
                                  QRegularExpression::MultilineOption);
    for (auto it = size.globalMatch(sizes); it.hasNext();) {
        const auto match = it.next();
        info.pageSizes.append(QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()));
    }
    return info;
}

QList<PdfWord> PdfPageWords(const QString& path, int page) {
    QList<PdfWord> words;
    // -bbox writes XHTML with one word element per word, and "-" sends it to standard output.
    // Empty output leaves the list empty.
    QXmlStreamReader xml(RunPoppler("pdftotext", QStringList{"-bbox"} + PageRange(page) + QStringList{path, "-"}));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("word")) continue;
        const QXmlStreamAttributes a = xml.attributes();
        const QPointF topLeft(a.value("xMin").toDouble(), a.value("yMin").toDouble());
        const QPointF bottomRight(a.value("xMax").toDouble(), a.value("yMax").toDouble());
        // readElementText also moves the reader past the word's end element.
        words.append({xml.readElementText(), QRectF(topLeft, bottomRight)});
    }
    return words;
}

QString PdfPageText(const QString& path, int page) {
    QStringList texts;
    for (const PdfWord& word : PdfPageWords(path, page)) texts.append(word.text);
    return texts.join(' ');
}

QStringList PdfPageTexts(const QString& path) {
    QStringList pages;
    // One extra pdfinfo run, then one pdftotext run per page.
    const int count = ReadPdfInfo(path).pages;
    for (int page = 1; page <= count; ++page) pages.append(PdfPageText(path, page));
    return pages;
}

QList<QStringList> PdfLayoutLines(const QString& path) {
    QList<QStringList> pages;
    // Pages are split at form feeds. Dropping empty pages means a list index can differ from the
    // page number.
    for (const QString& page : RunPoppler("pdftotext", {"-layout", path, "-"}).split(QLatin1Char('\f'))) {
        QStringList lines;
        for (const QString& line : page.split(QLatin1Char('\n')))
            if (const QString simple = line.simplified(); !simple.isEmpty()) lines << simple;
        if (!lines.isEmpty()) pages << lines;
    }
    return pages;
}

QImage PdfPageImage(const QString& path, int page, int dpi) {
    QTemporaryDir folder;
    // -singlefile makes pdftoppm write stem.png with no page suffix.
    const QString stem = QDir(folder.path()).filePath(QStringLiteral("page"));
    RunPoppler("pdftoppm", QStringList{"-r", QString::number(dpi), "-png", "-singlefile"} + PageRange(page) +
                               QStringList{path, stem});
    // The image is loaded before the QTemporaryDir destructor removes the folder. A missing file
    // gives a null image.
    return QImage(stem + QStringLiteral(".png"));
}

}  // namespace testing_env
