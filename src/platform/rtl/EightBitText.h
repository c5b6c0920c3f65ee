// Text files that other programs wrote: UTF-8 from newer ones, 8-bit Windows text from older ones.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace rtl {

// The bytes as UTF-8 when they are valid UTF-8, else as Windows-1252, which older programs wrote and which is
// rarely valid UTF-8. Bytes Windows-1252 leaves undefined keep their code.
QString EightBitOrUtf8Text(QByteArrayView bytes);

}  // namespace rtl
