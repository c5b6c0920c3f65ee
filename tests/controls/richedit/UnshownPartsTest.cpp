// A memo with what the rich edit does not show (a table, a footnote, a link, a PNG and a metafile picture), opened
// in the field-bound rich edit, edited and posted: the stored memo still holds all five.
#include "RichEditFixture.h"
#include "support/JpegBytes.h"
#include "support/RtfWithUnshownParts.h"

#include <QImage>

namespace richedit_test {

TEST_F(RichEditTest, AMemoEditedAndPostedKeepsItsTableFootnoteLinkAndPictures) {
    const testing_env::RtfWithUnshownParts original = testing_env::MakeRtfWithUnshownParts();
    Bind(QString::fromLatin1(original.rtf));
    QString shown = original.text;
    EXPECT_EQ(edit->Text(), shown.replace(u'\n', QStringLiteral("\r\n")));
    Focus();
    edit->SetSelStart(0);
    QTest::keyClicks(edit, QStringLiteral("Please "));
    other->SetFocus();
    QApplication::processEvents();
    query.Post();
    testing_env::ExpectAllFiveKept(Stored().toLatin1(), original, QStringLiteral("Please ") + original.text);
}

// As the README says: PNG and JPEG pictures show, a metafile shows as an empty frame of its size, an object shows
// nothing; a text changed and saved keeps them all.
TEST_F(RichEditTest, PicturesShowMetafilesAsFramesObjectsNotAndASaveKeepsThemAll) {
    const testing_env::RtfWithUnshownParts sample = testing_env::MakeRtfWithUnshownParts();
    const QByteArray jpeg = testing_env::EncodeJpeg(40, 20);
    const QByteArray object = "{\\object\\objemb\\objw600\\objh300{\\*\\objclass Paint.Picture}{\\*\\objdata 0105}}";
    const QByteArray rtf = "{\\rtf1\\ansi A{\\pict\\jpegblip\\picw40\\pich20 " + jpeg.toHex() + "}B" +
                           "{\\pict\\wmetafile8\\picwgoal900\\pichgoal600 " + sample.wmf.toHex() + "}C" + object +
                           "D{\\pict\\pngblip " + sample.png.toHex() + "}\\par}";
    Bind(QString::fromLatin1(rtf));
    EXPECT_EQ(edit->Text(), QStringLiteral("ABCD"));
    QApplication::processEvents();
    const QImage shown = edit->viewport()->grab().toImage();
    const auto count = [&](const std::function<bool(QColor)>& wanted) {
        int pixels = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) pixels += wanted(shown.pixelColor(x, y)) ? 1 : 0;
        return pixels;
    };
    // The JPEG's red and blue halves, the PNG's green, the metafile's grey frame of 60 by 40 pixels.
    EXPECT_GT(count([](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }), 200);
    EXPECT_GT(count([](QColor c) { return c.blue() > 200 && c.red() < 60 && c.green() < 60; }), 200);
    EXPECT_GE(count([&](QColor c) { return c == sample.pngColour; }), 12);
    EXPECT_GE(count([](QColor c) { return c == QColor(Qt::gray); }), 2 * (60 + 40) - 4);

    Focus();
    edit->SetSelStart(edit->TextLength());
    QTest::keyClicks(edit, QStringLiteral(" E"));
    other->SetFocus();
    QApplication::processEvents();
    query.Post();
    const QByteArray stored = Stored().toLatin1();
    EXPECT_TRUE(stored.contains(jpeg.toHex()));
    EXPECT_TRUE(stored.contains(sample.wmf.toHex()));
    EXPECT_TRUE(stored.contains(sample.png.toHex()));
    EXPECT_TRUE(stored.contains(object)) << stored.constData();
    EXPECT_TRUE(stored.contains(" E}")) << stored.constData();
}

}  // namespace richedit_test
