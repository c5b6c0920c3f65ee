// Paragraph formatting of the rich edit's selection.
#include "controls/richedit/WwRichEdit.h"

#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextList>
#include <QTextListFormat>

namespace {

constexpr double kTwipsPerPixel = 15;  // the document keeps lengths in pixels at 96 per inch

}  // namespace

void TwwCustomRichEdit::SetBullets(bool On) {
    BeginFieldEdit();
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    if (On) {
        QTextListFormat list;
        list.setStyle(QTextListFormat::ListDisc);
        list.setIndent(0);
        cursor.createList(list);
        // The lines after the first hang 720 twips in.
        QTextBlockFormat block = cursor.blockFormat();
        block.setLeftMargin(720 / kTwipsPerPixel);
        block.setTextIndent(-720 / kTwipsPerPixel);
        cursor.mergeBlockFormat(block);
    } else if (QTextList* list = cursor.currentList()) {
        for (int i = list->count() - 1; i >= 0; --i) list->remove(list->item(i));
        QTextBlockFormat block = cursor.blockFormat();
        block.setIndent(0);
        cursor.mergeBlockFormat(block);
    }
    cursor.endEditBlock();
}
