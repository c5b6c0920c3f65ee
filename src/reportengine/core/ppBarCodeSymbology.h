// The bar-code symbologies: the data check of each type, and the encoders that turn a symbol's data into a bar
// pattern at one device resolution, one character per pixel column ("1" bar, "0" space; POSTNET "2" full and "1"
// half height). Data is 8-bit: Code 128 carries its start, shift and function characters as bytes 201 to 242.
#pragma once

#include "reportengine/core/ppTypes.h"

#include <QByteArray>
#include <QString>

namespace reportengine::barcode {

// The patterns' bounds: wider symbols are refused rather than drawn cut.
inline constexpr int kMaxPatternColumns = 7999;
inline constexpr int kMaxAddOnColumns = 999;
// Code 128 data longer than this is refused by the automatic code-set choice.
inline constexpr int kMaxAutoEncodeLength = 256;

bool IsUpcOrEan(TppBarCodeType type);

// Whether the data is valid for the type; when not, the message of the first rule it breaks. The validity never
// hangs on the message: a text missing from the language modules still refuses the data.
bool CheckData(TppBarCodeType type, const QByteArray& data, bool calcCheckDigit, QString& message);

struct EncodeSettings {
    TppBarCodeType Type = bcCode39;
    bool CalcCheckDigit = true;
    bool AutoEncode = false;
    // Thousandths of a millimetre.
    qint32 BarWidth = 254;
    float WideBarRatio = 3.0f;
};

// Encodes the data at d pixels per inch into the pattern. Some types append their check digit to the data (and
// Code 128 with AutoEncode rewrites it), so that the printed text shows it. False with the message when the data
// cannot be encoded; the pattern is then empty.
bool Encode(const EncodeSettings& settings, QByteArray& data, int d, QByteArray& pattern, QString& message);
// The 2- or 5-digit supplement; an empty pattern for any other code (a non-digit included).
QByteArray EncodeAddOn(const EncodeSettings& settings, const QByteArray& addOn, int d);
// Code 128 data with its start and code-set characters chosen; false when it is too long to choose them.
bool Code128AutoEncode(const QByteArray& data, QByteArray& result);
// Modulo 10 with weight 3 on the first, third, ... digit.
int CheckDigitMod10(const QByteArray& digits);

}  // namespace reportengine::barcode
