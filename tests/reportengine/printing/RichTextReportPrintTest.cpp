// A report whose rich text runs over two pages, printed through the printer at 600 dpi and read back from the
// PDF: each page shows its own paragraphs, in their fonts' order, and none twice.
#include "PdfPrinterTest.h"
#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppDBJIT.h"
#include "reportengine/core/ppReportComponent.h"
#include "reportengine/core/ppRichText.h"
#include "support/PdfReadBack.h"

#include <gtest/gtest.h>
#include <QRegularExpression>

namespace {

constexpr int kParagraphs = 90;

class RichTextReportPrintTest : public PdfPrinterTest {
protected:
    RichTextReportPrintTest() {
        TppPrinterSetup* setup = report->PrinterSetup();
        setup->SetPrinterName("Office Laser");
        setup->SetPaperName("A4");
        setup->SetUnits(utMMThousandths);
        for (auto margin : {&TppPrinterSetup::SetMarginLeft, &TppPrinterSetup::SetMarginTop,
                            &TppPrinterSetup::SetMarginRight, &TppPrinterSetup::SetMarginBottom})
            (setup->*margin)(10000);
        report->SetDeviceType("Printer");
        auto* pipeline = new TppJITPipeline(form.get());
        pipeline->RecordCount = 1;
        report->SetDataPipeline(pipeline);
        auto* detail = new TppDetailBand(form.get());
        detail->SetReport(report);
        detail->SetmmHeight(10000);
        auto* rich = new TppRichText(form.get());
        rich->SetBand(detail);
        rich->SetBounds(0, 0, 150000, 10000);
        rich->SetStretch(true);
        QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}\\f0\\fs24 ";
        for (int i = 1; i <= kParagraphs; ++i)
            rtf += (i > 1 ? "\\par " : "") + QByteArray(i % 2 ? "" : "\\f1 ") + "Paragraph" + QByteArray::number(i) +
                   " {\\b ends} here.\\f0 ";
        rich->SetRichText(QString::fromLatin1(rtf + "}"));
    }

    reportengine::EnginePtr<TppCommunicator> form{new TppCommunicator(nullptr)};
    TppReport* report = new TppReport(form.get());
};

// The paragraph numbers a page's text shows, in order.
QList<int> ParagraphNumbers(const QString& text) {
    QList<int> numbers;
    static const QRegularExpression pattern(QStringLiteral("Paragraph(\\d+) ends here\\."));
    for (auto it = pattern.globalMatch(text); it.hasNext();) numbers << it.next().captured(1).toInt();
    return numbers;
}

TEST_F(RichTextReportPrintTest, EachPageShowsItsOwnParagraphsAndTogetherTheyAreTheWholeText) {
    report->Print();
    ASSERT_EQ(Files(), QStringList{"Office Laser 1.pdf"});
    ASSERT_EQ(testing_env::ReadPdfInfo(Output()).pages, 2);
    const QStringList texts = testing_env::PdfPageTexts(Output());
    ASSERT_EQ(texts.size(), 2);
    const QList<int> first = ParagraphNumbers(texts[0]);
    const QList<int> second = ParagraphNumbers(texts[1]);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    QList<int> all = first + second;
    QList<int> expected;
    for (int i = 1; i <= kParagraphs; ++i) expected << i;
    EXPECT_EQ(all, expected) << texts[0].toStdString() << "\n----\n" << texts[1].toStdString();
    // The first page is filled: A4 at 10 mm margins holds some 55 lines of 12 points.
    EXPECT_GT(first.size(), 45);
}

}  // namespace
