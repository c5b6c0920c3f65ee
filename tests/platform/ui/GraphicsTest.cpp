// Canvas pixel rules, colours, and pictures: JPEG through libjpeg into a picture.
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Jpeg.h"
#include "platform/ui/Picture.h"
#include "support/JpegBytes.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QPainter>

using testing_env::EncodeJpeg;

namespace {

// JPEG decoding is lossy, so colours are compared with a tolerance below 40 on each channel; for
// example (230, 12, 5) counts as near (255, 0, 0) because every difference is under 40.
bool Near(QColor c, int r, int g, int b) {
    return std::abs(c.red() - r) < 40 && std::abs(c.green() - g) < 40 && std::abs(c.blue() - b) < 40;
}

}  // namespace

TEST(Canvas, TextRectClipsToItsRectangle) {
    TBitmap bitmap;
    bitmap.SetSize(200, 40);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().Color = clWhite;
    canvas.FillRect(Rect(0, 0, 200, 40));
    canvas.Brush().Color = clYellow;
    canvas.Font().SetColor(clBlack);
    canvas.Font().SetHeight(-20);
    const TRect cell = Rect(10, 5, 40, 30);
    // Ten W glyphs at the font's 20-pixel height are far wider than the 30-pixel cell starting at
    // x 12, so only clipping keeps pixels outside the cell white.
    canvas.TextRect(cell, 12, 5, QStringLiteral("WWWWWWWWWW"));
    const QImage image = bitmap.Image();
    int darkInside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) {
            const QColor c = image.pixelColor(x, y);
            // Right and Bottom are exclusive: the cell covers x 10 to 39 and y 5 to 29.
            const bool inside = x >= cell.Left && x < cell.Right && y >= cell.Top && y < cell.Bottom;
            if (!inside) {
                // ASSERT stops at the first stray pixel instead of reporting thousands of them.
                ASSERT_EQ(c, QColor(Qt::white)) << "painted outside at " << x << "," << y;
            } else if (c.lightness() < 100) {
                ++darkInside;
            }
        }
    // More than 20 dark pixels inside proves glyphs were drawn and not clipped away entirely.
    EXPECT_GT(darkInside, 20);
    // The far corner (39, 29) holds no glyph, so yellow there shows the brush fills the whole
    // cell; the mask drops the alpha byte before comparing.
    EXPECT_EQ(image.pixelColor(cell.Right - 1, cell.Bottom - 1).rgb() & 0xFFFFFF, 0xFFFF00u);  // opaque fill
}

// TextRect keeps each text laid out; its glyphs land where the toolkit's own drawing of the text at the baseline
// puts them, drawn the first time and again, for scripts, fallback fonts and every style.
TEST(Canvas, TextRectDrawsTheGlyphsTheToolkitDrawsFirstAndAgain) {
    // The texts mix a ligature, right-to-left scripts, CJK with an emoji that needs a fallback
    // font, and tabs and trailing spaces.
    const QString texts[] = {QStringLiteral("Room A - Dec 14"), QStringLiteral("Émile Zoë ﬁ ß"),
                             QStringLiteral("שלום עולם 12"),    QStringLiteral("مرحبا بالعالم"),
                             QStringLiteral("会议室 😀 x"),      QStringLiteral("tab\there  two spaces ")};
    // The last style combines underline and strike-out in one pass.
    const TFontStyles styles[] = {{}, {fsBold}, {fsItalic}, {fsUnderline, fsStrikeOut}};
    for (const QString& text : texts) {
        for (const TFontStyles& style : styles) {
            for (int height : {-11, -16}) {
                TBitmap ours;
                ours.SetSize(240, 30);
                TCanvas& canvas = ours.Canvas();
                canvas.Brush().Color = clWhite;
                canvas.FillRect(Rect(0, 0, 240, 30));
                canvas.Font().SetHeight(height);
                canvas.Font().SetStyle(style);
                canvas.Font().SetColor(clNavy);
                // A clear brush leaves the background unpainted, matching the plain drawText
                // reference below, which paints no background.
                canvas.Brush().Style = bsClear;
                canvas.TextRect(Rect(4, 2, 230, 28), 6, 3, text);
                // copy() keeps a separate snapshot of the first drawing before the second one
                // paints over it.
                const QImage first = ours.Image().copy();
                // Drawing again over the same pixels darkens antialiased edges, so the reference
                // also draws twice to stay comparable.
                canvas.TextRect(Rect(4, 2, 230, 28), 6, 3, text);

                QImage theirs(ours.Image().size(), ours.Image().format());
                theirs.fill(Qt::white);
                QPainter painter(&theirs);
                // QRect takes width and height: 226 by 26 from (4, 2) is the same area as Rect(4,
                // 2, 230, 28).
                painter.setClipRect(QRect(4, 2, 226, 26));
                painter.setFont(canvas.Font().ToQFont());
                painter.setPen(ui::ToQColor(clNavy));
                // TextRect's y is the top of the text, so the reference baseline is that top plus
                // the font's ascent.
                painter.drawText(QPoint(6, 3 + QFontMetrics(painter.font()).ascent()), text);
                painter.drawText(QPoint(6, 3 + QFontMetrics(painter.font()).ascent()), text);
                painter.end();
                QImage firstTheirs(theirs.size(), theirs.format());
                firstTheirs.fill(Qt::white);
                QPainter once(&firstTheirs);
                once.setClipRect(QRect(4, 2, 226, 26));
                once.setFont(canvas.Font().ToQFont());
                once.setPen(ui::ToQColor(clNavy));
                once.drawText(QPoint(6, 3 + QFontMetrics(once.font()).ascent()), text);
                once.end();

                // The label codes bold as 1, italic as 2 and underline as 4; strike-out adds
                // nothing, so the last style shows as 4.
                const std::string what = text.toStdString() + " " + std::to_string(height) + " style " +
                                         std::to_string(int(style.Contains(fsBold)) + 2 * style.Contains(fsItalic) +
                                                        4 * style.Contains(fsUnderline));
                // Images compare pixel for pixel, so any shift in glyph position fails.
                EXPECT_TRUE(first == firstTheirs) << what;
                EXPECT_TRUE(ours.Image() == theirs) << what;
            }
        }
    }
}

// TextWidth keeps what it measured, per text and font: asked again, or after the font changed, it answers as the
// font's metrics do, for a text drawn before as for one never drawn (a text of length variants: its first).
TEST(Canvas, TextWidthAnswersAsTheFontsMetricsFirstAndAgain) {
    TBitmap bitmap;
    bitmap.SetSize(10, 10);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font().SetHeight(-11);
    // Drawing the Hebrew text first means one text in the list was already laid out before it is
    // measured.
    canvas.TextRect(Rect(0, 0, 10, 10), 0, 0, QStringLiteral("שלום עולם 12"));
    for (const QString& text :
         {QStringLiteral("Monday - Dec 14"), QStringLiteral("Émile 😀"), QString(), QStringLiteral("שלום עולם 12"),
          QStringLiteral("tab\there  two spaces "), QStringLiteral("Short\u009cA longer variant")}) {
        for (int height : {-11, -16}) {
            // Height and style change between calls, so a width measured for one font must not be
            // answered for another.
            for (const TFontStyles& style : {TFontStyles{}, TFontStyles{fsBold}}) {
                canvas.Font().SetHeight(height);
                canvas.Font().SetStyle(style);
                const int expected = QFontMetrics(canvas.Font().ToQFont()).horizontalAdvance(text);
                EXPECT_EQ(canvas.TextWidth(text), expected) << text.toStdString() << " " << height;
                // The second call must give the same width as the first, whatever it kept from the
                // first measurement.
                EXPECT_EQ(canvas.TextWidth(text), expected) << text.toStdString() << " " << height << " again";
            }
        }
    }
}

TEST(Canvas, ShapesLeaveTheRightAndBottomEdgesOut) {
    TBitmap bitmap;
    bitmap.SetSize(20, 20);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().Color = clWhite;
    canvas.FillRect(Rect(0, 0, 20, 20));
    canvas.Pen().Color = clRed;
    canvas.Brush().Color = clBlue;
    // The rectangle from (2, 2) to (10, 10) covers pixels 2 to 9: the red outline sits at 2 and 9,
    // the blue fill inside, and (10, 10) stays white.
    canvas.Rectangle(2, 2, 10, 10);
    canvas.MoveTo(0, 15);
    // A line to x 5 paints x 0 to 4; the end point itself is left out.
    canvas.LineTo(5, 15);
    const QImage image = bitmap.Image();
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(9, 9), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(4, 15), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(5, 15), QColor(Qt::white));
}

TEST(Color, EncodesAsTheFrameworkAndMapsSystemColoursToThePalette) {
    // RGB packs red into the low byte: 1, 2, 3 gives 0x030201.
    EXPECT_EQ(RGB(1, 2, 3), 0x030201);
    EXPECT_EQ(ui::ToQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(ui::FromQColor(QColor(0, 0, 255)), clBlue);
    const QPalette palette = QApplication::palette();
    // System colours resolve to the application palette's current roles, not fixed values.
    EXPECT_EQ(ui::ToQColor(clBtnFace), palette.color(QPalette::Button));
    EXPECT_EQ(ui::ToQColor(clWindow), palette.color(QPalette::Base));
    EXPECT_EQ(ui::ToQColor(clHighlight), palette.color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(ui::ToQColor(clInfoBk), palette.color(QPalette::ToolTipBase));
    // ColorToRGB turns a system colour into the concrete colour of its palette role.
    EXPECT_EQ(ColorToRGB(clBtnFace), ui::FromQColor(palette.color(QPalette::Button)));
}

TEST(Jpeg, DecodesThroughLibjpegIntoAPicture) {
    // The upper-case extension must still pick the JPEG graphic, as the dynamic_cast below checks.
    const QString path = QDir(testing_env::TempDir()).filePath(QStringLiteral("splash.JPG"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(EncodeJpeg(450, 300));
    file.close();

    TPicture picture;
    int changes = 0;
    // Loading must fire OnChange exactly once.
    picture.OnChange = [&](QObject*) { ++changes; };
    picture.LoadFromFile(path);
    ASSERT_NE(dynamic_cast<TJPEGImage*>(picture.Graphic()), nullptr);
    EXPECT_EQ(picture.Width(), 450);
    EXPECT_EQ(picture.Height(), 300);
    EXPECT_EQ(changes, 1);
    // The samples expect red on the left of the encoded picture and blue on the right.
    EXPECT_TRUE(Near(picture.Graphic()->Image().pixelColor(10, 150), 255, 0, 0));
    EXPECT_TRUE(Near(picture.Graphic()->Image().pixelColor(440, 150), 0, 0, 255));

    // With AutoSize on, assigning the picture resizes the image control to the picture's 450 by
    // 300.
    TImage image(nullptr);
    image.SetAutoSize(true);
    image.Picture().Assign(picture);
    EXPECT_EQ(image.Width(), 450);
    EXPECT_EQ(image.Height(), 300);
}

TEST(Jpeg, BrokenDataRaisesInsteadOfEndingTheProgram) {
    TJPEGImage jpeg;
    // Plain text, empty bytes and the first 20 bytes of a valid JPEG must each surface as
    // EInvalidGraphic, a catchable exception.
    EXPECT_THROW(jpeg.LoadFromBytes(QByteArray("not a picture")), EInvalidGraphic);
    EXPECT_THROW(jpeg.LoadFromBytes(QByteArray()), EInvalidGraphic);
    QByteArray truncated = EncodeJpeg(64, 64).left(20);
    EXPECT_THROW(jpeg.LoadFromBytes(truncated), EInvalidGraphic);
    TPicture picture;
    // A file whose extension names no supported graphic also raises EInvalidGraphic.
    EXPECT_THROW(picture.LoadFromFile(QStringLiteral("x.gif")), EInvalidGraphic);
}
