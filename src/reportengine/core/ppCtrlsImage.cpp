// TppCustomImage, TppImage, TppDBImage and the graphic kinds.
#include "reportengine/core/ppCtrlsImage.h"

#include "platform/jpeg/JpegDecoder.h"
#include "platform/rtl/Streams.h"
#include "reportengine/core/ppDB.h"
#include "reportengine/core/ppRTTI.h"
#include "reportengine/core/ppTypesTexts.h"
#include "reportengine/core/ppUtils.h"

#include <QFileInfo>
#include <QMutex>
#include <map>

using reportengine::EngineClass;
using reportengine::EngineComponent;

namespace {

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

constexpr int kDefaultImagePixels = 50;
constexpr int kTextPictureUnreadable = 290;

// Bytes that the field's graphic kind does not decode.
TAVORIN_DECLARE_EXCEPTION(EInvalidPicture, Exception)

QImage DecodeWithQt(const QByteArray& bytes, const char* format) { return QImage::fromData(bytes, format); }

struct GraphicClassRegistry {
    QMutex lock;
    // Keyed by the lower-case name, with the name as registered.
    std::map<QString, std::pair<QString, reportengine::GraphicDecoder>> kinds;
    GraphicClassRegistry() {
        Add(QStringLiteral("Bitmap"), [](const QByteArray& bytes) { return DecodeWithQt(bytes, "BMP"); });
        Add(QStringLiteral("Icon"), [](const QByteArray& bytes) { return DecodeWithQt(bytes, "ICO"); });
        // Metafiles have no decoder here; their kind is known so that definitions naming it stay valid.
        Add(QStringLiteral("MetaFile"), [](const QByteArray&) { return QImage(); });
        Add(QStringLiteral("JPEG"), [](const QByteArray& bytes) {
            QImage image;
            QString error;
            jpeg::Decode(bytes, image, error);
            return image;
        });
    }
    void Add(const QString& name, reportengine::GraphicDecoder decoder) {
        kinds[name.toLower()] = {name, std::move(decoder)};
    }
};

GraphicClassRegistry& GraphicClasses() {
    static GraphicClassRegistry registry;
    return registry;
}

}  // namespace

namespace reportengine {

void RegisterGraphicClass(const QString& name, GraphicDecoder decoder) {
    GraphicClassRegistry& registry = GraphicClasses();
    QMutexLocker guard(&registry.lock);
    registry.Add(name, std::move(decoder));
}

bool GraphicClassByName(const QString& name, GraphicDecoder& decoder) {
    GraphicClassRegistry& registry = GraphicClasses();
    QMutexLocker guard(&registry.lock);
    const auto found = registry.kinds.find(name.toLower());
    if (found == registry.kinds.end()) return false;
    decoder = found->second.second;
    return true;
}

QStringList GraphicClassNames() {
    GraphicClassRegistry& registry = GraphicClasses();
    QMutexLocker guard(&registry.lock);
    QStringList names;
    for (const auto& kind : registry.kinds) names << kind.second.first;
    return names;
}

}  // namespace reportengine

// ---- TppCustomImage

const EngineClass& TppCustomImage::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppCustomImage"), &TppCustomComponent::StaticClass());
        reportengine::ClassBuilder<TppCustomImage>(info)
            .Property(QStringLiteral("AutoSize"), &TppCustomImage::AutoSize, &TppCustomImage::SetAutoSize)
            .Property(QStringLiteral("Center"), &TppCustomImage::Center, &TppCustomImage::SetCenter)
            .Property(QStringLiteral("DirectDraw"), &TppCustomImage::DirectDraw, &TppCustomImage::SetDirectDraw)
            .Property(QStringLiteral("MaintainAspectRatio"), &TppCustomImage::MaintainAspectRatio,
                      &TppCustomImage::SetMaintainAspectRatio)
            .Property(QStringLiteral("Stretch"), &TppCustomImage::Stretch, &TppCustomImage::SetStretch)
            .Property(QStringLiteral("Transparent"), &TppCustomImage::Transparent, &TppCustomImage::SetTransparent);
        return info;
    }();
    return cls;
}

TppCustomImage::TppCustomImage(EngineComponent* owner) : TppCustomComponent(owner) {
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
    if (IsReadingOrLoading()) return;
    if (AutoSize() && picture_.width() > 0 && picture_.height() > 0)
        SetSpBounds(spLeft(), spTop(), picture_.width(), picture_.height());
    PropertyChange();
    // Devices keep pictures by name: a changed picture must not pass for the one they hold.
    ++imageId_;
}

void TppCustomImage::SetCenter(bool value) {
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
    TppCustomComponent::SetAutoSize(value);
    PictureChanged();
}

void TppCustomImage::SetTransparent(bool value) {
    TppCustomComponent::SetTransparent(value);
    PictureChanged();
}

QString TppCustomImage::GetCaption() {
    if (IsDataAware() && !DataField().isEmpty()) return FieldCaption();
    return GetUserName();
}

void TppCustomImage::ResetOverFlow() {
    TppCustomComponent::ResetOverFlow();
    imageId_ = 0;
}

void TppCustomImage::PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) {
    TppCustomComponent::PropertiesToDrawCommand(aDrawCommand);
    auto* image = dynamic_cast<TppDrawImage*>(aDrawCommand);
    if (!image) return;
    image->Left = PrintPosition.Left;
    image->Top = PrintPosition.Top;
    image->Width = PrintPosition.Right - PrintPosition.Left;
    image->Height = PrintPosition.Bottom - PrintPosition.Top;
    image->Stretch = stretch_;
    image->Center = center_;
    image->MaintainAspectRatio = maintainAspectRatio_;
    image->DirectDraw = directDraw_;
    if (Name().isEmpty() && Owner()) SetName(GetUniqueComponentName(Owner(), ClassNameWithoutT(this), this));
    image->ImageName = Name() + QString::number(imageId_);
    image->SetPicture(GetPicture());
    image->Transparent = Transparent();
}

// ---- TppImage

const EngineClass& TppImage::StaticClass() {
    static const EngineClass& cls = []() -> const EngineClass& {
        static EngineClass info(QStringLiteral("TppImage"), &TppCustomImage::StaticClass());
        reportengine::ClassBuilder<TppImage>(info).Creatable();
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
    return DataField().isEmpty() ? GetUserName() : GetUserName() + QStringLiteral(": ") + DataField();
}

const QImage& TppDBImage::GetPicture() {
    LoadPicture();
    return Picture();
}

void TppDBImage::SetDataField(const QString& value) {
    TppCustomImage::SetDataField(value);
    LoadPicture();
}

void TppDBImage::SetAutoDisplay(bool value) {
    if (autoDisplay_ == value) return;
    autoDisplay_ = value;
    if (value) LoadPicture();
}

void TppDBImage::SetGraphicType(const QString& value) {
    reportengine::GraphicDecoder decoder;
    if (!reportengine::GraphicClassByName(value, decoder)) return;
    graphicType_ = value;
    if (IsReadingOrLoading()) return;
    SetDirectDraw(graphicType_ == QLatin1String("MetaFile"));
    PropertyChange();
    LayoutChanged();
}

void TppDBImage::LoadPicture() {
    QImage& picture = Picture();
    picture = QImage();
    const bool supplied = static_cast<bool>(OnGetPicture) || HasEventListener(reportengine::kEventGetPicture);
    if (supplied) {
        if (OnGetPicture) OnGetPicture(this, &picture);
        // Listeners reach the picture as a variant they may replace.
        QVariant value = picture;
        TraParamList params;
        params.AddParam(QStringLiteral("aPicture"), reportengine::DataCode::Variant, nullptr,
                        QStringLiteral("TPicture"), false, true);
        params.SetParamPointer(0, value);
        BroadcastEvent(this, reportengine::kEventGetPicture, &params);
        if (value.canConvert<QImage>()) picture = value.value<QImage>();
    } else if (autoDisplay_ && IsDataAvailable()) {
        LoadFieldPicture(picture);
    }
}

void TppDBImage::LoadFieldPicture(QImage& picture) {
    TppDataPipeline* pipeline = DataPipeline();
    TppDataType type = dtNotKnown;
    try {
        type = pipeline->GetFieldDataType(DataField());
    } catch (...) {
        type = dtNotKnown;
    }
    reportengine::GraphicDecoder decoder;
    if (type == dtBLOB || type == dtMemo || type == dtGraphic) {
        try {
            TMemoryStream stream;
            pipeline->SaveFieldToStream(DataField(), stream);
            if (stream.Size() > 0 && reportengine::GraphicClassByName(graphicType_, decoder)) {
                picture = decoder(stream.Memory());
                if (picture.isNull()) throw EInvalidPicture(QStringLiteral("not a picture of its kind"));
            }
        } catch (const Exception&) {
            // Outside printing the picture just stays empty.
            picture = QImage();
            ReportPrintFailure(EPrintError(EngineText(kTextPictureUnreadable)));
        }
    } else if (type == dtString) {
        const QVariant value = pipeline->GetFieldValue(DataField());
        const QString fileName = value.isNull() ? QString() : value.toString();
        if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) return;
        // The file's kind follows its extension, as a picture loaded from a file does.
        const QString suffix = QFileInfo(fileName).suffix().toLower();
        const QString kind = suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") ? QStringLiteral("JPEG")
                             : suffix == QLatin1String("ico")                                  ? QStringLiteral("Icon")
                                                              : QStringLiteral("Bitmap");
        if (!reportengine::GraphicClassByName(kind, decoder)) return;
        try {
            TMemoryStream stream;
            stream.LoadFromFile(fileName);
            picture = decoder(stream.Memory());
        } catch (const Exception&) {
            picture = QImage();
        }
    }
}

void TppDBImage::PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) {
    TppCustomImage::PropertiesToDrawCommand(aDrawCommand);
    auto* image = dynamic_cast<TppDrawImage*>(aDrawCommand);
    if (!image || !DataPipeline()) return;
    image->ImageName =
        Name() + DataPipeline()->Name() + DataField() + QString::number(DataPipeline()->CurrentRecordNo());
}
