// JPEG decoding through libjpeg, shared by the user interface's pictures and the report engine's graphic kinds.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace jpeg {

// Decodes a JPEG file's bytes into an RGB image; false, with libjpeg's message, when they are not one.
bool Decode(const QByteArray& bytes, QImage& image, QString& error);

}  // namespace jpeg
