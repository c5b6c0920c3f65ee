// The kept layouts and measured widths of texts drawn again and again.
#include "platform/ui/TextLayoutCache.h"

#include <QCache>
#include <QFontMetrics>
#include <QHashFunctions>

namespace ui {

namespace {

// Enough for the texts of a few full-screen grids.
constexpr int kKeptTexts = 2048;

struct TextKey {
    QString text;
    QFont font;
    bool operator==(const TextKey& other) const { return text == other.text && font == other.font; }
};

size_t qHash(const TextKey& key, size_t seed = 0) { return qHashMulti(seed, key.text, key.font); }

}  // namespace

const QStaticText& LaidOutText(const QString& text, const QFont& font) {
    // One cache per thread: a report may print on a thread of its own.
    thread_local QCache<TextKey, QStaticText> kept(kKeptTexts);
    TextKey key{text, font};
    if (QStaticText* laidOut = kept.object(key)) return *laidOut;
    auto* laidOut = new QStaticText(text);
    laidOut->setTextFormat(Qt::PlainText);
    kept.insert(key, laidOut);
    return *laidOut;
}

int TextAdvance(const QString& text, const QFont& font) {
    thread_local QCache<TextKey, int> kept(kKeptTexts);
    TextKey key{text, font};
    if (const int* advance = kept.object(key)) return *advance;
    const int advance = QFontMetrics(font).horizontalAdvance(text);
    kept.insert(key, new int(advance));
    return advance;
}

}  // namespace ui
