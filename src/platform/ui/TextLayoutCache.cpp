// The kept layouts and measured widths of texts drawn again and again.
#include "platform/ui/TextLayoutCache.h"

#include <QCache>
#include <QFontMetrics>
#include <QHashFunctions>
#include <QTextLayout>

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

const LaidOut& LaidOutText(const QString& text, const QFont& font) {
    // One cache per thread: a report may print on a thread of its own.
    thread_local QCache<TextKey, LaidOut> kept(kKeptTexts);
    TextKey key{text, font};
    if (LaidOut* laidOut = kept.object(key)) return *laidOut;
    auto* laidOut = new LaidOut{QStaticText(text)};
    laidOut->text.setTextFormat(Qt::PlainText);
    // The static text lays its first line out as this layout does.
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    laidOut->ascent = line.isValid() ? line.ascent() : QFontMetricsF(font).ascent();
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
