// Reads a PDF file back through poppler's command-line tools: pages, sizes, title, text and word boxes.
#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace testing_env {

struct PdfWord {
    QString text;
    QRectF box;  // points from the top left of the page
};

struct PdfInfo {
    int pages = 0;
    QString title;
    QList<QSizeF> pageSizes;  // points, one per page
};

// Empty info (0 pages) when pdfinfo cannot read the file.
PdfInfo ReadPdfInfo(const QString& path);
// The page's words in reading order, joined by single blanks.
QString PdfPageText(const QString& path, int page);
// The words of every page, one text per page, as PdfPageText gives them.
QStringList PdfPageTexts(const QString& path);
QList<PdfWord> PdfPageWords(const QString& path, int page);
// The lines of each page as pdftotext -layout gives them, runs of blanks collapsed, blank lines and empty pages
// dropped.
QList<QStringList> PdfLayoutLines(const QString& path);
// The page drawn by pdftoppm at the resolution (72: a pixel a point); a null image when it cannot be drawn.
QImage PdfPageImage(const QString& path, int page, int dpi = 72);

}  // namespace testing_env
