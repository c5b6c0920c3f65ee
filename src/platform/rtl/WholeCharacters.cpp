// Texts cut to a length between whole characters.
#include "platform/rtl/WholeCharacters.h"

#include <QTextBoundaryFinder>

namespace rtl {

QString LeftWholeCharacters(const QString& text, qsizetype length) {
    if (length <= 0) return QString();
    if (text.size() <= length) return text;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    characters.setPosition(length);
    // A boundary at length itself keeps every unit; otherwise the character across it goes.
    const qsizetype end = characters.isAtBoundary() ? length : characters.toPreviousBoundary();
    return text.left(qMax<qsizetype>(end, 0));
}

void BlankSplitSurrogates(QString& text, qsizetype from, qsizetype length) {
    const qsizetype to = from + length;
    if (from > 0 && from <= text.size() && text[from - 1].isHighSurrogate() &&
        (from == text.size() || !text[from].isLowSurrogate()))
        text[from - 1] = u' ';
    if (to >= 0 && to < text.size() && text[to].isLowSurrogate() && (to == 0 || !text[to - 1].isHighSurrogate()))
        text[to] = u' ';
}

}  // namespace rtl
