// The report's definition as a component stream: both forms round trip, a definition read into a fresh form
// generates the same pages, the pipeline comes back by name, old definitions are converted, and a report takes
// over the whole definition of another.
#include "DefinitionFixture.h"
#include "platform/rtl/ComponentStreamText.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Streams.h"
#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/ppReportChild.h"
#include "reportengine/core/ppSubRpt.h"

using reportengine::EnginePtr;

class ReportDefinition : public DefinitionFixture {
protected:
    // A definition read where numbers are written with a decimal comma.
    static TppReport* ReadTextWithDecimalComma(const char* text, reportengine::EngineComponent* form) {
        // The separator is a process-wide setting, so it is saved here and put back right after
        // the read; otherwise the comma would reach every later test in the run.
        const TFormatSettings saved = FormatSettings;
        FormatSettings.DecimalSeparator = u',';
        TppReport* report = ReadText(text, form);
        FormatSettings = saved;
        return report;
    }
};

// Builds a sample report and writes it once. It checks that the binary and text forms convert into
// each other without loss. Then it reads both forms into a form that has never held the report,
// and requires the same bands, one group and identical generated pages.
TEST_F(ReportDefinition, SavedAndLoadedIntoAFreshFormItGeneratesTheSamePages) {
    Form form = NewForm();
    TppReport* report = BuildSampleReport(form.get(), AddPipeline(form.get(), 8));
    // Pages generated before any writing are the reference that every reloaded copy must reproduce
    // line for line.
    const QStringList original = Generate(report);
    ASSERT_FALSE(original.isEmpty());

    // The form is passed to the writer alongside the report being written.
    const QByteArray binary = Write(form.get(), report);
    const QByteArray text = ObjectBinaryToText(binary);
    // Binary to text to binary must give the same bytes, and text to binary to text the same text,
    // so neither conversion drops or reorders anything.
    EXPECT_EQ(ObjectTextToBinary(text), binary);
    EXPECT_EQ(ObjectBinaryToText(ObjectTextToBinary(text)), text);
    EXPECT_TRUE(text.startsWith("object ppReport1: TppReport\r\n")) << text.constData();
    // The pipeline appears twice: as a component reference (DataPipeline = Pipeline1) and as a
    // plain string (DataPipelineName), and nested components are indented two spaces per level.
    for (const char* expected :
         {"  DataPipeline = Pipeline1\r\n", "  PassSetting = psTwoPass\r\n", "  Units = utMillimeters\r\n",
          "  Version = '7.04'\r\n", "  DataPipelineName = 'Pipeline1'\r\n", "  object ppTitleBand1: TppTitleBand\r\n",
          "  object ppGroup1: TppGroup\r\n", "    object GroupHeaderBand1: TppGroupHeaderBand\r\n",
          "    Font.Style = [fsBold]\r\n", "    DataPipeline = Pipeline1\r\n"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.constData();
    // Bands outside groups first, then the groups with their bands inside.
    EXPECT_LT(text.indexOf("ppFooterBand1: "), text.indexOf("ppGroup1: "));

    // The second stream is rebuilt from the text form, so the text route is proven to load, not
    // just to convert.
    for (const QByteArray& stream : {binary, ObjectTextToBinary(text)}) {
        Form fresh = NewForm();
        // The stream names Pipeline1 rather than carrying it, so the fresh form must already hold
        // a pipeline under that name before the read.
        AddPipeline(fresh.get(), 8);
        TppReport* loaded = Read(stream, fresh.get());
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetBandCount(), report->GetBandCount());
        EXPECT_EQ(loaded->GetGroupCount(), 1);
        // Compared as std::string so that a failure prints both page dumps in full.
        EXPECT_EQ(Generate(loaded).join(u'\n').toStdString(), original.join(u'\n').toStdString());
    }
}

// A report without a pipeline writes no DataPipelineName at all. A report read with only that name
// finds the form's pipeline of that name once loading is done.
TEST_F(ReportDefinition, ThePipelineIsStreamedByNameAndRestoredByItAfterLoading) {
    Form form = NewForm();
    auto* bare = Named(new TppReport(form.get()), "ppReport1");
    // The bare report has no pipeline, so the name property must be absent from the stream rather
    // than written empty.
    EXPECT_FALSE(ObjectBinaryToText(Write(form.get(), bare)).contains("DataPipelineName"));

    // Only the name: the reference itself is missing.
    Form fresh = NewForm();
    // The pipeline exists before the read, so the name can be matched against the form's
    // components when loading ends.
    TppJITPipeline* pipeline = AddPipeline(fresh.get(), 1);
    TppReport* loaded =
        ReadText("object ppReport2: TppReport\r\n  DataPipelineName = 'Pipeline1'\r\nend\r\n", fresh.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->DataPipelineName, QStringLiteral("Pipeline1"));
    EXPECT_EQ(loaded->DataPipeline(), pipeline);
}

// Old definitions carry RulerUnits instead of Units. Each known identifier maps to a unit, with
// utPixels becoming screen pixels. An identifier the reader does not know, such as utFathoms,
// falls back to inches.
TEST_F(ReportDefinition, OldRulerUnitsSetTheUnits) {
    const std::pair<const char*, TppUnitType> cases[] = {{"utPixels", utScreenPixels},
                                                         {"utInches", utInches},
                                                         {"utMillimeters", utMillimeters},
                                                         {"utFathoms", utInches}};
    for (const auto& [ident, units] : cases) {
        Form form = NewForm();
        // UserName and Version are kept in the text so the property sits inside an otherwise
        // ordinary definition.
        const QByteArray text = QByteArray("object ppReport1: TppReport\r\n  UserName = 'Old'\r\n  RulerUnits = ") +
                                ident + "\r\n  Version = '7.04'\r\nend\r\n";
        TppReport* report = ReadText(text.constData(), form.get());
        ASSERT_NE(report, nullptr) << ident;
        EXPECT_EQ(report->Units(), units) << ident;
    }
}

// A version 2.9 definition is converted on load. Lengths are turned into thousandths of a
// millimetre, the report becomes two-pass, AutoStop is set, and the version is raised to 7040.
TEST_F(ReportDefinition, ADefinitionBeforeThreeIsConvertedToThousandthsAndTwoPasses) {
    Form form = NewForm();
    TppReport* report = ReadText(
        "object ppReport1: TppReport\r\n  Columns = 2\r\n  ColumnWidth = 4\r\n  PrinterSetup.MarginLeft = 0.5\r\n"
        "  Version = '2.9'\r\nend\r\n",
        form.get());
    ASSERT_NE(report, nullptr);
    const qint32 printable = report->ReportPageDef().GetPrintableWidth();
    // Two columns of four inches are wider than the page, so they share it.
    ASSERT_LT(printable, 2 * 101600);
    // With the columns too wide, each gets half the printable width instead of its converted four
    // inches.
    EXPECT_EQ(report->mmColumnWidth(), printable / 2);
    EXPECT_EQ(report->Columns(), 2);
    EXPECT_EQ(report->PassSetting(), psTwoPass);
    // No pipeline would end its data: it stops by itself (one with a pipeline runs until the pipeline ends).
    EXPECT_TRUE(report->AutoStop);
    EXPECT_TRUE(report->Converted());
    // After conversion the report is marked as converted and carries the current version number,
    // so it is not converted a second time.
    EXPECT_EQ(report->VersionNo(), 7040);

    Form positions = NewForm();
    TppReport* withPositions = ReadText(
        "object ppReport1: TppReport\r\n  Units = utMillimeters\r\n  ColumnPositions.Strings = (\r\n    '12.5'\r\n"
        "    'left')\r\n  Version = '2.9'\r\nend\r\n",
        positions.get());
    ASSERT_NE(withPositions, nullptr);
    // '12.5' millimetres becomes 12500 thousandths. 'left' is not a number and becomes an empty
    // line rather than failing the read.
    EXPECT_EQ(withPositions->mmColumnPositions()->Lines().ToStringList(), QStringList({"12500", ""}));

    // Where numbers are written with a comma, the positions read after their point became one.
    Form commaForm = NewForm();
    TppReport* withComma = ReadTextWithDecimalComma(
        "object ppReport1: TppReport\r\n  Units = utMillimeters\r\n  ColumnPositions.Strings = (\r\n    '12.5'\r\n"
        "    '30')\r\n  Version = '2.9'\r\nend\r\n",
        commaForm.get());
    ASSERT_NE(withComma, nullptr);
    // '30' becomes 30000, the same scaling applied to whole numbers.
    EXPECT_EQ(withComma->mmColumnPositions()->Lines().ToStringList(), QStringList({"12500", "30000"}));
}

// A current (7.04) definition is not converted. Once loaded, its positions have the written
// decimal point replaced with the locale's separator, and a whole number like '2500' is left as
// written.
TEST_F(ReportDefinition, ColumnPositionsTakeTheLocalesDecimalSeparatorAfterLoading) {
    Form form = NewForm();
    TppReport* report = ReadTextWithDecimalComma(
        "object ppReport1: TppReport\r\n  ColumnPositions.Strings = (\r\n    '1.5'\r\n    '2500')\r\n  Version = "
        "'7.04'\r\nend\r\n",
        form.get());
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->mmColumnPositions()->Lines().ToStringList(), QStringList({"1,5", "2500"}));
}

// TakeChildrenFrom moves every band and group to the target and points them at it. The source is
// left with none. The pipeline, page limit and pass setting come across with them.
TEST_F(ReportDefinition, TakingAnotherReportsDefinitionLeavesItEmpty) {
    Form form = NewForm();
    TppJITPipeline* pipeline = AddPipeline(form.get(), 4);
    TppReport* source = BuildSampleReport(form.get(), pipeline);
    source->SetPageLimit(3);
    auto* target = Named(new TppReport(form.get()), "ppReport2");
    // Counted before the move, since afterwards the source reports zero.
    const int bands = source->GetBandCount();
    target->TakeChildrenFrom(source);
    EXPECT_EQ(source->GetBandCount(), 0);
    EXPECT_EQ(source->GetGroupCount(), 0);
    ASSERT_EQ(target->GetBandCount(), bands);
    // Each moved band must answer the target as its report, or generating the target would reach
    // back into the emptied source.
    for (int i = 0; i < bands; ++i) EXPECT_EQ(target->GetBands(i)->Report(), target);
    EXPECT_EQ(target->GetGroups(0)->Report(), target);
    EXPECT_EQ(target->DataPipeline(), pipeline);
    EXPECT_EQ(target->PageLimit(), 3);
    EXPECT_EQ(target->PassSetting(), psTwoPass);
}

// A subreport in the detail band carries a child report with its own pipeline and detail band. The
// child is streamed nested inside the subreport, and reading it back links the child to the loaded
// report and gives the same pages and the same text when written again.
TEST_F(ReportDefinition, ASubreportStreamsItsChildReportInsideItAndLoadsToTheSamePages) {
    // The same calls in the same order give the fresh form pipelines under the same names as the
    // original, which the stream refers to by name.
    const auto build = [](reportengine::EngineComponent* form) {
        TppJITPipeline* items = AddPipeline(form, 3);
        items->SetName(QStringLiteral("Pipeline2"));
        return std::pair{AddPipeline(form, 4), items};
    };
    Form form = NewForm();
    const auto [pipeline, items] = build(form.get());
    TppReport* report = BuildSampleReport(form.get(), pipeline);
    TppBand* detail = report->GetBand(TppBandType::Detail);
    auto* subReport = Place<TppSubReport>(detail, "ppSubReport1", 0, 7000, 100000, 5000);
    subReport->SetExpandAll(true);
    // ParentWidth is turned off so the explicit width set next is the one kept and written.
    subReport->SetParentWidth(false);
    subReport->SetmmWidth(100000);
    // The subreport supplies its child report itself, so the test only names it and fills it in.
    TppChildReport* child = subReport->Report();
    ASSERT_NE(child, nullptr);
    child->SetName(QStringLiteral("ppChildReport1"));
    child->SetDataPipeline(items);
    auto* childDetail = AddBand<TppDetailBand>(child, "ppChildDetail", 4000);
    auto* itemText = Place<TppDBText>(childDetail, "ppItemText", 10000, 0, 40000, 4000);
    itemText->SetDataPipeline(items);
    itemText->SetDataField(QStringLiteral("Name"));
    const QStringList original = Generate(report);
    ASSERT_FALSE(original.isEmpty());
    ASSERT_TRUE(original.join(u'\n').contains(QStringLiteral("Client 3")));

    const QByteArray binary = Write(form.get(), report);
    const QByteArray text = ObjectBinaryToText(binary);
    // The indents show the nesting: the subreport sits inside the detail band, and the child
    // report and its band sit inside the subreport.
    for (const char* expected :
         {"    object ppSubReport1: TppSubReport\r\n", "      ExpandAll = True\r\n", "      NewPrintJob = False\r\n",
          "      TraverseAllData = False\r\n", "      OutlineSettings.CreateNode = True\r\n",
          "      object ppChildReport1: TppChildReport\r\n", "        DataPipelineName = 'Pipeline2'\r\n",
          "        object ppChildDetail: TppDetailBand\r\n"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.constData();

    Form fresh = NewForm();
    build(fresh.get());
    // Only the binary form is read here; the text form of a subreport is checked by the written
    // lines above.
    TppReport* loaded = Read(binary, fresh.get());
    ASSERT_NE(loaded, nullptr);
    auto* loadedSubReport = dynamic_cast<TppSubReport*>(fresh->FindComponent(QStringLiteral("ppSubReport1")));
    ASSERT_NE(loadedSubReport, nullptr);
    ASSERT_NE(loadedSubReport->Report(), nullptr);
    // The loaded child must point at the loaded report, not at the one in the original form.
    EXPECT_EQ(loadedSubReport->Report()->ParentReport(), loaded);
    EXPECT_TRUE(loadedSubReport->ExpandAll());
    // Two reports in the fresh form: the main report and the child the subreport holds.
    EXPECT_EQ(ReportCount(fresh.get()), 2);
    EXPECT_EQ(Generate(loaded).join(u'\n').toStdString(), original.join(u'\n').toStdString());
    // Writing the loaded report again yields the same text, so loading lost no setting of the
    // subreport or its child.
    EXPECT_EQ(ObjectBinaryToText(Write(fresh.get(), loaded)).toStdString(), text.toStdString());
}
