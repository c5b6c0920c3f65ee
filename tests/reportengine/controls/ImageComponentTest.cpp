// Pictures: AutoSize takes the picture's size, the draw image carries the picture under a name that changes with
// it, graphic kinds by name, JPEG fields and files, metafiles shown as what they are, pictures OnGetPicture
// supplies, and unreadable fields.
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

// Each test builds a report and one band attached to it; the band's page bottom is set, but its
// origin is left as it is, so drawn positions equal the bounds that were set.
class ImageComponents : public ::testing::Test {
protected:
    void SetUp() override {
        band->SetReport(report.get());
        band->generation.PageBottom = 273050;
    }

    // The same page may be passed in several times, so draw commands pile up on it; the newest is
    // the last one. The cast gives null if that command is not an image.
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

// AutoSize keeps the left and top at 10,20 but replaces the 50x50 width and height with the
// picture's 120x80, read as screen pixels.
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
    // The image name is captured from the first draw; after the picture is swapped for a 60x40
    // one, a fresh draw must carry a different name.
    const QString name = Drawn(*image, *page)->ImageName;
    EXPECT_EQ(reportengine::testing::DumpDrawCommand(*page->GetDrawCommand(0)),
              "Image band=ControlsBand L=1000 T=2000 W=30000 H=20000 picture=120x80\n");
    image->SetPicture(QImage(60, 40, QImage::Format_RGB32));
    EXPECT_NE(Drawn(*image, *page)->ImageName, name);
    // This draws a third time onto the same page; the check is only that the image is centred.
    EXPECT_TRUE(Drawn(*image, *page)->Center);
}

// A graphic kind name is not taken until it has been registered: "GIF" falls back to "Bitmap"
// before registration. Afterwards the lower-case "gif" is accepted and kept as it was written, so
// the lookup does not depend on case.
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

// The first record names a JPEG of 40x30 written into a temporary folder; the second names a file
// that is never written, which gives a null picture rather than an error.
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

// The bytes of a metafile's header: a placeable one (its key, a box in units per inch), an enhanced one (its record
// type, a frame in hundredths of a millimetre, its signature at byte 40) or a plain one (type, header words, version).
QByteArray Placeable(qint16 right, qint16 bottom, quint16 unitsPerInch) {
    // A 22-byte header with 16-bit values stored low byte first: the two key words at 0 and 2,
    // then right, bottom and units per inch at 10, 12 and 14. The other bytes stay zero.
    QByteArray bytes(22, '\0');
    const auto put16 = [&bytes](int at, quint16 value) {
        bytes[at] = char(value & 0xFF);
        bytes[at + 1] = char(value >> 8);
    };
    put16(0, 0xCDD7);
    put16(2, 0x9AC6);
    put16(10, quint16(right));
    put16(12, quint16(bottom));
    put16(14, unitsPerInch);
    return bytes;
}
QByteArray Enhanced(qint32 right, qint32 bottom) {
    // An 88-byte header with 32-bit values stored low byte first: the record type 1 at 0, the
    // frame's right and bottom at 32 and 36, and the signature at 40.
    QByteArray bytes(88, '\0');
    const auto put32 = [&bytes](int at, quint32 value) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = char((value >> (8 * i)) & 0xFF);
    };
    put32(0, 1);
    put32(32, quint32(right));
    put32(36, quint32(bottom));
    put32(40, 0x464D4520);
    return bytes;
}

TEST_F(ImageComponents, AMetafileShowsAsAFramedNoteOfItsSizeNeverAsNothing) {
    reportengine::GraphicDecoder decoder;
    ASSERT_TRUE(reportengine::GraphicClassByName(QStringLiteral("MetaFile"), decoder));
    const QByteArray plain = QByteArray::fromHex("010009000003") + QByteArray(12, '\0');
    // Expected pixel sizes at 96 per inch: 1440/1440 inch gives 96 and 720/1440 gives 48. The
    // enhanced frame of 5080 hundredths of a millimetre is 2 inches, so 192, and 2540 gives 96. A
    // header with no size gives 200x100. 30000 units at 96 per inch would be 30000 pixels, and the
    // expected 2000 shows the size is capped.
    const struct {
        QByteArray bytes;
        QSize size;
    } cases[] = {
        {Placeable(1440, 720, 1440), {96, 48}},  // an inch by half an inch
        {Enhanced(5080, 2540), {192, 96}},       // 5.08 by 2.54 cm
        {plain, {200, 100}},                     // no size in its header
        {Placeable(30000, 30000, 96), {2000, 2000}},
    };
    for (const auto& c : cases) {
        const QImage image = decoder(c.bytes);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), c.size);
        // Not blank: its frame and its words are drawn.
        int dark = 0;
        // A pixel counts as dark when its grey level is below 200; more dark pixels than one row's
        // width shows that something was drawn beyond a blank image.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 200;
        EXPECT_GT(dark, image.width()) << c.size.width();
    }
    EXPECT_TRUE(decoder(QByteArray("no metafile at all")).isNull()) << "bytes of no metafile stay unreadable";

    // A file named by a field shows the same way.
    QTemporaryDir folder;
    // The file has an upper-case extension and a header of 720 units at 1440 per inch, which is
    // half an inch square, so it is expected at 48x48.
    const QString path = QDir(folder.path()).filePath("logo.WMF");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Placeable(720, 720, 1440));
    file.close();
    auto* image = new TppDBImage(report.get());
    image->SetDataPipeline(MakeValuePipeline(report.get(), dtString, {path}));
    image->SetDataField(QStringLiteral("Value"));
    image->DataPipeline()->Open();
    image->DataPipeline()->First();
    EXPECT_EQ(image->GetPicture().size(), QSize(48, 48));
}

TEST_F(ImageComponents, OnGetPictureAndItsListenersSupplyThePictureInsteadOfTheField) {
    auto* image = new TppDBImage(report.get());
    // With no pipeline set, the picture can only come from the handler, which supplies 7x5.
    image->OnGetPicture = [](reportengine::EngineObject*, QImage* picture) {
        *picture = QImage(7, 5, QImage::Format_RGB32);
    };
    EXPECT_EQ(image->GetPicture().size(), QSize(7, 5));

    // A listener of event 69 sees the handler's picture and may replace it.
    auto* listener = new TppCommunicator(report.get());
    // The listener receives the get-picture event only because its mask has that bit set.
    // Parameter 0 holds the picture produced so far, and whatever the listener writes back becomes
    // the result.
    listener->EventMask().set(reportengine::kEventGetPicture);
    QSize seen;
    listener->OnEventNotify = [&seen](TppCommunicator*, TppCommunicator*, int, TraParamList* params) {
        seen = params->GetParamValue(0).value<QImage>().size();
        params->SetParamValue(0, QImage(3, 2, QImage::Format_RGB32));
    };
    image->AddEventListener(listener);
    EXPECT_EQ(image->GetPicture().size(), QSize(3, 2));
    EXPECT_EQ(seen, QSize(7, 5));
    // With the handler cleared, the listener alone still sets 3x2. Once it is removed as well,
    // nothing supplies a picture and the result is null.
    image->OnGetPicture = nullptr;
    EXPECT_EQ(image->GetPicture().size(), QSize(3, 2));
    image->RemoveEventListener(listener);
    EXPECT_TRUE(image->GetPicture().isNull());
}

}  // namespace
