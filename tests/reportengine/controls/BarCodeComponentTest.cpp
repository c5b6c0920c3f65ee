// The bar-code components: what a type brings, refused settings with their messages, the data check, the natural
// size and its orientation, data-aware data, the description by name, and the definition through a stream.
#include "ControlsFixture.h"
#include "platform/rtl/ComponentStreamText.h"
#include "platform/rtl/Streams.h"
#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/ppBarCode.h"
#include "reportengine/core/ppPage.h"
#include "reportengine/core/ppReportComponent.h"
#include "reportengine/core/ppTypesTexts.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using reportengine::EnginePtr;

namespace {

// Fixture giving each bar code a report and a detail band that stand in for the generator, with
// messages collected by the test environment.
class BarCodeComponents : public ::testing::Test {
protected:
    void SetUp() override {
        band->SetReport(report.get());
        // 273050 is the Letter height of 279400 less the 6350 bottom margin of ControlsReport.
        band->generation.PageBottom = 273050;
    }

    template <class Kind = TppBarCode>
    Kind* Make() {
        // Defaults to TppBarCode; messages are cleared so that only those of later calls are
        // counted.
        auto* code = new Kind(report.get());
        code->SetBand(band);
        testing_env::Messages().Clear();
        return code;
    }

    // The one message shown since the last look, or empty.
    QString Shown() {
        const std::vector<QString> texts = testing_env::Messages().Texts();
        testing_env::Messages().Clear();
        // More than one message yields a fixed text, so a test expecting a single message fails
        // with a readable value.
        return texts.size() == 1 ? texts[0] : texts.empty() ? QString() : QStringLiteral("several messages");
    }

    // Its default language module words the bar-code messages.
    EnginePtr<TppReport> wording{new TppReport(nullptr)};
    EnginePtr<ControlsReport> report{new ControlsReport(nullptr)};
    // Declared after report, so report is already built when the band takes it as owner.
    ControlsBand* band = new ControlsBand(report.get());
};

TEST_F(BarCodeComponents, ANewTypeBringsItsSampleDataSwitchesAndBarWidth) {
    TppBarCode* code = Make();
    EXPECT_EQ(code->BarCodeType(), bcCode39);
    EXPECT_EQ(code->Data(), "Barcode");
    code->SetAutoSizeFont(false);
    // Switching to EAN-8 turns AutoSizeFont back on although it was switched off just before.
    code->SetBarCodeType(bcEAN_8);
    EXPECT_EQ(code->Data(), "20123451");
    EXPECT_TRUE(code->AutoSizeFont());
    EXPECT_EQ(code->mmBarWidth(), 330);  // 0.013 inch
    EXPECT_TRUE(code->CodeOK());
    code->SetBarCodeType(bcPostnet);
    EXPECT_EQ(code->Data(), "012345678");
    EXPECT_FALSE(code->PrintHumanReadable());
    // 508 thousandths of a millimetre is 0.02 inch.
    EXPECT_EQ(code->mmBarWidth(), 508);
    code->SetBarCodeType(bcCode128);
    EXPECT_TRUE(code->AutoEncode());
    EXPECT_EQ(code->Data(), QString(QChar(210)) + "1234" + QChar(205) + " abcd");
    // A data-aware code has its own sample text.
    EXPECT_EQ(Make<TppDBBarCode>()->GetSampleData(), "DBBarCode");
    EXPECT_EQ(Shown(), QString());
}

TEST_F(BarCodeComponents, RefusedSettingsShowTheirMessageAndStayAsTheyWere) {
    const struct {
        const char* name;
        TppBarCodeType type;
        std::function<void(TppBarCode&)> set;
        std::function<bool(TppBarCode&)> unchanged;
        // A message number read through EngineText.
        int text;  // 0: ignored without a message
    } cases[] = {
        {"three-digit add-on", bcUPC_A, [](TppBarCode& c) { c.SetAddOnCode("123"); },
         [](TppBarCode& c) { return c.AddOnCode().isEmpty(); }, 424},
        {"add-on on Code 39", bcCode39, [](TppBarCode& c) { c.SetAddOnCode("12345"); },
         [](TppBarCode& c) { return c.AddOnCode().isEmpty(); }, 423},
        {"POSTNET AutoSize off", bcPostnet, [](TppBarCode& c) { c.SetAutoSize(false); },
         [](TppBarCode& c) { return c.AutoSize(); }, 425},
        {"UPC AutoSizeFont off", bcUPC_E, [](TppBarCode& c) { c.SetAutoSizeFont(false); },
         [](TppBarCode& c) { return c.AutoSizeFont(); }, 426},
        {"bearer bars on Code 39", bcCode39, [](TppBarCode& c) { c.SetBearerBars(true); },
         [](TppBarCode& c) { return !c.BearerBars(); }, 429},
        {"AutoEncode on Code 39", bcCode39, [](TppBarCode& c) { c.SetAutoEncode(true); },
         [](TppBarCode& c) { return !c.AutoEncode(); }, 0},
        {"ratio of 0", bcInt2of5, [](TppBarCode& c) { c.SetWideBarRatio(0); },
         [](TppBarCode& c) { return c.WideBarRatio() == 3.0f; }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh code, so no earlier refusal carries over.
        TppBarCode* code = Make();
        code->SetBarCodeType(c.type);
        // Discards any message from the type change, so only the setting's message is compared.
        Shown();
        c.set(*code);
        EXPECT_TRUE(c.unchanged(*code));
        EXPECT_EQ(Shown(), c.text ? EngineText(c.text) : QString());
        if (c.text) {
            // Without this, a missing text would compare empty with empty and pass.
            EXPECT_FALSE(EngineText(c.text).isEmpty());
        }
    }
    // Bar widths are kept between 0.004 and 0.1 inch; the message names the limit in the report's unit.
    TppBarCode* code = Make();
    code->SetUnits(utInches);
    code->SetBarWidth(0.001f);
    // 0.001 inch is refused, so the width stays at 254, which is 0.01 inch.
    EXPECT_EQ(code->mmBarWidth(), 254);
    // The limit is worded in inches because the code's unit is inches.
    EXPECT_EQ(Shown(), EngineTextFormat(427, {"0.004"}));
    code->SetBarWidth(0.2f);
    EXPECT_EQ(Shown(), EngineTextFormat(428, {"0.1"}));
    code->SetBarWidth(0.02f);
    // 0.02 inch times 25400 gives 508.
    EXPECT_EQ(code->mmBarWidth(), 508);
    EXPECT_EQ(Shown(), QString());
}

TEST_F(BarCodeComponents, TheDataCheckSetsCodeOKAndTellsWhy) {
    TppBarCode* code = Make();
    code->SetBarCodeType(bcUPC_A);
    code->SetCalcCheckDigit(false);
    // Eleven digits are refused while the check digit is not computed; computing it makes the same
    // data valid.
    code->SetData("01234567890");
    EXPECT_FALSE(code->CodeOK());
    EXPECT_EQ(Shown(), EngineText(439));
    code->SetCalcCheckDigit(true);
    EXPECT_TRUE(code->CodeOK());
    code->SetBarCodeType(bcInt2of5);
    code->SetCalcCheckDigit(false);
    // Interleaved 2 of 5 encodes digits in pairs: three digits fail alone and pass once a computed
    // check digit makes four.
    code->SetData("123");
    EXPECT_FALSE(code->CodeOK());
    code->SetCalcCheckDigit(true);
    EXPECT_TRUE(code->CodeOK());
    code->SetBarCodeType(bcCodabar);
    // Clears the messages left by the type change.
    Shown();
    code->SetData("a12c3b");
    EXPECT_FALSE(code->CodeOK());
    // A letter inside the data is refused with one message made of two texts joined by a space;
    // letters only at the two ends pass.
    EXPECT_EQ(Shown(), EngineText(654) + " " + EngineText(655));
    code->SetData("a123b");
    EXPECT_TRUE(code->CodeOK());
    code->SetData("");
    EXPECT_FALSE(code->CodeOK());
    // Empty data fails the check but shows no message.
    EXPECT_EQ(Shown(), QString()) << "empty data is invalid without a message";
}

TEST_F(BarCodeComponents, AutoSizeTakesTheSymbolsSizeAndTurnsWithIt) {
    TppBarCode* code = Make();
    code->SetBarCodeType(bcEAN_13);
    const qint32 width = code->mmWidth(), height = code->mmHeight();
    // Measured at the screen's resolution without a printer: 95 modules of 0.013 inch and two quiet zones of nine.
    const int d = reportengine::ScreenPixelsPerInch();
    // At 96 pixels per inch, m is 1 and quiet is 11, so the width is 95 + 22 = 117 pixels.
    const int m = qRound(0.013 * d), quiet = qRound(0.117 * d);
    const auto mm = [](int pixels, int axis) { return ConvertToMMThousandths(utScreenPixels, axis, nullptr, pixels); };
    EXPECT_EQ(width, mm(95 * m + 2 * quiet, reportengine::kHorizontal));
    EXPECT_GT(height, mm(qRound(95 * m * 0.85), reportengine::kVertical)) << "the bars' 85 % and the text below";
    // Turning the code swaps its natural width and height.
    code->SetOrientation(orTopToBottom);
    EXPECT_EQ(code->mmWidth(), height);
    EXPECT_EQ(code->mmHeight(), width);
    code->SetAddOnCode("12");
    // After turning, the symbol's length runs down the page, so the add-on shows in the height.
    EXPECT_GT(code->mmHeight(), width) << "an add-on lengthens the symbol";
}

TEST_F(BarCodeComponents, ADataAwareCodeShowsItsFieldOrTheSampleOrNothing) {
    auto* code = Make<TppDBBarCode>();
    EXPECT_EQ(code->GetData(), "DBBarCode") << "the sample while designing";
    // While printing without a pipeline the data is empty, not the sample.
    report->printing = true;
    EXPECT_EQ(code->GetData(), QString());
    report->printing = false;
    code->SetDataPipeline(MakeValuePipeline(report.get(), dtInteger, {12345, QVariant()}));
    code->SetDataField("Value");
    // The pipeline is opened and moved to its first row before reading, since its value comes from
    // the record index less InitialIndex.
    code->DataPipeline()->Open();
    code->DataPipeline()->First();
    EXPECT_EQ(code->GetData(), "12345");
    code->DataPipeline()->Next();
    EXPECT_EQ(code->GetData(), QString()) << "a null field";
}

TEST_F(BarCodeComponents, TheDrawCommandCarriesTheSettingsAndThePrintedData) {
    TppBarCode* code = Make();
    code->SetBarCodeType(bcUPC_A);
    code->SetData("03600029145");
    code->SetmmLeft(1000);
    code->InitGeneration();
    code->SetDrawComponent(true);
    code->Print();
    EnginePtr<TppPage> page(new TppPage(nullptr));
    code->Generate(page.get());
    ASSERT_EQ(page->GetDrawCommandCount(), 1);
    auto* drawn = dynamic_cast<TppDrawBarCode*>(page->GetDrawCommand(0));
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->BarCodeType, bcUPC_A);
    // Eleven digits with the check digit 2 appended give twelve.
    EXPECT_EQ(drawn->Data, "036000291452") << "the check digit appended while measuring";
    EXPECT_TRUE(drawn->CodeOK);
    EXPECT_EQ(drawn->Left, 1000);
    EXPECT_EQ(drawn->Width, code->mmWidth());
    ASSERT_FALSE(drawn->BarPattern().isEmpty());
    // UPC-A has 95 modules, so a pattern of whole-pixel modules has a length that is a multiple of
    // 95.
    EXPECT_EQ(drawn->BarPattern().size() % 95, 0) << "95 modules of whole pixels";
}

TEST_F(BarCodeComponents, TheDescriptionReachesTheSettingsByName) {
    TppBarCode* code = Make();
    code->SetUnits(utInches);
    const TraRTTI* description = TraRTTIClassRegistry::FindRTTIClass(TppBarCode::StaticClass());
    ASSERT_NE(description, nullptr);
    TraPropRec rec;
    ASSERT_TRUE(description->GetPropRec(TppBarCode::StaticClass(), "BarCodeType", rec));
    EXPECT_EQ(rec.TypeName, "TppBarCodeType");
    ASSERT_TRUE(description->GetPropRec(TppBarCode::StaticClass(), "BarColor", rec));
    EXPECT_EQ(rec.TypeName, "TColor");
    EXPECT_TRUE(description->SetPropValue(code, "BarCodeType", int(bcMSI)));
    EXPECT_EQ(code->BarCodeType(), bcMSI);
    QVariant value;
    ASSERT_TRUE(description->GetPropValue(code, "BarWidth", value));
    // The width is read in the code's unit, here inches: MSI gives 0.01.
    EXPECT_NEAR(value.toDouble(), 0.01, 1e-4);
    ASSERT_TRUE(description->GetPropValue(code, "Data", value));
    // Setting MSI by name brought MSI's sample data.
    EXPECT_EQ(value.toString(), "0139725");
    EXPECT_TRUE(description->SetPropValue(code, "WideBarRatio", 2.5));
    EXPECT_FLOAT_EQ(code->WideBarRatio(), 2.5f);
    // Settings of the component itself are found by name as well.
    EXPECT_TRUE(description->GetPropRec(TppBarCode::StaticClass(), "Band", rec)) << "the component's names";
}

TEST_F(BarCodeComponents, TheDefinitionTravelsThroughAStreamWithWidthAndRatioInThousandths) {
    TppBarCode* written = Make();
    written->SetName("Ticket");
    written->SetBarCodeType(bcInt2of5);
    written->SetData("1234567");
    written->SetBearerBars(true);
    written->SetWideBarRatio(2.5f);
    written->SetOrientation(orBottomToTop);
    TMemoryStream stream;
    reportengine::ComponentWriter(stream, written).WriteDescendent(written, nullptr);
    const QByteArray text = ObjectBinaryToText(stream.Memory());
    // 381 is 0.015 inch in thousandths of a millimetre.
    EXPECT_TRUE(text.contains("mmBarWidth = 381")) << text.constData();
    // The ratio 2.5 is written as 63500, which is 2.5 times 25400.
    EXPECT_TRUE(text.contains("mmWideBarRatio = 63500")) << text.constData();
    EXPECT_TRUE(text.contains("BarCodeType = bcInt2of5")) << text.constData();

    EnginePtr<TppBarCode> read(new TppBarCode(nullptr));
    stream.SetPosition(0);
    reportengine::ComponentReader(stream, read.get()).ReadRootComponent(read.get());
    EXPECT_EQ(read->BarCodeType(), bcInt2of5);
    EXPECT_EQ(read->Data(), "1234567");
    EXPECT_TRUE(read->BearerBars());
    EXPECT_EQ(read->mmBarWidth(), 381);
    EXPECT_FLOAT_EQ(read->WideBarRatio(), 2.5f);
    EXPECT_EQ(read->Orientation(), orBottomToTop);
    // The size read back matches the one written, turning included.
    EXPECT_EQ(read->mmWidth(), written->mmWidth());

    // A float where the width belongs is rounded.
    const QByteArray floated = QByteArray(text).replace("mmBarWidth = 381", "mmBarWidth = 380.6");
    TMemoryStream source;
    source.WriteBuffer(ObjectTextToBinary(floated).constData(), ObjectTextToBinary(floated).size());
    source.SetPosition(0);
    EnginePtr<TppBarCode> rounded(new TppBarCode(nullptr));
    reportengine::ComponentReader(source, rounded.get()).ReadRootComponent(rounded.get());
    // 380.6 read where a whole number belongs is rounded to 381.
    EXPECT_EQ(rounded->mmBarWidth(), 381);
    // Loading shows no message even for the rounded width.
    EXPECT_EQ(Shown(), QString()) << "no message while loading";
}

}  // namespace
