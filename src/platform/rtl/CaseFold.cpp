#include "platform/rtl/CaseFold.h"

namespace rtl {

QString FoldCase(const QString& text) {
    QString folded = text.toCaseFolded();
    for (QChar& c : folded) {
        if (c == QChar(0x0130) || c == QChar(0x0131)) c = u'i';
    }
    return folded;
}

bool SameTextFolded(const QString& a, const QString& b) { return FoldCase(a) == FoldCase(b); }

bool StartsWithFolded(const QString& text, const QString& start) { return FoldCase(text).startsWith(FoldCase(start)); }

}  // namespace rtl
