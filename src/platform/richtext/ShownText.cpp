// Walks the document's frames: tables row by row, every other frame block by block.
#include "platform/richtext/ShownText.h"

#include <QStringList>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace richtext {

namespace {

QString BlockText(const QTextBlock& block) {
    QString text = block.text();
    text.remove(QChar::ObjectReplacementCharacter);
    return text;
}

QStringList Paragraphs(const QTextFrame& frame);

QStringList TableRows(const QTextTable& table) {
    QStringList rows;
    for (int row = 0; row < table.rows(); ++row) {
        QStringList cells;
        for (int column = 0; column < table.columns(); ++column) {
            const QTextTableCell cell = table.cellAt(row, column);
            QStringList paragraphs;
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                if (it.currentFrame()) paragraphs += Paragraphs(*it.currentFrame());
                else paragraphs += BlockText(it.currentBlock());
            }
            cells += paragraphs.join(u'\n');
        }
        rows += cells.join(u'\t');
    }
    return rows;
}

QStringList Paragraphs(const QTextFrame& frame) {
    if (const auto* table = qobject_cast<const QTextTable*>(&frame)) return TableRows(*table);
    // A document keeps a paragraph before and after every table; where they are empty at its start and end, they
    // are none of the text's.
    QStringList paragraphs;
    bool onlyEmptyBlock = false;
    bool emptyAfterTable = false;
    for (auto it = frame.begin(); !it.atEnd(); ++it) {
        if (const QTextFrame* child = it.currentFrame()) {
            if (onlyEmptyBlock) paragraphs.clear();
            paragraphs += Paragraphs(*child);
            onlyEmptyBlock = false;
            emptyAfterTable = false;
            continue;
        }
        const QString text = BlockText(it.currentBlock());
        onlyEmptyBlock = paragraphs.isEmpty() && text.isEmpty();
        // 0xFDD1 ends a frame: the block follows a table.
        const int position = it.currentBlock().position();
        emptyAfterTable =
            text.isEmpty() && position > 0 && frame.document()->characterAt(position - 1) == QChar(0xFDD1);
        paragraphs += text;
    }
    if (emptyAfterTable) paragraphs.removeLast();
    return paragraphs;
}

}  // namespace

QString ShownText(const QTextDocument& document) { return Paragraphs(*document.rootFrame()).join(u'\n'); }

}  // namespace richtext
