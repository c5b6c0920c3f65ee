// The kept layouts and measured widths of texts drawn again and again.
#include "platform/ui/TextLayoutCache.h"

#include <QCache>
#include <QFontMetrics>
#include <QHashFunctions>
#include <QTextLayout>

namespace ui {

namespace {

// Enough for the texts of a few full-screen grids and the names they measure.
constexpr int kKeptTexts = 4096;

// The font's metrics measure a text holding this separator of length variants by its first variant alone.
constexpr QChar kVariantSeparator(0x9c);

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
    auto* laidOut = new LaidOut;
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (line.isValid()) {
        laidOut->runs = layout.glyphRuns();
        laidOut->ascent = line.ascent();
        laidOut->advance = qRound(line.horizontalAdvance());
    } else {
        laidOut->ascent = QFontMetricsF(font).ascent();
    }
    laidOut->fontAscent = QFontMetrics(font).ascent();
    if (text.contains(kVariantSeparator)) laidOut->advance = QFontMetrics(font).horizontalAdvance(text);
    kept.insert(key, laidOut);
    return *laidOut;
}

int TextAdvance(const QString& text, const QFont& font) { return LaidOutText(text, font).advance; }

}  // namespace ui
