// TppCustomImage, TppImage, TppDBImage and the graphic kinds.
#include "reportengine/core/ppCtrlsImage.h"

#include "platform/jpeg/JpegDecoder.h"
#include "platform/rtl/Streams.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppRTTI.h"
#include "reportengine/core/ppTypesTexts.h"
#include "reportengine/core/ppUtils.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMutex>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <map>

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

// A static object of this type registers both creatable image classes when the unit loads. It
// unregisters them in the reverse order when it is destroyed at program exit.
struct ImageClassRegistration {
    ImageClassRegistration() {
        reportengine::RegisterClass(TppImage::StaticClass());
        reportengine::RegisterClass(TppDBImage::StaticClass());
    }
    ~ImageClassRegistration() {
        reportengine::UnregisterClass(TppDBImage::StaticClass());
        reportengine::UnregisterClass(TppImage::StaticClass());
    }
};
const ImageClassRegistration imageClassRegistration;

// The width and the height, in pixels, that a new image starts with before a picture or the user
// sets them.
constexpr int kDefaultImagePixels = 50;
constexpr int kTextPictureUnreadable = 290;
constexpr const char* kMetafileNotShown = "Windows metafile picture: not shown on this system";

// Bytes that the field's graphic kind does not decode.
TAVORIN_DECLARE_EXCEPTION(EInvalidPicture, Exception)

QImage DecodeWithQt(const QByteArray& bytes, const char* format) { return QImage::fromData(bytes, format); }

// Reads four bytes at at, least significant first, as an unsigned value: bytes 01 02 00 00 give
// 513. The caller must check that at + 3 lies inside the array.
quint32 LittleEndian32(const QByteArray& bytes, int at) {
    return quint32(quint8(bytes[at])) | quint32(quint8(bytes[at + 1])) << 8 | quint32(quint8(bytes[at + 2])) << 16 |
           quint32(quint8(bytes[at + 3])) << 24;
}
// Reads two bytes at at, low byte first, as a signed value: FF FF gives -1. Callers that want the
// unsigned value cast the result back to quint16.
qint16 Signed16(const QByteArray& bytes, int at) {
    return qint16(quint16(quint8(bytes[at])) | quint8(bytes[at + 1]) << 8);
}

// A metafile's size in screen pixels as its header gives it: a placeable metafile's bounding box in its units per
// inch, an enhanced metafile's frame in hundredths of a millimetre. Empty for a plain metafile, which tells none;
// false for bytes that are no metafile.
bool MetafileSize(const QByteArray& bytes, QSize& size) {
    constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
    constexpr quint32 kEnhancedSignature = 0x464D4520;
    constexpr double kScreenPixelsPerInch = 96;
    size = QSize();
    // Placeable header. The width is the difference of the signed words at 10 and 6, the height
    // that of the words at 12 and 8, and offset 14 holds units per inch. A box 1440 units wide at
    // 1440 units per inch gives 1440 * 96 / 1440 = 96 pixels.
    if (bytes.size() >= 22 && LittleEndian32(bytes, 0) == kPlaceableKey) {
        const int unitsPerInch = quint16(Signed16(bytes, 14));
        // Zero units per inch would divide by zero. Such a header still counts as a metafile but
        // keeps the empty size.
        if (unitsPerInch > 0) {
            const double width = Signed16(bytes, 10) - Signed16(bytes, 6);
            const double height = Signed16(bytes, 12) - Signed16(bytes, 8);
            // std::abs makes a box given right to left, or bottom to top, give the same size.
            size = QSize(int(std::abs(width) * kScreenPixelsPerInch / unitsPerInch),
                         int(std::abs(height) * kScreenPixelsPerInch / unitsPerInch));
        }
        return true;
    }
    // Enhanced header: the value at 0 must be 1 and the one at 40 must equal the signature. The
    // frame's edges are signed 32-bit values at 24, 28, 32 and 36. Since 2540 hundredths of a
    // millimetre make an inch, a frame 5080 wide gives 5080 / 2540 * 96 = 192 pixels.
    if (bytes.size() >= 44 && LittleEndian32(bytes, 0) == 1 && LittleEndian32(bytes, 40) == kEnhancedSignature) {
        const double width = qint32(LittleEndian32(bytes, 32)) - qint32(LittleEndian32(bytes, 24));
        const double height = qint32(LittleEndian32(bytes, 36)) - qint32(LittleEndian32(bytes, 28));
        size = QSize(int(std::abs(width) / 2540 * kScreenPixelsPerInch),
                     int(std::abs(height) / 2540 * kScreenPixelsPerInch));
        return true;
    }
    // A plain metafile: type 1 (memory) or 2 (disk), a header of 9 words, version 1 or 3.
    if (bytes.size() >= 18) {
        // All three header words are read unsigned, so large values cannot turn negative and pass
        // the checks.
        const int type = quint16(Signed16(bytes, 0));
        const int words = quint16(Signed16(bytes, 2));
        const int version = quint16(Signed16(bytes, 4));
        // A match returns true with size still empty, which MetafilePlaceholder replaces with its
        // default size.
        return (type == 1 || type == 2) && words == 9 && (version == 0x0100 || version == 0x0300);
    }
    // Fewer than 18 bytes, or a header of none of the three forms, is no metafile.
    return false;
}

// Metafiles are drawing commands of the Windows graphics system, which this system cannot play. A framed picture
// of the metafile's size that says so stands in, so that no report shows an empty place where a picture should be.
QImage MetafilePlaceholder(const QByteArray& bytes) {
    constexpr int kDefaultWidth = 200;
    constexpr int kDefaultHeight = 100;
    constexpr int kLargest = 2000;
    QSize size;
    // Bytes that are no metafile give a null image, which LoadFieldPicture treats as an unreadable
    // picture.
    if (!MetafileSize(bytes, size)) return QImage();
    if (size.isEmpty()) size = QSize(kDefaultWidth, kDefaultHeight);
    // Each side is held between 16 and 2000 pixels, so a 3000 by 10 size becomes 2000 by 16. A
    // header with a huge frame cannot ask for a huge image, nor can a tiny one give an image too
    // small to draw in.
    size = size.boundedTo(QSize(kLargest, kLargest)).expandedTo(QSize(16, 16));
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter painter(&image);
    painter.setPen(QPen(Qt::darkGray, 1));
    // The rectangle is shrunk by one pixel on the right and bottom so the frame's last column and
    // row fall inside the image.
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    painter.drawLine(image.rect().topLeft(), image.rect().bottomRight());
    painter.drawLine(image.rect().bottomLeft(), image.rect().topRight());
    // Text needs the application's fonts; a program without them shows the crossed frame alone.
    if (QGuiApplication::instance()) {
        QFont font = painter.font();
        // The text height follows the picture: an eighth of its height, held between 8 and 14
        // pixels. The default height of 100 gives 12.
        font.setPixelSize(std::clamp(size.height() / 8, 8, 14));
        painter.setFont(font);
        const QRect inside = image.rect().adjusted(4, 4, -4, -4);
        // The box the wrapped text takes, cut to the inner rectangle, is filled with the
        // background first, so the crossing lines do not run through the words.
        painter.fillRect(QFontMetrics(font).boundingRect(inside, Qt::AlignCenter | Qt::TextWordWrap,
                                                         QString::fromLatin1(kMetafileNotShown)) &
                             inside,
                         QColor(0xF0, 0xF0, 0xF0));
        painter.setPen(Qt::black);
        painter.drawText(inside, Qt::AlignCenter | Qt::TextWordWrap, QString::fromLatin1(kMetafileNotShown));
    }
    return image;
}

// Holds the graphic kinds by name. lock guards kinds once the registry exists. The constructor
// adds the built-in kinds without it, since the object cannot be reached before its construction
// ends.
struct GraphicClassRegistry {
    QMutex lock;
    // Keyed by the lower-case name, with the name as registered.
    std::map<QString, std::pair<QString, reportengine::GraphicDecoder>> kinds;
    GraphicClassRegistry() {
        // Bitmap and Icon go through Qt's readers for those formats.
        Add(QStringLiteral("Bitmap"), [](const QByteArray& bytes) { return DecodeWithQt(bytes, "BMP"); });
        Add(QStringLiteral("Icon"), [](const QByteArray& bytes) { return DecodeWithQt(bytes, "ICO"); });
        Add(QStringLiteral("MetaFile"), MetafilePlaceholder);
        // The decoder's error text is not used; only the image it fills is returned.
        Add(QStringLiteral("JPEG"), [](const QByteArray& bytes) {
            QImage image;
            QString error;
            jpeg::Decode(bytes, image, error);
            return image;
        });
    }
    // Keying by the lower-case name means registering "jpeg" replaces "JPEG". GraphicClassNames
    // then shows the newer spelling.
    void Add(const QString& name, reportengine::GraphicDecoder decoder) {
        kinds[name.toLower()] = {name, std::move(decoder)};
    }
};

// A function-local static is built on first use. Registrations made from other units' static
// objects therefore find it ready, whatever order the units start in.
GraphicClassRegistry& GraphicClasses() {
    static GraphicClassRegistry registry;
    return registry;
}

}  // namespace

namespace reportengine {

void RegisterGraphicClass(const QString& name, GraphicDecoder decoder) {
    GraphicClassRegistry& registry = GraphicClasses();
    // Every reader and writer of kinds takes this lock, so kinds can be registered while other
    // callers look them up.
    QMutexLocker guard(&registry.lock);
    registry.Add(name, std::move(decoder));
}

bool GraphicClassByName(const QString& name, GraphicDecoder& decoder) {
    GraphicClassRegistry& registry = GraphicClasses();
    QMutexLocker guard(&registry.lock);
    const auto found = registry.kinds.find(name.toLower());
    if (found == registry.kinds.end()) return false;
    // The decoder is copied out under the lock. The caller runs it after the lock is released, and
    // a later replacement of the kind does not affect the copy.
    decoder = found->second.second;
    return true;
}

QStringList GraphicClassNames() {
    GraphicClassRegistry& registry = GraphicClasses();
    QMutexLocker guard(&registry.lock);
    QStringList names;
    // Names come in the map's order of lower-case keys, each with the spelling it was registered
    // under.
    for (const auto& kind : registry.kinds) names << kind.second.first;
    return names;
}

}  // namespace reportengine

// ---- TppCustomImage

const EngineClass& TppCustomImage::StaticClass() {
    // The lambda builds the class information once, on the first call, with TppCustomComponent's
    // class as its parent. Every later call returns that same object.
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppCustomImage"), &TppCustomComponent::StaticClass());
        reportengine::ClassBuilder<TppCustomImage>(info)
            .Property(QStringLiteral("AutoSize"), &TppCustomImage::AutoSize, &TppCustomImage::SetAutoSize)
            .Property(QStringLiteral("Center"), &TppCustomImage::Center, &TppCustomImage::SetCenter)
            .Property(QStringLiteral("DirectDraw"), &TppCustomImage::DirectDraw, &TppCustomImage::SetDirectDraw)
            .Property(QStringLiteral("MaintainAspectRatio"), &TppCustomImage::MaintainAspectRatio,
                      &TppCustomImage::SetMaintainAspectRatio)
            .Property(QStringLiteral("ReprintOnOverFlow"), &TppCustomImage::ReprintOnOverFlow,
                      &TppCustomImage::SetReprintOnOverFlow)
            .Default(0)
            .Property(QStringLiteral("ShiftWithParent"), &TppCustomImage::ShiftWithParent,
                      &TppCustomImage::SetShiftWithParent)
            .Default(0)
            .Property(QStringLiteral("Stretch"), &TppCustomImage::Stretch, &TppCustomImage::SetStretch)
            .Property(QStringLiteral("Transparent"), &TppCustomImage::Transparent, &TppCustomImage::SetTransparent)
            .Property(QStringLiteral("Visible"), &TppCustomImage::Visible, &TppCustomImage::SetVisible)
            .Default(1);
        return info;
    }();
    return cls;
}

// picture_ is declared before pictureObject_, so it exists before the TppPicture is made over it.
// Changes through the published object come back here through PictureChanged.
TppCustomImage::TppCustomImage(EngineComponent* owner)
    : TppCustomComponent(owner), pictureObject_(new TppPicture(picture_, [this] { PictureChanged(); })) {
    SetDrawCommandClass(&TppDrawImage::StaticClass());
    SetspWidth(kDefaultImagePixels);
    SetspHeight(kDefaultImagePixels);
}

TppCustomImage::~TppCustomImage() = default;

void TppCustomImage::SetPicture(const QImage& value) {
    picture_ = value;
    PictureChanged();
}

void TppCustomImage::PictureChanged() {
    // While the component is being read or loaded, nothing follows: the stored size stays and
    // imageId_ keeps its value.
    if (IsReadingOrLoading()) return;
    // AutoSize takes the picture's pixel size but keeps the position. A null or empty picture
    // leaves the bounds alone.
    if (AutoSize() && picture_.width() > 0 && picture_.height() > 0)
        SetSpBounds(spLeft(), spTop(), picture_.width(), picture_.height());
    PropertyChange();
    // Devices keep pictures by name: a changed picture must not pass for the one they hold.
    ++imageId_;
}

void TppCustomImage::SetCenter(bool value) {
    // Center and MaintainAspectRatio return early when unchanged. Stretch and DirectDraw run
    // PictureChanged on every call, so each call gives devices a new image name. For a TppDBImage,
    // PictureChanged does nothing.
    if (center_ == value) return;
    center_ = value;
    PictureChanged();
}

void TppCustomImage::SetMaintainAspectRatio(bool value) {
    if (maintainAspectRatio_ == value) return;
    maintainAspectRatio_ = value;
    PictureChanged();
}

void TppCustomImage::SetStretch(bool value) {
    stretch_ = value;
    PictureChanged();
}

void TppCustomImage::SetDirectDraw(bool value) {
    directDraw_ = value;
    PictureChanged();
}

void TppCustomImage::SetAutoSize(bool value) {
    // The base class stores the flag first, so PictureChanged sees the new AutoSize and resizes to
    // the picture at once.
    TppCustomComponent::SetAutoSize(value);
    PictureChanged();
}

void TppCustomImage::SetTransparent(bool value) {
    TppCustomComponent::SetTransparent(value);
    PictureChanged();
}

QString TppCustomImage::GetCaption() {
    // An image that is data-aware and bound to a field is captioned by that field; any other image
    // is captioned by its user name.
    if (IsDataAware() && !DataField().isEmpty()) return FieldCaption();
    return GetUserName();
}

void TppCustomImage::ResetOverFlow() {
    TppCustomComponent::ResetOverFlow();
    // Resetting overflow starts the counter again, so image names restart from Name() followed by
    // 0.
    imageId_ = 0;
}

void TppCustomImage::PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) {
    TppCustomComponent::PropertiesToDrawCommand(aDrawCommand);
    // A command of any other class gets only the base properties.
    auto* image = dynamic_cast<TppDrawImage*>(aDrawCommand);
    if (!image) return;
    image->Left = PrintPosition.Left;
    image->Top = PrintPosition.Top;
    // Width and height come from the print rectangle's edges: Left 10 and Right 110 give Width
    // 100.
    image->Width = PrintPosition.Right - PrintPosition.Left;
    image->Height = PrintPosition.Bottom - PrintPosition.Top;
    image->Stretch = stretch_;
    image->Center = center_;
    image->MaintainAspectRatio = maintainAspectRatio_;
    image->DirectDraw = directDraw_;
    // An unnamed component with an owner is first given a unique name, so ImageName is more than
    // the counter alone. Without an owner it stays unnamed.
    if (Name().isEmpty() && Owner()) SetName(GetUniqueComponentName(Owner(), ClassNameWithoutT(this), this));
    // The name and the counter together name the picture: "Image1" with imageId_ 3 gives
    // "Image13".
    image->ImageName = Name() + QString::number(imageId_);
    // GetPicture is virtual, so a TppDBImage reads its current record's picture at this point.
    image->SetPicture(GetPicture());
    image->Transparent = Transparent();
}

// ---- TppImage

const EngineClass& TppImage::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppImage"), &TppCustomImage::StaticClass());
        // TppImage adds the Picture property, published through the TppPicture object. Its other
        // properties come from TppCustomImage's class.
        reportengine::ClassBuilder<TppImage>(info).Creatable().Property(
            QStringLiteral("Picture"), &TppImage::PictureObject, &TppImage::SetPictureObject);
        return info;
    }();
    return cls;
}

TppImage::TppImage(EngineComponent* owner) : TppCustomImage(owner) {}

TppImage::~TppImage() = default;

// ---- TppDBImage

const EngineClass& TppDBImage::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppDBImage"), &TppCustomImage::StaticClass());
        reportengine::ClassBuilder<TppDBImage>(info)
            .Creatable()
            .Property(QStringLiteral("AutoDisplay"), &TppDBImage::AutoDisplay, &TppDBImage::SetAutoDisplay)
            .Property(QStringLiteral("DataField"), &TppDBImage::DataField, &TppDBImage::SetDataField)
            .Property(QStringLiteral("GraphicType"), &TppDBImage::GraphicType, &TppDBImage::SetGraphicType);
        return info;
    }();
    return cls;
}

TppDBImage::TppDBImage(EngineComponent* owner) : TppCustomImage(owner) {}

TppDBImage::~TppDBImage() = default;

QString TppDBImage::GetDescription() {
    // With DataField "Photo", this gives the user name, then ": ", then "Photo".
    return DataField().isEmpty() ? GetUserName() : GetUserName() + QStringLiteral(": ") + DataField();
}

const QImage& TppDBImage::GetPicture() {
    // Each read reloads from the current source, so the picture follows the pipeline's current
    // record.
    LoadPicture();
    return Picture();
}

void TppDBImage::SetDataField(const QString& value) {
    TppCustomImage::SetDataField(value);
    // A new field is read at once.
    LoadPicture();
}

void TppDBImage::SetAutoDisplay(bool value) {
    if (autoDisplay_ == value) return;
    autoDisplay_ = value;
    // Turning AutoDisplay off keeps the picture already loaded until the next LoadPicture.
    if (value) LoadPicture();
}

void TppDBImage::SetGraphicType(const QString& value) {
    reportengine::GraphicDecoder decoder;
    // A name with no registered decoder is ignored, so graphicType_ only ever holds a registered
    // kind; "Bitmap" is registered from the start.
    if (!reportengine::GraphicClassByName(value, decoder)) return;
    graphicType_ = value;
    // While reading, only the name is stored, and DirectDraw and the layout keep their stored
    // values.
    if (IsReadingOrLoading()) return;
    // Metafile pictures are drawn directly, and any other kind turns DirectDraw off.
    SetDirectDraw(graphicType_ == QLatin1String("MetaFile"));
    PropertyChange();
    LayoutChanged();
}

void TppDBImage::LoadPicture() {
    QImage& picture = Picture();
    // The picture is emptied first, so a source that supplies nothing leaves no picture from an
    // earlier record.
    picture = QImage();
    // A handler or any event listener takes over. The field is then not read at all, even with
    // AutoDisplay on.
    const bool supplied = static_cast<bool>(OnGetPicture) || HasEventListener(reportengine::kEventGetPicture);
    if (supplied) {
        if (OnGetPicture) OnGetPicture(this, &picture);
        // Listeners reach the picture as a variant they may replace.
        QVariant value = picture;
        // This parameter list matches the one TraTppDBImageRTTI::GetParams describes for
        // OnGetPicture; the two must stay in step.
        TraParamList params;
        params.AddParam(QStringLiteral("aPicture"), reportengine::DataCode::Variant, nullptr,
                        QStringLiteral("TPicture"), false, true);
        params.SetParamPointer(0, value);
        BroadcastEvent(this, reportengine::kEventGetPicture, &params);
        // A replacement that is not an image leaves the handler's picture as it was.
        if (value.canConvert<QImage>()) picture = value.value<QImage>();
    } else if (autoDisplay_ && IsDataAvailable()) {
        LoadFieldPicture(picture);
    }
}

void TppDBImage::LoadFieldPicture(QImage& picture) {
    TppDataPipeline* pipeline = DataPipeline();
    TppDataType type = dtNotKnown;
    try {
        // A field type that cannot be read counts as unknown. It matches no branch below and
        // leaves the picture empty.
        type = pipeline->GetFieldDataType(DataField());
    } catch (...) {
        type = dtNotKnown;
    }
    reportengine::GraphicDecoder decoder;
    if (type == dtBLOB || type == dtMemo || type == dtGraphic) {
        try {
            TMemoryStream stream;
            pipeline->SaveFieldToStream(DataField(), stream);
            // An empty field, or a graphic type with no decoder, leaves the picture empty and
            // raises no error.
            if (stream.Size() > 0 && reportengine::GraphicClassByName(graphicType_, decoder)) {
                picture = decoder(stream.Memory());
                // A null decode is turned into an exception so it reaches the same failure report
                // as stream errors.
                if (picture.isNull()) throw EInvalidPicture(QStringLiteral("not a picture of its kind"));
            }
        } catch (const Exception&) {
            // Outside printing the picture just stays empty.
            picture = QImage();
            // The failure is passed on as an EPrintError carrying the engine's unreadable-picture
            // text.
            ReportPrintFailure(EPrintError(EngineText(kTextPictureUnreadable)));
        }
    } else if (type == dtString) {
        const QVariant value = pipeline->GetFieldValue(DataField());
        const QString fileName = value.isNull() ? QString() : value.toString();
        // A null or empty value, or a name that is not an existing file, leaves the picture empty.
        if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) return;
        // The file's kind follows its extension, as a picture loaded from a file does.
        const QString suffix = QFileInfo(fileName).suffix().toLower();
        // Any other extension is read as a bitmap. "scan.JPG" gives suffix "jpg" and so JPEG,
        // while "scan.png" gives Bitmap.
        QString kind = QStringLiteral("Bitmap");
        if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) kind = QStringLiteral("JPEG");
        else if (suffix == QLatin1String("ico")) kind = QStringLiteral("Icon");
        else if (suffix == QLatin1String("wmf") || suffix == QLatin1String("emf")) kind = QStringLiteral("MetaFile");
        if (!reportengine::GraphicClassByName(kind, decoder)) return;
        try {
            TMemoryStream stream;
            stream.LoadFromFile(fileName);
            picture = decoder(stream.Memory());
        } catch (const Exception&) {
            // Unlike a field's bytes, a file that cannot be read or decoded is not reported; the
            // picture just stays empty.
            picture = QImage();
        }
    }
}

void TppDBImage::PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) {
    TppCustomImage::PropertiesToDrawCommand(aDrawCommand);
    auto* image = dynamic_cast<TppDrawImage*>(aDrawCommand);
    // Without a pipeline, the name set by TppCustomImage stays.
    if (!image || !DataPipeline()) return;
    // The record number in the name lets devices tell each record's picture apart, and the
    // imageId_ counter is not part of it. Image "Image1", pipeline "Customers", field "Photo" and
    // record 7 give "Image1CustomersPhoto7".
    image->ImageName =
        Name() + DataPipeline()->Name() + DataField() + QString::number(DataPipeline()->CurrentRecordNo());
}
