// A dark desktop palette for the tests, set for a scope, and the contrast of text against its ground.
#pragma once

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <map>

namespace testing_env {

inline QPalette DarkPalette() {
    QPalette p;
    const auto set = [&p](QPalette::ColorRole role, QRgb rgb) { p.setColor(role, QColor(rgb)); };
    set(QPalette::Window, 0x202124);
    set(QPalette::WindowText, 0xE8EAED);
    set(QPalette::Base, 0x181818);
    set(QPalette::AlternateBase, 0x262626);
    set(QPalette::Text, 0xECECEC);
    set(QPalette::Button, 0x303134);
    set(QPalette::ButtonText, 0xE8EAED);
    set(QPalette::Light, 0x505050);
    set(QPalette::Midlight, 0x404040);
    set(QPalette::Mid, 0x2A2A2A);
    set(QPalette::Dark, 0x101010);
    set(QPalette::Shadow, 0x000000);
    set(QPalette::Highlight, 0x3A6EA5);
    set(QPalette::HighlightedText, 0xFFFFFF);
    set(QPalette::ToolTipBase, 0x303134);
    set(QPalette::ToolTipText, 0xE8EAED);
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x8A8A8A));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x8A8A8A));
    return p;
}

// The application's palette for the scope's life; the one before comes back after.
class ScopedPalette {
public:
    explicit ScopedPalette(const QPalette& palette) : before_(QApplication::palette()) {
        QApplication::setPalette(palette);
        QApplication::processEvents();
    }
    ~ScopedPalette() {
        QApplication::setPalette(before_);
        QApplication::processEvents();
    }
    ScopedPalette(const ScopedPalette&) = delete;
    ScopedPalette& operator=(const ScopedPalette&) = delete;

private:
    QPalette before_;
};

// The contrast ratio of two colours, 1 (the same) to 21 (black on white), as the accessibility guidelines
// define it.
inline double ContrastRatio(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the text in a part of a picture: its most frequent colour is the ground, and the colour that
// stands out most from it is the text's.
inline double TextContrast(const QImage& image, const QRect& part) {
    std::map<QRgb, int> counts;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x) ++counts[image.pixel(x, y) & 0xFFFFFF];
    if (counts.empty()) return 1;
    const QRgb ground =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    double best = 1;
    for (const auto& [rgb, count] : counts) best = std::max(best, ContrastRatio(QColor(ground), QColor(rgb)));
    return best;
}

}  // namespace testing_env
