// Pictures: AutoSize takes the picture's size, the draw image carries the picture under a name that changes with
// it, graphic kinds by name, JPEG fields and files, pictures OnGetPicture supplies, and unreadable fields.
#include "ControlsFixture.h"
#include "reportengine/core/ppCtrlsImage.h"
#include "reportengine/core/ppPage.h"
#include "reportengine/core/ppRTTI.h"
#include "reportengine/support/PageDump.h"
#include "support/JpegBytes.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using reportengine::EnginePtr;

namespace {

class ImageComponents : public ::testing::Test {
protected:
    void SetUp() override {
        band->SetReport(report.get());
        band->generation.PageBottom = 273050;
    }

    TppDrawImage* Drawn(TppCustomImage& image, TppPage& page) {
        image.InitGeneration();
        image.SetDrawComponent(true);
        image.Print();
        image.Generate(&page);
        return dynamic_cast<TppDrawImage*>(page.GetDrawCommand(page.GetDrawCommandCount() - 1));
    }

    EnginePtr<ControlsReport> report{new ControlsReport(nullptr)};
    ControlsBand* band = new ControlsBand(report.get());
};

TEST_F(ImageComponents, AutoSizeTakesThePicturesSizeInScreenPixels) {
    auto* image = new TppImage(report.get());
    image->SetSpBounds(10, 20, 50, 50);
    image->SetAutoSize(true);
    image->SetPicture(QImage(120, 80, QImage::Format_RGB32));
    EXPECT_EQ((QList<int>{image->spLeft(), image->spTop(), image->spWidth(), image->spHeight()}),
              (QList<int>{10, 20, 120, 80}));
}

TEST_F(ImageComponents, TheDrawImageCarriesThePictureUnderANameThatChangesWithIt) {
    auto* image = new TppImage(report.get());
    image->SetBand(band);
    image->SetName(QStringLiteral("Logo"));
    image->SetBounds(1000, 2000, 30000, 20000);
    image->SetPicture(QImage(120, 80, QImage::Format_RGB32));
    EnginePtr<TppPage> page{new TppPage(nullptr)};
    const QString name = Drawn(*image, *page)->ImageName;
    EXPECT_EQ(reportengine::testing::DumpDrawCommand(*page->GetDrawCommand(0)),
              "Image band=ControlsBand L=1000 T=2000 W=30000 H=20000 picture=120x80\n");
    image->SetPicture(QImage(60, 40, QImage::Format_RGB32));
    EXPECT_NE(Drawn(*image, *page)->ImageName, name);
    EXPECT_TRUE(Drawn(*image, *page)->Center);
}

TEST_F(ImageComponents, AGraphicTypeCountsOnlyOnceItsKindIsRegistered) {
    auto* image = new TppDBImage(report.get());
    image->SetGraphicType(QStringLiteral("GIF"));
    EXPECT_EQ(image->GraphicType(), "Bitmap");
    reportengine::RegisterGraphicClass(QStringLiteral("GIF"), [](const QByteArray&) { return QImage(); });
    image->SetGraphicType(QStringLiteral("gif"));
    EXPECT_EQ(image->GraphicType(), "gif");
    image->SetGraphicType(QStringLiteral("MetaFile"));
    EXPECT_TRUE(image->DirectDraw());
}

TEST_F(ImageComponents, ADBImageShowsTheFileItsFieldNames) {
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("room.jpg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(testing_env::EncodeJpeg(40, 30));
    file.close();
    auto* image = new TppDBImage(report.get());
    image->SetDataPipeline(MakeValuePipeline(report.get(), dtString, {path, QDir(folder.path()).filePath("gone.jpg")}));
    image->SetDataField(QStringLiteral("Value"));
    image->DataPipeline()->Open();
    image->DataPipeline()->First();
    EXPECT_EQ(image->GetPicture().size(), QSize(40, 30));
    image->DataPipeline()->Next();
    EXPECT_TRUE(image->GetPicture().isNull());
}

TEST_F(ImageComponents, OnGetPictureAndItsListenersSupplyThePictureInsteadOfTheField) {
    auto* image = new TppDBImage(report.get());
    image->OnGetPicture = [](reportengine::EngineObject*, QImage* picture) {
        *picture = QImage(7, 5, QImage::Format_RGB32);
    };
    EXPECT_EQ(image->GetPicture().size(), QSize(7, 5));

    // A listener of event 69 sees the handler's picture and may replace it.
    auto* listener = new TppCommunicator(report.get());
    listener->EventMask().set(reportengine::kEventGetPicture);
    QSize seen;
    listener->OnEventNotify = [&seen](TppCommunicator*, TppCommunicator*, int, TraParamList* params) {
        seen = params->GetParamValue(0).value<QImage>().size();
        params->SetParamValue(0, QImage(3, 2, QImage::Format_RGB32));
    };
    image->AddEventListener(listener);
    EXPECT_EQ(image->GetPicture().size(), QSize(3, 2));
    EXPECT_EQ(seen, QSize(7, 5));
    image->OnGetPicture = nullptr;
    EXPECT_EQ(image->GetPicture().size(), QSize(3, 2));
    image->RemoveEventListener(listener);
    EXPECT_TRUE(image->GetPicture().isNull());
}

}  // namespace
