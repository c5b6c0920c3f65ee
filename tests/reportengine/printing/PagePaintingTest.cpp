// The draw commands painted in printer pixels: texts placed, aligned, tabbed and justified as read back from a
// PDF at 600 dpi; lines, shapes and pictures checked pixel by pixel on an image of the same resolution.
#include "platform/print/QtPrintDriver.h"
#include "platform/printcatalog/FakePrinterCatalog.h"
#include "reportengine/core/PagePainting.h"
#include "support/PdfReadBack.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>

using reportengine::EnginePtr;
using reportengine::PaintSurface;
using testing_env::PdfWord;

namespace {

constexpr int kDpi = 600;
constexpr double kPointsPerPixel = 72.0 / kDpi;

template <class T>
EnginePtr<T> Command(int left, int top, int right, int bottom) {
    EnginePtr<T> command{new T(nullptr)};
    command->DrawRectLeft = left;
    command->DrawRectTop = top;
    command->DrawRectRight = right;
    command->DrawRectBottom = bottom;
    return command;
}

EnginePtr<TppDrawText> Text(const QString& words, int left, int top, int right, int bottom) {
    EnginePtr<TppDrawText> text = Command<TppDrawText>(left, top, right, bottom);
    text->Text = words;
    text->Font.Name = "DejaVu Sans";
    text->Font.Size = 12;
    text->Transparent = true;
    return text;
}

// Paints on one A4 page of a PDF written through the driver and answers the page's words.
class PdfPage {
public:
    PdfPage() {
        catalog->SetOutputFolder(folder.path());
        prn::DeviceMode mode = *prn::DefaultDeviceMode("Office Laser");
        mode.dmPaperSize = 9;
        QString reason;
        job = driver.StartDocument(mode, "Painting", {}, reason);
        job->StartPage(mode);
    }
    PaintSurface Surface() { return PaintSurface(job->Painter(), kDpi, kDpi); }
    QList<PdfWord> Words() {
        job->EndPage();
        job->EndDocument();
        return testing_env::PdfPageWords(QDir(folder.path()).filePath("Office Laser 1.pdf"), 1);
    }

private:
    QTemporaryDir folder;
    rtl::ScopedService<prn::PrinterCatalog, prn::FakePrinterCatalog> catalog{
        prn::PrinterCatalogSlot(), std::make_shared<prn::FakePrinterCatalog>()};
    prn::QtPrintDriver driver;
    std::unique_ptr<prn::PrintJob> job;
};

double Px(double points) { return points / kPointsPerPixel; }

const PdfWord& WordOf(const QList<PdfWord>& words, const QString& text) {
    static const PdfWord none;
    for (const PdfWord& word : words)
        if (word.text == text) return word;
    ADD_FAILURE() << "no word " << text.toStdString();
    return none;
}

// An image surface of 600 dpi, white.
QImage Sheet(int width, int height) {
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.setDotsPerMeterX(qRound(kDpi / 0.0254));
    sheet.setDotsPerMeterY(qRound(kDpi / 0.0254));
    sheet.fill(Qt::white);
    return sheet;
}

bool Dark(const QImage& sheet, int x, int y) { return qGray(sheet.pixel(x, y)) < 128; }

// A sheet painted with a device's state, as the printer device paints a page.
struct StateSheet {
    StateSheet(int width, int height) : sheet(Sheet(width, height)), painter(&sheet), surface(painter, kDpi, kDpi) {
        state.StartPage();
        surface.State = &state;
    }
    QImage sheet;
    QPainter painter;
    PaintSurface surface;
    reportengine::PaintState state;
};

}  // namespace

TEST(PagePainting, TextsAlignInTheirRectangleAndAutoSizeWidensByAlignment) {
    PdfPage page;
    PaintSurface surface = page.Surface();
    EnginePtr<TppDrawText> left = Text("Left", 600, 600, 3000, 800);
    EnginePtr<TppDrawText> right = Text("Right", 600, 900, 3000, 1100);
    right->SetTextAlignment(taRightJustified);
    EnginePtr<TppDrawText> centred = Text("Middle", 600, 1200, 3000, 1400);
    centred->SetTextAlignment(taCentered);
    // A rectangle too narrow for its text: it grows to the text, keeping its right edge.
    EnginePtr<TppDrawText> grown = Text("Widened", 2000, 1500, 2100, 1600);
    grown->AutoSize = true;
    grown->SetTextAlignment(taRightJustified);
    EnginePtr<TppDrawText> clipped = Text("Cut Hidden", 600, 1800, 900, 2000);
    for (TppDrawText* text : {left.get(), right.get(), centred.get(), grown.get(), clipped.get()})
        reportengine::PaintText(surface, *text);

    EXPECT_EQ(grown->DrawRectRight, 2100);
    EXPECT_LT(grown->DrawRectLeft, 2000);
    EXPECT_GT(grown->DrawRectBottom, 1500);

    const QList<PdfWord> words = page.Words();
    EXPECT_NEAR(WordOf(words, "Left").box.left(), 600 * kPointsPerPixel, 1);
    EXPECT_NEAR(WordOf(words, "Right").box.right(), 3000 * kPointsPerPixel, 1);
    const QRectF middle = WordOf(words, "Middle").box;
    EXPECT_NEAR((middle.left() + middle.right()) / 2, 1800 * kPointsPerPixel, 1);
    const QRectF widened = WordOf(words, "Widened").box;
    EXPECT_NEAR(widened.right(), 2100 * kPointsPerPixel, 1);
    EXPECT_NEAR(widened.left(), grown->DrawRectLeft * kPointsPerPixel, 1);
    EXPECT_NEAR(WordOf(words, "Cut").box.left(), 600 * kPointsPerPixel, 1);
}

// A one-line text's line breaks of every kind part its words as a space would; one beside a blank adds no gap.
// A break is found past the first characters of a long text too.
TEST(PagePainting, ALineBreakInAOneLineTextPartsItsWords) {
    PdfPage page;
    PaintSurface surface = page.Surface();
    const QStringList texts{"alpha\nbravo",
                            "charlie\r\ndelta",
                            "echo\rfoxtrot",
                            QString("golf\u2028hotel"),
                            "india \njuliet\n",
                            QString("kilo\u2029lima"),
                            "mikemikemikemikemikemikemikemikemike\nnovember"};
    for (int i = 0; i < texts.size(); ++i) {
        EnginePtr<TppDrawText> text = Text(texts[i], 600, 600 + 300 * i, 4000, 800 + 300 * i);
        reportengine::PaintText(surface, *text);
    }
    const QList<PdfWord> words = page.Words();
    QStringList read;
    for (const PdfWord& word : words) read << word.text;
    EXPECT_EQ(read, QStringList({"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel", "india",
                                 "juliet", "kilo", "lima", "mikemikemikemikemikemikemikemikemike", "november"}));
    // Parted by a space's width, not by the two-space gap a break beside a blank would leave.
    const double gap = WordOf(words, "juliet").box.left() - WordOf(words, "india").box.right();
    EXPECT_NEAR(WordOf(words, "bravo").box.left() - WordOf(words, "alpha").box.right(), gap, 1);
    EXPECT_GT(gap, 1);
}

TEST(PagePainting, TextIsClippedToItsRectangleAndAnOpaqueTextFillsIt) {
    QImage sheet = Sheet(800, 300);
    QPainter painter(&sheet);
    PaintSurface surface(painter, kDpi, kDpi);
    EnginePtr<TppDrawText> clipped = Text("WWWWWWWW", 0, 0, 200, 150);
    reportengine::PaintText(surface, *clipped);
    EnginePtr<TppDrawText> opaque = Text("", 300, 200, 400, 260);
    opaque->Transparent = false;
    opaque->Color = 0;
    reportengine::PaintText(surface, *opaque);
    painter.end();
    bool inside = false, outside = false;
    for (int y = 0; y < 150; ++y) {
        for (int x = 0; x < 200; ++x) inside = inside || Dark(sheet, x, y);
        for (int x = 200; x < 800; ++x) outside = outside || Dark(sheet, x, y);
    }
    EXPECT_TRUE(inside);
    EXPECT_FALSE(outside);
    EXPECT_TRUE(Dark(sheet, 350, 230));
}

// Whether an area is still blank paper: only what was painted there counts, wherever on the page, however tall, and
// a new page starts blank.
TEST(PagePainting, AnAreaIsBlankUntilSomethingPaintedOverlapsIt) {
    reportengine::PaintState state;
    state.StartPage();
    state.Painted(QRect(0, 0, 2000, 40));       // a row at the top
    state.Painted(QRect(100, -30, 50, 20));     // above the page
    state.Painted(QRect(0, 200, 10, 3000));     // a tall frame line at the left
    state.Painted(QRect(500, 1000, 100, 100));  // a box further down
    struct Case {
        QRect area;
        bool blank;
    };
    const Case cases[] = {
        {QRect(0, 40, 2000, 10), true},       // just below the row
        {QRect(1999, 39, 5, 5), false},       // its last pixel
        {QRect(120, -100, 5, 71), false},     // reaches into what lies above the page
        {QRect(120, -100, 5, 70), true},      // ends just above it
        {QRect(9, 3100, 5, 5), false},        // deep inside the frame line, far from where it starts
        {QRect(10, 3100, 5, 5), true},        // beside it
        {QRect(550, 1099, 200, 200), false},  // the box's last row
        {QRect(550, 1100, 200, 200), true},   // below the box, above nothing
        {QRect(0, 9000, 50, 50), true},       // below everything painted
    };
    for (const Case& c : cases) EXPECT_EQ(state.Blank(c.area), c.blank) << c.area.y() << "," << c.area.x();
    state.StartPage();
    EXPECT_TRUE(state.Blank(QRect(0, 0, 2000, 4000)));
    state.PaintedAnywhere();
    EXPECT_FALSE(state.Blank(QRect(0, 9000, 5, 5)));
}

// A device's state skips the clip of lines that stay inside their box and white fills over blank paper; what
// shows must not change: texts too wide for their box stay cut at its edges in every alignment, a text that fits
// shows whole, and a white text box still covers what was painted under it, or anything a command painted itself.
TEST(PagePainting, WithADeviceStateTextsStillStayInTheirBoxAndWhiteStillCovers) {
    StateSheet page(1200, 900);
    QImage& sheet = page.sheet;
    QPainter& painter = page.painter;
    PaintSurface& surface = page.surface;
    reportengine::PaintState& state = page.state;
    const TppTextAlignment alignments[] = {taLeftJustified, taRightJustified, taCentered};
    for (int row = 0; row < 3; ++row) {
        EnginePtr<TppDrawText> wide = Text("WWWWWWWW", 400, row * 150, 600, row * 150 + 150);
        wide->SetTextAlignment(alignments[row]);
        reportengine::PaintText(surface, *wide);
    }
    EnginePtr<TppDrawText> fits = Text("Whole", 0, 450, 1200, 600);
    reportengine::PaintText(surface, *fits);
    EnginePtr<TppDrawShape> black = Command<TppDrawShape>(0, 600, 100, 700);
    black->Brush.Color = 0;
    reportengine::PaintShape(surface, *black);
    EnginePtr<TppDrawText> cover = Text("", 0, 600, 100, 700);
    cover->Transparent = false;
    reportengine::PaintText(surface, *cover);
    // Something painted by a command of its own, then a white box over it.
    painter.fillRect(QRect(200, 750, 100, 100), Qt::black);
    state.PaintedAnywhere();
    EnginePtr<TppDrawText> coverUnknown = Text("", 200, 750, 300, 850);
    coverUnknown->Transparent = false;
    reportengine::PaintText(surface, *coverUnknown);
    painter.end();

    for (int row = 0; row < 3; ++row) {
        bool inside = false, outside = false;
        for (int y = row * 150; y < row * 150 + 150; ++y)
            for (int x = 0; x < 1200; ++x) (x >= 400 && x < 600 ? inside : outside) |= Dark(sheet, x, y);
        EXPECT_TRUE(inside) << "row " << row;
        EXPECT_FALSE(outside) << "row " << row;
    }
    int right = 0;
    for (int y = 450; y < 600; ++y)
        for (int x = 0; x < 1200; ++x)
            if (Dark(sheet, x, y)) right = std::max(right, x);
    EXPECT_GT(right, 150) << "the fitting text shows beyond its first letters";
    EXPECT_FALSE(Dark(sheet, 50, 650));
    EXPECT_FALSE(Dark(sheet, 250, 800));
}

// A device keeps the widths of the lines it aligned: each line still ends at its own box's edge, whatever was
// measured before it in the same font or in another size.
TEST(PagePainting, WithADeviceStateEachAlignedLineTakesItsOwnWidth) {
    StateSheet page(1400, 1000);
    QImage& sheet = page.sheet;
    struct Row {
        const char* text;
        int size;
        TppTextAlignment alignment;
        // The ink's width in pixels, about: a line placed by another's width is cut at its box's edge.
        int inkFrom, inkTo;
    };
    // Lines of one length in one font, the first again, and the wide one in a larger size.
    const Row rows[] = {{"iiii", 12, taRightJustified, 60, 150}, {"WWWW", 12, taRightJustified, 350, 420},
                        {"iiii", 12, taRightJustified, 60, 150}, {"WWWW", 20, taRightJustified, 600, 700},
                        {"iiii", 12, taCentered, 60, 150},       {"WWWW", 12, taCentered, 350, 420}};
    constexpr int kRight = 1300, kRowHeight = 160;
    for (int row = 0; row < 6; ++row) {
        EnginePtr<TppDrawText> text = Text(rows[row].text, 100, row * kRowHeight, kRight, (row + 1) * kRowHeight);
        text->Font.Size = rows[row].size;
        text->SetTextAlignment(rows[row].alignment);
        reportengine::PaintText(page.surface, *text);
    }
    page.painter.end();

    for (int row = 0; row < 6; ++row) {
        int left = sheet.width(), right = -1;
        for (int y = row * kRowHeight; y < (row + 1) * kRowHeight; ++y)
            for (int x = 0; x < sheet.width(); ++x)
                if (Dark(sheet, x, y)) left = std::min(left, x), right = std::max(right, x);
        ASSERT_GE(right, 0) << "row " << row;
        EXPECT_GE(right - left, rows[row].inkFrom) << "row " << row;
        EXPECT_LE(right - left, rows[row].inkTo) << "row " << row;
        // The glyphs' side bearings keep the ink a little inside the pen's span.
        if (rows[row].alignment == taRightJustified) {
            EXPECT_NEAR(right, kRight, 20) << "row " << row;
        } else {
            EXPECT_NEAR((left + right) / 2.0, (100 + kRight) / 2.0, 12) << "row " << row;
        }
    }
}

TEST(PagePainting, AMonochromeSurfacePrintsColouredTextBlackAndWhiteTextWhite) {
    QImage sheet = Sheet(800, 300);
    sheet.fill(Qt::gray);
    QPainter painter(&sheet);
    PaintSurface surface(painter, kDpi, kDpi, false);
    EnginePtr<TppDrawText> red = Text("MMMM", 0, 0, 800, 150);
    red->Font.Color = 0x0000FF;
    reportengine::PaintText(surface, *red);
    EnginePtr<TppDrawText> white = Text("MMMM", 0, 150, 800, 300);
    white->Font.Color = 0xFFFFFF;
    reportengine::PaintText(surface, *white);
    painter.end();
    QSet<QRgb> top, bottom;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 800; ++x) {
            top.insert(sheet.pixel(x, y));
            bottom.insert(sheet.pixel(x, y + 150));
        }
    EXPECT_TRUE(top.contains(qRgb(0, 0, 0)));
    for (QRgb colour : top) EXPECT_EQ(qRed(colour), qGreen(colour)) << "no red";
    EXPECT_TRUE(bottom.contains(qRgb(255, 255, 255)));
}

TEST(PagePainting, FullJustificationSpreadsAllButAParagraphsLastLineAndMemoTabsReachTheirStops) {
    PdfPage page;
    PaintSurface surface = page.Surface();
    const QString markup = reportengine::LineBreakMarkup();
    auto paragraph = [&](int top, bool force, const QStringList& lines) {
        EnginePtr<TppDrawText> text = Text({}, 600, top, 4200, top + 1000);
        text->WordWrap = true;
        text->ForceJustifyLastLine = force;
        text->SetTextAlignment(taFullJustified);
        for (const QString& line : lines) text->WrappedText().Add(line);
        reportengine::PaintText(surface, *text);
    };
    paragraph(600, false, {"alpha beta gamma", "delta epsilon" + markup});
    paragraph(2000, true, {"zeta eta" + markup});
    paragraph(3000, true, {"single" + markup});

    EnginePtr<TppDrawText> memo = Text("Name\tRoom", 600, 4000, 4200, 4300);
    memo->IsMemo = true;
    memo->TabStopPositions().Add("50000");  // 50 mm
    reportengine::PaintText(surface, *memo);

    const QList<PdfWord> words = page.Words();
    const double right = 4200 * kPointsPerPixel;
    EXPECT_NEAR(WordOf(words, "gamma").box.right(), right, 1.5);
    EXPECT_LT(WordOf(words, "epsilon").box.right(), right - 72) << "the last line stays left-aligned";
    EXPECT_NEAR(WordOf(words, "eta").box.right(), right, 1.5) << "forced";
    EXPECT_LT(WordOf(words, "single").box.right(), right - 72) << "one word is not spread";
    EXPECT_NEAR(WordOf(words, "Room").box.left(), (600 + 50 * kDpi / 25.4) * kPointsPerPixel, 1);
    EXPECT_NEAR(Px(WordOf(words, "alpha").box.left()), 600, 8);
}

TEST(PagePainting, LinesHaveTheirWeightInPixelsAndADoubleLinesSecondStrokeLiesFurtherIn) {
    QImage sheet = Sheet(400, 400);
    QPainter painter(&sheet);
    PaintSurface surface(painter, kDpi, kDpi);
    EnginePtr<TppDrawLine> hairline = Command<TppDrawLine>(10, 20, 300, 60);
    hairline->Weight = 0;
    reportengine::PaintLine(surface, *hairline);
    // 3 points at 600 dpi: 25 pixels; the pen of width 1 puts the second stroke two thicknesses in.
    EnginePtr<TppDrawLine> twin = Command<TppDrawLine>(10, 100, 300, 300);
    twin->Weight = 3;
    twin->LineStyle = lsDouble;
    twin->LinePosition = lpBottom;
    reportengine::PaintLine(surface, *twin);
    EnginePtr<TppDrawLine> thinTwin = Command<TppDrawLine>(340, 10, 390, 300);
    thinTwin->LineStyle = lsDouble;
    thinTwin->LinePosition = lpLeft;
    thinTwin->Pen.Width = 0;
    reportengine::PaintLine(surface, *thinTwin);
    painter.end();

    EXPECT_TRUE(Dark(sheet, 100, 20));
    EXPECT_FALSE(Dark(sheet, 100, 21));
    EXPECT_FALSE(Dark(sheet, 100, 19));
    for (int y : {300, 276}) EXPECT_TRUE(Dark(sheet, 100, y)) << y;
    EXPECT_FALSE(Dark(sheet, 100, 275));
    EXPECT_FALSE(Dark(sheet, 100, 251 + 0)) << "gap between the strokes";
    EXPECT_TRUE(Dark(sheet, 100, 250));
    EXPECT_TRUE(Dark(sheet, 100, 226));
    EXPECT_FALSE(Dark(sheet, 100, 225));
    // Two screen pixels at 600 dpi: 12 printer pixels.
    const int gap = int(ScreenPixelsToUnits(2, utPrinterPixels, reportengine::kHorizontal, &surface));
    EXPECT_TRUE(Dark(sheet, 340, 100));
    EXPECT_TRUE(Dark(sheet, 340 + gap, 100));
    EXPECT_FALSE(Dark(sheet, 340 + gap - 1, 100));
}

TEST(PagePainting, ShapesFillTheirRectangleAndACircleDrawsNothing) {
    QImage sheet = Sheet(300, 300);
    QPainter painter(&sheet);
    PaintSurface surface(painter, kDpi, kDpi);
    EnginePtr<TppDrawShape> silver = Command<TppDrawShape>(10, 10, 110, 110);
    silver->Brush.Color = 0x000000;
    reportengine::PaintShape(surface, *silver);
    EnginePtr<TppDrawShape> outline = Command<TppDrawShape>(150, 10, 250, 110);
    outline->Brush.Style = TppBrushStyle::Clear;
    reportengine::PaintShape(surface, *outline);
    EnginePtr<TppDrawShape> circle = Command<TppDrawShape>(10, 150, 110, 250);
    circle->ShapeType = stCircle;
    circle->Brush.Color = 0;
    reportengine::PaintShape(surface, *circle);
    painter.end();

    EXPECT_TRUE(Dark(sheet, 60, 60));
    EXPECT_TRUE(Dark(sheet, 150, 60));
    EXPECT_FALSE(Dark(sheet, 200, 60)) << "a clear brush leaves the inside";
    EXPECT_FALSE(Dark(sheet, 60, 200));
}

TEST(PagePainting, StretchedPictureKeepsItsProportionsCentredAndWhiteStaysTransparent) {
    const int screen = reportengine::ScreenPixelsPerInch();
    // A picture of 200 x 200 printer pixels: black with a white middle.
    QImage picture(200 * screen / kDpi, 200 * screen / kDpi, QImage::Format_RGB32);
    picture.fill(Qt::black);
    for (int y = picture.height() / 4; y < picture.height() * 3 / 4; ++y)
        for (int x = picture.width() / 4; x < picture.width() * 3 / 4; ++x) picture.setPixel(x, y, qRgb(255, 255, 255));

    QImage sheet = Sheet(300, 200);
    sheet.fill(Qt::red);
    QPainter painter(&sheet);
    PaintSurface surface(painter, kDpi, kDpi);
    EnginePtr<TppDrawImage> image = Command<TppDrawImage>(0, 0, 100, 50);
    image->SetPicture(picture);
    image->Stretch = image->MaintainAspectRatio = image->Center = image->Transparent = true;
    reportengine::PaintImage(surface, *image);
    painter.end();

    EXPECT_EQ(sheet.pixel(24, 25), qRgb(255, 0, 0));
    EXPECT_EQ(sheet.pixel(26, 2), qRgb(0, 0, 0));
    EXPECT_EQ(sheet.pixel(74, 2), qRgb(0, 0, 0));
    EXPECT_EQ(sheet.pixel(76, 25), qRgb(255, 0, 0));
    EXPECT_EQ(sheet.pixel(50, 25), qRgb(255, 0, 0)) << "the white middle lets the sheet show";
}
