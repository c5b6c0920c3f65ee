// A banded report printed with DeviceType "Printer": the producer's job over the test catalogue at 600 dpi, read
// back from the PDF with poppler; a job the printer cannot take raises and leaves the report as it was.
#include "PdfPrinterTest.h"
#include "platform/printcatalog/PrintDriver.h"
#include "platform/rtl/Messages.h"
#include "reportengine/core/ppBackgroundPrintSettings.h"
#include "reportengine/core/ppBandsKinds.h"
#include "reportengine/core/ppCtrls.h"
#include "reportengine/core/ppDBJIT.h"
#include "reportengine/core/ppForms.h"
#include "reportengine/core/ppPrintrCanvas.h"
#include "reportengine/core/ppReportComponent.h"
#include "reportengine/support/ScopedFormClass.h"
#include "support/PdfReadBack.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <optional>

using prn::FakePrinterCatalog;
using reportengine::EnginePtr;

namespace {

constexpr qint32 kMargin = 10000;     // thousandths of a millimetre
constexpr qint32 kLabelLeft = 25000;  // from the margin
constexpr qint32 kRowHeight = 6000;
constexpr double kPointsPerThousandth = 72.0 / 25400.0;

// The print system's documents, refusing a chosen page or the hand-over at the end.
class RefusingDriver : public prn::PrintDriver {
public:
    int refusedPage = 0;  // 0: none
    bool refuseEnd = false;

    std::unique_ptr<prn::PrintJob> StartDocument(const prn::DeviceMode& mode, const QString& documentName,
                                                 const QString& outputFileName, QString& reason) override {
        std::unique_ptr<prn::PrintJob> job = inner_.StartDocument(mode, documentName, outputFileName, reason);
        return job ? std::make_unique<Job>(*this, std::move(job)) : nullptr;
    }
    bool ShowPropertiesDialog(prn::DeviceMode&) override { return false; }

private:
    class Job : public prn::PrintJob {
    public:
        Job(RefusingDriver& driver, std::unique_ptr<prn::PrintJob> inner) : driver_(driver), inner_(std::move(inner)) {}
        QString StartPage(const prn::DeviceMode& mode) override {
            if (++pages_ == driver_.refusedPage) return "The printer is out of paper";
            return inner_->StartPage(mode);
        }
        void EndPage() override { inner_->EndPage(); }
        QString EndDocument() override {
            if (!driver_.refuseEnd) return inner_->EndDocument();
            inner_->Abort();
            return "The print queue is full";
        }
        void Abort() override { inner_->Abort(); }
        QPainter& Painter() override { return inner_->Painter(); }
        prn::PageMetrics Metrics() const override { return inner_->Metrics(); }

    private:
        RefusingDriver& driver_;
        std::unique_ptr<prn::PrintJob> inner_;
        int pages_ = 0;
    };

    prn::QtPrintDriver inner_;
};

// The print dialog as the user leaves it with OK: the pages the test chooses.
class PageChoosingDialog : public TppCustomPrintDialog {
    REPORTENGINE_CLASS(PageChoosingDialog)
public:
    explicit PageChoosingDialog(reportengine::EngineComponent* owner) : TppCustomPrintDialog(owner) {
        SetPageRequest(request_.get());
    }
    static inline std::function<void(TppPageRequest&)> Choose;
    TppBackgroundPrintSettings& GetBackgroundPrintSettings() override { return *settings_; }
    void SetBackgroundPrinting(bool) override {}
    void AssignBackgroundPrintSettings(TppBackgroundPrintSettings*) override {}
    void InitDialog() override {}
    void Show() override {}
    int ShowModal() override {
        if (Choose) Choose(*request_);
        return mrOk;
    }
    void Close() override {}
    void SetModalResult(int) override {}

protected:
    ~PageChoosingDialog() override = default;

private:
    EnginePtr<TppPageRequest> request_{new TppPageRequest};
    EnginePtr<TppBackgroundPrintSettings> settings_{new TppBackgroundPrintSettings};
};

const reportengine::EngineClass& PageChoosingDialog::StaticClass() {
    static const reportengine::EngineClass& cls = []() -> const reportengine::EngineClass& {
        static reportengine::EngineClass info(QStringLiteral("PageChoosingDialog"),
                                              &TppCustomPrintDialog::StaticClass());
        reportengine::ClassBuilder<PageChoosingDialog>(info).Creatable();
        return info;
    }();
    return cls;
}

class ReportPrintTest : public PdfPrinterTest {
protected:
    ReportPrintTest() {
        TppPrinterSetup* setup = report->PrinterSetup();
        setup->SetPrinterName("Office Laser");
        setup->SetPaperName("A4");
        setup->SetDocumentName("Rooms");
        setup->SetUnits(utMMThousandths);
        setup->SetMarginLeft(kMargin);
        setup->SetMarginTop(kMargin);
        setup->SetMarginRight(kMargin);
        setup->SetMarginBottom(kMargin);
        report->SetPassSetting(psTwoPass);
        report->SetDeviceType("Printer");
        report->AfterPrint = [this](reportengine::EngineObject*) { ++afterPrint; };
        report->OnPrintingComplete = [this](reportengine::EngineObject*) { ++completed; };
    }

    // A header label, the rooms' names as DB texts, and a footer "Page n of m".
    void Build(int rooms) {
        auto* pipeline = new TppJITPipeline(form.get());
        pipeline->SetUserName("Rooms");
        pipeline->RecordCount = rooms;
        pipeline->DefineField("Room", dtString, 20);
        pipeline->OnGetFieldValue = [pipeline](const QString&) -> QVariant {
            return QString("Room%1").arg(pipeline->RecordIndex() - pipeline->InitialIndex + 1);
        };
        report->SetDataPipeline(pipeline);
        TppBand* header = AddBand<TppHeaderBand>(15000);
        TppBand* detail = AddBand<TppDetailBand>(kRowHeight);
        TppBand* footer = AddBand<TppFooterBand>(15000);
        AddText<TppLabel>(header, kLabelLeft)->SetCaption("Bookings");
        auto* room = AddText<TppDBText>(detail, 0);
        room->SetDataPipeline(pipeline);
        room->SetDataField("Room");
        AddText<TppLabel>(footer, 0)->OnGetText = [this](reportengine::EngineObject*, QString& text) {
            text = QString("Page %1 of %2").arg(report->GetPageNo()).arg(report->GetPageCount());
        };
    }

    template <class Kind>
    Kind* AddBand(qint32 height) {
        auto* band = new Kind(form.get());
        band->SetReport(report);
        band->SetmmHeight(height);
        return band;
    }

    template <class Kind>
    Kind* AddText(TppBand* band, qint32 left) {
        auto* text = new Kind(form.get());
        text->SetBand(band);
        text->SetmmLeft(left);
        text->SetmmTop(1000);
        text->SetmmWidth(60000);
        text->SetmmHeight(5000);
        return text;
    }

    EnginePtr<TppCommunicator> form{new TppCommunicator(nullptr)};
    TppReport* report = new TppReport(form.get());
    int afterPrint = 0;
    int completed = 0;
};

TEST_F(ReportPrintTest, PagesReadBackWordForWordAndTheLabelStandsWhereItsCommandSays) {
    Build(100);
    report->Print();
    ASSERT_EQ(Files(), QStringList{"Office Laser 1.pdf"});
    const int pages = report->GetPageCount();
    ASSERT_GT(pages, 1);
    EXPECT_EQ(testing_env::ReadPdfInfo(Output()).pages, pages);
    const QStringList texts = testing_env::PdfPageTexts(Output());
    ASSERT_EQ(texts.size(), pages);
    int room = 1;
    for (int page = 1; page <= pages; ++page) {
        QStringList words{"Bookings"};
        const int rows = texts[page - 1].count("Room");
        ASSERT_GT(rows, 0) << "page " << page;
        for (int row = 0; row < rows; ++row) words << QString("Room%1").arg(room++);
        words << QString("Page %1 of %2").arg(page).arg(pages);
        EXPECT_EQ(texts[page - 1], words.join(' ')) << "page " << page;
    }
    EXPECT_EQ(room, 101);

    const QList<testing_env::PdfWord> words = testing_env::PdfPageWords(Output(), 1);
    ASSERT_FALSE(words.isEmpty());
    ASSERT_EQ(words.first().text, "Bookings");
    EXPECT_NEAR(words.first().box.left(), (kMargin + kLabelLeft) * kPointsPerThousandth, 1.0);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(report->Producing());
    EXPECT_EQ(report->PrinterDevice(), nullptr) << "the job's device is freed";
}

// A two-pass report given its page count before the run makes each page once, final as it is made, with the
// same pages and numbers as the pass that counts them first.
TEST_F(ReportPrintTest, ACountGivenFirstMakesEachPageOnceWithTheSamePages) {
    Build(100);
    int footers = 0;
    auto* footer = dynamic_cast<TppLabel*>(report->GetBand(TppBandType::Footer)->GetObjects(0));
    ASSERT_NE(footer, nullptr);
    const auto counted = footer->OnGetText;
    footer->OnGetText = [&](reportengine::EngineObject* sender, QString& text) {
        ++footers;
        counted(sender, text);
    };
    int secondPasses = 0;
    report->OnStartSecondPass = [&](reportengine::EngineObject*) { ++secondPasses; };
    report->Print();
    const QStringList counting = testing_env::PdfPageTexts(Output());
    const int pages = counting.size();
    ASSERT_GT(pages, 1);
    EXPECT_GT(footers, pages) << "counted, then drawn";
    EXPECT_EQ(secondPasses, 1);

    QFile::remove(Output());
    footers = secondPasses = 0;
    report->BeforePrint = [&](reportengine::EngineObject*) { report->SetPageCountFirst(pages); };
    report->Print();
    EXPECT_EQ(footers, pages) << "drawn only";
    EXPECT_EQ(secondPasses, 0);
    ASSERT_EQ(Files().size(), 1);
    EXPECT_EQ(testing_env::PdfPageTexts(QDir(folder.path()).filePath(Files().first())), counting);
    EXPECT_EQ(report->GetPageCount(), pages);
}

TEST_F(ReportPrintTest, PrintDuringAJobStartsNoSecondOne) {
    Build(3);
    report->BeforePrint = [this](reportengine::EngineObject*) { report->Print(); };
    report->Print();
    EXPECT_EQ(Files(), QStringList{"Office Laser 1.pdf"});
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(testing_env::ReadPdfInfo(Output()).pages, 1);
}

// A document the print system refuses (here, into a folder that does not exist) fails with its reason.
TEST_F(ReportPrintTest, AFailingPrinterRaisesNothingIsReportedPrintedAndTheSetupIsRestored) {
    Build(10);
    report->PrinterSetup()->SetOutputFileName(QDir(folder.path()).filePath("missing/folder/out.pdf"));
    completed = afterPrint = 0;
    EXPECT_THROW(report->Print(), EPrintError);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(afterPrint, 1) << "the job's end still runs";
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_FALSE(report->Producing());
    EXPECT_EQ(report->PrinterDevice(), nullptr);
    EXPECT_EQ(report->PrinterSetup()->PrinterName(), "Office Laser");
}

// Components measure on a canvas of the shared printer, and during a job on the job's printer.
TEST_F(ReportPrintTest, TheReportMeasuresOnThePrintersCanvas) {
    Build(3);
    ASSERT_NE(GlobalPrinter(), nullptr);
    EXPECT_EQ(report->GetPrinter(), GlobalPrinter());
    const std::unique_ptr<reportengine::TextCanvas> canvas = reportengine::CreateMeasuringCanvas(report->GetPrinter());
    EXPECT_NE(dynamic_cast<TppPrinterCanvas*>(canvas.get()), nullptr);
    EXPECT_EQ(canvas->PixelsPerInch(reportengine::kHorizontal), 600);
    const TppPrinter* during = nullptr;
    report->BeforePrint = [&](reportengine::EngineObject*) { during = report->GetPrinter(); };
    report->Print();
    ASSERT_NE(during, nullptr);
    EXPECT_NE(during, GlobalPrinter()) << "the job's own printer";
}

// A page the print system will not begin, or a document it will not take at the end, fails the job with the
// print system's reason; the report is left ready for the next job.
TEST_F(ReportPrintTest, APageOrAHandOverTheSystemRefusesFailsTheJobWithItsReason) {
    const struct {
        const char* name;
        int refusedPage;
        bool refuseEnd;
        const char* reason;
    } cases[] = {
        {"second page refused", 2, false, "The printer is out of paper"},
        {"hand-over refused", 0, true, "The print queue is full"},
    };
    Build(60);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto refusing = std::make_shared<RefusingDriver>();
        refusing->refusedPage = c.refusedPage;
        refusing->refuseEnd = c.refuseEnd;
        {
            rtl::ScopedService<prn::PrintDriver> failing{prn::PrintDriverSlot(), refusing};
            completed = 0;
            try {
                report->Print();
                ADD_FAILURE() << "the job did not fail";
            } catch (const EPrintError& error) {
                EXPECT_TRUE(error.Message().contains(c.reason)) << error.Message().toStdString();
            }
            EXPECT_EQ(completed, 0);
            EXPECT_FALSE(report->Producing());
            EXPECT_EQ(report->PrinterDevice(), nullptr);
        }
        const QStringList before = Files();
        report->Print();
        EXPECT_EQ(completed, 1) << "the next job prints";
        EXPECT_EQ(Files().size(), before.size() + 1);
    }
}

// A printer that cannot be reached, or is gone by the time the job asks for it, is named in a warning before
// any page is made: nothing is printed, the job is cleaned up and the printer stays chosen for the next job,
// which prints once the printer is back.
TEST_F(ReportPrintTest, AnUnreachableOrGonePrinterIsAWarningNamingItAndNoJob) {
    rtl::ScopedService<rtl::MessageService, rtl::ScriptedMessageService> messages{
        rtl::MessageServiceSlot(), std::make_shared<rtl::ScriptedMessageService>()};
    Build(3);
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "gone" : "unreachable");
        messages->Clear();
        catalog->SetFailing("Office Laser", !gone);
        report->OnPrintDialogCreate = [this, gone](reportengine::EngineObject*) {
            if (!gone) return;
            catalog->SetPrinters({});
            list.emplace(PrinterListSlot(), std::make_shared<TppPrinterList>());
            report->PrinterDevice()->Printer().ReleaseHandles();
        };
        EXPECT_NO_THROW(report->Print());
        ASSERT_EQ(messages->Requests().size(), 1u);
        EXPECT_EQ(messages->Requests()[0].text,
                  "Windows cannot print due to a problem with the current printer setup.\n\n"
                  "The printer \"Office Laser\" cannot be reached.");
        EXPECT_EQ(messages->Requests()[0].type, mtWarning);
        EXPECT_TRUE(Files().isEmpty());
        EXPECT_EQ(afterPrint + completed, 0);
        EXPECT_FALSE(report->Producing());
        EXPECT_EQ(report->PrinterDevice(), nullptr);
        EXPECT_EQ(report->PrinterSetup()->PrinterName(), "Office Laser");
        if (gone) break;
        catalog->SetFailing("Office Laser", false);
        report->Print();
        EXPECT_EQ(completed, 1) << "the printer is asked again at the next job";
        EXPECT_EQ(Files().size(), 1);
        for (const QString& file : Files()) QFile::remove(QDir(folder.path()).filePath(file));
        completed = afterPrint = 0;
    }
}

// The job's printer is where a print dialog leaves its choices: the pages are made for its paper, and the
// report goes back to its own afterwards.
TEST_F(ReportPrintTest, AJobOnOtherPaperPrintsOnItAndLeavesTheReportOnItsOwn) {
    Build(60);
    report->OnPrintDialogCreate = [this](reportengine::EngineObject*) {
        report->PrinterDevice()->Printer().GetPrinterSetup().SetOrientation(poLandscape);
    };
    report->Print();
    const testing_env::PdfInfo info = testing_env::ReadPdfInfo(Output());
    ASSERT_GT(info.pages, 0);
    for (const QSizeF& size : info.pageSizes) EXPECT_NEAR(size.width(), 842, 1);
    const QStringList texts = testing_env::PdfPageTexts(Output());
    EXPECT_TRUE(texts.last().endsWith(QString("Page %1 of %1").arg(info.pages))) << texts.last().toStdString();
    EXPECT_EQ(report->PrinterSetup()->Orientation(), poPortrait);
    EXPECT_EQ(report->GetPageCount(), 0) << "pages made for the job's paper are forgotten";
}

TEST_F(ReportPrintTest, ASetupChangedDuringTheJobStaysOnlyWhenAskedTo) {
    Build(3);
    report->BeforePrint = [this](reportengine::EngineObject*) { report->PrinterSetup()->SetDocumentName("Changed"); };
    report->Print();
    EXPECT_EQ(report->PrinterSetup()->DocumentName(), "Rooms");
    report->SavePrinterSetup = true;
    report->Print();
    EXPECT_EQ(report->PrinterSetup()->DocumentName(), "Changed");
    EXPECT_EQ(Files().size(), 2);
}

// The pages chosen in the print dialog, a list as "1,3-5" gives it or the first or last page, each with odd, even
// or all pages, are the pages printed, in their order and with the report's own numbers; also when the report gives
// its page count before its first page, and a list that starts past page 1.
TEST_F(ReportPrintTest, ThePagesChosenInThePrintDialogAreThePagesPrinted) {
    const ScopedFormClass dialog(TppCustomPrintDialog::StaticClass(), PageChoosingDialog::StaticClass());
    Build(220);
    struct Case {
        TppPageSettingType setting;
        TppPageRangeType range;
        QStringList list;
        QList<int> printed;
    };
    const QStringList someListed{"1", "3", "4", "5"};
    const Case cases[] = {
        {psPageList, prAll, someListed, {1, 3, 4, 5}},
        {psPageList, prOddPages, someListed, {1, 3, 5}},
        {psPageList, prEvenPages, someListed, {4}},
        {psPageList, prAll, {"2", "3"}, {2, 3}},
        {psPageList, prAll, {"3"}, {3}},
        {psPageList, prAll, {"2", "4"}, {2, 4}},
        {psPageList, prAll, {"6"}, {6}},
        {psPageList, prEvenPages, {"1", "2", "3", "4"}, {2, 4}},
        {psFirstPage, prAll, someListed, {1}},
        {psLastPage, prAll, someListed, {6}},
        {psLastPage, prEvenPages, someListed, {6}},
        {psAll, prEvenPages, someListed, {2, 4, 6}},
    };
    for (const bool countFirst : {false, true}) {
        report->BeforePrint = [this, countFirst](reportengine::EngineObject*) {
            if (countFirst) report->SetPageCountFirst(6);
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "setting " << int(c.setting) << " range " << int(c.range) << " pages "
                                            << c.list.join(',').toStdString() << " count first " << countFirst);
            PageChoosingDialog::Choose = [&c](TppPageRequest& request) {
                request.SetPageSetting(c.setting);
                request.SetPageRange(c.range);
                TStringList pages;
                pages.SetStrings(c.list);
                request.SetPageList(pages);
            };
            for (const QString& file : Files()) QFile::remove(QDir(folder.path()).filePath(file));
            // Made afresh, as the layouts print: no page of an earlier run is at hand.
            report->Reset();
            report->Print();
            ASSERT_EQ(Files().size(), 1);
            QStringList expected;
            for (const int page : c.printed) expected << QString("Page %1 of 6").arg(page);
            QStringList footers;
            for (const QString& text : testing_env::PdfPageTexts(QDir(folder.path()).filePath(Files().first())))
                footers << text.section(' ', -4);
            EXPECT_EQ(footers, expected);
        }
    }
    PageChoosingDialog::Choose = nullptr;
}

// Pages chosen of which the report has none, or none of the odd or even ones, end the job with words, and no file.
TEST_F(ReportPrintTest, PagesChosenThatTheReportHasNoneOfAreToldAndNothingIsPrinted) {
    const ScopedFormClass dialog(TppCustomPrintDialog::StaticClass(), PageChoosingDialog::StaticClass());
    Build(220);
    for (const auto& [list, range] : {std::pair{QStringList{"9"}, prAll}, {QStringList{"3"}, prEvenPages}}) {
        SCOPED_TRACE(list.join(',').toStdString());
        PageChoosingDialog::Choose = [&list, range](TppPageRequest& request) {
            request.SetPageSetting(psPageList);
            request.SetPageRange(range);
            TStringList pages;
            pages.SetStrings(list);
            request.SetPageList(pages);
        };
        QString failure;
        try {
            report->Print();
        } catch (const EPrintError& error) {
            failure = error.Message();
        }
        EXPECT_EQ(failure, prn::NoPageChosenText());
        EXPECT_TRUE(Files().isEmpty());
    }
    PageChoosingDialog::Choose = nullptr;
}

}  // namespace
