// A section subreport printed as a job of its own: with NewPrintJob the section's pages leave the report's job
// for a document of their own on the same printer, and the report's own pages stay in the report's document.
#include "PdfPrinterTest.h"
#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppCtrls.h"
#include "reportengine/core/ppDBJIT.h"
#include "reportengine/core/ppReportChild.h"
#include "reportengine/core/ppReportComponent.h"
#include "reportengine/core/ppSubRpt.h"
#include "support/PdfReadBack.h"

using reportengine::EnginePtr;

namespace {

// A report with a title band showing "Cover" and a detail band holding a section subreport whose
// child report lists three records, Item1 to Item3.
class SubReportPrintTest : public PdfPrinterTest {
protected:
    SubReportPrintTest() {
        TppPrinterSetup* setup = report->PrinterSetup();
        setup->SetPrinterName("Office Laser");
        setup->SetPaperName("A4");
        setup->SetUnits(utMMThousandths);
        report->SetDeviceType("Printer");
        // Two passes over the report, so page counts are known before the pages are printed.
        report->SetPassSetting(psTwoPass);
        auto* title = Band<TppTitleBand>(report, 10000);
        Label(title)->SetCaption("Cover");
        auto* detail = Band<TppDetailBand>(report, 5000);
        subReport = new TppSubReport(form.get());
        subReport->SetBand(detail);
        subReport->SetPrintBehavior(pbSection);
        TppChildReport* child = subReport->Report();
        auto* items = new TppJITPipeline(form.get());
        items->RecordCount = 3;
        items->DefineField("Item", dtString, 20);
        // The record number counts from the pipeline's InitialIndex, so the first record shows
        // Item1 whatever index the pipeline starts at.
        items->OnGetFieldValue = [items](const QString&) -> QVariant {
            return QString("Item%1").arg(items->RecordIndex() - items->InitialIndex + 1);
        };
        child->SetDataPipeline(items);
        auto* text = new TppDBText(form.get());
        // The child's detail band prints once per record, giving one text for each of the three
        // items.
        text->SetBand(Band<TppDetailBand>(child, 6000));
        text->SetBounds(0, 0, 60000, 5000);
        text->SetDataPipeline(items);
        text->SetDataField("Item");
    }

    template <class Kind>
    Kind* Band(TppCustomReport* owner, qint32 height) {
        auto* band = new Kind(form.get());
        band->SetReport(owner);
        band->SetmmHeight(height);
        return band;
    }
    TppLabel* Label(TppBand* band) {
        auto* label = new TppLabel(form.get());
        label->SetBand(band);
        // Placed one millimetre down, 60 mm wide and 5 mm high, in the setup's thousandths of a
        // millimetre.
        label->SetBounds(0, 1000, 60000, 5000);
        return label;
    }
    // Full path of a document in the folder where the fake printer writes its PDFs.
    QString Document(const QString& name) const { return QDir(folder.path()).filePath(name); }

    EnginePtr<TppCommunicator> form{new TppCommunicator(nullptr)};
    TppReport* report = new TppReport(form.get());
    TppSubReport* subReport = nullptr;
};

}  // namespace

TEST_F(SubReportPrintTest, ASectionWithNewPrintJobPrintsAsADocumentOfItsOwn) {
    subReport->SetNewPrintJob(true);
    report->Print();
    // Two documents named after the printer, numbered in the order they were written.
    ASSERT_EQ(Files(), QStringList({"Office Laser 1.pdf", "Office Laser 2.pdf"}));
    EXPECT_EQ(testing_env::PdfPageTexts(Document("Office Laser 1.pdf")), QStringList({"Cover"}));
    // The section's three records all fit on one page of its own document.
    EXPECT_EQ(testing_env::PdfPageTexts(Document("Office Laser 2.pdf")), QStringList({"Item1 Item2 Item3"}));
}

TEST_F(SubReportPrintTest, WithoutNewPrintJobTheSectionStaysInTheReportsDocument) {
    report->Print();
    ASSERT_EQ(Files(), QStringList({"Office Laser 1.pdf"}));
    // One document of two pages: the cover, then the section's page.
    EXPECT_EQ(testing_env::PdfPageTexts(Document("Office Laser 1.pdf")), QStringList({"Cover", "Item1 Item2 Item3"}));
}
