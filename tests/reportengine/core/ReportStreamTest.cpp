// Report definitions as component streams: bands, groups and components written, converted to text and back
// and read into a fresh owner; the look-ahead for pipeline names; the producer's version.
#include "ReportStreamClasses.h"
#include "StreamTestClasses.h"
#include "StreamTestSupport.h"
#include "platform/rtl/ComponentStreamText.h"
#include "platform/rtl/Exceptions.h"
#include "reportengine/core/EngineFiler.h"
#include "reportengine/core/ppProd.h"
#include "reportengine/core/ppUtilsReader.h"

#include <gtest/gtest.h>

#include <random>

using reportengine::ComponentReader;
using reportengine::ComponentWriter;
using reportengine::EngineComponent;
using reportengine::EnginePtr;

namespace {

// With toText true this turns a binary stream into its text form, and with false it turns text
// into binary. The tests use it both ways: to build streams from readable text and to inspect
// streams that were written.
QByteArray Convert(const QByteArray& bytes, bool toText) {
    return toText ? ObjectBinaryToText(bytes) : ObjectTextToBinary(bytes);
}

// Sets the name and returns the same pointer with its own type, so a component can be created,
// named and kept in one expression.
template <class T>
T* Named(T* component, const char* name) {
    component->SetName(QLatin1String(name));
    return component;
}

// A title band with a label bound to the form's handler, a detail band, and a group with its two bands.
StreamReport* BuildLayout(StreamForm* form) {
    auto* report = Named(new StreamReport(form), "Report1");
    auto* title = Named(new StreamTitleBand(form), "ppTitleBand1");
    // SetReport puts the band into the report's band list. The test later expects the title as the
    // report's first band.
    title->SetReport(report);
    title->SetmmHeight(20000);
    auto* detail = Named(new StreamDetailBand(form), "ppDetailBand1");
    detail->SetReport(report);
    auto* group = Named(new TppGroup(form), "ppGroup1");
    group->SetReport(report);
    group->SetBreakName(QStringLiteral("Code"));
    group->SetNewPage(true);
    // The header and footer bands join the group through Attach, not SetReport. In the text they
    // are written inside the group's object.
    Named(new StreamGroupBand(form), "ppGroupHeaderBand1")->Attach(group);
    Named(new StreamGroupFooterBand(form), "ppGroupFooterBand1")->Attach(group);
    auto* label = Named(new StreamLabel(form), "ppLabel1");
    label->SetBand(title);
    label->SetmmLeft(2000);
    label->SetmmTop(1500);
    label->SetUserName(QStringLiteral("Heading"));
    label->Font()->SetStyle(reportengine::fontstyle::fsBold | reportengine::fontstyle::fsUnderline);
    // The same value shows in the text as the unsigned decimal 2147483653, and after reading it is
    // compared as 0x80000005u.
    label->Font()->SetColor(0x80000005);
    // The handler is taken from the form's class metadata by its published name, so the writer can
    // stream it as "OnPrint = LabelPrint". any_cast throws std::bad_any_cast if the bound method
    // has a different type.
    label->OnPrint = std::any_cast<TppBand::TNotifyEvent>(form->ClassType().FindMethod("LabelPrint")->bind(*form));
    auto* total = Named(new StreamLabel(form), "ppLabel2");
    // This label sits in the group's footer band and is hidden, so the stream has a nested
    // "Visible = False" that the read copy must keep.
    total->SetBand(group->FooterBand());
    total->SetVisible(false);
    return report;
}

}  // namespace

TEST(ReportStream, LayoutBuiltInCodeRoundTripsThroughBothForms) {
    EnginePtr<StreamForm> form(new StreamForm(nullptr));
    form->SetName("Form1");
    StreamReport* report = BuildLayout(form.get());
    // Writes the report with the form as root, so names and handlers are resolved against Form1.
    const QByteArray binary = WriteStream(form.get(), report);
    const QByteArray text = Convert(binary, true);
    // Converting to text and back gives the same bytes, so no information is lost between the two
    // forms.
    EXPECT_EQ(Convert(text, false), binary);
    EXPECT_EQ(Convert(Convert(text, false), true), text);

    // Bands in list order, then the group with its bands inside; components inside their bands.
    EXPECT_TRUE(text.startsWith("object Report1: TStreamReport\r\n  object ppTitleBand1: TStreamTitleBand\r\n"));
    // Published properties from the root class down, then the defined ones.
    EXPECT_TRUE(
        text.contains("    mmHeight = 20000\r\n    mmPrintPosition = 0\r\n    object ppLabel1: TStreamLabel\r\n"
                      "      OnPrint = LabelPrint\r\n      UserName = 'Heading'\r\n"))
        << text.constData();
    EXPECT_TRUE(text.contains("      mmLeft = 2000\r\n      mmTop = 1500\r\n"));
    EXPECT_TRUE(text.contains("      Font.Color = 2147483653\r\n")) << text.constData();
    EXPECT_TRUE(text.contains("      Font.Style = [fsBold, fsUnderline]\r\n"));
    // The label inside the title band is written with BandType 1, which reads back as
    // TppBandType::Title.
    EXPECT_TRUE(text.contains("      BandType = 1\r\n"));
    EXPECT_TRUE(text.contains("  object ppGroup1: TppGroup\r\n    BreakName = 'Code'\r\n"));
    EXPECT_TRUE(text.contains("    object ppGroupFooterBand1: TStreamGroupFooterBand\r\n"));
    EXPECT_TRUE(text.contains("        Visible = False\r\n"));
    EXPECT_TRUE(text.contains("        GroupNo = 0\r\n"));

    // A second form with the same name receives the copy. Its own LabelPrint must be bound, not
    // the first form's.
    EnginePtr<StreamForm> fresh(new StreamForm(nullptr));
    fresh->SetName("Form1");
    auto* copy = dynamic_cast<StreamReport*>(ReadStream(binary, fresh.get()));
    ASSERT_NE(copy, nullptr);
    // The four bands are title, detail, group header and group footer, so a group's bands also
    // count in the report's band list.
    ASSERT_EQ(copy->bands.size(), 4u);
    ASSERT_EQ(copy->groups.size(), 1u);
    TppGroup* group = copy->groups[0];
    EXPECT_EQ(group->BreakName(), "Code");
    EXPECT_TRUE(group->NewPage());
    ASSERT_NE(group->FooterBand(), nullptr);
    EXPECT_EQ(group->FooterBand()->Name(), "ppGroupFooterBand1");
    ASSERT_EQ(group->FooterBand()->GetObjectCount(), 1);
    EXPECT_FALSE(group->FooterBand()->GetObjects(0)->Visible());
    TppBand* title = copy->bands[0];
    EXPECT_EQ(title->mmHeight(), 20000);
    ASSERT_EQ(title->GetObjectCount(), 1);
    TppComponent* label = title->GetObjects(0);
    EXPECT_EQ(label->mmLeft(), 2000);
    EXPECT_EQ(label->BandType(), TppBandType::Title);
    EXPECT_EQ(label->Font()->Style(), reportengine::fontstyle::fsBold | reportengine::fontstyle::fsUnderline);
    EXPECT_EQ(label->Font()->Color(), 0x80000005u);
    ASSERT_TRUE(label->OnPrint);
    // Calling the restored handler appends "label" to the fresh form's list. This proves the name
    // was bound to the form that did the reading.
    label->OnPrint(label);
    EXPECT_EQ(fresh->fired, QStringList{"label"});
    // Writing the read copy again gives the original bytes, so reading keeps every property that
    // was written.
    EXPECT_EQ(WriteStream(fresh.get(), copy), binary);
}

TEST(ReportStream, GroupLearnsItsPipelineNameBeforeItsPropertiesAreRead) {
    EnginePtr<StreamForm> form(new StreamForm(nullptr));
    form->SetName("Form1");
    // The referenced pipeline does not exist on the form. Only its name can be kept.
    const QByteArray binary =
        Convert("object ppGroup1: TppGroup\n  BreakName = 'Code'\n  DataPipeline = Form1.ppDBPipeline1\nend\n", false);
    auto* group = dynamic_cast<TppGroup*>(ReadStream(binary, form.get()));
    ASSERT_NE(group, nullptr);
    // The name is stored without the "Form1." prefix, and no object is found for it, so the
    // pipeline stays null.
    EXPECT_EQ(group->DataPipelineName, "ppDBPipeline1");
    EXPECT_EQ(group->DataPipeline(), nullptr);
}

TEST(ReportStream, ReaderUtilitiesLookAheadAndLeaveThePosition) {
    const QByteArray binary =
        Convert("object A: TX\n  Count = 1\n  DataPipeline = Form1.Pipe\n  Width = 2.9\nend\n", false);
    // The converted bytes are copied into a memory stream, which is then rewound so the reader
    // starts at the signature.
    TMemoryStream stream;
    stream.WriteBuffer(binary.constData(), binary.size());
    stream.SetPosition(0);
    ComponentReader reader(stream, nullptr);
    // Signature, prefix, class name and object name are consumed in stream order. This leaves the
    // reader at the first property, Count.
    reader.ReadSignature();
    quint8 flags;
    int childPos;
    reader.ReadPrefix(flags, childPos);
    reader.ReadStr();
    reader.ReadStr();
    const qint64 start = reader.Position();
    // ReadIdentValue returns the identifier after the form's dot. "Count" holds an integer, not an
    // identifier, so it gives an empty result.
    EXPECT_EQ(TppHReaderUtils::ReadIdentValue(reader, "DataPipeline"), "Pipe");
    EXPECT_EQ(TppHReaderUtils::ReadIdentValue(reader, "Count"), "");
    // Property names are matched case by case: "dataPipeline" does not find "DataPipeline".
    EXPECT_EQ(TppHReaderUtils::ReadIdentValue(reader, "dataPipeline"), "");
    // Every ReadIdentValue call puts the reader back where it started, whether it found the
    // property or not.
    EXPECT_EQ(reader.Position(), start);
    // FindProperty, unlike ReadIdentValue, leaves the reader at the value. ReadIntegerOrFloat then
    // reads 2.9 as 2.
    ASSERT_TRUE(TppHReaderUtils::FindProperty(reader, "Width"));
    EXPECT_EQ(ReadIntegerOrFloat(reader), 2);
    // The search starts from the current position, which is past Width, so a second search fails.
    EXPECT_FALSE(TppHReaderUtils::FindProperty(reader, "Width"));
}

TEST(ReportStream, ProducerWritesItsVersionUnlessInheritedAndConvertsOlderOnes) {
    EnginePtr<StreamForm> form(new StreamForm(nullptr));
    auto* producer = Named(new TppProducer(form.get()), "Producer1");
    // A producer with no ancestor writes its current version string.
    EXPECT_TRUE(Convert(WriteStream(form.get(), producer), true).contains("  Version = '7.04'\r\n"));
    auto* ancestor = Named(new TppProducer(form.get()), "Producer2");
    // Against an ancestor of the same class and version, Version matches and is left out of the
    // stream.
    EXPECT_FALSE(Convert(WriteStream(form.get(), producer, ancestor), true).contains("Version"));

    struct Case {
        const char* version;
        int convertedFromPre40;
        bool converted;
    };
    // A stream with no Version line (only Device) counts as pre-4.0. "5.0" is converted but not as
    // pre-4.0. Beta builds of 7.04 count as both.
    const Case cases[] = {{"Version = '7.04'", false, false},
                          {"Version = '7.04 Beta Build 7'", true, true},
                          {"Version = '7.04 Beta Build 3'", true, true},
                          {"Version = '5.0'", false, true},
                          {"Device = dvArchive", true, true}};
    for (const Case& c : cases) {
        auto* target = Named(new TppProducer(form.get()), "Target");
        // Text search is switched on first, so the test can see that conversion turns it off:
        // Enabled must equal !converted.
        target->TextSearchSettings()->SetEnabled(true);
        ReadStream(Convert(QByteArray("object Target: TppProducer\n  ") + c.version + "\nend\n", false), form.get(),
                   target);
        EXPECT_EQ(target->ConvertedFromPre40(), c.convertedFromPre40) << c.version;
        EXPECT_EQ(target->Converted(), c.converted) << c.version;
        // Whatever version was read, the producer ends up with the current version number and
        // string.
        EXPECT_EQ(target->VersionNo(), 7040);
        EXPECT_EQ(target->Version(), "7.04");
        EXPECT_EQ(target->TextSearchSettings()->Enabled(), !c.converted) << c.version;
        target->Free();
    }

    auto* broken = Named(new TppProducer(form.get()), "Broken");
    // A build number that is not a number makes the read raise EConvertError.
    EXPECT_THROW(ReadStream(Convert("object Broken: TppProducer\n  Version = '7.04 Beta Build x'\nend\n", false),
                            form.get(), broken),
                 EConvertError);
    // Even after the failure, the producer's reading and loading state flags are cleared.
    EXPECT_FALSE(broken->ComponentState() & (reportengine::csReading | reportengine::csLoading));
}

TEST(ReportStream, HostileLengthsAreKeptInRangeOrRefused) {
    EnginePtr<StreamForm> form(new StreamForm(nullptr));
    auto* band = dynamic_cast<TppBand*>(
        ReadStream(Convert("object B: TStreamDetailBand\n  Height = 1e30s\nend\n", false), form.get()));
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->mmHeight(), std::numeric_limits<qint32>::max());
    try {
        // A value this large for mmHeight is refused instead. The error names the component and
        // the property as "C.mmHeight".
        ReadStream(Convert("object C: TStreamDetailBand\n  mmHeight = 1e300\nend\n", false), form.get());
        // Records a failure if the read returns without throwing.
        ADD_FAILURE();
    } catch (const EReadError& error) {
        EXPECT_EQ(error.Message(), "Error reading C.mmHeight: Invalid property value");
    }
}

// Mutated copies of a layout's stream: each is read or refused with one of the program's exceptions; the
// sanitizer build runs the same test over the engine's own stream parts.
TEST(ReportStream, MutatedLayoutStreamsAreReadOrRefused) {
    EnginePtr<StreamForm> form(new StreamForm(nullptr));
    form->SetName("Form1");
    const QByteArray good = WriteStream(form.get(), BuildLayout(form.get()));
    // A fixed seed makes the 2000 rounds repeat identically on every run.
    std::mt19937 random(1142);
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes = good;
        // Each round makes one to three edits. Each edit either overwrites one byte with a random
        // value or removes one to six bytes.
        for (int edits = 1 + static_cast<int>(random() % 3); edits > 0; --edits) {
            const int at = static_cast<int>(random() % bytes.size());
            if (random() % 2) bytes[at] = static_cast<char>(random());
            else bytes.remove(at, 1 + static_cast<int>(random() % 6));
        }
        // Every round reads into a new form, so components left by an earlier broken read cannot
        // affect the next one.
        EnginePtr<StreamForm> target(new StreamForm(nullptr));
        target->SetName("Form1");
        try {
            ReadStream(bytes, target.get());
        } catch (const Exception&) {
        }
    }
}
