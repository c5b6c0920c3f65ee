// What the rich edit prints with: page margins in the control's unit, and a header or footer line of three texts.
#pragma once

#include "platform/ui/Font.h"

#include <QRect>
#include <QString>
#include <functional>

class TwwCustomRichEdit;

class TwwPrintMargins {
public:
    void Assign(const TwwPrintMargins& other) {
        Top = other.Top;
        Bottom = other.Bottom;
        Left = other.Left;
        Right = other.Right;
    }

    double Top = 1.0;
    double Bottom = 1.0;
    double Left = 1.0;
    double Right = 1.0;
};

class TwwRTFHeaderFooter {
public:
    void Assign(const TwwRTFHeaderFooter& other) {
        VertMargin = other.VertMargin;
        LeftText = other.LeftText;
        CenterText = other.CenterText;
        RightText = other.RightText;
        Font.Assign(other.Font);
        LineSeparator = other.LineSeparator;
    }
    void SetFont(const TFont& font) { Font.Assign(font); }

    // Inches from the sheet's top edge (header) or bottom edge (footer).
    double VertMargin = 0.5;
    QString LeftText;
    QString CenterText;
    QString RightText;
    TFont Font;
    bool LineSeparator = false;
};

// DrawRect is a copy; the texts and DoDefault may be changed. The texts are printed as they stand.
using TwwRTFDrawHeaderFooter =
    std::function<void(TwwCustomRichEdit* Sender, const QRect& DrawRect, int PageNumber, QString& LeftText,
                       QString& CenterText, QString& RightText, bool& DoDefault)>;
