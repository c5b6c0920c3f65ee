// TppFont.
#include "reportengine/core/ppUtilsFont.h"

#include "reportengine/core/ppUtilsUnits.h"

#include <cmath>

using reportengine::EngineClass;

namespace {

// Streams keep a font's style as the set of these names, bit n standing for the n-th.
const reportengine::EnumTypeInfo& FontStylesType() {
    // The names' order is the bit order: fsBold is bit 0 and fsStrikeOut bit 3.
    static const reportengine::EnumTypeInfo type{QStringLiteral("TFontStyles"),
                                                 {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}};
    return type;
}

}  // namespace

const EngineClass& TppFont::StaticClass() {
    // The class description is built once, on the first call, and every later call answers the
    // same object; Height is marked not stored, so a stream carries only Size and reads back the
    // same points on any screen.
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppFont"), &EnginePersistent::StaticClass());
        reportengine::ClassBuilder<TppFont>(info)
            .Creatable()
            .Property(QStringLiteral("Color"), &TppFont::Color, &TppFont::SetColor)
            .Property(QStringLiteral("Height"), &TppFont::Height, &TppFont::SetHeight)
            .NotStored()
            .Property(QStringLiteral("Name"), &TppFont::Name, &TppFont::SetName)
            .Property(QStringLiteral("Size"), &TppFont::Size, &TppFont::SetSize)
            .SetProperty(QStringLiteral("Style"), FontStylesType(), &TppFont::Style, &TppFont::SetStyle)
            .Default(0);
        return info;
    }();
    return cls;
}

// Each setter returns before this when the value is unchanged, so listeners hear only of real
// changes; without a handler there is no notice.
void TppFont::Changed() {
    if (OnChange) OnChange();
}

void TppFont::SetName(const QString& value) {
    if (value_.Name == value) return;
    value_.Name = value;
    Changed();
}

void TppFont::SetSize(int value) {
    if (value_.Size == value) return;
    value_.Size = value;
    Changed();
}

int TppFont::Height() const {
    // Points to pixels at 72 points per inch, rounded: size 10 on a 96-pixel screen gives 10 * 96
    // / 72 = 13.33, so -13.
    return -int(std::lround(double(value_.Size) * reportengine::ScreenPixelsPerInch() / 72.0));
}

void TppFont::SetHeight(int value) {
    // The sign is dropped and the pixels are rounded back to points: -13 at 96 pixels gives 13 *
    // 72 / 96 = 9.75, so size 10; the notice comes only if the size changes.
    SetSize(int(std::lround(double(std::abs(value)) * 72.0 / reportengine::ScreenPixelsPerInch())));
}

void TppFont::SetStyle(quint8 value) {
    if (value_.Style == value) return;
    value_.Style = value;
    Changed();
}

void TppFont::SetColor(quint32 value) {
    if (value_.Color == value) return;
    value_.Color = value;
    Changed();
}

void TppFont::Assign(reportengine::EnginePersistent* source) {
    auto* font = dynamic_cast<TppFont*>(source);
    if (!font) {
        EnginePersistent::Assign(source);
        return;
    }
    // Copies every field and notifies once, even when nothing differs.
    value_ = font->value_;
    Changed();
}

QFont TppFont::ToQFont() const { return reportengine::ToQFont(value_); }

QFont reportengine::ToQFont(const TppDrawFont& drawFont) {
    // Only the name, the point size and the four style bits are carried; the colour is not part of
    // the QFont.
    QFont font(drawFont.Name);
    font.setPointSize(drawFont.Size);
    font.setBold(drawFont.Style & reportengine::fontstyle::fsBold);
    font.setItalic(drawFont.Style & reportengine::fontstyle::fsItalic);
    font.setUnderline(drawFont.Style & reportengine::fontstyle::fsUnderline);
    font.setStrikeOut(drawFont.Style & reportengine::fontstyle::fsStrikeOut);
    return font;
}
