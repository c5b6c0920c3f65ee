// TColor as the framework encodes it: 0x00BBGGRR, or a system colour (0x80000000 + index) taken from the palette.
#pragma once

#include <QColor>
#include <QtGlobal>

using TColor = qint32;

// Red goes in the low byte and blue in bits 16 to 23, each masked to 8 bits: RGB(255, 128, 0) is
// 0x0080FF.
constexpr TColor RGB(int r, int g, int b) { return TColor((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16)); }
// Each getter shifts its byte back down, so together they undo RGB for any value below 0x01000000.
constexpr int GetRValue(TColor c) { return c & 0xFF; }
constexpr int GetGValue(TColor c) { return (c >> 8) & 0xFF; }
constexpr int GetBValue(TColor c) { return (c >> 16) & 0xFF; }

// The values are written as 0x00BBGGRR, so clRed is 0x0000FF and clBlue is 0xFF0000.
inline constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                        clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                        clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                        clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF,
                        clMoneyGreen = 0xC0DCC0, clSkyBlue = 0xF0CAA6, clCream = 0xF0FBFF, clMedGray = 0xA4A0A0,
                        clLtGray = clSilver, clDkGray = clGray;
// Both are positive and lie above every 24-bit RGB value. They therefore match no RGB colour, and
// the sign test for system colours passes them by.
inline constexpr TColor clNone = 0x1FFFFFFF, clDefault = 0x20000000;

// The top bit makes the qint32 negative, which is how a system colour is told apart, and the index
// sits in the low bits: SystemColor(15) is 0x8000000F.
constexpr TColor SystemColor(int index) { return TColor(0x80000000u | unsigned(index)); }
inline constexpr TColor clScrollBar = SystemColor(0), clBackground = SystemColor(1), clActiveCaption = SystemColor(2),
                        clInactiveCaption = SystemColor(3), clMenu = SystemColor(4), clWindow = SystemColor(5),
                        clWindowFrame = SystemColor(6), clMenuText = SystemColor(7), clWindowText = SystemColor(8),
                        clCaptionText = SystemColor(9), clActiveBorder = SystemColor(10),
                        clInactiveBorder = SystemColor(11), clAppWorkSpace = SystemColor(12),
                        clHighlight = SystemColor(13), clHighlightText = SystemColor(14), clBtnFace = SystemColor(15),
                        clBtnShadow = SystemColor(16), clGrayText = SystemColor(17), clBtnText = SystemColor(18),
                        clInactiveCaptionText = SystemColor(19), clBtnHighlight = SystemColor(20),
                        cl3DDkShadow = SystemColor(21), cl3DLight = SystemColor(22), clInfoText = SystemColor(23),
                        clInfoBk = SystemColor(24), clHotLight = SystemColor(26),
                        clGradientActiveCaption = SystemColor(27), clGradientInactiveCaption = SystemColor(28),
                        clMenuHighlight = SystemColor(29), clMenuBar = SystemColor(30);

// The RGB value of a colour; system colours are read from the application's palette.
TColor ColorToRGB(TColor color);

namespace ui {

QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

}  // namespace ui
