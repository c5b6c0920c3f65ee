// Bar codes in a printed report: a Code 39 symbol across the page and one turned top to bottom, printed to PDF at
// 600 dpi and rendered back by pdftoppm, where the bars must stand with the widths of their pattern.
#include "PdfPrinterTest.h"
#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppBarCode.h"
#include "reportengine/core/ppBarCodeSymbology.h"
#include "reportengine/core/ppDBJIT.h"
#include "reportengine/core/ppReportComponent.h"
#include "support/PdfReadBack.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QImage>
#include <QProcess>

using reportengine::EnginePtr;

namespace {

constexpr int kBarCodeDpi = 600;
constexpr qint32 kBarCodeMargin = 10000;  // thousandths of a millimetre
constexpr qint32 kBarCodeInch = 25400;

// Runs of equal columns, as widths, from the first bar to the last.
QList<int> PatternRuns(const QByteArray& pattern) {
    QList<int> runs;
    for (qsizetype i = pattern.indexOf('1'); i >= 0 && i < pattern.size();) {
        qsizetype n = 1;
        while (i + n < pattern.size() && pattern[i + n] == pattern[i]) ++n;
        runs.append(int(n));
        i += n;
    }
    if (!runs.isEmpty() && pattern.endsWith('0')) runs.removeLast();
    return runs;
}

class BarCodePrintTest : public PdfPrinterTest {
protected:
    BarCodePrintTest() {
        TppPrinterSetup* setup = report->PrinterSetup();
        setup->SetPrinterName("Office Laser");
        setup->SetPaperName("A4");
        setup->SetUnits(utMMThousandths);
        setup->SetMarginLeft(kBarCodeMargin);
        setup->SetMarginTop(kBarCodeMargin);
        setup->SetMarginRight(kBarCodeMargin);
        setup->SetMarginBottom(kBarCodeMargin);
        report->SetDeviceType("Printer");
        auto* pipeline = new TppJITPipeline(form.get());
        pipeline->RecordCount = 1;
        report->SetDataPipeline(pipeline);
        detail = new TppDetailBand(form.get());
        detail->SetReport(report);
        detail->SetmmHeight(4 * kBarCodeInch);
    }

    TppBarCode* Add(qint32 left, qint32 top, TppBarCodeOrientation orientation) {
        auto* code = new TppBarCode(form.get());
        code->SetBand(detail);
        code->SetmmLeft(left);
        code->SetmmTop(top);
        code->SetData("AB");
        code->SetBarWidth(0.02f);  // 12 pixels at 600 dpi
        code->SetOrientation(orientation);
        return code;
    }

    // The page rendered at the printer's resolution, cut to the area (in pixels from the paper's corner).
    QImage Rendered(const QRect& area) {
        QProcess render;
        const QString stem = QDir(folder.path()).filePath("page");
        render.start("pdftoppm", {"-r", QString::number(kBarCodeDpi), "-png", "-singlefile", "-gray", "-x",
                                  QString::number(area.x()), "-y", QString::number(area.y()), "-W",
                                  QString::number(area.width()), "-H", QString::number(area.height()), Output(), stem});
        render.waitForFinished(120000);
        return QImage(stem + ".png");
    }

    // The dark and light runs from the first dark pixel along a line of the image.
    static QList<int> ScanRuns(const QImage& image, QPoint from, QPoint step, int& firstDark) {
        QList<int> runs;
        firstDark = -1;
        bool dark = false;
        int length = 0;
        for (int i = 0;; ++i) {
            const QPoint at = from + step * i;
            if (!image.rect().contains(at)) break;
            const bool isDark = qGray(image.pixel(at)) < 128;
            if (firstDark < 0) {
                if (!isDark) continue;
                firstDark = i;
                dark = true;
            }
            if (isDark == dark) {
                ++length;
                continue;
            }
            runs.append(length);
            dark = isDark;
            length = 1;
        }
        if (dark) runs.append(length);
        return runs;
    }

    static int Pixels(qint32 mm) { return int(mm * double(kBarCodeDpi) / kBarCodeInch); }

    EnginePtr<TppCommunicator> form{new TppCommunicator(nullptr)};
    TppReport* report = new TppReport(form.get());
    TppDetailBand* detail = nullptr;
};

TEST_F(BarCodePrintTest, BarsPrintWithTheirPatternsWidthsAcrossAndDownThePage) {
    TppBarCode* across = Add(kBarCodeInch, kBarCodeInch / 4, orLeftToRight);
    TppBarCode* down = Add(kBarCodeInch, 2 * kBarCodeInch, orTopToBottom);
    ASSERT_TRUE(across->CodeOK());
    // Turned, the symbol is as tall as the other is wide.
    EXPECT_EQ(down->mmHeight(), across->mmWidth());
    EXPECT_EQ(down->mmWidth(), across->mmHeight());
    report->Print();
    ASSERT_EQ(Files(), QStringList{"Office Laser 1.pdf"});

    QByteArray data = "AB", pattern;
    QString message;
    ASSERT_TRUE(reportengine::barcode::Encode({bcCode39, true, false, 508, 3.0f}, data, kBarCodeDpi, pattern, message));
    const QList<int> expected = PatternRuns(pattern);
    ASSERT_EQ(expected.size(), 4 * 10 - 1) << "four characters of five bars, the last gap not counted";

    const int left = Pixels(kBarCodeMargin + kBarCodeInch);
    const QRect area(left - 50, Pixels(kBarCodeMargin), Pixels(across->mmWidth()) + 100, Pixels(4 * kBarCodeInch));
    const QImage page = Rendered(area);
    ASSERT_FALSE(page.isNull());

    // A scan line through the middle of the bars across the page.
    const int acrossTop = Pixels(kBarCodeMargin + kBarCodeInch / 4) - area.y();
    int firstDark = 0;
    QList<int> runs = ScanRuns(page, QPoint(0, acrossTop + 20), QPoint(1, 0), firstDark);
    EXPECT_NEAR(firstDark, 50, 1) << "the first bar at the symbol's left edge";
    ASSERT_GE(runs.size(), expected.size());
    runs = runs.mid(0, expected.size());
    for (int i = 0; i < expected.size(); ++i) EXPECT_NEAR(runs[i], expected[i], 1) << "run " << i;

    // Top to bottom the bars lie across the page, the first at the top; a vertical scan finds the same runs.
    const int downTop = Pixels(kBarCodeMargin + 2 * kBarCodeInch) - area.y();
    const int downRight = 50 + Pixels(down->mmWidth()) - 1;
    runs = ScanRuns(page, QPoint(downRight - 20, downTop - 10), QPoint(0, 1), firstDark);
    EXPECT_NEAR(firstDark, 10, 1);
    ASSERT_GE(runs.size(), expected.size());
    runs = runs.mid(0, expected.size());
    for (int i = 0; i < expected.size(); ++i) EXPECT_NEAR(runs[i], expected[i], 1) << "run " << i;
}

// Invalid data leaves no symbol to measure: nothing but its (empty) background prints, and no message interrupts
// the job.
TEST_F(BarCodePrintTest, InvalidDataPrintsNoBars) {
    TppBarCode* code = Add(kBarCodeInch, kBarCodeInch / 4, orLeftToRight);
    code->SetData("a_b");  // "_" is no Code 39 character
    EXPECT_FALSE(code->CodeOK());
    // Code 128 without its start character fails only in the encoder, which tells nobody while the report prints.
    TppBarCode* unstarted = Add(kBarCodeInch, 2 * kBarCodeInch, orLeftToRight);
    unstarted->SetBarCodeType(bcCode128);
    unstarted->SetAutoEncode(false);
    unstarted->SetData("ABC");
    testing_env::Messages().Clear();
    report->Print();
    EXPECT_TRUE(testing_env::Messages().Texts().empty());
    const int left = Pixels(kBarCodeMargin + kBarCodeInch);
    const QImage page = Rendered(QRect(left, Pixels(kBarCodeMargin + kBarCodeInch / 4), Pixels(code->mmWidth()), 40));
    ASSERT_FALSE(page.isNull());
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) dark += qGray(page.pixel(x, y)) < 128;
    EXPECT_EQ(dark, 0);
}

// The digits of a UPC-A symbol print below its bars, the computed check digit last.
TEST_F(BarCodePrintTest, HumanReadableDigitsShowTheCheckDigit) {
    TppBarCode* code = Add(kBarCodeInch, kBarCodeInch / 4, orLeftToRight);
    code->SetBarCodeType(bcUPC_A);
    code->SetData("03600029145");
    ASSERT_TRUE(code->CodeOK());
    report->Print();
    const QList<testing_env::PdfWord> words = testing_env::PdfPageWords(Output(), 1);
    QStringList texts;
    for (const testing_env::PdfWord& word : words) texts.append(word.text);
    EXPECT_EQ(texts, (QStringList{"0", "36000", "29145", "2"})) << texts.join(' ').toStdString();
    // The number system digit stands left of the bars, the check digit right of them.
    if (words.size() == 4) {
        EXPECT_LT(words[0].box.right(), words[1].box.left());
        EXPECT_GT(words[3].box.left(), words[2].box.right());
    }
}

}  // namespace
