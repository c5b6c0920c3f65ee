// Pictures of RTF (\pict groups): PNG and JPEG show as their image; metafiles, bitmaps of the old kinds and
// pictures that do not decode show as a frame of the picture's size, so that the text around them keeps its place.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace richtext {

struct RtfPicture {
    // What shows: the decoded picture, or the frame.
    QImage image;
    // The size it shows at, in pixels at 96 per inch.
    QSize size;
};

// The picture of a group that holds one (the first \pict inside it, so that a shape's picture group counts too);
// a null image when it holds none.
RtfPicture PictureOf(const QByteArray& group);

}  // namespace richtext
