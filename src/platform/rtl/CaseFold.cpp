// The case fold and comparisons that ignore case as a user means it.
#include "platform/rtl/CaseFold.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

namespace rtl {

QString FoldCase(const QString& text) {
    const auto turkishI = [](QChar c) { return c == QChar(0x0130) || c == QChar(0x0131); };
    QString folded = text.toCaseFolded();
    // Looked for first: writing through the text would copy a text that folding left shared, at every row a
    // search compares.
    if (std::any_of(folded.cbegin(), folded.cend(), turkishI))
        std::replace_if(folded.begin(), folded.end(), turkishI, QChar(u'i'));
    return folded;
}

bool SameTextFolded(const QString& a, const QString& b) { return FoldCase(a) == FoldCase(b); }

bool StartsWithFolded(const QString& text, const QString& start) { return FoldCase(text).startsWith(FoldCase(start)); }

int CompareTextAsUser(const QString& a, const QString& b) {
    // Made once per thread: a collator is costly to make and not safe to share between threads.
    thread_local QCollator collator = [] {
        QLocale locale;
        if (locale.language() == QLocale::C) locale = QLocale(QLocale::English, QLocale::UnitedStates);
        QCollator made(locale);
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    return collator.compare(a, b);
}

}  // namespace rtl
