// The picture components: TppCustomImage (placement of a picture in its rectangle), TppImage (a picture kept in
// the report) and TppDBImage (a picture read from a pipeline field or from a file a field names), with the
// registry of graphic kinds by type name that decodes a field's bytes.
#pragma once

#include "reportengine/core/ppCtrls.h"
#include "reportengine/core/ppEventIds.h"
#include "reportengine/core/ppGraphicProperties.h"

#include <QByteArray>
#include <QImage>
#include <QStringList>
#include <functional>

namespace reportengine {

// Decodes the bytes of a picture of one kind; a null image when they are not one.
using GraphicDecoder = std::function<QImage(const QByteArray&)>;
// Adds the kind or replaces its decoder. "Bitmap", "Icon", "MetaFile" and "JPEG" (through libjpeg) are there
// from the start; this system cannot play metafiles, so "MetaFile" gives a framed picture of the metafile's size
// that says it is not shown (and a null image for bytes that are no metafile).
void RegisterGraphicClass(const QString& name, GraphicDecoder decoder);
// The decoder of a kind, compared without regard to case; false when none is registered.
bool GraphicClassByName(const QString& name, GraphicDecoder& decoder);
QStringList GraphicClassNames();

}  // namespace reportengine

class TppCustomImage : public TppCustomComponent {
    REPORTENGINE_CLASS(TppCustomImage)
public:
    explicit TppCustomImage(reportengine::EngineComponent* owner);

    virtual const QImage& GetPicture() { return picture_; }
    virtual void SetPicture(const QImage& value);
    // The picture changed: an AutoSize image takes its size, and devices get a new image name.
    virtual void PictureChanged();
    // The published picture: a view over the component's own, whose changes run PictureChanged.
    TppPicture* PictureObject() const { return pictureObject_.get(); }
    void SetPictureObject(TppPicture* value) { pictureObject_->Assign(value); }

    bool Center() const { return center_; }
    void SetCenter(bool value);
    bool MaintainAspectRatio() const { return maintainAspectRatio_; }
    void SetMaintainAspectRatio(bool value);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool value);
    bool DirectDraw() const { return directDraw_; }
    void SetDirectDraw(bool value);
    int ImageID() const { return imageId_; }

    void SetAutoSize(bool value) override;
    void SetTransparent(bool value) override;
    bool SupportsColor() const override { return false; }
    bool SupportsFontColor() const override { return false; }
    QString GetCaption() override;
    void ResetOverFlow() override;
    void PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) override;

protected:
    ~TppCustomImage() override;
    QImage& Picture() { return picture_; }

private:
    bool center_ = true;
    bool maintainAspectRatio_ = false;
    QImage picture_;
    reportengine::EnginePtr<TppPicture> pictureObject_;
    bool stretch_ = false;
    bool directDraw_ = false;
    int imageId_ = 0;
};

class TppImage : public TppCustomImage {
    REPORTENGINE_CLASS(TppImage)
public:
    explicit TppImage(reportengine::EngineComponent* owner);

protected:
    ~TppImage() override;
};

class TppDBImage : public TppCustomImage {
    REPORTENGINE_CLASS(TppDBImage)
public:
    explicit TppDBImage(reportengine::EngineComponent* owner);

    bool IsDataAware() const override { return true; }
    QString GetDescription() override;
    // Reads the picture of the current record first.
    const QImage& GetPicture() override;
    void PictureChanged() override {}
    void SetDataField(const QString& value) override;

    bool AutoDisplay() const { return autoDisplay_; }
    void SetAutoDisplay(bool value);
    const QString& GraphicType() const { return graphicType_; }
    // A type name no decoder is registered for is ignored.
    void SetGraphicType(const QString& value);
    // Empties the picture, then fills it from OnGetPicture and event 69 when someone supplies it, else from the
    // field: its bytes, or the file it names.
    void LoadPicture();
    TppPictureEvent OnGetPicture;
    // Names the record's picture, so devices tell the records' pictures apart.
    void PropertiesToDrawCommand(TppDrawCommand* aDrawCommand) override;

protected:
    ~TppDBImage() override;

private:
    void LoadFieldPicture(QImage& picture);

    bool autoDisplay_ = true;
    QString graphicType_ = QStringLiteral("Bitmap");
};

// The placement of an image's picture by name.
class TraTppCustomImageRTTI : public TraTableDescription<TraTppCustomImageRTTI, TraTppComponentRTTI, TppCustomImage> {
public:
    void GetPropList(const reportengine::EngineClass& cls, QStringList& list) const override;
    static const reportengine::DescriptionTable<TppCustomImage>& Table();
};

// Reaches a DB image's OnGetPicture event (engine event 69, its picture as a var variant) by name.
class TraTppDBImageRTTI : public TraDescription<TraTppDBImageRTTI, TraTppCustomImageRTTI> {
public:
    void GetEventList(const reportengine::EngineClass& cls, QStringList& list) const override;
    const reportengine::EngineClass& GetRefClass() const override { return TppDBImage::StaticClass(); }
    bool GetPropRec(const reportengine::EngineClass& cls, const QString& name, TraPropRec& rec) const override;
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
};
