// TJPEGImage over the shared libjpeg decoder; its failures come back as EInvalidGraphic.
#include "platform/ui/Jpeg.h"

#include "platform/jpeg/JpegDecoder.h"

void TJPEGImage::LoadFromBytes(const QByteArray& bytes) { image_ = ui::DecodeJpeg(bytes); }

namespace ui {

QImage DecodeJpeg(const QByteArray& bytes) {
    QImage image;
    QString error;
    if (!jpeg::Decode(bytes, image, error)) throw EInvalidGraphic(QStringLiteral("JPEG error: ") + error);
    return image;
}

}  // namespace ui
