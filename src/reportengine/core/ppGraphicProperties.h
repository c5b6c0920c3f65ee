// The pen, brush and picture as graphics and their draw commands publish them: stream views over the values the
// owner keeps, each telling its owner after every change.
#pragma once

#include "reportengine/core/ppDrwCmd.h"

#include <QImage>
#include <functional>

namespace reportengine {

// Streams keep a pen's style and a brush's style by these names.
const EnumTypeInfo& PenStyleType();
const EnumTypeInfo& BrushStyleType();
const EnumTypeInfo& ShapeTypeType();

}  // namespace reportengine

class TppPen : public reportengine::EnginePersistent {
    REPORTENGINE_CLASS(TppPen)
public:
    TppPen(TppDrawPen& pen, std::function<void()> changed) : pen_(pen), changed_(std::move(changed)) {}

    quint32 Color() const { return pen_.Color; }
    void SetColor(quint32 value);
    TppPenStyle Style() const { return pen_.Style; }
    void SetStyle(TppPenStyle value);
    int Width() const { return pen_.Width; }
    void SetWidth(int value);
    // Another pen's values, with one change notice.
    void Assign(reportengine::EnginePersistent* source) override;

protected:
    ~TppPen() override = default;

private:
    void Changed();

    TppDrawPen& pen_;
    std::function<void()> changed_;
};

class TppBrush : public reportengine::EnginePersistent {
    REPORTENGINE_CLASS(TppBrush)
public:
    TppBrush(TppDrawBrush& brush, std::function<void()> changed) : brush_(brush), changed_(std::move(changed)) {}

    quint32 Color() const { return brush_.Color; }
    void SetColor(quint32 value);
    TppBrushStyle Style() const { return brush_.Style; }
    void SetStyle(TppBrushStyle value);
    void Assign(reportengine::EnginePersistent* source) override;

protected:
    ~TppBrush() override = default;

private:
    void Changed();

    TppDrawBrush& brush_;
    std::function<void()> changed_;
};

// A picture in a stream is its graphic kind's class name, then the graphic's bytes: a picture without
// transparency as a bitmap, one with it as PNG. Bitmaps, JPEG and PNG pictures and icons read back as
// pictures; a metafile reads as the framed note that stands in for it.
class TppPicture : public reportengine::EnginePersistent {
    REPORTENGINE_CLASS(TppPicture)
public:
    TppPicture(QImage& image, std::function<void()> changed) : image_(image), changed_(std::move(changed)) {}

    const QImage& Image() const { return image_; }
    void SetImage(const QImage& value);
    void Assign(reportengine::EnginePersistent* source) override;
    void DefineProperties(reportengine::Filer& filer) override;

    // The stream form of a picture and back; ReadData raises EReadError for bytes that are no picture.
    static QByteArray WriteData(const QImage& image);
    static QImage ReadData(const QByteArray& data);

protected:
    ~TppPicture() override = default;

private:
    QImage& image_;
    std::function<void()> changed_;
};
