// TppFont: the font of printables and text draw commands, kept by point size so that a definition reads back
// the same size on a screen of another resolution.
#pragma once

#include "reportengine/core/EngineComponent.h"
#include "reportengine/core/ppDrwCmd.h"

#include <QFont>
#include <QString>
#include <functional>

namespace reportengine {
// The font a painter or a measuring canvas takes for a draw font.
QFont ToQFont(const TppDrawFont& font);
}  // namespace reportengine

class TppFont : public reportengine::EnginePersistent {
    REPORTENGINE_CLASS(TppFont)
public:
    TppFont() = default;

    QString Name() const { return value_.Name; }
    void SetName(const QString& value);
    // Points: the stored form.
    int Size() const { return value_.Size; }
    void SetSize(int value);
    // Screen pixels, negative for the character height without leading; derived from Size, never stored.
    int Height() const;
    void SetHeight(int value);
    // TppFontStyleFlag bits.
    quint8 Style() const { return value_.Style; }
    void SetStyle(quint8 value);
    quint32 Color() const { return value_.Color; }
    void SetColor(quint32 value);

    // Another TppFont's name, size, style and colour, with one change notice.
    void Assign(reportengine::EnginePersistent* source) override;
    const TppDrawFont& ToDrawFont() const { return value_; }
    QFont ToQFont() const;

    // After every change.
    std::function<void()> OnChange;

protected:
    ~TppFont() override = default;

private:
    void Changed();

    TppDrawFont value_;
};
