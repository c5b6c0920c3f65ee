// TppPen, TppBrush and TppPicture.
#include "reportengine/core/ppGraphicProperties.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/ppCtrlsImage.h"

#include <QBuffer>
#include <QtEndian>

using reportengine::EngineClass;

namespace reportengine {

const EnumTypeInfo& PenStyleType() {
    static const EnumTypeInfo type{
        QStringLiteral("TPenStyle"),
        {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"}};
    return type;
}

const EnumTypeInfo& BrushStyleType() {
    static const EnumTypeInfo type{
        QStringLiteral("TBrushStyle"),
        {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross"}};
    return type;
}

const EnumTypeInfo& ShapeTypeType() {
    static const EnumTypeInfo type{
        QStringLiteral("TShapeType"),
        {"stRectangle", "stSquare", "stRoundRect", "stRoundSquare", "stEllipse", "stCircle"}};
    return type;
}

}  // namespace reportengine

// ---- TppPen

const EngineClass& TppPen::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TPen"), &EnginePersistent::StaticClass());
        // Publishes Color, Style and Width for streaming by name, with the default given after
        // each.
        reportengine::ClassBuilder<TppPen>(info)
            .Property(QStringLiteral("Color"), &TppPen::Color, &TppPen::SetColor)
            .Default(0)
            .EnumProperty(QStringLiteral("Style"), reportengine::PenStyleType(), &TppPen::Style, &TppPen::SetStyle)
            .Default(0)
            .Property(QStringLiteral("Width"), &TppPen::Width, &TppPen::SetWidth)
            .Default(1);
        return info;
    }();
    return cls;
}

void TppPen::Changed() {
    // Owners hook changed_ to hear of edits; with none set, nothing happens.
    if (changed_) changed_();
}

void TppPen::SetColor(quint32 value) {
    // Equal values return early, so Changed fires only when a value really differs.
    if (pen_.Color == value) return;
    pen_.Color = value;
    Changed();
}

void TppPen::SetStyle(TppPenStyle value) {
    if (pen_.Style == value) return;
    pen_.Style = value;
    Changed();
}

void TppPen::SetWidth(int value) {
    if (pen_.Width == value) return;
    pen_.Width = value;
    Changed();
}

void TppPen::Assign(reportengine::EnginePersistent* source) {
    auto* pen = dynamic_cast<TppPen*>(source);
    if (!pen) {
        EnginePersistent::Assign(source);
        return;
    }
    // A pen copies all three values at once and signals one change; any other source goes to the
    // base Assign.
    pen_ = pen->pen_;
    Changed();
}

// ---- TppBrush

const EngineClass& TppBrush::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TBrush"), &EnginePersistent::StaticClass());
        reportengine::ClassBuilder<TppBrush>(info)
            .Property(QStringLiteral("Color"), &TppBrush::Color, &TppBrush::SetColor)
            .Default(0xFFFFFF)
            .EnumProperty(QStringLiteral("Style"), reportengine::BrushStyleType(), &TppBrush::Style,
                          &TppBrush::SetStyle)
            .Default(0);
        return info;
    }();
    return cls;
}

void TppBrush::Changed() {
    if (changed_) changed_();
}

void TppBrush::SetColor(quint32 value) {
    if (brush_.Color == value) return;
    brush_.Color = value;
    Changed();
}

void TppBrush::SetStyle(TppBrushStyle value) {
    if (brush_.Style == value) return;
    brush_.Style = value;
    Changed();
}

void TppBrush::Assign(reportengine::EnginePersistent* source) {
    auto* brush = dynamic_cast<TppBrush*>(source);
    if (!brush) {
        EnginePersistent::Assign(source);
        return;
    }
    // As with the pen, the whole copy raises a single change signal.
    brush_ = brush->brush_;
    Changed();
}

// ---- TppPicture

namespace {

// The class names of the graphic kinds in streams, with the kind that decodes their bytes.
struct StreamedGraphicKind {
    const char* className;
    const char* kind;
};
constexpr StreamedGraphicKind kStreamedKinds[] = {
    {"TBitmap", "Bitmap"}, {"TJPEGImage", "JPEG"}, {"TIcon", "Icon"}, {"TMetafile", "MetaFile"}};
constexpr const char* kBitmapClass = "TBitmap";
constexpr const char* kPngClass = "TPngImage";

// Encodes the image into an in-memory byte array in the given format, such as BMP or PNG.
QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

}  // namespace

const EngineClass& TppPicture::StaticClass() {
    static const EngineClass cls(QStringLiteral("TPicture"), &EnginePersistent::StaticClass());
    return cls;
}

void TppPicture::SetImage(const QImage& value) {
    image_ = value;
    // There is no equality check here: every set, including one from Assign or from reading,
    // notifies the owner.
    if (changed_) changed_();
}

void TppPicture::Assign(reportengine::EnginePersistent* source) {
    auto* picture = dynamic_cast<TppPicture*>(source);
    if (!picture) {
        EnginePersistent::Assign(source);
        return;
    }
    SetImage(picture->image_);
}

QByteArray TppPicture::WriteData(const QImage& image) {
    // A bitmap is the form every reader of these streams knows; it has no transparency, which PNG keeps.
    const bool bitmap = !image.hasAlphaChannel();
    const QByteArray className(bitmap ? kBitmapClass : kPngClass);
    const QByteArray graphic = Encoded(image, bitmap ? "BMP" : "PNG");
    QByteArray data;
    // Layout: one byte with the class name's length, the name, the graphic's byte count as a
    // four-byte little-endian integer, then the bytes; an opaque image of 1000 BMP bytes gives 1 +
    // 7 + 4 + 1000 = 1012 bytes, starting with 7 and TBitmap.
    data.append(char(className.size())).append(className);
    char size[4];
    qToLittleEndian<qint32>(qint32(graphic.size()), size);
    data.append(size, 4).append(graphic);
    return data;
}

QImage TppPicture::ReadData(const QByteArray& data) {
    const int nameLength = data.isEmpty() ? 0 : quint8(data[0]);
    // Empty data has a name length of 0 yet fails this check, since at least the length byte is
    // needed; so does a name longer than the bytes that follow it.
    if (data.size() < 1 + nameLength) throw EReadError(QStringLiteral("Invalid picture data"));
    const QString className = QString::fromLatin1(data.mid(1, nameLength));
    QByteArray graphic = data.mid(1 + nameLength);
    // Most kinds write the length of their bytes first.
    if (graphic.size() >= 4 && qFromLittleEndian<qint32>(graphic.constData()) == graphic.size() - 4)
        graphic = graphic.mid(4);
    QImage image;
    // The class name is matched case-insensitively against the table, and a registered decoder for
    // that kind decodes the bytes; TPngImage is not in the table and so always falls through to
    // the next step.
    for (const StreamedGraphicKind& kind : kStreamedKinds) {
        reportengine::GraphicDecoder decoder;
        if (className.compare(QLatin1String(kind.className), Qt::CaseInsensitive) == 0 &&
            reportengine::GraphicClassByName(QLatin1String(kind.kind), decoder))
            image = decoder(graphic);
    }
    // Unmatched names, and decoders that return a null image, fall back to Qt's format detection
    // from the bytes themselves.
    if (image.isNull()) image = QImage::fromData(graphic);
    if (image.isNull()) throw EReadError(QStringLiteral("The picture of kind %1 cannot be read").arg(className));
    return image;
}

void TppPicture::DefineProperties(reportengine::Filer& filer) {
    filer.DefineBinaryProperty(
        QStringLiteral("Data"),
        [this](TStream& stream) {
            // Reads stream.Size() bytes into one buffer, then decodes them and sets the image,
            // which notifies the owner.
            QByteArray data(stream.Size(), '\0');
            stream.ReadBuffer(data.data(), data.size());
            SetImage(ReadData(data));
        },
        [this](TStream& stream) {
            const QByteArray data = WriteData(image_);
            stream.WriteBuffer(data.constData(), data.size());
        },
        !image_.isNull());
}
