// Reading a picture group: its kind, sizes and data (hexadecimal digits, or raw bytes after \bin).
#include "platform/richtext/RtfPictures.h"

#include "platform/richtext/RtfTokens.h"

#include <QPainter>
#include <algorithm>

namespace richtext {

namespace {

// Pictures larger than a few screens are no text's; a hostile size must not allocate without bound.
constexpr int kMaxPicturePixels = 4096;
constexpr double kPictureTwipsPerPixel = 15;  // 1440 twips per inch over 96 pixels
// About 26.46 per pixel: a picw of 2540 (one inch) gives 96 pixels.
constexpr double kHundredthMillimetresPerPixel = 2540.0 / 96;

// Values as the control words give them; the scales are percentages and default to 100.
struct PictureData {
    QByteArray kind;
    int width = 0;
    int height = 0;
    int goalWidth = 0;
    int goalHeight = 0;
    int scaleX = 100;
    int scaleY = 100;
    QByteArray hex;
    QByteArray binary;
};

// pictureDepth is the depth of the group where \pict appears. Only tokens at exactly that depth
// count, so nested groups inside the picture are ignored, and reading stops at that group's
// closing brace.
PictureData ReadPicture(const QByteArray& group) {
    PictureData data;
    RtfTokenizer tokens(group);
    int depth = 0;
    int pictureDepth = -1;
    for (RtfToken token = tokens.Next(); token.kind != RtfToken::End; token = tokens.Next()) {
        if (token.kind == RtfToken::GroupStart) {
            ++depth;
            continue;
        }
        if (token.kind == RtfToken::GroupEnd) {
            // Compares before decrementing, so the brace that closes the picture's own group is
            // what ends the loop.
            if (depth-- == pictureDepth) break;
            continue;
        }
        // Handled before the \pict check so that raw bytes are always taken out of the stream and
        // never read as tokens, even outside the picture.
        if (token.kind == RtfToken::ControlWord && token.word == "bin") {
            const QByteArray bytes = tokens.TakeBytes(token.hasParameter ? token.parameter : 0);
            if (depth == pictureDepth) data.binary += bytes;
            continue;
        }
        if (pictureDepth < 0) {
            if (token.kind == RtfToken::ControlWord && token.word == "pict") pictureDepth = depth;
            continue;
        }
        if (depth != pictureDepth) continue;
        if (token.kind == RtfToken::Text) {
            data.hex += token.text;
            continue;
        }
        if (token.kind != RtfToken::ControlWord) continue;
        const QByteArray& word = token.word;
        const int value = token.parameter;
        // When several kind words appear, the last one counts.
        if (word == "pngblip" || word == "jpegblip" || word == "wmetafile" || word == "emfblip" || word == "macpict" ||
            word == "dibitmap" || word == "wbitmap")
            data.kind = word;
        else if (word == "picw") data.width = value;
        else if (word == "pich") data.height = value;
        else if (word == "picwgoal") data.goalWidth = value;
        else if (word == "pichgoal") data.goalHeight = value;
        else if (word == "picscalex") data.scaleX = value;
        else if (word == "picscaley") data.scaleY = value;
    }
    // Marks a group without \pict, which PictureOf turns into an empty picture.
    if (pictureDepth < 0) data.kind = "none";
    return data;
}

// Rounds half up, then clamps: 0.2 gives 1 and 10000 gives 4096.
int Bounded(double pixels) { return std::clamp(int(pixels + 0.5), 1, kMaxPicturePixels); }

// A white page whose one-pixel grey border sits inside the image; the -1 keeps the right and
// bottom edges in.
QImage Frame(QSize size) {
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::white);
    QPainter painter(&frame);
    painter.setPen(Qt::gray);
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return frame;
}

}  // namespace

RtfPicture PictureOf(const QByteArray& group) {
    const PictureData data = ReadPicture(group);
    if (data.kind == "none") return {};
    // Raw \bin bytes win over hexadecimal digits.
    const QByteArray bytes = data.binary.isEmpty() ? QByteArray::fromHex(data.hex) : data.binary;
    QImage image;
    if (data.kind == "pngblip") image.loadFromData(bytes, "PNG");
    else if (data.kind == "jpegblip") image.loadFromData(bytes, "JPEG");
    // The size a writer asked for, else the picture's own: pixels of an image, hundredths of a millimetre of a
    // metafile.
    double width = data.width;
    double height = data.height;
    // Bitmaps of the old kinds, macpict and pictures that fail to decode keep picw and pich as
    // pixels.
    if (!image.isNull()) {
        width = image.width();
        height = image.height();
    } else if (data.kind == "wmetafile" || data.kind == "emfblip") {
        width = data.width / kHundredthMillimetresPerPixel;
        height = data.height / kHundredthMillimetresPerPixel;
    }
    // Goal sizes are in twips and override the rest: a picwgoal of 2880 gives 192 pixels.
    if (data.goalWidth > 0) width = data.goalWidth / kPictureTwipsPerPixel;
    if (data.goalHeight > 0) height = data.goalHeight / kPictureTwipsPerPixel;
    // The scale is taken as at least 1 percent: a width of 192 with a picscalex of 50 shows at 96.
    const QSize size(Bounded(width * std::max(data.scaleX, 1) / 100), Bounded(height * std::max(data.scaleY, 1) / 100));
    // A decoded image keeps its own pixels; size says how large it shows.
    return {image.isNull() ? Frame(size) : image, size};
}

}  // namespace richtext
